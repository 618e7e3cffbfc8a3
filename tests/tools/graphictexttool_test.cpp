// The graphic text tool on a slide view: a click and typing make a new graphic text as one undo
// step, a click away from an empty new text leaves nothing, a click on a text edits it in place
// as one step, the text's own undo works while it is edited, the text is hit anywhere in its
// box while the tool is current, the style commands act on the selection, find and replace
// work through the modeless dialog, and a click on a text along a path finds the letter there
// and typing into it repaints it where its letters stand.
#include "tests/tools/pagetooltest.h"
#include "tests/views/modalsteps.h"

#include "controls/nbx.h"
#include "foundation/res.h"
#include "platform/framework/app.h"
#include "platform/framework/propertysheet.h"
#include "textui/textpage.h"
#include "platform/window/testhooks.h"
#include "tests/textui/proofsetup.h"
#include "text/textproof.h"
#include "textui/changecasedlg.h"
#include "textui/proofing/proofengine.h"
#include "textui/proofing/proofrdr.h"
#include "textui/proofing/thesaurus.h"

#include "graphics/graphicselection.h"
#include "objects/geotext.h"
#include "objects/graphictext.h"
#include "objects/objectkind.h"
#include "objects/textservices.h"
#include "platform/framework/findreplacedialog.h"
#include "platform/window/window.h"
#include "tests/text/storypoints.h"
#include "tests/text/textfixture.h"
#include "text/texteditops.h"
#include "tools/editor/edittoolmanager.h"
#include "tools/editor/geotexttool.h"
#include "tools/graphictexttool.h"
#include "tools/pageeditorhost.h"
#include "views/showtool.h"
#include "views/toolids.h"
#include "views/viewids.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace viewtest {
namespace {

class GraphicTextToolTest : public PageToolTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_fonts.Started());
        WGeoText::DoneTextEnv();
        ASSERT_TRUE(TextServicesShutdown());
        PageToolTest::SetUp();
    }
    void TearDown() override
    {
        PageToolTest::TearDown();
        WGeoText::DoneTextEnv();
        TextServicesShutdown();
    }

    void type(const char* psz)
    {
        testing_support::KeyText(psz);
        Pump();
    }
    // The graphic text of a frame, or null.
    static WGraphicText* textOf(CFrame* pFrame)
    {
        auto* pDrawFrame = dynamic_cast<CDrawObjectFrame*>(pFrame);
        CDrawObject* pContent = pDrawFrame ? pDrawFrame->GetContent() : nullptr;
        return pContent ? dynamic_cast<WGraphicText*>(pContent->GetGraphicObject()) : nullptr;
    }
    static std::string textIn(const WGeoText* pGeo)
    {
        std::string s;
        const CTextPara& para = *pGeo->GetStory()->Paragraph(0);
        for (LONG i = 0; i < para.length(); ++i)
            s.push_back(static_cast<char>(para.CellAt(i)->code));
        return s;
    }
    WGeoTextTool* editorTool()
    {
        return dynamic_cast<WGeoTextTool*>(m_pView->GetEditorHost()->GetToolManager()->GetCurrentTool());
    }
    // Where the story's frame 1 puts the start of the character of its first line, in world units.
    static POINT letterOnPath(CTextStory* pStory, LONG nIndex) { return texttest::CharacterStart(pStory, 1, nIndex); }
    // Makes "Hello" and lays it along the fixture's rectangle; answers its laid-out story, or
    // null.
    CTextStory* helloAlongTheRectangle()
    {
        WGraphicText* pText = textOf(makeHello());
        auto* pRect = static_cast<WGraphicObject*>(m_pShape->GetContent()->GetGraphicObject());
        if (!pText || !pText->FitToPathObject(pRect, WGraphicSelection::DefaultFitSettings()))
            return nullptr;
        CTextStory* pStory = pText->GetGeoText()->GetStory();
        return pStory->LayoutThroughFrame(0) ? pStory : nullptr;
    }
    // A point of the slide clear of the fixture's objects.
    POINT emptyPlace() { return device(POINT{-1200000, -600000}); }

    // Makes a graphic text "Hello" with the tool and clicks it away; answers its frame.
    CFrame* makeHello()
    {
        command(ID_TOOL_GRAPHIC_TEXT);
        click(emptyPlace());
        type("Hello");
        click(device(POINT{1200000, 800000}));
        return m_pSlide->GetChildAt(m_pSlide->GetChildCount() - 1);
    }

    texttest::FontListScope m_fonts{
        {{"Liberation Sans", false, kFMStyleNormal | kTxtFaceBold | kTxtFaceItalic}}};
};

