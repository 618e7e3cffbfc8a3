// A failure of the memory manager on purpose, so that tests reach the out-of-memory paths of
// its callers. Kept apart from mem.h, which nearly every source includes.
#pragma once

// The nth MemAlloc or MemReAlloc from now (1 the next one) fails, once, as running out of
// memory would. 0 cancels a failure still pending; closing the last level cancels it too.
void MemFailAllocation(int nth);
