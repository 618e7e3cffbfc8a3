// Helpers shared by the document model's files only.
#pragma once

#include "fills/fillmodule.h"
#include "foundation/worldrect.h"
#include "platform/system/types.h"

namespace document_internal {

// The rectangle with left <= right and top <= bottom, as the platform's rectangle functions
// take it.
inline RECT NormalizedRect(const WorldRect& rect)
{
    RECT r;
    r.left = rect.left < rect.right ? rect.left : rect.right;
    r.right = rect.left < rect.right ? rect.right : rect.left;
    r.top = rect.top < rect.bottom ? rect.top : rect.bottom;
    r.bottom = rect.top < rect.bottom ? rect.bottom : rect.top;
    return r;
}

// A normalised rectangle back in the world's y-up form (top >= bottom).
inline WorldRect YUpRect(const RECT& r)
{
    if (r.top < r.bottom)
        return WorldRect{r.left, r.bottom, r.right, r.top};
    return WorldRect{r.left, r.top, r.right, r.bottom};
}

// Joins rectangles by the platform's union, in which a rectangle of zero width or height is
// ignored; the first rectangle starts the union as it is. The union of nothing is (0, 0, 0, 0).
class RectUnion {
public:
    void Add(const WorldRect& rect);
    // In y-up form.
    WorldRect Result() const { return YUpRect(m_union); }

private:
    RECT m_union = {0, 0, 0, 0};
    bool m_bFirst = true;
};

// Opens the fill and outline load brackets for the lifetime of an archive operation and closes
// the ones it opened, also when the operation throws: each distinct attribute read meanwhile
// is interned once when the archive is complete.
class FillLoadBrackets {
public:
    FillLoadBrackets() : m_bOutlines(FillBeginLoadOutlines()), m_bFills(FillBeginLoadFills()) {}
    ~FillLoadBrackets()
    {
        if (m_bOutlines)
            FillEndLoadOutlines();
        if (m_bFills)
            FillEndLoadFills();
    }
    FillLoadBrackets(const FillLoadBrackets&) = delete;
    FillLoadBrackets& operator=(const FillLoadBrackets&) = delete;

private:
    BOOL m_bOutlines;
    BOOL m_bFills;
};

// Makes the archive the one whose full-colour pattern fills are stored with their tile images
// for the lifetime of the operation, when bKeep is set, and puts back the archive named before.
class TileImageArchive {
public:
    TileImageArchive(const CArchive& ar, bool bKeep)
        : m_bSet(bKeep), m_pBefore(bKeep ? FillSetTileImageArchive(&ar) : nullptr)
    {
    }
    ~TileImageArchive()
    {
        if (m_bSet)
            FillSetTileImageArchive(m_pBefore);
    }
    TileImageArchive(const TileImageArchive&) = delete;
    TileImageArchive& operator=(const TileImageArchive&) = delete;

private:
    bool m_bSet;
    const CArchive* m_pBefore;
};

} // namespace document_internal

class CArchive;
struct CRuntimeClass;
class CObject;
struct WOffsetScaleRecord;
class CDrawEnv;
class CFrame;
class WVistObject;

namespace document_internal {

// The rectangle with its width and height scaled about its top-left corner by the record's
// scale factors (10000000 = 1.0; a factor of exactly 1.0 leaves its extent alone), then moved
// by the record's offset: where the animation puts a frame's stored rectangle.
WorldRect ApplyOffsetScale(const WorldRect& rect, const WOffsetScaleRecord& record);

// Refuses (CArchiveException::badIndex) an owner read from a file that the object may not
// follow: one still being loaded, which encloses the object (its group, for instance) and
// would have its own notices passed back up to it for ever, or one whose owner chain leads
// back to the object, which would make every update recurse for ever.
void RequireSafeOwner(const WVistObject* pObject, const WVistObject* pOwner);

// The start of playback (animation event 1) for a visible frame: its snapshot is built and,
// in the high-quality mode, both transitions prepare.
void PrepareForPlayback(CFrame* pFrame, CDrawEnv* pEnv);

// The time step of a frame that draws as one picture (a draw-object frame, or a group drawn
// from its snapshot) from the environment's first time to its time: the animation
// invalidates what it moves, and when a transition shows another step, or the frame appears
// or goes, the frame's base rectangle at the first time is invalidated in the environment's
// window without erasing. nWithoutWindow is answered when the environment has no window or
// no render context; otherwise 1.
int UpdatePictureForTime(CFrame* pFrame, CDrawEnv* pEnv, int nWithoutWindow);

// A selected animated frame drawn at a time for an animation view that is stopped shows its
// motion path and keys, placed from its stored rectangle's corner.
void DrawMotionPathWhenEditing(CFrame* pFrame, CDrawEnv* pEnv, int bSelected);

} // namespace document_internal
