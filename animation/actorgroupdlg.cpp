#include "animation/actorgroupdlg.h"

#include "animation/celsequencetransaction.h"
#include "document/actorgroupframe.h"
#include "document/anim/animactor.h"
#include "document/anim/celselection.h"
#include "document/anim/celsequence.h"
#include "document/frameselection.h"
#include "document/frametransactions.h"
#include "document/geomtransactions.h"
#include "document/matrix.h"
#include "document/pageframe.h"
#include "document/showdoc.h"
#include "foundation/res.h"
#include "platform/framework/app.h"
#include "platform/framework/mdi.h"
#include "platform/framework/msgmap.h"
#include "views/showview.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(WCreateActorGroupDlg, CShowDialog)

BEGIN_MESSAGE_MAP(WCreateActorGroupDlg, CShowDialog)
    ON_BN_CLICKED(IDC_ADD, OnAdd)
    ON_BN_CLICKED(IDC_REMOVE, OnRemove)
    ON_NOTIFY(NM_CLICK, IDC_MEMBERS, OnListClick)
    ON_NOTIFY(NM_CLICK, IDC_CANDIDATES, OnListClick)
    ON_NOTIFY(LVN_BEGINDRAG, IDC_MEMBERS, OnBeginDrag)
    ON_NOTIFY(LVN_BEGINDRAG, IDC_CANDIDATES, OnBeginDrag)
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
    ON_WM_CAPTURECHANGED()
END_MESSAGE_MAP()

namespace {

constexpr int kImageWidth = 16;
constexpr int kColumnWidth = 100;

// Does the transaction and adds it to the document's open step.
void perform(CShowDoc* pDoc, CTransaction* pTransaction, CShowView* pView)
{
    pTransaction->Do(pView);
    pDoc->AddTransaction(pTransaction);
}

// Moves one frame from its parent into the group (at the end), as two transactions.
void moveInto(CShowDoc* pDoc, CShowView* pView, CFrame* pFrame, CGroupFrame* pGroup)
{
    CFrameSelection one;
    one.Select(pFrame, 1, 0, 1);
    perform(pDoc, new CRemoveFromParentTransaction(&one, pDoc, 1), pView);
    perform(pDoc, new CInsertTransaction(&one, pGroup, nullptr, 0, pDoc, 1, 0), pView);
    one.DeselectAll(0);
}

} // namespace

WCreateActorGroupDlg::WCreateActorGroupDlg(CShowView* pView, CWnd* pParent)
    : CShowDialog(IDD, pParent), m_pView(pView ? pView : ActiveView())
{
}

CShowView* WCreateActorGroupDlg::ActiveView()
{
    auto* pMain = dynamic_cast<CMDIFrameWnd*>(AfxGetMainWnd());
    CMDIChildWnd* pChild = pMain ? pMain->MDIGetActive() : nullptr;
    return pChild ? dynamic_cast<CShowView*>(pChild->GetActiveView()) : nullptr;
}

WActorGroupFrame* WCreateActorGroupDlg::SelectedGroup(CFrameSelection* pSelection)
{
    if (!pSelection || pSelection->GetChildCount() != 1)
        return nullptr;
    CFrame* pOnly = pSelection->GetChildAt(0);
    return pOnly && pOnly->IsKind(KindActorGroupFrame) ? static_cast<WActorGroupFrame*>(pOnly) : nullptr;
}

WCreateActorGroupDlg::~WCreateActorGroupDlg()
{
    for (CFrame* pFrame : m_held)
        pFrame->Release();
}

int WCreateActorGroupDlg::ItemType(const CFrame* pFrame)
{
    if (!pFrame)
        return NotListed;
    if (pFrame->IsKind(KindDrawObjectFrame))
        return pFrame->IsKind(KindHoldsText) ? TypeText : TypeDrawing;
    if (pFrame->IsKind(KindGroupFrame) && !pFrame->IsKind(KindActorGroupFrame))
        return TypeGroup;
    return NotListed;
}

BOOL WCreateActorGroupDlg::CanRun(CShowView* pView)
{
    CPageFrame* pPage = pView ? pView->GetActivePage() : nullptr;
    if (!pPage)
        return FALSE;
    return pPage->GetChildCount() > 1 || SelectedGroup(pView->GetSelection()) != nullptr;
}

