// Engine start and stop, the page list, the orientation question and the resource scan.
#include "printman/printrun.h"

#include "foundation/prog.h"
#include "foundation/res.h"
#include "foundation/worldrect.h"
#include "printman/printfit.h"
#include "printman/printprofile.h"
#include "printman/printrequest.h"
#include "printman/psoutput.h"
#include "printman/reslist.h"
#include "printman/sheetlayout.h"
#include "printman/ui/pagerange.h"
#include "printman/ui/preview.h"
#include "printman/ui/printoptions.h"
#include "printman/ui/progress.h"
#include "udx/udx.h"
#include "udx/udxhead.h"
#include "udx/udxresscan.h"
#include "platform/window/window.h"

#include <algorithm>
#include <new>

namespace {

constexpr UINT kOrientationQuestion = 12291;
constexpr UINT kPrefAskOrientation = 12515;
constexpr UINT kPrefOutputTransform = 12504;
constexpr DWORD kFileOptionOutputTransform = 1u << 2;
constexpr UINT kMsgNoEngineState = 12294;
constexpr UINT kMsgScanning = 12301;
constexpr size_t kPagesWithoutProgress = 4;
constexpr LONG kFrameInset = 25400;
constexpr int kAnswerYes = 6;

LONG width(const WorldRect& r)
{
    return std::abs(r.right - r.left);
}

LONG height(const WorldRect& r)
{
    return std::abs(r.top - r.bottom);
}

// The output-transform choice a job prints with: for PostScript into a file the request's file
// option, else the print preference (which the print dialog's box shows and writes).
int outputTransformChoice(const PrintJobBlock* job)
{
    if (PrnJobOutputKind(job) == PrnOutputPsFile)
        return job->Request && (job->Request->FileOptions & kFileOptionOutputTransform) ? 1 : 0;
    return PrnPsPreference(kPrefOutputTransform, 1) != 0 ? 1 : 0;
}

// The scan's file names go into the job's name list.
int addFileName(void* list, const char* name)
{
    ResListAddName(static_cast<ResNameList*>(list), name);
    return 1;
}

} // namespace

int PrnEngineStart(PrintJobBlock* job)
{
    if (!job)
        return 0;
    if (!job->DeviceText[0])
        PrnJobSetDefaults(job);
    std::unique_ptr<PrnEngineState> state(new (std::nothrow) PrnEngineState);
    std::unique_ptr<PrintProgress> progress(new (std::nothrow) PrintProgress);
    // A sheet layout the job has already keeps the cells placed on it (free placement); every
    // run builds the others again.
    SheetLayout* layout = job->Layout ? nullptr : PrnLayoutNew();
    auto* sheet = new (std::nothrow) SheetCursor;
    auto* cell = new (std::nothrow) CellCursor;
    LONG count = std::max<LONG>(job->PageCount, 0);
    PrintPageEntry* pages = count ? new (std::nothrow) PrintPageEntry[static_cast<size_t>(count)] : nullptr;
    if (!state || !PrnPsCreate(state.get()) || !progress || (!job->Layout && !layout) || !sheet || !cell ||
        (count && !pages)) {
        PrnLayoutFree(layout);
        delete sheet;
        delete cell;
        delete[] pages;
        return 0;
    }
    // A second start keeps the choice the first one found, so the stop gives back the user's own.
    int previous = ClrSelectOutputTransform(job->ColorContext, outputTransformChoice(job));
    state->PreviousOutputTransform = job->PsState ? job->PsState->PreviousOutputTransform : previous;
    job->PsState = std::move(state);
    job->ProgressTexts = std::move(progress);
    if (layout)
        job->Layout.reset(layout);
    job->Sheet.reset(sheet);
    job->Cell.reset(cell);
    job->Pages.reset(pages, count);
    job->FrameInset = kFrameInset;
    job->Cancelled = 0;
    if (job->Flags2 & PrnFlag2Tile) {
        job->Flags2 &= ~DWORD(PrnFlag2Tile);
        job->ScaleX = job->ScaleY = 100;
    }
    job->Flags = (job->Flags & ~DWORD(PrnFlagPageSelection)) | PrnFlagAllPages;
    if (PrnJobOutputKind(job) != PrnOutputPsFile)
        job->Flags &= ~DWORD(PrnFlagSelectionOnly);
    const PrintRequest* request = job->Request;
    if (request && request->Interactive)
        job->Copies = 1;
    if (request && (request->DialogOptions & PrnRequestNamesPages))
        job->FirstPage = 0;
    for (LONG i = 0; i < count; ++i)
        pages[i].PageNumber = job->FirstPage + i;
    job->Flags2 &= ~DWORD(PrnFlag2InksAsProcess);
    job->Flags &= ~DWORD(PrnFlagCustomScreens);
    bool fit = request && (request->DialogOptions & PrnRequestFitPages);
    job->Flags2 = fit ? (job->Flags2 | PrnFlag2Fit) : (job->Flags2 & ~DWORD(PrnFlag2Fit));
    // The print options dialog and the preview window hold the preview control. The class stays
    // registered: the engines of a job and of its working copy start and stop in turn.
    PrnPreviewRegisterClass();
    return 1;
}

