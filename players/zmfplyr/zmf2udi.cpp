// The text-form reader and its bounds scan.
#include "players/zmfplyr/zmf2udi.h"

#include "foundation/worldrect.h"
#include "players/zmfplyr/zmfrle.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// Keyword codes: positions in the table below.
enum : int {
    kHeader, kFO, kMp, kXF, kUF, kMbF, kXO, kUO, kDt, kMl, kLj, kLc, kWd, kClp, kR, kE, kCm, kCu, kLm, kLu, kM,
    kCl, kP, kB1, kB8, kB24, kF, kT, kTb, kCh, kU, kUu, kClpr, kEoc, kFF, kLyr, kPs, kTx, kVF, kTs, kTe,
    kKeywords,
    kUnknown = 10000,
    kOpenBrace = 10001,
    kCloseBrace = 10002,
    kEnd = -1,
};

const char* const kKeywordNames[kKeywords] = {
    "@OrvexMF", "@FO", "@mp", "@xF", "@uF", "@mbF", "@xO", "@uO", "@dt", "@ml", "@lj", "@lc", "@wd", "@clp",
    "@r",       "@e",  "@c",  "@C",  "@l",  "@L",   "@m",  "@cl", "@p",  "@b1", "@b8", "@b24", "@f", "@t",
    "@tb",      "@ch", "@u",  "@U",  "@clpr", "@eoc", "@fF", "@lyr", "@ps", "@tx", "@vF", "@Ts", "@Te",
};

constexpr size_t kKeywordLength = 20;
constexpr size_t kNumberLength = 10;
constexpr size_t kInkBuffer = 30, kFaceBuffer = 100, kTextBuffer = 400;
constexpr int kMaxDashes = 10;
constexpr int kPathGrowth = 200;
constexpr int kMbFWords = 16384;

bool isSeparator(int c)
{
    return c == ' ' || c == '\r' || c == '\n' || c == '\t' || c == 0;
}

bool isNumberChar(int c)
{
    return (c >= '0' && c <= '9') || c == '-' || c == '+';
}

int hexValue(int c)
{
    if (c < 0 || c > 255 || !std::isxdigit(c))
        return -1;
    return std::isdigit(c) ? c - '0' : std::tolower(c) - 'a' + 10;
}

// The bytes of the handle, read through a buffer, with one byte of push-back and the line.
class Source {
public:
    explicit Source(HMMIO mmio) : m_mmio(mmio) {}

    int get()
    {
        int c;
        if (m_back >= 0) {
            c = m_back;
            m_back = -1;
        } else {
            if (m_used == m_filled) {
                LONG got = mmioRead(m_mmio, m_buffer, sizeof m_buffer);
                if (got <= 0)
                    return -1;
                m_filled = size_t(got);
                m_used = 0;
            }
            c = static_cast<unsigned char>(m_buffer[m_used++]);
        }
        ++m_read;
        if (c == '\n')
            ++m_line;
        return c;
    }
    void unget(int c)
    {
        if (c < 0)
            return;
        m_back = c;
        --m_read;
        if (c == '\n')
            --m_line;
    }
    int peekNonSeparator()
    {
        int c;
        do
            c = get();
        while (c >= 0 && isSeparator(c));
        unget(c);
        return c;
    }
    int64_t read() const { return m_read; }
    int line() const { return m_line; }

private:
    HMMIO m_mmio;
    char m_buffer[4096];
    size_t m_used = 0, m_filled = 0;
    int m_back = -1;
    int64_t m_read = 0;
    int m_line = 1;
};

class Reader {
public:
    Reader(Source& in, const ZmfTextProcTable* table, ZmfTextProgressProc progress, void* user, int64_t total)
        : m_in(in), m_table(table), m_progress(progress), m_user(user), m_total(total)
    {
    }

    int header(RECT* bounds, int* version);
    int records();
    bool drawn() const { return m_drawn; }

private:
    int token();
    void skipStray(int c);
    bool number(int32_t* value);
    bool numbers(int32_t* values, int count);
    bool string(std::string* out, size_t buffer);
    bool colour(int32_t cmyk[4], std::string* ink, int32_t* tint);
    int hexByte();
    bool hexRow(BYTE* row, size_t size, bool runLength, size_t unit);
    int record(int code);
    int bitmapRecord(int code);
    int fountainRecord();
    int vectorRecord();
    int perCharacterRecord();
    int pathRecord(int code);
    void addNode(POINT p, BYTE type);

