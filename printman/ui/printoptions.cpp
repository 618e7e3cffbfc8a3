// The print options dialog of template 0x3002 and its tab table.
#include "printman/ui/printoptions.h"

#include "controls/tabhost.h"
#include "foundation/help.h"
#include "foundation/look3d.h"
#include "foundation/res.h"
#include "foundation/uiutil.h"
#include "printman/printprofile.h"
#include "printman/printrequest.h"
#include "printman/printrun.h"
#include "printman/sheetlayout.h"
#include "psengine/psengine.h"
#include "printman/ui/dlgsupport.h"
#include "printman/ui/outputfile.h"
#include "printman/ui/preview.h"
#include "printman/ui/printdlg.h"
#include "printman/ui/styledlg.h"
#include "platform/gdi/dcscope.h"
#include "platform/window/commctrl.h"
#include "platform/window/controls.h"
#include "platform/window/dialog.h"
#include "platform/system/codepage.h"
#include "platform/system/process.h"
#include "platform/window/window.h"

#include <new>
#include <vector>

namespace {

constexpr LPCSTR kTabsProp = "PTA";
constexpr UINT kLayoutTemplate = 0x3003;
constexpr UINT kSeparationsTemplate = 12292;
constexpr UINT kPrepressTemplate = 12293;
constexpr UINT kLayoutTitle = 12432;
constexpr UINT kSeparationsTitle = 12433;
constexpr UINT kPrepressTitle = 12434;
constexpr UINT kCompositeText = 12297;
constexpr DWORD kHelpContext = 12290;
constexpr LPARAM kContextLayout = 8500;
constexpr LPARAM kContextSeparations = 8511;
constexpr LPARAM kContextPrepress = 8515;
constexpr DWORD kFlag2MarksInside = 1u << 18;
constexpr DWORD kFlag2CropMarks = 1u << 15;
constexpr LONG kLayoutPagesPerSheet = 9;
constexpr LPCSTR kRequestProp = "PRNPARMS";
constexpr UINT kPrefFullRedraw = 12497;
constexpr UINT kMarkBitmap = 0x3000;
constexpr UINT kSheetBitmap = 12289;
constexpr UINT kStyleBitmap = 12294;
constexpr UINT kPlateOptionsBitmap = 12297;
constexpr int kPlateOptionWidth = 20;
constexpr int kPlateOptionHeight = 12;
constexpr int kStyleCell = 16;
constexpr int kMarkCell = 23;
constexpr int kEmulsionOnCell = 184;
constexpr int kSheetCell = 12;
constexpr int kPreviousSheet = 5056;
constexpr int kNextSheet = 5057;
constexpr UINT kCmdFullScreen = 5071;
constexpr UINT kCmdPrintFromPreview = 20483;
constexpr LONG kCompositePlateMode = 5;
constexpr int kFocusInset = 2;
constexpr int kFocusInsetSheet = 1;

// The Flags2 bit of each mark toggle, 5060 to 5067.
constexpr DWORD kMarkBits[] = {1u << 16, 1u << 17, 1u << 15, 1u << 19, 1u << 21, 1u << 20, 1u << 6, 1u << 10};

// The tab table: the kind of page at each tab of the dialog's tabbed host.
struct TabTable {
    LONG kinds[PrnTabPositions] = {};
};

TabTable* tabsOf(HWND dialog)
{
    return static_cast<TabTable*>(GetProp(dialog, kTabsProp));
}

// The state of the open options dialog: the tab shown, whether the pages are ready (a page
// passes OK and Cancel on to the dialog only then), the pictures of its buttons, the F9 hook and
// the geometry the full-screen preview replaced (with the controls it hid).
struct OptionsState {
    HWND dialog = nullptr;
    int currentTab = 0;
    bool pagesReady = false;
    BtnCache buttons = 0;
    HHOOK hook = nullptr;
    RECT savedWindow{};
    RECT savedPreview{};
    std::vector<HWND> hidden;
};

OptionsState& optionsState()
{
    static OptionsState state;
    return state;
}

DWORD markBit(int id)
{
    return kMarkBits[id - PrnIdFirstMark];
}

bool isMark(int id)
{
    return id >= PrnIdFirstMark && id <= PrnIdLastMark;
}

// A toggle is on while its Flags2 bit is set; the button shows the bit.
bool markOn(const PrintJobBlock* job, int id)
{
    return (job->Flags2 & markBit(id)) != 0;
}

void setMark(HWND dialog, PrintJobBlock* job, int id, bool on)
{
    PrnSetBits(&job->Flags2, markBit(id), on);
    InvalidateRect(GetDlgItem(dialog, id), nullptr, FALSE);
}

void redrawMarks(HWND dialog)
{
    for (int id = PrnIdFirstMark; id <= PrnIdLastMark; ++id)
        InvalidateRect(GetDlgItem(dialog, id), nullptr, FALSE);
}

// A page of the tab host from the resource library: its template, procedure and title.
TabPageDesc pageDesc(UINT templateId, DLGPROC proc, LPCSTR title)
{
    TabPageDesc page{};
    page.templateId = static_cast<WORD>(templateId);
    page.proc = proc;
    lstrcpyn(page.caption, title ? title : "", sizeof page.caption);
    return page;
}

// The pages: Layout and Prepress, Separations between them when the client offers
// separations, and the client's own page (from its own module) after them; the tab table names
// their kinds. False when the host or the table cannot have them.
bool addPages(HWND dialog, PrintJobBlock* job, DWORD options)
{
    const HINSTANCE library = ResGetResourceInstance();
    const TabPageDesc pages[] = {pageDesc(kLayoutTemplate, PrnLayoutPageProc, ResLoadString(kLayoutTitle)),
                                 pageDesc(kPrepressTemplate, PrepPageProc, ResLoadString(kPrepressTitle))};
    if (!TabAddPages(dialog, pages, 2, 0, library) || !PrnTabsCreate(dialog))
        return false;
    int position = 0;
    PrnTabsSet(dialog, PrnTabLayout, position++);
    if (options & PrnDlgOptSeparations) {
        const TabPageDesc separations = pageDesc(kSeparationsTemplate, SepPageProc, ResLoadString(kSeparationsTitle));
        if (TabInsertPage(dialog, position, &separations, library, FALSE))
            PrnTabsSet(dialog, PrnTabSeparations, position++);
    }
    PrnTabsSet(dialog, PrnTabPrepress, position++);
    const PrintRequest* request = job->Request;
    if ((options & PrnDlgOptClientPage) && request && request->ClientPageProc) {
        const TabPageDesc client = pageDesc(request->ClientPageTemplate,
                                            reinterpret_cast<DLGPROC>(request->ClientPageProc), request->ClientPageTitle);
        if (TabInsertPage(dialog, position, &client, request->ChildDialogInstance, FALSE))
            PrnTabsSet(dialog, PrnTabClient, position);
    }
    return true;
}

void updateMarkEnabling(HWND dialog, PrintJobBlock* job)
{
    const bool cropMarks = (job->Flags2 & kFlag2CropMarks) != 0;
    PrnDlgEnable(dialog, PrnIdMarksInside, (job->Flags2 & markBit(PrnIdFirstMark)) != 0);
    PrnDlgEnable(dialog, PrnIdMarkOption, job->LayoutType != kLayoutPagesPerSheet && cropMarks);
    // The second toggle applies only to one-page and pages-per-sheet layouts.
    const bool second = job->LayoutType == kLayoutPagesPerSheet || job->LayoutType == 1;
    if (!second && markOn(job, PrnIdFirstMark + 1)) {
        setMark(dialog, job, PrnIdFirstMark + 1, false);
        PrnOptionsRedrawPreview(dialog);
    }
    PrnDlgEnable(dialog, PrnIdFirstMark + 1, second);
}

void onMarkToggle(HWND dialog, PrintJobBlock* job, int id)
{
    const bool on = !markOn(job, id);
    setMark(dialog, job, id, on);
    if (id == PrnIdFirstMark) {
        PrnDlgCheck(dialog, PrnIdMarksInside, on && (job->Flags2 & kFlag2MarksInside));
        PrnDlgEnable(dialog, PrnIdMarksInside, on);
    }
    if (id == PrnIdFirstMark + 2) {
        PrnDlgCheck(dialog, PrnIdMarkOption, on && job->MarkOption5070);
        PrnDlgEnable(dialog, PrnIdMarkOption, on && job->LayoutType != kLayoutPagesPerSheet);
    }
    PrnOptionsRedrawPreview(dialog);
}

// The sheet buttons follow the sheet the preview shows.
void updateSheetButtons(HWND dialog, const PrintJobBlock* job)
{
    const PreviewState* state = PrnPreviewStateOf(GetDlgItem(dialog, PrnIdPreview));
    const LONG sheet = state ? state->CurrentSheet : 0;
    PrnDlgEnable(dialog, kPreviousSheet, sheet > 0);
    PrnDlgEnable(dialog, kNextSheet, sheet + 1 < PrnPreviewSheetSteps(job));
}

// The previous or next sheet; the focus leaves a button that the move disabled for the other.
void moveSheet(HWND dialog, PrintJobBlock* job, int id)
{
    HWND preview = GetDlgItem(dialog, PrnIdPreview);
    if (!PrnPreviewMoveSheet(preview, id == kNextSheet ? 1 : -1))
        return;
    // The paint makes the new sheet's page current, whose placement the Layout page shows.
    UpdateWindow(preview);
    if (HWND layout = PrnTabsPage(dialog, PrnTabLayout))
        SendMessage(layout, WM_USER, 0, 0);
    updateSheetButtons(dialog, job);
    if (!IsWindowEnabled(GetDlgItem(dialog, id)))
        SetFocus(GetDlgItem(dialog, id == kNextSheet ? kPreviousSheet : kNextSheet));
}

// Command 5071: the preview fills the whole screen, or goes back into the dialog.
void switchFullScreen(HWND dialog)
{
    OptionsState& options = optionsState();
    HWND preview = GetDlgItem(dialog, PrnIdPreview);
    PreviewState* state = PrnPreviewStateOf(preview);
    if (!state)
        return;
    if (!state->FullScreen) {
        GetWindowRect(dialog, &options.savedWindow);
        GetWindowRect(preview, &options.savedPreview);
        POINT corner{options.savedPreview.left, options.savedPreview.top};
        ScreenToClient(dialog, &corner);
        options.savedPreview = RECT{corner.x, corner.y, corner.x + options.savedPreview.right - options.savedPreview.left,
                                    corner.y + options.savedPreview.bottom - options.savedPreview.top};
        ShowWindow(preview, SW_HIDE);
        // Everything else goes while the preview fills the dialog: the controls, their labels
        // and the option page shown.
        options.hidden.clear();
        for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
            if (child != preview && IsWindowVisible(child))
                options.hidden.push_back(child);
        for (HWND child : options.hidden)
            ShowWindow(child, SW_HIDE);
        state->FullScreen = 1;
        MoveWindow(dialog, 0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN), TRUE);
        RECT client{};
        GetClientRect(dialog, &client);
        MoveWindow(preview, 0, 0, client.right, client.bottom, TRUE);
        ShowWindow(preview, SW_SHOW);
        SetFocus(preview);
        return;
    }
    state->FullScreen = 0;
    const RECT& w = options.savedWindow;
    MoveWindow(dialog, w.left, w.top, w.right - w.left, w.bottom - w.top, TRUE);
    const RECT& p = options.savedPreview;
    MoveWindow(preview, p.left, p.top, p.right - p.left, p.bottom - p.top, TRUE);
    for (HWND control : options.hidden)
        ShowWindow(control, SW_SHOW);
    options.hidden.clear();
    InvalidateRect(preview, nullptr, FALSE);
}

