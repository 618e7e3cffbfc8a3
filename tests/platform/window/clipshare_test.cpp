// The clipboard shared by the program's instances: what one process places is read by a second
// process (this test binary run again as a peer) and back; the store's bytes round-trip; damaged
// stores are refused and leave the clipboard as it was.
#include "wintest.h"

#include "platform/gdi/metafile.h"
#include "platform/system/globalmem.h"
#include "platform/window/clipboard.h"
#include "platform/window/clipshare_internal.h"
#include "tests/support/program.h"
#include "tests/support/tempdir.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The peer's instructions: "<folder>|<action>".
constexpr const char* kPeerVariable = "VISTELLE_CLIPSHARE_PEER";
constexpr const char* kTestFormat = "Vistelle Shared Test Format";

HGLOBAL block(const std::string& bytes)
{
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
    std::memcpy(GlobalLock(h), bytes.data(), bytes.size());
    GlobalUnlock(h);
    return h;
}

std::string bytesOf(HANDLE h)
{
    const auto* p = static_cast<const char*>(GlobalLock(h));
    std::string s = p ? std::string(p, GlobalSize(h)) : "<none>";
    GlobalUnlock(h);
    return s;
}

// A metafile picture of one rectangle, 2 by 1 centimetres.
HGLOBAL metafilePicture()
{
    HDC dc = CreateMetaFile(nullptr);
    Rectangle(dc, 0, 0, 200, 100);
    HMETAFILE metafile = CloseMetaFile(dc);
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(METAFILEPICT));
    auto* picture = static_cast<METAFILEPICT*>(GlobalLock(h));
    picture->mm = MM_ANISOTROPIC;
    picture->xExt = 2000;
    picture->yExt = 1000;
    picture->hMF = metafile;
    GlobalUnlock(h);
    return h;
}

// One line per format the clipboard offers: its name (or number), then what it holds.
std::string describeClipboard()
{
    std::ostringstream out;
    if (!OpenClipboard(nullptr))
        return "<not open>";
    for (UINT format = EnumClipboardFormats(0); format != 0; format = EnumClipboardFormats(format)) {
        char name[256] = {};
        if (GetClipboardFormatName(format, name, sizeof name) > 0)
            out << name;
        else
            out << format;
        HANDLE data = GetClipboardData(format);
        if (format == CF_METAFILEPICT) {
            const auto* picture = static_cast<const METAFILEPICT*>(GlobalLock(data));
            out << " mm " << picture->mm << " " << picture->xExt << "x" << picture->yExt << " bits "
                << GetMetaFileBitsEx(picture->hMF, 0, nullptr);
            GlobalUnlock(data);
        } else {
            std::string bytes = bytesOf(data);
            out << " \"" << bytes.c_str() << "\"";
        }
        out << "\n";
    }
    CloseClipboard();
    return out.str();
}

void putOnClipboard(std::initializer_list<std::pair<UINT, HANDLE>> formats)
{
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    for (const auto& [format, data] : formats)
        SetClipboardData(format, data);
    CloseClipboard();
}

// Runs this test binary as the peer instance, which shares the folder and does the action;
// its standard output.
std::string runPeer(const std::string& folder, const std::string& action)
{
    char self[4096] = {};
    const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    if (length <= 0)
        return "<no self>";
    const std::string instructions = folder + "|" + action;
    setenv(kPeerVariable, instructions.c_str(), 1);
    std::string output;
    const int status = testing_support::RunProgram(
        {std::string(self, static_cast<size_t>(length)), "--gtest_filter=ClipSharePeer.Act", "--gtest_brief=1"},
        &output);
    unsetenv(kPeerVariable);
    if (status != 0)
        return "<peer failed>\n" + output;
    // The peer's report sits between two markers; gtest prints its own lines around it.
    const size_t begin = output.find("<<\n");
    const size_t end = output.find(">>\n");
    return begin == std::string::npos || end == std::string::npos ? output : output.substr(begin + 3, end - begin - 3);
}

class ClipShareTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        m_folder = testing_support::TestTempDir() + "/store";
        ASSERT_TRUE(platform::ClipboardShare(m_folder));
        platform::ClipboardSetMetaFileDeleters(DeleteMetaFile, DeleteEnhMetaFile);
    }
    void TearDown() override
    {
        platform::ClipboardStopSharing();
        if (OpenClipboard(nullptr)) {
            EmptyClipboard();
            CloseClipboard();
        }
        platform::ClipboardSetMetaFileDeleters(nullptr, nullptr);
        WindowTest::TearDown();
    }
    std::string m_folder;
};

TEST_F(ClipShareTest, TheStoreFolderIsPrivate)
{
    struct stat info;
    ASSERT_EQ(lstat(m_folder.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    // A link in its place is refused.
    const std::string link = testing_support::TestTempDir() + "/link";
    ASSERT_EQ(symlink(m_folder.c_str(), link.c_str()), 0);
    EXPECT_FALSE(platform::ClipboardShare(link));
}

// What this instance copies, a second process pastes: text, a registered format by name (the
// peer numbers its formats differently) and a metafile picture; the text formats made from
// CF_TEXT come along as the peer's own.
TEST_F(ClipShareTest, ASecondInstanceReadsWhatThisOnePlaced)
{
    const UINT shared = RegisterClipboardFormat(kTestFormat);
    putOnClipboard({{CF_TEXT, block(std::string("copied\0", 7))},
                    {shared, block("frames")},
                    {CF_METAFILEPICT, metafilePicture()}});
    const std::string expected = describeClipboard();
    ASSERT_NE(expected.find("mm 8 2000x1000"), std::string::npos) << expected;
    EXPECT_EQ(runPeer(m_folder, "describe"), expected);
}

// The peer copies; this instance's clipboard becomes the peer's when it is next opened, and the
// window that owned it hears that it lost it.
TEST_F(ClipShareTest, WhatAnotherInstancePlacedReplacesTheClipboard)
{
    HWND owner = create(WS_OVERLAPPED, 0, 0, 50, 50);
    ASSERT_TRUE(OpenClipboard(owner));
    EmptyClipboard();
    SetClipboardData(CF_TEXT, block(std::string("mine\0", 5)));
    CloseClipboard();
    ASSERT_EQ(runPeer(m_folder, "put"), "");
    EXPECT_TRUE(IsClipboardFormatAvailable(RegisterClipboardFormat(kTestFormat)));
    EXPECT_EQ(count(owner, WM_DESTROYCLIPBOARD), 1);
    EXPECT_EQ(GetClipboardOwner(), nullptr);
    EXPECT_EQ(describeClipboard(), std::string(kTestFormat) + " \"from the peer\"\n1 \"peer text\"\n7 \"peer text\"\n13 \"p\"\n");
    // Nothing new is taken twice: the clipboard keeps what this instance places next.
    putOnClipboard({{CF_TEXT, block(std::string("again\0", 6))}});
    EXPECT_EQ(describeClipboard(), "1 \"again\"\n7 \"again\"\n13 \"a\"\n");
}

// Stores that are not what a writer makes: each is refused whole and the clipboard keeps its
// contents.
TEST_F(ClipShareTest, DamagedStoresAreRefused)
{
    platform::ClipShareSnapshot snapshot;
    snapshot.pid = 1;
    snapshot.sequence = 99;
    platform::ClipShareEntry text;
    text.format = CF_TEXT;
    text.bytes = std::string("stored\0", 7);
    snapshot.entries.push_back(text);
    const std::string good = platform::ClipShareEncode(snapshot);
    auto patched = [&](size_t at, std::string bytes) {
        std::string s = good;
        s.replace(at, bytes.size(), bytes);
        return s;
    };
    auto entryWith = [&](platform::ClipShareEntry entry) {
        platform::ClipShareSnapshot one = snapshot;
        one.entries = {entry};
        return platform::ClipShareEncode(one);
    };
    platform::ClipShareEntry named = text;
    named.name = kTestFormat; // and a standard number too
    platform::ClipShareEntry nameless = text;
    nameless.format = 0;
    platform::ClipShareEntry unknownKind = text;
    unknownKind.kind = 9;
    platform::ClipShareEntry badBits;
    badBits.format = CF_METAFILEPICT;
    badBits.kind = platform::ClipShareEntry::KindMetaFilePict;
    badBits.bytes = "not a metafile";
    constexpr size_t kCountAt = 8 + 4 + 4 + 8 + 8;
    constexpr size_t kSizeAt = kCountAt + 4 + 4 + 4 + 2;
    struct Case {
        const char* name;
        std::string bytes;
    };
    const Case cases[] = {
        {"empty", ""},
        {"another magic", patched(0, "XSTCLIPB")},
        {"another version", patched(8, std::string("\2\0\0\0", 4))},
        {"cut inside the header", good.substr(0, 20)},
        {"more entries than allowed", patched(kCountAt, std::string("\x41\0\0\0", 4))},
        {"an entry count past the data", patched(kCountAt, std::string("\2\0\0\0", 4))},
        {"a size past the end", patched(kSizeAt, std::string("\xFF\xFF\xFF\x7F", 4))},
        {"bytes after the last entry", good + "x"},
        {"a standard format with a name", entryWith(named)},
        {"neither number nor name", entryWith(nameless)},
        {"an unknown kind", entryWith(unknownKind)},
    };
    for (const Case& c : cases) {
        platform::ClipShareSnapshot decoded;
        EXPECT_FALSE(platform::ClipShareDecode(c.bytes, &decoded)) << c.name;
    }
    // The good form decodes to what was encoded.
    platform::ClipShareSnapshot decoded;
    ASSERT_TRUE(platform::ClipShareDecode(good, &decoded));
    EXPECT_EQ(decoded.sequence, 99u);
    ASSERT_EQ(decoded.entries.size(), 1u);
    EXPECT_EQ(decoded.entries[0].bytes, text.bytes);

    // Read from the store: the clipboard keeps its text whatever lies there; metafile bits
    // that make no metafile leave that format out.
    putOnClipboard({{CF_TEXT, block(std::string("kept\0", 5))}});
    for (const Case& c : cases) {
        testing_support::WriteHostFile(m_folder + "/clipboard", c.bytes);
        EXPECT_EQ(describeClipboard(), "1 \"kept\"\n7 \"kept\"\n13 \"k\"\n") << c.name;
    }
    snapshot.entries.push_back(badBits);
    snapshot.sequence = 100;
    testing_support::WriteHostFile(m_folder + "/clipboard", platform::ClipShareEncode(snapshot));
    EXPECT_EQ(describeClipboard(), "1 \"stored\"\n7 \"stored\"\n13 \"s\"\n");
}

// The peer's side of the tests above: skipped unless a test runs this binary as the peer.
TEST(ClipSharePeer, Act)
{
    const char* instructions = std::getenv(kPeerVariable);
    if (!instructions)
        GTEST_SKIP() << "runs only as a peer";
    const std::string text = instructions;
    const size_t bar = text.find('|');
    ASSERT_NE(bar, std::string::npos);
    ASSERT_TRUE(platform::ClipboardShare(text.substr(0, bar)));
    platform::ClipboardSetMetaFileDeleters(DeleteMetaFile, DeleteEnhMetaFile);
    const std::string action = text.substr(bar + 1);
    std::string report;
    if (action == "describe") {
        report = describeClipboard();
    } else if (action == "put") {
        // The peer numbers its formats in an order of its own.
        RegisterClipboardFormat("Peer's First Format");
        putOnClipboard({{RegisterClipboardFormat(kTestFormat), block(std::string("from the peer\0", 14))},
                        {CF_TEXT, block(std::string("peer text\0", 10))}});
    }
    std::printf("<<\n%s>>\n", report.c_str());
    platform::ClipboardStopSharing();
}

} // namespace
