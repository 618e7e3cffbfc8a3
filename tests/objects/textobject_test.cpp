// Text objects holding stories: the plain form in and out, the stored form read back to the
// same bytes and refused when damaged, the story's undo attribute, and titles drawn through the
// output pipeline inside their frame at two zooms.
#include "objects/textobject.h"

#include "document/placeholdertext.h"
#include "objects/drawenv.h"
#include "objects/rendercontext.h"
#include "objects/textservices.h"
#include "platform/framework/exceptions.h"
#include "platform/window/window.h"
#include "tests/document/transactiontest.h"
#include "tests/support/archivebytes.h"
#include "tests/text/textfixture.h"
#include "tests/udx/udxtestenv.h"
#include "text/textattrset.h"
#include "text/textstory.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

std::vector<std::string> Paragraphs(const CTextObject& text)
{
    std::vector<std::string> paragraphs;
    const CTextStory* story = text.GetStory();
    for (LONG p = 0; story && p < story->ParagraphCount(); ++p) {
        std::string s;
        const CTextPara& para = *story->Paragraph(p);
        for (LONG i = 0; i < para.length(); ++i)
            s.push_back(static_cast<char>(para.CellAt(i)->code));
        paragraphs.push_back(s);
    }
    return paragraphs;
}

// Every text object test runs with the font manager on one face and fresh text services, so the
// shared environment measures with that face.
class TextObjectTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_fonts.Started());
        ASSERT_TRUE(TextServicesShutdown());
        ASSERT_TRUE(TextServicesStartup());
    }
    void TearDown() override { EXPECT_TRUE(TextServicesShutdown()); }

    UdxTestLibrary m_output;
    texttest::FontListScope m_fonts{{{"Liberation Sans"}}};
};

TEST_F(TextObjectTest, PlainTextBecomesParagraphs)
{
    const struct {
        const char* name;
        const char* text;
        std::vector<std::string> paragraphs;
        const char* back;
    } cases[] = {
        {"empty", "", {""}, ""},
        {"one line", "Title", {"Title"}, "Title"},
        {"13 ends a paragraph", "a\rb", {"a", "b"}, "a\rb"},
        {"13 and 10 end one", "a\r\nb", {"a", "b"}, "a\rb"},
        {"a lone 10 ends one", "a\nb\n", {"a", "b", ""}, "a\rb\r"},
        {"tabs stay characters", "\tLevel", {"\tLevel"}, "\tLevel"},
    };
    for (const auto& c : cases) {
        CTextObject text(WorldRect{0, 254000, 254000, 0});
        text.SetText(CString(c.text));
        EXPECT_EQ(Paragraphs(text), c.paragraphs) << c.name;
        EXPECT_EQ(std::string(text.GetText()), c.back) << c.name;
        EXPECT_EQ(text.IsEmpty(), c.paragraphs == std::vector<std::string>{""}) << c.name;
        EXPECT_EQ(text.HasGraphicObject(), !text.IsEmpty()) << c.name;
    }
}

TEST_F(TextObjectTest, TheFrameFollowsTheTextRectangle)
{
    CTextObject text(WorldRect{0, 0, 254000, -254000});
    const TextStoryFrame* frame = text.GetStory()->Frame(0);
    EXPECT_EQ(frame->shape.columns[0][0], 254000);
    EXPECT_EQ(frame->shape.extent1, -254000);
    text.SetTextRect(WorldRect{100, 500, 600, 200});
    EXPECT_EQ(frame->shape.columns[0][0], 500);
    EXPECT_EQ(frame->shape.extent1, -300);
    EXPECT_EQ(frame->shape.transform.tx, 100);
    EXPECT_EQ(frame->shape.transform.ty, 500);
    WorldRect rect;
    text.GetTextRect(&rect);
    EXPECT_EQ(rect.left, 100);
    EXPECT_EQ(rect.bottom, 200);
}

// A rectangle fitted to the laid-out text keeps its centre and the frame's width and takes the
// height of the lines; the object's own rectangle stays as it was.
TEST_F(TextObjectTest, FittingARectangleTakesTheHeightOfTheLinesAboutItsCentre)
{
    const WorldRect tall{-16000, 2590000, 2016000, -2490000}; // 8 by 20 inches about (1000000, 50000)
    const struct {
        const char* name;
        const char* text;
        int nLines;
    } cases[] = {
        {"one line", "One", 1},
        {"three paragraphs", "One\rTwo\rThree", 3},
    };
    LONG nLineHeight = 0;
    for (const auto& c : cases) {
        CTextObject text(tall);
        text.SetText(c.text);
        WorldRect rect = tall;
        ASSERT_TRUE(text.FitRectToText(&rect)) << c.name;
        EXPECT_EQ(rect.right - rect.left, tall.right - tall.left) << c.name;
        EXPECT_NEAR(rect.left + rect.right, tall.left + tall.right, 1) << c.name;
        EXPECT_NEAR(rect.top + rect.bottom, tall.top + tall.bottom, 1) << c.name;
        const LONG nHeight = rect.top - rect.bottom;
        EXPECT_GT(nHeight, 0) << c.name;
        if (c.nLines == 1)
            nLineHeight = nHeight;
        else
            EXPECT_NEAR(nHeight, nLineHeight * c.nLines, nLineHeight / 2) << c.name;
        WorldRect own;
        text.GetTextRect(&own);
        EXPECT_EQ(own.bottom, tall.bottom) << c.name;
    }
}

