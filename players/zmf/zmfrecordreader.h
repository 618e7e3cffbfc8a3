// Decodes the records of a binary metafile: the record framing shared by both forms, the
// tagged field lists of the 32-bit form, the elementary values (coordinates, angles, plain
// values, matrices, strings, paths, colours, clip shapes), the index chunks, the table chunks,
// and the record bodies; definitions that records refer to by number (colours, screens,
// outlines, fonts, arrowheads, pattern bitmaps) are looked up in the object registry, and a
// number that names no entry fails the read. Every read answers 0 or a failure code (350 for
// damaged data, 301 for some definitions); counts are checked against what the record or chunk
// holds before anything is allocated, so a damaged file fails instead of crashing.
#pragma once

#include "colour/colour.h"
#include "fills/fillrecords.h"
#include "foundation/mem.h"
#include "foundation/affine.h"
#include "players/zmf/zmfformat.h"
#include "players/zmf/zmfinputstream.h"
#include "players/zmf/zmfstack.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// A clip shape as read: kind 0 none, 1 and 2 two coordinates, 3 top, left, bottom, right,
// 4 a path.
struct ZmfClipShapeData {
    int32_t kind = 0;
    int32_t values[4] = {};
    std::vector<POINT> points;
    std::vector<BYTE> types;
};

// Master index: offsets by entry number, at least 24 entries, 0 for an unused one.
typedef std::vector<int32_t> ZmfMasterIndex;

struct ZmfPageIndexEntry {
    int32_t page = -1;
    int32_t layers = -1;
    int32_t value = -1;
    int32_t references = -1;
};

struct ZmfLayerIndexEntry {
    int32_t layer = -1;
    std::string name;
    int32_t references = -1;
};

struct ZmfLayerIndex {
    int page = 0;
    std::vector<ZmfLayerIndexEntry> layers;
};

struct ZmfProcIndexEntry {
    int32_t references = -1;
    int32_t chunk = -1;
};

struct ZmfTableIndex {
    int kind = 0;
    std::vector<int32_t> offsets;
};

struct ZmfEmbeddedIndexEntry {
    int32_t offset = -1;
    uint16_t id = 0;
};

// Bodies of records that need no definition tables.
struct ZmfPageMapping {
    int present = 0;
    RECT source = {};
    RECT target = {};
};

struct ZmfBeginPageBody {
    uint16_t page = 0;
    uint32_t flags = 0;
    RECT bounds = {};
    uint32_t value = 0;
    uint16_t value2 = 0;
    uint32_t progressTotal = 0;
    AffineMatrix matrix = {1, 0, 0, 0, 1, 0};
    ZmfPageMapping mapping;
};

struct ZmfBeginLayerBody {
    uint16_t kind = 0;
    uint16_t layer = 0;
    uint32_t flags = 0;
    uint32_t value = 0;
    std::string name;
    AffineMatrix matrix = {1, 0, 0, 0, 1, 0};
    ZmfPageMapping mapping;
};

struct ZmfBeginGroupBody {
    RECT bounds = {};
    uint16_t value = 0;
    uint32_t value2 = 0;
    uint32_t end = 0;
};

struct ZmfDrawCharsBody {
    std::vector<uint16_t> glyphs;
    std::vector<POINT> positions;
};

struct ZmfCharactersBody {
    std::vector<uint16_t> characters;
    std::vector<int32_t> values;
};

struct ZmfTextFrameBody {
    std::vector<POINT> points;
    POINT origin = {};
    AffineMatrix matrix = {1, 0, 0, 0, 1, 0};
};

struct ZmfTextStreamBody {
    int32_t flag = 0;
    RECT bounds = {};
    uint16_t frames = 0;
    uint16_t paragraphs = 0;
    uint32_t value = 0;
};

// The tint as read; the player completes it (values 8 and 9 and the procedure by kind).
struct ZmfTintBody {
    int32_t kind = 0;
    int32_t values[9] = {};
    uint32_t value = 0;
};

struct ZmfClipRegionBody {
    ZmfClipShapeData shape;
    int32_t first = 0;
    int32_t second = 0;
};

