#include "controls/wdialog.h"

#include "foundation/res.h"
#include "platform/framework/app.h"
#include "platform/framework/msgmap.h"
#include "platform/system/resource.h"

#include <cstdint>
#include <cstring>

IMPLEMENT_DYNAMIC(WDialog, CDialog)

BEGIN_MESSAGE_MAP(WDialog, CDialog)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

namespace {

constexpr UINT IDS_UNTITLED_DIALOG = 21553;
constexpr size_t kTitleLimit = 255;
// The fixed header of a classic dialog template.
constexpr size_t kTemplateHeader = 18;

// The framework's resource module set to the dialog's for one creation.
class ResourceModuleScope {
public:
    explicit ResourceModuleScope(HINSTANCE module) : m_old(AfxGetResourceHandle()), m_set(module != nullptr)
    {
        if (m_set)
            AfxSetResourceHandle(module);
    }
    ~ResourceModuleScope()
    {
        if (m_set)
            AfxSetResourceHandle(m_old);
    }
    ResourceModuleScope(const ResourceModuleScope&) = delete;
    ResourceModuleScope& operator=(const ResourceModuleScope&) = delete;

private:
    HINSTANCE m_old;
    bool m_set;
};

// Reads a 16-bit word of the template, FALSE past its end.
bool readWord(const uint8_t* data, size_t size, size_t& at, uint16_t& word)
{
    if (at + 2 > size)
        return false;
    word = static_cast<uint16_t>(data[at] | (data[at + 1] << 8));
    at += 2;
    return true;
}

// Skips a menu or class field: 0xFFFF and an ordinal, or a terminated UTF-16 string.
bool skipField(const uint8_t* data, size_t size, size_t& at)
{
    uint16_t word = 0;
    if (!readWord(data, size, at, word))
        return false;
    if (word == 0xFFFF)
        return readWord(data, size, at, word);
    while (word != 0) {
        if (!readWord(data, size, at, word))
            return false;
    }
    return true;
}

} // namespace

WDialog::WDialog(UINT templateId, CWnd* parent) : CDialog(templateId, parent), m_templateId(templateId) {}

WDialog::~WDialog()
{
    if (m_hWnd != nullptr)
        DestroyWindow();
}

BOOL WDialog::Create(LPCSTR lpszTemplateName, CWnd* pParentWnd)
{
    if (pParentWnd == nullptr)
        pParentWnd = AfxGetMainWnd();
    if (IS_INTRESOURCE(lpszTemplateName) && m_nIDHelp == 0)
        m_nIDHelp = static_cast<UINT>(reinterpret_cast<ULONG_PTR>(lpszTemplateName));
    ResourceModuleScope scope(GetResourceHandle());
    return CDialog::Create(lpszTemplateName, pParentWnd);
}

BOOL WDialog::Create(UINT nIDTemplate, CWnd* pParentWnd) { return Create(MAKEINTRESOURCE(nIDTemplate), pParentWnd); }

INT_PTR WDialog::DoModal()
{
    ResourceModuleScope scope(GetResourceHandle());
    return CDialog::DoModal();
}

BOOL WDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    if (m_toolTip == nullptr) {
        m_toolTip = std::make_unique<CToolTipCtrl>();
        if (!m_toolTip->Create(this))
            m_toolTip.reset();
    }
    return TRUE;
}

BOOL WDialog::PreTranslateMessage(MSG* pMsg)
{
    if (m_toolTip != nullptr && m_toolTip->m_hWnd != nullptr && m_hWnd != nullptr &&
        (pMsg->hwnd == m_hWnd || ::IsChild(m_hWnd, pMsg->hwnd))) {
        switch (pMsg->message) {
        case WM_MOUSEMOVE:
        case WM_LBUTTONDOWN:
        case WM_LBUTTONUP:
        case WM_RBUTTONDOWN:
        case WM_RBUTTONUP: {
            MSG copy = *pMsg;
            m_toolTip->RelayEvent(&copy);
            break;
        }
        default:
            break;
        }
    }
    return CDialog::PreTranslateMessage(pMsg);
}

BOOL WDialog::AddToolTip(UINT controlId, UINT stringId)
{
    if (m_toolTip == nullptr || m_toolTip->m_hWnd == nullptr || m_hWnd == nullptr)
        return FALSE;
    CWnd* control = GetDlgItem(static_cast<int>(controlId));
    if (control == nullptr)
        return FALSE;
    m_toolTexts.push_back(CString(ResLoadString(stringId)));
    m_toolTip->AddTool(control, m_toolTexts.back());
    m_toolTip->Activate(TRUE);
    return TRUE;
}

BOOL WDialog::AddToolTips(const UINT* controlIds, const UINT* stringIds)
{
    if (m_toolTip == nullptr || m_toolTip->m_hWnd == nullptr)
        return FALSE;
    for (; controlIds != nullptr && *controlIds != 0; ++controlIds, ++stringIds)
        AddToolTip(*controlIds, *stringIds);
    return TRUE;
}

void WDialog::OnDestroy()
{
    m_toolTip.reset();
    m_toolTexts.clear();
    CDialog::OnDestroy();
}

void WDialog::LoadTitleFromTemplate()
{
    m_title.Empty();
    HINSTANCE module = GetResourceHandle() != nullptr ? GetResourceHandle() : AfxGetResourceHandle();
    HRSRC found = m_lpszTemplateName != nullptr ? ::FindResource(module, m_lpszTemplateName, RT_DIALOG) : nullptr;
    HGLOBAL loaded = found != nullptr ? ::LoadResource(module, found) : nullptr;
    const auto* data = static_cast<const uint8_t*>(loaded != nullptr ? ::LockResource(loaded) : nullptr);
    const size_t size = found != nullptr ? ::SizeofResource(module, found) : 0;
    // Extended templates (they begin with 1, 0xFFFF) are not read: their title stays empty.
    const bool extended = size >= 4 && data[0] == 1 && data[1] == 0 && data[2] == 0xFF && data[3] == 0xFF;
    if (data != nullptr && !extended && size > kTemplateHeader) {
        size_t at = kTemplateHeader;
        if (skipField(data, size, at) && skipField(data, size, at)) {
            uint16_t ch = 0;
            // Characters outside the program's code page become "?".
            while (readWord(data, size, at, ch) && ch != 0 && static_cast<size_t>(m_title.GetLength()) < kTitleLimit)
                m_title += static_cast<char>(ch < 0x100 ? ch : '?');
        }
    }
    if (m_title.IsEmpty()) {
        m_title = ResLoadString(IDS_UNTITLED_DIALOG);
        if (static_cast<size_t>(m_title.GetLength()) > kTitleLimit)
            m_title = m_title.Left(static_cast<int>(kTitleLimit));
    }
}
