// The Layout page of the print options (template 0x3003): the sheet layout (the built-in ones
// and the stored custom layouts), one placement for all pages, centring, fitting and
// proportions of the current page, tiling with its overlap, the frame of the pages, and for the
// layout of placed cells how many pages a sheet takes and whether one page fills every cell.
#include "controls/nbx.h"
#include "foundation/res.h"
#include "foundation/units.h"
#include "printman/printrequest.h"
#include "printman/imposition.h"
#include "printman/printrun.h"
#include "printman/sheetlayout.h"
#include "printman/ui/dlgsupport.h"
#include "printman/ui/layouteditor.h"
#include "printman/ui/preview.h"
#include "printman/ui/printoptions.h"
#include "printman/ui/tiledlg.h"
#include "platform/system/codepage.h"
#include "platform/window/controls.h"
#include "platform/window/dialog.h"
#include "platform/window/window.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

namespace {

enum : int {
    IdOverlap = 1000,
    IdOverlapPercent = 1001,
    IdFrameInset = 1003,
    IdFramePages = 1004,
    IdSamePlacement = 5210,
    IdCentre = 5241,
    IdFit = 5242,
    IdKeepProportions = 5243,
    IdTile = 5244,
    IdLayout = 5245,
    IdPresets = 5265,
    IdTiling = 5266,
    IdPresetLabel = 5267,
    IdCustomEditor = 5258,
    IdPagesLabel = 5259,
    IdPagesLaidOut = 5260,
    IdRepeatPage = 5268,
};

constexpr DWORD kHelpContext = 12291;
constexpr UINT kFirstLayoutName = 13296;
constexpr UINT kNoPreset = 12290;
constexpr UINT kSamePlacementCaption = 12992; // plus the page kind
constexpr UINT kPagesLaidOutCaption = 13000;  // plus the page kind
constexpr LONG kLayoutCodes[] = {1, 2, 3, 4, 5, 6, 7, 9};
constexpr LONG kLayoutPagesPerSheet = 9;
constexpr DWORD kFlag2SamePlacement = 1u << 0;
constexpr DWORD kEntryCentre = 1u << 0;
constexpr DWORD kEntryFit = 1u << 1;
constexpr DWORD kEntryKeep = 1u << 2;
constexpr DWORD kBoxStyle = 0x10010031;
constexpr UnitType kPercent = 16;
constexpr LONG kDefaultOverlapPercent = 5;
constexpr UnitType kPlainNumbers = 16;
constexpr DWORD kCountStyle = 2097;
// With one page repeated in every cell, as many cells as that may be laid out.
constexpr LONG kMostRepeatedCells = 1000;
// The list: the built-in layouts, then at most this many custom layouts.
constexpr int kMostCustomLayouts = 22;
constexpr BYTE kClientKindPlacedCells = 5;

// The frame setting kept aside while tiling.
struct LayoutPageState {
    LONG keptFramePages = 0;
};

LayoutPageState& pageState()
{
    static LayoutPageState state;
    return state;
}

bool oneUp(const PrintJobBlock* job)
{
    return PrnJobIsOneUp(job);
}

// The page the layout edits: the first page of the list.
PrintPageEntry* currentEntry(PrintJobBlock* job)
{
    if (!job->Pages || job->PageCount < 1)
        return nullptr;
    return &job->Pages[job->PageList ? PrnFindPageEntry(job, job->PageList[0]) : 0];
}

DWORD entryBits(PrintJobBlock* job)
{
    PrintPageEntry* entry = currentEntry(job);
    return entry ? entry->EntryFlags : kEntryKeep;
}

// The bit of the current entry (and of every entry with one placement for all pages) and its
// Flags2 bit.
void setEntryBit(PrintJobBlock* job, DWORD entryBit, DWORD flag2Bit, bool on)
{
    PrnSetBits(&job->Flags2, flag2Bit, on);
    if (job->Flags2 & kFlag2SamePlacement) {
        for (LONG i = 0; job->Pages && i < job->PageCount; ++i)
            PrnSetBits(&job->Pages[i].EntryFlags, entryBit, on);
    } else if (PrintPageEntry* entry = currentEntry(job)) {
        PrnSetBits(&entry->EntryFlags, entryBit, on);
    }
}

void updateControls(HWND page, PrintJobBlock* job)
{
    const DWORD bits = entryBits(job);
    const bool fit = (bits & kEntryFit) != 0;
    const bool centre = (bits & kEntryCentre) != 0;
    const bool tiling = (job->Flags2 & PrnFlag2Tile) != 0;
    const bool single = oneUp(job);
    PrnDlgCheck(page, IdCentre, fit || centre);
    PrnDlgEnable(page, IdCentre, !fit && !(tiling && single));
    PrnDlgCheck(page, IdFit, fit);
    PrnDlgEnable(page, IdFit, !(tiling && single));
    PrnDlgCheck(page, IdKeepProportions, (bits & kEntryKeep) != 0);
    PrnDlgCheck(page, IdTile, tiling);
    const bool tileUsable = !fit && !centre && single;
    PrnDlgEnable(page, IdTile, tileUsable);
    for (int id : {IdOverlap, IdOverlapPercent}) {
        NbxShow(page, id, tiling ? SW_SHOW : SW_HIDE);
        NbxEnable(page, id, tiling && tileUsable);
    }
    NbxShow(page, IdFrameInset, tiling ? SW_HIDE : SW_SHOW);
    const bool presets = job->LayoutType != kLayoutPagesPerSheet;
    for (int id : {IdPresets, IdTiling, IdPresetLabel})
        ShowWindow(GetDlgItem(page, id), presets ? SW_SHOW : SW_HIDE);
    NbxEnable(page, IdFrameInset, PrnDlgChecked(page, IdFramePages));
    PrnDlgEnable(page, IdCustomEditor, presets);
    // How many pages the placed cells take, for a client that does not place the cells itself.
    const bool pagesLaidOut = !presets && job->ClientKind != kClientKindPlacedCells;
    ShowWindow(GetDlgItem(page, IdPagesLabel), pagesLaidOut ? SW_SHOW : SW_HIDE);
    ShowWindow(GetDlgItem(page, IdRepeatPage), pagesLaidOut ? SW_SHOW : SW_HIDE);
    NbxShow(page, IdPagesLaidOut, pagesLaidOut ? SW_SHOW : SW_HIDE);
    if (pagesLaidOut) {
        PrnDlgCheck(page, IdRepeatPage, job->LayoutOption != 0);
        const LONG most = job->LayoutOption ? kMostRepeatedCells : std::max<LONG>(job->PageCount, 1);
        NbxSetRange(page, IdPagesLaidOut, 1, most, std::max<LONG>(LayGetCellCount(job->Layout.get()), 1), nullptr,
                    kPlainNumbers, 1.0, 1.0, kPlainNumbers);
    }
}

void showOverlap(HWND page, const PrintJobBlock* job)
{
    NbxSetValue(page, IdOverlap, job->TileOverlap, UNIT_NONE);
    const double percent = job->PrintableWidth > 0 ? 100.0 * job->TileOverlap / job->PrintableWidth : 0;
    NbxSetValue(page, IdOverlapPercent, percent, kPercent);
}

void fillLayouts(HWND page, PrintJobBlock* job)
{
    HWND combo = GetDlgItem(page, IdLayout);
    SendMessage(combo, CB_RESETCONTENT, 0, 0);
    int index = 0;
    for (LONG code : kLayoutCodes) {
        LRESULT at = SendMessage(combo, CB_ADDSTRING, 0,
                                 reinterpret_cast<LPARAM>(ResLoadString(kFirstLayoutName + static_cast<UINT>(index))));
        SendMessage(combo, CB_SETITEMDATA, static_cast<WPARAM>(at), code);
        if (code == job->LayoutType)
            SendMessage(combo, CB_SETCURSEL, static_cast<WPARAM>(at), 0);
        ++index;
    }
    // The stored custom layouts follow, each with its own code.
    int custom = 0;
    for (const std::string& name : PrnCustomNames()) {
        if (custom == kMostCustomLayouts)
            break;
        const LONG code = PrnLayoutCustom + custom++;
        LRESULT at = SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
        SendMessage(combo, CB_SETITEMDATA, static_cast<WPARAM>(at), code);
        if (job->LayoutType == PrnLayoutCustom && (code == job->CustomLayoutCode || name == job->LayoutName))
            SendMessage(combo, CB_SETCURSEL, static_cast<WPARAM>(at), 0);
    }
}

// The tiling presets: "Default" (one block, no margins) first, then the presets of the print
// profile; the job's preset is chosen.
void fillPresets(HWND page, PrintJobBlock* job)
{
    HWND combo = GetDlgItem(page, IdPresets);
    SendMessage(combo, CB_RESETCONTENT, 0, 0);
    SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(ResLoadString(kNoPreset)));
    for (const std::string& name : PrvListPresets())
        SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
    LRESULT at = job->NupPresetName[0] ? SendMessage(combo, CB_FINDSTRING, static_cast<WPARAM>(-1),
                                                     reinterpret_cast<LPARAM>(job->NupPresetName))
                                       : 0;
    SendMessage(combo, CB_SETCURSEL, static_cast<WPARAM>(at < 0 ? 0 : at), 0);
}

