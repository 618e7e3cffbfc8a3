// The shape side of an open font instance: the outline of one character as a glyph path, a
// monochrome bitmap of one character, and drawing runs of characters, as text output where the
// device and the instance allow it and otherwise as rasterised or filled glyphs.
//
// Instances of Type 1 faces listed by the type manager draw and outline through it
// (atmdraw.cpp); the graphics device interface serves the rest.

#include "fonts/fonts_internal.h"

#include "fonts/atm.h"

#include "foundation/crv.h"
#include "foundation/scaleddc.h"
#include "platform/gdi/font.h"
#include "platform/gdi/text.h"
#include "platform/system/codepage.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr int32_t kBandSize = 8000;   // device sizes above this are fetched scaled down
constexpr int kMaxRunCodes = 99;
constexpr int kTechnologyPrinterAlias = 11; // counts as a raster printer
constexpr BYTE kFirstNodeMark = 0x02;
// Glyph bitmaps larger than this are refused.
constexpr DWORD kMaxGlyphBitmap = 4u << 20;

bool outsideRange(uint16_t code, uint16_t first, uint16_t last)
{
    return code < first || code > last;
}

// Frees the arrays of a glyph path.
void freePath(POINT* points, BYTE* types)
{
    std::free(points);
    std::free(types);
}

// The screen context with a font of the instance selected at its device size divided by k, so
// that large sizes stay within what the outline queries handle. The real context of a scaled
// context stays one-to-one, so the reduction is made in the font itself.
class OutlineContext {
public:
    explicit OutlineContext(const FMFontInstance& slot)
        : m_screen(SdcGetDC(nullptr)),
          m_k(slot.deviceSize <= kBandSize ? 1 : slot.deviceSize / kBandSize + 1)
    {
        if (!m_screen)
            return;
        m_saved = SdcSaveDC(m_screen) != 0;
        HFONT font = slot.secondFont;
        if (m_k > 1) {
            LOGFONT logFont = {};
            if (!GetObject(slot.secondFont, sizeof logFont, &logFont))
                return;
            logFont.lfHeight /= m_k;
            logFont.lfWidth /= m_k;
            font = m_scaled = CreateFontIndirect(&logFont);
        }
        if (font)
            m_previous = SelectObject(m_screen->hdc, font);
    }
    ~OutlineContext()
    {
        if (!m_screen)
            return;
        if (m_previous)
            SelectObject(m_screen->hdc, m_previous);
        if (m_scaled)
            DeleteObject(m_scaled);
        if (m_saved)
            SdcRestoreDC(m_screen, -1);
        SdcReleaseDC(nullptr, m_screen);
    }
    OutlineContext(const OutlineContext&) = delete;
    OutlineContext& operator=(const OutlineContext&) = delete;

    HDC hdc() const { return m_previous ? m_screen->hdc : nullptr; }
    int k() const { return m_k; }

private:
    ScaledDC* m_screen;
    int m_k;
    bool m_saved = false;
    HFONT m_scaled = nullptr;
    HGDIOBJ m_previous = nullptr;
};

// Whether the instance draws through text output on its device with this brush.
bool usesTextOutput(const FMFontInstance& slot, const LOGBRUSH& brush)
{
    HDC hdc = slot.sdc->hdc;
    bool plain = brush.lbStyle == BS_SOLID && GetNearestColor(hdc, brush.lbColor) == brush.lbColor;
    int technology = GetDeviceCaps(hdc, TECHNOLOGY);
    if (technology == kTechnologyPrinterAlias)
        technology = DT_RASPRINTER;
    bool device = technology == DT_RASDISPLAY || (technology == DT_RASPRINTER && brush.lbColor == 0);
    return plain && (slot.flags & kFMInstTextOutput) && slot.deviceSize <= kBandSize && device;
}

// Runs of up to 99 codes on one baseline, drawn by extended text output with explicit spacing.
class TextRuns {
public:
    TextRuns(FMFontInstance& slot, POINT offset) : m_slot(slot), m_offset(offset) {}

