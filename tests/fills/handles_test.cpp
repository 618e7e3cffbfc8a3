// Outline and fill handles: interning, copy-on-write and the setters' results.
#include "fillstest.h"

#include "platform/framework/exceptions.h"

#include <memory>

namespace {

using HandlesTest = FillsTest;

TEST_F(HandlesTest, EqualOutlinesShareOneAttribute)
{
    WOutlineHandle a(TRUE);
    WOutlineHandle b(TRUE);
    EXPECT_TRUE(a.SameAs(b));
    EXPECT_EQ(a.GetAttribute()->m_nRefCount, 2);
    // Changing both to the same width ends in one attribute again.
    EXPECT_EQ(a.SetWidth(200), 1);
    EXPECT_FALSE(a.SameAs(b));
    EXPECT_EQ(b.SetWidth(200), 1);
    EXPECT_TRUE(a == b);
    EXPECT_EQ(a.GetAttribute()->m_nRefCount, 2);
    EXPECT_EQ(WRCOutlineList::DefaultList().GetCount(), m_nOutlines + 1);
}

TEST_F(HandlesTest, ChangingOneHandleLeavesTheOther)
{
    WFillHandle a(TRUE);
    WFillHandle b(a);
    ASSERT_TRUE(a.SameAs(b));
    const FillRecord* pBefore = b.GetRecord();
    ColorValue blue = Rgb(255, 0, 0);
    EXPECT_EQ(a.SetUniformColor(&blue), 1);
    EXPECT_FALSE(a.SameAs(b));
    EXPECT_EQ(b.GetRecord(), pBefore);
    EXPECT_EQ(b.GetUniformColor()->comp[1], 64);
    EXPECT_EQ(a.GetUniformColor()->comp[0], 255);
    EXPECT_EQ(b.GetAttribute()->m_nRefCount, 1);
}

TEST_F(HandlesTest, SettersReturnZeroWhenNothingChanges)
{
    WOutlineHandle outline(TRUE);
    WRefCountOutline* pAttr = outline.GetAttribute();
    ColorValue colour = *outline.GetColor();
    struct {
        const char* name;
        std::function<int()> set;
    } cases[] = {
        {"width", [&] { return outline.SetWidth(50); }},
        {"colour", [&] { return outline.SetColor(&colour); }},
        {"flags", [&] { return outline.SetFlags(OutlineKindSolid); }},
        {"kind", [&] { return outline.SetKind(OutlineKindSolid); }},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.set(), 0);
        EXPECT_EQ(outline.GetAttribute(), pAttr);
    }
    EXPECT_EQ(outline.SetKind(OutlineKindNone), 1);
    EXPECT_EQ(outline.GetFlags(), OutlineKindNone);
    EXPECT_EQ(outline.GetWidth(), 0);
    EXPECT_EQ(outline.GetColor(), nullptr);
}

TEST_F(HandlesTest, OutlineSettersMakeANoneOutlineSolid)
{
    WOutlineHandle none(FALSE);
    EXPECT_EQ(none.SetWidth(80), 1);
    EXPECT_EQ(none.GetFlags(), OutlineKindSolid);
    EXPECT_EQ(none.GetWidth(), 80);

    WOutlineHandle other(FALSE);
    ColorValue red = Rgb(0, 0, 255);
    EXPECT_EQ(other.SetColor(&red), 1);
    EXPECT_EQ(other.GetFlags(), OutlineKindSolid);
    EXPECT_EQ(other.GetWidth(), 50);

    // Without an attribute a colour gives a solid outline of width 1.
    WOutlineHandle empty(FALSE);
    empty.Attach(nullptr);
    EXPECT_EQ(empty.GetFlags(), OutlineKindNone);
    EXPECT_EQ(empty.SetColor(&red), 1);
    EXPECT_EQ(empty.GetWidth(), 1);
    EXPECT_EQ(empty.GetFlags(), OutlineKindSolid);
    // The option bits stay when the kind changes.
    EXPECT_EQ(empty.SetFlags(OutlineKindSolid | OutlineBehindFill), 1);
    EXPECT_EQ(empty.SetKind(OutlineKindDashed), 1);
    EXPECT_EQ(empty.GetFlags(), OutlineKindDashed | OutlineBehindFill);
}

