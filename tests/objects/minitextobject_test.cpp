// The wrapper of a graphic text as page content: its kinds, its stored form under its own
// class, character attributes applied only where they change the text, hits by bounds,
// pieces that stay text wrappers, and a frame that hands converted text to a shape wrapper.
#include "objects/minitextobject.h"

#include "document/drawobjectframe.h"
#include "graphics/graphicshape.h"
#include "objects/geotext.h"
#include "objects/graphictext.h"
#include "objects/textservices.h"
#include "tests/graphics/graphictextfixture.h"
#include "tests/support/archivebytes.h"
#include "text/textattrset.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr LONG kInch = 254000;

struct Notice {
    int nPhase;
    int nChange;
};

class Recorder : public WObject {
public:
    void OnNotifyWithData(WObject*, int nPhase, int nChange, void*) override
    {
        if (nPhase != PhaseAttached)
            m_notices.push_back({nPhase, nChange});
    }
    void OnNotify(WObject*, int, int) override {}
    std::vector<Notice> m_notices;
};

std::string TextOf(const WGraphicText& text)
{
    std::string s;
    const CTextPara& para = *text.GetGeoText()->GetStory()->Paragraph(0);
    for (LONG i = 0; i < para.length(); ++i)
        s.push_back(static_cast<char>(para.CellAt(i)->code));
    return s;
}

class MiniTextObjectTest : public GraphicTextFixture {
protected:
    static WGraphicText* NewText(const char* psz)
    {
        return new WGraphicText(new WGeoText(POINT{kInch, 2 * kInch}, psz));
    }
    static LONG SizeOf(CMiniTextObject& object) { return object.GetTextAttributes().m_nSize; }
};

TEST_F(MiniTextObjectTest, KindsOfTextWrappers)
{
    CMiniTextObject* pText = new CMiniTextObject(NewText("Hi"));
    EXPECT_EQ(pText->GetKind(), 36);
    for (int nKind : {36, 37, 27, 18, 1})
        EXPECT_TRUE(pText->IsKind(nKind)) << nKind;
    for (int nKind : {32, 33, 34, 20})
        EXPECT_FALSE(pText->IsKind(nKind)) << nKind;
    // A shape wrapper around text answers the text kind but is not a text wrapper.
    CMiniDrawObject* pShape = new CMiniDrawObject(NewText("Hi"));
    EXPECT_EQ(pShape->GetKind(), 36);
    EXPECT_FALSE(pShape->IsKind(36));
    EXPECT_FALSE(pShape->IsKind(37));
    pShape->Release();
    pText->Release();
}

TEST_F(MiniTextObjectTest, StoresUnderItsOwnClassAndLoadsBack)
{
    CMiniTextObject* pObject = new CMiniTextObject(NewText("Hello"));
    WorldRect stored;
    pObject->GetBounds(&stored);
    const Bytes bytes = StoreBytes([&](CArchive& ar) {
        TextArchiveScope text(ar);
        BeginGraphicTextIO(ar);
        ar.WriteObject(pObject);
        EndGraphicTextIO(ar);
        text.End();
    });
    // The wrapper's class record comes first, the wrapped text's right after it.
    const Bytes own = Text("CMiniTextObject");
    const Bytes wrapped = Text("WGraphicText");
    auto itOwn = std::search(bytes.begin(), bytes.end(), own.begin(), own.end());
    auto itWrapped = std::search(bytes.begin(), bytes.end(), wrapped.begin(), wrapped.end());
    ASSERT_NE(itOwn, bytes.end());
    ASSERT_NE(itWrapped, bytes.end());
    EXPECT_LT(itOwn, itWrapped);

    CObject* pRead = nullptr;
    LoadBytes(bytes, [&](CArchive& ar) {
        TextArchiveScope text(ar);
        BeginGraphicTextIO(ar);
        pRead = ar.ReadObject(RUNTIME_CLASS(CDrawObject));
        text.End();
        EndGraphicTextIO(ar);
    });
    auto* pLoaded = dynamic_cast<CMiniTextObject*>(pRead);
    ASSERT_NE(pLoaded, nullptr);
    ASSERT_NE(pLoaded->GetText(), nullptr);
    EXPECT_EQ(TextOf(*pLoaded->GetText()), "Hello");
    EXPECT_EQ(pLoaded->GetText()->m_nRefCount, 1);
    WorldRect loaded;
    pLoaded->GetBounds(&loaded);
    EXPECT_EQ(loaded.left, stored.left);
    EXPECT_EQ(loaded.right, stored.right);
    EXPECT_EQ(loaded.top, stored.top);
    EXPECT_EQ(loaded.bottom, stored.bottom);
    pLoaded->Release();
    pObject->Release();
}

