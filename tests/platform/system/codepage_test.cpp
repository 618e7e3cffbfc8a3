#include "platform/system/codepage.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

struct ConvertCase {
    std::string ansi;
    std::string utf8;
};

TEST(CodePage, AnsiAndUtf8)
{
    const ConvertCase toUtf8[] = {
        {"plain", "plain"},
        {"\x80 \x8A\x9F", "\xE2\x82\xAC \xC5\xA0\xC5\xB8"},   // euro, S caron, Y diaeresis
        {"caf\xE9", "caf\xC3\xA9"},
        {"\x81\x8D", "\xEF\xBF\xBD\xEF\xBF\xBD"},                 // undefined: U+FFFD each
        {std::string("a\0b", 3), std::string("a\0b", 3)},
    };
    for (const ConvertCase& c : toUtf8)
        EXPECT_EQ(platform::AnsiToUtf8(c.ansi), c.utf8) << c.ansi;
    for (unsigned char undefined : {0x81, 0x8D, 0x8F, 0x90, 0x9D})
        EXPECT_EQ(platform::AnsiCharToUnicode(undefined), platform::kReplacementCharacter);

    const ConvertCase toAnsi[] = {
        {"\x80?\xE9", "\xE2\x82\xAC\xE2\x98\x83\xC3\xA9"},  // the snowman has no byte
        {"?", "\xC3"},                                       // truncated sequence
        {"?", "\xC0\xAF"},                                   // overlong slash
        {"?", "\xED\xA0\x80"},                               // encoded surrogate
        {"?x", "\xF4\x90\x80\x80x"},                         // above U+10FFFF
        {"?", "\xF0\x9F\x98\x80"},                           // a character outside the BMP
    };
    for (const ConvertCase& c : toAnsi)
        EXPECT_EQ(platform::Utf8ToAnsi(c.utf8), c.ansi) << c.utf8;

    // Every defined byte survives the trip through UTF-8 and UTF-32.
    for (int b = 1; b < 256; ++b) {
        std::string one(1, static_cast<char>(b));
        if (platform::AnsiCharToUnicode(static_cast<unsigned char>(b)) == platform::kReplacementCharacter)
            continue;
        EXPECT_EQ(platform::Utf8ToAnsi(platform::AnsiToUtf8(one)), one) << b;
        EXPECT_EQ(platform::Utf32ToAnsi(platform::AnsiToUtf32(one)), one) << b;
    }
    EXPECT_EQ(platform::AnsiToUtf32("\x80\x9C"), U"\u20AC\u0153");
}

TEST(CodePage, CaseConversion)
{
    char text[] = "abcXYZ\xE9\xC9\xFF\x9A\x9C\x9E\xDF\xF7\xB5\x83 1";
    EXPECT_EQ(CharUpper(text), text);
    EXPECT_STREQ(text, "ABCXYZ\xC9\xC9\x9F\x8A\x8C\x8E\xDF\xF7\xB5\x83 1");
    CharLower(text);
    EXPECT_STREQ(text, "abcxyz\xE9\xE9\xFF\x9A\x9C\x9E\xDF\xF7\xB5\x83 1");
    EXPECT_STREQ(CharUpperA(text), "ABCXYZ\xC9\xC9\x9F\x8A\x8C\x8E\xDF\xF7\xB5\x83 1");

    // A single character travels in the pointer's low word.
    auto single = [](int c) { return reinterpret_cast<LPSTR>(static_cast<uintptr_t>(c)); };
    EXPECT_EQ(CharUpper(single('a')), single('A'));
    EXPECT_EQ(CharUpper(single(0xE0)), single(0xC0));
    EXPECT_EQ(CharLower(single(0x9F)), single(0xFF));
    EXPECT_EQ(CharLower(single('1')), single('1'));

    char buffer[] = "abcdef";
    EXPECT_EQ(CharUpperBuff(buffer, 3), 3u);
    EXPECT_STREQ(buffer, "ABCdef");
    EXPECT_EQ(CharLowerBuff(buffer, 2), 2u);
    EXPECT_STREQ(buffer, "abCdef");
}

