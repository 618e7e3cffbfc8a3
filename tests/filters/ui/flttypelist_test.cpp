// The file types the filter file dialog offers, the look-up of a type by its filter's name, and
// the text helpers of the filter dialogs.
#include "filters/ui/fltdialogs.h"

#include "filters/fltmanager.h"
#include "foundation/res.h"
#include "platform/system/globalmem.h"
#include "platform/system/modules.h"
#include "platform/system/paths.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The filter manager started on the program's configuration and modules, with the program's
// resource library for the entry of every file.
class ProgramFiltersTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const std::string bin = VISTELLE_BIN_DIR;
        m_library = LoadLibrary(platform::PathFromHost(bin + "/VistIntl").c_str());
        ASSERT_NE(m_library, nullptr);
        ResSetResourceInstance(m_library);
        FltMgrSetFolders((platform::PathFromHost(bin + "/config") + "\\").c_str(),
                         (platform::PathFromHost(bin + "/modules") + "\\").c_str());
        FilterStartup block{};
        block.size = FILTER_STARTUP_SIZE;
        block.flags = FLT_PROGRAM_START_FLAGS;
        block.productName = FLT_PROGRAM_PRODUCT_NAME;
        block.profileFile = FLT_PROGRAM_PROFILE_FILE;
        ASSERT_EQ(FltMgrStartup(&block), 1);
    }
    void TearDown() override
    {
        FltMgrShutdown();
        FltMgrSetFolders("", "");
        ResSetResourceInstance(nullptr);
        if (m_library) FreeLibrary(m_library);
    }

    HMODULE m_library = nullptr;
};

// The texts of a list of NUL-ended texts ended by an empty one.
std::vector<std::string> textsOf(const char* list)
{
    std::vector<std::string> texts;
    for (const char* p = list; *p; p += texts.back().size() + 1) texts.emplace_back(p);
    return texts;
}

} // namespace

TEST_F(ProgramFiltersTest, TheTypeListOffersEveryFileThenEachImportFilterWithItsType)
{
    const LONG* typeIds = nullptr;
    int count = 0;
    const char* list = FltMgrImportTypeList(&typeIds, &count);
    EXPECT_EQ(textsOf(list), (std::vector<std::string>{"All Files (*.*)", "*.*",
                                                       "Portable Network Graphics", "*.PNG",
                                                       "JPEG File Interchange Format", "*.JPG;*.JPEG;*.JFIF",
                                                       "Windows Bitmap", "*.BMP;*.DIB",
                                                       "Graphics Interchange Format", "*.GIF",
                                                       "Tagged Image File Format", "*.TIF;*.TIFF",
                                                       "Windows Metafile", "*.WMF",
                                                       "Enhanced Metafile", "*.EMF",
                                                       "Plain Text", "*.TXT",
                                                       "Rich Text Format", "*.RTF",
                                                       "Wave Sound", "*.WAV"}));
    ASSERT_EQ(count, 11);
    EXPECT_EQ(std::vector<LONG>(typeIds, typeIds + count),
              (std::vector<LONG>{0, 794, 774, 769, 773, 772, 1294, 1300, 2048, 2058, 1537}));
}

TEST_F(ProgramFiltersTest, ATypeIsFoundByItsFilterNameWithinTheCategoriesAndPattern)
{
    const struct {
        const char* pattern;
        const char* name;
        DWORD mask;
        LONG typeId;
    } cases[] = {
        {"", "Windows Bitmap", 0x3000, 769},
        {"*.JPEG", "JPEG File Interchange Format", 0x3000, 774},
        {"*.GIF", "JPEG File Interchange Format", 0x3000, 0}, // the pattern is not the filter's
        {"", "All Files (*.*)", 0x3000, 0},                   // the entry of every file names no filter
        {"", "Windows Bitmap", FLT_CAT_EXPORT, 769},           // the bitmap filter exports too
        {"", "Wave Sound", FLT_CAT_EXPORT, 0},                 // the wave filter only imports
        {"", "windows bitmap", 0x3000, 0},                     // names compare exactly
    };
    for (const auto& c : cases) {
        LONG typeId = -1;
        EXPECT_EQ(FltMgrTypeIdByName(c.pattern, c.name, &typeId, c.mask), c.typeId != 0 ? 1 : 0) << c.name;
        EXPECT_EQ(typeId, c.typeId) << c.name << " " << c.pattern;
    }
}

TEST(FilterTextHelpersTest, PathsAreShortenedByDroppingFoldersAfterTheSecond)
{
    const struct {
        const char* path;
        int length;
        const char* shortened;
    } cases[] = {
        {"C:\\Program Files\\Sub\\Deeper\\file.txt", 25, "C:\\...\\file.txt"},
        {"C:\\Program Files\\Sub\\Deeper\\file.txt", 30, "C:\\Program Files\\...\\file.txt"},
        {"C:\\Program Files\\Sub\\Deeper\\Deepest\\file.txt", 40, "C:\\Program Files\\...\\Deepest\\file.txt"},
        {"C:\\Program Files\\Sub\\Deeper\\file.txt", 40, "C:\\Program Files\\Sub\\Deeper\\file.txt"},
        {"C:\\a-rather-long-file-name.txt", 10, "C:\\a-rathe"}, // one backslash: copied, as far as it fits
        {"C:\\Folder\\a-long-file-name.txt", 12, "C:\\...\\a-lon"},
    };
    for (const auto& c : cases) {
        char shortened[64] = {};
        FltMgrShortenPath(c.path, shortened, c.length);
        EXPECT_STREQ(shortened, c.shortened) << c.path << " in " << c.length;
    }
}

TEST(FilterTextHelpersTest, NumbersAreGroupedByThreeDigits)
{
    const struct {
        DWORD value;
        const char* text;
    } cases[] = {{0, "0"}, {999, "999"}, {1000, "1,000"}, {2359296, "2,359,296"}, {4294967295u, "4,294,967,295"}};
    for (const auto& c : cases) {
        char text[16] = {};
        FltMgrFormatNumber(c.value, text);
        EXPECT_STREQ(text, c.text) << c.value;
    }
}

TEST(FilterTextHelpersTest, TheFolderOfAPathIsWhatComesBeforeItsLastBackslash)
{
    const struct {
        const char* path;
        const char* folder; // null: none
    } cases[] = {
        {"C:\\Pictures\\sea.png", "C:\\Pictures"},
        {"C:\\sea.png", "C:"},
        {"\\sea.png", nullptr}, // the only backslash is the first character
        {"sea.png", nullptr},
    };
    for (const auto& c : cases) {
        char* folder = FltMgrFolderOfPath(c.path);
        if (!c.folder) {
            EXPECT_EQ(folder, nullptr) << c.path;
            continue;
        }
        ASSERT_NE(folder, nullptr) << c.path;
        EXPECT_STREQ(folder, c.folder);
        HGLOBAL block = GlobalHandle(folder);
        GlobalUnlock(block);
        GlobalFree(block);
    }
}
