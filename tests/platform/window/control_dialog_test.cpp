// The standard controls inside a modal dialog made from a template of the test resource
// library: the dialog manager's keyboard drives them (Tab, arrows in a radio group, F4 and Enter
// in a dropped combo box, Enter on the default button) and the owner-drawn list box is measured
// and drawn through the dialog procedure.
#include "control_test.h"

#include "platform/system/modules.h"
#include "platform/window/dialog.h"
#include "tests/resources/vsttest.h"

namespace {

struct Seen {
    int measures = 0;
    int listDraws = 0;
    std::vector<int> kindNotes; // CBN_ codes of the combo box
    LRESULT kindAtOk = -2;
    UINT firstAtOk = 9;
    UINT secondAtOk = 9;
    std::string nameAtOk;
};

Seen& seen()
{
    static Seen s;
    return s;
}

INT_PTR CALLBACK formProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_INITDIALOG:
        for (const char* s : {"Bar", "Line", "Pie"})
            SendDlgItemMessage(dlg, IDC_TEST_KIND, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
        for (LPARAM d : {1, 2, 3})
            SendDlgItemMessage(dlg, IDC_TEST_LIST, LB_ADDSTRING, 0, d);
        return TRUE;
    case WM_MEASUREITEM:
        if (wParam == IDC_TEST_LIST) {
            ++seen().measures;
            reinterpret_cast<MEASUREITEMSTRUCT*>(lParam)->itemHeight = 12;
        }
        return TRUE;
    case WM_DRAWITEM:
        if (wParam == IDC_TEST_LIST)
            ++seen().listDraws;
        return TRUE;
    case WM_COMMAND:
        if (LOWORD(wParam) == IDC_TEST_KIND)
            seen().kindNotes.push_back(HIWORD(wParam));
        if (LOWORD(wParam) == IDOK) {
            // The keys came before any paint: draw the owner-drawn list now.
            RedrawWindow(GetDlgItem(dlg, IDC_TEST_LIST), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
            seen().kindAtOk = SendDlgItemMessage(dlg, IDC_TEST_KIND, CB_GETCURSEL, 0, 0);
            seen().firstAtOk = IsDlgButtonChecked(dlg, IDC_TEST_FIRST);
            seen().secondAtOk = IsDlgButtonChecked(dlg, IDC_TEST_SECOND);
            char name[32];
            GetDlgItemText(dlg, IDC_TEST_NAME, name, sizeof(name));
            seen().nameAtOk = name;
            EndDialog(dlg, 77);
        } else if (LOWORD(wParam) == IDCANCEL) {
            EndDialog(dlg, IDCANCEL);
        }
        return TRUE;
    default: return FALSE;
    }
}

// The template's custom number box, as a plain tab stop.
LRESULT CALLBACK numboxProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return msg == WM_GETDLGCODE ? DLGC_WANTARROWS : DefWindowProc(hwnd, msg, wParam, lParam);
}

class ControlDialogTest : public ControlTest {
protected:
    void SetUp() override
    {
        ControlTest::SetUp();
        static bool registered = false;
        if (!registered) {
            WNDCLASS wc{};
            wc.lpfnWndProc = numboxProc;
            wc.lpszClassName = "TSL60_Numbox";
            RegisterClass(&wc);
            registered = true;
        }
        seen() = Seen();
    }
    static void keys(std::initializer_list<int> vks)
    {
        for (int vk : vks) {
            platform::WinInjectKey(vk, true);
            platform::WinInjectKey(vk, false);
        }
    }
};

TEST_F(ControlDialogTest, KeyboardDrivesTheControlsOfAModalTemplateDialog)
{
    HMODULE library = LoadLibrary("VstTest");
    ASSERT_TRUE(library);
    // The name edit has the focus first: type, then Tab past the list (no tab stop) to the combo
    // box, drop it with F4, choose the second item, close with Enter, reach the radio group (no
    // tab stop) by the mnemonic Alt+F, move to its second button with Down, and press the
    // default button with Enter.
    keys({'A', 'B', VK_TAB, VK_F4, VK_DOWN, VK_DOWN, VK_RETURN});
    platform::WinInjectKey(VK_MENU, true);
    keys({'F'});
    platform::WinInjectKey(VK_MENU, false);
    keys({VK_DOWN, VK_RETURN});
    EXPECT_EQ(DialogBoxParam(library, MAKEINTRESOURCE(IDD_TEST_DIALOG), parent, formProc, 0), 77);
    const Seen& s = seen();
    EXPECT_EQ(s.nameAtOk, "ab");
    EXPECT_EQ(s.measures, 1);
    EXPECT_GE(s.listDraws, 3);
    EXPECT_EQ(s.kindAtOk, 1);
    std::vector<int> dropAndChoose{CBN_DROPDOWN, CBN_SELCHANGE, CBN_SELCHANGE, CBN_SELENDOK, CBN_CLOSEUP};
    ASSERT_GE(s.kindNotes.size(), dropAndChoose.size());
    EXPECT_TRUE(std::search(s.kindNotes.begin(), s.kindNotes.end(), dropAndChoose.begin(), dropAndChoose.end()) !=
                s.kindNotes.end());
    EXPECT_EQ(s.firstAtOk, 0u);
    EXPECT_EQ(s.secondAtOk, 1u);
}

TEST_F(ControlDialogTest, EscapeCancelsEvenAfterTheComboBoxClosed)
{
    HMODULE library = LoadLibrary("VstTest");
    ASSERT_TRUE(library);
    // The first Escape closes the dropped list, the second cancels the dialog.
    keys({VK_TAB, VK_F4, VK_ESCAPE, VK_ESCAPE});
    EXPECT_EQ(DialogBoxParam(library, MAKEINTRESOURCE(IDD_TEST_DIALOG), parent, formProc, 0), IDCANCEL);
    std::vector<int> cancel{CBN_SELENDCANCEL, CBN_CLOSEUP};
    EXPECT_TRUE(std::search(seen().kindNotes.begin(), seen().kindNotes.end(), cancel.begin(), cancel.end()) !=
                seen().kindNotes.end());
}

} // namespace
