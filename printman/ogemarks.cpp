// Printer's marks on printers that print through their driver.
#include "printman/ogemarks.h"

#include "foundation/res.h"
#include "foundation/scaleddc.h"
#include "platform/gdi/dcscope.h"
#include "platform/gdi/font.h"
#include "platform/gdi/text.h"
#include "platform/window/resload.h"
#include "printman/psoutput.h"
#include "udx/udx.h"

#include <algorithm>
#include <initializer_list>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr UINT kCompositeName = 13137;
constexpr UINT kPlateOfFormat = 13131;
constexpr UINT kRegistrationBitmap = 12290;
constexpr UINT kInverseRegistrationBitmap = 12291;
constexpr UINT kTextBarBitmap = 12292;
// The preview shows all plates at once under this plate index.
constexpr LONG kAllPlates = 5;
// Height of a preview text bar, device pixels.
constexpr int kBarHeight = 4;

constexpr LONG k01 = 25400;  // 0.1 inch
constexpr LONG k015 = 38100;
constexpr LONG k02 = 50800;
constexpr LONG k03 = 76200;
constexpr LONG k04 = 101600;
constexpr LONG kSquare = 70612; // 20 points
constexpr LONG kStripNear = kSquare + k02;
constexpr LONG kBarOffset = 7 * kSquare + k02;
constexpr LONG kStripFar = 7 * kSquare + k04;
constexpr LONG kLargest = 457200000;
// Units to the inch of the marks' local coordinates.
constexpr LONG kRegistrationUnits = 288;
constexpr LONG kCropUnits = 182880;
constexpr LONG kStripUnits = 254000;
constexpr LONG kFileInfoLines = 35; // characters of the document name

bool negative(const PrintJobBlock* job)
{
    return (job->Flags2 & PrnFlag2Negative) != 0;
}

// The marks are drawn into the print preview: registration marks as pictures and texts as bars.
bool forPreview(const PrintJobBlock* job)
{
    return job->PsState && job->PsState->ForPreview;
}

const PrnCellFrame& cellOf(const PrintJobBlock* job)
{
    static const PrnCellFrame none{};
    const PrnPsOutput* ps = PrnPsOf(job);
    return ps ? ps->Job.Cell : none;
}

// Makes the world point (x, y) the logical origin, `units` to the inch, y up (x mirrored for
// emulsion down).
void markOrigin(PrintJobBlock* job, LONG x, LONG y, LONG units)
{
    ScaledDC* sdc = job->Output;
    POINT device{x, y};
    SdcLPtoDP(sdc, &device, &device, 1);
    SdcSetMapMode(sdc, MM_ANISOTROPIC);
    SdcSetWindowExt(sdc, (job->Flags2 & PrnFlag2Mirror) ? -units : units, -units, nullptr);
    SdcSetViewportExt(sdc, job->DpiX, job->DpiY, nullptr);
    SdcSetWindowOrg(sdc, 0, 0, nullptr);
    POINT logical = device;
    SdcDPtoLP(sdc, &logical, &logical, 1);
    SdcSetWindowOrg(sdc, -logical.x, -logical.y, nullptr);
}

// The device point of a world point, then the DC in device pixels.
POINT toDevicePixels(PrintJobBlock* job, LONG x, LONG y)
{
    POINT device{x, y};
    SdcLPtoDP(job->Output, &device, &device, 1);
    SdcResetMapping(job->Output);
    return device;
}

// The side of the preview's registration picture along one axis at `dpi` pixels to the inch:
// the bitmap's own, unless that would reach the crop marks, which run 0.2 inch from the mark's
// centre (across the cell's edge), as the printed marks stand clear of them.
int pictureSide(LONG dpi, int bitmapSide)
{
    // Whole pixels from the centre to the crop line; the picture stops a pixel short of it.
    const long long clear = static_cast<long long>(k02) * dpi / 254000;
    return static_cast<int>(std::clamp<long long>(2 * clear - 1, 1, bitmapSide));
}

