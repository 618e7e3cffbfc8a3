#include "tests/support/archivebytes.h"
#include "testclasses.h"

#include "platform/framework/exceptions.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

Bytes Le16(WORD w)
{
    return Bytes{static_cast<BYTE>(w), static_cast<BYTE>(w >> 8)};
}

Bytes Le32(DWORD dw)
{
    return Bytes{static_cast<BYTE>(dw), static_cast<BYTE>(dw >> 8), static_cast<BYTE>(dw >> 16),
                 static_cast<BYTE>(dw >> 24)};
}

Bytes NewClass(WORD wSchema, const std::string& name)
{
    return Concat({Le16(0xFFFF), Le16(wSchema), Le16(static_cast<WORD>(name.size())), Text(name)});
}

// Every test checks that the objects the archive created are gone again.
class ArchiveTest : public ::testing::Test {
protected:
    void SetUp() override { m_nLiveAtStart = CCounted::s_nLive; }
    void TearDown() override { EXPECT_EQ(CCounted::s_nLive, m_nLiveAtStart); }

private:
    int m_nLiveAtStart = 0;
};

TEST_F(ArchiveTest, PageFormatWrittenOnceThenReferencedMatchesTheDocumentedBytes)
{
    WInnerPageFormat inner;
    const LONG values[10] = {2159000, 2794000, 254000, 254000, 254000, 254000, 0, 0, 0, 0};
    std::copy(std::begin(values), std::end(values), inner.m_values);
    CPageFormat format;
    format.m_pInner = &inner;

    Bytes bytes = StoreBytes([&](CArchive& ar) { ar << &format << &format << &inner; });

    Bytes expected = Concat({NewClass(1, "CPageFormat"), NewClass(1, "WInnerPageFormat"),
                             Bytes{0x98, 0xF1, 0x20, 0x00, 0x10, 0xA2, 0x2A, 0x00}});
    for (int i = 0; i < 4; ++i)
        expected = Concat({expected, Bytes{0x30, 0xE0, 0x03, 0x00}});
    expected = Concat({expected, Bytes(16, 0x00), Le16(2), Le16(4)});
    ASSERT_EQ(expected.size(), 79u + 4u);
    EXPECT_EQ(bytes, expected);

    LoadBytes(bytes, [&](CArchive& ar) {
        CPageFormat* pFirst = nullptr;
        CPageFormat* pSecond = nullptr;
        WInnerPageFormat* pInner = nullptr;
        ar >> pFirst >> pSecond >> pInner;
        std::unique_ptr<CPageFormat> owner(pFirst);
        std::unique_ptr<WInnerPageFormat> innerOwner(pInner);
        ASSERT_NE(pFirst, nullptr);
        EXPECT_EQ(pSecond, pFirst);
        EXPECT_EQ(pInner, pFirst->m_pInner);
        EXPECT_TRUE(std::equal(std::begin(values), std::end(values), pInner->m_values));
    });
}

TEST_F(ArchiveTest, IndicesCountClassesAndObjectsTogetherInFirstWriteOrder)
{
    CTestLeaf a, b;
    CTestNode node;
    Bytes bytes = StoreBytes([&](CArchive& ar) { ar << &a << &node << &b << &node << &a; });
    // a: class 1, object 2; node: class 3, object 4 (with its empty array and null peer);
    // b: class tag 0x8001, object 5.
    Bytes expected = Concat({NewClass(1, "CTestLeaf"), NewClass(1, "CTestNode"), Le32(0),
                             Bytes{0x00}, Le16(0), Le16(0), Le16(0x8001), Le16(4), Le16(2)});
    EXPECT_EQ(bytes, expected);
}

struct StringCase {
    int nLength;
    Bytes prefix;
};

class ArchiveStringTest : public ArchiveTest, public ::testing::WithParamInterface<StringCase> {
};

TEST_P(ArchiveStringTest, LengthPrefixFormRoundTrips)
{
    const StringCase& c = GetParam();
    CString str;
    LPSTR lpsz = str.GetBufferSetLength(c.nLength);
    for (int i = 0; i < c.nLength; ++i)
        lpsz[i] = static_cast<char>('a' + i % 26);

    Bytes bytes = StoreBytes([&](CArchive& ar) { ar << str; });
    ASSERT_EQ(bytes.size(), c.prefix.size() + static_cast<size_t>(c.nLength));
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + static_cast<long>(c.prefix.size())), c.prefix);

    LoadBytes(bytes, [&](CArchive& ar) {
        CString read;
        ar >> read;
        EXPECT_TRUE(read == str);
    });
}

