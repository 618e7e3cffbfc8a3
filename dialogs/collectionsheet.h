// The collection sheet: a second modeless properties window, opened from the main frame, with
// a background page and a layout page that pick a background or a layout for the active view
// from the presentation's own pages or a collection. A CCollectionSheet inside a small floating
// frame; there is at most one, CCollectionSheetFrame::GetCurrent names it. It follows the active
// view at idle time and closes when no view is active.
#pragma once

#include "controls/showpropertysheet.h"
#include "platform/framework/ctrls.h"
#include "platform/framework/gdiobjects.h"
#include "platform/framework/miniframe.h"

#include <memory>

class CBackgroundPropPage;
class CCollectionSheet;
class CLayoutPropPage;

class CCollectionSheetFrame : public CMiniFrameWnd {
public:
    enum : UINT { IDS_TITLE = 451 };
    // The main frame's commands that open the sheet.
    enum : UINT { ID_BACKGROUNDS = 32970, ID_LAYOUTS = 32971 };

    // The open collection sheet's frame, or null.
    static CCollectionSheetFrame* GetCurrent();
    // Makes, centres and shows the sheet's frame unless one is open (that one is left as it
    // is). Null when none is open afterwards.
    static CCollectionSheetFrame* Open(CWnd* pMainFrame);

    CCollectionSheet* GetSheet() const { return m_pSheet; }

protected:
    CCollectionSheetFrame() = default;
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnClose();
    void OnSetFocus(CWnd* pOldWnd);
    void PostNcDestroy() override;
    DECLARE_MESSAGE_MAP()

private:
    // The sheet deletes itself with its window.
    CCollectionSheet* m_pSheet = nullptr;
};

class CCollectionSheet : public CShowPropertySheet {
    DECLARE_DYNAMIC(CCollectionSheet)
public:
    enum : UINT { IDS_HELP = 455, IDS_APPLY = 1111, IDS_CLOSE = 308, IDS_OK = 1113 };

    explicit CCollectionSheet(CWnd* pParent);
    ~CCollectionSheet() override;

    CBackgroundPropPage* GetBackgroundPage() const { return m_pBackgroundPage.get(); }
    CLayoutPropPage* GetLayoutPage() const { return m_pLayoutPage.get(); }

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
    // The active page applies its pick, then the sheet closes.
    void OnOK() override;
    void OnCancel() override;
    void OnCloseSheet();
    // The active page applies its pick when it is one of the two pages.
    void OnApplyButton();
    void OnHelpButton();
    // No active view closes the sheet; otherwise the active page follows the active view.
    LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam);
    void PostNcDestroy() override;
    DECLARE_MESSAGE_MAP()

private:
    void destroyFrame();

    std::unique_ptr<CBackgroundPropPage> m_pBackgroundPage;
    std::unique_ptr<CLayoutPropPage> m_pLayoutPage;
    CButton m_buttons[4];
    CFont m_font;
};
