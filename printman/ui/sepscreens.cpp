// The halftone screens dialog and its screen-set files.
#include "printman/ui/sepscreens.h"

#include "foundation/cfg.h"
#include "foundation/res.h"
#include "foundation/uiutil.h"
#include "printman/printprofile.h"
#include "printman/ui/dlgsupport.h"
#include "printman/ui/printoptions.h"
#include "psengine/psengine.h"
#include "platform/system/files.h"
#include "platform/system/profile.h"
#include "platform/window/controls.h"
#include "platform/window/dialog.h"
#include "platform/window/window.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

enum : int {
    IdSets = 6222,
    IdResolutions = 6224,
    IdScreens = 6225,
    IdSpotFunction = 6228,
    IdPlates = 6241,
    IdAngle = 6242,
    IdFrequency = 6243,
    IdOverprint = 6244,
    IdOverprintText = 6245,
    IdOverprintGraphics = 6246,
    IdPlateCaption = 6247,
};

constexpr UINT kDefaultSet = 12449;
constexpr UINT kNoSets = 12450;
constexpr UINT kSetFileMissing = 12451; // a format with the file name
constexpr UINT kBuiltInSpotFunctions = 12452; // 12452 to 12454: screen kinds 0 to 2
constexpr int kLibraryScreenKind = 3;
constexpr UINT kCustomSet = 12460;
constexpr UINT kBadBoth = 12462;
constexpr UINT kBadAngle = 12463;
constexpr UINT kBadFrequency = 12464;
constexpr UINT kPlateCaption = 12623;
constexpr DWORD kHelpContext = 12295;
constexpr LPARAM kContextScreens = 8511;
constexpr char kSetsSection[] = "PSScreenSets";
constexpr size_t kMaxSetFileName = 12;
constexpr size_t kMaxValueText = 127;
constexpr int kProcessPlates = 4;
constexpr DWORD kOverprints = PSPlateTextOverprints | PSPlateGraphicsOverprints;
constexpr double kMicroDegrees = 1000000.0;

// The open dialog: the plates as they were (for Cancel), the plate shown and its values when
// shown, the sets listed and the selections of the last accepted dialog.
struct ScreenDialogState {
    PSPlateList kept;
    int shownPlate = -1;
    Angle shownAngle = 0;
    LONG shownFrequency = 0;
    std::vector<std::string> setFiles; // per set entry after the default
    int setIndex = 0;
    int resolutionIndex = 0;
    int screenIndex = 0;
};

ScreenDialogState& screenState()
{
    static ScreenDialogState state;
    return state;
}

PSPlateList* platesOf(HWND dialog)
{
    PrintJobBlock* job = PrnDlgJob(dialog);
    return job ? PrnJobPlates(job) : nullptr;
}

// The first plate the list shows: the process plates are hidden while the job prints only spots.
DWORD firstListed(const PrintJobBlock* job)
{
    return (job->Flags3 & PrnFlag3NoProcessColour) && !(job->Flags2 & (1u << 11)) ? kProcessPlates : 0;
}

// A set file's path: a plain file name only, looked for in the data folder, then the custom one.
std::string setFilePath(const std::string& name)
{
    if (name.empty() || name.size() > kMaxSetFileName || name.find_first_of("\\/:") != std::string::npos ||
        name.find("..") != std::string::npos)
        return std::string();
    char folder[260];
    for (auto folderOf : {CfgGetDataDir, CfgGetCustomDir}) {
        if (folderOf(folder, sizeof folder) <= 0)
            continue;
        const std::string path = std::string(folder) + name;
        if (GetFileAttributes(path.c_str()) != INVALID_FILE_ATTRIBUTES)
            return path;
    }
    return std::string();
}

std::vector<std::string> keysOf(const char* section, const char* file)
{
    std::vector<char> buffer(4096, '\0');
    GetPrivateProfileString(section, nullptr, "", buffer.data(), static_cast<DWORD>(buffer.size()), file);
    std::vector<std::string> keys;
    for (const char* key = buffer.data(); *key; key += std::strlen(key) + 1)
        keys.emplace_back(key);
    return keys;
}

std::vector<std::string> sectionsOf(const char* file)
{
    std::vector<char> buffer(4096, '\0');
    GetPrivateProfileSectionNames(buffer.data(), static_cast<DWORD>(buffer.size()), file);
    std::vector<std::string> sections;
    for (const char* name = buffer.data(); *name; name += std::strlen(name) + 1)
        sections.emplace_back(name);
    return sections;
}

