// The affine image transform: a whole source image redrawn into a destination of the same type
// through a 2-D affine matrix (rotation, skew, scaling, mirroring, translation), the engine's own
// matrix helpers, the set-up of rotations by whole degrees, and the row kernels that resample one
// destination row.
//
// Matrices map source pixel coordinates to destination pixel coordinates:
// x' = a*x + b*y + tx, y' = c*x + d*y + ty. Row 0 is an image's first row in memory (its bottom).
// Matrices without skew or rotation go through the scaled paste and in-place mirrors; all others
// walk the destination rows in fixed point with 14 fraction bits, where the divisor m is the
// determinant times 16384 and each source coordinate is a numerator divided by m.
//
// Everything runs on the caller's thread; the only memory is a span table freed before return.
#pragma once

#include "foundation/affine.h"
#include "imaging/imgpaintcontext.h"

// The engine's matrices are the foundation's six doubles a, b, tx, c, d, ty.
using ImgMatrix = AffineMatrix;

// ===== imgtransform.cpp ========================================================================

void ImgSetMatrix(ImgMatrix* matrix, double a, double b, double tx, double c, double d, double ty);
// a = d = 1, b = c = 0.
void ImgTranslationMatrix(ImgMatrix* matrix, double tx, double ty);
// a = cos, b = -sin, c = sin, d = cos, no translation.
void ImgRotationMatrix(ImgMatrix* matrix, double radians);
// The exact matrix of 0, 90, 180, 270 and 360 degrees; FALSE (matrix untouched) for any other.
BOOL ImgRightAngleMatrix(ImgMatrix* matrix, LONG degrees);
// output = first followed by second; output may be either input.
void ImgConcatMatrix(ImgMatrix* output, const ImgMatrix* first, const ImgMatrix* second);
// Maps the corners (0, 0), (0, h-1), (w-1, h-1), (w-1, 0) in that order, truncating toward
// zero (values beyond +-2^30 are held there).
void ImgTransformCorners(ImgPoint* corners, LONG width, LONG height, const ImgMatrix* matrix);
// The matrix and output size that turn a width x height image by angle degrees about its
// centre. keepSize: the output keeps the size and the corners are cut off; otherwise the output
// is the bounding box of the turned image.
void ImgRotationSetup(LONG* outWidth, LONG* outHeight, ImgMatrix* outMatrix, LONG width, LONG height, LONG angle,
                      BOOL keepSize);

// Redraws source into destination (same type) through the matrix, writing only pixels inside
// rect (NULL: the whole destination) whose sample lies inside the source; callers fill the
// background first. Bilinear sampling when context's resampling mode is 2 (1-bit and 4-bit
// sources are always sampled nearest).
// TRUE on success, also when nothing was covered. FALSE with the destination untouched for a
// missing image, different types, a rectangle outside the destination, a matrix that is not
// finite, a determinant below 1/16384, a format without a kernel, fixed-point values that would
// leave 32 bits, a failed allocation, or a paste that refuses the pair; FALSE with the rows done
// so far kept when progress asks to stop.
BOOL ImgTransform(ImgPaintContext* context, const ImgImage* source, ImgImage* destination, const ImgRect* rect,
                  double a, double b, double tx, double c, double d, double ty);

// A new image holding the image turned by angle whole degrees about its centre, resampled
// under the context (NULL: nearest pixels): of the image's own size with keepSize, else of the
// turned image's bounding box; the same type, resolution and colour table (shared). Pixels the
// turned image does not cover are the background colour when one is given, else zero bytes.
// NULL for NULL, a type-9 image, or when anything fails (nothing is left behind).
ImgImage* ImgRotateImage(ImgPaintContext* context, const ImgImage* image, LONG angle, BOOL keepSize);
ImgImage* ImgRotateImageOnColour(ImgPaintContext* context, const ImgImage* image, LONG angle, BOOL keepSize,
                                 const ColorValue* background);

// ===== imgtransformrows.cpp ====================================================================

