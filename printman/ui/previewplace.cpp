// Placement geometry of the preview: ImageRect against the natural size, centring, the paper's
// limits and applying one page's placement to the others.
#include "printman/ui/preview.h"

#include "printman/imposition.h"

#include "printman/printfit.h"
#include "printman/printrun.h"
#include "printman/router.h"

#include <algorithm>

namespace {

constexpr LONG kPlacementLimit = 457200000; // 1800 inches
constexpr long long kPercentLimit = 45720000000LL;
constexpr DWORD kEntryCentre = 1;
constexpr DWORD kEntryFit = 2;
constexpr DWORD kEntryKeep = 4;
constexpr LONG kLayoutFitCells = 9;

LONG widthOf(const RECT& r) { return r.right - r.left; }
LONG heightOf(const RECT& r) { return r.bottom - r.top; }

bool isEmpty(const RECT& r)
{
    return r.right <= r.left || r.bottom <= r.top;
}

// The page's bounds on the paper (page frame to paper frame).
RECT onPaper(const PrintJobBlock* job, const WorldRect& bounds)
{
    return RECT{job->PaperWidth / 2 + bounds.left, job->PaperHeight / 2 - bounds.top,
                job->PaperWidth / 2 + bounds.right, job->PaperHeight / 2 - bounds.bottom};
}

void moveTo(RECT* r, LONG left, LONG top)
{
    const LONG w = widthOf(*r);
    const LONG h = heightOf(*r);
    *r = RECT{left, top, left + w, top + h};
}

bool tiling(const PrintJobBlock* job)
{
    return (job->Flags2 & PrnFlag2Tile) != 0;
}

} // namespace

void PrnPlaceRetile(PrintJobBlock* job, PreviewState* state)
{
    const RECT& r = state->ImageRect;
    job->PrintArea = WorldRect{r.left - job->PaperWidth / 2, job->PaperHeight / 2 - r.top,
                               r.right - job->PaperWidth / 2, job->PaperHeight / 2 - r.bottom};
    if (PrnRouterComputeTiles(job, 1.0))
        moveTo(&state->ImageRect, job->PrintableLeft, job->PrintableTop);
}

PreviewState::~PreviewState()
{
    PrnPreviewFreeImages(this);
}

LONG PrnPlacePercent(LONG size, LONG natural)
{
    if (natural == 0)
        return 1;
    return std::max<LONG>(MulDiv(size, 100, natural), 1);
}

LONG PrnPlaceSizeFromPercent(LONG natural, LONG percent)
{
    return MulDiv(natural, percent, 100);
}

LONG PrnPlacePercentMax(LONG natural)
{
    const long long n = natural == 0 ? 1 : std::abs(static_cast<long long>(natural));
    const long long most = kPercentLimit / n;
    return most < 1 ? 100 : static_cast<LONG>(std::min<long long>(most, 2147483647LL));
}

PrintPageEntry* PrnPlaceCurrentEntry(PrintJobBlock* job, PreviewState* state)
{
    if (!job || !state || !job->Pages || state->CurrentEntry < 0 || state->CurrentEntry >= job->PageCount)
        return nullptr;
    return &job->Pages[state->CurrentEntry];
}

int PrnPlaceOnePageSheet(const PrintJobBlock* job)
{
    return PrnJobIsOneUp(job) || tiling(job) ? 1 : 0;
}

void PrnPlaceCentre(PrintJobBlock* job, PreviewState* state)
{
    RECT& r = state->ImageRect;
    const LONG halfW = widthOf(r) / 2;
    const LONG halfH = heightOf(r) / 2;
    r = RECT{job->PaperWidth / 2 - halfW, job->PaperHeight / 2 - halfH, job->PaperWidth / 2 + halfW,
             job->PaperHeight / 2 + halfH};
}

void PrnPlaceSetWidth(PrintJobBlock* job, PreviewState* state, LONG width, LONG* percent)
{
    RECT& r = state->ImageRect;
    const PrintPageEntry* entry = PrnPlaceCurrentEntry(job, state);
    if (entry && (entry->EntryFlags & kEntryCentre) && job->LayoutType != kLayoutFitCells) {
        r.left = job->PaperWidth / 2 - width / 2;
        r.right = job->PaperWidth / 2 + width / 2;
    } else {
        r.right = r.left + width;
    }
    if (percent)
        *percent = PrnPlacePercent(width, widthOf(state->NaturalRect));
}

