// A presentation holding a recorded metafile, a layout placeholder and an object embedded from
// another program: it is saved, opened again, drawn, and saved once more. The embedded object's
// storage comes back byte for byte (read by Python's olefile as well as by our own reader).
#include "document/drawobjectframe.h"
#include "document/oleobject.h"
#include "document/pageframe.h"
#include "document/showcntritem.h"
#include "document/showdoc.h"
#include "objects/metafileobject.h"
#include "objects/templateobject.h"
#include "platform/gdi/metafile.h"
#include "platform/ole/storage.h"
#include "platform/system/paths.h"
#include "platform/window/clipboard.h"
#include "platform/window/testhooks.h"
#include "tests/objects/contenttarget.h"
#include "tests/support/embeddeditem.h"
#include "tests/support/tempdir.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using testing_support::FilledPresentation;
using testing_support::NewItemStorage;
using testing_support::NewMemoryStorage;
using testing_support::WriteStorageStream;

constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kPlaceholderGrey = RGB(189, 189, 189);
constexpr char kForeignBytes[] = "the other program's own data \x01\x02\x03";

std::string readStream(IStorage* pStorage, const char* name)
{
    IStream* pStream = nullptr;
    if (FAILED(pStorage->OpenStream(name, nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0, &pStream)))
        return "missing";
    std::string bytes;
    char chunk[4096];
    ULONG got = 0;
    while (SUCCEEDED(pStream->Read(chunk, sizeof chunk, &got)) && got)
        bytes.append(chunk, got);
    pStream->Release();
    return bytes;
}

// The streams of storage "Embedding 1" of a presentation file, by our reader.
std::vector<std::string> embeddedStreams(const CString& path)
{
    IStorage* pRoot = nullptr;
    if (FAILED(StgOpenStorage(path, nullptr, STGM_READ | STGM_SHARE_DENY_WRITE, nullptr, 0, &pRoot)))
        return {"unreadable"};
    IStorage* pItem = nullptr;
    std::vector<std::string> streams;
    if (SUCCEEDED(pRoot->OpenStorage("Embedding 1", nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, nullptr, 0, &pItem))) {
        streams = {readStream(pItem, "CONTENTS"), readStream(pItem, "\2OlePres000")};
        pItem->Release();
    }
    pRoot->Release();
    return streams;
}

// The same streams in hexadecimal by Python's olefile; empty when it is not installed.
std::string olefileStreams(const std::string& hostPath)
{
    if (std::system("/usr/bin/python3 -c 'import olefile' >/dev/null 2>&1") != 0)
        return "";
    const std::string listing = hostPath + ".txt";
    const std::string command = "/usr/bin/python3 -c 'import sys, olefile; f = olefile.OleFileIO(sys.argv[1]); "
                                "print(f.openstream([\"Embedding 1\", \"CONTENTS\"]).read().hex()); "
                                "print(f.openstream([\"Embedding 1\", \"\\x02OlePres000\"]).read().hex())' '" +
        hostPath + "' > '" + listing + "' 2>/dev/null";
    if (std::system(command.c_str()) != 0)
        return "unreadable";
    return testing_support::ReadHostFile(listing);
}

std::string hex(const std::string& bytes)
{
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (unsigned char c : bytes)
        out += {digits[c >> 4], digits[c & 15]};
    return out;
}

class PresentationContentTest : public ShapeTarget {
protected:
    void SetUp() override
    {
        ShapeTarget::SetUp();
        platform::WinTestClearAnswers();
        platform::WinTestAnswerMessageBox(nullptr, IDOK);
        m_dir = testing_support::TestTempDir();
    }
    void TearDown() override
    {
        platform::WinTestClearAnswers();
        ShapeTarget::TearDown();
    }
    std::string host(const char* name) const { return m_dir + "/" + name; }
    CString path(const char* name) const { return platform::PathFromHost(host(name)).c_str(); }

    static CDrawObjectFrame* place(CPageFrame* pPage, CDrawObject* pContent, const WorldRect& rect)
    {
        auto* pFrame = new CDrawObjectFrame(pContent);
        pFrame->SetRectAtTime(&rect, nullptr);
        pPage->InsertChild(pFrame, nullptr, 1);
        pFrame->Release();
        return pFrame;
    }
    // The frame of the page whose content is of the kind, or null.
    static CDrawObjectFrame* frameOfKind(CPageFrame* pPage, int nKind)
    {
        for (int i = 0; i < pPage->GetChildCount(); ++i) {
            auto* pFrame = dynamic_cast<CDrawObjectFrame*>(pPage->GetChildAt(i));
            if (pFrame && pFrame->GetContent() && pFrame->GetContent()->GetKind() == nKind)
                return pFrame;
        }
        return nullptr;
    }

    std::string m_dir;
};

