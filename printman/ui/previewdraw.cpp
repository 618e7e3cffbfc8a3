// Drawing the preview: the paper with its folded corner, the printable area, the tiles, every
// cell of the current sheet with its page image (or a crossed placeholder) and the handles of
// the selected cells. Page images are rendered once per page and kind through the client's page
// drawing into a preview pipeline and kept in the state.
#include "printman/ui/preview.h"

#include "controls/ruler.h"
#include "foundation/cfg.h"
#include "foundation/dib.h"
#include "foundation/dibdraw.h"
#include "foundation/scaleddc.h"
#include "platform/gdi/dcscope.h"
#include "platform/system/profile.h"
#include "printman/printfit.h"
#include "printman/printrequest.h"
#include "printman/printrun.h"
#include "printman/router.h"
#include "printman/sheetlayout.h"
#include "printman/ui/printoptions.h"
#include "psengine/psengine.h"
#include "udx/prnglue/previewsink.h"
#include "udx/sepglue/udx2sep.h"
#include "udx/udx.h"
#include "udx/udxhead.h"

#include <algorithm>

namespace {

constexpr LONG kFold = 177800;      // 0.7 inch
constexpr LONG kTileInset = 25400;  // 0.1 inch
constexpr LONG kMinimumCell = 2;
constexpr LONG kCompositeMode = 5;
// A client that places its own cells on the sheet.
constexpr BYTE kClientKindPlacedCells = 5;
constexpr LONG kNoProgress = 2;
// Page images are rendered at the size they are drawn, at most this many pixels a side.
constexpr LONG kLargestImage = 4000;
constexpr COLORREF kHandleBlue = RGB(0, 0, 255);
constexpr char kConfigSection[] = "Config";
constexpr char kBadPreviewKey[] = "BadPreview";
const LONG kHandleOrder[PrnPreviewHandleCount] = {
    PrnHandleMove,       PrnHandleTopLeft, PrnHandleTopRight, PrnHandleBottomRight, PrnHandleBottomLeft,
    PrnHandleLeft,       PrnHandleRight,   PrnHandleTop,      PrnHandleBottom,      PrnHandleMarkTopLeft,
    PrnHandleMarkTopRight, PrnHandleMarkBottomRight, PrnHandleMarkBottomLeft};

LONG stepOf(LONG paper, LONG overlap, LONG printable)
{
    return overlap == 0 ? printable : paper - overlap;
}

bool isMarker(LONG code)
{
    return code >= PrnHandleMarkBottomRight;
}

RECT square(LONG x, LONG y)
{
    return RECT{x, y, x + PrnPreviewHandleSize, y + PrnPreviewHandleSize};
}

// The handle's square on the item's rectangle as drawn.
RECT handleRect(LONG code, const RECT& r)
{
    const LONG midX = (r.left + r.right - PrnPreviewHandleSize) / 2;
    const LONG midY = (r.top + r.bottom - PrnPreviewHandleSize) / 2;
    switch (code) {
    case PrnHandleMove: return r;
    case PrnHandleBottom: return square(midX, r.bottom - 3);
    case PrnHandleTop: return square(midX, r.top - 3);
    case PrnHandleRight: return square(r.right - 3, midY);
    case PrnHandleLeft: return square(r.left - 3, midY);
    case PrnHandleBottomRight:
    case PrnHandleMarkBottomRight: return square(r.right - 3, r.bottom - 3);
    case PrnHandleTopRight:
    case PrnHandleMarkTopRight: return square(r.right - 3, r.top - 3);
    case PrnHandleBottomLeft:
    case PrnHandleMarkBottomLeft: return square(r.left - 3, r.bottom - 3);
    default: return square(r.left - 3, r.top - 3);
    }
}

// The corners of the sheet with its cut corner, clockwise from the top left (device pixels).
int sheetPolygon(const PreviewMapping& mapping, SIZE sheet, POINT* out)
{
    const LONG left = -sheet.cx / 2, top = sheet.cy / 2;
    const LONG right = left + sheet.cx, bottom = top - sheet.cy;
    const POINT world[5] = {{left, top}, {right - kFold, top}, {right, top - kFold}, {right, bottom}, {left, bottom}};
    for (int i = 0; i < 5; ++i)
        out[i] = PrnPreviewToDevice(mapping, world[i]);
    return 5;
}

void drawSheet(HDC hdc, const PreviewMapping& mapping, SIZE sheet)
{
    POINT corners[5];
    sheetPolygon(mapping, sheet, corners);
    {
        DcSelect pen(hdc, GetStockObject(BLACK_PEN));
        DcSelect brush(hdc, GetStockObject(WHITE_BRUSH));
        Polygon(hdc, corners, 5);
        // The turned-down corner.
        const POINT inner = PrnPreviewToDevice(mapping, POINT{-sheet.cx / 2 + sheet.cx - kFold, sheet.cy / 2 - kFold});
        MoveToEx(hdc, corners[1].x, corners[1].y, nullptr);
        LineTo(hdc, inner.x, inner.y);
        LineTo(hdc, corners[2].x, corners[2].y);
    }
    // Everything that follows stays on the paper.
    HRGN clip = CreatePolygonRgn(corners, 5, WINDING);
    if (clip) {
        SelectClipRgn(hdc, clip);
        DeleteObject(clip);
    }
}

void dottedLine(HDC hdc, POINT a, POINT b)
{
    MoveToEx(hdc, a.x, a.y, nullptr);
    LineTo(hdc, b.x, b.y);
}

// The printable area centred on the paper; sides on the paper's edge are left out.
void drawPrintable(HDC hdc, const PreviewMapping& mapping, const PrintJobBlock* job)
{
    const LONG left = -job->PrintableWidth / 2, top = job->PrintableHeight / 2;
    const LONG right = left + job->PrintableWidth, bottom = top - job->PrintableHeight;
    const POINT tl = PrnPreviewToDevice(mapping, POINT{left, top});
    const POINT tr = PrnPreviewToDevice(mapping, POINT{right, top});
    const POINT br = PrnPreviewToDevice(mapping, POINT{right, bottom});
    const POINT bl = PrnPreviewToDevice(mapping, POINT{left, bottom});
    HPEN dotted = CreatePen(PS_DOT, 1, RGB(0, 0, 0));
    {
        DcSelect pen(hdc, dotted);
        if (job->PrintableHeight < job->PaperHeight) {
            dottedLine(hdc, tl, tr);
            dottedLine(hdc, bl, br);
        }
        if (job->PrintableWidth < job->PaperWidth) {
            dottedLine(hdc, tl, bl);
            dottedLine(hdc, tr, br);
        }
    }
    DeleteObject(dotted);
}

void drawTiles(HDC hdc, const PreviewMapping& mapping, const PrintJobBlock* job, SIZE sheet)
{
    const LONG left = -sheet.cx / 2, top = sheet.cy / 2;
    const LONG across = std::max<LONG>(job->TilesAcross, 1);
    const LONG rows = std::max<LONG>(job->TileCount / across, 1);
    const LONG stepX = stepOf(job->PaperWidth, job->TileOverlap, job->PrintableWidth);
    const LONG stepY = stepOf(job->PaperHeight, job->TileOverlap, job->PrintableHeight);
    HPEN dotted = CreatePen(PS_DOT, 1, RGB(0, 0, 0));
    {
        DcSelect pen(hdc, dotted);
        for (LONG k = 0; k + 1 < across; ++k) {
            const LONG x = left + job->PrintableWidth + k * stepX;
            dottedLine(hdc, PrnPreviewToDevice(mapping, POINT{x, top - kTileInset}),
                       PrnPreviewToDevice(mapping, POINT{x, top - sheet.cy + kTileInset}));
        }
        for (LONG k = 0; k + 1 < rows; ++k) {
            const LONG y = top - job->PrintableHeight - k * stepY;
            dottedLine(hdc, PrnPreviewToDevice(mapping, POINT{left + kTileInset, y}),
                       PrnPreviewToDevice(mapping, POINT{left + sheet.cx - kTileInset, y}));
        }
    }
    DeleteObject(dotted);
}

void drawPlaceholder(HDC hdc, const RECT& r)
{
    DcSelect pen(hdc, GetStockObject(BLACK_PEN));
    DcSelect brush(hdc, GetStockObject(LTGRAY_BRUSH));
    Rectangle(hdc, r.left, r.top, r.right, r.bottom);
    MoveToEx(hdc, r.left, r.top, nullptr);
    LineTo(hdc, r.right - 1, r.bottom - 1);
    MoveToEx(hdc, r.right - 1, r.top, nullptr);
    LineTo(hdc, r.left, r.bottom - 1);
}

void invertedDottedRect(HDC hdc, const RECT& r)
{
    HPEN dotted = CreatePen(PS_DOT, 1, kHandleBlue);
    {
        DcSelect pen(hdc, dotted);
        DcSelect brush(hdc, GetStockObject(NULL_BRUSH));
        DcRop2 invert(hdc, R2_NOTXORPEN);
        Rectangle(hdc, r.left, r.top, r.right, r.bottom);
    }
    DeleteObject(dotted);
}

bool emptyRect(const RECT& r)
{
    return r.right <= r.left || r.bottom <= r.top;
}

WorldRect mapRect(const WorldRect& r, const WorldRect& from, const WorldRect& to)
{
    auto mapX = [&](LONG x) {
        const LONG w = from.right - from.left;
        return w == 0 ? to.left : to.left + MulDiv(x - from.left, to.right - to.left, w);
    };
    auto mapY = [&](LONG y) {
        const LONG h = from.top - from.bottom;
        return h == 0 ? to.top : to.top - MulDiv(from.top - y, to.top - to.bottom, h);
    };
    return WorldRect{mapX(r.left), mapY(r.top), mapX(r.right), mapY(r.bottom)};
}

// A page that does not fit its cell keeps its placement's size (an empty one takes the page's
// bounds at the job's scale) but stands at the page's own position, or centred on the paper when
// the entry centres it; the print run then draws it where the preview shows it.
void placeAtPageOrCentre(const PrintJobBlock* job, PrintPageEntry& entry)
{
    RECT& p = entry.Placement;
    const WorldRect& b = entry.Bounds;
    const LONG w = emptyRect(p) ? MulDiv(b.right - b.left, job->ScaleX, 100) : p.right - p.left;
    const LONG h = emptyRect(p) ? MulDiv(b.top - b.bottom, job->ScaleY, 100) : p.bottom - p.top;
    const bool centre = (entry.EntryFlags & 1) != 0;
    const LONG left = centre ? job->PaperWidth / 2 - w / 2 : job->PaperWidth / 2 + b.left;
    const LONG top = centre ? job->PaperHeight / 2 - h / 2 : job->PaperHeight / 2 - b.top;
    p = RECT{left, top, left + w, top + h};
}

// Where the page's bounds land on a multi-page sheet, as the print run maps them: the page to
// its target in the page rectangle, the page rectangle onto the cell.
WorldRect cellTarget(const PrintJobBlock* job, PrintPageEntry& entry, const WorldRect& cell)
{
    if (!(entry.EntryFlags & 2))
        placeAtPageOrCentre(job, entry);
    WorldRect source, target;
    PrnCellPageTarget(job, &entry, &source, &target);
    return mapRect(mapRect(entry.Bounds, source, target), job->PageRect, cell);
}

// The job borrowed as a printer-driver job drawing on `sdc` (its draw context too); given back
// when it goes.
class BorrowedJob {
public:
    BorrowedJob(PrintJobBlock* job, ScaledDC* sdc, LONG dpiX, LONG dpiY)
        : m_job(job), m_output(job->Output), m_flags(job->Flags), m_dpiX(job->DpiX), m_dpiY(job->DpiY),
          m_cancelled(job->Cancelled)
    {
        if (job->PsState)
            m_drawContext = job->PsState->DrawContext;
        job->Output = sdc;
        PrnJobSetOutputKind(job, PrnOutputDriver);
        job->DpiX = std::max<LONG>(dpiX, 1);
        job->DpiY = std::max<LONG>(dpiY, 1);
        job->Cancelled = 0;
        if (job->PsState)
            job->PsState->ProgressFlags |= kNoProgress;
    }
    ~BorrowedJob()
    {
        m_job->Output = m_output;
        m_job->Flags = m_flags;
        m_job->DpiX = m_dpiX;
        m_job->DpiY = m_dpiY;
        m_job->Cancelled = m_cancelled;
        if (m_job->PsState) {
            m_job->PsState->ProgressFlags &= ~DWORD(kNoProgress);
            m_job->PsState->DrawContext = m_drawContext;
        }
    }
    BorrowedJob(const BorrowedJob&) = delete;
    BorrowedJob& operator=(const BorrowedJob&) = delete;

private:
    PrintJobBlock* m_job;
    ScaledDC* m_output;
    DWORD m_flags;
    LONG m_dpiX, m_dpiY;
    BYTE m_cancelled;
    GduDrawContext m_drawContext{};
};

// Plates show in their own colour unless the preview shows them in grey: on a negative, or with
// the preview's colour switch off.
int monochrome(const PrintJobBlock* job)
{
    return job->PreviewPlate != UdxPreviewComposite &&
                   ((job->Flags2 & PrnFlag2Negative) || !(job->Flags2 & PrnFlag2PreviewColour))
               ? 1
               : 0;
}

// The plate the preview shows is the entry of the job's plate list at PreviewPlate: the four
// process plates first, then the spot plates, each of which shows its own ink.
int shownPlate(const PrintJobBlock* job)
{
    return job->PreviewPlate >= UdxPreviewSpotPlate && job->PreviewPlate != UdxPreviewComposite
               ? UdxPreviewSpotPlate
               : job->PreviewPlate;
}

const ColorValue* shownInk(const PrintJobBlock* job)
{
    const PSPlateList* plates = PrnJobPlates(job);
    if (shownPlate(job) != UdxPreviewSpotPlate || !plates || static_cast<DWORD>(job->PreviewPlate) >= plates->count)
        return nullptr;
    return &plates->entries[job->PreviewPlate].color;
}

int slotOf(const PrintJobBlock* job)
{
    const int selection = (job->Flags & PrnFlagSelectionOnly) ? 1 : 0;
    if (job->PreviewPlateMode == kCompositeMode)
        return PrnSlotComposite + selection;
    return (monochrome(job) ? PrnSlotGrey : PrnSlotPlate) + selection;
}

// Draws the page into the pipeline as the print run does, with a request lent the job.
void drawPage(PrintJobBlock* job, WUdxHead* pipeline, LONG page)
{
    PrintRequest* temporary = PrnRequestCreate();
    if (!temporary)
        return;
    PrintJobBlock* own = temporary->Job;
    PrnJobToRequest(temporary, job);
    temporary->Job = job;
    job->DrawPage(pipeline, page, (job->Flags & PrnFlagSelectionOnly) ? 1 : 0, temporary);
    temporary->Job = own;
    PrnRequestFree(temporary);
}

void freeImage(PreviewImage* image)
{
    if (image->Bitmap)
        DeleteObject(image->Bitmap);
    DibFreeGlobal(&image->Dib);
    *image = PreviewImage{};
}

// DIB mode: the display cannot stretch DIBs, or the print profile asks for it.
bool dibMode(HDC hdc)
{
    if (!(GetDeviceCaps(hdc, RASTERCAPS) & RC_STRETCHDIB))
        return true;
    char path[MAX_PATH] = {};
    return CfgGetPrnIniPath(path, sizeof path) > 0 && GetPrivateProfileInt(kConfigSection, kBadPreviewKey, 0, path) != 0;
}

} // namespace

