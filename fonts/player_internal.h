// The font resource player's context and the records it lays into the caller's memory block.
// Opening puts the context at the start of the block and carves every table the player needs
// from the rest of it (fonts/playermemory.cpp), once: the resource records, the logical font
// directory, the hinting scratch tables, the sections (resident, or one buffer each for the
// records read on demand), the font name table, the derived font slots and the crossing
// tables. Nothing is allocated after opening.
//
// Logical and physical font records are decoded when a font is made current
// (fonts/playerfonts.cpp); with less than the full block they are read into their buffers at
// that moment. Every record is checked whole each time it is decoded, because a reader may
// answer differently the second time.
#pragma once

#include "fonts/fontplayer.h"
#include "fonts/playerbitmaps.h"
#include "fonts/playercrossings.h"

#include <cstddef>
#include <cstdint>

// ---- Memory plan flags ----
enum PlayerPlanFlags : uint16_t {
    kPlanLogicalOnDemand = 0x01,
    kPlanPhysicalOnDemand = 0x02,
    kPlanTablesOnDemand = 0x04,   // bitmap character tables, with physical records on demand
    kPlanHasBitmapSizes = 0x08,   // the current physical font has a bitmap size item
    kPlanProgramsOnDemand = 0x10,
    kPlanPhysicalSizeHigh = 0x20, // logical records carry the third byte of a physical size
};

// What the resource headers say, totalled over the resources while opening.
struct PlayerResourceTotals {
    uint32_t crossingReserve;  // six times the crossing hint
    uint32_t directoryBytes;   // of all logical font directories without their counts
    uint32_t largestLogical;
    uint64_t logicalSum;
    uint32_t largestPhysical;
    uint32_t largestBitmapTable;
    uint32_t largestTableSet;
    uint32_t largestPhysicalWithTables;
    uint64_t physicalSum;
    uint32_t largestProgram;
    uint64_t programSum;
    uint8_t largestBlueCount;
    uint8_t largestXControls;
    uint8_t largestYControls;
    uint8_t headerFlags;
    uint32_t named;            // named physical fonts
};

// One resource: where it comes from and where its sections are.
struct PlayerResourceRecord {
    FontResourceSource source;
    uint16_t version;
    uint8_t flags;            // header byte 42: bitmap image layout
    uint16_t firstFont;       // its first logical font among all resources
    uint16_t fontCount;
    uint16_t named;           // its named physical fonts
    uint32_t logicalOffset;   // sections: offset and size in the resource, and where their bytes are
    uint32_t logicalSize;
    uint32_t physicalOffset;
    uint32_t physicalSize;
    uint32_t glyphOffset;
    uint32_t glyphSize;
    const uint8_t* logical;   // resident copy, the shared buffer, or the caller's bytes
    const uint8_t* physical;
    const uint8_t* glyphs;
};

// The current physical font, decoded. Pointers lead into its record (resident, or in the
// physical buffer while it stays current).
struct PlayerPhysical {
    int resource;             // identity: -1 none
    uint32_t offset;
    uint32_t size;
    uint16_t number;          // reference number
    uint16_t outlineResolution;
    uint16_t metricsResolution;
    int16_t box[4];
    uint8_t flags;
    int32_t standardWidth;
    const char* fontId;       // null when none
    const uint8_t* bitmapItem; // the bitmap size item's data, null when none
    uint32_t bitmapItemSize;
    const uint8_t* aux;
    uint32_t auxSize;
    int16_t* blues;           // carved: the largest blue count of the resources
    uint16_t blueCount;
    uint8_t blueFuzz;
    uint8_t blueScale;
    uint16_t stdVerticalStem;
    uint16_t stdHorizontalStem;
    uint16_t charCount;
    const uint8_t* chars;
    uint32_t recordLength;
};

// A character record, decoded.
struct PlayerChar {
    uint16_t code;
    int32_t setWidth;
    uint32_t size;   // of its glyph program
    uint32_t offset; // in the glyph program section
};

// A named physical font; chains link the fonts of one font id string.
constexpr uint16_t kPlayerNone16 = 0xFFFF;
struct FontNameRecord {
    uint16_t resource;
    uint16_t next;
    uint32_t offset;
    uint32_t size;   // 0: not filled
};

struct DerivedFontSlot {
    FontStyleRecord style; // thickness in outline units
    uint16_t number;       // kPlayerNone16: free
    uint16_t first;        // its chain's first name record
    int16_t box[4];        // over the chain, in the first font's outline units
    uint16_t charCount;    // distinct codes over the chain
    uint16_t outlineResolution;
};

constexpr int kPlayerDerivedSlots = 33;
constexpr int kPlayerMaxDerived = 32;

