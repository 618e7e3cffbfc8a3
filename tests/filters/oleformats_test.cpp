// The exchange helpers: the formats registered once, data offered on the clipboard and made only
// when a reader asks, and the "COLE" procedure that reads and writes a stream of a compound file.
#include "filters/oleformats.h"

#include "platform/system/globalmem.h"
#include "platform/system/paths.h"
#include "platform/window/window.h"
#include "tests/support/tempdir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

TEST(OleFormats, TheNineFormatsAreRegisteredOnce)
{
    OleRegisterFormats();
    std::vector<UINT> first;
    for (int i = 0; i < OLE_FORMAT_COUNT; ++i) first.push_back(OleGetFormat(static_cast<OleFormat>(i)));
    OleRegisterFormats();
    for (int i = 0; i < OLE_FORMAT_COUNT; ++i) {
        EXPECT_NE(first[static_cast<size_t>(i)], 0u) << i;
        EXPECT_EQ(OleGetFormat(static_cast<OleFormat>(i)), first[static_cast<size_t>(i)]) << i;
    }
    // The names are those the rest of the program and other programs use.
    EXPECT_EQ(OleGetFormat(OLE_FORMAT_FILE_NAME), RegisterClipboardFormat("FileName"));
    EXPECT_EQ(OleGetFormat(OLE_FORMAT_EXCHANGE32), RegisterClipboardFormat("Orvex 32-bit Presentation Exchange Data"));
    EXPECT_EQ(OleGetFormat(OLE_FORMAT_METAFILE), RegisterClipboardFormat("OrvexMetafile"));
    EXPECT_EQ(OleGetFormat(OLE_FORMAT_COUNT), 0u);
}

// What the renderer of the test was asked.
struct Renderer {
    std::vector<UINT> rendered;
    int released = 0;
    HGLOBAL kept = nullptr; // a block the renderer keeps (the clipboard gets a copy)
};

HGLOBAL textBlock(const char* text)
{
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, strlen(text) + 1);
    memcpy(GlobalLock(block), text, strlen(text) + 1);
    GlobalUnlock(block);
    return block;
}

HGLOBAL render(int flag, UINT format, void* userData, int* keep)
{
    auto* renderer = static_cast<Renderer*>(userData);
    if (flag == 1) {
        ++renderer->released;
        return nullptr;
    }
    renderer->rendered.push_back(format);
    if (format == CF_TEXT) {
        *keep = 1;
        return textBlock("given");
    }
    if (!renderer->kept) renderer->kept = textBlock("kept");
    *keep = 0;
    return renderer->kept;
}

std::string clipboardText(UINT format)
{
    std::string text;
    if (!OpenClipboard(nullptr)) return text;
    if (HANDLE data = GetClipboardData(format)) {
        text = static_cast<const char*>(GlobalLock(data));
        GlobalUnlock(data);
    }
    CloseClipboard();
    return text;
}

TEST(OleFormats, OfferedDataIsMadeWhenAReaderAsksAndReleasedWhenReplaced)
{
    Renderer renderer;
    const UINT own = OleGetFormat(OLE_FORMAT_EXCHANGE32);
    const UINT formats[] = {CF_TEXT, own};
    ASSERT_TRUE(OleSetClipboardData(formats, 2, &renderer, &render));
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
    EXPECT_TRUE(IsClipboardFormatAvailable(own));
    EXPECT_TRUE(renderer.rendered.empty());
    EXPECT_EQ(clipboardText(own), "kept");
    EXPECT_EQ(clipboardText(CF_TEXT), "given");
    // Each format is made once; the clipboard keeps what it got.
    EXPECT_EQ(clipboardText(own), "kept");
    EXPECT_EQ(renderer.rendered, (std::vector<UINT>{own, CF_TEXT}));
    EXPECT_EQ(renderer.released, 0);
    // Another owner's data replaces the offer, whose renderer is told.
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    SetClipboardData(CF_TEXT, textBlock("other"));
    CloseClipboard();
    EXPECT_EQ(renderer.released, 1);
    EXPECT_EQ(clipboardText(CF_TEXT), "other");
    GlobalFree(renderer.kept);
    // An offer without formats is refused and released at once.
    Renderer refused;
    EXPECT_FALSE(OleSetClipboardData(formats, 0, &refused, &render));
    EXPECT_EQ(refused.released, 1);
}

