// The metafile's text form: the writer's exact lines, the reader's records handed to the writer
// again (a text read and written back gives the same records), its bounds scan and the damaged
// texts it drops records of or refuses with the line of the fault.
#include "players/zmfplyr/zmf2udi.h"
#include "players/zmfplyr/zmfoutcb.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A memory file over the bytes of `text` (read) or over a buffer of `size` bytes (write).
class MemoryFile {
public:
    explicit MemoryFile(std::string text) : m_bytes(std::move(text)) { open(); }
    explicit MemoryFile(size_t size) : m_bytes(size, '\0') { open(); }
    ~MemoryFile() { mmioClose(m_mmio, 0); }
    HMMIO mmio() const { return m_mmio; }
    // What was written so far.
    std::string written() const { return m_bytes.substr(0, size_t(mmioSeek(m_mmio, 0, SEEK_CUR))); }

private:
    void open()
    {
        MMIOINFO info{};
        info.fccIOProc = FOURCC_MEM;
        info.pchBuffer = m_bytes.data();
        info.cchBuffer = LONG(m_bytes.size());
        m_mmio = mmioOpen(nullptr, &info, MMIO_READWRITE);
    }
    std::string m_bytes;
    HMMIO m_mmio = nullptr;
};

struct ReadBack {
    int result = -1;
    int line = 0;
    std::string text; // the records as the writer puts them
};

// Reads `text` into the writer.
ReadBack readIntoWriter(const std::string& text)
{
    MemoryFile in(text), out(size_t(1) << 20);
    ReadBack r;
    r.result = ZmfTextRead(in.mmio(), ZmfTextWriterOpen(out.mmio()), nullptr, nullptr, &r.line);
    r.text = out.written();
    return r;
}

std::string picture(const std::string& body, const std::string& header = "@OrvexMF 401 0 0 100 100")
{
    return header + "\r\n{\r\n" + body + "}\r\n";
}

const std::string kHead = "@OrvexMF 401 0 0 100 100\r\n";

int keepFace(const char* face, int, int, int, void* user)
{
    *static_cast<std::string*>(user) = face;
    return 0;
}
int anyRectangle(int, int, int, int, int, int, void*)
{
    return 0;
}

TEST(ZmfTextWriter, WritesTheExactLines)
{
    MemoryFile out(size_t(1) << 16);
    const ZmfTextProcTable* w = ZmfTextWriterOpen(out.mmio());
    EXPECT_EQ(w->header(401, nullptr, nullptr), 0);
    EXPECT_EQ(w->character(1, 2, 3, 4, 0xE9, nullptr), 0);
    EXPECT_EQ(w->uniformFill(0, 0, 0, 255, "Ink A", 50, nullptr), 0);
    EXPECT_EQ(w->text(1, 2, 3, 4, 5, std::vector<int32_t>{6, 7, 8}.data(), "a\r\nb\"c\\", nullptr), 0);
    EXPECT_EQ(w->bitmap(4, nullptr, 1, 1, 0, nullptr, nullptr), kZmfTextBadDepth);
    const RECT r{0, 0, 10, 10};
    const BYTE row[2] = {0xAB, 0xCD};
    EXPECT_EQ(w->bitmap(1, &r, 10, 1, 0, nullptr, nullptr), 0);
    EXPECT_EQ(w->rowsBegin(1, nullptr), 0);
    EXPECT_EQ(w->row(1, row, 2, nullptr), 0);
    EXPECT_EQ(w->row(2, row, 2, nullptr), 0);
    EXPECT_EQ(w->rowsEnd(1, nullptr), 0);
    EXPECT_EQ(out.written(), "@OrvexMF 401 0 0 0 0\r\n"
                             "@ch 1 2 3 4 -23\r\n"
                             "@uF 0 0 0 255 \"Ink A\" 50\r\n"
                             "@t 1 2 3 4 5 6 7 8 \"a\r\nb\\\"c\\\\\"\r\n"
                             "@b1 0 0 10 10 10 1 0\r\n"
                             " <abcd0000abcdff00 >\r\n");
}

