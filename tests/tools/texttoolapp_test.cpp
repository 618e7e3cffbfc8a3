// The text tool in the running application, used as a person would: a second text box dragged
// out while another text is edited, Ctrl+A selecting the edited text, the frame marks of a
// text box kept where the typed line is repainted, a box growing to the text typed past its
// bottom, and selected text dragged within a box and into another.
#include "tests/tools/texttoolapptest.h"

#include "app/pospalette.h"
#include "colour/palette.h"
#include "controls/celbar.h"
#include "controls/fontbox.h"
#include "fills/fillhandle.h"
#include "fills/fillrecords.h"
#include "document/drawobjectframe.h"
#include "document/frameselection.h"
#include "document/pageframe.h"
#include "objects/drawobject.h"
#include "objects/geotext.h"
#include "objects/graphictext.h"
#include "platform/framework/app.h"
#include "platform/system/process.h"
#include "graphics/geocurve.h"
#include "graphics/graphicselection.h"
#include "graphics/graphicshape.h"
#include "graphics/path.h"
#include "objects/minitextobject.h"
#include "tests/text/storypoints.h"
#include "text/texteditops.h"
#include "tools/editor/edittoolmanager.h"
#include "tools/editor/geotexttool.h"
#include "tools/pageeditorhost.h"
#include "text/textstory.h"
#include "views/toolids.h"
#include "views/viewids.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

namespace {

class TextToolUseTest : public TextToolAppTest {
protected:
    static constexpr LONG kInch = 254000;

    void expectTheBoxGrowsToTheSecondLine(bool paste);
    // A box one inch deep and the given inches wide dragged out with the text tool from the
    // world point, its text set to 36 points and edited; its frame and rectangle come back.
    CTextObject* boxAt36Points(CSlideView* pView, POINT topLeft, LONG nWidthInches, CFrame** ppFrame,
                               WorldRect* pBefore);

