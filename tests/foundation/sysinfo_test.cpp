// The system information dialog and the about box from their templates: pages filled from the
// running system, the display page from the registry, the notice message, saving
// "sysinfo.txt", and the about box's texts and layout.
#include "foundation/sysinfo.h"

#include "foundation/about.h"

#include "foundation/cfg.h"
#include "foundation/res.h"
#include "foundation/uiutil.h"
#include "foundation_test_util.h"
#include "platform/system/files.h"
#include "platform/system/modules.h"
#include "platform/system/paths.h"
#include "platform/system/registry.h"
#include "platform/window/controls.h"
#include "platform/window/dialog.h"
#include "platform/window/testhooks.h"
#include "platform/window/window.h"

#include <gtest/gtest.h>

#if defined(__SANITIZE_ADDRESS__) && defined(__GNUC__) && !defined(__clang__)
// gcc's flow analysis over the sanitizers' instrumentation warns of uninitialised members
// inside std::regex's own states; the ordinary build keeps the warning.
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <regex>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The shared configuration in a fresh folder, strings from the built resource library, the
// window utilities started, and an owner window that records the notice messages.
class SysInfoTest : public ConfigTest {
protected:
    static LRESULT CALLBACK ownerProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
    {
        if (msg == kUiNoticeMessage)
            s_notices.push_back(lParam);
        return DefWindowProc(hwnd, msg, wParam, lParam);
    }
    void SetUp() override
    {
        // Every message box is answered at once, so a failing step cannot wait for a user.
        platform::WinTestClearAnswers();
        platform::WinTestAnswerMessageBox(nullptr, IDOK);
        // The library is found before drive C: moves to the test's folder.
        m_library = ResLoadLibrary(platform::PathFromHost(std::string(VISTELLE_BIN_DIR) + "/VistIntl").c_str());
        ASSERT_NE(m_library, nullptr);
        ConfigTest::SetUp();
        FndSetHooks(nullptr);
        ResSetResourceInstance(m_library);
        UiHelpersInit();
        WNDCLASS wc{};
        wc.lpfnWndProc = ownerProc;
        wc.lpszClassName = "SysInfoOwner";
        RegisterClass(&wc);
        m_owner = CreateWindow("SysInfoOwner", "", WS_POPUP | WS_VISIBLE, 0, 0, 600, 500, nullptr, nullptr, nullptr,
                               nullptr);
        s_notices.clear();
        m_params = SysInfoParams{m_owner, FALSE, 77};
    }
    void TearDown() override
    {
        if (m_dialog)
            DestroyWindow(m_dialog);
        DestroyWindow(m_owner);
        UiHelpersTerm();
        ResSetResourceInstance(nullptr);
        FreeLibrary(m_library);
        platform::WinTestClearAnswers();
        ConfigTest::TearDown();
    }
    void open()
    {
        m_dialog = CreateDialogParam(m_library, MAKEINTRESOURCE(0x5060), m_owner, SysInfoDialogProc,
                                     reinterpret_cast<LPARAM>(&m_params));
        ASSERT_NE(m_dialog, nullptr);
    }
    void showPage(int index)
    {
        SendDlgItemMessage(m_dialog, 100, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
        SendMessage(m_dialog, WM_COMMAND, MAKEWPARAM(100, CBN_SELCHANGE), 0);
    }
    std::vector<std::string> lines() const
    {
        std::vector<std::string> out;
        int count = static_cast<int>(SendDlgItemMessage(m_dialog, 101, LB_GETCOUNT, 0, 0));
        for (int i = 0; i < count; ++i) {
            char text[1024] = {};
            SendDlgItemMessage(m_dialog, 101, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
            out.push_back(text);
        }
        return out;
    }
    static bool hasLineStarting(const std::vector<std::string>& lines, const std::string& start)
    {
        for (const std::string& line : lines)
            if (line.compare(0, start.size(), start) == 0)
                return true;
        return false;
    }

    static std::vector<LPARAM> s_notices;
    HINSTANCE m_library = nullptr;
    HWND m_owner = nullptr;
    HWND m_dialog = nullptr;
    SysInfoParams m_params = {};
};

std::vector<LPARAM> SysInfoTest::s_notices;

TEST_F(SysInfoTest, OpensOnTheSystemPageFilledFromTheKernel)
{
    open();
    EXPECT_EQ(s_notices, (std::vector<LPARAM>{77}));
    EXPECT_EQ(SendDlgItemMessage(m_dialog, 100, CB_GETCOUNT, 0, 0), 5);
    EXPECT_EQ(SendDlgItemMessage(m_dialog, 100, CB_GETCURSEL, 0, 0), 0);
    std::vector<std::string> system = lines();
    EXPECT_TRUE(hasLineStarting(system, "Operating system:\tLinux "));
    EXPECT_TRUE(hasLineStarting(system, "Physical memory:\t"));
    EXPECT_TRUE(hasLineStarting(system, "Processors:\t"));
    EXPECT_TRUE(hasLineStarting(system, "File system /:\t") || hasLineStarting(system, "File system /"));
    EXPECT_TRUE(hasLineStarting(system, "Temporary folder:\t"));
    EXPECT_GT(SendDlgItemMessage(m_dialog, 101, LB_GETHORIZONTALEXTENT, 0, 0), 100 * 1);

    SendMessage(m_dialog, WM_COMMAND, IDOK, 0);
    EXPECT_EQ(s_notices, (std::vector<LPARAM>{77, 0}));
}

TEST_F(SysInfoTest, DisplayPageWithoutTheRegistryKeyShowsUnknown)
{
    open();
    showPage(SYSINFO_DISPLAY);
    std::vector<std::string> display = lines();
    ASSERT_GE(display.size(), 6u);
    EXPECT_EQ(display[0], "Display driver:\t(unknown)");
    EXPECT_EQ(display[1], "Driver file:\t(unknown)");
    EXPECT_FALSE(hasLineStarting(display, "Driver file size"));
    EXPECT_TRUE(hasLineStarting(display, "Width:\t"));
    EXPECT_EQ(display.back(), "Colors:\ttrue color");
}

TEST_F(SysInfoTest, DisplayPageReadsTheDriverAndItsFile)
{
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKey(HKEY_LOCAL_MACHINE, "System\\CurrentControlSet\\Services\\Class\\Display\\0000\\DEFAULT", &key),
              ERROR_SUCCESS);
    RegSetValueEx(key, "drv", 0, REG_SZ, reinterpret_cast<const BYTE*>("vga.drv"), 8);
    RegCloseKey(key);
    ASSERT_EQ(RegCreateKey(HKEY_LOCAL_MACHINE, "System\\CurrentControlSet\\Services\\Class\\Display\\0000", &key),
              ERROR_SUCCESS);
    RegSetValueEx(key, "DriverDesc", 0, REG_SZ, reinterpret_cast<const BYTE*>("Test Display"), 13);
    RegCloseKey(key);
    char system[MAX_PATH];
    ASSERT_NE(GetSystemDirectory(system, sizeof(system)), 0u);
    std::ofstream(platform::PathToHost((std::string(system) + "\\vga.drv").c_str()), std::ios::binary) << "12345";

    open();
    showPage(SYSINFO_DISPLAY);
    std::vector<std::string> display = lines();
    EXPECT_EQ(display[0], "Display driver:\tTest Display");
    EXPECT_EQ(display[1], "Driver file:\tvga.drv");
    EXPECT_TRUE(hasLineStarting(display, "Driver file size:\t5 bytes"));
    EXPECT_TRUE(hasLineStarting(display, "Driver file date:\t"));
}

TEST_F(SysInfoTest, FilePagesHaveTheirHeadingFirst)
{
    open();
    showPage(SYSINFO_PRINTERS);
    EXPECT_EQ(lines(), (std::vector<std::string>{"Printer\tDriver\tVersion\tDate\tSize\tPort"}));
    showPage(SYSINFO_LIBRARIES);
    std::vector<std::string> libraries = lines();
    ASSERT_GE(libraries.size(), 2u); // the C library at least
    EXPECT_EQ(libraries[0], "File\tVersion\tDate\tSize");
    EXPECT_TRUE(hasLineStarting(libraries, "libc.so"));
}

TEST_F(SysInfoTest, SavingWritesEveryPageAndKeepsThePageShown)
{
    open();
    showPage(SYSINFO_DISPLAY);
    SendMessage(m_dialog, WM_COMMAND, 102, 0);
    EXPECT_EQ(SendDlgItemMessage(m_dialog, 100, CB_GETCURSEL, 0, 0), SYSINFO_DISPLAY);
    const auto& boxes = platform::WinTestMessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "System Information");
    EXPECT_EQ(boxes[0].text, "The system information was saved in " + host("app/config/sysinfo.txt") + ".");

