// AddFontResource and RemoveFontResource: font files known to this process only.

#include "platform/gdi/fontengine.h"

#include "platform/system/paths.h"

int AddFontResourceEx(LPCSTR fileName, DWORD, LPVOID)
{
    std::string path = platform::PathToHost(fileName);
    if (path.empty()) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    int added = platform::FontAddPrivateFile(path);
    if (added == 0)
        SetLastError(ERROR_FILE_NOT_FOUND);
    return added;
}

int AddFontResource(LPCSTR fileName)
{
    return AddFontResourceEx(fileName, 0, nullptr);
}

BOOL RemoveFontResourceEx(LPCSTR fileName, DWORD, LPVOID)
{
    std::string path = platform::PathToHost(fileName);
    if (path.empty() || !platform::FontRemovePrivateFile(path)) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return FALSE;
    }
    return TRUE;
}

BOOL RemoveFontResource(LPCSTR fileName)
{
    return RemoveFontResourceEx(fileName, 0, nullptr);
}