    Source& m_in;
    const ZmfTextProcTable* m_table;
    ZmfTextProgressProc m_progress;
    void* m_user;
    int64_t m_total;
    bool m_drawn = false;
    bool m_firstPath = true;
    int m_depth = 0;
    std::vector<POINT> m_points;
    std::vector<BYTE> m_types;
};

// Separators skipped; a keyword's code, a brace, or kEnd. Anything else is skipped as one stray
// token and the search goes on.
int Reader::token()
{
    for (;;) {
        int c = m_in.get();
        if (c < 0)
            return kEnd;
        if (isSeparator(c))
            continue;
        if (c == '{')
            return kOpenBrace;
        if (c == '}')
            return kCloseBrace;
        if (c != '@') {
            skipStray(c);
            continue;
        }
        std::string word = "@";
        for (c = m_in.get(); c >= 0 && !isSeparator(c); c = m_in.get())
            if (word.size() <= kKeywordLength)
                word += char(c);
        if (word.size() > kKeywordLength)
            return kUnknown;
        for (int i = 0; i < kKeywords; ++i)
            if (word == kKeywordNames[i])
                return i;
        return kUnknown;
    }
}

void Reader::skipStray(int c)
{
    if (c == '<') {
        while ((c = m_in.get()) >= 0 && c != '>') {
        }
    } else if (c == '[') {
        int32_t hi = 0, lo = 0;
        if (number(&hi) && number(&lo) && hi >= 0 && lo >= 0)
            for (int64_t n = int64_t(hi) * 65536 + lo; n > 0 && m_in.get() >= 0; --n) {
            }
        while ((c = m_in.get()) >= 0 && c != ']') {
        }
    } else if (c == '"') {
        int previous = 0;
        while ((c = m_in.get()) >= 0 && !(c == '"' && previous != '\\'))
            previous = previous == '\\' && c == '\\' ? 0 : c;
    } else if (c == '%') {
        while ((c = m_in.get()) >= 0 && c != '\r' && c != '\n') {
        }
    } else if (isNumberChar(c)) {
        while ((c = m_in.get()) >= 0 && isNumberChar(c)) {
        }
        m_in.unget(c);
    } else {
        while ((c = m_in.get()) >= 0 && !isSeparator(c)) {
        }
    }
}

// A run of "0123456789-+" (ten characters kept): an optional sign, then the digits up to the
// first other character; saturated to 32 bits. The character after the run is consumed.
bool Reader::number(int32_t* value)
{
    int c = m_in.peekNonSeparator();
    if (!isNumberChar(c))
        return false;
    std::string run;
    while ((c = m_in.get()) >= 0 && isNumberChar(c))
        if (run.size() < kNumberLength)
            run += char(c);
    size_t i = 0;
    bool negative = false;
    if (i < run.size() && (run[i] == '-' || run[i] == '+'))
        negative = run[i++] == '-';
    int64_t v = 0;
    for (; i < run.size() && run[i] >= '0' && run[i] <= '9'; ++i)
        v = v * 10 + (run[i] - '0');
    *value = int32_t(std::clamp<int64_t>(negative ? -v : v, INT32_MIN, INT32_MAX));
    return true;
}

bool Reader::numbers(int32_t* values, int count)
{
    for (int i = 0; i < count; ++i)
        if (!number(&values[i]))
            return false;
    return true;
}

// A quoted string cut to buffer - 1 characters.
bool Reader::string(std::string* out, size_t buffer)
{
    out->clear();
    if (m_in.peekNonSeparator() != '"')
        return false;
    m_in.get();
    for (;;) {
        int c = m_in.get();
        if (c < 0)
            return false;
        if (c == '"')
            return true;
        if (c == '\\') {
            c = m_in.get();
            if (c < 0)
                return false;
            if (c == 'n' || c == 'N') {
                c = '\n';
            } else if (c == '\r' || c == '\n') {
                // A line continuation: the next character stands as it is.
                while ((c = m_in.get()) == '\r' || c == '\n') {
                }
                if (c < 0 || c == '"')
                    return c == '"';
            }
        }
        if (out->size() + 1 < buffer)
            *out += char(c);
    }
}

// c m y k, then an optional ink name and its tint (100 when none follows).
bool Reader::colour(int32_t cmyk[4], std::string* ink, int32_t* tint)
{
    if (!numbers(cmyk, 4))
        return false;
    ink->clear();
    *tint = 0;
    if (m_in.peekNonSeparator() == '"') {
        if (!string(ink, kInkBuffer))
            return false;
        if (!number(tint))
            *tint = 100;
    }
    return true;
}

