// CBackgroundSorterView: the slide backgrounds of a presentation as thumbnails. The collection
// pages and the import-collection dialog embed it to offer backgrounds to choose from.
#pragma once

#include "views/thumbnailview.h"

class CBackgroundSorterView : public CThumbnailView {
    DECLARE_DYNCREATE(CBackgroundSorterView)
public:
    enum : UINT { IDS_LABEL = 302 };

    // Shows the document's slide background group.
    void OnInitialUpdate() override;
    CRuntimeClass* GetPageFrameClass() override;
    CString GetLabelPrefix() override;
    CPageFormat* GetPageFormat() override;
};
