#include "tests/filters/referencepicture.h"

#include "tests/filters/filterfixture.h"
#include "tests/support/program.h"

#include <cstdlib>
#include <cstring>
#include <strings.h>
#include <sstream>

namespace {

// Prints "width height masked" on a line, then the rows as red, green, blue (and alpha when
// masked) bytes. Pillow turns TIFF pages by their orientation as it loads them and JPEG pictures
// by their EXIF orientation; grey and paletted pictures with a transparent colour become RGBA by
// their own rule. The colours of a picture with transparency are composed over white by their
// alpha, as the program's images, which keep no alpha, hold them.
const char kPillowScript[] = R"(
import os, subprocess, sys, tempfile
from PIL import Image, ImageOps

def libtiff_rgba(name):
    # libtiff's RGBA reading of the first page, opaque pages as RGB.
    with tempfile.TemporaryDirectory() as folder:
        rgba = os.path.join(folder, 'rgba.tif')
        subprocess.run(['tiff2rgba', '-c', 'none', name, rgba], check=True, stderr=subprocess.DEVNULL)
        im = Image.open(rgba)
        im.load()
        return im.convert('RGB') if im.getextrema()[3] == (255, 255) else im

try:
    im = Image.open(sys.argv[1])
except Exception:
    if not open(sys.argv[1], 'rb').read(4) in (b'II*\0', b'MM\0*', b'II+\0', b'MM\0+'):
        raise
    im = libtiff_rgba(sys.argv[1])
im.seek(0)
if im.format == 'TIFF' and any(bits not in (1, 2, 4, 8, 16, 32) for bits in im.tag_v2.get(258, (1,))):
    # Pillow takes 12-bit samples for 16-bit ones: ImageMagick reads them.
    sys.exit(3)
if im.format == 'TIFF' and im.mode in ('LAB', 'CMYK', 'YCbCr'):
    # Pillow hands these over unconverted or converts them naively: libtiff's RGBA reading
    # turns them into colour.
    im = libtiff_rgba(sys.argv[1])
elif im.format == 'JPEG':
    # A camera's orientation in the picture's EXIF turns it upright.
    try:
        im = ImageOps.exif_transpose(im)
    except Exception:
        pass
masked = im.mode in ('RGBA', 'LA', 'PA', 'RGBa', 'La') or 'transparency' in im.info
if im.mode in ('I;16', 'I;16B', 'I'):
    # Wide grey: the top 8 bits, shown unless the value is the transparent one.
    values = list(im.getdata())
    clear = im.info.get('transparency')
    grey = Image.new('L', im.size)
    grey.putdata([v >> 8 for v in values])
    im = grey.convert('RGBA')
    im.putalpha(Image.frombytes('L', im.size, bytes(0 if v == clear else 255 for v in values)))
im = im.convert('RGBA' if masked else 'RGB')
if masked:
    # Images keep no alpha: partly transparent colours are composed over white.
    white = Image.new('RGBA', im.size, (255, 255, 255, 255))
    composed = Image.alpha_composite(white, im).convert('RGB')
    composed.putalpha(im.getchannel('A'))
    im = composed
sys.stdout.buffer.write(b'%d %d %d\n' % (im.size[0], im.size[1], 1 if masked else 0))
sys.stdout.buffer.write(im.tobytes())
)";

bool parse(const std::string& output, ComparedPicture* out)
{
    const size_t end = output.find('\n');
    int width = 0, height = 0, masked = 0;
    if (end == std::string::npos || std::sscanf(output.c_str(), "%d %d %d", &width, &height, &masked) != 3)
        return false;
    const size_t channels = masked ? 4 : 3, count = size_t(width) * size_t(height);
    if (width <= 0 || height <= 0 || output.size() - end - 1 != count * channels) return false;
    const auto* bytes = reinterpret_cast<const unsigned char*>(output.data() + end + 1);
    out->width = width;
    out->height = height;
    out->rgb.resize(count * 3);
    out->mask.assign(masked ? count : 0, 0);
    for (size_t i = 0; i < count; ++i) {
        std::memcpy(&out->rgb[i * 3], bytes + i * channels, 3);
        if (masked) out->mask[i] = bytes[i * channels + 3] >= 128;
    }
    return true;
}

// ImageMagick reads the bitmap headers Pillow does not know; it answers as a PAM.
bool readWithImageMagick(const std::string& hostPath, ComparedPicture* out)
{
    std::string ppm;
    if (testing_support::RunProgram({"/usr/bin/env", "convert", hostPath + "[0]", "-depth", "8", "ppm:-"}, &ppm) != 0)
        return false;
    int width = 0, height = 0, most = 0, used = 0;
    if (std::sscanf(ppm.c_str(), "P6 %d %d %d%n", &width, &height, &most, &used) != 3 || most != 255) return false;
    const size_t count = size_t(width) * size_t(height);
    if (ppm.size() < size_t(used) + 1 + count * 3) return false;
    out->width = width;
    out->height = height;
    out->rgb.assign(ppm.begin() + used + 1, ppm.begin() + used + 1 + long(count * 3));
    out->mask.clear();
    return true;
}

} // namespace

