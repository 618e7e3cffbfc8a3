// The window classes of the shared controls, registered and unregistered together by the
// shared foundation's start and stop (the application installs these two with
// SharedSetControlClassHooks).
#pragma once

// Registers "TSL60_TabCtl", "TSL60_MoreBtn", "TSL60_UnitNumBox", "TSL60_Slider",
// "TSL60_ScrollSlider", "TSL60_Circle" and "TSL60_Arcball" in this order; the tab control,
// the scroll slider and the circle under the program's own instance, the others in the
// resource library. Stops at the first failure with 0, else 1.
int SharedRegisterControlClasses();
// Unregisters the same seven classes in the same order.
void SharedUnregisterControlClasses();
