// The job's font resource list: entered by the resource scan, prepared before the first page
// (fonts resident in the device are re-encoded by name; the others are drawn as outlines) and
// searched by the text output.
#include "psengine/psengine_internal.h"

#include "fonts/fontmanager.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

enum : UINT {
    IdFontsMarksAlias = 13126,
    IdFontsMarksFace = 13129,
};

void copyName(char* out, const std::string& name)
{
    std::strncpy(out, name.c_str(), PSFontNameLength - 1);
    out[PSFontNameLength - 1] = '\0';
}

std::string withoutBlanks(const char* text)
{
    std::string out;
    for (const char* p = text; *p; ++p)
        if (*p != ' ' && *p != '\t')
            out += *p;
    return out;
}

// The style suffix of bitmap font names, by the exact style mask; others (normal) add nothing.
const char* styleSuffix(DWORD style)
{
    static const struct {
        DWORD mask;
        const char* suffix;
    } suffixes[] = {{1, "-Thin"},         {2, "-ThinItalic"},     {4, "-ExtraLight"},     {8, "-ExtraLightItalic"},
                    {16, "-Light"},       {32, "-LightItalic"},    {128, "-NormalItalic"}, {256, "-Medium"},
                    {512, "-MediumItalic"}, {1024, "-SemiBold"},   {2048, "-SemiBoldItalic"}, {4096, "-Bold"},
                    {8192, "-BoldItalic"}, {16384, "-ExtraBold"},  {32768, "-ExtraBoldItalic"}, {65536, "-Black"},
                    {131072, "-BlackItalic"}};
    for (const auto& s : suffixes)
        if ((style & kFMStyleMask) == s.mask)
            return s.suffix;
    return "";
}

} // namespace

void PSSetEntryNames(PSFontResource* entry, const char* firstName, const char* psName, LONG resourceKind)
{
    copyName(entry->firstName, firstName);
    copyName(entry->psName, psName);
    entry->resourceKind = resourceKind ? resourceKind : PSResourceNeither;
}

bool psPreparedByName(const PSFontResource& entry)
{
    return (entry.flags & 0x5FF) == (PSFontUsed | PSFontPrintable | PSFontKindByName);
}

bool psResidentFontName(FontNumber font, DWORD style, std::string* psName)
{
    char name[PSFontNameLength] = {};
    int resident = 0;
    const bool named = FMGetStyledFontName(font, style, nullptr, 0, name, sizeof name, &resident) != 0;
    *psName = name;
    return named && resident != 0;
}

void psReencodeFont(PrnJob* job, FontHandle font, PSFontResources* list, int index, const FMFontInfo& info,
                    const std::string& psName)
{
    PSFontResource& entry = list->entries[index];
    entry.flags = (entry.flags & ~0xFFu) | PSFontKindByName;
    if (!(entry.flags & PSFontUsed) || !(entry.flags & PSFontPrintable))
        return;
    for (int i = 0; i < index; ++i) {
        const PSFontResource& earlier = list->entries[i];
        if (earlier.fontNumber == entry.fontNumber && earlier.style == entry.style && psPreparedByName(earlier)) {
            copyName(entry.firstName, psName);
            copyName(entry.psName, earlier.psName);
            entry.resourceKind = PSResourceNeeded;
            return;
        }
    }
    copyName(entry.firstName, psName);
    entry.resourceKind = PSResourceNeeded;
    if (psName.compare(0, 4, "MSTT") == 0 || (info.flags & kFMInfoSymbol)) {
        copyName(entry.psName, psName);
        return;
    }
    PSWrite(job, "[ ");
    uint16_t codes[256];
    int32_t widths[256] = {};
    for (int i = 0; i < 256; ++i)
        codes[i] = static_cast<uint16_t>(i);
    if (FMGetCharWidths(font, codes, 256, widths))
        for (int i = 0; i < 256; ++i) {
            PSWrite(job, "%d ", static_cast<int>(widths[i]));
            if (i > 0 && i % 16 == 0 && i <= 240)
                PSWrite(job, "\r\n");
        }
    PSWrite(job, "]\r\n");
    const std::string outName = "R" + std::to_string(entry.fontNumber) + "-" + PSNameToken(psName.c_str());
    PSWrite(job, "TessalineReencodeVect /_%s /", outName.c_str());
    PSWrite(job, "%s ", PSNameToken(psName.c_str()).c_str());
    PSWrite(job, "Z\r\n");
    copyName(entry.psName, outName);
}

