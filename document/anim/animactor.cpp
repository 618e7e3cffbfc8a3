#include "document/anim/animactor.h"

#include "foundation/wtime.h"
#include "platform/framework/archive.h"

IMPLEMENT_SERIAL(WAnimActor, WAnimObject, VERSIONABLE_SCHEMA | 1)

AnimPair WAnimActor::GetScaleAt(const WTime* pTime)
{
    if (IsAliveAt(pTime))
        return WAnimObject::GetScaleAt(pTime);
    // The table has entries only once a read built it; a table made stale by a later key is
    // read after rebuilding, so the first key's value is never an old one.
    WOrientation& track = OrientationRef();
    if (track.GetTableSize(WOrientation::TrackScale) > 0)
        return track.GetScaleAtFrame(0);
    return AnimPair{kFullScale, kFullScale};
}

BOOL WAnimActor::CopyFromActor(const CObject* pOther)
{
    if (!pOther)
        return FALSE;
    if (!pOther->IsKindOf(RUNTIME_CLASS(WAnimActor)))
        return TRUE;
    return WAnimObject::CopyFrom(pOther);
}

WAnimObject* WAnimActor::Clone() const
{
    auto* pCopy = static_cast<WAnimActor*>(GetRuntimeClass()->CreateObject());
    if (pCopy)
        pCopy->CopyFromActor(this);
    return pCopy;
}