INSTANTIATE_TEST_SUITE_P(
    Lengths, ArchiveStringTest,
    ::testing::Values(StringCase{0, {0x00}}, StringCase{254, {0xFE}},
                      StringCase{255, {0xFF, 0xFF, 0x00}}, StringCase{65533, {0xFF, 0xFD, 0xFF}},
                      StringCase{65534, {0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00}},
                      StringCase{70000, {0xFF, 0xFF, 0xFF, 0x70, 0x11, 0x01, 0x00}}));

TEST_F(ArchiveTest, NullReferenceIsTwoZeroBytes)
{
    Bytes bytes = StoreBytes([](CArchive& ar) { ar << static_cast<const CObject*>(nullptr); });
    EXPECT_EQ(bytes, Le16(0));
    LoadBytes(bytes, [](CArchive& ar) { EXPECT_EQ(ar.ReadObject(RUNTIME_CLASS(CTestNode)), nullptr); });
}

TEST_F(ArchiveTest, ScalarsAreLittleEndian)
{
    Bytes bytes = StoreBytes([](CArchive& ar) {
        ar << static_cast<BYTE>(0x12) << static_cast<WORD>(0x3456) << static_cast<LONG>(-2)
           << static_cast<DWORD>(0x89ABCDEF) << 1.5f << -0.25 << 7;
    });
    EXPECT_EQ(bytes, Concat({Bytes{0x12}, Le16(0x3456), Le32(0xFFFFFFFE), Le32(0x89ABCDEF),
                             Le32(0x3FC00000), Bytes{0, 0, 0, 0, 0, 0, 0xD0, 0xBF}, Le32(7)}));
    LoadBytes(bytes, [](CArchive& ar) {
        BYTE by;
        WORD w;
        LONG l;
        DWORD dw;
        float f;
        double d;
        int i;
        ar >> by >> w >> l >> dw >> f >> d >> i;
        EXPECT_EQ(by, 0x12);
        EXPECT_EQ(w, 0x3456);
        EXPECT_EQ(l, -2);
        EXPECT_EQ(dw, 0x89ABCDEFu);
        EXPECT_EQ(f, 1.5f);
        EXPECT_EQ(d, -0.25);
        EXPECT_EQ(i, 7);
    });
}

TEST_F(ArchiveTest, VersionableSchemaIsWrittenWithoutItsFlagAndReadBack)
{
    CTestVersioned object;
    object.m_nFirst = 11;
    object.m_nSecond = 22;
    Bytes bytes = StoreBytes([&](CArchive& ar) { ar << &object; });
    EXPECT_EQ(bytes, Concat({NewClass(2, "CTestVersioned"), Le32(11), Le32(22)}));

    // An older stream of schema 1 holds only the first field.
    Bytes older = Concat({NewClass(1, "CTestVersioned"), Le32(5), Le16(0x8001), Le32(6)});
    for (bool bOlder : {false, true}) {
        LoadBytes(bOlder ? older : bytes, [&](CArchive& ar) {
            std::unique_ptr<CObject> pOb(ar.ReadObject(RUNTIME_CLASS(CTestVersioned)));
            auto* pRead = static_cast<CTestVersioned*>(pOb.get());
            if (!bOlder) {
                EXPECT_EQ(pRead->m_nLoadedSchema, 2u);
                EXPECT_EQ(pRead->m_nSecond, 22);
            } else {
                EXPECT_EQ(pRead->m_nLoadedSchema, 1u);
                EXPECT_EQ(pRead->m_nFirst, 5);
                // The class written before gives the same schema to the next object.
                std::unique_ptr<CObject> pNext(ar.ReadObject(RUNTIME_CLASS(CTestVersioned)));
                EXPECT_EQ(static_cast<CTestVersioned*>(pNext.get())->m_nLoadedSchema, 1u);
                EXPECT_EQ(static_cast<CTestVersioned*>(pNext.get())->m_nFirst, 6);
            }
            EXPECT_EQ(ar.GetObjectSchema(), static_cast<UINT>(-1));
        });
    }
}