    bool add(uint16_t code, const POINT& position)
    {
        bool joins = !m_positions.empty() && position.y == m_y &&
                     static_cast<int>(m_positions.size()) < kMaxRunCodes && m_slot.totalAngle == 0;
        if (!joins) {
            if (!flush())
                return false;
            m_y = position.y;
        }
        const uint16_t pair[2] = {code, 0};
        char bytes[3] = {};
        FMCharsToMultiByte(pair, bytes, 1);
        m_bytes.push_back(bytes[0]);
        if (bytes[1])
            m_bytes.push_back(bytes[1]);
        m_lengths.push_back(bytes[1] ? 2 : 1);
        m_positions.push_back(position);
        return true;
    }

    bool flush()
    {
        if (m_positions.empty())
            return true;
        std::vector<POINT> world = m_positions;
        MatTransformPoints(world.data(), &m_slot.matrix, static_cast<int>(world.size()));
        std::vector<POINT> device(world.size());
        SdcLPtoDP(m_slot.sdc, world.data(), device.data(), static_cast<int>(world.size()));
        std::vector<INT> spacing;
        for (size_t i = 0; i < device.size(); ++i) {
            INT step = i + 1 < device.size() ? device[i + 1].x - device[i].x : 0;
            spacing.push_back(step);
            if (m_lengths[i] == 2)
                spacing.push_back(0);
        }
        BOOL drawn = SdcExtTextOut(m_slot.sdc, world[0].x + m_offset.x, world[0].y + m_offset.y, 0,
                                   nullptr, m_bytes.data(), static_cast<UINT>(m_bytes.size()),
                                   spacing.data());
        m_positions.clear();
        m_bytes.clear();
        m_lengths.clear();
        return drawn != FALSE;
    }

private:
    FMFontInstance& m_slot;
    POINT m_offset;
    LONG m_y = 0;
    std::vector<POINT> m_positions;
    std::vector<char> m_bytes;
    std::vector<int> m_lengths;
};

// Draws one character glyph by glyph: from the rasteriser when the glyph is small enough,
// otherwise by filling its outline on the device.
bool drawGlyph(FontHandle handle, FMFontInstance& slot, uint16_t code, const POINT& position)
{
    ScaledDC* sdc = slot.sdc;
    POINT world = position;
    MatTransformPoints(&world, &slot.matrix, 1);
    int width = 0;
    int height = 0;
    int left = 0;
    int top = 0;
    const BYTE* bits = nullptr;
    if (FMRasteriseGlyph(sdc, &slot, code, &width, &height, &left, &top, &bits))
        return FMBlitGlyphBitmap(sdc, world.x, world.y) != 0;

    POINT* points = nullptr;
    BYTE* types = nullptr;
    int count = 0;
    if (!FMBuildGlyphOutline(handle, code, &points, &types, &count)) {
        freePath(points, types);
        return false;
    }
    POINT device = world;
    SdcLPtoDP(sdc, &world, &device, 1);
    AffineMatrix toDevice = FMGlyphToDevice(slot);
    bool filled = true;
    if (count > 0 && SdcSaveDC(sdc)) {
        SdcResetMapping(sdc);
        SelectObject(sdc->hdc, GetStockObject(NULL_PEN));
        filled = FMFillGlyphPath(sdc, device.x, device.y, points, types, count, &toDevice) != 0;
        SdcRestoreDC(sdc, -1);
    } else if (count > 0) {
        filled = false;
    }
    freePath(points, types);
    return filled;
}

// Copies a glyph path into a block: count, a zero word, the points, the node types, 8 zeros.
MemHandle packPath(const POINT* points, const BYTE* types, int count, void** address)
{
    MemHandle block = 0;
    DWORD size = 9 * static_cast<DWORD>(count) + 12;
    if (!MemAllocLockedChecked(&block, address, size, "FMfntman", 3210))
        return 0;
    auto* bytes = static_cast<BYTE*>(*address);
    uint16_t nodes = static_cast<uint16_t>(count);
    std::memcpy(bytes, &nodes, sizeof nodes);
    for (int i = 0; i < count; ++i) {
        int32_t xy[2] = {points[i].x, points[i].y};
        std::memcpy(bytes + 4 + 8 * i, xy, sizeof xy);
    }
    if (count > 0)
        std::memcpy(bytes + 4 + 8 * count, types, count);
    return block;
}