// F9 while the options dialog is the active window switches its full-screen preview. NOTE: the
// hook sees each message once, so every press (not its auto-repeats) switches.
LRESULT CALLBACK f9Hook(int code, WPARAM wParam, LPARAM lParam)
{
    const OptionsState& state = optionsState();
    const auto* msg = reinterpret_cast<const MSG*>(lParam);
    if (code >= 0 && msg && msg->message == WM_KEYDOWN && msg->wParam == VK_F9 && !(msg->lParam & (1L << 30)) &&
        state.dialog && GetActiveWindow() == state.dialog) {
        SendMessage(state.dialog, WM_COMMAND, kCmdFullScreen, 0);
        return 1;
    }
    return CallNextHookEx(state.hook, code, wParam, lParam);
}

bool isBitmapButton(int id)
{
    return isMark(id) || id == kPreviousSheet || id == kNextSheet || id == PrnIdStyleSaveAs || id == PrnIdStyleDelete;
}

// The look of an owner-drawn button: pressed while selected, greyed while disabled.
UINT buttonLook(const DRAWITEMSTRUCT* item)
{
    UINT look = 0;
    if (item->itemState & ODS_SELECTED)
        look |= BTN_PRESSED;
    if (item->itemState & ODS_DISABLED)
        look |= BTN_DISABLED;
    return look;
}

