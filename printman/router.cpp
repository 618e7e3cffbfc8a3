// The output router.
#include "printman/router.h"

#include "colour/colour.h"
#include "foundation/cfg.h"
#include "foundation/geom.h"
#include "foundation/res.h"
#include "foundation/scaleddc.h"
#include "foundation/worldrect.h"
#include "printman/printprofile.h"
#include "printman/ogemarks.h"
#include "printman/printrequest.h"
#include "printman/psoutput.h"
#include "printman/sheetlayout.h"
#include "printman/ui/progress.h"
#include "platform/gdi/dcscope.h"
#include "platform/system/files.h"
#include "platform/system/paths.h"

#include <cstdio>
#include <algorithm>
#include <cstring>
#include <string>

namespace {

constexpr UINT kDocNameFormat = 13076;
constexpr UINT kMsgCannotWrite = 12461;
constexpr UINT kPrefTextAsGraphics = 12506;
constexpr UINT kPrefFontFlag = 12500;
constexpr UINT kPrefConformingFiles = 12499;
constexpr UINT kPrefAppBanding = 12519;
constexpr LONG kLargestCoordinate = 457200000;
constexpr LONG kWorldPerInch = 254000;

struct RouterState {
    LONG lastCellsDrawn = 0;
};

RouterState& routerState()
{
    static RouterState state;
    return state;
}

bool cancelled(const PrintJobBlock* job)
{
    return job->Cancelled != 0;
}

// Maps a tile of the tiled area (or, without tiling, the page) onto the paper of a printer
// driver, from the printable area's corner plus a tenth of an inch; `shown` receives the part
// of the page the tile shows.
void tileMapping(PrintJobBlock* job, LONG tile, WorldRect* shown)
{
    ScaledDC* sdc = job->Output;
    SdcSetMapMode(sdc, MM_ANISOTROPIC);
    const LONG across = std::max<LONG>(job->TilesAcross, 1);
    const LONG row = tile / across, column = tile % across;
    LONG ox, oy;
    if (job->Flags2 & PrnFlag2Tile) {
        ox = job->PrintArea.left + column * job->TileWidth - job->PrintableLeft - 25400;
        oy = job->PrintArea.top - (row * job->TileHeight - job->PrintableTop - 25400);
        const DWORD marks = PrnFlag2CropMarks | PrnFlag2Registration | PrnFlag2Densitometer | PrnFlag2ColourBar;
        if ((job->Flags2 & marks) || ((job->Flags2 & PrnFlag2FileInfo) && !(job->Flags2 & PrnFlag2MarksInside))) {
            ox -= 152400;
            oy -= 152400;
        }
        const LONG w = job->TileWidth < 0 ? kLargestCoordinate : std::min(job->TileWidth, kLargestCoordinate);
        const LONG h = job->TileHeight < 0 ? kLargestCoordinate : std::min(job->TileHeight, kLargestCoordinate);
        shown->left = job->PrintArea.left + column * w;
        shown->right = shown->left + w;
        shown->top = job->PrintArea.top - row * h;
        shown->bottom = shown->top - h;
    } else {
        ox = -job->PaperWidth / 2 - job->OffsetX;
        oy = job->PaperHeight / 2 - job->OffsetY;
        shown->left = -std::min(job->PaperWidth / 2 + job->OffsetX, kLargestCoordinate);
        shown->bottom = -std::min(job->PaperHeight / 2 + job->OffsetY, kLargestCoordinate);
        shown->right = std::min(shown->left + job->PaperWidth, kLargestCoordinate);
        shown->top = std::min(shown->bottom + job->PaperHeight, kLargestCoordinate);
    }
    SdcSetWindowExt(sdc, 254000, 254000, nullptr);
    SdcSetViewportExt(sdc, job->DpiX, -job->DpiY, nullptr);
    SdcSetWindowOrg(sdc, ox, oy, nullptr);
    SdcSetViewportOrg(sdc, -MulDiv(job->PrintableLeft, job->DpiX, 254000), -MulDiv(job->PrintableTop, job->DpiY, 254000),
                      nullptr);
    if (job->Flags2 & PrnFlag2Mirror)
        PrnRouterTransform(job, 0, 0, -100, 100);
}

std::string fileNamePart(const char* path)
{
    std::string text = path ? path : "";
    size_t cut = text.find_last_of("\\/:");
    return cut == std::string::npos ? text : text.substr(cut + 1);
}

// The output file of a print-to-file job, in the folder it is written to.
std::string outputPath(const PrintJobBlock* job)
{
    std::string folder = job->OutputDir;
    if (!folder.empty() && folder.back() != '\\' && folder.back() != '/')
        folder += '\\';
    return folder + job->OutputFile;
}

void reportUnwritten(const PrintJobBlock* job)
{
    char text[400];
    std::string what = (job->Flags & PrnFlagToFile) ? std::string(job->OutputFile)
                                                     : std::string(job->DeviceName ? job->DeviceName : "");
    std::snprintf(text, sizeof text, ResLoadString(kMsgCannotWrite), what.c_str());
    PrnRunMessage(text, job->Title);
}

// Replaces every Ctrl-D of a finished print-to-file job by a space: the end-of-job byte of a
// printer stops a spooler that the file is later sent through. The file is rewritten whole or
// left as it was.
bool stripCtrlD(const PrintJobBlock* job)
{
    const std::string path = platform::PathToHost(outputPath(job).c_str());
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return false;
    std::string data;
    char buffer[65536];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        data.append(buffer, got);
    const bool read = !std::ferror(file);
    std::fclose(file);
    if (!read)
        return false;
    std::replace(data.begin(), data.end(), '\x04', ' ');
    return platform::FileWriteAtomically(path, data, platform::FileModeForTarget(path));
}

// What follows the driver's document end of PostScript printed into a file: the Ctrl-D removal
// when asked, and the rewrite into one conforming document when the preferences ask for it.
void finishPrintFile(PrintJobBlock* job)
{
    if ((job->Flags & PrnFlagStripCtrlD) && !stripCtrlD(job))
        reportUnwritten(job);
    PrnPsOutput* ps = PrnPsOf(job);
    if (ps && PrnPsPreference(kPrefConformingFiles, 0) != 0)
        (void)PSMakeFileConforming(&ps->Job);
}

bool isPostScript(const PrintJobBlock* job)
{
    const int kind = PrnRouterKind(job);
    return kind == PrnOutputPsPrinter || kind == PrnOutputPsFile;
}

// The device context, or the client's file for PostScript into a file.
bool hasOutput(const PrintJobBlock* job)
{
    return PrnRouterKind(job) == PrnOutputPsFile ? PrnPsFileOf(job) != nullptr : job->Output != nullptr;
}

void resetCounters(PrintJobBlock* job)
{
    job->CellsDrawn = 0;
    job->TilesStarted = 0;
    job->PagesStarted = 0;
    job->SheetsStarted = 0;
    job->PsState->Matrix = AffineMatrix{};
    job->PsState->OffsetX = job->PsState->OffsetY = 0;
}

void releaseOutput(PrintJobBlock* job)
{
    if (job->Output) {
        SdcDeleteDC(job->Output);
        job->Output = nullptr;
    }
    if (job->PsState && (job->Flags & PrnFlagToFile) && job->PsState->SavedDir[0])
        SetCurrentDirectory(job->PsState->SavedDir);
}

// The pages placed on the paper keep their places from its centre when the paper turns (the
// placements count from its top left corner).
void keepPlacements(PrintJobBlock* job, LONG oldWidth, LONG oldHeight)
{
    const LONG dx = job->PaperWidth / 2 - oldWidth / 2;
    const LONG dy = job->PaperHeight / 2 - oldHeight / 2;
    for (LONG i = 0; job->Pages && i < job->PageCount; ++i) {
        RECT& p = job->Pages[i].Placement;
        if (!PrnRectIsEmpty(p.left, p.top, p.right, p.bottom))
            OffsetRect(&p, dx, dy);
    }
}

} // namespace

