// Presentations past the 16-bit limit of the archive's indices save and load; smaller ones are
// stored exactly as before the 32-bit escape existed, and a file saved with the fonts running
// keeps every byte.
#include "document/showdoc.h"
#include "objects/textservices.h"
#include "platform/system/paths.h"
#include "platform/window/testhooks.h"
#include "tests/document/largepresentation.h"
#include "tests/document/transactiontest.h"
#include "tests/support/tempdir.h"
#include "tests/udx/udxtestenv.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

// FNV-1a, 64 bits.
ULONGLONG Fingerprint(const std::vector<BYTE>& bytes)
{
    ULONGLONG hash = 0xCBF29CE484222325ull;
    for (BYTE b : bytes) {
        hash ^= b;
        hash *= 0x100000001B3ull;
    }
    return hash;
}

// True when the two stored forms differ only in 32-bit values strictly between nLow and nHigh
// (the object numbers given out meanwhile). Unlike masking each form on its own, this cannot
// be misled by a window that straddles a number and its neighbour.
bool SameButObjectNumbers(const std::vector<BYTE>& a, const std::vector<BYTE>& b, LONG nLow,
                          LONG nHigh)
{
    auto valueAt = [](const std::vector<BYTE>& bytes, size_t i) {
        return static_cast<LONG>(bytes[i] | bytes[i + 1] << 8 | bytes[i + 2] << 16 |
                                 static_cast<DWORD>(bytes[i + 3]) << 24);
    };
    auto isNumber = [&](LONG nValue) { return nValue > nLow && nValue < nHigh; };
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i] == b[i])
            continue;
        bool bCovered = false;
        for (size_t start = i >= 3 ? i - 3 : 0; start <= i && start + 4 <= a.size(); ++start) {
            if (isNumber(valueAt(a, start)) && isNumber(valueAt(b, start))) {
                i = start + 3;
                bCovered = true;
                break;
            }
        }
        if (!bCovered)
            return false;
    }
    return true;
}

class LargePresentationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::WinTestClearAnswers();
        // A failed save or open reports in a message box: answered, so the test fails rather
        // than waits.
        platform::WinTestAnswerMessageBox(nullptr, IDOK);
        m_hostDir = testing_support::TestTempDir();
    }
    void TearDown() override
    {
        std::error_code error;
        std::filesystem::remove_all(m_hostDir, error);
        platform::WinTestClearAnswers();
    }

    CString DocPath(const char* name) const
    {
        return platform::PathFromHost(m_hostDir + "/" + name).c_str();
    }

    // A new presentation with nSlides ordinary slides added, saved under the name; its slide
    // count.
    int SaveNew(int nSlides, const char* name)
    {
        CShowDoc doc;
        EXPECT_TRUE(doc.OnNewDocument());
        doctest::AddOrdinarySlides(doc, nSlides);
        EXPECT_TRUE(doc.OnSaveDocument(DocPath(name)));
        return doc.GetSlideCount();
    }

    std::string m_hostDir;
    ResourceLibraryScope m_resources;
};

TEST_F(LargePresentationTest, ThousandsOfSlidesSaveLoadAndSaveAgainWithTheSameBytes)
{
    constexpr int kSlides = 3000;
    LONG nLow = doctest::ObjectNumberNow();
    int nSaved = SaveNew(kSlides, "first.vst");
    EXPECT_GE(nSaved, kSlides);
    {
        CShowDoc loaded;
        ASSERT_TRUE(loaded.OnOpenDocument(DocPath("first.vst")));
        EXPECT_EQ(loaded.GetSlideCount(), nSaved);
        ASSERT_TRUE(loaded.OnSaveDocument(DocPath("second.vst")));
    }
    LONG nHigh = doctest::ObjectNumberNow();
    // Far more objects than 16-bit indices can name.
    ASSERT_GT(nHigh - nLow, 2 * 0x7FFF);
    std::vector<BYTE> first = doctest::ReadStreamBytes(DocPath("first.vst"), "Contents");
    std::vector<BYTE> second = doctest::ReadStreamBytes(DocPath("second.vst"), "Contents");
    ASSERT_GT(first.size(), 100000u);
    EXPECT_TRUE(SameButObjectNumbers(first, second, nLow, nHigh));
}

TEST_F(LargePresentationTest, PresentationsBelowTheLimitKeepTheirBytes)
{
    // The fingerprint of this presentation as written before indices could be escaped (taken
    // again when text objects came to store their stories, when header and footer texts came
    // to be stored locked against typing, when their frames came to have three columns, when
    // bulleted body text came to hang beyond its bullet from its first drawing on, when the
    // placeholders came to take their template's formats and levels, when titles and bodies
    // came to store the labels they show while empty, when new presentations came to carry
    // three masters, when the masters' bodies came to keep all six level formats, when the
    // default bullet came to be drawn from the common bullets face, and when the default tab
    // spacing came to be half an inch). It is taken with the test above run first, as the
    // program runs them.
    LONG nLow = doctest::ObjectNumberNow();
    SaveNew(20, "small.vst");
    LONG nHigh = doctest::ObjectNumberNow();
    std::vector<BYTE> contents =
        doctest::MaskNumbers(doctest::ReadStreamBytes(DocPath("small.vst"), "Contents"), nLow, nHigh);
    EXPECT_EQ(contents.size(), 140204u);
    EXPECT_EQ(Fingerprint(contents), 0x5966EDB635676825ull);
}

TEST_F(LargePresentationTest, PresentationsSavedWithFontsKeepEveryByteOfTheFile)
{
    // With the fonts and the output pipeline running, as in the program, texts are measured
    // with their faces and the thumbnails drawn with them. The text engine is started again
    // after the fonts, as the program starts it, and stopped after the test, so the tests after
    // it find it as they did.
    ASSERT_TRUE(TextServicesShutdown());
    {
        UdxTestLibrary output;
        ASSERT_TRUE(output.IsStarted());
        // What the process makes once, with the first presentation after the fonts, is made
        // first; then the file's object numbers are fixed, far above those of the tests before.
        SaveNew(1, "first.vst");
        constexpr LONG kFirstNumber = 8000000;
        ASSERT_EQ(doctest::LiftObjectNumbersTo(kFirstNumber), kFirstNumber);
        SaveNew(20, "whole.vst");
        EXPECT_TRUE(TextServicesShutdown());
    }
    std::ifstream in(m_hostDir + "/whole.vst", std::ios::binary);
    const std::vector<BYTE> file{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // The fingerprint of the whole compound file, its layout of sectors and every stream, as
    // saved before the file's writes came to be gathered in memory until it is flushed and
    // pictures came to be copied a row at a time.
    EXPECT_EQ(file.size(), 822784u);
    EXPECT_EQ(Fingerprint(file), 0x467A91469464E5D7ull);
}

} // namespace