SIZE PrnPreviewSheetSize(const PrintJobBlock* job)
{
    SIZE sheet{job->PaperWidth, job->PaperHeight};
    if (job->Flags2 & PrnFlag2Tile) {
        const LONG across = std::max<LONG>(job->TilesAcross, 1);
        const LONG down = std::max<LONG>(job->TileCount / across, 1);
        sheet.cx += (across - 1) * stepOf(job->PaperWidth, job->TileOverlap, job->PrintableWidth);
        sheet.cy += (down - 1) * stepOf(job->PaperHeight, job->TileOverlap, job->PrintableHeight);
    }
    return sheet;
}

PreviewMapping PrnPreviewMapping(const PrintJobBlock* job, int width, int height, int rulers, bool fullScreen)
{
    const SIZE sheet = PrnPreviewSheetSize(job);
    const LONG reference = fullScreen && sheet.cx >= sheet.cy ? (sheet.cx + sheet.cy) / 2 : std::max(sheet.cx, sheet.cy);
    PreviewMapping mapping;
    const int h = std::max(height, 1);
    mapping.Extent = std::max<LONG>(reference + static_cast<LONG>(double(rulers + 21) / h * reference), 1);
    // The same scale on both axes keeps the paper's shape in any window.
    mapping.Pixels = std::max(std::min(width, height), 1);
    mapping.Origin = POINT{(rulers + width) / 2, (rulers + height) / 2};
    mapping.Mirrored = (job->Flags2 & PrnFlag2Mirror) != 0;
    return mapping;
}

