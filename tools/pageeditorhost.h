// CPageEditorHost: a page view as the shared graphic editor's host. It answers the editor's
// window, capture, device context, coordinate and snapping questions through the view, owns the
// editor's tool manager and registers the page views' editor tools under the ToolType numbers
// of the page views' tools that use them.
//
//   pageeditorhost.cpp
#pragma once

#include "tools/editor/edittool.h"

#include <vector>

class CPageDocumentSite;
class CPageSelectionSite;
class CPageView;
class CRenderContext;
class WPageSelectTool;

class CPageEditorHost : public WEditHost {
public:
    // Makes the tool manager and registers the tools; the sites stay the view's.
    CPageEditorHost(CPageView* pView, CPageDocumentSite* pDocSite,
                    CPageSelectionSite* pSelectionSite);
    ~CPageEditorHost() override;

    CWnd* GetWindow() override;
    CWnd* GetFrameWindow() override;
    void GetClientRect(RECT* pRect) override;
    int CanDragOut() override { return 1; }
    int HasCapture() override;
    int SetCapture() override;
    CDC* GetDeviceDC() override;
    // A DC on the view with its world mapping, through a render context kept until released.
    ScaledDC* GetScaledDC() override;
    void ReleaseScaledDC(ScaledDC* pDC) override;
    void ClientToScreenRect(RECT* pRect) override;
    void ClientToScreenPoint(POINT* pPoint) override;
    void DeviceToWorldRect(RECT* pRect) override;
    void DeviceToWorldPoint(POINT* pPoint) override;
    void WorldToDevicePoint(POINT* pPoint) override;
    void WorldToDeviceRect(RECT* pRect) override;
    // Snapping runs only while snapping to the grid or to guidelines is on.
    void SnapWorldRect(RECT* pRect) override;
    void SnapWorldPoint(POINT* pPoint) override;
    void SnapDeviceRect(RECT* pRect) override;
    void SnapDevicePoint(POINT* pPoint) override;

    CPageDocumentSite* GetPageDocumentSite() const;
    // Gives the editor tool's press (device point) to the view's drag source, pushed over the
    // current tool; the source's answer, 0 when no source was made.
    int HandPressToViewTool(POINT* pPoint, WPageSelectTool* pTool);
    // The view's drag source ended (bDropped: after its drag loop, else on a plain release):
    // the tool that handed its press over goes on. 1 when one was waiting.
    int ResumeEditorTool(int bDropped);

private:
    void registerTools();
    bool snapping() const;

    CPageView* m_pView; // the owner
    WPageSelectTool* m_pHandedOver = nullptr; // the editor's, while the view's tool has its press
    std::vector<CRenderContext*> m_scaledContexts; // open scaled DCs
};
