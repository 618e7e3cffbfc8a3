#include "document/ownerlink.h"

#include "document/frame.h"
#include "document/frameselection.h"
#include "document/matrix.h"
#include "document/pages_internal.h"
#include "foundation/affine.h"
#include "graphics/affinematrix.h"

#include <limits>

namespace {

CFrame* asOwnerFrame(WObject* pObject)
{
    if (pObject && pObject->IsKindOf(RUNTIME_CLASS(CFrame)) &&
        static_cast<CFrame*>(pObject)->IsKind(KindFrame))
        return static_cast<CFrame*>(pObject);
    return nullptr;
}

// Rectangles and corners come from stored frames: a damaged file may hold coordinates whose
// differences and products leave the LONG range, so they saturate instead.
LONG saturated(double value)
{
    if (!(value > double(std::numeric_limits<LONG>::min())))
        return value < 0 ? std::numeric_limits<LONG>::min() : 0;
    if (value >= double(std::numeric_limits<LONG>::max()))
        return std::numeric_limits<LONG>::max();
    return static_cast<LONG>(value);
}

LONG difference(LONG a, LONG b)
{
    return saturated(double(a) - double(b));
}

SIZE sizeOfRect(const WorldRect& rect)
{
    return SIZE{difference(rect.right, rect.left), difference(rect.bottom, rect.top)};
}

WAffineMatrix translation(LONG dx, LONG dy)
{
    WAffineMatrix matrix;
    matrix.Translate(dx, dy);
    return matrix;
}

WAffineMatrix scaling(float sx, float sy, POINT about)
{
    WAffineMatrix matrix;
    matrix.ScaleAbout(sx, sy, about.x, about.y);
    return matrix;
}

// The frame follows its owner's presence: key 0 is set, or it has no content of its own.
bool followsPresence(CFrame* pFrame)
{
    return pFrame->FindAttribute(WVistObject::KeyPresence) || !pFrame->HasContent();
}

} // namespace

int TransformByTransaction(CFrame* pFrame, const WAffineMatrix& matrix)
{
    if (!pFrame)
        return 0;
    CFrameSelection* pFrames = new CFrameSelection;
    pFrames->Select(pFrame, 0, 1, 1);
    CMatrix held;
    held.GetMatrix().Assign(matrix);
    pages_internal::TransformInOpenStep(pFrames, pages_internal::ShowDocOf(pFrame), held);
    pFrames->Release();
    return 1;
}

int SnapToOwnerFrame(CFrame* pFrame, CFrame* pSource)
{
    WObject* pOwner = pFrame->GetOwner();
    // The frame's own owner stays linked (and alive) while it follows the source for a moment.
    AddReference(pOwner);
    DWORD nPosition = pFrame->FindAttribute(WVistObject::KeyPosition);
    DWORD nSize = pFrame->FindAttribute(WVistObject::KeySize);
    pFrame->SetOwner(pSource);
    pFrame->SetAttributeValue(WVistObject::KeyPosition, 1);
    pFrame->ApplyOneOwnerAttribute(WVistObject::KeyPosition, 0);
    pFrame->SetAttributeValue(WVistObject::KeySize, 1);
    pFrame->ApplyOneOwnerAttribute(WVistObject::KeySize, 0);
    pFrame->SetVisible(pSource->IsVisible());
    pFrame->SetAttributeValue(WVistObject::KeyPosition, nPosition);
    pFrame->SetAttributeValue(WVistObject::KeySize, nSize);
    pFrame->SetOwner(pOwner);
    if (pOwner)
        pOwner->Release();
    return 1;
}

// ---------------------------------------------------------------------------------------------
// CFrame's side of the links

int CFrame::SetOwner(WObject* pNewOwner)
{
    if (pNewOwner != GetOwner()) {
        if (CFrame* pOwner = asOwnerFrame(pNewOwner)) {
            WAffineMatrix matrix;
            pOwner->GetMatrix(&matrix);
            m_nOwnerRotation = MatGetRotation(&matrix.GetElements());
            pOwner->GetTopLeftAtTime(&m_ownerTopLeft, nullptr);
            m_ownerSize = sizeOfRect(pOwner->RectAt(nullptr));
        }
    }
    return WVistObject::SetOwner(pNewOwner);
}