TEST_F(GraphicTextToolTest, TypingAfterAClickMakesANewTextAsOneUndoStep)
{
    EXPECT_TRUE(CommandState(m_pView, ID_FLYOUT_TEXT_TOOLS).m_bEnabled);
    EXPECT_EQ(CommandState(m_pView, ID_FLYOUT_TEXT_TOOLS).m_nCheck, 0);
    command(ID_TOOL_GRAPHIC_TEXT);
    EXPECT_EQ(GetCurrentToolType(m_pView), ToolGraphicText);
    EXPECT_EQ(CommandState(m_pView, ID_FLYOUT_TEXT_TOOLS).m_nCheck, 1);
    EXPECT_EQ(CommandState(m_pView, ID_TOOL_GRAPHIC_TEXT).m_nCheck, 1);
    EXPECT_EQ(GraphicTextHitByBounds, 1);
    const std::vector<BYTE> before = storedBytes();
    const int nChildren = m_pSlide->GetChildCount();
    click(emptyPlace());
    ASSERT_NE(editorTool(), nullptr);
    ASSERT_TRUE(editorTool()->IsEditing());
    type("Hi there");
    // Nothing goes to the document while the text is typed.
    EXPECT_EQ(m_pSlide->GetChildCount(), nChildren);
    click(device(POINT{1200000, 800000}));
    ASSERT_EQ(m_pSlide->GetChildCount(), nChildren + 1);
    WGraphicText* pText = textOf(m_pSlide->GetChildAt(nChildren));
    ASSERT_NE(pText, nullptr);
    EXPECT_EQ(textIn(pText->GetGeoText()), "Hi there");
    // Held by a text wrapper, so that find, spelling and the font collection reach it.
    EXPECT_TRUE(m_pSlide->GetChildAt(nChildren)->IsKind(KindMiniTextObject));
    // The text starts where the click was.
    WorldRect b;
    pText->GetGeoText()->GetBounds(&b);
    const POINT at = world(emptyPlace());
    EXPECT_NEAR(b.left, at.x, pixel());
    EXPECT_EQ(CurrentUndoName(m_pDoc), IDS_UNDO_NEW_SHAPE);
    expectUndoRedo(before, "new text");
    command(ID_SELECT_TOOL);
    EXPECT_EQ(GraphicTextHitByBounds, 0);
}

TEST_F(GraphicTextToolTest, AClickAwayFromAnEmptyNewTextLeavesNothing)
{
    command(ID_TOOL_GRAPHIC_TEXT);
    const std::vector<BYTE> before = storedBytes();
    const UINT nUndo = CurrentUndoName(m_pDoc);
    click(emptyPlace());
    click(device(POINT{1200000, 800000}));
    command(ID_SELECT_TOOL);
    EXPECT_EQ(storedBytes(), before);
    EXPECT_EQ(CurrentUndoName(m_pDoc), nUndo);
}

TEST_F(GraphicTextToolTest, EditingAnExistingTextInPlaceIsOneStepAndItsOwnUndoWorksMeanwhile)
{
    CFrame* pFrame = makeHello();
    WGraphicText* pText = textOf(pFrame);
    ASSERT_NE(pText, nullptr);
    const std::vector<BYTE> before = storedBytes();
    // A click beside the last letter's ink picks the text: it is hit anywhere in its box.
    WorldRect b;
    pText->GetBounds(&b);
    const POINT corner = device(POINT{b.right, b.bottom});
    click(POINT{corner.x - 1, corner.y - 1});
    ASSERT_TRUE(editorTool()->IsEditing());
    key(VK_END, true);
    key(VK_END, false);
    type(" world");
    EXPECT_EQ(textIn(editorTool()->GetText()), "Hello world");
    // Undo while editing takes back the story's own last step only.
    command(ID_EDIT_UNDO);
    EXPECT_NE(textIn(editorTool()->GetText()), "Hello world");
    command(ID_EDIT_REDO);
    EXPECT_EQ(textIn(editorTool()->GetText()), "Hello world");
    // A click away ends the edit and starts a new text there.
    click(device(POINT{1200000, 800000}));
    EXPECT_EQ(textIn(editorTool()->GetText()), "");
    EXPECT_EQ(textIn(textOf(pFrame)->GetGeoText()), "Hello world");
    EXPECT_EQ(CurrentUndoName(m_pDoc), IDS_UNDO_GEOMETRY);
    command(ID_SELECT_TOOL);
    expectUndoRedo(before, "edited text");
}

