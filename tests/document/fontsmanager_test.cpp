// The fonts block of a run-time show: a show saved with its fonts opens on a machine that lacks
// them (the test points the font configuration at a folder without them) and its text draws in
// the fonts it brought; they go when the document goes. Damaged blocks.
#include "document/fontsmanager.h"

#include "document/drawobjectframe.h"
#include "document/grouppageframe.h"
#include "document/placeholdertext.h"
#include "document/preferences.h"
#include "document/showdoc.h"
#include "document/slideframe.h"
#include "objects/geotext.h"
#include "objects/graphictext.h"
#include "objects/minitextobject.h"
#include "objects/objectkind.h"
#include "objects/textservices.h"
#include "platform/framework/archive.h"
#include "platform/framework/memfile.h"
#include "platform/framework/olestreamfile.h"
#include "platform/gdi/font.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/text.h"
#include "platform/ole/storage.h"
#include "platform/system/paths.h"
#include "platform/window/testhooks.h"
#include "tests/document/largepresentation.h"
#include "tests/document/presentationfiletest.h"
#include "tests/document/transactiontest.h"
#include "tests/support/tempdir.h"
#include "tests/text/textfixture.h"
#include "text/texteditops.h"
#include "text/textstory.h"

#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<BYTE>;

constexpr DWORD kStyleBold = 0x1000;
constexpr DWORD kStyleBoldItalic = 0x2000;
constexpr DWORD kStyleNormal = 0x40;

// A face drawn: what a request for a name selects, and the pixels of "Ag" at 40 pixels.
struct Drawn {
    std::string face;
    std::vector<DWORD> pixels;
};
constexpr int kWidth = 80;
constexpr int kHeight = 60;

Drawn draw(const char* face)
{
    Drawn drawn;
    HDC hdc = CreateCompatibleDC(nullptr);
    HFONT font = CreateFont(-40, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, face);
    HGDIOBJ oldFont = SelectObject(hdc, font);
    char selected[LF_FACESIZE] = {};
    GetTextFace(hdc, LF_FACESIZE, selected);
    drawn.face = selected;
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = kWidth;
    info.bmiHeader.biHeight = -kHeight;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(hdc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ oldBitmap = SelectObject(hdc, bitmap);
    PatBlt(hdc, 0, 0, kWidth, kHeight, WHITENESS);
    TextOut(hdc, 5, 5, "Ag", 2);
    const auto* p = static_cast<const DWORD*>(bits);
    drawn.pixels.assign(p, p + kWidth * kHeight);
    SelectObject(hdc, oldBitmap);
    DeleteObject(bitmap);
    SelectObject(hdc, oldFont);
    DeleteObject(font);
    DeleteDC(hdc);
    return drawn;
}

bool inkAt(const Drawn& d, int x, int y)
{
    return x >= 0 && y >= 0 && x < kWidth && y < kHeight &&
           (d.pixels[static_cast<size_t>(y * kWidth + x)] & 0xFFFFFF) != 0xFFFFFF;
}

// Inked pixels of a with no ink of b on them or next to them: the original's hinting and the
// rebuilt face's hints from its recorded stems and alignment zones each move edges by a pixel
// at most, so only a few pixels may lie two pixels off.
int strays(const Drawn& a, const Drawn& b)
{
    int count = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            bool near = false;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    near = near || inkAt(b, x + dx, y + dy);
            count += inkAt(a, x, y) && !near ? 1 : 0;
        }
    return count;
}

int ink(const Drawn& d)
{
    return static_cast<int>(std::count_if(d.pixels.begin(), d.pixels.end(),
                                          [](DWORD p) { return (p & 0xFFFFFF) != 0xFFFFFF; }));
}

// Points the font configuration at a folder holding DejaVu Sans alone, as a machine without
// the Liberation faces would be, and back again at the end.
class MachineWithoutFaces {
public:
    explicit MachineWithoutFaces(const std::string& folder)
    {
        std::filesystem::create_directories(folder + "/fonts");
        std::filesystem::copy_file(fileOf("DejaVu Sans"), folder + "/fonts/DejaVuSans.ttf");
        std::ofstream(folder + "/fonts.conf") << "<?xml version=\"1.0\"?>\n<fontconfig><dir>" << folder
                                              << "/fonts</dir><cachedir>" << folder
                                              << "/cache</cachedir></fontconfig>\n";
        setenv("FONTCONFIG_FILE", (folder + "/fonts.conf").c_str(), 1);
        m_rescanned = GdiRescanInstalledFonts() != FALSE;
    }
    ~MachineWithoutFaces()
    {
        unsetenv("FONTCONFIG_FILE");
        GdiRescanInstalledFonts();
    }
    MachineWithoutFaces(const MachineWithoutFaces&) = delete;
    MachineWithoutFaces& operator=(const MachineWithoutFaces&) = delete;
    bool Rescanned() const { return m_rescanned; }

private:
    static std::string fileOf(const char* family)
    {
        FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(family));
        FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result = FcResultNoMatch;
        FcPattern* match = FcFontMatch(nullptr, pattern, &result);
        FcChar8* file = nullptr;
        std::string path;
        if (match && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch)
            path = reinterpret_cast<const char*>(file);
        if (match)
            FcPatternDestroy(match);
        FcPatternDestroy(pattern);
        return path;
    }
    bool m_rescanned = false;
};

