// Bitmap fonts: the characters a job draws in a font the printer lacks, rendered at the printer's
// resolution into a font of image-mask glyphs, for small plain unrotated text.
#include "psengine/psengine_internal.h"

#include "fonts/fontmanager.h"
#include "foundation/mem.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

enum : UINT {
    IdBeginResource = 13077,
    IdEndResource = 13078,
    IdFont = 13079,
};

constexpr DWORD kMaxGlyphBytes = 65536;

bool writeGlyph(PrnJob* job, FontHandle bitmapFont, FontHandle widthFont, const PSFontResource& entry, LONG pixels,
                WORD code, const std::string& name)
{
    RECT box = {};
    MemHandle block = 0;
    void* bits = nullptr;
    DWORD bytes = 0;
    if (!FMGetGlyphBitmap(bitmapFont, code, &box, &block, &bits, &bytes, nullptr) || bytes > kMaxGlyphBytes) {
        MemFree(block);
        return false;
    }
    int32_t width = 0;
    const uint16_t c = code;
    if (!FMGetCharWidths(widthFont, &c, 1, &width)) {
        MemFree(block);
        return false;
    }
    PSWrite(job, "[%.5f 0 %d %d %d %d] {\r\n", double(width) * pixels / entry.size, static_cast<int>(box.left),
            static_cast<int>(box.bottom), static_cast<int>(box.right), static_cast<int>(box.top));
    const LONG w = box.right - box.left;
    const LONG h = box.top - box.bottom;
    const size_t source = static_cast<size_t>((w + 15) / 16 * 2);
    const size_t packed = static_cast<size_t>((w + 7) / 8);
    // The rows are checked against the block before they are packed to whole bytes.
    if (bytes > 0 && bits && w > 0 && h > 0 && source * static_cast<size_t>(h) <= bytes) {
        std::vector<BYTE> rows(packed * static_cast<size_t>(h));
        for (LONG y = 0; y < h; ++y)
            std::memcpy(&rows[packed * static_cast<size_t>(y)], static_cast<const BYTE*>(bits) + source * y, packed);
        PSWrite(job, "%d %d true [1 0 0 -1 %d %d] {", static_cast<int>(w), static_cast<int>(h),
                static_cast<int>(-box.left), static_cast<int>(box.top));
        PSWrite(job, "<\r\n");
        PSWriteHex(job, rows.data(), static_cast<int>(rows.size()));
        PSWrite(job, ">} imagemask\r\n");
    }
    PSWrite(job, "} %d /B%x /%s ZBAddChar\r\n", code, code, name.c_str());
    MemFree(block);
    return true;
}

} // namespace

LONG PSWorldToDevicePixels(const PrnJob* job, LONG n)
{
    return static_cast<LONG>((static_cast<int64_t>(n) * job->ResolutionY + (n >= 0 ? 127000 : -127000)) / 254000);
}

int psMakeBitmapFont(PrnJob* job, const PSFontResource& entry, const std::string& face, std::string* name)
{
    if ((job->Options & PrnOptNoBitmapFonts) || job->LayoutStyle != 1 || job->LayoutAcross != 1 ||
        job->LayoutDown != 1)
        return 0;
    const LONG pixels = PSWorldToDevicePixels(job, entry.size);
    if (pixels <= 0 || pixels > job->State->MaxBitmapFontPixels || entry.charCount <= 0)
        return 0;
    AffineMatrix identity;
    MatSetIdentity(&identity);
    const FontHandle bitmapFont = FMOpenFont(nullptr, entry.fontNumber, entry.style, pixels, &identity, 0, 0);
    const FontHandle widthFont = FMOpenFont(nullptr, entry.fontNumber, entry.style, entry.size, &identity, 0, 0);
    int result = 0;
    if (bitmapFont && widthFont) {
        *name = "B" + std::to_string(entry.fontNumber) + "-" + std::to_string(entry.size) + PSNameToken(face.c_str());
        PSWrite(job, "%s %s %s\r\n", psText(IdBeginResource).c_str(), psText(IdFont).c_str(), name->c_str());
        PSWrite(job, "/%s", name->c_str());
        PSWrite(job, " [%d 0 0 0 0 0] [%d %d %d %d] [1 %d div 0 0 1 %d div 0 0] ZB\r\n", static_cast<int>(pixels),
                static_cast<int>(-pixels), static_cast<int>(-pixels), static_cast<int>(pixels),
                static_cast<int>(pixels), static_cast<int>(pixels), static_cast<int>(pixels));
        result = 1;
        for (int i = 0; i < entry.charCount && i < PSFontMaxChars && result; ++i)
            result = writeGlyph(job, bitmapFont, widthFont, entry, pixels, entry.chars[i], *name) ? 1 : 0;
        psWriteLine(job, IdEndResource);
    }
    if (bitmapFont)
        FMCloseFont(bitmapFont);
    if (widthFont)
        FMCloseFont(widthFont);
    return result;
}
