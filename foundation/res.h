// The resource library and the shared string loader.
//
// Nearly every text, dialog template, menu, bitmap and cursor lives in the resource library
// "VistIntl". The application loads it at start-up and hands both module handles to the
// foundation; every shared module loads its resources from the resource instance and
// registers its window classes under the program instance.
#pragma once

#include "platform/system/types.h"

#include <string>

// Loads the resource library by name. On failure shows "Unable to load resource DLL \n<name>!"
// in a task-modal warning box captioned "Initialization Error" and returns null.
HINSTANCE ResLoadLibrary(LPCSTR fileName);

// The module handles set by the application right after loading the library.
void ResSetResourceInstance(HINSTANCE instance);
void ResSetProgramInstance(HINSTANCE instance);
HINSTANCE ResGetResourceInstance();
HINSTANCE ResGetProgramInstance();

// Loads string id (at most 255 characters; "" when missing) into the shared string ring and
// returns it. The ring's write position moves on by the length + 1 and returns to the start
// once it passes 2304, so a text stays intact only until more than 2304 further bytes were
// loaded: use it at once or copy it. Not locked; user-interface thread only.
LPSTR ResLoadString(UINT id);

// Writes a text of the resource library with each "%s" replaced by the next of the count
// arguments and "%%" by "%". The library is a separate file that a user may replace, so any
// other conversion, or more "%s" than arguments, is refused (-1) rather than handed to a
// printf-style formatter; otherwise the number of arguments used.
int ResFormatStrings(LPCSTR format, const std::string* args, int count, std::string* out);