int PrnRouterKind(const PrintJobBlock* job)
{
    return PrnJobOutputKind(job);
}

LONG PrnRouterLastCellsDrawn()
{
    return routerState().lastCellsDrawn;
}

int PrnRouterStartDoc(HWND, PrintJobBlock* job)
{
    if (!job || cancelled(job) || !job->PsState)
        return 0;
    const int kind = PrnRouterKind(job);
    PrnEngineState& state = *job->PsState;
    PrnPsOutput* ps = PrnPsOf(job);
    if (kind == PrnOutputPsFile) {
        // PostScript into the client's open file: no device, no document of the spooler.
        if (!ps || !PrnPsFileOf(job))
            return 0;
        PrnPsPrepare(job);
        if (!PSStartJob(&ps->Job)) {
            if (ps->WriteFailed)
                reportUnwritten(job);
            return 0;
        }
        resetCounters(job);
        return 1;
    }
    std::string docName = fileNamePart(job->DocName);
    char suffix[300];
    std::snprintf(suffix, sizeof suffix, ResLoadString(kDocNameFormat), job->Title);
    docName += suffix;
    // A monochrome printer gets the colours as they stand: the print's own transform would only
    // turn them before the device drops them to grey. Separations choose their plates' inks and
    // keep it.
    if (!(job->Flags & PrnFlagSeparations) && !(job->DeviceCaps & PrnCapsColour))
        ClrSelectOutputTransform(job->ColorContext, 0);

    state.SavedCopies = job->Copies;
    state.SavedDir[0] = '\0';
    if (job->Flags & PrnFlagToFile) {
        GetCurrentDirectory(sizeof state.SavedDir, state.SavedDir);
        if (job->OutputDir[0])
            SetCurrentDirectory(job->OutputDir);
    }
    if (kind == PrnOutputDriver && (job->DeviceCaps & PrnCapsDriverCopies) && !(job->Flags & PrnFlagCollate) &&
        job->DevMode) {
        if (job->Copies > 1)
            job->DevMode->dmCopies = static_cast<short>(job->Copies);
        job->Copies = 1;
    }
    job->Output = SdcCreateDC(job->DriverName, job->DeviceName, nullptr, job->DevMode.get());
    if (!job->Output) {
        releaseOutput(job);
        return 0;
    }
    SdcSetMapMode(job->Output, MM_ANISOTROPIC);
    HDC hdc = job->Output->hdc;
    if (job->DeviceCaps & PrnCapsPostScript) {
        int escape = EPSPRINTING;
        if (Escape(hdc, QUERYESCSUPPORT, sizeof escape, reinterpret_cast<LPCSTR>(&escape), nullptr) > 0) {
            WORD on = 1;
            Escape(hdc, EPSPRINTING, sizeof on, reinterpret_cast<LPCSTR>(&on), nullptr);
        }
    }
    std::string output = outputPath(job);
    DOCINFO info{};
    info.cbSize = sizeof info;
    info.lpszDocName = docName.c_str();
    info.lpszOutput = (job->Flags & PrnFlagToFile) ? output.c_str() : nullptr;
    if (kind == PrnOutputDriver) {
        job->Flags3 = PrnPsPreference(kPrefTextAsGraphics, 1) ? (job->Flags3 | (1u << 22)) : (job->Flags3 & ~(1u << 22));
        job->Flags3 = PrnPsPreference(kPrefFontFlag, 1) ? (job->Flags3 | (1u << 23)) : (job->Flags3 & ~(1u << 23));
        // The program draws each page band by band when the print preferences ask for it.
        if (PrnPsPreference(kPrefAppBanding, 0)) {
            job->DeviceCaps |= PrnCapsAppBanding;
            info.fwType |= DI_APPBANDING;
        } else {
            job->DeviceCaps &= ~DWORD(PrnCapsAppBanding);
        }
    } else if (kind == PrnOutputPsPrinter) {
        // The printer makes the copies of uncollated sheets; the sheet loop then prints each once.
        // A file keeps no copy count, so there the sheet loop prints the copies.
        if (job->Copies > 1 && !(job->Flags & PrnFlagCollate) && !(job->Flags & PrnFlagToFile)) {
            int copies = job->Copies;
            if (Escape(hdc, SETCOPYCOUNT, sizeof copies, reinterpret_cast<LPCSTR>(&copies), nullptr) > 0)
                job->Copies = 1;
        }
        info.lpszDatatype = "RAW";
    }
    if (kind != PrnOutputNone && StartDoc(hdc, &info) <= 0) {
        reportUnwritten(job);
        releaseOutput(job);
        return 0;
    }
    if (kind == PrnOutputPsPrinter) {
        PrnPsPrepare(job);
        if (!ps || !PSStartJob(&ps->Job)) {
            AbortDoc(hdc);
            if (ps && ps->WriteFailed)
                reportUnwritten(job);
            releaseOutput(job);
            return 0;
        }
    }
    if (kind == PrnOutputDriver)
        PrnRouterInitDrawContext(job);
    resetCounters(job);
    return 1;
}

