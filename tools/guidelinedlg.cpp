#include "tools/guidelinedlg.h"

#include "foundation/res.h"
#include "tools/sheetbuttons.h"
#include "platform/framework/geometry.h"
#include "platform/framework/msgmap.h"
#include "platform/window/winuser.h"

#include <cstdlib>
#include <vector>

namespace {

// Two positions closer than half the tolerance.
bool nearlyEqual(LONG a, LONG b, LONG nTolerance)
{
    return a < b + nTolerance / 2 && b - nTolerance / 2 < a;
}

constexpr LONG kMatchTolerance = 1000;
// The unit list is searched this far for a unit.
constexpr int kUnitSearch = 23;
constexpr LONG kVerticalAngle = 90000000;

} // namespace

// ---------------------------------------------------------------------------------------------
// GuidelineList

int GuidelineList::findMatch(const GuidelineRecord& record) const
{
    for (int i = GetCount() - 1; i >= 0; --i) {
        const GuidelineRecord& entry = GetAt(i);
        if (entry.page == record.page &&
            nearlyEqual(entry.position, record.position, kMatchTolerance))
            return i;
    }
    return -1;
}

int GuidelineList::FindMatch(const GuidelineRecord& record) const
{
    return findMatch(record) >= 0 ? 1 : 0;
}

int GuidelineList::RemoveMatch(const GuidelineRecord& record)
{
    const int nIndex = findMatch(record);
    if (nIndex < 0)
        return 0;
    RemoveAt(nIndex);
    return 1;
}

void GuidelineList::RemoveAt(int nIndex)
{
    if (nIndex >= 0 && nIndex < GetCount())
        m_records.erase(m_records.begin() + nIndex);
}

// ---------------------------------------------------------------------------------------------
// CGuidePage

IMPLEMENT_DYNAMIC(CGuidePage, WProdPage)

BEGIN_MESSAGE_MAP(CGuidePage, WProdPage)
    ON_BN_CLICKED(IdAdd, OnAdd)
    ON_BN_CLICKED(IdMove, OnMoveEntry)
    ON_BN_CLICKED(IdDelete, OnDelete)
    ON_BN_CLICKED(IdDeleteAll, OnDeleteAll)
    ON_LBN_SELCHANGE(IdList, OnListChange)
    ON_CBN_SELCHANGE(IdUnit, OnUnitChange)
END_MESSAGE_MAP()

CGuidePage::CGuidePage(UINT nTemplate, int nKind)
    : WProdPage(nTemplate, 0, nullptr, 0, 0), m_nKind(nKind)
{
}

void CGuidePage::SetUnits(const UnitType* pUnitList, UnitType nUnit)
{
    m_pUnitList = pUnitList;
    if (!pUnitList)
        return;
    for (int i = 0; i < kUnitSearch && pUnitList[i] != -1; ++i) {
        if (pUnitList[i] == nUnit) {
            m_nUnitIndex = i;
            return;
        }
    }
}

UnitType CGuidePage::GetUnit() const
{
    return m_pUnitList && m_pUnitList[0] != -1 ? m_pUnitList[m_nUnitIndex] : UNIT_INCH;
}

BOOL CGuidePage::OnInitDialog()
{
    WProdPage::OnInitDialog();
    m_edit.SubclassDlgItem(IdEdit, this);
    UnitFillControl(GetSafeHwnd(), IdUnit, m_pUnitList, 9);
    UnitSelectUnit(GetSafeHwnd(), IdUnit, 9, GetUnit());
    fillList();
    selectEntry(0);
    GotoDlgCtrl(&m_edit);
    m_bInitialised = 1;
    return FALSE;
}

BOOL CGuidePage::OnSetActive()
{
    const BOOL bResult = WProdPage::OnSetActive();
    const int nSelected = selected();
    fillList();
    selectEntry(nSelected < 0 ? 0 : nSelected);
    GotoDlgCtrl(&m_edit);
    return bResult;
}

int CGuidePage::selected() const
{
    return static_cast<int>(SendDlgItemMessage(IdList, LB_GETCURSEL));
}

void CGuidePage::fillList()
{
    SendDlgItemMessage(IdList, LB_RESETCONTENT);
    SetDlgItemText(IdEdit, "");
    for (int i = 0; i < m_list.GetCount(); ++i) {
        LPCSTR pszText = UnitFormat(m_list.GetAt(i).position, GetUnit(), 0.0);
        SendDlgItemMessage(IdList, LB_INSERTSTRING, static_cast<WPARAM>(i),
                           reinterpret_cast<LPARAM>(pszText ? pszText : ""));
    }
}

