// The progress dialog and the progress counting of a run.
#include "printman/ui/progress.h"

#include "foundation/res.h"
#include "printman/printrequest.h"
#include "printman/psoutput.h"
#include "printman/router.h"
#include "platform/window/dialog.h"
#include "platform/window/window.h"

#include <cstdio>
#include <string>

namespace {

constexpr UINT kProgressTemplate = 12294;
constexpr UINT kPercentFormat = 12296;
constexpr UINT kPageFormat = 12289;
constexpr UINT kCompositeText = 12297;
constexpr UINT kPlateFormat = 12288;
constexpr UINT kTileFormat = 12298;
constexpr UINT kCellFormat = 12299;
constexpr int kBar = 5390;
constexpr int kPercentLine = 5391;
constexpr int kPageLine = 5392;
constexpr int kPlateLine = 5393;
constexpr int kThirdLine = 5394;
constexpr int kTitle = 5395;
constexpr LPCSTR kJobProp = "DWL_USER";
constexpr LPCSTR kPercentProp = "PercentDone";
constexpr LONG kUnitsPerScanItem = 49;

std::string format(UINT id, long value)
{
    char text[256];
    std::snprintf(text, sizeof text, ResLoadString(id), value);
    return text;
}

std::string fileNamePart(const char* path)
{
    std::string text = path ? path : "";
    size_t cut = text.find_last_of("\\/:");
    return cut == std::string::npos ? text : text.substr(cut + 1);
}

PrintJobBlock* dialogJob(HWND dialog)
{
    return static_cast<PrintJobBlock*>(GetProp(dialog, kJobProp));
}

void drawBar(HWND dialog, int percent)
{
    HWND bar = GetDlgItem(dialog, kBar);
    if (!bar)
        return;
    RECT client{};
    GetClientRect(bar, &client);
    RECT fill{0, 0, percent * (client.right + 1) / 100, client.bottom + 1};
    HDC dc = GetDC(bar);
    FillRect(dc, &fill, GetSysColorBrush(COLOR_BTNTEXT));
    ReleaseDC(bar, dc);
}

INT_PTR CALLBACK progressProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    PrintJobBlock* job = dialogJob(dialog);
    if (job && job->Cancelled && message != WM_COMMAND)
        PostMessage(dialog, WM_COMMAND, IDCANCEL, 0);
    switch (message) {
    case WM_INITDIALOG: {
        job = reinterpret_cast<PrintJobBlock*>(lParam);
        SetProp(dialog, kJobProp, job);
        SetProp(dialog, kPercentProp, nullptr);
        SetDlgItemText(dialog, kPercentLine, format(kPercentFormat, 0).c_str());
        // The port name loses its last character (the colon of "LPT1:").
        std::string port = job->PortName ? job->PortName : "";
        if (!port.empty())
            port.pop_back();
        std::string where = (job->Flags & PrnFlagToFile) ? fileNamePart(job->OutputFile) : port;
        std::string title = fileNamePart(job->DocName) + "\n" + (job->DeviceName ? job->DeviceName : "") + "\n(" +
                            where + ")";
        SetDlgItemText(dialog, kTitle, title.c_str());
        return TRUE;
    }
    case WM_COMMAND:
        if (LOWORD(wParam) == IDCANCEL && job) {
            // PostScript sent through the printer ends with a comment and quit first.
            PrnPsCancel(job);
            PrnProgressClose(job);
            return TRUE;
        }
        return FALSE;
    case WM_ENTERIDLE:
        // A warning shown over the progress waits as the print dialogs' own dialogs do: the
        // owner hears of it.
        if (HWND parent = GetParent(dialog))
            SendMessage(parent, WM_ENTERIDLE, wParam, lParam);
        return TRUE;
    case PrnMsgProgressPercent: {
        int percent = static_cast<int>(wParam);
        if (percent != static_cast<int>(reinterpret_cast<INT_PTR>(GetProp(dialog, kPercentProp)))) {
            SetDlgItemText(dialog, kPercentLine, format(kPercentFormat, percent).c_str());
            drawBar(dialog, percent);
            SetProp(dialog, kPercentProp, reinterpret_cast<HANDLE>(static_cast<INT_PTR>(percent)));
        }
        return TRUE;
    }
    default:
        return FALSE;
    }
}

