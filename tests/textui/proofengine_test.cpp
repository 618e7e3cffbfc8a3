// The proofing engine over the spelling and grammar module: checks find spelling and grammar
// errors and walk them in the proofreading dialog, the user's decisions change the engine's copy
// of the text and are remembered for later errors of the word, a missing or damaged dictionary
// gives its message and no check, and the settings file's language is read by its prefix.
#include "tests/textui/proofsetup.h"
#include "tests/textui/textuitest.h"

#include "platform/window/testhooks.h"
#include "controls/graphiclistbox.h"
#include "textui/proofing/proofids.h"
#include "textui/proofing/proofoptions.h"
#include "textui/proofing/proofrdr.h"

#include <string>
#include <vector>

namespace {

// The host procedure of the tests: like the text engine, it carries each action from the
// dialog into the engine and records the answer.
struct HostLog {
    CProofEngine* engine = nullptr;
    std::vector<LONG> actions;
    std::vector<LONG> answers;
};
HostLog g_host;

LONG CALLBACK testHost(void*, UINT message, UINT code, void*)
{
    if (message != kProofNotice || !g_host.engine)
        return 1;
    g_host.actions.push_back(static_cast<LONG>(code));
    if (code == ProofClosed) {
        g_host.engine->EndCheck(FALSE);
        return 1;
    }
    g_host.answers.push_back(g_host.engine->ApplyAction());
    return 1;
}

class ProofEngineTest : public TextUiTest {
protected:
    void SetUp() override
    {
        TextUiTest::SetUp();
        m_setup = std::make_unique<ProofSetup>();
        platform::WinTestClearAnswers();
        platform::WinTestAnswerMessageBox(nullptr, IDOK);
        g_host = HostLog{};
    }
    void TearDown() override
    {
        if (m_engine) {
            m_engine->CloseConnection();
            m_engine.reset();
        }
        g_host = HostLog{};
        platform::WinTestClearAnswers();
        m_setup.reset();
        TextUiTest::TearDown();
    }
    CProofEngine& engine(LONG kind = 0, BOOL useHyphenation = FALSE)
    {
        m_engine = std::make_unique<CProofEngine>();
        m_engine->SetHostProc(testHost, useHyphenation);
        m_engine->SetCheckKind(kind);
        g_host.engine = m_engine.get();
        return *m_engine;
    }
    CDlgProofRdr* dialog() { return m_engine ? m_engine->Dialog() : nullptr; }
    std::string suggestion()
    {
        std::string text;
        dialog()->GetSelectedSuggestion(text);
        return text;
    }
    void click(UINT id)
    {
        ::SendMessage(dialog()->GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                      reinterpret_cast<LPARAM>(::GetDlgItem(dialog()->GetSafeHwnd(), static_cast<int>(id))));
    }
    // The texts of the message boxes shown, for failure messages.
    static std::string boxes()
    {
        std::string all;
        for (const auto& box : platform::WinTestMessageBoxes())
            all += "[" + box.text + "] ";
        return all;
    }
    bool boxShown(UINT stringId)
    {
        const std::string text = ResLoadString(stringId);
        for (const auto& box : platform::WinTestMessageBoxes())
            if (box.text.rfind(text, 0) == 0)
                return true;
        return false;
    }

    std::unique_ptr<ProofSetup> m_setup;
    std::unique_ptr<CProofEngine> m_engine;
};

TEST_F(ProofEngineTest, MisspelledWordIsShownWithItsCorrectionFirst)
{
    CProofEngine& e = engine();
    ASSERT_EQ(e.CheckText(m_owner.GetSafeHwnd(), "This is teh text."), kProofShown) << boxes();
    ASSERT_NE(dialog(), nullptr);
    LONG start = 0, end = 0;
    e.GetErrorRange(&start, &end);
    EXPECT_EQ(start, 8);
    EXPECT_EQ(end, 11);
    EXPECT_EQ(suggestion(), "the");
    EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(dialog()->GetSafeHwnd(), CDlgProofRdr::IDC_CHANGE)));

    // Change: the copy takes the suggestion, the text is sent again and has no error left.
    click(CDlgProofRdr::IDC_CHANGE);
    ASSERT_EQ(g_host.actions, std::vector<LONG>{ProofChange});
    EXPECT_EQ(g_host.answers.back(), kProofNothing);
    EXPECT_EQ(e.TextCopy(), "This is the text.");
}

