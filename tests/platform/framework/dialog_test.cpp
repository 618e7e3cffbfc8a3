// CDialog: modal dialogs with data exchange both ways, validation that keeps the dialog open,
// test answers by template id, and modeless dialogs taking their keys through
// PreTranslateMessage.
#include "dialogfixture.h"

#include "platform/framework/cdialog.h"
#include "platform/framework/ddx.h"
#include "platform/framework/msgmap.h"
#include "platform/window/commctrl.h"
#include "platform/window/commdlg.h"

#include <cstdlib>
#include <string>

namespace {

enum : int { IDC_NAME = 100, IDC_FLAG = 101, IDC_COUNT = 102 };

platform::DlgTemplateWriter FormTemplate()
{
    platform::DlgTemplateWriter t(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 10, 10, 200, 100, "Form",
                                  "MS Sans Serif");
    t.Add("Edit", "", WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, 5, 5, 100, 12, IDC_NAME);
    t.Add("Button", "Flag", WS_TABSTOP | BS_AUTOCHECKBOX, 5, 20, 100, 12, IDC_FLAG);
    t.Add("Edit", "", WS_TABSTOP | WS_BORDER, 5, 35, 100, 12, IDC_COUNT);
    t.Add("Button", "OK", WS_TABSTOP | BS_DEFPUSHBUTTON, 140, 5, 50, 14, IDOK);
    t.Add("Button", "Cancel", WS_TABSTOP | BS_PUSHBUTTON, 140, 22, 50, 14, IDCANCEL);
    return t;
}

class CFormDialog : public CDialog {
public:
    CString m_name = "abc";
    int m_flag = 1;
    int m_count = 3;
    std::string m_initialName; // the edit's text when OnInitDialog had run the base
    int m_nInits = 0;

    BOOL OnInitDialog() override
    {
        BOOL result = CDialog::OnInitDialog();
        ++m_nInits;
        CString text;
        GetDlgItemText(IDC_NAME, text);
        m_initialName = static_cast<LPCSTR>(text);
        return result;
    }

protected:
    void DoDataExchange(CDataExchange* pDX) override
    {
        DDX_Text(pDX, IDC_NAME, m_name);
        DDX_Check(pDX, IDC_FLAG, m_flag);
        DDX_Text(pDX, IDC_COUNT, m_count);
        DDV_MinMaxInt(pDX, m_count, 1, 10);
    }
};

class DialogTest : public DialogFixture {};

TEST_F(DialogTest, AModalDialogShowsTheMembersAndOkReadsThemBack)
{
    platform::DlgTemplateWriter t = FormTemplate();
    CFormDialog dlg;
    ASSERT_TRUE(dlg.InitModalIndirect(t.Get(), &m_owner));
    // The name is focused with its text selected: typing replaces it. Space toggles the box.
    Type("xy");
    Key(VK_TAB);
    Key(VK_SPACE);
    Key(VK_RETURN);
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_nInits, 1);
    EXPECT_EQ(dlg.m_initialName, "abc");
    EXPECT_STREQ(static_cast<LPCSTR>(dlg.m_name), "xy");
    EXPECT_EQ(dlg.m_flag, 0);
    EXPECT_EQ(dlg.m_count, 3);
    EXPECT_EQ(dlg.m_hWnd, nullptr) << "the window goes when DoModal returns";
    EXPECT_TRUE(m_owner.IsWindowEnabled());
    EXPECT_EQ(::GetActiveWindow(), m_owner.m_hWnd) << "the owner takes the keyboard again";
}

TEST_F(DialogTest, WhileModalTheOwnerIsDisabledAndHearsWhenTheDialogWaits)
{
    platform::DlgTemplateWriter t = FormTemplate();
    CFormDialog dlg;
    ASSERT_TRUE(dlg.InitModalIndirect(t.Get(), &m_owner));
    bool ownerEnabled = true;
    HWND idleDialog = nullptr;
    m_owner.m_steps.push_back([&](HWND hDlg) {
        ownerEnabled = m_owner.IsWindowEnabled() != 0;
        idleDialog = hDlg;
        dlg.EndDialog(42);
    });
    EXPECT_EQ(dlg.DoModal(), 42);
    EXPECT_FALSE(ownerEnabled);
    EXPECT_NE(idleDialog, nullptr);
    EXPECT_FALSE(::IsWindow(idleDialog));
    EXPECT_TRUE(m_owner.IsWindowEnabled());
}

