// Print styles in the print profile: what a style records comes back on loading and nothing
// else changes, the rules of the items that depend on each other, names, damaged styles, the
// default style of the print command, listing and deleting.
#include "printman/printstyle.h"

#include "foundation/cfg.h"
#include "foundation/res.h"
#include "platform/gdi/print.h"
#include "platform/system/profile.h"
#include "printman/customlayout.h"
#include "printman/printprofile.h"
#include "printman/printrun.h"
#include "printman/psoutput.h"
#include "printman/reslist.h"
#include "printman/sheetlayout.h"
#include "tests/support/tempdir.h"
#include "tests/udx/udxtestenv.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr UINT kSectionPrefix = 12688;

class PrintStyleTest : public testing_support::DriveTest {
protected:
    void SetUp() override
    {
        DriveTest::SetUp();
        platform::PrinterSetCupsEnabled(false);
        ASSERT_TRUE(m_configuration.IsReady());
        ASSERT_GT(CfgGetPrnIniPath(m_file, sizeof m_file), 0);
        m_job = PrnJobNew();
        ASSERT_NE(m_job, nullptr);
        std::strcpy(m_job->Title, "Harbour");
    }
    void TearDown() override
    {
        PrnJobFree(m_job);
        platform::PrinterSetCupsEnabled(true);
        DriveTest::TearDown();
    }
    std::string Section(const char* name) const { return std::string(ResLoadString(kSectionPrefix)) + name; }
    // A key of a style as the file holds it; "-" when absent.
    std::string Stored(const char* style, UINT keyId) const
    {
        char value[64] = {};
        GetPrivateProfileString(Section(style).c_str(), ResLoadString(keyId), "-", value, sizeof value, m_file);
        return value;
    }
    void Store(const char* style, UINT keyId, const char* value) const
    {
        ASSERT_TRUE(WritePrivateProfileString(Section(style).c_str(), ResLoadString(keyId), value, m_file));
    }
    void Record(std::initializer_list<int> items)
    {
        std::memset(m_job->StyleItems, 0, sizeof m_job->StyleItems);
        for (int item : items)
            PrnStyleSetItem(m_job, item, true);
    }

    UdxTestConfiguration m_configuration;
    char m_file[260] = {};
    PrintJobBlock* m_job = nullptr;
};

TEST_F(PrintStyleTest, ALoadedStyleGivesBackWhatItRecordsAndNothingElse)
{
    PrnStyleSetDefaultItems(m_job);
    PrnStyleSetItem(m_job, 31, true);
    m_job->Flags2 |= PrnFlag2CropMarks | PrnFlag2Registration | PrnFlag2Tile;
    m_job->Flags3 |= 1u << 18; // text left out: stored inverted
    m_job->Flatness = 250;
    m_job->MaxSpread = 3000;
    m_job->TileOverlap = 12700;
    m_job->FountainSteps = 100;
    std::strcpy(m_job->NupPresetName, "");
    ASSERT_EQ(PrnStyleSave(m_job, "Proof"), 1);
    EXPECT_EQ(Stored("Proof", 12737), "0") << "text left out is stored as 'print text' off";
    EXPECT_EQ(Stored("Proof", 12736), "1");
    EXPECT_EQ(Stored("Proof", 12752), "-") << "item 48 is not a default item";

    const DWORD flags2 = m_job->Flags2, flags3 = m_job->Flags3;
    m_job->Flags2 &= ~DWORD(PrnFlag2CropMarks | PrnFlag2Registration | PrnFlag2Tile);
    m_job->Flags3 &= ~(1u << 18);
    m_job->Flatness = 100;
    m_job->MaxSpread = 0;
    m_job->TileOverlap = 0;
    m_job->FountainSteps = 64;
    m_job->Flags3 ^= 1u << 7; // item 48, not recorded: stays as it is
    const DWORD item48 = m_job->Flags3 & (1u << 7);
    m_job->StyleModified = 1;
    std::memset(m_job->StyleItems, 0, sizeof m_job->StyleItems);
    ASSERT_EQ(PrnStyleLoad(m_job, "Proof"), 1);
    EXPECT_EQ(m_job->Flags2 & (PrnFlag2CropMarks | PrnFlag2Registration | PrnFlag2Tile),
              flags2 & (PrnFlag2CropMarks | PrnFlag2Registration | PrnFlag2Tile));
    EXPECT_EQ(m_job->Flags3 & (1u << 18), flags3 & (1u << 18));
    EXPECT_EQ(m_job->Flags3 & (1u << 7), item48);
    EXPECT_EQ(m_job->Flatness, 250);
    EXPECT_EQ(m_job->MaxSpread, 3000);
    EXPECT_EQ(m_job->TileOverlap, 12700);
    EXPECT_EQ(m_job->FountainSteps, 100);
    EXPECT_STREQ(m_job->StyleName, "Proof");
    EXPECT_EQ(m_job->StyleModified, 0);
    for (int item = 0; item < PrnStyleItemCount; ++item)
        EXPECT_EQ(PrnStyleHasItem(m_job, item), item != 19 && item != 23 && item != 48) << item;
}

