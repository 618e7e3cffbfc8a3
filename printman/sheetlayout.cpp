// Sheet layouts and their cursors.
#include "printman/sheetlayout.h"


#include <algorithm>
#include <cmath>
#include <new>

namespace {

LONG width(const WorldRect& r)
{
    return r.right - r.left;
}

LONG height(const WorldRect& r)
{
    return r.top - r.bottom;
}

} // namespace

SheetLayout* PrnLayoutNew()
{
    return new (std::nothrow) SheetLayout;
}

void PrnLayoutFree(SheetLayout* layout)
{
    delete layout;
}

SheetLayout* PrnLayoutDuplicate(const SheetLayout* layout)
{
    return layout ? new (std::nothrow) SheetLayout(*layout) : nullptr;
}

SIZE PrnLayoutGroupSize(const PrintJobBlock* job)
{
    LONG w = width(job->PageRect);
    LONG h = height(job->PageRect);
    switch (job->LayoutType) {
    case 2: case 3: return SIZE{2 * w + job->GutterX, h};
    case 4: return SIZE{w, 2 * h + job->GutterY};
    case 5: case 6: return SIZE{2 * w + job->GutterX, 2 * h + job->GutterY};
    case 7: return SIZE{3 * w + job->GutterX, h};
    default: return SIZE{w, h};
    }
}

void PrnComputeNupMargins(PrintJobBlock* job)
{
    SIZE group = PrnLayoutGroupSize(job);
    LONG across = std::max<LONG>(job->PagesAcross, 1);
    LONG down = std::max<LONG>(job->PagesDown, 1);
    double w = group.cx;
    double h = group.cy;
    if (w > 0 && h > 0) {
        double sx = (job->PaperWidth - double(job->GutterX) * (across - 1)) / (w * across);
        double sy = (job->PaperHeight - double(job->GutterY) * (down - 1)) / (h * down);
        double s = std::min(sx, sy);
        if (s < 1.0 && !job->NupRequested) {
            w = std::trunc(w * s);
            h = std::trunc(h * s);
        }
    }
    LONG horizontal = static_cast<LONG>((job->PaperWidth - double(job->GutterX) * (across - 1) - w * across) / 2);
    LONG vertical = static_cast<LONG>((job->PaperHeight - double(job->GutterY) * (down - 1) - h * down) / 2);
    job->MarginLeft = job->MarginRight = std::max<LONG>(horizontal, 0);
    job->MarginTop = job->MarginBottom = std::max<LONG>(vertical, 0);
}

LONG PrnLayoutGap(LONG start, LONG count, LONG size, LONG length)
{
    LONG gap = count >= 2 ? (length - count * size) / (count - 1) : start;
    return gap < 1 ? 0 : gap;
}

void PrnLayoutDescribe(SheetLayoutSpec* spec, PrintJobBlock* job)
{
    *spec = SheetLayoutSpec{};
    if (job->MarginsComputed)
        PrnComputeNupMargins(job);
    spec->MarginLeft = job->MarginLeft;
    spec->MarginTop = job->MarginTop;
    spec->MarginRight = job->MarginRight;
    spec->MarginBottom = job->MarginBottom;
    job->MarginLeft = std::max(job->MarginLeft, job->PrintableLeft / 2);
    job->MarginRight = std::max(job->MarginRight, job->PrintableLeft / 2);
    job->MarginTop = std::max(job->MarginTop, job->PrintableTop / 2);
    job->MarginBottom = std::max(job->MarginBottom, job->PrintableTop / 2);
    spec->PaperRect = WorldRect{-job->PaperWidth / 2, job->PaperHeight / 2, job->PaperWidth / 2, -job->PaperHeight / 2};
    spec->PageRect = job->PageRect;
    spec->GutterX = job->GutterX;
    spec->GutterY = job->GutterY;
    spec->PageCount = job->PageCount;
    spec->PrinterDuplex = (job->DeviceCaps & PrnCapsDuplex) ? 1 : 0;
    // Copies count here only when the printer does not make them (the driver's copies, or the
    // copy count that the router gave a PostScript printer, which leaves Copies at 1).
    bool driverCopies = (job->DeviceCaps & PrnCapsDriverCopies) && !(job->Flags & PrnFlagCollate);
    spec->Copies = driverCopies ? 1 : std::max<LONG>(job->Copies, 1);
    spec->Collate = spec->Copies > 1 && (job->Flags & PrnFlagCollate) ? 1 : 0;
    spec->Tiling = (job->Flags2 & PrnFlag2Tile) ? 1 : 0;
    spec->MarginsComputed = job->MarginsComputed;
    spec->NupRequested = job->NupRequested;
}

