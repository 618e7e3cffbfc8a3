// Editing a body text in place in the slide view through the text tool: typing, selecting with
// the mouse and the keyboard, cutting, pasting, undoing and redoing, with the story's
// paragraphs and attributes checked after each step and the caret found on the screen.
#include "tests/views/viewtest.h"

#include "document/drawobjectframe.h"
#include "document/pageframe.h"
#include "document/placeholdertext.h"
#include "objects/texteditcontext.h"
#include "objects/textservices.h"
#include "platform/system/globalmem.h"
#include "platform/window/clipboard.h"
#include "platform/window/commdlg.h"
#include "platform/window/display.h"
#include "platform/window/testhooks.h"
#include "tests/support/input.h"
#include "tests/text/textfixture.h"
#include "text/texteditops.h"
#include "tools/texttool.h"
#include "views/pageview.h"
#include "views/slideview.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace viewtest {
namespace {

// The body's rectangle on the first slide, clear of the fixture's shape, picture and title.
constexpr WorldRect kBodyRect = {-1000000, -650000, 1000000, -900000};

struct Para {
    std::string text;
    LONG style;
    bool operator==(const Para& o) const { return text == o.text && style == o.style; }
};

std::ostream& operator<<(std::ostream& os, const Para& p)
{
    return os << "{\"" << p.text << "\", style " << p.style << "}";
}

class TextObjectEditTest : public ViewTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_fonts.Started());
        // A fresh text environment, made while the face is there.
        ASSERT_TRUE(TextServicesShutdown());
        ViewTest::SetUp();
        m_pBody = new CBodyTextObject(kBodyRect);
        m_pBody->SetText("Costs\rRent");
        auto* pFrame = new CDrawObjectFrame(m_pBody);
        WorldRect at = kBodyRect;
        pFrame->SetRectAtTime(&at, nullptr);
        m_pDoc->GetSlide(0)->InsertChild(pFrame, nullptr, 1);
        pFrame->Release();
        m_pBodyFrame = pFrame;
        m_nStyle = m_pBody->GetStory()->Paragraph(0)->style();
    }
    void TearDown() override
    {
        ViewTest::TearDown();
        TextServicesShutdown();
    }

    CTextStory* Story() const { return m_pBody->GetStory(); }
    // The paragraphs with their styles; every character must be plain (the style's look).
    std::vector<Para> Paragraphs() const
    {
        std::vector<Para> out;
        for (LONG p = 0; p < Story()->ParagraphCount(); ++p) {
            const CTextPara& para = *Story()->Paragraph(p);
            std::string text;
            for (LONG i = 0; i < para.length(); ++i) {
                text.push_back(static_cast<char>(para.CellAt(i)->code));
                EXPECT_EQ(TxtCellRecord(*para.CellAt(i)), 0) << "character " << i << " of " << p;
            }
            out.push_back({text, para.style()});
        }
        return out;
    }
    TextRange Selection() const { return Story()->state()->selection; }
    // The view's pixels over a world rectangle, row by row.
    std::vector<COLORREF> PixelsOver(const WorldRect& world)
    {
        RECT box{world.left, world.top, world.right, world.bottom};
        m_pView->LPtoDPRect(&box);
        std::vector<COLORREF> out;
        for (LONG y = box.top; y < box.bottom; ++y)
            for (LONG x = box.left; x < box.right; ++x)
                out.push_back(PixelAtDevice(m_pView, POINT{x, y}));
        return out;
    }

    // The world point of the caret at the position (on the baseline); the selection stays.
    POINT WorldAt(LONG paragraph, LONG offset) const
    {
        CTextStory* story = Story();
        const TextRange keep = story->state()->selection;
        story->state()->selection = TextRange{paragraph, offset, paragraph, offset};
        POINT at{0, 0};
        TxtGetCaretPos(story, nullptr, nullptr, &at);
        story->state()->selection = keep;
        MatTransformPoints(&at, &story->Frame(0)->shape.transform, 1);
        return at;
    }
    // The device y of the paragraph's first baseline.
    LONG BaselineY(LONG paragraph)
    {
        POINT base = WorldAt(paragraph, 0);
        m_pView->LPtoDP(&base);
        return base.y;
    }
    // The bounding boxes of the view's paints since the last clear.
    std::vector<RECT> ViewPaints() const
    {
        std::vector<RECT> paints;
        for (const platform::WinTestPaintRecord& record : platform::WinTestPaints())
            if (record.hwnd == m_pView->GetSafeHwnd())
                paints.push_back(record.rcPaint);
        return paints;
    }
    // A point inside the glyphs right after the position.
    POINT InText(LONG paragraph, LONG offset) const
    {
        POINT p = WorldAt(paragraph, offset);
        p.x += 2000;
        p.y += 20000;
        return p;
    }
    POINT ScreenOf(POINT world)
    {
        m_pView->LPtoDP(&world);
        m_pView->ClientToScreen(&world);
        return world;
    }
    void Press(POINT world)
    {
        const POINT s = ScreenOf(world);
        platform::WinInjectMouseMove(s.x, s.y);
        platform::WinInjectMouseButton(VK_LBUTTON, true, s.x, s.y);
        Pump();
    }
    void DragTo(POINT world)
    {
        const POINT s = ScreenOf(world);
        platform::WinInjectMouseMove(s.x, s.y);
        Pump();
    }
    void Release(POINT world)
    {
        const POINT s = ScreenOf(world);
        platform::WinInjectMouseButton(VK_LBUTTON, false, s.x, s.y);
        Pump();
    }
    void Type(const char* text)
    {
        testing_support::KeyText(text);
        Pump();
    }
    void Key(int vk, bool shift = false, bool ctrl = false)
    {
        testing_support::KeyStroke(vk, shift, ctrl);
        Pump();
    }
    // The body's paragraphs (all in the body's style) and selection after a case; then the
    // edit ends and the body's text is put back for the next case.
    void ExpectEdited(const std::vector<std::string>& after, const TextRange& selection)
    {
        std::vector<Para> expected;
        for (const std::string& text : after)
            expected.push_back({text, m_nStyle});
        EXPECT_EQ(Paragraphs(), expected);
        EXPECT_EQ(Selection(), selection);
        Type("\x1b");
        m_pBody->SetText("Costs\rRent");
    }
    // Shows the slide view with the text tool, editing the body with the caret at the position.
    CTextEditTool* EditBodyAt(LONG paragraph, LONG offset)
    {
        m_pView = Show(RUNTIME_CLASS(CSlideView));
        if (!m_pView)
            return nullptr;
        m_pView->SetFocus();
        if (!CreateTool(m_pView, ToolTextEdit, 1))
            return nullptr;
        Pump();
        const POINT at = InText(paragraph, offset);
        Press(at);
        Release(at);
        return dynamic_cast<CTextEditTool*>(m_pView->GetCurrentTool());
    }
    void Command(UINT nId)
    {
        m_pView->SendMessage(WM_COMMAND, nId, 0);
        Pump();
    }
    // The caret is drawn inverted, three pixels wide about its x: the pixels of its middle
    // column show the inverse of the background right of the text.
    void ExpectCaretAt(LONG paragraph, LONG offset, const char* step)
    {
        SCOPED_TRACE(step);
        m_pView->UpdateWindow();
        Pump();
        POINT base = WorldAt(paragraph, offset);
        m_pView->LPtoDP(&base);
        // Well past the text, the slide's own background; the caret's middle shows its inverse
        // a few pixels above the baseline, the pixels two columns away do not.
        POINT beyond = WorldAt(paragraph, Story()->Paragraph(paragraph)->length());
        m_pView->LPtoDP(&beyond);
        const COLORREF background = PixelAtDevice(m_pView, POINT{beyond.x + 12, base.y - 3});
        const COLORREF inverse = RGB(255 - GetRValue(background), 255 - GetGValue(background),
                                     255 - GetBValue(background));
        for (int dy : {2, 3, 6}) {
            EXPECT_EQ(PixelAtDevice(m_pView, POINT{base.x, base.y - dy}), inverse) << "dy " << dy;
            EXPECT_NE(PixelAtDevice(m_pView, POINT{base.x + 3, base.y - dy}), inverse) << "dy " << dy;
        }
    }

    texttest::FontListScope m_fonts{{{"Liberation Sans"}}};
    CBodyTextObject* m_pBody = nullptr;
    CFrame* m_pBodyFrame = nullptr;
    CShowView* m_pView = nullptr;
    LONG m_nStyle = -1;
};