    // The texts of the page's text frames, in page order.
    static std::vector<std::string> pageTexts(CSlideView* pView)
    {
        std::vector<std::string> texts;
        CPageFrame* pPage = pView->GetActivePage();
        for (int i = 0; pPage && i < pPage->GetChildCount(); ++i)
            if (CTextObject* pText = CTextEditTool::EditableText(pPage->GetChildAt(i)))
                texts.emplace_back(pText->GetText());
        return texts;
    }
    // The screen point of a character position of the text, halfway up its line.
    static POINT screenAt(CSlideView* pView, CTextObject* pText, LONG nPara, LONG nOffset)
    {
        CTextStory* pStory = pText->GetStory();
        EXPECT_TRUE(pStory->LayoutThroughFrame(0));
        const LONG nLine = pStory->FindLine(nPara, nOffset);
        EXPECT_GE(nLine, 0);
        const TextLine& line = *pStory->Line(nLine);
        POINT at{pStory->LineCaretX(nLine, nOffset), line.y + line.ascent / 3};
        MatTransformPoints(&at, &pStory->Frame(0)->shape.transform, 1);
        pView->LPtoDP(&at);
        pView->ClientToScreen(&at);
        return at;
    }
    // A double click at the screen point.
    void doubleClickAt(POINT p)
    {
        Press(p);
        ReleaseAt(p);
        platform::WinInjectMouseButton(VK_LBUTTON, true, p.x, p.y);
        Command(0);
        ReleaseAt(p);
    }
    static std::string selectedText(CTextObject* pText)
    {
        LONG sp = 0, so = 0, ep = 0, eo = 0;
        TxtGetSelection(pText->GetStory(), &sp, &so, &ep, &eo);
        EXPECT_EQ(sp, ep);
        return std::string(pText->GetText()).substr(static_cast<size_t>(so),
                                                    static_cast<size_t>(eo - so));
    }
    // The screen pixels of a column of the view's client area, rows top to bottom.
    std::vector<COLORREF> column(CSlideView* pView, int x, int top, int bottom) const
    {
        std::vector<COLORREF> pixels;
        POINT at{x, 0};
        pView->ClientToScreen(&at);
        POINT origin{0, top};
        pView->ClientToScreen(&origin);
        for (int y = 0; y < bottom - top; ++y)
            pixels.push_back(ScreenPixel(at.x, origin.y + y));
        return pixels;
    }
};

// A graphic text typed with its tool and not yet clicked away goes to the slide, as one undo
// step of its own, when a command outside the formatting set comes (the status bar shown or
// hidden, so that a save has the text) and when the presentation window switches to another
// view. After the command the next click with the tool starts another text.
TEST_F(TextToolUseTest, GraphicTextTypedBeforeACommandOrAViewSwitchStaysOnTheSlide)
{
    CSlideView* pView = OpenSlideView();
    ASSERT_NE(pView, nullptr);
    CPageFrame* pPage = pView->GetActivePage();
    ASSERT_NE(pPage, nullptr);
    const auto textAt = [pPage](int nIndex) {
        auto* pFrame = dynamic_cast<CDrawObjectFrame*>(pPage->GetChildAt(nIndex));
        CDrawObject* pContent = pFrame ? pFrame->GetContent() : nullptr;
        auto* pText = pContent ? dynamic_cast<WGraphicText*>(pContent->GetGraphicObject()) : nullptr;
        std::string typed;
        if (!pText)
            return typed;
        const CTextPara& para = *pText->GetGeoText()->GetStory()->Paragraph(0);
        for (LONG i = 0; i < para.length(); ++i)
            typed.push_back(static_cast<char>(para.CellAt(i)->code));
        return typed;
    };
    const int nChildren = pPage->GetChildCount();
    Command(ID_TOOL_GRAPHIC_TEXT);
    const auto typeAt = [&](POINT at, const char* text) {
        pView->ClientToScreen(&at);
        Press(at);
        ReleaseAt(at);
        testing_support::KeyText(text);
        Command(0);
    };
    typeAt(POINT{200, 200}, "Xyz");
    Command(ID_VIEW_STATUS_BAR);
    ASSERT_EQ(pPage->GetChildCount(), nChildren + 1);
    EXPECT_EQ(textAt(nChildren), "Xyz");
    Command(ID_VIEW_STATUS_BAR);
    typeAt(POINT{200, 300}, "Abc");
    Command(ID_VIEW_ANIMATION);
    Shoot("switched");
    ASSERT_EQ(pPage->GetChildCount(), nChildren + 2);
    EXPECT_EQ(textAt(nChildren + 1), "Abc");
    Command(ID_EDIT_UNDO);
    EXPECT_EQ(pPage->GetChildCount(), nChildren + 1);
    Command(ID_EDIT_UNDO);
    EXPECT_EQ(pPage->GetChildCount(), nChildren);
}

TEST_F(TextToolUseTest, TheToolMakesASecondTextBoxWhileTheFirstIsEdited)
{
    CSlideView* pView = OpenSlideView();
    ASSERT_NE(pView, nullptr);
    ASSERT_NE(StartEditing(pView, "First"), nullptr);
    // The user goes to the select tool and picks the text tool again: it edits the page's
    // first text, and a drag on an empty spot makes the second box, typed into at once.
    Command(ID_SELECT_TOOL);
    Command(ID_TOOL_TEXT);
    ASSERT_EQ(GetCurrentToolType(pView), ToolTextEdit);
    dragOn(pView, POINT{150, 350}, POINT{550, 450});
    EXPECT_EQ(GetCurrentToolType(pView), ToolTextEdit);
    testing_support::KeyText("Second");
    Command(0);
    // A click on an empty spot while that one is edited makes a third.
    dragOn(pView, POINT{600, 150}, POINT{600, 150});
    testing_support::KeyText("Third");
    Command(0);
    EXPECT_EQ(pageTexts(pView), (std::vector<std::string>{"First", "Second", "Third"}));
    Shoot("three-boxes");
}

TEST_F(TextToolUseTest, CtrlAWhileEditingSelectsTheEditedTextNotThePagesObjects)
{
    CSlideView* pView = OpenSlideView();
    ASSERT_NE(pView, nullptr);
    AddRedRectangle(pView, WorldRect{-1000000, -300000, -600000, -600000});
    CTextStory* pStory = StartEditing(pView, "Typed words");
    ASSERT_NE(pStory, nullptr);
    CTextObject* pText = EditedText(pView);
    // Ctrl+A as the program's message loop sees it: the accelerators come before the view.
    platform::WinInjectKey(VK_CONTROL, true);
    Command(0);
    MSG keyDown{pView->m_hWnd, WM_KEYDOWN, 'A', 0, 0, {0, 0}};
    ASSERT_TRUE(AfxGetApp()->PreTranslateMessage(&keyDown)) << "Ctrl+A is an accelerator";
    platform::WinInjectKey(VK_CONTROL, false);
    Command(0);
    EXPECT_EQ(EditedText(pView), pText) << "editing goes on";
    EXPECT_EQ(pView->GetSelection()->GetChildCount(), 1) << "the rectangle is not selected";
    ASSERT_TRUE(TxtHasSelection(pStory));
    // Typing replaces the whole text.
    testing_support::KeyText("New");
    Command(0);
    EXPECT_EQ(std::string(pText->GetText()), "New");
}

// Ctrl+Z and Ctrl+Y typed while a text box is edited, as the program's own message loop takes
// them: the box's own undo takes its last typing back and gives it again, the box still edited
// and still on the slide (the presentation's undo would take the new box away).
TEST_F(TextToolUseTest, CtrlZWhileEditingUndoesTheTypingInTheBox)
{
    CSlideView* pView = OpenSlideView();
    ASSERT_NE(pView, nullptr);
    ASSERT_NE(StartEditing(pView, "Typed words"), nullptr);
    CTextObject* pText = EditedText(pView);
    ASSERT_NE(pText, nullptr);
    const int nChildren = pView->GetActivePage()->GetChildCount();
    struct Step {
        int key;
        const char* text;
    };
    const Step steps[] = {{'Z', ""}, {'Y', "Typed words"}};
    for (const Step& step : steps) {
        SCOPED_TRACE(static_cast<char>(step.key));
        testing_support::KeyStroke(step.key, false, true);
        PumpThroughApp();
        ASSERT_EQ(EditedText(pView), pText) << "editing goes on";
        EXPECT_EQ(std::string(pText->GetText()), step.text);
        EXPECT_EQ(pView->GetActivePage()->GetChildCount(), nChildren);
    }
}

TEST_F(TextToolUseTest, TheDashedFrameOfATextBoxStaysWhereTheTypedLineIsRepainted)
{
    CSlideView* pView = OpenSlideView();
    ASSERT_NE(pView, nullptr);
    ASSERT_NE(StartEditing(pView, ""), nullptr);
    CFrame* pFrame = pView->GetCurrentTool()->GetEditedText();
    WorldRect rect{0, 0, 0, 0};
    pFrame->GetRectAtTime(&rect, nullptr);
    POINT corners[2] = {{rect.left, rect.top}, {rect.right, rect.bottom}};
    pView->LPtoDP(&corners[0]);
    pView->LPtoDP(&corners[1]);
    const int top = std::min(corners[0].y, corners[1].y);
    const int bottom = std::max(corners[0].y, corners[1].y);
    // The edited text shows the story's frame marks: dotted black on the frame's right edge.
    int right = std::max(corners[0].x, corners[1].x);
    const auto black = [&](int x) {
        const std::vector<COLORREF> pixels = column(pView, x, top, bottom);
        return std::count(pixels.begin(), pixels.end(), RGB(0, 0, 0));
    };
    if (black(right) == 0)
        --right;
    const std::vector<COLORREF> empty = column(pView, right, top, bottom);
    ASSERT_GT(black(right), 0) << "the new box shows its frame marks";
    ASSERT_LT(black(right), bottom - top) << "dotted";

    testing_support::KeyText("A line typed");
    Command(0);
    EXPECT_EQ(column(pView, right, top, bottom), empty) << "the right edge of the frame after typing";
    // A repaint of the whole view shows the same.
    pView->Invalidate(TRUE);
    Command(0);
    EXPECT_EQ(column(pView, right, top, bottom), empty) << "the right edge after a repaint";
    Shoot("typed");
}

// A one-inch box, text of 36 points, two lines typed, or a word pasted after itself until it
// wraps: the second line does not fit, and the box grows down to the text.
CTextObject* TextToolUseTest::boxAt36Points(CSlideView* pView, POINT topLeft, LONG nWidthInches,
                                            CFrame** ppFrame, WorldRect* pBefore)
{
    CreateTool(pView, ToolTextEdit, 1);
    Command(0);
    if (CShowTool* pTool = pView->GetCurrentTool())
        pTool->FinishEditing(pView);
    POINT corners[2] = {topLeft, {topLeft.x + nWidthInches * kInch, topLeft.y - kInch}};
    pView->LPtoDP(&corners[0]);
    pView->LPtoDP(&corners[1]);
    dragOn(pView, corners[0], corners[1]);
    CTextObject* pText = EditedText(pView);
    if (!pText)
        return nullptr;
    *ppFrame = pView->GetCurrentTool()->GetEditedText();
    (*ppFrame)->GetRectAtTime(pBefore, nullptr);
    EXPECT_TRUE(FontSizeComboSelect(36));
    Command(kFontSizeCommand);
    return pText;
}

void TextToolUseTest::expectTheBoxGrowsToTheSecondLine(bool paste)
{
    CSlideView* pView = OpenSlideView();
    ASSERT_NE(pView, nullptr);
    CFrame* pFrame = nullptr;
    WorldRect before{0, 0, 0, 0};
    CTextObject* pText = boxAt36Points(pView, POINT{0, 0}, 1, &pFrame, &before);
    ASSERT_NE(pText, nullptr);
    if (paste) {
        testing_support::KeyText("One ");
        Command(0);
        Command(ID_EDIT_SELECT_ALL);
        Command(ID_EDIT_COPY);
        testing_support::KeyStroke(VK_END);
        Command(0);
        Command(ID_EDIT_PASTE);
        Command(ID_EDIT_PASTE);
    } else {
        testing_support::KeyText("One\rTwo");
    }
    Command(0);

    // Every line lies in the frame, which kept its top and width and grew downwards.
    CTextStory* pStory = pText->GetStory();
    ASSERT_TRUE(pStory->LayoutThroughFrame(0));
    ASSERT_GE(pStory->LineCount(), 2) << pText->GetText();
    for (LONG i = 0; i < pStory->LineCount(); ++i)
        EXPECT_LT(pStory->Line(i)->frame, pStory->FrameCount()) << "line " << i;
    WorldRect after{0, 0, 0, 0};
    pFrame->GetRectAtTime(&after, nullptr);
    EXPECT_EQ(after.top, before.top);
    EXPECT_EQ(after.left, before.left);
    EXPECT_EQ(after.right, before.right);
    EXPECT_LT(after.bottom, before.bottom);
    // Two lines of 36 points are more than one inch deep.
    EXPECT_GT(after.top - after.bottom, kInch);
    WorldRect textRect{0, 0, 0, 0};
    pText->GetTextRect(&textRect);
    EXPECT_EQ(std::min(textRect.top, textRect.bottom), after.bottom) << "the frame follows the text";
    Shoot(paste ? "grown-pasted" : "grown");
}

TEST_F(TextToolUseTest, ABoxTypedPastItsBottomGrowsDownToTheText)
{
    expectTheBoxGrowsToTheSecondLine(false);
}

TEST_F(TextToolUseTest, ABoxPastedPastItsBottomGrowsDownToTheText)
{
    expectTheBoxGrowsToTheSecondLine(true);
}

// A box 0.8 inch deep, four lines typed (the box grows with them), Ctrl+A and the bullet
// button: the bullets make every line taller, and the box grows again to hold them all. It
// used to keep its depth, so that the last two lines fell out of it on the screen, in the
// show, in print and in the saved file.
TEST_F(TextToolUseTest, BulletsMakingTheLinesTallerGrowTheBox)
{
    CSlideView* pView = OpenSlideView();
    ASSERT_NE(pView, nullptr);
    CreateTool(pView, ToolTextEdit, 1);
    Command(0);
    if (CShowTool* pTool = pView->GetCurrentTool())
        pTool->FinishEditing(pView);
    POINT corners[2] = {{-kInch, kInch}, {2 * kInch, kInch - 8 * kInch / 10}};
    pView->LPtoDP(&corners[0]);
    pView->LPtoDP(&corners[1]);
    dragOn(pView, corners[0], corners[1]);
    CTextObject* pText = EditedText(pView);
    ASSERT_NE(pText, nullptr);
    CFrame* pFrame = pView->GetCurrentTool()->GetEditedText();
    testing_support::KeyText("One\rTwo\rThree\rFour");
    Command(0);
    WorldRect typed{0, 0, 0, 0};
    pFrame->GetRectAtTime(&typed, nullptr);

    // Ctrl+A as the program's message loop sees it (an accelerator).
    platform::WinInjectKey(VK_CONTROL, true);
    Command(0);
    MSG keyDown{pView->m_hWnd, WM_KEYDOWN, 'A', 0, 0, {0, 0}};
    ASSERT_TRUE(AfxGetApp()->PreTranslateMessage(&keyDown));
    platform::WinInjectKey(VK_CONTROL, false);
    Command(0);
    Command(ID_TEXT_BULLET);
    Command(0);
    for (LONG nPara = 0; nPara < 4; ++nPara) {
        LONG nPlain = 0;
        ASSERT_TRUE(pText->StoryToPlain(nPara, 0, &nPlain));
        EXPECT_TRUE(pText->HasBulletAt(nPlain)) << "paragraph " << nPara;
    }

    CTextStory* pStory = pText->GetStory();
    ASSERT_TRUE(pStory->LayoutThroughFrame(0));
    ASSERT_EQ(pStory->LineCount(), 4) << pText->GetText();
    for (LONG i = 0; i < pStory->LineCount(); ++i)
        EXPECT_LT(pStory->Line(i)->frame, pStory->FrameCount()) << "line " << i << " lies in the box";
    WorldRect bulleted{0, 0, 0, 0};
    pFrame->GetRectAtTime(&bulleted, nullptr);
    EXPECT_EQ(bulleted.top, typed.top);
    EXPECT_EQ(bulleted.left, typed.left);
    EXPECT_EQ(bulleted.right, typed.right);
    EXPECT_LT(bulleted.bottom, typed.bottom) << "the box grew with the taller lines";
    WorldRect textRect{0, 0, 0, 0};
    pText->GetTextRect(&textRect);
    EXPECT_EQ(std::min(textRect.top, textRect.bottom), bulleted.bottom) << "the frame follows the text";

    Shoot("bulleted");
}

// Six short lines of 36 points pasted into a box of two columns, each an inch wide and deep
// enough for one line: the text runs on into the second column and the box grows only as deep
// as three lines, three in each column; it used to grow to all six in the first column.
TEST_F(TextToolUseTest, ABoxOfTwoColumnsGrowsOnlyAsDeepAsTheColumnsNeed)
{
    CSlideView* pView = OpenSlideView();
    ASSERT_NE(pView, nullptr);
    CFrame* pFrame = nullptr;
    WorldRect before{0, 0, 0, 0};
    // The lines typed in a box of their own and copied.
    ASSERT_NE(boxAt36Points(pView, POINT{-3 * kInch, 3 * kInch}, 2, &pFrame, &before), nullptr);
    testing_support::KeyText("A\rB\rC\rD\rE\rF");
    Command(0);
    Command(ID_EDIT_SELECT_ALL);
    Command(ID_EDIT_COPY);
    CTextObject* pText = boxAt36Points(pView, POINT{0, 0}, 2, &pFrame, &before);
    ASSERT_NE(pText, nullptr);
    ASSERT_TRUE(pText->SetColumnCount(2));
    Command(ID_EDIT_PASTE);
    Command(0);

    CTextStory* pStory = pText->GetStory();
    ASSERT_TRUE(pStory->LayoutThroughFrame(0));
    ASSERT_EQ(pStory->LineCount(), 6) << pText->GetText();
    LONG nLineDepth = 0;
    for (LONG i = 0; i < pStory->LineCount(); ++i) {
        const TextLine& line = *pStory->Line(i);
        EXPECT_LT(line.frame, pStory->FrameCount()) << "line " << i;
        EXPECT_EQ(line.column, i < 3 ? 0 : 1) << "line " << i;
        nLineDepth = std::max(nLineDepth, line.ascent + line.descent);
    }
    WorldRect after{0, 0, 0, 0};
    pFrame->GetRectAtTime(&after, nullptr);
    EXPECT_EQ(after.top, before.top);
    EXPECT_GT(after.top - after.bottom, kInch);
    EXPECT_LT(after.top - after.bottom, 4 * nLineDepth) << "three lines deep, not six";
    Shoot("two-columns");
}

// A bullet turned on in a plain text box draws as a round bullet: the default bullet, code 33
// of the presentation's bullet face, showed as "!" where that face fell to a text face. The
// bullet's ink is one round blob, where "!" is a tall stem over a dot with empty rows between.
TEST_F(TextToolUseTest, TheDefaultBulletOfATextBoxDrawsRound)
{
    CSlideView* pView = OpenSlideView();
    ASSERT_NE(pView, nullptr);
    // A box well inside the slide, so that the bullet hanging left of its text is on the slide.
    const RECT box{350, 200, 750, 330};
    CreateTool(pView, ToolTextEdit, 1);
    Command(0);
    if (CShowTool* pTool = pView->GetCurrentTool())
        pTool->FinishEditing(pView);
    dragOn(pView, POINT{box.left, box.top}, POINT{box.right, box.bottom});
    testing_support::KeyText("Point");
    Command(0);
    Command(ID_TEXT_BULLET);
    CTextObject* pText = EditedText(pView);
    ASSERT_NE(pText, nullptr);
    ASSERT_TRUE(pText->HasBulletAt(0));
    Command(ID_SELECT_TOOL);
    if (CFrameSelection* pSelection = pView->GetSelection()) {
        pSelection->DeselectAll(1);
        pSelection->EndChange();
    }
    pView->Invalidate(TRUE);
    Command(0);
    Shoot("bullet");

    // The ink of the first glyph from the left of the box and the space before it: the bullet.
    POINT origin{box.left - 50, box.top};
    pView->ClientToScreen(&origin);
    const int width = box.right - box.left + 50, height = box.bottom - box.top;
    auto ink = [&](int x, int y) {
        const COLORREF c = ScreenPixel(origin.x + x, origin.y + y);
        return GetRValue(c) < 96 && GetGValue(c) < 96 && GetBValue(c) < 96;
    };
    auto columnHasInk = [&](int x) {
        for (int y = 0; y < height; ++y)
            if (ink(x, y))
                return true;
        return false;
    };
    int left = 0;
    while (left < width && !columnHasInk(left))
        ++left;
    ASSERT_LT(left, width) << "nothing drawn in the box";
    int right = left;
    while (right + 1 < width && columnHasInk(right + 1))
        ++right;
    std::vector<bool> rows(height, false);
    for (int y = 0; y < height; ++y)
        for (int x = left; x <= right && !rows[y]; ++x)
            rows[y] = ink(x, y);
    const int top = static_cast<int>(std::find(rows.begin(), rows.end(), true) - rows.begin());
    const int bottom = height - 1 - static_cast<int>(std::find(rows.rbegin(), rows.rend(), true) - rows.rbegin());
    const int glyphWidth = right - left + 1;
    const int glyphHeight = bottom - top + 1;
    EXPECT_EQ(std::count(rows.begin() + top, rows.begin() + bottom + 1, false), 0) << "the glyph has a gap: \"!\"";
    EXPECT_GE(glyphWidth * 10, glyphHeight * 7) << glyphWidth << " x " << glyphHeight;
    EXPECT_LE(glyphWidth * 7, glyphHeight * 10) << glyphWidth << " x " << glyphHeight;
    EXPECT_GE(glyphHeight, 6) << "the bullet of a 24-point line";
}

} // namespace