TEST_F(PresentationContentTest, ForeignContentLoadsDrawsAndSavesBackUnchanged)
{
    // The stored file: world x 0..100 on the target is the metafile, 100..200 the placeholder,
    // 200..300 the embedded object, all at world y 100..200 (device rows 100..200).
    {
        CShowDoc doc;
        ASSERT_TRUE(doc.OnNewDocument());
        CPageFrame* pSlide = doc.GetCurrentSlide();
        ASSERT_NE(nullptr, pSlide);

        CMiniDrawObject* pShape = NewFlatShape(CMiniDrawObject::ShapeRect, kUnit, Colour(255, 0, 0));
        m_rect = WorldRect{0, 200, 100, 100};
        CDrawObject* pPicture = pShape->RenderToMetafile(m_pEnv, &m_rect);
        pShape->Release();
        ASSERT_NE(nullptr, pPicture);
        place(pSlide, pPicture, m_rect);
        place(pSlide, new WTemplateObject(28), WorldRect{100, 200, 200, 100});

        IStorage* pForeign = NewMemoryStorage();
        ASSERT_NE(nullptr, pForeign);
        WriteStorageStream(pForeign, "CONTENTS", std::string(kForeignBytes, sizeof kForeignBytes));
        WriteStorageStream(pForeign, "\2OlePres000", FilledPresentation(kBlue));
        auto* pItem = new CShowCntrItem(&doc);
        ASSERT_TRUE(pItem->CreateFromStorage(pForeign));
        pForeign->Release();
        auto* pContent = new COleObject;
        pContent->SetItem(pItem);
        pItem->SetFrame(place(pSlide, pContent, WorldRect{200, 200, 300, 100}));
        ASSERT_TRUE(doc.OnSaveDocument(path("stored.vst")));
    }
    const std::vector<std::string> stored = embeddedStreams(path("stored.vst"));
    ASSERT_EQ(2u, stored.size());
    EXPECT_EQ(std::string(kForeignBytes, sizeof kForeignBytes), stored[0]);

    CShowDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(path("stored.vst")));
    CPageFrame* pSlide = doc.GetCurrentSlide();
    ASSERT_NE(nullptr, pSlide);
    CDrawObjectFrame* pMetafile = frameOfKind(pSlide, 18);
    CDrawObjectFrame* pPlaceholder = frameOfKind(pSlide, 19);
    CDrawObjectFrame* pEmbedded = frameOfKind(pSlide, 28);
    ASSERT_NE(nullptr, pMetafile);
    ASSERT_NE(nullptr, pPlaceholder);
    ASSERT_NE(nullptr, pEmbedded);
    const std::vector<COleClientItem*> items = COleClientItem::GetDocumentItems(&doc);
    ASSERT_EQ(1u, items.size());
    auto* pItem = dynamic_cast<CShowCntrItem*>(items[0]);
    ASSERT_NE(nullptr, pItem);
    EXPECT_EQ(pEmbedded, pItem->GetFrame());
    EXPECT_EQ(pItem, static_cast<COleObject*>(pEmbedded->GetContent())->GetItem());
    SIZE extent = {};
    ASSERT_TRUE(pItem->GetExtent(&extent));
    EXPECT_EQ(1000, extent.cx);

    // As on the display; the placeholder filled as the views show placeholders.
    pMetafile->Draw(m_pEnv);
    pEmbedded->Draw(m_pEnv);
    m_pEnv->m_nFlags = WTemplateObject::ShowPlaceholders | WTemplateObject::DrawFilledPlaceholder;
    pPlaceholder->Draw(m_pEnv);
    const Probe probes[] = {
        {50, 150, kRed},  {5, 105, kRed},   {150, 105, kPlaceholderGrey}, {250, 150, kBlue}, {205, 105, kBlue},
        {295, 195, kBlue}, {50, 95, kGreen}, {250, 205, kGreen},
    };
    for (const Probe& p : probes)
        EXPECT_EQ(p.colour, At(p.x, p.y)) << p.x << "," << p.y;

    ASSERT_TRUE(doc.OnSaveDocument(path("again.vst")));
    EXPECT_EQ(stored, embeddedStreams(path("again.vst")));
    const std::string independent = olefileStreams(host("again.vst"));
    if (!independent.empty()) {
        EXPECT_EQ(hex(stored[0]) + "\n" + hex(stored[1]) + "\n", independent);
    }
}

// Printing and metafile recording draw an embedded object through the output pipeline: its
// cached picture (here an enhanced metafile filling it in blue) is played over the frame.
TEST_F(PresentationContentTest, AnEmbeddedObjectPlaysItsPictureIntoThePipeline)
{
    CShowDoc doc;
    ASSERT_TRUE(doc.OnNewDocument());
    CPageFrame* pSlide = doc.GetCurrentSlide();
    ASSERT_NE(nullptr, pSlide);
    IStorage* pForeign = NewItemStorage(kBlue);
    ASSERT_NE(nullptr, pForeign);
    auto* pItem = new CShowCntrItem(&doc);
    ASSERT_TRUE(pItem->CreateFromStorage(pForeign));
    pForeign->Release();
    auto* pContent = new COleObject;
    pContent->SetItem(pItem);
    CDrawObjectFrame* pFrame = place(pSlide, pContent, WorldRect{200, 200, 300, 100});
    pItem->SetFrame(pFrame);

    m_pEnv->m_nFlags = CDrawEnv::DrawContentDirectly;
    pFrame->Draw(m_pEnv);
    const Probe probes[] = {
        {250, 150, kBlue}, {205, 105, kBlue}, {295, 195, kBlue}, {195, 150, kGreen}, {250, 95, kGreen},
    };
    for (const Probe& p : probes)
        EXPECT_EQ(p.colour, At(p.x, p.y)) << p.x << "," << p.y;
}

