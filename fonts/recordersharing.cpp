// The font recorder's glyph sharing: each new glyph program looked up among those written
// before by a signature of its shape, and a character pointed at an equal string or given a
// compound glyph that places earlier strings with a scale and an offset.

#include "fonts/fontrecorder.h"
#include "fonts/pfrformat.h"
#include "fonts/recorder_internal.h"

#include <algorithm>
#include <cstdlib>

namespace recorder {
namespace {

constexpr uint32_t kSmallestCompounded = 16; // shorter glyphs gain nothing from a compound
constexpr int32_t kCoordinateSlack = 2;      // outline units a shared shape may be off
constexpr size_t kMinCompoundParts = 2;
constexpr size_t kMaxCompoundParts = kMaxCompoundElements;

int32_t transform(int32_t v, int32_t scale, int32_t offset)
{
    return static_cast<int32_t>((int64_t{offset} + int64_t{scale} * v + 0x8000) >> 16);
}

bool near(int32_t a, int32_t b)
{
    return std::abs(a - b) <= kCoordinateSlack;
}

// The entry's glyph under the transform has the shape of X's: the same control counts and
// instruction kinds, every value within 2 units, curves stored at least as deep. Both strings
// are read as they are compared; one that is not a whole simple glyph matches nothing.
bool sameShape(const uint8_t* entry, size_t entrySize, const uint8_t* x, size_t xSize, const CompoundElement& t)
{
    SimpleGlyphReader a;
    SimpleGlyphReader b;
    if (!a.Start(entry, entrySize) || !b.Start(x, xSize) || a.xCount() != b.xCount() || a.yCount() != b.yCount())
        return false;
    for (uint32_t i = 0; i < b.xCount(); ++i)
        if (!near(transform(a.x(i), t.xScale, t.xOffset), b.x(i)))
            return false;
    for (uint32_t i = 0; i < b.yCount(); ++i)
        if (!near(transform(a.y(i), t.yScale, t.yOffset), b.y(i)))
            return false;
    for (;;) {
        DecodedStep sa;
        DecodedStep sb;
        if (!a.Next(&sa) || !b.Next(&sb) || sa.kind != sb.kind || (sa.kind == pfr::kOpCurve && sa.depth < sb.depth))
            return false;
        for (int k = 0; k < sb.count; ++k)
            if (!near(transform(sa.x[k], t.xScale, t.xOffset), sb.x[k]) ||
                !near(transform(sa.y[k], t.yScale, t.yOffset), sb.y[k]))
                return false;
        if (sb.kind == pfr::kOpEnd)
            return true;
    }
}

bool sameBox(const GlyphBox& a, const GlyphBox& b)
{
    return a.minX == b.minX && a.minY == b.minY && a.maxX == b.maxX && a.maxY == b.maxY;
}

// The last stem of a control list against the box's extent: its width and its position, each
// in 256ths of the extent.
void stemShare(const ControlList& list, int32_t low, int32_t high, uint8_t* width, uint8_t* position)
{
    const int32_t extent = high - low;
    if (list.size() < 2 || extent <= 0)
        return;
    const int32_t first = list[list.size() - 2];
    const int32_t last = list[list.size() - 1];
    *width = static_cast<uint8_t>(std::clamp((last - first) * 256 / extent, 0, 255));
    *position = static_cast<uint8_t>(std::clamp((first - low) * 256 / extent, 0, 255));
}

// How an entered glyph matches the new glyph X (its bytes) among the kinds allowed; *match the
// transform onto the entry's string.
int compare(const SharedGlyph& entry, const uint8_t* entryBytes, const SharedGlyph& x, const uint8_t* bytes,
            size_t size, int allowed, CompoundElement* match)
{
    const CompoundElement same = {0x10000, 0x10000, 0, 0, entry.size, entry.offset};
    if (entry.compound) {
        if ((allowed & kMatchCompound) && sameBox(entry.box, x.box) && entry.size == size &&
            std::equal(bytes, bytes + size, entryBytes)) {
            *match = same;
            return kMatchCompound;
        }
        return kMatchNone;
    }
    if ((allowed & kMatchExact) && sameBox(entry.box, x.box) && sameShape(entryBytes, entry.size, bytes, size, same)) {
        *match = same;
        return kMatchExact;
    }
    const int32_t width = entry.box.maxX - entry.box.minX;
    const int32_t height = entry.box.maxY - entry.box.minY;
    if (!(allowed & kMatchScaled) || width <= 0 || height <= 0)
        return kMatchNone;
    CompoundElement scaled = same;
    // 16.16 values by multiplication: the box's coordinates may be negative.
    scaled.xScale = static_cast<int32_t>(int64_t{x.box.maxX - x.box.minX} * 65536 / width);
    scaled.yScale = static_cast<int32_t>(int64_t{x.box.maxY - x.box.minY} * 65536 / height);
    if (scaled.xScale > 0x10000 || scaled.yScale > 0x10000)
        return kMatchNone; // only ever smaller
    scaled.xOffset = static_cast<int32_t>(int64_t{x.box.minX} * 65536 - int64_t{scaled.xScale} * entry.box.minX);
    scaled.yOffset = static_cast<int32_t>(int64_t{x.box.minY} * 65536 - int64_t{scaled.yScale} * entry.box.minY);
    if (!sameShape(entryBytes, entry.size, bytes, size, scaled))
        return kMatchNone;
    *match = scaled;
    return kMatchScaled;
}

} // namespace

GlyphBox BoxOf(const OrderedContours& set, const ContourRange& which)
{
    GlyphBox box;
    for (size_t c : which)
        for (const RecPoint& p : set.contour(c)) {
            box.minX = std::min(box.minX, p.x);
            box.minY = std::min(box.minY, p.y);
            box.maxX = std::max(box.maxX, p.x);
            box.maxY = std::max(box.maxY, p.y);
        }
    return box;
}

GlyphSignature SignatureOf(const OrderedContours& set, const ContourRange& which, const ControlLists& controls,
                           const GlyphBox& box)
{
    GlyphSignature signature = {};
    signature[0] = static_cast<uint8_t>(which.size());
    signature[1] = static_cast<uint8_t>((controls.xs.size() & 15) | (controls.ys.size() & 15) << 4);
    stemShare(controls.xs, box.minX, box.maxX, &signature[2], &signature[3]);
    stemShare(controls.ys, box.minY, box.maxY, &signature[4], &signature[5]);
    for (size_t c : which) {
        int corners[4] = {};
        for (const RecPoint& p : set.contour(c))
            if (!p.control)
                ++corners[(p.flags & kClassMask) >> kClassShift];
        // Holes run the other way round: their corners of one class turn like the other's.
        const bool outer = set.outer(c);
        const size_t at = outer ? 6 : 8;
        signature[at] = static_cast<uint8_t>(signature[at] + corners[outer ? 1 : 2]);
        signature[at + 1] = static_cast<uint8_t>(signature[at + 1] + corners[outer ? 2 : 1]);
    }
    return signature;
}

int GlyphSharing::Lookup(const SharedGlyph& x, const uint8_t* bytes, size_t size, int allowed,
                         GlyphSection* section, int* kind, CompoundElement* match) const
{
    int found = kMatchNone;
    int result = kFrOk;
    Visit(x.signature, [&](const SharedGlyph& entry) {
        const uint8_t* entryBytes = nullptr;
        result = section->Fetch(entry.offset, entry.size, &entryBytes);
        if (result != kFrOk)
            return false;
        const int matched = compare(entry, entryBytes, x, bytes, size, allowed, match);
        section->Unfetch();
        if (matched != kMatchNone)
            found = matched;
        // An exact or same compound match is taken at once; a scaled one unless a later entry
        // matches better.
        return matched == kMatchNone || matched == kMatchScaled;
    });
    *kind = found;
    return result;
}

namespace {

// Commits the open string (of `size` bytes) and enters it among the shared glyphs.
int commitShared(GlyphSection* section, GlyphSharing* sharing, size_t size, SharedGlyph* glyph)
{
    glyph->size = static_cast<uint32_t>(size);
    int result = section->Commit(&glyph->offset);
    if (result == kFrOk)
        result = sharing->Enter(*glyph);
    return result;
}
// The compound glyph of the elements, shared when an equal one exists, else committed.
int shareCompound(GlyphSection* section, GlyphSharing* sharing, const CompoundElement* elements, size_t count,
                  const GlyphBox& box, const GlyphSignature& signature, CompoundElement* chosen)
{
    ByteString* bytes = section->Open();
    if (!EncodeCompoundGlyph(elements, count, bytes))
        return kFrNoMemory;
    SharedGlyph compound = {true, box, signature, 0, 0};
    int kind = kMatchNone;
    const int result = sharing->Lookup(compound, bytes->data(), bytes->size(), kMatchCompound, section, &kind, chosen);
    if (result != kFrOk || kind != kMatchNone) {
        section->GiveBack();
        return result;
    }
    const int committed = commitShared(section, sharing, bytes->size(), &compound);
    *chosen = {0x10000, 0x10000, 0, 0, compound.size, compound.offset};
    return committed;
}

} // namespace

int EncodeCharacterGlyph(const OrderedContours& set, const StemFinder& stems, GlyphSection* section,
                         GlyphSharing* sharing, uint32_t* size, uint32_t* offset)
{
    // A new string with the simple glyph program of some contours, and its record; on failure
    // the string is given back.
    auto encodeSimple = [&](const ContourRange& which, ByteString** bytes, SharedGlyph* glyph) {
        ControlLists controls;
        const int found = stems(which, &controls);
        if (found != kFrOk)
            return found;
        *bytes = section->Open();
        const int encoded = EncodeSimpleGlyph(set, which, controls, *bytes);
        if (encoded != kFrOk)
            section->GiveBack();
        const GlyphBox box = BoxOf(set, which);
        *glyph = {false, box, SignatureOf(set, which, controls, box), 0, 0};
        return encoded;
    };
    // Looks the open string up; a failure gives it back.
    auto lookUp = [&](const SharedGlyph& glyph, ByteString* bytes, int* kind, CompoundElement* match) {
        *kind = kMatchNone;
        const int result = sharing ? sharing->Lookup(glyph, bytes->data(), bytes->size(), kMatchExact | kMatchScaled,
                                                     section, kind, match)
                                   : kFrOk;
        if (result != kFrOk)
            section->GiveBack();
        return result;
    };
    const ContourRange all(0, set.size());
    size_t outers = 0;
    for (size_t c = 0; c < set.size(); ++c)
        outers += set.outer(c) ? 1 : 0;
    CompoundElement chosen = {};
    int result = kFrOk;
    if (!sharing || outers < kMinCompoundParts || outers > kMaxCompoundParts) {
        SharedGlyph glyph;
        ByteString* bytes = nullptr;
        result = encodeSimple(all, &bytes, &glyph);
        if (result != kFrOk)
            return result;
        const size_t length = bytes->size();
        int kind = kMatchNone;
        result = lookUp(glyph, bytes, &kind, &chosen);
        if (result != kFrOk)
            return result;
        if (kind == kMatchExact) {
            section->GiveBack();
        } else if (kind == kMatchScaled && length >= kSmallestCompounded) {
            section->GiveBack();
            const CompoundElement element = chosen;
            result = shareCompound(section, sharing, &element, 1, glyph.box, glyph.signature, &chosen);
        } else {
            // A new shape, or one too short to gain from a compound.
            result = sharing ? commitShared(section, sharing, length, &glyph) : section->Commit(&glyph.offset);
            chosen = {0x10000, 0x10000, 0, 0, static_cast<uint32_t>(length), glyph.offset};
        }
        section->NoteLargest(chosen.size);
    } else {
        // One element for each outer contour with its holes (which follow it).
        CompoundElement elements[kMaxCompoundElements];
        size_t count = 0;
        GlyphBox box;
        GlyphSignature signature = {};
        uint32_t parts = 0;
        for (size_t c = 0; c < set.size() && result == kFrOk; ++c) {
            if (!set.outer(c))
                continue;
            size_t holes = 0;
            while (c + 1 + holes < set.size() && !set.outer(c + 1 + holes))
                ++holes;
            const ContourRange group(c, 1 + holes);
            SharedGlyph part;
            ByteString* bytes = nullptr;
            result = encodeSimple(group, &bytes, &part);
            if (result != kFrOk)
                return result;
            for (size_t k = 0; k < signature.size(); ++k)
                signature[k] = static_cast<uint8_t>(signature[k] + part.signature[k]);
            box = {std::min(box.minX, part.box.minX), std::min(box.minY, part.box.minY),
                   std::max(box.maxX, part.box.maxX), std::max(box.maxY, part.box.maxY)};
            const size_t length = bytes->size();
            CompoundElement element = {};
            int kind = kMatchNone;
            result = lookUp(part, bytes, &kind, &element);
            if (result == kFrOk && kind == kMatchNone) {
                result = commitShared(section, sharing, length, &part);
                element = {0x10000, 0x10000, 0, 0, part.size, part.offset};
            } else if (result == kFrOk) {
                section->GiveBack();
            }
            parts += element.size;
            elements[count++] = element;
        }
        if (result == kFrOk)
            result = shareCompound(section, sharing, elements, count, box, signature, &chosen);
        section->NoteLargest(chosen.size + parts);
    }
    *size = chosen.size;
    *offset = chosen.offset;
    return result;
}

} // namespace recorder
