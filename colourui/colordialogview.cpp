// The colour dialog's views: the view lists, the main control's mode and place, the number boxes
// of each view, the exchange of the component values with the colour, and the colour's name.
#include "colourui/colordialog.h"

#include "controls/nbx.h"
#include "foundation/res.h"
#include "platform/window/controls.h"
#include "platform/window/dialog.h"

#include <cstring>
#include <iterator>

namespace {

constexpr UnitType kPlainNumbers = 16;
constexpr DWORD kNumberBoxStyle = 48;

const ClrViewInfo kViews[] = {
    {ClrViewCmy, ClrGroupModels, 14348, 2, 0, 0x38000428, FALSE},
    {ClrViewCmyk, ClrGroupModels, 14353, 5, 0, 0x38000415, FALSE},
    {ClrViewCmyk255, ClrGroupModels, 14354, 5, 0, 0x38000416, FALSE},
    {ClrViewRgb, ClrGroupModels, 14355, 1, 0, 0x38000417, FALSE},
    {ClrViewHsb, ClrGroupModels, 14356, 3, 0, 0x38000418, FALSE},
    {ClrViewHls, ClrGroupModels, 14366, 10, 0, 0x38000419, FALSE},
    {ClrViewLab, ClrGroupModels, 14364, 7, 0, 0x3800041a, TRUE},
    {ClrViewYiq, ClrGroupModels, 14365, 9, 0, 0x3800041b, FALSE},
    {ClrViewGrey, ClrGroupModels, 14357, 6, 0, 0x3800041c, FALSE},
    {ClrViewRegistration, ClrGroupModels, 14370, 14, 0, 0x3800041d, FALSE},
    {ClrViewRgbPalette, ClrGroupPalettes, 14358, 4, 7, 0x3800041f, FALSE},
    {ClrViewLibrary8, ClrGroupPalettes, 14362, 4, 8, 0x38000423, FALSE},
    {ClrViewSpotInks, ClrGroupPalettes, 14359, 4, 3, 0x38000424, FALSE},
    {ClrViewLibrary2, ClrGroupPalettes, 14360, 4, 2, 0x38000425, FALSE},
    {ClrViewLibrary1, ClrGroupPalettes, 14361, 4, 1, 0x38000426, FALSE},
    {ClrViewLibrary9, ClrGroupPalettes, 14371, 4, 9, 0x38000420, TRUE},
    {ClrViewLibrary10, ClrGroupPalettes, 14372, 4, 10, 0x38000421, TRUE},
    {ClrViewLibrary11, ClrGroupPalettes, 14373, 4, 11, 0x38000422, FALSE},
    {ClrViewBlendGrid, ClrGroupMixers, 14369, 13, 0, 0x3800041e, FALSE},
    {ClrViewPaintArea, ClrGroupMixers, 14368, 12, 0, 0x38000404, FALSE},
};

const int kBoxes[4] = {IDC_CLRDLG_BOX_A, IDC_CLRDLG_BOX_B, IDC_CLRDLG_BOX_C, IDC_CLRDLG_BOX_D};

// How a view (or a mixers' blend model) shows the colour: the model it is converted into and
// how its bytes map to the values.
enum class Layout { Cmyk, Rgb, HsbScaled, HsbRaw, LabScaled, LabRaw, Grey, ThreeBytes, Registration, None };

struct BoxSpec {
    UINT label;
    int minimum;
    int maximum;
};

struct ViewLayout {
    Layout layout;
    WORD model;          // converted into, and rebuilt as
    BoxSpec boxes[4];    // label 0: the box is hidden
    BOOL rebuilt;        // the colour is rebuilt from the values
};

const ViewLayout kCmyk100 = {Layout::Cmyk, ClrModelCMYK, {{14377, 0, 100}, {14378, 0, 100}, {14379, 0, 100}, {14380, 0, 100}}, TRUE};
const ViewLayout kCmyk255 = {Layout::Cmyk, ClrModelCMYK255, {{14377, 0, 255}, {14378, 0, 255}, {14379, 0, 255}, {14380, 0, 255}}, TRUE};
const ViewLayout kCmy = {Layout::ThreeBytes, ClrModelCMY, {{14377, 0, 255}, {14378, 0, 255}, {14379, 0, 255}, {}}, TRUE};
const ViewLayout kRgb = {Layout::Rgb, ClrModelRGB, {{14381, 0, 255}, {14382, 0, 255}, {14383, 0, 255}, {}}, TRUE};
const ViewLayout kHsb = {Layout::HsbScaled, ClrModelHSB, {{14384, 0, 360}, {14385, 0, 100}, {14386, 0, 100}, {}}, TRUE};
const ViewLayout kHls = {Layout::HsbScaled, ClrModelHLS, {{14394, 0, 360}, {14393, 0, 100}, {14395, 0, 100}, {}}, TRUE};
const ViewLayout kLab = {Layout::LabScaled, ClrModelLab, {{14387, 0, 100}, {14388, -60, 60}, {14389, -60, 60}, {}}, TRUE};
const ViewLayout kYiq = {Layout::ThreeBytes, ClrModelYIQ, {{14390, 0, 255}, {14391, 0, 255}, {14392, 0, 255}, {}}, TRUE};
const ViewLayout kGrey = {Layout::Grey, ClrModelGrey, {{}, {}, {}, {14375, 0, 255}}, TRUE};
const ViewLayout kPaletteRgb = {Layout::Rgb, ClrModelRGB, {{14381, 0, 255}, {14382, 0, 255}, {14383, 0, 255}, {}}, FALSE};
const ViewLayout kPaletteCmyk = {Layout::Cmyk, ClrModelCMYK, {{14377, 0, 100}, {14378, 0, 100}, {14379, 0, 100}, {14380, 0, 100}}, FALSE};
const ViewLayout kRegistration = {Layout::Registration, ClrModelRegistration, {{14377, 0, 100}, {14378, 0, 100}, {14379, 0, 100}, {14380, 0, 100}}, FALSE};
const ViewLayout kMixHsb = {Layout::HsbRaw, ClrModelHSB, {{14384, 0, 360}, {14385, 0, 100}, {14386, 0, 100}, {}}, TRUE};
const ViewLayout kMixLab = {Layout::LabRaw, ClrModelLab, {{14387, 0, 255}, {14388, -128, 127}, {14389, -128, 127}, {}}, TRUE};
const ViewLayout kUnknown = {Layout::None, ClrModelRGB, {{}, {}, {}, {}}, TRUE};

const ViewLayout& layoutOf(int view, int blendModel)
{
    switch (view) {
    case ClrViewCmyk: return kCmyk100;
    case ClrViewCmyk255: return kCmyk255;
    case ClrViewCmy: return kCmy;
    case ClrViewRgb: return kRgb;
    case ClrViewHsb: return kHsb;
    case ClrViewHls: return kHls;
    case ClrViewLab: return kLab;
    case ClrViewYiq: return kYiq;
    case ClrViewGrey: return kGrey;
    case ClrViewRgbPalette: return kPaletteRgb;
    case ClrViewRegistration: return kRegistration;
    case ClrViewPaintArea:
    case ClrViewBlendGrid:
        switch (blendModel) {
        case ClrModelCMYK: return kCmyk100;
        case ClrModelRGB: return kRgb;
        case ClrModelHSB: return kMixHsb;
        case ClrModelGrey: return kGrey;
        case ClrModelLab: return kMixLab;
        default: return kUnknown;
        }
    default:
        return kPaletteCmyk; // the spot inks and the colour libraries
    }
}

bool isPaletteView(int view)
{
    return view >= 9 && view <= 17;
}

int hueOf(const ColorValue& colour)
{
    return static_cast<SHORT>(colour.comp[0] | colour.comp[1] << 8);
}

void setHue(ColorValue* colour, LONG hue)
{
    colour->comp[0] = static_cast<BYTE>(hue & 0xFF);
    colour->comp[1] = static_cast<BYTE>((hue >> 8) & 0xFF);
}

// Scales a value between the boxes' units and the component bytes, to the nearest unit: with
// truncation both ways a colour would lose a unit every time it passed through the boxes.
LONG scaled(LONG value, LONG numerator, LONG denominator)
{
    const LONG product = value * numerator;
    return product >= 0 ? (product + denominator / 2) / denominator : -((-product + denominator / 2) / denominator);
}

int spotTint(const ColorValue& colour)
{
    return colour.comp[2] | colour.comp[3] << 8;
}

} // namespace

