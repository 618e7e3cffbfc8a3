#include "tests/support/archivebytes.h"

#include "platform/framework/exceptions.h"
#include "platform/framework/file.h"
#include "platform/framework/memfile.h"
#include "platform/framework/sharedfile.h"
#include "platform/system/files.h"
#include "platform/system/paths.h"
#include "tests/support/tempdir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A fresh folder for the test, named as the program names paths.
class FileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_hostDir = testing_support::TestTempDir();
    }
    void TearDown() override
    {
        for (const char* name : {"a.dat", "b.dat", "missing"}) {
            std::string path = m_hostDir + "/" + name;
            unlink(path.c_str());
        }
        rmdir(m_hostDir.c_str());
    }
    CString WindowsPath(const char* name) const
    {
        return CString(platform::PathFromHost(m_hostDir + "/" + name).c_str());
    }

    std::string m_hostDir;
};

TEST_F(FileTest, WriteSeekReadAndLength)
{
    CString path = WindowsPath("a.dat");
    {
        CFile file(path, CFile::modeCreate | CFile::modeReadWrite | CFile::shareExclusive);
        file.Write("0123456789", 10);
        EXPECT_EQ(file.GetLength(), 10u);
        EXPECT_EQ(file.Seek(-4, CFile::end), 6);
        char buffer[8] = {};
        EXPECT_EQ(file.Read(buffer, 8), 4u);
        EXPECT_STREQ(buffer, "6789");
        EXPECT_EQ(file.Read(buffer, 8), 0u);
        file.SeekToBegin();
        file.SetLength(3);
        EXPECT_EQ(file.GetLength(), 3u);
        EXPECT_EQ(file.SeekToEnd(), 3u);
        EXPECT_EQ(file.GetFileName(), "a.dat");
        file.Close();
    }
    CFileStatus status;
    ASSERT_TRUE(CFile::GetStatus(path, status));
    EXPECT_EQ(status.m_size, 3);
    EXPECT_EQ(status.m_attribute & 0x10, 0);
}

TEST_F(FileTest, CreateTruncatesUnlessNoTruncate)
{
    CString path = WindowsPath("a.dat");
    {
        CFile file(path, CFile::modeCreate | CFile::modeWrite);
        file.Write("abcdef", 6);
    }
    {
        CFile file(path, CFile::modeCreate | CFile::modeNoTruncate | CFile::modeWrite);
        EXPECT_EQ(file.GetLength(), 6u);
    }
    CFile file(path, CFile::modeCreate | CFile::modeWrite);
    EXPECT_EQ(file.GetLength(), 0u);
}

TEST_F(FileTest, FailuresCarryTheirCause)
{
    CFileException error;
    CFile file;
    EXPECT_FALSE(file.Open(WindowsPath("missing"), CFile::modeRead, &error));
    EXPECT_EQ(error.m_cause, CFileException::fileNotFound);
    EXPECT_EQ(error.m_lOsError, ERROR_FILE_NOT_FOUND);
    EXPECT_TRUE(error.m_strFileName == WindowsPath("missing"));

    try {
        CFile thrown(WindowsPath("missing"), CFile::modeRead);
        FAIL();
    } catch (CFileException& e) {
        EXPECT_EQ(e.m_cause, CFileException::fileNotFound);
    }
    try {
        CFile::Remove(WindowsPath("missing"));
        FAIL();
    } catch (CFileException& e) {
        EXPECT_EQ(e.m_cause, CFileException::fileNotFound);
    }

    CFile created(WindowsPath("a.dat"), CFile::modeCreate | CFile::modeWrite);
    try {
        created.Seek(-1, CFile::begin);
        FAIL();
    } catch (CFileException& e) {
        EXPECT_EQ(e.m_cause, CFileException::badSeek);
    }
}

TEST_F(FileTest, ShareModesRefuseConflictingOpens)
{
    CString path = WindowsPath("a.dat");
    CFile exclusive(path, CFile::modeCreate | CFile::modeReadWrite | CFile::shareExclusive);
    CFileException error;
    CFile second;
    EXPECT_FALSE(second.Open(path, CFile::modeRead | CFile::shareDenyNone, &error));
    EXPECT_EQ(error.m_cause, CFileException::sharingViolation);
    exclusive.Close();

    CFile reader(path, CFile::modeRead | CFile::shareDenyWrite);
    EXPECT_TRUE(second.Open(path, CFile::modeRead | CFile::shareDenyWrite, &error));
    second.Close();
    EXPECT_FALSE(second.Open(path, CFile::modeWrite | CFile::shareDenyNone, &error));
    EXPECT_EQ(error.m_cause, CFileException::sharingViolation);
}

