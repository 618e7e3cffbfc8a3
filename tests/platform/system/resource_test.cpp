// Resources of the test library "VstTest" (compiled from tests/resources/vsttest.rc), the test
// program's own resources, version records, and damaged library files.
#include "platform/system/modules.h"
#include "platform/system/paths.h"
#include "platform/system/resource.h"
#include "platform/system/resource_format.h"
#include "platform/system/version.h"
#include "tests/support/tempdir.h"
#include "tests/resources/templatereader.h"
#include "tests/resources/vsttest.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

using testing_support::DriveTest;
using testing_support::TemplateReader;
using testing_support::WriteHostFile;

class ResourceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_library = LoadLibrary("VstTest");
        ASSERT_NE(m_library, nullptr) << "VstTest.res beside the test program, error " << GetLastError();
    }
    void TearDown() override { FreeLibrary(m_library); }

    // The bytes of a resource, checked to exist.
    TemplateReader resource(LPCSTR type, LPCSTR name)
    {
        HRSRC found = FindResource(m_library, name, type);
        EXPECT_NE(found, nullptr) << GetLastError();
        const void* data = LockResource(LoadResource(m_library, found));
        EXPECT_NE(data, nullptr);
        return TemplateReader(data, SizeofResource(m_library, found));
    }

    HMODULE m_library = nullptr;
};

TEST_F(ResourceTest, LoadStringCopiesTruncatesAndReportsMissing)
{
    struct Case {
        UINT id;
        int bufferMax;
        const char* text;
        int length;
    };
    const Case cases[] = {
        {IDS_TEST_HELLO, 64, "Hello, resources", 16},
        {IDS_TEST_HELLO, 6, "Hello", 5},
        {IDS_TEST_HELLO, 1, "", 0},
        {IDS_TEST_ACCENTS, 64, "Caf\xE9 \x93quoted\x94 \x96 10 \x80", 20},
        {IDS_TEST_LONG, 64, "0123456789abcdefghij", 20},
        {IDS_TEST_LAST, 64, "Tab\there\nline \"two\"", 19},
        {IDS_TEST_EMPTY, 64, "", 0},
        {3, 64, "", 0},       // missing in an existing block
        {301, 64, "", 0},     // missing in the block of another string
        {5000, 64, "", 0},    // no block at all
        {0x10000, 64, "", 0}, // not a string id
    };
    for (const Case& c : cases) {
        char buffer[64];
        memset(buffer, 'x', sizeof buffer);
        SetLastError(0);
        EXPECT_EQ(LoadString(m_library, c.id, buffer, c.bufferMax), c.length) << c.id;
        EXPECT_STREQ(buffer, c.text) << c.id;
        if (c.length == 0 && c.bufferMax > 1) {
            EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_NAME_NOT_FOUND)) << c.id;
        }
    }
    char untouched[4] = "abc";
    EXPECT_EQ(LoadString(m_library, IDS_TEST_HELLO, untouched, 0), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    EXPECT_STREQ(untouched, "abc");
}

struct DialogItem {
    uint32_t style;
    uint32_t exStyle;
    uint32_t helpId;
    int x, y, cx, cy;
    uint32_t id;
    std::string className;
    std::string title;
};

void expectItem(const DialogItem& item, const DialogItem& expected)
{
    EXPECT_EQ(item.style, expected.style) << expected.title;
    EXPECT_EQ(item.exStyle, expected.exStyle) << expected.title;
    EXPECT_EQ(item.helpId, expected.helpId) << expected.title;
    EXPECT_EQ(item.x, expected.x) << expected.title;
    EXPECT_EQ(item.y, expected.y) << expected.title;
    EXPECT_EQ(item.cx, expected.cx) << expected.title;
    EXPECT_EQ(item.cy, expected.cy) << expected.title;
    EXPECT_EQ(item.id, expected.id) << expected.title;
    EXPECT_EQ(item.className, expected.className) << expected.title;
    EXPECT_EQ(item.title, expected.title);
}

int16_t signedWord(uint32_t value)
{
    return static_cast<int16_t>(static_cast<uint16_t>(value));
}

