#include "tests/support/tempdir.h"

#include "platform/system/paths.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace testing_support {
namespace {

std::string testRoot()
{
    static std::string root = [] {
        const char* env = std::getenv("VISTELLE_TEST_TMP");
        if (env && *env) {
            std::filesystem::create_directories(env);
            return std::string(env);
        }
        char pattern[] = "/tmp/vistelle-test-XXXXXX";
        const char* made = mkdtemp(pattern);
        return std::string(made ? made : "/tmp");
    }();
    return root;
}

} // namespace

std::string UseOwnHome()
{
    const std::string home = FreshTempDir(".home");
    const std::string scratch = FreshTempDir(".scratch");
    const std::pair<const char*, std::string> folders[] = {
        {"HOME", home},
        {"XDG_CONFIG_HOME", home + "/.config"},
        {"XDG_CACHE_HOME", home + "/.cache"},
        {"XDG_DATA_HOME", home + "/.local/share"},
        {"XDG_RUNTIME_DIR", scratch + "/run"},
        {"TMPDIR", scratch + "/tmp"},
        {"VISTELLE_TEMP", scratch + "/temp"},
        {"VISTELLE_NAMED_OBJECTS", scratch + "/named"},
    };
    for (const auto& folder : folders) {
        std::filesystem::create_directories(folder.second);
        std::filesystem::permissions(folder.second, std::filesystem::perms::owner_all);
        SetEnv(folder.first, folder.second.c_str());
    }
    // Chosen inside the home from the folders above.
    SetEnv("VISTELLE_CONFIG_HOME", nullptr);
    SetEnv("VISTELLE_REGISTRY", nullptr);
    return home;
}

std::string FreshTempDir(const std::string& name)
{
    std::filesystem::path dir = std::filesystem::path(testRoot()) / name;
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
    std::filesystem::create_directories(dir);
    return std::filesystem::canonical(dir).string();
}

std::string TestTempDir()
{
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    return FreshTempDir(std::string(test->test_suite_name()) + "." + test->name());
}

void WriteHostFile(const std::string& path, const std::string& content)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << content;
    ASSERT_TRUE(out.good()) << path;
}

std::string WaveFileBytes(unsigned bits, unsigned channels, unsigned rate, const std::string& samples)
{
    const auto le = [](unsigned value, int bytes) {
        std::string out;
        for (int i = 0; i < bytes; ++i)
            out += static_cast<char>((value >> (8 * i)) & 0xFF);
        return out;
    };
    const unsigned align = bits / 8 * channels;
    const std::string fmt = le(1, 2) + le(channels, 2) + le(rate, 4) + le(rate * align, 4) + le(align, 2) + le(bits, 2);
    const std::string body = "WAVEfmt " + le(16, 4) + fmt + "data" + le(static_cast<unsigned>(samples.size()), 4) + samples;
    return "RIFF" + le(static_cast<unsigned>(body.size()), 4) + body;
}

std::string ReadHostFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

int HostFileMode(const std::string& path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0 ? static_cast<int>(info.st_mode & 07777) : -1;
}

ScopedUmask::ScopedUmask(unsigned mask) : m_saved(umask(static_cast<mode_t>(mask))) {}

ScopedUmask::~ScopedUmask()
{
    umask(static_cast<mode_t>(m_saved));
}

void SetEnv(const char* name, const char* value)
{
    if (value)
        setenv(name, value, 1);
    else
        unsetenv(name);
}

void DriveTest::SetUp()
{
    char cwd[PATH_MAX];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    m_savedCwd = cwd;
    for (const char* name : {"VISTELLE_TEMP", "XDG_RUNTIME_DIR", "VISTELLE_CONFIG_HOME", "VISTELLE_REGISTRY"}) {
        if (const char* value = std::getenv(name))
            m_savedEnv.emplace_back(name, value);
        else
            m_unsetEnv.push_back(name);
    }
    m_root = TestTempDir();
    ASSERT_TRUE(platform::PathSetDriveRoot('D', m_root));
}

void DriveTest::TearDown()
{
    platform::PathSetDriveRoot('D', "");
    ASSERT_EQ(chdir(m_savedCwd.c_str()), 0);
    for (const auto& saved : m_savedEnv)
        SetEnv(saved.first.c_str(), saved.second.c_str());
    for (const std::string& name : m_unsetEnv)
        SetEnv(name.c_str(), nullptr);
}

bool DriveTest::hostExists(const std::string& relative) const
{
    return std::filesystem::exists(host(relative));
}

} // namespace testing_support
