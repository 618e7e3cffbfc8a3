// The Separations and Prepress pages of the print options (templates 12292 and 12293).
#include "controls/nbx.h"
#include "colour/colour.h"
#include "colour/colourfx.h"
#include "foundation/cfg.h"
#include "foundation/res.h"
#include "foundation/units.h"
#include "printman/printprofile.h"
#include "printman/printrequest.h"
#include "printman/psoutput.h"
#include "printman/reslist.h"
#include "printman/ui/dlgsupport.h"
#include "printman/ui/jobinfo.h"
#include "printman/ui/printoptions.h"
#include "printman/ui/sepscreens.h"
#include "printman/ui/pspref.h"
#include "platform/window/commctrl.h"
#include "platform/window/controls.h"
#include "platform/window/dialog.h"
#include "platform/system/profile.h"
#include "platform/window/window.h"

#include <algorithm>
#include <new>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr DWORD kBoxStyle = 0x10010031;
constexpr DWORD kNoRangeBoxStyle = kBoxStyle | 0x1000;
constexpr UnitType kPlainNumbers = 16;
constexpr double kWorldPerPoint = 254000.0 / 72.0;
constexpr DWORD kSepHelpContext = 12292;
constexpr DWORD kPrepHelpContext = 12293;
// The flyout's corner lies this far left of the choices' right edge and below their bottom.
constexpr LONG kFlyoutCentre = 37;
constexpr char kScreenDefaultsSection[] = "PSScreenFreqDefaults";
constexpr LONG kDefaultScreenFrequency = 60;

bool isPostScript(const PrintJobBlock* job)
{
    return (job->DeviceCaps & PrnCapsPostScript) != 0;
}

bool separations(const PrintJobBlock* job)
{
    return (job->Flags & PrnFlagSeparations) != 0;
}

// ---------------------------------------------------------------------------------------------
// Separations

enum : int {
    IdSeparations = 6010,
    IdEmptyPlates = 6011,
    IdSpotToProcess = 6012,
    IdCustomScreens = 6013,
    IdAdvanced = 6014,
    IdOverprintBlack = 6015,
    IdAutoSpread = 6016,
    IdMaxSpread = 6017,
    IdTextAbove = 6020,
    IdEveryPlate = 6024,
    IdPlates = 6023,
    IdPlateHeader = 6026,
};
// The plate list's columns: swatch, name, frequency, angle and the per-plate options, in
// pixels, with the texts of their headings (none for the swatch).
constexpr int kPlateColumns = 5;
constexpr int kPlateColumnWidths[kPlateColumns] = {20, 90, 65, 42, 55};
constexpr UINT kPlateColumnTexts[kPlateColumns] = {0, 12444, 12445, 12446, 12447};
constexpr UINT kMsgNoPlate = 12455;
constexpr UINT kFirstProcessName = 12440; // cyan, magenta, yellow, black
constexpr LPARAM kContextSeparations = 8511;
constexpr DWORD kPlateOverprints = PSPlateTextOverprints | PSPlateGraphicsOverprints;
constexpr DWORD kFlag2SpotToProcess = 1u << 11;
constexpr DWORD kFlag2OverprintBlack = 1u << 12;
constexpr DWORD kFlag2AutoSpread = 1u << 13;

// The job's plates: the four process plates first, then the spot plates (the colour list of the
// resource scan); null before the scan.
PSPlateList* platesOf(const PrintJobBlock* job)
{
    PrnPsOutput* ps = PrnPsOf(job);
    return ps && ps->Colors.count >= 4 && ps->Colors.count <= PSMaxPlates ? &ps->Colors : nullptr;
}

// The plates the list shows: only the process plates while spot colours print as process, from
// the first spot plate when the job uses no process colour.
void listedRange(const PrintJobBlock* job, const PSPlateList* plates, DWORD* first, DWORD* last)
{
    const bool converted = (job->Flags2 & kFlag2SpotToProcess) != 0;
    *first = !converted && (job->Flags3 & PrnFlag3NoProcessColour) ? 4 : 0;
    *last = converted ? 4 : plates->count;
}

void fillPlateList(HWND page, PrintJobBlock* job)
{
    HWND list = GetDlgItem(page, IdPlates);
    SendMessage(list, LB_RESETCONTENT, 0, 0);
    const PSPlateList* plates = platesOf(job);
    if (!plates)
        return;
    DWORD first = 0, last = 0;
    listedRange(job, plates, &first, &last);
    for (DWORD i = first; i < last; ++i) {
        std::string name = PrnPlateName(plates, static_cast<int>(i));
        LRESULT row = SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
        SendMessage(list, LB_SETITEMDATA, static_cast<WPARAM>(row), static_cast<LPARAM>(i));
        SendMessage(list, LB_SETSEL, (plates->entries[i].flags & PSPlatePrinted) ? TRUE : FALSE, row);
    }
}

