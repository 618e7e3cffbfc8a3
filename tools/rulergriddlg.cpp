#include "tools/rulergriddlg.h"

#include "platform/window/winuser.h"

#include <algorithm>

WRulerGridDlg::WRulerGridDlg(LPCSTR pszCaption, int nFlags, CWnd* pParent)
    : m_caption(pszCaption ? pszCaption : ""), m_pParent(pParent), m_nFlags(nFlags),
      m_bShowScaleButton((nFlags & NoScaleButton) ? 0 : 1)
{
}

int WRulerGridDlg::SetPages(int nFlags)
{
    m_nFlags = nFlags;
    return 1;
}

void WRulerGridDlg::SetUnits(UnitType nHorizontal, UnitType nVertical)
{
    m_nHorizontalUnit = nHorizontal;
    m_nVerticalUnit = nVertical;
}

void WRulerGridDlg::GetUnits(UnitType* pHorizontal, UnitType* pVertical) const
{
    *pHorizontal = m_nHorizontalUnit;
    *pVertical = m_nVerticalUnit;
}

void WRulerGridDlg::SetOrigin(int x, int y)
{
    m_dOriginX = std::clamp(static_cast<double>(x), -kOriginLimit, kOriginLimit);
    m_dOriginY = std::clamp(static_cast<double>(y), -kOriginLimit, kOriginLimit);
}

void WRulerGridDlg::GetOrigin(int* pX, int* pY) const
{
    *pX = static_cast<int>(m_dOriginX);
    *pY = static_cast<int>(m_dOriginY);
}

void WRulerGridDlg::SetGridFrequency(double dHorizontal, double dVertical)
{
    m_dFrequencyX = dHorizontal;
    m_dFrequencyY = dVertical;
}

void WRulerGridDlg::GetGridFrequency(double* pHorizontal, double* pVertical) const
{
    *pHorizontal = m_dFrequencyX;
    *pVertical = m_dFrequencyY;
}

BOOL WRulerGridDlg::SetGridOption(int nOption, int nValue)
{
    if (nOption < 1 || nOption > 6)
        return FALSE;
    if (nOption == 3)
        m_bShowScaleButton = nValue;
    m_options[nOption] = nValue;
    return TRUE;
}

int WRulerGridDlg::GetGridOption(int nOption) const
{
    if (nOption < 1 || nOption > 6)
        return 0;
    return nOption == 3 ? m_bShowScaleButton : m_options[nOption];
}

int WRulerGridDlg::SetUnitList(const UnitType* pList)
{
    m_pUnitList = pList;
    return 0;
}

INT_PTR WRulerGridDlg::DoModal()
{
    // FIXME: runs the ruler and grid pages once they exist (see the header).
    return IDCANCEL;
}