class EmbeddedFontsTest : public PresentationFileTest {
protected:
    EmbeddedFontsTest()
        : PresentationFileTest({{"Liberation Serif"},
                                {"Liberation Sans", false, kStyleNormal | kStyleBold | kStyleBoldItalic},
                                {"Standard Symbols PS", true}})
    {
    }

    // A run-time show of one slide whose title "Ag" is set in each of the faces with a style
    // code, saved with or without its fonts; the "Contents" bytes.
    Bytes SaveShow(const char* file, LONG bEmbed, const std::vector<std::pair<const char*, DWORD>>& faces)
    {
        return SaveSlide(file, bEmbed, [&](CSlideFrame* pSlide) {
            for (const auto& face : faces)
                AddTitle(pSlide, face.first, face.second);
        });
    }

    // The "Contents" bytes of a run-time show of one slide that fill gives its frames.
    Bytes SaveSlide(const char* file, LONG bEmbed, const std::function<void(CSlideFrame*)>& fill)
    {
        CShowDoc doc;
        EXPECT_TRUE(doc.OnNewDocument());
        auto* pSlide = new CSlideFrame;
        fill(pSlide);
        doc.AddFrameToGroup(pSlide, doc.GetSlideGroup(), nullptr);
        doc.GetPreferences()->m_bEmbedFonts = bEmbed;
        doc.SetKind(CShowDoc::KindRunTimeShow);
        EXPECT_TRUE(doc.OnSaveDocument(DocPath(file)));
        return doctest::ReadStreamBytes(DocPath(file), "Contents");
    }

    void WriteContents(const char* file, const Bytes& contents)
    {
        IStorage* pStorage = nullptr;
        ASSERT_EQ(StgCreateDocfile(DocPath(file), STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, &pStorage), S_OK);
        COleStreamFile streamFile;
        ASSERT_TRUE(streamFile.CreateStream(pStorage, "Contents", CFile::modeReadWrite | CFile::shareExclusive | CFile::modeCreate));
        streamFile.Write(contents.data(), static_cast<UINT>(contents.size()));
        streamFile.Close();
        EXPECT_EQ(pStorage->Commit(STGC_OVERWRITE), S_OK);
        pStorage->Release();
    }

    ResourceLibraryScope m_resources;
};

size_t find(const Bytes& bytes, const std::string& text)
{
    auto at = std::search(bytes.begin(), bytes.end(), text.begin(), text.end());
    return at == bytes.end() ? std::string::npos : static_cast<size_t>(at - bytes.begin());
}

TEST_F(EmbeddedFontsTest, ShowOpensOnAMachineWithoutItsFontAndDrawsInTheFontItBrought)
{
    const Drawn original = draw("Liberation Serif");
    ASSERT_EQ(original.face, "Liberation Serif");
    const Bytes contents = SaveShow("show.vst", 1, {{"Liberation Serif", kStyleNormal}});
    ASSERT_NE(find(contents, "PFR0"), std::string::npos);

    MachineWithoutFaces machine(m_hostDir + "/machine");
    ASSERT_TRUE(machine.Rescanned());
    ASSERT_NE(draw("Liberation Serif").face, "Liberation Serif") << "the face is gone from this machine";
    {
        CShowDoc doc;
        doc.SetKind(CShowDoc::KindRunTimeShow);
        ASSERT_TRUE(doc.OnOpenDocument(DocPath("show.vst")));
        const CFontsManager* pFonts = doc.GetEmbeddedFonts();
        ASSERT_NE(pFonts, nullptr);
        ASSERT_EQ(pFonts->GetNames().size(), 1u);
        EXPECT_STREQ(pFonts->GetNames()[0], "Liberation Serif");
        EXPECT_EQ(pFonts->GetInstalledCount(), 1);
        EXPECT_EQ(doc.GetSlideCount(), 2);

        const Drawn embedded = draw("Liberation Serif");
        EXPECT_EQ(embedded.face, "Liberation Serif");
        EXPECT_GT(ink(embedded), 100);
        EXPECT_LE(strays(embedded, original), 3);
        EXPECT_LE(strays(original, embedded), 3);
    }
    EXPECT_NE(draw("Liberation Serif").face, "Liberation Serif") << "released with the document";
}

