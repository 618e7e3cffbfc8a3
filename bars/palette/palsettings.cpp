#include "bars/palette/palsettings.h"

#include "bars/uiappinfo.h"
#include "platform/framework/frameworkids.h"
#include "platform/system/profile.h"

#include <cstdio>
#include <cstdlib>

namespace {

constexpr const char* kSection = "Palette Properties";
constexpr DWORD kTextSize = 255;

int readText(const PaletteProfilePath& path, const char* key, const char* defaultValue)
{
    char text[kTextSize + 1] = {};
    GetPrivateProfileString(kSection, key, defaultValue, text, kTextSize, path.profileFile.c_str());
    return std::atoi(text);
}

int readInt(const PaletteProfilePath& path, const char* key, int defaultValue)
{
    return static_cast<int>(GetPrivateProfileInt(kSection, key, defaultValue, path.profileFile.c_str()));
}

BOOL writeText(const PaletteProfilePath& path, const char* key, const char* text)
{
    return WritePrivateProfileString(kSection, key, text, path.profileFile.c_str());
}

BOOL writeInt(const PaletteProfilePath& path, const char* key, int value)
{
    char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    return writeText(path, key, text);
}

} // namespace

PaletteProfilePath::PaletteProfilePath()
{
    if (const UiAppInfoRecord* info = UiGetAppInfo()) {
        profileFile = info->profileFile.substr(0, 255);
        programDir = info->programDir.substr(0, 255);
    }
}

BOOL PalSettingsExist(const PaletteProfilePath& path)
{
    char rows[kTextSize + 1] = {};
    char dock[kTextSize + 1] = {};
    GetPrivateProfileString(kSection, "RowsColsDocked", "", rows, kTextSize, path.profileFile.c_str());
    GetPrivateProfileString(kSection, "DockPosition", "", dock, kTextSize, path.profileFile.c_str());
    return rows[0] != '\0' && dock[0] != '\0';
}

BOOL PalSettingsRead(const PaletteProfilePath& path, PaletteSettings* settings)
{
    char bottom[16];
    std::snprintf(bottom, sizeof bottom, "%u", static_cast<unsigned>(AFX_IDW_DOCKBAR_BOTTOM));
    settings->rowsDocked = readText(path, "RowsColsDocked", "1");
    settings->showNullFill = readText(path, "ShowNullFill", "1");
    settings->wells = readText(path, "Use3DWells", "1");
    settings->largeSwatches = readText(path, "Large Swatches", "0");
    settings->dockPosition = static_cast<UINT>(readText(path, "DockPosition", bottom));
    settings->floatX = readText(path, "XFloatPos", "1");
    settings->floatY = readText(path, "YFloatPos", "1");
    settings->floatRows = readText(path, "FloatRows", "1");
    settings->floatColumns = readText(path, "FloatCols", "1");
    settings->popupMenu = readText(path, "DisplayPopupMenu", "0");
    settings->show = readInt(path, "ShowOnScreenPalette", 1);
    settings->firstCell = readInt(path, "OSPCelStartIndex", 0);
    settings->orientation = readInt(path, "OSPaletteOrientation", 4);
    return TRUE;
}

BOOL PalSettingsWrite(const PaletteProfilePath& path, const PaletteSettings& settings)
{
    char dock[16];
    std::snprintf(dock, sizeof dock, "%u", settings.dockPosition);
    BOOL ok = writeInt(path, "RowsColsDocked", settings.rowsDocked);
    ok &= writeInt(path, "ShowNullFill", settings.showNullFill);
    ok &= writeInt(path, "Use3DWells", settings.wells);
    ok &= writeInt(path, "Large Swatches", settings.largeSwatches);
    ok &= writeText(path, "DockPosition", dock);
    ok &= writeInt(path, "XFloatPos", settings.floatX);
    ok &= writeInt(path, "YFloatPos", settings.floatY);
    ok &= writeInt(path, "FloatRows", settings.floatRows);
    ok &= writeInt(path, "FloatCols", settings.floatColumns);
    ok &= writeInt(path, "DisplayPopupMenu", settings.popupMenu);
    ok &= writeInt(path, "ShowOnScreenPalette", settings.show);
    ok &= writeInt(path, "OSPCelStartIndex", settings.firstCell);
    ok &= writeInt(path, "OSPaletteOrientation", settings.orientation);
    return ok ? TRUE : FALSE;
}