TEST(ZmfTextWriter, LongStringsContinueOnTheNextLine)
{
    for (size_t length : {100u, 200u}) {
        MemoryFile out(size_t(1) << 16);
        const ZmfTextProcTable* w = ZmfTextWriterOpen(out.mmio());
        std::string text(length, 'x');
        ASSERT_EQ(w->font(text.c_str(), 0, 400, 0, nullptr), 0);
        std::string line = out.written();
        // Continuations after every 78 characters: "\\\r\n".
        size_t continuations = 0;
        for (size_t at = line.find("\\\r\n"); at != std::string::npos; at = line.find("\\\r\n", at + 1))
            ++continuations;
        EXPECT_EQ(continuations, (length - 1) / 78) << length;
        EXPECT_EQ(line.find("\\\r\n"), 4 + 78u) << length; // after "@f \"" and 78 characters
        // The reader takes the lines back as one string (cut to the face buffer of 100).
        ZmfTextProcTable table{};
        table.font = keepFace;
        table.rectangle = anyRectangle;
        MemoryFile in(picture(line + "@r 0 0 1 1 0 0\r\n"));
        std::string face;
        EXPECT_EQ(ZmfTextRead(in.mmio(), &table, nullptr, &face), kZmfTextOk);
        EXPECT_EQ(face, std::string(std::min<size_t>(length, 99), 'x')) << length;
    }
}

TEST(ZmfTextReader, RecordsReadBackAsWritten)
{
    // Every record kind the writer writes, in its own lines.
    const std::string body =
        "@FO 1\r\n@mp 2000\r\n@xF\r\n@uF 1 2 3 4\r\n@uF 1 2 3 4 \"Spot\" 40\r\n"
        "@mbF 1 2 3 4 1 5 0 0 0 255 0 0 0 0 8 2 < 80000000 40000000 >\r\n\r\n"
        "@xO\r\n@uO 5 6 7 8\r\n@dt 2 10 20\r\n@ml 4\r\n@lj 1\r\n@lc 2\r\n@wd 30\r\n@clp 1 2 3 4\r\n"
        "@r 50 60 10 20 2 450\r\n@e 1 2 3 4 5 6 7 8\r\n@m 0 0\r\n@l 10 0\r\n@C 1 2 3 4 5 6\r\n@cl\r\n@p\r\n"
        "@b24 0 0 2 1 2 1 0\r\n <0102030405060000 >\r\n"
        "@b8 0 0 1 1 1 1 1\r\n <" + std::string(1536, '0') + " >" " <ff0000ff >\r\n"
        "@f \"Face\" 0 700 1\r\n@t 1 2 3 4 2 0 0 0 \"Text\"\r\n@tb 0 0 10 0 10 5 0 5 \"Box\"\r\n@ch 1 2 3 4 -23\r\n"
        "@u\r\n@U\r\n@eoc\r\n@fF 900 1 2 3 1 4 5 2 0 0 0 0 0 255 255 255 255 100\r\n@ps 100 450\r\n"
        "@tx 12\r\n\"ab\"\r\n 1 2\r\n 10 20 30 40\r\n"
        "@vF 1 2 3 4 5 6 7 8 9 10\r\n{\r\n\r\n@r 1 1 1 1 0 0\r\n}\r\n\r\n@Ts 1 2 3 4\r\n@Te\r\n";
    ReadBack first = readIntoWriter(picture(body));
    ASSERT_EQ(first.result, kZmfTextOk) << first.text;
    ReadBack second = readIntoWriter(first.text + "}\r\n");
    ASSERT_EQ(second.result, kZmfTextOk);
    EXPECT_EQ(second.text, first.text);
    // The records came through with their operands.
    const char* expected[] = {
        "@mp 2000\r\n",
        "@uF 1 2 3 4 \"Spot\" 40\r\n",
        "@mbF 1 2 3 4 1 5 0 0 0 255 0 0 0 0 8 2 < 80000000 40000000 >\r\n\r\n",
        "@dt 2 10 20\r\n",
        "@r 50 60 10 20 2 450\r\n",
        "@m 0 0\r\n@l 10 0\r\n@C 1 2 3 4 5 6\r\n@cl\r\n@p\r\n",
        "@b24 0 0 2 1 2 1 0\r\n <0102030405060000 >\r\n",
        "@b8 0 0 1 1 1 1 1\r\n",
        " <ff0001ff00 >\r\n", // the row 0000ff00 coded again: a run of two zeros, a literal of two
        "@ch 1 2 3 4 -23\r\n",
        "@fF 900 1 2 3 1 4 5 2 0 0 0 0 0 255 255 255 255 100\r\n",
        "@tx 12\r\n\"ab\"\r\n 1 2\r\n 10 20 30 40\r\n",
        "@vF 1 2 3 4 5 6 7 8 9 10\r\n{\r\n\r\n@r 1 1 1 1 0 0\r\n}\r\n\r\n",
        "@Ts 1 2 3 4\r\n@Te\r\n",
    };
    for (const char* e : expected)
        EXPECT_NE(first.text.find(e), std::string::npos) << e << "\nin\n" << first.text;
}

