#include "fills/fountaindialog_internal.h"

#include "colourui/colourui.h"
#include "colourui/huewheel.h"
#include "colourui/palettewnd.h"
#include "colour/palette.h"
#include "controls/mructrl.h"
#include "controls/nbx.h"
#include "controls/slider.h"
#include "fills/fillui.h"
#include "fills/fountainpreview.h"
#include "foundation/look3d.h"
#include "foundation/res.h"
#include "platform/gdi/dcscope.h"
#include "platform/window/controls.h"
#include "platform/window/dialog.h"
#include "platform/window/window.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>

namespace {

// The unit codes of the angle and steps boxes (the others show plain numbers in the first).
constexpr UnitType kAngleUnit = 21;
constexpr UnitType kStepsUnit = 22;
constexpr double kMillionths = 1000000.0;
// Flags of the colour dialogs the stop buttons open.
constexpr DWORD kStopColourFlags = 270480;
constexpr int kMidPointDefault = 50;
// The palette grid: rows and columns.
constexpr int kGridRows = 7;
constexpr int kGridColumns = 10;
// A colour model whose colours are all spot inks allows the PostScript options.
constexpr BYTE kSpotModel = 1;

// A number box with its caption and units label, enabled together.
struct BoxGroup {
    int box;
    int caption;
    int units;
};
constexpr BoxGroup group(int box)
{
    return BoxGroup{box, box + 3, box + 2};
}

// Controls of the two modes.
constexpr int kTwoColorControls[] = {IDC_FOUNTAIN_FROM_LABEL, IDC_FOUNTAIN_TO_LABEL,  IDC_FOUNTAIN_FROM,
                                     IDC_FOUNTAIN_TO,         IDC_FOUNTAIN_BLEND_2,   IDC_FOUNTAIN_BLEND_1,
                                     IDC_FOUNTAIN_BLEND_DIRECT, IDC_FOUNTAIN_MIDPOINT, IDC_FOUNTAIN_MIDPOINT_LABEL};
constexpr int kCustomControls[] = {IDC_FOUNTAIN_STOP_LABEL, IDC_FOUNTAIN_STOP_COLOR, IDC_FOUNTAIN_POSITION,
                                   IDC_FOUNTAIN_POSITION + 2, IDC_FOUNTAIN_POSITION + 3};
constexpr int kColourButtons[] = {IDC_FOUNTAIN_STOP_COLOR, IDC_FOUNTAIN_FROM, IDC_FOUNTAIN_TO};

// The window of the dialog's colour context, or null without one.
HWND colourWindow(const FountainDialogState* state)
{
    return state->params.colorContext ? state->params.colorContext->ownerWindow : nullptr;
}

FillFountain* fountainOf(FountainDialogState* state)
{
    return state->params.fountain;
}

int lastStop(const FillFountain* fountain)
{
    return std::max(0, static_cast<int>(fountain->stopCount) - 1);
}

RECT itemRect(HWND dialog, int id)
{
    RECT rect = {};
    if (HWND item = GetDlgItem(dialog, id)) {
        GetWindowRect(item, &rect);
        MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&rect), 2);
    }
    return rect;
}

void repaint(HWND dialog, int id)
{
    InvalidateRect(GetDlgItem(dialog, id), nullptr, FALSE);
}

void repaintArea(HWND dialog, int id)
{
    RECT rect = itemRect(dialog, id);
    InflateRect(&rect, 2, 2);
    InvalidateRect(dialog, &rect, FALSE);
}

void show(HWND dialog, int id, bool visible)
{
    ShowWindow(GetDlgItem(dialog, id), visible ? SW_SHOW : SW_HIDE);
}

void enableGroup(HWND dialog, const BoxGroup& g, bool enable)
{
    NbxEnable(dialog, g.box, enable);
    EnableWindow(GetDlgItem(dialog, g.caption), enable);
    EnableWindow(GetDlgItem(dialog, g.units), enable);
}

// Writes a box without its notification being taken for the user's.
void writeBox(HWND dialog, FountainDialogState* state, int id, double value, UnitType unit)
{
    BOOL was = state->writing;
    state->writing = TRUE;
    NbxSetValue(dialog, id, value, unit);
    state->writing = was;
}

bool allStopsSpot(const FillFountain* fountain)
{
    for (int i = 0; i < fountain->stopCount && i < FILL_FOUNTAIN_MAX_STOPS; ++i)
        if (fountain->stops[i].color.model != kSpotModel)
            return false;
    return fountain->stopCount > 0;
}

void updatePSButton(HWND dialog, FountainDialogState* state)
{
    EnableWindow(GetDlgItem(dialog, IDC_FOUNTAIN_PS_OPTIONS), allStopsSpot(fountainOf(state)));
}

// The mid-point rule of the options lock: a direct blend takes the slider's mid-point, the
// rainbow blends the plain half way.
void applyMidPointRule(HWND dialog, FountainDialogState* state)
{
    FillFountain* fountain = fountainOf(state);
    if (fountain->blend == FountainBlendDirect) {
        fountain->midPoint = static_cast<WORD>(SliderGetPos(dialog, IDC_FOUNTAIN_MIDPOINT));
        EnableWindow(GetDlgItem(dialog, IDC_FOUNTAIN_MIDPOINT), TRUE);
    } else {
        fountain->midPointSwitch = 1;
        fountain->midPoint = kMidPointDefault;
        EnableWindow(GetDlgItem(dialog, IDC_FOUNTAIN_MIDPOINT), FALSE);
    }
}

