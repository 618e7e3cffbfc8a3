// The behaviours the desktop rulers run when something is dropped on or from them: a drop
// point behaviour (the rulers' zero point dropped from the corner) and a guideline behaviour
// (a line dragged out of a ruler). The rulers store the drop point, in the device coordinates
// of the window the rulers measure, with SetPoint and then call Run; the page views derive
// the behaviours that act on the drop.
#pragma once

#include "controls/behavior.h"

class WDropPointBehavior : public WBehavior {
public:
    // Stores the point and lets TrackPoint convert it in place; TrackPoint's answer.
    BOOL SetPoint(POINT point)
    {
        m_nX = point.x;
        m_nY = point.y;
        POINT stored{m_nX, m_nY};
        const BOOL bResult = TrackPoint(&stored);
        m_nX = stored.x;
        m_nY = stored.y;
        return bResult;
    }
    POINT GetPoint() const { return POINT{m_nX, m_nY}; }

    // Converts the stored point in place; the base keeps it. TRUE.
    virtual BOOL TrackPoint(POINT* /*pPoint*/) { return TRUE; }

protected:
    LONG m_nX = 0;
    LONG m_nY = 0;
};

// A drop point that adds a vertical guideline in mode 0 and a horizontal one in mode 1.
class WGuidelineBehavior : public WDropPointBehavior {
public:
    enum : LONG { ModeVertical = 0, ModeHorizontal = 1 };

    WGuidelineBehavior() = default;
    explicit WGuidelineBehavior(LONG nMode) : m_nMode(nMode) {}

    // The guideline operation of the mode with the stored point; FALSE for another mode.
    BOOL Run() override
    {
        POINT point{m_nX, m_nY};
        if (m_nMode == ModeVertical)
            return AddVerticalGuideline(&point) ? TRUE : FALSE;
        if (m_nMode == ModeHorizontal)
            return AddHorizontalGuideline(&point) ? TRUE : FALSE;
        return FALSE;
    }
    virtual BOOL AddVerticalGuideline(POINT* /*pPoint*/) { return FALSE; }
    virtual BOOL AddHorizontalGuideline(POINT* /*pPoint*/) { return FALSE; }

    LONG GetMode() const { return m_nMode; }

protected:
    LONG m_nMode = ModeVertical;
};
