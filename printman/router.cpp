// The output router.
#include "printman/router.h"

#include "foundation/cfg.h"
#include "foundation/res.h"
#include "foundation/scaleddc.h"
#include "printman/printprofile.h"
#include "printman/ui/progress.h"
#include "platform/system/files.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr UINT kDocNameFormat = 13076;
constexpr UINT kMsgCannotWrite = 12461;
constexpr UINT kPrefTextAsGraphics = 12506;
constexpr UINT kPrefFontFlag = 12500;
constexpr LONG kLargestCoordinate = 457200000;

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

void releaseOutput(PrintJobBlock* job)
{
    if (job->Output) {
        SdcDeleteDC(job->Output);
        job->Output = nullptr;
    }
    if (job->PsState && (job->Flags & PrnFlagToFile) && job->PsState->SavedDir[0])
        SetCurrentDirectory(job->PsState->SavedDir);
}

} // namespace

int PrnRouterKind(const PrintJobBlock* job)
{
    int kind = PrnJobOutputKind(job);
    // FIXME: PostScript sent through the printer waits for the PostScript engine's job start and
    // sink; until they exist such jobs print through the printer driver.
    return kind == PrnOutputPsPrinter ? PrnOutputDriver : kind;
}

LONG PrnRouterLastCellsDrawn()
{
    return routerState().lastCellsDrawn;
}

int PrnRouterStartDoc(HWND, PrintJobBlock* job)
{
    if (!job || cancelled(job) || !job->PsState)
        return 0;
    int kind = PrnRouterKind(job);
    // FIXME: PostScript into a file (kind 2) waits for the PostScript engine.
    if (kind == PrnOutputPsFile)
        return 0;
    PrnEngineState& state = *job->PsState;
    std::string docName = fileNamePart(job->DocName);
    char suffix[300];
    std::snprintf(suffix, sizeof suffix, ResLoadString(kDocNameFormat), job->Title);
    docName += suffix;

    state.SavedCopies = job->Copies;
    state.SavedDir[0] = '\0';
    if (job->Flags & PrnFlagToFile) {
        GetCurrentDirectory(sizeof state.SavedDir, state.SavedDir);
        if (job->OutputDir[0])
            SetCurrentDirectory(job->OutputDir);
    }
    if ((job->DeviceCaps & PrnCapsDriverCopies) && !(job->Flags & PrnFlagCollate) && job->DevMode) {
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
    job->Flags3 = PrnPsPreference(kPrefTextAsGraphics, 1) ? (job->Flags3 | (1u << 22)) : (job->Flags3 & ~(1u << 22));
    job->Flags3 = PrnPsPreference(kPrefFontFlag, 1) ? (job->Flags3 | (1u << 23)) : (job->Flags3 & ~(1u << 23));
    // The printers here take whole pages, so the application never bands.
    job->DeviceCaps &= ~DWORD(PrnCapsAppBanding);
    if (StartDoc(hdc, &info) <= 0) {
        reportUnwritten(job);
        releaseOutput(job);
        return 0;
    }
    PrnRouterInitDrawContext(job);
    job->CellsDrawn = 0;
    job->TilesStarted = 0;
    job->PagesStarted = 0;
    job->SheetsStarted = 0;
    state.Matrix = AffineMatrix{};
    state.OffsetX = state.OffsetY = 0;
    return 1;
}

int PrnRouterEndDoc(PrintJobBlock* job)
{
    if (!job || !job->Output)
        return 0;
    int result = 1;
    HDC hdc = job->Output->hdc;
    if (cancelled(job)) {
        AbortDoc(hdc);
    } else if (EndDoc(hdc) <= 0) {
        reportUnwritten(job);
        result = 0;
    }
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
    PrnRouterComputeTiles(job, 1.0);
    return 1;
}

int PrnRouterEndSheet(PrintJobBlock* job, LONG)
{
    return job && !cancelled(job) && PrnRouterKind(job) != PrnOutputNone ? 1 : 0;
}

int PrnRouterBeginPage(PrintJobBlock* job, LONG)
{
    if (!job || cancelled(job) || !job->Output || PrnRouterKind(job) == PrnOutputNone)
        return 0;
    ++job->PagesStarted;
    // A page is a unit of progress; the job may be cancelled there.
    if (PrnProgressStep(job))
        return 0;
    // FIXME: the plate colour of separations comes from the job's colour list, which the
    // resource lists keep; every page prints as the composite until they exist.
    return StartPage(job->Output->hdc) > 0 ? 1 : 0;
}

int PrnRouterEndPage(PrintJobBlock* job)
{
    if (!job || cancelled(job) || !job->Output || PrnRouterKind(job) == PrnOutputNone)
        return 0;
    return EndPage(job->Output->hdc) > 0 ? 1 : 0;
}

int PrnRouterNextBand(PrintJobBlock* job, LONG* more, WorldRect* cell)
{
    if (more)
        *more = 0;
    if (!job || cancelled(job) || !job->Output || PrnRouterKind(job) == PrnOutputNone)
        return 0;
    PrnEngineState& state = *job->PsState;
    // Without application banding the band is the device's clip box in world units.
    RECT clip{};
    GetClipBox(job->Output->hdc, &clip);
    RECT world{};
    SdcDeviceToWorldRect(job->Output, &clip, &world);
    state.BandRect = WorldRect{world.left, world.top, world.right, world.bottom};
    state.BandRectCopy = state.BandRect;
    (void)cell;
    return 1;
}

int PrnRouterContinue(PrintJobBlock* job)
{
    return job && !cancelled(job) && PrnRouterKind(job) != PrnOutputNone ? 1 : 0;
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
