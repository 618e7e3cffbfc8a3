// The custom layout editor, its grid window and its name dialog.
#include "printman/ui/layouteditor.h"

#include "controls/nbx.h"
#include "foundation/res.h"
#include "foundation/units.h"
#include "printman/customlayout.h"
#include "printman/sheetlayout.h"
#include "printman/ui/dlgsupport.h"
#include "printman/ui/printoptions.h"
#include "platform/gdi/dcscope.h"
#include "platform/gdi/gdi.h"
#include "platform/window/controls.h"
#include "platform/window/window.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

enum : int {
    IdGrid = 1051,
    IdGapAcross = 1062,
    IdGapDown = 1063,
    IdAcross = 1065,
    IdDown = 1067,
    IdGapUnit = 1068,
    IdSide = 1069,
    IdTwoSided = 1071,
    IdLayouts = 1080,
    IdSaveAs = 1081,
    IdDelete = 1082,
    IdPage = 1084,
    IdTurn = 1087,
};

constexpr char kGridClass[] = "VIRUZIVE_CLASS";
constexpr UINT kGridSetJob = WM_USER; // lParam: the job block
constexpr DWORD kEditorHelp = 12307;
constexpr DWORD kNameHelp = 12306;
constexpr UINT kMsgDelete = 12858;
constexpr UINT kTurnUpright = 13009;
constexpr UINT kTurnUpsideDown = 13010;
constexpr UINT kFrontCaption = 13011; // its first 11 characters
constexpr UINT kBackCaption = 13012;  // its first 10 characters
constexpr UINT kMsgReplace = 13015;   // a format with the name
constexpr int kNameLength = 18;
constexpr LONG kLargestGap = 457200000;
constexpr LONG kLargestGrid = 32;
constexpr DWORD kCountStyle = 2097;
constexpr DWORD kLengthStyle = 2096;
constexpr UnitType kPlainNumbers = 16;
// The grid stands 40 pixels in from the left, right and bottom and 20 from the top.
constexpr int kMarginSide = 40;
constexpr int kMarginTop = 20;
constexpr int kMarker = 8; // the turn marker in a cell's top right corner

// What Cancel puts back, the cell being edited and the side shown (one editor at a time).
struct EditorState {
    CustomLayout layout;
    LONG layoutType = 1;
    LONG customCode = 0;
    std::string layoutName;
    int selected = -1;
    bool back = false;
    bool busy = false; // while the dialog fills its own controls
};

EditorState& editorState()
{
    static EditorState state;
    return state;
}

std::vector<PrnCellEntry>& shownCells(PrintJobBlock* job)
{
    return editorState().back && job->CustomLayout.TwoSided ? job->CustomLayout.BackCells
                                                             : job->CustomLayout.FrontCells;
}

// The grid of the window: the drawing area, the gaps and the cell size in pixels.
struct Grid {
    RECT area;
    int gapX, gapY, cellW, cellH, across, down;
};

Grid gridOf(HWND window, const PrintJobBlock* job)
{
    RECT client{};
    GetClientRect(window, &client);
    Grid g{};
    g.area = RECT{client.left + kMarginSide, client.top + kMarginTop, client.right - kMarginSide,
                  client.bottom - kMarginSide};
    const int w = std::max<int>(g.area.right - g.area.left, 0);
    const int h = std::max<int>(g.area.bottom - g.area.top, 0);
    const CustomLayout& c = job->CustomLayout;
    g.across = std::clamp<int>(c.Across, 1, kLargestGrid);
    g.down = std::clamp<int>(c.Down, 1, kLargestGrid);
    g.gapX = job->PaperWidth > 0 ? static_cast<int>(static_cast<long long>(c.GapAcross) * w / job->PaperWidth) : 0;
    g.gapY = job->PaperHeight > 0 ? static_cast<int>(static_cast<long long>(c.GapDown) * h / job->PaperHeight) : 0;
    g.cellW = w / g.across - g.gapX + g.gapX / g.across;
    g.cellH = h / g.down - g.gapY + g.gapY / g.down;
    return g;
}

