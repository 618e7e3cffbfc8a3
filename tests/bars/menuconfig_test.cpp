#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "bars/commandregistry.h"
#include "bars/keyboardmanager.h"
#include "bars/menuconfig.h"
#include "foundation/res.h"
#include "platform/system/files.h"
#include "platform/window/menu.h"
#include "platform/window/testhooks.h"
#include "platform/window/winuser.h"
#include "tests/bars/bars_test_util.h"

namespace {

using bars_test::kTitle;
using bars_test::kVersion;

MenuConfigItem command(const char* text, uint32_t id) { return MenuConfigItem{text, id, "", "", {}}; }

std::vector<MenuConfigItem> sampleTree()
{
    MenuConfigItem file{"&File", 0, "", "", {command("&New", 100), command(ResLoadString(kIdsMenuSeparator), 0),
                                             command("E&xit", 101)}};
    MenuConfigItem macro{"Run", kMenuConfigRuntimeCommand, "Run", "Macros", {}};
    MenuConfigItem empty{"&Tools", 0, "", "", {command(ResLoadString(kIdsMenuPlaceholder), 0), macro}};
    return {file, empty};
}

std::string menuText(HMENU menu, int position)
{
    char text[256] = {};
    GetMenuString(menu, static_cast<UINT>(position), text, sizeof text, MF_BYPOSITION);
    return text;
}

class MenuConfigTest : public bars_test::UiLayerTest {};

TEST_F(MenuConfigTest, HeaderBytes)
{
    std::vector<uint8_t> bytes = MenuConfigEncode({}, kTitle, kVersion);
    std::string expected = std::string("\x0F") + kTitle + "\x04" + kVersion + "\x17" + "Menu Configuration File" +
                           std::string("\x02\xA4\xBC\x0B\x03\x00\x0D\x00", 8);
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), expected);
}

TEST_F(MenuConfigTest, ItemBytesAndLongStrings)
{
    MenuConfigItem runtime{"M", kMenuConfigRuntimeCommand, "Go", "Cat", {}};
    std::vector<uint8_t> bytes = MenuConfigEncode({command("&A", 0x12345678), runtime}, "", "");
    size_t header = 1 + 1 + 24 + 6;
    std::string body(bytes.begin() + static_cast<long>(header), bytes.end());
    EXPECT_EQ(body, std::string("\x0B\x00\x02&A\x78\x56\x34\x12", 9) +
                        std::string("\x0B\x00\x01M\xFF\xFF\xFF\xFF\x02Go\x03" "Cat", 15) + std::string("\x0D\x00", 2));
    // 300 bytes: 0xFF and a 16-bit length; 70000 bytes: 0xFF, 0xFFFF and a 32-bit length.
    std::vector<uint8_t> mid = MenuConfigEncode({}, std::string(300, 'x'), "");
    EXPECT_EQ(std::string(mid.begin(), mid.begin() + 3), std::string("\xFF\x2C\x01", 3));
    std::vector<uint8_t> big = MenuConfigEncode({}, std::string(70000, 'y'), "");
    EXPECT_EQ(std::string(big.begin(), big.begin() + 7), std::string("\xFF\xFF\xFF\x70\x11\x01\x00", 7));
    std::vector<MenuConfigItem> items;
    bool damaged = false;
    EXPECT_EQ(MenuConfigDecode(big.data(), big.size(), std::string(70000, 'y'), "", items, damaged), 0);
}

TEST_F(MenuConfigTest, RoundTrip)
{
    std::vector<MenuConfigItem> tree = sampleTree();
    std::vector<uint8_t> bytes = MenuConfigEncode(tree, kTitle, kVersion);
    std::vector<MenuConfigItem> back;
    bool damaged = true;
    ASSERT_EQ(MenuConfigDecode(bytes.data(), bytes.size(), kTitle, kVersion, back, damaged), 0);
    EXPECT_FALSE(damaged);
    EXPECT_EQ(MenuConfigEncode(back, kTitle, kVersion), bytes);
    // An empty pop-up keeps its (empty) child list, so the items after it stay where they are.
    std::vector<MenuConfigItem> withEmpty = {MenuConfigItem{"&Empty", 0, "", "", {}}, command("&Next", 7)};
    bytes = MenuConfigEncode(withEmpty, kTitle, kVersion);
    ASSERT_EQ(MenuConfigDecode(bytes.data(), bytes.size(), kTitle, kVersion, back, damaged), 0);
    ASSERT_EQ(back.size(), 2u);
    EXPECT_TRUE(back[0].children.empty());
    EXPECT_EQ(back[1].command, 7u);
}

