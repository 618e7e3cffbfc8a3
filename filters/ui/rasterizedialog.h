// CRasterizeDialog: how large and how deep the bitmap of a vector picture shall be. The user
// edits its width and height in pixels and its resolutions in dots per inch (or picks presets
// for both), its colour depth and two options; the dialog shows the uncompressed size of the
// result. OK writes every value to the request's profile file; the caller reads the settings.
#pragma once

#include "filters/fltrasterize.h"
#include "platform/framework/cdialog.h"
#include "platform/framework/cstring.h"

// Caption kinds: the filter manager asks with kind 1, which offers every depth.
enum : int {
    RASTERIZE_CAPTION_IMPORT = 1,
};

class CRasterizeDialog : public CDialog {
public:
    // Loads the settings from the request's profile file (the caller may read them without
    // running the dialog).
    CRasterizeDialog(FilterRequest* pRequest, int nCaptionKind, CWnd* pParentWnd);
    ~CRasterizeDialog() override;

    const FilterRasterSettings& GetSettings() const { return m_settings; }

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOK() override;
    void DoDataExchange(CDataExchange* pDX) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    // The controls' states into the settings, and back.
    void readControls();
    void showControls();
    void updateSizeText();
    // The depth code of the list's selection (the first entry's without one).
    LONG selectedDepth() const;
    // Option A's box: unticked and disabled for a depth without reduction.
    void enableOptionA();
    void onDepth();
    void onDefaults();
    void onBox(int nID);

    FilterRasterSettings m_settings;
    CString m_strSize = "0";
    CString m_strText227 = "300";
    CString m_strText226 = "300";
    FilterRequest* m_pRequest;
    // The depth code of each entry of the depth list.
    LONG m_depthList[FLT_DEPTH_COUNT] = {};
    int m_nDepthEntries = 0;
    int m_nCaptionKind;
};

// The filter manager's rasterise dialog: runs CRasterizeDialog (kind 1) owned by the request's
// parent window; 1 when confirmed, with the settings it chose.
LONG FltRunRasterizeDialog(FilterRequest* request, FilterRasterSettings* settings);
