// Printing through CUPS: a private CUPS server (its own configuration folder, a loopback port and
// a queue whose test backend writes each job into a file) takes the jobs of a printer DC.
#include "platform/gdi/print.h"

#include "platform/system/files.h"
#include "platform/system/paths.h"
#include "tests/support/program.h"
#include "tests/support/tempdir.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <netinet/in.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace {

constexpr const char* kDaemon = "/usr/sbin/cupsd";
constexpr const char* kExecHelper = "/usr/lib/cups/daemon/cups-exec";
constexpr const char* kQueue = "Spool";

// The backend copies the job's file (or standard input) into the file the device URI names.
constexpr const char* kBackend = "#!/bin/sh\n"
                                 "if [ $# -eq 0 ]; then echo 'direct vstfile \"Unknown\" \"Test file\"'; exit 0; fi\n"
                                 "cat \"${6:-/dev/stdin}\" > \"${DEVICE_URI#vstfile:}\"\n";

int freePort()
{
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
        close(fd);
        return 0;
    }
    close(fd);
    return ntohs(address.sin_port);
}

bool answers(int port)
{
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(port));
    bool ok = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    close(fd);
    return ok;
}

template <class Predicate>
bool waitFor(Predicate done)
{
    for (int i = 0; i < 200; ++i) {
        if (done())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return done();
}

class PrintCupsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (access(kDaemon, X_OK) != 0 || access(kExecHelper, X_OK) != 0)
            GTEST_SKIP() << "the CUPS scheduler is not installed";
        namespace fs = std::filesystem;
        m_root = testing_support::FreshTempDir("PrintCupsTest");
        for (const char* folder : {"spool", "tmp", "cache", "state", "log", "out", "bin/backend", "bin/daemon"})
            fs::create_directories(m_root + "/" + folder);
        // A scheduler run by another user than root runs the backend as that user.
        fs::permissions(m_root, fs::perms(0755));
        fs::permissions(m_root + "/out", fs::perms(0777));
        testing_support::WriteHostFile(m_root + "/bin/backend/vstfile", kBackend);
        // A backend only its owner may run is run as that owner (root under a root scheduler),
        // so it reaches "out" even when the test folder lies under a private directory.
        fs::permissions(m_root + "/bin/backend/vstfile", fs::perms(0700));
        fs::create_symlink(kExecHelper, m_root + "/bin/daemon/cups-exec");
        m_port = freePort();
        ASSERT_NE(m_port, 0);
        testing_support::WriteHostFile(m_root + "/cupsd.conf",
                                       "Listen 127.0.0.1:" + std::to_string(m_port) +
                                           "\nLogLevel warn\nWebInterface No\n<Location />\n  Order allow,deny\n"
                                           "  Allow all\n</Location>\n");
        std::string files = "FileDevice No\nServerRoot " + m_root + "\nServerBin " + m_root + "/bin\n";
        for (auto [key, folder] : {std::pair{"RequestRoot", "spool"}, {"TempDir", "tmp"}, {"CacheDir", "cache"},
                                   {"StateDir", "state"}})
            files += std::string(key) + " " + m_root + "/" + folder + "\n";
        files += "ErrorLog " + m_root + "/log/error_log\nAccessLog " + m_root + "/log/access_log\nPageLog " + m_root +
                 "/log/page_log\n";
        testing_support::WriteHostFile(m_root + "/cups-files.conf", files);
        testing_support::WriteHostFile(m_root + "/printers.conf", std::string("<DefaultPrinter ") + kQueue +
                                                                     ">\nDeviceURI vstfile:" + m_root +
                                                                     "/out/job.ps\nState Idle\nAccepting Yes\n"
                                                                     "</DefaultPrinter>\n");
        std::vector<std::string> args = {kDaemon, "-f", "-c", m_root + "/cupsd.conf", "-s", m_root + "/cups-files.conf"};
        std::vector<char*> argv;
        for (std::string& arg : args)
            argv.push_back(arg.data());
        argv.push_back(nullptr);
        ASSERT_EQ(posix_spawn(&m_daemon, kDaemon, nullptr, nullptr, argv.data(), environ), 0);
        ASSERT_TRUE(waitFor([this] { return answers(m_port); })) << "the scheduler does not answer";
        // The CUPS library reads the server once, at its first call in this process.
        testing_support::SetEnv("CUPS_SERVER", ("127.0.0.1:" + std::to_string(m_port)).c_str());
        platform::PrinterSetCupsEnabled(true);
    }
    void TearDown() override
    {
        if (m_daemon > 0) {
            kill(m_daemon, SIGTERM);
            waitpid(m_daemon, nullptr, 0);
        }
    }

    // The spool files of this process's jobs left in the private temporary folder.
    static int spoolFiles()
    {
        char temp[MAX_PATH];
        GetTempPath(sizeof temp, temp);
        int count = 0;
        for (const auto& entry : std::filesystem::directory_iterator(platform::PathToHost(temp)))
            count += entry.path().filename().string().rfind("vstspool.", 0) == 0;
        return count;
    }

    std::string m_root;
    int m_port = 0;
    pid_t m_daemon = 0;
};

TEST_F(PrintCupsTest, AJobReachesTheQueueAsPostScript)
{
    char name[64];
    DWORD size = sizeof name;
    ASSERT_TRUE(GetDefaultPrinter(name, &size));
    EXPECT_STREQ(name, kQueue);
    EXPECT_EQ(DeviceCapabilities(kQueue, nullptr, DC_COPIES, nullptr, nullptr), 999);

    DEVMODE mode{};
    mode.dmFields = DM_PRINTQUALITY | DM_YRESOLUTION;
    mode.dmPrintQuality = mode.dmYResolution = 72;
    HDC dc = CreateDC(PRINTER_DRIVER_NAME, kQueue, nullptr, &mode);
    ASSERT_TRUE(dc);
    int before = spoolFiles();

    // An aborted job sends nothing.
    DOCINFO info{};
    info.cbSize = sizeof info;
    info.lpszDocName = "Aborted";
    ASSERT_GT(StartDoc(dc, &info), 0);
    ASSERT_GT(StartPage(dc), 0);
    ASSERT_GT(AbortDoc(dc), 0);
    EXPECT_EQ(spoolFiles(), before);

    info.lpszDocName = "Queued";
    ASSERT_GT(StartDoc(dc, &info), 0);
    ASSERT_GT(StartPage(dc), 0);
    HBRUSH brush = CreateSolidBrush(RGB(0, 128, 0));
    RECT rect{100, 100, 200, 200};
    FillRect(dc, &rect, brush);
    DeleteObject(brush);
    ASSERT_GT(EndPage(dc), 0);
    ASSERT_GT(EndDoc(dc), 0);
    DeleteDC(dc);
    EXPECT_EQ(spoolFiles(), before);

    std::string out = m_root + "/out/job.ps";
    ASSERT_TRUE(waitFor([&] { return testing_support::CountPostScriptPages(out) == 1; }))
        << testing_support::ReadHostFile(m_root + "/log/error_log");
    testing_support::RenderedPage page;
    std::string messages;
    ASSERT_TRUE(testing_support::RenderPostScript(out, 72, 1, &page, &messages)) << messages;
    EXPECT_EQ(page.pixel(18 + 150, 18 + 150), 0x008000u);
}

} // namespace