int PrnLayoutSetType(SheetLayoutSpec* spec, LONG layoutType, LONG rows, LONG columns)
{
    spec->GroupsAcross = std::max<LONG>(columns, 1);
    spec->GroupsDown = std::max<LONG>(rows, 1);
    if (spec->Tiling) {
        spec->TemplateCode = 1;
        spec->TemplateAcross = spec->TemplateDown = 1;
        spec->PaperRect = spec->PageRect;
        return 1;
    }
    // FIXME: the fold templates of layouts 2 to 7, layout 9 and custom layouts come from the
    // PostScript engine's layout code, which is not built yet.
    if (layoutType != 1)
        return 0;
    spec->TemplateCode = 1;
    spec->TemplateAcross = spec->TemplateDown = 1;
    return 1;
}

int PrnLayoutBuild(SheetLayout* layout, const SheetLayoutSpec* spec)
{
    if (!layout || !spec || spec->TemplateCode != 1)
        return 0;
    SheetLayout plan;
    plan.PaperRect = spec->PaperRect;
    plan.PageCount = std::max<LONG>(spec->PageCount, 0);
    plan.Copies = std::max<LONG>(spec->Copies, 1);
    plan.LayoutFlags = (spec->SameOrder ? PrnLayoutSameOrder : 0) | (spec->PrinterDuplex ? PrnLayoutPrinterDuplex : 0) |
                       (spec->Collate ? PrnLayoutCollate : 0);
    LONG marginRight = spec->NupRequested ? 0 : spec->MarginRight;
    LONG marginBottom = spec->NupRequested ? 0 : spec->MarginBottom;
    LONG availableW = width(spec->PaperRect) - spec->MarginLeft - marginRight;
    LONG availableH = height(spec->PaperRect) - spec->MarginTop - marginBottom;
    LONG across = spec->GroupsAcross;
    LONG down = spec->GroupsDown;
    LONG groupW = width(spec->PageRect);
    LONG groupH = height(spec->PageRect);
    if (groupW <= 0 || groupH <= 0)
        return 0;
    if (!spec->NupRequested) {
        double sx = (availableW - double(spec->GutterX) * (across - 1)) / (double(groupW) * across);
        double sy = (availableH - double(spec->GutterY) * (down - 1)) / (double(groupH) * down);
        if (sx < 1.0 || sy < 1.0) {
            double s = std::min(sx, sy);
            groupW = static_cast<LONG>(groupW * s);
            groupH = static_cast<LONG>(groupH * s);
        }
    }
    plan.GroupWidth = groupW;
    plan.GroupHeight = groupH;
    LONG groups = across * down;
    plan.PagesPerSheet = groups;
    plan.CellsPerSheet = 2 * groups + 1;
    LONG perSheet = spec->SameOrder ? 1 : groups;
    plan.SheetCount = (plan.PageCount + perSheet - 1) / perSheet;
    plan.CellCount = plan.CellsPerSheet * plan.SheetCount;
    plan.FrontCells.assign(static_cast<size_t>(plan.CellCount), PrnCellEntry{});
    plan.FrontRects.assign(static_cast<size_t>(plan.CellsPerSheet), WorldRect{});

    // Groups row by row from the top, left to right; the rows stand on the bottom margin plus
    // what height is left over.
    LONG leftover = std::max<LONG>(availableH - (down * groupH + (down - 1) * spec->GutterY), 0);
    LONG baseY = spec->PaperRect.bottom + (spec->NupRequested ? 0 : spec->MarginBottom) + leftover;
    for (LONG row = 0; row < down; ++row) {
        LONG bottom = baseY + (down - 1 - row) * (groupH + spec->GutterY);
        for (LONG column = 0; column < across; ++column) {
            LONG left = spec->PaperRect.left + spec->MarginLeft + column * (groupW + spec->GutterX);
            WorldRect rect{left, bottom + groupH, left + groupW, bottom};
            LONG group = row * across + column;
            plan.FrontRects[static_cast<size_t>(group)] = rect;          // the page cell
            plan.FrontRects[static_cast<size_t>(groups + group)] = rect; // its marks cell
        }
    }
    const WorldRect& first = plan.FrontRects.front();
    const WorldRect& lastPage = plan.FrontRects[static_cast<size_t>(groups - 1)];
    plan.SheetBounds = WorldRect{first.left, first.top, lastPage.right, lastPage.bottom};
    plan.FrontRects.back() = plan.SheetBounds;

    LONG nextPage = 0;
    for (LONG sheet = 0; sheet < plan.SheetCount; ++sheet) {
        PrnCellEntry* cells = plan.FrontCells.data() + sheet * plan.CellsPerSheet;
        for (LONG cell = 0; cell < groups; ++cell) {
            if (spec->SameOrder)
                cells[cell].PageIndex = sheet < plan.PageCount ? sheet : PrnCellEmpty;
            else
                cells[cell].PageIndex = nextPage < plan.PageCount ? nextPage++ : PrnCellEmpty;
            cells[groups + cell].PageIndex = PrnCellGroupMarks;
        }
        cells[plan.CellsPerSheet - 1].PageIndex = PrnCellSheetMarks;
    }
    plan.SheetIndex = -1;
    plan.CopyIndex = 0;
    plan.Side = 0;
    *layout = std::move(plan);
    return 1;
}

