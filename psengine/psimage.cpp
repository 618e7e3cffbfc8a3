// Images: rows of pixels for the prolog's image procedure, in the colour space that the output
// and the current plate need (grey, one plate's ink, CMYK or RGB), as hexadecimal or ASCII85
// text; one-bit images as masks painted in the outline's colour; images linked to files as
// image replacement comments, for a server that puts the file's pixels in later.
#include "psengine/psengine_internal.h"

#include "imaging/imgimage.h"
#include "imaging/imgmapped.h"
#include "foundation/geom.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

namespace {

enum : UINT {
    IdBeginObject = 13081,
    IdEndObject = 13082,
    IdObjectImage = 13090,
    IdOpiFileName = 13104,
    IdOpiDimensions = 13105,
    IdOpiCropRect = 13106,
    IdOpiCropFixed = 13107,
    IdOpiPosition = 13108,
    IdOpiType = 13113,
};

enum ImageState { StateGrey = 0, StateColourToGrey = 1, StatePlateInk = 2, StateCmyk = 3, StateRgb = 4 };

// Rows of an array-mode image are grouped into string arrays of this many rows.
constexpr LONG kRowsPerArray = 30;
constexpr int kAscii85Line = 120;


// The placement matrix mapping world units to points, and the transformed rectangle's bounds.
AffineMatrix pointMatrix(const PrnJob* job, const AffineMatrix* matrix)
{
    AffineMatrix m;
    if (matrix)
        m = *matrix;
    else
        MatSetIdentity(&m);
    MatTranslate(&m, job->PageRight, job->PageTop);
    MatScaleAbout(&m, 72.0 / 254000.0, 72.0 / 254000.0, 0, 0);
    return m;
}

void writeBoundsHeader(PrnJob* job, const LONG* rect)
{
    PSWrite(job, "@rax ");
    if (psInArray(job))
        PSWrite(job, "@sax [{");
    const POINT first{rect[0], rect[1]};
    const POINT second{rect[2], rect[3]};
    PSWritePoint(job, &first, 1.0);
    PSWritePoint(job, &second, 1.0);
    PSWrite(job, "@E\r\n");
    psCloseBrace(job);
}

void writeCall(PrnJob* job, LONG w, LONG h, int bits, int components, LONG a, LONG b, int hasFill, int hasOutline,
               const LONG* rect, const AffineMatrix* m, const char* source)
{
    PSWrite(job, "%d %d ", static_cast<int>(w), static_cast<int>(h));
    PSWrite(job, "%d %d ", bits, components);
    PSWrite(job, "0 0 %d %d ", static_cast<int>(a), static_cast<int>(b));
    PSWrite(job, "%d %d ", hasFill, hasOutline);
    PSWrite(job, "%d %d %d %d ", static_cast<int>(rect[0]), static_cast<int>(rect[3]), static_cast<int>(rect[2]),
            static_cast<int>(rect[1]));
    PSWriteMatrix(job, m, FALSE);
    PSWrite(job, "/%s load @BMP\r\n", source);
}

// One row of image data; in array mode a string, and a new array of strings every 30 rows.
void writeRow(PrnJob* job, const BYTE* bytes, int count, BOOL level2, LONG i, LONG h)
{
    if (psInArray(job))
        PSWrite(job, "<");
    PSWriteImageData(job, bytes, count, level2, i == 0, i == h - 1);
    if (psInArray(job)) {
        PSWrite(job, ">");
        if (i % kRowsPerArray == 0)
            PSWrite(job, "]\r\n[");
    }
    PSWrite(job, "\r\n");
}

// In array mode (a vector pattern's picture) the image is one procedure of the picture's array:
// it gathers its own rows, written inside it as arrays of strings, into $rows, where the data
// source of its call reads them, so that every tile the pattern lays draws the image again.
// Literal arrays in the picture's array would only be left on the operand stack when it runs.
void writeArrayRowsStart(PrnJob* job)
{
    PSWrite(job, "{@sv\r\n}{/$rows [[[");
}

void writeArrayCall(PrnJob* job, LONG w, LONG h, int bits, int components, LONG a, LONG b, int hasFill,
                    int hasOutline, const LONG* rect, const AffineMatrix* m)
{
    PSWrite(job, "]] {aload pop} forall] def /$ri 0 def\r\n");
    writeCall(job, w, -h, bits, components, a, b, hasFill, hasOutline, rect, m, "@daq");
    PSWrite(job, " @rs\r\n} ] @eax\r\n");
}

// The image's rectangle as a closed path of five points, placed by the matrix.
void placedImageRect(const LONG* rect, const AffineMatrix* matrix, POINT points[5], BYTE types[5])
{
    const WorldRect r{rect[0], rect[1], rect[2], rect[3]};
    PSRectToPath(points, types, &r);
    if (matrix)
        MatTransformPoints(points, matrix, 5);
}

// Paints the image's rectangle, placed by the matrix, with the fill and no outline.
void fillBackground(PrnJob* job, const LONG* rect, const AffineMatrix* matrix, const FillRecord* fill)
{
    POINT points[5];
    BYTE types[5];
    placedImageRect(rect, matrix, points, types);
    WorldRect bounds;
    GeomPointsBounds(points, 5, &bounds);
    PSDrawPath(job, 5, points, types, fill, nullptr, &bounds, 0);
}

// Fills the image's rectangle with white: the image is knocked out of this plate.
void knockOut(PrnJob* job, const LONG* rect, const AffineMatrix* matrix)
{
    FillUniform white = {};
    white.header.type = FillTypeUniform;
    white.color = ColorValue{ClrModelCMYK, ClrPaletteUser, 0, {0, 0, 0, 0}};
    fillBackground(job, rect, matrix, &white.header);
}

// Whether the current plate leaves out an image: colour images print on no spot plate, grey ones
// only on the black plate or in composite output.
bool knockedOutOfPlate(PrnJob* job, bool grey)
{
    const int plate = PrnCurrentPlateKind(job);
    return (!grey && plate == 4) || (grey && plate != 3 && plate != 5);
}

// A file name as one comment line: characters that would end the line or break it up are
// replaced, so that a name cannot add lines of its own to the file.
std::string opiFileName(const char* path)
{
    std::string name(path, strnlen(path, 260));
    for (char& c : name)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            c = '?';
    return name;
}

} // namespace

