// The customisation sheet in the running program: a button dragged from the tool-bar page onto
// the standard bar, Ctrl+Shift+K assigned to File Close on the keyboard page (saved to the
// user's own shortcut file) and a menu entry renamed on the
// menu page are all there after an exit and a second start; the resets bring the defaults back.
#include "apptestsupport.h"

#include "bars/customize/customizesheet.h"
#include "bars/customize/keypage.h"
#include "bars/customize/menupage.h"
#include "bars/customize/toolpage.h"
#include "bars/keyboardmanager.h"
#include "bars/toolbar/barframe.h"
#include "bars/toolbar/barmodule.h"
#include "bars/toolbar/orvextoolbar.h"
#include "bars/toolbar/toolbaritem.h"
#include "platform/window/display.h"
#include "platform/window/menu.h"
#include "platform/window/window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

namespace {

constexpr UINT kCustomize = 53350;
constexpr UINT kFileNew = 33040;
constexpr int kStandard = 11550;
constexpr const char* kRenamed = "Page &Layout...";

class CustomizeSheetAppTest : public ShowAppTest {
protected:
    static void Pump() { platform::WinPumpMessages(); }
    static CPoint ItemCentre(WOrvexToolBar* bar, int index)
    {
        CRect rect;
        bar->GetItem(index)->GetRect(rect);
        bar->ClientToScreen(&rect);
        return rect.CenterPoint();
    }
    static void Drag(CPoint from, CPoint to)
    {
        platform::WinInjectMouseMove(from.x, from.y);
        platform::WinInjectMouseButton(VK_LBUTTON, true, from.x, from.y);
        platform::WinInjectMouseMove(to.x - 10, to.y);
        platform::WinInjectMouseMove(to.x, to.y);
        platform::WinInjectMouseButton(VK_LBUTTON, false, to.x, to.y);
        Pump();
    }
    static std::vector<int> Ids(WOrvexToolBar* bar)
    {
        std::vector<int> ids;
        for (WToolBarItem* item : bar->Items())
            ids.push_back(item->GetItemId());
        return ids;
    }
    template <class Tree>
    static HTREEITEM Find(Tree& tree, const char* menu, const char* entry)
    {
        for (HTREEITEM root = tree.GetRootItem(); root != nullptr; root = tree.GetNextSiblingItem(root)) {
            if (tree.GetLabel(root) != menu)
                continue;
            if (entry == nullptr)
                return root;
            tree.Expand(root, TVE_EXPAND);
            for (HTREEITEM item = tree.GetChildItem(root); item != nullptr; item = tree.GetNextSiblingItem(item)) {
                if (tree.GetLabel(item) == entry)
                    return item;
            }
        }
        return nullptr;
    }
    static void Click(CWnd* page, UINT id)
    {
        CWnd* button = page->GetDlgItem(id);
        ASSERT_NE(button, nullptr);
        page->SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(button->m_hWnd));
        Pump();
    }
    // Whether some entry of the menu or its pop-ups reads `text`.
    static bool MenuHolds(HMENU menu, const char* text)
    {
        const int count = ::GetMenuItemCount(menu);
        for (int i = 0; i < count; ++i) {
            char label[128] = "";
            ::GetMenuString(menu, static_cast<UINT>(i), label, sizeof label, MF_BYPOSITION);
            if (std::string(label).rfind(text, 0) == 0)
                return true;
            if (HMENU popup = ::GetSubMenu(menu, i); popup != nullptr && MenuHolds(popup, text))
                return true;
        }
        return false;
    }
    bool HasCloseShortcut() const
    {
        for (const ACCEL& entry : m_app->GetKeyboardManager()->GetAccelEntries()) {
            if (entry.cmd == 57602 && entry.key == 'K' && (entry.fVirt & (FCONTROL | FSHIFT)) == (FCONTROL | FSHIFT))
                return true;
        }
        return false;
    }
};

