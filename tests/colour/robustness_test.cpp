// Untrusted input read many times over: text forms, ink files and profile libraries built from
// a fixed pseudo-random sequence. Every result must be one the readers document, and nothing
// may be read or written out of bounds (run with the sanitizers to see that).
#include "tests/colour/colour_fixture.h"

#include <cstring>
#include <vector>

using namespace colourtest;

namespace {

class RobustnessTest : public ColourTest {};

// The platform's generator: multiplier 214013, increment 2531011, results 0..32767.
struct Lcg {
    uint32_t state = 1;
    int next()
    {
        state = state * 214013u + 2531011u;
        return static_cast<int>((state >> 16) & 0x7FFF);
    }
};

TEST_F(RobustnessTest, TextFormsOfRandomPieces)
{
    const char* pieces[] = {",", "x", "5", "12", "-3", "RGB", "CMYK", "Spot", "Lab", "User", "Inks", "Grey",
                            "99999999999", " ", "x1", "x12", "BW", ",,", "HSB", "Lib7", "\xff", "A"};
    Lcg random;
    for (int round = 0; round < 3000; ++round) {
        std::string text;
        int count = random.next() % 12;
        for (int i = 0; i < count; ++i)
            text += pieces[random.next() % (sizeof pieces / sizeof pieces[0])];
        std::vector<char> buffer(text.begin(), text.end());
        buffer.push_back('\0');
        ColorValue colour = rgb(1, 2, 3);
        ClrColorFromText(&colour, buffer.data());
        char written[CLR_TEXT_FORM_SIZE];
        ClrColorToText(&colour, written, sizeof written);
        ASSERT_LT(std::strlen(written), sizeof written) << text;
    }
}

TEST_F(RobustnessTest, RandomInkFiles)
{
    Lcg random;
    const char alphabet[] = "0123456789 \t\"P;,-abcXYZ\n\n\n\r\xe9";
    for (int round = 0; round < 40; ++round) {
        std::string text;
        int length = random.next() % 6000;
        for (int i = 0; i < length; ++i)
            text += alphabet[random.next() % (sizeof alphabet - 1)];
        writeInks(text);
        ASSERT_LE(ClrGetInkCount(), CLR_INK_MAX);
        for (int position = 0; position < ClrGetInkCount(); ++position) {
            char name[64];
            ASSERT_TRUE(ClrGetInkNameByPosition(position, name, sizeof name));
            ColorValue ink;
            ASSERT_TRUE(ClrGetInkByPosition(position, &ink));
            ColorValue process;
            ClrGetInkColor(ink.comp[0] | (ink.comp[1] << 8), &process);
            if (process.model == ClrModelCMYK) {
                for (BYTE c : process.comp)
                    ASSERT_LE(c, 100);
            }
        }
    }
}

TEST_F(RobustnessTest, MutatedProfileLibraries)
{
    std::string profile(3000, 'p');
    const std::string valid =
        riffFile("PLIB", riffChunk("head", profileHeader("One", "Two", 0, 0, 1)) + riffChunk("odd", "abc") +
                             riffChunk("ch05", profile) + riffChunk("ch06", "INVERT"));
    Lcg random;
    std::string library = m_folder + "/lib.plb", target = m_folder + "/out.prf";
    for (int round = 0; round < 400; ++round) {
        std::string bytes = valid;
        int flips = 1 + random.next() % 4;
        for (int i = 0; i < flips; ++i) {
            // Headers are where the damage matters: aim most flips at the first bytes.
            size_t at = random.next() % 2 ? random.next() % 160 : random.next() % bytes.size();
            bytes[at] = static_cast<char>(random.next() & 0xFF);
        }
        if (random.next() % 4 == 0)
            bytes.resize(random.next() % bytes.size());
        testing_support::WriteHostFile(library, bytes);
        ClrProfileLibrary* handle = nullptr;
        BOOL readOnly = FALSE;
        int opened = ClrOpenProfileLibrary(library.c_str(), &handle, &readOnly);
        ASSERT_TRUE(opened == ClrProfOk || opened == ClrProfNotLibrary) << opened;
        BYTE header[CLR_PROFILE_HEADER_SIZE];
        int read = ClrReadProfileHeader(handle, header);
        ASSERT_TRUE(read == ClrProfOk || read == ClrProfNotFound);
        for (const char* id : {"ch05", "ch06"}) {
            int extracted = ClrExtractChunkToFile(handle, id, target.c_str());
            ASSERT_TRUE(extracted == ClrProfOk || extracted == ClrProfNotFound || extracted == ClrProfNoMemory)
                << extracted;
            if (extracted == ClrProfOk) {
                ASSERT_LE(testing_support::ReadHostFile(target).size(), bytes.size());
                std::remove(target.c_str());
            }
        }
        ClrCloseProfileLibrary(handle);
    }
}

} // namespace