TEST_F(ResourceTest, DialogTemplateHasItsFieldsAndItemsOnDwordBoundaries)
{
    TemplateReader in = resource(RT_DIALOG, MAKEINTRESOURCE(IDD_TEST_DIALOG));
    EXPECT_EQ(in.u32(), 0x80C800C0u); // DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_SETFONT
    EXPECT_EQ(in.u32(), 0u);
    const uint32_t count = in.u16();
    ASSERT_EQ(count, 9u);
    EXPECT_EQ(signedWord(in.u16()), 10);
    EXPECT_EQ(signedWord(in.u16()), 20);
    EXPECT_EQ(signedWord(in.u16()), 200);
    EXPECT_EQ(signedWord(in.u16()), 120);
    EXPECT_EQ(in.nameField(), "");
    EXPECT_EQ(in.nameField(), "");
    EXPECT_EQ(in.wide(), "Test Dialog");
    EXPECT_EQ(in.u16(), 8u);
    EXPECT_EQ(in.wide(), "MS Sans Serif");

    const DialogItem expected[] = {
        {0x50020000, 0, 0, 7, 9, 40, 8, 0xFFFF, "#130", "&Name:"},                     // LTEXT, WS_GROUP
        {0x50810080, 0, 0, 50, 7, 100, 12, IDC_TEST_NAME, "#129", ""},                 // EDITTEXT
        {0x50000011, 0, 0, 7, 25, 80, 50, IDC_TEST_LIST, "#131", ""},                  // LISTBOX, NOT WS_BORDER
        {0x50210003, 0, 0, 95, 25, 60, 60, IDC_TEST_KIND, "#133", ""},                 // COMBOBOX
        {0x50020009, 0, 0, 95, 45, 50, 10, IDC_TEST_FIRST, "#128", "&First"},          // AUTORADIOBUTTON
        {0x50000009, 0, 0, 95, 57, 50, 10, IDC_TEST_SECOND, "#128", "&Second"},
        {0x50010000, 0, 0, 95, 70, 40, 12, IDC_TEST_COUNT, "TSL60_Numbox", ""},        // custom class
        {0x50010001, 0, 0, 143, 95, 50, 14, 1, "#128", "OK"},                       // DEFPUSHBUTTON
        {0x50010000, 0, 0, 87, 95, 50, 14, 2, "#128", "Cancel"},
    };
    for (const DialogItem& want : expected) {
        in.align(4);
        DialogItem item{};
        item.style = in.u32();
        item.exStyle = in.u32();
        item.x = signedWord(in.u16());
        item.y = signedWord(in.u16());
        item.cx = signedWord(in.u16());
        item.cy = signedWord(in.u16());
        item.id = in.u16();
        item.className = in.nameField();
        item.title = in.nameField();
        EXPECT_EQ(in.u16(), 0u); // no creation data
        expectItem(item, want);
    }
    EXPECT_TRUE(in.atEnd());
}

TEST_F(ResourceTest, ExtendedDialogTemplateHasHelpIdsFontWeightAndDwordIds)
{
    TemplateReader in = resource(RT_DIALOG, MAKEINTRESOURCE(IDD_TEST_DIALOGEX));
    EXPECT_EQ(in.u16(), 1u);
    EXPECT_EQ(in.u16(), 0xFFFFu);
    EXPECT_EQ(in.u32(), 77u);         // help id
    EXPECT_EQ(in.u32(), 0x400u);      // WS_EX_CONTEXTHELP
    EXPECT_EQ(in.u32(), 0x80C00840u); // DS_SETFONT | DS_CENTER | WS_POPUP | WS_CAPTION
    ASSERT_EQ(in.u16(), 3u);
    for (int expected : {0, 0, 160, 60})
        EXPECT_EQ(signedWord(in.u16()), expected);
    EXPECT_EQ(in.nameField(), "");
    EXPECT_EQ(in.nameField(), "");
    EXPECT_EQ(in.wide(), "Extended");
    EXPECT_EQ(in.u16(), 9u);
    EXPECT_EQ(in.u16(), 700u);
    EXPECT_EQ(in.u8(), 1u);
    EXPECT_EQ(in.u8(), 0u);
    EXPECT_EQ(in.wide(), "Arial");

    const DialogItem expected[] = {
        {0x50010003, 0x20000, 1234, 5, 5, 60, 10, 7, "#128", "Check"}, // "Button" becomes the ordinal
        {0x50000003, 0, 0, 80, 5, 0, 0, 0xFFFFFFFF, "#130", "#501"},    // ICON by number
        {0x50000007, 0, 0, 5, 20, 150, 35, 0xFFFFFFFF, "#128", "Group"},
    };
    for (const DialogItem& want : expected) {
        in.align(4);
        DialogItem item{};
        item.helpId = in.u32();
        item.exStyle = in.u32();
        item.style = in.u32();
        item.x = signedWord(in.u16());
        item.y = signedWord(in.u16());
        item.cx = signedWord(in.u16());
        item.cy = signedWord(in.u16());
        item.id = in.u32();
        item.className = in.nameField();
        item.title = in.nameField();
        EXPECT_EQ(in.u16(), 0u);
        expectItem(item, want);
    }
    EXPECT_TRUE(in.atEnd());
}

