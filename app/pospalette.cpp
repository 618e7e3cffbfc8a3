#include "app/pospalette.h"

#include "app/mainframe.h"
#include "app/vistellestatusbar.h"
#include "colour/palette.h"
#include "colourui/colourui.h"
#include "colourui/palettefiles.h"
#include "controls/celbar.h"
#include "document/frameselection.h"
#include "fills/fillhandle.h"
#include "foundation/res.h"
#include "platform/framework/app.h"
#include "platform/framework/frameworkids.h"
#include "platform/window/window.h"
#include "views/showview.h"

IMPLEMENT_DYNAMIC(CPOSPalette, WCelPalette)

namespace {

constexpr UINT kPaletteBarId = 0xE800;
// The palette type of the user's own palette.
constexpr int kCustomPalette = 5;

} // namespace

void CPOSPalette::DrawPaletteCell(HDC hdc, const RECT* rect, int cell, void* context)
{
    ClrDrawPaletteCell(hdc, rect, cell, static_cast<ColorContext*>(context));
}

int CPOSPalette::currentCount() const
{
    return m_context != nullptr ? PalGetCount(m_context, PalGetType(m_context)) : 0;
}

BOOL CPOSPalette::Create(CFrameWnd* frame, ColorContext* context)
{
    m_context = context;
    CelPaletteDescriptor descriptor;
    descriptor.cellWidth = 0;
    descriptor.cellHeight = 0;
    descriptor.cellCount = currentCount();
    descriptor.dockBarId = AFX_IDW_DOCKBAR_BOTTOM;
    descriptor.drawProc = DrawPaletteCell;
    descriptor.userData = context;
    if (!WCelPalette::Create(frame, descriptor, kPaletteBarId, FALSE))
        return FALSE;
    SetTitle(ResLoadString(IDS_CAPTION));
    return TRUE;
}

void CPOSPalette::Refresh()
{
    SetColorCount(currentCount());
    Repaint();
}

BOOL CPOSPalette::ApplyColor(BOOL none, BOOL fill, int cell)
{
    ColorValue colour{};
    if (!none && (m_context == nullptr || !PalGetEntry(m_context, PalGetType(m_context), cell, &colour, nullptr, 0)))
        return FALSE;
    auto* frame = dynamic_cast<CMainFrame*>(m_frame);
    auto* view = frame != nullptr ? dynamic_cast<CShowView*>(frame->GetActiveChildView()) : nullptr;
    if (view == nullptr) {
        ::MessageBeep(MB_OK);
        return FALSE;
    }
    BOOL applied = FALSE;
    if (fill) {
        WFillHandle* handle = nullptr;
        if (none) {
            handle = new WFillHandle;
            handle->SetNone();
        } else {
            handle = WFillHandle::WFillHandleFromColor(&colour);
        }
        applied = view->ApplyFillToSelection(handle);
        if (frame->GetStatusBar() != nullptr)
            frame->GetStatusBar()->UpdateFillSwatch(view);
        return applied;
    }
    WOutlineHandle* handle = nullptr;
    CFrameSelection* selection = view->GetSelection();
    CFrame* first = selection != nullptr ? selection->GetChildAt(0) : nullptr;
    if (none) {
        handle = new WOutlineHandle;
        handle->SetNone();
    } else if (first != nullptr && first->GetOutline() != nullptr) {
        // The first object's outline keeps its pen and takes the colour.
        handle = WOutlineHandle::WOutlineHandleCopy(*first->GetOutline());
        handle->SetColor(&colour);
    } else {
        handle = WOutlineHandle::WOutlineHandleFromPen(0, &colour, 0, 0, 0);
    }
    applied = view->ApplyOutlineToSelection(handle);
    if (frame->GetStatusBar() != nullptr)
        frame->GetStatusBar()->UpdateOutlineSwatch(view);
    return applied;
}

BOOL CPOSPalette::EditColor(int cell, UINT nTitleId)
{
    ClrColorDialogProc dialog = ClrGetColorDialogProc();
    ColorValue colour{};
    char name[PAL_NAME_SIZE] = {};
    // Only the user's own palette takes edits: its entries are the cells only while it shows.
    if (dialog == nullptr || m_context == nullptr || PalGetType(m_context) != kCustomPalette ||
        !PalGetEntry(m_context, kCustomPalette, cell, &colour, name, sizeof name))
        return FALSE;
    const CString title = nTitleId != 0 ? CString(ResLoadString(nTitleId)) : CString();
    if (!dialog(m_context, m_hWnd, nTitleId != 0 ? static_cast<LPCSTR>(title) : nullptr, &colour, nullptr, 0))
        return FALSE;
    return PalSetEntry(m_context, cell, &colour, name) >= 0;
}

