// WRulerGridDlg: the ruler and grid sheet's contract, as the grid-setup behaviour fills it,
// runs it and reads it back: the two ruler units and the unit list offered, the rulers' origin,
// the grid frequencies (lines per ruler unit) and the six grid options, the drawing scale and
// its unit, and which pages the sheet shows.
//
// FIXME: the sheet's two pages (templates 21707 and 21708 with their number boxes and unit
// combos) and the drawing scale dialog are not built yet: DoModal cannot show them and answers
// IDCANCEL, so the values stay as they were filled in.
#pragma once

#include "foundation/units.h"
#include "platform/framework/cstring.h"

class CWnd;

class WRulerGridDlg {
public:
    // Page flags: bit 0 leaves out the ruler page, bit 1 the grid page, bit 2 hides the
    // drawing-scale button, bit 3 shows three more grid check boxes.
    enum : int { NoRulerPage = 1, NoGridPage = 2, NoScaleButton = 4, MoreGridOptions = 8 };
    // The origin range of the ruler page: 1800 inches either side.
    static constexpr double kOriginLimit = 457200000.0;

    WRulerGridDlg(LPCSTR pszCaption, int nFlags, CWnd* pParent);
    virtual ~WRulerGridDlg() = default;

    virtual int SetPages(int nFlags);
    virtual void GetPages(int* pFlags) const { *pFlags = m_nFlags; }
    virtual void SetUnits(UnitType nHorizontal, UnitType nVertical);
    virtual void GetUnits(UnitType* pHorizontal, UnitType* pVertical) const;
    // Kept as doubles within the origin range, read back truncated.
    virtual void SetOrigin(int x, int y);
    virtual void GetOrigin(int* pX, int* pY) const;
    virtual void SetGridFrequency(double dHorizontal, double dVertical);
    virtual void GetGridFrequency(double* pHorizontal, double* pVertical) const;
    // Options 1 to 6; FALSE (and 0 from the get) for another index. Option 3 is the
    // drawing-scale button's show flag.
    virtual BOOL SetGridOption(int nOption, int nValue);
    virtual int GetGridOption(int nOption) const;
    virtual int SetUnitList(const UnitType* pList);
    const UnitType* GetUnitList() const { return m_pUnitList; }
    virtual void SetScaleUnit(UnitType nUnit) { m_nScaleUnit = nUnit; }
    virtual void GetScaleUnit(UnitType* pUnit) const { *pUnit = m_nScaleUnit; }
    virtual void SetDrawingScale(double dScale) { m_dDrawingScale = dScale; }
    virtual double GetDrawingScale() const { return m_dDrawingScale; }
    // A 32-bit value of the ruler page that the page hands its number boxes.
    virtual void SetRulerValue(int nValue) { m_nRulerValue = nValue; }
    virtual int GetRulerValue() const { return m_nRulerValue; }
    // IDOK or IDCANCEL.
    virtual INT_PTR DoModal();

    const CString& GetCaption() const { return m_caption; }
    CWnd* GetParentWnd() const { return m_pParent; }

private:
    CString m_caption;
    CWnd* m_pParent = nullptr; // not owned
    int m_nFlags = 0;
    int m_bShowScaleButton = 1;
    const UnitType* m_pUnitList = nullptr; // not owned
    UnitType m_nHorizontalUnit = UNIT_INCH;
    UnitType m_nVerticalUnit = UNIT_INCH;
    double m_dOriginX = 0.0;
    double m_dOriginY = 0.0;
    double m_dFrequencyX = 0.0;
    double m_dFrequencyY = 0.0;
    // Options 1, 2, 4, 5 and 6 (index 3 is the show flag above).
    int m_options[7] = {};
    UnitType m_nScaleUnit = UNIT_INCH;
    double m_dDrawingScale = 1.0;
    int m_nRulerValue = 0;
};