// The client's callback, or the dialog.
int report(PrintJobBlock* job)
{
    int percent = PrnProgressPercent(job);
    if (job->Request && job->Request->ProgressProc) {
        if (job->Request->ProgressProc(percent, job->Request) == 0)
            return 0;
        // The client stops the job as Cancel would.
        job->Cancelled = 1;
        return 1;
    }
    LONG page = job->PsState ? job->PsState->CurrentPage : 0;
    return PrnProgressUpdate(job, percent, page, 0, nullptr, nullptr, nullptr) ? 0 : 1;
}

} // namespace

int PrnProgressOpen(HWND owner, PrintJobBlock* job)
{
    if (!job || !job->PsState || job->PsState->ProgressWindow)
        return 0;
    if (!job->ProgressTexts)
        job->ProgressTexts.reset(new PrintProgress);
    PrnProgressReset(job);
    if (job->Request && job->Request->ProgressProc)
        return 1;
    HWND dialog = CreateDialogParam(ResGetResourceInstance(), MAKEINTRESOURCE(kProgressTemplate), owner, progressProc,
                                    reinterpret_cast<LPARAM>(job));
    if (!dialog)
        return 0;
    job->PsState->ProgressWindow = dialog;
    if (owner)
        EnableWindow(owner, FALSE);
    ShowWindow(dialog, SW_SHOW);
    return 1;
}

int PrnProgressClose(PrintJobBlock* job)
{
    if (!job || !job->PsState || !job->PsState->ProgressWindow)
        return 0;
    HWND dialog = job->PsState->ProgressWindow;
    job->PsState->ProgressWindow = nullptr;
    RemoveProp(dialog, kPercentProp);
    RemoveProp(dialog, kJobProp);
    if (HWND parent = GetParent(dialog))
        EnableWindow(parent, TRUE);
    return DestroyWindow(dialog);
}

void PrnProgressReset(PrintJobBlock* job)
{
    if (!job->ProgressTexts)
        return;
    PrintProgress& p = *job->ProgressTexts;
    p = PrintProgress{};
    LONG total = 0;
    for (LONG i = 0; job->Pages && i < job->PageCount; ++i)
        total += job->Pages[i].DrawCount;
    int kind = PrnRouterKind(job);
    if (kind == PrnOutputDriver || kind == PrnOutputPsPrinter)
        total += kUnitsPerScanItem * job->ScanItemCount;
    if (job->Flags & PrnFlagSeparations)
        total *= std::max<LONG>(job->PlateCount, 1);
    if (job->LayoutOption)
        total *= std::max<LONG>(job->PagesDown, 1) * std::max<LONG>(job->PagesAcross, 1);
    if (job->DeviceCaps & PrnCapsAppBanding)
        total *= std::max<LONG>(PrnRouterLastCellsDrawn(), 1);
    if (PrnJobOutputKind(job) == PrnOutputDriver && !(job->DeviceCaps & PrnCapsDriverCopies))
        total *= std::max<LONG>(job->Copies, 1);
    p.Total = total;
}

void PrnProgressScaleForTiles(PrintJobBlock* job)
{
    if (job->ProgressTexts && (job->Flags2 & PrnFlag2Tile))
        job->ProgressTexts->Total *= std::max<LONG>(job->TileCount, 1);
}

