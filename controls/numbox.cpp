// The number box: value model, public operations, notifications, range warning, context menu.
#include "controls/numbox.h"

#include "controls/fulledit.h"
#include "controls/nbxsettingsdialog.h"
#include "foundation/res.h"
#include "platform/framework/app.h"
#include "platform/framework/msgmap.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

IMPLEMENT_DYNAMIC(WNumbox, CWnd)

BEGIN_MESSAGE_MAP(WNumbox, CWnd)
    ON_WM_SETFOCUS()
    ON_WM_SHOWWINDOW()
    ON_WM_ENABLE()
    ON_WM_CONTEXTMENU()
    ON_MESSAGE(WM_HELP, OnHelpInfo)
    ON_COMMAND(ID_POPUP_EDIT, OnPopupEdit)
    ON_COMMAND(ID_HELP_BOX, OnHelpBox)
    ON_COMMAND(ID_SETTINGS, OnSettings)
    ON_WM_PAINT()
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
    ON_WM_TIMER()
    ON_WM_KEYDOWN()
    ON_WM_KEYUP()
END_MESSAGE_MAP()

namespace {

// Used when the range warning text of the resource library does not take exactly the five
// texts the box passes.
constexpr char kNbxBuiltInWarning[] = "Please enter a value from %s to %s %s.\n\nThe value is now %s %s.";

// The text of a whole number, truncated toward zero.
CString nbxIntegerText(double value)
{
    double whole = std::trunc(value);
    if (whole == 0 || std::isnan(whole))
        whole = 0;
    char text[400];
    std::snprintf(text, sizeof(text), "%.0f", whole);
    return text;
}

} // namespace

WNumbox::WNumbox() = default;

// The owned edits and labels go with their objects; their windows are children of the box or
// items of its parent and go with those.
WNumbox::~WNumbox() = default;

void WNumbox::PostNcDestroy()
{
    delete this;
}

double WNumbox::fromUnit(double value, UnitType unit) const
{
    return unit == -1 ? value : UnitToInternal(unit, m_dResolution, value);
}

double WNumbox::toUnit(double value, UnitType unit) const
{
    return unit == -1 ? value : UnitFromInternal(unit, m_dResolution, value);
}

BOOL WNumbox::Setup(void*, DWORD style, int captionId, int unitsLabelId, int comboId, NbxValidateProc callback)
{
    m_dwStyle = style;
    m_pfnValidate = callback;
    computeLayout();
    // Pages that set their boxes up in their data exchange call this again each time they are
    // shown: the box keeps the inline edit and the caption, units label and combo it already
    // holds (making them anew would destroy the companions it had subclassed).
    if (::IsWindow(m_edit.m_hWnd)) {
        m_edit.MoveWindow(&m_rcEdit);
        return TRUE;
    }
    DWORD editStyle = (style & NBXS_NOAUTOHSCROLL) ? 0x50810000 : 0x50810080;
    if (!m_edit.CreateEx(WS_EX_CLIENTEDGE, "EDIT", "", editStyle, m_rcEdit, this, IDC_INLINE_EDIT))
        return FALSE;
    m_edit.SetOwner(this);
    HWND hParent = ::GetParent(m_hWnd);
    HFONT hFont = reinterpret_cast<HFONT>(::SendMessage(hParent, WM_GETFONT, 0, 0));
    if (hFont != nullptr && ::GetObjectType(hFont) == OBJ_FONT)
        m_edit.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(hFont), 0);
    CWnd* pParent = GetParent();
    if (comboId > 0) {
        m_pCombo = std::make_unique<WNumboxCombo>();
        if (!m_pCombo->SubclassDlgItem(static_cast<UINT>(comboId), pParent)) {
            m_pCombo.reset();
            return FALSE;
        }
        m_pCombo->SetOwner(this);
    }
    if (unitsLabelId > 0) {
        m_pUnitsLabel = std::make_unique<CStatic>();
        if (!m_pUnitsLabel->SubclassDlgItem(static_cast<UINT>(unitsLabelId), pParent)) {
            m_pUnitsLabel.reset();
            return FALSE;
        }
    }
    if (captionId > 0) {
        m_pCaption = std::make_unique<CStatic>();
        if (!m_pCaption->SubclassDlgItem(static_cast<UINT>(captionId), pParent)) {
            m_pCaption.reset();
            return FALSE;
        }
    }
    return TRUE;
}

