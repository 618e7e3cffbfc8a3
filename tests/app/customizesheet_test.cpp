// The customisation sheet in the running program: a button dragged from the tool-bar page onto
// the standard bar, Ctrl+Shift+K assigned to File Close on the keyboard page (saved to the
// user's own shortcut file) and a menu entry renamed on the menu page are all there after an
// exit and a second start, where pressing the keys closes the presentation; the resets bring the
// defaults back. Damaged bar, menu and shortcut files give the defaults with a message at every
// start and stay as they were.
#include "apptestsupport.h"

#include "app/pospalette.h"

#include "bars/customize/customizesheet.h"
#include "bars/customize/keypage.h"
#include "bars/customize/menupage.h"
#include "bars/customize/toolbarsdialog.h"
#include "bars/customize/toolpage.h"
#include "bars/keyboardmanager.h"
#include "bars/palette/palprop.h"
#include "bars/toolbar/barframe.h"
#include "bars/toolbar/barmodule.h"
#include "bars/toolbar/orvextoolbar.h"
#include "bars/toolbar/toolbaritem.h"
#include "document/drawobjectframe.h"
#include "document/frameselection.h"
#include "foundation/res.h"
#include "platform/framework/frameworkids.h"
#include "platform/window/commdlg.h"
#include "platform/window/display.h"
#include "platform/window/menu.h"
#include "platform/window/testhooks.h"
#include "platform/window/window.h"
#include "views/showview.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <string>
#include <vector>

namespace {

// The sheet's procedure while a file dialog of one of its pages waits: the dialog gets the name
// typed and OK.
WNDPROC g_sheetProc = nullptr;
const char* g_fileName = nullptr;

LRESULT CALLBACK sheetIdleProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_ENTERIDLE && wParam == MSGF_DIALOGBOX && g_fileName != nullptr) {
        HWND hDlg = reinterpret_cast<HWND>(lParam);
        if (::GetDlgItem(hDlg, IDC_FILE_NAME) != nullptr) {
            ::SetDlgItemText(hDlg, IDC_FILE_NAME, g_fileName);
            g_fileName = nullptr;
            ::PostMessage(hDlg, WM_COMMAND, IDOK, 0);
            return 0;
        }
    }
    return ::CallWindowProc(g_sheetProc, hWnd, msg, wParam, lParam);
}

// The main frame's menu bar used as the user does: a click on a menu's title and, once its
// pop-up shows, a click on the entry with the command id; a pop-up opened with no entry to
// choose (Alt and a letter) is counted and closed.
WNDPROC g_menuFrameProc = nullptr;
UINT g_menuEntry = 0;
int g_popupsOpened = 0;

bool clickAt(const RECT& rect)
{
    if (IsRectEmpty(&rect))
        return false;
    const int x = (rect.left + rect.right) / 2;
    const int y = (rect.top + rect.bottom) / 2;
    platform::WinInjectMouseMove(x, y);
    platform::WinInjectMouseButton(VK_LBUTTON, true, x, y);
    platform::WinInjectMouseButton(VK_LBUTTON, false, x, y);
    return true;
}

LRESULT CALLBACK menuDrivingProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_INITMENUPOPUP)
        ++g_popupsOpened;
    if (msg == WM_ENTERIDLE && wParam == MSGF_MENU) {
        if (g_menuEntry == 0) {
            ::EndMenu();
        } else {
            // Only the pop-up that shows has item rectangles.
            HMENU bar = ::GetMenu(hWnd);
            for (int i = 0; i < ::GetMenuItemCount(bar); ++i) {
                HMENU popup = ::GetSubMenu(bar, i);
                for (int e = 0; popup != nullptr && e < ::GetMenuItemCount(popup); ++e) {
                    RECT rect{};
                    if (::GetMenuItemID(popup, e) == g_menuEntry &&
                        ::GetMenuItemRect(nullptr, popup, static_cast<UINT>(e), &rect) && clickAt(rect))
                        g_menuEntry = 0;
                }
            }
        }
    }
    return ::CallWindowProc(g_menuFrameProc, hWnd, msg, wParam, lParam);
}