// A style written by hand (key id and value), the fields it gives, and a check of the job.
struct HandStyle {
    const char* name;
    std::vector<std::pair<UINT, const char*>> keys;
    DWORD caps; // DeviceCaps of the printer
    std::function<void(PrintJobBlock*)> before;
    std::function<void(const PrintJobBlock*)> check;
};

class HandStyleTest : public PrintStyleTest, public ::testing::WithParamInterface<HandStyle> {};

TEST_P(HandStyleTest, Loads)
{
    const HandStyle& c = GetParam();
    // "@id" stands for the text of a resource string, which the table cannot load.
    for (const auto& key : c.keys)
        Store("Hand", key.first, key.second[0] == '@' ? ResLoadString(static_cast<UINT>(std::atoi(key.second + 1)))
                                                      : key.second);
    m_job->DeviceCaps = c.caps;
    if (c.before)
        c.before(m_job);
    ASSERT_EQ(PrnStyleLoad(m_job, "Hand"), 1);
    c.check(m_job);
}

INSTANTIATE_TEST_SUITE_P(
    Rules, HandStyleTest,
    ::testing::Values(
        HandStyle{"OneScaleWithProportionsGivesBoth",
                  {{12709, "150"}},
                  0,
                  [](PrintJobBlock* job) {
                      job->Flags2 |= PrnFlag2KeepProportions;
                      job->ScaleY = 100;
                  },
                  [](const PrintJobBlock* job) {
                      EXPECT_EQ(job->ScaleX, 150);
                      EXPECT_EQ(job->ScaleY, 150);
                  }},
        HandStyle{"OneScaleWithoutProportionsGivesOne",
                  {{12709, "150"}},
                  0,
                  [](PrintJobBlock* job) {
                      job->Flags2 &= ~DWORD(PrnFlag2KeepProportions);
                      job->ScaleY = 100;
                  },
                  [](const PrintJobBlock* job) { EXPECT_EQ(job->ScaleY, 100); }},
        HandStyle{"OverlapWithoutTheTileSwitch",
                  {{12693, "25400"}},
                  0,
                  [](PrintJobBlock* job) { job->Flags2 &= ~DWORD(PrnFlag2Tile); },
                  [](const PrintJobBlock* job) {
                      EXPECT_EQ(job->TileOverlap, 25400);
                      EXPECT_FALSE(job->Flags2 & PrnFlag2Tile);
                  }},
        HandStyle{"FountainStepsOnAPostScriptPrinter", {{12719, "5000"}}, PrnCapsPostScript, nullptr,
                  [](const PrintJobBlock* job) { EXPECT_EQ(job->FountainSteps, 2000); }},
        HandStyle{"FountainStepsOnAnotherPrinter", {{12719, "5000"}}, 0, nullptr,
                  [](const PrintJobBlock* job) { EXPECT_EQ(job->FountainSteps, 250); }},
        HandStyle{"UnknownLayoutNameKeepsTheLayout",
                  {{12691, "Nowhere"}},
                  0,
                  [](PrintJobBlock* job) { job->LayoutType = 2; },
                  [](const PrintJobBlock* job) {
                      EXPECT_EQ(job->LayoutType, 2);
                      EXPECT_TRUE(PrnStyleHasItem(job, 19));
                  }},
        HandStyle{"CustomLayoutNameLoadsTheLayout",
                  {{12691, "cards"}},
                  0,
                  [](PrintJobBlock* job) {
                      CustomLayout cards;
                      PrnCustomFromBuiltIn(&cards, 3);
                      ASSERT_EQ(PrnCustomSave(&cards, "Cards"), 1);
                      job->LayoutType = 1;
                  },
                  [](const PrintJobBlock* job) {
                      EXPECT_EQ(job->LayoutType, PrnLayoutCustom);
                      CustomLayout cards;
                      PrnCustomFromBuiltIn(&cards, 3);
                      EXPECT_EQ(job->CustomLayout.Across, cards.Across);
                      EXPECT_EQ(job->CustomLayout.Down, cards.Down);
                      EXPECT_STREQ(job->LayoutName, "cards");
                  }},
        HandStyle{"BuiltInLayoutNameSetsTheLayout",
                  {{12691, "@13303"}},
                  0,
                  nullptr,
                  [](const PrintJobBlock* job) { EXPECT_EQ(job->LayoutType, 9); }},
        HandStyle{"JobInformationBitsOneKeyEach",
                  {{12720, "0"}, {12726, "1"}},
                  0,
                  nullptr,
                  [](const PrintJobBlock* job) {
                      ASSERT_TRUE(job->JobInfo);
                      EXPECT_FALSE(job->JobInfo->InfoFlags & 1u);
                      EXPECT_TRUE(job->JobInfo->InfoFlags & (1u << 6));
                      EXPECT_TRUE(PrnStyleHasItem(job, 1));
                      EXPECT_TRUE(PrnStyleHasItem(job, 2));
                      EXPECT_FALSE(PrnStyleHasItem(job, 0));
                  }}),
    [](const ::testing::TestParamInfo<HandStyle>& info) { return std::string(info.param.name); });