int PSWriteOpiComments(PrnJob* job, MappedImage* mapped, const char* path, LONG a, LONG b, const LONG* rect,
                       const AffineMatrix* matrix)
{
    ImgRect area;
    if (!path || !path[0] || !mapped || !ImgGetMappedRect(mapped, &area))
        return 0;
    const LONG w = area.right - area.left + 1;
    const LONG h = area.top - area.bottom + 1;
    int bits = 8;
    int components = 3;
    switch (ImgGetMappedBitsPerPixel(mapped)) {
    case 1: bits = 1; components = 1; break;
    case 4: bits = 4; components = 1; break;
    case 8: components = 1; break;
    case 32: components = 4; break;
    default: break;
    }
    const bool colour = bits == 8 && (components > 1 || ImgGetMappedType(mapped) != 5);
    if (knockedOutOfPlate(job, !colour)) {
        knockOut(job, rect, matrix);
        return 0;
    }
    POINT corners[5];
    BYTE types[5];
    placedImageRect(rect, matrix, corners, types);
    // The crop rectangle in the file's pixels.
    const double sx = w > 0 ? std::abs(static_cast<double>(a)) / w : 1.0;
    const double sy = h > 0 ? std::abs(static_cast<double>(b)) / h : 1.0;
    const double crop[4] = {std::abs(static_cast<double>(rect[0])) / sx, std::abs(static_cast<double>(rect[1])) / sy,
                            std::abs(static_cast<double>(rect[2])) / sx, std::abs(static_cast<double>(rect[3])) / sy};
    PSWrite(job, "@sv\r\n");
    PSWrite(job, "%s %s\r\n", psText(IdOpiFileName).c_str(), opiFileName(path).c_str());
    PSWrite(job, "%s %d %d\r\n", psText(IdOpiDimensions).c_str(), static_cast<int>(w), static_cast<int>(h));
    PSWrite(job, "%s %d %d %d %d\r\n", psText(IdOpiCropRect).c_str(), static_cast<int>(crop[0]),
            static_cast<int>(crop[1]), static_cast<int>(crop[2]), static_cast<int>(crop[3]));
    PSWrite(job, "%s %.2f %.2f %.2f %.2f\r\n", psText(IdOpiCropFixed).c_str(), crop[0], crop[1], crop[2], crop[3]);
    PSWrite(job, "%s ", psText(IdOpiPosition).c_str());
    for (int i = 0; i < 4; ++i)
        PSWritePoint(job, &corners[i], 1.0);
    PSWrite(job, "\r\n");
    PSWrite(job, "%s %d %d\r\n", psText(IdOpiType).c_str(), components, bits);
    PSWrite(job, "%s %s\r\n", psText(IdBeginObject).c_str(), psText(IdObjectImage).c_str());
    PSWrite(job, "%s\r\n", psText(IdEndObject).c_str());
    PSWrite(job, "@rs\r\n");
    return 1;
}

