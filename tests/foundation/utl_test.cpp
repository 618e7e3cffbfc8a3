// Text, path, file-name, palette, memory and disk helpers.
#include "foundation/util.h"

#include "foundation_test_util.h"
#include "platform/gdi/gdi.h"
#include "platform/system/files.h"
#include "platform/system/globalmem.h"
#include "platform/system/profile.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

struct TextCase {
    const char* input;
    const char* expected;
};

TEST(UtlText, BlanksAndTabsAreRemovedOrTrimmed)
{
    char text[32] = " a\tb  c \t";
    EXPECT_STREQ(UtlRemoveBlanks(text), "abc");
    const TextCase left[] = {{" \t x y ", "x y "}, {"x", "x"}, {"  ", ""}, {"", ""}};
    for (const TextCase& c : left) {
        std::strcpy(text, c.input);
        UtlTrimLeft(text);
        EXPECT_STREQ(text, c.expected) << c.input;
    }
    const TextCase right[] = {{" x y \t ", " x y"}, {"x", "x"}, {" \t", ""}, {"", ""}};
    for (const TextCase& c : right) {
        std::strcpy(text, c.input);
        UtlTrimRight(text);
        EXPECT_STREQ(text, c.expected) << c.input;
    }
}

TEST(UtlText, CharactersAreCountedAndFound)
{
    char text[] = "a\\b\\c";
    EXPECT_EQ(UtlCharCount(text), 5);
    EXPECT_EQ(UtlFindChar(text, '\\'), text + 1);
    EXPECT_EQ(UtlFindLastChar(text, '\\'), text + 3);
    EXPECT_EQ(UtlFindChar(text, 'x'), nullptr);
    EXPECT_EQ(UtlFindLastChar(text, 'x'), nullptr);
}

TEST(UtlText, TokenizeKeepsALeadingDelimiterInTheFirstToken)
{
    char text[] = ",a,b";
    LPSTR token = UtlTokenize(text, ",");
    ASSERT_NE(token, nullptr);
    EXPECT_STREQ(token, ",a");
    token = UtlTokenize(nullptr, ",");
    ASSERT_NE(token, nullptr);
    EXPECT_STREQ(token, "b");
    EXPECT_EQ(UtlTokenize(nullptr, ","), nullptr);
    EXPECT_EQ(UtlTokenize(nullptr, ","), nullptr);

    char list[] = "one; two;;three";
    std::vector<std::string> tokens;
    for (LPSTR t = UtlTokenize(list, "; "); t; t = UtlTokenize(nullptr, "; "))
        tokens.emplace_back(t);
    EXPECT_EQ(tokens, (std::vector<std::string>{"one", " two", ";three"}));
}