void insertPlateHeader(HWND page)
{
    HWND header = GetDlgItem(page, IdPlateHeader);
    for (int i = 0; i < kPlateColumns; ++i) {
        std::string text = kPlateColumnTexts[i] ? ResLoadString(kPlateColumnTexts[i]) : "";
        HDITEM item{};
        item.mask = HDI_WIDTH | HDI_TEXT | HDI_FORMAT;
        item.cxy = kPlateColumnWidths[i];
        item.pszText = text.data();
        item.cchTextMax = static_cast<int>(text.size());
        item.fmt = HDF_LEFT | HDF_STRING;
        SendMessage(header, HDM_INSERTITEM, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
    }
}

// One row of the plate list: the plate's colour, its name, its screen's frequency and angle,
// each column clipped 5 pixels short of its right edge, in the header's column widths.
void drawPlateItem(HWND page, const DRAWITEMSTRUCT* draw, const PrintJobBlock* job)
{
    const PSPlateList* plates = platesOf(job);
    if (!plates || draw->itemID == static_cast<UINT>(-1))
        return;
    const LRESULT plate = SendMessage(draw->hwndItem, LB_GETITEMDATA, draw->itemID, 0);
    if (plate < 0 || plate >= static_cast<LRESULT>(plates->count))
        return;
    const PSPlateEntry& entry = plates->entries[plate];
    HDC dc = draw->hDC;
    const RECT& row = draw->rcItem;
    const bool selected = (draw->itemState & ODS_SELECTED) != 0;
    const bool enabled = IsWindowEnabled(draw->hwndItem) != FALSE;
    FillRect(dc, &row, GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(!enabled ? COLOR_GRAYTEXT : selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    HWND header = GetDlgItem(page, IdPlateHeader);
    int edges[kPlateColumns + 1] = {row.left};
    for (int i = 0; i < kPlateColumns; ++i) {
        RECT column{};
        const bool known = header && SendMessage(header, HDM_GETITEMRECT, static_cast<WPARAM>(i),
                                                 reinterpret_cast<LPARAM>(&column));
        edges[i + 1] = row.left + (known ? column.right : edges[i] - row.left + kPlateColumnWidths[i]);
    }
    char text[3][64] = {};
    std::snprintf(text[0], sizeof text[0], "%s", PrnPlateName(plates, static_cast<int>(plate)).c_str());
    std::snprintf(text[1], sizeof text[1], "%.2f", static_cast<double>(entry.screenFrequency));
    std::snprintf(text[2], sizeof text[2], "%.2f", entry.screenAngle / 1e6);
    for (int k = 0; k < 3; ++k) {
        RECT cell{edges[k + 1] + 2, row.top + 1, edges[k + 2] - 5, row.bottom};
        DrawText(dc, text[k], -1, &cell, DT_LEFT | DT_SINGLELINE | DT_NOPREFIX);
    }
    {
        const RECT options{edges[4], row.top, edges[5] - 5, row.bottom};
        const int saved = SaveDC(dc);
        IntersectClipRect(dc, options.left, options.top, options.right, options.bottom);
        PrnDrawPlateOptions(dc, options, entry.flags, enabled);
        RestoreDC(dc, saved);
    }
    // A spot ink shows at full strength.
    ColorValue colour = entry.color;
    if (colour.model == ClrModelSpot) {
        colour.comp[2] = 100;
        colour.comp[3] = 0;
    }
    HBRUSH swatch = ClrCreateBrush(job->ColorContext, dc, &colour, 0);
    if (swatch) {
        const RECT box{row.left + 2, row.top + 2, edges[1] - 2, row.bottom - 2};
        FillRect(dc, &box, swatch);
        DeleteObject(swatch);
    }
    if (draw->itemState & ODS_FOCUS) {
        RECT focus = row;
        InflateRect(&focus, 0, -2);
        DrawFocusRect(dc, &focus);
    }
}

// The print bits from the list's selection; the number of plates selected.
int readPlateSelection(HWND page, PrintJobBlock* job)
{
    PSPlateList* plates = platesOf(job);
    if (!plates)
        return 0;
    HWND list = GetDlgItem(page, IdPlates);
    const LRESULT rows = SendMessage(list, LB_GETCOUNT, 0, 0);
    int selected = 0;
    for (LRESULT row = 0; row < rows; ++row) {
        const LRESULT plate = SendMessage(list, LB_GETITEMDATA, static_cast<WPARAM>(row), 0);
        if (plate < 0 || plate >= static_cast<LRESULT>(plates->count))
            continue;
        const bool on = SendMessage(list, LB_GETSEL, static_cast<WPARAM>(row), 0) > 0;
        PrnSetBits(&plates->entries[plate].flags, PSPlatePrinted, on);
        selected += on ? 1 : 0;
    }
    return selected;
}

// The plates' screens as the page found them: the custom screens come back from here when they
// are switched on again.
struct SavedScreens {
    PSPlateList plates;
    WORD advancedScreenValue = 0;
    bool valid = false;
};

SavedScreens& savedScreens()
{
    static SavedScreens saved;
    return saved;
}

void saveScreens(const PrintJobBlock* job)
{
    const PSPlateList* plates = platesOf(job);
    savedScreens().valid = plates != nullptr;
    savedScreens().advancedScreenValue = job->AdvancedScreenValue;
    if (plates)
        savedScreens().plates = *plates;
}

void restoreScreens(PrintJobBlock* job)
{
    PSPlateList* plates = platesOf(job);
    const SavedScreens& saved = savedScreens();
    if (!plates || !saved.valid)
        return;
    job->AdvancedScreenValue = saved.advancedScreenValue;
    for (DWORD i = 0; i < plates->count && i < saved.plates.count; ++i) {
        PSPlateEntry& plate = plates->entries[i];
        const PSPlateEntry& kept = saved.plates.entries[i];
        plate.screenAngle = kept.screenAngle;
        plate.screenFrequency = kept.screenFrequency;
        plate.flags = (plate.flags & ~kPlateOverprints) | (kept.flags & kPlateOverprints);
    }
}

void sepPageEnable(HWND page, PrintJobBlock* job)
{
    for (int id : {IdEmptyPlates, IdSpotToProcess, IdCustomScreens, IdAdvanced, IdOverprintBlack, IdAutoSpread})
        PrnDlgEnable(page, id, false);
    NbxEnable(page, IdMaxSpread, FALSE);
    NbxEnable(page, IdTextAbove, FALSE);
    const bool on = separations(job);
    if (HWND options = PrnOptionsOfPage(page))
        for (int id = PrnIdFirstMark + 4; id <= PrnIdLastMark; ++id)
            PrnDlgEnable(options, id, on);
    PrnDlgEnable(page, IdEveryPlate, on);
    PrnDlgEnable(page, IdPlates, on);
    PrnDlgEnable(page, IdPlateHeader, on);
    if (!on)
        return;
    const bool toFile = (job->Flags & PrnFlagToFile) != 0;
    PrnDlgEnable(page, IdEmptyPlates, toFile);
    PrnDlgCheck(page, IdEmptyPlates, toFile && (job->Flags & PrnFlagSepOption6011));
    const PSPlateList* plates = platesOf(job);
    PrnDlgEnable(page, IdSpotToProcess, plates && plates->count > 4);
    if (isPostScript(job)) {
        for (int id : {IdCustomScreens, IdAdvanced, IdOverprintBlack, IdAutoSpread})
            PrnDlgEnable(page, id, true);
        const bool spreading = PrnDlgChecked(page, IdAutoSpread);
        NbxEnable(page, IdMaxSpread, spreading);
        NbxEnable(page, IdTextAbove, spreading);
    }
}

BOOL sepInit(HWND page, PrintJobBlock* job)
{
    PrnDlgAttach(page, job);
    const UnitType* units = UnitGetUnitList(1);
    NbxSetup(page, IdMaxSpread, kBoxStyle, 6018, 6019, 0, nullptr);
    NbxSetRange(page, IdMaxSpread, 0, 10, job->MaxSpread / kWorldPerPoint, units, UNIT_POINT, 0, 0.1, UNIT_POINT);
    NbxSetup(page, IdTextAbove, kBoxStyle, 6021, 6022, 0, nullptr);
    NbxSetRange(page, IdTextAbove, 0, 200, job->TextAboveSize / kWorldPerPoint, units, UNIT_POINT, 0, 1, UNIT_POINT);
    PrnDlgCheck(page, IdSeparations, separations(job));
    PrnDlgCheck(page, IdCustomScreens, (job->Flags & PrnFlagCustomScreens) != 0);
    PrnDlgCheck(page, IdOverprintBlack, (job->Flags2 & kFlag2OverprintBlack) != 0);
    PrnDlgCheck(page, IdAutoSpread, (job->Flags2 & kFlag2AutoSpread) != 0);
    PrnDlgCheck(page, IdSpotToProcess, (job->Flags2 & kFlag2SpotToProcess) != 0);
    PrnDlgCheck(page, IdEveryPlate, (job->Flags & PrnFlagEveryPlate) != 0);
    insertPlateHeader(page);
    fillPlateList(page, job);
    saveScreens(job);
    sepPageEnable(page, job);
    return TRUE;
}

BOOL sepCommand(HWND page, PrintJobBlock* job, int id)
{
    switch (id) {
    case IDOK:
    case IDCANCEL:
        PrnOptionsPassOn(page, id);
        return TRUE;
    case IdSeparations:
        PrnSetBits(&job->Flags, PrnFlagSeparations, PrnDlgChecked(page, IdSeparations));
        sepPageEnable(page, job);
        PrnOptionsFollowSeparations(page, job);
        if (HWND options = PrnOptionsOfPage(page))
            PrepFollowSeparations(PrnTabsPage(options, PrnTabPrepress), job);
        return TRUE;
    case IdSpotToProcess:
        PrnSetBits(&job->Flags2, kFlag2SpotToProcess, PrnDlgChecked(page, IdSpotToProcess));
        SepApplySpotConversion(job);
        fillPlateList(page, job);
        if (HWND options = PrnOptionsOfPage(page))
            PrnFillPlateCombo(options, PrnIdPlateCombo, job);
        PrnOptionsRedrawPreview(page);
        return TRUE;
    case IdPlates:
        readPlateSelection(page, job);
        return TRUE;
    case IdCustomScreens:
        PrnSetBits(&job->Flags, PrnFlagCustomScreens, PrnDlgChecked(page, IdCustomScreens));
        if (PrnDlgChecked(page, IdCustomScreens)) {
            restoreScreens(job);
        } else if (PSPlateList* plates = platesOf(job)) {
            job->AdvancedScreenValue = 0;
            PrnSetDefaultScreens(job, plates);
            for (DWORD i = 0; i < plates->count; ++i)
                plates->entries[i].flags &= ~kPlateOverprints;
        }
        fillPlateList(page, job);
        return TRUE;
    case IdAdvanced:
        if (SepRunScreenDialog(page, job) == IDOK) {
            const bool custom = SepCustomScreensChosen(job, platesOf(job));
            PrnSetBits(&job->Flags, PrnFlagCustomScreens, custom);
            PrnDlgCheck(page, IdCustomScreens, custom);
            saveScreens(job);
            fillPlateList(page, job);
            PrnDlgNotifyParent(page, page, kContextSeparations);
        }
        return TRUE;
    case IdAutoSpread:
        PrnSetBits(&job->Flags2, kFlag2AutoSpread, PrnDlgChecked(page, IdAutoSpread));
        NbxEnable(page, IdMaxSpread, PrnDlgChecked(page, IdAutoSpread));
        NbxEnable(page, IdTextAbove, PrnDlgChecked(page, IdAutoSpread));
        return TRUE;
    default:
        return FALSE;
    }
}

// ---------------------------------------------------------------------------------------------
// Prepress

enum : int {
    IdFountainSteps = 7002,
    IdJobInfo = 7003,
    IdFrequency = 7007,
    IdPsPreferences = 7008,
    IdOptionChooser = 7009,
    IdOptionChoices = 7010,
    IdOptionNumber = 7012,
    IdPrintColours = 7013,
    IdPrintImages = 7014,
    IdMapColours = 7015,
    IdBlackAndWhite = 7016,
    IdGrey = 7017,
    IdColour = 7019,
    IdScaleToPrintable = 7024,
    IdJobInfoDialog = 7038,
    IdMapText = 7039,
};
constexpr UINT kMsgNoJobInfoOutput = 12617;
constexpr DWORD kFlag3MapText = 1u << 17;
constexpr DWORD kFlag3NoMapColours = 1u << 18;
constexpr DWORD kFlag3NoColours = 1u << 19;
constexpr DWORD kFlag3NoImages = 1u << 21;
constexpr UINT kDefaultText = 12290;
constexpr UINT kCustomText = 12460;
constexpr UINT kMsgTooManySteps = 12456; // a format with the largest number
constexpr LONG kFrequencies[] = {60, 75, 90, 100, 120, 133, 150, 200};
constexpr LONG kMaxStepsPostScript = 2000;
constexpr LONG kMaxSteps = 250;
constexpr int kOptionClipFills = 11;
constexpr int kOptionPreviewSeparations = 13;
constexpr int kOptionFullRedraw = 14; // mirrored by the preview's full-redraw switch
constexpr int kClipFillsBit = 0x2;

// The prepress options: a choice list (kind 1) or a number (kind 2), kept under a key of the
// PostScript preferences (option 11 in the shared configuration instead). A key not yet stored
// shows the value the printing takes for it, so that confirming the page changes nothing.
struct PrepressOption {
    UINT label;
    int kind;
    UINT choices[5];
    int choiceCount;
    LONG fallback;
    LONG minimum;
    LONG maximum;
    UINT key;
};
constexpr int kChoiceList = 1;
constexpr int kNumber = 2;
constexpr PrepressOption kOptions[16] = {
    {12630, kNumber, {}, 0, 8, 0, 100, 12511},
    {12631, kNumber, {}, 0, 75, 0, 1000, 12513},
    {12657, kChoiceList, {12658, 12659}, 2, 1, 0, 1, 12510},
    {12663, kChoiceList, {12664, 12665}, 2, 0, 0, 1, 12499},
    {12636, kChoiceList, {12637, 12638}, 2, 1, 0, 1, 12496},
    {12632, kNumber, {}, 0, 95, 0, 100, 12514},
    {12639, kChoiceList, {12640, 12641}, 2, 1, 0, 1, 12501},
    {12666, kChoiceList, {12667, 12668}, 2, 1, 0, 1, 12566},
    {12642, kChoiceList, {12643, 12644, 12645, 12646, 12650}, 5, 1, 0, 5, 12495},
    {12624, kChoiceList, {12625, 12626}, 2, 1, 0, 1, 12516},
    {12647, kChoiceList, {12648, 12649}, 2, 1, 0, 1, 12519},
    {12633, kChoiceList, {12634, 12635}, 2, 1, 0, 1, 0},
    {12654, kChoiceList, {12655, 12656}, 2, 1, 0, 1, 12515},
    {12627, kChoiceList, {12628, 12629}, 2, 0, 0, 1, 12494},
    {12651, kChoiceList, {12652, 12653}, 2, 1, 0, 1, 12497},
    {12660, kChoiceList, {12662, 12661}, 2, 0, 0, 1, 12500},
};

// The registration-mark flyout: a small top-most window beside the choices of option 8 with a
// picture of the highlighted style.
constexpr char kFlyoutClass[] = "TSL60_RegMarkFlyout";
constexpr UINT kFlyoutPictures = 0x300A;
constexpr int kFlyoutPicture = 64;
constexpr int kOptionRegistrationStyle = 8;

struct FlyoutRecord {
    PrintJobBlock* job = nullptr;
    HIMAGELIST pictures = nullptr;
};

// The flyout of the open Prepress page; null until it is first shown.
struct FlyoutState {
    HWND window = nullptr;
    bool registered = false;
};

FlyoutState& flyoutState()
{
    static FlyoutState state;
    return state;
}

LRESULT CALLBACK flyoutProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* record = reinterpret_cast<FlyoutRecord*>(GetWindowLongPtr(window, GWLP_USERDATA));
    switch (message) {
    case WM_CREATE: {
        const auto* create = reinterpret_cast<const CREATESTRUCT*>(lParam);
        auto* made = new (std::nothrow) FlyoutRecord{static_cast<PrintJobBlock*>(create->lpCreateParams), nullptr};
        if (!made)
            return -1;
        made->pictures = ImageList_LoadBitmap(ResGetResourceInstance(), MAKEINTRESOURCE(kFlyoutPictures),
                                              kFlyoutPicture, 5, RGB(255, 255, 255));
        SetWindowLongPtr(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(made));
        return 0;
    }
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(window, &paint);
        if (record && record->pictures && IsWindowVisible(window)) {
            RECT client{};
            GetClientRect(window, &client);
            FillRect(dc, &client, GetSysColorBrush(COLOR_INFOBK));
            const LONG style = std::clamp<LONG>(record->job->PrepressValues[kOptionRegistrationStyle], 0, 4);
            ImageList_Draw(record->pictures, style, dc, (client.right - kFlyoutPicture) / 2,
                           (client.bottom - kFlyoutPicture) / 2, ILD_TRANSPARENT);
        }
        EndPaint(window, &paint);
        return 0;
    }
    case WM_DESTROY:
        if (record) {
            ImageList_Destroy(record->pictures);
            delete record;
            SetWindowLongPtr(window, GWLP_USERDATA, 0);
        }
        return 0;
    default:
        return DefWindowProc(window, message, wParam, lParam);
    }
}

void showFlyoutBeside(HWND page, PrintJobBlock* job)
{
    RECT choices{};
    GetWindowRect(GetDlgItem(page, IdOptionChoices), &choices);
    RECT work{};
    SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
    const POINT at = PrepFlyoutPosition(choices, work);
    PrepShowFlyout(job, page, at.x, at.y);
}

bool registrationStyleShown(const PrintJobBlock* job)
{
    return job->PrepressCurrent == kOptionRegistrationStyle;
}

LONG maxSteps(const PrintJobBlock* job)
{
    return isPostScript(job) ? kMaxStepsPostScript : kMaxSteps;
}

void showColourMapping(HWND page, PrintJobBlock* job)
{
    PrnDlgCheck(page, IdScaleToPrintable, (job->Flags2 & PrnFlag2ScaleToPrintable) != 0);
    PrnDlgCheck(page, IdPrintColours, !(job->Flags3 & kFlag3NoColours));
    PrnDlgCheck(page, IdPrintImages, !(job->Flags3 & kFlag3NoImages));
    PrnDlgCheck(page, IdMapColours, !(job->Flags3 & kFlag3NoMapColours));
    PrnDlgCheck(page, IdMapText, (job->Flags3 & kFlag3MapText) != 0);
    PrnDlgEnable(page, IdMapText, PrnDlgChecked(page, IdMapColours));
    int radio = IdColour;
    if (separations(job)) {
        PrnDlgEnable(page, IdGrey, false);
        PrnDlgEnable(page, IdBlackAndWhite, false);
    } else {
        PrnDlgEnable(page, IdGrey, true);
        PrnDlgEnable(page, IdBlackAndWhite, true);
        radio = (job->Flags3 & PrnFlag3MapBlack) ? IdBlackAndWhite : (job->Flags3 & PrnFlag3MapGrey) ? IdGrey : IdColour;
    }
    CheckRadioButton(page, IdBlackAndWhite, IdColour, radio);
}

void readColourMapping(HWND page, PrintJobBlock* job)
{
    PrnSetBits(&job->Flags2, PrnFlag2ScaleToPrintable, PrnDlgChecked(page, IdScaleToPrintable));
    PrnSetBits(&job->Flags3, kFlag3NoColours, !PrnDlgChecked(page, IdPrintColours));
    PrnSetBits(&job->Flags3, kFlag3NoImages, !PrnDlgChecked(page, IdPrintImages));
    PrnSetBits(&job->Flags3, kFlag3NoMapColours, !PrnDlgChecked(page, IdMapColours));
    PrnSetBits(&job->Flags3, kFlag3MapText, PrnDlgChecked(page, IdMapText));
    if (PrnDlgChecked(page, IdColour)) {
        job->Flags3 &= ~(PrnFlag3MapGrey | PrnFlag3MapBlack);
    } else if (PrnDlgChecked(page, IdBlackAndWhite)) {
        job->Flags3 = (job->Flags3 | PrnFlag3MapBlack) & ~PrnFlag3MapGrey;
    } else if (PrnDlgChecked(page, IdGrey)) {
        job->Flags3 = (job->Flags3 | PrnFlag3MapGrey) & ~PrnFlag3MapBlack;
    }
}

// The scale-to-printable option does not go with tiling.
void applyTilingRule(HWND page, PrintJobBlock* job)
{
    const bool tiling = (job->Flags2 & PrnFlag2Tile) != 0;
    if (tiling && (job->Flags2 & PrnFlag2ScaleToPrintable)) {
        job->Flags2 &= ~PrnFlag2ScaleToPrintable;
        PrnDlgCheck(page, IdScaleToPrintable, false);
        PrnOptionsRedrawPreview(page);
    }
    PrnDlgEnable(page, IdScaleToPrintable, !tiling);
}

void showFrequency(HWND page, const PrintJobBlock* job)
{
    HWND combo = GetDlgItem(page, IdFrequency);
    const bool custom = (job->Flags & PrnFlagCustomScreens) != 0;
    SendMessage(combo, CB_DELETESTRING, 0, 0);
    SendMessage(combo, CB_INSERTSTRING, 0, reinterpret_cast<LPARAM>(ResLoadString(custom ? kCustomText : kDefaultText)));
    SendMessage(combo, CB_SETCURSEL, 0, 0);
    if (!custom && job->ScreenFrequency != 0)
        SetWindowText(combo, std::to_string(job->ScreenFrequency).c_str());
}

const PrepressOption& shownOption(const PrintJobBlock* job)
{
    return kOptions[std::clamp<LONG>(job->PrepressCurrent, 0, 15)];
}

void showOption(HWND page, PrintJobBlock* job)
{
    LRESULT at = SendDlgItemMessage(page, IdOptionChooser, CB_GETCURSEL, 0, 0);
    job->PrepressCurrent = at >= 0 && at < 16 ? static_cast<LONG>(at) : 0;
    const PrepressOption& option = shownOption(job);
    const LONG value = job->PrepressValues[job->PrepressCurrent];
    if (option.kind == kChoiceList) {
        HWND combo = GetDlgItem(page, IdOptionChoices);
        SendMessage(combo, CB_RESETCONTENT, 0, 0);
        for (int i = 0; i < option.choiceCount; ++i)
            SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(ResLoadString(option.choices[i])));
        SendMessage(combo, CB_SETCURSEL, static_cast<WPARAM>(value), 0);
    } else {
        NbxSetRange(page, IdOptionNumber, option.minimum, option.maximum, value, nullptr, kPlainNumbers, 0, 1,
                    kPlainNumbers);
    }
    PrnDlgShow(page, IdOptionChoices, option.kind == kChoiceList);
    NbxShow(page, IdOptionNumber, option.kind == kNumber ? SW_SHOW : SW_HIDE);
    NbxEnable(page, IdOptionNumber, option.kind == kNumber);
}