int PrnPreviewRulerThickness(const PreviewState* state)
{
    if (!state || !state->Rulers)
        return 0;
    RECT corner{0, 0, 0, 0};
    RulerGetWindowRect(state->Rulers, RulerCorner, &corner);
    return std::max(corner.right - corner.left, corner.bottom - corner.top);
}

POINT PrnPreviewToDevice(const PreviewMapping& mapping, POINT world)
{
    const LONG x = MulDiv(world.x, mapping.Pixels, mapping.Extent);
    const LONG y = MulDiv(world.y, mapping.Pixels, mapping.Extent);
    return POINT{mapping.Origin.x + (mapping.Mirrored ? -x : x), mapping.Origin.y - y};
}

RECT PrnPreviewRectToDevice(const PreviewMapping& mapping, const WorldRect& world)
{
    const POINT a = PrnPreviewToDevice(mapping, POINT{world.left, world.top});
    const POINT b = PrnPreviewToDevice(mapping, POINT{world.right, world.bottom});
    return RECT{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

void PrnPreviewFreeImages(PreviewState* state)
{
    if (!state)
        return;
    for (PreviewPageImages& page : state->Images)
        for (PreviewImage& image : page.Slots)
            freeImage(&image);
}

int PrnPreviewAddItem(PreviewState* state, const WorldRect& world, LONG cell, LONG page)
{
    if (state->ItemCount >= static_cast<LONG>(state->Items.size())) {
        const size_t capacity = std::max(static_cast<size_t>(state->ItemCount) + 1, state->Items.size() + 8);
        try {
            const size_t first = state->Items.size();
            state->Items.resize(capacity);
            for (size_t i = first; i < capacity; ++i) {
                PreviewItem& item = state->Items[i];
                item.IsSelected = i == 0 ? 1 : 0;
                for (int h = 0; h < PrnPreviewHandleCount; ++h)
                    item.Handles[h].Code = kHandleOrder[h];
            }
        } catch (const std::bad_alloc&) {
            return 0;
        }
    }
    PreviewItem& item = state->Items[static_cast<size_t>(state->ItemCount++)];
    item.DeviceRect = PrnPreviewRectToDevice(state->Mapping, world);
    item.CellRect = world;
    item.Cell = cell;
    item.Page = page;
    for (PreviewHandle& handle : item.Handles)
        handle.Rect = handleRect(handle.Code, item.DeviceRect);
    return 1;
}

void PrnPreviewActivateHandles(PrintJobBlock* job, PreviewState* state, PreviewItem* item)
{
    DWORD bits = 0;
    if (job->Pages && item->Page >= 0 && item->Page < job->PageCount)
        bits = job->Pages[PrnFindPageEntry(job, job->PageList[item->Page])].EntryFlags;
    const bool centre = bits & 1, fit = bits & 2, keep = bits & 4;
    const bool fitCells = job->LayoutType == 9;
    const bool onePage = PrnPlaceOnePageSheet(job) != 0;
    bool corners = !fit || fitCells;
    bool move = (onePage && !fit && !centre && !(job->Flags2 & PrnFlag2Tile)) || fitCells;
    bool sides = corners && !keep && !fitCells;
    bool markers = false;
    if (!onePage && !fitCells) {
        corners = sides = move = false;
        markers = true;
    }
    const RECT& r = state->ImageRect;
    if (r.right < r.left || r.bottom < r.top) {
        sides = corners = false;
        markers = true;
    }
    for (PreviewHandle& handle : item->Handles) {
        const LONG code = handle.Code;
        bool active = false;
        if (code == PrnHandleMove)
            active = move;
        else if (isMarker(code))
            active = markers;
        else if (code == PrnHandleBottomRight || code == PrnHandleTopRight || code == PrnHandleBottomLeft ||
                 code == PrnHandleTopLeft)
            active = corners;
        else
            active = sides;
        handle.Active = active ? 1 : 0;
    }
}

const PreviewImage* PrnPreviewPageImage(HDC hdc, PrintJobBlock* job, PreviewState* state, LONG entryIndex, SIZE size)
{
    if (!job->Pages || entryIndex < 0 || entryIndex >= job->PageCount || !job->DrawPage || !job->PsState)
        return nullptr;
    if (state->Images.size() < static_cast<size_t>(job->PageCount))
        state->Images.resize(static_cast<size_t>(job->PageCount));
    PreviewImage& slot = state->Images[static_cast<size_t>(entryIndex)].Slots[slotOf(job)];
    const bool plate = job->PreviewPlateMode != kCompositeMode;
    const LONG w = std::clamp<LONG>(std::abs(size.cx), 1, kLargestImage);
    const LONG h = std::clamp<LONG>(std::abs(size.cy), 1, kLargestImage);
    if ((slot.Bitmap || slot.Dib) && (!plate || slot.Plate == job->PreviewPlate) && slot.Source.right == w + 1 &&
        slot.Source.bottom == h + 1)
        return &slot;
    freeImage(&slot);

    const PrintPageEntry& entry = job->Pages[entryIndex];
    const WorldRect& b = entry.Bounds;
    const LONG boundsW = std::max<LONG>(b.right - b.left, 1);
    const LONG boundsH = std::max<LONG>(b.top - b.bottom, 1);
    HBITMAP bitmap = CreateCompatibleBitmap(hdc, w + 1, h + 1);
    if (!bitmap)
        return nullptr;
    HDC memory = CreateCompatibleDC(hdc);
    if (!memory) {
        DeleteObject(bitmap);
        return nullptr;
    }
    {
        DcSelect image(memory, bitmap);
        RECT all{0, 0, w + 1, h + 1};
        FillRect(memory, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        ScaledDC* sdc = SdcAttachDC(memory);
        if (sdc) {
            SdcSetMapMode(sdc, MM_ANISOTROPIC);
            SdcSetWindowOrg(sdc, b.left, b.top, nullptr);
            SdcSetWindowExt(sdc, boundsW, boundsH, nullptr);
            SdcSetViewportOrg(sdc, 0, 0, nullptr);
            SdcSetViewportExt(sdc, w, -h, nullptr);
            {
                BorrowedJob borrowed(job, sdc, MulDiv(254000, w, boundsW), MulDiv(254000, h, boundsH));
                job->PsState->CurrentPage = job->PageList ? job->PageList[entryIndex] : entry.PageNumber;
                PrnRouterInitDrawContext(job);
                // The composite, and every page of a client that places its own cells, is drawn
                // as on the screen; a plate goes through the preview sink's plate mapping.
                const bool screen = !plate || job->ClientKind == kClientKindPlacedCells;
                PreviewSinkClient client;
                UdxPreviewSinkPrepare(&client, shownPlate(job), monochrome(job), shownInk(job), &job->Flags2,
                                      &job->Flags3, job->ColorContext, &job->PsState->DrawContext);
                WUdxHead* pipeline = screen ? UdxOpen(UdxDeviceDisplay, &job->PsState->DrawContext)
                                            : UdxOpen(UdxDevicePreviewPlate, &client);
                if (pipeline) {
                    // The preview maps colours and leaves out what the print does; such a client
                    // always sees its pages in grey.
                    ColorTransformStep* mapping =
                        PrnPushColorMapping(job, pipeline, job->ClientKind == kClientKindPlacedCells ? 1 : 0);
                    drawPage(job, pipeline, entry.PageNumber);
                    PrnPopColorMapping(job, pipeline, mapping);
                    UdxClose(pipeline);
                }
            }
            SdcDetachDC(sdc);
        }
    }
    DeleteDC(memory);
    slot.Bitmap = bitmap;
    if (dibMode(hdc)) {
        slot.Dib = DibFromBitmap(bitmap, false, 0, nullptr);
        if (slot.Dib) {
            DeleteObject(bitmap);
            slot.Bitmap = nullptr;
        }
    }
    slot.Source = RECT{0, 0, w + 1, h + 1};
    slot.Plate = job->PreviewPlate;
    return &slot;
}

namespace {

// What the page draws covers the sheet; where it left the paper white, what lies beneath (a page
// of an overlapping cell drawn before) stays, as on the printed sheet. With the mask white where
// the page is white: ((sheet ^ page) & mask) ^ page keeps the sheet there and the page elsewhere.
void stretchDrawn(HDC hdc, const RECT& destination, HDC page, const RECT& source)
{
    const int w = source.right, h = source.bottom;
    const int dw = destination.right - destination.left, dh = destination.bottom - destination.top;
    HBITMAP mask = CreateBitmap(w, h, 1, 1, nullptr);
    HDC maskDc = mask ? CreateCompatibleDC(hdc) : nullptr;
    const int mode = SetStretchBltMode(hdc, COLORONCOLOR);
    if (!maskDc) {
        StretchBlt(hdc, destination.left, destination.top, dw, dh, page, source.left, source.top, w, h, SRCCOPY);
    } else {
        DcSelect selected(maskDc, mask);
        const COLORREF pageBack = SetBkColor(page, RGB(255, 255, 255));
        BitBlt(maskDc, 0, 0, w, h, page, source.left, source.top, SRCCOPY);
        SetBkColor(page, pageBack);
        const COLORREF text = SetTextColor(hdc, RGB(0, 0, 0));
        const COLORREF back = SetBkColor(hdc, RGB(255, 255, 255));
        StretchBlt(hdc, destination.left, destination.top, dw, dh, page, source.left, source.top, w, h, SRCINVERT);
        StretchBlt(hdc, destination.left, destination.top, dw, dh, maskDc, 0, 0, w, h, SRCAND);
        StretchBlt(hdc, destination.left, destination.top, dw, dh, page, source.left, source.top, w, h, SRCINVERT);
        SetTextColor(hdc, text);
        SetBkColor(hdc, back);
    }
    SetStretchBltMode(hdc, mode);
    if (maskDc)
        DeleteDC(maskDc);
    if (mask)
        DeleteObject(mask);
}

// Turns the stretch's run of pixels along one axis the other way over the same pixels: a
// negative extent runs back from its start pixel inclusive.
void reverse(LONG* start, LONG* end)
{
    const LONG step = *start < *end ? -1 : 1;
    const LONG first = *start;
    *start = *end + step;
    *end = first + step;
}

void drawImage(HDC hdc, const RECT& destination, const PreviewImage& image)
{
    // A packed DIB is made a device bitmap for the drawing.
    HBITMAP made = image.Bitmap ? nullptr : DibToBitmap(hdc, image.Dib);
    HBITMAP bitmap = image.Bitmap ? image.Bitmap : made;
    HDC memory = bitmap ? CreateCompatibleDC(hdc) : nullptr;
    if (memory) {
        {
            DcSelect selected(memory, bitmap);
            stretchDrawn(hdc, destination, memory, image.Source);
        }
        DeleteDC(memory);
    }
    if (made)
        DeleteObject(made);
}

// Where a cell's page is drawn (world, page frame) and the rectangle its item gets.
void cellPlacement(PrintJobBlock* job, const CellCursor& cell, PrintPageEntry& entry, WorldRect* image,
                   WorldRect* item)
{
    if (PrnPlaceOnePageSheet(job)) {
        WorldRect source;
        PrnPageTarget(job, &entry, &source, image);
        *item = *image;
        return;
    }
    *image = cellTarget(job, entry, cell.Rect);
    *item = cell.Rect;
}

// The printer's marks of a marks cell, drawn by the print run's own marks code on the preview.
void drawMarks(HDC hdc, PrintJobBlock* job, PreviewState* state, const SheetLayout& layout, const CellCursor& cell,
               LONG lastPage)
{
    DcSave saved(hdc);
    ScaledDC* sdc = SdcAttachDC(hdc);
    if (!sdc)
        return;
    const PreviewMapping& m = state->Mapping;
    SdcSetMapMode(sdc, MM_ANISOTROPIC);
    SdcSetWindowOrg(sdc, 0, 0, nullptr);
    SdcSetWindowExt(sdc, m.Extent, m.Extent, nullptr);
    SdcSetViewportOrg(sdc, m.Origin.x, m.Origin.y, nullptr);
    SdcSetViewportExt(sdc, m.Mirrored ? -m.Pixels : m.Pixels, -m.Pixels, nullptr);
    {
        BorrowedJob borrowed(job, sdc, MulDiv(254000, m.Pixels, m.Extent), MulDiv(254000, m.Pixels, m.Extent));
        PrnRouterInitDrawContext(job);
        // The marks' own preview forms: pictures for the registration marks, bars for texts.
        const bool wasPreview = job->PsState && job->PsState->ForPreview;
        if (job->PsState)
            job->PsState->ForPreview = true;
        PrnDrawMarksCell(job, layout, 0, cell, lastPage);
        if (job->PsState)
            job->PsState->ForPreview = wasPreview;
    }
    SdcDetachDC(sdc);
}

void drawCells(HDC hdc, PrintJobBlock* job, PreviewState* state)
{
    state->ItemCount = 0;
    if (!job->Layout || !job->Pages || !job->PageList)
        return;
    SheetLayout walk = PrnLayoutWalkCopy(job->Layout.get());
    SheetCursor sheet;
    CellCursor cell;
    for (LONG s = 0; s <= state->CurrentSheet; ++s)
        if (!PrnLayoutNextSheet(&walk, &sheet))
            return;
    state->CurrentSide = walk.Side;
    bool first = true;
    LONG lastPage = job->PageList[0];
    while (PrnLayoutNextCell(&walk, &cell)) {
        if (cell.PageIndex == PrnCellSheetMarks || cell.PageIndex == PrnCellGroupMarks) {
            if (!state->Dragging)
                drawMarks(hdc, job, state, walk, cell, lastPage);
            continue;
        }
        if (cell.PageIndex < 0 || cell.PageIndex >= job->PageCount)
            continue;
        lastPage = job->PageList[cell.PageIndex];
        const LONG entryIndex = PrnFindPageEntry(job, lastPage);
        // Another sheet's page becomes the current page with its own placement.
        if (first && PrnPlaceOnePageSheet(job) && entryIndex != state->CurrentEntry) {
            state->CurrentEntry = entryIndex;
            PrnPlaceInit(job, state, 0, 0);
        }
        first = false;
        PrintPageEntry& entry = job->Pages[entryIndex];
        WorldRect image, item;
        cellPlacement(job, cell, entry, &image, &item);
        if (std::abs(item.right - item.left) < kMinimumCell || std::abs(item.top - item.bottom) < kMinimumCell)
            continue;
        // The walk has moved past the cell: its index is one less.
        if (!PrnPreviewAddItem(state, item, walk.CellIndex - 1, cell.PageIndex))
            break;
        PreviewItem& added = state->Items[static_cast<size_t>(state->ItemCount - 1)];
        DcSave saved(hdc);
        if (job->FramePages) {
            const WorldRect frame = PrnPlaceOnePageSheet(job) ? job->PageRect : cell.Rect;
            WorldRect grown{std::min(frame.left, frame.right) - job->FrameInset,
                            std::max(frame.top, frame.bottom) + job->FrameInset,
                            std::max(frame.left, frame.right) + job->FrameInset,
                            std::min(frame.top, frame.bottom) - job->FrameInset};
            const RECT clip = PrnPreviewRectToDevice(state->Mapping, grown);
            IntersectClipRect(hdc, clip.left, clip.top, clip.right, clip.bottom);
        }
        const RECT destination = PrnPreviewRectToDevice(state->Mapping, image);
        if (!state->Dragging) {
            if (!(job->Flags2 & PrnFlag2ContentsShown)) {
                drawPlaceholder(hdc, destination);
            } else {
                const SIZE size{destination.right - destination.left, destination.bottom - destination.top};
                if (const PreviewImage* image = PrnPreviewPageImage(hdc, job, state, entryIndex, size)) {
                    // The image has a pixel on each of the page's edges: it ends a pixel past the
                    // rectangle, so that what lies on the right and bottom edges shows.
                    RECT target{destination.left, destination.top, destination.right + 1, destination.bottom + 1};
                    if (state->Mapping.Mirrored)
                        reverse(&target.left, &target.right);
                    // A page turned in its cell is drawn upside down.
                    if (cell.Rotation == 180) {
                        reverse(&target.left, &target.right);
                        reverse(&target.top, &target.bottom);
                    }
                    drawImage(hdc, target, *image);
                }
            }
        } else if (added.IsSelected) {
            if (!emptyRect(added.SavedRect))
                invertedDottedRect(hdc, added.SavedRect);
            invertedDottedRect(hdc, added.DeviceRect);
            added.SavedRect = added.DeviceRect;
        }
    }
}

// The mapping in which the cells are drawn when the job scales everything it prints into the
// printable area: scaled by `scale` about the sheet's centre, with `origin` brought there, as the
// print run maps the sheet.
PreviewMapping fittedMapping(const PreviewMapping& mapping, double scale, POINT origin)
{
    PreviewMapping fitted = mapping;
    if (!(scale > 0))
        return fitted;
    fitted.Extent = std::max<LONG>(static_cast<LONG>(mapping.Extent / scale), 1);
    const POINT moved = PrnPreviewToDevice(fitted, origin);
    fitted.Origin = POINT{2 * mapping.Origin.x - moved.x, 2 * mapping.Origin.y - moved.y};
    return fitted;
}

void drawHandles(HDC hdc, PrintJobBlock* job, PreviewState* state)
{
    SelectClipRgn(hdc, nullptr);
    const bool onePage = PrnPlaceOnePageSheet(job) != 0;
    for (LONG i = 0; i < state->ItemCount; ++i) {
        PreviewItem& item = state->Items[static_cast<size_t>(i)];
        PrnPreviewActivateHandles(job, state, &item);
        if (!item.IsSelected)
            continue;
        if (!onePage && job->ClientKind != 5)
            invertedDottedRect(hdc, item.DeviceRect);
        for (int h = 1; h < PrnPreviewHandleCount; ++h) {
            const PreviewHandle& handle = item.Handles[h];
            if (!handle.Active)
                continue;
            if (isMarker(handle.Code)) {
                DcSelect pen(hdc, GetStockObject(BLACK_PEN));
                DcSelect brush(hdc, GetStockObject(WHITE_BRUSH));
                Rectangle(hdc, handle.Rect.left, handle.Rect.top, handle.Rect.right, handle.Rect.bottom);
            } else {
                FillRect(hdc, &handle.Rect, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
            }
        }
    }
}

} // namespace

void PrnPreviewPaint(HDC hdc, int width, int height, PrintJobBlock* job, PreviewState* state)
{
    if (!hdc || !job || !state || width <= 0 || height <= 0)
        return;
    state->Mapping = PrnPreviewMapping(job, width, height, PrnPreviewRulerThickness(state), state->FullScreen != 0);
    const SIZE sheet = PrnPreviewSheetSize(job);
    // The rulers count from the paper's top-left corner, with ticks at the preview's scale.
    state->SheetCorner = PrnPreviewToDevice(state->Mapping, POINT{-sheet.cx / 2, sheet.cy / 2});
    if (state->Rulers && !state->Dragging) {
        const double pixelsPerInch = double(state->Mapping.Pixels) / (double(state->Mapping.Extent) / 254000.0);
        const double resolution = UnitConvertPerUnit(UNIT_KILOMETRE, UNIT_INCH, pixelsPerInch);
        RulerSetResolution(state->Rulers, resolution, resolution);
        RulerSetOrigin(state->Rulers, state->SheetCorner, 3);
        RulerInvalidate(state->Rulers, 3);
    }
    // The picture is built off the screen unless a drag draws outlines over the last one.
    HDC target = hdc;
    HDC memory = nullptr;
    HBITMAP bitmap = nullptr;
    if (!state->Dragging) {
        memory = CreateCompatibleDC(hdc);
        bitmap = memory ? CreateCompatibleBitmap(hdc, width, height) : nullptr;
        if (bitmap)
            target = memory;
    }
    {
        DcSelect offscreen(target == memory ? memory : nullptr, bitmap);
        DcSave saved(target);
        const bool manyTiles = (job->Flags2 & PrnFlag2Tile) && job->TileCount > 1;
        if (!state->Dragging) {
            RECT all{0, 0, width, height};
            FillRect(target, &all, static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH)));
            drawSheet(target, state->Mapping, sheet);
            if (!manyTiles)
                drawPrintable(target, state->Mapping, job);
        } else {
            POINT corners[5];
            sheetPolygon(state->Mapping, sheet, corners);
            if (HRGN clip = CreatePolygonRgn(corners, 5, WINDING)) {
                SelectClipRgn(target, clip);
                DeleteObject(clip);
            }
        }
        // The pages and marks are shown where the print puts them; the paper and the rulers
        // keep their own scale.
        const PreviewMapping sheetMapping = state->Mapping;
        if (job->Flags2 & PrnFlag2ScaleToPrintable) {
            // The fit is measured with the placement shown now. On a sheet of several pages the
            // image rectangle is a cell, not a page's placement.
            if (PrnPlaceOnePageSheet(job) && !emptyRect(state->ImageRect))
                PrnPlaceStoreCurrent(job, state);
            if (!state->Dragging) {
                state->FitScale = 1.0;
                state->FitOrigin = POINT{0, 0};
                PrnFitPrintedArea(job, &state->FitScale, &state->FitOrigin);
            }
            state->Mapping = fittedMapping(sheetMapping, state->FitScale, state->FitOrigin);
        }
        drawCells(target, job, state);
        state->Mapping = sheetMapping;
        if (manyTiles)
            drawTiles(target, state->Mapping, job, sheet);
        if (!state->Dragging && !state->DragMoved)
            drawHandles(target, job, state);
        if ((job->Flags2 & PrnFlag2Negative) && !state->Dragging) {
            POINT corners[5];
            sheetPolygon(state->Mapping, sheet, corners);
            if (HRGN paper = CreatePolygonRgn(corners, 5, WINDING)) {
                InvertRgn(target, paper);
                DeleteObject(paper);
            }
        }
        if (target == memory)
            BitBlt(hdc, 0, 0, width, height, memory, 0, 0, SRCCOPY);
    }
    if (bitmap)
        DeleteObject(bitmap);
    if (memory)
        DeleteDC(memory);
}
