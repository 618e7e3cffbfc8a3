// The content object base: kinds, the answers of an empty content, notifications passed on and
// silenced during playback, the owner link's map, the stored form and the exchange format.
#include "objects/drawobject.h"

#include "document/attributemap.h"
#include "colour/colour.h"
#include "fills/fillhandle.h"
#include "platform/window/clipboard.h"
#include "tests/support/archivebytes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

bool SameRect(const WorldRect& a, const WorldRect& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

struct Notice {
    WObject* pSender;
    int nPhase;
    int nChange;
    void* pData;
    bool operator==(const Notice& o) const
    {
        return pSender == o.pSender && nPhase == o.nPhase && nChange == o.nChange &&
               pData == o.pData;
    }
};

// Records the notifications it receives, except the greeting of AddObserver.
class Recorder : public WObject {
public:
    void OnNotifyWithData(WObject* pSender, int nPhase, int nChange, void* pData) override
    {
        m_notices.push_back({pSender, nPhase, nChange, pData});
    }
    void OnNotify(WObject* pSender, int nPhase, int nChange) override
    {
        if (nPhase != PhaseAttached)
            m_notices.push_back({pSender, nPhase, nChange, nullptr});
    }
    std::vector<Notice> m_notices;
};

// A content with an inner object and a count of the owner updates that reached it.
class Probe : public CDrawObject {
public:
    WObject* GetGraphicObject() override { return m_pInner; }
    int UpdateFromOwner() override
    {
        ++m_nUpdates;
        return CDrawObject::UpdateFromOwner();
    }
    WObject* m_pInner = nullptr;
    int m_nUpdates = 0;
};

// A content with a fill and an outline of its own, counting the calls that set them.
class Filled : public CDrawObject {
public:
    ~Filled() override
    {
        delete m_pFill;
        delete m_pOutline;
    }
    int SetFill(WFillHandle* pFill) override
    {
        ++m_nSets;
        delete m_pFill;
        m_pFill = pFill;
        return 1;
    }
    int SetOutline(WOutlineHandle* pOutline) override
    {
        ++m_nSets;
        delete m_pOutline;
        m_pOutline = pOutline;
        return 1;
    }
    WFillHandle* GetFill() override { return m_pFill; }
    WOutlineHandle* GetOutline() override { return m_pOutline; }
    WFillHandle* m_pFill = nullptr;
    WOutlineHandle* m_pOutline = nullptr;
    int m_nSets = 0;
};

ColorValue Rgb(BYTE red)
{
    ColorValue colour = {};
    colour.model = ClrModelRGB;
    colour.comp[2] = red;
    return colour;
}

TEST(DrawObject, KindIsEighteenAndAlsoAPageObject)
{
    CDrawObject* pObject = new CDrawObject;
    EXPECT_EQ(pObject->GetKind(), 18);
    for (int nKind : {0, 1, 2, 18, 19, 20, 31})
        EXPECT_EQ(pObject->IsKind(nKind), nKind == 1 || nKind == 18) << nKind;
    pObject->Release();
}

TEST(DrawObject, AnEmptyContentAnswersAsTheFrameExpects)
{
    CDrawObject* pObject = new CDrawObject;
    WorldRect rect = {1, 2, 3, 4};
    EXPECT_EQ(pObject->HitTest(&rect), 1);
    EXPECT_EQ(pObject->HitTestInflated(POINT{5, 5}, SIZE{1, 1}), 1);
    pObject->GetBounds(&rect);
    EXPECT_TRUE(SameRect(rect, WorldRect{0, 0, 0, 0}));
    rect = {1, 2, 3, 4};
    pObject->GetVisualBounds(&rect);
    EXPECT_TRUE(SameRect(rect, WorldRect{0, 0, 0, 0}));
    POINT pt = {7, 7};
    pObject->GetReferencePoint(&pt);
    EXPECT_EQ(pt.x, 0);
    EXPECT_EQ(pt.y, 0);
    EXPECT_EQ(pObject->SetReferencePoint(POINT{1, 1}), 0);
    EXPECT_EQ(pObject->Transform(nullptr), 1);
    EXPECT_EQ(pObject->Activate(0), 0);
    // An empty content has no fill or outline: the handles it is given are deleted.
    EXPECT_EQ(pObject->SetFill(new WFillHandle), 0);
    EXPECT_EQ(pObject->SetOutline(new WOutlineHandle), 0);
    EXPECT_EQ(pObject->GetFill(), nullptr);
    EXPECT_EQ(pObject->GetOutline(), nullptr);
    EXPECT_EQ(pObject->Draw(nullptr), 1);
    EXPECT_EQ(pObject->HasGraphicObject(), 0);
    pObject->Release();
}

TEST(DrawObject, HasGraphicObjectFollowsTheInnerObject)
{
    Probe* pProbe = new Probe;
    EXPECT_EQ(pProbe->HasGraphicObject(), 0);
    WObject inner;
    pProbe->m_pInner = &inner;
    EXPECT_EQ(pProbe->HasGraphicObject(), 1);
    pProbe->Release();
}

TEST(DrawObject, ModifiedFlagIsNotCopied)
{
    CDrawObject* pObject = new CDrawObject;
    EXPECT_EQ(pObject->GetModified(), 0);
    EXPECT_EQ(pObject->SetModified(1), 1);
    EXPECT_EQ(pObject->GetModified(), 1);
    CDrawObject* pCopy = pObject->Clone();
    EXPECT_EQ(pCopy->GetModified(), 0);
    EXPECT_EQ(pCopy->m_nRefCount, 1);
    pCopy->Release();
    pObject->Release();
}

TEST(DrawObject, NoticesOfObservedObjectsArePassedOnWithTheContentAsOrigin)
{
    CDrawObject* pObject = new CDrawObject;
    WObject* pStory = new WObject;
    Recorder* pRecorder = new Recorder;
    pStory->AddObserver(pObject);
    pObject->AddObserver(pRecorder);
    pStory->NotifyObservers(WObject::PhaseAfter, 3, nullptr);
    ASSERT_EQ(pRecorder->m_notices.size(), 1u);
    EXPECT_EQ(pRecorder->m_notices[0], (Notice{pObject, 2, 3, static_cast<WObject*>(pObject)}));
    pObject->RemoveObserver(pRecorder);
    pStory->RemoveObserver(pObject);
    pRecorder->Release();
    pStory->Release();
    pObject->Release();
}

TEST(DrawObject, PlaybackStartSilencesUntilStopEvenForNewObservers)
{
    CDrawObject* pObject = new CDrawObject;
    WObject* pStory = new WObject;
    Recorder* pEarly = new Recorder;
    Recorder* pLate = new Recorder;
    pStory->AddObserver(pObject);
    pObject->AddObserver(pEarly);

    EXPECT_EQ(pObject->OnStateChange(1, nullptr), 1);
    pObject->AddObserver(pLate);
    pStory->NotifyObservers(WObject::PhaseAfter, 3, nullptr);
    // Other events (pause, resume, unknown) do not switch notifications back on.
    for (int nEvent : {3, 4, 7, 99})
        EXPECT_EQ(pObject->OnStateChange(nEvent, nullptr), 1);
    pStory->NotifyObservers(WObject::PhaseBefore, 3, nullptr);
    EXPECT_TRUE(pEarly->m_notices.empty());
    EXPECT_TRUE(pLate->m_notices.empty());

    EXPECT_EQ(pObject->OnStateChange(2, nullptr), 1);
    pStory->NotifyObservers(WObject::PhaseAfter, 3, nullptr);
    EXPECT_EQ(pEarly->m_notices.size(), 1u);
    EXPECT_EQ(pLate->m_notices.size(), 1u);

    pObject->RemoveObserver(pEarly);
    pObject->RemoveObserver(pLate);
    pStory->RemoveObserver(pObject);
    pEarly->Release();
    pLate->Release();
    pStory->Release();
    pObject->Release();
}

TEST(DrawObject, RefreshEventBringsTheContentUpToDate)
{
    Probe* pProbe = new Probe;
    EXPECT_EQ(pProbe->OnStateChange(5, nullptr), 1);
    EXPECT_EQ(pProbe->m_nUpdates, 1);
    pProbe->OnStateChange(2, nullptr);
    pProbe->OnStateChange(1, nullptr);
    EXPECT_EQ(pProbe->m_nUpdates, 1);
    pProbe->Release();
}

TEST(DrawObject, WithoutOwnerNothingIsInherited)
{
    CDrawObject* pObject = new CDrawObject;
    EXPECT_EQ(pObject->ApplyOneOwnerAttribute(WVistObject::KeyFill, 1), 1);
    EXPECT_EQ(pObject->ApplyOneOwnerAttribute(WVistObject::KeyOutline, 1), 1);
    EXPECT_EQ(pObject->UpdateFromOwner(), 1);
    EXPECT_EQ(pObject->GetAttributeMap(), nullptr);
    pObject->Release();
}

TEST(DrawObject, FirstOwnerGivesTheFillAndOutlineKeys)
{
    CDrawObject* pOwner = new CDrawObject;
    CDrawObject* pObject = new CDrawObject;
    pObject->SetOwner(pOwner);
    ASSERT_NE(pObject->GetAttributeMap(), nullptr);
    EXPECT_EQ(pObject->FindAttribute(WVistObject::KeyFill), 1u);
    EXPECT_EQ(pObject->FindAttribute(WVistObject::KeyOutline), 1u);
    EXPECT_EQ(pObject->GetAttributeMap()->GetCount(), 3);
    pObject->SetOwner(nullptr);
    pObject->Release();
    pOwner->Release();
}

TEST(DrawObject, FillAndOutlineFollowTheOwner)
{
    const ColorValue red = Rgb(255);
    const ColorValue dark = Rgb(10);
    struct Case {
        const char* pName;
        const ColorValue* pOwners; // null: the owner has none
        const ColorValue* pOwn;    // null: the content has none
        int nExpectedSets;
    };
    const Case cases[] = {
        {"owner's where the content has none", &red, nullptr, 1},
        {"owner's in place of another", &red, &dark, 1},
        {"equal: untouched", &red, &red, 0},
        {"owner without: the content's goes", nullptr, &dark, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        Filled* pOwner = new Filled;
        Filled* pObject = new Filled;
        if (c.pOwners) {
            pOwner->m_pFill = WFillHandle::WFillHandleFromColor(c.pOwners);
            pOwner->m_pOutline = new WOutlineHandle;
            pOwner->m_pOutline->SetColor(c.pOwners);
        }
        if (c.pOwn) {
            pObject->m_pFill = WFillHandle::WFillHandleFromColor(c.pOwn);
            pObject->m_pOutline = new WOutlineHandle;
            pObject->m_pOutline->SetColor(c.pOwn);
        }
        pObject->SetOwner(pOwner);
        Recorder* pRecorder = new Recorder;
        pObject->AddObserver(pRecorder);
        EXPECT_EQ(pObject->ApplyOneOwnerAttribute(WVistObject::KeyFill, 1), 1);
        EXPECT_EQ(pObject->ApplyOneOwnerAttribute(WVistObject::KeyOutline, 1), 1);
        EXPECT_EQ(pObject->m_nSets, 2 * c.nExpectedSets);
        EXPECT_TRUE(pRecorder->m_notices.empty());
        if (c.pOwners) {
            ASSERT_NE(pObject->m_pFill, nullptr);
            EXPECT_NE(pObject->m_pFill, pOwner->m_pFill);
            EXPECT_TRUE(*pObject->m_pFill == *pOwner->m_pFill);
            ASSERT_NE(pObject->m_pOutline, nullptr);
            EXPECT_TRUE(*pObject->m_pOutline == *pOwner->m_pOutline);
        } else {
            EXPECT_EQ(pObject->m_pFill, nullptr);
            EXPECT_EQ(pObject->m_pOutline, nullptr);
        }
        pObject->RemoveObserver(pRecorder);
        pRecorder->Release();
        pObject->SetOwner(nullptr);
        pObject->Release();
        pOwner->Release();
    }
}

TEST(DrawObject, DrawingTakesTheChangedOwnersFill)
{
    const ColorValue red = Rgb(255);
    Filled* pOwner = new Filled;
    Filled* pObject = new Filled;
    pObject->SetOwner(pOwner);
    pObject->Draw(nullptr);
    EXPECT_EQ(pObject->m_pFill, nullptr);
    pOwner->m_pFill = WFillHandle::WFillHandleFromColor(&red);
    pOwner->NotifyObservers(WObject::PhaseAfter, WVistObject::ChangeFrameAttribute,
                            static_cast<WObject*>(pOwner));
    EXPECT_EQ(pObject->Draw(nullptr), 1);
    ASSERT_NE(pObject->m_pFill, nullptr);
    EXPECT_TRUE(*pObject->m_pFill == *pOwner->m_pFill);
    // Switched off for the fill, the key keeps the content's own fill.
    pObject->SetAttributeValue(WVistObject::KeyFill, 0);
    delete pOwner->m_pFill;
    pOwner->m_pFill = nullptr;
    pOwner->NotifyObservers(WObject::PhaseAfter, WVistObject::ChangeFrameAttribute,
                            static_cast<WObject*>(pOwner));
    pObject->Draw(nullptr);
    EXPECT_NE(pObject->m_pFill, nullptr);
    pObject->SetOwner(nullptr);
    pObject->Release();
    pOwner->Release();
}

TEST(DrawObject, AnOwnerThatIsNoContentGivesNothing)
{
    WVistObject* pOwner = new WVistObject;
    Filled* pObject = new Filled;
    const ColorValue red = Rgb(255);
    pObject->m_pFill = WFillHandle::WFillHandleFromColor(&red);
    pObject->SetOwner(pOwner);
    EXPECT_EQ(pObject->ApplyOneOwnerAttribute(WVistObject::KeyFill, 1), 1);
    EXPECT_EQ(pObject->m_nSets, 0);
    EXPECT_NE(pObject->m_pFill, nullptr);
    pObject->SetOwner(nullptr);
    pObject->Release();
    pOwner->Release();
}

TEST(DrawObject, StoresOnlyThePageObjectPart)
{
    CDrawObject* pOwner = new CDrawObject;
    CDrawObject* pObject = new CDrawObject;
    pObject->SetOwner(pOwner);
    pObject->SetModified(1);
    Bytes bytes = StoreBytes([&](CArchive& ar) { pObject->Serialize(ar); });
    // The owner is not being stored, so a null object stands in its place; the modified flag
    // is not part of the stored form.
    CDrawObject* pLoaded = new CDrawObject;
    LoadBytes(bytes, [&](CArchive& ar) { pLoaded->Serialize(ar); });
    EXPECT_EQ(pLoaded->GetOwner(), nullptr);
    EXPECT_EQ(pLoaded->GetOwnerChanged(), 1);
    EXPECT_EQ(pLoaded->GetModified(), 0);
    EXPECT_EQ(pLoaded->GetSavedObjectNumber(), pObject->GetObjectNumber());
    EXPECT_EQ(pLoaded->FindAttribute(WVistObject::KeyFill), 1u);
    EXPECT_EQ(pLoaded->FindAttribute(WVistObject::KeyOutline), 1u);
    // Nothing follows the page-object part.
    WVistObject* pPlain = new WVistObject;
    pPlain->SetOwner(pOwner);
    pPlain->AddAttributeKey(WVistObject::KeyFill, 1);
    pPlain->AddAttributeKey(WVistObject::KeyOutline, 1);
    Bytes plain = StoreBytes([&](CArchive& ar) { pPlain->Serialize(ar); });
    EXPECT_EQ(bytes.size(), plain.size());
    pPlain->SetOwner(nullptr);
    pPlain->Release();
    pLoaded->Release();
    pObject->SetOwner(nullptr);
    pObject->Release();
    pOwner->Release();
}

TEST(DrawObject, ExchangeFormatIsRegisteredOnce)
{
    WORD nFormat = CDrawObject::RegisterExchangeFormat();
    EXPECT_NE(nFormat, 0);
    EXPECT_EQ(CDrawObject::GetExchangeFormat(), nFormat);
    EXPECT_EQ(CDrawObject::RegisterExchangeFormat(), nFormat);
    EXPECT_EQ(RegisterClipboardFormat("Orvex 32-bit Presentation Exchange Data"), nFormat);
}

} // namespace
