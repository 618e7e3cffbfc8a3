// The global atom table: strings interned under 16-bit numbers (from 0xC000) that stay valid for
// the life of the process. Names compare without regard to case (code page 1252) and are at most
// 255 bytes. User-interface thread only.
#pragma once

#include "platform/system/types.h"

// The atom of the name, added when it is new. 0 for a null, empty or too long name, or when the
// table is full.
ATOM GlobalAddAtom(LPCSTR name);
// The atom of a name already in the table; 0 when it is not.
ATOM GlobalFindAtom(LPCSTR name);
// Copies the atom's name (as first added) into buffer, cut to size - 1 characters; answers the
// characters copied, 0 for an unknown atom.
UINT GlobalGetAtomName(ATOM atom, LPSTR buffer, int size);
