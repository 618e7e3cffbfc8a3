// The text-form writer.
#include "players/zmfplyr/zmfoutcb.h"

#include "players/zmfplyr/zmfrle.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr size_t kStringLine = 78; // characters of a string line before a continuation

struct Writer {
    HMMIO mmio = nullptr;
    ZmfTextProcTable table{};
    int bits = 0;
    size_t rowBytes = 0; // unpadded, of the last bitmap header
    int packing = 0;     // of the last bitmap header
};

Writer& writer()
{
    static Writer w;
    return w;
}

bool put(const std::string& text)
{
    return mmioWrite(writer().mmio, text.data(), LONG(text.size())) == LONG(text.size());
}

std::string number(int32_t value)
{
    return " " + std::to_string(value);
}

const char kEnd[] = "\r\n";

// A space and the quoted string: quotes and backslashes escaped, line breaks written as one
// carriage return and line feed, a continuation after every 78 characters of a line.
std::string quoted(const char* text)
{
    std::string out = " \"";
    size_t line = 0;
    for (const char* p = text ? text : ""; *p; ++p) {
        char c = *p;
        if (c == '\r' || c == '\n') {
            if ((p[1] == '\r' || p[1] == '\n') && p[1] != c)
                ++p;
            out += kEnd;
            line = 0;
            continue;
        }
        if (line >= kStringLine) {
            out += "\\\r\n";
            line = 0;
        }
        if (c == '"' || c == '\\') {
            out += '\\';
            ++line;
        }
        out += c;
        ++line;
    }
    return out + "\"";
}

std::string hexPair(BYTE b)
{
    static const char digits[] = "0123456789abcdef";
    return std::string{digits[b >> 4], digits[b & 15]};
}

std::string hexRun(const BYTE* bytes, size_t count)
{
    std::string out;
    for (size_t i = 0; i < count; ++i)
        out += hexPair(bytes[i]);
    return out;
}

// Bytes as hex pairs, "00" for each byte missing to a multiple of four.
std::string hexBytes(const BYTE* bytes, size_t count)
{
    std::string out = hexRun(bytes, count);
    for (size_t i = count; i % 4; ++i)
        out += "00";
    return out;
}

int result(bool ok)
{
    return ok ? kZmfTextOk : kZmfTextWriteFailed;
}

int record(const std::string& keyword, std::initializer_list<int32_t> values, const std::string& tail = "")
{
    std::string line = keyword;
    for (int32_t v : values)
        line += number(v);
    return result(put(line + tail + kEnd));
}

std::string colourText(int c, int m, int y, int k, const char* ink, int tint)
{
    std::string line = number(c) + number(m) + number(y) + number(k);
    if (ink && *ink)
        line += quoted(ink) + number(tint);
    return line;
}

