#include "imaging/imgmask.h"
#include "imaging/imgmemory.h"
#include "imaging/imgstream.h"
#include "platform/gdi/gdi.h"
#include "platform/system/littleendian.h"
#include "tests/imaging/imgtest_util.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <vector>

using platform::LeGet32;

namespace {

// A memory file over a caller buffer.
class MemoryFile {
public:
    explicit MemoryFile(std::vector<BYTE>& buffer)
    {
        MMIOINFO info{};
        info.fccIOProc = FOURCC_MEM;
        info.pchBuffer = reinterpret_cast<HPSTR>(buffer.data());
        info.cchBuffer = static_cast<LONG>(buffer.size());
        m_hmmio = mmioOpen(nullptr, &info, MMIO_READWRITE);
    }
    ~MemoryFile() { mmioClose(m_hmmio, 0); }
    HMMIO get() const { return m_hmmio; }
    LONG position() const { return mmioSeek(m_hmmio, 0, SEEK_CUR); }

private:
    HMMIO m_hmmio = nullptr;
};

// The stream of an image; empty when writing fails.
std::vector<BYTE> streamOf(const ImgImage* image)
{
    std::vector<BYTE> buffer(1 << 16);
    LONG written = 0;
    {
        MemoryFile file(buffer);
        if (!ImgWriteImage(file.get(), image))
            return {};
        written = file.position();
    }
    buffer.resize(static_cast<size_t>(written));
    return buffer;
}

ImgImage* readStream(std::vector<BYTE> bytes)
{
    if (bytes.empty())
        bytes.push_back(0);
    MemoryFile file(bytes);
    return ImgReadImage(file.get());
}

DWORD headerField(const std::vector<BYTE>& stream, int field)
{
    return LeGet32(stream.data() + 14 + 4 * field);
}

void fillPattern(ImgImage* image)
{
    for (DWORD i = 0; i < image->pixelBytes; ++i)
        image->pixels[i] = BYTE(i * 13 + 1);
}

// A span mask of three rows of width 10 whose row 1 selects pixels 2..4.
ImgSpanMask* sampleSpanMask()
{
    ImgSpanMask* mask = ImgCreateSpanMask(10, 3);
    // Row 1: runs 2 unselected, 3 selected (8 bytes); rows 0 and 2 empty; the block is
    // allocated 2 bytes larger than its rows, as blocks may be.
    BYTE block[22] = {6, 0, 0, 0, 0, 0, 8, 0, 0, 0, 2, 0, 3, 0, 6, 0, 0, 0, 0, 0, 0, 0};
    mask->rows = static_cast<BYTE*>(ImgMemRealloc(mask->rows, sizeof block));
    std::memcpy(mask->rows, block, sizeof block);
    mask->size = sizeof block;
    return mask;
}

void expectSameImage(const ImgImage* a, const ImgImage* b)
{
    EXPECT_EQ(a->type, b->type);
    EXPECT_EQ(a->width, b->width);
    EXPECT_EQ(a->height, b->height);
    EXPECT_EQ(a->bitsPerPixel, b->bitsPerPixel);
    EXPECT_EQ(a->rowBytes, b->rowBytes);
    EXPECT_EQ(a->pixelBytes, b->pixelBytes);
    EXPECT_EQ(a->xResolution, b->xResolution);
    EXPECT_EQ(a->yResolution, b->yResolution);
    EXPECT_EQ(std::memcmp(a->pixels, b->pixels, a->pixelBytes), 0);
    ASSERT_EQ(a->colorTable == nullptr, b->colorTable == nullptr);
    if (a->colorTable != nullptr) {
        EXPECT_EQ(a->colorTable->kind, b->colorTable->kind);
        ASSERT_EQ(a->colorTable->count, b->colorTable->count);
        EXPECT_EQ(std::memcmp(ImgTableEntries(a->colorTable), ImgTableEntries(b->colorTable), 3 * size_t(a->colorTable->count)), 0);
    }
    ASSERT_EQ(a->mask == nullptr, b->mask == nullptr);
    if (a->mask != nullptr) {
        EXPECT_EQ(std::memcmp(a->mask->bytes, b->mask->bytes, size_t(a->mask->size)), 0);
    }
    ASSERT_EQ(a->spanMask == nullptr, b->spanMask == nullptr);
    if (a->spanMask != nullptr) {
        ASSERT_EQ(a->spanMask->size, b->spanMask->size);
        EXPECT_EQ(std::memcmp(a->spanMask->rows, b->spanMask->rows, a->spanMask->size), 0);
    }
}

} // namespace

