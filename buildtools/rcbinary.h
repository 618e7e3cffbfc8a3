// Output side of the resource compiler: a little-endian byte writer, the compiled resources and
// the library container (platform/system/resource_format.h).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace rc {

// A type or name: a number, or an upper-case text.
struct ResourceId {
    uint32_t number = 0;
    std::string name; // used when not empty
    bool operator<(const ResourceId& other) const;
    bool operator==(const ResourceId& other) const { return number == other.number && name == other.name; }
    std::string describe() const;
};

struct Resource {
    ResourceId type;
    ResourceId name;
    uint16_t language = 0;
    std::vector<uint8_t> data;
    std::string place; // where the script declared it, for messages
};

class ByteWriter {
public:
    void u8(uint32_t value) { m_bytes.push_back(static_cast<uint8_t>(value)); }
    void u16(uint32_t value);
    void u32(uint32_t value);
    void bytes(const std::vector<uint8_t>& data) { m_bytes.insert(m_bytes.end(), data.begin(), data.end()); }
    // UTF-16 characters and a terminating zero; throws std::runtime_error for a character that
    // code page 1252 lacks, as the program's texts are all in that code page.
    void wideString(const std::u32string& text);
    // Zero bytes up to a multiple of `alignment` of the current size.
    void align(size_t alignment);
    // Overwrites a 16-bit value written earlier.
    void patch16(size_t offset, uint32_t value);
    size_t size() const { return m_bytes.size(); }
    std::vector<uint8_t>& data() { return m_bytes; }
    const std::vector<uint8_t>& data() const { return m_bytes; }

private:
    std::vector<uint8_t> m_bytes;
};

// True for the characters of code page 1252 (all but five of its bytes stand for one).
bool InCodePage1252(char32_t c);

// The library file holding the resources; throws std::runtime_error for two resources with the
// same type, name and language.
std::vector<uint8_t> BuildLibrary(std::vector<Resource> resources);

} // namespace rc
