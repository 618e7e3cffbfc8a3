// What only the files of the image engine share: pixel access by format.
#pragma once

#include "imaging/imgtypes.h"

#include <functional>
#include <memory>

struct ImgPaintContext;
struct ColorValue;
struct ImgGradient;

// Owners of the engine's blocks and records inside the engine.
struct ImgMemRelease {
    void operator()(void* block) const;
};
template <typename T> using ImgMemOwner = std::unique_ptr<T, ImgMemRelease>;
struct ImgImageRelease {
    void operator()(ImgImage* image) const;
};
using ImgImageOwner = std::unique_ptr<ImgImage, ImgImageRelease>;
struct ImgPlaneRelease {
    void operator()(ImgMaskPlane* plane) const;
};
using ImgPlaneOwner = std::unique_ptr<ImgMaskPlane, ImgPlaneRelease>;
struct ImgContextRelease {
    void operator()(ImgPaintContext* context) const;
};
using ImgContextOwner = std::unique_ptr<ImgPaintContext, ImgContextRelease>;

enum class ImgPixelFormat { None, Rgb, Quad, Grey, Bit, Pal1, Pal4, Pal8 };

// The format of the image's pixels; None for a type or depth the engine does not keep.
ImgPixelFormat ImgFormatOf(const ImgImage* image);

// Bytes a pixel of the whole-byte formats (RGB 3, four channels 4, grey and 8-bit paletted
// 1); 0 for the formats of less than a byte a pixel.
LONG ImgFormatBytes(ImgPixelFormat format);

// The pairs the two-image operations walk: any two of RGB, grey, 1-bit and 8-bit paletted,
// and four channels with four channels.
bool ImgPairSupported(ImgPixelFormat destination, ImgPixelFormat source);

// Whether the paste family has a kernel for the pair with masks (0-2) planes at the opacity:
// every pair without masks at full opacity; one mask at full opacity for every pair but 1-bit
// from paletted; two masks at full opacity for one format; below full opacity only grey, RGB
// and four channels of one format.
bool ImgPasteKernelExists(ImgPixelFormat destination, ImgPixelFormat source, int masks, BYTE opacity);

// Brings the source rectangle to W x D: each source row resampled along the row (area
// average when it shrinks, linear interpolation with sample centres aligned when it grows),
// then the rows likewise; every destination row is handed to deliver as a one-row image in
// the intermediate format of the pair (four channels, grey for grey and 1-bit sources and for
// paletted sources into grey, else RGB). FALSE when memory runs out or deliver answers false.
BOOL ImgSmoothRows(ImgPixelFormat destinationFormat, const ImgImage* source, const ImgRect* sourceRect, LONG W,
                   LONG D, const std::function<bool(LONG row, const ImgImage* rowImage)>& deliver);

// Index in the standard 236 colours: greys on the grey ramp (1-248) or black and the cube's
// white, other colours on the 6 x 6 x 6 cube by (channel + 25) / 51.
BYTE ImgCubeIndex(BYTE red, BYTE green, BYTE blue);

// The index of a colour (blue, green, red) that the two-image operations write into a
// paletted image: the cube index for the standard 236 colours, else the nearest entry when
// the table has its inverse look-up; -1 when neither applies (the pixel is left as it is).
int ImgTableIndexOf(const ImgColorTable* table, const BYTE* bgr);

// The index a conversion writes for a colour into a paletted image: the cube index for the
// standard 236 colours, else the nearest entry through the table's inverse look-up, which is
// attached (and kept) when the table has none; 0 when it cannot be.
WORD ImgSearchIndex(ImgColorTable* table, BYTE red, BYTE green, BYTE blue);

// Grey of a colour: (6 x green + 3 x red + blue) / 10.
inline BYTE ImgGreyOfBgr(const BYTE* bgr)
{
    return static_cast<BYTE>((6 * bgr[1] + 3 * bgr[2] + bgr[0]) / 10);
}

// A colour becomes a set (white) bit when 3 x red + 6 x green + blue is above 1274 (a
// luminance of 127.5 and up).
inline bool ImgBgrIsWhite(const BYTE* bgr)
{
    return 3 * bgr[2] + 6 * bgr[1] + bgr[0] > 1274;
}
// A colour-table entry becomes a set bit when its grey level, (3 x red + 6 x green + blue) / 10,
// is 128 or more: entries take a threshold of their own, above that of RGB pixels.
inline bool ImgEntryIsWhite(const BYTE* bgr)
{
    return 3 * bgr[2] + 6 * bgr[1] + bgr[0] >= 1280;
}

// ===== imgsteprows.cpp =========================================================================

// The instruction sets the engine's vector loops may use, from none to the best this processor
// runs (checked once); every level gives the same bytes.
enum class ImgVectorLevel { Portable, Sse2, Ssse3, Avx2 };
ImgVectorLevel ImgBestVectorLevel();

// Steps count pixels of bytes bytes each (1, 3 or 4; any other size takes the plain loop) of
// dst toward the pixels of src, every byte of pixel i by weight[i]: d + (s - d) x weight[i] /
// 255, truncating toward zero. The rows may not overlap.
void ImgStepRowToward(BYTE* dst, const BYTE* src, const BYTE* weight, LONG count, LONG bytes,
                      ImgVectorLevel level = ImgBestVectorLevel());

// ===== imgtransformrows.cpp ====================================================================

// ImgSampleRow32Bilinear at a vector level: the divisors other than 16384 blend a pixel's four
// channels in one register at AVX2, in two below it; the same bytes at every level.
void ImgSampleRow32BilinearAt(ImgVectorLevel level, BYTE* row, const ImgImage* source, LONG S, LONG U, LONG P, LONG Q,
                              LONG nx, LONG ny, LONG dnx, LONG dny, LONG m);

// ===============================================================================================

// The index of a paletted pixel, or the bit of a 1-bit pixel; no bounds check.
BYTE ImgReadIndex(const ImgImage* image, LONG x, LONG y);
void ImgWriteIndex(ImgImage* image, LONG x, LONG y, BYTE index);

// Pixel (x, y) as blue, green, red: four-ink pixels through the built-in formula, indices
// through the colour table (black for an index beyond it).
void ImgReadBgr(const ImgImage* image, LONG x, LONG y, BYTE* bgr);
// Stores a colour at (x, y) in the image's format: grey by the formula above, bits by the
// threshold above, paletted pixels as the nearest entry of the table.
void ImgWriteBgr(ImgImage* image, LONG x, LONG y, const BYTE* bgr);

// The set bit of a 1-bit image as a colour, and a new uniform fill style of it (NULL when out of
// memory): what shapes are drawn with into 1-bit stencils.
ColorValue ImgSetBitColour();
ImgGradient* ImgCreateSetBitFill();

// Paints colour through a coverage plane whose pixel (0, 0) lands on (x, y) of the image, at
// the context's opacity times each coverage byte, with its blend code.
void ImgStampCoverage(ImgPaintContext* context, ImgImage* image, LONG x, LONG y, const ImgMaskPlane* plane,
                      const ColorValue* colour);

struct MappedImage;

// Frees the three channel look-ups of a mapped image and clears their fields.
void ImgFreeMappedChannelTables(MappedImage* mapped);
