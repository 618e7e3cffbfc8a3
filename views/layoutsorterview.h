// The layout sorters: the layout pages of one page kind as thumbnails. CLayoutSorterView shows
// the group it is given; its three subclasses show the document's slide, speaker-notes or
// handout layouts. The collection pages embed the one that matches the active view's kind.
#pragma once

#include "views/thumbnailview.h"

class CLayoutSorterView : public CThumbnailView {
    DECLARE_DYNCREATE(CLayoutSorterView)
public:
    // The labels of the three kinds.
    enum : UINT { IDS_SLIDE_LABEL = 313, IDS_SPEAKER_NOTE_LABEL = 314, IDS_HANDOUT_LABEL = 315 };

    CLayoutSorterView() = default;

    // The kind's layout group; none for the plain layout sorter.
    void OnInitialUpdate() override;
    CRuntimeClass* GetPageFrameClass() override;
    CString GetLabelPrefix() override;
    // The kind's page format; none (square pictures) for the plain layout sorter.
    CPageFormat* GetPageFormat() override;

protected:
    enum Kind { KindNone, KindSlide, KindSpeakerNote, KindHandout };
    explicit CLayoutSorterView(Kind nKind) : m_nKind(nKind) {}

private:
    Kind m_nKind = KindNone;
};

class CSlideLayoutSorterView : public CLayoutSorterView {
    DECLARE_DYNCREATE(CSlideLayoutSorterView)
public:
    HelpBase GetHelpBase() const override { return HelpBase{RUNTIME_CLASS(CSlideLayoutSorterView), 430}; }
    CSlideLayoutSorterView() : CLayoutSorterView(KindSlide) {}
};

class CSpeakerNoteLayoutSorterView : public CLayoutSorterView {
    DECLARE_DYNCREATE(CSpeakerNoteLayoutSorterView)
public:
    CSpeakerNoteLayoutSorterView() : CLayoutSorterView(KindSpeakerNote) {}
};

class CHandoutLayoutSorterView : public CLayoutSorterView {
    DECLARE_DYNCREATE(CHandoutLayoutSorterView)
public:
    CHandoutLayoutSorterView() : CLayoutSorterView(KindHandout) {}
};
