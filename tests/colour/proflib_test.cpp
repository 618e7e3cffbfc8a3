// Device profile library files: folders, opening and checking libraries, the header, chunk
// extraction and malformed libraries.
#include "tests/colour/colour_fixture.h"

#include "platform/system/files.h"
#include "platform/system/paths.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

using namespace colourtest;

namespace {

class ProfileLibraryTest : public ColourTest {
protected:
    // Opens a library written from bytes; the handle is closed by the fixture.
    int open(const std::string& bytes)
    {
        testing_support::WriteHostFile(m_folder + "/lib.plb", bytes);
        ClrCloseProfileLibrary(m_library);
        m_library = nullptr;
        BOOL readOnly = TRUE;
        int result = ClrOpenProfileLibrary((m_folder + "/lib.plb").c_str(), &m_library, &readOnly);
        EXPECT_FALSE(readOnly);
        return result;
    }
    void TearDown() override
    {
        ClrCloseProfileLibrary(m_library);
        ColourTest::TearDown();
    }
    std::string header() { return profileHeader("One", "Two", 0, 0, 1); }

    ClrProfileLibrary* m_library = nullptr;
};

bool exists(const std::string& path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0;
}

TEST_F(ProfileLibraryTest, ProfileFolderAndTemporaryFolder)
{
    setSetting("Paths", "ColorDir", nullptr);
    EXPECT_STREQ(ClrGetProfileDir("a.prf"), "a.prf");
    setSetting("Paths", "ColorDir", "C:\\COLOR");
    EXPECT_STREQ(ClrGetProfileDir("a.prf"), "C:\\COLOR\\a.prf");
    setSetting("Paths", "ColorDir", "C:\\COLOR\\");
    EXPECT_STREQ(ClrGetProfileDir("a.prf"), "C:\\COLOR\\a.prf");
    EXPECT_STREQ(ClrGetProfileDir(nullptr), "C:\\COLOR\\");
    setSetting("Paths", "ColorDir", ("C:\\" + std::string(255, 'd')).c_str());
    EXPECT_STREQ(ClrGetProfileDir("a.prf"), ""); // a path that does not fit is not shortened

    // The temporary folder is the user's private one, not the shared one.
    char temp[MAX_PATH];
    ASSERT_GT(GetTempPath(sizeof temp, temp), 0u);
    EXPECT_EQ(std::string(ClrGetTempDir("a.prf")), std::string(temp) + "a.prf");
    EXPECT_NE(std::string(temp), platform::PathFromHost("/tmp") + "\\");
}

TEST_F(ProfileLibraryTest, OpeningChecksTheFile)
{
    ClrProfileLibrary* library = reinterpret_cast<ClrProfileLibrary*>(1);
    BOOL readOnly = TRUE;
    EXPECT_EQ(ClrOpenProfileLibrary((m_folder + "/absent.plb").c_str(), &library, &readOnly), ClrProfNoFile);
    EXPECT_EQ(library, nullptr);
    EXPECT_EQ(ClrOpenProfileLibrary(m_folder.c_str(), &library, &readOnly), ClrProfNoFile); // a folder

    struct Case {
        const char* what;
        std::string bytes;
        int result;
    } cases[] = {
        {"library", riffFile("PLIB", riffChunk("head", header())), ClrProfOk},
        {"other form type", riffFile("WAVE", riffChunk("fmt ", "1234")), ClrProfNotLibrary},
        {"not RIFF", riffChunk("LIST", "abcd"), ClrProfNotLibrary},
        {"RIFF without form", "RIFF" + le32(2) + "PL", ClrProfOk}, // no chunk can be entered
        {"empty file", "", ClrProfOk},
        {"shorter than a chunk", "RIF", ClrProfOk},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(open(c.bytes), c.result) << c.what;
        EXPECT_NE(m_library, nullptr) << c.what; // the handle is set: the caller closes it
    }
}

TEST_F(ProfileLibraryTest, ReadingTheHeader)
{
    BYTE bytes[CLR_PROFILE_HEADER_SIZE];
    EXPECT_EQ(ClrReadProfileHeader(nullptr, bytes), ClrProfNotFound);
    ASSERT_EQ(open(riffFile("PLIB", riffChunk("ch01", "x") + riffChunk("head", header()))), ClrProfOk);
    EXPECT_EQ(ClrReadProfileHeader(m_library, bytes), ClrProfOk);
    EXPECT_EQ(0, std::memcmp(bytes, header().data(), CLR_PROFILE_HEADER_SIZE));

    struct Case {
        const char* what;
        std::string bytes;
    } malformed[] = {
        {"short header chunk", riffFile("PLIB", riffChunk("head", std::string(100, 'h')))},
        {"no header chunk", riffFile("PLIB", riffChunk("ch01", header()))},
        {"header chunk beyond the file", riffFile("PLIB", "head" + le32(120) + std::string(60, 'h'))},
        {"header chunk beyond the outer chunk",
         "RIFF" + le32(4 + 8 + 10) + "PLIB" + "head" + le32(120) + header()},
        {"huge chunk size", riffFile("PLIB", "ch01" + le32(0xFFFFFFF0u) + riffChunk("head", header()))},
        {"other form type", riffFile("WAVE", riffChunk("head", header()))},
    };
    for (const Case& c : malformed) {
        open(c.bytes);
        EXPECT_EQ(ClrReadProfileHeader(m_library, bytes), ClrProfNotFound) << c.what;
    }
}

TEST_F(ProfileLibraryTest, OuterSizeBeyondTheFileIsCutToTheFile)
{
    std::string body = riffChunk("head", header());
    ASSERT_EQ(open("RIFF" + le32(0xFFFFFFFFu) + "PLIB" + body), ClrProfOk);
    BYTE bytes[CLR_PROFILE_HEADER_SIZE];
    EXPECT_EQ(ClrReadProfileHeader(m_library, bytes), ClrProfOk);
}

TEST_F(ProfileLibraryTest, ExtractingALargeChunk)
{
    std::string profile;
    for (int i = 0; i < 70000; ++i)
        profile += static_cast<char>(i * 31 + i / 256);
    ASSERT_EQ(open(riffFile("PLIB", riffChunk("odd1", "abc") + riffChunk("head", header()) +
                                        riffChunk("ch05", profile))),
              ClrProfOk);
    std::string target = m_folder + "/out.prf";
    testing_support::WriteHostFile(target, std::string(100000, 'o')); // an existing file is replaced
    EXPECT_EQ(ClrExtractChunkToFile(m_library, "ch05", target.c_str()), ClrProfOk);
    EXPECT_EQ(testing_support::ReadHostFile(target), profile);
    // Identifiers shorter than four characters are padded with blanks.
    ASSERT_EQ(open(riffFile("PLIB", riffChunk("ab  ", "12345"))), ClrProfOk);
    EXPECT_EQ(ClrExtractChunkToFile(m_library, "ab", target.c_str()), ClrProfOk);
    EXPECT_EQ(testing_support::ReadHostFile(target), "12345");
}

TEST_F(ProfileLibraryTest, ExtractionFailures)
{
    std::string target = m_folder + "/out.prf";
    EXPECT_EQ(ClrExtractChunkToFile(nullptr, "ch05", target.c_str()), ClrProfNotFound);
    ASSERT_EQ(open(riffFile("PLIB", riffChunk("head", header()) + riffChunk("ch05", "data"))), ClrProfOk);
    EXPECT_EQ(ClrExtractChunkToFile(m_library, "ch06", target.c_str()), ClrProfNotFound);
    EXPECT_FALSE(exists(target));
    EXPECT_EQ(ClrExtractChunkToFile(m_library, "ch05", (m_folder + "/no/such/out.prf").c_str()),
              ClrProfCannotWrite);
    ASSERT_EQ(open(riffFile("PLIB", riffChunk("ch05", "ab"))), ClrProfOk);
    EXPECT_EQ(ClrExtractChunkToFile(m_library, "ch05", target.c_str()), ClrProfNoMemory); // below 4 bytes
    EXPECT_FALSE(exists(target));
}

TEST_F(ProfileLibraryTest, ChunkLongerThanTheFileIsRefused)
{
    // The outer size claims the whole chunk, the file ends early: found nothing, wrote nothing.
    std::string body = "ch05" + le32(50000) + std::string(1000, 'p');
    ASSERT_EQ(open("RIFF" + le32(4 + 8 + 50000) + "PLIB" + body), ClrProfOk);
    std::string target = m_folder + "/out.prf";
    EXPECT_EQ(ClrExtractChunkToFile(m_library, "ch05", target.c_str()), ClrProfNotFound);
    EXPECT_FALSE(exists(target));
}

TEST_F(ProfileLibraryTest, ProfileSlotsWithTheNullEngine)
{
    std::string target = m_folder + "/slot.prf";
    testing_support::WriteHostFile(target, "INVERT");
    EXPECT_EQ(ClrOpenProfileSlot(target.c_str(), 3), ClrProfEngineRefused);
    ASSERT_EQ(open(riffFile("PLIB", riffChunk("ch05", "INVERT"))), ClrProfOk);
    host().strings[14815] = "ch05";
    EXPECT_EQ(ClrExtractProfile(m_library, 14815, target.c_str(), 2), ClrProfEngineRefused);
    EXPECT_EQ(ClrExtractProfile(m_library, 14816, target.c_str(), 2), ClrProfNotFound);
    EXPECT_EQ(ClrCloseAllProfiles(), 0);
}

TEST_F(ProfileLibraryTest, DeletingExtractedFilesTouchesOnlyTheirFolder)
{
    host().strings[14849] = "p14849.prf";
    testing_support::WriteHostFile(m_folder + "/p14849.prf", "x");
    testing_support::WriteHostFile(m_folder + "/keep.prf", "x");
    ClrDeleteProfileFiles(TRUE);
    EXPECT_FALSE(exists(m_folder + "/p14849.prf"));
    EXPECT_TRUE(exists(m_folder + "/keep.prf"));

    // Without a profile folder nothing is deleted (the names alone would mean the current folder).
    setSetting("Paths", "ColorDir", nullptr);
    char previous[4096];
    ASSERT_NE(getcwd(previous, sizeof previous), nullptr);
    ASSERT_EQ(chdir(m_folder.c_str()), 0);
    testing_support::WriteHostFile("p14849.prf", "x");
    ClrDeleteProfileFiles(TRUE);
    EXPECT_TRUE(exists("p14849.prf"));
    ASSERT_EQ(chdir(previous), 0);
}

TEST_F(ProfileLibraryTest, ColourCallBack)
{
    const float in[3] = {1, 0, 0};
    float out[3] = {9, 9, 9};
    EXPECT_EQ(ProfLibRcsColor(0, in, out), -1); // no Lab transform in the null engine
    EXPECT_EQ(ProfLibRcsColor(100, in, out), -1);
    EXPECT_EQ(out[0], 9);
    EXPECT_EQ(ProfLibRcsColor(7, in, out), 0);
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0], "DEBUG MESSAGE >> ProfLibRcsColor not implemented for this entry");
}

} // namespace
