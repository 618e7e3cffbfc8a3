// The Layout page of the print options (template 0x3003): the sheet layout (the built-in ones
// and the stored custom layouts), one placement for all pages, the position and size of the
// current page's image (or of the selected cells) in a unit of the user's choice, centring,
// fitting and proportions of the current page, tiling with its overlap, the frame of the pages,
// and for the layout of placed cells how many pages a sheet takes and whether one page fills
// every cell.
#include "controls/nbx.h"
#include "controls/ruler.h"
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
    IdTop = 5211,
    IdUnits = 5213,
    IdLeft = 5215,
    IdWidth = 5219,
    IdHeight = 5223,
    IdWidthPercent = 5227,
    IdHeightPercent = 5231,
    IdFirstUnitLabel = 5261,
    IdLastUnitLabel = 5263,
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
// The placement boxes offer their units in the context menu too.
constexpr DWORD kPlacementStyle = kBoxStyle & ~DWORD(NBXS_NOUNITMENU);
constexpr LONG kPlacementLimit = 457200000; // 1800 inches either way
constexpr int kLengthBoxes[] = {IdTop, IdLeft, IdWidth, IdHeight};
constexpr UnitType kPercent = 16;
constexpr LONG kDefaultOverlapPercent = 5;
constexpr UnitType kPlainNumbers = 16;
constexpr DWORD kCountStyle = 2097;
// With one page repeated in every cell, as many cells as that may be laid out.
constexpr LONG kMostRepeatedCells = 1000;
// The list: the built-in layouts, then at most this many custom layouts.
constexpr int kMostCustomLayouts = 22;
constexpr BYTE kClientKindPlacedCells = 5;
constexpr UINT kCheckStates[] = {BST_UNCHECKED, BST_CHECKED, BST_INDETERMINATE};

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

// The state of the options dialog's preview, which keeps the placement shown; null before the
// preview has its job.
PreviewState* previewOf(HWND page)
{
    HWND options = PrnOptionsOfPage(page);
    return PrnPreviewStateOf(GetDlgItem(options ? options : page, PrnIdPreview));
}

// The page the layout edits: the preview's current page, else the first page of the list.
PrintPageEntry* currentEntry(HWND page, PrintJobBlock* job)
{
    if (PreviewState* state = previewOf(page))
        return PrnPlaceCurrentEntry(job, state);
    if (!job->Pages || job->PageCount < 1)
        return nullptr;
    return &job->Pages[job->PageList ? PrnFindPageEntry(job, job->PageList[0]) : 0];
}

DWORD entryBits(HWND page, PrintJobBlock* job)
{
    PrintPageEntry* entry = currentEntry(page, job);
    return entry ? entry->EntryFlags : kEntryKeep;
}

// The bit of the current entry (and of every entry with one placement for all pages), or on a
// sheet of several pages of every selected cell's page, and its Flags2 bit.
void setEntryBit(HWND page, PrintJobBlock* job, DWORD entryBit, DWORD flag2Bit, bool on)
{
    PrnSetBits(&job->Flags2, flag2Bit, on);
    PreviewState* state = previewOf(page);
    if (state && !PrnPlaceOnePageSheet(job)) {
        int bit = 0;
        while ((entryBit >> bit) > 1)
            ++bit;
        PrnPlaceSetSelected(job, state, bit, on ? 1 : 0);
    } else if (job->Flags2 & kFlag2SamePlacement) {
        for (LONG i = 0; job->Pages && i < job->PageCount; ++i)
            PrnSetBits(&job->Pages[i].EntryFlags, entryBit, on);
    } else if (PrintPageEntry* entry = currentEntry(page, job)) {
        PrnSetBits(&entry->EntryFlags, entryBit, on);
    }
}

UnitType placementUnit(const PreviewState* state)
{
    return state && state->Unit ? static_cast<UnitType>(state->Unit) : UNIT_INCH;
}

