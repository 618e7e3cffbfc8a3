#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bars/keyboardmanager.h"
#include "bars/keytranslator.h"
#include "platform/framework/frameworkids.h"
#include "platform/window/testhooks.h"
#include "tests/bars/bars_test_util.h"

namespace {

struct Sent {
    UINT message;
    WPARAM wParam;
    std::string text;
};

// Modifiers come from the test; messages to the main window are recorded.
class TestTranslator : public WKeyTranslator {
public:
    bool ctrl = false, shift = false, alt = false;
    std::vector<Sent> sent;

protected:
    void ReadModifiers(bool& c, bool& s, bool& a) const override
    {
        c = ctrl;
        s = shift;
        a = alt;
    }
    void SendToMainWindow(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        const char* text = message == WM_SETMESSAGESTRING && lParam ? reinterpret_cast<const char*>(lParam) : "";
        sent.push_back(Sent{message, wParam, text});
    }
};

KeyRecord shortcut(uint32_t ctrl, uint32_t shift, uint32_t alt, std::vector<uint16_t> keys, uint16_t command,
                   uint32_t menuTextFlag = 0)
{
    KeyRecord r;
    r.ctrl = ctrl;
    r.shift = shift;
    r.alt = alt;
    for (size_t i = 0; i < keys.size(); ++i)
        r.keys[i] = keys[i];
    r.commandId = command;
    r.menuTextFlag = menuTextFlag;
    return r;
}

class KeyTranslatorTest : public bars_test::UiLayerTest {
protected:
    void SetUp() override
    {
        UiLayerTest::SetUp();
        HACCEL none = nullptr;
        ASSERT_EQ(manager.Initialise(&none, 475, 0, 0), 1);
        KeyList& list = manager.GetKeyList();
        list.push_back(shortcut(1, 0, 0, {'N'}, 100, 1));
        list.push_back(shortcut(1, 0, 0, {'K', 'B'}, 101));
        list.push_back(shortcut(1, 0, 0, {'K', 'C', 'D', 'E'}, 102));
        list.push_back(shortcut(0, 0, 0, {0x74}, 103));
        list.push_back(shortcut(0, 0, 1, {0x73}, 104));  // reserved: never reached
        ASSERT_EQ(translator.SetKeyboardManager(&manager), 1);
        EXPECT_EQ(translator.SetKeyboardManager(nullptr), 0);
    }

    BOOL key(UINT vk, UINT message = WM_KEYDOWN)
    {
        MSG msg{};
        msg.message = message;
        msg.wParam = vk;
        return translator.PreTranslateMessage(&msg);
    }

    std::vector<UINT> commands() const
    {
        std::vector<UINT> out;
        for (const Sent& s : translator.sent) {
            if (s.message == WM_COMMAND)
                out.push_back(static_cast<UINT>(s.wParam));
        }
        return out;
    }

    WKeyboardManager manager{nullptr};
    TestTranslator translator;
};

TEST_F(KeyTranslatorTest, Sequences)
{
    const struct {
        const char* name;
        bool ctrl, shift, alt;
        std::vector<UINT> keys;
        std::vector<BOOL> consumed;
        std::vector<UINT> commands;
        size_t beeps;
    } cases[] = {
        {"single_key", true, false, false, {'N'}, {1}, {100}, 0},
        {"two_keys", true, false, false, {'K', 'B'}, {1, 1}, {101}, 0},
        {"four_keys", true, false, false, {'K', 'C', 'D', 'E'}, {1, 1, 1, 1}, {102}, 0},
        {"wrong_second_key", true, false, false, {'K', 'X'}, {1, 0}, {}, 1},
        {"after_wrong_key_starts_afresh", true, false, false, {'K', 'X', 'N'}, {1, 0, 1}, {100}, 1},
        {"plain_function_key", false, false, false, {0x74}, {1}, {103}, 0},
        {"plain_letter_passes", false, false, false, {'N'}, {0}, {}, 0},
        {"other_modifiers", true, true, false, {'N'}, {0}, {}, 0},
        {"unknown_first_key_no_beep", true, false, false, {'Q'}, {0}, {}, 0},
        {"alt_f4_reserved", false, false, true, {0x73}, {0}, {}, 0},
        {"ctrl_esc_reserved", true, false, false, {0x1B}, {0}, {}, 0},
        {"f1_reserved", false, false, false, {0x70}, {0}, {}, 0},
        {"space_reserved", false, false, false, {0x20}, {0}, {}, 0},
    };
    for (const auto& c : cases) {
        translator.sent.clear();
        platform::WinTestClearAnswers();
        translator.ctrl = c.ctrl;
        translator.shift = c.shift;
        translator.alt = c.alt;
        for (size_t i = 0; i < c.keys.size(); ++i)
            EXPECT_EQ(key(c.keys[i]), c.consumed[i]) << c.name << " key " << i;
        EXPECT_EQ(commands(), c.commands) << c.name;
        EXPECT_EQ(platform::WinTestBeeps().size(), c.beeps) << c.name;
        EXPECT_EQ(translator.GetKeyCount(), 0) << c.name << ": back to idle";
    }
}

TEST_F(KeyTranslatorTest, StatusBarShowsThePrefixAndReturnsToIdle)
{
    translator.ctrl = true;
    EXPECT_EQ(key('K', WM_SYSKEYDOWN), 1);
    ASSERT_EQ(translator.sent.size(), 1u);
    std::string expected;
    manager.FormatKeyText(shortcut(1, 0, 0, {'K'}, 0), expected);
    EXPECT_EQ(translator.sent[0].message, static_cast<UINT>(WM_SETMESSAGESTRING));
    EXPECT_EQ(translator.sent[0].text, expected);
    // Modifiers are read at the first key only.
    translator.ctrl = false;
    EXPECT_EQ(key('B'), 1);
    ASSERT_GE(translator.sent.size(), 3u);
    EXPECT_EQ(commands(), std::vector<UINT>{101});
    EXPECT_EQ(translator.sent.back().message, static_cast<UINT>(WM_SETMESSAGESTRING));
    EXPECT_EQ(translator.sent.back().wParam, static_cast<WPARAM>(AFX_IDS_IDLEMESSAGE));

    // A wrong second key restores the idle text as well.
    translator.sent.clear();
    translator.ctrl = true;
    key('K');
    EXPECT_EQ(key('Z'), 0);
    EXPECT_EQ(translator.sent.back().wParam, static_cast<WPARAM>(AFX_IDS_IDLEMESSAGE));
}

TEST_F(KeyTranslatorTest, OnlyKeyDownsAreLookedAt)
{
    translator.ctrl = true;
    EXPECT_EQ(key('N', WM_KEYUP), 0);
    EXPECT_EQ(key('N', WM_CHAR), 0);
    EXPECT_TRUE(translator.sent.empty());
    EXPECT_EQ(translator.PreTranslateMessage(nullptr), 0);
}

TEST_F(KeyTranslatorTest, InPlaceActivationLeavesMenuTextShortcuts)
{
    translator.ctrl = true;
    translator.SetInPlaceActive(TRUE);
    EXPECT_EQ(key('N'), 0);
    EXPECT_EQ(key('K'), 1) << "shortcuts without the mark still work";
    EXPECT_EQ(key('B'), 1);
    EXPECT_EQ(commands(), std::vector<UINT>{101});
}

}  // namespace
