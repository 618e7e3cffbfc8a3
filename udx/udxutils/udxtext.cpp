#include "udx/udxutils/udxtext.h"

#include "fills/fillrecords.h"
#include "platform/system/codepage.h"
#include "udx/udxutils/udxoutline.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

// Turns, places and maps a glyph's points.
void placeGlyph(POINT* points, int count, Angle rotation, const POINT& position, const AffineMatrix* matrix)
{
    if (rotation != 0) {
        AffineMatrix turn;
        MatSetIdentity(&turn);
        MatRotate(&turn, rotation);
        MatTransformPoints(points, &turn, count);
    }
    for (int i = 0; i < count; ++i) {
        points[i].x += position.x;
        points[i].y += position.y;
    }
    if (matrix)
        MatTransformPoints(points, matrix, count);
}

// Whether the box a glyph of the size can cover at the position, its outline's reach around it,
// may show on the stage's device once mapped by matrix: glyphs wholly outside are left out.
bool glyphMayShow(WUdxStage* target, const POINT& position, LONG size, LONG reach, const AffineMatrix* matrix)
{
    const double left = double(position.x) - size - reach, right = double(position.x) + 2.0 * size + reach;
    const double bottom = double(position.y) - size - reach, top = double(position.y) + 1.5 * size + reach;
    auto clamp = [](double v) { return LONG(std::max<double>(INT32_MIN, std::min<double>(INT32_MAX, v))); };
    POINT corners[4] = {{clamp(left), clamp(bottom)}, {clamp(right), clamp(bottom)}, {clamp(right), clamp(top)},
                        {clamp(left), clamp(top)}};
    if (matrix)
        MatTransformPoints(corners, matrix, 4);
    POINT low = corners[0], high = corners[0];
    for (const POINT& p : corners) {
        low = {std::min(low.x, p.x), std::min(low.y, p.y)};
        high = {std::max(high.x, p.x), std::max(high.y, p.y)};
    }
    return target->IsRectVisible(&low, &high) != 0;
}

} // namespace

UdxResult UdxDrawGlyphsAsPaths(WUdxStage* target, FontHandle font, int count, const WORD* codes,
                               const POINT* positions, const AffineMatrix* matrix, Angle rotation,
                               const UdxAttributePair* pair, const WorldRect* bounds, WorldRect* extent)
{
    int32_t size = 0;
    if (!FMGetScaledSize(font, &size))
        size = 0;
    const LONG reach = UdxOutlineExtent(pair ? pair->outline : nullptr);
    for (int i = 0; i < count; ++i) {
        if (!glyphMayShow(target, positions[i], size, reach, matrix))
            continue;
        POINT* points = nullptr;
        BYTE* types = nullptr;
        int nodes = 0;
        if (!FMBuildGlyphOutline(font, codes[i], &points, &types, &nodes))
            return UdxClipFailed;
        UdxResult result = UdxOk;
        if (nodes > 0) {
            placeGlyph(points, nodes, rotation, positions[i], matrix);
            // The mark of a glyph's first node lets later stages cut the path glyph by glyph.
            types[0] |= UdxNodeGroup;
            for (int n = 1; n < nodes; ++n)
                types[n] &= static_cast<BYTE>(~UdxNodeGroup);
            result = target->DrawPath(pair, nodes, points, types, bounds, extent);
        }
        std::free(points);
        std::free(types);
        if (result != UdxOk)
            return UdxClipFailed;
    }
    return UdxOk;
}

int UdxGlyphRunLength(const BYTE* types, int count)
{
    int length = 0;
    while (length < count && (types[length] & UdxNodeGroup))
        ++length;
    while (length < count && !(types[length] & UdxNodeGroup))
        ++length;
    return length;
}

bool UdxTextIsSmall(WUdxStage* stage, LONG size, const AffineMatrix* matrix, int limit)
{
    POINT vector[2] = {{0, 0}, {size, size}};
    if (matrix) {
        AffineMatrix linear = *matrix;
        linear.tx = linear.ty = 0;
        MatTransformPoints(vector, &linear, 2);
    }
    POINT device[2];
    if (!stage->WorldToDevice(2, vector, device))
        return false;
    const long long dx = std::llabs(static_cast<long long>(device[1].x) - device[0].x);
    const long long dy = std::llabs(static_cast<long long>(device[1].y) - device[0].y);
    return dx <= limit || dy <= limit;
}

