// CPageTabs: the tab-stop page of the paragraph sheet.
#include "textui/paratabs.h"

#include "controls/nbx.h"
#include "foundation/res.h"
#include "platform/framework/msgmap.h"
#include "platform/window/commctrl.h"
#include "platform/window/controls.h"
#include "platform/window/dialog.h"
#include "platform/window/winuser.h"
#include "textui/parasheet.h"
#include "textui/textui_internal.h"
#include "text/textlimits.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr DWORD kRepeatBoxStyle = 560;
constexpr double kMaxPosition = kTxtMaxLength;
constexpr double kPositionStep = 2540;
constexpr LONG kStartRepeat = 127000;
constexpr UnitType kLengthUnits[] = {1, 2, 3, 4, 12, 13, -1};
constexpr int kMaxRepeats = 32;
constexpr int kPositionTextLimit = 11;
constexpr WORD kFirstLeaderChar = 32;
constexpr WORD kLastLeaderChar = 126;
constexpr LONG kMaxLeaderSpacing = kTxtMaxLeaderSpacing;

// Kinds of the radio buttons 236 to 239.
constexpr LONG kButtonKinds[] = {0, 2, 1, 3};

} // namespace

IMPLEMENT_DYNCREATE(CPageTabs, WPropertyPage)

// clang-format off
BEGIN_MESSAGE_MAP(CPageTabs, WPropertyPage)
    ON_BN_CLICKED(IDC_SET, OnSet)
    ON_BN_CLICKED(IDC_CLEAR, OnClear)
    ON_BN_CLICKED(IDC_CLEAR_ALL, OnClearAll)
    ON_BN_CLICKED(IDC_REPEAT_BUTTON, OnRepeat)
    ON_BN_CLICKED(IDC_LEADER, OnLeader)
    ON_CBN_SELCHANGE(IDC_UNITS, OnUnitChange)
    ON_CBN_SELCHANGE(IDC_POSITION, OnPositionSelect)
    ON_CONTROL(CBN_EDITUPDATE, IDC_POSITION, OnPositionEdit)
    ON_EN_CHANGE(IDC_LEADER_CHAR, OnLeaderCharChange)
    ON_EN_CHANGE(IDC_LEADER_SPACING, OnLeaderSpacingChange)
    ON_WM_HSCROLL()
    ON_MESSAGE(RULER_NOTIFY, OnRulerNotify)
    ON_WM_DRAWITEM()
END_MESSAGE_MAP()
// clang-format on

CPageTabs::CPageTabs() : WPropertyPage(IDD, 0) {}

CPageTabs::CPageTabs(CPSheetPara* pSheet) : WPropertyPage(IDD, 0), m_pSheet(pSheet) {}

LONG CPageTabs::KindOfButton(int nId)
{
    if (nId < IDC_KIND_LEFT || nId > IDC_KIND_LAST)
        return -1;
    return kButtonKinds[nId - IDC_KIND_LEFT];
}

int CPageTabs::ButtonOfKind(LONG nKind)
{
    for (int nId = IDC_KIND_LEFT; nId <= IDC_KIND_LAST; ++nId)
        if (kButtonKinds[nId - IDC_KIND_LEFT] == nKind)
            return nId;
    return IDC_KIND_LEFT;
}

TextAttrSet& CPageTabs::block()
{
    return m_pData->result;
}

UnitType CPageTabs::unit() const
{
    return NbxGetUnit(m_hWnd, IDC_REPEAT);
}

int CPageTabs::FindNearTab(const TextAttrSet& block, LONG nPosition)
{
    const int nCount = block.tabCount;
    for (int i = 0; i < nCount && i < kTxtMaxTabStops; ++i) {
        const LONG nDistance = std::labs(block.tabStops[i].position - nPosition);
        if (nDistance > SameStopDistance)
            continue;
        if (i + 1 < nCount && std::labs(block.tabStops[i + 1].position - nPosition) < nDistance)
            return i + 1;
        return i;
    }
    return -1;
}