TEST_F(MenuConfigTest, DamagedFiles)
{
    std::vector<uint8_t> good = MenuConfigEncode(sampleTree(), kTitle, kVersion);
    auto variant = [](const char* title, const char* version, uint16_t fileVersion) {
        std::vector<uint8_t> bytes = MenuConfigEncode({}, title, version);
        bytes[bytes.size() - 4] = static_cast<uint8_t>(fileVersion);
        return bytes;
    };
    std::vector<uint8_t> badTag = good;
    badTag[3 + 15 + 5 + 24 + 6] = 12;
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
        int expected;
        bool bodyDamaged;
    } cases[] = {
        {"other_title", variant("Other", kVersion, 3), kMenuConfigNotMenuFile, false},
        {"other_version", variant(kTitle, "5.00", 3), kMenuConfigNotMenuFile, false},
        {"format_2", variant(kTitle, kVersion, 2), kMenuConfigWrongVersion, false},
        {"cut_in_header", std::vector<uint8_t>(good.begin(), good.begin() + 20), kMenuConfigNotMenuFile, false},
        {"cut_in_body", std::vector<uint8_t>(good.begin(), good.end() - 3), kMenuConfigNotMenuFile, true},
        {"unknown_tag", badTag, kMenuConfigNotMenuFile, true},
        {"empty", {}, kMenuConfigNotMenuFile, false},
    };
    for (const auto& c : cases) {
        std::vector<MenuConfigItem> items;
        bool damaged = false;
        EXPECT_EQ(MenuConfigDecode(c.bytes.data(), c.bytes.size(), kTitle, kVersion, items, damaged), c.expected)
            << c.name;
        EXPECT_EQ(damaged, c.bodyDamaged) << c.name;
    }
    // Nesting without end is refused instead of recursing without bound.
    std::vector<uint8_t> deep = MenuConfigEncode({}, kTitle, kVersion);
    deep.resize(deep.size() - 2);
    for (int i = 0; i < 10000; ++i)
        deep.insert(deep.end(), {0x0B, 0x00, 0x01, 'P', 0, 0, 0, 0});
    std::vector<MenuConfigItem> items;
    bool damaged = false;
    EXPECT_EQ(MenuConfigDecode(deep.data(), deep.size(), kTitle, kVersion, items, damaged), kMenuConfigNotMenuFile);
    EXPECT_TRUE(damaged);
}

TEST_F(MenuConfigTest, MenuBuiltFromItems)
{
    WCommandRegistry registry;
    WKeyboardManager keyboard(nullptr);
    KeyRecord header = KeyRecordMakeHeader(kTitle, kVersion);
    KeyRecord exitKey;
    exitKey.alt = 1;
    exitKey.keys[0] = 'X';
    exitKey.commandId = 101;
    keyboard.GetKeyList() = {header, exitKey};
    keyboard.RebuildCommandMap();

    HMENU menu = CreateMenu();
    ReadMenuItems(sampleTree(), menu, &registry, &keyboard);
    ASSERT_EQ(GetMenuItemCount(menu), 2);
    EXPECT_EQ(menuText(menu, 0), "&File");
    HMENU file = GetSubMenu(menu, 0);
    ASSERT_NE(file, nullptr);
    ASSERT_EQ(GetMenuItemCount(file), 3);
    EXPECT_EQ(GetMenuItemID(file, 0), 100u);
    EXPECT_EQ(menuText(file, 0), "&New");
    EXPECT_EQ(GetMenuItemID(file, 1), 0u);
    EXPECT_EQ(GetMenuItemID(file, 2), 101u);
    std::string exitShortcut;
    keyboard.GetShortcutText(101, exitShortcut);
    EXPECT_EQ(menuText(file, 2), "E&xit" + exitShortcut);
    // The unregistered category command is left out.
    HMENU tools = GetSubMenu(menu, 1);
    ASSERT_NE(tools, nullptr);
    EXPECT_EQ(menuText(menu, 1), "&Tools");

    // Changed shortcuts replace the text after the tab.
    keyboard.GetKeyList()[1].keys[0] = 'Q';
    keyboard.RebuildCommandMap();
    UpdateShortcutTexts(menu, keyboard);
    std::string newShortcut;
    keyboard.GetShortcutText(101, newShortcut);
    EXPECT_EQ(menuText(file, 2), "E&xit" + newShortcut);
    EXPECT_EQ(menuText(file, 0), "&New");
    DestroyMenu(menu);
}

