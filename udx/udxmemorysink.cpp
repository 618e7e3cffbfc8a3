#include "udx/udxmemorysink.h"

#include "fills/fillrecords.h"
#include "foundation/dib.h"
#include "imaging/imgcolortable.h"
#include "imaging/imgconvert.h"
#include "imaging/imgdrawpath.h"
#include "imaging/imgfillstyle.h"
#include "imaging/imgimage.h"
#include "imaging/imgmapped.h"
#include "imaging/imgmask.h"
#include "imaging/imgmemory.h"
#include "imaging/imgpixelpaint.h"
#include "imaging/imgrectfill.h"
#include "gdiutils/gdiutils.h"
#include "platform/gdi/gdi.h"
#include "platform/system/globalmem.h"
#include "udx/udxhead.h"
#include "udx/udximage.h"
#include "udx/udxpathmask.h"
#include "udx/udxutils/udxtext.h"
#include "udx/udxutils/udxtiles.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <vector>

namespace {

// The side of the source tiles in which images are drawn.
constexpr LONG kImageTile = 300;

// Pixels per inch to the image engine's pixels per kilometre.
constexpr double InchesPerKilometre = 39370.0787;

struct KindInfo {
    LONG kind;
    int bits;          // bits a pixel of the output
    DWORD working;     // the engine type drawn into
    DWORD written;     // the engine type of the output when it differs from the working image
};

const KindInfo kKinds[] = {
    {MemorySinkBit, 1, IMG_TYPE_GREY, IMG_TYPE_BIT},       {MemorySinkGrey, 8, IMG_TYPE_GREY, IMG_TYPE_GREY},
    {MemorySinkColor8, 8, IMG_TYPE_RGB, IMG_TYPE_PAL236},  {MemorySinkRgb, 24, IMG_TYPE_RGB, IMG_TYPE_RGB},
    {MemorySinkQuad, 32, IMG_TYPE_QUAD, IMG_TYPE_QUAD},    {MemorySinkGrey4, 4, IMG_TYPE_GREY, IMG_TYPE_PAL16},
    {MemorySinkColor4, 4, IMG_TYPE_RGB, IMG_TYPE_PAL16},
};

const KindInfo* kindInfo(LONG kind)
{
    for (const KindInfo& info : kKinds)
        if (info.kind == kind)
            return &info;
    return nullptr;
}

// The engine's dither mode for the block's.
DWORD ditherModeOf(LONG mode)
{
    switch (mode) {
    case 0:
        return 1;
    case 1:
    case 2:
        return 2;
    case 3:
    case 4:
    case 5:
        return DWORD(mode);
    default:
        return 0;
    }
}

ColorValue rgbValue(BYTE red, BYTE green, BYTE blue)
{
    ColorValue colour = {};
    colour.model = ClrModelRGB;
    colour.paletteType = 5;
    colour.comp[0] = blue;
    colour.comp[1] = green;
    colour.comp[2] = red;
    return colour;
}

ImgRect wholeOf(const ImgImage* image)
{
    return {0, image->height - 1, image->width - 1, 0};
}

// Path node types in the image engine's flags: kind from the top two bits, the close flag as
// its own bit. Trailing move nodes are dropped.
int toEngineFlags(const BYTE* types, int count, std::vector<DWORD>& flags)
{
    static const DWORD kinds[4] = {IMG_NODE_MOVE, IMG_NODE_LINE, IMG_NODE_CURVE_END, IMG_NODE_CONTROL};
    while (count > 0 && (types[count - 1] & UdxNodeKindMask) == UdxNodeMove)
        --count;
    flags.resize(size_t(std::max(count, 0)));
    for (int i = 0; i < count; ++i)
        flags[i] = kinds[types[i] >> 6] | ((types[i] & UdxNodeClose) ? DWORD(IMG_NODE_CLOSE) : DWORD(0));
    return count;
}

// The rectangle of a kind-3 clip shape as a closed path.
void rectPath(const UdxClipShape* shape, POINT* points, BYTE* types)
{
    const LONG l = shape->rect.left, t = shape->rect.top, r = shape->rect.right, b = shape->rect.bottom;
    const POINT corners[5] = {{l, t}, {r, t}, {r, b}, {l, b}, {l, t}};
    static const BYTE kinds[5] = {UdxNodeMove | UdxNodeClose, UdxNodeLine, UdxNodeLine, UdxNodeLine,
                                  UdxNodeLine | UdxNodeClose};
    std::copy(corners, corners + 5, points);
    std::copy(kinds, kinds + 5, types);
}

// The colour table of a new packed bitmap of the kind: black and white for 1 bit; 16 or 256
// greys for the grey kinds; else the standard 16 or 236 colours.
void fillDibColorTable(BITMAPINFOHEADER* header, LONG kind)
{
    const int depth = header->biBitCount;
    if (depth > 8)
        return;
    RGBQUAD* table = reinterpret_cast<RGBQUAD*>(reinterpret_cast<BYTE*>(header) + header->biSize);
    const bool grey = kind == MemorySinkGrey || kind == MemorySinkGrey4;
    LONG count = 1L << depth;
    if (depth == 1) {
        table[0] = {0, 0, 0, 0};
        table[1] = {255, 255, 255, 0};
    } else if (grey) {
        const int step = 255 / (int(count) - 1);
        for (LONG i = 0; i < count; ++i)
            table[i] = {BYTE(i * step), BYTE(i * step), BYTE(i * step), 0};
    } else {
        const WORD standard = depth == 4 ? WORD(IMG_TABLE_STANDARD_16) : WORD(IMG_TABLE_STANDARD_236);
        BYTE entries[256 * 3] = {};
        count = std::max<LONG>(ImgCopyStandardEntries(entries, depth == 4 ? 16 : 236, standard), 0);
        for (LONG i = 0; i < count; ++i)
            table[i] = {entries[i * 3], entries[i * 3 + 1], entries[i * 3 + 2], 0};
    }
    header->biClrUsed = count <= 16 ? DWORD(count) : 256;
    header->biClrImportant = count <= 16 ? 0 : DWORD(count);
}

bool outlineDraws(const OutlineRecord* outline)
{
    return outline && (outline->flags & OutlineKindMask) != OutlineKindNone;
}

} // namespace

