// The fountain presets library and its list file.
#include "fills/fountainpresets.h"

#include "foundation/listio.h"
#include "platform/system/paths.h"
#include "tests/foundation/foundation_test_util.h"
#include "tests/support/tempdir.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <cstring>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<BYTE>;

void put16(Bytes& bytes, int value)
{
    bytes.push_back(static_cast<BYTE>(value));
    bytes.push_back(static_cast<BYTE>(value >> 8));
}

void put32(Bytes& bytes, long long value)
{
    for (int i = 0; i < 4; ++i)
        bytes.push_back(static_cast<BYTE>(value >> (8 * i)));
}

Bytes nameField(const char* name)
{
    Bytes bytes(FOUNTAIN_PRESET_NAME_SIZE, 0);
    std::memcpy(bytes.data(), name, std::strlen(name));
    return bytes;
}

Bytes operator+(Bytes a, const Bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// A stored colour: model, palette type, word, four components.
Bytes colorBytes(int model, int palette, std::vector<int> comp)
{
    Bytes bytes;
    put16(bytes, model);
    put16(bytes, palette);
    put32(bytes, 0);
    for (int c : comp)
        bytes.push_back(static_cast<BYTE>(c));
    return bytes;
}

// A current fountain body written field by field: kind, PostScript options (type, overprint,
// angle, frequency, parameter), pad, angle, centre, steps, blend, mid-point switch and value,
// then each stop's colour and position.
Bytes bodyBytes(int kind, std::vector<long long> ps, int pad, long long angle, int steps, int blend,
                int midSwitch, int midPoint, std::vector<std::pair<Bytes, int>> stops)
{
    Bytes b;
    put16(b, kind);
    put16(b, 0);
    put32(b, ps[0]);
    put32(b, ps[1]);
    put32(b, ps[2]);
    put16(b, static_cast<int>(ps[3]));
    put16(b, static_cast<int>(ps[4]));
    put16(b, pad);
    put16(b, 0);
    put32(b, angle);
    put32(b, 0);
    put32(b, 0);
    put16(b, steps);
    put16(b, blend);
    put16(b, midSwitch);
    put16(b, midPoint);
    put16(b, static_cast<int>(stops.size()));
    put16(b, 0);
    for (const auto& stop : stops) {
        b = b + stop.first;
        put16(b, stop.second);
        put16(b, 0);
    }
    return b;
}

const Bytes kCmykBlack = colorBytes(2, 5, {0, 0, 0, 100});
const Bytes kCmykWhite = colorBytes(2, 5, {0, 0, 0, 0});

// The one preset that stands in for a missing or refused file.
Bytes defaultPreset()
{
    return nameField("Black to White") +
           bodyBytes(1, {0, 0, 45000000, 60, 0}, 0, 0, 0, 0, 0, 0, {{kCmykBlack, 0}, {kCmykWhite, 100}});
}

// A list file as the list manager writes it: signature, format 2, 0, the caller value and
// the block.
Bytes listFile(int version, const Bytes& block)
{
    Bytes file = {'L', 'i', 's', 't', 'I', 'O', 0, 0, 2, 0, 0, 0};
    put16(file, version);
    put32(file, static_cast<long long>(block.size()));
    return file + block;
}

// An indexed list block: total, count, table at 12, the offsets, then the records.
Bytes listBlock(const std::vector<Bytes>& records)
{
    long long offset = 12 + 4 * static_cast<long long>(records.size() + 1);
    Bytes table, data;
    for (const Bytes& record : records) {
        put32(table, offset);
        offset += static_cast<long long>(record.size());
        data = data + record;
    }
    put32(table, offset);
    Bytes block;
    put32(block, offset);
    put32(block, static_cast<long long>(records.size()));
    put32(block, 12);
    return block + table + data;
}

FillFountain fountainFromBody(const Bytes& body)
{
    FillFountain fountain;
    std::memset(&fountain, 0, sizeof(fountain));
    fountain.header.type = FillTypeFountain;
    if (!body.empty())
        std::memcpy(FountainBody(&fountain), body.data(), body.size());
    return fountain;
}

class FountainPresetsTest : public MemLevelTest {
protected:
    void SetUp() override
    {
        MemLevelTest::SetUp();
        m_hooks.strings[IDS_FOUNTAIN_DEFAULT_PRESET] = "Black to White";
        m_host = testing_support::FreshTempDir(::testing::UnitTest::GetInstance()->current_test_info()->name());
        m_dir = platform::PathFromHost(m_host) + "\\";
    }
    void TearDown() override
    {
        FountainPresetsFree(&m_presets);
        EXPECT_TRUE(m_hooks.boxes.empty()); // nothing here is reported to the user
        EXPECT_EQ(m_hooks.busyDepth, 0);
        MemLevelTest::TearDown();
    }

    std::string filePath() const { return m_host + "/" + FOUNTAIN_PRESETS_FILE; }
    void writeFile(const Bytes& bytes) const
    {
        testing_support::WriteHostFile(filePath(), std::string(bytes.begin(), bytes.end()));
    }
    Bytes readFile() const
    {
        std::string text = testing_support::ReadHostFile(filePath());
        return Bytes(text.begin(), text.end());
    }

    // Every preset of the list as stored bytes.
    std::vector<Bytes> presetBytes() const
    {
        std::vector<Bytes> records;
        for (int i = 0; i < LMGetCount(m_presets.list); ++i) {
            Bytes record(static_cast<size_t>(LMGetSizeAt(m_presets.list, i)));
            EXPECT_EQ(LMGetAt(m_presets.list, i, record.data(), static_cast<int>(record.size())),
                      static_cast<int>(record.size()));
            records.push_back(record);
        }
        return records;
    }

    FountainPresetsLoadResult load() { return FountainPresetsLoadFrom(&m_presets, m_dir.c_str()); }

    FndTestHooks m_hooks;
    std::string m_host;
    std::string m_dir;
    FountainPresets m_presets;
};

TEST_F(FountainPresetsTest, WithoutAFileTheDefaultPresetIsMade)
{
    EXPECT_EQ(load(), FountainPresetsDefault);
    EXPECT_FALSE(m_presets.modified);
    EXPECT_EQ(presetBytes(), std::vector<Bytes>{defaultPreset()});
    char name[FOUNTAIN_PRESET_NAME_SIZE];
    ASSERT_TRUE(FountainPresetGetName(&m_presets, 0, name));
    EXPECT_STREQ(name, "Black to White");
    // Nothing changed, so closing writes nothing.
    EXPECT_TRUE(FountainPresetsSaveTo(&m_presets, m_dir.c_str()));
    EXPECT_FALSE(testing_support::ReadHostFile(filePath()).size());
}

TEST_F(FountainPresetsTest, SavedFileHasTheListFileFormAndReadsBackUnchanged)
{
    ASSERT_EQ(load(), FountainPresetsDefault);
    Bytes radial = bodyBytes(2, {1, 1, 30000000, 85, -3}, 10, -45000000, 20, 3, 1, 40,
                             {{colorBytes(5, 5, {1, 2, 3, 0}), 0},
                              {colorBytes(1, 3, {0x2C, 1, 80, 0}), 35},
                              {kCmykWhite, 100}});
    FillFountain fountain = fountainFromBody(radial);
    ASSERT_TRUE(FountainPresetInsertAt(&m_presets, 0, "Radial three", &fountain));
    ASSERT_TRUE(FountainPresetInsertAt(&m_presets, 99, "Last", &fountain));
    EXPECT_TRUE(m_presets.modified);
    ASSERT_TRUE(FountainPresetsSaveTo(&m_presets, m_dir.c_str()));
    EXPECT_FALSE(m_presets.modified);

    std::vector<Bytes> expected = {nameField("Radial three") + radial, defaultPreset(), nameField("Last") + radial};
    EXPECT_EQ(presetBytes(), expected);
    // The file: signature, format 2, 0, version 3, the block's size and the block, whose
    // records are the presets in order.
    Bytes file = readFile();
    ASSERT_GT(file.size(), 18u);
    EXPECT_EQ(Bytes(file.begin(), file.begin() + 14), Bytes({'L', 'i', 's', 't', 'I', 'O', 0, 0, 2, 0, 0, 0, 3, 0}));
    Bytes block(file.begin() + 18, file.end());
    DWORD size = file[14] | file[15] << 8 | file[16] << 16 | DWORD(file[17]) << 24;
    EXPECT_EQ(size, block.size());
    const BYTE* locked = static_cast<const BYTE*>(MemLock(m_presets.list, 0));
    EXPECT_EQ(block, Bytes(locked, locked + LMBlockSize(locked)));
    MemUnlock(m_presets.list);

    // Read back: the same presets, and written again the same bytes.
    FountainPresetsFree(&m_presets);
    EXPECT_EQ(load(), FountainPresetsFromFile);
    EXPECT_FALSE(m_presets.modified);
    EXPECT_EQ(presetBytes(), expected);
    m_presets.modified = TRUE;
    ASSERT_TRUE(FountainPresetsSaveTo(&m_presets, m_dir.c_str()));
    EXPECT_EQ(readFile(), file);
}

TEST_F(FountainPresetsTest, AFileWrittenElsewhereIsReadRecordByRecord)
{
    // A block laid out by hand (no spare bytes) with two presets.
    Bytes linear = bodyBytes(1, {0, 0, 0, 0, 0}, 0, 0, 0, 0, 0, 50, {{kCmykBlack, 0}, {kCmykWhite, 100}});
    Bytes conical = bodyBytes(3, {0, 0, 0, 0, 0}, 0, 90000000, 8, 1, 1, 50, {{kCmykWhite, 0}, {kCmykBlack, 100}});
    writeFile(listFile(3, listBlock({nameField("One") + linear, nameField("Two") + conical})));
    ASSERT_EQ(load(), FountainPresetsFromFile);
    EXPECT_EQ(FountainPresetsCount(&m_presets), 2);
    EXPECT_EQ(FountainPresetFind(&m_presets, "two"), 1);
    EXPECT_EQ(FountainPresetFind(&m_presets, "TW"), -1);
    // The preset's body goes over the fountain's body; the header and what lies after the
    // preset's last stop stay.
    FillFountain fountain;
    std::memset(&fountain, 0x5A, sizeof(fountain));
    ASSERT_TRUE(FountainPresetGetBody(&m_presets, 1, &fountain));
    EXPECT_EQ(Bytes(FountainBody(&fountain), FountainBody(&fountain) + conical.size()), conical);
    EXPECT_EQ(fountain.header.type, 0x5A5A);
    EXPECT_EQ(fountain.stops[2].position, 0x5A5A);
    EXPECT_FALSE(FountainPresetGetBody(&m_presets, 2, &fountain));
    EXPECT_FALSE(FountainPresetGetBody(&m_presets, -1, &fountain));
}

// An older preset: the name, then the older 26-byte head and 14-byte stops.
Bytes oldPreset(const char* name, int count, const std::vector<Bytes>& stopColors, std::vector<int> positions)
{
    Bytes b = nameField(name);
    for (int value : {4, 2, 1, 300, 90, 7, 20, -150, -10, 25, 30, 2})
        put16(b, value);
    put16(b, count);
    for (size_t i = 0; i < stopColors.size(); ++i) {
        b = b + stopColors[i];
        put16(b, positions[i]);
    }
    return b;
}

Bytes oldColorBytes(int model, std::vector<int> w)
{
    Bytes b;
    put16(b, model);
    for (int value : w)
        put16(b, value);
    return b;
}

// What both older versions convert into with the head above.
Bytes convertedBody(std::vector<std::pair<Bytes, int>> stops)
{
    Bytes b = bodyBytes(4, {2, 1, 30000000, 90, 7}, 20, -15000000, 30, 2, 1, 50, stops);
    // The centre offsets sign-extended.
    Bytes cx, cy;
    put32(cx, -10);
    put32(cy, 25);
    std::copy(cx.begin(), cx.end(), b.begin() + 28);
    std::copy(cy.begin(), cy.end(), b.begin() + 32);
    return b;
}

TEST_F(FountainPresetsTest, SecondVersionFilesAreConvertedAndStayUntilAChange)
{
    Bytes spot = colorBytes(1, 3, {0x2C, 1, 60, 0});
    Bytes file = listFile(2, listBlock({oldPreset("Square", 2, {spot, kCmykBlack}, {0, 100}),
                                        oldPreset("Empty", 0, {}, {})}));
    writeFile(file);
    ASSERT_EQ(load(), FountainPresetsFromFile);
    std::vector<Bytes> expected = {nameField("Square") + convertedBody({{spot, 0}, {kCmykBlack, 100}}),
                                   nameField("Empty") + convertedBody({})};
    EXPECT_EQ(presetBytes(), expected);
    // Unchanged presets are not written back: the file stays version 2.
    ASSERT_TRUE(FountainPresetsSaveTo(&m_presets, m_dir.c_str()));
    EXPECT_EQ(readFile(), file);
    // After a deletion it is written as version 3.
    ASSERT_TRUE(FountainPresetRemoveAt(&m_presets, 1));
    ASSERT_TRUE(FountainPresetsSaveTo(&m_presets, m_dir.c_str()));
    Bytes written = readFile();
    ASSERT_GT(written.size(), 13u);
    EXPECT_EQ(written[12], 3);
    FountainPresetsFree(&m_presets);
    ASSERT_EQ(load(), FountainPresetsFromFile);
    EXPECT_EQ(presetBytes(), std::vector<Bytes>{expected[0]});
}

TEST_F(FountainPresetsTest, FirstVersionFilesConvertTheirOldColours)
{
    writeFile(listFile(1, listBlock({oldPreset("Old", 3,
                                               {oldColorBytes(0, {0, 30, 0, 0, 0}),
                                                oldColorBytes(2, {80, 40, 0, 20, 50}),
                                                oldColorBytes(9, {1, 1, 1, 1, 1})},
                                               {0, 50, 100})})));
    ASSERT_EQ(load(), FountainPresetsFromFile);
    Bytes body = convertedBody({{colorBytes(2, 5, {0, 0, 0, 30}), 0},
                                {colorBytes(2, 5, {40, 20, 0, 10}), 50},
                                {colorBytes(2, 5, {0, 0, 0, 255}), 100}});
    EXPECT_EQ(presetBytes(), std::vector<Bytes>{nameField("Old") + body});
}

TEST_F(FountainPresetsTest, RefusedFilesGiveTheDefaultPreset)
{
    Bytes good = nameField("Good") + bodyBytes(1, {0, 0, 0, 0, 0}, 0, 0, 0, 0, 0, 0, {{kCmykBlack, 0}});
    Bytes noTerminator = good;
    std::memset(noTerminator.data(), 'x', FOUNTAIN_PRESET_NAME_SIZE);
    Bytes tooManyStops = good;
    tooManyStops[32 + 44] = 102;
    Bytes stopsBeyond = good;
    stopsBeyond[32 + 44] = 2;
    Bytes goodOld = oldPreset("Old", 1, {kCmykBlack}, {0});
    Bytes oldStopsBeyond = goodOld;
    oldStopsBeyond[32 + 24] = 2;
    Bytes oldNegative = goodOld;
    oldNegative[32 + 24] = 0xFF;
    oldNegative[32 + 25] = 0xFF;
    struct Case {
        const char* name;
        Bytes file;
    } cases[] = {
        {"unknown_version", listFile(4, listBlock({good}))},
        {"version_zero", listFile(0, listBlock({good}))},
        {"name_not_terminated", listFile(3, listBlock({good, noTerminator}))},
        {"more_than_101_stops", listFile(3, listBlock({tooManyStops}))},
        {"stops_beyond_record", listFile(3, listBlock({good, stopsBeyond}))},
        {"record_shorter_than_body_head", listFile(3, listBlock({Bytes(good.begin(), good.begin() + 79)}))},
        {"record_longer_than_any_preset", listFile(3, listBlock({good + Bytes(1700, 0)}))},
        {"old_stops_beyond_record", listFile(2, listBlock({goodOld, oldStopsBeyond}))},
        {"old_negative_count", listFile(1, listBlock({oldNegative}))},
        {"old_shorter_than_name", listFile(2, listBlock({Bytes(20, 'a')}))},
        {"old_name_not_terminated", listFile(1, listBlock({Bytes(40, 'a')}))},
        {"list_block_damaged", [&] {
             Bytes f = listFile(3, listBlock({good}));
             f[18] ^= 1; // the block's total no longer matches its size
             return f;
         }()},
        {"truncated", [&] {
             Bytes f = listFile(3, listBlock({good}));
             f.resize(f.size() - 3);
             return f;
         }()},
        {"empty", Bytes()},
        {"text", Bytes({'h', 'e', 'l', 'l', 'o'})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(c.file);
        EXPECT_EQ(load(), FountainPresetsDefault);
        EXPECT_EQ(presetBytes(), std::vector<Bytes>{defaultPreset()});
        // The refused file is left as it was.
        EXPECT_EQ(readFile(), c.file);
    }
    // The good file itself loads.
    writeFile(listFile(3, listBlock({good})));
    EXPECT_EQ(load(), FountainPresetsFromFile);
    writeFile(listFile(2, listBlock({goodOld})));
    EXPECT_EQ(load(), FountainPresetsFromFile);
}

TEST_F(FountainPresetsTest, AddReplaceAndRemove)
{
    ASSERT_EQ(load(), FountainPresetsDefault);
    Bytes body = bodyBytes(1, {0, 0, 0, 0, 0}, 5, 0, 0, 0, 0, 0, {{kCmykWhite, 0}, {kCmykBlack, 100}});
    FillFountain fountain = fountainFromBody(body);
    // Names are cut to 31 characters; empty names and bad indexes change nothing.
    ASSERT_TRUE(FountainPresetInsertAt(&m_presets, 1, "0123456789012345678901234567890123456789", &fountain));
    char name[FOUNTAIN_PRESET_NAME_SIZE];
    ASSERT_TRUE(FountainPresetGetName(&m_presets, 1, name));
    EXPECT_STREQ(name, "0123456789012345678901234567890");
    m_presets.modified = FALSE;
    EXPECT_FALSE(FountainPresetInsertAt(&m_presets, 0, "", &fountain));
    EXPECT_FALSE(FountainPresetInsertAt(&m_presets, -1, "x", &fountain));
    EXPECT_FALSE(FountainPresetReplaceAt(&m_presets, 2, "x", &fountain));
    EXPECT_FALSE(FountainPresetReplaceAt(&m_presets, 0, "", &fountain));
    EXPECT_FALSE(FountainPresetRemoveAt(&m_presets, 2));
    EXPECT_FALSE(FountainPresetRemoveAt(&m_presets, -1));
    EXPECT_FALSE(FountainPresetGetName(&m_presets, 2, name));
    EXPECT_STREQ(name, "");
    EXPECT_FALSE(m_presets.modified);
    EXPECT_EQ(FountainPresetsCount(&m_presets), 2);

    // Replacing takes the new name and body, also when the body's size changes.
    Bytes three = bodyBytes(2, {0, 0, 0, 0, 0}, 0, 0, 0, 0, 0, 0, {{kCmykWhite, 0}, {kCmykBlack, 50}, {kCmykWhite, 100}});
    FillFountain bigger = fountainFromBody(three);
    ASSERT_TRUE(FountainPresetReplaceAt(&m_presets, 0, "BLACK TO WHITE", &bigger));
    EXPECT_TRUE(m_presets.modified);
    std::vector<Bytes> records = presetBytes();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0], nameField("BLACK TO WHITE") + three);
    EXPECT_EQ(records[1], nameField("0123456789012345678901234567890") + body);
    ASSERT_TRUE(FountainPresetRemoveAt(&m_presets, 0));
    EXPECT_EQ(presetBytes(), std::vector<Bytes>{records[1]});

    // A fountain claiming more stops than its room is stored with the 101 stops it holds.
    FillFountain full = fountainFromBody(body);
    full.stopCount = 0xFFFF;
    full.stops[100].position = 77;
    ASSERT_TRUE(FountainPresetInsertAt(&m_presets, 0, "Full", &full));
    EXPECT_EQ(LMGetSizeAt(m_presets.list, 0), FOUNTAIN_PRESET_MAX_SIZE);
    FillFountain out = fountainFromBody(Bytes());
    ASSERT_TRUE(FountainPresetGetBody(&m_presets, 0, &out));
    EXPECT_EQ(out.stopCount, FILL_FOUNTAIN_MAX_STOPS);
    EXPECT_EQ(out.stops[100].position, 77);
}

