// WOutlinePage: the outline property page of the object property sheets and roll-ups. It edits a
// working outline record (width, colour, dash, arrowheads, behind-fill and pen-matrix options,
// or no outline) and hands it to its subclass on Apply; the subclass applies it to its objects.
#pragma once

#include "controls/wpropertypage.h"
#include "fills/fillmodule.h"
#include "fills/fillrecords.h"

class WOutlinePage : public WPropertyPage {
    DECLARE_DYNAMIC(WOutlinePage)
public:
    static constexpr UINT IDD = 22541;
    // Refresh from the working record; wParam kHideApply hides the Apply button first.
    static constexpr UINT WM_OUTLINE_REFRESH = 0x5094;
    static constexpr WPARAM kHideApply = 1001;

    enum : int {
        IDC_WIDTH = 1000,
        IDC_COLOR = 1002,
        IDC_DASH = 1003,
        IDC_START_ARROW = 1004,
        IDC_END_ARROW = 1005,
        IDC_BEHIND_FILL = 1006,
        IDC_FOLLOWS_MATRIX = 1007,
        IDC_EDIT = 1008,
        IDC_WIDTH_UNITS = 1010,
        IDC_NO_OUTLINE = 1011,
        IDC_APPLY = 59904,
    };

    // The defaults: solid, 762 wide (three thousandths of an inch), CMYK black, no dash, no
    // arrowheads. Starts the pen dialog resources.
    WOutlinePage();

    // Binds the page to its host and attribute context and copies the record (null keeps the
    // working record) into the working record.
    void SetOutline(CWnd* pHost, FillAttrContext* pContext, const OutlineRecord* pRecord);
    const OutlineRecord& GetWorkingRecord() const { return m_record; }
    BOOL IsNoOutline() const { return m_bNoOutline; }
    // While set, the refresh message does nothing.
    void SetRefreshLock(BOOL bLock) { m_bRefreshLock = bLock; }

    // The page's Apply: when modified, the page's controls go into the working record, Apply
    // runs and the page is unmodified. TRUE when it applied.
    BOOL ApplyPage();

    // The subclass applies the working record to its objects (nothing here).
    virtual void Apply() {}
    // The subclass refreshes the working record from its objects before a refresh.
    virtual void BeforeRefresh() {}

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    LRESULT OnRefresh(WPARAM wParam, LPARAM lParam);
    void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct);
    void OnDestroy();
    DECLARE_MESSAGE_MAP()

    FillAttrContext* m_pContext = nullptr;
    AffineMatrix m_matrix;
    BYTE m_nUnitCode = 19;
    BYTE m_nWidthUnit = 1;
    OutlineRecord m_record;
    CWnd* m_pHost = nullptr;
    BOOL m_bRefreshLock = FALSE;
    BOOL m_bNoOutline = FALSE;

private:
    void markModified();
    // Width (rounded, or truncated for the pen dialog), unit and option bits from the controls.
    void readControls(BOOL bRound);
    BOOL setUpWidthBox();
    void showOptions();
    void setNoOutline(BOOL bNoOutline);
    void editPen();
    ColorContext* colorContext() const { return m_pContext ? m_pContext->colorContext : nullptr; }
};