WUdxMemorySink::WUdxMemorySink(WUdxStage* head, MemorySinkBlock* block) : WUdxSink(head), m_pBlock(block)
{
    MatSetIdentity(&m_run.matrix);
    if (m_pBlock)
        m_hooks = m_pBlock->hooks;
    m_bValid = m_pBlock && setUp();
}

bool WUdxMemorySink::setUp()
{
    m_bEngineStarted = ImgStartup() != FALSE;
    if (!m_bEngineStarted || !setUpTarget())
        return false;
    m_pPaint = ImgCreatePaintContext();
    if (!m_pPaint)
        return false;
    m_pPaint->antiAlias = m_pBlock->smooth ? 1 : 0;
    const WorldRect& world = m_pBlock->worldRect;
    const ImgPoint origin = {world.left, world.bottom};
    ImgExchangeOrigin(nullptr, m_pPaint, &origin);
    if (!ImgSetScale(m_pPaint, world.right - world.left + 1, world.top - world.bottom + 1, m_pTarget->width,
                     m_pTarget->height))
        return false;
    if (m_pBlock->createMode) {
        const ColorValue white = rgbValue(255, 255, 255);
        const ImgRect all = wholeOf(m_pTarget);
        ImgFillRectColor(m_pPaint, m_pTarget, &all, &white);
    }
    m_pBlock->width = m_pTarget->width;
    m_pBlock->height = m_pTarget->height;
    m_savedClipGrid = GduSetClipGrid(0);
    return true;
}

bool WUdxMemorySink::setUpTarget()
{
    MemorySinkBlock& block = *m_pBlock;
    const LONG xResolution = LONG(block.xResolution * InchesPerKilometre);
    const LONG yResolution = LONG(block.yResolution * InchesPerKilometre);
    if (block.createMode) {
        const KindInfo* info = kindInfo(block.kind);
        if (!info || block.width <= 0 || block.height <= 0)
            return false;
        m_outputBits = info->bits;
        m_pTarget = ImgCreate(info->working, block.width, block.height, xResolution, yResolution);
        block.image = m_pTarget;
        return m_pTarget != nullptr;
    }
    if (block.dibMode)
        return setUpOnDib();
    ImgImage* given = block.image;
    if (!given || given->type < 1 || given->type > 8)
        return false;
    m_outputBits = given->bitsPerPixel;
    if (given->type == IMG_TYPE_QUAD || given->type == IMG_TYPE_GREY) {
        m_pTarget = given;
        return true;
    }
    const DWORD working = given->type == IMG_TYPE_BIT ? IMG_TYPE_GREY : IMG_TYPE_RGB;
    m_pTarget = ImgCreate(working, given->width, given->height, given->xResolution, given->yResolution);
    if (!m_pTarget)
        return false;
    if (!ImgCopyConvert(nullptr, m_pTarget, 0, 0, given, 0, 0, given->width, given->height)) {
        ImgDestroy(m_pTarget);
        m_pTarget = nullptr;
        return false;
    }
    return true;
}

