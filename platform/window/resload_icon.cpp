// Icons and cursors: loading them from resource groups, the standard IDI_ icons, and drawing
// them through their masks.
#include "platform/window/resload.h"

#include "platform/gdi/dcscope.h"
#include "platform/gdi/gdi.h"
#include "platform/system/resource.h"
#include "platform/window/resload_internal.h"
#include "platform/window/window.h"

#include <climits>
#include <cstdlib>
#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace platform {

namespace {

constexpr size_t kGroupHeaderSize = 6;
constexpr size_t kGroupEntrySize = 14;
constexpr int kStandardIconSize = 32;

struct IconRec {
    HBITMAP image = nullptr; // XORed onto the destination
    HBITMAP mask = nullptr;  // ANDed first: white where the destination shows through
    int width = 0;
    int height = 0;
    POINT hotspot{0, 0};
    bool icon = true;
    bool shared = false;
};

struct IconTable {
    ResHandleTable<HICON, IconRec> icons{0x80004}; // apart from the values of other handle kinds
    // Shared icons by (instance, cursor, name, width, height).
    std::map<std::tuple<HINSTANCE, bool, std::string, int, int>, HICON> shared;
};

IconTable& iconTable()
{
    static IconTable t;
    return t;
}

HICON addIcon(const IconRec& rec)
{
    return iconTable().icons.add(rec);
}

IconRec* findIcon(HICON icon)
{
    IconRec* rec = iconTable().icons.find(icon);
    if (!rec)
        SetLastError(ERROR_INVALID_HANDLE);
    return rec;
}

std::string nameKey(LPCSTR name)
{
    return IS_INTRESOURCE(name) ? "#" + std::to_string(reinterpret_cast<ULONG_PTR>(name)) : std::string(name);
}

HBITMAP screenBitmapFromDib(const BITMAPINFO* info, const void* bits)
{
    return CreateDIBitmap(DcWindow(nullptr), &info->bmiHeader, CBM_INIT, bits, info, DIB_RGB_COLORS);
}

// Makes the image and mask bitmaps of one icon or cursor image (a packed DIB of double height:
// the image rows, then the 1-bit mask rows).
bool iconFromImage(const BYTE* data, size_t size, IconRec* rec)
{
    PackedDib d;
    if (!ResCheckDib(data, size, true, &d))
        return false;
    // An icon or cursor directory names sizes up to 256 pixels; a larger image is damage, and a
    // compressed one could ask for a screen bitmap of gigabytes.
    constexpr LONG kLargestIcon = 256;
    if (d.width > kLargestIcon || d.height > kLargestIcon)
        return false;
    std::vector<BYTE> header(data, data + d.headerBytes);
    reinterpret_cast<BITMAPINFOHEADER*>(header.data())->biHeight = d.height;
    std::vector<BYTE> bits(d.bits, d.bits + d.bitsBytes);
    rec->image = screenBitmapFromDib(reinterpret_cast<const BITMAPINFO*>(header.data()), bits.data());

    // The mask is a 1-bit DIB of black and white.
    std::vector<BYTE> maskInfo(sizeof(BITMAPINFOHEADER) + 2 * sizeof(RGBQUAD), 0);
    auto* mh = reinterpret_cast<BITMAPINFOHEADER*>(maskInfo.data());
    mh->biSize = sizeof(BITMAPINFOHEADER);
    mh->biWidth = d.width;
    mh->biHeight = d.height;
    mh->biPlanes = 1;
    mh->biBitCount = 1;
    auto* colours = reinterpret_cast<RGBQUAD*>(maskInfo.data() + sizeof(BITMAPINFOHEADER));
    colours[1] = RGBQUAD{255, 255, 255, 0};
    size_t maskBytes = static_cast<size_t>((d.width + 31) / 32 * 4) * static_cast<size_t>(d.height);
    std::vector<BYTE> maskBits(d.mask, d.mask + maskBytes);
    rec->mask = screenBitmapFromDib(reinterpret_cast<const BITMAPINFO*>(maskInfo.data()), maskBits.data());
    rec->width = d.width;
    rec->height = d.height;
    if (!rec->image || !rec->mask) {
        DeleteObject(rec->image);
        DeleteObject(rec->mask);
        return false;
    }
    return true;
}

// Picks the image of a group nearest the wanted size (deeper colour on a tie) and loads it.
HICON loadFromGroup(HINSTANCE instance, LPCSTR name, bool cursor, int cx, int cy)
{
    const BYTE* group = nullptr;
    DWORD groupSize = 0;
    if (!ResLoadBlock(instance, name, cursor ? RT_GROUP_CURSOR : RT_GROUP_ICON, &group, &groupSize))
        return nullptr;
    TemplateReader r(group, groupSize);
    WORD reserved = 0, type = 0, count = 0;
    r.u16(&reserved);
    r.u16(&type);
    r.u16(&count);
    if (r.failed() || count == 0 || count > (groupSize - kGroupHeaderSize) / kGroupEntrySize) {
        SetLastError(ERROR_INVALID_DATA);
        return nullptr;
    }
    cx = cx ? cx : GetSystemMetrics(cursor ? SM_CXCURSOR : SM_CXICON);
    cy = cy ? cy : GetSystemMetrics(cursor ? SM_CYCURSOR : SM_CYICON);
    int best = -1, bestScore = INT_MAX, bestDepth = -1;
    for (int i = 0; i < count; ++i) {
        int width = 0, height = 0;
        WORD planes = 0, depth = 0, id = 0;
        DWORD bytes = 0;
        if (cursor) {
            WORD w = 0, h = 0;
            r.u16(&w);
            r.u16(&h);
            width = w;
            height = h / 2;
        } else {
            BYTE w = 0, h = 0, colours = 0, unused = 0;
            r.u8(&w);
            r.u8(&h);
            r.u8(&colours);
            r.u8(&unused);
            width = w ? w : 256;
            height = h ? h : 256;
        }
        r.u16(&planes);
        r.u16(&depth);
        r.u32(&bytes);
        r.u16(&id);
        int score = std::abs(width - cx) + std::abs(height - cy);
        if (score < bestScore || (score == bestScore && depth > bestDepth)) {
            best = id;
            bestScore = score;
            bestDepth = depth;
        }
    }
    const BYTE* image = nullptr;
    DWORD imageSize = 0;
    if (r.failed() || best < 0 ||
        !ResLoadBlock(instance, MAKEINTRESOURCE(best), cursor ? RT_CURSOR : RT_ICON, &image, &imageSize)) {
        SetLastError(ERROR_INVALID_DATA);
        return nullptr;
    }
    IconRec rec;
    rec.icon = !cursor;
    if (cursor) {
        // A cursor image starts with its hot spot.
        WORD x = 0, y = 0;
        TemplateReader hot(image, imageSize);
        if (!hot.u16(&x) || !hot.u16(&y)) {
            SetLastError(ERROR_INVALID_DATA);
            return nullptr;
        }
        rec.hotspot = POINT{x, y};
        image += 4;
        imageSize -= 4;
    }
    if (!iconFromImage(image, imageSize, &rec)) {
        SetLastError(ERROR_INVALID_DATA);
        return nullptr;
    }
    return addIcon(rec);
}

// The standard icons, drawn once: a shape in its colours on a transparent square.
HICON standardIcon(int id)
{
    static std::map<int, HICON> made;
    auto it = made.find(id);
    if (it != made.end())
        return it->second;
    COLORREF fill;
    switch (id) {
    case 32512: fill = RGB(255, 255, 255); break; // application: a window
    case 32513: fill = RGB(255, 0, 0); break;     // hand: a red disc
    case 32514: fill = RGB(0, 0, 255); break;     // question: a blue disc
    case 32515: fill = RGB(255, 255, 0); break;   // exclamation: a yellow triangle
    case 32516: fill = RGB(0, 0, 255); break;     // asterisk: a blue disc
    case 32517: fill = RGB(0, 128, 0); break;     // logo: a green square
    default: SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND); return nullptr;
    }
    const int n = kStandardIconSize;
    IconRec rec;
    HDC dc = nullptr;
    {
        DcWindow screen(nullptr);
        rec.image = CreateCompatibleBitmap(screen, n, n);
        rec.mask = CreateCompatibleBitmap(screen, n, n);
        dc = CreateCompatibleDC(screen);
    }
    rec.width = rec.height = n;
    RECT all{0, 0, n, n};
    for (int pass = 0; pass < 2; ++pass) {
        bool mask = pass == 0;
        HBRUSH brush = CreateSolidBrush(mask ? RGB(0, 0, 0) : fill);
        {
            DcSelect bitmap(dc, mask ? rec.mask : rec.image);
            FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(mask ? WHITE_BRUSH : BLACK_BRUSH)));
            DcSelect selectedBrush(dc, brush);
            DcSelect pen(dc, GetStockObject(BLACK_PEN));
            if (id == 32515) {
                POINT tri[3] = {{n / 2, 1}, {n - 2, n - 3}, {1, n - 3}};
                Polygon(dc, tri, 3);
            } else if (id == 32512 || id == 32517) {
                Rectangle(dc, 2, 4, n - 2, n - 4);
            } else {
                Ellipse(dc, 1, 1, n - 1, n - 1);
            }
        }
        DeleteObject(brush);
    }
    DeleteDC(dc);
    rec.shared = true;
    HICON icon = addIcon(rec);
    made[id] = icon;
    return icon;
}

