// The drawing-call recorder: turns the calls of the pipeline's metafile writer into records of
// the binary metafile. The writer decides when pages, layers and groups open and close and
// calls one operation per step; the recorder encodes the values in the file's form (tagged
// 32-bit or compact 16-bit, through ZmfRecordWriter), interns fills' colours and screens,
// outlines, fonts, arrowheads and pattern bitmaps in the object registry and, at Finish, writes
// the definition tables, the indexes, the information texts and the header's late fields.
// Lenses register a region: the stretch of the page, layer or procedure drawn before the lens,
// which a player redraws beneath it; each region is a "plns" chunk written at Finish and indexed
// with the procedures, and the lens's record is filed in its container's reference list. The
// file keeps the settings of colour and magnifying lenses only: tagged files store other lenses
// by code 0, and compact files leave them out (the shape is recorded without its lens).
// Pattern fills of objects (types 9 to 11) and containers register their object or contents
// as a procedure; the writer
// draws each new procedure into a "proc" chunk of its own right after the record that
// introduced it (BeginProcedure ... EndProcedure, behind a jump), and objects are filed in the
// reference list of the page, layer or procedure they were drawn in.
// Every operation answers 0, 301 for a failed write or interning, or 202 for a fill that the
// file cannot hold (a PostScript fill whose procedure has no name).
#pragma once

#include "colour/colourfx.h"
#include "fills/fillrecords.h"
#include "foundation/affine.h"
#include "players/zmf/zmfdefinitionwriter.h"
#include "players/zmf/zmfheader.h"
#include "players/zmf/zmfobjectregistry.h"
#include "players/zmf/zmfoutstream.h"
#include "players/zmf/zmfrecordwriter.h"
#include "players/zmf/zmfstatistics.h"

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

struct ImgImage;
struct UdxLensRecord;

// Flags of pages and layers that the recorder adds: the page or layer holds a lens.
constexpr uint32_t kZmfPageLens = 0x02;
constexpr uint32_t kZmfLayerLens = 0x02;

// The options block with which a client opens the metafile writer.
struct ZmfWriterOptions {
    int32_t platform = 0;     // 0 or 2 little-endian "Windows 3.1", 4 byte-swapped "Macintosh"
    int32_t wide = 1;         // non-zero: tagged 32-bit records; 0: compact 16-bit records
    int32_t clientValue = 0;  // stored at header offset 76
    int32_t statistics = 0;   // non-zero: statistics of the recording are written (ZmfStatistics)
    const char* keywords = nullptr;
    const char* comment = nullptr;
    RECT extent = {};         // written as "xtnt" unless all zero
};

// The fill and outline of a drawing record (either may be null) and the lens record when the
// drawing is a lens. A container's contents are the procedure of containerKey, which the client
// draws through its hook A.
struct ZmfDrawAttributes {
    const FillRecord* fill;
    const OutlineRecord* outline;
    const UdxLensRecord* lens = nullptr;
    bool container = false;
    int32_t containerKey = 0;
    int32_t containerFlag = 0;
};

// A procedure that a drawing record introduced and that has no "proc" chunk yet: its number
// in the object table, its kind (11: the contents of a container, 12: the object of a pattern
// fill) and the key the client draws it by.
struct ZmfPendingProcedure {
    int number;
    int kind;
    int32_t key;
};

// The font of a text record: the font manager's number and style word, the size in world units.
struct ZmfFontChoice {
    int32_t font;
    uint32_t style;
    int32_t size;
};

// A paragraph's style as the recorder stores it: the text's fill and outline, its font, the
// offset and angle of its first line, the paragraph code, nine spacing values (values 1, 3, 4,
// 5 and 6 are what compact files keep: percent x 10000, or world units when the code is 1), the
// rule entries, the tab stops, the bullet (its font, character, offset, angle and its own fill
// and outline, when it has them), the rectangle, the indent block and, beyond the fields other
// readers know, the stops' leaders. Drop capitals are stored as absent.
struct ZmfParagraphRecord {
    static constexpr int kRules = 12;
    static constexpr int kMaxStops = 64;
    struct Rule {
        int32_t flag;
        int32_t values[2];
    };
    struct Stop {
        int32_t kind; // 0 to 3
        int32_t position;
        int32_t leader; // non-zero: the stop's space is filled with the leader character
    };
    ZmfDrawAttributes attributes = {nullptr, nullptr};
    ZmfFontChoice font = {};
    POINT offset = {};
    int32_t angle = 0;
    int32_t code = 0;
    int32_t spacing[9] = {};
    int32_t spacingCode = 0;
    Rule rules[kRules] = {};
    int stopCount = 0;
    Stop stops[kMaxStops] = {};
    int32_t leaderChar = 0;
    int32_t leaderSpacing = 0;
    RECT rect = {};
    int32_t indentFlags[2] = {};
    uint32_t indentValues[3] = {};
    int32_t indent = 0;
    struct Bullet {
        int32_t enabled = 0;
        int32_t second = 0;
        ZmfFontChoice font = {};
        int32_t character = 0;
        POINT offset = {};
        int32_t angle = 0;
        ZmfDrawAttributes attributes = {nullptr, nullptr};
    };
    Bullet bullet;
};

