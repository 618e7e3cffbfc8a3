// CCustHdrFtr: the modal dialog in which the user writes a custom header or footer: three
// section texts, the font (face, size, bold, italic, underline) and field codes that the header
// and footer text object replaces when it draws it (slide number, number of slides, two texts of
// the presentation's settings, a date or time in a picture chosen in the date and time format
// dialog). The caller fills the members, runs the dialog and, after IDOK, reads them back. Field
// buttons always append their code to the section edit that last had the focus.
#pragma once

#include "controls/showdialog.h"
#include "platform/framework/bitmapbutton.h"
#include "platform/framework/ctrls.h"
#include "platform/framework/gdiobjects.h"

#include <cstdint>

class CDateTimeDlg;

// The editor's font list: a combo box whose items are font numbers (no item strings), drawn,
// measured and ordered by the font list's owner-draw helpers.
class CFontNumberCombo : public CComboBox {
protected:
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
};

class CCustHdrFtr : public CShowDialog {
    DECLARE_DYNAMIC(CCustHdrFtr)
public:
    enum : UINT {
        IDD = 133,
        IDC_FIRST = 1028,
        IDC_SECOND = 1029,
        IDC_THIRD = 1030,
        IDC_FONT_PLACE = 1163,
        IDC_FONT = 1085,
        IDC_POINT_SIZE = 1084,
        IDC_BOLD = 1087,
        IDC_ITALIC = 1088,
        IDC_UNDERLINE = 1089,
        IDC_SLIDE_NUMBER = 1009,
        IDC_SLIDE_COUNT = 1010,
        IDC_DATE = 1011,
        IDC_TEXT1 = 1012,
        IDC_TEXT3 = 1013,
        IDC_HELP_BUTTON = 1245,
    };
    enum : UINT {
        IDS_DEFAULT_FACE = 606,
        IDS_CODE_FORMAT = 608,  // a section and a field name
        IDS_DATE_FORMAT = 609,  // the date field's name and a picture
        IDS_DATE_NAME = 610,
        IDS_FONT_FACE = 21583,
    };
    static constexpr int kMinimumSize = 4;
    static constexpr int kMaximumSize = 128;
    static constexpr int kFontItemHeight = 18;

    explicit CCustHdrFtr(CWnd* pParent);

    CString m_strFirst;
    CString m_strSecond;
    CString m_strThird;
    CString m_strFaceName;   // after OK: the chosen font's face, empty without a choice
    int32_t m_nFontNumber = 0; // selects the list entry on opening; -1 after OK without a choice
    int32_t m_nPointSize = 10;
    int32_t m_bBold = 0;
    int32_t m_bItalic = 0;
    int32_t m_bUnderline = 0;
    WORD m_wFocusedSection = IDC_FIRST;

    // The date and time format dialog kept for every later editor; null before the first use.
    static CDateTimeDlg* GetDateTimeDialog();

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    void OnSectionFocus(UINT nId);
    void OnStyle(UINT nId);
    void OnFieldCode(UINT nId);
    void OnDateField();
    void OnHelpButton();
    DECLARE_MESSAGE_MAP()

private:
    // The style buttons show "D" pictures while their style is on, "U" ones while it is off.
    void ShowStyle(CBitmapButton& button, int32_t bOn);
    // Appends a text to the focused section.
    void AppendToFocused(const CString& strText);
    CString& Section(WORD wId);

    CFontNumberCombo m_fontCombo;
    CFont m_comboFont;
    CBitmapButton m_styleButtons[3];
    CBitmapButton m_fieldButtons[5];
};
