// Class look-up for the window system and for the standard controls and dialogs built on it.
#pragma once

#include "platform/window/winuser.h"

#include <string>

namespace platform {

struct WndClassRec;

// The class CreateWindowEx uses for (instance, name): the module's own class, else a global or
// system class, else any class of that name.
WndClassRec* WndFindClass(HINSTANCE instance, LPCSTR className);

// Registers one of the window system's own classes (standard controls, dialogs, message
// boxes): found from every module and never unregistered.
ATOM WndRegisterSystemClass(const WNDCLASSEX& wc);

// The string atom of `name` (0xC000 and up), shared by class names and registered messages;
// names compare without case.
ATOM WndAddAtom(LPCSTR name);
// The name of a string atom; false for an atom that was never added.
bool WndAtomName(ATOM atom, std::string* name);

} // namespace platform
