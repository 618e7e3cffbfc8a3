// CView: a window showing a document inside a frame. It is made by its frame from the
// template's view class (with the CCreateContext naming the document), joins the document as
// it is created and leaves it when it is destroyed. It draws in OnDraw, is told of document
// changes in OnUpdate, and routes commands it does not take to its document.
#pragma once

#include "platform/framework/wnd.h"

class CDocument;
class COleDataObject;

// The style of the views a frame makes.
#define AFX_WS_DEFAULT_VIEW (WS_CHILD | WS_VISIBLE | WS_BORDER)

class CView : public CWnd {
    DECLARE_DYNAMIC(CView)
public:
    ~CView() override;

    CDocument* GetDocument() const { return m_pDocument; }

    // Called once before the view is first shown; the default is OnUpdate(NULL, 0, NULL).
    virtual void OnInitialUpdate();
    // The document changed (UpdateAllViews); the default repaints the whole view.
    virtual void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint);
    virtual void OnDraw(CDC* pDC) = 0;
    virtual void OnPrepareDC(CDC* pDC);
    // The view becomes or stops being the frame's active view.
    virtual void OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView);
    virtual void OnActivateFrame(UINT nState, CFrameWnd* pFrameWnd);
    virtual BOOL IsSelected(const CObject* pDocItem) const;
    // A drag over the view, as its registered drop target (COleDropTarget) passes it on; the
    // point is in client coordinates. The defaults take nothing.
    virtual DWORD OnDragEnter(COleDataObject* pDataObject, DWORD dwKeyState, CPoint point);
    virtual DWORD OnDragOver(COleDataObject* pDataObject, DWORD dwKeyState, CPoint point);
    virtual void OnDragLeave();
    virtual BOOL OnDrop(COleDataObject* pDataObject, DWORD dropEffect, CPoint point);

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    // A bar the view's own style does not show is the one its parent window shares with it
    // (a window that keeps the scroll bars of the pane it holds), when the parent has one.
    CScrollBar* GetScrollBarCtrl(int nBar) const override;
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

protected:
    CView() = default;
    // Views live on the heap with their window.
    void PostNcDestroy() override;

    int OnCreate(LPCREATESTRUCT lpcs);
    void OnDestroy();
    void OnPaint();
    int OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message);
    LRESULT OnInitialUpdateMessage(WPARAM, LPARAM);

    CDocument* m_pDocument = nullptr;

    DECLARE_MESSAGE_MAP()

private:
    friend class CDocument;
};