BOOL WNumbox::SetRange(double minimum, double maximum, double value, const UnitType* units, UnitType unit,
                       double scale, double increment, UnitType convertUnit)
{
    if (scale != 0 && (m_dwStyle & NBXS_FACTOR))
        m_dFactor = scale;
    else if (m_dwStyle & NBXS_SCALEISRES)
        m_dResolution = scale;
    m_dMinimum = fromUnit(minimum, convertUnit);
    m_dMaximum = fromUnit(maximum, convertUnit);
    m_dValue = fromUnit(value, convertUnit);
    m_dIncrement = fromUnit(increment, convertUnit);
    if (units != nullptr) {
        m_pUnits = units;
    } else {
        m_pUnits = UnitGetUnitList(4);
        if (unit != 22)
            unit = 21;
    }
    m_nDefaultUnit = unit;
    if (m_pCombo != nullptr) {
        HWND hParent = ::GetParent(m_pCombo->m_hWnd);
        int comboId = m_pCombo->GetDlgCtrlID();
        // The combo lists this box's units alone: a range set again lists them afresh.
        m_pCombo->SendMessage(CB_RESETCONTENT, 0, 0);
        UnitFillControl(hParent, comboId, m_pUnits, kUnitComboBox | kUnitStyleLong);
        UnitSelectUnit(hParent, comboId, kUnitComboBox | kUnitStyleLong, unit);
    }
    if (unit < 1 || unit > UNIT_LAST)
        return FALSE;
    ApplyUnit(unit);
    return TRUE;
}

BOOL WNumbox::SetValue(double value, UnitType unit)
{
    return ShowValue(fromUnit(value, unit));
}

double WNumbox::GetValue(UnitType unit)
{
    if (!(m_dwStyle & NBXS_NORANGE)) {
        double value = ReadText(TRUE);
        if (value < m_dMinimum)
            value = m_dMinimum;
        if (value > m_dMaximum)
            value = m_dMaximum;
        m_dValue = value;
    }
    return toUnit(m_dValue, unit);
}

void WNumbox::SetMinimum(double value, UnitType unit)
{
    m_dMinimum = fromUnit(value, unit);
    ShowValue(m_dValue);
}

void WNumbox::SetMaximum(double value, UnitType unit)
{
    m_dMaximum = fromUnit(value, unit);
    ShowValue(m_dValue);
}

double WNumbox::GetMinimum(UnitType unit) const
{
    return toUnit(m_dMinimum, unit);
}

double WNumbox::GetMaximum(UnitType unit) const
{
    return toUnit(m_dMaximum, unit);
}

void WNumbox::SetIncrement(double value, UnitType unit)
{
    double increment = fromUnit(value, unit);
    if (increment < 0)
        increment = 0;
    if (increment > m_dMaximum)
        increment = m_dMaximum;
    m_dIncrement = increment;
}

double WNumbox::GetIncrement(UnitType unit) const
{
    if (m_dIncrement != 0)
        return toUnit(m_dIncrement, unit);
    return toUnit(UnitToInternal(m_nUnit, m_dResolution, defaultStep()), unit);
}

double WNumbox::defaultStep() const
{
    if (m_nUnit == UNIT_NONE)
        return 1.0;
    int column = (m_dwStyle & NBXS_LARGESTEP) ? 2 : (m_dwStyle & NBXS_MEDIUMSTEP) ? 1 : 0;
    // The foundation keeps the steps of the units; one step up from zero shows it.
    double internal = 0;
    UnitNudge(m_nUnit, &internal, column, 1, TRUE, m_dResolution, 1.0);
    return UnitFromInternal(m_nUnit, m_dResolution, internal);
}