FIXED fixedOf(double value)
{
    auto v = static_cast<int32_t>(value * 65536);
    return FIXED{static_cast<WORD>(v & 0xFFFF), static_cast<SHORT>(v >> 16)};
}

// A glyph bitmap handed out: the block, its address and byte count.
struct GlyphBitmap {
    MemHandle block = 0;
    void* bits = nullptr;
    DWORD bytes = 0;
    RECT box = {};
};

// The 1-bit bitmap of the system's glyph, rows repacked from 32-bit to 16-bit padding. False
// when the system has no bitmap of the expected size for it.
bool systemGlyphBitmap(HDC hdc, UINT code, const AffineMatrix& matrix, GlyphBitmap* out)
{
    MAT2 transform = {fixedOf(matrix.a), fixedOf(matrix.c), fixedOf(matrix.b), fixedOf(matrix.d)};
    GLYPHMETRICS metrics = {};
    DWORD size = GetGlyphOutline(hdc, code, GGO_BITMAP, &metrics, 0, nullptr, &transform);
    DWORD stride32 = (metrics.gmBlackBoxX + 31) / 32 * 4;
    if (size == GDI_ERROR || size == 0 || size > kMaxGlyphBitmap ||
        size != stride32 * metrics.gmBlackBoxY)
        return false;
    out->block = MemAlloc(1, 0, size);
    auto* bytes = static_cast<BYTE*>(MemLock(out->block, 0));
    if (!bytes || GetGlyphOutline(hdc, code, GGO_BITMAP, &metrics, size, bytes, &transform) != size) {
        MemFreeHandle(&out->block);
        return false;
    }
    DWORD stride16 = (metrics.gmBlackBoxX + 15) / 16 * 2;
    if (stride16 != stride32)
        for (DWORD row = 1; row < metrics.gmBlackBoxY; ++row)
            std::memmove(bytes + row * stride16, bytes + row * stride32, stride16);
    LONG left = metrics.gmptGlyphOrigin.x;
    LONG top = metrics.gmptGlyphOrigin.y;
    out->box = {left, top, left + static_cast<LONG>(metrics.gmBlackBoxX),
                top - static_cast<LONG>(metrics.gmBlackBoxY)};
    out->bits = bytes;
    out->bytes = (out->box.right - out->box.left + 15) / 16 * (out->box.top - out->box.bottom) * 2;
    return true;
}

// The character drawn by text output into a bitmap of the font's largest cell.
bool textGlyphBitmap(HDC hdc, BYTE character, GlyphBitmap* out)
{
    TEXTMETRIC metrics = {};
    if (!GetTextMetrics(hdc, &metrics))
        return false;
    int width = metrics.tmMaxCharWidth;
    int height = metrics.tmHeight;
    DWORD bytes = static_cast<DWORD>((width + 15) / 16) * 2 * static_cast<DWORD>(height > 0 ? height : 0);
    if (width <= 0 || height <= 0 || bytes > kMaxGlyphBitmap)
        return false;
    HBITMAP bitmap = CreateBitmap(width, height, 1, 1, nullptr);
    if (!bitmap)
        return false;
    bool done = false;
    {
        DcSelect selected(hdc, bitmap);
        PatBlt(hdc, 0, 0, width, height, WHITENESS);
        SetTextColor(hdc, RGB(0, 0, 0));
        SetBkMode(hdc, TRANSPARENT);
        char text[1] = {static_cast<char>(character)};
        TextOut(hdc, 0, 0, text, 1);
        PatBlt(hdc, 0, 0, width, height, DSTINVERT);
        out->block = MemAlloc(1, 0, bytes);
        out->bits = MemLock(out->block, 0);
        if (out->bits && GetBitmapBits(bitmap, static_cast<LONG>(bytes), out->bits) == static_cast<LONG>(bytes)) {
            out->bytes = bytes;
            out->box = {0, metrics.tmAscent, width, -metrics.tmDescent};
            done = true;
        } else {
            MemFreeHandle(&out->block);
        }
    }
    DeleteObject(bitmap);
    return done;
}

} // namespace

