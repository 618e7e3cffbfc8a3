// CBackgroundLayoutProperties: the object sheet's information page for the background and
// master views. It names the kind of fill of the background on show (or the name of the master
// page on show) and lists the slides that use that page. It edits nothing.
#pragma once

#include "controls/showpropertypage.h"

class CPageFrame;
class CShowDoc;
class CShowView;

class CBackgroundLayoutProperties : public CShowPropertyPage {
    DECLARE_DYNCREATE(CBackgroundLayoutProperties)
public:
    enum : UINT { IDD = 684 };
    enum : int { IDC_KIND = 1208, IDC_SLIDES = 1209 };
    enum : UINT {
        IDS_BACKGROUND_CAPTION = 306,
        IDS_KIND_LINE = 317,
        IDS_SLIDES_LINE = 319,
        IDS_NONE = 136,
        IDS_NO_FILL = 249,
        IDS_UNNAMED_SLIDE = 255,
        IDS_JOIN = 284,
    };

    CBackgroundLayoutProperties() : CShowPropertyPage(IDD, 0) {}

    // The object sheet's refresh: the texts follow another active view, or any change when
    // forced.
    void RefreshFromSelection(BOOL bForced) override;

    // The name of a fill type code: empty for the codes the page does not name.
    static CString FillKindName(int nFillType);
    // The slides of the document whose background is the page, by name or by number, joined;
    // the text of IDS_NONE when none is.
    static CString SlideList(CShowDoc* pDoc, const CPageFrame* pPage);

protected:
    BOOL OnInitDialog() override;

private:
    void fillTexts();

    CShowView* m_pShownView = nullptr;
};
