// The print dialog of templates 0x3000 and 0x3001.
#include "printman/ui/printdlg.h"

#include "controls/checklist.h"
#include "controls/nbx.h"
#include "controls/tabhost.h"
#include "foundation/help.h"
#include "foundation/res.h"
#include "foundation/uiutil.h"
#include "printman/printprofile.h"
#include "printman/printrequest.h"
#include "printman/printrun.h"
#include "psengine/psengine.h"
#include "printman/ui/dlgsupport.h"
#include "printman/ui/outputfile.h"
#include "printman/ui/pagerange.h"
#include "printman/ui/printerinfo.h"
#include "printman/ui/printoptions.h"
#include "printman/ui/styledlg.h"
#include "platform/window/commctrl.h"
#include "platform/window/controls.h"
#include "platform/window/dialog.h"
#include "platform/window/window.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <vector>

namespace {

constexpr UINT kMsgNoMemory = 12294;
constexpr UINT kMsgStyleNotLoaded = 12682;
constexpr UINT kMsgNoPrinter = 12295;
constexpr UINT kParityAll = 12302;
constexpr UINT kParityEven = 12303;
constexpr UINT kParityOdd = 12304;
constexpr UINT kCurrentCaption = 12976; // plus the page kind
constexpr UINT kRangeCaption = 12984;   // plus the page kind
constexpr UINT kNamesCaption = 12963;
constexpr UINT kNamesHeading = 12303;
constexpr int kNameColumn = 999;
// The check list's messages address an entry by a 16-bit number.
constexpr LONG kMaxNames = 0xFFFF;
constexpr UINT kPrefColourTransform = 12504;
constexpr UINT kUncollatedPicture = 12295;
constexpr UINT kCollatedPicture = 12296;
constexpr int kCollatePictureWidth = 98;
constexpr DWORD kHelpContext = 12289;
// The printer status is read again every five seconds.
constexpr UINT_PTR kStatusTimer = 1;
constexpr UINT kStatusPeriod = 5000;
constexpr LPARAM kContextPrint = 0x41009;
constexpr LPARAM kContextProperties = 0x4100B;
constexpr LONG kMaxCopies = 999;
constexpr LONG kMaxPageKind = 4;
constexpr UnitType kPlainNumbers = 16;
constexpr DWORD kCopiesBoxStyle = 0x10010031;
// Dialog units by which the dialog shrinks without the style row and the colour transform box.
constexpr int kShrinkNeither = 40;
constexpr int kShrinkStylesOnly = 13;
constexpr int kShrinkTransformOnly = 28;
constexpr int kTransformMoveUp = 26;

// The page selection of Flags bits 2 and 3.
enum Selection : DWORD { SelectRange = 0, SelectRequest = 1, SelectCurrent = 2, SelectTyped = 3 };

// One print dialog runs at a time: the guard is set while the dialog writes the range edit and
// the parity combo itself, so that their notifications do not switch to the typed range.
struct PrintDlgState {
    bool guard = false;
    LRESULT printerIndex = -1;
    bool hostsChild = false; // the client's child dialog is the page of a tabbed host
};

PrintDlgState& dlgState()
{
    static PrintDlgState state;
    return state;
}

Selection selectionOf(const PrintJobBlock* job)
{
    return static_cast<Selection>((job->Flags & PrnFlagPageSelection) >> 2);
}

void setSelection(PrintJobBlock* job, DWORD setBits, DWORD clearBits)
{
    job->Flags = (job->Flags | setBits) & ~clearBits;
}

bool isPostScript(const PrintJobBlock* job)
{
    return (job->DeviceCaps & PrnCapsPostScript) != 0;
}

void setText(HWND dialog, int id, const std::string& text)
{
    SetDlgItemText(dialog, id, text.c_str());
}

// The range edit shows FirstPage, or "first-last"; the parity goes back to all pages.
void fillRangeEdit(HWND dialog, PrintJobBlock* job)
{
    char text[32];
    if (job->FirstPage == job->LastPage)
        std::snprintf(text, sizeof text, "%ld", static_cast<long>(job->FirstPage));
    else
        std::snprintf(text, sizeof text, "%ld-%ld", static_cast<long>(job->FirstPage),
                      static_cast<long>(job->LastPage));
    dlgState().guard = true;
    SetDlgItemText(dialog, PrnIdRangeText, text);
    SendDlgItemMessage(dialog, PrnIdParity, CB_SETCURSEL, 0, 0);
    dlgState().guard = false;
    job->PageParity = PrnParityAll;
}

void setParityToAll(HWND dialog, PrintJobBlock* job)
{
    SendDlgItemMessage(dialog, PrnIdParity, CB_SETCURSEL, 0, 0);
    job->PageParity = PrnParityAll;
}

void updateCollateEnabling(HWND dialog, const PrintJobBlock* job)
{
    PrnDlgEnable(dialog, PrnIdCollate, job->Copies > 1 && job->PageCount > 1);
}

void updateStripCtrlD(HWND dialog, const PrintJobBlock* job)
{
    bool usable = isPostScript(job) && PrnDlgChecked(dialog, PrnIdToFile);
    if (!usable)
        PrnDlgCheck(dialog, PrnIdStripCtrlD, false);
    PrnDlgEnable(dialog, PrnIdStripCtrlD, usable);
}

bool choosesByName(const PrintJobBlock* job)
{
    return job->Request && (job->Request->DialogOptions & PrnDlgOptCheckList);
}

// The indices of the checked names, from 0.
std::vector<LONG> checkedNames(HWND dialog)
{
    HWND list = GetDlgItem(dialog, PrnIdNameList);
    std::vector<LONG> checked;
    const LRESULT count = SendMessage(list, CLM_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i)
        if (SendMessage(list, CLM_GETCHECK, MAKEWPARAM(kNameColumn, i), 0) == 1)
            checked.push_back(static_cast<LONG>(i));
    return checked;
}

// OK and Options need a checked name.
void updateNameChoice(HWND dialog, const PrintJobBlock* job)
{
    const bool any = !checkedNames(dialog).empty();
    PrnDlgEnable(dialog, IDOK, any);
    PrnDlgEnable(dialog, PrnIdOptions, any && (job->Request->DialogOptions & PrnDlgOptStyles));
}

// The file-name part of a path.
const char* fileNamePart(const char* path)
{
    const char* name = path;
    for (const char* p = path; *p; ++p)
        if (*p == '\\' || *p == '/' || *p == ':')
            name = p + 1;
    return name;
}

// The names of the request in the check list instead of the range controls, the current one
// (the first when the current one is no entry) checked.
void fillNameList(HWND dialog, PrintJobBlock* job)
{
    for (int id : {PrnIdAll, PrnIdSelection, PrnIdCurrent, PrnIdRange, PrnIdRangeText, PrnIdParity})
        PrnDlgShow(dialog, id, false);
    SetDlgItemText(dialog, PrnIdRangeGroup, ResLoadString(kNamesCaption));
    HWND list = GetDlgItem(dialog, PrnIdNameList);
    const int column = kNameColumn;
    CheckListSetup(list, &column, 1, kNamesHeading);
    const PrintRequest* request = job->Request;
    const LONG count = request->NameList ? std::clamp<LONG>(request->NameCount, 0, kMaxNames) : 0;
    const LONG current = request->CurrentPage >= 0 && request->CurrentPage < count ? request->CurrentPage : 0;
    for (LONG i = 0; i < count; ++i) {
        const char* path = request->NameList[i] ? request->NameList[i] : "";
        const LRESULT entry = SendMessage(list, CLM_ADDENTRY, 0, reinterpret_cast<LPARAM>(fileNamePart(path)));
        if (i == current)
            SendMessage(list, CLM_SETCHECK, MAKEWPARAM(kNameColumn, entry), 1);
    }
    PrnDlgShow(dialog, PrnIdNameList, true);
    updateNameChoice(dialog, job);
}

void rebuild(HWND dialog, PrintJobBlock* job)
{
    PrnBuildPageList(dialog, job);
    updateCollateEnabling(dialog, job);
}

// True when the request asks for its child dialog to be hosted and gives one.
bool hostsChild(const PrintJobBlock* job, DWORD options)
{
    const PrintRequest* request = job->Request;
    return (options & PrnDlgOptChildDialog) && request && request->ChildDialogProc && request->ChildDialogTemplate;
}

// Fits the dialog to the rows it shows (DialogOptions bits 4 and 5); a hosted child dialog
// keeps the room below them.
void fitDialog(HWND dialog, DWORD options, bool keepHeight)
{
    const bool styles = (options & PrnDlgOptStyles) != 0;
    const bool transform = (options & PrnDlgOptColourTransform) != 0;
    if (!styles) {
        for (int id : {PrnIdStyleCombo, PrnIdOptions})
            PrnDlgShow(dialog, id, false);
        ShowWindow(GetDlgItem(dialog, PrnIdStyleLabel), SW_HIDE);
    }
    if (!transform)
        PrnDlgShow(dialog, PrnIdColourTransform, false);
    int shrink = styles && transform ? 0 : styles ? kShrinkStylesOnly : transform ? kShrinkTransformOnly : kShrinkNeither;
    RECT units{0, 0, 0, shrink};
    MapDialogRect(dialog, &units);
    const int pixels = units.bottom;
    auto moveUp = [&](int id, int by) {
        HWND item = GetDlgItem(dialog, id);
        RECT rect{};
        GetWindowRect(item, &rect);
        POINT topLeft{rect.left, rect.top};
        ScreenToClient(dialog, &topLeft);
        SetWindowPos(item, nullptr, topLeft.x, topLeft.y - by, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    };
    if (transform && !styles) {
        RECT move{0, 0, 0, kTransformMoveUp};
        MapDialogRect(dialog, &move);
        moveUp(PrnIdColourTransform, move.bottom);
    }
    // The client's child dialog takes the room below the rows.
    if (pixels == 0 || keepHeight)
        return;
    RECT window{};
    GetWindowRect(dialog, &window);
    SetWindowPos(dialog, nullptr, 0, 0, window.right - window.left, window.bottom - window.top - pixels,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    for (int id : {IDCANCEL, IDOK, IDHELP})
        moveUp(id, pixels);
}

// The rectangle of a control in the dialog's client coordinates.
RECT itemRect(HWND dialog, int id)
{
    RECT rect{};
    GetWindowRect(GetDlgItem(dialog, id), &rect);
    POINT corners[2] = {{rect.left, rect.top}, {rect.right, rect.bottom}};
    ScreenToClient(dialog, &corners[0]);
    ScreenToClient(dialog, &corners[1]);
    return RECT{corners[0].x, corners[0].y, corners[1].x, corners[1].y};
}

// The client's child dialog (its template, procedure and module from the request) as the one
// untitled page of a tabbed host whose hidden tab control spans the room from the range group's
// left edge to OK's, and from 4 pixels below the lowest row shown down to OK's bottom. The page
// is the dialog's own child, as one of a hidden tab control would not show; it finds the block
// and the request in the dialog's properties. False when it cannot be made.
bool hostChildDialog(HWND dialog, const PrintJobBlock* job)
{
    const PrintRequest* request = job->Request;
    // The dialog is not shown yet: a control's own visible style tells whether it shows.
    auto shows = [dialog](int id) { return (GetWindowLong(GetDlgItem(dialog, id), GWL_STYLE) & WS_VISIBLE) != 0; };
    int above = PrnIdRangeGroup;
    if (shows(PrnIdColourTransform))
        above = PrnIdColourTransform;
    else if (shows(PrnIdOptions))
        above = PrnIdOptions;
    const RECT group = itemRect(dialog, PrnIdRangeGroup);
    const RECT ok = itemRect(dialog, IDOK);
    const int top = itemRect(dialog, above).bottom + 4;
    HWND tabs = TabCreateControl(dialog, 0, PrnIdChildHost, ResGetResourceInstance(), group.left, top,
                                 ok.left - group.left, ok.bottom - top);
    if (!tabs)
        return false;
    ShowWindow(tabs, SW_HIDE);
    TabPageDesc page{};
    page.templateId = static_cast<WORD>(request->ChildDialogTemplate);
    page.proc = reinterpret_cast<DLGPROC>(request->ChildDialogProc);
    if (!TabAddPagesToHost(dialog, &page, 1, 0, request->ChildDialogInstance)) {
        TabDestroy(dialog);
        DestroyWindow(tabs);
        return false;
    }
    SendMessage(tabs, TCM_SETITEMSIZE, 0, 0);
    SendMessage(tabs, TCM_SETCURSEL, 0, 0);
    TabShowSelected(dialog);
    return true;
}

void fillParityCombo(HWND dialog, const PrintJobBlock* job)
{
    HWND combo = GetDlgItem(dialog, PrnIdParity);
    SendMessage(combo, CB_RESETCONTENT, 0, 0);
    for (UINT id : {kParityAll, kParityOdd, kParityEven})
        SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(ResLoadString(id)));
    LONG parity = job->PageParity >= PrnParityAll && job->PageParity <= PrnParityEven ? job->PageParity : PrnParityAll;
    SendMessage(combo, CB_SETCURSEL, static_cast<WPARAM>(parity), 0);
}

BOOL onInitDialog(HWND dialog, PrintJobBlock* job)
{
    PrnDlgAttach(dialog, job);
    PrintRequest* request = job->Request;
    PrintDlgState& state = dlgState();
    state = PrintDlgState{};
    UiSetDialogFontEx(dialog, 0, FALSE);
    UiCenterOnParent(dialog);
    PrnDlgAddHelpItem(dialog, true);

    // 2-3: the printers.
    PrnQueryDevice(job, 1, 0);
    HWND printers = GetDlgItem(dialog, PrnIdPrinterList);
    if (!PrnFillPrinterList(printers, job->DeviceName, job->PortName)) {
        HWND parent = GetParent(dialog);
        MessageBox(parent, ResLoadString(kMsgNoPrinter), job->Title, MB_OK | MB_ICONSTOP);
        EnableWindow(parent, TRUE);
        EndDialog(dialog, IDCANCEL);
        return TRUE;
    }
    state.printerIndex = SendMessage(printers, CB_GETCURSEL, 0, 0);
    SetTimer(dialog, kStatusTimer, kStatusPeriod, nullptr);
    PrnShowPrinterStatus(job, dialog);

    // 4: the options by client kind, print to file.
    DWORD options = request ? request->DialogOptions : 0;
    switch (job->ClientKind) {
    case 1: case 2: case 3: options |= 0x78; break;
    case 5: options = (options | 0x38) & ~DWORD(0x40); break;
    case 10: options &= ~DWORD(PrnDlgOptColourTransform | PrnDlgOptStyles); break;
    default: break;
    }
    if (request)
        request->DialogOptions = options;
    PrnDlgCheck(dialog, PrnIdToFile, (job->Flags & PrnFlagToFile) != 0);
    updateStripCtrlD(dialog, job);
    PrnDlgCheck(dialog, PrnIdStripCtrlD, PrnDlgChecked(dialog, PrnIdToFile) && (job->Flags & PrnFlagStripCtrlD));

    // 5-6: the pages.
    if (options & PrnDlgOptCheckList) {
        fillNameList(dialog, job);
    } else {
        PrnDlgShow(dialog, PrnIdNameList, false);
        if (job->PageCount == 1) {
            job->Flags |= PrnFlagAllPages;
            for (int id : {PrnIdRange, PrnIdRangeText, PrnIdParity})
                PrnDlgEnable(dialog, id, false);
        }
    }
    if (job->Flags & PrnFlagAllPages) {
        job->FirstPage = 1;
        job->LastPage = job->PageCount;
    }

    // 7: copies.
    NbxSetup(dialog, PrnIdCopies, kCopiesBoxStyle, 0, 0, 0, nullptr);
    NbxSetRange(dialog, PrnIdCopies, 1, kMaxCopies, 1, nullptr, kPlainNumbers, 0, 1, kPlainNumbers);
    PrnRefreshCopies(dialog, PrnIdCopies, PrnIdCollate, job, 0);

    // 8: the range radios.
    if (job->HasPageFormat) {
        CheckRadioButton(dialog, PrnIdAll, PrnIdRange, (job->Flags & PrnFlagSelectionOnly) ? PrnIdSelection : PrnIdAll);
        if (!(job->Flags & PrnFlagSelectionOnly))
            fillRangeEdit(dialog, job);
    } else if (job->ClientKind == 3) {
        for (int id : {PrnIdAll, PrnIdCurrent, PrnIdRange, PrnIdRangeText, PrnIdParity})
            PrnDlgEnable(dialog, id, false);
        CheckRadioButton(dialog, PrnIdAll, PrnIdRange, PrnIdSelection);
        job->Flags &= ~DWORD(PrnFlagSelectionOnly);
    } else {
        PrnDlgEnable(dialog, PrnIdSelection, false);
        CheckRadioButton(dialog, PrnIdAll, PrnIdRange, PrnIdAll);
        job->Flags &= ~DWORD(PrnFlagSelectionOnly);
        fillRangeEdit(dialog, job);
    }

    // 9: the colour transform box shows the profile preference.
    if (job->PsState)
        job->PsState->CurrentPage = job->FirstPage;
    if (options & PrnDlgOptColourTransform)
        PrnDlgCheck(dialog, PrnIdColourTransform, PrnPsPreference(kPrefColourTransform, 1) != 0);
    else if (job->ColorContext)
        ClrSelectOutputTransform(job->ColorContext, 0);

    // 10-11.
    fillParityCombo(dialog, job);
    fitDialog(dialog, options, hostsChild(job, options));
    if (options & PrnDlgOptStyles)
        PrnStyleFillCombo(dialog, PrnIdStyleCombo, job);
    SendDlgItemMessage(dialog, PrnIdRangeText, EM_LIMITTEXT, sizeof job->PageRangeText - 1, 0);

    // 12: the client's child dialog.
    if (hostsChild(job, options))
        state.hostsChild = hostChildDialog(dialog, job);

    // 13.
    SendMessage(dialog, WM_COMMAND, PrnCmdPageKind, request ? request->PageKind : 0);
    PrnDlgNotifyParent(dialog, dialog, kContextPrint);
    return TRUE;
}

bool onFilePort(const PrintJobBlock* job)
{
    return job->PortName && std::strcmp(job->PortName, PRINTER_FILE_PORT) == 0;
}

void onPrinterChosen(HWND dialog, PrintJobBlock* job)
{
    HWND printers = GetDlgItem(dialog, PrnIdPrinterList);
    LRESULT index = SendMessage(printers, CB_GETCURSEL, 0, 0);
    if (index < 0 || index == dlgState().printerIndex)
        return;
    dlgState().printerIndex = index;
    // The file printer turns print to file on by itself; leaving it for a queue turns it off
    // again, or the queue's job would go into a file the user never asked for.
    const bool fromFilePort = onFilePort(job);
    PrnSelectListedPrinter(printers, static_cast<int>(index), job);
    PrnQueryDevice(job, 1, 0);
    if (fromFilePort && !onFilePort(job))
        job->Flags &= ~DWORD(PrnFlagToFile);
    PrnRefreshCopies(dialog, PrnIdCopies, PrnIdCollate, job, 0);
    PrnDlgCheck(dialog, PrnIdToFile, (job->Flags & PrnFlagToFile) != 0);
    updateStripCtrlD(dialog, job);
    PrnCheckOrientation(job);
    PrnShowPrinterStatus(job, dialog);
}

void onProperties(HWND dialog, PrintJobBlock* job)
{
    DEVMODE old = job->DevMode ? *job->DevMode : DEVMODE{};
    PrnDlgNotifyParent(dialog, dialog, kContextProperties);
    if (job->DevMode && job->DeviceName &&
        DocumentProperties(dialog, nullptr, job->DeviceName, job->DevMode.get(), job->DevMode.get(),
                           DM_IN_BUFFER | DM_IN_PROMPT | DM_OUT_BUFFER) == IDOK) {
        PrnQueryDevice(job, 1, 1);
        // Pages placed on the old paper are placed again on the new one.
        if (PrnDevModeDiffers(&old, job->DevMode.get()) && job->Pages)
            for (LONG i = 0; i < job->PageCount; ++i)
                job->Pages[i].Placement = RECT{};
    }
    PrnRefreshCopies(dialog, PrnIdCopies, PrnIdCollate, job, 0);
    PrnDlgNotifyParent(dialog, nullptr, 0);
}

void onOptions(HWND dialog, PrintJobBlock* job)
{
    PrintRequest* request = job->Request;
    if (!PrnBuildPageList(dialog, job) || !PrnScanResources(job, 1, request ? request->Owner : nullptr, 0))
        return;
    const LONG copies = job->Copies;
    job->Copies = 1;
    PrintJobBlock* copy = PrnJobDuplicate(job);
    if (!copy) {
        MessageBox(dialog, ResLoadString(kMsgNoMemory), job->Title, MB_OK | MB_ICONSTOP);
        job->Copies = copies;
        return;
    }
    // The engine state (with the plates the scan found) goes with the copy while the options
    // run; their plate choices are undone on Cancel.
    copy->PsState = std::move(job->PsState);
    const PSPlateList* plates = PrnJobPlates(copy);
    const PSPlateList keptPlates = plates ? *plates : PSPlateList{};
    if (request)
        request->OptionsJob = copy;
    if (PrnRunOptionsDialog(dialog, copy) == IDOK) {
        PrnJobCopy(job, copy);
    } else if (PSPlateList* changed = PrnJobPlates(copy)) {
        *changed = keptPlates;
    }
    // The options may have saved, deleted or changed styles.
    if (IsWindowVisible(GetDlgItem(dialog, PrnIdStyleCombo)))
        PrnStyleFillCombo(dialog, PrnIdStyleCombo, job);
    job->PsState = std::move(copy->PsState);
    if (request)
        request->OptionsJob = nullptr;
    PrnJobFree(copy);
    job->Copies = copies;
    PrnDlgNotifyParent(dialog, dialog, kContextPrint);
}

bool onOk(HWND dialog, PrintJobBlock* job)
{
    // A value typed into the copies box counts even before the box reports it.
    LONG copies = static_cast<LONG>(std::trunc(NbxGetValue(dialog, PrnIdCopies, kPlainNumbers)));
    job->Copies = copies > 0 ? std::min(copies, kMaxCopies) : 1;
    if (!PrnBuildPageList(dialog, job))
        return false;
    PrnSetBits(&job->Flags, PrnFlagToFile, PrnDlgChecked(dialog, PrnIdToFile));
    PrnSetBits(&job->Flags, PrnFlagStripCtrlD, PrnDlgChecked(dialog, PrnIdStripCtrlD));
    if (IsWindowVisible(GetDlgItem(dialog, PrnIdColourTransform)))
        PrnWritePsPreference(kPrefColourTransform, PrnDlgChecked(dialog, PrnIdColourTransform) ? 1 : 0);
    return PrnAskOutputFile(dialog, job, 0) != 0;
}

void onRangeText(HWND dialog, PrintJobBlock* job, WORD code)
{
    char text[64] = {};
    GetDlgItemText(dialog, PrnIdRangeText, text, sizeof text);
    const bool stepped = std::strchr(text, '~') != nullptr;
    std::vector<LONG> pages;
    char bad = 0;
    const bool several = PrnParseRangeList(text, job->LastPage - job->FirstPage + 1, PrnParityAll, &pages, &bad) ==
                             PrnRangeOk &&
                         pages.size() > 1;
    PrnDlgEnable(dialog, PrnIdParity, !stepped && several);
    if (stepped)
        setParityToAll(dialog, job);
    if (!dlgState().guard) {
        setSelection(job, DWORD(SelectTyped) << 2, PrnFlagAllPages | PrnFlagSelectionOnly);
        if (code == EN_CHANGE) {
            dlgState().guard = true;
            CheckRadioButton(dialog, PrnIdAll, PrnIdRange, PrnIdRange);
            dlgState().guard = false;
        }
    }
    job->Flags2 &= ~DWORD(PrnFlag2ScanCurrent);
    if (code == EN_KILLFOCUS)
        PrnBuildPageList(dialog, job);
    updateCollateEnabling(dialog, job);
}

void switchToRange(HWND dialog, PrintJobBlock* job)
{
    setSelection(job, DWORD(SelectTyped) << 2, PrnFlagAllPages | PrnFlagSelectionOnly);
    dlgState().guard = true;
    CheckRadioButton(dialog, PrnIdAll, PrnIdRange, PrnIdRange);
    dlgState().guard = false;
    job->Flags2 &= ~DWORD(PrnFlag2ScanCurrent);
}

BOOL onCommand(HWND dialog, PrintJobBlock* job, WORD id, WORD code, LPARAM lParam)
{
    PrintRequest* request = job->Request;
    PrintDlgState& state = dlgState();
    switch (id) {
    case IDOK:
        if (onOk(dialog, job))
            EndDialog(dialog, IDOK);
        return TRUE;
    case IDCANCEL:
        EndDialog(dialog, IDCANCEL);
        return TRUE;
    case IDHELP:
        HelpShowContext(nullptr, dialog, kHelpContext);
        return TRUE;
    case PrnIdPrinterList:
        if (code == CBN_CLOSEUP ||
            (code == CBN_SELCHANGE && !SendDlgItemMessage(dialog, PrnIdPrinterList, CB_GETDROPPEDSTATE, 0, 0)))
            onPrinterChosen(dialog, job);
        return TRUE;
    case PrnIdToFile:
        PrnSetBits(&job->Flags, PrnFlagToFile, PrnDlgChecked(dialog, PrnIdToFile));
        updateStripCtrlD(dialog, job);
        return TRUE;
    case PrnIdStripCtrlD:
        PrnSetBits(&job->Flags, PrnFlagStripCtrlD, PrnDlgChecked(dialog, PrnIdStripCtrlD));
        return TRUE;
    case PrnIdAll:
        setSelection(job, PrnFlagAllPages, PrnFlagSelectionOnly | PrnFlagPageSelection);
        CheckRadioButton(dialog, PrnIdAll, PrnIdRange, PrnIdAll);
        fillRangeEdit(dialog, job);
        job->Flags2 &= ~DWORD(PrnFlag2ScanCurrent);
        rebuild(dialog, job);
        return TRUE;
    case PrnIdSelection:
        if (job->ClientKind == 3)
            return TRUE;
        setSelection(job, PrnFlagSelectionOnly | (DWORD(SelectRequest) << 2), PrnFlagAllPages | (DWORD(2) << 2));
        CheckRadioButton(dialog, PrnIdAll, PrnIdRange, PrnIdSelection);
        state.guard = true;
        if (request && request->ListCount == 1 && request->PageListIn)
            SetDlgItemInt(dialog, PrnIdRangeText, static_cast<UINT>(request->PageListIn[0]), TRUE);
        else
            SetDlgItemText(dialog, PrnIdRangeText, "");
        setParityToAll(dialog, job);
        state.guard = false;
        job->Flags2 &= ~DWORD(PrnFlag2ScanCurrent);
        rebuild(dialog, job);
        return TRUE;
    case PrnIdCurrent:
        setSelection(job, DWORD(SelectCurrent) << 2, PrnFlagAllPages | PrnFlagSelectionOnly | (DWORD(1) << 2));
        CheckRadioButton(dialog, PrnIdAll, PrnIdRange, PrnIdCurrent);
        state.guard = true;
        SetDlgItemInt(dialog, PrnIdRangeText, static_cast<UINT>(request ? request->CurrentPage : 1), TRUE);
        setParityToAll(dialog, job);
        state.guard = false;
        job->Flags2 &= ~DWORD(PrnFlag2ScanCurrent);
        rebuild(dialog, job);
        return TRUE;
    case PrnIdRange:
        setSelection(job, DWORD(SelectTyped) << 2, PrnFlagAllPages | PrnFlagSelectionOnly);
        CheckRadioButton(dialog, PrnIdAll, PrnIdRange, PrnIdRange);
        job->Flags2 &= ~DWORD(PrnFlag2ScanCurrent);
        if (state.guard)
            return TRUE;
        if (GetWindowTextLength(GetDlgItem(dialog, PrnIdRangeText)) == 0) {
            if (job->FirstPage == job->LastPage)
                SetDlgItemInt(dialog, PrnIdRangeText, static_cast<UINT>(job->FirstPage), TRUE);
            else
                setText(dialog, PrnIdRangeText,
                        std::to_string(job->FirstPage) + "-" + std::to_string(job->LastPage));
        }
        rebuild(dialog, job);
        return TRUE;
    case PrnIdRangeText:
        // Chosen by name, the hidden range edit only follows what the dialog writes into it.
        if ((code == EN_CHANGE || code == EN_KILLFOCUS) && !choosesByName(job))
            onRangeText(dialog, job, code);
        return TRUE;
    case PrnIdProperties:
        onProperties(dialog, job);
        return TRUE;
    case PrnIdOptions:
        onOptions(dialog, job);
        return TRUE;
    case PrnIdCopies: {
        if (code == NBXN_UNITCHANGED)
            return TRUE;
        LONG copies = static_cast<LONG>(std::trunc(NbxGetValue(dialog, PrnIdCopies, kPlainNumbers)));
        if (copies > 0) {
            job->Copies = std::min(copies, kMaxCopies);
            PrnRefreshCopies(dialog, PrnIdCopies, PrnIdCollate, job, 1);
        } else {
            job->Copies = 1;
            NbxSetValue(dialog, PrnIdCopies, 1, kPlainNumbers);
        }
        return TRUE;
    }
    case PrnIdCollate:
        PrnSetBits(&job->Flags, PrnFlagCollate, PrnDlgChecked(dialog, PrnIdCollate));
        InvalidateRect(GetDlgItem(dialog, PrnIdCollatePicture), nullptr, TRUE);
        return TRUE;
    case PrnIdColourTransform:
        if (job->ColorContext)
            ClrSelectOutputTransform(job->ColorContext, PrnDlgChecked(dialog, PrnIdColourTransform) ? 1 : 0);
        job->Flags2 &= ~DWORD(PrnFlag2ScanCurrent);
        return TRUE;
    case PrnIdParity:
        if (code == CBN_SELENDOK || code == CBN_SELCHANGE) {
            LRESULT entry = SendDlgItemMessage(dialog, PrnIdParity, CB_GETCURSEL, 0, 0);
            // The list reads all, odd, even: the entry is the parity.
            LONG parity = entry >= 0 ? static_cast<LONG>(entry) : PrnParityAll;
            if (parity != job->PageParity && !state.guard) {
                job->PageParity = parity;
                switchToRange(dialog, job);
                rebuild(dialog, job);
            }
            job->PageParity = parity;
        }
        return TRUE;
    case PrnIdStyleCombo:
        if ((code == CBN_CLOSEUP || (code == CBN_SELCHANGE && !SendDlgItemMessage(dialog, PrnIdStyleCombo,
                                                                                    CB_GETDROPPEDSTATE, 0, 0))) &&
            !PrnStyleLoadChoice(job, dialog, PrnIdStyleCombo))
            MessageBox(dialog, ResLoadString(kMsgStyleNotLoaded), job->Title, MB_OK | MB_ICONWARNING);
        return TRUE;
    case PrnIdNameList:
        if (code == CLN_CHECKCHANGE && choosesByName(job)) {
            updateNameChoice(dialog, job);
            job->Flags2 &= ~DWORD(PrnFlag2ScanCurrent);
        }
        return TRUE;
    case PrnCmdPageKind:
        if (lParam >= 0 && lParam <= kMaxPageKind) {
            if (request)
                request->PageKind = static_cast<LONG>(lParam);
            SetDlgItemText(dialog, PrnIdCurrent, ResLoadString(kCurrentCaption + static_cast<UINT>(lParam)));
            SetDlgItemText(dialog, PrnIdRange, ResLoadString(kRangeCaption + static_cast<UINT>(lParam)));
        }
        return TRUE;
    default:
        return FALSE;
    }
}

// The collate picture: copies one after the other, or each page's copies together; its pure
// blue shows the button face.
void drawCollatePicture(const DRAWITEMSTRUCT* item, const PrintJobBlock* job)
{
    FillRect(item->hDC, &item->rcItem, GetSysColorBrush(COLOR_BTNFACE));
    const UINT picture = (job->Flags & PrnFlagCollate) ? kCollatedPicture : kUncollatedPicture;
    HIMAGELIST list = ImageList_LoadBitmap(ResGetResourceInstance(), MAKEINTRESOURCE(picture), kCollatePictureWidth,
                                           0, RGB(0, 0, 255));
    if (!list)
        return;
    ImageList_Draw(list, 0, item->hDC, item->rcItem.left, item->rcItem.top, ILD_TRANSPARENT);
    ImageList_Destroy(list);
}

} // namespace

int PrnRunPrintDialog(HWND owner, PrintJobBlock* job)
{
    if (!job)
        return 0;
    const UINT id = job->ClientKind == 3 ? PrnPrintTemplateSelection : PrnPrintTemplate;
    if (!CheckListRegisterClass())
        return 0;
    return PrnDlgRun(owner, id, PrnPrintDlgProc, job) == IDOK ? 1 : 0;
}

INT_PTR CALLBACK PrnPrintDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG)
        return onInitDialog(dialog, reinterpret_cast<PrintJobBlock*>(lParam));
    PrintJobBlock* job = PrnDlgJob(dialog);
    if (!job)
        return FALSE;
    if (message == WM_COMMAND)
        return onCommand(dialog, job, LOWORD(wParam), HIWORD(wParam), lParam);
    if (message == WM_DRAWITEM && wParam == PrnIdCollatePicture) {
        drawCollatePicture(reinterpret_cast<const DRAWITEMSTRUCT*>(lParam), job);
        return TRUE;
    }
    if (message == WM_DRAWITEM && wParam == PrnIdStyleCombo) {
        PrnStyleDrawComboItem(reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
        return TRUE;
    }
    if (message == WM_SYSCOMMAND && wParam == PrnSysMenuPrinterInfo) {
        PrnShowPrinterInfo(dialog, job);
        return TRUE;
    }
    if (message == WM_TIMER && wParam == kStatusTimer) {
        PrnShowPrinterStatus(job, dialog);
        return TRUE;
    }
    if (message == WM_DESTROY) {
        KillTimer(dialog, kStatusTimer);
        PrintDlgState& state = dlgState();
        if (state.hostsChild)
            TabDestroy(dialog);
        state.hostsChild = false;
    }
    return PrnDlgHandleCommon(dialog, message, wParam, lParam, kHelpContext);
}

