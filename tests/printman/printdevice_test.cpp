// The device query's resolution list on the built-in PostScript-file printer, whose driver offers
// 300, 600, 150 and 72 dpi.
#include "printman/printjob.h"
#include "printman/printrequest.h"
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

} // namespace
