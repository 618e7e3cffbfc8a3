// Page frames: links and their undo, drawing with backgrounds, placeholder children, header and
// footer frames, fitting to a page format, and the stored forms of every page class.
#include "document/backgroundpageframe.h"
#include "document/constraingroupframe.h"
#include "document/drawobjectframe.h"
#include "document/grouppageframe.h"
#include "document/layoutpageframe.h"
#include "document/masterpageframe.h"
#include "document/noteframe.h"
#include "document/notesgrouppageframe.h"
#include "document/pageformat.h"
#include "document/placeholdertext.h"
#include "document/slideframe.h"
#include "document/thumbnailframe.h"
#include "foundation/wtime.h"
#include "graphics/transaction.h"
#include "graphics/transactionlist.h"
#include "objects/drawenv.h"
#include "platform/framework/exceptions.h"
#include "tests/document/doctestobjects.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Frames that write their name into a shared log when drawn.
std::vector<std::string> g_drawLog;

class LoggingFrame : public TestFrame {
public:
    explicit LoggingFrame(std::string name) : m_name(std::move(name)) {}
    int Draw(CDrawEnv* pEnv) override
    {
        g_drawLog.push_back(m_name);
        return CFrame::Draw(pEnv);
    }

private:
    std::string m_name;
};

class LoggingContentFrame : public CDrawObjectFrame {
public:
    explicit LoggingContentFrame(std::string name)
        : CDrawObjectFrame(new CDrawObject), m_name(std::move(name))
    {
    }
    int Draw(CDrawEnv* /*pEnv*/) override
    {
        g_drawLog.push_back(m_name);
        return 1;
    }

private:
    std::string m_name;
};

CDrawObjectFrame* NewTextFrame(CDrawObject* pContent, LONG left, LONG top, LONG right,
                               LONG bottom)
{
    CDrawObjectFrame* pFrame = new CDrawObjectFrame(pContent);
    WorldRect rect = {left, top, right, bottom};
    pFrame->SetRectAtTime(&rect, nullptr);
    return pFrame;
}

std::vector<LONG> RectOf(CFrame* pFrame)
{
    WorldRect r;
    pFrame->GetRectAtTime(&r, nullptr);
    return {r.left, r.top, r.right, r.bottom};
}

// Adds the frame as a child and drops the caller's reference.
template <class T>
T* Adopt(CGroupFrame* pGroup, T* pFrame)
{
    pGroup->InsertChild(pFrame, nullptr, 1);
    pFrame->Release();
    return pFrame;
}

// The next object number the process-wide counter gives.
LONG NextObjectNumber()
{
    WVistObject* pProbe = new WVistObject;
    LONG nNumber = pProbe->GetObjectNumber();
    pProbe->Release();
    return nNumber + 1;
}

// Two stored forms are equal but for object numbers, which every new object draws afresh:
// where they differ, both hold a number drawn in [nFirst, nLast).
::testing::AssertionResult SameButForObjectNumbers(const Bytes& a, const Bytes& b, LONG nFirst,
                                                   LONG nLast)
{
    if (a.size() != b.size())
        return ::testing::AssertionFailure() << "sizes " << a.size() << " and " << b.size();
    auto int32At = [](const Bytes& bytes, size_t at) {
        return static_cast<LONG>(bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 |
                                 static_cast<DWORD>(bytes[at + 3]) << 24);
    };
    auto isNumber = [&](LONG n) { return n >= nFirst && n < nLast; };
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i] == b[i])
            continue;
        bool bExplained = false;
        for (size_t s = i >= 3 ? i - 3 : 0; s <= i && s + 4 <= a.size() && !bExplained; ++s)
            bExplained = isNumber(int32At(a, s)) && isNumber(int32At(b, s));
        if (!bExplained) {
            auto show = [&](const Bytes& bytes) {
                std::string text;
                for (size_t j = i >= 24 ? i - 24 : 0; j < std::min(bytes.size(), i + 24); ++j)
                    text += (j == i ? "[" : " ") + std::to_string(bytes[j]);
                return text;
            };
            return ::testing::AssertionFailure()
                   << "bytes differ at offset " << i << ":\n" << show(a) << "\n" << show(b);
        }
    }
    return ::testing::AssertionSuccess();
}

