// The definition tables of one binary metafile. Records refer to fills, outlines, fonts,
// colours, screens, arrowheads and images by a 16-bit number (1 for the first entry, 0 for
// none); the writer interns each distinct definition once, the reader fills the tables by
// number from the table chunks. The registry also keeps the file's structure: pages with their
// layers, referenced objects (procedures, regions) and the reference lists attached to them.
#pragma once

#include "colour/colour.h"
#include "fills/fillrecords.h"
#include "foundation/affine.h"
#include "foundation/mem.h"
#include "players/zmf/zmfarray.h"

#include <cstdint>
#include <memory>

// Table kinds of the registry operations.
enum : int {
    kZmfTablePage = 2,
    kZmfTableObject = 4,
    kZmfTableBitmap = 5,
    kZmfTableArrowhead = 6,
    kZmfTableFont = 7,
    kZmfTableImage = 8,
    kZmfTableLayer = 9,
    kZmfTablePageValue = 10,
    kZmfTableProcedure = 11,
    kZmfTableProcedure2 = 12,
    kZmfTableRegion = 13,
    kZmfTableOutline = 15,
    kZmfTableStyle = 16,
    kZmfTableArrowPair = 17,
    kZmfTableScreen = 18,
    kZmfTablePen = 19,
    kZmfTableDash = 20,
    kZmfTableColour = 21,
};

// Answer of the set operations for an entry that is missing or cannot be reserved.
constexpr int kZmfNoEntry = 257;

// Bitmap and arrowhead entries: the table's own copy of the caller's block.
struct ZmfBlockEntry {
    int32_t owner;
    MemHandle handle;
    uint16_t uses;
    int32_t stored; // -1 until written
};

struct ZmfObjectEntry {
    int32_t secondKey;
    int32_t data;
    int32_t key;
    int32_t kind; // 4, 11, 12 or 13
    uint16_t uses;
    int32_t stored;
    int32_t listValue;
    ZmfArray* references; // ZmfReferenceItem entries, or null
};

// Image entries: kind 17 stands for a pipeline image, any other for a temporary block.
struct ZmfImageEntry {
    int32_t owner;
    int32_t kind;
    uint16_t uses;
    int32_t stored;
    int32_t userValue;
    int32_t referenced; // the id whose reference this entry holds, 0 when none
    int32_t blockId;
    int32_t further;
};

struct ZmfFontEntry {
    int32_t fontKey;
    int32_t styleKey;
    uint16_t uses;
    int32_t stored;
    int32_t further;
};

struct ZmfPageEntry {
    int32_t offset;
    int32_t value; // -1 until set
    ZmfArray* layers; // ZmfLayerEntry entries, or null
    ZmfArray* references;
    int32_t listValue;
    int32_t kind10Value;
};

struct ZmfLayerEntry {
    int32_t page;
    int32_t offset;
    char* name; // heap copy owned by the entry, or null
    ZmfArray* references;
    int32_t value;
};

// The keys of reference-list entries: the record of a lens (by its offset), an object (by its
// kind and number) and a mapping or transform record (by its offset).
enum : uint16_t {
    kZmfReferenceLens = 1,
    kZmfReferenceObject = 2,
    kZmfReferenceRecord = 3,
};

// An entry of a reference list, compared as its 8 bytes.
struct ZmfReferenceItem {
    uint16_t key;
    uint16_t kind;
    int32_t value;
};
static_assert(sizeof(ZmfReferenceItem) == 8, "reference list entries are 8 bytes");

// Six numbers of an outline entry: style, screen, colour, arrowhead pair, pen, dash pattern.
struct ZmfOutlineNumbers {
    uint16_t style;
    uint16_t screen;
    uint16_t colour;
    uint16_t arrows;
    uint16_t pen;
    uint16_t dash;
};
static_assert(sizeof(ZmfOutlineNumbers) == 12, "outline entries are 12 bytes");

struct ZmfStyleEntry {
    uint8_t kind;
    uint8_t joinCap; // join x 16 + cap
};

struct ZmfArrowPairEntry {
    uint16_t start;
    uint16_t end;
};

struct ZmfPenValues {
    int32_t width;
    int32_t stretch;
    int32_t angle;
    int32_t matrixKind; // 1 identity, else 2
    AffineMatrix matrix;
};
static_assert(sizeof(ZmfPenValues) == 64, "pen entries are 64 bytes");

struct ZmfDashValues {
    uint16_t count;
    uint16_t dashes[10]; // those beyond the count zero
};
static_assert(sizeof(ZmfDashValues) == 22, "dash entries are 22 bytes");

class ZmfObjectRegistry {
public:
    // a is the creator's value kept with the bitmap, arrowhead and image tables (the writer
    // passes 0, the player 1); b is the image table's add-reference flag.
    ZmfObjectRegistry(int32_t a, int32_t b);
    int32_t CreatorValue() const { return m_first; }
    ~ZmfObjectRegistry();
    ZmfObjectRegistry(const ZmfObjectRegistry&) = delete;
    ZmfObjectRegistry& operator=(const ZmfObjectRegistry&) = delete;

