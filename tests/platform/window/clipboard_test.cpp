// The clipboard: registered formats on the shared atoms, opening and ownership with
// WM_DESTROYCLIPBOARD, freeing of the handles it owns, delayed rendering, and the text formats
// made from one another.
#include "wintest.h"

#include "platform/system/codepage.h"
#include "platform/system/globalmem.h"
#include "platform/window/clipboard.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

HGLOBAL block(const void* bytes, size_t size)
{
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, size);
    std::memcpy(GlobalLock(h), bytes, size);
    GlobalUnlock(h);
    return h;
}

HGLOBAL textBlock(const std::string& text)
{
    return block(text.c_str(), text.size() + 1);
}

bool isFreed(HGLOBAL h)
{
    return GlobalSize(h) == 0 && GetLastError() == ERROR_INVALID_HANDLE;
}

// The bytes of a clipboard block up to its first terminator of `unit` bytes.
std::string bytesOf(HANDLE h, size_t unit)
{
    const auto* p = static_cast<const char*>(GlobalLock(h));
    if (!p)
        return "<none>";
    size_t size = GlobalSize(h), n = 0;
    while (n + unit <= size && std::memcmp(p + n, "\0\0", unit) != 0)
        n += unit;
    std::string s(p, n);
    GlobalUnlock(h);
    return s;
}

std::string utf16Bytes(const std::u16string& s)
{
    return std::string(reinterpret_cast<const char*>(s.data()), s.size() * 2);
}

class ClipboardTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        a = create(WS_OVERLAPPED, 0, 0, 50, 50);
        b = create(WS_OVERLAPPED, 60, 0, 50, 50);
        ASSERT_TRUE(OpenClipboard(nullptr));
        EmptyClipboard();
        CloseClipboard();
        clearLog();
    }
    void TearDown() override
    {
        if (GetOpenClipboardWindow() || OpenClipboard(nullptr))
            CloseClipboard();
        WindowTest::TearDown();
    }
    // Puts `data` under `format` as the owner `owner`.
    static void put(HWND owner, UINT format, HANDLE data)
    {
        ASSERT_TRUE(OpenClipboard(owner));
        ASSERT_TRUE(EmptyClipboard());
        SetClipboardData(format, data);
        ASSERT_TRUE(CloseClipboard());
    }
    static std::vector<UINT> enumerated()
    {
        std::vector<UINT> formats;
        EXPECT_TRUE(OpenClipboard(nullptr));
        for (UINT f = EnumClipboardFormats(0); f; f = EnumClipboardFormats(f))
            formats.push_back(f);
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(NO_ERROR));
        CloseClipboard();
        return formats;
    }

    HWND a = nullptr;
    HWND b = nullptr;
};

TEST_F(ClipboardTest, RegisteredFormatsShareTheAtomsOfRegisteredMessages)
{
    UINT exchange = RegisterClipboardFormat("Orvex 32-bit Presentation Exchange Data");
    EXPECT_GE(exchange, 0xC000u);
    EXPECT_LE(exchange, 0xFFFFu);
    EXPECT_EQ(RegisterWindowMessage("Orvex 32-bit Presentation Exchange Data"), exchange);
    EXPECT_EQ(RegisterClipboardFormat("ORVEX 32-BIT presentation exchange data"), exchange);
    UINT message = RegisterWindowMessage("Orvex Vistelle Slide Selection");
    EXPECT_EQ(RegisterClipboardFormat("Orvex Vistelle Slide Selection"), message);
    EXPECT_NE(RegisterClipboardFormat("Rich Text Format"), exchange);

    char name[64];
    EXPECT_EQ(GetClipboardFormatName(exchange, name, sizeof(name)), 39);
    EXPECT_STREQ(name, "Orvex 32-bit Presentation Exchange Data");
    EXPECT_EQ(GetClipboardFormatName(exchange, name, 6), 5);
    EXPECT_STREQ(name, "Orvex");
    // Standard formats have no name.
    EXPECT_EQ(GetClipboardFormatName(CF_TEXT, name, sizeof(name)), 0);
    EXPECT_EQ(GetClipboardFormatName(0xFFFF, name, sizeof(name)), 0);

    SetLastError(0);
    EXPECT_EQ(RegisterClipboardFormat(nullptr), 0u);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    EXPECT_EQ(RegisterClipboardFormat(""), 0u);
}

