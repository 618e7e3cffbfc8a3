// WDesktopRulers: the measuring rulers of a desktop page window. It makes the horizontal ruler,
// the vertical ruler and the corner as child windows of the desktop, measuring the page view's
// client area, and turns their notifications into the behaviours the page view gave it: a line
// dragged out of a ruler runs a guideline behaviour, the corner dropped runs the origin
// behaviour, a Shift-drag moves a ruler into the page, a double click runs the grid setup and a
// ruler without a menu runs its popup behaviour. It owns and deletes every behaviour.
#pragma once

#include "controls/ruler.h"
#include "platform/framework/wnd.h"

class WBehavior;
class WDesktopRulers;

// Whoever shows a text on the rulers hears what the user changed on them.
class WTextRulerClient {
public:
    virtual ~WTextRulerClient() = default;
    // A knob was dragged: the indents as they are now.
    virtual void OnRulerIndents(const RulerIndents& indents) = 0;
    // A stop was added, moved or removed: the stops as they are now.
    virtual void OnRulerTabs(const RulerTabs& tabs) = 0;
};
class WDropPointBehavior;
class WGuidelineBehavior;

// The framework object of one ruler window; the corner's receives the set's notifications and
// keeps the position a Shift-double-click returns the rulers to.
class WRulerWnd : public CWnd {
public:
    explicit WRulerWnd(WDesktopRulers* pRulers) : m_pRulers(pRulers) {}

protected:
    LRESULT OnRulerNotify(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    friend class WDesktopRulers;
    WDesktopRulers* m_pRulers = nullptr; // not owned
    POINT m_saved = {0, 0};
};

class WDesktopRulers {
public:
    // The control id of the rulers' notifications.
    static constexpr int kNotifyId = 1124;

    WDesktopRulers();
    virtual ~WDesktopRulers();

    // Makes the three windows on the desktop, measuring the page view's window; shows them.
    // 1 when every window was made.
    int Create(CWnd* pDesktop, CWnd* pPageView);

    // Behaviours: the rulers own them from now on and delete the ones they replace.
    void SetKnobMovementBehavior(WBehavior* pBehavior);
    void SetBehaviors(WGuidelineBehavior* pVertical, WGuidelineBehavior* pHorizontal, WBehavior* pGridSetup,
                      WBehavior* pVerticalPopup, WBehavior* pHorizontalPopup, WBehavior* pCornerPopup);
    void SetOriginBehavior(WDropPointBehavior* pBehavior, RulerPointFilter filter);

    int Show();
    int Hide();
    int IsShown() const { return m_bShown; }
    int Resize();
    void GetThickness(SIZE* pSize) const;
    // The vertical ruler's x and the horizontal ruler's y in the desktop.
    void GetPosition(POINT* pPoint);
    void GetHorizontalRulerRect(RECT* pRect);
    void GetVerticalRulerRect(RECT* pRect);
    // Moves a ruler to the rectangle of the desktop's client area and repaints it.
    void MoveHorizontalRuler(const RECT& rect);
    void MoveVerticalRuler(const RECT& rect);
    int TrackCursor(POINT point);
    int Repaint();
    int Redraw(int bErase);
    int SetHorizontalScale(double dScale);
    int SetVerticalScale(double dScale);
    int SetHorizontalResolution(double dResolution);
    int SetVerticalResolution(double dResolution);
    int SetHorizontalUnit(UnitType nUnit);
    int SetVerticalUnit(UnitType nUnit);
    UnitType GetHorizontalUnit() const { return m_nUnitH; }
    UnitType GetVerticalUnit() const { return m_nUnitV; }
    // The zero point in the page view's client pixels.
    int GetOrigin(POINT* pPoint);
    int SetOrigin(double x, double y);

    // The text ruler of a text frame edited in the page view: the rulers measure the frame
    // (its top-left corner at client point `corner` of the page view, `width` by `height` world
    // units) as one band each, and the horizontal one shows the paragraph's indents and stops,
    // which the client hears about when they change. Called again as the caret moves.
    void ShowTextRuler(WTextRulerClient* pClient, POINT corner, LONG width, LONG height, const RulerIndents& indents,
                       const RulerTabs& tabs);
    // Back to the measuring rulers; a drag on them ends without a change.
    void HideTextRuler();
    WTextRulerClient* GetTextRulerClient() const { return m_pTextClient; }

    RulerSet* GetRulerSet() const { return m_pSet; }
    CWnd* GetDesktop() const { return m_pDesktop; }

    virtual int RunGridSetup();
    virtual int OnRulerDoubleClick(int nWhich);
    virtual int RunPopup(int nWhich);
    virtual int OnMenuCommand(int /*nWhich*/) { return 1; }
    virtual int OnCornerDoubleClick(int /*nWhich*/) { return 1; }

private:
    friend class WRulerWnd;
    // The corner's notification handling.
    LRESULT onNotify(WRulerWnd* pCorner, UINT nCode);
    void runDrop(WDropPointBehavior* pBehavior, POINT drop);
    void runPopup(WBehavior* pBehavior);
    void getRulerRect(int nWhich, RECT* pRect);

    RulerSet* m_pSet = nullptr;
    UnitType m_nUnitH = UNIT_INCH;
    UnitType m_nUnitV = UNIT_INCH;
    double m_dResolutionV = kRulerDefaultResolution;
    double m_dResolutionH = kRulerDefaultResolution;
    double m_dScaleV = 1.0;
    double m_dScaleH = 1.0;
    WRulerWnd* m_pHorizontal = nullptr;
    WRulerWnd* m_pVertical = nullptr;
    WRulerWnd* m_pCorner = nullptr;
    CWnd* m_pDesktop = nullptr; // not owned
    WBehavior* m_pKnobMovement = nullptr;
    WGuidelineBehavior* m_pVerticalGuideline = nullptr;
    WGuidelineBehavior* m_pHorizontalGuideline = nullptr;
    WBehavior* m_pGridSetup = nullptr;
    WBehavior* m_pVerticalPopup = nullptr;
    WBehavior* m_pHorizontalPopup = nullptr;
    WBehavior* m_pCornerPopup = nullptr;
    WDropPointBehavior* m_pOrigin = nullptr;
    WTextRulerClient* m_pTextClient = nullptr; // not owned
    int m_bShown = 0;
};