// The six boxes show ImageRect against NaturalRect; `skip` (the box being typed into) keeps its
// text. Edits the filling causes are ignored while Busy is set.
void showBoxes(HWND page, PreviewState* state, int skip = 0)
{
    if (!state || state->Busy)
        return;
    state->Busy = 1;
    const RECT& r = state->ImageRect;
    const LONG width = r.right - r.left, height = r.bottom - r.top;
    const LONG naturalWidth = state->NaturalRect.right - state->NaturalRect.left;
    const LONG naturalHeight = state->NaturalRect.bottom - state->NaturalRect.top;
    // Setting a maximum writes the box's text again: the box being typed into keeps its own (its
    // natural size has not changed meanwhile).
    if (skip != IdWidthPercent)
        NbxSetMaximum(page, IdWidthPercent, PrnPlacePercentMax(naturalWidth), kPercent);
    if (skip != IdHeightPercent)
        NbxSetMaximum(page, IdHeightPercent, PrnPlacePercentMax(naturalHeight), kPercent);
    const struct {
        int id;
        LONG value;
        UnitType unit;
    } shown[] = {{IdTop, r.top, UNIT_NONE},
                 {IdLeft, r.left, UNIT_NONE},
                 {IdHeight, height, UNIT_NONE},
                 {IdWidth, width, UNIT_NONE},
                 {IdWidthPercent, PrnPlacePercent(width, naturalWidth), kPercent},
                 {IdHeightPercent, PrnPlacePercent(height, naturalHeight), kPercent}};
    for (const auto& box : shown)
        if (box.id != skip)
            NbxSetValue(page, box.id, box.value, box.unit);
    state->Busy = 0;
}

// The placement of the current page, or on a sheet of several pages of the selected cell, into
// the boxes.
void refreshPlacement(HWND page, PrintJobBlock* job)
{
    PreviewState* state = previewOf(page);
    if (!state)
        return;
    if (!PrnPlaceOnePageSheet(job)) {
        // The preview lays the cells out as it paints: the selected one as the sheet is now.
        HWND options = PrnOptionsOfPage(page);
        HWND preview = GetDlgItem(options ? options : page, PrnIdPreview);
        InvalidateRect(preview, nullptr, FALSE);
        UpdateWindow(preview);
        PrnPlaceFromSelection(job, state);
    }
    showBoxes(page, state);
}

// The unit of the placement boxes, the overlap and the inset: the combo, the labels and the
// preview's rulers follow it.
void setPlacementUnit(HWND page, PrintJobBlock* job, UnitType unit)
{
    for (int id : kLengthBoxes)
        NbxSetScaleUnit(page, id, unit, 0);
    for (int id : {IdOverlap, IdFrameInset})
        NbxSetScaleUnit(page, id, unit, 0);
    UnitSelectUnit(page, IdUnits, kUnitComboBox | kUnitStyleLong, unit);
    for (int id = IdFirstUnitLabel; id <= IdLastUnitLabel; ++id)
        SetDlgItemText(page, id, UnitGetName(unit, kUnitStyleShort));
    PreviewState* state = previewOf(page);
    if (!state)
        return;
    state->Unit = static_cast<BYTE>(unit);
    if (state->Rulers) {
        RulerSetUnits(state->Rulers, unit, 3);
        RulerInvalidate(state->Rulers, 3);
    }
    state->RulersStale = 1;
    refreshPlacement(page, job);
}

