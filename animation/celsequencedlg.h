// WCelSequenceDlg: the page views' modal dialog (command 163) that edits the first segment of
// the selected actor group's cel sequence: how the cels are walked (a single cel, loop,
// reverse, ping-pong or random), at which speed, and for a single cel which one. The dialog
// edits a copy of the sequence; OK hands the copy to the group as one undo step, Cancel
// drops it. With the preview box checked a small animation preview plays copies of the page's
// actor groups, the edited one with the settings as they stand, and restarts on every change.
#pragma once

#include "controls/showdialog.h"
#include "dialogs/animpreviewhost.h"

class CFrameSelection;
class CShowDoc;
class CShowView;
class WActorGroupFrame;
class WCelSeqSegment;
class WCelSequence;
class WStartEndSelection;

class WCelSequenceDlg : public CShowDialog {
    DECLARE_DYNAMIC(WCelSequenceDlg)
public:
    enum : UINT {
        IDD = 121,
        IDC_CEL_SPIN = 155,
        IDC_CEL = 156,
        IDC_PREVIEW = 1028,
        IDC_PREVIEW_PANE = 1094,
        IDC_KINDS = 1187,
        // The speed buttons, one per speed 0 to 3.
        IDC_SPEED_FIRST = 1193,
        IDC_SPEED_LAST = 1196,
    };
    // The name of the undo step.
    enum : UINT { IDS_UNDO_CEL_SEQUENCE = 589 };

    // The view may be null: the main frame's active view is used then.
    WCelSequenceDlg(CShowView* pView, CWnd* pParent);
    // Drops the edited copy and the preview's copies.
    ~WCelSequenceDlg() override;

    // Whether the command may run in the view: a single actor group selected.
    static BOOL CanRun(CShowView* pView);

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    // Kind changes enable the controls that matter for the kind; with the preview on, any
    // click, list selection or edit restarts it with the settings as they stand.
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    // The kind of the selected line, -1 without one.
    LONG selectedKind();
    void enableForKind();
    // Writes the controls into the edited copy; for the preview, also into new copies of the
    // page's actor groups that the preview plays.
    void applySettings(BOOL bForPreview);
    void restartPreview();
    void dropPreview();

    CShowView* m_pView = nullptr;
    CShowDoc* m_pDoc = nullptr;
    WActorGroupFrame* m_pGroup = nullptr;
    // The edited copy of the group's sequence (or a new one), its first segment and that
    // segment's cels; null when the dialog could not be set up.
    WCelSequence* m_pSequence = nullptr;
    WCelSeqSegment* m_pSegment = nullptr;
    WStartEndSelection* m_pCels = nullptr;
    CFrameSelection* m_pPreviewCopies = nullptr;
    AnimPreviewHost m_preview;
    int m_nKindIndex = -1;
    int m_nSpeed = -1;
    BOOL m_bPreviewOn = FALSE;
    int m_nCel = 1;
    // Set while the dialog fills its controls: their notifications change nothing.
    BOOL m_bFilling = FALSE;
};