// A cell of a bitmap of the button pictures on the button, with a focus rectangle `inset` in.
void paintBitmapButton(const DRAWITEMSTRUCT* item, UINT bitmap, int x, int size, UINT look, int inset)
{
    BtnDrawBitmapButton(optionsState().buttons, item->hDC, &item->rcItem, bitmap, x, 0, size, size, look);
    if (item->itemState & ODS_FOCUS) {
        RECT focus = item->rcItem;
        InflateRect(&focus, -inset, -inset);
        DrawFocusRect(item->hDC, &focus);
    }
}

// The owner-drawn toggles, sheet and style buttons: their cell of the bitmap, pressed while
// selected (the toggles also while on), greyed while disabled, with an inset focus rectangle.
void drawButton(const DRAWITEMSTRUCT* item, const PrintJobBlock* job)
{
    const int id = static_cast<int>(item->CtlID);
    const bool mark = isMark(id);
    const bool sheet = id == kPreviousSheet || id == kNextSheet;
    UINT look = buttonLook(item);
    if (mark && markOn(job, id))
        look |= BTN_CHECKED;
    int x = 0;
    int size = kStyleCell;
    UINT bitmap = kStyleBitmap;
    if (mark) {
        x = id == PrnIdLastMark && markOn(job, id) ? kEmulsionOnCell : kMarkCell * (id - PrnIdFirstMark);
        size = kMarkCell;
        bitmap = kMarkBitmap;
    } else if (sheet) {
        x = id == kNextSheet ? kSheetCell : 0;
        size = kSheetCell;
        bitmap = kSheetBitmap;
    } else {
        x = id == PrnIdStyleDelete ? kStyleCell : 0;
    }
    paintBitmapButton(item, bitmap, x, size, look, sheet ? kFocusInsetSheet : kFocusInset);
}

