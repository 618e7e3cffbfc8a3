// The font recorder: characters drawn into it are kept as contours, encoded as glyph program
// strings when they are complete, and the whole resource is laid out and written at the end.

#include "fonts/fontrecorder.h"

#include "fonts/pfrformat.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <new>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kSignature = 0xA5B;
constexpr size_t kMaxFontId = 254;
constexpr int kFlattenSteps = 8; // per curve, for orientation and nesting only

struct RecPoint {
    int32_t x;
    int32_t y;
    bool control;
};

// A contour in drawing order; the segment back to its first point is implied.
typedef std::vector<RecPoint> Contour;

struct CharRecord {
    uint16_t code;
    uint8_t ascii;
    int32_t setWidth;
    uint32_t size;
    uint32_t offset;
};

enum Direction { kUndecided, kHorizontal, kVertical };

struct PhysicalFont {
    std::string id;
    uint16_t outlineResolution = 1000;
    uint16_t metricsResolution = 1000;
    std::vector<uint8_t> aux;
    std::vector<int16_t> blues;
    uint8_t blueFuzz = 0;
    uint8_t blueScale = 0;
    uint16_t stdVerticalStem = 0;
    uint16_t stdHorizontalStem = 0;
    Direction direction = kUndecided;
    int32_t standardWidth = 0;
    bool proportional = false;
    bool zeroWidthSeen = false;
    bool boxValid = false;
    int32_t box[4] = {}; // x min, y min, x max, y max
    std::map<uint16_t, CharRecord> chars;
};

struct LogicalFont {
    int physical;
    FontLogicalSpec spec;
};

} // namespace

struct FontRecorder {
    uint32_t signature = kSignature;
    bool fontSet = false;
    bool drawing = false;
    FontRecorderOutputProc output = nullptr;
    void* client = nullptr;
    std::vector<PhysicalFont> physical;
    std::vector<LogicalFont> logical;
    int current = -1;
    FontRecorderOutlineProc outline = nullptr;
    std::vector<uint8_t> glyphs; // the glyph program string section
    uint32_t largestGlyphProgram = 0;
    uint8_t largestBlueCount = 0;
    std::vector<Contour> contours; // of the character being drawn
};

namespace {

bool usable(const FontRecorder* recorder)
{
    return recorder && recorder->signature == kSignature;
}

// ---------------------------------------------------------------------------------------------
// Contours: orientation, nesting and the start point

bool samePlace(const RecPoint& a, const RecPoint& b)
{
    return a.x == b.x && a.y == b.y;
}

// The contour as a polygon (curves sampled), for area and containment.
std::vector<RecPoint> polygonOf(const Contour& contour)
{
    std::vector<RecPoint> polygon;
    const size_t n = contour.size();
    for (size_t i = 0; i < n; ++i) {
        if (contour[i].control)
            continue;
        const size_t c1 = (i + 1) % n;
        const size_t c2 = (i + 2) % n;
        if (contour[c1].control && contour[c2].control) {
            const RecPoint& p0 = contour[i];
            const RecPoint& p3 = contour[(i + 3) % n];
            for (int s = 0; s < kFlattenSteps; ++s) {
                const double t = static_cast<double>(s) / kFlattenSteps;
                const double u = 1 - t;
                const double x = u * u * u * p0.x + 3 * u * u * t * contour[c1].x + 3 * u * t * t * contour[c2].x +
                                 t * t * t * p3.x;
                const double y = u * u * u * p0.y + 3 * u * u * t * contour[c1].y + 3 * u * t * t * contour[c2].y +
                                 t * t * t * p3.y;
                polygon.push_back({static_cast<int32_t>(x), static_cast<int32_t>(y), false});
            }
        } else {
            polygon.push_back(contour[i]);
        }
    }
    return polygon;
}

double signedArea(const std::vector<RecPoint>& polygon)
{
    double area = 0;
    for (size_t i = 0; i < polygon.size(); ++i) {
        const RecPoint& a = polygon[i];
        const RecPoint& b = polygon[(i + 1) % polygon.size()];
        area += static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
    }
    return area / 2;
}

bool inside(const std::vector<RecPoint>& polygon, double x, double y)
{
    bool in = false;
    for (size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
        const RecPoint& a = polygon[i];
        const RecPoint& b = polygon[j];
        if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / static_cast<double>(b.y - a.y) + a.x)
            in = !in;
    }
    return in;
}

