// A combo box inside a modal dialog of the test resource library: while its list is dropped it
// takes Escape for itself (closing the list) and leaves Tab to the dialog.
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

TEST_F(ControlTest, ADroppedComboBoxTakesEscapeButNotTab)
{
    WNDCLASS wc{};
    if (!GetClassInfo(nullptr, "TSL60_Numbox", &wc)) {
        wc.lpfnWndProc = numboxProc;
        wc.lpszClassName = "TSL60_Numbox";
        RegisterClass(&wc);
    }
    HMODULE library = LoadLibrary("VstTest");
    ASSERT_TRUE(library);
    struct Case {
        std::vector<int> keys; // the name edit has the focus first; Tab goes to the combo box
        std::vector<int> notes;
        const char* what;
    };
    const Case cases[] = {
        {{VK_TAB, VK_F4, VK_ESCAPE, VK_ESCAPE},
         {CBN_SETFOCUS, CBN_DROPDOWN, CBN_SELENDCANCEL, CBN_CLOSEUP},
         "the first Escape closes the list, the second cancels the dialog"},
        {{VK_TAB, VK_F4, VK_TAB, VK_ESCAPE},
         {CBN_SETFOCUS, CBN_DROPDOWN, CBN_SELENDCANCEL, CBN_CLOSEUP, CBN_KILLFOCUS},
         "Tab moves on and the list closes with the focus"},
    };
    for (const Case& c : cases) {
        kindNotes().clear();
        for (int vk : c.keys) {
            platform::WinInjectKey(vk, true);
            platform::WinInjectKey(vk, false);
        }
        EXPECT_EQ(DialogBoxParam(library, MAKEINTRESOURCE(IDD_TEST_DIALOG), parent, formProc, 0), IDCANCEL) << c.what;
        ASSERT_GE(kindNotes().size(), c.notes.size()) << c.what;
        EXPECT_TRUE(std::equal(c.notes.begin(), c.notes.end(), kindNotes().begin())) << c.what;
    }
}

} // namespace
