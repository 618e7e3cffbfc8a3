// CColorPref: the kinds question of the default-attribute commands.
#include "app/colorpref.h"

#include "platform/framework/ddx.h"
#include "platform/framework/msgmap.h"

IMPLEMENT_DYNAMIC(CColorPref, CShowDialog)

BEGIN_MESSAGE_MAP(CColorPref, CShowDialog)
    ON_CONTROL_RANGE(BN_CLICKED, IDC_TEXT_FRAMES, IDC_GRAPHIC_TEXT, OnKindClicked)
END_MESSAGE_MAP()

CColorPref::CColorPref(const ColorPrefChoice& choice, CWnd* pParentWnd)
    : CShowDialog(IDD, pParentWnd), m_choice(choice)
{
}

ColorPrefChoice& CColorPref::Remembered()
{
    return RememberedDefaultKinds();
}

BOOL CColorPref::OnInitDialog()
{
    CShowDialog::OnInitDialog();
    UpdateOK();
    return TRUE;
}

void CColorPref::DoDataExchange(CDataExchange* pDX)
{
    CShowDialog::DoDataExchange(pDX);
    DDX_Check(pDX, IDC_GRAPHIC_TEXT, m_choice.m_bGraphicText);
    DDX_Check(pDX, IDC_SHAPES, m_choice.m_bShapes);
    DDX_Check(pDX, IDC_TEXT_FRAMES, m_choice.m_bTextFrames);
}

void CColorPref::OnKindClicked(UINT) { UpdateOK(); }

void CColorPref::UpdateOK()
{
    UpdateData(TRUE);
    if (CWnd* pOK = GetDlgItem(IDOK))
        pOK->EnableWindow(m_choice.m_bGraphicText || m_choice.m_bShapes || m_choice.m_bTextFrames);
}
