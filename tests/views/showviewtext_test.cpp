// The text bar's commands in a slide view: without a selected text they change the document's
// attributes of new text (no undo step), the buttons show the attributes that apply, a selected
// text object's attributes are the view's until the selection changes, with a selected text
// they format it in one undo step, and change case acts on the selected texts in one undo step.
#include "tests/views/viewtest.h"
#include "tests/views/viewcmdtest.h"
#include "tests/views/programdialogs.h"
#include "tests/views/modalsteps.h"
#include "tests/textui/proofsetup.h"

#include "controls/nbx.h"
#include "dialogs/bulletdialog.h"
#include "document/drawobjectframe.h"
#include "document/frameselection.h"
#include "document/pageframe.h"
#include "document/transactionmanager.h"
#include "foundation/res.h"
#include "objects/geotext.h"
#include "objects/graphictext.h"
#include "objects/minitextobject.h"
#include "objects/textobject.h"
#include "objects/textservices.h"
#include "platform/framework/app.h"
#include "platform/window/testhooks.h"
#include "platform/window/window.h"
#include "tests/text/textfixture.h"
#include "text/texteditops.h"
#include "textui/algtab.h"
#include "textui/charsheet.h"
#include "textui/columndlg.h"
#include "textui/fonttab.h"
#include "textui/paraindents.h"
#include "textui/parasheet.h"
#include "textui/paraspacing.h"
#include "textui/textpage.h"
#include "tools/texttool.h"
#include "views/pageview.h"
#include "views/showtool.h"
#include "views/slideview.h"
#include "views/viewids.h"

#include <algorithm>
#include <cctype>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace viewtest {
namespace {

class ShowViewTextTest : public ViewTest {
protected:
    // The commands tested open the program's dialogs.
    ProgramDialogs m_programDialogs;
    void SetUp() override
    {
        ASSERT_TRUE(m_fonts.Started());
        // A fresh text environment, made while the test's faces are there: styles derived in
        // an earlier test's environment do not outlive it.
        ASSERT_TRUE(TextServicesShutdown());
        ViewTest::SetUp();
        m_pView = dynamic_cast<CPageView*>(Show(RUNTIME_CLASS(CSlideView)));
        ASSERT_NE(m_pView, nullptr);
        m_pView->GetSelection()->DeselectAll(1);
        m_pView->GetSelection()->EndChange();
        platform::WinTestClearAnswers();
        platform::WinTestAnswerMessageBox(nullptr, IDOK);
    }
    void TearDown() override
    {
        platform::WinTestClearAnswers();
        ViewTest::TearDown();
        // A graphic text made the graphic-text module share the text services.
        WGeoText::DoneTextEnv();
        TextServicesShutdown();
    }
    void command(UINT nId)
    {
        m_pView->SendMessage(WM_COMMAND, nId, 0);
        Pump();
    }
    // The state the bar shows after its idle update (the font boxes first, as on the bar).
    StateCmdUI shown(UINT nId)
    {
        CommandState(m_pView, ID_TEXT_FONT_NAME_BOX);
        return CommandState(m_pView, nId);
    }
    int undoSteps() { return m_pDoc->GetTransactionManager()->GetUndoStack().GetCount(); }
    CTextAttributes* defaults() { return m_pDoc->GetDefaultTextAttributes(); }
    CTextObject* title() const
    {
        auto* pFrame = dynamic_cast<CDrawObjectFrame*>(m_pDoc->GetSlide(0)->GetChildAt(2));
        return pFrame ? dynamic_cast<CTextObject*>(pFrame->GetContent()) : nullptr;
    }

    CPageView* m_pView = nullptr;
    // A face with its bold and italic.
    texttest::FontListScope m_fonts{
        {{"Liberation Sans", false, kFMStyleNormal | kTxtFaceBold | kTxtFaceItalic}}};
};

TEST_F(ShowViewTextTest, StyleTogglesChangeTheDefaultsOfNewTextWithoutAnUndoStep)
{
    struct Case {
        UINT nId;
        LONG CTextAttributes::*pMember;
    };
    const Case cases[] = {
        {ID_TEXT_BOLD, &CTextAttributes::m_bBold},
        {ID_TEXT_ITALIC, &CTextAttributes::m_bItalic},
        {ID_TEXT_UNDERLINE, &CTextAttributes::m_bUnderline},
    };
    const int nSteps = undoSteps();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nId);
        const LONG nBefore = defaults()->*c.pMember;
        m_pDoc->SetModifiedFlag(FALSE);
        command(c.nId);
        EXPECT_EQ(defaults()->*c.pMember, nBefore ? 0 : 1);
        EXPECT_EQ(shown(c.nId).m_nCheck, nBefore ? 0 : 1);
        EXPECT_TRUE(m_pDoc->IsModified());
        command(c.nId);
        EXPECT_EQ(defaults()->*c.pMember, nBefore);
        EXPECT_EQ(shown(c.nId).m_nCheck, nBefore ? 1 : 0);
    }
    EXPECT_EQ(undoSteps(), nSteps);
    EXPECT_TRUE(platform::WinTestMessageBoxes().empty());
    EXPECT_EQ(shown(ID_TEXT_BOLD).m_bEnabled, TRUE);
}