// One line per item: depth, flags, id and text, read from a classic menu template.
void readMenuItems(TemplateReader& in, int depth, std::vector<std::string>& lines)
{
    for (;;) {
        const uint32_t flags = in.u16();
        const bool popup = flags & 0x10;
        const uint32_t id = popup ? 0 : in.u16();
        char line[128];
        snprintf(line, sizeof line, "%d %04x %04x %s", depth, flags, id, in.wide().c_str());
        lines.push_back(line);
        if (popup)
            readMenuItems(in, depth + 1, lines);
        if (flags & 0x80)
            return;
    }
}

TEST_F(ResourceTest, MenuTemplateNestsPopupsAndMarksLastItems)
{
    TemplateReader in = resource(RT_MENU, MAKEINTRESOURCE(IDM_TEST_MENU));
    EXPECT_EQ(in.u16(), 0u);
    EXPECT_EQ(in.u16(), 0u);
    std::vector<std::string> lines;
    readMenuItems(in, 0, lines);
    const std::vector<std::string> expected = {
        "0 0010 0000 &File",
        "1 0000 9001 &Open...\tCtrl+O",
        "1 0001 9002 &Save",
        "1 0000 0000 ",
        "1 0080 9003 E&xit",
        "0 0010 0000 F&ormat",
        "1 0088 9010 &Bold",
        "0 4080 9020 &About",
    };
    EXPECT_EQ(lines, expected);
    EXPECT_TRUE(in.atEnd());
}

TEST_F(ResourceTest, ExtendedMenuTemplateHasTypesStatesAndHelpIds)
{
    TemplateReader in = resource(RT_MENU, MAKEINTRESOURCE(IDM_TEST_MENUEX));
    EXPECT_EQ(in.u16(), 1u);
    EXPECT_EQ(in.u16(), 4u);
    EXPECT_EQ(in.u32(), 0u);
    struct Item {
        uint32_t type, state, id, resInfo;
        const char* text;
    };
    const Item expected[] = {
        {0, 0, 0, 0x81, "&File"},
        {0, 0x1000, ID_TEST_OPEN, 0, "&Open"},
        {0x800, 0, 0, 0, ""},
        {0, 0, ID_TEST_EXIT, 0x80, "E&xit"},
    };
    for (const Item& want : expected) {
        EXPECT_EQ(in.u32(), want.type) << want.text;
        EXPECT_EQ(in.u32(), want.state) << want.text;
        EXPECT_EQ(in.u32(), want.id) << want.text;
        EXPECT_EQ(in.u16(), want.resInfo) << want.text;
        EXPECT_EQ(in.wide(), want.text);
        in.align(4);
        if (want.resInfo & 1) {
            EXPECT_EQ(in.u32(), 55u); // the popup's help id
        }
    }
    EXPECT_TRUE(in.atEnd());
}

TEST_F(ResourceTest, AcceleratorTableHasEightByteEntriesAndMarksTheLast)
{
    TemplateReader in = resource(RT_ACCELERATOR, MAKEINTRESOURCE(IDA_TEST));
    const uint32_t expected[][3] = {
        {0x00, 0x0F, ID_TEST_OPEN},  // "^O": the control character
        {0x10, 's', ID_TEST_SAVE},   // ASCII, ALT
        {0x11, 0x73, ID_TEST_EXIT},  // VK_F4, VIRTKEY, ALT
        {0x8F, 'B', ID_TEST_BOLD},   // VIRTKEY, CONTROL, SHIFT, NOINVERT, last
    };
    for (const auto& entry : expected) {
        EXPECT_EQ(in.u16(), entry[0]);
        EXPECT_EQ(in.u16(), entry[1]);
        EXPECT_EQ(in.u16(), entry[2]);
        EXPECT_EQ(in.u16(), 0u);
    }
    EXPECT_TRUE(in.atEnd());
}