TEST_F(MiniTextObjectTest, AppliesOnlyAttributesThatChangeTheText)
{
    CMiniTextObject* pObject = new CMiniTextObject(NewText("Size"));
    Recorder recorder;
    pObject->AddObserver(&recorder);
    const LONG nOld = SizeOf(*pObject);
    const LONG nNew = nOld + 15;

    CTextAttributes attributes;
    attributes.m_dwMarks = CTextAttributes::MarkSize;
    attributes.m_nSize = nNew;
    EXPECT_TRUE(pObject->ApplyTextAttributes(attributes));
    EXPECT_EQ(SizeOf(*pObject), nNew);
    EXPECT_EQ(pObject->GetModified(), 1);
    EXPECT_FALSE(recorder.m_notices.empty());

    // The same size again leaves the text alone but still marks the wrapper modified.
    recorder.m_notices.clear();
    pObject->SetModified(0);
    EXPECT_TRUE(pObject->ApplyTextAttributes(attributes));
    EXPECT_TRUE(recorder.m_notices.empty());
    EXPECT_EQ(pObject->GetModified(), 1);
    EXPECT_EQ(SizeOf(*pObject), nNew);

    // The alignment of the paragraphs is carried as well.
    CTextAttributes centred;
    centred.m_dwMarks = CTextAttributes::MarkAlignment;
    centred.m_nAlignment = CTextAttributes::AlignCentre;
    ASSERT_NE(pObject->GetTextAttributes().m_nAlignment, CTextAttributes::AlignCentre);
    EXPECT_TRUE(pObject->ApplyTextAttributes(centred));
    EXPECT_EQ(pObject->GetTextAttributes().m_nAlignment, CTextAttributes::AlignCentre);
    EXPECT_EQ(SizeOf(*pObject), nNew);

    // A raw set goes to the whole text.
    TextAttrSet set{};
    pObject->GetCharAttributes(&set);
    set = TextAttrSet{};
    set.marks = kTxtMarkSize;
    set.size = CTextAttributes::PointsToHeight(nOld);
    pObject->SetModified(0);
    EXPECT_TRUE(pObject->SetCharAttributes(set));
    EXPECT_EQ(SizeOf(*pObject), nOld);
    EXPECT_EQ(pObject->GetModified(), 1);
    pObject->RemoveObserver(&recorder);
    pObject->Release();
}

TEST_F(MiniTextObjectTest, HitAnywhereInsideItsBounds)
{
    CMiniTextObject* pObject = new CMiniTextObject(NewText("I  I"));
    WorldRect b;
    pObject->GetBounds(&b);
    const LONG yMid = (b.top + b.bottom) / 2;
    // The gap between the letters has no ink but lies inside the bounds.
    EXPECT_EQ(pObject->HitTestInflated(POINT{(b.left + b.right) / 2, yMid}, SIZE{0, 0}), 1);
    EXPECT_EQ(pObject->HitTestInflated(POINT{b.right + 10, yMid}, SIZE{1000, 1000}), 0);
    EXPECT_EQ(pObject->HitTestInflated(POINT{b.left - 10, yMid}, SIZE{0, 0}), 0);
    pObject->Release();
}

TEST_F(MiniTextObjectTest, PiecesAreTextWrappers)
{
    CMiniTextObject* pObject = new CMiniTextObject(NewText("one two"));
    ASSERT_EQ(pObject->CanBreakApart(), 1);
    std::vector<CDrawObject*> parts;
    pObject->BreakApart(parts);
    ASSERT_EQ(parts.size(), 2u);
    // A word split off keeps the blank that followed it.
    const char* words[] = {"one ", "two"};
    for (size_t i = 0; i < parts.size(); ++i) {
        auto* pPiece = dynamic_cast<CMiniTextObject*>(parts[i]);
        ASSERT_NE(pPiece, nullptr) << i;
        ASSERT_NE(pPiece->GetText(), nullptr) << i;
        EXPECT_EQ(TextOf(*pPiece->GetText()), words[i]);
        pPiece->Release();
    }
    EXPECT_EQ(pObject->GetModified(), 1);
    pObject->Release();
}

TEST_F(MiniTextObjectTest, ConvertedTextBecomesAShapeWrapperInItsFrame)
{
    CMiniTextObject* pText = new CMiniTextObject(NewText("Hi"));
    CDrawObjectFrame* pFrame = new CDrawObjectFrame(pText);
    Recorder recorder;
    pFrame->AddObserver(&recorder);
    ASSERT_EQ(pFrame->CanConvertToCurve(), 1);
    EXPECT_EQ(pFrame->ConvertToCurve(), 1);
    CDrawObject* pContent = pFrame->GetContent();
    ASSERT_NE(pContent, nullptr);
    EXPECT_EQ(dynamic_cast<CMiniTextObject*>(pContent), nullptr);
    ASSERT_NE(dynamic_cast<CMiniDrawObject*>(pContent), nullptr);
    EXPECT_EQ(pContent->GetKind(), 27);
    EXPECT_NE(dynamic_cast<WGraphicShape*>(pContent->GetGraphicObject()), nullptr);
    EXPECT_EQ(dynamic_cast<WGraphicText*>(pContent->GetGraphicObject()), nullptr);
    // Whoever holds the frame hears that its text is going.
    const bool bRemoving = std::any_of(recorder.m_notices.begin(), recorder.m_notices.end(), [](const Notice& n) {
        return n.nPhase == WObject::PhaseBefore && n.nChange == 1008;
    });
    EXPECT_TRUE(bRemoving);
    pFrame->RemoveObserver(&recorder);
    pFrame->Release();
}

} // namespace
