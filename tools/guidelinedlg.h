// WGuideLineDlg: the modal sheet in which the user lists, adds, moves and deletes the horizontal
// and vertical guidelines of a page view by typing their positions, and switches the show and
// snap settings of guidelines. It has a page of horizontal guidelines (measured in the vertical
// ruler's unit) and one of vertical guidelines (in the horizontal ruler's unit), two check boxes
// and a clear button of its own. The sheet changes nothing in the document: it reports every
// change, as it happens, through OnGuidelineChange, which an owner overrides to collect them and
// apply them after OK.
//
//   guidelinedlg.cpp
#pragma once

#include "controls/prodpage.h"
#include "controls/prodsheet.h"
#include "foundation/units.h"
#include "tools/unitedit.h"

#include <vector>

class CObject;
class WGuideLineDlg;

// One guideline as the sheet lists and reports it, world units.
struct GuidelineRecord {
    LONG position = 0; // y of a horizontal guideline, x of a vertical one
    LONG page = 0;     // its kind and page: 0 horizontal, 1 vertical
    LONG unit = 0;     // the ruler unit the owner loaded it with; the pages do not read it
    LONG x1 = 0;       // the guideline's two points
    LONG y1 = 0;
    LONG x2 = 0;
    LONG y2 = 0;
    LONG angle = 0; // millionths of a degree: 0 horizontal, 90000000 vertical
};

// The guidelines of one page in the order they were added. Two of one kind closer than 500
// world units count as the same guideline.
class GuidelineList {
public:
    // Whether an entry of the record's page lies within 500 of its position (searched from the
    // last entry back).
    int FindMatch(const GuidelineRecord& record) const;
    // Deletes that entry; 0 when there is none.
    int RemoveMatch(const GuidelineRecord& record);
    void Append(const GuidelineRecord& record) { m_records.push_back(record); }
    void RemoveAt(int nIndex);
    void Clear() { m_records.clear(); }
    int GetCount() const { return static_cast<int>(m_records.size()); }
    const GuidelineRecord& GetAt(int nIndex) const { return m_records[static_cast<size_t>(nIndex)]; }

private:
    int findMatch(const GuidelineRecord& record) const;

    std::vector<GuidelineRecord> m_records;
};

// A page of guideline positions: list 1013, position edit 1014, unit combo 1005, buttons add
// 1001, move 1002, delete 1003 and delete all 1004.
class CGuidePage : public WProdPage {
    DECLARE_DYNAMIC(CGuidePage)
public:
    enum : int {
        IdAdd = 1001,
        IdMove = 1002,
        IdDelete = 1003,
        IdDeleteAll = 1004,
        IdUnit = 1005,
        IdList = 1013,
        IdEdit = 1014,
    };
    // Positions are kept within 900 inches either side.
    static constexpr LONG kPositionLimit = 228600000;

    // The unit list (not owned, -1 terminated) and the unit the positions are shown in; a unit
    // not among the list's first 23 entries leaves the current one.
    void SetUnits(const UnitType* pUnitList, UnitType nUnit);
    UnitType GetUnit() const;
    int GetKind() const { return m_nKind; }
    GuidelineList& GetList() { return m_list; }
    const GuidelineList& GetList() const { return m_list; }
    void SetSheet(WGuideLineDlg* pSheet) { m_pSheet = pSheet; }

    // Empties the page (the clear button of the sheet).
    void ClearAll();

protected:
    CGuidePage(UINT nTemplate, int nKind);

    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    void OnAdd();
    void OnMoveEntry();
    void OnDelete();
    void OnDeleteAll();
    void OnListChange();
    void OnUnitChange();
    DECLARE_MESSAGE_MAP()

private:
    void fillList();
    // Selects the entry, else the next, else the previous one; shows it in the edit and sets
    // the buttons.
    void selectEntry(int nIndex);
    // The edit's text as a position of the page's kind, world units, clamped.
    GuidelineRecord readPosition();
    // Reports the record as added, appends it, refills the list and selects it.
    void addEntry(const GuidelineRecord& record);
    // Stamps the record with the page's kind and hands it to the sheet.
    void notifySheet(int nCode, GuidelineRecord record);
    void deleteAll();
    int selected() const;

    int m_nKind;
    int m_bInitialised = 0;
    const UnitType* m_pUnitList = nullptr; // not owned
    int m_nUnitIndex = 0;
    CUnitEdit m_edit;
    GuidelineList m_list;
    WGuideLineDlg* m_pSheet = nullptr;
};

class CHorzGuidePage : public CGuidePage {
public:
    enum : UINT { IDD = 21702 };
    CHorzGuidePage() : CGuidePage(IDD, 0) {}
};

class CVertGuidePage : public CGuidePage {
public:
    enum : UINT { IDD = 21700 };
    CVertGuidePage() : CGuidePage(IDD, 1) {}
};

class WGuideLineDlg : public WProdSheet {
    DECLARE_DYNAMIC(WGuideLineDlg)
public:
    typedef GuidelineRecord Record;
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
    // Strings: the caption, the two check boxes and the clear button.
    enum : UINT { IDS_CAPTION = 21796, IDS_SHOW = 21797, IDS_SNAP = 21798, IDS_CLEAR = 21799 };

    // The vertical page measures in the horizontal ruler's unit and the horizontal page in the
    // vertical ruler's unit; a unit of -1 (no rulers) stands for the list's first unit.
    WGuideLineDlg(CObject* pOwner, const UnitType* pUnitList, UnitType nHorizontalUnit,
                  UnitType nVerticalUnit, int bShow, int bSnap, int nReserved, int bAnglePage,
                  CWnd* pParent = nullptr);

    // Appends the record to the page of its kind, without a notification.
    void AddGuideline(const Record& record);
    void RemoveGuideline(const Record& record);
    // The records of the horizontal page, then those of the vertical page.
    std::vector<Record> GetGuidelines() const;
    CGuidePage& GetPage(int nKind) { return nKind == 0 ? static_cast<CGuidePage&>(m_horizontal) : m_vertical; }
    int GetShowFlag() const { return m_bShow; }
    int GetSnapFlag() const { return m_bSnap; }

    // Called for every change while the sheet runs; the base does nothing.
    virtual void OnGuidelineChange(int /*nKind*/, const Record* /*pRecord*/) {}

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
    void OnCancel() override;
    void OnShow();
    void OnSnap();
    void OnClear();
    DECLARE_MESSAGE_MAP()

private:
    // Toggles the check box and reports its new state with the first code when checked.
    void toggle(int nId, int* pState, int nCodeSet, int nCodeCleared);

    CHorzGuidePage m_horizontal;
    CVertGuidePage m_vertical;
    int m_bShow = 0;
    int m_bSnap = 0;
    CButton m_clear;
    CButton m_showBox;
    CButton m_snapBox;
};
