#include "filters/fltdetect.h"

#include "tests/support/resourcelibrary.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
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

// SOI, an APP0 of length 16, then a frame header (baseline C0, progressive C2) with the components.
Bytes jpegStart(bool withStart, BYTE frame = 0xC0, BYTE components = 3)
{
    Bytes b;
    if (withStart) b = {0xFF, 0xD8};
    Bytes app0 = {0xFF, 0xE0, 0x00, 0x10};
    b.insert(b.end(), app0.begin(), app0.end());
    b.resize(b.size() + 14, 0);
    Bytes header = {0xFF, frame, 0x00, 0x11, 8, 0, 1, 0, 1, components};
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

// Zeros of the size with the pieces laid at their offsets.
Bytes laid(size_t size, std::initializer_list<std::pair<size_t, Bytes>> pieces)
{
    Bytes b(size, 0);
    for (const auto& piece : pieces) std::copy(piece.second.begin(), piece.second.end(), b.begin() + piece.first);
    return b;
}

const Bytes kCompound = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};

// A compound file whose directory sector at 128 names the document stream.
Bytes wordStream(BYTE link)
{
    Bytes name;
    for (char c : std::string("WordDocument")) name.insert(name.end(), {BYTE(c), 0});
    return laid(512, {{0, kCompound}, {128, name}, {128 + 68, Bytes{0xFF, 0xFF, 0xFF, link}}});
}

// Two function codes, then whatever follows them.
Bytes functionCodes(Bytes tail)
{
    return laid(300, {{10, Bytes{0xC1, 'a', 'b', 0xC1}}, {20, Bytes{0xCC, 'c', 'd', 0xCC}}, {40, tail}});
}

// A little-endian TIFF whose first directory entry, at 8, is a text tag pointing at 30.
Bytes tiffWithSoftware(const std::string& software, DWORD textOffset = 30)
{
    const BYTE o0 = BYTE(textOffset), o1 = BYTE(textOffset >> 8), o2 = BYTE(textOffset >> 16), o3 = BYTE(textOffset >> 24);
    return laid(30 + software.size() + 1, {{0, Bytes{'I', 'I', 42, 0, 8, 0, 0, 0, 1, 0}},
                                           {10, Bytes{0x31, 0x01, 2, 0, 15, 0, 0, 0, o0, o1, o2, o3}},
                                           {30, bytes(software)}});
}

// A picture file's 512-byte header (byte 0 zero), then the first row's run-length codes.
Bytes macPaint(Bytes codes, bool named = false)
{
    Bytes b = laid(named ? 640 : 512, {});
    if (named) std::copy_n("PNTG", 4, b.begin() + 65);
    b.insert(b.end(), codes.begin(), codes.end());
    b.resize(b.size() + 8, 0xAA);
    return b;
}