int PrnRouterEndDoc(PrintJobBlock* job)
{
    if (!job)
        return 0;
    const int kind = PrnRouterKind(job);
    PrnPsOutput* ps = PrnPsOf(job);
    if (kind == PrnOutputPsFile) {
        int result = ps && !cancelled(job) ? PSEndJob(&ps->Job) : 0;
        if (ps && ps->WriteFailed)
            reportUnwritten(job);
        return result;
    }
    if (!job->Output)
        return 0;
    int result = 1;
    HDC hdc = job->Output->hdc;
    if (kind == PrnOutputNone) {
        result = 0;
    } else if (cancelled(job)) {
        AbortDoc(hdc);
        if (ps && ps->WriteFailed)
            reportUnwritten(job);
    } else {
        if (kind == PrnOutputPsPrinter)
            result = ps ? PSEndJob(&ps->Job) : 0;
        if (cancelled(job)) {
            AbortDoc(hdc);
            reportUnwritten(job);
            result = 0;
        } else if (EndDoc(hdc) <= 0) {
            reportUnwritten(job);
            result = 0;
        } else if (kind == PrnOutputPsPrinter && (job->Flags & PrnFlagToFile)) {
            finishPrintFile(job);
        }
    }
    if (kind == PrnOutputDriver)
        routerState().lastCellsDrawn = job->CellsDrawn;
    releaseOutput(job);
    if (job->PsState)
        job->Copies = job->PsState->SavedCopies;
    return result;
}

