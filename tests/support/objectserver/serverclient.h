// Test programs' side of the tests' object server (objectserver.h): a registry of the test's
// own with the server's classes registered or not, and the server's counters.
#pragma once

#include "tests/support/objectserver/objectserver.h"

#include <string>

namespace testing_support {

// Points the registry at a new, empty file in the folder (every class unregistered).
void UseFreshRegistry(const std::string& folder);
// Loads the server module and registers its classes: all of them, or one (0 picture, 1 note,
// 2 chart, 3 map). A test failure when it cannot.
void RegisterTestServer(int which = -1);
// The server's counters (zeroed when the module is not loaded yet), and zeroing them.
const test_server::Stats& TestServerStats();
void ResetTestServerStats();

} // namespace testing_support
