// The colour dialog: its entry with the context snapshot, its initialisation, commands and the
// colour changes its controls report.
#include "colourui/colordialog.h"

#include "colourui/colourui.h"
#include "colourui/halftonedialog.h"
#include "colourui/paintarea.h"
#include "colourui/palettewnd.h"
#include "controls/morebtn.h"
#include "controls/nbx.h"
#include "controls/slider.h"
#include "controls/numbox.h"
#include "foundation/cfg.h"
#include "foundation/err.h"
#include "foundation/help.h"
#include "foundation/look3d.h"
#include "foundation/mem.h"
#include "foundation/res.h"
#include "foundation/uiutil.h"
#include "imaging/imgimage.h"
#include "colour/cms.h"
#include "platform/window/controls.h"
#include "platform/window/dialog.h"
#include "platform/system/paths.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

enum : UINT {
    kDefaultTitle = 14415,
    kModelsLabel = 14650, // 14651 palettes, 14652 mixers
    kOptionsText = 14648,
    kPaletteText = 14649,
    kCaption = 14336,
    kTextPaletteChanged = 14432, // a CMY text palette; 14433 an ink text palette
    kCmykTextExtension = 14427,
    kInkTextExtension = 14428,
};
constexpr DWORD kMoreButtonState = 50;
constexpr int kNameLimit = 31;
constexpr int kNameLookupView = 18; // names looked up in the user palette
constexpr UINT kButtonPictures = 14404;
constexpr int kButtonPictureSize = 12;
constexpr int kTakeOverPicture = 156; // the arrow into the swatch
constexpr UINT kToolPictures = 14400;
constexpr int kToolPictureSize = 23;
constexpr UINT kButtonUp = 16;
constexpr UINT kButtonPushed = 18;
constexpr int kInitialGridSize = 6;
constexpr int kScreenRecordSize = 16;

ClrColorDialogRecord* recordOf(HWND dialog)
{
    return reinterpret_cast<ClrColorDialogRecord*>(::GetWindowLongPtr(dialog, DWLP_USER));
}

int groupIndex(int group)
{
    return group - ClrGroupModels;
}

// The palette stores the dialog edits in place; the snapshot holds duplicates of their entries.
PaletteStore* editedStores(ColorContext* context, int which)
{
    return which == 0 ? &context->userPalette : &context->libraryPalette;
}

void fillViewList(HWND dialog, ClrColorDialogRecord* record)
{
    HWND combo = ::GetDlgItem(dialog, IDC_CLRDLG_VIEWS);
    ::SendMessage(combo, CB_RESETCONTENT, 0, 0);
    int views[32];
    const int count = ClrGroupViews(record->group, record->cmsAbsent, views, 32);
    int current = 0;
    for (int i = 0; i < count; ++i) {
        ::SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(ResLoadString(ClrFindViewInfo(views[i])->textId)));
        if (views[i] == record->context->dialogByte)
            current = i;
    }
    ::SendMessage(combo, CB_SETCURSEL, static_cast<WPARAM>(current), 0);
    ::SetDlgItemText(dialog, IDC_CLRDLG_VIEWS_LABEL, ResLoadString(kModelsLabel + groupIndex(record->group)));
    ::CheckRadioButton(dialog, ClrGroupModels, ClrGroupMixers, record->group);
}

// The view's first row when the view is not one of the group's list.
int viewInGroup(const ClrColorDialogRecord* record, int group, int view)
{
    int views[32];
    const int count = ClrGroupViews(group, record->cmsAbsent, views, 32);
    for (int i = 0; i < count; ++i)
        if (views[i] == view)
            return view;
    return count > 0 ? views[0] : view;
}

// The colour's entry in the user palette strip is selected and, unless the dialog is opening on
// a colour of another palette, taken (with its name) as the colour. Opening on a library colour
// the user palette also holds keeps the library's colour: OK on it gives back what came in.
void selectUserEntry(HWND dialog, ClrColorDialogRecord* record, BOOL opening)
{
    record->userIndex = PalFindColor(record->context, PalTypeUser, record->colour, nullptr, 0);
    if (record->userIndex >= 0) {
        ::SendMessage(record->strip, CCM_SELECTENTRY, static_cast<WPARAM>(record->userIndex), 0);
        if (!opening || record->colour->paletteType == PalTypeUser)
            ::SendMessage(dialog, CCN_COLORCHANGED, IDC_CLRDLG_STRIP, 0);
    }
}