void WNumbox::SetPrecision(int decimals)
{
    m_nPrecision = decimals;
    ShowValue(m_dValue);
}

BOOL WNumbox::SetScale(int code, double value)
{
    if (code == SCALE_FACTOR)
        m_dFactor = value == 0 ? 1.0 : value;
    else if (code == SCALE_RESOLUTION)
        m_dResolution = value;
    ShowValue(m_dValue);
    return TRUE;
}

double WNumbox::GetScale(int code) const
{
    if (code == SCALE_FACTOR)
        return m_dFactor;
    if (code == SCALE_RESOLUTION)
        return m_dResolution;
    return -1.0;
}

BOOL WNumbox::SetUnit(UnitType unit)
{
    if (unit < 1 || unit > 21)
        return FALSE;
    return ApplyUnit(unit);
}

BOOL WNumbox::SetUnitFromCombo(int comboId)
{
    HWND hDialog = ::GetParent(m_hWnd);
    int id = comboId;
    if (id == 0) {
        if (m_pCombo == nullptr)
            return FALSE;
        hDialog = ::GetParent(m_pCombo->m_hWnd);
        id = m_pCombo->GetDlgCtrlID();
    }
    UnitType unit = UnitGetSelectedUnit(hDialog, id, m_pUnits, kUnitComboBox);
    if (unit < 1 || unit > 21)
        return FALSE;
    return ApplyUnit(unit);
}

BOOL WNumbox::ApplyUnit(UnitType unit)
{
    m_nUnit = unit;
    ShowValue(m_dValue);
    if (m_pUnitsLabel != nullptr)
        m_pUnitsLabel->SetWindowText(UnitGetName(unit, (m_dwStyle & NBXS_SHORTUNITNAME) ? 4 : 1));
    if (m_pCombo != nullptr)
        UnitSelectUnit(::GetParent(m_pCombo->m_hWnd), m_pCombo->GetDlgCtrlID(), kUnitComboBox | kUnitStyleLong, unit);
    return TRUE;
}

std::vector<CWnd*> WNumbox::companions()
{
    std::vector<CWnd*> windows;
    for (CWnd* pWnd : {static_cast<CWnd*>(&m_edit), static_cast<CWnd*>(m_pCaption.get()),
                       static_cast<CWnd*>(m_pUnitsLabel.get()), static_cast<CWnd*>(m_pCombo.get())})
        if (pWnd != nullptr && pWnd->m_hWnd != nullptr)
            windows.push_back(pWnd);
    return windows;
}

void WNumbox::Enable(BOOL enable)
{
    EnableWindow(enable);
    for (CWnd* pWnd : companions())
        pWnd->EnableWindow(enable);
    Invalidate();
}

BOOL WNumbox::Show(int cmdShow)
{
    BOOL result = ShowWindow(cmdShow);
    for (CWnd* pWnd : companions())
        pWnd->ShowWindow(cmdShow);
    Invalidate();
    return result;
}

void WNumbox::SetValueShown(BOOL shown)
{
    if (shown) {
        m_bValueShown = TRUE;
        ShowValue(m_dValue);
    } else {
        m_edit.SetWindowText("");
        m_bValueShown = FALSE;
    }
}

void WNumbox::LimitText(int count)
{
    m_nTextLimit = count;
    m_edit.LimitText(count);
}

void WNumbox::GetText(CString& text) const
{
    text.Empty();
    if (m_edit.m_hWnd != nullptr)
        m_edit.GetWindowText(text);
}

void WNumbox::SetSel(int start, int end, BOOL noScroll)
{
    m_edit.SendMessage(EM_SETSEL, static_cast<WPARAM>(start), static_cast<LPARAM>(end));
    if (!noScroll)
        m_edit.SendMessage(EM_SCROLLCARET);
}

