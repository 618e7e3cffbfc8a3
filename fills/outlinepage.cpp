#include "fills/outlinepage.h"

#include "colourui/colourui.h"
#include "controls/nbx.h"
#include "fills/fillui.h"
#include "fills/outlinepickers.h"
#include "fills/pendialog.h"
#include "fills/penresources.h"
#include "foundation/cfg.h"
#include "foundation/look3d.h"
#include "foundation/units.h"
#include "platform/framework/msgmap.h"
#include "platform/window/dialog.h"

#include <cmath>
#include <cstring>

namespace {

constexpr UnitType kPageWorldUnit = 21;
constexpr double kPageWidthMin = 12.7;
constexpr double kPageWidthMax = 9144000;
constexpr double kPageWidthStep = 254;
constexpr int kPageWidthPrecision = 5;
// The no-outline toggle's picture: a 16 by 16 cell of the button bitmap.
constexpr UINT kPageToggleBitmap = 21520;
constexpr UINT kPageTogglePressed = 34;
constexpr UINT kPageToggleReleased = 32;

// The controls the no-outline state disables.
constexpr int kPageOutlineControls[] = {
    WOutlinePage::IDC_WIDTH,       WOutlinePage::IDC_WIDTH_UNITS, WOutlinePage::IDC_COLOR,
    WOutlinePage::IDC_DASH,        WOutlinePage::IDC_START_ARROW, WOutlinePage::IDC_END_ARROW,
    WOutlinePage::IDC_BEHIND_FILL, WOutlinePage::IDC_FOLLOWS_MATRIX, WOutlinePage::IDC_EDIT,
};

WORD pageKind(const OutlineRecord& record)
{
    return static_cast<WORD>(record.flags & OutlineKindMask);
}

} // namespace

IMPLEMENT_DYNAMIC(WOutlinePage, WPropertyPage)

BEGIN_MESSAGE_MAP(WOutlinePage, WPropertyPage)
    ON_MESSAGE(WM_OUTLINE_REFRESH, OnRefresh)
    ON_WM_DRAWITEM()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

WOutlinePage::WOutlinePage() : WPropertyPage(IDD, 0)
{
    MatSetIdentity(&m_matrix);
    std::memset(&m_record, 0, sizeof m_record);
    m_record.flags = OutlineKindSolid;
    m_record.width = 762;
    m_record.stretch = 100;
    MatSetIdentity(&m_record.penMatrix);
    m_record.color.model = ClrModelCMYK;
    m_record.color.paletteType = ClrPaletteUser;
    m_record.color.comp[3] = 100;
    PSOptionsInit(&m_record.psOptions);
    (void)PenDlgResourcesStart();
}

void WOutlinePage::SetOutline(CWnd* pHost, FillAttrContext* pContext, const OutlineRecord* pRecord)
{
    m_pHost = pHost;
    m_pContext = pContext;
    if (pRecord)
        m_record = *pRecord;
    m_nUnitCode = 19;
    MatSetIdentity(&m_matrix);
}

BOOL WOutlinePage::OnInitDialog()
{
    WPropertyPage::OnInitDialog();
    NbxSetup(m_hWnd, IDC_WIDTH, 208, -1, -1, IDC_WIDTH_UNITS, nullptr);
    if (colorContext())
        ClrSetupColorButton(colorContext(), m_hWnd, IDC_COLOR, &m_record.color, 0, FALSE);
    SendMessage(WM_OUTLINE_REFRESH, 0, 0);
    return TRUE;
}

void WOutlinePage::OnDestroy()
{
    if (colorContext())
        ClrFreeColorButton(m_hWnd, IDC_COLOR);
    WPropertyPage::OnDestroy();
}

