// The font recorder's outline work shared by its modules: the points of a contour with their
// event flags, curves split at their extrema and inflections, contour orientation and nesting,
// stems, and the simple glyph program encoding.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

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

// A contour in drawing order; the segment back to its first point is implied. Curves are
// cubic: two control points between on-curve points.
typedef std::vector<RecPoint> Contour;

// The corner class of an outgoing step d and an incoming step e: 1 or 2 for a clear turn one
// way or the other, 3 for a sharp reversal, 0 for none.
int CornerClass(int32_t dx, int32_t dy, int32_t ex, int32_t ey);

// Intake: an on-curve point (duplicates collapse, the middle of three collinear points goes),
// and quadratic and cubic curves from the contour's last point, split at their extrema and
// (cubics) inflections into pieces that are monotonic in x and y.
void AddOnCurve(Contour* contour, int32_t x, int32_t y);
void AddQuadratic(Contour* contour, int32_t cx, int32_t cy, int32_t x, int32_t y);
void AddCubic(Contour* contour, int32_t c1x, int32_t c1y, int32_t c2x, int32_t c2y, int32_t x, int32_t y);
// Ends a contour: a last point on the first goes, and so does a collinear start point.
// False when no segment is left.
bool CloseContour(Contour* contour);

// A contour set in writing order: each outer contour followed by its holes, outer contours
// counter-clockwise from their lowest on-curve point and holes clockwise from their highest,
// every on-curve point's event flags set along that direction.
struct OrderedContours {
    std::vector<Contour> contours;
    std::vector<bool> outer;
};
OrderedContours OrderContours(std::vector<Contour> contours);

// The control coordinates of a glyph: stem edges, ascending, at most 20 per axis.
struct ControlLists {
    std::vector<int32_t> xs;
    std::vector<int32_t> ys;
};

// The stems of some contours of an ordered set (their indexes): pairs of opposite edges that
// overlap best, at least onePercent apart; the y list also gets the bottom and top edges
// (the bottom only when not above baselineLimit).
ControlLists FindStems(const OrderedContours& set, const std::vector<size_t>& which, int32_t onePercent,
                       int32_t baselineLimit);

// The simple glyph program of some contours of an ordered set against the control lists.
// False when a coordinate does not fit 16 bits.
bool EncodeSimpleGlyph(const OrderedContours& set, const std::vector<size_t>& which, const ControlLists& controls,
                       std::vector<uint8_t>* out);

// Alignment zones: the tallest zone and the smallest gap between two zones.
struct ZoneLimits {
    int32_t maxHeight;
    int32_t gap;
};
ZoneLimits ZoneLimitsOf(uint16_t resolution, uint8_t blueScale, uint8_t blueFuzz);
// Puts a zone (bottom, top) among the ascending pairs of blue values: 0, or the recorder's
// result for too many values, a zone upside down, too tall or too close to another.
int InsertZone(std::vector<int32_t>* blues, int32_t bottom, int32_t top, const ZoneLimits& limits);

// The reference characters measured for the zones and stems a client leaves out: "O", "H",
// "x", "v", "o", "7", "0", "n".
constexpr int kReferenceCount = 8;
extern const uint16_t kReferenceCodes[kReferenceCount];
// The zones found from the reference characters' control values (empty lists for characters
// the font lacks): the baseline zone from the round characters' overshoot to the flat ones'
// bottom, then cap height, x-height and figure zones where they fit.
void FindZones(const ControlLists references[kReferenceCount], int32_t baselineLimit, const ZoneLimits& limits,
               std::vector<int32_t>* blues);
// The standard stem widths: of "n" (else "H") across, of "o" (else "O") upright; 0 for none.
int32_t VerticalStemOf(const ControlLists references[kReferenceCount]);
int32_t HorizontalStemOf(const ControlLists references[kReferenceCount]);

// Big-endian 16- and 24-bit values appended to a byte string.
inline void PutBig16(std::vector<uint8_t>* out, uint32_t v)
{
    out->push_back(static_cast<uint8_t>(v >> 8));
    out->push_back(static_cast<uint8_t>(v));
}
inline void PutBig24(std::vector<uint8_t>* out, uint32_t v)
{
    out->push_back(static_cast<uint8_t>(v >> 16));
    PutBig16(out, v);
}

} // namespace recorder
