// The keyboard page's key-list work: records of the selected command, conflicts of a new
// shortcut with equal, shorter and longer ones, and where a new record goes.
#include "bars/customize/keyassign.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

namespace {

KeyRecord Record(const char* category, const char* command, UINT id, bool ctrl, std::initializer_list<uint16_t> keys)
{
    KeyRecord record;
    KeyRecordSetText(record.category, category);
    KeyRecordSetText(record.command, command);
    record.commandId = static_cast<uint16_t>(id);
    record.ctrl = ctrl ? 1 : 0;
    int i = 0;
    for (uint16_t key : keys)
        record.keys[i++] = key;
    return record;
}

KeyRecord CtrlAlt(uint16_t key)
{
    KeyRecord record = Record("", "", 0, true, {key});
    record.alt = 1;
    return record;
}

KeyList Sample()
{
    KeyList list;
    list.push_back(KeyRecordMakeHeader("Vistelle", "6.00"));
    list.push_back(Record("File", "New", 57600, true, {'N'}));
    list.push_back(Record("File", "New", 57600, false, {VK_F2}));
    list.push_back(Record("Edit", "Bold", 114, true, {'K', 'B'}));
    list.push_back(Record("Macros", "Run", 0, true, {'R'}));
    list.push_back(Record("Edit", "Find", 57636, false, {}));
    return list;
}

TEST(KeyAssignTest, RecordsMatchByIdOrByTexts)
{
    const KeyList list = Sample();
    EXPECT_TRUE(KeyRecordMatches(list[1], {57600, "", ""}));
    EXPECT_FALSE(KeyRecordMatches(list[3], {57600, "", ""}));
    EXPECT_TRUE(KeyRecordMatches(list[4], {0, "Macros", "Run"}));
    EXPECT_FALSE(KeyRecordMatches(list[4], {0, "Macros", "Stop"}));
    EXPECT_TRUE(KeyRecordIsEmpty(list[5]));
    EXPECT_FALSE(KeyRecordIsEmpty(list[2]));
}

TEST(KeyAssignTest, ConflictsOfANewShortcut)
{
    const KeyList list = Sample();
    struct Case {
        const char* name;
        KeyRecord typed;
        KeyCommandRef selected;
        bool found, equal, shorter, longer;
        int replace, lastOfCommand;
        const char* command;
    };
    const Case cases[] = {
        {"free keys", Record("", "", 0, true, {'Q'}), {57636, "", ""}, false, false, false, false, -1, 5, ""},
        {"the same keys", Record("", "", 0, true, {'N'}), {57636, "", ""}, true, true, false, false, 1, 5, "New"},
        {"a shorter one begins them", Record("", "", 0, true, {'N', 'X'}), {114, "", ""}, true, false, true, false, 1, 3,
         "New"},
        {"they begin a longer one", Record("", "", 0, true, {'K'}), {57600, "", ""}, false, false, false, true, -1, 2,
         "Bold"},
        {"other modifiers", Record("", "", 0, false, {'N'}), {0, "Macros", "Run"}, false, false, false, false, -1, 4,
         ""},
        // The header carries the file's mark and version in its Ctrl and Alt fields.
        {"the header is no shortcut", CtrlAlt('N'), {57600, "", ""}, false, false, false, false, -1, 2, ""},
    };
    for (const Case& c : cases) {
        const KeyConflicts found = KeyFindConflicts(list, c.typed, c.selected);
        EXPECT_EQ(found.found, c.found) << c.name;
        EXPECT_EQ(found.equal, c.equal) << c.name;
        EXPECT_EQ(found.shorter, c.shorter) << c.name;
        EXPECT_EQ(found.longer, c.longer) << c.name;
        EXPECT_EQ(found.replace, c.replace) << c.name;
        EXPECT_EQ(found.lastOfCommand, c.lastOfCommand) << c.name;
        EXPECT_EQ(found.command, c.command) << c.name;
    }
}

TEST(KeyAssignTest, AnEqualRecordOverridesTheTextsOfAnEarlierConflict)
{
    KeyList list = Sample();
    list.push_back(Record("Edit", "Italic", 115, true, {'N', 'X'}));
    const KeyConflicts found = KeyFindConflicts(list, Record("", "", 0, true, {'N', 'X'}), {114, "", ""});
    EXPECT_TRUE(found.shorter);
    EXPECT_TRUE(found.equal);
    EXPECT_EQ(found.replace, 6) << "the last equal or shorter record";
    EXPECT_EQ(found.command, "Italic");
}

TEST(KeyAssignTest, NewRecordsGoBesideTheCommandsOwn)
{
    KeyList list = Sample();
    const KeyRecord typed = Record("File", "New", 57600, true, {'J'});
    // After the command's last record.
    EXPECT_EQ(KeyAssignNew(list, typed, 2), 3);
    EXPECT_EQ(list.size(), 7u);
    EXPECT_EQ(list[3].keys[0], 'J');
    EXPECT_EQ(std::string(list[4].command), "Bold");
    // Over an empty last record.
    const KeyRecord find = Record("Edit", "Find", 57636, true, {'F'});
    EXPECT_EQ(KeyAssignNew(list, find, 6), 6);
    EXPECT_EQ(list.size(), 7u);
    EXPECT_EQ(list[6].keys[0], 'F');
    // A command without records: at the end.
    EXPECT_EQ(KeyAssignNew(list, Record("Edit", "Replace", 57641, true, {'H'}), -1), 7);
}

}  // namespace