// The next byte of a hex block: -1 at its closing bracket or the end; a last single digit is
// dropped, other characters are ignored.
int Reader::hexByte()
{
    int high = -1;
    for (;;) {
        int c = m_in.get();
        if (c < 0)
            return -1;
        if (c == '>') {
            m_in.unget(c);
            return -1;
        }
        int v = hexValue(c);
        if (v < 0)
            continue;
        if (high < 0)
            high = v;
        else
            return high * 16 + v;
    }
}

// Fills a row (zero beyond what the block holds). Run-length rows are read packet by packet
// until they fill the row, then decoded; packets are cut at the row's end.
bool Reader::hexRow(BYTE* row, size_t size, bool runLength, size_t unit)
{
    std::memset(row, 0, size);
    if (!runLength) {
        for (size_t at = 0; at < size; ++at) {
            int b = hexByte();
            if (b < 0)
                break;
            row[at] = BYTE(b);
        }
        return true;
    }
    std::vector<BYTE> coded;
    for (size_t decoded = 0; decoded < size;) {
        int control = hexByte();
        if (control < 0)
            break;
        coded.push_back(BYTE(control));
        size_t follow = control < 128 ? size_t(control + 1) * unit : unit;
        size_t got = 0;
        for (int b; got < follow && (b = hexByte()) >= 0; ++got)
            coded.push_back(BYTE(b));
        decoded += control < 128 ? got : size_t(1 - static_cast<signed char>(control)) * unit;
        if (got < follow)
            break;
    }
    ZmfRleDecodeRow(unit == 3 ? kZmfRleMode24 : 1, coded.data(), coded.size(), row, size);
    return true;
}

int Reader::header(RECT* bounds, int* version)
{
    int32_t v[5];
    if (token() != kHeader || !numbers(v, 5))
        return kZmfTextMalformed;
    *version = v[0];
    *bounds = RECT{v[1], v[2], v[3], v[4]};
    return kZmfTextOk;
}

void Reader::addNode(POINT p, BYTE type)
{
    m_points.push_back(p);
    m_types.push_back(BYTE(type | kZmfTextNodeAdded));
}

// The path records when the table takes whole paths.
int Reader::pathRecord(int code)
{
    int32_t v[6];
    int needed = code == kCm || code == kCu ? 6 : code == kCl || code == kP ? 0 : 2;
    if (!numbers(v, needed))
        return kZmfTextOk;
    if (code != kCl && code != kP && m_points.size() + 3 > size_t(kZmfTextMaxNodes))
        return kZmfTextNoMemory;
    switch (code) {
    case kM: addNode(POINT{v[0], v[1]}, kZmfTextNodeMove); break;
    case kLm:
    case kLu: addNode(POINT{v[0], v[1]}, BYTE(kZmfTextNodeLine | (code == kLm ? kZmfTextNodeMarked : 0))); break;
    case kCm:
    case kCu:
        addNode(POINT{v[0], v[1]}, kZmfTextNodeControl);
        addNode(POINT{v[2], v[3]}, kZmfTextNodeControl);
        addNode(POINT{v[4], v[5]}, BYTE(kZmfTextNodeCurveEnd | (code == kCm ? kZmfTextNodeMarked : 0)));
        break;
    case kCl: {
        size_t first = m_types.size();
        while (first > 0 && (m_types[first - 1] & 0xC0) != kZmfTextNodeMove)
            --first;
        if (first == 0 || m_types.size() - (first - 1) < 3)
            break;
        --first;
        POINT start = m_points[first], last = m_points.back();
        if (start.x != last.x || start.y != last.y)
            addNode(start, kZmfTextNodeLine);
        m_types[first] = BYTE((m_types[first] | kZmfTextNodeClose) & ~kZmfTextNodeAdded);
        m_types.back() |= kZmfTextNodeClose;
        break;
    }
    default: { // kP
        int result = kZmfTextOk;
        if (!m_points.empty()) {
            result = m_table->wholePath(m_points.data(), m_types.data(), int(m_points.size()), m_user);
            m_drawn = true;
        }
        m_points.clear();
        m_types.clear();
        return result;
    }
    }
    return kZmfTextOk;
}