void PSWriteImageData(PrnJob* job, const BYTE* bytes, int count, BOOL level2, BOOL firstRow, BOOL lastRow)
{
    if (!level2) {
        PSWriteHex(job, bytes, count);
        return;
    }
    PSJobState* state = job->State;
    if (firstRow) {
        state->Ascii85CarryCount = 0;
        state->Ascii85Column = 0;
    }
    std::vector<BYTE> data(state->Ascii85Carry, state->Ascii85Carry + state->Ascii85CarryCount);
    data.insert(data.end(), bytes, bytes + count);
    std::string out;
    const auto put = [&](char c) {
        out += c;
        if (++state->Ascii85Column == kAscii85Line) {
            out += "\r\n";
            state->Ascii85Column = 0;
        }
    };
    const auto group = [&](const BYTE* g, int take) {
        uint32_t value = (uint32_t(g[0]) << 24) | (uint32_t(g[1]) << 16) | (uint32_t(g[2]) << 8) | g[3];
        char digits[5];
        for (int i = 4; i >= 0; --i) {
            digits[i] = static_cast<char>('!' + value % 85);
            value /= 85;
        }
        for (int i = 0; i < take; ++i)
            put(digits[i]);
    };
    size_t i = 0;
    for (; i + 4 <= data.size(); i += 4)
        group(&data[i], 5);
    const int left = static_cast<int>(data.size() - i);
    if (lastRow) {
        if (left > 0) {
            BYTE padded[4] = {0, 0, 0, 0};
            for (int k = 0; k < left; ++k)
                padded[k] = data[i + static_cast<size_t>(k)];
            group(padded, left + 1);
        }
        out += "~>";
        state->Ascii85CarryCount = 0;
    } else {
        for (int k = 0; k < left; ++k)
            state->Ascii85Carry[k] = data[i + static_cast<size_t>(k)];
        state->Ascii85CarryCount = left;
    }
    PSWriteBytes(job, out.data(), static_cast<DWORD>(out.size()));
}

// Steps the print run's progress as the rows of an image go to a printer: once each time the
// rows pass a further fiftieth of the image. True when the user cancelled.
class ImageProgress {
public:
    ImageProgress(PrnJob* job, LONG rows)
        : m_job(job), m_rows(rows),
          m_on(psIsPrinterRoute(job) && job->StepProgress && job->State && !(job->State->TextFlags & PSTextInClip))
    {
    }
    bool RowDone(LONG row)
    {
        if (!m_on)
            return false;
        bool cancelled = false;
        const LONG fiftieths = static_cast<LONG>((static_cast<int64_t>(row) + 1) * 50 / m_rows);
        while (m_steps < fiftieths) {
            ++m_steps;
            cancelled |= m_job->StepProgress(m_job->ProgressData) != 0;
        }
        return cancelled;
    }

private:
    PrnJob* m_job;
    LONG m_rows;
    bool m_on;
    LONG m_steps = 0;
};

