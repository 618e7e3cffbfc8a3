// The use-counted start and stop of the shared foundation, called by the main frame and by the
// modules that need the foundation on their own (print engine, fills, colour).
#pragma once

// Starts the foundation for one more user. The first call opens a memory-manager level, makes
// the shared brushes and dialog fonts, loads the error report's texts, plugs in the progress
// dialog, creates the button-bitmap cache of the resource library, starts the busy cursor and
// registers the common controls; later calls only count. Returns 1 on success, 0 when a step
// failed (the count is then unchanged, the steps done stay done, and the next call starts
// again from the first step).
int SharedStartup();

// Ends one user's start; the last one stops the modules in the reverse order of their start:
// the busy cursor, the button-bitmap cache, the progress dialog, the brushes and fonts, and
// the memory-manager level (which frees every block still registered). Harmless when the
// foundation is not started.
void SharedShutdown();

// The window classes of the shared controls live above the foundation: the application hands
// their registration and unregistration to the foundation before the first start. The first
// start registers them (a failure ends it with 0); the last stop unregisters them. Null hooks
// (the default) register nothing.
typedef int (*SharedRegisterProc)();
typedef void (*SharedUnregisterProc)();
void SharedSetControlClassHooks(SharedRegisterProc registerClasses, SharedUnregisterProc unregisterClasses);