const ClrViewInfo* ClrFindViewInfo(int view)
{
    for (const ClrViewInfo& info : kViews)
        if (info.view == view)
            return &info;
    return nullptr;
}

int ClrGroupViews(int group, BOOL cmsAbsent, int views[], int size)
{
    int count = 0;
    for (const ClrViewInfo& info : kViews) {
        if (info.group != group || (info.needsCms && cmsAbsent))
            continue;
        if (count < size)
            views[count] = info.view;
        ++count;
    }
    return count < size ? count : size;
}

int ClrGroupOfView(int view)
{
    if (isPaletteView(view))
        return ClrGroupPalettes;
    if (view == ClrViewPaintArea || view == ClrViewBlendGrid)
        return ClrGroupMixers;
    return ClrGroupModels;
}

int ClrInitialView(ColorValue* colour, BOOL cmsAbsent)
{
    if (colour == nullptr)
        return ClrViewCmyk;
    const WORD type = colour->paletteType;
    switch (colour->model) {
    case ClrModelSpot: return ClrViewSpotInks;
    case ClrModelCMYK:
    case ClrModelCMYK255:
    case ClrModelCMY:
        switch (type) {
        case 1: return ClrViewLibrary1;
        case 2: return ClrViewLibrary2;
        case 8: return ClrViewLibrary8;
        case 11: return ClrViewLibrary11;
        default:
            return colour->model == ClrModelCMYK ? ClrViewCmyk
                   : colour->model == ClrModelCMYK255 ? ClrViewCmyk255 : ClrViewCmy;
        }
    case ClrModelRGB: return type == 7 ? ClrViewRgbPalette : ClrViewRgb;
    case ClrModelHSB: return ClrViewHsb;
    case ClrModelHLS: return ClrViewHls;
    case ClrModelBW:
    case ClrModelGrey: return ClrViewGrey;
    case ClrModelYIQ: return ClrViewYiq;
    case ClrModelLab:
        if (!cmsAbsent)
            return type == 9 ? ClrViewLibrary9 : type == 10 ? ClrViewLibrary10 : ClrViewLab;
        // Without colour management there is no Lab view: the bytes are read as RGB.
        colour->model = ClrModelRGB;
        colour->paletteType = ClrPaletteUser;
        return ClrViewRgb;
    case ClrModelRegistration: return ClrViewRegistration;
    default: return ClrViewCmyk;
    }
}

