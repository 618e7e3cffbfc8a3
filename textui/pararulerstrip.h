// ParaRulerStrip: the small text ruler of the paragraph sheet's indents and tabs pages. It is
// a horizontal ruler of the ruler control standing alone between two owner-drawn arrow buttons
// of its page, at a quarter of the text's size, over one column 1000 inches long; the buttons
// scroll it. On the indents page it shows the paragraph's indent knobs, on the tabs page its
// tab stops; the page hears of presses and ends of drags as ruler notifications (control id
// RulerId) and reads the values back.
#pragma once

#include "controls/ruler.h"
#include "foundation/units.h"
#include "platform/window/controls.h"

class CWnd;
struct TextAttrSet;

// The set's tab stops as the ruler's record and back. Each stop's leader flag rides in the
// ruler's reserved word of the stop; the leader character and spacing stay with the set.
void ParaTabsToRuler(const TextAttrSet& set, RulerTabs* pTabs);
void ParaTabsFromRuler(const RulerTabs& tabs, TextAttrSet* pSet);

class ParaRulerStrip {
public:
    // The arrow buttons of the page that scroll the strip, and the control id of its ruler.
    enum : int { IDC_SCROLL_LEFT = 281, IDC_SCROLL_RIGHT = 282, RulerId = 1124 };

    ParaRulerStrip() = default;
    ~ParaRulerStrip() { Destroy(); }
    ParaRulerStrip(const ParaRulerStrip&) = delete;
    ParaRulerStrip& operator=(const ParaRulerStrip&) = delete;

    // Makes the strip on the page showing the record's indents or tab stops (the strip keeps
    // pointing at the record). FALSE when the ruler cannot be made.
    BOOL AttachIndents(CWnd* pPage, UnitType nUnit, RulerIndents* pIndents);
    BOOL AttachTabs(CWnd* pPage, UnitType nUnit, RulerTabs* pTabs);
    BOOL Create(UnitType nUnit);
    void Destroy();

    void SetIndents(const RulerIndents& indents);
    void GetIndents(RulerIndents* pOut) const;
    void SetTabs(const RulerTabs& tabs);
    void GetTabs(RulerTabs* pOut) const;
    // The ruler's unit (unless suppressed), then a refresh.
    void SetUnit(UnitType nUnit, BOOL bSuppress);
    // The column again and a repaint.
    void Refresh();
    // Starts the drag of the knob or stop under the press the ruler just told of.
    void BeginIndentDrag();
    void BeginTabDrag();
    // Scrolls by one step towards the arrow button's side, not past the column's ends.
    void Scroll(int nButton);
    // The face of an arrow button with its black triangle pointing left or right.
    static void DrawArrowButton(HDC hDC, const RECT& rect, BOOL bLeft, BOOL bPressed);
    // What the page does for its arrow buttons: draws one (FALSE for another control), and
    // scrolls for a click of one (FALSE for another command).
    static BOOL DrawItem(int nId, const DRAWITEMSTRUCT* pItem);
    BOOL OnButton(WPARAM wParam);

    HWND GetRulerWindow() const { return m_hRuler; }
    RulerSet* GetRulerSet() const { return m_pSet; }

private:
    CWnd* m_pPage = nullptr;
    HWND m_hOwner = nullptr;
    HWND m_hRuler = nullptr;
    RulerCreateParams m_create{nullptr, RulerHorizontal};
    RulerSet* m_pSet = nullptr;
    BOOL m_bRegistered = FALSE;
    int m_nLeftLimit = 0;  // page pixels: the strip's left edge
    int m_nScrollStep = 0; // pixels
    int m_nWidth = 0;
    int m_nRightLimit = 0;
    double m_dScaleX = 0.25;
    double m_dScaleY = 0.25;
    BOOL m_bIndents = TRUE;
    RulerIndents* m_pIndents = nullptr;
    RulerTabs* m_pTabs = nullptr;
    RulerBands m_columns;
};
