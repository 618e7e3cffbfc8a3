// Grid and guideline setup of the page views: the grid-setup behaviour that fills the ruler and
// grid sheet from the view and its document, runs it and stores the answers back, and the
// page view's guideline sheet that replaces the view's guidelines with the edited lists.
#pragma once

#include "controls/behavior.h"
#include "tools/guidelinedlg.h"
#include "tools/rulergriddlg.h"

#include <vector>

class CPageView;

// Owns a ruler and grid sheet and runs it in three steps: Load, DoModal, Store.
class WGridSetupBehavior : public WBehavior {
public:
    // The sheet's caption.
    static constexpr UINT kCaptionId = 21834;

    WGridSetupBehavior();
    ~WGridSetupBehavior() override;

    // Load, then the sheet; after OK the answer of Load and Store together, after Cancel the
    // answer of Load.
    BOOL Run() override;

    // Straight through to the sheet.
    virtual void SetRulerUnits(UnitType nHorizontal, UnitType nVertical) { m_pDialog->SetUnits(nHorizontal, nVertical); }
    virtual void GetRulerUnits(UnitType* pHorizontal, UnitType* pVertical) { m_pDialog->GetUnits(pHorizontal, pVertical); }
    virtual void SetUnitList(const UnitType* pList) { m_pDialog->SetUnitList(pList); }
    virtual int GetOptionPosition() { return 0; }
    virtual void SetOrigin(int x, int y) { m_pDialog->SetOrigin(x, y); }
    virtual void GetOrigin(int* pX, int* pY) { m_pDialog->GetOrigin(pX, pY); }
    virtual void SetGridFrequency(double dX, double dY) { m_pDialog->SetGridFrequency(dX, dY); }
    virtual void GetGridFrequency(double* pX, double* pY) { m_pDialog->GetGridFrequency(pX, pY); }
    virtual BOOL SetGridOption(int nOption, int nValue) { return m_pDialog->SetGridOption(nOption, nValue); }
    virtual int GetGridOption(int nOption) { return m_pDialog->GetGridOption(nOption); }
    virtual void SetRulerValue(int nValue) { m_pDialog->SetRulerValue(nValue); }
    virtual int GetRulerValue() { return m_pDialog->GetRulerValue(); }
    virtual void SetRulerScale(double dScale) { m_pDialog->SetDrawingScale(dScale); }
    virtual void GetRulerScale(double* pScale) { *pScale = m_pDialog->GetDrawingScale(); }
    // Copy the owner's values into the sheet and back; the base copies nothing. TRUE.
    virtual BOOL Load() { return TRUE; }
    virtual BOOL Store() { return TRUE; }
    // Runs the sheet; TRUE when it ended with OK.
    virtual BOOL DoModal() { return m_pDialog->DoModal() == IDOK; }
    virtual void SetPages(int nFlags) { m_pDialog->SetPages(nFlags); }
    virtual void GetPages(int* pFlags) { m_pDialog->GetPages(pFlags); }

    WRulerGridDlg* GetDialog() const { return m_pDialog; }

protected:
    WRulerGridDlg* m_pDialog = nullptr; // owned
};

// The grid setup of a page view: ruler units and origin from the view, grid spacing and the
// grid flags from its document.
class CVistGridSetupBehavior : public WGridSetupBehavior {
public:
    // The grid spacing stored when the sheet's frequencies give none: a quarter inch.
    static constexpr LONG kDefaultSpacing = 63500;

    explicit CVistGridSetupBehavior(CPageView* pView);
    BOOL Load() override;
    BOOL Store() override;

private:
    CPageView* m_pView = nullptr; // not owned
};

// The page view's guideline sheet: runs with the view's guidelines and, after OK, makes the
// edited lists the view's guidelines and the check boxes the document's flags. Not undoable.
class WVistGuideLineDlg : public WGuideLineDlg {
public:
    WVistGuideLineDlg(CPageView* pView, CObject* pOwner, const UnitType* pUnitList, UnitType nHorizontalUnit,
                      UnitType nVerticalUnit, int bShow, int bSnap);
    ~WVistGuideLineDlg() override;

    // IDOK or IDCANCEL; IDCANCEL without showing the sheet when the view, its document, its
    // ruler units or its guidelines are missing.
    INT_PTR RunDialog();
    void OnGuidelineChange(int nKind, const Record* pRecord) override;

    const std::vector<LONG>& GetHorizontalPositions() const { return m_horizontal; }
    const std::vector<LONG>& GetVerticalPositions() const { return m_vertical; }

private:
    CPageView* m_pView = nullptr; // not owned
    std::vector<LONG> m_horizontal;
    std::vector<LONG> m_vertical;
    int m_bShowEdited = 0;
    int m_bSnapEdited = 0;
    int m_bChanged = 0;
};
