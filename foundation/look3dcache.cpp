// The 3-D look's bitmaps: recoloured loading, the per-module cache, the halftone brush and
// drawing bitmap buttons through masks built with colour-to-monochrome blits.
#include "foundation/look3d.h"

#include "foundation/dib.h"
#include "foundation/foundation_internal.h"
#include "platform/gdi/dcscope.h"
#include "platform/gdi/gdi.h"
#include "platform/system/resource.h"
#include "platform/window/window.h"

#include <cstring>
#include <initializer_list>
#include <vector>

BtnColorMap g_btnButtonMap[4] = {
    {0x000000, 0, COLOR_BTNTEXT},
    {0x808080, 0, COLOR_BTNSHADOW},
    {0xC0C0C0, 0, COLOR_BTNFACE},
    {0xFFFFFF, 0, COLOR_BTNHIGHLIGHT},
};
BtnColorMap g_btnListRowMap[2] = {
    {0x800000, 0, COLOR_HIGHLIGHT},
    {0x800080, 0, COLOR_WINDOW},
};

namespace {

// Raster operations: pattern where the source (mask) is black, destination elsewhere; and
// pattern where it is white.
constexpr DWORD kRopPatternWhereBlack = 0xB8074A;
constexpr DWORD kRopPatternWhereWhite = 0xE20746;

constexpr int kLkCacheColours = 6;
const int kLkCacheColourIndex[kLkCacheColours] = {COLOR_BTNTEXT,  COLOR_BTNSHADOW, COLOR_BTNFACE,
                                                  COLOR_BTNHIGHLIGHT, COLOR_HIGHLIGHT, COLOR_WINDOW};

// Record key 0 of a cache.
struct LkCacheHeader {
    HINSTANCE module;
    COLORREF colours[kLkCacheColours];
};

struct LkShared {
    int useCount = 0;
    HDC colourDC = nullptr; // holds the cached bitmap being drawn
    HDC monoDC = nullptr;   // holds masks
    HBRUSH halftone = nullptr;
};

LkShared& lkShared()
{
    static LkShared shared;
    return shared;
}

void lkReadColours(COLORREF* colours)
{
    for (int i = 0; i < kLkCacheColours; ++i)
        colours[i] = GetSysColor(kLkCacheColourIndex[i]);
}

DWORD lkToTableOrder(COLORREF c)
{
    return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}

int lkDeleteCachedBitmap(DWORD key, void* record, int size, LPARAM)
{
    if (key != 0 && size == static_cast<int>(sizeof(HBITMAP))) {
        // The list's records are packed: the handle may sit at any address.
        HBITMAP bitmap;
        std::memcpy(&bitmap, record, sizeof(bitmap));
        if (bitmap)
            DeleteObject(bitmap);
        std::memset(record, 0, sizeof(bitmap));
    }
    return 1;
}

// Drops every cached bitmap when any of the six system colours changed since the last look.
void lkRefresh(BtnCache cache)
{
    LkCacheHeader header = {};
    if (LMGetByKey(cache, 0, &header, sizeof(header)) != static_cast<int>(sizeof(header)))
        return;
    COLORREF now[kLkCacheColours];
    lkReadColours(now);
    if (std::memcmp(now, header.colours, sizeof(now)) == 0)
        return;
    std::memcpy(header.colours, now, sizeof(now));
    LMSetByKey(cache, 0, &header, sizeof(header));
    BtnCreateHalftoneBrush();
    LMEnumKeyed(cache, lkDeleteCachedBitmap, 0);
}

HINSTANCE lkCacheModule(BtnCache cache)
{
    LkCacheHeader header = {};
    LMGetByKey(cache, 0, &header, sizeof(header));
    return header.module;
}

HBITMAP lkCached(BtnCache cache, UINT id)
{
    HBITMAP bitmap = nullptr;
    if (id == 0 || LMGetByKey(cache, id, &bitmap, sizeof(bitmap)) != static_cast<int>(sizeof(bitmap)))
        return nullptr;
    return bitmap;
}

// A screen-compatible bitmap of the given size.
HBITMAP lkScreenBitmap(int width, int height)
{
    DcWindow screen(nullptr);
    return screen.dc() ? CreateCompatibleBitmap(screen, width, height) : nullptr;
}

// A monochrome mask of a face in the shared mono DC: white, then black wherever the image
// shows none of the given colours (each copied with that colour as the source background).
void lkBuildMask(HDC src, int srcX, int srcY, int width, int height, int x, int y, int faceW,
                 int faceH, std::initializer_list<int> keepWhite)
{
    HDC mono = lkShared().monoDC;
    PatBlt(mono, 0, 0, faceW, faceH, WHITENESS);
    COLORREF oldBk = GetBkColor(src);
    DWORD rop = SRCCOPY;
    for (int sysColor : keepWhite) {
        SetBkColor(src, GetSysColor(sysColor));
        BitBlt(mono, x, y, width, height, src, srcX, srcY, rop);
        rop = SRCPAINT;
    }
    SetBkColor(src, oldBk);
}

// Blits brush through the mask onto hdc at (x, y) with rop.
void lkBrushThroughMask(HDC hdc, int x, int y, int width, int height, HBRUSH brush, DWORD rop)
{
    DcSelect selected(hdc, brush);
    BitBlt(hdc, x, y, width, height, lkShared().monoDC, 0, 0, rop);
}

// Deletes the memory device contexts and the halftone brush made for the first cache.
void lkReleaseShared()
{
    LkShared& shared = lkShared();
    DeleteDC(shared.colourDC);
    DeleteDC(shared.monoDC);
    shared.colourDC = shared.monoDC = nullptr;
    BtnDeleteHalftoneBrush();
}

} // namespace