TEST_F(ShowViewTextTest, EachAlignmentCommandSetsItsCodeAndChecksOnlyItself)
{
    struct Case {
        UINT nId;
        LONG nAlignment;
    };
    const Case cases[] = {
        {ID_TEXT_ALIGN_CENTRE, 2},
        {ID_TEXT_ALIGN_JUSTIFIED, 3},
        {ID_TEXT_ALIGN_RIGHT, 1},
        {ID_TEXT_ALIGN_LEFT, 0},
    };
    const LONG nBold = defaults()->m_bBold;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nId);
        command(c.nId);
        EXPECT_EQ(defaults()->m_nAlignment, c.nAlignment);
        for (const Case& other : cases)
            EXPECT_EQ(shown(other.nId).m_nCheck, other.nId == c.nId ? 1 : 0) << other.nId;
    }
    EXPECT_EQ(defaults()->m_bBold, nBold);
}

TEST_F(ShowViewTextTest, TheBulletToggleTurnsTheDefaultBulletOnAndOff)
{
    CBulletAttributes* pBullets = m_pDoc->GetDefaultBulletAttributes();
    const LONG nBefore = pBullets->m_nBulletValue;
    const LONG nChar = pBullets->m_nBulletChar;
    EXPECT_EQ(shown(ID_TEXT_BULLET).m_bEnabled, TRUE);
    command(ID_TEXT_BULLET);
    EXPECT_EQ(pBullets->m_nBulletValue, nBefore ? 0 : 1);
    EXPECT_EQ(pBullets->m_nBulletChar, nChar);
    EXPECT_EQ(shown(ID_TEXT_BULLET).m_nCheck, nBefore ? 0 : 1);
    command(ID_TEXT_BULLET);
    EXPECT_EQ(pBullets->m_nBulletValue, nBefore);
}

// A selected text object's attributes are shown; the commands format its text in the text
// undo step, and the defaults stay as they were.
TEST_F(ShowViewTextTest, ASelectedTextShowsItsOwnAttributesAndLeavesTheDefaults)
{
    CTextObject* pTitle = title();
    ASSERT_NE(pTitle, nullptr);
    pTitle->GetTextAttributes()->m_bItalic = 1;
    pTitle->GetTextAttributes()->m_nAlignment = 2;
    defaults()->m_bItalic = 0;
    defaults()->m_nAlignment = 0;
    m_pView->GetSelection()->Select(m_pDoc->GetSlide(0)->GetChildAt(2), 0, 1, 0);
    EXPECT_EQ(shown(ID_TEXT_ITALIC).m_nCheck, 1);
    EXPECT_EQ(shown(ID_TEXT_ALIGN_CENTRE).m_nCheck, 1);
    EXPECT_TRUE(m_pView->HasTextSelection());

    const int nSteps = undoSteps();
    command(ID_TEXT_BOLD);
    command(ID_TEXT_BULLET);
    EXPECT_TRUE(platform::WinTestMessageBoxes().empty());
    EXPECT_EQ(defaults()->m_bBold, 0);
    EXPECT_EQ(defaults()->m_bItalic, 0);
    EXPECT_EQ(undoSteps(), nSteps + 2);

    // Another selection: the shape holds no text, the defaults apply again.
    m_pView->GetSelection()->Select(m_pShape, 0, 1, 0);
    EXPECT_EQ(shown(ID_TEXT_ITALIC).m_nCheck, 0);
    EXPECT_EQ(shown(ID_TEXT_ALIGN_LEFT).m_nCheck, 1);
    EXPECT_FALSE(m_pView->HasTextSelection());
}

// Formatting selected text frames: the whole text, one undo step that gives back the stored
// form exactly; in a text being edited only the selected characters.
class ShowViewFormatTest : public ShowViewTextTest {
protected:
    void SetUp() override
    {
        ShowViewTextTest::SetUp();
        m_pTitle = title();
        ASSERT_NE(m_pTitle, nullptr);
        m_pTitle->SetText("Costs\rRent due");
        // The embedded sets say what the new text holds (no bullets), as after its creation.
        m_pTitle->UpdateAttributesFromText();
        m_pView->GetSelection()->Select(m_pDoc->GetSlide(0)->GetChildAt(2), 0, 1, 0);
    }
    // The story's stored form; a fill or outline stands as whether there is one.
    std::vector<uint8_t> Stored() const
    {
        std::vector<uint8_t> bytes;
        const TextStreamProc write = [](void* context, void* data, LONG size, LONG kind) -> BOOL {
            auto& out = *static_cast<std::vector<uint8_t>*>(context);
            if (kind != kTxtStreamBytes) {
                out.push_back(*static_cast<void**>(data) ? 1 : 0);
                return TRUE;
            }
            const auto* p = static_cast<const uint8_t*>(data);
            out.insert(out.end(), p, p + size);
            return TRUE;
        };
        EXPECT_TRUE(TxtWriteStory(m_pTitle->GetStory(), &bytes, write, nullptr, 0));
        return bytes;
    }
    // Which characters of the paragraph are bold, as 'B' and '.'.
    std::string BoldMap(LONG paragraph) const
    {
        const CTextPara& para = *m_pTitle->GetStory()->Paragraph(paragraph);
        std::string map;
        for (LONG i = 0; i < para.length(); ++i) {
            TextAttrSet set{};
            para.GetAttrsAt(i, set);
            map += (set.styleWord & kTxtStyleFace) == kTxtFaceBold ? 'B' : '.';
        }
        return map;
    }

    CTextObject* m_pTitle = nullptr;
    LONG m_firstIndentBefore = 0;
    LONG m_leftIndentBefore = 0;
};

