// The graphic editor's tool manager: registration, selection by id, the stack of trackers with
// their completion callbacks, and the angle constraint of the Ctrl key.
#include "tests/tools/editor/edittesthost.h"
#include "tools/editor/edittoolmanager.h"

#include "platform/window/winuser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string>& editLog()
{
    static std::vector<std::string> log;
    return log;
}

class LogEditTool : public WEditTool {
public:
    explicit LogEditTool(std::string name) : m_name(std::move(name)) {}
    ~LogEditTool() override { editLog().push_back("delete " + m_name); }
    int Activate(WEditHost* /*pHost*/) override
    {
        editLog().push_back("activate " + m_name);
        return 1;
    }
    int Deactivate(WEditHost* /*pHost*/) override
    {
        editLog().push_back("deactivate " + m_name);
        return 1;
    }
    int OnKeyDown(WEditHost* /*pHost*/, UINT nKey, UINT, UINT) override
    {
        editLog().push_back("key " + m_name);
        return nKey == 'A';
    }

private:
    std::string m_name;
};

struct CallbackRecord {
    int nCalls = 0;
    int nResult = -1;
    WEditTool* pRestored = nullptr;
};

CallbackRecord& callbackRecord()
{
    static CallbackRecord record;
    return record;
}

void recordDone(WEditHost* /*pHost*/, WEditTool* pRestored, int nResult, int* /*pGoOn*/)
{
    CallbackRecord& r = callbackRecord();
    ++r.nCalls;
    r.nResult = nResult;
    r.pRestored = pRestored;
}

void goOnDone(WEditHost* /*pHost*/, WEditTool* /*pRestored*/, int /*nResult*/, int* pGoOn)
{
    *pGoOn = 1;
}

class EditToolManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        editLog().clear();
        callbackRecord() = CallbackRecord{};
        m_pSelect = new LogEditTool("select");
        m_pShape = new LogEditTool("shape");
        m_manager.Register(&m_host, 8, m_pSelect);
        m_manager.Register(&m_host, 10, m_pShape);
    }

    TestEditHost m_host;
    WEditToolManager m_manager;
    LogEditTool* m_pSelect = nullptr;
    LogEditTool* m_pShape = nullptr;
};

TEST_F(EditToolManagerTest, TheFirstRegisteredToolBecomesCurrentAndLaterOnesWait)
{
    EXPECT_EQ(m_manager.GetCurrentTool(), m_pSelect);
    EXPECT_EQ(editLog(), (std::vector<std::string>{"activate select"}));
    EXPECT_TRUE(m_pShape->IsRegistered());
    EXPECT_EQ(m_pShape->GetToolId(), 10);
}

TEST_F(EditToolManagerTest, SelectByIdSwitchesDropsTrackersAndIgnoresTheCurrentOrUnknownIds)
{
    auto* pTracker = new LogEditTool("tracker");
    m_manager.Push(&m_host, pTracker, nullptr);
    editLog().clear();
    EXPECT_EQ(m_manager.SelectById(&m_host, 99, 0), 0);
    EXPECT_EQ(m_manager.GetCurrentTool(), pTracker);
    EXPECT_EQ(m_manager.SelectById(&m_host, 10, 0), 1);
    EXPECT_EQ(m_manager.GetCurrentTool(), m_pShape);
    EXPECT_EQ(editLog(), (std::vector<std::string>{"deactivate tracker", "delete tracker",
                                                   "activate shape"}));
    // The current tool's own id changes nothing.
    editLog().clear();
    EXPECT_EQ(m_manager.SelectById(&m_host, 10, 0), 1);
    EXPECT_TRUE(editLog().empty());
}

TEST_F(EditToolManagerTest, PopRestoresTheToolBelowAndTellsItsCallback)
{
    auto* pTracker = new LogEditTool("tracker");
    m_manager.Push(&m_host, pTracker, &recordDone);
    editLog().clear();
    EXPECT_EQ(m_manager.Pop(&m_host, 1), m_pSelect);
    EXPECT_EQ(callbackRecord().nCalls, 1);
    EXPECT_EQ(callbackRecord().nResult, 1);
    EXPECT_EQ(callbackRecord().pRestored, m_pSelect);
    // The tracker is deleted; the restored tool is not activated again.
    EXPECT_EQ(editLog(), (std::vector<std::string>{"delete tracker"}));
}

