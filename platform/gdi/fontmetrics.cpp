// Metrics of the selected font: text metrics, outline metrics, the face name, character widths,
// ABC widths, kerning pairs and text extents.

#include "platform/gdi/text_internal.h"

#include "platform/gdi/fontengine_internal.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace platform {

namespace {

// The DC and its realised font, or null with the error set.
FontSize* fontOf(HDC hdc, DeviceContext** dcOut)
{
    DeviceContext* dc = DcFromHandle(hdc);
    *dcOut = dc;
    if (!dc)
        return nullptr;
    FontSize* font = DcFontSize(*dc);
    if (!font)
        SetLastError(ERROR_INVALID_HANDLE);
    return font;
}

// The font for a query over the codes first..last into `out`; null (with the error set) for a
// bad DC, no output or a range outside the single-byte codes.
FontSize* fontForRange(HDC hdc, UINT first, UINT last, const void* out, DeviceContext** dcOut)
{
    FontSize* font = fontOf(hdc, dcOut);
    if (font && (!out || first > last || last > 0xFF)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return font;
}

TEXTMETRIC logicalMetrics(const DeviceContext& dc, const FontSize& font)
{
    TEXTMETRIC tm = font.metrics();
    auto y = [&](LONG v) { return DcDeviceToLogicalY(dc, v); };
    auto x = [&](LONG v) { return DcDeviceToLogicalX(dc, v); };
    tm.tmAscent = y(tm.tmAscent);
    tm.tmDescent = y(tm.tmDescent);
    tm.tmHeight = tm.tmAscent + tm.tmDescent;
    tm.tmInternalLeading = y(tm.tmInternalLeading);
    tm.tmExternalLeading = y(tm.tmExternalLeading);
    tm.tmAveCharWidth = x(tm.tmAveCharWidth);
    tm.tmMaxCharWidth = x(tm.tmMaxCharWidth);
    tm.tmDigitizedAspectX = GdiScreen().dpi;
    tm.tmDigitizedAspectY = GdiScreen().dpi;
    return tm;
}

// Bytes of a string, its count checked; -1 is not a valid count here.
bool validRun(LPCSTR text, int count)
{
    if (count < 0 || (count > 0 && !text)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    return true;
}

void appendName(std::vector<char>& block, LPSTR* field, const std::string& name)
{
    *reinterpret_cast<ULONG_PTR*>(field) = block.size();
    block.insert(block.end(), name.begin(), name.end());
    block.push_back('\0');
}

} // namespace

LONG TextCharWidth(const DeviceContext& dc, FontSize& font, BYTE byte)
{
    return DcDeviceToLogicalX(dc, font.advance(byte));
}

LONG TextRunWidth(DeviceContext& dc, FontSize& font, const BYTE* text, int count)
{
    const DcState& state = dc.state();
    // Summed in 64 bits: a long run of wide characters (or a large extra) passes LONG.
    int64_t width = 0;
    int breakIndex = 0;
    for (int i = 0; i < count; ++i) {
        width += int64_t{TextCharWidth(dc, font, text[i])} + state.charExtra;
        if (state.breakCount > 0 && text[i] == font.metrics().tmBreakChar) {
            width += state.breakExtra / state.breakCount +
                     (breakIndex < state.breakExtra % state.breakCount ? 1 : 0);
            ++breakIndex;
        }
    }
    return static_cast<LONG>(std::clamp<int64_t>(width, std::numeric_limits<LONG>::min(),
                                                 std::numeric_limits<LONG>::max()));
}

} // namespace platform

using namespace platform;

BOOL GetTextMetrics(HDC hdc, TEXTMETRIC* metrics)
{
    DeviceContext* dc = nullptr;
    FontSize* font = fontOf(hdc, &dc);
    if (!font || !metrics)
        return FALSE;
    *metrics = logicalMetrics(*dc, *font);
    return TRUE;
}

UINT GetOutlineTextMetrics(HDC hdc, UINT size, OUTLINETEXTMETRIC* metrics)
{
    DeviceContext* dc = nullptr;
    FontSize* font = fontOf(hdc, &dc);
    if (!font)
        return 0;
    FT_Face ft = font->face().face();
    TT_OS2* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(ft, FT_SFNT_OS2));
    TT_HoriHeader* hhea = static_cast<TT_HoriHeader*>(FT_Get_Sfnt_Table(ft, FT_SFNT_HHEA));
    TT_Postscript* post = static_cast<TT_Postscript*>(FT_Get_Sfnt_Table(ft, FT_SFNT_POST));
    TT_Header* head = static_cast<TT_Header*>(FT_Get_Sfnt_Table(ft, FT_SFNT_HEAD));
    bool haveOs2 = os2 && os2->version != 0xFFFF;
    const FontSelection& selection = font->selection();
    const LOGFONT& logFont = DcFontObject(*dc)->logFont();
    auto y = [&](double units) { return DcDeviceToLogicalY(*dc, units * font->scaleY()); };
    auto x = [&](double units) { return DcDeviceToLogicalX(*dc, units * font->scaleX()); };

