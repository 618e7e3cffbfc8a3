// CHandoutPropertyPage and CNotesPropertyPage: the object sheet's pages of the current handout
// page and of the current speaker-notes page (name, header and footer, live miniature).
#pragma once

#include "dialogs/handoutnotespage.h"

class CHandoutPropertyPage : public CHandoutNotesPage {
    DECLARE_DYNCREATE(CHandoutPropertyPage)
public:
    enum : UINT { IDD = 3009 };
    CHandoutPropertyPage();

protected:
    CPageFrame* CurrentPage(CShowDoc* pDoc) const override;
};

class CNotesPropertyPage : public CHandoutNotesPage {
    DECLARE_DYNCREATE(CNotesPropertyPage)
public:
    enum : UINT { IDD = 3010 };
    CNotesPropertyPage();

protected:
    CPageFrame* CurrentPage(CShowDoc* pDoc) const override;
};