BOOL ClrColorToComponents(ColorContext* context, int view, int blendModel, const ColorValue* colour,
                          ClrComponents* values)
{
    if (colour == nullptr || values == nullptr)
        return FALSE;
    const ViewLayout& spec = layoutOf(view, blendModel);
    if (spec.layout == Layout::None)
        return FALSE;
    if (view == ClrViewSpotInks)
        values->tint = colour->model == ClrModelSpot ? spotTint(*colour) : 100;
    if (spec.layout == Layout::Registration) {
        for (LONG& v : values->value)
            v = 100;
        return TRUE;
    }
    ColorValue c = *colour;
    if (c.model != spec.model)
        ClrCtrlConvertColor(context, &c, spec.model, colour);
    LONG* v = values->value;
    switch (spec.layout) {
    case Layout::Cmyk:
        for (int i = 0; i < 4; ++i)
            v[i] = c.comp[i];
        break;
    case Layout::Rgb:
        v[0] = c.comp[2];
        v[1] = c.comp[1];
        v[2] = c.comp[0];
        break;
    case Layout::HsbScaled:
        v[0] = hueOf(c);
        v[1] = scaled(c.comp[2], 100, 255);
        v[2] = scaled(c.comp[3], 100, 255);
        break;
    case Layout::HsbRaw:
        v[0] = hueOf(c);
        v[1] = c.comp[2];
        v[2] = c.comp[3];
        break;
    case Layout::LabScaled:
        v[0] = scaled(c.comp[0], 100, 255);
        v[1] = scaled(static_cast<signed char>(c.comp[1]), 60, 127);
        v[2] = scaled(static_cast<signed char>(c.comp[2]), 60, 127);
        break;
    case Layout::LabRaw:
        v[0] = c.comp[0];
        v[1] = static_cast<signed char>(c.comp[1]);
        v[2] = static_cast<signed char>(c.comp[2]);
        break;
    case Layout::Grey:
        v[3] = c.comp[0];
        break;
    case Layout::ThreeBytes:
        for (int i = 0; i < 3; ++i)
            v[i] = c.comp[i];
        break;
    default:
        break;
    }
    return TRUE;
}