int Reader::bitmapRecord(int code)
{
    int bits = code == kB1 ? 1 : code == kB8 ? 8 : 24;
    int32_t v[7];
    if (!numbers(v, 7))
        return kZmfTextOk;
    BYTE palette[768] = {};
    if (bits == 8) {
        if (m_in.peekNonSeparator() != '<')
            return kZmfTextOk;
        m_in.get();
        hexRow(palette, sizeof palette, false, 1);
        while (hexByte() >= 0) {
        }
        m_in.get(); // the closing bracket
    }
    int32_t width = v[4], height = v[5];
    int64_t rowBytes = (int64_t(bits) * width + 31) / 32 * 4;
    if (width <= 0 || height <= 0 || rowBytes > kZmfTextMaxRowBytes)
        return kZmfTextOk; // the pixel block is skipped as stray tokens
    if (!m_table->bitmap)
        return kZmfTextOk;
    RECT rect{v[0], v[1], v[2], v[3]};
    int result = m_table->bitmap(bits, &rect, width, height, v[6], bits == 8 ? palette : nullptr, m_user);
    m_drawn = true;
    if (result != kZmfTextOk || !m_table->row)
        return result;
    std::vector<BYTE> row(static_cast<size_t>(rowBytes));
    bool raw = m_in.peekNonSeparator() == '[';
    int64_t rawLeft = 0;
    if (raw) {
        m_in.get();
        int32_t hi = 0, lo = 0;
        if (!number(&hi) || !number(&lo) || hi < 0 || lo < 0)
            return kZmfTextMalformed;
        rawLeft = int64_t(hi) * 65536 + lo;
    } else if (m_in.get() != '<') {
        return kZmfTextMalformed;
    }
    if (m_table->rowsBegin && (result = m_table->rowsBegin(1, m_user)) != kZmfTextOk)
        return result;
    for (int32_t y = 0; y < height; ++y) {
        if (raw) {
            std::memset(row.data(), 0, row.size());
            for (size_t i = 0; i < row.size() && rawLeft > 0; ++i, --rawLeft) {
                int c = m_in.get();
                if (c < 0)
                    return kZmfTextMalformed;
                row[i] = BYTE(c);
            }
        } else if (m_in.peekNonSeparator() < 0) {
            return kZmfTextMalformed;
        } else {
            hexRow(row.data(), row.size(), v[6] != 0, bits == 24 ? 3 : 1);
        }
        if ((result = m_table->row(1, row.data(), int(row.size()), m_user)) != kZmfTextOk)
            return result;
    }
    // To the end of the block.
    if (raw) {
        for (; rawLeft > 0 && m_in.get() >= 0; --rawLeft) {
        }
        for (int c = m_in.get(); c >= 0 && c != ']'; c = m_in.get()) {
        }
    } else {
        for (int c = m_in.get(); c >= 0 && c != '>'; c = m_in.get()) {
        }
    }
    if (m_table->rowsEnd)
        result = m_table->rowsEnd(1, m_user);
    return result;
}

// "@fF": eight numbers, the stops' numbers, then ink names; a stop's name and tint may also
// stand between its colour and its position.
int Reader::fountainRecord()
{
    int32_t v[8];
    if (!numbers(v, 8) || v[7] < 0 || v[7] > kZmfTextMaxStops)
        return kZmfTextMalformed;
    std::vector<ZmfTextStop> stops(static_cast<size_t>(v[7]));
    for (ZmfTextStop& s : stops) {
        s = ZmfTextStop{};
        if (!numbers(&s.c, 4))
            return kZmfTextMalformed;
        std::string ink;
        if (m_in.peekNonSeparator() == '"') {
            if (!string(&ink, kInkBuffer) || !number(&s.tint))
                return kZmfTextMalformed;
            std::strncpy(s.ink, ink.c_str(), sizeof s.ink - 1);
        }
        if (!number(&s.position))
            return kZmfTextMalformed;
    }
    for (ZmfTextStop& s : stops) {
        if (s.ink[0])
            continue;
        if (m_in.peekNonSeparator() != '"')
            break;
        std::string ink;
        if (!string(&ink, kInkBuffer) || !number(&s.tint))
            return kZmfTextMalformed;
        std::strncpy(s.ink, ink.c_str(), sizeof s.ink - 1);
    }
    if (!m_table->fountainFill)
        return kZmfTextOk;
    return m_table->fountainFill(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], stops.data(), m_user);
}

int Reader::vectorRecord()
{
    int32_t v[10];
    if (!numbers(v, 10) || token() != kOpenBrace)
        return kZmfTextMalformed;
    if (m_table->vectorFill) {
        if (m_depth >= kZmfTextMaxDepth)
            return kZmfTextMalformed;
        ++m_depth;
        return m_table->vectorFill(v, m_user);
    }
    // Without pattern pictures the block is skipped and stands as a uniform fill of 50 % black.
    for (int level = 1; level > 0;) {
        int t = token();
        if (t == kEnd)
            break;
        level += t == kOpenBrace ? 1 : t == kCloseBrace ? -1 : 0;
    }
    return m_table->uniformFill ? m_table->uniformFill(0, 0, 0, 128, nullptr, 0, m_user) : kZmfTextOk;
}

