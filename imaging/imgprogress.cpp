#include "imaging/imgprogress.h"

void ImgProgressInit(ImgProgress* progress, const ImgPaintContext* context, LONG total)
{
    *progress = ImgProgress{};
    progress->context = context != nullptr && context->progressProc != nullptr ? context : nullptr;
    progress->total = total;
    progress->step = total / 20 > 0 ? total / 20 : 1;
    progress->chunk = 20 * progress->step < total ? total - 20 * progress->step : progress->step;
    progress->countdown = progress->chunk;
}

BOOL ImgProgressStep(ImgProgress* progress)
{
    if (progress->context == nullptr)
        return TRUE;
    if (--progress->countdown > 0)
        return TRUE;
    progress->done += progress->chunk;
    progress->chunk = progress->step;
    progress->countdown = progress->step;
    return progress->context->progressProc(progress->done, progress->total, progress->context->progressData);
}

namespace {
constexpr DWORD kStageUnits = 128;
}

void ImgBeginProgressStage(ImgProgressStage* stage, ImgPaintContext* context, DWORD part, DWORD whole)
{
    *stage = ImgProgressStage{};
    if (context == nullptr || context->progressProc == nullptr)
        return;
    stage->range = part * kStageUnits;
    stage->end = whole * kStageUnits;
    stage->savedProc = context->progressProc;
    stage->savedData = context->progressData;
    context->progressProc = ImgProgressStageCallback;
    context->progressData = reinterpret_cast<LPARAM>(stage);
}

void ImgNextProgressStage(ImgProgressStage* stage, DWORD part)
{
    stage->base += stage->range;
    stage->range = part * kStageUnits;
}

void ImgLastProgressStage(ImgProgressStage* stage)
{
    stage->base += stage->range;
    stage->range = stage->end - stage->base;
}

void ImgEndProgressStage(ImgProgressStage* stage, ImgPaintContext* context)
{
    if (context == nullptr || stage->savedProc == nullptr)
        return;
    context->progressProc = stage->savedProc;
    context->progressData = stage->savedData;
}

BOOL ImgProgressStageCallback(LONG done, LONG total, LPARAM data)
{
    const auto* stage = reinterpret_cast<const ImgProgressStage*>(data);
    if (stage->savedProc == nullptr)
        return TRUE;
    // The product of a range and a row count can pass 32 bits; it is taken in 64.
    uint64_t scaled = total > 0 ? uint64_t{stage->range} * static_cast<DWORD>(done) / static_cast<DWORD>(total) : 0;
    return stage->savedProc(static_cast<LONG>(stage->base + scaled), static_cast<LONG>(stage->end), stage->savedData);
}
