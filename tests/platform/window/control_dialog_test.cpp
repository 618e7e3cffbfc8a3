// A combo box inside a modal dialog of the test resource library: while its list is dropped it
// takes Escape for itself (closing the list), and only the next Escape cancels the dialog.
#include "control_test.h"

#include "platform/system/modules.h"
#include "platform/window/dialog.h"
#include "tests/resources/vsttest.h"

namespace {

std::vector<int>& kindNotes()
{
    static std::vector<int> notes;
    return notes;
}

INT_PTR CALLBACK formProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM)
{
    switch (msg) {
    case WM_INITDIALOG:
        for (const char* s : {"Bar", "Line", "Pie"})
            SendDlgItemMessage(dlg, IDC_TEST_KIND, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
        return TRUE;
    case WM_COMMAND:
        if (LOWORD(wParam) == IDC_TEST_KIND)
            kindNotes().push_back(HIWORD(wParam));
        if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)
            EndDialog(dlg, LOWORD(wParam));
        return TRUE;
    case WM_MEASUREITEM:
    case WM_DRAWITEM: return TRUE;
    default: return FALSE;
    }
}

// The template's custom number box, as a plain tab stop.
LRESULT CALLBACK numboxProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return msg == WM_GETDLGCODE ? DLGC_WANTARROWS : DefWindowProc(hwnd, msg, wParam, lParam);
}

TEST_F(ControlTest, EscapeInADroppedComboBoxClosesTheListBeforeItCancelsTheDialog)
{
    WNDCLASS wc{};
    if (!GetClassInfo(nullptr, "TSL60_Numbox", &wc)) {
        wc.lpfnWndProc = numboxProc;
        wc.lpszClassName = "TSL60_Numbox";
        RegisterClass(&wc);
    }
    kindNotes().clear();
    HMODULE library = LoadLibrary("VstTest");
    ASSERT_TRUE(library);
    // The name edit has the focus first; Tab goes past the list (no tab stop) to the combo box.
    for (int vk : {VK_TAB, VK_F4, VK_ESCAPE, VK_ESCAPE}) {
        platform::WinInjectKey(vk, true);
        platform::WinInjectKey(vk, false);
    }
    EXPECT_EQ(DialogBoxParam(library, MAKEINTRESOURCE(IDD_TEST_DIALOG), parent, formProc, 0), IDCANCEL);
    std::vector<int> expected{CBN_SETFOCUS, CBN_DROPDOWN, CBN_SELENDCANCEL, CBN_CLOSEUP};
    ASSERT_GE(kindNotes().size(), expected.size());
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), kindNotes().begin()));
}

} // namespace