    // Add-or-find: the entry's number, or -1 when it cannot be added. A found entry's use
    // count grows by one.
    int InternBlock(int kind, MemHandle handle, int32_t owner); // kinds 5 and 6
    int InternObject(int kind, int32_t data, int32_t key, int32_t secondKey);
    int InternTempImage(int blockId, int32_t kind, int32_t owner);
    int InternFont(int32_t styleKey, int32_t fontKey);
    int InternScreen(const void* screen); // 16 bytes
    int InternColour(const ColorValue& colour);
    int InternOutline(const OutlineRecord& outline, int32_t owner);
    int InternStyle(uint8_t kind, uint8_t joinCap);
    int InternArrowPair(MemHandle start, MemHandle end, int32_t owner);
    int InternPen(const ZmfPenValues& pen);
    int InternDash(const ZmfDashValues& dash);

    // Entries by number (n >= 1). Set reserves the entry (zero fields) when it is missing and
    // answers 0, or 257 when it cannot; get answers null when there is no such entry.
    int SetBlockEntry(int kind, int n, MemHandle handle, int32_t owner);
    const ZmfBlockEntry* GetBlockEntry(int kind, int n) const;
    int SetObjectEntry(int n, const ZmfObjectEntry& fields);
    const ZmfObjectEntry* GetObjectEntry(int n) const;
    int SetImageEntry(int n, int32_t kind, int32_t owner, int blockId);
    // The block id of a temporary image; a reference is added for the caller when the
    // add-reference flag is set. 0 when none.
    int GetImageBlock(int n);
    const ZmfImageEntry* GetImageEntry(int n) const;
    int SetFontEntry(int n, int32_t fontKey, int32_t styleKey, int32_t further);
    const ZmfFontEntry* GetFontEntry(int n) const;
    int SetScreenEntry(int n, const void* screen);
    const uint8_t* GetScreenEntry(int n) const;
    int SetColourEntry(int n, const ColorValue& colour);
    const ColorValue* GetColourEntry(int n) const;
    int SetOutlineEntry(int n, const ZmfOutlineNumbers& numbers);
    const ZmfOutlineNumbers* GetOutlineEntry(int n) const;
    int SetStyleEntry(int n, const ZmfStyleEntry& style);
    const ZmfStyleEntry* GetStyleEntry(int n) const;
    int SetArrowPairEntry(int n, const ZmfArrowPairEntry& pair);
    const ZmfArrowPairEntry* GetArrowPairEntry(int n) const;
    int SetPenEntry(int n, const ZmfPenValues& pen);
    const ZmfPenValues* GetPenEntry(int n) const;
    int SetDashEntry(int n, const ZmfDashValues& dash);
    const ZmfDashValues* GetDashEntry(int n) const;

    // The first entry by number whose stored value is -1 (objects: of that kind); its number,
    // or 0 when every entry is written.
    int NextUnwritten(int kind) const;

    // Pages and layers.
    int AddPage(int n, int32_t offset); // n = -1 appends; the number or -1
    int32_t GetPageOffset(int n) const;
    int SetPageValueOnce(int n, int32_t value);
    int32_t GetPageValue(int n) const;
    int GetLayerCount(int n) const;
    int LayersPending(int n) const;
    // The layer's number on the page, or -1 when the name is there already or no memory.
    int AddLayer(int page, const char* name, int32_t offset);
    // The layer's record offset (-1 when none) and, when asked, its name.
    int32_t GetLayer(int page, int layer, const char** name) const;

    int GetTableCount(int kind) const;
    int32_t GetEntryValue(int kind, int n) const;
    int SetEntryValue(int kind, int n, int32_t value);
    // The table-level value of kinds 15, 18, 19, 20 and 21 (0 until set).
    int32_t GetTableValue(int kind) const;

    // Reference lists of pages (2), objects (4, 11, 12, 13) and layers (9: page n, layer).
    const ZmfArray* GetReferenceList(int kind, int n, int layer = 0) const;
    int32_t GetListValue(int kind, int n, int layer = 0) const;
    int SetListValue(int kind, int n, int32_t value, int layer = 0);
    int AddListEntry(int kind, int n, const ZmfReferenceItem& item, int layer = 0);
    int ClearReferences(int kind, int n, int layer = 0);

private:
    ZmfArray* blockTable(int kind) const;
    ZmfPageEntry* page(int n) const;
    ZmfLayerEntry* layer(int page, int layer) const;
    // The address of the list pointer, list value and owner of (kind, n, layer); null when
    // the kind has no lists or the entry is missing.
    ZmfArray** listOf(int kind, int n, int layer, int32_t** value) const;
    int32_t* tableValue(int kind);
    void freeLists();

    int32_t m_first;
    int32_t m_addRef;
    std::unique_ptr<ZmfArray> m_bitmaps;
    std::unique_ptr<ZmfArray> m_arrowheads;
    std::unique_ptr<ZmfArray> m_objects;
    std::unique_ptr<ZmfArray> m_images;
    std::unique_ptr<ZmfArray> m_fonts;
    std::unique_ptr<ZmfArray> m_pages;
    std::unique_ptr<ZmfArray> m_screens;
    std::unique_ptr<ZmfPagedArray> m_colours;
    std::unique_ptr<ZmfPagedArray> m_outlines;
    std::unique_ptr<ZmfArray> m_styles;
    std::unique_ptr<ZmfArray> m_arrowPairs;
    std::unique_ptr<ZmfPagedArray> m_pens;
    std::unique_ptr<ZmfPagedArray> m_dashes;
    int32_t m_outlineValue = 0;
    int32_t m_screenValue = 0;
    int32_t m_penValue = 0;
    int32_t m_dashValue = 0;
    int32_t m_colourValue = 0;
};

// The normalised form of a colour: model and palette kind, the components of that model,
// everything else zero.
ColorValue ZmfNormaliseColour(const ColorValue& colour);