// Reverses the drawing direction, keeping the first point first.
void reverseContour(Contour* contour)
{
    std::reverse(contour->begin() + 1, contour->end());
}

// Starts the contour at its lowest on-curve point (outer; of equals the one further right) or
// its highest (hole).
void rotateToStart(Contour* contour, bool outer)
{
    size_t best = 0;
    for (size_t i = 1; i < contour->size(); ++i) {
        const RecPoint& p = (*contour)[i];
        const RecPoint& b = (*contour)[best];
        if (p.control)
            continue;
        const bool better = outer ? (p.y < b.y || (p.y == b.y && p.x > b.x)) : (p.y > b.y || (p.y == b.y && p.x > b.x));
        if (better)
            best = i;
    }
    std::rotate(contour->begin(), contour->begin() + static_cast<long>(best), contour->end());
}

// The contours in writing order: each outer contour followed by its holes, outer contours
// counter-clockwise and holes clockwise. *outerFlags says which are outer.
std::vector<Contour> orderContours(std::vector<Contour> contours, std::vector<bool>* outerFlags)
{
    const size_t n = contours.size();
    std::vector<std::vector<RecPoint>> polygons;
    for (const Contour& c : contours)
        polygons.push_back(polygonOf(c));
    std::vector<int> depth(n, 0);
    std::vector<int> parent(n, -1);
    for (size_t i = 0; i < n; ++i) {
        const double x = contours[i][0].x + 0.25;
        const double y = contours[i][0].y + 0.25;
        for (size_t j = 0; j < n; ++j)
            if (j != i && polygons[j].size() >= 3 && inside(polygons[j], x, y))
                ++depth[i];
    }
    for (size_t i = 0; i < n; ++i) {
        const double x = contours[i][0].x + 0.25;
        const double y = contours[i][0].y + 0.25;
        for (size_t j = 0; j < n; ++j)
            if (j != i && depth[j] == depth[i] - 1 && polygons[j].size() >= 3 && inside(polygons[j], x, y))
                parent[i] = static_cast<int>(j);
    }
    std::vector<Contour> ordered;
    outerFlags->clear();
    auto place = [&](size_t i) {
        const bool outer = depth[i] % 2 == 0;
        const double area = signedArea(polygons[i]);
        if ((outer && area < 0) || (!outer && area > 0))
            reverseContour(&contours[i]);
        rotateToStart(&contours[i], outer);
        ordered.push_back(contours[i]);
        outerFlags->push_back(outer);
    };
    for (size_t i = 0; i < n; ++i) {
        if (depth[i] % 2 != 0)
            continue;
        place(i);
        for (size_t h = 0; h < n; ++h)
            if (depth[h] % 2 != 0 && parent[h] == static_cast<int>(i))
                place(h);
    }
    return ordered;
}

// ---------------------------------------------------------------------------------------------
// Glyph program strings

void put16(std::vector<uint8_t>* out, uint32_t v)
{
    out->push_back(static_cast<uint8_t>(v >> 8));
    out->push_back(static_cast<uint8_t>(v));
}

void put24(std::vector<uint8_t>* out, uint32_t v)
{
    out->push_back(static_cast<uint8_t>(v >> 16));
    put16(out, v);
}

// The format of one coordinate against the previous one (no control coordinates are kept).
uint8_t formatOf(int32_t value, int32_t previous)
{
    if (value == previous)
        return pfr::kFmtSame;
    if (value - previous >= -128 && value - previous <= 127)
        return pfr::kFmtDelta;
    return pfr::kFmtAbsolute;
}

void putCoordinate(std::vector<uint8_t>* out, uint8_t format, int32_t value, int32_t previous)
{
    if (format == pfr::kFmtDelta)
        out->push_back(static_cast<uint8_t>(static_cast<int8_t>(value - previous)));
    else if (format == pfr::kFmtAbsolute)
        put16(out, static_cast<uint16_t>(static_cast<int16_t>(value)));
}

