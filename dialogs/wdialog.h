// WDialog: the dialog base of the shared user-interface layer. It keeps the template id it
// was made with; WProdDialog uses it as the id of its help-id map.
#pragma once

#include "platform/framework/cdialog.h"

class WDialog : public CDialog {
    DECLARE_DYNAMIC(WDialog)
public:
    WDialog(UINT nIDTemplate, CWnd* pParentWnd) : CDialog(nIDTemplate, pParentWnd), m_nIDTemplate(nIDTemplate) {}
    UINT GetTemplateID() const { return m_nIDTemplate; }

protected:
    UINT m_nIDTemplate;
};
