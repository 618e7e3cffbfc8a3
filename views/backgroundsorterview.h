// CBackgroundSorterView: the slide backgrounds of a presentation as thumbnails. The collection
// pages and the import-collection dialog embed it to offer backgrounds to choose from.
#pragma once

#include "views/thumbnailview.h"

class CBackgroundSorterView : public CThumbnailView {
    DECLARE_DYNCREATE(CBackgroundSorterView)
public:
    HelpBase GetHelpBase() const override { return HelpBase{RUNTIME_CLASS(CBackgroundSorterView), 429}; }
    enum : UINT {
        IDS_LABEL = 302,
        IDS_DELETE_REFUSED = 280, // the embedding page does not allow deleting
        IDS_BACKGROUND_IN_USE = 61349,
    };

    // Shows the document's slide background group.
    void OnInitialUpdate() override;
    CRuntimeClass* GetPageFrameClass() override;
    CString GetLabelPrefix() override;
    CPageFormat* GetPageFormat() override;

    // Delete deletes the first selected background, unless a slide uses it or the page that
    // embeds the view forbids it; the first remaining background becomes the selected one and
    // the presentation's default. One undo step.
    void DeleteSelectedBackground();

protected:
    void OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags);
    DECLARE_MESSAGE_MAP()
};
