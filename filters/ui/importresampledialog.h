// CImportResampleDialog: a raster file imported smaller. The user gives a new width and height,
// as a percentage of the source or as a length in a unit of the units list (with or without
// keeping the proportions), and a resolution no higher than the source's. The dialog only
// reduces: sizes run from 5 to 100 percent, resolutions from 0 to the source's. OK writes the
// new pixel size into the request's bounds (0, 0, width - 1, height - 1) and the new
// resolutions, in dots per kilometre, into xResolution and yResolution.
//
// Runs modally on a request whose source the caller has opened as a query (width, height,
// resolutions and sourceBitsPerPixel filled in).
#pragma once

#include "filters/fltrequest.h"
#include "platform/framework/cdialog.h"

#include <string>

// Bytes of an unpacked picture: (width + 7) / 8 a row for 1 bit, (width + 1) / 2 for 4, width
// for 8, 2, 3 and 4 times width for 16, 24 and 32; 0 for any other depth. Times height.
double FilterImageByteCount(LONG width, LONG height, LONG bitsPerPixel);

class CImportResampleDialog : public CDialog {
public:
    CImportResampleDialog(FilterRequest* pRequest, CWnd* pParentWnd);
    ~CImportResampleDialog() override;

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOK() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    // A box's value changed (number box notification): the sizes and resolutions follow.
    void onBox(int nID);
    void onUnit();
    // The new width and height in pixels, from the current unit at the new resolutions.
    double newWidthPixels() const;
    double newHeightPixels() const;
    void showNewSize();
    void showSourceSize();

    BOOL m_bKeepProportions = TRUE;
    BOOL m_bSameResolution = TRUE;
    FilterRequest* m_pRequest;
    double m_dSourceHeight = 0; // in the current unit at the source resolutions
    double m_dSourceWidth = 0;
    LONG m_nSourceXRes = 0; // dots per inch
    LONG m_nSourceYRes = 0;
    int m_nUnit = 0;
    double m_dNewHeight = 0; // in the current unit at the new resolutions
    double m_dNewWidth = 0;
    double m_dHeightPercent = 100.0;
    double m_dWidthPercent = 100.0;
    LONG m_nXRes = 0; // dots per inch
    LONG m_nYRes = 0;
};
