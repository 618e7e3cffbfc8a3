// The arcball with its orientation and preview ring, and the window class that makes one for
// every window.
#include "controls/arcballnum.h"

#include "controls/nbx.h"
#include "foundation/res.h"
#include "foundation/uiutil.h"
#include "foundation/units.h"
#include "platform/framework/app.h"
#include "platform/framework/msgmap.h"
#include "platform/window/dialog.h"

#include <cmath>

IMPLEMENT_DYNAMIC(CArcballRTN, CArcball)

BEGIN_MESSAGE_MAP(CArcballRTN, CArcball)
    ON_MESSAGE(ARCM_ORIENTATION, OnOrientation)
    ON_MESSAGE(WM_NEXTDLGCTL, OnNextDlgCtl)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_ENABLE()
    ON_WM_SETFOCUS()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_LBUTTONDOWN()
    ON_WM_SETCURSOR()
    ON_WM_DRAWITEM()
    ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

namespace {

// The literals the boxes have always converted with; they are not exact reciprocals.
constexpr double kRadiansToDegrees = 57.29577951308329;
constexpr double kDegreesToRadians = 0.017453292519943;
// The boxes show plain numbers: this unit passes values through unchanged.
constexpr UnitType kArcBoxUnit = 11;
constexpr DWORD kArcButtonStyle = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_OWNERDRAW;
constexpr int kArcGlyphSize = 12;
// Button-bitmap states.
constexpr UINT kArcGlyphFlat = 0x10;
constexpr UINT kArcGlyphDisabled = 0x4;
constexpr UINT kArcGlyphPressed = 0x2;

// A length in the system's dialog units.
int arcDialogX(int units)
{
    return units * LOWORD(::GetDialogBaseUnits()) / 4;
}

int arcDialogY(int units)
{
    return units * HIWORD(::GetDialogBaseUnits()) / 8;
}

void arcShowWindow(HWND hwnd, int cmdShow)
{
    ::ShowWindow(hwnd, cmdShow);
}

void arcEnableWindow(HWND hwnd, int enable)
{
    ::EnableWindow(hwnd, enable);
}

// The class's procedure: the first message of a window makes its object, which takes the
// window over; the framework's procedure handles everything from then on.
LRESULT CALLBACK arcballWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    CArcballRTN* arcball = new CArcballRTN;
    arcball->AttachAndSubclass(hWnd);
    arcball->m_pfnSuper = &::DefWindowProc;
    return AfxWndProc(hWnd, message, wParam, lParam);
}

} // namespace

ATOM ArcballRegisterClass()
{
    HINSTANCE hInstance = ResGetResourceInstance();
    WNDCLASS wc{};
    if (::GetClassInfo(hInstance, kArcballClassName, &wc))
        return wc.lpfnWndProc == &arcballWndProc ? TRUE : FALSE;
    wc = WNDCLASS{};
    wc.style = CS_PARENTDC | CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = &arcballWndProc;
    wc.hInstance = hInstance;
    wc.lpszClassName = kArcballClassName;
    return ::RegisterClass(&wc);
}

BOOL ArcballUnregisterClass()
{
    return ::UnregisterClass(kArcballClassName, ResGetResourceInstance());
}

CArcballRTN::CArcballRTN()
{
    m_lights.ambient.SetColour(RGB(96, 96, 96));
    m_lights.directional.SetColour(RGB(160, 160, 160));
    m_lights.directional.SetDirection({-0.57735, 0.57735, 0.57735});
    Reset();
}

CArcballRTN::~CArcballRTN()
{
    if (m_boxClassHeld)
        NbxUnregisterClass();
}

void CArcballRTN::Reset()
{
    m_orientation.SetIdentity();
    m_previewRing.Setup(kRingEdge);
    m_previewRing.Shade(m_lights);
}

void CArcballRTN::ApplyRotation(const WQuaternion& q)
{
    m_orientation = WQuaternion::Multiply(q, m_orientation);
    m_previewRing.Rotate(q);
    m_previewRing.Shade(m_lights);
    notify(ARCN_ORIENTATION);
}

