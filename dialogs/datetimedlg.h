// The date and time pictures of header and footer fields, rendered by FormatDateTime
// (foundation/datetimeformat.h). CDateTimeDlg lets the user choose a picture:
// a list of thirteen built-in pictures and the user's own, each rendered for the moment the
// dialog opened, and a panel that expands to the right where a picture is typed, sampled and
// added to or deleted from the user's list (section "Custom Date Formats" of a private profile
// file). After IDOK the chosen picture is GetPicture().
#pragma once

#include "controls/showdialog.h"
#include "foundation/datetimeformat.h"
#include "platform/framework/ctrls.h"

class CDateTimeDlg : public CShowDialog {
    DECLARE_DYNAMIC(CDateTimeDlg)
public:
    enum : UINT {
        IDD = 19221,
        IDC_LANGUAGE = 19271,
        IDC_PICTURES = 19272,
        IDC_EXPAND = 19273,
        IDC_OPTION = 19274,
        IDC_PICTURE_EDIT = 19275,
        IDC_ADD = 19276,
        IDC_DELETE = 19277,
        IDC_SAMPLE = 19278,
        IDC_PANEL_FIRST_LABEL = 19281,
        IDC_PANEL_LAST_LABEL = 19283,
    };
    // Language names are strings IDS_LANGUAGE_FIRST + index.
    static constexpr UINT IDS_LANGUAGE_FIRST = 18448;
    static constexpr int kBuiltInCount = 13;
    static constexpr int kMaxPictures = 24;
    // User pictures read at opening (keys "Fmt0" to "Fmt9").
    static constexpr int kReadLimit = 10;
    static constexpr int kTextSize = 128;

    CDateTimeDlg(UINT nIDTemplate, CWnd* pParentWnd);

    // The private profile file that holds "Custom Date Formats"; empty means the application's
    // profile file.
    void SetProfilePath(LPCSTR lpszPath) { m_strProfilePath = lpszPath ? lpszPath : ""; }
    // Hides the check box IDC_OPTION right after every initialisation.
    void SetHideOption(BOOL bHide) { m_bHideOption = bHide; }

    // The chosen picture after IDOK (the picture edit's text until then).
    LPCSTR GetPicture() const { return m_szPicture; }
    int GetLanguage() const { return m_nLanguage; }
    int GetPictureCount() const { return m_nCount; }
    LPCSTR GetPictureAt(int nIndex) const;
    BOOL IsCollapsed() const { return m_bCollapsed; }

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnExpand();
    void OnPictureChange();
    void OnListSelChange();
    void OnListDblClk();
    void OnLanguageChange();
    void OnAdd();
    void OnDelete();
    DECLARE_MESSAGE_MAP()

private:
    LPCSTR profileFile() const;
    void centre();
    void buildTable();
    void fillList();
    void showPanel(BOOL bShow);
    void updateButtons();
    int listSelection() const;
    // Sets the picture edit to entry nIndex (EN_CHANGE renders the sample).
    void showEntry(int nIndex);

    CEdit m_pictureEdit;
    CComboBox m_languageCombo;
    CListBox m_pictureList;
    int m_nFullWidth = 0;
    int m_nHalfWidth = 0;
    int m_nHeight = 0;
    BOOL m_bCollapsed = FALSE;
    char m_szSample[kTextSize] = {};
    char m_szPicture[kTextSize] = {};
    char m_szShortDate[40] = {};
    char m_szLongDate[40] = {};
    CString m_strProfilePath;
    int m_nLanguage = 0;
    BOOL m_bChanged = FALSE;
    int m_nCount = 0;
    CString m_pictures[kMaxPictures];
    BOOL m_bHideOption = FALSE;
    // Every sample of one opening renders this moment.
    struct tm m_moment = {};
};
