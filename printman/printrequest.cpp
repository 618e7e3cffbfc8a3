// The print request: creation, reset, the copies between request and job block, and the entry
// that shows the print dialog.
#include "printman/printrequest.h"

#include "printman/printprofile.h"
#include "printman/printrun.h"
#include "printman/printstyle.h"
#include "printman/sheetlayout.h"
#include "printman/ui/printdlg.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {

// Print preference of the request's option word.
constexpr UINT kPrefRequestOption = 12507;

// Copies a C text into a fixed field, cut to the field and always terminated.
void copyText(char* field, size_t size, const char* text)
{
    if (!text)
        return;
    const size_t length = strnlen(text, size - 1);
    std::memcpy(field, text, length);
    std::memset(field + length, 0, size - length);
}

void setBit(DWORD& word, DWORD bit, bool on)
{
    word = on ? (word | bit) : (word & ~bit);
}

// ExtFlags bit i and the job block's bit it stands for.
struct ExtFlagMap {
    DWORD extBit;
    int word; // 1 Flags, 2 Flags2, 3 Flags3
    DWORD jobBit;
};
constexpr ExtFlagMap kExtFlags[] = {
    {1u << 0, 1, 1u << 12}, {1u << 1, 2, 1u << 7}, {1u << 2, 2, 1u << 9}, {1u << 3, 2, 1u << 28},
    {1u << 4, 2, 1u << 29}, {1u << 5, 3, 1u << 12}, {1u << 6, 3, 1u << 8},
};

DWORD& jobWord(PrintJobBlock* job, int word)
{
    return word == 1 ? job->Flags : word == 2 ? job->Flags2 : job->Flags3;
}

} // namespace

PrintRequest* PrnRequestCreate()
{
    auto* request = new (std::nothrow) PrintRequest;
    if (!request)
        return nullptr;
    request->Job = PrnJobNew();
    if (!request->Job) {
        delete request;
        return nullptr;
    }
    PrnRequestReset(request);
    return request;
}

void PrnRequestFree(PrintRequest* request)
{
    if (!request)
        return;
    PrnJobFree(request->Job);
    delete request;
}

void PrnRequestReset(PrintRequest* request)
{
    if (!request)
        return;
    request->Owner = nullptr;
    request->UseDialog = 1;
    request->ShowProgress = 0;
    request->HasSelection = 0;
    request->Interactive = 1;
    request->DialogOptions = 0;
    request->ChildDialogInstance = nullptr;
    request->ChildDialogTemplate = 0;
    request->ChildDialogProc = nullptr;
    request->ClientPageTitle = nullptr;
    request->ClientPageTemplate = 0;
    request->ClientPageProc = nullptr;
    request->PrefOption = PrnPsPreference(kPrefRequestOption, 1);
    request->PageKind = 0;
    request->DrawPage = nullptr;
    request->PageOrientation = nullptr;
    request->AppData = nullptr;
    request->ClientKind = 0;
    request->CurrentPage = 1;
    request->ListCount = 1;
    request->PageListIn = nullptr;
    request->SheetOption = 1;
    if (request->Job)
        PrnJobSetDefaults(request->Job);
    else
        request->Job = PrnJobNew();
    if (request->Job)
        PrnJobToRequest(request, request->Job);
}

void PrnRequestPagesToJob(PrintJobBlock* job, const PrintRequest* request)
{
    if (!job || !request)
        return;
    job->HasPageFormat = request->HasPageFormat;
    job->PageRect = request->PageRect;
    job->PrintArea = request->PageRect;
    // The page list and the page entries hold PageCount entries: a list of another length
    // belongs to pages that are gone, and so does the scan of them.
    if (job->PageCount != request->PageCount) {
        job->PageList.reset();
        job->Pages.reset();
        job->Flags2 &= ~DWORD(PrnFlag2ScanCurrent);
    }
    job->PageCount = request->PageCount;
    job->FirstPage = request->FirstPage;
    job->LastPage = request->LastPage;
}

void PrnRequestToJob(PrintJobBlock* job, PrintRequest* request)
{
    if (!job || !request)
        return;
    job->Request = request;
    job->DrawPage = request->DrawPage;
    job->PageOrientation = request->PageOrientation;
    job->AppData = request->AppData;
    job->ObjectPlayer = request->ObjectPlayer;
    job->ClientKind = request->ClientKind;
    job->Precision = request->Precision;
    job->RequestOption = request->RequestOption; // sign-extended
    PrnRequestPagesToJob(job, request);
    job->LayoutType = request->LayoutType;
    job->PagesDown = request->PagesDown;
    job->PagesAcross = request->PagesAcross;
    job->ClientValue = request->ClientValue;
    job->ColorContext = request->ColorContext;
    copyText(job->Title, sizeof job->Title, request->Title);
    copyText(job->DocName, sizeof job->DocName, request->DocName);
    copyText(job->OutputDir, sizeof job->OutputDir, request->OutputDir);
    copyText(job->OutputFile, sizeof job->OutputFile, request->OutputFile);
    setBit(job->Flags2, 1u << 26, request->FileOptions & 1);
    setBit(job->Flags2, 1u << 27, request->FileOptions & 2);
    if (request->ExtValid) {
        job->Flags2 |= 1u << 8;
        setBit(job->Flags, PrnFlagSelectionOnly, request->HasSelection != 0);
        PrnJobSetOutputKind(job, PrnOutputPsFile);
        // The PostScript is written into the request's open file (ExtOutput).
        job->FountainSteps = request->ExtValue;
        for (const ExtFlagMap& map : kExtFlags)
            setBit(jobWord(job, map.word), map.jobBit, request->ExtFlags & map.extBit);
    }
    if (request->LayoutType == 8) {
        job->NupRequested = 1;
        job->MarginsComputed = 0;
    } else {
        job->MarginsComputed = 1;
        PrnComputeNupMargins(job);
    }
}

