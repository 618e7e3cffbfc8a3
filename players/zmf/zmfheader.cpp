#include "players/zmf/zmfheader.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

struct ZmfPlatformEntry {
    const char* name;
    int code;
};

const ZmfPlatformEntry kZmfPlatforms[] = {
    {"Windows 3.1", 0},
    {"Unknown", 1},
    {"Windows 3.1", 2},
    {"Macintosh", 4},
};

const char kZmfSignatureName[] = "Orvex Binary Meta File";
constexpr uint16_t kZmfUnitInch = '@';
constexpr uint16_t kZmfUnitMetric = '#';
constexpr int kZmfCompactScale = 254;

// Decimal text of a zero-padded header field.
int zmfHeaderNumber(const char* field, size_t size)
{
    char text[8] = {};
    memcpy(text, field, size < sizeof text - 1 ? size : sizeof text - 1);
    return atoi(text);
}

int zmfCheck(bool ok)
{
    return ok ? kZmfOk : kZmfWriteFailed;
}

} // namespace

const char* ZmfPlatformName(int code)
{
    if (code == kZmfPlatformUnknown)
        return nullptr;
    for (const ZmfPlatformEntry& entry : kZmfPlatforms) {
        if (entry.code == code)
            return entry.name;
    }
    return nullptr;
}

int ZmfPlatformCode(int code)
{
    return code == 0 ? kZmfPlatformWindows : code;
}

int ZmfPlatformCodeOf(const char* name, bool* isWindows)
{
    if (isWindows != nullptr)
        *isWindows = name != nullptr && strcmp(name, "Windows 3.1") == 0;
    if (name == nullptr)
        return kZmfPlatformUnknown;
    for (int i = static_cast<int>(sizeof kZmfPlatforms / sizeof kZmfPlatforms[0]) - 1; i >= 0; --i) {
        if (strcmp(kZmfPlatforms[i].name, name) == 0)
            return kZmfPlatforms[i].code;
    }
    return kZmfPlatformUnknown;
}

bool ZmfIsWindowsPlatform(int code)
{
    return code == ZmfPlatformCodeOf("Windows 3.1", nullptr);
}

int ZmfWriteHeaderBlock(ZmfOutStream* out, int platform, bool compact, int32_t clientValue, int32_t* patchOffset)
{
    char texts[62] = {};
    snprintf(texts, 32, "{%s}", kZmfSignatureName);
    // A code without a name leaves the name field empty.
    const char* name = ZmfPlatformName(platform);
    if (name != nullptr)
        memcpy(texts + 32, name, strlen(name));
    char number[8] = {};
    snprintf(number, sizeof number, "%d", ZmfPlatformCode(platform) % 1000);
    memcpy(texts + 48, number, strlen(number));
    texts[52] = compact ? '2' : '4';
    texts[54] = compact ? '1' : '2';
    texts[58] = '0';
    int result = out->WriteBytes(texts, sizeof texts);
    if (result == kZmfOk)
        result = out->WriteU16(compact ? kZmfUnitInch : kZmfUnitMetric);
    if (result == kZmfOk)
        result = out->WriteF64(compact ? 0.001 : 1e-7);
    const uint32_t words[3] = {0, static_cast<uint32_t>(clientValue), 0};
    if (result == kZmfOk)
        result = out->Write32(words, 3);
    if (result != kZmfOk)
        return kZmfWriteFailed;
    *patchOffset = out->Tell();
    const uint32_t late[8] = {0, 0xFFFFFFFFu, 0xFFFFFFFFu, 0, 0, 0, 0, 0};
    const uint8_t reserved[64] = {};
    if (out->Write32(late, 8) != kZmfOk || out->WriteBytes(reserved, sizeof reserved) != kZmfOk)
        return kZmfWriteFailed;
    return kZmfOk;
}

int ZmfPatchHeaderBlock(ZmfOutStream* out, int32_t patchOffset, bool compact, int32_t masterIndex, RECT* extent,
                        int32_t preview, int32_t info, int32_t recordCount)
{
    const LONG end = out->Tell();
    if (end < 0 || patchOffset < 0 || out->Seek(patchOffset) != patchOffset)
        return kZmfWriteFailed;
    if (compact) {
        extent->left /= kZmfCompactScale;
        extent->top /= kZmfCompactScale;
        extent->right /= kZmfCompactScale;
        extent->bottom /= kZmfCompactScale;
    }
    const uint32_t words[8] = {
        static_cast<uint32_t>(masterIndex), static_cast<uint32_t>(info),  static_cast<uint32_t>(preview),
        static_cast<uint32_t>(extent->left), static_cast<uint32_t>(extent->top), static_cast<uint32_t>(extent->right),
        static_cast<uint32_t>(extent->bottom), static_cast<uint32_t>(recordCount)};
    const int result = out->Write32(words, 8);
    if (out->Seek(end) != end)
        return kZmfWriteFailed;
    return result == kZmfOk ? kZmfOk : kZmfWriteFailed;
}