// After a view change: the colour's entry or grid cell is selected in the main view, which
// reports it back, and the colour's entry in the user palette strip. A colour the palette does
// not hold stays as it is: the list always has an entry selected, and taking that one would
// throw away a colour the user typed only because another palette was looked at. When the
// dialog opens the entries are only selected: the view already shows the colour it came with.
void announceView(HWND dialog, ClrColorDialogRecord* record, BOOL opening)
{
    if (record->mode == 4) {
        ColorValue lookup = *record->colour;
        if (lookup.model == ClrModelSpot) {
            lookup.comp[2] = 100;
            lookup.comp[3] = 0;
        }
        const int type = ClrNamePaletteType(record->context->dialogByte);
        const int index = PalFindColor(record->context, type, &lookup, nullptr, 0);
        if (index >= 0) {
            ::SendMessage(record->mainView, CCM_SELECTENTRY, static_cast<WPARAM>(index), 0);
            if (!opening)
                ::SendMessage(dialog, CCN_COLORCHANGED, IDC_CLRDLG_MAIN, 0);
        }
    } else if (record->mode == 13) {
        const LRESULT cell = ::SendMessage(record->mainView, CCM_FINDCELL, 0, reinterpret_cast<LPARAM>(record->colour));
        ::SendMessage(record->mainView, CCM_SELECTCELL, static_cast<WPARAM>(cell), 0);
        ::SendMessage(dialog, CCN_COLORCHANGED, IDC_CLRDLG_MAIN, 0);
    }
    selectUserEntry(dialog, record, opening);
}

void showView(HWND dialog, ClrColorDialogRecord* record, int view)
{
    record->context->dialogByte = static_cast<BYTE>(view);
    if (record->group == ClrGroupMixers)
        ::SendMessage(record->mainView, CCM_SETBLENDMODEL, static_cast<WPARAM>(ClrMixerBlendModel()), 0);
    record->lastView[groupIndex(record->group)] = view;
    record->typing = FALSE;
    ::InvalidateRect(dialog, nullptr, TRUE);
    ClrLayoutColorView(dialog, record);
    announceView(dialog, record, FALSE);
}

void chooseGroup(HWND dialog, ClrColorDialogRecord* record, int group)
{
    record->group = group;
    record->context->dialogByte = static_cast<BYTE>(record->lastView[groupIndex(group)]);
    fillViewList(dialog, record);
    showView(dialog, record, record->context->dialogByte);
}

void chooseListedView(HWND dialog, ClrColorDialogRecord* record)
{
    const LRESULT row = ::SendDlgItemMessage(dialog, IDC_CLRDLG_VIEWS, CB_GETCURSEL, 0, 0);
    int views[32];
    const int count = ClrGroupViews(record->group, record->cmsAbsent, views, 32);
    if (row < 0 || row >= count)
        return;
    showView(dialog, record, views[row]);
}

// The colour brought into the gamut of the output, in the colour's own model; FALSE when it is
// in gamut already. Inks print as themselves: a spot or registration colour is never mapped.
BOOL inGamutColour(const ClrColorDialogRecord* record, ColorValue* result)
{
    *result = *record->colour;
    if (result->model == ClrModelSpot || result->model == ClrModelRegistration)
        return FALSE;
    CmsOverrideIfUnset(record->context->dialogSwitchOff ? 1 : 2);
    ColorValue rgb{};
    ClrConvertColor(&rgb, ClrModelRGB, record->colour);
    const BOOL inGamut = CmsCheckGamut(rgb.comp, rgb.comp);
    ClrConvertColor(result, record->colour->model, &rgb);
    CmsRestoreOverride();
    return !inGamut;
}

RECT swatchRect(HWND dialog, int id)
{
    RECT rect{};
    ClrCtrlGetChildRect(dialog, ::GetDlgItem(dialog, id), &rect);
    return rect;
}

// The swatches stand one above the other: the reference colour, the new colour, the colour
// brought into gamut. The new colour's swatch reaches down over the in-gamut swatch while the
// colour is in gamut; while it is not, it stops just inside the top of the in-gamut swatch,
// which shows the mapped colour, and the note and the button that take it show.
void paintSwatches(HWND dialog, ClrColorDialogRecord* record)
{
    ColorValue mapped{};
    const bool outOfGamut = inGamutColour(record, &mapped) != FALSE;
    for (int id : {IDC_CLRDLG_GAMUT_NOTE, IDC_CLRDLG_TO_GAMUT})
        ::ShowWindow(::GetDlgItem(dialog, id), outOfGamut ? SW_SHOW : SW_HIDE);
    const RECT reference = swatchRect(dialog, IDC_CLRDLG_REF_SWATCH);
    const RECT gamut = swatchRect(dialog, IDC_CLRDLG_GAMUT_SWATCH);
    RECT fresh = swatchRect(dialog, IDC_CLRDLG_NEW_SWATCH);
    fresh.top = reference.bottom - 2;
    fresh.bottom = outOfGamut ? gamut.top + 3 : gamut.bottom;
    ::MoveWindow(::GetDlgItem(dialog, IDC_CLRDLG_NEW_SWATCH), fresh.left, fresh.top, fresh.right - fresh.left,
                 fresh.bottom - fresh.top, FALSE);
    HDC dc = ::GetDC(dialog);
    if (outOfGamut)
        ClrDrawCustomCell(dc, &gamut, &mapped, 0, record->context);
    ClrDrawCustomCell(dc, &fresh, record->colour, 0, record->context);
    ClrDrawCustomCell(dc, &reference, &record->reference, 0, record->context);
    ::ReleaseDC(dialog, dc);
}