int header(int, const RECT* r, void*)
{
    RECT none{0, 0, 0, 0};
    if (!r)
        r = &none;
    return record("@OrvexMF", {401, r->left, r->top, r->right, r->bottom});
}
int outlineOrder(int n, void*) { return record("@FO", {n}); }
int units(int n, void*) { return record("@mp", {n}); }
int noFill(void*) { return record("@xF", {}); }
int uniformFill(int c, int m, int y, int k, const char* ink, int tint, void*)
{
    return result(put("@uF" + colourText(c, m, y, k, ink, tint) + kEnd));
}
int bitmapFill(const int32_t p[6], const int32_t fore[4], const int32_t back[4], int width, int height,
               const BYTE* rows, void*)
{
    std::string line = "@mbF";
    for (int i = 0; i < 6; ++i)
        line += number(p[i]);
    for (int i = 0; i < 4; ++i)
        line += number(fore[i]);
    for (int i = 0; i < 4; ++i)
        line += number(back[i]);
    line += number(width) + number(height) + " <";
    size_t count = width > 0 && height > 0 ? size_t((width + 31) / 32) * 4 * size_t(height) : 0;
    for (size_t i = 0; i < count; i += 4)
        line += " " + hexBytes(rows + i, std::min<size_t>(4, count - i));
    return result(put(line + " >" + kEnd + kEnd));
}
int noOutline(void*) { return record("@xO", {}); }
int uniformOutline(int c, int m, int y, int k, const char* ink, int tint, void*)
{
    return result(put("@uO" + colourText(c, m, y, k, ink, tint) + kEnd));
}
int dashes(int count, const int32_t* values, void*)
{
    std::string line = "@dt" + number(count);
    for (int i = 0; i < count; ++i)
        line += number(values[i]);
    return result(put(line + kEnd));
}
int miterLimit(int n, void*) { return record("@ml", {n}); }
int lineJoin(int n, void*) { return record("@lj", {n}); }
int lineCap(int n, void*) { return record("@lc", {n}); }
int width(int n, void*) { return record("@wd", {n}); }
int clip(int l, int t, int r, int b, void*) { return record("@clp", {l, t, r, b}); }
int rectangle(int cx, int cy, int w, int h, int radius, int angle, void*)
{
    return record("@r", {cx, cy, w, h, radius, angle});
}
int ellipse(int cx, int cy, int w, int h, int start, int end, int kind, int angle, void*)
{
    return record("@e", {cx, cy, w, h, start, end, kind, angle});
}
int curveTo(int x1, int y1, int x2, int y2, int x3, int y3, int unmarked, void*)
{
    return record(unmarked ? "@C" : "@c", {x1, y1, x2, y2, x3, y3});
}
int lineTo(int x, int y, int unmarked, void*) { return record(unmarked ? "@L" : "@l", {x, y}); }
int moveTo(int x, int y, void*) { return record("@m", {x, y}); }
int closePath(void*) { return record("@cl", {}); }
int paint(void*) { return record("@p", {}); }
int bitmap(int bits, const RECT* r, int width, int height, int packing, const BYTE* palette, void*)
{
    if (bits != 1 && bits != 8 && bits != 24)
        return kZmfTextBadDepth;
    Writer& w = writer();
    w.bits = bits;
    w.rowBytes = width > 0 ? (size_t(bits) * size_t(width) + 7) / 8 : 0;
    w.packing = packing;
    std::string line = "@b" + std::to_string(bits);
    for (int32_t v : {int32_t(r->left), int32_t(r->top), int32_t(r->right), int32_t(r->bottom), width, height, packing})
        line += number(v);
    line += kEnd;
    if (bits == 8) {
        BYTE zeros[768] = {};
        line += " <" + hexBytes(palette ? palette : zeros, 768) + " >";
    }
    return result(put(line));
}
int font(const char* face, int reserved, int weight, int italic, void*)
{
    return result(put("@f" + quoted(face) + number(reserved) + number(weight) + number(italic) + kEnd));
}
int text(int x, int y, int size, int angle, int align, const int32_t extra[3], const char* s, void*)
{
    std::string line = "@t";
    for (int32_t v : {x, y, size, angle, align, extra[0], extra[1], extra[2]})
        line += number(v);
    return result(put(line + quoted(s) + kEnd));
}
int textBox(const POINT c[4], const char* s, void*)
{
    std::string line = "@tb";
    for (int i = 0; i < 4; ++i)
        line += number(c[i].x) + number(c[i].y);
    return result(put(line + quoted(s) + kEnd));
}
int character(int x, int y, int size, int angle, int code, void*)
{
    return record("@ch", {x, y, size, angle, int32_t(static_cast<signed char>(code))});
}
int beginGroup(void*) { return record("@u", {}); }
int endGroup(void*) { return record("@U", {}); }
int openBrace(void*) { return result(put(std::string("{") + kEnd)); }
int closeBrace(void*) { return result(put(std::string("}") + kEnd)); }
int endContour(void*) { return record("@eoc", {}); }
int fountainFill(int angle, int cx, int cy, int edge, int type, int p6, int p7, int count, const ZmfTextStop* stops,
                 void*)
{
    std::string line = "@fF";
    for (int32_t v : {angle, cx, cy, edge, type, p6, p7, count})
        line += number(v);
    // Every stop's numbers first, then the ink names in stop order: the order the reader takes.
    for (int i = 0; i < count; ++i)
        line += number(stops[i].c) + number(stops[i].m) + number(stops[i].y) + number(stops[i].k) +
                number(stops[i].position);
    for (int i = 0; i < count; ++i)
        if (stops[i].ink[0])
            line += quoted(stops[i].ink) + number(stops[i].tint);
    return result(put(line + kEnd));
}
int penShape(int stretch, int angle, void*) { return record("@ps", {stretch, angle}); }
int perCharacterText(int size, const char* s, int count, const int32_t* angles, const POINT* positions, void*)
{
    std::string line = "@tx" + number(size) + kEnd + quoted(s).substr(1) + kEnd;
    for (int i = 0; i < count; ++i)
        line += number(angles[i]);
    line += kEnd;
    for (int i = 0; i < count; ++i)
        line += number(positions[i].x) + number(positions[i].y);
    return result(put(line + kEnd));
}
int vectorFill(const int32_t p[10], void*)
{
    std::string line = "@vF";
    for (int i = 0; i < 10; ++i)
        line += number(p[i]);
    return result(put(line + kEnd + "{" + kEnd + kEnd));
}
int vectorFillEnd(void*) { return result(put(std::string("}") + kEnd + kEnd)); }
int beginTextBlock(const int32_t v[4], void*) { return record("@Ts", {v[0], v[1], v[2], v[3]}); }
int endTextBlock(void*) { return record("@Te", {}); }
int rowsBegin(int, void*) { return result(put(" <")); }
// One row as hex: mode 1 rows as they are (coded when the header's packing asks for it), mode 2
// rows already run-length coded, their padding to 32 bits following as one packet of zero bytes.
int row(int mode, const BYTE* bytes, int count, void*)
{
    if (count < 0)
        return kZmfTextWriteFailed;
    if (mode != 2 && writer().packing != 0) {
        // A plain row under a header that says the rows are coded: coded here.
        std::vector<BYTE> coded(ZmfRleBound(size_t(count)));
        size_t n = ZmfRleEncodeRow(writer().bits == 24 ? kZmfRleMode24 : 1, bytes, size_t(count), coded.data());
        return result(put(hexRun(coded.data(), n)));
    }
    if (mode != 2)
        return result(put(hexBytes(bytes, size_t(count))));
    std::string line = hexRun(bytes, size_t(count));
    size_t pad = (4 - writer().rowBytes % 4) % 4;
    if (pad)
        line += hexPair(BYTE((1 - int(pad)) & 0xFF)) + "00";
    return result(put(line));
}
int rowsEnd(int, void*) { return result(put(std::string(" >") + kEnd)); }

} // namespace

