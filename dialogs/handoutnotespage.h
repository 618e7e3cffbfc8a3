// CHandoutNotesPage: what the object sheet's handout page and speaker-notes page share. Each
// edits the name (and whether it shows its header and its footer) of the presentation's
// current handout or speaker-notes page and shows a live miniature of that page: a view of its
// kind in fit-page mode over the template's placeholder. The derived pages name the view class
// and the page.
#pragma once

#include "controls/showpropertypage.h"

class CPageFrame;
class CShowDoc;

class CHandoutNotesPage : public CShowPropertyPage {
    DECLARE_DYNAMIC(CHandoutNotesPage)
public:
    enum : int { IDC_NAME = 1073, IDC_FOOTER = 1113, IDC_HEADER = 1115, IDC_MINIATURE = 1094 };

    // Loads the current page's values unless they are shown already (bForced: always).
    void RefreshFromSelection(BOOL bForced) override;
    // Writes the name to the current page and shows or hides its footer and header frames,
    // when the page was changed.
    void Apply() override;

    const CString& GetName() const { return m_strName; }
    CPageFrame* GetShownPage() const { return m_pShownPage; }
    // The miniature view while it exists: closing the presentation destroys it from outside.
    CWnd* GetMiniature() const;

protected:
    CHandoutNotesPage(UINT nIDTemplate, CRuntimeClass* pViewClass);

    // The page the page edits: the document's current handout or speaker-notes page.
    virtual CPageFrame* CurrentPage(CShowDoc* pDoc) const = 0;

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOK() override;
    void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    void load(BOOL bForced);

    CString m_strName;
    int m_bFooter = 0;
    int m_bHeader = 0;
    CRuntimeClass* m_pViewClass;
    // The miniature's frame, by window.
    HWND m_hMiniatureFrame = nullptr;
    HWND m_hMiniature = nullptr;
    // Not counted: only tells whether the current page is shown already.
    CPageFrame* m_pShownPage = nullptr;
    // Set while the page fills its controls: their notifications are no change by the user.
    BOOL m_bLoading = FALSE;
};