namespace {

// The user double-clicks "One" in a box holding "One two three", which selects it with the
// space after it, then drags it from its middle to the end of the text, Ctrl held when asked.
class TextDragTest : public TextToolUseTest {
protected:
    void dragFirstWordToTheEnd(bool ctrl, const char* expected)
    {
        CSlideView* pView = OpenSlideView();
        ASSERT_NE(pView, nullptr);
        ASSERT_NE(StartEditing(pView, "One two three"), nullptr);
        CTextObject* pText = EditedText(pView);
        ASSERT_NE(pText, nullptr);
        doubleClickAt(screenAt(pView, pText, 0, 1));
        ASSERT_EQ(selectedText(pText), "One ");
        const POINT from = screenAt(pView, pText, 0, 2);
        const POINT to = screenAt(pView, pText, 0, 13);
        Press(from);
        MoveTo(POINT{(from.x + to.x) / 2, from.y});
        // While the button is down the drop caret follows the pointer; nothing moved yet.
        EXPECT_TRUE(TxtGetDropCaret(pText->GetStory(), nullptr, nullptr));
        EXPECT_EQ(std::string(pText->GetText()), "One two three");
        Shoot("dragging");
        MoveTo(to);
        if (ctrl) {
            platform::WinInjectKey(VK_CONTROL, true);
            Command(0);
        }
        ReleaseAt(to);
        if (ctrl) {
            platform::WinInjectKey(VK_CONTROL, false);
            Command(0);
        }
        EXPECT_EQ(EditedText(pView), pText) << "editing goes on";
        EXPECT_EQ(std::string(pText->GetText()), expected);
        EXPECT_EQ(selectedText(pText), "One ") << "the dropped text is selected";
        EXPECT_FALSE(TxtGetDropCaret(pText->GetStory(), nullptr, nullptr));
        Shoot("dropped");
    }
};

TEST_F(TextDragTest, SelectedTextDraggedInItsBoxMovesThere)
{
    dragFirstWordToTheEnd(false, "two threeOne ");
}

TEST_F(TextDragTest, SelectedTextDraggedWithCtrlIsCopied)
{
    dragFirstWordToTheEnd(true, "One two threeOne ");
}

TEST_F(TextToolUseTest, AClickOnTheSelectionWithoutADragPutsTheCaretThere)
{
    CSlideView* pView = OpenSlideView();
    ASSERT_NE(pView, nullptr);
    ASSERT_NE(StartEditing(pView, "One two three"), nullptr);
    CTextObject* pText = EditedText(pView);
    ASSERT_NE(pText, nullptr);
    doubleClickAt(screenAt(pView, pText, 0, 5));
    ASSERT_EQ(selectedText(pText), "two ");
    const POINT at = screenAt(pView, pText, 0, 6);
    Press(at);
    ReleaseAt(at);
    EXPECT_FALSE(TxtHasSelection(pText->GetStory()));
    LONG nPara = -1, nOffset = -1;
    TxtGetCaret(pText->GetStory(), &nPara, &nOffset);
    EXPECT_EQ(nOffset, 6);
    EXPECT_EQ(std::string(pText->GetText()), "One two three");
}

// A double click selects the word it lands on with the space after it, wherever in the word it
// lands: on its first letter's left half the click's caret stands at the word's start.
TEST_F(TextToolUseTest, ADoubleClickSelectsTheWordUnderItFromAnyPointOfTheWord)
{
    CSlideView* pView = OpenSlideView();
    ASSERT_NE(pView, nullptr);
    ASSERT_NE(StartEditing(pView, "One two three"), nullptr);
    CTextObject* pText = EditedText(pView);
    ASSERT_NE(pText, nullptr);
    struct Case {
        const char* where;
        LONG nOffset; // the click lands just right of this character position
        const char* selected;
    };
    const Case cases[] = {
        {"first letter of the first word", 0, "One "},
        {"first letter of the middle word", 4, "two "},
        {"inside the middle word", 5, "two "},
        {"first letter of the last word", 8, "three"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        testing_support::PassDoubleClickTime();
        POINT at = screenAt(pView, pText, 0, c.nOffset);
        at.x += 1;
        doubleClickAt(at);
        EXPECT_EQ(selectedText(pText), c.selected);
    }
}

TEST_F(TextToolUseTest, SelectedTextDraggedIntoAnotherBoxMovesIntoIt)
{
    CSlideView* pView = OpenSlideView();
    ASSERT_NE(pView, nullptr);
    ASSERT_NE(StartEditing(pView, "Alpha"), nullptr);
    CTextObject* pFirst = EditedText(pView);
    // A second box below the first, typed into.
    dragOn(pView, POINT{150, 350}, POINT{550, 450});
    testing_support::KeyText("Beta gamma");
    Command(0);
    CTextObject* pSecond = EditedText(pView);
    ASSERT_NE(pSecond, nullptr);
    ASSERT_NE(pSecond, pFirst);
    doubleClickAt(screenAt(pView, pSecond, 0, 7));
    ASSERT_EQ(selectedText(pSecond), "gamma");
    // Dropped at the end of the first box's text.
    const POINT from = screenAt(pView, pSecond, 0, 8);
    const POINT to = screenAt(pView, pFirst, 0, 5);
    Press(from);
    MoveTo(POINT{from.x, (from.y + to.y) / 2});
    MoveTo(to);
    EXPECT_TRUE(TxtGetDropCaret(pFirst->GetStory(), nullptr, nullptr))
        << "the other box shows where the text goes";
    Shoot("over-the-other-box");
    ReleaseAt(to);
    EXPECT_EQ(pageTexts(pView), (std::vector<std::string>{"Alphagamma", "Beta "}));
    EXPECT_EQ(EditedText(pView), pFirst) << "the box the text went into is edited";
    EXPECT_EQ(selectedText(pFirst), "gamma");
    EXPECT_FALSE(pSecond->IsEditing());
    Shoot("dropped-in-the-other-box");
}

// A graphic text laid along an arc and typed into faster than it is fitted to the arc again:
// twelve keys are queued before the first is handled. Each letter shows as it is typed, while
// the later keys still wait: when the last key is taken from the queue, the eleven letters
// before it are on the screen (it used to show none of them until the typing stopped, the
// paint waiting behind the keys). Once all are handled, the screen is what a repaint of the
// whole view draws.
TEST_F(TextToolUseTest, TextAlongAPathTypedFasterThanItIsFittedShowsEachLetterAsTyped)
{
    CSlideView* pView = OpenSlideView();
    ASSERT_NE(pView, nullptr);
    CPageFrame* pPage = pView->GetActivePage();
    ASSERT_NE(pPage, nullptr);
    const auto worldAt = [pView](POINT client) {
        pView->DPtoLP(&client);
        return client;
    };
    const auto addFrame = [pPage](WGraphicObject* pObject) {
        WorldRect bounds{0, 0, 0, 0};
        pObject->GetBounds(&bounds);
        auto* pFrame = new CDrawObjectFrame(NewMiniContent(pObject));
        pFrame->SetRectAtTime(&bounds, nullptr);
        pPage->InsertChild(pFrame, nullptr, 1);
        pFrame->Release();
    };
    WPath arc;
    const POINT start = worldAt(POINT{150, 400});
    arc.MoveTo(start.x, start.y);
    for (POINT p : {POINT{250, 250}, POINT{400, 200}, POINT{550, 250}, POINT{650, 400}}) {
        const POINT w = worldAt(p);
        arc.LineTo(w.x, w.y);
    }
    auto* pCurve = new WGraphicShape(new WGeoCurve(new WPath(arc)), TRUE, nullptr, nullptr);
    addFrame(pCurve);
    auto* pText = new WGraphicText(new WGeoText(worldAt(POINT{150, 450}), "Along"));
    addFrame(pText);
    ASSERT_TRUE(pText->FitToPathObject(pCurve, WGraphicSelection::DefaultFitSettings()));
    CTextStory* pStory = pText->GetGeoText()->GetStory();
    ASSERT_TRUE(pStory->LayoutThroughFrame(0));
    pView->Invalidate(FALSE);
    Command(0);

    // A click on the start of the last letter puts the caret in the text.
    Command(ID_TOOL_GRAPHIC_TEXT);
    POINT at = texttest::CharacterStart(pStory, pText->GetGeoText()->FrameIndex(),
                                        pStory->Paragraph(0)->length() - 1);
    pView->LPtoDP(&at);
    pView->ClientToScreen(&at);
    Press(at);
    ReleaseAt(at);

    // The black pixels of the view, the ink of the text (and of the caret).
    static RECT s_client;
    s_client = ClientOnScreen(pView->GetSafeHwnd());
    static std::remove_pointer_t<decltype(this)>* s_pTest;
    s_pTest = this;
    const auto ink = []() {
        int n = 0;
        for (LONG y = s_client.top; y < s_client.bottom; ++y)
            for (LONG x = s_client.left; x < s_client.right; ++x)
                n += s_pTest->ScreenPixel(x, y) == RGB(0, 0, 0) ? 1 : 0;
        return n;
    };
    constexpr int kKeys = 12;
    const int nBefore = ink();
    // When the last key is taken from the queue, the ink then on the screen.
    static int s_nKeysTaken;
    static int s_nInkAtLastKey;
    static int (*s_ink)();
    s_nKeysTaken = 0;
    s_nInkAtLastKey = -1;
    s_ink = ink;
    const HOOKPROC watch = [](int code, WPARAM removed, LPARAM lParam) -> LRESULT {
        const MSG* pMsg = reinterpret_cast<const MSG*>(lParam);
        if (code == HC_ACTION && removed && pMsg->message == WM_KEYDOWN && ++s_nKeysTaken == kKeys)
            s_nInkAtLastKey = s_ink();
        return CallNextHookEx(nullptr, code, removed, lParam);
    };
    HHOOK hHook = SetWindowsHookEx(WH_GETMESSAGE, watch, nullptr, GetCurrentThreadId());
    ASSERT_NE(hHook, nullptr);
    for (int i = 0; i < kKeys; ++i) {
        platform::WinInjectKey('W', true);
        platform::WinInjectKey('W', false);
    }
    Command(0);
    UnhookWindowsHookEx(hHook);
    Shoot("typed");

    auto* pEdited = dynamic_cast<WGeoTextTool*>(pView->GetEditorHost()->GetToolManager()->GetCurrentTool());
    ASSERT_NE(pEdited, nullptr);
    ASSERT_TRUE(pEdited->IsEditing());
    ASSERT_EQ(pEdited->GetText()->GetStory()->Paragraph(0)->length(), 5 + kKeys);
    const int nAfter = ink();
    ASSERT_GT(nAfter - nBefore, kKeys * 10) << "the twelve letters show";
    // Eleven letters of the twelve were typed when the last key was taken: at least eight
    // letters' worth of their ink shows (a caret alone is a thin line).
    const int nPerLetter = (nAfter - nBefore) / kKeys;
    EXPECT_GE(s_nInkAtLastKey - nBefore, 8 * nPerLetter)
        << "ink before " << nBefore << ", at the last key " << s_nInkAtLastKey << ", after " << nAfter;
    const RECT client = s_client;
    const auto shot = [&]() {
        std::vector<COLORREF> pixels;
        for (LONG y = client.top; y < client.bottom; ++y)
            for (LONG x = client.left; x < client.right; ++x)
                pixels.push_back(ScreenPixel(x, y));
        return pixels;
    };
    const std::vector<COLORREF> shown = shot();
    pView->Invalidate(FALSE);
    Command(0);
    EXPECT_EQ(shot(), shown) << "the screen is the whole view repainted";
}

// A click on a colour of the on-screen palette colours text: in a text box being edited the
// selected characters (the other characters keep their colour), in a text box selected with
// the select tool all of its text. The text box's own undo takes the colour of the edited
// characters back; the presentation's Undo that of the selected box.
TEST_F(TextToolUseTest, APaletteClickColoursTheEditedSelectionOrTheSelectedBoxsText)
{
    CSlideView* pView = OpenSlideView();
    ASSERT_NE(pView, nullptr);
    CTextStory* pStory = StartEditing(pView, "Colour me");
    ASSERT_NE(pStory, nullptr);
    CTextObject* pText = EditedText(pView);
    ASSERT_NE(pText, nullptr);
    CPOSPalette* pPalette = MainFrame()->GetCelPalette();
    ASSERT_NE(pPalette, nullptr);
    ColorContext* pContext = m_app->m_pColorContext;
    // The first cell whose colour is not the text's own.
    TextAttrSet initial{};
    pStory->Paragraph(0)->GetAttrsAt(0, initial);
    ASSERT_NE(initial.fill, nullptr);
    ASSERT_EQ(initial.fill->GetType(), FillTypeUniform);
    int nCell = 0;
    ColorValue entry{};
    while (PalGetEntry(pContext, PalGetType(pContext), nCell, &entry, nullptr, 0) &&
           std::memcmp(entry.comp, initial.fill->GetUniformColor()->comp, 3) == 0)
        ++nCell;
    ASSERT_TRUE(PalGetEntry(pContext, PalGetType(pContext), nCell, &entry, nullptr, 0));
    // The colour of each character, true where it is the cell's.
    const auto coloured = [&]() {
        std::vector<bool> marks;
        const CTextPara& para = *pText->GetStory()->Paragraph(0);
        for (LONG i = 0; i < para.length(); ++i) {
            TextAttrSet set{};
            para.GetAttrsAt(i, set);
            const ColorValue* pColour =
                set.fill && set.fill->GetType() == FillTypeUniform ? set.fill->GetUniformColor() : nullptr;
            marks.push_back(pColour && std::memcmp(pColour->comp, entry.comp, 3) == 0);
        }
        return marks;
    };
    const std::vector<bool> none(9, false);
    ASSERT_EQ(coloured(), none);
    const auto clickCell = [&]() {
        WCelBar* pGrid = pPalette->GetGrid();
        RECT cell{};
        pGrid->GetCellRect(nCell + 1, &cell);
        const LPARAM at = MAKELPARAM((cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2);
        pGrid->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, at);
        pGrid->SendMessage(WM_LBUTTONUP, 0, at);
        Command(0);
    };

    // "Colour" selected in the edited box.
    testing_support::KeyStroke(VK_HOME);
    for (int i = 0; i < 6; ++i)
        testing_support::KeyStroke(VK_RIGHT, true);
    Command(0);
    clickCell();
    ASSERT_EQ(EditedText(pView), pText) << "the box is still edited";
    EXPECT_EQ(coloured(), (std::vector<bool>{true, true, true, true, true, true, false, false, false}));
    Shoot("edited-selection-coloured");
    Command(ID_EDIT_UNDO);
    ASSERT_EQ(EditedText(pView), pText) << "the box is still edited";
    EXPECT_EQ(coloured(), none) << "the box's own undo";

    // The box selected with the select tool: all of its text.
    Command(ID_SELECT_TOOL);
    ASSERT_EQ(EditedText(pView), nullptr);
    CFrameSelection* pSelection = pView->GetSelection();
    ASSERT_EQ(pSelection->GetChildCount(), 1);
    clickCell();
    EXPECT_EQ(coloured(), std::vector<bool>(9, true));
    Shoot("selected-box-coloured");
    Command(ID_EDIT_UNDO);
    EXPECT_EQ(coloured(), none) << "Undo";
    Command(ID_EDIT_REDO);
    EXPECT_EQ(coloured(), std::vector<bool>(9, true)) << "Redo";
}

// A paragraph typed into a text box and given hyphenation breaks its long words only where the
// US English patterns allow: each line that ends inside a word ends in a hyphen after a number
// of letters that an independent reader of the same pattern file (Pyphen over hyph_en_US.dic)
// gives as a break point of that word.
TEST_F(TextToolUseTest, AHyphenatedParagraphBreaksItsWordsWhereThePatternsAllow)
{
    CSlideView* pView = OpenSlideView();
    ASSERT_NE(pView, nullptr);
    const std::string typed = "Extraordinary presentations demonstrate typography consistently "
                              "extraordinary hyphenation characteristically";
    ASSERT_NE(StartEditing(pView, typed.c_str()), nullptr);
    CTextObject* pText = EditedText(pView);
    ASSERT_NE(pText, nullptr);
    Command(ID_SELECT_TOOL);
    ASSERT_EQ(std::string(pText->GetText()), typed);
    TextAttrSet set{};
    pText->GetAttrSet(&set);
    set.marks = kTxtMarkHyphenation;
    set.marks2 = 0;
    set.hyphenate = 1;
    pText->SetAttrSet(set, 1);
    Command(0);
    Shoot("hyphenated");

    // The lines that end inside a word: the word (lower case) and how many letters the line holds.
    CTextStory* pStory = pText->GetStory();
    ASSERT_TRUE(pStory->LayoutThroughFrame(0));
    const auto isLetter = [&](LONG i) {
        return i >= 0 && i < static_cast<LONG>(typed.size()) && std::isalpha(static_cast<unsigned char>(typed[static_cast<size_t>(i)]));
    };
    std::vector<std::pair<std::string, LONG>> breaks;
    for (LONG l = 0; l < pStory->LineCount(); ++l) {
        LONG start = 0, end = 0;
        ASSERT_TRUE(pStory->GetLineRange(l, &start, &end));
        if (!isLetter(end) || !isLetter(end + 1)) {
            EXPECT_EQ(pStory->Line(l)->lineFlags & kTxtLineHyphen, 0u) << "line " << l;
            continue;
        }
        EXPECT_NE(pStory->Line(l)->lineFlags & kTxtLineHyphen, 0u) << "line " << l << " ends in a hyphen";
        LONG first = end, last = end + 1;
        while (isLetter(first - 1))
            --first;
        while (isLetter(last + 1))
            ++last;
        std::string word = typed.substr(static_cast<size_t>(first), static_cast<size_t>(last - first + 1));
        for (char& c : word)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        breaks.emplace_back(word, end - first + 1);
    }
    ASSERT_FALSE(breaks.empty()) << "long words are hyphenated";

    // The reader's break points of each word, one line a word: the word, then its positions.
    std::string script = "import pyphen\n"
                         "d = pyphen.Pyphen(filename='/usr/share/hyphen/hyph_en_US.dic', left=1, right=1)\n"
                         "for w in [";
    for (const auto& b : breaks)
        script += "'" + b.first + "',";
    script += "]:\n    print(w, *d.positions(w))\n";
    std::string output;
    ASSERT_EQ(RunProgram({"/usr/bin/python3", "-c", script}, &output), 0) << output;
    std::map<std::string, std::set<LONG>> allowed;
    std::istringstream lines(output);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string word;
        fields >> word;
        LONG position = 0;
        while (fields >> position)
            allowed[word].insert(position);
    }
    for (const auto& [word, letters] : breaks)
        EXPECT_EQ(allowed[word].count(letters), 1u) << word << " broken after " << letters << " letters";
}
} // namespace
