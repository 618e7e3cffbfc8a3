// CTextPropPage: a page that shows the text attributes of an object's text (bold, italic,
// underline and the alignment). The slide view's text properties command shows it alone in a
// modal sheet; it changes nothing.
#pragma once

#include "controls/showpropertypage.h"
#include "platform/framework/gdiobjects.h"

class CDrawObject;

class CTextPropPage : public CShowPropertyPage {
    DECLARE_DYNCREATE(CTextPropPage)
public:
    enum : UINT { IDD = 262, IDS_CAPTION = 1093, IDS_SHEET_CAPTION = 1094, IDS_SIZE = 628 };
    enum : UINT { IDS_BOLD = 1095, IDS_ITALIC = 1096, IDS_UNDERLINE = 1097 };
    enum : int {
        IDC_ALIGNMENT = 1077,
        IDC_SIZES = 1084,
        IDC_FONT = 1085,
        IDC_BOLD = 1087,
        IDC_ITALIC = 1088,
        IDC_UNDERLINE = 1089,
    };
    // The sizes listed, in points.
    static constexpr int kFirstSize = 8;
    static constexpr int kLastSize = 119;

    CTextPropPage();

    // Takes the values from the object's text attributes; an object without text shows none.
    void LoadFrom(CDrawObject* pContent);

    BOOL IsBold() const { return m_bBold; }
    BOOL IsItalic() const { return m_bItalic; }
    BOOL IsUnderline() const { return m_bUnderline; }
    int GetAlignmentIndex() const { return m_nAlignment; }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

private:
    CFont m_font;
    BOOL m_bBold = FALSE;
    BOOL m_bItalic = FALSE;
    BOOL m_bUnderline = FALSE;
    int m_nAlignment = -1;
    int m_nFontIndex = -1;
    CDrawObject* m_pObject = nullptr;
};

// The slide view's text properties command: the page alone in a modal sheet, loaded from the
// content of the first selected frame.
void RunTextPropertiesSheet(CWnd* pParent, CDrawObject* pContent);
