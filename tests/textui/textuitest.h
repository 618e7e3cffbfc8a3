// The fixture of the text dialog tests: the dialog fixture's owner window and clock, with the
// resource library loaded as the program's resource library for the test.
#pragma once

#include "controls/numbox.h"
#include "foundation/res.h"
#include "platform/system/modules.h"
#include "platform/system/paths.h"
#include "platform/window/controls.h"
#include "platform/window/dialog.h"
#include "platform/window/winuser.h"
#include "tests/platform/framework/dialogfixture.h"

#include <string>

class TextUiTest : public DialogFixture {
protected:
    void SetUp() override
    {
        DialogFixture::SetUp();
        const std::string name = platform::PathFromHost(std::string(VISTELLE_BIN_DIR) + "/VistIntl");
        m_library = LoadLibrary(name.c_str());
        ASSERT_NE(m_library, nullptr);
        ResSetResourceInstance(m_library);
    }
    void TearDown() override
    {
        ResSetResourceInstance(nullptr);
        if (m_library)
            FreeLibrary(m_library);
        DialogFixture::TearDown();
    }

    // Types into a number box of the page and moves the focus to another control of it, then to
    // the sheet or dialog around it: the box commits the value as it loses the focus.
    static void TypeIntoBox(HWND hPage, int nId, const char* text, int nOtherId)
    {
        HWND hEdit = ::GetDlgItem(::GetDlgItem(hPage, nId), WNumbox::IDC_INLINE_EDIT);
        ::SetFocus(hEdit);
        ::SendMessage(hEdit, EM_SETSEL, 0, -1);
        ::SendMessage(hEdit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(""));
        for (const char* p = text; *p; ++p)
            ::SendMessage(hEdit, WM_CHAR, static_cast<unsigned char>(*p), 0);
        ::SetFocus(::GetDlgItem(hPage, nOtherId));
        ::SetFocus(::GetParent(hPage));
    }
    // A click of a button, as BM_CLICK gives it.
    static void ClickButton(HWND hPage, int nId) { ::SendMessage(::GetDlgItem(hPage, nId), BM_CLICK, 0, 0); }

    HINSTANCE m_library = nullptr;
};