// Break points come from the US English patterns of the system's hyphenation library. The
// expected breaks were worked out by a separate reading of the same pattern file (Liang's
// method with its minimums of two letters before and three after a break): pre-sen-ta-tion,
// hy-phen-ation, com-puter, ty-pog-ra-phy.
TEST_F(ProofEngineTest, HyphenationPointsFollowThePatterns)
{
    struct Case {
        const char* word;
        LONG limit;
        LONG expected;
    } cases[] = {
        {"presentation", 12, 8},
        {"presentation", 7, 6},
        {"presentation", 5, 3},
        {"presentation", 2, -1}, // the limit lies before the first break
        {"Presentation", 12, 8}, // capitals are hyphenated as small letters
        {"hyphenation.", 12, 6}, // the full stop is no part of the word
        {"\"typography\"", 12, 8},
        {"computer", 8, 3},
        {"cat", 3, -1},
    };
    CProofEngine& e = engine(0, TRUE);
    ASSERT_TRUE(e.OpenConnection()) << boxes();
    EXPECT_TRUE(e.IsHyphenationOpen()) << boxes();
    for (const Case& c : cases) {
        const std::string word = c.word;
        const std::vector<WORD> text(word.begin(), word.end());
        EXPECT_EQ(e.FindHyphenPoint(text.data(), static_cast<LONG>(text.size()), c.limit), c.expected)
            << c.word << " up to " << c.limit;
    }
    EXPECT_TRUE(platform::WinTestMessageBoxes().empty()) << boxes();
}

// Without hyphenation data, or with a file that names no patterns, the connection still opens:
// the missing file is named and no word has a break.
TEST_F(ProofEngineTest, MissingOrEmptyHyphenationDataGivesNoBreaks)
{
    // Patterns the hyphenation library's loader would write past its tables for: one that
    // changes the spelling at a break before its first letter.
    const std::string damaged = m_setup->host("app/data/damaged.dic");
    testing_support::WriteHostFile(damaged, "UTF-8\nab1c\n.1/x=y,1,1\n");
    const std::string namesDamaged = "Patterns=" + damaged + "\n";
    struct Case {
        const char* name;
        const char* content; // of app/data/hyphen16.dat; null: no file
        const char* named;   // the file the message names
    } cases[] = {
        {"no hyphenation file", nullptr, "H?????16.dat"},
        {"no patterns named", "; nothing here\n", "hyphen16.dat"},
        {"patterns missing", "Patterns=/nonexistent/hyph_en_US.dic\n", "hyphen16.dat"},
        {"patterns damaged", namesDamaged.c_str(), "hyphen16.dat"},
    };
    for (const Case& c : cases) {
        std::filesystem::remove(m_setup->host("app/data/hyphen16.dat"));
        if (c.content)
            testing_support::WriteHostFile(m_setup->host("app/data/hyphen16.dat"), c.content);
        platform::WinTestClearAnswers();
        platform::WinTestAnswerMessageBox(nullptr, IDOK);
        CProofEngine& e = engine(0, TRUE);
        ASSERT_TRUE(e.OpenConnection()) << c.name << boxes();
        EXPECT_FALSE(e.IsHyphenationOpen()) << c.name;
        EXPECT_NE(boxes().find(std::string("File: ") + c.named), std::string::npos) << c.name << boxes();
        const std::string word = "presentation";
        const std::vector<WORD> text(word.begin(), word.end());
        EXPECT_EQ(e.FindHyphenPoint(text.data(), 12, 12), -1) << c.name;
        m_engine->CloseConnection();
        m_engine.reset();
    }
}

