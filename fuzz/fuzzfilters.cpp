// A libFuzzer target per filter module: every input imported through the filter manager with
// the type of the module named by VISTELLE_FUZZ_FILTER_TYPE (see fuzzfilterimport.h).
#include "fuzz/fuzzfilterimport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    return FuzzPrepareFilters() ? 0 : 1;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    (void)FuzzImportWithFilter(VISTELLE_FUZZ_FILTER_TYPE, data, size);
    return 0;
}
