// Context help: help-id maps, the requests the help engine receives, the built-in "not
// installed" message, the application's help file and the diagnostic box.
#include "foundation/help.h"

#include "foundation_test_util.h"
#include "platform/system/modules.h"
#include "platform/system/profile.h"
#include "platform/window/window.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct HelpRequest {
    HWND owner;
    std::string file;
    UINT command;
    ULONG_PTR data;
    std::vector<DWORD> map; // the pairs of a map request, up to the terminating zeros
};

std::vector<HelpRequest>& requests()
{
    static std::vector<HelpRequest> r;
    return r;
}

BOOL recordingEngine(HWND owner, LPCSTR file, UINT command, ULONG_PTR data)
{
    HelpRequest request = {owner, file ? file : "", command, data, {}};
    if (command == HELP_WM_HELP || command == HELP_CONTEXTMENU)
        for (const DWORD* p = reinterpret_cast<const DWORD*>(data); p[0] != 0; p += 2)
            request.map.insert(request.map.end(), {p[0], p[1]});
    requests().push_back(request);
    return TRUE;
}

class HelpTest : public ::testing::Test {
protected:
    static LRESULT CALLBACK proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
    {
        return DefWindowProc(hwnd, msg, wParam, lParam);
    }
    void SetUp() override
    {
        requests().clear();
        HelpSetEngine(recordingEngine);
        m_module = LoadLibrary("FndTest");
        ASSERT_NE(m_module, nullptr);
        WNDCLASS wc{};
        wc.lpfnWndProc = proc;
        wc.lpszClassName = "HelpTestWindow";
        RegisterClass(&wc);
        m_dialog = CreateWindow("HelpTestWindow", "", WS_POPUP | WS_VISIBLE, 100, 100, 200, 100, nullptr,
                                nullptr, nullptr, nullptr);
    }
    void TearDown() override
    {
        DestroyWindow(m_dialog);
        FreeLibrary(m_module);
        HelpSetEngine(nullptr);
    }
    HMODULE m_module = nullptr;
    HWND m_dialog = nullptr;
};

TEST_F(HelpTest, MapsAreLoadedByDialogId)
{
    HGLOBAL loaded = reinterpret_cast<HGLOBAL>(1);
    const DWORD* map = HelpLoadIdMap(m_module, 20513, &loaded);
    ASSERT_NE(map, nullptr);
    EXPECT_NE(loaded, nullptr);
    EXPECT_EQ(map[0], 1001u);
    EXPECT_EQ(map[3], 9002u);
    EXPECT_EQ(HelpLoadIdMap(m_module, 20576, &loaded), nullptr);
    EXPECT_EQ(loaded, nullptr);
}

TEST_F(HelpTest, WmHelpAsksForPopupHelpWithTheDialogsMap)
{
    HWND control = reinterpret_cast<HWND>(0x1234);
    HELPINFO info = {sizeof(HELPINFO), HELPINFO_WINDOW, 1001, control, 0, {0, 0}};
    EXPECT_EQ(HelpOnWmHelp(m_module, "vistelle.hlp", 0, &info, 20513), 1);
    ASSERT_EQ(requests().size(), 1u);
    EXPECT_EQ(requests()[0].owner, control);
    EXPECT_EQ(requests()[0].file, "vistelle.hlp");
    EXPECT_EQ(requests()[0].command, static_cast<UINT>(HELP_WM_HELP));
    EXPECT_EQ(requests()[0].map, (std::vector<DWORD>{1001, 9001, 1002, 9002}));
    // A dialog without a map: nothing to ask, still handled.
    EXPECT_EQ(HelpOnWmHelp(m_module, "vistelle.hlp", 0, &info, 20576), 1);
    EXPECT_EQ(requests().size(), 1u);
}

TEST_F(HelpTest, ContextMenuHelpOnlyInsideTheClientArea)
{
    EXPECT_EQ(HelpOnContextMenu(m_module, "vistelle.hlp", m_dialog, MAKELONG(50, 50), 20513), 0);
    EXPECT_TRUE(requests().empty());
    EXPECT_EQ(HelpOnContextMenu(m_module, "vistelle.hlp", m_dialog, MAKELONG(150, 120), 20513), 1);
    ASSERT_EQ(requests().size(), 1u);
    EXPECT_EQ(requests()[0].command, static_cast<UINT>(HELP_CONTEXTMENU));
    EXPECT_EQ(requests()[0].owner, m_dialog);
    EXPECT_EQ(requests()[0].map.size(), 4u);
}

TEST_F(HelpTest, ContextsAndTechnicalSupportReachTheEngine)
{
    EXPECT_TRUE(HelpShowContext("vistelle.hlp", m_dialog, 20513));
    EXPECT_TRUE(HelpShowTechSupport(m_dialog));
    ASSERT_EQ(requests().size(), 2u);
    EXPECT_EQ(requests()[0].command, static_cast<UINT>(HELP_CONTEXT));
    EXPECT_EQ(requests()[0].data, 20513u);
    EXPECT_EQ(requests()[1].file, "TechSupp.hlp");
    EXPECT_EQ(requests()[1].command, static_cast<UINT>(HELP_CONTENTS));
}

TEST_F(HelpTest, WithoutAViewerTheUserIsToldHelpIsNotInstalled)
{
    FndTestHooks hooks;
    hooks.strings[20982] = "Help is not installed. The help file %s cannot be shown.";
    hooks.strings[20983] = "Help";
    HelpSetEngine(nullptr);
    EXPECT_FALSE(HelpShowContext("C:\\VISTELLE\\vistelle.hlp", m_dialog, 42));
    ASSERT_EQ(hooks.boxes.size(), 1u);
    // The file is named as the host system does.
    EXPECT_EQ(hooks.boxes[0].text, "Help is not installed. The help file /VISTELLE/vistelle.hlp cannot be shown.");
    EXPECT_EQ(hooks.boxes[0].caption, "Help");
}

TEST(Help, TheAppHelpFileIsCopiedBounded)
{
    HelpSetAppHelpFile("C:\\VISTELLE\\vistelle.hlp");
    char buffer[64];
    EXPECT_EQ(HelpGetAppHelpFile(buffer, sizeof(buffer)), 24);
    EXPECT_STREQ(buffer, "C:\\VISTELLE\\vistelle.hlp");
    char small[8];
    EXPECT_EQ(HelpGetAppHelpFile(small, sizeof(small)), 7);
    EXPECT_STREQ(small, "C:\\VIST");
    EXPECT_EQ(HelpGetAppHelpFile(small, 0), 0);
    HelpSetAppHelpFile(nullptr);
}

class HelpDiagnosticTest : public ConfigTest {};

TEST_F(HelpDiagnosticTest, TheWinIniSwitchShowsTheContextNumber)
{
    hooks.strings[269] = "Help context: %lu";
    hooks.strings[270] = "Help Diagnostics";
    EXPECT_EQ(HelpShowDiagnosticId(20513), 0);
    EXPECT_TRUE(hooks.boxes.empty());
    ASSERT_TRUE(WriteProfileString("VIST_DIAG", "ZECYRFQOWAMVWC", "1"));
    EXPECT_EQ(HelpShowDiagnosticId(20513), 1);
    ASSERT_EQ(hooks.boxes.size(), 1u);
    EXPECT_EQ(hooks.boxes[0].text, "Help context: 20513");
    EXPECT_EQ(hooks.boxes[0].caption, "Help Diagnostics");
    WriteProfileString("VIST_DIAG", "ZECYRFQOWAMVWC", "2");
    EXPECT_EQ(HelpShowDiagnosticId(20513), 0);
}

} // namespace
