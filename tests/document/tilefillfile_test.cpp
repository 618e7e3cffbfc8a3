// Full-colour pattern fills in the presentation file: a presentation keeps the tile image, so a
// shape filled with one opens again with the same fill and draws the same pixels; a run-time
// show stores the fill record as its player reads it, without the image.
#include "document/drawobjectframe.h"
#include "document/frameselection.h"
#include "document/pageframe.h"
#include "document/showdoc.h"
#include "fills/fillhandle.h"
#include "fills/fillrecords.h"
#include "fills/tileimage.h"
#include "foundation/tmp.h"
#include "graphics/georect.h"
#include "graphics/graphicshape.h"
#include "imaging/imgimage.h"
#include "objects/minidrawobject.h"
#include "platform/framework/app.h"
#include "platform/framework/archive.h"
#include "platform/framework/frameworkids.h"
#include "platform/framework/olestreamfile.h"
#include "platform/system/paths.h"
#include "platform/window/testhooks.h"
#include "players/patterns/tiledraw.h"
#include "tests/document/doctestobjects.h"
#include "tests/document/largepresentation.h"
#include "tests/document/transactiontest.h"
#include "tests/support/archivebytes.h"
#include "tests/support/tempdir.h"
#include "tests/udx/udxtestenv.h"
#include "udx/udx.h"
#include "udx/udximage.h"
#include "udx/udxmemorysink.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <set>
#include <string>

// Written before the probe's fill, so that the test finds the fill in the stream.
static const char kProbeMark[] = "TILEPROBE";

// A frame that stores a full-colour pattern fill after its own part, behind a mark; enough to
// see how the document's archive stores such a fill in either kind of file.
class TileFillProbe : public CFrame {
    DECLARE_SERIAL(TileFillProbe)
public:
    TileFillProbe() = default;
    explicit TileFillProbe(const FillRecord* pRecord) : m_pFill(new WRefCountFill(pRecord, FALSE)) {}
    ~TileFillProbe() override { delete m_pFill; }
    CFrame* Clone() const override { return new TileFillProbe(m_pFill ? m_pFill->GetRecord() : nullptr); }
    void Serialize(CArchive& ar) override
    {
        CFrame::Serialize(ar);
        if (ar.IsStoring()) {
            ar.Write(kProbeMark, sizeof kProbeMark);
            ar << static_cast<const CObject*>(m_pFill);
        }
    }

private:
    WRefCountFill* m_pFill = nullptr;
};

IMPLEMENT_SERIAL(TileFillProbe, CFrame, VERSIONABLE_SCHEMA | 1)

