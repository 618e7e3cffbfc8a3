#include <gtest/gtest.h>

#include <string>

#include "bars/aclfile.h"
#include "bars/keyboardmanager.h"
#include "bars/uiappinfo.h"
#include "foundation/res.h"
#include "platform/system/modules.h"
#include "platform/system/paths.h"
#include "platform/system/profile.h"
#include "platform/window/menu.h"
#include "platform/window/testhooks.h"
#include "platform/window/winuser.h"
#include "tests/bars/bars_test_util.h"
#include "tests/support/tempdir.h"

namespace {

// A menu of two pop-ups: File (New, Save with the C mark, a separator, a nested pop-up, Exit)
// and Edit (Undo, Cut).
HMENU makeMenu()
{
    HMENU bar = CreateMenu();
    HMENU file = CreatePopupMenu();
    AppendMenu(file, MF_STRING, 100, "&New\tctrl+n");
    AppendMenu(file, MF_STRING, 101, "&Save\tCtrl+S C");
    AppendMenu(file, MF_SEPARATOR, 0, nullptr);
    HMENU nested = CreatePopupMenu();
    AppendMenu(nested, MF_STRING, 110, "Deep");
    AppendMenu(file, MF_POPUP, reinterpret_cast<UINT_PTR>(nested), "More");
    AppendMenu(file, MF_STRING, 102, "E&xit");
    AppendMenu(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), "&File");
    HMENU edit = CreatePopupMenu();
    AppendMenu(edit, MF_STRING, 200, "&Undo\tc");
    AppendMenu(edit, MF_STRING, 201, "Cu&t");
    AppendMenu(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(edit), "&Edit");
    return bar;
}

class KeyboardManagerTest : public bars_test::UiLayerTest {};

TEST_F(KeyboardManagerTest, BuiltInSetFollowsMenuOrderAndDropsTakenKeys)
{
    WKeyboardManager manager(nullptr);
    HMENU menu = makeMenu();
    std::vector<ACCEL> accels = {
        {FVIRTKEY | FCONTROL, 'N', 100},
        {0, 19, 101},  // Ctrl+S given as a control character
        {FVIRTKEY | FCONTROL, 'N', 200},  // the same keystroke again: the first one keeps it
        {FVIRTKEY | FALT | FSHIFT, 0x08, 200},
        {FVIRTKEY, 0x2E, 201},
        {FVIRTKEY, 0x75, 110},  // a command of a nested pop-up gets no record
    };
    manager.BuildDefaultRecordsFrom(menu, accels);
    DestroyMenu(menu);

    const struct {
        const char* category;
        const char* command;
        uint32_t ctrl, alt, shift;
        uint16_t key, commandId;
        uint32_t flag;
    } expected[] = {
        {"File", "New", 1, 0, 0, 'N', 100, 0},
        {"File", "Save", 1, 0, 0, 'S', 101, 1},
        {"Edit", "Undo", 0, 1, 1, 0x08, 200, 0},
        {"Edit", "Cut", 0, 0, 0, 0x2E, 201, 0},
    };
    const KeyList& list = manager.GetKeyList();
    ASSERT_EQ(list.size(), 1 + std::size(expected));
    EXPECT_EQ(AclCheckHeader(list, bars_test::kTitle, bars_test::kVersion), 0u);
    for (size_t i = 0; i < std::size(expected); ++i) {
        const KeyRecord& r = list[i + 1];
        const auto& e = expected[i];
        EXPECT_STREQ(r.category, e.category) << i;
        EXPECT_STREQ(r.command, e.command) << i;
        EXPECT_EQ(r.ctrl, e.ctrl) << i;
        EXPECT_EQ(r.alt, e.alt) << i;
        EXPECT_EQ(r.shift, e.shift) << i;
        EXPECT_EQ(r.keys[0], e.key) << i;
        EXPECT_EQ(r.keys[1], 0) << i;
        EXPECT_EQ(r.commandId, e.commandId) << i;
        EXPECT_EQ(r.menuTextFlag, e.flag) << i;
    }
}

