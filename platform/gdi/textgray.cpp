// GrayString: text (or what the caller's function draws) dimmed to every other pixel and
// painted through a brush.

#include "platform/gdi/dcscope.h"
#include "platform/gdi/text_internal.h"

#include <cstring>

namespace {

// Raster operations of the two steps: D | P lights the mask's pixels where the checkerboard
// is white, and P S D P x a x (0xB8074A) paints the pattern where the mask is black and keeps
// the destination elsewhere.
const DWORD kLightenWithPattern = 0x00FA0089;
const DWORD kPaintThroughMask = 0x00B8074A;

// A checkerboard of 8 x 8 pixels in word-aligned rows.
const WORD kCheckerRows[8] = {0x5555, 0xAAAA, 0x5555, 0xAAAA, 0x5555, 0xAAAA, 0x5555, 0xAAAA};

// Objects of one GrayString call, released on every path out.
struct GrayResources {
    HDC memory = nullptr;
    HBITMAP mask = nullptr;
    HBITMAP checker = nullptr;
    HBRUSH checkerBrush = nullptr;
    HBRUSH ownBrush = nullptr;
    ~GrayResources()
    {
        if (memory)
            DeleteDC(memory);
        for (HGDIOBJ object : {static_cast<HGDIOBJ>(mask), static_cast<HGDIOBJ>(checker),
                               static_cast<HGDIOBJ>(checkerBrush), static_cast<HGDIOBJ>(ownBrush)})
            if (object)
                DeleteObject(object);
    }
};

} // namespace

BOOL GrayString(HDC hdc, HBRUSH brush, GRAYSTRINGPROC output, LPARAM data, int count, int x, int y,
                int width, int height)
{
    if (!platform::DcFromHandle(hdc))
        return FALSE;
    LPCSTR text = reinterpret_cast<LPCSTR>(data);
    if (!output) {
        if (!text) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
        if (count <= 0)
            count = static_cast<int>(std::strlen(text));
        if (width == 0 || height == 0) {
            SIZE size{};
            if (!GetTextExtentPoint32(hdc, text, count, &size))
                return FALSE;
            width = width ? width : size.cx;
            height = height ? height : size.cy;
        }
    }
    if (width <= 0 || height <= 0)
        return TRUE;

    // Draw black on white into a monochrome mask, then lighten every other pixel.
    GrayResources res;
    res.memory = CreateCompatibleDC(hdc);
    res.mask = CreateBitmap(width, height, 1, 1, nullptr);
    res.checker = CreateBitmap(8, 8, 1, 1, kCheckerRows);
    res.checkerBrush = res.checker ? CreatePatternBrush(res.checker) : nullptr;
    if (!res.memory || !res.mask || !res.checkerBrush)
        return FALSE;
    DcSelect mask(res.memory, res.mask);
    DcSelect font(res.memory, GetCurrentObject(hdc, OBJ_FONT));
    PatBlt(res.memory, 0, 0, width, height, WHITENESS);
    SetTextColor(res.memory, RGB(0, 0, 0));
    SetBkMode(res.memory, TRANSPARENT);
    BOOL drawn = output ? output(res.memory, data, count) : TextOut(res.memory, 0, 0, text, count);
    {
        DcSelect checker(res.memory, res.checkerBrush);
        PatBlt(res.memory, 0, 0, width, height, kLightenWithPattern);
    }

    // Paint the brush (the text colour when none is given) through the mask.
    if (!brush) {
        res.ownBrush = CreateSolidBrush(GetTextColor(hdc));
        brush = res.ownBrush;
    }
    DcSelect paint(hdc, brush);
    COLORREF textColour = SetTextColor(hdc, RGB(0, 0, 0));
    COLORREF bkColour = SetBkColor(hdc, RGB(255, 255, 255));
    BitBlt(hdc, x, y, width, height, res.memory, 0, 0, kPaintThroughMask);
    SetBkColor(hdc, bkColour);
    SetTextColor(hdc, textColour);
    return drawn;
}
