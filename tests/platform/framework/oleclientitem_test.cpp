// Items embedded from other programs: the cached picture of the presentation stream in each
// format it may hold, drawn into a rectangle; damaged presentation streams give no picture
// (one case per defect); the copy of the storage is the item's own.
#include "platform/framework/oleclientitem.h"

#include "platform/framework/devicecontext.h"
#include "platform/gdi/metafile.h"
#include "platform/window/clipboard.h"
#include "tests/support/canvas.h"

#include <cstring>
#include <functional>
#include <string>

namespace {

constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kWhite = RGB(255, 255, 255);

void putDword(std::string& out, DWORD value)
{
    for (int i = 0; i < 4; ++i)
        out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

// A presentation stream of the format holding the data, with an extent of 1000 x 500.
std::string presentation(DWORD format, const std::string& data)
{
    std::string stream;
    putDword(stream, 0xFFFFFFFF);
    putDword(stream, format);
    putDword(stream, 4);
    for (DWORD v : {DWORD{DVASPECT_CONTENT}, DWORD{0xFFFFFFFF}, DWORD{0}, DWORD{0}, DWORD{1000}, DWORD{500}})
        putDword(stream, v);
    putDword(stream, static_cast<DWORD>(data.size()));
    return stream + data;
}

// An enhanced metafile filling its 40 x 40 picture in blue.
std::string blueEnhanced()
{
    HDC hdc = CreateEnhMetaFile(nullptr, nullptr, nullptr, nullptr);
    const RECT all = {0, 0, 40, 40};
    HBRUSH brush = CreateSolidBrush(kBlue);
    FillRect(hdc, &all, brush);
    DeleteObject(brush);
    HENHMETAFILE hMeta = CloseEnhMetaFile(hdc);
    std::string bits(GetEnhMetaFileBits(hMeta, 0, nullptr), '\0');
    GetEnhMetaFileBits(hMeta, static_cast<UINT>(bits.size()), reinterpret_cast<BYTE*>(bits.data()));
    DeleteEnhMetaFile(hMeta);
    return bits;
}

// A 2 x 2 packed DIB of 24 bits, all blue.
std::string blueDib()
{
    BITMAPINFOHEADER header = {};
    header.biSize = sizeof header;
    header.biWidth = 2;
    header.biHeight = 2;
    header.biPlanes = 1;
    header.biBitCount = 24;
    header.biCompression = BI_RGB;
    std::string dib(reinterpret_cast<const char*>(&header), sizeof header);
    for (int row = 0; row < 2; ++row)
        dib += std::string("\xFF\0\0\xFF\0\0\0\0", 8);
    return dib;
}

// A storage in memory holding the presentation stream.
IStorage* storageWith(const std::string& stream)
{
    ILockBytes* pBytes = nullptr;
    IStorage* pStorage = nullptr;
    EXPECT_EQ(S_OK, CreateILockBytesOnHGlobal(nullptr, TRUE, &pBytes));
    EXPECT_EQ(S_OK, StgCreateDocfileOnILockBytes(pBytes, STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, &pStorage));
    pBytes->Release();
    IStream* pStream = nullptr;
    EXPECT_EQ(S_OK, pStorage->CreateStream("\2OlePres000", STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, 0, &pStream));
    ULONG written = 0;
    pStream->Write(stream.data(), static_cast<ULONG>(stream.size()), &written);
    pStream->Release();
    return pStorage;
}

TEST(OleClientItem, TheCachedPictureFillsTheRectangle)
{
    struct Case {
        const char* name;
        std::string stream;
    };
    const Case cases[] = {
        {"enhanced metafile", presentation(CF_ENHMETAFILE, blueEnhanced())},
        {"DIB", presentation(CF_DIB, blueDib())},
    };
    for (const Case& c : cases) {
        IStorage* pStorage = storageWith(c.stream);
        COleClientItem item;
        ASSERT_TRUE(item.CreateFromStorage(pStorage)) << c.name;
        pStorage->Release();
        EXPECT_EQ(COleClientItem::loadedState, item.GetItemState());
        SIZE extent = {};
        ASSERT_TRUE(item.GetExtent(&extent)) << c.name;
        EXPECT_EQ(1000, extent.cx);
        EXPECT_EQ(500, extent.cy);
        Canvas canvas(60, 60);
        CDC dc;
        dc.Attach(canvas.dc());
        const RECT r = {10, 20, 50, 40};
        EXPECT_TRUE(item.Draw(&dc, &r)) << c.name;
        dc.Detach();
        EXPECT_EQ(kBlue, canvas.pixel(12, 22)) << c.name;
        EXPECT_EQ(kBlue, canvas.pixel(47, 37)) << c.name;
        EXPECT_EQ(kWhite, canvas.pixel(5, 30)) << c.name;
        EXPECT_EQ(kWhite, canvas.pixel(30, 45)) << c.name;
    }
}

// Presentation streams whose lengths lie give no picture, and the item still holds its
// storage to write back.
TEST(OleClientItem, DamagedPresentationsGiveNoPicture)
{
    const std::string good = presentation(CF_ENHMETAFILE, blueEnhanced());
    auto patched = [&](size_t at, DWORD value) {
        std::string s = good;
        std::memcpy(&s[at], &value, 4);
        return s;
    };
    std::string lyingDib = presentation(CF_DIB, blueDib());
    // The DIB claims 2000 rows.
    const DWORD rows = 2000;
    std::memcpy(&lyingDib[40 + 8], &rows, 4);
    struct Case {
        const char* name;
        std::string stream;
        bool picture; // GetExtent answers, but Draw fails
    };
    const Case cases[] = {
        {"empty stream", "", false},
        {"named clipboard format", patched(0, 5), false},
        {"target device beyond the stream", patched(8, 0x7FFFFFF0), false},
        {"target device shorter than its size field", patched(8, 2), false},
        {"data beyond the stream", patched(36, static_cast<DWORD>(good.size())), false},
        {"unknown format", patched(4, 2), false},
        {"cut before the data size", good.substr(0, 30), false},
        {"bits that are no metafile", presentation(CF_ENHMETAFILE, std::string(200, 'x')), true},
        {"DIB with more rows than bytes", lyingDib, true},
    };
    for (const Case& c : cases) {
        IStorage* pStorage = storageWith(c.stream);
        COleClientItem item;
        ASSERT_TRUE(item.CreateFromStorage(pStorage)) << c.name;
        pStorage->Release();
        SIZE extent = {};
        EXPECT_EQ(c.picture, item.GetExtent(&extent) != FALSE) << c.name;
        Canvas canvas(20, 20);
        CDC dc;
        dc.Attach(canvas.dc());
        const RECT r = {0, 0, 20, 20};
        EXPECT_FALSE(item.Draw(&dc, &r)) << c.name;
        dc.Detach();
        EXPECT_EQ(kWhite, canvas.pixel(10, 10)) << c.name;
        EXPECT_NE(nullptr, item.GetStorage()) << c.name;
    }
}

TEST(OleClientItem, AnItemWithoutStorageHasNothingToDraw)
{
    COleClientItem item;
    EXPECT_EQ(COleClientItem::emptyState, item.GetItemState());
    EXPECT_FALSE(item.CreateFromStorage(nullptr));
    SIZE extent = {};
    EXPECT_FALSE(item.GetExtent(&extent));
    COleClientItem clone;
    EXPECT_FALSE(clone.CreateCloneFrom(&item));
}

} // namespace