int PrnBuildPageList(HWND dialog, PrintJobBlock* job)
{
    if (!job)
        return 0;
    if (job->Flags2 & PrnFlag2ScanCurrent)
        return 1;
    if (choosesByName(job)) {
        const std::vector<LONG> pages = checkedNames(dialog);
        if (pages.empty())
            return 0;
        LONG* list = new (std::nothrow) LONG[pages.size()];
        if (!list)
            return 0;
        std::copy(pages.begin(), pages.end(), list);
        job->PageCount = static_cast<LONG>(pages.size());
        job->PageList.reset(list, job->PageCount);
        // Keeps the list chosen and gives it its page entries.
        PrnPreparePageList(job);
        return 1;
    }
    if (selectionOf(job) == SelectTyped) {
        GetDlgItemText(dialog, PrnIdRangeText, job->PageRangeText, sizeof job->PageRangeText);
        const PrintRequest* request = job->Request;
        std::vector<LONG> pages;
        if (!PrnParseRange(request ? request->Owner : nullptr, job->Title, job->PageRangeText,
                           job->LastPage - job->FirstPage + 1, job->PageParity, &pages)) {
            SetFocus(GetDlgItem(dialog, PrnIdRangeText));
            return 0;
        }
    }
    PrnPreparePageList(job);
    return 1;
}

