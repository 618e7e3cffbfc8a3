#include "players/zmf/zmfheader.h"
#include "zmfrecord_test_util.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

typedef std::vector<uint8_t> Bytes;

struct ByteBuilder {
    Bytes bytes;
    ByteBuilder& text(const std::string& s, size_t size)
    {
        Bytes field(size, 0);
        memcpy(field.data(), s.data(), s.size());
        bytes.insert(bytes.end(), field.begin(), field.end());
        return *this;
    }
    ByteBuilder& code(const char* fourcc) { return text(fourcc, 4); }
    ByteBuilder& u8(int v)
    {
        bytes.push_back(static_cast<uint8_t>(v));
        return *this;
    }
    ByteBuilder& u16(int v) { return u8(v & 0xFF).u8((v >> 8) & 0xFF); }
    ByteBuilder& u32(int64_t v) { return u16(static_cast<int>(v & 0xFFFF)).u16(static_cast<int>((v >> 16) & 0xFFFF)); }
    ByteBuilder& f64(double d)
    {
        uint64_t bits = 0;
        memcpy(&bits, &d, 8);
        return u32(static_cast<int64_t>(bits & 0xFFFFFFFF)).u32(static_cast<int64_t>(bits >> 32));
    }
    ByteBuilder& zeros(size_t n)
    {
        bytes.insert(bytes.end(), n, 0);
        return *this;
    }
};

const int32_t kProfile[18] = {0x5050, 1024, 328, 0, 4, 1, 2, 3, 4, 5, 6, 7, 8, 9, 144179, 144179, 144179, 1};

// A tagged file of one page holding a group, with its indexes and keywords.
Bytes writeSmallFile(int platform, bool compact)
{
    ZmfMemFile file;
    LONG end = 0;
    {
        ZmfOutStream out(file.Stream(), platform);
        ZmfRecordWriter w(&out, compact);
        int32_t patch = 0, zcmm = 0, page = 0, ixlr = 0, ixtl = 0, ixpg = 0, ixmr = 0, info = 0;
        EXPECT_EQ(out.CreateForm(kZmfChunkForm, nullptr), kZmfOk);
        EXPECT_EQ(out.CreateChunk(kZmfChunkHeader, nullptr), kZmfOk);
        EXPECT_EQ(ZmfWriteHeaderBlock(&out, platform, compact, 0, &patch), kZmfOk);
        EXPECT_EQ(out.CloseChunk(kZmfChunkHeader), kZmfOk);
        EXPECT_EQ(ZmfWriteColourProfile(&out, kProfile, &zcmm), kZmfOk);
        EXPECT_EQ(out.CreateChunk(kZmfChunkPage, &page), kZmfOk);
        w.BeginRecord(kZmfRecBeginPage);
        w.BeginField(1);
        w.PutU16(1);
        w.PutU32(0);
        w.PutRect({0, 0, 254000, 254000});
        w.PutU32(0);
        w.PutU16(0);
        w.PutU32(3);
        w.EndField();
        w.BeginField(2);
        w.PutMatrix({1, 0, 0, 0, 1, 0});
        w.EndField();
        w.BeginField(3);
        w.PutU8(0);
        w.EndField();
        w.EndFields();
        EXPECT_EQ(w.EndRecord(nullptr), kZmfOk);
        w.BeginRecord(kZmfRecBeginGroup);
        w.BeginField(1);
        w.PutRect({2540, 5080, 7620, 10160});
        w.PutU16(5);
        w.PutU32(6);
        w.PutU32(0);
        w.EndField();
        w.EndFields();
        EXPECT_EQ(w.EndRecord(nullptr), kZmfOk);
        EXPECT_EQ(w.WriteEmptyRecord(kZmfRecEndGroup, nullptr), kZmfOk);
        EXPECT_EQ(w.WriteEmptyRecord(kZmfRecEndPage, nullptr), kZmfOk);
        EXPECT_EQ(out.CloseChunk(kZmfChunkPage), kZmfOk);
        EXPECT_EQ(out.CreateList(kZmfChunkIndex, nullptr), kZmfOk);
        ZmfLayerIndex layers;
        layers.page = 1;
        EXPECT_EQ(ZmfWriteIndexIxlr(&out, compact, layers, &ixlr), kZmfOk);
        ZmfTableIndex kind3;
        kind3.kind = 3;
        kind3.offsets = {ixlr};
        EXPECT_EQ(ZmfWriteIndexIxtl(&out, compact, kind3, &ixtl), kZmfOk);
        EXPECT_EQ(ZmfWriteIndexIxpg(&out, compact, {{page, ixlr, -1, -1}}, &ixpg), kZmfOk);
        ZmfMasterIndex master(kZmfMasterIndexCapacity, 0);
        master[2] = ixpg;
        master[3] = ixtl;
        master[22] = zcmm;
        // The master index names itself: its offset is where the next chunk goes.
        master[1] = out.Tell();
        EXPECT_EQ(ZmfWriteIndexIxmr(&out, master, &ixmr), kZmfOk);
        EXPECT_EQ(ixmr, master[1]);
        EXPECT_EQ(out.CloseChunk(kZmfChunkIndex), kZmfOk);
        EXPECT_EQ(out.CreateList(kZmfChunkInfo, &info), kZmfOk);
        char keywords[] = "a,b";
        EXPECT_EQ(ZmfWriteInfoText(&out, kZmfChunkKeywords, keywords, nullptr), kZmfOk);
        EXPECT_STREQ(keywords, "a;b");
        EXPECT_EQ(ZmfWriteInfoText(&out, kZmfChunkComment, nullptr, nullptr), kZmfOk);
        EXPECT_EQ(out.CloseChunk(kZmfChunkInfo), kZmfOk);
        RECT extent = {0, 0, 254000, 254000};
        EXPECT_EQ(ZmfPatchHeaderBlock(&out, patch, compact, ixmr, &extent, -1, info, 4), kZmfOk);
        EXPECT_EQ(out.CloseChunk(kZmfChunkForm), kZmfOk);
        end = out.Tell();
    }
    return file.Bytes(end);
}

