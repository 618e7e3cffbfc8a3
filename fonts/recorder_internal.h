// The font recorder's outline work shared by its modules: the points of a contour with their
// event flags, curves split at their extrema and inflections, contour orientation and nesting,
// stems, and the simple glyph program encoding.
#pragma once

#include "fonts/fontrecorder.h"
#include "fonts/recorderarena.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <utility>

namespace recorder {

// Flags of an on-curve point where something happens along its contour (an event): the kind,
// the corner class in bits 8-9 and the directions of its incoming and outgoing steps. Points
// between events carry none.
constexpr uint16_t kEventJoint = 0x20;     // a curve meets a straight stretch
constexpr uint16_t kEventTurn = 0x40;      // the turning direction changes
constexpr uint16_t kEventExtremum = 0x80;  // a coordinate of the direction changes sign or becomes 0
constexpr int kClassShift = 8;
constexpr uint16_t kClassMask = 0x0300;
constexpr uint16_t kOutXNegative = 0x0400;
constexpr uint16_t kInXNegative = 0x0800;
constexpr uint16_t kOutHorizontal = 0x1000;
constexpr uint16_t kInHorizontal = 0x2000;
constexpr uint16_t kOutVertical = 0x4000;
constexpr uint16_t kInVertical = 0x8000;
// Control points carry the turning direction of their curve.
constexpr uint16_t kTurnOneWay = 3;
constexpr uint16_t kTurnOtherWay = 5;

struct RecPoint {
    int32_t x;
    int32_t y;
    bool control;
    uint16_t flags;
};

// A callable passed down a call without being copied: it refers to the caller's function
// object, which must outlive it, and takes no memory of its own.
template <class Signature>
class CallableRef;
template <class R, class... Args>
class CallableRef<R(Args...)> {
public:
    template <class F, class = std::enable_if_t<!std::is_same<std::decay_t<F>, CallableRef>::value>>
    CallableRef(F&& f) // made from any callable, as a function pointer is
        : m_object(const_cast<void*>(static_cast<const void*>(&f))),
          m_call([](void* object, Args... args) -> R {
              return (*static_cast<std::remove_reference_t<F>*>(object))(std::forward<Args>(args)...);
          })
    {
    }
    R operator()(Args... args) const { return m_call(m_object, std::forward<Args>(args)...); }

private:
    void* m_object;
    R (*m_call)(void*, Args...);
};

// Walks the items a container gives by index (its item(i)), from begin() to end().
template <class Container>
class IndexIterator {
public:
    IndexIterator(const Container* container, size_t at) : m_container(container), m_at(at) {}
    auto operator*() const { return m_container->item(m_at); }
    IndexIterator& operator++()
    {
        ++m_at;
        return *this;
    }
    bool operator!=(const IndexIterator& other) const { return m_at != other.m_at; }

private:
    const Container* m_container;
    size_t m_at;
};

// A point of a contour as the arena keeps it: its coordinates, event or turning flags and
// whether it is a control point.
struct ContourPoint {
    Even<int32_t> x;
    Even<int32_t> y;
    uint16_t flags;
    uint16_t control;
};
static_assert(alignof(ContourPoint) <= kArenaAlign && sizeof(ContourPoint) % kArenaAlign == 0,
              "contour points lie one after another");

// A contour in drawing order, its points where the arena keeps them: in drawing order, or
// (reversed) last point first. The segment back to its first point is implied. Curves are
// cubic: two control points between on-curve points.
class Contour {
public:
    Contour() = default;
    Contour(uint8_t* points, size_t count, bool reversed) : m_points(points), m_count(count), m_reversed(reversed) {}
    size_t size() const { return m_count; }
    RecPoint operator[](size_t i) const
    {
        const ContourPoint& p = at(i);
        return {p.x, p.y, p.control != 0, p.flags};
    }
    void set(size_t i, const RecPoint& p) { at(i) = {p.x, p.y, p.flags, p.control}; }
    void setFlags(size_t i, uint16_t flags) { at(i).flags = flags; }
    void swap(size_t i, size_t j) { std::swap(at(i), at(j)); }

    RecPoint item(size_t i) const { return (*this)[i]; }
    IndexIterator<Contour> begin() const { return IndexIterator<Contour>(this, 0); }
    IndexIterator<Contour> end() const { return IndexIterator<Contour>(this, m_count); }

private:
    ContourPoint& at(size_t i) const
    {
        return reinterpret_cast<ContourPoint*>(m_points)[m_reversed ? m_count - 1 - i : i];
    }