// The sheets of the job's new n-up grid, and the preview's current page placed on them.
void rebuildSheets(HWND page, PrintJobBlock* job)
{
    PrnLayoutBuildForJob(job);
    HWND options = PrnOptionsOfPage(page);
    if (PreviewState* state = PrnPreviewStateOf(GetDlgItem(options ? options : page, PrnIdPreview))) {
        // Fewer sheets may leave the one shown behind.
        state->CurrentSheet = std::clamp<LONG>(state->CurrentSheet, 0, std::max<LONG>(PrnPreviewSheetSteps(job) - 1, 0));
        PrnPlaceInit(job, state, 0, 1);
    }
}

void onPresetChosen(HWND page, PrintJobBlock* job)
{
    const LRESULT at = SendDlgItemMessage(page, IdPresets, CB_GETCURSEL, 0, 0);
    if (at < 0)
        return;
    char name[sizeof job->NupPresetName] = {};
    if (SendDlgItemMessage(page, IdPresets, CB_GETLBTEXTLEN, static_cast<WPARAM>(at), 0) < static_cast<LRESULT>(sizeof name))
        SendDlgItemMessage(page, IdPresets, CB_GETLBTEXT, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(name));
    job->NupPresetIndex = static_cast<LONG>(at);
    if (at == 0) {
        job->NupPresetName[0] = '\0';
        if (job->NupFromRequest && job->Request)
            PrnApplyPrintOptions(job, &job->Request->Options);
        else
            PrnNupReset(job);
    } else if (PrvLoadPreset(job, name)) {
        std::memcpy(job->NupPresetName, name, sizeof job->NupPresetName);
    }
    rebuildSheets(page, job);
    updateControls(page, job);
    PrnOptionsUpdateMarks(page, job);
    PrnOptionsRedrawPreview(page);
}