int PrnEngineStop(PrintJobBlock* job)
{
    if (!job)
        return 1;
    job->Layout.reset();
    job->Cell.reset();
    job->Sheet.reset();
    job->ProgressTexts.reset();
    if (job->PsState)
        ClrSelectOutputTransform(job->ColorContext, job->PsState->PreviousOutputTransform);
    job->PsState.reset();
    job->Pages.reset();
    return 1;
}

void PrnPreparePageList(PrintJobBlock* job)
{
    const PrintRequest* request = job->Request;
    std::vector<LONG> list;
    // Pages chosen by name in the print dialog (the entries of its list, from 0) stay chosen.
    const bool chosenByName = request && request->UseDialog && (request->DialogOptions & PrnRequestNamesPages) &&
                              job->PageList && job->PageCount > 0;
    if (chosenByName)
        list.assign(job->PageList.get(), job->PageList.get() + job->PageCount);
    job->PageList.reset();
    LONG selection = static_cast<LONG>((job->Flags & PrnFlagPageSelection) >> 2);
    if (chosenByName) {
        // The names checked.
    } else if (selection == 1 && request) {
        for (LONG i = 0; i < std::max<LONG>(request->ListCount, 0); ++i)
            list.push_back(request->PageListIn ? request->PageListIn[i] : i + 1);
    } else if (selection == 2 && request) {
        list.push_back(request->CurrentPage);
    } else if (selection == 3 && PrnParseRangeList(job->PageRangeText, job->LastPage - job->FirstPage + 1,
                                                   job->PageParity, &list, nullptr) == PrnRangeOk) {
        // The typed range the print dialog accepted.
    } else {
        // A typed range that names no page any more prints the range from FirstPage to LastPage.
        list.clear();
        job->Flags = (job->Flags & ~DWORD(PrnFlagPageSelection | PrnFlagSelectionOnly)) | PrnFlagAllPages;
        LONG count = std::max(job->LastPage - job->FirstPage + 1, request ? request->PageCount : job->PageCount);
        for (LONG i = 0; i < std::max<LONG>(count, 0); ++i)
            list.push_back(job->FirstPage + i);
    }
    job->PageCount = static_cast<LONG>(list.size());
    job->PageList.reset(job->PageCount ? new (std::nothrow) LONG[list.size()] : nullptr, job->PageCount);
    if (!job->PageList) {
        job->PageCount = 0;
        return;
    }
    std::copy(list.begin(), list.end(), job->PageList.get());
    // The page entries follow the list.
    job->Pages.reset(new (std::nothrow) PrintPageEntry[list.size()], job->PageCount);
    if (!job->Pages) {
        job->PageCount = 0;
        return;
    }
    for (size_t i = 0; i < list.size(); ++i)
        job->Pages[i].PageNumber = list[i];
}

