// The property page set: insertion order, counters and the exact-class look-up that objects use
// to share one page among all selected objects.
#include "graphics/propertypageset.h"

#include "platform/framework/propertypage.h"

#include <gtest/gtest.h>

namespace {

class PageA : public CPropertyPage {
    DECLARE_DYNAMIC(PageA)
};
IMPLEMENT_DYNAMIC(PageA, CPropertyPage)

class PageB : public PageA {
    DECLARE_DYNAMIC(PageB)
};
IMPLEMENT_DYNAMIC(PageB, PageA)

class PageC : public CPropertyPage {
    DECLARE_DYNAMIC(PageC)
};
IMPLEMENT_DYNAMIC(PageC, CPropertyPage)

// What an object's AddPropertyPages does for one page class it needs.
template <class Page>
void CountIn(WPropertyPageSet& set, std::vector<CPropertyPage*>& created, const CRuntimeClass* pClass)
{
    CPropertyPage* pPage = nullptr;
    LONG nCount = 0;
    if (set.FindByClass(pClass, pPage, nCount)) {
        set.SetAt(pPage, nCount + 1);
        return;
    }
    created.push_back(new Page);
    set.SetAt(created.back(), 1);
}

TEST(PropertyPageSetTest, ObjectsShareThePagesOfOneExactClass)
{
    PageA existing;
    WPropertyPageSet set;
    set.SetAt(&existing, 0);
    set.SetAt(nullptr, 3);
    std::vector<CPropertyPage*> created;
    // One object offers pages A and B, another A and C, a third A only.
    CountIn<PageA>(set, created, RUNTIME_CLASS(PageA));
    CountIn<PageB>(set, created, RUNTIME_CLASS(PageB));
    CountIn<PageA>(set, created, RUNTIME_CLASS(PageA));
    CountIn<PageC>(set, created, RUNTIME_CLASS(PageC));
    CountIn<PageA>(set, created, RUNTIME_CLASS(PageA));

    ASSERT_EQ(set.GetCount(), 3);
    EXPECT_EQ(set.GetAt(0), &existing);
    EXPECT_EQ(set.GetAt(3), nullptr);
    EXPECT_EQ(set.GetAt(-1), nullptr);
    // The derived page B is a page of its own, not a second A.
    ASSERT_EQ(created.size(), 2u);
    EXPECT_EQ(set.GetAt(1), created[0]);
    EXPECT_TRUE(created[0]->IsKindOf(RUNTIME_CLASS(PageA)));
    EXPECT_EQ(set.GetAt(2), created[1]);
    const LONG expected[3] = {3, 1, 1};
    for (int i = 0; i < 3; ++i) {
        LONG nCount = -1;
        ASSERT_TRUE(set.Lookup(set.GetAt(i), nCount));
        EXPECT_EQ(nCount, expected[i]) << i;
    }
    CPropertyPage* pFound = nullptr;
    LONG nCount = 0;
    EXPECT_FALSE(set.FindByClass(RUNTIME_CLASS(CPropertyPage), pFound, nCount));
    PageC outsider;
    EXPECT_FALSE(set.Lookup(&outsider, nCount));
    // Setting a counter again keeps the page's place.
    set.SetAt(&existing, 7);
    EXPECT_EQ(set.GetCount(), 3);
    EXPECT_TRUE(set.FindByClass(RUNTIME_CLASS(PageA), pFound, nCount));
    EXPECT_EQ(pFound, &existing);
    EXPECT_EQ(nCount, 7);
    for (CPropertyPage* pPage : created)
        delete pPage;
}

} // namespace