TEST_F(DialogTest, AModalDialogOpensCentredOverItsOwnerUnlessItPlacedItself)
{
    // The owner fills the left part of the screen; a modal dialog that its template alone
    // places would open at the owner's top left corner.
    m_owner.MoveWindow(0, 0, 600, 400);
    platform::DlgTemplateWriter t = FormTemplate();
    struct Row {
        bool placesItself;
        bool centred;
    } rows[] = {{false, true}, {true, false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.placesItself);
        struct CPlacedDialog : CFormDialog {
            bool m_placesItself = false;
            BOOL OnInitDialog() override
            {
                BOOL result = CFormDialog::OnInitDialog();
                if (m_placesItself)
                    SetWindowPos(nullptr, 3, 4, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
                return result;
            }
        } dlg;
        dlg.m_placesItself = row.placesItself;
        ASSERT_TRUE(dlg.InitModalIndirect(t.Get(), &m_owner));
        CRect placed;
        m_owner.m_steps.push_back([&](HWND hDlg) {
            ::GetWindowRect(hDlg, &placed);
            dlg.EndDialog(IDCANCEL);
        });
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
        CRect owner;
        m_owner.GetWindowRect(&owner);
        const CPoint middle = placed.CenterPoint();
        if (row.centred) {
            EXPECT_NEAR(middle.x, owner.CenterPoint().x, 1);
            EXPECT_NEAR(middle.y, owner.CenterPoint().y, 1);
        } else {
            EXPECT_EQ(placed.TopLeft(), CPoint(3, 4));
        }
    }
}

TEST_F(DialogTest, CancelLeavesTheMembersAlone)
{
    platform::DlgTemplateWriter t = FormTemplate();
    CFormDialog dlg;
    ASSERT_TRUE(dlg.InitModalIndirect(t.Get(), &m_owner));
    Type("changed");
    Key(VK_ESCAPE);
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_STREQ(static_cast<LPCSTR>(dlg.m_name), "abc");
}

TEST_F(DialogTest, AValueFailingValidationKeepsTheDialogOpenWithTheFocusOnIt)
{
    platform::DlgTemplateWriter t = FormTemplate();
    CFormDialog dlg;
    dlg.m_count = 50;
    ASSERT_TRUE(dlg.InitModalIndirect(t.Get(), &m_owner));
    platform::WinTestAnswerMessageBox(nullptr, IDOK);
    // Enter fails on the count; the focus is then on the count, whose text is selected, so the
    // digit replaces it and the second Enter succeeds.
    Key(VK_RETURN);
    Type("7");
    Key(VK_RETURN);
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(platform::WinTestMessageBoxes().size(), 1u);
    EXPECT_EQ(dlg.m_count, 7);
}

TEST_F(DialogTest, ATestAnswerForTheTemplateIdEndsDoModalWithoutAWindow)
{
    platform::WinTestAnswerDialog(4711, 77);
    CFormDialog dlg;
    dlg.m_lpszTemplateName = MAKEINTRESOURCE(4711);
    EXPECT_EQ(dlg.DoModal(), 77);
    EXPECT_EQ(dlg.m_nInits, 0);
    CDialog missing(4712, &m_owner);
    EXPECT_EQ(missing.DoModal(), -1) << "a template the module lacks";
    EXPECT_TRUE(m_owner.IsWindowEnabled());
}

TEST_F(DialogTest, AModelessDialogTakesItsKeysThroughPreTranslateMessage)
{
    platform::DlgTemplateWriter t = FormTemplate();
    CFormDialog dlg;
    ASSERT_TRUE(dlg.CreateIndirect(t.Get(), &m_owner));
    dlg.ShowWindow(SW_SHOW);
    EXPECT_EQ(dlg.m_nInits, 1);
    EXPECT_TRUE(m_owner.IsWindowEnabled()) << "a modeless dialog leaves its owner enabled";
    ::SetFocus(dlg.GetDlgItem(IDC_NAME)->m_hWnd);
    Key(VK_TAB);
    Pump();
    EXPECT_EQ(::GetFocus(), dlg.GetDlgItem(IDC_FLAG)->m_hWnd);
    Key(VK_ESCAPE);
    Pump();
    EXPECT_FALSE(dlg.IsWindowVisible()) << "Cancel ends (hides) the dialog";
    dlg.DestroyWindow();
}

// A template may hold common controls: the first dialog the program makes finds their classes
// without any earlier call. Checked in a fresh process, where nothing has registered them.
TEST_F(DialogTest, TheFirstDialogFindsTheCommonControlsOfItsTemplate)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            platform::DlgTemplateWriter t(WS_POPUP, 0, 0, 200, 100, "Lists", "MS Sans Serif");
            t.Add(WC_LISTVIEW, "", WS_TABSTOP | LVS_REPORT, 5, 5, 100, 60, IDC_NAME);
            t.Add(WC_TREEVIEW, "", WS_TABSTOP, 110, 5, 80, 60, IDC_COUNT);
            CDialog dlg;
            const bool bMade = dlg.CreateIndirect(t.Get(), &m_owner) && dlg.GetDlgItem(IDC_NAME) != nullptr &&
                               dlg.GetDlgItem(IDC_COUNT) != nullptr;
            // exit runs no destructors: the dialog and its controls go first, or a leak check
            // at exit would fail the process.
            dlg.DestroyWindow();
            std::exit(bMade ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

} // namespace
