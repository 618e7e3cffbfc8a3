// A bounded big-endian reader over bytes of a portable font resource: every read checks that
// its bytes lie before the end, so damaged data is refused instead of read past.
#pragma once

#include "fonts/pfrformat.h"

#include <cstdint>

class PlayerCursor {
public:
    PlayerCursor(const uint8_t* start, uint32_t size) : m_p(start), m_end(start + size) {}
    bool has(uint32_t n) const { return static_cast<uint32_t>(m_end - m_p) >= n; }
    bool u8(uint32_t* v) { return take(1, v, [](const uint8_t* p) { return static_cast<uint32_t>(*p); }); }
    bool u16(uint32_t* v) { return take(2, v, pfr::Get16); }
    bool u24(uint32_t* v) { return take(3, v, pfr::Get24); }
    bool s8(int32_t* v) { return take(1, v, [](const uint8_t* p) { return static_cast<int32_t>(static_cast<int8_t>(*p)); }); }
    bool s16(int32_t* v) { return take(2, v, pfr::GetS16); }
    bool s24(int32_t* v) { return take(3, v, pfr::GetS24); }
    bool skip(uint32_t n)
    {
        if (!has(n))
            return false;
        m_p += n;
        return true;
    }
    // Skips a list of extra items: a count, then per item a length, a type and the data.
    bool skipItems()
    {
        uint32_t count = 0, length = 0, type = 0;
        if (!u8(&count))
            return false;
        for (uint32_t i = 0; i < count; ++i)
            if (!u8(&length) || !u8(&type) || !skip(length))
                return false;
        return true;
    }
    const uint8_t* here() const { return m_p; }

private:
    template <typename T, typename F>
    bool take(uint32_t n, T* v, F read)
    {
        if (!has(n))
            return false;
        *v = static_cast<T>(read(m_p));
        m_p += n;
        return true;
    }
    const uint8_t* m_p;
    const uint8_t* m_end;
};