// A kernel writes destination columns S..U of one row. nx and ny are the numerators of the
// source column and row at column S, dnx and dny their steps per column, m the divisor. Columns
// S..P and from max(P+1, Q) to U are bounds-checked (a sample outside the source leaves the
// pixel as it was); the columns between P and Q are not, so the caller must know their samples
// (and, for bilinear kernels, their right and upper neighbours) lie inside the source.
typedef void (*ImgTransformKernel)(BYTE* row, const ImgImage* source, LONG S, LONG U, LONG P, LONG Q, LONG nx, LONG ny,
                                   LONG dnx, LONG dny, LONG m);

// Bilinear kernels multiply 8-bit values by weights below |m| in 32 bits, so they serve
// divisors up to this (determinants up to 1024).
constexpr LONG IMG_MAX_BILINEAR_DIVISOR = 1 << 24;

// The kernel for the source's format: the bilinear one of RGB, four-channel, grey and 8-bit
// paletted sources when bilinear is asked and |m| allows it, else the nearest one (its constant
// divisor member when m is 16384). NULL for m = 0, a bilinear request above the divisor limit,
// or an unsupported format.
ImgTransformKernel ImgSelectTransformKernel(const ImgImage* source, LONG m, BOOL bilinear);

void ImgSampleRow24Bilinear(BYTE* row, const ImgImage* source, LONG S, LONG U, LONG P, LONG Q, LONG nx, LONG ny,
                            LONG dnx, LONG dny, LONG m);
void ImgSampleRow24Nearest(BYTE* row, const ImgImage* source, LONG S, LONG U, LONG P, LONG Q, LONG nx, LONG ny,
                           LONG dnx, LONG dny, LONG m);
void ImgSampleRow24NearestUnit(BYTE* row, const ImgImage* source, LONG S, LONG U, LONG P, LONG Q, LONG nx, LONG ny,
                               LONG dnx, LONG dny, LONG m);
void ImgSampleRow32Bilinear(BYTE* row, const ImgImage* source, LONG S, LONG U, LONG P, LONG Q, LONG nx, LONG ny,
                            LONG dnx, LONG dny, LONG m);
void ImgSampleRow32Nearest(BYTE* row, const ImgImage* source, LONG S, LONG U, LONG P, LONG Q, LONG nx, LONG ny,
                           LONG dnx, LONG dny, LONG m);
void ImgSampleRow32NearestUnit(BYTE* row, const ImgImage* source, LONG S, LONG U, LONG P, LONG Q, LONG nx, LONG ny,
                               LONG dnx, LONG dny, LONG m);
void ImgSampleRow8Bilinear(BYTE* row, const ImgImage* source, LONG S, LONG U, LONG P, LONG Q, LONG nx, LONG ny,
                           LONG dnx, LONG dny, LONG m);
void ImgSampleRow8Nearest(BYTE* row, const ImgImage* source, LONG S, LONG U, LONG P, LONG Q, LONG nx, LONG ny,
                          LONG dnx, LONG dny, LONG m);
void ImgSampleRow8NearestUnit(BYTE* row, const ImgImage* source, LONG S, LONG U, LONG P, LONG Q, LONG nx, LONG ny,
                              LONG dnx, LONG dny, LONG m);
// Blends the table colours of the four indices and looks the result up in the table's inverse
// look-up; a table without one leaves the whole row as it was.
void ImgSampleRowPaletteBilinear(BYTE* row, const ImgImage* source, LONG S, LONG U, LONG P, LONG Q, LONG nx, LONG ny,
                                 LONG dnx, LONG dny, LONG m);
void ImgSampleRow1Nearest(BYTE* row, const ImgImage* source, LONG S, LONG U, LONG P, LONG Q, LONG nx, LONG ny,
                          LONG dnx, LONG dny, LONG m);
void ImgSampleRow1NearestUnit(BYTE* row, const ImgImage* source, LONG S, LONG U, LONG P, LONG Q, LONG nx, LONG ny,
                              LONG dnx, LONG dny, LONG m);
void ImgSampleRow4Nearest(BYTE* row, const ImgImage* source, LONG S, LONG U, LONG P, LONG Q, LONG nx, LONG ny,
                          LONG dnx, LONG dny, LONG m);
void ImgSampleRow4NearestUnit(BYTE* row, const ImgImage* source, LONG S, LONG U, LONG P, LONG Q, LONG nx, LONG ny,
                              LONG dnx, LONG dny, LONG m);
