// One customisable shortcut (a command and a sequence of up to four keys) and the 16-bit
// keystroke code used to compare keystrokes.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/system/types.h"
#include "platform/window/accel.h"

// Virtual key in the low byte; modifiers are the accelerator flags shifted left by 8.
typedef uint16_t KeyCode;
constexpr KeyCode kKeyCodeCtrl = FCONTROL << 8;
constexpr KeyCode kKeyCodeShift = FSHIFT << 8;
constexpr KeyCode kKeyCodeAlt = FALT << 8;

constexpr int kKeyRecordTextSize = 40;
constexpr int kKeyRecordKeys = 4;
// The header record's format mark (in the ctrl field) and format version (in the alt field).
constexpr uint32_t kKeyFileMark = 0x127E4D;
constexpr uint32_t kKeyFileVersion = 2;

// A shortcut as it is kept in memory and, byte for byte, in the accelerator files.
struct KeyRecord {
    char category[kKeyRecordTextSize] = {};
    char command[kKeyRecordTextSize] = {};
    uint32_t ctrl = 0;
    uint32_t alt = 0;
    uint32_t shift = 0;
    uint16_t keys[kKeyRecordKeys] = {};
    uint16_t commandId = 0;
    uint16_t fill = 0;
    uint32_t menuTextFlag = 0;
};

typedef std::vector<KeyRecord> KeyList;

// Copies `text` into a record text field, cut to 39 bytes and zero-filled.
void KeyRecordSetText(char (&field)[kKeyRecordTextSize], const char* text);
// The header record: title and version, the format mark and version, all else zero.
KeyRecord KeyRecordMakeHeader(const char* title, const char* version);
// The code of a record's modifiers and first key (a lone modifier has its own code; two or
// more modifiers with no key give 0).
KeyCode KeyCodeOfRecord(const KeyRecord& record);
// An accelerator entry with a control character 1-26 as key becomes Ctrl plus the letter.
ACCEL AccelNormalise(const ACCEL& entry);
// The code of an accelerator entry (after AccelNormalise).
KeyCode KeyCodeOfAccel(const ACCEL& entry);
// Whether both records name the same modifiers and the same four keys.
bool KeyRecordSameKeys(const KeyRecord& a, const KeyRecord& b);
