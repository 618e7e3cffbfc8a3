#include "platform/system/atom.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(AtomTest, NamesCompareWithoutCaseAndKeepTheirFirstSpelling)
{
    const ATOM first = GlobalAddAtom("SLibraryScreen");
    ASSERT_GE(first, 0xC000);
    EXPECT_EQ(GlobalAddAtom("slibraryscreen"), first);
    EXPECT_EQ(GlobalFindAtom("SLIBRARYSCREEN"), first);
    char buffer[64];
    EXPECT_EQ(GlobalGetAtomName(first, buffer, sizeof buffer), 14u);
    EXPECT_STREQ(buffer, "SLibraryScreen");
    EXPECT_EQ(GlobalGetAtomName(first, buffer, 5), 4u);
    EXPECT_STREQ(buffer, "SLib");
    EXPECT_NE(GlobalAddAtom("FOther"), first);
}

TEST(AtomTest, InvalidNamesAndAtomsAreRefused)
{
    EXPECT_EQ(GlobalAddAtom(nullptr), 0);
    EXPECT_EQ(GlobalAddAtom(""), 0);
    EXPECT_EQ(GlobalAddAtom(std::string(256, 'x').c_str()), 0);
    EXPECT_NE(GlobalAddAtom(std::string(255, 'y').c_str()), 0);
    EXPECT_EQ(GlobalFindAtom("never added"), 0);
    char buffer[8] = "kept";
    EXPECT_EQ(GlobalGetAtomName(0, buffer, sizeof buffer), 0u);
    EXPECT_EQ(GlobalGetAtomName(0xFFFF, buffer, sizeof buffer), 0u);
}

} // namespace
