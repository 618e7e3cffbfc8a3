// The arrowhead editor: handle geometry, the changes of a shape block and the dialog with its
// drags.
#include "fills/arrowedit.h"

#include "fills/arrowlib.h"
#include "fills/outlinepreview.h"
#include "foundation/geom.h"
#include "foundation/help.h"
#include "foundation/look3d.h"
#include "foundation/res.h"
#include "foundation/uiutil.h"
#include "platform/gdi/dcscope.h"
#include "platform/system/littleendian.h"
#include "platform/window/dialog.h"
#include "platform/window/window.h"
#include "platform/window/winuser.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

// Handle squares: their side and their distance from the box, in device pixels.
constexpr LONG kHandleSide = 12;
constexpr LONG kHandleGap = 5;
// Clicks find points and the line end marker within this many device pixels; moves snap within
// kSnapPixels.
constexpr LONG kPickPixels = 4;
constexpr LONG kSnapPixels = 5;
// The node kind of a Bezier control point.
constexpr BYTE kNodeKindMask = 0xC0;
constexpr BYTE kNodeControl = 0xC0;

enum DragKind { kDragNone, kDragOffset, kDragMove, kDragScale };

// The drag in progress. One editor runs at a time, so the state is the module's.
struct ArrowEditDrag {
    DragKind kind = kDragNone;
    int handle = -1;
    POINT start = {};   // the dragged shape point (move) or the handle's grab point (scale)
    POINT grab = {};    // the pointer at the button-down, world units
    POINT current = {}; // the dragged point now
    WorldRect box = {};
    BOOL zoom = FALSE;
    HPEN dotted = nullptr;
};

ArrowEditDrag& dragState()
{
    static ArrowEditDrag state;
    return state;
}

LONG clampLong(long long value, LONG low, LONG high)
{
    return static_cast<LONG>(std::min<long long>(std::max<long long>(value, low), high));
}

// The points of a well-formed shape: count and a pointer to the unaligned array.
bool shapePoints(MemHandle shape, BYTE** points, WORD* count, BYTE** types = nullptr)
{
    BYTE* nodeTypes = nullptr;
    if (!shape || !ArrowShapeArrays(shape, points, &nodeTypes))
        return false;
    const BYTE* block = static_cast<const BYTE*>(MemLock(shape, 0));
    *count = platform::LeGet16(block + kArrowShapeNodeCount);
    if (types)
        *types = nodeTypes;
    return true;
}

POINT pointAt(const BYTE* points, WORD i)
{
    return POINT{static_cast<LONG>(platform::LeGet32(points + 8 * i)),
                 static_cast<LONG>(platform::LeGet32(points + 8 * i + 4))};
}

void setPointAt(BYTE* points, WORD i, POINT p)
{
    platform::LePut32(points + 8 * i, static_cast<DWORD>(p.x));
    platform::LePut32(points + 8 * i + 4, static_cast<DWORD>(p.y));
}

// Applies change to every point of the shape.
template <typename Change>
BOOL changePoints(MemHandle shape, Change change)
{
    BYTE* points = nullptr;
    WORD count = 0;
    if (!shapePoints(shape, &points, &count))
        return FALSE;
    for (WORD i = 0; i < count; ++i)
        setPointAt(points, i, change(pointAt(points, i)));
    return TRUE;
}

LONG scaleCoordinate(LONG value, LONG anchor, double factor)
{
    double scaled = anchor + (static_cast<double>(value) - anchor) * factor;
    return clampLong(std::llround(scaled), INT32_MIN, INT32_MAX);
}

double clampFactor(double factor)
{
    return std::min(std::max(factor, kArrowEditMinScale), kArrowEditMaxScale);
}

double axisFactor(LONG anchor, LONG start, LONG current)
{
    if (start == anchor)
        return 1.0;
    return clampFactor((static_cast<double>(current) - anchor) / (static_cast<double>(start) - anchor));
}

// ---- The dialog ----

struct PreviewView {
    RECT area;   // the preview's rectangle in the dialog's client coordinates
    LONG extent; // world units across it
    LONG unit;   // one device pixel in world units
};

PreviewView previewView(HWND dialog)
{
    PreviewView view = {};
    UiGetDlgItemRect(dialog, IDC_ARROWEDIT_PREVIEW, &view.area);
    view.extent = dragState().zoom ? kArrowEditZoomExtent : kArrowEditExtent;
    LONG side = std::max<LONG>(1, std::min(view.area.right - view.area.left, view.area.bottom - view.area.top));
    view.unit = std::max<LONG>(1, view.extent / side);
    return view;
}