const ZmfTextProcTable* ZmfTextWriterOpen(HMMIO mmio)
{
    Writer& w = writer();
    w.mmio = mmio;
    ZmfTextProcTable& t = w.table;
    t = ZmfTextProcTable{};
    t.header = header;
    t.outlineOrder = outlineOrder;
    t.units = units;
    t.noFill = noFill;
    t.uniformFill = uniformFill;
    t.bitmapFill = bitmapFill;
    t.noOutline = noOutline;
    t.uniformOutline = uniformOutline;
    t.dashes = dashes;
    t.miterLimit = miterLimit;
    t.lineJoin = lineJoin;
    t.lineCap = lineCap;
    t.width = width;
    t.clip = clip;
    t.rectangle = rectangle;
    t.ellipse = ellipse;
    t.curveTo = curveTo;
    t.lineTo = lineTo;
    t.moveTo = moveTo;
    t.closePath = closePath;
    t.paint = paint;
    t.bitmap = bitmap;
    t.font = font;
    t.text = text;
    t.textBox = textBox;
    t.character = character;
    t.beginGroup = beginGroup;
    t.endGroup = endGroup;
    t.openBrace = openBrace;
    t.closeBrace = closeBrace;
    t.endContour = endContour;
    t.fountainFill = fountainFill;
    t.penShape = penShape;
    t.perCharacterText = perCharacterText;
    t.vectorFill = vectorFill;
    t.vectorFillEnd = vectorFillEnd;
    t.beginTextBlock = beginTextBlock;
    t.endTextBlock = endTextBlock;
    t.rowsBegin = rowsBegin;
    t.row = row;
    t.rowsEnd = rowsEnd;
    return &t;
}
