// Sheet layouts and their cursors.
#include "printman/sheetlayout.h"

#include "printman/imposition.h"
#include "printman/printrequest.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <new>

namespace {

constexpr LONG kLargestCustomGrid = 32;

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
    case PrnLayoutCustom:
        return SIZE{w * job->CustomLayout.Across + job->GutterX, h * job->CustomLayout.Down + job->GutterY};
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
    spec->SameOrder = job->LayoutOption;
    spec->SheetOption = job->Request ? job->Request->SheetOption : 1;
    if (job->LayoutType == PrnLayoutCustom) {
        const CustomLayout& custom = job->CustomLayout;
        spec->TemplateAcross = std::clamp<LONG>(custom.Across, 1, kLargestCustomGrid);
        spec->TemplateDown = std::clamp<LONG>(custom.Down, 1, kLargestCustomGrid);
        spec->TemplateGapX = custom.GapAcross;
        spec->TemplateGapY = custom.GapDown;
        spec->TemplateOptionB = custom.TwoSided ? 0 : 1;
        spec->CustomFront = custom.FrontCells;
        if (custom.TwoSided)
            spec->CustomBack = custom.BackCells;
    }
}

int PrnLayoutSetType(SheetLayoutSpec* spec, LONG layoutType, LONG rows, LONG columns)
{
    spec->GroupsAcross = std::max<LONG>(columns, 1);
    spec->GroupsDown = std::max<LONG>(rows, 1);
    if (spec->Tiling) {
        spec->TemplateCode = LayOnePage;
        spec->TemplateAcross = spec->TemplateDown = 1;
        spec->PaperRect = spec->PageRect;
        return 1;
    }
    // Layout type: template code, its grid and whether it prints on one side only.
    struct Template {
        LONG type, code, across, down, oneSided;
    };
    static const Template templates[] = {
        {1, LayOnePage, 1, 1, 1},     {2, LayBook, 2, 1, 1},        {3, LayBook, 2, 1, 0},
        {4, LayStackedPair, 1, 2, 1}, {5, LayFourTurnedA, 2, 2, 1}, {6, LayFourTurnedB, 2, 2, 1},
        {7, LayThreeAcross, 3, 1, 1}, {9, LayFreePlacement, 1, 1, 1},
    };
    if (layoutType == PrnLayoutCustom) {
        // The custom layout's grid and gaps were copied into the spec (PrnLayoutDescribe); the
        // gaps widen its group.
        spec->TemplateCode = LayCustom;
        return 1;
    }
    for (const Template& t : templates) {
        if (t.type != layoutType)
            continue;
        spec->TemplateGapX = spec->TemplateGapY = 0;
        spec->TemplateCode = t.code;
        spec->TemplateAcross = t.across;
        spec->TemplateDown = t.down;
        spec->TemplateOptionB = t.oneSided;
        return 1;
    }
    return 0;
}