BOOL WOutlinePage::setUpWidthBox()
{
    BYTE unit = m_pContext ? m_pContext->widthUnit : m_nWidthUnit;
    if (!NbxSetRange(m_hWnd, IDC_WIDTH, kPageWidthMin, kPageWidthMax, m_record.width, UnitGetUnitList(1),
                     unit == 255 ? 1 : unit, 0, kPageWidthStep, kPageWorldUnit))
        return FALSE;
    NbxSetPrecision(m_hWnd, IDC_WIDTH, kPageWidthPrecision);
    return TRUE;
}

void WOutlinePage::showOptions()
{
    CheckDlgButton(IDC_BEHIND_FILL, (m_record.flags & OutlineBehindFill) ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_FOLLOWS_MATRIX, (m_record.flags & OutlineFollowsPenMatrix) ? BST_CHECKED : BST_UNCHECKED);
    for (int id : {IDC_START_ARROW, IDC_END_ARROW, IDC_DASH})
        ::InvalidateRect(::GetDlgItem(m_hWnd, id), nullptr, FALSE);
    if (colorContext())
        ClrSetColorButtonColor(m_hWnd, IDC_COLOR, &m_record.color);
}

LRESULT WOutlinePage::OnRefresh(WPARAM wParam, LPARAM)
{
    if (wParam == kHideApply)
        ::ShowWindow(::GetDlgItem(m_hWnd, IDC_APPLY), SW_HIDE);
    if (m_bRefreshLock)
        return 0;
    BeforeRefresh();
    showOptions();
    if (!setUpWidthBox())
        return 0;
    // The no-outline state follows the record, so a record with an outline enables the controls
    // a former none record left disabled.
    setNoOutline(pageKind(m_record) == OutlineKindNone);
    return 1;
}

void WOutlinePage::setNoOutline(BOOL bNoOutline)
{
    m_bNoOutline = bNoOutline;
    for (int id : kPageOutlineControls)
        ::EnableWindow(::GetDlgItem(m_hWnd, id), !bNoOutline);
    ::InvalidateRect(::GetDlgItem(m_hWnd, IDC_NO_OUTLINE), nullptr, FALSE);
}

void WOutlinePage::markModified()
{
    SetModified(TRUE);
    ::EnableWindow(::GetDlgItem(m_hWnd, IDC_APPLY), TRUE);
}

void WOutlinePage::readControls(BOOL bRound)
{
    double width = NbxGetValue(m_hWnd, IDC_WIDTH, kPageWorldUnit);
    m_record.width = static_cast<LONG>(bRound ? std::lround(width) : std::trunc(width));
    m_nWidthUnit = static_cast<BYTE>(NbxGetUnit(m_hWnd, IDC_WIDTH));
    if (m_pContext)
        m_pContext->widthUnit = m_nWidthUnit;
    WORD options = 0;
    if (IsDlgButtonChecked(IDC_BEHIND_FILL) == BST_CHECKED)
        options |= OutlineBehindFill;
    if (IsDlgButtonChecked(IDC_FOLLOWS_MATRIX) == BST_CHECKED)
        options |= OutlineFollowsPenMatrix;
    m_record.flags = static_cast<WORD>((m_record.flags & ~(OutlineBehindFill | OutlineFollowsPenMatrix)) | options);
}

BOOL WOutlinePage::ApplyPage()
{
    if (!IsModified())
        return FALSE;
    readControls(TRUE);
    if (m_bNoOutline)
        m_record.flags = static_cast<WORD>((m_record.flags & ~(OutlineKindSolid | OutlineKindDashed)) | OutlineKindNone);
    else if (pageKind(m_record) == OutlineKindNone)
        m_record.flags = static_cast<WORD>((m_record.flags & ~OutlineKindMask) |
                                           (m_record.dashCount ? OutlineKindDashed : OutlineKindSolid));
    Apply();
    ::EnableWindow(::GetDlgItem(m_hWnd, IDC_APPLY), FALSE);
    SetModified(FALSE);
    return TRUE;
}

void WOutlinePage::OnOK()
{
    ApplyPage();
}

