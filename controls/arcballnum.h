// The arcball every window of the class "TSL60_Arcball" gets: it holds an orientation (a unit
// quaternion), shows it inside the ball as a ring of seven shaded cubes that turns while the
// user drags, and talks to its parent with message ARCM_ORIENTATION and notification
// ARCN_ORIENTATION.
#pragma once

#include "controls/arcball.h"
#include "controls/arcballmodel.h"

// The class name dialog templates use.
constexpr char kArcballClassName[] = "TSL60_Arcball";

// Sent by the parent: wParam ARCW_RESET resets the orientation; ARCW_SET resets and then turns
// by the four doubles x, y, z, w at lParam; ARCW_GET writes the orientation's four doubles to
// lParam. 1 for these, 0 (and nothing changed) for another wParam. None of them repaints.
constexpr UINT ARCM_ORIENTATION = WM_USER + 101;
enum : WPARAM { ARCW_RESET = 10, ARCW_SET = 11, ARCW_GET = 12 };
// WM_COMMAND code to the parent: the orientation changed.
constexpr WORD ARCN_ORIENTATION = 1134;

// Registers "TSL60_Arcball" in the resource library's module: the class atom (0 on failure);
// when the class exists already, TRUE only if it has the arcball's procedure, else FALSE.
ATOM ArcballRegisterClass();
// Unregisters the class from the resource library's module.
BOOL ArcballUnregisterClass();

class CArcballRTN : public CArcball {
    DECLARE_DYNAMIC(CArcballRTN)
public:
    CArcballRTN();

    static constexpr double kRingEdge = 0.375;

    // The identity orientation and a fresh ring; no notification.
    void Reset();
    // Turns the orientation by q (after the current one) and tells the parent.
    void ApplyRotation(const WQuaternion& q);

    const WQuaternion& orientation() const { return m_orientation; }
    const WCubeRing& previewRing() const { return m_previewRing; }

    void OnDragBegin(const WVector3& from) override;
    void OnDragUpdate(const WQuaternion& dragRotation) override;
    void OnDragEnd(const WVector3& to, const WQuaternion& dragRotation) override;
    void DrawContent(CDC* dc, const WBallMapping& mapping) override;

protected:
    LRESULT OnOrientation(WPARAM wParam, LPARAM lParam);
    void OnEnable(BOOL bEnable);
    DECLARE_MESSAGE_MAP()

private:
    WCubeRing m_startRing;
    WCubeRing m_previewRing;
    WLightModel m_lights;
    WQuaternion m_startOrientation;
    WQuaternion m_orientation;
};