namespace {

// The orientation question; an interactive job asks only when mayAsk is set, and otherwise
// goes by the answer it has.
void checkOrientation(PrintJobBlock* job, bool mayAsk)
{
    if (job->PagesDown > 1 || job->PagesAcross > 1)
        return;
    LONG w = width(job->PageRect);
    LONG h = height(job->PageRect);
    if (job->LayoutType == 2 || job->LayoutType == 3)
        w *= 2;
    else if (job->LayoutType == 4)
        h *= 2;
    else if (job->LayoutType == 7)
        w *= 3;
    if (h == w || (h > w && job->PaperWidth < job->PaperHeight) || (h < w && job->PaperWidth > job->PaperHeight))
        return;
    int answer;
    if (PrnPsPreference(kPrefAskOrientation, 1) == 0) {
        answer = kAnswerYes;
    } else if (job->Interactive && mayAsk) {
        answer = MessageBox(GetActiveWindow(), ResLoadString(kOrientationQuestion), job->Title,
                            MB_YESNO | MB_ICONQUESTION);
        job->OrientationAnswer = answer;
    } else {
        answer = job->OrientationAnswer;
    }
    if (answer != kAnswerYes || !job->DevMode)
        return;
    job->DevMode->dmOrientation = h > w ? DMORIENT_PORTRAIT : DMORIENT_LANDSCAPE;
    job->DevMode->dmFields |= DM_ORIENTATION;
    PrnQueryDevice(job, 0, 0);
}

} // namespace

void PrnCheckOrientation(PrintJobBlock* job)
{
    checkOrientation(job, true);
}

void PrnRecheckOrientation(PrintJobBlock* job)
{
    checkOrientation(job, job->OrientationAnswer == 0);
}

