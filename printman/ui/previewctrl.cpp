// The preview control ("TSL60_PreviewCtrl"): it shows the job's current sheet, selects cells by
// click, Shift-click and rubber band, and moves and resizes the image of the current page with
// its handles. Its one job block is attached with PrnMsgPreviewAttach; the control owns the
// PreviewState it makes for it. The modal preview window hosts one control with Print, Close and
// the sheet buttons.
#include "printman/ui/preview.h"

#include "controls/ruler.h"
#include "foundation/res.h"
#include "platform/gdi/dcscope.h"
#include "platform/window/dialog.h"
#include "platform/window/menu.h"
#include "platform/window/resload.h"
#include "platform/window/window.h"
#include "platform/window/winuser.h"
#include "printman/printrequest.h"
#include "printman/printrun.h"
#include "printman/router.h"
#include "printman/sheetlayout.h"
#include "printman/ui/outputfile.h"
#include "printman/ui/printoptions.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <new>

namespace {

constexpr char kClassName[] = "TSL60_PreviewCtrl";
constexpr int kJobWord = 0;
constexpr int kStateWord = static_cast<int>(sizeof(LONG_PTR));
constexpr UINT kContextMenu = 12288;
constexpr UINT kCmdShowContents = 20480;
constexpr UINT kCmdPlateColour = 20481;
constexpr UINT kCmdFullRedraw = 20482;
constexpr UINT kCmdPrint = 20483;
constexpr UINT kCmdHelp = 20484;
constexpr int kPrepressFullRedraw = 14; // the prepress option of redrawing while dragging
constexpr UINT kCmdFullScreen = 5071;
constexpr int kControlId = 5055;
constexpr LONG kMinimumSize = 2540; // 0.01 inch
constexpr UINT kPreviewTemplate = 12320;
constexpr int kIdPrevious = 5080;
constexpr int kIdNext = 5081;
constexpr int kCaptionControl = 5058;
constexpr int kContentsBox = 5054;
constexpr int kPlateChooser = 5059;
constexpr DWORD kSeparationsOffered = 1u << 3; // DialogOptions
constexpr size_t kCaptionNameLength = 103;
constexpr UINT kCaptionSheet = 12479;
constexpr UINT kCaptionFront = 12480;
constexpr UINT kCaptionBack = 12481;
constexpr UINT kCaptionPages = 12482;
constexpr UINT kCaptionOnePage = 12483;
constexpr UINT kCaptionName = 12484;
constexpr UINT kCaptionPageKind = 13264; // plus the request's page kind
constexpr LONG kPageKinds = 5;
constexpr UINT kCornerBitmap = 12301;
constexpr UINT kRulerHelp = 1150; // the rulers' "What's This?"

// What every preview control shares: one drags at a time.
struct PreviewShared {
    LONG dragCode = 0;
    POINT lastPoint{0, 0};
    bool bandActive = false;
    POINT bandAnchor{0, 0};
    RECT band{};
    HBITMAP cornerBitmap = nullptr; // given to every control's rulers
};

PreviewShared& shared()
{
    static PreviewShared record;
    return record;
}

PrintJobBlock* jobOf(HWND hwnd)
{
    return reinterpret_cast<PrintJobBlock*>(GetWindowLongPtr(hwnd, kJobWord));
}

bool inside(const RECT& r, POINT p)
{
    return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

LONG widthOf(const RECT& r) { return r.right - r.left; }
LONG heightOf(const RECT& r) { return r.bottom - r.top; }

RECT normalised(POINT a, POINT b)
{
    return RECT{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

void drawBand(HWND hwnd, const RECT& band)
{
    if (band.right <= band.left && band.bottom <= band.top)
        return;
    DcWindow dc(hwnd);
    HPEN dotted = CreatePen(PS_DOT, 1, RGB(0, 0, 255));
    {
        DcSelect pen(dc, dotted);
        DcSelect brush(dc, GetStockObject(NULL_BRUSH));
        DcRop2 invert(dc, R2_NOTXORPEN);
        Rectangle(dc, band.left, band.top, band.right, band.bottom);
    }
    DeleteObject(dotted);
}

// The cursor of a handle: arrows along the directions it moves the image.
LPCSTR cursorOf(LONG code)
{
    switch (code) {
    case PrnHandleMove: return IDC_SIZEALL;
    case PrnHandleBottom:
    case PrnHandleTop: return IDC_SIZENS;
    case PrnHandleRight:
    case PrnHandleLeft: return IDC_SIZEWE;
    case PrnHandleBottomRight:
    case PrnHandleTopLeft: return IDC_SIZENWSE;
    case PrnHandleTopRight:
    case PrnHandleBottomLeft: return IDC_SIZENESW;
    default: return IDC_ARROW;
    }
}

// A resource string used as a format.
std::string formatted(UINT id, LONG a, LONG b = 0)
{
    char text[160] = {};
    std::snprintf(text, sizeof text, ResLoadString(id), static_cast<int>(a), static_cast<int>(b));
    return text;
}
std::string formatted(UINT id, const std::string& a)
{
    char text[256] = {};
    std::snprintf(text, sizeof text, ResLoadString(id), a.c_str());
    return text;
}

// Builds the sheet layout of the job for the preview; 0 when it cannot be built.
int buildLayout(PrintJobBlock* job)
{
    return PrnLayoutBuildForJob(job);
}

void onCommand(HWND hwnd, UINT id);

// The Layout page of the options dialog that hosts the control; null in the preview window.
HWND layoutPage(HWND hwnd)
{
    return PrnTabsPage(GetParent(hwnd), PrnTabLayout);
}

// The Layout page shows the placement and the selection again.
void updateLayoutPage(HWND hwnd)
{
    if (HWND page = layoutPage(hwnd))
        SendMessage(page, WM_USER, 0, 0);
}

void destroyRulers(PreviewState* state)
{
    if (!state || !state->Rulers)
        return;
    RulerDestroyWindows(state->Rulers, 3);
    RulerDestroy(state->Rulers);
    state->Rulers = nullptr;
}

// The rulers along the top and left edges: the control hosts them, measures its own client area
// and hears their notifications. The corner goes first so that the rulers stack above it.
void createRulers(HWND hwnd, PreviewState* state)
{
    // The application registers the rulers' class at start-up; a preview shown without it
    // registers it itself.
    WNDCLASS registered{};
    if (!GetClassInfo(nullptr, kRulerClassName, &registered))
        RulerRegisterClass(nullptr);
    RulerSet* set = RulerCreate();
    if (!set)
        return;
    state->Rulers = set;
    RulerSetOwner(set, hwnd, PrnPreviewRulerId);
    RulerSetHostWindow(set, hwnd);
    RulerSetClientWindow(set, hwnd);
    // The picture is drawn off the screen and copied over the whole client area: the rulers
    // must not be painted over.
    SetWindowLongPtr(hwnd, GWL_STYLE, GetWindowLongPtr(hwnd, GWL_STYLE) | WS_CLIPCHILDREN);
    for (int which : {RulerCorner, RulerHorizontal, RulerVertical}) {
        RulerCreateParams params{set, which};
        CreateWindowEx(0, kRulerClassName, "", WS_CHILD | WS_CLIPSIBLINGS, 0, 0, 1, 1, hwnd, nullptr,
                       ResGetResourceInstance(), &params);
    }
    RulerSetScale(set, 1.0, 1.0);
    const UnitType unit = state->Unit ? static_cast<UnitType>(state->Unit) : UNIT_INCH;
    RulerSetUnits(set, unit, 3);
    RulerSetOrigin(set, POINT{0, 0}, 3);
    PreviewShared& s = shared();
    if (!s.cornerBitmap)
        s.cornerBitmap = LoadBitmap(ResGetResourceInstance(), MAKEINTRESOURCE(kCornerBitmap));
    RulerSetCornerBitmap(set, s.cornerBitmap);
    RulerResize(set, 3);
    RulerShowCornerContent(set, 1);
    RulerShowWindows(set, 3, 1);
    state->RulersStale = 1;
}

// The rulers' notifications: the corner pressed, a gutter dragged, help asked for.
void onRulerNotify(HWND hwnd, WPARAM wParam)
{
    PrintJobBlock* job = jobOf(hwnd);
    PreviewState* state = PrnPreviewStateOf(hwnd);
    if (!job || !state || !state->Rulers)
        return;
    const UINT code = HIWORD(wParam);
    if (code == RULER_PRESS && RulerGetNotifyValue(state->Rulers) == 3 && LOWORD(wParam) == PrnPreviewRulerId) {
        SendMessage(GetParent(hwnd), WM_COMMAND, kCmdFullScreen, 0);
    } else if (code == RULER_BAND_END) {
        // A gap dragged: the gutters are the gaps after the first column and the first row.
        RulerBands bands;
        if (RulerGetHorizontalBands(state->Rulers, &bands) && bands.Count >= 2)
            job->GutterX = bands.Pairs[0].Gap;
        if (RulerGetVerticalBands(state->Rulers, &bands) && bands.Count >= 2)
            job->GutterY = bands.Pairs[0].Gap;
        PrnLayoutBuildForJob(job);
        PrnPlaceInit(job, state, 0, 1);
        state->RulersStale = 1;
        InvalidateRect(hwnd, nullptr, FALSE);
        updateLayoutPage(hwnd);
    } else if (code == kRulerHelp) {
        onCommand(hwnd, kCmdHelp);
    }
}

void attach(HWND hwnd, PrintJobBlock* job)
{
    destroyRulers(PrnPreviewStateOf(hwnd));
    delete PrnPreviewStateOf(hwnd);
    SetWindowLongPtr(hwnd, kStateWord, 0);
    SetWindowLongPtr(hwnd, kJobWord, reinterpret_cast<LONG_PTR>(job));
    if (!job)
        return;
    auto* state = new (std::nothrow) PreviewState;
    if (!state)
        return;
    SetWindowLongPtr(hwnd, kStateWord, reinterpret_cast<LONG_PTR>(state));
    // NOTE: the pages come scanned: their bounds and placements, and the plates the option pages
    // list, are the job's as the window that hosts the preview prepared them. Scanning here would
    // replace the plates under the pages that show them.
    buildLayout(job);
    if (job->Pages && job->PageList && job->PageCount > 0)
        state->CurrentEntry = PrnFindPageEntry(job, job->PageList[0]);
    PrnPlaceInit(job, state, 0, 1);
    state->DragMoved = 0;
    createRulers(hwnd, state);
    InvalidateRect(hwnd, nullptr, FALSE);
}

// The mouse movement since the drag began in world units, y up.
POINT dragDelta(const PreviewState* state, POINT point)
{
    const PreviewMapping& m = state->Mapping;
    LONG dx = MulDiv(point.x - state->DragStart.x, m.Extent, m.Pixels);
    const LONG dy = -MulDiv(point.y - state->DragStart.y, m.Extent, m.Pixels);
    if (m.Mirrored)
        dx = -dx;
    return POINT{dx, dy};
}

void onButtonDown(HWND hwnd, POINT point, bool shift)
{
    PrintJobBlock* job = jobOf(hwnd);
    PreviewState* state = PrnPreviewStateOf(hwnd);
    if (!job || !state)
        return;
    SetFocus(hwnd);
    PreviewShared& s = shared();
    LONG code = PrnPreviewHandleAt(state, point);
    bool changed = false;
    if (!code || shift) {
        changed = PrnPreviewSelectAt(state, point, shift ? 1 : 0) != 0;
        if (changed) {
            state->NeedsRelayout = 1;
            InvalidateRect(hwnd, nullptr, FALSE);
            UpdateWindow(hwnd);
            if (!IsWindow(hwnd))
                return;
            updateLayoutPage(hwnd);
        }
        code = PrnPreviewHandleAt(state, point);
    }
    if (code) {
        // On a mirrored page the left and right edges trade places.
        if (job->Flags2 & PrnFlag2Mirror) {
            if ((code & PrnHandleLeft) && !(code & PrnHandleRight))
                code = (code & ~PrnHandleLeft) | PrnHandleRight;
            else if ((code & PrnHandleRight) && !(code & PrnHandleLeft))
                code = (code & ~PrnHandleRight) | PrnHandleLeft;
        }
        // On a sheet of several pages the drag moves the selected cells.
        PrnPlaceFromSelection(job, state);
        const RECT& r = state->ImageRect;
        state->DragStart = point;
        state->DragRect = RECT{r.left, r.top, widthOf(r), heightOf(r)};
        s.dragCode = code;
        SetCapture(hwnd);
        if (!state->PrepressOption14 || state->FullScreen) {
            for (PreviewItem& item : state->Items)
                item.SavedRect = RECT{};
            state->DragMoved = 1;
        }
        return;
    }
    if (changed && state->Selected >= 0)
        return;
    s.bandActive = true;
    s.bandAnchor = point;
    s.band = RECT{};
    SetCapture(hwnd);
}

void onMouseMove(HWND hwnd, POINT point)
{
    PrintJobBlock* job = jobOf(hwnd);
    PreviewState* state = PrnPreviewStateOf(hwnd);
    PreviewShared& s = shared();
    s.lastPoint = point;
    if (!job || !state)
        return;
    if (s.dragCode && GetCapture() == hwnd) {
        if (s.dragCode >= PrnHandleMarkBottomRight)
            return; // markers have no drag action
        if (state->DragMoved) {
            // Outline dragging: the last full picture stays and outlines move over it.
            InvalidateRect(hwnd, nullptr, FALSE);
            UpdateWindow(hwnd);
            state->Dragging = 1;
            state->DragMoved = 0;
        }
        const POINT d = dragDelta(state, point);
        RECT next;
        if (PrnPreviewDragRect(job, state, s.dragCode, d.x, d.y, &next)) {
            // In the options dialog the drag goes through the Layout page's boxes, which keep
            // their rules and show it.
            if (HWND page = layoutPage(hwnd)) {
                PrnLayoutPlaceFromPreview(page, &next);
            } else {
                state->ImageRect = next;
                if (PrnPlaceOnePageSheet(job))
                    PrnPlaceStoreCurrent(job, state);
                else
                    PrnPlaceToSelection(job, state);
            }
        }
        InvalidateRect(hwnd, nullptr, FALSE);
        UpdateWindow(hwnd);
        RulerTrackCursor(state->Rulers, point);
        return;
    }
    if (s.bandActive) {
        drawBand(hwnd, s.band);
        s.band = normalised(s.bandAnchor, point);
        drawBand(hwnd, s.band);
    } else {
        SetCursor(LoadCursor(nullptr, cursorOf(PrnPreviewHandleAt(state, point))));
    }
    RulerTrackCursor(state->Rulers, point);
}

void onButtonUp(HWND hwnd)
{
    PrintJobBlock* job = jobOf(hwnd);
    PreviewState* state = PrnPreviewStateOf(hwnd);
    PreviewShared& s = shared();
    if (!job || !state)
        return;
    if (s.dragCode) {
        s.dragCode = 0;
        ReleaseCapture();
        state->Dragging = 0;
        state->DragMoved = 0;
        if (job->Flags2 & PrnFlag2Tile) {
            const RECT& r = state->ImageRect;
            job->PrintArea = WorldRect{r.left - job->PaperWidth / 2, job->PaperHeight / 2 - r.top,
                                       r.right - job->PaperWidth / 2, job->PaperHeight / 2 - r.bottom};
            if (PrnRouterComputeTiles(job, 1.0)) {
                const LONG w = widthOf(state->ImageRect), h = heightOf(state->ImageRect);
                state->ImageRect = RECT{job->PrintableLeft, job->PrintableTop, job->PrintableLeft + w,
                                        job->PrintableTop + h};
                PrnPlaceStoreCurrent(job, state);
            }
        }
        InvalidateRect(hwnd, nullptr, FALSE);
        updateLayoutPage(hwnd);
        return;
    }
    if (s.bandActive) {
        drawBand(hwnd, s.band);
        for (LONG i = 0; i < state->ItemCount; ++i) {
            PreviewItem& item = state->Items[static_cast<size_t>(i)];
            const RECT& r = item.DeviceRect;
            if (r.left >= s.band.left && r.right <= s.band.right && r.top >= s.band.top && r.bottom <= s.band.bottom) {
                item.IsSelected = 1;
                state->Selected = i;
            }
        }
        s.bandActive = false;
        s.band = RECT{};
        ReleaseCapture();
        InvalidateRect(hwnd, nullptr, FALSE);
        updateLayoutPage(hwnd);
    }
}

void onCommand(HWND hwnd, UINT id)
{
    PrintJobBlock* job = jobOf(hwnd);
    PreviewState* state = PrnPreviewStateOf(hwnd);
    if (!job || !state)
        return;
    switch (id) {
    case kCmdShowContents: {
        job->Flags2 ^= PrnFlag2ContentsShown;
        InvalidateRect(hwnd, nullptr, FALSE);
        // The host's contents box shows the bit; with separations offered the plate chooser
        // goes with it.
        const bool shown = (job->Flags2 & PrnFlag2ContentsShown) != 0;
        HWND host = GetParent(hwnd);
        if (GetDlgItem(host, kContentsBox))
            CheckDlgButton(host, kContentsBox, shown ? BST_CHECKED : BST_UNCHECKED);
        if (job->Request && (job->Request->DialogOptions & kSeparationsOffered))
            EnableWindow(GetDlgItem(host, kPlateChooser), shown);
        break;
    }
    case kCmdPlateColour:
        job->Flags2 ^= PrnFlag2PreviewColour;
        InvalidateRect(hwnd, nullptr, FALSE);
        break;
    case kCmdFullRedraw:
        // The prepress page shows the same switch.
        state->PrepressOption14 = state->PrepressOption14 ? 0 : 1;
        job->PrepressValues[kPrepressFullRedraw] = state->PrepressOption14;
        // The options dialog's Prepress page follows (there is none around the standalone preview).
        PrepSyncOption14(PrnTabsPage(GetParent(hwnd), PrnTabPrepress), job);
        break;
    case kCmdPrint:
        // The window that hosts the preview prints.
        PostMessage(GetParent(hwnd), WM_COMMAND, kCmdPrint, 0);
        break;
    case kCmdHelp: {
        // The help of the control is the host's to give.
        HELPINFO info{};
        info.cbSize = sizeof info;
        info.iContextType = HELPINFO_WINDOW;
        info.iCtrlId = kControlId;
        info.hItemHandle = hwnd;
        GetCursorPos(&info.MousePos);
        SendMessage(GetParent(hwnd), WM_HELP, 0, reinterpret_cast<LPARAM>(&info));
        break;
    }
    default:
        break;
    }
}

void contextMenu(HWND hwnd, POINT point)
{
    PrintJobBlock* job = jobOf(hwnd);
    PreviewState* state = PrnPreviewStateOf(hwnd);
    if (!job || !state || GetCapture())
        return;
    HMENU menu = LoadMenu(ResGetResourceInstance(), MAKEINTRESOURCE(kContextMenu));
    if (!menu)
        return;
    if (HMENU popup = GetSubMenu(menu, 0)) {
        CheckMenuItem(popup, kCmdShowContents, (job->Flags2 & PrnFlag2ContentsShown) ? MF_CHECKED : MF_UNCHECKED);
        CheckMenuItem(popup, kCmdPlateColour, (job->Flags2 & PrnFlag2PreviewColour) ? MF_CHECKED : MF_UNCHECKED);
        EnableMenuItem(popup, kCmdPlateColour, (job->Flags2 & PrnFlag2ContentsShown) ? MF_ENABLED : MF_GRAYED);
        CheckMenuItem(popup, kCmdFullRedraw,
                      state->PrepressOption14 && !state->FullScreen ? MF_CHECKED : MF_UNCHECKED);
        EnableMenuItem(popup, kCmdFullRedraw, state->FullScreen ? MF_GRAYED : MF_ENABLED);
        ClientToScreen(hwnd, &point);
        const UINT chosen = static_cast<UINT>(TrackPopupMenu(popup, TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_LEFTALIGN,
                                                             point.x, point.y, 0, hwnd, nullptr));
        if (chosen && IsWindow(hwnd))
            onCommand(hwnd, chosen);
    }
    DestroyMenu(menu);
}

LRESULT CALLBACK previewProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE:
        shared().dragCode = 0;
        return 0;
    case PrnMsgPreviewAttach:
        attach(hwnd, reinterpret_cast<PrintJobBlock*>(lParam));
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC hdc = BeginPaint(hwnd, &ps);
        PrintJobBlock* job = jobOf(hwnd);
        PreviewState* state = PrnPreviewStateOf(hwnd);
        if (hdc && job && state && IsWindowVisible(hwnd)) {
            if (!shared().dragCode)
                state->Dragging = 0;
            RECT client;
            GetClientRect(hwnd, &client);
            PrnPreviewPaint(hdc, client.right, client.bottom, job, state);
        }
        EndPaint(hwnd, &ps);
        if (job && state && IsWindowVisible(hwnd)) {
            PrnPreviewCaption(GetDlgItem(GetParent(hwnd), kCaptionControl), job, state);
            if (state->RulersStale)
                PrnPreviewUpdateRulers(hwnd, job, state);
        }
        return 0;
    }
    case WM_SETCURSOR:
        return TRUE;
    case WM_KEYDOWN:
        if (wParam == VK_SPACE) {
            PreviewState* state = PrnPreviewStateOf(hwnd);
            if (state && state->FullScreen)
                SendMessage(GetParent(hwnd), WM_COMMAND, kCmdFullScreen, 0);
        }
        return 0;
    case WM_MOUSEMOVE:
        onMouseMove(hwnd, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        onButtonDown(hwnd, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}, (wParam & MK_SHIFT) != 0);
        return 0;
    case WM_LBUTTONUP:
        onButtonUp(hwnd);
        return 0;
    case WM_RBUTTONUP:
        contextMenu(hwnd, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        return 0;
    case WM_COMMAND:
        onCommand(hwnd, LOWORD(wParam));
        return 0;
    case RULER_NOTIFY:
        onRulerNotify(hwnd, wParam);
        return 0;
    case WM_SIZE:
        if (PreviewState* state = PrnPreviewStateOf(hwnd)) {
            RulerResize(state->Rulers, 3);
            state->RulersStale = 1;
        }
        return 0;
    case WM_DESTROY:
        destroyRulers(PrnPreviewStateOf(hwnd));
        delete PrnPreviewStateOf(hwnd);
        SetWindowLongPtr(hwnd, kStateWord, 0);
        SetWindowLongPtr(hwnd, kJobWord, 0);
        return 0;
    default:
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

// The preview window's sheet buttons follow the sheet shown.
void enableSheetButtons(HWND dialog, const PrintJobBlock* job, const PreviewState* state)
{
    EnableWindow(GetDlgItem(dialog, kIdPrevious), state->CurrentSheet > 0);
    EnableWindow(GetDlgItem(dialog, kIdNext), state->CurrentSheet + 1 < PrnPreviewSheetSteps(job));
}

INT_PTR CALLBACK previewWindowProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    HWND control = GetDlgItem(dialog, kControlId);
    switch (message) {
    case WM_INITDIALOG: {
        auto* job = reinterpret_cast<PrintJobBlock*>(lParam);
        SendMessage(control, PrnMsgPreviewAttach, 0, lParam);
        if (PreviewState* state = PrnPreviewStateOf(control))
            enableSheetButtons(dialog, job, state);
        return TRUE;
    }
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case IDOK:
        case kCmdPrint:
            EndDialog(dialog, 1);
            return TRUE;
        case IDCANCEL:
            EndDialog(dialog, 0);
            return TRUE;
        case kIdPrevious:
        case kIdNext: {
            PrnPreviewMoveSheet(control, LOWORD(wParam) == kIdNext ? 1 : -1);
            if (PrintJobBlock* job = jobOf(control))
                enableSheetButtons(dialog, job, PrnPreviewStateOf(control));
            return TRUE;
        }
        default:
            return FALSE;
        }
    default:
        return FALSE;
    }
}

} // namespace

int PrnPreviewRegisterClass()
{
    HINSTANCE instance = ResGetResourceInstance();
    WNDCLASS wc{};
    if (GetClassInfo(instance, kClassName, &wc))
        return wc.lpfnWndProc == &previewProc ? 1 : 0;
    wc = WNDCLASS{};
    wc.lpfnWndProc = &previewProc;
    wc.cbWndExtra = 2 * static_cast<int>(sizeof(LONG_PTR));
    wc.hInstance = instance;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH));
    wc.lpszClassName = kClassName;
    return RegisterClass(&wc) ? 1 : 0;
}

