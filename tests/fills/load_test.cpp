// Load brackets and damaged archives.
#include "fillstest.h"

#include "platform/framework/exceptions.h"

#include <algorithm>
#include <memory>

namespace {

// Closes both brackets however a test leaves.
struct Brackets {
    Brackets()
    {
        EXPECT_TRUE(FillBeginLoadOutlines());
        EXPECT_TRUE(FillBeginLoadFills());
    }
    ~Brackets()
    {
        FillEndLoadOutlines();
        FillEndLoadFills();
    }
};

using Handles = std::vector<std::unique_ptr<WFillHandle>>;

Handles LoadFillHandles(const Bytes& bytes, int nCount)
{
    Handles handles;
    LoadBytes(bytes, [&](CArchive& ar) {
        for (int i = 0; i < nCount; ++i) {
            WFillHandle* pHandle = nullptr;
            ar >> pHandle;
            handles.emplace_back(pHandle);
        }
    });
    return handles;
}

Bytes StoreThreeSharing(const WFillHandle& source)
{
    WFillHandle a(source);
    WFillHandle b(source);
    WFillHandle c(source);
    return StoreBytes([&](CArchive& ar) { ar << &a << &b << &c; });
}

using LoadTest = FillsTest;

TEST_F(LoadTest, OneAttributeNamedThreeTimesLoadsIntoOne)
{
    ColorValue colour = Rgb(10, 20, 30);
    Bytes stored;
    {
        std::unique_ptr<WFillHandle> pSource(WFillHandle::WFillHandleFromColor(&colour));
        stored = StoreThreeSharing(*pSource);
    }
    Handles handles;
    {
        Brackets brackets;
        handles = LoadFillHandles(stored, 3);
    }
    ASSERT_EQ(handles.size(), 3u);
    EXPECT_TRUE(handles[0]->SameAs(*handles[1]));
    EXPECT_TRUE(handles[0]->SameAs(*handles[2]));
    EXPECT_EQ(handles[0]->GetAttribute()->m_nRefCount, 3);
    EXPECT_TRUE(WRCFillList::DefaultList().IsMember(handles[0]->GetAttribute()));
}

TEST_F(LoadTest, LoadedAttributesMergeIntoAnExistingEqualOne)
{
    ColorValue colour = Rgb(10, 20, 30);
    std::unique_ptr<WFillHandle> pExisting(WFillHandle::WFillHandleFromColor(&colour));
    Bytes stored = StoreThreeSharing(*pExisting);
    Handles handles;
    {
        Brackets brackets;
        handles = LoadFillHandles(stored, 3);
        // Inside the bracket the loaded attribute stays apart.
        EXPECT_FALSE(handles[0]->SameAs(*pExisting));
    }
    for (auto& pHandle : handles)
        EXPECT_TRUE(pHandle->SameAs(*pExisting));
    EXPECT_EQ(pExisting->GetAttribute()->m_nRefCount, 4);
    EXPECT_EQ(WRCFillList::DefaultList().GetCount(), m_nFills + 1);
}

TEST_F(LoadTest, OutlinesLoadedInABracketAreInterned)
{
    WOutlineHandle existing(TRUE);
    WOutlineHandle other(TRUE);
    ASSERT_EQ(other.SetWidth(77), 1);
    WOutlineHandle again(existing);
    Bytes stored = StoreBytes([&](CArchive& ar) { ar << &existing << &other << &again; });
    std::vector<std::unique_ptr<WOutlineHandle>> handles;
    {
        Brackets brackets;
        LoadBytes(stored, [&](CArchive& ar) {
            for (int i = 0; i < 3; ++i) {
                WOutlineHandle* pHandle = nullptr;
                ar >> pHandle;
                handles.emplace_back(pHandle);
            }
        });
    }
    EXPECT_TRUE(handles[0]->SameAs(existing));
    EXPECT_TRUE(handles[1]->SameAs(other));
    EXPECT_TRUE(handles[2]->SameAs(existing));
    // existing, again and two loaded handles.
    EXPECT_EQ(existing.GetAttribute()->m_nRefCount, 4);
    EXPECT_EQ(WRCOutlineList::DefaultList().GetCount(), m_nOutlines + 2);
}

TEST_F(LoadTest, HandlesReadOutsideABracketStayUninterned)
{
    WFillHandle existing(TRUE);
    Bytes stored = StoreObject(&existing);
    Handles handles = LoadFillHandles(stored, 1);
    ASSERT_TRUE(handles[0]->GetAttribute());
    EXPECT_FALSE(handles[0]->SameAs(existing));
    EXPECT_FALSE(WRCFillList::DefaultList().IsMember(handles[0]->GetAttribute()));
    EXPECT_EQ(handles[0]->GetType(), FillTypeUniform);
    // Released, the un-interned attribute goes with its last handle (a leak checker sees it).
    handles.clear();
}

TEST_F(LoadTest, NullAttributesLoadAsHandlesWithoutFill)
{
    WFillHandle empty(FALSE);
    empty.Attach(nullptr);
    Handles handles;
    {
        Brackets brackets;
        handles = LoadFillHandles(StoreObject(&empty), 1);
    }
    EXPECT_EQ(handles[0]->GetAttribute(), nullptr);
    EXPECT_EQ(handles[0]->GetType(), FillTypeNone);
}

TEST_F(LoadTest, BracketsDoNotNest)
{
    EXPECT_TRUE(FillBeginLoadFills());
    EXPECT_FALSE(FillBeginLoadFills());
    EXPECT_EQ(FillEndLoadFills(), 1);
    EXPECT_EQ(FillEndLoadFills(), 1);
    EXPECT_TRUE(FillBeginLoadFills());
    EXPECT_EQ(FillEndLoadFills(), 1);
}

TEST_F(LoadTest, AHandleDeletedInsideTheBracketIsNotVisitedAtItsEnd)
{
    ColorValue colour = Rgb(1, 2, 3);
    Bytes stored;
    {
        std::unique_ptr<WFillHandle> pSource(WFillHandle::WFillHandleFromColor(&colour));
        stored = StoreThreeSharing(*pSource);
    }
    Handles handles;
    {
        Brackets brackets;
        handles = LoadFillHandles(stored, 3);
        handles[1].reset();
        handles[0].reset();
    }
    EXPECT_EQ(handles[2]->GetAttribute()->m_nRefCount, 1);
    EXPECT_TRUE(WRCFillList::DefaultList().IsMember(handles[2]->GetAttribute()));
}

// A stored fill handle whose record bytes a case then damages.
struct FillDamage {
    const char* name;
    void (*damage)(Bytes& bytes, size_t recordAt);
};

// Offsets after the handle's and the attribute's class tags and the three u32 words.
size_t RecordOffset()
{
    return ClassTag("WFillHandle").size() + ClassTag("WRefCountFill").size() + 12;
}

void SetDword(Bytes& bytes, size_t at, DWORD value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + static_cast<size_t>(i)] = static_cast<BYTE>(value >> (8 * i));
}

