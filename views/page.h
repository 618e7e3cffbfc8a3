// CPage: the sheet of paper a page view paints under its page: the white sheet, a grey drop
// shadow, a black border and, when asked, the dotted margin guide. Nothing is drawn when
// printing.
#pragma once

#include "platform/framework/object.h"

class CPageFormat;
class CRenderContext;

class CPage : public CObject {
    DECLARE_DYNCREATE(CPage)
public:
    // Paints the sheet of the format into the context; FALSE without a format or context.
    BOOL Draw(CRenderContext* pContext, const CPageFormat* pFormat, BOOL bPrinting);

    LONG m_nViewValue = 0;
    LONG m_bShowMargins = 0;
};