TEST_F(PrintStyleTest, AStyleWithAValueOutOfRangeIsRefusedAndChangesNothing)
{
    struct Bad {
        UINT key;
        const char* value;
    } cases[] = {{12709, "0"}, {12709, "2000000000"}, {12743, "5"}, {12742, "-3"}, {12717, "4000000000"},
                 {12719, "0"}, {12733, "7"}};
    for (const Bad& bad : cases) {
        SCOPED_TRACE(std::to_string(bad.key) + "=" + bad.value);
        PrnProfileDeleteSection(m_file, Section("Damaged").c_str());
        Store("Damaged", 12700, "1"); // crop marks, a good key before it
        Store("Damaged", bad.key, bad.value);
        m_job->Flags2 &= ~DWORD(PrnFlag2CropMarks);
        const LONG scale = m_job->ScaleX, flatness = m_job->Flatness;
        EXPECT_EQ(PrnStyleLoad(m_job, "Damaged"), 0);
        EXPECT_FALSE(m_job->Flags2 & PrnFlag2CropMarks);
        EXPECT_EQ(m_job->ScaleX, scale);
        EXPECT_EQ(m_job->Flatness, flatness);
        EXPECT_STREQ(m_job->StyleName, "");
    }
}

TEST_F(PrintStyleTest, SavingFewerItemsDropsTheOthersKeys)
{
    Record({3, 6, 11});
    ASSERT_EQ(PrnStyleSave(m_job, "Marks"), 1);
    EXPECT_NE(Stored("Marks", 12709), "-");
    Record({3});
    ASSERT_EQ(PrnStyleSave(m_job, "Marks"), 1);
    EXPECT_EQ(Stored("Marks", 12700), "-");
    EXPECT_EQ(Stored("Marks", 12709), "-");
    EXPECT_NE(Stored("Marks", 12699), "-");
}

TEST_F(PrintStyleTest, NamesMatchWithoutCaseAndBadNamesWriteNothing)
{
    Record({3});
    ASSERT_EQ(PrnStyleSave(m_job, "Press Proof"), 1);
    EXPECT_EQ(PrnStyleFind("PRESS proof"), "Press Proof");
    EXPECT_EQ(PrnStyleLoad(m_job, "press proof"), 1);
    EXPECT_STREQ(m_job->StyleName, "Press Proof");
    for (const char* bad : {"", "A[1]", "Close]", "Two\nLines", "0123456789012345678901234567890123456789012345678901234567890"}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(PrnStyleSave(m_job, bad), 0);
    }
    std::vector<std::string> names;
    ASSERT_TRUE(PrnStyleList(&names));
    EXPECT_EQ(names, std::vector<std::string>{"Press Proof"});
}

TEST_F(PrintStyleTest, TheDefaultStyleIsMadeOnceAndThenLoaded)
{
    m_job->Flags2 |= PrnFlag2CropMarks;
    EXPECT_EQ(PrnStyleEnsureCurrent(m_job), 1);
    const std::string name = std::string("Default for ") + m_job->Title;
    EXPECT_EQ(m_job->StyleName, name);
    EXPECT_EQ(Stored(name.c_str(), 12700), "1");
    EXPECT_EQ(Stored(name.c_str(), 12691), "-") << "the layout is not a default item";
    // The next print loads it.
    m_job->Flags2 &= ~DWORD(PrnFlag2CropMarks);
    EXPECT_EQ(PrnStyleEnsureCurrent(m_job), 1);
    EXPECT_TRUE(m_job->Flags2 & PrnFlag2CropMarks);
    // A style changed since it was loaded stays as the user left it.
    m_job->Flags2 &= ~DWORD(PrnFlag2CropMarks);
    m_job->StyleModified = 1;
    EXPECT_EQ(PrnStyleEnsureCurrent(m_job), 1);
    EXPECT_FALSE(m_job->Flags2 & PrnFlag2CropMarks);
}

