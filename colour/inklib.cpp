// The spot ink library: a text file of inks (number, process colour, name) loaded on first use
// into one table with direct indexes by position and by ink number.
//
// The file is outside input: every line is read within a fixed buffer, numbers are bounded,
// names are cut to 31 characters and loading stops when the table's record space is used up.
#include "colour/colour_internal.h"

#include "foundation/cfg.h"
#include "foundation/mem.h"
#include "foundation/memkept.h"
#include "platform/system/littleendian.h"

#include <strings.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

const int kPositionTable = 0;
const int kNumberTable = CLR_INK_MAX * 4;
const int kRecords = CLR_INK_MAX * 8;
// A record: ink u16, two bytes of padding, the colour (12 bytes), then the name part.
const int kRecordColour = 4;
const int kRecordName = 16;
const BYTE kNumberedName = 255;

struct InkTable {
    MemHandle table = 0; // the table's block; 0 while not loaded
    int count = 0;
};

// The module's state: the loaded ink library and its users.
struct InkLibState {
    MemKept<InkTable> inks;
    int useCount = 0;
};

InkLibState& inkState()
{
    static InkLibState state;
    return state;
}

// The loaded table, empty also when its block has gone with the memory manager's last level.
InkTable& inkTable()
{
    return inkState().inks.Get();
}

BYTE* tableBytes()
{
    const InkTable& inks = inkTable();
    return inks.table ? static_cast<BYTE*>(MemLock(inks.table, 0)) : nullptr;
}

int32_t getOffset(int at)
{
    return platform::LeGetI32(tableBytes() + at);
}

// One parsed ink line.
struct InkLine {
    int ink = 0;
    ColorValue colour = {};
    bool hasName = false;
    std::string name;
};

// Reads a run of digits, saturating far above any valid value.
unsigned long readNumber(const char*& p)
{
    unsigned long value = 0;
    for (; std::isdigit(static_cast<unsigned char>(*p)); ++p)
        value = value > 100000000ul ? value : value * 10 + static_cast<unsigned long>(*p - '0');
    return value;
}

bool parseInkLine(const char* line, InkLine* out)
{
    const char* p = line;
    while (*p == ' ' || *p == '\t')
        ++p;
    if (*p == '\0' || *p == '\n' || *p == '\r' || *p == ';')
        return false;
    bool process = false;
    while (*p && !std::isdigit(static_cast<unsigned char>(*p))) {
        if (*p == 'P')
            process = true;
        ++p;
    }
    int needed = process ? 5 : 4;
    unsigned long numbers[5] = {};
    int found = 0;
    while (found < needed) {
        while (*p && !std::isdigit(static_cast<unsigned char>(*p)))
            ++p;
        if (!*p)
            break;
        numbers[found++] = readNumber(p);
    }
    if (found < needed || numbers[0] > 999)
        return false;
    out->ink = static_cast<int>(numbers[0]);
    clrSetHeader(&out->colour, process ? ClrModelCMYK : ClrModelRGB);
    if (process) {
        for (int i = 0; i < 4; ++i)
            out->colour.comp[i] = static_cast<BYTE>(numbers[1 + i] > 100 ? 100 : numbers[1 + i]);
    } else {
        for (int i = 0; i < 3; ++i) // red, green, blue into bytes 2, 1, 0
            out->colour.comp[2 - i] = static_cast<BYTE>(numbers[1 + i] > 255 ? 255 : numbers[1 + i]);
    }
    const char* quote = std::strchr(p, '"');
    out->hasName = quote != nullptr;
    if (quote) {
        const char* end = quote + 1;
        while (*end && *end != '"' && *end != '\n' && *end != '\r')
            ++end;
        out->name.assign(quote + 1, end);
    }
    return true;
}

// Appends a record; false when the table's record space is used up.
bool appendInk(BYTE* table, int* end, int position, const InkLine& line)
{
    BYTE name[CLR_INK_NAME_MAX + 1] = {};
    int nameBytes = 1;
    const std::string& text = line.name;
    if (line.hasName && !text.empty()) {
        const char* p = text.c_str();
        unsigned long number = std::isdigit(static_cast<unsigned char>(*p)) ? readNumber(p) : 0;
        if (number != 0) { // a numbered name keeps its number alone
            name[0] = kNumberedName;
            platform::LePut16(name + 1, static_cast<uint16_t>(number));
            nameBytes = 4;
        } else {
            size_t length = std::min<size_t>(text.size(), CLR_INK_NAME_MAX);
            std::memcpy(name, text.data(), length);
            nameBytes = static_cast<int>(length) + 1;
        }
    }
    int size = kRecordName + nameBytes;
    if (*end + size > CLR_INK_TABLE_SIZE)
        return false;
    BYTE* record = table + *end;
    platform::LePut16(record, static_cast<uint16_t>(line.ink));
    ClrWriteColorValue(&line.colour, record + kRecordColour);
    std::memcpy(record + kRecordName, name, nameBytes);
    platform::LePutI32(table + kPositionTable + 4 * position, *end);
    platform::LePutI32(table + kNumberTable + 4 * line.ink, *end);
    *end += size;
    return true;
}