// The packed bitmap is untrusted: its header and rows must lie inside its block. 24- and 32-bit
// bitmaps are drawn into in place; 1-, 4- and 8-bit ones in a working image (grey for 1 bit, else
// colour) that is written back with the dither mode when the sink is closed.
bool WUdxMemorySink::setUpOnDib()
{
    MemorySinkBlock& block = *m_pBlock;
    if (!block.dib || !DibIsValid(block.dib))
        return false;
    auto* header = static_cast<BITMAPINFOHEADER*>(GlobalLock(block.dib));
    if (!header)
        return false;
    m_pDib = header;
    const int depth = header->biBitCount;
    const bool known = depth == 1 || depth == 4 || depth == 8 || depth == 24 || depth == 32;
    if (!known || DibTotalSize(header) > GlobalSize(block.dib))
        return false;
    m_outputBits = depth;
    ImgImage* view = ImgWrapPackedDib(header);
    if (!view)
        return false;
    if (depth >= 24) {
        m_pTarget = view;
        m_bTargetOnDib = true;
        return true;
    }
    m_pTarget = ImgCreate(depth == 1 ? IMG_TYPE_GREY : IMG_TYPE_RGB, view->width, view->height, view->xResolution,
                          view->yResolution);
    // A 4-bit bitmap is not copied in: its working image starts empty.
    const bool copied = m_pTarget && (depth == 4 || ImgCopyConvert(nullptr, m_pTarget, 0, 0, view, 0, 0,
                                                                   view->width, view->height));
    ImgDestroy(view);
    return copied;
}

WUdxMemorySink::~WUdxMemorySink()
{
    if (m_runFont)
        FMCloseFont(m_runFont);
    if (m_pTarget) {
        ImgDestroySpanMask(ImgSetSpanMask(m_pTarget, nullptr));
        if (m_bValid) {
            GduSetClipGrid(m_savedClipGrid);
            writeBack();
        } else {
            discardTarget();
        }
    }
    if (m_pDib)
        GlobalUnlock(m_pBlock->dib);
    ImgDestroyPaintContext(m_pPaint);
    if (m_bEngineStarted)
        ImgShutdown();
}

// A construction that failed half-way leaves nothing of the sink's own behind; the caller's image
// and bitmap stay as they were.
void WUdxMemorySink::discardTarget()
{
    if (m_pBlock->dibMode && !m_pBlock->createMode) {
        ImgDestroy(m_pTarget);
    } else if (m_pBlock->createMode) {
        ImgDestroy(m_pTarget);
        m_pBlock->image = nullptr;
    } else if (m_pTarget != m_pBlock->image) {
        ImgDestroy(m_pTarget);
    }
    m_pTarget = nullptr;
}

// The working image becomes the output: converted with the dither mode when its depth differs.
void WUdxMemorySink::writeBack()
{
    MemorySinkBlock& block = *m_pBlock;
    if (block.dibMode) {
        writeBackToDib();
        return;
    }
    if (m_pTarget->bitsPerPixel == m_outputBits) {
        if (block.createMode)
            block.image = m_pTarget;
        return;
    }
    ImgSetDitherMode(m_pPaint, ditherModeOf(block.ditherMode));
    if (block.createMode) {
        const KindInfo* info = kindInfo(block.kind);
        ImgImage* output = ImgCreate(info->written, m_pTarget->width, m_pTarget->height, m_pTarget->xResolution,
                                     m_pTarget->yResolution);
        if (output && ImgCopyConvert(m_pPaint, output, 0, 0, m_pTarget, 0, 0, m_pTarget->width, m_pTarget->height)) {
            ImgDestroy(m_pTarget);
            block.image = output;
            return;
        }
        // Without memory for the output the caller gets the working image, which holds the drawing.
        if (output)
            ImgDestroy(output);
        block.image = m_pTarget;
        return;
    }
    (void)ImgCopyConvert(m_pPaint, block.image, 0, 0, m_pTarget, 0, 0, m_pTarget->width, m_pTarget->height);
    ImgDestroy(m_pTarget);
}

// The drawing goes back into a packed bitmap: the caller's when its depth differs from the working
// image's (drawn in place otherwise), or a new one of the output kind when the sink created the
// image, whose handle then replaces the block's.
void WUdxMemorySink::writeBackToDib()
{
    MemorySinkBlock& block = *m_pBlock;
    ImgSetDitherMode(m_pPaint, ditherModeOf(block.ditherMode));
    if (!block.createMode) {
        if (!m_bTargetOnDib)
            (void)ImgPastePackedDib(m_pPaint, m_pDib, m_pTarget);
        ImgDestroy(m_pTarget);
        block.image = nullptr;
        return;
    }
    HGLOBAL made = DibCreate(m_pTarget->width, m_pTarget->height, WORD(m_outputBits));
    auto* header = made ? static_cast<BITMAPINFOHEADER*>(GlobalLock(made)) : nullptr;
    if (header) {
        fillDibColorTable(header, block.kind);
        header->biXPelsPerMeter = m_pTarget->xResolution / 1000;
        header->biYPelsPerMeter = m_pTarget->yResolution / 1000;
        const bool pasted = ImgPastePackedDib(m_pPaint, header, m_pTarget) != FALSE;
        GlobalUnlock(made);
        if (pasted) {
            if (m_pDib) {
                GlobalUnlock(block.dib);
                m_pDib = nullptr;
            }
            block.dib = made;
            made = nullptr;
        }
    }
    if (made)
        GlobalFree(made);
    ImgDestroy(m_pTarget);
    block.image = nullptr;
}