MemHandle editedShape(HWND dialog)
{
    return static_cast<MemHandle>(GetWindowLongPtr(dialog, DWLP_USER));
}

// A dialog DC mapped as the preview, clipped to it, in not-xor mode: the drag feedback's.
class FeedbackDC {
public:
    explicit FeedbackDC(HWND dialog) : m_window(dialog), m_save(m_window)
    {
        PreviewView view = previewView(dialog);
        IntersectClipRect(m_window, view.area.left, view.area.top, view.area.right, view.area.bottom);
        ArrowEditorSetMapping(m_window, &view.area, view.extent);
        SetROP2(m_window, R2_NOTXORPEN);
        SetBkMode(m_window, TRANSPARENT);
        SelectObject(m_window, GetStockObject(NULL_BRUSH));
        m_unit = view.unit;
    }
    operator HDC() const { return m_window; }
    LONG unit() const { return m_unit; }
    POINT toWorld(POINT client) const
    {
        DPtoLP(m_window, &client, 1);
        return client;
    }

private:
    DcWindow m_window;
    DcSave m_save;
    LONG m_unit = 1;
};

void drawBox(HDC dc, const WorldRect& box)
{
    DcSelect pen(dc, dragState().dotted ? static_cast<HGDIOBJ>(dragState().dotted) : GetStockObject(BLACK_PEN));
    POINT corners[5] = {{box.left, box.top}, {box.right, box.top}, {box.right, box.bottom}, {box.left, box.bottom},
                        {box.left, box.top}};
    Polyline(dc, corners, 5);
}

void drawHandles(HDC dc, const WorldRect& box, LONG unit)
{
    DcSelect noPen(dc, GetStockObject(NULL_PEN));
    DcSelect black(dc, GetStockObject(BLACK_BRUSH));
    for (int handle = 0; handle < 9; ++handle) {
        if (handle == 4)
            continue;
        WorldRect r = ArrowHandleRect(box, handle, unit);
        // The null pen leaves the right and bottom edges out; one unit more covers them.
        Rectangle(dc, r.left, r.top, r.right + unit, r.bottom - unit);
    }
}

WorldRect movedBox(const ArrowEditDrag& drag)
{
    WorldRect box = drag.box;
    WorldRectOffset(&box, drag.current.x - drag.start.x, drag.current.y - drag.start.y);
    return box;
}

WorldRect scaledBox(const ArrowEditDrag& drag)
{
    POINT anchor = ArrowHandleAnchor(drag.box, drag.handle);
    double fx = 1, fy = 1;
    ArrowScaleFactors(drag.handle, anchor, drag.start, drag.current, &fx, &fy);
    return WorldRect{scaleCoordinate(drag.box.left, anchor.x, fx), scaleCoordinate(drag.box.top, anchor.y, fy),
                     scaleCoordinate(drag.box.right, anchor.x, fx), scaleCoordinate(drag.box.bottom, anchor.y, fy)};
}

// Draws (or, drawn again, erases) what the drag moves.
void drawDragFeedback(HDC dc)
{
    const ArrowEditDrag& drag = dragState();
    if (drag.kind == kDragOffset) {
        DcSelect pen(dc, GetStockObject(BLACK_PEN));
        DrawArrowEditorOffsetBand(dc, drag.current.x);
    } else if (drag.kind == kDragMove) {
        drawBox(dc, movedBox(drag));
    } else if (drag.kind == kDragScale) {
        drawBox(dc, scaledBox(drag));
    }
}

// Where the pointer takes the dragged point.
void followPointer(POINT world, LONG unit)
{
    ArrowEditDrag& drag = dragState();
    if (drag.kind == kDragOffset) {
        drag.current = POINT{clampLong(world.x, -kArrowEditLimit, 0), 0};
    } else if (drag.kind == kDragMove) {
        POINT wanted = {clampLong(static_cast<long long>(drag.start.x) + world.x - drag.grab.x, INT32_MIN, INT32_MAX),
                        clampLong(static_cast<long long>(drag.start.y) + world.y - drag.grab.y, INT32_MIN, INT32_MAX)};
        drag.current = ArrowConstrainMove(drag.box, drag.start, wanted, kSnapPixels * unit);
    } else {
        drag.current = world;
    }
}

