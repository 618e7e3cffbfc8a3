#include "imaging/imgcolortable.h"

#include "colour/standardcolors.h"
#include "imaging/imgcolorlookup.h"
#include "imaging/imgmemory.h"

#include <algorithm>
#include <cstring>

namespace {

LONG standardCount(WORD kind)
{
    switch (kind) {
    case IMG_TABLE_BLACK_WHITE:
        return 2;
    case IMG_TABLE_GREY_RAMP:
        return 256;
    case IMG_TABLE_STANDARD_236:
        return 236;
    case IMG_TABLE_STANDARD_16:
        return 16;
    default:
        return 0;
    }
}

void putEntry(BYTE* entries, int index, BYTE red, BYTE green, BYTE blue)
{
    entries[3 * index] = blue;
    entries[3 * index + 1] = green;
    entries[3 * index + 2] = red;
}

void fillStandard(BYTE* entries, WORD kind)
{
    switch (kind) {
    case IMG_TABLE_BLACK_WHITE:
        putEntry(entries, 0, 0, 0, 0);
        putEntry(entries, 1, 255, 255, 255);
        break;
    case IMG_TABLE_GREY_RAMP:
        for (int i = 0; i < 256; ++i)
            putEntry(entries, i, static_cast<BYTE>(i), static_cast<BYTE>(i), static_cast<BYTE>(i));
        break;
    case IMG_TABLE_STANDARD_236:
        ClrStandard236Entries(entries);
        break;
    case IMG_TABLE_STANDARD_16:
        ClrStandard16Entries(entries);
        break;
    default:
        break;
    }
}

ImgColorTable* allocTable(WORD kind, LONG count)
{
    auto* table = static_cast<ImgColorTable*>(ImgMemAlloc(sizeof(ImgColorTable) + 3 * static_cast<size_t>(count) + 1));
    if (table == nullptr)
        return nullptr;
    table->kind = kind;
    table->count = static_cast<SHORT>(count);
    table->lookupKind = 0;
    table->unused = 0;
    table->lookup = nullptr;
    return table;
}

bool isGrey(const BYTE* entry)
{
    return entry[0] == entry[1] && entry[1] == entry[2];
}

// True when the table equals the standard table of the kind entry by entry.
bool equalsStandard(const ImgColorTable* table, WORD kind)
{
    if (table->count != standardCount(kind))
        return false;
    ImgColorTable* standard = ImgCreateColorTable(kind, 0);
    if (standard == nullptr)
        return false;
    bool same = std::memcmp(ImgTableEntries(standard), ImgTableEntries(table), 3 * static_cast<size_t>(table->count)) == 0;
    ImgDestroyColorTable(standard);
    return same;
}

WORD classify(const ImgColorTable* table)
{
    const BYTE* entries = ImgTableEntries(table);
    if (table->count == 2) {
        if (!isGrey(entries) || !isGrey(entries + 3))
            return IMG_TABLE_GENERAL;
        return entries[0] == 0 && entries[3] == 255 ? IMG_TABLE_BLACK_WHITE : IMG_TABLE_GREYS;
    }
    bool allGrey = true, ramp = true;
    for (int i = 0; i < table->count && allGrey; ++i) {
        allGrey = isGrey(entries + 3 * i);
        ramp = ramp && entries[3 * i] == i;
    }
    if (allGrey)
        return ramp ? IMG_TABLE_GREY_RAMP : IMG_TABLE_GREYS;
    if (equalsStandard(table, IMG_TABLE_STANDARD_236))
        return IMG_TABLE_STANDARD_236;
    if (equalsStandard(table, IMG_TABLE_STANDARD_16))
        return IMG_TABLE_STANDARD_16;
    return IMG_TABLE_GENERAL;
}

} // namespace

ImgColorTable* ImgCreateColorTable(WORD kind, LONG count)
{
    if (kind < IMG_TABLE_BLACK_WHITE || kind > IMG_TABLE_STANDARD_16)
        return nullptr;
    LONG standard = standardCount(kind);
    if (standard == 0 && (count < 1 || count > 0x7FFF))
        return nullptr;
    ImgColorTable* table = allocTable(kind, standard != 0 ? standard : count);
    if (table != nullptr)
        fillStandard(ImgTableEntries(table), kind);
    return table;
}