TEST_F(ArchiveTest, IndicesPastTheSixteenBitRangeAreEscaped)
{
    // One class and 0x7FFD objects fill the indices below the escape.
    std::vector<std::unique_ptr<CTestLeaf>> leaves;
    for (int i = 0; i < 0x7FFE; ++i)
        leaves.push_back(std::make_unique<CTestLeaf>());
    CTestVersioned first, second;
    Bytes below = StoreBytes([&](CArchive& ar) {
        for (int i = 0; i < 0x7FFD; ++i)
            ar << leaves[static_cast<size_t>(i)].get();
        ar << leaves[0x7FFC].get();
    });
    // Archives below the limit are as they always were: two-byte tags only.
    ASSERT_EQ(below.size(), NewClass(1, "CTestLeaf").size() + 2 * 0x7FFC + 2);
    EXPECT_EQ(Bytes(below.end() - 4, below.end()), Concat({Le16(0x8001), Le16(0x7FFE)}));

    // Past them: object 0x7FFF, class 0x8000 (with object 0x8001), then back-references to the
    // class, the objects and a class below the escape.
    Bytes above = StoreBytes([&](CArchive& ar) {
        for (int i = 0; i < 0x7FFE; ++i)
            ar << leaves[static_cast<size_t>(i)].get();
        ar << &first << &second << leaves[0x7FFD].get() << &first << leaves[0].get();
    });
    Bytes tail = Concat({NewClass(2, "CTestVersioned"), Le32(0), Le32(0),  // first: 0x8000, 0x8001
                         Le16(0x7FFF), Le32(0x80008000), Le32(0), Le32(0), // second: 0x8002
                         Le16(0x7FFF), Le32(0x7FFF), Le16(0x7FFF), Le32(0x8001), Le16(2)});
    ASSERT_GT(above.size(), tail.size());
    EXPECT_EQ(Bytes(above.end() - static_cast<long>(tail.size()), above.end()), tail);
    leaves.clear();

    // Loading gives the same objects back, and storing them again the same bytes.
    std::vector<std::unique_ptr<CObject>> read;
    LoadBytes(above, [&](CArchive& ar) {
        for (int i = 0; i < 0x7FFE + 2; ++i)
            read.emplace_back(ar.ReadObject(nullptr));
        EXPECT_EQ(ar.ReadObject(nullptr), read[0x7FFD].get());
        EXPECT_EQ(ar.ReadObject(nullptr), read[0x7FFE].get());
        EXPECT_EQ(ar.ReadObject(nullptr), read[0].get());
    });
    ASSERT_TRUE(read[0x7FFF]->IsKindOf(RUNTIME_CLASS(CTestVersioned)));
    Bytes again = StoreBytes([&](CArchive& ar) {
        for (const auto& pOb : read)
            ar << pOb.get();
        ar << read[0x7FFD].get() << read[0x7FFE].get() << read[0].get();
    });
    EXPECT_EQ(again, above);
}

struct ReferenceCase {
    const char* name;
    Bytes stream; // a leaf, then a holder
    int nCause;   // -1: loads
};

class ArchiveReferenceTest : public ArchiveTest,
                             public ::testing::WithParamInterface<ReferenceCase> {};

TEST_P(ArchiveReferenceTest, HeldReferencesNameFinishedObjectsAndBackReferencesOldOnes)
{
    const ReferenceCase& c = GetParam();
    std::unique_ptr<CObject> pLeaf;
    std::unique_ptr<CObject> pHolder;
    try {
        LoadBytes(c.stream, [&](CArchive& ar) {
            pLeaf.reset(ar.ReadObject(RUNTIME_CLASS(CTestLeaf)));
            pHolder.reset(ar.ReadObject(RUNTIME_CLASS(CTestHolder)));
        });
        EXPECT_EQ(c.nCause, -1);
        auto* pRead = static_cast<CTestHolder*>(pHolder.get());
        EXPECT_EQ(pRead->m_pHeld, pLeaf.get());
        EXPECT_EQ(pRead->m_pNamed, pLeaf.get());
    } catch (CArchiveException& e) {
        EXPECT_EQ(e.m_cause, c.nCause);
        EXPECT_EQ(pHolder, nullptr);
    }
}

// The leaf is class 1, object 2; the holder class 3, object 4.
INSTANTIATE_TEST_SUITE_P(
    Streams, ArchiveReferenceTest,
    ::testing::Values(
        ReferenceCase{"FinishedObjects",
                      Concat({NewClass(1, "CTestLeaf"), NewClass(1, "CTestHolder"), Le16(2), Le16(2)}),
                      -1},
        ReferenceCase{"HolderHoldsItself",
                      Concat({NewClass(1, "CTestLeaf"), NewClass(1, "CTestHolder"), Le16(4)}),
                      CArchiveException::badIndex},
        ReferenceCase{"InnerHolderHoldsItsContainer",
                      Concat({NewClass(1, "CTestLeaf"), NewClass(1, "CTestHolder"), Le16(0x8003),
                              Le16(4)}),
                      CArchiveException::badIndex},
        ReferenceCase{"NewObjectWhereAnOldOneIsNamed",
                      Concat({NewClass(1, "CTestLeaf"), NewClass(1, "CTestHolder"), Le16(0),
                              Le16(0x8001)}),
                      CArchiveException::badIndex}),
    [](const ::testing::TestParamInfo<ReferenceCase>& info) { return info.param.name; });