Bytes Store(CObject* pObject)
{
    return StoreBytes([&](CArchive& ar) { ar << pObject; });
}

CObject* Load(const Bytes& bytes)
{
    CObject* pLoaded = nullptr;
    LoadBytes(bytes, [&](CArchive& ar) { pLoaded = ar.ReadObject(RUNTIME_CLASS(CFrame)); });
    // Objects read start at zero; the test is their holder.
    AddReference(static_cast<WObject*>(pLoaded));
    return pLoaded;
}

} // namespace

TEST(PageFrame, NewPagesLastTenSecondsAndSlidesFive)
{
    struct Case {
        const char* name;
        std::function<CFrame*()> make;
        LONG nEndSeconds;
        int nKind;
    } cases[] = {
        {"page", [] { return new CPageFrame; }, 10, KindPageFrame},
        {"slide", [] { return new CSlideFrame; }, 5, KindSlideFrame},
        {"background", [] { return new CBackgroundPageFrame; }, 10, KindBackgroundPageFrame},
        {"layout", [] { return new CLayoutPageFrame; }, 10, KindLayoutPageFrame},
        {"master", [] { return new CMasterPageFrame; }, 10, KindMasterPageFrame},
        {"speaker notes", [] { return new CSpeakerNoteFrame; }, 10, KindSpeakerNoteFrame},
        {"handout", [] { return new CHandoutFrame; }, 10, KindHandoutFrame},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CFrame* pPage = c.make();
        EXPECT_EQ(pPage->GetEndTime()->GetSeconds(), c.nEndSeconds);
        EXPECT_EQ(pPage->GetKind(), c.nKind);
        EXPECT_TRUE(pPage->IsKind(KindPageFrame) && pPage->IsKind(KindGroupFrame) &&
                    pPage->IsKind(KindFrame) && pPage->IsKind(KindVistObject));
        // Copies start again with the construction defaults.
        WTime late(0, 1, 0);
        pPage->SetEndTime(&late);
        CFrame* pCopy = pPage->Clone();
        if (c.nKind != KindPageFrame && c.nKind != KindSpeakerNoteFrame &&
            c.nKind != KindHandoutFrame) {
            EXPECT_EQ(pCopy->GetKind(), c.nKind);
            EXPECT_EQ(pCopy->GetEndTime()->GetMinutes(), 0);
            EXPECT_EQ(pCopy->GetEndTime()->GetSeconds(), c.nEndSeconds);
        }
        pCopy->Release();
        pPage->Release();
    }
}

TEST(PageFrame, HeaderAndFooterFramesExistButAreNoChildren)
{
    CPageFrame* pPage = new CPageFrame;
    ASSERT_NE(pPage->GetPrimaryHFFrame(), nullptr);
    ASSERT_NE(pPage->GetSecondaryHFFrame(), nullptr);
    EXPECT_EQ(pPage->GetPrimaryHFFrame()->GetKind(), KindPrimaryHFText);
    EXPECT_EQ(pPage->GetSecondaryHFFrame()->GetKind(), KindSecondaryHFText);
    EXPECT_FALSE(pPage->IsPrimaryHFShown());
    EXPECT_EQ(pPage->GetChildCount(), 0);

    pPage->ShowPrimaryHF(1);
    EXPECT_TRUE(pPage->IsPrimaryHFShown());
    EXPECT_TRUE(pPage->IsPrimaryHFPlaced());

    // A page whose element was never shown gets it shown when a text is applied.
    CHFTextObject text(WorldRect{-2, 2, 2, -2}, 0);
    EXPECT_TRUE(pPage->ApplySecondaryHFText(&text));
    EXPECT_TRUE(pPage->IsSecondaryHFShown());
    EXPECT_FALSE(pPage->ApplySecondaryHFText(nullptr));
    // A new text replaces the content of a shown element, which stays shown.
    CHFTextObject primary(WorldRect{-2, 2, 2, -2}, 1);
    primary.SetText("page 1");
    EXPECT_TRUE(pPage->ApplyPrimaryHFText(&primary));
    EXPECT_TRUE(pPage->IsPrimaryHFShown());
    CDrawObject* pContent = pPage->GetPrimaryHFFrame()->GetContent();
    ASSERT_NE(pContent, nullptr);
    EXPECT_NE(pContent, &primary);
    EXPECT_EQ(static_cast<CTextObject*>(pContent)->GetText(), CString("page 1"));
    pPage->Release();
}

