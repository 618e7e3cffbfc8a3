// The customisation sheet and the sequence that runs it.
#include "bars/customize/customizesheet.h"

#include "bars/customize/keypage.h"
#include "bars/customize/menupage.h"
#include "bars/customize/toolpage.h"
#include "bars/palette/celpalette.h"
#include "bars/palette/palprop.h"
#include "bars/toolbar/barconfig.h"
#include "bars/toolbar/barmodule.h"
#include "foundation/res.h"

#include <memory>

IMPLEMENT_DYNAMIC(WCustomizeSheet, WProdSheet)

WCustomizeSheet::WCustomizeSheet(LPCSTR caption, CWnd* parent, UINT firstPage)
    : WProdSheet(caption, 0, nullptr, TRUE, 0, parent, firstPage)
{
    SetButtonMask(BUTTON_OK | BUTTON_CANCEL | BUTTON_HELP);
}

WCustomizeSheet::~WCustomizeSheet() = default;

namespace {
// The menu the menu page's Reset restores.
constexpr UINT kDefaultMenu = 3;

// The module's state: the sheet while it is open.
struct CustomizeSheetState {
    WCustomizeSheet* openSheet = nullptr;
};

CustomizeSheetState& sheetState()
{
    static CustomizeSheetState state;
    return state;
}

// The palette bar registered for the frame, or null.
WCelPalette* framePalette(CFrameWnd* frame)
{
    const auto& palettes = BarModule().framePalette;
    auto found = palettes.find(frame);
    return found != palettes.end() ? dynamic_cast<WCelPalette*>(CWnd::FromHandlePermanent(found->second)) : nullptr;
}
}

WCustomizeSheet* BarOpenCustomizeSheet() { return sheetState().openSheet; }

void BarRunCustomizeSheet(CFrameWnd* frame, WCommandRegistry* registry, WKeyboardManager* keyboard,
                          const MenuConfigMenus& menus)
{
    if (sheetState().openSheet != nullptr)
        return;
    WKeyPage keyPage(menus, keyboard, registry);
    WMenuPage menuPage(menus, keyboard, registry, kDefaultMenu);
    WToolPage toolPage(registry);
    WPalProp paletteProperties(framePalette(frame));
    const CString caption = ResLoadString(WCustomizeSheet::IDS_CAPTION);
    auto sheet = std::make_unique<WCustomizeSheet>(caption, frame, 0);
    sheetState().openSheet = sheet.get();
    sheet->AddPage(&keyPage);
    sheet->AddPage(&menuPage);
    sheet->AddPage(&toolPage);
    sheet->AddPage(&paletteProperties);
    if (sheet->DoModal() == IDOK)
        BarUserSavedLayout();
    sheetState().openSheet = nullptr;
    sheet.reset();
}