TEST_F(ShowViewFormatTest, BoldOnASelectedFrameIsOneUndoStepThatRestoresTheStoredForm)
{
    const std::vector<uint8_t> before = Stored();
    ASSERT_EQ(BoldMap(0) + BoldMap(1), ".............");
    const int nSteps = undoSteps();
    command(ID_TEXT_BOLD);
    EXPECT_EQ(BoldMap(0), "BBBBB");
    EXPECT_EQ(BoldMap(1), "BBBBBBBB");
    EXPECT_EQ(shown(ID_TEXT_BOLD).m_nCheck, 1);
    EXPECT_EQ(undoSteps(), nSteps + 1);
    EXPECT_EQ(CurrentUndoName(m_pDoc), IDS_UNDO_TEXT);
    EXPECT_TRUE(platform::WinTestMessageBoxes().empty());
    command(ID_EDIT_UNDO);
    EXPECT_EQ(Stored(), before);
    command(ID_EDIT_REDO);
    EXPECT_EQ(BoldMap(1), "BBBBBBBB");
}

TEST_F(ShowViewFormatTest, InATextBeingEditedOnlyTheSelectedCharactersChange)
{
    ASSERT_TRUE(m_pTitle->BeginEdit(m_pView, nullptr));
    CTextStory* story = m_pTitle->GetStory();
    TxtSetCaret(story, nullptr, 0, 1);
    TxtSetSelectionEnd(story, nullptr, 1, 4);
    command(ID_TEXT_BOLD);
    EXPECT_EQ(BoldMap(0), ".BBBB");
    EXPECT_EQ(BoldMap(1), "BBBB....");
    command(ID_TEXT_ITALIC);
    const CTextPara& rent = *story->Paragraph(1);
    TextAttrSet set{};
    rent.GetAttrsAt(5, set);
    EXPECT_EQ(set.styleWord & kTxtStyleFace, static_cast<DWORD>(kTxtFaceRegular));
    m_pTitle->EndEdit();
}

TEST_F(ShowViewFormatTest, TheBulletToggleGivesEveryParagraphABulletAndTakesItAway)
{
    const std::vector<uint8_t> before = Stored();
    command(ID_TEXT_BULLET);
    EXPECT_TRUE(TxtHasBullet(m_pTitle->GetStory(), 0));
    EXPECT_TRUE(TxtHasBullet(m_pTitle->GetStory(), 1));
    EXPECT_EQ(m_pTitle->GetText(), CString("Costs\rRent due"));
    EXPECT_EQ(shown(ID_TEXT_BULLET).m_nCheck, 1);
    command(ID_TEXT_BULLET);
    EXPECT_FALSE(TxtHasBullet(m_pTitle->GetStory(), -1));
    command(ID_EDIT_UNDO);
    command(ID_EDIT_UNDO);
    EXPECT_EQ(Stored(), before);
}

// A selected graphic text: the bar shows its own attributes, a style toggle formats it in one
// undo step and leaves the defaults, and the bullet commands do not apply to it.
TEST_F(ShowViewTextTest, ASelectedGraphicTextShowsAndTakesItsOwnAttributesWithoutBullets)
{
    auto* pGraphic = new CMiniTextObject(new WGraphicText(new WGeoText(POINT{0, 0}, "Tom cat")));
    auto* pFrame = new CDrawObjectFrame(pGraphic);
    m_pDoc->GetSlide(0)->InsertChild(pFrame, nullptr, 1);
    pFrame->Release();
    defaults()->m_bBold = 0;
    defaults()->m_nSize = 25;
    const LONG nSize = pGraphic->GetTextAttributes().m_nSize;
    ASSERT_NE(nSize, 25);
    m_pView->GetSelection()->Select(pFrame, 0, 1, 0);
    EXPECT_EQ(shown(ID_TEXT_BULLET).m_bEnabled, FALSE);
    EXPECT_EQ(shown(ID_TEXT_BULLET_DIALOG).m_bEnabled, FALSE);
    EXPECT_TRUE(m_pView->HasTextSelection());
    EXPECT_EQ(m_pView->GetViewTextAttributes().m_nSize, nSize);

    const int nSteps = undoSteps();
    command(ID_TEXT_BOLD);
    EXPECT_EQ(pGraphic->GetTextAttributes().m_bBold, 1);
    EXPECT_EQ(defaults()->m_bBold, 0);
    EXPECT_EQ(undoSteps(), nSteps + 1);
    EXPECT_EQ(shown(ID_TEXT_BOLD).m_nCheck, 1);

    // A shape selected: the defaults and their bullets again.
    m_pView->GetSelection()->Select(m_pShape, 0, 1, 0);
    EXPECT_EQ(shown(ID_TEXT_BULLET).m_bEnabled, TRUE);
    EXPECT_EQ(shown(ID_TEXT_BULLET_DIALOG).m_bEnabled, TRUE);
    EXPECT_FALSE(m_pView->HasTextSelection());
    EXPECT_EQ(m_pView->GetViewTextAttributes().m_nSize, 25);
}