// An edit of one of the six boxes moves or resizes ImageRect; the boxes tied to it show the
// result.
void onBoxChanged(HWND page, PrintJobBlock* job, int id)
{
    PreviewState* state = previewOf(page);
    PrintPageEntry* entry = state ? PrnPlaceCurrentEntry(job, state) : nullptr;
    if (!entry || state->Busy)
        return;
    // Cells that the client places keep their page's proportions.
    if (job->LayoutType == kLayoutPagesPerSheet && job->ClientKind == kClientKindPlacedCells)
        entry->EntryFlags |= kEntryKeep;
    // Cells laid out freely keep their page's proportions, as their drags in the preview do: the
    // height box is not theirs, so a new width brings the height along.
    const bool keep = (entry->EntryFlags & kEntryKeep) != 0 || job->LayoutType == kLayoutPagesPerSheet;
    const bool percentBox = id == IdWidthPercent || id == IdHeightPercent;
    LONG value = static_cast<LONG>(std::trunc(NbxGetValue(page, id, percentBox ? kPercent : UNIT_NONE)));
    if (percentBox && value == 0)
        value = 1;
    state->Busy = 1;
    RECT& r = state->ImageRect;
    const LONG naturalWidth = state->NaturalRect.right - state->NaturalRect.left;
    const LONG naturalHeight = state->NaturalRect.bottom - state->NaturalRect.top;
    auto heightFromPercent = [&](LONG percent) {
        const LONG height = PrnPlaceSizeFromPercent(naturalHeight, percent);
        NbxSetValue(page, IdHeight, height, UNIT_NONE);
        PrnPlaceSetHeight(job, state, height, nullptr);
    };
    LONG percent = 0;
    switch (id) {
    case IdTop:
        r = RECT{r.left, value, r.right, value + (r.bottom - r.top)};
        break;
    case IdLeft:
        r = RECT{value, r.top, value + (r.right - r.left), r.bottom};
        break;
    case IdWidth:
        PrnPlaceSetWidth(job, state, value, &percent);
        NbxSetValue(page, IdWidthPercent, percent, kPercent);
        if (keep) {
            NbxSetValue(page, IdHeightPercent, percent, kPercent);
            heightFromPercent(percent);
        }
        break;
    case IdHeightPercent:
        heightFromPercent(value);
        break;
    case IdHeight:
        PrnPlaceSetHeight(job, state, value, &percent);
        NbxSetValue(page, IdHeightPercent, percent, kPercent);
        break;
    case IdWidthPercent: {
        const LONG width = PrnPlaceSizeFromPercent(naturalWidth, value);
        NbxSetValue(page, IdWidth, width, UNIT_NONE);
        PrnPlaceSetWidth(job, state, width, nullptr);
        if (keep) {
            NbxSetValue(page, IdHeightPercent, value, kPercent);
            heightFromPercent(value);
        }
        break;
    }
    default:
        break;
    }
    // While a drag is under way the tiles follow when it ends.
    if ((job->Flags2 & PrnFlag2Tile) && !PrnPreviewDragCode()) {
        PrnPlaceRetile(job, state);
        state->RulersStale = 1;
    }
    if (PrnPlaceOnePageSheet(job))
        PrnPlaceStoreCurrent(job, state);
    else
        PrnPlaceToSelection(job, state);
    if (job->Flags2 & kFlag2SamePlacement)
        PrnPlaceApplyToAll(job, state);
    state->Busy = 0;
    showBoxes(page, state, id);
    PrnOptionsRedrawPreview(page);
}

void updateControls(HWND page, PrintJobBlock* job)
{
    PreviewState* state = previewOf(page);
    if (state && state->Busy)
        return;
    const bool tiling = (job->Flags2 & PrnFlag2Tile) != 0;
    const bool single = oneUp(job);
    // The checks: 0 clear, 1 set, 2 mixed (over the selected cells' pages of a sheet of several
    // pages).
    const DWORD bits = entryBits(page, job);
    int fitState = (bits & kEntryFit) ? 1 : 0;
    int centreState = (bits & kEntryCentre) ? 1 : 0;
    int keepState = (bits & kEntryKeep) ? 1 : 0;
    const bool several = state && !PrnPlaceOnePageSheet(job);
    if (several) {
        centreState = PrnPlaceSelectionState(job, state, 0);
        fitState = PrnPlaceSelectionState(job, state, 1);
        keepState = PrnPlaceSelectionState(job, state, 2);
    }
    const bool placedCells = job->ClientKind == kClientKindPlacedCells;
    const bool grid = job->PagesDown > 1 || job->PagesAcross > 1;
    if (grid && placedCells)
        fitState = 0;
    const bool fit = fitState != 0, centre = centreState != 0, keep = keepState != 0;
    const bool noSelection = several && PrnPlaceNoneSelected(job, state);
    const bool freeCells = job->LayoutType == kLayoutPagesPerSheet;
    const bool placeable = (single || freeCells) && !noSelection;
    for (int id : {IdTop, IdLeft})
        NbxEnable(page, id, placeable && !((fit || centre) && !freeCells) && !tiling);
    for (int id : {IdWidth, IdWidthPercent})
        NbxEnable(page, id, placeable && !(fit && !freeCells));
    for (int id : {IdHeight, IdHeightPercent})
        NbxEnable(page, id, placeable && !fit && !keep && !freeCells);
    CheckDlgButton(page, IdCentre, kCheckStates[fit ? fitState : centreState]);
    PrnDlgEnable(page, IdCentre, !fit && !(tiling && single) && !noSelection);
    CheckDlgButton(page, IdFit, kCheckStates[fitState]);
    PrnDlgEnable(page, IdFit,
                 !(tiling && single) && !noSelection && !(freeCells && placedCells) && !(grid && placedCells));
    CheckDlgButton(page, IdKeepProportions, kCheckStates[keepState]);
    PrnDlgEnable(page, IdKeepProportions, !noSelection && !(freeCells && placedCells));
    PrnDlgCheck(page, IdTile, tiling);
    const bool tileUsable = !fit && !centre && single && !noSelection;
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
    if (PreviewState* state = previewOf(page)) {
        // Fewer sheets may leave the one shown behind.
        state->CurrentSheet = std::clamp<LONG>(state->CurrentSheet, 0, std::max<LONG>(PrnPreviewSheetSteps(job) - 1, 0));
        PrnPlaceInit(job, state, 0, 1);
        refreshPlacement(page, job);
    }
}