RECT cellRect(const Grid& g, int index)
{
    const int column = index % g.across, row = index / g.across;
    const int left = kMarginSide + column * (g.cellW + g.gapX);
    const int top = kMarginTop + row * (g.cellH + g.gapY);
    return RECT{left, top, left + g.cellW, top + g.cellH};
}

// The cell under a point of the window, or -1.
int hitCell(const Grid& g, POINT p)
{
    const int x = p.x - kMarginSide, y = p.y - kMarginTop;
    const int stepX = g.cellW + g.gapX, stepY = g.cellH + g.gapY;
    if (x < 0 || y < 0 || stepX <= 0 || stepY <= 0)
        return -1;
    const int column = x / stepX, row = y / stepY;
    const int inX = x % stepX, inY = y % stepY;
    if (inX < 1 || inX > g.cellW || inY < 1 || inY > g.cellH || column >= g.across || row >= g.down)
        return -1;
    return row * g.across + column;
}

// The sunken frame around the grid: five fills, each a pixel further in.
void draw3DFrame(HDC dc, RECT r)
{
    FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    const int stock[] = {GRAY_BRUSH, LTGRAY_BRUSH, BLACK_BRUSH, GRAY_BRUSH};
    for (int i = 0; i < 4; ++i) {
        if (i % 2 == 0) {
            --r.right;
            --r.bottom;
        } else {
            ++r.left;
            ++r.top;
        }
        FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(stock[i])));
    }
}

void paintGrid(HWND window, HDC dc, const PrintJobBlock* job)
{
    RECT client{};
    GetClientRect(window, &client);
    FillRect(dc, &client, GetSysColorBrush(COLOR_BTNSHADOW));
    draw3DFrame(dc, client);
    if (!job)
        return;
    const Grid g = gridOf(window, job);
    InvertRect(dc, &g.area);
    const EditorState& state = editorState();
    const bool back = state.back && job->CustomLayout.TwoSided;
    std::string caption = ResLoadString(back ? kBackCaption : kFrontCaption);
    caption.resize(std::min<size_t>(caption.size(), back ? 10 : 11));
    SetBkMode(dc, TRANSPARENT);
    SetTextAlign(dc, TA_CENTER | TA_TOP);
    TextOut(dc, g.area.right / 2 + kMarginTop, g.area.bottom + 15, caption.c_str(), static_cast<int>(caption.size()));
    DcSave saved(dc);
    IntersectClipRect(dc, g.area.left, g.area.top, g.area.right, g.area.bottom);
    const std::vector<PrnCellEntry>& cells = back ? job->CustomLayout.BackCells : job->CustomLayout.FrontCells;
    DcSelect brush(dc, GetStockObject(WHITE_BRUSH));
    DcSelect pen(dc, GetStockObject(BLACK_PEN));
    for (int i = 0; i < g.across * g.down; ++i) {
        const RECT r = cellRect(g, i);
        Rectangle(dc, r.left, r.top, r.right, r.bottom);
        const PrnCellEntry cell = static_cast<size_t>(i) < cells.size() ? cells[static_cast<size_t>(i)] : PrnCellEntry{};
        if (cell.PageIndex > 0) {
            const std::string number = std::to_string(cell.PageIndex);
            SetTextAlign(dc, TA_CENTER | TA_BASELINE);
            TextOut(dc, (r.left + r.right) / 2, (r.top + r.bottom) / 2 + 4, number.c_str(),
                    static_cast<int>(number.size()));
        }
        // The turn: a triangle pointing up, or down for a page upside down.
        if (r.right - r.left >= kMarker + 7 && r.bottom - r.top >= kMarker + 7) {
            const int right = r.right - 6, top = r.top + 6;
            const bool down = cell.Rotation == 180;
            POINT tri[3] = {{right - kMarker, down ? top : top + kMarker},
                            {right, down ? top : top + kMarker},
                            {right - kMarker / 2, down ? top + kMarker : top}};
            DcSelect dark(dc, GetStockObject(BLACK_BRUSH));
            Polygon(dc, tri, 3);
        }
    }
    if (state.selected >= 0 && state.selected < g.across * g.down) {
        const RECT r = cellRect(g, state.selected);
        const int mode = SetROP2(dc, R2_NOT);
        DcSelect hollow(dc, GetStockObject(NULL_BRUSH));
        Rectangle(dc, r.left + 2, r.top + 2, r.right - 1, r.bottom - 1);
        SetROP2(dc, mode);
    }
}

