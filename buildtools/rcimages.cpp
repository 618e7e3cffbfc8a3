// Bitmaps, icons and cursors from image files: a bitmap is stored as a packed DIB (the file
// without its 14-byte file header); each image of an icon or cursor file becomes its own
// resource under a fresh number, and the named resource is the group directory listing them.
#include "buildtools/rcscript.h"

#include "platform/system/littleendian.h"

namespace rc {

namespace {

uint32_t read16(const std::vector<uint8_t>& bytes, size_t at)
{
    return platform::LeGet16(bytes.data() + at);
}

uint32_t read32(const std::vector<uint8_t>& bytes, size_t at)
{
    return platform::LeGet32(bytes.data() + at);
}

constexpr size_t kFileHeaderSize = 14;
constexpr size_t kCoreHeaderSize = 12;
constexpr size_t kInfoHeaderSize = 40;
constexpr size_t kDirectoryHeaderSize = 6;
constexpr size_t kDirectoryEntrySize = 16;

// True when bytes[at..at+size) starts with a DIB header of a known size.
bool isDibHeader(const std::vector<uint8_t>& bytes, size_t at, size_t size)
{
    if (size < 4 || at + 4 > bytes.size())
        return false;
    const uint32_t headerSize = read32(bytes, at);
    return (headerSize == kCoreHeaderSize || headerSize >= kInfoHeaderSize) && headerSize <= size;
}

} // namespace

void ScriptCompiler::image(uint32_t type, const ResourceId& name)
{
    const std::string place = m_tokens.peek().place;
    skipMemoryOptions();
    if (m_tokens.peek().kind != TokenKind::String)
        m_tokens.fail("image file name expected");
    std::string path;
    for (char32_t c : text())
        path += static_cast<char>(c);
    const std::vector<uint8_t> file = readFile(path, place);
    if (type != kTypeBitmap) {
        iconOrCursor(type == kTypeCursor, name, file, place + ": " + path);
        return;
    }
    if (file.size() < kFileHeaderSize || file[0] != 'B' || file[1] != 'M' ||
        !isDibHeader(file, kFileHeaderSize, file.size() - kFileHeaderSize))
        throw CompileError(place + ": " + path + " is not a bitmap file");
    add(ResourceId{kTypeBitmap, {}}, name, std::vector<uint8_t>(file.begin() + kFileHeaderSize, file.end()), place);
}

void ScriptCompiler::iconOrCursor(bool cursor, const ResourceId& name, const std::vector<uint8_t>& file, const std::string& where)
{
    const std::string place = where.substr(0, where.find(": "));
    if (file.size() < kDirectoryHeaderSize || read16(file, 0) != 0 || read16(file, 2) != (cursor ? 2u : 1u))
        throw CompileError(where + " is not " + (cursor ? "a cursor" : "an icon") + " file");
    const uint32_t count = read16(file, 4);
    if (count == 0 || kDirectoryHeaderSize + count * kDirectoryEntrySize > file.size())
        throw CompileError(where + " has a bad image directory");

    ByteWriter group;
    group.u16(0);
    group.u16(cursor ? 2 : 1);
    group.u16(count);
    for (uint32_t i = 0; i < count; ++i) {
        const size_t entry = kDirectoryHeaderSize + i * kDirectoryEntrySize;
        const uint32_t size = read32(file, entry + 8);
        const uint32_t offset = read32(file, entry + 12);
        if (offset > file.size() || size > file.size() - offset || !isDibHeader(file, offset, size) ||
            read32(file, offset) < kInfoHeaderSize)
            throw CompileError(where + ": image " + std::to_string(i) + " lies outside the file or is not a DIB");
        const uint32_t id = cursor ? m_nextCursorId++ : m_nextIconId++;
        ByteWriter image;
        if (cursor) {
            image.u16(read16(file, entry + 4)); // hot spot
            image.u16(read16(file, entry + 6));
        }
        image.bytes(std::vector<uint8_t>(file.begin() + offset, file.begin() + offset + size));
        const uint32_t planes = read16(file, offset + 12);
        const uint32_t bitCount = read16(file, offset + 14);
        if (cursor) {
            group.u16(read32(file, offset + 4));
            group.u16(read32(file, offset + 8));
        } else {
            group.u8(file[entry]);
            group.u8(file[entry + 1]);
            group.u8(file[entry + 2]);
            group.u8(0);
        }
        group.u16(planes);
        group.u16(bitCount);
        group.u32(static_cast<uint32_t>(image.size()));
        group.u16(id);
        add(ResourceId{cursor ? kTypeCursor : kTypeIcon, {}}, ResourceId{id, {}}, std::move(image.data()), place);
    }
    add(ResourceId{cursor ? kTypeGroupCursor : kTypeGroupIcon, {}}, name, std::move(group.data()), place);
}

} // namespace rc
