// CFrameObjectPropPage: the base of the object sheet's pages that preview what they set (the
// transition, path and text-transition pages). It keeps a copy of the active view's selection,
// builds a small animation preview in place of the template's placeholder control, plays it
// while the page is in front (when the page's preview box is checked) and stops it when the
// page is left. Previews work on copies of the frames (MakePreviewCopies), so the document is
// not touched before Apply.
#pragma once

#include "controls/showpropertypage.h"
#include "dialogs/animpreviewhost.h"

class CAnimPreview;
class CFrame;
class CFrameSelection;
class CPageFrame;
class CShowDoc;
class CShowView;

class CFrameObjectPropPage : public CShowPropertyPage {
    DECLARE_DYNAMIC(CFrameObjectPropPage)
public:
    // The preview check box and the placeholder of the preview pane in the derived templates.
    enum : int { IDC_PREVIEW = 1028, IDC_PREVIEW_PANE = 1094 };
    // What a preview plays: transitions, the motion path, the text effects with the motion.
    enum : DWORD { PlayTransitions = 2, PlayMotion = 1, PlayText = 9 };
    enum : UINT { IDS_DOES_NOT_FIT = 61321 };

    CFrameObjectPropPage(CShowView* pView, UINT nIDTemplate, UINT nIDCaption);
    ~CFrameObjectPropPage() override;

    // A new document of the active view builds the preview anew (none without a view).
    void RefreshFromSelection(BOOL bForced) override;

    // The preview shows the frame (a group whose children it draws: a selection or a slide).
    void SetPreviewFrame(CFrame* pFrame);
    // A new selection holding a copy of every member of the selection (members that make no
    // copy are left out); null when there is nothing to copy from.
    static CFrameSelection* MakePreviewCopies(const CFrameSelection* pSelection, CPageFrame* pPage);
    // Releases every member of the selection, then the selection (null is harmless).
    static void ReleasePreviewCopies(CFrameSelection* pSelection);
    // A frame's display time in frames (start to end); -1 when it has no start or end.
    static LONG DisplayFrames(const CFrame* pFrame);
    // The warning that effects do not fit into a frame's display time.
    static void WarnDoesNotFit();
    // Stops the preview when the page has one and a window.
    void StopPreview();

    // The preview view while it exists: closing the presentation destroys it from outside.
    CAnimPreview* GetPreview() const;
    CShowDoc* GetDocument() const { return m_pDoc; }
    CFrameSelection* GetSelection() const { return m_pSelection; }
    CFrame* GetPreviewedFrame() const { return m_pPreviewed; }
    BOOL IsPreviewOn() const { return m_bPlayPreview; }

protected:
    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    BOOL OnKillActive() override;
    void OnDestroy();
    DECLARE_MESSAGE_MAP()

    // Takes the active slide view's selection into the page's frames when it differs from
    // them (or bForced); FALSE, taking nothing, otherwise or without a window.
    BOOL TakeViewSelection(BOOL bForced);
    // Stops the preview and plays it from the start with the effects of the play mode.
    void PlayPreview(DWORD dwPlayMode);
    // The preview copies of the last preview, replaced (the old ones released) by the new.
    void ReplacePreviewCopies(CFrameSelection* pCopies);
    CFrameSelection* GetPreviewCopies() const { return m_pPreviewCopies; }

    // Copy of the active view's selection.
    CFrameSelection* m_pSelection = nullptr;
    // The document's current slide when nothing is selected (not counted).
    CPageFrame* m_pCurrentPage = nullptr;
    // The preview's frame and view: both may go with the presentation.
    AnimPreviewHost m_preview;
    CShowDoc* m_pDoc = nullptr;
    // The first selected frame, else the current slide (not counted).
    CFrame* m_pPreviewed = nullptr;
    CShowView* m_pView = nullptr;
    CFrameSelection* m_pPreviewCopies = nullptr;
    // The page's preview check box.
    BOOL m_bPlayPreview = FALSE;

private:
    void buildPreview();
    void destroyPreview();
};