// The BeginProcedure record at the head of a "proc" chunk.
struct ZmfProcedureHeader {
    uint32_t value = 0;
    RECT bounds = {};
    uint32_t value2 = 0;
    uint16_t value3 = 0;
    uint32_t value4 = 0;
};

// Entries of the reference-table chunks.
struct ZmfPenEntry {
    int32_t width = 0;
    uint16_t stretch = 0;
    int32_t angle = 0;
    AffineMatrix matrix = {1, 0, 0, 0, 1, 0};
    int matrixKind = 0;
};

// The stored count first, then at most ten dash values.
struct ZmfDashEntry {
    uint16_t count = 0;
    uint16_t dashes[10] = {};
};

struct ZmfArrowPair {
    uint16_t start = 0;
    uint16_t end = 0;
};

struct ZmfOutlineKind {
    uint8_t kind = 0;
    uint8_t low = 0;
    uint8_t high = 0;
};

// Indexes, counted from 1, into the outline kind, screen, colour, arrowhead pair, pen and dash
// tables.
struct ZmfOutlineEntry {
    uint16_t kind = 0;
    uint16_t screen = 0;
    uint16_t colour = 0;
    uint16_t arrows = 0;
    uint16_t pen = 0;
    uint16_t dash = 0;
};

// An entry of a reference list: the value is 16-bit when the key is 2.
struct ZmfReferenceEntry {
    uint16_t key = 0;
    uint16_t kind = 0;
    int32_t value = 0;
};

// Translation tables of enumerated values.
enum ZmfTranslation {
    kZmfTrColourModel,
    kZmfTrPaletteType,
    kZmfTrFountainKind,
    kZmfTrFountainMode,
    kZmfTrFountainOption,
    kZmfTrThirdKind,
    kZmfTrTintKind,
    kZmfTrScreenKind,
    kZmfTrSpacingCode,
    kZmfTrParagraphCode,
    kZmfTrStopKind,
};

// The attribute word of a font entry as stored (bit fields in reverse order) turned into the
// font manager's style word; compact files do not hold the three lowest stored bits.
uint32_t ZmfFontAttributes(uint32_t stored, bool compact);

// Finds a face through the font manager: the font of that name, or the default font.
int ZmfFindFont(const char* name, uint32_t attributes, const uint8_t* classification, int32_t* font);

// A font entry of the file before it is resolved.
struct ZmfFontEntryText {
    char name[32];
    uint32_t attributes;
    uint8_t classification[10];
};

// Looks value up in table: 0 with the delivered value, or 353 when it has no entry.
int ZmfTranslate(ZmfTranslation table, int value, int32_t* delivered);
// As ZmfTranslate, applying the table's rule for values outside it: failure (350) or 0.
int ZmfTranslateValue(ZmfTranslation table, int value, int32_t* delivered);

class ZmfObjectRegistry;

// The third attribute: kind 1 a tint (sub-kind, value, colour), 2 two values, 0, 6 and 7 none.
// A second sub-field of kind 0 makes it a fish-eye lens (kind 3: strength in value2) or a
// wireframe lens (kind 4: outline mode and colour in subKind and colour, fill mode and colour
// in mode2 and colour2); its last value is the signed 16-bit value.
struct ZmfThirdAttribute {
    int32_t kind = 0;
    int32_t value = 0; // the signed 16-bit value
    int32_t subKind = 0;
    int32_t value2 = 0; // the unsigned 16-bit value
    ColorValue colour = {};
    int32_t mode2 = 0;
    ColorValue colour2 = {};
};

struct ZmfObjectRef {
    int32_t number = 0;
    int32_t flag = 0;
};

// The fill, outline, third attribute and object reference a drawing record carries; the parts
// absent are null.
struct ZmfAttributes {
    std::unique_ptr<FillFountain> fill; // room for every fill type; the header names the type
    std::unique_ptr<OutlineRecord> outline;
    std::unique_ptr<ZmfThirdAttribute> third;
    std::unique_ptr<ZmfObjectRef> object;
};

