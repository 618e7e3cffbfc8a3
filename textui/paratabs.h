// CPageTabs: the tab-stop page of the paragraph sheet. It edits the result's tab block: stops
// are set and cleared at a typed or listed position, repeated at a fixed spacing or cleared
// all at once; each has a kind (left, right, centre, decimal) and a leader flag; the block
// also holds the leader character and the leader spacing. Two stops within 10 world units of
// each other are the same stop; a block holds at most 64 stops, a 65th is refused with a
// warning. A ruler strip shows the stops: they are dragged along it, dragged off it to remove
// them, and added by clicking it.
#pragma once

#include "controls/wpropertypage.h"
#include "foundation/units.h"
#include "textui/pararulerstrip.h"

class CPSheetPara;
struct ParaSheetData;
struct TextAttrSet;

class CPageTabs : public WPropertyPage {
    DECLARE_DYNCREATE(CPageTabs)
public:
    enum : UINT { IDD = 24020 };
    enum : int {
        IDC_LEADER_CODE = 232,
        IDC_REPEAT = 233, // the position for repeating, with the units combo
        IDC_UNITS = 234,
        IDC_POSITION = 235,
        IDC_KIND_LEFT = 236, // 236 to 239: kinds 0, 2, 1, 3
        IDC_KIND_LAST = 239,
        IDC_SET = 240,
        IDC_CLEAR = 241,
        IDC_CLEAR_ALL = 242,
        IDC_REPEAT_BUTTON = 243,
        IDC_LEADER = 245,
        IDC_LEADER_CHAR = 246,
        IDC_LEADER_SPACING = 247,
        IDC_SPACING_TRACK = 252,
    };
    // The warning when a stop would be the 65th, and its caption.
    enum : UINT { IDS_TOO_MANY = 23881, IDS_CAPTION = 23553 };
    // Stops this close to each other (world units) are one stop.
    enum : LONG { SameStopDistance = 10 };

    CPageTabs();
    explicit CPageTabs(CPSheetPara* pSheet);

    // The kind of a radio button (-1 for another id) and the button of a kind.
    static LONG KindOfButton(int nId);
    static int ButtonOfKind(LONG nKind);
    // The first stop of the block within SameStopDistance of the position, or the next one
    // when that lies nearer; -1 when none is that close.
    static int FindNearTab(const TextAttrSet& block, LONG nPosition);

    // Puts a stop at the position (an existing stop there keeps its leader and takes the
    // kind), keeping the stops in order and the position list in step; the stop's index, or
    // -1 after the warning when the block is full.
    int InsertTab(LONG nPosition, LONG nKind, LONG nLeader);
    // Removes stop nIndex and its list entry; *pCurrent becomes -1 when it was that stop.
    void DeleteTab(int nIndex, int* pCurrent);
    // Stops at every multiple of the spacing up to 32 of them (and 1000 inches), each
    // replacing a stop near it; stops early when the block is full.
    void RepeatTabs(LONG nSpacing, int* pCurrent, LONG nKind, LONG nLeader);

    ParaRulerStrip& GetRulerStrip() { return m_strip; }

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnSet();
    void OnClear();
    void OnClearAll();
    void OnRepeat();
    void OnLeader();
    void OnUnitChange();
    void OnPositionSelect();
    void OnPositionEdit();
    void OnLeaderCharChange();
    void OnLeaderSpacingChange();
    void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    LRESULT OnRulerNotify(WPARAM wParam, LPARAM lParam);
    void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct);
    DECLARE_MESSAGE_MAP()

private:
    // The position the combo's text stands for in world units; FALSE when it is no position.
    bool typedPosition(LONG* pPosition) const;
    void fillList();
    void updateButtons();
    void selectKind(LONG nKind);
    UnitType unit() const;
    TextAttrSet& block();
    // The result's stops onto the strip, in the page's unit.
    void updateRuler();
    // The stops as the strip has them after a drag or a click on it.
    void takeRulerTabs();

    CPSheetPara* m_pSheet = nullptr;
    ParaSheetData* m_pData = nullptr;
    int m_nCurrent = -1;
    LONG m_nKind = 0;
    LONG m_nLeader = 0;
    // Set while the page fills or restores its edits: their change notices are no edits.
    bool m_bInitialising = false;
    ParaRulerStrip m_strip;
    // The stops as last given to or read from the strip.
    RulerTabs m_rulerTabs;
};
