// Type 1 fonts of the type manager: found on the device or re-encoded by name, or downloaded
// from their font files (binary PFB or text PFA), and the copier of font files that also serves
// the Type 1 fonts converted from TrueType.
#include "psengine/psengine_internal.h"

#include "fonts/atm.h"
#include "fonts/fontmanager.h"

#include <cstdio>
#include <cstring>
#include <strings.h>
#include <string>

namespace {

enum : UINT {
    IdBeginResource = 13077,
    IdEndResource = 13078,
    IdFont = 13079,
};

// The naming and path entries take the font as a face-and-style record.
constexpr uint16_t kAtmBySpec = 3;
// Italic: any of the italic style bits.
constexpr DWORD kItalicStyles = 0x2AAAA;
// Bold: Medium and heavier.
constexpr DWORD kFirstBoldStyle = 256;

// The form of a font file from the 29 bytes at offset 6: binary segments (PFB) or text (PFA).
bool isSegmentedFile(const char* head)
{
    return strncasecmp(head, "%!PS-Adobe-3.0 Resource-Font", 28) == 0 ||
           strncasecmp(head, "%!PS-AdobeFont", 14) == 0 || strncasecmp(head, "%!FontType1-", 12) == 0;
}

void writeHex(PrnJob* job, const unsigned char* bytes, size_t count, const char* end)
{
    static const char digits[] = "0123456789ABCDEF";
    char hex[17] = {};
    for (size_t i = 0; i < count; ++i) {
        hex[2 * i] = digits[bytes[i] >> 4];
        hex[2 * i + 1] = digits[bytes[i] & 15];
    }
    hex[2 * count] = '\0';
    PSWrite(job, "%s%s", hex, end);
}

// Copies one segment of a PFB file; false on a short read.
bool copySegment(PrnJob* job, FILE* file, int type, uint32_t length)
{
    if (type == 1) {
        char piece[16];
        while (length > 0) {
            const size_t size = length < sizeof piece ? length : sizeof piece;
            if (std::fread(piece, 1, size, file) != size)
                return false;
            PSWriteBytes(job, piece, static_cast<DWORD>(size));
            if (size < sizeof piece)
                PSWrite(job, "\r\n");
            length -= static_cast<uint32_t>(size);
        }
        return true;
    }
    unsigned char piece[8];
    unsigned pieces = 0;
    bool lineOpen = false;
    while (length > 0) {
        const size_t size = length < sizeof piece ? length : sizeof piece;
        if (std::fread(piece, 1, size, file) != size)
            return false;
        ++pieces;
        lineOpen = size == sizeof piece && pieces % 8 != 0;
        writeHex(job, piece, size, lineOpen ? "" : "\r\n");
        length -= static_cast<uint32_t>(size);
    }
    // A segment of whole pieces that ends inside a line still ends it, so that the next
    // segment's text does not run on into the hexadecimal.
    if (lineOpen)
        PSWrite(job, "\r\n");
    return true;
}

void copyName(char* out, const std::string& name)
{
    std::strncpy(out, name.c_str(), PSFontNameLength - 1);
    out[PSFontNameLength - 1] = '\0';
}

// The earlier entry of the same font and style prepared by name, or null.
const PSFontResource* earlierByName(const PSFontResources* list, int index)
{
    const PSFontResource& entry = list->entries[index];
    for (int i = 0; i < index; ++i) {
        const PSFontResource& earlier = list->entries[i];
        if (earlier.fontNumber == entry.fontNumber && earlier.style == entry.style && psPreparedByName(earlier))
            return &earlier;
    }
    return nullptr;
}

} // namespace