TEST_F(HandlesTest, PenMatrixOnlyWhenTheOutlineFollowsIt)
{
    WOutlineHandle outline(TRUE);
    AffineMatrix matrix = {};
    EXPECT_EQ(outline.GetPenMatrix(&matrix), 0);
    ASSERT_EQ(outline.SetFlags(OutlineKindSolid | OutlineFollowsPenMatrix), 1);
    EXPECT_EQ(outline.GetPenMatrix(&matrix), 1);
    EXPECT_EQ(matrix.a, 1.0);
    EXPECT_EQ(matrix.d, 1.0);
    ASSERT_EQ(outline.SetFlags(OutlineKindNone | OutlineFollowsPenMatrix), 1);
    EXPECT_EQ(outline.GetPenMatrix(&matrix), 0);
}

TEST_F(HandlesTest, OutlineOverprint)
{
    WOutlineHandle outline(TRUE);
    EXPECT_EQ(outline.GetOverprint(), 2);
    WRefCountOutline* pAttr = outline.GetAttribute();
    EXPECT_EQ(outline.SetOverprint(2), 1);
    EXPECT_EQ(outline.GetAttribute(), pAttr);
    EXPECT_EQ(outline.SetOverprint(1), 1);
    EXPECT_EQ(outline.GetOverprint(), 1);
    WOutlineHandle none(FALSE);
    EXPECT_EQ(none.SetOverprint(1), 1);
    EXPECT_EQ(none.GetOverprint(), 0);
}

TEST_F(HandlesTest, OutlineCopyFromTakesColourOrPen)
{
    WOutlineHandle target(TRUE);
    WOutlineHandle source(TRUE);
    ColorValue red = Rgb(0, 0, 255);
    ASSERT_EQ(source.SetColor(&red), 1);
    ASSERT_EQ(source.SetWidth(300), 1);
    EXPECT_EQ(target.CopyFrom(source, TRUE, FALSE), 1);
    EXPECT_EQ(target.GetWidth(), 50);
    EXPECT_TRUE(ClrEqual(target.GetColor(), &red));
    EXPECT_EQ(target.CopyFrom(source, FALSE, TRUE), 1);
    EXPECT_TRUE(target.SameAs(source));
}

TEST_F(HandlesTest, UniformColourIsRefusedOnRicherFills)
{
    FillFountain fountain = {};
    fountain.header.type = FillTypeFountain;
    fountain.stopCount = 2;
    std::unique_ptr<WFillHandle> pFill(WFillHandle::WFillHandleFromRecord(&fountain.header, FALSE));
    ColorValue red = Rgb(0, 0, 255);
    EXPECT_EQ(pFill->SetUniformColor(&red), 0);
    EXPECT_EQ(pFill->GetType(), FillTypeFountain);
    EXPECT_EQ(pFill->GetUniformColor(), nullptr);
    EXPECT_EQ(pFill->SetNone(), 1);
    EXPECT_EQ(pFill->SetUniformColor(&red), 1);
    EXPECT_EQ(pFill->GetType(), FillTypeUniform);
}

TEST_F(HandlesTest, FromColorSharesWithAnEqualUniformFill)
{
    ColorValue black = Rgb(0, 0, 0);
    std::unique_ptr<WFillHandle> a(WFillHandle::WFillHandleFromColor(&black));
    std::unique_ptr<WFillHandle> b(WFillHandle::WFillHandleFromColor(&black));
    EXPECT_TRUE(a->SameAs(*b));
    std::unique_ptr<WFillHandle> c(WFillHandle::WFillHandleCopy(*a));
    EXPECT_TRUE(c->SameAs(*a));
    EXPECT_EQ(a->GetAttribute()->m_nRefCount, 3);
    WFillHandle d(FALSE);
    EXPECT_EQ(d.Assign(*a), 1);
    EXPECT_EQ(a->GetAttribute()->m_nRefCount, 4);
}