int CPageTabs::InsertTab(LONG nPosition, LONG nKind, LONG nLeader)
{
    TextAttrSet& set = block();
    const int nCount = set.tabCount;
    int nIndex = nCount;
    for (int i = 0; i < nCount; ++i) {
        if (set.tabStops[i].position == nPosition) {
            nIndex = i;
            break;
        }
        if (set.tabStops[i].position > nPosition) {
            nIndex = i;
            break;
        }
    }
    const bool bExisting = nIndex < nCount && set.tabStops[nIndex].position == nPosition;
    // A full block takes no new stop, wherever it would go.
    if (!bExisting && nCount >= kTxtMaxTabStops) {
        char szText[256] = {};
        LPCSTR pszFormat = ResLoadString(IDS_TOO_MANY);
        std::snprintf(szText, sizeof szText, pszFormat ? pszFormat : "%d", static_cast<int>(kTxtMaxTabStops));
        const CString strCaption = ResLoadString(IDS_CAPTION);
        ::MessageBox(m_hWnd, szText, strCaption, MB_OK | MB_ICONWARNING);
        return -1;
    }
    if (!bExisting) {
        for (int i = nCount; i > nIndex; --i)
            set.tabStops[i] = set.tabStops[i - 1];
        set.tabCount = static_cast<SHORT>(nCount + 1);
        set.tabStops[nIndex].position = nPosition;
        set.tabStops[nIndex].leader = nLeader;
        LPCSTR pszText = UnitFormat(nPosition, unit(), 0.0);
        ::SendDlgItemMessage(m_hWnd, IDC_POSITION, CB_INSERTSTRING, static_cast<WPARAM>(nIndex),
                             reinterpret_cast<LPARAM>(pszText ? pszText : ""));
        ::EnableWindow(::GetDlgItem(m_hWnd, IDC_CLEAR_ALL), TRUE);
    }
    set.tabStops[nIndex].kind = nKind;
    return nIndex;
}

void CPageTabs::DeleteTab(int nIndex, int* pCurrent)
{
    ::SendDlgItemMessage(m_hWnd, IDC_POSITION, CB_DELETESTRING, static_cast<WPARAM>(nIndex), 0);
    TextAttrSet& set = block();
    if (nIndex >= 0 && nIndex < set.tabCount) {
        if (pCurrent && *pCurrent == nIndex)
            *pCurrent = -1;
        for (int i = nIndex; i + 1 < set.tabCount; ++i)
            set.tabStops[i] = set.tabStops[i + 1];
        set.tabCount = static_cast<SHORT>(set.tabCount - 1);
        set.tabStops[set.tabCount] = TextTabStop{};
    }
    ::EnableWindow(::GetDlgItem(m_hWnd, IDC_CLEAR_ALL), set.tabCount > 0);
}

void CPageTabs::RepeatTabs(LONG nSpacing, int* pCurrent, LONG nKind, LONG nLeader)
{
    if (nSpacing <= 0)
        return;
    const LONG nLast = std::min<LONG>(static_cast<LONG>(kMaxPosition) / nSpacing, kMaxRepeats);
    for (LONG i = 1; i <= nLast; ++i) {
        const LONG nPosition = i * nSpacing;
        const int nNear = FindNearTab(block(), nPosition);
        if (nNear >= 0)
            DeleteTab(nNear, pCurrent);
        if (InsertTab(nPosition, nKind, nLeader) < 0)
            break;
    }
}

