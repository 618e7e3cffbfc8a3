// The font list controls: owner-drawn combo boxes and list boxes whose items carry font
// numbers, filled from the font list, drawn with the type icon of each face and searched by
// the first letter of the face name.

#include "fonts/fonts_internal.h"

#include "foundation/res.h"
#include "foundation/uiutil.h"
#include "platform/gdi/gdi.h"
#include "platform/system/codepage.h"
#include "platform/window/dialog.h"
#include "platform/window/window.h"

#include <cstring>
#include <string>

namespace {

// Whether the font list's type-ahead is on.
struct FontListCtlModule {
    // Set only while FMFindListPrefix searches: an item id of -1 then carries the typed text.
    bool typeAhead = false;
};

FontListCtlModule& fontListCtlModule()
{
    static FontListCtlModule state;
    return state;
}

constexpr int kIconWidth = 20;
constexpr int kIconHeight = 12;
constexpr int kMaxItemText = 127;

// The combo-box or list-box form of a message.
LRESULT sendToList(HWND dialog, int id, int isCombo, UINT comboMsg, UINT listMsg, WPARAM wParam,
                   LPARAM lParam)
{
    return SendDlgItemMessage(dialog, id, isCombo ? comboMsg : listMsg, wParam, lParam);
}

FontNumber itemFont(HWND dialog, int id, int isCombo, LRESULT index)
{
    if (index < 0)
        return -1;
    LRESULT data = sendToList(dialog, id, isCombo, CB_GETITEMDATA, LB_GETITEMDATA,
                              static_cast<WPARAM>(index), 0);
    return data == CB_ERR ? -1 : static_cast<FontNumber>(data);
}

// The face name of a font, empty when it has none.
std::string faceNameOf(FontNumber font)
{
    FMFontInfo info;
    if (!FMGetFontInfo(font, &info))
        return std::string();
    return info.faceName;
}

struct FillRecord {
    HWND control;
    int isCombo;
    int symbol;
    int gdiOnly;
    int added;
};

int addFontItem(const FMFontInfo* info, void* userData)
{
    FillRecord& fill = *static_cast<FillRecord*>(userData);
    if (info->flags & kFMInfoListedName)
        return 1;
    if (fill.symbol && !(info->flags & kFMInfoSymbol))
        return 1;
    if (fill.gdiOnly && info->source != kFMSourceGdi)
        return 1;
    LRESULT result = SendMessage(fill.control, fill.isCombo ? CB_ADDSTRING : LB_ADDSTRING, 0,
                                 static_cast<LPARAM>(info->fontNumber));
    ++fill.added;
    return result == CB_ERR || result == CB_ERRSPACE ? 0 : 1;
}

RECT grownByOne(const RECT& rect)
{
    return RECT{rect.left - 1, rect.top - 1, rect.right + 1, rect.bottom + 1};
}

} // namespace

int FMFillFontList(HWND dialog, int id, int isCombo, int symbol, int gdiOnly)
{
    FontNumber selected = FMGetListFont(dialog, id, isCombo);
    sendToList(dialog, id, isCombo, CB_RESETCONTENT, LB_RESETCONTENT, 0, 0);
    int added = FMAddFontsToControl(GetDlgItem(dialog, id), isCombo, symbol, gdiOnly);
    if (selected != -1)
        FMSelectListFont(dialog, id, isCombo, selected);
    return added;
}

int FMAddFontsToControl(HWND control, int isCombo, int symbol, int gdiOnly)
{
    FillRecord fill{control, isCombo, symbol, gdiOnly, 0};
    FMEnumFonts(addFontItem, &fill, symbol);
    return fill.added;
}

int FMSelectListFont(HWND dialog, int id, int isCombo, FontNumber font)
{
    LRESULT index = sendToList(dialog, id, isCombo, CB_SELECTSTRING, LB_SELECTSTRING,
                               static_cast<WPARAM>(-1), static_cast<LPARAM>(font));
    return index >= 0 ? 1 : 0;
}

FontNumber FMGetListFont(HWND dialog, int id, int isCombo)
{
    return itemFont(dialog, id, isCombo,
                    sendToList(dialog, id, isCombo, CB_GETCURSEL, LB_GETCURSEL, 0, 0));
}

FontNumber FMGetFirstListFont(HWND dialog, int id, int isCombo)
{
    return itemFont(dialog, id, isCombo, 0);
}