void readOption(HWND page, PrintJobBlock* job)
{
    const PrepressOption& option = shownOption(job);
    LONG value;
    if (option.kind == kChoiceList) {
        LRESULT at = SendDlgItemMessage(page, IdOptionChoices, CB_GETCURSEL, 0, 0);
        value = at >= 0 ? static_cast<LONG>(at) : 0;
    } else {
        value = static_cast<LONG>(std::trunc(NbxGetValue(page, IdOptionNumber, kPlainNumbers)));
    }
    job->PrepressValues[job->PrepressCurrent] = std::clamp(value, option.minimum, option.maximum);
    if (job->PrepressCurrent == kOptionPreviewSeparations) {
        PrnSetBits(&job->Flags2, PrnFlag2ContentsShown, value != 0);
        if (HWND options = PrnOptionsOfPage(page)) {
            PrnDlgCheck(options, PrnIdPreviewSeparations, value % 2 != 0);
            if (job->Request && (job->Request->DialogOptions & (1u << 3)))
                PrnDlgEnable(options, PrnIdPlateCombo, value != 0);
        }
        PrnOptionsRedrawPreview(page);
    }
}

BOOL prepInit(HWND page, PrintJobBlock* job)
{
    PrnDlgAttach(page, job);
    NbxSetup(page, IdOptionNumber, kBoxStyle, 0, 0, 0, nullptr);
    // The page checks the steps itself, to say what the printer takes.
    NbxSetup(page, IdFountainSteps, kNoRangeBoxStyle, 0, 0, 0, nullptr);
    if (job->FountainSteps == 0)
        job->FountainSteps = isPostScript(job) ? 128 : 64;
    NbxSetRange(page, IdFountainSteps, 2, maxSteps(job), job->FountainSteps, nullptr, kPlainNumbers, 0, 1,
                kPlainNumbers);
    HWND frequency = GetDlgItem(page, IdFrequency);
    SendMessage(frequency, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(ResLoadString(kDefaultText)));
    for (LONG value : kFrequencies)
        SendMessage(frequency, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(std::to_string(value).c_str()));
    SendMessage(frequency, CB_SETCURSEL, 0, 0);
    PrepLoadOptions(job);
    HWND chooser = GetDlgItem(page, IdOptionChooser);
    for (const PrepressOption& option : kOptions)
        SendMessage(chooser, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(ResLoadString(option.label)));
    SendMessage(chooser, CB_SETCURSEL, 0, 0);
    showOption(page, job);
    PrnDlgEnable(page, IdFrequency, isPostScript(job));
    PrnDlgEnable(page, IdPsPreferences, isPostScript(job));
    showColourMapping(page, job);
    PrnDlgCheck(page, IdJobInfo, (job->Flags2 & PrnFlag2JobInfo) != 0);
    applyTilingRule(page, job);
    showFrequency(page, job);
    return TRUE;
}

