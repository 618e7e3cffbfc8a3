#include "tests/support/cupsserver.h"

#include "platform/gdi/print.h"
#include "tests/support/tempdir.h"

#include <arpa/inet.h>
#include <chrono>
#include <cstdlib>
#include <csignal>
#include <filesystem>
#include <netinet/in.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <utility>

extern char** environ;

namespace testing_support {

namespace {

constexpr const char* kDaemon = "/usr/sbin/cupsd";
constexpr const char* kExecHelper = "/usr/lib/cups/daemon/cups-exec";

// The backend writes each job into the file the device URI names; the test run's scheduler
// (.ci/test-scheduler) uses it too.
constexpr const char* kBackend = VISTELLE_CUPS_TEST_BACKEND;

sockaddr_in loopback(int port)
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(port));
    return address;
}

int freePort()
{
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address = loopback(0);
    socklen_t size = sizeof address;
    const bool bound = bind(fd, reinterpret_cast<sockaddr*>(&address), size) == 0 &&
                       getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) == 0;
    close(fd);
    return bound ? ntohs(address.sin_port) : 0;
}

bool answers(int port)
{
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address = loopback(port);
    const bool ok = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    close(fd);
    return ok;
}

std::string printerEntry(const CupsTestQueue& queue, const std::string& device)
{
    const std::string tag = queue.isDefault ? "DefaultPrinter" : "Printer";
    std::string entry = "<" + tag + " " + queue.name + ">\n";
    if (!queue.info.empty())
        entry += "Info " + queue.info + "\n";
    if (!queue.location.empty())
        entry += "Location " + queue.location + "\n";
    entry += "DeviceURI testfile:" + device + "\nState " + queue.state + "\n";
    for (const std::string& reason : queue.reasons)
        entry += "Reason " + reason + "\n";
    entry += std::string("Accepting ") + (queue.accepting ? "Yes" : "No") + "\n</" + tag + ">\n";
    return entry;
}

} // namespace