// Clicks the title of the menu bar's menu whose label is `title`, to choose the entry `id` of
// its pop-up; the clicks are queued and taken by whatever loop runs next.
bool ChooseFromMenuBar(HWND frame, const char* title, UINT id)
{
    HMENU bar = ::GetMenu(frame);
    for (int i = 0; i < ::GetMenuItemCount(bar); ++i) {
        char label[64] = "";
        ::GetMenuString(bar, static_cast<UINT>(i), label, sizeof label, MF_BYPOSITION);
        RECT rect{};
        if (std::string(label) == title && ::GetMenuItemRect(frame, bar, static_cast<UINT>(i), &rect)) {
            g_menuEntry = id;
            return clickAt(rect);
        }
    }
    return false;
}

// The sheet's procedure while the keyboard page's file dialog waits, for the user who goes to
// the main window's menu bar first (View > Toolbars, or File > Exit) and names the file after
// it.
WNDPROC g_nestedSheetProc = nullptr;
int g_nestedState = 0; // 0 menu not clicked, 1 the command awaited, 2 it ran, 3 named
int g_nestedWaits = 0;
const char* g_nestedMenu = "&View";
UINT g_nestedCommand = 33015;

LRESULT CALLBACK nestedSheetIdleProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_ENTERIDLE && wParam == MSGF_DIALOGBOX) {
        HWND hDlg = reinterpret_cast<HWND>(lParam);
        if (::GetDlgItem(hDlg, IDC_FILE_NAME) != nullptr && g_nestedState < 3) {
            if (g_nestedState == 0) {
                g_nestedState = 1;
                if (!ChooseFromMenuBar(AfxGetMainWnd()->m_hWnd, g_nestedMenu, g_nestedCommand))
                    g_nestedState = 2;
                return 0;
            }
            // A main window that takes no clicks never runs the command: the file is named
            // after a while all the same (the tool bars test then sees the Text bar unchanged).
            if (g_nestedState == 1 && ++g_nestedWaits < 50) {
                ::PostMessage(hDlg, WM_NULL, 0, 0);
                return 0;
            }
            g_nestedState = 3;
            ::SetDlgItemText(hDlg, IDC_FILE_NAME, "nested.acl");
            ::PostMessage(hDlg, WM_COMMAND, IDOK, 0);
            return 0;
        }
    }
    return ::CallWindowProc(g_nestedSheetProc, hWnd, msg, wParam, lParam);
}