// A locale with "," and "." (the platform's defaults) is in force.
TEST(UtlText, ThousandsSeparatorsNeedRoomForTheTerminator)
{
    struct Case {
        const char* input;
        int extraRoom; // bytes of the buffer beyond the input and its terminator
        const char* expected;
    };
    const Case cases[] = {
        {"-1234567.891", 2, "-1,234,567.891"},
        {"123", 5, "123"},
        {"123456", 5, "123,456"},
        {"1234", 1, "1,234"},
        {"12", 5, "12"},
        {"abc", 5, "abc"},
        {"-.5", 5, "-.5"},
        // One byte short: a buffer of exactly length + separators would lose the terminator.
        {"-1234567.891", 1, "-1234567.891"},
        {"1234", 0, "1234"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        int size = static_cast<int>(std::strlen(c.input)) + 1 + c.extraRoom;
        std::vector<char> buffer(size + 8, '#');
        std::strcpy(buffer.data(), c.input);
        EXPECT_EQ(UtlInsertThousandsSeparators(buffer.data(), size), buffer.data());
        EXPECT_STREQ(buffer.data(), c.expected);
        for (size_t i = size; i < buffer.size(); ++i)
            EXPECT_EQ(buffer[i], '#') << "written past the buffer at " << i;
    }
}

TEST(UtlPath, BackslashesAreAddedAndRemoved)
{
    char path[MAX_PATH] = "C:\\TEMP";
    UtlAddBackslash(path);
    EXPECT_STREQ(path, "C:\\TEMP\\");
    UtlAddBackslash(path);
    EXPECT_STREQ(path, "C:\\TEMP\\");
    path[0] = '\0';
    UtlAddBackslash(path);
    EXPECT_STREQ(path, "\\");
    std::strcpy(path, "C:\\DATAxyz");
    EXPECT_EQ(UtlAddBackslashLen(path, 7), 8);
    EXPECT_STREQ(path, "C:\\DATA\\");
    EXPECT_EQ(UtlAddBackslashLen(path, 8), 8);

    const TextCase trailing[] = {{"C:\\DATA\\", "C:\\DATA"}, {"name", "name"}, {"C:\\DATA", "C:\\DATA"}};
    for (const TextCase& c : trailing) {
        std::strcpy(path, c.input);
        UtlRemoveTrailingBackslash(path);
        EXPECT_STREQ(path, c.expected) << c.input;
    }
}

TEST(UtlPath, SplittingAndJoining)
{
    char directory[MAX_PATH];
    char name[MAX_PATH];
    UtlSplitPath("C:\\APP\\DATA\\FILE.TXT", directory, name);
    EXPECT_STREQ(directory, "C:\\APP\\DATA\\");
    EXPECT_STREQ(name, "FILE.TXT");
    UtlSplitPath("file", directory, nullptr);
    EXPECT_STREQ(directory, "");

    char output[MAX_PATH];
    UtlMakePath(output, "C:\\APP\\OLD.INI", "D:\\X\\NEW.DAT");
    EXPECT_STREQ(output, "C:\\APP\\NEW.DAT");

    EXPECT_EQ(UtlPathHasDriveAndName("C:\\APP\\X.INI"), 1);
    EXPECT_EQ(UtlPathHasDriveAndName("C:\\APP\\"), 0);
    EXPECT_EQ(UtlPathHasDriveAndName("\\APP\\X.INI"), 0);

    char path[MAX_PATH] = "C:\\APP\\DOC.TXT";
    UtlSetExtension(path, "X.BAK");
    EXPECT_STREQ(path, "C:\\APP\\DOC.BAK");
    UtlSetExtension(path, nullptr);
    EXPECT_STREQ(path, "C:\\APP\\DOC");

    char root[4];
    UtlDriveRoot('c', root);
    EXPECT_STREQ(root, "c:/");
    UtlDriveRoot('1', root);
    EXPECT_STREQ(root, "");
}

TEST(UtlPath, AbbreviationReplacesLeadingFoldersByTheEllipsis)
{
    FndTestHooks hooks;
    hooks.strings[20974] = "...";
    char path[MAX_PATH] = "C:\\FIRST\\SECOND\\THIRD\\FILE.TXT";
    EXPECT_EQ(UtlAbbreviatePath(path, 40), 0);
    EXPECT_EQ(UtlAbbreviatePath(path, 24), 1);
    EXPECT_STREQ(path, "C:...\\THIRD\\FILE.TXT");

    // A directory too short for the excess goes whole, then name characters follow.
    std::strcpy(path, "C:\\A\\LONGNAME.TXT");
    EXPECT_EQ(UtlAbbreviatePath(path, 12), 1);
    EXPECT_STREQ(path, "C:...AME.TXT");
}

TEST(UtlFileName, ComponentsAndShortPaths)
{
    char component[MAX_PATH];
    EXPECT_EQ(UtlNextComponent("app\\data\\x", component), 4);
    EXPECT_STREQ(component, "app\\");
    EXPECT_EQ(UtlNextComponent("x.cpl", component), 5);
    EXPECT_EQ(UtlNextComponent("", nullptr), 0);

    char path[MAX_PATH] = "c:\\app\\cfg\\";
    EXPECT_EQ(UtlRemoveLastComponent(path), 1);
    EXPECT_STREQ(path, "c:\\app\\");
    std::strcpy(path, "c:\\app\\x.ini");
    EXPECT_EQ(UtlRemoveLastComponent(path), 1);
    EXPECT_STREQ(path, "c:\\app\\");
    std::strcpy(path, "c:\\");
    EXPECT_EQ(UtlRemoveLastComponent(path), 0);

    EXPECT_TRUE(UtlIsShortPath("c:\\app\\data\\x.cpl"));
    EXPECT_TRUE(UtlIsShortPath("c:\\12345678\\x.abc"));
    EXPECT_FALSE(UtlIsShortPath("c:\\123456789\\x.cpl"));
    EXPECT_FALSE(UtlIsShortPath("c:\\app\\x.abcd"));
    EXPECT_FALSE(UtlIsShortPath("c:\\app\\a.b.c"));
    EXPECT_FALSE(UtlIsShortPath("\\app\\x.cpl"));
}

TEST(UtlFileName, RelativePathsNeedTheSameDriveAndShortNames)
{
    struct Case {
        const char* folder;
        const char* path;
        int result;
        const char* expected;
    };
    const Case cases[] = {
        {"c:\\app\\", "c:\\app\\data\\x.cpl", 1, ".\\data\\x.cpl"},
        {"c:\\app\\cfg\\", "c:\\app\\data\\x.cpl", 1, "..\\data\\x.cpl"},
        {"C:\\APP\\CFG\\", " C:\\App\\Data\\X.CPL\t", 1, "..\\data\\x.cpl"},
        {"d:\\app\\", "c:\\app\\data\\x.cpl", 0, "c:\\app\\data\\x.cpl"},
        {"c:\\two words\\", "c:\\two words\\x.cpl", 0, "c:\\two words\\x.cpl"},
        {"c:\\app\\", "c:\\app\\long name\\x.cpl", 0, "c:\\app\\long name\\x.cpl"},
        {"c:\\app\\", "c:\\other\\x.cpl", 0, "c:\\other\\x.cpl"},
        {"c:\\app\\a\\b\\", "c:\\app\\x.cpl", 1, "..\\..\\x.cpl"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.folder) + " " + c.path);
        char out[MAX_PATH];
        EXPECT_EQ(UtlMakeRelativePath(c.folder, c.path, out, 1), c.result);
        EXPECT_STREQ(out, c.expected);
    }
}