void beginDrag(HWND dialog, POINT client)
{
    ArrowEditDrag& drag = dragState();
    MemHandle shape = editedShape(dialog);
    BYTE* points = nullptr;
    BYTE* types = nullptr;
    WORD count = 0;
    if (drag.kind != kDragNone || !shapePoints(shape, &points, &count, &types))
        return;
    FeedbackDC dc(dialog);
    POINT world = dc.toWorld(client);
    LONG pick = kPickPixels * dc.unit();
    auto picked = [&](POINT p) { return std::labs(p.x - world.x) <= pick && std::labs(p.y - world.y) <= pick; };
    LONG lineEnd = static_cast<LONG>(platform::LeGet32(static_cast<const BYTE*>(MemLock(shape, 0)) + kArrowShapeLineEnd));
    drag.grab = world;
    if (picked(POINT{-lineEnd, 0})) {
        drag.kind = kDragOffset;
        followPointer(world, dc.unit());
    } else {
        if (!ArrowShapeBounds(shape, &drag.box))
            return;
        for (WORD i = 0; i < count && drag.kind == kDragNone; ++i) {
            POINT p = pointAt(points, i);
            if ((types[i] & kNodeKindMask) != kNodeControl && picked(p)) {
                drag.kind = kDragMove;
                drag.start = drag.current = p;
            }
        }
        if (drag.kind == kDragNone) {
            drag.handle = ArrowHitHandle(drag.box, world, dc.unit());
            if (drag.handle < 0)
                return;
            drag.kind = kDragScale;
            drag.start = drag.current = world;
        }
        drawHandles(dc, drag.box, dc.unit());
    }
    SetCapture(dialog);
    drawDragFeedback(dc);
}

void moveDrag(HWND dialog, POINT client)
{
    if (dragState().kind == kDragNone)
        return;
    FeedbackDC dc(dialog);
    drawDragFeedback(dc);
    followPointer(dc.toWorld(client), dc.unit());
    drawDragFeedback(dc);
}

void endDrag(HWND dialog, POINT client)
{
    ArrowEditDrag& drag = dragState();
    if (drag.kind == kDragNone)
        return;
    MemHandle shape = editedShape(dialog);
    {
        FeedbackDC dc(dialog);
        drawDragFeedback(dc);
        if (drag.kind != kDragOffset)
            drawHandles(dc, drag.box, dc.unit());
        followPointer(dc.toWorld(client), dc.unit());
    }
    DragKind kind = drag.kind;
    drag.kind = kDragNone;
    if (GetCapture() == dialog)
        ReleaseCapture();
    BOOL changed = FALSE;
    if (kind == kDragOffset) {
        BYTE* block = static_cast<BYTE*>(MemLock(shape, 0));
        if (block) {
            platform::LePut32(block + kArrowShapeLineEnd, static_cast<DWORD>(-drag.current.x));
            changed = TRUE;
        }
    } else if (kind == kDragMove) {
        changed = ArrowMoveShape(shape, drag.current.x - drag.start.x, drag.current.y - drag.start.y);
    } else {
        POINT anchor = ArrowHandleAnchor(drag.box, drag.handle);
        double fx = 1, fy = 1;
        ArrowScaleFactors(drag.handle, anchor, drag.start, drag.current, &fx, &fy);
        changed = ArrowScaleShape(shape, anchor, fx, fy);
    }
    drag.handle = -1;
    if (changed) {
        PreviewView view = previewView(dialog);
        InvalidateRect(dialog, &view.area, FALSE);
    }
}

void paintEditor(HWND dialog)
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(dialog, &ps);
    RECT frame = {};
    UiGetDlgItemRect(dialog, IDC_ARROWEDIT_FRAME, &frame);
    RECT inner = {};
    BtnDrawFace(dc, &frame, &inner, 0);
    PreviewView view = previewView(dialog);
    RECT overlap = {};
    if (IntersectRect(&overlap, &ps.rcPaint, &view.area)) {
        HBITMAP back = BtnLoadRecolouredBitmap(ResGetResourceInstance(), IDB_ARROW_EDITOR_BACK, nullptr, 0);
        DrawArrowEditorPreview(dc, &view.area, editedShape(dialog), view.extent, back, nullptr);
        if (back)
            DeleteObject(back);
    }
    EndPaint(dialog, &ps);
}

void showHelp(HWND dialog)
{
    char helpFile[MAX_PATH] = {};
    HelpGetAppHelpFile(helpFile, sizeof helpFile);
    HelpShowContext(helpFile, dialog, IDD_ARROW_EDITOR);
}

POINT clientPoint(LPARAM lParam)
{
    return POINT{static_cast<SHORT>(LOWORD(lParam)), static_cast<SHORT>(HIWORD(lParam))};
}

