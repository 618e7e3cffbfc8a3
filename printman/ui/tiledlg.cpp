// The tiling dialog, its presets, the save-preset dialog and the sheet preview.
#include "printman/ui/tiledlg.h"

#include "controls/nbx.h"
#include "controls/ruler.h"
#include "foundation/res.h"
#include "foundation/uiutil.h"
#include "foundation/units.h"
#include "printman/printprofile.h"
#include "printman/sheetlayout.h"
#include "printman/ui/dlgsupport.h"
#include "printman/ui/preview.h"
#include "printman/ui/printoptions.h"
#include "platform/system/codepage.h"
#include "platform/window/controls.h"
#include "platform/window/dialog.h"
#include "platform/window/window.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <strings.h>
#include <initializer_list>
#include <utility>

namespace {

enum : int {
    IdMarginUnit = 1003,
    IdEqualMargins = 1004,
    IdLeft = 1005,
    IdTop = 1006,
    IdRight = 1007,
    IdBottom = 1008,
    IdEvenSpacing = 1010,
    IdGapX = 1011,
    IdGapY = 1012,
    IdDown = 1013,
    IdAcross = 1014,
    IdPreview = 1022,
    IdCentre = 1031,
    IdGapUnit = 1102,
    IdRepeatPage = 1108,
    IdFullSize = 1109,
    IdPresets = 1111,
    IdSavePreset = 1112,
    IdDeletePreset = 1113,
};

constexpr char kPreviewClass[] = "PRN_PREVIEW_CLASS";
constexpr UINT kPresetPrefix = 12859;
constexpr UINT kKeyDown = 12860;
constexpr UINT kKeyAcross = 12861;
constexpr UINT kKeyGapX = 12862;
constexpr UINT kKeyGapY = 12863;
constexpr UINT kKeyLeft = 12873;
constexpr UINT kKeyRight = 12874;
constexpr UINT kKeyTop = 12875;
constexpr UINT kKeyBottom = 12876;
constexpr UINT kKeyRepeat = 12877;
constexpr UINT kKeyFullSize = 12878;
constexpr UINT kMsgDeletePreset = 12858;
constexpr UINT kMsgReplacePreset = 13014; // a format with the name
constexpr UINT kScaleLabel = 13305;
constexpr UINT kOverflowLabel = 13304;
constexpr DWORD kHelpContext = 12303;
constexpr DWORD kSaveHelpContext = 12306;
constexpr DWORD kCountStyle = 2097;
constexpr DWORD kLengthStyle = 2096;
constexpr LONG kMaxLength = 457200000;
constexpr UnitType kPlainNumbers = 16;
constexpr size_t kPresetNameLength = 30;
constexpr int kSavedNameLength = 18;

// What the dialog may change, kept for Cancel, and the values put aside by its switches.
struct TileSettings {
    LONG down, across, gapX, gapY, left, top, right, bottom, repeat, fullSize;
};

struct TileDialogState {
    TileSettings kept{};
    LONG keptRight = 0, keptBottom = 0;                             // equal margins
    LONG keptGapX = 0, keptGapY = 0;                                // even spacing
    LONG keptLeft = 0, keptTop = 0, keptMargins[2] = {};            // centring
    std::string* presetName = nullptr;
};

TileDialogState& tileState()
{
    static TileDialogState state;
    return state;
}

TileSettings settingsOf(const PrintJobBlock* job)
{
    return {job->PagesDown, job->PagesAcross, job->GutterX,    job->GutterY,      job->MarginLeft,
            job->MarginTop, job->MarginRight, job->MarginBottom, job->LayoutOption, job->NupRequested};
}

void applySettings(PrintJobBlock* job, const TileSettings& s)
{
    job->PagesDown = s.down;
    job->PagesAcross = s.across;
    job->GutterX = s.gapX;
    job->GutterY = s.gapY;
    job->MarginLeft = s.left;
    job->MarginTop = s.top;
    job->MarginRight = s.right;
    job->MarginBottom = s.bottom;
    job->LayoutOption = s.repeat;
    job->NupRequested = s.fullSize;
}

std::string presetSection(const char* name)
{
    return std::string(ResLoadString(kPresetPrefix)) + name;
}

bool profileFile(char (&file)[260])
{
    return PrnProfilePath(file, sizeof file) != 0;
}

struct PresetKey {
    UINT key;
    LONG PrintJobBlock::*field;
};
constexpr PresetKey kPresetKeys[] = {
    {kKeyDown, &PrintJobBlock::PagesDown},       {kKeyAcross, &PrintJobBlock::PagesAcross},
    {kKeyGapX, &PrintJobBlock::GutterX},         {kKeyGapY, &PrintJobBlock::GutterY},
    {kKeyLeft, &PrintJobBlock::MarginLeft},      {kKeyRight, &PrintJobBlock::MarginRight},
    {kKeyTop, &PrintJobBlock::MarginTop},        {kKeyBottom, &PrintJobBlock::MarginBottom},
    {kKeyRepeat, &PrintJobBlock::LayoutOption},  {kKeyFullSize, &PrintJobBlock::NupRequested},
};

LONG value(HWND dialog, int id)
{
    return static_cast<LONG>(NbxGetValue(dialog, id, UNIT_NONE));
}

void show(HWND dialog, int id, LONG v)
{
    NbxSetValue(dialog, id, v, UNIT_NONE);
}

// The unit chosen in a unit combo is every box's of its group: the values show again in it.
UnitType unitChosen(HWND dialog, int comboId, std::initializer_list<std::pair<int, LONG>> boxes)
{
    const UnitType unit = UnitGetSelectedUnit(dialog, comboId, UnitGetUnitList(1), kUnitComboBox);
    for (const auto& [id, length] : boxes) {
        NbxSetScaleUnit(dialog, id, unit, 0);
        show(dialog, id, length);
    }
    return unit;
}

// The margin combo's unit is the four margins' and the print dialog's rulers'.
void marginUnitChosen(HWND dialog, const PrintJobBlock* job)
{
    const UnitType unit = unitChosen(dialog, IdMarginUnit,
                                     {{IdLeft, job->MarginLeft},
                                      {IdTop, job->MarginTop},
                                      {IdRight, job->MarginRight},
                                      {IdBottom, job->MarginBottom}});
    HWND options = PrnOptionsOfPage(GetParent(dialog));
    const PreviewState* state = PrnPreviewStateOf(GetDlgItem(options ? options : GetParent(dialog), PrnIdPreview));
    if (state && state->Rulers) {
        RulerSetUnits(state->Rulers, unit, 3);
        RulerInvalidate(state->Rulers, 3);
    }
}

void showAll(HWND dialog, const PrintJobBlock* job)
{
    show(dialog, IdDown, job->PagesDown);
    show(dialog, IdAcross, job->PagesAcross);
    show(dialog, IdGapX, job->GutterX);
    show(dialog, IdGapY, job->GutterY);
    show(dialog, IdLeft, job->MarginLeft);
    show(dialog, IdTop, job->MarginTop);
    show(dialog, IdRight, job->MarginRight);
    show(dialog, IdBottom, job->MarginBottom);
    PrnDlgCheck(dialog, IdRepeatPage, job->LayoutOption != 0);
    PrnDlgCheck(dialog, IdFullSize, job->NupRequested != 0);
}

void updateEnabling(HWND dialog, const PrintJobBlock* job)
{
    const bool centre = PrnDlgChecked(dialog, IdCentre);
    const bool equal = PrnDlgChecked(dialog, IdEqualMargins);
    const bool single = job->PagesDown == 1 && job->PagesAcross == 1;
    NbxEnable(dialog, IdLeft, !centre);
    NbxEnable(dialog, IdTop, !centre);
    NbxEnable(dialog, IdRight, !centre && !equal);
    NbxEnable(dialog, IdBottom, !centre && !equal);
    const bool gaps = !PrnDlgChecked(dialog, IdEvenSpacing) && !single;
    NbxEnable(dialog, IdGapX, gaps);
    NbxEnable(dialog, IdGapY, gaps);
    PrnDlgEnable(dialog, IdEvenSpacing, !single);
    PrnDlgEnable(dialog, IdEqualMargins, !centre);
}

void changed(HWND dialog, bool keepPreset = false)
{
    InvalidateRect(GetDlgItem(dialog, IdPreview), nullptr, TRUE);
    if (!keepPreset)
        SendDlgItemMessage(dialog, IdPresets, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
}

void evenSpacing(HWND dialog, PrintJobBlock* job)
{
    SIZE block = PrnLayoutGroupSize(job);
    double w = block.cx, h = block.cy;
    const LONG across = std::max<LONG>(job->PagesAcross, 1), down = std::max<LONG>(job->PagesDown, 1);
    const LONG width = job->PaperWidth - job->MarginLeft - job->MarginRight;
    const LONG height = job->PaperHeight - job->MarginTop - job->MarginBottom;
    if (w > 0 && h > 0) {
        const double s = std::min(width / (w * across), height / (h * down));
        if (s < 1 && !job->NupRequested) {
            w *= s;
            h *= s;
        }
    }
    job->GutterY = PrnLayoutGap(job->GutterY, down, static_cast<LONG>(h), height);
    job->GutterX = PrnLayoutGap(job->GutterX, across, static_cast<LONG>(w), width);
    show(dialog, IdGapX, job->GutterX);
    show(dialog, IdGapY, job->GutterY);
}

void onEvenSpacing(HWND dialog, PrintJobBlock* job)
{
    TileDialogState& state = tileState();
    if (PrnDlgChecked(dialog, IdEvenSpacing)) {
        state.keptGapX = job->GutterX;
        state.keptGapY = job->GutterY;
        evenSpacing(dialog, job);
    } else {
        job->GutterX = state.keptGapX;
        job->GutterY = state.keptGapY;
        show(dialog, IdGapX, job->GutterX);
        show(dialog, IdGapY, job->GutterY);
    }
}

void onCentre(HWND dialog, PrintJobBlock* job)
{
    TileDialogState& state = tileState();
    if (PrnDlgChecked(dialog, IdCentre)) {
        state.keptLeft = job->MarginLeft;
        state.keptTop = job->MarginTop;
        state.keptMargins[0] = job->MarginRight;
        state.keptMargins[1] = job->MarginBottom;
        // The margins that centre the grid of blocks on the paper.
        PrnComputeNupMargins(job);
    } else {
        job->MarginLeft = state.keptLeft;
        job->MarginTop = state.keptTop;
        job->MarginRight = state.keptMargins[0];
        job->MarginBottom = state.keptMargins[1];
    }
    for (int id : {IdLeft, IdTop, IdRight, IdBottom})
        show(dialog, id, id == IdLeft ? job->MarginLeft : id == IdTop ? job->MarginTop
                                      : id == IdRight ? job->MarginRight : job->MarginBottom);
    PrnDlgCheck(dialog, IdEqualMargins, false);
    updateEnabling(dialog, job);
}

void fillPresets(HWND dialog)
{
    HWND combo = GetDlgItem(dialog, IdPresets);
    SendMessage(combo, CB_RESETCONTENT, 0, 0);
    for (const std::string& name : PrvListPresets())
        SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
    EnableWindow(combo, SendMessage(combo, CB_GETCOUNT, 0, 0) > 0);
}

std::string comboText(HWND dialog)
{
    char name[kPresetNameLength + 1] = {};
    HWND combo = GetDlgItem(dialog, IdPresets);
    const LRESULT at = SendMessage(combo, CB_GETCURSEL, 0, 0);
    if (at >= 0)
        SendMessage(combo, CB_GETLBTEXT, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(name));
    else
        GetWindowText(combo, name, sizeof name);
    return name;
}

BOOL onInit(HWND dialog, PrintJobBlock* job)
{
    PrnDlgAttach(dialog, job);
    TileDialogState& state = tileState();
    std::string* presetName = state.presetName;
    state = TileDialogState{};
    state.presetName = presetName;
    state.kept = settingsOf(job);
    PrnDlgAddHelpItem(dialog);
    for (int id : {IdDown, IdAcross}) {
        NbxSetup(dialog, id, kCountStyle, 0, 0, 0, nullptr);
        NbxSetRange(dialog, id, 1, 32, 1, nullptr, kPlainNumbers, 1.0, 1.0, kPlainNumbers);
        NbxLimitText(dialog, id, 2);
    }
    const UnitType* units = UnitGetUnitList(1);
    for (int id : {IdLeft, IdTop, IdRight, IdBottom, IdGapX, IdGapY}) {
        NbxSetup(dialog, id, kLengthStyle, 0, 0, id == IdLeft ? IdMarginUnit : id == IdGapX ? IdGapUnit : 0, nullptr);
        NbxSetRange(dialog, id, 0, kMaxLength, 0, units, UNIT_INCH, 1.0, 2540.0, UNIT_NONE);
    }
    PrnDlgCheck(dialog, IdRepeatPage, job->LayoutOption != 0);
    PrnDlgCheck(dialog, IdFullSize, job->NupRequested != 0);
    showAll(dialog, job);
    SendDlgItemMessage(dialog, IdPreview, WM_USER, 0, reinterpret_cast<LPARAM>(job));
    fillPresets(dialog);
    // The layout page's list starts with its "no preset" entry; this one holds the presets only.
    if (job->NupPresetIndex > 0)
        SendDlgItemMessage(dialog, IdPresets, CB_SETCURSEL, static_cast<WPARAM>(job->NupPresetIndex - 1), 0);
    UiSetDialogFontEx(dialog, 0, FALSE);
    UiCenterOnParent(dialog);
    updateEnabling(dialog, job);
    return TRUE;
}

BOOL onCommand(HWND dialog, PrintJobBlock* job, int id, WORD code)
{
    TileDialogState& state = tileState();
    switch (id) {
    case IDOK:
        if (state.presetName)
            *state.presetName = comboText(dialog);
        EndDialog(dialog, IDOK);
        return TRUE;
    case IDCANCEL:
        applySettings(job, state.kept);
        EndDialog(dialog, IDCANCEL);
        return TRUE;
    case IDHELP:
        return PrnDlgHandleCommon(dialog, WM_SYSCOMMAND, PrnSysMenuHelp, 0, kHelpContext);
    case IdEqualMargins:
        if (PrnDlgChecked(dialog, IdEqualMargins)) {
            state.keptRight = job->MarginRight;
            state.keptBottom = job->MarginBottom;
            job->MarginRight = job->MarginLeft;
            job->MarginBottom = job->MarginTop;
        } else {
            job->MarginRight = state.keptRight;
            job->MarginBottom = state.keptBottom;
        }
        show(dialog, IdRight, job->MarginRight);
        show(dialog, IdBottom, job->MarginBottom);
        updateEnabling(dialog, job);
        break;
    case IdMarginUnit:
        if (code == CBN_SELCHANGE)
            marginUnitChosen(dialog, job);
        return TRUE;
    case IdGapUnit:
        if (code == CBN_SELCHANGE)
            unitChosen(dialog, IdGapUnit, {{IdGapX, job->GutterX}, {IdGapY, job->GutterY}});
        return TRUE;
    case IdLeft:
    case IdTop:
    case IdRight:
    case IdBottom: {
        if (code == NBXN_UNITCHANGED)
            return TRUE;
        const bool equal = PrnDlgChecked(dialog, IdEqualMargins);
        const LONG v = value(dialog, id);
        if (id == IdLeft) {
            job->MarginLeft = v;
            if (equal)
                show(dialog, IdRight, job->MarginRight = v);
        } else if (id == IdTop) {
            job->MarginTop = v;
            if (equal)
                show(dialog, IdBottom, job->MarginBottom = v);
        } else if (id == IdRight) {
            job->MarginRight = v;
        } else {
            job->MarginBottom = v;
        }
        if (PrnDlgChecked(dialog, IdEvenSpacing))
            evenSpacing(dialog, job);
        break;
    }
    case IdEvenSpacing:
        onEvenSpacing(dialog, job);
        updateEnabling(dialog, job);
        break;
    case IdGapX:
    case IdGapY:
        if (code == NBXN_UNITCHANGED)
            return TRUE;
        (id == IdGapX ? job->GutterX : job->GutterY) = value(dialog, id);
        if (PrnDlgChecked(dialog, IdCentre))
            onCentre(dialog, job);
        break;
    case IdDown:
    case IdAcross:
        if (code == NBXN_UNITCHANGED)
            return TRUE;
        (id == IdDown ? job->PagesDown : job->PagesAcross) = std::clamp<LONG>(value(dialog, id), 1, 32);
        updateEnabling(dialog, job);
        if (PrnDlgChecked(dialog, IdEvenSpacing))
            evenSpacing(dialog, job);
        if (PrnDlgChecked(dialog, IdCentre))
            onCentre(dialog, job);
        break;
    case IdCentre:
        onCentre(dialog, job);
        break;
    case IdRepeatPage:
        job->LayoutOption = PrnDlgChecked(dialog, IdRepeatPage) ? 1 : 0;
        return TRUE;
    case IdFullSize:
        job->NupRequested = PrnDlgChecked(dialog, IdFullSize) ? 1 : 0;
        if (PrnDlgChecked(dialog, IdCentre))
            onCentre(dialog, job);
        break;
    case IdPresets:
        // Any use of the list loads the preset it shows, so that choosing the shown preset again
        // takes its stored settings; after any change the list shows none.
        if (PrvLoadPreset(job, comboText(dialog).c_str())) {
            showAll(dialog, job);
            updateEnabling(dialog, job);
            changed(dialog, true);
        }
        return TRUE;
    case IdSavePreset:
        if (DialogBoxParam(ResGetResourceInstance(), MAKEINTRESOURCE(PrvSavePresetTemplate), dialog,
                           PrvSavePresetDialogProc, reinterpret_cast<LPARAM>(job)) == IDOK) {
            fillPresets(dialog);
            const std::string name = state.presetName ? *state.presetName : std::string();
            const LRESULT at = SendDlgItemMessage(dialog, IdPresets, CB_FINDSTRING, static_cast<WPARAM>(-1),
                                                  reinterpret_cast<LPARAM>(name.c_str()));
            SendDlgItemMessage(dialog, IdPresets, CB_SETCURSEL, static_cast<WPARAM>(at), 0);
        }
        return TRUE;
    case IdDeletePreset:
        if (MessageBox(dialog, ResLoadString(kMsgDeletePreset), job->Title, MB_YESNO | MB_ICONQUESTION) == IDYES) {
            PrvDeletePreset(comboText(dialog).c_str());
            fillPresets(dialog);
        }
        return TRUE;
    default:
        return FALSE;
    }
    changed(dialog);
    return TRUE;
}

// The sheet scaled into the window less a line for the scale at the bottom.
void paintPreview(HWND window, HDC dc, const PrintJobBlock* job)
{
    RECT client{};
    GetClientRect(window, &client);
    FillRect(dc, &client, GetSysColorBrush(COLOR_BTNSHADOW));
    const int lineHeight = 20;
    const int width = client.right, height = client.bottom - lineHeight;
    if (!job || job->PaperWidth <= 0 || job->PaperHeight <= 0 || width <= 0 || height <= 0)
        return;
    const double scale = std::min(width / (job->PaperWidth * 1.1), height / (job->PaperHeight * 1.1));
    auto px = [scale](LONG world) { return static_cast<int>(world * scale); };
    const int left = (width - px(job->PaperWidth)) / 2, top = (height - px(job->PaperHeight)) / 2;
    RECT paper{left, top, left + px(job->PaperWidth), top + px(job->PaperHeight)};
    FillRect(dc, &paper, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    FrameRect(dc, &paper, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    // The blocks: their space inside the margins, never larger than the layout's size.
    const LONG across = std::max<LONG>(job->PagesAcross, 1), down = std::max<LONG>(job->PagesDown, 1);
    SIZE block = PrnLayoutGroupSize(job);
    const double spaceW = (job->PaperWidth - job->MarginLeft - job->MarginRight - (across - 1.0) * job->GutterX) / across;
    const double spaceH = (job->PaperHeight - job->MarginTop - job->MarginBottom - (down - 1.0) * job->GutterY) / down;
    double bw = block.cx, bh = block.cy;
    if (!job->NupRequested && bw > 0 && bh > 0) {
        const double fit = std::min({1.0, spaceW / bw, spaceH / bh});
        bw *= std::max(fit, 0.0);
        bh *= std::max(fit, 0.0);
    }
    HBRUSH grey = static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH));
    for (LONG row = 0; row < down; ++row) {
        for (LONG column = 0; column < across; ++column) {
            const double x = job->MarginLeft + column * (bw + job->GutterX);
            const double y = job->MarginTop + row * (bh + job->GutterY);
            RECT cell{left + px(static_cast<LONG>(x)), top + px(static_cast<LONG>(y)),
                      left + px(static_cast<LONG>(x + bw)), top + px(static_cast<LONG>(y + bh))};
            FillRect(dc, &cell, grey);
            FrameRect(dc, &cell, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        }
    }
    char line[128];
    if (job->NupRequested) {
        const double overflowX = std::max(0.0, (job->MarginLeft + across * bw + (across - 1.0) * job->GutterX) /
                                                       job->PaperWidth * 100 - 100);
        const double overflowY = std::max(0.0, (job->MarginTop + down * bh + (down - 1.0) * job->GutterY) /
                                                       job->PaperHeight * 100 - 100);
        std::snprintf(line, sizeof line, "%s %3.1f%c %3.1f%c", ResLoadString(kOverflowLabel), overflowX, '%',
                      overflowY, '%');
    } else {
        const LONG pageW = std::abs(job->PageRect.right - job->PageRect.left);
        const LONG pageH = std::abs(job->PageRect.top - job->PageRect.bottom);
        const double percent = pageW > 0 && pageH > 0 ? std::min({spaceH / pageH, spaceW / pageW, 1.0}) * 100 : 100;
        std::snprintf(line, sizeof line, "%s %3.1f%c", ResLoadString(kScaleLabel), percent, '%');
    }
    SetBkMode(dc, TRANSPARENT);
    SetTextAlign(dc, TA_CENTER);
    TextOut(dc, client.right / 2, client.bottom - lineHeight + 4, line, static_cast<int>(std::strlen(line)));
}

} // namespace

ATOM PrvRegisterPreviewClass()
{
    WNDCLASS wc{};
    wc.lpfnWndProc = PrvPreviewWndProc;
    wc.cbWndExtra = sizeof(LONG_PTR);
    wc.hInstance = ResGetResourceInstance();
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNSHADOW + 1);
    wc.lpszClassName = kPreviewClass;
    return RegisterClass(&wc);
}

void PrvUnregisterPreviewClass()
{
    UnregisterClass(kPreviewClass, ResGetResourceInstance());
}

LRESULT CALLBACK PrvPreviewWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_USER:
        SetWindowLongPtr(window, 0, lParam);
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(window, &paint);
        paintPreview(window, dc, reinterpret_cast<const PrintJobBlock*>(GetWindowLongPtr(window, 0)));
        EndPaint(window, &paint);
        return 0;
    }
    default:
        return DefWindowProc(window, message, wParam, lParam);
    }
}