void PrnPlaceSetHeight(PrintJobBlock* job, PreviewState* state, LONG height, LONG* percent)
{
    RECT& r = state->ImageRect;
    const PrintPageEntry* entry = PrnPlaceCurrentEntry(job, state);
    if (entry && (entry->EntryFlags & kEntryCentre) && job->LayoutType != kLayoutFitCells) {
        r.top = job->PaperHeight / 2 - height / 2;
        r.bottom = job->PaperHeight / 2 + height / 2;
    } else {
        r.bottom = r.top + height;
    }
    if (percent)
        *percent = PrnPlacePercent(height, heightOf(state->NaturalRect));
}

void PrnPlaceApplyLimits(PreviewState* state)
{
    RECT& r = state->ImageRect;
    if (r.top < -kPlacementLimit || r.top > kPlacementLimit)
        r.top = r.bottom = 0;
    if (r.left < -kPlacementLimit || r.left > kPlacementLimit)
        r.left = r.right = 0;
}

void PrnPlaceStoreCurrent(PrintJobBlock* job, PreviewState* state)
{
    if (PrintPageEntry* entry = PrnPlaceCurrentEntry(job, state))
        entry->Placement = state->ImageRect;
}

void PrnPlaceReadBack(PrintJobBlock* job, PreviewState* state)
{
    PrintPageEntry* entry = PrnPlaceCurrentEntry(job, state);
    if (!entry)
        return;
    constexpr DWORD kPlacementBits = PrnFlag2Centre | PrnFlag2Fit | PrnFlag2KeepProportions;
    job->Flags2 = (job->Flags2 & ~kPlacementBits) | ((entry->EntryFlags & 7u) << 2);
    const RECT& image = state->ImageRect;
    const RECT& natural = state->NaturalRect;
    job->ScaleX = PrnPlacePercent(image.right - image.left, natural.right - natural.left);
    job->ScaleY = PrnPlacePercent(image.bottom - image.top, natural.bottom - natural.top);
    entry->Placement = image;
    if (job->ScaleX != 100 || job->ScaleY != 100)
        job->Flags2 |= PrnFlag2Scaled;
}

namespace {

// A world rectangle (y up, its corners in either order) in the paper frame (y down, ordered).
RECT toPaper(const PrintJobBlock* job, const WorldRect& w)
{
    return RECT{std::min(w.left, w.right) + job->PaperWidth / 2, job->PaperHeight / 2 - std::max(w.top, w.bottom),
                std::max(w.left, w.right) + job->PaperWidth / 2, job->PaperHeight / 2 - std::min(w.top, w.bottom)};
}

WorldRect toWorld(const PrintJobBlock* job, const RECT& r)
{
    return WorldRect{r.left - job->PaperWidth / 2, job->PaperHeight / 2 - r.top, r.right - job->PaperWidth / 2,
                     job->PaperHeight / 2 - r.bottom};
}

} // namespace

int PrnPlaceFromSelection(PrintJobBlock* job, PreviewState* state)
{
    if (PrnPlaceOnePageSheet(job))
        return 1;
    // A sheet shown anew has its first cell selected before any click names one.
    if (state->Selected < 0 || state->Selected >= state->ItemCount) {
        state->Selected = -1;
        for (LONG i = 0; i < state->ItemCount && state->Selected < 0; ++i)
            if (state->Items[static_cast<size_t>(i)].IsSelected)
                state->Selected = i;
    }
    if (state->Selected < 0)
        return 0;
    const PreviewItem& item = state->Items[static_cast<size_t>(state->Selected)];
    state->ImageRect = toPaper(job, item.CellRect);
    const bool ownBounds = job->ClientKind == 5 && job->Pages && item.Page >= 0 && item.Page < job->PageCount;
    state->NaturalRect = toPaper(job, ownBounds ? job->Pages[item.Page].Bounds : job->PageRect);
    return 1;
}

void PrnPlaceToSelection(PrintJobBlock* job, PreviewState* state)
{
    if (PrnPlaceOnePageSheet(job) || !job->Layout || state->Selected < 0 || state->Selected >= state->ItemCount)
        return;
    PreviewItem& chosen = state->Items[static_cast<size_t>(state->Selected)];
    const RECT old = toPaper(job, chosen.CellRect);
    const RECT& now = state->ImageRect;
    const LONG dx = now.left - old.left, dy = now.top - old.top;
    const double sx = widthOf(old) ? double(widthOf(now)) / widthOf(old) : 1.0;
    const double sy = heightOf(old) ? double(heightOf(now)) / heightOf(old) : 1.0;
    chosen.CellRect = toWorld(job, now);
    for (LONG i = 0; i < state->ItemCount; ++i) {
        const PreviewItem& item = state->Items[static_cast<size_t>(i)];
        if (!item.IsSelected)
            continue;
        const LONG index = state->CurrentSide ? -1 - item.Cell : item.Cell;
        WorldRect cell;
        if (!LayGetCellRect(job->Layout.get(), index, &cell))
            continue;
        RECT r = toPaper(job, cell);
        const LONG w = static_cast<LONG>(widthOf(r) * sx), h = static_cast<LONG>(heightOf(r) * sy);
        r = RECT{r.left + dx, r.top + dy, r.left + dx + w, r.top + dy + h};
        LaySetCellRect(job->Layout.get(), index, toWorld(job, r));
    }
}