TEST(PageFrame, PlaceholderChildrenTakeTheirFieldsOnce)
{
    CPageFrame* pPage = new CPageFrame;
    CDrawObjectFrame* pBody = Adopt(pPage, NewTextFrame(new CBodyTextObject(WorldRect{0, 10, 10, 0}), 0, 10, 10, 0));
    CDrawObjectFrame* pSecondBody =
        Adopt(pPage, NewTextFrame(new CBodyTextObject(WorldRect{0, 10, 10, 0}), 0, 10, 10, 0));
    CDrawObjectFrame* pTitle =
        Adopt(pPage, NewTextFrame(new CTitleTextObject(WorldRect{0, 10, 10, 0}), 0, 10, 10, 0));
    EXPECT_EQ(pPage->GetBodyFrame(), pBody);
    EXPECT_NE(pPage->GetBodyFrame(), pSecondBody);
    EXPECT_EQ(pPage->GetTitleFrame(), pTitle);

    // Removing the title clears the field and the frame's owner.
    CMasterPageFrame* pMaster = new CMasterPageFrame;
    pTitle->SetOwner(pMaster);
    AddReference(pTitle);
    EXPECT_TRUE(pPage->RemoveChild(pTitle));
    EXPECT_EQ(pPage->GetTitleFrame(), nullptr);
    EXPECT_EQ(pTitle->GetOwner(), nullptr);
    pTitle->Release();
    pMaster->Release();

    // Removing a header/footer frame keeps the field.
    pPage->ShowPrimaryHF(1);
    CDrawObjectFrame* pHF = pPage->GetPrimaryHFFrame();
    EXPECT_TRUE(pPage->RemoveChild(pHF));
    EXPECT_EQ(pPage->GetPrimaryHFFrame(), pHF);
    pPage->Release();
}

TEST(PageFrame, MasterComesFromTheLayoutChainAndSettingALayoutDropsTheOwnMaster)
{
    CSlideFrame* pSlide = new CSlideFrame;
    CLayoutPageFrame* pLayout = new CLayoutPageFrame;
    CMasterPageFrame* pMaster = new CMasterPageFrame;
    CMasterPageFrame* pOwnMaster = new CMasterPageFrame;
    pLayout->SetMaster(pMaster);
    pSlide->SetMaster(pOwnMaster);
    EXPECT_EQ(pSlide->GetMaster(), pOwnMaster);
    pSlide->SetLayout(pLayout);
    EXPECT_EQ(pSlide->GetOwnMaster(), nullptr);
    EXPECT_EQ(pSlide->GetMaster(), pMaster);
    for (WObject* p : std::vector<WObject*>{pSlide, pLayout, pMaster, pOwnMaster})
        p->Release();
}