TEST_F(HandlesTest, TagsKeepEqualFillsApart)
{
    WFillHandle a(TRUE);
    WFillHandle b(TRUE);
    EXPECT_EQ(b.SetTag(5), 0);
    EXPECT_EQ(b.GetTag(), 5u);
    EXPECT_FALSE(a.SameAs(b));
    EXPECT_EQ(a.GetTag(), 0u);
}

TEST_F(HandlesTest, FillSettersByType)
{
    WFillHandle uniform(TRUE);
    WorldRect rect = {1, 2, 3, 4};
    uniform.GetTileRect(&rect);
    EXPECT_EQ(rect.left, 0);
    EXPECT_EQ(rect.bottom, 0);
    EXPECT_EQ(uniform.GetTileParams(), nullptr);
    EXPECT_EQ(uniform.SetTileRect(&rect), 0);
    EXPECT_EQ(uniform.SetImageId(3), 0);
    EXPECT_EQ(uniform.SetPatternObject(0), 0);
    EXPECT_EQ(uniform.SetOverprint(1), 1);
    EXPECT_EQ(uniform.GetOverprint(), 1);
    EXPECT_EQ(uniform.SetOverprint(1), 0);

    FillTwoColorPattern pattern = {};
    pattern.header.type = FillTypeTwoColorPattern;
    pattern.tile.tileWidth = 127000;
    std::unique_ptr<WFillHandle> pPattern(WFillHandle::WFillHandleFromRecord(&pattern.header, FALSE));
    ASSERT_NE(pPattern->GetTileParams(), nullptr);
    FillTileParams params = *pPattern->GetTileParams();
    EXPECT_EQ(pPattern->SetTileParams(&params), 0);
    params.tileHeight = 5;
    EXPECT_EQ(pPattern->SetTileParams(&params), 1);
    EXPECT_EQ(pPattern->GetTileParams()->tileHeight, 5);
    EXPECT_EQ(pPattern->GetTileParams()->tileWidth, 127000);

    FillPatternTile tile = {};
    tile.header.type = FillTypeFullColorPattern;
    std::unique_ptr<WFillHandle> pTile(WFillHandle::WFillHandleFromRecord(&tile.header, FALSE));
    EXPECT_EQ(pTile->SetOverprint(1), 0);
    WorldRect tileRect = {0, 500000, 500000, 0};
    EXPECT_EQ(pTile->SetTileRect(&tileRect), 1);
    pTile->GetTileRect(&rect);
    EXPECT_EQ(rect.top, 500000);
    EXPECT_EQ(pTile->SetTileRect(&tileRect), 0);
    MemHandle object = MemAlloc(0, 0, FILL_PATTERN_OBJECT_SIZE);
    static_cast<char*>(MemLock(object, 0))[0] = 'P';
    EXPECT_EQ(pTile->SetPatternObject(object), 1);
    MemHandle copied = pTile->GetPatternObject();
    ASSERT_NE(copied, 0u);
    EXPECT_NE(copied, object);
    EXPECT_EQ(static_cast<char*>(MemLock(copied, 0))[0], 'P');
    MemFree(object);
}

TEST_F(HandlesTest, OverprintOfTypesWithoutIt)
{
    for (WORD type : {FillTypeNone, FillTypePostScript, FillTypeFullColorPattern, FillTypeVectorPattern,
                      FillTypeTexture}) {
        SCOPED_TRACE(type);
        std::vector<BYTE> record(FillTypeMaxSize(type), 0);
        reinterpret_cast<FillRecord*>(record.data())->type = type;
        std::unique_ptr<WFillHandle> pFill(
            WFillHandle::WFillHandleFromRecord(reinterpret_cast<FillRecord*>(record.data()), FALSE));
        EXPECT_EQ(pFill->GetOverprint(), 0);
        EXPECT_EQ(pFill->SetOverprint(1), 0);
    }
}