BOOL ImgDestroyColorTable(ImgColorTable* table)
{
    if (table == nullptr)
        return TRUE;
    if (table->lookupKind == 1)
        ImgDestroyColorLookup(table->lookup);
    ImgMemFree(table);
    return TRUE;
}

WORD ImgGetColorTableKind(const ImgColorTable* table)
{
    return table != nullptr ? table->kind : 0;
}

LONG ImgGetColorTableCount(const ImgColorTable* table)
{
    return table != nullptr ? table->count : -1;
}

BOOL ImgSetColorTableEntry(ImgColorTable* table, UINT index, BYTE red, BYTE green, BYTE blue)
{
    if (table == nullptr || static_cast<WORD>(index) >= table->count)
        return FALSE;
    putEntry(ImgTableEntries(table), static_cast<WORD>(index), red, green, blue);
    return TRUE;
}

BOOL ImgGetColorTableEntry(const ImgColorTable* table, BYTE* outRed, BYTE* outGreen, BYTE* outBlue, UINT index)
{
    if (table == nullptr || static_cast<WORD>(index) >= table->count)
        return FALSE;
    const BYTE* entry = ImgTableEntries(table) + 3 * static_cast<WORD>(index);
    if (outBlue != nullptr)
        *outBlue = entry[0];
    if (outGreen != nullptr)
        *outGreen = entry[1];
    if (outRed != nullptr)
        *outRed = entry[2];
    return TRUE;
}

BOOL ImgClassifyColorTable(ImgColorTable* table)
{
    if (table == nullptr)
        return FALSE;
    table->kind = classify(table);
    return TRUE;
}

ImgColorTable* ImgCopyColorTable(const ImgColorTable* table)
{
    if (table == nullptr || table->count < 1)
        return nullptr;
    ImgColorTable* copy = allocTable(table->kind, table->count);
    if (copy != nullptr)
        std::memcpy(ImgTableEntries(copy), ImgTableEntries(table), 3 * static_cast<size_t>(table->count));
    return copy;
}

BOOL ImgAttachColorLookup(ImgColorTable* table, SHORT lookupKind)
{
    if (table == nullptr || lookupKind != 1)
        return FALSE;
    ImgColorLookup* lookup = ImgCreateColorLookup(table->count);
    if (lookup == nullptr)
        return FALSE;
    if (table->lookupKind == 1)
        ImgDestroyColorLookup(table->lookup);
    table->lookupKind = 1;
    table->lookup = lookup;
    return TRUE;
}

BOOL ImgDetachColorLookup(ImgColorTable* table)
{
    if (table == nullptr)
        return FALSE;
    if (table->lookupKind == 1)
        ImgDestroyColorLookup(table->lookup);
    table->lookupKind = 0;
    table->lookup = nullptr;
    return TRUE;
}

void ImgResetColorLookup(ImgColorTable* table)
{
    if (table != nullptr && table->lookupKind == 1)
        ImgResetColorLookupCache(table->lookup);
}

WORD ImgLookupColorIndex(ImgColorTable* table, BYTE red, BYTE green, BYTE blue)
{
    if (table == nullptr)
        return 0;
    if (table->lookupKind != 1 && !ImgAttachColorLookup(table, 1))
        return 0;
    return ImgLookupNearestIndex(table->lookup, red, green, blue, ImgTableEntries(table));
}

LONG ImgCopyStandardEntries(BYTE* entries, LONG n, WORD kind)
{
    if (n < 1)
        return n;
    ImgColorTable* standard = ImgCreateColorTable(kind, 0);
    if (standard == nullptr || entries == nullptr) {
        ImgDestroyColorTable(standard);
        return 0;
    }
    LONG copied = std::min<LONG>(n, standard->count);
    std::memcpy(entries, ImgTableEntries(standard), 3 * static_cast<size_t>(copied));
    ImgDestroyColorTable(standard);
    return copied;
}