    std::ifstream in(host("app/config/sysinfo.txt"), std::ios::binary);
    ASSERT_TRUE(in.good());
    std::stringstream whole;
    whole << in.rdbuf();
    std::string text = whole.str();
    // A six-character page name, six dashes, then the page's lines each ended by CR LF.
    EXPECT_EQ(text.rfind("System\r\n------\r\nOperating system:\t", 0), 0u) << text.substr(0, 40);
    size_t display = text.find("\r\n\r\n\r\nDisplay\r\n-------\r\nDisplay driver:\t(unknown)\r\n");
    EXPECT_NE(display, std::string::npos);
    EXPECT_NE(text.find("\r\n\r\n\r\nPrinters\r\n--------\r\nPrinter\tDriver\tVersion\tDate\tSize\tPort\r\n\r\n\r\n"),
              std::string::npos);
    EXPECT_EQ(text.substr(text.size() - 4), "\r\n\r\n");
    EXPECT_NE(text.find("System Libraries\r\n----------------\r\nFile\tVersion\tDate\tSize\r\n"), std::string::npos);
}

TEST_F(SysInfoTest, AFileThatCannotBeCreatedIsReported)
{
    setConfigDir("C:\\NO\\SUCH\\FOLDER");
    open();
    SendMessage(m_dialog, WM_COMMAND, 102, 0);
    // The configuration warns about its missing folder first; without it there is no place for
    // the file.
    const auto& boxes = platform::WinTestMessageBoxes();
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.back().text, "The file sysinfo.txt cannot be created.");
    EXPECT_EQ(boxes.back().caption, "System Information");
}