TEST(ZmfTextReader, OperandRulesAndStrayTokens)
{
    struct Case {
        const char* name;
        std::string body;
        std::string expected; // after the header line
    };
    const Case cases[] = {
        {"width below 3 is 3", "@wd 1\r\n@r 0 0 1 1 0 0\r\n", "@wd 3\r\n@r 0 0 1 1 0 0\r\n"},
        {"at most ten dashes, the rest stray", "@dt 12 1 2 3 4 5 6 7 8 9 10 11 12\r\n@r 0 0 1 1 0 0\r\n",
         "@dt 10 1 2 3 4 5 6 7 8 9 10\r\n@r 0 0 1 1 0 0\r\n"},
        {"unknown keyword skipped with its numbers", "@zz 1 2\r\n@r 0 0 1 1 0 0\r\n", "@r 0 0 1 1 0 0\r\n"},
        {"keyword longer than twenty characters", "@rrrrrrrrrrrrrrrrrrrrrr 1\r\n@r 0 0 1 1 0 0\r\n",
         "@r 0 0 1 1 0 0\r\n"},
        {"comment between records", "% a note @r 9 9 9 9 9 9\r\n@r 0 0 1 1 0 0\r\n", "@r 0 0 1 1 0 0\r\n"},
        {"record with a missing number dropped", "@r 1 2 3\r\n@e 0 0 1 1 0 0 0 0\r\n",
         "@e 0 0 1 1 0 0 0 0\r\n"},
        {"number run read to its first non-digit", "@r 12-3 0 1 1 0 0\r\n", "@r 12 0 1 1 0 0\r\n"},
        {"units of 0 rejected", "@mp 0\r\n@r 0 0 1 1 0 0\r\n", "@r 0 0 1 1 0 0\r\n"},
        {"ink without tint is 100", "@uO 1 2 3 4 \"Ink\"\r\n@r 0 0 1 1 0 0\r\n",
         "@uO 1 2 3 4 \"Ink\" 100\r\n@r 0 0 1 1 0 0\r\n"},
        {"first path record is a move", "@l 5 6\r\n@l 7 8\r\n", "@m 5 6\r\n@l 7 8\r\n"},
        {"a box with equal base corners is dropped", "@tb 0 0 0 0 1 1 2 2 \"x\"\r\n@r 0 0 1 1 0 0\r\n",
         "@r 0 0 1 1 0 0\r\n"},
        {"escapes in strings", "@t 0 0 1 0 0 0 0 0 \"a\\nb\\qc\\\r\n\r\nd\"\r\n",
         "@t 0 0 1 0 0 0 0 0 \"a\r\nbqcd\"\r\n"},
        {"fountain stop names between colour and position",
         "@fF 0 0 0 0 0 0 0 2 1 2 3 4 \"A\" 50 0 5 6 7 8 \"B\" 60 100\r\n@r 0 0 1 1 0 0\r\n",
         "@fF 0 0 0 0 0 0 0 2 1 2 3 4 0 5 6 7 8 100 \"A\" 50 \"B\" 60\r\n@r 0 0 1 1 0 0\r\n"},
        {"run-length packets are cut at the row's end", "@b1 0 0 8 1 8 1 1\r\n <80ff 7f>\r\n",
         "@b1 0 0 8 1 8 1 1\r\n <fdff >\r\n"},
        {"a second closing brace ends the reading", "@r 0 0 1 1 0 0\r\n}\r\n@r 9 9 9 9 9 9\r\n",
         "@r 0 0 1 1 0 0\r\n"},
    };
    for (const Case& c : cases) {
        ReadBack back = readIntoWriter(picture(c.body));
        EXPECT_EQ(back.result, kZmfTextOk) << c.name;
        EXPECT_EQ(back.text, kHead + c.expected) << c.name;
    }
}

