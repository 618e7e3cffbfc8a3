// The clipboard's exchange with another program of the X display: xclip, a client of its own,
// copies and pastes while the bridge is pumped, and Pillow reads the pictures that go out.
// Run under a private virtual X server (VISTELLE_TEST_X11 says so), never on the user's display.
#include "platform/display/x11clipboard.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/metafile.h"
#include "platform/system/globalmem.h"
#include "platform/system/paths.h"
#include "platform/window/clipboard.h"
#include "platform/window/dropfiles.h"
#include "tests/support/program.h"
#include "tests/support/tempdir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

extern char** environ;

namespace {

constexpr char kXclip[] = "/usr/bin/xclip";
constexpr char kPython[] = "/usr/bin/python3";

// Runs a program with `input` on its standard input, pumping the bridge until it ends (it may
// be waiting on this program's answers); its standard output, and its exit status in *status
// (-1 when it could not be started or ran past a minute).
std::string runPumping(const std::vector<std::string>& args, const std::string& input, int* status)
{
    *status = -1;
    int in[2], out[2];
    if (pipe2(in, O_CLOEXEC) != 0)
        return std::string();
    if (pipe2(out, O_CLOEXEC) != 0) {
        close(in[0]);
        close(in[1]);
        return std::string();
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    const bool started = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    close(in[0]);
    close(out[1]);
    std::string output;
    bool inputOpen = true;
    if (started) {
        // The input is written while pumping, as a large one fills the pipe.
        fcntl(in[1], F_SETFL, O_NONBLOCK);
        fcntl(out[0], F_SETFL, O_NONBLOCK);
        size_t written = 0;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        for (;;) {
            platform::X11ClipboardPump();
            if (inputOpen && written < input.size()) {
                ssize_t n = write(in[1], input.data() + written, input.size() - written);
                if (n > 0)
                    written += static_cast<size_t>(n);
            }
            if (inputOpen && written == input.size()) {
                close(in[1]);
                inputOpen = false;
            }
            char buffer[65536];
            ssize_t n = read(out[0], buffer, sizeof buffer);
            if (n > 0) {
                output.append(buffer, static_cast<size_t>(n));
                continue;
            }
            // xclip copying leaves a process of its own behind, holding the output open: the
            // end of the one started is what counts.
            int wstatus = 0;
            if (waitpid(pid, &wstatus, WNOHANG) == pid) {
                while ((n = read(out[0], buffer, sizeof buffer)) > 0)
                    output.append(buffer, static_cast<size_t>(n));
                *status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
                break;
            }
            if (std::chrono::steady_clock::now() > deadline) {
                kill(pid, SIGKILL);
                waitpid(pid, &wstatus, 0);
                break;
            }
            pollfd fd{out[0], POLLIN, 0};
            poll(&fd, 1, 5);
        }
    }
    if (inputOpen)
        close(in[1]);
    close(out[0]);
    return output;
}

// What another program pastes from the clipboard in `target`.
std::string paste(const std::string& target)
{
    int status = -1;
    std::string out = runPumping({kXclip, "-selection", "clipboard", "-o", "-t", target}, std::string(), &status);
    EXPECT_EQ(status, 0) << "xclip could not paste " << target;
    return out;
}

// Another program copies `data` in `target`. xclip stays behind, owning the selection, until
// something else takes it.
void copyElsewhere(const std::string& data, const std::string& target)
{
    int status = -1;
    runPumping({kXclip, "-selection", "clipboard", "-i", "-t", target}, data, &status);
    ASSERT_EQ(status, 0);
}

std::string taken(UINT format);

// The clipboard hears of the other program's copy through the bridge: waits until `format`
// holds something other than `previous`.
bool arrives(UINT format, const std::string& previous = std::string())
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
        platform::X11ClipboardPump();
        if (IsClipboardFormatAvailable(format) && taken(format) != previous)
            return true;
        usleep(5000);
    }
    return false;
}

size_t firstDifference(const std::string& a, const std::string& b)
{
    return static_cast<size_t>(std::mismatch(a.begin(), a.begin() + static_cast<ptrdiff_t>(std::min(a.size(), b.size())), b.begin()).first -
                               a.begin());
}

