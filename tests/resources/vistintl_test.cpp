// The product's resource library and the program's own resources as built into the program
// directory: the texts the code loads exist and fit the buffers they are loaded into, and the
// menus and accelerator tables are well formed.
#include "platform/system/modules.h"
#include "platform/system/paths.h"
#include "platform/system/resource.h"
#include "platform/system/version.h"
#include "tests/resources/templatereader.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace {

using testing_support::TemplateReader;

std::string binFile(const char* name)
{
    return platform::PathFromHost(std::string(VISTELLE_BIN_DIR) + "/" + name);
}

class ProductLibrary : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_library = LoadLibrary(binFile("VistIntl").c_str());
        ASSERT_NE(m_library, nullptr) << GetLastError();
    }
    void TearDown() override { FreeLibrary(m_library); }

    TemplateReader resource(LPCSTR type, int id)
    {
        HRSRC found = FindResource(m_library, MAKEINTRESOURCE(id), type);
        EXPECT_NE(found, nullptr) << id;
        return TemplateReader(LockResource(LoadResource(m_library, found)), SizeofResource(m_library, found));
    }

    std::string text(UINT id)
    {
        char buffer[1024];
        const int length = LoadString(m_library, id, buffer, sizeof buffer);
        return std::string(buffer, static_cast<size_t>(length));
    }

    HMODULE m_library = nullptr;
};

TEST_F(ProductLibrary, TextsFitTheBuffersTheyAreLoadedInto)
{
    struct Range {
        UINT first, last, step;
        size_t maxLength; // characters before the terminator
    };
    const Range ranges[] = {
        {20648, 20648, 1, 30},  {20775, 20776, 1, 255}, {20800, 20839, 1, 64},  {20848, 20848, 1, 79},
        {20849, 20850, 1, 79}, {20851, 20851, 1, 31},  {20857, 20901, 1, 15},  {20910, 20910, 1, 79},
        {20919, 20946, 1, 255}, {20950, 20965, 1, 255}, {20967, 20972, 1, 255}, {20974, 20974, 1, 9},
        {20979, 20981, 1, 255}, {12614, 12616, 1, 255}, {2, 3, 1, 255},         {3168, 3172, 1, 255},
        {281, 281, 1, 255},     {285, 285, 1, 255},     {287, 288, 1, 255},     {295, 296, 1, 255},
        {298, 299, 1, 255},     {100, 100, 1, 255},     {267, 267, 1, 255},     {467, 467, 1, 255},
        {3178, 3178, 1, 255},   {4008, 4008, 1, 255},   {61350, 61350, 1, 255}, {61697, 61698, 1, 255},
    };
    for (const Range& range : ranges) {
        for (UINT id = range.first; id <= range.last; id += range.step) {
            if (id == 20924 || id == 20966 || id == 20973 || id == 20888 || id == 20889)
                continue; // no such texts
            const std::string value = text(id);
            EXPECT_FALSE(value.empty()) << id;
            EXPECT_LE(value.size(), range.maxLength) << id;
        }
    }
    // Unit names of the "none" units exist only in the long style.
    EXPECT_EQ(text(20855), "");
    EXPECT_EQ(text(20854), "None");
}

TEST_F(ProductLibrary, QuotedTextsAreExact)
{
    EXPECT_EQ(text(20974), "...");
    EXPECT_EQ(text(287), "*.vst");
    EXPECT_EQ(text(20848).find("%s"), 0u);
}

TEST_F(ProductLibrary, ProgressDialogHasTheControlsTheCodeUses)
{
    TemplateReader in = resource(RT_DIALOG, 20544);
    EXPECT_EQ(in.u32() & 0x10000000, 0u) << "shown by the code, not visible from the start";
    in.u32();
    ASSERT_EQ(in.u16(), 4u);
    for (int i = 0; i < 4; ++i)
        in.u16();
    EXPECT_EQ(in.nameField(), "");
    EXPECT_EQ(in.nameField(), "");
    in.wide();
    in.u16();
    in.wide();
    std::vector<uint32_t> ids;
    for (int item = 0; item < 4; ++item) {
        in.align(4);
        for (int i = 0; i < 6; ++i)
            in.u16();
        in.u32();
        ids.push_back(in.u16());
        in.nameField();
        in.nameField();
        EXPECT_EQ(in.u16(), 0u);
    }
    EXPECT_TRUE(in.atEnd());
    EXPECT_EQ(ids, (std::vector<uint32_t>{20545, 20546, 20547, 2}));
}

