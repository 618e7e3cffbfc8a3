// Page formats and the matrix record: defaults, sharing of the inner format, undo of its
// attributes, notifications, and the stored forms.
#include "document/matrix.h"
#include "document/pageformat.h"

#include "graphics/transactionlist.h"
#include "platform/framework/exceptions.h"
#include "tests/document/doctestobjects.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

std::vector<LONG> ValuesOf(const CPageFormat& format)
{
    RECT margins;
    format.GetMargins(&margins);
    return {format.GetPageWidth(), format.GetPageHeight(), margins.left,     margins.top,
            margins.right,         margins.bottom,         format.GetPageKind(),
            format.GetOrientation(), format.GetPaperSize(), format.GetSetupValue2()};
}

TEST(PageFormat, DefaultInnerFormatAndTheConstructors)
{
    WInnerPageFormat* pInner = new WInnerPageFormat;
    CPageFormat shared(pInner);
    pInner->Release();
    EXPECT_EQ(ValuesOf(shared),
              (std::vector<LONG>{0, 0, 254000, 254000, 254000, 254000, 0, 1, 4, 0}));

    CPageFormat letter(1, 3, 0, 2159000, 2794000);
    EXPECT_EQ(ValuesOf(letter),
              (std::vector<LONG>{2159000, 2794000, 254000, 254000, 254000, 254000, 1, 0, 3, 0}));
    letter.SetSetupValue2(2);
    CPageFormat copy(letter);
    EXPECT_NE(copy.GetInnerFormat(), letter.GetInnerFormat());
    EXPECT_EQ(ValuesOf(copy), ValuesOf(letter));
}

TEST(PageFormat, FormatsMadeFromOneInnerFormatShareItsChanges)
{
    CPageFormat* pDocumentFormat = new CPageFormat(0, 0, 0, 2159000, 2794000);
    CPageFormat* pFirst = new CPageFormat(pDocumentFormat->GetInnerFormat());
    CPageFormat* pSecond = new CPageFormat(pDocumentFormat->GetInnerFormat());
    pDocumentFormat->SetPageSize(1000, 500);
    SIZE size;
    EXPECT_EQ(pFirst->GetPageSize(&size)->cx, 1000);
    EXPECT_EQ(pSecond->GetPageSize(&size)->cy, 500);
    // The inner format outlives the format it came from while others hold it.
    pDocumentFormat->Release();
    EXPECT_EQ(pFirst->GetPageWidth(), 1000);
    pFirst->Release();
    pSecond->Release();
}

TEST(PageFormat, PaperSizeRecordsTwoAttributesThatOneUndoRestores)
{
    WTransactionList history;
    CPageFormat* pFormat = new CPageFormat(0, 0, 0, 2159000, 2794000);
    pFormat->SetTransactionList(&history);
    EXPECT_EQ(pFormat->GetInnerFormat()->GetTransactionList(), &history);
    history.Begin(new WTransaction(1, 0));
    pFormat->SetPaperSize(5, 1000, 500);
    WTransaction::Record* pRecord = history.GetCurrent()->FindRecord(pFormat->GetInnerFormat());
    ASSERT_NE(pRecord, nullptr);
    ASSERT_EQ(pRecord->size(), 2u);
    EXPECT_EQ((*pRecord)[0].nId, WInnerPageFormat::AttrPaperSize);
    EXPECT_EQ((*pRecord)[1].nId, WInnerPageFormat::AttrSize);
    history.Undo();
    EXPECT_EQ(pFormat->GetPaperSize(), 0);
    EXPECT_EQ(pFormat->GetPageWidth(), 2159000);
    history.Redo();
    EXPECT_EQ(pFormat->GetPaperSize(), 5);
    EXPECT_EQ(pFormat->GetPageHeight(), 500);

    // The setup dialog's copy, undone as one step.
    history.Begin(new WTransaction(2, 0));
    pFormat->SetMargins(1, 2, 3, 4);
    pFormat->SetPageKind(2);
    pFormat->SetOrientation(1);
    pFormat->SetSetupValue2(7);
    history.Undo();
    EXPECT_EQ(ValuesOf(*pFormat),
              (std::vector<LONG>{1000, 500, 254000, 254000, 254000, 254000, 0, 0, 5, 0}));
    pFormat->Release();
    history.Clear();
}

