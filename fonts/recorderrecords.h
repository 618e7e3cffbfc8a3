// The font recorder's records and context, all kept in the client's arena, and the memory modes
// that keep them there when it fills: the glyph program bytes move to the spill store, then
// every physical font's character data becomes a block of its own in the store, loaded only
// while the font is current, and last (in a large arena) glyph sharing is given up.
#pragma once

#include "fonts/fontrecorder.h"
#include "fonts/recorder_internal.h"
#include "fonts/recorderarena.h"
#include "fonts/recorderstore.h"

#include <cstdint>

namespace recorder {

// A character of a physical font, in a tree by code.
struct CharNode {
    ArenaLink left;
    ArenaLink right;
    uint8_t height;
    uint8_t ascii;
    uint16_t code;
    Even<int32_t> setWidth;
    Even<uint32_t> size;
    Even<uint32_t> offset;
};

// A glyph program entered for sharing, in a tree by signature; later ones of the same
// signature are chained behind the first in the order entered.
struct SharedNode {
    ArenaLink left;
    ArenaLink right;
    uint8_t height;
    ArenaLink next;
    Even<SharedGlyph> glyph;
};

// A bitmap pixel size of a physical font (y << 16 | x, the list ascending) and its images in
// a tree by code.
struct BitmapSizeRec {
    ArenaLink link;
    Even<uint32_t> key;
    ArenaLink images;
    Even<uint32_t> count;
    uint8_t active; // a size of the logical font set last
};

struct ImageNode {
    ArenaLink left;
    ArenaLink right;
    uint8_t height;
    uint16_t code;
    Even<uint32_t> size;
    Even<uint32_t> offset;
};

struct LogicalRec {
    ArenaLink link;
    uint16_t number;
    uint16_t physical;
    Even<FontLogicalSpec> spec;
    uint8_t bitmaps; // admitted to bitmap images
};

enum Direction : uint8_t { kUndecided, kHorizontal, kVertical };

// Physical font flags.
constexpr uint16_t kFontProportional = 0x0004;
constexpr uint16_t kFontZeroWidthSeen = 0x0008; // a character with escapement (0, 0)
constexpr uint16_t kFontBoxValid = 0x0080;
constexpr uint16_t kFontChanged = 0x0400;       // character data changed since last spilled
constexpr uint16_t kFontAuxSpilled = 0x0800;    // the auxiliary data lives in the spill store

constexpr uint32_t kMaxBitmapSizes = 8;

struct PhysicalRec {
    ArenaLink link;
    uint16_t number;
    uint16_t flags;
    Direction direction;
    uint8_t idLength; // without the terminating zero
    ArenaLink id;
    ArenaLink aux;       // or, with kFontAuxSpilled, its offset in the store's auxiliary stream
    Even<uint32_t> auxSize;
    ArenaLink logicals;
    uint16_t outlineResolution;
    uint16_t metricsResolution;
    Even<int32_t> standardWidth;
    Even<int32_t> box[4]; // x min, y min, x max, y max
    uint8_t blueCount;
    uint8_t blueFuzz;
    uint8_t blueScale;
    int16_t blues[8];
    uint16_t stdVerticalStem;
    uint16_t stdHorizontalStem;
    Even<uint32_t> charCount;
    Even<FontRecorderAdmitProc> admitBitmaps;
    Even<FontRecorderImageProc> bitmapImage;
    uint8_t bitmapSizeCount;
    Even<int32_t> bitmapSizes[kMaxBitmapSizes];
    // The character data: the root of each tree and the bitmap size list, in the upper area
    // (memory modes 2 and 3: valid while this font's block is loaded).
    ArenaLink chars;
    ArenaLink sharing;
    ArenaLink bitmaps;
    Even<uint32_t> blockSize; // of the spilled character data block
    // Where the font's records were staged while the arena was laid out anew: its shared
    // glyphs and its bitmap sizes (with their images) in the streams all fonts share.
    Even<uint32_t> sharedAt;
    Even<uint32_t> sharedStaged;
    Even<uint32_t> bitmapsAt;
    Even<uint32_t> sizesStaged;
    // The record's size (without its bitmap tables) and offset in the resource, while it is
    // written.
    Even<uint32_t> recordSize;
    Even<uint32_t> recordOffset;
};

// Records lie on even boundaries, also where procedure pointers are 8 bytes wide.
static_assert(alignof(PhysicalRec) <= kArenaAlign && alignof(LogicalRec) <= kArenaAlign &&
                  alignof(CharNode) <= kArenaAlign && alignof(SharedNode) <= kArenaAlign &&
                  alignof(BitmapSizeRec) <= kArenaAlign && alignof(ImageNode) <= kArenaAlign,
              "arena records fit its boundaries");

// The room a character takes in the upper area, reserved before it is drawn: its record and the
// shared glyph table, an entry for each outer contour of a compound glyph and one for the
// compound.
constexpr uint32_t kSharedTableEntries = 6;
constexpr uint32_t kCharacterRoom = sizeof(CharNode) + kSharedTableEntries * sizeof(SharedNode);
static_assert(sizeof(CharNode) % kArenaAlign == 0 && sizeof(SharedNode) % kArenaAlign == 0,
              "the character's room divides into records");

// Memory modes: everything in the arena; glyph program bytes in the spill store; each physical
// font's character data a block in the store as well; and, in a large arena, glyph sharing
// given up.
enum MemoryMode : uint8_t { kAllInArena, kGlyphsSpilled, kBlocksSpilled, kSharingDropped };

// Spill store streams.
constexpr int kGlyphStream = 0;      // the glyph program string section, at its own offsets
constexpr int kPhysicalStream = 1;   // physical font records by number
constexpr int kLogicalStream = 2;    // logical font records in number order
constexpr int kFontIdStream = 3;     // font IDs one after another
constexpr int kAuxStream = 4;        // auxiliary data one after another
constexpr int kSharingStream = 5;    // shared glyph entries, every font's in turn
constexpr int kBitmapStream = 6;     // bitmap size records, each followed by its image records
constexpr int kFirstBlockStream = 7; // + n: physical font n's character records, then its block

} // namespace recorder

