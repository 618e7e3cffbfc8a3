// The font recorder's arena: the two allocation areas of the client's block.

#include "fonts/recorderarena.h"

bool ArenaInit(RecorderArena* arena, void* block, uint32_t size, uint32_t reserved, uint32_t contextAlign,
               void** context)
{
    if (!block)
        return false;
    const auto address = reinterpret_cast<uintptr_t>(block);
    // Offsets count from an aligned base; the first record boundary above it starts the lower
    // area, so no record sits at offset 0.
    const uintptr_t base = (address + kArenaAlign - 1) & ~uintptr_t{kArenaAlign - 1};
    const uintptr_t end = address + size;
    if (end < base + kArenaAlign + reserved)
        return false;
    const uintptr_t contextAt = (end - reserved) & ~uintptr_t{contextAlign - 1};
    if (contextAt < base + kArenaAlign)
        return false;
    *arena = RecorderArena{};
    arena->base = reinterpret_cast<uint8_t*>(base);
    arena->start = kArenaAlign;
    arena->low = arena->lowMark = arena->start;
    arena->top = static_cast<uint32_t>(contextAt - base) & ~(kArenaAlign - 1);
    arena->high = arena->highMark = arena->lowestHigh = arena->top;
    *context = reinterpret_cast<void*>(contextAt);
    return true;
}

ArenaRef ArenaTakeLow(RecorderArena* arena, uint32_t n, bool aligned, uint32_t limit)
{
    const uint32_t at = aligned ? ArenaAlignUp(arena->low) : arena->low;
    const uint32_t bound = std::min(arena->high, limit);
    if (at > bound || n > bound - at)
        return 0;
    arena->low = at + n;
    return at;
}

ArenaRef ArenaTakeHigh(RecorderArena* arena, uint32_t n)
{
    if (n > arena->high)
        return 0;
    const uint32_t at = (arena->high - n) & ~(kArenaAlign - 1);
    if (at < arena->low || at == 0)
        return 0;
    arena->high = at;
    return at;
}
