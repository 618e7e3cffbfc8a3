#include "tools/pageeditorhost.h"

#include "objects/rendercontext.h"
#include "platform/framework/devicecontext.h"
#include "platform/framework/frame.h"
#include "platform/window/window.h"
#include "tools/editor/beziertool.h"
#include "tools/editor/edittoolmanager.h"
#include "tools/editor/freehandtool.h"
#include "tools/editor/geotexttool.h"
#include "tools/editor/shapeedittool.h"
#include "tools/editor/shapetool.h"
#include "tools/pagesites.h"
#include "tools/wpageselecttool.h"
#include "views/pageview.h"
#include "views/showtool.h"

#include <algorithm>

CPageEditorHost::CPageEditorHost(CPageView* pView, CPageDocumentSite* pDocSite,
                                 CPageSelectionSite* pSelectionSite)
    : WEditHost(pDocSite, pSelectionSite), m_pView(pView)
{
    m_pManager = new WEditToolManager;
    registerTools();
}

CPageEditorHost::~CPageEditorHost()
{
    delete m_pManager;
    for (CRenderContext* pContext : m_scaledContexts)
        CShowView::DeleteRenderContext(pContext);
}

void CPageEditorHost::registerTools()
{
    m_pManager->Register(this, ToolPageSelect, new WPageSelectTool);
    m_pManager->Register(this, ToolRectangle, new WShapeTool(WShapeTool::ModeRectangle));
    m_pManager->Register(this, ToolStar, new WShapeTool(WShapeTool::ModeStar));
    m_pManager->Register(this, ToolEllipse, new WShapeTool(WShapeTool::ModeEllipse));
    // The placing tools drag the rectangle of what the document site inserts for their id.
    for (int nId : {ToolInsertObject, ToolMap, ToolChart, ToolLibraryShape})
        m_pManager->Register(this, nId, new WShapeTool(WShapeTool::ModeInsertFrame));
    m_pManager->Register(this, ToolFreehand, new WFreehandTool);
    m_pManager->Register(this, ToolBezier, new WBezierTool);
    m_pManager->Register(this, ToolShapeEdit, new WShapeEditTool);
    m_pManager->Register(this, ToolGraphicText, new WGeoTextTool);
}

CPageDocumentSite* CPageEditorHost::GetPageDocumentSite() const
{
    return static_cast<CPageDocumentSite*>(m_pDocSite);
}

CWnd* CPageEditorHost::GetWindow()
{
    return m_pView;
}

CWnd* CPageEditorHost::GetFrameWindow()
{
    return m_pView->GetParentFrame();
}

void CPageEditorHost::GetClientRect(RECT* pRect)
{
    m_pView->GetClientRect(pRect);
}

int CPageEditorHost::HasCapture()
{
    return ::GetCapture() == m_pView->GetSafeHwnd();
}

int CPageEditorHost::SetCapture()
{
    return ::SetCapture(m_pView->GetSafeHwnd()) != nullptr;
}

CDC* CPageEditorHost::GetDeviceDC()
{
    return new CClientDC(m_pView);
}

ScaledDC* CPageEditorHost::GetScaledDC()
{
    CRenderContext* pContext = m_pView->CreateRenderContext();
    if (!pContext->GetScaledDC()) {
        CShowView::DeleteRenderContext(pContext);
        return nullptr;
    }
    m_scaledContexts.push_back(pContext);
    return pContext->GetScaledDC();
}

void CPageEditorHost::ReleaseScaledDC(ScaledDC* pDC)
{
    auto it = std::find_if(m_scaledContexts.begin(), m_scaledContexts.end(),
                           [pDC](CRenderContext* p) { return p->GetScaledDC() == pDC; });
    if (it == m_scaledContexts.end())
        return;
    CShowView::DeleteRenderContext(*it);
    m_scaledContexts.erase(it);
}

void CPageEditorHost::ClientToScreenRect(RECT* pRect)
{
    m_pView->ClientToScreen(pRect);
}

void CPageEditorHost::ClientToScreenPoint(POINT* pPoint)
{
    m_pView->ClientToScreen(pPoint);
}

void CPageEditorHost::DeviceToWorldRect(RECT* pRect)
{
    m_pView->DPtoLPRect(pRect);
}

void CPageEditorHost::DeviceToWorldPoint(POINT* pPoint)
{
    m_pView->DPtoLP(pPoint);
}

void CPageEditorHost::WorldToDevicePoint(POINT* pPoint)
{
    m_pView->LPtoDP(pPoint);
}

void CPageEditorHost::WorldToDeviceRect(RECT* pRect)
{
    m_pView->LPtoDPRect(pRect);
}

bool CPageEditorHost::snapping() const
{
    CShowDoc* pDoc = m_pView->GetDocument();
    return pDoc && (pDoc->m_bSnapToGrid || pDoc->m_bSnapToGuidelines);
}

void CPageEditorHost::SnapWorldRect(RECT* pRect)
{
    if (snapping())
        m_pView->SnapRect(pRect);
}

void CPageEditorHost::SnapWorldPoint(POINT* pPoint)
{
    if (snapping())
        m_pView->SnapPoint(pPoint);
}

void CPageEditorHost::SnapDeviceRect(RECT* pRect)
{
    if (snapping())
        m_pView->SnapDeviceRect(pRect);
}

void CPageEditorHost::SnapDevicePoint(POINT* pPoint)
{
    if (snapping())
        m_pView->SnapDevicePoint(pPoint);
}

int CPageEditorHost::HandPressToViewTool(POINT* pPoint, WPageSelectTool* pTool)
{
    CShowTool* pSource = m_pView->CreateTool2(0);
    if (!pSource)
        return 0;
    m_pHandedOver = pTool;
    if (pSource->OnLButtonDown(m_pView, 0, pPoint))
        return 1;
    m_pHandedOver = nullptr;
    PopTool(m_pView);
    return 0;
}

int CPageEditorHost::ResumeEditorTool(int bDropped)
{
    WPageSelectTool* pTool = m_pHandedOver;
    m_pHandedOver = nullptr;
    if (!pTool)
        return 0;
    pTool->ResumeFromViewTool(this, bDropped);
    return 1;
}
