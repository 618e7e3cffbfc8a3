// CAnimPreview: a small animation view that a property page or dialog places into one of its
// controls to show an animation effect. It draws only the children of a source frame its
// owner hands it, on a blank sheet, with only the effects its owner selects; it loops while
// playing (back to time zero at the end, then on again), ignores the mouse, and leaves the
// status bar and the shared time controls alone.
#pragma once

#include "views/animview.h"

class CFrame;

class CAnimPreview : public WAnimView {
    DECLARE_DYNCREATE(CAnimPreview)
public:
    HelpBase GetHelpBase() const override { return HelpBase{RUNTIME_CLASS(CAnimPreview), 428}; }
    // The effects a preview may show: each keeps one of the environment's preview bits.
    enum : DWORD {
        PreviewMotion = 1,
        PreviewTransitions = 2,
        PreviewCels = 4,
        PreviewTextTransitions = 8,
        PreviewAll = 15,
    };
    // The preview's own playback timer.
    enum : UINT { PreviewTimerId = 1 };

    CAnimPreview();
    // Holds a reference to the source (which may be null).
    explicit CAnimPreview(CFrame* pSource);
    ~CAnimPreview() override;

    // Releases the previous source and holds the new one (null allowed).
    void SetSource(CFrame* pSource);
    CFrame* GetSource() const { return m_pSource; }
    void SetPreviewOptions(DWORD dwOptions) { m_dwOptions = dwOptions; }
    DWORD GetPreviewOptions() const { return m_dwOptions; }
    // The environment bits a drawing keeps for the options: those of options not set are
    // cleared.
    static DWORD ClearedPreviewBits(DWORD dwOptions);

    void OnDraw(CDC* pDC) override;
    // As the animation view's, on the preview's own timer; answers whether it started.
    BOOL PlayForward() override;
    void Stop() override;
    // A preview reports to no time controls.
    void UpdateTimeControls() override {}

protected:
    void OnTimer(UINT_PTR nIDEvent);
    // The mouse does nothing in a preview.
    void OnLButtonDown(UINT, CPoint) {}
    void OnLButtonUp(UINT, CPoint) {}
    void OnLButtonDblClk(UINT, CPoint) {}
    void OnRButtonDown(UINT, CPoint) {}
    void OnRButtonUp(UINT, CPoint) {}
    void OnRButtonDblClk(UINT, CPoint) {}
    DECLARE_MESSAGE_MAP()

private:
    DWORD m_dwOptions = 0;
    CFrame* m_pSource = nullptr;
};
