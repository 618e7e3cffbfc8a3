#include "filters/fltdetect.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Bytes = std::vector<BYTE>;

Bytes bytes(const std::string& text) { return Bytes(text.begin(), text.end()); }

Bytes padded(Bytes data, size_t size)
{
    data.resize(size, 0);
    return data;
}

Bytes bmpHeader(BYTE headerSize, size_t total)
{
    Bytes b = padded(bytes("BM"), total);
    if (total > 14) b[14] = headerSize;
    return b;
}

// SOI, an APP0 of length 16, then a frame header (baseline C0, progressive C2) with 3 components.
Bytes jpegStart(bool withStart, BYTE frame = 0xC0)
{
    Bytes b;
    if (withStart) b = {0xFF, 0xD8};
    Bytes app0 = {0xFF, 0xE0, 0x00, 0x10};
    b.insert(b.end(), app0.begin(), app0.end());
    b.resize(b.size() + 14, 0);
    Bytes header = {0xFF, frame, 0x00, 0x11, 8, 0, 1, 0, 1, 3};
    b.insert(b.end(), header.begin(), header.end());
    return b;
}

// Text of the size in lines of 49 letters, each ended by the line end.
Bytes lines(size_t size, const std::string& end)
{
    Bytes b;
    while (b.size() < size) {
        for (int i = 0; i < 49; ++i) b.push_back(static_cast<BYTE>('a' + i % 26));
        b.insert(b.end(), end.begin(), end.end());
    }
    return b;
}

const Bytes kPngSignature = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};

struct DetectCase {
    const char* name;
    Bytes data;
    LONG givenId;
    LONG expectedId; // 0: unknown
};

class DetectTable : public ::testing::TestWithParam<DetectCase> {};