HBITMAP BtnLoadRecolouredBitmap(HINSTANCE module, UINT id, BtnColorMap* map, int count)
{
    HRSRC found = FindResource(module, MAKEINTRESOURCE(id), RT_BITMAP);
    if (!found)
        return nullptr;
    DWORD size = SizeofResource(module, found);
    HGLOBAL data = LoadResource(module, found);
    const BYTE* bytes = data ? static_cast<const BYTE*>(LockResource(data)) : nullptr;
    if (!bytes || size < sizeof(BITMAPINFOHEADER))
        return nullptr;
    std::vector<BYTE> copy(bytes, bytes + size);
    BITMAPINFOHEADER* header = reinterpret_cast<BITMAPINFOHEADER*>(copy.data());
    if (header->biSize != sizeof(BITMAPINFOHEADER) || header->biWidth <= 0 || header->biHeight == 0
        || DibTotalSize(header) > size)
        return nullptr; // damaged: the bits would lie beyond the resource
    for (int i = 0; i < count; ++i)
        map[i].replacement = lkToTableOrder(GetSysColor(map[i].sysColor));
    DWORD colours = 0;
    RGBQUAD* table = DibGetColorTable(header, &colours, nullptr);
    for (DWORD c = 0; table && c < colours && c < 16; ++c) {
        DWORD value;
        std::memcpy(&value, &table[c], sizeof(value));
        for (int i = 0; i < count; ++i) {
            if (value == map[i].fixedColor) {
                std::memcpy(&table[c], &map[i].replacement, sizeof(value));
                break;
            }
        }
    }
    LONG height = header->biHeight < 0 ? -header->biHeight : header->biHeight;
    HBITMAP bitmap = lkScreenBitmap(header->biWidth, height);
    HDC dc = bitmap ? CreateCompatibleDC(nullptr) : nullptr;
    if (!dc) {
        if (bitmap)
            DeleteObject(bitmap);
        return nullptr;
    }
    {
        DcSelect select(dc, bitmap);
        StretchDIBits(dc, 0, 0, header->biWidth, height, 0, 0, header->biWidth, height, DibGetBits(header),
                      reinterpret_cast<BITMAPINFO*>(header), DIB_RGB_COLORS, SRCCOPY);
    }
    DeleteDC(dc);
    return bitmap;
}

void BtnCreateHalftoneBrush()
{
    BtnDeleteHalftoneBrush();
    // An 8x8 one-bit DIB: entry 0 the face colour, entry 1 the highlight, rows alternating.
    struct {
        BITMAPINFOHEADER header;
        RGBQUAD colours[2];
        DWORD rows[8];
    } dib = {};
    DibInitHeader(&dib.header, 8, 8, 1);
    COLORREF face = GetSysColor(COLOR_BTNFACE);
    COLORREF light = GetSysColor(COLOR_BTNHIGHLIGHT);
    dib.colours[0] = RGBQUAD{GetBValue(face), GetGValue(face), GetRValue(face), 0};
    dib.colours[1] = RGBQUAD{GetBValue(light), GetGValue(light), GetRValue(light), 0};
    for (int row = 0; row < 8; ++row)
        dib.rows[row] = (row & 1) ? 0xAAAA5555 : 0x5555AAAA;
    lkShared().halftone = CreateDIBPatternBrushPt(&dib, DIB_RGB_COLORS);
}

void BtnDeleteHalftoneBrush()
{
    if (lkShared().halftone)
        DeleteObject(lkShared().halftone);
    lkShared().halftone = nullptr;
}

