// A libFuzzer target over a reader that needs none of the program's set-up (the media clip
// readers, the hyphenation patterns): the reader named by VISTELLE_FUZZ_ALONE_READER. These
// targets link only the layer the reader lives in.
#include "fuzz/fuzzhyphen.h"
#include "fuzz/fuzzmedia.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    VISTELLE_FUZZ_ALONE_READER(data, size);
    return 0;
}
