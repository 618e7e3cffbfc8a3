// WNumboxEdit: the inline edit of a number box. It takes all keys: Enter commits and presses
// the dialog's default button, Escape cancels the dialog, Tab moves on, Up and Down go to the
// box (which steps), and leaving it after a change commits.
#pragma once

#include "controls/nbxbaseedit.h"

class WNumboxEdit : public WNbxBaseEdit {
    DECLARE_DYNAMIC(WNumboxEdit)
protected:
    void OnTextAccepted() override;
    void OnKillFocus(CWnd* pNewWnd);
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    void OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags);
    UINT OnGetDlgCode();
    LRESULT OnContextMenu(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    // Sends the key message being handled on to the box.
    void forwardToBox();
};
