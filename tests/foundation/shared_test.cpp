// The use count of the shared foundation's start and stop.
#include "foundation/shared.h"

#include "foundation/mem.h"
#include "foundation_test_util.h"

namespace {

TEST(SharedStart, TheLastShutdownStopsTheModules)
{
    FndTestHooks hooks;
    hooks.strings[20851] = "Default";
    ASSERT_EQ(SharedStartup(), 1);
    ASSERT_EQ(SharedStartup(), 1);
    MemHandle block = MemAlloc(0, 0, 16);
    ASSERT_NE(block, 0u);

    // One user left: the memory manager's level stays open with its blocks.
    SharedShutdown();
    EXPECT_NE(MemLock(block, 0), nullptr);

    // The last user: closing the memory manager frees every block still registered.
    SharedShutdown();
    EXPECT_EQ(MemLock(block, 0), nullptr);

    // Harmless when nothing is started.
    SharedShutdown();
    ASSERT_EQ(SharedStartup(), 1);
    SharedShutdown();
}

} // namespace
