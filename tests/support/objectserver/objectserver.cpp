// The tests' object server module (objectserver.h).
#include "tests/support/objectserver/objectserver.h"

#include "platform/gdi/gdi.h"
#include "platform/gdi/metafile.h"
#include "platform/system/globalmem.h"
#include "platform/system/registry.h"
#include "platform/window/clipboard.h"
#include "platform/window/menu.h"
#include "platform/window/window.h"
#include "platform/window/winuser.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

using namespace test_server;

namespace {

Stats g_stats;

constexpr char kDataStream[] = "TestData";
constexpr char kWindowClass[] = "TestServerPicture";
constexpr char kToolClass[] = "TestServerTools";

void recordVerb(LONG verb)
{
    if (g_stats.verbCount == 16) {
        std::memmove(g_stats.verbs, g_stats.verbs + 1, sizeof(int) * 15);
        --g_stats.verbCount;
    }
    g_stats.verbs[g_stats.verbCount++] = static_cast<int>(verb);
}

int classKind(REFCLSID clsid)
{
    if (clsid == kPictureClass)
        return 0;
    if (clsid == kNoteClass)
        return 1;
    if (clsid == kChartClass)
        return 2;
    if (clsid == kMapClass)
        return 3;
    return -1;
}

void paintPicture(HDC hdc, const RECT& r, int colour)
{
    HBRUSH fill = CreateSolidBrush(kColours[colour % kColourCount]);
    HGDIOBJ oldBrush = SelectObject(hdc, fill);
    Rectangle(hdc, r.left, r.top, r.right, r.bottom);
    HBRUSH white = CreateSolidBrush(0x00FFFFFF);
    SelectObject(hdc, white);
    const LONG dx = (r.right - r.left) / 4, dy = (r.bottom - r.top) / 4;
    Ellipse(hdc, r.left + dx, r.top + dy, r.right - dx, r.bottom - dy);
    SelectObject(hdc, oldBrush);
    DeleteObject(fill);
    DeleteObject(white);
}

class PictureObject;
LRESULT CALLBACK pictureWndProc(HWND, UINT, WPARAM, LPARAM);

class PictureObject : public IOleObject,
                      public IPersistStorage,
                      public IPersistFile,
                      public IViewObject,
                      public IOleInPlaceObject,
                      public IDispatch,
                      public IDataObject {
public:
    explicit PictureObject(int kind) : m_kind(kind) { ++g_stats.objectsAlive; }

    HRESULT QueryInterface(REFIID riid, void** ppv) override
    {
        if (!ppv)
            return E_POINTER;
        *ppv = nullptr;
        if (riid == IID_IUnknown || riid == IID_IOleObject)
            *ppv = static_cast<IOleObject*>(this);
        else if (riid == IID_IPersistStorage)
            *ppv = static_cast<IPersistStorage*>(this);
        else if (riid == IID_IPersistFile)
            *ppv = static_cast<IPersistFile*>(this);
        else if (riid == IID_IViewObject)
            *ppv = static_cast<IViewObject*>(this);
        else if (riid == IID_IOleInPlaceObject)
            *ppv = static_cast<IOleInPlaceObject*>(this);
        else if (riid == IID_IDispatch && (m_kind == 1 || m_kind == 2))
            *ppv = static_cast<IDispatch*>(this);
        else if (riid == IID_IDataObject && (m_kind == 0 || m_kind == 2))
            *ppv = static_cast<IDataObject*>(this);
        else
            return E_NOINTERFACE;
        AddRef();
        return S_OK;
    }
    ULONG AddRef() override { return ++m_refs; }
    ULONG Release() override
    {
        const ULONG refs = --m_refs;
        if (refs == 0)
            delete this;
        return refs;
    }

    // IOleObject
    HRESULT SetClientSite(IOleClientSite* pSite) override
    {
        if (pSite)
            pSite->AddRef();
        if (m_site)
            m_site->Release();
        m_site = pSite;
        return S_OK;
    }
    HRESULT Advise(IAdviseSink* pSink, DWORD* pdwConnection) override
    {
        if (!pSink || !pdwConnection)
            return E_INVALIDARG;
        pSink->AddRef();
        m_sinks.push_back(pSink);
        *pdwConnection = static_cast<DWORD>(m_sinks.size());
        return S_OK;
    }
    HRESULT Unadvise(DWORD dwConnection) override
    {
        if (dwConnection == 0 || dwConnection > m_sinks.size() || !m_sinks[dwConnection - 1])
            return E_INVALIDARG;
        m_sinks[dwConnection - 1]->Release();
        m_sinks[dwConnection - 1] = nullptr;
        return S_OK;
    }
    HRESULT DoVerb(LONG iVerb, IOleClientSite* pActiveSite, HWND hwndParent, LPCRECT) override
    {
        recordVerb(iVerb);
        IOleClientSite* site = pActiveSite ? pActiveSite : m_site;
        switch (iVerb) {
        case OLEIVERB_PRIMARY:
        case OLEIVERB_SHOW:
        case OLEIVERB_UIACTIVATE:
        case OLEIVERB_INPLACEACTIVATE:
            if (SUCCEEDED(activateInPlace(site, hwndParent)))
                return S_OK;
            if (iVerb == OLEIVERB_UIACTIVATE || iVerb == OLEIVERB_INPLACEACTIVATE)
                return E_FAIL;
            return openWindow();
        case OLEIVERB_OPEN:
            return openWindow();
        case OLEIVERB_HIDE:
            InPlaceDeactivate();
            hideWindow();
            return S_OK;
        case 1:
            grow();
            return S_OK;
        case 2:
            recolour();
            return S_OK;
        case 10:
            return S_OK;
        default:
            return OLEOBJ_S_INVALIDVERB;
        }
    }
    HRESULT GetUserClassID(CLSID* pClsid) override
    {
        if (!pClsid)
            return E_POINTER;
        static const CLSID* kClasses[] = {&kPictureClass, &kNoteClass, &kChartClass, &kMapClass};
        *pClsid = *kClasses[m_kind];
        return S_OK;
    }
    HRESULT SetExtent(DWORD, SIZEL* psizel) override
    {
        if (!psizel || psizel->cx <= 0 || psizel->cy <= 0)
            return E_INVALIDARG;
        m_extent = *psizel;
        m_dirty = true;
        return S_OK;
    }
    HRESULT GetExtent(DWORD, SIZEL* psizel) override
    {
        if (!psizel)
            return E_POINTER;
        *psizel = m_extent;
        return S_OK;
    }
    HRESULT Close(DWORD dwSaveOption) override
    {
        ++g_stats.closes;
        InPlaceDeactivate();
        hideWindow();
        if (dwSaveOption != OLECLOSE_NOSAVE && m_dirty && m_site)
            m_site->SaveObject();
        // The sinks may let go of this object: it stays alive until the loop is done.
        AddRef();
        for (IAdviseSink* pSink : std::vector<IAdviseSink*>(m_sinks))
            if (pSink)
                pSink->OnClose();
        Release();
        return S_OK;
    }

    // IPersistStorage
    HRESULT IsDirty() override { return m_dirty ? S_OK : S_FALSE; }
    HRESULT InitNew(IStorage*) override
    {
        m_dirty = true;
        return S_OK;
    }
    HRESULT Load(IStorage* pStg) override
    {
        IStream* stream = nullptr;
        HRESULT hr = pStg->OpenStream(kDataStream, nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0, &stream);
        if (FAILED(hr))
            return hr;
        int32_t values[3] = {};
        ULONG read = 0;
        hr = stream->Read(values, sizeof values, &read);
        stream->Release();
        if (FAILED(hr) || read != sizeof values || values[1] <= 0 || values[2] <= 0)
            return STG_E_READFAULT;
        m_colour = values[0];
        m_extent = SIZEL{values[1], values[2]};
        m_dirty = false;
        return S_OK;
    }
    HRESULT Save(IStorage* pStg, BOOL) override
    {
        IStream* stream = nullptr;
        HRESULT hr =
            pStg->CreateStream(kDataStream, STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, 0, &stream);
        if (FAILED(hr))
            return hr;
        const int32_t values[3] = {m_colour, m_extent.cx, m_extent.cy};
        ULONG written = 0;
        hr = stream->Write(values, sizeof values, &written);
        stream->Release();
        return SUCCEEDED(hr) && written != sizeof values ? STG_E_WRITEFAULT : hr;
    }
    HRESULT SaveCompleted(IStorage*) override
    {
        m_dirty = false;
        for (IAdviseSink* pSink : m_sinks)
            if (pSink)
                pSink->OnSave();
        return S_OK;
    }

    // IPersistFile
    HRESULT Load(LPCOLESTR pszFileName, DWORD) override
    {
        std::ifstream in(pszFileName);
        int colour = 0;
        LONG cx = 0, cy = 0;
        if (!(in >> colour >> cx >> cy) || cx <= 0 || cy <= 0)
            return STG_E_FILENOTFOUND;
        m_colour = colour;
        m_extent = SIZEL{cx, cy};
        m_dirty = true;
        return S_OK;
    }

    // IViewObject
    HRESULT Draw(DWORD, HDC hdcDraw, LPCRECT lprcBounds) override
    {
        if (!hdcDraw || !lprcBounds)
            return E_INVALIDARG;
        paintPicture(hdcDraw, *lprcBounds, m_colour);
        return S_OK;
    }

    // IOleInPlaceObject
    HRESULT InPlaceDeactivate() override
    {
        if (!m_inPlaceSite)
            return S_OK;
        UIDeactivate();
        // The container may have ended the in-place state itself on hearing of it.
        if (!m_inPlaceSite)
            return S_OK;
        if (m_hwnd) {
            DestroyWindow(m_hwnd);
            m_hwnd = nullptr;
            --g_stats.inPlaceWindows;
        }
        IOleInPlaceSite* site = m_inPlaceSite;
        m_inPlaceSite = nullptr;
        site->OnInPlaceDeactivate();
        site->Release();
        return S_OK;
    }
    HRESULT UIDeactivate() override
    {
        if (!m_frame)
            return S_OK;
        IOleInPlaceFrame* frame = m_frame;
        m_frame = nullptr;
        frame->SetMenu(nullptr, nullptr);
        if (m_sharedMenu) {
            // The object's own popup goes with the shared menu; the container's come out first.
            frame->RemoveMenus(m_sharedMenu);
            DestroyMenu(m_sharedMenu);
            m_sharedMenu = nullptr;
        }
        if (m_tools) {
            DestroyWindow(m_tools);
            m_tools = nullptr;
        }
        frame->SetBorderSpace(nullptr);
        frame->Release();
        if (m_inPlaceSite)
            m_inPlaceSite->OnUIDeactivate(FALSE);
        return S_OK;
    }
    HRESULT SetObjectRects(LPCRECT lprcPosRect, LPCRECT) override
    {
        if (!lprcPosRect)
            return E_INVALIDARG;
        m_position = *lprcPosRect;
        if (m_hwnd)
            MoveWindow(m_hwnd, m_position.left, m_position.top, m_position.right - m_position.left,
                       m_position.bottom - m_position.top, TRUE);
        return S_OK;
    }

    // IDispatch
    HRESULT Invoke(DISPID id, const VARIANT* pArgs, UINT cArgs, VARIANT* pResult) override
    {
        ++g_stats.dispatchCalls;
        g_stats.lastDispatchId = static_cast<int>(id);
        VARIANT unused;
        VARIANT& result = pResult ? *pResult : unused;
        result = VARIANT();
        auto number = [&](UINT i) { return i < cArgs ? pArgs[i].lVal : 0; };
        auto text = [&](UINT i) {
            const std::string value = i < cArgs && pArgs[i].vt == VT_BSTR ? pArgs[i].bstrVal : std::string();
            std::snprintf(g_stats.lastText, sizeof g_stats.lastText, "%s", value.c_str());
            return value;
        };
        if (m_kind == 1) { // note
            switch (id) {
            case 1:
                result.vt = VT_I2;
                result.lVal = number(0);
                return S_OK;
            case 2:
                result.vt = VT_I2;
                result.lVal = 1;
                return S_OK;
            case 3:
                m_extent = SIZEL{number(0), number(1)};
                result.vt = VT_I4;
                result.lVal = 1;
                return S_OK;
            default:
                return DISP_E_MEMBERNOTFOUND;
            }
        }
        switch (id) { // chart
        case 1:
            return S_OK;
        case 2:
            text(0);
            return S_OK;
        case 3:
            result.vt = VT_BOOL;
            result.lVal = text(0).empty() ? 0 : -1;
            return S_OK;
        default:
            return DISP_E_MEMBERNOTFOUND;
        }
    }

    // IDataObject
    HRESULT QueryGetData(const FORMATETC* pFormat) override
    {
        if (!pFormat)
            return E_INVALIDARG;
        if (pFormat->cfFormat == CF_METAFILEPICT && (pFormat->tymed & TYMED_MFPICT))
            return S_OK;
        if (m_kind == 0 && pFormat->cfFormat == RegisterClipboardFormat(kExchangeFormat) &&
            (pFormat->tymed & TYMED_HGLOBAL))
            return S_OK;
        return DV_E_FORMATETC;
    }
    HRESULT GetData(const FORMATETC* pFormat, STGMEDIUM* pMedium) override
    {
        if (!pMedium)
            return E_INVALIDARG;
        *pMedium = STGMEDIUM();
        const HRESULT hr = QueryGetData(pFormat);
        if (hr != S_OK)
            return hr;
        ++g_stats.dataGiven;
        if (pFormat->cfFormat == CF_METAFILEPICT) {
            HDC hdc = CreateMetaFile(nullptr);
            const RECT bounds = {0, 0, m_extent.cx, m_extent.cy};
            SetWindowOrgEx(hdc, 0, 0, nullptr);
            SetWindowExtEx(hdc, m_extent.cx, m_extent.cy, nullptr);
            paintPicture(hdc, bounds, m_colour);
            HGLOBAL hPicture = GlobalAlloc(GMEM_MOVEABLE, sizeof(METAFILEPICT));
            auto* pPicture = static_cast<METAFILEPICT*>(GlobalLock(hPicture));
            *pPicture = METAFILEPICT{MM_ANISOTROPIC, m_extent.cx, m_extent.cy, CloseMetaFile(hdc)};
            GlobalUnlock(hPicture);
            pMedium->tymed = TYMED_MFPICT;
            pMedium->hData = hPicture;
            return S_OK;
        }
        // The exchange data: the object's own three numbers, which the object keeps (the
        // receiver releases the object rather than freeing them).
        const int32_t values[3] = {m_colour, m_extent.cx, m_extent.cy};
        if (!m_exchange) {
            m_exchange = GlobalAlloc(GMEM_MOVEABLE, sizeof values);
            std::memcpy(GlobalLock(m_exchange), values, sizeof values);
            GlobalUnlock(m_exchange);
        }
        pMedium->tymed = TYMED_HGLOBAL;
        pMedium->hData = m_exchange;
        pMedium->pUnkForRelease = static_cast<IOleObject*>(this);
        AddRef();
        return S_OK;
    }
    HRESULT EnumFormatEtc(DWORD, IEnumFORMATETC** ppEnum) override
    {
        if (ppEnum)
            *ppEnum = nullptr;
        return E_NOTIMPL;
    }
    HRESULT SetData(CLIPFORMAT cfFormat, HGLOBAL hGlobal, BOOL fRelease) override
    {
        if (cfFormat != RegisterClipboardFormat("CF_CHARTINFO") || !hGlobal)
            return DV_E_FORMATETC;
        ++g_stats.chartDataBlocks;
        if (fRelease)
            GlobalFree(hGlobal);
        return S_OK;
    }

    // The window and its keys.
    void paint(HWND hwnd)
    {
        PAINTSTRUCT ps;
        HDC hdc = BeginPaint(hwnd, &ps);
        RECT client;
        GetClientRect(hwnd, &client);
        paintPicture(hdc, client, m_colour);
        EndPaint(hwnd, &ps);
    }
    void key(WPARAM vk)
    {
        if (vk == 'C')
            recolour();
        else if (vk == 'G')
            grow();
        else if (vk == VK_ESCAPE)
            InPlaceDeactivate();
    }
    void command(UINT id)
    {
        if (id == kCmdRecolour)
            recolour();
        else if (id == kCmdGrow)
            grow();
    }
    void windowGone(HWND hwnd)
    {
        if (hwnd == m_ownWindow)
            m_ownWindow = nullptr;
    }

private:
    ~PictureObject() override
    {
        if (m_exchange)
            GlobalFree(m_exchange);
        InPlaceDeactivate();
        hideWindow();
        for (IAdviseSink* pSink : m_sinks)
            if (pSink)
                pSink->Release();
        if (m_site)
            m_site->Release();
        --g_stats.objectsAlive;
    }

    static void registerWindowClasses()
    {
        static bool registered = false;
        if (registered)
            return;
        WNDCLASS wc = {};
        wc.lpfnWndProc = pictureWndProc;
        wc.lpszClassName = kWindowClass;
        RegisterClass(&wc);
        WNDCLASS tools = {};
        tools.lpfnWndProc = DefWindowProc;
        tools.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<ULONG_PTR>(COLOR_BTNFACE + 1));
        tools.lpszClassName = kToolClass;
        RegisterClass(&tools);
        registered = true;
    }