UdxResult UdxDrawGreekedText(WUdxStage* target, FontHandle font, LONG size, int count, const WORD* codes,
                             const POINT* positions, const AffineMatrix* matrix, Angle,
                             const UdxAttributePair* pair)
{
    if (count <= 0)
        return UdxOk;
    std::vector<int32_t> widths(static_cast<size_t>(count));
    if (!FMGetCharWidths(font, reinterpret_cast<const uint16_t*>(codes), count, widths.data()))
        std::fill(widths.begin(), widths.end(), size / 2);
    // Filled text gets filled bars, in the fill's colour when it is uniform and in black for fills
    // a bar cannot show; text with only an outline gets the bars' outlines in its colour.
    ColorValue colour = {ClrModelRGB, ClrPaletteUser, 0, {0, 0, 0, 0}};
    bool stroked = false;
    if (pair && pair->fill && pair->fill->type != FillTypeNone) {
        if (pair->fill->type == FillTypeUniform)
            colour = reinterpret_cast<const FillUniform*>(pair->fill)->color;
    } else if (pair && pair->outline && (pair->outline->flags & OutlineKindMask) != OutlineKindNone) {
        colour = pair->outline->color;
        stroked = true;
    } else {
        return UdxOk;
    }
    // For a stage that takes no polygons, the same bar as a path in that colour.
    FillUniform barFill = {};
    barFill.header.type = FillTypeUniform;
    barFill.color = colour;
    OutlineRecord barLine;
    OutlineRecordInitDefault(&barLine, TRUE);
    barLine.width = 0;
    barLine.color = colour;
    const UdxAttributePair barPair = {stroked ? nullptr : &barFill.header, stroked ? &barLine : nullptr, nullptr, 0,
                                      nullptr};
    // One bar a word, across the middle third of the size from the word's first character to
    // the end of its last: a character left of the bar's start, on another baseline or further
    // than the size from the bar's end begins the next word.
    const LONG third = size / 3;
    auto drawBar = [&](LONG left, LONG right, LONG baseline) {
        POINT points[5] = {{left, baseline + third},
                           {left, baseline + 2 * third},
                           {right, baseline + 2 * third},
                           {right, baseline + third},
                           {left, baseline + third}};
        if (matrix)
            MatTransformPoints(points, matrix, 5);
        const UdxResult result =
            stroked ? target->StrokePolyline(points, 5, &colour) : target->FillPolygon(points, 5, &colour);
        if (result != UdxNoNextStage)
            return result;
        static const BYTE filled[5] = {UdxNodeMove | UdxNodeClose | UdxNodeFill, UdxNodeLine, UdxNodeLine,
                                       UdxNodeLine, UdxNodeLine | UdxNodeClose};
        static const BYTE line[5] = {UdxNodeMove, UdxNodeLine, UdxNodeLine, UdxNodeLine, UdxNodeLine};
        return target->DrawPath(&barPair, 5, points, stroked ? line : filled, nullptr, nullptr);
    };
    LONG left = positions[0].x, right = left + widths[0], baseline = positions[0].y;
    for (int i = 1; i < count; ++i) {
        const POINT& at = positions[i];
        if (at.x < left || at.y != baseline || at.x - right > size) {
            const UdxResult result = drawBar(left, right, baseline);
            if (result != UdxOk)
                return result;
            left = at.x;
            baseline = at.y;
        }
        right = at.x + widths[static_cast<size_t>(i)];
    }
    return drawBar(left, right, baseline);
}

bool UdxIsLowerLetter(WORD code)
{
    if (code >= 128 || !IsCharAlpha(static_cast<CHAR>(code)))
        return false;
    return platform::AnsiToLower(static_cast<unsigned char>(code)) == code;
}

LONG UdxPlainCapsStyle(LONG style)
{
    return static_cast<LONG>(static_cast<uint32_t>(style) & ~kFMCapsMask);
}

UdxResult UdxDrawGlyphsWithCaps(WUdxStage* target, const UdxAttributePair* fontPair, const UdxFontValues& values,
                                int count, const WORD* codes, const POINT* positions)
{
    const uint32_t mode = FMCapsMode(static_cast<uint32_t>(values.style));
    if (mode == 0 || count <= 0)
        return target->DrawGlyphs(count, codes, positions);
    const auto upper = [](WORD code) {
        return code < 256 ? static_cast<WORD>(platform::AnsiToUpper(static_cast<unsigned char>(code))) : code;
    };
    const auto drawOne = [&](int i, WORD code) { return target->DrawGlyphs(1, &code, &positions[i]); };
    if (mode == FMCapsMode(kFMAllCaps)) {
        for (int i = 0; i < count; ++i)
            if (const UdxResult result = drawOne(i, upper(codes[i])))
                return result;
        return UdxOk;
    }
    bool lowerLetters = false;
    for (int i = 0; i < count; ++i) {
        if (UdxIsLowerLetter(codes[i]))
            lowerLetters = true;
        else if (const UdxResult result = drawOne(i, codes[i]))
            return result;
    }
    if (!lowerLetters)
        return UdxOk;
    // Small capitals are capitals at the size the style gives them; the device still reduces
    // that for a superscript or subscript of the plain style.
    const LONG plain = UdxPlainCapsStyle(values.style);
    const LONG smaller = FMGetStyleSize(kFMSmallCaps, values.size);
    UdxResult result = target->SelectFont(fontPair, values.font, plain, smaller, values.rotation);
    for (int i = 0; i < count && result == UdxOk; ++i)
        if (UdxIsLowerLetter(codes[i]))
            result = drawOne(i, upper(codes[i]));
    const UdxResult back = target->SelectFont(fontPair, values.font, plain, values.size, values.rotation);
    return result != UdxOk ? result : back;
}

void UdxRunState::Begin(const UdxAttributePair* runPair, const AffineMatrix* runMatrix, const WorldRect* runBounds)
{
    pair = runPair ? *runPair : UdxAttributePair{};
    if (runMatrix)
        matrix = *runMatrix;
    else
        MatSetIdentity(&matrix);
    bounds = runBounds ? *runBounds : WorldRect{};
}
