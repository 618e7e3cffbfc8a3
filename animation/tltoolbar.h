// The timeline window's bars: the tool bar (CTLineToolBar) with its level and zoom buttons, the
// time field that sets the current time (CTLTimeField) and the time-format combo box; the
// header bar (CHeaderBar) that carries the item list's column header and the time ruler.
#pragma once

#include "controls/timepicedit.h"
#include "platform/framework/commonctrls.h"
#include "platform/framework/ctrls.h"
#include "platform/framework/toolbar.h"

class CTLineView;

// The time field: typing a time moves the bars pane's current time.
class CTLTimeField : public CTimePicEdit {
public:
    void SetTarget(CTLineView* pPane) { m_pTarget = pPane; }
    // The field's value changed: a value other than the last one becomes the current frame.
    void OnChange();
    // Shows a frame (a rate of 0 keeps the field's rate); the change it causes is not a new
    // value.
    void SetFrames(LONG nFrames, int nRate);

private:
    CTLineView* m_pTarget = nullptr;
    LONG m_nLastValue = 0;
};

class CTLineToolBar : public CToolBar {
    DECLARE_DYNAMIC(CTLineToolBar)
public:
    // Widths of the places.
    enum : int { SeparatorWidth = 12, TimeFieldWidth = 70, ComboWidth = 100, ComboDropHeight = 120 };

    // FALSE when the bar, its bitmap, its buttons, the time field or the combo box fail.
    BOOL Create(CWnd* pParentFrame);
    // Widens the combo box's place, never below ComboWidth, until its widest entry shows whole
    // in the font the box has been given.
    void FitComboToEntries();
    CTLTimeField& GetTimeField() { return m_timeField; }
    CComboBox& GetCombo() { return m_combo; }

protected:
    void OnTimeFieldChange();
    DECLARE_MESSAGE_MAP()

private:
    CTLTimeField m_timeField;
    CComboBox m_combo;
};

class CHeaderBar : public CToolBar {
    DECLARE_DYNAMIC(CHeaderBar)
public:
    BOOL Create(CWnd* pParentFrame);
    CHeaderCtrl& GetHeader() { return m_header; }

protected:
    BOOL CreateHeader();
    // Tracking of the header's dividers goes to the item list of the frame.
    void OnBeginTrack(NMHDR* pNotify, LRESULT* pResult);
    void OnTrack(NMHDR* pNotify, LRESULT* pResult);
    void OnEndTrack(NMHDR* pNotify, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()

private:
    CHeaderCtrl m_header;
};
