#include "document/preferences.h"

#include "document/showdoc.h"
#include "fills/fillhandle.h"
#include "platform/framework/exceptions.h"
#include "tests/support/archivebytes.h"

#include <gtest/gtest.h>

namespace {

Bytes I32(LONG l)
{
    DWORD v = static_cast<DWORD>(l);
    return {static_cast<BYTE>(v), static_cast<BYTE>(v >> 8), static_cast<BYTE>(v >> 16), static_cast<BYTE>(v >> 24)};
}

Bytes StoreDirect(CPreferences& prefs, CDocument* pDocument = nullptr)
{
    return StoreBytes([&](CArchive& ar) {
        ar.m_pDocument = pDocument;
        prefs.Serialize(ar);
    });
}

void LoadDirect(CPreferences& prefs, const Bytes& bytes, CDocument* pDocument = nullptr)
{
    LoadBytes(bytes, [&](CArchive& ar) {
        ar.m_pDocument = pDocument;
        prefs.Serialize(ar);
    });
}

// The stored form of default settings with empty strings and no default attributes. The tab
// spacing is half an inch.
Bytes DefaultForm(const Bytes& tail)
{
    Bytes bytes;
    for (LONG v : {5, 0, 1, 1, 0, 1, 0, 0, 0, 0, 1, 0, 1, 255, 5, 5, 5, 5, 127000, 0, 2, 0})
        bytes = Concat({bytes, I32(v)});
    bytes = Concat({bytes, Bytes{0, 0, 0}});
    for (LONG v : {1, 1, 1, 1})
        bytes = Concat({bytes, I32(v)});
    return Concat({bytes, Bytes{0}, I32(0), I32(0), I32(0), tail});
}

} // namespace

TEST(Preferences, DefaultsAndTheirStoredForm)
{
    CPreferences prefs;
    EXPECT_EQ(prefs.m_nUndoLimit, 5);
    EXPECT_EQ(prefs.m_crPenColor, 255u);
    EXPECT_EQ(prefs.m_nSpareCount, 20);
    ASSERT_NE(prefs.GetShapeFill(), nullptr);
    // The six default attributes follow the spare count as objects, the first an outline
    // handle with its attribute: a zeroed record of kind none with an identity pen matrix.
    Bytes stored = StoreDirect(prefs);
    Bytes head = DefaultForm(I32(20));
    ASSERT_GT(stored.size(), head.size() + 136);
    EXPECT_EQ(Bytes(stored.begin(), stored.begin() + static_cast<long>(head.size())), head);
    Bytes tags = Concat({Bytes{0xFF, 0xFF, 1, 0, 14, 0}, Text("WOutlineHandle"), Bytes{0xFF, 0xFF, 1, 0, 16, 0},
                         Text("WRefCountOutline")});
    OutlineRecord noOutline = {};
    noOutline.flags = OutlineKindNone;
    noOutline.penMatrix.a = 1.0;
    noOutline.penMatrix.d = 1.0;
    const BYTE* pRecord = reinterpret_cast<const BYTE*>(&noOutline);
    Bytes expected = Concat({head, tags, Bytes(pRecord, pRecord + sizeof(noOutline))});
    EXPECT_EQ(Bytes(stored.begin(), stored.begin() + static_cast<long>(expected.size())), expected);
}

TEST(Preferences, DefaultAttributesOfNewSettings)
{
    CPreferences prefs;
    for (WOutlineHandle* pOutline : {prefs.GetGraphicTextOutline(), prefs.GetTextFrameOutline()}) {
        ASSERT_NE(pOutline, nullptr);
        EXPECT_EQ(pOutline->GetFlags(), OutlineKindNone);
        EXPECT_EQ(pOutline->GetRecord()->penMatrix.d, 1.0);
    }
    // Equal attributes are one shared attribute.
    EXPECT_TRUE(prefs.GetGraphicTextOutline()->SameAs(*prefs.GetTextFrameOutline()));
    EXPECT_TRUE(prefs.GetGraphicTextFill()->SameAs(*prefs.GetTextFrameFill()));
    const ColorValue* pBlack = prefs.GetTextFrameFill()->GetUniformColor();
    ASSERT_NE(pBlack, nullptr);
    EXPECT_EQ(pBlack->model, ClrModelRGB);
    EXPECT_EQ(pBlack->comp[0] | pBlack->comp[1] | pBlack->comp[2], 0);
    EXPECT_EQ(prefs.GetShapeOutline()->GetFlags(), OutlineKindSolid);
    EXPECT_EQ(prefs.GetShapeOutline()->GetWidth(), 50);
    const ColorValue* pShape = prefs.GetShapeFill()->GetUniformColor();
    ASSERT_NE(pShape, nullptr);
    EXPECT_EQ(pShape->comp[0], 255);
    EXPECT_EQ(pShape->comp[1], 0);
}

