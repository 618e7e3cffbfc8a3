// Context help of the filter dialogs through the services table a filter request carries, and
// the byte counts of their size lines.
#include "filters/ui/ui_internal.h"

#include "filters/fltservices.h"
#include "filters/ui/fltdialogs.h"
#include "filters/ui/fltdlgids.h"
#include "foundation/help.h"
#include "foundation/res.h"

#include <cstdio>

LRESULT FilterDialogHelp(const FilterRequest* request, UINT message, WPARAM wParam, LPARAM lParam, UINT templateId)
{
    const FilterServiceTable* services = request && request->services ? request->services : nullptr;
    if (!services) return 0;
    char helpFile[MAX_PATH] = {};
    HelpGetAppHelpFile(helpFile, sizeof helpFile);
    HMODULE module = ResGetResourceInstance();
    if (message == WM_HELP)
        services->HelpOnWmHelp(module, helpFile, 0, reinterpret_cast<const tagHELPINFO*>(lParam), templateId);
    else if (message == WM_CONTEXTMENU)
        services->HelpOnContextMenu(module, helpFile, reinterpret_cast<HWND>(wParam), static_cast<DWORD>(lParam),
                                    templateId);
    return 0;
}

std::string FilterByteText(DWORD bytes)
{
    char number[16] = {};
    FltMgrFormatNumber(bytes, number);
    const char* word = ResLoadString(IDS_FLT_BYTES);
    char text[64] = {};
    std::snprintf(text, sizeof text, "%s %s", number, word ? word : "");
    return text;
}