HGLOBAL block(const std::string& bytes)
{
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
    std::memcpy(GlobalLock(h), bytes.data(), bytes.size());
    GlobalUnlock(h);
    return h;
}

std::string bytesOf(HANDLE h)
{
    std::string bytes(static_cast<const char*>(GlobalLock(h)), GlobalSize(h));
    GlobalUnlock(h);
    return bytes;
}

void place(const std::vector<std::pair<UINT, HANDLE>>& formats)
{
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    for (const auto& [format, data] : formats)
        SetClipboardData(format, data);
    CloseClipboard();
}

std::string taken(UINT format)
{
    EXPECT_TRUE(OpenClipboard(nullptr));
    HANDLE h = GetClipboardData(format);
    std::string bytes = h ? bytesOf(h) : std::string();
    CloseClipboard();
    return bytes;
}

// A packed 24-bit DIB, rows bottom-up, of pixels given top row first as 0xRRGGBB.
std::string dib24(int width, int height, const std::vector<unsigned>& rgb)
{
    BITMAPINFOHEADER header{};
    header.biSize = sizeof header;
    header.biWidth = width;
    header.biHeight = height;
    header.biPlanes = 1;
    header.biBitCount = 24;
    const size_t stride = (static_cast<size_t>(width) * 3 + 3) / 4 * 4;
    header.biSizeImage = static_cast<DWORD>(stride * static_cast<size_t>(height));
    std::string bytes(reinterpret_cast<const char*>(&header), sizeof header);
    for (int y = height - 1; y >= 0; --y) {
        std::string row(stride, '\0');
        for (int x = 0; x < width; ++x) {
            const unsigned c = rgb[static_cast<size_t>(y * width + x)];
            row[static_cast<size_t>(x) * 3] = static_cast<char>(c & 0xFF);
            row[static_cast<size_t>(x) * 3 + 1] = static_cast<char>((c >> 8) & 0xFF);
            row[static_cast<size_t>(x) * 3 + 2] = static_cast<char>(c >> 16);
        }
        bytes += row;
    }
    return bytes;
}

// Pillow's reading of a picture file: "width height rrggbb ..." top row first.
std::string pillowPixels(const std::string& bytes)
{
    const std::string file = testing_support::TestTempDir() + "/picture";
    testing_support::WriteHostFile(file, bytes);
    std::string out;
    testing_support::RunProgram(
        {kPython, "-c",
         "import sys\nfrom PIL import Image\nim = Image.open(sys.argv[1]).convert('RGB')\n"
         "print(im.size[0], im.size[1], ' '.join('%02x%02x%02x' % p for p in im.getdata()))",
         file},
        &out);
    while (!out.empty() && out.back() == '\n')
        out.pop_back();
    return out;
}

// One connection serves all the tests: a virtual X server resets itself when its last client
// goes, and refuses connections meanwhile.
class X11Clipboard : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        if (std::getenv("VISTELLE_TEST_X11") && access(kXclip, X_OK) == 0)
            started = platform::X11ClipboardStart();
    }
    static void TearDownTestSuite()
    {
        platform::X11ClipboardStop();
    }
    void SetUp() override
    {
        if (!std::getenv("VISTELLE_TEST_X11"))
            GTEST_SKIP() << "runs only under its own virtual X server (VISTELLE_TEST_X11)";
        if (access(kXclip, X_OK) != 0)
            GTEST_SKIP() << "xclip is not installed";
        ASSERT_TRUE(started);
        // Each test starts from an empty clipboard.
        ASSERT_TRUE(OpenClipboard(nullptr));
        EmptyClipboard();
        CloseClipboard();
    }
    static bool started;
};
bool X11Clipboard::started = false;