struct Encoder {
    std::vector<uint8_t> bytes;
    RecPoint previous = {0, 0, false};

    uint8_t nibble(const RecPoint& p) const
    {
        return static_cast<uint8_t>(formatOf(p.x, previous.x) | formatOf(p.y, previous.y) << 2);
    }
    void point(const RecPoint& p)
    {
        putCoordinate(&bytes, formatOf(p.x, previous.x), p.x, previous.x);
        putCoordinate(&bytes, formatOf(p.y, previous.y), p.y, previous.y);
        previous = p;
    }
    void move(const RecPoint& p, bool outer)
    {
        bytes.push_back(static_cast<uint8_t>((outer ? pfr::kOpMoveOuter : pfr::kOpMoveHole) | nibble(p)));
        point(p);
    }
    void line(const RecPoint& p)
    {
        bytes.push_back(static_cast<uint8_t>(pfr::kOpLine | nibble(p)));
        point(p);
    }
    void curve(const RecPoint& c1, const RecPoint& c2, const RecPoint& end, int depth)
    {
        bytes.push_back(static_cast<uint8_t>(pfr::kOpCurve | depth << 4 | nibble(c1)));
        point(c1);
        const uint8_t second = nibble(c2);
        const RecPoint afterSecond = previous;
        previous = c2;
        const uint8_t third = nibble(end);
        previous = afterSecond;
        bytes.push_back(static_cast<uint8_t>(second | third << 4));
        point(c2);
        point(end);
    }
};

// Halvings that bring the controls' distance from the chord down to one outline unit.
int curveDepth(const RecPoint& p0, const RecPoint& c1, const RecPoint& c2, const RecPoint& p3)
{
    const double dx = p3.x - p0.x;
    const double dy = p3.y - p0.y;
    const double length = std::max(1.0, std::sqrt(dx * dx + dy * dy));
    auto distance = [&](const RecPoint& c) { return std::fabs((c.x - p0.x) * dy - (c.y - p0.y) * dx) / length; };
    double deviation = std::max(distance(c1), distance(c2));
    int depth = 0;
    while (deviation > 1 && depth < pfr::kMaxDepth) {
        deviation /= 4;
        ++depth;
    }
    return depth;
}

bool fitsShort(const RecPoint& p)
{
    return p.x >= -32768 && p.x <= 32767 && p.y >= -32768 && p.y <= 32767;
}

// The simple glyph program of the contours in writing order. False when a coordinate does not
// fit 16 bits.
bool encodeGlyph(const std::vector<Contour>& contours, const std::vector<bool>& outer, std::vector<uint8_t>* out)
{
    Encoder encoder;
    encoder.bytes.push_back(0x00); // no control coordinates
    for (size_t c = 0; c < contours.size(); ++c) {
        const Contour& contour = contours[c];
        for (const RecPoint& p : contour)
            if (!fitsShort(p))
                return false;
        encoder.move(contour[0], outer[c]);
        RecPoint last = contour[0];
        std::vector<RecPoint> controls;
        for (size_t i = 1; i <= contour.size(); ++i) {
            const bool closing = i == contour.size();
            const RecPoint& p = closing ? contour[0] : contour[i];
            if (!closing && p.control) {
                controls.push_back(p);
                continue;
            }
            if (controls.size() == 2)
                encoder.curve(controls[0], controls[1], p, curveDepth(last, controls[0], controls[1], p));
            else if (!closing)
                encoder.line(p); // a closing line is implied
            controls.clear();
            last = p;
        }
    }
    encoder.bytes.push_back(pfr::kOpEnd);
    *out = std::move(encoder.bytes);
    return true;
}

// ---------------------------------------------------------------------------------------------
// Drawing calls

Contour* currentContour(FontRecorder* recorder)
{
    return recorder->contours.empty() ? nullptr : &recorder->contours.back();
}

// The drawing state: kFrOk to go on, else the call's result.
int drawingCheck(FontRecorder* recorder, bool needsMove)
{
    if (!usable(recorder) || !recorder->drawing)
        return kFrBadState;
    if (needsMove && recorder->contours.empty())
        return kFrBadOutline;
    return kFrOk;
}