bool FMDrawTextRuns(FMFontInstance& slot, int count, const uint16_t* codes, const POINT* positions,
                    COLORREF colour, uint16_t first, uint16_t last)
{
    ScaledDC* sdc = slot.sdc;
    if (!SdcSaveDC(sdc))
        return false;
    HDC hdc = sdc->hdc;
    SetBkMode(hdc, TRANSPARENT);
    SetTextColor(hdc, colour);
    SetTextAlign(hdc, TA_BASELINE);

    TextRuns runs(slot, FMBaselineShift(slot));
    bool drawn = true;
    for (int i = 0; i < count && drawn; ++i)
        if (!outsideRange(codes[i], first, last))
            drawn = runs.add(codes[i], positions[i]);
    if (drawn)
        drawn = runs.flush();
    SdcRestoreDC(sdc, -1);
    return drawn;
}

bool FMReadBrush(HDC hdc, LOGBRUSH* brush)
{
    *brush = LOGBRUSH{};
    HGDIOBJ current = SelectObject(hdc, GetStockObject(WHITE_BRUSH));
    if (!current)
        return false;
    GetObject(current, sizeof *brush, brush);
    return SelectObject(hdc, current) != nullptr;
}

POINT FMBaselineShift(const FMFontInstance& slot)
{
    POINT offset = {static_cast<LONG>(slot.baselineOffset.x * slot.scale),
                    static_cast<LONG>(slot.baselineOffset.y * slot.scale)};
    SIZE window = {1, 1};
    SIZE viewport = {1, 1};
    SdcGetWindowExt(slot.sdc, &window);
    SdcGetViewportExt(slot.sdc, &viewport);
    if ((window.cy < 0) == (viewport.cy < 0))
        offset.y = -offset.y;
    MatTransformPoints(&offset, &slot.residual, 1);
    return offset;
}

AffineMatrix FMGlyphToDevice(const FMFontInstance& slot)
{
    SIZE window = {1, 1};
    SIZE viewport = {1, 1};
    SdcGetWindowExt(slot.sdc, &window);
    SdcGetViewportExt(slot.sdc, &viewport);
    double sx = window.cx ? static_cast<double>(viewport.cx) / window.cx : 1;
    double sy = window.cy ? static_cast<double>(viewport.cy) / window.cy : 1;
    // Up on the glyph is up in the world: world y grows upwards when the device flips it.
    AffineMatrix m;
    MatSetIdentity(&m);
    MatScaleAbout(&m, 1, sy < 0 ? 1 : -1, 0, 0);
    AffineMatrix residual = slot.residual;
    residual.tx = 0;
    residual.ty = 0;
    MatMultiply(&m, &residual);
    MatScaleAbout(&m, sx, sy, 0, 0);
    return m;
}

int FMBuildGlyphOutline(FontHandle handle, uint16_t code, POINT** points, BYTE** types, int* count)
{
    FMFontInstance* main = FMInstanceOf(handle);
    if (!main || !points || !types || !count)
        return 0;
    *points = nullptr;
    *types = nullptr;
    *count = 0;
    FMFontInstance* chosen = main;
    uint32_t caps = FMCapsMode(main->style);
    if (caps == 3 && FMIsLowerAsciiLetter(code)) {
        chosen = FMInstanceOf(main->companion);
        if (!chosen)
            return 0;
    }
    if (caps != 0)
        code = FMUpperChar(code);
    FMFontInfo info;
    if (!FMHasChar(handle, code) || !FMFillFontInfo(chosen->font, &info))
        return 0;
    int32_t d = std::abs(SdcWorldToDeviceY(chosen->sdc, chosen->worldSize));
    if (d == 0)
        return 0;

    int result = 0;
    int k = 1;
    const bool type1 = chosen->source == kFMSourceTypeManager;
    {
        OutlineContext screen(*chosen);
        k = screen.k();
        if (screen.hdc() && type1) {
            // The type manager's outline comes through its own matrix, unturned.
            AffineMatrix sized;
            MatSetIdentity(&sized);
            MatScaleAbout(&sized, static_cast<double>(d) / k, static_cast<double>(d) / k, 0, 0);
            result = ATMForceCreate16() && ATMForceExactWidth16() &&
                     FMGetAtmGlyphPath(screen.hdc(), code, points, types, count, &sized);
        } else if (screen.hdc()) {
            result = FMGetTrueTypeGlyphPath(screen.hdc(), code, points, types, count);
        }
    }
    if (!result || *count == 0)
        return result;

    // Back to world units, unturned (the system's outline comes turned by the font's angle),
    // shifted for superscript and subscript.
    AffineMatrix m;
    MatSetIdentity(&m);
    double factor = static_cast<double>(k) * chosen->worldSize / d;
    MatScaleAbout(&m, factor, factor, 0, 0);
    if (chosen->totalAngle != 0 && !type1)
        MatRotate(&m, -chosen->totalAngle);
    uint32_t position = FMPosition(chosen->style);
    if (position == 1 || position == 2)
        MatTranslateReal(&m, 0, chosen->baselineOffset.y * chosen->scale);
    MatTransformPoints(*points, &m, *count);
    (*types)[0] |= kFirstNodeMark;
    return 1;
}