void blitThrough(HDC hdc, int x, int y, int cx, int cy, HBITMAP bitmap, const IconRec& rec, DWORD rop)
{
    HDC mem = CreateCompatibleDC(hdc);
    {
        DcSelect selected(mem, bitmap);
        if (cx == rec.width && cy == rec.height)
            BitBlt(hdc, x, y, cx, cy, mem, 0, 0, rop);
        else
            StretchBlt(hdc, x, y, cx, cy, mem, 0, 0, rec.width, rec.height, rop);
    }
    DeleteDC(mem);
}

} // namespace

HICON ResLoadIconImage(HINSTANCE instance, LPCSTR name, bool cursor, int cx, int cy, bool shared)
{
    auto key = std::make_tuple(instance, cursor, nameKey(name), cx, cy);
    IconTable& t = iconTable();
    if (shared) {
        auto it = t.shared.find(key);
        if (it != t.shared.end() && findIcon(it->second))
            return it->second;
    }
    HICON icon = loadFromGroup(instance, name, cursor, cx, cy);
    if (icon && shared) {
        findIcon(icon)->shared = true;
        t.shared[key] = icon;
    }
    return icon;
}

HCURSOR ResLoadCursor(HINSTANCE instance, LPCSTR name)
{
    return ResLoadIconImage(instance, name, true, 0, 0, true);
}

} // namespace platform

