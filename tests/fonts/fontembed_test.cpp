// Installing embedded fonts: a resource captured from Liberation Serif, renamed to a face this
// machine lacks, installed for the process, drawn like the original, and released again.
#include "fonts/fontembed.h"
#include "fonts/fontplayer.h"
#include "tests/fonts/capture_fixture.h"

#include "platform/gdi/font.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/text.h"
#include "platform/system/files.h"
#include "platform/system/paths.h"
#include "tests/support/tempdir.h"

#include <cstdio>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace fonttest {
namespace {

// The face a request for a name gets, and the pixels of "Ag" drawn in it at 40 pixels.
struct Drawn {
    std::string face;
    std::vector<DWORD> pixels;
};

Drawn draw(const char* face)
{
    FaceContext context(face, 40);
    Drawn drawn;
    char selected[LF_FACESIZE] = {};
    GetTextFace(context.dc(), LF_FACESIZE, selected);
    drawn.face = selected;
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = 80;
    info.bmiHeader.biHeight = -60;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(context.dc(), &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(context.dc(), bitmap);
    PatBlt(context.dc(), 0, 0, 80, 60, WHITENESS);
    TextOut(context.dc(), 5, 5, "Ag", 2);
    const auto* p = static_cast<const DWORD*>(bits);
    drawn.pixels.assign(p, p + 80 * 60);
    SelectObject(context.dc(), old);
    DeleteObject(bitmap);
    return drawn;
}

// The resource in a memory block of its own.
MemHandle memoryOf(const std::vector<uint8_t>& resource)
{
    const MemHandle block = MemAlloc(0, 0, static_cast<DWORD>(resource.size()));
    std::memcpy(MemLock(block, 0), resource.data(), resource.size());
    return block;
}

// Adds a resource from a memory block.
MemHandle addFromMemory(MemHandle workspace, const std::vector<uint8_t>& resource)
{
    FontEmbedSource source = {};
    source.memory = memoryOf(resource);
    const MemHandle added =
        FontEmbedAddResource(workspace, kFeSourceMemory, &source, static_cast<uint32_t>(resource.size()));
    MemFree(source.memory);
    return added;
}

class FontEmbedTest : public InstalledFontTest {
protected:
    void SetUp() override
    {
        InstalledFontTest::SetUp();
        workspace = FontEmbedOpenWorkspace(nullptr);
        ASSERT_NE(workspace, 0u);
    }
    void TearDown() override
    {
        EXPECT_EQ(FontEmbedCloseWorkspace(workspace), kFeOk);
        InstalledFontTest::TearDown();
    }
    MemHandle workspace = 0;
};

TEST_F(FontEmbedTest, EmbeddedFaceIsInstalledForTheProcessAndReleased)
{
    int result = -1;
    std::vector<uint8_t> resource = capture("Liberation Serif", {'A', 'g'}, &result);
    ASSERT_EQ(result, kFcOk);
    rename(&resource, "Liberation Serif", "Liberation Xerif");
    ASSERT_NE(draw("Liberation Xerif").face, "Liberation Xerif") << "the face is not on this machine";

    const MemHandle added = addFromMemory(workspace, resource);
    ASSERT_NE(added, 0u);
    const MemHandle installed = FontEmbedInstallFont(workspace, added, nullptr);
    ASSERT_NE(installed, 0u);
    EXPECT_EQ(FontEmbedGetError(workspace), kFeOk);
    const auto* record = static_cast<const FontEmbedInstalled*>(MemLock(installed, 0));
    EXPECT_EQ(record->alreadyPresent, 0);
    EXPECT_EQ(record->useCount, 1);
    EXPECT_STREQ(record->face, "Liberation Xerif");
    const std::string file = record->ttfPath;
    EXPECT_NE(GetFileAttributes(file.c_str()), INVALID_FILE_ATTRIBUTES);

    // The installed face draws what the original draws. The original's own hinting and the
    // built face's hints from the recorded stems and alignment zones each move some edges by a
    // pixel, so inked pixels of one lie next to ink of the other but for a few two pixels off.
    const Drawn embedded = draw("Liberation Xerif");
    EXPECT_EQ(embedded.face, "Liberation Xerif");
    const Drawn original = draw("Liberation Serif");
    auto inkAt = [](const Drawn& d, int x, int y) {
        return x >= 0 && y >= 0 && x < 80 && y < 60 && (d.pixels[static_cast<size_t>(y * 80 + x)] & 0xFFFFFF) != 0xFFFFFF;
    };
    auto strays = [&inkAt](const Drawn& a, const Drawn& b) {
        int count = 0;
        for (int y = 0; y < 60; ++y)
            for (int x = 0; x < 80; ++x) {
                bool near = false;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx)
                        near = near || inkAt(b, x + dx, y + dy);
                count += inkAt(a, x, y) && !near ? 1 : 0;
            }
        return count;
    };
    EXPECT_LE(strays(original, embedded), 3);
    EXPECT_LE(strays(embedded, original), 3);
    EXPECT_GT(std::count_if(embedded.pixels.begin(), embedded.pixels.end(),
                            [](DWORD p) { return (p & 0xFFFFFF) != 0xFFFFFF; }),
              100);

    // The same font installed again shares the record, with a new file; the first release
    // leaves it installed, the second removes it and its file.
    EXPECT_EQ(FontEmbedInstallFont(workspace, added, nullptr), installed);
    record = static_cast<const FontEmbedInstalled*>(MemLock(installed, 0));
    EXPECT_EQ(record->useCount, 2);
    const std::string second = record->ttfPath;
    EXPECT_NE(GetFileAttributes(second.c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(FontEmbedReleaseFont(workspace, installed), kFeOk);
    EXPECT_EQ(draw("Liberation Xerif").face, "Liberation Xerif") << "one use left";
    EXPECT_EQ(FontEmbedReleaseFont(workspace, installed), kFeOk);
    EXPECT_NE(draw("Liberation Xerif").face, "Liberation Xerif") << "released";
    EXPECT_EQ(GetFileAttributes(second.c_str()), INVALID_FILE_ATTRIBUTES) << "its file deleted";
    EXPECT_EQ(FontEmbedReleaseFont(workspace, installed), kFeOk);
    EXPECT_EQ(FontEmbedGetError(workspace), kFeBadRecord);
}

TEST_F(FontEmbedTest, FacesThatArePresentOrResourcesThatAreDamaged)
{
    int result = -1;
    std::vector<uint8_t> resource = capture("Liberation Serif", {'A'}, &result);
    ASSERT_EQ(result, kFcOk);
    const MemHandle added = addFromMemory(workspace, resource);
    const MemHandle present = FontEmbedInstallFont(workspace, added, nullptr);
    ASSERT_NE(present, 0u);
    EXPECT_EQ(static_cast<const FontEmbedInstalled*>(MemLock(present, 0))->alreadyPresent, 1);
    EXPECT_EQ(static_cast<const FontEmbedInstalled*>(MemLock(present, 0))->ttfPath[0], '\0') << "no file";
    EXPECT_EQ(FontEmbedReleaseFont(workspace, present), kFeOk);
    EXPECT_EQ(FontEmbedInstallFont(workspace, added, "no such font id"), 0u);
    EXPECT_EQ(FontEmbedGetError(workspace), kFeBadResource);

    std::vector<uint8_t> damaged = resource;
    damaged[5] = 9; // version 9
    EXPECT_EQ(addFromMemory(workspace, damaged), 0u);
    EXPECT_EQ(FontEmbedGetError(workspace), kFeBadResource);
    EXPECT_EQ(FontEmbedGetResourceCount(workspace), 1);
}

// A reader that hands out a resource's bytes in order and counts its calls.
struct Stream {
    const std::vector<uint8_t>* bytes;
    size_t position = 0;
};

int readStream(void* data, uint32_t, uint8_t* destination, uint32_t count)
{
    auto& stream = *static_cast<Stream*>(data);
    if (count > stream.bytes->size() - stream.position)
        return 1;
    std::memcpy(destination, stream.bytes->data() + stream.position, count);
    stream.position += count;
    return 0;
}

TEST_F(FontEmbedTest, ResourcesFromEverySourceAndTheirPlayer)
{
    int result = -1;
    const std::vector<uint8_t> sans = capture("Liberation Sans", {'A'}, &result);
    ASSERT_EQ(result, kFcOk);
    const std::vector<uint8_t> serif = capture("Liberation Serif", {'B'}, &result);
    ASSERT_EQ(result, kFcOk);

    // Through a reader, which is asked for exactly the resource's bytes.
    Stream stream{&sans};
    FontEmbedSource source = {};
    source.reader = readStream;
    source.readerData = &stream;
    const MemHandle first = FontEmbedAddResource(workspace, kFeSourceReader, &source, 0);
    ASSERT_NE(first, 0u);
    EXPECT_EQ(stream.position, sans.size());
    ASSERT_EQ(FontEmbedOpenPlayer(workspace), kFpOk);
    ASSERT_NE(FontEmbedGetPlayer(workspace), nullptr);
    EXPECT_EQ(FontPlayerGetFontCount(FontEmbedGetPlayer(workspace)), 1);

    // From a memory block: the player is dropped and opens again over both.
    const MemHandle second = addFromMemory(workspace, serif);
    ASSERT_NE(second, 0u);
    EXPECT_EQ(FontEmbedGetPlayer(workspace), nullptr);
    ASSERT_EQ(FontEmbedOpenPlayer(workspace), kFpOk);
    EXPECT_EQ(FontPlayerGetFontCount(FontEmbedGetPlayer(workspace)), 2);
    FontEmbedFontInfo info = {};
    ASSERT_EQ(FontPlayerSetFont(FontEmbedGetPlayer(workspace), 1), kFpOk);
    ASSERT_EQ(FontEmbedGetFontInfo(FontEmbedGetPlayer(workspace), &info), kFpOk);
    EXPECT_STREQ(info.face, "Liberation Serif");
    EXPECT_EQ(info.weight, 400);
    EXPECT_GT(info.ascent, 0);

    // From a file, behind 10 bytes of something else.
    const std::string path = testing_support::TestTempDir() + "/resource.bin";
    {
        std::vector<uint8_t> bytes(10, 0xEE);
        bytes.insert(bytes.end(), sans.begin(), sans.end());
        FILE* f = fopen(path.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        fwrite(bytes.data(), 1, bytes.size(), f);
        fclose(f);
    }
    source = {};
    source.file = CreateFile(platform::PathFromHost(path).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(source.file, INVALID_HANDLE_VALUE);
    const MemHandle third = FontEmbedAddResource(workspace, kFeSourceFile, &source, 10);
    CloseHandle(source.file);
    ASSERT_NE(third, 0u);

    // Removing the first renumbers the others.
    EXPECT_EQ(FontEmbedRemoveResource(workspace, first), kFeOk);
    EXPECT_EQ(FontEmbedGetResourceCount(workspace), 2);
    EXPECT_EQ(FontEmbedGetResourceIndex(second), 0);
    EXPECT_EQ(FontEmbedGetResourceIndex(third), 1);
    EXPECT_EQ(FontEmbedGetResource(workspace, 1), third);
    EXPECT_EQ(FontEmbedRemoveResource(workspace, first), kFeBadResource);

    // A header that promises more than the source holds, a block shorter than its size.
    std::vector<uint8_t> cut(sans.begin(), sans.end() - 1);
    Stream shortStream{&cut};
    source = {};
    source.reader = readStream;
    source.readerData = &shortStream;
    EXPECT_EQ(FontEmbedAddResource(workspace, kFeSourceReader, &source, 0), 0u);
    EXPECT_EQ(FontEmbedGetError(workspace), kFeAddFailed);
    source = {};
    source.memory = memoryOf(cut);
    EXPECT_EQ(FontEmbedAddResource(workspace, kFeSourceMemory, &source, static_cast<uint32_t>(sans.size())), 0u);
    EXPECT_EQ(FontEmbedGetError(workspace), kFeBadResource);
    MemFree(source.memory);
    EXPECT_EQ(FontEmbedGetResourceCount(workspace), 2);

    // Handles that are no workspace.
    EXPECT_EQ(FontEmbedGetError(second), kFeBadWorkspace);
    EXPECT_EQ(FontEmbedRemoveResource(0, second), kFeBadWorkspace);
    EXPECT_EQ(FontEmbedAddResource(second, kFeSourceReader, &source, 0), 0u);
    EXPECT_EQ(FontEmbedCloseWorkspace(second), kFeBadWorkspace);
    EXPECT_EQ(FontEmbedInstallFont(second, second, nullptr), 0u);
    EXPECT_EQ(FontEmbedReleaseFont(0, second), kFeBadWorkspace);
}

// The writer takes the whole resource, whose header gives its length; a writer that takes less
// fails the font.
TEST_F(FontEmbedTest, WrittenResourceCarriesItsLength)
{
    struct Sink {
        std::vector<uint8_t> bytes;
        int32_t shortBy = 0;
    };
    auto write = [](void* data, const uint8_t* bytes, int32_t count) -> int32_t {
        auto& sink = *static_cast<Sink*>(data);
        sink.bytes.insert(sink.bytes.end(), bytes, bytes + count);
        return count - sink.shortBy;
    };
    FontEmbedContext context = FontEmbedCreateContext();
    ASSERT_NE(context, 0u);
    FaceContext face("Liberation Sans", 40);
    Sink whole;
    ASSERT_EQ(FontEmbedWriteFont(context, face.dc(), write, &whole), kFeOk);
    uint32_t length = 0;
    ASSERT_EQ(FontEmbedResourceLength(whole.bytes.data(), static_cast<uint32_t>(whole.bytes.size()), &length), kFeOk);
    EXPECT_EQ(length, whole.bytes.size());
    EXPECT_EQ(FontEmbedResourceLength(whole.bytes.data(), length - 1, &length), kFeBadResource);
    EXPECT_EQ(length, 0u);

    Sink shortSink;
    shortSink.shortBy = 1;
    EXPECT_EQ(FontEmbedWriteFont(context, face.dc(), write, &shortSink), kFeWriteFailed);
    EXPECT_EQ(FontEmbedFreeContext(context), 0);
    EXPECT_EQ(FontEmbedFreeContext(0), 0);
}

} // namespace
} // namespace fonttest