TEST(ZmfTextReader, DamagedTextsAreRefusedWithTheirLine)
{
    struct Case {
        const char* name;
        std::string text;
        int result;
        int line;
    };
    const Case cases[] = {
        {"no header", "@r 0 0 1 1 0 0\r\n", kZmfTextMalformed, 1},
        {"header cut short", "@OrvexMF 401 0 0\r\n", kZmfTextMalformed, 2},
        {"vector fill without its block", picture("@r 0 0 1 1 0 0\r\n@vF 1 2 3 4 5 6 7 8 9 10\r\n@r 1 1 1 1 0 0\r\n"),
         kZmfTextMalformed, 5},
        {"layer without its name", picture("@r 0 0 1 1 0 0\r\n@lyr 5\r\n"), kZmfTextMalformed, 4},
        {"pen shape cut short", picture("@r 0 0 1 1 0 0\r\n@ps 1\r\n"), kZmfTextMalformed, 5},
        {"per-character text short of pairs", picture("@tx 1 \"ab\" 1 2 3 4 5\r\n"), kZmfTextMalformed, 4},
        {"fountain with too many stops", picture("@fF 0 0 0 0 0 0 0 100000\r\n"), kZmfTextMalformed, 3},
        {"pixel rows cut short", picture("@b1 0 0 8 8 8 1000000 0\r\n <ff"), kZmfTextMalformed, 5},
        {"nothing drawn", picture("@xF\r\n@wd 5\r\n"), kZmfTextStopped, 5},
    };
    for (const Case& c : cases) {
        ReadBack back = readIntoWriter(c.text);
        EXPECT_EQ(back.result, c.result) << c.name;
        EXPECT_EQ(back.line, c.line) << c.name;
    }
    std::string deep = "@OrvexMF 401 0 0 1 1\r\n{\r\n";
    for (int i = 0; i < 1000; ++i)
        deep += "@vF 1 2 3 4 5 6 7 8 9 10 {\r\n";
    EXPECT_EQ(readIntoWriter(deep).result, kZmfTextMalformed);
}

// The header the reader hands to the table.
RECT g_header;
int keepHeader(int, const RECT* bounds, void*)
{
    g_header = *bounds;
    return 0;
}
int anyFill(int c, int m, int y, int k, const char* ink, int, void* user)
{
    *static_cast<std::string*>(user) +=
        std::to_string(c) + " " + std::to_string(m) + " " + std::to_string(y) + " " + std::to_string(k) + (ink ? "!" : "");
    return 0;
}

