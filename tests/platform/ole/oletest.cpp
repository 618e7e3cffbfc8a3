#include "oletest.h"

#include "platform/ole/taskmem.h"
#include "tests/support/program.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <sstream>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

extern char** environ;

namespace oletest {
namespace {

std::string baseDir()
{
    static std::string base;
    if (base.empty()) {
        const char* env = std::getenv("VISTELLE_TEST_TMP");
        if (env != nullptr && env[0] != '\0') {
            base = env;
            std::string partial;
            std::stringstream parts(base);
            std::string part;
            while (std::getline(parts, part, '/')) {
                partial += part + "/";
                mkdir(partial.c_str(), 0700);
            }
        } else {
            char pattern[] = "/tmp/vst_ole_test.XXXXXX";
            base = mkdtemp(pattern);
        }
    }
    return base;
}

void removeTree(const std::string& path)
{
    DIR* dir = opendir(path.c_str());
    if (dir == nullptr) {
        unlink(path.c_str());
        return;
    }
    while (dirent* item = readdir(dir)) {
        std::string name = item->d_name;
        if (name != "." && name != "..")
            removeTree(path + "/" + name);
    }
    closedir(dir);
    rmdir(path.c_str());
}

std::string toUtf8(const std::string& ansi)
{
    std::string out;
    for (unsigned char c : ansi) {
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else if (c == 0x80) {
            out += "\xE2\x82\xAC";
        } else {
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

void listInto(IStorage* storage, const std::string& prefix, std::vector<std::string>* lines)
{
    Ref<IEnumSTATSTG> items;
    ASSERT_EQ(S_OK, storage->EnumElements(0, nullptr, 0, items.out()));
    STATSTG stat;
    while (items->Next(1, &stat, nullptr) == S_OK) {
        std::string name = stat.pwcsName;
        CoTaskMemFree(stat.pwcsName);
        std::string path = prefix + toUtf8(name);
        if (stat.type == STGTY_STORAGE) {
            lines->push_back("D " + path);
            Ref<IStorage> child;
            ASSERT_EQ(S_OK, storage->OpenStorage(name.c_str(), nullptr,
                                                 STGM_READ | STGM_SHARE_EXCLUSIVE, nullptr, 0,
                                                 child.out()));
            listInto(child.get(), path + "/", lines);
        } else {
            std::string line = FileLine(path, GetStream(storage, name.c_str()));
            line.pop_back();
            lines->push_back(line);
        }
    }
}

} // namespace

std::string TestDir(const std::string& name)
{
    std::string dir = baseDir() + "/" + name;
    removeTree(dir);
    mkdir(dir.c_str(), 0700);
    return dir;
}

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFile(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::vector<std::string> ListDir(const std::string& path)
{
    std::vector<std::string> names;
    DIR* dir = opendir(path.c_str());
    if (dir == nullptr)
        return names;
    while (dirent* item = readdir(dir)) {
        std::string name = item->d_name;
        if (name != "." && name != "..")
            names.push_back(name);
    }
    closedir(dir);
    std::sort(names.begin(), names.end());
    return names;
}

std::string Pattern(size_t size, uint32_t seed)
{
    std::string bytes(size, '\0');
    uint32_t x = seed * 2654435761u + 1;
    for (size_t i = 0; i < size; ++i) {
        x = x * 1664525u + 1013904223u;
        bytes[i] = static_cast<char>(x >> 24);
    }
    return bytes;
}

uint32_t Crc32(const std::string& bytes)
{
    uLong crc = crc32(0L, Z_NULL, 0);
    size_t done = 0;
    while (done < bytes.size()) {
        uInt take = static_cast<uInt>(std::min<size_t>(bytes.size() - done, 1 << 30));
        crc = crc32(crc, reinterpret_cast<const Bytef*>(bytes.data() + done), take);
        done += take;
    }
    return static_cast<uint32_t>(crc);
}

void PutStream(IStorage* storage, const char* name, const std::string& bytes)
{
    Ref<IStream> stream;
    ASSERT_EQ(S_OK, storage->CreateStream(name, STGM_CREATE | STGM_READWRITE |
                                                    STGM_SHARE_EXCLUSIVE,
                                          0, 0, stream.out()));
    ULONG written = 0;
    ASSERT_EQ(S_OK, stream->Write(bytes.data(), static_cast<ULONG>(bytes.size()), &written));
    ASSERT_EQ(bytes.size(), written);
}

std::string GetStream(IStream* stream)
{
    std::string bytes;
    char buffer[65536];
    for (;;) {
        ULONG read = 0;
        EXPECT_EQ(S_OK, stream->Read(buffer, sizeof(buffer), &read));
        if (read == 0)
            break;
        bytes.append(buffer, read);
    }
    return bytes;
}

std::string GetStream(IStorage* storage, const char* name)
{
    Ref<IStream> stream;
    HRESULT hr = storage->OpenStream(name, nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0,
                                     stream.out());
    EXPECT_EQ(S_OK, hr) << name;
    return SUCCEEDED(hr) ? GetStream(stream.get()) : std::string();
}

std::string Listing(IStorage* storage)
{
    std::vector<std::string> lines;
    listInto(storage, "", &lines);
    std::sort(lines.begin(), lines.end());
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}

std::string FileLine(const std::string& path, const std::string& bytes)
{
    char crc[16];
    snprintf(crc, sizeof(crc), "%08x", Crc32(bytes));
    return "F " + path + " " + std::to_string(bytes.size()) + " " + crc + "\n";
}

int RunProgram(const std::vector<std::string>& argv, std::string* output)
{
    return testing_support::RunProgram(argv, output);
}

bool HaveOlefile()
{
    std::string out;
    return RunProgram({"/usr/bin/python3", "-c", "import olefile"}, &out) == 0;
}

bool HaveGsf()
{
    return access("/usr/bin/gsf", X_OK) == 0;
}

int RunOlecheck(const std::vector<std::string>& args, std::string* output)
{
    std::vector<std::string> argv{"/usr/bin/python3",
                                  std::string(VISTELLE_TEST_DATA) + "/platform/ole/olecheck.py"};
    argv.insert(argv.end(), args.begin(), args.end());
    return RunProgram(argv, output);
}

} // namespace oletest
