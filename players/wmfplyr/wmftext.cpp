// Text and device-independent bitmaps of the metafile players.
#include "players/wmfplyr/wmftext.h"

#include "fonts/fontmanager.h"
#include "foundation/geom.h"
#include "imaging/imgimage.h"
#include "imaging/imgmemory.h"
#include "players/wmfplyr/wmfshapes.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/text.h"
#include "udx/udximage.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

static_assert(sizeof(LOGFONT) == sizeof(FMFontDescription), "a font table entry is a font description");

namespace {

// The size a font of no height is taken at.
constexpr LONG kDefaultHeight = 333;

// Sums of a damaged record's coordinates and a huge font's metrics held to 32 bits.
LONG sat(int64_t v)
{
    return LONG(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

// A character's box at its position, y up.
WorldRect charBox(const POINT& at, const FMCharBox& box)
{
    return WorldRect{at.x, box.ascent, sat(int64_t(at.x) + box.advance), sat(-int64_t(box.descent))};
}

LONG heightOf(const LOGFONT& font)
{
    return font.lfHeight ? std::abs(font.lfHeight) : kDefaultHeight;
}

// The ascent of the font as the screen realises it at its logical height; its height when the
// screen has no metrics for it.
LONG ascentOf(const LOGFONT& font)
{
    LONG ascent = heightOf(font);
    HDC screen = CreateIC("DISPLAY", nullptr, nullptr, nullptr);
    HFONT created = screen ? CreateFontIndirect(&font) : nullptr;
    if (created) {
        HGDIOBJ old = SelectObject(screen, created);
        TEXTMETRIC metrics{};
        if (GetTextMetrics(screen, &metrics))
            ascent = metrics.tmAscent;
        SelectObject(screen, old);
        DeleteObject(created);
    }
    if (screen)
        DeleteDC(screen);
    return ascent;
}

// Closes the font manager instance at the end of a text record.
struct OpenFont {
    FontHandle handle = 0;
    ~OpenFont()
    {
        if (handle)
            FMCloseFont(handle);
    }
};

// The character positions in font units (x only; the baseline is y 0): words keep their kerned
// advances, a character after a blank or a carriage return starts after that character, a space
// width, the character extra and the justification's share of the extra space.
bool layOut(FontHandle font, const WmfDrawingState& s, const std::vector<uint16_t>& codes, std::vector<POINT>& positions,
            std::vector<int32_t>& widths)
{
    size_t n = codes.size();
    std::vector<int32_t> kerned(n);
    const uint16_t space = ' ';
    int32_t spaceWidth = 0;
    if (!FMGetCharWidths(font, codes.data(), int(n), widths.data()) ||
        !FMGetKernedAdvances(font, codes.data(), int(n), kerned.data()) ||
        !FMGetCharWidths(font, &space, 1, &spaceWidth))
        return false;
    int64_t wordStart = 0, breaks = 0;
    for (size_t i = 0; i < n; ++i) {
        int64_t x = 0;
        if (i > 0) {
            uint16_t previous = codes[i - 1];
            if (previous == ' ' || previous == '\r') {
                x = int64_t(s.charExtra) + s.justifyQuotient + positions[i - 1].x +
                    (previous == ' ' ? 0 : widths[i - 1]) + spaceWidth + (breaks < s.justifyRemainder ? 1 : 0);
                ++breaks;
                wordStart = x;
            } else {
                x = wordStart + kerned[i - 1];
            }
        }
        positions[i] = POINT{LONG(std::clamp<int64_t>(x, INT32_MIN / 2, INT32_MAX / 2)), 0};
    }
    return true;
}

// The matrix that places font units (y up) in the world: the flip of the metafile's downward y
// axis, the logical-to-world matrix, and glyphs kept upright whatever the signs of the mapping;
// turned by the escapement (tenths of a degree, counter-clockwise as seen).
AffineMatrix textMatrix(WmfParserState& st, Angle rotation)
{
    const AffineMatrix& world = WmfMatrix(st);
    AffineMatrix flipped;
    MatSetIdentity(&flipped);
    MatScaleAbout(&flipped, 1, -1, 0, 0);
    MatMultiply(&flipped, &world);
    AffineMatrix m;
    MatSetIdentity(&m);
    MatRotate(&m, rotation);
    MatScaleAbout(&m, flipped.a < 0 ? -1 : 1, flipped.d < 0 ? 1 : -1, 0, 0);
    MatMultiply(&m, &world);
    m.tx = m.ty = 0;
    return m;
}

WorldRect transformedBounds(const WorldRect& r, const AffineMatrix& m)
{
    POINT corners[4] = {{r.left, r.top}, {r.right, r.top}, {r.right, r.bottom}, {r.left, r.bottom}};
    MatTransformPoints(corners, &m, 4);
    WorldRect out;
    GeomPointsBounds(corners, 4, &out);
    return out;
}

// Paints a logical rectangle in a colour, without an outline.
void paintBox(WmfParserState& st, const RECT& r, COLORREF colour)
{
    WmfPathStart(st, 5);
    WmfPathAdd(st, POINT{r.left, r.bottom}, kWmfNodeMove | kWmfNodeClose);
    WmfPathAdd(st, POINT{r.left, r.top}, kWmfNodeLine);
    WmfPathAdd(st, POINT{r.right, r.top}, kWmfNodeLine);
    WmfPathAdd(st, POINT{r.right, r.bottom}, kWmfNodeLine);
    WmfPathAdd(st, POINT{r.left, r.bottom}, kWmfNodeLine | kWmfNodeClose);
    WmfPathPaint(st, colour, false);
}

// Paints a world quadrilateral in the background colour, without an outline.
void paintWorldBox(WmfParserState& st, const POINT (&corners)[4])
{
    WmfPathStart(st, 5);
    WmfPathAdd(st, corners[0], kWmfNodeMove | kWmfNodeClose);
    for (int i = 1; i < 4; ++i)
        WmfPathAdd(st, corners[i], kWmfNodeLine);
    WmfPathAdd(st, corners[0], kWmfNodeLine | kWmfNodeClose);
    WmfPathPaint(st, st.state.bkColour, true);
}

} // namespace

int WmfDrawText(WmfParserState& st, const WmfTextRecord& r)
{
    WmfDrawingState& s = st.state;
    if (r.count < 0)
        return kWmfRefused;
    if ((r.options & ETO_OPAQUE) && r.rect)
        paintBox(st, *r.rect, s.bkColour);
    if (r.count == 0)
        return kWmfGoOn;

    FMFontDescription description;
    std::memcpy(&description, &s.font, sizeof description);
    description.faceName[sizeof description.faceName - 1] = 0;
    if (description.height == 0)
        description.height = kDefaultHeight;
    OpenFont font;
    font.handle = FMOpenFontFromDescription(nullptr, &description, 0);
    if (!font.handle)
        return kWmfRefused;

    size_t n = size_t(r.count);
    std::vector<uint16_t> codes(r.characters, r.characters + n);
    std::vector<POINT> positions(n);
    std::vector<int32_t> widths(n);
    std::vector<FMCharBox> boxes(n);
    if (!layOut(font.handle, s, codes, positions, widths) || !FMGetCharBoxes(font.handle, codes.data(), int(n), boxes.data()))
        return kWmfRefused;
    WorldRect box = charBox(positions[0], boxes[0]);
    for (size_t i = 1; i < n; ++i) {
        WorldRect one = charBox(positions[i], boxes[i]);
        WorldRectUnion(&box, &one);
    }
    LONG textWidth = sat(int64_t(positions[n - 1].x) + widths[n - 1]);

    POINT origin = (s.textAlign & TA_UPDATECP) ? s.current : r.reference;
    UINT horizontal = s.textAlign & TA_CENTER;
    if (horizontal == TA_CENTER)
        origin.x = sat(int64_t(origin.x) - textWidth / 2);
    else if (horizontal == TA_RIGHT)
        origin.x = sat(int64_t(origin.x) - textWidth);
    if (s.textAlign & TA_UPDATECP)
        s.current.x = sat(int64_t(origin.x) + textWidth);

    Angle rotation = Angle(int64_t(s.font.lfEscapement) % 3600 * 100000);
    AffineMatrix m = textMatrix(st, rotation);
    POINT at = origin;
    MatTransformPoints(&at, &WmfMatrix(st), 1);
    if (!(s.textAlign & TA_BASELINE)) {
        // The reference point is the top of the text: the baseline lies an ascent below it.
        POINT down{0, ascentOf(s.font)};
        AffineMatrix linear = m;
        MatTransformPoints(&down, &linear, 1);
        at.x = sat(int64_t(at.x) - down.x);
        at.y = sat(int64_t(at.y) - down.y);
    }
    m.tx = at.x;
    m.ty = at.y;

    WorldRect bounds = transformedBounds(box, m);
    if (r.backgroundBox && s.bkMode == OPAQUE) {
        POINT corners[4] = {{box.left, box.top}, {box.right, box.top}, {box.right, box.bottom}, {box.left, box.bottom}};
        MatTransformPoints(corners, &m, 4);
        paintWorldBox(st, corners);
    }
    if ((r.options & ETO_CLIPPED) && r.rect) {
        POINT corners[2] = {{r.rect->left, r.rect->top}, {r.rect->right, r.rect->bottom}};
        MatTransformPoints(corners, &WmfMatrix(st), 2);
        WorldRect clip;
        GeomPointsBounds(corners, 2, &clip);
        WorldRectUnion(&bounds, &clip);
    }

    std::memset(&st.fill, 0, sizeof st.fill);
    st.fill.header.type = FillTypeUniform;
    st.fill.color = WmfColourOf(s.textColour);
    if (!st.output.drawText)
        return kWmfGoOn;
    int result;
    if (st.enhanced) {
        // Font units under the text matrix, at the font's own height.
        result = st.output.drawText(st.pipeline, font.handle, nullptr, heightOf(s.font), &st.fill.header, nullptr,
                                    &bounds, &m, r.count, r.characters, positions.data(), 0);
    } else {
        // World positions under the identity, the size scaled to the world and the glyphs turned
        // by the escapement.
        MatTransformPoints(positions.data(), &m, r.count);
        float sx = 0, sy = 0;
        MatGetScale(&m, &sx, &sy);
        std::memset(&st.outline, 0, sizeof st.outline);
        st.outline.flags = OutlineKindNone;
        AffineMatrix identity;
        MatSetIdentity(&identity);
        Angle angle = rotation < 0 ? rotation + 360000000 : rotation;
        result = st.output.drawText(st.pipeline, font.handle, nullptr, LONG(heightOf(s.font) * double(sy)),
                                    &st.fill.header, &st.outline, &bounds, &identity, r.count, r.characters,
                                    positions.data(), angle);
    }
    return result == 0 ? kWmfGoOn : kWmfRefused;
}

namespace {

uint32_t le32(const BYTE* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// True when the DIB's header and colour table lie inside its bytes; the rows are checked by the
// image engine against the block they are copied into.
bool headerFits(const BYTE* dib, size_t size)
{
    if (size < 12)
        return false;
    uint32_t headerSize = le32(dib);
    uint32_t bits, used = 0, entryBytes;
    if (headerSize == 12) {
        bits = uint32_t(dib[10] | dib[11] << 8);
        entryBytes = 3;
    } else {
        if (headerSize < 40 || headerSize > size)
            return false;
        bits = uint32_t(dib[14] | dib[15] << 8);
        used = le32(dib + 32);
        entryBytes = 4;
    }
    uint64_t entries = used ? used : bits <= 8 ? uint64_t(1) << bits : 0;
    return entries <= 256 && headerSize + entries * entryBytes <= size;
}

} // namespace

int WmfDrawDib(WmfParserState& st, const BYTE* dib, size_t size, const WmfDibPlacement& d)
{
    if (!headerFits(dib, size))
        return kWmfRefused;
    if (d.srcWidth == 0 || d.srcHeight == 0)
        return kWmfGoOn;
    // A copy in a block of the image engine, which checks the rows against the block's size.
    void* block = ImgMemAlloc(size);
    if (!block)
        return kWmfNoMemory;
    std::memcpy(block, dib, size);
    ImgImage* wrapped = ImgCreateFromPackedDib(block);
    if (!wrapped) {
        ImgMemFree(block);
        return kWmfRefused;
    }
    LONG W = wrapped->width, H = wrapped->height;
    UdxImage* image = UdxCreateImageCopy(wrapped);
    ImgDestroy(wrapped);
    if (!image)
        return kWmfNoMemory;

    // A damaged record's places and sizes summed in 64 bits and held to 32.
    POINT corners[2] = {{d.destX, d.destY}, {sat(int64_t(d.destX) + d.destWidth), sat(int64_t(d.destY) + d.destHeight)}};
    MatTransformPoints(corners, &WmfMatrix(st), 2);
    double dx = double(corners[1].x) - corners[0].x, dy = double(corners[1].y) - corners[0].y;
    // Image points: x across, y = row counted down from the top as 0, -1, ... The source's
    // top-left corner lands on the first destination corner, its bottom-right on the second.
    AffineMatrix m;
    MatSetIdentity(&m);
    MatSetLinear(&m, dx / d.srcWidth, 0, 0, -dy / d.srcHeight);
    m.tx = corners[0].x - double(d.srcX) * dx / d.srcWidth;
    m.ty = corners[0].y + (double(d.srcY) + d.srcHeight - H) * dy / d.srcHeight;
    WorldRect imageRect{0, 0, W, -H};
    WorldRect part{d.srcX, sat(int64_t(d.srcY) + d.srcHeight - H), sat(int64_t(d.srcX) + d.srcWidth), sat(int64_t(d.srcY) - H)};

    std::memset(&st.fill, 0, sizeof st.fill);
    st.fill.header.type = FillTypeUniform;
    st.fill.color = WmfColourOf(RGB(255, 255, 255));
    std::memset(&st.outline, 0, sizeof st.outline);
    st.outline.flags = OutlineKindSolid;
    st.outline.color = WmfColourOf(RGB(0, 0, 0));
    st.outline.width = 1;
    st.outline.stretch = 100;
    // Every DIB, one-bit ones too, is drawn in the colours of its own table: drawn as a one-bit
    // stencil, its set bits would take the outline's black and its clear bits none, which turns
    // a black-on-white picture round and loses any other two colours.
    int result = kWmfGoOn;
    if (st.output.drawBitmap && st.output.drawBitmap(st.pipeline, image, W, -H, &imageRect, &part, &m,
                                                     &st.fill.header, &st.outline, 0) != 0)
        result = kWmfBitmapRefused;
    UdxReleaseImage(image);
    return result;
}
