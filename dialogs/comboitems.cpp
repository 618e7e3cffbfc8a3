#include "dialogs/comboitems.h"

#include "platform/framework/app.h"
#include "platform/window/controls.h"
#include "platform/window/dialog.h"

int ComboAddItem(HWND hDlg, int nId, LPCSTR lpszText, LONG nData)
{
    const LRESULT nIndex = ::SendDlgItemMessage(hDlg, nId, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(lpszText));
    if (nIndex >= 0)
        ::SendDlgItemMessage(hDlg, nId, CB_SETITEMDATA, static_cast<WPARAM>(nIndex), nData);
    return static_cast<int>(nIndex);
}

int ComboAddString(HWND hDlg, int nId, UINT nString, LONG nData)
{
    CString strText;
    AfxLoadString(nString, strText);
    return ComboAddItem(hDlg, nId, strText, nData);
}

void ComboSelectData(HWND hDlg, int nId, LONG nData)
{
    const int nCount = static_cast<int>(::SendDlgItemMessage(hDlg, nId, CB_GETCOUNT, 0, 0));
    int nFound = -1;
    for (int i = 0; i < nCount && nData != -1 && nFound < 0; ++i)
        if (static_cast<LONG>(::SendDlgItemMessage(hDlg, nId, CB_GETITEMDATA, static_cast<WPARAM>(i), 0)) == nData)
            nFound = i;
    ::SendDlgItemMessage(hDlg, nId, CB_SETCURSEL, static_cast<WPARAM>(nFound), 0);
}

LONG ComboSelectedData(HWND hDlg, int nId)
{
    const LRESULT nSel = ::SendDlgItemMessage(hDlg, nId, CB_GETCURSEL, 0, 0);
    return nSel == CB_ERR ? -1 : static_cast<LONG>(::SendDlgItemMessage(hDlg, nId, CB_GETITEMDATA, static_cast<WPARAM>(nSel), 0));
}