TEST_F(ClipboardTest, OnlyTheWindowThatOpenedItUsesTheClipboard)
{
    ASSERT_TRUE(OpenClipboard(a));
    EXPECT_EQ(GetOpenClipboardWindow(), a);
    EXPECT_FALSE(OpenClipboard(b));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    EXPECT_FALSE(OpenClipboard(nullptr));
    EXPECT_TRUE(OpenClipboard(a)); // again by the same window
    EXPECT_TRUE(CloseClipboard());
    EXPECT_EQ(GetOpenClipboardWindow(), nullptr);
    EXPECT_TRUE(OpenClipboard(b));
    EXPECT_TRUE(CloseClipboard());

    EXPECT_FALSE(OpenClipboard(reinterpret_cast<HWND>(0x7777)));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
}

TEST_F(ClipboardTest, CallsNeedingAnOpenClipboardFailWhenItIsClosed)
{
    HGLOBAL h = textBlock("kept");
    struct {
        const char* call;
        bool failed;
    } cases[] = {
        {"CloseClipboard", CloseClipboard() == FALSE},
        {"EmptyClipboard", EmptyClipboard() == FALSE},
        {"SetClipboardData", SetClipboardData(CF_TEXT, h) == nullptr},
        {"GetClipboardData", GetClipboardData(CF_TEXT) == nullptr},
        {"EnumClipboardFormats", EnumClipboardFormats(0) == 0},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(c.failed) << c.call;
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLIPBOARD_NOT_OPEN));
    // A refused handle stays the caller's.
    EXPECT_EQ(GlobalSize(h), 5u);
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_TEXT));
    GlobalFree(h);
}

TEST_F(ClipboardTest, EmptyingTellsThePreviousOwnerAndFreesWhatItOwned)
{
    UINT format = RegisterClipboardFormat("Orvex Graphic Objects");
    HGLOBAL first = block("abc", 3);
    put(a, format, first);
    EXPECT_EQ(GetClipboardOwner(), a);
    EXPECT_EQ(count(a, WM_DESTROYCLIPBOARD), 0);

    // A format set again replaces (and frees) its earlier data.
    HGLOBAL second = block("xyz", 3);
    ASSERT_TRUE(OpenClipboard(a));
    EXPECT_EQ(SetClipboardData(format, second), second);
    EXPECT_TRUE(isFreed(first));
    HBITMAP bitmap = CreateBitmap(4, 4, 1, 1, nullptr);
    SetClipboardData(CF_BITMAP, bitmap);
    CloseClipboard();
    EXPECT_EQ(CountClipboardFormats(), 2);

    put(b, CF_TEXT, textBlock("new"));
    EXPECT_EQ(count(a, WM_DESTROYCLIPBOARD), 1);
    EXPECT_EQ(count(b, WM_DESTROYCLIPBOARD), 0);
    EXPECT_EQ(GetClipboardOwner(), b);
    EXPECT_TRUE(isFreed(second));
    EXPECT_EQ(GetObjectType(bitmap), 0u);
    EXPECT_FALSE(IsClipboardFormatAvailable(format));
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));

    // Opened without a window, the clipboard has no owner after emptying.
    put(nullptr, CF_TEXT, textBlock("x"));
    EXPECT_EQ(count(b, WM_DESTROYCLIPBOARD), 1);
    EXPECT_EQ(GetClipboardOwner(), nullptr);
}