WUdxStage* WUdxMemorySink::CloneChain(WUdxStage* end)
{
    return end;
}

int WUdxMemorySink::IsValid()
{
    return m_bValid ? 1 : 0;
}

int WUdxMemorySink::IsRectVisible(const POINT* a, const POINT* b)
{
    const WorldRect& world = m_pBlock->worldRect;
    const LONG left = std::min(a->x, b->x), right = std::max(a->x, b->x);
    const LONG bottom = std::min(a->y, b->y), top = std::max(a->y, b->y);
    return left < world.right && right > world.left && bottom < world.top && top > world.bottom ? 1 : 0;
}

int WUdxMemorySink::QueryCapability(int number, const void*)
{
    switch (number) {
    case UdxCapBitmapFills:
    case UdxCapTextTransform:
    case UdxCapTextComplexFill:
    case UdxCapClientFeature:
    case UdxCapFillPathRaw:
    case UdxCapMaskedImages:
    case UdxCapImageFormats:
        return 1;
    default:
        return 0;
    }
}

int WUdxMemorySink::WorldToDevice(int count, const POINT* in, POINT* out)
{
    const WorldRect& world = m_pBlock->worldRect;
    const LONG width = m_pTarget ? m_pTarget->width : m_pBlock->width;
    const LONG height = m_pTarget ? m_pTarget->height : m_pBlock->height;
    for (int i = 0; i < count; ++i) {
        const POINT p = in[i];
        out[i].x = MulDiv(p.x - world.left, width, world.right - world.left);
        out[i].y = MulDiv(p.y - world.bottom, height, world.top - world.bottom);
    }
    return 1;
}

int WUdxMemorySink::DeviceToWorld(int count, const POINT* in, POINT* out)
{
    const WorldRect& world = m_pBlock->worldRect;
    const LONG width = m_pTarget ? m_pTarget->width : m_pBlock->width;
    const LONG height = m_pTarget ? m_pTarget->height : m_pBlock->height;
    for (int i = 0; i < count; ++i) {
        const POINT p = in[i];
        out[i].x = MulDiv(p.x, world.right - world.left, width) + world.left;
        out[i].y = MulDiv(p.y, world.top - world.bottom, height) + world.bottom;
    }
    return 1;
}

int WUdxMemorySink::GetThinLineLimit()
{
    return 2;
}

int WUdxMemorySink::GetFountainSteps()
{
    return m_pBlock->fountainSteps;
}

int WUdxMemorySink::ExchangeClientHooks(const UdxClientHooks* hooks, UdxClientHooks* old)
{
    if (old)
        *old = m_hooks;
    if (hooks)
        m_hooks = *hooks;
    return 0;
}

UdxResult WUdxMemorySink::ApplyColorTransform(const ColorTransformChain*)
{
    return UdxOk;
}

UdxResult WUdxMemorySink::ClearToColor(LONG, const ColorValue* colour)
{
    if (!colour || !m_pTarget)
        return UdxFailed;
    const ImgRect all = wholeOf(m_pTarget);
    return ImgFillRectColor(m_pPaint, m_pTarget, &all, colour) ? UdxOk : UdxFailed;
}

UdxResult WUdxMemorySink::drawPathWith(const POINT* points, const BYTE* types, int count, const ColorValue* colour,
                                       bool fill)
{
    if (!points || !types || count <= 0 || !colour)
        return UdxOk;
    std::vector<DWORD> flags;
    try {
        count = toEngineFlags(types, count, flags);
    } catch (const std::bad_alloc&) {
        return UdxOutOfMemory;
    }
    if (count <= 0)
        return UdxOk;
    static_assert(sizeof(POINT) == sizeof(ImgPoint), "points are handed to the engine as they are");
    const ImgPath path = {count, reinterpret_cast<const ImgPoint*>(points), flags.data()};
    if (fill) {
        if (!ImgResetGradient(ImgGetGradient(m_pPaint), IMG_FILL_UNIFORM, 0, 1, colour, nullptr, nullptr, nullptr, 0,
                              0, 0, 0, nullptr, nullptr, 0))
            return UdxFailed;
        return ImgFillPath(m_pPaint, m_pTarget, &path) ? UdxOk : UdxFailed;
    }
    ImgExchangeSecondaryColor(nullptr, m_pPaint, colour);
    return ImgStrokePath(m_pPaint, m_pTarget, &path) ? UdxOk : UdxFailed;
}

UdxResult WUdxMemorySink::FillPathRaw(const POINT* points, const BYTE* types, int count, const ColorValue* colour)
{
    return drawPathWith(points, types, count, colour, true);
}

UdxResult WUdxMemorySink::StrokePathRaw(const POINT* points, const BYTE* types, int count, const ColorValue* colour)
{
    return drawPathWith(points, types, count, colour, false);
}

