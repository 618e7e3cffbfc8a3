// Type assist in the running application: the program directory ships a type-assist list, so
// the slips it knows are corrected as they are typed into a new text frame, and the first word
// of each sentence gets its capital, with no setting made by the user; the Type Assist dialog of
// the Tools menu changes the switches and the entries.
#include "tests/tools/texttoolapptest.h"

#include "objects/textservices.h"
#include "platform/system/paths.h"
#include "platform/window/controls.h"
#include "platform/window/dialog.h"
#include "platform/window/menu.h"
#include "text/textenv.h"
#include "text/typeassist.h"
#include "views/viewids.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using TypeAssistAppTest = TextToolAppTest;

TEST_F(TypeAssistAppTest, TheShippedListCorrectsSlipsAndSentenceStartsAsTheyAreTyped)
{
    CSlideView* pView = OpenSlideView();
    ASSERT_NE(pView, nullptr);
    ASSERT_NE(StartEditing(pView, "teh cat adn hte dog. i think so. "), nullptr);
    CTextObject* pText = EditedText(pView);
    ASSERT_NE(pText, nullptr);
    EXPECT_EQ(std::string(pText->GetText()), "The cat and the dog. I think so. ");
    Shoot("typed");
}

// The shipped list is readable by every user of the program directory, as its other data files
// are, not by the user who built it alone.
TEST(TypeAssistShippedList, EveryUserOfTheProgramDirectoryCanReadIt)
{
    const std::filesystem::path list = std::filesystem::path(VISTELLE_BIN_DIR) / "custom" / "typeasst.lst";
    ASSERT_TRUE(std::filesystem::exists(list));
    const std::filesystem::perms perms = std::filesystem::status(list).permissions();
    for (std::filesystem::perms read : {std::filesystem::perms::owner_read, std::filesystem::perms::group_read,
                                        std::filesystem::perms::others_read})
        EXPECT_NE(perms & read, std::filesystem::perms::none);
}

// The type-assist dialog of the Tools menu, used as a person would, on the environment of the
// running program's texts. Its list is saved in a folder of the test's own.
class TypeAssistDialogTest : public TextToolAppTest {
protected:
    void TearDown() override
    {
        TextToolAppTest::TearDown();
        if (!m_folder.empty())
            std::filesystem::remove_all(m_folder);
    }
    CTypeAssist* assist()
    {
        CTextEnv* pEnv = TextServicesAcquireStory();
        TextServicesReleaseStory();
        return pEnv ? pEnv->typeAssist : nullptr;
    }
    void useOwnFolder(CTypeAssist* pAssist)
    {
        std::string pattern = ::testing::TempDir() + "typeassistappXXXXXX";
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_folder = pattern;
        const std::string folder = platform::PathFromHost(pattern) + "\\";
        std::snprintf(pAssist->directory, sizeof pAssist->directory, "%s", folder.c_str());
    }
    // Types into an edit of the dialog as the keyboard would.
    static void typeInto(HWND hDlg, int nId, const char* text)
    {
        HWND hEdit = ::GetDlgItem(hDlg, nId);
        ::SetFocus(hEdit);
        for (const char* p = text; *p; ++p)
            ::SendMessage(hEdit, WM_CHAR, static_cast<WPARAM>(static_cast<BYTE>(*p)), 0);
    }
    std::string m_folder;
};

TEST_F(TypeAssistDialogTest, AnEntryAddedWithOkReplacesTheWordWhenTyped)
{
    CSlideView* pView = OpenSlideView();
    ASSERT_NE(pView, nullptr);
    CTypeAssist* pAssist = assist();
    ASSERT_NE(pAssist, nullptr);
    useOwnFolder(pAssist);
    bool bAddEnabled = false;
    int nLines = -1;
    RunInNextDialog([&](HWND hDlg) {
        if (::IsDlgButtonChecked(hDlg, 143) != BST_CHECKED)
            ::SendDlgItemMessage(hDlg, 143, BM_CLICK, 0, 0);
        typeInto(hDlg, 144, "vistlle");
        typeInto(hDlg, 145, "Vistelle");
        bAddEnabled = ::IsWindowEnabled(::GetDlgItem(hDlg, 149)) != FALSE;
        ::SendDlgItemMessage(hDlg, 149, BM_CLICK, 0, 0);
        nLines = static_cast<int>(::SendDlgItemMessage(hDlg, 146, LB_GETCOUNT, 0, 0));
        ::SendDlgItemMessage(hDlg, 147, BM_CLICK, 0, 0);
    });
    const int nBefore = LMGetCount(pAssist->list);
    // The Tools menu of the presentation's window offers it.
    EXPECT_NE(::GetMenuState(::GetMenu(MainFrame()->GetSafeHwnd()), ID_TEXT_TYPE_ASSIST, MF_BYCOMMAND),
              static_cast<UINT>(-1));
    Command(ID_TEXT_TYPE_ASSIST);
    EXPECT_TRUE(bAddEnabled) << "a new word can be added";
    EXPECT_EQ(nLines, nBefore + 1);
    EXPECT_EQ(LMGetCount(pAssist->list), nBefore + 1);
    EXPECT_TRUE(TypeAssistGetOptions(pAssist) & kTypeAssistReplace);
    const std::vector<WORD> word{'V', 'I', 'S', 'T', 'L', 'L', 'E', 0};
    EXPECT_GE(TypeAssistFind(pAssist->list, word.data()), 0);
    EXPECT_TRUE(std::ifstream(m_folder + "/typeasst.lst").good()) << "the list was saved";
    // Typed in a text box, the word is replaced once the space after it is typed.
    ASSERT_NE(StartEditing(pView, "A vistlle show"), nullptr);
    EXPECT_EQ(std::string(EditedText(pView)->GetText()), "A Vistelle show");
}

TEST_F(TypeAssistDialogTest, CancelKeepsTheSwitchesAndTheList)
{
    CSlideView* pView = OpenSlideView();
    ASSERT_NE(pView, nullptr);
    CTypeAssist* pAssist = assist();
    ASSERT_NE(pAssist, nullptr);
    useOwnFolder(pAssist);
    const DWORD dwOptions = TypeAssistGetOptions(pAssist);
    const int nBefore = LMGetCount(pAssist->list);
    RunInNextDialog([&](HWND hDlg) {
        for (int nId : {140, 141, 142, 143, 152})
            ::SendDlgItemMessage(hDlg, nId, BM_CLICK, 0, 0);
        typeInto(hDlg, 144, "qwz");
        typeInto(hDlg, 145, "quiz");
        ::SendDlgItemMessage(hDlg, 149, BM_CLICK, 0, 0);
        ::SendDlgItemMessage(hDlg, 148, BM_CLICK, 0, 0);
    });
    Command(ID_TEXT_TYPE_ASSIST);
    EXPECT_EQ(TypeAssistGetOptions(pAssist), dwOptions);
    EXPECT_EQ(LMGetCount(pAssist->list), nBefore);
    EXPECT_FALSE(std::ifstream(m_folder + "/typeasst.lst").good()) << "nothing was saved";
}

} // namespace