// A double click with the select tool on a graphic text switches to the graphic text tool,
// which edits that text from the same press.
TEST_F(GraphicTextToolTest, ADoubleClickWithTheSelectToolEditsAGraphicText)
{
    CFrame* pFrame = makeHello();
    command(ID_SELECT_TOOL);
    const std::vector<BYTE> before = storedBytes();
    WorldRect b;
    textOf(pFrame)->GetBounds(&b);
    doubleClick(device(POINT{(b.left + b.right) / 2, (b.top + b.bottom) / 2}));
    EXPECT_EQ(GetCurrentToolType(m_pView), ToolGraphicText);
    EXPECT_EQ(CommandState(m_pView, ID_FLYOUT_TEXT_TOOLS).m_nCheck, 1);
    ASSERT_NE(editorTool(), nullptr);
    ASSERT_TRUE(editorTool()->IsEditing());
    key(VK_END, true);
    key(VK_END, false);
    type("!");
    EXPECT_EQ(textIn(editorTool()->GetText()), "Hello!");
    command(ID_SELECT_TOOL);
    EXPECT_EQ(textIn(textOf(pFrame)->GetGeoText()), "Hello!");
    expectUndoRedo(before, "double-clicked text");
}

TEST_F(GraphicTextToolTest, StyleCommandsActOnTheSelectionAndTheUpdateShowsThem)
{
    command(ID_TOOL_GRAPHIC_TEXT);
    click(emptyPlace());
    type("Bold");
    // Select everything typed.
    testing_support::KeyStroke(VK_HOME, true);
    Pump();
    ASSERT_TRUE(editorTool()->HasTextSelection());
    EXPECT_EQ(CommandState(m_pView, ID_TEXT_BOLD).m_nCheck, 0);
    command(ID_TEXT_BOLD);
    EXPECT_EQ(CommandState(m_pView, ID_TEXT_BOLD).m_nCheck, 1);
    TextAttrSet set{};
    ASSERT_TRUE(editorTool()->GetTextAttributes(&set, 0));
    EXPECT_EQ(set.styleWord & kTxtStyleFace, kTxtFaceBold);
    command(ID_TEXT_ALIGN_RIGHT);
    EXPECT_EQ(CommandState(m_pView, ID_TEXT_ALIGN_RIGHT).m_nCheck, 1);
    EXPECT_FALSE(CommandState(m_pView, ID_TEXT_ALIGN_RIGHT).m_bEnabled);
    EXPECT_TRUE(CommandState(m_pView, ID_TEXT_ALIGN_LEFT).m_bEnabled);
    CString selected;
    ASSERT_TRUE(editorTool()->GetSelectedText(&selected));
    EXPECT_EQ(std::string(selected), "Bold");
}

TEST_F(GraphicTextToolTest, ANewTextStartsWithTheDefaultTabStops)
{
    command(ID_TOOL_GRAPHIC_TEXT);
    click(emptyPlace());
    type("x");
    TextAttrSet set{};
    ASSERT_TRUE(editorTool()->GetTextAttributes(&set, 0));
    // A stop every half inch (the settings' default spacing), half of the 64 stops a paragraph
    // holds, so that stops can still be added.
    ASSERT_EQ(set.tabCount, 32);
    EXPECT_EQ(set.tabStops[0].position, 127000);
    EXPECT_EQ(set.tabStops[31].position, 32 * 127000);
}