// Paragraph formatting of a whole text that makes it deeper grows the box to the text, as
// typing does; a first-line indent of 4020 points in a three-inch box keeps every line in the
// box (it used to leave the text without a place, so that all of it vanished), and a text longer
// than 20 inches keeps its last lines (the box grew to 20 inches at most, hiding the rest).
TEST_F(TextObjectTest, ParagraphFormattingKeepsEveryLineInTheGrowingBox)
{
    constexpr LONG kInch = 254000;
    std::string thirty = "1";
    for (int i = 2; i <= 30; ++i)
        thirty += "\r" + std::to_string(i);
    struct Case {
        const char* name;
        std::string text;
        DWORD marks;
        LONG firstIndent;
        LONG spaceBefore;
    } const cases[] = {
        {"first-line indent of 4020 points", "One\rTwo\rThree", kTxtMarkFirstIndent, 4020 * kInch / 72, 0},
        {"an inch of space before each paragraph", "One\rTwo\rThree", kTxtMarkSpaceBefore | kTxtMarkSpacingUnit, 0,
         kInch},
        {"thirty paragraphs an inch apart", thirty, kTxtMarkSpaceBefore | kTxtMarkSpacingUnit, 0, kInch},
    };
    for (const Case& c : cases) {
        CTextObject text(WorldRect{0, kInch, 3 * kInch, 0});
        text.SetText(c.text.c_str());
        TextAttrSet set{};
        set.marks = c.marks;
        set.firstIndent = c.firstIndent;
        set.spaceBefore = c.spaceBefore;
        set.spacingUnit = 1;
        text.SetAttrSet(set, 1);
        CTextStory* story = text.GetStory();
        ASSERT_TRUE(story->LayoutThroughFrame(0)) << c.name;
        ASSERT_GE(story->LineCount(), 3) << c.name;
        for (LONG i = 0; i < story->LineCount(); ++i) {
            const TextLine& line = *story->Line(i);
            EXPECT_LT(line.frame, story->FrameCount()) << c.name << ": line " << i;
            EXPECT_LE(line.x, 3 * kInch) << c.name << ": line " << i << " starts inside the box";
        }
        EXPECT_EQ(std::string(text.GetText()), c.text) << c.name;
        WorldRect rect;
        text.GetTextRect(&rect);
        EXPECT_EQ(rect.top, kInch) << c.name;
        if (c.spaceBefore) {
            const LONG paragraphs = story->ParagraphCount();
            // The first paragraph's space stays off the top of the box: an inch between paragraphs.
            EXPECT_LT(rect.bottom, kInch - (paragraphs - 1) * kInch) << c.name << ": an inch between paragraphs and more";
        }
    }
}

TEST_F(TextObjectTest, StoredFormReadsBackToTheSameBytes)
{
    CTitleTextObject title(WorldRect{127000, 635000, 635000, 381000});
    title.SetText("Quarterly results\rand a second line");
    CBodyTextObject body(WorldRect{127000, 381000, 635000, 127000});
    body.SetOutlineMode(1);
    body.SetText("First point\r\tSub point\r\t\tDeeper");
    CHFTextObject footer(WorldRect{0, 100000, 762000, 0}, 0);
    for (CTextObject* pObject : std::vector<CTextObject*>{&title, &body, &footer}) {
        const char* name = pObject->GetRuntimeClass()->m_lpszClassName;
        // The content object part (the object's own number among it) is not the text's.
        const size_t lead =
            StoreBytes([&](CArchive& ar) { pObject->CDrawObject::Serialize(ar); }).size();
        const Bytes bytes = StoreBytes([&](CArchive& ar) { pObject->Serialize(ar); });
        auto* pLoaded = static_cast<CTextObject*>(pObject->GetRuntimeClass()->CreateObject());
        LoadBytes(bytes, [&](CArchive& ar) { pLoaded->Serialize(ar); });
        EXPECT_EQ(std::string(pLoaded->GetText()), std::string(pObject->GetText())) << name;
        EXPECT_EQ(pLoaded->IsOutlineMode(), pObject->IsOutlineMode()) << name;
        EXPECT_EQ(pLoaded->GetLevelCount(), pObject->GetLevelCount()) << name;
        EXPECT_EQ(pLoaded->GetKind(), pObject->GetKind()) << name;
        const Bytes again = StoreBytes([&](CArchive& ar) { pLoaded->Serialize(ar); });
        ASSERT_EQ(again.size(), bytes.size()) << name;
        EXPECT_EQ(Bytes(again.begin() + static_cast<long>(lead), again.end()),
                  Bytes(bytes.begin() + static_cast<long>(lead), bytes.end()))
            << name;
        pLoaded->Release();
    }
}

