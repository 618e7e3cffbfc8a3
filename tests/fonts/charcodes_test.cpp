// Conversions between multi-byte strings and character codes, and the comparison of codes.

#include "fonts/fontmanager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(CharCodes, TextRoundTripsThroughCodes)
{
    const char* const texts[] = {"", "A", "Hello, world", "caf\xE9 \x80\xFF", "\x01\x7F"};
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        std::vector<uint16_t> codes(strlen(text) + 1, 0xFFFF);
        ASSERT_EQ(FMMultiByteToChars(text, codes.data()), codes.data());
        // Code page 1252: one code per byte, bytes above 127 not sign-extended.
        for (size_t i = 0; i < strlen(text); ++i)
            EXPECT_EQ(codes[i], static_cast<unsigned char>(text[i]));
        EXPECT_EQ(codes.back(), 0);
        EXPECT_EQ(FMCharsLength(codes.data()), static_cast<int>(strlen(text)));
        std::string back(strlen(text) + 1, 'x');
        ASSERT_EQ(FMCharsToMultiByte(codes.data(), back.data(), 0), back.data());
        EXPECT_STREQ(back.c_str(), text);
    }
}

TEST(CharCodes, MissingPointers)
{
    uint16_t codes[2];
    char bytes[2];
    EXPECT_EQ(FMMultiByteToChars(nullptr, codes), nullptr);
    EXPECT_EQ(FMMultiByteToChars("a", nullptr), nullptr);
    EXPECT_EQ(FMCharsToMultiByte(nullptr, bytes, 1), nullptr);
    EXPECT_EQ(FMCharsToMultiByte(codes, nullptr, 1), nullptr);
    EXPECT_EQ(FMCharsLength(nullptr), 0);
}

TEST(CharCodes, CodesToBytes)
{
    const uint16_t codes[] = {0x41, 0x1E9, 0xE9, 0};
    char bytes[8] = {'x', 'x', 'x', 'x', 'x', 'x', 'x', 'x'};
    ASSERT_EQ(FMCharsToMultiByte(codes, bytes, 0), bytes);
    // Code page 1252 has no lead bytes: every code gives its low byte.
    EXPECT_STREQ(bytes, "A\xE9\xE9");
    ASSERT_EQ(FMCharsToMultiByte(codes, bytes, 1), bytes);
    EXPECT_STREQ(bytes, "A");
    // A count converts past a 0 code, which ends the bytes early.
    const uint16_t inner[] = {0x41, 0, 0x42};
    FMCharsToMultiByte(inner, bytes, 3);
    EXPECT_EQ(std::string(bytes, 3), std::string("A\0B", 3));
    const uint16_t empty[] = {0, 0x41};
    FMCharsToMultiByte(empty, bytes, 0);
    EXPECT_STREQ(bytes, "");
}

struct CompareCase {
    std::vector<uint16_t> a; // empty: missing
    std::vector<uint16_t> b;
    int expected;
};

TEST(CharCodes, CompareCodeByCode)
{
    const CompareCase cases[] = {
        {{0x41, 0}, {0x41, 0x42, 0}, -0x42},
        {{0x41, 0x42, 0}, {0x41, 0}, 0x42},
        {{0x41, 0x42, 0}, {0x41, 0x42, 0}, 0},
        {{0x41, 0x43, 0}, {0x41, 0x42, 0}, 1},
        {{0x100, 0}, {0xFFFF, 0}, 0x100 - 0xFFFF},
        {{}, {0x41, 0}, -0x41},
        {{0x41, 0}, {}, 0x41},
        {{}, {}, 0},
        {{0}, {0}, 0},
    };
    for (const CompareCase& c : cases) {
        const uint16_t* a = c.a.empty() ? nullptr : c.a.data();
        const uint16_t* b = c.b.empty() ? nullptr : c.b.data();
        EXPECT_EQ(FMCompareChars(a, b), c.expected) << c.a.size() << " " << c.b.size();
    }
}

} // namespace
