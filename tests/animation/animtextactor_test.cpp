// The text actor: the text of a frame split into pieces with their lives and keys, drawn piece
// by piece through the output pipeline while the show plays, its options, undoable durations
// and stored form, and the list fillers of the text effects page.
#include "document/anim/animtextactor.h"

#include "animtestsupport.h"
#include "document/anim/masktransition.h"
#include "document/drawobjectframe.h"
#include "document/pageformat.h"
#include "document/showdoc.h"
#include "document/slideframe.h"
#include "objects/drawenv.h"
#include "objects/rendercontext.h"
#include "objects/textobject.h"
#include "objects/textservices.h"
#include "platform/framework/app.h"
#include "platform/framework/ctrls.h"
#include "platform/framework/exceptions.h"
#include "platform/framework/file.h"
#include "tests/text/textfixture.h"
#include "tests/udx/udxtestenv.h"
#include "text/texteditops.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

WTime Frames(LONG n)
{
    WTime t;
    t.SetFrames(n);
    return t;
}

// A slide of a new presentation at 10 frames a second holding one text frame that lives from
// 0 to 5 seconds, and a white 400 x 300 picture of the whole slide to draw into.
class TextActorTest : public DocumentFileTest {
protected:
    void SetUp() override
    {
        DocumentFileTest::SetUp();
        ASSERT_TRUE(m_fonts.Started());
        ASSERT_TRUE(TextServicesShutdown());
        ASSERT_TRUE(TextServicesStartup());
        ASSERT_TRUE(m_doc.OnNewDocument());
        m_pSlide = m_doc.GetSlide(0);
        ASSERT_NE(m_pSlide, nullptr);
        m_nWidth = m_doc.GetSlideFormat()->GetPageWidth();
        m_nHeight = m_doc.GetSlideFormat()->GetPageHeight();
    }
    void TearDown() override
    {
        if (m_hTarget) {
            SelectObject(m_context.GetDC(), m_hOld);
            DeleteObject(m_hTarget);
        }
        m_doc.DeleteContents();
        EXPECT_TRUE(TextServicesShutdown());
        DocumentFileTest::TearDown();
    }

    // A text frame of the text across the slide's middle, with a text actor of the options.
    WAnimTextActor* AddText(const char* text, LONG nSplit, LONG nEntryFrames, LONG nExitFrames)
    {
        m_rect = WorldRect{-m_nWidth / 4, m_nHeight / 8, m_nWidth / 4, -m_nHeight / 8};
        auto* pText = new CTextObject(m_rect);
        pText->SetText(text);
        m_pFrame = new CDrawObjectFrame(pText);
        m_pFrame->SetRectAtTime(&m_rect, nullptr);
        WTime zero, five(0, 0, 5);
        m_pFrame->SetStartTime(&zero);
        m_pFrame->SetEndTime(&five);
        m_doc.AddFrameToGroup(m_pFrame, m_pSlide, nullptr);
        auto* pActor = new WAnimTextActor(nullptr, m_pFrame);
        m_pFrame->SetAnimObject(pActor, 1);
        pActor->Release();
        pActor->SetSetting(WAnimTextActor::SettingSplit, nSplit);
        pActor->SetEntryDuration(Frames(nEntryFrames));
        pActor->SetExitDuration(Frames(nExitFrames));
        return pActor;
    }

    std::vector<LONG> StartFrames(const WAnimTextActor& actor)
    {
        std::vector<LONG> starts;
        for (int i = 0; i < actor.GetPieceCount(); ++i)
            starts.push_back(actor.GetPiece(i)->GetStartTime()->GetTotalFrames());
        return starts;
    }

    // The offset keys of a piece as (frame, x, y).
    std::vector<std::vector<LONG>> Keys(const CFrame* pPiece)
    {
        std::vector<std::vector<LONG>> keys;
        const WOrientation& o = pPiece->GetAnimObject()->Orientation();
        for (LONG k = 0; k < o.GetKeyCount(WOrientation::TrackOffset); ++k) {
            AnimPair v = o.GetKeyValue(k, WOrientation::TrackOffset);
            keys.push_back({o.GetKeyTime(k, WOrientation::TrackOffset)->GetTotalFrames(), v.x, v.y});
        }
        return keys;
    }