void PrnPreviewUnregisterClass()
{
    UnregisterClass(kClassName, ResGetResourceInstance());
}

PreviewState* PrnPreviewStateOf(HWND control)
{
    return control ? reinterpret_cast<PreviewState*>(GetWindowLongPtr(control, kStateWord)) : nullptr;
}

void PrnPreviewUpdateRulers(HWND control, PrintJobBlock* job, PreviewState* state)
{
    RulerSet* set = state ? state->Rulers : nullptr;
    if (!set || !job)
        return;
    RulerBands across;
    RulerBands down;
    if (PrnPlaceOnePageSheet(job) || job->LayoutType == 9 || !job->Layout) {
        RulerSetStyle(set, RulerStyleMeasuring);
    } else {
        RulerSetStyle(set, RulerStyleText);
        RulerSetLinkedBands(set, 1);
        const LONG columns = std::clamp<LONG>(job->PagesAcross, 1, kRulerMaxBands);
        const LONG rows = std::clamp<LONG>(job->PagesDown, 1, kRulerMaxBands);
        double width = job->Layout->GroupWidth;
        double height = job->Layout->GroupHeight;
        if (!job->NupRequested && width > 0 && height > 0) {
            // The cells stretched to the margins, as the sheet draws them.
            const double sy = (double(job->PaperHeight) + job->PrintableTop - double(job->GutterY) * (rows - 1) -
                               job->MarginTop - job->MarginBottom) /
                              (height * rows);
            const double sx = (double(job->PaperWidth) + job->PrintableLeft - double(job->GutterX) * (columns - 1) -
                               job->MarginLeft - job->MarginRight) /
                              (width * columns);
            const float factor = static_cast<float>(std::min(sx, sy));
            width *= factor;
            height *= factor;
        }
        across.Count = columns;
        for (LONG i = 0; i < columns; ++i)
            across.Pairs[i] = RulerBandPair{static_cast<LONG>(width), job->GutterX};
        down.Count = rows;
        for (LONG i = 0; i < rows; ++i)
            down.Pairs[i] = RulerBandPair{static_cast<LONG>(height), job->GutterY};
        RECT client;
        GetClientRect(control, &client);
        const int t = PrnPreviewRulerThickness(state);
        const POINT corner = state->SheetCorner;
        const LONG x = corner.x + MulDiv(client.right + t - 2 * corner.x, job->MarginLeft,
                                         std::max<LONG>(job->PaperWidth + job->PrintableLeft, 1));
        const LONG y = corner.y + MulDiv(client.bottom + t - 2 * corner.y, job->MarginTop, std::max<LONG>(job->PaperHeight, 1));
        RulerSetPixelOffset(set, POINT{x, y}, 3);
    }
    RulerSetHorizontalBands(set, &across);
    RulerSetVerticalBands(set, &down);
    RulerInvalidate(set, 3);
    state->RulersStale = 0;
}

