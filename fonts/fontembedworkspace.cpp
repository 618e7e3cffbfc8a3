// The embedded font workspace: the resources read back from a presentation, each whole in a
// block of its own, and one font resource player over all of them, opened when first needed and
// dropped whenever the set changes.

#include "fonts/fontembed.h"
#include "fonts/fontembed_internal.h"

#include "fonts/pfrformat.h"
#include "platform/system/codepage.h"
#include "platform/system/files.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

constexpr uint32_t kListStep = 16;
// The character bitmap cache's block: characters drawn again at the same size are copied from
// there instead of being rasterised again.
constexpr uint32_t kCacheBlockSize = 30000;
// The largest resource taken: the recorder's offsets are 24-bit.
constexpr uint32_t kMaxResource = 0xFFFFFF + pfr::kTrailerSize;

// Reads count bytes at offset within the source into destination. False when the source
// cannot give them.
bool readSource(int kind, const FontEmbedSource& source, uint32_t value, uint32_t offset, uint8_t* destination,
                uint32_t count)
{
    if (kind == kFeSourceReader)
        return source.reader && source.reader(source.readerData, value, destination, count) == 0;
    if (kind == kFeSourceMemory) {
        const auto* bytes = static_cast<const uint8_t*>(MemLock(source.memory, 0));
        if (!bytes || offset > value || count > value - offset || value > MemSize(source.memory))
            return false;
        std::memcpy(destination, bytes + offset, count);
        return true;
    }
    if (offset == 0 && SetFilePointer(source.file, static_cast<LONG>(value), nullptr, FILE_BEGIN) != value)
        return false;
    DWORD read = 0;
    return ReadFile(source.file, destination, count, &read, nullptr) && read == count;
}

// The resource whole in a new block: its header checked and its length bounded before the block
// is allocated. kFeOk with *block set, or the failure.
int readResource(int kind, const FontEmbedSource& source, uint32_t value, MemHandle* block)
{
    *block = 0;
    uint8_t header[pfr::kHeaderSize];
    uint32_t length = 0;
    if (kind == kFeSourceMemory) {
        length = value;
        if (value < pfr::kHeaderSize || !readSource(kind, source, value, 0, header, pfr::kHeaderSize))
            return kFeBadResource;
    } else {
        if (!readSource(kind, source, value, 0, header, pfr::kHeaderSize))
            return kFeAddFailed;
        if (FontEmbedResourceLength(header, kMaxResource, &length) != kFeOk)
            return kFeBadResource;
    }
    *block = MemAlloc(0, 0, length);
    auto* bytes = static_cast<uint8_t*>(MemLock(*block, 0));
    if (!bytes)
        return kFeAddFailed;
    std::memcpy(bytes, header, pfr::kHeaderSize);
    if (!readSource(kind, source, value, pfr::kHeaderSize, bytes + pfr::kHeaderSize, length - pfr::kHeaderSize)) {
        MemFreeHandle(block);
        return kFeAddFailed;
    }
    // The player checks every structure; a resource it refuses would keep it from opening over
    // the others.
    FontResourceSource check = {kFpSourceMemory, nullptr, bytes, length};
    FontPlayer* player = nullptr;
    const int opened = FontPlayerOpen(&player, nullptr, 0, 1, &check, nullptr, nullptr);
    FontPlayerClose(player);
    if (opened != kFpOk) {
        MemFreeHandle(block);
        return opened == kFpNoMemory ? kFeAddFailed : kFeBadResource;
    }
    return kFeOk;
}

// The metrics of the auxiliary data as big-endian 16-bit values from byte 10 on.
int32_t metricAt(const uint8_t* body, int offset)
{
    return static_cast<int16_t>(body[offset] << 8 | body[offset + 1]);
}

// Frees a resource record and its block.
void freeResource(MemHandle resource)
{
    if (const auto* record = static_cast<const FontEmbedResource*>(MemLock(resource, 0)))
        MemFree(record->data);
    MemFree(resource);
}

} // namespace

