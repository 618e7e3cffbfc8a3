#include "platform/system/settingsbatch.h"

#include "platform/system/profile.h"
#include "platform/system/registry.h"
#include "tests/support/tempdir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

using testing_support::ReadHostFile;
using testing_support::SetEnv;
using testing_support::WriteHostFile;

namespace {

class SettingsBatchTest : public testing_support::DriveTest {
protected:
    void SetUp() override
    {
        DriveTest::SetUp();
        SetEnv("VISTELLE_REGISTRY", host("registry.txt").c_str());
        platform::RegistryReload();
        WriteHostFile(host("app.ini"), "[View]\r\nZoom=100\r\n");
    }
    void TearDown() override
    {
        DriveTest::TearDown();
        platform::RegistryReload();
    }

    // Every rewrite puts a new file in place: its inode tells one write from none.
    ino_t inode(const char* name) const
    {
        struct stat info = {};
        return ::stat(host(name).c_str(), &info) == 0 ? info.st_ino : 0;
    }

    std::string value(const char* section, const char* key, const char* file)
    {
        char buffer[64] = {};
        GetPrivateProfileString(section, key, "-", buffer, sizeof buffer, file);
        return buffer;
    }
};

TEST_F(SettingsBatchTest, ProfileChangesAreReadBackAndWrittenOnceWhenTheBatchCloses)
{
    const ino_t before = inode("app.ini");
    {
        platform::SettingsBatch batch;
        ASSERT_TRUE(WritePrivateProfileString("View", "Zoom", "150", "D:\\app.ini"));
        ASSERT_TRUE(WritePrivateProfileString("View", "Grid", "1", "D:\\app.ini"));
        ASSERT_TRUE(WritePrivateProfileSection("Recent", "File1=a.vst\0File2=b.vst\0", "D:\\app.ini"));
        ASSERT_TRUE(WritePrivateProfileString("New", "Key", "x", "D:\\made.ini"));
        ASSERT_TRUE(WritePrivateProfileString("New", "Key", nullptr, "D:\\made.ini"));
        // Nothing reached the disk yet, and every read sees the changes.
        EXPECT_EQ(inode("app.ini"), before);
        EXPECT_FALSE(hostExists("made.ini"));
        EXPECT_EQ(value("View", "Zoom", "D:\\app.ini"), "150");
        EXPECT_EQ(GetPrivateProfileInt("View", "Grid", 0, "D:\\app.ini"), 1u);
        char list[64] = {};
        DWORD n = GetPrivateProfileSection("Recent", list, sizeof list, "D:\\app.ini");
        EXPECT_EQ(std::string(list, n), std::string("File1=a.vst\0File2=b.vst\0", 24));
        n = GetPrivateProfileString(nullptr, nullptr, "", list, sizeof list, "D:\\app.ini");
        EXPECT_EQ(std::string(list, n), std::string("View\0Recent\0", 12));
        EXPECT_TRUE(batch.Close());
    }
    EXPECT_NE(inode("app.ini"), before);
    EXPECT_EQ(ReadHostFile(host("app.ini")), "[View]\r\nZoom=150\r\nGrid=1\r\n[Recent]\r\nFile1=a.vst\r\nFile2=b.vst\r\n");
    EXPECT_EQ(ReadHostFile(host("made.ini")), "[New]\r\n");
}

TEST_F(SettingsBatchTest, AnInnerBatchLeavesTheWritingToTheOuterOne)
{
    const ino_t before = inode("app.ini");
    platform::SettingsBatch outer;
    {
        platform::SettingsBatch inner;
        ASSERT_TRUE(WritePrivateProfileString("View", "Zoom", "75", "D:\\app.ini"));
    }
    EXPECT_EQ(inode("app.ini"), before);
    EXPECT_TRUE(outer.Close());
    EXPECT_EQ(value("View", "Zoom", "D:\\app.ini"), "75");
    EXPECT_NE(inode("app.ini"), before);
    // A closed batch closes once.
    EXPECT_TRUE(outer.Close());
}

TEST_F(SettingsBatchTest, FailuresAreReported)
{
    platform::SettingsBatch batch;
    // A file in a missing folder fails at once, as it does outside a batch.
    SetLastError(0);
    EXPECT_FALSE(WritePrivateProfileString("S", "K", "1", "D:\\missing\\x.ini"));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
    // A folder that goes away while the batch is open fails the close; the other file is
    // written all the same.
    std::filesystem::create_directory(host("gone"));
    ASSERT_TRUE(WritePrivateProfileString("S", "K", "1", "D:\\gone\\x.ini"));
    ASSERT_TRUE(WritePrivateProfileString("View", "Zoom", "200", "D:\\app.ini"));
    std::filesystem::remove(host("gone"));
    SetLastError(0);
    EXPECT_FALSE(batch.Close());
    EXPECT_NE(GetLastError(), 0u);
    EXPECT_EQ(ReadHostFile(host("app.ini")), "[View]\r\nZoom=200\r\n");
}

TEST_F(SettingsBatchTest, RegistryChangesAreWrittenOnceWhenTheBatchCloses)
{
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, "Bars", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    const ino_t before = inode("registry.txt");
    ASSERT_NE(before, 0u);
    {
        platform::SettingsBatch batch;
        for (const char* name : {"Left", "Top", "Width"})
            ASSERT_EQ(RegSetValueEx(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>("12"), 3), ERROR_SUCCESS);
        EXPECT_EQ(inode("registry.txt"), before);
        DWORD size = 0;
        EXPECT_EQ(RegQueryValueEx(key, "Width", nullptr, nullptr, nullptr, &size), ERROR_SUCCESS);
        EXPECT_EQ(size, 3u);
        EXPECT_TRUE(batch.Close());
    }
    EXPECT_NE(inode("registry.txt"), before);
    platform::RegistryReload();
    char data[8] = {};
    DWORD size = sizeof data;
    EXPECT_EQ(RegQueryValueEx(key, "Top", nullptr, nullptr, reinterpret_cast<LPBYTE>(data), &size), ERROR_SUCCESS);
    EXPECT_STREQ(data, "12");
    // A batch that changed nothing writes nothing.
    const ino_t written = inode("registry.txt");
    {
        platform::SettingsBatch batch;
        ASSERT_EQ(RegSetValueEx(key, "Top", 0, REG_SZ, reinterpret_cast<const BYTE*>("12"), 3), ERROR_SUCCESS);
    }
    EXPECT_EQ(inode("registry.txt"), written);
    RegCloseKey(key);
}

} // namespace