TEST(CodePage, CharacterClasses)
{
    struct Case {
        unsigned char c;
        BOOL alpha, alnum, upper, lower;
    } cases[] = {
        {'a', 1, 1, 0, 1}, {'Z', 1, 1, 1, 0}, {'5', 0, 1, 0, 0}, {'_', 0, 0, 0, 0},
        {0xC0, 1, 1, 1, 0}, {0xD7, 0, 0, 0, 0}, {0xDF, 1, 1, 0, 1}, {0xF7, 0, 0, 0, 0},
        {0x8A, 1, 1, 1, 0}, {0x9F, 1, 1, 1, 0}, {0xAA, 1, 1, 0, 0}, {0x80, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        CHAR ch = static_cast<CHAR>(c.c);
        EXPECT_EQ(IsCharAlpha(ch), c.alpha) << int(c.c);
        EXPECT_EQ(IsCharAlphaNumeric(ch), c.alnum) << int(c.c);
        EXPECT_EQ(IsCharUpper(ch), c.upper) << int(c.c);
        EXPECT_EQ(IsCharLower(ch), c.lower) << int(c.c);
    }
    for (int b = 0; b < 256; ++b)
        EXPECT_FALSE(IsDBCSLeadByte(static_cast<BYTE>(b)));
}

TEST(CodePage, SteppingAndStringFunctions)
{
    const char text[] = "a\xE9";
    EXPECT_EQ(CharNext(text), text + 1);
    EXPECT_EQ(CharNext(text + 2), text + 2); // never past the terminator
    EXPECT_EQ(CharPrev(text, text + 2), text + 1);
    EXPECT_EQ(CharPrev(text, text), text);   // never before the start

    EXPECT_EQ(lstrcmpi("caf\xE9", "CAF\xC9"), 0);
    EXPECT_LT(lstrcmpi("abc", "ABD"), 0);
    EXPECT_GT(lstrcmpi("abcd", "ABC"), 0);
    EXPECT_LT(lstrcmp("ABC", "abc"), 0);
    EXPECT_EQ(lstrcmp(nullptr, ""), 0);
    EXPECT_LT(lstrcmpi(nullptr, "a"), 0);
    EXPECT_EQ(lstrlen(nullptr), 0);
    EXPECT_EQ(lstrlen("caf\xE9"), 4);

    char buffer[4] = {'x', 'x', 'x', 'x'};
    EXPECT_STREQ(lstrcpyn(buffer, "abcdef", 4), "abc");
    EXPECT_STREQ(lstrcpyn(buffer, "ab", 4), "ab");
    EXPECT_STREQ(lstrcpyn(buffer, "zz", 1), "");
}

TEST(CodePage, OemConversions)
{
    char oem[8];
    EXPECT_TRUE(CharToOem("\xE9\xC7\xA3\x80x", oem));
    EXPECT_STREQ(oem, "\x82\x80\x9C?x");       // the euro has no OEM byte
    char ansi[8];
    EXPECT_TRUE(OemToChar("\x82\xB0\x9Cx", ansi));
    EXPECT_STREQ(ansi, "\xE9?\xA3x");           // nor the shade block an ANSI one

    char inPlace[] = "\xE9t\xE9";
    EXPECT_TRUE(CharToOemBuff(inPlace, inPlace, 2));
    EXPECT_STREQ(inPlace, "\x82t\xE9");
    EXPECT_TRUE(OemToCharBuff(inPlace, inPlace, 3));
    EXPECT_STREQ(inPlace, "\xE9t\xDA");         // 0xE9 in code page 850 is U acute
    EXPECT_FALSE(CharToOem(nullptr, oem));
}

TEST(CodePage, WideConversions)
{
    // -1 converts and counts the terminator; a size of 0 asks for the size.
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "\x80\xE9", -1, nullptr, 0), 3);
    WCHAR wide[8] = {};
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "\x80\xE9", -1, wide, 8), 3);
    EXPECT_EQ(std::u16string(wide), u"\u20AC\u00E9");
    EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, "\xF0\x9F\x98\x80", 4, wide, 8), 2);
    EXPECT_EQ(wide[0], 0xD83D);
    EXPECT_EQ(wide[1], 0xDE00);
    EXPECT_EQ(MultiByteToWideChar(CP_OEMCP, 0, "\x82", 1, wide, 8), 1);
    EXPECT_EQ(wide[0], 0x00E9);

    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "abc", 3, wide, 2), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
    EXPECT_EQ(MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, "\xC3", 1, wide, 8), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_UNICODE_TRANSLATION));
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, "\x81", 1, wide, 8), 0);
    EXPECT_EQ(MultiByteToWideChar(932, 0, "a", 1, wide, 8), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));

    char narrow[8] = {};
    BOOL usedDefault = FALSE;
    EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, u"\u20AC\u2603", -1, narrow, 8, nullptr, &usedDefault), 3);
    EXPECT_STREQ(narrow, "\x80?");
    EXPECT_TRUE(usedDefault);
    EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, u"\u2603", 1, narrow, 8, "#", &usedDefault), 1);
    EXPECT_EQ(narrow[0], '#');
    EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, u"\u00E9\xD83D\xDE00", 3, nullptr, 0, nullptr, nullptr), 6);
    EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, u"\u00E9", 1, narrow, 8, nullptr, &usedDefault), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

} // namespace
