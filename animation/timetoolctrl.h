// The animation bar's two controls that show and set the current time of the animation view:
// the time field (CTimeToolEdit, bar control 902, a time picture edit on a tool bar) and the
// position slider (CTimeToolSlider, bar control 903, a track bar on a tool bar). Every control
// of each kind is listed with the others of its kind, and a change made in one is passed to all
// the others and to the active animation view; the animation view tells them of its length
// and current frame in turn (TimeToolSyncFromView, which the main frame hands the views).
//
// Conventions: values and lengths are frame counts; user-interface thread only; the controls
// are made by the bar's catalogue (Make) and owned by their bar.
#pragma once

#include "bars/toolbar/toolbarcontrol.h"
#include "controls/timepicedit.h"

#include <vector>

class WAnimView;

class CTimeToolEdit : public CTimePicEdit, public WToolBarControl {
public:
    enum : int {
        kWidth = 65,
        kHeight = 22,
        kFrameDigits = 2,
        kHidden = 3,
    };
    static WToolBarItem* Make() { return new CTimeToolEdit; }

    CTimeToolEdit() : CTimePicEdit(FALSE) {}
    ~CTimeToolEdit() override;

    // Creates the field in the bar at (x, y) with the item's id, lists it and shows the shared
    // rate, length and value.
    void Attach(WOrvexToolBar* bar, BOOL horizontal, int horizontalId, int verticalId, int imageRow, int imageColumn,
                int x, int y) override;
    BOOL WantsSeparators() const override { return TRUE; }

    // A non-zero rate replaces the rate; the length is stored; a value other than the one
    // shown is shown.
    void SetTimeRange(int nFrameRate, int nLength, int nValue);
    // Every listed field but pExcept gets SetTimeRange; the shared values are stored. Without
    // an excepted field the text change of the first field shown anew is not taken as typed.
    static void TimeToolEditSyncAll(int nFrameRate, int nLength, int nValue, CTimeToolEdit* pExcept);

    BOOL IsCustomizing() const override;
    void HandOffCustomizePress(CPoint ptScreen) override;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    // A value typed into the field: the view goes there and every other control follows.
    void OnTextChanged();
};

class CTimeToolSlider : public WToolBarSlider {
public:
    enum : int { kLength = 100, kThickness = 21 };
    static WToolBarItem* Make() { return new CTimeToolSlider; }

    ~CTimeToolSlider() override;

    // Creates the track bar at (x, y) (100 x 21, or 21 x 100 on a vertical bar), initialises
    // it from the shared length and position and lists it.
    void Attach(WOrvexToolBar* bar, BOOL horizontal, int horizontalId, int verticalId, int imageRow, int imageColumn,
                int x, int y) override;
    void TakeFocus() override;

    // Nothing while the user moves a slider and no slider is excepted; otherwise the shared
    // length is replaced and every listed slider (pExcept too) shows the position.
    static void TimeToolSliderSyncAll(int nLength, int nPosition, CTimeToolSlider* pExcept);

    // The range, line and page sizes, ticks and selection for a length, as after a length
    // change.
    void ApplyLength(int nLength);
    void Update(int nPosition, BOOL bLengthChanged);

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void Initialise();
    // A pointer coordinate along the slider becomes a position passed to everyone.
    void MoveToPointer(int nCoordinate);
    void PassOn(int nPosition);

    int m_nChannelStart = 0;
    int m_nChannelWidth = 1;
    BOOL m_bDragging = FALSE;
    BOOL m_bInitialised = FALSE;
};

// The shared state of the time controls, with a reset for tests.
struct TimeToolShared {
    std::vector<CTimeToolEdit*> edits;
    int nEditRate = 0;
    int nEditLength = 0;
    int nEditValue = 0;
    BOOL bCountNextChange = TRUE;
    int nLastSeen = 0;
    std::vector<CTimeToolSlider*> sliders;
    int nSliderLength = 1;
    int nSliderPosition = 0;
    BOOL bUserMoving = FALSE;
};
TimeToolShared& TimeToolState();
void TimeToolResetState();

// What the animation view hands the controls when its length or current frame changed: the
// sliders get (length, current) and the fields (rate, length, current).
void TimeToolSyncFromView(LONG nFrameRate, LONG nLength, LONG nCurrent);