void WOutlinePage::editPen()
{
    readControls(FALSE);
    if (pageKind(m_record) == OutlineKindNone && m_record.dashCount)
        m_record.flags = static_cast<WORD>((m_record.flags & ~OutlineKindMask) | OutlineKindDashed);
    WORD savedFlags = m_record.flags;
    if (!PenDialogRun(m_hWnd, m_pContext, &m_record)) {
        m_record.flags = savedFlags;
        return;
    }
    if (pageKind(m_record) == OutlineKindSolid)
        m_record.dashCount = 0;
    showOptions();
    (void)setUpWidthBox();
}

BOOL WOutlinePage::OnCommand(WPARAM wParam, LPARAM lParam)
{
    int id = LOWORD(wParam);
    WORD code = HIWORD(wParam);
    switch (id) {
    case IDC_WIDTH:
        if (code == NBXN_COMMIT || code == NBXN_UNITCHANGED || code == NBXN_TYPED)
            markModified();
        return TRUE;
    case IDC_APPLY:
    case IDOK:
        ApplyPage();
        return TRUE;
    case IDC_BEHIND_FILL:
    case IDC_FOLLOWS_MATRIX:
        break;
    case IDC_COLOR:
        if (colorContext())
            ClrColorButtonCommand(colorContext(), m_hWnd, static_cast<DWORD>(wParam), 0, nullptr, &m_record.color,
                                  reinterpret_cast<BYTE*>(&m_record.psOptions), FillColorPickerHelpId);
        break;
    case IDC_DASH: {
        RECT anchor = {};
        ::GetWindowRect(::GetDlgItem(m_hWnd, IDC_DASH), &anchor);
        ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&anchor), 2);
        if (DashPickerRun(&anchor, m_hWnd, &m_record) >= 0)
            ::InvalidateRect(::GetDlgItem(m_hWnd, IDC_DASH), nullptr, FALSE);
        break;
    }
    case IDC_START_ARROW:
    case IDC_END_ARROW:
        (void)ArrowPickerRun(m_hWnd, &m_record, id == IDC_START_ARROW, id);
        break;
    case IDC_EDIT:
        editPen();
        break;
    case IDC_NO_OUTLINE:
        setNoOutline(!m_bNoOutline);
        break;
    default:
        return WPropertyPage::OnCommand(wParam, lParam);
    }
    markModified();
    return TRUE;
}

void WOutlinePage::OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT item)
{
    if (item->CtlType != ODT_BUTTON || !(item->itemAction & (ODA_DRAWENTIRE | ODA_SELECT)))
        return;
    bool selecting = (item->itemAction & ODA_SELECT) && (item->itemState & ODS_SELECTED);
    if (nIDCtl == IDC_NO_OUTLINE) {
        // A press shows the state the click will give.
        bool shown = selecting ? !m_bNoOutline : m_bNoOutline != FALSE;
        if (m_pContext)
            BtnDrawBitmapButton(m_pContext->buttonCache, item->hDC, &item->rcItem, kPageToggleBitmap, 96, 16, 16, 16,
                                shown ? kPageTogglePressed : kPageToggleReleased);
        return;
    }
    OutlineButtonContent content;
    RECT face = item->rcItem;
    face.left -= 1;
    face.bottom += 1;
    if (nIDCtl == IDC_DASH) {
        content = OutlineButtonContent::Dash;
        face.right += 1;
    } else if (nIDCtl == IDC_START_ARROW) {
        content = OutlineButtonContent::StartArrow;
    } else if (nIDCtl == IDC_END_ARROW) {
        content = OutlineButtonContent::EndArrow;
        face.right += 1;
    } else {
        return;
    }
    RECT inner = {};
    BtnDrawFace(item->hDC, &face, &inner, selecting ? UINT{BTN_PRESSED} : 0u);
    inner = face;
    int inset = CfgGet3DLook(0) ? 3 : 1;
    InflateRect(&inner, -inset, -inset);
    // The page's dash button shows the record's dash whatever its kind.
    DrawOutlineButtonContent(item->hDC, &inner, content, &m_record, m_record.dashCount, selecting);
}