TEST_F(MenuConfigTest, FileWriteReadAndReadOnly)
{
    std::vector<MenuConfigItem> tree = sampleTree();
    std::vector<MenuConfigItem> items;
    bool damaged = false;
    EXPECT_FALSE(MenuConfigRead(items, damaged)) << "no file, no message";
    EXPECT_TRUE(platform::WinTestMessageBoxes().empty());

    ASSERT_TRUE(MenuConfigWrite(tree));
    std::vector<uint8_t> expected = MenuConfigEncode(tree, kTitle, kVersion);
    EXPECT_EQ(testing_support::ReadHostFile(host("vstmenu.cfg")), std::string(expected.begin(), expected.end()));
    ASSERT_TRUE(MenuConfigRead(items, damaged));
    EXPECT_EQ(MenuConfigEncode(items, kTitle, kVersion), expected);

    ASSERT_TRUE(SetFileAttributes("D:\\vstmenu.cfg", FILE_ATTRIBUTE_READONLY));
    EXPECT_FALSE(MenuConfigWrite({}));
    ASSERT_EQ(platform::WinTestMessageBoxes().size(), 1u);
    std::string writeText = std::string(ResLoadString(21662)) + "D:\\vstmenu.cfg" + ResLoadString(21665) +
                            ResLoadString(21683);
    EXPECT_EQ(platform::WinTestMessageBoxes()[0].text, writeText);
    EXPECT_EQ(testing_support::ReadHostFile(host("vstmenu.cfg")), std::string(expected.begin(), expected.end()));
    // A read-only file is reported and still read.
    EXPECT_TRUE(MenuConfigRead(items, damaged));
    EXPECT_EQ(platform::WinTestMessageBoxes().size(), 2u);
    EXPECT_EQ(items.size(), tree.size());
    SetFileAttributes("D:\\vstmenu.cfg", FILE_ATTRIBUTE_NORMAL);
}

TEST_F(MenuConfigTest, AnUnusableFileKeepsTheMenusAndIsLeftAsItWas)
{
    const std::vector<uint8_t> good = MenuConfigEncode(sampleTree(), kTitle, kVersion);
    const std::vector<uint8_t> otherTitle = MenuConfigEncode(sampleTree(), "Another", kVersion);
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"body cut inside the second menu", std::vector<uint8_t>(good.begin(), good.end() - 8)},
        {"body without its end tag", std::vector<uint8_t>(good.begin(), good.end() - 2)},
        {"another program's file", otherTitle},
        {"header alone, cut", std::vector<uint8_t>(good.begin(), good.begin() + 10)},
    };
    for (const auto& c : cases) {
        const std::string bytes(c.bytes.begin(), c.bytes.end());
        testing_support::WriteHostFile(host("vstmenu.cfg"), bytes);
        platform::WinTestClearAnswers();
        platform::WinTestAnswerMessageBox(nullptr, IDOK);
        MenuConfigResetFirstRebuild();
        HMENU document = CreateMenu();
        AppendMenu(document, MF_STRING, 7, "Keep");
        MenuConfigMenus menus;
        menus.documentMenu = document;
        EXPECT_EQ(ApplyMenuConfiguration(menus, nullptr, nullptr, 0), 0) << c.name;
        ASSERT_EQ(platform::WinTestMessageBoxes().size(), 1u) << c.name;
        EXPECT_EQ(platform::WinTestMessageBoxes()[0].text.rfind(std::string(ResLoadString(21662)) + "D:\\vstmenu.cfg", 0),
                  0u)
            << c.name;
        EXPECT_EQ(GetMenuItemCount(document), 1) << c.name;
        EXPECT_EQ(menuText(document, 0), "Keep") << c.name;
        EXPECT_EQ(testing_support::ReadHostFile(host("vstmenu.cfg")), bytes) << c.name;
        DestroyMenu(document);
    }
}

// The rebuilds find the pop-ups by the texts of the resource library.
class MenuConfigResourceTest : public bars_test::UiLayerResourceTest {};

// Menus as the resource library gives them, before a rebuild.
struct LiveMenus {
    HMENU document = CreateMenu();
    HMENU fallback = CreateMenu();
    HMENU inPlace = CreateMenu();
    LiveMenus()
    {
        HMENU file = CreatePopupMenu();
        AppendMenu(file, MF_STRING, 101, "E&xit");
        AppendMenu(document, MF_POPUP, reinterpret_cast<UINT_PTR>(file), "&File");
        AppendMenu(fallback, MF_STRING, 101, "E&xit\tOld");
        AppendMenu(inPlace, MF_STRING, 101, "E&xit");
    }
    ~LiveMenus()
    {
        DestroyMenu(document);
        DestroyMenu(fallback);
        DestroyMenu(inPlace);
    }
    MenuConfigMenus Set() const
    {
        MenuConfigMenus menus;
        menus.documentMenu = document;
        menus.defaultMenu = fallback;
        menus.inPlaceMenu = inPlace;
        return menus;
    }
};