BOOL WCreateActorGroupDlg::appendItem(CListCtrl& list, CFrame* pFrame, int nNumber)
{
    const int nType = ItemType(pFrame);
    CString strLabel;
    pFrame->GetDisplayName(strLabel, m_typeNames[nType], nNumber);
    const int nItem = list.InsertItem(list.GetItemCount(), strLabel, nType);
    if (nItem < 0)
        return FALSE;
    list.SetItemData(nItem, reinterpret_cast<DWORD_PTR>(pFrame));
    if (std::find(m_held.begin(), m_held.end(), pFrame) == m_held.end()) {
        ++pFrame->m_nRefCount;
        m_held.push_back(pFrame);
    }
    return TRUE;
}

BOOL WCreateActorGroupDlg::OnInitDialog()
{
    CShowDialog::OnInitDialog();
    m_members.SubclassDlgItem(IDC_MEMBERS, this);
    m_candidates.SubclassDlgItem(IDC_CANDIDATES, this);
    m_memberImages.Create(IDB_MEMBER_IMAGES, kImageWidth, 0, RGB(0, 0, 0));
    m_candidateImages.Create(IDB_CANDIDATE_IMAGES, kImageWidth, 0, RGB(0, 0, 0));
    m_members.SetImageList(&m_memberImages, LVSIL_SMALL);
    m_candidates.SetImageList(&m_candidateImages, LVSIL_SMALL);
    for (CListCtrl* pList : {&m_members, &m_candidates})
        pList->InsertColumn(0, "", LVCFMT_LEFT, kColumnWidth);
    AfxLoadString(IDS_TYPE_DRAWING, m_typeNames[TypeDrawing]);
    AfxLoadString(IDS_TYPE_GROUP, m_typeNames[TypeGroup]);
    AfxLoadString(IDS_TYPE_TEXT, m_typeNames[TypeText]);

    m_pPage = m_pView ? m_pView->GetActivePage() : nullptr;
    m_pSelection = m_pView ? m_pView->GetSelection() : nullptr;
    m_pGroup = SelectedGroup(m_pSelection);
    const bool bAnySelected = m_pSelection && m_pSelection->GetChildCount() > 0;
    int nNumber = 0;
    bool bFilled = true;
    for (int i = 0; bFilled && m_pPage && i < m_pPage->GetChildCount(); ++i) {
        CFrame* pFrame = m_pPage->GetChildAt(i);
        if (ItemType(pFrame) == NotListed)
            continue;
        const bool bMember = bAnySelected && m_pSelection->HasMember(pFrame);
        bFilled = appendItem(bMember ? m_members : m_candidates, pFrame, ++nNumber) != FALSE;
    }
    for (int i = 0; bFilled && m_pGroup && i < m_pGroup->GetChildCount(); ++i) {
        CFrame* pCel = m_pGroup->GetChildAt(i);
        if (ItemType(pCel) != NotListed)
            bFilled = appendItem(m_members, pCel, ++nNumber) != FALSE;
    }
    CString strName;
    if (m_pGroup)
        m_pGroup->GetName(strName);
    SetDlgItemText(IDC_NAME, strName);
    m_bChanged = !m_pGroup || m_members.GetItemCount() > 0;
    m_hSingleCursor = ::LoadCursor(AfxGetResourceHandle(), MAKEINTRESOURCE(IDC_DRAG_SINGLE));
    m_hMultipleCursor = ::LoadCursor(AfxGetResourceHandle(), MAKEINTRESOURCE(IDC_DRAG_MULTIPLE));
    m_hNoDropCursor = ::LoadCursor(nullptr, IDC_NO);
    updateButtons();
    return TRUE;
}

std::vector<int> WCreateActorGroupDlg::selectedItems(const CListCtrl& list) const
{
    std::vector<int> items;
    for (int i = list.GetNextItem(-1, LVNI_SELECTED); i >= 0; i = list.GetNextItem(i, LVNI_SELECTED))
        items.push_back(i);
    return items;
}

std::vector<CFrame*> WCreateActorGroupDlg::members() const
{
    std::vector<CFrame*> frames;
    for (int i = 0; i < m_members.GetItemCount(); ++i)
        frames.push_back(reinterpret_cast<CFrame*>(m_members.GetItemData(i)));
    return frames;
}