    HRESULT activateInPlace(IOleClientSite* site, HWND hwndParent)
    {
        if (m_inPlaceSite)
            return S_OK;
        IOleInPlaceSite* inPlace = nullptr;
        if (!site || !hwndParent ||
            FAILED(site->QueryInterface(IID_IOleInPlaceSite, reinterpret_cast<void**>(&inPlace))))
            return E_FAIL;
        if (inPlace->CanInPlaceActivate() != S_OK || FAILED(inPlace->OnInPlaceActivate())) {
            inPlace->Release();
            return E_FAIL;
        }
        m_inPlaceSite = inPlace;
        IOleInPlaceFrame* frame = nullptr;
        RECT clip = {};
        if (FAILED(inPlace->GetWindowContext(&frame, &m_position, &clip)) || !frame) {
            InPlaceDeactivate();
            return E_FAIL;
        }
        registerWindowClasses();
        HWND window = nullptr;
        inPlace->GetWindow(&window);
        m_hwnd = CreateWindowEx(0, kWindowClass, "", WS_CHILD | WS_VISIBLE, m_position.left, m_position.top,
                                m_position.right - m_position.left, m_position.bottom - m_position.top, window,
                                nullptr, nullptr, this);
        if (!m_hwnd) {
            frame->Release();
            InPlaceDeactivate();
            return E_FAIL;
        }
        ++g_stats.inPlaceWindows;
        SetFocus(m_hwnd);
        // The container hears of the object's menus and tools before they come, so that it can
        // put its own away first.
        inPlace->OnUIActivate();
        // The menus: the container's groups, the object's popup after its File group.
        m_frame = frame;
        m_sharedMenu = CreateMenu();
        OLEMENUGROUPWIDTHS widths = {};
        frame->InsertMenus(m_sharedMenu, &widths);
        HMENU popup = CreatePopupMenu();
        AppendMenu(popup, MF_STRING, kCmdRecolour, "&Next Colour");
        AppendMenu(popup, MF_STRING, kCmdGrow, "&Grow");
        InsertMenu(m_sharedMenu, static_cast<UINT>(widths.width[0]), MF_BYPOSITION | MF_POPUP,
                   reinterpret_cast<UINT_PTR>(popup), "&Picture");
        frame->SetMenu(m_sharedMenu, m_hwnd);
        ++g_stats.framesMenusSet;
        // The tools: a strip along the top of the part of the frame's client area the frame
        // offers.
        const RECT strip = {0, kToolHeight, 0, 0};
        HWND frameWindow = nullptr;
        frame->GetWindow(&frameWindow);
        RECT border = {};
        if (SUCCEEDED(frame->GetBorder(&border)) && frame->RequestBorderSpace(&strip) == S_OK &&
            SUCCEEDED(frame->SetBorderSpace(&strip))) {
            m_tools = CreateWindowEx(0, kToolClass, "", WS_CHILD | WS_VISIBLE, border.left, border.top,
                                     border.right - border.left, kToolHeight, frameWindow, nullptr, nullptr, nullptr);
        }
        return S_OK;
    }

