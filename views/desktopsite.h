// WDesktopSite: what a page view asks of the window that holds it (the desktop page window of
// the application shell), so that the views reach it without knowing its class: a page view
// whose parent window answers this interface is on a desktop, any other page view (one in a
// dialog) works without one. The scroll bars need nothing here: the framework's views take
// the bars their parent shares (CView::GetScrollBarCtrl).
#pragma once

#include "platform/system/types.h"

class WBehavior;
class WDesktopRulers;
class WUpdateTabBehavior;

class WDesktopSite {
public:
    virtual ~WDesktopSite() = default;

    // The sheet tabs' update behaviour: TRUE when the tabs took it (they own it from then on);
    // FALSE on a desktop without sheet tabs, where it stays the caller's.
    virtual BOOL SetViewTabBehavior(WUpdateTabBehavior* pBehavior) = 0;
    // The go-to and add-page behaviours: the site owns them from the call on, and a desktop
    // without sheet tabs deletes them at once.
    virtual void SetGotoPageBehavior(WBehavior* pBehavior) = 0;
    virtual void SetAddPageBehaviors(WBehavior* pBefore, WBehavior* pAfter) = 0;
    // The share of the bottom strip's width the sheet tabs take; FALSE without sheet tabs or
    // when refused.
    virtual BOOL SetTabSplitRatio(double ratio) = 0;
    // The area the page view may use, in the desktop's client coordinates.
    virtual void GetPaneRect(RECT* pRect) const = 0;
    // Lays the desktop's children out again.
    virtual void RecalcLayout() = 0;
    // The desktop's rulers, or null when it has none.
    virtual WDesktopRulers* GetRulerManager() const { return nullptr; }
};
