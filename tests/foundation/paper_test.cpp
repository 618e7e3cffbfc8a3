#include "foundation/paper.h"

#include "foundation_test_util.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(Paper, DeviceCodesMapToEntriesOrDirectSizes)
{
    FndTestHooks hooks;
    hooks.strings[20815] = "A4";
    hooks.strings[20803] = "Letter";
    struct Case {
        int code;
        int index;
        LONG width;
        LONG height;
        int flag;
        int system;
        const char* name;
    };
    const Case cases[] = {
        {9, 15, 2100000, 2970000, 1, 2, "A4"},
        {10, 15, 2100000, 2970000, 1, 2, "A4"},
        {1, 3, 2159000, 2794000, 1, 1, "Letter"},
        {2, 0, 2159000, 2794000, 0, 1, "kept"},
        {19, 30, 2255520, 985520, 0, 1, ""},
        {27, 37, 2200000, 1100000, 0, 2, ""},
        {53, 0, 2354580, 3223260, 0, 2, "kept"},
        {66, 13, 4200000, 5940000, 1, 2, ""},
        {68, 0, 3220000, 4450000, 0, 2, "kept"},
        {48, 0, 0, 0, 0, 1, "kept"},
        {0, 0, 0, 0, 0, 1, "kept"},
        {-3, 0, 0, 0, 0, 1, "kept"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        PaperInfo info;
        std::memset(&info, 0x55, sizeof(info));
        std::strcpy(info.name, "kept");
        EXPECT_EQ(PaperGetInfo(c.code, &info), c.system);
        EXPECT_EQ(info.index, c.index);
        EXPECT_EQ(info.width, c.width);
        EXPECT_EQ(info.height, c.height);
        EXPECT_EQ(info.flag, c.flag);
        EXPECT_EQ(info.system, c.system);
        EXPECT_STREQ(info.name, c.name);
    }
}

} // namespace