    HRESULT openWindow()
    {
        registerWindowClasses();
        if (!m_ownWindow)
            m_ownWindow = CreateWindowEx(0, kWindowClass, kPictureUserType, WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 40,
                                         240, 160, nullptr, nullptr, nullptr, this);
        if (!m_ownWindow)
            return E_FAIL;
        if (m_site)
            m_site->OnShowWindow(TRUE);
        return S_OK;
    }

    void hideWindow()
    {
        if (!m_ownWindow)
            return;
        HWND window = m_ownWindow;
        m_ownWindow = nullptr;
        DestroyWindow(window);
        if (m_site)
            m_site->OnShowWindow(FALSE);
    }

    void changed()
    {
        m_dirty = true;
        for (IAdviseSink* pSink : std::vector<IAdviseSink*>(m_sinks))
            if (pSink)
                pSink->OnViewChange(1);
        if (m_hwnd)
            InvalidateRect(m_hwnd, nullptr, TRUE);
    }

    void recolour()
    {
        m_colour = (m_colour + 1) % kColourCount;
        changed();
    }

    void grow()
    {
        m_extent.cx *= 2;
        if (m_inPlaceSite) {
            // The position follows the extent: twice as wide.
            RECT wider = m_position;
            wider.right = wider.left + 2 * (m_position.right - m_position.left);
            m_inPlaceSite->OnPosRectChange(&wider);
        }
        changed();
    }