TEST(UtlFileName, StoredPathsResolveOnlyThroughDotComponents)
{
    const struct {
        const char* folder;
        const char* stored;
        const char* expected;
    } cases[] = {
        {"c:\\app\\", ".\\data\\x.cpl", "c:\\app\\data\\x.cpl"},
        {"C:\\APP\\CFG\\", "..\\Data\\X.cpl", "c:\\app\\data\\x.cpl"},
        {"c:\\app\\", "data\\x.cpl", "data\\x.cpl"},
        {"c:\\app\\", "..\\..\\..\\x", "..\\..\\..\\x"},
        {"c:\\app\\", "d:\\x.cpl", "d:\\x.cpl"},
        {"c:\\app\\", ".hidden\\x", ".hidden\\x"},
        {"c:\\app", "..\\", "c:\\"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        char out[MAX_PATH];
        UtlResolvePath(c.folder, c.stored, out);
        EXPECT_STREQ(out, c.expected);
    }
    // What UtlMakeRelativePath writes resolves back to the path.
    char relative[MAX_PATH];
    char resolved[MAX_PATH];
    ASSERT_EQ(UtlMakeRelativePath("c:\\app\\cfg\\", "c:\\app\\data\\x.cpl", relative, 1), 1);
    UtlResolvePath("c:\\app\\cfg\\", relative, resolved);
    EXPECT_STREQ(resolved, "c:\\app\\data\\x.cpl");
}

class UtlFileTest : public testing_support::DriveTest {};

TEST_F(UtlFileTest, FileReplaceMovesTheNewFileOverTheTarget)
{
    testing_support::WriteHostFile(host("new.dat"), "new");
    testing_support::WriteHostFile(host("target.dat"), "old");
    EXPECT_TRUE(FileReplace("D:\\", "NEW.DAT", "TARGET.DAT", nullptr));
    EXPECT_EQ(testing_support::ReadHostFile(host("target.dat")), "new");
    EXPECT_FALSE(hostExists("new.dat"));

    testing_support::WriteHostFile(host("new.dat"), "newer");
    testing_support::WriteHostFile(host("backup.bak"), "oldest");
    EXPECT_TRUE(FileReplace("D:", "new.dat", "target.dat", "backup.bak"));
    EXPECT_EQ(testing_support::ReadHostFile(host("target.dat")), "newer");
    EXPECT_EQ(testing_support::ReadHostFile(host("backup.bak")), "new");

    // A missing new file fails and leaves the target as it was.
    EXPECT_FALSE(FileReplace("D:\\", "missing.dat", "target.dat", nullptr));
    EXPECT_EQ(testing_support::ReadHostFile(host("target.dat")), "newer");
}

TEST_F(UtlFileTest, ProfilePathsAreWrittenRelativeAndReadResolved)
{
    const char profile[] = "D:\\APP\\CFG\\X.INI";
    ASSERT_TRUE(CreateDirectory("D:\\APP", nullptr));
    ASSERT_TRUE(CreateDirectory("D:\\APP\\CFG", nullptr));
    ASSERT_TRUE(UtlWriteProfilePath("S", "K", "D:\\APP\\DATA\\Y.DAT", profile));
    char stored[MAX_PATH];
    GetPrivateProfileString("S", "K", "", stored, MAX_PATH, profile);
    EXPECT_STREQ(stored, "..\\data\\y.dat");
    char path[MAX_PATH];
    EXPECT_EQ(UtlReadProfilePath("S", "K", "", path, MAX_PATH, profile), 17);
    EXPECT_STREQ(path, "d:\\app\\data\\y.dat");
    // The resolved path must fit with its terminator.
    EXPECT_EQ(UtlReadProfilePath("S", "K", "", path, 17, profile), 0);
    EXPECT_EQ(UtlReadProfilePath("S", "K", "", path, 18, profile), 17);
    EXPECT_EQ(UtlReadProfilePath("S", "Missing", ".\\z", path, MAX_PATH, profile), 12);
    EXPECT_STREQ(path, "d:\\app\\cfg\\z");
}

TEST(UtlSystem, CubePaletteOf256Colours)
{
    HPALETTE palette = UtlCreateCubePalette(256);
    ASSERT_NE(palette, nullptr);
    PALETTEENTRY entries[256];
    ASSERT_EQ(GetPaletteEntries(palette, 0, 256, entries), 236u);
    const BYTE levels[] = {0, 51, 102, 153, 204, 255};
    for (int i = 0; i < 216; ++i) {
        EXPECT_EQ(entries[i].peRed, levels[i / 36]) << i;
        EXPECT_EQ(entries[i].peGreen, levels[(i / 6) % 6]) << i;
        EXPECT_EQ(entries[i].peBlue, levels[i % 6]) << i;
        EXPECT_EQ(entries[i].peFlags, PC_NOCOLLAPSE);
    }
    for (int i = 0; i < 20; ++i) {
        BYTE grey = static_cast<BYTE>(i * 255 / 19);
        EXPECT_EQ(entries[216 + i].peRed, grey);
        EXPECT_EQ(entries[216 + i].peBlue, grey);
    }
    DeleteObject(palette);
    EXPECT_EQ(UtlCreateCubePalette(21), nullptr);
}

TEST(UtlSystem, GlobalAllocRetryCapsTheSize)
{
    DWORD size = 33554432;
    HGLOBAL block = UtlGlobalAllocRetry(GMEM_MOVEABLE, &size);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(size, 16711680u);
    EXPECT_EQ(GlobalSize(block), 16711680u);
    GlobalFree(block);
    size = 0;
    EXPECT_EQ(UtlGlobalAllocRetry(GMEM_MOVEABLE, &size), nullptr);
    EXPECT_EQ(size, 0u);
}

TEST_F(UtlFileTest, DiskFacts)
{
    char letter = 0;
    ULONGLONG space = UtlGetDiskFreeSpace("D:\\x", &letter);
    EXPECT_EQ(letter, 'D');
    EXPECT_GT(space, 0u);
    ULARGE_INTEGER available = {};
    ASSERT_TRUE(GetDiskFreeSpaceEx("D:\\", &available, nullptr, nullptr));
    // The true figure, not a 32-bit product that wraps on large disks.
    EXPECT_NEAR(static_cast<double>(space), static_cast<double>(available.QuadPart), 64.0 * 1024 * 1024);
    EXPECT_EQ(UtlGetDiskFreeSpace("Q:\\", nullptr), 0u);
    // Drive number 3 is D:, whose kind the platform reports for "D:/".
    const int kinds[] = {0, 0, 1, 2, 3, 4, 6};
    UINT kind = GetDriveType("D:/");
    EXPECT_EQ(UtlGetDriveType(3), kind < 7 ? kinds[kind] : 0);
    EXPECT_EQ(UtlGetDriveType(16), 0);
    EXPECT_EQ(UtlIsWindows4(), 1);
}

} // namespace