int PrnRouterBeginSheet(PrintJobBlock* job)
{
    if (!job || cancelled(job) || PrnRouterKind(job) == PrnOutputNone)
        return 0;
    ++job->SheetsStarted;
    if (job->PageOrientation && PrnOrientationDiffers(job, PrnFirstPageOfSheet(job)))
        PrnRouterResetOrientation(job);
    PrnRouterComputeTiles(job, 1.0);
    if (!isPostScript(job))
        return 1;
    PrnPsOutput* ps = PrnPsOf(job);
    if (!ps)
        return 0;
    ps->Job.SheetsStarted = job->SheetsStarted;
    ps->Job.TileWidth = job->TileWidth;
    ps->Job.TileHeight = job->TileHeight;
    ps->Job.TileColumns = std::max<LONG>(job->TilesAcross, 1);
    return PSBeginSheet(&ps->Job);
}

int PrnRouterEndSheet(PrintJobBlock* job, LONG)
{
    if (!job || cancelled(job) || PrnRouterKind(job) == PrnOutputNone)
        return 0;
    PrnPsOutput* ps = PrnPsOf(job);
    if (isPostScript(job))
        return ps ? PSEndSheet(&ps->Job) : 0;
    return 1;
}

int PrnRouterBeginPage(PrintJobBlock* job, LONG plate)
{
    if (!job || cancelled(job) || !hasOutput(job) || PrnRouterKind(job) == PrnOutputNone)
        return 0;
    ++job->PagesStarted;
    // A page is a unit of progress; the job may be cancelled there.
    if (PrnProgressStep(job))
        return 0;
    PrnPsOutput* ps = PrnPsOf(job);
    if (!ps)
        return 0;
    // The plate-th chosen colour of the job is the plate. Without separations the page is the
    // composite, which prints also when the pages use no colour at all.
    ColorValue colour{};
    const bool separations = (job->Flags & PrnFlagSeparations) != 0;
    if (!SepSelectPlate(separations ? plate : 0, &ps->Colors, &colour) && separations)
        return 0;
    job->PsState->CurrentPlate = colour;
    ps->State.CurPlate = colour;
    if (!isPostScript(job))
        return StartPage(job->Output->hdc) > 0 ? 1 : 0;
    ps->Job.PagesStarted = job->PagesStarted;
    ps->Job.PlateCount = job->PlateCount;
    PSSetupOverprint(&ps->Job);
    PSBeginPlatePage(&ps->Job);
    return cancelled(job) ? 0 : 1;
}