TEST_F(X11Clipboard, TextGoesOutAsUtf8UnderEveryTextTarget)
{
    const char ansi[] = "caf\xE9 \x80\r\nend";
    place({{CF_TEXT, block(std::string(ansi, sizeof ansi))}});
    EXPECT_EQ(paste("UTF8_STRING"), "caf\xC3\xA9 \xE2\x82\xAC\nend");
    EXPECT_EQ(paste("text/plain;charset=utf-8"), "caf\xC3\xA9 \xE2\x82\xAC\nend");
    // STRING is ISO 8859-1, which has no euro sign.
    EXPECT_EQ(paste("STRING"), "caf\xE9 ?\nend");
    // Paragraphs of the program's text end with a carriage return alone.
    place({{CF_TEXT, block(std::string("one\rtwo\r\nthree", 15))}});
    EXPECT_EQ(paste("UTF8_STRING"), "one\ntwo\nthree");
    const std::string targets = paste("TARGETS");
    for (const char* t : {"TARGETS", "TIMESTAMP", "UTF8_STRING", "STRING", "text/plain"})
        EXPECT_NE(targets.find(t), std::string::npos) << t << " in " << targets;
    EXPECT_EQ(targets.find("image/png"), std::string::npos);
}

TEST_F(X11Clipboard, AnotherProgramsTextComesInAsAnsiText)
{
    copyElsewhere("na\xC3\xAFve\nline two", "UTF8_STRING");
    ASSERT_TRUE(arrives(CF_TEXT));
    EXPECT_EQ(GetClipboardOwner(), nullptr);
    EXPECT_STREQ(taken(CF_TEXT).c_str(), "na\xEFve\r\nline two");
    // ISO 8859-1 from an older program.
    const std::string before = taken(CF_TEXT);
    copyElsewhere("gr\xFC\xDF", "STRING");
    ASSERT_TRUE(arrives(CF_TEXT, before));
    EXPECT_STREQ(taken(CF_TEXT).c_str(), "gr\xFC\xDF");
}

TEST_F(X11Clipboard, TextLargerThanOneRequestGoesInPiecesBothWays)
{
    std::string big;
    for (int i = 0; big.size() < (size_t(3) << 20); ++i)
        big += "line " + std::to_string(i) + "\n";
    std::string ansi;
    for (char c : big)
        ansi += c == '\n' ? std::string("\r\n") : std::string(1, c);
    place({{CF_TEXT, block(ansi + '\0')}});
    // Compared without a listing of the differences, which would be as long as the texts.
    const std::string out = paste("UTF8_STRING");
    EXPECT_TRUE(out == big) << out.size() << " bytes pasted of " << big.size() << ", the first difference at "
                            << firstDifference(out, big);

    const std::string before = taken(CF_TEXT);
    copyElsewhere(big + "end", "UTF8_STRING");
    ASSERT_TRUE(arrives(CF_TEXT, before));
    const std::string in = taken(CF_TEXT).c_str();
    EXPECT_TRUE(in == ansi + "end") << in.size() << " bytes taken of " << ansi.size() + 3
                                    << ", the first difference at " << firstDifference(in, ansi + "end");
}

TEST_F(X11Clipboard, APictureGoesOutAsPngAndBitmapFile)
{
    // 3 x 2 pixels: red, green, blue over white, black, a grey; rows of 9 bytes are padded.
    const std::vector<unsigned> pixels{0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF, 0x000000, 0x808080};
    place({{CF_DIB, block(dib24(3, 2, pixels))}});
    const std::string expected = "3 2 ff0000 00ff00 0000ff ffffff 000000 808080";
    EXPECT_EQ(pillowPixels(paste("image/png")), expected);
    EXPECT_EQ(pillowPixels(paste("image/bmp")), expected);
}

TEST_F(X11Clipboard, AnotherProgramsPictureComesInAsDib)
{
    // Written by the tests' own PNG writer; the transparent pixel lands on white.
    const std::string file = testing_support::TestTempDir() + "/in.png";
    ASSERT_TRUE(testing_support::WriteRgbaPngFile(file, 2, 2, {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0x00000000}));
    copyElsewhere(testing_support::ReadHostFile(file), "image/png");
    ASSERT_TRUE(arrives(CF_DIB));
    const std::string dib = taken(CF_DIB);
    EXPECT_EQ(dib, dib24(2, 2, {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF}));

    // A bitmap file whose rows start after a gap is read from where it says.
    std::string packed = dib24(1, 1, {0x123456});
    BITMAPFILEHEADER header{};
    header.bfType = 0x4D42;
    header.bfOffBits = static_cast<DWORD>(sizeof header + sizeof(BITMAPINFOHEADER) + 6);
    std::string bmp(reinterpret_cast<const char*>(&header), sizeof header);
    bmp += packed.substr(0, sizeof(BITMAPINFOHEADER)) + std::string(6, 'x') + packed.substr(sizeof(BITMAPINFOHEADER));
    copyElsewhere(bmp, "image/bmp");
    ASSERT_TRUE(arrives(CF_DIB, dib));
    EXPECT_EQ(taken(CF_DIB), packed);
}