// The "info" chunk of an image list: file form (8 "BM", 16 "RI", 32 "PM"), a value, the data
// size and a further value.
struct ZmfImageInfo {
    uint16_t form = 0;
    uint16_t value = 0;
    uint32_t size = 0;
    uint32_t value2 = 0;
};

// A font reference as delivered: the font number three times, the size, the attribute word
// three times (compact files: once, the other two 0).
struct ZmfFontRef {
    int32_t reserved = 0;
    int32_t fonts[3] = {};
    int32_t size = 0;
    uint32_t attributes[3] = {};
};

struct ZmfTextStyleBody {
    ZmfAttributes attributes;
    ZmfFontRef font;
    int32_t angle = 0;
};

struct ZmfWideTextBody {
    ZmfAttributes attributes;
    ZmfFontRef font;
    int32_t angle = 0;
    AffineMatrix matrix = {1, 0, 0, 0, 1, 0};
    std::vector<uint16_t> characters;
    std::vector<POINT> positions;
    RECT bounds = {};
};

// CharInfo: the flags say which values are present.
struct ZmfCharInfoBody {
    uint16_t flags = 0;
    int32_t font = 0;
    uint32_t fontAttributes = 0;
    int32_t size = 0;
    int32_t angle = 0;
    ZmfAttributes attributes;
    int32_t values[2] = {};
};

// A position and an angle.
struct ZmfPlacement {
    POINT position = {};
    int32_t angle = 0;
};

struct ZmfRuleEntry {
    int32_t flag = 0;
    int32_t values[2] = {};
};

struct ZmfTabStop {
    int32_t position = 0;
    int32_t kind = 0;
    int32_t leader = 0;
};

struct ZmfBullet {
    int32_t enabled = 0;
    int32_t second = 0;
    ZmfFontRef font;
    int32_t character = 0;
    ZmfPlacement placement;
    ZmfAttributes attributes; // fill and outline only
};

struct ZmfIndent {
    int32_t flag = 0;
    int32_t second = 0;
    uint32_t values[3] = {};
    int32_t indent = 0;
};

struct ZmfDrop {
    int32_t present = 0;
    ZmfFontRef font;
    ZmfPlacement placement;
    uint32_t value = 0;
};

// The style of a paragraph (BeginParagraph).
struct ZmfParagraphStyle {
    static constexpr int kRules = 12;
    static constexpr int kMaxStops = 64;

    ZmfAttributes attributes; // fill and outline only
    ZmfFontRef font;
    ZmfPlacement placement;
    int32_t code = 0;
    int32_t spacing[9] = {};
    int32_t spacingCode = 0;
    ZmfRuleEntry rules[kRules];
    std::vector<ZmfTabStop> stops;
    int32_t leaderChar = kZmfDefaultLeaderChar;
    int32_t leaderSpacing = 0;
    ZmfBullet bullet;
    RECT rect = {};
    ZmfIndent indent;
    ZmfDrop drop;
};

// DrawImage: the image and mask are delivered by number (0 = none).
struct ZmfDrawImageBody {
    ZmfAttributes attributes;
    RECT rects[2] = {};
    AffineMatrix matrix = {1, 0, 0, 0, 1, 0};
    uint16_t kind = 0;
    uint16_t image = 0;
    uint16_t mask = 0;
};

struct ZmfEllipseBody {
    ZmfAttributes attributes;
    POINT centre = {};
    int32_t radii[2] = {};
    int32_t angles[3] = {};
    int32_t flag = 0;
    RECT bounds = {};
};

struct ZmfPolyCurveBody {
    ZmfAttributes attributes;
    std::vector<POINT> points;
    std::vector<BYTE> types;
    RECT bounds = {};
};

struct ZmfRectangleBody {
    ZmfAttributes attributes;
    POINT corners[2] = {};
    int32_t rounding = 0;
    int32_t angle = 0;
    RECT bounds = {};
};

struct ZmfTextGroupBody {
    ZmfAttributes attributes;
    AffineMatrix matrix = {1, 0, 0, 0, 1, 0};
    RECT bounds = {};
};

