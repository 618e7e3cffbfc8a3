// The font list built from the faces the graphics device interface enumerates, and the GDI
// fonts of its entries. The faces named here come from the font packages the build installs.
#include "tests/fonts/fonts_fixture.h"

#include "foundation/scaleddc.h"
#include "platform/gdi/gdi.h"

#include <cstring>

namespace fonttest {
namespace {

FontNumber numberOf(const char* face)
{
    FontNumber font = -1;
    return FMFindFontNumber(face, &font, nullptr) ? font : -1;
}

TEST_F(InstalledFontTest, ListHoldsTheInstalledTrueTypeFaces)
{
    ASSERT_EQ(FMInit(), 1);
    EXPECT_TRUE(boxes().empty());
    for (const char* face : {"Arial", "Times New Roman", "Courier New", "DejaVu Sans", "Liberation Serif"}) {
        FontNumber font = numberOf(face);
        ASSERT_GE(font, 0) << face;
        FMFontInfo record = info(font);
        EXPECT_EQ(record.source, kFMSourceGdi) << face;
        EXPECT_EQ(record.flags, kFMInfoText | kFMInfoVerified) << face;
        // Regular, italic, bold and bold italic.
        EXPECT_EQ(record.style & 0x30C0u, 0x30C0u) << face;
    }
    EXPECT_LT(numberOf("dejavu sans"), 0) << "names are compared exactly";
    EXPECT_LT(numberOf("MS Sans Serif"), 0) << "raster faces are not listed";

    FontNumber font = -1;
    uint32_t style = 0;
    FMGetDefaultFont(&font, &style);
    ASSERT_GE(font, 0);
    EXPECT_EQ(info(font).flags & (kFMInfoText | kFMInfoSymbol), kFMInfoText);
    EXPECT_TRUE(FMIsSingleStyle(style));
}

TEST_F(InstalledFontTest, StartWithoutAContextFindsNoTextFont)
{
    EXPECT_EQ(FMInitWithDC(nullptr), 0);
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].text, resourceText(IDS_FM_NO_TEXT_FONT));
    EXPECT_EQ(fmState().useCount, 0);
}

TEST_F(InstalledFontTest, SymbolFaceIsOneEntryForSymbolsAndText)
{
    ASSERT_EQ(FMInit(), 1);
    FontNumber symbol = numberOf("Symbol");
    ASSERT_GE(symbol, 0);
    EXPECT_EQ(info(symbol).flags & (kFMInfoSymbol | kFMInfoText), kFMInfoSymbol | kFMInfoText);

    int symbols = 0;
    auto count = [](const FMFontInfo* record, void* data) {
        EXPECT_TRUE(record->flags & kFMInfoSymbol) << record->faceName;
        ++*static_cast<int*>(data);
        return 1;
    };
    EXPECT_EQ(FMEnumFonts(count, &symbols, 1), 1);
    EXPECT_EQ(symbols, FMGetSymbolFontCount());
    EXPECT_GE(symbols, 1);
}

TEST_F(InstalledFontTest, RefreshKeepsEveryFaceVerified)
{
    ASSERT_EQ(FMInit(), 1);
    int total = fmState().total;
    int texts = FMGetTextFontCount();
    EXPECT_EQ(FMRefreshFontList(), 1);
    EXPECT_EQ(fmState().total, total);
    EXPECT_EQ(FMGetTextFontCount(), texts);
    for (FontNumber font = 0; font < total; ++font)
        EXPECT_EQ(FMIsVerifiedFont(font), 1) << info(font).faceName;
}

class EntryFontTest : public InstalledFontTest {
protected:
    void SetUp() override
    {
        InstalledFontTest::SetUp();
        ASSERT_EQ(FMInit(), 1);
        m_display = SdcCreateIC("DISPLAY", nullptr, nullptr, nullptr);
        ASSERT_NE(m_display, nullptr);
    }
    void TearDown() override
    {
        if (m_display) {
            DeleteObject(SelectObject(m_display->hdc, GetStockObject(SYSTEM_FONT)));
            SdcDeleteDC(m_display);
        }
        InstalledFontTest::TearDown();
    }
    LOGFONT selected()
    {
        LOGFONT logFont = {};
        GetObject(GetCurrentObject(m_display->hdc, OBJ_FONT), sizeof logFont, &logFont);
        return logFont;
    }
    ScaledDC* m_display = nullptr;
};