// The keys of the edited text as its key map has them: Shift+Backspace deletes nothing,
// Shift+Delete deletes only a selection, Ctrl+Page Down goes to the end of the text and Ctrl+Page
// Up to its start; Page Up alone does nothing.
TEST_F(GraphicTextToolTest, TheKeysOfAnEditedTextFollowTheKeyMap)
{
    makeHello();
    command(ID_TOOL_GRAPHIC_TEXT);
    WorldRect b;
    textOf(m_pSlide->GetChildAt(m_pSlide->GetChildCount() - 1))->GetBounds(&b);
    click(device(POINT{(b.left + b.right) / 2, (b.top + b.bottom) / 2}));
    ASSERT_NE(editorTool(), nullptr);
    ASSERT_TRUE(editorTool()->IsEditing());
    CTextStory* pStory = editorTool()->GetText()->GetStory();
    const auto caret = [&] {
        LONG nPara = 0, nOffset = 0;
        TxtGetCaret(pStory, &nPara, &nOffset);
        return nOffset;
    };
    const auto press = [&](int vk, bool shift, bool ctrl) {
        testing_support::KeyStroke(vk, shift, ctrl);
        Pump();
    };
    press(VK_PRIOR, false, true);
    EXPECT_EQ(caret(), 0);
    press(VK_NEXT, false, true);
    EXPECT_EQ(caret(), 5);
    press(VK_PRIOR, false, false);
    EXPECT_EQ(caret(), 5) << "Page Up alone";
    press(VK_HOME, false, false);
    press(VK_DELETE, true, false);
    EXPECT_EQ(textIn(editorTool()->GetText()), "Hello") << "Shift+Delete without a selection";
    press(VK_RIGHT, true, false);
    press(VK_RIGHT, true, false);
    press(VK_BACK, true, false);
    EXPECT_EQ(textIn(editorTool()->GetText()), "Hello") << "Shift+Backspace";
    press(VK_DELETE, true, false);
    EXPECT_EQ(textIn(editorTool()->GetText()), "llo") << "Shift+Delete on the selection";
}

TEST_F(GraphicTextToolTest, FindAndReplaceWorkOnTheTextThroughTheModelessDialog)
{
    command(ID_TOOL_GRAPHIC_TEXT);
    click(emptyPlace());
    type("one two one");
    WGeoTextTool* pTool = editorTool();
    command(ID_REPLACE);
    ASSERT_TRUE(pTool->IsFindOpen());
    // While it is open the commands are disabled.
    EXPECT_FALSE(CommandState(m_pView, ID_REPLACE).m_bEnabled);
    EXPECT_FALSE(CommandState(m_pView, ID_FIND).m_bEnabled);
    CFindReplaceDialog dialog;
    strcpy(dialog.m_fr.lpstrFindWhat, "one");
    strcpy(dialog.m_fr.lpstrReplaceWith, "1");
    dialog.m_fr.Flags = FR_REPLACEALL;
    pTool->OnFindReplace(&dialog);
    EXPECT_EQ(textIn(pTool->GetText()), "1 two 1");
    dialog.m_fr.Flags = FR_DIALOGTERM;
    pTool->OnFindReplace(&dialog);
    EXPECT_FALSE(pTool->IsFindOpen());
}

TEST_F(GraphicTextToolTest, TheFindDialogGoesWithTheTool)
{
    command(ID_TOOL_GRAPHIC_TEXT);
    click(emptyPlace());
    type("text");
    command(ID_FIND);
    ASSERT_NE(editorTool()->GetFindDialog(), nullptr);
    const HWND hDialog = editorTool()->GetFindDialog()->GetSafeHwnd();
    ASSERT_TRUE(::IsWindow(hDialog));
    // The dialog names the tool as its custom data: closing the view, and with it the tool,
    // closes the dialog, so that no notification can reach the tool afterwards.
    ::DestroyWindow(m_hFrame);
    Pump();
    m_pFrame = nullptr;
    m_hFrame = nullptr;
    EXPECT_FALSE(::IsWindow(hDialog));
}

class TextSheetApp : public CWinApp {
};

