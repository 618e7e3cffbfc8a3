#include "tests/tools/editor/edittesthost.h"

#include "platform/framework/devicecontext.h"

CDC* TestEditHost::GetDeviceDC()
{
    auto* pDC = new CDC;
    pDC->CreateCompatibleDC(nullptr);
    return pDC;
}

void TestEditHost::WorldToDeviceRect(RECT* pRect)
{
    NormaliseRect(pRect);
}
