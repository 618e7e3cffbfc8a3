#include "colourui/halftonedialog.h"

#include "controls/nbx.h"
#include "foundation/res.h"
#include "foundation/uiutil.h"
#include "foundation/units.h"
#include "platform/window/controls.h"
#include "platform/window/dialog.h"

#include <cmath>

namespace {

enum : UINT {
    kFirstKindText = 14402, // the three fixed kinds, 14402-14404
    kFrequencyLabelText = 14401,
};
constexpr DWORD kNumberBoxStyle = 48;
constexpr UnitType kPlainNumbers = 16;
constexpr UnitType kDegrees = 11;
constexpr double kMaxFrequency = 1500.0;
constexpr double kMaxAngle = 360.0;
constexpr double kMicroDegrees = 1000000.0;
constexpr int kSpotFunctionKinds = 2;

// The module's state: the provider of the spot functions handed in.
struct HalftoneDialogState {
    ClrSpotFunctionProvider provider{};
};

HalftoneDialogState& halftoneState()
{
    static HalftoneDialogState state;
    return state;
}

ClrHalftoneDialogData* dialogData(HWND dialog)
{
    return reinterpret_cast<ClrHalftoneDialogData*>(::GetWindowLongPtr(dialog, DWLP_USER));
}

struct ListFill {
    HWND list;
    std::vector<ATOM>* atoms;
};

int addSpotFunction(ATOM atom, const char* name, void* data)
{
    auto* fill = static_cast<ListFill*>(data);
    ::SendMessage(fill->list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name != nullptr ? name : ""));
    fill->atoms->push_back(atom);
    return 1;
}

void showValues(HWND dialog, const ClrHalftoneScreen& screen)
{
    NbxSetValue(dialog, IDC_HALFTONE_FREQUENCY, screen.frequency, kPlainNumbers);
    NbxSetValue(dialog, IDC_HALFTONE_ANGLE, UnitToInternal(kDegrees, 0, screen.angle / kMicroDegrees), kDegrees);
}

// The list's first entry stands for the default screen: it resets the working copy at once and
// leaves nothing to edit.
void ClrHalftoneSelect(HWND dialog, ClrHalftoneDialogData* data)
{
    const LRESULT selection = ::SendDlgItemMessage(dialog, IDC_HALFTONE_LIST, LB_GETCURSEL, 0, 0);
    if (selection == 0) {
        ClrHalftoneSetDefaults(&data->screen);
        showValues(dialog, data->screen);
    }
    for (int id = IDC_HALFTONE_FREQUENCY; id <= IDC_HALFTONE_GROUP; ++id)
        ::EnableWindow(::GetDlgItem(dialog, id), selection != 0);
}

void ClrHalftoneInit(HWND dialog, ClrHalftoneDialogData* data)
{
    UiSetDialogFontEx(dialog, 0, data->look3d);
    const ClrHalftoneScreen& screen = data->screen;
    NbxSetup(dialog, IDC_HALFTONE_FREQUENCY, kNumberBoxStyle, 0, 0, 0, nullptr);
    NbxSetup(dialog, IDC_HALFTONE_ANGLE, kNumberBoxStyle, 0, 0, 0, nullptr);
    NbxSetRange(dialog, IDC_HALFTONE_FREQUENCY, 0, kMaxFrequency, screen.frequency, nullptr, kPlainNumbers, 0.0, 1.0,
                kPlainNumbers);
    NbxSetRange(dialog, IDC_HALFTONE_ANGLE, UnitToInternal(kDegrees, 0, -kMaxAngle),
                UnitToInternal(kDegrees, 0, kMaxAngle), UnitToInternal(kDegrees, 0, screen.angle / kMicroDegrees),
                nullptr, kDegrees, 0.0, 1.0, kDegrees);
    NbxSetPrecision(dialog, IDC_HALFTONE_ANGLE, 1);
    ::SetDlgItemText(dialog, IDC_HALFTONE_FREQUENCY_LABEL, ResLoadString(kFrequencyLabelText));

    HWND list = ::GetDlgItem(dialog, IDC_HALFTONE_LIST);
    for (UINT kind = 0; kind < ClrHalftoneFixedKinds; ++kind)
        ::SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(ResLoadString(kFirstKindText + kind)));
    data->spotFunctions.clear();
    if (halftoneState().provider.enumerate != nullptr) {
        ListFill fill{list, &data->spotFunctions};
        halftoneState().provider.enumerate(kSpotFunctionKinds, &addSpotFunction, &fill);
    }
    int selection = -1;
    if (screen.kind < ClrHalftoneFixedKinds) {
        selection = screen.kind;
    } else if (screen.kind == ClrHalftoneSpotFunction) {
        for (size_t i = 0; i < data->spotFunctions.size(); ++i) {
            if (data->spotFunctions[i] == screen.spotFunction) {
                selection = static_cast<int>(ClrHalftoneFixedKinds + i);
                break;
            }
        }
    }
    ::SendMessage(list, LB_SETCURSEL, static_cast<WPARAM>(selection), 0);
    ClrHalftoneSelect(dialog, data);

    UiCenterOnParent(dialog);
    ::SendMessage(::GetParent(dialog), CLR_DIALOG_NOTIFY, reinterpret_cast<WPARAM>(dialog),
                  CLR_HALFTONE_NOTIFY_VALUE);
}