INT_PTR PrvRunTileDialog(HWND parent, PrintJobBlock* job, std::string* presetName)
{
    if (!job)
        return IDCANCEL;
    const bool preview = PrvRegisterPreviewClass() != 0;
    tileState().presetName = presetName;
    INT_PTR result = PrnDlgRun(parent, PrvTileTemplate, PrvTileDialogProc, job);
    tileState().presetName = nullptr;
    if (preview)
        PrvUnregisterPreviewClass();
    return result;
}

INT_PTR CALLBACK PrvTileDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG)
        return onInit(dialog, reinterpret_cast<PrintJobBlock*>(lParam));
    PrintJobBlock* job = PrnDlgJob(dialog);
    if (!job)
        return FALSE;
    if (message == WM_COMMAND)
        return onCommand(dialog, job, LOWORD(wParam), HIWORD(wParam));
    return PrnDlgHandleCommon(dialog, message, wParam, lParam, kHelpContext);
}

INT_PTR CALLBACK PrvSavePresetDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    static const PrnNameDialog spec{kSaveHelpContext, kSavedNameLength, kMsgReplacePreset, PrvPresetExists,
                                    [](PrintJobBlock* job, const char* name) { PrvSavePreset(job, name); },
                                    [](PrintJobBlock*, const char* name) {
                                        if (tileState().presetName)
                                            *tileState().presetName = name;
                                    }};
    const std::string initial = message == WM_INITDIALOG ? comboText(GetParent(dialog)) : std::string();
    return PrnDlgNameProc(spec, initial, dialog, message, wParam, lParam);
}

