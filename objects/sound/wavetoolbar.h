// The wave editor's tool bar: the transport, record and zoom buttons and, where the last button
// stands, a volume slider between two labels. Moving the slider sets both channel volumes of
// the edited sound in percent.
#pragma once

#include "platform/framework/commonctrls.h"
#include "platform/framework/ctrls.h"
#include "platform/framework/toolbar.h"

class WWaveToolBar : public CToolBar {
    DECLARE_DYNCREATE(WWaveToolBar)
public:
    // The button under the slider and the slider itself.
    static constexpr UINT kSliderPlace = 116;
    static constexpr UINT kSliderId = 118;

    WWaveToolBar() = default;

    // The editor's buttons and image strip (bitmap 474); FALSE when the bar cannot take them.
    BOOL SetEditorButtons();
    // The bar's buttons; when one of them is the slider's place, the labels and the slider are
    // made around it. FALSE when a window cannot be made.
    BOOL SetButtons(const UINT* lpIDArray, int nIDCount);
    CSliderCtrl& GetSlider() { return m_slider; }

protected:
    void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    DECLARE_MESSAGE_MAP()

private:
    CSliderCtrl m_slider;
    CStatic m_leftLabel;
    CStatic m_rightLabel;
};
