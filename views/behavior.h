// Behaviours: small command-target objects that carry one action of a view to a control that
// knows nothing about views, documents or pages. The control owns a behaviour once it is handed
// over, deletes it through the virtual destructor, and calls Run when its event happens.
// The page views derive the concrete behaviours; what is here is what the controls rely on.
#pragma once

#include "platform/framework/cmdtarget.h"

class WSheetTabWnd;

class WBehavior : public CCmdTarget {
public:
    ~WBehavior() override = default;
    // Performs the behaviour's action; TRUE when it was carried out. The base does nothing.
    virtual BOOL Run() { return TRUE; }
};

// A behaviour of the sheet tabs: the sheet-tab window stores itself here when it takes the
// behaviour and before it runs it, so that the run can read the tabs and the last click.
class WTabBehavior : public WBehavior {
public:
    WSheetTabWnd* GetSheetTabs() const { return m_pSheetTabs; }
    void SetSheetTabs(WSheetTabWnd* pSheetTabs) { m_pSheetTabs = pSheetTabs; }

private:
    WSheetTabWnd* m_pSheetTabs = nullptr; // not owned
};

// The behaviour the sheet tabs run at idle time to rebuild their tabs; it carries the
// behaviours of a left click, a double click and a right click on a tab (none: the sheet tabs
// tell their parent instead). Whoever sets the click behaviours owns them.
class WUpdateTabBehavior : public WTabBehavior {
public:
    WBehavior* GetLeftClickBehavior() const { return m_pLeftClick; }
    WBehavior* GetDoubleClickBehavior() const { return m_pDoubleClick; }
    WBehavior* GetRightClickBehavior() const { return m_pRightClick; }

protected:
    WBehavior* m_pLeftClick = nullptr;
    WBehavior* m_pDoubleClick = nullptr;
    WBehavior* m_pRightClick = nullptr;
};