TEST_F(TextObjectTest, DamagedStoriesAreRefused)
{
    CTextObject text(WorldRect{0, 1000, 1000, 0});
    text.SetText("Some text");
    const Bytes good = StoreBytes([&](CArchive& ar) { text.Serialize(ar); });
    const struct {
        const char* name;
        size_t keep;
    } cases[] = {
        {"cut inside the story", good.size() - 6},
        {"cut after the attributes", good.size() / 2},
    };
    for (const auto& c : cases) {
        CTextObject loaded;
        const Bytes cut(good.begin(), good.begin() + static_cast<long>(c.keep));
        bool refused = false;
        try {
            LoadBytes(cut, [&](CArchive& ar) { loaded.Serialize(ar); });
        } catch (const CArchiveException&) {
            refused = true;
        }
        EXPECT_TRUE(refused) << c.name;
        EXPECT_EQ(loaded.GetStory(), nullptr) << c.name;
    }
}

TEST_F(TextObjectTest, TheStoryAttributeSwapsContentForUndo)
{
    CTextObject text(WorldRect{0, 1000, 1000, 0});
    text.SetText("before");
    WAttrValue value = text.GetAttribute(CTextObject::AttrStory);
    text.SetText("after\rtwo");
    text.SetAttribute(CTextObject::AttrStory, &value);
    EXPECT_EQ(std::string(text.GetText()), "before");
    text.SetAttribute(CTextObject::AttrStory, &value);
    EXPECT_EQ(std::string(text.GetText()), "after\rtwo");
    text.FreeAttribute(CTextObject::AttrStory, value);
}

