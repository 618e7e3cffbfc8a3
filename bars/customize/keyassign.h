// The key-list work of the keyboard page: which records belong to the selected command, which
// existing shortcuts a new one conflicts with, and where a new record goes. The records of one
// command stay next to each other in the list; record 0 is the file's header and is never a
// shortcut.
#pragma once

#include "bars/keyrecord.h"

#include <string>

// The command selected on the page: a menu command by id, a category item (id 0) by its
// category and item texts.
struct KeyCommandRef {
    UINT id = 0;
    std::string category;
    std::string command;
};

bool KeyRecordMatches(const KeyRecord& record, const KeyCommandRef& ref);
// The number of keys before the first empty place.
int KeyRecordKeyCount(const KeyRecord& record);
// Ctrl, Shift and Alt set alike.
bool KeyRecordSameFlags(const KeyRecord& a, const KeyRecord& b);
// The first `count` keys of both are equal.
bool KeyRecordSameStart(const KeyRecord& a, const KeyRecord& b, int count);
// No modifier and no key.
bool KeyRecordIsEmpty(const KeyRecord& record);

struct KeyConflicts {
    bool found = false;        // an equal or shorter shortcut exists
    bool longer = false;       // the new keys begin a longer shortcut (and nothing was found before it)
    bool shorter = false;      // an existing shortcut begins the new keys
    bool equal = false;        // the same shortcut exists
    int replace = -1;          // the last equal or shorter record
    int lastOfCommand = -1;    // the selected command's last record
    std::string category;      // the texts of the first conflict (an equal record overrides)
    std::string command;
};

// Every record after the header with the same Ctrl, Shift and Alt as the new one.
KeyConflicts KeyFindConflicts(const KeyList& list, const KeyRecord& typed, const KeyCommandRef& selected);

// Puts a new record in the list: at the end when the command has none (lastOfCommand < 0),
// over its last record when that one is empty, else right after it. Returns its index.
int KeyAssignNew(KeyList& list, const KeyRecord& record, int lastOfCommand);