    OUTLINETEXTMETRIC otm{};
    otm.otmTextMetrics = logicalMetrics(*dc, *font);
    if (haveOs2) {
        std::memcpy(&otm.otmPanoseNumber, os2->panose, sizeof(otm.otmPanoseNumber));
        if (font->face().record().symbolCodes)
            otm.otmPanoseNumber.bFamilyType = kFontPanosePictorial;
        otm.otmfsSelection = os2->fsSelection & 0x21;  // italic and bold bits of the face
        otm.otmfsType = os2->fsType;
        otm.otmAscent = y(os2->sTypoAscender);
        otm.otmDescent = y(os2->sTypoDescender);
        otm.otmLineGap = y(os2->sTypoLineGap);
        otm.otmsCapEmHeight = os2->version >= 2 ? y(os2->sCapHeight) : 0;
        otm.otmsXHeight = os2->version >= 2 ? y(os2->sxHeight) : 0;
        otm.otmptSubscriptSize = POINT{x(os2->ySubscriptXSize), y(os2->ySubscriptYSize)};
        otm.otmptSubscriptOffset = POINT{x(os2->ySubscriptXOffset), y(os2->ySubscriptYOffset)};
        otm.otmptSuperscriptSize = POINT{x(os2->ySuperscriptXSize), y(os2->ySuperscriptYSize)};
        otm.otmptSuperscriptOffset = POINT{x(os2->ySuperscriptXOffset), y(os2->ySuperscriptYOffset)};
    } else {
        otm.otmfsSelection = (selection.record->italic ? 0x01 : 0) |
                             (selection.record->weight >= FW_BOLD ? 0x20 : 0);
        otm.otmAscent = y(ft->ascender);
        otm.otmDescent = y(ft->descender);
        otm.otmLineGap = y(std::max(0, ft->height - (ft->ascender - ft->descender)));
    }
    if (selection.simulateItalic)
        otm.otmfsSelection |= 0x01;
    if (selection.simulateBold)
        otm.otmfsSelection |= 0x20;
    if (logFont.lfUnderline)
        otm.otmfsSelection |= 0x02;
    if (logFont.lfStrikeOut)
        otm.otmfsSelection |= 0x10;
    otm.otmsCharSlopeRise = hhea ? hhea->caret_Slope_Rise : 1;
    otm.otmsCharSlopeRun = hhea ? hhea->caret_Slope_Run : 0;
    // The italic angle in tenths of a degree (post table: 16.16 degrees).
    double italicAngle = post ? post->italicAngle / 65536.0 : 0.0;
    if (selection.simulateItalic && italicAngle == 0.0)
        italicAngle = -12.0;
    otm.otmItalicAngle = static_cast<int>(std::lround(italicAngle * 10));
    otm.otmEMSquare = ft->units_per_EM;
    otm.otmrcFontBox = RECT{x(ft->bbox.xMin), y(ft->bbox.yMax), x(ft->bbox.xMax), y(ft->bbox.yMin)};
    otm.otmMacAscent = y(hhea ? hhea->Ascender : ft->ascender);
    otm.otmMacDescent = y(hhea ? hhea->Descender : ft->descender);
    otm.otmMacLineGap = hhea ? y(hhea->Line_Gap) : 0;
    otm.otmusMinimumPPEM = head ? head->Lowest_Rec_PPEM : 0;
    otm.otmsStrikeoutSize = DcDeviceToLogicalY(*dc, font->strikeoutThickness());
    otm.otmsStrikeoutPosition = DcDeviceToLogicalY(*dc, font->strikeoutPosition());
    otm.otmsUnderscoreSize = DcDeviceToLogicalY(*dc, font->underlineThickness());
    otm.otmsUnderscorePosition = -DcDeviceToLogicalY(*dc, font->underlinePosition());

    // The record is followed by the family, face, style and full names; the name fields hold
    // their offsets from the start of the record.
    std::vector<char> block(sizeof(OUTLINETEXTMETRIC));
    const FontFaceRecord& record = *selection.record;
    std::string faceName = selection.faceName;
    if (record.style != "Regular" && record.style != "Book" && record.style != "Roman")
        faceName += " " + record.style;
    appendName(block, &otm.otmpFamilyName, selection.faceName);
    appendName(block, &otm.otmpFaceName, faceName);
    appendName(block, &otm.otmpStyleName, record.style);
    appendName(block, &otm.otmpFullName, record.fullName.empty() ? faceName : record.fullName);
    otm.otmSize = static_cast<UINT>(block.size());
    std::memcpy(block.data(), &otm, sizeof(otm));
    if (!metrics || size == 0)
        return otm.otmSize;
    UINT copied = std::min<UINT>(size, otm.otmSize);
    std::memcpy(metrics, block.data(), copied);
    return copied;
}

