// The text services at the end of the process.
#include "objects/textservices.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// A program may end with the services still running (a test program always does): their style
// sheet gives its characters' fill and outline back as the process ends, which must find the
// attribute lists still there although the services were started before anything else used
// them. The check runs in a fresh process, where nothing has made those lists yet.
TEST(TextServicesAtExit, ServicesLeftRunningEndCleanlyWithTheProcess)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            if (!TextServicesStartup())
                std::exit(2);
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

} // namespace