INT_PTR CALLBACK arrowEditProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG: {
        SetWindowLongPtr(dialog, DWLP_USER, static_cast<LONG_PTR>(lParam));
        UiSetDialogFontEx(dialog, 0, FALSE);
        ArrowEditDrag& drag = dragState();
        drag.kind = kDragNone;
        drag.handle = -1;
        drag.zoom = FALSE;
        if (!drag.dotted)
            drag.dotted = CreatePen(PS_DOT, 1, RGB(0, 0, 255));
        CheckDlgButton(dialog, IDC_ARROWEDIT_ZOOM, BST_UNCHECKED);
        ShowWindow(GetDlgItem(dialog, IDC_ARROWEDIT_FRAME), SW_HIDE);
        // The dialog paints the preview itself, so its placeholder must not paint over it.
        ShowWindow(GetDlgItem(dialog, IDC_ARROWEDIT_PREVIEW), SW_HIDE);
        UiCenterOnParent(dialog);
        return TRUE;
    }
    case WM_PAINT:
        paintEditor(dialog);
        return TRUE;
    case WM_HELP:
    case WM_CONTEXTMENU:
        showHelp(dialog);
        return TRUE;
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
        return reinterpret_cast<INT_PTR>(UiCtlColor3D(message, wParam, lParam, TRUE));
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        beginDrag(dialog, clientPoint(lParam));
        return TRUE;
    case WM_MOUSEMOVE:
        moveDrag(dialog, clientPoint(lParam));
        return TRUE;
    case WM_LBUTTONUP:
        endDrag(dialog, clientPoint(lParam));
        return TRUE;
    case WM_CAPTURECHANGED:
        // A lost capture ends the drag without a change.
        if (dragState().kind != kDragNone && reinterpret_cast<HWND>(lParam) != dialog) {
            dragState().kind = kDragNone;
            PreviewView view = previewView(dialog);
            InvalidateRect(dialog, &view.area, FALSE);
        }
        return TRUE;
    case WM_COMMAND: {
        int id = LOWORD(wParam);
        PreviewView view = previewView(dialog);
        if (id >= IDC_ARROWEDIT_MIRROR_X && id <= IDC_ARROWEDIT_CENTRE_Y) {
            if (ArrowTransform(editedShape(dialog), id))
                InvalidateRect(dialog, &view.area, FALSE);
        } else if (id == IDC_ARROWEDIT_ZOOM && HIWORD(wParam) == BN_CLICKED) {
            dragState().zoom = IsDlgButtonChecked(dialog, IDC_ARROWEDIT_ZOOM) == BST_CHECKED;
            InvalidateRect(dialog, &view.area, FALSE);
        } else if (id == IDOK || id == IDCANCEL) {
            EndDialog(dialog, id == IDOK ? 1 : 0);
        } else if (id == IDC_ARROWEDIT_HELP) {
            showHelp(dialog);
        }
        return TRUE;
    }
    case WM_DESTROY:
        if (dragState().dotted)
            DeleteObject(dragState().dotted);
        dragState() = ArrowEditDrag{};
        return FALSE;
    }
    return FALSE;
}

} // namespace

WorldRect ArrowHandleRect(const WorldRect& box, int handle, LONG unit)
{
    const LONG side = kHandleSide * unit;
    const LONG gap = kHandleGap * unit;
    const int column = handle % 3;
    const int row = handle / 3;
    LONG left = column == 0   ? box.left - gap - side
                : column == 2 ? box.right + gap
                              : static_cast<LONG>((static_cast<long long>(box.left) + box.right) / 2 - side / 2);
    LONG top = row == 0   ? box.top + gap + side
               : row == 2 ? box.bottom - gap
                          : static_cast<LONG>((static_cast<long long>(box.top) + box.bottom) / 2 + side / 2);
    return WorldRect{left, top, left + side, top - side};
}

int ArrowHitHandle(const WorldRect& box, POINT point, LONG unit)
{
    for (int handle = 0; handle < 9; ++handle) {
        if (handle == 4)
            continue;
        WorldRect r = ArrowHandleRect(box, handle, unit);
        if (point.x >= r.left && point.x <= r.right && point.y <= r.top && point.y >= r.bottom)
            return handle;
    }
    return -1;
}

POINT ArrowHandleAnchor(const WorldRect& box, int handle)
{
    const int column = handle % 3;
    const int row = handle / 3;
    return POINT{column == 0 ? box.right : column == 2 ? box.left : 0,
                 row == 0 ? box.bottom : row == 2 ? box.top : 0};
}

void ArrowScaleFactors(int handle, POINT anchor, POINT start, POINT current, double* fx, double* fy)
{
    double x = axisFactor(anchor.x, start.x, current.x);
    double y = axisFactor(anchor.y, start.y, current.y);
    const int column = handle % 3;
    const int row = handle / 3;
    if (column != 1 && row != 1) {
        x = y = std::min(x, y);
    } else if (column == 1) {
        x = 1;
    } else {
        y = 1;
    }
    *fx = x;
    *fy = y;
}