ComparedPicture PictureOfImport(const ImgImage* image, UdxImage* drawn)
{
    ComparedPicture picture;
    if (!image) return picture;
    picture.width = image->width;
    picture.height = image->height;
    const std::vector<std::vector<unsigned char>> rows = RowsOf(image);
    const BYTE* table = image->colorTable ? ImgTableEntries(image->colorTable) : nullptr;
    for (const std::vector<unsigned char>& row : rows) {
        for (LONG x = 0; x < image->width; ++x) {
            unsigned char bgr[3] = {};
            if (image->bitsPerPixel == 24) {
                std::memcpy(bgr, &row[size_t(x) * 3], 3);
            } else {
                const int bits = image->bitsPerPixel, perByte = 8 / bits;
                const unsigned index = (row[size_t(x / perByte)] >> (8 - bits * (x % perByte + 1))) & ((1u << bits) - 1);
                if (table) {
                    std::memcpy(bgr, table + index * 3, 3);
                } else {
                    // Grey and 1-bit images without a table: the value is the light.
                    const unsigned char grey = static_cast<unsigned char>(bits == 1 ? index * 255 : index);
                    bgr[0] = bgr[1] = bgr[2] = grey;
                }
            }
            picture.rgb.insert(picture.rgb.end(), {bgr[2], bgr[1], bgr[0]});
        }
    }
    const std::vector<std::vector<unsigned char>> maskRows = MaskRowsOf(drawn);
    if (!maskRows.empty()) {
        for (const std::vector<unsigned char>& row : maskRows)
            for (LONG x = 0; x < image->width; ++x) picture.mask.push_back((row[size_t(x / 8)] >> (7 - x % 8)) & 1);
    }
    return picture;
}

bool ReferenceDecoderInstalled()
{
    std::string output;
    return testing_support::RunProgram({"/usr/bin/python3", "-c", "import PIL"}, &output) == 0;
}

bool ReferencePicture(const std::string& hostPath, ComparedPicture* out, std::string* why)
{
    // Debian's Pillow misreads run-length deltas and odd literal runs of bitmap files, and knows
    // fewer of their header sizes: bitmap files are read by ImageMagick first.
    const bool bitmap = hostPath.size() > 4 && strcasecmp(hostPath.c_str() + hostPath.size() - 4, ".bmp") == 0;
    if (bitmap && readWithImageMagick(hostPath, out)) return true;
    std::string output;
    if (testing_support::RunProgram({"/usr/bin/python3", "-c", kPillowScript, hostPath}, &output, false) == 0 &&
        parse(output, out))
        return true;
    if (!bitmap && readWithImageMagick(hostPath, out)) return true;
    testing_support::RunProgram({"/usr/bin/python3", "-c", kPillowScript, hostPath}, &output, true);
    *why = output.substr(output.size() > 300 ? output.size() - 300 : 0);
    return false;
}

std::string ComparePictures(const ComparedPicture& imported, const ComparedPicture& reference, int tolerance)
{
    std::ostringstream why;
    if (imported.width != reference.width || imported.height != reference.height) {
        why << "size " << imported.width << "x" << imported.height << ", the reference's " << reference.width << "x"
            << reference.height;
        return why.str();
    }
    const size_t count = size_t(imported.width) * size_t(imported.height);
    auto shown = [](const ComparedPicture& p, size_t i) { return p.mask.empty() || p.mask[i]; };
    for (size_t i = 0; i < count; ++i) {
        const int x = int(i % size_t(imported.width)), y = int(i / size_t(imported.width));
        if (shown(imported, i) != shown(reference, i)) {
            why << "pixel (" << x << ", " << y << ") is " << (shown(imported, i) ? "shown" : "hidden")
                << ", the reference's is not";
            return why.str();
        }
        // Colours under hidden pixels are the writer's business.
        if (!shown(imported, i)) continue;
        for (int c = 0; c < 3; ++c) {
            if (std::abs(int(imported.rgb[i * 3 + c]) - int(reference.rgb[i * 3 + c])) > tolerance) {
                why << "pixel (" << x << ", " << y << ") is " << int(imported.rgb[i * 3]) << "," << int(imported.rgb[i * 3 + 1])
                    << "," << int(imported.rgb[i * 3 + 2]) << ", the reference's " << int(reference.rgb[i * 3]) << ","
                    << int(reference.rgb[i * 3 + 1]) << "," << int(reference.rgb[i * 3 + 2]);
                return why.str();
            }
        }
    }
    return std::string();
}
