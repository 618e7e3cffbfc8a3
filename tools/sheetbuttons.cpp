#include "tools/sheetbuttons.h"

#include "platform/framework/propertysheet.h"
#include "platform/window/winuser.h"

namespace {

RECT placeOf(HWND hSheet, int nId)
{
    RECT rect{0, 0, 0, 0};
    if (HWND hButton = ::GetDlgItem(hSheet, nId)) {
        ::GetWindowRect(hButton, &rect);
        ::MapWindowPoints(nullptr, hSheet, reinterpret_cast<POINT*>(&rect), 2);
    }
    return rect;
}

void moveTo(HWND hSheet, int nId, const RECT& place)
{
    if (HWND hButton = ::GetDlgItem(hSheet, nId))
        ::MoveWindow(hButton, place.left, place.top, place.right - place.left,
                     place.bottom - place.top, TRUE);
}

} // namespace

void MoveSheetButtons(HWND hSheet, RECT* pCancelPlace, RECT* pApplyPlace)
{
    const RECT cancel = placeOf(hSheet, IDCANCEL);
    const RECT help = placeOf(hSheet, ID_SHEET_HELP);
    const RECT apply = placeOf(hSheet, ID_APPLY_NOW);
    moveTo(hSheet, IDCANCEL, help);
    moveTo(hSheet, IDOK, apply);
    for (int nId : {ID_APPLY_NOW, ID_SHEET_HELP})
        if (HWND hButton = ::GetDlgItem(hSheet, nId))
            ::DestroyWindow(hButton);
    if (pCancelPlace)
        *pCancelPlace = cancel;
    if (pApplyPlace)
        *pApplyPlace = apply;
}
