// WPalProp: the customisation sheet's page of the on-screen palette: swatch size, the no-fill
// swatch, three-dimensional wells, rows when docked and what the right mouse button does. OK
// applies the settings to the palette bar at once and stores them in the profile section of
// the palette; Cancel changes nothing (the section is written with the defaults when the page
// opens without one).
#pragma once

#include "bars/palette/palsettings.h"
#include "controls/prodpage.h"
#include "platform/framework/ctrls.h"

#include <memory>

class WCelPalette;

class WPalProp : public WProdPage {
    DECLARE_DYNCREATE(WPalProp)
public:
    enum : UINT {
        IDD = 21701,
        IDC_WELLS = 21779,
        IDC_NULL_FILL = 21780,
        IDC_LARGE = 21781,
        IDC_POPUP_MENU = 21782,   // the right button opens the palette's pop-up menu
        IDC_SET_OUTLINE = 21783,  // the right button does not
        IDC_ROWS = 21784,         // number box: rows when docked, 1 to 7
        IDC_POPUP_HINT = 21786,   // shown while IDC_SET_OUTLINE is chosen
    };

    // The page for the bar (not owned); without one OK only stores the settings.
    explicit WPalProp(WCelPalette* palette = nullptr);
    ~WPalProp() override;

    BOOL OnInitDialog() override;
    void OnOK() override;

    // The record the page shows, null before OnInitDialog.
    const PaletteSettings* GetSettings() const { return m_settings.get(); }

    CButton m_large;
    CButton m_nullFill;
    CButton m_wells;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    DECLARE_MESSAGE_MAP()

private:
    // The number box's value in its own unit, truncated.
    int rowsFromBox() const;

    PaletteProfilePath m_path;
    WCelPalette* m_palette;
    std::unique_ptr<PaletteSettings> m_settings;
};
