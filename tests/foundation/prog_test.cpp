#include "foundation/prog.h"

#include "foundation_test_util.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

// A stand-in for the window system: one parent window, the dialog it creates and a queue of
// "messages" (functions run by the pump).
struct FakeWindows {
    static FakeWindows* current;
    HWND parent = reinterpret_cast<HWND>(0x100);
    HWND dialog = reinterpret_cast<HWND>(0x200);
    bool createFails = false;
    bool parentEnabled = true;
    bool dialogAlive = false;
    bool visible = false;
    std::string caption;
    std::vector<std::string> calls;
    std::vector<std::function<void()>> queue;

    FakeWindows()
    {
        current = this;
        ProgDialogOps ops = {};
        ops.isWindow = [](HWND w) -> BOOL { return w == current->parent || (w == current->dialog && current->dialogAlive); };
        ops.createDialog = [](HWND parent, UINT id) -> HWND {
            current->calls.push_back("create " + std::to_string(id));
            if (current->createFails || parent != current->parent)
                return nullptr;
            current->dialogAlive = true;
            return current->dialog;
        };
        ops.destroyWindow = [](HWND) {
            current->calls.push_back("destroy");
            current->dialogAlive = false;
        };
        ops.enableWindow = [](HWND, BOOL enable) { current->parentEnabled = enable != FALSE; };
        ops.setWindowText = [](HWND, LPCSTR text) { current->caption = text; };
        ops.showWindow = [](HWND, BOOL show) -> BOOL {
            BOOL previous = current->visible;
            current->visible = show != FALSE;
            return previous;
        };
        ops.updateWindow = [](HWND) { current->calls.push_back("update"); };
        ops.sendCommand = [](HWND, UINT command) { current->calls.push_back("command " + std::to_string(command)); };
        ops.layoutText = [](HWND) { current->calls.push_back("layout"); };
        ops.pumpOneMessage = [](HWND) -> BOOL {
            if (current->queue.empty())
                return FALSE;
            auto message = current->queue.front();
            current->queue.erase(current->queue.begin());
            message();
            return TRUE;
        };
        ProgSetDialogOps(&ops);
    }
    ~FakeWindows()
    {
        ProgClose();
        ProgSetDialogOps(nullptr);
        current = nullptr;
    }
};
FakeWindows* FakeWindows::current = nullptr;

// Records the callback's values and answers with a programmable result.
struct Calls {
    std::vector<int> values;
    int cancelAt = -2;
    static int callback(int value, LPARAM user)
    {
        auto* calls = reinterpret_cast<Calls*>(user);
        calls->values.push_back(value);
        return value == calls->cancelAt ? 0 : 1;
    }
};

int Shown()
{
    ProgDialogState state;
    return ProgGetDialogState(&state) ? state.shownValue : -1;
}

class ProgTest : public ::testing::Test {
protected:
    void TearDown() override { ProgClose(); }
    FndTestHooks hooks;
    Calls calls;
};

TEST_F(ProgTest, WithoutATextTheNumberIsAPercentage)
{
    ASSERT_EQ(ProgOpen(nullptr, nullptr, nullptr, &Calls::callback, reinterpret_cast<LPARAM>(&calls), 10, TRUE), 1);
    std::vector<int> shown;
    for (int p = 1; p <= 10; ++p) {
        EXPECT_EQ(ProgSetPosition(p), 1);
        shown.push_back(Shown());
    }
    EXPECT_EQ(shown, (std::vector<int>{10, 20, 30, 40, 50, 60, 70, 80, 90, 100}));
    ProgClose();
    EXPECT_EQ(calls.values, (std::vector<int>{0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100, -1}));
    EXPECT_EQ(Shown(), -1);
}