// While a text is edited, the object properties command shows the text's own sheet of fill,
// outline and text pages; a size chosen on the text page applies to the selected characters
// when the sheet is confirmed, and the edit goes to the document as one step. Cancel changes
// nothing.
TEST_F(GraphicTextToolTest, TheTextsSheetFormatsTheSelectionAndCancelChangesNothing)
{
    TextSheetApp app;
    app.m_pMainWnd = m_pFrame;
    const HINSTANCE hPrevious = AfxGetResourceHandle();
    AfxSetResourceHandle(ResGetResourceInstance());
    FrameIdleSteps idle(m_hFrame);
    CFrame* pFrame = makeHello();
    const std::vector<BYTE> before = storedBytes();
    WorldRect b;
    textOf(pFrame)->GetBounds(&b);
    const POINT inside = device(POINT{b.left + (b.right - b.left) / 2, b.bottom + (b.top - b.bottom) / 2});
    click(inside);
    ASSERT_TRUE(editorTool()->IsEditing());
    // The last two letters selected.
    testing_support::KeyStroke(VK_END, false);
    Pump();
    for (int i = 0; i < 2; ++i) {
        testing_support::KeyStroke(VK_LEFT, true);
        Pump();
    }
    ASSERT_TRUE(editorTool()->HasTextSelection());
    TextAttrSet set{};
    ASSERT_TRUE(editorTool()->GetTextAttributes(&set, 0));
    const LONG nSize = set.size;
    ASSERT_TRUE(CommandState(m_pView, ID_GRAPHIC_PROPERTIES).m_bEnabled);

    auto pages = [](HWND hSheet) {
        std::vector<std::string> names;
        auto* pSheet = dynamic_cast<CPropertySheet*>(CWnd::FromHandlePermanent(hSheet));
        for (int i = 0; pSheet && i < pSheet->GetPageCount(); ++i)
            names.push_back(pSheet->GetPage(i)->GetRuntimeClass()->m_lpszClassName);
        return names;
    };
    std::vector<std::string> shown;
    // Cancel after a change: nothing.
    auto typeSize = [](HWND hSheet) {
        auto* pSheet = dynamic_cast<CPropertySheet*>(CWnd::FromHandlePermanent(hSheet));
        ASSERT_NE(pSheet, nullptr);
        pSheet->SetActivePage(2);
        HWND hPage = pSheet->GetPage(2)->GetSafeHwnd();
        ASSERT_NE(hPage, nullptr);
        NbxSetValue(hPage, WTextPage::IDC_SIZE_BOX, 36, UNIT_POINT);
        ::SendMessage(hPage, WM_COMMAND, MAKEWPARAM(WTextPage::IDC_SIZE_BOX, NBXN_COMMIT),
                      reinterpret_cast<LPARAM>(::GetDlgItem(hPage, WTextPage::IDC_SIZE_BOX)));
    };
    sheetSteps().push_back([&](HWND hSheet) {
        shown = pages(hSheet);
        typeSize(hSheet);
        ::PostMessage(hSheet, WM_COMMAND, IDCANCEL, 0);
    });
    command(ID_GRAPHIC_PROPERTIES);
    EXPECT_TRUE(sheetSteps().empty());
    EXPECT_EQ(shown, (std::vector<std::string>{"WGSFillPage", "WGSOutlinePage", "WGeoTextPage"}));
    ASSERT_TRUE(editorTool()->GetTextAttributes(&set, 0));
    EXPECT_EQ(set.size, nSize);

    // OK after the change: the selected letters take the size, the others keep theirs.
    sheetSteps().push_back([&](HWND hSheet) {
        typeSize(hSheet);
        ::PostMessage(hSheet, WM_COMMAND, IDOK, 0);
    });
    command(ID_GRAPHIC_PROPERTIES);
    EXPECT_TRUE(sheetSteps().empty());
    ASSERT_TRUE(editorTool()->GetTextAttributes(&set, 0));
    EXPECT_EQ(set.size, 36 * 254000 / 72);
    CTextStory* pStory = editorTool()->GetText()->GetStory();
    TxtSetCaret(pStory, nullptr, 0, 0);
    TxtSetSelectionEnd(pStory, nullptr, 0, 3);
    ASSERT_TRUE(editorTool()->GetTextAttributes(&set, 0));
    EXPECT_EQ(set.size, nSize);
    click(device(POINT{1200000, 800000}));
    command(ID_SELECT_TOOL);
    EXPECT_EQ(CurrentUndoName(m_pDoc), IDS_UNDO_GEOMETRY);
    expectUndoRedo(before, "sized letters");
    AfxSetResourceHandle(hPrevious);
    app.m_pMainWnd = nullptr;
}