TEST(ZmfTextReader, AHeaderWithoutBoundsTakesThoseOfItsRecords)
{
    ZmfTextProcTable table{};
    table.header = keepHeader;
    table.rectangle = anyRectangle;
    struct Case {
        const char* name;
        std::string body;
        RECT bounds; // y down
    };
    const Case cases[] = {
        {"one rectangle", "@r 50 100 100 200 0 0\r\n", {0, 0, 100, 200}},
        {"scaled by the units", "@mp 2000\r\n@r 50 100 100 200 0 0\r\n", {0, 0, 50, 100}},
        {"widened by the outline", "@uO 0 0 0 255\r\n@wd 10\r\n@r 50 100 100 200 0 0\r\n", {-5, -5, 105, 205}},
        {"nothing to bound", "@xF\r\n@r\r\n", {0, 0, 0, 0}},
        {"huge sizes saturate", "@uO 0 0 0 255\r\n@wd 2147483647\r\n@r 0 0 2147483647 2147483647 0 0\r\n",
         {INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX}},
    };
    for (const Case& c : cases) {
        MemoryFile in(picture(c.body, "@OrvexMF 401 0 0 0 0"));
        g_header = RECT{-1, -1, -1, -1};
        ZmfTextRead(in.mmio(), &table, nullptr, nullptr);
        EXPECT_EQ(g_header.left, c.bounds.left) << c.name;
        EXPECT_EQ(g_header.top, c.bounds.top) << c.name;
        EXPECT_EQ(g_header.right, c.bounds.right) << c.name;
        EXPECT_EQ(g_header.bottom, c.bounds.bottom) << c.name;
    }
}

TEST(ZmfTextReader, WithoutPatternPicturesAVectorFillIsHalfBlack)
{
    ZmfTextProcTable table{};
    table.uniformFill = anyFill;
    table.rectangle = anyRectangle;
    std::string fills;
    MemoryFile in(picture("@vF 1 2 3 4 5 6 7 8 9 10\r\n{\r\n@uF 9 9 9 9\r\n@r 1 1 1 1 0 0\r\n{ }\r\n}\r\n@r 1 1 1 1 0 0\r\n"));
    EXPECT_EQ(ZmfTextRead(in.mmio(), &table, nullptr, &fills), kZmfTextOk);
    EXPECT_EQ(fills, "0 0 0 128");
}

int g_progressCalls = 0;
int stopSecond(int message, void* data)
{
    EXPECT_EQ(message, kZmfTextProgressMessage);
    EXPECT_LE(*static_cast<int32_t*>(data), 100);
    return ++g_progressCalls < 2;
}

TEST(ZmfTextReader, ProgressCanStopTheReadingAndTheHandleIsPutBack)
{
    ZmfTextProcTable table{};
    table.rectangle = anyRectangle;
    MemoryFile in("xx" + picture("@r 0 0 1 1 0 0\r\n@r 0 0 1 1 0 0\r\n@r 0 0 1 1 0 0\r\n"));
    mmioSeek(in.mmio(), 2, SEEK_SET);
    g_progressCalls = 0;
    EXPECT_EQ(ZmfTextRead(in.mmio(), &table, stopSecond, nullptr), kZmfTextStopped);
    EXPECT_EQ(g_progressCalls, 2);
    EXPECT_EQ(mmioSeek(in.mmio(), 0, SEEK_CUR), 2);
    EXPECT_EQ(ZmfTextRead(nullptr, &table, nullptr, nullptr), kZmfTextMalformed);
}

TEST(ZmfTextReader, APerCharacterTextOf399CharactersHasRoomForAllItsValues)
{
    std::string text(399, 'a'), values, pairs;
    for (int i = 0; i < 399; ++i) {
        values += " " + std::to_string(i);
        pairs += " " + std::to_string(i) + " 0";
    }
    ReadBack back = readIntoWriter(picture("@tx 10\r\n\"" + text + "\"\r\n" + values + "\r\n" + pairs + "\r\n"));
    EXPECT_EQ(back.result, kZmfTextOk);
    EXPECT_NE(back.text.find(" 398\r\n"), std::string::npos);
    EXPECT_NE(back.text.find(" 398 0\r\n"), std::string::npos);
}

} // namespace