int PrnRouterEndPage(PrintJobBlock* job)
{
    if (!job || cancelled(job) || !hasOutput(job) || PrnRouterKind(job) == PrnOutputNone)
        return 0;
    if (!isPostScript(job))
        return EndPage(job->Output->hdc) > 0 ? 1 : 0;
    PrnPsOutput* ps = PrnPsOf(job);
    if (!ps)
        return 0;
    PSEndPlatePage(&ps->Job);
    return cancelled(job) ? 0 : 1;
}

int PrnRouterBeginTile(PrintJobBlock* job, LONG tile, WorldRect* rect)
{
    if (!job || cancelled(job) || !hasOutput(job) || PrnRouterKind(job) == PrnOutputNone)
        return 0;
    ++job->TilesStarted;
    if (isPostScript(job)) {
        PrnPsOutput* ps = PrnPsOf(job);
        return ps && PSStartTile(&ps->Job, static_cast<int>(tile), rect) && !cancelled(job) ? 1 : 0;
    }
    SdcSaveDC(job->Output);
    WorldRect shown{};
    tileMapping(job, tile, &shown);
    if (rect)
        *rect = shown;
    return 1;
}

int PrnRouterEndTile(PrintJobBlock* job, LONG tile, LONG)
{
    if (!job || cancelled(job) || !hasOutput(job) || PrnRouterKind(job) == PrnOutputNone)
        return 0;
    if (isPostScript(job)) {
        PrnPsOutput* ps = PrnPsOf(job);
        return ps && PSEndTile(&ps->Job, static_cast<int>(tile)) && !cancelled(job) ? 1 : 0;
    }
    // The page end shows the tile (the printers here take whole pages).
    SdcRestoreDC(job->Output, -1);
    return 1;
}

LONG PrnFirstPageOfSheet(const PrintJobBlock* job)
{
    if (!job || !job->Layout || !PrnJobIsOneUp(job) || !job->PageList)
        return 0;
    const SheetLayout& layout = *job->Layout;
    const std::vector<PrnCellEntry>& cells = layout.TwoSided && layout.Side ? layout.BackCells : layout.FrontCells;
    const LONG first = layout.SheetIndex * layout.CellsPerSheet;
    for (LONG i = 0; first >= 0 && i < layout.PagesPerSheet; ++i) {
        const size_t at = static_cast<size_t>(first + i);
        const LONG page = at < cells.size() ? cells[at].PageIndex : -1;
        if (page >= 0 && page < job->PageCount)
            return job->PageList[page];
    }
    return 0;
}

int PrnOrientationDiffers(PrintJobBlock* job, LONG page)
{
    if (!job || !job->PageOrientation || page < 1)
        return 0;
    const int wanted = job->PageOrientation(job->Pipeline, page, job->Request) ? 1 : 0;
    return wanted != ((job->Flags & PrnFlagLandscape) ? 1 : 0) ? 1 : 0;
}

void PrnRouterResetOrientation(PrintJobBlock* job)
{
    if (!job || !PrnJobIsOneUp(job))
        return;
    const bool landscape = (job->Flags & PrnFlagLandscape) != 0;
    const int kind = PrnRouterKind(job);
    const LONG oldWidth = job->PaperWidth, oldHeight = job->PaperHeight;
    if (job->DevMode) {
        job->DevMode->dmOrientation = landscape ? DMORIENT_PORTRAIT : DMORIENT_LANDSCAPE;
        job->DevMode->dmFields |= DM_ORIENTATION;
    }
    if (kind == PrnOutputDriver) {
        // The paper is read again; the document goes on to the output it was started for.
        if (job->DevMode && job->Output && ResetDC(job->Output->hdc, job->DevMode.get())) {
            PrnQueryDevice(job, 0, 0);
            PrnJobSetOutputKind(job, kind);
            keepPlacements(job, oldWidth, oldHeight);
        }
        return;
    }
    PrnPsOutput* ps = PrnPsOf(job);
    if (kind != PrnOutputPsPrinter || !ps)
        return;
    PSChangeOrientation(&ps->Job);
    // The job's paper turns with the engine's, so that the pages are placed on the turned paper
    // and the next sheet is compared with it.
    std::swap(job->PaperWidth, job->PaperHeight);
    std::swap(job->PrintableWidth, job->PrintableHeight);
    std::swap(job->PrintableLeft, job->PrintableTop);
    job->Flags ^= PrnFlagLandscape;
    keepPlacements(job, oldWidth, oldHeight);
}