void CGuidePage::selectEntry(int nIndex)
{
    const int nCount = static_cast<int>(SendDlgItemMessage(IdList, LB_GETCOUNT));
    int nSelected = -1;
    for (int nTry : {nIndex, nIndex + 1, nIndex - 1}) {
        if (nTry >= 0 && nTry < nCount &&
            SendDlgItemMessage(IdList, LB_SETCURSEL, static_cast<WPARAM>(nTry)) != LB_ERR) {
            nSelected = nTry;
            break;
        }
    }
    if (nSelected >= 0) {
        CString text;
        const auto nLength = static_cast<int>(
            SendDlgItemMessage(IdList, LB_GETTEXTLEN, static_cast<WPARAM>(nSelected)));
        if (nLength >= 0) {
            std::vector<char> buffer(static_cast<size_t>(nLength) + 1, '\0');
            SendDlgItemMessage(IdList, LB_GETTEXT, static_cast<WPARAM>(nSelected),
                               reinterpret_cast<LPARAM>(buffer.data()));
            text = buffer.data();
        }
        SetDlgItemText(IdEdit, text);
    }
    for (int nId : {IdDelete, IdDeleteAll})
        ::EnableWindow(::GetDlgItem(GetSafeHwnd(), nId), nSelected >= 0);
    for (int nId : {IdAdd, IdMove})
        ::EnableWindow(::GetDlgItem(GetSafeHwnd(), nId), FALSE);
}

GuidelineRecord CGuidePage::readPosition()
{
    CString text;
    GetDlgItemText(IdEdit, text);
    const double dWorld = UnitToInternal(GetUnit(), 0.0, std::atof(text));
    LONG nPosition = 0;
    if (dWorld > kPositionLimit - 1)
        nPosition = kPositionLimit;
    else if (dWorld < -(kPositionLimit - 1))
        nPosition = -kPositionLimit;
    else
        nPosition = static_cast<LONG>(dWorld);
    GuidelineRecord record;
    record.position = nPosition;
    record.page = m_nKind;
    return record;
}

void CGuidePage::notifySheet(int nCode, GuidelineRecord record)
{
    record.page = m_nKind;
    if (m_nKind == 0) {
        record.angle = 0;
        record.x1 = record.x2 = 0;
        record.y1 = record.y2 = record.position;
    } else {
        record.angle = kVerticalAngle;
        record.y1 = record.y2 = 0;
        record.x1 = record.x2 = record.position;
    }
    if (m_pSheet)
        m_pSheet->OnGuidelineChange(nCode, &record);
}

void CGuidePage::OnAdd()
{
    if (m_edit.GetModify()) {
        m_edit.SetModify(FALSE);
        const GuidelineRecord record = readPosition();
        if (!m_list.FindMatch(record))
            addEntry(record);
    }
    GotoDlgCtrl(&m_edit);
}

void CGuidePage::addEntry(const GuidelineRecord& record)
{
    notifySheet(WGuideLineDlg::ChangeAdded, record);
    m_list.Append(record);
    fillList();
    selectEntry(m_list.GetCount() - 1);
}

void CGuidePage::OnMoveEntry()
{
    const int nSelected = selected();
    if (m_edit.GetModify() && nSelected >= 0 && nSelected < m_list.GetCount()) {
        m_edit.SetModify(FALSE);
        const GuidelineRecord record = readPosition();
        if (!m_list.FindMatch(record)) {
            const GuidelineRecord old = m_list.GetAt(nSelected);
            notifySheet(WGuideLineDlg::ChangeDeleted, old);
            m_list.RemoveMatch(old);
            addEntry(record);
        }
    }
    GotoDlgCtrl(&m_edit);
}

void CGuidePage::OnDelete()
{
    const int nSelected = selected();
    if (nSelected < 0 || nSelected >= m_list.GetCount())
        return;
    const GuidelineRecord old = m_list.GetAt(nSelected);
    notifySheet(WGuideLineDlg::ChangeDeleted, old);
    m_list.RemoveMatch(old);
    fillList();
    selectEntry(nSelected);
}

void CGuidePage::deleteAll()
{
    SendDlgItemMessage(IdList, LB_RESETCONTENT);
    SetDlgItemText(IdEdit, "");
    m_list.Clear();
    GuidelineRecord record;
    notifySheet(WGuideLineDlg::ChangePageCleared, record);
    selectEntry(0);
}

void CGuidePage::OnDeleteAll()
{
    deleteAll();
    GotoDlgCtrl(&m_edit);
}

void CGuidePage::OnListChange()
{
    selectEntry(selected());
    GotoDlgCtrl(&m_edit);
}

void CGuidePage::OnUnitChange()
{
    const auto nIndex = static_cast<int>(SendDlgItemMessage(IdUnit, CB_GETCURSEL));
    if (nIndex >= 0 && nIndex < kUnitSearch)
        m_nUnitIndex = nIndex;
    const int nSelected = selected();
    fillList();
    selectEntry(nSelected);
    GotoDlgCtrl(&m_edit);
}

void CGuidePage::ClearAll()
{
    if (!m_bInitialised || !GetSafeHwnd()) {
        m_list.Clear();
        return;
    }
    deleteAll();
    for (int nId : {IdDelete, IdDeleteAll, IdMove, IdAdd})
        ::EnableWindow(::GetDlgItem(GetSafeHwnd(), nId), FALSE);
    GotoDlgCtrl(&m_edit);
}