// A selection of a text object and a graphic text: the style set and the alignment reach both,
// each as the text itself reads it back afterwards.
TEST_F(ShowViewTextTest, TheSelectionsStyleAndAlignmentReachTextObjectsAndGraphicTexts)
{
    auto* pGraphic = new CMiniTextObject(new WGraphicText(new WGeoText(POINT{0, 0}, "Tom cat")));
    auto* pFrame = new CDrawObjectFrame(pGraphic);
    m_pDoc->GetSlide(0)->InsertChild(pFrame, nullptr, 1);
    pFrame->Release();
    CTextObject* pTitle = title();
    ASSERT_NE(pTitle, nullptr);
    CFrameSelection* pSelection = m_pView->GetSelection();
    pSelection->Select(m_pDoc->GetSlide(0)->GetChildAt(2), 0, 1, 0);
    pSelection->Select(pFrame, 1, 1, 0);
    ASSERT_EQ(pSelection->GetChildCount(), 2);

    struct Case {
        const char* name;
        std::function<void(CFrameSelection&)> apply;
        std::function<LONG(const CTextAttributes&)> read;
        LONG expected;
    };
    TextAttrSet large{};
    large.marks = kTxtMarkSize;
    large.size = 36 * 254000 / 72;
    const Case cases[] = {
        {"alignment", [](CFrameSelection& s) { s.SetAlignment(CTextAttributes::AlignRight); },
         [](const CTextAttributes& a) { return a.m_nAlignment; }, CTextAttributes::AlignRight},
        {"style set", [&](CFrameSelection& s) { s.ApplyTextStyle(large); },
         [](const CTextAttributes& a) { return a.m_nSize; }, 36},
    };
    for (const Case& c : cases) {
        m_pDoc->BeginUndoStep(IDS_UNDO_TEXT);
        c.apply(*pSelection);
        pTitle->UpdateAttributesFromText();
        EXPECT_EQ(c.read(*pTitle->GetTextAttributes()), c.expected) << c.name << " text object";
        EXPECT_EQ(c.read(pGraphic->GetTextAttributes()), c.expected) << c.name << " graphic text";
    }
}

TEST_F(ShowViewTextTest, TheUnusedTextCommandIsAlwaysDisabled)
{
    EXPECT_EQ(CommandState(m_pView, ID_TEXT_DISABLED).m_bEnabled, FALSE);
    m_pView->GetSelection()->Select(m_pDoc->GetSlide(0)->GetChildAt(2), 0, 1, 0);
    EXPECT_EQ(CommandState(m_pView, ID_TEXT_DISABLED).m_bEnabled, FALSE);
}

// Change case: the dialog's kind (sentence case, as it opens) applied to every text of the
// selection in one undo step; the command wants a selection that holds text.
TEST_F(ShowViewTextTest, ChangeCaseChangesTheSelectedTextsInOneStep)
{
    CTextObject* pTitle = title();
    ASSERT_NE(pTitle, nullptr);
    pTitle->SetText("hello WORLD. once more");
    m_pView->GetSelection()->Select(m_pShape, 0, 1, 0);
    EXPECT_EQ(CommandState(m_pView, ID_TEXT_CHANGE_CASE).m_bEnabled, FALSE);
    m_pView->GetSelection()->Select(m_pDoc->GetSlide(0)->GetChildAt(2), 1, 1, 0);
    EXPECT_EQ(CommandState(m_pView, ID_TEXT_CHANGE_CASE).m_bEnabled, TRUE);

    // Cancelled, nothing changes.
    const int nSteps = undoSteps();
    platform::WinTestAnswerDialog(24004, IDCANCEL);
    command(ID_TEXT_CHANGE_CASE);
    EXPECT_EQ(pTitle->GetText(), CString("hello WORLD. once more"));
    EXPECT_EQ(undoSteps(), nSteps);

    platform::WinTestAnswerDialog(24004, IDOK);
    command(ID_TEXT_CHANGE_CASE);
    EXPECT_EQ(pTitle->GetText(), CString("Hello world. Once more"));
    EXPECT_EQ(CurrentUndoName(m_pDoc), IDS_UNDO_TEXT);
    command(ID_EDIT_UNDO);
    EXPECT_EQ(pTitle->GetText(), CString("hello WORLD. once more"));
    command(ID_EDIT_REDO);
    EXPECT_EQ(pTitle->GetText(), CString("Hello world. Once more"));
}

