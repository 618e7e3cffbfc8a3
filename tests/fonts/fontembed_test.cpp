// Installing embedded fonts: a resource captured from Liberation Serif, renamed to a face this
// machine lacks, installed for the process, drawn like the original, and released again.
#include "fonts/fontembed.h"
#include "tests/fonts/capture_fixture.h"

#include "platform/gdi/font.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/text.h"
#include "platform/system/files.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace fonttest {
namespace {

// Every occurrence of a name in the resource (its face name and font ID) replaced by another
// of the same length: the resource stays whole.
void rename(std::vector<uint8_t>* resource, const std::string& from, const std::string& to)
{
    ASSERT_EQ(from.size(), to.size());
    auto at = resource->begin();
    int replaced = 0;
    while ((at = std::search(at, resource->end(), from.begin(), from.end())) != resource->end()) {
        std::copy(to.begin(), to.end(), at);
        ++replaced;
    }
    ASSERT_GT(replaced, 0);
}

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

class FontEmbedTest : public InstalledFontTest {};

TEST_F(FontEmbedTest, EmbeddedFaceIsInstalledForTheProcessAndReleased)
{
    int result = -1;
    std::vector<uint8_t> resource = capture("Liberation Serif", {'A', 'g'}, &result);
    ASSERT_EQ(result, kFcOk);
    rename(&resource, "Liberation Serif", "Liberation Xerif");
    ASSERT_NE(draw("Liberation Xerif").face, "Liberation Xerif") << "the face is not on this machine";

    int error = -1;
    const MemHandle installed = FontEmbedInstallFont(resource.data(), static_cast<uint32_t>(resource.size()), &error);
    ASSERT_NE(installed, 0u);
    EXPECT_EQ(error, kFeOk);
    const auto* record = static_cast<const FontEmbedInstalled*>(MemLock(installed, 0));
    EXPECT_EQ(record->alreadyPresent, 0);
    EXPECT_STREQ(record->face, "Liberation Xerif");
    const std::string file = record->ttfPath;
    EXPECT_NE(GetFileAttributes(file.c_str()), INVALID_FILE_ATTRIBUTES);

    // The installed face draws what the original draws. The original's own hinting moves some
    // edges by a pixel, so every inked pixel of one must lie next to ink of the other.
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
    EXPECT_EQ(strays(original, embedded), 0);
    EXPECT_EQ(strays(embedded, original), 0);
    EXPECT_GT(std::count_if(embedded.pixels.begin(), embedded.pixels.end(),
                            [](DWORD p) { return (p & 0xFFFFFF) != 0xFFFFFF; }),
              100);

    EXPECT_EQ(FontEmbedReleaseFont(installed), kFeOk);
    EXPECT_NE(draw("Liberation Xerif").face, "Liberation Xerif") << "released";
    EXPECT_EQ(GetFileAttributes(file.c_str()), INVALID_FILE_ATTRIBUTES) << "its file deleted";
    EXPECT_EQ(FontEmbedReleaseFont(installed), kFeBadRecord);
}

TEST_F(FontEmbedTest, FacesThatArePresentOrResourcesThatAreDamaged)
{
    int result = -1;
    std::vector<uint8_t> resource = capture("Liberation Serif", {'A'}, &result);
    ASSERT_EQ(result, kFcOk);
    int error = -1;
    const MemHandle present = FontEmbedInstallFont(resource.data(), static_cast<uint32_t>(resource.size()), &error);
    ASSERT_NE(present, 0u);
    EXPECT_EQ(static_cast<const FontEmbedInstalled*>(MemLock(present, 0))->alreadyPresent, 1);
    EXPECT_EQ(FontEmbedReleaseFont(present), kFeOk);

    resource[5] = 9; // version 9
    EXPECT_EQ(FontEmbedInstallFont(resource.data(), static_cast<uint32_t>(resource.size()), &error), 0u);
    EXPECT_EQ(error, kFeBadResource);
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
