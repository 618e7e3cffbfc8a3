// CDirectionButtonBase: what the two direction buttons share: a bitmap button that takes over a
// dialog item, shows the picture of its direction for its kind (0 entry, 1 exit) or the mixed
// look, and tells its parent of a chosen direction (DBN_DIRECTIONCHOSEN).
#pragma once

#include "platform/framework/bitmapbutton.h"

class CDirectionButtonBase : public CBitmapButton {
    DECLARE_DYNAMIC(CDirectionButtonBase)
public:
    // Takes over the parent's item nId (an owner-drawn button), which is told of choices, and
    // shows the current direction. FALSE when there is no such item.
    BOOL Attach(int nId, CWnd* pParent);
    // The picture column: 0 entry, 1 exit; shown at the next direction set.
    void SetKind(int nKind) { m_nKind = nKind; }
    int GetKind() const { return m_nKind; }
    int GetDirection() const { return m_nDirection; }
    BOOL IsMixed() const { return m_bMixed; }
    void SetMixed();

protected:
    explicit CDirectionButtonBase(int nDirection) : m_nDirection(nDirection) {}
    // The picture of a direction for the button's kind.
    virtual UINT PictureOf(int nDirection) const = 0;
    // Shows and keeps the direction and ends the mixed look.
    void ShowDirection(int nDirection);
    // Tells the parent (once attached) of a chosen direction.
    void NotifyChosen();

    int m_nKind = 0;
    int m_nDirection;
    BOOL m_bMixed = FALSE;
    int m_nId = 0;
    CWnd* m_pParent = nullptr;
};