TEST_F(ClipboardTest, PrivateFormatsAndMetafilesAreFreedAsTheirKindsWant)
{
    static std::vector<uintptr_t> deleted;
    deleted.clear();
    platform::ClipboardSetMetaFileDeleters(
        [](HMETAFILE mf) { deleted.push_back(reinterpret_cast<uintptr_t>(mf)); return TRUE; },
        [](HENHMETAFILE emf) { deleted.push_back(reinterpret_cast<uintptr_t>(emf)); return TRUE; });
    METAFILEPICT picture{MM_ANISOTROPIC, 100, 200, reinterpret_cast<HMETAFILE>(0x1230)};
    HGLOBAL pictureBlock = block(&picture, sizeof(picture));
    HGLOBAL privateBlock = block("p", 1);
    ASSERT_TRUE(OpenClipboard(a));
    EmptyClipboard();
    SetClipboardData(CF_METAFILEPICT, pictureBlock);
    SetClipboardData(CF_ENHMETAFILE, reinterpret_cast<HENHMETAFILE>(0x4560));
    SetClipboardData(CF_PRIVATEFIRST + 1, privateBlock);
    EmptyClipboard();
    CloseClipboard();
    platform::ClipboardSetMetaFileDeleters(nullptr, nullptr);
    EXPECT_EQ(deleted, (std::vector<uintptr_t>{0x1230, 0x4560}));
    EXPECT_TRUE(isFreed(pictureBlock));
    EXPECT_EQ(GlobalSize(privateBlock), 1u); // the owner frees it on WM_DESTROYCLIPBOARD
    GlobalFree(privateBlock);
}

TEST_F(ClipboardTest, DelayedDataIsRenderedByTheOwnerOnRequest)
{
    UINT format = RegisterClipboardFormat("Orvex Vistelle Frame Selection");
    handler() = [&](HWND hwnd, UINT msg, WPARAM wParam, LPARAM, LRESULT* result) {
        if (hwnd != a || msg != WM_RENDERFORMAT)
            return false;
        // Asking for the format being rendered gives nothing; the owner answers without
        // opening the clipboard.
        EXPECT_EQ(GetClipboardData(static_cast<UINT>(wParam)), nullptr);
        SetClipboardData(static_cast<UINT>(wParam), textBlock("rendered"));
        *result = 0;
        return true;
    };
    put(a, format, nullptr);
    EXPECT_EQ(count(a, WM_RENDERFORMAT), 0);
    EXPECT_TRUE(IsClipboardFormatAvailable(format));

    ASSERT_TRUE(OpenClipboard(b));
    HANDLE data = GetClipboardData(format);
    EXPECT_EQ(bytesOf(data, 1), "rendered");
    EXPECT_EQ(GetClipboardData(format), data);
    CloseClipboard();
    ASSERT_EQ(count(a, WM_RENDERFORMAT), 1);
    EXPECT_EQ(last(a, WM_RENDERFORMAT)->wParam, format);

    // Nothing is promised without an owner window.
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    EXPECT_EQ(SetClipboardData(format, nullptr), nullptr);
    CloseClipboard();
    EXPECT_FALSE(IsClipboardFormatAvailable(format));
}

TEST_F(ClipboardTest, AnOwnerRendersWhatItPromisedBeforeItIsDestroyed)
{
    UINT kept = RegisterClipboardFormat("Orvex Vistelle Slide Selection");
    UINT broken = RegisterClipboardFormat("Orvex Vistelle Layout Selection");
    handler() = [&](HWND hwnd, UINT msg, WPARAM, LPARAM, LRESULT* result) {
        if (hwnd != a || msg != WM_RENDERALLFORMATS)
            return false;
        EXPECT_TRUE(OpenClipboard(hwnd));
        EXPECT_EQ(GetClipboardOwner(), hwnd);
        SetClipboardData(kept, textBlock("slides"));
        CloseClipboard();
        *result = 0;
        return true;
    };
    ASSERT_TRUE(OpenClipboard(a));
    EmptyClipboard();
    SetClipboardData(kept, nullptr);
    SetClipboardData(broken, nullptr);
    CloseClipboard();

    DestroyWindow(a);
    EXPECT_EQ(count(a, WM_RENDERALLFORMATS), 1);
    EXPECT_EQ(GetClipboardOwner(), nullptr);
    EXPECT_TRUE(IsClipboardFormatAvailable(kept));
    EXPECT_FALSE(IsClipboardFormatAvailable(broken));
    ASSERT_TRUE(OpenClipboard(b));
    EXPECT_EQ(bytesOf(GetClipboardData(kept), 1), "slides");
    CloseClipboard();
}