int PrnRouterNextBand(PrintJobBlock* job, LONG* more, WorldRect* cell)
{
    if (more)
        *more = 0;
    if (!job || cancelled(job) || !hasOutput(job) || PrnRouterKind(job) == PrnOutputNone)
        return 0;
    // PostScript pages are never banded.
    if (isPostScript(job))
        return 1;
    PrnEngineState& state = *job->PsState;
    HDC hdc = job->Output->hdc;
    RECT device{};
    if (job->DeviceCaps & PrnCapsAppBanding) {
        // The printer gives the next band; the escape may change the mapping, which is put back.
        DcSave saved(hdc);
        if (Escape(hdc, NEXTBAND, 0, nullptr, &device) <= 0)
            return 0;
    } else {
        // Without application banding the band is the device's clip box in world units.
        GetClipBox(hdc, &device);
    }
    RECT world{};
    SdcDeviceToWorldRect(job->Output, &device, &world);
    state.BandRect = WorldRect{world.left, world.top, world.right, world.bottom};
    if (job->DeviceCaps & PrnCapsAppBanding) {
        const bool last = device.left == 0 && device.top == 0 && device.right == 0 && device.bottom == 0;
        if (more)
            *more = last ? 0 : 1;
        if (cell && last) {
            *cell = WorldRect{};
        } else if (cell) {
            // Band and cell compared with their tops above their bottoms; the cell keeps its own
            // order.
            WorldRect band = state.BandRect;
            WorldRect within = *cell;
            const bool flipped = within.top < within.bottom;
            if (band.top < band.bottom)
                GeomSwapRectTopBottom(&band);
            if (flipped)
                GeomSwapRectTopBottom(&within);
            if (WorldRectIntersect(&within, &band)) {
                if (flipped)
                    GeomSwapRectTopBottom(&within);
                *cell = within;
            }
        }
    }
    state.BandRectCopy = state.BandRect;
    // Negative output: every band starts as the inverse of white paper, for the page to draw on.
    if (job->Flags2 & PrnFlag2Negative) {
        ScaledDC* sdc = job->Output;
        SdcSaveDC(sdc);
        SdcSetWindowExt(sdc, kWorldPerInch, kWorldPerInch, nullptr);
        SdcSetViewportExt(sdc, job->DpiX, -job->DpiY, nullptr);
        SdcSetWindowOrg(sdc, 0, 0, nullptr);
        SdcSetViewportOrg(sdc, 0, 0, nullptr);
        const int rop = SetROP2(hdc, R2_NOTCOPYPEN);
        HGDIOBJ brush = SelectObject(hdc, GetStockObject(WHITE_BRUSH));
        SdcRectangle(sdc, 0, 0, job->PaperWidth, -job->PaperHeight);
        SelectObject(hdc, brush);
        SetROP2(hdc, rop);
        SdcRestoreDC(sdc, -1);
    }
    return 1;
}

int PrnRouterContinue(PrintJobBlock* job)
{
    return job && !cancelled(job) && PrnRouterKind(job) != PrnOutputNone ? 1 : 0;
}

namespace {

// The marks go to the printer's driver (drawn) or to PostScript through the printer (written).
template <typename Driver, typename PostScript>
void routeMarks(PrintJobBlock* job, Driver driver, PostScript postscript)
{
    if (!job || cancelled(job) || !hasOutput(job))
        return;
    PrnPsOutput* ps = PrnPsOf(job);
    if (PrnRouterKind(job) == PrnOutputDriver)
        driver(job);
    else if (PrnRouterKind(job) == PrnOutputPsPrinter && ps)
        postscript(&ps->Job);
}

} // namespace

