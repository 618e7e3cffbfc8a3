#include "document/media/soundframe.h"

#include "document/showdoc.h"
#include "foundation/res.h"
#include "foundation/worldrect.h"
#include "foundation/wtime.h"
#include "objects/drawenv.h"
#include "objects/sound/soundobject.h"
#include "platform/framework/archive.h"

IMPLEMENT_SERIAL(WSoundObjectFrame, CFrame, VERSIONABLE_SCHEMA | 1)

namespace {

// The default names a sound is given; such a sound is listed by number.
constexpr UINT kDefaultNames[] = {4012, 4013, 148};

} // namespace

WSoundObjectFrame::WSoundObjectFrame(WSoundObject* sound, const POINT* point) : m_pSound(sound)
{
    const POINT at = point ? *point : POINT{0, 0};
    const WorldRect rect{at.x - 2, at.y + 2, at.x, at.y};
    CFrame::SetRectAtTime(&rect, nullptr);
}

WSoundObjectFrame::WSoundObjectFrame(const WSoundObjectFrame& other)
    : CFrame(other), m_pSound(other.m_pSound ? other.m_pSound->Clone() : nullptr)
{
}

WSoundObjectFrame::~WSoundObjectFrame()
{
    delete m_pSound;
}

void WSoundObjectFrame::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << static_cast<const CObject*>(m_pSound);
    } else {
        auto* sound = static_cast<WSoundObject*>(ar.ReadHeldObject(RUNTIME_CLASS(WSoundObject)));
        delete m_pSound;
        m_pSound = sound;
    }
    CFrame::Serialize(ar);
}

void WSoundObjectFrame::SetName(const CString& name)
{
    if (m_pSound)
        m_pSound->SetName(name);
}

void WSoundObjectFrame::GetName(CString& out) const
{
    out.Empty();
    if (m_pSound)
        m_pSound->GetName(out);
}

void WSoundObjectFrame::GetDisplayName(CString& out, const CString& prefix, int number) const
{
    CString name;
    GetName(name);
    for (UINT id : kDefaultNames)
        if (name == ResLoadString(id)) {
            out.Format("%s %d", static_cast<LPCSTR>(prefix), number);
            return;
        }
    out = name;
}

int WSoundObjectFrame::SetRectAtTime(const WorldRect* rect, const WTime* time)
{
    CFrame::SetRectAtTime(rect, time);
    return 1;
}

int WSoundObjectFrame::Transform(const WAffineMatrix* matrix, const WTime* time)
{
    return CFrame::Transform(matrix, time) ? 1 : 0;
}

int WSoundObjectFrame::UpdateForTime(CDrawEnv* env)
{
    // Sounds play only while the presentation plays: moving the clock of an animation view
    // that is not playing steps the time forward as well, silently.
    const auto* pDoc = dynamic_cast<const CShowDoc*>(GetDocument());
    if (!IsVisible() || !env || !(env->m_nFlags & PlaySounds) || !pDoc || pDoc->IsPlaying() != 1)
        return 1;
    if (!m_pSound)
        return 0;
    const WTime* before = env->m_pFirstTime;
    const WTime* now = env->m_pTime;
    // Playback that stands still or runs backward plays no sound.
    if (!before || !now || !before->IsLess(*now))
        return 1;
    const WTime& start = *GetStartTime();
    const WTime& end = *GetEndTime();
    const bool insideBefore = start.IsLessOrEqual(*before) && before->IsLessOrEqual(end);
    const bool insideNow = start.IsLessOrEqual(*now) && now->IsLessOrEqual(end);
    if (before->GetTotalFrames() == 0 && start.GetTotalFrames() == 0) {
        m_pSound->Play(0);
    } else if (m_bArmed && insideBefore && insideNow) {
        m_bArmed = 0;
        const long long frames = now->GetTotalFrames() - start.GetTotalFrames();
        m_pSound->Play(static_cast<DWORD>(frames * 1000 / WTime::GetFrameRate()));
    } else if (insideNow && !insideBefore) {
        m_pSound->Play(0);
    } else if (insideBefore && !insideNow) {
        m_pSound->Stop();
    }
    return 1;
}

int WSoundObjectFrame::OnAnimEvent(int event, CDrawEnv*)
{
    switch (event) {
    case AnimEventStart:
    case AnimEventResume:
        m_bArmed = 1;
        m_nNotify = 0;
        break;
    case AnimEventStop:
        if (m_pSound)
            m_pSound->Stop();
        m_nNotify = 1;
        break;
    case AnimEventPause:
        if (m_pSound)
            m_pSound->Pause();
        m_nNotify = 0;
        break;
    default:
        break;
    }
    return 1;
}
