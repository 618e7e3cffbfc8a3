// The framework's drag loop between windows of the headless display: which target hears of the
// drag and where, the effect the drop takes, and how Escape, a lost capture and an early
// release end it.
#include "platform/framework/oledragdrop.h"

#include "platform/framework/file.h"
#include "platform/framework/wnd.h"
#include "platform/system/clock.h"
#include "platform/window/display.h"
#include "platform/window/testhooks.h"
#include "tests/support/input.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using testing_support::MouseMoveTo;
using testing_support::MousePress;
using testing_support::MouseRelease;

constexpr CLIPFORMAT kCachedFormat = 0xC101;
constexpr CLIPFORMAT kDelayedFormat = 0xC102;

// A source with one block cached and one rendered on request, counting its renderings.
class CCountingSource : public COleDataSource {
public:
    CCountingSource()
    {
        HGLOBAL hBlock = GlobalAlloc(GMEM_MOVEABLE, 3);
        std::memcpy(GlobalLock(hBlock), "abc", 3);
        GlobalUnlock(hBlock);
        CacheGlobalData(kCachedFormat, hBlock);
        DelayRenderFileData(kDelayedFormat);
    }
    int m_nRendered = 0;

protected:
    BOOL OnRenderFileData(CLIPFORMAT cfFormat, CFile* pFile) override
    {
        ++m_nRendered;
        if (cfFormat != kDelayedFormat)
            return FALSE;
        pFile->Write("late", 4);
        return TRUE;
    }
};

std::string blockText(HGLOBAL hBlock)
{
    if (!hBlock)
        return "(none)";
    std::string text(static_cast<const char*>(GlobalLock(hBlock)), GlobalSize(hBlock));
    GlobalUnlock(hBlock);
    GlobalFree(hBlock);
    return text;
}

// Logs every call with its client point and key state; proposes a copy with Control held,
// else its standing proposal. Reads the data on the drop.
class CRecordingTarget : public COleDropTarget {
public:
    explicit CRecordingTarget(std::string name) : m_name(std::move(name)) {}
    std::vector<std::string>* m_pLog = nullptr;
    DROPEFFECT m_proposal = DROPEFFECT_MOVE;
    BOOL m_bAcceptDrop = TRUE;
    std::string m_dropped;

    DROPEFFECT OnDragEnter(CWnd*, COleDataObject* pData, DWORD dwKeyState, CPoint point) override
    {
        log("enter", point, dwKeyState);
        return propose(pData, dwKeyState);
    }
    DROPEFFECT OnDragOver(CWnd*, COleDataObject* pData, DWORD dwKeyState, CPoint point) override
    {
        log("over", point, dwKeyState);
        return propose(pData, dwKeyState);
    }
    void OnDragLeave(CWnd*) override { m_pLog->push_back(m_name + " leave"); }
    BOOL OnDrop(CWnd*, COleDataObject* pData, DROPEFFECT effect, CPoint point) override
    {
        log("drop " + std::to_string(effect), point, 0);
        m_dropped = blockText(pData->GetGlobalData(kCachedFormat)) + "+" +
                    blockText(pData->GetGlobalData(kDelayedFormat));
        return m_bAcceptDrop;
    }

private:
    DROPEFFECT propose(COleDataObject* pData, DWORD dwKeyState) const
    {
        if (!pData->IsDataAvailable(kCachedFormat))
            return DROPEFFECT_NONE;
        return (dwKeyState & MK_CONTROL) ? DROPEFFECT_COPY : m_proposal;
    }
    void log(const std::string& what, CPoint point, DWORD dwKeyState)
    {
        m_pLog->push_back(m_name + " " + what + " " + std::to_string(point.x) + "," +
                          std::to_string(point.y) + ((dwKeyState & MK_CONTROL) ? " ctrl" : ""));
    }
    std::string m_name;
};