int PrnDlgSelectAll(HWND dialog)
{
    PrintJobBlock* job = PrnDlgJob(dialog);
    if (!job)
        return 0;
    if (PrintRequest* request = job->Request) {
        job->FirstPage = request->FirstPage;
        request->LastPage = request->PageCount;
        job->LastPage = request->LastPage;
    }
    SendMessage(dialog, WM_COMMAND, PrnIdAll, 0);
    return 1;
}

int PrnRefreshPrintDialog(HWND dialog)
{
    PrintJobBlock* job = PrnDlgJob(dialog);
    if (!job || !job->Request)
        return 0;
    PrnRequestPagesToJob(job, job->Request);
    // Other pages: nothing scanned or placed before describes them, and whether they are
    // fitted to the paper is the client's word for them, as when the engine started.
    job->Flags2 &= ~DWORD(PrnFlag2ScanCurrent);
    if (job->Request->DialogOptions & PrnRequestFitPages)
        job->Flags2 |= PrnFlag2Fit;
    else
        job->Flags2 &= ~DWORD(PrnFlag2Fit);
    // The user was asked about the paper when the dialog opened or at an earlier change of
    // kind: asked again at every change, a No given out of weariness left handouts on paper
    // turned for the slides.
    PrnRecheckOrientation(job);
    const bool several = job->PageCount > 1;
    for (int id : {PrnIdRange, PrnIdRangeText, PrnIdParity})
        PrnDlgEnable(dialog, id, several);
    PrnDlgEnable(dialog, PrnIdSelection, job->HasPageFormat != 0);
    return PrnDlgSelectAll(dialog);
}

void PrnRefreshCopies(HWND dialog, int copiesId, int collateId, PrintJobBlock* job, int keepBox)
{
    if (!keepBox)
        NbxSetValue(dialog, copiesId, job->Copies, kPlainNumbers);
    PrnDlgCheck(dialog, collateId, (job->Flags & PrnFlagCollate) != 0);
    PrnDlgEnable(dialog, collateId, job->Copies > 1 && job->PageCount > 1);
}
