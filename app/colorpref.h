// CColorPref: the question that the default-attribute commands ask before they change a
// default outline or fill: for which kinds of new object (shapes, graphic text, text frames)?
// Three check boxes bound by data exchange; OK is enabled only while at least one is checked.
#pragma once

#include "controls/showdialog.h"
#include "document/defaultattributes.h"

class CColorPref : public CShowDialog {
    DECLARE_DYNAMIC(CColorPref)
public:
    enum : UINT {
        IDD = 289,
        IDC_TEXT_FRAMES = 1100,
        IDC_SHAPES = 1101,
        IDC_GRAPHIC_TEXT = 1102,
    };

    // The boxes start as choice shows; after IDOK the choice holds what the user checked.
    explicit CColorPref(const ColorPrefChoice& choice, CWnd* pParentWnd = nullptr);

    BOOL OnInitDialog() override;

    ColorPrefChoice m_choice;

    // The choice of the last confirmed question, kept for the program run (not stored); it
    // starts as shapes only.
    static ColorPrefChoice& Remembered();

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnKindClicked(UINT nID);
    // Reads the boxes and enables OK while at least one is checked.
    void UpdateOK();

    DECLARE_MESSAGE_MAP()
};
