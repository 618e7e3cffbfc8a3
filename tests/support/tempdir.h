// A fresh, empty folder for one test under VISTELLE_TEST_TMP (or a mkdtemp folder).
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace testing_support {

// Gives the test program a home of its own before any test runs: an empty folder (made anew at
// each start) as HOME with its configuration, cache and data folders, and private temporary and
// named-object folders, so that no test reads or writes the user's settings and no earlier run
// or other program decides what a test sees. Returns the home's host path.
std::string UseOwnHome();

// Creates (emptying first) the folder <test tmp>/<name> and returns its host path.
std::string FreshTempDir(const std::string& name);

// FreshTempDir for the running test: the folder is named after its suite and name.
std::string TestTempDir();

// Writes `content` to a host file, creating or truncating it.
void WriteHostFile(const std::string& path, const std::string& content);

// The whole content of a host file, or an empty string when it cannot be read.
std::string ReadHostFile(const std::string& path);

// The bytes of a canonical PCM RIFF WAVE file holding the samples.
std::string WaveFileBytes(unsigned bits, unsigned channels, unsigned rate, const std::string& samples);

// The permission bits of a host file (-1 when it cannot be read).
int HostFileMode(const std::string& path);

// Sets the process's file-creation mask for the life of the object.
class ScopedUmask {
public:
    explicit ScopedUmask(unsigned mask);
    ~ScopedUmask();
    ScopedUmask(const ScopedUmask&) = delete;
    ScopedUmask& operator=(const ScopedUmask&) = delete;

private:
    unsigned m_saved;
};

// Sets or (value null) removes an environment variable for the rest of the test program.
void SetEnv(const char* name, const char* value);

// A fixture with a fresh folder (named after the test) as drive D:. The current folder and the
// environment variables the platform reads are restored after each test.
class DriveTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The host path of a name inside the test's folder.
    std::string host(const std::string& relative) const { return m_root + "/" + relative; }
    bool hostExists(const std::string& relative) const;

    std::string m_root;

private:
    std::string m_savedCwd;
    std::vector<std::pair<std::string, std::string>> m_savedEnv;
    std::vector<std::string> m_unsetEnv;
};

} // namespace testing_support