TEST_F(ArchiveTest, ObjectsFreedDuringTheLoadCannotBeReferredBackTo)
{
    Bytes stream = Concat({NewClass(1, "CTestLeaf"), Le16(0x8001), Le16(3), Le16(2)});
    std::unique_ptr<CObject> pKept;
    try {
        LoadBytes(stream, [&](CArchive& ar) {
            std::unique_ptr<CObject> pFreed(ar.ReadObject(RUNTIME_CLASS(CTestLeaf)));
            pKept.reset(ar.ReadObject(RUNTIME_CLASS(CTestLeaf)));
            CArchive::ForgetLoadedObject(pFreed.get());
            pFreed.reset();
            // The object kept is still named by its index; the freed one no longer.
            EXPECT_EQ(ar.ReadObject(RUNTIME_CLASS(CTestLeaf)), pKept.get());
            ar.ReadObject(RUNTIME_CLASS(CTestLeaf));
        });
        FAIL() << "the freed object was handed out";
    } catch (CArchiveException& e) {
        EXPECT_EQ(e.m_cause, CArchiveException::badIndex);
    }
}

// Enough objects that the index of the load map grows several times, freed in an order that
// leaves gaps in long probe runs: each freed one names nothing afterwards and every kept one
// is still found, also after a new object has taken a freed one's place.
TEST_F(ArchiveTest, ObjectsFreedAmongManyLeaveExactlyTheirOwnIndices)
{
    constexpr int kObjects = 1000;
    // Class 1; object i (from 0) has index i + 2.
    Bytes stream = NewClass(1, "CTestLeaf");
    for (int i = 1; i < kObjects; ++i)
        stream = Concat({stream, Le16(0x8001)});
    auto freed = [](int i) { return i % 3 == 0 || (i / 7) % 2 == 1; };
    for (int i = 0; i < kObjects; ++i)
        stream = Concat({stream, Le16(static_cast<WORD>(i + 2))});
    // A new object, then a reference to it.
    stream = Concat({stream, Le16(0x8001), Le16(static_cast<WORD>(kObjects + 2))});
    std::vector<std::unique_ptr<CObject>> read;
    LoadBytes(stream, [&](CArchive& ar) {
        for (int i = 0; i < kObjects; ++i)
            read.emplace_back(ar.ReadObject(RUNTIME_CLASS(CTestLeaf)));
        for (int i = kObjects - 1; i >= 0; --i) {
            if (!freed(i))
                continue;
            CArchive::ForgetLoadedObject(read[static_cast<size_t>(i)].get());
            read[static_cast<size_t>(i)].reset();
        }
        for (int i = 0; i < kObjects; ++i) {
            if (freed(i)) {
                EXPECT_THROW(ar.ReadObject(RUNTIME_CLASS(CTestLeaf)), CArchiveException) << i;
                continue;
            }
            EXPECT_EQ(ar.ReadObject(RUNTIME_CLASS(CTestLeaf)), read[static_cast<size_t>(i)].get())
                << i;
        }
        read.emplace_back(ar.ReadObject(RUNTIME_CLASS(CTestLeaf)));
        EXPECT_EQ(ar.ReadObject(RUNTIME_CLASS(CTestLeaf)), read.back().get());
    });
}

// A tree with a shared peer: root(children: a, b; peer b), a(peer root).
Bytes StoreSampleTree()
{
    CTestNode root, a, b;
    root.m_nValue = 1;
    root.m_strName = "root";
    a.m_nValue = 2;
    a.m_strName = "a";
    b.m_nValue = 3;
    b.m_strName = CString('x', 300);
    root.m_children.Add(&a);
    root.m_children.Add(&b);
    root.m_children.Add(nullptr);
    root.m_pPeer = &b;
    a.m_pPeer = &root;
    Bytes bytes = StoreBytes([&](CArchive& ar) { ar << &root; });
    // The nodes live on the stack: keep the root's destructor from deleting them.
    root.m_children.RemoveAll();
    return bytes;
}

TEST_F(ArchiveTest, ObjectGraphRoundTripsWithSharedReferences)
{
    Bytes bytes = StoreSampleTree();
    LoadBytes(bytes, [](CArchive& ar) {
        CTestNode* pRoot = nullptr;
        ar >> pRoot;
        std::unique_ptr<CTestNode> owner(pRoot);
        ASSERT_EQ(pRoot->m_children.GetSize(), 3);
        auto* pA = static_cast<CTestNode*>(pRoot->m_children[0]);
        auto* pB = static_cast<CTestNode*>(pRoot->m_children[1]);
        EXPECT_EQ(pRoot->m_children[2], nullptr);
        EXPECT_EQ(pRoot->m_pPeer, pB);
        EXPECT_EQ(pA->m_pPeer, pRoot);
        EXPECT_TRUE(pA->m_strName == "a");
        EXPECT_EQ(pB->m_strName.GetLength(), 300);
        EXPECT_EQ(pB->m_nValue, 3);
    });
    EXPECT_EQ(StoreBytes([&](CArchive& ar) {
                  CTestNode* pRoot = nullptr;
                  LoadBytes(bytes, [&](CArchive& in) { in >> pRoot; });
                  std::unique_ptr<CTestNode> owner(pRoot);
                  ar << pRoot;
              }),
              bytes);
}