namespace {

// A TrueType font converted to a Type 1 font of the characters that this entry and the later
// entries of the same font and style use, copied into the prolog and re-encoded.
void downloadAsType1(PrnJob* job, FontHandle font, PSFontResources* list, int index, const FMFontInfo& info,
                     const std::string& name)
{
    PSFontResource& entry = list->entries[index];
    for (int i = 0; i < index; ++i) {
        const PSFontResource& earlier = list->entries[i];
        if (earlier.fontNumber == entry.fontNumber && earlier.style == entry.style && psPreparedByName(earlier)) {
            copyName(entry.firstName, earlier.firstName);
            copyName(entry.psName, earlier.psName);
            entry.flags = (entry.flags & ~0xFFu) | PSFontKindByName;
            entry.resourceKind = PSResourceSupplied;
            return;
        }
    }
    std::vector<WORD> codes;
    for (int i = index; i < list->count; ++i) {
        const PSFontResource& other = list->entries[i];
        if (other.fontNumber != entry.fontNumber || other.style != entry.style)
            continue;
        for (int k = 0; k < other.charCount && k < PSFontMaxChars; ++k) {
            const WORD code = other.chars[k];
            if (code > 32 && code < 256 && std::find(codes.begin(), codes.end(), code) == codes.end())
                codes.push_back(code);
        }
    }
    std::string pfb;
    const std::string fontName = PSNameToken(name.c_str());
    if (codes.empty() || !psType1Font(fontName, font, codes, (info.flags & kFMInfoSymbol) != 0, &pfb) ||
        !psDownloadFontData(job, pfb, fontName))
        return;
    psReencodeFont(job, font, list, index, info, fontName);
    entry.resourceKind = PSResourceSupplied;
}

} // namespace

BOOL PSFindFontResource(const PSFontResources* list, LONG size, LONG font, DWORD style, int* index)
{
    int low = 0;
    int high = list ? list->count : 0;
    while (low < high) {
        const int middle = (low + high) / 2;
        const PSFontResource& e = list->entries[middle];
        const bool less = e.size != size ? e.size < size : e.fontNumber != font ? e.fontNumber < font : e.style < style;
        if (e.size == size && e.fontNumber == font && e.style == style) {
            *index = middle;
            return TRUE;
        }
        if (less)
            low = middle + 1;
        else
            high = middle;
    }
    *index = low;
    return FALSE;
}

int PSAddFontResource(PSFontResources* list, const PSFontRecord* font, WORD code, BOOL plain, BOOL described,
                      const char* faceName)
{
    if (!list)
        return 0;
    const DWORD style = font->style & kFMStyleMask;
    int index = 0;
    if (!PSFindFontResource(list, font->size, font->fontNumber, style, &index)) {
        if (list->count >= PSMaxFontResources)
            return 0;
        std::memmove(&list->entries[index + 1], &list->entries[index],
                     sizeof(PSFontResource) * static_cast<size_t>(list->count - index));
        PSFontResource& entry = list->entries[index];
        std::memset(&entry, 0, sizeof entry);
        entry.fontNumber = font->fontNumber;
        entry.size = font->size;
        entry.style = style;
        entry.describedFont = described;
        entry.resourceKind = PSResourceNeither;
        if (described && faceName)
            copyName(entry.firstName, faceName);
        ++list->count;
    }
    PSFontResource& entry = list->entries[index];
    entry.flags |= PSFontUsed;
    if (code > 32)
        entry.flags |= PSFontPrintable;
    if (plain)
        entry.bitmapCandidate = 1;
    for (int i = 0; i < entry.charCount; ++i)
        if (entry.chars[i] == code)
            return 1;
    if (entry.charCount < PSFontMaxChars)
        entry.chars[entry.charCount++] = code;
    return 1;
}