bool frequencyOf(const char* text, LONG* value);

void setFrequency(PSPlateList* plates, LONG frequency)
{
    for (DWORD i = 0; plates && i < plates->count; ++i)
        plates->entries[i].screenFrequency = frequency;
}

void onFrequency(HWND page, PrintJobBlock* job, WORD code)
{
    PSPlateList* plates = platesOf(job);
    if (code == CBN_SELCHANGE) {
        LRESULT at = SendDlgItemMessage(page, IdFrequency, CB_GETCURSEL, 0, 0);
        if (at == 0) {
            job->ScreenFrequency = 0;
            if (plates)
                PrnSetDefaultScreens(job, plates);
        } else if (at > 0 && at <= static_cast<LRESULT>(std::size(kFrequencies))) {
            job->ScreenFrequency = kFrequencies[at - 1];
            setFrequency(plates, job->ScreenFrequency);
        }
    } else if (code == CBN_EDITCHANGE) {
        // A number typed gives every plate that frequency at once; the page keeps it on leaving.
        char text[10] = {};
        GetDlgItemText(page, IdFrequency, text, sizeof text);
        LONG typed = 0;
        if (frequencyOf(text, &typed) && typed != 0)
            setFrequency(plates, typed);
    }
}

BOOL prepCommand(HWND page, PrintJobBlock* job, int id, WORD code)
{
    switch (id) {
    case IDOK:
        readOption(page, job);
        PrepSaveOptions(job);
        PrnOptionsPassOn(page, id);
        return TRUE;
    case IDCANCEL:
        PrnOptionsPassOn(page, id);
        return TRUE;
    case IdFountainSteps: {
        if (code == NBXN_UNITCHANGED)
            return TRUE;
        const LONG steps = static_cast<LONG>(std::trunc(NbxGetValue(page, IdFountainSteps, kPlainNumbers)));
        if (steps >= 2 && steps <= maxSteps(job))
            job->FountainSteps = steps;
        return TRUE;
    }
    case IdJobInfo:
        // The sheet needs somewhere to go.
        if (PrnDlgChecked(page, IdJobInfo) && job->JobInfo &&
            !(job->JobInfo->InfoFlags & (JobInfoTextFile | JobInfoPrintSheet))) {
            PrnDlgWarn(job, ResLoadString(kMsgNoJobInfoOutput));
            PrnDlgCheck(page, IdJobInfo, false);
        }
        PrnSetBits(&job->Flags2, PrnFlag2JobInfo, PrnDlgChecked(page, IdJobInfo));
        return TRUE;
    case IdJobInfoDialog:
        JobInfoRunDialog(page, job);
        PrnDlgCheck(page, IdJobInfo,
                    job->JobInfo && (job->JobInfo->InfoFlags & (JobInfoTextFile | JobInfoPrintSheet)));
        PrnSetBits(&job->Flags2, PrnFlag2JobInfo, PrnDlgChecked(page, IdJobInfo));
        return TRUE;
    case IdFrequency:
        onFrequency(page, job, code);
        return TRUE;
    case IdPsPreferences:
        PsPrefRunDialog(page, job);
        return TRUE;
    case IdOptionChooser:
        if (code == CBN_SELCHANGE) {
            readOption(page, job);
            showOption(page, job);
        }
        return TRUE;
    case IdOptionChoices:
        if (code == CBN_SELCHANGE) {
            readOption(page, job);
            if (registrationStyleShown(job) && flyoutState().window)
                InvalidateRect(flyoutState().window, nullptr, TRUE);
        } else if (code == CBN_DROPDOWN && registrationStyleShown(job)) {
            showFlyoutBeside(page, job);
        } else if (code == CBN_CLOSEUP && registrationStyleShown(job)) {
            PrepHideFlyout();
        }
        return TRUE;
    case IdOptionNumber:
        if (code != NBXN_UNITCHANGED)
            readOption(page, job);
        return TRUE;
    case IdMapColours:
    case IdGrey:
    case IdBlackAndWhite:
    case IdColour:
        // Black and white prints text black with everything else, so mapping text is no choice.
        PrnDlgEnable(page, IdMapText, id != IdBlackAndWhite && PrnDlgChecked(page, IdMapColours));
        [[fallthrough]];
    case IdPrintColours:
    case IdPrintImages:
    case IdMapText:
    case IdScaleToPrintable:
        readColourMapping(page, job);
        if (id == IdScaleToPrintable || (job->Flags2 & PrnFlag2ContentsShown))
            PrnOptionsRedrawPreview(page);
        return TRUE;
    default:
        return FALSE;
    }
}

