// WGridDropDn: the grid inside a recent-value picker's pop-up. Its choices set the picker's
// value and close the pop-up; the keys move the selection, Enter chooses, Tab moves to the
// "other" button and any other key closes.
#pragma once

#include "controls/gridpicker.h"

class WDropDnGrid;
class WMruDropDn;

class WGridDropDn : public WGridPicker {
    DECLARE_DYNCREATE(WGridDropDn)
public:
    WGridDropDn() = default;
    WGridDropDn(WDropDnGrid* control, WMruDropDn* popup) : m_pControl(control), m_pPopup(popup) {}

    void DrawCell(HDC hdc, int index, int left, int top, int right, int bottom) override;
    void OnCellChosen() override;
    void OnCellHover() override;
    void OnCellDoubleClick() override;
    void OnCellRightClick() override;
    void OnLeadingCellRightClick() override;
    void OnLeadingCellChosen() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    void OnContextMenu(CWnd* pWnd, CPoint pos);
    void OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized);
    int OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message);
    DECLARE_MESSAGE_MAP()

private:
    // Posts WM_CLOSE to the pop-up.
    void closePopup();
    // Takes the selected cell as the control's value (with notification) and closes.
    void chooseSelected();
    void focusOtherTabStop();
    void stopClosingOnDeactivate();

    WDropDnGrid* m_pControl = nullptr;
    WMruDropDn* m_pPopup = nullptr;
};