// The preview's registration mark: its picture centred on the world point, the inverse one
// where the marks are drawn the other way round. On a preview too small to show the picture
// whole beside the crop marks it is shrunk, keeping its black lines (white on the inverse one).
void drawRegistrationPicture(PrintJobBlock* job, LONG x, LONG y)
{
    HDC dc = job->Output->hdc;
    const bool inverse = (GetROP2(dc) == R2_COPYPEN) == negative(job);
    HBITMAP bitmap = LoadBitmap(ResGetResourceInstance(),
                                MAKEINTRESOURCE(inverse ? kInverseRegistrationBitmap : kRegistrationBitmap));
    if (!bitmap)
        return;
    BITMAP size{};
    GetObject(bitmap, sizeof size, &size);
    const int width = pictureSide(job->DpiX, size.bmWidth);
    const int height = pictureSide(job->DpiY, size.bmHeight);
    SdcSaveDC(job->Output);
    const POINT at = toDevicePixels(job, x, y);
    HDC memory = CreateCompatibleDC(dc);
    if (memory) {
        {
            DcSelect select(memory, bitmap);
            const int mode = SetStretchBltMode(dc, inverse ? WHITEONBLACK : BLACKONWHITE);
            StretchBlt(dc, at.x - width / 2, at.y - height / 2, width, height, memory, 0, 0, size.bmWidth,
                       size.bmHeight, SRCCOPY);
            SetStretchBltMode(dc, mode);
        }
        DeleteDC(memory);
    }
    SdcRestoreDC(job->Output, -1);
    DeleteObject(bitmap);
}

void drawRegistrationMark(PrintJobBlock* job, LONG x, LONG y)
{
    if (forPreview(job)) {
        drawRegistrationPicture(job, x, y);
        return;
    }
    SdcSaveDC(job->Output);
    markOrigin(job, x, y, kRegistrationUnits);
    HDC dc = job->Output->hdc;
    {
        DcSelect pen(dc, GetStockObject(BLACK_PEN));
        DcSelect brush(dc, GetStockObject(WHITE_BRUSH));
        SdcEllipse(job->Output, -20, 20, 20, -20);
        SdcMoveTo(job->Output, 0, -32, nullptr);
        SdcLineTo(job->Output, 0, 32);
        SdcMoveTo(job->Output, 32, 0, nullptr);
        SdcLineTo(job->Output, -32, 0);
    }
    SdcRestoreDC(job->Output, -1);
}

void drawRegistrationMarks(PrintJobBlock* job)
{
    const PrnCellFrame& f = cellOf(job);
    HDC dc = job->Output->hdc;
    DcSelect pen(dc, GetStockObject(BLACK_PEN));
    const POINT outer[4] = {{f.left - k02, f.bottom - k02}, {f.left - k02, f.top + k02}, {f.right + k02, f.top + k02},
                            {f.right + k02, f.bottom - k02}};
    const POINT inner[4] = {{f.left - k02, f.bottom + k02}, {f.left - k02, f.top - k02}, {f.right + k02, f.top - k02},
                            {f.right + k02, f.bottom + k02}};
    {
        DcRop2 rop(dc, negative(job) ? R2_NOTCOPYPEN : R2_COPYPEN);
        for (const POINT& p : outer)
            drawRegistrationMark(job, p.x, p.y);
    }
    DcRop2 rop(dc, negative(job) ? R2_COPYPEN : R2_NOTCOPYPEN);
    for (const POINT& p : inner)
        drawRegistrationMark(job, p.x, p.y);
}

// A crop line from the world point (x, y): angle 0 down, 180 up, 90 right, 270 left.
void drawCropLine(PrintJobBlock* job, LONG x, LONG y, int angle, LONG length)
{
    SdcSaveDC(job->Output);
    markOrigin(job, x, y, kCropUnits);
    HDC dc = job->Output->hdc;
    {
        DcSelect pen(dc, GetStockObject(BLACK_PEN));
        DcSelect brush(dc, GetStockObject(NULL_BRUSH));
        SdcMoveTo(job->Output, 0, 0, nullptr);
        switch (angle) {
        case 0: SdcLineTo(job->Output, 0, -length); break;
        case 180: SdcLineTo(job->Output, 0, length); break;
        case 90: SdcLineTo(job->Output, length, 0); break;
        default: SdcLineTo(job->Output, -length, 0); break;
        }
    }
    SdcRestoreDC(job->Output, -1);
}

