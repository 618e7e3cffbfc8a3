// CGotoSlideDlg: the modal go-to-page dialog of the page views. It lists the pages of one page
// group (slides, handout pages or speaker-notes pages) by name, unnamed pages by their kind's
// label and position, and answers the index of the chosen one (-1 when none was chosen).
#pragma once

#include "controls/showdialog.h"

class CGroupFrame;

class CGotoSlideDlg : public CShowDialog {
    DECLARE_DYNAMIC(CGotoSlideDlg)
public:
    enum : UINT { IDD = 466, IDC_PAGES = 1187 };
    // The commands that run the dialog: go to a slide, a handout page, a speaker-notes page (the
    // views' command ids; named apart so that this header and the views' ids can meet in one unit).
    enum : UINT { CMD_GOTO_SLIDE = 33098, CMD_GOTO_HANDOUT = 33099, CMD_GOTO_SPEAKER_NOTE = 33100 };
    // Captions, and labels of unnamed pages, by command.
    enum : UINT {
        IDS_CAPTION_SLIDE = 601,
        IDS_CAPTION_HANDOUT = 602,
        IDS_CAPTION_SPEAKER_NOTE = 603,
        IDS_LABEL_SLIDE = 305,
        IDS_LABEL_HANDOUT = 11557,
        IDS_LABEL_SPEAKER_NOTE = 11556,
    };

    // The group may be null: the list is then empty.
    CGotoSlideDlg(UINT nCommand, CGroupFrame* pGroup, CWnd* pParent);

    int GetChosenIndex() const { return m_nChosen; }

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnSelChange();
    void OnDoubleClick();
    DECLARE_MESSAGE_MAP()

private:
    int listSelection() const;

    int m_nChosen = -1;
    UINT m_nCommand;
    CGroupFrame* m_pGroup;
};