TEST_F(ClipboardTest, AWindowDestroyedWithTheClipboardOpenClosesIt)
{
    ASSERT_TRUE(OpenClipboard(a));
    DestroyWindow(a);
    EXPECT_EQ(GetOpenClipboardWindow(), nullptr);
    EXPECT_TRUE(OpenClipboard(b));
    CloseClipboard();
}

struct TextCase {
    const char* name;
    UINT setFormat;
    std::string setBytes; // with its terminator
    UINT getFormat;
    std::string expected; // without the terminator
};

TEST_F(ClipboardTest, TextFormatsAreMadeFromTheTextSet)
{
    const std::string ansi = "caf\xE9 \x80";
    const TextCase cases[] = {
        {"ansi to unicode", CF_TEXT, ansi + '\0', CF_UNICODETEXT, utf16Bytes(u"caf\u00E9 \u20AC")},
        {"ansi to oem", CF_TEXT, ansi + '\0', CF_OEMTEXT, "caf\x82 ?"},
        {"unicode to ansi", CF_UNICODETEXT, utf16Bytes(u"\u00E9\u20AC\u4E00") + std::string(2, '\0'), CF_TEXT, "\xE9\x80?"},
        {"unicode to oem", CF_UNICODETEXT, utf16Bytes(u"\u00E9\u2500") + std::string(2, '\0'), CF_OEMTEXT, "\x82\xC4"},
        {"oem to ansi", CF_OEMTEXT, std::string("\x82\x9C", 2) + '\0', CF_TEXT, "\xE9\xA3"},
        // A block without its terminator is read to its end and no further.
        {"unterminated ansi", CF_TEXT, "abc", CF_UNICODETEXT, utf16Bytes(u"abc")},
        {"odd-sized unicode", CF_UNICODETEXT, utf16Bytes(u"ab") + "c", CF_TEXT, "ab"},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.name);
        put(a, c.setFormat, block(c.setBytes.data(), c.setBytes.size()));
        EXPECT_TRUE(IsClipboardFormatAvailable(c.getFormat));
        ASSERT_TRUE(OpenClipboard(b));
        HANDLE made = GetClipboardData(c.getFormat);
        EXPECT_EQ(bytesOf(made, c.getFormat == CF_UNICODETEXT ? 2 : 1), c.expected);
        EXPECT_EQ(GetClipboardData(c.getFormat), made); // made once, kept by the clipboard
        CloseClipboard();
    }
}

TEST_F(ClipboardTest, MadeTextFormatsFollowTheFormatsSetAndTheirChanges)
{
    UINT format = RegisterClipboardFormat("Rich Text Format");
    ASSERT_TRUE(OpenClipboard(a));
    EmptyClipboard();
    SetClipboardData(format, textBlock("{\\rtf1}"));
    SetClipboardData(CF_TEXT, textBlock("one"));
    CloseClipboard();
    EXPECT_EQ(enumerated(), (std::vector<UINT>{format, CF_TEXT, CF_OEMTEXT, CF_UNICODETEXT}));
    EXPECT_EQ(CountClipboardFormats(), 4);

    ASSERT_TRUE(OpenClipboard(a));
    EXPECT_EQ(bytesOf(GetClipboardData(CF_UNICODETEXT), 2), utf16Bytes(u"one"));
    SetClipboardData(CF_TEXT, textBlock("two"));
    EXPECT_EQ(bytesOf(GetClipboardData(CF_UNICODETEXT), 2), utf16Bytes(u"two"));
    CloseClipboard();
    EXPECT_EQ(enumerated(), (std::vector<UINT>{format, CF_TEXT, CF_OEMTEXT, CF_UNICODETEXT}));

    // A text promised for later is rendered before the other text formats are made from it.
    int renders = 0;
    handler() = [&](HWND hwnd, UINT msg, WPARAM wParam, LPARAM, LRESULT* result) {
        if (hwnd != a || msg != WM_RENDERFORMAT)
            return false;
        ++renders;
        EXPECT_EQ(wParam, static_cast<WPARAM>(CF_TEXT));
        SetClipboardData(CF_TEXT, textBlock("late"));
        *result = 0;
        return true;
    };
    put(a, CF_TEXT, nullptr);
    ASSERT_TRUE(OpenClipboard(b));
    EXPECT_EQ(bytesOf(GetClipboardData(CF_OEMTEXT), 1), "late");
    EXPECT_EQ(bytesOf(GetClipboardData(CF_TEXT), 1), "late");
    CloseClipboard();
    EXPECT_EQ(renders, 1);
}