TEST_F(ResourceTest, DataBlocksHoldSizedNumbersAndStrings)
{
    const std::vector<BYTE> rcdata = {1, 0, 2, 0, 0, 0, 3, 5, 4, 9, 8, 7, 6, 'a', 'b', 0, 'c', 0};
    const std::vector<BYTE> helpMap = {0xE9, 0x03, 0x01, 0x00, 0x02, 0x00, 0, 0, 0, 0, 0, 0};
    struct Case {
        LPCSTR type;
        LPCSTR name;
        const std::vector<BYTE>* bytes;
    };
    const Case cases[] = {
        {RT_RCDATA, MAKEINTRESOURCE(IDR_TEST_DATA), &rcdata},
        {RT_RCDATA, "#400", &rcdata},
        {MAKEINTRESOURCE(RT_TEST_HELPMAP), MAKEINTRESOURCE(IDR_TEST_HELPMAP), &helpMap},
    };
    for (const Case& c : cases) {
        HRSRC found = FindResource(m_library, c.name, c.type);
        ASSERT_NE(found, nullptr);
        ASSERT_EQ(SizeofResource(m_library, found), c.bytes->size());
        const BYTE* data = static_cast<const BYTE*>(LockResource(LoadResource(m_library, found)));
        EXPECT_EQ(std::vector<BYTE>(data, data + c.bytes->size()), *c.bytes);
    }
    // A named resource from a file, found ignoring case.
    HRSRC named = FindResource(m_library, "Named_Data", RT_RCDATA);
    ASSERT_NE(named, nullptr);
    EXPECT_EQ(SizeofResource(m_library, named), 134u); // the whole file
    EXPECT_EQ(memcmp(LockResource(LoadResource(m_library, named)), "BM", 2), 0);
}

TEST_F(ResourceTest, ImagesArePackedDibsAndIconGroups)
{
    TemplateReader bitmap = resource(RT_BITMAP, MAKEINTRESOURCE(IDB_TEST));
    EXPECT_EQ(bitmap.u32(), 40u);
    EXPECT_EQ(bitmap.u32(), 6u);
    EXPECT_EQ(bitmap.u32(), 4u);
    EXPECT_EQ(bitmap.u16(), 1u);
    EXPECT_EQ(bitmap.u16(), 24u);

    TemplateReader group = resource(RT_GROUP_ICON, MAKEINTRESOURCE(IDI_TEST));
    EXPECT_EQ(group.u16(), 0u);
    EXPECT_EQ(group.u16(), 1u);
    ASSERT_EQ(group.u16(), 2u);
    for (uint32_t size : {16u, 8u}) {
        EXPECT_EQ(group.u8(), size);
        EXPECT_EQ(group.u8(), size);
        group.u16();
        EXPECT_EQ(group.u16(), 1u);  // planes
        EXPECT_EQ(group.u16(), 32u); // bits
        const uint32_t bytes = group.u32();
        const uint32_t id = group.u16();
        HRSRC image = FindResource(m_library, MAKEINTRESOURCE(id), RT_ICON);
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(SizeofResource(m_library, image), bytes);
        TemplateReader dib(LockResource(LoadResource(m_library, image)), bytes);
        EXPECT_EQ(dib.u32(), 40u);
        EXPECT_EQ(dib.u32(), size);
        EXPECT_EQ(dib.u32(), 2 * size); // colour rows and mask
    }

    TemplateReader cursors = resource(RT_GROUP_CURSOR, MAKEINTRESOURCE(IDCUR_TEST));
    EXPECT_EQ(cursors.u16(), 0u);
    EXPECT_EQ(cursors.u16(), 2u);
    ASSERT_EQ(cursors.u16(), 1u);
    EXPECT_EQ(cursors.u16(), 8u);
    EXPECT_EQ(cursors.u16(), 16u);
    cursors.u16();
    cursors.u16();
    cursors.u32();
    TemplateReader cursor = resource(RT_CURSOR, MAKEINTRESOURCE(cursors.u16()));
    EXPECT_EQ(cursor.u16(), 3u); // hot spot
    EXPECT_EQ(cursor.u16(), 5u);
    EXPECT_EQ(cursor.u32(), 40u);
}

