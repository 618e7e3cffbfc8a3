// The arcball control: a shaded ball that the user turns in three dimensions by pressing the
// left button on it and dragging. Holding Control keeps the drag to great circles about a few
// fixed axes in steps of 7.5 degrees. The control draws the arc travelled, reports the drag to
// its parent with WM_COMMAND and calls hooks that a derived class fills in.
#pragma once

#include "controls/arcballmemdc.h"
#include "controls/arcballmath.h"
#include "foundation/look3d.h"
#include "platform/framework/wnd.h"

// WM_COMMAND codes to the parent.
enum : WORD {
    ARCN_DRAGMOVE = 512,
    ARCN_DRAGBEGIN = 513,
    ARCN_DRAGEND = 514,
};

class CArcball : public CWnd {
    DECLARE_DYNAMIC(CArcball)
public:
    CArcball();
    ~CArcball() override;

    static constexpr int kAxes = 5;
    static constexpr int kHandles = 9;

    virtual COLORREF GetArcColour();
    virtual void OnDragBegin(const WVector3& from);
    virtual void OnDragUpdate(const WQuaternion& dragRotation);
    virtual void OnDragEnd(const WVector3& to, const WQuaternion& dragRotation);
    virtual void DrawContent(CDC* dc, const WBallMapping& mapping);

    // The press point to sphere: points outside the ball go to the nearest point of the rim.
    WVector3 MouseToSphere(POINT point) const;
    // Moves v to the nearest point of 7.5-degree steps of azimuth and polar angle.
    static WVector3 SnapToGrid(const WVector3& v);

    const WBallMapping& mapping() const { return m_mapping; }
    BOOL dragging() const { return m_dragging; }
    BOOL constrained() const { return m_constrained; }
    int axis() const { return m_axis; }
    int handle() const { return m_handle; }
    const WVector3& from() const { return m_from; }
    const WVector3& to() const { return m_to; }
    const WQuaternion& dragRotation() const { return m_dragRotation; }

protected:
    void PostNcDestroy() override;
    BOOL enabled() const { return m_enabled; }

    void BeginDrag(UINT flags, POINT point);
    void TrackPoint(UINT flags, POINT point);
    void DrawBall(CDC* dc);
    void DrawDragFrame();
    void notify(WORD code);

    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnMouseMove(UINT nFlags, CPoint point);
    void OnLButtonUp(UINT nFlags, CPoint point);
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    void OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags);
    void OnSize(UINT nType, int cx, int cy);
    void OnPaint();
    BOOL OnEraseBkgnd(CDC* pDC);
    void OnEnable(BOOL bEnable);
    BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    DECLARE_MESSAGE_MAP()

private:
    void controlKeyChanged(UINT nChar, UINT flags);
    void drawConstraintCircle(CDC* dc, const WVector3& axis);

    WBallMapping m_mapping;
    WArcballMemDC m_frame;
    BOOL m_enabled = FALSE;
    BOOL m_dragging = FALSE;
    BOOL m_constrained = FALSE;
    int m_axis = 0;
    int m_handle = 0;
    WVector3 m_from;
    WVector3 m_to;
    WQuaternion m_dragRotation;
};

// The drawing resources all arcball windows share while any exists: the button face, shadow
// and highlight colours with a solid brush of each, and the button bitmaps of the control.
struct ArcballResources {
    COLORREF face = 0;
    COLORREF shadow = 0;
    COLORREF highlight = 0;
    HBRUSH faceBrush = nullptr;
    HBRUSH shadowBrush = nullptr;
    HBRUSH highlightBrush = nullptr;
    BtnCache cache = 0;

    // Remakes the brushes from the current system colours.
    void Refresh();
};

// The shared resources, valid while an arcball exists.
ArcballResources& ArcballGetResources();
