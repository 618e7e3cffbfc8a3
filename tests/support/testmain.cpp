// The main of every test program. Each program runs in a home of its own, and a program that
// waits for a message nobody sends (a message box, dialog, menu or tracking loop that no test
// answers) fails at once, naming what is open, instead of waiting for the run's time limit.
#include "platform/window/testhooks.h"
#include "tests/support/tempdir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// Real waiting that no test needs; the virtual clock may run through long shows and timings.
constexpr DWORD kStuckRealMs = 10000;
constexpr DWORD kStuckVirtualMs = 3600000;

void failStuck(const std::string& what)
{
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string name = test ? std::string(test->test_suite_name()) + "." + test->name() : "(no test)";
    std::fprintf(stdout, "\n[  STUCK   ] %s %s\n[  FAILED  ] %s\n", name.c_str(), what.c_str(), name.c_str());
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(1);
}

} // namespace

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    testing_support::UseOwnHome();
    platform::WinTestFailStuckWaits(failStuck, kStuckRealMs, kStuckVirtualMs);
    return RUN_ALL_TESTS();
}