int FMGetGlyphOutline(FontHandle handle, uint16_t code, POINT** points, BYTE** types, int* count)
{
    if (!FMBuildGlyphOutline(handle, code, points, types, count))
        return 0;
    const FMFontInstance* slot = FMInstanceOf(handle);
    if (slot->inverseScale != 1.0) {
        AffineMatrix m;
        MatSetIdentity(&m);
        MatScaleAbout(&m, slot->inverseScale, slot->inverseScale, 0, 0);
        MatTransformPoints(*points, &m, *count);
    }
    return 1;
}

int FMGetGlyphPath(FontHandle handle, uint16_t code, MemHandle* block, void** address)
{
    FMFontInstance* slot = FMInstanceOf(handle);
    if (!slot || !block || !address)
        return 0;
    *block = 0;
    *address = nullptr;
    if (code < 256 && slot->glyphCache[code]) {
        *block = MemDuplicate(0, slot->glyphCache[code]);
        *address = MemLock(*block, 0);
        if (!*address)
            MemFreeHandle(block);
        return *address ? 1 : 0;
    }
    POINT* points = nullptr;
    BYTE* types = nullptr;
    int count = 0;
    if (!FMGetGlyphOutline(handle, code, &points, &types, &count)) {
        freePath(points, types);
        return 0;
    }
    *block = packPath(points, types, count, address);
    freePath(points, types);
    if (!*block)
        return 0;
    if (code < 256)
        slot->glyphCache[code] = MemDuplicate(0, *block);
    return 1;
}

int FMGetGlyphBitmap(FontHandle handle, uint16_t code, RECT* box, MemHandle* block, void** bits,
                     DWORD* byteCount, const AffineMatrix* matrix)
{
    FMFontInstance* slot = FMInstanceOf(handle);
    if (!slot || !box || !block || !bits || !byteCount)
        return 0;
    *box = RECT{};
    *block = 0;
    *bits = nullptr;
    *byteCount = 0;
    FMFontInfo info;
    int16_t defaultChar = 0;
    if (!FMFillFontInfo(slot->font, &info) || !FMGetCharRange(handle, nullptr, nullptr, &defaultChar))
        return 0;
    bool symbolOnly = (info.flags & kFMInfoSymbol) && !(info.flags & kFMInfoText);
    if (!symbolOnly && (!(info.flags & kFMInfoText) || (code & 0xFF) <= 32))
        return 1;
    if (!FMHasChar(handle, code))
        code = static_cast<uint16_t>(defaultChar);
    BYTE character = static_cast<BYTE>(code & 0xFF);

    const AffineMatrix& glyphMatrix = matrix ? *matrix : fmState().identity;
    GlyphBitmap glyph;
    int atm = kFMAtmBitmapTooLarge;
    if (slot->source == kFMSourceTypeManager) {
        int32_t size = 0;
        FMGetScaledSizeEx(handle, &size, 1);
        atm = FMGetAtmGlyphBitmap(handle - 1, character, glyphMatrix, size, &glyph.box, &glyph.block, &glyph.bits,
                                  &glyph.bytes);
        if (atm == kFMAtmBitmapFailed)
            return 0;
    }
    ScaledDC* memory = SdcCreateCompatibleDC(nullptr);
    if (!memory) {
        MemFreeHandle(&glyph.block);
        return 0;
    }
    SdcSetMapMode(memory, MM_TEXT);
    bool done = atm == kFMAtmBitmapMade;
    if (!done) {
        DcSelect selected(memory->hdc, slot->secondFont);
        // A type manager glyph too large for its bitmap is drawn by text output.
        done = (slot->source != kFMSourceTypeManager && systemGlyphBitmap(memory->hdc, character, glyphMatrix, &glyph)) ||
               textGlyphBitmap(memory->hdc, character, &glyph);
    }
    SdcDeleteDC(memory);
    if (!done)
        return 0;
    *box = glyph.box;
    *block = glyph.block;
    *bits = glyph.bits;
    *byteCount = glyph.bytes;
    return 1;
}

