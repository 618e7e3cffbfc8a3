// Installing embedded fonts: player, TrueType builder, a private temporary file and the
// platform's per-process font registration.

#include "fonts/fontembed.h"

#include "fonts/fontplayer.h"
#include "fonts/pfrformat.h"
#include "fonts/ttbuilder.h"
#include "platform/gdi/font.h"
#include "platform/gdi/gdi.h"
#include "platform/system/files.h"
#include "platform/window/window.h"
#include "platform/window/winuser.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

int collectFile(const uint8_t* bytes, uint32_t count, void* user)
{
    auto& file = *static_cast<std::vector<uint8_t>*>(user);
    file.insert(file.end(), bytes, bytes + count);
    return 0;
}

int CALLBACK noteFace(const LOGFONTA*, const TEXTMETRICA*, DWORD, LPARAM lParam)
{
    *reinterpret_cast<bool*>(lParam) = true;
    return 0;
}

// Whether the platform already lists a family of this name.
bool faceExists(const char* face)
{
    HDC hdc = CreateCompatibleDC(nullptr);
    if (!hdc)
        return false;
    bool found = false;
    EnumFontFamilies(hdc, face, noteFace, reinterpret_cast<LPARAM>(&found));
    DeleteDC(hdc);
    return found;
}

// The face name of the font's auxiliary data, empty without one.
std::string auxFace(const FontSpecs& specs)
{
    const uint8_t* body = nullptr;
    uint32_t size = 0;
    if (!pfr::FindAuxRecord(specs.auxData, specs.auxSize, pfr::kAuxFaceName, &body, &size))
        return std::string();
    return std::string(reinterpret_cast<const char*>(body), strnlen(reinterpret_cast<const char*>(body), size));
}

// Writes the file into a new private temporary file; its name in path. False on any failure,
// the file then gone.
bool writeTempFile(const std::vector<uint8_t>& bytes, char (&path)[260])
{
    char folder[MAX_PATH] = {};
    if (GetTempPath(sizeof folder, folder) == 0 || GetTempFileName(folder, "TTF", 0, path) == 0)
        return false;
    HANDLE file = CreateFile(path, GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    DWORD written = 0;
    const bool ok = file != INVALID_HANDLE_VALUE &&
                    WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
                    written == bytes.size();
    if (file != INVALID_HANDLE_VALUE)
        CloseHandle(file);
    if (!ok)
        DeleteFile(path);
    return ok;
}

} // namespace

MemHandle FontEmbedInstallFont(const uint8_t* resource, uint32_t size, int* error)
{
    int result = kFeOk;
    FontResourceSource source = {kFpSourceMemory, nullptr, resource, size};
    FontPlayer* player = nullptr;
    FontSpecs specs = {};
    std::vector<uint8_t> file;
    std::string face;
    if (!resource || FontPlayerOpen(&player, 1, &source, nullptr) != kFpOk || FontPlayerSetFont(player, 0) != kFpOk ||
        FontPlayerGetFontSpecs(player, nullptr, &specs, nullptr) != kFpOk)
        result = kFeBadResource;
    if (result == kFeOk)
        face = auxFace(specs);
    const bool present = result == kFeOk && !face.empty() && faceExists(face.c_str());
    if (result == kFeOk && !present)
        result = TtBuildFont(player, collectFile, &file);
    FontPlayerClose(player);

    MemHandle handle = result == kFeOk ? MemAlloc(0, 0, sizeof(FontEmbedInstalled)) : 0;
    auto* record = handle ? static_cast<FontEmbedInstalled*>(MemLock(handle, 0)) : nullptr;
    if (result == kFeOk && !record)
        result = kFeNoRecord;
    if (result == kFeOk) {
        record->alreadyPresent = present ? 1 : 0;
        std::strncpy(record->face, face.c_str(), sizeof record->face - 1);
        if (!present) {
            if (!writeTempFile(file, record->ttfPath)) {
                result = kFeInstallFailed;
            } else if (AddFontResource(record->ttfPath) <= 0) {
                DeleteFile(record->ttfPath);
                result = kFeInstallFailed;
            } else {
                SendMessage(HWND_BROADCAST, WM_FONTCHANGE, 0, 0);
            }
        }
    }
    if (result != kFeOk) {
        MemFree(handle);
        handle = 0;
    }
    if (error)
        *error = result;
    return handle;
}

int FontEmbedReleaseFont(MemHandle installed)
{
    auto* record = static_cast<FontEmbedInstalled*>(MemLock(installed, 0));
    if (!record || MemSize(installed) != sizeof(FontEmbedInstalled))
        return kFeBadRecord;
    if (!record->alreadyPresent) {
        RemoveFontResource(record->ttfPath);
        DeleteFile(record->ttfPath);
        SendMessage(HWND_BROADCAST, WM_FONTCHANGE, 0, 0);
    }
    MemFree(installed);
    return kFeOk;
}
