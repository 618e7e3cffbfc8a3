// CDrawEnv: the drawing environment handed to every Draw. It says where to draw (an output
// pipeline opened on a CRenderContext), for whom (a view, or nobody for the show, printing and
// thumbnails), at which time, into which world rectangle and with which options. Environments
// live for one drawing; group frames change a few members around each child and restore them.
// Declared here, beneath every object and frame that draws; built with the views
// (views/drawenv.cpp), whose windows, selections and play states it reads.
#pragma once

#include "platform/system/types.h"

class CFrameSelection;
class CRenderContext;
class CShowView;
class WUdxHead;
class WBitmapObject;
class WTime;
struct WorldRect;
struct WOffsetScaleRecord;

class CDrawEnv {
public:
    // Option bits.
    enum : DWORD {
        DrawSelected = 0x1,
        // Drawing on the screen for a view: the text engine renders for the screen.
        ScreenRendering = 0x2,
        // The editing views: empty texts draw a dotted frame, placeholders their frames.
        ShowTextFrames = 0x4,
        DrawContentDirectly = 0x8,
        // Set while a snapshot's mask is drawn.
        RenderingMask = 0x10,
        DrawOnlySelected = 0x20,
        // The editing views: empty texts draw the grey label of the placeholder they stand for.
        ShowTextLabels = 0x40,
        DrawPageBackgrounds = 0x80,
        // A page drawn as a picture of itself (thumbnails): text frames outline themselves
        // through the pipeline and draw no label.
        PagePicture = 0x100,
        RenderingPicture = 0x200,
        // The slide show draws in show mode; with either of the two quality bits frames keep
        // snapshots made in that mode and text frames draw theirs.
        ShowMode = 0x400,
        PrintQuality = 0xc00,
        // Frames may draw a cached picture (a snapshot) of their content.
        BuildSnapshots = 0x2000,
        MetafileSnapshots = 0x4000,
        DrawThroughTransitions = 0x10000,
        ApplyAnimationRecord = 0x8000,
        MaskPass = 0x80000,
    };

    // Counts itself in the process-wide count of environments.
    CDrawEnv();
    // Also opens an output pipeline on the render context (not owned), which the environment
    // closes again; the pipeline stays null when the context holds no device context.
    explicit CDrawEnv(CRenderContext* pContext);
    // Draws for the view into an owned render context on the view's window, through an owned
    // display pipeline.
    explicit CDrawEnv(CShowView* pView);
    ~CDrawEnv();

    // Draws for the view into the caller's context (not owned) through an owned display
    // pipeline: the form the page views use while they paint. Call once, on a fresh environment.
    void InitForViewContext(CShowView* pView, CRenderContext* pContext);

    // The view's current selection, else the selection given to the environment.
    CFrameSelection* GetSelection() const;
    // The window drawn for: the view's, else the other window (the slide show), else null.
    HWND GetWindow() const;
    // TRUE when the view drawn for is an animation view, playing or not.
    BOOL IsAnimView() const;
    // TRUE when the view drawn for is an animation view that is not playing.
    BOOL IsAnimViewStopped() const;

    // The world width of three device pixels at the mapping of the last view that built an
    // environment; tools use it as their hit tolerance.
    static LONG GetHitTolerance();
    CDrawEnv(const CDrawEnv&) = delete;
    CDrawEnv& operator=(const CDrawEnv&) = delete;

    // The number of environments constructed so far in this process.
    static LONG GetConstructedCount();

    // A world rectangle in device coordinates through the render context's mapping (world
    // units without a context), normalised (left <= right, top <= bottom).
    RECT ToDevice(const WorldRect& rect) const;

    DWORD m_nFlags = 0;
    // The view drawn for, or null (not owned).
    CShowView* m_pView = nullptr;
    // The device position subtracted while drawing into an off-screen bitmap that covers only
    // the update rectangle.
    LONG m_nOffsetX = 0;
    LONG m_nOffsetY = 0;
    // The off-screen bitmap being drawn into, or null (not owned).
    WBitmapObject* m_pTargetBitmap = nullptr;
    // The render context drawn on, or null (not owned).
    CRenderContext* m_pRenderContext = nullptr;
    // The output pipeline on the render context, or null (owned).
    WUdxHead* m_pPipeline = nullptr;
    // The time being drawn, or null (not owned).
    const WTime* m_pTime = nullptr;
    // The rectangle of the page being drawn, or null (not owned).
    const WorldRect* m_pPageRect = nullptr;
    // For time steps, the time carried beside the drawing time (the earlier one), or null.
    const WTime* m_pFirstTime = nullptr;
    // The offset-and-scale record that animations fill, or null (not owned).
    WOffsetScaleRecord* m_pRecord = nullptr;
    // The rectangle being drawn, or null (not owned).
    const WorldRect* m_pRect = nullptr;
    // The clipping rectangle in world units, or null (not owned).
    const WorldRect* m_pClipRect = nullptr;
    // The transition mask a picture is drawn through, or null (not owned).
    WBitmapObject* m_pMask = nullptr;
    // A value passed through to what is drawn (not owned).
    void* m_pPassThrough = nullptr;
    // The view's current frame selection, or null without a view (not owned).
    CFrameSelection* m_pViewSelection = nullptr;
    // The window drawn for when there is no view (the slide show), or null: what changes at a
    // time step is invalidated there.
    HWND m_hOtherWnd = nullptr;

private:
    void openOwnedPipeline(CRenderContext* pContext);
    // Closes the owned pipeline; one that failed to open is never handed to UdxClose.
    void closeOwnedPipeline();
    // Takes the hit tolerance from the view's mapping.
    void measureHitTolerance();

    CRenderContext* m_pOwnedContext = nullptr;
};
