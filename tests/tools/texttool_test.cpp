// The text tool on a headless slide view: a new text frame dragged out on an empty spot snaps
// its corners as the document's switches say, shows a band while the button is down (Esc and a
// lost capture take the band away and make no frame), takes the document's default text
// attributes, and text typed into a title or a new frame is one undo step of the document that
// restores the stored bytes.
#include "tests/tools/pagetooltest.h"

#include "document/drawobjectframe.h"
#include "document/placeholdertext.h"
#include "objects/textattributes.h"
#include "objects/textobject.h"
#include "tests/text/textfixture.h"
#include "text/textattrset.h"
#include "text/texteditops.h"
#include "text/textstory.h"
#include "tools/editor/edittoolmanager.h"
#include "tools/editor/selecttool.h"
#include "tools/pageeditorhost.h"
#include "tools/texttool.h"
#include "views/showtool.h"
#include "views/textcommands.h"
#include "views/toolids.h"

#include <algorithm>
#include <cmath>

namespace viewtest {
namespace {

using testing_support::KeyStroke;
using testing_support::KeyText;

constexpr LONG kGrid = 127000;

// The nearest grid line, halves away from zero.
LONG gridLine(LONG v)
{
    return static_cast<LONG>(std::lround(static_cast<double>(v) / kGrid)) * kGrid;
}

class TextToolTest : public PageToolTest {
protected:
    void SetUp() override
    {
        PageToolTest::SetUp();
        if (HasFatalFailure())
            return;
        // Picking the tool starts editing the slide's title; the tests start from no edit.
        CShowTool* pTool = CreateTool(m_pView, ToolTextEdit, 1);
        ASSERT_NE(pTool, nullptr);
        pTool->FinishEditing(m_pView);
        Pump();
    }
    CTextEditTool* tool() { return dynamic_cast<CTextEditTool*>(m_pView->GetCurrentTool()); }
    CFrame* editedFrame() { return tool() ? tool()->GetEditedText() : nullptr; }
    CTextObject* editedText() { return CTextEditTool::EditableText(editedFrame()); }
    // Device points of an empty spot of the slide and of a point down and to its right.
    POINT emptyFrom() { return device(POINT{-330000, 61000}); }
    POINT emptyTo() { return device(POINT{250000, -140000}); }
    // Every pixel of the rows round the top edge of the band from the empty spot (pixels()
    // samples too sparsely for a dotted line).
    std::vector<COLORREF> bandEdge()
    {
        const POINT a = emptyFrom();
        const POINT b = emptyTo();
        std::vector<COLORREF> out;
        for (LONG y = std::min(a.y, b.y) - 1; y <= std::min(a.y, b.y) + 1; ++y)
            for (LONG x = std::min(a.x, b.x); x <= std::max(a.x, b.x); ++x)
                out.push_back(PixelAtDevice(m_pView, POINT{x, y}));
        return out;
    }
};

TEST_F(TextToolTest, ANewFrameTakesTheDraggedRectangleSnappedWhenSnappingIsOn)
{
    for (const LONG bSnap : {1, 0}) {
        SCOPED_TRACE(bSnap);
        m_pDoc->m_bSnapToGrid = bSnap;
        const int nChildren = m_pSlide->GetChildCount();
        const POINT a = world(emptyFrom());
        const POINT b = world(emptyTo());
        ASSERT_NE(a.x, gridLine(a.x)) << "the press lies off the grid";
        drag({emptyFrom(), device(POINT{0, 0}), emptyTo()});
        CFrame* pFrame = editedFrame();
        ASSERT_NE(pFrame, nullptr);
        ASSERT_EQ(m_pSlide->GetChildCount(), nChildren + 1);
        const WorldRect expected = bSnap ? WorldRect{gridLine(a.x), gridLine(a.y), gridLine(b.x), gridLine(b.y)}
                                         : WorldRect{a.x, a.y, b.x, b.y};
        const WorldRect r = rectOf(pFrame);
        EXPECT_EQ(r.left, expected.left);
        EXPECT_EQ(r.top, expected.top);
        EXPECT_EQ(r.right, expected.right);
        EXPECT_EQ(r.bottom, expected.bottom);
        // An empty new frame goes again when editing ends.
        tool()->FinishEditing(m_pView);
        EXPECT_EQ(m_pSlide->GetChildCount(), nChildren);
    }
}

// A click (no drag of an eighth of an inch) makes a frame of the page's size less an inch on
// every side: for a click on the page an inch inside its top-left corner wherever the click
// was, for one beside the page with its top-left corner at the click. Esc then returns to the
// select tool, and the frame left empty goes again inside the step that made it.
TEST_F(TextToolTest, AClickMakesAFrameOfThePageLessAnInchOnEverySide)
{
    m_pDoc->m_bSnapToGrid = 0;
    const SIZE page = m_pView->GetPageSize();
    constexpr LONG kInch = 254000;
    const POINT beside = device(POINT{-page.cx / 2 - 200000, page.cy / 2 - 300000});
    ASSERT_GT(beside.x, 0) << "the point beside the page lies in the view";
    const struct {
        const char* name;
        POINT click;
        bool onPage;
    } rows[] = {
        {"on the page", emptyFrom(), true},
        {"at the page's middle", device(POINT{0, 0}), true},
        {"beside the page", beside, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_NE(tool(), nullptr);
        const int nChildren = m_pSlide->GetChildCount();
        const std::vector<BYTE> before = storedBytes();
        click(row.click);
        CFrame* pFrame = editedFrame();
        ASSERT_NE(pFrame, nullptr);
        ASSERT_EQ(m_pSlide->GetChildCount(), nChildren + 1);
        const POINT at = world(row.click);
        const POINT corner = row.onPage ? POINT{-page.cx / 2 + kInch, page.cy / 2 - kInch} : at;
        const WorldRect r = rectOf(pFrame);
        EXPECT_EQ(r.left, corner.x);
        EXPECT_EQ(r.top, corner.y);
        EXPECT_EQ(r.right, corner.x + page.cx - 2 * kInch);
        EXPECT_EQ(r.bottom, corner.y - page.cy + 2 * kInch);
        KeyStroke(VK_ESCAPE);
        Pump();
        EXPECT_EQ(GetCurrentToolType(m_pView), ToolPageSelect);
        EXPECT_EQ(m_pSlide->GetChildCount(), nChildren);
        EXPECT_EQ(storedBytes(), before);
        EXPECT_EQ(CurrentUndoName(m_pDoc), IDS_UNDO_NEW_SHAPE);
        command(ID_EDIT_UNDO);
        EXPECT_EQ(storedBytes(), before);
        command(ID_EDIT_REDO);
        EXPECT_EQ(storedBytes(), before);
        ASSERT_NE(CreateTool(m_pView, ToolTextEdit, 1), nullptr);
        tool()->FinishEditing(m_pView);
        Pump();
    }
}

// With nothing edited, Esc or Space returns to the select tool.
TEST_F(TextToolTest, EscOrSpaceWithNothingEditedReturnsToTheSelectTool)
{
    for (const int vk : {VK_ESCAPE, VK_SPACE}) {
        SCOPED_TRACE(vk);
        ASSERT_NE(tool(), nullptr);
        ASSERT_EQ(editedFrame(), nullptr);
        KeyStroke(vk);
        Pump();
        EXPECT_EQ(GetCurrentToolType(m_pView), ToolPageSelect);
        ASSERT_NE(CreateTool(m_pView, ToolTextEdit, 1), nullptr);
        tool()->FinishEditing(m_pView);
        Pump();
    }
}

TEST_F(TextToolTest, EscOrALostCaptureEndsTheBandWithTheDocumentAndThePixelsAsBefore)
{
    struct Case {
        const char* name;
        bool bEscape; // else another window takes the mouse
    };
    for (const Case& c : {Case{"escape", true}, Case{"lost capture", false}}) {
        SCOPED_TRACE(c.name);
        const std::vector<BYTE> before = storedBytes();
        const std::vector<COLORREF> shown = pixels();
        const std::vector<COLORREF> edge = bandEdge();
        drag({emptyFrom(), device(POINT{0, 0}), emptyTo()}, false);
        EXPECT_NE(bandEdge(), edge) << "the band shows the new frame";
        if (c.bEscape) {
            KeyStroke(VK_ESCAPE);
        } else {
            ::SetCapture(m_hFrame);
            Pump();
            ::ReleaseCapture();
        }
        Pump();
        EXPECT_EQ(pixels(), shown);
        EXPECT_EQ(bandEdge(), edge);
        // The button comes up afterwards: no frame is made.
        MouseRelease(m_hView, emptyTo().x, emptyTo().y);
        Pump();
        EXPECT_EQ(storedBytes(), before);
        EXPECT_EQ(editedFrame(), nullptr);
        ASSERT_NE(tool(), nullptr) << "the text tool stays";
        EXPECT_EQ(pixels(), shown);
    }
}

TEST_F(TextToolTest, ANewFrameTakesTheDocumentsDefaultTextAndBulletAttributes)
{
    CTextAttributes* pDefaults = m_pDoc->GetDefaultTextAttributes();
    CBulletAttributes* pBullets = m_pDoc->GetDefaultBulletAttributes();
    ASSERT_NE(pDefaults, nullptr);
    ASSERT_NE(pBullets, nullptr);
    pDefaults->m_bBold = 1;
    pDefaults->m_bItalic = 1;
    pDefaults->m_nSize = 40;
    pBullets->m_nBulletValue = 1;
    drag({emptyFrom(), emptyTo()});
    CTextObject* pText = editedText();
    ASSERT_NE(pText, nullptr);
    KeyText("Bold");
    Pump();
    TextAttrSet set{};
    pText->GetAttrSet(&set);
    const CTextAttributes typed(set);
    EXPECT_EQ(typed.m_bBold, 1);
    EXPECT_EQ(typed.m_bItalic, 1);
    EXPECT_EQ(typed.m_nSize, 40);
    EXPECT_EQ(pText->GetBulletAttributes()->m_nBulletValue, 1);
}

// Text typed into the slide's title, or into a new frame, is undone and redone by the
// document as one step, the stored bytes going back and forth exactly.
TEST_F(TextToolTest, TextTypedIntoATitleOrANewFrameIsOneUndoStepRestoringTheStoredBytes)
{
    const POINT title = device(POINT{(kTitleRect.left + kTitleRect.right) / 2, (kTitleRect.top + kTitleRect.bottom) / 2});
    struct Case {
        const char* name;
        bool bTitle;
    };
    for (const Case& c : {Case{"title", true}, Case{"new frame", false}}) {
        SCOPED_TRACE(c.name);
        if (!tool()) {
            ASSERT_NE(CreateTool(m_pView, ToolTextEdit, 1), nullptr);
        }
        tool()->FinishEditing(m_pView);
        const std::vector<BYTE> before = storedBytes();
        if (c.bTitle)
            click(title);
        else
            drag({emptyFrom(), emptyTo()});
        CTextObject* pText = editedText();
        ASSERT_NE(pText, nullptr);
        if (c.bTitle) {
            EXPECT_NE(dynamic_cast<CTitleTextObject*>(pText), nullptr);
        }
        KeyText(" typed");
        Pump();
        // Esc ends editing and hands the view to the select tool.
        KeyStroke(VK_ESCAPE);
        Pump();
        EXPECT_EQ(tool(), nullptr);
        EXPECT_NE(std::string(pText->GetText()).find("typed"), std::string::npos);
        expectUndoRedo(before, c.name);
    }
}

// Bold is offered when a face has a heavier upright weight than its regular one: the regular
// weight is the normal one or the nearest lighter, else the lightest heavier one.
TEST(FontWeightRangeTest, TheHeaviestAndTheRegularUprightWeightOfAFace)
{
    texttest::FontListScope fonts{{{"Plain", false, kFMStyleNormal},
                                   {"Family", false, kFMStyleNormal | kTxtFaceBold | kTxtFaceItalic},
                                   {"Heavy", false, 1024u | kTxtFaceBold | 16384u},
                                   {"Slanted", false, kTxtFaceItalic}}};
    ASSERT_TRUE(fonts.Started());
    struct Case {
        const char* name;
        bool bAnswer;
        DWORD heaviest;
        DWORD regular;
    };
    constexpr DWORD kUntouched = 7;
    for (const Case& c : {Case{"Plain", true, 64, 64}, Case{"Family", true, kTxtFaceBold, 64},
                          Case{"Heavy", true, 16384, 1024}, Case{"Slanted", false, kUntouched, kUntouched}}) {
        SCOPED_TRACE(c.name);
        const FontNumber font = texttest::FontListScope::NumberOf(c.name);
        ASSERT_GE(font, 0);
        DWORD heaviest = kUntouched, regular = kUntouched;
        EXPECT_EQ(GetFontWeightRange(font, &heaviest, &regular) != 0, c.bAnswer);
        EXPECT_EQ(heaviest, c.heaviest);
        EXPECT_EQ(regular, c.regular);
    }
    // A font the manager does not know: the normal weight for both.
    DWORD heaviest = kUntouched, regular = kUntouched;
    EXPECT_EQ(GetFontWeightRange(999, &heaviest, &regular), 0);
    EXPECT_EQ(heaviest, 64u);
    EXPECT_EQ(regular, 64u);
}

// A body text of two paragraphs below the slide's shape, edited with the caret at its start.
class TextToolBodyTest : public TextToolTest {
protected:
    static constexpr WorldRect kBodyRect = {-1000000, 90000, 1000000, -150000};

    void SetUp() override
    {
        TextToolTest::SetUp();
        if (HasFatalFailure())
            return;
        m_pBody = new CBodyTextObject(WorldRect{0, 0, 0, 0});
        m_pBody->SetText("First\rSecond");
        auto* pFrame = new CDrawObjectFrame(m_pBody);
        WorldRect at = kBodyRect;
        pFrame->SetRectAtTime(&at, nullptr);
        m_pSlide->InsertChild(pFrame, nullptr, 1);
        pFrame->Release();
        Pump();
        click(device(POINT{0, (kBodyRect.top + kBodyRect.bottom) / 2}));
        ASSERT_EQ(editedText(), m_pBody);
        KeyStroke(VK_HOME, false, true);
        Pump();
    }
    std::string text() const { return std::string(m_pBody->GetText()); }
    LONG caretParagraph() const
    {
        LONG nPara = -1, nOffset = -1;
        TxtGetCaret(m_pBody->GetStory(), &nPara, &nOffset);
        return nPara;
    }

    CBodyTextObject* m_pBody = nullptr;
};

TEST_F(TextToolBodyTest, TheBulletCommandTogglesTheEditedParagraphsBulletAndItsUpdateShowsIt)
{
    const bool bBullet = TxtHasBullet(m_pBody->GetStory(), 0);
    for (const bool bExpected : {!bBullet, bBullet}) {
        command(ID_TEXT_BULLET);
        EXPECT_EQ(editedText(), m_pBody) << "editing goes on";
        EXPECT_EQ(TxtHasBullet(m_pBody->GetStory(), 0) != 0, bExpected);
        const StateCmdUI state = CommandState(m_pView, ID_TEXT_BULLET);
        EXPECT_TRUE(state.m_bEnabled);
        EXPECT_EQ(state.m_nCheck, bExpected ? 1 : 0);
    }
    // The change is a step of the text's own undo.
    command(ID_EDIT_UNDO);
    EXPECT_EQ(TxtHasBullet(m_pBody->GetStory(), 0) != 0, !bBullet);
}

TEST_F(TextToolBodyTest, MoveDownAndUpTakeTheCaretsParagraphPastItsNeighbourAsStepsOfTheTextsUndo)
{
    command(ID_OUTLINE_MOVE_DOWN);
    EXPECT_EQ(text(), "Second\rFirst");
    EXPECT_EQ(caretParagraph(), 1) << "the caret goes with its paragraph";
    // The last paragraph goes no further down.
    command(ID_OUTLINE_MOVE_DOWN);
    EXPECT_EQ(text(), "Second\rFirst");
    command(ID_OUTLINE_MOVE_UP);
    EXPECT_EQ(text(), "First\rSecond");
    EXPECT_EQ(caretParagraph(), 0);
    command(ID_EDIT_UNDO);
    EXPECT_EQ(text(), "Second\rFirst");
    command(ID_EDIT_UNDO);
    EXPECT_EQ(text(), "First\rSecond");
    EXPECT_EQ(editedText(), m_pBody);

    // With a selection the paragraph commands are disabled and change nothing.
    KeyStroke(VK_RIGHT, true);
    Pump();
    for (UINT nId : {ID_OUTLINE_MOVE_DOWN, ID_OUTLINE_MOVE_UP, ID_OUTLINE_PROMOTE, ID_OUTLINE_DEMOTE})
        EXPECT_FALSE(CommandState(m_pView, nId).m_bEnabled) << nId;
    command(ID_OUTLINE_MOVE_DOWN);
    EXPECT_EQ(text(), "First\rSecond");
}

TEST_F(TextToolBodyTest, OutlineCommandsOnATitleAreLeftToTheView)
{
    tool()->FinishEditing(m_pView);
    click(device(POINT{0, (kTitleRect.top + kTitleRect.bottom) / 2}));
    ASSERT_NE(dynamic_cast<CTitleTextObject*>(editedText()), nullptr);
    for (UINT nId : {ID_OUTLINE_PROMOTE, ID_OUTLINE_DEMOTE, ID_OUTLINE_MOVE_DOWN, ID_OUTLINE_MOVE_UP}) {
        EXPECT_EQ(tool()->OnCommand(m_pView, nId), 0) << nId;
        EXPECT_FALSE(CommandState(m_pView, nId).m_bEnabled) << nId;
    }
}

} // namespace
} // namespace viewtest

namespace viewtest {
namespace {

using TextToolHandlesTest = PageToolTest;

// The select tool's handles round the selection, as device points.
std::vector<POINT> handlesOf(CPageView* pView)
{
    auto* pSelect = dynamic_cast<WSelectTool*>(pView->GetEditorHost()->GetToolManager()->GetCurrentTool());
    std::vector<POINT> points;
    for (int h = 1; pSelect && h <= 8; ++h)
        points.push_back(pSelect->HandlePosition(h));
    return points;
}

// While the text tool edits, no handle of the select tool is on the screen: neither those of
// the object selected before nor those of the edited text; leaving the text brings the edited
// frame's handles back.
TEST_F(TextToolHandlesTest, TheSelectToolsHandlesGoWhileATextIsEdited)
{
    enum Start { DoubleClickTheTitle, TheTextToolCommand };
    const struct {
        const char* name;
        Start start;
    } cases[] = {
        {"double click on the title", DoubleClickTheTitle},
        {"the text tool's command", TheTextToolCommand},
    };
    CFrame* pTitle = m_pSlide->GetChildAt(2);
    for (const auto& c : cases) {
        CreateTool(m_pView, ToolPageSelect, 1);
        m_pView->GetSelection()->DeselectAll(1);
        Pump();
        const std::vector<COLORREF> plain = pixels();
        m_pView->GetSelection()->Select(m_pShape, 0, 1, 0);
        Pump();
        const std::vector<POINT> shapeHandles = handlesOf(m_pView);
        ASSERT_EQ(shapeHandles.size(), 8u) << c.name;
        if (c.start == DoubleClickTheTitle) {
            WorldRect r = rectOf(pTitle);
            doubleClick(device(POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2}));
        } else {
            command(ID_TOOL_TEXT);
        }
        auto* pText = dynamic_cast<CTextEditTool*>(m_pView->GetCurrentTool());
        ASSERT_NE(pText, nullptr) << c.name;
        ASSERT_EQ(pText->GetEditedText(), pTitle) << c.name;
        WEditTool* pEditor = m_pView->GetEditorHost()->GetToolManager()->GetCurrentTool();
        ASSERT_NE(pEditor, nullptr) << c.name;
        EXPECT_FALSE(pEditor->IsFeedbackShown()) << c.name;
        // A repaint while editing draws no handles either.
        m_pView->Invalidate(FALSE);
        Pump();
        EXPECT_FALSE(pEditor->IsFeedbackShown()) << c.name;
        const std::vector<COLORREF> editing = pixels();
        // Back to the select tool: the edited title is selected and its handles are shown.
        CreateTool(m_pView, ToolPageSelect, 1);
        Pump();
        EXPECT_TRUE(m_pView->GetSelection()->HasMember(pTitle)) << c.name;
        pEditor = m_pView->GetEditorHost()->GetToolManager()->GetCurrentTool();
        EXPECT_TRUE(pEditor && pEditor->IsFeedbackShown()) << c.name;
        const std::vector<COLORREF> selected = pixels();
        std::vector<POINT> handles = shapeHandles;
        for (const POINT& p : handlesOf(m_pView))
            handles.push_back(p);
        RECT client{0, 0, 0, 0};
        m_pView->GetClientRect(&client);
        for (size_t h = 0; h < handles.size(); ++h) {
            const POINT p = handles[h];
            if (p.x < 0 || p.y < 0 || p.x + 1 >= client.right || p.y + 1 >= client.bottom)
                continue;
            // The handle's centre pixel.
            const size_t i = static_cast<size_t>(p.y * client.right + p.x);
            ASSERT_LT(i, plain.size()) << c.name;
            const char* whose = h < shapeHandles.size() ? "the shape's" : "the title's";
            EXPECT_EQ(editing[i], plain[i]) << c.name << ": " << whose << " handle at " << p.x << ", " << p.y;
            if (h >= shapeHandles.size()) {
                EXPECT_NE(selected[i], plain[i]) << c.name << ": the title's handle is drawn afterwards";
            }
        }
    }
}

} // namespace
} // namespace viewtest