BOOL CPOSPalette::OpenPalette(BOOL bNew)
{
    if (m_context == nullptr || !ClrOpenPalette(m_context, m_hWnd, nullptr, TRUE, bNew))
        return FALSE;
    // The palette the user edits is the one shown from now on; a new one is written at once.
    PalSetType(m_context, kCustomPalette);
    Refresh();
    return !bNew || ClrSavePalette(m_context, m_hWnd, FALSE);
}

BOOL CPOSPalette::SavePalette(BOOL bSaveAs)
{
    return m_context != nullptr && ClrSavePalette(m_context, m_hWnd, bSaveAs);
}

LRESULT CPOSPalette::OnPaletteNotify(WPARAM type, LPARAM value)
{
    const int cell = static_cast<short>(LOWORD(value));
    switch (type) {
    case CPN_MOVED:
        if (m_context != nullptr && PalMoveEntry(m_context, cell, static_cast<short>(HIWORD(value))))
            Repaint();
        break;
    case CPN_SELECTED:
        if (m_context != nullptr && cell >= 0 && PalDeleteEntry(m_context, cell) >= 0)
            Refresh();
        break;
    case CPN_COMMAND5:
        SavePalette(FALSE);
        break;
    case CPN_COMMAND6:
        SavePalette(TRUE);
        break;
    case CPN_COMMAND7:
        OpenPalette(TRUE);
        break;
    case CPN_COMMAND8:
        OpenPalette(FALSE);
        break;
    case CPN_CHOICE:
        if (const auto* choice = reinterpret_cast<const PaletteChoice*>(value))
            ApplyColor(choice->noFill, choice->button == 1, choice->cell);
        break;
    case CPN_SELECTED17:
        if (EditColor(cell, IDS_EDIT_TITLE) && m_context != nullptr)
            PalSetType(m_context, PalGetType(m_context));
        Refresh();
        break;
    default:
        break;
    }
    return 1;
}

void CPOSPalette::ContextMenu(int x, int y) { TrackMenu(IDM_CONTEXT, x, y, TPM_RIGHTBUTTON); }

BOOL CPOSPalette::OnCommand(WPARAM wParam, LPARAM lParam)
{
    switch (LOWORD(wParam)) {
    case ID_APPLY_OUTLINE: {
        const int choice = GetRightChoice();
        ApplyColor(choice == -2, FALSE, choice);
        return TRUE;
    }
    case ID_APPLY_FILL: {
        const int choice = GetLeftChoice();
        ApplyColor(choice == -2, TRUE, choice);
        return TRUE;
    }
    case ID_CUSTOMIZE:
        if (CWnd* main = AfxGetMainWnd())
            main->PostMessage(WM_COMMAND, MAKEWPARAM(ID_CUSTOMIZE_PALETTE, 1), 0);
        return TRUE;
    case ID_SHOW_FIRST:
        ScrollToStart();
        return TRUE;
    case ID_SHOW_LAST:
        ScrollToEnd();
        return TRUE;
    case ID_DELETE_COLOR: {
        const int selected = GetGrid()->GetSelectedItem();
        if (selected >= 0 && m_context != nullptr && PalDeleteEntry(m_context, selected) >= 0)
            Refresh();
        return TRUE;
    }
    case ID_EDIT_COLOR: {
        const int selected = GetGrid()->GetSelectedItem();
        if (selected >= 0 && EditColor(selected, 0))
            Refresh();
        return TRUE;
    }
    case ID_NEW_PALETTE:
        OpenPalette(TRUE);
        return TRUE;
    case ID_OPEN_PALETTE:
        OpenPalette(FALSE);
        return TRUE;
    case ID_SAVE_PALETTE:
        SavePalette(FALSE);
        return TRUE;
    case ID_SAVE_PALETTE_AS:
        SavePalette(TRUE);
        return TRUE;
    case ID_PALETTE_NOTHING:
        return TRUE;
    default:
        return WCelPalette::OnCommand(wParam, lParam);
    }
}
