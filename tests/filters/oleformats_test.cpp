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