LRESULT CALLBACK gridProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* job = reinterpret_cast<PrintJobBlock*>(GetWindowLongPtr(window, 0));
    switch (message) {
    case kGridSetJob:
        SetWindowLongPtr(window, 0, lParam);
        InvalidateRect(window, nullptr, FALSE);
        return 0;
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(window, &ps);
        RECT client{};
        GetClientRect(window, &client);
        // Drawn off screen when a bitmap of the window's size can be made, else directly.
        HDC memory = CreateCompatibleDC(dc);
        HBITMAP bitmap = memory ? CreateCompatibleBitmap(dc, client.right, client.bottom) : nullptr;
        if (bitmap) {
            {
                DcSelect selected(memory, bitmap);
                paintGrid(window, memory, job);
                BitBlt(dc, 0, 0, client.right, client.bottom, memory, 0, 0, SRCCOPY);
            }
            DeleteObject(bitmap);
        } else {
            paintGrid(window, dc, job);
        }
        if (memory)
            DeleteDC(memory);
        EndPaint(window, &ps);
        return 0;
    }
    case WM_LBUTTONDOWN: {
        if (!job)
            return 0;
        const POINT p{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
        EditorState& state = editorState();
        state.selected = hitCell(gridOf(window, job), p);
        HWND dialog = GetParent(window);
        if (state.selected >= 0) {
            const std::vector<PrnCellEntry>& cells = shownCells(job);
            const PrnCellEntry cell = static_cast<size_t>(state.selected) < cells.size()
                                          ? cells[static_cast<size_t>(state.selected)]
                                          : PrnCellEntry{};
            state.busy = true;
            NbxSetValue(dialog, IdPage, cell.PageIndex > 0 ? cell.PageIndex : 0, kPlainNumbers);
            SendDlgItemMessage(dialog, IdTurn, CB_SETCURSEL, cell.Rotation == 180 ? 1 : 0, 0);
            state.busy = false;
            SetFocus(GetDlgItem(dialog, IdPage));
        }
        InvalidateRect(window, nullptr, FALSE);
        return 0;
    }
    default:
        return DefWindowProc(window, message, wParam, lParam);
    }
}

LONG cellCount(const CustomLayout& c)
{
    return std::clamp<LONG>(c.Across, 1, kLargestGrid) * std::clamp<LONG>(c.Down, 1, kLargestGrid);
}

std::string comboText(HWND dialog)
{
    char text[64] = {};
    GetDlgItemText(dialog, IdLayouts, text, sizeof text);
    return text;
}

// The page box counts every cell of the layout, both sides.
void setPageMaximum(HWND dialog, const PrintJobBlock* job)
{
    const CustomLayout& c = job->CustomLayout;
    NbxSetMaximum(dialog, IdPage, static_cast<double>(cellCount(c) * (c.TwoSided ? 2 : 1)), kPlainNumbers);
}

void fillLayouts(HWND dialog)
{
    HWND combo = GetDlgItem(dialog, IdLayouts);
    SendMessage(combo, CB_RESETCONTENT, 0, 0);
    for (const std::string& name : PrnCustomNames())
        SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
    EnableWindow(combo, SendMessage(combo, CB_GETCOUNT, 0, 0) > 0);
}