struct FontRecorder {
    uint32_t signature;
    bool fontSet;
    bool drawing;
    bool servingBitmap;
    bool largeArena;
    recorder::MemoryMode mode;
    FontRecorderOutputProc output;
    void* client;
    RecorderArena arena;
    RecorderStore store; // its page table buffer is the recorder's one 1024-byte page buffer
    ArenaLink physical;  // the physical fonts in number order
    uint16_t physicalCount;
    uint16_t logicalCount;
    int current; // the current physical font's number, -1 before the first
    FontRecorderOutlineProc outline;
    uint32_t glyphArea;  // the glyph program bytes kept in the lower area (memory mode 0)
    uint32_t committed;  // the glyph program string section's size so far
    uint32_t auxSpilled; // bytes of the store's auxiliary stream
    uint32_t largestGlyphProgram;
    uint8_t largestBlueCount;
    uint8_t largestXControls;
    uint8_t largestYControls;
    uint16_t bitmapCode; // the character, size and set width the image procedure serves
    uint32_t bitmapKey;
    int32_t bitmapSetWidth;
    ArenaRef charRoom;    // the room reserved for the character being recorded, 0 for none
    uint8_t sharedEntries; // the shared glyph entries taken from its table, entered when it is kept
    // What the recorder was before the character: a refused character is undone to it.
    uint32_t charLow;
    uint32_t charCommitted;
    uint32_t charLargestGlyphProgram;
    uint8_t charLargestXControls;
    uint8_t charLargestYControls;
    // The character being drawn: its contours one after another in the lower area, each a head
    // and its points, the last one being drawn (0: no move yet).
    ArenaRef drawnContour;
    bool outlineFailed; // no room was left for a point: the rest of the outline is passed over
    // Its closed contours, fitted, in their containment tree in the upper area, and how far
    // fitted curves may stray from the drawn points (outline units).
    ArenaLink contourTree;
    uint32_t contourCount;
    double fittingTolerance;
};