int PSDrawImage(PrnJob* job, MappedImage* mapped, LONG a, LONG b, const LONG* rect, const AffineMatrix* matrix,
                const FillRecord* fill, const OutlineRecord* outline)
{
    ImgRect area;
    if (!mapped || !ImgGetMappedRect(mapped, &area))
        return 0;
    const BOOL transformWas = ClrSetTransformFlag(job->Color, TRUE);
    const LONG w = area.right - area.left + 1;
    const LONG h = area.top - area.bottom + 1;
    const DWORD type = ImgGetMappedType(mapped);
    const bool grey = type == 5;
    int state = grey ? StateGrey : StateCmyk;
    int components = grey ? 1 : 4;
    if (!grey && type != 3 && (job->PSOptions & PSOptRgbImages) && !psIsSeparating(job)) {
        state = StateRgb;
        components = 3;
    }
    if (!grey) {
        const bool monoPrinter = !psIsFileRoute(job) && PrnCurrentPlateKind(job) == 5 &&
                                 !(job->PrinterFlags & PrnPrinterColor) && (job->PSOptions & PSOptGreyOnMonoPrinter);
        if ((psIsFileRoute(job) && (job->Options & PrnOptGreyImagesInFiles)) || monoPrinter) {
            state = StateColourToGrey;
            components = 1;
        } else if (psIsSeparating(job) && !(job->Flags & PrnFlagColorSeparations)) {
            state = StatePlateInk;
            components = 1;
        }
    }
    const int plate = PrnCurrentPlateKind(job);
    if (knockedOutOfPlate(job, grey)) {
        knockOut(job, rect, matrix);
        ClrSetTransformFlag(job->Color, transformWas);
        return 0;
    }
    // One row at a time: grey rows as grey, four-channel rows as they are, others as RGB.
    ImgImage* row = ImgCreate(grey ? 5 : type == 3 ? 3 : 1, w, 1, 72, 72);
    if (!row) {
        ClrSetTransformFlag(job->Color, transformWas);
        return 0;
    }
    const AffineMatrix m = pointMatrix(job, matrix);
    const bool inClip = (job->State->TextFlags & PSTextInClip) != 0;
    if (!inClip) {
        writeBoundsHeader(job, rect);
        PSSetFill(job, fill);
        PSSetOutline(job, outline);
    }
    const int hasFill = fill ? 1 : 0;
    const int hasOutline = outline ? 1 : 0;
    if (psInArray(job)) {
        writeArrayRowsStart(job);
    } else if (inClip) {
        PSWrite(job, "%d %d ", static_cast<int>(w), static_cast<int>(-h));
        PSWrite(job, "%d %d ", 8, components);
        PSWrite(job, "0 0 Bburx Bbllx sub %d mul %d div ", 254000, 72);
        PSWrite(job, "Bbury Bblly sub %d mul %d div\r\n", 254000, 72);
        PSWrite(job, "1 0 0 0 Bburx Bbllx sub %d mul %d div ", 254000, 72);
        PSWrite(job, "Bbury Bblly sub %d mul %d div\r\n", 254000, 72);
        double ma;
        double mc;
        double mb;
        double md;
        MatGetLinear(&m, &ma, &mc, &mb, &md);
        PSWrite(job, "[%s %.8f %.8f %s Bbllx Bblly] ", psDiagonal(ma).c_str(), mc, mb, psDiagonal(md).c_str());
        PSWrite(job, "/@cc load @BMP\r\n");
    } else {
        writeCall(job, w, h, 8, components, a, b, hasFill, hasOutline, rect, &m, "@cc");
    }
    const BOOL level2 = (job->PSOptions & PSOptLevel2) && !psInArray(job);
    std::vector<BYTE> cmyk(static_cast<size_t>(w) * 4);
    std::vector<BYTE> out(static_cast<size_t>(w) * 4);
    ImageProgress progress(job, h);
    int result = 1;
    for (LONG i = 0; i < h; ++i) {
        if (!ImgPasteMappedImage(row, 0, 0, w, 1, mapped, area.left, area.bottom + i)) {
            result = 0;
            break;
        }
        const BYTE* pixels = row->pixels;
        size_t bytes = 0;
        if (state == StateGrey) {
            out.assign(pixels, pixels + w);
            bytes = static_cast<size_t>(w);
        } else if (state == StateColourToGrey) {
            // The converter writes whole padded rows.
            std::vector<BYTE> rgb(static_cast<size_t>(ClrRgbRowStride(w)));
            if (type == 3)
                ClrConvertPixelRows(job->Color, pixels, ClrModelCMYK255, rgb.data(), ClrModelRGB, w, 1);
            else
                rgb.assign(pixels, pixels + w * 3);
            for (LONG k = 0; k < w; ++k)
                out[static_cast<size_t>(k)] = static_cast<BYTE>((30 * rgb[k * 3 + 2] + 59 * rgb[k * 3 + 1] + 11 * rgb[k * 3]) / 100);
            bytes = static_cast<size_t>(w);
        } else if (state == StateRgb) {
            ClrConvertPixelRows(job->Color, pixels, ClrModelRGB, out.data(), ClrPurposePrinter, w, 1);
            for (LONG k = 0; k < w; ++k)
                std::swap(out[static_cast<size_t>(k * 3)], out[static_cast<size_t>(k * 3 + 2)]);
            bytes = static_cast<size_t>(w) * 3;
        } else {
            if (type == 3)
                cmyk.assign(pixels, pixels + w * 4);
            else
                ClrConvertPixelRows(job->Color, pixels, ClrModelRGB, cmyk.data(), ClrPurposeSeparation, w, 1);
            if (state == StatePlateInk) {
                for (LONG k = 0; k < w; ++k)
                    out[static_cast<size_t>(k)] = static_cast<BYTE>(255 - cmyk[static_cast<size_t>(k * 4 + (plate < 4 ? plate : 3))]);
                bytes = static_cast<size_t>(w);
            } else {
                if ((job->Flags & PrnFlagColorSeparations) && plate < 4)
                    for (LONG k = 0; k < w; ++k)
                        for (int c = 0; c < 4; ++c)
                            if (c != plate)
                                cmyk[static_cast<size_t>(k * 4 + c)] = 0;
                out = cmyk;
                bytes = static_cast<size_t>(w) * 4;
            }
        }
        writeRow(job, out.data(), static_cast<int>(bytes), level2, i, h);
        // A cancel stops the image after the rows written.
        if (progress.RowDone(i)) {
            result = 0;
            break;
        }
    }
    if (psInArray(job))
        writeArrayCall(job, w, h, 8, components, a, b, hasFill, hasOutline, rect, &m);
    ImgDestroy(row);
    ClrSetTransformFlag(job->Color, transformWas);
    return result;
}