BOOL CPageTabs::OnInitDialog()
{
    WPropertyPage::OnInitDialog();
    if (!m_pSheet)
        return FALSE;
    m_pData = &m_pSheet->Data();
    m_bInitialising = true;
    TextAttrSet& set = block();
    if (!NbxSetup(m_hWnd, IDC_REPEAT, kRepeatBoxStyle, 0, 0, IDC_UNITS, nullptr) ||
        !NbxSetup(m_hWnd, IDC_LEADER_CODE, kTextBoxStyle, 0, 0, 0, nullptr)) {
        m_bInitialising = false;
        return TRUE;
    }
    if (m_pData->nSharedUnit == 0)
        m_pData->nSharedUnit = m_pData->nUnit;
    NbxSetRange(m_hWnd, IDC_REPEAT, 0, kMaxPosition, kStartRepeat, kLengthUnits, m_pData->nSharedUnit, 0,
                kPositionStep, kTextUnitWorld);
    ::SendDlgItemMessage(m_hWnd, IDC_POSITION, CB_LIMITTEXT, kPositionTextLimit, 0);
    ::CheckRadioButton(m_hWnd, IDC_KIND_LEFT, IDC_KIND_LAST, IDC_KIND_LEFT);
    m_nKind = 0;
    m_nCurrent = -1;
    if (!(m_pData->input.marks & kTxtMarkTabs)) {
        set.tabCount = 0;
        set.tabOption = 0;
        set.decimalTabChar = 0;
        set.tabSpare = 0;
        std::memset(set.tabStops, 0, sizeof set.tabStops);
    }
    if (set.tabCount < 0 || set.tabCount > kTxtMaxTabStops)
        set.tabCount = 0;
    fillList();
    updateButtons();
    ::EnableWindow(::GetDlgItem(m_hWnd, IDC_CLEAR_ALL), set.tabCount > 0);

    // The leader character is decimalTabChar's word of the block, its spacing tabOption's.
    if (set.decimalTabChar < kFirstLeaderChar || set.decimalTabChar > kLastLeaderChar)
        set.decimalTabChar = kFirstLeaderChar;
    const char szChar[2] = {static_cast<char>(set.decimalTabChar), 0};
    ::SetDlgItemText(m_hWnd, IDC_LEADER_CHAR, szChar);
    NbxSetRange(m_hWnd, IDC_LEADER_CODE, kFirstLeaderChar, kLastLeaderChar, set.decimalTabChar, nullptr,
                kTextUnitPlain, 0, 1, kTextUnitWorld);
    ::SetDlgItemInt(m_hWnd, IDC_LEADER_SPACING, static_cast<UINT>(std::max<LONG>(set.tabOption, 0)), FALSE);
    ::SendDlgItemMessage(m_hWnd, IDC_SPACING_TRACK, TBM_SETRANGE, TRUE, MAKELPARAM(0, kMaxLeaderSpacing));
    ::SendDlgItemMessage(m_hWnd, IDC_SPACING_TRACK, TBM_SETTICFREQ, 2, 0);
    const LONG nSpacing = set.tabOption >= 0 && set.tabOption <= kMaxLeaderSpacing ? set.tabOption : 0;
    ::SendDlgItemMessage(m_hWnd, IDC_SPACING_TRACK, TBM_SETPOS, TRUE, nSpacing);
    ::CheckDlgButton(m_hWnd, IDC_LEADER, BST_UNCHECKED);
    ParaTabsToRuler(set, &m_rulerTabs);
    m_bInitialising = false;
    m_strip.AttachTabs(this, m_pData->nSharedUnit, &m_rulerTabs);
    return TRUE;
}

void CPageTabs::updateRuler()
{
    ParaTabsToRuler(block(), &m_rulerTabs);
    m_strip.SetTabs(m_rulerTabs);
    m_strip.SetUnit(unit(), FALSE);
}

void CPageTabs::takeRulerTabs()
{
    m_strip.Refresh();
    m_strip.GetTabs(&m_rulerTabs);
    TextAttrSet& set = block();
    TextAttrSet taken = set;
    ParaTabsFromRuler(m_rulerTabs, &taken);
    if (taken.tabCount != set.tabCount ||
        std::memcmp(taken.tabStops, set.tabStops, sizeof set.tabStops) != 0) {
        ParaTabsFromRuler(m_rulerTabs, &set);
        set.marks |= kTxtMarkTabs;
    }
    if (m_nCurrent >= set.tabCount)
        m_nCurrent = -1;
    fillList();
    updateButtons();
    ::EnableWindow(::GetDlgItem(m_hWnd, IDC_CLEAR_ALL), set.tabCount > 0);
}

