// The hyphenation patterns for fuzzing: the language module's hyphenation database opened over
// one input as its pattern file, then asked for the break points of words of every kind.
#pragma once

#include <cstddef>
#include <cstdint>

// The input is the pattern file the hyphenation data file names; answers whether the database
// opened.
bool FuzzHyphenatePatterns(const uint8_t* data, size_t size);