UdxResult WUdxMemorySink::FillPolygon(const POINT* points, int count, const ColorValue* colour)
{
    if (!points || count < 3)
        return UdxOk;
    std::vector<BYTE> types;
    try {
        types.assign(size_t(count), UdxNodeLine);
    } catch (const std::bad_alloc&) {
        return UdxOutOfMemory;
    }
    types[0] = UdxNodeMove;
    types[size_t(count) - 1] |= UdxNodeClose;
    return drawPathWith(points, types.data(), count, colour, true);
}

UdxResult WUdxMemorySink::StrokePolyline(const POINT* points, int count, const ColorValue* colour)
{
    if (!points || count < 2 || !colour)
        return UdxOk;
    ImgExchangeSecondaryColor(nullptr, m_pPaint, colour);
    return ImgDrawPolyline(m_pPaint, m_pTarget, reinterpret_cast<const ImgPoint*>(points), count) ? UdxOk
                                                                                                  : UdxFailed;
}

// Glyph outlines and paths that reach the sink are filled with the colour of their fill: a
// uniform fill's own, the middle grey that the emulation filter gives complex fills for any
// other. The emulation filter in front of the sink sends every other drawing as raw fills.
UdxResult WUdxMemorySink::DrawPath(const UdxAttributePair* pair, int count, const POINT* points, const BYTE* types,
                                   const WorldRect*, WorldRect*)
{
    if (!pair || !pair->fill || pair->fill->type == FillTypeNone)
        return UdxOk;
    if (pair->fill->type == FillTypeUniform)
        return FillPathRaw(points, types, count, &reinterpret_cast<const FillUniform*>(pair->fill)->color);
    const ColorValue grey = rgbValue(128, 128, 128);
    return FillPathRaw(points, types, count, &grey);
}

UdxResult WUdxMemorySink::SetClipPath(const UdxClipShape* shape)
{
    ImgDestroySpanMask(ImgSetSpanMask(m_pTarget, nullptr));
    if (!shape || (shape->kind != UdxClipRect && shape->kind != UdxClipPath))
        return UdxClipFailed;
    POINT box[5];
    BYTE boxTypes[5];
    const POINT* points = box;
    const BYTE* types = boxTypes;
    int count = 5;
    if (shape->kind == UdxClipRect) {
        rectPath(shape, box, boxTypes);
    } else {
        points = shape->path.points;
        types = shape->path.types;
        count = shape->path.count;
    }
    ImgImage* bits = ImgCreate(IMG_TYPE_BIT, m_pTarget->width, m_pTarget->height, m_pTarget->xResolution,
                               m_pTarget->yResolution);
    if (!bits)
        return UdxClipFailed;
    ImgFill(bits, 0);
    // The shape is filled white into the 1-bit picture through the sink's own mapping.
    ImgImage* target = m_pTarget;
    m_pTarget = bits;
    const ColorValue white = rgbValue(255, 255, 255);
    const UdxResult filled = drawPathWith(points, types, count, &white, true);
    m_pTarget = target;
    ImgSpanMask* mask = filled == UdxOk ? ImgSpanMaskFromImage(bits) : nullptr;
    ImgDestroy(bits);
    if (!mask)
        return UdxClipFailed;
    ImgSetSpanMask(m_pTarget, mask);
    return UdxOk;
}

UdxResult WUdxMemorySink::ClearClip()
{
    ImgDestroySpanMask(ImgSetSpanMask(m_pTarget, nullptr));
    return UdxOk;
}

// ---- Text ----

UdxResult WUdxMemorySink::BeginTextRun(const UdxAttributePair* pair, const AffineMatrix* matrix,
                                       const WorldRect* bounds)
{
    m_run.Begin(pair, matrix, bounds);
    return UdxOk;
}

UdxResult WUdxMemorySink::EndTextRun()
{
    if (m_runFont) {
        FMCloseFont(m_runFont);
        m_runFont = 0;
    }
    return UdxOk;
}

UdxResult WUdxMemorySink::SelectFont(const UdxAttributePair*, LONG font, LONG style, LONG size, Angle rotation)
{
    if (m_runFont)
        FMCloseFont(m_runFont);
    m_rotation = rotation;
    m_runFont = FMOpenFont(nullptr, font, static_cast<uint32_t>(style), size, nullptr, 0, 0);
    return m_runFont ? UdxOk : UdxFailed;
}

UdxResult WUdxMemorySink::DrawGlyph(DWORD code, const POINT* position)
{
    const WORD one = static_cast<WORD>(code);
    return DrawGlyphs(1, &one, position);
}

UdxResult WUdxMemorySink::DrawGlyphs(int count, const WORD* codes, const POINT* positions)
{
    if (!m_run.pair.fill || m_run.pair.fill->type == FillTypeNone)
        return UdxOk;
    if (!m_runFont)
        return UdxFailed;
    // The glyph outlines come back to this sink's DrawPath and are filled in the run's colour.
    const UdxAttributePair pair = {m_run.pair.fill, nullptr, nullptr, 0, nullptr};
    return UdxDrawGlyphsAsPaths(this, m_runFont, count, codes, positions, &m_run.matrix, m_rotation, &pair,
                                &m_run.bounds, nullptr) == UdxOk
               ? UdxOk
               : UdxFailed;
}

