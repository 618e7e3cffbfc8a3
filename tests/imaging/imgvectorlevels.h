// The vector levels a test runs a kernel at: every level this processor runs, from the plain
// loop up.
#pragma once

#include "imaging/imaging_internal.h"

#include <vector>

inline std::vector<ImgVectorLevel> ImgTestVectorLevels()
{
    std::vector<ImgVectorLevel> all = {ImgVectorLevel::Portable};
    for (ImgVectorLevel level : {ImgVectorLevel::Sse2, ImgVectorLevel::Ssse3, ImgVectorLevel::Avx2})
        if (static_cast<int>(level) <= static_cast<int>(ImgBestVectorLevel()))
            all.push_back(level);
    return all;
}
