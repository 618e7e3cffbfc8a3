// Finding resource blocks for the window system's loaders and reading templates with bounds.
#include "platform/window/resload_internal.h"

#include "platform/system/codepage.h"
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
    *out = static_cast<WORD>(m_data[m_pos] | (m_data[m_pos + 1] << 8));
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
    first = static_cast<WORD>(m_data[m_pos] | (m_data[m_pos + 1] << 8));
    if (first == 0)
        return skip(2);
    if (first == 0xFFFF)
        return skip(2) && u16(ordinal);
    return wideString(text);
}

} // namespace platform