TEST(Preferences, StoreAndLoadKeepEveryStoredField)
{
    CPreferences prefs;
    prefs.m_nUndoLimit = 42;
    prefs.m_nCurveTolerance[3] = 9;
    prefs.m_nFrameRate = 18;
    prefs.SetUserInfo2("Ada");
    prefs.SetPrinterName("Laser");
    prefs.m_nPrinterValue1 = -1;
    prefs.m_nPrinterValue2 = 300;
    prefs.m_nPrinterValue3 = 7;
    prefs.m_nSpareCount = 33;
    prefs.SetRecentColors("1 2 3 4");
    CPreferences loaded;
    loaded.SetRecentColors("kept");
    LoadDirect(loaded, StoreDirect(prefs));
    EXPECT_EQ(loaded.m_nUndoLimit, 42);
    EXPECT_EQ(loaded.m_nCurveTolerance[3], 9);
    EXPECT_EQ(loaded.m_nFrameRate, 18);
    EXPECT_EQ(std::string(loaded.GetUserInfo2()), "Ada");
    EXPECT_EQ(std::string(loaded.GetPrinterName()), "Laser");
    EXPECT_EQ(loaded.m_nPrinterValue1, -1);
    EXPECT_EQ(loaded.m_nPrinterValue2, 300);
    EXPECT_EQ(loaded.m_nPrinterValue3, 7);
    EXPECT_EQ(loaded.m_nSpareCount, 33);
    // The recent colours are never stored; the default attributes are.
    EXPECT_EQ(std::string(loaded.GetRecentColors()), "kept");
    ASSERT_NE(loaded.GetShapeFill(), nullptr);
    ASSERT_NE(loaded.GetShapeFill()->GetUniformColor(), nullptr);
    EXPECT_EQ(loaded.GetShapeFill()->GetUniformColor()->comp[0], 255);
    EXPECT_EQ(loaded.GetShapeOutline()->GetWidth(), 50);
    EXPECT_EQ(loaded.GetTextFrameOutline()->GetFlags(), OutlineKindNone);
    // Stored again, the loaded settings give the same bytes.
    EXPECT_EQ(StoreDirect(loaded), StoreDirect(prefs));
}

TEST(Preferences, NullDefaultAttributesStayNull)
{
    CPreferences prefs;
    prefs.FreeDefaultAttributes();
    Bytes stored = StoreDirect(prefs);
    EXPECT_EQ(stored, DefaultForm(Concat({I32(20), Bytes(12, 0)})));
    CPreferences loaded;
    LoadDirect(loaded, stored);
    EXPECT_EQ(loaded.GetShapeFill(), nullptr);
    EXPECT_EQ(loaded.GetGraphicTextOutline(), nullptr);
}

TEST(Preferences, PrinterValuesKeepTheirLowSixteenBits)
{
    Bytes bytes = DefaultForm(Concat({I32(20), Bytes(12, 0)}));
    // Printer values 1 and 2 follow the empty printer name.
    size_t nAt = bytes.size() - 12 - 4 - 12;
    Bytes value1 = I32(65536), value2 = I32(0x1FFFF);
    std::copy(value1.begin(), value1.end(), bytes.begin() + static_cast<long>(nAt));
    std::copy(value2.begin(), value2.end(), bytes.begin() + static_cast<long>(nAt + 4));
    CPreferences loaded;
    LoadDirect(loaded, bytes);
    EXPECT_EQ(loaded.m_nPrinterValue1, 0);
    EXPECT_EQ(loaded.m_nPrinterValue2, -1);
}

TEST(Preferences, RunTimeShowStoresTheScreenSizeInstead)
{
    CShowDoc doc;
    doc.SetKind(CShowDoc::KindRunTimeShow);
    CPreferences prefs;
    prefs.m_nScreenWidth = 1024;
    prefs.m_nScreenHeight = 768;
    Bytes stored = StoreDirect(prefs, &doc);
    EXPECT_EQ(stored.size(), 128u);
    EXPECT_EQ(stored, DefaultForm(Concat({I32(1024), I32(768)})));
    CPreferences loaded;
    LoadDirect(loaded, stored, &doc);
    EXPECT_EQ(loaded.m_nScreenHeight, 768);
    EXPECT_EQ(loaded.GetShapeOutline(), nullptr);
}

TEST(Preferences, DamagedFormsFailAsArchiveErrors)
{
    Bytes good = DefaultForm(Concat({I32(20), Bytes(12, 0)}));
    struct Case {
        const char* name;
        Bytes bytes;
    } cases[] = {
        {"truncated", Bytes(good.begin(), good.begin() + 40)},
        {"back reference to nothing", Concat({Bytes(good.begin(), good.end() - 2), Bytes{1, 0}})},
        {"a fill where an outline belongs", Concat({DefaultForm(I32(20)), StoreBytes([](CArchive& ar) {
                                                        WFillHandle fill(TRUE);
                                                        ar << &fill;
                                                    })})},
        // One outline named twice would be owned, and deleted, by two defaults.
        {"an outline shared by two defaults", Concat({DefaultForm(I32(20)), StoreBytes([](CArchive& ar) {
                                                         WOutlineHandle outline(TRUE);
                                                         const CObject* none = nullptr;
                                                         ar << &outline << none << &outline << none
                                                            << none << none;
                                                     })})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CPreferences loaded;
        EXPECT_THROW(LoadDirect(loaded, c.bytes), CArchiveException);
    }
}

TEST(Preferences, CopyFromKeepsTheTargetsAttributeWhereTheSourceHasNone)
{
    CPreferences source;
    source.FreeDefaultAttributes();
    source.m_nTabSpacing = 12;
    CPreferences target;
    WFillHandle* pFill = target.GetShapeFill();
    target.CopyFrom(source);
    EXPECT_EQ(target.m_nTabSpacing, 12);
    EXPECT_EQ(target.GetShapeFill(), pFill);
    // A source attribute is copied, never shared.
    CPreferences copy(target);
    ASSERT_NE(copy.GetShapeFill(), nullptr);
    EXPECT_NE(copy.GetShapeFill(), target.GetShapeFill());
}
