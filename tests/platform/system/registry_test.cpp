#include "platform/system/registry.h"

#include "tests/support/tempdir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstring>

using testing_support::ReadHostFile;
using testing_support::SetEnv;
using testing_support::WriteHostFile;

namespace {

// A registry store of its own in the test's folder.
class RegistryTest : public testing_support::DriveTest {
protected:
    void SetUp() override
    {
        DriveTest::SetUp();
        SetEnv("VISTELLE_REGISTRY", host("registry.txt").c_str());
        platform::RegistryReload();
    }
    void TearDown() override
    {
        DriveTest::TearDown();
        platform::RegistryReload();
    }

    HKEY create(HKEY root, const char* path)
    {
        HKEY key = nullptr;
        EXPECT_EQ(RegCreateKeyEx(root, path, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr), ERROR_SUCCESS);
        return key;
    }
};

struct StoredValue {
    const char* name;
    DWORD type;
    std::string data;
};

std::string sz(const char* text)
{
    return std::string(text, std::strlen(text) + 1);
}

void expectValue(HKEY key, const StoredValue& v)
{
    DWORD type = 0;
    DWORD size = 0;
    ASSERT_EQ(RegQueryValueEx(key, v.name, nullptr, &type, nullptr, &size), ERROR_SUCCESS) << v.name;
    EXPECT_EQ(type, v.type) << v.name;
    ASSERT_EQ(size, v.data.size()) << v.name;
    std::string data(size, '\0');
    EXPECT_EQ(RegQueryValueEx(key, v.name, nullptr, &type, reinterpret_cast<LPBYTE>(&data[0]), &size), ERROR_SUCCESS);
    EXPECT_EQ(data, v.data) << v.name;
}

TEST_F(RegistryTest, ValuesSurviveAReload)
{
    const StoredValue values[] = {
        {"ConfigDir", REG_SZ, sz("C:\\APP\\CONFIG\\")},
        {"", REG_SZ, sz("default \"quoted\" caf\xE9 \x80")},
        {"Count", REG_DWORD, std::string("\x2A\0\0\x80", 4)},
        {"Blob", REG_BINARY, std::string("\0\xFF\n\x81", 4)},
        {"Empty", REG_BINARY, std::string()},
        {"Expand", REG_EXPAND_SZ, sz("%TEMP%\\x")},
        {"Multi", REG_MULTI_SZ, std::string("a\0b\0\0", 5)},
        {"NoNul", REG_SZ, std::string("abc")},
        {"Control", REG_SZ, sz("line\nnext\ttab\x7F")},
        {"We\"ird = \\name\x9D", REG_DWORD, std::string("\1\0\0", 3)},
        {"Big", 0x12345, std::string("z")},
    };
    HKEY key = create(HKEY_LOCAL_MACHINE, "SOFTWARE\\Orvex\\Tessaline\\6.0");
    for (const StoredValue& v : values) {
        ASSERT_EQ(RegSetValueEx(key, v.name, 0, v.type, reinterpret_cast<const BYTE*>(v.data.data()),
                                static_cast<DWORD>(v.data.size())),
                  ERROR_SUCCESS);
    }
    for (const StoredValue& v : values)
        expectValue(key, v);

    platform::RegistryReload();
    for (const StoredValue& v : values)
        expectValue(key, v); // the open handle still names the key

    HKEY reopened;
    ASSERT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, "software\\ORVEX\\tessaline\\6.0", 0, KEY_READ, &reopened), ERROR_SUCCESS);
    expectValue(reopened, values[0]);
    EXPECT_EQ(RegCloseKey(reopened), ERROR_SUCCESS);
    EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);

    // The file reads as text.
    std::string text = ReadHostFile(host("registry.txt"));
    for (const char* line : {"[HKEY_LOCAL_MACHINE\\SOFTWARE\\Orvex\\Tessaline\\6.0]\n",
                             "\"ConfigDir\"=\"C:\\\\APP\\\\CONFIG\\\\\"\n", "\"Count\"=dword:8000002a\n",
                             "@=\"default \\\"quoted\\\" caf\xC3\xA9 \xE2\x82\xAC\"\n", "\"Blob\"=hex:00,ff,0a,81\n",
                             "\"Expand\"=expand:\"%TEMP%\\\\x\"\n", "\"Multi\"=hex(7):61,00,62,00,00\n",
                             "\"NoNul\"=hex(1):61,62,63\n", "\"Control\"=\"line\\x0Anext\\x09tab\\x7F\"\n",
                             "\"Big\"=hex(12345):7a\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line;
}

TEST_F(RegistryTest, HandWrittenStoreIsRead)
{
    WriteHostFile(host("registry.txt"),
                  "# seeded\r\n"
                  "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Orvex\\Tessaline\\6.0]\r\n"
                  "\"ConfigDir\"=\"C:\\\\APP\\\\CONFIG\"\r\n"
                  "\"Broken\"=dword:12\r\n"
                  "garbage line\r\n"
                  "\"Unclosed=\"x\r\n"
                  "[HKEY_NOWHERE\\X]\r\n"
                  "\"Lost\"=\"y\"\r\n"
                  "[HKEY_LOCAL_MACHINE\\HARDWARE\\DESCRIPTION\\System\\FloatingPointProcessor\\0]\r\n");
    HKEY key;
    ASSERT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, "SOFTWARE\\Orvex\\Tessaline\\6.0", 0, KEY_READ, &key), ERROR_SUCCESS);
    char buffer[260];
    DWORD size = sizeof buffer;
    DWORD type = 0;
    ASSERT_EQ(RegQueryValueEx(key, "ConfigDir", nullptr, &type, reinterpret_cast<LPBYTE>(buffer), &size), ERROR_SUCCESS);
    EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
    EXPECT_STREQ(buffer, "C:\\APP\\CONFIG");
    EXPECT_EQ(size, 14u);
    EXPECT_EQ(RegQueryValueEx(key, "Broken", nullptr, nullptr, nullptr, &size), ERROR_FILE_NOT_FOUND);
    RegCloseKey(key);

    HKEY fpu;
    ASSERT_EQ(RegOpenKey(HKEY_LOCAL_MACHINE, "HARDWARE\\DESCRIPTION\\System\\FloatingPointProcessor", &fpu),
              ERROR_SUCCESS);
    EXPECT_EQ(RegEnumKey(fpu, 0, buffer, sizeof buffer), ERROR_SUCCESS);
    EXPECT_STREQ(buffer, "0");
    EXPECT_EQ(RegEnumKey(fpu, 1, buffer, sizeof buffer), ERROR_NO_MORE_ITEMS);
    RegCloseKey(fpu);
}

