// Custom layouts: the built-in grids and the layouts stored in the print profile, read back as
// written, and stored values that do not fit the grid.
#include "printman/customlayout.h"

#include "foundation/cfg.h"
#include "foundation/res.h"
#include "platform/system/profile.h"
#include "tests/support/tempdir.h"
#include "tests/udx/udxtestenv.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr UINT kSectionPrefix = 12848;
constexpr UINT kKeyAcross = 12849;
constexpr UINT kKeyFrontPages = 12851;

std::string cells(const std::vector<PrnCellEntry>& entries)
{
    std::string out;
    for (const PrnCellEntry& e : entries)
        out += "(" + std::to_string(e.PageIndex) + "," + std::to_string(e.Rotation) + ")";
    return out;
}

TEST(CustomLayoutTest, BuiltInGrids)
{
    struct Case {
        LONG code, across, down, twoSided;
        const char* front;
    } cases[] = {
        {1, 1, 1, 0, "(1,0)"},
        {2, 2, 1, 1, "(-5,0)(-5,0)"},
        {4, 1, 2, 0, "(2,180)(1,0)"},
        {5, 2, 2, 0, "(3,180)(2,180)(4,0)(1,0)"},
        {6, 2, 2, 0, "(3,180)(4,0)(2,180)(1,0)"},
        {7, 3, 1, 0, "(1,0)(2,0)(3,0)"},
    };
    for (const Case& c : cases) {
        CustomLayout record;
        record.GapAcross = 99;
        PrnCustomFromBuiltIn(&record, c.code);
        EXPECT_EQ(record.Across, c.across) << c.code;
        EXPECT_EQ(record.Down, c.down) << c.code;
        EXPECT_EQ(record.TwoSided, c.twoSided) << c.code;
        EXPECT_EQ(record.BackCells.size(), c.twoSided ? 2u : 0u) << c.code;
        EXPECT_EQ(record.GapAcross, 0) << c.code;
        EXPECT_EQ(cells(record.FrontCells), c.front) << c.code;
    }
    // Free placement and custom layouts have no grid of their own: the record stays.
    CustomLayout record;
    record.Across = 4;
    PrnCustomFromBuiltIn(&record, 9);
    PrnCustomFromBuiltIn(&record, 4096);
    EXPECT_EQ(record.Across, 4);
}

class CustomLayoutStoreTest : public testing_support::DriveTest {
protected:
    void SetUp() override
    {
        DriveTest::SetUp();
        ASSERT_TRUE(m_configuration.IsReady());
        ASSERT_GT(CfgGetPrnIniPath(m_file, sizeof m_file), 0);
    }
    void Store(const char* layout, UINT keyId, const char* value) const
    {
        const std::string section = std::string(ResLoadString(kSectionPrefix)) + layout;
        ASSERT_TRUE(WritePrivateProfileString(section.c_str(), ResLoadString(keyId), value, m_file));
    }

    UdxTestConfiguration m_configuration;
    char m_file[260] = {};
};

TEST_F(CustomLayoutStoreTest, AStoredLayoutReadsBackAsWritten)
{
    CustomLayout saved;
    saved.Across = 2;
    saved.Down = 1;
    saved.TwoSided = 1;
    saved.GapAcross = 25400;
    saved.GapDown = 12700;
    saved.FrontCells = {{1, 0}, {4, 180}};
    saved.BackCells = {{2, 0}, {PrnCellEmpty, 0}};
    ASSERT_EQ(PrnCustomSave(&saved, "Card"), 1);
    EXPECT_EQ(PrnCustomNames(), std::vector<std::string>{"Card"});

    CustomLayout loaded;
    ASSERT_EQ(PrnCustomLoad(&loaded, "CARD"), 1); // names compare without case
    EXPECT_EQ(loaded.Across, 2);
    EXPECT_EQ(loaded.TwoSided, 1);
    EXPECT_EQ(loaded.GapAcross, 25400);
    EXPECT_EQ(loaded.GapDown, 12700);
    EXPECT_EQ(cells(loaded.FrontCells), cells(saved.FrontCells));
    EXPECT_EQ(cells(loaded.BackCells), cells(saved.BackCells));

    EXPECT_EQ(PrnCustomDelete("card"), 1);
    EXPECT_TRUE(PrnCustomNames().empty());
    EXPECT_EQ(PrnCustomDelete("card"), 0);
}

TEST_F(CustomLayoutStoreTest, StoredValuesThatDoNotFitTheGrid)
{
    // More values than cells: the first ones; fewer: the cells left at 0.
    Store("Long", kKeyAcross, "2");
    Store("Long", kKeyFrontPages, "3,1,7,9,");
    Store("Short", kKeyAcross, "3");
    Store("Short", kKeyFrontPages, "2,");
    CustomLayout record;
    ASSERT_EQ(PrnCustomLoad(&record, "Long"), 1);
    EXPECT_EQ(cells(record.FrontCells), "(3,0)(1,0)");
    ASSERT_EQ(PrnCustomLoad(&record, "Short"), 1);
    EXPECT_EQ(cells(record.FrontCells), "(2,0)(0,0)(0,0)");

    // A grid larger than 32 or below 1, or a layout not stored, leaves the record as it was.
    for (const char* across : {"33", "0", "-4"}) {
        Store("Huge", kKeyAcross, across);
        EXPECT_EQ(PrnCustomLoad(&record, "Huge"), 0) << across;
        EXPECT_EQ(record.Across, 3) << across;
    }
    EXPECT_EQ(PrnCustomLoad(&record, "Missing"), 0);
    EXPECT_EQ(record.Across, 3);
    EXPECT_EQ(PrnCustomNames(), (std::vector<std::string>{"Long", "Short", "Huge"}));
}

} // namespace