void addOnCurve(Contour* contour, int32_t x, int32_t y)
{
    const RecPoint p = {x, y, false};
    if (!contour->empty() && !contour->back().control && samePlace(contour->back(), p))
        return; // duplicate points collapse
    contour->push_back(p);
}

// Ends a contour: the closing segment back to the start is implied, so a final point on the
// start goes; a contour without a segment goes altogether.
void closeContour(FontRecorder* recorder)
{
    Contour* contour = currentContour(recorder);
    if (!contour)
        return;
    if (contour->size() > 1 && !contour->back().control && samePlace(contour->back(), contour->front()))
        contour->pop_back();
    if (contour->size() < 2)
        recorder->contours.pop_back();
}

// ---------------------------------------------------------------------------------------------
// Writing

uint32_t logicalRecordSize(const FontLogicalSpec& spec)
{
    uint32_t size = 12 + 1 + 2 + 3 + 1;
    if (spec.style == 1) {
        size += spec.thickness < 0 || spec.thickness > 255 ? 2 : 1;
        if (spec.lineJoin == 0)
            size += 3;
    } else if (spec.style == 2) {
        size += spec.thickness < 0 || spec.thickness > 255 ? 2 : 1;
    }
    return size;
}

void putThickness(std::vector<uint8_t>* out, int16_t thickness)
{
    if (thickness < 0 || thickness > 255)
        put16(out, static_cast<uint16_t>(thickness));
    else
        out->push_back(static_cast<uint8_t>(thickness));
}

std::vector<uint8_t> physicalRecord(const PhysicalFont& font, uint16_t number)
{
    bool twoByteCodes = false, asciiGiven = false, asciiDiffers = false, twoByteSizes = false, longOffsets = false;
    for (const auto& entry : font.chars) {
        const CharRecord& c = entry.second;
        twoByteCodes = twoByteCodes || c.code > 255;
        asciiGiven = asciiGiven || c.ascii != 0;
        asciiDiffers = asciiDiffers || (c.code < 256 && c.ascii != 0 && c.ascii != c.code);
        twoByteSizes = twoByteSizes || c.size > 255;
        longOffsets = longOffsets || c.offset > 0xFFFF;
    }
    uint8_t flags = pfr::kPhysExtraItems;
    if (font.direction == kVertical)
        flags |= pfr::kPhysVertical;
    if (twoByteCodes)
        flags |= pfr::kPhysTwoByteCodes;
    if (font.proportional)
        flags |= pfr::kPhysProportional;
    if (asciiGiven && asciiDiffers)
        flags |= pfr::kPhysAsciiStored;
    if (twoByteSizes)
        flags |= pfr::kPhysTwoByteSizes;
    if (longOffsets)
        flags |= pfr::kPhysThreeByteOffsets;
    if (!asciiDiffers)
        flags |= pfr::kPhysNoDifferingAscii;

    std::vector<uint8_t> out;
    put16(&out, number);
    put16(&out, font.outlineResolution);
    put16(&out, font.metricsResolution);
    for (int32_t v : font.box)
        put16(&out, static_cast<uint16_t>(static_cast<int16_t>(std::clamp<int32_t>(v, -32768, 32767))));
    out.push_back(flags);
    if (!font.proportional)
        put16(&out, static_cast<uint16_t>(font.standardWidth));
    out.push_back(1); // one extra item: the font ID
    out.push_back(static_cast<uint8_t>(font.id.size() + 1));
    out.push_back(pfr::kItemFontId);
    out.insert(out.end(), font.id.begin(), font.id.end());
    out.push_back(0);
    put24(&out, static_cast<uint32_t>(font.aux.size()));
    out.insert(out.end(), font.aux.begin(), font.aux.end());
    out.push_back(static_cast<uint8_t>(font.blues.size()));
    for (int16_t v : font.blues)
        put16(&out, static_cast<uint16_t>(v));
    out.push_back(font.blueFuzz);
    out.push_back(font.blueScale);
    put16(&out, font.stdVerticalStem);
    put16(&out, font.stdHorizontalStem);
    put16(&out, static_cast<uint32_t>(font.chars.size()));
    for (const auto& entry : font.chars) {
        const CharRecord& c = entry.second;
        if (twoByteCodes)
            put16(&out, c.code);
        else
            out.push_back(static_cast<uint8_t>(c.code));
        if (font.proportional)
            put16(&out, static_cast<uint16_t>(c.setWidth));
        if (flags & pfr::kPhysAsciiStored)
            out.push_back(c.ascii);
        if (twoByteSizes)
            put16(&out, c.size);
        else
            out.push_back(static_cast<uint8_t>(c.size));
        if (longOffsets)
            put24(&out, c.offset);
        else
            put16(&out, c.offset);
    }
    return out;
}

