#include "document/showcntritem.h"

#include "document/drawobjectframe.h"
#include "document/itemviewsite.h"
#include "document/notemgr.h"
#include "document/oleobject.h"
#include "document/showdoc.h"
#include "foundation/worldrect.h"
#include "objects/vistobject.h"
#include "platform/framework/app.h"
#include "platform/framework/archive.h"
#include "platform/framework/frameworkids.h"
#include "platform/framework/oleexchange.h"
#include "platform/framework/view.h"
#include "platform/system/globalmem.h"
#include "platform/window/clipboard.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

IMPLEMENT_SERIAL(CShowCntrItem, COleClientItem, VERSIONABLE_SCHEMA | 1)
IMPLEMENT_SERIAL(CChartObjItem, CShowCntrItem, VERSIONABLE_SCHEMA | 1)
IMPLEMENT_SERIAL(CMapItem, CShowCntrItem, VERSIONABLE_SCHEMA | 1)

CShowCntrItem::CShowCntrItem(CShowDoc* pDoc) : COleClientItem(pDoc) {}

CShowCntrItem::~CShowCntrItem()
{
    SetFrame(nullptr);
}

void CShowCntrItem::SetFrame(CFrame* pFrame)
{
    if (pFrame == m_pFrame)
        return;
    AddReference(pFrame);
    if (m_pFrame)
        m_pFrame->Release();
    m_pFrame = pFrame;
}

CDrawObject* CShowCntrItem::GetContent() const
{
    auto* pFrame = dynamic_cast<CDrawObjectFrame*>(m_pFrame);
    return pFrame ? pFrame->GetContent() : nullptr;
}

void CShowCntrItem::Serialize(CArchive& ar)
{
    COleClientItem::Serialize(ar);
    // Exchanged frames carry their items inside them: the reader links each to its frame once
    // all are read (CShowDoc::SerializeFrames).
    if (OleIsExchangeArchive(ar))
        return;
    if (ar.IsStoring()) {
        ar << static_cast<const CObject*>(m_pFrame);
    } else {
        // Loaded objects start without references; the item takes its own.
        SetFrame(static_cast<CFrame*>(ar.ReadHeldObject(RUNTIME_CLASS(CDrawObjectFrame))));
    }
}

namespace {

// a x b / c rounded to the nearest, in 64 bits.
LONG scaledExtent(LONG a, LONG b, LONG c)
{
    const int64_t product = static_cast<int64_t>(a) * b;
    const int64_t half = c / 2;
    return static_cast<LONG>((product >= 0 ? product + half : product - half) / c);
}

} // namespace

int CShowCntrItem::UpdateFrameFromExtent(const SIZE* pExtent)
{
    auto* pContent = dynamic_cast<COleObject*>(GetContent());
    if (!m_pFrame || !pContent)
        return 0;
    SIZE extent;
    if (pExtent)
        extent = *pExtent;
    else if (!GetExtent(&extent))
        return 0;
    const SIZE remembered = pContent->GetChartSize();
    if (extent.cx == remembered.cx && extent.cy == remembered.cy)
        return 0;
    // A note drawn as its content fits its frame to its extent.
    if (GetDrawAspect() == DVASPECT_CONTENT && CNoteMgr::IsNoteItem(this))
        return FitFrameToExtent();
    WorldRect rect;
    m_pFrame->GetRectAtTime(&rect, nullptr);
    // The user may have sized the frame since the last extent: a change of the extent scales
    // the frame as it stands. An axis without a remembered extent takes the extent itself. An
    // object active in place keeps the rectangle it was given.
    if (!IsInPlaceActive()) {
        const LONG width = remembered.cx != 0
                               ? scaledExtent(std::labs(rect.right - rect.left), extent.cx, remembered.cx)
                               : extent.cx * 100;
        const LONG height = remembered.cy != 0
                                ? scaledExtent(std::labs(rect.top - rect.bottom), extent.cy, remembered.cy)
                                : extent.cy * 100;
        rect.right = rect.left + width;
        rect.bottom = rect.top - height;
    }
    m_pFrame->SetRectAtTime(&rect, nullptr);
    pContent->SetChartSize(extent);
    return 1;
}

