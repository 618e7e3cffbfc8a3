// CTLineFrameWnd: the timeline window. A top-level window owned by the main frame that shows the
// active presentation's items as a list of names beside a chart of time bars, with a tool bar,
// a header bar holding the list's column header and the time ruler, and a status bar. It
// follows the document of the active slide, animation or sorter view, closes itself when
// another kind of view becomes active, and keeps its restored rectangle in the settings.
#pragma once

#include "animation/tltoolbar.h"
#include "platform/framework/frame.h"
#include "platform/framework/splitter.h"
#include "platform/framework/statusbar.h"

class CShowDoc;
class CTLItemListView;
class CTLineView;
class CTLRuler;
class CTLTimeField;

class CTLineFrameWnd : public CFrameWnd {
    DECLARE_DYNCREATE(CTLineFrameWnd)
public:
    // Status bar panes.
    enum : int { PaneName = 0, PaneStart = 1, PaneEnd = 2, PaneEntry = 3, PaneExit = 4, PaneCount = 5 };
    // Where the window opens when the settings hold no rectangle.
    static constexpr RECT kDefaultRect = {200, 200, 700, 500};

    CTLineFrameWnd();
    ~CTLineFrameWnd() override;

    // Opens the window on the document over the rectangle, owned by the main window; *ppSlot
    // holds the window while it exists and is cleared when it goes. Null on failure.
    static CTLineFrameWnd* CreateFor(CFrameWnd* pMainFrame, CShowDoc* pDoc, const RECT& rect,
                                     CTLineFrameWnd** ppSlot);
    // The window rectangle that a stored placement string gives ("%d %d %d %d"), else the
    // default rectangle.
    static RECT ParsePlacement(LPCSTR lpszPlacement);
    // Where the placement is stored: the settings' timeline rectangle. Set by the program.
    typedef void (*PlacementProc)(LPCSTR lpszPlacement);
    static void SetPlacementProc(PlacementProc pfnProc);

    CShowDoc* GetDocument() const { return m_pDocument; }
    CTLItemListView* GetItemList() const { return m_pItemList; }
    CTLineView* GetBars() const { return m_pBars; }
    CTLRuler* GetRuler() const { return m_pRuler; }
    CTLineToolBar& GetToolBar() { return m_toolBar; }
    CHeaderBar& GetHeaderBar() { return m_headerBar; }
    CStatusBar& GetStatusBar() { return m_statusBar; }
    CTLTimeField* GetTimeField() const { return m_pTimeField; }
    CComboBox* GetFormatCombo() const { return m_pFormatCombo; }

    void AttachDocument(CShowDoc* pDoc);
    void UpdateTitle();
    void OnFormatChange();

protected:
    BOOL OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* pContext) override;
    void PostNcDestroy() override;
    LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam);
    void OnToggleLevel();
    void OnZoomIn();
    void OnZoomOut();
    void OnUpdateZoom(CCmdUI* pCmdUI);
    void OnClose();
    void OnSize(UINT nType, int cx, int cy);
    DECLARE_MESSAGE_MAP()

private:
    void detachPanes(CShowDoc* pDoc);
    void savePlacement();

    CSplitterWnd m_splitter;
    CTLineToolBar m_toolBar;
    CTLRuler* m_pRuler = nullptr; // owned
    CHeaderBar m_headerBar;
    CStatusBar m_statusBar;
    CFont* m_pSmallFont = nullptr; // owned
    CTLTimeField* m_pTimeField = nullptr;
    CComboBox* m_pFormatCombo = nullptr;
    CShowDoc* m_pDocument = nullptr;
    CTLItemListView* m_pItemList = nullptr;
    CTLineView* m_pBars = nullptr;
    CTLineFrameWnd** m_ppSlot = nullptr;
};
