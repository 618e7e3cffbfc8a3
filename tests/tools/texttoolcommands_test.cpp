// In the running application: while the text tool edits a text, the Edit menu's change case and
// bullet items and Tools › Thesaurus open their dialogs on the edited text, and what is chosen
// there changes its selection or paragraphs with editing going on.
#include "tests/tools/texttoolapptest.h"

#include "dialogs/bulletdialog.h"
#include "objects/textattributes.h"
#include "platform/window/menu.h"
#include "text/texteditops.h"
#include "text/textstory.h"
#include "textui/changecasedlg.h"
#include "textui/proofing/thesaurus.h"
#include "views/findreplacehelper.h"
#include "views/viewids.h"

#include <string>

namespace {

using TextToolMenuTest = TextToolAppTest;

TEST_F(TextToolMenuTest, TheEditMenusChangeCaseAndBulletItemsWorkOnTheEditedText)
{
    CSlideView* pView = OpenSlideView();
    ASSERT_NE(pView, nullptr);
    HMENU hMenu = ::GetMenu(MainFrame()->GetSafeHwnd());
    ASSERT_NE(hMenu, nullptr);
    for (UINT nId : {ID_TEXT_CHANGE_CASE, ID_TEXT_BULLET_DIALOG})
        EXPECT_NE(::GetMenuState(hMenu, nId, MF_BYCOMMAND), static_cast<UINT>(-1)) << nId;

    ASSERT_NE(StartEditing(pView, "mixed Case words"), nullptr);
    CTextObject* pText = EditedText(pView);
    // As typed, type assist's corrections included.
    const std::string strTyped(pText->GetText());
    testing_support::KeyStroke(VK_HOME, true);
    Command(0);
    RunInNextDialog([](HWND hDlg) {
        ::SendMessage(hDlg, WM_COMMAND, MAKEWPARAM(CDlgChangeCase::IDC_FIRST_KIND + kTxtCaseUpper, BN_CLICKED), 0);
        ::SendMessage(hDlg, WM_COMMAND, IDOK, 0);
    });
    Command(ID_TEXT_CHANGE_CASE);
    EXPECT_EQ(std::string(pText->GetText()), "MIXED CASE WORDS");
    EXPECT_EQ(EditedText(pView), pText) << "editing goes on";

    const bool bBullet = TxtHasBullet(pText->GetStory(), 0) != 0;
    RunInNextDialog([bBullet](HWND hDlg) {
        ::CheckDlgButton(hDlg, CBulletDialog::IDC_BULLET_CHECK, bBullet ? BST_UNCHECKED : BST_CHECKED);
        ::SendMessage(hDlg, WM_COMMAND, IDOK, 0);
    });
    Command(ID_TEXT_BULLET_DIALOG);
    EXPECT_EQ(TxtHasBullet(pText->GetStory(), 0) != 0, !bBullet);
    EXPECT_EQ(pText->GetBulletAttributes()->m_nBulletValue != 0, !bBullet);
    EXPECT_EQ(EditedText(pView), pText);
    Shoot("bullet-and-case");

    // Both are steps of the text's own undo.
    Command(ID_EDIT_UNDO);
    EXPECT_EQ(TxtHasBullet(pText->GetStory(), 0) != 0, bBullet);
    Command(ID_EDIT_UNDO);
    EXPECT_EQ(std::string(pText->GetText()), strTyped);
}

// The Edit menu's Find and Replace and their keys reach the slide view's commands, which open
// the dialogs (before, they sent ids no page view took, and stayed disabled).
TEST_F(TextToolMenuTest, TheEditMenusFindAndReplaceAndTheirKeysOpenTheirDialogs)
{
    CSlideView* pView = OpenSlideView();
    ASSERT_NE(pView, nullptr);
    ASSERT_NE(StartEditing(pView, "find me"), nullptr);
    CFindReplaceHelper* pHelper = CFindReplaceHelper::GetCurrent();
    ASSERT_NE(pHelper, nullptr);
    HMENU hMenu = ::GetMenu(MainFrame()->GetSafeHwnd());
    ASSERT_NE(hMenu, nullptr);
    const struct {
        UINT nId;
        int vk;
    } kCases[] = {{ID_FIND, 'F'}, {ID_REPLACE, 'H'}};
    for (const auto& c : kCases) {
        EXPECT_NE(::GetMenuState(hMenu, c.nId, MF_BYCOMMAND), static_cast<UINT>(-1)) << c.nId;
        Command(c.nId);
        ASSERT_TRUE(pHelper->IsDialogOpen()) << c.nId;
        ::SendMessage(pHelper->GetDialogWindow(), WM_COMMAND, IDCANCEL, 0);
        platform::WinPumpMessages();
        ASSERT_FALSE(pHelper->IsDialogOpen()) << c.nId;

        ::SetFocus(pView->GetSafeHwnd());
        testing_support::KeyStroke(c.vk, false, true);
        // The program's own pump: the frame translates its accelerators before dispatching.
        PumpThroughApp();
        EXPECT_TRUE(pHelper->IsDialogOpen()) << "Ctrl+" << static_cast<char>(c.vk);
        ::SendMessage(pHelper->GetDialogWindow(), WM_COMMAND, IDCANCEL, 0);
        platform::WinPumpMessages();
    }
}

TEST_F(TextToolMenuTest, TheThesaurusReplacesTheSelectedWordOfTheEditedText)
{
    CSlideView* pView = OpenSlideView();
    ASSERT_NE(pView, nullptr);
    ASSERT_NE(StartEditing(pView, "large"), nullptr);
    CTextObject* pText = EditedText(pView);
    testing_support::KeyStroke(VK_HOME, true);
    Command(0);
    std::string looked;
    RunInNextDialog([&looked](HWND hDlg) {
        char text[128] = {};
        ::GetDlgItemText(hDlg, CThesaurusDlg::IDC_REPLACEMENT, text, sizeof(text));
        looked = text;
        ::SetDlgItemText(hDlg, CThesaurusDlg::IDC_REPLACEMENT, "big");
        ::SendMessage(hDlg, WM_COMMAND, MAKEWPARAM(CThesaurusDlg::IDC_REPLACE, BN_CLICKED), 0);
    });
    Command(ID_TEXT_THESAURUS);
    EXPECT_FALSE(looked.empty()) << "the selected word was looked up";
    EXPECT_EQ(std::string(pText->GetText()), "big");
    EXPECT_EQ(EditedText(pView), pText) << "editing goes on";
    Command(ID_EDIT_UNDO);
    EXPECT_EQ(std::string(pText->GetText()), "large");
}

} // namespace