// The boxes, the check and the grid show the job's layout, the front shown.
void showLayout(HWND dialog, PrintJobBlock* job)
{
    EditorState& state = editorState();
    const CustomLayout& c = job->CustomLayout;
    state.busy = true;
    state.back = false;
    state.selected = -1;
    NbxSetValue(dialog, IdAcross, c.Across, kPlainNumbers);
    NbxSetValue(dialog, IdDown, c.Down, kPlainNumbers);
    NbxSetValue(dialog, IdGapAcross, c.GapAcross, UNIT_NONE);
    NbxSetValue(dialog, IdGapDown, c.GapDown, UNIT_NONE);
    PrnDlgCheck(dialog, IdTwoSided, c.TwoSided != 0);
    PrnDlgEnable(dialog, IdSide, c.TwoSided != 0);
    setPageMaximum(dialog, job);
    state.busy = false;
    InvalidateRect(GetDlgItem(dialog, IdGrid), nullptr, FALSE);
}

// A grid of a new size: every cell empty on both sides.
void resize(PrintJobBlock* job)
{
    CustomLayout& c = job->CustomLayout;
    c.Across = std::clamp<LONG>(c.Across, 1, kLargestGrid);
    c.Down = std::clamp<LONG>(c.Down, 1, kLargestGrid);
    c.FrontCells.assign(static_cast<size_t>(cellCount(c)), PrnCellEntry{});
    if (c.TwoSided)
        c.BackCells.assign(static_cast<size_t>(cellCount(c)), PrnCellEntry{});
    editorState().selected = -1;
}

void onLayoutPicked(HWND dialog, PrintJobBlock* job)
{
    if (PrnCustomLoad(&job->CustomLayout, comboText(dialog).c_str()))
        showLayout(dialog, job);
}

BOOL onInit(HWND dialog, PrintJobBlock* job)
{
    PrnDlgAttach(dialog, job);
    PrnDlgAddHelpItem(dialog);
    EditorState& state = editorState();
    state = EditorState{};
    state.layout = job->CustomLayout;
    state.layoutType = job->LayoutType;
    state.customCode = job->CustomLayoutCode;
    state.layoutName = job->LayoutName;
    state.busy = true;
    const UnitType* inches = UnitGetUnitList(1);
    for (int id : {IdGapAcross, IdGapDown}) {
        NbxSetup(dialog, id, kLengthStyle, 0, 0, id == IdGapAcross ? IdGapUnit : 0, nullptr);
        NbxSetRange(dialog, id, 0, kLargestGap, 0, inches, UNIT_INCH, 1.0, 2540.0, UNIT_NONE);
    }
    for (int id : {IdAcross, IdDown}) {
        NbxSetup(dialog, id, kCountStyle, 0, 0, 0, nullptr);
        NbxSetRange(dialog, id, 1, kLargestGrid, 1, nullptr, kPlainNumbers, 1.0, 1.0, kPlainNumbers);
        NbxLimitText(dialog, id, 2);
    }
    NbxSetup(dialog, IdPage, kCountStyle, 0, 0, 0, nullptr);
    NbxSetRange(dialog, IdPage, 0, 1, 0, nullptr, kPlainNumbers, 1.0, 1.0, kPlainNumbers);
    fillLayouts(dialog);
    if (job->LayoutType == PrnLayoutCustom && job->CustomLayoutCode >= PrnLayoutCustom)
        SendDlgItemMessage(dialog, IdLayouts, CB_SETCURSEL, static_cast<WPARAM>(job->CustomLayoutCode - PrnLayoutCustom),
                           0);
    for (UINT id : {kTurnUpright, kTurnUpsideDown})
        SendDlgItemMessage(dialog, IdTurn, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(ResLoadString(id)));
    const std::vector<PrnCellEntry>& front = job->CustomLayout.FrontCells;
    const PrnCellEntry first = front.empty() ? PrnCellEntry{} : front.front();
    SendDlgItemMessage(dialog, IdTurn, CB_SETCURSEL, first.Rotation == 180 ? 1 : 0, 0);
    SendDlgItemMessage(dialog, IdGrid, kGridSetJob, 0, reinterpret_cast<LPARAM>(job));
    state.busy = false;
    showLayout(dialog, job);
    NbxSetValue(dialog, IdPage, first.PageIndex > 0 ? first.PageIndex : 0, kPlainNumbers);
    onLayoutPicked(dialog, job);
    return TRUE;
}

