#include "platform/framework/cstring.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>

namespace {

std::string S(const CString& str)
{
    return std::string(static_cast<LPCSTR>(str), static_cast<size_t>(str.GetLength()));
}

struct ExtractCase {
    const char* name;
    std::function<CString(const CString&)> extract;
    const char* expected;
};

TEST(CStringTest, ExtractionsClampToTheString)
{
    const CString source("Hello, World");
    const ExtractCase cases[] = {
        {"Mid from 7", [](const CString& s) { return s.Mid(7); }, "World"},
        {"Mid 0..5", [](const CString& s) { return s.Mid(0, 5); }, "Hello"},
        {"Mid negative start", [](const CString& s) { return s.Mid(-3, 2); }, "He"},
        {"Mid past end", [](const CString& s) { return s.Mid(40); }, ""},
        {"Mid count past end", [](const CString& s) { return s.Mid(10, 50); }, "ld"},
        {"Mid negative count", [](const CString& s) { return s.Mid(2, -1); }, ""},
        {"Left", [](const CString& s) { return s.Left(4); }, "Hell"},
        {"Left too long", [](const CString& s) { return s.Left(99); }, "Hello, World"},
        {"Right", [](const CString& s) { return s.Right(3); }, "rld"},
        {"Right negative", [](const CString& s) { return s.Right(-1); }, ""},
        {"SpanIncluding", [](const CString& s) { return s.SpanIncluding("lHe"); }, "Hell"},
        {"SpanIncluding none", [](const CString& s) { return s.SpanIncluding("xyz"); }, ""},
        {"SpanExcluding", [](const CString& s) { return s.SpanExcluding(",!"); }, "Hello"},
        {"SpanExcluding all", [](const CString& s) { return s.SpanExcluding("#"); },
         "Hello, World"},
    };
    for (const ExtractCase& c : cases)
        EXPECT_EQ(S(c.extract(source)), c.expected) << c.name;
}

TEST(CStringTest, SearchesReturnPositionsOrMinusOne)
{
    CString str("a.b.c\\d");
    EXPECT_EQ(str.Find('.'), 1);
    EXPECT_EQ(str.Find('.', 2), 3);
    EXPECT_EQ(str.Find('.', 99), -1);
    EXPECT_EQ(str.Find('x'), -1);
    EXPECT_EQ(str.Find("b.c"), 2);
    EXPECT_EQ(str.Find("b.c", 3), -1);
    EXPECT_EQ(str.Find(""), 0);
    EXPECT_EQ(str.ReverseFind('.'), 3);
    EXPECT_EQ(str.ReverseFind('z'), -1);
    EXPECT_EQ(str.FindOneOf("\\c"), 4);
    EXPECT_EQ(str.FindOneOf("xyz"), -1);
}

TEST(CStringTest, ComparisonsFoldCodePage1252Letters)
{
    CString str("\xC9t\xE9");  // "Été" in code page 1252
    EXPECT_EQ(str.Compare("\xC9t\xE9"), 0);
    EXPECT_LT(CString("abc").Compare("abd"), 0);
    EXPECT_GT(CString("\xE9").Compare("z"), 0);  // byte-wise: 0xE9 sorts after 'z'
    EXPECT_EQ(str.CompareNoCase("\xE9T\xC9"), 0);
    EXPECT_NE(str.CompareNoCase("ete"), 0);
    EXPECT_EQ(CString("ABC").CollateNoCase("abc"), 0);
    EXPECT_LT(CString("abc").Collate("abd"), 0);
    EXPECT_TRUE(CString("x") == "x");
    EXPECT_TRUE("x" != CString("y"));
    EXPECT_TRUE(CString("a") < CString("b"));
    EXPECT_TRUE(CString() == nullptr);
}

TEST(CStringTest, CaseConversionCoversAccentedLetters)
{
    CString str("abc \xE0\xFF\x9A xyz 123");
    str.MakeUpper();
    EXPECT_EQ(S(str), "ABC \xC0\x9F\x8A XYZ 123");
    str.MakeLower();
    EXPECT_EQ(S(str), "abc \xE0\xFF\x9A xyz 123");
    str.MakeReverse();
    EXPECT_EQ(S(str), "321 zyx \x9A\xFF\xE0 cba");
}

TEST(CStringTest, TrimmingRemovesWhiteSpaceOrTheGivenCharacters)
{
    CString str(" \t\r\n text \n ");
    str.TrimLeft();
    EXPECT_EQ(S(str), "text \n ");
    str.TrimRight();
    EXPECT_EQ(S(str), "text");
    CString padded("xxaxbxx");
    padded.TrimLeft('x');
    padded.TrimRight("bx");
    EXPECT_EQ(S(padded), "a");
    CString blank("   ");
    blank.TrimRight();
    EXPECT_TRUE(blank.IsEmpty());
    CString all("xx");
    all.TrimRight('x');
    EXPECT_TRUE(all.IsEmpty());
}

TEST(CStringTest, FormatFollowsPrintf)
{
    CString str;
    str.Format("%u,%u,%d,%d", 1u, 2u, -3, 4);
    EXPECT_EQ(S(str), "1,2,-3,4");
    str.Format("%s %05.1f %x %c%%", "pi", 3.14159, 255, 'Z');
    EXPECT_EQ(S(str), "pi 003.1 ff Z%");
    str.Format("%s", "");
    EXPECT_TRUE(str.IsEmpty());
    CString longer;
    longer.Format("%0300d", 7);
    EXPECT_EQ(longer.GetLength(), 300);
    EXPECT_EQ(longer.Right(2), "07");
}

TEST(CStringTest, BufferAccessSetsTheLength)
{
    CString str("abc");
    LPSTR lpsz = str.GetBuffer(10);
    std::snprintf(lpsz, 11, "%s", "0123456789");
    str.ReleaseBuffer();
    EXPECT_EQ(S(str), "0123456789");

    lpsz = str.GetBuffer(0);
    lpsz[3] = '\0';
    str.ReleaseBuffer();
    EXPECT_EQ(S(str), "012");

    lpsz = str.GetBuffer(20);
    std::memcpy(lpsz, "hello world", 11);
    str.ReleaseBuffer(5);
    EXPECT_EQ(S(str), "hello");

    lpsz = str.GetBufferSetLength(2);
    EXPECT_EQ(str.GetLength(), 2);
    lpsz[1] = 'E';
    EXPECT_EQ(S(str), "hE");
}

TEST(CStringTest, ConstructionAndConcatenation)
{
    EXPECT_TRUE(CString(static_cast<LPCSTR>(nullptr)).IsEmpty());
    EXPECT_EQ(S(CString('-', 3)), "---");
    EXPECT_EQ(S(CString("abcdef", 3)), "abc");
    CString str("a");
    str += "b";
    str += 'c';
    str += CString("d");
    EXPECT_EQ(S(str + "e" + 'f'), "abcdef");
    EXPECT_EQ(S("<" + str + ">"), "<abcd>");
    EXPECT_EQ(str.GetAt(1), 'b');
    str.SetAt(0, 'A');
    EXPECT_EQ(str[0], 'A');
    str.Empty();
    EXPECT_STREQ(static_cast<LPCSTR>(str), "");
}

} // namespace
