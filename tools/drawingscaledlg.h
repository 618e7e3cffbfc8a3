// WDrawingScaleDlg: the drawing scale as a ratio of a page distance (in the scale unit) to a
// world distance (in the ruler unit), typed or chosen from 30 presets. The ruler page of the
// ruler and grid sheet runs it with the current scale, scale unit and ruler unit, and takes the
// scale and the scale unit back after OK. A scale of 100 shows 1 unit of page distance as 100
// units on the rulers.
//
//   drawingscaledlg.cpp
#pragma once

#include "foundation/units.h"
#include "platform/framework/cdialog.h"

class WDrawingScaleDlg : public CDialog {
public:
    enum : UINT { IDD = 21709, IDS_CUSTOM = 21833 };
    enum : int { IdWorld = 1054, IdPage = 1055, IdWorldUnitName = 1013, IdPresets = 1014, IdPageUnit = 1015 };
    // The presets' count; the custom entry follows them.
    enum : int { kPresetCount = 30, kCustomEntry = 30 };

    struct Preset {
        double page;
        double world;
    };
    static const Preset kPresets[kPresetCount];
    // The first preset of exactly these values, else the custom entry.
    static int FindPreset(double dPage, double dWorld);

    explicit WDrawingScaleDlg(CWnd* pParent);

    virtual UnitType GetScaleUnit() const { return m_nScaleUnit; }
    virtual void SetScaleUnit(UnitType nUnit) { m_nScaleUnit = nUnit; }
    virtual double GetScale() const { return m_dScale; }
    virtual void SetScale(double dScale) { m_dScale = dScale; }
    virtual UnitType GetRulerUnit() const { return m_nRulerUnit; }
    virtual void SetRulerUnit(UnitType nUnit) { m_nRulerUnit = nUnit; }
    // The scale the controls state: the world distance over the page distance, each in base
    // units; 0 for a page distance of 0.
    virtual double ComputeScale();
    // The units of the page unit combo (not owned, -1 terminated); every length unit by default.
    void SetUnitList(const UnitType* pList) { m_pUnitList = pList ? pList : UnitGetUnitList(8); }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    // The preset matching the controls, or the custom entry, selected.
    void selectMatchingPreset();
    UnitType selectedPageUnit();

    double m_dPage = 1.0;
    double m_dWorld = 1.0;
    double m_dScale = 1.0;
    UnitType m_nScaleUnit = UNIT_INCH;
    UnitType m_nRulerUnit = UNIT_INCH;
    const UnitType* m_pUnitList = UnitGetUnitList(8);
};
