// The type-assist list: its order and look-ups, and its list file read as untrusted input.
#include "text/typeassist.h"

#include "foundation/listio.h"
#include "platform/system/paths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

std::vector<WORD> Words(const std::string& text)
{
    std::vector<WORD> w(text.begin(), text.end());
    w.push_back(0);
    return w;
}

std::string Narrow(const std::u16string& text)
{
    return std::string(text.begin(), text.end());
}

// Raw record bytes of an entry as a file may hold them.
std::vector<BYTE> Record(const std::string& word, const std::string& replacement)
{
    std::vector<BYTE> bytes;
    for (const std::string* s : {&word, &replacement}) {
        for (char c : *s) {
            bytes.push_back(static_cast<BYTE>(c));
            bytes.push_back(0);
        }
        bytes.push_back(0);
        bytes.push_back(0);
    }
    return bytes;
}

class TypeAssistTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = ::testing::TempDir() + "typeassistXXXXXX";
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_dir = platform::PathFromHost(pattern) + "\\";
    }
    void TearDown() override
    {
        for (CTypeAssist* a : m_made)
            TypeAssistDestroy(a);
    }
    std::string Path() const { return m_dir + "typeasst.lst"; }
    CTypeAssist* Load()
    {
        CTypeAssist* a = TypeAssistCreate(Path().c_str());
        m_made.push_back(a);
        return a;
    }
    // Writes a list file of the records with the option word and user value.
    void WriteFile(const std::vector<std::vector<BYTE>>& records, DWORD options, WORD value)
    {
        LMList list = TypeAssistNewList();
        ASSERT_NE(list, 0u);
        ASSERT_EQ(LMSetListHeader(list, &options, 4), 4);
        for (const auto& r : records)
            ASSERT_GT(LMAppend(list, r.data(), static_cast<int>(r.size())), 0);
        ASSERT_EQ(LIOSaveList(m_dir.c_str(), "typeasst.lst", nullptr, 0, value, list), 1);
        LMDestroyList(list);
    }
    static std::vector<std::string> WordsOf(const CTypeAssist* a)
    {
        std::vector<std::string> out;
        for (int i = 0; i < LMGetCount(a->list); ++i) {
            std::u16string w, r;
            EXPECT_TRUE(TypeAssistEntry(a->list, i, &w, &r));
            out.push_back(Narrow(w) + "=" + Narrow(r));
        }
        return out;
    }

    std::string m_dir;
    std::vector<CTypeAssist*> m_made;
};

TEST_F(TypeAssistTest, EntriesStaySortedIgnoringCaseAndACaseTwinIsRefused)
{
    CTypeAssist* a = Load();
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(a->valid);
    EXPECT_EQ(TypeAssistGetOptions(a), 0u) << "no file: every switch off";
    EXPECT_EQ(TypeAssistInsert(a->list, Words("teh").data(), Words("the").data()), 1);
    EXPECT_EQ(TypeAssistInsert(a->list, Words("Adn").data(), Words("and").data()), 1);
    EXPECT_EQ(TypeAssistInsert(a->list, Words("recieve").data(), Words("receive").data()), 1);
    EXPECT_EQ(TypeAssistInsert(a->list, Words("TEH").data(), Words("x").data()), 0);
    EXPECT_EQ(WordsOf(a), (std::vector<std::string>{"Adn=and", "recieve=receive", "teh=the"}));
    EXPECT_EQ(TypeAssistFind(a->list, Words("ADN").data()), 0);
    EXPECT_EQ(TypeAssistFind(a->list, Words("teh").data()), 2);
    EXPECT_EQ(TypeAssistFind(a->list, Words("tea").data()), -1);
}