// Patterns that change the spelling at a break are no breaks of a line; a file that has them, and
// a second level of patterns, still gives the breaks of its plain patterns and its minimums.
TEST_F(ProofEngineTest, PlainPatternsBesideSpellingChangesGiveTheirBreaks)
{
    const std::string patterns = m_setup->host("app/data/mixed.dic");
    testing_support::WriteHostFile(patterns, "ISO8859-1\nLEFTHYPHENMIN 2\nRIGHTHYPHENMIN 2\n"
                                             "e1s\nn1t\nt1i/t=t,1,1\nh1/c=,2,\nNEXTLEVEL\n");
    testing_support::WriteHostFile(m_setup->host("app/data/hyphen16.dat"), "Patterns=" + patterns + "\n");
    CProofEngine& e = engine(0, TRUE);
    ASSERT_TRUE(e.OpenConnection()) << boxes();
    ASSERT_TRUE(e.IsHyphenationOpen()) << boxes();
    struct Case {
        const char* word;
        LONG limit;
        LONG expected;
    } cases[] = {
        {"presentation", 12, 6}, // pre-sen-tation: "n1t"; the "t1i" change is not offered
        {"presentation", 5, 3},  // "e1s"
        {"essen", 5, -1},        // a break one letter in is under the left minimum
        {"thesis", 6, 3},        // the-sis: the "h1/c" change is not offered
        {"hyphen", 6, -1},       // no plain pattern breaks it (with the change, the library recursed without end)
    };
    for (const Case& c : cases) {
        const std::string word = c.word;
        const std::vector<WORD> text(word.begin(), word.end());
        EXPECT_EQ(e.FindHyphenPoint(text.data(), static_cast<LONG>(text.size()), c.limit), c.expected)
            << c.word << " up to " << c.limit;
    }
}

// The module is handed host paths, which are as long as the place the program is installed in.
TEST_F(ProofEngineTest, LanguageDataInADeepFolderIsFound)
{
    const std::string level(90, 'd');
    m_setup.reset();
    m_setup = std::make_unique<ProofSetup>(true, "/" + level + "/" + level + "/" + level);
    CProofEngine& e = engine();
    ASSERT_EQ(e.CheckText(m_owner.GetSafeHwnd(), "This is teh text."), kProofShown) << boxes();
    EXPECT_EQ(suggestion(), "the");
}

TEST_F(ProofEngineTest, TextWithoutErrorsShowsNoDialog)
{
    CProofEngine& e = engine();
    EXPECT_EQ(e.CheckText(m_owner.GetSafeHwnd(), "The large house is here."), kProofNothing);
    EXPECT_EQ(dialog(), nullptr);
    EXPECT_EQ(e.CheckText(m_owner.GetSafeHwnd(), ""), kProofNothing);
}

TEST_F(ProofEngineTest, IgnoreAllSkipsLaterErrorsOfTheWordOnly)
{
    CProofEngine& e = engine();
    ASSERT_EQ(e.CheckText(m_owner.GetSafeHwnd(), "teh cat and teh dog and Teh bird"), kProofShown);
    click(CDlgProofRdr::IDC_IGNORE_ALL);
    // The second "teh" is skipped by the remembered decision, which the host is told of as an
    // ignore; "Teh" (another case) is shown.
    EXPECT_EQ(g_host.actions, (std::vector<LONG>{ProofIgnoreAll, ProofIgnore}));
    EXPECT_EQ(g_host.answers.back(), kProofShown);
    LONG start = 0, end = 0;
    e.GetErrorRange(&start, &end);
    EXPECT_EQ(start, 24);
    click(CDlgProofRdr::IDC_IGNORE);
    // Sent again after the last error: everything left was dealt with, so nothing is shown.
    EXPECT_EQ(g_host.answers.back(), kProofNothing);
    EXPECT_EQ(e.TextCopy(), "teh cat and teh dog and Teh bird");
}