TEST_F(ProgTest, WithATextTheNumberIsThePosition)
{
    hooks.strings[20910] = "Working";
    ASSERT_EQ(ProgOpen(nullptr, nullptr, "Printing", nullptr, 0, 10, TRUE), 1);
    std::vector<int> shown;
    for (int p = 1; p <= 10; ++p) {
        ProgSetPosition(p);
        shown.push_back(Shown());
    }
    EXPECT_EQ(shown, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    ProgDialogState state;
    ASSERT_TRUE(ProgGetDialogState(&state));
    EXPECT_STREQ(state.text, "Printing");
    ProgSetText(nullptr);
    ProgGetDialogState(&state);
    EXPECT_STREQ(state.text, "Working");
    ProgSetText(std::string(100, 'y').c_str());
    ProgGetDialogState(&state);
    EXPECT_EQ(std::string(state.text), std::string(79, 'y'));
}

TEST_F(ProgTest, PositionsOnlyGrowAndStopAtTheEnd)
{
    ASSERT_EQ(ProgOpen(nullptr, nullptr, "t", &Calls::callback, reinterpret_cast<LPARAM>(&calls), 10, TRUE), 1);
    ProgSetPosition(5);
    ProgSetPosition(3);
    EXPECT_EQ(Shown(), 5);
    // The top range's position becomes min(end, p): a position past the end completes the bar.
    EXPECT_EQ(ProgSetPosition(25), 1);
    EXPECT_EQ(Shown(), 10);
    EXPECT_EQ(calls.values, (std::vector<int>{0, 50, 100}));
}

TEST_F(ProgTest, SubRangesMapOntoTheirParent)
{
    struct Case {
        int end;
        int start;
        int percent;
        std::vector<int> inner;
        std::vector<int> mapped;
        int after;
    };
    const Case cases[] = {
        {100, 20, 50, {0, 10, 50, 100, 150}, {20, 25, 45, 70, 70}, 70},
        {8, 2, 50, {50, 100}, {4, 6}, 6},
        {100, 90, 50, {50, 100}, {95, 100}, 100}, // the span is cut at the end
        {100, 0, 0, {40}, {40}, 100},            // percent outside 1..100 means 100
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.end);
        ASSERT_EQ(ProgOpen(nullptr, nullptr, "n", nullptr, 0, c.end, TRUE), 1);
        ProgSetPosition(c.start);
        ProgBeginSubRange(c.percent);
        std::vector<int> mapped;
        for (int p : c.inner) {
            ProgSetPosition(p);
            mapped.push_back(Shown());
        }
        EXPECT_EQ(mapped, c.mapped);
        ProgEndSubRange();
        EXPECT_EQ(Shown(), c.after);
        ProgClose();
    }
}

TEST_F(ProgTest, NestedSubRanges)
{
    ASSERT_EQ(ProgOpen(nullptr, nullptr, "n", nullptr, 0, 1000, TRUE), 1);
    ProgBeginSubRange(50);  // 0..500
    ProgBeginSubRange(20);  // 0..20 of the inner: 0..100 outer
    ProgSetPosition(50);
    EXPECT_EQ(Shown(), 50);
    ProgEndSubRange();
    EXPECT_EQ(Shown(), 100);
    ProgEndSubRange();
    EXPECT_EQ(Shown(), 500);
    ProgEndSubRange(); // the outermost range stays
    EXPECT_EQ(ProgSetPosition(600), 1);
    EXPECT_EQ(Shown(), 600);
}

TEST_F(ProgTest, ACancellingCallbackStopsTheWork)
{
    calls.cancelAt = 30;
    ASSERT_EQ(ProgOpen(nullptr, nullptr, nullptr, &Calls::callback, reinterpret_cast<LPARAM>(&calls), 10, TRUE), 1);
    EXPECT_EQ(ProgSetPosition(2), 1);
    EXPECT_EQ(ProgIsCancelled(), 0);
    EXPECT_EQ(ProgSetPosition(3), 0);
    EXPECT_EQ(ProgIsCancelled(), 1);
    EXPECT_EQ(ProgSetPosition(4), 0);
    ProgClose();
    // The bar is not completed after a cancel.
    EXPECT_EQ(calls.values, (std::vector<int>{0, 20, 30, 40, -1}));
    EXPECT_EQ(ProgIsCancelled(), 0);
}

TEST_F(ProgTest, CloseCompletesTheBarAndEndValuesDefault)
{
    ASSERT_EQ(ProgOpen(nullptr, nullptr, nullptr, &Calls::callback, reinterpret_cast<LPARAM>(&calls), -5, TRUE), 1);
    ProgSetPosition(40);
    ProgClose();
    EXPECT_EQ(calls.values, (std::vector<int>{0, 40, 100, -1}));
}

TEST_F(ProgTest, WithoutProgressTheOperationsAreHarmless)
{
    EXPECT_EQ(ProgSetPosition(5), 1);
    EXPECT_EQ(ProgIsCancelled(), 0);
    EXPECT_EQ(ProgSetRangeEnd(7), 0);
    EXPECT_EQ(ProgSetCancelConfirm(TRUE, nullptr), 0);
    EXPECT_EQ(ProgShow(TRUE), FALSE);
    EXPECT_EQ(ProgPumpMessages(), 1);
    ProgBeginSubRange(10);
    ProgEndSubRange();
    ProgClose();
}

TEST_F(ProgTest, OpeningASecondProgressClosesTheFirst)
{
    ASSERT_EQ(ProgOpen(nullptr, nullptr, nullptr, &Calls::callback, reinterpret_cast<LPARAM>(&calls), 10, TRUE), 1);
    EXPECT_EQ(ProgOpen(nullptr, nullptr, nullptr, nullptr, 0, 10, TRUE), 0);
    EXPECT_EQ(calls.values, (std::vector<int>{0, 100, -1}));
    EXPECT_EQ(Shown(), -1);
}

TEST_F(ProgTest, SetRangeEndChangesTheTopRange)
{
    ASSERT_EQ(ProgOpen(nullptr, nullptr, "n", nullptr, 0, 10, TRUE), 1);
    EXPECT_EQ(ProgSetRangeEnd(20), 20);
    ProgSetPosition(15);
    EXPECT_EQ(Shown(), 15);
}