int ZmfReadHeader(ZmfInputStream* in, ZmfHeader* header)
{
    *header = ZmfHeader();
    if (in->Seek(kZmfHeaderDataOffset) != kZmfHeaderDataOffset || in->ReadBytes(header->head, 62) != kZmfOk)
        return kZmfUnreadable;
    if (memcmp(header->head + 1, kZmfSignatureName, sizeof kZmfSignatureName - 1) != 0)
        return kZmfUnreadable;
    char name[17] = {};
    memcpy(name, header->head + 32, 16);
    header->platform = ZmfPlatformCodeOf(name, nullptr);
    if (header->platform == kZmfPlatformUnknown)
        return kZmfUnreadable;
    header->platformCode = zmfHeaderNumber(header->head + 48, 4);
    header->width = zmfHeaderNumber(header->head + 52, 2);
    header->version = zmfHeaderNumber(header->head + 54, 4);
    header->reserved = zmfHeaderNumber(header->head + 58, 4);
    if (header->width != 2 && header->width != 4)
        return kZmfUnreadable;
    header->compact = header->width == 2;
    // The writer swapped the header's numbers like every other number of its platform.
    if (in->SetByteOrder(header->platform) != kZmfOk)
        return kZmfUnreadable;
    uint32_t words[11] = {};
    if (in->ReadU16(&header->unitCode, 1) != kZmfOk || in->ReadF64(&header->unitSize, 1) != kZmfOk ||
        in->ReadU32(words, 11) != kZmfOk)
        return kZmfUnreadable;
    uint8_t reserved[64];
    if (in->ReadBytes(reserved, sizeof reserved) != kZmfOk)
        return kZmfUnreadable;
    // A unit size that is not a positive number would turn every coordinate into nonsense.
    if (!std::isfinite(header->unitSize) || header->unitSize <= 0)
        return kZmfUnreadable;
    header->scale = header->unitSize * (header->unitCode == kZmfUnitInch ? 0.0254 : 1.0) * 10000000.0;
    if (!std::isfinite(header->scale))
        return kZmfUnreadable;
    for (int i = 0; i < 6; ++i)
        header->words[i] = static_cast<int32_t>(words[i]);
    int32_t bounds[4] = {};
    for (int i = 0; i < 4; ++i) {
        const double value = std::round(static_cast<int32_t>(words[6 + i]) * header->scale);
        if (!(value >= -2147483648.0 && value <= 2147483647.0))
            return kZmfUnreadable;
        bounds[i] = static_cast<int32_t>(value);
    }
    header->bounds = {bounds[0], bounds[1], bounds[2], bounds[3]};
    header->recordCount = static_cast<int32_t>(words[10]);
    return kZmfOk;
}

int ZmfWriteInfoText(ZmfOutStream* out, int kind, char* text, int32_t* offset)
{
    size_t n = 0;
    if (text != nullptr) {
        for (char* c = text; *c != '\0'; ++c) {
            if (*c == ',' || *c == '\n')
                *c = ';';
        }
        n = strlen(text) + 1;
    }
    if (n > 0xFFFF)
        return kZmfWriteFailed;
    const size_t total = 32 * ((n + 33) / 32);
    std::vector<char> body(total, '\0');
    if (n > 0)
        memcpy(body.data(), text, n);
    int result = out->CreateChunk(kind, offset);
    if (result == kZmfOk)
        result = out->WriteBytes(body.data(), static_cast<LONG>(body.size()));
    if (result == kZmfOk)
        result = out->CloseChunk(kind);
    return result;
}

int ZmfWriteColourProfile(ZmfOutStream* out, const int32_t words[18], int32_t* offset)
{
    uint32_t values[18];
    memcpy(values, words, sizeof values);
    int result = out->CreateChunk(kZmfChunkColourProfile, offset);
    if (result == kZmfOk)
        result = out->Write32(values, 18);
    if (result == kZmfOk)
        result = out->CloseChunk(kZmfChunkColourProfile);
    return result;
}

int ZmfWriteIndexIxmr(ZmfOutStream* out, const ZmfMasterIndex& entries, int32_t* offset)
{
    const int capacity = kZmfMasterIndexCapacity;
    uint16_t used = 0;
    for (int i = 0; i < capacity && i < static_cast<int>(entries.size()); ++i)
        used = static_cast<uint16_t>(used + (entries[static_cast<size_t>(i)] != 0));
    int result = out->CreateChunk(kZmfChunkMasterIndex, offset);
    const uint16_t head[3] = {1, static_cast<uint16_t>(capacity), used};
    if (result == kZmfOk)
        result = out->Write16(head, 3);
    for (int i = 0; i < capacity && i < static_cast<int>(entries.size()) && result == kZmfOk; ++i) {
        const int32_t position = entries[static_cast<size_t>(i)];
        if (position == 0)
            continue;
        result = out->WriteU16(static_cast<uint16_t>(i));
        if (result == kZmfOk)
            result = out->WriteI32(position);
    }
    if (result == kZmfOk)
        result = out->CloseChunk(kZmfChunkMasterIndex);
    return result;
}