std::string comboText(HWND dialog, int id)
{
    char text[128] = {};
    const LRESULT at = SendDlgItemMessage(dialog, id, CB_GETCURSEL, 0, 0);
    if (at >= 0)
        SendDlgItemMessage(dialog, id, CB_GETLBTEXT, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(text));
    return text;
}

void fillSets(HWND dialog, const PrintJobBlock* job)
{
    ScreenDialogState& state = screenState();
    HWND combo = GetDlgItem(dialog, IdSets);
    SendMessage(combo, CB_RESETCONTENT, 0, 0);
    SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(ResLoadString(kDefaultSet)));
    state.setFiles.clear();
    char file[260];
    if (PrnProfilePath(file, sizeof file)) {
        for (const std::string& key : keysOf(kSetsSection, file)) {
            char description[80] = {};
            GetPrivateProfileString(kSetsSection, key.c_str(), "", description, sizeof description, file);
            SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(description));
            state.setFiles.push_back(key);
        }
    }
    if (state.setFiles.empty())
        MessageBox(dialog, ResLoadString(kNoSets), job->Title, MB_OK | MB_TASKMODAL);
    if (state.setIndex > static_cast<int>(state.setFiles.size()))
        SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(ResLoadString(kCustomSet)));
    SendMessage(combo, CB_SETCURSEL, static_cast<WPARAM>(state.setIndex), 0);
}

// The set file chosen, empty for the default set and the custom entry.
std::string chosenSetFile(HWND dialog)
{
    const LRESULT at = SendDlgItemMessage(dialog, IdSets, CB_GETCURSEL, 0, 0);
    const auto& files = screenState().setFiles;
    return at >= 1 && at <= static_cast<LRESULT>(files.size()) ? files[static_cast<size_t>(at - 1)] : std::string();
}

void fillResolutions(HWND dialog, const PrintJobBlock* job)
{
    HWND combo = GetDlgItem(dialog, IdResolutions);
    SendMessage(combo, CB_RESETCONTENT, 0, 0);
    const std::string name = chosenSetFile(dialog);
    if (name.empty()) {
        SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(std::to_string(job->DpiX).c_str()));
        SendMessage(combo, CB_SETCURSEL, 0, 0);
        return;
    }
    const std::string path = setFilePath(name);
    if (path.empty()) {
        char text[256];
        std::snprintf(text, sizeof text, ResLoadString(kSetFileMissing), name.c_str());
        MessageBox(dialog, text, job->Title, MB_OK | MB_TASKMODAL | MB_ICONERROR);
        return;
    }
    LRESULT selected = 0;
    for (const std::string& section : sectionsOf(path.c_str())) {
        const LRESULT at = SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(section.c_str()));
        if (std::atol(section.c_str()) == job->DpiX)
            selected = at;
    }
    SendMessage(combo, CB_SETCURSEL, static_cast<WPARAM>(selected), 0);
}

// The screens of the chosen resolution; the one at `index` is chosen and its values loaded.
void fillScreens(HWND dialog, PrintJobBlock* job, int index)
{
    HWND combo = GetDlgItem(dialog, IdScreens);
    SendMessage(combo, CB_RESETCONTENT, 0, 0);
    PSPlateList* plates = platesOf(dialog);
    const std::string name = chosenSetFile(dialog);
    if (name.empty()) {
        LONG frequency = job->ScreenFrequency;
        if (frequency == 0 && plates && plates->count)
            frequency = plates->entries[0].screenFrequency;
        SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(std::to_string(frequency).c_str()));
        SendMessage(combo, CB_SETCURSEL, 0, 0);
        if (SendDlgItemMessage(dialog, IdSets, CB_GETCURSEL, 0, 0) == 0 && plates)
            SepLoadDefaultScreens(plates, frequency ? frequency : PrnDefaultScreenFrequency(job->DpiX));
        return;
    }
    const std::string path = setFilePath(name);
    const std::string section = comboText(dialog, IdResolutions);
    if (path.empty() || section.empty())
        return;
    const std::vector<std::string> keys = keysOf(section.c_str(), path.c_str());
    for (const std::string& key : keys)
        SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(key.c_str()));
    if (keys.empty())
        return;
    const size_t at = index >= 0 && static_cast<size_t>(index) < keys.size() ? static_cast<size_t>(index) : 0;
    SendMessage(combo, CB_SETCURSEL, at, 0);
    char values[kMaxValueText + 1] = {};
    GetPrivateProfileString(section.c_str(), keys[at].c_str(), "", values, sizeof values, path.c_str());
    if (plates)
        SepLoadScreenValues(values, plates);
}