BOOL onInitDialog(HWND page, PrintJobBlock* job)
{
    PrnDlgAttach(page, job);
    pageState() = LayoutPageState{};
    const UnitType* inches = UnitGetUnitList(1);
    NbxSetup(page, IdFrameInset, kBoxStyle, 0, 0, 0, nullptr);
    NbxSetRange(page, IdFrameInset, 0, job->PaperWidth, job->FrameInset, inches, UNIT_INCH, 0, 0, UNIT_NONE);
    NbxSetup(page, IdOverlap, kBoxStyle, 0, 0, 0, nullptr);
    NbxSetRange(page, IdOverlap, 0, job->PaperWidth, job->PaperWidth * kDefaultOverlapPercent / 100, inches, UNIT_INCH,
                0, 0, UNIT_NONE);
    NbxSetup(page, IdOverlapPercent, kBoxStyle, 0, 0, 0, nullptr);
    NbxSetRange(page, IdOverlapPercent, 0, 100, kDefaultOverlapPercent, nullptr, kPercent, 0, 1, kPercent);
    if (job->Flags2 & PrnFlag2Tile)
        showOverlap(page, job);
    PrnDlgCheck(page, IdSamePlacement, (job->Flags2 & kFlag2SamePlacement) != 0);
    PrnDlgCheck(page, IdFramePages, job->FramePages != 0);
    fillLayouts(page, job);
    fillPresets(page, job);
    NbxSetup(page, IdPagesLaidOut, kCountStyle, 0, 0, 0, nullptr);
    NbxLimitText(page, IdPagesLaidOut, 4);
    const LONG kind = job->Request ? job->Request->PageKind : 0;
    if (kind >= 0 && kind <= 4) {
        SetDlgItemText(page, IdSamePlacement, ResLoadString(kSamePlacementCaption + static_cast<UINT>(kind)));
        SetDlgItemText(page, IdPagesLabel, ResLoadString(kPagesLaidOutCaption + static_cast<UINT>(kind)));
    }
    updateControls(page, job);
    return TRUE;
}