// A line of the marks' text (Courier New, 0.09 inch) with its left end at the world point.
void drawText(PrintJobBlock* job, LONG x, LONG y, const std::string& text, UINT align)
{
    SdcSaveDC(job->Output);
    const POINT at = toDevicePixels(job, x, y);
    HDC dc = job->Output->hdc;
    HFONT font = CreateFont(-MulDiv(22860, job->DpiY, 254000), 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0,
                            FIXED_PITCH | FF_MODERN, "Courier New");
    {
        DcSelect select(dc, font);
        DcRop2 rop(dc, negative(job) ? R2_NOTCOPYPEN : R2_COPYPEN);
        SetTextAlign(dc, align);
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, negative(job) ? RGB(255, 255, 255) : RGB(0, 0, 0));
        SdcTextOut(job->Output, at.x, at.y, text.c_str(), static_cast<int>(text.size()));
    }
    DeleteObject(font);
    SdcRestoreDC(job->Output, -1);
}

// The printable area in world units, the paper centred on the origin.
WorldRect printableRect(const PrintJobBlock* job)
{
    const auto clamp = [](LONG v) { return std::clamp<LONG>(v, -kLargest, kLargest); };
    const LONG left = clamp(job->PrintableLeft - job->PaperWidth / 2);
    const LONG top = clamp(job->PaperHeight / 2 - job->PrintableTop);
    return WorldRect{left, top, clamp(left + job->PrintableWidth), clamp(top - job->PrintableHeight)};
}

std::string plateName(const PrintJobBlock* job)
{
    char name[64] = {};
    if ((job->Flags & PrnFlagSeparations) && job->PsState &&
        SepGetColorName(&job->PsState->CurrentPlate, name, sizeof name))
        return name;
    return std::string(ResLoadString(kCompositeName)).substr(0, 32);
}

// The first line of the file information: the document's name, or the named page's.
std::string documentName(const PrintJobBlock* job)
{
    std::string name = job->DocName;
    std::string page;
    if (PrnNamedPage(job, cellOf(job).pageIndex, &page))
        name = page;
    const size_t cut = name.find_last_of("\\/:");
    if (name.size() > kFileInfoLines && cut != std::string::npos)
        name = name.substr(cut + 1);
    return name.substr(0, kFileInfoLines);
}

// Where the file information stands: the lower lines at (x, y), the plate name from the upper
// line t; with the marks kept inside, moved into the printable area.
struct FileInfoAnchors {
    LONG x, y, t;
};

FileInfoAnchors fileInfoAnchors(const PrintJobBlock* job)
{
    const PrnCellFrame& f = cellOf(job);
    const WorldRect printable = printableRect(job);
    FileInfoAnchors a{f.left + k015, f.bottom - 50880, f.top + k02};
    if (job->Flags2 & PrnFlag2MarksInside) {
        if (a.x < printable.left + k015)
            a.x = printable.left + k015;
        a.y = std::max(f.bottom, printable.bottom) + k03;
        a.t = std::min(f.top, printable.top) - k03;
    }
    return a;
}

// The preview's grey bars, in device pixels: each kBarHeight high, stacked downwards from `at`.
void drawBars(HDC dc, POINT at, std::initializer_list<int> widths)
{
    for (int width : widths) {
        Rectangle(dc, at.x, at.y, at.x + width + 1, at.y + kBarHeight + 1);
        at.y += kBarHeight;
    }
}

// Runs `draw` on the device in pixels with the bar pattern, null pen, white on black, and puts
// the mapping and objects back.
template <typename Draw> void withBarPattern(PrintJobBlock* job, Draw draw)
{
    HBITMAP pattern = LoadBitmap(ResGetResourceInstance(), MAKEINTRESOURCE(kTextBarBitmap));
    HBRUSH brush = pattern ? CreatePatternBrush(pattern) : nullptr;
    if (!brush) {
        if (pattern)
            DeleteObject(pattern);
        return;
    }
    SdcSaveDC(job->Output);
    HDC dc = job->Output->hdc;
    {
        DcSelect selectBrush(dc, brush);
        DcSelect selectPen(dc, GetStockObject(NULL_PEN));
        SetBkMode(dc, TRANSPARENT);
        SetBkColor(dc, RGB(0, 0, 0));
        SetTextColor(dc, RGB(255, 255, 255));
        draw(dc);
    }
    SdcRestoreDC(job->Output, -1);
    DeleteObject(brush);
    DeleteObject(pattern);
}