BOOL WNumbox::GetCaptionText(CString& text) const
{
    text.Empty();
    if (m_pCaption == nullptr)
        return FALSE;
    CString label;
    m_pCaption->GetWindowText(label);
    std::string s(static_cast<LPCSTR>(label));
    // Each removal keeps the length: the rest moves left and a blank fills the end.
    for (char c : {'&', ':'}) {
        size_t at = s.find(c);
        if (at != std::string::npos) {
            s.erase(at, 1);
            s += ' ';
        }
    }
    text = s.c_str();
    return TRUE;
}

CString WNumbox::FormatValue(double value) const
{
    if ((m_dwStyle & NBXS_FACTOR) && m_dFactor != 1.0)
        value *= m_dFactor;
    if (m_nUnit == UNIT_NONE)
        return nbxIntegerText(value);
    LPCSTR text = UnitFormatValue(value, m_nUnit, m_dResolution, m_nPrecision);
    return text != nullptr ? text : "";
}

BOOL WNumbox::ShowValue(double value)
{
    m_dValue = value;
    if (!(m_dwStyle & NBXS_NORANGE))
        Validate(value);
    if (m_edit.m_hWnd != nullptr)
        m_edit.SetWindowText(FormatValue(m_dValue));
    return TRUE;
}

BOOL WNumbox::Validate(double value)
{
    double result = value;
    BOOL inRange;
    if (m_pfnValidate != nullptr) {
        double scale = (m_dwStyle & NBXS_FACTOR) ? m_dFactor : (m_dwStyle & NBXS_SCALEISRES) ? m_dResolution : 0;
        inRange = m_pfnValidate(&result, m_nUnit, static_cast<int>(scale)) != 0;
    } else {
        if (result < m_dMinimum)
            result = m_dMinimum;
        if (result >= m_dMaximum)
            result = m_dMaximum;
        inRange = result == value;
    }
    m_bOutOfRange = !inRange;
    if (!(m_dwStyle & NBXS_NORANGE))
        m_dValue = result;
    if (!inRange && !m_bWarningOpen) {
        m_bWarningOpen = TRUE;
        if ((m_dwStyle & NBXS_WARN) && !m_bTracking && !m_bKeyRepeat)
            showRangeWarning();
        m_bWarningOpen = FALSE;
    }
    return inRange;
}

void WNumbox::showRangeWarning()
{
    CString caption = ResLoadString(IDS_RANGE_CAPTION);
    CString name;
    GetCaptionText(name);
    caption += name;
    std::string unitName = UnitGetName(m_nUnit, 1);
    auto number = [this](double v) -> std::string {
        LPCSTR text = UnitFormatValue(v, m_nUnit, m_dResolution, m_nPrecision);
        return text != nullptr ? text : "";
    };
    const std::string args[5] = {number(m_dMinimum), number(m_dMaximum), unitName, number(m_dValue), unitName};
    std::string text;
    if (ResFormatStrings(ResLoadString(IDS_RANGE_WARNING), args, 5, &text) < 0)
        ResFormatStrings(kNbxBuiltInWarning, args, 5, &text);
    ::MessageBox(::GetParent(m_hWnd), text.c_str(), caption, MB_ICONEXCLAMATION | MB_OK);
}

double WNumbox::ParseText(LPCSTR text, BOOL toInternal) const
{
    double number = 0;
    if (!UnitParseText(text, m_nUnit, &number))
        number = 0;
    if (toInternal)
        number = UnitToInternal(m_nUnit, m_dResolution, number);
    if ((m_dwStyle & NBXS_FACTOR) && m_dFactor != 1.0 && m_dFactor != 0)
        number /= m_dFactor;
    return number;
}

double WNumbox::ReadText(BOOL toInternal) const
{
    CString text;
    GetText(text);
    return ParseText(text, toInternal);
}

