// The PostScript engine's records of a print job and its two outputs.
#include "printman/psoutput.h"

#include "foundation/scaleddc.h"
#include "printman/duplex.h"
#include "printman/printrequest.h"
#include "printman/reslist.h"
#include "printman/ui/printoptions.h"
#include "printman/ui/progress.h"
#include "platform/gdi/print.h"
#include "platform/system/mmio.h"
#include "udx/udxpscheck.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {

// The pass-through escape takes a 16-bit count.
constexpr DWORD kLargestBlock = 0xFFFF;

// The output of PostScript through the printer: the bytes in blocks of the pass-through escape.
DWORD writePassThrough(void* data, const void* bytes, DWORD count)
{
    auto* job = static_cast<PrintJobBlock*>(data);
    PrnPsOutput* ps = PrnPsOf(job);
    if (job->Cancelled || !job->Output || !ps)
        return 0;
    const char* from = static_cast<const char*>(bytes);
    DWORD done = 0;
    while (done < count) {
        const WORD n = static_cast<WORD>(std::min(count - done, kLargestBlock));
        ps->Block.resize(sizeof(WORD) + n);
        std::memcpy(ps->Block.data(), &n, sizeof n);
        std::memcpy(ps->Block.data() + sizeof n, from + done, n);
        if (Escape(job->Output->hdc, PASSTHROUGH, static_cast<int>(ps->Block.size()), ps->Block.data(), nullptr) != n)
            break;
        done += n;
    }
    if (done != count) {
        ps->WriteFailed = true;
        job->Cancelled = 1;
    }
    return done;
}

// The output of PostScript into a file: the block's multimedia file.
DWORD writeFile(void* data, const void* bytes, DWORD count)
{
    auto* job = static_cast<PrintJobBlock*>(data);
    PrnPsOutput* ps = PrnPsOf(job);
    HMMIO file = PrnPsFileOf(job);
    if (job->Cancelled || !file || !ps)
        return 0;
    const LONG written = mmioWrite(file, static_cast<const char*>(bytes), static_cast<LONG>(count));
    if (written != static_cast<LONG>(count)) {
        ps->WriteFailed = true;
        job->Cancelled = 1;
        return 0;
    }
    return count;
}

// Copies a text field of the job block into a field of the engine's job that is as large or
// larger; the copy ends with a zero.
template <size_t To, size_t From>
void copyField(char (&to)[To], const char (&from)[From])
{
    static_assert(To >= From, "the engine's field holds the block's");
    std::memcpy(to, from, From);
    to[To - 1] = '\0';
}

} // namespace

PrnEngineState::~PrnEngineState() = default;

HMMIO PrnPsFileOf(const PrintJobBlock* job)
{
    const PrintRequest* request = job ? job->Request : nullptr;
    if (!request || !request->ExtValid || !request->ExtOutput)
        return nullptr;
    // An HMMIO is an id below 2^32.
    return reinterpret_cast<HMMIO>(static_cast<uintptr_t>(static_cast<DWORD>(request->ExtOutput)));
}

PrnPsOutput* PrnPsOf(const PrintJobBlock* job)
{
    return job && job->PsState ? job->PsState->Ps.get() : nullptr;
}

int PrnPsCreate(PrnEngineState* state)
{
    if (!state)
        return 0;
    std::unique_ptr<PrnPsOutput> ps(new (std::nothrow) PrnPsOutput);
    if (!ps)
        return 0;
    ps->Fonts.reset(new (std::nothrow) PSFontResources);
    if (!ps->Fonts)
        return 0;
    ResListNewColors(&ps->Colors);
    ps->State.PlateList = &ps->Colors;
    ps->State.FontResources = ps->Fonts.get();
    ps->Job.State = &ps->State;
    state->Ps = std::move(ps);
    return 1;
}