std::vector<std::string> topTexts(HMENU menu)
{
    std::vector<std::string> texts;
    for (int i = 0; i < GetMenuItemCount(menu); ++i)
        texts.push_back(GetSubMenu(menu, i) != nullptr ? menuText(menu, i) : GetMenuItemID(menu, i) == 0 ? "-" : "cmd");
    return texts;
}

TEST_F(MenuConfigResourceTest, WithoutAFileTheMenusStayAndTakeTheShortcutTexts)
{
    MenuConfigResetFirstRebuild();
    WKeyboardManager keyboard(nullptr);
    KeyRecord exitKey;
    exitKey.alt = 1;
    exitKey.keys[0] = 'X';
    exitKey.commandId = 101;
    keyboard.GetKeyList() = {KeyRecordMakeHeader(kTitle, kVersion), exitKey};
    LiveMenus live;
    EXPECT_EQ(ApplyMenuConfiguration(live.Set(), &keyboard, nullptr, 0), 0);
    keyboard.RebuildCommandMap();
    std::string shortcut;
    ASSERT_TRUE(keyboard.GetShortcutText(101, shortcut));
    EXPECT_EQ(menuText(GetSubMenu(live.document, 0), 0), "E&xit" + shortcut);
    EXPECT_EQ(menuText(live.fallback, 0), "E&xit" + shortcut);
    EXPECT_EQ(menuText(live.inPlace, 0), "E&xit" + shortcut);
    EXPECT_TRUE(platform::WinTestMessageBoxes().empty());
}

TEST_F(MenuConfigResourceTest, AFileRebuildsTheDocumentMenuAndTheMenusTakenFromIt)
{
    MenuConfigResetFirstRebuild();
    WCommandRegistry registry;
    registry.Categories().push_back(
        std::make_unique<bars_test::ListCategory>("Macros", std::vector<std::string>{"Run"}));
    registry.SetCommandIdRange(40000, 40010);
    const MenuConfigItem macro{"Run", kMenuConfigRuntimeCommand, "Run", "Macros", {}};
    const std::vector<MenuConfigItem> tree = {
        {"&File", 0, "", "", {command("&Open", 100), command(ResLoadString(kIdsMenuSeparator), 0), command("E&xit", 101)}},
        {"&Edit", 0, "", "", {command("&Undo", 102)}},
        {"&View", 0, "", "", {command("&Slide", 103)}},
        {"&Tools", 0, "", "", {command(ResLoadString(kIdsMenuPlaceholder), 0), macro}},
        {"&Window", 0, "", "", {command("&Cascade", 104)}},
        {"&Help", 0, "", "", {command("&About", 105)}},
    };
    ASSERT_TRUE(MenuConfigWrite(tree));
    LiveMenus live;
    ASSERT_EQ(ApplyMenuConfiguration(live.Set(), nullptr, &registry, 0), 1);

    const struct {
        const char* name;
        HMENU menu;
        std::vector<std::string> expected;
    } rows[] = {
        {"document", live.document, {"&File", "&Edit", "&View", "&Tools", "&Window", "&Help"}},
        {"default", live.fallback, {"&File", "&View", "&Tools", "&Help"}},
        {"in place", live.inPlace, {"&File", "-", "-", "&Window"}},
    };
    for (const auto& row : rows)
        EXPECT_EQ(topTexts(row.menu), row.expected) << row.name;
    // The copies carry the commands; the placeholder adds nothing, the macro its new id.
    HMENU tools = GetSubMenu(live.document, 3);
    ASSERT_EQ(GetMenuItemCount(tools), 1);
    const UINT macroId = GetMenuItemID(tools, 0);
    EXPECT_EQ(macroId, 40000u);
    EXPECT_EQ(GetMenuItemID(GetSubMenu(live.fallback, 0), 2), 101u);
    EXPECT_EQ(GetMenuItemID(GetSubMenu(live.inPlace, 3), 0), 104u);

    // A second rebuild gives the run-time id back before it reads the file again, so the
    // macro keeps one holder.
    ASSERT_EQ(ApplyMenuConfiguration(live.Set(), nullptr, &registry, kMenuConfigFullDefaultMenu), 1);
    EXPECT_EQ(GetMenuItemID(GetSubMenu(live.document, 3), 0), macroId);
    EXPECT_EQ(topTexts(live.fallback), topTexts(live.document));
    EXPECT_TRUE(registry.ReleaseCommandId(macroId));
    std::string name;
    EXPECT_FALSE(registry.LookupCommandId(macroId, name, TRUE));
}

}  // namespace
