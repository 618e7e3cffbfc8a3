// A test program that meets a message box nobody answers fails at once and names the box. The
// stuck programs are this test program itself, run again with one of the disabled tests below.
#include "wintest.h"

#include "tests/support/program.h"
#include "tests/support/tempdir.h"

#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <string>

namespace {

// Run only from StuckWaitTest.AnUnansweredMessageBoxFailsTheProgramNamingIt.
TEST_F(WindowTest, DISABLED_StuckOnAMessageBoxUnderTheRealClock)
{
    platform::ClockUseReal();
    MessageBox(nullptr, "Nobody answers this box", "Stuck box", MB_OKCANCEL | MB_ICONEXCLAMATION);
}

TEST_F(WindowTest, DISABLED_StuckOnAMessageBoxWhileATimerTicks)
{
    HWND owner = create(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 200, 150);
    SetTimer(owner, 1, 500, nullptr);
    MessageBox(owner, "Nobody answers this box either", "Ticking box", MB_YESNO);
}

std::string selfPath()
{
    char path[PATH_MAX];
    ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    return length > 0 ? std::string(path, static_cast<size_t>(length)) : std::string();
}

TEST(StuckWaitTest, AnUnansweredMessageBoxFailsTheProgramNamingIt)
{
    struct Case {
        const char* test;
        const char* caption;
        const char* text;
    };
    const Case cases[] = {
        {"DISABLED_StuckOnAMessageBoxUnderTheRealClock", "Stuck box", "Nobody answers this box"},
        {"DISABLED_StuckOnAMessageBoxWhileATimerTicks", "Ticking box", "Nobody answers this box either"},
    };
    const std::string self = selfPath();
    ASSERT_FALSE(self.empty());
    // The stuck program makes its own home in a folder of its own, not in this program's.
    const char* saved = std::getenv("VISTELLE_TEST_TMP");
    const std::string savedTmp = saved ? saved : "";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.test);
        const std::string tmp = testing_support::TestTempDir() + "/child";
        testing_support::SetEnv("VISTELLE_TEST_TMP", tmp.c_str());
        std::string output;
        const int status = testing_support::RunProgram(
            {self, "--gtest_also_run_disabled_tests", std::string("--gtest_filter=WindowTest.") + c.test}, &output, true);
        testing_support::SetEnv("VISTELLE_TEST_TMP", saved ? savedTmp.c_str() : nullptr);
        EXPECT_NE(status, 0) << output;
        EXPECT_NE(output.find("[  STUCK   ] WindowTest." + std::string(c.test)), std::string::npos) << output;
        EXPECT_NE(output.find("message box \"" + std::string(c.caption) + "\""), std::string::npos) << output;
        EXPECT_NE(output.find("\"" + std::string(c.text) + "\""), std::string::npos) << output;
    }
}

} // namespace
