// Menus of the document/view application: the shared menu of the active document, the Window
// menu's list of documents, menu items updated through CCmdUI when a popup opens, and the
// accelerators of the frames.
#include "apptest.h"

#include "platform/framework/cmenu.h"
#include "platform/window/display.h"
#include "platform/window/menu.h"

namespace {

std::string ItemText(HMENU hMenu, UINT nPos)
{
    char text[128] = {};
    ::GetMenuString(hMenu, nPos, text, sizeof(text), MF_BYPOSITION);
    return text;
}

// The texts of a popup's items ("-" for a separator).
std::vector<std::string> Items(HMENU hMenu)
{
    std::vector<std::string> items;
    for (int i = 0; i < ::GetMenuItemCount(hMenu); ++i) {
        bool separator = (::GetMenuState(hMenu, static_cast<UINT>(i), MF_BYPOSITION) & MF_SEPARATOR) != 0;
        items.push_back(separator ? "-" : ItemText(hMenu, static_cast<UINT>(i)));
    }
    return items;
}

} // namespace

TEST_F(AppTest, ActiveDocumentBringsItsMenuAndTheWindowList)
{
    HMENU hDefault = ::GetMenu(MainFrame()->m_hWnd);
    ASSERT_NE(hDefault, nullptr);
    EXPECT_EQ(::GetMenuItemCount(hDefault), 1);

    NewDocument();
    NewDocument();
    HMENU hShared = m_app->m_pTemplate->m_hMenuShared;
    EXPECT_EQ(::GetMenu(MainFrame()->m_hWnd), hShared);
    HMENU hWindow = ::GetSubMenu(hShared, 2);
    EXPECT_EQ(Items(hWindow), (std::vector<std::string>{"&New Window", "&Cascade", "&Tile", "-", "&1 Slides1",
                                                         "&2 Slides2"}));
    EXPECT_TRUE(::GetMenuState(hWindow, 5, MF_BYPOSITION) & MF_CHECKED);
    EXPECT_FALSE(::GetMenuState(hWindow, 4, MF_BYPOSITION) & MF_CHECKED);

    // Choosing a document from the list activates it.
    Command(AFX_IDM_FIRST_MDICHILD);
    CMDIChildWnd* pActive = MainFrame()->MDIGetActive();
    ASSERT_NE(pActive, nullptr);
    EXPECT_EQ(pActive->GetActiveDocument()->GetTitle(), "Slides1");
    EXPECT_TRUE(::GetMenuState(hWindow, 4, MF_BYPOSITION) & MF_CHECKED);

    // A new title shows in the list; the last document closed brings the frame's own menu back.
    pActive->GetActiveDocument()->SetTitle("Renamed");
    EXPECT_EQ(ItemText(hWindow, 4), "&1 Renamed");
    m_app->CloseAllDocuments(FALSE);
    EXPECT_EQ(::GetMenu(MainFrame()->m_hWnd), hDefault);
    EXPECT_EQ(Items(hWindow), (std::vector<std::string>{"&New Window", "&Cascade", "&Tile"}));
}

TEST_F(AppTest, OpeningAPopupUpdatesItsItemsThroughCCmdUI)
{
    CTestDoc* pDoc = NewDocument();
    HMENU hTest = ::GetSubMenu(m_app->m_pTemplate->m_hMenuShared, 1);
    MainFrame()->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(hTest), MAKELPARAM(1, FALSE));
    // Route (handled), Check (checked), Disabled (its update handler), No handler (greyed).
    EXPECT_FALSE(::GetMenuState(hTest, 0, MF_BYPOSITION) & MF_GRAYED);
    EXPECT_TRUE(::GetMenuState(hTest, 1, MF_BYPOSITION) & MF_CHECKED);
    EXPECT_TRUE(::GetMenuState(hTest, 2, MF_BYPOSITION) & MF_GRAYED);
    EXPECT_TRUE(::GetMenuState(hTest, 3, MF_BYPOSITION) & MF_GRAYED);

    ViewOf(pDoc)->m_nCheck = 0;
    MainFrame()->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(hTest), MAKELPARAM(1, FALSE));
    EXPECT_FALSE(::GetMenuState(hTest, 1, MF_BYPOSITION) & MF_CHECKED);
}

TEST_F(AppTest, CCmdUIChangesAMenuItemByPosition)
{
    CMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    menu.AppendMenu(MF_STRING, 100, "One");
    menu.AppendMenu(MF_STRING, 101, "Two");
    CCmdUI state;
    state.m_pMenu = &menu;
    state.m_nIndexMax = 2;
    state.m_nIndex = 1;
    state.m_nID = 101;
    state.SetText("Second");
    state.SetRadio(TRUE);
    state.Enable(FALSE);
    CString text;
    menu.GetMenuString(1, text, MF_BYPOSITION);
    EXPECT_EQ(text, "Second");
    MENUITEMINFO info{};
    info.cbSize = sizeof(info);
    info.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_ID;
    ASSERT_TRUE(menu.GetMenuItemInfo(1, &info, TRUE));
    EXPECT_TRUE(info.fType & MFT_RADIOCHECK);
    EXPECT_TRUE(info.fState & MFS_CHECKED);
    EXPECT_TRUE(info.fState & MFS_GRAYED);
    EXPECT_EQ(info.wID, 101u);
    // The other item is untouched.
    EXPECT_EQ(menu.GetMenuState(0, MF_BYPOSITION) & (MF_CHECKED | MF_GRAYED), 0u);
}

TEST_F(AppTest, AcceleratorsOfTheActiveDocumentAndOfTheMainFrame)
{
    // The main frame's Ctrl+N makes a document; the document's Ctrl+R routes a command.
    platform::WinInjectKey(VK_CONTROL, true);
    platform::WinInjectKey('N', true);
    platform::WinInjectKey('N', false);
    platform::WinInjectKey(VK_CONTROL, false);
    RunPending();
    EXPECT_EQ(m_app->GetOpenDocumentCount(), 1);

    platform::WinInjectKey(VK_CONTROL, true);
    platform::WinInjectKey('R', true);
    platform::WinInjectKey('R', false);
    platform::WinInjectKey(VK_CONTROL, false);
    RunPending();
    EXPECT_EQ(RouteLog(), (std::vector<std::string>{"view", "doc", "child", "main", "app"}));
}

TEST_F(AppTest, ChoosingFromTheMenuBarRunsTheUpdatedCommand)
{
    NewDocument();
    // Alt opens the menu bar, T the Test menu (its items updated as it opens), R chooses Route.
    for (int vk : {static_cast<int>(VK_MENU), static_cast<int>('T'), static_cast<int>('R')}) {
        platform::WinInjectKey(vk, true);
        platform::WinInjectKey(vk, false);
    }
    RunPending();
    EXPECT_EQ(RouteLog(), (std::vector<std::string>{"view", "doc", "child", "main", "app"}));
    // The popup was brought up to date on the way.
    HMENU hTest = ::GetSubMenu(m_app->m_pTemplate->m_hMenuShared, 1);
    EXPECT_TRUE(::GetMenuState(hTest, 1, MF_BYPOSITION) & MF_CHECKED);
    EXPECT_TRUE(::GetMenuState(hTest, 3, MF_BYPOSITION) & MF_GRAYED);
}
