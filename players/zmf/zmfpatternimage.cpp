// Pattern bitmaps of fills: the image list found through the image index, its "BM" file (or a
// "PM" file of another writer, converted) turned into a packed device-independent bitmap and
// kept in the registry's bitmap table.
#include "players/zmf/zmfobjectregistry.h"
#include "players/zmf/zmfpixelmap.h"
#include "players/zmf/zmfrecordreader.h"

#include <cstring>
#include <vector>

namespace {

constexpr uint16_t kFormBitmap = 8;
constexpr uint16_t kFormRaster = 16;
constexpr uint16_t kFormPacked = 32;
constexpr int kFileHeaderBytes = 14;
constexpr uint32_t kInfoHeaderBytes = 40;
constexpr uint8_t kImageField = 2;
constexpr int kNoImageForm = 259;

} // namespace

int ZmfRecordReader::ReadImageInfo(ZmfImageInfo* info)
{
    *info = ZmfImageInfo();
    if (m_in->EnterChunk(kZmfChunkImageInfo, -1) != kZmfOk)
        return kZmfUnreadable;
    const int result = ReadFields({[&]() -> int {
        return ReadU16(&info->form) == kZmfOk && ReadU16(&info->value) == kZmfOk && ReadU32(&info->size) == kZmfOk &&
                       ReadU32(&info->value2) == kZmfOk
                   ? kZmfOk
                   : kZmfUnreadable;
    }});
    const int left = m_in->LeaveChunk(kZmfChunkImageInfo);
    return result == kZmfOk && left == kZmfOk ? kZmfOk : kZmfUnreadable;
}

// The "BM" file at the stream's position (inside the entered "data" chunk) into a new block
// holding everything after its 14-byte file header.
int ZmfRecordReader::loadDib(MemHandle* dib)
{
    uint8_t header[kFileHeaderBytes] = {};
    if (m_in->ReadBytes(header, kFileHeaderBytes) != kZmfOk || header[0] != 'B' || header[1] != 'M')
        return kZmfUnreadable;
    uint32_t total = 0;
    std::memcpy(&total, header + 2, sizeof total);
    const int64_t left = static_cast<int64_t>(m_in->ChunkEnd()) - m_in->Tell();
    if (total < kFileHeaderBytes + kInfoHeaderBytes || static_cast<int64_t>(total) - kFileHeaderBytes > left)
        return kZmfUnreadable;
    const DWORD size = total - kFileHeaderBytes;
    const MemHandle block = MemAlloc(0, 0, size);
    void* bytes = block != 0 ? MemLock(block, 0) : nullptr;
    if (bytes == nullptr) {
        MemFree(block);
        return kZmfNoMemory;
    }
    const int result = m_in->ReadBytes(bytes, static_cast<int>(size));
    MemUnlock(block);
    if (result != kZmfOk) {
        MemFree(block);
        return kZmfUnreadable;
    }
    *dib = block;
    return kZmfOk;
}

// The "PM" file at the stream's position (inside the entered "data" chunk) as a packed DIB in a
// new block; its big-endian size bounds what is read.
int ZmfRecordReader::loadPixelMap(MemHandle* dib)
{
    uint8_t header[kFileHeaderBytes] = {};
    if (m_in->ReadBytes(header, kFileHeaderBytes) != kZmfOk || header[0] != 'P' || header[1] != 'M')
        return kZmfUnreadable;
    const uint32_t total = static_cast<uint32_t>(header[2]) << 24 | static_cast<uint32_t>(header[3]) << 16 |
                           static_cast<uint32_t>(header[4]) << 8 | header[5];
    const int64_t left = static_cast<int64_t>(m_in->ChunkEnd()) - m_in->Tell();
    if (total < kFileHeaderBytes || static_cast<int64_t>(total) - kFileHeaderBytes > left)
        return kZmfUnreadable;
    std::vector<uint8_t> file(total);
    std::memcpy(file.data(), header, kFileHeaderBytes);
    std::vector<uint8_t> converted;
    if (m_in->ReadBytes(file.data() + kFileHeaderBytes, static_cast<int>(total - kFileHeaderBytes)) != kZmfOk ||
        !ZmfPixelMapToDib(file.data(), file.size(), &converted))
        return kZmfUnreadable;
    const MemHandle block = MemAlloc(0, 0, static_cast<DWORD>(converted.size()));
    void* bytes = block != 0 ? MemLock(block, 0) : nullptr;
    if (bytes == nullptr) {
        MemFree(block);
        return kZmfNoMemory;
    }
    std::memcpy(bytes, converted.data(), converted.size());
    MemUnlock(block);
    *dib = block;
    return kZmfOk;
}

int ZmfRecordReader::GetPatternImage(int number, MemHandle* dib)
{
    *dib = 0;
    if (m_registry == nullptr || number < 1)
        return kZmfUnreadable;
    const ZmfBlockEntry* cached = m_registry->GetBlockEntry(kZmfTableBitmap, number);
    if (cached != nullptr && cached->handle != 0) {
        *dib = cached->handle;
        return kZmfOk;
    }
    if (static_cast<size_t>(number) > m_images.size())
        return kZmfUnreadable;
    const LONG back = m_in->Tell();
    if (back < 0 || m_in->EnterList(kZmfChunkImage, m_images[static_cast<size_t>(number) - 1].offset) != kZmfOk)
        return kZmfUnreadable;
    ZmfImageInfo info;
    MemHandle block = 0;
    int result = ReadImageInfo(&info);
    if (result == kZmfOk && m_in->EnterChunk(kZmfChunkImageData, -1) != kZmfOk)
        result = kZmfUnreadable;
    else if (result == kZmfOk) {
        // Tagged files keep the file in field 2, whose length is 32-bit.
        while (!m_compact && result == kZmfOk) {
            uint8_t tag = 0;
            uint32_t length = 0;
            if (ReadTag(&tag) != kZmfOk || tag == kZmfFieldListEnd)
                result = kZmfUnreadable;
            else if (tag == kImageField)
                result = ReadU32(&length) == kZmfOk ? kZmfOk : kZmfUnreadable;
            else
                result = ReadFieldLength() == kZmfOk && m_fieldLength >= 3 ? SkipField() : kZmfUnreadable;
            if (tag == kImageField)
                break;
        }
        if (result == kZmfOk) {
            switch (info.form) {
            case kFormBitmap:
                result = loadDib(&block);
                break;
            case kFormPacked:
                result = loadPixelMap(&block);
                break;
            case kFormRaster:
                // Raster images are no patterns.
                result = kZmfUnreadable;
                break;
            default:
                result = kNoImageForm;
                break;
            }
        }
        if (m_in->LeaveChunk(kZmfChunkImageData) != kZmfOk && result == kZmfOk)
            result = kZmfUnreadable;
    }
    if (m_in->LeaveChunk(kZmfChunkImage) != kZmfOk && result == kZmfOk)
        result = kZmfUnreadable;
    if (m_in->Seek(back) != back && result == kZmfOk)
        result = kZmfUnreadable;
    if (result == kZmfOk) {
        // The registry keeps its own copy.
        result = m_registry->SetBlockEntry(kZmfTableBitmap, number, block, 0) == 0 ? kZmfOk : kZmfNoMemory;
        if (result == kZmfOk)
            *dib = m_registry->GetBlockEntry(kZmfTableBitmap, number)->handle;
    }
    MemFree(block);
    return result;
}