FontEmbedWorkspace* FontEmbedLockWorkspace(MemHandle workspace)
{
    auto* ws = static_cast<FontEmbedWorkspace*>(MemLock(workspace, 0));
    return ws && MemSize(workspace) == sizeof(FontEmbedWorkspace) && ws->magic == kFeWorkspaceMagic ? ws : nullptr;
}

FontEmbedResource* FontEmbedLockResource(const FontEmbedWorkspace* ws, MemHandle resource)
{
    auto* record = static_cast<FontEmbedResource*>(MemLock(resource, 0));
    if (!ws || !record || resource == 0 || MemSize(resource) != sizeof(FontEmbedResource) ||
        record->index >= ws->resourceCount || FontEmbedList(ws->resources)[record->index] != resource)
        return nullptr;
    return record;
}

MemHandle* FontEmbedList(MemHandle list)
{
    return static_cast<MemHandle*>(MemLock(list, 0));
}

bool FontEmbedAppend(MemHandle* list, uint32_t* capacity, uint32_t count, MemHandle entry)
{
    if (count >= *capacity) {
        const MemHandle grown = MemReAlloc(*list, (*capacity + kListStep) * sizeof(MemHandle), 0);
        if (!grown)
            return false;
        *list = grown;
        *capacity += kListStep;
    }
    FontEmbedList(*list)[count] = entry;
    return true;
}

void FontEmbedLockAll(FontEmbedWorkspace* ws)
{
    const MemHandle* resources = FontEmbedList(ws->resources);
    for (uint32_t i = 0; i < ws->resourceCount; ++i)
        if (const auto* record = static_cast<const FontEmbedResource*>(MemLock(resources[i], 0)))
            MemLock(record->data, 0);
    MemLock(ws->cacheMemory, 0);
}

void FontEmbedUnlockAll(FontEmbedWorkspace* ws)
{
    const MemHandle* resources = FontEmbedList(ws->resources);
    for (uint32_t i = 0; i < ws->resourceCount; ++i)
        if (const auto* record = static_cast<const FontEmbedResource*>(MemLock(resources[i], 0)))
            MemUnlock(record->data);
    MemUnlock(ws->cacheMemory);
}

void FontEmbedDropPlayer(FontEmbedWorkspace* ws)
{
    FontPlayerClose(ws->player);
    MemFree(ws->playerMemory);
    ws->playerMemory = 0;
    ws->player = nullptr;
    ws->playerOpen = 0;
}

namespace {

// The player's memory procedure: a block of the full size, else the comfortable one, else the
// least, kept as the workspace's player memory. Null with nothing granted when none can be had.
void* allocPlayerMemory(uint32_t minimum, uint32_t comfortable, uint32_t full, uint32_t* granted, void* user)
{
    *granted = 0;
    FontEmbedWorkspace* ws = FontEmbedLockWorkspace(static_cast<MemHandle>(reinterpret_cast<uintptr_t>(user)));
    if (!ws)
        return nullptr;
    for (uint32_t size : {full, comfortable, minimum}) {
        const MemHandle block = MemAlloc(0, 0, size);
        if (void* memory = MemLock(block, 0)) {
            ws->playerMemory = block;
            *granted = size;
            return memory;
        }
    }
    return nullptr;
}

} // namespace

MemHandle FontEmbedOpenWorkspace(HWND window)
{
    const MemHandle workspace = MemAlloc(0, 0, sizeof(FontEmbedWorkspace));
    auto* ws = static_cast<FontEmbedWorkspace*>(MemLock(workspace, 0));
    if (!ws)
        return 0;
    ws->resources = MemAlloc(0, 0, kListStep * sizeof(MemHandle));
    ws->installed = MemAlloc(0, 0, kListStep * sizeof(MemHandle));
    ws->cacheMemory = MemAlloc(0, 0, kCacheBlockSize);
    void* cacheBlock = MemLock(ws->cacheMemory, 0);
    if (!ws->resources || !ws->installed || !cacheBlock) {
        MemFree(ws->resources);
        MemFree(ws->installed);
        MemFree(ws->cacheMemory);
        MemFree(workspace);
        return 0;
    }
    FontPlayerInitCache(&ws->cache, kCacheBlockSize, cacheBlock);
    ws->magic = kFeWorkspaceMagic;
    ws->window = window;
    ws->resourceCapacity = ws->installedCapacity = kListStep;
    ws->bitsPerPixel = 1;
    return workspace;
}