void set16(std::vector<uint8_t>* out, uint32_t at, uint32_t v)
{
    (*out)[at] = static_cast<uint8_t>(v >> 8);
    (*out)[at + 1] = static_cast<uint8_t>(v);
}

void set24(std::vector<uint8_t>* out, uint32_t at, uint32_t v)
{
    (*out)[at] = static_cast<uint8_t>(v >> 16);
    set16(out, at + 1, v);
}

// The whole resource.
std::vector<uint8_t> layOut(const FontRecorder& recorder)
{
    std::vector<std::vector<uint8_t>> physical;
    uint32_t physicalSize = 0;
    uint32_t largestPhysical = 0;
    for (size_t i = 0; i < recorder.physical.size(); ++i) {
        physical.push_back(physicalRecord(recorder.physical[i], static_cast<uint16_t>(i)));
        physicalSize += static_cast<uint32_t>(physical.back().size());
        largestPhysical = std::max(largestPhysical, static_cast<uint32_t>(physical.back().size()));
    }
    const uint32_t logicalCount = static_cast<uint32_t>(recorder.logical.size());
    const uint32_t directorySize = 2 + 5 * logicalCount;
    const uint32_t logicalOffset = pfr::kHeaderSize + directorySize;
    uint32_t logicalSize = 0;
    uint32_t largestLogical = 0;
    for (const LogicalFont& font : recorder.logical) {
        logicalSize += logicalRecordSize(font.spec);
        largestLogical = std::max(largestLogical, logicalRecordSize(font.spec));
    }
    const uint32_t physicalOffset = logicalOffset + logicalSize;
    std::vector<uint32_t> physicalOffsets;
    uint32_t at = physicalOffset;
    for (const auto& record : physical) {
        physicalOffsets.push_back(at);
        at += static_cast<uint32_t>(record.size());
    }
    const uint32_t glyphOffset = physicalOffset + physicalSize;
    const uint32_t glyphSize = static_cast<uint32_t>(recorder.glyphs.size());
    const uint32_t total = glyphOffset + glyphSize + pfr::kTrailerSize;

    std::vector<uint8_t> out(pfr::kHeaderSize, 0);
    std::memcpy(out.data(), "PFR0", 4);
    set16(&out, pfr::kHdrVersion, pfr::kVersion);
    set16(&out, pfr::kHdrSecondSignature, pfr::kSecondSignature);
    set16(&out, pfr::kHdrHeaderSize, pfr::kHeaderSize);
    set16(&out, pfr::kHdrDirectorySize, directorySize);
    set16(&out, pfr::kHdrDirectoryOffset, pfr::kHeaderSize);
    set16(&out, pfr::kHdrLargestLogical, largestLogical);
    set24(&out, pfr::kHdrLogicalSize, logicalSize);
    set24(&out, pfr::kHdrLogicalOffset, logicalOffset);
    set16(&out, pfr::kHdrLargestPhysicalLow, largestPhysical & 0xFFFF);
    set24(&out, pfr::kHdrPhysicalSize, physicalSize);
    set24(&out, pfr::kHdrPhysicalOffset, physicalOffset);
    set16(&out, pfr::kHdrLargestGlyphProgram, recorder.largestGlyphProgram);
    set24(&out, pfr::kHdrGlyphSize, glyphSize);
    set24(&out, pfr::kHdrGlyphOffset, glyphOffset);
    out[pfr::kHdrLargestBlueCount] = recorder.largestBlueCount;
    out[pfr::kHdrLargestPhysicalHigh] = static_cast<uint8_t>(largestPhysical >> 16);
    out[pfr::kHdrBitmapFlags] = 1; // images inverted, rows first-row-first
    set24(&out, pfr::kHdrLargestPhysicalWithTables, largestPhysical);
    set16(&out, pfr::kHdrPhysicalFontCount, static_cast<uint32_t>(physical.size()));

    put16(&out, logicalCount);
    uint32_t recordOffset = logicalOffset;
    for (const LogicalFont& font : recorder.logical) {
        put16(&out, logicalRecordSize(font.spec));
        put24(&out, recordOffset);
        recordOffset += logicalRecordSize(font.spec);
    }
    for (const LogicalFont& font : recorder.logical) {
        for (int32_t element : font.spec.matrix)
            put24(&out, static_cast<uint32_t>((element + 128) >> 8) & 0xFFFFFF);
        uint8_t flags = 0;
        const bool wide = font.spec.thickness < 0 || font.spec.thickness > 255;
        if (font.spec.style == 1)
            flags = static_cast<uint8_t>(pfr::kLogStroked | (wide ? pfr::kLogStrokeTwoBytes : 0) | (font.spec.lineJoin & 3));
        else if (font.spec.style == 2)
            flags = static_cast<uint8_t>(pfr::kLogEmboldened | (wide ? pfr::kLogBoldTwoBytes : 0));
        out.push_back(flags);
        if (font.spec.style == 1) {
            putThickness(&out, font.spec.thickness);
            if (font.spec.lineJoin == 0)
                put24(&out, font.spec.miterLimit <= 0 ? 0x20000u
                                                      : static_cast<uint32_t>(std::clamp<int32_t>(font.spec.miterLimit, 0x10000, 0xFFFFFF)));
        } else if (font.spec.style == 2) {
            putThickness(&out, font.spec.thickness);
        }
        const uint32_t size = static_cast<uint32_t>(physical[font.physical].size());
        put16(&out, size & 0xFFFF);
        put24(&out, physicalOffsets[font.physical]);
        out.push_back(static_cast<uint8_t>(size >> 16));
    }
    for (const auto& record : physical)
        out.insert(out.end(), record.begin(), record.end());
    out.insert(out.end(), recorder.glyphs.begin(), recorder.glyphs.end());
    put24(&out, total);
    const char trailer[] = "$PFR$";
    out.insert(out.end(), trailer, trailer + 5);
    return out;
}

} // namespace

