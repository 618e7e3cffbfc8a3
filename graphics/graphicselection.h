// WGraphicSelection: the selected objects of one group (the current group) within a tree of
// groups whose top is the root group. It refers to its members without owning them and is never
// stored. Besides acting on the selected objects as a group does, it selects, hit-tests through
// nested groups, deletes, combines into one curve and converts to curves; objects it creates get
// its history and its observer.
#pragma once

#include "graphics/graphicgroup.h"

class WGraphicText;
struct TextPathFit;

class WGraphicSelection : public WGraphicGroup {
    DECLARE_DYNAMIC(WGraphicSelection)
public:
    // An empty selection with no current group. None of the three is owned.
    WGraphicSelection(WObject* pObserver, WTransactionList* pHistory, WGraphicGroup* pRootGroup);

    // Another selection of the same objects, with the same observer, history, root and current
    // group.
    WGraphicObject* Clone() const override;

    // Selects pObject of pGroup (pGroup becomes current); with bToggle a selected object is
    // deselected instead and the others stay, else the selection holds pObject alone. A null
    // object without bToggle empties the selection. 1 when pObject is selected afterwards.
    int Select(WGraphicObject* pObject, WGraphicGroup* pGroup, int bToggle);
    // Selects, in the root group's order, every member of the root group (the current group
    // then) whose class is exactly pClass, or all of them for null.
    void SelectAll(const CRuntimeClass* pClass);

    // The object hit within the current group (reached by descending from the root through
    // the hit groups), else within the root group; *ppGroup receives the group searched.
    WGraphicObject* HitTestCurrentGroup(LONG x, LONG y, int nFlag, WGraphicGroup** ppGroup);
    WGraphicObject* HitTestCurrentGroupInflated(LONG x, LONG y, LONG dx, LONG dy, WGraphicGroup** ppGroup);
    // Whether the object hit in the current group is selected.
    int HitTestPoint(LONG x, LONG y, int nFlag) override;
    int HitTest(LONG x, LONG y, LONG dx, LONG dy) override;

    // With bRelease the selected objects are deleted from the drawing: taken out of the current
    // group and released (undoably). Without, only the selection is emptied.
    void RemoveAllMembers(int bRelease) override;

    // Answered by the selected object when exactly one is selected, else 0.
    int IsTransformed() const override;
    int ResetTransform() override;
    int GetTransform(WAffineMatrix* pMatrix) const override;
    // Forwarded to the first selected object; 0 or nothing for an empty selection.
    int IsGeometryKindOf(const CRuntimeClass* pClass) const override;
    WGeoShape* CloneGeometry() const override;
    void SetGeometry(const WGeoShape* pGeometry) override;
    void SetEditGeometry(int bFlag, WGeoShape* pGeometry) override;

    // Non-empty and every selected object can.
    int CanConvertToCurve() const override;
    int CanBreakApart() const override;
    // Puts each converted object in the place of its source in the selection and in the
    // current group; returns the selection.
    WGraphicObject* ConvertToCurve() override;

    // The object property sheet (selectionpages.cpp). UpdatePropertySheet makes the sheet show
    // exactly the pages every selected object offers (pages made for it get pOwner and the fill
    // and outline pages pContext; pages that go are deleted) and fills them. InitPropertySheet lets each selected object show its
    // values (phase 1 for the first, 2 for the second ...), refreshes every page that has a
    // window and clears every page's modified flag.
    void UpdatePropertySheet(CWnd* pOwner, CPropertySheet* pSheet, FillAttrContext* pContext);
    virtual void InitPropertySheet(CPropertySheet* pSheet);
    // Every selected object takes the sheet's (the page's) values; the pages are unmarked
    // afterwards. 1 when some object took a page.
    int ApplyPropertyPages(CPropertySheet* pSheet) override;
    int ApplyPageToSelection(CPropertyPage* pPage);

    // More than one object selected, each with a path.
    int CanCombine() const;
    // Replaces the selected objects by one curve shape of all their paths, at the front of the
    // current group, selected alone; returns it (null without a current group).
    WGraphicObject* Combine();
    // Gives a new object the selection's history and observer (each when set).
    void PrepareNewObject(WGraphicObject* pObject) const;
    // Records in the object's history that a new object had no reference before the step, so
    // that undo takes the group's reference back and a step dropped while undone deletes it.
    static void RecordCreation(WGraphicObject* pObject);

    // Text on a path (selectiontext.cpp). FindTextAndPath: with exactly two objects selected,
    // the first graphic text and the first other object with a path. FitTextToPath lays the
    // text along the object with the settings (null: the defaults for that object) and, when
    // that succeeds, deselects the path object. GetFitToPathSettings gives the settings of a
    // text already on a path, else the defaults for the object; FALSE without a pair.
    BOOL FindTextAndPath(WGraphicText** ppText, WGraphicObject** ppPath) const;
    BOOL FitTextToPath(const TextPathFit* pSettings);
    BOOL GetFitToPathSettings(TextPathFit* pSettings) const;
    // The settings a text gets on a path when none are given.
    static TextPathFit DefaultFitSettings();
    // Whether the selection is not empty and every selected object is a graphic text (on a
    // path, for AllTextOnPath).
    BOOL AllTextOnPath() const;
    BOOL AllGraphicText() const;
    // Takes every selected text off its path, each keeping its shape; TRUE when every selected
    // object was a text on a path (also for an empty selection).
    BOOL StraightenText();
    // Every selected graphic text takes the value (WGraphicText::SetParagraphFlag).
    void ApplyTextParagraphFlags(LONG nValue);

    WGraphicGroup* GetRootGroup() const { return m_pRootGroup; }
    WGraphicGroup* GetCurrentGroup() const { return m_pCurrentGroup; }
    WObject* GetNewObjectObserver() const { return m_pObserver; }
    WTransactionList* GetNewObjectHistory() const { return m_pHistory; }

protected:
    // The current group's history, else the one given to new objects.
    WTransactionList* GetReleaseHistory() const override;

private:
    // Whether the selection is not empty and the test holds for every member (given as the
    // graphic text it is, or null).
    template <class Test>
    BOOL everyMember(Test test) const;
    // The single selected object, or null.
    WGraphicObject* OnlyMember() const;
    WGraphicObject* FirstMember() const;
    // The group in which hit tests look: the current group when the descent from the root
    // through the hit groups reaches it, else the root.
    WGraphicGroup* HitTestGroup(LONG x, LONG y) const;

    WObject* m_pObserver;
    WTransactionList* m_pHistory;
    WGraphicGroup* m_pRootGroup;
    WGraphicGroup* m_pCurrentGroup = nullptr;
};