// The data object behind an offer: data the renderer keeps is lent (the medium names the object,
// which stays until the medium is released), data it hands over is the reader's; only the format
// decides whether it is offered; the renderer hears once, at the last release, that its data
// is offered no more.
TEST(OleDataObject, LendsKeptDataAndHandsOverGivenData)
{
    Renderer renderer;
    const UINT own = OleGetFormat(OLE_FORMAT_EXCHANGE32);
    const UINT formats[] = {CF_TEXT, own};
    IDataObject* data = OleCreateDataObject(formats, 2, &renderer, &render);
    ASSERT_NE(data, nullptr);
    FORMATETC asked;
    asked.cfFormat = static_cast<CLIPFORMAT>(own);
    STGMEDIUM lent;
    ASSERT_EQ(data->GetData(&asked, &lent), S_OK);
    EXPECT_EQ(lent.hData, renderer.kept);
    EXPECT_EQ(lent.pUnkForRelease, static_cast<IUnknown*>(data));
    asked.cfFormat = CF_TEXT;
    STGMEDIUM given;
    ASSERT_EQ(data->GetData(&asked, &given), S_OK);
    EXPECT_EQ(given.pUnkForRelease, nullptr);
    // The aspect and medium asked for do not matter; another format is not offered.
    asked.dwAspect = DVASPECT_ICON;
    asked.tymed = TYMED_GDI;
    EXPECT_EQ(data->QueryGetData(&asked), S_OK);
    asked.cfFormat = CF_DIB;
    EXPECT_EQ(data->QueryGetData(&asked), DV_E_FORMATETC);
    STGMEDIUM none;
    EXPECT_EQ(data->GetData(&asked, &none), DV_E_FORMATETC);
    EXPECT_EQ(data->SetData(CF_TEXT, nullptr, FALSE), E_NOTIMPL);
    // The lent medium holds the object past the caller's release.
    data->Release();
    EXPECT_EQ(renderer.released, 0);
    ReleaseStgMedium(&lent);
    EXPECT_EQ(renderer.released, 1);
    ReleaseStgMedium(&given);
    GlobalFree(renderer.kept);

    // Without user data nothing is given, and nobody is told.
    IDataObject* empty = OleCreateDataObject(formats, 2, nullptr, &render);
    asked.cfFormat = CF_TEXT;
    EXPECT_EQ(empty->GetData(&asked, &none), DV_E_FORMATETC);
    empty->Release();
    EXPECT_EQ(OleCreateDataObject(formats, 2, &renderer, nullptr), nullptr);
}