BOOL swatchHit(HWND dialog, int id, LPARAM lParam)
{
    RECT rect{};
    ClrCtrlGetChildRect(dialog, ::GetDlgItem(dialog, id), &rect);
    const POINT point{static_cast<SHORT>(LOWORD(lParam)), static_cast<SHORT>(HIWORD(lParam))};
    return ::PtInRect(&rect, point);
}

// The paint area's mix: the share of the picture that shows through its nib, whose density
// (its centre's coverage) is the rest.
void setMix(HWND dialog, ClrColorDialogRecord* record, int percent)
{
    record->mixPercent = percent;
    SliderSetPos(dialog, IDC_CLRDLG_MIX, percent);
    ::SendDlgItemMessage(dialog, IDC_CLRDLG_PAINT_AREA, PAM_SETNIBPERCENTB, static_cast<WPARAM>(100 - percent), 0);
}

void initDialog(HWND dialog, ClrColorDialogRecord* record)
{
    ::SetWindowLongPtr(dialog, DWLP_USER, reinterpret_cast<LONG_PTR>(record));
    UiSetDialogFontEx(dialog, 0, CfgGet3DLook(0));
    ColorContext* context = record->context;
    lstrcpyn(record->userPalettePath, context->userPalette.path, sizeof record->userPalettePath);
    // The views in Lab need the engine's fixed RGB to Lab profile; a context with a transform
    // record may still run without it (no engine, or the profile missing from the colour folder).
    record->cmsAbsent = !CmsLoadChannel(CMS_CHANNEL_RGB_TO_LAB);
    ::SetWindowText(dialog, record->title != nullptr ? record->title : ResLoadString(kDefaultTitle));
    ::SendDlgItemMessage(dialog, IDC_CLRDLG_NAME, EM_LIMITTEXT, kNameLimit, 0);
    record->dialog = dialog;
    // Made on first use, which starts the view afresh: before the view is chosen.
    ClrUiGetContext(context);

    record->mainView = ::GetDlgItem(dialog, IDC_CLRDLG_MAIN);
    record->strip = ::GetDlgItem(dialog, IDC_CLRDLG_STRIP);
    ClrCtrlSetUp(context, dialog, FALSE, IDC_CLRDLG_MAIN, ResGetResourceInstance(), ClrUiGetScreenContext(context));
    ClrCtrlSetUp(context, dialog, FALSE, IDC_CLRDLG_STRIP, ResGetResourceInstance(), ClrUiGetScreenContext(context));

    const int view = ClrInitialView(record->colour, record->cmsAbsent);
    context->dialogByte = static_cast<BYTE>(view);
    record->group = ClrGroupOfView(view);
    for (int group : {ClrGroupModels, ClrGroupPalettes, ClrGroupMixers})
        record->lastView[groupIndex(group)] = viewInGroup(record, group, -1);
    record->lastView[groupIndex(record->group)] = view;

    ::SendMessage(record->mainView, CCM_SETGRIDSIZE, kInitialGridSize, 0);
    ::SendMessage(record->mainView, CCM_SETBLENDMODEL, ClrModelRGB, 0);
    record->values = ClrComponents{{0, 0, 0, 0}, 100};
    record->mixPercent = 50;
    for (int id : {IDC_CLRDLG_BOX_A, IDC_CLRDLG_BOX_B, IDC_CLRDLG_BOX_C, IDC_CLRDLG_BOX_D}) {
        NbxSetup(dialog, id, 48, id + 1, 0, 0, nullptr);
        NbxSetRange(dialog, id, 0, 255, 0, nullptr, 16, 0.0, 1.0, 16);
    }
    NbxSetup(dialog, IDC_CLRDLG_TINT, 48, IDC_CLRDLG_TINT + 1, 0, 0, nullptr);
    NbxSetRange(dialog, IDC_CLRDLG_TINT, 0, 100, 100, nullptr, 16, 0.0, 1.0, 16);
    for (int corner = 1; corner <= 4; ++corner) {
        ColorValue colour{};
        ::SendMessage(record->mainView, CCM_GETCORNER, static_cast<WPARAM>(corner), reinterpret_cast<LPARAM>(&colour));
        ClrSetupColorButton(context, dialog, IDC_CLRDLG_CORNER1 + corner - 1, &colour, 0, FALSE);
    }

    fillViewList(dialog, record);
    ClrLayoutColorView(dialog, record);
    ClrBuildOptionsMenu(record, FALSE);
    for (auto [id, text] : {std::pair<int, UINT>{IDC_CLRDLG_OPTIONS_BUTTON, kOptionsText}, {IDC_CLRDLG_PALETTE_BUTTON, kPaletteText}}) {
        ::SetDlgItemText(dialog, id, ResLoadString(text));
        MoreBtnSetState(dialog, id, kMoreButtonState);
    }

    record->stripSetup.palette = context;
    RECT stripRect{};
    ClrCtrlGetChildRect(dialog, record->strip, &stripRect);
    ClrCtrlSetRect(record->strip, &stripRect);
    ClrCtrlSetModeOf(record->strip, 4, &record->stripSetup);
    // The strip frames the colour's entry, which the view's look-up below selects when the user
    // palette holds the colour; a colour it does not hold frames none (not the first entry).
    ClrCtrlClearSelection(record->strip);

    ClrPaintAreaSetUp(dialog, IDC_CLRDLG_PAINT_AREA, ResGetResourceInstance(), context, FALSE);
    ClrPaintAreaSetTool(dialog, IDC_CLRDLG_PAINT_AREA, ClrPaintToolPick);
    record->buttonCache = BtnCacheCreate(ResGetResourceInstance());
    SliderSetRange(dialog, IDC_CLRDLG_MIX, 1, 100, 1, 100);
    setMix(dialog, record, record->mixPercent);
    ::EnableWindow(::GetDlgItem(dialog, IDC_CLRDLG_MIX), FALSE);
    ClrPaintAreaSetColor(dialog, IDC_CLRDLG_PAINT_AREA, record->colour);

    announceView(dialog, record, TRUE);
    UiCenterOnParent(dialog);
    ::SendMessage(::GetParent(dialog), CLR_DIALOG_NOTIFY, reinterpret_cast<WPARAM>(dialog), record->notifyValue);
}