// The thesaurus replaces the selected word with the one chosen; change case runs its dialog on
// the selected letters: upper case chosen, they change and the rest stays; a spelling pass from the caret stops at a misspelled word of the edited text and
// the proofreading dialog's change corrects it. The new text goes to the document with both as
// one step.
TEST_F(GraphicTextToolTest, ChangeCaseAndSpellingActOnTheEditedText)
{
    ProofSetup proofing;
    TextSheetApp app;
    app.m_pMainWnd = m_pFrame;
    const HINSTANCE hPrevious = AfxGetResourceHandle();
    AfxSetResourceHandle(ResGetResourceInstance());
    platform::WinTestAnswerMessageBox(nullptr, IDOK);
    FrameIdleSteps idle(m_hFrame);
    const std::vector<BYTE> before = storedBytes();
    const int nChildren = m_pSlide->GetChildCount();
    command(ID_TOOL_GRAPHIC_TEXT);
    // The tool bar's spelling button follows the spelling command, with or without a text.
    EXPECT_EQ(CommandState(m_pView, ID_TEXT_SPELLING_BUTTON).m_bEnabled,
              CommandState(m_pView, ID_TEXT_SPELLING).m_bEnabled);
    click(emptyPlace());
    type("teh large");
    CTextStory* pStory = editorTool()->GetText()->GetStory();
    TxtSetCaret(pStory, nullptr, 0, 4);
    TxtSetSelectionEnd(pStory, nullptr, 0, 9);
    for (UINT nId : {ID_TEXT_CHANGE_CASE, ID_TEXT_SPELLING, ID_TEXT_SPELLING_BUTTON, ID_TEXT_THESAURUS,
                     ID_TEXT_CHARACTER_SHEET})
        EXPECT_TRUE(CommandState(m_pView, nId).m_bEnabled) << nId;

    // The thesaurus looks the selected word up; its replacement takes the selection's place
    // and stays selected.
    std::string looked;
    sheetSteps().push_back([&](HWND hDialog) {
        char text[64] = {};
        ::GetDlgItemText(hDialog, CThesaurusDlg::IDC_HISTORY, text, sizeof(text));
        looked = text;
        ::SetDlgItemText(hDialog, CThesaurusDlg::IDC_REPLACEMENT, "big");
        ::SendMessage(hDialog, WM_COMMAND, MAKEWPARAM(CThesaurusDlg::IDC_REPLACE, BN_CLICKED), 0);
    });
    command(ID_TEXT_THESAURUS);
    EXPECT_TRUE(sheetSteps().empty());
    EXPECT_EQ(looked, "large");
    EXPECT_EQ(textIn(editorTool()->GetText()), "teh big");
    ASSERT_TRUE(editorTool()->HasTextSelection());

    sheetSteps().push_back([](HWND hDialog) {
        ::CheckRadioButton(hDialog, CDlgChangeCase::IDC_FIRST_KIND, CDlgChangeCase::IDC_FIRST_KIND + kTxtCaseToggle,
                           CDlgChangeCase::IDC_FIRST_KIND + kTxtCaseUpper);
        ::SendMessage(hDialog, WM_COMMAND, MAKEWPARAM(CDlgChangeCase::IDC_FIRST_KIND + kTxtCaseUpper, BN_CLICKED),
                      reinterpret_cast<LPARAM>(::GetDlgItem(hDialog, CDlgChangeCase::IDC_FIRST_KIND + kTxtCaseUpper)));
        ::PostMessage(hDialog, WM_COMMAND, IDOK, 0);
    });
    command(ID_TEXT_CHANGE_CASE);
    EXPECT_TRUE(sheetSteps().empty());
    EXPECT_EQ(textIn(editorTool()->GetText()), "teh BIG");

    // From the caret at the start, by the tool bar's button: the pass stops at "teh" and the
    // dialog changes it.
    TxtSetCaret(pStory, nullptr, 0, 0);
    command(ID_TEXT_SPELLING_BUTTON);
    CProofEngine* pEngine = TxtGetProofEngine(pStory->environment());
    ASSERT_NE(pEngine, nullptr);
    ASSERT_NE(pEngine->Dialog(), nullptr);
    std::string suggestion;
    pEngine->Dialog()->GetSelectedSuggestion(suggestion);
    EXPECT_EQ(suggestion, "the");
    ::SendMessage(pEngine->Dialog()->GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(CDlgProofRdr::IDC_CHANGE, BN_CLICKED), 0);
    Pump();
    EXPECT_EQ(pEngine->Dialog(), nullptr);
    EXPECT_EQ(textIn(editorTool()->GetText()), "the BIG");

    click(device(POINT{1200000, 800000}));
    command(ID_SELECT_TOOL);
    ASSERT_EQ(m_pSlide->GetChildCount(), nChildren + 1);
    EXPECT_EQ(textIn(textOf(m_pSlide->GetChildAt(nChildren))->GetGeoText()), "the BIG");
    EXPECT_EQ(CurrentUndoName(m_pDoc), IDS_UNDO_NEW_SHAPE);
    expectUndoRedo(before, "corrected text");
    AfxSetResourceHandle(hPrevious);
    app.m_pMainWnd = nullptr;
    platform::WinTestClearAnswers();
}