void CArcballRTN::UpdateBoxes()
{
    if (!m_panelCreated)
        return;
    const double values[3] = {m_orientation.Angle(), WVector3{m_orientation.x, m_orientation.y, m_orientation.z}.Polar(),
                              WVector3{m_orientation.x, m_orientation.y, m_orientation.z}.Azimuth()};
    for (int i = 0; i < 3; ++i)
        m_boxes[i]->SetValue(UnitToInternal(kArcBoxUnit, 0, values[i] * kRadiansToDegrees), -1);
}

void CArcballRTN::SetFromBoxes()
{
    double read[3];
    for (int i = 0; i < 3; ++i)
        read[i] = UnitFromInternal(kArcBoxUnit, 0, m_boxes[i]->GetValue(-1)) * kDegreesToRadians;
    double h = read[0] * 0.5;
    double theta = read[1];
    double phi = read[2];
    Reset();
    double s = std::sin(h);
    WQuaternion q{0, 0, s, std::cos(h)};
    if (theta != 0)
        q = {s * std::sin(theta) * std::cos(phi), s * std::sin(theta) * std::sin(phi), s * std::cos(theta), std::cos(h)};
    ApplyRotation(q);
}

BOOL CArcballRTN::CreatePanel()
{
    if (m_panelCreated)
        return m_panelCreated;
    if (!m_boxClassHeld) {
        if (NbxRegisterClass() == 0) {
            NbxUnregisterClass();
            return FALSE;
        }
        m_boxClassHeld = TRUE;
    }
    const CRect tiny(0, 0, 1, 1);
    const UINT captions[3] = {IDS_ANGLE, IDS_POLAR, IDS_AZIMUTH};
    for (int i = 0; i < 3; ++i)
        if (!m_captions[i].Create(ResLoadString(captions[i]), WS_CHILD, tiny, this))
            return FALSE;
    for (CStatic& label : m_unitsLabels)
        if (!label.Create(ResLoadString(IDS_DEGREES), WS_CHILD, tiny, this))
            return FALSE;
    const UINT ids[3] = {IDC_ANGLE_BOX, IDC_POLAR_BOX, IDC_AZIMUTH_BOX};
    const double minimum[3] = {-360, 0, -360};
    const double maximum[3] = {360, 180, 360};
    for (int i = 0; i < 3; ++i) {
        HWND h = ::CreateWindowEx(0, kNumboxClassName, "", WS_CHILD | WS_TABSTOP, 0, 0, arcDialogX(22), arcDialogY(11),
                                  m_hWnd, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(ids[i])),
                                  ResGetResourceInstance(), nullptr);
        m_boxes[i] = NbxFromItem(m_hWnd, static_cast<int>(ids[i]));
        if (h == nullptr || m_boxes[i] == nullptr)
            return FALSE;
        m_boxes[i]->Setup(this, NBXS_LARGESTEP, -1, -1, -1, nullptr);
        m_boxes[i]->SetRange(minimum[i], maximum[i], 0, nullptr, 0, 0, 1, kArcBoxUnit);
    }
    UiSetDialogFontEx(m_hWnd, reinterpret_cast<LPARAM>(ResGetResourceInstance()), TRUE);
    m_panelCreated = TRUE;
    UpdateBoxes();
    return TRUE;
}

void CArcballRTN::forPanelWindows(void (*action)(HWND, int), int value)
{
    for (CStatic& caption : m_captions)
        action(caption.m_hWnd, value);
    for (WNumbox* box : m_boxes)
        action(box->m_hWnd, value);
    for (CStatic& label : m_unitsLabels)
        action(label.m_hWnd, value);
}