// The owner-drawn buttons: the reference and in-gamut buttons show their arrow, the paint
// area's tools their picture, pushed while chosen.
void drawButton(HWND dialog, const ClrColorDialogRecord* record, const DRAWITEMSTRUCT* item)
{
    bool pushed = (item->itemState & ODS_SELECTED) != 0;
    const int id = static_cast<int>(item->CtlID);
    if (id == IDC_CLRDLG_PAINT_TOOL || id == IDC_CLRDLG_PICK_TOOL) {
        const LRESULT tool = ::SendDlgItemMessage(dialog, IDC_CLRDLG_PAINT_AREA, PAM_GETTOOL, 0, 0);
        pushed = pushed || tool == (id == IDC_CLRDLG_PAINT_TOOL ? ClrPaintToolPaint : ClrPaintToolPick);
        BtnDrawBitmapButton(record->buttonCache, item->hDC, &item->rcItem, kToolPictures,
                            id == IDC_CLRDLG_PAINT_TOOL ? 0 : kToolPictureSize, 0, kToolPictureSize, kToolPictureSize,
                            pushed ? kButtonPushed : kButtonUp);
    } else {
        BtnDrawBitmapButton(record->buttonCache, item->hDC, &item->rcItem, kButtonPictures, kTakeOverPicture, 0,
                            kButtonPictureSize, kButtonPictureSize, pushed ? kButtonPushed : kButtonUp);
    }
}

// The colour picked in the paint area, in the mixers' blend model, becomes the dialog's.
void paintAreaPicked(HWND dialog, ClrColorDialogRecord* record)
{
    ColorValue picked{};
    ClrPaintAreaGetColor(dialog, IDC_CLRDLG_PAINT_AREA, &picked);
    if (picked.model == ClrModelNone)
        return;
    const int model = static_cast<int>(::SendMessage(record->mainView, CCM_GETBLENDMODEL, 0, 0));
    ClrConvertColor(record->colour, model, &picked);
    CDGSetNumboxes(dialog, record);
    ClrReadNumboxes(dialog, record, IDC_CLRDLG_PAINT_AREA);
    ClrShowColorName(dialog, record, kNameLookupView);
    ::InvalidateRect(dialog, nullptr, FALSE);
}