    uint8_t* m_points = nullptr;
    size_t m_count = 0;
    bool m_reversed = false;
};

// The corner class of an outgoing step d and an incoming step e: 1 or 2 for a clear turn one
// way or the other, 3 for a sharp reversal, 0 for none.
int CornerClass(int32_t dx, int32_t dy, int32_t ex, int32_t ey);

// The points of the contour being drawn, wherever they are kept: adding one fails when no
// room is left for it.
class ContourPoints {
public:
    virtual ~ContourPoints() = default;
    virtual size_t size() const = 0;
    virtual RecPoint at(size_t i) const = 0;
    virtual bool append(const RecPoint& p) = 0;
    virtual void dropLast() = 0;
    virtual void dropFirst() = 0;
    RecPoint back() const { return at(size() - 1); }
};

// Intake: an on-curve point (duplicates collapse, the middle of three collinear points goes),
// and quadratic and cubic curves from the contour's last point, split at their extrema and
// (cubics) inflections into pieces that are monotonic in x and y. False when no room was left
// for a point.
bool AddOnCurve(ContourPoints* contour, int32_t x, int32_t y);
bool AddQuadratic(ContourPoints* contour, int32_t cx, int32_t cy, int32_t x, int32_t y);
bool AddCubic(ContourPoints* contour, int32_t c1x, int32_t c1y, int32_t c2x, int32_t c2y, int32_t x, int32_t y);
// Ends a contour: a last point on the first goes, and so does a collinear start point.
// False when no segment is left.
bool CloseContour(ContourPoints* contour);

// Working room of the recorder's arena, taken while a glyph is worked on: memory on an even
// boundary, or nullptr when there is none. Everything taken is given back together.
class WorkingRoom {
public:
    virtual ~WorkingRoom() = default;
    virtual void* Take(size_t bytes) = 0;
    virtual void GiveBack() = 0;
};

// Working room at the top of the lower area, given back to where it started.
class LowerRoom : public WorkingRoom {
public:
    explicit LowerRoom(RecorderArena* arena) : m_arena(arena), m_mark(arena->low) {}
    void* Take(size_t bytes) override
    {
        const ArenaRef ref = bytes <= UINT32_MAX ? ArenaTakeLow(m_arena, static_cast<uint32_t>(bytes), true) : 0;
        return ArenaAt<void>(*m_arena, ref);
    }
    void GiveBack() override { m_arena->low = m_mark; }

private:
    RecorderArena* m_arena;
    uint32_t m_mark;
};

// A box of points (empty: minima 32000, maxima -32000).
struct GlyphBox {
    int32_t minX = 32000;
    int32_t minY = 32000;
    int32_t maxX = -32000;
    int32_t maxY = -32000;
};

// A drawn contour in the lower area: its head, directly followed by its points in drawing
// order; the next head follows its last point.
struct ContourHead {
    Even<uint32_t> count;
};
static_assert(alignof(ContourHead) <= kArenaAlign && sizeof(ContourHead) % kArenaAlign == 0,
              "contours lie one after another");

// A fitted contour in the upper area: its points (last first, each taken in front of the one
// before), its box, its highest on-curve point (of equals the one further right), which way it
// runs in drawing order and, in the containment tree, the next contour of its level and the
// first contour inside it.
struct ContourRec {
    ArenaLink link;
    ArenaLink children;
    ArenaLink points;
    Even<uint32_t> count;
    Even<GlyphBox> box;
    Even<int32_t> highestX;
    Even<int32_t> highestY;
    uint8_t clockwise;
    uint8_t outer;
};
static_assert(alignof(ContourRec) <= kArenaAlign && sizeof(ContourRec) % kArenaAlign == 0,
              "contour records lie on even boundaries");

// A contour set in writing order: each outer contour followed by its holes (the islands inside
// those holes after them as outer contours of their own), the outer contours of a level in the
// order of their boxes from the left. Its records and a table of them in writing order lie in
// the upper area.
class OrderedContours {
public:
    OrderedContours() = default;
    OrderedContours(const RecorderArena* arena, ArenaRef table, size_t count)
        : m_arena(arena), m_table(table), m_count(count)
    {
    }
    size_t size() const { return m_count; }
    Contour contour(size_t c) const
    {
        const ContourRec& rec = record(c);
        return Contour(m_arena->base + rec.points, rec.count, true);
    }
    bool outer(size_t c) const { return record(c).outer != 0; }

private:
    const ContourRec& record(size_t c) const
    {
        const ArenaRef ref = ArenaAt<ArenaLink>(*m_arena, m_table)[c];
        return *ArenaAt<ContourRec>(*m_arena, ref);
    }