// Reads the number of a frequency text: the number, or 0 for the default and custom words;
// false for any other text.
bool frequencyOf(const char* text, LONG* value)
{
    const char* digits = text;
    while (*digits == ' ')
        ++digits;
    if (std::isdigit(static_cast<unsigned char>(*digits))) {
        *value = static_cast<LONG>(std::min(std::strtol(digits, nullptr, 10), 65535L));
        return true;
    }
    *value = 0;
    return std::strcmp(text, ResLoadString(kCustomText)) == 0 || std::strcmp(text, ResLoadString(kDefaultText)) == 0;
}

template <typename Init, typename Command>
INT_PTR pageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam, DWORD helpContext, Init init,
                 Command command)
{
    if (message == WM_INITDIALOG)
        return init(page, PrnDlgInitJob(page, lParam));
    PrintJobBlock* job = PrnDlgJob(page);
    if (!job)
        return FALSE;
    switch (message) {
    case WM_COMMAND:
        return command(page, job, LOWORD(wParam), HIWORD(wParam));
    default:
        return PrnDlgHandleCommon(page, message, wParam, lParam, helpContext);
    }
}

} // namespace

INT_PTR CALLBACK SepPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_MEASUREITEM && wParam == IdPlates) {
        // A row is the dialog font's height and two pixels.
        auto* measure = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
        HDC dc = GetDC(page);
        HGDIOBJ was = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessage(page, WM_GETFONT, 0, 0)));
        TEXTMETRIC metrics{};
        GetTextMetrics(dc, &metrics);
        SelectObject(dc, was);
        ReleaseDC(page, dc);
        measure->itemHeight = static_cast<UINT>(metrics.tmHeight + 2);
        return TRUE;
    }
    if (message == WM_DRAWITEM && wParam == IdPlates) {
        if (PrintJobBlock* job = PrnDlgJob(page))
            drawPlateItem(page, reinterpret_cast<const DRAWITEMSTRUCT*>(lParam), job);
        return TRUE;
    }
    if (message == WM_USER) {
        if (PrintJobBlock* job = PrnDlgJob(page))
            sepPageEnable(page, job);
        return TRUE;
    }
    return pageProc(page, message, wParam, lParam, kSepHelpContext, sepInit,
                    [](HWND p, PrintJobBlock* job, int id, WORD) { return sepCommand(p, job, id); });
}