// The formats are enumerated for reading only; Next copies what is left and says when it ran
// short, Skip likewise, Reset starts over, a clone goes on from the same place; AddRef answers
// the count before it rose; every enumerator goes when released.
TEST(OleDataObject, EnumeratesItsFormats)
{
    Renderer renderer;
    const UINT formats[] = {CF_TEXT, CF_DIB, CF_METAFILEPICT};
    IDataObject* data = OleCreateDataObject(formats, 3, &renderer, &render);
    ASSERT_NE(data, nullptr);
    const int nLive = OleLiveFormatEnumerators();
    IEnumFORMATETC* set = nullptr;
    EXPECT_EQ(data->EnumFormatEtc(DATADIR_SET, &set), E_FAIL);
    EXPECT_EQ(set, nullptr);
    IEnumFORMATETC* formatsOf = nullptr;
    ASSERT_EQ(data->EnumFormatEtc(DATADIR_GET, &formatsOf), S_OK);
    EXPECT_EQ(OleLiveFormatEnumerators(), nLive + 1);
    EXPECT_EQ(formatsOf->AddRef(), 1u);
    EXPECT_EQ(formatsOf->Release(), 1u);
    FORMATETC got[4];
    ULONG fetched = 0;
    EXPECT_EQ(formatsOf->Next(2, got, &fetched), S_OK);
    EXPECT_EQ(fetched, 2u);
    EXPECT_EQ(got[0].cfFormat, CF_TEXT);
    EXPECT_EQ(got[1].cfFormat, CF_DIB);
    IEnumFORMATETC* clone = nullptr;
    ASSERT_EQ(formatsOf->Clone(&clone), S_OK);
    EXPECT_EQ(formatsOf->Next(4, got, &fetched), S_FALSE);
    EXPECT_EQ(fetched, 1u);
    EXPECT_EQ(got[0].cfFormat, CF_METAFILEPICT);
    EXPECT_EQ(clone->Next(1, got, nullptr), S_OK);
    EXPECT_EQ(got[0].cfFormat, CF_METAFILEPICT);
    EXPECT_EQ(formatsOf->Next(1, nullptr, nullptr), E_INVALIDARG);
    EXPECT_EQ(formatsOf->Reset(), S_OK);
    EXPECT_EQ(formatsOf->Skip(2), S_OK);
    EXPECT_EQ(formatsOf->Skip(2), S_FALSE);
    EXPECT_EQ(formatsOf->Next(1, got, &fetched), S_FALSE);
    EXPECT_EQ(fetched, 0u);
    clone->Release();
    formatsOf->Release();
    EXPECT_EQ(OleLiveFormatEnumerators(), nLive);
    data->Release();
    EXPECT_EQ(renderer.released, 1);
}

class StreamIOTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_file = platform::PathFromHost(testing_support::TestTempDir() + "/stream.stg");
        ASSERT_EQ(StgCreateDocfile(m_file.c_str(), STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0,
                                   &m_storage),
                  S_OK);
    }
    void TearDown() override
    {
        if (m_storage) m_storage->Release();
    }
    std::string m_file;
    IStorage* m_storage = nullptr;
};

TEST_F(StreamIOTest, AStreamIsWrittenAndReadAsAFile)
{
    OleInstallStreamIO();
    OleInstallStreamIO();
    OleRemoveStreamIO();
    // One use is left: the procedure stays.
    const FOURCC code = mmioFOURCC('C', 'O', 'L', 'E');
    EXPECT_NE(mmioInstallIOProc(code, nullptr, MMIO_FINDPROC), nullptr);
    std::string bytes(3000, '\0');
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 13);
    HMMIO out = OleOpenStreamFile(m_storage, "Contents", MMIO_CREATE | MMIO_READWRITE | MMIO_EXCLUSIVE);
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(mmioWrite(out, bytes.data(), static_cast<LONG>(bytes.size())), static_cast<LONG>(bytes.size()));
    EXPECT_EQ(mmioSeek(out, 1000, SEEK_SET), 1000);
    char part[10] = {};
    EXPECT_EQ(mmioRead(out, part, sizeof part), static_cast<LONG>(sizeof part));
    EXPECT_EQ(std::string(part, sizeof part), bytes.substr(1000, sizeof part));
    EXPECT_EQ(mmioClose(out, 0), 0u);
    // Read back from the start; a stream that is not there does not open.
    HMMIO in = OleOpenStreamFile(m_storage, "Contents", MMIO_READ | MMIO_EXCLUSIVE);
    ASSERT_NE(in, nullptr);
    std::string read(bytes.size() + 10, '\0');
    EXPECT_EQ(mmioRead(in, read.data(), static_cast<LONG>(read.size())), static_cast<LONG>(bytes.size()));
    EXPECT_EQ(read.substr(0, bytes.size()), bytes);
    mmioClose(in, 0);
    EXPECT_EQ(OleOpenStreamFile(m_storage, "Missing", MMIO_READ | MMIO_EXCLUSIVE), nullptr);
    OleRemoveStreamIO();
    EXPECT_EQ(mmioInstallIOProc(code, nullptr, MMIO_FINDPROC), nullptr);
    EXPECT_EQ(OleOpenStreamFile(m_storage, "Contents", MMIO_READ | MMIO_EXCLUSIVE), nullptr);
}

} // namespace