bool WaitFor(const std::function<bool()>& done)
{
    for (int i = 0; i < 200; ++i) {
        if (done())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return done();
}

bool PrivateCupsServer::Installed()
{
    return access(kDaemon, X_OK) == 0 && access(kExecHelper, X_OK) == 0;
}

PrivateCupsServer::~PrivateCupsServer()
{
    if (m_daemon > 0) {
        kill(m_daemon, SIGTERM);
        waitpid(m_daemon, nullptr, 0);
    }
    // No later test waits on a server that has gone or sees queues it did not ask for.
    if (m_inUse)
        platform::PrinterSetCupsEnabled(false);
}

void PrivateCupsServer::use(int port)
{
    SetEnv("CUPS_SERVER", ("127.0.0.1:" + std::to_string(port)).c_str());
    // Turning the printers on makes the CUPS library read the server again.
    platform::PrinterSetCupsEnabled(true);
    m_inUse = true;
}

std::string TestPpd(const std::vector<std::string>& fonts)
{
    std::string text = "*PPD-Adobe: \"4.3\"\n*FormatVersion: \"4.3\"\n*FileVersion: \"1.0\"\n"
                       "*LanguageVersion: English\n*LanguageEncoding: ISOLatin1\n*PCFileName: \"TEST.PPD\"\n"
                       "*Manufacturer: \"Test\"\n*Product: \"(Test Printer)\"\n*ModelName: \"Test Printer\"\n"
                       "*ShortNickName: \"Test Printer\"\n*NickName: \"Test Printer\"\n"
                       "*PSVersion: \"(3010.000) 0\"\n*LanguageLevel: \"3\"\n*ColorDevice: True\n"
                       "*DefaultColorSpace: RGB\n*FileSystem: False\n*Throughput: \"1\"\n"
                       "*TTRasterizer: Type42\n"
                       "*OpenUI *PageSize/Media Size: PickOne\n*OrderDependency: 10 AnySetup *PageSize\n"
                       "*DefaultPageSize: Letter\n"
                       "*PageSize Letter/Letter: \"<</PageSize[612 792]>>setpagedevice\"\n"
                       "*CloseUI: *PageSize\n"
                       "*OpenUI *PageRegion: PickOne\n*OrderDependency: 10 AnySetup *PageRegion\n"
                       "*DefaultPageRegion: Letter\n"
                       "*PageRegion Letter/Letter: \"<</PageSize[612 792]>>setpagedevice\"\n"
                       "*CloseUI: *PageRegion\n"
                       "*DefaultImageableArea: Letter\n*ImageableArea Letter/Letter: \"18 36 594 756\"\n"
                       "*DefaultPaperDimension: Letter\n*PaperDimension Letter/Letter: \"612 792\"\n"
                       "*DefaultFont: Courier\n";
    for (const std::string& font : fonts)
        text += "*Font " + font + ": Standard \"(001.000)\" Standard ROM\n";
    return text;
}

bool PrivateCupsServer::Start(const std::string& name, const std::vector<CupsTestQueue>& queues, std::string* error)
{
    namespace fs = std::filesystem;
    m_root = FreshTempDir(name);
    for (const char* folder : {"spool", "tmp", "cache", "state", "log", "out", "bin/backend", "bin/daemon"})
        fs::create_directories(m_root + "/" + folder);
    // A scheduler run by another user than root runs the backend as that user.
    fs::permissions(m_root, fs::perms(0755));
    fs::permissions(m_root + "/out", fs::perms(0777));
    fs::copy_file(kBackend, m_root + "/bin/backend/testfile");
    // A backend only its owner may run is run as that owner (root under a root scheduler), so
    // it reaches "out" even when the test folder lies under a private directory.
    fs::permissions(m_root + "/bin/backend/testfile", fs::perms(0700));
    fs::create_symlink(kExecHelper, m_root + "/bin/daemon/cups-exec");
    const int port = freePort();
    if (port == 0) {
        *error = "no free loopback port";
        return false;
    }
    WriteHostFile(m_root + "/cupsd.conf", "Listen 127.0.0.1:" + std::to_string(port) +
                                              "\nLogLevel warn\nWebInterface No\n<Location />\n  Order allow,deny\n"
                                              "  Allow all\n</Location>\n");
    std::string files = "FileDevice No\nServerRoot " + m_root + "\nServerBin " + m_root + "/bin\n";
    for (auto [key, folder] :
         {std::pair{"RequestRoot", "spool"}, {"TempDir", "tmp"}, {"CacheDir", "cache"}, {"StateDir", "state"}})
        files += std::string(key) + " " + m_root + "/" + folder + "\n";
    files += "ErrorLog " + m_root + "/log/error_log\nAccessLog " + m_root + "/log/access_log\nPageLog " + m_root +
             "/log/page_log\n";
    WriteHostFile(m_root + "/cups-files.conf", files);
    std::string printers;
    for (const CupsTestQueue& queue : queues) {
        printers += printerEntry(queue, OutputFile(queue.name));
        // The scheduler reads a queue's PPD from the ppd folder of its configuration.
        if (!queue.ppd.empty()) {
            fs::create_directories(m_root + "/ppd");
            WriteHostFile(m_root + "/ppd/" + queue.name + ".ppd", queue.ppd);
        }
    }
    WriteHostFile(m_root + "/printers.conf", printers);
    std::vector<std::string> args = {kDaemon, "-f", "-c", m_root + "/cupsd.conf", "-s", m_root + "/cups-files.conf"};
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    if (posix_spawn(&m_daemon, kDaemon, nullptr, nullptr, argv.data(), environ) != 0) {
        m_daemon = 0;
        *error = "the scheduler does not start";
        return false;
    }
    if (!WaitFor([port] { return answers(port); })) {
        *error = "the scheduler does not answer: " + ErrorLog();
        return false;
    }
    use(port);
    return true;
}

bool PrivateCupsServer::StartFileQueue(const std::string& name, std::string* queue, std::string* error)
{
    const char* address = std::getenv("VISTELLE_TEST_CUPS_SERVER");
    if (!address || !*address) {
        CupsTestQueue own;
        own.name = "Files";
        own.isDefault = true;
        *queue = own.name;
        return Start(name, {own}, error);
    }
    const char* runQueue = std::getenv("VISTELLE_TEST_CUPS_QUEUE");
    const char* runFile = std::getenv("VISTELLE_TEST_CUPS_FILE");
    const std::string text = address;
    const std::string host = "127.0.0.1:";
    const int port = text.rfind(host, 0) == 0 ? std::atoi(text.c_str() + host.size()) : 0;
    if (!runQueue || !*runQueue || !runFile || !*runFile || port <= 0) {
        *error = "VISTELLE_TEST_CUPS_SERVER is \"" + text +
                 "\": a loopback address with VISTELLE_TEST_CUPS_QUEUE and VISTELLE_TEST_CUPS_FILE set is expected";
        return false;
    }
    if (!answers(port)) {
        *error = "the test run's scheduler does not answer at " + text;
        return false;
    }
    std::error_code ignored;
    std::filesystem::remove(runFile, ignored);
    m_runFile = runFile;
    *queue = runQueue;
    use(port);
    return true;
}

std::string PrivateCupsServer::OutputFile(const std::string& queue) const
{
    if (!m_runFile.empty())
        return m_runFile;
    return m_root + "/out/" + queue + ".ps";
}

std::string PrivateCupsServer::ErrorLog() const
{
    if (!m_runFile.empty())
        return "(the test run's scheduler: its log is in its folder)";
    return ReadHostFile(m_root + "/log/error_log");
}

} // namespace testing_support