void PrnPlaceFitCells(PrintJobBlock* job, PreviewState* state, HWND preview)
{
    for (LONG i = 0; job->Pages && i < job->PageCount; ++i)
        job->Pages[i].EntryFlags = (job->Pages[i].EntryFlags | kEntryFit) & ~kEntryKeep;
    if (!job->Layout)
        return;
    job->Layout->PageCount = job->PageCount;
    // The paint lays the sheet's cells out as the preview's items.
    if (preview) {
        InvalidateRect(preview, nullptr, FALSE);
        UpdateWindow(preview);
    }
    for (LONG i = 0; i < state->ItemCount; ++i) {
        const PreviewItem& item = state->Items[static_cast<size_t>(i)];
        if (!job->Pages || item.Page < 0 || item.Page >= job->PageCount)
            continue;
        const LONG index = state->CurrentSide ? -1 - item.Cell : item.Cell;
        WorldRect cell;
        if (!LayGetCellRect(job->Layout.get(), index, &cell))
            continue;
        const WorldRect& b = job->Pages[item.Page].Bounds;
        const double pageW = std::abs(double(b.right) - b.left), pageH = std::abs(double(b.top) - b.bottom);
        const LONG cellW = std::abs(cell.right - cell.left), cellH = std::abs(cell.top - cell.bottom);
        if (pageW <= 0 || pageH <= 0)
            continue;
        // The cell keeps its top-left corner and takes the page's proportions inside itself.
        LONG w = static_cast<LONG>(cellH * pageW / pageH), h = cellH;
        if (w >= cellW) {
            w = cellW;
            h = static_cast<LONG>(cellW * pageH / pageW);
        }
        const LONG left = std::min(cell.left, cell.right), top = std::max(cell.top, cell.bottom);
        LaySetCellRect(job->Layout.get(), index, WorldRect{left, top, left + w, top - h});
    }
}

int PrnPageGetPlacement(const PrintJobBlock* job, LONG pageNumber, RECT* out)
{
    *out = RECT{};
    if (!job || !job->Pages || job->PageCount <= 0)
        return 0;
    *out = job->Pages[PrnFindPageEntry(job, pageNumber)].Placement;
    return 1;
}

int PrnPageSetPlacement(PrintJobBlock* job, LONG pageNumber, const RECT* rect)
{
    if (!job || !job->Pages || job->PageCount <= 0)
        return 0;
    job->Pages[PrnFindPageEntry(job, pageNumber)].Placement = *rect;
    return 1;
}

void PrnPlaceApplyToPages(PrintJobBlock* job, PreviewState* state, POINT origin, LONG scaleX, LONG scaleY,
                          int centre, int fit, int keep, DWORD mask)
{
    if (!job || !job->Pages)
        return;
    const bool onePage = PrnPlaceOnePageSheet(job) != 0;
    for (LONG i = 0; i < job->PageCount; ++i) {
        if ((mask & PrnApplySkipCurrent) && state && i == state->CurrentEntry)
            continue;
        PrintPageEntry& entry = job->Pages[i];
        auto choose = [&](DWORD bit, DWORD maskBit, int given) {
            const bool on = (mask & maskBit) ? given != 0 : (entry.EntryFlags & bit) != 0;
            entry.EntryFlags = on ? (entry.EntryFlags | bit) : (entry.EntryFlags & ~bit);
        };
        choose(kEntryCentre, PrnApplyCentre, centre);
        choose(kEntryFit, PrnApplyFit, fit);
        choose(kEntryKeep, PrnApplyKeep, keep);
        RECT& p = entry.Placement;
        const LONG w = (mask & PrnApplyScaleX) ? MulDiv(entry.Bounds.right - entry.Bounds.left, scaleX, 100) : widthOf(p);
        const LONG h = (mask & PrnApplyScaleY) ? MulDiv(entry.Bounds.top - entry.Bounds.bottom, scaleY, 100) : heightOf(p);
        if (!(entry.EntryFlags & kEntryFit)) {
            if (entry.EntryFlags & kEntryCentre) {
                if (!onePage) {
                    if (mask & (PrnApplyCentre | PrnApplyScaleX | PrnApplyScaleY))
                        p = RECT{};
                    continue;
                }
                if (mask & (PrnApplyCentre | PrnApplyScaleX)) {
                    p.left = (job->PaperWidth - w) / 2;
                    p.right = (w + job->PaperWidth) / 2;
                }
                if (mask & (PrnApplyCentre | PrnApplyScaleY)) {
                    p.top = (job->PaperHeight - h) / 2;
                    p.bottom = (h + job->PaperHeight) / 2;
                }
            } else if (onePage) {
                if (mask & PrnApplyOrigin) {
                    p.left = origin.x;
                    p.top = origin.y;
                }
                p.right = p.left + w;
                p.bottom = p.top + h;
            }
        } else if (mask & PrnApplyFit) {
            const RECT source = onPaper(job, entry.Bounds);
            PrnFitToPrintable(job, &source, &p, (entry.EntryFlags & kEntryKeep) ? 1 : 0);
        }
    }
}