void WCreateActorGroupDlg::updateButtons()
{
    if (CWnd* pOk = GetDlgItem(IDOK))
        pOk->EnableWindow(m_bChanged && (m_pGroup || m_members.GetItemCount() > 0));
    const HWND hFocus = ::GetFocus();
    if (CWnd* pAdd = GetDlgItem(IDC_ADD))
        pAdd->EnableWindow(m_candidates.GetSelectedCount() > 0 && hFocus == m_candidates.m_hWnd);
    if (CWnd* pRemove = GetDlgItem(IDC_REMOVE))
        pRemove->EnableWindow(m_members.GetSelectedCount() > 0 && hFocus == m_members.m_hWnd);
}

void WCreateActorGroupDlg::OnListClick(NMHDR* /*pNotify*/, LRESULT* pResult)
{
    updateButtons();
    *pResult = 0;
}

WCreateActorGroupDlg::Items WCreateActorGroupDlg::takeItems(CListCtrl& list, const std::vector<int>& indices)
{
    // The items keep their labels, numbers included.
    Items items;
    for (int nItem : indices)
        items.emplace_back(reinterpret_cast<CFrame*>(list.GetItemData(nItem)), list.GetItemText(nItem, 0));
    for (auto it = indices.rbegin(); it != indices.rend(); ++it)
        list.DeleteItem(*it);
    return items;
}

BOOL WCreateActorGroupDlg::insertItems(CListCtrl& list, int nAt, const Items& items)
{
    nAt = std::min(nAt, list.GetItemCount());
    for (const auto& [pFrame, strLabel] : items) {
        const int nItem = list.InsertItem(nAt++, strLabel, ItemType(pFrame));
        if (nItem < 0)
            return FALSE;
        list.SetItemData(nItem, reinterpret_cast<DWORD_PTR>(pFrame));
    }
    return TRUE;
}

void WCreateActorGroupDlg::OnAdd()
{
    const Items moving = takeItems(m_candidates, selectedItems(m_candidates));
    insertItems(m_members, m_members.GetItemCount(), moving);
    m_bChanged = 1;
    updateButtons();
}

void WCreateActorGroupDlg::OnRemove()
{
    const std::vector<int> chosen = selectedItems(m_members);
    for (auto it = chosen.rbegin(); it != chosen.rend(); ++it)
        m_members.DeleteItem(*it);
    fillCandidates();
    m_bChanged = 1;
    updateButtons();
}

void WCreateActorGroupDlg::fillCandidates()
{
    m_candidates.DeleteAllItems();
    const std::vector<CFrame*> current = members();
    int nNumber = 0;
    auto offer = [&](CGroupFrame* pGroup) {
        for (int i = 0; pGroup && i < pGroup->GetChildCount(); ++i) {
            CFrame* pFrame = pGroup->GetChildAt(i);
            if (ItemType(pFrame) == NotListed ||
                std::find(current.begin(), current.end(), pFrame) != current.end())
                continue;
            if (!appendItem(m_candidates, pFrame, ++nNumber))
                return;
        }
    };
    offer(m_pPage);
    offer(m_pGroup);
}

void WCreateActorGroupDlg::OnBeginDrag(NMHDR* pNotify, LRESULT* pResult)
{
    *pResult = 0;
    const auto* pDrag = reinterpret_cast<const NMLISTVIEW*>(pNotify);
    CListCtrl& list = pNotify->idFrom == IDC_MEMBERS ? m_members : m_candidates;
    if (pDrag->iItem < 0 || pDrag->iItem >= list.GetItemCount())
        return;
    if (!(list.GetItemState(pDrag->iItem, LVIS_SELECTED) & LVIS_SELECTED)) {
        for (int nItem : selectedItems(list))
            list.SetItemState(nItem, 0, LVIS_SELECTED);
        list.SetItemState(pDrag->iItem, LVIS_SELECTED, LVIS_SELECTED);
    }
    m_nDragItem = pDrag->iItem;
    m_pDragSource = &list;
    SetCapture();
    m_hCursorShown = list.GetSelectedCount() < 2 ? m_hSingleCursor : m_hMultipleCursor;
    m_hCursorSaved = ::SetCursor(m_hCursorShown);
    POINT origin{0, 0};
    m_hDragImage = reinterpret_cast<HIMAGELIST>(
        list.SendMessage(LVM_CREATEDRAGIMAGE, static_cast<WPARAM>(pDrag->iItem), reinterpret_cast<LPARAM>(&origin)));
    if (m_hDragImage && ImageList_BeginDrag(m_hDragImage, 0, pDrag->ptAction.x - origin.x, pDrag->ptAction.y - origin.y)) {
        CPoint at = pDrag->ptAction;
        list.ClientToScreen(&at);
        CRect window;
        GetWindowRect(&window);
        ImageList_DragEnter(m_hWnd, at.x - window.left, at.y - window.top);
    }
}