using namespace platform;

HICON LoadIcon(HINSTANCE instance, LPCSTR name)
{
    if (!instance) {
        if (!IS_INTRESOURCE(name)) {
            SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
            return nullptr;
        }
        return standardIcon(static_cast<int>(reinterpret_cast<ULONG_PTR>(name)));
    }
    return ResLoadIconImage(instance, name, false, 0, 0, true);
}

BOOL DrawIconEx(HDC hdc, int x, int y, HICON icon, int cx, int cy, UINT, HBRUSH, UINT flags)
{
    IconRec* rec = findIcon(icon);
    if (!rec)
        return FALSE;
    if (flags & DI_DEFAULTSIZE) {
        cx = cx ? cx : GetSystemMetrics(rec->icon ? SM_CXICON : SM_CXCURSOR);
        cy = cy ? cy : GetSystemMetrics(rec->icon ? SM_CYICON : SM_CYCURSOR);
    }
    cx = cx ? cx : rec->width;
    cy = cy ? cy : rec->height;
    UINT parts = flags & DI_NORMAL;
    if (parts == DI_MASK) {
        blitThrough(hdc, x, y, cx, cy, rec->mask, *rec, SRCCOPY);
    } else if (parts == DI_IMAGE) {
        blitThrough(hdc, x, y, cx, cy, rec->image, *rec, SRCCOPY);
    } else {
        blitThrough(hdc, x, y, cx, cy, rec->mask, *rec, SRCAND);
        blitThrough(hdc, x, y, cx, cy, rec->image, *rec, SRCINVERT);
    }
    return TRUE;
}

BOOL DrawIcon(HDC hdc, int x, int y, HICON icon)
{
    return DrawIconEx(hdc, x, y, icon, 0, 0, 0, nullptr, DI_NORMAL);
}

BOOL GetIconInfo(HICON icon, PICONINFO info)
{
    IconRec* rec = findIcon(icon);
    if (!rec || !info)
        return FALSE;
    info->fIcon = rec->icon;
    info->xHotspot = rec->icon ? static_cast<DWORD>(rec->width / 2) : static_cast<DWORD>(rec->hotspot.x);
    info->yHotspot = rec->icon ? static_cast<DWORD>(rec->height / 2) : static_cast<DWORD>(rec->hotspot.y);
    info->hbmMask = ResCopyBitmap(rec->mask, rec->width, rec->height, rec->width, rec->height);
    info->hbmColor = ResCopyBitmap(rec->image, rec->width, rec->height, rec->width, rec->height);
    return TRUE;
}

BOOL DestroyIcon(HICON icon)
{
    IconRec* rec = findIcon(icon);
    if (!rec)
        return FALSE;
    if (rec->shared)
        return TRUE;
    IconRec gone;
    iconTable().icons.take(icon, &gone);
    DeleteObject(gone.image);
    DeleteObject(gone.mask);
    return TRUE;
}
