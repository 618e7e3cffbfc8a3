// The page object base: the attribute map's order and stored form, owner links and their
// notifications, and owner links read from a file.
#include "document/attributemap.h"
#include "objects/drawobject.h"
#include "objects/vistobject.h"
#include "platform/framework/exceptions.h"
#include "tests/document/doctestobjects.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

std::vector<std::pair<DWORD, DWORD>> Entries(const WAttributeMap& map)
{
    std::vector<std::pair<DWORD, DWORD>> out;
    POSITION pos = map.GetStartPosition();
    while (pos) {
        DWORD key, value;
        map.GetNextAssoc(pos, key, value);
        out.push_back({key, value});
    }
    return out;
}

TEST(AttributeMap, KeysIterateByBucketAndWithinABucketNewestFirst)
{
    struct Case {
        std::vector<DWORD> inserted;
        std::vector<DWORD> expected;
    };
    const Case cases[] = {
        // Keys 0 to 15 share bucket 0.
        {{1, 2, 0}, {0, 2, 1}},
        {{0, 15, 7}, {7, 15, 0}},
        // 16 >> 4 = 1 and 17 * 16 = 272 wraps back to bucket 0.
        {{16, 3, 272}, {272, 3, 16}},
        {{33, 16, 1}, {1, 16, 33}},
    };
    for (const Case& c : cases) {
        WAttributeMap map;
        for (DWORD key : c.inserted)
            map.SetAt(key, key + 100);
        std::vector<DWORD> keys;
        for (auto& entry : Entries(map))
            keys.push_back(entry.first);
        EXPECT_EQ(keys, c.expected);
        // A copy inserts in the source's iteration order, so a shared bucket comes out reversed.
        WAttributeMap copy(map);
        EXPECT_EQ(copy.GetCount(), map.GetCount());
    }
}

TEST(AttributeMap, StoredFormAndReadBack)
{
    WAttributeMap map;
    map.SetAt(1, 1);
    map.SetAt(2, 1);
    map.SetAt(0, 0);
    Bytes bytes = StoreBytes([&](CArchive& ar) { map.Serialize(ar); });
    EXPECT_EQ(bytes, Concat({U16(3), I32(0), I32(0), I32(2), I32(1), I32(1), I32(1)}));
    WAttributeMap loaded;
    LoadBytes(bytes, [&](CArchive& ar) { loaded.Serialize(ar); });
    // Read back in the stored order, also within the shared bucket, so it stores the same bytes.
    EXPECT_EQ(Entries(loaded), Entries(map));
    EXPECT_EQ(StoreBytes([&](CArchive& ar) { loaded.Serialize(ar); }), bytes);
    // Of a key stored twice the later value stays.
    WAttributeMap twice;
    LoadBytes(Concat({U16(3), I32(5), I32(0), I32(3), I32(1), I32(5), I32(1)}),
              [&](CArchive& ar) { twice.Serialize(ar); });
    EXPECT_EQ(twice.GetCount(), 2);
    DWORD value = 0;
    EXPECT_TRUE(twice.Lookup(5, value));
    EXPECT_EQ(value, 1u);
    Bytes truncated = Concat({U16(2), I32(0), I32(0)});
    WAttributeMap bad;
    EXPECT_THROW(LoadBytes(truncated, [&](CArchive& ar) { bad.Serialize(ar); }),
                 CArchiveException);
}

TEST(VistObject, WithoutAMapNothingIsFoundAndNothingCanBeSet)
{
    WVistObject* pObject = new WVistObject;
    EXPECT_EQ(pObject->FindAttribute(0), 0u);
    EXPECT_EQ(pObject->SetAttributeValue(0, 1), 0);
    EXPECT_EQ(pObject->AddAttributeKey(9, 5), 1);
    EXPECT_EQ(pObject->FindAttribute(9), 5u);
    EXPECT_EQ(pObject->SetAttributeValue(9, 6), 1);
    EXPECT_EQ(pObject->SetAttributeValue(10, 6), 0);
    EXPECT_EQ(pObject->FindAttribute(9), 6u);
    pObject->Release();
}

TEST(VistObject, ObjectNumbersCountUpAndCopiesGetNewOnes)
{
    WVistObject* pFirst = new WVistObject;
    WVistObject* pSecond = new WVistObject(*pFirst);
    EXPECT_EQ(pSecond->GetObjectNumber(), pFirst->GetObjectNumber() + 1);
    pFirst->Release();
    pSecond->Release();
}