int Reader::perCharacterRecord()
{
    int32_t size = 0;
    std::string text;
    if (!number(&size) || !string(&text, kTextBuffer))
        return kZmfTextMalformed;
    size_t n = text.size();
    std::vector<int32_t> angles(n);
    std::vector<POINT> positions(n);
    for (size_t i = 0; i < n; ++i)
        if (!number(&angles[i]))
            return kZmfTextMalformed;
    for (size_t i = 0; i < n; ++i) {
        int32_t xy[2];
        if (!numbers(xy, 2))
            return kZmfTextMalformed;
        positions[i] = POINT{xy[0], xy[1]};
    }
    if (!m_table->perCharacterText)
        return kZmfTextOk;
    m_drawn = true;
    return m_table->perCharacterText(size, text.c_str(), int(n), angles.data(), positions.data(), m_user);
}

// True when the corners of "@tb" make a box the player can set text into.
bool boxUsable(const POINT c[4])
{
    auto same = [](POINT a, POINT b) { return a.x == b.x && a.y == b.y; };
    return !same(c[0], c[1]) && !same(c[2], c[3]) && !(c[0].x == c[2].x && same(c[0], c[2])) &&
           !(c[1].x == c[3].x && same(c[1], c[3]));
}

// One record: its operands read and its procedure called. A record whose operands cannot be
// read is dropped, except those whose failure stops the reading.
int Reader::record(int code)
{
    const ZmfTextProcTable& t = *m_table;
    int32_t v[10];
    std::string s, ink;
    int32_t tint = 0;
    auto drawn = [&](bool wanted, int result) {
        if (wanted)
            m_drawn = true;
        return result;
    };
    if (code == kCm || code == kCu || code == kLm || code == kLu || code == kM) {
        if (m_firstPath && code != kM) {
            // The first path record of a picture starts it: taken as a move.
            code = kM;
        }
        m_firstPath = false;
    }
    if (t.wholePath && (code == kCm || code == kCu || code == kLm || code == kLu || code == kM || code == kCl ||
                        code == kP))
        return pathRecord(code);
    switch (code) {
    case kHeader: numbers(v, 5); return kZmfTextOk;
    case kFO: return numbers(v, 1) && t.outlineOrder ? t.outlineOrder(v[0], m_user) : kZmfTextOk;
    case kMp:
        // No scale can be taken from 0 or a negative number of units an inch.
        return numbers(v, 1) && v[0] > 0 && t.units ? t.units(v[0], m_user) : kZmfTextOk;
    case kXF: return t.noFill ? t.noFill(m_user) : kZmfTextOk;
    case kUF:
    case kUO: {
        if (!colour(v, &ink, &tint))
            return kZmfTextOk;
        auto proc = code == kUF ? t.uniformFill : t.uniformOutline;
        return proc ? proc(v[0], v[1], v[2], v[3], ink.empty() ? nullptr : ink.c_str(), tint, m_user) : kZmfTextOk;
    }
    case kMbF: {
        int32_t p[16];
        if (!numbers(p, 16))
            return kZmfTextOk;
        int32_t width = p[14], height = p[15];
        int64_t words = width > 0 && height > 0 ? (int64_t(width) + 31) / 32 * height : kMbFWords;
        if (words >= kMbFWords)
            return kZmfTextOk;
        std::vector<BYTE> rows(size_t(words) * 4);
        if (m_in.peekNonSeparator() != '<')
            return kZmfTextOk;
        m_in.get();
        hexRow(rows.data(), rows.size(), false, 1);
        while (hexByte() >= 0) {
        }
        m_in.get();
        return t.bitmapFill ? t.bitmapFill(p, p + 6, p + 10, width, height, rows.data(), m_user) : kZmfTextOk;
    }
    case kXO: return t.noOutline ? t.noOutline(m_user) : kZmfTextOk;
    case kDt: {
        int32_t count = 0;
        if (!number(&count) || count < 0)
            return kZmfTextOk;
        count = std::min(count, kMaxDashes);
        if (!numbers(v, count))
            return kZmfTextOk;
        return t.dashes ? t.dashes(count, v, m_user) : kZmfTextOk;
    }
    case kMl: return numbers(v, 1) && t.miterLimit ? t.miterLimit(v[0], m_user) : kZmfTextOk;
    case kLj: return numbers(v, 1) && t.lineJoin ? t.lineJoin(v[0], m_user) : kZmfTextOk;
    case kLc: return numbers(v, 1) && t.lineCap ? t.lineCap(v[0], m_user) : kZmfTextOk;
    case kWd: return numbers(v, 1) && t.width ? t.width(std::max(v[0], 3), m_user) : kZmfTextOk;
    case kClp: return numbers(v, 4) && t.clip ? t.clip(v[0], v[1], v[2], v[3], m_user) : kZmfTextOk;
    case kR:
        if (!numbers(v, 6) || !t.rectangle)
            return kZmfTextOk;
        return drawn(true, t.rectangle(v[0], v[1], v[2], v[3], v[4], v[5], m_user));
    case kE:
        if (!numbers(v, 8) || !t.ellipse)
            return kZmfTextOk;
        return drawn(true, t.ellipse(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], m_user));
    case kCm:
    case kCu:
        if (!numbers(v, 6) || !t.curveTo)
            return kZmfTextOk;
        return drawn(true, t.curveTo(v[0], v[1], v[2], v[3], v[4], v[5], code == kCu, m_user));
    case kLm:
    case kLu:
        if (!numbers(v, 2) || !t.lineTo)
            return kZmfTextOk;
        return drawn(true, t.lineTo(v[0], v[1], code == kLu, m_user));
    case kM: return numbers(v, 2) && t.moveTo ? t.moveTo(v[0], v[1], m_user) : kZmfTextOk;
    case kCl: return t.closePath ? t.closePath(m_user) : kZmfTextOk;
    case kP: return t.paint ? t.paint(m_user) : kZmfTextOk;
    case kB1:
    case kB8:
    case kB24: return bitmapRecord(code);
    case kF:
        if (!string(&s, kFaceBuffer) || !numbers(v, 3) || !t.font)
            return kZmfTextOk;
        return t.font(s.c_str(), v[0], v[1], v[2], m_user);
    case kT:
        if (!numbers(v, 8) || !string(&s, kTextBuffer) || !t.text)
            return kZmfTextOk;
        return drawn(true, t.text(v[0], v[1], v[2], v[3], v[4], v + 5, s.c_str(), m_user));
    case kTb: {
        if (!numbers(v, 8) || !string(&s, kTextBuffer))
            return kZmfTextOk;
        const POINT corners[4] = {{v[0], v[1]}, {v[2], v[3]}, {v[4], v[5]}, {v[6], v[7]}};
        if (!boxUsable(corners) || !t.textBox)
            return kZmfTextOk;
        return drawn(true, t.textBox(corners, s.c_str(), m_user));
    }
    case kCh:
        if (!numbers(v, 5) || !t.character)
            return kZmfTextOk;
        return drawn(true, t.character(v[0], v[1], v[2], v[3], v[4], m_user));
    case kU: return t.beginGroup ? t.beginGroup(m_user) : kZmfTextOk;
    case kUu: return t.endGroup ? t.endGroup(m_user) : kZmfTextOk;
    case kClpr: return numbers(v, 1) && t.clipRegion ? t.clipRegion(v[0], m_user) : kZmfTextOk;
    case kEoc: return t.endContour ? t.endContour(m_user) : kZmfTextOk;
    case kFF: return fountainRecord();
    case kLyr:
        if (!string(&s, kInkBuffer))
            return kZmfTextMalformed;
        return t.layer ? t.layer(s.c_str(), m_user) : kZmfTextOk;
    case kPs:
        if (!numbers(v, 2))
            return kZmfTextMalformed;
        return t.penShape ? t.penShape(v[0], v[1], m_user) : kZmfTextOk;
    case kTx: return perCharacterRecord();
    case kVF: return vectorRecord();
    case kTs:
        if (numbers(v, 4) && t.beginTextBlock)
            t.beginTextBlock(v, m_user); // its answer is not looked at
        return kZmfTextOk;
    case kTe:
        if (t.endTextBlock)
            t.endTextBlock(m_user);
        return kZmfTextOk;
    default: return kZmfTextOk; // unknown keywords: their operands are skipped as stray tokens
    }
}