TEST_F(ProgTest, TheDialogFollowsTheProgress)
{
    FakeWindows windows;
    ASSERT_EQ(ProgOpen(windows.parent, "Printing", "Page", nullptr, 0, 2, TRUE), 1);
    EXPECT_TRUE(windows.dialogAlive);
    EXPECT_FALSE(windows.parentEnabled);
    EXPECT_EQ(windows.caption, "Printing");
    EXPECT_TRUE(windows.visible);
    EXPECT_EQ(ProgShow(FALSE), TRUE);
    EXPECT_EQ(ProgShow(TRUE), FALSE);
    ProgSetText("Slide");
    ProgSetPosition(1);
    ProgSetPosition(2);
    EXPECT_EQ(windows.calls, (std::vector<std::string>{"create 20544", "update", "layout", "command 1124",
                                                       "command 1124", "update"}));
    ProgClose();
    EXPECT_FALSE(windows.dialogAlive);
    EXPECT_TRUE(windows.parentEnabled);
    EXPECT_EQ(windows.calls.back(), "destroy");
}

TEST_F(ProgTest, NoDialogWithoutAParentWindowAndAFailedDialogFailsTheOpen)
{
    FakeWindows windows;
    ASSERT_EQ(ProgOpen(reinterpret_cast<HWND>(0x999), nullptr, nullptr, nullptr, 0, 10, TRUE), 1);
    EXPECT_FALSE(windows.dialogAlive);
    ProgClose();
    windows.createFails = true;
    EXPECT_EQ(ProgOpenEx(windows.parent, nullptr, nullptr, &Calls::callback, reinterpret_cast<LPARAM>(&calls), 10,
                         TRUE, 777),
              0);
    EXPECT_EQ(windows.calls.front(), "create 777");
    EXPECT_TRUE(windows.parentEnabled);
    EXPECT_EQ(Shown(), -1);
}

TEST_F(ProgTest, CancelButtonAsksWhenConfirmationIsOn)
{
    FakeWindows windows;
    hooks.strings[20979] = "Stop printing?";
    hooks.strings[20980] = "Vistelle";
    ASSERT_EQ(ProgOpen(windows.parent, nullptr, nullptr, nullptr, 0, 10, TRUE), 1);
    EXPECT_EQ(ProgSetCancelConfirm(TRUE, nullptr), 1);
    hooks.boxAnswer = 7; // No
    windows.queue.push_back([] { ProgOnCancelButton(); });
    EXPECT_EQ(ProgSetPosition(1), 1);
    ASSERT_EQ(hooks.boxes.size(), 1u);
    EXPECT_EQ(hooks.boxes[0].text, "Stop printing?");
    EXPECT_EQ(hooks.boxes[0].caption, "Vistelle");
    EXPECT_EQ(hooks.boxes[0].style, kFndBoxYesNo | kFndBoxIconExclamation);

    ProgSetCancelConfirm(TRUE, "Really?");
    hooks.boxAnswer = kFndBoxIdYes;
    windows.queue.push_back([] { ProgOnCancelButton(); });
    windows.queue.push_back([] { ADD_FAILURE() << "pumping stops once cancelled"; });
    EXPECT_EQ(ProgSetPosition(2), 0);
    EXPECT_EQ(hooks.boxes.back().text, "Really?");
    EXPECT_EQ(ProgIsCancelled(), 1);
    EXPECT_EQ(ProgPumpMessages(), 0);
    windows.queue.clear();

    ProgClose();
    ASSERT_EQ(ProgOpen(windows.parent, nullptr, nullptr, nullptr, 0, 10, TRUE), 1);
    size_t boxes = hooks.boxes.size();
    windows.queue.push_back([] { ProgOnCancelButton(); });
    EXPECT_EQ(ProgSetPosition(1), 0);
    EXPECT_EQ(hooks.boxes.size(), boxes) << "no confirmation asked";
}

TEST_F(ProgTest, AMessageThatClosesTheProgressEndsTheAdvance)
{
    FakeWindows windows;
    ASSERT_EQ(ProgOpen(windows.parent, nullptr, nullptr, &Calls::callback, reinterpret_cast<LPARAM>(&calls), 10, TRUE),
              1);
    windows.queue.push_back([] { ProgClose(); });
    EXPECT_EQ(ProgSetPosition(5), 1);
    EXPECT_EQ(Shown(), -1);
    EXPECT_FALSE(windows.dialogAlive);
}

TEST_F(ProgTest, EachThreadHasItsOwnProgress)
{
    ASSERT_EQ(ProgOpen(nullptr, nullptr, "main", nullptr, 0, 10, TRUE), 1);
    ProgSetPosition(3);
    int otherShown = 0;
    int otherOpen = 0;
    std::thread worker([&] {
        otherOpen = ProgOpen(nullptr, nullptr, "worker", nullptr, 0, 100, TRUE);
        ProgSetPosition(77);
        otherShown = Shown();
        ProgClose();
    });
    worker.join();
    EXPECT_EQ(otherOpen, 1);
    EXPECT_EQ(otherShown, 77);
    EXPECT_EQ(Shown(), 3);
}

} // namespace