void PrnRouterSheetMarks(PrintJobBlock* job, LONG, LONG platePosition)
{
    routeMarks(
        job, [platePosition](PrintJobBlock* j) { MarkDrawPageMarks(j, 0, platePosition); },
        [platePosition](PrnJob* j) { PSWriteMarks(j, static_cast<int>(platePosition)); });
}

void PrnRouterCropMarks(PrintJobBlock* job)
{
    routeMarks(job, MarkDrawCropMarks, PSWriteCropMarks);
}

void PrnRouterPageNumber(PrintJobBlock* job)
{
    routeMarks(job, MarkDrawPageNumber, PSWritePageNumber);
}

int PrnRouterTransform(PrintJobBlock* job, LONG dx, LONG dy, LONG sx, LONG sy)
{
    if (!job || cancelled(job) || !job->Output || !job->PsState)
        return 0;
    job->PsState->OffsetX += dx;
    job->PsState->OffsetY += dy;
    SdcOffsetWindowOrg(job->Output, sx > 0 ? -dx : dx, sy > 0 ? -dy : dy, nullptr);
    SdcScaleViewportExt(job->Output, sx, 100, sy, 100, nullptr);
    POINT origin{};
    SdcGetWindowOrg(job->Output, &origin);
    SdcSetWindowOrg(job->Output, sx < 0 ? -origin.x : origin.x, sy < 0 ? -origin.y : origin.y, nullptr);
    return 1;
}

int PrnRouterComputeTiles(PrintJobBlock* job, double scale)
{
    LONG previous = job->TileCount < 1 ? 1 : job->TileCount;
    if (job->PaperWidth - job->PrintableWidth >= job->TileOverlap)
        job->TileOverlap = 0;
    if (job->Flags2 & PrnFlag2Tile) {
        job->TileWidth = job->TileOverlap ? job->PaperWidth - job->TileOverlap : job->PrintableWidth;
        job->TileHeight = job->TileOverlap ? job->PaperHeight - job->TileOverlap : job->PrintableHeight;
        double w = std::abs(double(job->PrintArea.right) - job->PrintArea.left);
        double h = std::abs(double(job->PrintArea.top) - job->PrintArea.bottom);
        if (scale != 1.0) {
            w *= scale;
            h *= scale;
        }
        LONG rows = 1;
        if (job->PrintableWidth >= w) {
            job->TileWidth = job->PrintableWidth;
            job->TilesAcross = 1;
        } else {
            job->TilesAcross = static_cast<LONG>((w - job->PrintableWidth + job->TileWidth - 1) / job->TileWidth) + 1;
        }
        if (job->PrintableHeight >= h) {
            job->TileHeight = job->PrintableHeight;
        } else {
            rows = static_cast<LONG>((h - job->PrintableHeight + job->TileHeight - 1) / job->TileHeight) + 1;
        }
        job->TileCount = rows * job->TilesAcross;
    } else {
        job->TileWidth = std::min(job->PrintableWidth, kLargestCoordinate);
        job->TileHeight = std::min(job->PrintableHeight, kLargestCoordinate);
        job->TilesAcross = 1;
        job->TileCount = 1;
    }
    return job->TileCount != previous ? 1 : 0;
}

void PrnRouterInitDrawContext(PrintJobBlock* job)
{
    if (!job->PsState || !job->Output)
        return;
    GduDrawContext& context = job->PsState->DrawContext;
    GduInitDrawContext(&context, job->Output, job->ColorContext);
    context.printerKind = 2;
    context.emulatePostScriptFills = 1;
    context.printerFlag = (job->DeviceCaps & PrnCapsQueryBit) ? 1 : 0;
    context.banded = (job->DeviceCaps & PrnCapsAppBanding) ? 1 : 0;
    context.fillClipping = CfgGetUseClippingForFills(0);
    context.fountainSteps = job->FountainSteps;
    context.printHook = PrnProgressStepHook;
    context.printHookData = job;
}

int PrnPlateKind(const PrintJobBlock* job, const PrnEngineState* state)
{
    if (!(job->Flags & PrnFlagSeparations) || !state)
        return 5;
    const ColorValue& plate = state->CurrentPlate;
    if (plate.model == ClrModelSpot)
        return 4;
    for (int i = 0; i < 3; ++i)
        if (plate.comp[i] == 100)
            return i;
    return 3;
}