TEST(ZmfFileTest, SmallTaggedFileHasExactBytes)
{
    ByteBuilder b;
    b.code("RIFF").u32(572).code("ZMX1");
    b.code("cont").u32(180);
    b.text("{Orvex Binary Meta File}", 32).text("Windows 3.1", 16).text("2", 4).text("4", 2).text("2", 4).text("0", 4);
    b.u16('#').f64(1e-7).u32(0).u32(0).u32(0);
    b.u32(450).u32(488).u32(-1).u32(0).u32(0).u32(254000).u32(254000).u32(4).zeros(64);
    b.code("zcmm").u32(72);
    for (int32_t word : kProfile)
        b.u32(word);
    b.code("page").u32(92);
    // BeginPage: 49 bytes and a pad byte.
    b.u16(50).u16(9);
    b.u8(1).u16(35).u16(1).u32(0).u32(0).u32(0).u32(254000).u32(254000).u32(0).u16(0).u32(3);
    b.u8(2).u16(5).u16(1);
    b.u8(3).u16(4).u8(0);
    b.u8(255).u8(0);
    b.u16(34).u16(13).u8(1).u16(29).u32(2540).u32(5080).u32(7620).u32(10160).u16(5).u32(6).u32(0).u8(255);
    b.u16(4).u16(14);
    b.u16(4).u16(10);
    b.code("LIST").u32(100).code("indx");
    b.code("ixlr").u32(4).u16(0).u16(1);
    b.code("ixtl").u32(10).u16(1).u16(4).u16(3).u32(392);
    b.code("ixpg").u32(20).u16(1).u16(16).u32(280).u32(392).u32(-1).u32(-1);
    b.code("ixmr").u32(30).u16(1).u16(24).u16(4);
    b.u16(1).u32(450).u16(2).u32(422).u16(3).u32(404).u16(22).u32(200);
    b.code("LIST").u32(84).code("INFO");
    b.code("IKEY").u32(32).text("a;b", 32);
    b.code("ICMT").u32(32).zeros(32);
    const Bytes written = writeSmallFile(2, false);
    ASSERT_EQ(written.size(), b.bytes.size());
    for (size_t i = 0; i < written.size(); ++i)
        ASSERT_EQ(written[i], b.bytes[i]) << "at " << i;
}

