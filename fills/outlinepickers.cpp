#include "fills/outlinepickers.h"

#include "controls/popupgridpicker.h"
#include "fills/arrowlib.h"
#include "fills/dashstyles.h"
#include "fills/outlinepreview.h"
#include "foundation/cfg.h"
#include "foundation/look3d.h"
#include "platform/window/window.h"

namespace {

constexpr int kPickerSize = 160;

// Cells of the dash picker: 0 the solid line, k the table's style k - 1, in the cell grown by
// one pixel vertically.
void pickerDrawDashCell(HDC dc, const RECT* rect, int item, DWORD)
{
    RECT cell = *rect;
    InflateRect(&cell, 0, 1);
    OutlineRecord style = {};
    if (item > 0)
        (void)DashTableCopyTo(item - 1, &style);
    DrawDashSample(dc, &cell, 2, style.dashCount, style.dashes);
}

// Cells of the arrowhead picker: 0 none, k the library's entry k - 1; data is the end.
void pickerDrawArrowCell(HDC dc, const RECT* rect, int item, DWORD data)
{
    DrawArrowButton(dc, rect, item > 0 ? ArrowLibGet(item - 1) : 0, static_cast<int>(data));
}

} // namespace

int DashPickerRun(const RECT* anchor, HWND owner, OutlineRecord* record)
{
    if (!record)
        return -1;
    int found = (record->flags & OutlineKindMask) == OutlineKindDashed ? DashTableFind(record) : -1;
    int pick = PopupGridPick(owner, nullptr, anchor, kPickerSize, kPickerSize, 1, 10, pickerDrawDashCell, 0,
                             DashTableStyleCount() + 1, found + 1, FALSE, FALSE, nullptr, 0, CfgGet3DLook(0));
    if (pick < 0)
        return -1;
    if (pick == 0 || !DashTableApply(pick - 1, record)) {
        record->dashCount = 0;
        record->flags = static_cast<WORD>((record->flags & ~OutlineKindMask) | OutlineKindSolid);
    }
    return pick;
}

int ArrowPickerRun(HWND owner, OutlineRecord* record, BOOL bStart, int buttonId)
{
    if (!record)
        return -1;
    MemHandle* slot = bStart ? &record->startArrow : &record->endArrow;
    RECT anchor = {};
    GetWindowRect(GetDlgItem(owner, buttonId), &anchor);
    MapWindowPoints(nullptr, owner, reinterpret_cast<POINT*>(&anchor), 2);
    int current = *slot ? ArrowLibFind(*slot) + 1 : 0;
    int pick = PopupGridPick(owner, nullptr, &anchor, kPickerSize, kPickerSize, 4, 4, pickerDrawArrowCell,
                             bStart ? kArrowPreviewStart : kArrowPreviewEnd, ArrowLibCount() + 1, current, FALSE,
                             FALSE, nullptr, 0, CfgGet3DLook(0));
    if (pick < 0)
        return -1;
    *slot = pick > 0 ? ArrowLibGet(pick - 1) : 0;
    InvalidateRect(GetDlgItem(owner, buttonId), nullptr, FALSE);
    return pick;
}

void DrawOutlineButtonContent(HDC dc, const RECT* inner, OutlineButtonContent content, const OutlineRecord* record,
                              WORD dashCount, BOOL pressed)
{
    switch (content) {
    case OutlineButtonContent::Dash: {
        // The bar keeps one pixel clear at the left and right.
        RECT bar = *inner;
        InflateRect(&bar, -1, 0);
        DrawDashSample(dc, &bar, 2, dashCount, record->dashes);
        break;
    }
    case OutlineButtonContent::StartArrow:
        DrawArrowButton(dc, inner, record->startArrow, kArrowPreviewStart);
        break;
    case OutlineButtonContent::EndArrow:
        DrawArrowButton(dc, inner, record->endArrow, kArrowPreviewEnd);
        break;
    }
    if (!pressed)
        BtnDrawCornerGlyph(dc, inner, BTN_ARROW_DOWN);
}
