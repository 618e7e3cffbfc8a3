// The stage interface: forwarding defaults, chain ownership and the chain helpers.
#include "udx/udxfilter.h"
#include "udx/udxhead.h"
#include "udx/udxsink.h"

#include <gtest/gtest.h>

namespace {

// A stage that counts its destructions.
class CountedStage : public WUdxStage {
public:
    CountedStage(WUdxStage* head, WUdxStage* next, int* destroyed) : WUdxStage(head, next), m_pDestroyed(destroyed) {}
    ~CountedStage() override { ++*m_pDestroyed; }

private:
    int* m_pDestroyed;
};

class CountedSink : public WUdxSink {
public:
    CountedSink(WUdxStage* head, int* destroyed) : WUdxSink(head), m_pDestroyed(destroyed) {}
    ~CountedSink() override { ++*m_pDestroyed; }
    WUdxStage* CloneChain(WUdxStage* end) override { return end; }

private:
    int* m_pDestroyed;
};

class PassFilter : public WUdxFilter {
public:
    using WUdxFilter::WUdxFilter;
};

} // namespace

TEST(UdxStage, AHeadWithoutSinkAnswersTheEndOfChainDefaults)
{
    WUdxHead* head = UdxOpen(0, nullptr);
    ASSERT_NE(head, nullptr);
    const POINT points[2] = {{0, 0}, {10, 10}};
    const BYTE types[2] = {UdxNodeMove, UdxNodeLine};
    const UdxAttributePair pair = {};
    EXPECT_EQ(head->QueryCapability(UdxCapFill, nullptr), 1);
    EXPECT_EQ(head->IsValid(), 1);
    EXPECT_EQ(head->IsRectVisible(&points[0], &points[1]), 1);
    EXPECT_EQ(head->DrawPath(&pair, 2, points, types, nullptr, nullptr), UdxNoNextStage);
    EXPECT_EQ(head->DrawTextA(&pair, 0, 0, 100, 0, nullptr, points, "ab", 2, nullptr), UdxOk);
    EXPECT_EQ(head->BeginPage(), UdxOk);
    EXPECT_EQ(head->QueryClipCapture(), 1);
    EXPECT_EQ(head->GetClipStage(), head);
    EXPECT_EQ(head->GetDeviceType(), 0);
    UdxClose(head);
}

TEST(UdxStage, DestroyingTheFirstStageDestroysTheChainOnceAndAnUnlinkedStageAlone)
{
    int destroyed = 0;
    auto* first = new CountedStage(nullptr, nullptr, &destroyed);
    auto* second = new CountedStage(nullptr, nullptr, &destroyed);
    auto* third = new CountedStage(nullptr, nullptr, &destroyed);
    first->InsertAfter(third);
    first->InsertAfter(second);
    EXPECT_EQ(first->GetNext(), second);
    EXPECT_EQ(second->GetNext(), third);
    WUdxStage* removed = first->RemoveNext();
    EXPECT_EQ(removed, second);
    EXPECT_EQ(removed->GetNext(), nullptr);
    EXPECT_EQ(first->GetNext(), third);
    delete removed;
    EXPECT_EQ(destroyed, 1);
    delete first;
    EXPECT_EQ(destroyed, 3);
}

TEST(UdxStage, CloneChainDropsFiltersAndEndsInTheGivenStage)
{
    int destroyed = 0;
    auto* head = new WUdxStage();
    auto* sink = new CountedSink(head, &destroyed);
    head->InsertAfter(sink);
    head->InsertAfter(new PassFilter(head, nullptr));
    int endDestroyed = 0;
    auto* end = new CountedStage(nullptr, nullptr, &endDestroyed);
    WUdxStage* clone = head->CloneChain(end);
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->GetNext(), end);
    delete clone;
    EXPECT_EQ(endDestroyed, 1);
    delete head;
    EXPECT_EQ(destroyed, 1);
}

TEST(UdxStage, FindPreviousAndFindLastWalkFromTheHead)
{
    WUdxHead* head = UdxOpen(0, nullptr);
    auto* filter = new PassFilter(head, nullptr);
    int destroyed = 0;
    auto* sink = new CountedSink(head, &destroyed);
    head->InsertAfter(sink);
    head->InsertAfter(filter);
    EXPECT_EQ(sink->FindPrevious(), filter);
    EXPECT_EQ(filter->FindPrevious(), head);
    EXPECT_EQ(filter->FindLast(), sink);
    EXPECT_EQ(head->GetClipStage(), sink);
    UdxClose(head);
    EXPECT_EQ(destroyed, 1);
}

TEST(UdxStage, FillClientHooksPutsTheTrampolineAndKeepsTheFourthWord)
{
    WUdxStage stage;
    int fourth = 0;
    UdxClientHooks hooks = {nullptr, nullptr, nullptr, &fourth, nullptr};
    EXPECT_EQ(stage.FillClientHooks(&hooks), 1);
    EXPECT_NE(hooks.subPipelineProc, nullptr);
    EXPECT_EQ(hooks.hookA, nullptr);
    EXPECT_EQ(hooks.fourth, &fourth);
    EXPECT_EQ(hooks.user, &stage);
    // The trampoline reaches CallWithSubPipeline, which answers 0 at the end of a chain.
    EXPECT_EQ(UdxSubPipelineTrampoline(nullptr, nullptr, 7, &stage), 1);
}