namespace {

// The template's settings of a spec.
LaySettings templateSettings(const SheetLayoutSpec* spec)
{
    LaySettings s;
    s.LayoutType = spec->TemplateCode;
    s.Columns = spec->TemplateAcross;
    s.Rows = spec->TemplateDown;
    s.OneSided = spec->TemplateOptionB;
    s.Book = spec->SheetOption;
    s.GutterX = spec->TemplateGapX;
    s.GutterY = spec->TemplateGapY;
    s.PageRect = spec->PageRect;
    s.PageCount = std::max<LONG>(spec->PageCount, 0);
    s.FrontOrder = spec->CustomFront;
    s.BackOrder = spec->CustomBack;
    return s;
}

void setCopies(SheetLayout* plan, const SheetLayoutSpec* spec)
{
    plan->Copies = std::max<LONG>(spec->Copies, 1);
    plan->LayoutFlags = (spec->SameOrder ? PrnLayoutSameOrder : 0) | (spec->PrinterDuplex ? PrnLayoutPrinterDuplex : 0) |
                        (spec->Collate ? PrnLayoutCollate : 0);
}

// Free placement keeps the cells as they were placed; only the number of sheets follows the
// pages. A layout that has no cells yet gets one, the page centred on the paper and shrunk to fit.
int buildFreePlacement(SheetLayout* layout, const SheetLayoutSpec* spec)
{
    const bool fresh = layout->PagesPerSheet < 1;
    SheetLayout plan;
    try {
        plan = *layout;
    } catch (const std::bad_alloc&) {
        return 0;
    }
    setCopies(&plan, spec);
    plan.PaperRect = spec->PaperRect;
    plan.PageCount = std::max<LONG>(spec->PageCount, 0);
    if (!LayRebuild(&plan, fresh ? 1 : plan.PagesPerSheet, spec->SameOrder, plan.TwoSided))
        return 0;
    if (fresh) {
        const double pw = width(spec->PageRect), ph = height(spec->PageRect);
        const double scale = pw > 0 && ph > 0 ? std::min({1.0, width(spec->PaperRect) / pw, height(spec->PaperRect) / ph})
                                              : 1.0;
        const LONG w = static_cast<LONG>(pw * scale), h = static_cast<LONG>(ph * scale);
        LaySetCellRect(&plan, 0, WorldRect{-w / 2, h - h / 2, w - w / 2, -(h / 2)});
    }
    plan.SheetIndex = -1;
    plan.CopyIndex = 0;
    plan.CellIndex = 0;
    plan.Side = (plan.LayoutFlags & PrnLayoutPrinterDuplex) && plan.TwoSided ? 1 : 0;
    *layout = std::move(plan);
    return 1;
}

// The page order of one side: every group of a sheet takes the template's cells of that sheet
// (same order), or the template's entries are dealt out over the page cells of the sheets.
void dealPages(std::vector<PrnCellEntry>& cells, const std::vector<PrnCellEntry>& entries, const SheetLayout& plan,
               LONG templateCells, LONG groups, bool sameOrder)
{
    const size_t count = entries.size();
    for (LONG sheet = 0; sheet < plan.SheetCount; ++sheet) {
        PrnCellEntry* row = cells.data() + sheet * plan.CellsPerSheet;
        for (LONG cell = 0; cell < plan.PagesPerSheet; ++cell) {
            const size_t from = sameOrder ? static_cast<size_t>(sheet * templateCells + cell % templateCells)
                                          : static_cast<size_t>(sheet * plan.PagesPerSheet + cell);
            row[cell] = from < count ? entries[from] : PrnCellEntry{};
        }
        for (LONG group = 0; group < groups; ++group)
            row[plan.PagesPerSheet + group].PageIndex = PrnCellGroupMarks;
        row[plan.CellsPerSheet - 1].PageIndex = PrnCellSheetMarks;
    }
}

// The rectangles of one side: the template's cells moved into every group, the group marks
// cells on the groups and the sheet marks cell around the pages.
void placeCells(std::vector<WorldRect>& rects, const std::vector<WorldRect>& templateRects,
                const std::vector<WorldRect>& groupRects, const SheetLayout& plan)
{
    const size_t g = templateRects.size();
    rects.assign(static_cast<size_t>(plan.CellsPerSheet), WorldRect{});
    for (size_t group = 0; group < groupRects.size(); ++group) {
        const WorldRect& at = groupRects[group];
        for (size_t i = 0; i < g; ++i) {
            WorldRect r = templateRects[i];
            WorldRectOffset(&r, at.left, at.bottom);
            rects[group * g + i] = r;
        }
        rects[static_cast<size_t>(plan.PagesPerSheet) + group] = at;
    }
    const WorldRect& first = rects.front();
    const WorldRect& lastPage = rects[static_cast<size_t>(plan.PagesPerSheet) - 1];
    rects.back() = WorldRect{first.left, first.top, lastPage.right, lastPage.bottom};
}

} // namespace

