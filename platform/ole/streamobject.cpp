#include "platform/ole/elements.h"

#include <new>

namespace ole_internal {

StreamObject::StreamObject(std::shared_ptr<DocFile> doc, uint32_t entry, DWORD mode)
    : ComObject<IStream>(IID_IStream), m_doc(std::move(doc)), m_mode(mode)
{
    m_element.entry = entry;
    m_doc->Register(&m_element);
}

StreamObject::~StreamObject()
{
    m_doc->Unregister(&m_element);
}

HRESULT StreamObject::Usable() const
{
    return ElementUsable(*m_doc, m_element);
}

HRESULT StreamObject::BeginTransfer(const void* pv, ULONG* pcb, bool write) const
{
    if (pcb != nullptr)
        *pcb = 0;
    if (pv == nullptr)
        return STG_E_INVALIDPOINTER;
    HRESULT hr = Usable();
    if (FAILED(hr))
        return hr;
    bool allowed = write ? CanWrite(m_mode) && m_doc->Writable() : CanRead(m_mode);
    return allowed ? S_OK : STG_E_ACCESSDENIED;
}

HRESULT StreamObject::Read(void* pv, ULONG cb, ULONG* pcbRead)
{
    HRESULT hr = BeginTransfer(pv, pcbRead, false);
    if (FAILED(hr))
        return hr;
    uint32_t read = 0;
    hr = m_doc->Engine().ReadStream(m_element.entry, m_position, pv, cb, &read);
    m_position += read;
    if (pcbRead != nullptr)
        *pcbRead = read;
    return hr;
}

HRESULT StreamObject::Write(const void* pv, ULONG cb, ULONG* pcbWritten)
{
    HRESULT hr = BeginTransfer(pv, pcbWritten, true);
    if (FAILED(hr))
        return hr;
    try {
        hr = m_doc->Engine().WriteStream(m_element.entry, m_position, pv, cb);
    } catch (const std::bad_alloc&) {
        hr = STG_E_INSUFFICIENTMEMORY;
    }
    if (FAILED(hr))
        return hr;
    m_position += cb;
    if (pcbWritten != nullptr)
        *pcbWritten = cb;
    return S_OK;
}

HRESULT StreamObject::Seek(LARGE_INTEGER dlibMove, DWORD dwOrigin,
                           ULARGE_INTEGER* plibNewPosition)
{
    HRESULT hr = Usable();
    if (FAILED(hr))
        return hr;
    int64_t base;
    switch (dwOrigin) {
    case STREAM_SEEK_SET:
        base = 0;
        break;
    case STREAM_SEEK_CUR:
        base = static_cast<int64_t>(m_position);
        break;
    case STREAM_SEEK_END:
        base = static_cast<int64_t>(m_doc->Engine().Entry(m_element.entry).size);
        break;
    default:
        return STG_E_INVALIDFUNCTION;
    }
    // Positions stay within what a stream of this format can reach.
    const auto limit = static_cast<int64_t>(kMaxStreamSize);
    if (dlibMove.QuadPart > limit || dlibMove.QuadPart < -limit)
        return STG_E_INVALIDFUNCTION;
    int64_t target = base + dlibMove.QuadPart;
    if (target < 0 || target > limit)
        return STG_E_INVALIDFUNCTION;
    m_position = static_cast<uint64_t>(target);
    if (plibNewPosition != nullptr)
        plibNewPosition->QuadPart = m_position;
    return S_OK;
}

HRESULT StreamObject::SetSize(ULARGE_INTEGER libNewSize)
{
    HRESULT hr = Usable();
    if (FAILED(hr))
        return hr;
    if (!CanWrite(m_mode) || !m_doc->Writable())
        return STG_E_ACCESSDENIED;
    try {
        return m_doc->Engine().SetStreamSize(m_element.entry, libNewSize.QuadPart);
    } catch (const std::bad_alloc&) {
        return STG_E_INSUFFICIENTMEMORY;
    }
}

HRESULT StreamObject::Commit(DWORD)
{
    return Usable();
}

HRESULT StreamObject::Revert()
{
    return Usable();
}

HRESULT StreamObject::Stat(STATSTG* pstatstg, DWORD grfStatFlag)
{
    return StatElement(*m_doc, m_element, STGTY_STREAM, m_mode, nullptr, grfStatFlag, pstatstg);
}

} // namespace ole_internal
