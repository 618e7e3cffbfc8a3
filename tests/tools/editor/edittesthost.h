// A host of the graphic editor for tests without a window: device and world coordinates are the
// same, capture is a flag, device contexts are memory DCs, and the prompts and snaps it is asked
// for are counted.
#pragma once

#include "tools/editor/edittool.h"

#include <string>

class TestEditHost : public WEditHost {
public:
    TestEditHost() : WEditHost(nullptr, nullptr) {}
    void GetClientRect(RECT* pRect) override { *pRect = RECT{0, 0, 640, 480}; }
    int HasCapture() override { return m_bCapture; }
    int SetCapture() override
    {
        const int bHad = m_bCapture;
        m_bCapture = 1;
        return bHad;
    }
    CDC* GetDeviceDC() override;
    void ClientToScreenRect(RECT* /*pRect*/) override {}
    void ClientToScreenPoint(POINT* /*pPoint*/) override {}
    void DeviceToWorldRect(RECT* /*pRect*/) override {}
    void DeviceToWorldPoint(POINT* /*pPoint*/) override {}
    void WorldToDevicePoint(POINT* /*pPoint*/) override {}
    void WorldToDeviceRect(RECT* pRect) override;
    void SnapDevicePoint(POINT* /*pPoint*/) override { ++m_nSnaps; }
    void SetPrompt(const char* pText) override { m_prompt = pText; }

    int m_bCapture = 0;
    int m_nSnaps = 0;
    std::string m_prompt;
};
