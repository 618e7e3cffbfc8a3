// The font recorder's memory modes: everything kept in the client's arena until it fills, then
// the glyph program bytes in the spill store, then each physical font's character data (its
// characters, shared glyphs and bitmap sizes) a block in the store that is loaded into the
// upper area only while the font is current, and last, in a large arena, glyph sharing given up.

#include "fonts/pfrformat.h"
#include "fonts/recorderrecords.h"

#include <algorithm>
#include <cstring>

namespace recorder {
namespace {

constexpr uint32_t kLargeAux = 256; // auxiliary data this long goes to the store at once

// Running offsets of the streams every font's staged records share.
struct StageOffsets {
    uint32_t sharing = 0;
    uint32_t bitmaps = 0;
};

bool canSpill(const FontRecorder& recorder)
{
    return recorder.store.write && recorder.store.read;
}

int blockStream(int font)
{
    return kFirstBlockStream + font;
}

int compareSignatures(const GlyphSignature& a, const GlyphSignature& b)
{
    return a < b ? -1 : b < a ? 1 : 0;
}

// Writes the record at a running offset of a stream.
template <class T>
int stage(FontRecorder* recorder, int stream, const T& record, uint32_t* at)
{
    const int written = RecorderStoreWrite(&recorder->store, stream, reinterpret_cast<const uint8_t*>(&record),
                                           sizeof(T), *at);
    *at += sizeof(T);
    return written;
}

template <class T>
int unstage(FontRecorder* recorder, int stream, T* record, uint32_t* at)
{
    const int read = RecorderStoreRead(&recorder->store, stream, reinterpret_cast<uint8_t*>(record), sizeof(T), *at);
    *at += sizeof(T);
    return read;
}

// Writes a font's character data record by record: its characters in code order to its own
// stream (over its spilled block, which must be loaded), its shared glyphs (only when sharing
// is kept) and its bitmap sizes with their images to the streams all fonts share. The font
// notes where and how many; its block in the store is stale from now on.
int stageBlock(FontRecorder* recorder, PhysicalRec* font, bool keepSharing, StageOffsets* offsets)
{
    const RecorderArena& arena = recorder->arena;
    int result = kFrOk;
    uint32_t at = 0;
    ArenaTreeWalk<CharNode>(arena, font->chars, [&](const CharNode& node) {
        result = stage(recorder, blockStream(font->number), node, &at);
        return result == kFrOk;
    });
    font->sharedAt = offsets->sharing;
    uint32_t shared = 0;
    if (keepSharing && result == kFrOk)
        ArenaTreeWalk<SharedNode>(arena, font->sharing, [&](const SharedNode& first) {
            for (const SharedNode* node = &first; node && result == kFrOk;
                 node = ArenaAt<SharedNode>(arena, node->next)) {
                ++shared;
                result = stage(recorder, kSharingStream, node->glyph, &offsets->sharing);
            }
            return result == kFrOk;
        });
    font->sharedStaged = shared;
    font->bitmapsAt = offsets->bitmaps;
    uint32_t sizes = 0;
    for (ArenaRef ref = font->bitmaps; ref && result == kFrOk;) {
        const BitmapSizeRec* size = ArenaAt<BitmapSizeRec>(arena, ref);
        ++sizes;
        result = stage(recorder, kBitmapStream, *size, &offsets->bitmaps);
        if (result == kFrOk)
            ArenaTreeWalk<ImageNode>(arena, size->images, [&](const ImageNode& image) {
                result = stage(recorder, kBitmapStream, image, &offsets->bitmaps);
                return result == kFrOk;
            });
        ref = size->link;
    }
    font->sizesStaged = sizes;
    // The staged records stand for the font's character data now: its block is not written back.
    font->flags = static_cast<uint16_t>(font->flags & ~kFontChanged);
    return result;
}

ArenaRef takeHighOrFail(FontRecorder* recorder, uint32_t n, int* result)
{
    const ArenaRef ref = ArenaTakeHigh(&recorder->arena, n);
    if (!ref)
        *result = kFrNoMemory;
    return ref;
}

void enterShared(FontRecorder* recorder, PhysicalRec* font, ArenaRef ref)
{
    const RecorderArena& arena = recorder->arena;
    SharedNode* node = ArenaAt<SharedNode>(arena, ref);
    node->next = 0;
    const ArenaRef first = ArenaTreeFind<SharedNode>(arena, font->sharing, [node](const SharedNode& at) {
        return compareSignatures(node->glyph.get().signature, at.glyph.get().signature);
    });
    if (!first) {
        font->sharing = ArenaTreeInsert<SharedNode>(arena, font->sharing, ref, [](const SharedNode& a, const SharedNode& b) {
            return compareSignatures(a.glyph.get().signature, b.glyph.get().signature);
        });
        return;
    }
    SharedNode* last = ArenaAt<SharedNode>(arena, first);
    while (last->next)
        last = ArenaAt<SharedNode>(arena, last->next);
    last->next = ref;
}

int compareCodes(uint16_t a, uint16_t b)
{
    return a < b ? -1 : a > b ? 1 : 0;
}

// Reads a font's staged records back into the (empty) upper area, building its trees anew, and
// spills them as the font's block.
int rebuildBlock(FontRecorder* recorder, PhysicalRec* font)
{
    RecorderArena& arena = recorder->arena;
    const int stream = blockStream(font->number);
    int result = kFrOk;
    font->chars = font->sharing = font->bitmaps = 0;
    uint32_t at = 0;
    for (uint32_t i = 0; i < font->charCount && result == kFrOk; ++i) {
        const ArenaRef ref = takeHighOrFail(recorder, sizeof(CharNode), &result);
        if (ref)
            result = unstage(recorder, stream, ArenaAt<CharNode>(arena, ref), &at);
        if (result == kFrOk)
            font->chars = ArenaTreeInsert<CharNode>(arena, font->chars, ref, [](const CharNode& a, const CharNode& b) {
                return compareCodes(a.code, b.code);
            });
    }
    at = font->sharedAt;
    for (uint32_t i = 0; i < font->sharedStaged && result == kFrOk; ++i) {
        const ArenaRef ref = takeHighOrFail(recorder, sizeof(SharedNode), &result);
        if (ref)
            result = unstage(recorder, kSharingStream, &ArenaAt<SharedNode>(arena, ref)->glyph, &at);
        if (result == kFrOk)
            enterShared(recorder, font, ref);
    }
    at = font->bitmapsAt;
    ArenaLink* tail = &font->bitmaps;
    for (uint32_t i = 0; i < font->sizesStaged && result == kFrOk; ++i) {
        const ArenaRef ref = takeHighOrFail(recorder, sizeof(BitmapSizeRec), &result);
        if (ref)
            result = unstage(recorder, kBitmapStream, ArenaAt<BitmapSizeRec>(arena, ref), &at);
        if (result != kFrOk)
            break;
        BitmapSizeRec* size = ArenaAt<BitmapSizeRec>(arena, ref);
        size->link = size->images = 0;
        *tail = ref;
        tail = &size->link;
        for (uint32_t k = 0; k < size->count && result == kFrOk; ++k) {
            const ArenaRef image = takeHighOrFail(recorder, sizeof(ImageNode), &result);
            if (image)
                result = unstage(recorder, kBitmapStream, ArenaAt<ImageNode>(arena, image), &at);
            if (result == kFrOk)
                size->images = ArenaTreeInsert<ImageNode>(arena, size->images, image,
                                                          [](const ImageNode& a, const ImageNode& b) {
                                                              return compareCodes(a.code, b.code);
                                                          });
        }
    }
    if (result != kFrOk)
        return result;
    font->blockSize = arena.top - arena.high;
    result = RecorderStoreWrite(&recorder->store, stream, arena.base + arena.high, font->blockSize, 0);
    arena.lowestHigh = std::min(arena.lowestHigh, arena.high);
    arena.high = arena.top;
    font->flags = static_cast<uint16_t>(font->flags & ~kFontChanged);
    return result;
}

int loadBlock(FontRecorder* recorder, const PhysicalRec& font)
{
    RecorderArena& arena = recorder->arena;
    if (font.blockSize == 0)
        return kFrOk;
    if (font.blockSize > arena.top - arena.low)
        return kFrNoMemory;
    arena.high = arena.top - font.blockSize;
    return RecorderStoreRead(&recorder->store, blockStream(font.number), arena.base + arena.high, font.blockSize, 0);
}

// Spills everything and lays the arena out again: the physical and logical font records and
// font IDs in the lower area, every font's character data a block in the store, the current
// font's loaded in the upper area; without keepSharing the shared glyphs are dropped.
int respill(FontRecorder* recorder, bool keepSharing)
{
    RecorderArena& arena = recorder->arena;
    const int current = recorder->current;
    uint32_t idAt = 0;
    uint32_t logicalAt = 0;
    StageOffsets offsets;
    int result = kFrOk;
    for (int n = 0; n < recorder->physicalCount && result == kFrOk; ++n) {
        if (recorder->mode >= kBlocksSpilled)
            result = SelectFont(recorder, n);
        PhysicalRec* font = FontAt(*recorder, n);
        if (result == kFrOk)
            result = stageBlock(recorder, font, keepSharing, &offsets);
        if (result == kFrOk && font->auxSize > 0 && !(font->flags & kFontAuxSpilled)) {
            result = RecorderStoreWrite(&recorder->store, kAuxStream, ArenaAt<uint8_t>(arena, font->aux),
                                        font->auxSize, recorder->auxSpilled);
            font->aux = recorder->auxSpilled;
            font->flags |= kFontAuxSpilled;
            recorder->auxSpilled += font->auxSize;
        }
        if (result == kFrOk)
            result = RecorderStoreWrite(&recorder->store, kFontIdStream, ArenaAt<uint8_t>(arena, font->id),
                                        font->idLength + 1u, idAt);
        PhysicalRec staged = *font;
        staged.id = idAt;
        idAt += font->idLength + 1u;
        uint32_t physicalAt = static_cast<uint32_t>(n) * sizeof(PhysicalRec);
        if (result == kFrOk)
            result = stage(recorder, kPhysicalStream, staged, &physicalAt);
        for (ArenaRef ref = font->logicals; ref && result == kFrOk; ref = ArenaAt<LogicalRec>(arena, ref)->link)
            result = stage(recorder, kLogicalStream, *ArenaAt<LogicalRec>(arena, ref), &logicalAt);
    }
    if (result != kFrOk)
        return result;

    arena.low = arena.start;
    arena.high = arena.lowestHigh = arena.top;
    recorder->physical = 0;
    recorder->current = -1;
    ArenaLink* tail = &recorder->physical;
    uint32_t physicalAt = 0;
    for (int n = 0; n < recorder->physicalCount && result == kFrOk; ++n) {
        PhysicalRec staged = {};
        result = unstage(recorder, kPhysicalStream, &staged, &physicalAt);
        const ArenaRef ref = ArenaTakeLow(&arena, sizeof(PhysicalRec), true);
        const ArenaRef id = ArenaTakeLow(&arena, staged.idLength + 1u, false);
        if (result == kFrOk && (!ref || !id))
            result = kFrNoMemory;
        if (result == kFrOk)
            result = RecorderStoreRead(&recorder->store, kFontIdStream, ArenaAt<uint8_t>(arena, id),
                                       staged.idLength + 1u, staged.id);
        if (result != kFrOk)
            break;
        staged.link = staged.logicals = 0;
        staged.id = id;
        *ArenaAt<PhysicalRec>(arena, ref) = staged;
        *tail = ref;
        tail = &ArenaAt<PhysicalRec>(arena, ref)->link;
    }
    for (int n = 0; n < recorder->physicalCount && result == kFrOk; ++n)
        result = rebuildBlock(recorder, FontAt(*recorder, n));
    logicalAt = 0;
    for (int n = 0; n < recorder->logicalCount && result == kFrOk; ++n) {
        LogicalRec staged = {};
        result = unstage(recorder, kLogicalStream, &staged, &logicalAt);
        const ArenaRef ref = ArenaTakeLow(&arena, sizeof(LogicalRec), true, arena.lowestHigh);
        if (result == kFrOk && !ref)
            result = kFrNoMemory;
        if (result != kFrOk)
            break;
        staged.link = 0;
        *ArenaAt<LogicalRec>(arena, ref) = staged;
        ArenaLink* link = &FontAt(*recorder, staged.physical)->logicals;
        while (*link)
            link = &ArenaAt<LogicalRec>(arena, *link)->link;
        *link = ref;
    }
    recorder->glyphArea = arena.low;
    if (result == kFrOk && current >= 0) {
        result = loadBlock(recorder, *FontAt(*recorder, current));
        recorder->current = current;
    }
    // The records are only in the store now: a recorder that cannot read them back is done.
    if (result != kFrOk)
        recorder->signature = 0;
    return result;
}

} // namespace

int MakeRoom(FontRecorder* recorder)
{
    if (!canSpill(*recorder))
        return kFrNoMemory;
    RecorderArena& arena = recorder->arena;
    switch (recorder->mode) {
    case kAllInArena: {
        const int spilled =
            RecorderStoreWrite(&recorder->store, kGlyphStream, arena.base + recorder->glyphArea, recorder->committed, 0);
        if (spilled != kFrOk)
            return spilled;
        arena.low = recorder->glyphArea = arena.start;
        recorder->mode = kGlyphsSpilled;
        return kFrOk;
    }
    case kGlyphsSpilled: {
        const int spilled = respill(recorder, true);
        recorder->mode = kBlocksSpilled;
        return spilled;
    }
    case kBlocksSpilled: {
        if (!recorder->largeArena)
            return kFrNoMemory;
        recorder->largeArena = false;
        const int spilled = respill(recorder, false);
        recorder->mode = kSharingDropped;
        return spilled;
    }
    default:
        return kFrNoMemory;
    }
}

ArenaRef TakeStructure(FontRecorder* recorder, uint32_t n, int* result)
{
    for (;;) {
        RecorderArena& arena = recorder->arena;
        const ArenaRef ref = recorder->mode < kBlocksSpilled ? ArenaTakeHigh(&arena, n)
                                                             : ArenaTakeLow(&arena, n, true, arena.lowestHigh);
        if (ref) {
            if (recorder->mode >= kBlocksSpilled)
                recorder->glyphArea = arena.low;
            return ref;
        }
        *result = MakeRoom(recorder);
        if (*result != kFrOk)
            return 0;
    }
}

ArenaRef TakeCharData(FontRecorder* recorder, uint32_t n, int* result)
{
    for (;;) {
        const ArenaRef ref = ArenaTakeHigh(&recorder->arena, n);
        if (ref) {
            if (PhysicalRec* font = CurrentFont(*recorder))
                font->flags |= kFontChanged;
            return ref;
        }
        *result = MakeRoom(recorder);
        if (*result != kFrOk)
            return 0;
    }
}

int EnsureRoom(FontRecorder* recorder, uint32_t structure, uint32_t charData)
{
    for (;;) {
        const RecorderArena& arena = recorder->arena;
        const uint32_t need = ArenaAlignUp(structure) + ArenaAlignUp(charData) + 2 * kArenaAlign;
        const uint32_t ceiling = recorder->mode < kBlocksSpilled ? arena.high : std::min(arena.high, arena.lowestHigh);
        const bool fits = recorder->mode < kBlocksSpilled
                              ? ArenaFree(arena) >= need
                              : ceiling > arena.low && ceiling - arena.low >= need &&
                                    ArenaFree(arena) >= need;
        if (fits)
            return kFrOk;
        const int made = MakeRoom(recorder);
        if (made != kFrOk)
            return made;
    }
}

int ReserveCharacter(FontRecorder* recorder)
{
    const int made = EnsureRoom(recorder, 0, kCharacterRoom);
    if (made != kFrOk)
        return made;
    recorder->charRoom = ArenaTakeHigh(&recorder->arena, kCharacterRoom);
    recorder->sharedEntries = 0;
    if (!recorder->charRoom)
        return kFrNoMemory;
    recorder->charLow = recorder->arena.low;
    recorder->charCommitted = recorder->committed;
    recorder->charLargestGlyphProgram = recorder->largestGlyphProgram;
    recorder->charLargestXControls = recorder->largestXControls;
    recorder->charLargestYControls = recorder->largestYControls;
    if (PhysicalRec* font = CurrentFont(*recorder))
        font->flags |= kFontChanged;
    return kFrOk;
}

ArenaRef EndCharacter(FontRecorder* recorder, bool keep)
{
    RecorderArena& arena = recorder->arena;
    if (keep) {
        // The table's entries were taken from its top down: the upper area ends below the last.
        for (uint32_t k = 1; k <= recorder->sharedEntries; ++k)
            enterShared(recorder, CurrentFont(*recorder), recorder->charRoom + kCharacterRoom - k * uint32_t{sizeof(SharedNode)});
        arena.high = recorder->charRoom + kCharacterRoom - recorder->sharedEntries * uint32_t{sizeof(SharedNode)};
    } else {
        // Strings committed for it are dropped from the section (from mode 1 on, the store's
        // copies are written over by the next ones).
        arena.high = recorder->charRoom + kCharacterRoom;
        arena.low = recorder->charLow;
        recorder->committed = recorder->charCommitted;
        recorder->largestGlyphProgram = recorder->charLargestGlyphProgram;
        recorder->largestXControls = recorder->charLargestXControls;
        recorder->largestYControls = recorder->charLargestYControls;
    }
    recorder->charRoom = 0;
    recorder->sharedEntries = 0;
    return keep ? ArenaTakeHigh(&arena, sizeof(CharNode)) : 0;
}

int SelectFont(FontRecorder* recorder, int number)
{
    if (recorder->mode < kBlocksSpilled || number == recorder->current) {
        recorder->current = number;
        return kFrOk;
    }
    RecorderArena& arena = recorder->arena;
    PhysicalRec* previous = CurrentFont(*recorder);
    if (previous) {
        if (previous->flags & kFontChanged) {
            previous->blockSize = arena.top - arena.high;
            const int spilled = RecorderStoreWrite(&recorder->store, blockStream(previous->number),
                                                   arena.base + arena.high, previous->blockSize, 0);
            if (spilled != kFrOk)
                return spilled;
            previous->flags = static_cast<uint16_t>(previous->flags & ~kFontChanged);
        }
        arena.lowestHigh = std::min(arena.lowestHigh, arena.high);
        arena.high = arena.top;
    }
    int result = loadBlock(recorder, *FontAt(*recorder, number));
    if (result == kFrOk) {
        recorder->current = number;
        return kFrOk;
    }
    // The previous font's block fitted before; it stays current.
    arena.high = arena.top;
    if (previous && loadBlock(recorder, *previous) != kFrOk)
        recorder->current = -1;
    return result;
}

namespace {

// Writes a string to the store as the section's next bytes: 0, or the store's failure.
int commitToStore(FontRecorder* recorder, const uint8_t* bytes, uint32_t size)
{
    const int written = RecorderStoreWrite(&recorder->store, kGlyphStream, bytes, size, recorder->committed);
    if (written == kFrOk)
        recorder->committed += size;
    return written;
}

bool offsetsFit(const FontRecorder& recorder, size_t size)
{
    return recorder.committed + size <= 0xFFFFFF; // offsets have 24 bits
}

} // namespace

void ArenaSection::LowerString::Start()
{
    Restart();
    m_start = m_recorder->arena.low;
}

uint8_t* ArenaSection::LowerString::data()
{
    return m_recorder->arena.base + m_start;
}

bool ArenaSection::LowerString::Extend(size_t n)
{
    // The string is the last thing in the lower area.
    const uint32_t held = m_recorder->arena.low - m_start;
    return n <= held || ArenaTakeLow(&m_recorder->arena, static_cast<uint32_t>(n - held), false) != 0;
}

ByteString* ArenaSection::Open()
{
    m_string.Start();
    return &m_string;
}

int ArenaSection::Commit(uint32_t* offset)
{
    const auto size = static_cast<uint32_t>(m_string.size());
    *offset = m_recorder->committed;
    if (!offsetsFit(*m_recorder, size)) {
        GiveBack();
        return kFrNoMemory;
    }
    // In memory mode 0 the string was built right behind the section: it stays there.
    if (m_recorder->mode == kAllInArena) {
        m_recorder->committed += size;
        return kFrOk;
    }
    const int written = commitToStore(m_recorder, m_string.data(), size);
    GiveBack();
    return written;
}

void ArenaSection::GiveBack()
{
    m_recorder->arena.low = m_string.start();
}

int ArenaSection::Fetch(uint32_t offset, uint32_t size, const uint8_t** bytes)
{
    FontRecorder& recorder = *m_recorder;
    if (offset > recorder.committed || size > recorder.committed - offset)
        return kFrMissingPage;
    if (recorder.mode == kAllInArena) {
        *bytes = recorder.arena.base + recorder.glyphArea + offset;
        return kFrOk;
    }
    const ArenaRef piece = ArenaTakeLow(&recorder.arena, size, false);
    if (!piece)
        return kFrNoMemory;
    m_fetched = piece;
    *bytes = recorder.arena.base + piece;
    return RecorderStoreRead(&recorder.store, kGlyphStream, recorder.arena.base + piece, size, offset);
}

void ArenaSection::Unfetch()
{
    if (m_fetched)
        m_recorder->arena.low = m_fetched;
    m_fetched = 0;
}

void ArenaSection::NoteLargest(uint32_t size)
{
    m_recorder->largestGlyphProgram = std::max(m_recorder->largestGlyphProgram, size);
}

int Emit(FontRecorder* recorder, const uint8_t* data, uint32_t length, uint32_t* at)
{
    for (uint32_t done = 0; done < length;) {
        const uint32_t piece = std::min<uint32_t>(pfr::kMaxPiece, length - done);
        if (recorder->output(data + done, static_cast<int32_t>(piece), *at, recorder->client) != 0)
            return kFrOutputFailed;
        done += piece;
        *at += piece;
    }
    return kFrOk;
}

int CopySectionOut(FontRecorder* recorder, uint32_t at)
{
    if (recorder->mode == kAllInArena)
        return Emit(recorder, recorder->arena.base + recorder->glyphArea, recorder->committed, &at);
    return RecorderStoreCopyOut(&recorder->store, kGlyphStream, recorder->committed, 0, at, recorder->output,
                                recorder->client);
}

int KeepAuxData(FontRecorder* recorder, int number, const uint8_t* data, uint32_t size)
{
    if (size == 0)
        return kFrOk;
    // Without a store, long data stays in the arena too.
    if (canSpill(*recorder) && (size >= kLargeAux || recorder->mode >= kBlocksSpilled)) {
        const int written = RecorderStoreWrite(&recorder->store, kAuxStream, data, size, recorder->auxSpilled);
        if (written != kFrOk)
            return written;
        PhysicalRec* font = FontAt(*recorder, number);
        font->aux = recorder->auxSpilled;
        font->auxSize = size;
        font->flags |= kFontAuxSpilled;
        recorder->auxSpilled += size;
        return kFrOk;
    }
    int result = kFrOk;
    const ArenaRef ref = TakeStructure(recorder, size, &result);
    if (!ref)
        return result;
    std::memcpy(ArenaAt<uint8_t>(recorder->arena, ref), data, size);
    PhysicalRec* font = FontAt(*recorder, number);
    font->aux = ref;
    font->auxSize = size;
    return kFrOk;
}

void ArenaSharing::Visit(const GlyphSignature& signature, CallableRef<bool(const SharedGlyph&)> visit) const
{
    const FontRecorder& recorder = *m_recorder;
    const PhysicalRec* font = CurrentFont(recorder);
    if (!font || !recorder.largeArena)
        return;
    const ArenaRef first = ArenaTreeFind<SharedNode>(recorder.arena, font->sharing, [&](const SharedNode& at) {
        return compareSignatures(signature, at.glyph.get().signature);
    });
    for (ArenaRef ref = first; ref;) {
        const SharedNode* node = ArenaAt<SharedNode>(recorder.arena, ref);
        if (!visit(node->glyph.get()))
            return;
        ref = node->next;
    }
    for (uint32_t k = 1; k <= recorder.sharedEntries; ++k) {
        const SharedGlyph glyph =
            ArenaAt<SharedNode>(recorder.arena, recorder.charRoom + kCharacterRoom - k * uint32_t{sizeof(SharedNode)})
                ->glyph;
        if (glyph.signature == signature && !visit(glyph))
            return;
    }
}

int ArenaSharing::Enter(const SharedGlyph& glyph)
{
    if (!m_recorder->largeArena)
        return kFrOk;
    if (!m_recorder->charRoom || m_recorder->sharedEntries == kSharedTableEntries)
        return kFrNoMemory;
    ++m_recorder->sharedEntries;
    const ArenaRef ref = m_recorder->charRoom + kCharacterRoom - m_recorder->sharedEntries * uint32_t{sizeof(SharedNode)};
    ArenaAt<SharedNode>(m_recorder->arena, ref)->glyph = glyph;
    return kFrOk;
}

} // namespace recorder
