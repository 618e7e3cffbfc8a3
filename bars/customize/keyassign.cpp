// Key-list work of the keyboard page.
#include "bars/customize/keyassign.h"

#include <cstring>

namespace {

std::string FieldText(const char (&field)[kKeyRecordTextSize])
{
    return std::string(field, strnlen(field, kKeyRecordTextSize));
}

} // namespace

int KeyRecordKeyCount(const KeyRecord& record)
{
    int n = 0;
    while (n < kKeyRecordKeys && record.keys[n] != 0)
        ++n;
    return n;
}

bool KeyRecordSameFlags(const KeyRecord& a, const KeyRecord& b)
{
    return (a.ctrl != 0) == (b.ctrl != 0) && (a.shift != 0) == (b.shift != 0) && (a.alt != 0) == (b.alt != 0);
}

bool KeyRecordSameStart(const KeyRecord& a, const KeyRecord& b, int count)
{
    for (int i = 0; i < count && i < kKeyRecordKeys; ++i) {
        if (a.keys[i] != b.keys[i])
            return false;
    }
    return true;
}

bool KeyRecordMatches(const KeyRecord& record, const KeyCommandRef& ref)
{
    if (ref.id > 0)
        return record.commandId == ref.id;
    return FieldText(record.category) == ref.category && FieldText(record.command) == ref.command;
}

bool KeyRecordIsEmpty(const KeyRecord& record)
{
    return record.ctrl == 0 && record.shift == 0 && record.alt == 0 && KeyRecordKeyCount(record) == 0;
}

KeyConflicts KeyFindConflicts(const KeyList& list, const KeyRecord& typed, const KeyCommandRef& selected)
{
    KeyConflicts result;
    const int typedCount = KeyRecordKeyCount(typed);
    bool textsTaken = false;
    for (size_t i = 1; i < list.size(); ++i) {
        const KeyRecord& record = list[i];
        if (KeyRecordMatches(record, selected))
            result.lastOfCommand = static_cast<int>(i);
        if (!KeyRecordSameFlags(record, typed))
            continue;
        const int count = KeyRecordKeyCount(record);
        if (count == 0)
            continue;
        bool conflict = false;
        if (count == typedCount && KeyRecordSameStart(record, typed, count)) {
            result.equal = conflict = true;
            result.found = true;
            result.replace = static_cast<int>(i);
            result.category = FieldText(record.category);
            result.command = FieldText(record.command);
            textsTaken = true;
            continue;
        }
        if (count < typedCount && KeyRecordSameStart(record, typed, count)) {
            result.shorter = conflict = true;
            result.found = true;
            result.replace = static_cast<int>(i);
        } else if (typedCount < count && KeyRecordSameStart(record, typed, typedCount) && !result.found &&
                   !result.longer) {
            result.longer = conflict = true;
        }
        if (conflict && !textsTaken) {
            result.category = FieldText(record.category);
            result.command = FieldText(record.command);
            textsTaken = true;
        }
    }
    return result;
}

int KeyAssignNew(KeyList& list, const KeyRecord& record, int lastOfCommand)
{
    if (lastOfCommand < 0 || lastOfCommand >= static_cast<int>(list.size())) {
        list.push_back(record);
        return static_cast<int>(list.size()) - 1;
    }
    if (KeyRecordIsEmpty(list[static_cast<size_t>(lastOfCommand)])) {
        list[static_cast<size_t>(lastOfCommand)] = record;
        return lastOfCommand;
    }
    list.insert(list.begin() + lastOfCommand + 1, record);
    return lastOfCommand + 1;
}