// Posts itself a message that takes the capture for another window, to end a drag by a lost
// capture in the middle of the loop.
class CCaptureThief : public CWnd {
public:
    HWND m_hVictim = nullptr;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_APP + 7) {
            ::SetCapture(m_hWnd);
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

class OleDragDropTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SYSTEMTIME start{2026, 1, 4, 1, 12, 0, 0, 0};
        ASSERT_TRUE(platform::ClockUseVirtual(start, 100000));
        // Two windows side by side; the right one holds a child that takes no drops itself.
        ASSERT_TRUE(m_left.CreateEx(0, nullptr, "left", WS_POPUP | WS_VISIBLE, 0, 0, 200, 200, nullptr, nullptr));
        ASSERT_TRUE(m_right.CreateEx(0, nullptr, "right", WS_POPUP | WS_VISIBLE, 300, 0, 200, 200, nullptr, nullptr));
        ASSERT_TRUE(m_child.CreateEx(0, nullptr, "child", WS_CHILD | WS_VISIBLE, 100, 100, 50, 50, m_right.m_hWnd, nullptr));
        m_leftTarget.m_pLog = &m_log;
        m_rightTarget.m_pLog = &m_log;
        ASSERT_TRUE(m_leftTarget.Register(&m_left));
        ASSERT_TRUE(m_rightTarget.Register(&m_right));
    }
    void TearDown() override
    {
        m_leftTarget.Revoke();
        m_rightTarget.Revoke();
        for (CWnd* pWnd : {&m_child, &m_right, &m_left})
            if (pWnd->m_hWnd)
                pWnd->DestroyWindow();
        platform::WinPumpMessages();
        CWnd::DeleteTempMap();
        platform::ClockUseReal();
    }
    // The button goes down in the left window, which takes the capture as a tool would.
    void PressInLeft(int x, int y)
    {
        MousePress(m_left.m_hWnd, x, y);
        platform::WinPumpMessages();
        ::SetCapture(m_left.m_hWnd);
    }

    CWnd m_left;
    CWnd m_right;
    CWnd m_child;
    std::vector<std::string> m_log;
    CRecordingTarget m_leftTarget{"left"};
    CRecordingTarget m_rightTarget{"right"};
    CCountingSource m_source;
};

} // namespace

TEST_F(OleDragDropTest, DropOnAnotherWindowTellsEachTargetInTurnAndReadsTheData)
{
    PressInLeft(20, 20);
    MouseMoveTo(m_left.m_hWnd, 40, 30);
    MouseMoveTo(m_right.m_hWnd, 10, 15);
    MouseMoveTo(m_right.m_hWnd, 12, 16);
    MouseRelease(m_right.m_hWnd, 12, 16);

    const RECT started{0, 0, 0, 0};
    EXPECT_EQ(DROPEFFECT_MOVE, m_source.DoDragDrop(DROPEFFECT_COPY | DROPEFFECT_MOVE, &started));

    const std::vector<std::string> expected = {
        "left enter 20,20",  "left over 20,20",  "left over 40,30",    "left leave",
        "right enter 10,15", "right over 10,15", "right over 12,16", "right drop 2 12,16",
    };
    EXPECT_EQ(expected, m_log);
    EXPECT_EQ("abc+late", m_rightTarget.m_dropped);
    EXPECT_EQ(1, m_source.m_nRendered);
    EXPECT_EQ(nullptr, ::GetCapture());
}

TEST_F(OleDragDropTest, AChildWithoutTargetPassesTheDragToItsRegisteredParent)
{
    PressInLeft(20, 20);
    MouseMoveTo(m_child.m_hWnd, 5, 5);
    MouseRelease(m_child.m_hWnd, 6, 6);
    EXPECT_EQ(DROPEFFECT_MOVE, m_source.DoDragDrop(DROPEFFECT_MOVE, nullptr));
    ASSERT_FALSE(m_log.empty());
    // The child lies at (100, 100) of the right window: the point is the parent's.
    const std::vector<std::string> tail(m_log.end() - 2, m_log.end());
    const std::vector<std::string> expected = {"right over 106,106", "right drop 2 106,106"};
    EXPECT_EQ(expected, tail) << "the release's own point is tracked before the drop";
}

struct EffectCase {
    const char* name;
    DWORD allowed;
    DROPEFFECT proposal;
    bool ctrl;
    BOOL accept;
    DROPEFFECT expected;
    const char* lastCall;
};

class OleDragDropEffectTest : public OleDragDropTest, public ::testing::WithParamInterface<EffectCase> {};

TEST_P(OleDragDropEffectTest, TheDropTakesTheProposedEffectOnlyWhenAllowedAndAccepted)
{
    const EffectCase& c = GetParam();
    m_rightTarget.m_proposal = c.proposal;
    m_rightTarget.m_bAcceptDrop = c.accept;
    PressInLeft(20, 20);
    if (c.ctrl)
        platform::WinInjectKey(VK_CONTROL, true);
    MouseMoveTo(m_right.m_hWnd, 30, 30);
    MouseRelease(m_right.m_hWnd, 30, 30);
    const DROPEFFECT result = m_source.DoDragDrop(c.allowed, nullptr);
    if (c.ctrl) {
        platform::WinInjectKey(VK_CONTROL, false);
        platform::WinPumpMessages();
    }
    EXPECT_EQ(c.expected, result);
    ASSERT_FALSE(m_log.empty());
    EXPECT_EQ(c.lastCall, m_log.back());
}