TEST(PageFrame, LinkChangesAreUndoneThroughTheGraphicsHistory)
{
    WTransactionList history;
    CSlideFrame* pSlide = new CSlideFrame;
    CBackgroundPageFrame* pBackground = new CBackgroundPageFrame;
    CLayoutPageFrame* pLayout = new CLayoutPageFrame;
    pSlide->SetTransactionList(&history);
    history.Begin(new WTransaction(0, 0));
    pSlide->SetBackground(pBackground);
    pSlide->SetLayout(pLayout);
    pSlide->SetNoBackground(1);
    pSlide->SetPageSize(100, 200);
    history.Undo();
    EXPECT_EQ(pSlide->GetBackground(), nullptr);
    EXPECT_EQ(pSlide->GetLayout(), nullptr);
    EXPECT_EQ(pSlide->GetNoBackground(), 0);
    LONG w, h;
    pSlide->GetPageSize(&w, &h);
    EXPECT_EQ(w, 0);
    history.Redo();
    EXPECT_EQ(pSlide->GetBackground(), pBackground);
    EXPECT_EQ(pSlide->GetLayout(), pLayout);
    EXPECT_EQ(pSlide->GetNoBackground(), 1);
    history.Clear();
    pSlide->SetTransactionList(nullptr);
    pSlide->Release();
    pBackground->Release();
    pLayout->Release();
}