// The character style of a CharInfo record: flags (1 font, 2 style, 4 size, 8 angle, 16 fill,
// 32 outline, 64 and 128 two further coordinates) and the values they name. A font without a
// style, or a style without a font, is completed from the paragraph's font.
struct ZmfCharacterRecord {
    uint32_t flags = 0;
    int32_t font = 0;
    uint32_t style = 0;
    int32_t size = 0;
    int32_t angle = 0;
    const FillRecord* fill = nullptr;
    const OutlineRecord* outline = nullptr;
    int32_t values[2] = {};
};

class ZmfRecorder {
public:
    ZmfRecorder(const StreamRec& stream, ZmfObjectRegistry* registry, const ZmfWriterOptions& options);
    // Writes the statistics' report when they are on.
    ~ZmfRecorder();
    ZmfRecorder(const ZmfRecorder&) = delete;
    ZmfRecorder& operator=(const ZmfRecorder&) = delete;

    bool Compact() const { return m_writer.Compact(); }
    // The names of PostScript procedures (fills and screens) by id, which the file stores in
    // place of the ids; without them such fills and screens are refused with 202.
    void SetProcedureNames(ZmfProcedureName names) { m_procedureNames = names; }

    // The RIFF form, the header, the colour characterisation and the extent.
    [[nodiscard]] int Begin();
    // Everything after the last page: pattern bitmaps, arrowheads, fonts, definition tables,
    // indexes, the INFO list, the header's late fields (bounds in world units, the number of
    // records written) and the end of the form.
    [[nodiscard]] int Finish(const RECT& bounds);
    // The preview picture chunk "DISP" (a packed device-independent bitmap).
    [[nodiscard]] int WritePreview(const void* data, LONG length);

    // Containers. BeginPage opens the "page" chunk; page receives its number from 1.
    [[nodiscard]] int BeginPage(uint32_t flags, const AffineMatrix& matrix, const RECT* mapping, int* page);
    [[nodiscard]] int EndPage(uint32_t flags, const RECT& bounds, int32_t count);
    // The layer's name is unique on its page (a repeated one is refused with 301).
    [[nodiscard]] int BeginLayer(const char* name, uint32_t flags, const AffineMatrix& matrix, int* layer);
    [[nodiscard]] int EndLayer(uint32_t flags, int32_t count);
    // Groups nest; EndGroup closes the innermost and makes its record point past the group.
    [[nodiscard]] int BeginGroup();
    [[nodiscard]] int EndGroup(const RECT& bounds, int32_t count);