// The preview's file information: bars in place of the lines, a tenth of an inch a unit.
void drawFileInfoBars(PrintJobBlock* job)
{
    const PrnCellFrame& f = cellOf(job);
    const FileInfoAnchors a = fileInfoAnchors(job);
    POINT points[3] = {{a.x, a.y}, {a.x, a.t + k01}, {a.x + (f.right - f.left) / 2, a.t + k01}};
    SdcLPtoDP(job->Output, points, points, 3);
    const int d = static_cast<int>(job->DpiX / 10);
    const bool separating = (job->Flags & PrnFlagSeparations) != 0;
    withBarPattern(job, [&](HDC dc) {
        SdcResetMapping(job->Output);
        if (separating)
            drawBars(dc, points[0], {8 * d, 6 * d, 6 * d});
        else
            drawBars(dc, points[0], {8 * d, 6 * d});
        drawBars(dc, points[1], {7 * d, 7 * d});
        drawBars(dc, points[2], {7 * d, 7 * d});
    });
}

void drawFileInfo(PrintJobBlock* job, LONG platePosition)
{
    const PrnCellFrame& f = cellOf(job);
    const FileInfoAnchors a = fileInfoAnchors(job);
    const LONG x = a.x, y = a.y, t = a.t;
    const UINT align = TA_LEFT | TA_BASELINE;
    drawText(job, x, y, documentName(job), align);
    drawText(job, x, y - k01, PSAscTime(), align);
    if (job->Flags & PrnFlagSeparations) {
        char line[80];
        std::snprintf(line, sizeof line, ResLoadString(kPlateOfFormat), static_cast<int>(platePosition + 1),
                      static_cast<int>(job->PlateCount));
        drawText(job, x, y - k02, line, align);
    }
    const LONG half = (f.right - f.left) / 2;
    switch (platePosition) {
    case 0: drawText(job, x, t + k01, plateName(job), align); break;
    case 1: drawText(job, x, t, plateName(job), align); break;
    case 2: drawText(job, x + half, t + k01, plateName(job), align); break;
    default: drawText(job, x + half, t, plateName(job), align); break;
    }
}

void drawDensitometer(PrintJobBlock* job, LONG position, int ink)
{
    const PrnCellFrame& f = cellOf(job);
    const bool grey = negative(job) || !(job->Flags & PrnFlagSepOption6011);
    static const COLORREF inkPens[3] = {RGB(0, 255, 255), RGB(255, 0, 255), RGB(255, 255, 0)};
    const COLORREF penColour = grey || ink > 2 ? RGB(0, 0, 0) : inkPens[ink];
    POINT origin;
    switch (position) {
    case 0: origin = POINT{f.left - k02, f.bottom + k04}; break;
    case 1: origin = POINT{f.left - k02, f.top - kStripFar}; break;
    case 2: origin = POINT{f.right + kStripNear, f.top - kStripFar}; break;
    default: origin = POINT{f.right + kStripNear, f.bottom + k04}; break;
    }
    SdcSaveDC(job->Output);
    markOrigin(job, origin.x, origin.y, kStripUnits);
    HDC dc = job->Output->hdc;
    HPEN pen = CreatePen(PS_SOLID, 0, penColour);
    {
        DcSelect selectPen(dc, pen);
        DcRop2 rop(dc, negative(job) ? R2_NOTCOPYPEN : R2_COPYPEN);
        static const int steps[7] = {0, 5, 25, 50, 75, 95, 100};
        for (int i = 0; i < 7; ++i) {
            const BYTE v = static_cast<BYTE>((100 - steps[i]) * 255 / 100);
            BYTE r = 255, g = 255, b = 255;
            if (grey || ink > 2)
                r = g = b = v;
            else if (ink == 0)
                r = v;
            else if (ink == 1)
                g = v;
            else
                b = v;
            HBRUSH brush = CreateSolidBrush(RGB(r, g, b));
            {
                DcSelect selectBrush(dc, brush);
                // From the fifth step on the squares are framed in white.
                DcSelect white(dc, i >= 4 ? GetStockObject(WHITE_PEN) : nullptr);
                SdcRectangle(job->Output, -kSquare, kSquare * (i + 1), 0, kSquare * i);
            }
            DeleteObject(brush);
        }
    }
    DeleteObject(pen);
    SdcRestoreDC(job->Output, -1);
}