TEST(PageFormat, ObserversOfAFormatHearItsInnerFormat)
{
    WTransactionList history;
    CPageFormat* pFormat = new CPageFormat(0, 0, 0, 100, 100);
    pFormat->SetTransactionList(&history);
    NoticeRecorder recorder;
    pFormat->AddObserver(&recorder);
    EXPECT_EQ(pFormat->GetObserverCount(), 0);
    WInnerPageFormat* pInner = pFormat->GetInnerFormat();
    history.Begin(new WTransaction(1, 0));
    pFormat->SetPageSize(200, 300);
    const int kChange = WVistObject::ChangePageFormat;
    EXPECT_EQ(recorder.m_notices,
              (std::vector<DocNotice>{{pInner, WObject::PhaseBefore, kChange, pInner},
                                      {pInner, WObject::PhaseAfter, kChange, pInner}}));
    recorder.m_notices.clear();
    history.Undo();
    EXPECT_EQ(recorder.m_notices,
              (std::vector<DocNotice>{{pInner, WObject::PhaseAfter, kChange, pInner},
                                      {pInner, WObject::PhaseBefore, kChange, nullptr},
                                      {pInner, WObject::PhaseAfter, kChange, nullptr}}));
    pFormat->RemoveObserver(&recorder);
    pFormat->Release();
    history.Clear();
}

// The stored form of a new letter format, 79 bytes, then back-references to it and to its
// inner format.
TEST(PageFormat, StoredFormIsByteExactAndSharingSurvivesLoading)
{
    CPageFormat* pFormat = new CPageFormat(0, 0, 0, 2159000, 2794000);
    CPageFormat* pSharing = new CPageFormat(pFormat->GetInnerFormat());
    Bytes bytes = StoreBytes([&](CArchive& ar) { ar << pFormat << pFormat << pSharing; });
    Bytes letter = Concat({NewClass("CPageFormat"), NewClass("WInnerPageFormat"),
                           Bytes{0x98, 0xF1, 0x20, 0x00, 0x10, 0xA2, 0x2A, 0x00},
                           I32(254000), I32(254000), I32(254000), I32(254000), I32(0), I32(0),
                           I32(0), I32(0)});
    EXPECT_EQ(letter.size(), 79u);
    EXPECT_EQ(bytes, Concat({letter, U16(2), U16(0x8001), U16(4)}));

    CObject* pLoaded[3] = {};
    LoadBytes(bytes, [&](CArchive& ar) { ar >> pLoaded[0] >> pLoaded[1] >> pLoaded[2]; });
    auto* pFirst = dynamic_cast<CPageFormat*>(pLoaded[0]);
    auto* pThird = dynamic_cast<CPageFormat*>(pLoaded[2]);
    ASSERT_NE(pFirst, nullptr);
    ASSERT_NE(pThird, nullptr);
    EXPECT_EQ(pLoaded[1], pLoaded[0]);
    EXPECT_EQ(pThird->GetInnerFormat(), pFirst->GetInnerFormat());
    EXPECT_EQ(ValuesOf(*pFirst), ValuesOf(*pFormat));
    // Loaded objects have no reference: the two holders here add theirs.
    pFirst->m_nRefCount = 1;
    pThird->m_nRefCount = 1;
    pFirst->Release();
    pThird->Release();
    pSharing->Release();
    pFormat->Release();
}

