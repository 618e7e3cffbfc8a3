// The bytes of colour profile libraries, for tests that write one: RIFF chunks and the library
// header.
#pragma once

#include "platform/system/types.h"

#include <cstdint>
#include <string>

namespace colourtest {

// RIFF building blocks for profile libraries: a chunk (data padded to an even size) and the
// outer "RIFF" chunk of a form type.
std::string le32(uint32_t value);
std::string riffChunk(const std::string& id, const std::string& data);
std::string riffFile(const std::string& form, const std::string& body);
// A 120-byte library header with the two descriptions, the flag bytes 89 and 90 and the kind.
std::string profileHeader(const std::string& first, const std::string& second, BYTE display, BYTE conversion,
                          uint32_t kind);

} // namespace colourtest