int CShowCntrItem::FitFrameToExtent()
{
    SIZE extent;
    if (!m_pFrame || !GetExtent(&extent))
        return 0;
    WorldRect rect;
    m_pFrame->GetRectAtTime(&rect, nullptr);
    const LONG left = std::min(rect.left, rect.right);
    const LONG bottom = std::min(rect.top, rect.bottom);
    const WorldRect fitted{left, bottom + extent.cy * 100, left + extent.cx * 100, bottom};
    m_pFrame->SetRectAtTime(&fitted, nullptr);
    if (auto* pContent = dynamic_cast<COleObject*>(GetContent()))
        pContent->SetChartSize(extent);
    return 1;
}

void CShowCntrItem::notifyFrameChanged()
{
    if (m_pFrame && m_pFrame->GetObserverCount() > 0)
        m_pFrame->NotifyObservers(WObject::PhaseAfter, WVistObject::ChangeFrameAttribute, static_cast<WObject*>(m_pFrame));
}

void CShowCntrItem::OnChange(OLE_NOTIFICATION nCode, DWORD dwParam)
{
    COleClientItem::OnChange(nCode, dwParam);
    if (!m_pFrame)
        return;
    if (nCode == OLE_CHANGED) {
        if (CDocument* pDoc = GetDocument())
            pDoc->SetModifiedFlag();
        // Printing, thumbnails and a closed object draw the cached picture: it follows.
        if (IsRunning())
            SaveObject();
        notifyFrameChanged();
        UpdateFrameFromExtent(nullptr);
    } else if (nCode == OLE_CHANGED_STATE || nCode == OLE_CHANGED_ASPECT) {
        notifyFrameChanged();
    }
}

namespace {

CItemViewSite* viewSite(CView* pView)
{
    return dynamic_cast<CItemViewSite*>(pView);
}

} // namespace

void CShowCntrItem::OnGetItemPosition(CRect& rPosition)
{
    rPosition.SetRectEmpty();
    CItemViewSite* pSite = viewSite(GetActiveView());
    if (!m_pFrame)
        return;
    const WTime* pTime = pSite ? pSite->ItemViewTime() : nullptr;
    WorldRect rect;
    m_pFrame->GetRectAtTime(&rect, pTime);
    if (rect.left == rect.right || rect.top == rect.bottom) {
        UpdateFrameFromExtent(nullptr);
        m_pFrame->GetRectAtTime(&rect, pTime);
    }
    RECT device = {rect.left, rect.top, rect.right, rect.bottom};
    if (pSite)
        pSite->ItemWorldToDevice(&device);
    rPosition = device;
}

BOOL CShowCntrItem::OnChangeItemPosition(const CRect& rectPos)
{
    CItemViewSite* pSite = viewSite(GetActiveView());
    if (m_pFrame && pSite) {
        RECT world = rectPos;
        pSite->ItemDeviceToWorld(&world);
        WorldRect current;
        m_pFrame->GetRectAtTime(&current, nullptr);
        const WorldRect asked{world.left, world.top, world.right, world.bottom};
        if (asked.left != current.left || asked.top != current.top || asked.right != current.right ||
            asked.bottom != current.bottom) {
            m_pFrame->SetRectAtTime(&asked, nullptr);
            SIZE extent;
            auto* pContent = dynamic_cast<COleObject*>(GetContent());
            if (pContent && GetExtent(&extent))
                pContent->SetChartSize(extent);
        }
    }
    return COleClientItem::OnChangeItemPosition(rectPos);
}

void CShowCntrItem::OnDeactivateUI(BOOL bUndoable)
{
    COleClientItem::OnDeactivateUI(bUndoable);
    Deactivate();
}

