// The print run and its page loop.
#include "printman/printrun.h"

#include "colour/colourfx.h"
#include "foundation/scaleddc.h"
#include "printman/duplex.h"
#include "printman/printfit.h"
#include "printman/printprofile.h"
#include "printman/printrequest.h"
#include "printman/psoutput.h"
#include "printman/reslist.h"
#include "printman/router.h"
#include "printman/sheetlayout.h"
#include "printman/ui/jobinfo.h"
#include "printman/ui/progress.h"
#include "udx/prnglue/paintimage.h"
#include "udx/prnglue/printersink.h"
#include "udx/sepglue/udx2sep.h"
#include "udx/udx.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr UINT kPrefMarksFollowPlacement = 12508;
// A client that prints its selection.
constexpr BYTE kClientKindSelection = 3;
// The request's dialog option that keeps the pages of a custom layout inside their cells.
constexpr DWORD kDialogClipCustomCells = 1u << 9;

// The device mapping of a printer-driver page: world units onto device pixels, y up, the paper's
// centre at the origin, moved by the job's offset.
void setPageMapping(PrintJobBlock* job)
{
    ScaledDC* sdc = job->Output;
    SdcSetMapMode(sdc, MM_ANISOTROPIC);
    SdcSetWindowExt(sdc, 254000, 254000, nullptr);
    SdcSetViewportExt(sdc, job->DpiX, -job->DpiY, nullptr);
    SdcSetViewportOrg(sdc, 0, 0, nullptr);
    SdcSetWindowOrg(sdc, -job->PaperWidth / 2 - job->OffsetX + job->PrintableLeft,
                    job->PaperHeight / 2 - job->PrintableTop - job->OffsetY, nullptr);
}

// Begins a picture clipped to the rectangle grown by `inset` on every side; true when it began.
bool beginFramedPicture(WUdxHead* pipeline, const WorldRect& rect, LONG inset)
{
    UdxClipShape header{};
    header.kind = UdxClipRect;
    header.rect.left = std::min(rect.left, rect.right) - inset;
    header.rect.right = std::max(rect.left, rect.right) + inset;
    header.rect.top = std::max(rect.top, rect.bottom) + inset;
    header.rect.bottom = std::min(rect.top, rect.bottom) - inset;
    return UdxBeginPicture(pipeline, &header, 1) == 0;
}

bool isPostScript(const PrintJobBlock* job)
{
    const int kind = PrnRouterKind(job);
    return kind == PrnOutputPsPrinter || kind == PrnOutputPsFile;
}

bool driverWithoutTiling(const PrintJobBlock* job)
{
    return PrnRouterKind(job) == PrnOutputDriver && !(job->Flags2 & PrnFlag2Tile) && job->Output;
}

// Where a rectangle of the sheet prints when the job scales everything it prints into the
// printable area; false (and the rectangle as it was) when it does not.
bool scaledIntoPrintable(const PrintJobBlock* job, WorldRect* rect)
{
    if (!(job->Flags2 & PrnFlag2ScaleToPrintable))
        return false;
    double scale = 1.0;
    POINT origin{0, 0};
    PrnFitPrintedArea(job, &scale, &origin);
    PrnScaleRectFrom(rect, scale, origin);
    return true;
}

