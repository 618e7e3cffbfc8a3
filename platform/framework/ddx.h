// Dialog data exchange: routines that move a value between a control of a window and a member,
// in the direction the CDataExchange says, and validation routines that check the value read.
// A routine that finds a bad value tells the user, puts the focus on the control and throws
// CUserException; UpdateData catches it and returns FALSE.
#pragma once

#include "platform/framework/cstring.h"
#include "platform/system/types.h"

class CWnd;

class CDataExchange {
public:
    CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate);

    // The control with this id (remembered for Fail); throws when the window has none.
    HWND PrepareCtrl(int nIDC);
    // The same for an edit control, whose text is selected when validation fails.
    HWND PrepareEditCtrl(int nIDC);
    // Puts the focus on the last control prepared and ends the exchange (CUserException).
    [[noreturn]] void Fail();

    BOOL m_bSaveAndValidate;
    CWnd* m_pDlgWnd;
    HWND m_hWndLastControl = nullptr;
    BOOL m_bEditLastControl = FALSE;
};

void DDX_Text(CDataExchange* pDX, int nIDC, CString& value);
void DDX_Text(CDataExchange* pDX, int nIDC, int& value);
void DDX_Text(CDataExchange* pDX, int nIDC, UINT& value);
void DDX_Text(CDataExchange* pDX, int nIDC, double& value);
void DDX_Text(CDataExchange* pDX, int nIDC, float& value);
// A check box or three-state button: 0, 1 or 2.
void DDX_Check(CDataExchange* pDX, int nIDC, int& value);
// A group of radio buttons starting at nIDC (up to the next WS_GROUP): the index of the checked
// one, -1 when none is.
void DDX_Radio(CDataExchange* pDX, int nIDC, int& value);
// The selected index of a list box or combo box (-1 none).
void DDX_LBIndex(CDataExchange* pDX, int nIDC, int& index);
void DDX_CBIndex(CDataExchange* pDX, int nIDC, int& index);
// Subclasses the control with the object on the first exchange.
void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl);

void DDV_MinMaxInt(CDataExchange* pDX, int value, int minVal, int maxVal);
void DDV_MinMaxUInt(CDataExchange* pDX, UINT value, UINT minVal, UINT maxVal);
void DDV_MinMaxLong(CDataExchange* pDX, LONG value, LONG minVal, LONG maxVal);
void DDV_MinMaxDouble(CDataExchange* pDX, double const& value, double minVal, double maxVal);
void DDV_MaxChars(CDataExchange* pDX, const CString& value, int nChars);