// The placement of the current page set up again after a switch, and shown.
void placeAgain(HWND page, PrintJobBlock* job, int reset, int natural)
{
    PreviewState* state = previewOf(page);
    if (!state)
        return;
    PrnPlaceInit(job, state, reset, natural);
    if (job->Flags2 & kFlag2SamePlacement)
        PrnPlaceApplyToAll(job, state);
    refreshPlacement(page, job);
}

void setupPlacementBoxes(HWND page)
{
    const UnitType unit = placementUnit(previewOf(page));
    const UnitType* units = UnitGetUnitList(1);
    for (int id : kLengthBoxes) {
        NbxSetup(page, id, kPlacementStyle, 0, 0, 0, nullptr);
        NbxSetRange(page, id, -kPlacementLimit, kPlacementLimit, 0, units, unit, 0, 0, UNIT_NONE);
    }
    for (int id : {IdWidthPercent, IdHeightPercent}) {
        NbxSetup(page, id, kBoxStyle, 0, 0, 0, nullptr);
        NbxSetRange(page, id, 1, 100, 100, nullptr, kPercent, 0, 1, kPercent);
    }
    UnitFillControl(page, IdUnits, units, kUnitComboBox | kUnitStyleLong);
    UnitSelectUnit(page, IdUnits, kUnitComboBox | kUnitStyleLong, unit);
    for (int id = IdFirstUnitLabel; id <= IdLastUnitLabel; ++id)
        SetDlgItemText(page, id, UnitGetName(unit, kUnitStyleShort));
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
    setupPlacementBoxes(page);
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
    refreshPlacement(page, job);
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
    placeAgain(page, job, 1, 1);
    if (job->LayoutType == kLayoutPagesPerSheet && job->ClientKind == kClientKindPlacedCells) {
        // The cells take their pages' proportions, which the current page then keeps.
        if (PreviewState* state = previewOf(page)) {
            HWND options = PrnOptionsOfPage(page);
            PrnPlaceFitCells(job, state, GetDlgItem(options ? options : page, PrnIdPreview));
            if (PrintPageEntry* entry = PrnPlaceCurrentEntry(job, state))
                entry->EntryFlags |= kEntryKeep;
        }
        CheckDlgButton(page, IdKeepProportions, BST_CHECKED);
    }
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
        if (PreviewState* state = previewOf(page))
            state->RulersStale = 1;
    }
    PrnDlgCheck(page, IdFramePages, job->FramePages != 0);
    placeAgain(page, job, 1, 1);
    updateControls(page, job);
    PrnOptionsRedrawPreview(page);
}

// Centre, fit and keep are three-state buttons that the page switches itself: a click sets the
// bit for a clear or mixed selection and clears it for a set one. The new state.
bool clickThreeState(HWND page, int id)
{
    const bool on = IsDlgButtonChecked(page, id) != BST_CHECKED;
    CheckDlgButton(page, id, on ? BST_CHECKED : BST_UNCHECKED);
    return on;
}