// Moves the copy's sheet cursor to the sheet the preview shows; 0 when it has no such sheet.
int showSheetOf(PrintJobBlock* copy, const PreviewState* state)
{
    if (!copy->Layout && !PrnLayoutBuildForJob(copy))
        return 0;
    if (!copy->Sheet)
        copy->Sheet.reset(new (std::nothrow) SheetCursor);
    if (!copy->Sheet)
        return 0;
    *copy->Layout = PrnLayoutWalkCopy(copy->Layout.get());
    for (LONG s = 0; s <= state->CurrentSheet; ++s)
        if (!PrnLayoutNextSheet(copy->Layout.get(), copy->Sheet.get()))
            return 0;
    return 1;
}

// The preview's Print: the pages read back into the block, then the sheet shown printed at once
// from a copy of the block (only the plate shown when the preview shows one), on the engine the
// dialog's block lends it. The client's progress call hears -1 at the end.
void printFromPreview(HWND dialog, PrintJobBlock* job)
{
    PreviewState* state = PrnPreviewStateOf(GetDlgItem(dialog, PrnIdPreview));
    PrintRequest* request = job->Request;
    if (!state || !request || !job->PsState)
        return;
    PrnPlaceReadBack(job, state);
    HWND separations = PrnTabsPage(dialog, PrnTabSeparations);
    HWND prepress = PrnTabsPage(dialog, PrnTabPrepress);
    if ((separations && !SepReadPage(separations, job)) || (prepress && !PrepReadPage(prepress, job)))
        return;
    PrintJobBlock* copy = PrnJobDuplicate(job);
    if (!copy || !showSheetOf(copy, state)) {
        PrnJobFree(copy);
        MessageBox(dialog, ResLoadString(12294), job->Title, MB_OK | MB_ICONSTOP);
        return;
    }
    // The request's copy lends the client's texts and callbacks to the print.
    PrintRequest lent = *request;
    lent.Job = copy;
    lent.OptionsJob = nullptr;
    lent.Owner = dialog;
    copy->Request = &lent;
    copy->PreviewOwned = 1;
    copy->Flags2 &= ~DWORD(PrnFlag2JobInfo);
    copy->PsState = std::move(job->PsState);
    PSPlateList* plates = PrnJobPlates(copy);
    std::vector<DWORD> plateFlags;
    if (plates && (copy->Flags & PrnFlagSeparations) && copy->PreviewPlateMode != kCompositePlateMode) {
        for (DWORD i = 0; i < plates->count; ++i) {
            plateFlags.push_back(plates->entries[i].flags);
            const bool shown = static_cast<LONG>(i) == copy->PreviewPlate;
            plates->entries[i].flags = shown ? (plates->entries[i].flags | PSPlatePrinted)
                                             : (plates->entries[i].flags & ~PSPlatePrinted);
        }
    }
    if (!(copy->Flags & PrnFlagToFile) || PrnAskOutputFile(dialog, copy, 0))
        PrnPrint(&lent);
    for (size_t i = 0; i < plateFlags.size(); ++i)
        plates->entries[i].flags = plateFlags[i];
    job->PsState = std::move(copy->PsState);
    if (request->ProgressProc)
        request->ProgressProc(-1, request);
    lent.Job = nullptr;
    PrnJobFree(copy);
}