TEST_F(KeyboardManagerTest, AcceleratorTableTakesSingleKeysOnly)
{
    WKeyboardManager manager(nullptr);
    KeyList& list = manager.GetKeyList();
    const struct {
        uint32_t ctrl, shift, alt;
        uint16_t key0, key1, command;
        bool entry;
        BYTE flags;
    } cases[] = {
        {1, 0, 0, 'N', 0, 100, true, 0x0B},  {0, 1, 0, 'N', 0, 101, true, 0x07},
        {0, 0, 1, 'N', 0, 102, true, 0x13},  {1, 1, 0, 'N', 0, 103, true, 0x0F},
        {1, 0, 1, 'N', 0, 104, true, 0x1B},  {0, 1, 1, 'N', 0, 105, true, 0x17},
        {1, 1, 1, 'N', 0, 106, true, 0x1F},  {0, 0, 0, 0x74, 0, 107, true, 0x03},
        {1, 0, 0, 'K', 'B', 108, false, 0},  {1, 0, 0, 'Q', 0, 0, false, 0},
        {1, 0, 0, 0, 0, 109, false, 0},
    };
    ACCEL initial{FVIRTKEY, 'A', 1};
    HACCEL table = CreateAcceleratorTable(&initial, 1);
    ASSERT_NE(table, nullptr);
    HACCEL target = table;
    ASSERT_EQ(manager.Initialise(&target, 475, 0, 0), 1);  // loads the built-in set; replaced below
    list.clear();
    list.push_back(KeyRecordMakeHeader(bars_test::kTitle, bars_test::kVersion));
    for (const auto& c : cases) {
        KeyRecord r;
        r.ctrl = c.ctrl;
        r.shift = c.shift;
        r.alt = c.alt;
        r.keys[0] = c.key0;
        r.keys[1] = c.key1;
        r.commandId = c.command;
        list.push_back(r);
    }
    manager.RebuildAcceleratorTable();
    std::vector<ACCEL> entries = manager.GetAccelEntries();
    size_t n = 0;
    for (const auto& c : cases) {
        if (!c.entry)
            continue;
        ASSERT_LT(n, entries.size());
        EXPECT_EQ(entries[n].fVirt, c.flags) << c.command;
        EXPECT_EQ(entries[n].cmd, c.command);
        EXPECT_EQ(entries[n].key, c.key0);
        ++n;
    }
    EXPECT_EQ(entries.size(), n);
    ASSERT_NE(target, nullptr) << "a set without single keys must not stop later tables";
    ACCEL installed[16];
    EXPECT_EQ(CopyAcceleratorTable(target, installed, 16), static_cast<int>(n));
    DestroyAcceleratorTable(target);
}

TEST_F(KeyboardManagerTest, AcceleratorTableHoldsAtMostFiveHundredEntries)
{
    WKeyboardManager manager(nullptr);
    KeyList& list = manager.GetKeyList();
    list.push_back(KeyRecordMakeHeader(bars_test::kTitle, bars_test::kVersion));
    for (uint16_t i = 0; i < 520; ++i) {
        KeyRecord r;
        r.ctrl = 1;
        r.keys[0] = 'A';
        r.commandId = static_cast<uint16_t>(1000 + i);
        list.push_back(r);
    }
    manager.RebuildAcceleratorTable();
    ASSERT_EQ(manager.GetAccelEntries().size(), 500u);
    EXPECT_EQ(manager.GetAccelEntries().back().cmd, 1499);
}