LRESULT CPageTabs::OnRulerNotify(WPARAM wParam, LPARAM /*lParam*/)
{
    if (!m_pData || LOWORD(wParam) != ParaRulerStrip::RulerId)
        return 0;
    switch (HIWORD(wParam)) {
    case RULER_TAB_PRESS:
        m_strip.BeginTabDrag();
        break;
    case RULER_TAB_END:
    case RULER_TAB_ADDED: // a click on the strip added a stop, or its menu changed a kind
        takeRulerTabs();
        break;
    default:
        break;
    }
    return 1;
}

void CPageTabs::OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    if (!ParaRulerStrip::DrawItem(nIDCtl, lpDrawItemStruct))
        WPropertyPage::OnDrawItem(nIDCtl, lpDrawItemStruct);
}

void CPageTabs::fillList()
{
    ::SendDlgItemMessage(m_hWnd, IDC_POSITION, CB_RESETCONTENT, 0, 0);
    const TextAttrSet& set = block();
    for (int i = 0; i < set.tabCount; ++i) {
        LPCSTR pszText = UnitFormat(set.tabStops[i].position, unit(), 0.0);
        ::SendDlgItemMessage(m_hWnd, IDC_POSITION, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(pszText ? pszText : ""));
    }
}

bool CPageTabs::typedPosition(LONG* pPosition) const
{
    char szText[32] = {};
    ::GetDlgItemText(m_hWnd, IDC_POSITION, szText, static_cast<int>(sizeof szText));
    double dValue = 0;
    if (!UnitParseText(szText, unit(), &dValue))
        return false;
    const double dInternal = UnitToInternal(unit(), 0.0, dValue);
    if (dInternal < 0 || dInternal > kMaxPosition)
        return false;
    *pPosition = TextRoundValue(dInternal);
    return true;
}

void CPageTabs::updateButtons()
{
    char szText[32] = {};
    ::GetDlgItemText(m_hWnd, IDC_POSITION, szText, static_cast<int>(sizeof szText));
    LONG nPosition = 0;
    const bool bParses = typedPosition(&nPosition);
    const bool bListed = bParses && ::SendDlgItemMessage(m_hWnd, IDC_POSITION, CB_FINDSTRINGEXACT,
                                                         static_cast<WPARAM>(-1),
                                                         reinterpret_cast<LPARAM>(szText)) != CB_ERR;
    ::EnableWindow(::GetDlgItem(m_hWnd, IDC_SET), bParses && nPosition > 0 && !bListed);
    ::EnableWindow(::GetDlgItem(m_hWnd, IDC_CLEAR), bListed);
}

void CPageTabs::selectKind(LONG nKind)
{
    ::CheckRadioButton(m_hWnd, IDC_KIND_LEFT, IDC_KIND_LAST, ButtonOfKind(nKind));
}

void CPageTabs::OnSet()
{
    m_nLeader = ::IsDlgButtonChecked(m_hWnd, IDC_LEADER) == BST_CHECKED ? 1 : 0;
    LONG nPosition = 0;
    if (typedPosition(&nPosition)) {
        char szText[32] = {};
        ::GetDlgItemText(m_hWnd, IDC_POSITION, szText, static_cast<int>(sizeof szText));
        // A stop within reach that is not at the very position is this stop: it goes, so that
        // no two stops stand closer than the distance that makes them one. (Comparing the
        // formatted texts instead would keep both when the unit's decimals round them alike.)
        const int nNear = FindNearTab(block(), nPosition);
        if (nNear >= 0 && block().tabStops[nNear].position != nPosition)
            DeleteTab(nNear, &m_nCurrent);
        m_nCurrent = InsertTab(nPosition, m_nKind, m_nLeader);
        ::SetDlgItemText(m_hWnd, IDC_POSITION, szText);
        updateRuler();
    }
    updateButtons();
    block().marks |= kTxtMarkTabs;
}