class ZmfRecordReader {
public:
    // Turns the PostScript procedure name of a screen into its id; 0 when it is not held.
    typedef int (*ProcedureLookup)(const char* name);
    // Finds the font number for a stored face name, attribute word and 10 classification bytes;
    // a name not held gives the default font. 0 when the look-up itself fails.
    typedef int (*FontLookup)(const char* name, uint32_t attributes, const uint8_t* classification,
                              int32_t* font);

    // compact selects the 16-bit form; scale turns file units into world units.
    ZmfRecordReader(ZmfInputStream* in, bool compact, double scale);

    bool Compact() const { return m_compact; }
    double Scale() const { return m_scale; }
    ZmfInputStream* Stream() const { return m_in; }

    // The definition tables that references point into (not owned); without them every
    // reference fails.
    void SetRegistry(ZmfObjectRegistry* registry) { m_registry = registry; }
    ZmfObjectRegistry* Registry() const { return m_registry; }
    // Without a lookup a screen that names a procedure cannot be read.
    void SetProcedureLookup(ProcedureLookup lookup) { m_procedureLookup = lookup; }
    // Offsets of the image lists, image 1 first (the "ixef" index).
    void SetImageIndex(const std::vector<ZmfEmbeddedIndexEntry>& images) { m_images = images; }
    // The font manager's look-up unless replaced.
    void SetFontLookup(FontLookup lookup) { m_fontLookup = lookup; }
    // Offsets of the font entries, font 1 first (the table index of kind 7).
    void SetFontIndex(const std::vector<int32_t>& offsets) { m_fontOffsets = offsets; }
    // Offsets of the arrowhead entries, arrowhead 1 first (the table index of kind 6).
    void SetArrowheadIndex(const std::vector<int32_t>& offsets) { m_arrowheadOffsets = offsets; }

    // The keys of the objects of pattern fills are this value plus their procedure's number.
    void SetProcedureKeys(int32_t base) { m_procedureKeys = base; }

    void SetListEnd(int32_t end) { m_listEnd = end; }
    int32_t GetListEnd() const { return m_listEnd; }
    int32_t GetRecordStart() const { return m_recordStart; }

    // Reads the next record header; at the list end answers 0 with atEnd set and reads nothing.
    [[nodiscard]] int ReadRecordHeader(int* type, int* marker, int* atEnd);
    // Goes to the end of the innermost record (350 when none is open or the seek fails).
    [[nodiscard]] int SkipRecord();
    // Forgets the innermost record without moving (350 when none is open).
    [[nodiscard]] int EndRecord();

    // Tagged form: the tag (its offset kept), the 16-bit field length, a skip past the field.
    [[nodiscard]] int ReadTag(uint8_t* tag);
    [[nodiscard]] int ReadFieldLength();
    [[nodiscard]] int SkipField();
    // Decodes a list of fields: fields[t - 1] reads the content of tag t. The tagged form
    // takes the tags in any order, skips unknown ones and stops at 255; the compact form
    // reads every field in order.
    [[nodiscard]] int ReadFields(const std::vector<std::function<int()>>& fields);

    [[nodiscard]] int ReadU8(uint8_t* value);
    [[nodiscard]] int ReadFlag8(int32_t* value);
    [[nodiscard]] int ReadU16(uint16_t* value);
    [[nodiscard]] int ReadI16(int16_t* value);
    [[nodiscard]] int ReadU32(uint32_t* value);
    [[nodiscard]] int ReadI32(int32_t* value);
    [[nodiscard]] int ReadCoord(int32_t* value);
    [[nodiscard]] int ReadCoords(int32_t* values, int count);
    [[nodiscard]] int ReadPoint(POINT* point);
    [[nodiscard]] int ReadRect(RECT* rect);
    [[nodiscard]] int ReadLength(int32_t* value);
    [[nodiscard]] int ReadAngles(int32_t* values, int count);
    [[nodiscard]] int ReadValues(int32_t* values, int count);
    // M: kind 1 gives the identity, kind 2 six numbers; any other kind or a number that is not
    // finite fails. kind (when given) receives the kind found.
    [[nodiscard]] int ReadMatrix(AffineMatrix* matrix, int* kind);
    // S into a buffer of capacity bytes and/or the whole text.
    [[nodiscard]] int ReadString(char* buffer, int capacity, std::string* whole);
    [[nodiscard]] int ReadPath(std::vector<POINT>* points, std::vector<BYTE>* types);
    [[nodiscard]] int ReadColour(ColorValue* colour);
    [[nodiscard]] int ReadClipShape(ZmfClipShapeData* shape);

