// What the settings batch asks of the profile and registry modules.
#pragma once

namespace platform {

// Write the files changed while the batch was open and forget them; false with the last error
// when one could not be written.
bool ProfileWritePending();
bool RegistryWritePending();

} // namespace platform