TEST_F(ArchiveTest, EveryTruncationOfAValidStreamRaisesEndOfFileAndLeaksNothing)
{
    Bytes bytes = StoreSampleTree();
    for (size_t nLength = 0; nLength < bytes.size(); ++nLength) {
        Bytes truncated(bytes.begin(), bytes.begin() + static_cast<long>(nLength));
        try {
            LoadBytes(truncated, [](CArchive& ar) { delete ar.ReadObject(RUNTIME_CLASS(CTestNode)); });
            ADD_FAILURE() << "no exception at length " << nLength;
        } catch (CArchiveException& e) {
            EXPECT_EQ(e.m_cause, CArchiveException::endOfFile) << "length " << nLength;
        }
        ASSERT_EQ(CCounted::s_nLive, 0) << "leak at length " << nLength;
    }
}

// Nodes that own nothing, inside one that owns its children: a load cut short anywhere frees
// what it made, whichever object's reading stopped, also the objects only a loose node refers
// to (which no owner would delete).
TEST_F(ArchiveTest, EveryTruncationThroughLooseNodesLeavesNothingBehind)
{
    CTestNode root;
    CLooseNode loose, inner;
    CTestLeaf first, second;
    loose.m_children.Add(&first);
    loose.m_children.Add(&inner);
    loose.m_pPeer = &first;
    inner.m_children.Add(&second);
    inner.m_values.Add(7);
    root.m_children.Add(&loose);
    root.m_pPeer = &root;
    const Bytes bytes = StoreBytes([&](CArchive& ar) { ar << &root; });
    root.m_children.RemoveAll();
    const int nLive = CCounted::s_nLive;
    for (size_t nLength = 0; nLength < bytes.size(); ++nLength) {
        Bytes truncated(bytes.begin(), bytes.begin() + static_cast<long>(nLength));
        EXPECT_THROW(LoadBytes(truncated, [](CArchive& ar) { delete ar.ReadObject(RUNTIME_CLASS(CTestNode)); }),
                     CArchiveException)
            << "length " << nLength;
        ASSERT_EQ(CCounted::s_nLive, nLive) << "leak at length " << nLength;
    }
}

// A reader that took a loose node whole and deleted it: the objects only loose nodes referred
// to are freed with what nothing holds, once each, while what an owner deleted with itself (a
// loose node's peer inside an owning node) is not freed again.
TEST_F(ArchiveTest, FreeingWhatNobodyHoldsAfterALooseNodeLeavesNothingBehind)
{
    CLooseNode top, inner;
    CTestNode owner;
    CTestLeaf first, second, owned;
    owner.m_children.Add(&owned);
    top.m_children.Add(&first);
    top.m_children.Add(&inner);
    top.m_children.Add(&owner);
    top.m_children.Add(&first); // a second reference to one object
    top.m_pPeer = &owned;       // inside an owner
    inner.m_children.Add(&second);
    inner.m_pPeer = &top;
    const Bytes bytes = StoreBytes([&](CArchive& ar) { ar << &top; });
    owner.m_children.RemoveAll();
    const int nLive = CCounted::s_nLive;
    LoadBytes(bytes, [](CArchive& ar) {
        delete ar.ReadObject(RUNTIME_CLASS(CLooseNode));
        ar.FreeUnheldObjects();
    });
    EXPECT_EQ(CCounted::s_nLive, nLive);
}