void PrnPreviewCaption(HWND caption, PrintJobBlock* job, PreviewState* state)
{
    if (!caption || !job || !state || !job->Pages || !job->PageList || job->PageCount <= 0)
        return;
    const PrintRequest* request = job->Request;
    const bool pageNames = request && (request->DialogOptions & PrnRequestNamesPages);
    // The page shown: the current sheet's on one-page sheets, else the selected cell's.
    LONG page = job->Pages[std::clamp<LONG>(state->CurrentEntry, 0, job->PageCount - 1)].PageNumber;
    LONG pages = 1;
    if (!PrnPlaceOnePageSheet(job)) {
        pages = 0;
        for (LONG i = 0; i < state->ItemCount; ++i)
            pages += state->Items[static_cast<size_t>(i)].IsSelected ? 1 : 0;
        if (state->Selected >= 0 && state->Selected < state->ItemCount) {
            const LONG index = state->Items[static_cast<size_t>(state->Selected)].Page;
            if (index >= 0 && index < job->PageCount)
                page = job->PageList[index];
        }
    }
    std::string name;
    if (pageNames) {
        // Named pages are the names' places in the request's list, from 0.
        if (request->NameList && page >= 0 && page < request->NameCount && request->NameList[page])
            name = request->NameList[page];
    } else {
        name = job->DocName;
        const size_t slash = name.find_last_of("\\/:");
        if (slash != std::string::npos)
            name = name.substr(slash + 1);
    }
    name = name.substr(0, kCaptionNameLength);
    const LONG sheets = job->Layout ? job->Layout->SheetCount : 1;
    std::string text;
    if (job->Layout && job->Layout->TwoSided)
        text = formatted(state->CurrentSide ? kCaptionBack : kCaptionFront, state->CurrentSheet + 1, sheets);
    else if (sheets > 1)
        text = formatted(kCaptionSheet, state->CurrentSheet + 1, sheets);
    else
        text = formatted(kCaptionName, name);
    const LONG kind = request ? std::clamp<LONG>(request->PageKind, 0, kPageKinds - 1) : 0;
    const std::string pageText = pageNames ? name : formatted(kCaptionPageKind + static_cast<UINT>(kind), page);
    if (pages > 0)
        text += formatted(pages == 1 ? kCaptionOnePage : kCaptionPages, pageText);
    char current[512] = {};
    GetWindowText(caption, current, sizeof current);
    if (text != current)
        SetWindowText(caption, text.c_str());
}

