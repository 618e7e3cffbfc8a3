// The arcball with its orientation and preview ring, and the window class that makes one for
// every window.
#include "controls/arcballnum.h"

#include "foundation/res.h"
#include "platform/framework/app.h"
#include "platform/framework/msgmap.h"

IMPLEMENT_DYNAMIC(CArcballRTN, CArcball)

BEGIN_MESSAGE_MAP(CArcballRTN, CArcball)
    ON_MESSAGE(ARCM_ORIENTATION, OnOrientation)
    ON_WM_ENABLE()
END_MESSAGE_MAP()

namespace {

// The class's procedure: the first message of a window makes its object, which takes the
// window over; the framework's procedure handles everything from then on.
LRESULT CALLBACK arcballWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    CArcballRTN* arcball = new CArcballRTN;
    arcball->AttachAndSubclass(hWnd);
    arcball->m_pfnSuper = &::DefWindowProc;
    return AfxWndProc(hWnd, message, wParam, lParam);
}

} // namespace

ATOM ArcballRegisterClass()
{
    HINSTANCE hInstance = ResGetResourceInstance();
    WNDCLASS wc{};
    if (::GetClassInfo(hInstance, kArcballClassName, &wc))
        return wc.lpfnWndProc == &arcballWndProc ? TRUE : FALSE;
    wc = WNDCLASS{};
    wc.style = CS_PARENTDC | CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = &arcballWndProc;
    wc.hInstance = hInstance;
    wc.lpszClassName = kArcballClassName;
    return ::RegisterClass(&wc);
}

BOOL ArcballUnregisterClass()
{
    return ::UnregisterClass(kArcballClassName, ResGetResourceInstance());
}

CArcballRTN::CArcballRTN()
{
    m_lights.ambient.SetColour(RGB(96, 96, 96));
    m_lights.directional.SetColour(RGB(160, 160, 160));
    m_lights.directional.SetDirection({-0.57735, 0.57735, 0.57735});
    Reset();
}

void CArcballRTN::Reset()
{
    m_orientation.SetIdentity();
    m_previewRing.Setup(kRingEdge);
    m_previewRing.Shade(m_lights);
}

void CArcballRTN::ApplyRotation(const WQuaternion& q)
{
    m_orientation = WQuaternion::Multiply(q, m_orientation);
    m_previewRing.Rotate(q);
    m_previewRing.Shade(m_lights);
    notify(ARCN_ORIENTATION);
}

void CArcballRTN::OnDragBegin(const WVector3&)
{
    m_startOrientation = m_orientation;
    m_startRing.CopyFrom(m_previewRing);
}

void CArcballRTN::OnDragUpdate(const WQuaternion& dragRotation)
{
    m_previewRing.CopyFrom(m_startRing);
    m_previewRing.Rotate(dragRotation);
    m_previewRing.Shade(m_lights);
}

void CArcballRTN::OnDragEnd(const WVector3&, const WQuaternion& dragRotation)
{
    m_orientation = m_startOrientation;
    m_previewRing.CopyFrom(m_startRing);
    ApplyRotation(dragRotation);
}

void CArcballRTN::DrawContent(CDC* dc, const WBallMapping& mapping)
{
    m_previewRing.Draw(dc, mapping);
}

LRESULT CArcballRTN::OnOrientation(WPARAM wParam, LPARAM lParam)
{
    auto* values = reinterpret_cast<double*>(lParam);
    switch (wParam) {
    case ARCW_RESET:
        Reset();
        return 1;
    case ARCW_SET:
        if (values == nullptr)
            return 0;
        Reset();
        ApplyRotation({values[0], values[1], values[2], values[3]});
        return 1;
    case ARCW_GET:
        if (values == nullptr)
            return 0;
        values[0] = m_orientation.x;
        values[1] = m_orientation.y;
        values[2] = m_orientation.z;
        values[3] = m_orientation.w;
        return 1;
    default:
        return 0;
    }
}

void CArcballRTN::OnEnable(BOOL bEnable)
{
    if (bEnable) {
        m_previewRing.SetColours(RGB(255, 0, 0), RGB(0, 0, 255));
    } else {
        const ArcballResources& resources = ArcballGetResources();
        m_previewRing.SetColours(resources.highlight, resources.shadow);
    }
    m_previewRing.Shade(m_lights);
    CArcball::OnEnable(bEnable);
}
