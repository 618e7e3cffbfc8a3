// Line layout of the body texts of 300 slides, five bullets each, measured with a real face:
// laying the lines out again, and measuring the characters and laying them out.
#include "tests/text/textfixture.h"
#include "text/textenvironment.h"
#include "text/textstory.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kSlides = 300;
constexpr int kBullets = 5;

// A body frame of 8 by 4.5 inches.
TextFrameShape BodyFrame()
{
    TextFrameShape shape{};
    shape.frameFlags = kTxtFramePlain;
    MatSetIdentity(&shape.transform);
    shape.columnCount = 1;
    shape.columns[0][0] = 8 * 254000;
    shape.extent1 = -254000 * 9 / 2;
    return shape;
}

class Bodies {
public:
    Bodies()
    {
        TextHostCallbacks host{};
        m_env = TxtCreateEnv(&host);
        if (!m_env)
            return;
        for (int s = 0; s < kSlides; ++s) {
            auto story = std::make_unique<CTextStory>();
            story->ConstructEmpty(m_env, BodyFrame(), -1, FALSE);
            for (int b = 0; b < kBullets; ++b) {
                const std::string text = "Bullet " + std::to_string(b + 1) + " of slide " +
                                         std::to_string(s + 1) +
                                         ": the quarter's figures against the plan, by region";
                auto para = std::make_unique<CTextPara>(m_env->paraContext, nullptr, text.c_str(),
                                                        story->Paragraph(0)->style());
                (void)story->InsertParagraph(story->ParagraphCount(), std::move(para));
            }
            (void)story->RemoveParagraph(0);
            m_stories.push_back(std::move(story));
        }
    }
    ~Bodies()
    {
        m_stories.clear();
        TxtDestroyEnv(m_env);
    }
    bool Ready() const { return m_env != nullptr; }
    std::vector<std::unique_ptr<CTextStory>>& Stories() { return m_stories; }

private:
    CTextEnv* m_env = nullptr;
    std::vector<std::unique_ptr<CTextStory>> m_stories;
};

void layoutAll(Bodies& bodies, bool measure)
{
    for (auto& story : bodies.Stories()) {
        if (measure)
            for (LONG p = 0; p < story->ParagraphCount(); ++p)
                (void)story->Paragraph(p)->Measure(0, story->Paragraph(p)->length() - 1);
        story->InvalidateLayout();
        benchmark::DoNotOptimize(story->LayoutThroughFrame(0));
    }
}

void BM_RelayoutBodies(benchmark::State& state)
{
    texttest::ResourceScope resources;
    texttest::FontListScope fonts{{{"Liberation Sans"}}};
    Bodies bodies;
    if (!bodies.Ready()) {
        state.SkipWithError("no text environment");
        return;
    }
    layoutAll(bodies, true);
    for (auto _ : state)
        layoutAll(bodies, false);
    double lines = 0;
    for (auto& story : bodies.Stories())
        lines += story->LineCount();
    state.counters["lines"] = lines;
}
BENCHMARK(BM_RelayoutBodies)->Unit(benchmark::kMillisecond);

void BM_MeasureAndLayoutBodies(benchmark::State& state)
{
    texttest::ResourceScope resources;
    texttest::FontListScope fonts{{{"Liberation Sans"}}};
    Bodies bodies;
    if (!bodies.Ready()) {
        state.SkipWithError("no text environment");
        return;
    }
    for (auto _ : state)
        layoutAll(bodies, true);
}
BENCHMARK(BM_MeasureAndLayoutBodies)->Unit(benchmark::kMillisecond);

} // namespace