    const RecorderArena* m_arena = nullptr;
    ArenaRef m_table = 0;
    size_t m_count = 0;
};

// Files a closed contour drawn into the lower area at `head` in the containment tree of the
// character's contours: its events are marked where its points lie and its stretches between
// events fitted with cubics within the tolerance (outline units), in drawing order, into a
// record in the upper area; its box, extreme points, turning and nesting are those of the
// fitted points. Which contour lies inside which follows from their boxes and highest points;
// which way a contour turns, from the corners and directions at its lowest and highest points
// (the area of its points where they say nothing). 0, or kFrNoMemory when the record, its
// points or the fitter's samples found no room.
int FileContour(RecorderArena* arena, ArenaRef head, double tolerance, ArenaLink* tree);
// Lists the `count` contours filed in the tree in writing order, in a table in the upper area.
// Outer contours run counter-clockwise from their lowest on-curve point and holes clockwise
// from their highest, the event flags of their on-curve points seen along that direction. 0,
// or kFrNoMemory when the table found no room.
int OrderContours(RecorderArena* arena, ArenaRef tree, size_t count, OrderedContours* ordered);

// Where a contour's fitted points go, each in front of the one before: false when no room is
// left for it.
class FittedPoints {
public:
    virtual ~FittedPoints() = default;
    virtual bool add(const RecPoint& p) = 0;
};

// Replaces each stretch of a contour between two events (it starts at one) by a line, the
// curve it was, or cubics fitted to all its points, splitting it from its end until each part
// stays within the tolerance; a contour without two events stays as it is. The fitter's
// samples are kept in the working room. 0, or kFrNoMemory when the samples or the points
// found no room.
int FitContour(const Contour& contour, double tolerance, WorkingRoom* room, FittedPoints* out);

// Some contours of an ordered set, which lie one after another: all of them, or an outer
// contour and its holes.
class ContourRange {
public:
    ContourRange(size_t first, size_t count) : m_first(first), m_count(count) {}
    size_t size() const { return m_count; }
    size_t item(size_t i) const { return m_first + i; }
    IndexIterator<ContourRange> begin() const { return IndexIterator<ContourRange>(this, 0); }
    IndexIterator<ContourRange> end() const { return IndexIterator<ContourRange>(this, m_count); }

private:
    size_t m_first;
    size_t m_count;
};

// The control coordinates of one axis of a glyph: stem edges, ascending, at most 20.
class ControlList {
public:
    static constexpr size_t kCapacity = 20;
    size_t size() const { return m_count; }
    bool empty() const { return m_count == 0; }
    const int32_t* begin() const { return m_values; }
    const int32_t* end() const { return m_values + m_count; }
    int32_t operator[](size_t i) const { return m_values[i]; }
    int32_t front() const { return m_values[0]; }
    int32_t back() const { return m_values[m_count - 1]; }
    // A pair at the end or in front; callers keep within the capacity.
    void Append(int32_t a, int32_t b)
    {
        m_values[m_count++] = a;
        m_values[m_count++] = b;
    }
    void Prepend(int32_t a, int32_t b)
    {
        std::copy_backward(m_values, m_values + m_count, m_values + m_count + 2);
        m_values[0] = a;
        m_values[1] = b;
        m_count += 2;
    }

private:
    int32_t m_values[kCapacity] = {};
    size_t m_count = 0;
};

struct ControlLists {
    ControlList xs;
    ControlList ys;
};

// A near-vertical or near-horizontal edge of a contour, where stems are looked for; its fields
// are 16-bit halves, so that it needs no more than an even boundary.
struct StemEdge {
    Even<int32_t> coordinate; // x of a vertical edge, y of a horizontal one
    Even<int32_t> opened;     // the position along the edge where it was opened
    Even<int32_t> start;      // its extent along the edge
    Even<int32_t> end;
    uint8_t extremum;         // opened at an extremum
    uint8_t lower;            // it bounds the ink from the lower or left side
};
// The stems of some contours of an ordered set: pairs of opposite edges that overlap best, at
// least onePercent apart; the y list also gets the bottom and top edges (the bottom only when
// not above baselineLimit). Each contour's edges of an axis (at most 24) are kept in the room
// while that axis is searched: 0, or kFrNoMemory when they found none.
int FindStems(const OrderedContours& set, const ContourRange& which, int32_t onePercent, int32_t baselineLimit,
              WorkingRoom* room, ControlLists* stems);

// A byte string built where the recorder keeps it. Once a byte finds no room the string is
// full: later bytes are dropped.
class ByteString {
public:
    virtual ~ByteString() = default;
    void push_back(uint8_t b)
    {
        if (!m_full && Extend(m_size + 1))
            data()[m_size++] = b;
        else
            m_full = true;
    }
    size_t size() const { return m_size; }
    bool full() const { return m_full; }
    uint8_t& operator[](size_t i) { return data()[i]; }
    virtual uint8_t* data() = 0;

protected:
    // Room for n bytes from the string's start; false when there is none.
    virtual bool Extend(size_t n) = 0;
    void Restart()
    {
        m_size = 0;
        m_full = false;
    }

private:
    size_t m_size = 0;
    bool m_full = false;
};

// The simple glyph program of some contours of an ordered set against the control lists,
// appended to *out: 0, kFrBadOutline when a coordinate does not fit 16 bits, or kFrNoMemory
// when the string found no room.
int EncodeSimpleGlyph(const OrderedContours& set, const ContourRange& which, const ControlLists& controls,
                      ByteString* out);

// A simple glyph program read back an instruction at a time, every read bounded by the
// string: its control values, then its instructions with their points in outline units (a
// curve's three, whatever form it was written in).
struct DecodedStep {
    uint8_t kind; // the instruction's high nibble; every curve form is kOpCurve
    int depth;
    int count;
    int32_t x[3];
    int32_t y[3];
};
class SimpleGlyphReader {
public:
    static constexpr uint32_t kMaxValues = 20;
    // False when the string does not start with a simple glyph's control values.
    bool Start(const uint8_t* bytes, size_t size);
    // The next instruction; false when the string ends early or is not well formed. The end
    // instruction (count 0) is the last.
    bool Next(DecodedStep* step);
    uint32_t xCount() const { return m_counts[0]; }
    uint32_t yCount() const { return m_counts[1]; }
    int32_t x(uint32_t i) const { return m_values[0][i]; }
    int32_t y(uint32_t i) const { return m_values[1][i]; }

private:
    bool u8(uint32_t* v);
    bool s8(int32_t* v);
    bool s16(int32_t* v);
    // A coordinate in a format against the previous one and the control values of an axis.
    bool coordinate(uint32_t format, int32_t previous, int axis, int32_t* v);
    bool point(uint32_t nibble, int32_t* x, int32_t* y);

