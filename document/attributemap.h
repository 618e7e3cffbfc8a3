// WAttributeMap: the serialisable map from a 32-bit attribute key to a 32-bit value that every
// page object keeps to say which of its attributes follow its owner (keys 0 presence,
// 1 position, 2 size, 3 fill, 4 outline; value 1 follow, 0 do not).
#pragma once

#include "platform/framework/maps.h"
#include "platform/framework/object.h"

namespace platform {
// Keys sharing their bits above the lowest four share a bucket.
inline UINT HashAttributeKey(DWORD key)
{
    return key >> 4;
}
} // namespace platform

// Iteration visits the buckets in order and each chain from its most recent insertion; SetAt
// inserts a key at the head of its bucket's chain or overwrites its value.
class WAttributeMap
    : public CObject,
      public platform::FrameworkMap<DWORD, DWORD, DWORD, platform::HashAttributeKey> {
    DECLARE_SERIAL(WAttributeMap)
public:
    WAttributeMap() = default;
    // Inserts the other map's entries in its iteration order.
    WAttributeMap(const WAttributeMap& other);
    WAttributeMap& operator=(const WAttributeMap&) = delete;

    // A 16-bit entry count, then each key and value as two 32-bit values in iteration order.
    // Loading keeps that order (a key stored twice takes its later value), so a map loaded
    // and stored again gives the same bytes.
    void Serialize(CArchive& ar) override;
};