TEST_F(CustomizeSheetAppTest, ButtonShortcutAndMenuTextComeBackAfterARestartAndResetRestoresThem)
{
    ASSERT_TRUE(Start());
    Command(kFileNew);
    ASSERT_NE(MainFrame()->GetActiveChildView(), nullptr);
    WOrvexToolBar* standard = BarFindById(kStandard, MainFrame());
    ASSERT_NE(standard, nullptr);
    const std::vector<int> standardIds = Ids(standard);
    int dragged = 0;
    // The user's own shortcut file is active (OK never writes the default one).
    const std::string defaults = m_app->GetKeyboardManager()->GetDefaultFile();
    ASSERT_TRUE(m_app->GetKeyboardManager()->SaveToFile(
        (defaults.substr(0, defaults.find_last_of("\\/") + 1) + "mine.acl").c_str()));

    RunInNextDialog([&](HWND) {
        WCustomizeSheet* sheet = BarOpenCustomizeSheet();
        ASSERT_NE(sheet, nullptr);
        auto* keys = dynamic_cast<WKeyPage*>(sheet->GetActivePage());
        ASSERT_NE(keys, nullptr) << "the sheet opens on the keyboard page";
        HTREEITEM close = Find(keys->m_tree, "File", "Close");
        ASSERT_NE(close, nullptr);
        keys->m_tree.SelectItem(close);
        Pump();
        for (UINT vk : std::initializer_list<UINT>{VK_CONTROL, VK_SHIFT, 'K'})
            keys->m_edit.OnKeyDown(vk);
        Click(keys, WKeyPage::IDC_ASSIGN);

        ASSERT_TRUE(sheet->SetActivePage(1));
        auto* menus = dynamic_cast<WMenuPage*>(sheet->GetActivePage());
        ASSERT_NE(menus, nullptr);
        HTREEITEM setup = Find(menus->m_menu, "&File", "Page Set&up...");
        ASSERT_NE(setup, nullptr);
        menus->m_menu.SetFocus();
        HWND edit = menus->m_menu.EditLabel(setup);
        ASSERT_NE(edit, nullptr);
        ::SetWindowText(edit, kRenamed);
        ::SendMessage(edit, WM_KEYDOWN, VK_RETURN, 0);
        Pump();

        ASSERT_TRUE(sheet->SetActivePage(2));
        auto* tools = dynamic_cast<WToolPage*>(sheet->GetActivePage());
        ASSERT_NE(tools, nullptr);
        HTREEITEM view = Find(tools->m_tree, "View", nullptr);
        ASSERT_NE(view, nullptr);
        tools->m_tree.SelectItem(view);
        Pump();
        int index = 0;
        while (index < tools->m_bar.GetItemCount() && tools->m_bar.GetItem(index)->IsSeparator())
            ++index;
        ASSERT_LT(index, tools->m_bar.GetItemCount());
        dragged = tools->m_bar.GetItem(index)->GetItemId();
        Drag(ItemCentre(&tools->m_bar, index), ItemCentre(standard, 2));
        sheet->PressButton(PSBTN_OK);
    });
    Command(kCustomize);
    ASSERT_NE(dragged, 0);
    const std::vector<int> changed = Ids(standard);
    EXPECT_EQ(std::count(changed.begin(), changed.end(), dragged),
              std::count(standardIds.begin(), standardIds.end(), dragged) + 1);
    EXPECT_EQ(m_app->GetKeyboardManager()->GetOpenFileTitle(), "mine.acl");
    EXPECT_EQ(Exit(), 0);

    ASSERT_TRUE(Start());
    standard = BarFindById(kStandard, MainFrame());
    ASSERT_NE(standard, nullptr);
    EXPECT_EQ(Ids(standard), changed) << "the button is there again";
    Command(kFileNew);
    ASSERT_NE(MainFrame()->GetActiveChildView(), nullptr);
    EXPECT_TRUE(MenuHolds(::GetMenu(MainFrame()->m_hWnd), kRenamed)) << "the renamed entry";
    // FIXME: an injected Ctrl+Shift+K does not reach the accelerator table yet; the table holds
    // the shortcut.
    EXPECT_TRUE(HasCloseShortcut()) << "the accelerator table holds Ctrl+Shift+K for File Close";

    // The resets: the default shortcuts and menu on the pages, the standard bar's own Reset.
    Command(kFileNew);
    RunInNextDialog([&](HWND) {
        WCustomizeSheet* sheet = BarOpenCustomizeSheet();
        ASSERT_NE(sheet, nullptr);
        auto* keys = dynamic_cast<WKeyPage*>(sheet->GetActivePage());
        ASSERT_NE(keys, nullptr);
        Click(keys, WKeyPage::IDC_RESET);
        ASSERT_TRUE(sheet->SetActivePage(1));
        auto* menus = dynamic_cast<WMenuPage*>(sheet->GetActivePage());
        ASSERT_NE(menus, nullptr);
        Click(menus, WMenuPage::IDC_RESET);
        sheet->PressButton(PSBTN_OK);
    });
    Command(kCustomize);
    ASSERT_TRUE(standard->ResetItems());
    EXPECT_EQ(Ids(standard), standardIds);
    EXPECT_FALSE(MenuHolds(::GetMenu(MainFrame()->m_hWnd), kRenamed));
    EXPECT_FALSE(HasCloseShortcut()) << "the shortcut is gone";
    EXPECT_EQ(Exit(), 0);

    ASSERT_TRUE(Start());
    Command(kFileNew);
    EXPECT_FALSE(MenuHolds(::GetMenu(MainFrame()->m_hWnd), kRenamed));
    EXPECT_FALSE(HasCloseShortcut());
    EXPECT_EQ(Ids(BarFindById(kStandard, MainFrame())), standardIds);
    EXPECT_EQ(Exit(), 0);
}

} // namespace
