// Fonts that came as descriptions, printed with the printer's own fonts: the printer driver is
// asked for a resident font of the face and style, and names it for the job.
#include "psengine/psengine_internal.h"

#include "platform/gdi/font.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/print.h"

#include <cstring>
#include <string>
#include <strings.h>

namespace {

struct DeviceFontSearch {
    bool bold;
    bool italic;
    bool found;
};

int CALLBACK matchDeviceFont(const LOGFONT* font, const TEXTMETRIC*, DWORD fontType, LPARAM data)
{
    auto* search = reinterpret_cast<DeviceFontSearch*>(data);
    if (fontType == DEVICE_FONTTYPE && (font->lfWeight > 550) == search->bold &&
        (font->lfItalic != 0) == search->italic) {
        search->found = true;
        return 0;
    }
    return 1;
}

bool escapeSupported(HDC dc, int escape)
{
    return Escape(dc, QUERYESCSUPPORT, sizeof escape, reinterpret_cast<LPCSTR>(&escape), nullptr) > 0;
}

// Sends DOWNLOADFACE with its mode word.
int downloadFace(HDC dc, DWORD mode)
{
    DWORD word = mode;
    return Escape(dc, DOWNLOADFACE, sizeof word, reinterpret_cast<LPCSTR>(&word), &word);
}

} // namespace

BOOL PSQueryDeviceFont(HDC dc, const char* faceName, BOOL bold, BOOL italic, char* name, LONG* resourceKind)
{
    if (!dc || !faceName || !name || !resourceKind || !escapeSupported(dc, GETFACENAME) ||
        !escapeSupported(dc, DOWNLOADFACE))
        return FALSE;
    DeviceFontSearch search{bold != FALSE, italic != FALSE, false};
    EnumFontFamilies(dc, faceName, matchDeviceFont, reinterpret_cast<LPARAM>(&search));
    if (!search.found)
        return FALSE;
    LOGFONT request{};
    request.lfWeight = bold ? FW_BOLD : FW_NORMAL;
    request.lfItalic = italic ? 1 : 0;
    std::strncpy(request.lfFaceName, faceName, LF_FACESIZE - 1);
    const HFONT font = CreateFontIndirect(&request);
    if (!font)
        return FALSE;
    const HGDIOBJ previous = SelectObject(dc, font);
    char deviceName[LF_FULLFACESIZE] = {};
    bool ok = Escape(dc, GETFACENAME, 0, nullptr, deviceName) > 0 && deviceName[0];
    LONG kind = PSResourceNeeded;
    if (ok && downloadFace(dc, 0) > 0) {
        // The driver sends the face itself: the job supplies it.
        kind = PSResourceSupplied;
        ok = downloadFace(dc, 1) >= 0;
    }
    SelectObject(dc, previous);
    DeleteObject(font);
    if (!ok)
        return FALSE;
    std::strncpy(name, deviceName, PSFontNameLength - 1);
    name[PSFontNameLength - 1] = '\0';
    *resourceKind = kind;
    return TRUE;
}

BOOL PSPrepareDeviceFont(PrnJob* job, PSFontResources* list, int index, const char* faceName)
{
    PSFontResource& entry = list->entries[index];
    char psName[PSFontNameLength] = {};
    LONG resourceKind = PSResourceNeither;
    bool reused = false;
    for (int i = 0; i < index && !reused; ++i) {
        const PSFontResource& earlier = list->entries[i];
        if (earlier.fontNumber == entry.fontNumber && earlier.style == entry.style && psPreparedByName(earlier)) {
            std::memcpy(psName, earlier.psName, sizeof psName);
            // The same font as the earlier entry's: needed or supplied as that one is.
            resourceKind = earlier.resourceKind;
            reused = true;
        }
    }
    if (!reused) {
        const DWORD style = entry.style & kFMStyleMask;
        const bool bold = style == 4096 || style == 8192;
        const bool italic = style == 128 || style == 8192;
        char deviceName[PSFontNameLength] = {};
        if (!PSQueryDeviceFont(job->PrinterDC, faceName, bold, italic, deviceName, &resourceKind))
            return FALSE;
        // The pictures' fonts keep their own encodings; the others are given the job's.
        if (strcasecmp(deviceName, "ZapfDingbats") == 0 || strcasecmp(deviceName, "Symbol") == 0) {
            std::memcpy(psName, deviceName, sizeof psName);
        } else {
            const std::string device = PSNameToken(deviceName);
            const std::string reencoded = "R" + std::to_string(entry.fontNumber) + "-" + device;
            PSWrite(job, "[] TessalineReencodeVect /%s /%s Z\r\n", reencoded.c_str(), device.c_str());
            std::strncpy(psName, reencoded.c_str(), PSFontNameLength - 1);
        }
    }
    const std::string face = entry.firstName;
    PSSetEntryNames(&entry, face.c_str(), psName, resourceKind);
    entry.flags = (entry.flags & ~0xFFu) | PSFontKindByName;
    return TRUE;
}
