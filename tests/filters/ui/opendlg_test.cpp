// The open and save dialog extension's names and keyword matching.
#include "filters/ui/opendlg.h"

#include "platform/system/paths.h"
#include "platform/window/commdlg.h"
#include "platform/window/controls.h"
#include "platform/window/dialog.h"
#include "platform/window/testhooks.h"
#include "platform/window/window.h"
#include "tests/support/tempdir.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// What the caller's hook heard: the private messages, and the name at OK.
struct Heard {
    std::vector<UINT> messages;
    std::string okName;
    LPARAM customData = 0;
};
Heard g_heard;
std::string g_typed;

UINT_PTR CALLBACK callerHook(HWND, UINT message, WPARAM, LPARAM lParam)
{
    if (message == WM_INITDIALOG) g_heard.customData = reinterpret_cast<OPENFILENAME*>(lParam)->lCustData;
    if (message >= OPENDLG_OK && message <= OPENDLG_NAME_CHANGED) g_heard.messages.push_back(message);
    if (message == OPENDLG_OK) g_heard.okName = reinterpret_cast<const char*>(lParam);
    return 0;
}

// The owner types the name into the file dialog and confirms it once the dialog waits.
LRESULT CALLBACK ownerProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_ENTERIDLE && wParam == MSGF_DIALOGBOX) {
        HWND dialog = reinterpret_cast<HWND>(lParam);
        ::SetDlgItemText(dialog, IDC_FILE_NAME, g_typed.c_str());
        ::SendMessage(dialog, WM_COMMAND, IDOK, 0);
        return 0;
    }
    return ::DefWindowProc(hwnd, message, wParam, lParam);
}

TEST(OpenDlgWrapperTest, TheCallersHookHearsTheNameWithTheTypesExtension)
{
    platform::WndRegisterControlClasses();
    WNDCLASS wc{};
    wc.lpfnWndProc = ownerProc;
    wc.lpszClassName = "OpenDlgTestOwner";
    RegisterClass(&wc);
    HWND owner = CreateWindowEx(0, "OpenDlgTestOwner", "", WS_OVERLAPPED, 0, 0, 100, 100, nullptr, nullptr, nullptr,
                                nullptr);
    ASSERT_NE(owner, nullptr);
    const std::string folder = platform::PathFromHost(testing_support::FreshTempDir("opendlg"));
    char file[MAX_PATH] = {};
    OPENFILENAME record{};
    record.lStructSize = sizeof record;
    record.hwndOwner = owner;
    record.lpstrFilter = "Pictures\0*.png;*.jpg\0Every file\0*.*\0";
    record.nFilterIndex = 1;
    record.lpstrFile = file;
    record.nMaxFile = sizeof file;
    record.lpstrInitialDir = folder.c_str();
    record.Flags = OFN_ENABLEHOOK;
    record.lpfnHook = callerHook;
    record.lCustData = 77;
    g_heard = Heard{};
    g_typed = "chart";
    ASSERT_TRUE(OpenDlgGetSaveName(&record, FALSE));
    EXPECT_EQ(std::string(file), folder + "\\chart.png");
    EXPECT_EQ(g_heard.okName, folder + "\\chart.png");
    EXPECT_EQ(g_heard.customData, 77);
    ASSERT_GE(g_heard.messages.size(), 2u);
    EXPECT_EQ(std::vector<UINT>(g_heard.messages.end() - 2, g_heard.messages.end()),
              (std::vector<UINT>{OPENDLG_PREVIEW_STATE, OPENDLG_OK}));
    // The record is the caller's again.
    EXPECT_EQ(record.lpfnHook, callerHook);
    EXPECT_EQ(record.lCustData, 77);
    EXPECT_EQ(record.Flags, static_cast<DWORD>(OFN_ENABLEHOOK));
    DestroyWindow(owner);
}

TEST(OpenDlgNameTest, TypedNamesGetTheTypesExtensionAndTheFolder)
{
    struct Case {
        const char* name;
        const char* typed;
        bool severalFiles;
        const char* expected; // null: no name
    };
    const Case cases[] = {
        {"no extension gets the default", "chart", false, "C:\\work\\chart.png"},
        {"a bare dot is dropped", "chart.", false, "C:\\work\\chart.png"},
        {"an extension of the type stays", "chart.JPG", false, "C:\\work\\chart.JPG"},
        {"another extension gets the default after it", "chart.txt", false, "C:\\work\\chart.txt.png"},
        {"blanks are trimmed", " \tchart.png \t", false, "C:\\work\\chart.png"},
        {"with several files the first word counts", "a.png b.png", true, "C:\\work\\a.png"},
        {"a full path keeps its folder", "D:\\other\\x.png", false, "D:\\other\\x.png"},
        {"wildcards give no name", "*.png", false, nullptr},
        {"nothing typed gives no name", "  ", false, nullptr},
    };
    for (const Case& c : cases) {
        std::string name;
        const bool built = OpenDlgBuildName(c.typed, "*.png;*.jpg", "png", c.severalFiles, "C:\\work", &name);
        EXPECT_EQ(built, c.expected != nullptr) << c.name;
        if (c.expected) {
            EXPECT_EQ(name, c.expected) << c.name;
        }
    }
    std::string any;
    ASSERT_TRUE(OpenDlgBuildName("notes.txt", "*.*", "png", false, "C:\\work", &any));
    EXPECT_EQ(any, "C:\\work\\notes.txt");
    EXPECT_FALSE(OpenDlgBuildName("a", "*.png", "png", false, std::string(260, 'x').c_str(), &any));
}

TEST(OpenDlgKeywordTest, TermsReadLeftToRightAsOrAndAnd)
{
    struct Case {
        const char* keywords;
        bool matches;
    };
    const Case cases[] = {
        {"a", true},
        {"b, c", true},
        {"x, c, b", true},
        {"b", false},
        {"c", false},
        {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(OpenDlgMatchKeywords("a,B+c", c.keywords), c.matches) << c.keywords;
    EXPECT_TRUE(OpenDlgMatchKeywords("  ", "anything"));
    EXPECT_TRUE(OpenDlgMatchKeywords("red + blue", "Blue ,RED"));
}

} // namespace