int FontRecorderOpen(FontRecorder** out, FontRecorderOutputProc output, void* client)
{
    if (!out)
        return kFrBadState;
    *out = nullptr;
    if (!output)
        return kFrBadState;
    auto* recorder = new (std::nothrow) FontRecorder;
    if (!recorder)
        return kFrNoMemory;
    recorder->output = output;
    recorder->client = client;
    *out = recorder;
    return kFrOk;
}

int FontRecorderSetFont(FontRecorder* recorder, const char* fontId, const FontLogicalSpec* spec,
                        FontRecorderInfoProc info, FontRecorderOutlineProc outline, int* logicalFont)
{
    if (!usable(recorder) || recorder->drawing || !fontId || !spec || !info || !outline)
        return kFrBadState;
    const std::string id(fontId, strnlen(fontId, kMaxFontId));
    int physical = -1;
    for (size_t i = 0; i < recorder->physical.size(); ++i)
        if (recorder->physical[i].id == id)
            physical = static_cast<int>(i);
    if (physical < 0) {
        FontRecorderInfo given = {};
        given.outlineResolution = 1000;
        given.metricsResolution = 1000;
        info(id.c_str(), &given, recorder->client);
        if (given.outlineResolution > 2048)
            return kFrBadOutlineResolution;
        if (given.metricsResolution > 2048)
            return kFrBadMetricsResolution;
        if (given.auxSize > 0 && !given.auxData)
            return kFrAuxWithoutData;
        if (given.blueCount > 8 || given.blueCount % 2 != 0 || (given.blueCount > 0 && !given.blueValues))
            return kFrBadBlueCount;
        PhysicalFont font;
        font.id = id;
        font.outlineResolution = given.outlineResolution;
        font.metricsResolution = given.metricsResolution;
        if (given.auxSize > 0)
            font.aux.assign(given.auxData, given.auxData + given.auxSize);
        if (given.blueCount > 0)
            font.blues.assign(given.blueValues, given.blueValues + given.blueCount);
        font.blueFuzz = given.blueFuzz;
        font.blueScale = given.blueScale;
        font.stdVerticalStem = given.stdVerticalStem;
        font.stdHorizontalStem = given.stdHorizontalStem;
        recorder->largestBlueCount = std::max<uint8_t>(recorder->largestBlueCount, static_cast<uint8_t>(given.blueCount));
        recorder->physical.push_back(std::move(font));
        physical = static_cast<int>(recorder->physical.size()) - 1;
    }
    if (spec->style > 2)
        return kFrBadStyle;
    if (spec->style == 1 && spec->lineJoin > 2)
        return kFrBadLineJoin;
    int number = -1;
    for (size_t i = 0; i < recorder->logical.size() && number < 0; ++i) {
        const LogicalFont& font = recorder->logical[i];
        const FontLogicalSpec& s = font.spec;
        const bool same = font.physical == physical && std::equal(s.matrix, s.matrix + 4, spec->matrix) &&
                          s.style == spec->style && (s.style == 0 || s.thickness == spec->thickness) &&
                          (s.style != 1 || (s.lineJoin == spec->lineJoin &&
                                            (s.lineJoin != 0 || s.miterLimit == spec->miterLimit)));
        if (same)
            number = static_cast<int>(i);
    }
    if (number < 0) {
        recorder->logical.push_back({physical, *spec});
        number = static_cast<int>(recorder->logical.size()) - 1;
    }
    recorder->current = physical;
    recorder->outline = outline;
    recorder->fontSet = true;
    if (logicalFont)
        *logicalFont = number;
    return kFrOk;
}