int PrnProgressPercent(const PrintJobBlock* job)
{
    if (!job->ProgressTexts || job->ProgressTexts->Total <= 0)
        return 0;
    long long percent = 100LL * job->ProgressTexts->Done / job->ProgressTexts->Total;
    int limit = (job->DeviceCaps & PrnCapsAppBanding) ? 99 : 100;
    return static_cast<int>(std::min<long long>(percent, limit));
}

int PrnProgressStep(PrintJobBlock* job)
{
    if (!job || !job->Pipeline || !job->ProgressTexts)
        return 0;
    ++job->ProgressTexts->Done;
    return report(job);
}

int CALLBACK PrnProgressStepHook(void* data)
{
    return PrnProgressStep(static_cast<PrintJobBlock*>(data));
}

int PrnProgressUpdate(PrintJobBlock* job, int percent, LONG page, LONG, LPCSTR pageText, LPCSTR plateText,
                      LPCSTR thirdText)
{
    if (!job || job->Cancelled)
        return 0;
    if (!job->PsState || !job->PsState->ProgressWindow || (job->PsState->ProgressFlags & 2))
        return 1;
    HWND dialog = job->PsState->ProgressWindow;
    percent = std::min(percent, 100);
    EnableWindow(dialog, TRUE);
    MSG msg;
    while (!job->Cancelled && PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (!job->PsState->ProgressWindow || !IsDialogMessage(dialog, &msg)) {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
    }
    if (job->Cancelled || !job->PsState->ProgressWindow)
        return job->Cancelled ? 0 : 1;
    if (reinterpret_cast<INT_PTR>(GetProp(dialog, kPercentProp)) < percent)
        SendMessage(dialog, PrnMsgProgressPercent, static_cast<WPARAM>(percent), 0);
    PrintProgress* p = job->ProgressTexts.get();
    if (pageText)
        SetDlgItemText(dialog, kPageLine, pageText);
    else if (p && page != p->LastPage) {
        SetDlgItemText(dialog, kPageLine, format(kPageFormat, page).c_str());
        p->LastPage = page;
    }
    if (plateText) {
        SetDlgItemText(dialog, kPlateLine, plateText);
    } else if (p) {
        // A plate is known by its kind, a spot plate also by its ink.
        const ColorValue& plate = job->PsState->CurrentPlate;
        const int kind = PrnPlateKind(job, job->PsState.get());
        const LONG key = kind == 4 ? 1000 + (plate.comp[0] | (plate.comp[1] << 8)) : kind;
        if (key != p->LastPlate) {
            char name[64] = {};
            if (kind != 5 && SepGetColorName(&plate, name, sizeof name)) {
                char line[128];
                std::snprintf(line, sizeof line, ResLoadString(kPlateFormat), name);
                SetDlgItemText(dialog, kPlateLine, line);
            } else {
                SetDlgItemText(dialog, kPlateLine, ResLoadString(kCompositeText));
            }
            p->LastPlate = key;
        }
    }
    if (thirdText) {
        SetDlgItemText(dialog, kThirdLine, thirdText);
    } else if (p && (job->Flags2 & PrnFlag2Tile)) {
        if (job->TilesStarted != p->LastTile) {
            char line[128];
            std::snprintf(line, sizeof line, ResLoadString(kTileFormat), static_cast<long>(job->TilesStarted),
                          static_cast<long>(job->TileCount));
            SetDlgItemText(dialog, kThirdLine, line);
            p->LastTile = job->TilesStarted;
        }
    } else if (p && PrnJobOutputKind(job) == PrnOutputDriver && (job->DeviceCaps & PrnCapsAppBanding)) {
        if (job->CellsDrawn != p->LastCells) {
            SetDlgItemText(dialog, kThirdLine, format(kCellFormat, job->CellsDrawn).c_str());
            p->LastCells = job->CellsDrawn;
        }
    }
    return 1;
}

void PrnRunMessage(LPCSTR text, LPCSTR caption)
{
    MessageBox(nullptr, text, caption, MB_OK | MB_TASKMODAL);
}