Bytes repeated(const std::string& text, size_t times)
{
    Bytes b;
    for (size_t i = 0; i < times; ++i) b.insert(b.end(), text.begin(), text.end());
    return b;
}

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
                      DetectCase{"BmpBitFieldsHeader", bmpHeader(52, 80), 0, FLT_TYPE_BMP},
                      DetectCase{"BmpAlphaBitFieldsHeader", bmpHeader(56, 80), 0, FLT_TYPE_BMP},
                      DetectCase{"BmpVersion4Header", bmpHeader(108, 130), 0, FLT_TYPE_BMP},
                      DetectCase{"BmpVersion5Header", bmpHeader(124, 150), 0, FLT_TYPE_BMP},
                      DetectCase{"BmpOtherHeaderSize", bmpHeader(100, 130), 0, FLT_TYPE_TEXT},
                      // The other system's second header, cut to its first 16 bytes or longer.
                      DetectCase{"BmpShortSecondHeader", bmpHeader(16, 40), 0, FLT_TYPE_BMP},
                      DetectCase{"BmpSecondHeaderOf24", bmpHeader(24, 40), 0, FLT_TYPE_BMP},
                      DetectCase{"BmpHeaderSizeNotWhole", bmpHeader(18, 40), 0, FLT_TYPE_TEXT},
                      // The header size at 14 needs four bytes: sixteen bytes hold only two.
                      DetectCase{"BmpCutInsideHeaderSize", bmpHeader(40, 16), 0, FLT_TYPE_TEXT},
                      DetectCase{"Png", padded(kPngSignature, 40), 0, FLT_TYPE_PNG},
                      DetectCase{"PngSignatureCutShort", Bytes(kPngSignature.begin(), kPngSignature.begin() + 7), 0, 0},
                      DetectCase{"JpegWithStart", jpegStart(true), 0, FLT_TYPE_JPEG},
                      DetectCase{"JpegProgressive", jpegStart(true, 0xC2), 0, FLT_TYPE_JPEG},
                      DetectCase{"JpegOfInk", jpegStart(true, 0xC0, 4), 0, FLT_TYPE_JPEG},
                      DetectCase{"JpegArithmetic", jpegStart(true, 0xC9), 0, FLT_TYPE_JPEG},
                      DetectCase{"JpegArithmeticProgressive", jpegStart(true, 0xCA), 0, FLT_TYPE_JPEG},
                      // The last application marker is as much a marker as the others.
                      DetectCase{"JpegWithApplication15",
                                 [] {
                                     Bytes b = jpegStart(true);
                                     b[3] = 0xEF;
                                     return b;
                                 }(),
                                 0, FLT_TYPE_JPEG},
                      // A segment whose length falls short of its contents leaves bytes before the
                      // next marker; fill bytes may come before a marker.
                      DetectCase{"JpegWithBytesBetweenMarkers",
                                 [] {
                                     Bytes b = jpegStart(true);
                                     b.insert(b.begin() + 20, {0x01, 0x02, 0x00, 0xFF, 0xFF});
                                     return b;
                                 }(),
                                 0, FLT_TYPE_JPEG},
                      DetectCase{"JpegBytesBeforeTheStartAreNotPassedOver",
                                 [] {
                                     Bytes b = jpegStart(true);
                                     b.insert(b.begin(), {0x01, 0x02});
                                     return b;
                                 }(),
                                 0, FLT_TYPE_TEXT},
                      DetectCase{"JpegOfTwoComponentsIsNotTaken", jpegStart(true, 0xC0, 2), 0, 0},
                      DetectCase{"JpegLosslessFrameIsNotTaken", jpegStart(true, 0xC3), 0, 0},
                      DetectCase{"JpegFrameWithoutStart", jpegStart(false), 0, FLT_TYPE_TEXT},
                      DetectCase{"JpegCutInsideMarker", Bytes{0xFF, 0xD8, 0xFF, 0xE0, 0x00}, 0, 0},
                      DetectCase{"TiffLittle", padded(Bytes{0x49, 0x49, 0x2A, 0x00}, 16), 0, FLT_TYPE_TIFF},
                      DetectCase{"TiffBig", padded(Bytes{0x4D, 0x4D, 0x00, 0x2A}, 16), 0, FLT_TYPE_TIFF},
                      DetectCase{"BigTiffLittle", padded(Bytes{0x49, 0x49, 0x2B, 0x00}, 16), 0, FLT_TYPE_TIFF},
                      DetectCase{"BigTiffBig", padded(Bytes{0x4D, 0x4D, 0x00, 0x2B}, 16), 0, FLT_TYPE_TIFF},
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
                      // A wave known by its content alone is a wave, though the media RIFF test
                      // takes waves too; a wave named by its id stays one.
                      DetectCase{"RiffWave", padded(Bytes{'R', 'I', 'F', 'F', 36, 0, 0, 0, 'W', 'A', 'V', 'E'}, 44), 0,
                                 FLT_TYPE_WAVE},
                      DetectCase{"GivenRiffWaveKept", padded(Bytes{'R', 'I', 'F', 'F', 36, 0, 0, 0, 'W', 'A', 'V', 'E'}, 44),
                                 FLT_TYPE_WAVE, FLT_TYPE_WAVE},
                      DetectCase{"RiffOfAnotherKindIsNoWave", [] {
                                     Bytes b = {'R', 'I', 'F', 'F', 36, 0, 0, 0, 'A', 'V', 'I', ' '};
                                     b.resize(44, 0xFF);
                                     return b;
                                 }(),
                                 FLT_TYPE_WAVE, 1536},
                      DetectCase{"RiffMovie", laid(44, {{0, bytes("RIFF")}, {8, bytes("cmov")}}), 0, 1539},
                      DetectCase{"RiffOfUnknownKind", laid(44, {{0, bytes("RIFF")}, {8, bytes("XXXX")}, {12, Bytes(32, 0xF0)}}), 0, 0},
                      DetectCase{"QuickTimeMovie", laid(32, {{3, Bytes{0x10}}, {4, bytes("mdat")}}), 0, 1542},
                      DetectCase{"FlicAnimation", laid(128, {{1, Bytes{0x10}}, {4, Bytes{0x12, 0xAF}}}), 0, 1543},
                      DetectCase{"FlicWrongMagic", laid(128, {{1, Bytes{0x10}}, {4, Bytes{0x13, 0xAF}}}), 1543, FLT_TYPE_TEXT},
                      // A sequence header also passes the earlier Targa test; by its id it stands.
                      DetectCase{"MpegSequence", laid(16, {{0, Bytes{0, 0, 1, 0xB3}}, {8, Bytes{0xFF, 0xFF}}}), 1551, 1551},
                      DetectCase{"MpegCutShort", laid(11, {{0, Bytes{0, 0, 1, 0xB3}}, {8, Bytes{0xFF, 0xFF}}}), 1551, 771},
                      DetectCase{"NeverTypeFallsBack", bytes("GIF89a.."), 1552, FLT_TYPE_GIF},
                      DetectCase{"VoiceFile", bytes("Creative Voice File\x1a"), 0, 1538},
                      DetectCase{"SoundResource", laid(80, {{69, bytes("snd ")}}), 0, 1544},
                      DetectCase{"SoundFileResource", laid(80, {{65, bytes("sfil")}}), 0, 1544},
                      DetectCase{"Aiff", laid(32, {{0, bytes("FORM")}, {8, bytes("AIFC")}}), 0, 1545},
                      DetectCase{"EightBitSampled", laid(32, {{0, bytes("FORM")}, {8, bytes("8SVX")}}), 0, 1546},
                      DetectCase{"StandardMidi", laid(32, {{0, bytes("MThd")}, {7, Bytes{6}}, {14, bytes("MTrk")}}), 0, 1553},
                      DetectCase{"RiffMidi", laid(32, {{0, bytes("RIFF")}, {8, bytes("RMID")}}), 0, 1553},
                      DetectCase{"MidiWithoutTrack", laid(32, {{0, bytes("MThd")}, {7, Bytes{6}}, {14, bytes("XTrk")}}), 1553, FLT_TYPE_TEXT},
                      DetectCase{"WordStream", wordStream(0xFF), 0, 2049},
                      DetectCase{"WordStreamWithLinkedEntry", wordStream(0x00), 2049, 0},
                      DetectCase{"A5Document", laid(30, {{0, Bytes{0xDB, 0xA5}}, {24, Bytes{0x80, 1}}}), 2050, 2050},
                      DetectCase{"A5DocumentCutShort", laid(29, {{0, Bytes{0xDB, 0xA5}}, {24, Bytes{0x80, 1}}}), 2050, FLT_TYPE_TEXT},
                      DetectCase{"BeDocument", laid(128, {{0, Bytes{'2', 0xBE, 0, 0, 0, 0xAB}}}), 2053, 2053},
                      DetectCase{"FeDocumentOld", laid(40, {{0, Bytes{0xFE, 0x34}}, {10, Bytes{1}}}), 2055, 2055},
                      DetectCase{"FeDocumentNew", laid(40, {{0, Bytes{0xFE, 0x37}}, {22, Bytes{2}}}), 2057, 2057},
                      DetectCase{"FeDocumentNewBadByte", laid(40, {{0, Bytes{0xFE, 0x37}}, {22, Bytes{3}}}), 2057, FLT_TYPE_TEXT},
                      // Mixed line ends keep a short rich text from passing as plain text first.
                      DetectCase{"RichText", bytes("{\\RtF1 a\rb\nc}"), 0, 2058},
                      DetectCase{"RichTextCutShort", bytes("{\\rtf1\ra\n"), 2058, FLT_TYPE_TEXT},
                      DetectCase{"WordPerfectDocument", laid(16, {{0, Bytes{0xFF, 'W', 'P', 'C', 0xFF, 0xFF, 0xFF, 0xFF, 1, 10}}}), 0, 2059},
                      DetectCase{"WordPerfectGraphicIsNoDocument", laid(16, {{0, Bytes{0xFF, 'W', 'P', 'C', 0xFF, 0xFF, 0xFF, 0xFF, 1, 22}}}), 2059, 1287},
                      DetectCase{"FunctionCodes", functionCodes({}), 2062, 2062},
                      DetectCase{"FunctionCodesThenForeignCode", functionCodes(Bytes{0xD3, 'x', 'y', 0xD3}), 2062, FLT_TYPE_TEXT},
                      DetectCase{"FunctionCodeWithoutItsEnd", [] {
                                     Bytes b = functionCodes({});
                                     b[5] = 0xC1;
                                     return b;
                                 }(),
                                 2062, FLT_TYPE_TEXT},
                      DetectCase{"FunctionCodesAfterPlainStart", [] {
                                     Bytes b = functionCodes({});
                                     b[2] = 1;
                                     return b;
                                 }(),
                                 2062, 771},
                      DetectCase{"FunctionCodesTooShort", [] {
                                     Bytes b = functionCodes({});
                                     b.resize(148);
                                     return b;
                                 }(),
                                 2062, FLT_TYPE_TEXT},
                      DetectCase{"VeHeader", bytes("# VV # 5.0\r\n"), 2064, 2064},
                      DetectCase{"VeHeaderCutShort", bytes("# VV # 5.0"), 2064, FLT_TYPE_TEXT},
                      DetectCase{"PackedVeHeader", laid(12, {{0, Bytes{0x55, 0xCE, 0x49, 0xD0, 0x4C, 0xC5, 0x58, 0x06, 0x63, 0x23}}}), 0, 2063},
                      DetectCase{"1d7dHeader", laid(128, {{0, Bytes{0x1D, 0x7D, 0, 0, 0x60}}, {125, Bytes{0x7D, 0, 0x1D}}}), 2065, 2065},
                      DetectCase{"DotCommands", bytes(".pa\n.he 1\n.fo 2\n.mt 3\nend of text"), 2066, 2066},
                      DetectCase{"DotCommandsNotAtLineStart", bytes("x.pa .he 1 .fo 2 .mt 3 end of text"), 2066, FLT_TYPE_TEXT},
                      DetectCase{"DotCommandsOfOtherProgram", bytes(".****.pa\n.he 1\n.fo 2\n.mt 3\nend"), 2066, FLT_TYPE_TEXT},
                      DetectCase{"FramedRecords", [] {
                                     Bytes b;
                                     for (int r = 0; r < 5; ++r) b.insert(b.end(), {0x1D, 'x', 0, 4, 4, 0xEE});
                                     b.resize(b.size() + 20, 0xEE);
                                     return b;
                                 }(),
                                 0, 2066},
                      DetectCase{"SoftSpaces", repeated("ab\xE9 ", 110), 2066, 2066},
                      DetectCase{"Ws2000", laid(12, {{2, bytes("WS2000")}}), 2071, 2071},
                      DetectCase{"BracketCodes", repeated("\xAE" "AB\xAF", 12), 2072, 2072},
                      DetectCase{"BracketCodesWithLines", repeated("\xAE" "AB\xAF\r\n", 8), 2073, 2073},
                      DetectCase{"BracketMdPlus", bytes("xx\xAEMD+ and more text"), 2074, 2074},
                      DetectCase{"BracketWithHighByte", bytes("\xAE\xF0\xAF and more text"), 2074, FLT_TYPE_TEXT},
                      DetectCase{"BracketCodesAmongZeros", [] {
                                     Bytes b = laid(40, {});
                                     Bytes codes = repeated("\xAE" "AB\xAF", 12);
                                     b.insert(b.end(), codes.begin(), codes.end());
                                     return b;
                                 }(),
                                 2072, 0},
                      DetectCase{"VerHeader", bytes("[ver]\r\n\t4\r\nrest"), 2076, 2076},
                      DetectCase{"VerHeaderAfterFour", bytes("abcd[ver]\r\n\t4\r\n"), 2076, 2076},
                      DetectCase{"VerHeaderOtherVersion", bytes("[ver]\r\n\t5\r\nrest"), 2076, FLT_TYPE_TEXT},
                      DetectCase{"TaggedVersion", laid(16, {{0, Bytes{0xED, 0xDE, 0xAD, 0x0B, 3}}}), 1548, 1548},
                      DetectCase{"TaggedVersionReversed", laid(16, {{0, Bytes{0x0B, 0xAD, 0xDE, 0xED}}, {7, Bytes{4}}}), 1548, 1548},
                      DetectCase{"TaggedVersionInCompound", laid(1100, {{0, kCompound}, {1024, Bytes{0xED, 0xDE, 0xAD, 0x0B, 2}}}), 0, 1548},
                      DetectCase{"TaggedVersionUnknown", laid(16, {{0, Bytes{0xED, 0xDE, 0xAD, 0x0B, 5}}}), 1548, FLT_TYPE_TEXT},
                      // The version byte lies past the data.
                      DetectCase{"TaggedVersionCutShort", laid(1028, {{0, kCompound}, {1024, Bytes{0xED, 0xDE, 0xAD, 0x0B}}}), 1548, 0},
                      DetectCase{"Debr", laid(16, {{4, Bytes{'D', 'E', 'B', 'R', '@', 0, 4, 0}}}), 1549, 1549},
                      DetectCase{"DcFeHeader", laid(8, {{0, Bytes{0xDC, 0xFE, 0x18, 0x02}}}), 0, 1554},
                      DetectCase{"Hgb1", bytes("HGB1 words"), 1547, 1547},