// ---- Images ----

UdxResult WUdxMemorySink::DrawBitmap(const UdxAttributePair* pair, UdxImage* image, int kind,
                                     const WorldRect* imageRect, const AffineMatrix* matrix, const WorldRect* part,
                                     LONG, LONG)
{
    if (!image || !imageRect)
        return UdxOk;
    // Kinds 0 to 2 paint the set bits of a 1-bit image in the outline's colour.
    if (kind <= 2 && (!pair || !outlineDraws(pair->outline)))
        return UdxOk;
    return paintImage(pair, image, kind, imageRect, matrix, part ? part : imageRect);
}

// Every target pixel inside the drawn part is traced back through the mapping and the matrix to
// the source pixel it shows (nearest pixel), so any affine placement is drawn exactly. The
// source is read in tiles of at most kImageTile x kImageTile pixels, each converted to 24-bit
// colour (its mask to 1 bit) on its own and painted over the box it covers on the target, so no
// copy of a large image is ever held whole.
UdxResult WUdxMemorySink::paintImage(const UdxAttributePair* pair, UdxImage* image, int kind,
                                     const WorldRect* imageRect, const AffineMatrix* matrix, const WorldRect* part)
{
    WorldRect source = *imageRect;
    AffineMatrix place;
    MatSetIdentity(&place);
    if (matrix)
        place = *matrix;
    // A rectangle given upside down is turned round and mirrored back by the matrix.
    if (source.top < source.bottom) {
        std::swap(source.top, source.bottom);
        AffineMatrix mirror;
        MatSetIdentity(&mirror);
        MatScaleAbout(&mirror, 1.0, -1.0, 0, LONG((double(source.top) + source.bottom) / 2));
        MatMultiply(&mirror, &place);
        place = mirror;
    }
    const double sourceWidth = double(source.right) - source.left;
    const double sourceHeight = double(source.top) - source.bottom;
    if (sourceWidth <= 0 || sourceHeight <= 0)
        return UdxOk;
    // The box in pixels of four corners of the image rectangle placed by the matrix.
    auto deviceBox = [this, &place](POINT* corners, LONG* left, LONG* right, LONG* bottom, LONG* top) {
        MatTransformPoints(corners, &place, 4);
        POINT pixels[4];
        WorldToDevice(4, corners, pixels);
        *left = *right = pixels[0].x;
        *bottom = *top = pixels[0].y;
        for (const POINT& p : pixels) {
            *left = std::min(*left, p.x);
            *right = std::max(*right, p.x);
            *bottom = std::min(*bottom, p.y);
            *top = std::max(*top, p.y);
        }
    };
    // The box of the drawn part on the image.
    POINT corners[4] = {{part->left, part->top}, {part->right, part->top}, {part->right, part->bottom},
                        {part->left, part->bottom}};
    LONG left = 0, right = 0, bottom = 0, top = 0;
    deviceBox(corners, &left, &right, &bottom, &top);
    left = std::max<LONG>(left, 0);
    bottom = std::max<LONG>(bottom, 0);
    right = std::min<LONG>(right, m_pTarget->width - 1);
    top = std::min<LONG>(top, m_pTarget->height - 1);
    if (left > right || bottom > top)
        return UdxOk;
    AffineMatrix inverse = place;
    if (!MatInvert(&inverse))
        return UdxOk;
    // The variant for the needed width, converted to 24-bit colour (its mask to 1 bit) for reading.
    const double scale = (double(right) - left + 1) / std::max(1.0, (double(part->right) - part->left) / sourceWidth);
    MappedImage* mask = nullptr;
    MappedImage* variant = UdxGetImageVariant(image, LONG(std::min(scale, 1e9)), 0, &mask);
    if (!variant)
        return UdxFailed;
    ImgRect variantRect = {};
    ImgGetMappedRect(variant, &variantRect);
    const LONG vw = variantRect.right - variantRect.left + 1, vh = variantRect.top - variantRect.bottom + 1;
    ColorValue ink = {};
    if (kind <= 2)
        ink = pair->outline->color;
    const WorldRect& world = m_pBlock->worldRect;
    const double worldPerX = (double(world.right) - world.left) / m_pTarget->width;
    const double worldPerY = (double(world.top) - world.bottom) / m_pTarget->height;
    const LONG tileSide = std::min<LONG>(kImageTile, std::max(vw, vh));
    ImgImage* colours = ImgCreate(IMG_TYPE_RGB, tileSide, tileSide, 0, 0);
    ImgImage* maskBits = mask ? ImgCreate(IMG_TYPE_RGB, tileSide, tileSide, 0, 0) : nullptr;
    bool ready = colours && (!mask || maskBits);
    for (LONG ty = 0; ready && ty < vh; ty += tileSide) {
        for (LONG tx = 0; ready && tx < vw; tx += tileSide) {
            const LONG tw = std::min(tileSide, vw - tx), th = std::min(tileSide, vh - ty);
            ready = ImgPasteMappedImage(colours, 0, 0, tw, th, variant, tx, ty) &&
                    (!mask || ImgPasteMappedImage(maskBits, 0, 0, tw, th, mask, tx, ty));
            // The tile's box on the target, a pixel wider on each side for rounding; the pixels
            // of the box that show another tile's pixels are left to that tile.
            POINT tile[4] = {
                {LONG(source.left + tx * sourceWidth / vw), LONG(source.bottom + ty * sourceHeight / vh)},
                {LONG(source.left + (tx + tw) * sourceWidth / vw), LONG(source.bottom + ty * sourceHeight / vh)},
                {LONG(source.left + (tx + tw) * sourceWidth / vw), LONG(source.bottom + (ty + th) * sourceHeight / vh)},
                {LONG(source.left + tx * sourceWidth / vw), LONG(source.bottom + (ty + th) * sourceHeight / vh)}};
            LONG x0 = 0, x1 = 0, y0 = 0, y1 = 0;
            deviceBox(tile, &x0, &x1, &y0, &y1);
            x0 = std::max(x0 - 1, left);
            x1 = std::min(x1 + 1, right);
            y0 = std::max(y0 - 1, bottom);
            y1 = std::min(y1 + 1, top);
            for (LONG y = y0; ready && y <= y1; ++y) {
                for (LONG x = x0; x <= x1; ++x) {
                    const double wx = world.left + (x + 0.5) * worldPerX, wy = world.bottom + (y + 0.5) * worldPerY;
                    const double ix = inverse.a * wx + inverse.b * wy + inverse.tx;
                    const double iy = inverse.c * wx + inverse.d * wy + inverse.ty;
                    if (ix < part->left || ix >= part->right || iy < part->bottom || iy >= part->top)
                        continue;
                    const LONG sx = std::min(vw - 1, LONG((ix - source.left) / sourceWidth * vw));
                    const LONG sy = std::min(vh - 1, LONG((iy - source.bottom) / sourceHeight * vh));
                    if (sx < tx || sy < ty || sx >= tx + tw || sy >= ty + th)
                        continue;
                    if (maskBits && ImgPixelAddress(maskBits, sx - tx, sy - ty)[0] == 0)
                        continue;
                    const BYTE* bgr = ImgPixelAddress(colours, sx - tx, sy - ty);
                    if (kind <= 2) {
                        // Set bits read as white.
                        if (bgr[0] != 0)
                            ImgSetPixel(m_pTarget, x, y, &ink, 255, 1, 0);
                    } else {
                        const ColorValue colour = rgbValue(bgr[2], bgr[1], bgr[0]);
                        ImgSetPixel(m_pTarget, x, y, &colour, 255, 1, 0);
                    }
                }
            }
        }
    }
    if (colours)
        ImgDestroy(colours);
    if (maskBits)
        ImgDestroy(maskBits);
    return ready ? UdxOk : UdxFailed;
}

