// The fixture of the fill dialogs that keep files in the custom folder: the shared
// configuration with "CustomDir" at app/custom, a memory level, the virtual clock, the resource
// library and an idle owner window that runs a test's steps while a modal dialog waits.
#pragma once

#include "foundation/mem.h"
#include "foundation/res.h"
#include "platform/framework/app.h"
#include "platform/system/clock.h"
#include "platform/system/modules.h"
#include "platform/system/paths.h"
#include "platform/window/testhooks.h"
#include "tests/foundation/foundation_test_util.h"
#include "tests/platform/framework/dialogfixture.h"

#include <filesystem>
#include <string>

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
        SYSTEMTIME start{2026, 1, 4, 1, 12, 0, 0, 0};
        ASSERT_TRUE(platform::ClockUseVirtual(start, 100000));
        platform::WinTestClearAnswers();
        ASSERT_TRUE(m_owner.CreateEx(0, CWnd::AfxRegisterWndClass(0), "Owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0,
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

    CWinApp m_app;
    CIdleOwnerWnd m_owner;
    HMODULE m_library = nullptr;
};