BOOL onInitDialog(HWND dialog, PrintJobBlock* job)
{
    OptionsState& state = optionsState();
    state = OptionsState{};
    state.dialog = dialog;
    state.buttons = BtnCacheCreate(ResGetResourceInstance());
    for (UINT bitmap : {kMarkBitmap, kSheetBitmap, kStyleBitmap, kPlateOptionsBitmap})
        BtnCacheLoadBitmap(state.buttons, bitmap);
    PrnDlgAttach(dialog, job);
    PrintRequest* request = job->Request;
    const DWORD options = request ? request->DialogOptions : 0;
    PrnSetBits(&job->Flags3, PrnFlag3NoProcessColour, PrnUsesNoProcessColour(job));
    PrnDlgCheck(dialog, PrnIdMarkOption, job->MarkOption5070 != 0);

    HWND tabs = GetDlgItem(dialog, PrnIdTabs);
    // A template without the tab control ends the dialog at once (a modal dialog ends, never
    // destroys itself).
    if (!tabs) {
        EndDialog(dialog, IDCANCEL);
        return TRUE;
    }
    if (!TabAttachControl(dialog, tabs)) {
        MessageBox(dialog, ResLoadString(12294), job->Title, MB_OK | MB_ICONSTOP);
        return TRUE;
    }
    SetProp(tabs, kRequestProp, request);
    if (!addPages(dialog, job, options))
        return TRUE;
    SendMessage(tabs, TCM_SETCURSEL, 0, 0);
    TabShowSelected(dialog);
    state.currentTab = 0;

    UiSetDialogFontEx(dialog, 0, FALSE);
    UiCenterOnParent(dialog);
    // The preview is shown once the dialog is ready.
    HWND preview = GetDlgItem(dialog, PrnIdPreview);
    ShowWindow(preview, SW_HIDE);
    SendMessage(preview, PrnMsgPreviewAttach, 0, reinterpret_cast<LPARAM>(job));
    // The Layout page's boxes show the placement the preview set up.
    if (HWND layout = PrnTabsPage(dialog, PrnTabLayout))
        SendMessage(layout, WM_USER, 0, 0);
    // The preview's redraw-while-dragging switch is the prepress option of the preference.
    if (PreviewState* shown = PrnPreviewStateOf(preview))
        shown->PrepressOption14 = PrnPsPreference(kPrefFullRedraw, 1) != 0 ? 1 : 0;
    PrnDlgCheck(dialog, PrnIdMarksInside, (job->Flags2 & kFlag2MarksInside) != 0);
    PrnDlgCheck(dialog, PrnIdPreviewSeparations, (job->Flags2 & PrnFlag2ContentsShown) != 0);
    if (options & PrnDlgOptSeparations) {
        PrnFillPlateCombo(dialog, PrnIdPlateCombo, job);
        PrnDlgEnable(dialog, PrnIdPlateCombo, PrnDlgChecked(dialog, PrnIdPreviewSeparations));
    } else {
        PrnDlgShow(dialog, PrnIdPlateCombo, false);
    }
    updateMarkEnabling(dialog, job);
    updateSheetButtons(dialog, job);
    PrnStyleFillCombo(dialog, PrnIdStyleChoice, job);
    PrnStyleUpdateDelete(dialog);
    PrnStyleRemember(dialog, job);
    state.pagesReady = true;
    ShowWindow(preview, SW_SHOW);
    state.hook = SetWindowsHookEx(WH_MSGFILTER, f9Hook, nullptr, GetCurrentThreadId());
    PrnDlgAddHelpItem(dialog);
    PrnDlgNotifyParent(dialog, dialog, kContextLayout);
    return TRUE;
}

void onTabChanged(HWND dialog, PrintJobBlock* job)
{
    OptionsState& state = optionsState();
    int selected = static_cast<int>(SendDlgItemMessage(dialog, PrnIdTabs, TCM_GETCURSEL, 0, 0));
    if (selected == state.currentTab || selected < 0 || selected >= PrnTabPositions)
        return;
    if (!PrnOptionsValidatePage(dialog, state.currentTab, job)) {
        SendDlgItemMessage(dialog, PrnIdTabs, TCM_SETCURSEL, static_cast<WPARAM>(state.currentTab), 0);
        return;
    }
    PrnStyleCheckChanges(dialog, job);
    TabShowSelected(dialog);
    state.currentTab = selected;
    switch (PrnTabsKind(dialog, selected)) {
    case PrnTabLayout: PrnDlgNotifyParent(dialog, dialog, kContextLayout); break;
    case PrnTabSeparations: PrnDlgNotifyParent(dialog, dialog, kContextSeparations); break;
    case PrnTabPrepress: PrnDlgNotifyParent(dialog, dialog, kContextPrepress); break;
    default: break;
    }
    // The page shows the block as the other pages left it.
    if (HWND page = TabGetPage(dialog, selected))
        SendMessage(page, WM_USER, 0, 0);
}