TEST_F(PrintStyleTest, ADamagedDefaultStyleIsNotOverwritten)
{
    const std::string name = std::string("Default for ") + m_job->Title;
    Store(name.c_str(), 12743, "1");
    EXPECT_EQ(PrnStyleEnsureCurrent(m_job), 1);
    EXPECT_EQ(Stored(name.c_str(), 12743), "1");
    EXPECT_EQ(Stored(name.c_str(), 12700), "-");
}

TEST_F(PrintStyleTest, ListingAndDeleting)
{
    Record({3});
    for (const char* name : {"Draft", "Final", "Film"})
        ASSERT_EQ(PrnStyleSave(m_job, name), 1);
    ASSERT_TRUE(WritePrivateProfileString("Other", "Key", "1", m_file)); // not a style
    std::vector<std::string> names;
    PrnStyleEnum(m_job, [](void* data, const char* name) { static_cast<std::vector<std::string>*>(data)->push_back(name); },
                 &names);
    EXPECT_EQ(names, (std::vector<std::string>{"Draft", "Final", "Film"}));
    EXPECT_EQ(PrnStyleDelete(m_job, "FINAL"), 1);
    EXPECT_EQ(PrnStyleDelete(m_job, "Final"), 0);
    ASSERT_TRUE(PrnStyleList(&names));
    EXPECT_EQ(names, (std::vector<std::string>{"Draft", "Film"}));
    EXPECT_EQ(PrnStyleLoad(m_job, "Final"), 0);
}

// A style that prints spot colours as process colours chooses, once the pages are scanned, the
// process plates its inks are made of; a style that turns that off brings back the plates chosen
// before. Before the scan nothing is chosen again.
TEST_F(PrintStyleTest, SpotColoursAsProcessChooseThePlatesAgain)
{
    ASSERT_EQ(PrnEngineStart(m_job), 1);
    PrnPsOutput* ps = PrnPsOf(m_job);
    ASSERT_NE(ps, nullptr);
    ColorValue ink{}, cmyk{};
    ASSERT_EQ(ClrGetInkByPosition(0, &ink), 1);
    ASSERT_TRUE(ClrConvertForOutput(m_job->ColorContext, &cmyk, ClrPurposeSeparation, &ink));
    ResListNewColors(&ps->Colors);
    PSAddPlateColor(&ps->Colors, &ink, m_job->ColorContext);
    ASSERT_EQ(ps->Colors.count, 5u);
    const DWORD chosen = ResColorChosen | ResColorRemembered;
    ps->Colors.entries[4].flags |= chosen; // the ink; no process colour is used
    Store("Process", 12706, "1");
    Store("Spots", 12706, "0");
    const auto chosenPlates = [&] {
        std::string plates;
        for (DWORD i = 0; i < ps->Colors.count; ++i)
            plates += (ps->Colors.entries[i].flags & ResColorChosen) ? 'X' : '.';
        return plates;
    };
    std::string expected = "....X";
    for (int i = 0; i < 4; ++i)
        if (cmyk.comp[i])
            expected[size_t(i)] = 'X';
    ASSERT_NE(expected, "....X") << "the ink has process parts";

    ASSERT_EQ(PrnStyleLoad(m_job, "Process"), 1);
    EXPECT_TRUE(m_job->Flags2 & PrnFlag2InksAsProcess);
    EXPECT_EQ(chosenPlates(), "....X") << "not scanned yet";
    m_job->Flags2 &= ~DWORD(PrnFlag2InksAsProcess);
    m_job->Flags2 |= PrnFlag2ScanCurrent;
    ASSERT_EQ(PrnStyleLoad(m_job, "Process"), 1);
    EXPECT_EQ(chosenPlates(), expected);
    ASSERT_EQ(PrnStyleLoad(m_job, "Process"), 1); // no change of the setting: nothing again
    EXPECT_EQ(chosenPlates(), expected);
    ASSERT_EQ(PrnStyleLoad(m_job, "Spots"), 1);
    EXPECT_FALSE(m_job->Flags2 & PrnFlag2InksAsProcess);
    EXPECT_EQ(chosenPlates(), "....X");
    PrnEngineStop(m_job);
}

} // namespace
