// The resource library loader and the shared string ring.
#include "foundation/res.h"

#include "foundation_test_util.h"
#include "platform/system/modules.h"
#include "platform/system/paths.h"

#include <string>

namespace {

class ResTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (UINT id = 1; id <= 11; ++id)
            hooks.strings[id] = std::string(255, static_cast<char>('a' + id));
    }

    // Loads full-length texts until the ring wraps; returns the ring's start.
    LPSTR ringStart()
    {
        LPSTR previous = ResLoadString(1);
        for (int i = 0; i < 20; ++i) {
            LPSTR text = ResLoadString(1);
            if (text < previous)
                return text;
            previous = text;
        }
        ADD_FAILURE() << "the ring never wrapped";
        return previous;
    }

    FndTestHooks hooks;
};

TEST_F(ResTest, FullTextsFillTheRingInSlotsOf256AndWrapAfter2304)
{
    // Start right after a wrap: the next text goes to offset 256.
    LPSTR start = ringStart();
    std::vector<LPSTR> texts = {start};
    for (UINT id = 2; id <= 11; ++id)
        texts.push_back(ResLoadString(id));
    for (size_t i = 0; i < 10; ++i)
        EXPECT_EQ(texts[i] - start, static_cast<ptrdiff_t>(256 * i)) << i;
    EXPECT_EQ(texts[10], start);
    // The ninth and tenth texts are still intact; the eleventh overwrote the first.
    EXPECT_EQ(std::string(texts[9]), std::string(255, 'a' + 10));
    EXPECT_EQ(std::string(texts[10]), std::string(255, 'a' + 11));
}

TEST_F(ResTest, AMissingStringIsEmptyAndTakesOneByte)
{
    LPSTR start = ringStart();
    LPSTR missing = ResLoadString(999);
    EXPECT_STREQ(missing, "");
    EXPECT_EQ(missing - start, 256);
    EXPECT_EQ(ResLoadString(999) - start, 257);
    hooks.strings[5] = "short";
    LPSTR text = ResLoadString(5);
    EXPECT_STREQ(text, "short");
    EXPECT_EQ(ResLoadString(999) - text, 6);
}

TEST_F(ResTest, AMissingLibraryIsReportedAndGivesNull)
{
    EXPECT_EQ(ResLoadLibrary("NoSuchResourceLibrary"), nullptr);
    ASSERT_EQ(hooks.boxes.size(), 1u);
    EXPECT_EQ(hooks.boxes[0].text, "Unable to load resource DLL \nNoSuchResourceLibrary!");
    EXPECT_EQ(hooks.boxes[0].caption, "Initialization Error");
    EXPECT_EQ(hooks.boxes[0].style, kFndBoxTaskModal | kFndBoxIconExclamation);
}

TEST(ResInstances, AreKeptAsSet)
{
    HINSTANCE resource = reinterpret_cast<HINSTANCE>(static_cast<uintptr_t>(0x10000000));
    HINSTANCE program = reinterpret_cast<HINSTANCE>(static_cast<uintptr_t>(0x00400000));
    ResSetResourceInstance(resource);
    ResSetProgramInstance(program);
    EXPECT_EQ(ResGetResourceInstance(), resource);
    EXPECT_EQ(ResGetProgramInstance(), program);
    ResSetResourceInstance(nullptr);
    ResSetProgramInstance(nullptr);
}

// The library built into the program directory, found by name beside its folder.
TEST(ResLibrary, StringsComeFromTheResourceInstanceByDefault)
{
    std::string name = platform::PathFromHost(std::string(VISTELLE_BIN_DIR) + "/VistIntl");
    HINSTANCE library = ResLoadLibrary(name.c_str());
    ASSERT_NE(library, nullptr) << name;
    EXPECT_STREQ(ResLoadString(20648), "");
    ResSetResourceInstance(library);
    EXPECT_STREQ(ResLoadString(20648), "Vistelle Configuration");
    EXPECT_STREQ(ResLoadString(20974), "...");
    EXPECT_STREQ(ResLoadString(65000), "");
    ResSetResourceInstance(nullptr);
    FreeLibrary(library);
}

} // namespace