void endDialog(HWND dialog, PrintJobBlock* job, INT_PTR result)
{
    OptionsState& state = optionsState();
    if (result == IDOK && !PrnOptionsValidatePage(dialog, state.currentTab, job))
        return;
    // The pages take the command without passing it back.
    state.pagesReady = false;
    TabBroadcast(dialog, WM_COMMAND, static_cast<WPARAM>(result), 0);
    if (result == IDOK) {
        PrnSetBits(&job->Flags2, kFlag2MarksInside, PrnDlgChecked(dialog, PrnIdMarksInside));
        PrnStyleCheckChanges(dialog, job);
    }
    EndDialog(dialog, result);
}

BOOL onCommand(HWND dialog, PrintJobBlock* job, int id, WORD code)
{
    switch (id) {
    case IDOK:
        endDialog(dialog, job, id);
        return TRUE;
    case IDCANCEL: {
        // Cancel in the full-screen preview only brings the dialog back.
        const PreviewState* state = PrnPreviewStateOf(GetDlgItem(dialog, PrnIdPreview));
        if (state && state->FullScreen)
            switchFullScreen(dialog);
        else
            endDialog(dialog, job, id);
        return TRUE;
    }
    case kCmdFullScreen:
        switchFullScreen(dialog);
        return TRUE;
    case kCmdPrintFromPreview:
        printFromPreview(dialog, job);
        return TRUE;
    case kPreviousSheet:
    case kNextSheet:
        moveSheet(dialog, job, id);
        return TRUE;
    case IDHELP:
        HelpShowContext(nullptr, dialog, kHelpContext);
        return TRUE;
    case PrnIdPreviewSeparations:
        PrnSetBits(&job->Flags2, PrnFlag2ContentsShown, PrnDlgChecked(dialog, PrnIdPreviewSeparations));
        PrnOptionsRedrawPreview(dialog);
        if (job->Request && (job->Request->DialogOptions & PrnDlgOptSeparations))
            PrnDlgEnable(dialog, PrnIdPlateCombo, PrnDlgChecked(dialog, PrnIdPreviewSeparations));
        return TRUE;
    case PrnIdPlateCombo:
        if (code == CBN_SELCHANGE && !SendDlgItemMessage(dialog, PrnIdPlateCombo, CB_GETDROPPEDSTATE, 0, 0)) {
            LRESULT entry = SendDlgItemMessage(dialog, PrnIdPlateCombo, CB_GETCURSEL, 0, 0);
            if (entry <= 0) {
                job->PreviewPlateMode = 5;
                job->PreviewPlate = 100;
            } else {
                LONG e = static_cast<LONG>(entry);
                if ((job->Flags3 & PrnFlag3NoProcessColour) && !(job->Flags2 & (1u << 11)))
                    e += 4;
                job->PreviewPlateMode = e <= 4 ? e - 1 : 4;
                job->PreviewPlate = e - 1;
            }
            PrnOptionsRedrawPreview(dialog);
        }
        return TRUE;
    case PrnIdMarksInside:
        PrnSetBits(&job->Flags2, kFlag2MarksInside, PrnDlgChecked(dialog, PrnIdMarksInside));
        PrnStyleMarkModified(job, dialog, PrnStyleItemOfMark(id));
        PrnOptionsRedrawPreview(dialog);
        return TRUE;
    case PrnIdMarkOption:
        job->MarkOption5070 = PrnDlgChecked(dialog, PrnIdMarkOption) ? 1 : 0;
        PrnStyleMarkModified(job, dialog, PrnStyleItemOfMark(id));
        PrnOptionsRedrawPreview(dialog);
        return TRUE;
    case PrnIdStyleChoice:
        if (code == CBN_EDITCHANGE || code == CBN_SELENDOK)
            PrnStyleSelect(dialog, job, code);
        return TRUE;
    case PrnIdStyleSaveAs:
        PrnStyleRunDialog(dialog, job);
        return TRUE;
    case PrnIdStyleDelete:
        PrnStyleDeleteCurrent(dialog, job);
        return TRUE;
    default:
        if (id >= PrnIdFirstMark && id <= PrnIdLastMark) {
            onMarkToggle(dialog, job, id);
            PrnStyleMarkModified(job, dialog, PrnStyleItemOfMark(id));
            return TRUE;
        }
        return FALSE;
    }
}

} // namespace