void fillControls(HWND dialog, FountainDialogState* state)
{
    FillFountain* fountain = fountainOf(state);
    const FountainDialogParams& p = state->params;
    if (fountain->kind == FountainLinear)
        fountain->centerX = fountain->centerY = 0;
    if (fountain->kind == FountainRadial)
        fountain->angle = 0;
    updatePSButton(dialog, state);
    SendDlgItemMessage(dialog, IDC_FOUNTAIN_KIND, CB_SETCURSEL, static_cast<WPARAM>(fountain->kind - 1), 0);
    writeBox(dialog, state, IDC_FOUNTAIN_CENTER_X, fountain->centerX, kAngleUnit);
    writeBox(dialog, state, IDC_FOUNTAIN_CENTER_Y, fountain->centerY, kAngleUnit);
    writeBox(dialog, state, IDC_FOUNTAIN_ANGLE, fountain->angle / kMillionths, kAngleUnit);
    writeBox(dialog, state, IDC_FOUNTAIN_EDGE_PAD, fountain->edgePad, kAngleUnit);
    writeBox(dialog, state, IDC_FOUNTAIN_STEPS, fountain->steps ? fountain->steps : p.defaultSteps, kStepsUnit);

    if (!p.optionsLock)
        enableGroup(dialog, group(IDC_FOUNTAIN_STEPS), fountain->steps != 0);
    bool angle = p.optionsLock ? (fountain->kind == FountainLinear || fountain->kind == FountainConical)
                               : fountain->kind != FountainRadial;
    enableGroup(dialog, group(IDC_FOUNTAIN_ANGLE), angle);
    enableGroup(dialog, group(IDC_FOUNTAIN_CENTER_X), fountain->kind != FountainLinear);
    enableGroup(dialog, group(IDC_FOUNTAIN_CENTER_Y), fountain->kind != FountainLinear);
    enableGroup(dialog, group(IDC_FOUNTAIN_EDGE_PAD), fountain->kind != FountainConical);

    bool custom = fountain->blend == FountainBlendCustom;
    CheckRadioButton(dialog, IDC_FOUNTAIN_TWO_COLOR_MODE, IDC_FOUNTAIN_CUSTOM_MODE,
                     custom ? IDC_FOUNTAIN_CUSTOM_MODE : IDC_FOUNTAIN_TWO_COLOR_MODE);
    if (custom) {
        fountain->midPointSwitch = 1;
        fountain->midPoint = kMidPointDefault;
    }
    SliderSetPos(dialog, IDC_FOUNTAIN_MIDPOINT, fountain->midPoint);
}

void resetSelectionAndMode(FountainDialogState* state)
{
    FillFountain* fountain = fountainOf(state);
    FountainStopsReset(&state->stops, fountain);
    state->twoColorMode = fountain->blend != FountainBlendCustom;
    state->twoColorBlend = state->twoColorMode ? fountain->blend : 0;
}

// The two end colours in the two-colour buttons, or the shown stop in the custom controls.
void updateColourDisplays(HWND dialog, FountainDialogState* state)
{
    FillFountain* fountain = fountainOf(state);
    if (state->twoColorMode) {
        ClrSetColorButtonColor(dialog, IDC_FOUNTAIN_FROM, &fountain->stops[0].color);
        ClrSetColorButtonColor(dialog, IDC_FOUNTAIN_TO, &fountain->stops[lastStop(fountain)].color);
    } else {
        FountainDialogShowSelection(dialog, state);
    }
}

void arrange(HWND dialog, FountainDialogState* state)
{
    bool two = state->twoColorMode != FALSE;
    for (int id : kTwoColorControls)
        show(dialog, id, two);
    for (int id : kCustomControls)
        show(dialog, id, !two);
    for (HWND custom : {state->markerBar, state->paletteGrid})
        if (custom)
            ShowWindow(custom, two ? SW_HIDE : SW_SHOW);
    updateColourDisplays(dialog, state);
    if (two && state->params.optionsLock)
        applyMidPointRule(dialog, state);
    for (int id : {IDC_FOUNTAIN_WHEEL, IDC_FOUNTAIN_STRIP_FRAME, IDC_FOUNTAIN_MARKER_PLACE})
        repaintArea(dialog, id);
    if (state->markerBar)
        InvalidateRect(state->markerBar, nullptr, TRUE);
}

void repaintPreview(HWND dialog)
{
    repaint(dialog, IDC_FOUNTAIN_PREVIEW);
}

// ---------------------------------------------------------------------------------------------
// The preview and its drag

