// The colour lists of a print job: what a page's colours choose, how pages merge into the job's
// list, and which plates a page needs.
#include "printman/reslist.h"

#include <gtest/gtest.h>

namespace {

ColorValue cmyk(BYTE c, BYTE m, BYTE y, BYTE k)
{
    return ColorValue{ClrModelCMYK, ClrPaletteUser, 0, {c, m, y, k}};
}

ColorValue ink(WORD number)
{
    return ColorValue{ClrModelSpot, ClrPaletteUser, 0,
                      {static_cast<BYTE>(number & 0xFF), static_cast<BYTE>(number >> 8), 100, 0}};
}

// The chosen flags of the entries, "C M Y K" then one letter per ink ("S").
std::string chosen(const PSPlateList& list)
{
    std::string out;
    for (DWORD i = 0; i < list.count; ++i)
        out += (list.entries[i].flags & ResColorChosen) ? (i < 4 ? "CMYK"[i] : 'S') : '.';
    return out;
}

// A page list holding the colours.
PSPlateList pageOf(std::initializer_list<ColorValue> colours)
{
    PSPlateList list;
    ResListNewColors(&list);
    for (const ColorValue& colour : colours)
        PSAddPlateColor(&list, &colour, nullptr);
    return list;
}

TEST(ResListTest, AFileNameIsListedOnce)
{
    ResNameList list;
    const std::string longest(ResMaxNameLength, 'x');
    const struct {
        std::string name;
        int added;
    } cases[] = {
        {"C:\\pics\\one.bmp", 1},
        {"C:\\pics\\one.bmp", 0},
        {"C:\\PICS\\ONE.BMP", 1}, // names are compared exactly
        {"", 0},
        {longest + "x", 0},
        {longest, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.size());
        EXPECT_EQ(ResListAddName(&list, c.name.c_str()), c.added);
    }
    EXPECT_EQ(list.Names, (std::vector<std::string>{"C:\\pics\\one.bmp", "C:\\PICS\\ONE.BMP", longest}));
    EXPECT_EQ(ResListHasName(&list, "C:\\pics\\one.bmp"), 1);
    EXPECT_EQ(ResListHasName(&list, "one.bmp"), 0);
    EXPECT_EQ(ResListAddName(nullptr, "a"), 0);
}

TEST(ResListTest, APageChoosesThePlatesOfItsColours)
{
    struct Case {
        const char* name;
        std::vector<ColorValue> colours;
        const char* chosen;
    };
    const Case cases[] = {
        {"nothing", {}, "...."},
        {"black only", {cmyk(0, 0, 0, 100)}, "...K"},
        {"cyan and a red", {cmyk(100, 0, 0, 0), cmyk(0, 80, 60, 0)}, "CMY."},
        {"an ink", {ink(7)}, "....S"},
        {"the same ink twice", {ink(7), ink(7)}, "....S"},
        {"two inks", {ink(7), ink(9)}, "....SS"},
        {"registration colour", {ColorValue{ClrModelRegistration, 0, 0, {100, 100, 100, 100}}}, "...."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PSPlateList list;
        ResListNewColors(&list);
        for (const ColorValue& colour : c.colours)
            EXPECT_EQ(PSAddPlateColor(&list, &colour, nullptr), 1);
        EXPECT_EQ(chosen(list), c.chosen);
    }
}

TEST(ResListTest, PagesMergeIntoTheJobOnceEach)
{
    PSPlateList job;
    ResListNewColors(&job);
    const PSPlateList first = pageOf({cmyk(100, 0, 0, 0), ink(7)});
    const PSPlateList second = pageOf({ink(7), ink(9), cmyk(0, 0, 0, 100)});
    EXPECT_EQ(ResListMergeColors(&job, &first, nullptr), 1);
    EXPECT_EQ(ResListMergeColors(&job, &second, nullptr), 1);
    EXPECT_EQ(chosen(job), "C..KSS");
    // What is merged is remembered too: the sheets choose among it.
    for (DWORD i : {0u, 3u, 4u, 5u})
        EXPECT_TRUE(job.entries[i].flags & ResColorRemembered) << i;
    const auto inkAt = [&job](int i) { return job.entries[i].color.comp[0] | (job.entries[i].color.comp[1] << 8); };
    EXPECT_EQ(inkAt(4), 7);
    EXPECT_EQ(inkAt(5), 9);
}

TEST(ResListTest, AFullJobListRefusesFurtherInks)
{
    PSPlateList job;
    ResListNewColors(&job);
    for (WORD n = 1; job.count < static_cast<DWORD>(PSMaxPlates); ++n) {
        const PSPlateList page = pageOf({ink(n)});
        ASSERT_EQ(ResListMergeColors(&job, &page, nullptr), 1);
    }
    const PSPlateList more = pageOf({ink(999)});
    EXPECT_EQ(ResListMergeColors(&job, &more, nullptr), 0);
    EXPECT_EQ(job.count, static_cast<DWORD>(PSMaxPlates));
}

TEST(ResListTest, APageNeedsThePlatesOfItsColours)
{
    PSPlateList job;
    ResListNewColors(&job);
    const PSPlateList inked = pageOf({ink(7), cmyk(100, 0, 0, 0)});
    const PSPlateList black = pageOf({cmyk(0, 0, 0, 100)});
    ResListMergeColors(&job, &inked, nullptr);
    ResListMergeColors(&job, &black, nullptr);
    struct Case {
        const char* name;
        const PSPlateList* page;
        DWORD inksAsProcess;
        const char* needed; // per job entry C M Y K S
    };
    const Case cases[] = {
        {"inked page", &inked, 0, "C...S"},
        {"black page", &black, 0, "...K."},
        // Inks as process colours: the ink's plate is not needed, the process plates chosen for
        // the job are.
        {"inked page, inks as process", &inked, PrnFlag2InksAsProcess, "C..K."},
        {"black page, inks as process", &black, PrnFlag2InksAsProcess, "...K."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PrintJobBlock block;
        block.Flags2 = c.inksAsProcess;
        std::string needed;
        for (DWORD i = 0; i < job.count; ++i)
            needed += ResListPageUsesColor(&block, c.page, &job, i) ? (i < 4 ? "CMYK"[i] : 'S') : '.';
        EXPECT_EQ(needed, c.needed);
    }
}

} // namespace
