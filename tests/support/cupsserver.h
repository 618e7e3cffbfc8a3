// A private CUPS scheduler for tests: its own configuration folder under the test's temporary
// folder, a loopback port, and queues whose backend writes each job into a file. Starting it
// points this process's CUPS library at it (CUPS_SERVER) and turns the platform's CUPS printers
// on; the scheduler is stopped, and the platform's CUPS printers turned off, when the object goes.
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
};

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
    // The file the queue's backend writes its last job into.
    std::string OutputFile(const std::string& queue) const;
    // The scheduler's error log, for failure messages.
    std::string ErrorLog() const;

private:
    std::string m_root;
    pid_t m_daemon = 0;
};

// Polls `done` for up to ten seconds; its last answer.
bool WaitFor(const std::function<bool()>& done);

} // namespace testing_support