int GetTextFace(HDC hdc, int count, LPSTR faceName)
{
    DeviceContext* dc = DcFromHandle(hdc);
    if (!dc)
        return 0;
    FontObject* font = DcFontObject(*dc);
    const FontSelection* selection = font ? font->selection() : nullptr;
    if (!selection)
        return 0;
    const std::string& name = selection->faceName;
    if (!faceName)
        return static_cast<int>(name.size()) + 1;
    if (count <= 0)
        return 0;
    int copied = std::min(count - 1, static_cast<int>(name.size()));
    std::memcpy(faceName, name.data(), copied);
    faceName[copied] = '\0';
    return copied + 1;
}

BOOL GetCharWidth32(HDC hdc, UINT first, UINT last, LPINT widths)
{
    DeviceContext* dc = nullptr;
    FontSize* font = fontForRange(hdc, first, last, widths, &dc);
    if (!font)
        return FALSE;
    for (UINT code = first; code <= last; ++code)
        widths[code - first] = TextCharWidth(*dc, *font, static_cast<BYTE>(code));
    return TRUE;
}

BOOL GetCharWidth(HDC hdc, UINT first, UINT last, LPINT widths)
{
    return GetCharWidth32(hdc, first, last, widths);
}

BOOL GetCharABCWidths(HDC hdc, UINT first, UINT last, LPABC widths)
{
    DeviceContext* dc = nullptr;
    FontSize* font = fontForRange(hdc, first, last, widths, &dc);
    if (!font)
        return FALSE;
    for (UINT code = first; code <= last; ++code) {
        ABC abc = font->abcWidths(static_cast<BYTE>(code));
        abc.abcA = DcDeviceToLogicalX(*dc, abc.abcA);
        abc.abcB = static_cast<UINT>(DcDeviceToLogicalX(*dc, abc.abcB));
        abc.abcC = DcDeviceToLogicalX(*dc, abc.abcC);
        widths[code - first] = abc;
    }
    return TRUE;
}

DWORD GetKerningPairs(HDC hdc, DWORD count, LPKERNINGPAIR pairs)
{
    DeviceContext* dc = nullptr;
    FontSize* font = fontOf(hdc, &dc);
    if (!font)
        return 0;
    const std::vector<KERNINGPAIR>& all = font->kerningPairs();
    if (!pairs)
        return static_cast<DWORD>(all.size());
    DWORD copied = std::min<DWORD>(count, static_cast<DWORD>(all.size()));
    for (DWORD i = 0; i < copied; ++i) {
        pairs[i] = all[i];
        pairs[i].iKernAmount = DcDeviceToLogicalX(*dc, all[i].iKernAmount);
    }
    return copied;
}

DWORD GetFontData(HDC hdc, DWORD table, DWORD offset, LPVOID buffer, DWORD size)
{
    DeviceContext* dc = nullptr;
    FontSize* font = fontOf(hdc, &dc);
    if (!font)
        return GDI_ERROR;
    FT_Face ft = font->face().face();
    // The tag arrives in memory order; FreeType wants it as a big-endian number.
    FT_ULong tag = ((table & 0xFF) << 24) | ((table & 0xFF00) << 8) | ((table >> 8) & 0xFF00) | (table >> 24);
    FT_ULong length = 0;
    if (!FT_IS_SFNT(ft) || FT_Load_Sfnt_Table(ft, tag, 0, nullptr, &length) != 0 || offset > length)
        return GDI_ERROR;
    DWORD available = static_cast<DWORD>(length - offset);
    if (!buffer || size == 0)
        return available;
    std::vector<FT_Byte> data(length);
    if (FT_Load_Sfnt_Table(ft, tag, 0, data.data(), &length) != 0)
        return GDI_ERROR;
    if (tag == FT_MAKE_TAG('O', 'S', '/', '2') && font->face().record().symbolCodes &&
        length > kFontOs2PanoseOffset)
        data[kFontOs2PanoseOffset] = kFontPanosePictorial;
    DWORD copied = std::min(size, available);
    std::memcpy(buffer, data.data() + offset, copied);
    return copied;
}

BOOL GetTextExtentPoint32(HDC hdc, LPCSTR text, int count, LPSIZE size)
{
    DeviceContext* dc = nullptr;
    FontSize* font = fontOf(hdc, &dc);
    if (!font || !size || !validRun(text, count))
        return FALSE;
    size->cx = TextRunWidth(*dc, *font, reinterpret_cast<const BYTE*>(text), count);
    size->cy = logicalMetrics(*dc, *font).tmHeight;
    return TRUE;
}

BOOL GetTextExtentPoint(HDC hdc, LPCSTR text, int count, LPSIZE size)
{
    return GetTextExtentPoint32(hdc, text, count, size);
}