void ClrComponentsToColor(int view, int blendModel, const ClrComponents* values, ColorValue* colour)
{
    if (values == nullptr || colour == nullptr)
        return;
    if (view == ClrViewSpotInks) {
        if (colour->model == ClrModelSpot) {
            const LONG tint = values->tint < 0 ? 0 : values->tint > 100 ? 100 : values->tint;
            colour->comp[2] = static_cast<BYTE>(tint & 0xFF);
            colour->comp[3] = static_cast<BYTE>(tint >> 8);
        }
        return;
    }
    const ViewLayout& spec = layoutOf(view, blendModel);
    if (!spec.rebuilt)
        return;
    const LONG* v = values->value;
    ColorValue c{spec.model, ClrPaletteUser, 0, {0, 0, 0, 0}};
    auto byte = [](LONG value) { return static_cast<BYTE>(value & 0xFF); };
    switch (spec.layout) {
    case Layout::Cmyk:
        for (int i = 0; i < 4; ++i)
            c.comp[i] = byte(v[i]);
        break;
    case Layout::Rgb:
        c.comp[2] = byte(v[0]);
        c.comp[1] = byte(v[1]);
        c.comp[0] = byte(v[2]);
        break;
    case Layout::HsbScaled:
        setHue(&c, v[0]);
        c.comp[2] = byte(scaled(v[1], 255, 100));
        c.comp[3] = byte(scaled(v[2], 255, 100));
        break;
    case Layout::HsbRaw:
        setHue(&c, v[0]);
        c.comp[2] = byte(v[1]);
        c.comp[3] = byte(v[2]);
        break;
    case Layout::LabScaled:
        c.comp[0] = byte(scaled(v[0], 255, 100));
        c.comp[1] = byte(scaled(v[1], 127, 60));
        c.comp[2] = byte(scaled(v[2], 127, 60));
        break;
    case Layout::LabRaw:
        for (int i = 0; i < 3; ++i)
            c.comp[i] = byte(v[i]);
        break;
    case Layout::Grey:
        c.comp[0] = byte(v[3]);
        break;
    case Layout::ThreeBytes:
        for (int i = 0; i < 3; ++i)
            c.comp[i] = byte(v[i]);
        break;
    default:
        break; // an unknown blend model: RGB black
    }
    *colour = c;
}

int ClrNamePaletteType(int view)
{
    const ClrViewInfo* info = ClrFindViewInfo(view);
    return info != nullptr && info->palType != 0 ? info->palType : PalTypeUser;
}

void ClrPlaceMainView(HWND dialog, ClrColorDialogRecord* record)
{
    const int view = record->context->dialogByte;
    const ClrViewInfo* info = ClrFindViewInfo(view);
    record->mode = info != nullptr ? info->mode : 5;
    PalListSetup setup = record->stripSetup;
    if (record->mode == 4) {
        setup.palType = info->palType;
        setup.columns = 0;
        setup.rows = 0;
        setup.namesMode = ClrShowNamesSetting();
        setup.hideSelection = 0;
        setup.initialSelection = -1;
        setup.noScrollBar = 1;
        setup.horizontal = 0;
        setup.namesBox = 0;
        setup.slider = 1;
        if (view == ClrViewSpotInks)
            PalBuildInkPalette(record->context);
    }
    RECT area{};
    ClrCtrlGetChildRect(dialog, ::GetDlgItem(dialog, IDC_CLRDLG_FRAME), &area);
    ::InflateRect(&area, -2, -2);
    ::MoveWindow(record->mainView, area.left, area.top, area.right - area.left, area.bottom - area.top, TRUE);
    ClrCtrlSetRect(record->mainView, &area);
    if (record->mode == 13)
        ClrLayoutBlendGrid(dialog, record, static_cast<int>(::SendMessage(record->mainView, CCM_GETGRIDSIZE, 0, 0)));
    ClrCtrlSetModeOf(record->mainView, record->mode, &setup);
    ClrCtrlSetColor(dialog, IDC_CLRDLG_MAIN, record->colour, TRUE, TRUE);
}

