// WFullEdit: the wide popup edit that a number box opens over its parent (command 53248). Losing
// the focus commits its text to the box and tells the box's parent (notification 15); Escape
// closes it without committing.
#pragma once

#include "controls/nbxbaseedit.h"

class WFullEdit : public WNbxBaseEdit {
    DECLARE_DYNAMIC(WFullEdit)
public:
    BOOL WillCommit() const { return m_bCommit; }

protected:
    void OnKillFocus(CWnd* pNewWnd);
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    DECLARE_MESSAGE_MAP()

private:
    BOOL m_bCommit = TRUE;
};