int CFrame::ApplyOwnerAttribute(DWORD key, int bRelative)
{
    CFrame* pOwner = asOwnerFrame(GetOwner());
    if (!pOwner || (key != KeyPosition && key != KeySize))
        return 1;
    WorldRect owner = pOwner->RectAt(nullptr);
    POINT ownerTopLeft = {owner.left, owner.top};
    SIZE ownerSize = sizeOfRect(owner);
    WorldRect own = RectAt(nullptr);
    int bPosition = FindAttribute(KeyPosition) != 0;
    int bSize = FindAttribute(KeySize) != 0;
    float sx = 1.0f, sy = 1.0f;

    if (bRelative) {
        if (m_ownerSize.cx != 0)
            sx = static_cast<float>(static_cast<double>(ownerSize.cx) / m_ownerSize.cx);
        if (m_ownerSize.cy != 0)
            sy = static_cast<float>(static_cast<double>(ownerSize.cy) / m_ownerSize.cy);
        if (bSize && (sx != 1.0f || sy != 1.0f)) {
            POINT corner = {own.left, own.top};
            if (bPosition) {
                LONG nOffsetX = difference(own.left, m_ownerTopLeft.x);
                LONG nOffsetY = difference(own.top, m_ownerTopLeft.y);
                double fx = nOffsetX && m_ownerSize.cx ? double(nOffsetX) / m_ownerSize.cx : 0.0;
                double fy = nOffsetY && m_ownerSize.cy ? double(nOffsetY) / m_ownerSize.cy : 0.0;
                // The share of the owner's size is cut to whole units before it is added, so
                // that a frame left of the origin lands where one right of it would.
                POINT moved = {saturated(double(owner.left) + saturated(ownerSize.cx * fx)),
                               saturated(double(owner.top) + saturated(ownerSize.cy * fy))};
                if (moved.x != corner.x || moved.y != corner.y)
                    TransformByTransaction(this, translation(difference(moved.x, corner.x),
                                                             difference(moved.y, corner.y)));
                corner = moved;
            }
            TransformByTransaction(this, scaling(sx, sy, corner));
        } else if (bPosition) {
            LONG dx = difference(ownerTopLeft.x, m_ownerTopLeft.x);
            LONG dy = difference(ownerTopLeft.y, m_ownerTopLeft.y);
            if (dx || dy)
                TransformByTransaction(this, translation(dx, dy));
        }
    } else {
        if (bPosition) {
            LONG dx = difference(ownerTopLeft.x, own.left), dy = difference(ownerTopLeft.y, own.top);
            if (dx || dy)
                TransformByTransaction(this, translation(dx, dy));
        }
        if (bSize) {
            WorldRect moved = RectAt(nullptr);
            SIZE size = sizeOfRect(moved);
            sx = size.cx ? static_cast<float>(double(ownerSize.cx) / size.cx) : 1.0f;
            sy = size.cy ? static_cast<float>(double(ownerSize.cy) / size.cy) : 1.0f;
            if (sx != 1.0f || sy != 1.0f)
                TransformByTransaction(this, scaling(sx, sy, POINT{moved.left, moved.top}));
        }
    }
    m_ownerSize = ownerSize;
    m_ownerTopLeft = ownerTopLeft;
    return 1;
}

void CFrame::OnNotifyWithData(WObject* pSender, int nPhase, int nChange, void* pData)
{
    WObject* pOrigin = OriginOf(pData);
    CFrame* pOwner = asOwnerFrame(GetOwner());
    if (pOrigin && pOrigin == GetOwner()) {
        if (nChange == ChangeFrameRemoving && nPhase == PhaseBefore) {
            if (followsPresence(this) && m_nNotify)
                NotifyObservers(PhaseBefore, ChangeFrameRemoving, pOrigin);
        } else if (nChange == ChangeFrameAttribute && nPhase == PhaseAfter) {
            if (pOwner && !pOwner->IsVisible() && followsPresence(this)) {
                if (m_nNotify)
                    NotifyObservers(PhaseBefore, ChangeFrameRemoving, pOrigin);
            } else if (m_nNotify) {
                NotifyObservers(PhaseAfter, ChangeFrameAttribute, static_cast<WObject*>(this));
            }
        }
    }
    WVistObject::OnNotifyWithData(pSender, nPhase, nChange, pData);
}