// Vector, drawing and page-description formats.
                      DetectCase{"PaintTiff", tiffWithSoftware("Orvex Rastelle 4"), 0, 1792},
                      DetectCase{"TiffOfOtherSoftware", tiffWithSoftware("Other Painter"), 0, FLT_TYPE_TIFF},
                      DetectCase{"BigEndianTiffIsNoPaintTiff", [] {
                                     Bytes b = tiffWithSoftware("Orvex Rastelle");
                                     b[0] = b[1] = 'M';
                                     b[2] = 0;
                                     b[3] = 42;
                                     return b;
                                 }(),
                                 1792, FLT_TYPE_TIFF},
                      // Offsets past the data are refused, not followed.
                      DetectCase{"PaintTiffTextPastEnd", tiffWithSoftware("Orvex Rastelle", 0xFFFFFFF0), 1792, FLT_TYPE_TIFF},
                      DetectCase{"PaintTiffDirectoryPastEnd", [] {
                                     Bytes b = tiffWithSoftware("Orvex Rastelle");
                                     b[4] = b[5] = b[6] = b[7] = 0xFF;
                                     return b;
                                 }(),
                                 1792, FLT_TYPE_TIFF},
                      DetectCase{"MacPaintRepeatedRow", macPaint(Bytes{0xB9, 0x00}), 0, 791},
                      DetectCase{"MacPaintLiteralRow", macPaint([] {
                                     Bytes b(73, 0x55);
                                     b[0] = 71;
                                     return b;
                                 }(), true), 0, 791},
                      DetectCase{"MacPaintRowTooLong", macPaint(Bytes{0xB8, 0x00}), 791, 0},
                      DetectCase{"MacPaintRowCutShort", [] {
                                     Bytes b = macPaint(Bytes{71});
                                     b.resize(520);
                                     return b;
                                 }(),
                                 791, 0},
                      DetectCase{"FfHeader", laid(53, {{0, Bytes{0xFF, 0xFF, 0xFF, 0xFF}}, {48, Bytes{5, 5, 5, 5}}}), 0, 775},
                      DetectCase{"EighteenByteHeader", laid(18, {{3, Bytes{8}}}), 0, 787},
                      DetectCase{"EighteenByteHeaderWrongByte16", laid(18, {{3, Bytes{9}}, {16, Bytes{0x40}}}), 787, FLT_TYPE_TEXT},
                      DetectCase{"Srcdocid", bytes("srcdocid!"), 0, 800},
                      DetectCase{"EpsWithBounds", bytes("%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 10 10\n"), 0, 1289},
                      DetectCase{"PostScriptWithoutBoundsStarts", bytes("%!PS-Adobe-3.0\nshowpage\n"), 0, 1290},
                      DetectCase{"PostScriptStartByControlByte", bytes("\x04rest"), 0, 1290},
                      DetectCase{"PostScriptBehindHeader", [] {
                                     Bytes b = laid(128, {{1, bytes("name.ps")}});
                                     Bytes text = bytes("%!ps-adobe-2.0\nshowpage\n");
                                     b.insert(b.end(), text.begin(), text.end());
                                     return b;
                                 }(),
                                 0, 1283},
                      DetectCase{"PostScriptHeaderOnly", laid(128, {{1, bytes("name.ps")}}), 1283, FLT_TYPE_TEXT},
                      DetectCase{"WaveTag", bytes(std::string("ORVWAV\0x", 8)), 0, 793},
                      DetectCase{"FfFfHeader", Bytes{0xFF, 0xFF, 1, 2, 3, 4, 2, 9}, 0, 1284},
                      DetectCase{"DrawingRiff", laid(12, {{0, bytes("RIFF")}, {8, bytes("TSL5")}}), 0, 1795},
                      DetectCase{"DrawingWl", laid(12, {{0, bytes("WL")}}), 0, 1795},
                      DetectCase{"ExchangeRiff", laid(12, {{0, bytes("RIFF")}, {8, bytes("ZMX1")}}), 1793, 1793},
                      DetectCase{"ExchangeRiffByContent", laid(12, {{0, bytes("RIFF")}, {8, bytes("ZMX1")}}), 0, 1794},
                      DetectCase{"CgmBinary", Bytes{0x00, 0x22, 'a', 'b', 0x10, 0x22, 0x00, 0x01}, 0, 1280},
                      DetectCase{"CgmBinaryLongForm", Bytes{0x00, 0x3F, 0x00, 0x03, 'a', 'b', 'c', 0, 0x00, 0x60, 'x', 'y'}, 0, 1280},
                      DetectCase{"CgmBinaryForeignClass", Bytes{0x00, 0x22, 'a', 'b', 0x30, 0x22, 0x00, 0x01}, 1280, FLT_TYPE_TEXT},
                      DetectCase{"CgmClearText", bytes("  begmf 'drawing';\n"), 0, 1280},
                      DetectCase{"CgmCharacterCoded", bytes("0 \x1B\x7E rest"), 0, 1280},
                      DetectCase{"OneFfHeader", Bytes{1, 0xFF, 0, 4, 3, 0, 0, 2}, 0, 1282},
                      DetectCase{"Dxf", bytes("0\r\nSECTION\r\n  2\r\nHEADER\r\n"), 0, 1296},
                      DetectCase{"DxfIndentedCode", bytes("  0\nSECTION\n  2\nENTITIES\n"), 0, 1296},
                      DetectCase{"DxfOtherCode", bytes("12\r\nSECTION\r\n"), 1296, FLT_TYPE_TEXT},
                      DetectCase{"DxfLineTooLong", [] {
                                     Bytes b(134, ' ');
                                     Bytes rest = bytes("0\nSECTION\n");
                                     b.insert(b.end(), rest.begin(), rest.end());
                                     return b;
                                 }(),
                                 1296, FLT_TYPE_TEXT},
                      DetectCase{"DxfSecondLineUnended", bytes("0\nSECTION"), 1296, FLT_TYPE_TEXT},
                      DetectCase{"Chart", laid(16, {{8, bytes("3DF.")}}), 0, 1541},
                      DetectCase{"Hpgl", bytes("IN;PU0,0;PD100,100,200,0;PU;SP0;\n"), 0, 1281},
                      DetectCase{"HpglLowerCaseAfterPrefix", bytes("\x11\x00in;sp1;pa10,10;"), 0, 1281},
                      // Labels hold any text up to their terminator, set by DT.
                      DetectCase{"HpglLabels", bytes("IN;LBzz top\x03DT#;LBqq#PA1,1;"), 0, 1281},
                      DetectCase{"HpglEscapeSequences", bytes("\x1B.(;\x1B%-1BIN;\x1B.P12;PA1,1;\x1B.@1:PU;"), 0, 1281},
                      DetectCase{"HpglEndMarker", bytes("IN;@@\xF0\xF1\xF2\xF3"), 0, 1281},
                      DetectCase{"HpglThenBinary", bytes("IN;\xF0\xF1\xF2\xF3\xF4"), 0, 0},
                      DetectCase{"HpglUnknownPair", bytes("IN;PU;QQ1,1;PD;"), 1281, FLT_TYPE_TEXT},
                      DetectCase{"D3A8A8", [] {
                                     Bytes b(2000, 0xEE);
                                     std::copy_n(Bytes{0xD3, 0xA8, 0xA8}.begin(), 3, b.begin() + 2);
                                     return b;
                                 }(),
                                 0, 1291},
                      DetectCase{"D3A8A8CutShort", [] {
                                     Bytes b(1999, 0xEE);
                                     std::copy_n(Bytes{0xD3, 0xA8, 0xA8}.begin(), 3, b.begin() + 2);
                                     return b;
                                 }(),
                                 1291, 0},
                      DetectCase{"Pict", laid(540, {{522, Bytes{0x00, 0x11, 0x02, 0xFF}}}), 0, 1293},
                      DetectCase{"PictBehindName", laid(660, {{1, Bytes{4}}, {650, Bytes{0x11, 0x01}}}), 0, 1293},
                      DetectCase{"PictCutShort", laid(523, {{522, Bytes{0x11}}}), 1293, 0},
                      DetectCase{"WordPerfectGraphic", laid(16, {{0, Bytes{0xFF, 'W', 'P', 'C', 0xFF, 0xFF, 0xFF, 0xFF, 1, 22}}}), 0, 1287},
                      DetectCase{"RecordsLast", Bytes{2, 2, 2, 0x7E, 0, 0}, 0, 1285},
                      DetectCase{"RecordsWithGroups", Bytes{2, 2, 0, 9, 1, 1, 7, 2, 2, 1, 0x7E, 2, 2, 1, 0x10, 2, 2, 1, 0x7F,
                                                            2, 2, 4, 0x7E, 2, 3, 4, 0, 0, 2, 0, 4, 0x7F, 2, 2, 2, 0x7E}, 0, 1285},
                      DetectCase{"RecordsGroupOfWrongKind", Bytes{2, 2, 1, 0x7E, 2, 2, 3, 0x10, 2, 2, 2, 0x7E}, 1285, FLT_TYPE_TEXT},
                      DetectCase{"Hgb3", bytes("HGB3 words"), 0, 1299},
                      DetectCase{"SeventeenByteHeader", laid(20, {{0, Bytes{1, 0, 0, 0, 1, 0, 8, 0, 0x44, 0, 0, 0, 0, 0x0C, 0x7F, 9, 6}}}), 0, 1286},
                      DetectCase{"NeverDrawingTypeFallsBack", bytes("HGB3 words"), 1302, 1299},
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
                      DetectCase{"OneLongLineIsNoText", Bytes(700, 'x'), 0, 0},
                      DetectCase{"MostlyHighBytesAreNoText", [] {
                                     Bytes b = lines(700, "\n");
                                     for (size_t i = 0; i < b.size(); i += 3)
                                         if (b[i] != '\n') b[i] = 0xE9;
                                     return b;
                                 }(),
                                 0, 0}),
    [](const ::testing::TestParamInfo<DetectCase>& info) { return std::string(info.param.name); });

// The binary drawing exchange file is known by the opening text of the resource library.
TEST(DetectFileType, BinaryDxfByResourceText)
{
    testing_support::ResourceLibrary resources;
    ASSERT_TRUE(resources.IsLoaded());
    Bytes b = bytes(std::string("Binary DXF drawing\r\n\x1A\0", 22));
    b.resize(64, 0x80);
    LONG typeId = 0;
    EXPECT_TRUE(DetectFileType(&typeId, b.data(), b.size()));
    EXPECT_EQ(typeId, 1296);
    b[3] = 'X';
    typeId = 1296;
    EXPECT_FALSE(DetectFileType(&typeId, b.data(), b.size()));
}

TEST(DetectFileType, UnknownContentLeavesGivenIdAlone)
{
    Bytes text = {0x80, 0x81, 0x82, 0x83, 0x84, 0x85, 0x86};
    LONG typeId = FLT_TYPE_PNG;
    EXPECT_FALSE(DetectFileType(&typeId, text.data(), text.size()));
    EXPECT_EQ(typeId, FLT_TYPE_PNG);
}

} // namespace