void PSWriteFontResources(PrnJob* job, BOOL inProlog)
{
    (void)inProlog;
    PSFontResources* list = job->State ? job->State->FontResources : nullptr;
    if (!list)
        return;
    const bool printer = psIsPrinterRoute(job);
    const bool resourcesWritten = printer || (job->Options & PrnOptResourcesToFile);
    int bitmapFonts = 0;
    for (int i = 0; i < list->count; ++i) {
        PSFontResource& entry = list->entries[i];
        // A font opened from a description has no font of the list behind it: the printer's own
        // font of its face prints it; without one, and in files, its characters are drawn as
        // outlines, which every device can print.
        if (entry.describedFont) {
            if (!(printer && PSPrepareDeviceFont(job, list, i, entry.firstName)))
                entry.flags = (entry.flags & ~0xFFu) | PSFontKindOutlines;
            continue;
        }
        AffineMatrix identity;
        MatSetIdentity(&identity);
        const FontHandle font = FMOpenFont(nullptr, entry.fontNumber, entry.style, 1000, &identity, 0, 0);
        if (!font)
            continue;
        FMFontInfo info = {};
        if (FMGetFontInfo(entry.fontNumber, &info)) {
            std::string psName;
            const bool resident = psResidentFontName(entry.fontNumber, entry.style, &psName);
            const std::string face = withoutBlanks(info.faceName);
            psName = psName.empty() ? face : withoutBlanks(psName.c_str());
            entry.flags = (entry.flags & ~0xFFu) | PSFontKindOutlines;
            copyName(entry.firstName, face);
            copyName(entry.psName, psName);
            entry.resourceKind = PSResourceNeither;
            if (info.source == kFMSourceTypeManager && resourcesWritten && (entry.flags & PSFontUsed) &&
                (entry.flags & PSFontPrintable) && PSLoadType1Font(job, font, list, i, info)) {
                // The type manager's font is on the device or downloaded from its file.
            } else if (resident && resourcesWritten) {
                psReencodeFont(job, font, list, i, info, psName);
            } else if (psIsPrinterRoute(job) && (entry.flags & PSFontUsed) && (entry.flags & PSFontPrintable) &&
                       entry.bitmapCandidate && bitmapFonts < job->State->MaxBitmapFonts) {
                // Small plain text of a font the printer lacks goes as a font of glyph bitmaps.
                std::string name;
                if (psMakeBitmapFont(job, entry, face + styleSuffix(entry.style), &name)) {
                    ++bitmapFonts;
                    entry.flags = (entry.flags & ~0xFFu) | PSFontKindBitmap;
                    copyName(entry.firstName, name);
                    copyName(entry.psName, name);
                    entry.resourceKind = PSResourceSupplied;
                }
            }
            const bool download = (job->Options & PrnOptConvertTrueType) &&
                                  (job->Options & (printer ? PrnOptDownloadToPrinter : PrnOptDownloadToFile));
            if ((entry.flags & 0xFF) == PSFontKindOutlines && resourcesWritten && download &&
                info.source == kFMSourceGdi && (entry.flags & PSFontUsed) && (entry.flags & PSFontPrintable))
                downloadAsType1(job, font, list, i, info, face + styleSuffix(entry.style));
        }
        FMCloseFont(font);
    }
    // The file information's font, re-encoded so that the marks can show the document's names.
    if (job->Options & PrnOptFileInfo)
        PSWrite(job, "[] TessalineReencodeVect /%s /%s Z\r\n", PSNameToken(psText(IdFontsMarksAlias).c_str()).c_str(),
                PSNameToken(psText(IdFontsMarksFace).c_str()).c_str());
}