// The character sheet on a selected text: the font page's style and the alignment page's
// alignment chosen, then OK, format the whole text in one undo step that gives back the stored
// form; Cancel changes nothing. The commands want one text frame.
TEST_F(ShowViewFormatTest, TheCharacterSheetFormatsTheSelectedTextInOneStep)
{
    FrameIdleSteps idle(m_hFrame);
    for (UINT nId : {ID_TEXT_CHARACTER_SHEET, ID_TEXT_FONT_NAME_CONTROL, ID_TEXT_FONT_SIZE_CONTROL})
        EXPECT_EQ(CommandState(m_pView, nId).m_bEnabled, TRUE) << nId;
    const std::vector<uint8_t> before = Stored();
    const int nSteps = undoSteps();

    sheetSteps().push_back([](HWND hSheet) {
        auto* pSheet = dynamic_cast<CPSheetChar*>(CWnd::FromHandlePermanent(hSheet));
        ASSERT_NE(pSheet, nullptr);
        ::SendDlgItemMessage(pSheet->GetAlgPage()->GetSafeHwnd(), 98, BM_CLICK, 0, 0);
        ::PostMessage(hSheet, WM_COMMAND, IDCANCEL, 0);
    });
    command(ID_TEXT_CHARACTER_SHEET);
    EXPECT_EQ(Stored(), before);
    EXPECT_EQ(undoSteps(), nSteps);

    sheetSteps().push_back([](HWND hSheet) {
        auto* pSheet = dynamic_cast<CPSheetChar*>(CWnd::FromHandlePermanent(hSheet));
        ASSERT_NE(pSheet, nullptr);
        HWND hFont = pSheet->GetFontPage()->GetSafeHwnd();
        // Normal, italic, bold: italic is the second style the face offers.
        HWND hStyle = ::GetDlgItem(hFont, CDlgFontTab::IDC_STYLE);
        ::SendMessage(hStyle, CB_SETCURSEL, 1, 0);
        ::SendMessage(hFont, WM_COMMAND, MAKEWPARAM(CDlgFontTab::IDC_STYLE, CBN_SELCHANGE),
                      reinterpret_cast<LPARAM>(hStyle));
        ::SendDlgItemMessage(pSheet->GetAlgPage()->GetSafeHwnd(), 98, BM_CLICK, 0, 0);
        ::PostMessage(hSheet, WM_COMMAND, IDOK, 0);
    });
    command(ID_TEXT_FONT_NAME_CONTROL);
    EXPECT_TRUE(sheetSteps().empty());
    TextAttrSet set{};
    m_pTitle->GetAttrSet(&set);
    EXPECT_TRUE(set.marks & kTxtMarkFace);
    EXPECT_EQ(set.styleWord & kTxtStyleFace, static_cast<DWORD>(kTxtFaceItalic));
    EXPECT_TRUE(set.marks & kTxtMarkAlignment);
    EXPECT_EQ(set.alignment, 3u);
    EXPECT_EQ(m_pTitle->GetText(), CString("Costs\rRent due"));
    EXPECT_EQ(undoSteps(), nSteps + 1);
    EXPECT_EQ(CurrentUndoName(m_pDoc), IDS_UNDO_TEXT);
    command(ID_EDIT_UNDO);
    EXPECT_EQ(Stored(), before);
    command(ID_EDIT_REDO);
    m_pTitle->GetAttrSet(&set);
    EXPECT_EQ(set.styleWord & kTxtStyleFace, static_cast<DWORD>(kTxtFaceItalic));

    // A shape, or two frames, give the sheet nothing to format.
    m_pView->GetSelection()->Select(m_pShape, 0, 1, 0);
    EXPECT_EQ(CommandState(m_pView, ID_TEXT_CHARACTER_SHEET).m_bEnabled, FALSE);
    m_pView->GetSelection()->Select(m_pDoc->GetSlide(0)->GetChildAt(2), 1, 1, 0);
    EXPECT_EQ(CommandState(m_pView, ID_TEXT_CHARACTER_SHEET).m_bEnabled, FALSE);
}

// Steps run on the modal windows a modal sheet owns (a sheet or dialog opened from a page of
// it): they wait in the sheet's own loop, whose idle time goes to the sheet.
std::vector<std::function<void(HWND)>>& nestedSteps()
{
    static std::vector<std::function<void(HWND)>> steps;
    return steps;
}
WNDPROC g_sheetProc = nullptr;

LRESULT CALLBACK sheetIdleProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_ENTERIDLE && wParam == MSGF_DIALOGBOX && !nestedSteps().empty()) {
        const std::function<void(HWND)> step = nestedSteps().front();
        nestedSteps().erase(nestedSteps().begin());
        step(reinterpret_cast<HWND>(lParam));
        return 0;
    }
    return ::CallWindowProc(g_sheetProc, hWnd, message, wParam, lParam);
}

// Presses a button of the text attributes sheet's page, whose dialog then runs the nested steps.
void pressOnTextPage(HWND hSheet, int nButton)
{
    g_sheetProc = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtr(hSheet, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&sheetIdleProc)));
    auto* pSheet = dynamic_cast<CPropertySheet*>(CWnd::FromHandlePermanent(hSheet));
    ASSERT_NE(pSheet, nullptr);
    HWND hPage = pSheet->GetPage(0)->GetSafeHwnd();
    ::PostMessage(::GetDlgItem(hPage, nButton), BM_CLICK, 0, 0);
}

// The text attributes page on the selected title as paragraph text: its paragraph sheet (also
// through the indents page's ruler strip) and its column dialog change the text in one undo
// step each, which undo gives back; Cancel changes nothing.
// While the text tool edits the title, the character sheet formats the selected characters
// only, as a step of the text's own undo, and editing goes on.
TEST_F(ShowViewFormatTest, WhileTheTextToolEditsTheCharacterSheetFormatsItsSelection)
{
    FrameIdleSteps idle(m_hFrame);
    CShowTool* pTool = CreateTool(m_pView, ToolTextEdit, 1);
    ASSERT_NE(pTool, nullptr);
    ASSERT_EQ(CTextEditTool::EditableText(pTool->GetEditedText()), m_pTitle);
    // "Costs" selected.
    CTextStory* story = m_pTitle->GetStory();
    (void)TxtSetCaret(story, nullptr, 0, 0);
    (void)TxtSetSelectionEnd(story, nullptr, 0, 5);
    EXPECT_EQ(CommandState(m_pView, ID_TEXT_CHARACTER_SHEET).m_bEnabled, TRUE);
    sheetSteps().push_back([](HWND hSheet) {
        auto* pSheet = dynamic_cast<CPSheetChar*>(CWnd::FromHandlePermanent(hSheet));
        ASSERT_NE(pSheet, nullptr);
        HWND hFont = pSheet->GetFontPage()->GetSafeHwnd();
        // Normal, italic, bold: bold is the third style the face offers.
        HWND hStyle = ::GetDlgItem(hFont, CDlgFontTab::IDC_STYLE);
        ::SendMessage(hStyle, CB_SETCURSEL, 2, 0);
        ::SendMessage(hFont, WM_COMMAND, MAKEWPARAM(CDlgFontTab::IDC_STYLE, CBN_SELCHANGE),
                      reinterpret_cast<LPARAM>(hStyle));
        ::PostMessage(hSheet, WM_COMMAND, IDOK, 0);
    });
    command(ID_TEXT_CHARACTER_SHEET);
    EXPECT_TRUE(sheetSteps().empty());
    EXPECT_EQ(BoldMap(0), "BBBBB");
    EXPECT_EQ(BoldMap(1), "........");
    EXPECT_EQ(m_pView->GetCurrentTool(), pTool);
    EXPECT_EQ(CTextEditTool::EditableText(pTool->GetEditedText()), m_pTitle) << "editing goes on";
    command(ID_EDIT_UNDO);
    EXPECT_EQ(BoldMap(0), ".....");
}