// Letters typed into a text along a path follow the path: twenty letters typed after the "H"
// of "Hello" laid along the top of the rectangle (600000 wide, 500000 high, its outline taken
// from its top left corner) each take the next place along it, so the text runs on round the
// top right corner.
TEST_F(GraphicTextToolTest, TypingIntoATextAlongAPathFitsTheLettersToThePath)
{
    CTextStory* pStory = helloAlongTheRectangle();
    ASSERT_NE(pStory, nullptr);
    command(ID_TOOL_GRAPHIC_TEXT);
    click(device(letterOnPath(pStory, 1)));
    ASSERT_NE(editorTool(), nullptr);
    ASSERT_TRUE(editorTool()->IsEditing());
    type("XXXXXXXXXXXXXXXXXXXX");
    CTextStory* pEdited = editorTool()->GetText()->GetStory();
    ASSERT_EQ(textIn(editorTool()->GetText()), "HXXXXXXXXXXXXXXXXXXXXello");
    ASSERT_TRUE(TxtHasPath(pEdited));
    // Each letter stands further along the path than the one before it.
    CTextPara& para = *pEdited->Paragraph(0);
    for (LONG i = 1; i < para.length(); ++i) {
        ASSERT_NE(para.PlacementAt(i), nullptr);
        EXPECT_GT(para.PlacementAt(i)->pathDistance, para.PlacementAt(i - 1)->pathDistance)
            << "letter " << i;
    }
    EXPECT_GT(para.PlacementAt(para.length() - 1)->pathDistance, 600000)
        << "the text went round the corner";
}

// The shape edit tool on a graphic text moves single characters: a press on the "e" of "Hello"
// selects it and a drag of it moves it alone, as one undo step; the other letters stay.
TEST_F(GraphicTextToolTest, TheShapeEditToolDragsOneLetterOfAGraphicText)
{
    CFrame* pFrame = makeHello();
    command(ID_SELECT_TOOL);
    WorldRect b;
    textOf(pFrame)->GetBounds(&b);
    click(device(POINT{(b.left + b.right) / 2, (b.top + b.bottom) / 2}));
    ASSERT_EQ(m_pView->GetSelection()->GetChildCount(), 1);
    const std::vector<BYTE> before = storedBytes();
    command(ID_TOOL_SHAPE_EDIT);
    CTextStory* pStory = textOf(pFrame)->GetGeoText()->GetStory();
    ASSERT_TRUE(pStory->LayoutThroughFrame(0));
    // Where "e" stands, a little above its baseline, and a drag of half an inch down.
    const LONG size = pStory->Line(0)->ascent;
    POINT at = letterOnPath(pStory, 1);
    at.x += size / 5;
    at.y += size / 3;
    const POINT from = device(at);
    const POINT to = device(POINT{at.x, at.y - 127000});
    drag({from, POINT{from.x, (from.y + to.y) / 2}, to});

    CTextStory* pMoved = textOf(pFrame)->GetGeoText()->GetStory();
    CTextPara& para = *pMoved->Paragraph(0);
    for (LONG i = 0; i < para.length(); ++i) {
        TextAttrSet set{};
        para.GetAttrsAt(i, set);
        if (i == 1)
            EXPECT_LT(set.vertOffset, 0) << "the e went down";
        else
            EXPECT_EQ(set.vertOffset, 0) << "letter " << i << " stays";
    }
    EXPECT_EQ(textIn(textOf(pFrame)->GetGeoText()), "Hello");
    command(ID_SELECT_TOOL);
    expectUndoRedo(before, "a letter moved");
}

} // namespace
} // namespace viewtest