// Damaged copies of a valid stream (bytes changed, cut out or added at random, with a fixed
// seed) either load or raise the archive exception; nothing else happens.
TEST_F(ArchiveTest, DamagedStreamsOnlyRaiseTheArchiveException)
{
    CLooseNode root, child, other;
    CTestVersioned versioned;
    CTestLeaf leaf;
    root.m_strName = "root";
    child.m_strName = CString('c', 260);
    root.m_children.Add(&child);
    root.m_children.Add(&versioned);
    root.m_children.Add(&child);
    root.m_values.Add(7);
    child.m_children.Add(&other);
    child.m_children.Add(&leaf);
    child.m_pPeer = &root;
    other.m_pPeer = &leaf;
    const Bytes valid = StoreBytes([&](CArchive& ar) { ar << &root << &other; });

    DWORD nSeed = 12345;
    auto random = [&nSeed](DWORD nRange) {
        nSeed = nSeed * 214013 + 2531011;
        return (nSeed >> 16) % nRange;
    };
    const std::set<CCounted*> before = CCounted::s_live;
    int nLoaded = 0;
    for (int nRound = 0; nRound < 4000; ++nRound) {
        Bytes bytes = valid;
        for (DWORD nEdits = 1 + random(3); nEdits > 0; --nEdits) {
            size_t nPos = random(static_cast<DWORD>(bytes.size()));
            switch (random(4)) {
            case 0:
                bytes.erase(bytes.begin() + static_cast<long>(nPos));
                break;
            case 1:
                bytes.insert(bytes.begin() + static_cast<long>(nPos), static_cast<BYTE>(random(256)));
                break;
            default:
                bytes[nPos] = static_cast<BYTE>(random(256));
                break;
            }
        }
        try {
            LoadBytes(bytes, [](CArchive& ar) {
                ar.ReadObject(nullptr);
                ar.ReadObject(nullptr);
            });
            ++nLoaded;
        } catch (CArchiveException&) {
        }
        // What a damaged stream built is nobody's: free it here.
        std::set<CCounted*> made;
        for (CCounted* pOb : CCounted::s_live) {
            if (before.count(pOb) == 0)
                made.insert(pOb);
        }
        for (CCounted* pOb : made)
            delete static_cast<CObject*>(pOb);
    }
    EXPECT_GT(nLoaded, 0);
    root.m_children.RemoveAll();
}

struct HostileCase {
    const char* name;
    Bytes stream;
    int cause;
};

class ArchiveHostileTest : public ArchiveTest, public ::testing::WithParamInterface<HostileCase> {
};

// A node's data up to its children array: value 0 and an empty name.
Bytes NodeHead()
{
    return Concat({Le32(0), Bytes{0x00}});
}