int PSDrawMaskImage(PrnJob* job, MappedImage* mapped, LONG a, LONG b, const LONG* rect, const AffineMatrix* matrix,
                    const FillRecord* fill, const OutlineRecord* outline)
{
    ImgRect area;
    if (!mapped || !ImgGetMappedRect(mapped, &area))
        return 0;
    if (ImgGetMappedBitsPerPixel(mapped) != 1)
        return 1;
    const LONG w = area.right - area.left + 1;
    const LONG h = area.top - area.bottom + 1;
    const LONG rowBytes = (w + 7) / 8;
    ImgImage* row = ImgCreate(6, w, 1, 72, 72);
    if (!row)
        return 0;
    fillBackground(job, rect, matrix, fill);
    const AffineMatrix m = pointMatrix(job, matrix);
    writeBoundsHeader(job, rect);
    const bool drawn = psHasOutline(outline);
    if (drawn) {
        psOpenBrace(job);
        PSWrite(job, " 0 J 0 j [] 0 d ");
        psWriteInk(job, &outline->psOptions, &outline->color, 'G', -1);
        PSWrite(job, "sf \r\n");
        psCloseBrace(job);
    }
    if (!psInArray(job)) {
        PSWrite(job, "%d %d ", static_cast<int>(w), static_cast<int>(h));
        PSWrite(job, "%d %d ", 1, 1);
        PSWrite(job, "0 0 %d %d ", static_cast<int>(a), static_cast<int>(b));
        PSWrite(job, "0 %d ", drawn ? 1 : 0);
        PSWrite(job, "%d %d %d %d ", static_cast<int>(rect[0]), static_cast<int>(rect[3]), static_cast<int>(rect[2]),
                static_cast<int>(rect[1]));
        PSWriteMatrix(job, &m, FALSE);
        PSWrite(job, "/@cc load @BMP\r\n");
    } else {
        writeArrayRowsStart(job);
    }
    ImageProgress progress(job, h);
    int result = 1;
    for (LONG i = 0; i < h; ++i) {
        if (!ImgPasteMappedImage(row, 0, 0, w, 1, mapped, area.left, area.bottom + i)) {
            result = 0;
            break;
        }
        writeRow(job, row->pixels, static_cast<int>(rowBytes), FALSE, i, h);
        // A mask is written whole even when the user cancels meanwhile.
        (void)progress.RowDone(i);
    }
    if (psInArray(job))
        writeArrayCall(job, w, h, 1, 1, a, b, fill ? 1 : 0, drawn ? 1 : 0, rect, &m);
    ImgDestroy(row);
    return result;
}