CListCtrl* WCreateActorGroupDlg::listAt(CPoint point)
{
    for (CListCtrl* pList : {&m_members, &m_candidates}) {
        CRect rect;
        pList->GetWindowRect(&rect);
        ScreenToClient(&rect);
        if (rect.PtInRect(point))
            return pList;
    }
    return nullptr;
}

void WCreateActorGroupDlg::OnMouseMove(UINT nFlags, CPoint point)
{
    if (!m_pDragSource) {
        CShowDialog::OnMouseMove(nFlags, point);
        return;
    }
    ::SetCursor(listAt(point) ? m_hCursorShown : m_hNoDropCursor);
    CPoint at = point;
    ClientToScreen(&at);
    CRect window;
    GetWindowRect(&window);
    ImageList_DragMove(at.x - window.left, at.y - window.top);
}

void WCreateActorGroupDlg::OnLButtonUp(UINT nFlags, CPoint point)
{
    if (!m_pDragSource) {
        CShowDialog::OnLButtonUp(nFlags, point);
        return;
    }
    if (CListCtrl* pTarget = listAt(point))
        drop(*pTarget, point);
    endDrag();
}

void WCreateActorGroupDlg::OnCaptureChanged(CWnd* pWnd)
{
    if (m_pDragSource && pWnd != this)
        endDrag();
}

void WCreateActorGroupDlg::drop(CListCtrl& target, CPoint point)
{
    CPoint inTarget = point;
    ClientToScreen(&inTarget);
    target.ScreenToClient(&inTarget);
    const int nHit = target.HitTest(inTarget);
    const int nDrop = nHit >= 0 ? nHit : target.GetItemCount();
    const bool bFromMembers = m_pDragSource == &m_members;
    if (bFromMembers && &target == &m_members) {
        if (nDrop == m_nDragItem)
            return;
        insertItems(m_members, nDrop, takeItems(m_members, selectedItems(m_members)));
    } else if (bFromMembers) {
        OnRemove();
        return;
    } else if (&target == &m_members) {
        insertItems(m_members, nDrop, takeItems(m_candidates, selectedItems(m_candidates)));
    } else {
        return;
    }
    m_bChanged = 1;
}

void WCreateActorGroupDlg::endDrag()
{
    // Cleared first: giving the capture back tells this dialog again.
    m_pDragSource = nullptr;
    m_nDragItem = -1;
    ImageList_DragLeave(m_hWnd);
    ImageList_EndDrag();
    if (m_hDragImage) {
        ImageList_Destroy(m_hDragImage);
        m_hDragImage = nullptr;
    }
    if (::GetCapture() == m_hWnd)
        ::ReleaseCapture();
    ::SetCursor(m_hCursorSaved);
    updateButtons();
}