TEST_F(ShowViewFormatTest, TheTextAttributesPageFormatsParagraphsAndColumnsInOneStep)
{
    FrameIdleSteps idle(m_hFrame);
    EXPECT_EQ(CommandState(m_pView, ID_TEXT_ATTRIBUTES).m_bEnabled, TRUE);
    const std::vector<uint8_t> before = Stored();
    {
        TextAttrSet set{};
        ASSERT_TRUE(m_pTitle->GetStory()->Paragraph(0)->ResolveLayoutAttrs(set));
        m_firstIndentBefore = set.firstIndent;
        m_leftIndentBefore = set.leftIndent;
    }
    const int nSteps = undoSteps();
    struct Case {
        const char* name;
        int nButton; // 0: cancel the sheet at once
        std::function<void(HWND)> nested;
        std::function<void()> check;
    };
    const Case cases[] = {
        {"cancel", 0, nullptr, [] {}},
        {"paragraph sheet", WTextPage::IDC_PARAGRAPH,
         [](HWND hPara) {
             auto* pSheet = dynamic_cast<CPSheetPara*>(CWnd::FromHandlePermanent(hPara));
             ASSERT_NE(pSheet, nullptr);
             pSheet->SetActivePage(pSheet->GetSpacingPage());
             HWND hSpacing = pSheet->GetSpacingPage()->GetSafeHwnd();
             ::SendDlgItemMessage(hSpacing, 190, BM_CLICK, 0, 0);
             NbxSetValue(hSpacing, CPageSpacing::IDC_LINE, 120, 21);
             ::SendMessage(hSpacing, WM_COMMAND, MAKEWPARAM(CPageSpacing::IDC_LINE, NBXN_COMMIT),
                           reinterpret_cast<LPARAM>(::GetDlgItem(hSpacing, CPageSpacing::IDC_LINE)));
             ::PostMessage(hPara, WM_COMMAND, IDOK, 0);
         },
         [this] {
             // Both paragraphs, as stored: centred, 120 % between lines.
             for (LONG p = 0; p < m_pTitle->GetStory()->ParagraphCount(); ++p) {
                 TextAttrSet set{};
                 ASSERT_TRUE(m_pTitle->GetStory()->Paragraph(p)->ResolveLayoutAttrs(set));
                 EXPECT_EQ(set.alignment, 2u) << p;
                 EXPECT_EQ(set.lineSpacing, 1200000) << p;
             }
             EXPECT_EQ(m_pTitle->GetText(), CString("Costs\rRent due"));
         }},
        {"first-line knob dragged on the indents page's ruler strip", WTextPage::IDC_PARAGRAPH,
         [](HWND hPara) {
             auto* pSheet = dynamic_cast<CPSheetPara*>(CWnd::FromHandlePermanent(hPara));
             ASSERT_NE(pSheet, nullptr);
             pSheet->SetActivePage(pSheet->GetIndentsPage());
             ParaRulerStrip& strip = pSheet->GetIndentsPage()->GetRulerStrip();
             HWND hRuler = strip.GetRulerWindow();
             ASSERT_NE(hRuler, nullptr);
             ::UpdateWindow(hRuler);
             RulerIndents indents;
             RulerGetIndents(strip.GetRulerSet(), &indents);
             const RECT& knob = indents.FirstLineKnob;
             const int x = (knob.left + knob.right) / 2, y = (knob.top + knob.bottom) / 2;
             // An inch of text is 75 pixels on the strip.
             ::SendMessage(hRuler, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
             ::SendMessage(hRuler, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x + 75, y));
             ::SendMessage(hRuler, WM_LBUTTONUP, 0, MAKELPARAM(x + 75, y));
             ::PostMessage(hPara, WM_COMMAND, IDOK, 0);
         },
         [this] {
             // Both paragraphs begin their first line an inch further in, within a pixel of the
             // strip; their other indents stay.
             for (LONG p = 0; p < m_pTitle->GetStory()->ParagraphCount(); ++p) {
                 TextAttrSet set{};
                 ASSERT_TRUE(m_pTitle->GetStory()->Paragraph(p)->ResolveLayoutAttrs(set));
                 EXPECT_NEAR(set.firstIndent, m_firstIndentBefore + 254000, 254000 / 75 + 1) << p;
                 EXPECT_EQ(set.leftIndent, m_leftIndentBefore) << p;
             }
         }},
        {"columns", WTextPage::IDC_COLUMNS,
         [](HWND hColumns) {
             // A text box keeps only the count: widths and gutters are not offered.
             EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(hColumns, CColumnDialog::IDC_WIDTH1)));
             EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(hColumns, CColumnDialog::IDC_EQUAL)));
             NbxSetValue(hColumns, CColumnDialog::IDC_COUNT, 2, 21);
             ::SendMessage(hColumns, WM_COMMAND, MAKEWPARAM(CColumnDialog::IDC_COUNT, NBXN_COMMIT),
                           reinterpret_cast<LPARAM>(::GetDlgItem(hColumns, CColumnDialog::IDC_COUNT)));
             ::PostMessage(hColumns, WM_COMMAND, IDOK, 0);
         },
         [this] { EXPECT_EQ(m_pTitle->GetColumnCount(), 2); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        nestedSteps().clear();
        if (c.nButton == 0) {
            sheetSteps().push_back([](HWND hSheet) { ::PostMessage(hSheet, WM_COMMAND, IDCANCEL, 0); });
        } else {
            nestedSteps().push_back(c.nested);
            const int nButton = c.nButton;
            sheetSteps().push_back([nButton](HWND hSheet) { pressOnTextPage(hSheet, nButton); });
            sheetSteps().push_back([](HWND hSheet) { ::PostMessage(hSheet, WM_COMMAND, IDOK, 0); });
        }
        command(ID_TEXT_ATTRIBUTES);
        EXPECT_TRUE(sheetSteps().empty());
        EXPECT_TRUE(nestedSteps().empty());
        if (c.nButton == 0) {
            EXPECT_EQ(Stored(), before);
            EXPECT_EQ(undoSteps(), nSteps);
            continue;
        }
        c.check();
        EXPECT_EQ(undoSteps(), nSteps + 1);
        EXPECT_EQ(CurrentUndoName(m_pDoc), IDS_UNDO_TEXT);
        command(ID_EDIT_UNDO);
        EXPECT_EQ(Stored(), before);
        EXPECT_EQ(m_pTitle->GetColumnCount(), 1);
    }
}