    // Index chunks at a stream offset; the stream position is kept.
    [[nodiscard]] int ReadIndexIxmr(int32_t offset, ZmfMasterIndex* index);
    [[nodiscard]] int ReadIndexIxpg(int32_t offset, std::vector<ZmfPageIndexEntry>* pages);
    [[nodiscard]] int ReadIndexIxlr(int32_t offset, ZmfLayerIndex* index);
    [[nodiscard]] int ReadIndexIxpc(int32_t offset, std::vector<ZmfProcIndexEntry>* entries);
    [[nodiscard]] int ReadIndexIxtl(int32_t offset, ZmfTableIndex* index);
    [[nodiscard]] int ReadIndexIxef(int32_t offset, std::vector<ZmfEmbeddedIndexEntry>* entries);

    // Reference-table chunks: the caller has entered the chunk. Entries read before a failing
    // one stay in the table.
    [[nodiscard]] int ReadColourTable(std::vector<ColorValue>* table);
    [[nodiscard]] int ReadPenTable(std::vector<ZmfPenEntry>* table);
    [[nodiscard]] int ReadDashTable(std::vector<ZmfDashEntry>* table);
    [[nodiscard]] int ReadArrowPairTable(std::vector<ZmfArrowPair>* table);
    [[nodiscard]] int ReadOutlineKindTable(std::vector<ZmfOutlineKind>* table);
    [[nodiscard]] int ReadOutlineTable(std::vector<ZmfOutlineEntry>* table);
    // The "rlst" chunk at offset; the stream position is kept.
    [[nodiscard]] int ReadReferenceList(int32_t offset, std::vector<ZmfReferenceEntry>* entries);
    // The arrowhead entry at offset into a new block of the arrowhead library's form (an outline's
    // arrowhead); position kept.
    [[nodiscard]] int ReadArrowhead(int32_t offset, MemHandle* path);
    // The "DISP" chunk at offset: a packed bitmap in movable global memory and its size. The
    // chunk's first word must be 8; position kept; nothing stays allocated on failure.
    [[nodiscard]] int ReadDisplayPicture(int32_t offset, HGLOBAL* picture, DWORD* size);

    // References into the registry's tables: a u16 number that must name an entry.
    [[nodiscard]] int ReadColourRef(ColorValue* colour);
    [[nodiscard]] int ReadScreenRef(PSOptions* screen);
    // A halftone screen: kind, flag, angle, frequency and second value (for kind 3 the id of
    // the named procedure).
    [[nodiscard]] int ReadScreen(PSOptions* screen);
    // Table chunks into the registry (the caller has entered the chunk); entries read before a
    // failing one stay in their table.
    [[nodiscard]] int LoadColourTable();
    [[nodiscard]] int LoadScreenTable();
    [[nodiscard]] int LoadOutlineTable();
    [[nodiscard]] int LoadOutlineKindTable();
    [[nodiscard]] int LoadArrowPairTable();
    [[nodiscard]] int LoadPenTable();
    [[nodiscard]] int LoadDashTable();
    // The "rlst" chunk at offset added to the registry's list of (kind, n, layer); position kept.
    [[nodiscard]] int LoadReferenceList(int32_t offset, int kind, int n, int layer);
    // The arrowhead path block by number: the registry's entry, else read through the
    // arrowhead index and registered. The block belongs to the registry.
    [[nodiscard]] int GetArrowhead(int number, MemHandle* path);
    // Builds the outline of an outline-table entry from the tables; 301 when a table entry or
    // an arrowhead is missing. An entry of six zeros is an outline of kind none.
    [[nodiscard]] int AssembleOutline(int number, OutlineRecord* outline);
    // The outline definition: its outline number, then the assembly.
    [[nodiscard]] int ReadOutline(OutlineRecord* outline);

