// The use-counted start and stop of the shared foundation, called by the main frame and by the
// modules that need the foundation on their own (print engine, fills, colour).
#pragma once

// Starts the foundation for one more user: the first call opens a memory-manager level and
// loads the error report's texts; later calls only count. Returns 1 on success, 0 when a step
// failed (the count is then unchanged and the next call starts again from the first step).
int SharedStartup();

// Ends one user's start; the last one stops the modules in the reverse order of their start
// (closing the memory-manager level frees every block still registered). Harmless when the
// foundation is not started.
void SharedShutdown();