TEST_F(TextObjectEditTest, TypeSelectCutPasteUndoRedoInABody)
{
    m_pView = Show(RUNTIME_CLASS(CSlideView));
    ASSERT_NE(m_pView, nullptr);
    m_pView->SetFocus();
    ASSERT_NE(CreateTool(m_pView, ToolTextEdit, 1), nullptr);
    Pump();
    auto* pTool = dynamic_cast<CTextEditTool*>(m_pView->GetCurrentTool());
    ASSERT_NE(pTool, nullptr);

    // A click after "Costs" starts editing the body with the caret there.
    const POINT endOfCosts = WorldAt(0, 5);
    Press(POINT{endOfCosts.x + 5000, endOfCosts.y + 20000});
    Release(POINT{endOfCosts.x + 5000, endOfCosts.y + 20000});
    ASSERT_EQ(pTool->GetEditedText(), m_pBodyFrame);
    ASSERT_TRUE(m_pBody->IsEditing());
    EXPECT_EQ(Selection(), (TextRange{0, 5, 0, 5}));
    ExpectCaretAt(0, 5, "clicked");

    // Typing.
    Type(" up");
    EXPECT_EQ(Paragraphs(), (std::vector<Para>{{"Costs up", m_nStyle}, {"Rent", m_nStyle}}));
    EXPECT_EQ(Selection(), (TextRange{0, 8, 0, 8}));
    ExpectCaretAt(0, 8, "typed");

    // Selecting "Ren" with the mouse, then one more character with the keyboard.
    Press(InText(1, 0));
    DragTo(InText(1, 3));
    Release(InText(1, 3));
    EXPECT_EQ(Selection(), (TextRange{1, 0, 1, 3}));
    Key(VK_RIGHT, true);
    EXPECT_EQ(Selection(), (TextRange{1, 0, 1, 4}));
    EXPECT_EQ(Paragraphs(), (std::vector<Para>{{"Costs up", m_nStyle}, {"Rent", m_nStyle}}));

    // Cut: the paragraph is emptied and the text is on the clipboard.
    Command(ID_EDIT_CUT);
    EXPECT_EQ(texttest::ClipboardText(), "Rent");
    EXPECT_EQ(Paragraphs(), (std::vector<Para>{{"Costs up", m_nStyle}, {"", m_nStyle}}));
    EXPECT_EQ(Selection(), (TextRange{1, 0, 1, 0}));

    // Clear with nothing selected deletes neither text nor the edited frame.
    Command(ID_EDIT_CLEAR);
    EXPECT_EQ(Paragraphs(), (std::vector<Para>{{"Costs up", m_nStyle}, {"", m_nStyle}}));
    EXPECT_EQ(m_pDoc->GetSlide(0)->GetChildCount(), 4);

    // Paste it at the start of the body.
    Key(VK_UP);
    Key(VK_HOME);
    EXPECT_EQ(Selection(), (TextRange{0, 0, 0, 0}));
    Command(ID_EDIT_PASTE);
    EXPECT_EQ(Paragraphs(), (std::vector<Para>{{"RentCosts up", m_nStyle}, {"", m_nStyle}}));
    EXPECT_EQ(Selection(), (TextRange{0, 4, 0, 4}));
    ExpectCaretAt(0, 4, "pasted");

    // Undo takes the paste back (the typing of its four characters is one step), then the
    // caret moves, then the cut.
    Command(ID_EDIT_UNDO);
    EXPECT_EQ(Paragraphs(), (std::vector<Para>{{"Costs up", m_nStyle}, {"", m_nStyle}}));
    EXPECT_EQ(Selection(), (TextRange{0, 0, 0, 0}));
    Command(ID_EDIT_UNDO);
    Command(ID_EDIT_UNDO);
    EXPECT_EQ(Paragraphs(), (std::vector<Para>{{"Costs up", m_nStyle}, {"Rent", m_nStyle}}));
    EXPECT_EQ(Selection(), (TextRange{1, 0, 1, 4}));

    // Redo cuts again, moves the caret and pastes again.
    Command(ID_EDIT_REDO);
    EXPECT_EQ(Paragraphs(), (std::vector<Para>{{"Costs up", m_nStyle}, {"", m_nStyle}}));
    Command(ID_EDIT_REDO);
    Command(ID_EDIT_REDO);
    EXPECT_EQ(Paragraphs(), (std::vector<Para>{{"RentCosts up", m_nStyle}, {"", m_nStyle}}));
    EXPECT_EQ(Selection(), (TextRange{0, 4, 0, 4}));
    ExpectCaretAt(0, 4, "redone");

    // Esc ends editing; the document's undo takes the whole edit back.
    Type("\x1b");
    EXPECT_FALSE(m_pBody->IsEditing());
    EXPECT_EQ(std::string(static_cast<LPCSTR>(m_pBody->GetText())), "RentCosts up\r");
    m_pDoc->Undo(m_pView);
    Pump();
    EXPECT_EQ(std::string(static_cast<LPCSTR>(m_pBody->GetText())), "Costs\rRent");
}