INSTANTIATE_TEST_SUITE_P(
    Effects, OleDragDropEffectTest,
    ::testing::Values(
        EffectCase{"MoveAllowed", DROPEFFECT_COPY | DROPEFFECT_MOVE, DROPEFFECT_MOVE, false, TRUE, DROPEFFECT_MOVE, "right drop 2 30,30"},
        EffectCase{"ControlProposesCopy", DROPEFFECT_COPY | DROPEFFECT_MOVE, DROPEFFECT_MOVE, true, TRUE, DROPEFFECT_COPY, "right drop 1 30,30"},
        EffectCase{"MoveNotAllowedLeaves", DROPEFFECT_COPY, DROPEFFECT_MOVE, false, TRUE, DROPEFFECT_NONE, "right leave"},
        EffectCase{"TargetProposesNothing", DROPEFFECT_COPY | DROPEFFECT_MOVE, DROPEFFECT_NONE, false, TRUE, DROPEFFECT_NONE, "right leave"},
        EffectCase{"TargetRefusesTheDrop", DROPEFFECT_MOVE, DROPEFFECT_MOVE, false, FALSE, DROPEFFECT_NONE, "right drop 2 30,30"}),
    [](const ::testing::TestParamInfo<EffectCase>& info) { return std::string(info.param.name); });

TEST_F(OleDragDropTest, ControlPressedWithThePointerStillAsksTheTargetAgain)
{
    PressInLeft(20, 20);
    MouseMoveTo(m_right.m_hWnd, 30, 30);
    platform::WinInjectKey(VK_CONTROL, true);
    MouseRelease(m_right.m_hWnd, 30, 30);
    EXPECT_EQ(DROPEFFECT_COPY, m_source.DoDragDrop(DROPEFFECT_COPY | DROPEFFECT_MOVE, nullptr));
    platform::WinInjectKey(VK_CONTROL, false);
    platform::WinPumpMessages();
    const std::vector<std::string> tail(m_log.end() - 3, m_log.end());
    const std::vector<std::string> expected = {"right over 30,30", "right over 30,30 ctrl", "right drop 1 30,30"};
    EXPECT_EQ(expected, tail);
}

TEST_F(OleDragDropTest, EscapeEndsTheDragWithALeaveAndRestoresTheCursor)
{
    HCURSOR hBefore = ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
    PressInLeft(20, 20);
    MouseMoveTo(m_right.m_hWnd, 30, 30);
    platform::WinInjectKey(VK_ESCAPE, true);
    platform::WinInjectKey(VK_ESCAPE, false);
    MouseRelease(m_right.m_hWnd, 30, 30);
    EXPECT_EQ(DROPEFFECT_NONE, m_source.DoDragDrop(DROPEFFECT_MOVE, nullptr));
    EXPECT_EQ("right leave", m_log.back());
    EXPECT_EQ(::LoadCursor(nullptr, IDC_ARROW), ::GetCursor());
    EXPECT_EQ(nullptr, ::GetCapture());
    platform::WinPumpMessages();
    EXPECT_EQ("right leave", m_log.back()) << "the release after Escape drops nothing";
    ::SetCursor(hBefore);
}

TEST_F(OleDragDropTest, ALostCaptureEndsTheDragWithALeave)
{
    CCaptureThief thief;
    ASSERT_TRUE(thief.CreateEx(0, nullptr, "thief", WS_POPUP, 600, 0, 10, 10, nullptr, nullptr));
    PressInLeft(20, 20);
    MouseMoveTo(m_right.m_hWnd, 30, 30);
    ::PostMessage(thief.m_hWnd, WM_APP + 7, 0, 0);
    MouseMoveTo(m_right.m_hWnd, 40, 40);
    MouseRelease(m_right.m_hWnd, 40, 40);
    // The posted message comes before the input that followed it: the drag is over the left
    // window still when the capture goes.
    const RECT started{0, 0, 0, 0};
    EXPECT_EQ(DROPEFFECT_NONE, m_source.DoDragDrop(DROPEFFECT_MOVE, &started));
    const std::vector<std::string> expected = {"left enter 20,20", "left over 20,20", "left leave"};
    EXPECT_EQ(expected, m_log);
    EXPECT_EQ(thief.m_hWnd, ::GetCapture());
    ::ReleaseCapture();
    thief.DestroyWindow();
}

TEST_F(OleDragDropTest, AReleaseInsideTheStartRectangleIsNoDrag)
{
    PressInLeft(20, 20);
    MouseMoveTo(m_left.m_hWnd, 21, 21);
    MouseRelease(m_left.m_hWnd, 21, 21);
    EXPECT_EQ(DROPEFFECT_NONE, m_source.DoDragDrop(DROPEFFECT_MOVE, nullptr));
    EXPECT_TRUE(m_log.empty());
    EXPECT_EQ(0, m_source.m_nRendered);
}

TEST_F(OleDragDropTest, ATargetIsRegisteredOncePerWindowAndRevokedWithItsObject)
{
    CRecordingTarget second("second");
    EXPECT_FALSE(second.Register(&m_left));
    EXPECT_EQ(&m_leftTarget, OleGetDropTarget(m_left.m_hWnd));
    {
        CRecordingTarget scoped("scoped");
        m_leftTarget.Revoke();
        ASSERT_TRUE(scoped.Register(&m_left));
        EXPECT_EQ(&scoped, OleGetDropTarget(m_left.m_hWnd));
    }
    EXPECT_EQ(nullptr, OleGetDropTarget(m_left.m_hWnd));
}