void WNumbox::Step(int count)
{
    if (!m_bValueShown)
        return;
    double number = ReadText(FALSE);
    double step = UnitFromInternal(m_nUnit, m_dResolution, m_dIncrement);
    if (step == 0)
        step = defaultStep();
    double multiplier = m_bDragging ? count : m_nDirection * (m_nElapsed >= 3000 ? 10 : 1);
    ShowValue(UnitToInternal(m_nUnit, m_dResolution, number + multiplier * step));
    if (!m_bDragging)
        Notify(NBXN_STEP);
}

void WNumbox::Notify(WORD code)
{
    HWND hParent = ::GetParent(m_hWnd);
    if (hParent != nullptr)
        ::SendMessage(hParent, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), code), reinterpret_cast<LPARAM>(m_hWnd));
}

LRESULT WNumbox::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The units submenu's commands are the unit codes themselves.
    if (message == WM_COMMAND) {
        if ((wParam >= 1 && wParam <= 9) || wParam == 12 || wParam == 13) {
            if (SetUnit(static_cast<UnitType>(wParam))) {
                m_bFollowDefault = FALSE;
                Notify(NBXN_UNITCHANGED);
            }
        } else if (wParam == ID_DEFAULT_UNIT) {
            m_bFollowDefault = TRUE;
            if (ApplyUnit(m_nDefaultUnit))
                Notify(NBXN_UNITCHANGED);
        }
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

void WNumbox::OnSetFocus(CWnd*)
{
    Default();
    if (m_edit.m_hWnd == nullptr)
        return;
    m_edit.SetFocus();
    SetSel(0, -1, FALSE);
}

void WNumbox::OnShowWindow(BOOL bShow, UINT)
{
    Default();
    if (m_edit.m_hWnd != nullptr)
        m_edit.ShowWindow(bShow ? SW_SHOW : SW_HIDE);
}

void WNumbox::OnEnable(BOOL bEnable)
{
    Default();
    if (m_edit.m_hWnd != nullptr)
        m_edit.EnableWindow(bEnable);
    Invalidate();
}

HMENU WNumbox::MakeContextMenu()
{
    HMENU hMenu = ::LoadMenu(AfxGetResourceHandle(), MAKEINTRESOURCE(IDR_CONTEXT_MENU));
    HMENU hPopup = hMenu != nullptr ? ::GetSubMenu(hMenu, 0) : nullptr;
    if (hPopup == nullptr) {
        if (hMenu != nullptr)
            ::DestroyMenu(hMenu);
        return nullptr;
    }
    if ((m_dwStyle & NBXS_NOUNITMENU) || m_nUnit == 21 || m_nUnit == 22) {
        ::DeleteMenu(hPopup, 2, MF_BYPOSITION);
    } else {
        HMENU hUnits = ::GetSubMenu(hPopup, 2);
        if (hUnits != nullptr) {
            ::DeleteMenu(hUnits, 0, MF_BYPOSITION);
            if (m_dwStyle & NBXS_DEFAULTUNIT) {
                ::AppendMenu(hUnits, MF_STRING, ID_DEFAULT_UNIT, ResLoadString(IDS_DEFAULT_UNIT));
                ::AppendMenu(hUnits, MF_SEPARATOR, 0, nullptr);
            }
            for (const UnitType* unit = m_pUnits; unit != nullptr && *unit >= 0; ++unit)
                ::AppendMenu(hUnits, MF_STRING, static_cast<UINT_PTR>(*unit), UnitGetName(*unit, 1));
            if ((m_dwStyle & NBXS_DEFAULTUNIT) && (m_nUnit == m_nDefaultUnit || m_bFollowDefault)) {
                ::CheckMenuItem(hUnits, ID_DEFAULT_UNIT, MF_BYCOMMAND | MF_CHECKED);
                m_bFollowDefault = TRUE;
            } else {
                ::CheckMenuItem(hUnits, static_cast<UINT>(m_nUnit), MF_BYCOMMAND | MF_CHECKED);
                m_bFollowDefault = FALSE;
            }
        }
    }
    if (m_dwStyle & NBXS_NOPOPUPEDIT)
        ::DeleteMenu(hPopup, ID_POPUP_EDIT, MF_BYCOMMAND);
    return hMenu;
}

void WNumbox::OnContextMenu(CWnd*, CPoint pos)
{
    if (::GetCapture() != nullptr)
        return;
    HWND hBox = m_hWnd;
    SetFocus();
    if (!::IsWindow(hBox))
        return;
    HMENU hMenu = MakeContextMenu();
    if (hMenu == nullptr)
        return;
    // The keyboard's menu key gives no position: the menu opens over the inline edit.
    if (pos.x == -1 || pos.y == -1 || pos.x == 0xFFFF || pos.y == 0xFFFF) {
        RECT rect;
        m_edit.GetWindowRect(&rect);
        pos.x = (rect.left + rect.right) / 2;
        pos.y = (rect.top + rect.bottom) / 2;
    }
    ::TrackPopupMenu(::GetSubMenu(hMenu, 0), TPM_RIGHTBUTTON, pos.x, pos.y, 0, hBox, nullptr);
    ::DestroyMenu(hMenu);
}

LRESULT WNumbox::OnHelpInfo(WPARAM wParam, LPARAM lParam)
{
    HELPINFO* info = reinterpret_cast<HELPINFO*>(lParam);
    if (info != nullptr) {
        info->iCtrlId = GetDlgCtrlID();
        info->hItemHandle = m_hWnd;
    }
    ::SendMessage(::GetParent(m_hWnd), WM_HELP, wParam, lParam);
    return 0;
}

void WNumbox::OnHelpBox()
{
    HELPINFO info{};
    info.cbSize = sizeof(info);
    info.iContextType = HELPINFO_WINDOW;
    SendMessage(WM_HELP, 0, reinterpret_cast<LPARAM>(&info));
}

void WNumbox::OnSettings()
{
    WNbxSettingsDialog dialog;
    dialog.SetNumbox(this);
    dialog.DoModal();
}

void WNumbox::OnPopupEdit()
{
    m_pFullEdit = std::make_unique<WFullEdit>();
    m_pFullEdit->SetOwner(this);
    CWnd* pParent = GetParent();
    RECT client;
    pParent->GetClientRect(&client);
    RECT rect;
    m_edit.GetWindowRect(&rect);
    pParent->ScreenToClient(&rect);
    int width = rect.right - rect.left;
    int height = rect.bottom - rect.top;
    if (rect.right + width > client.right) {
        int spinWidth = m_rcSpin.right - m_rcSpin.left;
        rect.right += spinWidth;
        rect.left += spinWidth - width;
        if (rect.left < client.left + 4)
            rect.left = client.left + 4;
    } else {
        rect.right += width;
    }
    if (rect.bottom + height + 1 > client.bottom)
        ::OffsetRect(&rect, 0, -(height + 1));
    else
        ::OffsetRect(&rect, 0, height + 1);
    pParent->ClientToScreen(&rect);
    if (!m_pFullEdit->CreateEx(0, "Edit", "", 0xD0800080, rect.left, rect.top, rect.right - rect.left,
                               rect.bottom - rect.top, pParent->m_hWnd, nullptr)) {
        m_pFullEdit.reset();
        return;
    }
    m_pFullEdit->SetFocus();
    HFONT hFont = reinterpret_cast<HFONT>(pParent->SendMessage(WM_GETFONT));
    if (hFont != nullptr && ::GetObjectType(hFont) == OBJ_FONT)
        m_pFullEdit->SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(hFont), 0);
    m_pFullEdit->LimitText(m_nTextLimit);
    CString text;
    GetText(text);
    m_pFullEdit->SetWindowText(text);
}