void CArcballRTN::redrawNow()
{
    ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

void CArcballRTN::switchPanel()
{
    if (m_panelShown) {
        forPanelWindows(arcShowWindow, SW_HIDE);
        m_panelShown = FALSE;
        m_resetButton.ShowWindow(SW_SHOW);
    } else {
        m_resetButton.ShowWindow(SW_HIDE);
        m_panelShown = TRUE;
        forPanelWindows(arcShowWindow, SW_SHOW);
    }
    redrawNow();
}

void CArcballRTN::layoutPanel()
{
    for (int i = 0; i < 3; ++i) {
        int row = 3 + 21 * i;
        m_captions[i].MoveWindow(arcDialogX(1), arcDialogY(row), arcDialogX(17), arcDialogY(9), TRUE);
        CRect box;
        m_boxes[i]->GetWindowRect(&box);
        m_boxes[i]->MoveWindow(arcDialogX(18), arcDialogY(row - 2), box.Width(), box.Height(), TRUE);
        m_unitsLabels[i].MoveWindow(arcDialogX(42), arcDialogY(row), arcDialogX(23), arcDialogY(9), TRUE);
    }
}

void CArcballRTN::OnDragBegin(const WVector3&)
{
    m_startOrientation = m_orientation;
    m_startRing.CopyFrom(m_previewRing);
}

void CArcballRTN::OnDragUpdate(const WQuaternion& dragRotation)
{
    m_previewRing.CopyFrom(m_startRing);
    m_previewRing.Rotate(dragRotation);
    m_previewRing.Shade(m_lights);
}

void CArcballRTN::OnDragEnd(const WVector3&, const WQuaternion& dragRotation)
{
    HWND self = m_hWnd;
    m_orientation = m_startOrientation;
    m_previewRing.CopyFrom(m_startRing);
    ApplyRotation(dragRotation);
    if (::IsWindow(self))
        UpdateBoxes();
}

void CArcballRTN::DrawContent(CDC* dc, const WBallMapping& mapping)
{
    m_previewRing.Draw(dc, mapping);
}

LRESULT CArcballRTN::OnOrientation(WPARAM wParam, LPARAM lParam)
{
    auto* values = reinterpret_cast<double*>(lParam);
    switch (wParam) {
    case ARCW_RESET:
        Reset();
        UpdateBoxes();
        return 1;
    case ARCW_SET: {
        if (values == nullptr)
            return 0;
        HWND self = m_hWnd;
        Reset();
        ApplyRotation({values[0], values[1], values[2], values[3]});
        // The parent may have closed the control on the notification.
        if (::IsWindow(self))
            UpdateBoxes();
        return 1;
    }
    case ARCW_GET:
        if (values == nullptr)
            return 0;
        values[0] = m_orientation.x;
        values[1] = m_orientation.y;
        values[2] = m_orientation.z;
        values[3] = m_orientation.w;
        return 1;
    default:
        return 0;
    }
}

int CArcballRTN::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    const CRect tiny(0, 0, 1, 1);
    m_resetButton.Create("", kArcButtonStyle, tiny, this, IDC_RESET_BUTTON);
    if ((lpCreateStruct->style & ARCS_PANEL) && CreatePanel())
        m_panelButton.Create("", kArcButtonStyle, tiny, this, IDC_PANEL_BUTTON);
    return 0;
}

void CArcballRTN::OnSize(UINT nType, int cx, int cy)
{
    CArcball::OnSize(nType, cx, cy);
    SIZE units{};
    UiGetDialogBaseUnits(&units);
    int dx = units.cx;
    int dy = units.cy;
    int h = 11 * dy / 8;
    if (m_resetButton.m_hWnd != nullptr)
        m_resetButton.MoveWindow(2 * dx / 4, cy - h - 2 * dy / 8, 3 * dx, h, TRUE);
    if (m_panelButton.m_hWnd != nullptr) {
        m_panelButton.MoveWindow(cx - 3 * dx - 2 * dx / 4, cy - h - 2 * dy / 8, 3 * dx, h, TRUE);
        layoutPanel();
    }
}

BOOL CArcballRTN::OnCommand(WPARAM wParam, LPARAM lParam)
{
    UINT id = LOWORD(wParam);
    WORD code = HIWORD(wParam);
    switch (id) {
    case IDC_ANGLE_BOX:
    case IDC_POLAR_BOX:
    case IDC_AZIMUTH_BOX:
        // Committed, stepped or typed.
        if (m_panelCreated && (code == 15 || code == 16 || code == 19)) {
            SetFromBoxes();
            return TRUE;
        }
        break;
    case IDC_PANEL_BUTTON:
        if (code == BN_CLICKED && m_panelButton.m_hWnd != nullptr) {
            switchPanel();
            return TRUE;
        }
        break;
    case IDC_RESET_BUTTON:
        if (code == BN_CLICKED) {
            HWND self = m_hWnd;
            Reset();
            UpdateBoxes();
            notify(ARCN_ORIENTATION);
            if (::IsWindow(self))
                redrawNow();
            return TRUE;
        }
        break;
    default:
        break;
    }
    return CArcball::OnCommand(wParam, lParam);
}