TEST_F(ResourceTest, LookupFailuresNameTheirCause)
{
    struct Case {
        LPCSTR type;
        LPCSTR name;
        DWORD error;
    };
    const Case cases[] = {
        {RT_DIALOG, MAKEINTRESOURCE(999), ERROR_RESOURCE_NAME_NOT_FOUND},
        {MAKEINTRESOURCE(0x2000), MAKEINTRESOURCE(1), ERROR_RESOURCE_TYPE_NOT_FOUND},
        {"NOSUCHTYPE", MAKEINTRESOURCE(1), ERROR_RESOURCE_TYPE_NOT_FOUND},
        {RT_RCDATA, "NOSUCHNAME", ERROR_RESOURCE_NAME_NOT_FOUND},
        {RT_RCDATA, "#99999", ERROR_RESOURCE_NAME_NOT_FOUND},
        {RT_RCDATA, "", ERROR_RESOURCE_NAME_NOT_FOUND},
    };
    for (const Case& c : cases) {
        SetLastError(0);
        EXPECT_EQ(FindResource(m_library, c.name, c.type), nullptr);
        EXPECT_EQ(GetLastError(), c.error);
    }
    EXPECT_NE(FindResourceEx(m_library, RT_DIALOG, MAKEINTRESOURCE(IDD_TEST_DIALOG), MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US)), nullptr);
    EXPECT_EQ(FindResourceEx(m_library, RT_DIALOG, MAKEINTRESOURCE(IDD_TEST_DIALOG), MAKELANGID(0x07, 0x01)), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_LANG_NOT_FOUND));

    // A resource handle is only good with its own module.
    HRSRC dialog = FindResource(m_library, MAKEINTRESOURCE(IDD_TEST_DIALOG), RT_DIALOG);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(LoadResource(nullptr, dialog), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    EXPECT_EQ(SizeofResource(m_library, reinterpret_cast<HRSRC>(reinterpret_cast<char*>(dialog) + 1)), 0u);
    EXPECT_EQ(FindResource(reinterpret_cast<HMODULE>(0x7F000000), MAKEINTRESOURCE(1), RT_DIALOG), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

TEST_F(ResourceTest, FreedLibraryNoLongerAnswers)
{
    HMODULE second = LoadLibrary("vsttest.dll");
    ASSERT_EQ(second, m_library); // the same module, one more reference
    ASSERT_TRUE(FreeLibrary(second));
    char text[32];
    EXPECT_GT(LoadString(m_library, IDS_TEST_HELLO, text, sizeof text), 0);

    ASSERT_TRUE(FreeLibrary(m_library));
    EXPECT_EQ(LoadString(m_library, IDS_TEST_HELLO, text, sizeof text), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    m_library = LoadLibrary("VstTest");
}

TEST(ProgramResources, OwnStringTableNamesTheLibrary)
{
    // As at start-up: string 1139 of the program's own table names the resource library.
    char name[32];
    ASSERT_EQ(LoadString(nullptr, IDS_PROGRAM_LIBRARY, name, sizeof name), 7);
    EXPECT_STREQ(name, "VstTest");
    char same[32];
    EXPECT_EQ(LoadString(GetModuleHandle(nullptr), IDS_PROGRAM_LIBRARY, same, sizeof same), 7);
    HMODULE library = LoadLibrary(name);
    ASSERT_NE(library, nullptr);
    char hello[32];
    EXPECT_EQ(LoadString(library, IDS_TEST_HELLO, hello, sizeof hello), 16);
    // The program's table is not the library's.
    EXPECT_EQ(LoadString(nullptr, IDS_TEST_HELLO, hello, sizeof hello), 0);
    FreeLibrary(library);
}

// ---- version records ----

std::string moduleFileName(HMODULE module)
{
    char path[MAX_PATH];
    const DWORD length = GetModuleFileName(module, path, sizeof path);
    EXPECT_GT(length, 0u);
    return std::string(path, length);
}

std::vector<BYTE> versionBlock(const std::string& fileName)
{
    DWORD handle = 7;
    const DWORD size = GetFileVersionInfoSize(fileName.c_str(), &handle);
    EXPECT_GT(size, 0u) << fileName << " error " << GetLastError();
    EXPECT_EQ(handle, 0u);
    std::vector<BYTE> block(size);
    EXPECT_TRUE(GetFileVersionInfo(fileName.c_str(), 0, size, block.data()));
    return block;
}

std::string queryText(const std::vector<BYTE>& block, const char* path)
{
    LPVOID value = nullptr;
    UINT length = 0;
    if (!VerQueryValue(block.data(), path, &value, &length))
        return "<none>";
    EXPECT_EQ(strlen(static_cast<const char*>(value)) + 1, length) << path;
    return static_cast<const char*>(value);
}

TEST_F(ResourceTest, VersionRecordAnswersFixedInfoTranslationAndTexts)
{
    const std::vector<BYTE> block = versionBlock(moduleFileName(m_library));
    LPVOID value = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValue(block.data(), "\\", &value, &length));
    ASSERT_EQ(length, sizeof(VS_FIXEDFILEINFO));
    VS_FIXEDFILEINFO fixed;
    memcpy(&fixed, value, sizeof fixed);
    EXPECT_EQ(fixed.dwSignature, static_cast<DWORD>(VS_FFI_SIGNATURE));
    EXPECT_EQ(fixed.dwFileVersionMS, 0x00060000u);
    EXPECT_EQ(fixed.dwFileVersionLS, (12u << 16) | 345u);
    EXPECT_EQ(fixed.dwProductVersionMS, 0x00060000u);
    EXPECT_EQ(fixed.dwFileOS, 0x40004u);
    EXPECT_EQ(fixed.dwFileType, 2u);

    ASSERT_TRUE(VerQueryValue(block.data(), "\\VarFileInfo\\Translation", &value, &length));
    ASSERT_EQ(length, 4u);
    WORD translation[2];
    memcpy(translation, value, sizeof translation);
    EXPECT_EQ(translation[0], 0x409);
    EXPECT_EQ(translation[1], 1252);

    // The lookup the system information page makes, built from the translation.
    char path[64];
    snprintf(path, sizeof path, "\\StringFileInfo\\%04x%04x\\FileVersion", translation[0], translation[1]);
    EXPECT_EQ(queryText(block, path), "6.0.12");
    EXPECT_EQ(queryText(block, "\\stringfileinfo\\040904E4\\PRODUCTNAME"), "VstTest");
    EXPECT_EQ(queryText(block, "\\StringFileInfo\\040904e4\\CompanyName"), "Test Makers");
    EXPECT_EQ(queryText(block, "\\StringFileInfo\\040904e4\\Comments"), "<none>");
    EXPECT_EQ(queryText(block, "\\StringFileInfo\\04070000\\FileVersion"), "<none>");
}

TEST(VersionInfo, ProgramFileAnswersFromItsOwnResources)
{
    const std::vector<BYTE> block = versionBlock(moduleFileName(nullptr));
    LPVOID value = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValue(block.data(), "\\", &value, &length));
    VS_FIXEDFILEINFO fixed;
    memcpy(&fixed, value, sizeof fixed);
    EXPECT_EQ(fixed.dwFileVersionMS, 0x00010002u);
    EXPECT_EQ(fixed.dwFileVersionLS, 0x00030004u);
}

class VersionFiles : public DriveTest {};

TEST_F(VersionFiles, FilesWithoutRecordsAndShortBuffersFail)
{
    WriteHostFile(host("plain.txt"), "just text");
    SetLastError(0);
    EXPECT_EQ(GetFileVersionInfoSize("D:\\plain.txt", nullptr), 0u);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_DATA_NOT_FOUND));
    EXPECT_EQ(GetFileVersionInfoSize("D:\\missing.dll", nullptr), 0u);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));

    const std::string library = moduleFileName(nullptr);
    const DWORD size = GetFileVersionInfoSize(library.c_str(), nullptr);
    std::vector<BYTE> block(size);
    EXPECT_FALSE(GetFileVersionInfo(library.c_str(), 0, size - 1, block.data()));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
}

