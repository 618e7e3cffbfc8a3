// A fresh, empty folder for one test under VISTELLE_TEST_TMP (or a mkdtemp folder).
#pragma once

#include <string>

namespace testing_support {

// Creates (emptying first) the folder <test tmp>/<name> and returns its host path.
std::string FreshTempDir(const std::string& name);

// Writes `content` to a host file, creating or truncating it.
void WriteHostFile(const std::string& path, const std::string& content);

// The whole content of a host file, or an empty string when it cannot be read.
std::string ReadHostFile(const std::string& path);

// Sets or (value null) removes an environment variable for the rest of the test program.
void SetEnv(const char* name, const char* value);

} // namespace testing_support