struct FontPlayer {
    uint8_t* low;              // the block's free part
    uint8_t* high;
    uint32_t state;
    void* user;
    void* owned;               // a block the player took itself (no memory procedure)
    int scope;                 // -1 all resources
    uint16_t plan;             // PlayerPlanFlags
    uint16_t resourceCount;
    PlayerResourceRecord* resources;
    uint16_t totalFonts;
    uint8_t* directory;        // 5 bytes a logical font: u16 size, u24 offset
    uint32_t named;
    FontNameRecord* names;
    uint16_t* hash;            // 4 slots a named font
    DerivedFontSlot* derived;  // kPlayerDerivedSlots
    int liveDerived;
    uint32_t nextDerived;
    DerivedFontSlot* currentDerived;
    int current;               // the current font's number, -1 none
    int loaded;                // whose record style is: a global logical or a derived number
    uint16_t cacheKey;         // that number, which keys its cached bitmaps
    FontStyleRecord style;     // the current font's style
    int fontResource;          // the current logical font's physical font
    uint32_t fontPhysicalOffset;
    uint32_t fontPhysicalSize;
    PlayerPhysical physical;
    // Buffers of what is read on demand, with their sizes, and the glyph program bytes held.
    uint8_t* logicalBuffer;
    uint32_t logicalCapacity;
    uint8_t* physicalBuffer;
    uint32_t physicalCapacity;
    uint8_t* programs;
    uint32_t programCapacity;
    uint32_t programsHeld;
    uint32_t largestBitmapTable;
    uint8_t blueCapacity;      // blue values the carved arrays hold
    int16_t* blueScratch;
    uint8_t* hintScratch;      // the zone table and per-axis control tables
    PlayerCrossingTables crossings; // the scan converters' crossings
    bool fontSet;
    bool outputSet;
    FontPlayerOutputSpec output;
    CharBitmapCache* cache;
    bool cacheSized;           // the cache holds bitmaps of this output matrix
    int32_t cacheMatrix[4];
};

// ---- fonts/playermemory.cpp ----

// Bytes the block sizes count for the context (with the rounding of the carvings before the
// plan) and for each resource record: their own sizes, which this platform's pointers set.
uint32_t PlayerContextBytes();
uint32_t PlayerResourceRecordBytes();

// Reads and checks every header (step one of opening), folding them into the totals.
[[nodiscard]] int PlayerReadHeaders(uint16_t crossingHint, uint16_t count, const FontResourceSource* sources,
                                    PlayerResourceTotals* totals, void* user);
// The least, comfortable and full block sizes; false when one does not fit 32 bits.
bool PlayerComputeBlockSizes(uint16_t count, const PlayerResourceTotals& totals, uint32_t* minimum,
                             uint32_t* comfortable, uint32_t* full);
// Puts the context at the block's start; false when it does not fit.
bool PlayerLayContext(FontPlayer** out, void* block, uint32_t granted);
// The memory plan for the bytes left (PlayerPlanFlags), or -1 when none fits.
int PlayerChoosePlan(uint32_t left, const PlayerResourceTotals& totals);
[[nodiscard]] int PlayerLoadResources(FontPlayer* player, uint16_t count, const FontResourceSource* sources,
                                      const PlayerResourceTotals& totals);
// bytes from the free part (aligned for align), or null with the cursor left alone.
void* PlayerCarve(FontPlayer* player, uint32_t bytes, uint32_t align = 2);
uint32_t PlayerFreeBytes(const FontPlayer* player);
// Reads count bytes at offset of a resource into to, in pieces of at most 32767 bytes.
[[nodiscard]] int PlayerRead(const PlayerResourceRecord& resource, uint8_t* to, uint32_t count, uint32_t offset,
                             void* user);

// ---- fonts/playerfonts.cpp ----

// Whether [offset, offset + size) lies inside [start, start + limit).
bool PlayerWithin(uint32_t offset, uint32_t size, uint32_t start, uint32_t limit);
[[nodiscard]] int PlayerLoadLogicalFont(FontPlayer* player, int global);
[[nodiscard]] int PlayerLoadPhysicalFont(FontPlayer* player, int resource, uint32_t offset, uint32_t size);
// Makes the current font's physical font current again (a derived font: its chain's first).
[[nodiscard]] int PlayerReloadFont(FontPlayer* player);
[[nodiscard]] int PlayerBuildNameTable(FontPlayer* player);
// Loads every logical font once, so that damage anywhere refuses the resources at opening.
[[nodiscard]] int PlayerCheckFonts(FontPlayer* player);
// The current font's character of a code, its physical font made current (for a derived font
// the first of its chain that has the code); kFpNoChar when absent, a read or damage result.
[[nodiscard]] int PlayerFindChar(FontPlayer* player, uint16_t code, PlayerChar* out);
// For a derived slot: the code, or the next larger one of its chain. 0 exact, -1 the next
// larger (*code updated), -2 none larger; a positive result is a failure.
int PlayerFindCharInChain(FontPlayer* player, const DerivedFontSlot& slot, uint16_t* code, PlayerChar* out);
// The live derived slot of a number, or null.
DerivedFontSlot* PlayerDerivedSlot(FontPlayer* player, int number);
// The strike of the current physical font at the scaling's size with its character table in
// memory (read into the physical buffer when tables come on demand); false when there is none.
[[nodiscard]] int PlayerFindStrike(FontPlayer* player, const PlayerScaling& scaling, PlayerStrike* out);