int PSDownloadFontFile(PrnJob* job, FILE* file, const char* fontName)
{
    PSWrite(job, "%s %s %s\r\n", psText(IdBeginResource).c_str(), psText(IdFont).c_str(), fontName);
    char head[30] = {};
    if (std::fseek(file, 6, SEEK_SET) != 0 || std::fread(head, 1, 29, file) != 29 || std::fseek(file, 0, SEEK_SET) != 0)
        return 0;
    if (!isSegmentedFile(head)) {
        char piece[256];
        size_t size = 0;
        while ((size = std::fread(piece, 1, sizeof piece, file)) > 0)
            PSWriteBytes(job, piece, static_cast<DWORD>(size));
        if (std::ferror(file))
            return 0;
    } else {
        unsigned char header[6];
        while (std::fread(header, 1, sizeof header, file) == sizeof header) {
            // A header without its mark is damage, not a segment.
            if (header[0] != 0x80)
                return 0;
            if (header[1] >= 3)
                break;
            const uint32_t length = static_cast<uint32_t>(header[2]) | static_cast<uint32_t>(header[3]) << 8 |
                                    static_cast<uint32_t>(header[4]) << 16 | static_cast<uint32_t>(header[5]) << 24;
            if (!copySegment(job, file, header[1], length))
                return 0;
        }
    }
    psWriteLine(job, IdEndResource);
    return 1;
}

int PSChooseType1Source(PrnJob* job, const AtmFontSpec* spec, const PSFontResources* list, int index,
                        std::string* psName, LONG* resourceKind)
{
    char name[64] = {};
    if (!psIsPrinterRoute(job)) {
        if (ATMGetPostScriptName16(kAtmBySpec, spec, name) != kAtmOk)
            return 0;
        *psName = name;
        *resourceKind = PSResourceNeeded;
        return (job->Options & PrnOptDownloadToFile) ? 1 : 2;
    }
    if (const PSFontResource* earlier = earlierByName(list, index)) {
        *psName = earlier->firstName;
        *resourceKind = PSResourceSupplied;
        return 2;
    }
    // The device's own fonts are those of the print profile's resident list.
    const PSFontResource& entry = list->entries[index];
    if (psResidentFontName(entry.fontNumber, entry.style, psName)) {
        *resourceKind = PSResourceNeeded;
        return 2;
    }
    if (ATMGetPostScriptName16(kAtmBySpec, spec, name) != kAtmOk)
        return 0;
    *psName = name;
    return 1;
}

int PSLoadType1Font(PrnJob* job, FontHandle font, PSFontResources* list, int index, const FMFontInfo& info)
{
    PSFontResource& entry = list->entries[index];
    AtmFontSpec spec = {};
    std::memcpy(spec.faceName, info.faceName, sizeof spec.faceName);
    spec.faceName[sizeof spec.faceName - 1] = '\0';
    const bool bold = (entry.style & kFMStyleMask) >= kFirstBoldStyle;
    const bool italic = (entry.style & kItalicStyles) != 0;
    spec.style = static_cast<uint16_t>((bold ? kAtmStyleBold : 0) | (italic ? kAtmStyleItalic : 0));
    std::string psName;
    LONG resourceKind = PSResourceSupplied;
    const int source = PSChooseType1Source(job, &spec, list, index, &psName, &resourceKind);
    if (source == 0)
        return 0;
    if (source == 2) {
        psReencodeFont(job, font, list, index, info, psName);
        entry.resourceKind = resourceKind;
        return 1;
    }
    if (const PSFontResource* earlier = earlierByName(list, index)) {
        copyName(entry.firstName, earlier->firstName);
        copyName(entry.psName, earlier->psName);
        entry.flags = (entry.flags & ~0xFFu) | PSFontKindByName;
        entry.resourceKind = PSResourceSupplied;
        return 1;
    }
    AtmFontPaths paths = {};
    if (ATMGetFontPaths16(kAtmBySpec, &spec, &paths) != kAtmOk)
        return 0;
    FILE* file = std::fopen(paths.outline, "rb");
    if (!file)
        return 0;
    const std::string name = PSNameToken(psName.c_str());
    const int copied = PSDownloadFontFile(job, file, name.c_str());
    std::fclose(file);
    if (!copied)
        return 0;
    psReencodeFont(job, font, list, index, info, name);
    entry.resourceKind = PSResourceSupplied;
    return 1;
}