// Draws one page cell.
void drawPageCell(PrintJobBlock* job, PrintRequest* temporary, const CellCursor& cell, LONG* lastPage)
{
    bool tiling = (job->Flags2 & PrnFlag2Tile) != 0;
    LONG index = tiling ? 0 : cell.PageIndex;
    if (index < 0 || index >= job->PageCount || !job->Pages)
        return;
    LONG page = tiling ? 1 : job->PageList[index];
    *lastPage = page;
    job->PsState->CurrentPage = page;
    PrintPageEntry& entry = job->Pages[PrnFindPageEntry(job, page)];
    // The tiled area stays what the run made it; the tiles are cut from it.
    if (!tiling)
        job->PrintArea = entry.Bounds;
    WUdxHead* pipeline = job->Pipeline;
    int pushed = 0;
    bool picture = false;
    WorldRect source, target;
    if (PrnJobIsOneUp(job)) {
        PrnPageTarget(job, &entry, &source, &target);
        // A placed page is tiled where the run moved it: from the printable area's corner.
        const RECT& p = entry.Placement;
        if (tiling && !PrnRectIsEmpty(p.left, p.top, p.right, p.bottom))
            target = job->PrintArea;
        if (job->FramePages)
            picture = beginFramedPicture(pipeline, target, job->FrameInset);
        if (PrnJobOutputKind(job) != PrnOutputPsFile && UdxPushMapping(pipeline, &source, &target) == 0)
            ++pushed;
    } else {
        // The folding cards keep every page inside its own cell.
        const bool clipToCell = job->LayoutType == 3 || job->LayoutType == 5 ||
                                (job->LayoutType == PrnLayoutCustom && job->Request &&
                                 (job->Request->DialogOptions & kDialogClipCustomCells));
        if (clipToCell || job->FramePages)
            picture = beginFramedPicture(pipeline, cell.Rect, clipToCell ? 0 : job->FrameInset);
        if (UdxPushMapping(pipeline, &job->PageRect, &cell.Rect) == 0)
            ++pushed;
        PrnCellPageTarget(job, &entry, &source, &target);
        if (UdxPushMapping(pipeline, &source, &target) == 0)
            ++pushed;
    }
    WorldRect fitted = target;
    if (scaledIntoPrintable(job, &fitted) && UdxPushMapping(pipeline, &target, &fitted) == 0)
        ++pushed;
    PrnJobToRequest(temporary, job);
    temporary->Job = job;
    job->DrawPage(pipeline, page, (job->Flags & PrnFlagSelectionOnly) ? 1 : 0, temporary);
    while (pushed-- > 0)
        UdxPopMapping(pipeline);
    if (picture)
        UdxEndPicture(pipeline);
}

// The marks of the page cell before it: for the whole sheet (registration marks, file
// information, densitometer, colour bar) or for the page (crop marks, page number). Printed
// (`printing`), they stand where the pages print, scaled into the printable area with them when
// the job asks; the preview shows the sheet unscaled.
// The crop marks of a group mark its sides on the outside of the grid only when the job asks for
// that (`layout` has just given the group's marks cell).
void drawMarksCell(PrintJobBlock* job, const SheetLayout& layout, LONG plate, const CellCursor& cell, LONG lastPage,
                   bool printing)
{
    const DWORD sheetMarks = PrnFlag2FileInfo | PrnFlag2PageNumbers | PrnFlag2Registration | PrnFlag2Densitometer |
                             PrnFlag2ColourBar;
    const bool sheet = cell.PageIndex == PrnCellSheetMarks;
    if ((sheet && !(job->Flags2 & sheetMarks)) ||
        (!sheet && !(job->Flags2 & (PrnFlag2CropMarks | PrnFlag2PageNumbers))))
        return;
    WorldRect rect = cell.Rect;
    LONG pageIndex = sheet ? 0 : cell.MarksPage;
    if (PrnJobIsOneUp(job) && job->Pages && job->PageCount > 0) {
        const LONG index = PrnFindPageEntry(job, lastPage);
        const PrintPageEntry& entry = job->Pages[index];
        pageIndex = index;
        if (entry.EntryFlags & 2) {
            rect = WorldRect{-job->PaperWidth / 2, job->PaperHeight / 2, job->PaperWidth / 2, -job->PaperHeight / 2};
        } else if (job->ClientKind == 5 || PrnPsPreference(kPrefMarksFollowPlacement, 0)) {
            const RECT& p = entry.Placement;
            rect = PrnRectIsEmpty(p.left, p.top, p.right, p.bottom)
                       ? entry.Bounds
                       : WorldRect{p.left - job->PaperWidth / 2, job->PaperHeight / 2 - p.top,
                                   p.right - job->PaperWidth / 2, job->PaperHeight / 2 - p.bottom};
        }
    }
    if (printing)
        scaledIntoPrintable(job, &rect);
    PrnPsSetCell(job, rect, pageIndex);
    if (sheet) {
        PrnRouterSheetMarks(job, 0, plate);
        return;
    }
    if (job->Flags2 & PrnFlag2CropMarks) {
        PrnPsSetCropSides(job, job->MarkOption5070 != 0, PrnLayoutEdgeFlags(&layout, job->PagesDown, job->PagesAcross));
        PrnRouterCropMarks(job);
    }
    if (job->Flags2 & PrnFlag2PageNumbers)
        PrnRouterPageNumber(job);
}

