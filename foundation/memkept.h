// Memory handles a module keeps in process-wide state from one call to the next.
//
// Closing the memory manager's last level frees every block and numbers handles afresh, so a
// handle kept from before that close may name another caller's block: reading it reads that
// block, freeing it frees that block. A module that keeps handles across levels holds them in a
// MemKept, which forgets them (without freeing anything) once the level they were made in has
// closed; the module then finds its state as if nothing had been made yet.
#pragma once

#include "foundation/mem.h"

template <class Handles>
class MemKept {
public:
    // The module's handles, emptied first when they belong to a closed level.
    Handles& Get()
    {
        const DWORD now = MemGeneration();
        if (m_generation != now) {
            m_handles = Handles{};
            m_generation = now;
        }
        return m_handles;
    }

private:
    Handles m_handles{};
    DWORD m_generation = MemGeneration();
};