TEST(VistObject, OwnerLinkCountsObservesAndCreatesTheClassMap)
{
    CDrawObject* pOwner = new CDrawObject;
    CDrawObject* pFollower = new CDrawObject;
    EXPECT_EQ(pFollower->SetOwner(pOwner), 1);
    EXPECT_EQ(pOwner->m_nRefCount, 2);
    EXPECT_TRUE(pOwner->IsObservedBy(pFollower, 0));
    EXPECT_EQ(pFollower->GetOwnerChanged(), 1);
    // Content objects follow fill and outline; every object has key 0.
    EXPECT_EQ(Entries(*pFollower->GetAttributeMap()),
              (std::vector<std::pair<DWORD, DWORD>>{{0, 0}, {4, 1}, {3, 1}}));

    // The same owner again changes nothing.
    pFollower->SetOwnerChanged(0);
    pFollower->SetOwner(pOwner);
    EXPECT_EQ(pFollower->GetOwnerChanged(), 0);
    EXPECT_EQ(pOwner->m_nRefCount, 2);

    // A change of the owner (phase 2, the owner as origin) marks the follower out of date;
    // the owner's removal from the tree drops the link.
    pOwner->NotifyObservers(WObject::PhaseAfter, WVistObject::ChangeFrameAttribute,
                            static_cast<WObject*>(pOwner));
    EXPECT_EQ(pFollower->GetOwnerChanged(), 1);
    pFollower->UpdateFromOwner();
    EXPECT_EQ(pFollower->GetOwnerChanged(), 0);
    pOwner->NotifyObservers(WObject::PhaseBefore, WVistObject::ChangeFrameRemoving,
                            static_cast<WObject*>(pOwner));
    EXPECT_EQ(pFollower->GetOwner(), nullptr);
    EXPECT_EQ(pOwner->m_nRefCount, 1);
    EXPECT_FALSE(pOwner->IsObservedBy(pFollower, 0));
    pFollower->Release();
    pOwner->Release();
}

TEST(VistObject, OtherNoticesArePassedOnWithTheirOrigin)
{
    WVistObject* pMiddle = new WVistObject;
    WVistObject* pSource = new WVistObject;
    NoticeRecorder* pRecorder = new NoticeRecorder;
    pSource->AddObserver(pMiddle);
    pMiddle->AddObserver(pRecorder);
    pSource->NotifyObservers(WObject::PhaseAfter, 1006, static_cast<WObject*>(pSource));
    ASSERT_EQ(pRecorder->m_notices.size(), 1u);
    EXPECT_EQ(pRecorder->m_notices[0], (DocNotice{pMiddle, 2, 1006, pSource}));
    pMiddle->RemoveObserver(pRecorder);
    pSource->RemoveObserver(pMiddle);
    pRecorder->Release();
    pSource->Release();
    pMiddle->Release();
}

TEST(VistObject, OwnerThatIsTheObjectItselfIsRejectedOnLoading)
{
    // A frame whose owner reference points back at the frame itself (index 2).
    Bytes bytes = Concat({NewClass("TestFrame"), U16(0), I32(0), U16(2), I32(1)});
    EXPECT_THROW(LoadBytes(bytes, [](CArchive& ar) { ar.ReadObject(nullptr); }),
                 CArchiveException);
    EXPECT_TRUE(g_liveFrames.empty());
}

TEST(VistObject, OwnerThatEnclosesTheObjectIsRejectedOnLoading)
{
    // A group whose only child follows the group itself (object index 2).
    CGroupFrame* pGroup = new TestGroupFrame;
    CFrame* pChild = new TestFrame;
    pGroup->InsertChild(pChild, nullptr, 1);
    pChild->Release();
    Bytes bytes = StoreBytes([&](CArchive& ar) { ar << static_cast<CObject*>(pGroup); });
    pGroup->Release();
    // The child's owner slot follows its class tag, its null map and its ownerChanged.
    const Bytes childClass = NewClass("TestFrame");
    size_t nOwner = std::search(bytes.begin(), bytes.end(), childClass.begin(), childClass.end()) -
                    bytes.begin() + childClass.size() + 2 + 4;
    ASSERT_EQ(bytes[nOwner], 0);
    bytes[nOwner] = 2;
    int nCause = CArchiveException::none;
    try {
        LoadBytes(bytes, [](CArchive& ar) { ar.ReadObject(RUNTIME_CLASS(CGroupFrame)); });
    } catch (CArchiveException& e) {
        nCause = e.m_cause;
    }
    EXPECT_EQ(nCause, CArchiveException::badIndex);
    EXPECT_TRUE(g_liveFrames.empty());
}

} // namespace