void fillPlates(HWND dialog, const PrintJobBlock* job)
{
    HWND list = GetDlgItem(dialog, IdPlates);
    const LRESULT keep = SendMessage(list, LB_GETCURSEL, 0, 0);
    SendMessage(list, LB_RESETCONTENT, 0, 0);
    const PSPlateList* plates = PrnJobPlates(job);
    for (DWORD i = plates ? firstListed(job) : 0; plates && i < plates->count; ++i) {
        const PSPlateEntry& plate = plates->entries[i];
        char row[256];
        std::snprintf(row, sizeof row, "%s\t%.4f\t%.4f", PrnPlateName(plates, static_cast<int>(i)).c_str(),
                      static_cast<double>(plate.screenFrequency), plate.screenAngle / kMicroDegrees);
        const LRESULT at = SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(row));
        SendMessage(list, LB_SETITEMDATA, static_cast<WPARAM>(at), static_cast<LPARAM>(i));
    }
    SendMessage(list, LB_SETCURSEL, keep > 0 ? static_cast<WPARAM>(keep) : 0, 0);
}

int selectedPlate(HWND dialog)
{
    const LRESULT row = SendDlgItemMessage(dialog, IdPlates, LB_GETCURSEL, 0, 0);
    return row < 0 ? -1 : static_cast<int>(SendDlgItemMessage(dialog, IdPlates, LB_GETITEMDATA, static_cast<WPARAM>(row), 0));
}

void showPlate(HWND dialog, PrintJobBlock* job)
{
    ScreenDialogState& state = screenState();
    PSPlateList* plates = PrnJobPlates(job);
    const int index = selectedPlate(dialog);
    if (!plates || index < 0 || index >= static_cast<int>(plates->count))
        return;
    const PSPlateEntry& plate = plates->entries[index];
    SetDlgItemText(dialog, IdPlateCaption,
                   (std::string(ResLoadString(kPlateCaption)) + " " + PrnPlateName(plates, index)).c_str());
    char text[32];
    std::snprintf(text, sizeof text, "%.4f", plate.screenAngle / kMicroDegrees);
    SetDlgItemText(dialog, IdAngle, text);
    std::snprintf(text, sizeof text, "%.4f", static_cast<double>(plate.screenFrequency));
    SetDlgItemText(dialog, IdFrequency, text);
    const bool overprint = (plate.flags & kOverprints) != 0;
    PrnDlgCheck(dialog, IdOverprint, overprint);
    PrnDlgCheck(dialog, IdOverprintText, overprint && (plate.flags & PSPlateTextOverprints));
    PrnDlgCheck(dialog, IdOverprintGraphics, overprint && (plate.flags & PSPlateGraphicsOverprints));
    PrnDlgEnable(dialog, IdOverprintText, overprint);
    PrnDlgEnable(dialog, IdOverprintGraphics, overprint);
    state.shownPlate = index;
    state.shownAngle = plate.screenAngle;
    state.shownFrequency = plate.screenFrequency;
}

// The message of bad values; 0 when every value is good. `bad` is the offending plate.
UINT badValues(const PSPlateList* plates, int* bad)
{
    const int angle = SepFindBadAngle(plates);
    const int frequency = SepFindBadFrequency(plates);
    *bad = angle >= 0 ? angle : frequency;
    if (angle >= 0 && frequency >= 0)
        return kBadBoth;
    return angle >= 0 ? kBadAngle : frequency >= 0 ? kBadFrequency : 0;
}

void selectPlateRow(HWND dialog, int plate)
{
    const LRESULT rows = SendDlgItemMessage(dialog, IdPlates, LB_GETCOUNT, 0, 0);
    for (LRESULT row = 0; row < rows; ++row)
        if (SendDlgItemMessage(dialog, IdPlates, LB_GETITEMDATA, static_cast<WPARAM>(row), 0) == plate)
            SendDlgItemMessage(dialog, IdPlates, LB_SETCURSEL, static_cast<WPARAM>(row), 0);
}

