// CSlidePropertiesPage: the object sheet's page of slides. It edits the name, whether the slide
// takes part in the slide show and the display time of the current slide of a slide view, or of
// all slides selected in the slide sorter at once; values on which the slides disagree show
// mixed (an empty name, an indeterminate check box, a blank time) and are left to each slide
// when applied.
#pragma once

#include "controls/showpropertypage.h"

#include <vector>

class CFrame;
class CPageFrame;
class CShowDoc;
class CShowView;
class CTimePicEdit;

class CSlidePropertiesPage : public CShowPropertyPage {
    DECLARE_DYNCREATE(CSlidePropertiesPage)
public:
    enum : UINT { IDD = 261, IDS_CAPTION = 305 };
    enum : int {
        IDC_NAME = 1073,
        IDC_FOOTER = 1113,
        IDC_HEADER = 1115,
        IDC_HIDDEN = 1116,
        IDC_DURATION = 1188,
        IDC_PREVIEW = 1094,
    };
    // Check values of the three boxes.
    enum : int { CHECK_OFF = 0, CHECK_ON = 1, CHECK_MIXED = 2 };
    // The longest display time the page offers, in frames.
    static constexpr int kMaxDuration = 1000;

    CSlidePropertiesPage();

    void RefreshFromSelection(BOOL bForced) override;
    void Apply() override;

    const CString& GetName() const { return m_strName; }
    int GetHidden() const { return m_nHidden; }
    CTimePicEdit* GetDurationEdit() const;
    // The small view of the slide while it exists: closing the presentation destroys it from
    // outside.
    CWnd* GetPreview() const;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOK() override;
    void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    // The small view of the slide over its placeholder, for the active view's document.
    void buildPreview();
    void destroyPreview();
    // The slides the page edits: the current slide of a slide view, the sorter's selection.
    std::vector<CPageFrame*> slides() const;
    void load(BOOL bForced);
    void onCheckBox(int nId);

    CString m_strName;
    int m_nFooter = 0;
    int m_nHeader = 0;
    int m_nHidden = 0;
    CPageFrame* m_pLastSlide = nullptr;
    // The sorter's selection at the last load (not counted references).
    std::vector<CFrame*> m_sorterSelection;
    BOOL m_bApplying = FALSE;
    // Set while the page fills its controls: their notifications are no change by the user.
    BOOL m_bLoading = FALSE;
    BOOL m_bSeveral = FALSE;
    // The slides' names differ and the user has not typed a name: Apply keeps each one's.
    BOOL m_bNamesMixed = FALSE;
    CShowView* m_pView = nullptr;
    CShowDoc* m_pDoc = nullptr;
    // The preview's frame and view, by window.
    HWND m_hPreviewFrame = nullptr;
    HWND m_hPreview = nullptr;
};