    ULONG m_refs = 1;
    int m_kind;
    int m_colour = 0;
    // The exchange data given last, kept until the object goes.
    HGLOBAL m_exchange = nullptr;
    SIZEL m_extent = {kNewWidth, kNewHeight};
    bool m_dirty = false;
    IOleClientSite* m_site = nullptr;
    std::vector<IAdviseSink*> m_sinks;
    IOleInPlaceSite* m_inPlaceSite = nullptr;
    IOleInPlaceFrame* m_frame = nullptr;
    HMENU m_sharedMenu = nullptr;
    HWND m_hwnd = nullptr;
    HWND m_tools = nullptr;
    HWND m_ownWindow = nullptr;
    RECT m_position = {};
};

LRESULT CALLBACK pictureWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE)
        SetWindowLongPtr(hwnd, GWLP_USERDATA,
                         reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCT*>(lParam)->lpCreateParams));
    auto* object = reinterpret_cast<PictureObject*>(GetWindowLongPtr(hwnd, GWLP_USERDATA));
    if (object) {
        switch (message) {
        case WM_PAINT:
            object->paint(hwnd);
            return 0;
        case WM_KEYDOWN:
            object->key(wParam);
            return 0;
        case WM_COMMAND:
            object->command(LOWORD(wParam));
            return 0;
        case WM_LBUTTONDOWN:
            SetFocus(hwnd);
            return 0;
        case WM_NCDESTROY:
            object->windowGone(hwnd);
            SetWindowLongPtr(hwnd, GWLP_USERDATA, 0);
            break;
        default:
            break;
        }
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

class Factory : public IClassFactory {
public:
    explicit Factory(int kind) : m_kind(kind) {}
    HRESULT QueryInterface(REFIID riid, void** ppv) override
    {
        if (!ppv)
            return E_POINTER;
        *ppv = nullptr;
        if (riid != IID_IUnknown && riid != IID_IClassFactory)
            return E_NOINTERFACE;
        *ppv = static_cast<IClassFactory*>(this);
        AddRef();
        return S_OK;
    }
    ULONG AddRef() override { return ++m_refs; }
    ULONG Release() override
    {
        const ULONG refs = --m_refs;
        if (refs == 0)
            delete this;
        return refs;
    }
    HRESULT CreateInstance(IUnknown* pUnkOuter, REFIID riid, void** ppv) override
    {
        if (!ppv)
            return E_POINTER;
        *ppv = nullptr;
        if (pUnkOuter)
            return E_NOINTERFACE;
        auto* object = new PictureObject(m_kind);
        const HRESULT hr = object->QueryInterface(riid, ppv);
        static_cast<IOleObject*>(object)->Release();
        return hr;
    }
    HRESULT LockServer(BOOL) override { return S_OK; }

private:
    ~Factory() = default;
    ULONG m_refs = 1;
    int m_kind;
};

struct ClassEntry {
    const CLSID* clsid;
    const char* userType;
    const char* progId;
    const char* extension; // null: none
};
const ClassEntry kEntries[] = {
    {&kPictureClass, kPictureUserType, kPictureProgId, ".tpic"},
    {&kNoteClass, "Test Note", "TestServer.Note", nullptr},
    {&kChartClass, "Test Chart", kChartProgId, nullptr},
    {&kMapClass, "Test Map", kMapProgId, nullptr},
};

LONG setDefault(const std::string& key, const char* value)
{
    return RegSetValue(HKEY_CLASSES_ROOT, key.c_str(), REG_SZ, value, 0);
}

HRESULT registerClass(const ClassEntry& entry)
{
    char id[40];
    StringFromGUID2(*entry.clsid, id, sizeof id);
    const std::string key = std::string("CLSID\\") + id;
    LONG result = setDefault(key, entry.userType);
    for (const auto& [sub, value] :
         std::vector<std::pair<std::string, const char*>>{{"\\InprocServer32", kModuleName},
                                                          {"\\ProgID", entry.progId},
                                                          {"\\Insertable", ""},
                                                          {"\\Verb\\0", "&Edit,0,2"},
                                                          {"\\Verb\\1", "&Grow,0,2"},
                                                          {"\\Verb\\2", "&Recolour,0,2"}})
        if (result == ERROR_SUCCESS)
            result = setDefault(key + sub, value);
    if (result == ERROR_SUCCESS)
        result = setDefault(std::string(entry.progId) + "\\CLSID", id);
    if (result == ERROR_SUCCESS && entry.extension)
        result = setDefault(entry.extension, entry.progId);
    // The picture gives its data in the presentation program's exchange format.
    if (result == ERROR_SUCCESS && entry.clsid == &kPictureClass)
        result = setDefault(key + "\\DataFormats\\GetSet\\0", (std::string(kExchangeFormat) + ",1,1,3").c_str());
    return result == ERROR_SUCCESS ? S_OK : REGDB_E_READREGDB;
}

} // namespace