MemHandle FontEmbedAddResource(MemHandle workspace, int kind, const FontEmbedSource* source, uint32_t value)
{
    FontEmbedWorkspace* ws = FontEmbedLockWorkspace(workspace);
    if (!ws)
        return 0;
    if (!source) {
        ws->error = kFeAddFailed;
        return 0;
    }
    if (ws->resourceCount > 0 && ws->playerOpen)
        FontEmbedDropPlayer(ws);
    MemHandle block = 0;
    const int read = readResource(kind, *source, value, &block);
    const MemHandle resource = read == kFeOk ? MemAlloc(0, 0, sizeof(FontEmbedResource)) : 0;
    auto* record = static_cast<FontEmbedResource*>(MemLock(resource, 0));
    // The workspace may have moved while blocks were allocated.
    ws = FontEmbedLockWorkspace(workspace);
    if (!record || !FontEmbedAppend(&ws->resources, &ws->resourceCapacity, ws->resourceCount, resource)) {
        ws->error = read == kFeOk ? kFeAddFailed : read;
        MemFree(block);
        MemFree(resource);
        return 0;
    }
    record->data = block;
    record->index = ws->resourceCount++;
    return resource;
}

int FontEmbedRemoveResource(MemHandle workspace, MemHandle resource)
{
    FontEmbedWorkspace* ws = FontEmbedLockWorkspace(workspace);
    if (!ws)
        return kFeBadWorkspace;
    const FontEmbedResource* record = FontEmbedLockResource(ws, resource);
    if (!record) {
        ws->error = kFeBadResource;
        return kFeBadResource;
    }
    MemHandle* resources = FontEmbedList(ws->resources);
    --ws->resourceCount;
    for (uint32_t i = record->index; i < ws->resourceCount; ++i) {
        resources[i] = resources[i + 1];
        static_cast<FontEmbedResource*>(MemLock(resources[i], 0))->index = static_cast<uint16_t>(i);
    }
    FontEmbedDropPlayer(ws);
    freeResource(resource);
    return kFeOk;
}

int FontEmbedCloseWorkspace(MemHandle workspace)
{
    FontEmbedWorkspace* ws = FontEmbedLockWorkspace(workspace);
    if (!ws)
        return kFeBadWorkspace;
    // Whatever the owner left: its fonts released until their records are gone, its resources
    // freed.
    while (ws->installedCount > 0) {
        const MemHandle last = FontEmbedList(ws->installed)[ws->installedCount - 1];
        if (auto* record = static_cast<FontEmbedInstalled*>(MemLock(last, 0)))
            record->useCount = 1;
        const uint32_t before = ws->installedCount;
        (void)FontEmbedReleaseFont(workspace, last);
        ws = FontEmbedLockWorkspace(workspace);
        if (ws->installedCount == before)
            break;
    }
    const MemHandle* resources = FontEmbedList(ws->resources);
    for (uint32_t i = 0; i < ws->resourceCount; ++i)
        freeResource(resources[i]);
    FontEmbedDropPlayer(ws);
    if (ws->workDC)
        DeleteDC(ws->workDC);
    if (ws->maskDC)
        DeleteDC(ws->maskDC);
    MemFree(ws->resources);
    MemFree(ws->installed);
    MemFree(ws->cacheMemory);
    ws->magic = 0;
    MemFree(workspace);
    return kFeOk;
}

int FontEmbedGetError(MemHandle workspace)
{
    const FontEmbedWorkspace* ws = FontEmbedLockWorkspace(workspace);
    return ws ? ws->error : kFeBadWorkspace;
}