TEST(PageFormat, DamagedStoredFormatsAreRefused)
{
    const struct {
        const char* what;
        Bytes bytes;
    } cases[] = {
        {"no inner format", Concat({NewClass("CPageFormat"), U16(0)})},
        {"inner format of another class",
         Concat({NewClass("CPageFormat"), NewClass("WTime"), I32(0), I32(0), I32(0), I32(0)})},
        {"inner format of another schema",
         Concat({NewClass("CPageFormat"), U16(0xFFFF), U16(2), U16(16), Text("WInnerPageFormat"),
                 Bytes(40, 0)})},
        {"inner format cut short",
         Concat({NewClass("CPageFormat"), NewClass("WInnerPageFormat"), Bytes(36, 0)})},
        {"page of width 0",
         Concat({NewClass("CPageFormat"), NewClass("WInnerPageFormat"), I32(0), I32(2794000),
                 Bytes(32, 0)})},
        {"page of negative height",
         Concat({NewClass("CPageFormat"), NewClass("WInnerPageFormat"), I32(2159000), I32(-1),
                 Bytes(32, 0)})},
        {"collection of something else",
         Concat({NewClass("CPageFormatCollection"), U16(1), NewClass("WTime"), I32(0), I32(0),
                 I32(0), I32(0), I32(1)})},
    };
    for (const auto& c : cases) {
        CObject* pLoaded = nullptr;
        EXPECT_ANY_THROW(LoadBytes(c.bytes, [&](CArchive& ar) { ar >> pLoaded; })) << c.what;
        EXPECT_EQ(pLoaded, nullptr) << c.what;
    }
}

TEST(PageFormat, CollectionGivesNullForMinusOne)
{
    CPageFormatCollection formats;
    CPageFormat* pFormat = new CPageFormat(0, 0, 0, 1, 1);
    formats.InsertAt(0, pFormat);
    EXPECT_EQ(formats.GetFormat(-1), nullptr);
    EXPECT_EQ(formats.GetFormat(0), pFormat);
    pFormat->Release();
}

// ---------------------------------------------------------------------------------------------
// CMatrix

TEST(Matrix, TransformsPointsRoundingHalvesAwayFromZero)
{
    CMatrix identity;
    POINT pt = {3, 4};
    EXPECT_EQ(identity.TransformPoints(&pt, 1), 1);
    EXPECT_EQ(pt.x, 3);
    EXPECT_EQ(pt.y, 4);

    const double half[6] = {0.5, 0, 0, 0, 0.5, 0};
    CMatrix halving;
    halving.GetMatrix() = WAffineMatrix(half);
    POINT points[2] = {{3, -3}, {-5, 5}};
    halving.TransformPoints(points, 2);
    EXPECT_EQ(points[0].x, 2);
    EXPECT_EQ(points[0].y, -2);
    EXPECT_EQ(points[1].x, -3);
    EXPECT_EQ(points[1].y, 3);
}

TEST(Matrix, StoresSixDoublesAndLoadsThemBitForBit)
{
    const double elements[6] = {0.1, -1e-300, 12345.678, 1.0 / 3.0, -0.0, 2e10};
    CMatrix matrix;
    matrix.GetMatrix() = WAffineMatrix(elements);
    CMatrix copy(matrix);
    Bytes bytes = StoreBytes([&](CArchive& ar) { ar << &copy; });
    Bytes expected = NewClass("CMatrix");
    for (double d : elements) {
        BYTE raw[8];
        std::memcpy(raw, &d, 8);
        expected.insert(expected.end(), raw, raw + 8);
    }
    EXPECT_EQ(bytes, expected);
    CObject* pLoaded = nullptr;
    LoadBytes(bytes, [&](CArchive& ar) { ar >> pLoaded; });
    auto* pMatrix = dynamic_cast<CMatrix*>(pLoaded);
    ASSERT_NE(pMatrix, nullptr);
    const AffineMatrix& loaded = pMatrix->GetMatrix().GetElements();
    EXPECT_EQ(std::memcmp(&loaded, &matrix.GetMatrix().GetElements(), sizeof loaded), 0);
    delete pMatrix;
}

} // namespace