int FMDrawCodes(FontHandle handle, int count, uint16_t* codes, const POINT* positions)
{
    FMFontInstance* slot = FMInstanceOf(handle);
    if (!slot || !codes || !positions || (slot->flags & kFMInstOwnContext) || !slot->sdc)
        return 0;
    uint16_t first = 0;
    uint16_t last = 0;
    if (!FMGetCharRange(handle, &first, &last, nullptr))
        return 0;
    bool upper = FMCapsMode(slot->style) != 0;
    int inRange = 0;
    for (int i = 0; i < count; ++i) {
        if (upper)
            codes[i] = FMUpperChar(codes[i]);
        inRange += outsideRange(codes[i], first, last) ? 0 : 1;
    }
    if (inRange == 0)
        return 1;

    DcSelect selected(FMInstanceDC(*slot), slot->instanceFont);
    if (slot->source == kFMSourceTypeManager)
        return FMDrawAtmChars(handle - 1, codes, count, positions);
    LOGBRUSH brush;
    bool brushRead = FMReadBrush(slot->sdc->hdc, &brush);
    if (brushRead && usesTextOutput(*slot, brush) &&
        FMDrawTextRuns(*slot, count, codes, positions, brush.lbColor, first, last))
        return 1;
    if (!brushRead)
        return 0;
    // Spaces and control characters have nothing to fill.
    uint16_t lowest = std::max<uint16_t>(first, 33);
    for (int i = 0; i < count; ++i)
        if (!outsideRange(codes[i], lowest, last) && !drawGlyph(handle, *slot, codes[i], positions[i]))
            return 0;
    return 1;
}

int FMDrawChars(FontHandle handle, int count, uint16_t* codes, const POINT* positions)
{
    FMFontInstance* slot = FMInstanceOf(handle);
    if (!slot || !codes || !positions || (slot->flags & kFMInstOwnContext) || count < 0)
        return 0;
    bool smallCaps = FMCapsMode(slot->style) == 3;
    if (!smallCaps || std::none_of(codes, codes + count, FMIsLowerAsciiLetter))
        return FMDrawCodes(handle, count, codes, positions);

    // Lower-case letters are capitals of the companion, drawn first; the rest follow in the
    // main instance.
    std::vector<uint16_t> groupCodes;
    std::vector<POINT> groupPositions;
    auto drawGroup = [&](FontHandle instance, bool lower) {
        if (std::count_if(codes, codes + count, FMIsLowerAsciiLetter) == (lower ? 0 : count))
            return true;
        groupCodes.clear();
        groupPositions.clear();
        for (int i = 0; i < count; ++i) {
            if (FMIsLowerAsciiLetter(codes[i]) == lower) {
                groupCodes.push_back(FMUpperChar(codes[i]));
                groupPositions.push_back(positions[i]);
            }
        }
        return FMDrawCodes(instance, static_cast<int>(groupCodes.size()), groupCodes.data(),
                           groupPositions.data()) != 0;
    };
    if (!FMInstanceOf(slot->companion) || !drawGroup(slot->companion, true))
        return 0;
    return drawGroup(handle, false) ? 1 : 0;
}
