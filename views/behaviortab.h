// The sheet-tab behaviours of a page view: the update behaviour that makes one tab per page of
// the view's kind, the left click that shows the clicked page and the right click that offers
// a menu of the resource library. The slide, speaker and handout views make the update
// behaviour in their constructors; it makes and owns the two click behaviours.
#pragma once

#include "controls/behavior.h"

class CPageView;

class CUpdtTabViewBeh : public WUpdateTabBehavior {
public:
    // The resource id of the tabs' right-click menu of the page views.
    static constexpr UINT kTabMenuId = 320;
    // The text a cut tab label ends with.
    static constexpr UINT kEllipsisId = 194;

    CUpdtTabViewBeh(CPageView* pView, UINT nMenuId);
    ~CUpdtTabViewBeh() override;

    // One tab per child of the view's page group.
    int GetTabCount(int nReserved) override;
    // The page's display name (its own name, or the view title, a blank and i + 1), cut to the
    // title's length plus four characters with the ellipsis text at its end.
    BOOL GetTabLabel(int nIndex, CString* pLabel, int nReserved) override;
    // The view's current page; when it lies past the last tab, the last page becomes current.
    int GetCurrentTab(int nReserved) override;

private:
    CPageView* m_pView = nullptr; // not owned
};

// A left click on a tab: the current tool finishes its edit, then the clicked page is shown.
class CLTabClickViewBeh : public WClickTabBehavior {
public:
    explicit CLTabClickViewBeh(CPageView* pView) : m_pView(pView) {}
    BOOL Run() override;

private:
    CPageView* m_pView = nullptr; // not owned
};

// A right click on a tab: the clicked page is shown, as for a left click, then the top level of
// a menu of the resource library at the click. The sheet tabs mark the clicked tab before the
// menu opens, so the menu's commands act on the page that tab names.
class CRTabClickViewMenuBeh : public WRPopupMenuBehavior {
public:
    CRTabClickViewMenuBeh(UINT nMenuId, CPageView* pView) : m_nMenuId(nMenuId), m_pView(pView) {}
    BOOL Run() override;
    void GetMenu(CMenu* pMenu) override;

private:
    UINT m_nMenuId = 0;
    CPageView* m_pView = nullptr; // not owned
};