int PrnLayoutBuild(SheetLayout* layout, const SheetLayoutSpec* spec)
{
    if (!layout || !spec)
        return 0;
    if (spec->TemplateCode == LayFreePlacement)
        return buildFreePlacement(layout, spec);
    LaySettings settings = templateSettings(spec);
    const LONG marginRight = spec->NupRequested ? 0 : spec->MarginRight;
    const LONG marginBottom = spec->NupRequested ? 0 : spec->MarginBottom;
    const LONG availableW = width(spec->PaperRect) - spec->MarginLeft - marginRight;
    const LONG availableH = height(spec->PaperRect) - spec->MarginTop - marginBottom;
    const LONG across = std::max<LONG>(spec->GroupsAcross, 1);
    const LONG down = std::max<LONG>(spec->GroupsDown, 1);
    SIZE group = LaySheetSizeForPage(&settings);
    if (group.cx <= 0 || group.cy <= 0)
        return 0;
    if (!spec->NupRequested) {
        const double sx = (availableW - double(spec->GutterX) * (across - 1)) / (double(group.cx) * across);
        const double sy = (availableH - double(spec->GutterY) * (down - 1)) / (double(group.cy) * down);
        if (sx < 1.0 || sy < 1.0) {
            const double s = std::max(std::min(sx, sy), 0.0);
            group.cx = static_cast<LONG>(group.cx * s);
            group.cy = static_cast<LONG>(group.cy * s);
        }
    }
    const WorldRect groupRect{0, group.cy, group.cx, 0};
    std::unique_ptr<LayTable, void (*)(LayTable*)> table(LayTableCreate(), LayTableFree);
    if (!table || !LayTableBuild(table.get(), groupRect, &settings))
        return 0;
    const LONG g = table->CellsPerSide;
    const LONG groups = across * down;
    SheetLayout plan;
    setCopies(&plan, spec);
    plan.PaperRect = spec->PaperRect;
    // The page count of the template: the book layout may have put a blank page first.
    plan.PageCount = settings.PageCount;
    plan.GroupWidth = table->InnerWidth;
    plan.GroupHeight = table->InnerHeight;
    plan.PagesPerSheet = g * groups;
    plan.CellsPerSheet = (g + 1) * groups + 1;
    const LONG perSheet = spec->TemplateAcross * spec->TemplateDown * (spec->SameOrder ? 1 : groups);
    plan.SheetCount = perSheet > 0 ? (plan.PageCount + perSheet - 1) / perSheet : 0;
    plan.TwoSided = table->TwoSided;
    if (plan.TwoSided)
        plan.SheetCount = (plan.SheetCount + 1) / 2;
    plan.CellCount = plan.CellsPerSheet * plan.SheetCount;
    try {
        std::vector<WorldRect> groupRects(static_cast<size_t>(groups));
        const WorldRect margins{spec->MarginLeft, spec->MarginTop, marginRight, marginBottom};
        LayComputeCellGrid(groupRects.data(), spec->PaperRect, margins, availableH, across, down, groupRect,
                           spec->GutterX, spec->GutterY, spec->NupRequested != 0, false);
        plan.FrontCells.assign(static_cast<size_t>(plan.CellCount), PrnCellEntry{});
        placeCells(plan.FrontRects, table->FrontRects, groupRects, plan);
        dealPages(plan.FrontCells, table->FrontEntries, plan, g, groups, spec->SameOrder != 0);
        if (plan.TwoSided) {
            plan.BackCells.assign(static_cast<size_t>(plan.CellCount), PrnCellEntry{});
            placeCells(plan.BackRects, table->BackRects, groupRects, plan);
            dealPages(plan.BackCells, table->BackEntries, plan, g, groups, spec->SameOrder != 0);
        }
    } catch (const std::bad_alloc&) {
        return 0;
    }
    plan.SheetBounds = plan.FrontRects.back();
    plan.SheetIndex = -1;
    plan.CopyIndex = 0;
    plan.Side = spec->PrinterDuplex && plan.TwoSided ? 1 : 0;
    *layout = std::move(plan);
    return 1;
}

int PrnLayoutBuildForJob(PrintJobBlock* job)
{
    if (!job->Layout)
        return 0;
    SheetLayoutSpec spec;
    PrnLayoutDescribe(&spec, job);
    if (job->Flags2 & PrnFlag2Tile)
        spec.PageCount = std::max<LONG>(job->TileCount, 1);
    return PrnLayoutSetType(&spec, job->LayoutType, job->PagesDown, job->PagesAcross) &&
                   PrnLayoutBuild(job->Layout.get(), &spec)
               ? 1
               : 0;
}

int PrnLayoutNextSheet(SheetLayout* layout, SheetCursor* cursor)
{
    const bool collate = (layout->LayoutFlags & PrnLayoutCollate) != 0;
    const bool duplex = (layout->LayoutFlags & PrnLayoutPrinterDuplex) && layout->TwoSided;
    const bool uncollated = layout->Copies > 1 && !collate;
    // A duplex printer takes the copies of a sheet front and back together.
    if (uncollated && layout->CopyIndex < layout->Copies - 1 && layout->SheetIndex >= 0 &&
        (!duplex || layout->Side == 1)) {
        ++layout->CopyIndex;
        if (duplex)
            layout->Side = 0;
    } else if (duplex && layout->Side == 0 && layout->SheetIndex >= 0) {
        // The printer prints the back of a sheet right after its front.
        layout->Side = 1;
    } else {
        if (duplex) {
            ++layout->SheetIndex;
            layout->Side = 0;
        } else {
            ++layout->SheetIndex;
            // All fronts first, then the backs from the first sheet.
            if (layout->TwoSided && layout->Side == 0 && layout->SheetIndex >= layout->SheetCount) {
                layout->SheetIndex = 0;
                layout->Side = 1;
            }
        }
        if (uncollated)
            layout->CopyIndex = 0;
        if (collate && layout->CopyIndex < layout->Copies - 1 && layout->SheetIndex >= layout->SheetCount) {
            layout->SheetIndex = 0;
            layout->Side = 0;
            ++layout->CopyIndex;
        }
    }
    // The last sheet is the last copy of it, collated or not; a front is never last when a back
    // follows.
    const bool lastCopy = layout->Copies <= 1 || layout->CopyIndex == layout->Copies - 1;
    const bool front = layout->TwoSided && layout->Side == 0;
    cursor->Last = (layout->SheetIndex + 1 == layout->SheetCount) && lastCopy && !front ? 1 : 0;
    cursor->First = layout->SheetIndex == 0 && (!layout->TwoSided || layout->Side == 0) ? 1 : 0;
    cursor->Index = layout->SheetIndex;
    cursor->Rect = layout->PaperRect;
    layout->CellIndex = 0;
    return layout->SheetIndex < layout->SheetCount ? 1 : 0;
}

