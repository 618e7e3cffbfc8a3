// CViewPrinter: the main frame's helper for File > Print and the print preview of a
// presentation view. It prints the pages of the kind the view shows (slides, notes pages,
// handouts or the outline): it fills a print request with them, hosts the panel that chooses
// the kind in the print manager's dialog, and draws each page into the print pipeline.
#pragma once

class CShowView;

class CViewPrinter {
public:
    // The print dialog on the view's pages; they print on OK.
    void Print(CShowView* pView);
    // The print preview of the same pages; its Print prints them.
    void PrintPreview(CShowView* pView);
};