// ---------------------------------------------------------------------------------------------
// WGuideLineDlg

IMPLEMENT_DYNAMIC(WGuideLineDlg, WProdSheet)

BEGIN_MESSAGE_MAP(WGuideLineDlg, WProdSheet)
    ON_BN_CLICKED(IdShow, OnShow)
    ON_BN_CLICKED(IdSnap, OnSnap)
    ON_BN_CLICKED(IdDeleteAll, OnClear)
END_MESSAGE_MAP()

WGuideLineDlg::WGuideLineDlg(CObject* /*pOwner*/, const UnitType* pUnitList, UnitType nHorizontalUnit,
                             UnitType nVerticalUnit, int bShow, int bSnap, int /*nReserved*/,
                             int /*bAnglePage*/, CWnd* pParent)
    : WProdSheet(ResLoadString(IDS_CAPTION), 0, nullptr, FALSE, 0, pParent, 0), m_bShow(bShow),
      m_bSnap(bSnap)
{
    m_horizontal.SetSheet(this);
    m_vertical.SetSheet(this);
    m_horizontal.SetUnits(pUnitList, nVerticalUnit);
    m_vertical.SetUnits(pUnitList, nHorizontalUnit);
    AddPage(&m_horizontal);
    AddPage(&m_vertical);
}

void WGuideLineDlg::AddGuideline(const Record& record)
{
    GetPage(record.page == 0 ? 0 : 1).GetList().Append(record);
}

std::vector<WGuideLineDlg::Record> WGuideLineDlg::GetGuidelines() const
{
    std::vector<Record> records;
    for (const CGuidePage* pPage : {static_cast<const CGuidePage*>(&m_horizontal),
                                    static_cast<const CGuidePage*>(&m_vertical)}) {
        const GuidelineList& list = pPage->GetList();
        for (int i = 0; i < list.GetCount(); ++i)
            records.push_back(list.GetAt(i));
    }
    return records;
}

void WGuideLineDlg::RemoveGuideline(const Record& record)
{
    GetPage(record.page == 0 ? 0 : 1).GetList().RemoveMatch(record);
}

int WGuideLineDlg::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (WProdSheet::OnCreate(lpCreateStruct) == -1)
        return -1;
    RECT cancel{0, 0, 0, 0};
    RECT apply{0, 0, 0, 0};
    MoveSheetButtons(GetSafeHwnd(), &cancel, &apply);
    // The sheet's dialog font; while the sheet is being created it answers none, and then its
    // own buttons carry it.
    WPARAM hFont = static_cast<WPARAM>(SendMessage(WM_GETFONT));
    if (!hFont) {
        if (HWND hOk = ::GetDlgItem(GetSafeHwnd(), IDOK))
            hFont = static_cast<WPARAM>(::SendMessage(hOk, WM_GETFONT, 0, 0));
    }
    m_clear.Create(ResLoadString(IDS_CLEAR), WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON,
                   cancel, this, IdDeleteAll);
    // Plain check boxes: the handlers check them.
    const DWORD dwBox = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_CHECKBOX;
    m_showBox.Create(ResLoadString(IDS_SHOW), dwBox, CRect(8, apply.top - 4, 150, apply.bottom - 12),
                     this, IdShow);
    m_snapBox.Create(ResLoadString(IDS_SNAP), dwBox, CRect(8, apply.top + 10, 150, apply.bottom + 8),
                     this, IdSnap);
    m_showBox.SetCheck(m_bShow ? BST_CHECKED : BST_UNCHECKED);
    m_snapBox.SetCheck(m_bSnap ? BST_CHECKED : BST_UNCHECKED);
    for (CWnd* pWnd : {static_cast<CWnd*>(&m_clear), static_cast<CWnd*>(&m_showBox),
                       static_cast<CWnd*>(&m_snapBox)})
        if (hFont && pWnd->GetSafeHwnd())
            pWnd->SendMessage(WM_SETFONT, hFont, TRUE);
    return 0;
}

void WGuideLineDlg::toggle(int nId, int* pState, int nCodeSet, int nCodeCleared)
{
    CheckDlgButton(nId, IsDlgButtonChecked(nId) ? BST_UNCHECKED : BST_CHECKED);
    *pState = IsDlgButtonChecked(nId) ? 1 : 0;
    Record record;
    OnGuidelineChange(*pState ? nCodeSet : nCodeCleared, &record);
}

void WGuideLineDlg::OnShow()
{
    toggle(IdShow, &m_bShow, ChangeShowSet, ChangeShowCleared);
}

void WGuideLineDlg::OnSnap()
{
    toggle(IdSnap, &m_bSnap, ChangeSnapSet, ChangeSnapCleared);
}

void WGuideLineDlg::OnClear()
{
    m_horizontal.ClearAll();
    m_vertical.ClearAll();
    OnGuidelineChange(ChangeAllCleared, nullptr);
}

void WGuideLineDlg::OnCancel()
{
    OnGuidelineChange(ChangeCancelled, nullptr);
    WProdSheet::OnCancel();
}