// With the 3-D look the frame stands round the main view or the paint area where it is
// repainted; the palette lists, the blend grid and the registration view go without it.
void showFrame(HWND dialog, const ClrColorDialogRecord* record, const RECT& update)
{
    HWND frame = ::GetDlgItem(dialog, IDC_CLRDLG_FRAME);
    RECT area{};
    RECT meeting{};
    if (frame == nullptr || !CfgGet3DLook(0))
        return;
    ClrCtrlGetChildRect(dialog, frame, &area);
    if (!::IntersectRect(&meeting, &area, &update))
        return;
    const bool framed = record->mode != 4 && record->mode != 13 && record->mode != 14;
    ::ShowWindow(frame, framed ? SW_SHOW : SW_HIDE);
}

bool pointerOverStrip(const ClrColorDialogRecord* record)
{
    POINT pointer{};
    RECT strip{};
    return record->strip != nullptr && ::GetCursorPos(&pointer) && ::GetWindowRect(record->strip, &strip) &&
           ::PtInRect(&strip, pointer);
}

// The colour a control reported becomes the dialog's, then passes through the number boxes.
void colourChanged(HWND dialog, ClrColorDialogRecord* record, int item)
{
    ColorContext* context = record->context;
    switch (item) {
    case IDC_CLRDLG_REF_SWATCH:
        *record->colour = record->reference;
        break;
    case IDC_CLRDLG_GAMUT_SWATCH: {
        ColorValue mapped{};
        if (!inGamutColour(record, &mapped))
            return;
        *record->colour = mapped;
        break;
    }
    case IDC_CLRDLG_STRIP: {
        PaletteEntry entry{};
        ::SendMessage(record->strip, CCM_GETNAMEDCOLOR, 0, reinterpret_cast<LPARAM>(&entry));
        if (entry.colour.model == ClrModelNone)
            return;
        *record->colour = entry.colour;
        lstrcpyn(record->name, entry.name, sizeof record->name);
        record->userIndex = static_cast<int>(::SendMessage(record->strip, CCM_GETSELECTION, 0, 0));
        ::SetDlgItemText(dialog, IDC_CLRDLG_NAME, record->name);
        break;
    }
    case IDC_CLRDLG_MAIN:
        // In the paint area view the hidden main view only echoes what the dialog set; and a
        // change while the pointer is over the strip is a colour being dragged there.
        if (record->mode == 12 || pointerOverStrip(record))
            return;
        if (record->mode == 4) {
            PaletteEntry entry{};
            ::SendMessage(record->mainView, CCM_GETNAMEDCOLOR, 0, reinterpret_cast<LPARAM>(&entry));
            if (entry.colour.model == ClrModelNone)
                return;
            const ColorValue old = *record->colour;
            *record->colour = entry.colour;
            // Another entry of the same ink keeps the tint.
            if (old.model == ClrModelSpot && entry.colour.model == ClrModelSpot && old.comp[0] == entry.colour.comp[0] &&
                old.comp[1] == entry.colour.comp[1]) {
                record->colour->comp[2] = old.comp[2];
                record->colour->comp[3] = old.comp[3];
            }
            // The entry comes with its display name, the library's prefix included.
            if (!record->searching) {
                lstrcpyn(record->name, entry.name, sizeof record->name);
                ::SetDlgItemText(dialog, IDC_CLRDLG_NAME, record->name);
            }
        } else {
            ::SendMessage(record->mainView, CCM_GETCOLOR, 0, reinterpret_cast<LPARAM>(record->colour));
            ClrShowColorName(dialog, record, context->dialogByte);
        }
        break;
    default:
        return;
    }
    CDGSetNumboxes(dialog, record);
    ClrReadNumboxes(dialog, record, item);
    ClrPaintAreaSetColor(dialog, IDC_CLRDLG_PAINT_AREA, record->colour);
    const BOOL spotTint = context->dialogByte == ClrViewSpotInks && record->colour->model == ClrModelSpot;
    for (int id : {IDC_CLRDLG_TINT, IDC_CLRDLG_TINT_LABEL, IDC_CLRDLG_TINT_NOTE})
        ::EnableWindow(::GetDlgItem(dialog, id), spotTint);
    paintSwatches(dialog, record);
}