    // The "info" chunk that follows in the entered image list.
    [[nodiscard]] int ReadImageInfo(ZmfImageInfo* info);
    // The image of number as a packed device-independent bitmap, read once through the image
    // index and then served from the registry's bitmap table (which owns it). Only images
    // stored in the "BM" form give a pattern.
    [[nodiscard]] int GetPatternImage(int number, MemHandle* dib);
    // Fill definition: uniform, fountain, PostScript, two-colour bitmap patterns, and pattern
    // and texture fills of objects (9 to 11), whose object is a procedure of the file: its
    // number must name an object-table entry and is delivered as the object's key plus the
    // base that SetProcedureKeys gives. Other stored types carry no data.
    [[nodiscard]] int ReadFill(std::unique_ptr<FillFountain>* fill);
    [[nodiscard]] int ReadThirdAttribute(std::unique_ptr<ZmfThirdAttribute>* third);
    [[nodiscard]] int ReadObjectRef(std::unique_ptr<ZmfObjectRef>* object);
    // Presence flags, then each part present; on failure nothing is kept.
    [[nodiscard]] int ReadAttributes(ZmfAttributes* attributes);
    // The "rfnt" entry of font number through the font index into the registry's font table;
    // the stream position is kept.
    [[nodiscard]] int ReadFont(int number);
    // The same entry as stored: face name, delivered attribute word and classification.
    [[nodiscard]] int ReadFontEntry(int number, ZmfFontEntryText* entry);
    // A font number that names a font-table entry, the size and, when angle is given, the angle.
    [[nodiscard]] int ReadFontRef(ZmfFontRef* font, int32_t* angle);
    // Types 74 and 85.
    [[nodiscard]] int ReadSetTextStyle(ZmfTextStyleBody* body);
    [[nodiscard]] int ReadSimpleWideText(ZmfWideTextBody* body);
    [[nodiscard]] int ReadCharInfo(ZmfCharInfoBody* body);
    [[nodiscard]] int ReadParagraphStyle(ZmfParagraphStyle* style);
    // Compact files store the rectangles and matrix unmoved; they are rebased on the second
    // rectangle's left-bottom corner as tagged files store them.
    [[nodiscard]] int ReadDrawImage(ZmfDrawImageBody* body);
    [[nodiscard]] int ReadEllipse(ZmfEllipseBody* body);
    [[nodiscard]] int ReadPolyCurve(ZmfPolyCurveBody* body);
    [[nodiscard]] int ReadRectangle(ZmfRectangleBody* body);
    [[nodiscard]] int ReadBeginTextGroup(ZmfTextGroupBody* body);

    [[nodiscard]] int ReadBeginPage(ZmfBeginPageBody* body);
    [[nodiscard]] int ReadBeginLayer(ZmfBeginLayerBody* body);
    [[nodiscard]] int ReadBeginGroup(ZmfBeginGroupBody* body);
    [[nodiscard]] int ReadDrawChars(ZmfDrawCharsBody* body);
    [[nodiscard]] int ReadCharacters(ZmfCharactersBody* body);
    [[nodiscard]] int ReadTextFrame(ZmfTextFrameBody* body);
    [[nodiscard]] int ReadBeginTextObject(uint32_t* value);
    [[nodiscard]] int ReadComment(std::vector<uint8_t>* data);
    [[nodiscard]] int ReadAddClippingRegion(ZmfClipRegionBody* body);
    [[nodiscard]] int ReadBeginTextStream(ZmfTextStreamBody* body);
    // Compact files hold six values, delivered as values 1, 2, 3, 7, 8 and 9.
    [[nodiscard]] int ReadPushTint(ZmfTintBody* body);
    [[nodiscard]] int ReadPushMappingMode(RECT* source, RECT* target);
    // Types 93 and 94. mode 2 reads nothing; 0 and 1 read the matrix.
    [[nodiscard]] int ReadGlobalTransfo(int mode, AffineMatrix* matrix);
    [[nodiscard]] int ReadJumpAbsolute(int32_t* offset);