POINT previewCentre(const RECT& rect)
{
    return POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

void paintPreview(HWND preview, FountainDialogState* state)
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(preview, &ps);
    RECT rect = {};
    GetClientRect(preview, &rect);
    FrameRect(dc, &rect, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    FountainPreviewLimited(dc, state->params.colorContext, rect.left + 1, rect.top + 1, rect.right - 1,
                           rect.bottom - 1, state->params.defaultSteps, FALSE, fountainOf(state));
    EndPaint(preview, &ps);
}

void drawGuide(HWND preview, FountainDialogState* state)
{
    FountainDrawDragGuide(preview, fountainOf(state), state->angleMode);
}

void dragUpdate(HWND dialog, HWND preview, FountainDialogState* state, POINT point)
{
    FillFountain* fountain = fountainOf(state);
    FountainDragApply(preview, fountain, state->angleMode, point, state->params.angleStep);
    if (state->angleMode) {
        writeBox(dialog, state, IDC_FOUNTAIN_ANGLE, fountain->angle / kMillionths, kAngleUnit);
    } else {
        writeBox(dialog, state, IDC_FOUNTAIN_CENTER_X, fountain->centerX, kAngleUnit);
        writeBox(dialog, state, IDC_FOUNTAIN_CENTER_Y, fountain->centerY, kAngleUnit);
    }
}

void dragStart(HWND preview, FountainDialogState* state, POINT point, bool rightButton)
{
    HWND dialog = GetParent(preview);
    int mode = FountainDragMode(fountainOf(state)->kind, rightButton, (GetKeyState(VK_SHIFT) & 0x8000) != 0);
    if (mode < 0)
        return;
    state->angleMode = mode;
    state->dragging = TRUE;
    SetCapture(preview);
    dragUpdate(dialog, preview, state, point);
    drawGuide(preview, state);
}

void dragMove(HWND preview, FountainDialogState* state, POINT point)
{
    drawGuide(preview, state);
    dragUpdate(GetParent(preview), preview, state, point);
    drawGuide(preview, state);
}

void dragEnd(HWND preview, FountainDialogState* state)
{
    drawGuide(preview, state);
    state->dragging = FALSE;
    state->angleMode = FALSE;
    ReleaseCapture();
    InvalidateRect(preview, nullptr, FALSE);
}

POINT pointOf(LPARAM lParam)
{
    return POINT{static_cast<SHORT>(LOWORD(lParam)), static_cast<SHORT>(HIWORD(lParam))};
}

LRESULT CALLBACK previewProc(HWND preview, UINT message, WPARAM wParam, LPARAM lParam)
{
    FountainDialogState* state = FountainDialogGetState(GetParent(preview));
    if (!state)
        return DefWindowProc(preview, message, wParam, lParam);
    switch (message) {
    case WM_PAINT:
        paintPreview(preview, state);
        return 0;
    case WM_ERASEBKGND:
        return 1;
    case WM_NCHITTEST:
        return HTCLIENT;
    case WM_SETCURSOR:
        if (state->cursor) {
            SetCursor(state->cursor);
            return TRUE;
        }
        break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
        if (!state->dragging)
            dragStart(preview, state, pointOf(lParam), message == WM_RBUTTONDOWN);
        return 0;
    case WM_MOUSEMOVE:
        if (state->dragging)
            dragMove(preview, state, pointOf(lParam));
        return 0;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
        if (state->dragging)
            dragEnd(preview, state);
        return 0;
    default:
        break;
    }
    return CallWindowProc(state->previewProc, preview, message, wParam, lParam);
}

// The frame around the preview hands its mouse input to the preview.
LRESULT CALLBACK frameProc(HWND frame, UINT message, WPARAM wParam, LPARAM lParam)
{
    HWND dialog = GetParent(frame);
    FountainDialogState* state = FountainDialogGetState(dialog);
    if (!state)
        return DefWindowProc(frame, message, wParam, lParam);
    if (message == WM_NCHITTEST)
        return HTCLIENT;
    if (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST) {
        POINT point = pointOf(lParam);
        MapWindowPoints(frame, GetDlgItem(dialog, IDC_FOUNTAIN_PREVIEW), &point, 1);
        return SendDlgItemMessage(dialog, IDC_FOUNTAIN_PREVIEW, message, wParam, MAKELPARAM(point.x, point.y));
    }
    if (message == WM_PAINT) {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(frame, &ps);
        RECT rect = {};
        GetClientRect(frame, &rect);
        BtnDrawFrame(dc, &rect, nullptr, BTN_PRESSED);
        EndPaint(frame, &ps);
        return 0;
    }
    return CallWindowProc(state->frameProc, frame, message, wParam, lParam);
}

// ---------------------------------------------------------------------------------------------
// Painting the dialog and its owner-drawn buttons

void paintDialog(HWND dialog, FountainDialogState* state)
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(dialog, &ps);
    FillFountain* fountain = fountainOf(state);
    if (state->twoColorMode) {
        RECT wheel = itemRect(dialog, IDC_FOUNTAIN_WHEEL);
        ClrDrawHueWheel(state->params.colorContext, dc, &wheel, 0);
        ClrDrawBlendPath(dc, &wheel, &fountain->stops[0].color, &fountain->stops[lastStop(fountain)].color,
                         fountain->blend);
    } else {
        RECT frame = itemRect(dialog, IDC_FOUNTAIN_STRIP_FRAME);
        BtnDrawFrame(dc, &frame, nullptr, BTN_PRESSED);
        RECT strip = itemRect(dialog, IDC_FOUNTAIN_STRIP);
        FountainPreviewStrip(dc, state->params.colorContext, strip.left + 1, strip.top + 1, strip.right - 1,
                             strip.bottom - 1, state->params.defaultSteps, FALSE, fountain);
        FrameRect(dc, &strip, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    }
    EndPaint(dialog, &ps);
}

void drawButton(FountainDialogState* state, const DRAWITEMSTRUCT* item)
{
    // The buttons' pictures come from the fill dialogs' cache.
    BtnCache cache = FillUiGetButtonCache();
    if (item->CtlType != ODT_BUTTON || !cache)
        return;
    const FillFountain* fountain = state->params.fountain;
    bool pressing = (item->itemState & ODS_SELECTED) != 0;
    UINT bitmap = 0;
    int x = 0;
    int size = 0;
    bool pushed = pressing;
    switch (item->CtlID) {
    case IDC_FOUNTAIN_STEPS_LOCK:
        bitmap = IDB_FOUNTAIN_STEPS_LOCK;
        size = 13;
        pushed = fountain->steps != 0;
        x = pushed ? 13 : 0;
        break;
    case IDC_FOUNTAIN_BLEND_2:
        bitmap = IDB_FOUNTAIN_BLEND_2;
        pushed = fountain->blend == 2;
        break;
    case IDC_FOUNTAIN_BLEND_1:
        bitmap = IDB_FOUNTAIN_BLEND_1;
        pushed = fountain->blend == 1;
        break;
    case IDC_FOUNTAIN_BLEND_DIRECT:
        bitmap = IDB_FOUNTAIN_BLEND_DIRECT;
        pushed = pressing || fountain->blend == FountainBlendDirect;
        break;
    case IDC_FOUNTAIN_PRESET_ADD:
    case IDC_FOUNTAIN_PRESET_DELETE:
        bitmap = IDB_FOUNTAIN_PRESET_BUTTONS;
        size = 12;
        x = item->CtlID == IDC_FOUNTAIN_PRESET_ADD ? 0 : 12;
        break;
    default:
        return;
    }
    UINT look = pushed ? UINT{BTN_PRESSED} : 0u;
    if (item->itemState & ODS_DISABLED)
        look |= BTN_DISABLED;
    BtnDrawBitmapButton(cache, item->hDC, &item->rcItem, bitmap, x, 0, size, size, look);
}

// ---------------------------------------------------------------------------------------------
// Commands

void onBox(HWND dialog, FountainDialogState* state, int id)
{
    FillFountain* fountain = fountainOf(state);
    UnitType unit = id == IDC_FOUNTAIN_STEPS ? kStepsUnit : kAngleUnit;
    double value = NbxGetValue(dialog, id, unit);
    switch (id) {
    case IDC_FOUNTAIN_ANGLE:
        fountain->angle = std::lround(value * kMillionths);
        break;
    case IDC_FOUNTAIN_STEPS: {
        long steps = std::lround(value);
        fountain->steps = static_cast<WORD>(steps == state->params.defaultSteps ? 0L : steps);
        repaint(dialog, IDC_FOUNTAIN_STEPS_LOCK);
        break;
    }
    case IDC_FOUNTAIN_CENTER_X:
        fountain->centerX = std::lround(value);
        break;
    case IDC_FOUNTAIN_CENTER_Y:
        fountain->centerY = std::lround(value);
        break;
    case IDC_FOUNTAIN_EDGE_PAD:
        fountain->edgePad = static_cast<WORD>(std::lround(value));
        if (!state->twoColorMode)
            repaintArea(dialog, IDC_FOUNTAIN_STRIP);
        break;
    case IDC_FOUNTAIN_POSITION: {
        int p = static_cast<int>(std::lround(value));
        int first = FountainStopFirstSelected(&state->stops);
        bool inner = first > 0 && first < state->stops.count - 1;
        if (inner || p < 1 || p > 99)
            FountainStopResolve(&state->stops, fountain, p);
        else
            (void)FountainStopAdd(&state->stops, fountain, p, state->params.defaultSteps);
        FountainDialogRepaintStops(dialog, state);
        return;
    }
    default:
        return;
    }
    repaintPreview(dialog);
}

// A stop colour from one of the colour buttons: the first or last stop, or the selected one.
void onColourButton(HWND dialog, FountainDialogState* state, int id, WORD code)
{
    if (!state->params.colorContext)
        return;
    FillFountain* fountain = fountainOf(state);
    int stop = id == IDC_FOUNTAIN_FROM ? 0
               : id == IDC_FOUNTAIN_TO ? lastStop(fountain)
                                       : FountainStopFirstSelected(&state->stops);
    std::string title = ResLoadString(IDS_FOUNTAIN_CAPTION);
    EnableWindow(dialog, FALSE);
    BOOL changed = ClrColorButtonCommand(state->params.colorContext, dialog, MAKELONG(id, code), 0, title.c_str(),
                                         &fountain->stops[stop].color, nullptr, kStopColourFlags);
    EnableWindow(dialog, TRUE);
    if (!IsWindow(dialog))
        return;
    if (id == IDC_FOUNTAIN_STOP_COLOR && state->paletteGrid)
        PalWndSelectColor(state->paletteGrid, &fountain->stops[stop].color);
    if (!changed)
        return;
    updatePSButton(dialog, state);
    if (id == IDC_FOUNTAIN_STOP_COLOR)
        repaintArea(dialog, IDC_FOUNTAIN_STRIP);
    else
        repaintArea(dialog, IDC_FOUNTAIN_WHEEL);
    repaintPreview(dialog);
}

void onBlend(HWND dialog, FountainDialogState* state, WORD blend)
{
    fountainOf(state)->blend = blend;
    state->twoColorBlend = blend;
    if (state->params.optionsLock)
        applyMidPointRule(dialog, state);
    for (int id : {IDC_FOUNTAIN_BLEND_2, IDC_FOUNTAIN_BLEND_1, IDC_FOUNTAIN_BLEND_DIRECT})
        repaint(dialog, id);
    repaintArea(dialog, IDC_FOUNTAIN_WHEEL);
    repaintPreview(dialog);
    SetFocus(GetDlgItem(dialog, IDOK));
}

void onStepsLock(HWND dialog, FountainDialogState* state)
{
    FillFountain* fountain = fountainOf(state);
    if (fountain->steps == 0) {
        fountain->steps = static_cast<WORD>(state->params.defaultSteps);
    } else {
        writeBox(dialog, state, IDC_FOUNTAIN_STEPS, state->params.defaultSteps, kStepsUnit);
        fountain->steps = 0;
    }
    if (!state->params.optionsLock)
        enableGroup(dialog, group(IDC_FOUNTAIN_STEPS), fountain->steps != 0);
    repaint(dialog, IDC_FOUNTAIN_STEPS_LOCK);
    repaintPreview(dialog);
}

void onPreset(HWND dialog, FountainDialogState* state)
{
    FillFountain* fountain = fountainOf(state);
    WORD blend = fountain->blend;
    if (!FountainPresetApply(dialog, &state->presets, fountain))
        return;
    state->writing = TRUE;
    resetSelectionAndMode(state);
    if (fountain->blend == blend)
        updateColourDisplays(dialog, state);
    else
        arrange(dialog, state);
    fillControls(dialog, state);
    state->writing = FALSE;
    repaint(dialog, IDC_FOUNTAIN_STEPS_LOCK);
    repaintPreview(dialog);
    InvalidateRect(dialog, nullptr, FALSE);
}

void onPSOptions(HWND dialog, FountainDialogState* state)
{
    (void)FillEditPSOptions(dialog, &fountainOf(state)->psOptions);
}

// A palette entry picked in custom mode colours every selected stop.
void onPalettePick(HWND dialog, FountainDialogState* state, int index)
{
    ColorContext* colours = state->params.colorContext;
    ColorValue colour = {};
    if (state->twoColorMode || !colours || !PalGetEntry(colours, FillPaletteType(colours), index, &colour, nullptr, 0))
        return;
    FillFountain* fountain = fountainOf(state);
    for (int i = 0; i < state->stops.count; ++i)
        if (state->stops.selected[i])
            fountain->stops[i].color = colour;
    ClrSetColorButtonColor(dialog, IDC_FOUNTAIN_STOP_COLOR,
                           &fountain->stops[FountainStopFirstSelected(&state->stops)].color);
    updatePSButton(dialog, state);
    repaintArea(dialog, IDC_FOUNTAIN_STRIP);
    repaintPreview(dialog);
}

void onCommand(HWND dialog, FountainDialogState* state, int id, WORD code)
{
    FillFountain* fountain = fountainOf(state);
    switch (id) {
    case IDOK:
        EndDialog(dialog, 1);
        return;
    case IDCANCEL:
        EndDialog(dialog, 0);
        return;
    case IDC_FOUNTAIN_KIND:
        if (code == CBN_SELCHANGE) {
            fountain->kind =
                static_cast<WORD>(SendDlgItemMessage(dialog, IDC_FOUNTAIN_KIND, CB_GETCURSEL, 0, 0) + 1);
            fillControls(dialog, state);
            repaintPreview(dialog);
        }
        return;
    case IDC_FOUNTAIN_STEPS_LOCK:
        onStepsLock(dialog, state);
        return;
    case IDC_FOUNTAIN_STOP_COLOR:
    case IDC_FOUNTAIN_FROM:
    case IDC_FOUNTAIN_TO:
        onColourButton(dialog, state, id, code);
        return;
    case IDC_FOUNTAIN_BLEND_2:
        onBlend(dialog, state, 2);
        return;
    case IDC_FOUNTAIN_BLEND_1:
        onBlend(dialog, state, 1);
        return;
    case IDC_FOUNTAIN_BLEND_DIRECT:
        onBlend(dialog, state, FountainBlendDirect);
        return;
    case IDC_FOUNTAIN_TWO_COLOR_MODE:
    case IDC_FOUNTAIN_CUSTOM_MODE: {
        bool two = id == IDC_FOUNTAIN_TWO_COLOR_MODE;
        if (two == (state->twoColorMode != FALSE))
            return;
        state->twoColorMode = two;
        fountain->blend = two ? state->twoColorBlend : WORD{FountainBlendCustom};
        if (!two) {
            fountain->midPointSwitch = 1;
            fountain->midPoint = kMidPointDefault;
        }
        arrange(dialog, state);
        repaintPreview(dialog);
        InvalidateRect(dialog, nullptr, FALSE);
        return;
    }
    case IDC_FOUNTAIN_MIDPOINT:
        fountain->midPointSwitch = 1;
        fountain->midPoint = static_cast<WORD>(SliderGetPos(dialog, IDC_FOUNTAIN_MIDPOINT));
        repaintPreview(dialog);
        return;
    case IDC_FOUNTAIN_PS_OPTIONS:
        onPSOptions(dialog, state);
        return;
    case IDC_FOUNTAIN_PRESETS:
        if (code == CBN_SELCHANGE)
            onPreset(dialog, state);
        return;
    case IDC_FOUNTAIN_PRESET_ADD:
        FountainPresetAdd(dialog, &state->presets, fountain);
        SetFocus(GetDlgItem(dialog, IDC_FOUNTAIN_PRESETS));
        return;
    case IDC_FOUNTAIN_PRESET_DELETE:
        FountainPresetDelete(dialog, &state->presets);
        return;
    case IDC_FOUNTAIN_ANGLE:
    case IDC_FOUNTAIN_STEPS:
    case IDC_FOUNTAIN_CENTER_X:
    case IDC_FOUNTAIN_CENTER_Y:
    case IDC_FOUNTAIN_EDGE_PAD:
    case IDC_FOUNTAIN_POSITION:
        if ((code == NBXN_COMMIT || code == NBXN_TYPED) && !state->initialising && !state->writing &&
            !state->dragging && !state->markerDragging)
            onBox(dialog, state, id);
        return;
    default:
        return;
    }
}

// ---------------------------------------------------------------------------------------------
// Opening and closing

BOOL setUpBoxes(HWND dialog, FountainDialogState* state)
{
    struct Box {
        int id;
        double minimum;
        double maximum;
        UnitType unit;
    };
    const Box boxes[] = {
        {IDC_FOUNTAIN_ANGLE, -360, 360, kAngleUnit},
        {IDC_FOUNTAIN_STEPS, 2, static_cast<double>(state->params.stepsLimit), kStepsUnit},
        {IDC_FOUNTAIN_CENTER_X, -100, 100, kAngleUnit},
        {IDC_FOUNTAIN_CENTER_Y, -100, 100, kAngleUnit},
        {IDC_FOUNTAIN_EDGE_PAD, 0, 45, kAngleUnit},
        {IDC_FOUNTAIN_POSITION, 0, 100, kAngleUnit},
    };
    for (const Box& box : boxes) {
        BoxGroup g = group(box.id);
        if (!NbxSetup(dialog, box.id, 336, g.caption, g.units, -1, nullptr))
            return FALSE;
        double value = box.id == IDC_FOUNTAIN_STEPS ? state->params.defaultSteps : 0;
        if (!NbxSetRange(dialog, box.id, box.minimum, box.maximum, value, nullptr, box.unit, 0, 1, box.unit))
            return FALSE;
    }
    NbxSetPrecision(dialog, IDC_FOUNTAIN_ANGLE, 1);
    return TRUE;
}

void centreOverOwner(HWND dialog)
{
    HWND owner = GetParent(dialog);
    RECT area = {};
    if (owner)
        GetWindowRect(owner, &area);
    else
        GetWindowRect(GetDesktopWindow(), &area);
    RECT box = {};
    GetWindowRect(dialog, &box);
    int x = area.left + ((area.right - area.left) - (box.right - box.left)) / 2;
    int y = area.top + ((area.bottom - area.top) - (box.bottom - box.top)) / 2;
    SetWindowPos(dialog, nullptr, std::max(0, x), std::max(0, y), 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

BOOL onInit(HWND dialog, const FountainDialogParams* params)
{
    auto* state = new (std::nothrow) FountainDialogState;
    if (!state) {
        EndDialog(dialog, 0);
        return FALSE;
    }
    state->params = *params;
    SetWindowLongPtr(dialog, DWLP_USER, reinterpret_cast<LONG_PTR>(state));
    FillFountain* fountain = fountainOf(state);

    // A failed box leaves the dialog as the template made it.
    if (!setUpBoxes(dialog, state)) {
        state->initialising = FALSE;
        return TRUE;
    }
    SliderSetRange(dialog, IDC_FOUNTAIN_MIDPOINT, 1, 99, 1, kMidPointDefault);
    SetWindowText(dialog, ResLoadString(IDS_FOUNTAIN_CAPTION));
    SendDlgItemMessage(dialog, IDC_FOUNTAIN_PRESETS, CB_LIMITTEXT, FOUNTAIN_PRESET_NAME_SIZE - 1, 0);
    for (UINT i = 0; i < 4; ++i)
        SendDlgItemMessage(dialog, IDC_FOUNTAIN_KIND, CB_ADDSTRING, 0,
                           reinterpret_cast<LPARAM>(ResLoadString(IDS_FOUNTAIN_KIND_LINEAR + i)));
    fillControls(dialog, state);
    resetSelectionAndMode(state);

    RECT bar = itemRect(dialog, IDC_FOUNTAIN_MARKER_PLACE);
    RECT strip = itemRect(dialog, IDC_FOUNTAIN_STRIP);
    int half = std::max(1, static_cast<int>(strip.left - bar.left) / 2);
    FountainMarkerLayout(&state->geometry, bar.right - bar.left, bar.bottom - bar.top, half);
    writeBox(dialog, state, IDC_FOUNTAIN_POSITION, 0, kAngleUnit);

    if (ColorContext* colours = params->colorContext) {
        ClrSetupColorButton(colours, dialog, IDC_FOUNTAIN_STOP_COLOR, &fountain->stops[0].color, 0, FALSE);
        ClrSetupColorButton(colours, dialog, IDC_FOUNTAIN_FROM, &fountain->stops[0].color, 0, FALSE);
        ClrSetupColorButton(colours, dialog, IDC_FOUNTAIN_TO, &fountain->stops[lastStop(fountain)].color, 0, FALSE);
    }
    // The placeholders only give places; the dialog paints the wheel, the strip and its frame.
    for (int id : {IDC_FOUNTAIN_WHEEL, IDC_FOUNTAIN_STRIP, IDC_FOUNTAIN_STRIP_FRAME, IDC_FOUNTAIN_MARKER_PLACE,
                   IDC_FOUNTAIN_GRID_PLACE})
        show(dialog, id, false);
    if (params->optionsLock)
        show(dialog, IDC_FOUNTAIN_STEPS_LOCK, false);
    if (ColorContext* colours = params->colorContext) {
        RECT grid = itemRect(dialog, IDC_FOUNTAIN_GRID_PLACE);
        int type = FillPaletteType(colours);
        state->paletteGrid = PalWndCreate(colours, dialog, &grid, type,
                                          PalFindColor(colours, type, &fountain->stops[0].color, nullptr, 0),
                                          kGridRows, kGridColumns, FALSE);
    }
    state->markerBar = CreateWindowEx(0, FOUNTAIN_MARKERS_CLASS, "", WS_CHILD | WS_TABSTOP, bar.left, bar.top,
                                      bar.right - bar.left, bar.bottom - bar.top, dialog, nullptr,
                                      ResGetResourceInstance(), nullptr);
    if (state->markerBar)
        SetWindowPos(state->markerBar, GetDlgItem(dialog, IDC_FOUNTAIN_STOP_COLOR), 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    arrange(dialog, state);
    if (HWND frame = GetDlgItem(dialog, IDC_FOUNTAIN_PREVIEW_FRAME))
        state->frameProc =
            reinterpret_cast<WNDPROC>(SetWindowLongPtr(frame, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(frameProc)));
    if (HWND preview = GetDlgItem(dialog, IDC_FOUNTAIN_PREVIEW))
        state->previewProc = reinterpret_cast<WNDPROC>(
            SetWindowLongPtr(preview, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previewProc)));
    state->cursor = LoadCursor(ResGetResourceInstance(), MAKEINTRESOURCE(IDC_FOUNTAIN_CURSOR));
    if (!state->cursor)
        state->cursor = LoadCursor(nullptr, IDC_CROSS);
    centreOverOwner(dialog);
    state->initialising = FALSE;

    state->presets.modified = FALSE;
    (void)FountainPresetsLoad(&state->presets);
    FountainPresetsFillCombo(dialog, &state->presets);
    // The colour context's window hears of the dialog while it is open, as of the colour dialogs.
    FillNotifyHelp(colourWindow(state), dialog, IDD_FOUNTAIN_DIALOG);
    return TRUE;
}

void onDestroy(HWND dialog, FountainDialogState* state)
{
    FillNotifyHelp(colourWindow(state), dialog, 0);
    if (state->params.colorContext)
        for (int id : kColourButtons)
            ClrFreeColorButton(dialog, id);
    if (state->frameProc)
        SetWindowLongPtr(GetDlgItem(dialog, IDC_FOUNTAIN_PREVIEW_FRAME), GWLP_WNDPROC,
                         reinterpret_cast<LONG_PTR>(state->frameProc));
    if (state->previewProc)
        SetWindowLongPtr(GetDlgItem(dialog, IDC_FOUNTAIN_PREVIEW), GWLP_WNDPROC,
                         reinterpret_cast<LONG_PTR>(state->previewProc));
    if (state->markerBar)
        DestroyWindow(state->markerBar);
    PalWndDestroy(state->paletteGrid);
    if (state->presets.modified)
        (void)FountainPresetsSave(&state->presets);
    FountainPresetsFree(&state->presets);
    SetWindowLongPtr(dialog, DWLP_USER, 0);
    delete state;
}

// Mouse input on the strip's frame acts on the marker bar at the bar's middle height.
bool forwardStripMouse(HWND dialog, FountainDialogState* state, UINT message, LPARAM lParam)
{
    if (state->twoColorMode || !state->markerBar || message < WM_MOUSEFIRST || message > WM_MOUSELAST)
        return false;
    POINT point = pointOf(lParam);
    RECT frame = itemRect(dialog, IDC_FOUNTAIN_STRIP_FRAME);
    if (!PtInRect(&frame, point) && !(state->markerDragging && GetCapture() == dialog))
        return false;
    MapWindowPoints(dialog, state->markerBar, &point, 1);
    RECT bar = {};
    GetClientRect(state->markerBar, &bar);
    point.x = std::min(point.x, bar.right);
    point.y = (bar.top + bar.bottom) / 2;
    SendMessage(state->markerBar, message, 0, MAKELPARAM(point.x, point.y));
    return true;
}

INT_PTR CALLBACK fountainDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG)
        return onInit(dialog, reinterpret_cast<const FountainDialogParams*>(lParam));
    FountainDialogState* state = FountainDialogGetState(dialog);
    if (!state)
        return FALSE;
    if (forwardStripMouse(dialog, state, message, lParam))
        return TRUE;
    switch (message) {
    case WM_COMMAND:
        onCommand(dialog, state, LOWORD(wParam), HIWORD(wParam));
        return TRUE;
    case WM_DRAWITEM:
        drawButton(state, reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
        return TRUE;
    case PWN_PICK:
        onPalettePick(dialog, state, static_cast<int>(LOWORD(wParam)));
        return TRUE;
    case WM_PAINT:
        paintDialog(dialog, state);
        return TRUE;
    case WM_DESTROY:
        onDestroy(dialog, state);
        return FALSE;
    default:
        return FALSE;
    }
}

} // namespace

FountainDialogState* FountainDialogGetState(HWND dialog)
{
    return dialog ? reinterpret_cast<FountainDialogState*>(GetWindowLongPtr(dialog, DWLP_USER)) : nullptr;
}

void FountainDialogShowSelection(HWND dialog, FountainDialogState* state)
{
    const FillFountain* fountain = fountainOf(state);
    bool one = state->stops.selectedCount == 1;
    enableGroup(dialog, group(IDC_FOUNTAIN_POSITION), one);
    int shown = FountainStopFirstSelected(&state->stops);
    if (state->stops.selectedCount > 1)
        shown = 0;
    writeBox(dialog, state, IDC_FOUNTAIN_POSITION, fountain->stops[shown].position, kAngleUnit);
    ClrSetColorButtonColor(dialog, IDC_FOUNTAIN_STOP_COLOR, &fountain->stops[shown].color);
    if (state->paletteGrid)
        PalWndSelectColor(state->paletteGrid, &fountain->stops[shown].color);
}

void FountainDialogRepaintStops(HWND dialog, FountainDialogState* state)
{
    if (state->markerBar)
        InvalidateRect(state->markerBar, nullptr, TRUE);
    repaintArea(dialog, IDC_FOUNTAIN_STRIP);
    repaintPreview(dialog);
}

int FountainDragMode(WORD kind, bool rightButton, bool shift)
{
    bool turnable = kind == FountainConical || kind == FountainSquare;
    if (rightButton && !turnable)
        return -1;
    return kind == FountainLinear || (turnable && (rightButton || shift)) ? 1 : 0;
}

void FountainDragApply(HWND preview, FillFountain* fountain, BOOL angleMode, POINT point, LONG angleStep)
{
    RECT rect = {};
    GetClientRect(preview, &rect);
    bool snap = (GetKeyState(VK_CONTROL) & 0x8000) != 0;
    POINT centre = previewCentre(rect);
    if (angleMode) {
        fountain->angle = FountainDragAngle(centre, point, snap, angleStep);
    } else {
        POINT offset = {point.x - centre.x, point.y - centre.y};
        FountainDragCentre(rect.right - rect.left, rect.bottom - rect.top, offset, snap, &fountain->centerX,
                           &fountain->centerY);
    }
}

void FountainDrawDragGuide(HWND preview, const FillFountain* fountain, BOOL angleMode)
{
    DcWindow dc(preview);
    RECT rect = {};
    GetClientRect(preview, &rect);
    DcSave saved(dc);
    IntersectClipRect(dc, rect.left, rect.top, rect.right, rect.bottom);
    DcRop2 rop(dc, R2_NOTXORPEN);
    DcSelect pen(dc, GetStockObject(BLACK_PEN));
    DcSelect brush(dc, GetStockObject(NULL_BRUSH));
    POINT centre = previewCentre(rect);
    int width = rect.right - rect.left;
    if (angleMode) {
        double radians = fountain->angle / kMillionths * 3.14159265358979323846 / 180.0;
        UiLine(dc, centre.x, centre.y, centre.x + static_cast<int>(std::lround(width * std::cos(radians))),
               centre.y - static_cast<int>(std::lround(width * std::sin(radians))));
    } else {
        int x = centre.x + static_cast<int>(fountain->centerX) * width / 100;
        int y = centre.y - static_cast<int>(fountain->centerY) * (rect.bottom - rect.top) / 100;
        UiLine(dc, x, rect.top, x, rect.bottom);
        UiLine(dc, rect.left, y, rect.right, y);
    }
}

LONG FountainDragAngle(POINT centre, POINT point, BOOL snap, LONG step)
{
    double degrees = std::atan2(static_cast<double>(centre.y - point.y), static_cast<double>(point.x - centre.x)) *
                     180.0 / 3.14159265358979323846;
    LONG angle = std::lround(degrees * kMillionths);
    if (snap && step > 0) {
        long magnitude = std::labs(angle);
        magnitude = (magnitude + step / 2) / step * step;
        angle = angle < 0 ? -magnitude : magnitude;
    }
    return angle;
}

void FountainDragCentre(int width, int height, POINT point, BOOL snap, LONG* x, LONG* y)
{
    LONG cx = width > 0 ? std::clamp<LONG>(point.x * 100 / width, -100, 100) : 0;
    LONG cy = height > 0 ? std::clamp<LONG>(-point.y * 100 / height, -100, 100) : 0;
    if (snap) {
        cx = cx / 10 * 10;
        cy = cy / 10 * 10;
    }
    *x = cx;
    *y = cy;
}

int FountainDialogRun(HWND owner, const FountainDialogParams* params)
{
    if (!params || !params->fountain || params->fountain->stopCount < 2 ||
        params->fountain->stopCount > FILL_FOUNTAIN_MAX_STOPS)
        return 0;
    NbxRegisterClass();
    RegisterMruControlClass();
    WNDCLASS slider = {};
    if (!GetClassInfo(ResGetResourceInstance(), SLIDER_CLASS, &slider))
        SliderRegister();
    if (!FountainMarkersRegister()) {
        NbxUnregisterClass();
        return 0;
    }
    INT_PTR result = DialogBoxParam(ResGetResourceInstance(), MAKEINTRESOURCE(IDD_FOUNTAIN_DIALOG), owner,
                                    fountainDialogProc, reinterpret_cast<LPARAM>(params));
    FountainMarkersUnregister();
    NbxUnregisterClass();
    return result == 1 ? 1 : 0;
}

int FountainDialogLaunch(HWND owner, FillAttrContext* context, FillFountain* fountain)
{
    if (!context || !fountain || !FillDlgSupportStart())
        return 0;
    std::unique_ptr<FillFountain> copy(new (std::nothrow) FillFountain(*fountain));
    if (!copy)
        return 0;
    FountainDialogParams params = {copy.get(),         context->fountainPreviewSteps, context->fountainStepsLimit,
                                   context->angleStep, context->colorContext,         context->optionsLock};
    if (!FountainDialogRun(owner, &params))
        return 0;
    *fountain = *copy;
    return 1;
}