INT_PTR PrnRunOptionsDialog(HWND parent, PrintJobBlock* job)
{
    if (!job)
        return -1;
    InitCommonControls();
    return PrnDlgRun(parent, PrnOptionsTemplate, PrnOptionsDlgProc, job);
}

INT_PTR CALLBACK PrnOptionsDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG)
        return onInitDialog(dialog, reinterpret_cast<PrintJobBlock*>(lParam));
    PrintJobBlock* job = PrnDlgJob(dialog);
    if (!job)
        return FALSE;
    switch (message) {
    case WM_COMMAND:
        return onCommand(dialog, job, LOWORD(wParam), HIWORD(wParam));
    case WM_DRAWITEM:
        if (isBitmapButton(static_cast<int>(wParam))) {
            drawButton(reinterpret_cast<const DRAWITEMSTRUCT*>(lParam), job);
            return TRUE;
        }
        if (wParam != PrnIdStyleChoice)
            return PrnDlgHandleCommon(dialog, message, wParam, lParam, kHelpContext);
        PrnStyleDrawComboItem(reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
        return TRUE;
    case WM_NOTIFY: {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        if (header && header->idFrom == PrnIdTabs && header->code == TCN_SELCHANGE)
            onTabChanged(dialog, job);
        return TRUE;
    }
    case WM_DESTROY: {
        TabDestroy(dialog);
        PrnTabsFree(dialog);
        RemoveProp(GetDlgItem(dialog, PrnIdTabs), kRequestProp);
        OptionsState& state = optionsState();
        if (state.hook)
            UnhookWindowsHookEx(state.hook);
        if (state.buttons)
            BtnCacheDestroy(state.buttons);
        state = OptionsState{};
        return PrnDlgHandleCommon(dialog, message, wParam, lParam, kHelpContext);
    }
    default:
        return PrnDlgHandleCommon(dialog, message, wParam, lParam, kHelpContext);
    }
}

void PrnOptionsRefresh(HWND dialog, PrintJobBlock* job)
{
    TabBroadcast(dialog, WM_USER, 0, 0);
    redrawMarks(dialog);
    PrnDlgCheck(dialog, PrnIdMarksInside, (job->Flags2 & markBit(PrnIdFirstMark)) && (job->Flags2 & kFlag2MarksInside));
    PrnDlgCheck(dialog, PrnIdMarkOption, (job->Flags2 & kFlag2CropMarks) && job->MarkOption5070);
    updateMarkEnabling(dialog, job);
    PrnOptionsRedrawPreview(dialog);
}

int PrnOptionsValidatePage(HWND dialog, int position, PrintJobBlock* job)
{
    TabTable* table = tabsOf(dialog);
    if (!table || position < 0 || position >= PrnTabPositions)
        return 1;
    switch (table->kinds[position]) {
    case PrnTabSeparations: return SepReadPage(TabGetPage(dialog, position), job);
    case PrnTabPrepress: return PrepReadPage(TabGetPage(dialog, position), job);
    default: return 1;
    }
}

void PrnFillPlateCombo(HWND dialog, int comboId, PrintJobBlock* job)
{
    HWND combo = GetDlgItem(dialog, comboId);
    SendMessage(combo, CB_RESETCONTENT, 0, 0);
    SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(ResLoadString(kCompositeText)));
    SendMessage(combo, CB_SETCURSEL, 0, 0);
    job->PreviewPlateMode = 5;
    job->PreviewPlate = 100;
    const PSPlateList* plates = PrnJobPlates(job);
    if (!(job->Flags & PrnFlagSeparations) || !plates)
        return;
    const bool converted = (job->Flags2 & (1u << 11)) != 0;
    const DWORD first = !converted && (job->Flags3 & PrnFlag3NoProcessColour) ? 4 : 0;
    const DWORD last = converted ? 4 : plates->count;
    for (DWORD i = first; i < last; ++i)
        SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(PrnPlateName(plates, static_cast<int>(i)).c_str()));
}

void PrnOptionsRedrawPreview(HWND dialog)
{
    HWND options = PrnOptionsOfPage(dialog);
    if (HWND preview = GetDlgItem(options ? options : dialog, PrnIdPreview))
        InvalidateRect(preview, nullptr, TRUE);
}

HWND PrnOptionsOfPage(HWND page)
{
    if (tabsOf(page))
        return page;
    HWND owner = TabGetHost(page);
    return owner && tabsOf(owner) ? owner : nullptr;
}

void PrnOptionsPassOn(HWND page, int command)
{
    HWND options = PrnOptionsOfPage(page);
    if (options && options != page && optionsState().pagesReady)
        SendMessage(options, WM_COMMAND, static_cast<WPARAM>(command), 0);
}

