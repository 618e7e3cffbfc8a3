// CTextTransitionPage: the object sheet's page of how the text of the selected text frames
// enters and leaves the slide: entry and exit effect with direction and duration, the unit the
// text is animated in, whether the unit is animated at all, and the animation of bullets. The
// values live in each frame's text actor; values on which the frames disagree show mixed and
// are left to each frame when applied. Effects that do not fit into a frame's display time are
// not written. With the preview box checked, every change plays on copies of the frames.
#pragma once

#include "dialogs/directionbutton.h"
#include "dialogs/frameobjectproppage.h"

#include <vector>

class CTimePicEdit;

class CTextTransitionPage : public CFrameObjectPropPage {
    DECLARE_DYNCREATE(CTextTransitionPage)
public:
    enum : UINT {
        IDD = 1101,
        IDS_CAPTION = 474,
        IDS_NONE = 439,
        IDS_FIRST_EFFECT = 495,
        IDS_IN = 493,
        IDS_OUT = 494,
        IDS_EXIT_NAME = 611,
        IDS_UNIT_CHECK = 61312,
        IDS_UNIT_CHECK_NO_UNIT = 61313,
        IDS_DOES_NOT_FIT = 61321,
    };
    enum : int {
        IDC_ENTRY_EFFECT = 1002,
        IDC_EXIT_EFFECT = 1003,
        IDC_ENTRY_DURATION = 1157,
        IDC_EXIT_DURATION = 1156,
        IDC_ENTRY_DIRECTION = 1008,
        IDC_EXIT_DIRECTION = 1009,
        IDC_UNIT = 1159,
        IDC_UNIT_CHECK = 1036,
        IDC_BULLETS = 1035,
        IDC_BULLET_OPTIONS = 1059,
    };
    // Effects 0 to 5 and none; the units the page offers are 1 and 3 of 0 to 5.
    enum : LONG { EffectNone = 6, kEffectCount = 6, kUnitCount = 6 };

    // The text animation settings, in the order of the frame's record.
    enum Setting : int {
        EntryEffect,
        ExitEffect,
        EntryDirection,
        ExitDirection,
        EntryDuration,
        ExitDuration,
        Unit,
        UnitCheck,
        BulletEffect,
        FirstBulletDirection,
        SecondBulletDirection,
        Bullets,
        SettingCount
    };
    struct Settings {
        LONG values[SettingCount];
    };

    explicit CTextTransitionPage(CShowView* pView = nullptr);

    void RefreshFromSelection(BOOL bForced) override;
    // The sheet's Apply: the page's own apply to the frames, when the page was changed.
    void Apply() override;
    // Writes the page to the frames, or (bPreview) to copies of them for the preview.
    void ApplyText(BOOL bPreview);

    // The settings of a frame's text actor, or the defaults for a frame without one (the
    // bullet values as read, or as written for bForWrite).
    static Settings FrameSettings(const CFrame* pFrame, BOOL bForWrite);
    // What the controls show, -1 for mixed values.
    Settings ReadControls() const;
    LONG GetBulletEffect() const { return m_nBulletEffect; }
    CDirectionButton& GetDirectionButton(int nSide) { return nSide == 0 ? m_entryButton : m_exitButton; }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    // The frames the page edits: the selected ones that are not small drawings.
    std::vector<CFrame*> frames(const CFrameSelection* pSelection) const;
    void refreshAll();
    void refreshEffects();
    void refreshDirections();
    void refreshDurations();
    void refreshBullets();
    void recaptionUnitCheck();
    void onThreeState(int nId);
    void onBulletOptions();
    void onPreview();
    CTimePicEdit* durationEdit(int nId) const;

    CDirectionButton m_entryButton;
    CDirectionButton m_exitButton;
    LONG m_nBulletEffect = 1;
    LONG m_nFirstBulletDirection = 0;
    LONG m_nSecondBulletDirection = 0;
    BOOL m_bReady = FALSE;
    // Set while the page fills its controls: their notifications are no change by the user.
    BOOL m_bLoading = FALSE;
};