bool loadLibrary()
{
    MemHandle handle = 0;
    void* block = nullptr;
    if (!MemAllocLocked(&handle, &block, CLR_INK_TABLE_SIZE)) {
        clrErrReport(1000, "clrinks", __LINE__);
        return false;
    }
    BYTE* table = static_cast<BYTE*>(block);
    std::string fileName = clrString(IDS_CLR_INK_FILE);
    char dataDir[MAX_PATH] = {};
    if (CfgGetDataDir(dataDir, sizeof dataDir) <= 0) {
        MemFree(handle);
        ClrColorFileMessage(1, fileName.c_str());
        return false;
    }
    dataDir[MAX_PATH - 1] = '\0';
    std::string path = clrJoinPath(dataDir, fileName.c_str());

    int end = kRecords, count = 0;
    auto take = [&](const char* text) {
        InkLine line;
        if (count < CLR_INK_MAX && parseInkLine(text, &line) && appendInk(table, &end, count, line))
            ++count;
    };
    FILE* file = fileName.empty() ? nullptr : ClrOpenColorFile(path.c_str(), CLR_FILE_TEXT);
    if (file) {
        char line[128]; // a longer line goes on as the next line
        while (count < CLR_INK_MAX && std::fgets(line, sizeof line, file))
            take(line);
        ClrCloseColorFile(file);
    } else {
        ClrColorFileMessage(1, path.c_str());
        take(clrString(IDS_CLR_FALLBACK_INK).c_str());
    }
    if (!MemReAllocLocked(&handle, &block, static_cast<DWORD>(end))) {
        MemFree(handle);
        clrErrReport(1002, "clrinks", __LINE__);
        return false;
    }
    inkTable() = {handle, count};
    return true;
}

const BYTE* inkRecord(int ink)
{
    if (ink < 0 || ink >= CLR_INK_MAX || ClrLockInkTable() == nullptr)
        return nullptr;
    int32_t offset = getOffset(kNumberTable + 4 * ink);
    return offset ? tableBytes() + offset : nullptr;
}

const BYTE* positionRecord(int position)
{
    if (position < 0 || ClrLockInkTable() == nullptr || position >= inkTable().count)
        return nullptr;
    return tableBytes() + getOffset(kPositionTable + 4 * position);
}

void recordName(const BYTE* record, char* buffer, size_t size)
{
    int ink = platform::LeGet16(record);
    const BYTE* name = record + kRecordName;
    if (name[0] == 0)
        std::snprintf(buffer, size, "PANTONE %d CV", ink);
    else if (name[0] == kNumberedName)
        std::snprintf(buffer, size, "PANTONE %d CV", platform::LeGet16(name + 1));
    else
        std::snprintf(buffer, size, "PANTONE %s CV", reinterpret_cast<const char*>(name));
}

void setSpot(ColorValue* out, int ink)
{
    out->model = ClrModelSpot;
    out->paletteType = ClrPaletteSpot;
    out->entry = 0;
    clrSetWord(out, 0, static_cast<WORD>(ink));
    clrSetWord(out, 2, 100);
}

void toUpper(char* text)
{
    for (; *text; ++text)
        *text = static_cast<char>(std::toupper(static_cast<unsigned char>(*text)));
}

// Old ink numbering: index -> ink number; 1001 means no equivalent.
const int kNoEquivalent = 1001;
int oldInkNumber(int index)
{
    static const int known[][2] = {{0, 0},     {1, 11},   {2, 123},  {3, 186},  {4, 200},
                                   {5, 228},   {6, 312},  {7, 354},  {8, 410},  {9, 497},
                                   {10, 271},  {20, 540}, {92, 1}};
    for (const auto& entry : known)
        if (entry[0] == index)
            return entry[1];
    return kNoEquivalent;
}

} // namespace