// A user palette read from a text palette cannot be written back in its own form: when it was
// changed, the user lets the changes go (the palette is read again) or stays in the dialog.
BOOL keepTextPaletteChanges(HWND dialog, ClrColorDialogRecord* record)
{
    ColorContext* context = record->context;
    PaletteStore& user = context->userPalette;
    if (!user.modified || user.textKind == 0)
        return FALSE;
    const bool cmyk = user.textKind == 2;
    char cmykExtension[16];
    char inkExtension[16];
    lstrcpyn(cmykExtension, ResLoadString(kCmykTextExtension), sizeof cmykExtension);
    lstrcpyn(inkExtension, ResLoadString(kInkTextExtension), sizeof inkExtension);
    char text[600];
    std::snprintf(text, sizeof text, ResLoadString(cmyk ? kTextPaletteChanged : kTextPaletteChanged + 1),
                  platform::PathForUser(user.path).c_str(),
                  cmykExtension, inkExtension);
    char caption[64];
    lstrcpyn(caption, ResLoadString(kCaption), sizeof caption);
    if (::MessageBox(dialog, text, caption, MB_YESNO | MB_DEFBUTTON2 | MB_ICONQUESTION) != IDYES)
        return TRUE;
    const std::string path = user.path;
    PalLoadUserPalette(context, path.c_str(), cmyk ? 2 : 1);
    PalNotifyChanged(context);
    user.modified = FALSE;
    return FALSE;
}

void finishOk(HWND dialog, ClrColorDialogRecord* record)
{
    ColorContext* context = record->context;
    if (keepTextPaletteChanges(dialog, record))
        return;
    if (context->dialogByte == ClrViewSpotInks && record->colour->model == ClrModelSpot) {
        ColorValue check = *record->colour;
        if (!ClrValidateColor(&check)) {
            const LRESULT ink = ::SendMessage(record->mainView, CCM_GETSELECTION, 0, 0);
            if (ink >= 0) {
                record->colour->comp[0] = static_cast<BYTE>(ink & 0xFF);
                record->colour->comp[1] = static_cast<BYTE>(ink >> 8);
            }
        }
    }
    char name[PAL_NAME_SIZE] = {};
    ::GetDlgItemText(dialog, IDC_CLRDLG_NAME, name, sizeof name);
    lstrcpyn(record->name, name, sizeof record->name);
    char own[PAL_NAME_SIZE] = {};
    PalFindColor(context, record->colour->paletteType, record->colour, own, sizeof own);
    // A colour named anew is kept in the user palette.
    if (name[0] != 0 && PalFindColorAndName(context, PalTypeUser, record->colour, name) < 0 && std::strcmp(own, name) != 0)
        ::SendMessage(record->strip, CCM_ADDHOSTCOLOR, 0, 0);
    ::EndDialog(dialog, IDOK);
}

BOOL command(HWND dialog, ClrColorDialogRecord* record, WPARAM wParam)
{
    const int id = LOWORD(wParam);
    const int code = HIWORD(wParam);
    switch (id) {
    case IDOK:
        finishOk(dialog, record);
        return TRUE;
    case IDCANCEL:
        record->name[0] = 0;
        ::EndDialog(dialog, IDCANCEL);
        return TRUE;
    case IDC_CLRDLG_VIEWS:
        if (code == CBN_SELCHANGE)
            chooseListedView(dialog, record);
        return TRUE;
    case ClrGroupModels:
    case ClrGroupPalettes:
    case ClrGroupMixers:
        if (code == BN_CLICKED && record->group != id)
            chooseGroup(dialog, record, id);
        return TRUE;
    case IDC_CLRDLG_BOX_A:
    case IDC_CLRDLG_BOX_B:
    case IDC_CLRDLG_BOX_C:
    case IDC_CLRDLG_BOX_D:
    case IDC_CLRDLG_TINT:
        if (code == NBXN_COMMIT || code == NBXN_STEP || code == NBXN_TYPED) {
            ClrReadNumboxes(dialog, record, id);
            paintSwatches(dialog, record);
        }
        return TRUE;
    case IDC_CLRDLG_SEARCH:
        if (code != EN_SETFOCUS && code != EN_KILLFOCUS && record->mode == 4)
            ClrSearchEntry(dialog, record);
        return TRUE;
    case IDC_CLRDLG_AUTO_REBUILD:
        ClrToggleAutoRebuild(dialog, record);
        return TRUE;
    case IDC_CLRDLG_PALETTE_BUTTON:
        ClrShowPaletteMenu(dialog, record);
        return TRUE;
    case IDC_CLRDLG_PICK_TOOL:
    case IDC_CLRDLG_PAINT_TOOL:
        ClrPaintAreaSetTool(dialog, IDC_CLRDLG_PAINT_AREA, id == IDC_CLRDLG_PAINT_TOOL ? ClrPaintToolPaint : ClrPaintToolPick);
        ::EnableWindow(::GetDlgItem(dialog, IDC_CLRDLG_MIX), id == IDC_CLRDLG_PAINT_TOOL);
        for (int tool : {IDC_CLRDLG_PAINT_TOOL, IDC_CLRDLG_PICK_TOOL})
            ::InvalidateRect(::GetDlgItem(dialog, tool), nullptr, FALSE);
        return TRUE;
    case IDC_CLRDLG_MIX:
        setMix(dialog, record, SliderGetPos(dialog, IDC_CLRDLG_MIX));
        return TRUE;
    case IDC_CLRDLG_OPTIONS_BUTTON:
        ClrShowOptionsMenu(dialog, record);
        return TRUE;
    case IDC_CLRDLG_TO_GAMUT: {
        ColorValue mapped{};
        inGamutColour(record, &mapped);
        ClrCtrlSetColor(dialog, IDC_CLRDLG_MAIN, &mapped, TRUE, FALSE);
        return TRUE;
    }
    case IDC_CLRDLG_MAKE_REFERENCE:
        record->reference = *record->colour;
        paintSwatches(dialog, record);
        return TRUE;
    default:
        if (ClrPaletteMenuCommand(dialog, record, id) || ClrOptionsCommand(record, dialog, id, 0))
            return TRUE;
        if (id >= IDC_CLRDLG_CORNER1 && id <= IDC_CLRDLG_CORNER4) {
            ColorValue corner{};
            ::SendMessage(record->mainView, CCM_GETCORNER, static_cast<WPARAM>(id - IDC_CLRDLG_CORNER1 + 1),
                          reinterpret_cast<LPARAM>(&corner));
            if (ClrColorButtonCommand(record->context, dialog, static_cast<DWORD>(wParam), 0, "", &corner, nullptr, 0)) {
                ::SendMessage(record->mainView, CCM_SETCORNER, static_cast<WPARAM>(id - IDC_CLRDLG_CORNER1 + 1),
                              reinterpret_cast<LPARAM>(&corner));
                ClrSetColorButtonColor(dialog, id, &corner);
            }
            return TRUE;
        }
        return FALSE;
    }
}

} // namespace

