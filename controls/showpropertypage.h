// CShowPropertyPage: the base of the program's property pages. To the framework's page it adds
// the what's-this help of the program's dialogs with the page help table (dialoghelp.h), a
// small page font for derived pages' controls, the check of a number box's typed value, and
// two operations through which the owning sheet keeps the page in step with the selection and
// writes it back to the document.
#pragma once

#include "controls/dialoghelp.h"
#include "platform/framework/gdiobjects.h"
#include "platform/framework/propertypage.h"

class CShowPropertySheet;

class CShowPropertyPage : public CPropertyPage {
    DECLARE_DYNAMIC(CShowPropertyPage)
public:
    // The face name of the page font (resource library).
    static constexpr UINT IDS_PAGE_FONT_FACE = 21583;

    CShowPropertyPage(UINT nIDTemplate, UINT nIDCaption);

    // Re-reads the page's values from the active view and its selection (bForced: the document
    // changed; else the idle-time refresh of the active page). Empty in the base.
    virtual void RefreshFromSelection(BOOL bForced);
    // Writes the page's values to the document. Empty in the base.
    virtual void Apply();

    // Checks the typed value of number box nID: valid when 0 <= value <= the box's maximum
    // (internal units). With bFix an invalid value is replaced by 0 or the maximum. A text
    // that is no number reads as 0. TRUE when valid (also when there is no such box).
    BOOL ValidateNumbox(int nID, BOOL bFix);

    CFont* GetPageFont() { return &m_pageFont; }

protected:
    BOOL OnInitDialog() override;
    // WM_CONTEXTMENU: the what's-this menu over a control that is not a static text.
    LRESULT OnWhatsThisMenu(WPARAM wParam, LPARAM lParam);
    // WM_HELPHITTEST: the help id of the control under the cursor.
    LRESULT OnHelpHitTest(WPARAM wParam, LPARAM lParam);
    // WM_COMMANDHELP (the framework's F1): the page's topic; the WM_HELP of the same key
    // press is then ignored.
    LRESULT OnCommandHelp(WPARAM wParam, LPARAM lParam);
    // ID_WHATS_THIS: the help of the control at the help point.
    void OnWhatsThis();
    // WM_HELP: the help of the request's window (HELPINFO_WINDOW only).
    LRESULT OnHelpInfo(WPARAM wParam, LPARAM lParam);

    // The help id at the help point (converted to client coordinates): 0 when no window lies
    // there; the page's topic when there is no control.
    DWORD HelpIdAtPoint();

    // Set by the framework's F1 help and by the sheet's system commands other than the
    // question mark: window help requests are then ignored.
    BOOL m_bSkipHelp = FALSE;
    CFont m_pageFont;
    LONG m_nHelpPointX = 0;
    LONG m_nHelpPointY = 0;

    DECLARE_MESSAGE_MAP()

private:
    friend class CShowPropertySheet;
};