// ---- damaged library files ----

// A small library written field by field: a numbered string block, a named RCDATA and a
// version record supplied by the test.
struct LibraryImage {
    std::vector<BYTE> bytes;
    void u16(uint32_t v)
    {
        bytes.push_back(static_cast<BYTE>(v));
        bytes.push_back(static_cast<BYTE>(v >> 8));
    }
    void u32(uint32_t v)
    {
        u16(v & 0xFFFF);
        u16(v >> 16);
    }
    void put32(size_t at, uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            bytes.at(at + i) = static_cast<BYTE>(v >> (8 * i));
    }
};

constexpr size_t kFirstEntry = 16;
constexpr size_t kEntry = 20;

LibraryImage makeLibrary(const std::vector<BYTE>& stringBlock, const std::vector<BYTE>& version)
{
    LibraryImage image;
    image.bytes = {'V', 'R', 'E', 'S'};
    image.u16(1);
    image.u16(0);
    image.u32(3);
    image.u32(0); // size, patched below
    const uint32_t nameOffset = 16 + 3 * 20;
    const uint32_t stringOffset = nameOffset + 8; // "MYDATA\0" and one byte of padding
    const uint32_t dataOffset = stringOffset + ((static_cast<uint32_t>(stringBlock.size()) + 3) & ~3u);
    const uint32_t versionOffset = dataOffset + 4;
    const auto entry = [&](uint32_t type, uint32_t name, uint32_t offset, size_t size) {
        image.u32(type);
        image.u32(name);
        image.u16(0x409);
        image.u16(0);
        image.u32(offset);
        image.u32(static_cast<uint32_t>(size));
    };
    entry(6, 1, stringOffset, stringBlock.size());
    entry(10, platform::kResourceNameFlag | nameOffset, dataOffset, 4);
    entry(16, 1, versionOffset, version.size());
    for (char c : std::string("MYDATA\0\0", 8))
        image.bytes.push_back(static_cast<BYTE>(c));
    image.bytes.insert(image.bytes.end(), stringBlock.begin(), stringBlock.end());
    while (image.bytes.size() % 4)
        image.bytes.push_back(0);
    for (BYTE b : {1, 2, 3, 4})
        image.bytes.push_back(b);
    image.bytes.insert(image.bytes.end(), version.begin(), version.end());
    image.put32(12, static_cast<uint32_t>(image.bytes.size()));
    return image;
}

