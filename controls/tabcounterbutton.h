// WTabCounterButton: the owner-drawn button of the sheet tabs that shows the current and the
// total tab numbers ("3", string 21563, "5") and runs the go-to behaviour when clicked.
#pragma once

#include "platform/framework/ctrls.h"

class WBehavior;
class WSheetTabWnd;

class WTabCounterButton : public CButton {
public:
    enum : UINT {
        SEPARATOR_STRING = 21563,
    };

    explicit WTabCounterButton(WSheetTabWnd* pOwner);
    ~WTabCounterButton() override;

    // The go-to behaviour, owned from now on; the previous one is deleted.
    void SetGotoBehavior(WBehavior* pBehavior);
    // Runs the go-to behaviour; nothing without one.
    void RunGoto();
    // The width of "888", string 21563 and "888" in the counter's font, plus 8.
    int GetCounterWidth();
    int GetCurrent() const { return m_current; }
    int GetTotal() const { return m_total; }

    void DrawItem(LPDRAWITEMSTRUCT lpDIS) override;

protected:
    LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam);
    void OnLButtonDblClk(UINT nFlags, CPoint point);
    DECLARE_MESSAGE_MAP()

private:
    void makeFont();

    WBehavior* m_gotoBehavior = nullptr;
    WSheetTabWnd* m_owner = nullptr; // not owned
    int m_current = -1;
    int m_total = -1;
    HFONT m_font = nullptr;
    int m_fontForHeight = 0; // the scroll-bar height the font was made for
};