TEST_F(ProofEngineTest, ChangeAllChangesLaterErrorsOfTheWord)
{
    CProofEngine& e = engine();
    ASSERT_EQ(e.CheckText(m_owner.GetSafeHwnd(), "teh cat and teh dog"), kProofShown);
    click(CDlgProofRdr::IDC_CHANGE_ALL);
    EXPECT_EQ(e.TextCopy(), "the cat and the dog");
    EXPECT_EQ(g_host.answers.back(), kProofNothing);
}

TEST_F(ProofEngineTest, RepeatedWordOffersItsDeletion)
{
    CProofEngine& e = engine(1);
    ASSERT_EQ(e.CheckText(m_owner.GetSafeHwnd(), "The the cat sat."), kProofShown);
    char text[32] = {};
    ::GetDlgItemText(dialog()->GetSafeHwnd(), CDlgProofRdr::IDC_CHANGE, text, sizeof(text));
    EXPECT_STREQ(text, ResLoadString(IDS_PRF_DELETE));
    LONG start = 0, end = 0;
    e.GetDeleteRange(&start, &end);
    EXPECT_EQ(start, 3);
    EXPECT_EQ(end, 7);
    click(CDlgProofRdr::IDC_CHANGE);
    EXPECT_EQ(g_host.actions, std::vector<LONG>{ProofDelete});
    EXPECT_EQ(e.TextCopy(), "The cat sat.");
}

TEST_F(ProofEngineTest, GrammarRulesOfTheText)
{
    struct Case {
        const char* name;
        LONG level;
        const char* text;
        LONG start, length; // the first error; length 0: none
    } cases[] = {
        {"small letter after a full stop", 1, "It rains. it pours.", 10, 2},
        {"small letter after a question mark", 1, "Rain? yes.", 6, 3},
        {"a number's full stop ends no sentence", 1, "Idea 9.a", 0, 0},
        {"a full stop inside a word ends no sentence", 1, "Read fig.b now.", 0, 0},
        {"a full stop at the end of the text", 1, "It rains.", 0, 0},
        {"spaces between words, all rules", 2, "Two  spaces.", 3, 2},
        {"spaces between words, standard rules", 1, "Two  spaces.", 0, 0},
        {"space before a comma", 1, "Well , then.", 4, 1},
        {"space before a comma, basic rules", 0, "Well , then.", 0, 0},
    };
    for (const Case& c : cases) {
        CProofEngine& e = engine(1);
        ASSERT_TRUE(e.OpenConnection());
        e.SetRuleLevel(c.level);
        EXPECT_EQ(e.GetRuleLevel(), c.level) << c.name;
        if (c.length == 0) {
            EXPECT_EQ(e.CheckText(m_owner.GetSafeHwnd(), c.text), kProofNothing) << c.name;
            e.CloseConnection();
            continue;
        }
        ASSERT_EQ(e.CheckText(m_owner.GetSafeHwnd(), c.text), kProofShown) << c.name;
        LONG start = 0, end = 0;
        e.GetErrorRange(&start, &end);
        EXPECT_EQ(start, c.start) << c.name;
        EXPECT_EQ(end - start, c.length) << c.name;
        e.CloseConnection();
    }
}

TEST_F(ProofEngineTest, EndingTheCheckTellsWhichCheckIsComplete)
{
    struct Case {
        LONG kind;
        UINT message;
    } cases[] = {{0, IDS_PRF_DONE_SPELLING}, {1, IDS_PRF_DONE_GRAMMAR}, {2, IDS_PRF_DONE_BOTH}};
    for (const Case& c : cases) {
        CProofEngine& e = engine(c.kind);
        ASSERT_EQ(e.CheckText(m_owner.GetSafeHwnd(), "teh the the"), kProofShown);
        platform::WinTestClearAnswers();
        platform::WinTestAnswerMessageBox(nullptr, IDOK);
        e.EndCheck(TRUE);
        EXPECT_EQ(dialog(), nullptr);
        ASSERT_EQ(platform::WinTestMessageBoxes().size(), 1u);
        EXPECT_EQ(platform::WinTestMessageBoxes()[0].text, ResLoadString(c.message)) << c.kind;
        e.CloseConnection();
    }
}