INT_PTR CALLBACK ClrColorDialogDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG) {
        initDialog(dialog, reinterpret_cast<ClrColorDialogRecord*>(lParam));
        return TRUE;
    }
    ClrColorDialogRecord* record = recordOf(dialog);
    if (record == nullptr) {
        if (message == WM_COMMAND || message == CCN_COLORCHANGED)
            ErrReport(1001, "clrdlgs", __LINE__, nullptr, 0);
        return FALSE;
    }
    switch (message) {
    case WM_COMMAND:
        return command(dialog, record, wParam);
    case CCN_COLORCHANGED:
        colourChanged(dialog, record, static_cast<int>(wParam));
        return TRUE;
    case PAN_PICKED:
        paintAreaPicked(dialog, record);
        return TRUE;
    case PAN_DROP:
    case CCM_DROP:
        // A colour dragged out of a control: in the blend grid a corner button takes it; the strip
        // adds it when the point lies over it.
        if (record->mode == 13)
            ClrDropOnCorner(dialog, record, static_cast<int>(wParam), static_cast<int>(lParam));
        ::SendMessage(record->strip, CCM_DROP, wParam, lParam);
        return TRUE;
    case CCM_GETCOLOR:
        if (lParam != 0)
            *reinterpret_cast<ColorValue*>(lParam) = *record->colour;
        return TRUE;
    case CCM_GETNAMEDCOLOR:
        if (lParam != 0) {
            auto* entry = reinterpret_cast<PaletteEntry*>(lParam);
            entry->colour = *record->colour;
            ::GetDlgItemText(dialog, IDC_CLRDLG_NAME, entry->name, sizeof entry->name);
        }
        return TRUE;
    case WM_LBUTTONDOWN:
        // The in-gamut swatch lies under the new colour's while the colour is in gamut.
        if (swatchHit(dialog, IDC_CLRDLG_REF_SWATCH, lParam))
            colourChanged(dialog, record, IDC_CLRDLG_REF_SWATCH);
        else if (swatchHit(dialog, IDC_CLRDLG_GAMUT_SWATCH, lParam) && !swatchHit(dialog, IDC_CLRDLG_NEW_SWATCH, lParam))
            colourChanged(dialog, record, IDC_CLRDLG_GAMUT_SWATCH);
        return TRUE;
    case WM_PAINT: {
        RECT update{};
        if (!::GetUpdateRect(dialog, &update, FALSE))
            return TRUE;
        PAINTSTRUCT ps;
        ::BeginPaint(dialog, &ps);
        ::EndPaint(dialog, &ps);
        showFrame(dialog, record, update);
        paintSwatches(dialog, record);
        return TRUE;
    }
    case WM_DRAWITEM:
        drawButton(dialog, record, reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
        return TRUE;
    case WM_CONTEXTMENU:
        ClrColorContextMenu(dialog, record, reinterpret_cast<HWND>(wParam), lParam);
        return TRUE;
    case WM_HELP: {
        const auto* info = reinterpret_cast<const HELPINFO*>(lParam);
        ClrColorDialogHelp(dialog, record, static_cast<HWND>(info->hItemHandle), info->MousePos, FALSE);
        return TRUE;
    }
    case WM_DESTROY:
        if (record->optionsMenu != nullptr)
            ::DestroyMenu(record->optionsMenu);
        record->optionsMenu = nullptr;
        BtnCacheDestroy(record->buttonCache);
        record->buttonCache = 0;
        for (int id = IDC_CLRDLG_CORNER1; id <= IDC_CLRDLG_CORNER4; ++id)
            ClrFreeColorButton(dialog, id);
        ::SetWindowLongPtr(dialog, DWLP_USER, 0);
        ::SendMessage(::GetParent(dialog), CLR_DIALOG_NOTIFY, reinterpret_cast<WPARAM>(dialog), 0);
        return FALSE;
    default:
        if (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC)
            return reinterpret_cast<INT_PTR>(UiCtlColor3D(message, wParam, lParam, CfgGet3DLook(0)));
        return FALSE;
    }
}