TEST_F(EditToolManagerTest, ACallbackThatGoesOnPopsTheNextEntryToo)
{
    m_manager.Push(&m_host, new LogEditTool("outer"), nullptr);
    m_manager.Push(&m_host, new LogEditTool("inner"), &goOnDone);
    editLog().clear();
    m_manager.Pop(&m_host, 0);
    EXPECT_EQ(editLog(), (std::vector<std::string>{"delete inner", "delete outer"}));
    EXPECT_EQ(m_manager.GetCurrentTool(), m_pSelect);
}

TEST_F(EditToolManagerTest, PoppingTheLastEntrySelectsTheFirstRegisteredTool)
{
    m_manager.SelectById(&m_host, 10, 0);
    editLog().clear();
    EXPECT_EQ(m_manager.Pop(&m_host, 0), m_pSelect);
    EXPECT_EQ(editLog(), (std::vector<std::string>{"activate select"}));
}

TEST_F(EditToolManagerTest, DeactivateLeavesNoCurrentToolAndEventsFallThrough)
{
    EXPECT_EQ(m_manager.Deactivate(&m_host), 1);
    EXPECT_EQ(m_manager.GetCurrentTool(), nullptr);
    POINT p{1, 1};
    EXPECT_EQ(m_manager.OnButtonDown(&m_host, 0, &p), 0);
    EXPECT_EQ(m_manager.OnKeyDown(&m_host, 'A', 1, 0), 0);
}

TEST_F(EditToolManagerTest, ForwardedAnswersAreOneOrZero)
{
    EXPECT_EQ(m_manager.OnKeyDown(&m_host, 'A', 1, 0), 1);
    EXPECT_EQ(m_manager.OnKeyDown(&m_host, 'B', 1, 0), 0);
    EXPECT_EQ(m_manager.IsGestureActive(), 1);
}

TEST(EditToolHelpers, ConstrainAngleTurnsToTheNearestStepWithCtrlOnly)
{
    struct Case {
        const char* name;
        UINT nFlags;
        POINT p;
        POINT expected;
        int nAnswer;
    };
    // 22 and 23 degrees from the origin, 1000 units long.
    const POINT at22{927, 375};
    const POINT at23{920, 391};
    const Case cases[] = {
        {"no ctrl", 0, at22, at22, 0},
        {"22 to 15", MK_CONTROL, at22, {965, 258}, MK_CONTROL},
        {"23 to 30", MK_CONTROL, at23, {865, 499}, MK_CONTROL},
        {"origin stays", MK_CONTROL, {0, 0}, {0, 0}, MK_CONTROL},
    };
    SetAngleStep(15000000);
    for (const Case& c : cases) {
        POINT p = c.p;
        EXPECT_EQ(ConstrainAngle(c.nFlags, &p, 0, 0), c.nAnswer) << c.name;
        EXPECT_EQ(p.x, c.expected.x) << c.name;
        EXPECT_EQ(p.y, c.expected.y) << c.name;
    }
    SetAngleStep(0);
    POINT p = at22;
    EXPECT_EQ(ConstrainAngle(MK_CONTROL, &p, 0, 0), 0);
    EXPECT_EQ(p.x, at22.x);
    SetAngleStep(15000000);
}

TEST(EditToolHelpers, XorSegmentOfOnePointDrawsNothing)
{
    TestEditHost host;
    EXPECT_EQ(XorSegment(&host, 3, 4, 3, 4), 0);
    EXPECT_EQ(XorSegment(&host, 3, 4, 5, 4), 1);
    const POINT one[1] = {{1, 1}};
    EXPECT_EQ(XorPolyline(&host, one, 1), 0);
}

} // namespace
