#include "fills/dashstyles.h"

#include "foundation/memkept.h"
#include "platform/system/files.h"
#include "platform/system/littleendian.h"

#include <climits>
#include <cstring>
#include <string>

namespace {

struct DashTable {
    MemHandle block = 0;
    int count = 0;  // entries in the block
    int styles = 0; // entries read from the file
};

// The table's block goes with the memory manager's last level while the table may stay loaded
// across it: it is then read again from its file on its next use.
struct DashTableState {
    MemKept<DashTable> table;
    bool loaded = false;
    std::string path; // the file it was read from; empty for none
};

DashTableState& dashTableState()
{
    static DashTableState state;
    return state;
}

int dashMakeTable(const std::string& path, DashTable* table);

DashTable& dashTable()
{
    DashTableState& state = dashTableState();
    DashTable& table = state.table.Get();
    if (state.loaded && !table.block)
        (void)dashMakeTable(state.path, &table);
    return table;
}

// The file is read in pieces of this size; skipped lines can be of any length.
constexpr DWORD kDashReadChunk = 4096;

// One style parsed from a line, in the entry's form.
struct DashStyle {
    WORD count = 0;
    SHORT values[OUTLINE_MAX_DASHES] = {};
};

// Reads the next integer after blanks. Returns false when the text there is not a number.
bool dashNextNumber(const char*& p, const char* end, long* value)
{
    while (p < end && (*p == ' ' || *p == '\t' || *p == '\r'))
        ++p;
    const char* start = p;
    bool negative = false;
    if (p < end && (*p == '-' || *p == '+'))
        negative = *p++ == '-';
    long magnitude = 0;
    const char* digits = p;
    while (p < end && *p >= '0' && *p <= '9') {
        // Numbers beyond a short are clamped below; stop growing well before overflow.
        if (magnitude < 1000000)
            magnitude = magnitude * 10 + (*p - '0');
        ++p;
    }
    if (p == digits) {
        p = start;
        return false;
    }
    *value = negative ? -magnitude : magnitude;
    return true;
}

// Parses one line. Returns false for a line to skip (no count, or a count not above 0).
bool dashParseLine(const char* line, size_t length, DashStyle* style)
{
    const char* p = line;
    const char* end = line + length;
    long count = 0;
    if (!dashNextNumber(p, end, &count) || count <= 0)
        return false;
    style->count = static_cast<WORD>(count > OUTLINE_MAX_DASHES - 1 ? OUTLINE_MAX_DASHES : count);
    for (int i = 0; i < style->count; ++i) {
        long value = 0;
        if (!dashNextNumber(p, end, &value))
            break;
        if (value > SHRT_MAX)
            value = SHRT_MAX;
        else if (value < SHRT_MIN)
            value = SHRT_MIN;
        style->values[i] = static_cast<SHORT>(value);
    }
    return true;
}

void dashPutEntry(BYTE* entry, const DashStyle& style)
{
    platform::LePut16(entry, style.count);
    for (int i = 0; i < OUTLINE_MAX_DASHES; ++i)
        platform::LePut16(entry + 2 + 2 * i, static_cast<WORD>(style.values[i]));
}

// Reads the styles of an open file. Returns false for a file that cannot be read or is not
// text; the styles then count for nothing.
bool dashReadStyles(HANDLE file, DashStyle* styles, int* count)
{
    *count = 0;
    std::string line;
    char buffer[kDashReadChunk];
    auto finishLine = [&]() {
        if (*count < kDashStyleMax && dashParseLine(line.data(), line.size(), &styles[*count]))
            ++*count;
        line.clear();
    };
    for (;;) {
        DWORD done = 0;
        if (!ReadFile(file, buffer, sizeof buffer, &done, nullptr))
            return false;
        if (done == 0)
            break;
        for (DWORD i = 0; i < done && *count < kDashStyleMax; ++i) {
            char c = buffer[i];
            if (c == '\0')
                return false;
            if (c == '\n') {
                finishLine();
                continue;
            }
            line.push_back(c);
            if (line.size() == static_cast<size_t>(kDashLineMax))
                finishLine();
        }
        if (*count == kDashStyleMax)
            return true;
    }
    // A last line without a line feed is a style like any other.
    if (!line.empty())
        finishLine();
    return true;
}

// Reads the file's styles into a new block. Returns the number read, or -1 when no block can
// be had (the table then stays empty).
int dashMakeTable(const std::string& path, DashTable* table)
{
    DashStyle styles[kDashStyleMax];
    int read = 0;
    HANDLE file = !path.empty() ? CreateFile(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                             FILE_ATTRIBUTE_NORMAL, nullptr)
                                : INVALID_HANDLE_VALUE;
    if (file != INVALID_HANDLE_VALUE) {
        if (!dashReadStyles(file, styles, &read))
            read = 0;
        CloseHandle(file);
    }
    int entries = read > 0 ? read : 1;
    void* data = nullptr;
    MemHandle block = 0;
    if (!MemAllocLocked(&block, &data, kDashEntrySize * static_cast<DWORD>(entries)))
        return -1;
    // MemAlloc zero-fills, which is the empty entry when nothing was read.
    for (int i = 0; i < read; ++i)
        dashPutEntry(static_cast<BYTE*>(data) + kDashEntrySize * static_cast<DWORD>(i), styles[i]);
    *table = {block, entries, read};
    return read;
}

} // namespace

int DashTableLoad(LPCSTR path)
{
    DashTableFree();
    DashTableState& state = dashTableState();
    state.path = path ? path : "";
    const int read = dashMakeTable(state.path, &state.table.Get());
    state.loaded = read >= 0;
    return read;
}

void DashTableFree()
{
    DashTableState& state = dashTableState();
    DashTable& table = state.table.Get();
    MemFree(table.block);
    table = {};
    state.loaded = false;
    state.path.clear();
}

MemHandle DashTableGet()
{
    return dashTable().block;
}

int DashTableCount()
{
    return dashTable().count;
}

int DashTableStyleCount()
{
    return dashTable().styles;
}

int DashTableFind(const OutlineRecord* record)
{
    const DashTable& table = dashTable();
    const BYTE* entries = static_cast<const BYTE*>(MemLock(table.block, 0));
    if (!record || !entries)
        return -1;
    // The record's count and values are the 22 bytes of an entry; compare them in stored form.
    BYTE dash[kDashEntrySize];
    DashStyle style;
    style.count = record->dashCount;
    std::memcpy(style.values, record->dashes, sizeof style.values);
    dashPutEntry(dash, style);
    for (int i = 0; i < table.styles; ++i)
        if (std::memcmp(entries + kDashEntrySize * static_cast<DWORD>(i), dash, kDashEntrySize) == 0)
            return i;
    return -1;
}

BOOL DashTableCopyTo(int index, OutlineRecord* record)
{
    const DashTable& table = dashTable();
    const BYTE* entries = static_cast<const BYTE*>(MemLock(table.block, 0));
    if (!record || !entries || index < 0 || index >= table.styles)
        return FALSE;
    const BYTE* entry = entries + kDashEntrySize * static_cast<DWORD>(index);
    record->dashCount = platform::LeGet16(entry);
    for (int i = 0; i < OUTLINE_MAX_DASHES; ++i)
        record->dashes[i] = static_cast<SHORT>(platform::LeGet16(entry + 2 + 2 * i));
    return TRUE;
}

BOOL DashTableApply(int index, OutlineRecord* record)
{
    if (!DashTableCopyTo(index, record))
        return FALSE;
    record->flags = static_cast<WORD>((record->flags & ~OutlineKindMask) | OutlineKindDashed);
    return TRUE;
}
