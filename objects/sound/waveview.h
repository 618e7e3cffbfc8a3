// The waveform view of the wave editor: the sound drawn as a green line on grey with the
// selection inverted, zoomed by whole factors, and a selection made by dragging across it
// (scrolling when the drag leaves the window). The selection lives in the sound; the view's
// rectangle is its pixel image, rebuilt after every change of the sound.
#pragma once

#include "platform/framework/scrollview.h"

class WWaveDoc;

class WSndView : public CScrollView {
    DECLARE_DYNCREATE(WSndView)
public:
    WSndView() = default;

    virtual void Redraw() {}
    // 3046 zooms in, 3047 out, 3068 redraws.
    virtual void OnSoundNotify(int code);
    virtual void RecalcScroll();

    BOOL IsAtLargestZoom() const { return m_bLargestZoom; }
    BOOL IsAtSmallestZoom() const { return m_bSmallestZoom; }
    int GetZoom() const { return m_nZoom; }
    const CRect& GetSelectionRect() const { return m_rectSelection; }

protected:
    void OnDraw(CDC*) override {}

    BOOL m_bLargestZoom = FALSE;
    BOOL m_bSmallestZoom = FALSE;
    BOOL m_bTracking = FALSE;
    int m_nLastDragX = 0;
    // Device units of the whole scrolled width, x from the start of the data.
    CRect m_rectSelection{0, 0, 0, 0};
    DWORD m_nFirstVisible = 0;
    DWORD m_nLastVisible = 0;
    int m_nZoom = 1;
};

class WWaveView : public WSndView {
    DECLARE_DYNCREATE(WWaveView)
public:
    WWaveView() = default;

    void Redraw() override;
    // Also 3058: the selection is taken again from the sound.
    void OnSoundNotify(int code) override;
    void RecalcScroll() override;
    void OnPrepareDC(CDC* pDC) override;

protected:
    void OnDraw(CDC* pDC) override;
    WWaveDoc* GetWaveDoc() const;

    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnLButtonUp(UINT nFlags, CPoint point);
    void OnMouseMove(UINT nFlags, CPoint point);
    DECLARE_MESSAGE_MAP()

private:
    // Invalidates the strip between two client x values, 3 pixels wider on each side.
    void InvalidateStrip(int left, int right);
    // The selection rectangle, in points, to the document.
    void SelectionToDocument();
    void TakeSelectionFromSound();
    DWORD PointCount();
};