namespace {

class TileFillFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_library.IsStarted());
        platform::WinTestClearAnswers();
        platform::WinTestAnswerMessageBox(nullptr, IDOK);
        m_folder = testing_support::FreshTempDir("tile-fill-file");
        const char* pTemp = std::getenv("VISTELLE_TEMP");
        m_bHadTemp = pTemp != nullptr;
        m_previousTemp = pTemp ? pTemp : "";
        testing_support::SetEnv("VISTELLE_TEMP", m_folder.c_str());
        ASSERT_EQ(TmpStartup(), 1);
        m_bTmpStarted = true;
        m_pDoc.reset(new CShowDoc);
        m_pDoc->m_bAutoDelete = FALSE;
        ASSERT_TRUE(m_pDoc->OnNewDocument());
    }
    void TearDown() override
    {
        // The documents give their tile images back before temporary storage stops.
        m_pDoc.reset();
        if (m_bTmpStarted)
            TmpShutdown();
        testing_support::SetEnv("VISTELLE_TEMP", m_bHadTemp ? m_previousTemp.c_str() : nullptr);
        platform::WinTestClearAnswers();
    }

    CString DocPath(const char* name) const { return platform::PathFromHost(m_folder + "/" + name).c_str(); }

    // A full-colour pattern whose 2 x 2 tile image has four colours, tiles of 2000 units.
    static FillPatternTile Pattern(DWORD imageId)
    {
        FillPatternTile tile = {};
        tile.header.type = FillTypeFullColorPattern;
        tile.tile.tileWidth = 2000;
        tile.tile.tileHeight = 2000;
        tile.tileRect[0] = 0;
        tile.tileRect[1] = 2000;
        tile.tileRect[2] = 2000;
        tile.tileRect[3] = 0;
        tile.imageId = imageId;
        return tile;
    }
    static DWORD FourColourTile()
    {
        std::unique_ptr<ImgImage, BOOL (*)(ImgImage*)> pixels(ImgCreate(IMG_TYPE_RGB, 2, 2, 0, 0), ImgDestroy);
        const BYTE colours[4][3] = {{0, 0, 255}, {0, 255, 0}, {255, 0, 0}, {0, 128, 255}};
        for (LONG i = 0; i < 4; ++i)
            std::memcpy(ImgPixelAddress(pixels.get(), i % 2, i / 2), colours[i], 3);
        return FillTileImageRegister(pixels.get());
    }

    // Puts a 4000-unit square filled with the pattern on the first slide.
    void AddPatternSquare()
    {
        const DWORD id = FourColourTile();
        ASSERT_NE(id, 0u);
        const FillPatternTile tile = Pattern(id);
        WFillHandle* pFill = WFillHandle::WFillHandleFromRecord(&tile.header, FALSE);
        FillTileImageRelease(id);
        auto* pShape = new WGraphicShape(new WGeoRect({0, 4000, 4000, 0}, TRUE), FALSE, pFill, nullptr);
        auto* pFrame = new CDrawObjectFrame(new CMiniDrawObject(pShape));
        m_pDoc->GetSlide(0)->InsertChild(pFrame, nullptr, 1);
        pFrame->Release();
    }
    static WGraphicShape* ShapeOf(CShowDoc& doc)
    {
        CPageFrame* pSlide = doc.GetSlide(0);
        if (!pSlide || pSlide->GetChildCount() != 1)
            return nullptr;
        auto* pContent = static_cast<CDrawObjectFrame*>(pSlide->GetChildAt(0))->GetContent();
        return dynamic_cast<WGraphicShape*>(static_cast<CMiniDrawObject*>(pContent)->GetWrapped());
    }
    // The shape drawn as a view draws it (tiles by the fill module) into 40 x 40 pixels over
    // (0, 0)-(4000, 4000): the rows of the image.
    static Bytes Drawn(WGraphicShape* pShape)
    {
        MemorySinkBlock block;
        UdxTestMemoryBlock(&block);
        block.hooks.subPipelineProc = FillDrawPatternObject;
        WUdxHead* head = UdxOpen(UdxDeviceMemory, &block);
        EXPECT_NE(head, nullptr);
        if (!head)
            return {};
        pShape->Draw(head, nullptr, nullptr, nullptr);
        const ImgImage* image = static_cast<WUdxMemorySink*>(head->FindLast())->GetTargetImage();
        Bytes rows;
        for (LONG y = 0; y < image->height; ++y) {
            const BYTE* row = ImgPixelAddress(image, 0, y);
            rows.insert(rows.end(), row, row + 3 * image->width);
        }
        UdxClose(head);
        ImgDestroy(block.image);
        return rows;
    }
    static size_t Colours(const Bytes& rows)
    {
        std::set<std::string> seen;
        for (size_t i = 0; i + 3 <= rows.size(); i += 3)
            seen.insert(std::string(rows.begin() + static_cast<long>(i), rows.begin() + static_cast<long>(i + 3)));
        return seen.size();
    }

    UdxTestLibrary m_library;
    ResourceLibraryScope m_resources;
    std::string m_folder;
    bool m_bHadTemp = false;
    std::string m_previousTemp;
    bool m_bTmpStarted = false;
    std::unique_ptr<CShowDoc> m_pDoc;
};

} // namespace

