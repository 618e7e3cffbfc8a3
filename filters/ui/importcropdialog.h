// CImportCropDialog: the part of a picture to import. The filter renders the file small into
// an image selection control (a vector picture rasterised, after the rasterise dialog has given
// the size of its bitmap, whose pixels the crop then counts); the user marks the part by dragging in the control or by
// typing its left, top, width and height in number boxes in a unit of the units list. OK puts
// the marked rectangle, in source pixels (rows from the top, corners included), into the
// request's bounds, where the import takes it as the crop.
//
// Runs modally on a request of its own that names the file (fileName, typeId, page); the
// dialog opens, renders and closes the source itself. A file that cannot be opened or rendered
// ends the dialog at once as if cancelled.
#pragma once

#include "filters/fltrequest.h"
#include "platform/framework/cdialog.h"

#include <string>

struct ImgImage;
struct ImgScreenContext;
struct UdxImage;

class CImportCropDialog : public CDialog {
public:
    CImportCropDialog(FilterRequest* pRequest, CWnd* pParentWnd);
    ~CImportCropDialog() override;

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOK() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    // Opens the source and lets the filter render it fitted into the selection control; false
    // (with the source closed) when either fails.
    bool render();
    // The number boxes and the size line from the control's selection; the box being edited
    // (0 for none) keeps what the user typed.
    void update(int nExcluded);
    // The selection in source pixels into the request's bounds.
    void storeSelection();
    void applyUnit();
    void releaseRendering();

    FilterRequest* m_pRequest;
    std::string m_strShortName;
    LONG m_nSourceWidth = 0;
    LONG m_nSourceHeight = 0;
    LONG m_nXResolution = 0; // dots per kilometre
    LONG m_nYResolution = 0;
    ImgScreenContext* m_pScreen = nullptr;
    LONG m_nBitsPerPixel = 0;
    int m_nUnit = 0;
    UdxImage* m_pRendering = nullptr;  // the filter's rendering
    ImgImage* m_pConverted = nullptr;  // an 8-bit copy of a 1- or 4-bit rendering for the control
    bool m_bRegistered = false;
};