void PrnOptionsUpdateMarks(HWND page, PrintJobBlock* job)
{
    if (HWND options = PrnOptionsOfPage(page)) {
        if (job->LayoutType == kLayoutPagesPerSheet) {
            job->MarkOption5070 = 0;
            PrnDlgCheck(options, PrnIdMarkOption, false);
        }
        updateMarkEnabling(options, job);
    }
}

void PrnOptionsFollowSeparations(HWND page, PrintJobBlock* job)
{
    HWND options = PrnOptionsOfPage(page);
    if (!options)
        return;
    const bool separations = (job->Flags & PrnFlagSeparations) != 0;
    // The ink marks belong to separations: their toggles are usable only with them.
    for (int id = PrnIdFirstMark + 4; id <= PrnIdLastMark; ++id)
        PrnDlgEnable(options, id, separations);
    // Crop, registration and frame marks (and the fold marks where they apply) come with
    // separations and go with them.
    for (int id = PrnIdFirstMark; id < PrnIdFirstMark + 4; ++id) {
        if (id == PrnIdFirstMark + 1 && !IsWindowEnabled(GetDlgItem(options, id)))
            continue;
        setMark(options, job, id, separations);
    }
    const bool inside = separations && (job->Flags2 & kFlag2MarksInside);
    PrnDlgEnable(options, PrnIdMarksInside, separations);
    PrnDlgCheck(options, PrnIdMarksInside, inside);
    const bool markOption = separations && job->LayoutType != kLayoutPagesPerSheet;
    PrnDlgEnable(options, PrnIdMarkOption, markOption);
    PrnDlgCheck(options, PrnIdMarkOption, markOption && job->MarkOption5070);
    PrnFillPlateCombo(options, PrnIdPlateCombo, job);
    PrnOptionsRedrawPreview(options);
}

int PrnTabsCreate(HWND dialog)
{
    auto* table = new (std::nothrow) TabTable;
    if (!table)
        return 0;
    if (!SetProp(dialog, kTabsProp, table)) {
        delete table;
        return 0;
    }
    return 1;
}

void PrnTabsSet(HWND dialog, LONG kind, int position)
{
    if (TabTable* table = tabsOf(dialog))
        if (position >= 0 && position < PrnTabPositions)
            table->kinds[position] = kind;
}

LONG PrnTabsKind(HWND dialog, int position)
{
    TabTable* table = tabsOf(dialog);
    return table && position >= 0 && position < PrnTabPositions ? table->kinds[position] : PrnTabNone;
}

int PrnTabsIndexOf(HWND dialog, LONG kind)
{
    if (TabTable* table = tabsOf(dialog))
        for (int i = 0; i < PrnTabPositions; ++i)
            if (table->kinds[i] == kind)
                return i;
    return -1;
}

HWND PrnTabsPage(HWND dialog, LONG kind)
{
    int position = PrnTabsIndexOf(dialog, kind);
    return position < 0 ? nullptr : TabGetPage(dialog, position);
}

void PrnTabsFree(HWND dialog)
{
    delete static_cast<TabTable*>(RemoveProp(dialog, kTabsProp));
}

void PrnDrawPlateOptions(HDC dc, const RECT& column, DWORD flags, bool enabled)
{
    HBITMAP pictures = BtnCacheGetBitmap(optionsState().buttons, kPlateOptionsBitmap, g_btnButtonMap, 4);
    HDC source = pictures ? CreateCompatibleDC(dc) : nullptr;
    if (!source)
        return;
    const int half = (column.right - column.left) / 2;
    const int top = column.top + (column.bottom - column.top - kPlateOptionHeight) / 2;
    {
        DcSelect selected(source, pictures);
        const int row = enabled ? 0 : 2 * kPlateOptionHeight;
        if (flags & PSPlateTextOverprints)
            BitBlt(dc, column.left + (half - kPlateOptionWidth) / 2, top, kPlateOptionWidth, kPlateOptionHeight, source,
                   0, row, SRCCOPY);
        if (flags & PSPlateGraphicsOverprints)
            BitBlt(dc, column.left + half + (half - kPlateOptionWidth) / 2, top, kPlateOptionWidth,
                   kPlateOptionHeight, source, kPlateOptionWidth, row, SRCCOPY);
    }
    DeleteDC(source);
}

void PrnDrawStyleButton(const DRAWITEMSTRUCT* item, bool deleteButton)
{
    if (item)
        paintBitmapButton(item, kStyleBitmap, deleteButton ? kStyleCell : 0, kStyleCell, buttonLook(item), kFocusInset);
}