TEST(PageFrame, DrawingWithBackgrounds)
{
    struct Case {
        const char* name;
        DWORD nFlags;
        bool bFill;
        bool bBackground;
        int bNoBackground;
        std::vector<std::string> expected;
    } cases[] = {
        {"fill, background children, own children", CDrawEnv::DrawPageBackgrounds, true, true,
         0, {"fill", "behind", "own"}},
        {"no backgrounds asked", 0, true, true, 0, {"own"}},
        {"no-background flag", CDrawEnv::DrawPageBackgrounds, true, true, 1, {"own"}},
        {"a picture of the page keeps its own fill",
         CDrawEnv::DrawPageBackgrounds | CDrawEnv::PagePicture, true, true, 0,
         {"fill", "behind", "own"}},
        {"background page's fill stands in",
         CDrawEnv::DrawPageBackgrounds | CDrawEnv::PagePicture, false, true, 0,
         {"background fill", "behind", "own"}},
        {"nothing behind", CDrawEnv::DrawPageBackgrounds, false, false, 0, {"own"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CSlideFrame* pSlide = new CSlideFrame;
        CBackgroundPageFrame* pBackground = new CBackgroundPageFrame;
        Adopt(pBackground, new LoggingFrame("behind"));
        LoggingContentFrame* pBackgroundFill = new LoggingContentFrame("background fill");
        pBackground->SetFillFrame(pBackgroundFill);
        pBackgroundFill->Release();
        Adopt(pSlide, new LoggingFrame("own"));
        LoggingContentFrame* pFill = new LoggingContentFrame("fill");
        if (c.bFill)
            pSlide->SetFillFrame(pFill);
        pFill->Release();
        if (c.bBackground)
            pSlide->SetBackground(pBackground);
        pSlide->SetNoBackground(c.bNoBackground);
        // Applying a layout is not what this test is about.
        pSlide->SetLayoutApplied(1);

        WorldRect page = {-500, 400, 500, -400};
        CDrawEnv env;
        env.m_nFlags = c.nFlags;
        env.m_pPageRect = &page;
        g_drawLog.clear();
        EXPECT_TRUE(pSlide->Draw(&env));
        EXPECT_EQ(g_drawLog, c.expected);
        if (c.bFill && c.expected.front() == "fill") {
            EXPECT_EQ(RectOf(pSlide->GetFillFrame()), (std::vector<LONG>{-500, 400, 500, -400}));
        }
        pSlide->Release();
        pBackground->Release();
    }
}

TEST(PageFrame, FittingToANewPageFormatScalesFreeChildren)
{
    struct Case {
        const char* name;
        SIZE oldSize;
        SIZE newSize;
        LONG nMode;
        std::vector<LONG> expected;
    } cases[] = {
        {"apart", {1000, 1000}, {2000, 1000}, 1, {200, 100, 400, 0}},
        {"proportional takes the smaller factor", {1000, 1000}, {2000, 4000}, 0,
         {200, 200, 400, 0}},
        {"an old size of 0 leaves that direction", {0, 1000}, {2000, 3000}, 1,
         {100, 300, 200, 0}},
        {"mode 2 does not scale", {1000, 1000}, {2000, 3000}, 2, {100, 100, 200, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CPageFrame* pPage = new CPageFrame;
        CPageFormat* pFormat = new CPageFormat(0, 0, 0, c.oldSize.cx, c.oldSize.cy);
        pPage->SetPageFormat(pFormat);
        LONG w, h;
        pPage->GetPageSize(&w, &h);
        EXPECT_EQ(w, c.oldSize.cx);
        CFrame* pChild = Adopt(pPage, new TestFrame);
        WorldRect rect = {100, 100, 200, 0};
        pChild->SetRectAtTime(&rect, nullptr);
        // A child that follows its owner in position and size is left to its owner.
        CFrame* pOwner = new TestFrame;
        CFrame* pFollower = Adopt(pPage, new TestFrame);
        pFollower->SetRectAtTime(&rect, nullptr);
        pFollower->SetOwner(pOwner);
        pFollower->SetOwnerChanged(0);

        // The document's format is shared, so its change reaches the page.
        pFormat->SetSetupValue2(c.nMode);
        pFormat->SetPageSize(c.newSize.cx, c.newSize.cy);
        pPage->UpdateFromOwner();
        EXPECT_EQ(RectOf(pChild), c.expected);
        EXPECT_EQ(RectOf(pFollower), (std::vector<LONG>{100, 100, 200, 0}));
        pPage->GetPageSize(&w, &h);
        EXPECT_EQ(w, c.newSize.cx);
        EXPECT_EQ(h, c.newSize.cy);
        pPage->Release();
        pOwner->Release();
        pFormat->Release();
    }
}

// ---------------------------------------------------------------------------------------------
// Stored forms

TEST(PageFrameStoredForm, PageItemsComeBeforeTheGroupPart)
{
    CPageFrame* pPage = new CPageFrame;
    Bytes bytes = Store(pPage);
    Bytes prefix = Concat({NewClass("CPageFrame"), U16(0), U16(0), U16(0),
                           NewClass("CDrawObjectFrame")});
    ASSERT_GE(bytes.size(), prefix.size());
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + static_cast<long>(prefix.size())), prefix);
    // Both header/footer frames, then body, title, layout and format (none), the two flags,
    // the size, no thumbnail and the spare scale 100, 100 follow before the frame part.
    Bytes tail = Concat({U16(0), U16(0), U16(0), U16(0), I32(0), I32(0), I32(0), I32(0),
                         U16(0), I32(100), I32(100)});
    auto it = std::search(bytes.begin(), bytes.end(), tail.begin(), tail.end());
    EXPECT_NE(it, bytes.end());
    pPage->Release();
}

namespace {

CLayoutPageFrame* NotesLayout(int nCouples)
{
    CLayoutPageFrame* pLayout = new CLayoutPageFrame;
    for (int i = 0; i < nCouples; ++i) {
        CPageThumbnailFrame* pPicture = Adopt(pLayout, new CPageThumbnailFrame);
        WorldRect rect = {i * 100, 100, i * 100 + 90, 0};
        pPicture->SetRectAtTime(&rect, nullptr);
        CDrawObjectFrame* pText =
            Adopt(pLayout, NewTextFrame(new CTextObject(WorldRect{0, 0, 0, 0}), i * 100, -10,
                                        i * 100 + 90, -100));
        pLayout->AddCouple(pPicture, pText);
    }
    return pLayout;
}

CSlideFrame* RichSlide()
{
    CSlideFrame* pSlide = new CSlideFrame;
    CBackgroundPageFrame* pBackground = new CBackgroundPageFrame;
    CLayoutPageFrame* pLayout = new CLayoutPageFrame;
    CMasterPageFrame* pMaster = new CMasterPageFrame;
    Adopt(pMaster, NewTextFrame(new CTitleTextObject(WorldRect{0, 0, 0, 0}), 0, 50, 100, 0));
    pLayout->SetMaster(pMaster);
    pSlide->SetBackground(pBackground);
    pSlide->SetLayout(pLayout);
    pSlide->SetLayoutApplied(1);
    pSlide->SetNoBackground(1);
    CPageFormat* pFormat = new CPageFormat(0, 0, 0, 2159000, 2794000);
    pSlide->SetPageFormat(pFormat);
    Adopt(pSlide, NewTextFrame(new CTitleTextObject(WorldRect{0, 0, 0, 0}), 0, 50, 100, 0));
    pSlide->GetSpeakerNotesText()->SetText("notes");
    pSlide->ShowPrimaryHF(1);
    for (WObject* p : std::vector<WObject*>{pBackground, pLayout, pMaster, pFormat})
        p->Release();
    return pSlide;
}

} // namespace

TEST(PageFrameStoredForm, EveryPageClassRoundTripsByteForByte)
{
    struct Case {
        const char* name;
        std::function<CFrame*()> make;
    } cases[] = {
        {"CPageFrame", [] { return new CPageFrame; }},
        {"CSlideFrame", [] { return new CSlideFrame; }},
        {"CSlideFrame linked", [] { return RichSlide(); }},
        {"CBackgroundPageFrame", [] { return new CBackgroundPageFrame; }},
        {"CLayoutPageFrame", [] { return NotesLayout(2); }},
        {"CMasterPageFrame", [] { return new CMasterPageFrame; }},
        {"CNoteFrame", [] { return new CNoteFrame; }},
        {"CSpeakerNoteFrame", [] { return new CSpeakerNoteFrame; }},
        {"CHandoutFrame",
         [] {
             CHandoutFrame* pPage = new CHandoutFrame;
             CLayoutPageFrame* pLayout = NotesLayout(2);
             pPage->ChangeLayout(pLayout, 0);
             pPage->UpdateFromOwner();
             pLayout->Release();
             return pPage;
         }},
        {"CGroupPageFrame",
         [] {
             CGroupPageFrame* pGroup = new CGroupPageFrame;
             Adopt(pGroup, new CSlideFrame);
             return pGroup;
         }},
        {"CNotesGroupPageFrame", [] { return new CNotesGroupPageFrame; }},
        {"CSpeakerNoteGroupPageFrame", [] { return new CSpeakerNoteGroupPageFrame; }},
        {"CHandoutGroupPageFrame",
         [] {
             CHandoutGroupPageFrame* pGroup = new CHandoutGroupPageFrame;
             Adopt(pGroup, new CHandoutFrame);
             return pGroup;
         }},
        {"CConstrainGroupFrame", [] { return new CConstrainGroupFrame; }},
        {"CNotesConstrainGroupFrame", [] { return new CNotesConstrainGroupFrame; }},
        {"CSpeakerNoteConstrainGroupFrame", [] { return new CSpeakerNoteConstrainGroupFrame; }},
        {"CHandoutConstrainGroupFrame", [] { return new CHandoutConstrainGroupFrame; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LONG nFirst = NextObjectNumber();
        CFrame* pOriginal = c.make();
        Bytes bytes = Store(pOriginal);
        std::string className = c.name;
        className = className.substr(0, className.find(' '));
        Bytes tag = NewClass(className);
        ASSERT_GE(bytes.size(), tag.size());
        EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + static_cast<long>(tag.size())), tag);

        CObject* pLoaded = nullptr;
        ASSERT_NO_THROW(pLoaded = Load(bytes));
        ASSERT_NE(pLoaded, nullptr);
        EXPECT_STREQ(pLoaded->GetRuntimeClass()->m_lpszClassName, className.c_str());
        // An attribute map read back stores its keys of one bucket in reverse order, so the
        // bytes come back exactly after a second generation.
        Bytes again = Store(pLoaded);
        EXPECT_EQ(again.size(), bytes.size());
        CObject* pSecond = Load(again);
        EXPECT_TRUE(SameButForObjectNumbers(Store(pSecond), bytes, nFirst, NextObjectNumber()));
        static_cast<WObject*>(pSecond)->Release();
        static_cast<WObject*>(pLoaded)->Release();
        pOriginal->Release();
    }
}

TEST(PageFrameStoredForm, LoadedLinksAreSharedObjects)
{
    CSlideFrame* pSlide = RichSlide();
    CSlideFrame* pLoaded = static_cast<CSlideFrame*>(Load(Store(pSlide)));
    ASSERT_NE(pLoaded->GetLayout(), nullptr);
    ASSERT_NE(pLoaded->GetTitleFrame(), nullptr);
    EXPECT_TRUE(pLoaded->HasChild(pLoaded->GetTitleFrame()));
    EXPECT_TRUE(pLoaded->HasChild(pLoaded->GetPrimaryHFFrame()));
    EXPECT_EQ(pLoaded->GetNoBackground(), 1);
    EXPECT_EQ(pLoaded->GetSpeakerNotesText()->GetText(), CString("notes"));
    // A page read with a layout loses the master link read before it.
    EXPECT_EQ(pLoaded->GetOwnMaster(), nullptr);
    ASSERT_NE(pLoaded->GetPageFormat(), nullptr);
    EXPECT_EQ(pLoaded->GetPageFormat()->GetPageWidth(), 2159000);
    pLoaded->Release();
    pSlide->Release();
}

TEST(PageFrameStoredForm, DamagedPagesAreRefused)
{
    CPageFrame* pPage = new CPageFrame;
    Bytes bytes = Store(pPage);
    pPage->Release();
    // The background item right after the class tag refers to the page itself (index 2: the
    // class took index 1).
    size_t nAt = NewClass("CPageFrame").size();
    ASSERT_EQ(bytes[nAt], 0);
    Bytes ownBackground = bytes;
    ownBackground[nAt] = 2;
    // A frame class where a master page is required.
    Bytes wrongMaster = Concat({Bytes(bytes.begin(), bytes.begin() + static_cast<long>(nAt)),
                                U16(0), NewClass("CFrame"), Bytes(bytes.begin() + static_cast<long>(nAt) + 4, bytes.end())});
    Bytes cut = Bytes(bytes.begin(), bytes.end() - 10);
    struct Case {
        const char* name;
        Bytes bytes;
        int nCause;
    } cases[] = {
        {"PageIsItsOwnBackground", ownBackground, CArchiveException::badIndex},
        {"MasterIsAPlainFrame", wrongMaster, CArchiveException::badClass},
        {"Truncated", cut, CArchiveException::endOfFile},
    };
    for (const Case& c : cases) {
        int nCause = CArchiveException::none;
        try {
            LoadBytes(c.bytes, [](CArchive& ar) { ar.ReadObject(RUNTIME_CLASS(CFrame)); });
        } catch (CArchiveException& e) {
            nCause = e.m_cause;
        }
        EXPECT_EQ(nCause, c.nCause) << c.name;
    }
}

TEST(PageFrame, AChangeInsideThePageOrItsBackgroundDropsTheThumbnails)
{
    struct Case {
        const char* name;
        LONG nTemplateId;
        bool bInBackground;
        bool bDirty;
    } cases[] = {
        {"own child", 0, false, true},
        {"background's child", 0, true, true},
        {"page built from a template", 9151, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CSlideFrame* pSlide = new CSlideFrame;
        CBackgroundPageFrame* pBackground = new CBackgroundPageFrame;
        pSlide->SetBackground(pBackground);
        pSlide->SetTemplateId(c.nTemplateId);
        CFrame* pChild = Adopt(c.bInBackground ? static_cast<CGroupFrame*>(pBackground)
                                               : static_cast<CGroupFrame*>(pSlide),
                               new TestFrame);
        pSlide->SetThumbnailDirty(0);
        pChild->SetName("moved");
        EXPECT_EQ(pSlide->IsThumbnailDirty() != 0, c.bDirty);
        pSlide->Release();
        pBackground->Release();
    }
}