namespace viewtest {
namespace {

// Laid along the top of the rectangle, a text is edited where its characters stand: a click at
// the start of its second letter puts the caret before that letter.
TEST_F(GraphicTextToolTest, AClickOnATextAlongAPathPutsTheCaretWhereTheLetterStands)
{
    CTextStory* pStory = helloAlongTheRectangle();
    ASSERT_NE(pStory, nullptr);
    // Where the path put the second letter, in world units.
    const POINT at = letterOnPath(pStory, 1);
    EXPECT_NEAR(at.y, kShapeRect.top, 50000);

    command(ID_TOOL_GRAPHIC_TEXT);
    click(device(at));
    ASSERT_NE(editorTool(), nullptr);
    ASSERT_TRUE(editorTool()->IsEditing());
    type("X");
    EXPECT_EQ(textIn(editorTool()->GetText()), "HXello");
}

// Typing into a text along a path repaints it at once where its letters stand, before and after
// the change: the first letter and the last one (moved along by the new letter) are repainted.
TEST_F(GraphicTextToolTest, TypingIntoATextAlongAPathRepaintsItOnThePath)
{
    CTextStory* pStory = helloAlongTheRectangle();
    ASSERT_NE(pStory, nullptr);
    const POINT first = device(letterOnPath(pStory, 0));
    const POINT last = device(letterOnPath(pStory, 4));

    command(ID_TOOL_GRAPHIC_TEXT);
    click(device(letterOnPath(pStory, 1)));
    ASSERT_NE(editorTool(), nullptr);
    ASSERT_TRUE(editorTool()->IsEditing());
    ::ValidateRect(m_hView, nullptr);
    platform::WinTestClearPaints();
    ASSERT_EQ(editorTool()->OnChar(m_pView->GetEditorHost(), 'X', 1, 0), 1);
    CTextStory* pEdited = editorTool()->GetText()->GetStory();
    ASSERT_TRUE(pEdited->LayoutThroughFrame(0));
    const POINT moved = device(letterOnPath(pEdited, 5));
    // The view is painted at once, over the area of the text before and after the change.
    RECT update{};
    for (const platform::WinTestPaintRecord& paint : platform::WinTestPaints())
        if (paint.hwnd == m_hView)
            ::UnionRect(&update, &update, &paint.rcPaint);
    for (POINT p : {first, last, moved})
        EXPECT_TRUE(::PtInRect(&update, p)) << p.x << "," << p.y << " outside " << update.left << ","
                                            << update.top << " " << update.right << "," << update.bottom;
}

} // namespace
} // namespace viewtest

namespace viewtest {
namespace {

// While a text along a path is edited, the line its baseline runs along is shown in black from
// the first change on, a repaint of the view draws it again, and leaving the edit takes it off
// (in white) and paints again what it covered. The text is laid along the rectangle with its
// baseline 100000 off the outline, so the line runs down the rectangle's right side 100000 to
// one side of it, clear of the letters along the top.
TEST_F(GraphicTextToolTest, EditingATextAlongAPathShowsTheLineItsBaselineRunsAlong)
{
    constexpr LONG kDistance = 100000;
    WGraphicText* pText = textOf(makeHello());
    ASSERT_NE(pText, nullptr);
    auto* pRect = static_cast<WGraphicObject*>(m_pShape->GetContent()->GetGraphicObject());
    TextPathFit fit = WGraphicSelection::DefaultFitSettings();
    fit.words[kTxtFitVertical] = 0;
    fit.words[kTxtFitDistance] = kDistance;
    ASSERT_TRUE(pText->FitToPathObject(pRect, fit));
    CTextStory* pStory = pText->GetGeoText()->GetStory();
    ASSERT_TRUE(pStory->LayoutThroughFrame(0));
    m_pView->Invalidate(FALSE);
    Pump();

    const LONG midY = (kShapeRect.top + kShapeRect.bottom) / 2;
    const POINT sides[2] = {device(POINT{kShapeRect.right + kDistance, midY}),
                            device(POINT{kShapeRect.right - kDistance, midY})};
    // Whether the side's line is drawn in black there (a pixel either way of the point).
    auto black = [&](int side) {
        for (int dx = -1; dx <= 1; ++dx)
            if (PixelAtDevice(m_pView, POINT{sides[side].x + dx, sides[side].y}) == RGB(0, 0, 0))
                return true;
        return false;
    };
    auto blackSides = [&] { return (black(0) ? 1 : 0) + (black(1) ? 1 : 0); };
    const COLORREF before[2] = {PixelAtDevice(m_pView, sides[0]), PixelAtDevice(m_pView, sides[1])};
    ASSERT_EQ(blackSides(), 0);

    command(ID_TOOL_GRAPHIC_TEXT);
    click(device(letterOnPath(pStory, 1)));
    ASSERT_NE(editorTool(), nullptr);
    ASSERT_TRUE(editorTool()->IsEditing());
    EXPECT_EQ(blackSides(), 0) << "no line before the first change";
    type("X");
    ASSERT_EQ(textIn(editorTool()->GetText()), "HXello");
    EXPECT_EQ(blackSides(), 1) << "the line on one side of the outline";
    m_pView->Invalidate(FALSE);
    Pump();
    EXPECT_EQ(blackSides(), 1) << "the line drawn again by a repaint";

    click(emptyPlace());
    EXPECT_EQ(blackSides(), 0) << "the line taken off with the edit";
    EXPECT_EQ(PixelAtDevice(m_pView, sides[0]), before[0]);
    EXPECT_EQ(PixelAtDevice(m_pView, sides[1]), before[1]);
}

} // namespace
} // namespace viewtest
