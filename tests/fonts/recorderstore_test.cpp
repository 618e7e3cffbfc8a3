// The font recorder's spill store and arena: paged streams over a store in memory checked
// against a plain model, the store's failures, and resources written after spilling equal to
// those written from memory.
#include "fonts/fontrecorder.h"
#include "fonts/pfrformat.h"
#include "fonts/recorderarena.h"
#include "fonts/recorderrecords.h"
#include "fonts/recorderstore.h"
#include "tests/fonts/recorder_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>
#include <random>
#include <set>
#include <vector>

namespace fonttest {
namespace {

// A spill store backed by memory, counting calls; failures can be switched on.
struct MemoryStore {
    std::vector<uint8_t> bytes;
    std::vector<uint8_t> resource; // what a recorder using the store wrote
    int writes = 0;
    int reads = 0;
    bool failWrites = false;
    bool failReads = false;
};

int memoryWrite(const uint8_t* data, int32_t length, uint32_t offset, void* client)
{
    auto& store = *static_cast<MemoryStore*>(client);
    ++store.writes;
    if (store.failWrites || offset > store.bytes.size())
        return 1; // the store only ever grows at its end
    if (offset + static_cast<uint32_t>(length) > store.bytes.size())
        store.bytes.resize(offset + static_cast<uint32_t>(length));
    std::memcpy(store.bytes.data() + offset, data, static_cast<size_t>(length));
    return 0;
}

int memoryRead(uint8_t* buffer, int32_t length, uint32_t offset, void* client)
{
    auto& store = *static_cast<MemoryStore*>(client);
    ++store.reads;
    if (store.failReads || offset + static_cast<uint32_t>(length) > store.bytes.size())
        return 1;
    std::memcpy(buffer, store.bytes.data() + offset, static_cast<size_t>(length));
    return 0;
}

int collectResource(const uint8_t* data, int32_t length, uint32_t offset, void* client)
{
    return collect(data, length, offset, &static_cast<MemoryStore*>(client)->resource);
}

RecorderStore storeOver(MemoryStore* memory)
{
    RecorderStore store;
    store.write = memoryWrite;
    store.read = memoryRead;
    store.client = memory;
    return store;
}

// The streams of a store that have pages: the root table's entries (page 0) that name one.
std::set<int> streamsIn(const MemoryStore& memory)
{
    std::set<int> streams;
    for (int s = 0; s < 511 && 2 * s + 1 < static_cast<int>(memory.bytes.size()); ++s)
        if (memory.bytes[2 * s] != 0 || memory.bytes[2 * s + 1] != 0)
            streams.insert(s);
    return streams;
}

std::vector<uint8_t> pattern(uint32_t length, uint32_t seed)
{
    std::vector<uint8_t> bytes(length);
    for (uint32_t i = 0; i < length; ++i)
        bytes[i] = static_cast<uint8_t>(i * 7 + seed);
    return bytes;
}

TEST(RecorderStoreTest, PagesAndTablesOfAStream)
{
    const struct {
        const char* name;
        int stream;
        uint32_t offset;
        uint32_t length;
        int32_t pages;           // root, the stream's tables, data pages
        uint32_t absentOffset;   // a range of the stream never written
    } cases[] = {
        // Indexes 0 to 3 of the stream's first table.
        {"3000 bytes at 1000", 3, 1000, 3000, 1 + 1 + 4, 5000},
        // Index 511 lies in the stream's second table; its first table's entries stay empty.
        {"at 511 pages", 2, 511 * 1024, 100, 1 + 2 + 1, 0},
        // Crossing from the first table's last entry into the second table.
        {"across the tables", 1, 510 * 1024 + 1000, 100, 1 + 2 + 2, 509 * 1024},
        // Streams from 511 on hang from the root's second table.
        {"stream 600", 600, 0, 10, 1 + 1 + 1 + 1, 2048},
    };
    for (const auto& c : cases) {
        MemoryStore memory;
        RecorderStore store = storeOver(&memory);
        const std::vector<uint8_t> data = pattern(c.length, 3);
        ASSERT_EQ(RecorderStoreWrite(&store, c.stream, data.data(), c.length, c.offset), kFrOk) << c.name;
        EXPECT_EQ(store.pageCount, c.pages) << c.name;
        std::vector<uint8_t> back(c.length);
        ASSERT_EQ(RecorderStoreRead(&store, c.stream, back.data(), c.length, c.offset), kFrOk) << c.name;
        EXPECT_EQ(back, data) << c.name;
        uint8_t byte = 0;
        EXPECT_EQ(RecorderStoreRead(&store, c.stream, &byte, 1, c.absentOffset), kFrMissingPage) << c.name;
        EXPECT_EQ(RecorderStoreRead(&store, c.stream + 1, &byte, 1, c.offset), kFrMissingPage) << c.name;
    }
    MemoryStore memory;
    RecorderStore store = storeOver(&memory);
    uint8_t byte = 0;
    EXPECT_EQ(RecorderStoreRead(&store, 0, &byte, 1, 0), kFrMissingPage) << "an empty store";
    EXPECT_EQ(memory.reads + memory.writes, 0);
}

TEST(RecorderStoreTest, InterleavedStreamsKeepTheirBytes)
{
    // Pieces of several streams written in turn, overwriting one another's ranges, against a
    // model of each stream.
    MemoryStore memory;
    RecorderStore store = storeOver(&memory);
    const int streams[] = {0, 1, 7, 9, 515};
    std::vector<std::vector<uint8_t>> model(5);
    std::mt19937 random(35);
    for (int round = 0; round < 400; ++round) {
        const size_t s = random() % 5;
        const uint32_t offset = random() % (600 * 1024);
        const uint32_t length = 1 + random() % 3000;
        const std::vector<uint8_t> data = pattern(length, static_cast<uint32_t>(round));
        ASSERT_EQ(RecorderStoreWrite(&store, streams[s], data.data(), length, offset), kFrOk);
        if (model[s].size() < offset + length)
            model[s].resize(offset + length);
        std::memcpy(model[s].data() + offset, data.data(), length);
    }
    for (size_t s = 0; s < 5; ++s) {
        // Compare what each stream holds, page by page where the model has bytes.
        for (uint32_t at = 0; at < model[s].size(); at += 1024) {
            const uint32_t length = std::min<uint32_t>(1024, static_cast<uint32_t>(model[s].size()) - at);
            std::vector<uint8_t> back(length);
            const int read = RecorderStoreRead(&store, streams[s], back.data(), length, at);
            if (read == kFrMissingPage)
                continue; // never written: the model holds zeros there
            ASSERT_EQ(read, kFrOk);
            ASSERT_EQ(0, std::memcmp(back.data(), model[s].data() + at, length)) << streams[s] << " at " << at;
        }
    }
}

TEST(RecorderStoreTest, FailuresOfTheStore)
{
    const uint8_t data[10] = {1, 2, 3};
    uint8_t back[10] = {};
    {
        MemoryStore memory;
        memory.failWrites = true;
        RecorderStore store = storeOver(&memory);
        EXPECT_EQ(RecorderStoreWrite(&store, 0, data, 10, 0), kFrSpillWriteFailed);
    }
    {
        MemoryStore memory;
        RecorderStore store = storeOver(&memory);
        ASSERT_EQ(RecorderStoreWrite(&store, 0, data, 10, 0), kFrOk);
        ASSERT_EQ(RecorderStoreWrite(&store, 1, data, 10, 0), kFrOk); // the root is no longer held
        memory.failReads = true;
        EXPECT_EQ(RecorderStoreRead(&store, 0, back, 10, 0), kFrSpillReadFailed);
    }
    {
        // 32767 pages hold the root, the tables and about 32 MB of data; then the numbers run out.
        MemoryStore memory;
        RecorderStore store = storeOver(&memory);
        const std::vector<uint8_t> piece(64 * 1024, 0x5A);
        int result = kFrOk;
        uint32_t offset = 0;
        while (result == kFrOk && offset < 40u * 1024 * 1024) {
            result = RecorderStoreWrite(&store, 0, piece.data(), static_cast<uint32_t>(piece.size()), offset);
            offset += static_cast<uint32_t>(piece.size());
        }
        EXPECT_EQ(result, kFrPagesExhausted);
        EXPECT_EQ(store.pageCount, kStoreMaxPages);
        EXPECT_LE(memory.bytes.size(), size_t{kStoreMaxPages} * 1024);
    }
}

struct TestNode {
    ArenaLink left;
    ArenaLink right;
    uint8_t height;
    uint32_t key;
};

TEST(RecorderArenaTest, TreesStayBalancedAndAreasNeverCross)
{
    // Keys arriving in order (as a capture adds its characters) must not make a list of the
    // tree: its height stays logarithmic and a walk gives the keys in order.
    std::vector<uint8_t> block(300000);
    RecorderArena arena;
    void* context = nullptr;
    ASSERT_TRUE(ArenaInit(&arena, block.data() + 1, 299999, 64, 8, &context));
    EXPECT_EQ(reinterpret_cast<uintptr_t>(context) % 8, 0u);
    EXPECT_GE(static_cast<uint8_t*>(context), block.data() + 1);
    EXPECT_LE(static_cast<uint8_t*>(context) + 64, block.data() + block.size());
    ArenaRef root = 0;
    const uint32_t count = 16000;
    for (uint32_t i = 0; i < count; ++i) {
        const ArenaRef ref = ArenaTakeHigh(&arena, sizeof(TestNode));
        ASSERT_NE(ref, 0u);
        ArenaAt<TestNode>(arena, ref)->key = i % 2 ? i : count * 2 - i; // ascending and descending runs
        root = ArenaTreeInsert<TestNode>(arena, root, ref, [](const TestNode& a, const TestNode& b) {
            return a.key < b.key ? -1 : a.key > b.key ? 1 : 0;
        });
    }
    EXPECT_LE(ArenaAt<TestNode>(arena, root)->height, 20); // 1.44 log2(16000) is about 20
    uint32_t previous = 0;
    uint32_t seen = 0;
    ArenaTreeWalk<TestNode>(arena, root, [&](const TestNode& node) {
        EXPECT_GT(node.key, previous);
        previous = node.key;
        ++seen;
        return true;
    });
    EXPECT_EQ(seen, count);
    const uint32_t key = 7777;
    const ArenaRef found = ArenaTreeFind<TestNode>(arena, root, [key](const TestNode& node) {
        return key < node.key ? -1 : key > node.key ? 1 : 0;
    });
    ASSERT_NE(found, 0u);
    EXPECT_EQ(ArenaAt<TestNode>(arena, found)->key, key);
    // The lower area stops where the upper one starts, and the other way round.
    const uint32_t free = ArenaFree(arena);
    EXPECT_EQ(ArenaTakeLow(&arena, free + 1, false), 0u);
    EXPECT_NE(ArenaTakeLow(&arena, free - 8, false), 0u);
    EXPECT_EQ(ArenaTakeHigh(&arena, 16), 0u);
}

// Characters of distinct shapes, so that their glyph programs differ.
std::vector<TestChar> manyChars(int count)
{
    std::vector<TestChar> chars;
    for (int i = 0; i < count; ++i) {
        const int32_t w = 50 + 7 * i;
        chars.push_back({static_cast<uint16_t>(0x100 + i), 0,
                         {{'M', {0, 0}}, {'L', {w, 0}}, {'C', {w + 40, 100, w + 40, 300, w, 400 + i}},
                          {'L', {0, 400}}, {'M', {10, 10}}, {'L', {10, 20 + i % 300}}, {'L', {20, 20}}},
                         w + 60, 0});
    }
    return chars;
}

// The resource of the characters recorded with this arena and store (spilling only when
// spills); *result the first failing character's result (0 when all went in).
std::vector<uint8_t> recordIn(const std::vector<TestChar>& chars, uint32_t arenaSize, MemoryStore* memory, bool spills,
                              int* result)
{
    FontRecorder* recorder = nullptr;
    std::vector<uint8_t> arena(arenaSize);
    EXPECT_EQ(FontRecorderOpen(&recorder, arena.data(), arenaSize, spills ? memoryWrite : nullptr, spills ? memoryRead : nullptr,
                               collectResource, memory),
              kFrOk);
    int logical = 0;
    EXPECT_EQ(FontRecorderSetFont(recorder, "T", &kPlain, testFontInfo, nullptr, drawTestChar, &logical), kFrOk);
    *result = kFrOk;
    for (const TestChar& ch : chars) {
        const int added = FontRecorderAddChar(recorder, ch.code, &ch, ch.ascii);
        if (added != kFrOk && *result == kFrOk)
            *result = added;
    }
    EXPECT_EQ(FontRecorderFinish(recorder), kFrOk);
    EXPECT_EQ(FontRecorderClose(recorder), kFrOk);
    return memory->resource;
}

TEST(RecorderArenaTest, SpilledResourceEqualsTheOneKeptInMemory)
{
    const std::vector<TestChar> chars = manyChars(120);
    int result = -1;
    MemoryStore unused;
    const std::vector<uint8_t> inMemory = recordIn(chars, kFontRecorderLargeArena, &unused, true, &result);
    ASSERT_EQ(result, kFrOk);
    EXPECT_EQ(unused.writes + unused.reads, 0) << "what fits in the arena is never spilled";
    MemoryStore spill;
    EXPECT_EQ(recordIn(chars, 6000, &spill, true, &result), inMemory);
    EXPECT_EQ(result, kFrOk);
    EXPECT_GT(spill.writes, 0);
    EXPECT_GT(spill.reads, 0) << "the section is read back from the store";
}

TEST(RecorderArenaTest, SharingReadsSpilledStringsBack)
{
    // Eight hundred characters, each shape twice: the arena fills and spills, and the second
    // of each pair is found among the strings already in the store.
    std::vector<TestChar> chars = manyChars(400);
    for (int i = 0; i < 400; ++i) {
        TestChar again = chars[static_cast<size_t>(i)];
        again.code = static_cast<uint16_t>(0x1000 + i);
        chars.push_back(again);
    }
    int result = -1;
    MemoryStore roomy;
    const std::vector<uint8_t> inMemory = recordIn(chars, 10 * 1024 * 1024, &roomy, true, &result);
    ASSERT_EQ(result, kFrOk);
    EXPECT_EQ(roomy.writes, 0);
    MemoryStore spill;
    EXPECT_EQ(recordIn(chars, kFontRecorderLargeArena, &spill, true, &result), inMemory);
    EXPECT_EQ(result, kFrOk);
    EXPECT_GT(spill.writes, 0);
    EXPECT_GT(spill.reads, 400) << "each repeated shape compared with its spilled first";
}

// Enough characters that glyph programs start beyond 65535 bytes into their section: every
// character record of the font takes 3-byte offsets, and the player finds each character's
// program through them (the ink box of each shape: x from 0 to w + 30, the curve's widest
// point, and y from 0 to 400 + i).
TEST(RecorderArenaTest, GlyphProgramsFarIntoTheSectionTakeThreeByteOffsets)
{
    const int count = 3000;
    const std::vector<TestChar> chars = manyChars(count);
    int result = -1;
    MemoryStore roomy;
    const std::vector<uint8_t> bytes = recordIn(chars, 10 * 1024 * 1024, &roomy, true, &result);
    ASSERT_EQ(result, kFrOk);
    ASSERT_GT(pfr::Get24(bytes.data() + pfr::kHdrGlyphSize), 0xFFFFu);
    const uint8_t flags = bytes[pfr::Get24(bytes.data() + pfr::kHdrPhysicalOffset) + 14];
    EXPECT_TRUE(flags & pfr::kPhysThreeByteOffsets);
    EXPECT_TRUE(flags & pfr::kPhysTwoByteCodes);

    int opened = 0;
    FontPlayer* player = openPlayer(bytes, &opened);
    ASSERT_EQ(opened, kFpOk);
    for (int i = 0; i < count; ++i) {
        const int16_t w = static_cast<int16_t>(50 + 7 * i);
        CharMetrics metrics = {};
        ASSERT_EQ(FontPlayerGetCharMetrics(player, static_cast<uint16_t>(0x100 + i), &metrics), kFpOk) << i;
        EXPECT_EQ(metrics.escapementX, w + 60) << i;
        const std::vector<int16_t> box(std::begin(metrics.box), std::end(metrics.box));
        EXPECT_EQ(box, (std::vector<int16_t>{0, 0, static_cast<int16_t>(w + 30), static_cast<int16_t>(400 + i)})) << i;
    }
    FontPlayerClose(player);
}

TEST(RecorderArenaTest, LargeArenaGivesUpSharingForRoom)
{
    // A thousand different shapes: their records and sharing entries outgrow the arena even
    // with the glyph programs spilled, so sharing is given up and every character still fits.
    const std::vector<TestChar> chars = manyChars(1000);
    int result = -1;
    MemoryStore roomy;
    const std::vector<uint8_t> inMemory = recordIn(chars, 10 * 1024 * 1024, &roomy, true, &result);
    ASSERT_EQ(result, kFrOk);
    MemoryStore spill;
    EXPECT_EQ(recordIn(chars, kFontRecorderLargeArena, &spill, true, &result), inMemory);
    EXPECT_EQ(result, kFrOk);
    EXPECT_GT(spill.writes, 0);
    // The shared glyphs were staged with the rest before sharing was given up; one font
    // without auxiliary data or bitmaps.
    EXPECT_EQ(streamsIn(spill), (std::set<int>{0, 1, 2, 3, 5, 7}));
}

int admitAll(const char*, const FontLogicalSpec*, void*)
{
    return 1;
}

// Every character's image: two by two pixels with a set width of its own.
int squareImage(FontRecorder* recorder, const void* data, int32_t xPixels, int32_t, void*)
{
    const TestChar& ch = *static_cast<const TestChar*>(data);
    const uint8_t bits[2] = {0xC0, 0xC0};
    const FontRecorderBitmap bitmap = {0, 0, 2, 2, (ch.escapementX * xPixels / 1000 + 1) << 16, 0, 1, 1, 0};
    return FontRecorderAddBitmap(recorder, &bitmap, bits);
}

// The fonts "A" with auxiliary data long enough to go to the store at once, "B" with short
// auxiliary data and images at two sizes, and "C" with neither.
void turnsFontInfo(const char* fontId, FontRecorderInfo* info, void*)
{
    static const std::vector<uint8_t> longAux(300, 0x3C);
    static const std::vector<uint8_t> shortAux = {1, 2, 3, 4, 5, 6, 7};
    static const int32_t sizes[2] = {12 << 16, 20 << 16};
    if (fontId[0] == 'A') {
        info->auxData = longAux.data();
        info->auxSize = static_cast<uint32_t>(longAux.size());
    } else if (fontId[0] == 'B') {
        info->auxData = shortAux.data();
        info->auxSize = static_cast<uint32_t>(shortAux.size());
        info->admitBitmaps = admitAll;
        info->bitmapImage = squareImage;
        info->bitmapSizeCount = 2;
        info->bitmapSizes = sizes;
    }
}

constexpr size_t kGuard = 64;
constexpr uint8_t kGuardByte = 0xA7;

struct TurnsResult {
    std::vector<uint8_t> resource;
    int firstFailure = kFrOk;
    std::set<int> failures;
    int readsWhileRecording = 0; // spill reads before the resource was written
    bool insideBlock = false;    // the recorder lies in the block it was given
    bool guardsKept = false;     // nothing written around that block
};

// Three fonts taking turns: each round sets each font and adds its next characters, in an
// arena of arenaSize bytes inside a larger block whose edges are checked afterwards, `shift`
// bytes past an 8-byte boundary.
TurnsResult recordInTurns(const std::vector<TestChar>& chars, uint32_t arenaSize, MemoryStore* memory,
                          size_t shift = 0)
{
    const char* ids[] = {"A", "B", "C"};
    std::vector<uint8_t> block(arenaSize + 2 * kGuard + shift, kGuardByte);
    uint8_t* arena = block.data() + kGuard + shift;
    TurnsResult out;
    FontRecorder* recorder = nullptr;
    EXPECT_EQ(FontRecorderOpen(&recorder, arena, arenaSize, memoryWrite, memoryRead, collectResource, memory), kFrOk);
    const auto* at = reinterpret_cast<const uint8_t*>(recorder);
    out.insideBlock = at >= arena && at < arena + arenaSize;
    const size_t perRound = 10;
    for (size_t first = 0; first < chars.size(); first += 3 * perRound)
        for (size_t f = 0; f < 3; ++f) {
            int logical = -1;
            EXPECT_EQ(FontRecorderSetFont(recorder, ids[f], &kPlain, turnsFontInfo, nullptr, drawTestChar, &logical), kFrOk);
            for (size_t i = first + f * perRound; i < std::min(chars.size(), first + (f + 1) * perRound); ++i) {
                const int added = FontRecorderAddChar(recorder, chars[i].code, &chars[i], chars[i].ascii);
                if (added != kFrOk && out.firstFailure == kFrOk)
                    out.firstFailure = added;
                if (added != kFrOk)
                    out.failures.insert(added);
            }
        }
    out.readsWhileRecording = memory->reads;
    EXPECT_EQ(FontRecorderFinish(recorder), kFrOk);
    EXPECT_EQ(FontRecorderClose(recorder), kFrOk);
    auto guard = [](uint8_t b) { return b == kGuardByte; };
    out.guardsKept = std::all_of(block.begin(), block.begin() + static_cast<long>(kGuard + shift), guard) &&
                     std::all_of(block.end() - kGuard, block.end(), guard);
    out.resource = memory->resource;
    return out;
}

TEST(RecorderArenaTest, FontsTakeTurnsWithTheirCharacterDataSpilled)
{
    // 240 characters over three fonts: in 8000 bytes their records (with the images of one of
    // them) outgrow the arena even with the glyph programs spilled, so each font's character
    // data is loaded only while the font is current, read back from the store at every turn.
    const std::vector<TestChar> chars = manyChars(240);
    MemoryStore roomy;
    const TurnsResult inMemory = recordInTurns(chars, 10 * 1024 * 1024, &roomy);
    ASSERT_EQ(inMemory.firstFailure, kFrOk);
    EXPECT_TRUE(inMemory.insideBlock);
    EXPECT_TRUE(inMemory.guardsKept);
    // The long auxiliary data goes to the store, and is read back when the resource is written.
    EXPECT_GT(roomy.writes, 0);
    EXPECT_EQ(inMemory.readsWhileRecording, 0);
    EXPECT_GT(pfr::Get24(inMemory.resource.data() + pfr::kHdrLargestBitmapTable), 200u) << "font B's images";
    for (uint32_t arena : {8000u, 9000u}) {
        MemoryStore spill;
        const TurnsResult spilled = recordInTurns(chars, arena, &spill);
        EXPECT_EQ(spilled.firstFailure, kFrOk) << arena;
        EXPECT_EQ(spilled.resource, inMemory.resource) << arena;
        EXPECT_GT(spilled.readsWhileRecording, 20) << arena << ": the fonts' blocks read back at their turns";
        EXPECT_TRUE(spilled.insideBlock) << arena;
        EXPECT_TRUE(spilled.guardsKept) << arena;
        // Glyph programs, physical and logical font records, font IDs, auxiliary data, font
        // B's bitmap sizes and each font's character data in a stream of its own; a small
        // arena shares no glyphs.
        EXPECT_EQ(streamsIn(spill), (std::set<int>{0, 1, 2, 3, 4, 6, 7, 8, 9})) << arena;
    }
    // Records lie on even boundaries wherever the block starts.
    for (size_t shift = 1; shift < 8; ++shift) {
        MemoryStore spill;
        const TurnsResult spilled = recordInTurns(chars, 8000, &spill, shift);
        EXPECT_EQ(spilled.firstFailure, kFrOk) << shift;
        EXPECT_EQ(spilled.resource, inMemory.resource) << shift;
        EXPECT_TRUE(spilled.insideBlock) << shift;
        EXPECT_TRUE(spilled.guardsKept) << shift;
    }
    // In a large arena the fonts' shared glyphs are staged with the rest, and given up when the
    // blocks no longer fit, each font's block rebuilt from its staged records.
    const std::vector<TestChar> more = manyChars(1200);
    MemoryStore roomier;
    const TurnsResult moreInMemory = recordInTurns(more, 10 * 1024 * 1024, &roomier);
    ASSERT_EQ(moreInMemory.firstFailure, kFrOk);
    MemoryStore large;
    const TurnsResult moreSpilled = recordInTurns(more, kFontRecorderLargeArena, &large);
    EXPECT_EQ(moreSpilled.firstFailure, kFrOk);
    EXPECT_EQ(moreSpilled.resource, moreInMemory.resource);
    EXPECT_EQ(streamsIn(large), (std::set<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    // One font's characters alone outgrow a small arena: with nothing left to spill, the
    // characters that do not fit are refused and the rest still make a resource.
    MemoryStore tight;
    TurnsResult full = recordInTurns(manyChars(1200), 8000, &tight);
    // A character of font B that went in may still find no room for an image, which its image
    // procedure reports.
    EXPECT_TRUE(full.failures.count(kFrNoMemory));
    full.failures.erase(kFrBitmapFailed);
    EXPECT_EQ(full.failures, std::set<int>{kFrNoMemory});
    EXPECT_TRUE(full.guardsKept);
    int result = kFpOk;
    FontPlayer* player = openPlayer(full.resource, &result);
    EXPECT_EQ(result, kFpOk);
    FontPlayerClose(player);
}

// A store, and an output procedure noting the pieces it is handed, failing the one numbered
// failAt (the client context of all three procedures is the store).
struct Pieces : MemoryStore {
    std::vector<uint8_t> bytes;
    std::vector<int32_t> lengths;
    size_t failAt = SIZE_MAX;
};

int notePiece(const uint8_t* data, int32_t length, uint32_t offset, void* client)
{
    auto& pieces = *static_cast<Pieces*>(static_cast<MemoryStore*>(client));
    if (pieces.lengths.size() == pieces.failAt || offset != pieces.bytes.size())
        return 1;
    pieces.lengths.push_back(length);
    pieces.bytes.insert(pieces.bytes.end(), data, data + length);
    return 0;
}

TEST(RecorderArenaTest, ResourceIsHandedOverABufferAtATime)
{
    // The records are gathered in the recorder's 1024-byte page buffer and handed over as it
    // fills; the glyph programs come from the arena in one piece, or from the store a page at
    // a time once spilled. A failing output procedure fails the writing wherever it fails.
    const std::vector<TestChar> chars = manyChars(300);
    int result = -1;
    MemoryStore unused;
    const std::vector<uint8_t> expected = recordIn(chars, kFontRecorderLargeArena, &unused, true, &result);
    ASSERT_EQ(result, kFrOk);
    const struct {
        const char* name;
        uint32_t arena;
        bool sectionInOnePiece;
    } cases[] = {
        {"kept in the arena", kFontRecorderLargeArena, true},
        {"spilled", 12000, false},
    };
    for (const auto& c : cases) {
        auto recordWith = [&](Pieces* pieces) {
            std::vector<uint8_t> arena(c.arena);
            FontRecorder* recorder = nullptr;
            EXPECT_EQ(FontRecorderOpen(&recorder, arena.data(), c.arena, memoryWrite, memoryRead, notePiece,
                                       static_cast<MemoryStore*>(pieces)),
                      kFrOk);
            int logical = 0;
            EXPECT_EQ(FontRecorderSetFont(recorder, "T", &kPlain, testFontInfo, nullptr, drawTestChar, &logical), kFrOk);
            for (const TestChar& ch : chars)
                EXPECT_EQ(FontRecorderAddChar(recorder, ch.code, &ch, ch.ascii), kFrOk);
            const int finished = FontRecorderFinish(recorder);
            FontRecorderClose(recorder);
            return finished;
        };
        Pieces whole;
        ASSERT_EQ(recordWith(&whole), kFrOk) << c.name;
        EXPECT_EQ(whole.bytes, expected) << c.name;
        ASSERT_GT(whole.lengths.size(), 3u) << c.name;
        // The header, directory and records: whole buffers until the section begins.
        EXPECT_EQ(whole.lengths[0], 1024) << c.name;
        const uint32_t section = pfr::Get24(expected.data() + pfr::kHdrGlyphSize);
        ASSERT_GT(section, 1024u);
        const int32_t largest = *std::max_element(whole.lengths.begin(), whole.lengths.end());
        EXPECT_EQ(largest, c.sectionInOnePiece ? static_cast<int32_t>(section) : 1024) << c.name;
        for (size_t failAt : {size_t{0}, size_t{1}, whole.lengths.size() / 2, whole.lengths.size() - 1}) {
            Pieces failing;
            failing.failAt = failAt;
            EXPECT_EQ(recordWith(&failing), kFrOutputFailed) << c.name << " " << failAt;
            EXPECT_EQ(failing.lengths.size(), failAt) << c.name << ": nothing handed over after the failure";
        }
    }
}

// Fills the upper area of a recorder's arena until only `free` bytes (even) are left between
// the two areas; the filling goes when the arena is laid out anew.
void leaveFree(FontRecorder* recorder, uint32_t free)
{
    ASSERT_NE(ArenaTakeHigh(&recorder->arena, ArenaFree(recorder->arena) - free), 0u);
    ASSERT_EQ(ArenaFree(recorder->arena), free);
}

// A character of many points: a zigzag along its bottom under a flat top.
TestChar zigzag(uint16_t code, int32_t teeth)
{
    TestChar ch = {code, 0, {{'M', {0, 0}}}, 20 * teeth + 100, 0};
    for (int32_t i = 1; i <= 2 * teeth; ++i)
        ch.ops.push_back({'L', {10 * i, i % 2 ? 50 : 0}});
    ch.ops.push_back({'L', {20 * teeth, 300}});
    ch.ops.push_back({'L', {0, 300}});
    return ch;
}

TEST(RecorderArenaTest, RoomForACharacterIsMadeBeforeItIsDrawn)
{
    // A character needs room for its record and its shared glyph table (with a boundary each)
    // before it is drawn. The arena is filled to leave just that little room free, or one
    // boundary less: then room is made first, or, with nothing to spill to, the character is
    // refused and the recorder goes on as before.
    const TestChar square = {'a', 0, rectangle(0, 0, 600, 600), 700, 0};
    const uint32_t need = recorder::kCharacterRoom + 2 * kArenaAlign;
    MemoryStore unused;
    int roomyResult = -1;
    const std::vector<uint8_t> roomy = recordIn({square}, kFontRecorderLargeArena, &unused, true, &roomyResult);
    ASSERT_EQ(roomyResult, kFrOk);
    const struct {
        const char* name;
        uint32_t free;
        bool spills;
        int result;
        recorder::MemoryMode mode;
    } cases[] = {
        {"just too small, spilling", need - kArenaAlign, true, kFrOk, recorder::kBlocksSpilled},
        {"just too small, no store", need - kArenaAlign, false, kFrNoMemory, recorder::kAllInArena},
        {"room for the glyph program too", need + 200, false, kFrOk, recorder::kAllInArena},
    };
    for (const auto& c : cases) {
        MemoryStore memory;
        std::vector<uint8_t> arena(kFontRecorderLargeArena);
        FontRecorder* recorder = nullptr;
        ASSERT_EQ(FontRecorderOpen(&recorder, arena.data(), kFontRecorderLargeArena, c.spills ? memoryWrite : nullptr,
                                   c.spills ? memoryRead : nullptr, collectResource, &memory),
                  kFrOk);
        int logical = -1;
        ASSERT_EQ(FontRecorderSetFont(recorder, "T", &kPlain, testFontInfo, nullptr, drawTestChar, &logical), kFrOk);
        leaveFree(recorder, c.free);
        EXPECT_EQ(FontRecorderAddChar(recorder, square.code, &square, square.ascii), c.result) << c.name;
        EXPECT_EQ(recorder->mode, c.mode) << c.name;
        if (c.result != kFrOk) {
            EXPECT_EQ(ArenaFree(recorder->arena), c.free) << c.name << ": a refused character leaves nothing behind";
        }
        EXPECT_EQ(FontRecorderFinish(recorder), kFrOk) << c.name;
        EXPECT_EQ(FontRecorderClose(recorder), kFrOk) << c.name;
        if (c.result == kFrOk) {
            EXPECT_EQ(memory.resource, roomy) << c.name;
        } else {
            EXPECT_LT(memory.resource.size(), roomy.size()) << c.name << ": a resource without the character";
            EXPECT_EQ(std::memcmp(memory.resource.data() + memory.resource.size() - 5, "$PFR$", 5), 0) << c.name;
        }
    }
}

TEST(RecorderArenaTest, OutlinesThatFindNoRoomAreDrawnAgainAfterMakingRoom)
{
    // The points of a character of 600 teeth take some 14,000 bytes while it is drawn; the
    // arena leaves room for its record but not for them. With a store the outline is drawn again
    // once room is made; without one the character is refused, the arena is left as it was and
    // a smaller character still goes in.
    const TestChar big = zigzag('b', 600);
    const TestChar square = {'a', 0, rectangle(0, 0, 600, 600), 700, 0};
    MemoryStore unused;
    int roomyResult = -1;
    const std::vector<uint8_t> both = recordIn({big, square}, kFontRecorderLargeArena, &unused, true, &roomyResult);
    ASSERT_EQ(roomyResult, kFrOk);
    MemoryStore unusedToo;
    const std::vector<uint8_t> squareOnly = recordIn({square}, kFontRecorderLargeArena, &unusedToo, true, &roomyResult);
    const uint32_t free = recorder::kCharacterRoom + 2 * kArenaAlign + 2000;
    const struct {
        const char* name;
        bool spills;
        int result;
        recorder::MemoryMode mode;
        const std::vector<uint8_t>* resource;
    } cases[] = {
        {"spilling", true, kFrOk, recorder::kBlocksSpilled, &both},
        {"no store", false, kFrNoMemory, recorder::kAllInArena, &squareOnly},
    };
    for (const auto& c : cases) {
        MemoryStore memory;
        std::vector<uint8_t> arena(kFontRecorderLargeArena);
        FontRecorder* recorder = nullptr;
        ASSERT_EQ(FontRecorderOpen(&recorder, arena.data(), kFontRecorderLargeArena, c.spills ? memoryWrite : nullptr,
                                   c.spills ? memoryRead : nullptr, collectResource, &memory),
                  kFrOk);
        int logical = -1;
        ASSERT_EQ(FontRecorderSetFont(recorder, "T", &kPlain, testFontInfo, nullptr, drawTestChar, &logical), kFrOk);
        leaveFree(recorder, free);
        EXPECT_EQ(FontRecorderAddChar(recorder, big.code, &big, big.ascii), c.result) << c.name;
        EXPECT_EQ(recorder->mode, c.mode) << c.name;
        if (c.result != kFrOk) {
            EXPECT_EQ(ArenaFree(recorder->arena), free) << c.name << ": a refused character leaves nothing behind";
        }
        EXPECT_EQ(FontRecorderAddChar(recorder, square.code, &square, square.ascii), kFrOk) << c.name;
        EXPECT_EQ(FontRecorderFinish(recorder), kFrOk) << c.name;
        EXPECT_EQ(FontRecorderClose(recorder), kFrOk) << c.name;
        EXPECT_EQ(memory.resource, *c.resource) << c.name;
    }
}

// The reference character "O" of the test font: many points.
const void* bigReference(uint16_t code, void*)
{
    static const TestChar o = zigzag('O', 600);
    return code == 'O' ? &o : nullptr;
}

TEST(RecorderArenaTest, ReferenceCharactersAreMeasuredAgainAfterMakingRoom)
{
    // A second font's reference character finds no room for its points: with a store it is
    // measured again once room is made and the font is as in a roomy arena; without one the
    // font is refused and the first font's resource is still written.
    auto recordFonts = [](uint32_t free, bool spills, MemoryStore* memory, int* second) {
        std::vector<uint8_t> arena(kFontRecorderLargeArena);
        FontRecorder* recorder = nullptr;
        EXPECT_EQ(FontRecorderOpen(&recorder, arena.data(), kFontRecorderLargeArena, spills ? memoryWrite : nullptr,
                                   spills ? memoryRead : nullptr, collectResource, memory),
                  kFrOk);
        int logical = -1;
        EXPECT_EQ(FontRecorderSetFont(recorder, "T", &kPlain, testFontInfo, nullptr, drawTestChar, &logical), kFrOk);
        if (free > 0)
            leaveFree(recorder, free);
        *second = FontRecorderSetFont(recorder, "U", &kPlain, testFontInfo, bigReference, drawTestChar, &logical);
        const recorder::MemoryMode mode = recorder->mode;
        EXPECT_EQ(FontRecorderFinish(recorder), kFrOk);
        EXPECT_EQ(FontRecorderClose(recorder), kFrOk);
        return mode;
    };
    MemoryStore roomy;
    int second = -1;
    recordFonts(0, true, &roomy, &second);
    ASSERT_EQ(second, kFrOk);
    MemoryStore firstOnly;
    int result = -1;
    recordIn({}, kFontRecorderLargeArena, &firstOnly, false, &result); // font "T" alone

    const struct {
        const char* name;
        bool spills;
        int result;
        recorder::MemoryMode mode;
        const std::vector<uint8_t>* resource;
    } cases[] = {
        {"spilling", true, kFrOk, recorder::kBlocksSpilled, &roomy.resource},
        {"no store", false, kFrNoMemory, recorder::kAllInArena, &firstOnly.resource},
    };
    for (const auto& c : cases) {
        MemoryStore memory;
        EXPECT_EQ(recordFonts(2000, c.spills, &memory, &second), c.mode) << c.name;
        EXPECT_EQ(second, c.result) << c.name;
        EXPECT_EQ(memory.resource, *c.resource) << c.name;
    }
}

std::vector<Op> joined(std::vector<Op> a, const std::vector<Op>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST(RecorderArenaTest, RefusedCharacterLeavesNoGlyphProgramBehind)
{
    // The middle character is a ring left of a bar: the ring's string is committed and entered
    // for sharing before the bar fails. A refused character takes back what it committed and
    // entered: the square after it takes the ring's place in the section, the ring after that
    // is written anew rather than pointed at the dropped string, and the resource is the one
    // recorded without the middle character.
    const TestChar first = {'a', 0, rectangle(400, 0, 500, 700), 600, 0};
    const TestChar farOut = {'b', 0, joined(ring(0, 0, 250, 700, 60), rectangle(40000, 0, 40100, 700)), 600, 0};
    const TestChar unread = {'b', 0, joined(ring(0, 0, 250, 700, 60), rectangle(400, 0, 500, 700)), 600, 0};
    const std::vector<TestChar> after = {{'c', 0, rectangle(0, 0, 300, 300), 400, 0},
                                         {'d', 0, ring(0, 0, 250, 700, 60), 300, 0}};
    const struct {
        const char* name;
        const TestChar* middle;
        bool glyphsSpilled;
        int result;
    } cases[] = {
        {"a bar beyond 16-bit coordinates", &farOut, false, kFrBadOutline},
        {"a store that cannot be read while the glyph programs are spilled", &unread, true, kFrSpillReadFailed},
    };
    for (const auto& c : cases) {
        auto recordWith = [&](bool withMiddle, MemoryStore* memory, int* middle) {
            std::vector<uint8_t> arena(kFontRecorderLargeArena);
            FontRecorder* recorder = nullptr;
            EXPECT_EQ(FontRecorderOpen(&recorder, arena.data(), kFontRecorderLargeArena, memoryWrite, memoryRead,
                                       collectResource, memory),
                      kFrOk);
            int logical = -1;
            EXPECT_EQ(FontRecorderSetFont(recorder, "T", &kPlain, testFontInfo, nullptr, drawTestChar, &logical), kFrOk);
            if (c.glyphsSpilled) {
                EXPECT_EQ(recorder::MakeRoom(recorder), kFrOk);
            }
            EXPECT_EQ(FontRecorderAddChar(recorder, first.code, &first, first.ascii), kFrOk);
            if (withMiddle) {
                const RecorderArena before = recorder->arena;
                const uint32_t committed = recorder->committed;
                memory->failReads = true;
                *middle = FontRecorderAddChar(recorder, c.middle->code, c.middle, c.middle->ascii);
                memory->failReads = false;
                EXPECT_EQ(recorder->arena.low, before.low) << c.name;
                EXPECT_EQ(recorder->arena.high, before.high) << c.name;
                EXPECT_EQ(recorder->committed, committed) << c.name;
            }
            for (const TestChar& ch : after)
                EXPECT_EQ(FontRecorderAddChar(recorder, ch.code, &ch, ch.ascii), kFrOk) << c.name;
            EXPECT_EQ(FontRecorderFinish(recorder), kFrOk);
            EXPECT_EQ(FontRecorderClose(recorder), kFrOk);
        };
        MemoryStore without;
        int middle = -1;
        recordWith(false, &without, &middle);
        MemoryStore with;
        recordWith(true, &with, &middle);
        EXPECT_EQ(middle, c.result) << c.name;
        EXPECT_EQ(with.resource, without.resource) << c.name;
    }
}

// A character whose left side zigzags steeply up: every point of it opens an edge of its own,
// so that the edges of the stem search take more room than the points.
TestChar comb(uint16_t code, int32_t parts)
{
    TestChar ch = {code, 0, {}, 400 * parts, 0};
    for (int32_t p = 0; p < parts; ++p) {
        const int32_t left = 400 * p;
        ch.ops.push_back({'M', {left, 0}});
        for (int32_t k = 1; k <= 25; ++k)
            ch.ops.push_back({'L', {left + (k % 2 ? 4 : 0), 40 * k}});
        ch.ops.push_back({'L', {left + 300, 1000}});
        ch.ops.push_back({'L', {left + 300, 0}});
    }
    return ch;
}

// A circle drawn as a polygon of many short lines, which the fitter turns into cubics.
TestChar polygonCircle(uint16_t code, int32_t sides)
{
    TestChar ch = {code, 0, {}, 1000, 0};
    for (int32_t k = 0; k < sides; ++k) {
        const double angle = 2 * M_PI * k / sides;
        ch.ops.push_back({k == 0 ? 'M' : 'L',
                          {500 + static_cast<int32_t>(std::lround(400 * std::cos(angle))),
                           500 + static_cast<int32_t>(std::lround(400 * std::sin(angle)))}});
    }
    return ch;
}

// Small triangles side by side: many contours of few points, whose table in writing order
// needs more room than the last one's points give back.
TestChar triangles(uint16_t code, int32_t count)
{
    TestChar ch = {code, 0, {}, 100 * count, 0};
    for (int32_t k = 0; k < count; ++k) {
        ch.ops.push_back({'M', {100 * k, 0}});
        ch.ops.push_back({'L', {100 * k + 80, 0}});
        ch.ops.push_back({'L', {100 * k + 40, 60}});
    }
    return ch;
}

TEST(RecorderArenaTest, WorkingStorageThatFindsNoRoomRefusesTheCharacterCleanly)
{
    // A character is recorded with every amount of free room from just its reserved room up to
    // plenty, so that each kind of working storage it takes in turn (its drawn points, the
    // fitter's samples, its fitted contours and their table, its stems' edges, its glyph
    // program strings) is the one that finds no room. With a store it always
    // goes in, made room for; without one it goes in or is refused with no memory, the arena
    // left as it was and the recorder going on with a smaller character.
    const struct {
        const char* name;
        TestChar ch;
    } characters[] = {
        {"a comb of one part", comb('b', 1)},
        {"a comb of three parts", comb('b', 3)},
        {"a ring", {'b', 0, ring(0, 0, 500, 700, 60), 600, 0}},
        {"a circle of many lines", polygonCircle('b', 128)},
        {"twelve triangles", triangles('b', 12)},
    };
    const TestChar square = {'a', 0, rectangle(0, 0, 600, 600), 700, 0};
    const uint32_t reserved = recorder::kCharacterRoom + 2 * kArenaAlign;
    for (const auto& c : characters) {
        MemoryStore unused;
        int roomyResult = -1;
        const std::vector<uint8_t> both = recordIn({c.ch, square}, kFontRecorderLargeArena, &unused, true, &roomyResult);
        ASSERT_EQ(roomyResult, kFrOk) << c.name;
        int refused = 0;
        int kept = 0;
        for (uint32_t free = reserved; free < reserved + 3000; free += kArenaAlign) {
            // The character (or none) and the square after it, with and without a store.
            auto record = [&](const TestChar* first, bool spills, int* result, int* second, RecorderArena* before) {
                MemoryStore memory;
                std::vector<uint8_t> arena(kFontRecorderLargeArena);
                FontRecorder* recorder = nullptr;
                EXPECT_EQ(FontRecorderOpen(&recorder, arena.data(), kFontRecorderLargeArena,
                                           spills ? memoryWrite : nullptr, spills ? memoryRead : nullptr,
                                           collectResource, &memory),
                          kFrOk);
                int logical = -1;
                EXPECT_EQ(FontRecorderSetFont(recorder, "T", &kPlain, testFontInfo, nullptr, drawTestChar, &logical),
                          kFrOk);
                leaveFree(recorder, free);
                if (first) {
                    *before = recorder->arena;
                    *result = FontRecorderAddChar(recorder, first->code, first, first->ascii);
                    if (*result != kFrOk) {
                        EXPECT_EQ(recorder->arena.low, before->low) << c.name << " " << free;
                        EXPECT_EQ(recorder->arena.high, before->high) << c.name << " " << free;
                    }
                }
                *second = FontRecorderAddChar(recorder, square.code, &square, square.ascii);
                EXPECT_EQ(FontRecorderFinish(recorder), kFrOk) << c.name << " " << free;
                return memory.resource;
            };
            int result = -1;
            int second = -1;
            RecorderArena before;
            EXPECT_EQ(record(&c.ch, true, &result, &second, &before), both) << c.name << " " << free;
            EXPECT_EQ(result, kFrOk) << c.name << " " << free;
            EXPECT_EQ(second, kFrOk) << c.name << " " << free;
            const std::vector<uint8_t> withIt = record(&c.ch, false, &result, &second, &before);
            if (result == kFrOk) {
                ++kept;
                continue;
            }
            ++refused;
            EXPECT_EQ(result, kFrNoMemory) << c.name << " " << free;
            int alone = -1;
            EXPECT_EQ(withIt, record(nullptr, false, &result, &alone, &before)) << c.name << " " << free;
            EXPECT_EQ(second, alone) << c.name << " " << free;
        }
        EXPECT_GT(refused, 0) << c.name;
        EXPECT_GT(kept, 0) << c.name;
    }
}

// An image request served with a 64 by 64 checkerboard, whose packed bits take 512 bytes, or
// with no image at all; what FontRecorderAddBitmap answered and where the arena's areas were
// around it.
struct CheckerboardImages {
    bool add = true;
    int added = -1;
    RecorderArena before;
    RecorderArena after;
};
CheckerboardImages* gCheckerboard = nullptr;

int checkerboardImage(FontRecorder* recorder, const void*, int32_t, int32_t, void*)
{
    CheckerboardImages& images = *gCheckerboard;
    if (!images.add)
        return 0;
    uint8_t bits[64 * 8];
    for (size_t row = 0; row < 64; ++row)
        std::fill(bits + row * 8, bits + row * 8 + 8, row % 2 ? 0xAA : 0x55);
    const FontRecorderBitmap bitmap = {0, 0, 64, 64, 0, 0, 1, 1, 0};
    images.before = recorder->arena;
    images.added = FontRecorderAddBitmap(recorder, &bitmap, bits);
    images.after = recorder->arena;
    return images.added == kFrOk ? 0 : 1;
}

void checkerboardFontInfo(const char*, FontRecorderInfo* info, void*)
{
    static const int32_t size = 12 << 16;
    info->admitBitmaps = admitAll;
    info->bitmapImage = checkerboardImage;
    info->bitmapSizeCount = 1;
    info->bitmapSizes = &size;
}

TEST(RecorderArenaTest, ImageThatFindsNoRoomIsRefusedCleanly)
{
    // A character's image is asked for with every amount of free room from just the
    // character's reserved room up to plenty. With a store the image always goes in, made room
    // for; without one the character, or only its image, may be refused with no memory: a
    // refused image leaves the arena as it was and the resource is the one written without it.
    const TestChar square = {'a', 0, rectangle(0, 0, 600, 600), 700, 0};
    auto record = [&](uint32_t free, bool spills, bool images, int* added, CheckerboardImages* served) {
        CheckerboardImages checkerboard;
        checkerboard.add = images;
        gCheckerboard = &checkerboard;
        MemoryStore memory;
        std::vector<uint8_t> arena(kFontRecorderLargeArena);
        FontRecorder* recorder = nullptr;
        EXPECT_EQ(FontRecorderOpen(&recorder, arena.data(), kFontRecorderLargeArena, spills ? memoryWrite : nullptr,
                                   spills ? memoryRead : nullptr, collectResource, &memory),
                  kFrOk);
        int logical = -1;
        EXPECT_EQ(FontRecorderSetFont(recorder, "T", &kPlain, checkerboardFontInfo, nullptr, drawTestChar, &logical),
                  kFrOk);
        if (free > 0)
            leaveFree(recorder, free);
        *added = FontRecorderAddChar(recorder, square.code, &square, square.ascii);
        EXPECT_EQ(FontRecorderFinish(recorder), kFrOk) << free;
        gCheckerboard = nullptr;
        *served = checkerboard;
        return memory.resource;
    };
    int added = -1;
    CheckerboardImages served;
    const std::vector<uint8_t> roomy = record(0, true, true, &added, &served);
    ASSERT_EQ(added, kFrOk);
    ASSERT_EQ(served.added, kFrOk);
    const uint32_t reserved = recorder::kCharacterRoom + 2 * kArenaAlign;
    int refusedImages = 0;
    for (uint32_t free = reserved; free < reserved + 1500; free += kArenaAlign) {
        EXPECT_EQ(record(free, true, true, &added, &served), roomy) << free;
        EXPECT_EQ(added, kFrOk) << free;
        EXPECT_EQ(served.added, kFrOk) << free;
        const std::vector<uint8_t> tight = record(free, false, true, &added, &served);
        if (added == kFrNoMemory)
            continue; // the character itself found no room
        if (served.added == kFrOk) {
            EXPECT_EQ(added, kFrOk) << free;
            EXPECT_EQ(tight, roomy) << free;
            continue;
        }
        ++refusedImages;
        EXPECT_EQ(served.added, kFrNoMemory) << free;
        EXPECT_EQ(added, kFrBitmapFailed) << free << ": the image procedure reports it";
        EXPECT_EQ(served.after.low, served.before.low) << free;
        EXPECT_EQ(served.after.high, served.before.high) << free;
        int plain = -1;
        EXPECT_EQ(tight, record(free, false, false, &plain, &served)) << free;
    }
    EXPECT_GT(refusedImages, 0);
}

// Heap allocations made while gCountHeap is set.
bool gCountHeap = false;
long gHeapCalls = 0;

// The reference characters a font's lookup hands out, built before anything is counted.
const std::vector<TestChar>* gReferences = nullptr;

const void* lookUpReference(uint16_t code, void*)
{
    for (const TestChar& ch : *gReferences)
        if (ch.code == code)
            return &ch;
    return nullptr;
}

TEST(RecorderArenaTest, RecordingTakesNoMemoryOutsideTheArena)
{
    // Fonts measured from reference characters, characters with curves, holes, many lines to
    // fit and parts to share, images, and arenas that go through the memory modes: from
    // opening to closing, the recorder allocates nothing beyond the arena it is given (the
    // client's procedures here allocate nothing either).
    std::vector<TestChar> chars = manyChars(150);
    chars.push_back(comb(0x400, 3));
    chars.push_back(polygonCircle(0x401, 128));
    chars.push_back({0x402, 0, ring(0, 0, 500, 700, 60), 600, 0});
    chars.push_back({0x403, 0, joined(ring(0, 0, 250, 350, 40), ring(300, 0, 550, 350, 40)), 600, 0});
    chars.push_back({0x404, 0, joined(ring(0, 0, 500, 700, 60), ring(600, 0, 850, 350, 30)), 900, 0});
    const std::vector<TestChar> references = {{'O', 0, ring(0, -10, 600, 710, 80), 700, 0},
                                              {'H', 0, rectangle(0, 0, 100, 700), 700, 0},
                                              {'o', 0, ring(0, -10, 500, 510, 70), 600, 0},
                                              {'n', 0, rectangle(0, 0, 90, 500), 600, 0}};
    gReferences = &references;
    const std::vector<TestChar> many = manyChars(1200);
    const struct {
        const char* name;
        uint32_t arena;
        FontRecorderInfoProc info;
        const std::vector<TestChar>* chars;
        recorder::MemoryMode mode; // the memory mode it ends in
    } cases[] = {
        {"large arena", kFontRecorderLargeArena, testFontInfo, &chars, recorder::kAllInArena},
        {"images", kFontRecorderLargeArena, checkerboardFontInfo, &chars, recorder::kGlyphsSpilled},
        {"small arena", 6000, testFontInfo, &chars, recorder::kBlocksSpilled},
        {"large arena giving up sharing", kFontRecorderLargeArena, checkerboardFontInfo, &many,
         recorder::kSharingDropped},
    };
    for (const auto& c : cases) {
        const std::vector<TestChar>& all = *c.chars;
        MemoryStore memory;
        memory.bytes.reserve(8 << 20);
        memory.resource.reserve(8 << 20);
        std::vector<uint8_t> arena(c.arena);
        CheckerboardImages images;
        gCheckerboard = &images;
        int results[5] = {};
        // In the small arenas some characters and images find no room even so; nothing else
        // fails.
        int otherFailures = 0;
        FontRecorder* recorder = nullptr;
        int logical = -1;
        gHeapCalls = 0;
        gCountHeap = true;
        results[0] = FontRecorderOpen(&recorder, arena.data(), c.arena, memoryWrite, memoryRead, collectResource, &memory);
        results[1] = FontRecorderSetFont(recorder, "T", &kPlain, c.info, lookUpReference, drawTestChar, &logical);
        for (const TestChar& ch : all) {
            const int added = FontRecorderAddChar(recorder, ch.code, &ch, ch.ascii);
            otherFailures += added != kFrOk && added != kFrNoMemory && added != kFrBitmapFailed ? 1 : 0;
        }
        results[2] = FontRecorderSetFont(recorder, "U", &kPlain, testFontInfo, lookUpReference, drawTestChar, &logical);
        results[3] = FontRecorderFinish(recorder);
        results[4] = FontRecorderClose(recorder);
        gCountHeap = false;
        gCheckerboard = nullptr;
        EXPECT_EQ(gHeapCalls, 0) << c.name;
        for (int result : results)
            EXPECT_EQ(result, kFrOk) << c.name;
        EXPECT_EQ(otherFailures, 0) << c.name;
        EXPECT_GT(memory.resource.size(), 1000u) << c.name;
        EXPECT_EQ(recorder->mode, c.mode) << c.name;
    }
    gReferences = nullptr;
}

TEST(RecorderArenaTest, ArenaThatCannotSpill)
{
    const std::vector<TestChar> chars = manyChars(120);
    const struct {
        const char* name;
        uint32_t arena;
        bool spills;
        bool failWrites;
        int result;
    } cases[] = {
        {"no store", 6000, false, false, kFrNoMemory},
        {"the store refuses writes", 6000, true, true, kFrSpillWriteFailed},
        // The records of 120 characters alone fill it.
        {"records fill the arena", 2000, true, false, kFrNoMemory},
    };
    for (const auto& c : cases) {
        MemoryStore memory;
        memory.failWrites = c.failWrites;
        int result = -1;
        const std::vector<uint8_t> bytes = recordIn(chars, c.arena, &memory, c.spills, &result);
        EXPECT_EQ(result, c.result) << c.name;
        // The characters that went in make a complete resource.
        ASSERT_GT(bytes.size(), 8u) << c.name;
        EXPECT_EQ(std::memcmp(bytes.data() + bytes.size() - 5, "$PFR$", 5), 0) << c.name;
    }
    FontRecorder* recorder = nullptr;
    MemoryStore memory;
    std::vector<uint8_t> arena(100);
    EXPECT_EQ(FontRecorderOpen(&recorder, arena.data(), 100, memoryWrite, memoryRead, collectResource, &memory), kFrNoMemory);
    EXPECT_EQ(recorder, nullptr);
}

} // namespace
} // namespace fonttest

// Heap allocations are counted while a test asks for it. Every form of new and delete that is
// not aligned is replaced, so that memory from malloc always goes back to free (also under the
// address sanitizer, which otherwise supplies the forms not replaced here); the compiler cannot
// see that these pair.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
namespace {
void* countedAllocation(size_t size) noexcept
{
    if (fonttest::gCountHeap)
        ++fonttest::gHeapCalls;
    return std::malloc(size ? size : 1);
}
} // namespace

void* operator new(size_t size)
{
    if (void* p = countedAllocation(size))
        return p;
    throw std::bad_alloc();
}

void* operator new[](size_t size)
{
    return operator new(size);
}

void* operator new(size_t size, const std::nothrow_t&) noexcept
{
    return countedAllocation(size);
}

void* operator new[](size_t size, const std::nothrow_t&) noexcept
{
    return countedAllocation(size);
}

void operator delete(void* p) noexcept
{
    std::free(p);
}

void operator delete[](void* p) noexcept
{
    std::free(p);
}

void operator delete(void* p, size_t) noexcept
{
    std::free(p);
}

void operator delete[](void* p, size_t) noexcept
{
    std::free(p);
}

void operator delete(void* p, const std::nothrow_t&) noexcept
{
    std::free(p);
}

void operator delete[](void* p, const std::nothrow_t&) noexcept
{
    std::free(p);
}
#pragma GCC diagnostic pop
