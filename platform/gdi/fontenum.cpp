// EnumFontFamilies and EnumFontFamiliesEx over the catalogue of faces.

#include "platform/gdi/fontobject.h"
#include "platform/gdi/print_internal.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>
#include <cstring>
#include <strings.h>

namespace platform {

namespace {

// Faces are described at 12 points, the size the enumeration reports its metrics at.
const int kEnumPoints = 12;

struct EnumRecords {
    ENUMLOGFONTEX logFont{};
    NEWTEXTMETRICEX metrics{};
};

void copyName(void* field, size_t size, const std::string& name)
{
    std::memset(field, 0, size);
    std::memcpy(field, name.data(), std::min(size - 1, name.size()));
}

DWORD formatFlags(FontFormat format)
{
    switch (format) {
    case FontFormat::TrueType: return 0;
    case FontFormat::Cff: return NTM_PS_OPENTYPE;
    case FontFormat::Type1: return NTM_TYPE1;
    }
    return 0;
}

bool describe(const FontFamilyEntry& family, const FontFaceRecord& record, EnumRecords& out)
{
    auto face = FontFace::Open(record);
    if (!face)
        return false;
    FontSelection selection;
    selection.faceName = family.name;
    selection.fontType = family.fontType;
    selection.pitchAndFamily = family.pitchAndFamily;
    selection.record = std::make_shared<FontFaceRecord>(record);
    LOGFONT& lf = out.logFont.elfLogFont;
    lf.lfWeight = record.weight;
    lf.lfItalic = record.italic ? 1 : 0;
    lf.lfCharSet = record.symbol ? SYMBOL_CHARSET : ANSI_CHARSET;
    bool scalable = family.fontType == TRUETYPE_FONTTYPE;
    lf.lfOutPrecision = scalable ? OUT_STROKE_PRECIS : OUT_STRING_PRECIS;
    lf.lfClipPrecision = CLIP_STROKE_PRECIS;
    lf.lfQuality = DRAFT_QUALITY;
    lf.lfPitchAndFamily = family.pitchAndFamily;
    copyName(lf.lfFaceName, sizeof(lf.lfFaceName), family.name);
    FontSize size(face, selection, lf, -kEnumPoints * GdiScreen().dpi / 72.0, 0, 0);
    const TEXTMETRIC& tm = size.metrics();
    lf.lfHeight = tm.tmHeight;
    lf.lfWidth = tm.tmAveCharWidth;

    bool regular = record.style == "Regular" || record.style == "Book" || record.style == "Roman";
    copyName(out.logFont.elfFullName, sizeof(out.logFont.elfFullName),
             regular ? family.name : family.name + " " + record.style);
    copyName(out.logFont.elfStyle, sizeof(out.logFont.elfStyle), record.style);
    copyName(out.logFont.elfScript, sizeof(out.logFont.elfScript), record.symbol ? "Symbol" : "Western");

    NEWTEXTMETRIC& ntm = out.metrics.ntmTm;
    std::memcpy(&ntm, &tm, sizeof(TEXTMETRIC));
    ntm.ntmFlags = formatFlags(record.format);
    if (record.italic)
        ntm.ntmFlags |= NTM_ITALIC;
    if (record.weight >= FW_BOLD)
        ntm.ntmFlags |= NTM_BOLD;
    if (!record.italic && record.weight < FW_BOLD)
        ntm.ntmFlags |= NTM_REGULAR;
    FT_Face ft = face->face();
    ntm.ntmSizeEM = ft->units_per_EM;
    ntm.ntmCellHeight = static_cast<UINT>(std::lround(tm.tmHeight / size.scaleY()));
    ntm.ntmAvgWidth = static_cast<UINT>(std::lround(tm.tmAveCharWidth / size.scaleX()));
    FONTSIGNATURE& signature = out.metrics.ntmFontSig;
    TT_OS2* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(ft, FT_SFNT_OS2));
    if (os2 && os2->version != 0xFFFF) {
        signature.fsUsb[0] = static_cast<DWORD>(os2->ulUnicodeRange1);
        signature.fsUsb[1] = static_cast<DWORD>(os2->ulUnicodeRange2);
        signature.fsUsb[2] = static_cast<DWORD>(os2->ulUnicodeRange3);
        signature.fsUsb[3] = static_cast<DWORD>(os2->ulUnicodeRange4);
    }
    // Code page bits: Latin 1, or the symbol code page.
    signature.fsCsb[0] = record.symbol ? 0x80000000u : 0x00000001u;
    return true;
}

// A printer's resident font, described at the enumeration's size in the printer's points: the
// printer alone knows its shapes, so the metrics are those of the size, not of the outlines.
EnumRecords describeDevice(const DeviceFont& font, int dpi)
{
    EnumRecords out;
    LOGFONT& lf = out.logFont.elfLogFont;
    const int height = kEnumPoints * dpi / 72;
    lf.lfHeight = height;
    lf.lfWidth = height / 2;
    lf.lfWeight = font.weight;
    lf.lfItalic = font.italic ? 1 : 0;
    lf.lfCharSet = font.symbol ? SYMBOL_CHARSET : ANSI_CHARSET;
    lf.lfOutPrecision = OUT_DEVICE_PRECIS;
    lf.lfClipPrecision = CLIP_STROKE_PRECIS;
    lf.lfQuality = DRAFT_QUALITY;
    lf.lfPitchAndFamily = VARIABLE_PITCH | FF_DONTCARE;
    copyName(lf.lfFaceName, sizeof(lf.lfFaceName), font.family);
    copyName(out.logFont.elfFullName, sizeof(out.logFont.elfFullName), font.psName);
    copyName(out.logFont.elfStyle, sizeof(out.logFont.elfStyle),
             font.psName.size() > font.family.size() ? font.psName.substr(font.family.size() + 1) : "Regular");
    copyName(out.logFont.elfScript, sizeof(out.logFont.elfScript), font.symbol ? "Symbol" : "Western");
    NEWTEXTMETRIC& ntm = out.metrics.ntmTm;
    ntm.tmHeight = height;
    ntm.tmAscent = height * 4 / 5;
    ntm.tmDescent = height - ntm.tmAscent;
    ntm.tmAveCharWidth = height / 2;
    ntm.tmMaxCharWidth = height;
    ntm.tmWeight = font.weight;
    ntm.tmItalic = font.italic ? 1 : 0;
    ntm.tmCharSet = lf.lfCharSet;
    ntm.tmPitchAndFamily = TMPF_VECTOR | TMPF_DEVICE | TMPF_FIXED_PITCH;
    ntm.tmDigitizedAspectX = dpi;
    ntm.tmDigitizedAspectY = dpi;
    ntm.tmLastChar = 255;
    ntm.tmDefaultChar = 32;
    ntm.tmBreakChar = 32;
    ntm.ntmFlags = (font.italic ? NTM_ITALIC : 0) | (font.weight >= FW_BOLD ? NTM_BOLD : 0) |
                   (!font.italic && font.weight < FW_BOLD ? NTM_REGULAR : 0);
    out.metrics.ntmFontSig.fsCsb[0] = font.symbol ? 0x80000000u : 0x00000001u;
    return out;
}

// The printer's resident families after the catalogue's: one entry a family (its regular face
// where it has one) without a name, each face of the family with one.
int enumerateDevice(HDC hdc, const DeviceContext& dc, const std::string& name, BYTE charSet, FONTENUMPROCA proc,
                    LPARAM lParam)
{
    const std::vector<DeviceFont> fonts = PrinterDeviceFonts(dc);
    const int dpi = GetDeviceCaps(hdc, LOGPIXELSY);
    std::vector<const DeviceFont*> chosen;
    for (const DeviceFont& font : fonts) {
        if (!name.empty() && strcasecmp(name.c_str(), font.family.c_str()) != 0)
            continue;
        if (charSet != DEFAULT_CHARSET && charSet != (font.symbol ? SYMBOL_CHARSET : ANSI_CHARSET))
            continue;
        auto same = [&](const DeviceFont* kept) { return strcasecmp(kept->family.c_str(), font.family.c_str()) == 0; };
        auto found = std::find_if(chosen.begin(), chosen.end(), same);
        if (!name.empty() || found == chosen.end())
            chosen.push_back(&font);
        else if (!font.italic && font.weight == FW_NORMAL && ((*found)->italic || (*found)->weight != FW_NORMAL))
            *found = &font;
    }
    for (const DeviceFont* font : chosen) {
        EnumRecords described = describeDevice(*font, dpi);
        if (proc(&described.logFont.elfLogFont, reinterpret_cast<const TEXTMETRIC*>(&described.metrics),
                 DEVICE_FONTTYPE, lParam) == 0)
            return 0;
    }
    return 1;
}

// Enumerates faces (no name) or the styles of one face, filtered by character set.
int enumerate(HDC hdc, const std::string& name, BYTE charSet, FONTENUMPROCA proc, LPARAM lParam)
{
    const DeviceContext* dc = DcFromHandle(hdc);
    if (!dc)
        return 0;
    if (!proc) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    int result = 1;
    for (const FontFamilyEntry& family : FontFamilies()) {
        if (!name.empty() && strcasecmp(name.c_str(), family.name.c_str()) != 0)
            continue;
        std::vector<std::shared_ptr<const FontFaceRecord>> records;
        if (name.empty()) {
            records.push_back(FontClosestStyle(family.faces, FW_NORMAL, false));
        } else {
            for (const auto& record : family.faces) {
                bool seen = false;
                for (const auto& kept : records)
                    seen = seen || (kept->weight == record->weight && kept->italic == record->italic);
                if (!seen)
                    records.push_back(record);
            }
        }
        for (const auto& record : records) {
            BYTE recordCharSet = record->symbol ? SYMBOL_CHARSET : ANSI_CHARSET;
            if (charSet != DEFAULT_CHARSET && charSet != recordCharSet)
                continue;
            EnumRecords described;
            if (!describe(family, *record, described))
                continue;
            result = proc(&described.logFont.elfLogFont,
                          reinterpret_cast<const TEXTMETRIC*>(&described.metrics), family.fontType,
                          lParam);
            if (result == 0)
                return 0;
        }
    }
    return enumerateDevice(hdc, *dc, name, charSet, proc, lParam);
}

} // namespace

} // namespace platform

int EnumFontFamilies(HDC hdc, LPCSTR family, FONTENUMPROCA proc, LPARAM lParam)
{
    return platform::enumerate(hdc, family ? family : "", DEFAULT_CHARSET, proc, lParam);
}

int EnumFontFamiliesEx(HDC hdc, LOGFONTA* logFont, FONTENUMPROCA proc, LPARAM lParam, DWORD)
{
    if (!logFont) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    std::string name(logFont->lfFaceName, strnlen(logFont->lfFaceName, LF_FACESIZE));
    return platform::enumerate(hdc, name, logFont->lfCharSet, proc, lParam);
}
