// Little-endian output and the library container.
#include "buildtools/rcbinary.h"

#include "platform/system/resource_format.h"

#include <algorithm>
#include <map>
#include <stdexcept>
#include <tuple>

namespace rc {

bool ResourceId::operator<(const ResourceId& other) const
{
    return std::tie(name, number) < std::tie(other.name, other.number);
}

std::string ResourceId::describe() const
{
    return name.empty() ? std::to_string(number) : "\"" + name + "\"";
}

void ByteWriter::u16(uint32_t value)
{
    u8(value & 0xFF);
    u8((value >> 8) & 0xFF);
}

void ByteWriter::u32(uint32_t value)
{
    u16(value & 0xFFFF);
    u16(value >> 16);
}

bool InCodePage1252(char32_t c)
{
    // The characters of bytes 0x80..0x9F that differ from Latin-1.
    static const char32_t kUpper[] = {0x20AC, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030,
                                      0x0160, 0x2039, 0x0152, 0x017D, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
                                      0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x017E, 0x0178};
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return true;
    return std::find(std::begin(kUpper), std::end(kUpper), c) != std::end(kUpper);
}

void ByteWriter::wideString(const std::u32string& text)
{
    for (char32_t c : text) {
        if (!InCodePage1252(c))
            throw std::runtime_error("character outside code page 1252");
        u16(static_cast<uint32_t>(c));
    }
    u16(0);
}

void ByteWriter::align(size_t alignment)
{
    while (m_bytes.size() % alignment != 0)
        m_bytes.push_back(0);
}

void ByteWriter::patch16(size_t offset, uint32_t value)
{
    m_bytes.at(offset) = static_cast<uint8_t>(value & 0xFF);
    m_bytes.at(offset + 1) = static_cast<uint8_t>((value >> 8) & 0xFF);
}

std::vector<uint8_t> BuildLibrary(std::vector<Resource> resources)
{
    std::stable_sort(resources.begin(), resources.end(), [](const Resource& a, const Resource& b) {
        return std::tie(a.type, a.name, a.language) < std::tie(b.type, b.name, b.language);
    });
    for (size_t i = 1; i < resources.size(); ++i) {
        const Resource& a = resources[i - 1];
        const Resource& b = resources[i];
        if (a.type == b.type && a.name == b.name && a.language == b.language)
            throw std::runtime_error(b.place + ": resource " + b.name.describe() + " of type " + b.type.describe() +
                                     " already defined at " + a.place);
    }

    // Names first, right after the entries; then the data blocks.
    ByteWriter names;
    std::map<std::string, uint32_t> nameOffsets;
    const uint32_t namesStart = platform::kResourceHeaderSize + platform::kResourceEntrySize * static_cast<uint32_t>(resources.size());
    const auto nameField = [&](const ResourceId& id) -> uint32_t {
        if (id.name.empty())
            return id.number;
        auto it = nameOffsets.find(id.name);
        if (it != nameOffsets.end())
            return it->second;
        const uint32_t offset = namesStart + static_cast<uint32_t>(names.size());
        for (char c : id.name)
            names.u8(static_cast<unsigned char>(c));
        names.u8(0);
        nameOffsets[id.name] = offset | platform::kResourceNameFlag;
        return offset | platform::kResourceNameFlag;
    };
    std::vector<std::pair<uint32_t, uint32_t>> typeAndName;
    for (const Resource& resource : resources)
        typeAndName.emplace_back(nameField(resource.type), nameField(resource.name));

    ByteWriter out;
    out.u8('V');
    out.u8('R');
    out.u8('E');
    out.u8('S');
    out.u16(platform::kResourceVersion);
    out.u16(0);
    out.u32(static_cast<uint32_t>(resources.size()));
    const size_t sizeField = out.size();
    out.u32(0);
    uint32_t dataOffset = namesStart + static_cast<uint32_t>(names.size());
    for (size_t i = 0; i < resources.size(); ++i) {
        dataOffset = (dataOffset + platform::kResourceDataAlignment - 1) / platform::kResourceDataAlignment *
                     platform::kResourceDataAlignment;
        out.u32(typeAndName[i].first);
        out.u32(typeAndName[i].second);
        out.u16(resources[i].language);
        out.u16(0);
        out.u32(dataOffset);
        out.u32(static_cast<uint32_t>(resources[i].data.size()));
        dataOffset += static_cast<uint32_t>(resources[i].data.size());
    }
    out.bytes(names.data());
    for (const Resource& resource : resources) {
        out.align(platform::kResourceDataAlignment);
        out.bytes(resource.data);
    }
    const uint32_t total = static_cast<uint32_t>(out.size());
    out.patch16(sizeField, total & 0xFFFF);
    out.patch16(sizeField + 2, total >> 16);
    return out.data();
}

} // namespace rc
