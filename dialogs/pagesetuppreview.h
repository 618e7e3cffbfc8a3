// CPageSetupPreview: the small picture of the page in the page setup editors. A child window
// that draws the page outline centred at one tenth of its real size at the screen's resolution,
// with a shadow, and the margins as a dashed rectangle inside it. Its owner tells it the page
// size and the margins after every change and redraws it; it takes no input.
#pragma once

#include "platform/framework/frame.h"

class CPageFormat;

class CPageSetupPreview : public CFrameWnd {
    DECLARE_DYNCREATE(CPageSetupPreview)
public:
    // The owner's item whose window rectangle the preview takes.
    static constexpr UINT IDC_PLACEHOLDER = 1141;

    CPageSetupPreview() = default;

    // Creates the preview over the owner's placeholder item, reads the resolution and shows
    // the format. FALSE when the window could not be made.
    BOOL CreateOver(CWnd* pOwner, CPageFormat* pFormat);

    // Reads the horizontal and vertical logical resolution of the window's DC.
    void InitResolution();
    // Takes the format's page size (the format is not kept).
    void SetPageFormat(CPageFormat* pFormat);
    // World units (1/254000 inch); centres the page at one tenth of its size.
    void SetPageSize(double dWidth, double dHeight);
    // World units, in this order; measured from the current page rectangle.
    void SetMargins(LONG nTop, LONG nBottom, LONG nLeft, LONG nRight);
    // The owner's refresh: size, margins, then an immediate redraw.
    void ShowFormat(const CPageFormat& format);

    const RECT& GetPageRect() const { return m_rcPage; }
    const RECT& GetMarginRect() const { return m_rcMargins; }

protected:
    void OnPaint();
    DECLARE_MESSAGE_MAP()

private:
    RECT m_rcMargins = {0, 0, 0, 0};
    RECT m_rcPage = {0, 0, 0, 0};
    int m_nResolutionX = 96;
    int m_nResolutionY = 96;
};
