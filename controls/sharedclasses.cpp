#include "controls/sharedclasses.h"

#include "controls/arcballnum.h"
#include "controls/circle.h"
#include "controls/morebtn.h"
#include "controls/scrollslider.h"
#include "controls/slider.h"
#include "controls/tabcontrol.h"
#include "controls/unitnumbox.h"
#include "foundation/res.h"

int SharedRegisterControlClasses()
{
    HINSTANCE program = ResGetProgramInstance();
    return TabCtlRegister(program) && MoreBtnRegister() && UnitNumBoxRegister() && SliderRegister() &&
                   ScrollSliderRegister(program) && CircleRegister(program) && ArcballRegisterClass()
               ? 1
               : 0;
}

void SharedUnregisterControlClasses()
{
    HINSTANCE program = ResGetProgramInstance();
    TabCtlUnregister(program);
    MoreBtnUnregister(ResGetResourceInstance());
    UnitNumBoxUnregister();
    SliderUnregister();
    ScrollSliderUnregister(program);
    CircleUnregister(program);
    ArcballUnregisterClass();
}