TEST_F(EmbeddedFontsTest, BlockListsEachFontOnceAndLeavesSymbolFontsOut)
{
    // Bold and bold italic are two fonts; the same face and style twice is one; the symbol
    // face is not embedded.
    const Bytes contents = SaveShow("fonts.vst", 1,
                                    {{"Liberation Sans", kStyleBold},
                                     {"Liberation Sans", kStyleBoldItalic},
                                     {"Liberation Sans", kStyleBold},
                                     {"Standard Symbols PS", kStyleNormal}});
    const std::string signature = "PFR0";
    size_t resources = 0;
    for (auto at = contents.begin();
         (at = std::search(at, contents.end(), signature.begin(), signature.end())) != contents.end(); ++at)
        ++resources;
    EXPECT_EQ(resources, 2u);
    CShowDoc doc;
    doc.SetKind(CShowDoc::KindRunTimeShow);
    ASSERT_TRUE(doc.OnOpenDocument(DocPath("fonts.vst")));
    const CFontsManager* pFonts = doc.GetEmbeddedFonts();
    ASSERT_NE(pFonts, nullptr);
    ASSERT_EQ(pFonts->GetNames().size(), 2u);
    EXPECT_STREQ(pFonts->GetNames()[0], "Liberation Sans");
    EXPECT_STREQ(pFonts->GetNames()[1], "Liberation Sans");
    // The faces are on this machine: nothing is installed.
    EXPECT_EQ(pFonts->GetInstalledCount(), 0);
}

TEST_F(EmbeddedFontsTest, GraphicTextBringsItsFont)
{
    WGeoText::InitTextEnv(nullptr);
    const Bytes contents = SaveSlide("graphic.vst", 1, [](CSlideFrame* pSlide) {
        auto* pGeometry = new WGeoText(POINT{0, 0}, "Ag");
        TextAttrSet set{};
        set.marks = kTxtMarkFont | kTxtMarkFace;
        set.font = texttest::FontListScope::NumberOf("Liberation Sans");
        set.styleWord = kStyleBold;
        EXPECT_TRUE(pGeometry->SetTextAttributes(set));
        AddFrame(pSlide, new CMiniTextObject(new WGraphicText(pGeometry)));
    });
    WGeoText::DoneTextEnv();
    CShowDoc doc;
    doc.SetKind(CShowDoc::KindRunTimeShow);
    ASSERT_TRUE(doc.OnOpenDocument(DocPath("graphic.vst")));
    const CFontsManager* pFonts = doc.GetEmbeddedFonts();
    ASSERT_NE(pFonts, nullptr);
    ASSERT_EQ(pFonts->GetNames().size(), 1u);
    EXPECT_STREQ(pFonts->GetNames()[0], "Liberation Sans");
}

TEST_F(EmbeddedFontsTest, KeysFromStyleCodes)
{
    const FontNumber serif = texttest::FontListScope::NumberOf("Liberation Serif");
    const FontNumber symbol = texttest::FontListScope::NumberOf("Standard Symbols PS");
    struct Case {
        FontNumber font;
        DWORD style;
        LONG weight; // 0: no key
        BYTE italic;
    } cases[] = {
        {serif, 0x1, 100, 0},        {serif, 0x2, 100, 1},         {serif, 0x40, 400, 0},
        {serif, 0x80, 400, 1},       {serif, 0x1000, 700, 0},      {serif, 0x2000, 700, 1},
        {serif, 0x20000, 900, 1},    {serif, 0x1040, 400, 0},      {serif, 0xFFFC0040, 400, 0},
        {symbol, 0x40, 0, 0},        {-5, 0x40, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.font << " style " << std::hex << c.style);
        CFontsManager manager;
        manager.AddFont(c.font, c.style);
        manager.AddFont(c.font, c.style);
        if (c.weight == 0) {
            EXPECT_TRUE(manager.GetKeys().empty());
            continue;
        }
        ASSERT_EQ(manager.GetKeys().size(), 1u);
        const LOGFONT& key = manager.GetKeys()[0];
        EXPECT_EQ(key.lfWeight, c.weight);
        EXPECT_EQ(key.lfItalic, c.italic);
        EXPECT_EQ(key.lfHeight, 10);
        EXPECT_STREQ(key.lfFaceName, "Liberation Serif");
    }
}