int PrnLayoutNextSheet(SheetLayout* layout, SheetCursor* cursor)
{
    bool collate = (layout->LayoutFlags & PrnLayoutCollate) != 0;
    if (layout->Copies > 1 && !collate && layout->CopyIndex < layout->Copies - 1 && layout->SheetIndex >= 0) {
        ++layout->CopyIndex;
    } else {
        ++layout->SheetIndex;
        if (layout->Copies > 1 && !collate)
            layout->CopyIndex = 0;
        if (collate && layout->CopyIndex < layout->Copies - 1 && layout->SheetIndex >= layout->SheetCount) {
            layout->SheetIndex = 0;
            ++layout->CopyIndex;
        }
    }
    // The last sheet is the last copy of it, collated or not.
    bool lastCopy = layout->Copies <= 1 || layout->CopyIndex == layout->Copies - 1;
    cursor->Last = (layout->SheetIndex + 1 == layout->SheetCount) && lastCopy ? 1 : 0;
    cursor->First = layout->SheetIndex == 0 ? 1 : 0;
    cursor->Index = layout->SheetIndex;
    cursor->Rect = layout->PaperRect;
    layout->CellIndex = 0;
    return layout->SheetIndex < layout->SheetCount ? 1 : 0;
}

int PrnLayoutNextCell(SheetLayout* layout, CellCursor* cursor)
{
    if (layout->CellIndex >= layout->CellsPerSheet) {
        layout->CellIndex = 0;
        return 0;
    }
    LONG global = layout->CellIndex + layout->CellsPerSheet * layout->SheetIndex;
    if (global < 0 || global >= layout->CellCount)
        return 0;
    const PrnCellEntry& entry = layout->FrontCells[static_cast<size_t>(global)];
    cursor->PageIndex = entry.PageIndex;
    cursor->Rotation = entry.Rotation;
    cursor->GlobalIndex = global;
    cursor->Rect = layout->FrontRects[static_cast<size_t>(layout->CellIndex)];
    if (entry.Rotation == 180) {
        std::swap(cursor->Rect.left, cursor->Rect.right);
        std::swap(cursor->Rect.top, cursor->Rect.bottom);
    }
    if (layout->CellIndex >= layout->PagesPerSheet && layout->CellIndex < 2 * layout->PagesPerSheet)
        cursor->MarksPage = layout->FrontCells[static_cast<size_t>(global - layout->PagesPerSheet)].PageIndex;
    ++layout->CellIndex;
    return 1;
}

SheetLayout PrnLayoutWalkCopy(const SheetLayout* layout)
{
    SheetLayout walk = *layout;
    walk.SheetIndex = -1;
    walk.CopyIndex = 0;
    walk.Copies = 1;
    return walk;
}
