// Finding resource blocks for the window system's loaders and reading templates with bounds.
#include "platform/window/resload_internal.h"

#include "platform/system/codepage.h"
#include "platform/system/littleendian.h"
#include "platform/system/resource.h"

namespace platform {

bool ResLoadBlock(HINSTANCE instance, LPCSTR name, LPCSTR type, const BYTE** data, DWORD* size)
{
    *data = nullptr;
    *size = 0;
    HMODULE module = reinterpret_cast<HMODULE>(instance);
    HRSRC found = FindResource(module, name, type);
    if (!found)
        return false;
    HGLOBAL loaded = LoadResource(module, found);
    DWORD bytes = SizeofResource(module, found);
    if (!loaded)
        return false;
    *data = static_cast<const BYTE*>(LockResource(loaded));
    *size = bytes;
    return *data != nullptr;
}

bool TemplateReader::take(size_t count)
{
    if (m_failed || m_size - m_pos < count) {
        m_failed = true;
        return false;
    }
    return true;
}

bool TemplateReader::u8(BYTE* out)
{
    *out = 0;
    if (!take(1))
        return false;
    *out = m_data[m_pos++];
    return true;
}

bool TemplateReader::u16(WORD* out)
{
    *out = 0;
    if (!take(2))
        return false;
    *out = LeGet16(m_data + m_pos);
    m_pos += 2;
    return true;
}

bool TemplateReader::u32(DWORD* out)
{
    *out = 0;
    WORD low = 0, high = 0;
    if (!u16(&low) || !u16(&high))
        return false;
    *out = static_cast<DWORD>(low) | (static_cast<DWORD>(high) << 16);
    return true;
}

bool TemplateReader::skip(size_t count)
{
    if (!take(count))
        return false;
    m_pos += count;
    return true;
}

bool TemplateReader::align(size_t alignment)
{
    size_t pad = (alignment - m_pos % alignment) % alignment;
    // A template may end right after its last record without the padding.
    if (m_size - m_pos < pad && !m_failed) {
        m_pos = m_size;
        return true;
    }
    return skip(pad);
}

bool TemplateReader::wideString(std::string* out)
{
    out->clear();
    for (;;) {
        WORD c = 0;
        if (!u16(&c))
            return false;
        if (c == 0)
            return true;
        unsigned char ansi = '?';
        if (!UnicodeToAnsiChar(c, &ansi))
            ansi = '?';
        out->push_back(static_cast<char>(ansi));
    }
}

bool TemplateReader::nameOrOrdinal(std::string* text, WORD* ordinal)
{
    text->clear();
    *ordinal = 0;
    WORD first = 0;
    if (remaining() < 2)
        return u16(&first);
    first = LeGet16(m_data + m_pos);
    if (first == 0)
        return skip(2);
    if (first == 0xFFFF)
        return skip(2) && u16(ordinal);
    return wideString(text);
}

} // namespace platform

namespace platform {

namespace {

constexpr DWORD kBiRgb = 0;
constexpr DWORD kBiBitfields = 3;
constexpr DWORD kInfoHeaderSize = 40;
constexpr int kMaxDimension = 0x4000;

} // namespace

bool ResCheckDib(const BYTE* data, size_t size, bool iconImage, PackedDib* out)
{
    *out = PackedDib();
    TemplateReader r(data, size);
    DWORD headerSize = 0, width = 0, height = 0, compression = 0, sizeImage = 0, xppm = 0, yppm = 0, used = 0,
          important = 0;
    WORD planes = 0, bitCount = 0;
    r.u32(&headerSize);
    r.u32(&width);
    r.u32(&height);
    r.u16(&planes);
    r.u16(&bitCount);
    r.u32(&compression);
    r.u32(&sizeImage);
    r.u32(&xppm);
    r.u32(&yppm);
    r.u32(&used);
    r.u32(&important);
    if (r.failed() || headerSize < kInfoHeaderSize || headerSize > size)
        return false;
    // Signed 64-bit so that the top-down negation of any stored height is defined.
    int64_t w = static_cast<int32_t>(width);
    int64_t h = static_cast<int32_t>(height);
    if (h < 0 && !iconImage)
        h = -h; // top-down rows
    if (iconImage)
        h /= 2;
    if (w <= 0 || w > kMaxDimension || h <= 0 || h > kMaxDimension)
        return false;
    bool depthOk = bitCount == 1 || bitCount == 4 || bitCount == 8 || bitCount == 16 || bitCount == 24 || bitCount == 32;
    if (!depthOk || !(compression == kBiRgb || (compression == kBiBitfields && (bitCount == 16 || bitCount == 32))))
        return false;
    uint64_t colours = used ? used : (bitCount <= 8 ? (1u << bitCount) : 0);
    if (bitCount <= 8 && colours > (1u << bitCount))
        return false;
    uint64_t table = colours * 4 + (compression == kBiBitfields && headerSize == kInfoHeaderSize ? 12 : 0);
    uint64_t stride = (static_cast<uint64_t>(w) * bitCount + 31) / 32 * 4;
    uint64_t maskStride = (static_cast<uint64_t>(w) + 31) / 32 * 4;
    uint64_t header = headerSize + table;
    uint64_t bits = stride * static_cast<uint64_t>(h);
    uint64_t need = header + bits + (iconImage ? maskStride * static_cast<uint64_t>(h) : 0);
    if (need > size)
        return false;
    out->data = data;
    out->bits = data + header;
    out->mask = iconImage ? data + header + bits : nullptr;
    out->width = static_cast<int>(w);
    out->height = static_cast<int>(h);
    out->bitCount = bitCount;
    out->headerBytes = static_cast<size_t>(header);
    out->bitsBytes = static_cast<size_t>(bits);
    return true;
}

} // namespace platform
