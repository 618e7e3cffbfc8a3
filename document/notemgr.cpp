#include "document/notemgr.h"

#include "document/drawobjectframe.h"
#include "document/oleobject.h"
#include "document/showcntritem.h"
#include "document/showdoc.h"
#include "platform/framework/app.h"
#include "platform/framework/olechangeicondialog.h"
#include "platform/framework/oleclientitem.h"

IMPLEMENT_DYNCREATE(CNoteMgr, CCmdTarget)

namespace {

constexpr CLSID kNoteClass = {0x2694DEE0, 0x44D0, 0x11CE, {0x86, 0xE7, 0x00, 0xC0, 0xF0, 0x02, 0xD3, 0x52}};
// The note's automation methods.
enum : DISPID { NoteDoVerb = 1, NoteGetState = 2, NoteResize = 3 };

} // namespace

void CNoteMgr::GetNoteClassID(CLSID* pClsid)
{
    if (pClsid)
        *pClsid = kNoteClass;
}

BOOL CNoteMgr::IsNoteItem(COleClientItem* pItem)
{
    CLSID clsid;
    return pItem && pItem->GetItemState() != COleClientItem::emptyState && pItem->GetClassID(&clsid) &&
           clsid == kNoteClass;
}

BOOL CNoteMgr::IsNoteFrame(CFrame* pFrame)
{
    auto* pDrawFrame = dynamic_cast<CDrawObjectFrame*>(pFrame);
    auto* pObject = pDrawFrame ? dynamic_cast<COleObject*>(pDrawFrame->GetContent()) : nullptr;
    return pObject && IsNoteItem(pObject->GetItem());
}

void CNoteMgr::Init(const InitRecord& record)
{
    m_pDocument = record.pDocument;
    m_pSetFlag = record.pSetFlag;
    m_pGetFlag = record.pGetFlag;
    for (int i = 0; i < record.nCommandCount; ++i)
        m_commandIds.push_back(record.pCommandIds[i]);
}

bool CNoteMgr::obtain(COleClientItem* pItem, NoteDispatch* pOut)
{
    if (!IsNoteItem(pItem))
        return false;
    pOut->bWasRunning = pItem->IsRunning();
    if (!pOut->bWasRunning && !pItem->DoVerb(OLEIVERB_HIDE, nullptr, FALSE))
        return false;
    pOut->pDispatch = static_cast<IDispatch*>(pItem->GetObjectInterface(IID_IDispatch));
    if (!pOut->pDispatch && !pOut->bWasRunning)
        pItem->Close(OLECLOSE_SAVEIFDIRTY);
    return pOut->pDispatch != nullptr;
}

void CNoteMgr::release(COleClientItem* pItem, NoteDispatch& note)
{
    if (note.pDispatch)
        note.pDispatch->Release();
    note.pDispatch = nullptr;
    if (!note.bWasRunning)
        pItem->Close(OLECLOSE_SAVEIFDIRTY);
}

int CNoteMgr::sendVerb(COleClientItem* pItem, LONG nVerb)
{
    NoteDispatch note;
    if (!obtain(pItem, &note))
        return 0;
    SetNoteVisible(pItem, 1);
    VARIANT arg;
    arg.vt = VT_I2;
    arg.lVal = nVerb;
    VARIANT result;
    note.pDispatch->Invoke(NoteDoVerb, &arg, 1, &result);
    release(pItem, note);
    pItem->SetDrawAspect(DVASPECT_CONTENT);
    return 1;
}

int CNoteMgr::Verb1(COleClientItem* pItem)
{
    return sendVerb(pItem, 1);
}

int CNoteMgr::Verb2(COleClientItem* pItem)
{
    return sendVerb(pItem, 2);
}

int CNoteMgr::SetNoteVisible(COleClientItem* pItem, int nValue)
{
    return IsNoteItem(pItem) && m_pSetFlag ? m_pSetFlag(pItem, 0, nValue) : 0;
}

int CNoteMgr::SetNoteOption(COleClientItem* pItem, int nValue)
{
    return IsNoteItem(pItem) && m_pSetFlag ? m_pSetFlag(pItem, 1, nValue) : 0;
}

int CNoteMgr::IsNoteVisible(COleClientItem* pItem)
{
    return IsNoteItem(pItem) && m_pGetFlag ? m_pGetFlag(pItem, 0) : 0;
}

int CNoteMgr::GetNoteOption(COleClientItem* pItem)
{
    return IsNoteItem(pItem) && m_pGetFlag ? m_pGetFlag(pItem, 1) : 0;
}

