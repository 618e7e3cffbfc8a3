#include "animation/animoption.h"

namespace {

int& optionFlag()
{
    static int bFlag = 1;
    return bFlag;
}

} // namespace

int AnimGetOptionFlag()
{
    return optionFlag();
}

void AnimSetOptionFlag(int bFlag)
{
    optionFlag() = bFlag;
}