// A missing or damaged dictionary gives its message; nothing is checked and nothing crashes.
class ProofEngineDataTest : public ProofEngineTest {};

TEST_F(ProofEngineDataTest, MissingOrDamagedLanguageData)
{
    struct Case {
        const char* name;
        const char* content; // of app/data/pbroken.dat; null: no language file at all
        UINT message;
    } cases[] = {
        {"no language file", nullptr, IDS_PRF_NO_LANGUAGE_FILE},
        {"garbage", "\x01\x02\xff not a language file", IDS_PRF_NO_LANGUAGE_FILE},
        {"missing dictionary",
         "Language=16\nDialects=128\nAffix=/nonexistent/en_US.aff\nDictionary=/nonexistent/en_US.dic\n",
         IDS_PRF_MAIN_OPEN},
    };
    for (const Case& c : cases) {
        std::filesystem::remove(m_setup->host("app/data/penglish.dat"));
        std::filesystem::remove(m_setup->host("app/data/pbroken.dat"));
        if (c.content)
            testing_support::WriteHostFile(m_setup->host("app/data/pbroken.dat"), c.content);
        platform::WinTestClearAnswers();
        platform::WinTestAnswerMessageBox(nullptr, IDOK);
        CProofEngine& e = engine();
        EXPECT_EQ(e.CheckText(m_owner.GetSafeHwnd(), "teh"), kProofFailed) << c.name;
        EXPECT_TRUE(boxShown(c.message)) << c.name;
        if (c.message == IDS_PRF_MAIN_OPEN) {
            // The file that could not be used is named, its folder as the host system names it.
            EXPECT_NE(boxes().find("Folder: " + m_setup->host("app/data")), std::string::npos) << boxes();
            EXPECT_EQ(boxes().find(":\\"), std::string::npos) << boxes();
        }
        EXPECT_FALSE(e.IsConnected()) << c.name;
        EXPECT_EQ(dialog(), nullptr) << c.name;
        m_engine.reset();
    }
}

TEST_F(ProofEngineTest, WordAddedToAPersonalDictionaryIsKnownNextTime)
{
    {
        CProofEngine& e = engine();
        ASSERT_EQ(e.CheckText(m_owner.GetSafeHwnd(), "Vistellish words."), kProofShown);
        // No dictionary was active: the default one is listed, closed.
        ASSERT_EQ(e.DictionaryNames().size(), 1u);
        EXPECT_EQ(e.DictionaryNames()[0], ResLoadString(IDS_PRF_DEFAULT_DICTIONARY));
        e.TogglePersonalDictionary(0);
        ASSERT_EQ(e.DictionaryOpen()[0], 1);
        ::SendMessage(dialog()->GetSafeHwnd(), WM_COMMAND, CDlgProofRdr::ID_ADD_FIRST, 0);
        EXPECT_EQ(g_host.answers.back(), kProofNothing);
        e.CloseConnection();
    }
    const std::string words = testing_support::ReadHostFile(
        m_setup->host(std::string("app/custom/") + ResLoadString(IDS_PRF_DEFAULT_DICTIONARY) + ".PD"));
    EXPECT_EQ(words, "Vistellish\n");
    CProofEngine& again = engine();
    EXPECT_EQ(again.CheckText(m_owner.GetSafeHwnd(), "Vistellish words."), kProofNothing);
}