// The area that tiling prints: page 1 where it was placed, its top-left corner moved to the
// printable area's, or its drawn bounds when it has no placement.
void setTiledArea(PrintJobBlock* job)
{
    if (!job->Pages || job->PageCount < 1)
        return;
    const PrintPageEntry& entry = job->Pages[PrnFindPageEntry(job, 1)];
    const RECT& p = entry.Placement;
    if (PrnRectIsEmpty(p.left, p.top, p.right, p.bottom)) {
        job->PrintArea = entry.Bounds;
    } else {
        const LONG left = job->PrintableLeft, top = job->PrintableTop;
        const LONG right = left + (p.right - p.left), bottom = top + (p.bottom - p.top);
        job->PrintArea = WorldRect{left - job->PaperWidth / 2, job->PaperHeight / 2 - top,
                                   right - job->PaperWidth / 2, job->PaperHeight / 2 - bottom};
    }
    PrnRouterComputeTiles(job, 1.0);
}

} // namespace

void PrnDrawMarksCell(PrintJobBlock* job, const SheetLayout& layout, LONG plate, const CellCursor& cell, LONG lastPage)
{
    drawMarksCell(job, layout, plate, cell, lastPage, false);
}

int PrnDrawSheetCells(PrintJobBlock* job, const WorldRect*, LONG plate)
{
    PrintRequest* temporary = PrnRequestCreate();
    if (!temporary)
        return 1;
    // The temporary request lends its job slot to the running job while a page draws.
    PrintJobBlock* own = temporary->Job;
    LONG lastPage = 1;
    while (PrnLayoutNextCell(job->Layout.get(), job->Cell.get())) {
        if (job->Cancelled)
            continue;
        if (driverWithoutTiling(job)) {
            setPageMapping(job);
            if (job->Flags2 & PrnFlag2Mirror)
                PrnRouterTransform(job, 0, 0, -100, 100);
        }
        const CellCursor& cell = *job->Cell;
        if (cell.PageIndex >= 0)
            drawPageCell(job, temporary, cell, &lastPage);
        else if (cell.PageIndex == PrnCellSheetMarks || cell.PageIndex == PrnCellGroupMarks)
            drawMarksCell(job, *job->Layout, plate, cell, lastPage, true);
        // Empty cells draw nothing.
    }
    temporary->Job = own;
    PrnRequestFree(temporary);
    return 1;
}

int PrnPrintSheetPage(PrintJobBlock* job, LONG plate, LONG lastSheet)
{
    bool driver = driverWithoutTiling(job);
    if (driver) {
        SdcSaveDC(job->Output);
        setPageMapping(job);
    }
    job->CellsDrawn = 0;
    int result = 1;
    LONG more = 0;
    do {
        WorldRect cell = job->Sheet->Rect;
        result = PrnRouterNextBand(job, &more, &cell);
        // The empty band after a banding printer's last one draws nothing.
        if (result && !PrnRectIsEmpty(cell.left, cell.top, cell.right, cell.bottom)) {
            ++job->CellsDrawn;
            PrnDrawSheetCells(job, &cell, plate);
        }
        result = result && PrnRouterContinue(job);
    } while (result && more);
    // PostScript output shows every sheet but the last (the printer or the file shows that).
    const bool lastPlate = !(job->Flags & PrnFlagSeparations) || plate + 1 >= job->PlateCount;
    if (isPostScript(job) && !(lastSheet && lastPlate))
        PrnPsWrite(job, " @gs spg @gr\r\n");
    if (driver)
        SdcRestoreDC(job->Output, -1);
    return result;
}