void onLayoutChosen(HWND page, PrintJobBlock* job)
{
    LRESULT at = SendDlgItemMessage(page, IdLayout, CB_GETCURSEL, 0, 0);
    if (at < 0)
        return;
    const LONG code = static_cast<LONG>(SendDlgItemMessage(page, IdLayout, CB_GETITEMDATA, static_cast<WPARAM>(at), 0));
    char name[sizeof job->LayoutName] = {};
    if (SendDlgItemMessage(page, IdLayout, CB_GETLBTEXTLEN, static_cast<WPARAM>(at), 0) < LRESULT(sizeof name))
        SendDlgItemMessage(page, IdLayout, CB_GETLBTEXT, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(name));
    if (code >= PrnLayoutCustom) {
        // A custom layout that cannot be read keeps the layout chosen before.
        if (!PrnCustomLoad(&job->CustomLayout, name))
            return;
        job->LayoutType = PrnLayoutCustom;
        job->CustomLayoutCode = code;
    } else {
        job->LayoutType = code;
        PrnCustomFromBuiltIn(&job->CustomLayout, code);
    }
    std::memcpy(job->LayoutName, name, sizeof name);
    if (!oneUp(job))
        job->Flags2 &= ~DWORD(PrnFlag2Tile);
    PrnLayoutBuildForJob(job);
    updateControls(page, job);
    PrnOptionsUpdateMarks(page, job);
    PrnOptionsRedrawPreview(page);
}

void onTile(HWND page, PrintJobBlock* job)
{
    const bool on = PrnDlgChecked(page, IdTile);
    PrnSetBits(&job->Flags2, PrnFlag2Tile, on);
    if (on) {
        pageState().keptFramePages = job->FramePages;
        job->FramePages = 0;
        showOverlap(page, job);
    } else {
        job->FramePages = pageState().keptFramePages;
    }
    PrnDlgCheck(page, IdFramePages, job->FramePages != 0);
    updateControls(page, job);
    PrnOptionsRedrawPreview(page);
}