TEST_F(ProofEngineTest, NewDictionaryNamesMustBePlainFileNames)
{
    struct Case {
        const char* name;
        BOOL plain;
    } cases[] = {
        {"Mine", TRUE},        {"..\\..\\evil", FALSE}, {"a/b", FALSE},       {"x]", FALSE},
        {"key=value", FALSE},  {"", FALSE},            {"line\nbreak", FALSE},
        {"12345678901234567890123456789012345678901234567890", FALSE},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PrfIsPlainName(c.name), c.plain) << c.name;
    CProofEngine& e = engine();
    ASSERT_TRUE(e.OpenConnection());
    const size_t before = e.DictionaryNames().size();
    e.AddPersonalDictionary("..\\escape");
    EXPECT_EQ(e.DictionaryNames().size(), before);
    e.AddPersonalDictionary("Mine");
    ASSERT_EQ(e.DictionaryNames().size(), before + 1);
    EXPECT_TRUE(std::filesystem::exists(m_setup->host("app/custom/Mine.PD")));
}

TEST_F(ProofEngineTest, StoredLanguageIsReadByItsFirstTwoLetters)
{
    struct Case {
        const char* stored; // null: no settings file
        LONG language;
    } cases[] = {
        {nullptr, 5}, {"US English", 5}, {"usa", 5}, {"Danish", 1}, {"Dazzling", 1},
        {"U", kProofNoLanguage}, {"", kProofNoLanguage}, {"(no language)", kProofNoLanguage},
    };
    for (const Case& c : cases) {
        std::filesystem::remove(m_setup->host("app/config/vstproof.ini"));
        if (c.stored)
            testing_support::WriteHostFile(m_setup->host("app/config/vstproof.ini"),
                                           std::string("[Proofing]\r\nLanguage=") + c.stored + "\r\n");
        EXPECT_EQ(PrfReadLanguage(), c.language) << (c.stored ? c.stored : "(none)");
    }
}

TEST_F(ProofEngineTest, LanguageCodesAndBack)
{
    struct Case {
        LONG code, dialect, language;
    } cases[] = {{16, 'A', 5}, {16, 64, 6}, {16, 32, 7}, {11, 64, 4}, {11, 128, 3}, {6, 64, 11},
                 {3, 0, 0},    {99, 0, 20}, {0x110, 'A', 5}};
    for (const Case& c : cases)
        EXPECT_EQ(CProofEngine::LanguageFromCode(c.code, c.dialect), c.language) << c.code << "/" << c.dialect;
}

} // namespace

namespace {

class ProofOptionsTest : public ProofEngineTest {};

TEST_F(ProofOptionsTest, SuggestionSettingsOnOkOnlyDictionariesAtOnce)
{
    struct Case {
        const char* name;
        UINT button;
        BOOL suggestAlways; // afterwards
    } cases[] = {{"Cancel", IDCANCEL, TRUE}, {"OK", IDOK, FALSE}};
    for (const Case& c : cases) {
        CProofEngine& e = engine();
        ASSERT_TRUE(e.OpenConnection());
        ASSERT_TRUE(e.SuggestAlways());
        ASSERT_EQ(e.DictionaryOpen().size(), 1u);
        const BYTE wasOpen = e.DictionaryOpen()[0];
        std::string language;
        ::SetActiveWindow(m_owner.GetSafeHwnd());
        m_owner.m_steps.push_back([&](HWND hDialog) {
            char text[64] = {};
            ::GetDlgItemText(hDialog, CDlgProofOptions::IDC_LANGUAGE, text, sizeof(text));
            language = text;
            ::CheckDlgButton(hDialog, CDlgProofOptions::IDC_SUGGEST_ALWAYS, BST_UNCHECKED);
            ::SendMessage(hDialog, WM_COMMAND, MAKEWPARAM(CDlgProofOptions::IDC_SUGGEST_ALWAYS, BN_CLICKED), 0);
            // A click on the first dictionary's check.
            GLBNOTIFY block{};
            block.hdr.idFrom = CDlgProofOptions::IDC_DICTIONARIES;
            block.hdr.code = GLBN_GLYPHCHANGE;
            block.nItem = 0;
            block.nKey = CDlgProofOptions::IDC_OPEN_COLUMN;
            block.bAllow = 1;
            ::SendMessage(hDialog, WM_NOTIFY, CDlgProofOptions::IDC_DICTIONARIES, reinterpret_cast<LPARAM>(&block));
            ::SendMessage(hDialog, WM_COMMAND, c.button, 0);
        });
        RunOptionsDialog(&e);
        EXPECT_EQ(language, ResLoadString(IDS_PRF_LANGUAGE_NAME + kProofDefaultLanguage)) << c.name;
        EXPECT_EQ(e.SuggestAlways(), c.suggestAlways) << c.name;
        EXPECT_EQ(e.DictionaryOpen()[0], wasOpen ? 0 : 1) << c.name;
        e.CloseConnection();
        m_engine.reset();
    }
}

} // namespace

