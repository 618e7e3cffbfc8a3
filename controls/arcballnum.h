// The arcball every window of the class "TSL60_Arcball" gets: it holds an orientation (a unit
// quaternion), shows it inside the ball as a ring of seven shaded cubes that turns while the
// user drags, and talks to its parent with message ARCM_ORIENTATION and notification
// ARCN_ORIENTATION. A reset button in the lower left corner returns to the identity; with the
// window style bit ARCS_PANEL a second button in the lower right corner swaps the ball for a
// panel of three number boxes: the rotation's angle and its axis's polar and azimuth angles,
// in degrees.
#pragma once

#include "controls/arcball.h"
#include "controls/arcballkeybutton.h"
#include "controls/arcballmodel.h"
#include "platform/framework/ctrls.h"

class WNumbox;

// The class name dialog templates use.
constexpr char kArcballClassName[] = "TSL60_Arcball";

// Sent by the parent: wParam ARCW_RESET resets the orientation; ARCW_SET resets and then turns
// by the four doubles x, y, z, w at lParam; ARCW_GET writes the orientation's four doubles to
// lParam. 1 for these, 0 (and nothing changed) for another wParam. None of them repaints.
constexpr UINT ARCM_ORIENTATION = WM_USER + 101;
enum : WPARAM { ARCW_RESET = 10, ARCW_SET = 11, ARCW_GET = 12 };
// WM_COMMAND code to the parent: the orientation changed.
constexpr WORD ARCN_ORIENTATION = 1134;
// Window style: the control offers the numeric panel.
constexpr DWORD ARCS_PANEL = 0x1;

// Registers "TSL60_Arcball" in the resource library's module: the class atom (0 on failure);
// when the class exists already, TRUE only if it has the arcball's procedure, else FALSE.
ATOM ArcballRegisterClass();
// Unregisters the class from the resource library's module.
BOOL ArcballUnregisterClass();

class CArcballRTN : public CArcball {
    DECLARE_DYNAMIC(CArcballRTN)
public:
    CArcballRTN();
    ~CArcballRTN() override;

    static constexpr double kRingEdge = 0.375;
    // Child control ids.
    static constexpr UINT IDC_PANEL_BUTTON = 10;
    static constexpr UINT IDC_RESET_BUTTON = 11;
    static constexpr UINT IDC_ANGLE_BOX = 110;
    static constexpr UINT IDC_POLAR_BOX = 111;
    static constexpr UINT IDC_AZIMUTH_BOX = 112;
    // Resources of the resource library: the button glyphs and the panel's texts.
    static constexpr UINT IDB_BUTTONS = 20624;
    static constexpr UINT IDS_ANGLE = 20975;
    static constexpr UINT IDS_POLAR = 20976;
    static constexpr UINT IDS_AZIMUTH = 20977;
    static constexpr UINT IDS_DEGREES = 20978;

    // The identity orientation and a fresh ring; no notification.
    void Reset();
    // Turns the orientation by q (after the current one) and tells the parent.
    void ApplyRotation(const WQuaternion& q);
    // Shows the orientation in the panel's boxes, when the panel exists.
    void UpdateBoxes();
    // Makes the panel's windows, once; non-zero when the panel exists.
    BOOL CreatePanel();
    // The orientation from the angle, polar and azimuth the boxes show.
    void SetFromBoxes();

    const WQuaternion& orientation() const { return m_orientation; }
    const WCubeRing& previewRing() const { return m_previewRing; }
    BOOL panelShown() const { return m_panelShown; }
    WNumbox* box(int i) const { return m_boxes[i]; }

    void OnDragBegin(const WVector3& from) override;
    void OnDragUpdate(const WQuaternion& dragRotation) override;
    void OnDragEnd(const WVector3& to, const WQuaternion& dragRotation) override;
    void DrawContent(CDC* dc, const WBallMapping& mapping) override;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    LRESULT OnOrientation(WPARAM wParam, LPARAM lParam);
    LRESULT OnNextDlgCtl(WPARAM wParam, LPARAM lParam);
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnSize(UINT nType, int cx, int cy);
    void OnEnable(BOOL bEnable);
    void OnSetFocus(CWnd* pOldWnd);
    void OnPaint();
    BOOL OnEraseBkgnd(CDC* pDC);
    void OnLButtonDown(UINT nFlags, CPoint point);
    BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct);
    HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    DECLARE_MESSAGE_MAP()

private:
    // The nine panel windows in the order captions, boxes, units labels.
    void forPanelWindows(void (*action)(HWND, int), int value);
    void layoutPanel();
    void switchPanel();
    void redrawNow();

    BOOL m_panelShown = FALSE;
    BOOL m_panelCreated = FALSE;
    WArcballKeyButton m_resetButton;
    WArcballKeyButton m_panelButton;
    WCubeRing m_startRing;
    WCubeRing m_previewRing;
    WLightModel m_lights;
    WQuaternion m_startOrientation;
    WQuaternion m_orientation;
    // The boxes belong to their windows.
    WNumbox* m_boxes[3]{};
    CStatic m_captions[3];
    CStatic m_unitsLabels[3];
    // The number box class is held while the panel exists.
    BOOL m_boxClassHeld = FALSE;
};
