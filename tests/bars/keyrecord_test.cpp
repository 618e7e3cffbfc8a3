#include <gtest/gtest.h>

#include "bars/keyrecord.h"

namespace {

KeyRecord makeKey(bool ctrl, bool shift, bool alt, uint16_t key)
{
    KeyRecord record;
    record.ctrl = ctrl;
    record.shift = shift;
    record.alt = alt;
    record.keys[0] = key;
    return record;
}

TEST(KeyCode, OfRecord)
{
    const struct {
        bool ctrl, shift, alt;
        uint16_t key;
        KeyCode expected;
    } cases[] = {
        {false, false, false, 'N', 0x004E},
        {true, false, false, 'N', 0x084E},
        {true, true, false, 'Z', 0x0C5A},
        {true, false, true, 'A', 0x1841},
        {false, true, true, 0x09, 0x1409},
        {true, true, true, 0x70, 0x1C70},
        {true, false, false, 0, 0x0008},
        {false, true, false, 0, 0x0004},
        {false, false, true, 0, 0x0010},
        {true, true, false, 0, 0},
        {true, true, true, 0, 0},
        {false, false, false, 0, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(KeyCodeOfRecord(makeKey(c.ctrl, c.shift, c.alt, c.key)), c.expected)
            << c.ctrl << c.shift << c.alt << " key " << c.key;
}

TEST(KeyCode, OfAccelTurnsControlCharactersIntoCtrlLetters)
{
    const struct {
        BYTE flags;
        WORD key;
        KeyCode expected;
        BYTE normalFlags;
        WORD normalKey;
    } cases[] = {
        {0, 1, 0x0841, FVIRTKEY | FNOINVERT | FCONTROL, 'A'},
        {0, 26, 0x085A, FVIRTKEY | FNOINVERT | FCONTROL, 'Z'},
        {0, 27, 0x001B, 0, 27},
        {FVIRTKEY, 1, 0x0001, FVIRTKEY, 1},
        {FVIRTKEY | FCONTROL | FSHIFT, 'S', 0x0C53, FVIRTKEY | FCONTROL | FSHIFT, 'S'},
        {FVIRTKEY | FALT | FNOINVERT, 0x73, 0x1073, FVIRTKEY | FALT | FNOINVERT, 0x73},
    };
    for (const auto& c : cases) {
        ACCEL entry{c.flags, c.key, 100};
        EXPECT_EQ(KeyCodeOfAccel(entry), c.expected) << int(c.flags) << " " << c.key;
        ACCEL normal = AccelNormalise(entry);
        EXPECT_EQ(normal.fVirt, c.normalFlags);
        EXPECT_EQ(normal.key, c.normalKey);
        EXPECT_EQ(normal.cmd, 100);
    }
}

TEST(KeyRecordText, CutAtThirtyNineBytes)
{
    KeyRecord record;
    std::string exact(39, 'x');
    KeyRecordSetText(record.category, exact.c_str());
    EXPECT_EQ(std::string(record.category), exact);
    KeyRecordSetText(record.command, std::string(60, 'y').c_str());
    EXPECT_EQ(std::string(record.command), std::string(39, 'y'));
    KeyRecordSetText(record.command, "ab");
    for (int i = 2; i < kKeyRecordTextSize; ++i)
        EXPECT_EQ(record.command[i], 0) << "old text left at " << i;
}

}  // namespace