TEST_F(KeyboardManagerTest, ShortcutTextsComeFromTheFirstRecordOfACommand)
{
    WKeyboardManager manager(nullptr);
    KeyList& list = manager.GetKeyList();
    list.push_back(KeyRecordMakeHeader(bars_test::kTitle, bars_test::kVersion));
    list[0].commandId = 300;  // the header never counts
    list[0].keys[0] = 'H';
    KeyRecord first;
    first.ctrl = first.shift = 1;
    first.keys[0] = 'Z';
    first.commandId = 300;
    KeyRecord second = first;
    second.keys[0] = 'Y';
    KeyRecord sequence;
    sequence.alt = 1;
    sequence.keys[0] = 'K';
    sequence.keys[1] = '7';
    sequence.commandId = 301;
    list.insert(list.end(), {first, second, sequence});

    std::string text = "old";
    EXPECT_FALSE(manager.GetShortcutText(300, text)) << "the map is empty until rebuilt";
    EXPECT_EQ(text, "");
    manager.RebuildCommandMap();
    const std::string ctrl = ResLoadString(21599), shift = ResLoadString(21600), alt = ResLoadString(21601);
    EXPECT_TRUE(manager.GetShortcutText(300, text));
    EXPECT_EQ(text, "\t" + ctrl + "+" + shift + "+Z");
    EXPECT_TRUE(manager.GetShortcutText(301, text));
    EXPECT_EQ(text, "\t" + alt + "+K,7");
    EXPECT_FALSE(manager.GetShortcutText(302, text));
    EXPECT_EQ(text, "");
    text = "kept";
    EXPECT_FALSE(manager.GetShortcutText(0, text));
    EXPECT_EQ(text, "kept");
    manager.ClearCommandMap();
    EXPECT_FALSE(manager.GetShortcutText(300, text));
}

TEST_F(KeyboardManagerTest, KeyNames)
{
    const struct {
        UINT key;
        std::string name;
    } cases[] = {
        {'A', "A"}, {'Z', "Z"}, {'0', "0"}, {'9', "9"},
        {0x70, ResLoadString(21619)}, {0x7B, ResLoadString(21630)}, {0x7C, ResLoadString(21718)},
        {0x87, ResLoadString(21729)}, {0x60, ResLoadString(21736)}, {0x69, ResLoadString(21745)},
        {0x27, ResLoadString(21614)}, {0x26, ResLoadString(21615)}, {0x91, ResLoadString(21749)},
        {0xBA, ""}, {'a', ""},
    };
    for (const auto& c : cases) {
        std::string text = "x";
        AppendKeyName(c.key, text);
        EXPECT_EQ(text, "x" + c.name) << c.key;
    }
}

TEST_F(KeyboardManagerTest, ReservedKeys)
{
    WKeyboardManager manager(nullptr);
    HACCEL none = nullptr;
    ASSERT_EQ(manager.Initialise(&none, 475, 0, 0), 1);
    const struct {
        uint32_t ctrl, shift, alt;
        uint16_t key;
        bool reserved;
    } cases[] = {
        {0, 0, 1, 0x73, true},  {1, 0, 0, 0x1B, true},  {0, 0, 0, 0x70, true},  {0, 0, 0, 0x20, true},
        {0, 1, 1, 0x09, true},  {0, 1, 0, 0x79, true},  {1, 0, 0, 0, true},     {0, 1, 0, 0, true},
        {0, 0, 1, 0, true},     {0, 0, 0, 0x08, true},  {1, 0, 0, 0x73, true},  {1, 0, 0, 'N', false},
        {0, 0, 0, 0x71, false}, {1, 1, 0, 0, false},    {1, 0, 1, 0x73, false},
    };
    for (const auto& c : cases) {
        KeyRecord r;
        r.ctrl = c.ctrl;
        r.shift = c.shift;
        r.alt = c.alt;
        r.keys[0] = c.key;
        EXPECT_EQ(manager.IsReserved(r), c.reserved) << c.ctrl << c.shift << c.alt << " " << c.key;
    }
    EXPECT_EQ(manager.Initialise(&none, 0, 0, 0), 0);
}