void CShowCntrItem::UpdateItemRects(CView* pView)
{
    if (!pView || GetActiveView() != pView || !IsInPlaceActive())
        return;
    CRect position;
    OnGetItemPosition(position);
    SetItemRects(&position);
}

// ---------------------------------------------------------------------------------------------
// CChartObjItem

namespace {

// The chart's verb that makes it ready for calls.
constexpr LONG kChartReadyVerb = 10;
// The chart's automation methods.
enum : DISPID { ChartForwardMessage = 1, ChartDropText = 2, ChartSetText = 3 };

VARIANT textArgument(LPCSTR lpszText)
{
    VARIANT arg;
    arg.vt = VT_BSTR;
    arg.bstrVal = lpszText ? lpszText : "";
    return arg;
}

} // namespace

CChartObjItem::~CChartObjItem()
{
    if (m_pDispatch)
        m_pDispatch->Release();
}

void CChartObjItem::Serialize(CArchive& ar)
{
    CShowCntrItem::Serialize(ar);
    // A chart whose program is missing stays as stored, without a word while loading.
    if (!ar.IsStoring())
        DoVerb(kChartReadyVerb, nullptr, FALSE);
}

IDispatch* CChartObjItem::GetDispatch()
{
    if (m_pDispatch)
        return m_pDispatch;
    m_pDispatch = static_cast<IDispatch*>(GetObjectInterface(IID_IDispatch));
    if (!m_pDispatch && IsRunning()) {
        DoVerb(kChartReadyVerb, GetActiveView());
        m_pDispatch = static_cast<IDispatch*>(GetObjectInterface(IID_IDispatch));
    }
    return m_pDispatch;
}

int CChartObjItem::SetChartText(LPCSTR lpszText)
{
    IDispatch* pDispatch = IsRunning() ? GetDispatch() : nullptr;
    if (!pDispatch)
        return 0;
    const VARIANT arg = textArgument(lpszText);
    VARIANT result;
    if (FAILED(pDispatch->Invoke(ChartSetText, &arg, 1, &result)))
        return 0;
    return result.vt == VT_BOOL && result.lVal != 0 ? 1 : 0;
}

void CChartObjItem::ForwardMessage(LONG a, LONG b)
{
    if (IDispatch* pDispatch = IsRunning() ? GetDispatch() : nullptr) {
        VARIANT args[2];
        args[0].vt = args[1].vt = VT_I4;
        args[0].lVal = a;
        args[1].lVal = b;
        pDispatch->Invoke(ChartForwardMessage, args, 2, nullptr);
    }
}

void CChartObjItem::DropText(LPCSTR lpszText)
{
    if (IDispatch* pDispatch = IsRunning() ? GetDispatch() : nullptr) {
        const VARIANT arg = textArgument(lpszText);
        pDispatch->Invoke(ChartDropText, &arg, 1, nullptr);
    }
}

int CChartObjItem::SetChartData(HGLOBAL hData)
{
    auto* pData = static_cast<IDataObject*>(GetObjectInterface(IID_IDataObject));
    if (!pData && IsRunning()) {
        DoVerb(kChartReadyVerb, GetActiveView());
        pData = static_cast<IDataObject*>(GetObjectInterface(IID_IDataObject));
    }
    if (!pData)
        return 0;
    const HRESULT hr = pData->SetData(static_cast<CLIPFORMAT>(RegisterClipboardFormat("CF_CHARTINFO")), hData, TRUE);
    pData->Release();
    return SUCCEEDED(hr) ? 1 : 0;
}

void CChartObjItem::OnDeactivateUI(BOOL bUndoable)
{
    CShowCntrItem::OnDeactivateUI(bUndoable);
    notifyFrameChanged();
    if (CWnd* pMain = AfxGetMainWnd())
        pMain->SendMessage(WM_SETMESSAGESTRING, AFX_IDS_IDLEMESSAGE, 0);
}