void PrnJobToRequest(PrintRequest* request, const PrintJobBlock* job)
{
    if (!request || !job)
        return;
    request->DrawPage = job->DrawPage;
    request->PageOrientation = job->PageOrientation;
    request->AppData = job->AppData;
    request->ObjectPlayer = job->ObjectPlayer;
    request->ClientKind = job->ClientKind;
    request->HasPageFormat = job->HasPageFormat;
    request->Precision = job->Precision;
    request->PageRect = job->PageRect;
    request->PageCount = job->PageCount;
    request->FirstPage = job->FirstPage;
    request->LastPage = job->LastPage;
    request->LayoutType = job->LayoutType;
    request->PagesDown = job->PagesDown;
    request->PagesAcross = job->PagesAcross;
    request->ClientValue = job->ClientValue;
    if (job->Request)
        request->DialogOptions = job->Request->DialogOptions;
    // The client's buffers: the title of PrnRequestTitleSize bytes, the others of
    // PrnRequestTextSize.
    copyText(request->Title, PrnRequestTitleSize, request->Title ? job->Title : nullptr);
    copyText(request->DocName, PrnRequestTextSize, request->DocName ? job->DocName : nullptr);
    copyText(request->OutputDir, PrnRequestTextSize, request->OutputDir ? job->OutputDir : nullptr);
    copyText(request->OutputFile, PrnRequestTextSize, request->OutputFile ? job->OutputFile : nullptr);
    request->FileOptions = (request->FileOptions & ~DWORD(3)) | ((job->Flags2 >> 26) & 1) |
                           (((job->Flags2 >> 27) & 1) << 1);
    if (request->ExtValid) {
        request->ExtValue = job->FountainSteps;
        DWORD flags = 0;
        for (const ExtFlagMap& map : kExtFlags)
            if (jobWord(const_cast<PrintJobBlock*>(job), map.word) & map.jobBit)
                flags |= map.extBit;
        request->ExtFlags = flags;
    }
}

void PrnApplyPrintOptions(PrintJobBlock* job, const PrintOptions* options)
{
    if (!job || !options)
        return;
    job->PagesDown = options->Rows;
    job->PagesAcross = options->Columns;
    job->MarginLeft = options->MarginLeft * 254;
    job->MarginRight = options->MarginRight * 254;
    job->MarginTop = options->MarginTop * 254;
    job->MarginBottom = options->MarginBottom * 254;
    job->GutterX = options->GutterX * 254;
    job->GutterY = options->GutterY * 254;
}

int PrnRunOnWorkingCopy(PrintRequest* request, int (*ask)(HWND owner, PrintJobBlock* work), bool ensureStyle)
{
    if (!request || !request->Job)
        return 0;
    PrnRequestToJob(request->Job, request);
    PrintJobBlock* work = PrnJobDuplicate(request->Job);
    if (!work)
        return 0;
    if (work->LayoutType == 8) {
        work->LayoutType = 1;
        work->NupFromRequest = 1;
        PrnApplyPrintOptions(work, &request->Options);
    } else {
        work->NupFromRequest = 0;
    }
    // The custom layout record starts as the grid of the chosen built-in layout, which the
    // layout editor and the sheets of a custom layout then start from.
    PrnCustomFromBuiltIn(&work->CustomLayout, work->LayoutType);
    if (!PrnEngineStart(work)) {
        PrnJobFree(work);
        return 0;
    }
    request->Job->Cancelled = 0;
    PrnCheckOrientation(work);
    if (ensureStyle)
        PrnStyleEnsureCurrent(work);
    // Whether the pages start fitted is the client's word for the pages it offers now, as at
    // the engine's start: the current style was saved with the fit of whatever pages printed
    // first, and would fit small pages to the paper or cut large ones.
    if (request->DialogOptions & PrnRequestFitPages)
        work->Flags2 |= PrnFlag2Fit;
    else
        work->Flags2 &= ~DWORD(PrnFlag2Fit);
    int ok = ask(request->Owner, work);
    if (ok) {
        PrnJobToRequest(request, work);
        PrnJobCopy(request->Job, work);
        // The engine started here stays started for PrnPrint.
        request->Job->PsState = std::move(work->PsState);
    } else {
        PrnEngineStop(work);
    }
    PrnJobFree(work);
    return ok ? 1 : 0;
}

int PrnShowPrintDialog(PrintRequest* request)
{
    // The print command makes sure the job has a current style before its dialog opens.
    return PrnRunOnWorkingCopy(request, PrnRunPrintDialog, true);
}

ScaledDC* PrnGetJobDC(const PrintRequest* request)
{
    if (!request || !request->Job)
        return nullptr;
    return request->Job->Output;
}

int PrnRectIsEmpty(LONG left, LONG top, LONG right, LONG bottom)
{
    return left == 0 && top == 0 && right == 0 && bottom == 0;
}
