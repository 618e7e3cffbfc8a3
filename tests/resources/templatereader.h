// A little-endian reader over the bytes of a resource template, for tests: it fails the test
// instead of reading past the end.
#pragma once

#include "platform/system/types.h"

#include <gtest/gtest.h>

#include <string>

namespace testing_support {

class TemplateReader {
public:
    TemplateReader(const void* data, DWORD size) : m_data(static_cast<const BYTE*>(data)), m_size(size) {}

    uint32_t u8() { return take(1)[0]; }
    uint32_t u16()
    {
        const BYTE* p = take(2);
        return p[0] | (p[1] << 8);
    }
    uint32_t u32()
    {
        const uint32_t low = u16();
        return low | (u16() << 16);
    }
    // A zero-terminated UTF-16 text, as ASCII (the test texts are ASCII).
    std::string wide()
    {
        std::string text;
        for (uint32_t c = u16(); c != 0; c = u16())
            text += static_cast<char>(c < 0x80 ? c : '?');
        return text;
    }
    // A name field: "" for none, "#n" for an ordinal, else the text.
    std::string nameField()
    {
        const uint32_t first = u16();
        if (first == 0)
            return "";
        if (first == 0xFFFF)
            return "#" + std::to_string(u16());
        m_at -= 2;
        return wide();
    }
    void align(size_t alignment)
    {
        while (m_at % alignment)
            take(1);
    }
    size_t at() const { return m_at; }
    bool atEnd() const { return m_at == m_size; }

private:
    const BYTE* take(size_t count)
    {
        if (count > m_size - m_at) {
            ADD_FAILURE() << "read past the end at " << m_at;
            static const BYTE zeros[4] = {};
            return zeros;
        }
        m_at += count;
        return m_data + m_at - count;
    }

    const BYTE* m_data;
    size_t m_size;
    size_t m_at = 0;
};

} // namespace testing_support