TEST_P(ArchiveHostileTest, RaisesTheArchiveExceptionAndLeaksNothing)
{
    const HostileCase& c = GetParam();
    try {
        LoadBytes(c.stream, [](CArchive& ar) {
            for (;;)
                delete ar.ReadObject(RUNTIME_CLASS(CTestNode));
        });
        FAIL() << "no exception";
    } catch (CArchiveException& e) {
        EXPECT_EQ(e.m_cause, c.cause);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Streams, ArchiveHostileTest,
    ::testing::Values(
        HostileCase{"UnregisteredClass", NewClass(1, "CTestDynamicOnly"),
                    CArchiveException::badClass},
        HostileCase{"UnknownClass", Concat({NewClass(1, "CNoSuchClass"), Le32(0)}),
                    CArchiveException::badClass},
        HostileCase{"NameWithEmbeddedNul", NewClass(1, std::string("CTestNode\0x", 11)),
                    CArchiveException::badClass},
        HostileCase{"ClassNamePastTheEnd",
                    Concat({Le16(0xFFFF), Le16(1), Le16(200), Text("CTestNode")}),
                    CArchiveException::endOfFile},
        HostileCase{"BackReferencePastTheMap", Le16(5), CArchiveException::badIndex},
        HostileCase{"EscapedIndexCutShort", Concat({Le16(0x7FFF), Le16(1)}),
                    CArchiveException::endOfFile},
        HostileCase{"EscapedObjectIndexPastTheMap", Concat({Le16(0x7FFF), Le32(0x7FFF)}),
                    CArchiveException::badIndex},
        HostileCase{"EscapedClassIndexPastTheMap", Concat({Le16(0x7FFF), Le32(0x80000001)}),
                    CArchiveException::badIndex},
        HostileCase{"BackReferenceToAClass",
                    Concat({NewClass(1, "CTestNode"), NodeHead(), Le16(0), Le16(0), Le16(1)}),
                    CArchiveException::badIndex},
        HostileCase{"ClassTagPastTheMap", Le16(0x8003), CArchiveException::badIndex},
        HostileCase{"ClassTagToAnObject",
                    Concat({NewClass(1, "CTestNode"), NodeHead(), Le16(0), Le16(0), Le16(0x8002)}),
                    CArchiveException::badIndex},
        HostileCase{"WrongRequiredClass", Concat({NewClass(1, "CTestLeaf")}),
                    CArchiveException::badClass},
        HostileCase{"WrongClassInsideAnObject",
                    Concat({NewClass(1, "CTestNode"), NodeHead(), Le16(0), NewClass(1, "CTestLeaf")}),
                    CArchiveException::badClass},
        HostileCase{"BackReferenceOfTheWrongClass",
                    Concat({NewClass(1, "CTestNode"), NodeHead(), Le16(1), NewClass(1, "CTestLeaf"),
                            Le16(4)}),
                    CArchiveException::badClass},
        HostileCase{"PlainSchemaMismatch",
                    Concat({NewClass(1, "CTestNode"), NodeHead(), Le16(1),
                            NewClass(2, "WInnerPageFormat")}),
                    CArchiveException::badSchema},
        HostileCase{"StringLengthPastTheEnd",
                    Concat({NewClass(1, "CTestNode"), Le32(0), Bytes{0xFF}, Le16(0xFFFF),
                            Le32(0x7FFFFFF0), Text("abc")}),
                    CArchiveException::endOfFile},
        HostileCase{"StringLengthAboveTheLimit",
                    Concat({NewClass(1, "CTestNode"), Le32(0), Bytes{0xFF}, Le16(0xFFFF),
                            Le32(0xFFFFFFFF)}),
                    CArchiveException::endOfFile},
        HostileCase{"WideStringMarker",
                    Concat({NewClass(1, "CTestNode"), Le32(0), Bytes{0xFF}, Le16(0xFFFE),
                            Bytes{0x01, 0x41, 0x00}}),
                    CArchiveException::generic},
        HostileCase{"HugeCount", Concat({NewClass(1, "CTestNode"), NodeHead(), Le16(0xFFFF), Le16(0)}),
                    CArchiveException::endOfFile},
        HostileCase{"ChildFailsAfterOthersWereRead",
                    Concat({NewClass(1, "CTestNode"), NodeHead(), Le16(3), Le16(0x8001), NodeHead(),
                            Le16(0), Le16(0), Le16(0x8001), NodeHead(), Le16(0), Le16(0),
                            Le16(0x8001), NodeHead(), Le16(0), Le16(9)}),
                    CArchiveException::badIndex}),
    [](const ::testing::TestParamInfo<HostileCase>& info) { return std::string(info.param.name); });

TEST_F(ArchiveTest, ReadNewObjectTakesNewObjectsAndNullButRefusesBackReferences)
{
    // A node (no children, no peer), a null reference, then a back-reference to the node (map
    // index 1 is its class, 2 the node).
    Bytes stream = Concat({NewClass(1, "CTestNode"), NodeHead(), Le16(0), Le16(0), Le16(0), Le16(2)});
    LoadBytes(stream, [](CArchive& ar) {
        std::unique_ptr<CObject> pNode(ar.ReadNewObject(RUNTIME_CLASS(CTestNode)));
        EXPECT_NE(pNode, nullptr);
        EXPECT_EQ(ar.ReadNewObject(RUNTIME_CLASS(CTestNode)), nullptr);
        try {
            ar.ReadNewObject(RUNTIME_CLASS(CTestNode));
            ADD_FAILURE() << "a back-reference was accepted";
        } catch (CArchiveException& e) {
            EXPECT_EQ(e.m_cause, CArchiveException::badIndex);
        }
    });
}

TEST_F(ArchiveTest, NestingDeeperThanTheLimitRaisesAndLeaksNothing)
{
    for (int nDepth : {CArchive::kMaxLoadDepth, CArchive::kMaxLoadDepth + 1}) {
        std::vector<std::unique_ptr<CTestNode>> chain;
        for (int i = 0; i < nDepth; ++i) {
            chain.push_back(std::make_unique<CTestNode>());
            if (i > 0)
                chain[static_cast<size_t>(i) - 1]->m_children.Add(chain.back().get());
        }
        Bytes bytes = StoreBytes([&](CArchive& ar) { ar << chain[0].get(); });
        for (auto& node : chain)
            node->m_children.RemoveAll();
        chain.clear();
        try {
            LoadBytes(bytes, [](CArchive& ar) { delete ar.ReadObject(RUNTIME_CLASS(CTestNode)); });
            EXPECT_EQ(nDepth, CArchive::kMaxLoadDepth);
        } catch (CArchiveException& e) {
            EXPECT_EQ(nDepth, CArchive::kMaxLoadDepth + 1);
            EXPECT_EQ(e.m_cause, CArchiveException::generic);
        }
        EXPECT_EQ(CCounted::s_nLive, 0);
    }
}

TEST_F(ArchiveTest, WritingANonSerialisableObjectRaisesBadClass)
{
    CTestDynamicOnly object;
    EXPECT_THROW(StoreBytes([&](CArchive& ar) { ar << &object; }), CArchiveException);
}

TEST_F(ArchiveTest, WrongDirectionRaisesReadOnlyOrWriteOnly)
{
    StoreBytes([](CArchive& ar) {
        BYTE by;
        try {
            ar >> by;
            FAIL();
        } catch (CArchiveException& e) {
            EXPECT_EQ(e.m_cause, CArchiveException::writeOnly);
        }
    });
    LoadBytes(Bytes{1}, [](CArchive& ar) {
        try {
            ar << static_cast<BYTE>(1);
            FAIL();
        } catch (CArchiveException& e) {
            EXPECT_EQ(e.m_cause, CArchiveException::readOnly);
        }
    });
}

TEST_F(ArchiveTest, MappedObjectsAreReferencedWithoutBeingWritten)
{
    CTestLeaf known;
    Bytes bytes = StoreBytes([&](CArchive& ar) {
        ar.MapObject(&known);
        ar << &known;
    });
    EXPECT_EQ(bytes, Le16(1));
    LoadBytes(bytes, [&](CArchive& ar) {
        ar.MapObject(&known);
        EXPECT_EQ(ar.ReadObject(RUNTIME_CLASS(CTestLeaf)), &known);
    });
}

TEST_F(ArchiveTest, SerializeClassWritesAndChecksAClassTag)
{
    Bytes bytes = StoreBytes([](CArchive& ar) {
        ar.SerializeClass(RUNTIME_CLASS(CTestVersioned));
        ar.SerializeClass(RUNTIME_CLASS(CTestVersioned));
    });
    EXPECT_EQ(bytes, Concat({NewClass(2, "CTestVersioned"), Le16(0x8001)}));
    LoadBytes(bytes, [](CArchive& ar) {
        ar.SerializeClass(RUNTIME_CLASS(CTestVersioned));
        EXPECT_EQ(ar.GetObjectSchema(), 2u);
        EXPECT_THROW(ar.SerializeClass(RUNTIME_CLASS(CTestLeaf)), CArchiveException);
    });
}

TEST_F(ArchiveTest, DocumentPointerAndDirection)
{
    CMemFile file;
    CArchive ar(&file, CArchive::store | CArchive::bNoFlushOnDelete);
    EXPECT_TRUE(ar.IsStoring());
    EXPECT_FALSE(ar.IsLoading());
    EXPECT_EQ(ar.m_pDocument, nullptr);
    EXPECT_EQ(ar.GetFile(), &file);
}

TEST_F(ArchiveTest, NoFlushOnDeleteDropsBufferedBytes)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store | CArchive::bNoFlushOnDelete);
        ar << static_cast<DWORD>(1);
    }
    EXPECT_EQ(file.GetLength(), 0u);
    {
        CArchive ar(&file, CArchive::store);
        ar << static_cast<DWORD>(1);
    }
    EXPECT_EQ(file.GetLength(), 4u);
}

