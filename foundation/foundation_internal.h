// What only the files of the shared foundation share.
#pragma once

#include "platform/system/littleendian.h"
#include "platform/system/types.h"

#include <limits>

// Resource string ids of the foundation's texts.
enum : UINT {
    IDS_ERR_CAPTION = 20848,     // caption format: text, number, module, line
    IDS_ERR_BODY_FLAGGED = 20849,
    IDS_ERR_BODY = 20850,
    IDS_ERR_DEFAULT_TEXT = 20851,
    IDS_UNIT_NAME_FIRST = 20854, // + 3 x code + style index
    IDS_PROG_DEFAULT_TEXT = 20910,
    IDS_PROG_CONFIRM_TEXT = 20979,
    IDS_PROG_CONFIRM_CAPTION = 20980,
    IDS_PAPER_NAME_FIRST = 20800, // + table index
    IDS_CFG_WARNING_CAPTION = 20648,
    IDS_CFG_NO_APP_FILE = 20775, // format: file path, key path, value name
    IDS_CFG_NO_KEY = 20776,      // format: key path, value name
    IDS_ELLIPSIS = 20974,
};

// The installed services of FndSetHooks, or their built-in behaviour.
int fndLoadString(UINT id, LPSTR buffer, int size);
int fndMessageBox(LPCSTR text, LPCSTR caption, UINT style);
void fndMessageBeep(UINT type);
void fndBeginBusyCursor();
void fndEndBusyCursor();

// The users of the button-bitmap caches' shared contexts and halftone brush, and of the busy
// cursor: what the shared start-up raises and its last shutdown lowers again.
int btnCacheUseCount();
int uiBusyCursorUseCount();

// Forgets the located configuration files and every cached configuration value, as at the
// start of a process. For tests that change the registry store or the files.
void cfgResetState();

// Temporary storage: its I/O procedure "OTMP" and what the procedure asks of the block table.
// The procedure runs inside the module's critical section (every Tmp call holds it).
LRESULT tmpIOProcedure(LPSTR info, UINT message, LPARAM param1, LPARAM param2);
// First extra word of a block's MMIOINFO: id in bits 0-15, kind in 16-23, view flag in 24-31.
inline DWORD tmpInfoWord(int id, int kind, bool view)
{
    return (static_cast<DWORD>(id) & 0xFFFF) | (static_cast<DWORD>(kind & 0xFF) << 16) | (view ? 1u << 24 : 0u);
}
// A write to the file of temporary block id (open as *file) came up short: moves the file to
// another temporary directory with room for its length plus the rest (copying its content),
// writes `count` bytes of data at position `at` there, deletes the old file and replaces
// *file. Returns true when all was written; false leaves everything as it was.
bool tmpRelocateFile(int id, HANDLE* file, LONG at, const char* data, LONG count);

// Writes a debug message (debug builds only).
void fndDebugTrace(LPCSTR text);

// Copies text into buffer, cut to size - 1 characters; size must be at least 1.
void fndCopyText(LPSTR buffer, int size, LPCSTR text);

// Little-endian 32-bit words at byte offsets of a block (list blocks, list files).
inline DWORD fndGetDword(const void* block, DWORD offset)
{
    return platform::LeGet32(static_cast<const BYTE*>(block) + offset);
}

inline void fndPutDword(void* block, DWORD offset, DWORD value)
{
    platform::LePut32(static_cast<BYTE*>(block) + offset, value);
}

// Checks a list block of size bytes read from outside: total = size, offset table inside the
// block, offsets ascending from the end of the table to the total; for a block with the keyed
// shape (and keyed allowed) the key table in place and its keys strictly ascending.
bool lmBlockIsConsistent(const BYTE* block, DWORD size, bool keyedAllowed);

// Rounds half away from zero: trunc(v + 0.5) for v > 0, trunc(v - 0.5) otherwise. Values
// beyond the LONG range (coordinates from damaged files) saturate; NaN gives 0.
inline LONG fndRoundHalfAway(double value)
{
    double rounded = value > 0 ? value + 0.5 : value - 0.5;
    if (!(rounded > -2147483649.0))
        return rounded < 0 ? std::numeric_limits<LONG>::min() : 0;
    if (rounded >= 2147483648.0)
        return std::numeric_limits<LONG>::max();
    return static_cast<LONG>(rounded);
}

// Measurement units: how a unit code converts and shows.
enum class UnitKind { Pass, Zero, Linear, Pixel, Twelfths };

struct UnitSpec {
    UnitKind kind;
    double toInternal;   // base units per unit (Linear, Twelfths)
    double fromInternal; // units per base unit
    int decimals;        // default decimals
    double steps[3];     // nudge steps: small, medium, large
    bool decimalSeparator;
    bool integerOnly;    // shown as rounded integers
};

// The spec of a code 0 .. 22, or null.
const UnitSpec* unitSpec(int unit);

// The locale strings of formatting and parsing, read on first use.
struct UnitLocale {
    char listSeparator[4];
    char decimalSeparator[4];
    char negativeSign[4];
    bool leadingZero;
};

// The locale strings, or null (after a debug message) while they cannot be read.
const UnitLocale* unitLocale();