// ---- Banded image fills ----

UdxResult WUdxMemorySink::paintTiles(const UdxAttributePair* pair, UdxImage* image, int kind,
                                     const FillRecord* fill, const LONG* placement, const POINT* points,
                                     const BYTE* types, int count, const WorldRect* bounds)
{
    if ((!fill && !placement) || !bounds || count <= 0 || !points || !types)
        return UdxFailed;
    // Tile parameters sit at the same place in every tiled fill record.
    FillTileParams tile;
    std::memcpy(&tile, placement ? static_cast<const void*>(placement) : reinterpret_cast<const BYTE*>(fill) + 8,
                sizeof tile);
    // An image tile is scaled to any size, so no alignment to device steps.
    tile.tileFlags = WORD(tile.tileFlags & ~FillTileWithObject);
    WUdxStage* clipStage = m_pHead ? m_pHead->GetClipStage() : nullptr;
    UdxClipShape shape = {};
    shape.kind = UdxClipPath;
    shape.path.count = count;
    shape.path.points = const_cast<POINT*>(points);
    shape.path.types = const_cast<BYTE*>(types);
    if (!clipStage || clipStage->PushClipShape(&shape, 1, 1) != UdxOk)
        return UdxFailed;
    UdxTileIterator* tiles = UdxBeginTiles(&tile, this, bounds, false);
    UdxResult result = tiles ? UdxOk : UdxOutOfMemory;
    WorldRect rect;
    while (result == UdxOk && UdxNextTile(tiles, &rect))
        result = paintImage(pair, image, kind, &rect, nullptr, &rect);
    UdxEndTiles(tiles);
    (void)clipStage->PopClipShape();
    return result;
}