INT_PTR CALLBACK PrepPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_DESTROY)
        PrepDestroyFlyout();
    if (message == WM_USER) {
        if (PrintJobBlock* job = PrnDlgJob(page)) {
            showFrequency(page, job);
            applyTilingRule(page, job);
        }
        return TRUE;
    }
    return pageProc(page, message, wParam, lParam, kPrepHelpContext, prepInit, prepCommand);
}

int SepReadPage(HWND page, PrintJobBlock* job)
{
    if (!page || !job)
        return 1;
    PrnSetBits(&job->Flags, PrnFlagSeparations, PrnDlgChecked(page, IdSeparations));
    PrnSetBits(&job->Flags, PrnFlagSepOption6011, PrnDlgChecked(page, IdEmptyPlates));
    PrnSetBits(&job->Flags, PrnFlagEveryPlate, PrnDlgChecked(page, IdEveryPlate));
    PrnSetBits(&job->Flags2, kFlag2SpotToProcess, PrnDlgChecked(page, IdSpotToProcess));
    PrnSetBits(&job->Flags, PrnFlagCustomScreens, PrnDlgChecked(page, IdCustomScreens));
    const int selected = readPlateSelection(page, job);
    job->PlateCount = selected;
    if (separations(job) && selected == 0) {
        PrnDlgWarn(job, ResLoadString(kMsgNoPlate));
        return 0;
    }
    PrnSetBits(&job->Flags2, kFlag2OverprintBlack, PrnDlgChecked(page, IdOverprintBlack));
    PrnSetBits(&job->Flags2, kFlag2AutoSpread, PrnDlgChecked(page, IdAutoSpread));
    if (PrnDlgChecked(page, IdAutoSpread)) {
        job->MaxSpread = static_cast<LONG>(NbxGetValue(page, IdMaxSpread, UNIT_NONE));
        job->TextAboveSize = static_cast<LONG>(NbxGetValue(page, IdTextAbove, UNIT_NONE));
    }
    if (separations(job))
        job->Flags3 &= ~(PrnFlag3MapGrey | PrnFlag3MapBlack);
    return 1;
}

