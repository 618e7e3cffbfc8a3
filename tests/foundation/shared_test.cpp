// The use count of the shared foundation's start and stop, seen through the state of the
// modules it starts.
#include "foundation/shared.h"

#include "foundation/foundation_internal.h"
#include "foundation/mem.h"
#include "foundation/uiutil.h"
#include "foundation_test_util.h"
#include "platform/gdi/gdi.h"
#include "platform/window/commctrl.h"
#include "platform/window/window.h"

namespace {

// What the foundation's modules hold while started: a memory block of the open level, the
// shared brushes and dialog font, the counted users of the button-bitmap caches and of the
// busy cursor.
struct SharedSnapshot {
    bool blockAlive;
    bool faceBrushAlive;
    HBRUSH faceBrush;
    HFONT dialogFont;
    int cacheUsers;
    int busyUsers;
};

SharedSnapshot snapshot(MemHandle block, HBRUSH face)
{
    return {MemLock(block, 0) != nullptr, GetObjectType(face) == OBJ_BRUSH, UiGetFaceBrush(), UiGetDialogFont(),
            btnCacheUseCount(), uiBusyCursorUseCount()};
}

TEST(SharedStart, TheLastShutdownStopsTheModules)
{
    FndTestHooks hooks;
    hooks.strings[20851] = "Default";
    UiHelpersTerm(); // no shared brushes or fonts left over from other tests
    const int cacheUsers = btnCacheUseCount();
    const int busyUsers = uiBusyCursorUseCount();

    ASSERT_EQ(SharedStartup(), 1);
    const HBRUSH face = UiGetFaceBrush();
    const HFONT font = UiGetDialogFont();
    ASSERT_NE(face, nullptr);
    ASSERT_NE(font, nullptr);
    WNDCLASS tab;
    EXPECT_TRUE(GetClassInfo(nullptr, WC_TABCONTROL, &tab)); // the common controls
    MemHandle block = MemAlloc(0, 0, 16);
    ASSERT_NE(block, 0u);

    // A second user only counts: nothing is made again.
    ASSERT_EQ(SharedStartup(), 1);
    SharedSnapshot twice = snapshot(block, face);
    EXPECT_TRUE(twice.blockAlive);
    EXPECT_EQ(twice.faceBrush, face);
    EXPECT_EQ(twice.dialogFont, font);
    EXPECT_EQ(twice.cacheUsers, cacheUsers + 1);
    EXPECT_EQ(twice.busyUsers, busyUsers + 1);

    // One user left: everything stays started.
    SharedShutdown();
    SharedSnapshot once = snapshot(block, face);
    EXPECT_TRUE(once.blockAlive);
    EXPECT_TRUE(once.faceBrushAlive);
    EXPECT_EQ(once.faceBrush, face);
    EXPECT_EQ(once.dialogFont, font);
    EXPECT_EQ(once.cacheUsers, cacheUsers + 1);
    EXPECT_EQ(once.busyUsers, busyUsers + 1);

    // The last user: the busy cursor and the button cache let go, the brushes and fonts are
    // deleted and closing the memory level frees every block still registered.
    SharedShutdown();
    SharedSnapshot none = snapshot(block, face);
    EXPECT_FALSE(none.blockAlive);
    EXPECT_FALSE(none.faceBrushAlive);
    EXPECT_EQ(none.faceBrush, nullptr);
    EXPECT_EQ(none.dialogFont, nullptr);
    EXPECT_EQ(none.cacheUsers, cacheUsers);
    EXPECT_EQ(none.busyUsers, busyUsers);

    // Harmless when nothing is started; a new start starts everything again.
    SharedShutdown();
    EXPECT_EQ(btnCacheUseCount(), cacheUsers);
    ASSERT_EQ(SharedStartup(), 1);
    EXPECT_NE(UiGetFaceBrush(), nullptr);
    EXPECT_EQ(btnCacheUseCount(), cacheUsers + 1);
    SharedShutdown();
    EXPECT_EQ(UiGetFaceBrush(), nullptr);
}

} // namespace