void WCreateActorGroupDlg::OnOK()
{
    const int nMembers = m_members.GetItemCount();
    if (nMembers == 0 && m_pGroup) {
        if (AfxMessageBox(IDS_ASK_DISSOLVE, MB_YESNO | MB_ICONQUESTION) != IDYES)
            return;
    } else if (nMembers < 2) {
        AfxMessageBox(IDS_TOO_FEW_MEMBERS, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    GetDlgItemText(IDC_NAME, m_strName);
    if (m_bChanged)
        apply();
    m_bChanged = 0;
    EndDialog(IDOK);
}

void WCreateActorGroupDlg::FitFirstSegmentToCels(WCelSequence* pSequence, LONG nCels)
{
    WCelSeqSegment* pSegment = pSequence->GetSegmentCount() > 0 ? pSequence->GetSegment(0) : nullptr;
    auto* pCels = pSegment ? dynamic_cast<WStartEndSelection*>(pSegment->GetSelection()) : nullptr;
    if (pCels && pSegment->GetMode() == WCelSeqSegment::CelModeFirst) {
        if (pCels->GetStart() >= nCels) {
            pCels->SetStart(nCels - 1);
            pCels->SetEnd(nCels - 1);
        }
    } else if (pCels) {
        pCels->SetStart(0);
        pCels->SetEnd(nCels - 1);
    }
    pSequence->MarkDirty();
}

void WCreateActorGroupDlg::apply()
{
    CShowDoc* pDoc = m_pView ? m_pView->GetDocument() : nullptr;
    if (!pDoc || !m_pPage)
        return;
    pDoc->BeginUndoStep(IDS_UNDO_ACTOR_GROUP);
    const std::vector<CFrame*> frames = members();
    // The edited group's cels go back to the page first; the members return below.
    if (m_pGroup) {
        std::vector<CFrame*> cels;
        for (int i = 0; i < m_pGroup->GetChildCount(); ++i)
            cels.push_back(m_pGroup->GetChildAt(i));
        for (CFrame* pCel : cels)
            moveInto(pDoc, m_pView, pCel, m_pPage);
    }
    if (frames.empty()) {
        CFrameSelection one;
        one.Select(m_pGroup, 1, 0, 1);
        perform(pDoc, new CRemoveFromParentTransaction(&one, pDoc, 1), m_pView);
        one.DeselectAll(0);
        m_pGroup = nullptr;
        if (m_pSelection)
            m_pSelection->DeselectAll(1);
        m_pView->Invalidate();
        return;
    }
    WActorGroupFrame* pGroup = m_pGroup;
    if (!pGroup) {
        pGroup = new WActorGroupFrame;
        auto* pActor = new WAnimActor(pGroup);
        pGroup->SetAnimObject(pActor, 1);
        pActor->Release();
        CFrameSelection one;
        one.Select(pGroup, 1, 0, 1);
        perform(pDoc, new CInsertTransaction(&one, m_pPage, nullptr, 0, pDoc, 1, 0), m_pView);
        one.DeselectAll(0);
        pGroup->Release();
    }
    WorldRect groupRect{};
    for (size_t i = 0; i < frames.size(); ++i) {
        CFrame* pMember = frames[i];
        pMember->SetAnimObject(nullptr, 0);
        WorldRect rect;
        pMember->GetRectAtTime(&rect, nullptr);
        if (i == 0) {
            groupRect = rect;
        } else {
            CMatrix matrix;
            matrix.GetMatrix().Translate(groupRect.left - rect.left, groupRect.top - rect.top);
            CFrameSelection one;
            one.Select(pMember, 1, 0, 1);
            perform(pDoc, new CTransformTransaction(&one, pDoc, &matrix, CTransformTransaction::TypeMove), m_pView);
            one.DeselectAll(0);
            groupRect.right = groupRect.left + std::max(groupRect.right - groupRect.left, rect.right - rect.left);
            groupRect.bottom = groupRect.top - std::max(groupRect.top - groupRect.bottom, rect.top - rect.bottom);
        }
        moveInto(pDoc, m_pView, pMember, pGroup);
        pMember->SetStartTime(pGroup->GetStartTime());
        pMember->SetEndTime(pGroup->GetEndTime());
    }
    if (const WCelSequence* pOwn = pGroup->GetCelSequence()) {
        // The first segment's cels follow the new cel count, on a copy the step hands over.
        auto* pSequence = new WCelSequence(*pOwn);
        FitFirstSegmentToCels(pSequence, static_cast<LONG>(frames.size()));
        perform(pDoc, new CCelSequenceTransaction(pGroup, pSequence, pDoc), m_pView);
    }
    pGroup->SetName(m_strName);
    pGroup->SetRectAtTime(&groupRect, nullptr);
    if (m_pSelection) {
        m_pSelection->DeselectAll(1);
        m_pSelection->Select(pGroup, 1, 1, 1);
    }
    m_pView->Invalidate();
}