TEST_F(LoadTest, DamagedFillArchivesFailCleanly)
{
    FillFountain fountain = {};
    fountain.header.type = FillTypeFountain;
    fountain.stopCount = 2;
    std::unique_ptr<WFillHandle> pFountain(WFillHandle::WFillHandleFromRecord(&fountain.header, FALSE));
    Bytes fountainBytes = StoreObject(pFountain.get());

    FillTwoColorPattern pattern = {};
    pattern.header.type = FillTypeTwoColorPattern;
    pattern.pattern = PatternBlockIntern(MakePatternBlock(4, 9));
    std::unique_ptr<WFillHandle> pPattern(WFillHandle::WFillHandleFromRecord(&pattern.header, FALSE));
    Bytes patternBytes = StoreObject(pPattern.get());

    const size_t at = RecordOffset();
    const size_t sizeAt = at - 8;
    const size_t typeAt = at - 12;
    const FillDamage fountainCases[] = {
        {"size beyond the type's room", [](Bytes& b, size_t) { SetDword(b, RecordOffset() - 8, 1669); }},
        {"size below the header", [](Bytes& b, size_t) { SetDword(b, RecordOffset() - 8, 2); }},
        {"type word differs from the type", [](Bytes& b, size_t a) { b[a] = 1; }},
        {"too many stops", [](Bytes& b, size_t a) { b[a + 48] = 102; }},
        {"stop count disagrees with the size", [](Bytes& b, size_t a) { b[a + 48] = 3; }},
        {"type beyond 16 bits", [](Bytes& b, size_t) { SetDword(b, RecordOffset() - 12, 0x10002); }},
        {"truncated record", [](Bytes& b, size_t a) { b.resize(a + 20); }},
    };
    (void)sizeAt;
    (void)typeAt;
    for (const FillDamage& c : fountainCases) {
        SCOPED_TRACE(c.name);
        Bytes damaged = fountainBytes;
        c.damage(damaged, at);
        Brackets brackets;
        EXPECT_THROW(LoadFillHandles(damaged, 1), CArchiveException);
    }
    const FillDamage patternCases[] = {
        {"bitmap with a bad header", [](Bytes& b, size_t a) { b[a + 64 + 4] = 41; }},
        {"bitmap size beyond its rows", [](Bytes& b, size_t a) { SetDword(b, a + 64, 0x7FFFFFFF); }},
        {"bitmap cut short", [](Bytes& b, size_t a) { b.resize(a + 64 + 4 + 10); }},
        {"wider than 256 pixels", [](Bytes& b, size_t a) { SetDword(b, a + 64 + 4 + 4, 300); }},
    };
    for (const FillDamage& c : patternCases) {
        SCOPED_TRACE(c.name);
        Bytes damaged = patternBytes;
        c.damage(damaged, at);
        Brackets brackets;
        EXPECT_THROW(LoadFillHandles(damaged, 1), CArchiveException);
    }
    // A small record whose own type word names a larger one, with every byte set: the failed
    // load must neither read the record as the larger type nor free what its bytes name.
    FillUniform uniform = {};
    uniform.header.type = FillTypeUniform;
    std::unique_ptr<WFillHandle> pUniform(WFillHandle::WFillHandleFromRecord(&uniform.header, FALSE));
    const Bytes uniformBytes = StoreObject(pUniform.get());
    for (WORD type : {FillTypeFullColorPattern, FillTypeVectorPattern, FillTypeTexture}) {
        SCOPED_TRACE(type);
        Bytes damaged = uniformBytes;
        std::fill(damaged.begin() + static_cast<std::ptrdiff_t>(at) + 2,
                  damaged.begin() + static_cast<std::ptrdiff_t>(at + sizeof(FillUniform)), BYTE{0x5A});
        damaged[at] = static_cast<BYTE>(type);
        Brackets brackets;
        EXPECT_THROW(LoadFillHandles(damaged, 1), CArchiveException);
    }
    // The undamaged forms still load.
    Brackets brackets;
    EXPECT_EQ(LoadFillHandles(patternBytes, 1)[0]->GetType(), FillTypeTwoColorPattern);
}