TEST(ImgStream, SmallRgbImageExactBytes)
{
    ImgImagePtr image(ImgCreate(IMG_TYPE_RGB, 2, 2, 300, 400));
    fillPattern(image.get());
    std::vector<BYTE> stream = streamOf(image.get());
    ASSERT_EQ(stream.size(), 98u);
    const BYTE fileHeader[14] = {'R', 'I', 98, 0, 0, 0, 0, 0, 0, 0, 82, 0, 0, 0};
    EXPECT_EQ(std::memcmp(stream.data(), fileHeader, 14), 0);
    const DWORD fields[17] = {1, 1, 2, 2, 1, 24, 8, 16, 0, 300, 400, 0, 68, 0, 0, 0, 0};
    for (int i = 0; i < 17; ++i)
        EXPECT_EQ(headerField(stream, i), fields[i]) << "field " << i;
    EXPECT_EQ(std::memcmp(stream.data() + 82, image->pixels, 16), 0);
}

TEST(ImgStream, PalettedTableBytesAndNoAddress)
{
    ImgImagePtr image(ImgCreate(IMG_TYPE_PAL16, 3, 2, 0, 0));
    fillPattern(image.get());
    ASSERT_TRUE(ImgAttachColorLookup(image->colorTable, 1)); // the address must not leak
    std::vector<BYTE> stream = streamOf(image.get());
    ASSERT_EQ(stream.size(), 14u + 68 + 60 + 8);
    EXPECT_EQ(LeGet32(stream.data() + 10), 142u);
    EXPECT_EQ(headerField(stream, 11), 68u);
    EXPECT_EQ(headerField(stream, 12), 128u);
    const BYTE tableHead[12] = {6, 0, 16, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(std::memcmp(stream.data() + 82, tableHead, 12), 0);
    EXPECT_EQ(std::memcmp(stream.data() + 94, ImgTableEntries(image->colorTable), 48), 0);
}

TEST(ImgStream, MaskRecordsAreCountedAsWritten)
{
    ImgImagePtr image(ImgCreate(IMG_TYPE_GREY, 20, 20, 0, 0));
    fillPattern(image.get());
    ImgMaskPlane* plane = ImgCreateMaskPlane(20, 20);
    std::memset(plane->bytes, 0x7F, size_t(plane->size));
    ImgSetMask(image.get(), plane);
    ImgSetSpanMask(image.get(), ImgCreateSpanMask(20, 20));
    std::vector<BYTE> stream = streamOf(image.get());
    const DWORD pixelsEnd = 68 + 400;
    EXPECT_EQ(headerField(stream, 14), pixelsEnd);
    EXPECT_EQ(headerField(stream, 15), pixelsEnd + 420);
    ASSERT_EQ(stream.size(), 14u + pixelsEnd + 420 + 20 + 120);
    EXPECT_EQ(LeGet32(stream.data() + 2), stream.size());
    const BYTE* maskRecord = stream.data() + 14 + pixelsEnd;
    const DWORD maskFields[5] = {20, 20, 20, 400, 4};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(LeGet32(maskRecord + 4 * i), maskFields[i]);
    const BYTE* spanRecord = maskRecord + 420;
    const DWORD spanFields[5] = {20, 20, 120, 4, 0};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(LeGet32(spanRecord + 4 * i), spanFields[i]);
}

TEST(ImgStream, RoundTripOfEveryFormat)
{
    ImgTablePtr two(ImgCreateColorTable(IMG_TABLE_BLACK_WHITE, 0));
    std::vector<ImgImagePtr> images;
    images.emplace_back(ImgCreate(IMG_TYPE_RGB, 5, 3, 1, 2));
    images.emplace_back(ImgCreate(IMG_TYPE_QUAD, 4, 2, 0, 0));
    images.emplace_back(ImgCreate(IMG_TYPE_GREY, 7, 4, 0, 0));
    images.emplace_back(ImgCreate(IMG_TYPE_BIT, 33, 2, 0, 0));
    images.emplace_back(ImgCreate(IMG_TYPE_PAL236, 6, 2, 0, 0));
    images.emplace_back(ImgCreatePaletted(two.get(), 9, 2, 1, 1, 0, 0));
    ImgImagePtr masked(ImgCreate(IMG_TYPE_GREY, 10, 3, 0, 0));
    ImgMaskPlane* plane = ImgCreateMaskPlane(10, 3);
    for (LONG i = 0; i < plane->size; ++i)
        plane->bytes[i] = BYTE(i);
    ImgSetMask(masked.get(), plane);
    ImgSetSpanMask(masked.get(), sampleSpanMask());
    images.push_back(std::move(masked));
    for (const ImgImagePtr& image : images) {
        ASSERT_TRUE(image);
        fillPattern(image.get());
        std::vector<BYTE> stream = streamOf(image.get());
        ASSERT_FALSE(stream.empty());
        ImgImagePtr back(readStream(stream));
        ASSERT_TRUE(back) << image->type << " " << image->width;
        expectSameImage(image.get(), back.get());
        // Written again, the copy gives the same bytes but for the shared-table flag.
        std::vector<BYTE> again = streamOf(back.get());
        ASSERT_EQ(again.size(), stream.size());
        std::memset(stream.data() + 14 + 64, 0, 4);
        std::memset(again.data() + 14 + 64, 0, 4);
        EXPECT_EQ(again, stream);
    }
}

TEST(ImgStream, DamagedStreamsAreRefused)
{
    ImgImagePtr image(ImgCreate(IMG_TYPE_PAL16, 6, 4, 0, 0));
    fillPattern(image.get());
    ImgMaskPlane* plane = ImgCreateMaskPlane(6, 4);
    std::memset(plane->bytes, 1, size_t(plane->size));
    ImgSetMask(image.get(), plane);
    ImgSetSpanMask(image.get(), ImgCreateSpanMask(6, 4));
    const std::vector<BYTE> good = streamOf(image.get());
    ASSERT_FALSE(good.empty());
    ImgImagePtr check(readStream(good));
    ASSERT_TRUE(check);

    const DWORD maskAt = 14 + headerField(good, 14), spanAt = 14 + headerField(good, 15);
    auto put = [](std::vector<BYTE>& s, size_t at, DWORD value) { platform::LePut32(s.data() + at, value); };
    auto field = [&](int f, DWORD value) { return [=](std::vector<BYTE>& s) { put(s, 14 + 4 * f, value); }; };
    struct Case {
        const char* name;
        std::function<void(std::vector<BYTE>&)> damage;
    };
    const std::vector<Case> cases = {
        {"wrong signature", [](std::vector<BYTE>& s) { s[1] = 'X'; }},
        {"truncated file header", [](std::vector<BYTE>& s) { s.resize(10); }},
        {"truncated pixels", [](std::vector<BYTE>& s) { s.resize(14 + 68 + 60 + 10); }},
        {"truncated span rows", [](std::vector<BYTE>& s) { s.resize(s.size() - 1); }},
        {"unknown type", field(0, 2)},
        {"version 2", field(1, 2)},
        {"negative height", field(3, DWORD(-4))},
        {"huge width", field(2, 0x7FFFFFFF)},
        {"two planes", field(4, 2)},
        {"depth not of the type", field(5, 24)},
        {"row bytes too small", field(6, 2)},
        {"pixel bytes larger than the stream", field(7, 0x7FFFFFF0)},
        {"paletted without a table", field(11, 0)},
        {"table at another offset", field(11, 72)},
        {"pixels at another offset", field(12, 200)},
        {"DIB field set", field(13, 4)},
        {"mask at another offset", field(14, 3)},
        {"span mask at another offset", field(15, 9)},
        {"file pixel offset wrong", [&](std::vector<BYTE>& s) { put(s, 10, 143); }},
        {"total size wrong", [&](std::vector<BYTE>& s) { put(s, 2, DWORD(s.size() - 4)); }},
        {"table count above 16 for 4 bits", [](std::vector<BYTE>& s) { s[14 + 68 + 2] = 17; }},
        {"table count 0", [](std::vector<BYTE>& s) { s[14 + 68 + 2] = 0; }},
        {"table kind 9", [](std::vector<BYTE>& s) { s[14 + 68] = 9; }},
        {"mask of another width", [&](std::vector<BYTE>& s) { put(s, maskAt, 7); }},
        {"mask size not stride x height", [&](std::vector<BYTE>& s) { put(s, maskAt + 12, 1000); }},
        {"mask data slot not 4", [&](std::vector<BYTE>& s) { put(s, maskAt + 16, 0); }},
        {"span mask of another height", [&](std::vector<BYTE>& s) { put(s, spanAt + 4, 5); }},
        {"span block larger than the stream", [&](std::vector<BYTE>& s) { put(s, spanAt + 8, 1u << 30); }},
        {"span row size past the block", [&](std::vector<BYTE>& s) { put(s, spanAt + 20, 200); }},
        {"span row size 0", [&](std::vector<BYTE>& s) { put(s, spanAt + 20, 0); }},
        {"span runs past the width", [&](std::vector<BYTE>& s) { s[spanAt + 20 + 4] = 7; }},
    };
    for (const Case& c : cases) {
        std::vector<BYTE> damaged = good;
        c.damage(damaged);
        EXPECT_EQ(readStream(damaged), nullptr) << c.name;
    }
}

TEST(ImgStream, ShortWriteFails)
{
    ImgImagePtr image(ImgCreate(IMG_TYPE_RGB, 10, 10, 0, 0));
    fillPattern(image.get());
    std::vector<BYTE> small(100);
    MemoryFile file(small);
    EXPECT_FALSE(ImgWriteImage(file.get(), image.get()));
    ImgImagePtr onNothing(ImgCreateOnBits(IMG_TYPE_RGB, 10, 10, 0, 0, nullptr));
    std::vector<BYTE> big(1000);
    MemoryFile other(big);
    EXPECT_FALSE(ImgWriteImage(other.get(), onNothing.get()));
    // The header alone goes through for an image without pixels.
    EXPECT_TRUE(ImgWriteImageHeader(other.get(), onNothing.get()));
    EXPECT_EQ(other.position(), 82);
}

TEST(ImgBitmapInfo, HeadersByType)
{
    std::unique_ptr<BITMAPINFO, void (*)(void*)> bit(ImgMakeBitmapInfo(IMG_TYPE_BIT, 10, 10, nullptr), std::free);
    ASSERT_TRUE(bit);
    const BITMAPINFOHEADER& h = bit->bmiHeader;
    EXPECT_EQ(h.biSize, 40u);
    EXPECT_EQ(h.biSizeImage, 40u);
    EXPECT_EQ(h.biBitCount, 1);
    EXPECT_EQ(h.biClrUsed, 2u);
    EXPECT_EQ(h.biClrImportant, 2u);
    const BYTE* colours = reinterpret_cast<const BYTE*>(bit.get()) + 40;
    const BYTE blackWhite[8] = {0, 0, 0, 0, 255, 255, 255, 0};
    EXPECT_EQ(std::memcmp(colours, blackWhite, 8), 0);

    EXPECT_EQ(ImgMakeBitmapInfo(IMG_TYPE_QUAD, 10, 10, nullptr), nullptr);
    EXPECT_EQ(ImgMakeBitmapInfo(IMG_TYPE_RGB, -1, 10, nullptr), nullptr);

    std::unique_ptr<BITMAPINFO, void (*)(void*)> rgb(ImgMakeBitmapInfo(IMG_TYPE_RGB, 5, 3, nullptr), std::free);
    EXPECT_EQ(rgb->bmiHeader.biSizeImage, 48u);
    EXPECT_EQ(rgb->bmiHeader.biClrUsed, 0u);

    std::unique_ptr<BITMAPINFO, void (*)(void*)> grey(ImgMakeBitmapInfo(IMG_TYPE_GREY, 5, 3, nullptr), std::free);
    const BYTE* greys = reinterpret_cast<const BYTE*>(grey.get()) + 40;
    EXPECT_EQ(greys[4 * 200], 200);
    EXPECT_EQ(greys[4 * 200 + 2], 200);

    ImgImagePtr pal(ImgCreate(IMG_TYPE_PAL16, 7, 3, 0, 0));
    std::unique_ptr<BITMAPINFO, void (*)(void*)> fromImage(ImgMakeBitmapInfo(IMG_TYPE_PALETTED, 7, 3, pal.get()), std::free);
    EXPECT_EQ(fromImage->bmiHeader.biSizeImage, pal->pixelBytes);
    EXPECT_EQ(fromImage->bmiHeader.biClrUsed, 256u);
    const BYTE* entries = reinterpret_cast<const BYTE*>(fromImage.get()) + 40;
    EXPECT_EQ(entries[4 * 9 + 2], 255); // entry 9 is red
    EXPECT_EQ(entries[4 * 9], 0);
    EXPECT_EQ(entries[4 * 16 + 2], 0); // beyond the table: zero
}