// The set list names the custom entry, added when missing.
void chooseCustomSet(HWND dialog)
{
    HWND combo = GetDlgItem(dialog, IdSets);
    LRESULT at = SendMessage(combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                             reinterpret_cast<LPARAM>(ResLoadString(kCustomSet)));
    if (at < 0)
        at = SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(ResLoadString(kCustomSet)));
    SendMessage(combo, CB_SETCURSEL, static_cast<WPARAM>(at), 0);
}

// The spot functions: the three built in, then the screens of the procedure library, each with
// its atom. The plates' own choice (the first plate's) is selected.
void fillSpotFunctions(HWND dialog, const PSPlateList* plates)
{
    HWND combo = GetDlgItem(dialog, IdSpotFunction);
    SendMessage(combo, CB_RESETCONTENT, 0, 0);
    for (int kind = 0; kind < kLibraryScreenKind; ++kind)
        SendMessage(combo, CB_ADDSTRING, 0,
                    reinterpret_cast<LPARAM>(ResLoadString(kBuiltInSpotFunctions + static_cast<UINT>(kind))));
    PSEnumLibrary(
        PSLibraryScreens,
        [](ATOM atom, const char* name, void* data) {
            HWND list = static_cast<HWND>(data);
            const LRESULT at = SendMessage(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
            if (at >= 0)
                SendMessage(list, CB_SETITEMDATA, static_cast<WPARAM>(at), atom);
            return 1;
        },
        combo);
    const PSPlateEntry& first = plates->entries[0];
    LRESULT chosen = first.screenKind >= 0 && first.screenKind < kLibraryScreenKind ? first.screenKind : 0;
    if (first.screenKind == kLibraryScreenKind) {
        const LRESULT count = SendMessage(combo, CB_GETCOUNT, 0, 0);
        for (LRESULT i = kLibraryScreenKind; i < count; ++i)
            if (SendMessage(combo, CB_GETITEMDATA, static_cast<WPARAM>(i), 0) == first.screenAtom)
                chosen = i;
    }
    SendMessage(combo, CB_SETCURSEL, static_cast<WPARAM>(chosen), 0);
}

// Every plate is screened with the spot function chosen; its entry is the job's advanced screen
// value (0 with none chosen).
WORD storeSpotFunction(HWND dialog, PSPlateList* plates)
{
    const LRESULT chosen = SendDlgItemMessage(dialog, IdSpotFunction, CB_GETCURSEL, 0, 0);
    if (chosen < 0)
        return 0;
    const LONG kind = chosen < kLibraryScreenKind ? static_cast<LONG>(chosen) : kLibraryScreenKind;
    const LONG atom = kind == kLibraryScreenKind
                          ? static_cast<LONG>(SendDlgItemMessage(dialog, IdSpotFunction, CB_GETITEMDATA,
                                                                 static_cast<WPARAM>(chosen), 0))
                          : 0;
    for (DWORD i = 0; i < plates->count; ++i) {
        plates->entries[i].screenKind = kind;
        plates->entries[i].screenAtom = atom;
    }
    return static_cast<WORD>(chosen);
}

void onPlateChosen(HWND dialog, PrintJobBlock* job)
{
    ScreenDialogState& state = screenState();
    const PSPlateList* plates = PrnJobPlates(job);
    int bad = -1;
    if (const UINT message = badValues(plates, &bad)) {
        MessageBox(dialog, ResLoadString(message), job->Title, MB_OK | MB_TASKMODAL | MB_ICONERROR);
        selectPlateRow(dialog, bad);
        return;
    }
    if (state.shownPlate >= 0 && state.shownPlate < static_cast<int>(plates->count)) {
        const PSPlateEntry& shown = plates->entries[state.shownPlate];
        if (shown.screenAngle != state.shownAngle || shown.screenFrequency != state.shownFrequency) {
            // The custom entry lists the device's resolution and the one frequency in use.
            chooseCustomSet(dialog);
            fillResolutions(dialog, job);
            fillScreens(dialog, job, 0);
        }
    }
    fillPlates(dialog, job);
    showPlate(dialog, job);
}

void readField(HWND dialog, PrintJobBlock* job, int id)
{
    PSPlateList* plates = PrnJobPlates(job);
    const int index = selectedPlate(dialog);
    if (!plates || index < 0 || index >= static_cast<int>(plates->count))
        return;
    char text[12] = {};
    GetDlgItemText(dialog, id, text, sizeof text);
    const double value = std::atof(text);
    if (id == IdAngle)
        plates->entries[index].screenAngle =
            static_cast<Angle>(std::clamp(value, -2000.0, 2000.0) * kMicroDegrees);
    else
        plates->entries[index].screenFrequency = static_cast<LONG>(std::clamp(value, -1e6, 1e6));
}

void setOverprint(HWND dialog, PrintJobBlock* job, int id)
{
    PSPlateList* plates = PrnJobPlates(job);
    const int index = selectedPlate(dialog);
    if (!plates || index < 0 || index >= static_cast<int>(plates->count))
        return;
    DWORD& flags = plates->entries[index].flags;
    if (id == IdOverprint)
        PrnSetBits(&flags, kOverprints, PrnDlgChecked(dialog, IdOverprint));
    else
        PrnSetBits(&flags, id == IdOverprintText ? PSPlateTextOverprints : PSPlateGraphicsOverprints,
                   PrnDlgChecked(dialog, id));
    showPlate(dialog, job);
}

BOOL onInit(HWND dialog, PrintJobBlock* job)
{
    PrnDlgAttach(dialog, job);
    PSPlateList* plates = PrnJobPlates(job);
    if (!plates) {
        EndDialog(dialog, IDCANCEL);
        return TRUE;
    }
    ScreenDialogState& state = screenState();
    state.kept = *plates;
    state.shownPlate = -1;
    UiSetDialogFontEx(dialog, 0, FALSE);
    UiCenterOnParent(dialog);
    PrnDlgAddHelpItem(dialog);
    const int tabs[] = {90, 150};
    SendDlgItemMessage(dialog, IdPlates, LB_SETTABSTOPS, 2, reinterpret_cast<LPARAM>(tabs));
    fillSpotFunctions(dialog, plates);
    fillSets(dialog, job);
    fillResolutions(dialog, job);
    if (state.setIndex != 0)
        SendDlgItemMessage(dialog, IdResolutions, CB_SETCURSEL, static_cast<WPARAM>(state.resolutionIndex), 0);
    fillScreens(dialog, job, state.screenIndex);
    fillPlates(dialog, job);
    showPlate(dialog, job);
    PrnDlgNotifyParent(dialog, dialog, kContextScreens);
    return TRUE;
}

BOOL onCommand(HWND dialog, PrintJobBlock* job, int id, WORD code)
{
    ScreenDialogState& state = screenState();
    PSPlateList* plates = PrnJobPlates(job);
    const bool listOpen = (id == IdSets || id == IdResolutions || id == IdScreens) &&
                          SendDlgItemMessage(dialog, id, CB_GETDROPPEDSTATE, 0, 0);
    switch (id) {
    case IDOK: {
        int bad = -1;
        if (badValues(plates, &bad)) {
            MessageBox(dialog, ResLoadString(kBadBoth), job->Title, MB_OK | MB_TASKMODAL | MB_ICONERROR);
            return TRUE;
        }
        const int index = selectedPlate(dialog);
        if (index >= 0 && index == state.shownPlate &&
            (plates->entries[index].screenAngle != state.shownAngle ||
             plates->entries[index].screenFrequency != state.shownFrequency))
            chooseCustomSet(dialog);
        state.setIndex = static_cast<int>(SendDlgItemMessage(dialog, IdSets, CB_GETCURSEL, 0, 0));
        state.resolutionIndex = static_cast<int>(SendDlgItemMessage(dialog, IdResolutions, CB_GETCURSEL, 0, 0));
        state.screenIndex = static_cast<int>(SendDlgItemMessage(dialog, IdScreens, CB_GETCURSEL, 0, 0));
        job->AdvancedScreenValue = storeSpotFunction(dialog, plates);
        EndDialog(dialog, IDOK);
        return TRUE;
    }
    case IDCANCEL:
        *plates = state.kept;
        EndDialog(dialog, IDCANCEL);
        return TRUE;
    case IDHELP:
        return PrnDlgHandleCommon(dialog, WM_SYSCOMMAND, PrnSysMenuHelp, 0, kHelpContext);
    case IdSets:
    case IdResolutions:
    case IdScreens:
        if (code != CBN_SELCHANGE || listOpen)
            return TRUE;
        if (id == IdSets)
            fillResolutions(dialog, job);
        if (id == IdSets || id == IdResolutions)
            fillScreens(dialog, job, 0);
        else
            fillScreens(dialog, job, static_cast<int>(SendDlgItemMessage(dialog, IdScreens, CB_GETCURSEL, 0, 0)));
        fillPlates(dialog, job);
        showPlate(dialog, job);
        return TRUE;
    case IdPlates:
        if (code == LBN_SELCHANGE)
            onPlateChosen(dialog, job);
        return TRUE;
    case IdAngle:
    case IdFrequency:
        if (code == EN_CHANGE)
            readField(dialog, job, id);
        return TRUE;
    case IdOverprint:
    case IdOverprintText:
    case IdOverprintGraphics:
        setOverprint(dialog, job, id);
        return TRUE;
    default:
        return FALSE;
    }
}

} // namespace