TEST(ZmfFileTest, SmallFileReadsBackInEveryFormAndByteOrder)
{
    struct Case {
        int platform;
        bool compact;
        double scale;
    };
    for (const Case c : {Case{2, false, 1.0}, Case{0, false, 1.0}, Case{4, false, 1.0}, Case{2, true, 254.0},
                         Case{4, true, 254.0}}) {
        SCOPED_TRACE(testing::Message() << "platform " << c.platform << " compact " << c.compact);
        ZmfMemFile file(writeSmallFile(c.platform, c.compact));
        ZmfInputStream in(file.Stream(), 0);
        ZmfHeader header;
        ASSERT_EQ(ZmfReadHeader(&in, &header), kZmfOk);
        EXPECT_EQ(header.platform, c.platform == 4 ? 4 : 2);
        EXPECT_EQ(header.compact, c.compact);
        EXPECT_NEAR(header.scale, c.scale, 1e-9);
        EXPECT_EQ(header.bounds.right, 254000);
        EXPECT_EQ(header.recordCount, 4);
        EXPECT_EQ(header.words[4] > 0, true);
        EXPECT_EQ(header.words[5], -1);
        ZmfRecordReader reader(&in, header.compact, header.scale);
        ZmfMasterIndex master;
        ASSERT_EQ(reader.ReadIndexIxmr(header.words[3], &master), kZmfOk);
        ASSERT_EQ(master.size(), 24u);
        EXPECT_EQ(master[1], header.words[3]);
        std::vector<ZmfPageIndexEntry> pages;
        ASSERT_EQ(reader.ReadIndexIxpg(master[2], &pages), kZmfOk);
        ASSERT_EQ(pages.size(), 1u);
        ZmfTableIndex kind3;
        ASSERT_EQ(reader.ReadIndexIxtl(master[3], &kind3), kZmfOk);
        EXPECT_EQ(kind3.kind, 3);
        ASSERT_EQ(kind3.offsets.size(), 1u);
        EXPECT_EQ(kind3.offsets[0], pages[0].layers);
        ZmfLayerIndex layers;
        ASSERT_EQ(reader.ReadIndexIxlr(pages[0].layers, &layers), kZmfOk);
        EXPECT_EQ(layers.page, 1);
        EXPECT_TRUE(layers.layers.empty());

        ASSERT_EQ(in.EnterChunk(kZmfChunkPage, pages[0].page), kZmfOk);
        reader.SetListEnd(in.ChunkEnd());
        std::vector<int> types;
        for (;;) {
            int type = 0, marker = 0, atEnd = 0;
            ASSERT_EQ(reader.ReadRecordHeader(&type, &marker, &atEnd), kZmfOk);
            if (atEnd)
                break;
            EXPECT_EQ(marker, c.compact ? 1 : 0);
            types.push_back(type);
            if (type == kZmfRecBeginPage) {
                ZmfBeginPageBody body;
                ASSERT_EQ(reader.ReadBeginPage(&body), kZmfOk);
                EXPECT_EQ(body.page, 1);
                EXPECT_EQ(body.bounds.right, 254000);
                EXPECT_EQ(body.progressTotal, 3u);
                EXPECT_EQ(body.mapping.present, 0);
                EXPECT_EQ(body.flags & 0x10u, 0u);
            } else if (type == kZmfRecBeginGroup) {
                ZmfBeginGroupBody body;
                ASSERT_EQ(reader.ReadBeginGroup(&body), kZmfOk);
                EXPECT_EQ(body.bounds.left, 2540);
                EXPECT_EQ(body.bounds.bottom, 10160);
                EXPECT_EQ(body.value2, 6u);
            }
            ASSERT_EQ(reader.SkipRecord(), kZmfOk);
        }
        EXPECT_EQ(types, (std::vector<int>{9, 13, 14, 10}));
        EXPECT_EQ(in.LeaveChunk(kZmfChunkPage), kZmfOk);
    }
}