// Only text on the slides brings fonts: a new presentation's masters and layouts hold placeholder
// text in fonts of their own, yet with a slide without text the block is the count 0 alone; a
// title on the slide adds its one font.
TEST_F(EmbeddedFontsTest, OnlyTheSlidesTextBringsFonts)
{
    CShowDoc doc;
    ASSERT_TRUE(doc.OnNewDocument());
    int texts = 0;
    for (CGroupFrame* pGroup : std::initializer_list<CGroupFrame*>{doc.GetMasterGroup(), doc.GetSlideLayoutGroup()})
        pGroup->ForEachLeaf(
            [](CFrame* pFrame, void* pCount) {
                *static_cast<int*>(pCount) += pFrame->IsKind(KindTextObject) ? 1 : 0;
                return 1;
            },
            &texts);
    ASSERT_GT(texts, 0) << "the masters and layouts hold text";
    auto* pSlide = new CSlideFrame;
    doc.AddFrameToGroup(pSlide, doc.GetSlideGroup(), nullptr);

    auto write = [&doc](CFontsManager* pFonts) {
        CMemFile file;
        {
            CArchive ar(&file, CArchive::store);
            pFonts->WriteFonts(ar, &doc);
            ar.Close();
        }
        const DWORD length = file.GetLength();
        Bytes bytes(length);
        file.SeekToBegin();
        file.Read(bytes.data(), length);
        return bytes;
    };
    CFontsManager empty;
    EXPECT_EQ(write(&empty), (Bytes{0, 0, 0, 0}));
    EXPECT_TRUE(empty.GetKeys().empty());

    AddTitle(pSlide, "Liberation Serif", kStyleNormal);
    CFontsManager one;
    const Bytes block = write(&one);
    ASSERT_EQ(one.GetKeys().size(), 1u);
    EXPECT_STREQ(one.GetKeys()[0].lfFaceName, "Liberation Serif");
    ASSERT_GE(block.size(), 4u);
    EXPECT_EQ(block[0], 1);
    EXPECT_NE(find(block, "PFR0"), std::string::npos);
}

TEST_F(EmbeddedFontsTest, DamagedBlocks)
{
    const Bytes good = SaveShow("good.vst", 1, {{"Liberation Serif", kStyleNormal}});
    const size_t pfr = find(good, "PFR0");
    ASSERT_NE(pfr, std::string::npos);
    MachineWithoutFaces machine(m_hostDir + "/machine");
    ASSERT_TRUE(machine.Rescanned());
    struct Case {
        const char* name;
        std::function<void(Bytes&)> damage;
        bool loads;
    } cases[] = {
        // The resource keeps its length but its font directory is garbage: the font is refused
        // and the show opens without it.
        {"font directory", [pfr](Bytes& b) { std::fill(b.begin() + static_cast<long>(pfr) + 54, b.begin() + static_cast<long>(pfr) + 70, 0xFF); }, true},
        {"signature", [pfr](Bytes& b) { b[pfr + 3] = 'X'; }, false},
        {"version", [pfr](Bytes& b) { b[pfr + 5] = 4; }, false},
        {"length past the stream", [pfr](Bytes& b) { b[pfr + 32] = 0x7F; }, false},
        // The count stands before the name (a length byte and 16 characters).
        {"font count past the stream", [pfr](Bytes& b) { b[pfr - 17 - 4 + 2] = 0x7F; }, false},
        {"cut inside the resource", [pfr](Bytes& b) { b.resize(pfr + 100); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes damaged = good;
        c.damage(damaged);
        WriteContents("damaged.vst", damaged);
        platform::WinTestClearAnswers();
        platform::WinTestAnswerMessageBox(nullptr, IDOK);
        CShowDoc doc;
        doc.SetKind(CShowDoc::KindRunTimeShow);
        EXPECT_EQ(doc.OnOpenDocument(DocPath("damaged.vst")) != FALSE, c.loads);
        if (c.loads) {
            ASSERT_NE(doc.GetEmbeddedFonts(), nullptr);
            EXPECT_EQ(doc.GetEmbeddedFonts()->GetInstalledCount(), 0);
            EXPECT_EQ(doc.GetSlideCount(), 2);
        } else {
            EXPECT_EQ(doc.GetRoot(), nullptr);
        }
        EXPECT_NE(draw("Liberation Serif").face, "Liberation Serif");
    }
}

TEST_F(EmbeddedFontsTest, ShowWithoutEmbeddingStoresTheFlagAlone)
{
    SaveShow("plain.vst", 0, {{"Liberation Serif", kStyleNormal}});
    const Bytes contents = doctest::ReadStreamBytes(DocPath("plain.vst"), "Contents");
    EXPECT_EQ(find(contents, "PFR0"), std::string::npos);
    CShowDoc doc;
    doc.SetKind(CShowDoc::KindRunTimeShow);
    ASSERT_TRUE(doc.OnOpenDocument(DocPath("plain.vst")));
    EXPECT_EQ(doc.GetEmbeddedFonts(), nullptr);
}

} // namespace