TEST_F(TileFillFileTest, AShapeWithAFullColourPatternOpensAgainWithItsFillAndPixels)
{
    AddPatternSquare();
    WGraphicShape* pShape = ShapeOf(*m_pDoc);
    ASSERT_NE(pShape, nullptr);
    const Bytes before = Drawn(pShape);
    ASSERT_GE(Colours(before), 4u) << "the tile's four colours are drawn";
    const auto* pSaved = reinterpret_cast<const FillPatternTile*>(pShape->GetFillHandle()->GetRecord());
    ASSERT_TRUE(m_pDoc->OnSaveDocument(DocPath("pattern.vst")));

    for (const char* name : {"opened", "opened from its own save"}) {
        SCOPED_TRACE(name);
        CShowDoc loaded;
        loaded.m_bAutoDelete = FALSE;
        ASSERT_TRUE(loaded.OnOpenDocument(DocPath("pattern.vst")));
        WGraphicShape* pLoaded = ShapeOf(loaded);
        ASSERT_NE(pLoaded, nullptr);
        const FillRecord* pRecord = pLoaded->GetFillHandle()->GetRecord();
        ASSERT_NE(pRecord, nullptr);
        ASSERT_EQ(pRecord->type, FillTypeFullColorPattern);
        const auto* pTile = reinterpret_cast<const FillPatternTile*>(pRecord);
        EXPECT_EQ(std::memcmp(&pTile->tile, &pSaved->tile, 36), 0) << "tile parameters and rectangle";
        UdxImage* pImage = FillTileImageGet(pTile->imageId);
        ASSERT_NE(pImage, nullptr);
        const ImgImage* pPixels = pImage->variants.front().image->image;
        const ImgImage* pOriginal = FillTileImageGet(pSaved->imageId)->variants.front().image->image;
        ASSERT_EQ(pPixels->width, 2);
        ASSERT_EQ(pPixels->height, 2);
        for (LONG y = 0; y < 2; ++y)
            EXPECT_EQ(std::memcmp(ImgPixelAddress(pPixels, 0, y), ImgPixelAddress(pOriginal, 0, y), 6), 0) << y;
        EXPECT_EQ(Drawn(pLoaded), before);
        // Saved again, the next opening finds the same.
        ASSERT_TRUE(loaded.OnSaveDocument(DocPath("pattern.vst")));
    }
}

TEST_F(TileFillFileTest, ACopiedShapeArrivesInAnotherPresentationWithItsPattern)
{
    // Copying, pasting and dragging frames go through the document's own frame data.
    AddPatternSquare();
    WGraphicShape* pShape = ShapeOf(*m_pDoc);
    ASSERT_NE(pShape, nullptr);
    const Bytes before = Drawn(pShape);
    CFrameSelection copied;
    copied.Select(m_pDoc->GetSlide(0)->GetChildAt(0), 1, 0, 1);
    const Bytes sent = StoreBytes([&](CArchive& ar) { m_pDoc->SerializeFrames(ar, &copied); });
    copied.DeselectAll(0);

    CShowDoc other;
    other.m_bAutoDelete = FALSE;
    ASSERT_TRUE(other.OnNewDocument());
    CFrameSelection pasted;
    LoadBytes(sent, [&](CArchive& ar) { other.SerializeFrames(ar, &pasted); });
    ASSERT_EQ(pasted.GetChildCount(), 1);
    auto* pContent = static_cast<CDrawObjectFrame*>(pasted.GetChildAt(0))->GetContent();
    auto* pArrived = dynamic_cast<WGraphicShape*>(static_cast<CMiniDrawObject*>(pContent)->GetWrapped());
    ASSERT_NE(pArrived, nullptr);
    ASSERT_EQ(pArrived->GetFillHandle()->GetType(), FillTypeFullColorPattern);
    EXPECT_EQ(Drawn(pArrived), before);
    pasted.DeselectAll(0);
}

