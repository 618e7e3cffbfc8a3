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
WCustomizeSheet* g_openSheet = nullptr;
}

WCustomizeSheet* BarOpenCustomizeSheet() { return g_openSheet; }

void BarRunCustomizeSheet(CFrameWnd* frame, WCommandRegistry* registry)
{
    if (g_openSheet != nullptr)
        return;
    // FIXME: the keyboard, menu and palette pages (which come before and after the tool-bar
    // page) are not built yet; the sheet holds the tool-bar page alone.
    WToolPage toolPage(registry);
    const CString caption = ResLoadString(WCustomizeSheet::IDS_CAPTION);
    auto sheet = std::make_unique<WCustomizeSheet>(caption, frame, 0);
    g_openSheet = sheet.get();
    sheet->AddPage(&toolPage);
    sheet->DoModal();
    g_openSheet = nullptr;
    sheet.reset();
}
