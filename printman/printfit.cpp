// Printed-area fitting.
#include "printman/printfit.h"

#include "printman/sheetlayout.h"

#include <cmath>
#include <cstdlib>

namespace {

constexpr LONG kMarkMargin = 127000;

bool emptyRect(const WorldRect& r)
{
    return !(r.left < r.right && r.bottom < r.top);
}

} // namespace

void PrnFitToPrintable(const PrintJobBlock* job, const RECT* source, RECT* out, int keepAspect)
{
    out->left = (job->PaperWidth - job->PrintableWidth) / 2;
    out->top = (job->PaperHeight - job->PrintableHeight) / 2;
    out->right = out->left + job->PrintableWidth;
    out->bottom = out->top + job->PrintableHeight;
    if (!keepAspect || !source || source->right == source->left || out->right == out->left)
        return;
    double r = double(source->bottom - source->top) / double(source->right - source->left);
    double q = double(out->bottom - out->top) / double(out->right - out->left);
    if (std::fabs(r) <= std::fabs(q)) {
        LONG d = static_cast<LONG>(r * (out->right - out->left)) - (out->bottom - out->top);
        LONG half = d / 2;
        out->top -= half;
        out->bottom += half;
    } else if (r != 0) {
        LONG d = (out->right - out->left) - static_cast<LONG>((out->bottom - out->top) / r);
        LONG half = d / 2;
        out->left += half;
        out->right -= half;
    }
}

void PrnScaleRectFrom(WorldRect* rect, double scale, POINT origin)
{
    rect->left = static_cast<LONG>((rect->left - double(origin.x)) * scale);
    rect->right = static_cast<LONG>((rect->right - double(origin.x)) * scale);
    rect->top = static_cast<LONG>((rect->top - double(origin.y)) * scale);
    rect->bottom = static_cast<LONG>((rect->bottom - double(origin.y)) * scale);
}

void PrnUnionRect(WorldRect* destination, const WorldRect* source)
{
    if (emptyRect(*destination))
        *destination = *source;
    else
        WorldRectUnion(destination, source);
}

void PrnUnionRectInflated(WorldRect* destination, const WorldRect* source)
{
    WorldRect grown{source->left - kMarkMargin, source->top + kMarkMargin, source->right + kMarkMargin,
                    source->bottom - kMarkMargin};
    PrnUnionRect(destination, &grown);
}

void PrnFitAspect(WorldRect* rect, const WorldRect* model)
{
    double modelW = double(model->right) - model->left;
    double rectW = double(rect->right) - rect->left;
    if (modelW == 0 || rectW == 0)
        return;
    double mr = (double(model->bottom) - model->top) / modelW;
    double rr = (double(rect->bottom) - rect->top) / rectW;
    if (std::fabs(mr) < std::fabs(rr)) {
        if (mr == 0)
            return;
        LONG newWidth = static_cast<LONG>((double(rect->bottom) - rect->top) / mr);
        LONG d = newWidth - (rect->right - rect->left);
        rect->left -= d / 2;
        rect->right = rect->left + newWidth;
    } else {
        LONG newHeight = static_cast<LONG>(mr * rectW);
        LONG d = newHeight - (rect->bottom - rect->top);
        rect->top -= d / 2;
        rect->bottom = rect->top + newHeight;
    }
}

namespace {

// The entry's placement in world units; false when it has none.
bool placementOnPaper(const PrintJobBlock* job, const PrintPageEntry* entry, WorldRect* out)
{
    const RECT& p = entry->Placement;
    if (p.right <= p.left || p.bottom <= p.top)
        return false;
    *out = WorldRect{p.left - job->PaperWidth / 2, job->PaperHeight / 2 - p.top, p.right - job->PaperWidth / 2,
                     job->PaperHeight / 2 - p.bottom};
    return true;
}

// The rectangle's size about the origin.
WorldRect centred(const WorldRect& r)
{
    const LONG w = r.right - r.left;
    const LONG h = r.top - r.bottom;
    return WorldRect{-w / 2, h / 2, -w / 2 + w, h / 2 - h};
}

} // namespace

void PrnPageTarget(const PrintJobBlock* job, const PrintPageEntry* entry, WorldRect* source, WorldRect* target)
{
    *source = entry->Bounds;
    if (placementOnPaper(job, entry, target))
        return;
    if (entry->EntryFlags & 2) {
        *target = WorldRect{-job->PrintableWidth / 2, job->PrintableHeight / 2,
                            -job->PrintableWidth / 2 + job->PrintableWidth,
                            job->PrintableHeight / 2 - job->PrintableHeight};
        if (entry->EntryFlags & 4)
            PrnFitAspect(source, target);
        return;
    }
    *target = (entry->EntryFlags & 1) ? centred(*source) : *source;
}

void PrnCellPageTarget(const PrintJobBlock* job, const PrintPageEntry* entry, WorldRect* source, WorldRect* target)
{
    *source = entry->Bounds;
    if (entry->EntryFlags & 2) {
        *target = job->PageRect;
        if (entry->EntryFlags & 4)
            PrnFitAspect(source, target);
        return;
    }
    if (placementOnPaper(job, entry, target))
        return;
    *target = (job->Flags2 & PrnFlag2Centre) ? centred(*source) : *source;
}

void PrnPrintedBounds(const PrintJobBlock* job, WorldRect* out)
{
    *out = WorldRect{};
    if (!job->Layout)
        return;
    SheetLayout walk = PrnLayoutWalkCopy(job->Layout.get());
    SheetCursor sheet;
    CellCursor cell;
    DWORD f2 = job->Flags2;
    auto bit = [f2](int n) { return (f2 >> n) & 1; };
    while (PrnLayoutNextSheet(&walk, &sheet)) {
        while (PrnLayoutNextCell(&walk, &cell)) {
            if (cell.PageIndex == PrnCellGroupMarks) {
                if ((bit(16) && !bit(18)) || bit(19) || bit(20) || bit(21))
                    PrnUnionRectInflated(out, &cell.Rect);
                else if (bit(16) && bit(18))
                    PrnUnionRect(out, &cell.Rect);
            } else if (cell.PageIndex == PrnCellSheetMarks) {
                if (bit(15))
                    PrnUnionRectInflated(out, &cell.Rect);
            } else if (cell.PageIndex >= 0 && cell.PageIndex < job->PageCount && job->Pages) {
                LONG index = (f2 & PrnFlag2Tile) ? 0 : cell.PageIndex;
                WorldRect source, target;
                if (PrnJobIsOneUp(job)) {
                    PrnPageTarget(job, &job->Pages[index], &source, &target);
                } else {
                    target = cell.Rect;
                }
                WorldRect ordered{std::min(target.left, target.right), std::max(target.top, target.bottom),
                                  std::max(target.left, target.right), std::min(target.top, target.bottom)};
                PrnUnionRect(out, &ordered);
            }
        }
    }
}

void PrnFitPrintedArea(const PrintJobBlock* job, double* scale, POINT* origin)
{
    WorldRect r;
    PrnPrintedBounds(job, &r);
    double w = std::fabs(double(r.right) - r.left);
    double h = std::fabs(double(r.top) - r.bottom);
    if (w == 0 || h == 0)
        return;
    double pw = std::abs(2 * (job->PrintableWidth / 2));
    double ph = std::abs(2 * (job->PrintableHeight / 2));
    *scale = std::min(pw / w, ph / h);
    *origin = POINT{static_cast<LONG>((double(r.left) + r.right) / 2), static_cast<LONG>((double(r.top) + r.bottom) / 2)};
}