LONG PrnPreviewSheetSteps(const PrintJobBlock* job)
{
    if (!job || !job->Layout)
        return 1;
    return std::max<LONG>(job->Layout->SheetCount, 1) * (job->Layout->TwoSided ? 2 : 1);
}

int PrnPreviewMoveSheet(HWND control, int step)
{
    PrintJobBlock* job = jobOf(control);
    PreviewState* state = PrnPreviewStateOf(control);
    if (!job || !state)
        return 0;
    const LONG next = state->CurrentSheet + step;
    if (next < 0 || next >= PrnPreviewSheetSteps(job))
        return 0;
    PrnPlaceStoreCurrent(job, state);
    state->CurrentSheet = next;
    InvalidateRect(control, nullptr, FALSE);
    return 1;
}

LONG PrnPreviewDragCode()
{
    return shared().dragCode;
}

LONG PrnPreviewHandleAt(PreviewState* state, POINT point)
{
    for (LONG i = 0; i < state->ItemCount; ++i) {
        const PreviewItem& item = state->Items[static_cast<size_t>(i)];
        if (!item.IsSelected)
            continue;
        for (const PreviewHandle& handle : item.Handles)
            if (handle.Active && inside(handle.Rect, point))
                return handle.Code;
    }
    return 0;
}

int PrnPreviewSelectAt(PreviewState* state, POINT point, int toggle)
{
    LONG hit = -1;
    for (LONG i = state->ItemCount - 1; i >= 0 && hit < 0; --i)
        if (inside(state->Items[static_cast<size_t>(i)].DeviceRect, point))
            hit = i;
    bool changed = false;
    if (!toggle) {
        for (LONG i = 0; i < state->ItemCount; ++i) {
            PreviewItem& item = state->Items[static_cast<size_t>(i)];
            const LONG want = i == hit ? 1 : 0;
            changed = changed || item.IsSelected != want;
            item.IsSelected = want;
        }
        if (hit >= 0) {
            changed = changed || state->Selected != hit;
            state->Selected = hit;
        } else if (state->Selected >= 0) {
            state->Selected = -1;
            changed = true;
        }
        return changed ? 1 : 0;
    }
    if (hit < 0)
        return 0;
    PreviewItem& item = state->Items[static_cast<size_t>(hit)];
    item.IsSelected = item.IsSelected ? 0 : 1;
    if (item.IsSelected) {
        state->Selected = hit;
    } else if (state->Selected == hit) {
        state->Selected = -1;
        for (LONG i = 0; i < state->ItemCount && state->Selected < 0; ++i)
            if (state->Items[static_cast<size_t>(i)].IsSelected)
                state->Selected = i;
    }
    return 1;
}