void ClrSetupNumboxes(HWND dialog, ClrColorDialogRecord* record)
{
    const int view = record->context->dialogByte;
    const int blendModel = static_cast<int>(::SendMessage(record->mainView, CCM_GETBLENDMODEL, 0, 0));
    const ViewLayout& spec = layoutOf(view, blendModel);
    const BOOL enabled = spec.rebuilt;
    for (int i = 0; i < 4; ++i) {
        const BoxSpec& box = spec.boxes[i];
        const BOOL shown = box.label != 0;
        for (int id : {kBoxes[i], kBoxes[i] + 1}) {
            ::ShowWindow(::GetDlgItem(dialog, id), shown ? SW_SHOW : SW_HIDE);
            ::EnableWindow(::GetDlgItem(dialog, id), enabled);
        }
        if (!shown)
            continue;
        ::SetDlgItemText(dialog, kBoxes[i] + 1, ResLoadString(box.label));
        NbxSetRange(dialog, kBoxes[i], box.minimum, box.maximum, record->values.value[i], nullptr, kPlainNumbers, 0.0,
                    1.0, kPlainNumbers);
        NbxSetPrecision(dialog, kBoxes[i], view == ClrViewLab ? 1 : 0);
    }
    const BOOL spot = view == ClrViewSpotInks;
    for (int id : {IDC_CLRDLG_TINT, IDC_CLRDLG_TINT_LABEL, IDC_CLRDLG_TINT_NOTE})
        ::ShowWindow(::GetDlgItem(dialog, id), spot ? SW_SHOW : SW_HIDE);
    for (int id : {IDC_CLRDLG_REG_NOTE1, IDC_CLRDLG_REG_NOTE2})
        ::ShowWindow(::GetDlgItem(dialog, id), view == ClrViewRegistration ? SW_SHOW : SW_HIDE);
    for (int id = IDC_CLRDLG_CORNER1; id <= IDC_CLRDLG_CORNER4; ++id)
        ::ShowWindow(::GetDlgItem(dialog, id), view == ClrViewBlendGrid ? SW_SHOW : SW_HIDE);
    ::ShowWindow(::GetDlgItem(dialog, IDC_CLRDLG_AUTO_REBUILD), view == ClrViewBlendGrid ? SW_SHOW : SW_HIDE);
    // The paint area stands in the main view's place.
    const BOOL painting = view == ClrViewPaintArea;
    for (int id : {IDC_CLRDLG_PAINT_AREA, IDC_CLRDLG_PICK_TOOL, IDC_CLRDLG_PAINT_TOOL, IDC_CLRDLG_MIX, IDC_CLRDLG_MIX_LABEL})
        ::ShowWindow(::GetDlgItem(dialog, id), painting ? SW_SHOW : SW_HIDE);
    ::ShowWindow(record->mainView, painting ? SW_HIDE : SW_SHOW);
}

void CDGSetNumboxes(HWND dialog, ClrColorDialogRecord* record)
{
    const int view = record->context->dialogByte;
    const int blendModel = static_cast<int>(::SendMessage(record->mainView, CCM_GETBLENDMODEL, 0, 0));
    if (!ClrColorToComponents(record->context, view, blendModel, record->colour, &record->values))
        ::MessageBox(dialog, "Unknown color type, CLRDLGS, CDGSetNumboxes", "Debug", MB_OK);
    if (isPaletteView(view))
        record->typing = FALSE;
    if (!record->typing) {
        for (int i = 0; i < 4; ++i)
            NbxSetValue(dialog, kBoxes[i], record->values.value[i], kPlainNumbers);
        NbxSetValue(dialog, IDC_CLRDLG_TINT, record->values.tint, kPlainNumbers);
    }
    record->typing = FALSE;
}

