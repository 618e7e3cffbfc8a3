#include "bars/keyrecord.h"

#include <cstring>

void KeyRecordSetText(char (&field)[kKeyRecordTextSize], const char* text)
{
    std::memset(field, 0, sizeof field);
    if (text)
        std::strncpy(field, text, kKeyRecordTextSize - 1);
}

KeyRecord KeyRecordMakeHeader(const char* title, const char* version)
{
    KeyRecord header;
    KeyRecordSetText(header.category, title);
    KeyRecordSetText(header.command, version);
    header.ctrl = kKeyFileMark;
    header.alt = kKeyFileVersion;
    return header;
}

KeyCode KeyCodeOfRecord(const KeyRecord& record)
{
    KeyCode modifiers = 0;
    int count = 0;
    if (record.ctrl) {
        modifiers |= kKeyCodeCtrl;
        ++count;
    }
    if (record.shift) {
        modifiers |= kKeyCodeShift;
        ++count;
    }
    if (record.alt) {
        modifiers |= kKeyCodeAlt;
        ++count;
    }
    if (record.keys[0] != 0)
        return static_cast<KeyCode>(modifiers | (record.keys[0] & 0xFF));
    // A lone modifier is coded as its accelerator flag, the way the reserved keys list it.
    if (count == 1)
        return static_cast<KeyCode>(modifiers >> 8);
    return 0;
}

ACCEL AccelNormalise(const ACCEL& entry)
{
    ACCEL result = entry;
    if (!(entry.fVirt & FVIRTKEY) && entry.key >= 1 && entry.key <= 26) {
        result.key = static_cast<WORD>(entry.key + 0x40);
        result.fVirt = FVIRTKEY | FNOINVERT | FCONTROL;
    }
    return result;
}

KeyCode KeyCodeOfAccel(const ACCEL& entry)
{
    ACCEL normal = AccelNormalise(entry);
    return static_cast<KeyCode>(((normal.fVirt & (FSHIFT | FCONTROL | FALT)) << 8) | normal.key);
}

bool KeyRecordSameKeys(const KeyRecord& a, const KeyRecord& b)
{
    return a.ctrl == b.ctrl && a.shift == b.shift && a.alt == b.alt &&
           std::memcmp(a.keys, b.keys, sizeof a.keys) == 0;
}
