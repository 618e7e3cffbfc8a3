// WViewStatus: the reports the views make in the main frame's status bar, so that the views
// reach the bar without knowing its class. A view finds the bar as the main frame's descendant
// window with the framework's status-bar id (ViewStatusBar); without a bar that answers this
// interface nothing is reported.
#pragma once

#include "platform/framework/app.h"
#include "platform/framework/frameworkids.h"
#include "platform/framework/wnd.h"
#include "platform/system/types.h"

class CView;

class WViewStatus {
public:
    virtual ~WViewStatus() = default;

    // The name of the view's kind; none for a class without one.
    virtual void ShowViewName(CView* pView) = 0;
    // A page view's cursor: the world point under the client point, relative to the rulers'
    // zero point, in the document's measurement unit. Other views show nothing.
    virtual void ShowCursorPosition(CView* pView, POINT client) = 0;
    // The current slide's name, its number and the number of slides.
    virtual void ShowSlidePosition(LPCSTR lpszName, int nNumber, int nCount) = 0;
    // Empties the cursor position and the selection information, when a page view goes.
    virtual void ClearPageReports() = 0;
    // The view's selection: its name, its size and the fill and outline swatches; the swatches
    // alone after an editing command.
    virtual void RefreshSelectionReports(CView* pView) = 0;
    virtual void RefreshSwatches(CView* pView) = 0;
    // An animation view's current time, or its active page's end time, as seconds and frame
    // (category 120 of the main frame's bar); null empties it. Other views, and the
    // animation previews, show nothing.
    virtual void ShowAnimationFrame(CView* pView) = 0;
    virtual void ShowPageEndTime(CView* pView) = 0;
    // A menu prompt over the reports; the idle text gives the reports back.
    virtual void ShowPrompt(LPCSTR lpszText) = 0;
};

// The main frame's status bar when it takes the views' reports, else null.
inline WViewStatus* ViewStatusBar()
{
    CWnd* pMain = AfxGetMainWnd();
    CWnd* pBar = pMain ? pMain->GetDescendantWindow(AFX_IDW_STATUS_BAR, TRUE) : nullptr;
    return dynamic_cast<WViewStatus*>(pBar);
}