// A title stays one paragraph while it is edited: Enter types a line break inside it (none at
// the start of the text), and text pasted from the clipboard runs together into the paragraph
// at the caret.
TEST_F(TextObjectEditTest, ATitleStaysOneParagraph)
{
    m_pView = Show(RUNTIME_CLASS(CSlideView));
    ASSERT_NE(m_pView, nullptr);
    CTitleTextObject* pTitle = nullptr;
    for (int i = 0; i < m_pDoc->GetSlide(0)->GetChildCount() && !pTitle; ++i) {
        auto* pFrame = dynamic_cast<CDrawObjectFrame*>(m_pDoc->GetSlide(0)->GetChildAt(i));
        pTitle = pFrame ? dynamic_cast<CTitleTextObject*>(pFrame->GetContent()) : nullptr;
    }
    ASSERT_NE(pTitle, nullptr);
    m_pView->SetFocus();
    ASSERT_NE(CreateTool(m_pView, ToolTextEdit, 1), nullptr);
    Pump();
    const POINT at{(kTitleRect.left + kTitleRect.right) / 2, (kTitleRect.top + kTitleRect.bottom) / 2};
    Press(at);
    Release(at);
    ASSERT_TRUE(pTitle->IsEditing());
    CTextStory* story = pTitle->GetStory();
    const auto text = [&] {
        std::vector<std::string> out;
        for (LONG p = 0; p < story->ParagraphCount(); ++p) {
            std::string para;
            for (LONG i = 0; i < story->Paragraph(p)->length(); ++i)
                para.push_back(static_cast<char>(story->Paragraph(p)->CellAt(i)->code));
            out.push_back(para);
        }
        return out;
    };

    Key(VK_END, false, true);
    Type("\rPlan");
    EXPECT_EQ(text(), (std::vector<std::string>{"Views\rPlan"}));
    Key(VK_HOME, false, true);
    Type("\r");
    EXPECT_EQ(text(), (std::vector<std::string>{"Views\rPlan"})) << "nothing at the start";

    // Two paragraphs on the clipboard come in as one run of characters.
    const std::string pasted = "ab\r\ncd";
    HGLOBAL hText = GlobalAlloc(GMEM_MOVEABLE, pasted.size() + 1);
    ASSERT_NE(hText, nullptr);
    std::memcpy(GlobalLock(hText), pasted.c_str(), pasted.size() + 1);
    GlobalUnlock(hText);
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    SetClipboardData(CF_TEXT, hText);
    CloseClipboard();
    Command(ID_EDIT_PASTE);
    EXPECT_EQ(text(), (std::vector<std::string>{"abcdViews\rPlan"}));
}

