// What a presentation takes from the running program: a new one starts with the default text
// attributes the user set while no presentation was open, and the Undo and Redo items of the
// Edit menu keep the shortcut the menu shows when their captions name the step.
#include "tests/app/apptestsupport.h"

#include "app/mainframe.h"
#include "document/drawobjectframe.h"
#include "document/frameselection.h"
#include "document/showdoc.h"
#include "document/transactionmanager.h"
#include "foundation/res.h"
#include "foundation/worldrect.h"
#include "graphics/transactionlist.h"
#include "objects/textattributes.h"
#include "platform/framework/frameworkids.h"
#include "platform/window/winuser.h"
#include "views/showview.h"
#include "views/viewids.h"

#include <string>

namespace {

constexpr UINT kFileNew = 33040;
constexpr UINT kIdsUndoCaption = 250;
constexpr UINT kIdsRedoCaption = 257;
constexpr UINT kIdsCtrlKeyName = 21599;

// The text of the menu bar's item with the id, as it shows once its popup has opened.
std::string menuItemText(CMainFrame* pFrame, UINT nId)
{
    HMENU hBar = ::GetMenu(pFrame->m_hWnd);
    for (int i = 0; i < ::GetMenuItemCount(hBar); ++i) {
        HMENU hPopup = ::GetSubMenu(hBar, i);
        if (!hPopup)
            continue;
        ::SendMessage(pFrame->m_hWnd, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(hPopup), static_cast<LPARAM>(i));
        char text[256] = {};
        if (::GetMenuString(hPopup, nId, text, sizeof text, MF_BYCOMMAND) > 0)
            return text;
    }
    return {};
}

// The key text after the tab, empty without one.
std::string shortcutOf(const std::string& text)
{
    const size_t nTab = text.find('\t');
    return nTab == std::string::npos ? std::string() : text.substr(nTab);
}

class ProgramDefaultsTest : public ShowAppTest {
protected:
    void SetUp() override
    {
        ShowAppTest::SetUp();
        ASSERT_TRUE(Start());
    }
    // File New; the new presentation's view.
    CShowView* NewPresentation()
    {
        Command(kFileNew);
        return dynamic_cast<CShowView*>(MainFrame()->GetActiveChildView());
    }
};

TEST_F(ProgramDefaultsTest, ANewPresentationTakesTheTextTogglesSetWhileNoneWasOpen)
{
    CTextAttributes before;
    MainFrame()->GetDefaultTextAttributes(before);
    Command(ID_TEXT_BOLD);
    Command(ID_TEXT_UNDERLINE);
    CTextAttributes program;
    MainFrame()->GetDefaultTextAttributes(program);
    ASSERT_NE(program.m_bBold, before.m_bBold);
    ASSERT_NE(program.m_bUnderline, before.m_bUnderline);

    CShowView* pView = NewPresentation();
    ASSERT_NE(pView, nullptr);
    const CTextAttributes* pNew = pView->GetDocument()->GetDefaultTextAttributes();
    ASSERT_NE(pNew, nullptr);
    EXPECT_EQ(pNew->m_bBold, program.m_bBold);
    EXPECT_EQ(pNew->m_bUnderline, program.m_bUnderline);
    EXPECT_EQ(pNew->m_bItalic, program.m_bItalic);
    EXPECT_EQ(pNew->m_nFont, program.m_nFont);
}

TEST_F(ProgramDefaultsTest, TheUndoAndRedoItemsNameTheStepAndKeepTheirShortcut)
{
    CShowView* pView = NewPresentation();
    ASSERT_NE(pView, nullptr);
    CShowDoc* pDoc = pView->GetDocument();

    // The keys of the program's accelerator table: Ctrl+Z and Ctrl+Y, Ctrl named by the
    // resource library.
    const std::string ctrl = ResLoadString(kIdsCtrlKeyName);
    const std::string undoKeys = "\t" + ctrl + "+Z";
    const std::string redoKeys = "\t" + ctrl + "+Y";
    EXPECT_EQ(shortcutOf(menuItemText(MainFrame(), ID_EDIT_UNDO)), undoKeys) << "nothing to undo yet";

    // A rectangle deleted with the Edit menu's Delete.
    CDrawObjectFrame* pShape = AddRedRectangle(pView, WorldRect{-500000, 400000, 500000, -400000});
    ASSERT_NE(pShape, nullptr);
    pView->GetSelection()->Select(pShape, 0, 1, 0);
    Command(ID_VIEW_CLEAR);
    WTransaction* pStep = pDoc->GetTransactionManager()->GetGraphicsList()->GetCurrent();
    ASSERT_NE(pStep, nullptr);
    const std::string stepName = ResLoadString(static_cast<UINT>(pStep->GetNameId()));
    EXPECT_EQ(menuItemText(MainFrame(), ID_EDIT_UNDO),
              std::string(ResLoadString(kIdsUndoCaption)) + stepName + undoKeys);

    Command(ID_EDIT_UNDO);
    EXPECT_EQ(menuItemText(MainFrame(), ID_EDIT_REDO),
              std::string(ResLoadString(kIdsRedoCaption)) + stepName + redoKeys);
    EXPECT_EQ(menuItemText(MainFrame(), ID_EDIT_UNDO), std::string(ResLoadString(kIdsUndoCaption)) + undoKeys)
        << "nothing left to undo";
}

} // namespace
