// The small owner-drawn buttons of the arcball. They take Tab themselves and pass it to the
// arcball as WM_NEXTDLGCTL, so that Tab walks through the arcball's own children.
#pragma once

#include "platform/framework/ctrls.h"

class WArcballKeyButton : public CButton {
public:
    WArcballKeyButton() = default;

protected:
    UINT OnGetDlgCode();
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    DECLARE_MESSAGE_MAP()
};