// Another overlap gives other tiles: when their number changed, the image goes to the printable
// origin.
void overlapChanged(HWND page, PrintJobBlock* job)
{
    PreviewState* state = previewOf(page);
    if (!state || !(job->Flags2 & PrnFlag2Tile))
        return;
    state->RulersStale = 1;
    PrnPlaceRetile(job, state);
    PrnPlaceStoreCurrent(job, state);
    showBoxes(page, state);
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
        if (job->Flags2 & kFlag2SamePlacement) {
            for (LONG i = 0; job->Pages && i < job->PageCount; ++i)
                job->Pages[i].EntryFlags = entryBits(page, job);
            if (PreviewState* state = previewOf(page))
                PrnPlaceApplyToAll(job, state);
        }
        PrnOptionsRedrawPreview(page);
        return TRUE;
    case IdTop:
    case IdLeft:
    case IdWidth:
    case IdHeight:
    case IdWidthPercent:
    case IdHeightPercent:
        if (code == NBXN_UNITCHANGED)
            setPlacementUnit(page, job, NbxGetUnit(page, id));
        else
            onBoxChanged(page, job, id);
        return TRUE;
    case IdUnits:
        if (code == CBN_SELCHANGE)
            setPlacementUnit(page, job, UnitGetSelectedUnit(page, IdUnits, UnitGetUnitList(1), kUnitComboBox));
        return TRUE;
    case IdCentre:
        setEntryBit(page, job, kEntryCentre, PrnFlag2Centre, clickThreeState(page, id));
        placeAgain(page, job, 1, 0);
        break;
    case IdFit: {
        const bool on = clickThreeState(page, id);
        setEntryBit(page, job, kEntryFit, PrnFlag2Fit, on);
        placeAgain(page, job, 1, PrnPlaceOnePageSheet(job) || on ? 1 : 0);
        break;
    }
    case IdKeepProportions:
        setEntryBit(page, job, kEntryKeep, PrnFlag2KeepProportions, clickThreeState(page, id));
        placeAgain(page, job, 1, 1);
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
        if (code == NBXN_UNITCHANGED) {
            setPlacementUnit(page, job, NbxGetUnit(page, id));
            return TRUE;
        }
        job->FrameInset = static_cast<LONG>(NbxGetValue(page, IdFrameInset, UNIT_NONE));
        break;
    case IdOverlap:
        if (code == NBXN_UNITCHANGED) {
            setPlacementUnit(page, job, NbxGetUnit(page, id));
            return TRUE;
        }
        job->TileOverlap = static_cast<LONG>(NbxGetValue(page, IdOverlap, UNIT_NONE));
        showOverlap(page, job);
        overlapChanged(page, job);
        break;
    case IdOverlapPercent: {
        if (code == NBXN_UNITCHANGED)
            return TRUE;
        // Whole percents only: 12.5 gives 12.
        const LONG percent = static_cast<LONG>(std::trunc(NbxGetValue(page, IdOverlapPercent, kPercent)));
        job->TileOverlap = static_cast<LONG>(static_cast<long long>(percent) * job->PrintableWidth / 100);
        NbxSetValue(page, IdOverlap, job->TileOverlap, UNIT_NONE);
        overlapChanged(page, job);
        break;
    }
    default:
        return FALSE;
    }
    // Other cells or another placement: the boxes show them.
    refreshPlacement(page, job);
    updateControls(page, job);
    PrnOptionsRedrawPreview(page);
    return TRUE;
}

} // namespace

INT_PTR CALLBACK PrnLayoutPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG)
        return onInitDialog(page, PrnDlgInitJob(page, lParam));
    PrintJobBlock* job = PrnDlgJob(page);
    if (!job)
        return FALSE;
    switch (message) {
    case WM_COMMAND:
        return onCommand(page, job, LOWORD(wParam), HIWORD(wParam));
    case WM_USER:
        // Shown again, a style applied, another sheet or selection in the preview, or a drag
        // ended: the other pages or the preview may have changed the block, whose placement of
        // the current page the boxes show.
        if (PreviewState* state = previewOf(page))
            PrnPlaceInit(job, state, 0, 1);
        refreshPlacement(page, job);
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

void PrnLayoutPlaceFromPreview(HWND page, const RECT* image)
{
    // Each box that is enabled takes its side of the rectangle and reacts as to an edit, so that
    // the boxes' rules (centring, proportions, tiles) hold for a drag as for typing.
    const struct {
        int id;
        LONG value;
    } sides[] = {{IdLeft, image->left},
                 {IdTop, image->top},
                 {IdWidth, image->right - image->left},
                 {IdHeight, image->bottom - image->top}};
    for (const auto& side : sides) {
        HWND box = GetDlgItem(page, side.id);
        if (!box || !IsWindowEnabled(box))
            continue;
        NbxSetValue(page, side.id, side.value, UNIT_NONE);
        SendMessage(page, WM_COMMAND, MAKEWPARAM(side.id, NBXN_COMMIT), reinterpret_cast<LPARAM>(box));
    }
}