POINT ArrowConstrainMove(const WorldRect& box, POINT start, POINT current, LONG tolerance)
{
    POINT p = current;
    if (std::labs(p.y - kArrowEditSnapY) <= tolerance)
        p.y = kArrowEditSnapY;
    else if (std::labs(p.y + kArrowEditSnapY) <= tolerance)
        p.y = -kArrowEditSnapY;
    else if (std::labs(p.y) <= tolerance)
        p.y = 0;
    if (std::labs(p.x) <= tolerance)
        p.x = 0;
    long long dx = static_cast<long long>(p.x) - start.x;
    long long dy = static_cast<long long>(p.y) - start.y;
    // The moved box stays within the limit: (the y axis is up, so top is the larger y).
    dx = std::min<long long>(std::max<long long>(dx, -kArrowEditLimit - static_cast<long long>(box.left)),
                             kArrowEditLimit - static_cast<long long>(box.right));
    dy = std::min<long long>(std::max<long long>(dy, -kArrowEditLimit - static_cast<long long>(box.bottom)),
                             kArrowEditLimit - static_cast<long long>(box.top));
    return POINT{clampLong(start.x + dx, INT32_MIN, INT32_MAX), clampLong(start.y + dy, INT32_MIN, INT32_MAX)};
}

BOOL ArrowShapeBounds(MemHandle shape, WorldRect* box)
{
    BYTE* points = nullptr;
    WORD count = 0;
    if (!shapePoints(shape, &points, &count) || count == 0)
        return FALSE;
    std::vector<POINT> all(count);
    for (WORD i = 0; i < count; ++i)
        all[i] = pointAt(points, i);
    GeomPointsBounds(all.data(), count, box);
    return TRUE;
}

BOOL ArrowTransform(MemHandle shape, int command)
{
    WorldRect box = {};
    switch (command) {
    case IDC_ARROWEDIT_MIRROR_X:
        return changePoints(shape, [](POINT p) { return POINT{clampLong(-static_cast<long long>(p.x), INT32_MIN, INT32_MAX), p.y}; });
    case IDC_ARROWEDIT_MIRROR_Y:
        return changePoints(shape, [](POINT p) { return POINT{p.x, clampLong(-static_cast<long long>(p.y), INT32_MIN, INT32_MAX)}; });
    case IDC_ARROWEDIT_CENTRE_X: {
        if (!ArrowShapeBounds(shape, &box))
            return shape && ArrowShapeArrays(shape, nullptr, nullptr);
        LONG mid = static_cast<LONG>((static_cast<long long>(box.left) + box.right) / 2);
        return changePoints(shape, [mid](POINT p) { return POINT{p.x - mid, p.y}; });
    }
    case IDC_ARROWEDIT_CENTRE_Y: {
        if (!ArrowShapeBounds(shape, &box))
            return shape && ArrowShapeArrays(shape, nullptr, nullptr);
        LONG mid = static_cast<LONG>((static_cast<long long>(box.top) + box.bottom) / 2);
        return changePoints(shape, [mid](POINT p) { return POINT{p.x, p.y - mid}; });
    }
    default:
        return FALSE;
    }
}

BOOL ArrowMoveShape(MemHandle shape, LONG dx, LONG dy)
{
    return changePoints(shape, [dx, dy](POINT p) {
        return POINT{clampLong(static_cast<long long>(p.x) + dx, INT32_MIN, INT32_MAX),
                     clampLong(static_cast<long long>(p.y) + dy, INT32_MIN, INT32_MAX)};
    });
}

BOOL ArrowScaleShape(MemHandle shape, POINT anchor, double fx, double fy)
{
    return changePoints(shape, [&](POINT p) {
        return POINT{scaleCoordinate(p.x, anchor.x, fx), scaleCoordinate(p.y, anchor.y, fy)};
    });
}

int ArrowEditDialog(HWND parent, MemHandle arrow)
{
    if (!arrow)
        return 0;
    MemHandle copy = MemDuplicate(0, arrow);
    if (!copy)
        return 0;
    INT_PTR result = DialogBoxParam(ResGetResourceInstance(), MAKEINTRESOURCE(IDD_ARROW_EDITOR), parent, arrowEditProc,
                                    static_cast<LPARAM>(copy));
    int written = 0;
    if (result == 1) {
        int index = ArrowLibFind(arrow);
        // An append that fails loses the edit, so it is reported as a failure.
        written = index >= 0 ? ArrowLibReplace(index, copy) : ArrowLibAppend(copy);
    }
    MemFree(copy);
    return written;
}
