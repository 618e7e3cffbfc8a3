// The behaviours a page view gives its desktop page window: the add-page pair at the two ends
// of the sheet-tab row, the go-to button's behaviour, and for the rulers the origin drop, the
// two guideline drops and the guideline popup.
#pragma once

#include "controls/behavior.h"
#include "views/rulerbehavior.h"

class CPageView;

// Presets the insert-slides request to insert before (position 1) or after (0) the current
// slide and sends the insert-slides command to the main window.
class WAddPageBehavior : public WBehavior {
public:
    static constexpr UINT kInsertSlidesCommand = 32813;

    WAddPageBehavior() = default;
    WAddPageBehavior(CPageView* pView, LONG nPosition) : m_nPosition(nPosition), m_pView(pView) {}
    BOOL Run() override;

private:
    LONG m_nPosition = 1;
    CPageView* m_pView = nullptr; // not owned
};

// Sends the view kind's go-to-page command to the main window.
class WGotoPageBehavior : public WBehavior {
public:
    static constexpr UINT kGotoSlide = 33098;
    static constexpr UINT kGotoHandout = 33099;
    static constexpr UINT kGotoSpeakerNote = 33100;

    explicit WGotoPageBehavior(CPageView* pView) : m_pView(pView) {}
    BOOL Run() override;
    // The command the run sends for the view; 0 for none.
    static UINT CommandFor(const CPageView* pView);

private:
    CPageView* m_pView = nullptr; // not owned
};

// The rulers' zero point dropped from the corner: the point becomes world units and the view's
// ruler origin.
class WVistOriginBehavior : public WDropPointBehavior {
public:
    explicit WVistOriginBehavior(CPageView* pView) : m_pView(pView) {}
    BOOL TrackPoint(POINT* pPoint) override;
    BOOL Run() override;

private:
    CPageView* m_pView = nullptr; // not owned
};

// A guideline dragged out of a ruler: added to the view's guidelines in an undo step, unless a
// guideline of the same orientation lies within the snap distance.
class CVistGuidelineBehavior : public WGuidelineBehavior {
public:
    static constexpr LONG kUndoAddGuideline = 228;

    CVistGuidelineBehavior(LONG nMode, CPageView* pView) : WGuidelineBehavior(nMode), m_pView(pView) {}
    BOOL TrackPoint(POINT* pPoint) override;
    BOOL AddVerticalGuideline(POINT* pPoint) override;
    BOOL AddHorizontalGuideline(POINT* pPoint) override;

private:
    BOOL addGuideline(LONG nOrientation, POINT point);

    CPageView* m_pView = nullptr; // not owned
};

// The rulers' guideline commands: the guidelines dialog through the main window.
class CVistPopupGuidelineBehavior : public WPopupBehavior {
public:
    static constexpr UINT kGuidelinesCommand = 32849;

    explicit CVistPopupGuidelineBehavior(CPageView* pView) : m_pView(pView) {}
    BOOL Run() override;
    void GetMenu(CMenu* /*pMenu*/, int /*nMenuId*/, POINT /*point*/) override {}

private:
    CPageView* m_pView = nullptr; // not owned
};