TEST_F(ArchiveTest, CloseLeavesALoadedFileWhereTheArchiveStopped)
{
    Bytes bytes = StoreBytes([](CArchive& ar) { ar << static_cast<DWORD>(7) << static_cast<DWORD>(8); });
    Bytes copy(bytes);
    CMemFile file(copy.data(), static_cast<UINT>(copy.size()));
    {
        CArchive ar(&file, CArchive::load);
        DWORD dw;
        ar >> dw;
        ar.Close();
    }
    EXPECT_EQ(file.GetPosition(), 4u);
}

TEST_F(ArchiveTest, RawBlocksLargerThanTheBufferRoundTrip)
{
    Bytes block(5000);
    for (size_t i = 0; i < block.size(); ++i)
        block[i] = static_cast<BYTE>(i * 7);
    Bytes bytes = StoreBytes([&](CArchive& ar) {
        ar << static_cast<BYTE>(1);
        ar.Write(block.data(), static_cast<UINT>(block.size()));
        ar << static_cast<BYTE>(2);
    });
    ASSERT_EQ(bytes.size(), block.size() + 2);
    LoadBytes(bytes, [&](CArchive& ar) {
        BYTE first, last;
        Bytes read(block.size());
        ar >> first;
        EXPECT_EQ(ar.Read(read.data(), static_cast<UINT>(read.size())), read.size());
        ar >> last;
        EXPECT_EQ(read, block);
        EXPECT_EQ(last, 2);
        EXPECT_EQ(ar.Read(read.data(), 10), 0u);
    });
}

TEST_F(ArchiveTest, TextLinesReadWithoutTheirLineEnds)
{
    Bytes bytes = StoreBytes([](CArchive& ar) { ar.WriteString("one\r\ntwo\n\nlast"); });
    LoadBytes(bytes, [](CArchive& ar) {
        CString line;
        std::vector<std::string> lines;
        while (ar.ReadString(line))
            lines.emplace_back(static_cast<LPCSTR>(line));
        EXPECT_EQ(lines, (std::vector<std::string>{"one", "two", "", "last"}));
    });
}

} // namespace