extern "C" __attribute__((visibility("default"))) HRESULT DllGetClassObject(REFCLSID rclsid, REFIID riid,
                                                                              void** ppv)
{
    if (!ppv)
        return E_POINTER;
    *ppv = nullptr;
    const int kind = classKind(rclsid);
    if (kind < 0)
        return CLASS_E_CLASSNOTAVAILABLE;
    auto* factory = new Factory(kind);
    const HRESULT hr = factory->QueryInterface(riid, ppv);
    factory->Release();
    return hr;
}

extern "C" __attribute__((visibility("default"))) HRESULT TestServerRegisterClass(int which)
{
    if (which < 0 || which >= static_cast<int>(sizeof kEntries / sizeof kEntries[0]))
        return E_INVALIDARG;
    return registerClass(kEntries[which]);
}

extern "C" __attribute__((visibility("default"))) HRESULT DllRegisterServer()
{
    for (const ClassEntry& entry : kEntries) {
        const HRESULT hr = registerClass(entry);
        if (FAILED(hr))
            return hr;
    }
    return S_OK;
}

extern "C" __attribute__((visibility("default"))) const Stats* TestServerStats()
{
    return &g_stats;
}

extern "C" __attribute__((visibility("default"))) void TestServerReset()
{
    const int alive = g_stats.objectsAlive;
    const int windows = g_stats.inPlaceWindows;
    g_stats = Stats();
    g_stats.objectsAlive = alive;
    g_stats.inPlaceWindows = windows;
}