// The colour bar: seven CMYK squares through the output pipeline, so that every plate gets its
// share of each.
void drawColourBar(PrintJobBlock* job)
{
    if (!job->Pipeline)
        return;
    const PrnCellFrame& f = cellOf(job);
    static const BYTE colours[7][4] = {{100, 0, 0, 0},   {100, 0, 100, 0}, {0, 0, 100, 0},    {0, 100, 100, 0},
                                       {0, 100, 0, 0},   {100, 100, 0, 0}, {100, 100, 100, 0}};
    const BYTE types[5] = {UdxNodeMove | UdxNodeClose, UdxNodeLine, UdxNodeLine, UdxNodeLine,
                           UdxNodeLine | UdxNodeClose};
    for (int i = 0; i < 7; ++i) {
        const LONG x = f.right - kBarOffset + i * kSquare;
        const LONG y = f.bottom - k02;
        const POINT square[5] = {{x, y}, {x - kSquare, y}, {x - kSquare, y - kSquare}, {x, y - kSquare}, {x, y}};
        FillUniform fill{};
        fill.header.type = FillTypeUniform;
        fill.color = ColorValue{ClrModelCMYK, ClrPaletteUser, 0,
                                {colours[i][0], colours[i][1], colours[i][2], colours[i][3]}};
        const UdxAttributePair pair = {&fill.header, nullptr, nullptr, 0, nullptr};
        const WorldRect bounds{x - kSquare, y, x, y - kSquare};
        (void)UdxDrawPath(job->Pipeline, &pair, 5, square, types, &bounds, nullptr);
    }
}

// The preview's colour bar: seven squares in screen colours, each showing white where the plate
// the preview shows carries none of its ink.
void drawColourBarPreview(PrintJobBlock* job)
{
    const PrnCellFrame& f = cellOf(job);
    static const COLORREF squares[7] = {RGB(0, 255, 255), RGB(0, 255, 0),   RGB(255, 255, 0), RGB(255, 0, 0),
                                        RGB(255, 0, 255), RGB(0, 0, 255),   RGB(0, 0, 0)};
    const LONG plate = job->PreviewPlateMode;
    COLORREF plateColour;
    switch (plate) {
    case 0: plateColour = RGB(0, 255, 255); break;
    case 1: plateColour = RGB(255, 0, 255); break;
    case 2: plateColour = RGB(255, 255, 0); break;
    case 3:
    case 4: plateColour = RGB(255, 255, 255); break;
    default: plateColour = RGB(0, 0, 0); break;
    }
    SdcSaveDC(job->Output);
    HDC dc = job->Output->hdc;
    DcSelect pen(dc, GetStockObject(NULL_PEN));
    for (int i = 0; i < 7; ++i) {
        // The black square stays black on the black plate.
        const COLORREF colour = i == 6 && plate == 3 ? squares[i] : squares[i] | plateColour;
        HBRUSH brush = CreateSolidBrush(colour);
        {
            DcSelect select(dc, brush);
            const LONG x = f.right - kBarOffset + i * kSquare;
            SdcRectangle(job->Output, x, f.bottom - k02, x + kSquare, f.bottom - kStripNear);
        }
        DeleteObject(brush);
    }
    SdcRestoreDC(job->Output, -1);
}

// The ink of the plate being printed for the densitometer: the first process component at 100,
// 4 on a spot plate, 3 for any other colour.
int plateInk(const PrintJobBlock* job)
{
    const ColorValue& plate = job->PsState->CurrentPlate;
    if (plate.model != ClrModelCMYK)
        return plate.model == ClrModelSpot ? 4 : 3;
    for (int i = 0; i < 4; ++i)
        if (plate.comp[i] == 100)
            return i;
    return 4;
}

} // namespace