TEST_F(TileFillFileTest, APresentationStoresTheImageAndARunTimeShowTheRecordAlone)
{
    const DWORD id = FourColourTile();
    ASSERT_NE(id, 0u);
    const FillPatternTile tile = Pattern(id);
    auto* pProbe = new TileFillProbe(&tile.header);
    FillTileImageRelease(id);
    m_pDoc->GetSlide(0)->InsertChild(pProbe, nullptr, 1);
    pProbe->Release();
    struct Case {
        const char* name;
        LONG nKind;
        const char* file;
        bool bImage;
    };
    const Case cases[] = {
        {"presentation", CShowDoc::KindPresentation, "probe.vst", true},
        {"run-time show", CShowDoc::KindRunTimeShow, "probe.orp", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_pDoc->SetKind(c.nKind);
        m_pDoc->m_bRemember = FALSE;
        ASSERT_TRUE(m_pDoc->OnSaveDocument(DocPath(c.file)));
        m_pDoc->m_bRemember = TRUE;
        m_pDoc->SetKind(CShowDoc::KindPresentation);
        const Bytes contents = doctest::ReadStreamBytes(DocPath(c.file), "Contents");
        const Bytes mark(kProbeMark, kProbeMark + sizeof kProbeMark);
        auto it = std::search(contents.begin(), contents.end(), mark.begin(), mark.end());
        ASSERT_NE(it, contents.end());
        size_t at = static_cast<size_t>(it - contents.begin()) + mark.size();
        // The fill's class: a new class tag, or a reference to one written before.
        ASSERT_LT(at + 2, contents.size());
        if (contents[at] == 0xFF && contents[at + 1] == 0xFF)
            at += 6 + (contents[at + 4] | contents[at + 5] << 8);
        else
            at += 2;
        auto dword = [&](size_t offset) {
            return static_cast<DWORD>(contents[offset] | contents[offset + 1] << 8 | contents[offset + 2] << 16 |
                                      static_cast<DWORD>(contents[offset + 3]) << 24);
        };
        ASSERT_LT(at + 12 + 48 + 4, contents.size());
        EXPECT_EQ(dword(at), static_cast<DWORD>(FillTypeFullColorPattern));
        EXPECT_EQ(dword(at + 4), 48u);
        // After the record: the size of the tile image's stream, or a single 0.
        const DWORD nImage = dword(at + 12 + 48);
        if (c.bImage) {
            EXPECT_GT(nImage, 0u);
            ASSERT_LT(at + 12 + 48 + 6, contents.size());
            EXPECT_EQ(contents[at + 12 + 48 + 4], 'R');
            EXPECT_EQ(contents[at + 12 + 48 + 5], 'I');
        } else {
            EXPECT_EQ(nImage, 0u);
        }
    }
}

TEST_F(TileFillFileTest, ADamagedTileImageFailsTheOpeningWithTheUsualMessage)
{
    AddPatternSquare();
    ASSERT_TRUE(m_pDoc->OnSaveDocument(DocPath("good.vst")));
    const Bytes good = doctest::ReadStreamBytes(DocPath("good.vst"), "Contents");
    // The tile image's stream: "RI" and its total size, which the count before it repeats.
    size_t at = 0;
    for (size_t i = 4; i + 6 <= good.size() && !at; ++i)
        if (good[i] == 'R' && good[i + 1] == 'I' && std::equal(good.begin() + static_cast<long>(i) - 4,
                                                                good.begin() + static_cast<long>(i),
                                                                good.begin() + static_cast<long>(i) + 2))
            at = i;
    ASSERT_NE(at, 0u);
    Bytes notAnImage = good;
    notAnImage[at] = 'X';
    const Bytes cut(good.begin(), good.begin() + static_cast<long>(at + 40));
    struct Case {
        const char* name;
        const Bytes* pContents;
    } cases[] = {{"not an image stream", &notAnImage}, {"cut inside the image", &cut}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        IStorage* pStorage = nullptr;
        ASSERT_EQ(StgCreateDocfile(DocPath("damaged.vst"), STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0,
                                   &pStorage),
                  S_OK);
        COleStreamFile stream;
        ASSERT_TRUE(stream.CreateStream(pStorage, "Contents",
                                        CFile::modeReadWrite | CFile::shareExclusive | CFile::modeCreate));
        stream.Write(c.pContents->data(), static_cast<UINT>(c.pContents->size()));
        stream.Close();
        EXPECT_EQ(pStorage->Commit(STGC_OVERWRITE), S_OK);
        pStorage->Release();
        platform::WinTestClearAnswers();
        platform::WinTestAnswerMessageBox(nullptr, IDOK);
        CShowDoc doc;
        doc.m_bAutoDelete = FALSE;
        EXPECT_FALSE(doc.OnOpenDocument(DocPath("damaged.vst")));
        EXPECT_EQ(doc.GetRoot(), nullptr);
        const auto& boxes = platform::WinTestMessageBoxes();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, std::string(AfxFormatFrameworkString(AFX_IDP_FAILED_TO_OPEN_DOC)));
    }
}