TEST_F(KeyboardManagerTest, FirstStartWritesProfileAndDefaultFile)
{
    WKeyboardManager manager(nullptr);
    HACCEL none = nullptr;
    ASSERT_EQ(manager.Initialise(&none, 475, 0, 0), 1);
    char value[128] = {};
    GetPrivateProfileString("ACCELERATORS", "DEFAULT FILE", "", value, sizeof value, "D:\\vistelle.ini");
    EXPECT_STREQ(value, "vstdef.acl");
    GetPrivateProfileString("ACCELERATORS", "ACTIVE FILE", "", value, sizeof value, "D:\\vistelle.ini");
    EXPECT_STREQ(value, "vstdef.acl");
    EXPECT_EQ(manager.GetDefaultFile(), "D:\\vstdef.acl");
    EXPECT_EQ(manager.GetDefaultFileTitle(), "vstdef.acl");
    // Without the resource library's menu the built-in set is the header alone.
    std::vector<uint8_t> expected = AclEncode(manager.GetKeyList());
    EXPECT_EQ(manager.GetKeyList().size(), 1u);
    EXPECT_EQ(testing_support::ReadHostFile(host("vstdef.acl")), std::string(expected.begin(), expected.end()));
}

TEST_F(KeyboardManagerTest, BadFilesFallBackToTheDefaultSet)
{
    KeyList good;
    good.push_back(KeyRecordMakeHeader(bars_test::kTitle, bars_test::kVersion));
    KeyRecord r;
    KeyRecordSetText(r.category, "File");
    KeyRecordSetText(r.command, "Open");
    r.ctrl = 1;
    r.keys[0] = 'O';
    r.commandId = 0xE101;
    good.push_back(r);

    const struct {
        const char* name;
        const char* title;
        const char* version;
        uint32_t format;
        bool cut;
        UINT message;  // 0: none; the file is used when `used`
        bool used;
    } cases[] = {
        {"good.acl", bars_test::kTitle, bars_test::kVersion, 2, false, 0, true},
        {"title.acl", "Another", bars_test::kVersion, 2, false, kIdsAclBadTitle, false},
        {"version.acl", bars_test::kTitle, "5.00", 2, false, kIdsAclBadVersion, false},
        {"format.acl", bars_test::kTitle, bars_test::kVersion, 3, false, kIdsAclBadFormat, false},
        {"cut.acl", bars_test::kTitle, bars_test::kVersion, 2, true, kIdsAclBadMark, false},
    };
    for (const auto& c : cases) {
        WKeyboardManager manager(nullptr);
        HACCEL none = nullptr;
        ASSERT_EQ(manager.Initialise(&none, 475, 0, 0), 1);
        KeyList file = good;
        KeyRecordSetText(file[0].category, c.title);
        KeyRecordSetText(file[0].command, c.version);
        file[0].alt = c.format;
        std::vector<uint8_t> bytes = AclEncode(file);
        if (c.cut)
            bytes.resize(bytes.size() - 10);
        testing_support::WriteHostFile(host(c.name), std::string(bytes.begin(), bytes.end()));
        platform::WinTestClearAnswers();
        platform::WinTestAnswerMessageBox(nullptr, IDOK);
        manager.LoadFile((std::string("D:\\") + c.name).c_str());
        const auto& boxes = platform::WinTestMessageBoxes();
        if (c.message) {
            ASSERT_EQ(boxes.size(), 1u) << c.name;
            EXPECT_EQ(boxes[0].text, std::string(c.name) + ResLoadString(c.message));
        } else {
            EXPECT_TRUE(boxes.empty()) << c.name;
        }
        EXPECT_EQ(manager.GetKeyList().size(), c.used ? 2u : 1u) << c.name;
        EXPECT_EQ(AclCheckHeader(manager.GetKeyList(), bars_test::kTitle, bars_test::kVersion), 0u) << c.name;
        EXPECT_EQ(testing_support::ReadHostFile(host(c.name)), std::string(bytes.begin(), bytes.end()))
            << c.name << ": the file is left as it was";
    }
}

