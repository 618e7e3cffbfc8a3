// The fixture of the fill dialogs that keep files in the custom folder: the shared
// configuration with "CustomDir" at app/custom, a memory level, the virtual clock, the resource
// library and an idle owner window that runs a test's steps while a modal dialog waits.
#pragma once

#include "fills/tilesettings.h"
#include "foundation/mem.h"
#include "foundation/res.h"
#include "platform/framework/app.h"
#include "platform/system/clock.h"
#include "platform/system/modules.h"
#include "platform/system/paths.h"
#include "platform/window/testhooks.h"
#include "tests/foundation/foundation_test_util.h"
#include "tests/platform/framework/dialogfixture.h"

#include "helpnotelistener.h"

#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

class CustomFolderDialogTest : public ConfigTest {
protected:
    void SetUp() override
    {
        // The resource library is found before the test's drive C: takes the place of the host's.
        m_library = ::LoadLibrary(platform::PathFromHost(std::string(VISTELLE_BIN_DIR) + "/VistIntl").c_str());
        ASSERT_NE(m_library, nullptr);
        ConfigTest::SetUp();
        MemInit();
        writeAppIni("[Config]\r\nCustomDir=..\\custom\r\n");
        std::filesystem::create_directories(host("app/custom"));
        // The shipped texture styles file, as the program's installation has it: the fill
        // dialogs' start reports its absence.
        std::filesystem::copy_file(std::string(VISTELLE_BIN_DIR) + "/custom/orvextsl.txr", host("app/custom/orvextsl.txr"),
                                   std::filesystem::copy_options::overwrite_existing);
        SYSTEMTIME start{2026, 1, 4, 1, 12, 0, 0, 0};
        ASSERT_TRUE(platform::ClockUseVirtual(start, 100000));
        platform::WinTestClearAnswers();
        ASSERT_TRUE(m_owner.CreateEx(0, DialogOwnerClass(), "Owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0,
                                     800, 600, nullptr, nullptr));
        m_app.m_pMainWnd = &m_owner;
        ResSetResourceInstance(m_library);
    }
    void TearDown() override
    {
        ResSetResourceInstance(nullptr);
        m_app.m_pMainWnd = nullptr;
        m_owner.DestroyWindow();
        CWnd::DeleteTempMap();
        platform::ClockUseReal();
        if (m_library)
            ::FreeLibrary(m_library);
        MemTerm();
        ConfigTest::TearDown();
    }
    static void command(HWND dialog, int id, WORD code = BN_CLICKED)
    {
        ::SendMessage(dialog, WM_COMMAND, MAKEWPARAM(id, code), reinterpret_cast<LPARAM>(::GetDlgItem(dialog, id)));
    }
    // Opens a pattern dialog through open (given the show-tile-settings flag) with the flag on
    // and off, and cancels it. Tile >> shows, with the tile settings behind it, only without the
    // flag; it gives them back and moves the buttons down. keptId shows in either form. The
    // owner hears of helpId while the dialog is open and of 0 when it closes.
    void expectTileSettingsBehindTile(const std::function<int(BOOL)>& open, int keptId, LPARAM helpId)
    {
        struct Case {
            BOOL flag;
            bool widthFirst, expandFirst;
        } cases[] = {{TRUE, true, false}, {FALSE, false, true}};
        auto visible = [](HWND dialog, int id) { return ::IsWindowVisible(::GetDlgItem(dialog, id)) != FALSE; };
        auto okTop = [](HWND dialog) {
            RECT ok = {};
            ::GetWindowRect(::GetDlgItem(dialog, IDOK), &ok);
            return ok.top;
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.flag);
            HelpNoteListener help(m_owner.m_hWnd);
            HWND shown = nullptr;
            bool widthFirst = false, expandFirst = false, widthAfter = false, kept = false;
            LONG okFirst = 0, okAfter = 0;
            m_owner.m_steps.push_back([&](HWND dialog) {
                shown = dialog;
                widthFirst = visible(dialog, IDC_PAT_WIDTH);
                expandFirst = visible(dialog, IDC_PAT_EXPAND);
                kept = visible(dialog, keptId);
                okFirst = okTop(dialog);
                if (expandFirst)
                    command(dialog, IDC_PAT_EXPAND);
                widthAfter = visible(dialog, IDC_PAT_WIDTH);
                okAfter = okTop(dialog);
                command(dialog, IDCANCEL);
            });
            EXPECT_EQ(open(c.flag), 0);
            EXPECT_EQ(widthFirst, c.widthFirst);
            EXPECT_EQ(expandFirst, c.expandFirst);
            EXPECT_TRUE(kept);
            EXPECT_TRUE(widthAfter);
            EXPECT_EQ(okFirst < okAfter, c.expandFirst) << "the buttons move down as the settings show";
            const std::vector<HelpNoteListener::Note> expected = {{WPARAM(shown), helpId}, {WPARAM(shown), 0}};
            EXPECT_EQ(help.notes(), expected);
        }
    }

    CWinApp m_app;
    CIdleOwnerWnd m_owner;
    HMODULE m_library = nullptr;
};
