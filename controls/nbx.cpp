// The number box's window class and flat entry points.
#include "controls/nbx.h"

#include "platform/framework/app.h"

namespace {

// What every number box shares: the count of users of the registered classes.
struct NbxModule {
    int nbxClassUsers = 0;
};

NbxModule& nbxModule()
{
    static NbxModule state;
    return state;
}

// The class's procedure: the first message of a window makes its object, which takes the
// window over; the framework's procedure handles everything from then on.
LRESULT CALLBACK nbxWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    WNumbox* box = new WNumbox;
    box->AttachAndSubclass(hWnd);
    box->m_pfnSuper = &::DefWindowProc;
    return AfxWndProc(hWnd, message, wParam, lParam);
}

} // namespace

ATOM NbxRegisterClass()
{
    ++nbxModule().nbxClassUsers;
    HINSTANCE hInstance = AfxGetResourceHandle();
    WNDCLASS wc{};
    if (::GetClassInfo(hInstance, kNumboxClassName, &wc))
        return wc.lpfnWndProc == &nbxWndProc ? TRUE : FALSE;
    wc = WNDCLASS{};
    wc.style = CS_VREDRAW | CS_HREDRAW | CS_PARENTDC;
    wc.lpfnWndProc = &nbxWndProc;
    wc.hInstance = hInstance;
    wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1));
    wc.lpszClassName = kNumboxClassName;
    return ::RegisterClass(&wc);
}

BOOL NbxUnregisterClass()
{
    if (nbxModule().nbxClassUsers > 0 && --nbxModule().nbxClassUsers == 0)
        ::UnregisterClass(kNumboxClassName, AfxGetResourceHandle());
    return TRUE;
}

WNumbox* NbxFromItem(HWND dialog, int id)
{
    CWnd* pWnd = CWnd::FromHandlePermanent(::GetDlgItem(dialog, id));
    if (pWnd == nullptr || !pWnd->IsKindOf(RUNTIME_CLASS(WNumbox)))
        return nullptr;
    return static_cast<WNumbox*>(pWnd);
}

BOOL NbxSetup(HWND dialog, int id, DWORD style, int captionId, int unitsLabelId, int comboId,
              NbxValidateProc callback)
{
    WNumbox* box = NbxFromItem(dialog, id);
    return box != nullptr ? box->Setup(nullptr, style, captionId, unitsLabelId, comboId, callback) : FALSE;
}

BOOL NbxSetRange(HWND dialog, int id, double minimum, double maximum, double value, const UnitType* units,
                 UnitType unit, double scale, double increment, UnitType convertUnit)
{
    WNumbox* box = NbxFromItem(dialog, id);
    return box != nullptr ? box->SetRange(minimum, maximum, value, units, unit, scale, increment, convertUnit) : FALSE;
}

BOOL NbxSetValue(HWND dialog, int id, double value, UnitType unit)
{
    WNumbox* box = NbxFromItem(dialog, id);
    return box != nullptr ? box->SetValue(value, unit) : FALSE;
}

double NbxGetValue(HWND dialog, int id, UnitType unit)
{
    WNumbox* box = NbxFromItem(dialog, id);
    return box != nullptr ? box->GetValue(unit) : 0.0;
}

BOOL NbxSetScaleUnitFromCombo(HWND dialog, int id, int comboId, double resolution)
{
    WNumbox* box = NbxFromItem(dialog, id);
    if (box == nullptr)
        return FALSE;
    box->SetScale(WNumbox::SCALE_RESOLUTION, resolution);
    return box->SetUnitFromCombo(comboId);
}

BOOL NbxSetScaleUnit(HWND dialog, int id, UnitType unit, double resolution)
{
    WNumbox* box = NbxFromItem(dialog, id);
    if (box == nullptr)
        return FALSE;
    box->SetScale(WNumbox::SCALE_RESOLUTION, resolution);
    return box->SetUnit(unit);
}

UnitType NbxGetUnit(HWND dialog, int id)
{
    WNumbox* box = NbxFromItem(dialog, id);
    return box != nullptr ? box->GetUnit() : 0;
}

void NbxSetMaximum(HWND dialog, int id, double value, UnitType unit)
{
    if (WNumbox* box = NbxFromItem(dialog, id))
        box->SetMaximum(value, unit);
}

void NbxEnable(HWND dialog, int id, BOOL enable)
{
    if (WNumbox* box = NbxFromItem(dialog, id))
        box->Enable(enable);
}

BOOL NbxShow(HWND dialog, int id, int cmdShow)
{
    WNumbox* box = NbxFromItem(dialog, id);
    return box != nullptr ? box->Show(cmdShow) : FALSE;
}

void NbxSetPrecision(HWND dialog, int id, int decimals)
{
    if (WNumbox* box = NbxFromItem(dialog, id))
        box->SetPrecision(decimals);
}

void NbxLimitText(HWND dialog, int id, int count)
{
    if (WNumbox* box = NbxFromItem(dialog, id))
        box->LimitText(count);
}