TEST(ZmfFileTest, DamagedHeadersAreRefused)
{
    const Bytes good = writeSmallFile(2, false);
    struct Case {
        const char* name;
        size_t at;
        std::string bytes;
        int result;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    std::string nanBytes(8, '\0');
    memcpy(&nanBytes[0], &nan, 8);
    std::string zeroBytes(8, '\0');
    const Case cases[] = {
        {"width 2 accepted", 52, "2", kZmfOk},
        {"width 4 accepted", 52, "4", kZmfOk},
        {"width 3", 52, "3", kZmfUnreadable},
        {"platform Unknown", 32, std::string("Unknown\0\0\0\0", 11), kZmfUnreadable},
        {"platform in lower case", 32, "windows 3.1", kZmfUnreadable},
        {"signature", 2, "X", kZmfUnreadable},
        {"unit size not a number", 64, nanBytes, kZmfUnreadable},
        {"unit size zero", 64, zeroBytes, kZmfUnreadable},
    };
    for (const Case& c : cases) {
        Bytes bytes = good;
        memcpy(&bytes[20 + c.at], c.bytes.data(), c.bytes.size());
        ZmfMemFile file(bytes);
        ZmfInputStream in(file.Stream(), 0);
        ZmfHeader header;
        EXPECT_EQ(ZmfReadHeader(&in, &header), c.result) << c.name;
    }
    for (size_t size : {size_t(0), size_t(30), size_t(100), size_t(199)}) {
        ZmfMemFile file(Bytes(good.begin(), good.begin() + static_cast<long>(size)));
        ZmfInputStream in(file.Stream(), 0);
        ZmfHeader header;
        EXPECT_EQ(ZmfReadHeader(&in, &header), kZmfUnreadable) << size;
    }
}

TEST(ZmfFileTest, CompactExtentIsStoredInFileUnits)
{
    const Bytes bytes = writeSmallFile(2, true);
    // Header offsets 96..111 hold the bounding box; 254000 world units are 1000 file units.
    EXPECT_EQ(bytes[20 + 104], 1000 & 0xFF);
    EXPECT_EQ(bytes[20 + 105], 1000 >> 8);
    EXPECT_EQ(bytes[20 + 62], '@');
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&bytes[20 + 52])), "2");
}

TEST(ZmfFileTest, PlatformNames)
{
    EXPECT_STREQ(ZmfPlatformName(0), "Windows 3.1");
    EXPECT_STREQ(ZmfPlatformName(4), "Macintosh");
    EXPECT_EQ(ZmfPlatformName(1), nullptr);
    EXPECT_EQ(ZmfPlatformName(7), nullptr);
    EXPECT_EQ(ZmfPlatformCode(0), 2);
    bool windows = false;
    EXPECT_EQ(ZmfPlatformCodeOf("Windows 3.1", &windows), 2);
    EXPECT_TRUE(windows);
    EXPECT_EQ(ZmfPlatformCodeOf("Unknown", &windows), 1);
    EXPECT_FALSE(windows);
    EXPECT_EQ(ZmfPlatformCodeOf("WINDOWS 3.1", nullptr), 1);
    EXPECT_TRUE(ZmfIsWindowsPlatform(2));
    EXPECT_FALSE(ZmfIsWindowsPlatform(0));
}

TEST(ZmfFileTest, InfoTextsArePaddedInBlocksOfThirtyTwo)
{
    struct Case {
        int length;
        LONG stored;
    };
    for (const Case c : {Case{0, 32}, Case{29, 32}, Case{30, 64}, Case{31, 64}, Case{61, 64}, Case{62, 96}}) {
        ZmfMemFile file;
        std::string text(static_cast<size_t>(c.length), 'k');
        LONG end = 0;
        {
            ZmfOutStream out(file.Stream(), 2);
            ASSERT_EQ(ZmfWriteInfoText(&out, kZmfChunkKeywords, &text[0], nullptr), kZmfOk);
            end = out.Tell();
        }
        EXPECT_EQ(end, 8 + c.stored) << c.length;
        const Bytes bytes = file.Bytes(end);
        EXPECT_EQ(bytes[4], c.stored) << c.length;
        EXPECT_EQ(bytes[8 + static_cast<size_t>(c.length)], 0) << c.length;
    }
}

