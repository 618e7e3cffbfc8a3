// WGuideLineDlg: the guideline sheet's contract: the guidelines it lists (horizontal ones on
// page 0, measured in the vertical ruler's unit; vertical ones on page 1, in the horizontal
// ruler's unit), its show and snap check boxes, and the change notification it gives its owner
// for every edit while it runs.
//
// FIXME: the sheet's pages (the position list with its validating edit, the angle page) are not
// built yet: DoModal cannot show them and answers IDCANCEL without a change.
#pragma once

#include "foundation/units.h"

#include <vector>

class CObject;

class WGuideLineDlg {
public:
    // One guideline as the sheet lists it.
    struct Record {
        LONG position = 0;
        int page = 0; // 0 horizontal, 1 vertical
        UnitType unit = UNIT_INCH;
    };
    // Change kinds of OnGuidelineChange.
    enum : int {
        ChangeAdded = 1,
        ChangeDeleted = 2,
        ChangeShowSet = 3,
        ChangeShowCleared = 4,
        ChangeSnapSet = 5,
        ChangeSnapCleared = 6,
        ChangePageCleared = 7,
        ChangeAllCleared = 8,
        ChangeCancelled = 9,
    };
    // Controls of the sheet.
    enum : int { IdShow = 6661, IdSnap = 6662, IdDeleteAll = 6663 };

    WGuideLineDlg(CObject* pOwner, const UnitType* pUnitList, UnitType nHorizontalUnit,
                  UnitType nVerticalUnit, int bShow, int bSnap, int nReserved, int bAnglePage);
    virtual ~WGuideLineDlg() = default;

    void AddGuideline(const Record& record) { m_guidelines.push_back(record); }
    const std::vector<Record>& GetGuidelines() const { return m_guidelines; }
    int GetShowFlag() const { return m_bShow; }
    int GetSnapFlag() const { return m_bSnap; }

    // Called for every change while the sheet runs; the base does nothing.
    virtual void OnGuidelineChange(int /*nKind*/, const Record* /*pRecord*/) {}
    // IDOK or IDCANCEL.
    virtual INT_PTR DoModal();

protected:
    CObject* m_pOwner = nullptr; // not owned
    const UnitType* m_pUnitList = nullptr;
    UnitType m_nHorizontalUnit = UNIT_INCH;
    UnitType m_nVerticalUnit = UNIT_INCH;
    int m_bShow = 0;
    int m_bSnap = 0;
    int m_bAnglePage = 0;
    std::vector<Record> m_guidelines;
};