    // Enters the "proc" chunk at offset and reads its BeginProcedure record (a plain 16-bit
    // size and type); the stream then stands at the procedure's first drawing record, with the
    // list end at the chunk's end. The chunk stays entered until LeaveProcedure.
    [[nodiscard]] int ReadProcedureHeader(int32_t offset, ZmfProcedureHeader* header);
    [[nodiscard]] int LeaveProcedure();

private:
    // Bytes left before the innermost record's end (or the entered chunk's end for index
    // chunks); counts are checked against it before allocation.
    int64_t remaining();
    bool fits(int64_t count, int64_t bytesEach);
    int scaled(int64_t stored, int32_t* value);
    int readMapping(ZmfPageMapping* mapping, uint32_t* flags);
    int enterIndex(int kind, int32_t offset, LONG* back);
    int leaveIndex(int kind, LONG back, int result);
    int readEntryLength(int needed);
    int readTable(int entryBytes, bool plain, const std::function<void(int)>& resize,
                  const std::function<int(int)>& readEntry);
    int finishEntry(int needed);

    int readReference(int count, int* number);
    int readPlacement(ZmfPlacement* placement);
    int readSpacing(ZmfParagraphStyle* style);
    int readRules(ZmfParagraphStyle* style);
    int readStops(ZmfParagraphStyle* style);
    int readLeaders(ZmfParagraphStyle* style);
    int readBullet(ZmfBullet* bullet);
    int readIndent(ZmfIndent* indent);
    int readDrop(ZmfDrop* drop);
    // The attribute block with only its fill and outline kept.
    int readFillAndOutline(ZmfAttributes* attributes);
    int readFontNumber(int32_t* font, uint32_t* attributes);
    int readUniformFill(FillUniform* fill);
    int readBitmapPattern(FillTwoColorPattern* fill);
    int readTile(FillTileParams* tile);
    int readProcedurePattern(FillPatternTile* fill);
    int readTexture(FillTexture* fill);
    // Compact files: the tile size of a pattern fill relative to the object is stored in world
    // units; with bounds it is turned into percent of them, without it is taken as absolute.
    void correctCompactTile(ZmfAttributes* attributes, const RECT* bounds);
    // A shape body's read ends here: its attributes cleared when the read failed, else their
    // compact-file tile corrected by the bounds. Returns result.
    int settleShapeAttributes(int result, ZmfAttributes* attributes, const RECT* bounds);
    int loadDib(MemHandle* dib);
    int loadPixelMap(MemHandle* dib);
    int readFountainFill(FillFountain* fill);
    int readPostScriptFill(FillPostScript* fill);
    template <class Entry, class Store> int loadInto(int read, const std::vector<Entry>& entries, Store store);

    ZmfInputStream* m_in;
    ZmfObjectRegistry* m_registry = nullptr;
    ProcedureLookup m_procedureLookup = nullptr;
    FontLookup m_fontLookup = ZmfFindFont;
    std::vector<int32_t> m_fontOffsets;
    std::vector<ZmfEmbeddedIndexEntry> m_images;
    std::vector<int32_t> m_arrowheadOffsets;
    int32_t m_procedureKeys = 0;
    bool m_compact;
    double m_scale;
    ZmfStack m_recordEnds;
    int32_t m_recordStart = 0;
    int32_t m_listEnd = 0;
    int32_t m_fieldStart = 0;
    int32_t m_fieldLength = 0;
    int32_t m_limit = 0;
    // Set while an entry is read away from the current record (arrowheads, fonts), whose end
    // then does not bound the entry's counts.
    bool m_elsewhere = false;
    int32_t m_entryStart = 0;
    int32_t m_entryLength = 0;
};
