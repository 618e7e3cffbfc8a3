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