TEST_F(X11Clipboard, DamagedPictureLeavesTheClipboardAsItWas)
{
    place({{CF_TEXT, block(std::string("kept", 5))}});
    copyElsewhere("\x89PNG\r\n\x1A\nnot really", "image/png");
    // Nothing of the other program reads: the clipboard keeps its text.
    for (int i = 0; i < 50; ++i) {
        platform::X11ClipboardPump();
        usleep(5000);
    }
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_DIB));
    EXPECT_STREQ(taken(CF_TEXT).c_str(), "kept");
}

TEST_F(X11Clipboard, ADrawingGoesOutAsAPictureOfItsSize)
{
    // One inch by half an inch (0.01 mm), filled red: 96 x 48 pixels at the screen's 96 dpi.
    HDC dc = CreateMetaFile(nullptr);
    ASSERT_NE(dc, nullptr);
    SetWindowOrgEx(dc, 0, 0, nullptr);
    SetWindowExtEx(dc, 100, 50, nullptr);
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    RECT all{0, 0, 100, 50};
    FillRect(dc, &all, red);
    DeleteObject(red);
    HMETAFILE metafile = CloseMetaFile(dc);
    ASSERT_NE(metafile, nullptr);
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(METAFILEPICT));
    auto* picture = static_cast<METAFILEPICT*>(GlobalLock(h));
    *picture = METAFILEPICT{MM_ANISOTROPIC, 2540, 1270, metafile};
    GlobalUnlock(h);
    place({{CF_METAFILEPICT, h}});
    const std::string pixels = pillowPixels(paste("image/png"));
    ASSERT_EQ(pixels.substr(0, 6), "96 48 ");
    EXPECT_EQ(pixels.find_first_not_of("ff0000 ", 6), std::string::npos);
}

TEST_F(X11Clipboard, RichTextAndFilesGoBothWays)
{
    const std::string folder = testing_support::TestTempDir();
    const std::string hostFile = folder + "/a b%.txt";
    testing_support::WriteHostFile(hostFile, "x");
    const std::string name = platform::PathFromHost(hostFile);
    const UINT rtf = RegisterClipboardFormat("Rich Text Format");
    const std::string rich = "{\\rtf1 one\\par two}";
    place({{rtf, block(rich + '\0')}, {CF_HDROP, platform::DropFilesCreate({name}, POINT{0, 0})}});
    EXPECT_EQ(paste("text/rtf"), rich);
    EXPECT_EQ(paste("text/uri-list"), "file://" + folder + "/a%20b%25.txt\r\n");

    const std::string otherRich = "{\\rtf1 three\\par four}";
    const std::string before = taken(rtf);
    copyElsewhere(otherRich, "text/rtf");
    ASSERT_TRUE(arrives(rtf, before));
    EXPECT_STREQ(taken(rtf).c_str(), otherRich.c_str());

    // Files of this machine come in; a comment, another machine's file and a web address do not.
    copyElsewhere("# a comment\r\nfile://elsewhere/x.txt\r\nhttp://example.org/y\r\nfile://" + folder +
                      "/a%20b%25.txt\r\n",
                  "text/uri-list");
    ASSERT_TRUE(arrives(CF_HDROP));
    ASSERT_TRUE(OpenClipboard(nullptr));
    EXPECT_EQ(platform::DropFilesNames(GetClipboardData(CF_HDROP)), std::vector<std::string>{name});
    CloseClipboard();
}

} // namespace