int PrepReadPage(HWND page, PrintJobBlock* job)
{
    if (!page || !job)
        return 1;
    const LONG limit = maxSteps(job);
    const LONG steps = static_cast<LONG>(std::trunc(NbxGetValue(page, IdFountainSteps, kPlainNumbers)));
    if (steps > limit) {
        char text[256];
        std::snprintf(text, sizeof text, ResLoadString(kMsgTooManySteps), static_cast<int>(limit));
        PrnDlgWarn(job, text);
        NbxSetValue(page, IdFountainSteps, limit, kPlainNumbers);
        return 0;
    }
    char text[10] = {};
    GetDlgItemText(page, IdFrequency, text, sizeof text);
    LONG frequency = 0;
    if (!frequencyOf(text, &frequency))
        return 0;
    job->FountainSteps = std::max<LONG>(steps, 2);
    job->ScreenFrequency = frequency;
    PrnSetBits(&job->Flags2, PrnFlag2JobInfo, PrnDlgChecked(page, IdJobInfo));
    readColourMapping(page, job);
    return 1;
}

void PrepFollowSeparations(HWND page, PrintJobBlock* job)
{
    if (!page || !job)
        return;
    if (separations(job))
        job->Flags3 &= ~(PrnFlag3MapGrey | PrnFlag3MapBlack);
    showColourMapping(page, job);
}

