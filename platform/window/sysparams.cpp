// System metrics of a fixed classic scheme at 96 dots per inch (so layouts are the same on
// every machine), the system parameters the program reads or writes, and beeps.
#include "platform/window/wnd_internal.h"

#include "platform/gdi/dc.h"
#include "platform/window/display.h"
#include "platform/window/testhooks.h"

namespace platform {

namespace {

struct Parameters {
    BOOL beep = TRUE;
    BOOL screenSaveActive = FALSE; // remembered only: there is no screen saver to switch
    UINT screenSaveTimeout = 900;
};

Parameters& parameters()
{
    static Parameters p;
    return p;
}

std::vector<UINT>& beeps()
{
    static std::vector<UINT> b;
    return b;
}

} // namespace

const std::vector<UINT>& WinTestBeeps()
{
    return beeps();
}

void WndTestClearBeeps()
{
    beeps().clear();
}

} // namespace platform

using namespace platform;

int GetSystemMetrics(int index)
{
    int width = GdiScreen().width;
    int height = GdiScreen().height;
    switch (index) {
    case SM_CXSCREEN:
    case SM_CXFULLSCREEN:
    case SM_CXVIRTUALSCREEN: return width;
    case SM_CYSCREEN:
    case SM_CYVIRTUALSCREEN: return height;
    case SM_CYFULLSCREEN: return height - 19;
    case SM_CXVSCROLL:
    case SM_CYHSCROLL:
    case SM_CYVSCROLL:
    case SM_CXHSCROLL:
    case SM_CYVTHUMB:
    case SM_CXHTHUMB: return 16;
    case SM_CYCAPTION:
    case SM_CYMENU: return 19;
    case SM_CXBORDER:
    case SM_CYBORDER: return 1;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME: return 3;
    case SM_CXFRAME:
    case SM_CYFRAME: return 4;
    case SM_CXEDGE:
    case SM_CYEDGE: return 2;
    case SM_CXICON:
    case SM_CYICON:
    case SM_CXCURSOR:
    case SM_CYCURSOR: return 32;
    case SM_CXSMICON:
    case SM_CYSMICON: return 16;
    case SM_CXSIZE:
    case SM_CYSIZE:
    case SM_CXMENUSIZE:
    case SM_CYMENUSIZE: return 18;
    case SM_CYSMCAPTION: return 15;
    case SM_CXSMSIZE: return 12;
    case SM_CYSMSIZE: return 14;
    case SM_CXMIN:
    case SM_CXMINTRACK: return 112;
    case SM_CYMIN:
    case SM_CYMINTRACK: return 27;
    case SM_CXMAXTRACK: return width + 12;
    case SM_CYMAXTRACK: return height + 12;
    case SM_CXMAXIMIZED: return width + 8;
    case SM_CYMAXIMIZED: return height + 8;
    case SM_CXMINIMIZED:
    case SM_CXMINSPACING: return 160;
    case SM_CYMINIMIZED:
    case SM_CYMINSPACING: return 24;
    case SM_CXDOUBLECLK:
    case SM_CYDOUBLECLK:
    case SM_CXDRAG:
    case SM_CYDRAG: return 4;
    case SM_CXICONSPACING:
    case SM_CYICONSPACING: return 75;
    case SM_CXMENUCHECK:
    case SM_CYMENUCHECK: return 13;
    case SM_MOUSEPRESENT:
    case SM_MOUSEWHEELPRESENT:
    case SM_CMONITORS: return 1;
    case SM_CMOUSEBUTTONS: return 3;
    default: return 0; // SM_DBCSENABLED, SM_SWAPBUTTON, SM_DEBUG ...
    }
}

BOOL SystemParametersInfo(UINT action, UINT param, LPVOID data, UINT winIni)
{
    Parameters& p = parameters();
    auto setBool = [&](BOOL value) {
        if (!data)
            return FALSE;
        *static_cast<BOOL*>(data) = value;
        return TRUE;
    };
    BOOL ok = TRUE;
    bool changed = false;
    switch (action) {
    case SPI_GETBEEP: ok = setBool(p.beep); break;
    case SPI_SETBEEP: p.beep = param ? TRUE : FALSE; changed = true; break;
    case SPI_GETSCREENSAVEACTIVE: ok = setBool(p.screenSaveActive); break;
    case SPI_SETSCREENSAVEACTIVE: p.screenSaveActive = param ? TRUE : FALSE; changed = true; break;
    case SPI_GETSCREENSAVETIMEOUT:
        if (!data)
            return FALSE;
        *static_cast<int*>(data) = static_cast<int>(p.screenSaveTimeout);
        break;
    case SPI_SETSCREENSAVETIMEOUT: p.screenSaveTimeout = param; changed = true; break;
    case SPI_GETWORKAREA:
        if (!data)
            return FALSE;
        *static_cast<RECT*>(data) = RECT{0, 0, GdiScreen().width, GdiScreen().height};
        break;
    case SPI_GETDRAGFULLWINDOWS: ok = setBool(TRUE); break;
    case SPI_GETSHOWSOUNDS: ok = setBool(FALSE); break;
    case SPI_GETKEYBOARDCUES: ok = setBool(TRUE); break;
    case SPI_GETMENUDROPALIGNMENT: ok = setBool(FALSE); break;
    case SPI_GETWHEELSCROLLLINES:
        if (!data)
            return FALSE;
        *static_cast<UINT*>(data) = 3;
        break;
    case SPI_GETBORDER:
    case SPI_GETKEYBOARDDELAY:
    case SPI_GETKEYBOARDSPEED:
        if (!data)
            return FALSE;
        *static_cast<int*>(data) = action == SPI_GETKEYBOARDSPEED ? 31 : 1;
        break;
    case SPI_SETDOUBLECLICKTIME: SetDoubleClickTime(param); changed = true; break;
    default: SetLastError(ERROR_INVALID_PARAMETER); return FALSE;
    }
    if (ok && changed && (winIni & SPIF_SENDCHANGE))
        SendMessage(HWND_BROADCAST, WM_SETTINGCHANGE, action, 0);
    return ok;
}

BOOL MessageBeep(UINT type)
{
    beeps().push_back(type);
    if (parameters().beep)
        if (DisplayDriver* driver = WinGetDisplayDriver())
            driver->beep();
    return TRUE;
}