// A string block whose first string is "ok" and the other fifteen empty.
std::vector<BYTE> goodStringBlock()
{
    std::vector<BYTE> block = {2, 0, 'o', 0, 'k', 0};
    block.resize(block.size() + 30, 0);
    return block;
}

// A version record with only its root node and fixed information.
std::vector<BYTE> goodVersion()
{
    LibraryImage node;
    const std::u16string key = u"VS_VERSION_INFO";
    const uint32_t keyEnd = 6 + 2 * (static_cast<uint32_t>(key.size()) + 1);
    const uint32_t valueAt = (keyEnd + 3) & ~3u;
    node.u16(valueAt + 52);
    node.u16(52);
    node.u16(0);
    for (char16_t c : key)
        node.u16(c);
    node.u16(0);
    while (node.bytes.size() < valueAt)
        node.bytes.push_back(0);
    node.u32(0xFEEF04BD);
    for (int i = 0; i < 12; ++i)
        node.u32(i == 1 ? 0x00070000 : 0);
    return node.bytes;
}

class DamagedLibrary : public DriveTest {
protected:
    HMODULE load(const LibraryImage& image)
    {
        WriteHostFile(host("Broken.res"), std::string(image.bytes.begin(), image.bytes.end()));
        return LoadLibrary("D:\\Broken.dll");
    }
};

TEST_F(DamagedLibrary, WellFormedLibraryLoadsFromAFolder)
{
    HMODULE module = load(makeLibrary(goodStringBlock(), goodVersion()));
    ASSERT_NE(module, nullptr) << GetLastError();
    char text[8];
    EXPECT_EQ(LoadString(module, 0, text, sizeof text), 2);
    EXPECT_STREQ(text, "ok");
    HRSRC data = FindResource(module, "mydata", RT_RCDATA);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(SizeofResource(module, data), 4u);
    EXPECT_EQ(GetProcAddress(module, "Anything"), nullptr);
    EXPECT_EQ(moduleFileName(module), "D:\\Broken.res");
    EXPECT_EQ(GetFileVersionInfoSize("D:\\Broken.res", nullptr), 2 * static_cast<DWORD>(goodVersion().size()));
    EXPECT_TRUE(FreeLibrary(module));
}

TEST_F(DamagedLibrary, DamagedContainersAreRefused)
{
    struct Case {
        const char* defect;
        void (*damage)(LibraryImage&);
    };
    const Case cases[] = {
        {"empty file", [](LibraryImage& i) { i.bytes.clear(); }},
        {"cut header", [](LibraryImage& i) { i.bytes.resize(10); }},
        {"bad magic", [](LibraryImage& i) { i.bytes[0] = 'X'; }},
        {"unknown version", [](LibraryImage& i) { i.bytes[4] = 2; }},
        {"size field differs", [](LibraryImage& i) { i.put32(12, static_cast<uint32_t>(i.bytes.size()) + 1); }},
        {"cut file", [](LibraryImage& i) { i.bytes.pop_back(); i.put32(12, static_cast<uint32_t>(i.bytes.size())); }},
        {"entry count beyond the file", [](LibraryImage& i) { i.put32(8, 0x10000000); }},
        {"data offset beyond the file", [](LibraryImage& i) { i.put32(kFirstEntry + 12, 0x7FFFFFFC); }},
        {"data size beyond the file", [](LibraryImage& i) { i.put32(kFirstEntry + 16, 0xFFFFFFF0); }},
        {"unaligned data", [](LibraryImage& i) { i.put32(kFirstEntry + 12, 17); }},
        {"name offset beyond the file", [](LibraryImage& i) { i.put32(kFirstEntry + kEntry + 4, platform::kResourceNameFlag | 0x7FFFFFF); }},
        {"name without terminator", [](LibraryImage& i) {
             i.put32(kFirstEntry + kEntry + 4, platform::kResourceNameFlag | static_cast<uint32_t>(i.bytes.size() - 1));
             i.bytes.back() = 'A';
         }},
        {"empty name", [](LibraryImage& i) { i.put32(kFirstEntry + kEntry + 4, platform::kResourceNameFlag | 82); }},
        {"lower-case name", [](LibraryImage& i) { i.bytes[76] = 'm'; }},
        {"number above 16 bits", [](LibraryImage& i) { i.put32(kFirstEntry + 4, 0x10000); }},
        {"two equal entries", [](LibraryImage& i) {
             i.put32(kFirstEntry + 2 * kEntry, 6);
             i.put32(kFirstEntry + 2 * kEntry + 4, 1);
         }},
    };
    for (const Case& c : cases) {
        LibraryImage image = makeLibrary(goodStringBlock(), goodVersion());
        c.damage(image);
        SetLastError(0);
        HMODULE module = load(image);
        EXPECT_EQ(module, nullptr) << c.defect;
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_BAD_EXE_FORMAT)) << c.defect;
        if (module)
            FreeLibrary(module);
    }
}

