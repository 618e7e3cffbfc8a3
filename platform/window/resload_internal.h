// What the dialog, menu and accelerator loaders share: finding a resource block of a module and
// reading a template with bounds.
#pragma once

#include "platform/system/types.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

// A malformed template (the customary code 13, which types.h does not carry yet).
#ifndef ERROR_INVALID_DATA
#define ERROR_INVALID_DATA 13L
#endif

namespace platform {

// The bytes of resource `name` of `type` in `instance`'s resources. FALSE with the error of
// FindResource when there is none.
bool ResLoadBlock(HINSTANCE instance, LPCSTR name, LPCSTR type, const BYTE** data, DWORD* size);

// A packed DIB checked against its size: the header, colour table and bits of `rows` rows
// (and, for an icon image, its 1-bit mask rows after them) all lie within `size`. FALSE for a
// damaged or unsupported one (compressed, odd depths, absurd sizes).
struct PackedDib {
    const BYTE* data = nullptr; // BITMAPINFOHEADER and colour table
    const BYTE* bits = nullptr;
    const BYTE* mask = nullptr; // icon images only
    int width = 0;
    int height = 0;             // rows of the image (half the header's height for icons)
    int bitCount = 0;
    size_t headerBytes = 0;
    size_t bitsBytes = 0;
};
bool ResCheckDib(const BYTE* data, size_t size, bool iconImage, PackedDib* out);

// A cursor of `instance`'s resources (RT_GROUP_CURSOR/RT_CURSOR), shared like LoadIcon's
// icons; null with the error of FindResource or ERROR_INVALID_DATA. LoadCursor calls it.
HCURSOR ResLoadCursor(HINSTANCE instance, LPCSTR name);

// The objects behind one kind of handle (menus, accelerator tables, icons): handles are ids
// from `base` up, in steps of 4, looked up and checked on every use; a stale one finds nothing.
template <typename Handle, typename Record>
class ResHandleTable {
public:
    explicit ResHandleTable(uintptr_t base) : m_next(base) {}

    Handle add(Record record)
    {
        Handle handle = reinterpret_cast<Handle>(m_next);
        m_next += 4;
        m_records.emplace(key(handle), std::move(record));
        return handle;
    }
    Record* find(Handle handle)
    {
        auto it = m_records.find(key(handle));
        return it == m_records.end() ? nullptr : &it->second;
    }
    // Takes the record out (for the caller to dispose of); false when there is none.
    bool take(Handle handle, Record* out)
    {
        auto it = m_records.find(key(handle));
        if (it == m_records.end())
            return false;
        *out = std::move(it->second);
        m_records.erase(it);
        return true;
    }

private:
    static uintptr_t key(Handle handle) { return reinterpret_cast<uintptr_t>(handle); }

    std::map<uintptr_t, Record> m_records;
    uintptr_t m_next;
};

// A copy of `source` (width x height) at cx x cy, compatible with the screen.
HBITMAP ResCopyBitmap(HBITMAP source, int width, int height, int cx, int cy);

// The bound for templates handed over in memory (the ...Indirect calls), whose size is not
// known: they come from the program itself.
constexpr size_t kResUnboundedTemplate = static_cast<size_t>(1) << 30;

// A little-endian reader over a template. Every read checks what remains; the first failing
// read sets failed() and later reads fail too, so a caller may check once at the end of a
// record.
class TemplateReader {
public:
    TemplateReader(const void* data, size_t size) : m_data(static_cast<const BYTE*>(data)), m_size(size) {}

    bool u8(BYTE* out);
    bool u16(WORD* out);
    bool u32(DWORD* out);
    bool skip(size_t count);
    // Moves to the next multiple of `alignment` from the template's start.
    bool align(size_t alignment);
    // A zero-terminated UTF-16 text, as code page 1252 ('?' for characters it lacks).
    bool wideString(std::string* out);
    // A name field: 0x0000 (none: empty text, ordinal 0), 0xFFFF and an ordinal, or a text.
    bool nameOrOrdinal(std::string* text, WORD* ordinal);

    const BYTE* here() const { return m_data + m_pos; }
    size_t offset() const { return m_pos; }
    size_t remaining() const { return m_failed ? 0 : m_size - m_pos; }
    bool failed() const { return m_failed; }
    bool atEnd() const { return m_failed || m_pos >= m_size; }

private:
    bool take(size_t count);

    const BYTE* m_data;
    size_t m_size;
    size_t m_pos = 0;
    bool m_failed = false;
};

} // namespace platform