int Reader::records()
{
    for (;;) {
        int code = token();
        if (code == kEnd)
            return kZmfTextOk;
        int result = kZmfTextOk;
        if (code == kCloseBrace) {
            if (m_depth == 0)
                return kZmfTextOk;
            --m_depth;
            result = m_table->vectorFillEnd ? m_table->vectorFillEnd(m_user) : kZmfTextOk;
        } else if (code != kOpenBrace) {
            result = record(code);
        }
        if (result != kZmfTextOk)
            return result;
        if (m_progress) {
            int32_t percent = m_total > 0 ? int32_t(std::min<int64_t>(m_in.read() * 100 / m_total, 100)) : 100;
            if (!m_progress(kZmfTextProgressMessage, &percent))
                return kZmfTextStopped;
        }
    }
}

// --- The bounds scan ---------------------------------------------------------------------------

struct Scan {
    double factor = 1;
    bool outline = false;
    double width = 0;
    WorldRect result{0, 0, 0, 0};
};

Scan& scanOf(void* user)
{
    return *static_cast<Scan*>(user);
}

LONG scaled(const Scan& s, double v)
{
    return LONG(std::clamp(std::round(v * s.factor), -2147483648.0, 2147483647.0));
}

// Unites the box of the points, widened by half the outline's width while there is one.
void contribute(Scan& s, const double (*points)[2], int count)
{
    WorldRect r{scaled(s, points[0][0]), scaled(s, points[0][1]), scaled(s, points[0][0]), scaled(s, points[0][1])};
    for (int i = 1; i < count; ++i) {
        LONG x = scaled(s, points[i][0]), y = scaled(s, points[i][1]);
        r.left = std::min(r.left, x);
        r.right = std::max(r.right, x);
        r.top = std::max(r.top, y);
        r.bottom = std::min(r.bottom, y);
    }
    if (s.outline) {
        int64_t half = scaled(s, s.width / 2);
        auto widen = [](LONG v, int64_t by) { return LONG(std::clamp<int64_t>(v + by, INT32_MIN, INT32_MAX)); };
        r.left = widen(r.left, -half);
        r.right = widen(r.right, half);
        r.top = widen(r.top, half);
        r.bottom = widen(r.bottom, -half);
    }
    WorldRectUnion(&s.result, &r);
}