TEST_F(HandlesTest, TheLastHandleTakesItsAttributeOutOfTheList)
{
    auto* pHandle = new WOutlineHandle(TRUE);
    ASSERT_EQ(pHandle->SetWidth(12345), 1);
    EXPECT_EQ(WRCOutlineList::DefaultList().GetCount(), m_nOutlines + 1);
    WRefCountOutline* pAttr = pHandle->GetAttribute();
    EXPECT_TRUE(WRCOutlineList::DefaultList().IsMember(pAttr));
    delete pHandle;
    EXPECT_EQ(WRCOutlineList::DefaultList().GetCount(), m_nOutlines);
}

TEST_F(HandlesTest, PrivateListsKeepTheirOwnAttributes)
{
    WRCFillList list;
    {
        WFillHandle mine(TRUE, &list);
        WFillHandle shared(TRUE);
        EXPECT_FALSE(mine.SameAs(shared));
        EXPECT_EQ(list.GetCount(), 1);
        WFillHandle copy(mine);
        EXPECT_EQ(copy.GetList(), &list);
        ColorValue c = Rgb(1, 1, 1);
        EXPECT_EQ(copy.SetUniformColor(&c), 1);
        EXPECT_EQ(list.GetCount(), 2);
    }
    EXPECT_EQ(list.GetCount(), 0);
}

TEST_F(HandlesTest, FromRecordOfNullGivesNothing)
{
    std::unique_ptr<WOutlineHandle> pOutline(WOutlineHandle::WOutlineHandleFromRecord(nullptr, FALSE));
    EXPECT_EQ(pOutline->GetFlags(), OutlineKindNone);
    std::unique_ptr<WFillHandle> pFill(WFillHandle::WFillHandleFromRecord(nullptr, FALSE));
    EXPECT_EQ(pFill->GetType(), FillTypeNone);
    EXPECT_EQ(pOutline->GetWidth(), 0);
}

} // namespace

namespace {

TEST_F(HandlesTest, ListsStoreTheirOwnsFlagAndMembers)
{
    WRCOutlineList list;
    WOutlineHandle wide(TRUE, &list);
    ASSERT_EQ(wide.SetWidth(900), 1);
    WOutlineHandle solid(TRUE, &list);
    ASSERT_EQ(list.GetCount(), 2);
    Bytes stored = StoreBytes([&](CArchive& ar) { list.Serialize(ar); });
    Bytes expected;
    PutDword(expected, 1); // owns
    PutWord(expected, 2);  // members
    ASSERT_GT(stored.size(), expected.size());
    EXPECT_EQ(Bytes(stored.begin(), stored.begin() + 6), expected);

    WRCOutlineList loaded;
    LoadBytes(stored, [&](CArchive& ar) { loaded.Serialize(ar); });
    EXPECT_EQ(loaded.GetCount(), 2);
    EXPECT_EQ(loaded.m_bOwns, 1);
    WOutlineHandle probe(TRUE, &loaded);
    // The loaded solid default outline is a member, so an equal one joins it.
    EXPECT_EQ(loaded.GetCount(), 2);
}

TEST_F(HandlesTest, ListWithADamagedCountFailsCleanly)
{
    Bytes stored;
    PutDword(stored, 1);
    PutWord(stored, 0xFFFF);
    PutDword(stored, 0x7FFFFFFF);
    WRCFillList loaded;
    EXPECT_THROW(LoadBytes(stored, [&](CArchive& ar) { loaded.Serialize(ar); }), CArchiveException);
    EXPECT_EQ(loaded.GetCount(), 0);
}

} // namespace