namespace recorder {

inline PhysicalRec* FontAt(const FontRecorder& recorder, int number)
{
    for (ArenaRef at = recorder.physical; at;) {
        PhysicalRec* font = ArenaAt<PhysicalRec>(recorder.arena, at);
        if (font->number == number)
            return font;
        at = font->link;
    }
    return nullptr;
}

inline PhysicalRec* CurrentFont(const FontRecorder& recorder)
{
    return FontAt(recorder, recorder.current);
}

// Moves to the next memory mode: 0 when memory was freed, kFrNoMemory when no further mode
// exists, or the spill store's error.
int MakeRoom(FontRecorder* recorder);
// Records: a structure (a physical or logical font record, a font ID, small auxiliary data)
// and character data of the current font. Both make room as far as needed; 0 on failure with
// *result the reason. Any record reference held across them may be stale afterwards.
ArenaRef TakeStructure(FontRecorder* recorder, uint32_t n, int* result);
ArenaRef TakeCharData(FontRecorder* recorder, uint32_t n, int* result);
// Makes room until a structure of `structure` bytes and character data of `charData` bytes
// both fit.
int EnsureRoom(FontRecorder* recorder, uint32_t structure, uint32_t charData);
// Reserves the room of a character, making room as far as needed (with a byte of alignment
// for its record and for its table). Until it ends, nothing makes room.
int ReserveCharacter(FontRecorder* recorder);
// Ends the reservation. With `keep` the shared glyph entries taken from it are entered and
// stay, and the character's record is taken from it; without, everything the character
// committed or took is given back (0).
ArenaRef EndCharacter(FontRecorder* recorder, bool keep);
// Makes a physical font current: in memory modes 2 and 3 its block replaces the previous
// font's in the upper area.
int SelectFont(FontRecorder* recorder, int number);
// Hands bytes to the output procedure in pieces of at most 32767, from resource offset *at on.
int Emit(FontRecorder* recorder, const uint8_t* data, uint32_t length, uint32_t* at);
// Hands the section to the output procedure from resource offset `at`.
int CopySectionOut(FontRecorder* recorder, uint32_t at);
// Keeps auxiliary data: small data in the arena, 256 bytes or more (or everything from memory
// mode 2 on) in the spill store.
int KeepAuxData(FontRecorder* recorder, int font, const uint8_t* data, uint32_t size);
// Writes the resource through the output procedure.
int WriteResource(FontRecorder* recorder);
// The glyph program string section of a character being recorded. Strings are built at the
// end of the lower area: in memory mode 0 right behind the section, where committing leaves
// them; from mode 1 on committing writes them to the store and gives their bytes back, and
// strings are read back from there into a piece of the lower area for comparison. Nothing here
// makes room: a string or piece that finds none fails with kFrNoMemory.
class ArenaSection : public GlyphSection {
public:
    explicit ArenaSection(FontRecorder* recorder) : m_recorder(recorder), m_string(recorder) {}
    ByteString* Open() override;
    int Commit(uint32_t* offset) override;
    void GiveBack() override;
    int Fetch(uint32_t offset, uint32_t size, const uint8_t** bytes) override;
    void Unfetch() override;
    void NoteLargest(uint32_t size) override;

private:
    class LowerString : public ByteString {
    public:
        explicit LowerString(FontRecorder* recorder) : m_recorder(recorder) {}
        void Start();
        uint32_t start() const { return m_start; }
        uint8_t* data() override;

    protected:
        bool Extend(size_t n) override;

    private:
        FontRecorder* m_recorder;
        uint32_t m_start = 0;
    };

    FontRecorder* m_recorder;
    LowerString m_string;
    uint32_t m_fetched = 0; // where the piece fetched last starts, 0 for none
};

// The glyph sharing of the current physical font, empty once sharing is given up; new entries
// come from the character's reserved table and are entered only when it is kept; until then
// they follow the entered ones of their signature.
class ArenaSharing : public GlyphSharing {
public:
    explicit ArenaSharing(FontRecorder* recorder) : m_recorder(recorder) {}
    void Visit(const GlyphSignature& signature, CallableRef<bool(const SharedGlyph&)> visit) const override;
    int Enter(const SharedGlyph& glyph) override;

private:
    FontRecorder* m_recorder;
};

} // namespace recorder