namespace {

class ProofRulesTest : public ProofEngineTest {
protected:
    static WGraphicListBox* grid(HWND hDialog)
    {
        return dynamic_cast<WGraphicListBox*>(
            CWnd::FromHandlePermanent(::GetDlgItem(hDialog, CDlgProofRules::IDC_RULES)));
    }
};

TEST_F(ProofRulesTest, SwitchingARuleOffOnOkAfterTheQuestion)
{
    struct Case {
        const char* name;
        INT_PTR question; // the answer to "the rules changed"
        LONG result;      // of checking a repeated word afterwards
    } cases[] = {{"refused", IDCANCEL, kProofShown}, {"confirmed", IDOK, kProofNothing}};
    for (const Case& c : cases) {
        CProofEngine& e = engine(1);
        ASSERT_TRUE(e.OpenConnection());
        platform::WinTestAnswerDialog(IDD_PROOF_QUESTION, c.question);
        int rows = 0;
        ::SetActiveWindow(m_owner.GetSafeHwnd());
        m_owner.m_steps.push_back([&](HWND hDialog) {
            WGraphicListBox* list = grid(hDialog);
            ASSERT_NE(list, nullptr);
            rows = list->GetCount();
            // Row 0 is the repeated-word rule: its first flag goes off.
            list->SetCellValue(CDlgProofRules::IDC_FIRST_FLAG, 0, 0);
            ::SendMessage(hDialog, WM_COMMAND, IDOK, 0);
        });
        RunRulesDialog(&e);
        EXPECT_EQ(rows, 4) << c.name;
        EXPECT_EQ(e.CheckText(m_owner.GetSafeHwnd(), "The the cat."), c.result) << c.name;
        e.CloseConnection();
        m_engine.reset();
    }
}

TEST_F(ProofRulesTest, DefaultsKeepTheRowsAndShowTheDefaultFlags)
{
    CProofEngine& e = engine(1);
    ASSERT_TRUE(e.OpenConnection());
    std::vector<int> before, after;
    DWORD dwStyle = 0;
    ::SetActiveWindow(m_owner.GetSafeHwnd());
    m_owner.m_steps.push_back([&](HWND hDialog) {
        WGraphicListBox* list = grid(hDialog);
        ASSERT_NE(list, nullptr);
        dwStyle = static_cast<DWORD>(list->SendMessage(GLBM_GETSTYLE));
        list->SetCellValue(CDlgProofRules::IDC_FIRST_FLAG, 1, 0);
        for (int row = 0; row < list->GetCount(); ++row)
            before.push_back(list->GetCellValue(CDlgProofRules::IDC_FIRST_FLAG, row));
        ::SendMessage(hDialog, WM_COMMAND, MAKEWPARAM(CDlgProofRules::IDC_DEFAULTS, BN_CLICKED), 0);
        for (int row = 0; row < list->GetCount(); ++row)
            after.push_back(list->GetCellValue(CDlgProofRules::IDC_FIRST_FLAG, row));
        ::SendMessage(hDialog, WM_COMMAND, IDCANCEL, 0);
    });
    RunRulesDialog(&e);
    EXPECT_EQ(before, (std::vector<int>{1, 0, 1, 1}));
    EXPECT_EQ(after, (std::vector<int>{1, 1, 1, 1}));
    // The grid draws a separator after each column of flags.
    EXPECT_EQ(dwStyle, static_cast<DWORD>(GLBS_SEPARATORS));
}

} // namespace