void CPageTabs::OnClear()
{
    char szText[32] = {};
    ::GetDlgItemText(m_hWnd, IDC_POSITION, szText, static_cast<int>(sizeof szText));
    LONG nPosition = 0;
    const LRESULT nListed = ::SendDlgItemMessage(m_hWnd, IDC_POSITION, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                                 reinterpret_cast<LPARAM>(szText));
    if (typedPosition(&nPosition) && nListed != CB_ERR) {
        DeleteTab(static_cast<int>(nListed), &m_nCurrent);
        if (block().tabCount > 0) {
            m_nCurrent = 0;
            m_nKind = block().tabStops[0].kind;
        } else {
            m_nCurrent = -1;
            m_nKind = 0;
        }
        selectKind(m_nKind);
        updateRuler();
    }
    updateButtons();
    block().marks |= kTxtMarkTabs;
}

void CPageTabs::OnClearAll()
{
    TextAttrSet& set = block();
    std::memset(set.tabStops, 0, sizeof set.tabStops);
    set.tabCount = 0;
    m_nCurrent = -1;
    m_nKind = 0;
    ::SendDlgItemMessage(m_hWnd, IDC_POSITION, CB_RESETCONTENT, 0, 0);
    updateButtons();
    ::EnableWindow(::GetDlgItem(m_hWnd, IDC_CLEAR_ALL), FALSE);
    set.marks |= kTxtMarkTabs;
    updateRuler();
}

void CPageTabs::OnRepeat()
{
    const LONG nSpacing = TextTruncValue(NbxGetValue(m_hWnd, IDC_REPEAT, kTextUnitWorld));
    m_nLeader = ::IsDlgButtonChecked(m_hWnd, IDC_LEADER) == BST_CHECKED ? 1 : 0;
    RepeatTabs(nSpacing, &m_nCurrent, m_nKind, m_nLeader);
    updateRuler();
    updateButtons();
    block().marks |= kTxtMarkTabs;
}

void CPageTabs::OnLeader()
{
    m_nLeader = ::IsDlgButtonChecked(m_hWnd, IDC_LEADER) == BST_CHECKED ? 1 : 0;
    if (m_nCurrent >= 0 && m_nCurrent < block().tabCount) {
        block().tabStops[m_nCurrent].leader = m_nLeader;
        updateRuler();
    }
    block().marks |= kTxtMarkTabs;
}

BOOL CPageTabs::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const int nId = LOWORD(wParam);
    if (m_pData && HIWORD(wParam) == BN_CLICKED && KindOfButton(nId) >= 0) {
        m_nKind = KindOfButton(nId);
        TextAttrSet& set = block();
        set.marks |= kTxtMarkTabs;
        if (m_nCurrent >= 0 && m_nCurrent < set.tabCount && set.tabStops[m_nCurrent].kind != m_nKind) {
            set.tabStops[m_nCurrent].kind = m_nKind;
            updateRuler();
        }
        selectKind(m_nKind);
    } else if (m_pData && HIWORD(wParam) == NBXN_COMMIT && nId == IDC_LEADER_CODE) {
        const LONG nCode = TextRoundValue(TextBoxChangedValue(m_hWnd, nId, kTextUnitWorld));
        if (nCode >= kFirstLeaderChar && nCode <= kLastLeaderChar) {
            block().decimalTabChar = static_cast<WORD>(nCode);
            const char szChar[2] = {static_cast<char>(nCode), 0};
            ::SetDlgItemText(m_hWnd, IDC_LEADER_CHAR, szChar);
            block().marks |= kTxtMarkTabs;
        }
    }
    if (m_strip.OnButton(wParam))
        return TRUE;
    return WPropertyPage::OnCommand(wParam, lParam);
}