TEST_F(RegistryTest, SizesAndMissingThings)
{
    HKEY key = create(HKEY_CURRENT_USER, "Software\\Test");
    ASSERT_EQ(RegSetValueEx(key, "Text", 0, REG_SZ, reinterpret_cast<const BYTE*>("hello"), 6), ERROR_SUCCESS);
    DWORD size = 0;
    EXPECT_EQ(RegQueryValueEx(key, "TEXT", nullptr, nullptr, nullptr, &size), ERROR_SUCCESS);
    EXPECT_EQ(size, 6u);
    char small[4] = "zzz";
    size = sizeof small;
    EXPECT_EQ(RegQueryValueEx(key, "Text", nullptr, nullptr, reinterpret_cast<LPBYTE>(small), &size), ERROR_MORE_DATA);
    EXPECT_EQ(size, 6u);
    EXPECT_EQ(RegQueryValueEx(key, "Other", nullptr, nullptr, nullptr, &size), ERROR_FILE_NOT_FOUND);

    HKEY missing = reinterpret_cast<HKEY>(1);
    EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\Nothing", 0, KEY_READ, &missing), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(missing, nullptr);
    EXPECT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, "Software\\Test", 0, KEY_READ, &missing), ERROR_FILE_NOT_FOUND);

    EXPECT_EQ(RegDeleteValue(key, "text"), ERROR_SUCCESS);
    EXPECT_EQ(RegDeleteValue(key, "text"), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
    EXPECT_EQ(RegCloseKey(key), ERROR_INVALID_HANDLE);
    EXPECT_EQ(RegQueryValueEx(key, "Text", nullptr, nullptr, nullptr, &size), ERROR_INVALID_HANDLE);
    EXPECT_EQ(RegCloseKey(HKEY_LOCAL_MACHINE), ERROR_SUCCESS);

    // A key opened for reading cannot be changed through.
    HKEY readOnly;
    ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\Test", 0, KEY_READ, &readOnly), ERROR_SUCCESS);
    EXPECT_EQ(RegSetValueEx(readOnly, "x", 0, REG_SZ, reinterpret_cast<const BYTE*>("x"), 2), ERROR_ACCESS_DENIED);
    HKEY sub;
    EXPECT_EQ(RegCreateKeyEx(readOnly, "Sub", 0, nullptr, 0, KEY_READ, nullptr, &sub, nullptr), ERROR_ACCESS_DENIED);
    RegCloseKey(readOnly);

    // Key names hold characters only.
    EXPECT_EQ(RegCreateKey(HKEY_CURRENT_USER, "Bad\nName", &sub), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(RegCreateKey(HKEY_CURRENT_USER, "Caf\xE9 [x] \"q\"", &sub), ERROR_SUCCESS);
    RegCloseKey(sub);
    platform::RegistryReload();
    EXPECT_EQ(RegOpenKey(HKEY_CURRENT_USER, "CAF\xC9 [X] \"Q\"", &sub), ERROR_SUCCESS);
    RegCloseKey(sub);
}

TEST_F(RegistryTest, EnumerationAndDeletion)
{
    HKEY parent = create(HKEY_CLASSES_ROOT, "Vistelle.Show");
    DWORD disposition = 0;
    HKEY child;
    for (const char* name : {"shell", "Clsid", "DefaultIcon", "protocol"}) {
        ASSERT_EQ(RegCreateKeyEx(parent, name, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &child, &disposition),
                  ERROR_SUCCESS);
        EXPECT_EQ(disposition, static_cast<DWORD>(REG_CREATED_NEW_KEY));
        RegCloseKey(child);
    }
    ASSERT_EQ(RegCreateKeyEx(parent, "SHELL", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &child, &disposition), ERROR_SUCCESS);
    EXPECT_EQ(disposition, static_cast<DWORD>(REG_OPENED_EXISTING_KEY));
    RegCloseKey(child);

    std::vector<std::string> names;
    char name[32];
    for (DWORD i = 0;; ++i) {
        DWORD size = sizeof name;
        LONG result = RegEnumKeyEx(parent, i, name, &size, nullptr, nullptr, nullptr, nullptr);
        if (result == ERROR_NO_MORE_ITEMS)
            break;
        ASSERT_EQ(result, ERROR_SUCCESS);
        EXPECT_EQ(size, std::strlen(name));
        names.push_back(name);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Clsid", "DefaultIcon", "protocol", "shell"}));
    DWORD tiny = 3;
    EXPECT_EQ(RegEnumKeyEx(parent, 1, name, &tiny, nullptr, nullptr, nullptr, nullptr), ERROR_MORE_DATA);

    // Values enumerate in the order they were first set.
    for (const char* value : {"Zeta", "", "Alpha"})
        ASSERT_EQ(RegSetValueEx(parent, value, 0, REG_SZ, reinterpret_cast<const BYTE*>("v"), 2), ERROR_SUCCESS);
    ASSERT_EQ(RegSetValueEx(parent, "zeta", 0, REG_DWORD, reinterpret_cast<const BYTE*>("\1\0\0\0"), 4), ERROR_SUCCESS);
    std::vector<std::string> valueNames;
    for (DWORD i = 0;; ++i) {
        DWORD nameSize = sizeof name;
        DWORD type = 0;
        BYTE data[8];
        DWORD dataSize = sizeof data;
        LONG result = RegEnumValue(parent, i, name, &nameSize, nullptr, &type, data, &dataSize);
        if (result == ERROR_NO_MORE_ITEMS)
            break;
        ASSERT_EQ(result, ERROR_SUCCESS);
        valueNames.push_back(std::string(name) + ":" + std::to_string(type));
    }
    EXPECT_EQ(valueNames, (std::vector<std::string>{"Zeta:4", ":1", "Alpha:1"}));

    // Keys with subkeys stay; a deleted key's handle reports it.
    HKEY deep = create(parent, "shell\\open\\command");
    EXPECT_EQ(RegDeleteKey(parent, "shell"), ERROR_ACCESS_DENIED);
    EXPECT_EQ(RegDeleteKey(parent, "SHELL\\open\\Command"), ERROR_SUCCESS);
    EXPECT_EQ(RegSetValueEx(deep, "x", 0, REG_SZ, reinterpret_cast<const BYTE*>("x"), 2), ERROR_KEY_DELETED);
    EXPECT_EQ(RegDeleteKey(parent, "shell\\open\\command"), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(RegDeleteKey(parent, "nothing\\at\\all"), ERROR_FILE_NOT_FOUND);
    RegCloseKey(deep);
    RegCloseKey(parent);

    platform::RegistryReload();
    HKEY open;
    EXPECT_EQ(RegOpenKey(HKEY_CLASSES_ROOT, "Vistelle.Show\\shell\\open", &open), ERROR_SUCCESS);
    EXPECT_EQ(RegEnumKey(open, 0, name, sizeof name), ERROR_NO_MORE_ITEMS);
    RegCloseKey(open);
}

TEST_F(RegistryTest, DefaultValuesByText)
{
    ASSERT_EQ(RegSetValue(HKEY_CLASSES_ROOT, ".vst", REG_SZ, "Vistelle.Show", 0), ERROR_SUCCESS);
    char value[32];
    LONG size = sizeof value;
    ASSERT_EQ(RegQueryValue(HKEY_CLASSES_ROOT, ".VST", value, &size), ERROR_SUCCESS);
    EXPECT_STREQ(value, "Vistelle.Show");
    EXPECT_EQ(size, 14);
    size = 4;
    EXPECT_EQ(RegQueryValue(HKEY_CLASSES_ROOT, ".vst", value, &size), ERROR_MORE_DATA);
    EXPECT_EQ(size, 14);

    HKEY key = create(HKEY_CLASSES_ROOT, "NoDefault");
    RegCloseKey(key);
    size = sizeof value;
    ASSERT_EQ(RegQueryValue(HKEY_CLASSES_ROOT, "NoDefault", value, &size), ERROR_SUCCESS);
    EXPECT_STREQ(value, "");
    EXPECT_EQ(size, 1);
    EXPECT_EQ(RegQueryValue(HKEY_CLASSES_ROOT, "Missing", value, &size), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(RegSetValue(HKEY_CLASSES_ROOT, ".vst", REG_DWORD, "x", 0), ERROR_INVALID_PARAMETER);
}

TEST_F(RegistryTest, ChangesKeepOtherWritersChanges)
{
    HKEY key = create(HKEY_CURRENT_USER, "Shared");
    ASSERT_EQ(RegSetValueEx(key, "Mine", 0, REG_SZ, reinterpret_cast<const BYTE*>("1"), 2), ERROR_SUCCESS);
    // Another program adds a value to the file meanwhile.
    std::string text = ReadHostFile(host("registry.txt"));
    text += "[HKEY_CURRENT_USER\\Shared]\n\"Theirs\"=\"2\"\n";
    WriteHostFile(host("registry.txt"), text);
    ASSERT_EQ(RegSetValueEx(key, "Mine2", 0, REG_SZ, reinterpret_cast<const BYTE*>("3"), 2), ERROR_SUCCESS);
    for (const char* name : {"Mine", "Theirs", "Mine2"})
        EXPECT_EQ(RegQueryValueEx(key, name, nullptr, nullptr, nullptr, nullptr), ERROR_SUCCESS) << name;
    EXPECT_EQ(RegFlushKey(key), ERROR_SUCCESS);
    RegCloseKey(key);
}

// Each write replaces the store file and syncs it to disk: a value set to what it holds, or a
// key created that exists, leaves the file as it was; a real change replaces it.
TEST_F(RegistryTest, AChangeThatChangesNothingLeavesTheFileAlone)
{
    HKEY key = create(HKEY_CURRENT_USER, "Settings");
    ASSERT_EQ(RegSetValueEx(key, "Size", 0, REG_SZ, reinterpret_cast<const BYTE*>("25"), 3), ERROR_SUCCESS);
    const auto inode = [this] {
        struct stat info = {};
        EXPECT_EQ(::stat(host("registry.txt").c_str(), &info), 0);
        return info.st_ino;
    };
    const ino_t first = inode();
    ASSERT_EQ(RegSetValueEx(key, "Size", 0, REG_SZ, reinterpret_cast<const BYTE*>("25"), 3), ERROR_SUCCESS);
    HKEY again = create(HKEY_CURRENT_USER, "Settings");
    RegCloseKey(again);
    EXPECT_EQ(inode(), first);
    ASSERT_EQ(RegSetValueEx(key, "Size", 0, REG_SZ, reinterpret_cast<const BYTE*>("36"), 3), ERROR_SUCCESS);
    EXPECT_NE(inode(), first);
    platform::RegistryReload();
    expectValue(key, {"Size", REG_SZ, sz("36")});
    RegCloseKey(key);
}

TEST_F(RegistryTest, AChangeThatCannotBeSavedIsUndone)
{
    HKEY key = create(HKEY_CURRENT_USER, "Kept");
    SetEnv("VISTELLE_REGISTRY", host("missing/registry.txt").c_str());
    EXPECT_EQ(RegSetValueEx(key, "Lost", 0, REG_SZ, reinterpret_cast<const BYTE*>("1"), 2), ERROR_CANTWRITE);
    EXPECT_EQ(RegQueryValueEx(key, "Lost", nullptr, nullptr, nullptr, nullptr), ERROR_FILE_NOT_FOUND);
    RegCloseKey(key);
}

} // namespace