// A host clipboard holding one text, recording what it was given.
struct FakeHost {
    static std::string text;
    static bool hasText;
    static std::vector<std::string> puts;
    static int takes;
    static void put(const std::vector<platform::HostClip>& clips)
    {
        for (const platform::HostClip& c : clips) {
            if (c.type == platform::kHostTypeText) {
                text = c.bytes;
                hasText = true;
                puts.push_back(c.bytes);
            }
        }
    }
    static bool take(std::vector<platform::HostClip>* clips)
    {
        ++takes;
        clips->clear();
        if (hasText)
            clips->push_back(platform::HostClip{platform::kHostTypeText, text});
        return hasText;
    }
};
std::string FakeHost::text;
bool FakeHost::hasText = false;
std::vector<std::string> FakeHost::puts;
int FakeHost::takes = 0;

class ClipboardHostTest : public ClipboardTest {
protected:
    void SetUp() override
    {
        FakeHost::text = "from elsewhere \xE2\x82\xAC\nline two";
        FakeHost::hasText = true;
        FakeHost::puts.clear();
        FakeHost::takes = 0;
        ClipboardTest::SetUp();
        platform::ClipboardSetHost(&host);
    }
    void TearDown() override
    {
        platform::ClipboardSetHost(nullptr);
        ClipboardTest::TearDown();
    }
    static std::string ansiText()
    {
        EXPECT_TRUE(OpenClipboard(nullptr));
        std::string s = bytesOf(GetClipboardData(CF_TEXT), 1);
        CloseClipboard();
        return s;
    }
    const platform::ClipboardHost host{&FakeHost::put, &FakeHost::take};
};

TEST_F(ClipboardHostTest, TheHostsTextArrivesAsAnsiTextWithoutOwner)
{
    put(a, RegisterClipboardFormat("Orvex Graphic Objects"), block("g", 1));
    // Installed with text already on the host, the clipboard had taken it before a's data.
    EXPECT_EQ(FakeHost::takes, 1);
    EXPECT_EQ(GetClipboardOwner(), a);

    FakeHost::text = "caf\xC3\xA9 \xE2\x82\xAC\nline two";
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT) == FALSE); // not told of the change yet
    platform::ClipboardHostChanged();
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
    EXPECT_EQ(count(a, WM_DESTROYCLIPBOARD), 1);
    EXPECT_EQ(GetClipboardOwner(), nullptr);
    EXPECT_EQ(ansiText(), "caf\xE9 \x80\r\nline two");
    EXPECT_EQ(CountClipboardFormats(), 3);
    EXPECT_TRUE(FakeHost::puts.empty());
}

TEST_F(ClipboardHostTest, TextPlacedHereGoesToTheHostOnClose)
{
    UINT format = RegisterClipboardFormat("Orvex Vistelle Frame Selection");
    ASSERT_TRUE(OpenClipboard(a));
    EmptyClipboard();
    SetClipboardData(format, block("f", 1));
    SetClipboardData(CF_TEXT, textBlock("na\xEFve\r\nend"));
    EXPECT_TRUE(FakeHost::puts.empty());
    CloseClipboard();
    EXPECT_EQ(FakeHost::puts, (std::vector<std::string>{"na\xC3\xAFve\nend"}));
    // The host telling of its own copy of our text changes nothing here.
    platform::ClipboardHostChanged();
    EXPECT_TRUE(IsClipboardFormatAvailable(format));
    EXPECT_EQ(GetClipboardOwner(), a);

    // Without text placed, the host keeps what it had and its old text does not come back.
    put(b, format, block("g", 1));
    EXPECT_EQ(FakeHost::puts.size(), 1u);
    EXPECT_TRUE(IsClipboardFormatAvailable(format));
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_TEXT));
    // Opening and closing without a change gives the host nothing.
    ASSERT_TRUE(OpenClipboard(a));
    CloseClipboard();
    EXPECT_EQ(FakeHost::puts.size(), 1u);
}

} // namespace
