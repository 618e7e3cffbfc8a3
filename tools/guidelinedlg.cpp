#include "tools/guidelinedlg.h"

#include "platform/window/winuser.h"

WGuideLineDlg::WGuideLineDlg(CObject* pOwner, const UnitType* pUnitList, UnitType nHorizontalUnit,
                             UnitType nVerticalUnit, int bShow, int bSnap, int /*nReserved*/, int bAnglePage)
    : m_pOwner(pOwner), m_pUnitList(pUnitList), m_nHorizontalUnit(nHorizontalUnit),
      m_nVerticalUnit(nVerticalUnit), m_bShow(bShow), m_bSnap(bSnap), m_bAnglePage(bAnglePage)
{
}

INT_PTR WGuideLineDlg::DoModal()
{
    // FIXME: runs the guideline pages once they exist (see the header).
    return IDCANCEL;
}
