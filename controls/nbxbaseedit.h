// WNbxBaseEdit: the edit control through which a number box's value is typed (the inline edit,
// the popup edit and the settings dialog's value field). Every typed character must leave a
// text that is a number, or the beginning of one, in the owning box's unit; anything else is
// refused with a beep and the text and caret go back to where they were.
#pragma once

#include "platform/framework/ctrls.h"

class WNumbox;

class WNbxBaseEdit : public CEdit {
    DECLARE_DYNAMIC(WNbxBaseEdit)
public:
    // FALSE for a null box.
    BOOL SetOwner(WNumbox* box);
    WNumbox* GetOwnerBox() const { return m_pOwner; }
    // The edit's own text read by the owner's rules, in internal units.
    double ReadValue() const;

protected:
    // A typed character was accepted.
    virtual void OnTextAccepted() {}
    void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    DECLARE_MESSAGE_MAP()

    WNumbox* m_pOwner = nullptr;
};