TEST_F(TextObjectEditTest, KeysOfTheTextTool)
{
    struct Case {
        const char* name;
        int key;
        bool shift;
        bool ctrl;
        std::vector<std::string> after;
        TextRange selection;
    } const cases[] = {
        {"Delete", VK_DELETE, false, false, {"Cots", "Rent"}, {0, 2, 0, 2}},
        {"Backspace", VK_BACK, false, false, {"Csts", "Rent"}, {0, 1, 0, 1}},
        {"Shift+Delete deletes nothing", VK_DELETE, true, false, {"Costs", "Rent"}, {0, 2, 0, 2}},
        {"Shift+Backspace deletes nothing", VK_BACK, true, false, {"Costs", "Rent"}, {0, 2, 0, 2}},
        {"Ctrl+Backspace deletes to the word's start", VK_BACK, false, true, {"sts", "Rent"},
         {0, 0, 0, 0}},
        {"Ctrl+Down goes to the next paragraph", VK_DOWN, false, true, {"Costs", "Rent"},
         {1, 0, 1, 0}},
        {"Shift+End extends to the line's end", VK_END, true, false, {"Costs", "Rent"},
         {0, 2, 0, 5}},
        {"Page Down is not a motion", VK_NEXT, false, false, {"Costs", "Rent"}, {0, 2, 0, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(EditBodyAt(0, 2), nullptr);
        ASSERT_EQ(Selection(), (TextRange{0, 2, 0, 2}));
        Key(c.key, c.shift, c.ctrl);
        ExpectEdited(c.after, c.selection);
    }
}

// A key repaints the line it changes, not the body: every paint after it holds the edited
// line's baseline and no other, and leaves what a full repaint draws.
TEST_F(TextObjectEditTest, AnEditRepaintsItsLineAsAFullRepaintDrawsIt)
{
    struct Case {
        const char* name;
        LONG paragraph;
        LONG offset;
        const char* typed; // else Backspace
    } const cases[] = {
        {"a letter in the second paragraph", 1, 2, "x"},
        {"a letter at the end of the first", 0, 5, "W"},
        {"Backspace in the first", 0, 2, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(EditBodyAt(c.paragraph, c.offset), nullptr);
        m_pView->Invalidate(FALSE);
        Pump();
        ASSERT_EQ(Story()->LineCount(), 2);
        platform::WinTestClearPaints();
        if (c.typed)
            Type(c.typed);
        else
            Key(VK_BACK);
        const std::vector<RECT> paints = ViewPaints();
        ASSERT_FALSE(paints.empty());
        for (LONG p = 0; p < 2; ++p) {
            const LONG base = BaselineY(p);
            for (const RECT& paint : paints)
                EXPECT_EQ(paint.top <= base && base < paint.bottom, p == c.paragraph)
                    << "paragraph " << p;
        }
        const std::vector<COLORREF> partial = PixelsOver(kBodyRect);
        m_pView->Invalidate(FALSE);
        Pump();
        EXPECT_TRUE(PixelsOver(kBodyRect) == partial);
        Type("\x1b");
        m_pBody->SetText("Costs\rRent");
    }
}

// A new paragraph moves the lines below it down: the edit's repaint draws them in their new
// places as a full repaint does (the moved lines were left where they had been).
TEST_F(TextObjectEditTest, AReturnRepaintsTheLinesItMovesDown)
{
    // Tall enough for the moved line to stay inside the frame.
    WorldRect tall{kBodyRect.left, kBodyRect.top, kBodyRect.right, kBodyRect.bottom - 500000};
    m_pBodyFrame->SetRectAtTime(&tall, nullptr);
    ASSERT_NE(EditBodyAt(0, 5), nullptr);
    m_pView->Invalidate(FALSE);
    Pump();
    ASSERT_EQ(Story()->LineCount(), 2);
    Key(VK_RETURN);
    ASSERT_EQ(Story()->LineCount(), 3);
    const std::vector<COLORREF> partial = PixelsOver(tall);
    m_pView->Invalidate(FALSE);
    Pump();
    EXPECT_TRUE(PixelsOver(tall) == partial);
    ExpectEdited({"Costs", "", "Rent"}, {1, 0, 1, 0});
}

// With a key press already waiting, typing stops laying out after the caret's line and says
// so; the host then repaints the whole text.
TEST_F(TextObjectEditTest, AWaitingKeyStopsTheRelayoutAfterTheCaretsLine)
{
    ASSERT_NE(EditBodyAt(0, 2), nullptr);
    m_pView->Invalidate(FALSE);
    Pump();
    ASSERT_EQ(Story()->LineCount(), 2);
    {
        EditContext context(m_pView);
        ASSERT_TRUE(m_pView->PostMessage(WM_KEYDOWN, VK_RIGHT, 0));
        EXPECT_EQ(TxtInsertChar(Story(), 'x', context.sdc(), nullptr), kTxtEditKeyWaiting);
        // Through the text object: the whole body is repainted.
        platform::WinTestClearPaints();
        m_pBody->OnChar(m_pView, 'y', 1, 0);
    }
    Pump();
    const std::vector<RECT> paints = ViewPaints();
    ASSERT_FALSE(paints.empty());
    for (LONG p = 0; p < 2; ++p) {
        const LONG base = BaselineY(p);
        EXPECT_TRUE(std::any_of(paints.begin(), paints.end(), [&](const RECT& paint) {
            return paint.top <= base && base < paint.bottom;
        })) << "paragraph " << p;
    }
    // The waiting key was handled after the typing: the caret moved on past the s.
    ExpectEdited({"Coxysts", "Rent"}, {0, 5, 0, 5});
}

TEST_F(TextObjectEditTest, ADoubleClickWithTheSelectToolEditsTheText)
{
    m_pView = Show(RUNTIME_CLASS(CSlideView));
    ASSERT_NE(m_pView, nullptr);
    m_pView->SetFocus();
    ASSERT_NE(CreateTool(m_pView, ToolPageSelect, 1), nullptr);
    Pump();
    testing_support::PassDoubleClickTime();
    const POINT at = InText(1, 2);
    Press(at);
    Release(at);
    Press(at);
    Release(at);
    auto* pTool = dynamic_cast<CTextEditTool*>(m_pView->GetCurrentTool());
    ASSERT_NE(pTool, nullptr);
    EXPECT_EQ(pTool->GetEditedText(), m_pBodyFrame);
    EXPECT_EQ(Selection(), (TextRange{1, 2, 1, 2}));
    Type("!");
    EXPECT_EQ(Paragraphs(), (std::vector<Para>{{"Costs", m_nStyle}, {"Re!nt", m_nStyle}}));
    ExpectCaretAt(1, 3, "typed after the double click");
}

TEST_F(TextObjectEditTest, FindAndReplaceInTheEditedText)
{
    struct Case {
        const char* name;
        DWORD flags;
        const char* find;
        const char* replace;
        std::vector<std::string> after;
        TextRange selection;
    } const cases[] = {
        {"find next", FR_FINDNEXT, "t", "", {"Costs", "Rent"}, {0, 3, 0, 4}},
        {"replace finds first, replaces, finds the next", FR_REPLACE, "t", "x",
         {"Cosxs", "Rent"}, {1, 3, 1, 4}},
        {"replace keeps the case of what it replaces", FR_REPLACE, "COSTS", "price",
         {"Price", "Rent"}, {0, 0, 0, 5}},
        {"replace all, in the case of what it replaces", FR_REPLACEALL, "t", "TT",
         {"Costts", "Rentt"}, {1, 3, 1, 5}},
        {"matching case finds nothing", FR_FINDNEXT | FR_MATCHCASE, "RENT", "", {"Costs", "Rent"},
         {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(EditBodyAt(0, 0), nullptr);
        Key(VK_HOME);
        std::string find = c.find, replace = c.replace;
        FINDREPLACE record{};
        record.Flags = c.flags;
        record.lpstrFindWhat = find.data();
        record.lpstrReplaceWith = replace.data();
        m_pView->FindInEditedText(&record);
        ExpectEdited(c.after, c.selection);
    }
}

TEST_F(TextObjectEditTest, AClickOnTheEmptyPageMakesATextFrame)
{
    // The second slide holds nothing.
    m_pDoc->SelectSlide(1);
    CPageFrame* pSlide = m_pDoc->GetSlide(1);
    ASSERT_EQ(pSlide->GetChildCount(), 0);
    m_pView = Show(RUNTIME_CLASS(CSlideView));
    ASSERT_NE(m_pView, nullptr);
    m_pView->SetFocus();

    // A click anywhere on the page makes a frame of the page less an inch on every side.
    const SIZE page = static_cast<CPageView*>(m_pView)->GetPageSize();
    const LONG left = -page.cx / 2 + 254000;
    const LONG top = page.cy / 2 - 254000;
    const WorldRect inset{left, top, left + page.cx - 508000, top - page.cy + 508000};
    struct Case {
        const char* name;
        const char* typed;
        int children; // after Esc
    } const cases[] = {
        {"a frame left empty goes again", "", 0},
        {"a frame typed into stays", "Hi", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(CreateTool(m_pView, ToolTextEdit, 1), nullptr);
        Pump();
        auto* pTool = dynamic_cast<CTextEditTool*>(m_pView->GetCurrentTool());
        ASSERT_NE(pTool, nullptr);
        ASSERT_EQ(pTool->GetEditedText(), nullptr) << "nothing to edit on the page";
        testing_support::PassDoubleClickTime();
        Press(POINT{100000, 300000});
        Release(POINT{100000, 300000});
        ASSERT_EQ(pSlide->GetChildCount(), 1);
        CFrame* pFrame = pSlide->GetChildAt(0);
        ASSERT_EQ(pTool->GetEditedText(), pFrame);
        WorldRect rect{0, 0, 0, 0};
        pFrame->GetRectAtTime(&rect, nullptr);
        EXPECT_EQ(rect.left, inset.left);
        EXPECT_EQ(rect.top, inset.top);
        EXPECT_EQ(rect.right, inset.right);
        EXPECT_EQ(rect.bottom, inset.bottom);
        CTextObject* pText = CTextEditTool::EditableText(pFrame);
        ASSERT_NE(pText, nullptr);
        EXPECT_TRUE(pText->IsEditing());
        Type(c.typed);
        Type("\x1b");
        EXPECT_EQ(pSlide->GetChildCount(), c.children);
    }
    CTextObject* pText = CTextEditTool::EditableText(pSlide->GetChildAt(0));
    ASSERT_NE(pText, nullptr);
    EXPECT_EQ(std::string(static_cast<LPCSTR>(pText->GetText())), "Hi");
    // Undo takes the new frame away, with its text.
    m_pDoc->Undo(m_pView);
    Pump();
    EXPECT_EQ(pSlide->GetChildCount(), 0);
}

} // namespace
} // namespace viewtest