BOOL onCommand(HWND page, PrintJobBlock* job, int id, WORD code)
{
    switch (id) {
    case IDOK:
    case IDCANCEL:
        PrnOptionsPassOn(page, id);
        return TRUE;
    case IdLayout:
        if (code == CBN_SELCHANGE && !SendDlgItemMessage(page, IdLayout, CB_GETDROPPEDSTATE, 0, 0))
            onLayoutChosen(page, job);
        return TRUE;
    case IdPresets:
        if (code == CBN_SELCHANGE && !SendDlgItemMessage(page, IdPresets, CB_GETDROPPEDSTATE, 0, 0))
            onPresetChosen(page, job);
        return TRUE;
    case IdTiling: {
        std::string preset;
        if (PrvRunTileDialog(page, job, &preset) == IDOK) {
            lstrcpyn(job->NupPresetName, preset.c_str(), sizeof job->NupPresetName);
            fillPresets(page, job);
            job->NupPresetIndex = static_cast<LONG>(SendDlgItemMessage(page, IdPresets, CB_GETCURSEL, 0, 0));
        }
        rebuildSheets(page, job);
        updateControls(page, job);
        PrnOptionsUpdateMarks(page, job);
        PrnOptionsRedrawPreview(page);
        return TRUE;
    }
    case IdSamePlacement:
        PrnSetBits(&job->Flags2, kFlag2SamePlacement, PrnDlgChecked(page, IdSamePlacement));
        if (job->Flags2 & kFlag2SamePlacement)
            for (LONG i = 0; job->Pages && i < job->PageCount; ++i)
                job->Pages[i].EntryFlags = entryBits(job);
        PrnOptionsRedrawPreview(page);
        return TRUE;
    case IdCentre:
        setEntryBit(job, kEntryCentre, PrnFlag2Centre, PrnDlgChecked(page, IdCentre));
        break;
    case IdFit:
        setEntryBit(job, kEntryFit, PrnFlag2Fit, PrnDlgChecked(page, IdFit));
        break;
    case IdKeepProportions:
        setEntryBit(job, kEntryKeep, PrnFlag2KeepProportions, PrnDlgChecked(page, IdKeepProportions));
        break;
    case IdTile:
        onTile(page, job);
        return TRUE;
    case IdFramePages:
        job->FramePages = PrnDlgChecked(page, IdFramePages) ? 1 : 0;
        break;
    case IdCustomEditor:
        // The editor starts from the grid of the built-in layout chosen.
        if (job->LayoutType != PrnLayoutCustom)
            PrnCustomFromBuiltIn(&job->CustomLayout, job->LayoutType);
        PrnCustomEditor(page, job);
        if (!oneUp(job))
            job->Flags2 &= ~DWORD(PrnFlag2Tile);
        PrnLayoutBuildForJob(job);
        fillLayouts(page, job);
        PrnOptionsUpdateMarks(page, job);
        break;
    case IdPagesLaidOut:
        if (code == NBXN_UNITCHANGED)
            return TRUE;
        LaySetCellCount(job->Layout.get(), static_cast<LONG>(NbxGetValue(page, IdPagesLaidOut, kPlainNumbers)));
        break;
    case IdRepeatPage:
        job->LayoutOption = PrnDlgChecked(page, IdRepeatPage) ? 1 : 0;
        LaySetRepeatPage(job->Layout.get(), job->LayoutOption);
        break;
    case IdFrameInset:
        if (code == NBXN_UNITCHANGED)
            return TRUE;
        job->FrameInset = static_cast<LONG>(NbxGetValue(page, IdFrameInset, UNIT_NONE));
        break;
    case IdOverlap:
        if (code == NBXN_UNITCHANGED)
            return TRUE;
        job->TileOverlap = static_cast<LONG>(NbxGetValue(page, IdOverlap, UNIT_NONE));
        showOverlap(page, job);
        break;
    case IdOverlapPercent: {
        if (code == NBXN_UNITCHANGED)
            return TRUE;
        // Whole percents only: 12.5 gives 12.
        const LONG percent = static_cast<LONG>(std::trunc(NbxGetValue(page, IdOverlapPercent, kPercent)));
        job->TileOverlap = static_cast<LONG>(static_cast<long long>(percent) * job->PrintableWidth / 100);
        NbxSetValue(page, IdOverlap, job->TileOverlap, UNIT_NONE);
        break;
    }
    default:
        return FALSE;
    }
    updateControls(page, job);
    PrnOptionsRedrawPreview(page);
    return TRUE;
}

} // namespace

INT_PTR CALLBACK PrnLayoutPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG)
        return onInitDialog(page, reinterpret_cast<PrintJobBlock*>(lParam));
    PrintJobBlock* job = PrnDlgJob(page);
    if (!job)
        return FALSE;
    switch (message) {
    case WM_COMMAND:
        return onCommand(page, job, LOWORD(wParam), HIWORD(wParam));
    case WM_USER:
        // Shown again: the other pages may have changed the block.
        updateControls(page, job);
        return TRUE;
    default:
        return PrnDlgHandleCommon(page, message, wParam, lParam, kHelpContext);
    }
}

void PrnNupReset(PrintJobBlock* job)
{
    job->PagesDown = job->PagesAcross = 1;
    job->MarginLeft = job->MarginTop = job->MarginRight = job->MarginBottom = 0;
    job->NupRequested = 0;
    job->LayoutOption = 0;
}
