// The SDL backend's bridge to the host clipboard for text, on SDL's offscreen video driver
// (which keeps the clipboard text within SDL).
#include "platform/display/display.h"
#include "platform/system/globalmem.h"
#include "platform/window/clipboard.h"
#include "platform/window/display.h"

#include <SDL.h>
#include <gtest/gtest.h>
// gcc says it builds with AddressSanitizer by a macro, clang by a feature.
#if defined(__SANITIZE_ADDRESS__)
#define CLIPBOARD_TEST_LEAK_CHECK 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define CLIPBOARD_TEST_LEAK_CHECK 1
#endif
#endif
#if defined(CLIPBOARD_TEST_LEAK_CHECK)
#include <sanitizer/lsan_interface.h>
#endif

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

class SdlClipboard : public ::testing::Test {
protected:
    void SetUp() override
    {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        // The offscreen driver brings up the system's GL libraries, and SDL unloads them at
        // shutdown with what they allocated still held in their own data: not a leak of ours.
        // Unloaded, the library has no name left that a suppression could match.
#if defined(CLIPBOARD_TEST_LEAK_CHECK)
        __lsan_disable();
#endif
        bool bStarted = platform::DisplayUse("sdl");
#if defined(CLIPBOARD_TEST_LEAK_CHECK)
        __lsan_enable();
#endif
        if (!bStarted)
            GTEST_SKIP() << "SDL's offscreen driver is not available";
    }
    void TearDown() override
    {
        platform::DisplayShutdown();
        unsetenv("SDL_VIDEODRIVER");
    }
};

TEST_F(SdlClipboard, TextGoesBothWaysAsUtf8WithHostLineEnds)
{
    const char ansi[] = "caf\xE9 \x80\r\nend";
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, sizeof(ansi));
    std::memcpy(GlobalLock(h), ansi, sizeof(ansi));
    GlobalUnlock(h);
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    SetClipboardData(CF_TEXT, h);
    CloseClipboard();
    char* host = SDL_GetClipboardText();
    EXPECT_STREQ(host, "caf\xC3\xA9 \xE2\x82\xAC\nend");
    SDL_free(host);

    // Another program's text, once the backend hears of the change.
    SDL_SetClipboardText("na\xC3\xAFve\nline");
    platform::ClipboardHostChanged();
    ASSERT_TRUE(OpenClipboard(nullptr));
    HANDLE data = GetClipboardData(CF_TEXT);
    ASSERT_NE(data, nullptr);
    EXPECT_STREQ(static_cast<const char*>(GlobalLock(data)), "na\xEFve\r\nline");
    GlobalUnlock(data);
    CloseClipboard();
}

} // namespace