    // Drawing records; rectangles are given by two opposite corners.
    [[nodiscard]] int PolyCurve(const ZmfDrawAttributes& attributes, int count, const POINT* points, const BYTE* types,
                                const RECT& bounds);
    [[nodiscard]] int Rectangle(const ZmfDrawAttributes& attributes, const POINT corners[2], int32_t rounding,
                                int32_t angle, const RECT& bounds);
    [[nodiscard]] int Ellipse(const ZmfDrawAttributes& attributes, const POINT& centre, const int32_t radii[2],
                              const int32_t angles[3], int closing, const RECT& bounds);
    [[nodiscard]] int BeginTextGroup(const ZmfDrawAttributes& attributes, const AffineMatrix& matrix,
                                     const RECT& bounds);
    [[nodiscard]] int SetCharStyle(const ZmfDrawAttributes& attributes, const ZmfFontChoice& font, int32_t angle);
    [[nodiscard]] int DrawChars(int count, const WORD* glyphs, const POINT* positions);
    [[nodiscard]] int SimpleWideText(const ZmfDrawAttributes& attributes, const ZmfFontChoice& font, int32_t angle,
                                     const AffineMatrix& matrix, int count, const WORD* text, const POINT* positions,
                                     const RECT& bounds);
    [[nodiscard]] int BeginTextObject(int16_t value);
    // An image of the pipeline: part of imageRect, which matrix places. key names the image: a
    // key seen before draws the image already written (the caller keeps the image and its key
    // alive until Finish).
    [[nodiscard]] int DrawImage(const ZmfDrawAttributes& attributes, const RECT& part, const RECT& imageRect,
                                const AffineMatrix& matrix, int kind, const void* key, const ImgImage* image);
    // A clip shape with the pipeline's mode (0 or 1).
    [[nodiscard]] int AddClippingRegion(const ZmfClipShape& shape, int mode);
    [[nodiscard]] int PushMappingMode(const RECT& source, const RECT& target);
    [[nodiscard]] int AddGlobalTransfo(const AffineMatrix& matrix);
    [[nodiscard]] int Comment(const void* data, int length);
    // A colour effect until the matching PopTint (an empty record): its kind (kinds the file's
    // form lacks become 0), its colours, amount and weights (compact files keep the first
    // colour, the amount and the weights) and its key.
    [[nodiscard]] int PushTint(const ColorTransformStep& step);
    [[nodiscard]] int BeginEmbedded(int32_t reference);
    // Structured text. BeginTextStream opens a stream's record with placeholders that
    // EndTextStream fills with the bounds of its frames, the frame and paragraph counts and a
    // value. A text frame has at most eight points.
    [[nodiscard]] int BeginTextStream(bool flag);
    [[nodiscard]] int EndTextStream(const RECT& bounds, int frames, int paragraphs, uint32_t value);
    [[nodiscard]] int TextFrame(int count, const POINT* points, const POINT& values, const AffineMatrix& matrix);
    [[nodiscard]] int BeginParagraph(const ZmfParagraphRecord& style);
    [[nodiscard]] int CharInfo(const ZmfCharacterRecord& style, const ZmfFontChoice& paragraphFont);
    // Characters with a value each, which the file keeps as 16 bits.
    [[nodiscard]] int Characters(int count, const WORD* characters, const int32_t* values);

    // Procedures. NextPendingProcedure finds the first object not written yet. Inside a page
    // the writer brackets the procedures it writes after a record with BeginDefinitions (a
    // JumpAbsolute record) and EndDefinitions (which points it past them). BeginProcedure opens
    // the "proc" chunk and its BeginProcedure record; what is recorded until EndProcedure is the
    // procedure's content; EndProcedure closes it with its bounds and record count and writes
    // its reference list.
    [[nodiscard]] bool NextPendingProcedure(ZmfPendingProcedure* pending) const;
    [[nodiscard]] int BeginDefinitions(int32_t* jump);
    [[nodiscard]] int EndDefinitions(int32_t jump);
    [[nodiscard]] int BeginProcedure(int number);
    [[nodiscard]] int EndProcedure(const RECT& bounds, int32_t count);

    // Records without a body: EndTextGroup, EndTextObject, RemoveLastClippingRegion,
    // ClearClipping, PopMappingMode, RestoreLastGlobalTransfo, EndEmbedded, PopTint.
    [[nodiscard]] int EmptyRecord(int type);

    // Records written so far (header's progress total).
    int32_t RecordCount() const { return m_records; }

private:
    struct OpenPage {
        int number;
        int32_t chunk;
        int32_t record;
    };
    // A container that references are filed under: a page (2, its number), a layer (9, its
    // page and number) or a procedure (4, its object number).
    struct Context {
        int kind;
        int number;
        int layer;
    };
    struct OpenProcedure {
        int number;
        int32_t chunk;
        int32_t record;
    };
    // The drawing beneath a lens: its container (2 a page, 9 a layer, 4 a procedure; extra is
    // the layer's page, else -1), where the container starts, where the lens's record starts
    // and the lens's bounds; object is its number in the object table.
    struct Region {
        int object;
        int kind;
        int extra;
        int number;
        int32_t container;
        int32_t record;
        RECT bounds;
    };

    typedef std::function<int()> Field;