BOOL ClrInkLibraryAcquire()
{
    // The first user loads the table; so does any user who finds its block gone.
    ++inkState().useCount;
    if (tableBytes() == nullptr && !loadLibrary()) {
        --inkState().useCount;
        return FALSE;
    }
    return TRUE;
}

BOOL ClrInkLibraryRelease()
{
    if (inkState().useCount > 0 && --inkState().useCount == 0) {
        MemFree(inkTable().table);
        inkTable() = {};
    }
    return TRUE;
}

const BYTE* ClrLockInkTable()
{
    if (tableBytes() == nullptr && !ClrInkLibraryAcquire()) {
        clrErrReport(1001, "clrinks", __LINE__);
        return nullptr;
    }
    return tableBytes();
}

int ClrGetInkCount()
{
    return ClrLockInkTable() ? inkTable().count : 0;
}

BOOL ClrGetInkName(int ink, char* buffer, size_t size)
{
    if (size == 0 || ClrLockInkTable() == nullptr)
        return FALSE;
    if (ink == 0) {
        std::snprintf(buffer, size, "%s", clrString(IDS_CLR_NO_INK).c_str());
    } else if (const BYTE* record = inkRecord(ink)) {
        recordName(record, buffer, size);
    } else {
        std::string text = clrFormatText(clrString(IDS_CLR_UNKNOWN_INK), {std::to_string(ink)});
        std::snprintf(buffer, size, "%s", text.c_str());
    }
    return TRUE;
}

BOOL ClrGetInkNameByPosition(int position, char* buffer, size_t size)
{
    const BYTE* record = positionRecord(position);
    if (record == nullptr || size == 0)
        return FALSE;
    recordName(record, buffer, size);
    return TRUE;
}

BOOL ClrGetInkByPosition(int position, ColorValue* out)
{
    const BYTE* record = positionRecord(position);
    if (record == nullptr)
        return FALSE;
    setSpot(out, platform::LeGet16(record));
    return TRUE;
}

BOOL ClrInkExists(int ink)
{
    if (ink < 0 || ink >= CLR_INK_MAX || ClrLockInkTable() == nullptr)
        return FALSE;
    return ink == 0 || inkRecord(ink) != nullptr;
}

BOOL ClrGetInkColor(int ink, ColorValue* out)
{
    const BYTE* record = inkRecord(ink);
    if (record == nullptr || !ClrReadColorValue(record + kRecordColour, kRecordName - kRecordColour, out)) {
        clrSetHeader(out, ClrModelRGB);
        std::memset(out->comp, 0, 4);
        return FALSE;
    }
    return TRUE;
}

int ClrFindInkByName(char* text, BOOL contains)
{
    if (contains)
        toUpper(text);
    char name[128];
    for (int ink = 0; ink < CLR_INK_MAX; ++ink) {
        if (!ClrGetInkName(ink, name, sizeof name))
            return -1;
        if (contains) {
            toUpper(name);
            if (std::strstr(name, text))
                return ink;
        } else if (strcasecmp(name, text) == 0) {
            return ink;
        }
    }
    return -1;
}

BOOL ClrInkNameMatches(char* name, char* text)
{
    toUpper(name);
    toUpper(text);
    if (std::strchr(text, '-') == nullptr) {
        char* out = name;
        for (const char* in = name; *in; ++in)
            if (*in != '-')
                *out++ = *in;
        *out = '\0';
    }
    return std::strstr(name, text) != nullptr ? TRUE : FALSE;
}

ColorValue* ClrFindNearestInk(ColorValue* out, const ColorValue* rgb)
{
    const ColorValue target = *rgb;
    int best = 765, bestInk = 1;
    for (int ink = 1; ink < CLR_INK_MAX; ++ink) {
        ColorValue colour;
        ClrGetInkColor(ink, &colour);
        if (colour.model != ClrModelRGB)
            ClrConvertForOutput(nullptr, &colour, ClrModelRGB, &colour);
        int distance = 0;
        for (int i = 0; i < 3; ++i)
            distance += std::abs(colour.comp[i] - target.comp[i]);
        if (distance < best) {
            best = distance;
            bestInk = ink;
        }
    }
    setSpot(out, bestInk);
    return out;
}

BOOL ClrMapOldInkIndex(int index, WORD out[2])
{
    out[0] = 0;
    out[1] = 100;
    if (index < 0 || index >= 800)
        return FALSE;
    int ink = oldInkNumber(index);
    if (ink == kNoEquivalent)
        return FALSE;
    out[0] = static_cast<WORD>(ink);
    return ink == 0 || ClrInkExists(ink);
}