// Reads one level of a classic menu template up to its item marked last, collecting the
// command ids.
void readMenuLevel(TemplateReader& in, std::set<uint32_t>& commands, int depth)
{
    ASSERT_LT(depth, 8);
    for (;;) {
        ASSERT_FALSE(in.atEnd()) << "no item marked last";
        const uint32_t flags = in.u16();
        if (!(flags & 0x10))
            commands.insert(in.u16());
        in.wide();
        if (flags & 0x10) {
            readMenuLevel(in, commands, depth + 1);
            if (::testing::Test::HasFatalFailure())
                return;
        }
        if (flags & 0x80)
            return;
    }
}

TEST_F(ProductLibrary, MenusHoldTheApplicationCommands)
{
    struct Case {
        int menu;
        std::set<uint32_t> required;
    };
    const Case cases[] = {
        {2, {57600, 57601, 57606, 57665, 57664}},
        {3, {57600, 57601, 57602, 57603, 57604, 57607, 57643, 57634, 57637, 32774, 57648, 57664}},
        {6, {57602, 57603, 57648}},
    };
    for (const Case& c : cases) {
        TemplateReader in = resource(RT_MENU, c.menu);
        EXPECT_EQ(in.u32(), 0u); // header
        std::set<uint32_t> commands;
        readMenuLevel(in, commands, 0);
        EXPECT_TRUE(in.atEnd()) << "bytes after the last item of menu " << c.menu;
        for (uint32_t command : c.required)
            EXPECT_TRUE(commands.count(command)) << "menu " << c.menu << " lacks " << command;
    }
}

TEST_F(ProductLibrary, AcceleratorTablesEndWithTheirLastEntryOnly)
{
    for (int id : {475, 6}) {
        HRSRC found = FindResource(m_library, MAKEINTRESOURCE(id), RT_ACCELERATOR);
        ASSERT_NE(found, nullptr) << id;
        const DWORD size = SizeofResource(m_library, found);
        const BYTE* data = static_cast<const BYTE*>(LockResource(LoadResource(m_library, found)));
        ASSERT_GT(size, 0u);
        ASSERT_EQ(size % 8, 0u);
        std::set<std::pair<uint32_t, uint32_t>> keys;
        for (DWORD at = 0; at < size; at += 8) {
            const bool last = at + 8 == size;
            EXPECT_EQ((data[at] & 0x80) != 0, last) << id << " entry " << at / 8;
            // No key (with its shift state) is given twice.
            EXPECT_TRUE(keys.insert({data[at] & 0x7F, data[at + 2] | (data[at + 3] << 8)}).second) << id << " entry " << at / 8;
        }
    }
    // Ctrl+S saves.
    HRSRC found = FindResource(m_library, MAKEINTRESOURCE(475), RT_ACCELERATOR);
    const BYTE* data = static_cast<const BYTE*>(LockResource(LoadResource(m_library, found)));
    bool saves = false;
    for (DWORD at = 0; at < SizeofResource(m_library, found); at += 8)
        saves = saves || ((data[at] & 0x7F) == 0x09 && data[at + 2] == 'S' && (data[at + 4] | (data[at + 5] << 8)) == 57603);
    EXPECT_TRUE(saves);
}

TEST(ProgramOwnResources, NameTheLibraryAndCarryTheVersion)
{
    // The program's own table sits beside the program as "vistelle.res"; read it as a module.
    HMODULE library = LoadLibrary(binFile("vistelle").c_str());
    ASSERT_NE(library, nullptr);
    char name[16];
    EXPECT_EQ(LoadString(library, 1139, name, sizeof name), 8);
    EXPECT_STREQ(name, "VistIntl");
    FreeLibrary(library);

    const std::string program = binFile("vistelle");
    const DWORD versionSize = GetFileVersionInfoSize(program.c_str(), nullptr);
    ASSERT_GT(versionSize, 0u);
    std::vector<BYTE> version(versionSize);
    ASSERT_TRUE(GetFileVersionInfo(program.c_str(), 0, versionSize, version.data()));
    LPVOID value = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValue(version.data(), "\\StringFileInfo\\040904e4\\FileVersion", &value, &length));
    EXPECT_STREQ(static_cast<const char*>(value), "6.00");
}

} // namespace