    const uint8_t* m_bytes = nullptr;
    size_t m_size = 0;
    size_t m_at = 0;
    int32_t m_values[2][kMaxValues] = {};
    uint32_t m_counts[2] = {};
    int32_t m_previousX = 0;
    int32_t m_previousY = 0;
};

// A compound glyph's element: another glyph program (size and section offset) placed with
// 16.16 scales and offsets.
struct CompoundElement {
    int32_t xScale;
    int32_t yScale;
    int32_t xOffset;
    int32_t yOffset;
    uint32_t size;
    uint32_t offset;
};
// At most this many elements.
constexpr size_t kMaxCompoundElements = 5;
// False when the string found no room.
bool EncodeCompoundGlyph(const CompoundElement* elements, size_t count, ByteString* out);

// Glyph sharing. A glyph's box (empty: minima 32000, maxima -32000) and its signature, which
// equal shapes share: contour count, control counts, the last stems' places in the box and
// the corner counts of outer contours and holes.
typedef std::array<uint8_t, 10> GlyphSignature;
GlyphBox BoxOf(const OrderedContours& set, const ContourRange& which);
GlyphSignature SignatureOf(const OrderedContours& set, const ContourRange& which, const ControlLists& controls,
                           const GlyphBox& box);

struct SharedGlyph {
    bool compound;
    GlyphBox box;
    GlyphSignature signature;
    uint32_t size;
    uint32_t offset;
};

enum MatchKind { kMatchNone = 0, kMatchCompound = 1, kMatchScaled = 2, kMatchExact = 4 };

// Where glyph programs are built and go: a string is built at the end of the section, then
// committed (appended to it) or given back; committed strings are fetched for comparison one at
// a time.
class GlyphSection {
public:
    virtual ~GlyphSection() = default;
    // Starts a new string; the one before must have been committed or given back.
    virtual ByteString* Open() = 0;
    // Appends the open string to the section: 0 and its offset, or the recorder's result.
    virtual int Commit(uint32_t* offset) = 0;
    virtual void GiveBack() = 0;
    // The bytes of a committed string, valid until Unfetch: 0, or the recorder's result.
    virtual int Fetch(uint32_t offset, uint32_t size, const uint8_t** bytes) = 0;
    virtual void Unfetch() = 0;
    // The largest string (a compound with its parts) for the header.
    virtual void NoteLargest(uint32_t size) = 0;
};

// The glyphs written so far, by signature, each signature's glyphs in the order entered.
class GlyphSharing {
public:
    virtual ~GlyphSharing() = default;
    // Calls visit with the glyphs entered with this signature, in the order entered, while it
    // returns true.
    virtual void Visit(const GlyphSignature& signature, CallableRef<bool(const SharedGlyph&)> visit) const = 0;
    // Enters a glyph: 0, or the recorder's result when no room can be had for it.
    virtual int Enter(const SharedGlyph& glyph) = 0;
    // Looks a new glyph (its record and bytes) up among the entered ones, allowing the kinds
    // given: an exact or same compound match is taken at once, else the last scaled one.
    // *kind is the match, *match the transform onto the chosen string and its size and
    // offset. 0, or the recorder's result when an entered string could not be fetched.
    int Lookup(const SharedGlyph& glyph, const uint8_t* bytes, size_t size, int allowed, GlyphSection* section,
               int* kind, CompoundElement* match) const;
};

// The control values of some contours of a set: 0, or the recorder's result.
typedef CallableRef<int(const ContourRange& which, ControlLists* controls)> StemFinder;

// A character's glyph program: one simple string, or with sharing an earlier equal string or a
// compound over earlier strings (a glyph of 2 to 5 outer contours always becomes a compound of
// one element per outer contour); *size and *offset name it in the section.
int EncodeCharacterGlyph(const OrderedContours& set, const StemFinder& stems, GlyphSection* section,
                         GlyphSharing* sharing, uint32_t* size, uint32_t* offset);

// Alignment zones: the tallest zone and the smallest gap between two zones.
struct ZoneLimits {
    int32_t maxHeight;
    int32_t gap;
};
ZoneLimits ZoneLimitsOf(uint16_t resolution, uint8_t blueScale, uint8_t blueFuzz);
// The alignment zones of a font: ascending pairs of blue values, at most eight values.
struct BlueValues {
    static constexpr size_t kCapacity = 8;
    int32_t values[kCapacity];
    size_t count = 0;
};
// Puts a zone (bottom, top) among the blue values: 0, or the recorder's result for too many
// values, a zone upside down, too tall or too close to another.
int InsertZone(BlueValues* blues, int32_t bottom, int32_t top, const ZoneLimits& limits);

// The reference characters measured for the zones and stems a client leaves out: "O", "H",
// "x", "v", "o", "7", "0", "n".
constexpr int kReferenceCount = 8;
extern const uint16_t kReferenceCodes[kReferenceCount];
// The zones found from the reference characters' control values (empty lists for characters
// the font lacks): the baseline zone from the round characters' overshoot to the flat ones'
// bottom, then cap height, x-height and figure zones where they fit.
void FindZones(const ControlLists references[kReferenceCount], int32_t baselineLimit, const ZoneLimits& limits,
               BlueValues* blues);
// The standard stem widths: of "n" (else "H") across, of "o" (else "O") upright; 0 for none.
int32_t VerticalStemOf(const ControlLists references[kReferenceCount]);
int32_t HorizontalStemOf(const ControlLists references[kReferenceCount]);

// A plain logical font whose matrix keeps or swaps the axes, admitted by the client.
bool AdmitsBitmaps(FontRecorderAdmitProc admit, const char* fontId, const FontLogicalSpec& spec, void* client);
// The pixel sizes (y << 16 | x) a logical font gives the font's sizes (pixels per em, 16.16),
// one in keys for each size.
void SizeKeysOf(const FontLogicalSpec& spec, const int32_t* sizes, size_t count, uint32_t* keys);
// A bitmap description with a known polarity, row format and row order.
bool BitmapDescriptionValid(const FontRecorderBitmap& bitmap);
// A character image coded as the resource stores it, the escapement left out when within 512
// (16.16) of the prediction: 0, kFrBadBitmap, or kFrNoMemory when the string found no room. An
// image too large to keep leaves *out empty.
int EncodeBitmapImage(const FontRecorderBitmap& bitmap, const uint8_t* bits, int32_t predicted, bool vertical,
                      ByteString* out);
// Big-endian 16- and 24-bit values appended to a byte string.
template <class Bytes>
inline void PutBig16(Bytes* out, uint32_t v)
{
    out->push_back(static_cast<uint8_t>(v >> 8));
    out->push_back(static_cast<uint8_t>(v));
}
template <class Bytes>
inline void PutBig24(Bytes* out, uint32_t v)
{
    out->push_back(static_cast<uint8_t>(v >> 16));
    PutBig16(out, v);
}

} // namespace recorder