// Hyphenation turned on in the paragraph sheet's spacing page breaks the title's long words
// where the US English patterns allow, the line ending in a hyphen; undone, the words go whole
// to the next line again. The break points are those of a separate reading of the pattern file
// (see ProofEngineTest.HyphenationPointsFollowThePatterns).
TEST_F(ShowViewFormatTest, HyphenationFromTheSpacingPageBreaksWordsWhereThePatternsAllow)
{
    ProofSetup proofing;
    FrameIdleSteps idle(m_hFrame);
    const std::map<std::string, std::vector<LONG>> patternBreaks = {
        {"presentation", {3, 6, 8}},
        {"extraordinary", {2, 5, 7, 9}},
        {"typography", {2, 5, 7}},
        {"demonstration", {5, 9}},
    };
    m_pTitle->SetText("Extraordinary presentation typography demonstration extraordinary "
                      "typography presentation demonstration typography extraordinary");
    m_pTitle->UpdateAttributesFromText();
    // A box five inches wide and deep enough for every line.
    constexpr LONG kInch = 254000;
    m_pTitle->SetTextRect(WorldRect{0, 8 * kInch, 5 * kInch, 0});
    CTextStory* story = m_pTitle->GetStory();
    // The lines that end inside a word: the word and how many of its letters the line holds.
    struct Split {
        std::string word;
        LONG letters;
        bool hyphen;
    };
    auto splits = [&] {
        std::vector<Split> found;
        EXPECT_TRUE(story->LayoutThroughFrame(0));
        const std::string text(static_cast<LPCSTR>(m_pTitle->GetText()));
        auto isLetter = [&](LONG i) {
            return i >= 0 && i < static_cast<LONG>(text.size()) && std::isalpha(static_cast<unsigned char>(text[static_cast<size_t>(i)]));
        };
        for (LONG l = 0; l < story->LineCount(); ++l) {
            LONG start = 0, end = 0;
            EXPECT_TRUE(story->GetLineRange(l, &start, &end));
            if (!isLetter(end) || !isLetter(end + 1))
                continue;
            LONG first = end, last = end + 1;
            while (isLetter(first - 1))
                --first;
            while (isLetter(last + 1))
                ++last;
            std::string word = text.substr(static_cast<size_t>(first), static_cast<size_t>(last - first + 1));
            word[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(word[0])));
            found.push_back(Split{word, end - first + 1, (story->Line(l)->lineFlags & kTxtLineHyphen) != 0});
        }
        return found;
    };
    ASSERT_TRUE(splits().empty()) << "without hyphenation words go whole to the next line";
    ASSERT_GT(story->LineCount(), 3);

    const int nSteps = undoSteps();
    nestedSteps().push_back([](HWND hPara) {
        auto* pSheet = dynamic_cast<CPSheetPara*>(CWnd::FromHandlePermanent(hPara));
        ASSERT_NE(pSheet, nullptr);
        pSheet->SetActivePage(pSheet->GetSpacingPage());
        ::SendDlgItemMessage(pSheet->GetSpacingPage()->GetSafeHwnd(), CPageSpacing::IDC_HYPHENATE, BM_CLICK, 0, 0);
        ::PostMessage(hPara, WM_COMMAND, IDOK, 0);
    });
    sheetSteps().push_back([](HWND hSheet) { pressOnTextPage(hSheet, WTextPage::IDC_PARAGRAPH); });
    sheetSteps().push_back([](HWND hSheet) { ::PostMessage(hSheet, WM_COMMAND, IDOK, 0); });
    command(ID_TEXT_ATTRIBUTES);
    ASSERT_TRUE(sheetSteps().empty());
    ASSERT_TRUE(nestedSteps().empty());
    EXPECT_EQ(undoSteps(), nSteps + 1);

    const std::vector<Split> hyphenated = splits();
    EXPECT_FALSE(hyphenated.empty()) << "a long word is hyphenated";
    for (const Split& split : hyphenated) {
        SCOPED_TRACE(split.word + " after " + std::to_string(split.letters));
        EXPECT_TRUE(split.hyphen);
        const auto& allowed = patternBreaks.at(split.word);
        EXPECT_NE(std::find(allowed.begin(), allowed.end(), split.letters), allowed.end());
    }

    command(ID_EDIT_UNDO);
    EXPECT_TRUE(splits().empty());
    if (CProofEngine* engine = TxtGetProofEngine(story->environment()))
        engine->CloseConnection();
}