// A 300 x 300 white target; world y points up, and windowExtent world units span 300 pixels.
class TextDrawTest : public TextObjectTest {
protected:
    void Prepare(LONG windowExtent)
    {
        ASSERT_TRUE(m_output.IsStarted());
        ASSERT_TRUE(m_context.CreateCompatible(nullptr));
        HDC hScreen = GetDC(nullptr);
        m_hTarget = CreateCompatibleBitmap(hScreen, 300, 300);
        ReleaseDC(nullptr, hScreen);
        m_hOld = SelectObject(m_context.GetDC(), m_hTarget);
        RECT all = {0, 0, 300, 300};
        FillRect(m_context.GetDC(), &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        m_context.SetMapMode(MM_ANISOTROPIC);
        m_context.SetWindowExt(windowExtent, windowExtent);
        m_context.SetViewportExt(300, -300);
        m_context.SetViewportOrg(0, 300);
    }
    void Release()
    {
        SelectObject(m_context.GetDC(), m_hOld);
        DeleteObject(m_hTarget);
    }
    // The ink (non-white pixels) inside and outside the device rectangle.
    void Ink(const RECT& inside, int* in, int* out, RECT* box)
    {
        *in = *out = 0;
        *box = RECT{300, 300, -1, -1};
        for (int y = 0; y < 300; ++y)
            for (int x = 0; x < 300; ++x) {
                if (GetPixel(m_context.GetDC(), x, y) == RGB(255, 255, 255))
                    continue;
                const bool within = x >= inside.left && x < inside.right && y >= inside.top &&
                                    y < inside.bottom;
                ++(within ? *in : *out);
                box->left = std::min<LONG>(box->left, x);
                box->top = std::min<LONG>(box->top, y);
                box->right = std::max<LONG>(box->right, x);
                box->bottom = std::max<LONG>(box->bottom, y);
            }
    }

    CRenderContext m_context;
    HBITMAP m_hTarget = nullptr;
    HGDIOBJ m_hOld = nullptr;
    // The placeholders' labels and the label's face.
    ResourceLibraryScope m_resources;
};

TEST_F(TextDrawTest, ATitleDrawsItsGlyphsInsideItsFrameAtTwoZooms)
{
    // The frame spans world x 127000..635000, y 635000 down to 381000.
    WorldRect frame = {127000, 635000, 635000, 381000};
    const struct {
        const char* name;
        LONG windowExtent; // world units across the 300 pixels
        RECT device;       // the frame in pixels
    } cases[] = {
        {"100 pixels an inch", 762000, {50, 50, 250, 150}},
        {"50 pixels an inch", 1524000, {25, 175, 125, 225}},
    };
    int inkAt[2] = {0, 0};
    for (int i = 0; i < 2; ++i) {
        const auto& c = cases[i];
        Prepare(c.windowExtent);
        CTitleTextObject title(frame);
        title.SetText("HHHH");
        {
            CDrawEnv env(&m_context);
            env.m_pRect = &frame;
            EXPECT_TRUE(title.Draw(&env)) << c.name;
        }
        int in = 0, out = 0;
        RECT box;
        Ink(c.device, &in, &out, &box);
        inkAt[i] = in;
        EXPECT_GT(in, 0) << c.name;
        EXPECT_EQ(out, 0) << c.name;
        // The first line starts at the frame's top-left corner: the glyphs' ink begins within
        // a tenth of the frame's width from its left edge and within one line from its top.
        const LONG width = c.device.right - c.device.left;
        EXPECT_LT(box.left - c.device.left, width / 10) << c.name;
        EXPECT_LT(box.top - c.device.top, (c.device.bottom - c.device.top) / 2) << c.name;
        Release();
    }
    // Half the scale, about a quarter of the ink.
    EXPECT_GT(inkAt[1] * 6, inkAt[0]) ;
    EXPECT_LT(inkAt[1] * 2, inkAt[0]);
}

TEST_F(TextDrawTest, AnEmptyTextDrawsNothing)
{
    Prepare(762000);
    WorldRect frame = {127000, 635000, 635000, 381000};
    CTextObject text(frame);
    {
        CDrawEnv env(&m_context);
        env.m_pRect = &frame;
        EXPECT_TRUE(text.Draw(&env));
    }
    int in = 0, out = 0;
    RECT box;
    Ink(RECT{0, 0, 300, 300}, &in, &out, &box);
    EXPECT_EQ(in, 0);
    Release();
}

// In the editing views an empty text shows a dotted grey frame on its outermost pixels and the
// grey label of its placeholder in its lower right corner; a text with words, a slide show (no
// editing options) and printing (output rendering) show neither.
TEST_F(TextDrawTest, AnEmptyPlaceholderShowsItsFrameAndLabelInTheEditingViews)
{
    const WorldRect frame = {127000, 635000, 635000, 381000}; // pixels 50..250 by 50..150
    const RECT device = {50, 50, 250, 150};
    const DWORD editing = CDrawEnv::ShowTextFrames | CDrawEnv::ShowTextLabels;
    const struct {
        const char* name;
        bool bTitle;
        const char* text;
        DWORD flags;
        bool bFrame, bLabel;
    } cases[] = {
        {"empty title while editing", true, "", editing, true, true},
        {"empty body while editing", false, "", editing, true, true},
        {"frames only", true, "", CDrawEnv::ShowTextFrames, true, false},
        {"empty title in a show", true, "", 0, false, false},
        {"empty title printed", true, "", editing | CDrawEnv::DrawContentDirectly, false, false},
        {"title with words", true, "Words", editing, false, false},
    };
    for (const auto& c : cases) {
        Prepare(762000);
        std::unique_ptr<CTextObject> pText;
        if (c.bTitle)
            pText = std::make_unique<CTitleTextObject>(frame);
        else
            pText = std::make_unique<CBodyTextObject>(frame);
        EXPECT_EQ(std::string(pText->GetPlaceholderText()), c.bTitle ? "Title" : "Body") << c.name;
        pText->SetText(c.text);
        WorldRect rect = frame;
        {
            CDrawEnv env(&m_context);
            env.m_pRect = &rect;
            env.m_nFlags = c.flags;
            EXPECT_TRUE(pText->Draw(&env)) << c.name;
        }
        auto grey = [&](int x, int y) { return GetPixel(m_context.GetDC(), x, y) == RGB(127, 127, 127); };
        int frameGrey = 0, labelGrey = 0, outside = 0;
        for (int y = 0; y < 300; ++y)
            for (int x = 0; x < 300; ++x) {
                if (!grey(x, y))
                    continue;
                const bool onEdge = ((x == device.left || x == device.right - 1) && y >= device.top &&
                                     y < device.bottom) ||
                                    ((y == device.top || y == device.bottom - 1) && x >= device.left &&
                                     x < device.right);
                const bool inCorner = x > device.left + 100 && x < device.right - 4 && y > device.bottom - 20 &&
                                      y < device.bottom;
                ++(onEdge ? frameGrey : inCorner ? labelGrey : outside);
            }
        EXPECT_EQ(frameGrey > 100, c.bFrame) << c.name << ": " << frameGrey;
        EXPECT_EQ(labelGrey > 10, c.bLabel) << c.name << ": " << labelGrey;
        EXPECT_EQ(outside, 0) << c.name;
        Release();
    }
}

} // namespace