UdxResult WUdxMemorySink::FillPathWithDibBanded(HGLOBAL dib, const FillRecord* fill, const LONG* placement,
                                                const POINT* points, const BYTE* types, int count,
                                                const FillRecord* pathFill, const WorldRect* bounds)
{
    if (pathFill && pathFill->type == FillTypeUniform && count > 0) {
        const UdxResult filled =
            FillPathRaw(points, types, count, &reinterpret_cast<const FillUniform*>(pathFill)->color);
        if (filled != UdxOk)
            return filled;
    }
    ImgImage* bits = UdxDibToMaskImage(dib);
    if (!bits)
        return UdxOutOfMemory;
    // The foreground goes where the pattern's bits are 0: those become the set bits painted.
    for (LONG y = 0; y < bits->height; ++y) {
        BYTE* row = ImgPixelAddress(bits, 0, y);
        for (LONG i = 0; i < bits->rowBytes; ++i)
            row[i] = BYTE(~row[i]);
    }
    UdxImage* image = UdxWrapImage(bits);
    UdxResult result = UdxOutOfMemory;
    if (image) {
        OutlineRecord ink = {};
        ink.flags = OutlineKindSolid;
        if (fill && (fill->type == FillTypeTwoColorPattern || fill->type == FillTypeTwoColorPatternAlt))
            ink.color = reinterpret_cast<const FillTwoColorPattern*>(fill)->foreground;
        else
            ink.color = rgbValue(0, 0, 0);
        const UdxAttributePair pair = {nullptr, &ink, nullptr, 0, nullptr};
        result = paintTiles(&pair, image, 2, fill, placement, points, types, count, bounds);
        UdxReleaseImage(image);
    }
    ImgDestroy(bits);
    return result;
}

UdxResult WUdxMemorySink::FillPathWithImageBanded(UdxImage* image, const FillRecord* fill, const LONG* placement,
                                                  const POINT* points, const BYTE* types, int count,
                                                  const WorldRect* bounds)
{
    if (!image)
        return UdxFailed;
    const UdxAttributePair pair = {nullptr, nullptr, nullptr, 0, nullptr};
    return paintTiles(&pair, image, 5, fill, placement, points, types, count, bounds);
}

// ---- Offscreen pipelines ----

WUdxHead* WUdxMemorySink::BeginOffscreen(const void* description)
{
    const auto* tile = static_cast<const FillPatternTile*>(description);
    if (!tile || tile->header.type < FillTypeFullColorPattern || tile->header.type > FillTypeTexture)
        return nullptr;
    POINT size[2] = {{0, 0}, {tile->tile.tileWidth, tile->tile.tileHeight}};
    WorldToDevice(2, size, size);
    auto* block = new (std::nothrow) MemorySinkBlock(*m_pBlock);
    if (!block)
        return nullptr;
    block->dibMode = 0;
    block->createMode = 1;
    block->dib = nullptr;
    block->image = nullptr;
    block->width = std::abs(size[1].x - size[0].x);
    block->height = std::abs(size[1].y - size[0].y);
    block->worldRect = {tile->tileRect[0], tile->tileRect[1], tile->tileRect[2], tile->tileRect[3]};
    block->hooks = m_hooks;
    if (block->kind == MemorySinkColor4)
        block->kind = MemorySinkColor8;
    WUdxHead* pipeline = UdxOpen(UdxDeviceMemory, block);
    if (!pipeline)
        delete block;
    return pipeline;
}

namespace {

// Closes an offscreen pipeline and frees its block; the image it drew is handed out.
ImgImage* closeOffscreen(WUdxHead* pipeline)
{
    auto* sink = pipeline ? dynamic_cast<WUdxMemorySink*>(pipeline->FindLast()) : nullptr;
    if (!sink)
        return nullptr;
    MemorySinkBlock* block = sink->GetBlock();
    UdxClose(pipeline);
    ImgImage* image = block->image;
    delete block;
    return image;
}

} // namespace

UdxResult WUdxMemorySink::DiscardOffscreen(WUdxHead* pipeline)
{
    ImgImage* image = closeOffscreen(pipeline);
    if (image)
        ImgDestroy(image);
    return UdxOk;
}

void* WUdxMemorySink::EndOffscreen(WUdxHead* pipeline)
{
    return closeOffscreen(pipeline);
}

UdxResult WUdxMemorySink::FreeOffscreenImage(void* image)
{
    if (image)
        ImgDestroy(static_cast<ImgImage*>(image));
    return UdxOk;
}

// ---- Client hooks ----

UdxResult WUdxMemorySink::callHook(UdxHookProc proc, LONG value)
{
    return proc ? proc(static_cast<WUdxHead*>(m_pHead), value, m_hooks.user) : UdxOk;
}

UdxResult WUdxMemorySink::CallClientHook(LONG value)
{
    return callHook(m_hooks.subPipelineProc, value);
}

UdxResult WUdxMemorySink::CallClientHookA(LONG value)
{
    return callHook(m_hooks.hookA, value);
}

UdxResult WUdxMemorySink::CallClientHookB(LONG value)
{
    return callHook(m_hooks.hookB, value);
}