TEST_F(FountainPresetsTest, AFailedSaveKeepsTheOldFileAndTheChange)
{
    ASSERT_EQ(load(), FountainPresetsDefault);
    m_presets.modified = TRUE;
    ASSERT_TRUE(FountainPresetsSaveTo(&m_presets, m_dir.c_str()));
    Bytes old = readFile();
    FillFountain fountain = fountainFromBody(bodyBytes(1, {0, 0, 0, 0, 0}, 0, 0, 0, 0, 0, 0, {}));
    ASSERT_TRUE(FountainPresetInsertAt(&m_presets, 1, "New", &fountain));

    // Files may not grow beyond a few bytes while saving: the new file cannot be written.
    struct rlimit saved;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    small.rlim_cur = 16;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    BOOL result = FountainPresetsSaveTo(&m_presets, m_dir.c_str());
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(result);
    EXPECT_TRUE(m_presets.modified); // still to be written
    EXPECT_EQ(readFile(), old);
    EXPECT_EQ(std::vector<std::string>(1, FOUNTAIN_PRESETS_FILE), [&] {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(m_host))
            names.push_back(entry.path().filename().string());
        return names;
    }());
    // A folder that does not exist fails as well.
    EXPECT_FALSE(FountainPresetsSaveTo(&m_presets, (m_dir + "missing\\").c_str()));
    EXPECT_FALSE(FountainPresetsSaveTo(&m_presets, nullptr));
}

} // namespace