TEST_F(SysInfoTest, ShowRunsTheDialogModally)
{
    platform::WinTestAnswerDialog(0x5060, 1);
    EXPECT_EQ(SysInfoShow(m_owner, FALSE, 5), 1);
}

// An about box with a caption argument, two lines, a block of three strings, no second block
// and no extra text, and a centred line; its strings come from the test library.
class AboutTest : public SysInfoTest {
protected:
    void SetUp() override
    {
        SysInfoTest::SetUp();
        m_strings = LoadLibrary("FndTest");
        ASSERT_NE(m_strings, nullptr);
        m_info = AboutBoxInfo{m_owner, nullptr, 0, m_strings, 520, 500, 501, 502, 503, 510, 3, 0, 0,
                              nullptr, "", nullptr, 0, 77};
    }
    void TearDown() override
    {
        SysInfoTest::TearDown();
        FreeLibrary(m_strings);
    }
    void openAbout()
    {
        m_dialog = CreateDialogParam(m_library, MAKEINTRESOURCE(0x5021), m_owner, AboutDialogProc,
                                     reinterpret_cast<LPARAM>(&m_info));
        ASSERT_NE(m_dialog, nullptr);
    }
    std::string text(int id) const
    {
        char buffer[512] = {};
        GetDlgItemText(m_dialog, id, buffer, sizeof(buffer));
        return buffer;
    }
    RECT itemRect(int id) const
    {
        RECT r = {};
        UiGetDlgItemRect(m_dialog, id, &r);
        return r;
    }

    HMODULE m_strings = nullptr;
    AboutBoxInfo m_info = {};
};

TEST_F(AboutTest, TextsComeFromTheRecord)
{
    openAbout();
    EXPECT_EQ(s_notices, (std::vector<LPARAM>{77}));
    char caption[128] = {};
    GetWindowText(m_dialog, caption, sizeof(caption));
    EXPECT_STREQ(caption, "About Vistelle");
    EXPECT_EQ(text(102), "Vistelle 6.00");
    EXPECT_EQ(text(103), "Second line"); // no override string 503
    EXPECT_EQ(text(104), "Block A one\r\nBlock A two\r\nBlock A three");
    EXPECT_TRUE(std::regex_match(text(109), std::regex("[0-9]+ KB free on drive [A-Z]:"))) << text(109);
    DestroyWindow(m_dialog);
    m_dialog = nullptr;
    EXPECT_EQ(s_notices, (std::vector<LPARAM>{77, 0}));
}

TEST_F(AboutTest, EmptyBlocksCloseUpAndTheLineIsCentred)
{
    // The template's layout, for comparison: the free-space line and the dialog as designed.
    HWND plain = CreateDialogParam(m_library, MAKEINTRESOURCE(0x5021), nullptr, nullptr, 0);
    ASSERT_NE(plain, nullptr);
    RECT designedFree = {}, designedWindow = {}, designedLine = {};
    UiGetDlgItemRect(plain, 109, &designedFree);
    UiGetDlgItemRect(plain, 107, &designedLine);
    GetWindowRect(plain, &designedWindow);
    DestroyWindow(plain);

    openAbout();
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(m_dialog, 105)));
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(m_dialog, 108)));
    // Block A grew to three lines; blocks B and the extra text gave their rows back.
    RECT blockA = itemRect(104);
    RECT free = itemRect(109);
    EXPECT_GT(blockA.bottom - blockA.top, 16);
    EXPECT_LT(free.top, designedFree.top);
    RECT window;
    GetWindowRect(m_dialog, &window);
    EXPECT_EQ(designedFree.top - free.top, (designedWindow.bottom - designedWindow.top) - (window.bottom - window.top));

    RECT line = itemRect(107);
    EXPECT_EQ(text(107), "A centred line");
    int designedCentre = (designedLine.left + designedLine.right) / 2;
    EXPECT_LE(std::abs((line.left + line.right) / 2 - designedCentre), 1);
    EXPECT_LT(line.right - line.left, designedLine.right - designedLine.left);
}

int s_callbacks = 0;

TEST_F(AboutTest, EndingWithTheCallbackResultRunsTheCallback)
{
    s_callbacks = 0;
    m_info.callback = [] { ++s_callbacks; };
    platform::WinTestAnswerDialog(0x5021, 100);
    EXPECT_EQ(AboutShow(&m_info), 1);
    EXPECT_EQ(s_callbacks, 1);
    platform::WinTestAnswerDialog(0x5021, IDOK);
    AboutShow(&m_info);
    EXPECT_EQ(s_callbacks, 1);
}

} // namespace