INT_PTR ClrRunColorDialog(ColorContext* context, HWND owner, ColorValue* colour, BYTE* screenRecord, int* index, void*,
                          LPCSTR title, LPARAM, DWORD notifyValue)
{
    ClrColorDialogRecord record;
    record.colour = colour;
    record.reference = *colour;
    record.screen = screenRecord;
    record.hasScreen = screenRecord != nullptr;
    record.title = title;
    record.notifyValue = notifyValue != 0 ? notifyValue : CLR_COLOR_DIALOG_NOTIFY;
    record.context = context;
    record.stripSetup.palType = PalTypeUser;
    record.stripSetup.columns = 9;
    record.stripSetup.rows = 9;
    // The halftone screen dialog may be opened any number of times: the spot functions it lists
    // stay read for as long as the dialog runs.
    if (screenRecord != nullptr)
        ClrAcquireSpotFunctions();
    const INT_PTR result = ::DialogBoxParam(ResGetResourceInstance(), MAKEINTRESOURCE(CLR_COLOR_DIALOG_ID), owner,
                                            &ClrColorDialogDlgProc, reinterpret_cast<LPARAM>(&record));
    if (screenRecord != nullptr)
        ClrReleaseSpotFunctions();
    if (result == IDOK && index != nullptr)
        *index = PalFindColor(context, colour->paletteType, colour, nullptr, 0);
    return result;
}

BOOL ClrColorDialog(ColorContext* context, HWND owner, LPCSTR title, ColorValue* colour, BYTE* screenRecord,
                    DWORD notifyValue)
{
    if (context == nullptr || colour == nullptr)
        return FALSE;
    ColorValue working = *colour;
    if (ClrUiContext* ui = ClrUiGetContext(context)) {
        ImgDestroy(ui->imageB);
        ImgDestroy(ui->imageC);
        ui->imageB = nullptr;
        ui->imageC = nullptr;
    }

    // The snapshot: the whole record, with duplicates of the entries the dialog may edit.
    ColorContext snapshot = *context;
    for (int which = 0; which < 2; ++which) {
        PaletteStore* saved = editedStores(&snapshot, which);
        if (saved->entries != 0)
            saved->entries = MemDuplicate(0, saved->entries);
        editedStores(context, which)->loadResult = FALSE;
    }

    BYTE screen[kScreenRecordSize] = {};
    if (screenRecord != nullptr)
        std::memcpy(screen, screenRecord, sizeof screen);
    const INT_PTR result = ClrRunColorDialog(context, owner, &working, screenRecord != nullptr ? screen : nullptr, nullptr,
                                             nullptr, title, 0, notifyValue);

    const PaletteStore& user = context->userPalette;
    const bool changed = user.modified == 1 || user.loadResult == 1 || user.needsRedraw == 1;
    if (result == IDOK) {
        *colour = working;
        if (screenRecord != nullptr)
            std::memcpy(screenRecord, screen, sizeof screen);
        if (user.loadResult == 1)
            PalSaveUserPaletteSetting(context);
        for (int which = 0; which < 2; ++which)
            if (editedStores(&snapshot, which)->entries != 0)
                MemFree(editedStores(&snapshot, which)->entries);
    } else {
        const int savedOption = context->savedOption;
        for (int which = 0; which < 2; ++which) {
            PaletteStore* current = editedStores(context, which);
            // The snapshot holds duplicates: what the dialog left in the stores goes.
            if (current->entries != 0)
                MemFree(current->entries);
        }
        *context = snapshot;
        context->userPalette.modified = FALSE;
        context->libraryPalette.modified = FALSE;
        context->savedOption = savedOption;
    }
    if (changed)
        PalNotifyChanged(context);
    ClrNotifyDialogDone(context);
    return result == IDOK;
}