namespace {

// Opens an index chunk and writes its count (and the tagged entry length of each entry is
// written by the caller through entryLength).
int zmfBeginIndex(ZmfOutStream* out, int kind, size_t count, int32_t* offset)
{
    if (count > 0xFFFF)
        return kZmfWriteFailed;
    int result = out->CreateChunk(kind, offset);
    if (result == kZmfOk)
        result = out->WriteU16(static_cast<uint16_t>(count));
    return result;
}

int zmfEntryLength(ZmfOutStream* out, bool compact, size_t length)
{
    return compact ? kZmfOk : out->WriteU16(static_cast<uint16_t>(length));
}

int zmfWriteInts(ZmfOutStream* out, std::initializer_list<int32_t> values)
{
    for (int32_t value : values) {
        if (out->WriteI32(value) != kZmfOk)
            return kZmfWriteFailed;
    }
    return kZmfOk;
}

} // namespace

int ZmfWriteIndexIxpg(ZmfOutStream* out, bool compact, const std::vector<ZmfPageIndexEntry>& pages, int32_t* offset)
{
    int result = zmfBeginIndex(out, kZmfChunkPageIndex, pages.size(), offset);
    for (const ZmfPageIndexEntry& page : pages) {
        if (result == kZmfOk)
            result = zmfEntryLength(out, compact, 16);
        if (result == kZmfOk)
            result = zmfWriteInts(out, {page.page, page.layers, page.value, page.references});
    }
    return result == kZmfOk ? out->CloseChunk(kZmfChunkPageIndex) : result;
}

int ZmfWriteIndexIxlr(ZmfOutStream* out, bool compact, const ZmfLayerIndex& index, int32_t* offset)
{
    int result = zmfBeginIndex(out, kZmfChunkLayerIndex, index.layers.size(), offset);
    if (result == kZmfOk)
        result = out->WriteU16(static_cast<uint16_t>(index.page));
    for (const ZmfLayerIndexEntry& layer : index.layers) {
        const size_t length = layer.name.empty() ? 10 : layer.name.size() + 8;
        if (result == kZmfOk)
            result = zmfCheck(length <= 0xFFFF);
        if (result == kZmfOk)
            result = zmfEntryLength(out, compact, length);
        if (result == kZmfOk)
            result = out->WriteI32(layer.layer);
        if (result == kZmfOk)
            result = out->WriteCountedText(layer.name.data(), static_cast<int>(layer.name.size()));
        if (result == kZmfOk)
            result = out->WriteI32(layer.references);
    }
    return result == kZmfOk ? out->CloseChunk(kZmfChunkLayerIndex) : result;
}

int ZmfWriteIndexIxpc(ZmfOutStream* out, bool compact, const std::vector<ZmfProcIndexEntry>& entries, int32_t* offset)
{
    int result = zmfBeginIndex(out, kZmfChunkProcIndex, entries.size(), offset);
    for (const ZmfProcIndexEntry& entry : entries) {
        if (result == kZmfOk)
            result = zmfEntryLength(out, compact, 8);
        if (result == kZmfOk)
            result = zmfWriteInts(out, {entry.references, entry.chunk});
    }
    return result == kZmfOk ? out->CloseChunk(kZmfChunkProcIndex) : result;
}

int ZmfWriteIndexIxtl(ZmfOutStream* out, bool compact, const ZmfTableIndex& index, int32_t* offset)
{
    int result = zmfBeginIndex(out, kZmfChunkTableIndex, index.offsets.size(), offset);
    if (result == kZmfOk)
        result = zmfEntryLength(out, compact, 4);
    if (result == kZmfOk)
        result = out->WriteU16(static_cast<uint16_t>(index.kind));
    for (int32_t position : index.offsets) {
        if (result == kZmfOk)
            result = out->WriteI32(position);
    }
    return result == kZmfOk ? out->CloseChunk(kZmfChunkTableIndex) : result;
}

int ZmfWriteIndexIxef(ZmfOutStream* out, bool compact, const std::vector<ZmfEmbeddedIndexEntry>& entries,
                      int32_t* offset)
{
    int result = zmfBeginIndex(out, kZmfChunkEmbeddedIndex, entries.size(), offset);
    for (const ZmfEmbeddedIndexEntry& entry : entries) {
        if (result == kZmfOk)
            result = zmfEntryLength(out, compact, 6);
        if (result == kZmfOk)
            result = out->WriteI32(entry.offset);
        if (result == kZmfOk)
            result = out->WriteU16(entry.id);
    }
    return result == kZmfOk ? out->CloseChunk(kZmfChunkEmbeddedIndex) : result;
}