std::vector<std::string> PrvListPresets()
{
    std::vector<std::string> names;
    char file[260];
    if (!profileFile(file))
        return names;
    PrnProfileEnumSections(file, ResLoadString(kPresetPrefix), &names, [](void* context, LPCSTR rest) {
        static_cast<std::vector<std::string>*>(context)->push_back(rest);
    });
    return names;
}

bool PrvPresetExists(const char* name)
{
    for (const std::string& preset : PrvListPresets())
        if (strcasecmp(preset.c_str(), name) == 0)
            return true;
    return false;
}

int PrvLoadPreset(PrintJobBlock* job, const char* name)
{
    char file[260];
    if (!name || !*name || !PrvPresetExists(name) || !profileFile(file))
        return 0;
    const std::string section = presetSection(name);
    for (const PresetKey& key : kPresetKeys) {
        LONG v = 0;
        if (PrnProfileReadIntM1(file, section.c_str(), key.key, &v))
            job->*key.field = v;
    }
    // A preset from the file is checked as any input: the grid keeps 1 to 32 blocks a side.
    job->PagesDown = std::clamp<LONG>(job->PagesDown, 1, 32);
    job->PagesAcross = std::clamp<LONG>(job->PagesAcross, 1, 32);
    return 1;
}

void PrvSavePreset(const PrintJobBlock* job, const char* name)
{
    char file[260];
    if (!profileFile(file))
        return;
    const std::string section = presetSection(name);
    for (const PresetKey& key : kPresetKeys)
        PrnProfileWriteInt(file, section.c_str(), key.key, job->*key.field);
}

void PrvDeletePreset(const char* name)
{
    char file[260];
    if (name && *name && profileFile(file))
        PrnProfileDeleteSection(file, presetSection(name).c_str());
}