int PrnScanResources(PrintJobBlock* job, int scanType, HWND owner, int resetPlacements)
{
    if (job->Flags2 & PrnFlag2ScanCurrent)
        return 1;
    PrnPsOutput* ps = PrnPsOf(job);
    if (!ps) {
        PrnRunMessage(ResLoadString(kMsgNoEngineState), job->Title);
        job->Flags2 |= PrnFlag2ScanCurrent;
        return 1;
    }
    ResListNewColors(&ps->Colors);
    *ps->Fonts = PSFontResources{};
    ps->FileNames = ResNameList{};
    const size_t pages = job->Pages ? static_cast<size_t>(std::max<LONG>(job->PageCount, 0)) : 0;
    ps->PageColors.assign(pages, PSPlateList{});
    job->ScanItemCount = 0;
    PrnPsPrepare(job);
    int result = 1;
    // A long job shows how far the scan has got and may be cancelled there.
    const bool progress = pages > kPagesWithoutProgress && PrnJobOutputKind(job) != PrnOutputPsFile &&
                          ProgOpen(owner, ResLoadString(kMsgScanning), nullptr, nullptr, 0, static_cast<int>(pages),
                                   TRUE);
    if (progress) {
        ProgSetRangeEnd(static_cast<int>(pages));
        ProgSetPosition(0);
    }
    for (size_t i = 0; i < pages && !job->Cancelled; ++i) {
        PrintPageEntry& entry = job->Pages[i];
        // The page's colours go into its own list, then into the job's.
        ResListNewColors(&ps->PageColors[i]);
        ps->State.PlateList = &ps->PageColors[i];
        ps->Job.DrawnBounds = WorldRect{2147483647, -2147483647 - 1, -2147483647 - 1, 2147483647};
        WUdxHead* pipeline = UdxOpen(scanType ? UdxDeviceResourceScan : UdxDeviceResourceScanDialog, &ps->Job);
        if (pipeline) {
            UdxResScanSetNameProc(pipeline, addFileName, &ps->FileNames);
            if (job->DrawPage)
                job->DrawPage(pipeline, job->PageList[i], (job->Flags & PrnFlagSelectionOnly) ? 1 : 0, job->Request);
            entry.DrawCount = UdxGetDrawCount(pipeline);
            job->ScanItemCount += entry.DrawCount;
            // The scan gives the page what it drew when it closes.
            UdxClose(pipeline);
        }
        ps->State.PlateList = &ps->Colors;
        ResListMergeColors(&ps->Colors, &ps->PageColors[i], job->ColorContext);
        // A page that draws nothing keeps its page rectangle.
        const WorldRect& drawn = ps->Job.DrawnBounds;
        entry.Bounds = drawn.left <= drawn.right && drawn.bottom <= drawn.top ? drawn : job->PageRect;
        // A page fitted to the paper is fitted whole, its drawing where it lies on it: a page
        // that draws a little in its middle is not blown up to the paper.
        if (job->Flags2 & PrnFlag2Fit)
            WorldRectUnion(&entry.Bounds, &job->PageRect);
        job->PrintArea = entry.Bounds;
        if (resetPlacements)
            entry.Placement = RECT{};
        const RECT& p = entry.Placement;
        if (p.right <= p.left || p.bottom <= p.top) {
            entry.EntryFlags = (job->Flags2 >> 2) & 7;
            RECT placed{job->PaperWidth / 2 + entry.Bounds.left, job->PaperHeight / 2 - entry.Bounds.top,
                        job->PaperWidth / 2 + entry.Bounds.right, job->PaperHeight / 2 - entry.Bounds.bottom};
            placed.right = placed.left + MulDiv(placed.right - placed.left, job->ScaleX, 100);
            placed.bottom = placed.top + MulDiv(placed.bottom - placed.top, job->ScaleY, 100);
            if (job->Flags2 & PrnFlag2Fit) {
                RECT source = placed;
                PrnFitToPrintable(job, &source, &placed, (job->Flags2 & PrnFlag2KeepProportions) ? 1 : 0);
            } else if (job->Flags2 & PrnFlag2Centre) {
                LONG w = placed.right - placed.left;
                LONG h = placed.bottom - placed.top;
                placed = RECT{job->PaperWidth / 2 - w / 2, job->PaperHeight / 2 - h / 2, job->PaperWidth / 2 + w / 2,
                              job->PaperHeight / 2 + h / 2};
            }
            entry.Placement = placed;
        }
        if (progress) {
            ProgSetPosition(static_cast<int>(i + 1));
            if (ProgIsCancelled())
                job->Cancelled = 1;
        }
    }
    // The plates start with the default screens of the job's frequency or resolution.
    PrnSetDefaultScreens(job, &ps->Colors);
    // Spot colours printed as process colours choose the process plates they are made of.
    if (job->Flags2 & PrnFlag2InksAsProcess)
        SepApplySpotConversion(job);
    if (progress)
        ProgClose();
    if (job->Cancelled)
        result = 0;
    job->Flags2 = result ? (job->Flags2 | PrnFlag2ScanCurrent) : (job->Flags2 & ~DWORD(PrnFlag2ScanCurrent));
    return result;
}

void PrnFreeScanResults(PrintJobBlock* job)
{
    PrnPsOutput* ps = PrnPsOf(job);
    if (!ps || !(job->Flags2 & PrnFlag2ScanCurrent))
        return;
    ResListNewColors(&ps->Colors);
    *ps->Fonts = PSFontResources{};
    ps->FileNames = ResNameList{};
    ps->PageColors.clear();
    job->Flags2 &= ~DWORD(PrnFlag2ScanCurrent);
}

LONG PrnFindPageEntry(const PrintJobBlock* job, LONG pageNumber)
{
    for (LONG i = 0; job->Pages && i < job->PageCount; ++i)
        if (job->Pages[i].PageNumber == pageNumber)
            return i;
    return 0;
}
