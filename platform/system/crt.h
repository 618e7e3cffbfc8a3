// The original platform's C run-time functions whose results the program relies on.
//
// The C library's own rand and srand produce another sequence, and declaring functions of the
// same names in the global namespace would clash with <cstdlib>. So they live in the namespace
// crt: program code calls crt::rand() and crt::srand(), or brings them in with a using
// declaration inside its own namespace or function.
#pragma once

namespace crt {

#define CRT_RAND_MAX 0x7FFF

// Seeds this thread's generator. A thread that never seeds starts as if seeded with 1.
void srand(unsigned int seed);

// The next value, 0..CRT_RAND_MAX, of this thread's linear congruential generator:
// seed = seed * 214013 + 2531011 (mod 2^32), result = (seed >> 16) & 0x7FFF.
int rand();

} // namespace crt