    void beginRecord(int type);
    int endRecord(int32_t* start);
    // A record of type whose fields 1, 2 ... hold what each of fields puts; a field that
    // answers a failure ends the record unwritten. start (when given) receives its offset.
    int record(int type, std::initializer_list<Field> fields, int32_t* start = nullptr);
    int record(int type, const std::vector<Field>& fields, int32_t* start = nullptr);
    // A count, the 16-bit codes and a position for each.
    void putRun(int count, const WORD* codes, const POINT* positions);
    // bounds (null for records without) size the tiles of compact files' relative patterns;
    // paragraph is set for a paragraph style's attributes.
    int putAttributes(const ZmfDrawAttributes& attributes, const RECT* bounds, bool paragraph = false);
    int putFill(const FillRecord& fill, const RECT* bounds, bool paragraph);
    // Tile geometry of a fill of type. Compact files hold a pattern's tile relative to the
    // object in world units; a texture's stays relative, except in a paragraph style, whose
    // texture tiles compact readers take as absolute.
    void putTile(const FillTileParams& tile, const RECT* bounds, WORD type, bool paragraph);
    void putTexture(const FillTexture& texture);
    // Interns an object of kind and files it under the innermost context; its number, or -1.
    int registerObject(int kind, int32_t key, int32_t secondKey);
    // Files a reference of kind (3: a mapping or transform record) to the record at offset
    // under the innermost context.
    int addReference(int kind, int32_t offset);
    // The offset at which the next record starts (after the pad byte an odd offset takes).
    int32_t nextRecordStart();
    // The "rlst" chunk of a container's list (nothing for an empty list); the list is cleared
    // and its offset becomes the container's list value.
    int writeReferenceList(int kind, int n, int layer);
    // The lens of a drawing record with its region.
    int putLens(const UdxLensRecord& lens, const RECT* bounds);
    // Registers the region of a lens whose record starts at record; its number, or -1.
    int registerRegion(int32_t record, const RECT* bounds);
    // One "plns" chunk a region, at Finish.
    int writeRegions();
    // Whether the reference list of (kind, n, layer) names a lens's record.
    bool listHoldsLens(int kind, int n, int layer) const;
    int putFontRef(const ZmfFontChoice& font, const int32_t* angle);
    int putNumber(int number);
    void putColourRef(const ColorValue& colour);
    void putShapeLens(const UdxLensRecord& lens, int region);
    void putScreenRef(const PSOptions& screen);
    // Seeks to position, writes what put gathers there (no record header) and returns to the end.
    int patch(int32_t position, const std::function<void()>& put);
    // A LIST "imag": information, then the data (head, then data) in the data chunk.
    int writeImageList(uint16_t form, uint16_t type, const void* head, uint32_t headSize, const void* data,
                       uint32_t dataSize, int32_t* list);
    int writePatternBitmaps(std::vector<int32_t>* offsets);
    int writeArrowheads(std::vector<int32_t>* offsets);
    int writeFonts(std::vector<int32_t>* offsets);
    int writeTables(ZmfMasterIndex* master);
    int writeIndexes(const std::vector<int32_t>& bitmaps, const std::vector<int32_t>& arrowheads,
                     const std::vector<int32_t>& fonts, ZmfMasterIndex* master);
    int writeInfo(int32_t* offset);

    ZmfOutStream m_out;
    ZmfRecordWriter m_writer;
    ZmfObjectRegistry* m_registry;
    ZmfProcedureName m_procedureNames = nullptr;
    ZmfWriterOptions m_options;
    std::string m_keywords;
    std::string m_comment;
    int m_status = 0; // the first failure of interning within the record being gathered
    int32_t m_records = 0;
    int32_t m_headerPatch = -1;
    int32_t m_profile = 0;
    int32_t m_extentChunk = 0;
    int32_t m_preview = -1;
    OpenPage m_page = {0, -1, -1};
    int32_t m_layerRecord = -1;
    int32_t m_textStream = -1; // record offset of the open text stream
    int m_layer = 0;
    std::vector<Context> m_contexts;
    std::vector<OpenProcedure> m_procedures;
    std::vector<int32_t> m_groups; // record offsets of the open groups
    std::vector<Region> m_regions;
    std::unique_ptr<ZmfStatistics> m_statistics;
    std::vector<const void*> m_imageKeys; // images written, by number from 1
    std::vector<int32_t> m_images;        // their LIST offsets
};

// The engine's image stream ("RI") of the image; false when it cannot be written.
bool ZmfImageStream(const ImgImage* image, std::vector<uint8_t>* bytes);

// The image read from the first `size` bytes, an engine image stream (the caller destroys it);
// null when they do not begin with one. `used`, when given, receives the bytes the image took,
// so that a caller can insist on one whole stream.
ImgImage* ZmfImageFromStream(const void* bytes, size_t size, size_t* used);

// The font manager's style word as the font table stores it (the inverse of ZmfFontAttributes).
uint32_t ZmfStoredFontAttributes(uint32_t style);
