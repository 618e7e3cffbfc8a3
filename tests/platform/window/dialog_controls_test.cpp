// The test library's dialog with the standard controls, run modally on the headless backend and
// driven by keys injected whenever the dialog's loop goes idle: tab order, an owner-drawn list
// box, a drop-down list combo box, the default button and Escape.
#include "wintest.h"

#include "platform/system/modules.h"
#include "platform/window/dialog.h"
#include "tests/resources/vsttest.h"

#include <algorithm>
#include <functional>
#include <vector>

namespace {

struct Record {
    std::vector<MEASUREITEMSTRUCT> measured;
    std::vector<DRAWITEMSTRUCT> drawn;
};

Record& record()
{
    static Record r;
    return r;
}

INT_PTR CALLBACK testDialogProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_INITDIALOG:
        for (ULONG_PTR data : {11, 22, 33})
            SendDlgItemMessage(dlg, IDC_TEST_LIST, LB_ADDSTRING, 0, static_cast<LPARAM>(data));
        for (const char* kind : {"Alpha", "Beta", "Gamma"})
            SendDlgItemMessage(dlg, IDC_TEST_KIND, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(kind));
        SendDlgItemMessage(dlg, IDC_TEST_KIND, CB_SETCURSEL, 0, 0);
        return TRUE;
    case WM_MEASUREITEM: {
        auto* mis = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
        mis->itemHeight = 14;
        record().measured.push_back(*mis);
        return TRUE;
    }
    case WM_DRAWITEM:
        record().drawn.push_back(*reinterpret_cast<DRAWITEMSTRUCT*>(lParam));
        return TRUE;
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK)
            EndDialog(dlg, 100 + SendDlgItemMessage(dlg, IDC_TEST_KIND, CB_GETCURSEL, 0, 0));
        else if (LOWORD(wParam) == IDCANCEL)
            EndDialog(dlg, IDCANCEL);
        return TRUE;
    default: return FALSE;
    }
}

// The custom control of the template, as a plain window that takes tab stops.
LRESULT CALLBACK numboxProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return msg == WM_GETDLGCODE ? DLGC_WANTCHARS : DefWindowProc(hwnd, msg, wParam, lParam);
}

class DialogControlsTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        static bool registered = false;
        if (!registered) {
            WNDCLASS wc{};
            wc.lpfnWndProc = numboxProc;
            wc.lpszClassName = "TSL60_Numbox";
            RegisterClass(&wc);
            registered = true;
        }
        record() = Record();
        m_library = LoadLibrary("VstTest");
        ASSERT_NE(m_library, nullptr);
        m_owner = create(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 600, 400);
    }

    // Runs the test dialog; `step` is called with the dialog each time its loop goes idle.
    INT_PTR run(std::function<void(HWND, int)> step)
    {
        int steps = 0;
        HWND owner = m_owner;
        handler() = [&steps, owner, step](HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT*) {
            if (hwnd == owner && msg == WM_ENTERIDLE && wParam == MSGF_DIALOGBOX)
                step(reinterpret_cast<HWND>(lParam), steps++);
            return false;
        };
        INT_PTR result = DialogBoxParam(m_library, MAKEINTRESOURCE(IDD_TEST_DIALOG), m_owner, testDialogProc, 0);
        handler() = nullptr;
        return result;
    }

    static void key(int vk)
    {
        platform::WinInjectKey(vk, true);
        platform::WinInjectKey(vk, false);
    }

    static int focusId() { return GetDlgCtrlID(GetFocus()); }

    HMODULE m_library = nullptr;
    HWND m_owner = nullptr;
};

TEST_F(DialogControlsTest, TheTemplateDialogRunsModallyWithItsControls)
{
    std::vector<int> focus;
    bool dropped = false;
    INT_PTR result = run([&](HWND dlg, int step) {
        focus.push_back(focusId());
        switch (step) {
        case 0: key(VK_TAB); break;  // past the list box without a tab stop, to the combo box
        case 1: key(VK_F4); break;   // the combo box drops its list
        case 2:
            dropped = SendDlgItemMessage(dlg, IDC_TEST_KIND, CB_GETDROPPEDSTATE, 0, 0) != 0;
            key(VK_DOWN);
            key(VK_RETURN); // selects "Beta" and closes the list
            break;
        case 3: key(VK_TAB); break; // to the custom control
        case 4: key(VK_TAB); break; // to OK
        case 5: key(VK_RETURN); break;
        default: key(VK_ESCAPE); break;
        }
    });
    EXPECT_EQ(result, 101);
    EXPECT_EQ(focus, (std::vector<int>{IDC_TEST_NAME, IDC_TEST_KIND, IDC_TEST_KIND, IDC_TEST_KIND, IDC_TEST_COUNT, IDOK}));
    EXPECT_TRUE(dropped);
    EXPECT_TRUE(IsWindowEnabled(m_owner));

    // The owner-drawn list box asked its dialog for the item height and had its items drawn.
    ASSERT_FALSE(record().measured.empty());
    EXPECT_EQ(record().measured[0].CtlType, static_cast<UINT>(ODT_LISTBOX));
    EXPECT_EQ(record().measured[0].CtlID, static_cast<UINT>(IDC_TEST_LIST));
    std::vector<ULONG_PTR> drawnData;
    for (const DRAWITEMSTRUCT& d : record().drawn)
        if (d.CtlID == IDC_TEST_LIST)
            drawnData.push_back(d.itemData);
    EXPECT_NE(std::find(drawnData.begin(), drawnData.end(), 22u), drawnData.end());
    for (const DRAWITEMSTRUCT& d : record().drawn) {
        if (d.CtlID == IDC_TEST_LIST) {
            EXPECT_EQ(d.rcItem.bottom - d.rcItem.top, 14);
        }
    }
}

TEST_F(DialogControlsTest, EscapeCancelsAndArrowsMoveWithinTheRadioGroup)
{
    std::vector<UINT> checks;
    INT_PTR result = run([&](HWND dlg, int step) {
        switch (step) {
        case 0:
            // The radio buttons have no tab stop: the focus is put on the first one.
            SendMessage(dlg, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(GetDlgItem(dlg, IDC_TEST_FIRST)), TRUE);
            key(VK_DOWN);
            break;
        case 1:
            checks.push_back(IsDlgButtonChecked(dlg, IDC_TEST_FIRST));
            checks.push_back(IsDlgButtonChecked(dlg, IDC_TEST_SECOND));
            checks.push_back(static_cast<UINT>(focusId()));
            key(VK_ESCAPE);
            break;
        default: key(VK_ESCAPE); break;
        }
    });
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(checks, (std::vector<UINT>{BST_UNCHECKED, BST_CHECKED, IDC_TEST_SECOND}));
}

} // namespace