TEST(ZmfRecordReaderTest, IndexEntriesWithLengths)
{
    struct Case {
        const char* name;
        int entryLength;
        int result;
    };
    for (const Case c : {Case{"exact", 16, kZmfOk}, Case{"surplus skipped", 20, kZmfOk}, Case{"too short", 12,
                                                                                               kZmfUnreadable}}) {
        ByteBuilder b;
        const int surplus = c.entryLength > 16 ? c.entryLength - 16 : 0;
        b.code("ixpg").u32(2 + 2 * (2 + 16 + surplus)).u16(2);
        for (int page = 0; page < 2; ++page) {
            b.u16(c.entryLength).u32(100 + page).u32(200).u32(-1).u32(-1);
            b.zeros(static_cast<size_t>(surplus));
        }
        ZmfMemFile file(b.bytes);
        ZmfInputStream in(file.Stream(), 0);
        ZmfRecordReader reader(&in, false, 1.0);
        std::vector<ZmfPageIndexEntry> pages;
        EXPECT_EQ(reader.ReadIndexIxpg(0, &pages), c.result) << c.name;
        if (c.result == kZmfOk) {
            ASSERT_EQ(pages.size(), 2u) << c.name;
            EXPECT_EQ(pages[1].page, 101) << c.name;
        } else {
            EXPECT_TRUE(pages.empty()) << c.name;
        }
        EXPECT_EQ(in.Tell(), 0) << c.name;
    }
}

TEST(ZmfRecordReaderTest, MasterIndex)
{
    struct Case {
        const char* name;
        int kind;
        int capacity;
        int used;
        int badEntry;
        int result;
        size_t size;
    };
    const Case cases[] = {
        {"small capacity raised to 24", 1, 10, 3, 0, kZmfOk, 24},
        {"larger capacity kept", 1, 30, 2, 0, kZmfOk, 30},
        {"kind 2", 2, 24, 1, 0, kZmfUnreadable, 0},
        {"entry not below the capacity", 1, 24, 2, 24, kZmfUnreadable, 0},
        {"more entries than the chunk holds", 1, 24, 500, 0, kZmfUnreadable, 0},
    };
    for (const Case& c : cases) {
        ByteBuilder b;
        const int stored = c.used > 10 ? 2 : c.used;
        b.code("ixmr").u32(6 + 6 * stored).u16(c.kind).u16(c.capacity).u16(c.used);
        for (int i = 0; i < stored; ++i)
            b.u16(i == stored - 1 && c.badEntry ? c.badEntry : i + 1).u32(1000 + i);
        ZmfMemFile file(b.bytes);
        ZmfInputStream in(file.Stream(), 0);
        ZmfRecordReader reader(&in, true, 254.0);
        ZmfMasterIndex master;
        EXPECT_EQ(reader.ReadIndexIxmr(0, &master), c.result) << c.name;
        EXPECT_EQ(master.size(), c.size) << c.name;
        if (c.result == kZmfOk) {
            EXPECT_EQ(master[static_cast<size_t>(c.used)], 1000 + c.used - 1) << c.name;
        }
    }
}

TEST(ZmfRecordReaderTest, IndexOfAnotherChunkKindIsRefusedAndThePositionKept)
{
    ByteBuilder b;
    b.u32(0).code("ixpc").u32(2).u16(0);
    ZmfMemFile file(b.bytes);
    ZmfInputStream in(file.Stream(), 0);
    ZmfRecordReader reader(&in, false, 1.0);
    ZmfTableIndex table;
    EXPECT_EQ(reader.ReadIndexIxtl(4, &table), kZmfUnreadable);
    EXPECT_EQ(in.Tell(), 0);
    std::vector<ZmfProcIndexEntry> procs;
    EXPECT_EQ(reader.ReadIndexIxpc(4, &procs), kZmfOk);
    EXPECT_TRUE(procs.empty());
    EXPECT_EQ(reader.ReadIndexIxpc(400, &procs), kZmfUnreadable);
}