int PrnPrintSheet(PrintJobBlock* job)
{
    int result = PrnRouterBeginSheet(job);
    if (!result)
        return 0;
    // Separations print one page for every plate the sheet needs.
    LONG plates = 1;
    if (job->Flags & PrnFlagSeparations) {
        ResListMarkSheetPlates(job);
        plates = job->PlateCount;
    }
    // With tiling every sheet is one tile of the page.
    const bool tiling = (job->Flags2 & PrnFlag2Tile) != 0;
    const LONG tile = job->Sheet->Index;
    for (LONG plate = 0; plate < plates && result; ++plate) {
        result = PrnRouterBeginPage(job, plate);
        if (result) {
            if (tiling)
                result = PrnRouterBeginTile(job, tile, nullptr);
            if (result)
                result = PrnPrintSheetPage(job, plate, job->Sheet->Last);
            if (tiling)
                result = PrnRouterEndTile(job, tile, plate) && result;
            result = PrnRouterEndPage(job) && result;
        }
    }
    PrnRouterEndSheet(job, 9999);
    return result;
}

ColorTransformStep* PrnPushColorMapping(PrintJobBlock* job, WUdxHead* pipeline, int force)
{
    ColorTransformStep* mapping = nullptr;
    if (pipeline && (force || (job->Flags3 & (PrnFlag3MapGrey | PrnFlag3MapBlack)))) {
        // From black: brightness taken all the way down blackens everything, colourising with
        // black leaves each colour's grey level.
        ColorValue black{ClrModelGrey, 5, 0, {0, 0, 0, 0}};
        mapping = (job->Flags3 & PrnFlag3MapBlack) ? ClrNewTransformStep(&black, -1000, ClrStepBrightness)
                                                   : ClrNewTransformStep(&black, 0, ClrStepColorize);
        if (mapping && UdxPushColorEffect(pipeline, mapping) != UdxOk) {
            ClrFreeTransformStep(mapping);
            mapping = nullptr;
        }
    }
    // What the job's options leave out of the print does not reach the device.
    UdxInsertPrintContentFilter(pipeline, job->Flags3);
    return mapping;
}

void PrnPopColorMapping(PrintJobBlock*, WUdxHead* pipeline, ColorTransformStep* mapping)
{
    if (!pipeline || !mapping)
        return;
    UdxPopColorEffect(pipeline);
    ClrFreeTransformStep(mapping);
}

int PrnRunJob(PrintJobBlock* job)
{
    const int kind = PrnRouterKind(job);
    PrnPsOutput* ps = PrnPsOf(job);
    if (!job->PsState || !ps)
        return 0;
    PrinterSinkClient client{};
    if (kind == PrnOutputDriver && job->Output) {
        client.flags = &job->Flags;
        client.flags2 = &job->Flags2;
        client.flags3 = &job->Flags3;
        client.colorContext = job->ColorContext;
        client.currentPlate = &job->PsState->CurrentPlate;
        client.drawContext = &job->PsState->DrawContext;
        // Whether printers that take large bitmaps receive upright images in one stretch.
        UdxSetOneStretchSwitch([] { return int(PrnPsPreference(12516, 0)); });
        job->Pipeline = UdxOpen(UdxDevicePrinter, &client);
    } else if ((kind == PrnOutputPsPrinter && job->Output) || (kind == PrnOutputPsFile && PrnPsFileOf(job))) {
        job->Pipeline = UdxOpen(UdxDevicePostScript, &ps->Job);
    }
    if (!job->Pipeline)
        return 0;
    ColorTransformStep* mapping = PrnPushColorMapping(job, job->Pipeline, 0);
    // The PostScript sink puts the job's complexity check in front of itself at the first page,
    // behind what the options leave out.
    const bool postScript = kind != PrnOutputDriver;
    if (postScript)
        (void)UdxBeginPage(job->Pipeline);
    int result = 1;
    if (job->PreviewOwned) {
        job->Sheet->Last = 1;
        result = PrnPrintSheet(job);
    } else {
        if (job->Flags2 & PrnFlag2Tile)
            PrnProgressScaleForTiles(job);
        if (!PrnLayoutBuildForJob(job)) {
            result = 0;
        } else {
            if (job->Layout->TwoSided && !(job->DeviceCaps & PrnCapsDuplex)) {
                // Both sides on a printer that cannot turn the paper: the user turns it.
                result = PrnPrintSheetsTwoSided(job);
            } else {
                while (result && PrnLayoutNextSheet(job->Layout.get(), job->Sheet.get()))
                    result = PrnPrintSheet(job);
            }
        }
    }
    if (postScript)
        (void)UdxEndPage(job->Pipeline);
    PrnPopColorMapping(job, job->Pipeline, mapping);
    UdxClose(job->Pipeline);
    job->Pipeline = nullptr;
    if (job->Layout)
        job->Layout->SheetIndex = 0;
    return result;
}

