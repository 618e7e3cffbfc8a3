// A libFuzzer target over a media clip reader: the reader named by VISTELLE_FUZZ_MEDIA_READER.
// The media readers need none of the program's set-up, so these targets link only the media layer.
#include "fuzz/fuzzmedia.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    VISTELLE_FUZZ_MEDIA_READER(data, size);
    return 0;
}