TEST_F(FileTest, AWrappedHandleStaysTheCallersToClose)
{
    CString path = WindowsPath("a.dat");
    HANDLE hFile = CreateFile(path, GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(hFile, INVALID_HANDLE_VALUE);
    {
        CFile file(hFile);
        file.Write("abc", 3);
        EXPECT_EQ(file.GetLength(), 3u);
    }
    EXPECT_TRUE(CloseHandle(hFile));
}

TEST_F(FileTest, RenameAndRemove)
{
    CString a = WindowsPath("a.dat");
    CString b = WindowsPath("b.dat");
    CFile(a, CFile::modeCreate | CFile::modeWrite).Write("x", 1);
    CFile::Rename(a, b);
    CFileStatus status;
    EXPECT_FALSE(CFile::GetStatus(a, status));
    ASSERT_TRUE(CFile::GetStatus(b, status));
    // Renaming onto an existing file is refused and leaves both files alone.
    CFile(a, CFile::modeCreate | CFile::modeWrite).Write("yy", 2);
    EXPECT_THROW(CFile::Rename(a, b), CFileException);
    ASSERT_TRUE(CFile::GetStatus(b, status));
    EXPECT_EQ(status.m_size, 1);
    CFile::Remove(a);
    CFile::Remove(b);
    EXPECT_FALSE(CFile::GetStatus(b, status));
}

TEST_F(FileTest, ArchiveOverAFileRoundTrips)
{
    CString path = WindowsPath("a.dat");
    CString text('q', 3000);
    {
        CFile file(path, CFile::modeCreate | CFile::modeWrite | CFile::shareExclusive);
        CArchive ar(&file, CArchive::store | CArchive::bNoFlushOnDelete, 512);
        for (DWORD i = 0; i < 1000; ++i)
            ar << i;
        ar << text;
        ar.Close();
        file.Close();
    }
    CFile file(path, CFile::modeRead | CFile::shareDenyWrite);
    EXPECT_EQ(file.GetLength(), 4000u + 3u + 3000u);
    CArchive ar(&file, CArchive::load, 512);
    for (DWORD i = 0; i < 1000; ++i) {
        DWORD dw;
        ar >> dw;
        ASSERT_EQ(dw, i);
    }
    CString read;
    ar >> read;
    EXPECT_TRUE(read == text);
    BYTE by;
    EXPECT_THROW(ar >> by, CArchiveException);
}

TEST(MemFileTest, GrowsInStepsAndZeroFillsGaps)
{
    CMemFile file(16);
    file.Write("abc", 3);
    file.Seek(10, CFile::begin);
    file.Write("z", 1);
    EXPECT_EQ(file.GetLength(), 11u);
    file.SeekToBegin();
    char buffer[12] = {};
    EXPECT_EQ(file.Read(buffer, 12), 11u);
    EXPECT_EQ(std::memcmp(buffer, "abc\0\0\0\0\0\0\0z", 11), 0);
    file.SetLength(40);
    EXPECT_EQ(file.GetLength(), 40u);
    file.SetLength(2);
    EXPECT_EQ(file.GetPosition(), 2u);
    EXPECT_THROW(file.Seek(-3, CFile::current), CFileException);
}

TEST(MemFileTest, AttachedBufferIsReadAndNeverGrown)
{
    BYTE data[4] = {1, 2, 3, 4};
    CMemFile file(data, sizeof(data));
    EXPECT_EQ(file.GetLength(), 4u);
    BYTE read[4] = {};
    EXPECT_EQ(file.Read(read, 4), 4u);
    EXPECT_EQ(read[3], 4);
    file.SeekToBegin();
    file.Write("\x09", 1);
    EXPECT_EQ(data[0], 9);
    file.SeekToEnd();
    EXPECT_THROW(file.Write("x", 1), CMemoryException);
    EXPECT_EQ(file.Detach(), data);
    EXPECT_EQ(file.GetLength(), 0u);
}

TEST(MemFileTest, AttachedGrowableBufferStartsEmptyAndIsHandedBack)
{
    BYTE* lpBuffer = static_cast<BYTE*>(std::malloc(4));
    CMemFile file;
    file.Attach(lpBuffer, 4, 8);
    EXPECT_EQ(file.GetLength(), 0u);
    file.Write("0123456789", 10);
    BYTE* lpGrown = file.Detach();
    EXPECT_EQ(std::memcmp(lpGrown, "0123456789", 10), 0);
    std::free(lpGrown);
}

TEST(SharedFileTest, ArchiveDataTravelsInAGlobalBlock)
{
    HGLOBAL hData;
    {
        CSharedFile file(GMEM_DDESHARE | GMEM_MOVEABLE, 4096);
        CArchive ar(&file, CArchive::store, 512);
        ar << CString("selection") << static_cast<DWORD>(42);
        ar.Close();
        EXPECT_EQ(file.GetLength(), 14u);
        hData = file.Detach();
    }
    ASSERT_NE(hData, nullptr);
    EXPECT_GE(GlobalSize(hData), 14u);
    {
        CSharedFile file;
        file.SetHandle(hData, FALSE);
        CArchive ar(&file, CArchive::load, 512);
        CString str;
        DWORD dw;
        ar >> str >> dw;
        EXPECT_TRUE(str == "selection");
        EXPECT_EQ(dw, 42u);
        ar.Close();
        // The whole block is the file, and it cannot grow.
        EXPECT_EQ(file.GetLength(), static_cast<DWORD>(GlobalSize(hData)));
        file.SeekToEnd();
        EXPECT_THROW(file.Write("x", 1), CMemoryException);
    }
    // The block stayed the caller's.
    EXPECT_EQ(GlobalFree(hData), nullptr);
}

TEST(SharedFileTest, ABlockAttachedForGrowingKeepsItsHandle)
{
    HGLOBAL hData = GlobalAlloc(GMEM_MOVEABLE, 2);
    {
        CSharedFile file;
        file.SetHandle(hData, TRUE);
        file.SeekToEnd();
        file.Write("0123456789", 10);
        EXPECT_EQ(file.GetLength(), 12u);
    }
    EXPECT_GE(GlobalSize(hData), 12u);
    EXPECT_EQ(GlobalFree(hData), nullptr);
}

} // namespace
