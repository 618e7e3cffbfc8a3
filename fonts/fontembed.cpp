// Installing embedded fonts: a resource's font rebuilt by the TrueType builder from the
// workspace's player, written to a private temporary file and registered with the platform for
// this process only; records shared by the installs of one font id.

#include "fonts/fontembed.h"
#include "fonts/fontembed_internal.h"

#include "fonts/fontplayer.h"
#include "fonts/ttbuilder.h"
#include "platform/gdi/dcscope.h"
#include "platform/gdi/font.h"
#include "platform/gdi/gdi.h"
#include "platform/system/codepage.h"
#include "platform/system/files.h"
#include "platform/window/window.h"
#include "platform/window/winuser.h"

#include <cstring>
#include <vector>

namespace {

// The TrueType builder's output on an open file handle.
const TtOutput kFileOutput = {
    [](const uint8_t* bytes, uint32_t count, void* user) {
        DWORD written = 0;
        return WriteFile(static_cast<HANDLE>(user), bytes, count, &written, nullptr) && written == count ? 0 : -1;
    },
    [](uint32_t offset, void* user) {
        return SetFilePointer(static_cast<HANDLE>(user), static_cast<LONG>(offset), nullptr, FILE_BEGIN) ==
                       INVALID_SET_FILE_POINTER
                   ? 1
                   : 0;
    },
    [](void* user) { return static_cast<uint32_t>(SetFilePointer(static_cast<HANDLE>(user), 0, nullptr, FILE_CURRENT)); },
};

// Ends the enumeration at the first style of the family that matches the font information.
int CALLBACK matchStyle(const LOGFONTA*, const TEXTMETRICA* metrics, DWORD, LPARAM lParam)
{
    const auto& info = *reinterpret_cast<const FontEmbedFontInfo*>(lParam);
    return metrics->tmCharSet == info.charSet && metrics->tmItalic == info.italic &&
                   metrics->tmPitchAndFamily == info.pitchAndFamily && metrics->tmWeight == info.weight
               ? 0
               : 1;
}

// Builds the player's current font into a new private temporary file; its name in path. False
// on any failure, the file then gone.
bool buildTempFile(FontPlayer* player, char (&path)[260])
{
    char folder[MAX_PATH] = {};
    if (GetTempPath(sizeof folder, folder) == 0 || GetTempFileName(folder, "TTF", 0, path) == 0)
        return false;
    HANDLE file = CreateFile(path, GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    const bool ok = file != INVALID_HANDLE_VALUE && TtBuildFont(player, kFileOutput, file) == kTtOk;
    if (file != INVALID_HANDLE_VALUE)
        CloseHandle(file);
    if (!ok)
        DeleteFile(path);
    return ok;
}

// The platform forgets the record's font and its file goes.
void uninstall(FontEmbedInstalled* record)
{
    RemoveFontResource(record->ttfPath);
    DeleteFile(record->ttfPath);
    record->ttfPath[0] = '\0';
    SendMessage(HWND_BROADCAST, WM_FONTCHANGE, 0, 0);
}

// Makes the resource's font current in the player: its first font, or the one of the override
// font id. False when there is none.
bool selectFont(FontPlayer* player, int resourceIndex, const char* overrideFontId)
{
    if (FontPlayerSelectResource(player, resourceIndex) != kFpOk)
        return false;
    const int count = FontPlayerGetFontCount(player);
    for (int font = 0; font < count; ++font) {
        FontSpecs specs = {};
        if (FontPlayerSetFont(player, font) != kFpOk || FontPlayerGetFontSpecs(player, nullptr, &specs, nullptr) != kFpOk)
            return false;
        if (!overrideFontId || (specs.fontId && std::strcmp(specs.fontId, overrideFontId) == 0))
            return true;
    }
    return false;
}

// Builds the current font and registers it under the record. kFeOk or kFeInstallFailed, with
// nothing left behind on failure.
int installCurrent(FontPlayer* player, FontEmbedInstalled* record)
{
    if (!buildTempFile(player, record->ttfPath))
        return kFeInstallFailed;
    if (AddFontResource(record->ttfPath) <= 0) {
        DeleteFile(record->ttfPath);
        record->ttfPath[0] = '\0';
        return kFeInstallFailed;
    }
    SendMessage(HWND_BROADCAST, WM_FONTCHANGE, 0, 0);
    return kFeOk;
}

// Takes the record at index out of the workspace's list; the later ones move down a place.
void unlist(FontEmbedWorkspace* ws, uint32_t index)
{
    MemHandle* installed = FontEmbedList(ws->installed);
    --ws->installedCount;
    for (uint32_t i = index; i < ws->installedCount; ++i) {
        installed[i] = installed[i + 1];
        static_cast<FontEmbedInstalled*>(MemLock(installed[i], 0))->index = static_cast<uint16_t>(i);
    }
}

// The workspace's installed record of a font id that was installed here, or 0.
MemHandle findInstalled(const FontEmbedWorkspace* ws, const char* fontId)
{
    const MemHandle* installed = FontEmbedList(ws->installed);
    for (uint32_t i = 0; i < ws->installedCount; ++i) {
        const auto* record = static_cast<const FontEmbedInstalled*>(MemLock(installed[i], 0));
        if (record && !record->alreadyPresent && std::strcmp(record->fontId, fontId) == 0)
            return installed[i];
    }
    return 0;
}

} // namespace

int FontEmbedFaceExists(MemHandle workspace)
{
    FontEmbedWorkspace* ws = FontEmbedLockWorkspace(workspace);
    if (!ws)
        return 0;
    ws->faceFound = 0;
    const FontEmbedFontInfo info = ws->fontInfo;
    bool found = false;
    if (info.face[0]) {
        DcWindow dc(ws->window);
        found = dc.dc() && EnumFontFamilies(dc.dc(), info.face, matchStyle, reinterpret_cast<LPARAM>(&info)) == 0;
    }
    ws = FontEmbedLockWorkspace(workspace);
    ws->faceFound = found ? 1 : 0;
    return ws->faceFound;
}

MemHandle FontEmbedInstallFont(MemHandle workspace, MemHandle resource, const char* overrideFontId)
{
    FontEmbedWorkspace* ws = FontEmbedLockWorkspace(workspace);
    if (!ws)
        return 0;
    const FontEmbedResource* source = FontEmbedLockResource(ws, resource);
    if (!source) {
        ws->error = kFeBadResource;
        return 0;
    }
    const int resourceIndex = source->index;
    FontEmbedLockAll(ws);
    // The player, the font and its information; a resource the player cannot serve installs
    // nothing.
    FontSpecs specs = {};
    const bool selected = FontEmbedOpenPlayer(workspace) == kFpOk &&
                          selectFont(FontEmbedGetPlayer(workspace), resourceIndex, overrideFontId) &&
                          FontPlayerGetFontSpecs(FontEmbedGetPlayer(workspace), nullptr, &specs, nullptr) == kFpOk;
    ws = FontEmbedLockWorkspace(workspace);
    if (!selected) {
        FontEmbedUnlockAll(ws);
        ws->error = kFeBadResource;
        return 0;
    }
    FontPlayer* player = ws->player;
    (void)FontEmbedGetFontInfo(player, &ws->fontInfo);
    char fontId[80] = {};
    lstrcpyn(fontId, specs.fontId ? specs.fontId : "", sizeof fontId);

    // A font id installed before is installed afresh into its record, one use more.
    MemHandle handle = findInstalled(ws, fontId);
    const bool reused = handle != 0;
    if (!reused)
        handle = MemAlloc(0, 0, sizeof(FontEmbedInstalled));
    auto* record = static_cast<FontEmbedInstalled*>(MemLock(handle, 0));
    ws = FontEmbedLockWorkspace(workspace);
    if (!record) {
        FontEmbedUnlockAll(ws);
        ws->error = kFeNoRecord;
        return 0;
    }
    if (reused)
        uninstall(record);
    lstrcpyn(record->fontId, fontId, sizeof record->fontId);
    lstrcpyn(record->face, ws->fontInfo.face[0] ? ws->fontInfo.face : fontId, sizeof record->face);
    int result = kFeOk;
    if (FontEmbedFaceExists(workspace)) {
        record->alreadyPresent = 1;
        record->useCount = 1;
    } else {
        record->alreadyPresent = 0;
        record->useCount = static_cast<uint16_t>(reused ? record->useCount + 1 : 1);
        result = installCurrent(player, record);
    }
    ws = FontEmbedLockWorkspace(workspace);
    FontEmbedUnlockAll(ws);
    if (result == kFeOk && !reused &&
        !FontEmbedAppend(&ws->installed, &ws->installedCapacity, ws->installedCount, handle))
        result = kFeNoRecord;
    if (result != kFeOk) {
        // A reused record whose font could not come back leaves the list: its files are gone.
        if (reused)
            unlist(ws, record->index);
        MemFree(handle);
        ws->error = result;
        return 0;
    }
    if (!reused)
        record->index = static_cast<uint16_t>(ws->installedCount++);
    return handle;
}

int FontEmbedReleaseFont(MemHandle workspace, MemHandle installed)
{
    FontEmbedWorkspace* ws = FontEmbedLockWorkspace(workspace);
    if (!ws)
        return kFeBadWorkspace;
    auto* record = static_cast<FontEmbedInstalled*>(MemLock(installed, 0));
    if (!record || installed == 0 || MemSize(installed) != sizeof(FontEmbedInstalled) ||
        record->index >= ws->installedCount || FontEmbedList(ws->installed)[record->index] != installed) {
        ws->error = kFeBadRecord;
        return kFeOk;
    }
    if (record->useCount > 1) {
        --record->useCount;
        return kFeOk;
    }
    unlist(ws, record->index);
    if (!record->alreadyPresent)
        uninstall(record);
    MemFree(installed);
    return kFeOk;
}
