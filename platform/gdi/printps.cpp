// PostScript pages of a printer job: a DSC document whose every page is the page raster as one
// RGB image, deflated and ASCII85-coded (language level 3).
#include "platform/gdi/print_internal.h"

#include <zlib.h>

#include <cstring>

namespace platform {

namespace {

// Codes bytes as ASCII85 lines into the output text.
class Ascii85 {
public:
    explicit Ascii85(std::string& out) : m_out(out) {}
    void add(const uint8_t* data, size_t size)
    {
        for (size_t i = 0; i < size; ++i) {
            m_tuple = (m_tuple << 8) | data[i];
            if (++m_count == 4)
                flushTuple();
        }
    }
    void finish()
    {
        if (m_count > 0) {
            int count = m_count;
            for (int i = m_count; i < 4; ++i)
                m_tuple <<= 8;
            char digits[5];
            encode(digits);
            put(digits, count + 1);
        }
        m_out += "~>\n";
    }

private:
    void encode(char* digits) const
    {
        uint32_t value = m_tuple;
        for (int i = 4; i >= 0; --i) {
            digits[i] = static_cast<char>('!' + value % 85);
            value /= 85;
        }
    }
    void flushTuple()
    {
        if (m_tuple == 0) {
            put("z", 1);
        } else {
            char digits[5];
            encode(digits);
            put(digits, 5);
        }
        m_tuple = 0;
        m_count = 0;
    }
    void put(const char* text, int count)
    {
        m_out.append(text, static_cast<size_t>(count));
        m_column += count;
        if (m_column >= 75) {
            m_out += '\n';
            m_column = 0;
        }
    }
    std::string& m_out;
    uint32_t m_tuple = 0;
    int m_count = 0;
    int m_column = 0;
};

std::string number(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", value);
    return text;
}

} // namespace

std::string PsCommentText(const std::string& text)
{
    std::string safe;
    for (char c : text) {
        if (safe.size() >= 200)
            break;
        unsigned char u = static_cast<unsigned char>(c);
        safe += (u >= 32 && u < 127) ? c : '?';
    }
    return safe;
}

bool PsPageWriter::put(const std::string& text)
{
    return writeRaw(text.data(), text.size());
}

bool PsPageWriter::writeRaw(const void* data, size_t size)
{
    if (size == 0)
        return true;
    m_started = true;
    return std::fwrite(data, 1, size, m_out) == size;
}

bool PsPageWriter::writeHeader(const std::string& title)
{
    if (m_started)
        return true;
    std::string header = "%!PS-Adobe-3.0\n%%Creator: Vistelle\n%%Title: " + PsCommentText(title) +
                         "\n%%Pages: (atend)\n%%LanguageLevel: 3\n%%DocumentData: Clean7Bit\n"
                         "%%EndComments\n%%BeginProlog\n%%EndProlog\n";
    return put(header);
}

bool PsPageWriter::beginPassedPage(const PageGeometry& geometry, const std::string& title)
{
    if (m_passedPage)
        return true;
    if (!writeHeader(title))
        return false;
    m_passedPage = true;
    const double paperW = geometry.paperWidth * 72.0 / geometry.dpiX;
    const double paperH = geometry.paperHeight * 72.0 / geometry.dpiY;
    return put("<< /PageSize [" + number(paperW) + " " + number(paperH) + "] >> setpagedevice\n");
}

bool PsPageWriter::endPassedPage()
{
    if (!m_passedPage)
        return true;
    m_passedPage = false;
    ++m_pages;
    return put("showpage\n");
}

bool PsPageWriter::writePage(const Surface& raster, const PageGeometry& geometry, const std::string& title)
{
    // Points per device pixel.
    double sx = 72.0 / geometry.dpiX;
    double sy = 72.0 / geometry.dpiY;
    double paperW = geometry.paperWidth * sx;
    double paperH = geometry.paperHeight * sy;
    if (!endPassedPage() || !writeHeader(title))
        return false;
    ++m_pages;
    int width = raster.width();
    int height = raster.height();
    std::string page = "%%Page: " + std::to_string(m_pages) + " " + std::to_string(m_pages) +
                       "\n%%PageBoundingBox: 0 0 " + std::to_string(static_cast<int>(paperW + 0.5)) + " " +
                       std::to_string(static_cast<int>(paperH + 0.5)) + "\n%%BeginPageSetup\n<< /PageSize [" +
                       number(paperW) + " " + number(paperH) + "] >> setpagedevice\n%%EndPageSetup\nsave\n" +
                       number(geometry.offsetX * sx) + " " +
                       number(paperH - (geometry.offsetY + height) * sy) + " translate\n" + number(width * sx) +
                       " " + number(height * sy) + " scale\n/DeviceRGB setcolorspace\n<< /ImageType 1 /Width " +
                       std::to_string(width) + " /Height " + std::to_string(height) +
                       " /BitsPerComponent 8 /Decode [0 1 0 1 0 1] /ImageMatrix [" + std::to_string(width) +
                       " 0 0 -" + std::to_string(height) + " 0 " + std::to_string(height) +
                       "] /DataSource currentfile /ASCII85Decode filter /FlateDecode filter >> image\n";
    if (!put(page))
        return false;

    z_stream zs{};
    if (deflateInit(&zs, Z_BEST_SPEED) != Z_OK)
        return false;
    std::vector<uint8_t> row(static_cast<size_t>(width) * 3);
    std::vector<uint8_t> packed(64 * 1024);
    std::string text;
    Ascii85 coder(text);
    bool ok = true;
    for (int y = 0; y <= height && ok; ++y) {
        bool last = y == height;
        if (!last) {
            const uint32_t* pixels = reinterpret_cast<const uint32_t*>(raster.row(y));
            for (int x = 0; x < width; ++x) {
                uint32_t p = pixels[x];
                row[3 * x] = static_cast<uint8_t>(p >> 16);
                row[3 * x + 1] = static_cast<uint8_t>(p >> 8);
                row[3 * x + 2] = static_cast<uint8_t>(p);
            }
            zs.next_in = row.data();
            zs.avail_in = static_cast<uInt>(row.size());
        }
        int status;
        do {
            zs.next_out = packed.data();
            zs.avail_out = static_cast<uInt>(packed.size());
            status = deflate(&zs, last ? Z_FINISH : Z_NO_FLUSH);
            coder.add(packed.data(), packed.size() - zs.avail_out);
        } while (zs.avail_out == 0 && status == Z_OK);
        if (status == Z_STREAM_ERROR)
            ok = false;
        if (text.size() > 60000) {
            ok = ok && put(text);
            text.clear();
        }
    }
    deflateEnd(&zs);
    coder.finish();
    text += "restore\nshowpage\n";
    return ok && put(text);
}

bool PsPageWriter::finish()
{
    if (!endPassedPage())
        return false;
    if (m_pages == 0)
        return true;
    return put("%%Trailer\n%%Pages: " + std::to_string(m_pages) + "\n%%EOF\n");
}

} // namespace platform
