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
#include <functional>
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

// A thesaurus of its own: "vehicle" has one meaning whose synonyms carry the two kinds of note,
// one in parentheses and one that begins with "*" and so runs on to its word; "car" has an
// entry of its own.
class NotedThesaurusTest : public ThesaurusTest {
protected:
    void SetUp() override
    {
        ThesaurusTest::SetUp();
        const std::string data = "ISO8859-1\n"
                                 "car|1\n"
                                 "(noun)|automobile|motorcar\n"
                                 "vehicle|1\n"
                                 "(noun)|car (*informal)|auto|conveyance (generic term)\n";
        const size_t car = data.find("car|");
        const size_t vehicle = data.find("vehicle|");
        testing_support::WriteHostFile(m_setup->host("noted.dat"), data);
        testing_support::WriteHostFile(m_setup->host("noted.idx"), "ISO8859-1\n2\ncar|" + std::to_string(car) +
                                                                        "\nvehicle|" + std::to_string(vehicle) + "\n");
        testing_support::WriteHostFile(m_setup->host("app/data/thesengl.dat"),
                                       "Index=" + m_setup->host("noted.idx") + "\nData=" + m_setup->host("noted.dat") +
                                           "\n");
    }
    // The synonyms of "vehicle" as listed, after the step ran on the open dialog.
    std::vector<std::string> runOnVehicle(std::vector<BYTE>& word, const std::function<void(HWND)>& step)
    {
        std::vector<std::string> synonyms;
        m_owner.m_steps.push_back([&](HWND hDialog) {
            synonyms = listLines(::GetDlgItem(hDialog, CThesaurusDlg::IDC_SYNONYMS), LB_GETCOUNT, LB_GETTEXT);
            step(hDialog);
        });
        word = bytes("vehicle");
        m_bAccepted = PrfRunThesaurusDialog(word, &m_owner);
        return synonyms;
    }
    static void pickSynonym(HWND hDialog, int nIndex, WORD nNotification)
    {
        HWND hSynonyms = ::GetDlgItem(hDialog, CThesaurusDlg::IDC_SYNONYMS);
        ::SendMessage(hSynonyms, LB_SETCURSEL, static_cast<WPARAM>(nIndex), 0);
        ::SendMessage(hDialog, WM_COMMAND, MAKEWPARAM(CThesaurusDlg::IDC_SYNONYMS, nNotification),
                      reinterpret_cast<LPARAM>(hSynonyms));
    }

    bool m_bAccepted = false;
};

// Each synonym is listed with its note as the note's kind asks; Replace with a listed synonym
// picked hands back the word without its note.
TEST_F(NotedThesaurusTest, NotesAreListedByTheirKindAndReplaceHandsBackTheWordAlone)
{
    struct Case {
        int index;
        const char* replacement;
    };
    for (const Case& c : {Case{0, "car"}, Case{1, "auto"}, Case{2, "conveyance"}}) {
        std::vector<BYTE> word;
        const std::vector<std::string> synonyms = runOnVehicle(word, [&](HWND hDialog) {
            pickSynonym(hDialog, c.index, LBN_SELCHANGE);
            ::SendMessage(hDialog, WM_COMMAND, MAKEWPARAM(CThesaurusDlg::IDC_REPLACE, BN_CLICKED), 0);
        });
        EXPECT_EQ(synonyms, (std::vector<std::string>{"car*informal", "auto", "conveyance (generic term)"}));
        EXPECT_TRUE(m_bAccepted);
        EXPECT_EQ(std::string(word.begin(), word.end()), c.replacement) << "synonym " << c.index;
    }
}

// A double click on a synonym whose note begins with "*" looks up the word alone: "car" is found
// with its own synonyms and becomes the newest word of the history.
TEST_F(NotedThesaurusTest, ADoubleClickedSynonymWithARunOnNoteLooksUpTheWordAlone)
{
    std::vector<std::string> history, synonyms;
    std::vector<BYTE> word;
    (void)runOnVehicle(word, [&](HWND hDialog) {
        pickSynonym(hDialog, 0, LBN_DBLCLK);
        history = listLines(::GetDlgItem(hDialog, CThesaurusDlg::IDC_HISTORY), CB_GETCOUNT, CB_GETLBTEXT);
        synonyms = listLines(::GetDlgItem(hDialog, CThesaurusDlg::IDC_SYNONYMS), LB_GETCOUNT, LB_GETTEXT);
        ::SendMessage(hDialog, WM_COMMAND, IDCANCEL, 0);
    });
    EXPECT_TRUE(platform::WinTestMessageBoxes().empty()) << platform::WinTestMessageBoxes().back().text;
    EXPECT_EQ(history, (std::vector<std::string>{"car", "vehicle"}));
    EXPECT_EQ(synonyms, (std::vector<std::string>{"automobile", "motorcar"}));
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