void CPageTabs::OnLeaderCharChange()
{
    if (m_bInitialising || !m_pData)
        return;
    char szText[8] = {};
    ::GetDlgItemText(m_hWnd, IDC_LEADER_CHAR, szText, static_cast<int>(sizeof szText));
    const unsigned char ch = static_cast<unsigned char>(szText[0]);
    TextAttrSet& set = block();
    if (ch < kFirstLeaderChar || ch > kLastLeaderChar) {
        const char szChar[2] = {static_cast<char>(set.decimalTabChar), 0};
        m_bInitialising = true;
        ::SetDlgItemText(m_hWnd, IDC_LEADER_CHAR, szChar);
        m_bInitialising = false;
        return;
    }
    set.decimalTabChar = ch;
    NbxSetValue(m_hWnd, IDC_LEADER_CODE, ch, kTextUnitWorld);
    set.marks |= kTxtMarkTabs;
}

void CPageTabs::OnLeaderSpacingChange()
{
    if (m_bInitialising || !m_pData)
        return;
    char szText[16] = {};
    ::GetDlgItemText(m_hWnd, IDC_LEADER_SPACING, szText, static_cast<int>(sizeof szText));
    char* pEnd = nullptr;
    const long nValue = std::strtol(szText, &pEnd, 10);
    if (pEnd == szText || *pEnd != '\0')
        return;
    TextAttrSet& set = block();
    if (nValue < 0 || nValue > kMaxLeaderSpacing) {
        // Putting the stored spacing back is no change of the user's.
        m_bInitialising = true;
        ::SetDlgItemInt(m_hWnd, IDC_LEADER_SPACING, static_cast<UINT>(std::max<LONG>(set.tabOption, 0)), FALSE);
        m_bInitialising = false;
        return;
    }
    set.tabOption = static_cast<SHORT>(nValue);
    ::SendDlgItemMessage(m_hWnd, IDC_SPACING_TRACK, TBM_SETPOS, TRUE, nValue);
    set.marks |= kTxtMarkTabs;
}

void CPageTabs::OnHScroll(UINT /*nSBCode*/, UINT /*nPos*/, CScrollBar* /*pScrollBar*/)
{
    const LRESULT nPos = ::SendDlgItemMessage(m_hWnd, IDC_SPACING_TRACK, TBM_GETPOS, 0, 0);
    ::SetDlgItemInt(m_hWnd, IDC_LEADER_SPACING, static_cast<UINT>(nPos), FALSE);
}

void CPageTabs::OnUnitChange()
{
    WNumbox* pBox = NbxFromItem(m_hWnd, IDC_REPEAT);
    if (!pBox)
        return;
    LONG nTyped = 0;
    const bool bTypedListed = typedPosition(&nTyped) && FindNearTab(block(), nTyped) >= 0;
    const LRESULT nSel = ::SendDlgItemMessage(m_hWnd, IDC_POSITION, CB_GETCURSEL, 0, 0);
    pBox->SetUnitFromCombo(IDC_UNITS);
    m_pData->nSharedUnit = pBox->GetUnit();
    m_strip.SetUnit(m_pData->nSharedUnit, FALSE);
    fillList();
    if (nSel >= 0)
        ::SendDlgItemMessage(m_hWnd, IDC_POSITION, CB_SETCURSEL, static_cast<WPARAM>(nSel), 0);
    else if (bTypedListed)
        ::SetDlgItemText(m_hWnd, IDC_POSITION, UnitFormat(nTyped, unit(), 0.0));
    updateButtons();
}

void CPageTabs::OnPositionSelect()
{
    const LRESULT nSel = ::SendDlgItemMessage(m_hWnd, IDC_POSITION, CB_GETCURSEL, 0, 0);
    ::EnableWindow(::GetDlgItem(m_hWnd, IDC_CLEAR), TRUE);
    if (nSel < 0 || nSel >= block().tabCount || nSel == m_nCurrent)
        return;
    m_nCurrent = static_cast<int>(nSel);
    m_nKind = block().tabStops[m_nCurrent].kind;
    selectKind(m_nKind);
    ::CheckDlgButton(m_hWnd, IDC_LEADER, block().tabStops[m_nCurrent].leader ? BST_CHECKED : BST_UNCHECKED);
}

void CPageTabs::OnPositionEdit()
{
    updateButtons();
    m_nCurrent = -1;
    OnPositionSelect();
    updateButtons();
}