void MarkDrawPageMarks(PrintJobBlock* job, LONG, LONG platePosition)
{
    if (!job || !job->Output || !job->PsState)
        return;
    if (job->Flags2 & PrnFlag2Registration)
        drawRegistrationMarks(job);
    if (forPreview(job)) {
        if (job->Flags2 & PrnFlag2FileInfo)
            drawFileInfoBars(job);
        if (job->Flags2 & PrnFlag2Densitometer) {
            // All plates at once show the four process strips and the spot strip.
            if (job->PreviewPlateMode == kAllPlates) {
                for (int i = 0; i < 5; ++i)
                    drawDensitometer(job, i, i);
            } else {
                drawDensitometer(job, platePosition, static_cast<int>(platePosition));
            }
        }
        if (job->Flags2 & PrnFlag2ColourBar)
            drawColourBarPreview(job);
        return;
    }
    if (job->Flags2 & PrnFlag2FileInfo)
        drawFileInfo(job, platePosition);
    if (job->Flags2 & PrnFlag2Densitometer) {
        if (job->Flags & PrnFlagSeparations) {
            drawDensitometer(job, platePosition, plateInk(job));
        } else {
            for (int i = 0; i < 4; ++i)
                drawDensitometer(job, i, i);
        }
    }
    if (job->Flags2 & PrnFlag2ColourBar)
        drawColourBar(job);
}

void MarkDrawCropMarks(PrintJobBlock* job)
{
    if (!job || !job->Output)
        return;
    const PrnCellFrame& f = cellOf(job);
    const bool repeated = job->PagesAcross > 1 || job->PagesDown > 1;
    const LONG o = repeated ? 12700 : k015;
    const LONG n = repeated ? 20320 : 60960;
    HDC dc = job->Output->hdc;
    DcRop2 rop(dc, negative(job) && !forPreview(job) ? R2_NOTCOPYPEN : R2_COPYPEN);
    const PrnPsOutput* ps = PrnPsOf(job);
    if (ps && ps->Job.CropOuterSidesOnly) {
        // Only the sides of the block that face the outside of the grid.
        const DWORD sides = ps->Job.OuterSides;
        if (sides & 0x200) {
            drawCropLine(job, f.left, f.bottom - o, 0, n);
            drawCropLine(job, f.right, f.bottom - o, 0, n);
        }
        if (sides & 0x400) {
            drawCropLine(job, f.left - o, f.bottom, 270, n);
            drawCropLine(job, f.left - o, f.top, 270, n);
        }
        if (sides & 0x100) {
            drawCropLine(job, f.right + o, f.bottom, 90, n);
            drawCropLine(job, f.right + o, f.top, 90, n);
        }
        if (sides & 0x80) {
            drawCropLine(job, f.left, f.top + o, 180, n);
            drawCropLine(job, f.right, f.top + o, 180, n);
        }
        return;
    }
    drawCropLine(job, f.left, f.bottom - o, 0, n);
    drawCropLine(job, f.left - o, f.bottom, 270, n);
    drawCropLine(job, f.right, f.bottom - o, 0, n);
    drawCropLine(job, f.right + o, f.bottom, 90, n);
    drawCropLine(job, f.left, f.top + o, 180, n);
    drawCropLine(job, f.left - o, f.top, 270, n);
    drawCropLine(job, f.right, f.top + o, 180, n);
    drawCropLine(job, f.right + o, f.top, 90, n);
}

void MarkDrawPageNumber(PrintJobBlock* job)
{
    if (!job || !job->Output)
        return;
    const PrnCellFrame& f = cellOf(job);
    const PrnPsOutput* ps = PrnPsOf(job);
    const LONG index = f.pageIndex;
    const LONG number = ps && index >= 0 && static_cast<size_t>(index) < ps->PageNumbers.size()
                            ? ps->PageNumbers[static_cast<size_t>(index)]
                            : index + 1;
    const std::string text = std::to_string(number);
    const LONG x = (f.left + f.right) / 2, y = std::min(f.bottom, f.top) - k01;
    if (forPreview(job)) {
        POINT at{x, y};
        SdcLPtoDP(job->Output, &at, &at, 1);
        withBarPattern(job, [&](HDC dc) {
            SdcResetMapping(job->Output);
            drawBars(dc, at, {3 * static_cast<int>(text.size())});
        });
        return;
    }
    // The number starts at the anchor below the page's middle, on its baseline, as the other
    // lines of the marks do.
    drawText(job, x, y, text, TA_LEFT | TA_BASELINE);
}
