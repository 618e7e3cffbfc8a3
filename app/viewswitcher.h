// CViewSwitcher: the main frame's helper for the View menu. Its commands replace the active
// presentation window's view by a view of another kind, keeping the window's placement, show
// and hide the bars that go with that kind, and lead from a view to the layouts of its pages.
// It is the one place that knows the view kinds: the views themselves only answer what they
// show.
#pragma once

#include "platform/system/types.h"

class CCmdUI;
class CDocument;
class CFrameWnd;
class CRuntimeClass;
class CShowView;
class CView;

class CViewSwitcher {
public:
    // The View menu's switch commands (the view kinds, the masters and the layout views): the
    // bars of the kind are shown and the others hidden in the frame, then the active view is
    // replaced. Nothing for another command or without a view.
    void OnViewSwitch(CFrameWnd* pFrame, CShowView* pView, UINT nId);
    // Enabled, and checked when the document has a view of the kind; a preview view leaves the
    // item as it is.
    void OnUpdateViewSwitch(CShowView* pView, CCmdUI* pCmdUI);
    // Enabled, and checked on the master the view shows.
    void OnUpdateMasterSwitch(CShowView* pView, CCmdUI* pCmdUI);
    // The layouts of the view's kind: the notes views lead to their layout views, the other
    // views to the master of the current slide.
    void OnViewLayouts(CFrameWnd* pFrame, CShowView* pView);
    void OnUpdateViewLayouts(CShowView* pView, CCmdUI* pCmdUI);

    // Switches the view's child frame to a view of the class: an open non-preview view of the
    // class is activated, else a new frame of the document's template takes the view's frame's
    // place (the view is then destroyed). Answers the view shown, or null.
    static CView* SwitchToView(CShowView* pView, CRuntimeClass* pViewClass);
    // TRUE when the document has a non-preview view of the class.
    static BOOL DocHasView(CDocument* pDoc, CRuntimeClass* pViewClass);
};