void CArcballRTN::OnEnable(BOOL bEnable)
{
    if (bEnable) {
        m_previewRing.SetColours(RGB(255, 0, 0), RGB(0, 0, 255));
    } else {
        const ArcballResources& resources = ArcballGetResources();
        m_previewRing.SetColours(resources.highlight, resources.shadow);
    }
    m_previewRing.Shade(m_lights);
    CArcball::OnEnable(bEnable);
    if (m_resetButton.m_hWnd != nullptr)
        m_resetButton.EnableWindow(bEnable);
    if (m_panelButton.m_hWnd != nullptr) {
        m_panelButton.EnableWindow(bEnable);
        forPanelWindows(arcEnableWindow, bEnable);
    }
}

void CArcballRTN::OnSetFocus(CWnd* pOldWnd)
{
    CArcball::OnSetFocus(pOldWnd);
    HWND last = ::GetNextDlgTabItem(m_hWnd, ::GetWindow(m_hWnd, GW_CHILD), TRUE);
    HWND target = ::GetKeyState(VK_SHIFT) < 0 ? last : ::GetNextDlgTabItem(m_hWnd, last, FALSE);
    if (target != nullptr)
        ::SetFocus(target);
}

LRESULT CArcballRTN::OnNextDlgCtl(WPARAM wParam, LPARAM lParam)
{
    if (lParam != 0) {
        ::SetFocus(reinterpret_cast<HWND>(wParam));
        return 0;
    }
    HWND focus = ::GetFocus();
    if (focus != nullptr && ::IsChild(m_hWnd, focus)) {
        HWND child = focus;
        while (::GetParent(child) != m_hWnd)
            child = ::GetParent(child);
        HWND last = ::GetNextDlgTabItem(m_hWnd, ::GetWindow(m_hWnd, GW_CHILD), TRUE);
        HWND next = ::GetNextDlgTabItem(m_hWnd, child, wParam != 0);
        bool leaves = wParam == 0 ? child == last : next == last;
        if (!leaves && next != nullptr) {
            ::SetFocus(next);
            return 0;
        }
    }
    return ::SendMessage(::GetParent(m_hWnd), WM_NEXTDLGCTL, wParam, lParam);
}

void CArcballRTN::OnPaint()
{
    if (!m_panelShown) {
        CArcball::OnPaint();
        return;
    }
    CPaintDC dc(this);
    ArcballResources& resources = ArcballGetResources();
    resources.Refresh();
    CRect client;
    GetClientRect(&client);
    ::FillRect(dc, &client, resources.faceBrush);
}

BOOL CArcballRTN::OnEraseBkgnd(CDC* pDC)
{
    if (m_panelShown)
        return static_cast<BOOL>(Default());
    return CArcball::OnEraseBkgnd(pDC);
}

void CArcballRTN::OnLButtonDown(UINT nFlags, CPoint point)
{
    if (m_panelShown)
        Default();
    else
        CArcball::OnLButtonDown(nFlags, point);
}

BOOL CArcballRTN::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message)
{
    if (m_panelShown)
        return static_cast<BOOL>(Default());
    return CArcball::OnSetCursor(pWnd, nHitTest, message);
}

void CArcballRTN::OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    if (nIDCtl != static_cast<int>(IDC_PANEL_BUTTON) && nIDCtl != static_cast<int>(IDC_RESET_BUTTON))
        return;
    UINT state = enabled() ? kArcGlyphFlat : kArcGlyphFlat | kArcGlyphDisabled;
    if (lpDrawItemStruct->itemState & ODS_SELECTED)
        state |= kArcGlyphPressed;
    int glyphX = nIDCtl == static_cast<int>(IDC_RESET_BUTTON) ? 0 : kArcGlyphSize;
    BtnDrawBitmapButton(ArcballGetResources().cache, lpDrawItemStruct->hDC, &lpDrawItemStruct->rcItem, IDB_BUTTONS,
                        glyphX, 0, kArcGlyphSize, kArcGlyphSize, state);
}

HBRUSH CArcballRTN::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor)
{
    if (nCtlColor != CTLCOLOR_STATIC)
        return CArcball::OnCtlColor(pDC, pWnd, nCtlColor);
    const ArcballResources& resources = ArcballGetResources();
    pDC->SetBkColor(resources.face);
    return resources.faceBrush;
}
