// Play cursors of the sound file objects: advancing inside the selection, looping, the ids of
// listed cursors.
#include "objects/sound/soundfile.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(SoundCursorTest, AdvanceStaysInsideTheSelection)
{
    // Selection 100..200.
    struct Case {
        const char* name;
        SoundCursor cursor;
        DWORD by;
        DWORD position;
        DWORD looping;
        DWORD passesLeft;
        bool finished;
    };
    const Case cases[] = {
        {"inside", {120, 0, 0, 0, true}, 30, 150, 0, 0, false},
        {"stops at the end", {150, 0, 0, 0, true}, 80, 200, 0, 0, true},
        {"inactive stays", {150, 0, 0, 0, false}, 80, 150, 0, 0, false},
        {"endless loop wraps", {150, 1, 0, 0, true}, 280, 130, 1, 0, false},
        {"three passes wrap twice", {150, 1, 2, 0, true}, 100, 150, 1, 1, false},
        {"last wrap ends the loop", {150, 1, 1, 0, true}, 250, 200, 0, 0, true},
    };
    for (const Case& c : cases) {
        SoundCursor cursor = c.cursor;
        cursor.Advance(c.by, 100, 200);
        EXPECT_EQ(c.position, cursor.position) << c.name;
        EXPECT_EQ(c.looping, cursor.looping) << c.name;
        EXPECT_EQ(c.passesLeft, cursor.passesLeft) << c.name;
        EXPECT_EQ(c.finished, cursor.IsFinished(200)) << c.name;
    }
}

// A wrap over an empty selection would not move the cursor: it ends instead of looping forever.
TEST(SoundCursorTest, ALoopOverAnEmptySelectionFinishes)
{
    SoundCursor cursor{100, 1, 0, 0, true};
    cursor.Advance(10, 100, 100);
    EXPECT_EQ(100u, cursor.position);
    EXPECT_TRUE(cursor.IsFinished(100));
}

TEST(SoundFileCursorsTest, NewCursorsTakeTheFirstMissingId)
{
    WSoundFileObject file;
    EXPECT_EQ(1, file.AddCursor(true));
    EXPECT_EQ(2, file.AddCursor(true));
    EXPECT_EQ(3, file.AddCursor(true));
    EXPECT_EQ(4, file.AddCursor(false));
    file.RemoveAllCursors();
    EXPECT_EQ(nullptr, file.FindCursor(1));
    EXPECT_EQ(SND_ERR_NO_CURSOR, file.GetError());
    for (int i = 0; i < 4; ++i)
        file.AddCursor(true);
    // Ids 1, 2, 4 after 3 is gone: the new one is 3, between 2 and 4.
    ASSERT_NE(nullptr, file.FindCursor(3));
    EXPECT_EQ(nullptr, file.FindCursor(7));
    EXPECT_EQ(SND_ERR_CURSOR_NOT_FOUND, file.GetError());
    EXPECT_EQ(SND_ERR_NO_CURSOR, file.LoadCursor(9));
    EXPECT_EQ(0, file.SetCursorActive(2, false));
    EXPECT_EQ(SND_ERR_CURSOR_NOT_FOUND, file.SetCursorActive(9, false));
}

TEST(SoundFileCursorsTest, LoopSettingsReachEveryCursor)
{
    WSoundFileObject file;
    const int id = file.AddCursor(true);
    file.SetPlayCount(3);
    EXPECT_TRUE(file.IsChanged());
    EXPECT_EQ(1, file.IsCursorLooping(id));
    EXPECT_EQ(1, file.IsCursorLooping(0));
    EXPECT_EQ(2u, file.GetPassesLeft());
    file.SetPlayCount(1);
    EXPECT_EQ(0, file.IsCursorLooping(id));
    // Only 1 means endless; other values keep the settings.
    file.SetLoopForever(0);
    EXPECT_EQ(0u, file.GetLooping());
    file.SetLoopForever(1);
    EXPECT_EQ(1u, file.GetLooping());
    EXPECT_EQ(0u, file.GetPassesLeft());
}

} // namespace