void PrnPlaceApplyToAll(PrintJobBlock* job, PreviewState* state)
{
    const PrintPageEntry* entry = PrnPlaceCurrentEntry(job, state);
    if (!entry)
        return;
    const RECT& r = state->ImageRect;
    const LONG scaleX = PrnPlacePercent(widthOf(r), widthOf(state->NaturalRect));
    const LONG scaleY = (entry->EntryFlags & kEntryKeep) ? scaleX : PrnPlacePercent(heightOf(r), heightOf(state->NaturalRect));
    const DWORD bits = entry->EntryFlags;
    PrnPlaceApplyToPages(job, state, POINT{r.left, r.top}, scaleX, scaleY, (bits & kEntryCentre) ? 1 : 0,
                         (bits & kEntryFit) ? 1 : 0, (bits & kEntryKeep) ? 1 : 0, PrnApplyAll);
}

int PrnPlaceSelectionState(PrintJobBlock* job, PreviewState* state, int bit)
{
    int on = 0, off = 0;
    for (LONG i = 0; i < state->ItemCount; ++i) {
        const PreviewItem& item = state->Items[static_cast<size_t>(i)];
        if (!item.IsSelected || item.Page < 0 || item.Page >= job->PageCount || !job->Pages)
            continue;
        const PrintPageEntry& entry = job->Pages[PrnFindPageEntry(job, job->PageList[item.Page])];
        ((entry.EntryFlags >> bit) & 1) ? ++on : ++off;
    }
    if (on && off)
        return 2;
    return on ? 1 : 0;
}

void PrnPlaceSetSelected(PrintJobBlock* job, PreviewState* state, int bit, int value)
{
    for (LONG i = 0; i < state->ItemCount; ++i) {
        const PreviewItem& item = state->Items[static_cast<size_t>(i)];
        if (!item.IsSelected || item.Page < 0 || item.Page >= job->PageCount || !job->Pages)
            continue;
        PrintPageEntry& entry = job->Pages[PrnFindPageEntry(job, job->PageList[item.Page])];
        entry.EntryFlags = value ? (entry.EntryFlags | (1u << bit)) : (entry.EntryFlags & ~(1u << bit));
    }
}

int PrnPlaceNoneSelected(PrintJobBlock* job, PreviewState* state)
{
    if (PrnPlaceOnePageSheet(job))
        return 0;
    for (LONG i = 0; i < state->ItemCount; ++i)
        if (state->Items[static_cast<size_t>(i)].IsSelected)
            return 0;
    state->Selected = -1;
    return 1;
}

void PrnPlaceInit(PrintJobBlock* job, PreviewState* state, int reset, int natural)
{
    PrintPageEntry* entry = PrnPlaceCurrentEntry(job, state);
    if (!entry)
        return;
    if (!PrnPlaceOnePageSheet(job)) {
        state->NeedsRelayout = 1;
        PrnPlaceApplyLimits(state);
        return;
    }
    state->NaturalRect = onPaper(job, entry->Bounds);
    if (!reset) {
        state->ImageRect = entry->Placement;
        if (isEmpty(state->ImageRect)) {
            state->ImageRect = state->NaturalRect;
            reset = 1;
        }
    } else if (natural) {
        state->ImageRect = state->NaturalRect;
    } else {
        moveTo(&state->ImageRect, state->NaturalRect.left, state->NaturalRect.top);
    }
    if (reset) {
        if (entry->EntryFlags & kEntryFit)
            PrnFitToPrintable(job, &state->NaturalRect, &state->ImageRect, (entry->EntryFlags & kEntryKeep) ? 1 : 0);
        else if (entry->EntryFlags & kEntryCentre)
            PrnPlaceCentre(job, state);
        else if (tiling(job))
            moveTo(&state->ImageRect, job->PrintableLeft, job->PrintableTop);
        entry->Placement = state->ImageRect;
        if (tiling(job))
            PrnPlaceRetile(job, state);
    }
    PrnPlaceApplyLimits(state);
}
