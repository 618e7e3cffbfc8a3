// The fountain dialog's marker bar: the window over which the custom blend's colour stops are
// selected, dragged, added and deleted. It keeps no state of its own: everything lives in the
// window data of its parent, the fountain dialog.
#include "fills/fountaindialog_internal.h"

#include "foundation/look3d.h"
#include "foundation/res.h"
#include "platform/gdi/dcscope.h"
#include "platform/window/window.h"

namespace {

struct MarkersClass {
    int users = 0;
};

MarkersClass& markersClass()
{
    static MarkersClass state;
    return state;
}

FountainDialogState* barState(HWND bar)
{
    return FountainDialogGetState(GetParent(bar));
}

POINT pointOf(LPARAM lParam)
{
    return POINT{static_cast<SHORT>(LOWORD(lParam)), static_cast<SHORT>(HIWORD(lParam))};
}

void fillMarker(HDC dc, const POINT* points, int count, bool selected)
{
    DcSelect brush(dc, GetStockObject(selected ? BLACK_BRUSH : WHITE_BRUSH));
    DcSelect pen(dc, GetStockObject(BLACK_PEN));
    Polygon(dc, points, count);
}

void paintBar(HWND bar, FountainDialogState* state)
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(bar, &ps);
    RECT client = {};
    GetClientRect(bar, &client);
    FillRect(dc, &client, UiGetFaceBrush());
    if (GetFocus() == bar)
        DrawFocusRect(dc, &client);
    const FountainMarkerGeometry& g = state->geometry;
    const FillFountain* fountain = state->params.fountain;
    int last = state->stops.count - 1;
    if (last > 0) {
        const RECT& l = g.leftEnd;
        const RECT& r = g.rightEnd;
        POINT left[] = {{l.left, l.top}, {l.right, l.top}, {l.right, l.bottom}, {l.left, l.bottom}};
        POINT right[] = {{r.left, r.top}, {r.right - 1, r.top}, {r.right - 1, r.bottom}, {r.left, r.bottom}};
        fillMarker(dc, left, 4, state->stops.selected[0] != 0);
        fillMarker(dc, right, 4, state->stops.selected[last] != 0);
    }
    for (int i = 1; i < last; ++i) {
        int x = FountainMarkerX(&g, fountain->stops[i].position);
        POINT triangle[] = {{x - g.half, 0}, {x + g.half, 0}, {x, g.half}};
        fillMarker(dc, triangle, 3, state->stops.selected[i] != 0);
    }
    EndPaint(bar, &ps);
}

void onButtonDown(HWND bar, FountainDialogState* state, POINT point)
{
    SetFocus(bar);
    int stop = FountainMarkerStopAt(&state->geometry, &state->stops, state->params.fountain, point);
    if (stop < 0)
        return;
    FountainStopSelect(&state->stops, stop, (GetKeyState(VK_SHIFT) & 0x8000) != 0);
    HWND dialog = GetParent(bar);
    FountainDialogShowSelection(dialog, state);
    InvalidateRect(bar, nullptr, TRUE);
    if (stop > 0 && stop < state->stops.count - 1) {
        SetCapture(bar);
        state->markerDragging = TRUE;
        state->markerMoved = FALSE;
    }
}

// A drag step: the first selected stop follows the pointer.
void dragTo(HWND bar, FountainDialogState* state, POINT point)
{
    state->markerMoved = TRUE;
    int first = FountainStopFirstSelected(&state->stops);
    state->params.fountain->stops[first].position =
        static_cast<WORD>(FountainMarkerPosition(&state->geometry, point.x));
    if (state->stops.selectedCount == 1)
        FountainDialogShowSelection(GetParent(bar), state);
    InvalidateRect(bar, nullptr, TRUE);
}

void onButtonUp(HWND bar, FountainDialogState* state, POINT point)
{
    if (!state->markerDragging)
        return;
    state->markerDragging = FALSE;
    if (state->markerMoved) {
        dragTo(bar, state, point);
        FountainStopResolve(&state->stops, state->params.fountain, FountainMarkerPosition(&state->geometry, point.x));
        FountainDialogRepaintStops(GetParent(bar), state);
    }
    ReleaseCapture();
}

void onDoubleClick(HWND bar, FountainDialogState* state, POINT point)
{
    SetFocus(bar);
    int stop = FountainMarkerHitTest(&state->geometry, &state->stops, state->params.fountain, point);
    if (stop >= 0)
        FountainStopDelete(&state->stops, state->params.fountain, stop);
    else
        (void)FountainStopAdd(&state->stops, state->params.fountain, FountainMarkerPosition(&state->geometry, point.x),
                              state->params.defaultSteps);
    HWND dialog = GetParent(bar);
    FountainDialogShowSelection(dialog, state);
    FountainDialogRepaintStops(dialog, state);
}

LRESULT CALLBACK markersWndProc(HWND bar, UINT message, WPARAM wParam, LPARAM lParam)
{
    FountainDialogState* state = barState(bar);
    if (!state)
        return DefWindowProc(bar, message, wParam, lParam);
    switch (message) {
    case WM_PAINT:
        paintBar(bar, state);
        return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        InvalidateRect(GetParent(bar), nullptr, FALSE);
        InvalidateRect(bar, nullptr, TRUE);
        return 0;
    case WM_LBUTTONDOWN:
        onButtonDown(bar, state, pointOf(lParam));
        return 0;
    case WM_MOUSEMOVE:
        if (state->markerDragging)
            dragTo(bar, state, pointOf(lParam));
        return 0;
    case WM_LBUTTONUP:
        onButtonUp(bar, state, pointOf(lParam));
        return 0;
    case WM_LBUTTONDBLCLK:
        onDoubleClick(bar, state, pointOf(lParam));
        return 0;
    case WM_KEYDOWN:
        if (wParam == VK_DELETE || wParam == VK_SUBTRACT) {
            FountainStopDeleteSelected(&state->stops, state->params.fountain);
            HWND dialog = GetParent(bar);
            FountainDialogShowSelection(dialog, state);
            FountainDialogRepaintStops(dialog, state);
            InvalidateRect(dialog, nullptr, FALSE);
        }
        return 0;
    default:
        return DefWindowProc(bar, message, wParam, lParam);
    }
}

} // namespace

BOOL FountainMarkersRegister()
{
    MarkersClass& markers = markersClass();
    if (markers.users == 0) {
        WNDCLASS wc{};
        wc.style = CS_DBLCLKS;
        wc.lpfnWndProc = markersWndProc;
        wc.hInstance = ResGetResourceInstance();
        wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
        wc.hbrBackground = UiGetFaceBrush();
        wc.lpszClassName = FOUNTAIN_MARKERS_CLASS;
        if (!RegisterClass(&wc))
            return FALSE;
    }
    ++markers.users;
    return TRUE;
}

void FountainMarkersUnregister()
{
    MarkersClass& markers = markersClass();
    if (markers.users <= 0)
        return;
    if (--markers.users == 0)
        UnregisterClass(FOUNTAIN_MARKERS_CLASS, ResGetResourceInstance());
}