TEST(ZmfFileTest, IndexesRoundTripInBothForms)
{
    for (bool compact : {false, true}) {
        ZmfMemFile file;
        int32_t ixlr = 0, ixpc = 0, ixef = 0;
        ZmfLayerIndex layers;
        layers.page = 3;
        layers.layers = {{100, "Background", -1}, {200, "", 300}};
        const std::vector<ZmfProcIndexEntry> procs = {{-1, 400}, {500, 600}};
        const std::vector<ZmfEmbeddedIndexEntry> embedded = {{700, 7}};
        {
            ZmfOutStream out(file.Stream(), 2);
            ASSERT_EQ(ZmfWriteIndexIxlr(&out, compact, layers, &ixlr), kZmfOk);
            ASSERT_EQ(ZmfWriteIndexIxpc(&out, compact, procs, &ixpc), kZmfOk);
            ASSERT_EQ(ZmfWriteIndexIxef(&out, compact, embedded, &ixef), kZmfOk);
        }
        file.Rewind();
        ZmfInputStream in(file.Stream(), 0);
        ZmfRecordReader reader(&in, compact, compact ? 254.0 : 1.0);
        ZmfLayerIndex readLayers;
        ASSERT_EQ(reader.ReadIndexIxlr(ixlr, &readLayers), kZmfOk) << compact;
        EXPECT_EQ(readLayers.page, 3);
        ASSERT_EQ(readLayers.layers.size(), 2u);
        EXPECT_EQ(readLayers.layers[0].name, "Background");
        EXPECT_EQ(readLayers.layers[1].references, 300);
        std::vector<ZmfProcIndexEntry> readProcs;
        ASSERT_EQ(reader.ReadIndexIxpc(ixpc, &readProcs), kZmfOk) << compact;
        ASSERT_EQ(readProcs.size(), 2u);
        EXPECT_EQ(readProcs[1].chunk, 600);
        std::vector<ZmfEmbeddedIndexEntry> readEmbedded;
        ASSERT_EQ(reader.ReadIndexIxef(ixef, &readEmbedded), kZmfOk) << compact;
        ASSERT_EQ(readEmbedded.size(), 1u);
        EXPECT_EQ(readEmbedded[0].id, 7);
    }
}

} // namespace

#include <cstdio>
#include <cstdlib>

namespace {

std::string zmfTempFolder()
{
    const char* env = std::getenv("VISTELLE_TEST_TMP");
    if (env != nullptr && *env != '\0') {
        const std::string command = std::string("mkdir -p '") + env + "'";
        EXPECT_EQ(std::system(command.c_str()), 0);
        return env;
    }
    char pattern[] = "/tmp/vstzmfXXXXXX";
    const char* made = mkdtemp(pattern);
    return made != nullptr ? made : "/tmp";
}

// The chunk tree as Python's own IFF chunk reader sees it, one "code size" per line, LIST and
// RIFF types after a colon.
const char kZmfChunkWalker[] = R"(import sys, warnings
warnings.simplefilter("ignore")
import chunk
def walk(f, end, depth):
    while f.tell() < end:
        c = chunk.Chunk(f, bigendian=False, align=True)
        start = f.tell()
        size = c.getsize()
        name = c.getname().decode("latin-1")
        line = "  " * depth + name + " " + str(size)
        if name in ("RIFF", "LIST"):
            kind = c.read(4).decode("latin-1")
            print(line + ":" + kind)
            walk(f, start + size, depth + 1)
        else:
            print(line)
        f.seek(start + size + (size & 1))
with open(sys.argv[1], "rb") as f:
    f.seek(0, 2)
    end = f.tell()
    f.seek(0)
    walk(f, end, 0)
)";

TEST(ZmfFileTest, AnIndependentRiffReaderSeesTheChunkTree)
{
    if (std::system("/usr/bin/python3 -c 'import chunk' >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "no Python chunk reader";
    const std::string folder = zmfTempFolder();
    const std::string name = folder + "/small.zmf";
    const std::string script = folder + "/walk.py";
    const std::string listing = folder + "/walk.txt";
    const Bytes bytes = writeSmallFile(2, false);
    FILE* file = fopen(name.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    ASSERT_EQ(fwrite(bytes.data(), 1, bytes.size(), file), bytes.size());
    fclose(file);
    file = fopen(script.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    fputs(kZmfChunkWalker, file);
    fclose(file);
    const std::string command = "/usr/bin/python3 '" + script + "' '" + name + "' > '" + listing + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
    file = fopen(listing.c_str(), "rb");
    ASSERT_NE(file, nullptr);
    std::string seen;
    char buffer[256];
    while (fgets(buffer, sizeof buffer, file) != nullptr)
        seen += buffer;
    fclose(file);
    EXPECT_EQ(seen,
              "RIFF 572:ZMX1\n"
              "  cont 180\n"
              "  zcmm 72\n"
              "  page 92\n"
              "  LIST 100:indx\n"
              "    ixlr 4\n"
              "    ixtl 10\n"
              "    ixpg 20\n"
              "    ixmr 30\n"
              "  LIST 84:INFO\n"
              "    IKEY 32\n"
              "    ICMT 32\n");
}

} // namespace