TEST_P(DetectTable, RecognisesByContent)
{
    const DetectCase& c = GetParam();
    LONG typeId = c.givenId;
    BOOL known = DetectFileType(&typeId, c.data.data(), c.data.size());
    EXPECT_EQ(known != 0, c.expectedId != 0);
    if (c.expectedId) {
        EXPECT_EQ(typeId, c.expectedId);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Signatures, DetectTable,
    ::testing::Values(DetectCase{"GifOfSevenBytes", bytes("GIF87a!"), 0, FLT_TYPE_GIF},
                      // A short run of bytes below 0x80 without lone line ends passes the text test, which the
                      // pictures' tests come before.
                      DetectCase{"GifSignatureCutShort", bytes("GIF87"), 0, FLT_TYPE_TEXT},
                      DetectCase{"Gif89", bytes("GIF89a.."), 0, FLT_TYPE_GIF},
                      DetectCase{"BmpInfoHeader", bmpHeader(40, 54), 0, FLT_TYPE_BMP},
                      DetectCase{"BmpCoreHeader", bmpHeader(12, 26), 0, FLT_TYPE_BMP},
                      DetectCase{"BmpOtherHeaderSize", bmpHeader(108, 54), 0, FLT_TYPE_TEXT},
                      // The header size at 14 needs four bytes: sixteen bytes hold only two.
                      DetectCase{"BmpCutInsideHeaderSize", bmpHeader(40, 16), 0, FLT_TYPE_TEXT},
                      DetectCase{"Png", padded(kPngSignature, 40), 0, FLT_TYPE_PNG},
                      DetectCase{"PngSignatureCutShort", Bytes(kPngSignature.begin(), kPngSignature.begin() + 7), 0, 0},
                      DetectCase{"JpegWithStart", jpegStart(true), 0, FLT_TYPE_JPEG},
                      DetectCase{"JpegProgressive", jpegStart(true, 0xC2), 0, FLT_TYPE_JPEG},
                      DetectCase{"JpegLosslessFrameIsNotTaken", jpegStart(true, 0xC3), 0, 0},
                      DetectCase{"JpegFrameWithoutStart", jpegStart(false), 0, FLT_TYPE_TEXT},
                      DetectCase{"JpegCutInsideMarker", Bytes{0xFF, 0xD8, 0xFF, 0xE0, 0x00}, 0, 0},
                      DetectCase{"TiffLittle", padded(Bytes{0x49, 0x49, 0x2A, 0x00}, 16), 0, FLT_TYPE_TIFF},
                      DetectCase{"TiffBig", padded(Bytes{0x4D, 0x4D, 0x00, 0x2A}, 16), 0, FLT_TYPE_TIFF},
                      // The chart product's TIFF is no plain TIFF; the JPEG test, which takes
                      // TIFF headers too, comes next in the order of trying.
                      DetectCase{"ChartNameInTiffIsNoPlainTiff",
                                 [] {
                                     Bytes b = padded(Bytes{0x49, 0x49, 0x2A, 0x00}, 8);
                                     Bytes name = bytes("Plotwick");
                                     b.insert(b.end(), name.begin(), name.end());
                                     return b;
                                 }(),
                                 0, FLT_TYPE_JPEG},
                      DetectCase{"EmfSignature",
                                 [] {
                                     Bytes b = padded(Bytes{1, 0, 0, 0}, 40);
                                     Bytes sig = bytes(" EMF");
                                     b.insert(b.end(), sig.begin(), sig.end());
                                     return b;
                                 }(),
                                 0, FLT_TYPE_EMF},
                      DetectCase{"PlaceableWmf", padded(Bytes{0xD7, 0xCD, 0xC6, 0x9A}, 44), 0, FLT_TYPE_WMF},
                      DetectCase{"ZerosOf500BytesAreNoScitex", Bytes(500, 0), 0, 0},
                      DetectCase{"EmptyData", Bytes(), 0, 0},
                      // A given id whose test rejects the data is replaced by the content's type.
                      DetectCase{"GivenBmpButGif", bytes("GIF89a.."), FLT_TYPE_BMP, FLT_TYPE_GIF},
                      DetectCase{"GivenPngKept", padded(kPngSignature, 16), FLT_TYPE_PNG, FLT_TYPE_PNG},
                      DetectCase{"GivenIdWithoutEntryFallsBack", padded(kPngSignature, 16), 4242, FLT_TYPE_PNG},
                      DetectCase{"AnyContentTypeOnEmptyData", Bytes(), FLT_TYPE_ANY_CONTENT, FLT_TYPE_ANY_CONTENT},
                      DetectCase{"RiffWave", padded(Bytes{'R', 'I', 'F', 'F', 36, 0, 0, 0, 'W', 'A', 'V', 'E'}, 44), 0,
                                 FLT_TYPE_WAVE},
                      DetectCase{"RiffOfAnotherKindIsNoWave", [] {
                                     Bytes b = {'R', 'I', 'F', 'F', 36, 0, 0, 0, 'A', 'V', 'I', ' '};
                                     b.resize(44, 0xFF);
                                     return b;
                                 }(),
                                 FLT_TYPE_WAVE, 0},
                      DetectCase{"TextOfShortLines", lines(700, "\r\n"), 0, FLT_TYPE_TEXT},
                      DetectCase{"TextOfLineFeeds", lines(700, "\n"), 0, FLT_TYPE_TEXT},
                      DetectCase{"ShortTextWithoutLineEnd", bytes("plain words"), 0, FLT_TYPE_TEXT},
                      // Line ends of two kinds, or too few of them for the size, are no text.
                      DetectCase{"TextOfMixedLineEnds", [] {
                                     Bytes b = lines(350, "\r\n");
                                     Bytes more = lines(350, "\n");
                                     b.insert(b.end(), more.begin(), more.end());
                                     return b;
                                 }(),
                                 0, 0},
                      DetectCase{"OneLongLineIsNoText", Bytes(700, 'a'), 0, 0},
                      DetectCase{"MostlyHighBytesAreNoText", [] {
                                     Bytes b = lines(700, "\n");
                                     for (size_t i = 0; i < b.size(); i += 3)
                                         if (b[i] != '\n') b[i] = 0xE9;
                                     return b;
                                 }(),
                                 0, 0}),
    [](const ::testing::TestParamInfo<DetectCase>& info) { return std::string(info.param.name); });

TEST(DetectFileType, UnknownContentLeavesGivenIdAlone)
{
    Bytes text = {0x80, 0x81, 0x82, 0x83, 0x84, 0x85, 0x86};
    LONG typeId = FLT_TYPE_PNG;
    EXPECT_FALSE(DetectFileType(&typeId, text.data(), text.size()));
    EXPECT_EQ(typeId, FLT_TYPE_PNG);
}

} // namespace