int CNoteMgr::ResizeNote(COleClientItem* pItem, LONG nWidth, LONG nHeight)
{
    if (!pItem || pItem->GetDrawAspect() != DVASPECT_CONTENT)
        return -1;
    NoteDispatch note;
    if (!obtain(pItem, &note))
        return -1;
    VARIANT state;
    int nAnswer = -1;
    if (SUCCEEDED(note.pDispatch->Invoke(NoteGetState, nullptr, 0, &state)) && state.lVal == 1) {
        VARIANT args[2];
        args[0].vt = args[1].vt = VT_I4;
        args[0].lVal = nWidth < 0 ? -nWidth : nWidth;
        args[1].lVal = nHeight < 0 ? -nHeight : nHeight;
        VARIANT result;
        if (SUCCEEDED(note.pDispatch->Invoke(NoteResize, args, 2, &result)))
            nAnswer = static_cast<int>(result.lVal);
    }
    release(pItem, note);
    return nAnswer;
}

COleClientItem* CNoteMgr::GetFirstNote()
{
    m_nPosition = 0;
    return GetNextNote();
}

COleClientItem* CNoteMgr::GetNextNote()
{
    const std::vector<COleClientItem*> items = COleClientItem::GetDocumentItems(m_pDocument);
    while (m_nPosition < items.size()) {
        COleClientItem* pItem = items[m_nPosition++];
        if (IsNoteItem(pItem))
            return pItem;
    }
    return nullptr;
}

int CNoteMgr::runAction(int nPosition, COleClientItem* pItem, UINT* pFlags)
{
    switch (nPosition) {
    case 0:
        *pFlags |= FlagUpdateViews | FlagRefreshExtents;
        return Verb1(pItem);
    case 1:
        *pFlags |= FlagUpdateViews | FlagRefreshExtents;
        return m_pDocument ? Verb2(pItem) : 0;
    case 2:
        *pFlags |= FlagUpdateViews | FlagRefreshExtents;
        if (!pItem)
            return 0;
        pItem->SetDrawAspect(DVASPECT_ICON);
        return 1;
    case 4:
        *pFlags |= FlagUpdateViews;
        return SetNoteVisible(pItem, 0);
    case 5:
        return SetNoteOption(pItem, !GetNoteOption(pItem));
    default:
        return 0;
    }
}

int CNoteMgr::changeIcon(COleClientItem* pItem, bool bAllNotes, UINT* pFlags)
{
    if (!IsNoteItem(pItem))
        return 0;
    COleChangeIconDialog dialog(pItem, AfxGetMainWnd());
    if (dialog.DoModal() != IDOK)
        return 0;
    *pFlags |= FlagUpdateViews;
    int nResult = dialog.DoChangeIcon(pItem) ? 1 : 0;
    if (!bAllNotes)
        return nResult;
    // The list is taken first: the enumeration is the manager's own, and applying may not
    // disturb it.
    std::vector<COleClientItem*> notes;
    for (COleClientItem* pNote = GetFirstNote(); pNote; pNote = GetNextNote())
        if (pNote != pItem)
            notes.push_back(pNote);
    for (COleClientItem* pNote : notes)
        if (!dialog.DoChangeIcon(pNote))
            nResult = 0;
    return nResult;
}

int CNoteMgr::runOnAll(int nPosition, UINT* pFlags)
{
    if (!m_pDocument)
        return 0;
    *pFlags |= FlagAllNotes;
    int nResult = 1;
    // The action may start and close notes: the list is taken first.
    std::vector<COleClientItem*> notes;
    for (COleClientItem* pNote = GetFirstNote(); pNote; pNote = GetNextNote())
        notes.push_back(pNote);
    for (COleClientItem* pNote : notes)
        if (!runAction(nPosition, pNote, pFlags))
            nResult = 0;
    return nResult;
}

int CNoteMgr::OnNoteCommand(UINT nCommand, COleClientItem* pItem, UINT* pFlags)
{
    UINT unused = 0;
    UINT& flags = pFlags ? *pFlags : unused;
    int nPosition = -1;
    for (size_t i = m_commandIds.size(); i-- > 0;)
        if (m_commandIds[i] == nCommand) {
            nPosition = static_cast<int>(i);
            break;
        }
    switch (nPosition) {
    case 0:
    case 1:
    case 2:
    case 4:
    case 5:
        return runAction(nPosition, pItem, &flags);
    case 6:
    case 7:
    case 8:
        return runOnAll(nPosition - 6, &flags);
    case 3:
        return changeIcon(pItem, false, &flags);
    case 9:
        if (!m_pDocument)
            return 0;
        flags |= FlagAllNotes;
        return changeIcon(GetFirstNote(), true, &flags);
    case 10:
        return runOnAll(4, &flags);
    case 11:
    case 12:
    case 13: {
        if (!m_pDocument)
            return 0;
        flags |= FlagAllNotes | (nPosition == 11 ? static_cast<UINT>(FlagUpdateViews) : 0u);
        int nResult = 1;
        for (COleClientItem* pNote = GetFirstNote(); pNote; pNote = GetNextNote())
            if (!(nPosition == 11 ? SetNoteVisible(pNote, 1) : SetNoteOption(pNote, nPosition == 12 ? 1 : 0)))
                nResult = 0;
        return nResult;
    }
    default:
        return 0;
    }
}