int PrnPrint(PrintRequest* request)
{
    if (!request || !request->Job)
        return 1;
    PrintJobBlock* job = request->Job;
    job->Interactive = request->Interactive;
    if (!job->PreviewOwned && !request->UseDialog) {
        PrnRequestToJob(job, request);
        if (job->LayoutType == 8) {
            job->LayoutType = 1;
            PrnApplyPrintOptions(job, &request->Options);
        }
        // As the print dialog does: the custom layout record takes the built-in layout's grid.
        PrnCustomFromBuiltIn(&job->CustomLayout, job->LayoutType);
        if (!PrnEngineStart(job))
            return 1;
        // The engine start made new page entries: nothing scanned before describes them.
        job->Flags2 &= ~DWORD(PrnFlag2ScanCurrent);
        if (!request->Interactive)
            PrnCheckOrientation(job);
    }
    if (!job->PsState && !PrnEngineStart(job))
        return 1;
    // A client that gives no way of drawing its pages has nothing to print.
    if (!job->DrawPage)
        return 1;
    // Pages scanned and placed by the dialogs or the preview keep their entries, so they print
    // where the preview showed them; any change of the page selection cleared the scan.
    if (!(job->Flags2 & PrnFlag2ScanCurrent) || !job->Pages || !job->PageList) {
        job->Flags2 &= ~DWORD(PrnFlag2ScanCurrent);
        PrnPreparePageList(job);
    }
    job->Cancelled = 0;
    PrnPsOutput* scanned = PrnPsOf(job);
    if ((job->Flags2 & PrnFlag2ScanCurrent) && job->ClientKind == kClientKindSelection && scanned) {
        // A client that prints its selection has the print scanned anew, keeping the plates
        // chosen in the dialog over the colours that the new scan finds.
        PSPlateList chosen = scanned->Colors;
        PrnFreeScanResults(job);
        PrnScanResources(job, 1, request->Owner, 0);
        scanned->Colors = std::move(chosen);
    } else {
        PrnScanResources(job, 1, request->Owner, 1);
    }
    // The plates chosen now are the ones every sheet picks its plates from.
    if (PrnPsOutput* ps = PrnPsOf(job))
        ResListRememberChosen(&ps->Colors);
    if (!request->Interactive)
        job->PlateCount = PrnCountPlates(job);
    job->PsState->ProgressWindow = nullptr;
    job->PsState->ForPreview = false;
    bool progress = (request->UseDialog || request->ShowProgress) && PrnProgressOpen(request->Owner, job);
    job->PsState->CurrentPage = job->FirstPage;
    if (job->Flags2 & PrnFlag2Tile)
        setTiledArea(job);
    if (PrnRouterStartDoc(request->Owner, job)) {
        PrnRunJob(job);
        PrnRouterEndDoc(job);
        // A finished print writes its job information sheet when asked for one.
        if ((job->Flags2 & PrnFlag2JobInfo) && !job->Cancelled)
            JobInfoOutput(job);
    }
    if (progress) {
        PrnProgressUpdate(job, 100, 0, 0, " ", " ", " ");
        PrnProgressClose(job);
    }
    if (!job->PreviewOwned) {
        PrnFreeScanResults(job);
        PrnEngineStop(job);
    }
    return 1;
}
