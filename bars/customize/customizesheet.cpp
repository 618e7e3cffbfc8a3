// The customisation sheet and the sequence that runs it.
#include "bars/customize/customizesheet.h"

#include "bars/customize/toolpage.h"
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
// The module's state: the sheet while it is open.
struct CustomizeSheetState {
    WCustomizeSheet* openSheet = nullptr;
};

CustomizeSheetState& sheetState()
{
    static CustomizeSheetState state;
    return state;
}
}

WCustomizeSheet* BarOpenCustomizeSheet() { return sheetState().openSheet; }

void BarRunCustomizeSheet(CFrameWnd* frame, WCommandRegistry* registry)
{
    if (sheetState().openSheet != nullptr)
        return;
    // FIXME: the keyboard, menu and palette pages (which come before and after the tool-bar
    // page) are not built yet; the sheet holds the tool-bar page alone.
    WToolPage toolPage(registry);
    const CString caption = ResLoadString(WCustomizeSheet::IDS_CAPTION);
    auto sheet = std::make_unique<WCustomizeSheet>(caption, frame, 0);
    sheetState().openSheet = sheet.get();
    sheet->AddPage(&toolPage);
    sheet->DoModal();
    sheetState().openSheet = nullptr;
    sheet.reset();
}