constexpr UINT kCustomize = 53350;
constexpr UINT kToolBars = 33015;
constexpr UINT kFileNew = 33040;
constexpr int kStandard = 11550;
constexpr int kTextBar = 518;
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
    // The keys pressed down in order and released in reverse, through the program's own message
    // loop (its key translator and accelerator tables).
    void PressInTheProgram(std::initializer_list<int> keys)
    {
        for (int vk : keys)
            platform::WinInjectKey(vk, true);
        for (auto vk = std::rbegin(keys); vk != std::rend(keys); ++vk)
            platform::WinInjectKey(*vk, false);
        PumpTheProgram();
    }
    // A click at the screen point, through the program's own message loop.
    void ClickInTheProgram(CPoint at)
    {
        platform::WinInjectMouseMove(at.x, at.y);
        platform::WinInjectMouseButton(VK_LBUTTON, true, at.x, at.y);
        platform::WinInjectMouseButton(VK_LBUTTON, false, at.x, at.y);
        PumpTheProgram();
    }
    void PumpTheProgram() { PumpThroughApp(); }
    // Ctrl+Shift and the key typed into the keyboard page's shortcut edit for the command, and
    // Assign.
    static void AssignShortcut(WKeyPage* keys, const char* menu, const char* entry, UINT key)
    {
        HTREEITEM command = Find(keys->m_tree, menu, entry);
        ASSERT_NE(command, nullptr) << entry;
        keys->m_tree.SelectItem(command);
        Pump();
        for (UINT vk : std::initializer_list<UINT>{VK_CONTROL, VK_SHIFT, key})
            keys->m_edit.OnKeyDown(vk);
        Click(keys, WKeyPage::IDC_ASSIGN);
    }
    static void AssignCloseShortcut(WKeyPage* keys) { AssignShortcut(keys, "File", "Close", 'K'); }
    // The open sheet with Ctrl+Shift+K assigned to File Close on its keyboard page, which it
    // opens on; null when there is no sheet or it shows another page.
    static WCustomizeSheet* SheetWithCloseShortcut()
    {
        WCustomizeSheet* sheet = BarOpenCustomizeSheet();
        auto* keys = sheet != nullptr ? dynamic_cast<WKeyPage*>(sheet->GetActivePage()) : nullptr;
        if (keys == nullptr)
            return nullptr;
        AssignCloseShortcut(keys);
        return sheet;
    }
    static std::string ReadBytes(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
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
    PressInTheProgram({VK_CONTROL, VK_SHIFT, 'K'});
    ASSERT_NE(MainFrame()->GetActiveChildView(), nullptr) << "no shortcut yet";
    WOrvexToolBar* standard = BarFindById(kStandard, MainFrame());
    ASSERT_NE(standard, nullptr);
    const std::vector<int> standardIds = Ids(standard);
    int dragged = 0;
    // The user's own shortcut file is active (OK never writes the default one).
    const std::string defaults = m_app->GetKeyboardManager()->GetDefaultFile();
    ASSERT_TRUE(m_app->GetKeyboardManager()->SaveToFile(
        (defaults.substr(0, defaults.find_last_of("\\/") + 1) + "mine.acl").c_str()));

    RunInNextDialog([&](HWND) {
        WCustomizeSheet* sheet = SheetWithCloseShortcut();
        ASSERT_NE(sheet, nullptr) << "the sheet opens on the keyboard page";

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
    EXPECT_TRUE(HasCloseShortcut()) << "the accelerator table holds Ctrl+Shift+K for File Close";
    PressInTheProgram({VK_CONTROL, VK_SHIFT, 'K'});
    EXPECT_EQ(MainFrame()->GetActiveChildView(), nullptr) << "Ctrl+Shift+K closed the presentation";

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
    PressInTheProgram({VK_CONTROL, VK_SHIFT, 'K'});
    EXPECT_NE(MainFrame()->GetActiveChildView(), nullptr) << "the shortcut is gone after Reset";
    EXPECT_EQ(Ids(BarFindById(kStandard, MainFrame())), standardIds);
    EXPECT_EQ(Exit(), 0);
}

// A maximised presentation window puts its system menu and its minimise, restore and close
// buttons on the main frame's menu bar. The menu page copies only the program's menus, and
// the menus rebuilt after OK still carry the window's system menu and buttons once.
TEST_F(CustomizeSheetAppTest, TheMenuPageLeavesOutTheMaximisedWindowsSystemMenuAndButtons)
{
    ASSERT_TRUE(Start());
    Command(kFileNew);
    CMDIChildWnd* child = MainFrame()->MDIGetActive();
    ASSERT_NE(child, nullptr);
    MainFrame()->MDIMaximize(child);
    Pump();
    ASSERT_TRUE(child->IsZoomed());
    // The program's menus on the bar, and what the maximised window adds to it.
    auto programMenus = [&] {
        std::vector<std::string> labels;
        int added = 0;
        HMENU bar = ::GetMenu(MainFrame()->m_hWnd);
        for (int i = 0; i < ::GetMenuItemCount(bar); ++i) {
            char label[128] = "";
            ::GetMenuString(bar, static_cast<UINT>(i), label, sizeof label, MF_BYPOSITION);
            const UINT id = ::GetSubMenu(bar, i) != nullptr ? 0 : ::GetMenuItemID(bar, i);
            if (label[0] == '\0' || id == SC_MINIMIZE || id == SC_RESTORE || id == SC_CLOSE)
                ++added;
            else
                labels.emplace_back(label);
        }
        return std::make_pair(labels, added);
    };
    const auto [menus, added] = programMenus();
    ASSERT_EQ(added, 4) << "the system menu and three buttons are on the bar";
    ASSERT_FALSE(menus.empty());

    std::vector<std::string> roots;
    RunInNextDialog([&](HWND) {
        WCustomizeSheet* sheet = BarOpenCustomizeSheet();
        ASSERT_NE(sheet, nullptr);
        ASSERT_TRUE(sheet->SetActivePage(1));
        auto* page = dynamic_cast<WMenuPage*>(sheet->GetActivePage());
        ASSERT_NE(page, nullptr);
        for (HTREEITEM root = page->m_menu.GetRootItem(); root != nullptr; root = page->m_menu.GetNextSiblingItem(root))
            roots.emplace_back(page->m_menu.GetLabel(root));
        HTREEITEM setup = Find(page->m_menu, "&File", "Page Set&up...");
        ASSERT_NE(setup, nullptr);
        page->m_menu.SetFocus();
        HWND edit = page->m_menu.EditLabel(setup);
        ASSERT_NE(edit, nullptr);
        ::SetWindowText(edit, kRenamed);
        ::SendMessage(edit, WM_KEYDOWN, VK_RETURN, 0);
        Pump();
        sheet->PressButton(PSBTN_OK);
    });
    Command(kCustomize);
    EXPECT_EQ(roots, menus) << "the menu tree holds the program's menus only";

    ASSERT_TRUE(MenuHolds(::GetMenu(MainFrame()->m_hWnd), kRenamed)) << "the menus were rebuilt";
    EXPECT_TRUE(child->IsZoomed());
    const auto [rebuilt, addedAfter] = programMenus();
    EXPECT_EQ(rebuilt, menus);
    EXPECT_EQ(addedAfter, 4) << "the rebuilt bar carries the system menu and buttons once";
    EXPECT_EQ(Exit(), 0);
}

// Each damaged file, written before a start: the start reports it and works with the
// defaults, and the file is not touched by the start nor by the exit.
TEST_F(CustomizeSheetAppTest, DamagedBarMenuAndShortcutFilesGiveTheDefaultsWithAMessageAtEveryStart)
{
    // The defaults of a first start, and a shortcut file and a bar file as the program writes them.
    ASSERT_TRUE(Start());
    const std::vector<int> standardIds = Ids(BarFindById(kStandard, MainFrame()));
    const size_t shortcuts = m_app->GetKeyboardManager()->GetKeyList().size();
    EXPECT_EQ(Exit(), 0);
    const std::string acl = ReadBytes(HostPath("user/vstdef.acl"));
    const std::string bars = ReadBytes(HostPath("user/vstbars.cfg"));
    ASSERT_GT(acl.size(), 2u + 108u);
    ASSERT_GT(bars.size(), 60u);
    std::string otherProgram = acl;
    otherProgram[2] = 'X'; // the title, after the record count

    struct Case {
        const char* name;
        const char* file;
        std::string bytes;
        const char* message;
    };
    const std::string damagedCfg = "The file is not a configuration file of this program, or it is damaged.";
    const Case cases[] = {
        {"bar file of another program", "vstbars.cfg", "\x0f" "Another program\x04" "6.00", "vstbars.cfg"},
        {"bar file cut in its bars", "vstbars.cfg", bars.substr(0, bars.size() - 7), "vstbars.cfg"},
        {"menu file of another program", "vstmenu.cfg", "\x0f" "Another program\x04" "6.00\x17Menu Configuration File",
         "vstmenu.cfg"},
        {"shortcut file of another program", "vstdef.acl", otherProgram, "vstdef.acl holds the shortcuts of another program."},
        {"shortcut file cut in a record", "vstdef.acl", acl.substr(0, acl.size() - 50), "vstdef.acl is not a shortcut file."},
    };
    for (const Case& c : cases) {
        // Only the damaged file differs from a first start.
        for (const char* name : {"vstbars.cfg", "vstmenu.cfg", "vstdef.acl"})
            std::filesystem::remove(HostPath((std::string("user/") + name).c_str()));
        const std::string path = HostPath((std::string("user/") + c.file).c_str());
        std::ofstream(path, std::ios::binary) << c.bytes;
        for (int start = 1; start <= 2; ++start) {
            platform::WinTestClearAnswers();
            platform::WinTestAnswerMessageBox(nullptr, IDOK);
            ASSERT_TRUE(Start()) << c.name;
            EXPECT_TRUE(SawMessageBox(c.message)) << c.name << ", start " << start;
            if (std::string(c.file) != "vstdef.acl") {
                EXPECT_TRUE(SawMessageBox(damagedCfg.c_str())) << c.name << ", start " << start;
            }
            EXPECT_EQ(Ids(BarFindById(kStandard, MainFrame())), standardIds) << c.name;
            EXPECT_EQ(m_app->GetKeyboardManager()->GetKeyList().size(), shortcuts) << c.name;
            Command(kFileNew);
            EXPECT_TRUE(MenuHolds(::GetMenu(MainFrame()->m_hWnd), "Page Set&up...")) << c.name;
            EXPECT_EQ(Exit(), 0) << c.name;
            EXPECT_EQ(ReadBytes(path), c.bytes) << c.name << ": the damaged file is left as it was";
        }
    }
}

// Bars hidden and shown by the user, after a clean exit and a second start: the Text bar, which
// the views show and hide by view mode, is always stored as shown and comes back; a torn-off
// flyout bar keeps what the user made of it, shown and then hidden.
TEST_F(CustomizeSheetAppTest, AfterARestartTheTextBarIsBackAndATornOffBarAsLeft)
{
    constexpr int kZoomBar = 32987;
    auto untickText = [&] {
        RunInNextDialog([](HWND hDlg) {
            auto* dialog = dynamic_cast<WToolBarsDialog*>(CWnd::FromHandlePermanent(hDlg));
            ASSERT_NE(dialog, nullptr);
            for (int i = 0; i < dialog->m_list.GetItemCount(); ++i) {
                if (dialog->m_list.GetItemText(i, 0) == "Text")
                    dialog->ToggleItem(i);
            }
            ::PostMessage(hDlg, WM_COMMAND, IDOK, 0);
        });
        Command(kToolBars);
    };
    ASSERT_TRUE(Start());
    ASSERT_TRUE(BarIsVisible(kTextBar, MainFrame()));
    untickText();
    EXPECT_FALSE(BarIsVisible(kTextBar, MainFrame()));
    ASSERT_TRUE(BarShowById(kZoomBar, TRUE));
    EXPECT_EQ(Exit(), 0);

    ASSERT_TRUE(Start());
    EXPECT_TRUE(BarIsVisible(kTextBar, MainFrame())) << "stored as shown whatever the user did";
    EXPECT_TRUE(BarIsVisible(kZoomBar, MainFrame()));
    ASSERT_TRUE(BarShowById(kZoomBar, FALSE));
    EXPECT_EQ(Exit(), 0);

    ASSERT_TRUE(Start());
    EXPECT_FALSE(BarIsVisible(kZoomBar, MainFrame())) << "hidden as the user left it";
    EXPECT_EQ(Exit(), 0);
}

// Each of the six commands that open the sheet opens it the same way: caption 195, the
// keyboard, menu, tool-bar and palette pages in that order, the keyboard page first, and the
// buttons OK, Cancel and Help without Apply; a second request while it is open opens nothing.
TEST_F(CustomizeSheetAppTest, EveryCustomiseCommandOpensTheSameSheetOnTheKeyboardPage)
{
    ASSERT_TRUE(Start());
    const UINT commands[] = {53350, 53351, 53352, 53353, 53354, 33005};
    for (UINT command : commands) {
        std::string caption;
        std::vector<std::string> pages;
        int active = -1;
        std::vector<bool> buttons; // OK, Cancel, Help, Apply shown
        WCustomizeSheet* reopened = nullptr;
        RunInNextDialog([&](HWND) {
            WCustomizeSheet* sheet = BarOpenCustomizeSheet();
            ASSERT_NE(sheet, nullptr);
            char text[128] = "";
            ::GetWindowText(sheet->m_hWnd, text, sizeof text);
            caption = text;
            for (int i = 0; i < sheet->GetPageCount(); ++i)
                pages.emplace_back(sheet->GetPage(i)->GetRuntimeClass()->m_lpszClassName);
            active = sheet->GetActiveIndex();
            for (int id : {IDOK, IDCANCEL, 57669, 59904}) {
                HWND button = ::GetDlgItem(sheet->m_hWnd, id);
                buttons.push_back(button != nullptr && ::IsWindowVisible(button));
            }
            // The frame's command again: no second sheet (a dialog here would fail the test).
            MainFrame()->SendMessage(WM_COMMAND, command);
            reopened = BarOpenCustomizeSheet();
            sheet->PressButton(PSBTN_CANCEL);
        });
        Command(command);
        EXPECT_EQ(caption, ResLoadString(WCustomizeSheet::IDS_CAPTION)) << command;
        EXPECT_EQ(pages, (std::vector<std::string>{"WKeyPage", "WMenuPage", "WToolPage", "WPalProp"})) << command;
        EXPECT_EQ(active, 0) << command;
        EXPECT_EQ(buttons, (std::vector<bool>{true, true, true, false})) << command;
        EXPECT_NE(reopened, nullptr) << command << ": the open sheet stays the one";
        EXPECT_EQ(BarOpenCustomizeSheet(), nullptr) << command;
    }
    EXPECT_EQ(Exit(), 0);
}

TEST_F(CustomizeSheetAppTest, ThePalettePageOfTheSheetSetsTheOnScreenPalette)
{
    ASSERT_TRUE(Start());
    ASSERT_NE(MainFrame()->GetCelPalette(), nullptr);
    ASSERT_EQ(MainFrame()->GetCelPalette()->GetCellSize(), 16);
    RunInNextDialog([&](HWND) {
        WCustomizeSheet* sheet = BarOpenCustomizeSheet();
        ASSERT_NE(sheet, nullptr);
        EXPECT_EQ(sheet->GetPageCount(), 4) << "keyboard, menus, tool bars and the palette";
        ASSERT_TRUE(sheet->SetActivePage(3));
        auto* palette = dynamic_cast<WPalProp*>(sheet->GetActivePage());
        ASSERT_NE(palette, nullptr);
        palette->m_large.SendMessage(BM_CLICK);
        Pump();
        sheet->PressButton(PSBTN_OK);
    });
    Command(kCustomize);
    EXPECT_EQ(MainFrame()->GetCelPalette()->GetCellSize(), 32) << "OK applied the large swatches";
    EXPECT_EQ(Exit(), 0);
    ASSERT_TRUE(Start());
    EXPECT_EQ(MainFrame()->GetCelPalette()->GetCellSize(), 32) << "and they were kept";
    EXPECT_EQ(Exit(), 0);
}

// With the default shortcuts active, OK asks for a file of the user's own and leaves the default
// file as it was.
TEST_F(CustomizeSheetAppTest, OkOnTheDefaultShortcutsSavesThemUnderANewName)
{
    ASSERT_TRUE(Start());
    const std::string defaultFile = HostPath("user/vstdef.acl");
    const std::string defaults = ReadBytes(defaultFile);
    ASSERT_FALSE(defaults.empty());
    ASSERT_EQ(m_app->GetKeyboardManager()->GetOpenFileTitle(), "vstdef.acl");
    RunInNextDialog([&](HWND) {
        WCustomizeSheet* sheet = SheetWithCloseShortcut();
        ASSERT_NE(sheet, nullptr);
        g_fileName = "mine.acl";
        g_sheetProc = reinterpret_cast<WNDPROC>(
            ::SetWindowLongPtr(sheet->m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(sheetIdleProc)));
        sheet->PressButton(PSBTN_OK);
    });
    Command(kCustomize);
    EXPECT_EQ(g_fileName, nullptr) << "the file dialog was shown";
    EXPECT_EQ(m_app->GetKeyboardManager()->GetOpenFileTitle(), "mine.acl");
    EXPECT_TRUE(HasCloseShortcut());
    EXPECT_EQ(ReadBytes(defaultFile), defaults) << "the default shortcuts stay as they were";
    EXPECT_TRUE(std::filesystem::exists(HostPath("user/mine.acl")));
    EXPECT_EQ(Exit(), 0);

    ASSERT_TRUE(Start());
    EXPECT_EQ(m_app->GetKeyboardManager()->GetOpenFileTitle(), "mine.acl");
    Command(kFileNew);
    PressInTheProgram({VK_CONTROL, VK_SHIFT, 'K'});
    EXPECT_EQ(MainFrame()->GetActiveChildView(), nullptr) << "the saved shortcut works after a restart";
    EXPECT_EQ(Exit(), 0);
}

// File > Exit chosen on the main window while the keyboard page's file dialog, asked for by OK
// on the default shortcuts, waits (the tool-bar page has shown, so the main window takes the
// mouse): the program keeps running until the sheet is done, and the shortcut file the user
// names is saved.
TEST_F(CustomizeSheetAppTest, FileExitWhileTheShortcutFileDialogWaitsLeavesTheSaveToFinish)
{
    ASSERT_TRUE(Start());
    ASSERT_EQ(m_app->GetKeyboardManager()->GetOpenFileTitle(), "vstdef.acl");
    HWND hFrame = MainFrame()->m_hWnd;
    g_menuFrameProc = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtr(hFrame, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(menuDrivingProc)));
    RunInNextDialog([&](HWND) {
        WCustomizeSheet* sheet = SheetWithCloseShortcut();
        ASSERT_NE(sheet, nullptr);
        ASSERT_TRUE(sheet->SetActivePage(2));
        Pump();
        g_nestedState = 0;
        g_nestedWaits = 0;
        g_nestedMenu = "&File";
        g_nestedCommand = ID_APP_EXIT;
        g_nestedSheetProc = reinterpret_cast<WNDPROC>(
            ::SetWindowLongPtr(sheet->m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(nestedSheetIdleProc)));
        sheet->PressButton(PSBTN_OK);
    });
    const size_t beeps = platform::WinTestBeeps().size();
    Command(kCustomize);
    EXPECT_GT(platform::WinTestBeeps().size(), beeps) << "File > Exit was chosen and refused";
    g_nestedMenu = "&View";
    g_nestedCommand = kToolBars;
    g_menuEntry = 0;
    ASSERT_TRUE(::IsWindow(hFrame)) << "the program ended while the file dialog waited";
    ::SetWindowLongPtr(hFrame, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_menuFrameProc));
    EXPECT_EQ(g_nestedState, 3) << "the file was named";
    EXPECT_EQ(m_app->GetKeyboardManager()->GetOpenFileTitle(), "nested.acl");
    EXPECT_TRUE(HasCloseShortcut());
    EXPECT_TRUE(std::filesystem::exists(HostPath("user/nested.acl")));
    EXPECT_EQ(Exit(), 0);

    ASSERT_TRUE(Start());
    EXPECT_EQ(m_app->GetKeyboardManager()->GetOpenFileTitle(), "nested.acl");
    EXPECT_TRUE(HasCloseShortcut());
    EXPECT_EQ(Exit(), 0);
}

