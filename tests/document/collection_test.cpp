// Collections, stacks and iterators: order, edge cases and the stored form.
#include "document/collection.h"
#include "document/stack.h"
#include "foundation/wtime.h"
#include "platform/framework/exceptions.h"
#include "tests/document/doctestobjects.h"

#include <gtest/gtest.h>

namespace {

// Distinct element pointers for order tests; collections never look inside them.
CObject* Element(int n)
{
    static WTime s_elements[8];
    return &s_elements[n];
}

std::vector<CObject*> Elements(const CCollection& collection)
{
    std::vector<CObject*> out;
    for (int i = 0; i < collection.GetCount(); ++i)
        out.push_back(collection.GetAt(i));
    return out;
}

CCollection Of(std::initializer_list<int> indices)
{
    CCollection collection;
    for (int n : indices)
        collection.InsertAt(collection.GetCount(), Element(n));
    return collection;
}

TEST(Collection, TwoObjectsStoreACountTheReferencesAndTheCountAgain)
{
    WTime first(0, 0, 1), second(1, 2, 3);
    CCollection collection;
    collection.InsertAt(0, &first);
    collection.InsertAt(1, &second);
    EXPECT_EQ(StoreBytes([&](CArchive& ar) { collection.Serialize(ar); }),
              Concat({U16(2),
                      NewClass("WTime"), I32(0), I32(0), I32(1), I32(0),
                      U16(0x8001), I32(1), I32(2), I32(3), I32(0),
                      I32(2)}));
}

TEST(Collection, RoundTripKeepsRepeatedElementsOneObject)
{
    WTime first(0, 0, 1), second(1, 2, 3);
    CCollection collection;
    collection.InsertAt(0, &first);
    collection.InsertAt(1, &second);
    collection.InsertAt(2, &first);
    Bytes bytes = StoreBytes([&](CArchive& ar) { collection.Serialize(ar); });
    // The first time again is a back-reference to object index 2.
    EXPECT_EQ(Bytes(bytes.end() - 6, bytes.end()), Concat({U16(2), I32(3)}));

    CCollection loaded;
    LoadBytes(bytes, [&](CArchive& ar) { loaded.Serialize(ar); });
    ASSERT_EQ(loaded.GetCount(), 3);
    EXPECT_EQ(loaded.GetAt(0), loaded.GetAt(2));
    EXPECT_EQ(static_cast<WTime*>(loaded.GetAt(1))->GetHours(), 1);
    delete loaded.GetAt(0);
    delete loaded.GetAt(1);
}

TEST(Collection, StoredCountThatDiffersFromTheElementsIsRejected)
{
    Bytes bytes = Concat({U16(1), U16(0), I32(2)});
    CCollection loaded;
    EXPECT_THROW(LoadBytes(bytes, [&](CArchive& ar) { loaded.Serialize(ar); }), CArchiveException);
}

TEST(Collection, CountBeyondTheDataIsRejectedBeforeAllocating)
{
    Bytes bytes = Concat({U16(0xFFFF), U16(0)});
    CCollection loaded;
    EXPECT_THROW(LoadBytes(bytes, [&](CArchive& ar) { loaded.Serialize(ar); }), CArchiveException);
}

TEST(CollectionIterator, EmptyOrMissingCollectionsNeverRunTheLoop)
{
    CCollection empty;
    for (int bForward : {0, 1}) {
        for (const CCollection* pCollection : {static_cast<const CCollection*>(&empty), static_cast<const CCollection*>(nullptr)}) {
            CCollectionIterator it(pCollection, bForward);
            int nRuns = 0;
            for (it.First(); it.GetIndex() != -1; it.Next())
                ++nRuns;
            EXPECT_EQ(nRuns, 0);
            EXPECT_EQ(it.First(), nullptr);
            EXPECT_EQ(it.GetIndex(), -1);
            EXPECT_EQ(it.Next(), nullptr);
        }
    }
}

TEST(CollectionIterator, WalksBothWaysAndEndsWithMinusOne)
{
    CCollection collection = Of({0, 1, 2});
    struct Case {
        int bForward;
        std::vector<CObject*> expected;
    };
    for (const Case& c : {Case{1, {Element(0), Element(1), Element(2)}},
                          Case{0, {Element(2), Element(1), Element(0)}}}) {
        CCollectionIterator it(&collection, c.bForward);
        std::vector<CObject*> seen;
        for (CObject* p = it.First(); it.GetIndex() != -1; p = it.Next())
            seen.push_back(p);
        EXPECT_EQ(seen, c.expected);
        EXPECT_EQ(it.Next(), nullptr);
    }
    CCollectionIterator it(&collection, 1);
    it.SetIndex(1);
    EXPECT_EQ(it.First(), Element(1));
}

TEST(Collection, SetOperations)
{
    CCollection a = Of({0, 1, 2, 1});
    EXPECT_EQ(Elements(CCollection(a).Subtract(Of({1, 3}))),
              (std::vector<CObject*>{Element(0), Element(2), Element(1)}));
    EXPECT_EQ(Elements(a.Subtract(a)), std::vector<CObject*>{});

    CCollection b = Of({2, 0, 1});
    EXPECT_EQ(Elements(b.Intersect(Of({1, 4, 1, 2}))),
              (std::vector<CObject*>{Element(1), Element(1), Element(2)}));
    EXPECT_EQ(Elements(b.Intersect(b)), Elements(b));

    EXPECT_EQ(Elements(b.Assign(b)), Elements(Of({2, 0, 1})));
    EXPECT_EQ(Of({0, 1}).IsEqual(Of({0, 1})), 1);
    EXPECT_EQ(Of({0, 1}).IsEqual(Of({1, 0})), 0);
    EXPECT_EQ(Of({0, 1}).IsEqual(Of({0})), 0);
    EXPECT_EQ(b.IndexOf(Element(1)), 2);
    EXPECT_EQ(b.IndexOf(Element(5)), -1);
    EXPECT_EQ(CCollection().IndexOf(nullptr), -1);
}

TEST(Collection, RemoveHeadAndDeleteAllOnEmptyAndNullElements)
{
    CCollection collection;
    EXPECT_EQ(collection.RemoveHead(), nullptr);
    EXPECT_EQ(collection.GetCount(), 0);
    collection.InsertAt(0, new WTime);
    collection.InsertAt(1, nullptr);
    collection.InsertAt(2, new WTime);
    EXPECT_EQ(collection.DeleteAll(), 1);
    EXPECT_EQ(collection.GetCount(), 0);
}

TEST(Stack, PushPopOrder)
{
    CStack stack;
    EXPECT_TRUE(stack.IsEmpty());
    EXPECT_EQ(stack.PopTop(), nullptr);
    EXPECT_EQ(stack.PopBottom(), nullptr);
    EXPECT_EQ(stack.Top(), nullptr);
    EXPECT_EQ(stack.Bottom(), nullptr);
    for (int n : {0, 1, 2})
        stack.Push(Element(n));
    EXPECT_EQ(stack.Top(), Element(2));
    EXPECT_EQ(stack.Bottom(), Element(0));
    EXPECT_EQ(stack.PopBottom(), Element(0));
    EXPECT_EQ(stack.PopTop(), Element(2));
    EXPECT_EQ(stack.PopTop(), Element(1));
    EXPECT_TRUE(stack.IsEmpty());
}

TEST(Stack, StoresItsCollectionTopFirst)
{
    WTime older(0, 0, 1), newer(0, 0, 2);
    CStack stack;
    stack.Push(&older);
    stack.Push(&newer);
    CCollection topFirst;
    topFirst.InsertAt(0, &newer);
    topFirst.InsertAt(1, &older);
    EXPECT_EQ(StoreBytes([&](CArchive& ar) { stack.Serialize(ar); }),
              StoreBytes([&](CArchive& ar) { topFirst.Serialize(ar); }));
    CStack owning;
    owning.Push(new WTime);
    owning.Push(nullptr);
    owning.Push(new WTime);
    EXPECT_EQ(owning.DeleteAll(), 1);
    EXPECT_TRUE(owning.IsEmpty());
}

} // namespace