// The sheet shows the engine's shifts (percent of the size) in world units and hands back what
// the user typed in world units: a tenth of the size down is stored as -10 % and shows again as
// that length.
TEST_F(ShowViewFormatTest, TheCharacterSheetShowsAndTakesShiftsInWorldUnits)
{
    FrameIdleSteps idle(m_hFrame);
    TextAttrSet set{};
    m_pTitle->GetAttrSet(&set);
    ASSERT_GT(set.size, 0);
    const LONG nTenth = set.size / 10;
    sheetSteps().push_back([nTenth](HWND hSheet) {
        auto* pSheet = dynamic_cast<CPSheetChar*>(CWnd::FromHandlePermanent(hSheet));
        ASSERT_NE(pSheet, nullptr);
        HWND hAlg = pSheet->GetAlgPage()->GetSafeHwnd();
        NbxSetValue(hAlg, CDlgAlgTab::IDC_SHIFT2, -nTenth, -1);
        ::SendMessage(hAlg, WM_COMMAND, MAKEWPARAM(CDlgAlgTab::IDC_SHIFT2, NBXN_COMMIT),
                      reinterpret_cast<LPARAM>(::GetDlgItem(hAlg, CDlgAlgTab::IDC_SHIFT2)));
        ::PostMessage(hSheet, WM_COMMAND, IDOK, 0);
    });
    command(ID_TEXT_CHARACTER_SHEET);
    m_pTitle->GetAttrSet(&set);
    EXPECT_TRUE(set.marks & kTxtMarkVertOffset);
    EXPECT_EQ(set.vertOffset, -10);

    double dShown = 0;
    sheetSteps().push_back([&dShown](HWND hSheet) {
        auto* pSheet = dynamic_cast<CPSheetChar*>(CWnd::FromHandlePermanent(hSheet));
        ASSERT_NE(pSheet, nullptr);
        dShown = NbxGetValue(pSheet->GetAlgPage()->GetSafeHwnd(), CDlgAlgTab::IDC_SHIFT2, -1);
        ::PostMessage(hSheet, WM_COMMAND, IDCANCEL, 0);
    });
    command(ID_TEXT_CHARACTER_SHEET);
    EXPECT_NEAR(dShown, -nTenth, 1);
}

// The bullet dialog, from its command or from the bullet toggle with Ctrl held, gives the
// selected text the bullet it is closed with, in one undo step; Cancel changes nothing.
TEST_F(ShowViewFormatTest, TheBulletDialogGivesTheSelectedTextItsBullet)
{
    FrameIdleSteps idle(m_hFrame);
    // The program's dialogs come from the resource library, as the application sets it up.
    const HINSTANCE hPrevious = AfxGetResourceHandle();
    AfxSetResourceHandle(ResGetResourceInstance());
    EXPECT_EQ(CommandState(m_pView, ID_TEXT_BULLET_DIALOG).m_bEnabled, TRUE);
    const std::vector<uint8_t> before = Stored();
    const int nSteps = undoSteps();
    auto close = [](bool bBullet, int nAnswer) {
        sheetSteps().push_back([bBullet, nAnswer](HWND hDialog) {
            ::CheckDlgButton(hDialog, CBulletDialog::IDC_BULLET_CHECK, bBullet ? BST_CHECKED : BST_UNCHECKED);
            ::PostMessage(hDialog, WM_COMMAND, static_cast<WPARAM>(nAnswer), 0);
        });
    };

    close(true, IDCANCEL);
    command(ID_TEXT_BULLET_DIALOG);
    EXPECT_TRUE(sheetSteps().empty());
    EXPECT_EQ(Stored(), before);
    EXPECT_EQ(undoSteps(), nSteps);

    close(true, IDOK);
    command(ID_TEXT_BULLET_DIALOG);
    EXPECT_TRUE(sheetSteps().empty());
    EXPECT_TRUE(TxtHasBullet(m_pTitle->GetStory(), 0));
    EXPECT_TRUE(TxtHasBullet(m_pTitle->GetStory(), 1));
    EXPECT_EQ(undoSteps(), nSteps + 1);
    EXPECT_EQ(CurrentUndoName(m_pDoc), IDS_UNDO_TEXT);
    command(ID_EDIT_UNDO);
    EXPECT_EQ(Stored(), before);

    // With Ctrl held the toggle opens the dialog: cancelled, no bullet comes.
    BYTE keys[256] = {};
    ::GetKeyboardState(keys);
    keys[VK_CONTROL] = 0x80;
    ::SetKeyboardState(keys);
    close(true, IDCANCEL);
    command(ID_TEXT_BULLET);
    keys[VK_CONTROL] = 0;
    ::SetKeyboardState(keys);
    EXPECT_TRUE(sheetSteps().empty());
    EXPECT_EQ(Stored(), before);
    AfxSetResourceHandle(hPrevious);
}

} // namespace
} // namespace viewtest
