// A private CUPS scheduler for tests: its own configuration folder under the test's temporary
// folder, a loopback port, and queues whose backend writes each job into a file. Starting it
// points this process's CUPS library at it (CUPS_SERVER) and turns the platform's CUPS printers
// on; the scheduler is stopped, and the platform's CUPS printers turned off, when the object goes.
// A test that needs only a queue writing jobs into a file may print through the scheduler the
// test run started (.ci/test-scheduler) instead.
#pragma once

#include <functional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace testing_support {

struct CupsTestQueue {
    std::string name;
    bool isDefault = false;
    std::string state = "Idle"; // Idle or Stopped
    bool accepting = true;
    std::string info;           // the queue's description
    std::string location;
    std::vector<std::string> reasons; // state reasons, e.g. "media-empty-error"
    std::string ppd;                  // the queue's PPD file text; empty: a queue without one
};

// The text of a small PPD of a PostScript printer whose resident fonts are `fonts` (PostScript
// names, one *Font line each).
std::string TestPpd(const std::vector<std::string>& fonts);

class PrivateCupsServer {
public:
    PrivateCupsServer() = default;
    ~PrivateCupsServer();
    PrivateCupsServer(const PrivateCupsServer&) = delete;
    PrivateCupsServer& operator=(const PrivateCupsServer&) = delete;

    // Whether the scheduler is installed (tests skip without it).
    static bool Installed();
    // Starts the scheduler with these queues under the temporary folder `name`; false with
    // `error` set when it does not answer.
    bool Start(const std::string& name, const std::vector<CupsTestQueue>& queues, std::string* error);
    // A queue that writes each job into a file, its name in `queue`: the one of the scheduler the
    // test run started when VISTELLE_TEST_CUPS_SERVER gives that scheduler's address (with
    // VISTELLE_TEST_CUPS_QUEUE and VISTELLE_TEST_CUPS_FILE, the file it writes into; a job left
    // there by an earlier test is removed), else the default queue of a scheduler of its own
    // started under `name`. That scheduler is left running when the object goes. One test at a
    // time prints through it: its queue has a single file.
    bool StartFileQueue(const std::string& name, std::string* queue, std::string* error);
    // The file the queue's backend writes its last job into.
    std::string OutputFile(const std::string& queue) const;
    // The scheduler's error log, for failure messages.
    std::string ErrorLog() const;

private:
    // Points this process at the scheduler answering on `port` of the loopback address.
    void use(int port);

    std::string m_root;
    pid_t m_daemon = 0;
    std::string m_runFile; // the run's scheduler's queue file when that scheduler is used
    bool m_inUse = false;
};

// Polls `done` for up to ten seconds; its last answer.
bool WaitFor(const std::function<bool()>& done);

} // namespace testing_support
