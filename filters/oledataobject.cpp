// The generic data object the program offers data through, rendered when a reader asks, and the
// enumerator of its formats.
#include "filters/oleformats.h"

#include "platform/ole/comobject.h"
#include "platform/system/globalmem.h"

#include <cstring>
#include <vector>

namespace {

int& liveEnumerators()
{
    static int count = 0;
    return count;
}

// A copy of a format description; its target device is copied too (by its own size).
FORMATETC copyDescription(const FORMATETC& from)
{
    FORMATETC copy = from;
    copy.ptd = nullptr;
    if (from.ptd && from.ptd->tdSize >= sizeof(DWORD)) {
        auto* device = static_cast<DVTARGETDEVICE*>(::operator new(from.ptd->tdSize));
        std::memcpy(device, from.ptd, from.ptd->tdSize);
        copy.ptd = device;
    }
    return copy;
}

class FormatEnumerator : public ole_internal::ComObject<IEnumFORMATETC> {
public:
    FormatEnumerator(const std::vector<FORMATETC>& formats, ULONG index)
        : ComObject(IID_IEnumFORMATETC), m_index(index)
    {
        for (const FORMATETC& format : formats)
            m_formats.push_back(copyDescription(format));
        ++liveEnumerators();
    }
    // Answers the count it had before; callers use the answer for nothing but tracing.
    ULONG AddRef() override { return ComObject::AddRef() - 1; }
    HRESULT Next(ULONG celt, FORMATETC* rgelt, ULONG* pceltFetched) override
    {
        if (!rgelt)
            return E_INVALIDARG;
        ULONG copied = 0;
        while (copied < celt && m_index < m_formats.size())
            rgelt[copied++] = copyDescription(m_formats[m_index++]);
        if (pceltFetched)
            *pceltFetched = copied;
        return copied == celt ? S_OK : S_FALSE;
    }
    HRESULT Skip(ULONG celt) override
    {
        const ULONG left = static_cast<ULONG>(m_formats.size()) - m_index;
        m_index += celt < left ? celt : left;
        return celt <= left ? S_OK : S_FALSE;
    }
    HRESULT Reset() override
    {
        m_index = 0;
        return S_OK;
    }
    HRESULT Clone(IEnumFORMATETC** ppEnum) override
    {
        if (!ppEnum)
            return E_INVALIDARG;
        *ppEnum = new FormatEnumerator(m_formats, m_index);
        return S_OK;
    }

private:
    ~FormatEnumerator() override
    {
        for (FORMATETC& format : m_formats)
            ::operator delete(format.ptd);
        --liveEnumerators();
    }
    ULONG m_index;
    std::vector<FORMATETC> m_formats;
};

class RenderedDataObject : public ole_internal::ComObject<IDataObject> {
public:
    RenderedDataObject(const UINT* formats, int count, void* userData, OleRenderProc render)
        : ComObject(IID_IDataObject), m_userData(userData), m_render(render)
    {
        for (int i = 0; i < count; ++i) {
            FORMATETC format;
            format.cfFormat = static_cast<CLIPFORMAT>(formats[i]);
            m_formats.push_back(format);
        }
    }
    HRESULT GetData(const FORMATETC* pFormatetc, STGMEDIUM* pMedium) override
    {
        if (!pMedium)
            return QueryGetData(pFormatetc);
        *pMedium = STGMEDIUM();
        if (!pFormatetc || !m_userData || m_formats.empty())
            return DV_E_FORMATETC;
        for (const FORMATETC& format : m_formats) {
            if (format.cfFormat != pFormatetc->cfFormat)
                continue;
            int keep = 1;
            HGLOBAL hData = m_render(0, format.cfFormat, m_userData, &keep);
            if (!hData)
                return E_OUTOFMEMORY;
            pMedium->tymed = format.tymed;
            pMedium->hData = hData;
            // Data the renderer keeps is lent: the medium's release gives this object back.
            if (!keep) {
                AddRef();
                pMedium->pUnkForRelease = this;
            }
            return S_OK;
        }
        return DV_E_FORMATETC;
    }
    // Only the format is compared: the aspect and the medium asked for are not.
    HRESULT QueryGetData(const FORMATETC* pFormatetc) override
    {
        if (pFormatetc)
            for (const FORMATETC& format : m_formats)
                if (format.cfFormat == pFormatetc->cfFormat)
                    return S_OK;
        return DV_E_FORMATETC;
    }
    HRESULT SetData(CLIPFORMAT, HGLOBAL, BOOL) override { return E_NOTIMPL; }
    HRESULT EnumFormatEtc(DWORD dwDirection, IEnumFORMATETC** ppEnum) override
    {
        if (!ppEnum)
            return E_INVALIDARG;
        *ppEnum = nullptr;
        if (dwDirection != DATADIR_GET)
            return E_FAIL;
        *ppEnum = new FormatEnumerator(m_formats, 0);
        return S_OK;
    }

private:
    // The last reference went: the renderer hears that its data is offered no more.
    ~RenderedDataObject() override
    {
        int keep = 0;
        if (m_userData && m_render)
            m_render(1, 0, m_userData, &keep);
    }
    std::vector<FORMATETC> m_formats;
    void* m_userData;
    OleRenderProc m_render;
};

} // namespace

IDataObject* OleCreateDataObject(const UINT* formats, int count, void* userData, OleRenderProc render)
{
    if (!render || count < 0 || (count > 0 && !formats))
        return nullptr;
    return new RenderedDataObject(formats, count, userData, render);
}

int OleLiveFormatEnumerators()
{
    return liveEnumerators();
}