void onOk(HWND dialog, PrintJobBlock* job)
{
    const std::string name = comboText(dialog);
    std::snprintf(job->LayoutName, std::min<size_t>(sizeof job->LayoutName, 30), "%s", name.c_str());
    job->LayoutType = PrnLayoutCustom;
    const std::vector<std::string> names = PrnCustomNames();
    const auto at = std::find(names.begin(), names.end(), PrnCustomFind(name.c_str()));
    job->CustomLayoutCode = at == names.end() ? 0 : PrnLayoutCustom + static_cast<LONG>(at - names.begin());
    EndDialog(dialog, IDOK);
}

void onCancel(HWND dialog, PrintJobBlock* job)
{
    EditorState& state = editorState();
    job->CustomLayout = state.layout;
    job->LayoutType = state.layoutType;
    job->CustomLayoutCode = state.customCode;
    std::snprintf(job->LayoutName, sizeof job->LayoutName, "%s", state.layoutName.c_str());
    EndDialog(dialog, IDCANCEL);
}

BOOL onCommand(HWND dialog, PrintJobBlock* job, int id, WORD code)
{
    EditorState& state = editorState();
    CustomLayout& c = job->CustomLayout;
    switch (id) {
    case IDOK:
        onOk(dialog, job);
        return TRUE;
    case IDCANCEL:
        onCancel(dialog, job);
        return TRUE;
    case IdLayouts:
        if (code == CBN_SELCHANGE) {
            // The selection's text reaches the edit after the notification.
            const LRESULT at = SendDlgItemMessage(dialog, IdLayouts, CB_GETCURSEL, 0, 0);
            char name[64] = {};
            if (at >= 0 && SendDlgItemMessage(dialog, IdLayouts, CB_GETLBTEXTLEN, static_cast<WPARAM>(at), 0) <
                               LRESULT(sizeof name))
                SendDlgItemMessage(dialog, IdLayouts, CB_GETLBTEXT, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(name));
            if (PrnCustomLoad(&c, name))
                showLayout(dialog, job);
        }
        return TRUE;
    case IdSaveAs: {
        if (PrnDlgRun(dialog, PrnCustomNameTemplate, PrnCustomNameProc, job) == IDOK) {
            fillLayouts(dialog);
            SendDlgItemMessage(dialog, IdLayouts, CB_SELECTSTRING, static_cast<WPARAM>(-1),
                               reinterpret_cast<LPARAM>(job->LayoutName));
        }
        return TRUE;
    }
    case IdDelete:
        if (MessageBox(dialog, ResLoadString(kMsgDelete), job->Title, MB_YESNO | MB_ICONQUESTION) == IDYES) {
            PrnCustomDelete(comboText(dialog).c_str());
            fillLayouts(dialog);
            SendDlgItemMessage(dialog, IdLayouts, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
        }
        return TRUE;
    case IdSide:
        state.back = !state.back;
        state.selected = -1;
        InvalidateRect(GetDlgItem(dialog, IdGrid), nullptr, FALSE);
        return TRUE;
    default:
        break;
    }
    if (state.busy || code == NBXN_UNITCHANGED)
        return FALSE;
    switch (id) {
    case IdGapUnit:
        if (code != CBN_SELCHANGE)
            return TRUE;
        NbxSetScaleUnitFromCombo(dialog, IdGapDown, IdGapUnit, 1.0);
        return TRUE;
    case IdGapAcross:
        c.GapAcross = static_cast<LONG>(NbxGetValue(dialog, IdGapAcross, UNIT_NONE));
        break;
    case IdGapDown:
        c.GapDown = static_cast<LONG>(NbxGetValue(dialog, IdGapDown, UNIT_NONE));
        break;
    case IdAcross:
    case IdDown:
        (id == IdAcross ? c.Across : c.Down) = static_cast<LONG>(NbxGetValue(dialog, id, kPlainNumbers));
        resize(job);
        setPageMaximum(dialog, job);
        break;
    case IdTwoSided:
        c.TwoSided = PrnDlgChecked(dialog, IdTwoSided) ? 1 : 0;
        c.BackCells.assign(c.TwoSided ? static_cast<size_t>(cellCount(c)) : 0u, PrnCellEntry{});
        state.back = false;
        state.selected = -1;
        PrnDlgEnable(dialog, IdSide, c.TwoSided != 0);
        setPageMaximum(dialog, job);
        break;
    case IdPage:
    case IdTurn: {
        std::vector<PrnCellEntry>& cells = shownCells(job);
        if (state.selected < 0 || static_cast<size_t>(state.selected) >= cells.size())
            return TRUE;
        PrnCellEntry& cell = cells[static_cast<size_t>(state.selected)];
        if (id == IdPage) {
            const LONG page = static_cast<LONG>(NbxGetValue(dialog, IdPage, kPlainNumbers));
            cell.PageIndex = page > 0 ? page : PrnCellEmpty;
        } else if (code == CBN_SELCHANGE) {
            cell.Rotation = SendDlgItemMessage(dialog, IdTurn, CB_GETCURSEL, 0, 0) == 1 ? 180 : 0;
        }
        break;
    }
    default:
        return FALSE;
    }
    // The layout no longer equals a stored one.
    InvalidateRect(GetDlgItem(dialog, IdGrid), nullptr, FALSE);
    SendDlgItemMessage(dialog, IdLayouts, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
    return TRUE;
}

} // namespace

ATOM PrnCustomRegisterClass()
{
    WNDCLASS wc{};
    wc.lpfnWndProc = gridProc;
    wc.cbWndExtra = sizeof(LONG_PTR);
    wc.hInstance = ResGetResourceInstance();
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNSHADOW + 1);
    wc.lpszClassName = kGridClass;
    return RegisterClass(&wc);
}

