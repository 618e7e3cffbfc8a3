// WPropertySheet: the shared layer's property sheet. It shows only the standard buttons its
// mask chooses and finds a page by its run-time class. Its OK and Apply hand the command to
// every page that has a window (after the current page agreed to be left); OK then ends a
// modal sheet, while a modeless one stays open.
#pragma once

#include "platform/framework/propertysheet.h"

class WPropertySheet : public CPropertySheet {
    DECLARE_DYNAMIC(WPropertySheet)
public:
    // Bits of the button mask: OK (id 1), Cancel (2), Help (57669), Apply (59904).
    enum : int { BUTTON_OK = 1, BUTTON_CANCEL = 2, BUTTON_HELP = 4, BUTTON_APPLY = 8, BUTTONS_ALL = 15 };

    explicit WPropertySheet(UINT nIDCaption, CWnd* pParentWnd = nullptr, UINT iSelectPage = 0);
    explicit WPropertySheet(LPCSTR pszCaption, CWnd* pParentWnd = nullptr, UINT iSelectPage = 0);

    // Read when the window is made.
    void SetButtonMask(int nMask) { m_nButtonMask = nMask; }
    int GetButtonMask() const { return m_nButtonMask; }

    // The first page whose run-time class is pClass (the class itself, not a derived one).
    // pPage receives the last page looked at; TRUE when it matched.
    BOOL FindPageByClass(const CRuntimeClass* pClass, CPropertyPage*& pPage) const;

    INT_PTR DoModal() override;

protected:
    virtual int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnOK() override;
    void OnApply();

    int m_nButtonMask = BUTTONS_ALL;

    DECLARE_MESSAGE_MAP()

private:
    // The pages' answer through the current page's kill-active check, then the command to
    // every page that has a window. FALSE when the current page refused.
    BOOL SendToPages(UINT nID);
    bool m_bModal = false;
};