int FontRecorderAddChar(FontRecorder* recorder, uint16_t code, const void* charData, uint8_t ascii)
{
    if (!usable(recorder) || !recorder->fontSet || recorder->drawing)
        return kFrBadState;
    PhysicalFont& font = recorder->physical[recorder->current];
    const auto existing = font.chars.find(code);
    if (existing != font.chars.end())
        return existing->second.ascii == ascii ? kFrOk : kFrAsciiDiffers;

    recorder->contours.clear();
    recorder->drawing = true;
    const int drawn = recorder->outline(recorder, charData, recorder->client);
    recorder->drawing = false;
    if (drawn != 0)
        return kFrOutlineFailed;
    // The outline ends with one move to the escapement point, a contour of one point.
    if (recorder->contours.empty() || recorder->contours.back().size() != 1)
        return kFrBadOutline;
    const RecPoint escapement = recorder->contours.back()[0];
    recorder->contours.pop_back();

    // The escapement decides the font's direction and set width before anything is kept.
    Direction direction = font.direction;
    int32_t setWidth = 0;
    if (escapement.x != 0 && escapement.y != 0)
        return kFrBadEscapement;
    if (direction == kUndecided)
        direction = escapement.y != 0 ? kVertical : escapement.x != 0 ? kHorizontal : kUndecided;
    if ((direction == kHorizontal && escapement.y != 0) || (direction == kVertical && escapement.x != 0))
        return kFrBadEscapement;
    setWidth = direction == kVertical ? escapement.y : escapement.x;

    std::vector<bool> outer;
    const std::vector<Contour> ordered = orderContours(recorder->contours, &outer);
    std::vector<uint8_t> program;
    if (!encodeGlyph(ordered, outer, &program))
        return kFrBadOutline;
    const uint32_t offset = static_cast<uint32_t>(recorder->glyphs.size());
    if (offset + program.size() > 0xFFFFFF)
        return kFrNoMemory;
    recorder->glyphs.insert(recorder->glyphs.end(), program.begin(), program.end());
    recorder->largestGlyphProgram = std::max(recorder->largestGlyphProgram, static_cast<uint32_t>(program.size()));

    if (font.direction == kUndecided && direction != kUndecided) {
        font.standardWidth = setWidth;
        if (font.zeroWidthSeen)
            font.proportional = true;
    }
    font.direction = direction;
    if (direction == kUndecided)
        font.zeroWidthSeen = true;
    else if (setWidth != font.standardWidth)
        font.proportional = true;

    // The box: every point of the contours and the escapement point in outline units.
    auto extend = [&font](int32_t x, int32_t y) {
        if (!font.boxValid) {
            font.box[0] = font.box[2] = x;
            font.box[1] = font.box[3] = y;
            font.boxValid = true;
            return;
        }
        font.box[0] = std::min(font.box[0], x);
        font.box[1] = std::min(font.box[1], y);
        font.box[2] = std::max(font.box[2], x);
        font.box[3] = std::max(font.box[3], y);
    };
    for (const Contour& contour : ordered)
        for (const RecPoint& p : contour)
            extend(p.x, p.y);
    auto toOutline = [&font](int32_t v) {
        const double scaled = static_cast<double>(v) * font.outlineResolution / std::max<uint16_t>(1, font.metricsResolution);
        return static_cast<int32_t>(scaled < 0 ? scaled - 0.5 : scaled + 0.5);
    };
    extend(toOutline(escapement.x), toOutline(escapement.y));
    font.chars[code] = {code, ascii, setWidth, static_cast<uint32_t>(program.size()), offset};
    return kFrOk;
}

