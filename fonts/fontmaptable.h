// The font mapper's mapping table file: the user's permanent substitution rules, name aliases
// and the mapping settings, read with every count, size and offset checked against the file,
// and written to a new file beside the old one that then replaces it, so that a failed write
// never costs the rules already saved.
//
// Layout (little-endian): magic 0x1204, version 0x1002, two 16-bit words, the offsets of the
// settings block (20), the rules list (200) and the alias list; the 180-byte settings block;
// each list as a 92-byte header (kind, changed flag, record size, records per page, four page
// counts, four page capacities, 64 bytes of no meaning) followed by the full capacity of every
// page: rules 129 bytes (missing name, substitute name, rule kind), aliases 128 bytes (two
// names). User-interface thread only.
#pragma once

#include "fonts/fontmaplist.h"
#include "fonts/panose.h"
#include "platform/system/types.h"

#include <cstdint>
#include <vector>

enum FMapResult : int {
    kFMapOk = 0,
    kFMapWriteFailed = 25017,
    kFMapBadFile = 25018, // missing, unreadable or damaged table file
};

constexpr int kFMapNameSize = 64;
constexpr int kFMapMaxRecords = kFMapListMaxRecords;

enum FMapRuleKind : uint8_t { kFMapRuleDefault = 0, kFMapRuleFallback = 1, kFMapRuleNamed = 2 };

struct FMapRule {
    char missing[kFMapNameSize];
    char substitute[kFMapNameSize];
    uint8_t kind; // FMapRuleKind
};

struct FMapAlias {
    char first[kFMapNameSize];
    char second[kFMapNameSize];
};

struct FMapSettings {
    uint32_t enabled;
    uint32_t ask;
    uint16_t tolerance;
    char defaultSubstitute[kFMapNameSize];
    char displayName[96];
    PanoseNumber panose;
};

struct FMapTable {
    FMapSettings settings = {};
    std::vector<FMapRule> rules;
    std::vector<FMapAlias> aliases;
    bool changed = false; // a list was stored with its changed flag set
};

// Reads the table file at a path of the platform. kFMapOk, or kFMapBadFile with *table left as
// it was. Names are cut to 63 characters.
[[nodiscard]] int FMapReadTable(LPCSTR path, FMapTable* table);
// Writes the table: a new file beside the old, renamed over it once complete. kFMapOk, or
// kFMapWriteFailed with the old file untouched.
[[nodiscard]] int FMapWriteTable(LPCSTR path, const FMapTable& table);
