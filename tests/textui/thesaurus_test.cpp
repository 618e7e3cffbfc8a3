// The thesaurus over the thesaurus module: a word gets its meanings and synonyms, Replace hands
// the chosen synonym back, a word without entries says so, the history keeps distinct words,
// and a missing thesaurus file names its path and closes the dialog.
#include "tests/textui/proofsetup.h"
#include "tests/textui/textuitest.h"

#include "platform/window/controls.h"
#include "platform/window/testhooks.h"
#include "platform/window/window.h"
#include "textui/proofing/proofids.h"
#include "textui/proofing/thesaurus.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

std::vector<std::string> listLines(HWND hList, UINT countMessage, UINT textMessage)
{
    std::vector<std::string> lines;
    for (LRESULT i = 0; i < ::SendMessage(hList, countMessage, 0, 0); ++i) {
        char text[256] = {};
        ::SendMessage(hList, textMessage, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
        lines.push_back(text);
    }
    return lines;
}

class ThesaurusTest : public TextUiTest {
protected:
    void SetUp() override
    {
        TextUiTest::SetUp();
        m_setup = std::make_unique<ProofSetup>();
        platform::WinTestClearAnswers();
        platform::WinTestAnswerMessageBox(nullptr, IDOK);
    }
    void TearDown() override
    {
        platform::WinTestClearAnswers();
        m_setup.reset();
        TextUiTest::TearDown();
    }
    static std::vector<BYTE> bytes(const std::string& text) { return std::vector<BYTE>(text.begin(), text.end()); }

    std::unique_ptr<ProofSetup> m_setup;
};

TEST_F(ThesaurusTest, LargeGetsSynonymsAndReplaceHandsOneBack)
{
    std::vector<std::string> meanings, synonyms;
    std::string replacement;
    m_owner.m_steps.push_back([&](HWND hDialog) {
        meanings = listLines(::GetDlgItem(hDialog, CThesaurusDlg::IDC_MEANINGS), LB_GETCOUNT, LB_GETTEXT);
        // Every meaning's synonyms, picked one after the other.
        HWND hMeanings = ::GetDlgItem(hDialog, CThesaurusDlg::IDC_MEANINGS);
        for (size_t i = 0; i < meanings.size(); ++i) {
            ::SendMessage(hMeanings, LB_SETCURSEL, i, 0);
            ::SendMessage(hDialog, WM_COMMAND, MAKEWPARAM(CThesaurusDlg::IDC_MEANINGS, LBN_SELCHANGE),
                          reinterpret_cast<LPARAM>(hMeanings));
            for (const std::string& line :
                 listLines(::GetDlgItem(hDialog, CThesaurusDlg::IDC_SYNONYMS), LB_GETCOUNT, LB_GETTEXT))
                synonyms.push_back(line);
        }
        HWND hSynonyms = ::GetDlgItem(hDialog, CThesaurusDlg::IDC_SYNONYMS);
        const std::vector<std::string> last = listLines(hSynonyms, LB_GETCOUNT, LB_GETTEXT);
        const auto big = std::find(synonyms.begin(), synonyms.end(), "big");
        ASSERT_NE(big, synonyms.end());
        ::SendMessage(hMeanings, LB_SETCURSEL, 0, 0);
        ::SendMessage(hDialog, WM_COMMAND, MAKEWPARAM(CThesaurusDlg::IDC_MEANINGS, LBN_SELCHANGE),
                      reinterpret_cast<LPARAM>(hMeanings));
        char text[128] = {};
        ::GetDlgItemText(hDialog, CThesaurusDlg::IDC_REPLACEMENT, text, sizeof(text));
        replacement = text;
        ::SetDlgItemText(hDialog, CThesaurusDlg::IDC_REPLACEMENT, "big");
        ::SendMessage(hDialog, WM_COMMAND, MAKEWPARAM(CThesaurusDlg::IDC_REPLACE, BN_CLICKED), 0);
    });
    std::vector<BYTE> word = bytes("large");
    EXPECT_TRUE(PrfRunThesaurusDialog(word, &m_owner));
    EXPECT_GE(meanings.size(), 2u);
    EXPECT_NE(std::find(synonyms.begin(), synonyms.end(), "big"), synonyms.end());
    // The first synonym of the chosen meaning is offered as the replacement.
    EXPECT_FALSE(replacement.empty());
    EXPECT_EQ(std::string(word.begin(), word.end()), "big");
}

TEST_F(ThesaurusTest, WordWithoutEntriesSaysSoAndLeavesTheWord)
{
    bool replaceEnabled = true;
    m_owner.m_steps.push_back([&](HWND hDialog) {
        replaceEnabled = ::IsWindowEnabled(::GetDlgItem(hDialog, CThesaurusDlg::IDC_REPLACE)) != FALSE;
        ::SendMessage(hDialog, WM_COMMAND, IDCANCEL, 0);
    });
    std::vector<BYTE> word = bytes("qzxv");
    EXPECT_FALSE(PrfRunThesaurusDialog(word, &m_owner));
    ASSERT_FALSE(platform::WinTestMessageBoxes().empty());
    EXPECT_EQ(platform::WinTestMessageBoxes().back().text, ResLoadString(IDS_THS_NOT_FOUND));
    EXPECT_EQ(std::string(word.begin(), word.end()), "qzxv");
    EXPECT_TRUE(replaceEnabled);
}

TEST_F(ThesaurusTest, WithoutAWordReplaceStaysOffAndTheCallerKeepsNothing)
{
    bool replaceEnabled = true;
    m_owner.m_steps.push_back([&](HWND hDialog) {
        replaceEnabled = ::IsWindowEnabled(::GetDlgItem(hDialog, CThesaurusDlg::IDC_REPLACE)) != FALSE;
        ::SendMessage(hDialog, WM_COMMAND, IDOK, 0);
    });
    std::vector<BYTE> word;
    PrfRunThesaurusDialog(word, &m_owner);
    EXPECT_FALSE(replaceEnabled);
    EXPECT_TRUE(word.empty());
}

TEST_F(ThesaurusTest, HistoryKeepsEqualWordsOnceButLongerWordsToo)
{
    std::vector<std::string> history;
    m_owner.m_steps.push_back([&](HWND hDialog) {
        // "run" after "running": a word that begins another is still its own entry; a word
        // without entries ("qzxv") takes none and costs the words before it nothing.
        for (const char* w : {"running", "run", "RUN", "qzxv"}) {
            ::SetDlgItemText(hDialog, CThesaurusDlg::IDC_HISTORY, w);
            ::SendMessage(hDialog, WM_COMMAND, MAKEWPARAM(CThesaurusDlg::IDC_LOOK_UP, BN_CLICKED), 0);
        }
        history = listLines(::GetDlgItem(hDialog, CThesaurusDlg::IDC_HISTORY), CB_GETCOUNT, CB_GETLBTEXT);
        ::SendMessage(hDialog, WM_COMMAND, IDCANCEL, 0);
    });
    std::vector<BYTE> word;
    PrfRunThesaurusDialog(word, &m_owner);
    EXPECT_EQ(history, (std::vector<std::string>{"run", "running"}));
}

TEST_F(ThesaurusTest, MissingThesaurusFileNamesItsPathAndCloses)
{
    std::filesystem::remove(m_setup->host("app/data/thesengl.dat"));
    std::vector<BYTE> word = bytes("large");
    EXPECT_FALSE(PrfRunThesaurusDialog(word, &m_owner));
    ASSERT_FALSE(platform::WinTestMessageBoxes().empty());
    EXPECT_NE(platform::WinTestMessageBoxes().back().text.find(m_setup->host("app/data/thesengl.dat")), std::string::npos)
        << platform::WinTestMessageBoxes().back().text;
    EXPECT_EQ(std::string(word.begin(), word.end()), "large");
}

TEST(ThesaurusLines, EqualLinesOnlyAreLeftOut)
{
    // Exercised through a plain list box window.
    HWND hList = ::CreateWindowEx(0, "ListBox", "", WS_CHILD, 0, 0, 10, 10, ::GetDesktopWindow(), nullptr, nullptr, nullptr);
    ASSERT_NE(hList, nullptr);
    for (const char* line : {"running", "run", "Run", "runner"})
        ThsAddUniqueLine(hList, line);
    EXPECT_EQ(listLines(hList, LB_GETCOUNT, LB_GETTEXT), (std::vector<std::string>{"running", "run", "runner"}));
    ::DestroyWindow(hList);
}

} // namespace
