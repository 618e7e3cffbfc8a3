// Conversions between multi-byte strings and the 16-bit character codes that the measuring and
// drawing operations take: a double-byte character is one code with its lead byte high.

#include "fonts/fontmanager.h"

#include "platform/system/codepage.h"

uint16_t* FMMultiByteToChars(LPCSTR text, uint16_t* codes)
{
    if (!text || !codes)
        return nullptr;
    uint16_t* out = codes;
    for (LPCSTR p = text; *p;) {
        LPCSTR next = CharNext(p);
        uint16_t code = static_cast<BYTE>(p[0]);
        if (next - p >= 2)
            code = static_cast<uint16_t>(code << 8 | static_cast<BYTE>(p[1]));
        *out++ = code;
        p = next;
    }
    *out = 0;
    return codes;
}

char* FMCharsToMultiByte(const uint16_t* codes, char* bytes, int count)
{
    if (!codes || !bytes)
        return nullptr;
    char* out = bytes;
    for (int i = 0; count == 0 ? codes[i] != 0 : i < count; ++i) {
        uint16_t code = codes[i];
        BYTE high = static_cast<BYTE>(code >> 8);
        if (code >= 256 && IsDBCSLeadByte(high))
            *out++ = static_cast<char>(high);
        *out++ = static_cast<char>(code & 0xFF);
    }
    *out = '\0';
    return bytes;
}

int FMCharsLength(const uint16_t* codes)
{
    if (!codes)
        return 0;
    int length = 0;
    while (codes[length])
        ++length;
    return length;
}

int FMCompareChars(const uint16_t* a, const uint16_t* b)
{
    if (!a)
        return b ? -static_cast<int>(b[0]) : 0;
    if (!b)
        return a[0];
    for (int i = 0;; ++i) {
        if (a[i] != b[i])
            return static_cast<int>(a[i]) - static_cast<int>(b[i]);
        if (a[i] == 0)
            return 0;
    }
}