TEST_F(KeyboardManagerTest, SavedSetLoadsBack)
{
    WKeyboardManager manager(nullptr);
    HACCEL none = nullptr;
    ASSERT_EQ(manager.Initialise(&none, 475, 0, 0), 1);
    KeyRecord r;
    KeyRecordSetText(r.category, "View");
    KeyRecordSetText(r.command, "Zoom");
    r.shift = 1;
    r.keys[0] = 0x71;
    r.keys[1] = 'Z';
    r.commandId = 0x8100;
    manager.GetKeyList().push_back(r);
    ASSERT_TRUE(manager.SaveToFile("D:\\mine.acl"));
    EXPECT_EQ(manager.GetActiveFile(), "D:\\mine.acl");
    manager.SaveActiveFileName();
    char value[128] = {};
    GetPrivateProfileString("ACCELERATORS", "ACTIVE FILE", "", value, sizeof value, "D:\\vistelle.ini");
    EXPECT_STREQ(value, "mine.acl");

    WKeyboardManager second(nullptr);
    ASSERT_EQ(second.Initialise(&none, 475, 0, 0), 1);
    ASSERT_EQ(second.GetKeyList().size(), 2u);
    EXPECT_STREQ(second.GetKeyList()[1].command, "Zoom");
    EXPECT_EQ(second.GetOpenFileTitle(), "mine.acl");
    second.RevertToDefault();
    EXPECT_EQ(second.GetKeyList().size(), 1u);
    EXPECT_EQ(second.GetActiveFile(), "D:\\vstdef.acl");
}

TEST_F(KeyboardManagerTest, ADamagedDefaultFileIsReportedAtEachStartAndLeftAsItWas)
{
    HACCEL none = nullptr;
    {
        WKeyboardManager first(nullptr);
        ASSERT_EQ(first.Initialise(&none, 475, 0, 0), 1);
    }
    const std::string good = testing_support::ReadHostFile(host("vstdef.acl"));
    std::string otherTitle = good;
    otherTitle[2] ^= 0x20;
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"cut in the header", good.substr(0, 60)},
        {"count beyond the records", std::string("\x05\x00", 2) + good.substr(2)},
        {"another program's file", otherTitle},
    };
    for (const auto& c : cases) {
        testing_support::WriteHostFile(host("vstdef.acl"), c.bytes);
        for (int start = 0; start < 2; ++start) {
            platform::WinTestClearAnswers();
            platform::WinTestAnswerMessageBox(nullptr, IDOK);
            WKeyboardManager manager(nullptr);
            ASSERT_EQ(manager.Initialise(&none, 475, 0, 0), 1);
            EXPECT_EQ(platform::WinTestMessageBoxes().size(), 1u) << c.name << ", start " << start;
            EXPECT_EQ(AclCheckHeader(manager.GetKeyList(), bars_test::kTitle, bars_test::kVersion), 0u) << c.name;
            EXPECT_EQ(testing_support::ReadHostFile(host("vstdef.acl")), c.bytes) << c.name << ", start " << start;
        }
    }
}

}  // namespace

namespace {

// The key names and messages of the resource library itself.
class KeyboardManagerResourceTest : public bars_test::UiLayerResourceTest {};

TEST_F(KeyboardManagerResourceTest, ShortcutTextsNameTheKeys)
{
    WKeyboardManager manager(nullptr);
    KeyList& list = manager.GetKeyList();
    list.push_back(KeyRecordMakeHeader(bars_test::kTitle, bars_test::kVersion));
    const struct {
        uint32_t ctrl, shift, alt;
        std::vector<uint16_t> keys;
        const char* text;
    } cases[] = {
        {1, 1, 0, {'Z'}, "\tCtrl+Shift+Z"},
        {1, 0, 0, {'N'}, "\tCtrl+N"},
        {0, 0, 0, {0x74}, "\tF5"},
        {0, 0, 1, {0x87}, "\tAlt+F24"},
        {1, 1, 1, {'K', 0x60, 0x2E}, "\tCtrl+Shift+Alt+K,Num 0,Del"},
    };
    uint16_t command = 500;
    for (const auto& c : cases) {
        KeyRecord r;
        r.ctrl = c.ctrl;
        r.shift = c.shift;
        r.alt = c.alt;
        for (size_t i = 0; i < c.keys.size(); ++i)
            r.keys[i] = c.keys[i];
        r.commandId = command++;
        list.push_back(r);
    }
    manager.RebuildCommandMap();
    command = 500;
    for (const auto& c : cases) {
        std::string text;
        EXPECT_TRUE(manager.GetShortcutText(command++, text));
        EXPECT_EQ(text, c.text);
    }
}

}  // namespace