INT_PTR SepRunScreenDialog(HWND parent, PrintJobBlock* job)
{
    if (!job || !PrnJobPlates(job))
        return IDCANCEL;
    return DialogBoxParam(ResGetResourceInstance(), MAKEINTRESOURCE(SepScreenTemplate), parent, SepScreenDialogProc,
                          reinterpret_cast<LPARAM>(job));
}

INT_PTR CALLBACK SepScreenDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG)
        return onInit(dialog, reinterpret_cast<PrintJobBlock*>(lParam));
    PrintJobBlock* job = PrnDlgJob(dialog);
    if (!job || !PrnJobPlates(job))
        return FALSE;
    if (message == WM_COMMAND)
        return onCommand(dialog, job, LOWORD(wParam), HIWORD(wParam));
    return PrnDlgHandleCommon(dialog, message, wParam, lParam, kHelpContext);
}

int SepFindBadAngle(const PSPlateList* plates)
{
    int bad = -1;
    for (DWORD i = 0; plates && i < plates->count; ++i)
        if (std::abs(plates->entries[i].screenAngle / kMicroDegrees) > 360.0)
            bad = static_cast<int>(i);
    return bad;
}

int SepFindBadFrequency(const PSPlateList* plates)
{
    int bad = -1;
    for (DWORD i = 0; plates && i < plates->count; ++i)
        if (plates->entries[i].screenFrequency < 0)
            bad = static_cast<int>(i);
    return bad;
}

