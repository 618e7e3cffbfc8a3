#include "tests/support/archivebytes.h"
#include "testclasses.h"

#include "platform/framework/exceptions.h"
#include "platform/framework/lists.h"
#include "platform/framework/maps.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

TEST(ArrayTest, InsertRemoveAndGrow)
{
    CDWordArray array;
    array.SetSize(0, 20);
    EXPECT_TRUE(array.IsEmpty());
    EXPECT_EQ(array.Add(10), 0);
    EXPECT_EQ(array.Add(30), 1);
    array.InsertAt(1, 20);
    array.InsertAt(0, 5, 2);
    EXPECT_EQ(std::vector<DWORD>(array.GetData(), array.GetData() + array.GetSize()),
              (std::vector<DWORD>{5, 5, 10, 20, 30}));
    array.RemoveAt(0, 2);
    array.SetAtGrow(5, 60);
    EXPECT_EQ(array.GetSize(), 6);
    EXPECT_EQ(array.GetUpperBound(), 5);
    EXPECT_EQ(array[3], 0u);
    array[3] = 40;
    array.ElementAt(4) = 50;
    EXPECT_EQ(std::vector<DWORD>(array.GetData(), array.GetData() + array.GetSize()),
              (std::vector<DWORD>{10, 20, 30, 40, 50, 60}));
    CDWordArray other;
    other.Copy(array);
    other.InsertAt(1, &array);
    EXPECT_EQ(other.GetSize(), 12);
    EXPECT_EQ(other.Append(array), 12);
    EXPECT_EQ(other.GetAt(13), 20u);
    array.RemoveAll();
    EXPECT_EQ(array.GetSize(), 0);
}

TEST(ArrayTest, StringArrayHoldsCopies)
{
    CStringArray array;
    CString str("one");
    array.Add(str);
    str = "changed";
    array.InsertAt(0, CString("zero"));
    EXPECT_TRUE(array[0] == "zero");
    EXPECT_TRUE(array[1] == "one");
    EXPECT_TRUE(array.ElementAt(1) == "one");
}

TEST(ArrayTest, DWordArrayStoredFormIsACountAndTheValues)
{
    CDWordArray array;
    array.Add(1);
    array.Add(0xFFFFFFFF);
    Bytes bytes = StoreBytes([&](CArchive& ar) { array.Serialize(ar); });
    EXPECT_EQ(bytes, (Bytes{0x02, 0x00, 0x01, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF}));
    CDWordArray read;
    read.Add(99);
    LoadBytes(bytes, [&](CArchive& ar) { read.Serialize(ar); });
    ASSERT_EQ(read.GetSize(), 2);
    EXPECT_EQ(read[1], 0xFFFFFFFFu);

    EXPECT_THROW(LoadBytes(Bytes{0x03, 0x00, 1, 0, 0, 0, 2, 0, 0, 0},
                           [&](CArchive& ar) { read.Serialize(ar); }),
                 CArchiveException);
}

TEST(ArrayTest, ArraysOfMoreThan65535ElementsAreNotStored)
{
    CDWordArray array;
    array.SetSize(0xFFFF);
    Bytes bytes = StoreBytes([&](CArchive& ar) { array.Serialize(ar); });
    EXPECT_EQ(bytes.size(), 2u + 4u * 0xFFFF);
    EXPECT_EQ(bytes[0], 0xFF);
    EXPECT_EQ(bytes[1], 0xFF);
    array.Add(0);
    try {
        StoreBytes([&](CArchive& ar) { array.Serialize(ar); });
        FAIL();
    } catch (CArchiveException& e) {
        EXPECT_EQ(e.m_cause, CArchiveException::generic);
    }
}

TEST(ArrayTest, ObjectArrayStoredFormIsACountAndReferences)
{
    int nLiveAtStart = CCounted::s_nLive;
    {
        CTestLeaf a, b;
        CObArray array;
        array.Add(&a);
        array.Add(nullptr);
        array.Add(&b);
        array.Add(&a);
        Bytes bytes = StoreBytes([&](CArchive& ar) { array.Serialize(ar); });
        Bytes expected = Concat({Bytes{0x04, 0x00, 0xFF, 0xFF, 0x01, 0x00, 0x09, 0x00},
                                 Text("CTestLeaf"), Bytes{0x00, 0x00, 0x01, 0x80, 0x02, 0x00}});
        EXPECT_EQ(bytes, expected);

        CObArray read;
        LoadBytes(bytes, [&](CArchive& ar) { read.Serialize(ar); });
        ASSERT_EQ(read.GetSize(), 4);
        EXPECT_EQ(read[1], nullptr);
        EXPECT_EQ(read[0], read[3]);
        EXPECT_NE(read[0], read[2]);
        EXPECT_TRUE(read[2]->IsKindOf(RUNTIME_CLASS(CTestLeaf)));
        delete read[0];
        delete read[2];
    }
    EXPECT_EQ(CCounted::s_nLive, nLiveAtStart);
}