BtnCache BtnCacheCreate(HINSTANCE module)
{
    LkShared& shared = lkShared();
    if (shared.useCount == 0) {
        shared.colourDC = CreateCompatibleDC(nullptr);
        shared.monoDC = CreateCompatibleDC(nullptr);
        if (!shared.colourDC || !shared.monoDC) {
            if (shared.colourDC)
                DeleteDC(shared.colourDC);
            if (shared.monoDC)
                DeleteDC(shared.monoDC);
            shared.colourDC = shared.monoDC = nullptr;
            return 0;
        }
        BtnCreateHalftoneBrush();
    }
    BtnCache cache = LMCreateKeyedList(0);
    LkCacheHeader header = {module, {}};
    lkReadColours(header.colours);
    if (cache && LMSetByKey(cache, 0, &header, sizeof(header)) != 0) {
        LMDestroyKeyedList(cache);
        cache = 0;
    }
    // Only a cache that exists counts as a user; a failed first cache gives its contexts back.
    if (!cache) {
        if (shared.useCount == 0)
            lkReleaseShared();
        return 0;
    }
    ++shared.useCount;
    return cache;
}

int BtnCacheDestroy(BtnCache cache)
{
    LkShared& shared = lkShared();
    if (shared.useCount > 0 && --shared.useCount == 0)
        lkReleaseShared();
    if (cache) {
        LMEnumKeyed(cache, lkDeleteCachedBitmap, 0);
        LMDestroyKeyedList(cache);
    }
    return 1;
}

int btnCacheUseCount()
{
    return lkShared().useCount;
}

HBITMAP BtnCacheGetBitmap(BtnCache cache, UINT id, BtnColorMap* map, int count)
{
    if (!cache || id == 0)
        return nullptr;
    lkRefresh(cache);
    if (HBITMAP cached = lkCached(cache, id))
        return cached;
    HBITMAP bitmap = BtnLoadRecolouredBitmap(lkCacheModule(cache), id, map, count);
    if (bitmap && LMSetByKey(cache, id, &bitmap, sizeof(bitmap)) != 0) {
        DeleteObject(bitmap);
        return nullptr;
    }
    return bitmap;
}

int BtnCacheLoadBitmap(BtnCache cache, UINT id)
{
    return BtnCacheGetBitmap(cache, id, g_btnButtonMap, 4) ? 1 : 0;
}

void BtnCacheFreeBitmap(BtnCache cache, UINT id)
{
    if (!cache || id == 0)
        return;
    if (HBITMAP bitmap = lkCached(cache, id))
        DeleteObject(bitmap);
    LMSetByKey(cache, id, nullptr, 0);
}

void BtnDrawBitmapButton(BtnCache cache, HDC hdc, const RECT* rect, UINT id, int srcX, int srcY,
                         int width, int height, UINT state)
{
    RECT face;
    BtnDrawFace(hdc, rect, &face, state);
    BtnDrawBitmapInFace(cache, hdc, &face, id, srcX, srcY, width, height, state);
}