namespace {

// The presets file in the custom folder that the shared configuration names.
class FountainPresetsCustomDirTest : public ConfigTest {
protected:
    void SetUp() override
    {
        ConfigTest::SetUp();
        MemInit();
        hooks.strings[IDS_FOUNTAIN_DEFAULT_PRESET] = "Black to White";
        writeAppIni("[Config]\r\nCustomDir=..\\custom\r\n");
        std::filesystem::create_directories(host("app/custom"));
    }
    void TearDown() override
    {
        FountainPresetsFree(&m_presets);
        MemTerm();
        ConfigTest::TearDown();
    }
    FountainPresets m_presets;
};

TEST_F(FountainPresetsCustomDirTest, LoadAndSaveUseTheCustomFolder)
{
    ASSERT_EQ(FountainPresetsLoad(&m_presets), FountainPresetsDefault);
    // Unchanged presets write nothing.
    ASSERT_TRUE(FountainPresetsSave(&m_presets));
    EXPECT_FALSE(hostExists("app/custom/ORVEXTSL.FFP"));
    FillFountain fountain;
    std::memset(&fountain, 0, sizeof(fountain));
    fountain.kind = 3;
    ASSERT_TRUE(FountainPresetInsertAt(&m_presets, 1, "Cone", &fountain));
    ASSERT_TRUE(FountainPresetsSave(&m_presets));
    EXPECT_TRUE(hostExists("app/custom/ORVEXTSL.FFP"));

    FountainPresetsFree(&m_presets);
    ASSERT_EQ(FountainPresetsLoad(&m_presets), FountainPresetsFromFile);
    EXPECT_EQ(FountainPresetFind(&m_presets, "cone"), 1);
    EXPECT_TRUE(hooks.boxes.empty());
}

TEST_F(FountainPresetsCustomDirTest, AFileNamedInLowerCaseIsReadAndReplaced)
{
    Bytes body = bodyBytes(2, {0, 0, 0, 0, 0}, 0, 0, 0, 0, 0, 0, {{kCmykBlack, 0}});
    Bytes file = listFile(3, listBlock({nameField("Disk") + body}));
    testing_support::WriteHostFile(host("app/custom/orvextsl.ffp"), std::string(file.begin(), file.end()));
    ASSERT_EQ(FountainPresetsLoad(&m_presets), FountainPresetsFromFile);
    EXPECT_EQ(FountainPresetsCount(&m_presets), 1);
    ASSERT_TRUE(FountainPresetRemoveAt(&m_presets, 0));
    ASSERT_TRUE(FountainPresetsSave(&m_presets));
    // One presets file remains, holding the empty list.
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(host("app/custom")))
        names.push_back(entry.path().filename().string());
    ASSERT_EQ(names.size(), 1u);
    FountainPresetsFree(&m_presets);
    ASSERT_EQ(FountainPresetsLoad(&m_presets), FountainPresetsFromFile);
    EXPECT_EQ(FountainPresetsCount(&m_presets), 0);
}

TEST_F(FountainPresetsCustomDirTest, WithoutACustomFolderNothingIsWritten)
{
    setConfigDir(nullptr);
    ASSERT_EQ(FountainPresetsLoad(&m_presets), FountainPresetsDefault);
    m_presets.modified = TRUE;
    EXPECT_FALSE(FountainPresetsSave(&m_presets));
    EXPECT_TRUE(m_presets.modified);
}

} // namespace