INT_PTR PrnCustomEditor(HWND owner, PrintJobBlock* job)
{
    PrnCustomRegisterClass();
    return PrnDlgRun(owner, PrnCustomEditorTemplate, PrnCustomEditorProc, job);
}

INT_PTR CALLBACK PrnCustomEditorProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG)
        return onInit(dialog, reinterpret_cast<PrintJobBlock*>(lParam));
    PrintJobBlock* job = PrnDlgJob(dialog);
    if (!job)
        return FALSE;
    if (message == WM_COMMAND)
        return onCommand(dialog, job, LOWORD(wParam), HIWORD(wParam));
    if (message == WM_DRAWITEM && (wParam == IdSaveAs || wParam == IdDelete)) {
        PrnDrawStyleButton(reinterpret_cast<const DRAWITEMSTRUCT*>(lParam), wParam == IdDelete);
        return TRUE;
    }
    return PrnDlgHandleCommon(dialog, message, wParam, lParam, kEditorHelp);
}

INT_PTR CALLBACK PrnCustomNameProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    static const PrnNameDialog spec{kNameHelp, kNameLength, kMsgReplace,
                                    [](const char* name) { return !PrnCustomFind(name).empty(); },
                                    [](PrintJobBlock* job, const char* name) { PrnCustomSave(&job->CustomLayout, name); },
                                    [](PrintJobBlock* job, const char* name) {
                                        std::snprintf(job->LayoutName, sizeof job->LayoutName, "%s", name);
                                    }};
    const std::string initial = message == WM_INITDIALOG ? comboText(GetParent(dialog)) : std::string();
    return PrnDlgNameProc(spec, initial, dialog, message, wParam, lParam);
}