void ClrHalftoneRead(HWND dialog, ClrHalftoneDialogData* data)
{
    ClrHalftoneScreen& screen = data->screen;
    double frequency = std::trunc(NbxGetValue(dialog, IDC_HALFTONE_FREQUENCY, kPlainNumbers));
    if (frequency < 0)
        frequency = 0;
    if (frequency > kMaxFrequency)
        frequency = kMaxFrequency;
    screen.frequency = static_cast<WORD>(frequency);
    const double degrees = UnitFromInternal(kDegrees, 0, NbxGetValue(dialog, IDC_HALFTONE_ANGLE, kDegrees));
    screen.angle = static_cast<LONG>(std::round(degrees * kMicroDegrees));

    const LRESULT selection = ::SendDlgItemMessage(dialog, IDC_HALFTONE_LIST, LB_GETCURSEL, 0, 0);
    if (selection >= 0 && selection < ClrHalftoneFixedKinds) {
        screen.kind = static_cast<WORD>(selection);
    } else if (selection >= ClrHalftoneFixedKinds) {
        const size_t index = static_cast<size_t>(selection - ClrHalftoneFixedKinds);
        if (index < data->spotFunctions.size()) {
            screen.kind = ClrHalftoneSpotFunction;
            screen.spotFunction = data->spotFunctions[index];
        }
    }
}

} // namespace

void ClrSetSpotFunctionProvider(const ClrSpotFunctionProvider* provider)
{
    halftoneState().provider = provider != nullptr ? *provider : ClrSpotFunctionProvider{};
}

void ClrAcquireSpotFunctions()
{
    if (halftoneState().provider.acquire != nullptr)
        halftoneState().provider.acquire();
}

void ClrReleaseSpotFunctions()
{
    if (halftoneState().provider.release != nullptr)
        halftoneState().provider.release();
}

void ClrHalftoneSetDefaults(ClrHalftoneScreen* screen)
{
    if (screen == nullptr)
        return;
    screen->kind = 0;
    screen->value = 0.0f;
    screen->angle = CLR_HALFTONE_DEFAULT_ANGLE;
    screen->frequency = CLR_HALFTONE_DEFAULT_FREQUENCY;
    screen->spotFunction = 0;
}

INT_PTR CALLBACK ClrHalftoneDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    ClrHalftoneDialogData* data = dialogData(dialog);
    switch (message) {
    case WM_INITDIALOG:
        data = reinterpret_cast<ClrHalftoneDialogData*>(lParam);
        ::SetWindowLongPtr(dialog, DWLP_USER, lParam);
        if (data != nullptr)
            ClrHalftoneInit(dialog, data);
        return TRUE;
    case WM_COMMAND:
        if (data == nullptr)
            return FALSE;
        switch (LOWORD(wParam)) {
        case IDC_HALFTONE_LIST:
            if (HIWORD(wParam) == LBN_SELCHANGE)
                ClrHalftoneSelect(dialog, data);
            return TRUE;
        case IDOK:
            ClrHalftoneRead(dialog, data);
            ::EndDialog(dialog, IDOK);
            return TRUE;
        case IDCANCEL:
            ::EndDialog(dialog, IDCANCEL);
            return TRUE;
        default:
            return FALSE;
        }
    case WM_DESTROY:
        ::SendMessage(::GetParent(dialog), CLR_DIALOG_NOTIFY, reinterpret_cast<WPARAM>(dialog), 0);
        return FALSE;
    default:
        if (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC)
            return reinterpret_cast<INT_PTR>(UiCtlColor3D(message, wParam, lParam, data != nullptr && data->look3d));
        return FALSE;
    }
}

INT_PTR ClrHalftoneScreenDialog(HWND owner, ClrHalftoneScreen* screen, LPARAM, BOOL look3d)
{
    if (screen == nullptr)
        return 0;
    ClrHalftoneDialogData data;
    data.screen = *screen;
    data.look3d = look3d;
    const INT_PTR result = ::DialogBoxParam(ResGetResourceInstance(), MAKEINTRESOURCE(CLR_HALFTONE_DIALOG_ID), owner,
                                            &ClrHalftoneDialogProc, reinterpret_cast<LPARAM>(&data));
    // A cancelled dialog leaves the record alone, even after the first entry reset the copy.
    if (result != IDOK)
        return 0;
    *screen = data.screen;
    return 1;
}