int PrnPreviewDragRect(PrintJobBlock* job, PreviewState* state, LONG code, LONG dx, LONG dy, RECT* out)
{
    const RECT& start = state->DragRect; // left, top, width, height
    const LONG signW = start.right < 0 ? -1 : 1;
    const LONG signH = start.bottom < 0 ? -1 : 1;
    const LONG L = start.left, T = start.top, W = std::abs(start.right), H = std::abs(start.bottom);
    LONG left = L, top = T, width = W, height = H;
    const bool moves = code == PrnHandleMove;
    const bool leftEdge = !moves && (code & PrnHandleLeft);
    const bool rightEdge = !moves && (code & PrnHandleRight);
    const bool topEdge = !moves && (code & PrnHandleTop);
    const bool bottomEdge = !moves && (code & PrnHandleBottom);
    if (moves) {
        left = L + dx;
        top = T - dy;
    }
    if (rightEdge)
        width = W + dx;
    if (leftEdge) {
        left = L + dx;
        width = W - dx;
    }
    if (bottomEdge)
        height = H - dy;
    if (topEdge) {
        top = T - dy;
        height = H + dy;
    }
    const bool widthChanged = leftEdge || rightEdge;
    const bool heightChanged = topEdge || bottomEdge;
    const bool corner = widthChanged && heightChanged;
    const bool keep = job->LayoutType == 9 || PrnPlaceSelectionState(job, state, 2) != 0;
    if (!moves && (keep || corner)) {
        LONG widthFromHeight, heightFromWidth;
        if (keep) {
            const LONG naturalW = state->NaturalRect.right - state->NaturalRect.left;
            const LONG naturalH = state->NaturalRect.bottom - state->NaturalRect.top;
            widthFromHeight = MulDiv(naturalW, PrnPlacePercent(height, naturalH), 100);
            heightFromWidth = MulDiv(naturalH, PrnPlacePercent(width, naturalW), 100);
        } else {
            widthFromHeight = H == 0 ? width : static_cast<LONG>(double(height) * W / H);
            heightFromWidth = W == 0 ? height : static_cast<LONG>(double(width) * H / W);
        }
        bool widthFollows = !widthChanged;
        if (widthChanged && heightChanged)
            widthFollows = widthFromHeight - width < heightFromWidth - height;
        if (widthFollows) {
            width = widthFromHeight;
            if (leftEdge)
                left = L + W - width;
        } else {
            height = heightFromWidth;
            if (topEdge)
                top = T + H - height;
        }
    }
    if (!moves) {
        if (width < kMinimumSize) {
            width = kMinimumSize;
            if (leftEdge)
                left = L + W - width;
        }
        if (height < kMinimumSize) {
            height = kMinimumSize;
            if (topEdge)
                top = T + H - height;
        }
    }
    // The image keeps an overlap with the printable area.
    const LONG printLeft = (job->PaperWidth - job->PrintableWidth) / 2;
    const LONG printTop = (job->PaperHeight - job->PrintableHeight) / 2;
    const LONG printRight = printLeft + job->PrintableWidth;
    const LONG printBottom = printTop + job->PrintableHeight;
    const bool outside = left < printLeft - width || left > printRight || top < printTop - height || top > printBottom;
    if (outside) {
        if (moves) {
            left = std::clamp(left, printLeft - width, printRight);
            top = std::clamp(top, printTop - height, printBottom);
        } else if (keep) {
            return 0;
        } else {
            if (left > printRight) {
                left = printRight;
                width = L + W - left;
            }
            if (left + width < printLeft)
                width = printLeft - left;
            if (top > printBottom) {
                top = printBottom;
                height = T + H - top;
            }
            if (top + height < printTop)
                height = printTop - top;
        }
    }
    *out = RECT{left, top, left + width * signW, top + height * signH};
    return 1;
}

int PrnPreviewRun(HWND owner, PrintJobBlock* job)
{
    if (!job || !PrnPreviewRegisterClass())
        return 0;
    const INT_PTR result = DialogBoxParam(ResGetResourceInstance(), MAKEINTRESOURCE(kPreviewTemplate), owner,
                                          previewWindowProc, reinterpret_cast<LPARAM>(job));
    return result == 1 ? 1 : 0;
}

namespace {

// The preview on the print's working copy: its Print asks for the output file of a print to file.
int previewAndAskFile(HWND owner, PrintJobBlock* work)
{
    PrnPreparePageList(work);
    work->Flags2 = (work->Flags2 | PrnFlag2ContentsShown) & ~DWORD(PrnFlag2ScanCurrent);
    // The pages stay scanned and placed: the print run prints them where the preview shows them.
    if (!PrnScanResources(work, 1, owner, 0))
        return 0;
    return PrnPreviewRun(owner, work) && PrnAskOutputFile(owner, work, 0);
}

} // namespace

int PrnShowPreview(PrintRequest* request)
{
    return PrnRunOnWorkingCopy(request, previewAndAskFile, false);
}
