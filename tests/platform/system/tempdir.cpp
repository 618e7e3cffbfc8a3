#include "tempdir.h"

#include <gtest/gtest.h>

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

std::string FreshTempDir(const std::string& name)
{
    std::filesystem::path dir = std::filesystem::path(testRoot()) / name;
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
    std::filesystem::create_directories(dir);
    return std::filesystem::canonical(dir).string();
}

void WriteHostFile(const std::string& path, const std::string& content)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << content;
    ASSERT_TRUE(out.good()) << path;
}

std::string ReadHostFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void SetEnv(const char* name, const char* value)
{
    if (value)
        setenv(name, value, 1);
    else
        unsetenv(name);
}

} // namespace testing_support
