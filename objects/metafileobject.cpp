#include "objects/metafileobject.h"

#include "objects/contentrender.h"
#include "objects/drawenv.h"
#include "objects/rendercontext.h"
#include "platform/framework/archive.h"
#include "platform/framework/exceptions.h"
#include "platform/gdi/metafile.h"

#include <algorithm>
#include <vector>

IMPLEMENT_SERIAL(CMetafileObject, CDrawObject, VERSIONABLE_SCHEMA | 1)

namespace {

// Below this many square hundredths of a millimetre per byte a metafile counts as dense.
constexpr double kDenseAreaPerByte = 2000.0;

HENHMETAFILE copyOf(HENHMETAFILE metafile)
{
    if (!metafile)
        return nullptr;
    std::vector<BYTE> bytes(GetEnhMetaFileBits(metafile, 0, nullptr));
    if (bytes.empty() || GetEnhMetaFileBits(metafile, static_cast<UINT>(bytes.size()), bytes.data()) != bytes.size())
        return nullptr;
    return SetEnhMetaFileBits(static_cast<UINT>(bytes.size()), bytes.data());
}

} // namespace

CMetafileObject::CMetafileObject(const CMetafileObject& other)
    : CDrawObject(other), m_hMetafile(copyOf(other.m_hMetafile)), m_bounds(other.m_bounds)
{
}

CMetafileObject::~CMetafileObject()
{
    EndRecording();
    if (m_hMetafile)
        DeleteEnhMetaFile(m_hMetafile);
}

HDC CMetafileObject::BeginRecording(LONG left, LONG top, LONG right, LONG bottom)
{
    m_bounds = RECT{std::min(left, right), std::min(top, bottom), std::max(left, right), std::max(top, bottom)};
    // A recording still open is thrown away for the new one.
    if (m_hRecorder) {
        if (HENHMETAFILE unfinished = CloseEnhMetaFile(m_hRecorder))
            DeleteEnhMetaFile(unfinished);
    }
    m_hRecorder = CreateEnhMetaFile(nullptr, nullptr, &m_bounds, nullptr);
    return m_hRecorder;
}

void CMetafileObject::EndRecording()
{
    if (!m_hRecorder)
        return;
    HENHMETAFILE metafile = CloseEnhMetaFile(m_hRecorder);
    m_hRecorder = nullptr;
    if (m_hMetafile)
        DeleteEnhMetaFile(m_hMetafile);
    m_hMetafile = metafile;
}

UINT CMetafileObject::GetDataSize() const
{
    return m_hMetafile ? GetEnhMetaFileBits(m_hMetafile, 0, nullptr) : 0;
}

void CMetafileObject::Serialize(CArchive& ar)
{
    CDrawObject::Serialize(ar);
    if (ar.IsStoring()) {
        ar << m_bounds.left << m_bounds.top << m_bounds.right << m_bounds.bottom;
        std::vector<BYTE> bytes(GetDataSize());
        // Bits that cannot be had are stored as no metafile.
        if (!bytes.empty() && GetEnhMetaFileBits(m_hMetafile, static_cast<UINT>(bytes.size()), bytes.data()) != bytes.size())
            bytes.clear();
        ar << static_cast<LONG>(bytes.size());
        if (!bytes.empty())
            ar.Write(bytes.data(), static_cast<UINT>(bytes.size()));
        return;
    }
    RECT bounds;
    LONG size = 0;
    ar >> bounds.left >> bounds.top >> bounds.right >> bounds.bottom >> size;
    if (size < 0)
        AfxThrowArchiveException(CArchiveException::badIndex);
    HENHMETAFILE metafile = nullptr;
    if (size > 0) {
        ar.EnsureAvailable(static_cast<ULONGLONG>(size));
        std::vector<BYTE> bytes(static_cast<size_t>(size));
        if (ar.Read(bytes.data(), static_cast<UINT>(size)) != static_cast<UINT>(size))
            AfxThrowArchiveException(CArchiveException::endOfFile);
        metafile = SetEnhMetaFileBits(static_cast<UINT>(size), bytes.data());
        if (!metafile)
            AfxThrowArchiveException(CArchiveException::generic);
    }
    EndRecording();
    if (m_hMetafile)
        DeleteEnhMetaFile(m_hMetafile);
    m_hMetafile = metafile;
    m_bounds = bounds;
}

int CMetafileObject::Draw(CDrawEnv* pEnv)
{
    if (!m_hMetafile || !pEnv || !pEnv->m_pRect || !pEnv->m_pRenderContext)
        return 1;
    HDC hdc = pEnv->m_pRenderContext->GetDC();
    if (!hdc)
        return 1;
    // The render context's device context stays one to one: the rectangle in device units is
    // its logical rectangle.
    const RECT device = pEnv->ToDevice(*pEnv->m_pRect);
    PlayEnhMetaFile(hdc, m_hMetafile, &device);
    return 1;
}

WBitmapObject* CMetafileObject::RenderToMask(CDrawEnv* pEnv, const RECT* pDeviceRect)
{
    return RenderPictureToTwoPassMask(pEnv, pDeviceRect, [this](CDrawEnv* pInto) { Draw(pInto); });
}

BOOL CMetafileObject::IsDense() const
{
    const UINT size = GetDataSize();
    if (!size)
        return FALSE;
    const double area = static_cast<double>(m_bounds.right - m_bounds.left) * (m_bounds.bottom - m_bounds.top);
    return area / size < kDenseAreaPerByte;
}