// The box of a centre and size turned about the centre by an angle in tenths of a degree.
void contributeBox(Scan& s, double cx, double cy, double w, double h, int angle)
{
    double corners[4][2] = {{-w / 2, -h / 2}, {w / 2, -h / 2}, {w / 2, h / 2}, {-w / 2, h / 2}};
    double a = angle * M_PI / 1800.0, cosine = std::cos(a), sine = std::sin(a);
    for (auto& c : corners) {
        double x = c[0], y = c[1];
        c[0] = cx + (angle ? x * cosine - y * sine : x);
        c[1] = cy + (angle ? x * sine + y * cosine : y);
    }
    contribute(s, corners, 4);
}

int scanUnits(int n, void* user)
{
    scanOf(user).factor = 1000.0 / n;
    return 0;
}
int scanNoOutline(void* user)
{
    scanOf(user).outline = false;
    return 0;
}
int scanOutline(int, int, int, int, const char*, int, void* user)
{
    scanOf(user).outline = true;
    return 0;
}
int scanDashes(int, const int32_t*, void* user)
{
    scanOf(user).outline = true;
    return 0;
}
int scanWidth(int width, void* user)
{
    scanOf(user).width = width;
    return 0;
}
int scanRectangle(int cx, int cy, int w, int h, int, int angle, void* user)
{
    contributeBox(scanOf(user), cx, cy, w, h, angle);
    return 0;
}
int scanEllipse(int cx, int cy, int w, int h, int, int, int, int angle, void* user)
{
    contributeBox(scanOf(user), cx, cy, w, h, angle);
    return 0;
}
int scanCurve(int x1, int y1, int x2, int y2, int x3, int y3, int, void* user)
{
    const double p[3][2] = {{double(x1), double(y1)}, {double(x2), double(y2)}, {double(x3), double(y3)}};
    contribute(scanOf(user), p, 3);
    return 0;
}
int scanLine(int x, int y, int, void* user)
{
    const double p[1][2] = {{double(x), double(y)}};
    contribute(scanOf(user), p, 1);
    return 0;
}
int scanMove(int x, int y, void* user)
{
    return scanLine(x, y, 0, user);
}
int scanTextBox(const POINT c[4], const char*, void* user)
{
    const double p[2][2] = {{double(c[0].x), double(c[0].y)}, {double(c[3].x), double(c[3].y)}};
    contribute(scanOf(user), p, 2);
    return 0;
}
// An estimate of a text line's box: the longest line of the text by its size, as many lines as
// it holds, placed by its alignment and turned about (x, y).
int scanText(int x, int y, int size, int angle, int align, const int32_t*, const char* text, void* user)
{
    int lines = 1, longest = 0, current = 0;
    for (const char* p = text; *p; ++p) {
        if (*p == '\n') {
            ++lines;
            current = 0;
        } else if (static_cast<unsigned char>(*p) >= ' ') {
            longest = std::max(longest, ++current);
        }
    }
    double w = double(size) * (2.0 * longest - 1) / 2, h = double(size) * (2.0 * lines - 1);
    double dx = align == 2 ? -w / 2 : align == 3 ? -w : 0;
    double a = angle * M_PI / 1800.0, cosine = std::cos(a), sine = std::sin(a);
    double corners[2][2] = {{dx, 0}, {dx + w, h}};
    for (auto& c : corners) {
        double cx = c[0], cy = c[1];
        c[0] = x + cx * cosine - cy * sine;
        c[1] = y + cx * sine + cy * cosine;
    }
    contribute(scanOf(user), corners, 2);
    return 0;
}
int scanBitmap(int, const RECT* r, int, int, int, const BYTE*, void* user)
{
    const double p[2][2] = {{double(r->left), double(r->top)}, {double(r->right), double(r->bottom)}};
    contribute(scanOf(user), p, 2);
    return 1; // its pixel block is skipped as stray tokens
}

