// The device query's resolution list on the built-in PostScript-file printer, whose driver offers
// 300, 600, 150 and 72 dpi.
#include "printman/printjob.h"
#include "printman/printprofile.h"
#include "printman/printrequest.h"
#include "printman/printrun.h"
#include "printman/psoutput.h"
#include "printman/ui/printoptions.h"
#include "platform/system/profile.h"
#include "tests/printman/printtest.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

using Pairs = std::vector<std::pair<LONG, LONG>>;

Pairs pairsOf(const std::vector<POINT>& points)
{
    Pairs pairs;
    for (const POINT& p : points)
        pairs.emplace_back(p.x, p.y);
    return pairs;
}

class PrintDeviceTest : public PrintFileTest {};

// Only a query that lists the resolutions rebuilds the list; one that lists them or takes the
// device's resolution reads the driver's print quality (72 in the test settings).
TEST_F(PrintDeviceTest, TheQueryListsTheDriversResolutionsWhenAsked)
{
    const Pairs driver{{300, 300}, {600, 600}, {150, 150}, {72, 72}};
    const struct {
        int list, deviceResolution;
        Pairs expected;
        LONG driverResolution;
    } cases[] = {
        {1, 0, driver, 72},
        {1, 1, driver, 72},
        {0, 1, Pairs{{1, 2}}, 72},
        {0, 0, Pairs{{1, 2}}, -5},
    };
    PrintRequest* r = request(1, "D:\\", "device.ps", nullptr, nullptr);
    PrintJobBlock* job = r->Job;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.list * 2 + c.deviceResolution);
        job->Resolutions = {POINT{1, 2}};
        job->DriverResolution = -5;
        ASSERT_EQ(PrnQueryDevice(job, c.list, c.deviceResolution), 1);
        EXPECT_EQ(pairsOf(job->Resolutions), c.expected);
        EXPECT_EQ(job->DriverResolution, c.driverResolution);
    }
    // A query asked again lists the resolutions once, not twice.
    ASSERT_EQ(PrnQueryDevice(job, 1, 0), 1);
    ASSERT_EQ(PrnQueryDevice(job, 1, 0), 1);
    EXPECT_EQ(pairsOf(job->Resolutions), driver);
    PrnRequestFree(r);
}

// A query for a printer of another resolution gives the plates that resolution's default
// screens, unless the user set the screens; the plate table is there once the job was scanned.
TEST_F(PrintDeviceTest, TheQueryGivesThePlatesTheDefaultScreensOfTheNewResolution)
{
    char profile[260];
    ASSERT_TRUE(PrnProfilePath(profile, sizeof profile));
    WritePrivateProfileString("PSScreenFreqDefaults", "72", "53", profile);
    WritePrivateProfileString("PSScreenFreqDefaults", "600", "85", profile);
    const struct {
        const char* name;
        bool custom;
        LONG expected;
    } cases[] = {
        {"default screens", false, 85},
        {"custom screens", true, 53},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PrintRequest* r = request(1, "D:\\", "screens.ps", nullptr, nullptr);
        PrintJobBlock* job = r->Job;
        PrnRequestToJob(job, r);
        ASSERT_EQ(PrnEngineStart(job), 1);
        PrnPreparePageList(job);
        ASSERT_EQ(PrnScanResources(job, 1, nullptr, 1), 1);
        const PSPlateList& plates = PrnPsOf(job)->Colors;
        ASSERT_GE(plates.count, 4u);
        ASSERT_EQ(plates.entries[0].screenFrequency, 53);
        job->Flags = c.custom ? (job->Flags | PrnFlagCustomScreens) : (job->Flags & ~DWORD(PrnFlagCustomScreens));
        job->DevMode->dmPrintQuality = job->DevMode->dmYResolution = 600;
        ASSERT_EQ(PrnQueryDevice(job, 0, 1), 1);
        ASSERT_EQ(job->DpiX, 600);
        const Angle angles[4] = {15000000, 75000000, 0, 45000000};
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(plates.entries[i].screenAngle, angles[i]) << i;
            EXPECT_EQ(plates.entries[i].screenFrequency, c.expected) << i;
        }
        PrnEngineStop(job);
        PrnRequestFree(r);
    }
    WritePrivateProfileString("PSScreenFreqDefaults", nullptr, nullptr, profile);
}

// A device mode differs for the placement of the pages when a setting that places the page on
// the paper is given in both records and differs, or a record is missing; the number of copies or
// a setting given in one record only does not count.
TEST(PrintDeviceModeTest, OnlyThePapersSettingsMakeTwoDeviceModesDiffer)
{
    DEVMODE base{};
    base.dmFields = DM_ORIENTATION | DM_PAPERSIZE | DM_COPIES;
    base.dmOrientation = DMORIENT_PORTRAIT;
    base.dmPaperSize = 1;
    base.dmCopies = 1;
    struct Case {
        const char* name;
        void (*change)(DEVMODE*);
        int differs;
    } cases[] = {
        {"the same", [](DEVMODE*) {}, 0},
        {"turned", [](DEVMODE* m) { m->dmOrientation = DMORIENT_LANDSCAPE; }, 1},
        {"another paper", [](DEVMODE* m) { m->dmPaperSize = 9; }, 1},
        {"more copies", [](DEVMODE* m) { m->dmCopies = 3; }, 0},
        {"a scale given in one only", [](DEVMODE* m) { m->dmFields |= DM_SCALE; m->dmScale = 50; }, 0},
        {"turned, orientation not given",
         [](DEVMODE* m) {
             m->dmFields &= ~DWORD(DM_ORIENTATION);
             m->dmOrientation = DMORIENT_LANDSCAPE;
         },
         0},
    };
    for (const Case& c : cases) {
        DEVMODE after = base;
        c.change(&after);
        EXPECT_EQ(PrnDevModeDiffers(&base, &after), c.differs) << c.name;
    }
    EXPECT_EQ(PrnDevModeDiffers(nullptr, &base), 1);
    EXPECT_EQ(PrnDevModeDiffers(&base, nullptr), 1);
}

} // namespace