TEST(ListTest, PositionsWalkBothWays)
{
    CPtrList list;
    int values[5] = {0, 1, 2, 3, 4};
    POSITION two = list.AddTail(&values[2]);
    list.AddHead(&values[0]);
    list.InsertBefore(two, &values[1]);
    list.InsertAfter(two, &values[3]);
    list.AddTail(&values[4]);
    ASSERT_EQ(list.GetCount(), 5);

    std::vector<int> forward, backward;
    for (POSITION pos = list.GetHeadPosition(); pos;)
        forward.push_back(*static_cast<int*>(list.GetNext(pos)));
    for (POSITION pos = list.GetTailPosition(); pos;)
        backward.push_back(*static_cast<int*>(list.GetPrev(pos)));
    EXPECT_EQ(forward, (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(backward, (std::vector<int>{4, 3, 2, 1, 0}));

    EXPECT_EQ(list.Find(&values[3]), list.FindIndex(3));
    EXPECT_EQ(list.Find(&values[1], list.FindIndex(1)), nullptr);
    EXPECT_EQ(list.FindIndex(5), nullptr);
    list.RemoveAt(two);
    EXPECT_EQ(list.RemoveHead(), &values[0]);
    EXPECT_EQ(list.RemoveTail(), &values[4]);
    EXPECT_EQ(list.GetHead(), &values[1]);
    EXPECT_EQ(list.GetTail(), &values[3]);
    list.SetAt(list.GetHeadPosition(), &values[2]);
    EXPECT_EQ(list.GetAt(list.GetHeadPosition()), &values[2]);

    CPtrList copy;
    copy.AddTail(&list);
    copy.AddHead(&list);
    EXPECT_EQ(copy.GetCount(), 4);
    list.RemoveAll();
    EXPECT_TRUE(list.IsEmpty());
}

TEST(ListTest, ObjectListKeepsOrderOfInsertion)
{
    CTestLeaf a, b;
    CObList list(10);
    list.AddTail(&a);
    list.AddTail(&b);
    EXPECT_EQ(list.GetHead(), &a);
    EXPECT_EQ(list.Find(&b), list.GetTailPosition());
}

template <class MAP, class KEY, class VALUE>
std::vector<std::pair<KEY, VALUE>> Entries(const MAP& map)
{
    std::vector<std::pair<KEY, VALUE>> entries;
    for (POSITION pos = map.GetStartPosition(); pos;) {
        KEY key;
        VALUE value;
        map.GetNextAssoc(pos, key, value);
        entries.emplace_back(key, value);
    }
    return entries;
}

void* P(uintptr_t value)
{
    return reinterpret_cast<void*>(value);
}

TEST(MapTest, IterationWalksBucketsInOrderNewestFirstWithinABucket)
{
    CMapWordToPtr map;
    // 1, 2 and 0 share bucket 0; 0x120 lies in bucket (0x12 mod 17) = 1, 0x110 in bucket 0.
    map[0x120] = P(5);
    map.SetAt(1, P(1));
    map.SetAt(2, P(1));
    map.SetAt(0, P(0));
    map.SetAt(0x110, P(4));
    map.SetAt(2, P(2));
    EXPECT_EQ((Entries<CMapWordToPtr, WORD, void*>(map)),
              (std::vector<std::pair<WORD, void*>>{
                  {0x110, P(4)}, {0, P(0)}, {2, P(2)}, {1, P(1)}, {0x120, P(5)}}));
    EXPECT_EQ(map.GetCount(), 5);
    EXPECT_TRUE(map.RemoveKey(2));
    EXPECT_FALSE(map.RemoveKey(2));
    void* pValue = nullptr;
    EXPECT_FALSE(map.Lookup(2, pValue));
    EXPECT_TRUE(map.Lookup(0x120, pValue));
    EXPECT_EQ(pValue, P(5));
    map.RemoveAll();
    EXPECT_TRUE(map.IsEmpty());
    EXPECT_EQ(map.GetStartPosition(), nullptr);
}

TEST(MapTest, PointerAndStringKeys)
{
    int a = 0, b = 0;
    CMapPtrToPtr owners;
    owners[&a] = &b;
    void* pValue = nullptr;
    EXPECT_TRUE(owners.Lookup(&a, pValue));
    EXPECT_EQ(pValue, &b);
    EXPECT_FALSE(owners.Lookup(&b, pValue));

    CMapStringToPtr names;
    names.InitHashTable(31);
    EXPECT_EQ(names.GetHashTableSize(), 31u);
    names["Slide"] = &a;
    names["slide"] = &b;
    EXPECT_TRUE(names.Lookup("Slide", pValue));
    EXPECT_EQ(pValue, &a);
    EXPECT_EQ(names.GetCount(), 2);
    // The table size is fixed once the map holds keys.
    names.InitHashTable(7);
    EXPECT_EQ(names.GetHashTableSize(), 31u);

    CTestLeaf leaf;
    CMapStringToOb objects;
    objects.SetAt("leaf", &leaf);
    CObject* pOb = nullptr;
    EXPECT_TRUE(objects.Lookup("leaf", pOb));
    EXPECT_EQ(pOb, &leaf);
    auto entries = Entries<CMapStringToOb, CString, CObject*>(objects);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_TRUE(entries[0].first == "leaf");
}

} // namespace