TEST_F(LoadTest, DamagedOutlineArchivesFailCleanly)
{
    OutlineRecord record;
    OutlineRecordInitDefault(&record, TRUE);
    record.startArrow = ArrowBlockIntern(MakeArrowBlock(3, 1));
    std::unique_ptr<WOutlineHandle> pOutline(WOutlineHandle::WOutlineHandleFromRecord(&record, FALSE));
    Bytes stored = StoreObject(pOutline.get());
    const size_t at = ClassTag("WOutlineHandle").size() + ClassTag("WRefCountOutline").size();
    struct {
        const char* name;
        void (*damage)(Bytes& bytes, size_t recordAt);
    } cases[] = {
        {"eleven dashes", [](Bytes& b, size_t a) { b[a + 100] = 11; }},
        {"arrowhead size not 9n + 11", [](Bytes& b, size_t a) { b[a + 136] = 39; }},
        {"arrowhead point offset wrong", [](Bytes& b, size_t a) { b[a + 140 + 6] = 3; }},
        {"arrowhead beyond any shape", [](Bytes& b, size_t a) { SetDword(b, a + 136, 0x01000000); }},
        {"end arrowhead missing", [](Bytes& b, size_t a) { b[a + 128] = 1; }},
        {"truncated record", [](Bytes& b, size_t a) { b.resize(a + 100); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes damaged = stored;
        c.damage(damaged, at);
        Brackets brackets;
        EXPECT_THROW(
            LoadBytes(damaged,
                        [](CArchive& ar) {
                            WOutlineHandle* pHandle = nullptr;
                            ar >> pHandle;
                            delete pHandle;
                        }),
            CArchiveException);
    }
}

TEST_F(LoadTest, AnAttributeOfTheWrongClassFailsTheLoad)
{
    WFillHandle fill(TRUE);
    Bytes stored = StoreObject(&fill);
    // The fill attribute's class where an outline handle's attribute belongs.
    Bytes swapped = ClassTag("WOutlineHandle");
    swapped.insert(swapped.end(), stored.begin() + static_cast<long>(ClassTag("WFillHandle").size()), stored.end());
    Brackets brackets;
    EXPECT_THROW(LoadBytes(swapped,
                             [](CArchive& ar) {
                                 WOutlineHandle* pHandle = nullptr;
                                 ar >> pHandle;
                                 delete pHandle;
                             }),
                 CArchiveException);
}

} // namespace