void PrnPsPrepare(PrintJobBlock* job)
{
    PrnPsOutput* ps = PrnPsOf(job);
    if (!ps)
        return;
    PrnJob& out = ps->Job;
    copyField(out.Title, job->Title);
    out.PageLeft = job->PageRect.left;
    out.PageTop = job->PageRect.top;
    out.PageRight = job->PageRect.right;
    out.PageBottom = job->PageRect.bottom;
    // The route, print to file and the separation bits lie where the block keeps them; copies
    // are made by the printer (the copy-count escape) or by the sheet loop, never by the document.
    out.Flags = (job->Flags & (PrnRouteMask | PrnFlagToFile | PrnFlagSeparations | PrnFlagColorSeparations)) |
                PrnFlagDriverCopies;
    if (job->PaperWidth < job->PaperHeight)
        out.Flags |= PrnFlagPortrait;
    // The engine's options and PostScript options are the block's second and third flag words.
    out.Options = job->Flags2;
    out.PSOptions = job->Flags3;
    // Every job starts with the complexity warnings on, whatever an earlier job was told.
    out.PSOptions &= ~DWORD(UdxCheckNoMoreWarnings);
    out.Copies = job->Copies;
    out.FountainSteps = job->FountainSteps;
    out.Flatness = job->Flatness;
    out.PathPointLimit = job->PathPointLimit;
    out.TileLeft = job->PrintArea.left;
    out.TileTop = job->PrintArea.top;
    out.TileRight = job->PrintArea.right;
    out.TileBottom = job->PrintArea.bottom;
    out.TileWidth = job->TileWidth;
    out.TileHeight = job->TileHeight;
    out.TileColumns = std::max<LONG>(job->TilesAcross, 1);
    copyField(out.OutputPath, job->OutputFile);
    copyField(out.OutputDir, job->OutputDir);
    out.PaperWidth = job->PaperWidth;
    out.PaperHeight = job->PaperHeight;
    out.PrintableX = job->PrintableLeft;
    out.PrintableY = job->PrintableTop;
    out.PrintableWidth = job->PrintableWidth;
    out.PrintableHeight = job->PrintableHeight;
    const int kind = PrnJobOutputKind(job);
    out.Output = kind == PrnOutputPsFile ? writeFile : writePassThrough;
    out.OutputData = job;
    out.PrinterDC = kind != PrnOutputPsFile && job->Output ? job->Output->hdc : nullptr;
    out.Color = job->ColorContext;
    out.ResolutionX = job->DpiX;
    out.ResolutionY = job->DpiY;
    out.DefaultScreenFrequency = PrnDefaultScreenFrequency(job->DpiX);
    out.CancelFlag = &job->Cancelled;
    out.StepProgress = PrnProgressStepHook;
    out.ProgressData = job;
    out.PrinterFlags = job->DeviceCaps;
    out.LayoutStyle = job->LayoutType;
    out.LayoutAcross = job->PagesAcross;
    out.LayoutDown = job->PagesDown;
    out.PlateCount = job->PlateCount;
    const size_t pages = job->Pages ? static_cast<size_t>(std::max<LONG>(job->PageCount, 0)) : 0;
    ps->PageBounds.resize(pages);
    ps->PageNumbers.resize(pages);
    for (size_t i = 0; i < pages; ++i) {
        ps->PageBounds[i] = job->Pages[i].Bounds;
        ps->PageNumbers[i] = job->Pages[i].PageNumber;
    }
    out.PageBounds = ps->PageBounds.data();
    out.PageNumbers = ps->PageNumbers.data();
    out.PageCount = static_cast<LONG>(pages);
    out.ErrorFlag = job->Cancelled;
}

void PrnPsSetCell(PrintJobBlock* job, const WorldRect& cell, LONG pageIndex)
{
    PrnPsOutput* ps = PrnPsOf(job);
    if (!ps)
        return;
    ps->Job.Cell = PrnCellFrame{cell.left, cell.top, cell.right, cell.bottom, pageIndex};
    ps->Job.CellName = PrnNamedPage(job, pageIndex, &ps->CellName) ? ps->CellName.c_str() : nullptr;
    ps->Job.PlateCount = job->PlateCount;
}

void PrnPsSetCropSides(PrintJobBlock* job, bool outerOnly, DWORD sides)
{
    PrnPsOutput* ps = PrnPsOf(job);
    if (!ps)
        return;
    ps->Job.CropOuterSidesOnly = outerOnly ? TRUE : FALSE;
    ps->Job.OuterSides = sides;
}

int PrnPsWrite(PrintJobBlock* job, const char* text)
{
    PrnPsOutput* ps = PrnPsOf(job);
    return ps ? PSWrite(&ps->Job, "%s", text) : 0;
}

void PrnPsCancel(PrintJobBlock* job)
{
    if (!job || job->Cancelled)
        return;
    if (PrnJobOutputKind(job) == PrnOutputPsPrinter && job->Output)
        PrnWriteCancelTrailer(job, job->PsState.get());
    job->Cancelled = 1;
}