TEST_F(TypeAssistTest, LookupCarriesTrailingPunctuationOver)
{
    CTypeAssist* a = Load();
    ASSERT_EQ(TypeAssistInsert(a->list, Words("teh").data(), Words("the").data()), 1);
    ASSERT_EQ(TypeAssistInsert(a->list, Words("e.g").data(), Words("for example").data()), 1);
    struct Case {
        const char* word;
        bool found;
        const char* replacement;
    } const cases[] = {
        {"teh", true, "the"},      {"teh.", true, "the."},      {"teh,!", true, "the,!"},
        {"tehx", false, ""},       {"e.g", true, "for example"}, {"...", false, ""},
        {"e.g.", true, "for example."},
    };
    for (const Case& c : cases) {
        std::u16string r;
        EXPECT_EQ(TypeAssistLookup(a, Words(c.word).data(), &r) != FALSE, c.found) << c.word;
        if (c.found) {
            EXPECT_EQ(Narrow(r), c.replacement) << c.word;
        }
    }
}

TEST_F(TypeAssistTest, OldFileIsSortedOnLoadAndWrittenBackInTheCurrentFormat)
{
    WriteFile({Record("zz", "Z"), Record("bb", "B"), Record("AA", "a")}, kTypeAssistReplace | kTypeAssistDays,
              kTypeAssistOldFormat);
    CTypeAssist* a = Load();
    EXPECT_EQ(WordsOf(a), (std::vector<std::string>{"AA=a", "bb=B", "zz=Z"}));
    EXPECT_EQ(TypeAssistGetOptions(a), kTypeAssistReplace | kTypeAssistDays);
    EXPECT_TRUE(a->dirty);
    TypeAssistSetOptions(a, kTypeAssistQuotes);
    EXPECT_EQ(TypeAssistSave(a), 1);
    EXPECT_EQ(TypeAssistSave(a), 0) << "nothing left to write";

    int value = 0;
    LMList saved = LIOLoadList(m_dir.c_str(), "typeasst.lst", 0, &value);
    ASSERT_NE(saved, 0u);
    EXPECT_EQ(value, kTypeAssistFormat);
    LMDestroyList(saved);
    CTypeAssist* again = Load();
    EXPECT_FALSE(again->dirty);
    EXPECT_EQ(TypeAssistGetOptions(again), kTypeAssistQuotes);
    EXPECT_EQ(WordsOf(again), WordsOf(a));
}

TEST_F(TypeAssistTest, FileOfAnotherFormatIsIgnored)
{
    WriteFile({Record("teh", "the")}, kTypeAssistReplace, 4099);
    CTypeAssist* a = Load();
    EXPECT_TRUE(a->valid);
    EXPECT_EQ(LMGetCount(a->list), 0);
    EXPECT_EQ(TypeAssistGetOptions(a), 0u);
}

TEST_F(TypeAssistTest, DamagedEntriesOfAFileAreLeftOut)
{
    std::vector<BYTE> unterminated = Record("abc", "x");
    unterminated.resize(unterminated.size() - 2);
    std::vector<BYTE> trailing = Record("def", "y");
    trailing.push_back('q');
    trailing.push_back(0);
    const std::vector<BYTE> odd = {'a', 0, 0};
    const std::vector<BYTE> emptyWord = Record("", "nothing");
    const std::vector<BYTE> longWord = Record(std::string(kTypeAssistMaxWord + 1, 'w'), "long");
    const std::vector<BYTE> longReplacement = Record("lr", std::string(kTypeAssistMaxReplacement + 1, 'r'));
    WriteFile({Record("teh", "the"), unterminated, trailing, odd, emptyWord, longWord, longReplacement,
               Record("TEH", "duplicate"), Record("adn", "and")},
              kTypeAssistReplace | 0xFFFF0001u, kTypeAssistFormat);
    CTypeAssist* a = Load();
    EXPECT_EQ(WordsOf(a), (std::vector<std::string>{"adn=and", "teh=the"}));
    EXPECT_TRUE(a->dirty) << "the cleaned list is written back";
    EXPECT_EQ(TypeAssistGetOptions(a), kTypeAssistReplace) << "only the five switches are taken";
}

} // namespace