void PrepSyncOption14(HWND page, PrintJobBlock* job)
{
    if (page && job && job->PrepressCurrent == kOptionFullRedraw)
        showOption(page, job);
}

PSPlateList* PrnJobPlates(const PrintJobBlock* job)
{
    return platesOf(job);
}

std::string PrnPlateName(const PSPlateList* plates, int index)
{
    if (index < 4)
        return ResLoadString(kFirstProcessName + static_cast<UINT>(index));
    char name[128] = {};
    const ColorValue& colour = plates->entries[index].color;
    const int ink = colour.comp[0] | (colour.comp[1] << 8);
    if (colour.model != ClrModelSpot || !ClrGetInkName(ink, name, sizeof name))
        std::snprintf(name, sizeof name, "%d", index + 1);
    return name;
}

bool PrnUsesNoProcessColour(const PrintJobBlock* job)
{
    if (job->Flags2 & kFlag2SpotToProcess)
        return false;
    // A job without spot plates keeps its process plates listed: there is nothing else to print.
    const PSPlateList* plates = platesOf(job);
    if (!plates || plates->count <= 4)
        return false;
    for (int i = 0; i < 4; ++i)
        if (plates->entries[i].flags & PSPlatePrinted)
            return false;
    return true;
}

void PrepLoadOptions(PrintJobBlock* job)
{
    for (int i = 0; i < 16; ++i) {
        const PrepressOption& option = kOptions[i];
        LONG value;
        if (i == kOptionClipFills)
            value = (CfgGetUseClippingForFills(0) & kClipFillsBit) ? 0 : 1;
        else
            value = std::clamp(PrnPsPreference(option.key, option.fallback), option.minimum, option.maximum);
        job->PrepressValues[i] = value;
    }
}

void PrepSaveOptions(PrintJobBlock* job)
{
    for (int i = 0; i < 16; ++i) {
        const LONG value = job->PrepressValues[i];
        if (i == kOptionClipFills) {
            const int bits = CfgGetUseClippingForFills(0);
            CfgSetUseClippingForFills(value ? (bits & ~kClipFillsBit) : (bits | kClipFillsBit));
        } else {
            PrnWritePsPreference(kOptions[i].key, value);
        }
    }
}

POINT PrepFlyoutPosition(const RECT& choices, const RECT& workArea)
{
    POINT at{choices.right - kFlyoutCentre, choices.bottom + kFlyoutCentre};
    if (at.x + PrepFlyoutSize > workArea.right)
        at.x = workArea.right - PrepFlyoutSize;
    if (at.y + PrepFlyoutSize > workArea.bottom)
        at.y = workArea.bottom - PrepFlyoutSize;
    at.x = std::max<LONG>(at.x, 0);
    return at;
}

HWND PrepShowFlyout(PrintJobBlock* job, HWND page, int x, int y)
{
    FlyoutState& state = flyoutState();
    if (!state.window) {
        if (!state.registered) {
            WNDCLASS wc{};
            wc.style = CS_SAVEBITS;
            wc.lpfnWndProc = flyoutProc;
            wc.hInstance = ResGetResourceInstance();
            wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_INFOBK + 1);
            wc.lpszClassName = kFlyoutClass;
            state.registered = RegisterClass(&wc) != 0;
            if (!state.registered)
                return nullptr;
        }
        state.window = CreateWindowEx(WS_EX_TOPMOST | WS_EX_CONTEXTHELP, kFlyoutClass, "", WS_POPUP | WS_BORDER, x,
                                      y, PrepFlyoutSize, PrepFlyoutSize, page, nullptr, ResGetResourceInstance(), job);
        if (!state.window)
            return nullptr;
    }
    SetWindowPos(state.window, HWND_TOPMOST, x, y, PrepFlyoutSize, PrepFlyoutSize, SWP_NOACTIVATE | SWP_SHOWWINDOW);
    InvalidateRect(state.window, nullptr, TRUE);
    return state.window;
}

void PrepHideFlyout()
{
    if (HWND window = flyoutState().window)
        ShowWindow(window, SW_HIDE);
}

void PrepDestroyFlyout()
{
    FlyoutState& state = flyoutState();
    if (state.window)
        DestroyWindow(state.window);
    state.window = nullptr;
    if (state.registered)
        UnregisterClass(kFlyoutClass, ResGetResourceInstance());
    state.registered = false;
}

LONG PrnDefaultScreenFrequency(LONG resolution)
{
    char file[260];
    if (!PrnProfilePath(file, sizeof file))
        return kDefaultScreenFrequency;
    std::vector<char> keys(4096, '\0');
    GetPrivateProfileString(kScreenDefaultsSection, nullptr, "", keys.data(), static_cast<DWORD>(keys.size()), file);
    const char* nearest = nullptr;
    long distance = 0;
    for (const char* key = keys.data(); *key; key += std::strlen(key) + 1) {
        const long d = std::labs(std::strtol(key, nullptr, 10) - resolution);
        // A distance of 32000 or more never beats the first key.
        if (!nearest || (d < distance && d < 32000)) {
            nearest = key;
            distance = d;
        }
    }
    if (!nearest)
        return kDefaultScreenFrequency;
    return static_cast<LONG>(GetPrivateProfileInt(kScreenDefaultsSection, nearest, kDefaultScreenFrequency, file));
}

void PrnSetDefaultScreens(const PrintJobBlock* job, PSPlateList* plates)
{
    SepLoadDefaultScreens(plates, job->ScreenFrequency ? job->ScreenFrequency : PrnDefaultScreenFrequency(job->DpiX));
}