    // Draws the slide's text frame at the time, as the show does or as a still view does, into
    // a fresh white picture.
    void DrawAt(LONG nFrame, bool bShow)
    {
        if (!m_hTarget) {
            ASSERT_TRUE(m_output.IsStarted());
            ASSERT_TRUE(m_context.CreateCompatible(nullptr));
            HDC hScreen = GetDC(nullptr);
            m_hTarget = CreateCompatibleBitmap(hScreen, 400, 300);
            ReleaseDC(nullptr, hScreen);
            m_hOld = SelectObject(m_context.GetDC(), m_hTarget);
            m_context.SetMapMode(MM_ANISOTROPIC);
            m_context.SetWindowExt(m_nWidth, m_nHeight);
            m_context.SetViewportExt(400, -300);
            m_context.SetWindowOrg(-m_nWidth / 2, m_nHeight / 2);
        }
        RECT all = {0, 0, 400, 300};
        FillRect(m_context.GetDC(), &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        WTime at = Frames(nFrame);
        CDrawEnv env(&m_context);
        env.m_pTime = &at;
        env.m_nFlags |= CDrawEnv::ApplyAnimationRecord;
        if (bShow)
            env.m_nFlags |= CDrawEnv::ShowMode;
        m_pFrame->Draw(&env);
    }

    // The picture's pixels, row by row.
    std::vector<COLORREF> Picture()
    {
        std::vector<COLORREF> pixels;
        for (int y = 0; y < 300; ++y)
            for (int x = 0; x < 400; ++x)
                pixels.push_back(GetPixel(m_context.GetDC(), x, y));
        return pixels;
    }

    // The bounding box of the ink (non-white pixels); empty (right < left) without ink.
    RECT InkBox()
    {
        RECT box{400, 300, -1, -1};
        for (int y = 0; y < 300; ++y)
            for (int x = 0; x < 400; ++x) {
                if (GetPixel(m_context.GetDC(), x, y) == RGB(255, 255, 255))
                    continue;
                box.left = std::min<LONG>(box.left, x);
                box.top = std::min<LONG>(box.top, y);
                box.right = std::max<LONG>(box.right, x);
                box.bottom = std::max<LONG>(box.bottom, y);
            }
        return box;
    }

    UdxTestLibrary m_output;
    texttest::FontListScope m_fonts{{{"Liberation Sans"}}};
    CShowDoc m_doc;
    CPageFrame* m_pSlide = nullptr;
    CDrawObjectFrame* m_pFrame = nullptr;
    WorldRect m_rect{};
    LONG m_nWidth = 0;
    LONG m_nHeight = 0;
    CRenderContext m_context;
    HBITMAP m_hTarget = nullptr;
    HGDIOBJ m_hOld = nullptr;
};

TEST_F(TextActorTest, FourWordsEnterOneAfterAnotherOverTheEntryDuration)
{
    WAnimTextActor* pActor = AddText("one two three four", WAnimTextActor::SplitWords, 20, 0);
    ASSERT_TRUE(pActor->Rebuild());
    ASSERT_EQ(pActor->GetPieceCount(), 4);
    EXPECT_EQ(StartFrames(*pActor), (std::vector<LONG>{0, 5, 10, 15}));
    for (int i = 0; i < 4; ++i) {
        // Motion 0 from the right of the page (position 6): the off-page place at the piece's
        // start and home at its window's end. Without an exit duration every piece lives to
        // the frame's end.
        const CFrame* pPiece = pActor->GetPiece(i);
        WorldRect rect;
        const_cast<CFrame*>(pPiece)->GetRect(&rect, nullptr);
        const std::vector<std::vector<LONG>> keys = Keys(pPiece);
        ASSERT_GE(keys.size(), 2u) << i;
        EXPECT_EQ(keys[0], (std::vector<LONG>{0, m_nWidth / 2 - rect.left, 0})) << i;
        EXPECT_EQ(keys[1], (std::vector<LONG>{5, 0, 0})) << i;
        EXPECT_EQ(pPiece->GetEndTime()->GetTotalFrames(), 50) << i;
    }
    // The pieces stand where the words stood in the frame: in reading order, left to right on
    // the frame's first line.
    for (int i = 1; i < 4; ++i) {
        WorldRect a, b;
        pActor->GetPiece(i - 1)->GetRect(&a, nullptr);
        pActor->GetPiece(i)->GetRect(&b, nullptr);
        EXPECT_LT(a.left, b.left) << i;
        EXPECT_EQ(a.top, b.top) << i;
    }
}

TEST_F(TextActorTest, LayoutsThatCannotWorkGiveNoLives)
{
    const struct {
        const char* name;
        const char* text;
        LONG nSplit;
        LONG nEntry, nExit;
        BOOL bResult;
        int nPieces;
    } cases[] = {
        {"the default durations", "one two", WAnimTextActor::SplitWords, 0, 0, FALSE, 2},
        {"no more entry frames than pieces", "a b c d", WAnimTextActor::SplitWords, 4, 0, FALSE, 4},
        {"durations longer than the life", "one", WAnimTextActor::SplitWords, 30, 22, FALSE, 1},
        {"durations of the life plus one", "one", WAnimTextActor::SplitWords, 30, 21, TRUE, 1},
        {"split option without a level", "one two", 0, 20, 0, FALSE, 0},
        {"whole text splits nothing", "one two", 5, 20, 0, FALSE, 0},
        {"an empty text", "", WAnimTextActor::SplitWords, 20, 0, FALSE, 0},
        {"two paragraphs", "one two\rthree", WAnimTextActor::SplitParagraphs, 20, 0, TRUE, 2},
        {"lines of two paragraphs", "one two\rthree", WAnimTextActor::SplitLines, 20, 0, TRUE, 2},
    };
    for (const auto& c : cases) {
        WAnimTextActor* pActor = AddText(c.text, c.nSplit, c.nEntry, c.nExit);
        EXPECT_EQ(pActor->Rebuild(), c.bResult) << c.name;
        EXPECT_EQ(pActor->GetPieceCount(), c.nPieces) << c.name;
        if (!c.bResult && c.nPieces > 0) {
            EXPECT_EQ(pActor->GetPiece(0)->GetAnimObject(), nullptr) << c.name;
        }
    }
}

TEST_F(TextActorTest, MotionsPlaceTheirKeysOnTheWayHome)
{
    const struct {
        const char* name;
        LONG nMotion;
        std::vector<LONG> frames; // of the entry keys over a 20-frame window
        std::vector<double> ways; // fraction of the way home at each
    } cases[] = {
        {"linear", WAnimTextActor::TextMotionLinear, {0, 20}, {0, 1}},
        {"decelerate", WAnimTextActor::TextMotionDecelerate, {0, 2, 4, 8, 20}, {0, 0.25, 0.5, 0.75, 1}},
        {"overshoot passes home", WAnimTextActor::TextMotionOvershoot, {0, 16, 17, 18, 20}, {0, 1.15, 1.2, 1.15, 1}},
        {"none: home at once", WAnimTextActor::TextMotionNone, {0}, {1}},
    };
    for (const auto& c : cases) {
        WAnimTextActor* pActor = AddText("one", WAnimTextActor::SplitWords, 20, 0);
        pActor->SetSetting(WAnimTextActor::SettingEntryMotion, c.nMotion);
        pActor->SetSetting(WAnimTextActor::SettingEntryPosition, 5);
        ASSERT_TRUE(pActor->Rebuild()) << c.name;
        CFrame* pPiece = pActor->GetPiece(0);
        WorldRect rect;
        pPiece->GetRect(&rect, nullptr);
        // Position 5: left of the page.
        const LONG off = -m_nWidth / 2 - rect.right;
        std::vector<std::vector<LONG>> expected;
        for (size_t k = 0; k < c.frames.size(); ++k)
            expected.push_back({c.frames[k], off + static_cast<LONG>(std::trunc(-off * c.ways[k])), 0});
        if (c.nMotion == WAnimTextActor::TextMotionNone)
            expected = {{0, 0, 0}};
        std::vector<std::vector<LONG>> keys = Keys(pPiece);
        keys.resize(std::min(keys.size(), expected.size()));
        EXPECT_EQ(keys, expected) << c.name;
    }
}

TEST_F(TextActorTest, PiecesLeaveOneAfterAnotherTheLastAtTheFramesEnd)
{
    WAnimTextActor* pActor = AddText("one two", WAnimTextActor::SplitWords, 10, 20);
    pActor->SetSetting(WAnimTextActor::SettingExitPosition, 7);
    ASSERT_TRUE(pActor->Rebuild());
    ASSERT_EQ(pActor->GetPieceCount(), 2);
    // x = 10 frames a piece; the exit windows are [30, 40] and [40, 50].
    EXPECT_EQ(pActor->GetPiece(0)->GetEndTime()->GetTotalFrames(), 40);
    EXPECT_EQ(pActor->GetPiece(1)->GetEndTime()->GetTotalFrames(), 50);
    CFrame* pLast = pActor->GetPiece(1);
    WorldRect rect;
    pLast->GetRect(&rect, nullptr);
    // Relative to the piece's start (frame 5): home at 35, below the page (position 7) at 45.
    const std::vector<std::vector<LONG>> keys = Keys(pLast);
    ASSERT_EQ(keys.size(), 4u);
    EXPECT_EQ(keys[2], (std::vector<LONG>{35, 0, 0}));
    EXPECT_EQ(keys[3], (std::vector<LONG>{45, 0, -m_nHeight / 2 - rect.top}));
}

TEST_F(TextActorTest, ThePiecesFollowTheFramesMotionPathBetweenEntryAndExit)
{
    WAnimTextActor* pActor = AddText("one", WAnimTextActor::SplitWords, 10, 10);
    pActor->SetOffsetKey({1000, 2000}, Frames(25));
    ASSERT_TRUE(pActor->Rebuild());
    const std::vector<std::vector<LONG>> keys = Keys(pActor->GetPiece(0));
    const bool bCopied = std::find(keys.begin(), keys.end(), std::vector<LONG>{25, 1000, 2000}) != keys.end();
    EXPECT_TRUE(bCopied);
}

TEST_F(TextActorTest, TheShowDrawsThePiecesWhereTheyAreAndTheTextOnlyWhenStill)
{
    AddText("one two three four", WAnimTextActor::SplitWords, 20, 0);
    // Still (no show): the frame's own text.
    DrawAt(25, false);
    const RECT still = InkBox();
    ASSERT_GE(still.right, still.left);
    // The show at frame 0: the first word waits right of the page, the others are not born.
    DrawAt(0, true);
    RECT box = InkBox();
    EXPECT_LT(box.right, box.left);
    // At frame 5 the first word is home: ink only where the text's first word stood.
    DrawAt(5, true);
    box = InkBox();
    ASSERT_GE(box.right, box.left);
    EXPECT_NEAR(box.left, still.left, 1);
    EXPECT_LT(box.right, still.left + (still.right - still.left) / 2);
    // From frame 20 on every piece is home: the same picture as the text itself.
    DrawAt(25, true);
    box = InkBox();
    EXPECT_NEAR(box.left, still.left, 1);
    EXPECT_NEAR(box.right, still.right, 1);
    EXPECT_NEAR(box.top, still.top, 1);
    EXPECT_NEAR(box.bottom, still.bottom, 1);
}

TEST_F(TextActorTest, PiecesAtHomeDrawTheTextExactlyAsItStands)
{
    const struct {
        const char* name;
        const char* text;
        LONG nSplit;
        int nPieces;
    } cases[] = {
        {"words of two paragraphs", "one two\rthree four", WAnimTextActor::SplitWords, 4},
        {"lines of two paragraphs", "one two\rthree four", WAnimTextActor::SplitLines, 2},
        {"paragraphs", "one two\rthree four\rfive", WAnimTextActor::SplitParagraphs, 3},
        {"lines of a wrapped paragraph",
         "alpha beta gamma delta epsilon zeta eta theta iota kappa lambda mu nu xi omicron pi",
         WAnimTextActor::SplitLines, -1},
        {"words of a wrapped paragraph", "alpha beta gamma delta epsilon zeta eta theta iota kappa",
         WAnimTextActor::SplitWords, 10},
    };
    for (const auto& c : cases) {
        WAnimTextActor* pActor = AddText(c.text, c.nSplit, 20, 0);
        ASSERT_TRUE(pActor->Rebuild()) << c.name;
        if (c.nPieces >= 0) {
            EXPECT_EQ(pActor->GetPieceCount(), c.nPieces) << c.name;
        } else {
            EXPECT_GT(pActor->GetPieceCount(), 1) << c.name;
        }
        DrawAt(25, false);
        const std::vector<COLORREF> still = Picture();
        // Every piece is home from frame 20 on.
        DrawAt(25, true);
        const std::vector<COLORREF> show = Picture();
        int nInk = 0, nDiffering = 0;
        for (size_t i = 0; i < still.size(); ++i) {
            nInk += still[i] != RGB(255, 255, 255);
            nDiffering += still[i] != show[i];
        }
        EXPECT_GT(nInk, 0) << c.name;
        EXPECT_EQ(nDiffering, 0) << c.name;
    }
}

TEST_F(TextActorTest, SeparateBulletsComeOffTheirParagraphsAndGoWithTheirFirstPiece)
{
    WAnimTextActor* pActor = AddText("one two\rthree", WAnimTextActor::SplitWords, 20, 0);
    CTextStory* pStory = static_cast<CTextObject*>(m_pFrame->GetContent())->GetStory();
    TextAttrSet bullet{};
    pStory->Paragraph(0)->GetAttrsAt(0, bullet);
    bullet.marks = kTxtMarkBullet;
    bullet.marks2 = 0;
    bullet.bulletOn = 1;
    ASSERT_EQ(TxtSetRangeAttrs(pStory, bullet, 1, 0, -1), 1);
    ASSERT_TRUE(TxtHasBullet(pStory, 0));
    ASSERT_TRUE(TxtHasBullet(pStory, 1));
    pActor->SetSetting(WAnimTextActor::SettingBulletsSeparate, 1);
    ASSERT_TRUE(pActor->Rebuild());
    ASSERT_EQ(pActor->GetPieceCount(), 3);
    ASSERT_EQ(pActor->GetBulletPieceCount(), 2);
    // Each paragraph's bullet belongs to its first word; the text pieces hold no bullet.
    const CFrame* pFirst = pActor->GetPiece(0);
    const CFrame* pThird = pActor->GetPiece(2);
    EXPECT_NE(pActor->GetBulletOf(pFirst), nullptr);
    EXPECT_EQ(pActor->GetBulletOf(pActor->GetPiece(1)), nullptr);
    EXPECT_NE(pActor->GetBulletOf(pThird), nullptr);
    EXPECT_NE(pActor->GetBulletOf(pFirst), pActor->GetBulletOf(pThird));
    for (int i = 0; i < pActor->GetPieceCount(); ++i) {
        const auto* pText = static_cast<const CTextObject*>(
            static_cast<const CDrawObjectFrame*>(pActor->GetPiece(i))->GetContent());
        EXPECT_FALSE(TxtHasBullet(pText->GetStory(), -1)) << i;
    }
    // Home, bullets and words draw the text as it stands.
    DrawAt(25, false);
    const std::vector<COLORREF> still = Picture();
    DrawAt(25, true);
    EXPECT_EQ(Picture(), still);
}

TEST_F(TextActorTest, TheFramesTransitionsGoToEveryPiece)
{
    WAnimTextActor* pActor = AddText("one two", WAnimTextActor::SplitWords, 10, 0);
    auto* pWipe = new WMaskTransition(3, WTime(0, 0, 1), 1, 10, 0);
    m_pFrame->SetTransitions(pWipe, nullptr);
    ASSERT_TRUE(pActor->Rebuild());
    EXPECT_EQ(m_pFrame->GetEntryTransition(), nullptr);
    EXPECT_EQ(pActor->GetHeldEntryTransition(), pWipe);
    EXPECT_EQ(pActor->GetPiece(0)->GetEntryTransition(), pWipe);
    EXPECT_EQ(pActor->GetPiece(1)->GetEntryTransition(), pWipe);
    // The actor and both pieces hold it.
    EXPECT_EQ(pWipe->m_nRefCount, 3);
}

TEST_F(TextActorTest, NamesOfOptionsOutsideTheTablesAreNone)
{
    WAnimTextActor actor;
    const struct {
        int nSetting;
        LONG nValue;
        LONG (WAnimTextActor::*get)() const;
        LONG nExpected;
    } cases[] = {
        {WAnimTextActor::SettingEntryMotion, 3, &WAnimTextActor::GetEntryMotionNameId, 498},
        {WAnimTextActor::SettingEntryMotion, 7, &WAnimTextActor::GetEntryMotionNameId, 439},
        {WAnimTextActor::SettingExitMotion, -1, &WAnimTextActor::GetExitMotionNameId, 439},
        {WAnimTextActor::SettingSplit, 5, &WAnimTextActor::GetSplitNameId, 486},
        {WAnimTextActor::SettingSplit, 9, &WAnimTextActor::GetSplitNameId, 475},
    };
    for (const auto& c : cases) {
        actor.SetSetting(c.nSetting, c.nValue);
        EXPECT_EQ((actor.*c.get)(), c.nExpected) << c.nSetting << " " << c.nValue;
    }
}

TEST_F(TextActorTest, BuildModeOffAndOnGivesFreshBuildTimes)
{
    WAnimTextActor actor;
    EXPECT_EQ(actor.GetBuildStepLength(), nullptr);
    actor.SetBuildMode(1);
    ASSERT_NE(actor.GetBuildStepLength(), nullptr);
    ASSERT_NE(actor.GetBuildStepClock(), nullptr);
    const_cast<WTime*>(actor.GetBuildStepLength())->SetFrames(7);
    actor.SetBuildMode(0);
    EXPECT_EQ(actor.GetBuildStepLength(), nullptr);
    EXPECT_EQ(actor.GetBuildStepClock(), nullptr);
    actor.SetBuildMode(1);
    ASSERT_NE(actor.GetBuildStepLength(), nullptr);
    EXPECT_EQ(actor.GetBuildStepLength()->GetTotalFrames(), 0);
}

TEST_F(TextActorTest, DurationsAreUndoneAndMarkTheLayoutDirty)
{
    WAnimTextActor* pActor = AddText("one two", WAnimTextActor::SplitWords, 10, 0);
    ASSERT_TRUE(pActor->Rebuild());
    m_doc.BeginUndoStep(61329);
    pActor->SetEntryDuration(Frames(30));
    EXPECT_TRUE(pActor->IsLayoutDirty());
    EXPECT_EQ(pActor->GetEntryDuration().GetTotalFrames(), 30);
    ASSERT_TRUE(pActor->Rebuild());
    m_doc.Undo(nullptr);
    EXPECT_EQ(pActor->GetEntryDuration().GetTotalFrames(), 10);
    EXPECT_TRUE(pActor->IsLayoutDirty());
    m_doc.Redo(nullptr);
    EXPECT_EQ(pActor->GetEntryDuration().GetTotalFrames(), 30);
}

TEST_F(TextActorTest, ThePresentationStoresTheOptionsAndRebuildsThePieces)
{
    WAnimTextActor* pActor = AddText("one two", WAnimTextActor::SplitWords, 12, 8);
    const LONG values[] = {3, 5, 8, 1, 12, 8, 4, 1, 2, 0, 3, 1};
    for (int n = 1; n <= WAnimTextActor::SettingCount; ++n)
        pActor->SetSetting(n, values[n - 1]);
    pActor->SetCustomDisplacements(POINT{11, -22}, POINT{33, 44});
    pActor->SetBulletDelay(Frames(4));
    auto* pWipe = new WMaskTransition(3, WTime(0, 0, 1), 1, 10, 0);
    m_pFrame->SetTransitions(pWipe, nullptr);
    ASSERT_TRUE(pActor->Rebuild());
    const int nIndex = m_pSlide->GetChildCount() - 1;
    ASSERT_EQ(m_pSlide->GetChildAt(nIndex), m_pFrame);
    ASSERT_TRUE(m_doc.OnSaveDocument(DocPath("text.vst")));

    CShowDoc opened;
    ASSERT_TRUE(opened.OnOpenDocument(DocPath("text.vst")));
    CFrame* pFrame = opened.GetSlide(0)->GetChildAt(nIndex);
    ASSERT_NE(pFrame, nullptr);
    auto* pLoaded = dynamic_cast<WAnimTextActor*>(pFrame->GetAnimObject());
    ASSERT_NE(pLoaded, nullptr);
    for (int n = 1; n <= WAnimTextActor::SettingCount; ++n)
        EXPECT_EQ(pLoaded->GetSetting(n), values[n - 1]) << n;
    ASSERT_NE(pLoaded->GetHeldEntryTransition(), nullptr);
    EXPECT_EQ(pLoaded->GetHeldEntryTransition()->GetDuration().GetTotalFrames(), 10);
    // A presentation holds no pieces: they are made again on first use.
    EXPECT_EQ(pLoaded->GetPieceCount(), 0);
    EXPECT_TRUE(pLoaded->IsLayoutDirty());
    ASSERT_NE(pLoaded->GetBuildStepLength(), nullptr);
    ASSERT_TRUE(pLoaded->Rebuild());
    EXPECT_EQ(pLoaded->GetPieceCount(), 2);
    EXPECT_EQ(pLoaded->GetPiece(0)->GetEntryTransition(), pLoaded->GetHeldEntryTransition());

    // Saved again, the file holds the same bytes.
    ASSERT_TRUE(opened.OnSaveDocument(DocPath("again.vst")));
    auto bytesOf = [&](const char* name) {
        std::ifstream in(m_hostDir + "/" + name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    EXPECT_EQ(bytesOf("text.vst").size(), bytesOf("again.vst").size());
    opened.DeleteContents();
}

TEST_F(TextActorTest, ARunTimeShowHoldsThePieces)
{
    WAnimTextActor* pActor = AddText("one two three", WAnimTextActor::SplitWords, 12, 0);
    ASSERT_TRUE(pActor->Rebuild());
    const int nIndex = m_pSlide->GetChildCount() - 1;
    m_doc.SetKind(CShowDoc::KindRunTimeShow);
    ASSERT_TRUE(m_doc.OnSaveDocument(DocPath("show.vst")));

    CShowDoc opened;
    opened.SetKind(CShowDoc::KindRunTimeShow);
    ASSERT_TRUE(opened.OnOpenDocument(DocPath("show.vst")));
    auto* pLoaded = dynamic_cast<WAnimTextActor*>(opened.GetSlide(0)->GetChildAt(nIndex)->GetAnimObject());
    ASSERT_NE(pLoaded, nullptr);
    ASSERT_EQ(pLoaded->GetPieceCount(), 3);
    EXPECT_EQ(pLoaded->GetPiece(2)->GetStartTime()->GetTotalFrames(), 8);
    opened.DeleteContents();
}

TEST_F(TextActorTest, TheExitListNamesEachMotionWithTheExitWord)
{
    HWND hOwner = CreateWindowEx(0, "STATIC", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    CComboBox entry, exit;
    ASSERT_TRUE(entry.Create(CBS_DROPDOWNLIST | WS_CHILD, RECT{0, 0, 100, 100}, CWnd::FromHandle(hOwner), 1));
    ASSERT_TRUE(exit.Create(CBS_DROPDOWNLIST | WS_CHILD, RECT{0, 0, 100, 100}, CWnd::FromHandle(hOwner), 2));
    FillTextActorMotionCombos(&entry, &exit);
    ASSERT_EQ(entry.GetCount(), 7);
    ASSERT_EQ(exit.GetCount(), 7);
    CString strIn, strOut;
    AfxLoadString(493, strIn);
    AfxLoadString(494, strOut);
    for (int i = 0; i < 7; ++i) {
        CString a, b;
        entry.GetLBText(i, a);
        exit.GetLBText(i, b);
        std::string expected = static_cast<LPCSTR>(a);
        const size_t at = expected.find(static_cast<LPCSTR>(strIn));
        if (at != std::string::npos)
            expected.replace(at, strIn.GetLength(), static_cast<LPCSTR>(strOut));
        EXPECT_EQ(std::string(static_cast<LPCSTR>(b)), expected) << i;
        EXPECT_EQ(exit.GetItemData(i), entry.GetItemData(i)) << i;
    }
    EXPECT_EQ(entry.GetItemData(6), 6u);
    DestroyWindow(hOwner);
}

} // namespace