// The customisation sheet and the tool bars dialog, one after the other in either order, closed
// with OK or Cancel, leave a program that takes the mouse: a click on a shape selects it. The
// sheet's tool-bar page enables the main window while it shows, so that buttons can be dragged
// onto its bars; the window was left disabled when the sheet went with that page on top.
TEST_F(CustomizeSheetAppTest, ClicksReachTheViewAfterTheSheetAndTheToolBarsDialog)
{
    ASSERT_TRUE(Start());
    CShowView* pView = nullptr;
    CDrawObjectFrame* pShape = NewSlideWithSelectedRedRectangle(&pView);
    ASSERT_NE(pShape, nullptr);
    CPoint centre(0, 0);
    pView->LPtoDP(&centre);
    pView->ClientToScreen(&centre);

    // The sheet: Ctrl+Shift+O for View Outline on the keyboard page, the tool-bar page brought
    // up, and the button pressed there. OK on the default shortcuts asks for a file of the
    // user's own, which gets a name.
    // With bToolBarsFirst the user, asked for the file, goes to the main window's View menu for
    // the tool bars dialog and names the file after it.
    auto sheetSteps = [&](int button, bool bToolBarsFirst = false) {
        RunInNextDialog([&, button, bToolBarsFirst](HWND) {
            WCustomizeSheet* sheet = BarOpenCustomizeSheet();
            ASSERT_NE(sheet, nullptr);
            auto* keys = dynamic_cast<WKeyPage*>(sheet->GetActivePage());
            ASSERT_NE(keys, nullptr);
            AssignShortcut(keys, "View", "Outline", 'O');
            ASSERT_TRUE(sheet->SetActivePage(2));
            ASSERT_NE(dynamic_cast<WToolPage*>(sheet->GetActivePage()), nullptr);
            Pump();
            if (bToolBarsFirst) {
                g_nestedState = 0;
                g_nestedWaits = 0;
                g_nestedSheetProc = reinterpret_cast<WNDPROC>(::SetWindowLongPtr(
                    sheet->m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(nestedSheetIdleProc)));
            } else if (button == PSBTN_OK && m_app->GetKeyboardManager()->GetOpenFileTitle() == "vstdef.acl") {
                g_fileName = "mine.acl";
                g_sheetProc = reinterpret_cast<WNDPROC>(
                    ::SetWindowLongPtr(sheet->m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(sheetIdleProc)));
            }
            sheet->PressButton(button);
        });
    };
    // The tool bars dialog: the Text bar's check box changed, then OK or Customize.
    auto toolBarsSteps = [&](bool bCustomize) {
        RunInNextDialog([bCustomize](HWND hDlg) {
            if (g_nestedState == 1)
                g_nestedState = 2;
            auto* dialog = dynamic_cast<WToolBarsDialog*>(CWnd::FromHandlePermanent(hDlg));
            ASSERT_NE(dialog, nullptr);
            int text = -1;
            for (int i = 0; i < dialog->m_list.GetItemCount(); ++i) {
                if (dialog->m_list.GetItemText(i, 0) == "Text")
                    text = i;
            }
            ASSERT_GE(text, 0);
            dialog->ToggleItem(text);
            if (bCustomize)
                dialog->OnCustomize();
            else
                ::PostMessage(hDlg, WM_COMMAND, IDOK, 0);
        });
    };
    struct Case {
        const char* name;
        std::function<void()> run;
    };
    const Case cases[] = {
        {"sheet with OK, then the tool bars dialog",
         [&] {
             sheetSteps(PSBTN_OK);
             Command(kCustomize);
             EXPECT_EQ(g_fileName, nullptr) << "the shortcut file was saved";
             toolBarsSteps(false);
             Command(kToolBars);
         }},
        {"sheet with Cancel, then the tool bars dialog",
         [&] {
             sheetSteps(PSBTN_CANCEL);
             Command(kCustomize);
             toolBarsSteps(false);
             Command(kToolBars);
         }},
        {"the tool bars dialog, then the sheet with OK",
         [&] {
             toolBarsSteps(false);
             Command(kToolBars);
             sheetSteps(PSBTN_OK);
             Command(kCustomize);
         }},
        {"the sheet opened from the tool bars dialog, with OK",
         [&] {
             toolBarsSteps(true);
             sheetSteps(PSBTN_OK);
             Command(kToolBars);
         }},
        {"the sheet with OK on the default shortcuts, and the tool bars dialog from the main "
         "window's View menu while the file dialog waits",
         [&] {
             m_app->GetKeyboardManager()->RevertToDefault();
             sheetSteps(PSBTN_OK, true);
             toolBarsSteps(false);
             Command(kCustomize);
             EXPECT_EQ(g_nestedState, 3) << "the file was named after the tool bars dialog";
             EXPECT_EQ(m_app->GetKeyboardManager()->GetOpenFileTitle(), "nested.acl");
         }},
    };
    WOrvexToolBar* text = BarFindById(kTextBar, MainFrame());
    ASSERT_NE(text, nullptr);
    for (const Case& c : cases) {
        const BOOL bTextShown = text->IsWindowVisible();
        g_menuFrameProc = reinterpret_cast<WNDPROC>(
            ::SetWindowLongPtr(MainFrame()->m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(menuDrivingProc)));
        c.run();
        EXPECT_NE(text->IsWindowVisible(), bTextShown) << c.name << ": the Text bar's box was changed";
        pView->GetSelection()->DeselectAll(1);
        Pump();
        ClickInTheProgram(centre);
        EXPECT_TRUE(pView->GetSelection()->HasMember(pShape)) << c.name << ": the click selected the shape";
        EXPECT_TRUE(MainFrame()->IsWindowEnabled()) << c.name;
        const int popups = g_popupsOpened;
        PressInTheProgram({VK_MENU, 'F'});
        EXPECT_EQ(g_popupsOpened, popups + 1) << c.name << ": Alt+F opened the File menu";
        ::SetWindowLongPtr(MainFrame()->m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_menuFrameProc));
    }
    EXPECT_EQ(Exit(), 0);
}

} // namespace
