// The object properties window of the page views: a modeless property sheet in a small
// floating frame, one for the whole program. It shows the pages that every selected graphic
// object offers (WGraphicSelection::UpdatePropertySheet); its OK and Apply buttons send the
// command 59904 to the main window, whose page view then applies all pages to the selection,
// and the pages' own apply buttons send 53420 for the page alone.
#pragma once

#include "controls/wpropertysheet.h"
#include "platform/framework/miniframe.h"

class WGraphicSelection;
struct FillAttrContext;

class WObjectPropertySheet : public WPropertySheet {
    DECLARE_DYNAMIC(WObjectPropertySheet)
public:
    // The caption is the framework's application title (string 0xE000).
    explicit WObjectPropertySheet(CWnd* pParent);
    // Deletes every page it holds.
    ~WObjectPropertySheet() override;

protected:
    // OK: the apply command to the main window while Apply is enabled, then the sheet's OK;
    // Cancel: the sheet's Cancel. Both then close the frame.
    void OnOK() override;
    void OnCancel() override;
    // The apply command to the main window; Apply is disabled until a page changes again.
    void OnApplyButton();
    DECLARE_MESSAGE_MAP()

private:
    void sendApply();
    void closeFrame();
};

class WObjectPropertiesFrame : public CMiniFrameWnd {
public:
    // The title (string 1110 of the resource library) and the command the sheet's OK and
    // Apply send to the main window.
    enum : UINT { IDS_TITLE = 1110, ID_APPLY_ALL = 59904 };

    // The open frame, or null.
    static WObjectPropertiesFrame* GetCurrent();
    // The object properties command: fills the frame's sheet with the selection's pages
    // (making the frame, owned by pMainWnd, on first use) and shows it; its fill and outline
    // pages work in the attribute context pContext. Null when the window cannot be made.
    static WObjectPropertiesFrame* Open(CWnd* pMainWnd, WGraphicSelection& selection, FillAttrContext* pContext);
    // The open frame's sheet shows the pages of another selection; nothing when none is open.
    static void Refresh(CWnd* pMainWnd, WGraphicSelection& selection, FillAttrContext* pContext);

    WObjectPropertySheet* GetSheet() const { return m_pSheet; }

protected:
    WObjectPropertiesFrame();
    ~WObjectPropertiesFrame() override;
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnSetFocus(CWnd* pOldWnd);
    void OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized);
    void PostNcDestroy() override;
    DECLARE_MESSAGE_MAP()

private:
    // The frame follows the sheet's size.
    void fitToSheet();

    WObjectPropertySheet* m_pSheet = nullptr;
};
