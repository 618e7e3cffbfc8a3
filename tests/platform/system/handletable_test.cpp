// The handle table's look-ups after objects come and go: a thread that remembers the last
// object it found must never hand out an object the table no longer holds, nor miss one added
// after it asked.
#include "platform/system/handletable.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>

namespace {

struct Item {
    int value;
};

using Table = platform::HandleTable<Item>;

TEST(HandleTable, PeekAnswersWhatTheTableHoldsAfterEveryChange)
{
    // Each step changes the table (or not) and then peeks one handle: 0 for the first object
    // added, 1 for the second, 2 for the handle the next add will give.
    enum Change { None, RemoveFirst, RemoveSecond, AddThird };
    struct Step {
        const char* name;
        Change change;
        int handle;
        int expected; // the value found, or -1 for none
    };
    const Step steps[] = {
        {"the first object", None, 0, 10},
        {"the same again", None, 0, 10},
        {"the second object", None, 1, 20},
        {"a handle not given yet", None, 2, -1},
        {"the handle once given", AddThird, 2, 30},
        {"the first after the second left", RemoveSecond, 0, 10},
        {"the second once removed", None, 1, -1},
        {"the first once removed, right after it was found", RemoveFirst, 0, -1},
        {"the third, still there", None, 2, 30},
    };
    Table table(0x40000);
    const uintptr_t handles[] = {table.add(std::make_shared<Item>(Item{10})),
                                 table.add(std::make_shared<Item>(Item{20})), 0x40008};
    for (const Step& step : steps) {
        switch (step.change) {
        case RemoveFirst: table.remove(handles[0]); break;
        case RemoveSecond: table.remove(handles[1]); break;
        case AddThird: EXPECT_EQ(table.add(std::make_shared<Item>(Item{30})), handles[2]); break;
        case None: break;
        }
        Item* found = table.peek(handles[step.handle]);
        EXPECT_EQ(found ? found->value : -1, step.expected) << step.name;
    }
}

// Tables made one after another at the same place, with the same handles, are different
// tables: what a thread found in the first is not an answer for the second.
TEST(HandleTable, PeekDoesNotCarryAnAnswerIntoAnotherTable)
{
    for (int round = 0; round < 3; ++round) {
        Table table(0x50000);
        uintptr_t handle = table.add(std::make_shared<Item>(Item{round}));
        Item* found = table.peek(handle);
        ASSERT_NE(found, nullptr) << "round " << round;
        EXPECT_EQ(found->value, round) << "round " << round;
    }
}

// An object removed on one thread is not found afterwards on a thread that found it before.
TEST(HandleTable, PeekSeesRemovalsMadeByAnotherThread)
{
    Table table(0x60000);
    uintptr_t handle = table.add(std::make_shared<Item>(Item{7}));
    ASSERT_NE(table.peek(handle), nullptr);
    std::thread([&] { table.remove(handle); }).join();
    EXPECT_EQ(table.peek(handle), nullptr);
}

} // namespace