int PrnLayoutPrevSheet(SheetLayout* layout, SheetCursor* cursor)
{
    const bool duplex = (layout->LayoutFlags & PrnLayoutPrinterDuplex) && layout->TwoSided;
    if (duplex) {
        // The printer's order: the front of a sheet before its back.
        if (layout->Side == 1) {
            layout->Side = 0;
        } else {
            --layout->SheetIndex;
            layout->Side = 1;
        }
    } else {
        --layout->SheetIndex;
    }
    // Before the first sheet comes the last one: its front, or its back where the printer
    // prints the back last.
    if (layout->SheetIndex < 0) {
        layout->SheetIndex = std::max<LONG>(layout->SheetCount - 1, 0);
        layout->Side = duplex ? 1 : 0;
    }
    const bool back = layout->TwoSided && layout->Side == 1;
    cursor->First = layout->SheetIndex == 0 && !back ? 1 : 0;
    cursor->Last = layout->SheetCount == 1 && !layout->TwoSided ? 1 : 0;
    cursor->Index = layout->SheetIndex;
    cursor->Rect = layout->PaperRect;
    layout->CopyIndex = 0;
    layout->CellIndex = 0;
    return layout->SheetIndex <= 0 ? 1 : 0;
}

DWORD PrnLayoutEdgeFlags(const SheetLayout* layout, LONG rows, LONG columns)
{
    const LONG c = layout->PagesPerSheet;
    const LONG e = layout->CellIndex - 1;
    if (columns < 1 || rows < 1)
        return 0;
    DWORD flags = 0;
    if (c <= e && e < c + columns)
        flags |= PrnEdgeTop;
    if (c + columns * (rows - 1) <= e && e < c + rows * columns)
        flags |= PrnEdgeBottom;
    if ((e - c) % columns == 0)
        flags |= PrnEdgeLeft;
    if ((e + 1 - c) % columns == 0)
        flags |= PrnEdgeRight;
    return flags;
}

int PrnLayoutNextCell(SheetLayout* layout, CellCursor* cursor)
{
    if (layout->CellIndex >= layout->CellsPerSheet) {
        layout->CellIndex = 0;
        return 0;
    }
    const LONG global = layout->CellIndex + layout->CellsPerSheet * layout->SheetIndex;
    const bool back = layout->TwoSided && layout->Side == 1;
    const std::vector<PrnCellEntry>& cells = back ? layout->BackCells : layout->FrontCells;
    const std::vector<WorldRect>& rects = back ? layout->BackRects : layout->FrontRects;
    if (global < 0 || static_cast<size_t>(global) >= cells.size() ||
        static_cast<size_t>(layout->CellIndex) >= rects.size())
        return 0;
    const PrnCellEntry& entry = cells[static_cast<size_t>(global)];
    cursor->PageIndex = entry.PageIndex;
    cursor->Rotation = entry.Rotation;
    cursor->GlobalIndex = back ? -global - 1 : global;
    cursor->Rect = rects[static_cast<size_t>(layout->CellIndex)];
    if (entry.Rotation == 180) {
        std::swap(cursor->Rect.left, cursor->Rect.right);
        std::swap(cursor->Rect.top, cursor->Rect.bottom);
    }
    if (layout->CellIndex >= layout->PagesPerSheet && layout->CellIndex < 2 * layout->PagesPerSheet)
        cursor->MarksPage = cells[static_cast<size_t>(global - layout->PagesPerSheet)].PageIndex;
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