ZmfTextProcTable scanTable()
{
    ZmfTextProcTable t{};
    t.units = scanUnits;
    t.noOutline = scanNoOutline;
    t.uniformOutline = scanOutline;
    t.dashes = scanDashes;
    t.width = scanWidth;
    t.rectangle = scanRectangle;
    t.ellipse = scanEllipse;
    t.curveTo = scanCurve;
    t.lineTo = scanLine;
    t.moveTo = scanMove;
    t.textBox = scanTextBox;
    t.text = scanText;
    t.bitmap = scanBitmap;
    return t;
}

// Flushes the handle and answers its position, or -1.
LONG positionOf(HMMIO mmio)
{
    if (mmioFlush(mmio, 0) != 0)
        return -1;
    return mmioSeek(mmio, 0, SEEK_CUR);
}

} // namespace

int ZmfTextScanBounds(HMMIO mmio, RECT* bounds)
{
    LONG start = mmio ? positionOf(mmio) : -1;
    if (start < 0)
        return 0;
    Scan scan;
    ZmfTextProcTable table = scanTable();
    {
        Source in(mmio);
        Reader reader(in, &table, nullptr, &scan, 0);
        // A bitmap's answer 1 ends nothing here: its rows are stray tokens to the next record.
        while (reader.records() == 1) {
        }
    }
    *bounds = RECT{scan.result.left, scan.result.top, scan.result.right, scan.result.bottom};
    return mmioSeek(mmio, start, SEEK_SET) == start ? 1 : 0;
}

int ZmfTextRead(HMMIO mmio, const ZmfTextProcTable* table, ZmfTextProgressProc progress, void* user, int* line)
{
    if (!mmio || !table)
        return kZmfTextMalformed;
    LONG start = positionOf(mmio);
    LONG end = start >= 0 ? mmioSeek(mmio, 0, SEEK_END) : -1;
    if (start < 0 || end < 0 || mmioSeek(mmio, start, SEEK_SET) != start)
        return kZmfTextSeekFailed;
    auto in = std::make_unique<Source>(mmio);
    Reader reader(*in, table, progress, user, int64_t(end) - start);
    RECT bounds;
    int version = 0;
    int result = reader.header(&bounds, &version);
    if (result == kZmfTextOk && table->header) {
        if (bounds.left == bounds.right) {
            // No bounds of its own: those of its records, read from behind the header.
            LONG here = start + LONG(in->read());
            RECT scanned;
            if (mmioSeek(mmio, here, SEEK_SET) != here || !ZmfTextScanBounds(mmio, &scanned))
                result = kZmfTextMalformed;
            else if (scanned.right < scanned.left)
                scanned = RECT{0, 1, 0, 1};
            bounds = RECT{scanned.left, scanned.bottom, scanned.right, scanned.top};
            in = std::make_unique<Source>(mmio);
            if (result == kZmfTextOk && mmioSeek(mmio, here, SEEK_SET) != here)
                result = kZmfTextSeekFailed;
        }
        if (result == kZmfTextOk)
            result = table->header(version, &bounds, user);
    }
    int lineAt = in->line();
    if (result == kZmfTextOk) {
        Reader body(*in, table, progress, user, int64_t(end) - start);
        result = body.records();
        lineAt = in->line();
        if (result == kZmfTextOk && !body.drawn())
            result = kZmfTextStopped;
    }
    if (line)
        *line = lineAt;
    if (mmioSeek(mmio, start, SEEK_SET) != start)
        result = kZmfTextSeekFailed;
    return result;
}
