// WRulerGridDlg: the modal sheet in which the user sets the rulers' origin and units and the
// grid. The ruler page (template 21707) holds the origin in each direction with its unit; the
// grid page (template 21708) the grid frequency (lines per ruler unit) in each direction and the
// grid check boxes. The grid-setup behaviour fills the sheet through the operations below, runs
// it and reads the values back; the pages keep their values between runs.
//
//   rulergriddlg.cpp
#pragma once

#include "controls/prodpage.h"
#include "controls/prodsheet.h"
#include "foundation/units.h"
#include "platform/framework/cstring.h"

class CWnd;
class WRulerGridDlg;

class WRulerPage : public WProdPage {
public:
    enum : UINT { IDD = 21707 };
    enum : int {
        IdOriginX = 1050,
        IdOriginY = 1049,
        IdUnitLabelX = 1054,
        IdUnitLabelY = 1055,
        IdUnitX = 2036,
        IdUnitY = 2037,
        IdScale = 2040,
    };

    explicit WRulerPage(WRulerGridDlg* pSheet);

    // World units, within the range.
    double m_dOriginX = 0.0;
    double m_dOriginY = 0.0;
    double m_dMinimumX = -457200000.0;
    double m_dMaximumX = 457200000.0;
    double m_dMinimumY = -457200000.0;
    double m_dMaximumY = 457200000.0;
    int m_nPrecision = 3;
    UnitType m_nUnitX = UNIT_INCH;
    UnitType m_nUnitY = UNIT_INCH;
    int m_nCallerX = 0;
    int m_nCallerY = 0;
    double m_dScale = 1.0;
    double m_dWorkScale = 1.0;
    UnitType m_nScaleUnit = UNIT_INCH;
    UnitType m_nWorkScaleUnit = UNIT_INCH;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnUnitChange();
    // Runs the drawing scale dialog; its scale becomes the origin boxes' display factor.
    void OnDrawingScale();
    DECLARE_MESSAGE_MAP()

private:
    // The vertical unit may differ from the horizontal one only at a drawing scale of 1 in the
    // horizontal unit.
    void lockUnits();

    WRulerGridDlg* m_pSheet; // not owned
};

class WGridPage : public WProdPage {
public:
    enum : UINT { IDD = 21708 };
    enum : int {
        IdFrequencyX = 1052,
        IdFrequencyY = 1053,
        IdUnitNameX = 1013,
        IdUnitNameY = 1014,
        IdOption1 = 1054,
        IdOption2 = 1057,
        IdOption4 = 1004,
        IdOption5 = 1005,
        IdOption6 = 1003,
    };

    explicit WGridPage(WRulerGridDlg* pSheet);

    double m_dFrequencyX = 1.0;
    double m_dFrequencyY = 1.0;
    // Options 1, 2, 4, 5 and 6 by their index; index 3 is the drawing-scale button's flag.
    int m_options[7] = {};
    double m_dMinimum = 0.01;
    double m_dMaximum = 100000.0;
    int m_nPrecision = 3;
    int m_nCallerX = 0;
    int m_nCallerY = 0;
    // The units the frequencies count lines per, shown beside the boxes.
    UnitType m_nUnitX = UNIT_INCH;
    UnitType m_nUnitY = UNIT_INCH;

protected:
    BOOL OnSetActive() override;
    void DoDataExchange(CDataExchange* pDX) override;

private:
    void showUnitNames();
    // A box shows its count with three decimals, while the page keeps the count it put there:
    // the count a box stands for is that one as long as the box shows what the page put there,
    // and what the user typed once it shows something else. So a count restated in another
    // unit, or 1 / 6.35 per millimetre loaded from a quarter-inch grid, comes back through OK
    // as it was, not as its three decimals.
    double frequencyOf(int nAxis) const;
    void putFrequency(int nAxis, double dFrequency);
    void noteShownFrequencies();

    WRulerGridDlg* m_pSheet; // not owned
    double m_dExact[2] = {};
    CString m_shown[2];
};

class WRulerGridDlg : public WProdSheet {
    DECLARE_DYNAMIC(WRulerGridDlg)
public:
    // Page flags: bit 0 leaves out the ruler page, bit 1 the grid page, bit 2 hides the
    // drawing-scale button, bit 3 shows three more grid check boxes.
    enum : int { NoRulerPage = 1, NoGridPage = 2, NoScaleButton = 4, MoreGridOptions = 8 };
    // The origin range of the ruler page: 1800 inches either side.
    static constexpr double kOriginLimit = 457200000.0;

    WRulerGridDlg(LPCSTR pszCaption, int nFlags, CWnd* pParent);

    virtual int SetPages(int nFlags);
    virtual void GetPages(int* pFlags) const { *pFlags = m_nFlags; }
    virtual void SetUnits(UnitType nHorizontal, UnitType nVertical);
    virtual void GetUnits(UnitType* pHorizontal, UnitType* pVertical) const;
    // Kept as doubles within the origin range, read back truncated.
    virtual void SetOrigin(int x, int y);
    virtual void GetOrigin(int* pX, int* pY) const;
    virtual void SetGridFrequency(double dHorizontal, double dVertical);
    // Lines per unit of the rulers' units as GetUnits gives them.
    virtual void GetGridFrequency(double* pHorizontal, double* pVertical) const;
    // Options 1 to 6; FALSE (and 0 from the get) for another index. Option 3 is the
    // drawing-scale button's show flag.
    virtual BOOL SetGridOption(int nOption, int nValue);
    virtual int GetGridOption(int nOption) const;
    virtual int SetUnitList(const UnitType* pList);
    const UnitType* GetUnitList() const { return m_pUnitList; }
    virtual void SetScaleUnit(UnitType nUnit) { m_rulerPage.m_nScaleUnit = nUnit; }
    virtual void GetScaleUnit(UnitType* pUnit) const { *pUnit = m_rulerPage.m_nScaleUnit; }
    virtual void SetDrawingScale(double dScale) { m_rulerPage.m_dScale = dScale; }
    virtual double GetDrawingScale() const { return m_rulerPage.m_dScale; }
    // The value the ruler page hands its number boxes.
    virtual void SetRulerValue(int nValue) { m_rulerPage.m_nCallerX = m_rulerPage.m_nCallerY = nValue; }
    virtual int GetRulerValue() const { return m_rulerPage.m_nCallerX; }

    int ShowsScaleButton() const { return m_bShowScaleButton; }
    WRulerPage& GetRulerPage() { return m_rulerPage; }
    WGridPage& GetGridPage() { return m_gridPage; }

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct) override;

private:
    WRulerPage m_rulerPage;
    WGridPage m_gridPage;
    int m_nFlags = 0;
    int m_bShowScaleButton = 1;
    const UnitType* m_pUnitList = nullptr; // not owned
};
