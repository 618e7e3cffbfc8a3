// The original platform's C run-time random generator, one state per thread as its
// multi-threaded run-time keeps it.
#include "platform/system/crt.h"

#include <cstdint>

namespace {
thread_local uint32_t t_randSeed = 1;
}

namespace crt {

void srand(unsigned int seed)
{
    t_randSeed = seed;
}

int rand()
{
    t_randSeed = t_randSeed * 214013u + 2531011u;
    return static_cast<int>((t_randSeed >> 16) & CRT_RAND_MAX);
}

} // namespace crt