void ClrReadNumboxes(HWND dialog, ClrColorDialogRecord* record, int source)
{
    const int view = record->context->dialogByte;
    bool fromBox = false;
    for (int i = 0; i < 4; ++i) {
        if (source == kBoxes[i]) {
            record->values.value[i] = static_cast<LONG>(NbxGetValue(dialog, source, kPlainNumbers));
            fromBox = true;
        }
    }
    if (source == IDC_CLRDLG_TINT) {
        record->values.tint = static_cast<LONG>(NbxGetValue(dialog, source, kPlainNumbers));
        fromBox = true;
    }
    record->typing = fromBox;
    if (!fromBox && view == ClrViewSpotInks && source != IDC_CLRDLG_STRIP) {
        record->values.tint = static_cast<LONG>(NbxGetValue(dialog, IDC_CLRDLG_TINT, kPlainNumbers));
        record->typing = TRUE;
    }
    if (source != IDC_CLRDLG_STRIP) {
        const int blendModel = static_cast<int>(::SendMessage(record->mainView, CCM_GETBLENDMODEL, 0, 0));
        ClrComponentsToColor(view, blendModel, &record->values, record->colour);
    }
    ::InvalidateRect(::GetDlgItem(dialog, IDC_CLRDLG_NEW_SWATCH), nullptr, FALSE);
    RECT swatch{};
    ClrCtrlGetChildRect(dialog, ::GetDlgItem(dialog, IDC_CLRDLG_NEW_SWATCH), &swatch);
    ::InvalidateRect(dialog, &swatch, FALSE);
    if (source != IDC_CLRDLG_MAIN)
        ClrCtrlSetColor(dialog, IDC_CLRDLG_MAIN, record->colour, TRUE, fromBox);
}

void ClrShowColorName(HWND dialog, ClrColorDialogRecord* record, int view)
{
    const int type = ClrNamePaletteType(view);
    char name[PAL_NAME_SIZE] = {};
    const ColorValue& colour = *record->colour;
    if (type == PalTypeInks) {
        if (colour.model == ClrModelSpot) {
            LPCSTR ink = PalGetInkName(colour.comp[0] | colour.comp[1] << 8);
            if (ink != nullptr)
                lstrcpyn(name, ink, sizeof name);
        }
    } else if (PalFindColor(record->context, type, &colour, name, sizeof name) < 0) {
        name[0] = 0;
        if (colour.model == ClrModelCMYK255) {
            ColorValue cmyk{};
            ClrCtrlConvertColor(record->context, &cmyk, ClrModelCMYK, &colour);
            if (PalFindColor(record->context, type, &cmyk, name, sizeof name) < 0)
                name[0] = 0;
        }
    }
    lstrcpyn(record->name, name, sizeof record->name);
    ::SetDlgItemText(dialog, IDC_CLRDLG_NAME, record->name);
}

void ClrLayoutColorView(HWND dialog, ClrColorDialogRecord* record)
{
    ClrPlaceMainView(dialog, record);
    const int view = record->context->dialogByte;
    // The registration view edits nothing (its boxes are disabled and the colour is not
    // rebuilt), so it offers no options menu.
    ::ShowWindow(::GetDlgItem(dialog, IDC_CLRDLG_OPTIONS_BUTTON), view == ClrViewRegistration ? SW_HIDE : SW_SHOW);
    const BOOL search = isPaletteView(view);
    for (int id : {IDC_CLRDLG_SEARCH_LABEL, IDC_CLRDLG_SEARCH})
        ::ShowWindow(::GetDlgItem(dialog, id), search ? SW_SHOW : SW_HIDE);
    if (search) {
        ::SetDlgItemText(dialog, IDC_CLRDLG_SEARCH, "");
        ::SetDlgItemText(dialog, IDC_CLRDLG_NAME, "");
    }
    ClrSetupNumboxes(dialog, record);
    CDGSetNumboxes(dialog, record);
    ClrShowColorName(dialog, record, view);
}
