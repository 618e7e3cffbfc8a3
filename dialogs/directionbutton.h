// CDirectionButton: the bitmap button of the text-animation pages that shows where an effect
// comes from or goes to (directions 0 to 9). A click opens the direction picker (CBitmapDlg)
// below it; a picked direction is shown and told to the parent. A selection whose frames
// disagree shows the mixed look until a direction is picked.
#pragma once

#include "dialogs/directionbuttonbase.h"

class CBitmapDlg;

class CDirectionButton : public CDirectionButtonBase {
    DECLARE_DYNAMIC(CDirectionButton)
public:
    CDirectionButton() : CDirectionButtonBase(0) {}

    // Shows the direction, ends the mixed look and, once attached, tells the parent.
    void SetDirection(int nDirection);
    // The open picker, null when none is open.
    CBitmapDlg* GetPicker() const;

protected:
    UINT PictureOf(int nDirection) const override;
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

private:
    // The picker's window while it is open.
    HWND m_hPicker = nullptr;
};
