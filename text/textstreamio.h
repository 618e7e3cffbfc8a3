// TextStreamIo: moves the plain fields and handles of the text engine's stored forms through the
// host's stream callback, counting the plain bytes moved and remembering the first failure, after
// which every further move fails at once.
#pragma once

#include "platform/system/littleendian.h"
#include "text/textstream.h"

class TextStreamIo {
public:
    TextStreamIo(void* stream, TextStreamProc proc, DWORD* counter)
        : m_stream(stream)
        , m_proc(proc)
        , m_counter(counter)
    {
    }

    // size plain bytes at data.
    bool Bytes(void* data, LONG size)
    {
        if (!m_ok)
            return false;
        if (size > 0 && !m_proc(m_stream, data, size, kTxtStreamBytes))
            return m_ok = false;
        if (m_counter)
            *m_counter += static_cast<DWORD>(size);
        return true;
    }

    bool Put32(LONG value)
    {
        uint8_t b[4];
        platform::LePutI32(b, value);
        return Bytes(b, 4);
    }
    bool Get32(LONG* value)
    {
        uint8_t b[4] = {};
        if (!Bytes(b, 4))
            return false;
        *value = platform::LeGetI32(b);
        return true;
    }

    // A word of 32 bits, or of 16 bits in the short layout (sign-extended on reading).
    bool WriteWord(LONG value, bool shortForm)
    {
        uint8_t b[4];
        platform::LePutI32(b, value);
        return Bytes(b, shortForm ? 2 : 4);
    }
    bool ReadWord(LONG* value, bool shortForm)
    {
        uint8_t b[4] = {};
        if (!Bytes(b, shortForm ? 2 : 4))
            return false;
        *value = shortForm ? static_cast<SHORT>(platform::LeGet16(b)) : platform::LeGetI32(b);
        return true;
    }

    // A fill (kTxtStreamFill) or outline (kTxtStreamOutline) handle variable.
    bool Handle(void* variable, LONG kind)
    {
        if (!m_ok)
            return false;
        return m_ok = m_proc(m_stream, variable, 0, kind) != FALSE;
    }

    bool Ok() const { return m_ok; }
    // Forgets an earlier failure, so that the next move is tried again.
    void Restart() { m_ok = true; }

private:
    void* m_stream;
    TextStreamProc m_proc;
    DWORD* m_counter;
    bool m_ok = true;
};