void BtnDrawBitmapInFace(BtnCache cache, HDC hdc, const RECT* face, UINT id, int srcX, int srcY,
                         int width, int height, UINT state)
{
    if ((state & BTN_DISABLED) && (state & BTN_PRESSED))
        state = (state & ~BTN_PRESSED) | BTN_CHECKED;
    LkShared& shared = lkShared();
    HBITMAP bitmap = BtnCacheGetBitmap(cache, id, g_btnButtonMap, 4);
    if (!bitmap || !shared.colourDC)
        return;
    BITMAP info = {};
    GetObject(bitmap, sizeof(info), &info);
    if (width == 0)
        width = info.bmWidth;
    if (height == 0)
        height = info.bmHeight;
    int faceW = face->right - face->left;
    int faceH = face->bottom - face->top;
    if (faceW <= 0 || faceH <= 0)
        return;
    int saved = SaveDC(hdc);
    IntersectClipRect(hdc, face->left, face->top, face->right, face->bottom);
    DcSelect cached(shared.colourDC, bitmap);
    HDC src = shared.colourDC;
    // Doubled when it fits twice both ways, through a temporary bitmap.
    HDC doubledDC = nullptr;
    HBITMAP doubled = nullptr;
    HGDIOBJ doubledOld = nullptr;
    if (2 * width <= faceW && 2 * height <= faceH) {
        doubled = lkScreenBitmap(2 * width, 2 * height);
        doubledDC = doubled ? CreateCompatibleDC(nullptr) : nullptr;
        if (doubledDC) {
            doubledOld = SelectObject(doubledDC, doubled);
            StretchBlt(doubledDC, 0, 0, 2 * width, 2 * height, src, srcX, srcY, width, height, SRCCOPY);
            src = doubledDC;
            srcX = srcY = 0;
            width *= 2;
            height *= 2;
        }
    }
    int x = (faceW - width) / 2;
    int y = (faceH - height) / 2;
    HBITMAP mask = CreateBitmap(faceW, faceH, 1, 1, nullptr);
    HGDIOBJ maskOld = mask ? SelectObject(shared.monoDC, mask) : nullptr;
    COLORREF oldText = SetTextColor(hdc, RGB(0, 0, 0));
    COLORREF oldBk = SetBkColor(hdc, RGB(255, 255, 255));
    bool pressed = (state & BTN_PRESSED) != 0;
    if (mask && (state & (BTN_DISABLED | BTN_GREYED))) {
        lkBuildMask(src, srcX, srcY, width, height, x, y, faceW, faceH, {COLOR_BTNFACE, COLOR_BTNHIGHLIGHT});
        if (!(state & BTN_GREYED))
            lkBrushThroughMask(hdc, face->left + 1, face->top + 1, faceW, faceH, UiGetHighlightBrush(),
                               kRopPatternWhereBlack);
        lkBrushThroughMask(hdc, face->left, face->top, faceW, faceH, UiGetShadowBrush(), kRopPatternWhereBlack);
        if ((state & BTN_GREYED) && pressed)
            BitBlt(shared.monoDC, 1, 1, faceW, faceH, shared.monoDC, 0, 0, SRCAND);
    } else {
        BitBlt(hdc, face->left + x, face->top + y, width, height, src, srcX, srcY, SRCCOPY);
        if (mask && pressed && ((state & BTN_KEEPFACE) || BtnIsGreyless(hdc)))
            lkBuildMask(src, srcX, srcY, width, height, x, y, faceW, faceH, {COLOR_BTNFACE, COLOR_BTNHIGHLIGHT});
    }
    if (mask && pressed) {
        if ((state & BTN_KEEPFACE) || BtnIsGreyless(hdc)) {
            lkBrushThroughMask(hdc, face->left, face->top, faceW, faceH, shared.halftone, kRopPatternWhereWhite);
        } else {
            // The image's face-coloured background takes the pressed face colour.
            lkBuildMask(src, srcX, srcY, width, height, x, y, faceW, faceH, {COLOR_BTNFACE});
            lkBrushThroughMask(hdc, face->left, face->top, faceW, faceH, UiGetShadowBrush(), kRopPatternWhereWhite);
        }
    }
    SetTextColor(hdc, oldText);
    SetBkColor(hdc, oldBk);
    if (mask) {
        SelectObject(shared.monoDC, maskOld);
        DeleteObject(mask);
    }
    if (doubledDC) {
        SelectObject(doubledDC, doubledOld);
        DeleteDC(doubledDC);
    }
    if (doubled)
        DeleteObject(doubled);
    RestoreDC(hdc, saved);
    if (state & BTN_GLYPH_MASK)
        BtnDrawCornerGlyph(hdc, face, state);
}

void BtnDrawListBitmap(BtnCache cache, HDC hdc, const RECT* cell, UINT id, int srcX, int srcY,
                       int width, int height, BOOL selected)
{
    HBITMAP bitmap = BtnCacheGetBitmap(cache, id, g_btnListRowMap, 2);
    if (!bitmap || !lkShared().colourDC)
        return;
    if (!selected)
        srcY += height; // the unselected images lie below the selected ones
    int cellW = cell->right - cell->left;
    int cellH = cell->bottom - cell->top;
    DcSelect cached(lkShared().colourDC, bitmap);
    if (2 * width <= cellW && 2 * height <= cellH) {
        int x = cell->left + (cellW - 2 * width) / 2;
        int y = cell->top + (cellH - 2 * height + 1) / 2;
        StretchBlt(hdc, x, y, 2 * width, 2 * height, lkShared().colourDC, srcX, srcY, width, height, SRCCOPY);
    } else {
        int x = cell->left + (cellW - width) / 2;
        int y = cell->top + (cellH - height + 1) / 2;
        BitBlt(hdc, x, y, width, height, lkShared().colourDC, srcX, srcY, SRCCOPY);
    }
}

void BtnDrawCachedBitmap(BtnCache cache, HDC hdc, int x, int y, int width, int height, UINT id,
                         int srcX, int srcY, DWORD fixedColor, int sysColor)
{
    BtnColorMap map = {fixedColor, 0, sysColor};
    HBITMAP bitmap = BtnCacheGetBitmap(cache, id, &map, 1);
    if (!bitmap || !lkShared().colourDC)
        return;
    DcSelect cached(lkShared().colourDC, bitmap);
    BitBlt(hdc, x, y, width, height, lkShared().colourDC, srcX, srcY, SRCCOPY);
}