// Every byte of a library (with a string table and a version record of several nodes) damaged
// in turn: the library is refused or every read of it stays within its bounds.
TEST_F(DamagedLibrary, EveryDamagedByteIsRefusedOrReadSafely)
{
    HMODULE testLibrary = LoadLibrary("VstTest");
    ASSERT_NE(testLibrary, nullptr);
    const std::string good = testing_support::ReadHostFile(platform::PathToHost(moduleFileName(testLibrary).c_str()));
    FreeLibrary(testLibrary);
    ASSERT_GT(good.size(), 16u);
    size_t refused = 0;
    for (size_t at = 0; at < good.size(); at += 5) {
        for (BYTE value : {BYTE(0xFF), BYTE(good[at] ^ 0x10)}) {
            LibraryImage image;
            image.bytes.assign(good.begin(), good.end());
            image.bytes[at] = value;
            HMODULE module = load(image);
            if (!module) {
                ++refused;
                continue;
            }
            char text[300];
            for (UINT id : {1u, 2u, 17u, 300u, 65535u})
                LoadString(module, id, text, sizeof text);
            for (LPCSTR type : {RT_DIALOG, RT_MENU, RT_ACCELERATOR, RT_RCDATA, RT_GROUP_ICON}) {
                for (int name : {100, 101, 200, 201, 300, 400, 501}) {
                    HRSRC found = FindResource(module, MAKEINTRESOURCE(name), type);
                    if (found) {
                        const BYTE* data = static_cast<const BYTE*>(LockResource(LoadResource(module, found)));
                        const DWORD size = SizeofResource(module, found);
                        volatile BYTE sum = 0;
                        for (DWORD i = 0; i < size; ++i)
                            sum = static_cast<BYTE>(sum + data[i]);
                    }
                }
            }
            const DWORD size = GetFileVersionInfoSize("D:\\Broken.res", nullptr);
            if (size) {
                std::vector<BYTE> block(size);
                ASSERT_TRUE(GetFileVersionInfo("D:\\Broken.res", 0, size, block.data()));
                LPVOID value = nullptr;
                UINT length = 0;
                for (const char* path : {"\\", "\\VarFileInfo\\Translation", "\\StringFileInfo\\040904e4\\FileVersion",
                                         "\\StringFileInfo\\040904e4\\CompanyName", "\\StringFileInfo"}) {
                    if (VerQueryValue(block.data(), path, &value, &length) && length) {
                        const BYTE* bytes = static_cast<const BYTE*>(value);
                        ASSERT_GE(bytes, block.data());
                        ASSERT_LE(bytes + length, block.data() + block.size()) << path;
                    }
                }
            }
            FreeLibrary(module);
        }
    }
    EXPECT_GT(refused, 0u);
}

TEST_F(DamagedLibrary, DamagedStringBlocksAndVersionRecordsReadAsMissing)
{
    std::vector<BYTE> longString = {5, 0, 'a', 0}; // claims five characters, holds one
    std::vector<BYTE> brokenVersion = goodVersion();
    brokenVersion[0] = 0xFF; // node longer than the resource
    HMODULE module = load(makeLibrary(longString, brokenVersion));
    ASSERT_NE(module, nullptr);
    char text[8] = "x";
    EXPECT_EQ(LoadString(module, 0, text, sizeof text), 0);
    EXPECT_STREQ(text, "");
    EXPECT_EQ(LoadString(module, 15, text, sizeof text), 0); // beyond the cut block
    EXPECT_EQ(GetFileVersionInfoSize("D:\\Broken.res", nullptr), 0u);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_BAD_FORMAT));
    FreeLibrary(module);

    std::vector<BYTE> badSignature = goodVersion();
    badSignature[40] ^= 0xFF;
    module = load(makeLibrary(goodStringBlock(), badSignature));
    ASSERT_NE(module, nullptr);
    EXPECT_EQ(GetFileVersionInfoSize("D:\\Broken.res", nullptr), 0u);
    FreeLibrary(module);
}

} // namespace