int FontEmbedGetResourceCount(MemHandle workspace)
{
    const FontEmbedWorkspace* ws = FontEmbedLockWorkspace(workspace);
    return ws ? ws->resourceCount : -1;
}

MemHandle FontEmbedGetResource(MemHandle workspace, int index)
{
    const FontEmbedWorkspace* ws = FontEmbedLockWorkspace(workspace);
    if (!ws || index < 0 || index >= ws->resourceCount)
        return 0;
    return FontEmbedList(ws->resources)[index];
}

int FontEmbedGetResourceIndex(MemHandle resource)
{
    const auto* record = static_cast<const FontEmbedResource*>(MemLock(resource, 0));
    return record && MemSize(resource) == sizeof(FontEmbedResource) ? record->index : -1;
}

int FontEmbedOpenPlayer(MemHandle workspace)
{
    FontEmbedWorkspace* ws = FontEmbedLockWorkspace(workspace);
    if (!ws)
        return kFeBadWorkspace;
    if (ws->playerOpen)
        return kFpOk;
    std::vector<FontResourceSource> sources;
    const MemHandle* resources = FontEmbedList(ws->resources);
    for (uint32_t i = 0; i < ws->resourceCount; ++i) {
        const auto* record = static_cast<const FontEmbedResource*>(MemLock(resources[i], 0));
        sources.push_back({kFpSourceMemory, nullptr, static_cast<const uint8_t*>(MemLock(record->data, 0)),
                           static_cast<uint32_t>(MemSize(record->data))});
    }
    // The direct renderer draws a glyph at a time: a small crossing table will do.
    constexpr uint16_t kCrossingHint = 200;
    // The memory procedure and the callbacks of the direct renderer find the workspace through
    // the player's user data.
    FontPlayer* player = nullptr;
    const int opened = FontPlayerOpen(&player, ws->cache, kCrossingHint, static_cast<uint16_t>(sources.size()),
                                      sources.data(), allocPlayerMemory,
                                      reinterpret_cast<void*>(static_cast<uintptr_t>(workspace)));
    if (opened != kFpOk) {
        // A block granted to a player that could not open holds nothing.
        FontEmbedDropPlayer(ws);
        return opened;
    }
    ws->player = player;
    ws->playerOpen = 1;
    return opened;
}

FontPlayer* FontEmbedGetPlayer(MemHandle workspace)
{
    const FontEmbedWorkspace* ws = FontEmbedLockWorkspace(workspace);
    return ws ? ws->player : nullptr;
}

int FontEmbedGetFontInfo(FontPlayer* player, FontEmbedFontInfo* info)
{
    *info = FontEmbedFontInfo{};
    FontSpecs specs = {};
    const int result = FontPlayerGetFontSpecs(player, nullptr, &specs, nullptr);
    if (result != kFpOk)
        return result;
    const uint8_t* body = nullptr;
    uint32_t size = 0;
    if (pfr::FindAuxRecord(specs.auxData, specs.auxSize, pfr::kAuxFaceName, &body, &size))
        lstrcpyn(info->face, reinterpret_cast<const char*>(body),
                 static_cast<int>(std::min<uint32_t>(size + 1, sizeof info->face)));
    if (pfr::FindAuxRecord(specs.auxData, specs.auxSize, pfr::kAuxMetrics, &body, &size) && size >= 32) {
        int32_t* lengths[] = {&info->ascent,          &info->descent,      &info->height,
                              &info->internalLeading, &info->externalLeading, &info->averageWidth,
                              &info->maximumWidth,    &info->weight};
        for (int i = 0; i < 8; ++i)
            *lengths[i] = metricAt(body, 10 + 2 * i);
        info->italic = body[26];
        info->charSet = body[27];
        info->pitchAndFamily = body[28];
        info->breakChar = body[29];
        info->overhang = static_cast<int16_t>(metricAt(body, 30));
    }
    return kFpOk;
}
