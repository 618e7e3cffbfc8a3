#include "tests/colour/profilelibrarybytes.h"

namespace colourtest {

std::string le32(uint32_t value)
{
    std::string bytes(4, '\0');
    for (int i = 0; i < 4; ++i)
        bytes[i] = static_cast<char>(value >> (8 * i));
    return bytes;
}

std::string riffChunk(const std::string& id, const std::string& data)
{
    std::string chunk = id + le32(static_cast<uint32_t>(data.size())) + data;
    if (data.size() & 1)
        chunk += '\0';
    return chunk;
}

std::string riffFile(const std::string& form, const std::string& body)
{
    return "RIFF" + le32(static_cast<uint32_t>(4 + body.size())) + form + body;
}

std::string profileHeader(const std::string& first, const std::string& second, BYTE display, BYTE conversion,
                          uint32_t kind)
{
    std::string header(120, '\0');
    header.replace(4, first.size(), first);
    header.replace(44, second.size(), second);
    header[89] = static_cast<char>(display);
    header[90] = static_cast<char>(conversion);
    header.replace(92, 4, le32(kind));
    return header;
}

} // namespace colourtest
