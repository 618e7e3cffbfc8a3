// CTransitionPropPage: the object sheet's page of entry and exit transitions. For the selected
// frames (or the current slide when nothing is selected) it shows each side's effect, steps,
// duration and direction; values on which the frames disagree show mixed and are left to each
// frame when applied. A transition that does not fit into a frame's display time is not
// written. With the preview box checked, every change plays on copies of the frames.
#pragma once

#include "dialogs/frameobjectproppage.h"
#include "dialogs/transdirbutton.h"

class CTimePicEdit;
class WNumbox;

class CTransitionPropPage : public CFrameObjectPropPage {
    DECLARE_DYNCREATE(CTransitionPropPage)
public:
    enum : UINT { IDD = 336, IDS_CAPTION = 438, IDS_NONE = 439 };
    enum : int {
        IDC_ENTRY_EFFECT = 1002,
        IDC_EXIT_EFFECT = 1003,
        IDC_ENTRY_STEPS = 1158,
        IDC_EXIT_STEPS = 1139,
        IDC_ENTRY_DURATION = 1157,
        IDC_EXIT_DURATION = 1156,
        IDC_ENTRY_DIRECTION = 1160,
        IDC_EXIT_DIRECTION = 1009,
    };
    // The longest duration, in frames; the range and default of the steps.
    static constexpr int kMaxDuration = 64800;
    static constexpr int kMinSteps = 1;
    static constexpr int kMaxSteps = 100;
    static constexpr int kDefaultSteps = 30;

    // What the page shows for one side; -1 is mixed (or, for the effect, nothing chosen).
    struct Side {
        LONG nEffect = -1;
        LONG nDirection = -1;
        LONG nSteps = -1;
        LONG nDuration = -1;
    };

    explicit CTransitionPropPage(CShowView* pView = nullptr);

    void RefreshFromSelection(BOOL bForced) override;
    void Apply() override;

    const Side& GetEntry() const { return m_sides[0]; }
    const Side& GetExit() const { return m_sides[1]; }
    CTransDirButton& GetDirectionButton(int nSide) { return m_buttons[nSide]; }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOK() override;

private:
    WNumbox* stepsBox(int nSide) const;
    CTimePicEdit* durationEdit(int nSide) const;
    // Shows the frames taken (or the current slide) and marks the page unchanged.
    void showFrames();
    // The selected frames' names, steps, durations and directions (or the slide's).
    void showNames();
    void showTimes();
    // Reads the controls into the sides; a new effect marks the page changed and gives the
    // direction button the effect's set.
    void readControls();
    // Writes the sides to copies of the frames (bPreview) or to the frames; from the first
    // frame whose display time cannot hold the transitions on, none is changed (a warning).
    void writeFrames(BOOL bPreview);
    // Writes the sides to one frame, its own values for the mixed ones; FALSE, writing
    // nothing, when both durations are set and the frame's display time cannot hold them.
    BOOL writeFrame(CFrame* pFrame, BOOL bNoUndo);
    void writeSlide();
    void onPreview();
    // The slide the page edits when no frame is selected.
    CPageFrame* slide();
    LONG defaultDuration() const;
    // The exit side serves only frames that are not slides.
    void enableExitSide(BOOL bEnable);

    Side m_sides[2];
    CTransDirButton m_buttons[2];
    BOOL m_bReady = FALSE;
    BOOL m_bExitAllowed = FALSE;
};
