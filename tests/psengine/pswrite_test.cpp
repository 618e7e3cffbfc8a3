#include "psengine/psengine.h"
#include "tests/psengine/pstestjob.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

struct TextCase {
    const char* name;
    const char* input;
    const char* expected;
};

// Text from documents and file names must stay data inside a string literal.
TEST(PSEscapeStringTest, Table)
{
    const TextCase cases[] = {
        {"plain", "Slide 1", "Slide 1"},
        {"parentheses end no string", "a) show (b", "a\\) show \\(b"},
        {"backslash", "C:\\deck", "C:\\\\deck"},
        {"line feed", "one\ntwo", "one\\012two"},
        {"high byte", "caf\xe9", "caf\\351"},
        {"empty", "", ""},
    };
    for (const TextCase& c : cases)
        EXPECT_EQ(PSEscapeString(c.input), c.expected) << c.name;
}

// A comment value cannot end its line: what follows a line break would run as PostScript.
TEST(PSCommentValueTest, Table)
{
    const TextCase cases[] = {
        {"plain", "Quarterly report", "Quarterly report"},
        {"crlf injection", "x\r\nerasepage showpage", "x  erasepage showpage"},
        {"tab and bell", "a\tb\x07", "a b "},
    };
    for (const TextCase& c : cases)
        EXPECT_EQ(PSCommentValue(c.input), c.expected) << c.name;
}

TEST(PSNameTokenTest, Table)
{
    const TextCase cases[] = {
        {"plain", "Helvetica-Bold", "Helvetica-Bold"},
        {"blanks", "Times New Roman", "TimesNewRoman"},
        {"delimiters", "a/b(c)d{e}[f]<g>%h", "abcdefgh"},
        {"control bytes", "x\ny\x7f", "xy"},
    };
    for (const TextCase& c : cases)
        EXPECT_EQ(PSNameToken(c.input), c.expected) << c.name;
}

TEST(PSWriteTest, ShortWriteLatchesTheErrorAndDropsLaterWrites)
{
    PSTestJob t;
    t.failAfter = 4;
    EXPECT_EQ(PSWrite(&t.job, "%s", "abc"), 1);
    EXPECT_EQ(PSWrite(&t.job, "%s", "defg"), 0);
    EXPECT_EQ(t.job.ErrorFlag, 1);
    t.failAfter = -1;
    EXPECT_EQ(PSWrite(&t.job, "%s", "h"), 0);
    EXPECT_EQ(t.text, "abc");
}

TEST(PSWriteTest, TextLongerThanAnyBufferIsWrittenWhole)
{
    PSTestJob t;
    const std::string title(5000, 'x');
    EXPECT_EQ(PSWrite(&t.job, "(%s) %d", title.c_str(), 7), 1);
    EXPECT_EQ(t.text, "(" + title + ") 7");
}

TEST(PSWriteTest, PercentSignsAndPoints)
{
    PSTestJob t;
    PSWrite(&t.job, "%%%%EOF %%Option");
    const POINT origin{0, 0};
    PSWritePoint(&t.job, &origin, 1.0);
    EXPECT_EQ(t.text, "%%EOF %Option72.00000 72.00000 ");
}

TEST(PSWriteHexTest, SixtyBytesALine)
{
    struct Case {
        int count;
        const char* tail; // what follows the digits of the first 60 bytes, when there are more
        size_t length;
    };
    const Case cases[] = {{2, "", 4}, {60, "\r\n", 122}, {61, "\r\nff", 124}};
    for (const Case& c : cases) {
        PSTestJob t;
        const std::vector<BYTE> bytes(static_cast<size_t>(c.count), 0xFF);
        PSWriteHex(&t.job, bytes.data(), c.count);
        EXPECT_EQ(t.text.size(), c.length) << c.count;
        if (c.count >= 60) {
            EXPECT_EQ(t.text.substr(120), c.tail) << c.count;
        }
    }
}

// Decodes ASCII85 text (line ends ignored) up to "~>".
std::vector<BYTE> decode85(const std::string& text)
{
    std::vector<BYTE> out;
    uint32_t value = 0;
    int n = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '~')
            break;
        if (c < '!' || c > 'u')
            continue;
        value = value * 85 + static_cast<uint32_t>(c - '!');
        if (++n == 5) {
            for (int k = 3; k >= 0; --k)
                out.push_back(static_cast<BYTE>(value >> (8 * k)));
            value = 0;
            n = 0;
        }
    }
    if (n > 0) {
        for (int k = n; k < 5; ++k)
            value = value * 85 + 84;
        for (int k = 0; k < n - 1; ++k)
            out.push_back(static_cast<BYTE>(value >> (8 * (3 - k))));
    }
    return out;
}

// Rows of image data in ASCII85: bytes left over from a row are carried into the next, the last
// row ends the data with "~>", and zeros are written as "!!!!!", never "z".
TEST(PSWriteImageDataTest, Ascii85CarriesBytesBetweenRows)
{
    PSTestJob t;
    const BYTE first[5] = {0, 0, 0, 0, 0x41};
    const BYTE last[3] = {0x42, 0x43, 0xFF};
    PSWriteImageData(&t.job, first, 5, TRUE, TRUE, FALSE);
    EXPECT_EQ(t.text, "!!!!!");
    PSWriteImageData(&t.job, last, 3, TRUE, FALSE, TRUE);
    ASSERT_EQ(t.text.size(), 12u);
    EXPECT_EQ(t.text.substr(10), "~>");
    EXPECT_EQ(t.text.find('z'), std::string::npos);
    const std::vector<BYTE> expected = {0, 0, 0, 0, 0x41, 0x42, 0x43, 0xFF};
    EXPECT_EQ(decode85(t.text), expected);
}

TEST(PSWriteImageDataTest, Ascii85PartialGroupAndLines)
{
    PSTestJob t;
    std::vector<BYTE> bytes(101);
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<BYTE>(i * 37);
    PSWriteImageData(&t.job, bytes.data(), static_cast<int>(bytes.size()), TRUE, TRUE, TRUE);
    // 25 groups of 5 and a partial group of 2: 127 characters, a line end after 120.
    EXPECT_EQ(t.text.substr(120, 2), "\r\n");
    EXPECT_EQ(t.text.size(), 127u + 2 + 2);
    EXPECT_EQ(decode85(t.text), bytes);
}

} // namespace