// The frame of an item follows the object's extent (hundredths of a millimetre, times 100 in
// world units): the first extent sizes it from its first corner; later extents scale the size
// the frame has, also one the user gave it; the extent last applied changes nothing and is
// remembered with the content.
TEST_F(PresentationContentTest, AnItemsFrameFollowsItsExtent)
{
    constexpr LONG kInch = 254000;
    CShowDoc doc;
    ASSERT_TRUE(doc.OnNewDocument());
    CPageFrame* pSlide = doc.GetCurrentSlide();
    ASSERT_NE(nullptr, pSlide);
    IStorage* pForeign = NewItemStorage(kBlue);
    ASSERT_NE(nullptr, pForeign);
    auto* pItem = new CShowCntrItem(&doc);
    ASSERT_TRUE(pItem->CreateFromStorage(pForeign));
    pForeign->Release();
    EXPECT_EQ(0, pItem->UpdateFrameFromExtent(nullptr)) << "no frame";
    auto* pContent = new COleObject;
    pContent->SetItem(pItem);
    CDrawObjectFrame* pFrame = place(pSlide, pContent, WorldRect{100, 200, 100, 200});
    pItem->SetFrame(pFrame);
    auto rectOf = [pFrame] {
        WorldRect r;
        pFrame->GetRectAtTime(&r, nullptr);
        return r;
    };

    // The cached picture's extent, 1000 x 1000: a frame 100000 world units square.
    ASSERT_EQ(1, pItem->UpdateFrameFromExtent(nullptr));
    WorldRect r = rectOf();
    EXPECT_EQ(100, r.left);
    EXPECT_EQ(200, r.top);
    EXPECT_EQ(100 + 100000, r.right);
    EXPECT_EQ(200 - 100000, r.bottom);
    EXPECT_EQ(1000, pContent->GetChartSize().cx);
    EXPECT_EQ(0, pItem->UpdateFrameFromExtent(nullptr)) << "the extent last applied";

    // The user makes the frame 3 inches wide; the object doubles its width: 6 inches.
    const WorldRect sized{0, 2 * kInch, 3 * kInch, 0};
    pFrame->SetRectAtTime(&sized, nullptr);
    const SIZE doubled = {2000, 1000};
    ASSERT_EQ(1, pItem->UpdateFrameFromExtent(&doubled));
    r = rectOf();
    EXPECT_EQ(0, r.left);
    EXPECT_EQ(6 * kInch, r.right);
    EXPECT_EQ(2 * kInch, r.top);
    EXPECT_EQ(0, r.bottom);
    EXPECT_EQ(2000, pContent->GetChartSize().cx);

    // Fitting takes the extent itself from the lower left corner.
    ASSERT_EQ(1, pItem->FitFrameToExtent());
    r = rectOf();
    EXPECT_EQ(0, r.left);
    EXPECT_EQ(0, r.bottom);
    EXPECT_EQ(100000, r.right);
    EXPECT_EQ(100000, r.top);
    EXPECT_EQ(1000, pContent->GetChartSize().cx);
}

// A file whose item lacks its storage is refused as a whole.
TEST_F(PresentationContentTest, AnItemWithoutItsStorageIsRefused)
{
    {
        CShowDoc doc;
        ASSERT_TRUE(doc.OnNewDocument());
        IStorage* pEmpty = NewMemoryStorage();
        ASSERT_NE(nullptr, pEmpty);
        auto* pItem = new CShowCntrItem(&doc);
        ASSERT_TRUE(pItem->CreateFromStorage(pEmpty));
        pEmpty->Release();
        ASSERT_TRUE(doc.OnSaveDocument(path("item.vst")));
    }
    IStorage* pRoot = nullptr;
    ASSERT_EQ(S_OK, StgOpenStorage(path("item.vst"), nullptr, STGM_READWRITE | STGM_SHARE_EXCLUSIVE, nullptr, 0, &pRoot));
    ASSERT_EQ(S_OK, pRoot->DestroyElement("Embedding 1"));
    ASSERT_EQ(S_OK, pRoot->Commit(STGC_DEFAULT));
    pRoot->Release();
    CShowDoc doc;
    EXPECT_FALSE(doc.OnOpenDocument(path("item.vst")));
    EXPECT_TRUE(COleClientItem::GetDocumentItems(&doc).empty());
}

} // namespace
