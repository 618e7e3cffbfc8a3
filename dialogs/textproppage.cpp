#include "dialogs/textproppage.h"

#include "dialogs/sheetbuttons.h"
#include "foundation/res.h"
#include "objects/textattributes.h"
#include "objects/textobject.h"
#include "platform/framework/ddx.h"
#include "platform/framework/propertysheet.h"

IMPLEMENT_DYNCREATE(CTextPropPage, CShowPropertyPage)

namespace {

// Alignment codes the alignment list shows (as its first entry).
constexpr LONG kLastListedAlignment = 3;

} // namespace

CTextPropPage::CTextPropPage() : CShowPropertyPage(IDD, 0)
{
    SheetMakeFont(m_font);
}

void CTextPropPage::LoadFrom(CDrawObject* pContent)
{
    m_pObject = pContent;
    auto* pText = dynamic_cast<CTextObject*>(pContent);
    if (!pText)
        return;
    const CTextAttributes* pAttributes = pText->GetTextAttributes();
    m_bBold = pAttributes->m_bBold != 0;
    m_bItalic = pAttributes->m_bItalic != 0;
    m_bUnderline = pAttributes->m_bUnderline != 0;
    m_nFontIndex = pAttributes->m_nFont;
    m_nAlignment = pAttributes->m_nAlignment >= 0 && pAttributes->m_nAlignment <= kLastListedAlignment ? 0 : -1;
}

BOOL CTextPropPage::OnInitDialog()
{
    CShowPropertyPage::OnInitDialog();
    SetWindowText(ResLoadString(IDS_CAPTION));
    for (int nId : {IDC_FONT, IDC_SIZES, IDC_ALIGNMENT})
        if (CWnd* pItem = GetDlgItem(nId))
            pItem->SetFont(&m_font);
    for (int nSize = kFirstSize; nSize <= kLastSize; ++nSize) {
        CString text;
        text.Format(ResLoadString(IDS_SIZE), nSize);
        SendDlgItemMessage(IDC_SIZES, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(static_cast<LPCSTR>(text)));
    }
    const struct {
        int nId;
        UINT nCaption;
    } boxes[] = {{IDC_BOLD, IDS_BOLD}, {IDC_ITALIC, IDS_ITALIC}, {IDC_UNDERLINE, IDS_UNDERLINE}};
    for (const auto& box : boxes) {
        if (CWnd* pBox = GetDlgItem(box.nId)) {
            pBox->SetFont(&m_font);
            pBox->SetWindowText(ResLoadString(box.nCaption));
        }
    }
    UpdateData(FALSE);
    return TRUE;
}

void CTextPropPage::DoDataExchange(CDataExchange* pDX)
{
    CShowPropertyPage::DoDataExchange(pDX);
    DDX_Check(pDX, IDC_BOLD, m_bBold);
    DDX_Check(pDX, IDC_ITALIC, m_bItalic);
    DDX_Check(pDX, IDC_UNDERLINE, m_bUnderline);
    DDX_CBIndex(pDX, IDC_ALIGNMENT, m_nAlignment);
    DDX_CBIndex(pDX, IDC_FONT, m_nFontIndex);
}

void RunTextPropertiesSheet(CWnd* pParent, CDrawObject* pContent)
{
    CPropertySheet sheet(ResLoadString(CTextPropPage::IDS_SHEET_CAPTION), pParent);
    CTextPropPage page;
    page.LoadFrom(pContent);
    sheet.AddPage(&page);
    sheet.DoModal();
}