int FontRecorderMoveTo(FontRecorder* recorder, int32_t x, int32_t y)
{
    const int check = drawingCheck(recorder, false);
    if (check != kFrOk)
        return check;
    closeContour(recorder);
    recorder->contours.push_back({{x, y, false}});
    return kFrOk;
}

int FontRecorderLineTo(FontRecorder* recorder, int32_t x, int32_t y)
{
    const int check = drawingCheck(recorder, true);
    if (check != kFrOk)
        return check;
    addOnCurve(currentContour(recorder), x, y);
    return kFrOk;
}

int FontRecorderQuadTo(FontRecorder* recorder, int32_t cx, int32_t cy, int32_t x, int32_t y)
{
    const int check = drawingCheck(recorder, true);
    if (check != kFrOk)
        return check;
    Contour* contour = currentContour(recorder);
    const RecPoint p0 = contour->back();
    // A control on the chord makes a straight line.
    const int64_t k = int64_t{cx - p0.x} * (y - cy) - int64_t{x - cx} * (cy - p0.y);
    if (k == 0) {
        addOnCurve(contour, x, y);
        return kFrOk;
    }
    // The cubic of the same curve: controls two thirds of the way to the quadratic's control.
    auto third = [](int32_t end, int32_t control) {
        // Products, not shifts: the coordinates may be negative.
        return static_cast<int32_t>(((int64_t{end} * 65536 + int64_t{control} * 131072) / 3 + 0x8000) >> 16);
    };
    contour->push_back({third(p0.x, cx), third(p0.y, cy), true});
    contour->push_back({third(x, cx), third(y, cy), true});
    contour->push_back({x, y, false});
    return kFrOk;
}

int FontRecorderCurveTo(FontRecorder* recorder, int32_t c1x, int32_t c1y, int32_t c2x, int32_t c2y, int32_t x,
                        int32_t y)
{
    const int check = drawingCheck(recorder, true);
    if (check != kFrOk)
        return check;
    Contour* contour = currentContour(recorder);
    contour->push_back({c1x, c1y, true});
    contour->push_back({c2x, c2y, true});
    contour->push_back({x, y, false});
    return kFrOk;
}

int FontRecorderFinish(FontRecorder* recorder)
{
    if (!usable(recorder) || recorder->drawing)
        return kFrBadState;
    const std::vector<uint8_t> resource = layOut(*recorder);
    for (uint32_t offset = 0; offset < resource.size(); offset += pfr::kMaxPiece) {
        const uint32_t length = std::min<uint32_t>(pfr::kMaxPiece, static_cast<uint32_t>(resource.size()) - offset);
        if (recorder->output(resource.data() + offset, static_cast<int32_t>(length), offset, recorder->client) != 0)
            return kFrOutputFailed;
    }
    return kFrOk;
}

int FontRecorderClose(FontRecorder* recorder)
{
    if (!recorder)
        return kFrOk;
    if (!usable(recorder) || recorder->drawing)
        return kFrBadState;
    recorder->signature = 0;
    delete recorder;
    return kFrOk;
}
