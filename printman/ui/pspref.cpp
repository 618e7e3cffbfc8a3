// The PostScript preferences dialog.
#include "printman/ui/pspref.h"

#include "controls/nbx.h"
#include "foundation/help.h"
#include "foundation/res.h"
#include "foundation/uiutil.h"
#include "printman/psoutput.h"
#include "printman/ui/dlgsupport.h"
#include "printman/ui/printoptions.h"
#include "printman/ui/styledlg.h"
#include "platform/window/dialog.h"
#include "platform/window/window.h"

#include <cmath>
#include <iterator>

namespace {

enum : int {
    IdPathPoints = 1000,
    IdLevel2 = 1001,
    IdDownloadFonts = 1002,
    IdConvertTrueType = 1003,
    IdFlatness = 1004,
    IdAutoFlatness = 1005,
    IdOption9 = 1007,
    IdOption10 = 1008,
    IdOpiComments = 1009,
    IdRgbImages = 1010,
    IdAutoSteps1 = 1011,
    IdAutoSteps2 = 1012,
};

constexpr DWORD kHelpContext = 12302;
constexpr DWORD kFlatnessStyle = 2128;
constexpr DWORD kPointsStyle = 2065;
constexpr UnitType kPlainNumbers = 16;
constexpr UnitType kPlainDecimals = 21;

// The check boxes, the flag word each sets (Flags2 for the output options, Flags3 for the
// PostScript options), its bit and the print style's item that keeps it.
struct CheckBit {
    int id;
    bool second; // Flags3
    DWORD bit;
    int styleItem;
};
constexpr CheckBit kChecks[] = {
    {IdDownloadFonts, false, 1u << 27, 42}, {IdAutoFlatness, false, 1u << 8, 40}, {IdAutoSteps1, true, 1u << 12, 45},
    {IdAutoSteps2, true, 1u << 13, 46},     {IdOption9, true, 1u << 9, 41},       {IdOption10, true, 1u << 10, 47},
    {IdLevel2, true, 1u << 11, 44},         {IdConvertTrueType, false, 1u << 26, 43},
    {IdOpiComments, true, 1u << 8, 49},     {IdRgbImages, true, 1u << 7, 48},
};
constexpr int kPathPointsItem = 38;
constexpr int kFlatnessItem = 39;

DWORD& wordOf(PrintJobBlock* job, const CheckBit& check)
{
    return check.second ? job->Flags3 : job->Flags2;
}

LONG flatnessOf(HWND dialog)
{
    return static_cast<LONG>(std::trunc(NbxGetValue(dialog, IdFlatness, kPlainDecimals) * 100.0 + 1e-9));
}

LONG pathPointsOf(HWND dialog)
{
    return static_cast<LONG>(std::trunc(NbxGetValue(dialog, IdPathPoints, kPlainNumbers)));
}

BOOL onInitDialog(HWND dialog, PrintJobBlock* job)
{
    PrnDlgAttach(dialog, job);
    NbxSetup(dialog, IdFlatness, kFlatnessStyle, 0, 0, 0, nullptr);
    NbxSetRange(dialog, IdFlatness, 0.2, 100.0, job->Flatness * 0.01, nullptr, kPlainDecimals, 0, 1.0, kPlainDecimals);
    NbxSetPrecision(dialog, IdFlatness, 2);
    NbxSetup(dialog, IdPathPoints, kPointsStyle, 0, 0, 0, nullptr);
    NbxSetRange(dialog, IdPathPoints, 20, 20000, job->PathPointLimit, nullptr, kPlainNumbers, 0, 100, kPlainNumbers);
    for (const CheckBit& check : kChecks)
        PrnDlgCheck(dialog, check.id, (wordOf(job, check) & check.bit) != 0);
    PrnDlgEnable(dialog, IdConvertTrueType, PrnDlgChecked(dialog, IdDownloadFonts));
    if (!PrnDlgChecked(dialog, IdDownloadFonts))
        PrnDlgCheck(dialog, IdConvertTrueType, false);
    // Image replacement comments stand for files the pages' images are linked to: the box is
    // offered, and chosen, when the scan found such files.
    const PrnPsOutput* ps = PrnPsOf(job);
    const bool linkedFiles = ps && !ps->FileNames.Names.empty();
    PrnDlgCheck(dialog, IdOpiComments, linkedFiles);
    PrnDlgEnable(dialog, IdOpiComments, linkedFiles);
    UiSetDialogFontEx(dialog, 0, FALSE);
    UiCenterOnParent(dialog);
    PrnDlgAddHelpItem(dialog);
    return TRUE;
}

} // namespace

INT_PTR PsPrefRunDialog(HWND parent, PrintJobBlock* job)
{
    if (!job)
        return IDCANCEL;
    return PrnDlgRun(parent, PsPrefTemplate, PsPrefDialogProc, job);
}

INT_PTR CALLBACK PsPrefDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG)
        return onInitDialog(dialog, reinterpret_cast<PrintJobBlock*>(lParam));
    PrintJobBlock* job = PrnDlgJob(dialog);
    if (!job)
        return FALSE;
    switch (message) {
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case IDOK:
            PsPrefReportChanges(dialog, job);
            PsPrefStore(dialog, job);
            EndDialog(dialog, IDOK);
            return TRUE;
        case IDCANCEL:
            EndDialog(dialog, IDCANCEL);
            return TRUE;
        case IDHELP:
            HelpShowContext(nullptr, dialog, kHelpContext);
            return TRUE;
        case IdDownloadFonts:
            // The conversion keeps its check while it cannot be changed.
            PrnDlgEnable(dialog, IdConvertTrueType, PrnDlgChecked(dialog, IdDownloadFonts));
            return TRUE;
        default:
            return FALSE;
        }
    default:
        return PrnDlgHandleCommon(dialog, message, wParam, lParam, kHelpContext);
    }
}

void PsPrefReportChanges(HWND dialog, PrintJobBlock* job)
{
    HWND options = PrnOptionsOfPage(GetParent(dialog));
    if (!options)
        return;
    // The style is marked once, by the first changed setting it keeps.
    const auto report = [&](bool changed, int item) {
        if (changed)
            PrnStyleMarkModified(job, options, item);
    };
    const auto reportCheck = [&](const CheckBit& check) {
        report(PrnDlgChecked(dialog, check.id) != ((wordOf(job, check) & check.bit) != 0), check.styleItem);
    };
    // The font download first, then the two numbers, then the other boxes in their order.
    reportCheck(kChecks[0]);
    report(pathPointsOf(dialog) != job->PathPointLimit, kPathPointsItem);
    report(flatnessOf(dialog) != job->Flatness, kFlatnessItem);
    for (size_t i = 1; i < std::size(kChecks); ++i)
        reportCheck(kChecks[i]);
}

void PsPrefStore(HWND dialog, PrintJobBlock* job)
{
    job->Flatness = flatnessOf(dialog);
    job->PathPointLimit = pathPointsOf(dialog);
    for (const CheckBit& check : kChecks)
        PrnSetBits(&wordOf(job, check), check.bit, PrnDlgChecked(dialog, check.id));
}