int FMGetListFontName(HWND dialog, int id, int isCombo, LPSTR name)
{
    FontNumber font = FMGetListFont(dialog, id, isCombo);
    FMFontInfo info;
    if (!name || font == -1 || !FMGetFontInfo(font, &info))
        return 0;
    lstrcpyn(name, info.faceName, sizeof info.faceName);
    return 1;
}

int FMGetFontItemHeight(const MEASUREITEMSTRUCT*)
{
    return UiGetDialogUnitHeight();
}

void FMDrawFontItem(const DRAWITEMSTRUCT* draw)
{
    if (!draw)
        return;
    HDC hdc = draw->hDC;
    RECT grown = grownByOne(draw->rcItem);
    bool combo = draw->CtlType == ODT_COMBOBOX;
    if (draw->itemAction & (ODA_DRAWENTIRE | ODA_SELECT)) {
        FMFontInfo info;
        if (!FMGetFontInfo(static_cast<FontNumber>(draw->itemData), &info))
            return;
        std::string text;
        if (!(info.flags & kFMInfoVerified))
            text = ResLoadString(IDS_FM_UNVERIFIED_PREFIX);
        text += info.faceName;
        text.resize(std::min<size_t>(text.size(), kMaxItemText));

        // The edit part of a combo box is drawn inside its border: keep the row in its place.
        bool clipped = combo && draw->rcItem.left > 0;
        int saved = 0;
        if (clipped) {
            saved = SaveDC(hdc);
            IntersectClipRect(hdc, grown.left, grown.top, grown.right, grown.bottom);
        }
        const int widths[1] = {kIconWidth};
        int iconX = info.source == kFMSourceTypeManager ? kIconWidth : 0;
        UiDrawListItem(hdc, fmState().buttonCache, &draw->rcItem, text.c_str(), 1, nullptr,
                       IDB_FM_FONT_TYPES, iconX, 0, widths, kIconHeight,
                       (draw->itemState & ODS_SELECTED) != 0, (draw->itemState & ODS_DISABLED) != 0);
        if (clipped)
            RestoreDC(hdc, saved);
        if (combo && (draw->itemState & ODS_FOCUS))
            DrawFocusRect(hdc, &grown);
    }
    if (draw->itemAction & ODA_FOCUS)
        DrawFocusRect(hdc, &grown);
}

int FMCompareFontItems(const COMPAREITEMSTRUCT* compare)
{
    if (!compare)
        return 0;
    std::string first;
    if (fontListCtlModule().typeAhead && compare->itemID1 == static_cast<UINT>(-1)) {
        LPCSTR typed = reinterpret_cast<LPCSTR>(compare->itemData1);
        first.assign(typed ? typed : "", typed ? strnlen(typed, 31) : 0);
    } else {
        first = faceNameOf(static_cast<FontNumber>(compare->itemData1));
    }
    std::string second = faceNameOf(static_cast<FontNumber>(compare->itemData2));
    if (fontListCtlModule().typeAhead) {
        CharUpper(first.data());
        CharUpper(second.data());
        if (second.compare(0, first.size(), first) == 0)
            return 0;
    }
    return lstrcmp(first.c_str(), second.c_str());
}

int FMFindListPrefix(HWND dialog, int id, int isCombo, char character)
{
    LRESULT start = sendToList(dialog, id, isCombo, CB_GETCURSEL, LB_GETCURSEL, 0, 0);
    const char text[2] = {character, '\0'};
    fontListCtlModule().typeAhead = true;
    LRESULT found = sendToList(dialog, id, isCombo, CB_FINDSTRING, LB_FINDSTRING,
                               static_cast<WPARAM>(start < 0 ? -1 : start),
                               reinterpret_cast<LPARAM>(text));
    fontListCtlModule().typeAhead = false;
    return found < 0 ? -1 : static_cast<int>(found);
}

LRESULT FMFontListProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, int id, WNDPROC previous)
{
    switch (msg) {
    case WM_CHARTOITEM:
        return FMFindListPrefix(GetParent(hwnd), id, TRUE, static_cast<char>(LOWORD(wParam)));
    case WM_COMPAREITEM: {
        auto* compare = reinterpret_cast<const COMPAREITEMSTRUCT*>(lParam);
        if (compare && compare->CtlID == wParam)
            return FMCompareFontItems(compare);
        break;
    }
    case WM_GETDLGCODE:
        return CallWindowProc(previous, hwnd, msg, wParam, lParam) | DLGC_WANTCHARS;
    default:
        break;
    }
    return IsWindow(hwnd) ? CallWindowProc(previous, hwnd, msg, wParam, lParam) : 0;
}