TEST_F(EntryFontTest, LogicalFontOfAnEntry)
{
    FontNumber font = numberOf("DejaVu Sans");
    ASSERT_GE(font, 0);
    ASSERT_EQ(FMCreateEntryFont(m_display, font, 0x2000, 1000, 45500000, nullptr, nullptr, nullptr), 1);
    LOGFONT logFont = selected();
    EXPECT_STREQ(logFont.lfFaceName, "DejaVu Sans");
    EXPECT_EQ(logFont.lfHeight, -1000);
    EXPECT_EQ(logFont.lfWidth, 0);
    EXPECT_EQ(logFont.lfWeight, 700);
    EXPECT_EQ(logFont.lfItalic, 1);
    EXPECT_EQ(logFont.lfEscapement, 455);
    EXPECT_EQ(logFont.lfOrientation, 455);
    EXPECT_EQ(logFont.lfCharSet, ANSI_CHARSET);
    EXPECT_EQ(logFont.lfQuality, PROOF_QUALITY);
    EXPECT_EQ(logFont.lfPitchAndFamily, VARIABLE_PITCH);
    char face[LF_FACESIZE] = {};
    GetTextFace(m_display->hdc, LF_FACESIZE, face);
    EXPECT_STREQ(face, "DejaVu Sans");

    FontNumber symbol = numberOf("Symbol");
    ASSERT_GE(symbol, 0);
    HFONT second = nullptr;
    HFONT unit = reinterpret_cast<HFONT>(1);
    ASSERT_EQ(FMCreateEntryFont(m_display, symbol, 0x40, 12, 0, &second, &unit, nullptr), 1);
    EXPECT_EQ(selected().lfCharSet, SYMBOL_CHARSET);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, GetCurrentObject(m_display->hdc, OBJ_FONT));
    EXPECT_EQ(unit, nullptr) << "unit fonts are made for type manager faces only";
    DeleteObject(second);

    EXPECT_EQ(FMCreateEntryFont(m_display, fmState().total, 0x40, 12, 0, nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(FMCreateEntryFont(nullptr, font, 0x40, 12, 0, nullptr, nullptr, nullptr), 0);
}

TEST_F(EntryFontTest, DescriptionIsUsedAsItStands)
{
    FMFontDescription description = {};
    description.height = -30;
    description.weight = 400;
    description.underline = 1;
    std::strcpy(description.faceName, "Liberation Serif");
    ASSERT_EQ(FMCreateEntryFont(m_display, -1, 0, 0, 0, nullptr, nullptr, &description), 1);
    LOGFONT logFont = selected();
    EXPECT_EQ(logFont.lfHeight, -30);
    EXPECT_EQ(logFont.lfUnderline, 1);
    EXPECT_STREQ(logFont.lfFaceName, "Liberation Serif");
}

TEST_F(EntryFontTest, NominalWidthOffGivesAnExplicitWidth)
{
    FontNumber font = numberOf("Courier New");
    ASSERT_GE(font, 0);
    fmState().nominalWidth = false;
    int result = FMCreateEntryFont(m_display, font, 0x40, 1000, 0, nullptr, nullptr, nullptr);
    fmState().nominalWidth = true;
    ASSERT_EQ(result, 1);
    // A monospaced face is about 0.6 em wide, its cell height about 1.13 em.
    LONG width = selected().lfWidth;
    EXPECT_GT(width, 450);
    EXPECT_LT(width, 700);
}

TEST_F(InstalledFontTest, AskGdiForFace)
{
    char name[LF_FACESIZE] = "x";
    uint32_t style = 0x1 | kFMUnderlineSingle;
    ASSERT_EQ(FMAskGdiForFace("dejavu serif", name, sizeof name, &style), 1);
    EXPECT_STREQ(name, "DejaVu Serif");
    EXPECT_TRUE(FMIsSingleStyle(style));
    EXPECT_EQ(style & ~kFMStyleMask, kFMUnderlineSingle);

    char small[4] = {};
    ASSERT_EQ(FMAskGdiForFace("DejaVu Serif", small, sizeof small, nullptr), 1);
    EXPECT_STREQ(small, "Dej");

    EXPECT_EQ(FMAskGdiForFace("No Such Face Here", name, sizeof name, &style), 0);
    EXPECT_STREQ(name, "");
}

} // namespace
} // namespace fonttest
