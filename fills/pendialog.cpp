#include "fills/pendialog.h"

#include "colourui/colourui.h"
#include "controls/morebtn.h"
#include "controls/mructrl.h"
#include "controls/nbx.h"
#include "fills/arrowedit.h"
#include "fills/arrowlib.h"
#include "fills/dashstyles.h"
#include "fills/fillui.h"
#include "fills/nibpreview.h"
#include "fills/outlinepickers.h"
#include "fills/penresources.h"
#include "foundation/cfg.h"
#include "foundation/look3d.h"
#include "foundation/res.h"
#include "foundation/units.h"
#include "platform/gdi/dcscope.h"
#include "platform/window/dialog.h"
#include "platform/window/menu.h"
#include "platform/window/window.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <new>
#include <string>

namespace {

constexpr LPARAM kPenHelpId = 8536;
// The more-buttons' state: an arrow to the right, notified when pressed.
constexpr DWORD kPenMoreState = 50;

// The width box's range in world units and the display list of its units.
constexpr double kPenWidthMin = 12.7;
constexpr double kPenWidthMax = 9144000;
constexpr UnitType kPenWorldUnit = 21;
constexpr double kPenAngleScale = 1000000.0;

struct PenDialogState {
    PenDialogParams* params = nullptr;
    HMENU menu = nullptr;
    WNDPROC nibProc = nullptr; // the nib preview's own procedure, called for what it does not handle
    HCURSOR nibCursor = nullptr; // the pointer of a nib drag
};

PenDialogState* penState(HWND dialog)
{
    return reinterpret_cast<PenDialogState*>(GetWindowLongPtr(dialog, DWLP_USER));
}

LONG penRound(double value)
{
    return static_cast<LONG>(std::lround(value));
}

void penSetKind(OutlineRecord* record, WORD kind)
{
    record->flags = static_cast<WORD>((record->flags & ~OutlineKindMask) | kind);
}

void penRepaint(HWND dialog, int id)
{
    InvalidateRect(GetDlgItem(dialog, id), nullptr, FALSE);
}

void penRepaintArrows(HWND dialog)
{
    penRepaint(dialog, IDC_PEN_START_ARROW);
    penRepaint(dialog, IDC_PEN_END_ARROW);
}

// The colour button's notification; the dialog is disabled while a colour dialog runs.
void penPickColor(HWND dialog, PenDialogState* state, DWORD command)
{
    if (!state->params->colorContext)
        return;
    OutlineRecord* record = state->params->record;
    std::string title = ResLoadString(IDS_PEN_CAPTION);
    EnableWindow(dialog, FALSE);
    ClrColorButtonCommand(state->params->colorContext, dialog, command, 0, title.c_str(), &record->color,
                          reinterpret_cast<BYTE*>(&record->psOptions), FillColorPickerHelpId);
    if (!IsWindow(dialog))
        return;
    EnableWindow(dialog, TRUE);
    penRepaint(dialog, IDC_PEN_NIB);
}

// The rectangle of a dialog item in the dialog's client coordinates.
RECT penItemRect(HWND dialog, int id)
{
    RECT rect = {};
    HWND item = GetDlgItem(dialog, id);
    GetWindowRect(item, &rect);
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

// The six pictures of the corner and cap radio buttons, each drawn at half size beside its button:
// centred half the widest picture's width right of the button's centre. SRCAND keeps the
// dialog's face where a picture is white.
void penPaintPictures(HWND dialog)
{
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(dialog, &paint);
    BITMAP pictures[kPenBitmapCount] = {};
    int widest = 0;
    for (int i = 0; i < kPenBitmapCount; ++i) {
        HBITMAP bitmap = PenDlgBitmap(i);
        if (bitmap && GetObject(bitmap, sizeof pictures[i], &pictures[i]))
            widest = std::max<int>(widest, pictures[i].bmWidth);
    }
    HDC memory = CreateCompatibleDC(dc);
    for (int i = 0; i < kPenBitmapCount; ++i) {
        const BITMAP& picture = pictures[i];
        if (!picture.bmWidth)
            continue;
        RECT button = penItemRect(dialog, IDC_PEN_JOIN_MITER + i);
        int width = picture.bmWidth / 2;
        int height = picture.bmHeight / 2;
        int x = (button.left + button.right) / 2 + widest / 2 - width / 2;
        int y = (button.top + button.bottom) / 2 - height / 2;
        DcSelect selected(memory, PenDlgBitmap(i));
        StretchBlt(dc, x, y, width, height, memory, 0, 0, picture.bmWidth, picture.bmHeight, SRCAND);
    }
    DeleteDC(memory);
    EndPaint(dialog, &paint);
}

void penCenterOnOwner(HWND dialog, HWND owner)
{
    RECT box = {};
    RECT area = {};
    GetWindowRect(dialog, &box);
    if (owner)
        GetWindowRect(owner, &area);
    else
        area = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    int width = box.right - box.left;
    int height = box.bottom - box.top;
    SetWindowPos(dialog, nullptr, area.left + (area.right - area.left - width) / 2,
                 area.top + (area.bottom - area.top - height) / 2, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

MemHandle* penArrowSlot(OutlineRecord* record, bool start)
{
    return start ? &record->startArrow : &record->endArrow;
}

void penArrowMenu(HWND dialog, PenDialogState* state, bool start)
{
    HMENU popup = state->menu ? GetSubMenu(state->menu, start ? 0 : 1) : nullptr;
    if (!popup)
        return;
    OutlineRecord* record = state->params->record;
    UINT end = start ? 0 : 1;
    bool has = *penArrowSlot(record, start) != 0;
    EnableMenuItem(popup, ID_PEN_ARROW_NONE + end, MF_BYCOMMAND | MF_ENABLED);
    EnableMenuItem(popup, ID_PEN_ARROW_SWAP + end, MF_BYCOMMAND | MF_ENABLED);
    EnableMenuItem(popup, ID_PEN_ARROW_EDIT + end, MF_BYCOMMAND | (has ? MF_ENABLED : MF_GRAYED));
    EnableMenuItem(popup, ID_PEN_ARROW_DELETE + end, MF_BYCOMMAND | (has ? MF_ENABLED : MF_GRAYED));
    RECT button = {};
    GetWindowRect(GetDlgItem(dialog, start ? IDC_PEN_START_MENU : IDC_PEN_END_MENU), &button);
    TrackPopupMenu(popup, TPM_LEFTALIGN | TPM_RIGHTBUTTON, button.left, button.bottom, 0, dialog, nullptr);
}

// The arrowhead menu commands of either end.
void penArrowCommand(HWND dialog, PenDialogState* state, UINT command)
{
    OutlineRecord* record = state->params->record;
    bool start = (command & 1) == 0;
    MemHandle* slot = penArrowSlot(record, start);
    MemHandle* other = penArrowSlot(record, !start);
    switch (command & ~1u) {
    case ID_PEN_ARROW_NONE:
        *slot = 0;
        break;
    case ID_PEN_ARROW_SWAP:
        std::swap(*slot, *other);
        break;
    case ID_PEN_ARROW_EDIT: {
        MemHandle edited = *slot;
        int index = edited ? ArrowLibFind(edited) : -1;
        if (!edited || !ArrowEditDialog(dialog, edited))
            return;
        // The editor replaced the library's entry (freeing the block the slots named) or appended
        // a new one: either way the slots take the library's block of the edit.
        MemHandle result = ArrowLibGet(index >= 0 ? index : ArrowLibCount() - 1);
        if (*other == edited)
            *other = result;
        *slot = result;
        break;
    }
    case ID_PEN_ARROW_DELETE: {
        std::string text = ResLoadString(IDS_PEN_DELETE_ARROW);
        std::string caption = ResLoadString(IDS_PEN_CAPTION);
        if (!*slot ||
            MessageBox(dialog, text.c_str(), caption.c_str(), MB_YESNO | MB_DEFBUTTON2 | MB_ICONQUESTION) != IDYES)
            return;
        int index = ArrowLibFind(*slot);
        // Deleting frees the library's block: no slot may go on naming it.
        if (index >= 0 && ArrowLibDelete(index)) {
            if (*other == *slot)
                *other = 0;
            *slot = 0;
        }
        break;
    }
    default:
        return;
    }
    penRepaintArrows(dialog);
}

void penReadNibBoxes(HWND dialog, OutlineRecord* record)
{
    LONG stretch = penRound(NbxGetValue(dialog, IDC_PEN_STRETCH, kPenWorldUnit));
    record->stretch = static_cast<WORD>(stretch < 1 ? 1 : stretch > 100 ? 100 : stretch);
    record->nibAngle = penRound(NbxGetValue(dialog, IDC_PEN_ANGLE, kPenWorldUnit) * kPenAngleScale);
}

void penSetNibBoxes(HWND dialog, LONG angle, int stretch)
{
    NbxSetValue(dialog, IDC_PEN_STRETCH, stretch, kPenWorldUnit);
    NbxSetValue(dialog, IDC_PEN_ANGLE, angle / kPenAngleScale, kPenWorldUnit);
}

// A drag in the nib preview sets the nib from the pointer's place.
void penDragNib(HWND nib, PenDialogState* state, LPARAM position, WPARAM keys)
{
    HWND dialog = GetParent(nib);
    RECT client = {};
    GetClientRect(nib, &client);
    LONG dx = static_cast<SHORT>(LOWORD(position)) - client.right / 2;
    LONG dy = static_cast<SHORT>(HIWORD(position)) - client.bottom / 2;
    int b = std::min(client.right / 2, client.bottom / 2) / 2;
    LONG angle = 0;
    int stretch = 0;
    if (!NibDragValues(dx, dy, b, (keys & MK_CONTROL) != 0, state->params->angleStep, &angle, &stretch))
        return;
    penSetNibBoxes(dialog, angle, stretch);
    penReadNibBoxes(dialog, state->params->record);
    InvalidateRect(nib, nullptr, FALSE);
}

LRESULT CALLBACK penNibProc(HWND nib, UINT message, WPARAM wParam, LPARAM lParam)
{
    PenDialogState* state = penState(GetParent(nib));
    if (!state)
        return DefWindowProc(nib, message, wParam, lParam);
    switch (message) {
    case WM_NCHITTEST:
        return HTCLIENT;
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(nib, &paint);
        RECT client = {};
        GetClientRect(nib, &client);
        DrawNibPreview(dc, &client, state->params->record, state->params->colorContext);
        EndPaint(nib, &paint);
        return 0;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        SetCapture(nib);
        if (state->nibCursor)
            SetCursor(state->nibCursor);
        penDragNib(nib, state, lParam, wParam);
        return 0;
    case WM_MOUSEMOVE:
        if (GetCapture() == nib) {
            if (state->nibCursor)
                SetCursor(state->nibCursor);
            penDragNib(nib, state, lParam, wParam);
        }
        return 0;
    case WM_LBUTTONUP:
        if (GetCapture() == nib)
            ReleaseCapture();
        return 0;
    default:
        return CallWindowProc(state->nibProc, nib, message, wParam, lParam);
    }
}

BOOL penInit(HWND dialog, PenDialogParams* params)
{
    auto* state = new (std::nothrow) PenDialogState;
    if (!state) {
        EndDialog(dialog, 0);
        return FALSE;
    }
    state->params = params;
    SetWindowLongPtr(dialog, DWLP_USER, reinterpret_cast<LONG_PTR>(state));
    OutlineRecord* record = params->record;

    NbxSetup(dialog, IDC_PEN_WIDTH, 208, IDC_PEN_WIDTH_LABEL, IDC_PEN_WIDTH_UNITS, IDC_PEN_WIDTH_COMBO, nullptr);
    UnitType widthUnit = params->widthUnit == 255 ? 1 : params->widthUnit;
    NbxSetRange(dialog, IDC_PEN_WIDTH, kPenWidthMin, kPenWidthMax, record->width, UnitGetUnitList(1), widthUnit, 0, 0,
                kPenWorldUnit);
    NbxSetup(dialog, IDC_PEN_STRETCH, 336, IDC_PEN_STRETCH_LABEL, -1, -1, nullptr);
    NbxSetRange(dialog, IDC_PEN_STRETCH, 1, 100, record->stretch, nullptr, kPenWorldUnit, 0, 0, kPenWorldUnit);
    NbxSetup(dialog, IDC_PEN_ANGLE, 336, IDC_PEN_ANGLE_LABEL, IDC_PEN_ANGLE_UNITS, -1, nullptr);
    NbxSetRange(dialog, IDC_PEN_ANGLE, -180, 360, record->nibAngle / kPenAngleScale, nullptr, kPenWorldUnit, 0, 0,
                kPenWorldUnit);
    NbxSetPrecision(dialog, IDC_PEN_ANGLE, 1);
    if (params->colorContext)
        ClrSetupColorButton(params->colorContext, dialog, IDC_PEN_COLOR, &record->color, 0, FALSE);

    if ((record->flags & OutlineKindMask) == OutlineKindNone)
        penSetKind(record, OutlineKindSolid);
    params->dashChoice =
        (record->flags & OutlineKindMask) == OutlineKindDashed ? DashTableFind(record) + 1 : 0;
    CheckDlgButton(dialog, IDC_PEN_BEHIND_FILL, (record->flags & OutlineBehindFill) ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(dialog, IDC_PEN_FOLLOWS_MATRIX,
                   (record->flags & OutlineFollowsPenMatrix) ? BST_CHECKED : BST_UNCHECKED);
    int join = record->lineJoin <= 2 ? record->lineJoin : 2;
    int cap = record->lineCap <= 2 ? record->lineCap : 2;
    CheckRadioButton(dialog, IDC_PEN_JOIN_MITER, IDC_PEN_JOIN_MITER + 2, IDC_PEN_JOIN_MITER + join);
    CheckRadioButton(dialog, IDC_PEN_CAP_BUTT, IDC_PEN_CAP_BUTT + 2, IDC_PEN_CAP_BUTT + cap);
    // The label shows at most 14 characters.
    std::string units = ResLoadString(IDS_PEN_STRETCH_UNITS);
    SetDlgItemText(dialog, IDC_PEN_STRETCH_UNITS, units.substr(0, 14).c_str());
    state->menu = LoadMenu(ResGetResourceInstance(), MAKEINTRESOURCE(IDR_PEN_ARROW_MENU));
    MoreBtnSetState(dialog, IDC_PEN_START_MENU, kPenMoreState);
    MoreBtnSetState(dialog, IDC_PEN_END_MENU, kPenMoreState);
    ShowWindow(GetDlgItem(dialog, IDC_PEN_HIDDEN), SW_HIDE);
    if (HWND nib = GetDlgItem(dialog, IDC_PEN_NIB))
        state->nibProc = reinterpret_cast<WNDPROC>(
            SetWindowLongPtr(nib, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(penNibProc)));
    state->nibCursor = LoadCursor(ResGetResourceInstance(), MAKEINTRESOURCE(IDC_PEN_NIB_CURSOR));
    ShowWindow(GetDlgItem(dialog, IDC_PEN_FOLLOWS_MATRIX), params->showPenMatrix ? SW_SHOW : SW_HIDE);
    if (params->widthUnit == 255) {
        for (int id : {IDC_PEN_WIDTH, IDC_PEN_WIDTH_UNITS, IDC_PEN_WIDTH_COMBO}) {
            EnableWindow(GetDlgItem(dialog, id), FALSE);
            ShowWindow(GetDlgItem(dialog, id), SW_HIDE);
        }
        ShowWindow(GetDlgItem(dialog, IDC_PEN_WIDTH_LABEL), SW_HIDE);
    }
    FillNotifyHelp(params->owner, dialog, kPenHelpId);
    penCenterOnOwner(dialog, params->owner);
    return TRUE;
}

void penOK(HWND dialog, PenDialogState* state)
{
    OutlineRecord* record = state->params->record;
    if (state->params->widthUnit != 255) {
        state->params->widthUnit = static_cast<BYTE>(NbxGetUnit(dialog, IDC_PEN_WIDTH));
        record->width = penRound(NbxGetValue(dialog, IDC_PEN_WIDTH, kPenWorldUnit));
    }
    penReadNibBoxes(dialog, record);
    WORD options = 0;
    if (IsDlgButtonChecked(dialog, IDC_PEN_BEHIND_FILL) == BST_CHECKED)
        options |= OutlineBehindFill;
    if (IsDlgButtonChecked(dialog, IDC_PEN_FOLLOWS_MATRIX) == BST_CHECKED)
        options |= OutlineFollowsPenMatrix;
    record->flags = static_cast<WORD>((record->flags & ~(OutlineBehindFill | OutlineFollowsPenMatrix)) | options);
    EndDialog(dialog, IDOK);
}

void penCommand(HWND dialog, PenDialogState* state, WORD id, WORD code)
{
    OutlineRecord* record = state->params->record;
    switch (id) {
    case IDC_PEN_JOIN_MITER:
    case IDC_PEN_JOIN_MITER + 1:
    case IDC_PEN_JOIN_MITER + 2:
        record->lineJoin = static_cast<WORD>(id - IDC_PEN_JOIN_MITER);
        penRepaint(dialog, IDC_PEN_NIB);
        break;
    case IDC_PEN_CAP_BUTT:
    case IDC_PEN_CAP_BUTT + 1:
    case IDC_PEN_CAP_BUTT + 2:
        record->lineCap = static_cast<WORD>(id - IDC_PEN_CAP_BUTT);
        break;
    case IDC_PEN_STRETCH:
    case IDC_PEN_ANGLE:
        if (code == NBXN_COMMIT || code == NBXN_TYPED) {
            penReadNibBoxes(dialog, record);
            penRepaint(dialog, IDC_PEN_NIB);
        }
        break;
    case IDC_PEN_START_ARROW:
    case IDC_PEN_END_ARROW:
        (void)ArrowPickerRun(dialog, record, id == IDC_PEN_START_ARROW, id);
        break;
    case IDC_PEN_START_MENU:
    case IDC_PEN_END_MENU:
        penArrowMenu(dialog, state, id == IDC_PEN_START_MENU);
        break;
    case ID_PEN_ARROW_NONE:
    case ID_PEN_ARROW_NONE + 1:
    case ID_PEN_ARROW_SWAP:
    case ID_PEN_ARROW_SWAP + 1:
    case ID_PEN_ARROW_EDIT:
    case ID_PEN_ARROW_EDIT + 1:
    case ID_PEN_ARROW_DELETE:
    case ID_PEN_ARROW_DELETE + 1:
        penArrowCommand(dialog, state, id);
        break;
    case IDC_PEN_DASH: {
        RECT anchor = penItemRect(dialog, IDC_PEN_DASH);
        int pick = DashPickerRun(&anchor, dialog, record);
        if (pick >= 0) {
            state->params->dashChoice = pick;
            penRepaint(dialog, IDC_PEN_DASH);
        }
        break;
    }
    case IDC_PEN_COLOR:
        penPickColor(dialog, state, MAKELONG(id, code));
        break;
    case IDC_PEN_DEFAULT_NIB:
        penSetNibBoxes(dialog, 0, 100);
        penReadNibBoxes(dialog, record);
        penRepaint(dialog, IDC_PEN_NIB);
        break;
    case IDOK:
        penOK(dialog, state);
        break;
    case IDCANCEL:
        EndDialog(dialog, 0);
        break;
    default:
        break;
    }
}

void penDrawItem(PenDialogState* state, const DRAWITEMSTRUCT* item)
{
    if (item->CtlType != ODT_BUTTON || !(item->itemAction & (ODA_DRAWENTIRE | ODA_SELECT)))
        return;
    bool pressed = (item->itemState & ODS_SELECTED) && (item->itemState & ODS_FOCUS);
    RECT inner = {};
    BtnDrawFace(item->hDC, &item->rcItem, &inner, pressed ? UINT{BTN_PRESSED} : 0u);
    inner = item->rcItem;
    InflateRect(&inner, -3, -3);
    const OutlineRecord* record = state->params->record;
    // The dash bar is solid for a solid record.
    WORD dashCount = (record->flags & OutlineKindMask) == OutlineKindSolid ? 0 : record->dashCount;
    if (item->CtlID == IDC_PEN_START_ARROW)
        DrawOutlineButtonContent(item->hDC, &inner, OutlineButtonContent::StartArrow, record, 0, pressed);
    else if (item->CtlID == IDC_PEN_END_ARROW)
        DrawOutlineButtonContent(item->hDC, &inner, OutlineButtonContent::EndArrow, record, 0, pressed);
    else if (item->CtlID == IDC_PEN_DASH)
        DrawOutlineButtonContent(item->hDC, &inner, OutlineButtonContent::Dash, record, dashCount, pressed);
}

} // namespace

INT_PTR CALLBACK PenDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG)
        return penInit(dialog, reinterpret_cast<PenDialogParams*>(lParam));
    PenDialogState* state = penState(dialog);
    if (!state)
        return FALSE;
    switch (message) {
    case WM_COMMAND:
        penCommand(dialog, state, LOWORD(wParam), HIWORD(wParam));
        return TRUE;
    case WM_DRAWITEM:
        penDrawItem(state, reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
        return TRUE;
    case WM_PAINT:
        penPaintPictures(dialog);
        return TRUE;
    case WM_DESTROY:
        if (state->nibProc)
            SetWindowLongPtr(GetDlgItem(dialog, IDC_PEN_NIB), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(state->nibProc));
        if (state->menu)
            DestroyMenu(state->menu);
        if (state->params->colorContext)
            ClrFreeColorButton(dialog, IDC_PEN_COLOR);
        FillNotifyHelp(state->params->owner, dialog, 0);
        SetWindowLongPtr(dialog, DWLP_USER, 0);
        delete state;
        return FALSE;
    default:
        return FALSE;
    }
}

int PenDialogRun(HWND owner, FillAttrContext* context, OutlineRecord* record)
{
    if (!context || !record || !PenDlgResourcesStart())
        return 0;
    std::unique_ptr<OutlineRecord> copy(new (std::nothrow) OutlineRecord(*record));
    if (!copy)
        return 0;
    PenDialogParams params = {copy.get(), context->colorContext, -1, context->showPenMatrix, context->widthUnit,
                              context->angleStep, owner};
    // The dialog's number boxes and more-buttons need their classes for the call.
    NbxRegisterClass();
    MoreBtnRegister();
    RegisterMruControlClass();
    INT_PTR result = DialogBoxParam(ResGetResourceInstance(), MAKEINTRESOURCE(IDD_PEN_DIALOG), owner, PenDialogProc,
                                    reinterpret_cast<LPARAM>(&params));
    NbxUnregisterClass();
    if (result != IDOK)
        return 0;
    *record = *copy;
    context->widthUnit = params.widthUnit;
    return 1;
}
