// The font mapper: PANOSE numbers of styled names from the name database, the data file and
// the fonts, the mapper's table and item lists, the mapping run and the font mapping dialog.
#include "fonts/fontmapper.h"
#include "tests/fonts/fonts_fixture.h"

#include "foundation/cfg.h"
#include "platform/system/littleendian.h"
#include "platform/system/paths.h"
#include "platform/window/controls.h"
#include "platform/window/dialog.h"
#include "platform/window/testhooks.h"
#include "platform/window/window.h"
#include "platform/window/winuser.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace fonttest {
namespace {

PanoseNumber panose(std::initializer_list<int> digits)
{
    PanoseNumber number = {};
    int i = 0;
    for (int d : digits)
        number.digits[i++] = static_cast<uint8_t>(d);
    return number;
}

bool operator==(const PanoseNumber& a, const PanoseNumber& b)
{
    return std::memcmp(a.digits, b.digits, kPanoseLength) == 0;
}

std::string digits(const PanoseNumber& p)
{
    std::string s;
    for (uint8_t d : p.digits)
        s += std::to_string(d) + " ";
    return s;
}

// A host folder of the configuration: the custom and data folders of the tests.
std::string configFolder()
{
    char folder[MAX_PATH] = {};
    CfgGetCustomDir(folder, sizeof folder);
    return platform::PathToHost(folder);
}

class FontMapperTest : public InstalledFontTest {
protected:
    void SetUp() override
    {
        InstalledFontTest::SetUp();
        std::filesystem::remove(configFolder() + "/fontmap.tbl");
        std::filesystem::remove(configFolder() + "/fontpan.dat");
        ASSERT_EQ(FMapOpenDatabase(), kFMapOk);
    }
    void TearDown() override
    {
        FMapCloseDatabase();
        InstalledFontTest::TearDown();
    }
    std::string tablePath() const { return platform::PathFromHost(configFolder() + "/fontmap.tbl"); }
};

TEST_F(FontMapperTest, PanoseNumbersOfStyledNames)
{
    const PanoseNumber unknown = kFMapUnknownPanose;
    struct Case {
        const char* name;
        int found;
        PanoseNumber number;
    } cases[] = {
        {"Arial Narrow (Regular)", 1, panose({2, 11, 6, 6, 2, 2, 2, 3, 2, 4})},
        // Spaces, hyphens and letter case do not count.
        {"arial-narrow(REGULAR)", 1, panose({2, 11, 6, 6, 2, 2, 2, 3, 2, 4})},
        {"Liberation Serif (Bold Italic)", 1, panose({2, 2, 7, 3, 6, 5, 5, 9, 3, 4})},
        {"Times New Roman (Regular)", 1, panose({2, 2, 6, 3, 5, 4, 5, 2, 3, 4})},
        // Not in the database: the installed TrueType face's own number (its table is of
        // version 1).
        {"DejaVu Sans (Bold)", 1, panose({2, 11, 8, 3, 3, 6, 4, 2, 2, 4})},
        // Its table is of version 3, which keeps the number where version 1 does (read from
        // the font file's own table).
        {"Nimbus Sans (Regular)", 1, panose({0, 0, 5, 0, 0, 0, 0, 0, 0, 0})},
        {"No Such Face (Regular)", 0, unknown},
        {"", 0, unknown},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PanoseNumber out = {};
        EXPECT_EQ(FMapLookupPanose(c.name, &out), c.found);
        EXPECT_TRUE(out == c.number) << digits(out);
    }
}

TEST_F(FontMapperTest, StyleSuffixes)
{
    struct Case {
        const char* name;
        int split;
        const char* face;
        int weight;
        int italic;
    } cases[] = {
        {"Arial (Bold Italic)", 1, "Arial", 8, 1},
        {"Arial (Italic)", 1, "Arial", 5, 1},
        {"Arial (Black)", 1, "Arial", 10, 0},
        {"Arial (Regular)", 1, "Arial", 5, 0},
        // A suffix in the middle of the name is not a suffix.
        {"Arial (Bold) Condensed", 0, "Arial (Bold) Condensed", -1, -1},
        {"Arial", 0, "Arial", -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        char name[64] = {};
        std::strncpy(name, c.name, sizeof name - 1);
        int weight = -1, italic = -1;
        EXPECT_EQ(FMapSplitStyleSuffix(name, &weight, &italic), c.split);
        EXPECT_STREQ(name, c.face);
        EXPECT_EQ(weight, c.weight);
        EXPECT_EQ(italic, c.italic);
    }
    struct Suffix {
        int weight;
        int italic;
        const char* text;
    } suffixes[] = {{8, 0, " (Bold)"}, {11, 1, " (Black Italic)"}, {1, 0, " (Regular)"}, {4, 1, " (Light Italic)"}};
    for (const Suffix& s : suffixes) {
        char text[33] = {};
        FMapStyleSuffix(s.weight, s.italic, text, sizeof text);
        EXPECT_STREQ(text, s.text);
    }
    EXPECT_EQ(FMapHashName(""), 0);
    // ((65 >> 3) + (65 << 5) + 66)
    EXPECT_EQ(FMapHashName("AB"), 2154);
}

// A data file of one bucket block holding one entry, in the data folder.
void writeDataFile(const std::string& name, const PanoseNumber& number, uint16_t version)
{
    char normal[64] = {};
    FMapNormaliseName(name.c_str(), normal, sizeof normal);
    const uint16_t buckets = 4;
    const uint16_t blockSize = 64;
    std::vector<uint8_t> file(20 + buckets * 4 + blockSize, 0);
    platform::LePut16(file.data(), 0x6512);
    platform::LePut16(file.data() + 2, version);
    platform::LePut16(file.data() + 6, 1);
    platform::LePut16(file.data() + 8, blockSize);
    platform::LePut32(file.data() + 12, 20);
    platform::LePut16(file.data() + 16, buckets * 4);
    platform::LePut16(file.data() + 18, buckets);
    const uint32_t blockAt = 20 + buckets * 4;
    platform::LePut32(file.data() + 20 + 4 * (FMapHashName(normal) % buckets), blockAt / 4);
    uint8_t* block = file.data() + blockAt;
    platform::LePut16(block, 1);
    platform::LePut16(block + 2, 18); // the name after the entry
    std::memcpy(block + 2 + 6, number.digits, kPanoseLength);
    std::memcpy(block + 18, name.c_str(), name.size());
    std::ofstream(configFolder() + "/fontpan.dat", std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
}

TEST_F(FontMapperTest, DataFileComesBeforeTheDatabaseUnlessItIsOfAnotherVersion)
{
    const PanoseNumber own = panose({2, 11, 5, 5, 2, 2, 2, 2, 2, 4});
    for (uint16_t version : {4, 3}) {
        SCOPED_TRACE(version);
        writeDataFile("Arial Narrow (Regular)", own, version);
        ASSERT_EQ(FMapOpenDatabase(), kFMapOk);
        PanoseNumber out = {};
        EXPECT_EQ(FMapLookupPanose("ARIAL NARROW (regular)", &out), 1);
        EXPECT_TRUE(out == (version == 4 ? own : panose({2, 11, 6, 6, 2, 2, 2, 3, 2, 4}))) << digits(out);
    }
}

TEST_F(FontMapperTest, TableIsMadeFromTheDefaultsAndKeepsItsRules)
{
    FMapHandle mapper = 0;
    ASSERT_EQ(FMapOpen(&mapper, tablePath().c_str(), 0), kFMapOk);
    ASSERT_NE(mapper, 0u);
    const FMapTable* table = FMapGetTable(mapper);
    EXPECT_EQ(table->settings.enabled, 1u);
    EXPECT_EQ(table->settings.ask, 1u);
    EXPECT_EQ(table->settings.tolerance, 30);
    EXPECT_STREQ(table->settings.defaultSubstitute, "Arial (Regular)");
    EXPECT_STREQ(table->settings.displayName, "Arial (Regular) (default)");
    EXPECT_TRUE(table->settings.panose == panose({2, 11, 6, 4, 2, 2, 2, 2, 2, 4}));
    EXPECT_TRUE(std::filesystem::exists(configFolder() + "/fontmap.tbl")) << "written at once";

    struct Rule {
        const char* missing;
        const char* substitute;
        FMapRuleKind kind;
        int result;
        uint16_t detail;
    } rules[] = {
        {"  Old Face (Regular) ", " Liberation Serif (Regular) ", kFMapRuleNamed, kFMapOk, kFMapDetailNone},
        {"Old Face (Regular)", "Arial (Regular)", kFMapRuleNamed, kFMapBadFile, kFMapDetailRuleExists},
        {"   ", "Arial (Regular)", kFMapRuleNamed, kFMapBadFile, kFMapDetailEmptyRuleName},
        {"Gone (Regular)", "", kFMapRuleFallback, kFMapOk, kFMapDetailNone},
    };
    for (const Rule& r : rules) {
        SCOPED_TRACE(r.missing);
        EXPECT_EQ(FMapAddRule(mapper, r.missing, r.substitute, r.kind), r.result);
        EXPECT_EQ(FMapGetDetail(mapper), r.detail);
    }
    EXPECT_EQ(FMapClose(mapper, 17), kFMapOk);
    EXPECT_EQ(FMapClose(mapper, 17), kFMapBadFile);

    ASSERT_EQ(FMapOpen(&mapper, tablePath().c_str(), 0), kFMapOk);
    table = FMapGetTable(mapper);
    ASSERT_EQ(table->rules.size(), 2u);
    EXPECT_STREQ(table->rules[0].missing, "Old Face (Regular)");
    EXPECT_STREQ(table->rules[0].substitute, "Liberation Serif (Regular)");
    EXPECT_EQ(table->rules[1].kind, kFMapRuleFallback);
    EXPECT_EQ(FMapClose(mapper, 0), kFMapOk);
}

TEST_F(FontMapperTest, ItemListsRefuseBadTagsAndFreeThemselves)
{
    FMapHandle mapper = 0;
    ASSERT_EQ(FMapOpen(&mapper, tablePath().c_str(), 0), kFMapOk);
    MemHandle list = 0;
    const int32_t user = 7;
    ASSERT_EQ(FMapAddItem(mapper, &list, {{kFMapTagName, "Arial Narrow (Regular)"}, {kFMapTagUser, &user}}), kFMapOk);
    ASSERT_EQ(FMapAddItem(mapper, &list, {{kFMapTagName, "Unknown (Regular)"}}), kFMapOk);
    EXPECT_EQ(FMapItemCount(list), 2);
    // Every output tag of an item, each written in its own width (the bytes around stay).
    char name[kFMapNameSize] = {};
    PanoseNumber number = {};
    int32_t userOut = 0, substitute = 0;
    uint8_t shown[2] = {0xEE, 0xEE};
    uint16_t reserved[2] = {0xEEEE, 0xEEEE};
    int16_t matchKind[2] = {-2, -2};
    EXPECT_EQ(FMapGetItem(mapper, list, 0,
                          {{kFMapTagName, name}, {kFMapTagPanose, &number}, {kFMapTagUser, &userOut},
                           {kFMapTagShown, shown}, {kFMapTagReserved, reserved}, {kFMapTagMatchKind, matchKind},
                           {kFMapTagSubstitute, &substitute}}),
              1);
    EXPECT_STREQ(name, "Arial Narrow (Regular)");
    EXPECT_TRUE(number == panose({2, 11, 6, 6, 2, 2, 2, 3, 2, 4})) << "looked up by name";
    EXPECT_EQ(userOut, 7);
    EXPECT_EQ(shown[0], 1);
    EXPECT_EQ(shown[1], 0xEE);
    EXPECT_EQ(reserved[0], 0);
    EXPECT_EQ(reserved[1], 0xEEEE);
    EXPECT_EQ(matchKind[0], 0);
    EXPECT_EQ(matchKind[1], -2);
    EXPECT_EQ(substitute, -1);
    // The last item answers -1 after filling its outputs; one past it fills nothing.
    EXPECT_EQ(FMapGetItem(mapper, list, 1, {{kFMapTagPanose, &number}}), -1);
    EXPECT_TRUE(number == kFMapUnknownPanose);
    userOut = 99;
    EXPECT_EQ(FMapGetItem(mapper, list, 2, {{kFMapTagUser, &userOut}}), -1);
    EXPECT_EQ(userOut, 99);
    // A tag it does not know ends the call; the tags before it were answered.
    EXPECT_EQ(FMapGetItem(mapper, list, 0, {{kFMapTagUser, &userOut}, {3, &substitute}}), -1);
    EXPECT_EQ(userOut, 7);

    // Either failure frees the list the caller had.
    EXPECT_EQ(FMapAddItem(mapper, &list, {}), kFMapNoTags);
    EXPECT_EQ(list, 0u);
    ASSERT_EQ(FMapAddItem(mapper, &list, {{kFMapTagName, "A (Regular)"}}), kFMapOk);
    EXPECT_EQ(FMapAddItem(mapper, &list, {{3, "x"}}), kFMapUnknownTag);
    EXPECT_EQ(list, 0u);
    EXPECT_EQ(FMapAddItem(0, &list, {{kFMapTagName, "A (Regular)"}}), kFMapBadFile);
    EXPECT_EQ(FMapClose(mapper, 0), kFMapOk);
}

// A list holds 1024 items: the 1025th is not added, the call still succeeds, the mapper's
// detail says why, and the list keeps what it had.
TEST_F(FontMapperTest, ItemListsStopAt1024Items)
{
    FMapHandle mapper = 0;
    ASSERT_EQ(FMapOpen(&mapper, tablePath().c_str(), 0), kFMapOk);
    MemHandle list = 0;
    for (int32_t i = 0; i < 1024; ++i)
        ASSERT_EQ(FMapAddItem(mapper, &list, {{kFMapTagName, "A (Regular)"}, {kFMapTagUser, &i}}), kFMapOk) << i;
    EXPECT_NE(FMapGetDetail(mapper), kFMapDetailListFull);
    const int32_t last = 1024;
    EXPECT_EQ(FMapAddItem(mapper, &list, {{kFMapTagName, "B (Regular)"}, {kFMapTagUser, &last}}), kFMapOk);
    EXPECT_EQ(FMapGetDetail(mapper), kFMapDetailListFull);
    ASSERT_NE(list, 0u);
    EXPECT_EQ(FMapItemCount(list), 1024);
    char name[kFMapNameSize] = {};
    int32_t user = 0;
    EXPECT_EQ(FMapGetItem(mapper, list, 1023, {{kFMapTagName, name}, {kFMapTagUser, &user}}), -1);
    EXPECT_STREQ(name, "A (Regular)");
    EXPECT_EQ(user, 1023);
    EXPECT_EQ(FMapFreeList(mapper, list), kFMapOk);
    EXPECT_EQ(FMapClose(mapper, 0), kFMapOk);
}

// The available fonts of the mapping runs: the user value is the font's place in the list.
const char* const kAvailable[] = {"Arial (Regular)", "Liberation Sans (Regular)", "Liberation Serif (Regular)",
                                  "Liberation Mono (Regular)"};

class MappingRunTest : public FontMapperTest {
protected:
    void SetUp() override
    {
        FontMapperTest::SetUp();
        ASSERT_EQ(FMapOpen(&m_mapper, tablePath().c_str(), 0), kFMapOk);
        FMapSetFallback("Liberation Mono (Regular)");
        for (int32_t i = 0; i < 4; ++i)
            ASSERT_EQ(FMapAddItem(m_mapper, &m_available, {{kFMapTagName, kAvailable[i]}, {kFMapTagUser, &i}}), kFMapOk);
    }
    void TearDown() override
    {
        FMapFreeList(m_mapper, m_available);
        FMapFreeList(m_mapper, m_requests);
        FMapClose(m_mapper, 0);
        FontMapperTest::TearDown();
    }
    void request(const char* name)
    {
        const int32_t user = FMapItemCount(m_requests);
        ASSERT_EQ(FMapAddItem(m_mapper, &m_requests, {{kFMapTagName, name}, {kFMapTagUser, &user}}), kFMapOk);
    }
    std::vector<FMapItem> results(MemHandle list)
    {
        std::vector<FMapItem> out(static_cast<size_t>(FMapItemCount(list)));
        for (size_t i = 0; i < out.size(); ++i)
            out[i] = *static_cast<const FMapItem*>(FMapListGet(list, static_cast<int>(i)));
        return out;
    }

    FMapHandle m_mapper = 0;
    MemHandle m_available = 0;
    MemHandle m_requests = 0;
};

TEST_F(MappingRunTest, EachRequestFindsItsSubstitute)
{
    ASSERT_EQ(FMapAddRule(m_mapper, "Old Serif (Regular)", "Liberation Serif (Regular)", kFMapRuleNamed), kFMapOk);
    ASSERT_EQ(FMapAddRule(m_mapper, "Lost (Regular)", "Not Installed (Regular)", kFMapRuleNamed), kFMapOk);
    ASSERT_EQ(FMapAddRule(m_mapper, "Liberation Serif (Regular)", "Arial (Regular)", kFMapRuleNamed), kFMapOk);
    struct Case {
        const char* request;
        const char* name;
        int32_t substitute;
        int32_t kind;
        uint32_t flags;
    } cases[] = {
        // An installed name wins over a rule for it.
        {"Liberation Serif (Regular)", "Liberation Serif (Regular)", 2, kFMapByName, kFMapItemShown},
        {"Old Serif (Regular)", "Liberation Serif (Regular)", 2, kFMapByName, kFMapItemShown},
        // The nearest installed face by PANOSE: the last of equally near ones.
        {"Arial Narrow (Regular)", "Liberation Sans (Regular)", 1, kFMapByPanose, kFMapItemShown},
        {"Times New Roman (Regular)", "Liberation Serif (Regular)", 2, kFMapByPanose, kFMapItemShown},
        // Too far from every installed face: the default substitute.
        {"Times New Roman (Bold)", "Arial (Regular)", 0, kFMapByDefault, kFMapItemShown | kFMapItemDefault},
        // A rule whose substitute is missing is passed over; an unknown number finds nothing by
        // PANOSE.
        {"Lost (Regular)", "Arial (Regular)", 0, kFMapByDefault, kFMapItemShown | kFMapItemDefault},
    };
    for (const Case& c : cases)
        request(c.request);
    int cancelled = -1;
    const MemHandle list = FMapRun(m_mapper, m_available, m_requests, nullptr, 1, kFMapDialogNever, &cancelled);
    ASSERT_NE(list, 0u);
    EXPECT_EQ(cancelled, 0);
    const std::vector<FMapItem> got = results(list);
    ASSERT_EQ(got.size(), std::size(cases));
    for (size_t i = 0; i < got.size(); ++i) {
        SCOPED_TRACE(cases[i].request);
        EXPECT_STREQ(got[i].name, cases[i].name);
        EXPECT_EQ(got[i].user, static_cast<int32_t>(i));
        EXPECT_EQ(got[i].substitute, cases[i].substitute);
        EXPECT_EQ(got[i].matchKind, cases[i].kind);
        EXPECT_EQ(got[i].flags, cases[i].flags);
    }
    FMapFreeList(m_mapper, list);

    // Without the default substitute among the available fonts, the fallback font.
    FMapTable* table = FMapGetTable(m_mapper);
    std::strcpy(table->settings.defaultSubstitute, "Missing (Regular)");
    const MemHandle again = FMapRun(m_mapper, m_available, m_requests, nullptr, 1, kFMapDialogNever, &cancelled);
    const FMapItem lost = results(again).back();
    EXPECT_STREQ(lost.name, "Liberation Mono (Regular)");
    EXPECT_EQ(lost.substitute, -1);
    EXPECT_EQ(lost.flags, kFMapItemShown | kFMapItemFallback);
    FMapFreeList(m_mapper, again);

    EXPECT_EQ(FMapRun(m_mapper, m_available, 0, nullptr, 1, kFMapDialogNever, &cancelled), 0u);
}

// Steps run on the dialog while it waits for input, one each time.
std::string listLine(HWND dialog, int index)
{
    char text[256] = {};
    SendDlgItemMessage(dialog, 28124, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text));
    return text;
}

TEST_F(MappingRunTest, DialogShowsTheSubstitutesAndKeepsAChangeAsARule)
{
    DialogOwner dialogOwner;
    HWND owner = dialogOwner.hwnd();
    request("Arial Narrow (Regular)");
    request("Liberation Serif (Regular)");
    std::vector<std::string> shown;
    int comboCount = 0;
    dialogOwner.steps = {
        [&](HWND dialog) {
            shown = {listLine(dialog, 0), listLine(dialog, 1)};
            comboCount = static_cast<int>(SendDlgItemMessage(dialog, 28123, CB_GETCOUNT, 0, 0));
            // The first request (in name order) takes Liberation Serif.
            SendDlgItemMessage(dialog, 28124, LB_SETCURSEL, 0, 0);
            SendMessage(dialog, WM_COMMAND, MAKEWPARAM(28124, LBN_SELCHANGE), 0);
            HWND combo = GetDlgItem(dialog, 28123);
            SendMessage(combo, CB_SETCURSEL,
                        static_cast<WPARAM>(SendMessage(combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                                        reinterpret_cast<LPARAM>("Liberation Serif (Regular)"))),
                        0);
            SendMessage(dialog, WM_COMMAND, MAKEWPARAM(28123, CBN_SELENDOK), reinterpret_cast<LPARAM>(combo));
            // The second takes the fallback font: the font manager must see that choice.
            SendDlgItemMessage(dialog, 28124, LB_SETCURSEL, 1, 0);
            SendMessage(dialog, WM_COMMAND, MAKEWPARAM(28124, LBN_SELCHANGE), 0);
            SendMessage(combo, CB_SETCURSEL, 1, 0);
            SendMessage(dialog, WM_COMMAND, MAKEWPARAM(28123, CBN_SELENDOK), reinterpret_cast<LPARAM>(combo));
            platform::WinTestAnswerMessageBoxOnce("Font Mapping", IDYES);
            SendMessage(dialog, WM_COMMAND, IDOK, 0);
        },
    };
    int cancelled = -1;
    const MemHandle list = FMapRun(m_mapper, m_available, m_requests, owner, 1, kFMapDialogAsk, &cancelled);
    EXPECT_TRUE(dialogOwner.steps.empty()) << "the dialog was shown";
    ASSERT_EQ(shown.size(), 2u);
    // Requests in name order; names too wide for their columns end in the ellipsis.
    EXPECT_EQ(shown[0], "Arial Narrow (R...\tLiberation Sa...\tMapped");
    EXPECT_EQ(shown[1], "Liberation Serif...\tLiberation Se...\tMapped");
    EXPECT_EQ(comboCount, 2 + 4);
    ASSERT_NE(list, 0u);
    const std::vector<FMapItem> got = results(list);
    EXPECT_STREQ(got[0].name, "Liberation Serif (Regular)");
    EXPECT_EQ(got[0].substitute, 2);
    EXPECT_EQ(got[0].flags, kFMapItemShown | kFMapItemChanged);
    EXPECT_STREQ(got[1].name, "Liberation Mono (Regular)");
    EXPECT_EQ(got[1].substitute, -1);
    EXPECT_EQ(got[1].matchKind, kFMapByName);
    EXPECT_EQ(got[1].flags, kFMapItemShown | kFMapItemFallback | kFMapItemChanged);
    FMapFreeList(m_mapper, list);
    const FMapTable* table = FMapGetTable(m_mapper);
    ASSERT_EQ(table->rules.size(), 2u);
    EXPECT_STREQ(table->rules[0].missing, "Arial Narrow (Regular)");
    EXPECT_STREQ(table->rules[0].substitute, "Liberation Serif (Regular)");
    EXPECT_EQ(table->rules[0].kind, kFMapRuleNamed);
    EXPECT_STREQ(table->rules[1].missing, "Liberation Serif (Regular)");
    EXPECT_EQ(table->rules[1].kind, kFMapRuleFallback);

    // Cancel gives no result.
    dialogOwner.steps = {[](HWND dialog) { SendMessage(dialog, WM_COMMAND, IDCANCEL, 0); }};
    EXPECT_EQ(FMapRun(m_mapper, m_available, m_requests, owner, 1, kFMapDialogAlways, &cancelled), 0u);
    EXPECT_TRUE(dialogOwner.steps.empty());
    EXPECT_EQ(cancelled, 1);
}

} // namespace
} // namespace fonttest
