// A libFuzzer target: the reader named by VISTELLE_FUZZ_READER over every input.
#include "fuzz/fuzzreaders.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzPrepare();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    VISTELLE_FUZZ_READER(data, size);
    return 0;
}