int SepLoadScreenValues(const char* values, PSPlateList* plates)
{
    double numbers[8];
    const std::string text(values ? values : "", 0, kMaxValueText);
    const char* at = text.c_str();
    for (double& number : numbers) {
        char* end = nullptr;
        number = std::strtod(at, &end);
        if (end == at || !std::isfinite(number) || std::abs(number) > 1e6)
            return 0;
        at = end;
        while (*at == ' ' || *at == ',')
            ++at;
    }
    for (DWORD i = 0; i < plates->count; ++i) {
        const int process = i < kProcessPlates ? static_cast<int>(i) : kProcessPlates - 1;
        double angle = numbers[process], frequency = numbers[kProcessPlates + process];
        if (i >= kProcessPlates) {
            angle = std::floor(angle);
            frequency = std::floor(frequency);
        }
        plates->entries[i].screenAngle = static_cast<Angle>(angle * kMicroDegrees);
        plates->entries[i].screenFrequency = static_cast<LONG>(frequency);
    }
    return 1;
}

void SepLoadDefaultScreens(PSPlateList* plates, LONG frequency)
{
    static const double kAngles[] = {15, 75, 0, 45};
    for (DWORD i = 0; i < plates->count; ++i) {
        plates->entries[i].screenAngle = static_cast<Angle>(kAngles[i < 4 ? i : 3] * kMicroDegrees);
        plates->entries[i].screenFrequency = frequency;
    }
}

bool SepCustomScreensChosen(const PrintJobBlock* job, const PSPlateList* plates)
{
    if (screenState().setIndex != 0 || (job && job->AdvancedScreenValue != 0))
        return true;
    for (DWORD i = 0; plates && i < plates->count; ++i)
        if (plates->entries[i].flags & kOverprints)
            return true;
    return false;
}
