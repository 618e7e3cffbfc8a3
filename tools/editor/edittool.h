// The shared graphic editor's tool interface. An editor tool turns the mouse, keys and commands
// of one host window into edits of vector shapes; it knows nothing of documents or frames and
// reaches its host only through WEditHost (window, capture, device contexts, coordinates,
// snapping), WEditDocSite (new objects) and WEditSelectionSite (the selection and its changes).
// A WEditToolManager (edittoolmanager.h) owns the registered tools of a host and forwards
// every event to its current tool.
//
// Points handed to the tools are device points (client coordinates of the host window); world
// points are 1/254000 inch with y up. Operations answer an int, non-zero meaning handled.
// Feedback is drawn with inverting raster operations, so drawing it twice removes it; each tool
// keeps whether its feedback is shown.
//
//   edittool.cpp     WEditTool's base behaviour, the abstract bases' defaults, the helpers
#pragma once

#include "platform/system/types.h"

#include <vector>

class CCmdUI;
class CDC;
class CMatrix;
class CMenu;
struct CRuntimeClass;
class CString;
class CWnd;
class WEditToolManager;
class WGeoShape;
class WGraphicObject;
class WPath;
struct ScaledDC;

// Ids of the editor's resources in the resource library.
enum : UINT {
    IDM_EDITTOOL_DEFAULT = 25600, // context menu of the tools
    IDM_EDITTOOL_SELECT = 25601,  // context menu of the select tool
};

class WEditHost;
class WEditTool;

// Told, when a pushed tool is popped, the tool current again, the result (1 completed, 0 a
// click, negative cancelled) and whether to pop the next entry too (go on).
typedef void (*EditCompletionProc)(WEditHost* pHost, WEditTool* pRestored, int nResult,
                                   int* pGoOn);

class WEditTool {
public:
    WEditTool() = default;
    virtual ~WEditTool() = default;
    WEditTool(const WEditTool&) = delete;
    WEditTool& operator=(const WEditTool&) = delete;

    virtual int Activate(WEditHost* pHost);
    virtual int Deactivate(WEditHost* pHost);
    // Draws the tool's inverted feedback; the base only records it as shown.
    virtual void DrawFeedback(WEditHost* pHost, ScaledDC* pDC);
    // Draws or removes the feedback through the host's scaled DC when its state changes.
    virtual void ShowFeedback(WEditHost* pHost, int bOn);
    virtual int OnButtonDown(WEditHost* pHost, UINT nFlags, POINT* pPoint);
    virtual int OnDoubleClick(WEditHost* pHost, UINT nFlags, POINT* pPoint);
    virtual int OnButtonUp(WEditHost* pHost, UINT nFlags, POINT* pPoint);
    virtual int OnMouseMove(WEditHost* pHost, UINT nFlags, POINT* pPoint);
    virtual int OnPointerExtra(WEditHost* pHost, UINT nFlags, POINT* pPoint);
    virtual int OnContextMenu(WEditHost* pHost, UINT nFlags, POINT* pPoint);
    virtual int IsGestureActive();
    virtual int OnSelectionChanged(WEditHost* pHost);
    virtual int OnKeyDown(WEditHost* pHost, UINT nKey, UINT nRepeat, UINT nFlags);
    virtual int OnKeyUp(WEditHost* pHost, UINT nKey, UINT nRepeat, UINT nFlags);
    virtual int OnChar(WEditHost* pHost, UINT nChar, UINT nRepeat, UINT nFlags);
    virtual int OnUpdateCommand(CCmdUI* pCmdUI);
    virtual int OnCommand(WEditHost* pHost, UINT nId);
    virtual int GetUndoText(CString* pText);
    virtual int GetRedoText(CString* pText);
    // A new menu loaded with the context menu id; the caller destroys and deletes it.
    virtual CMenu* LoadContextMenu();

    // The cursor shown while the mouse moves; 0 is the system arrow. A null module means the
    // resource library.
    void SetCursorId(UINT nId, HINSTANCE hModule)
    {
        m_nCursorId = static_cast<uint16_t>(nId);
        m_hCursorModule = hModule;
    }
    UINT GetCursorId() const { return m_nCursorId; }
    void SetPromptId(UINT nId) { m_nPromptId = nId; }
    void SetContextMenuId(UINT nId) { m_nContextMenuId = nId; }
    int IsFeedbackShown() const { return m_bFeedbackShown; }
    int GetToolId() const { return m_nToolId; }
    void SetToolId(int nId) { m_nToolId = nId; }
    int IsRegistered() const { return m_bRegistered; }
    void SetRegistered(int bRegistered) { m_bRegistered = bRegistered; }
    WEditToolManager* GetManager() const { return m_pManager; }
    void SetManager(WEditToolManager* pManager) { m_pManager = pManager; }
    POINT GetDownPoint() const { return m_downPoint; }
    UINT GetDownFlags() const { return m_nDownFlags; }

protected:
    // Pushes the tracker on this tool's manager with the callback and hands it the press; the
    // manager's answer (0, and the tracker deleted, without a manager).
    int PushTracker(WEditHost* pHost, WEditTool* pTracker, EditCompletionProc pfnDone,
                    UINT nFlags, POINT* pPoint);

    int m_bFeedbackShown = 0;
    POINT m_downPoint = {0, 0};
    UINT m_nDownFlags = 0;
    POINT m_lastPoint = {0, 0};
    int m_nToolId = 0;
    uint16_t m_nCursorId = 0;
    HINSTANCE m_hCursorModule = nullptr;
    UINT m_nPromptId = 0;
    UINT m_nContextMenuId = IDM_EDITTOOL_DEFAULT;
    int m_bRegistered = 0;
    WEditToolManager* m_pManager = nullptr;
};

// Adds new objects to whatever the host edits.
class WEditDocSite {
public:
    virtual ~WEditDocSite() = default;
    // Takes the geometry and adds it as a new object, as one undo step.
    virtual void AddNewText(WGeoShape* pGeometry);
    virtual void AddNewShape(WGeoShape* pGeometry);
    virtual void InsertAtCursor(RECT* pRect);
    virtual void InsertInRect(RECT* pRect);
    virtual WGraphicObject* FindObjectAt(LONG x, LONG y, LONG dx, LONG dy);
    virtual WGraphicObject* FindObjectAtPoint(LONG x, LONG y);
};

// The selection of the host; coordinates are world units.
class WEditSelectionSite {
public:
    virtual ~WEditSelectionSite() = default;
    virtual int GetCount() = 0;
    virtual void GetBounds(RECT* pRect) = 0;
    virtual int HitTestSelection(LONG x, LONG y, LONG dx, LONG dy);
    virtual int HitTestSelectionAtPoint(LONG x, LONG y, int nReserved) = 0;
    virtual void DeselectAll() = 0;
    // extend: Shift held; toggle: Ctrl held. Non-zero when an object was hit.
    virtual int SelectAt(LONG x, LONG y, LONG dx, LONG dy, int bExtend, int bToggle);
    virtual int SelectAtPoint(LONG x, LONG y, int bExtend, int bToggle, int nReserved) = 0;
    virtual int SelectInRect(RECT* pRect, UINT nFlags) = 0;
    virtual void SelectNext() {}
    virtual void SelectPrevious() {}
    virtual int IsSingleSelectionOf(const CRuntimeClass* pClass) = 0;
    // A new copy (the caller's) of the first selected object's geometry, or null.
    virtual WGeoShape* CloneSelectedGeometry() = 0;
    // Replaces the first selected object's geometry by a copy, as one undo step.
    virtual void SetSelectedGeometry(WGeoShape* pGeometry) = 0;
    virtual void SetEditState(int /*bOn*/, WGeoShape* /*pGeometry*/) {}
    // Both as one undo step each.
    virtual void OffsetSelection(LONG /*dx*/, LONG /*dy*/) {}
    virtual int TransformSelection(CMatrix* /*pMatrix*/) { return 0; }
    virtual int CanToggleRotateMode() { return 1; }
    virtual void GetCenter(POINT* pCenter) = 0;
    virtual void SetCenter(LONG x, LONG y) = 0;
    virtual int GetMarkerPoints(std::vector<POINT>* /*pPoints*/) { return 0; }
};

// The window an editor works in.
class WEditHost {
public:
    WEditHost(WEditDocSite* pDocSite, WEditSelectionSite* pSelectionSite)
        : m_pDocSite(pDocSite), m_pSelectionSite(pSelectionSite)
    {
    }
    virtual ~WEditHost() = default;
    WEditHost(const WEditHost&) = delete;
    WEditHost& operator=(const WEditHost&) = delete;

    virtual CWnd* GetWindow() { return nullptr; }
    virtual CWnd* GetFrameWindow() { return nullptr; }
    virtual void GetClientRect(RECT* pRect) = 0;
    virtual int CanDragOut() { return 0; }
    virtual void DragOut(RECT* /*pRect*/, int /*dx*/, int /*dy*/, UINT /*nFlags*/) {}
    virtual void EndInPlaceActivation() {}
    virtual int HasCapture() = 0;
    virtual int SetCapture() = 0;
    // A new DC on the client area in device units; the caller deletes it.
    virtual CDC* GetDeviceDC() = 0;
    // A DC on the window with the world mapping; null when the host has none.
    virtual ScaledDC* GetScaledDC() { return nullptr; }
    virtual void ReleaseScaledDC(ScaledDC* /*pDC*/) {}
    virtual void ClientToScreenRect(RECT* pRect) = 0;
    virtual void ClientToScreenPoint(POINT* pPoint) = 0;
    virtual void DeviceToWorldRect(RECT* pRect) = 0;
    virtual void DeviceToWorldPoint(POINT* pPoint) = 0;
    virtual void WorldToDevicePoint(POINT* pPoint) = 0;
    // Normalised.
    virtual void WorldToDeviceRect(RECT* pRect) = 0;
    virtual void SnapWorldRect(RECT* /*pRect*/) {}
    virtual void SnapWorldPoint(POINT* /*pPoint*/) {}
    virtual void SnapDeviceRect(RECT* /*pRect*/) {}
    virtual void SnapDevicePoint(POINT* /*pPoint*/) {}
    virtual void SetPrompt(const char* /*pText*/) {}

    WEditDocSite* GetDocSite() const { return m_pDocSite; }
    WEditSelectionSite* GetSelectionSite() const { return m_pSelectionSite; }
    WEditToolManager* GetToolManager() const { return m_pManager; }

protected:
    WEditDocSite* m_pDocSite;             // not owned
    WEditSelectionSite* m_pSelectionSite; // not owned
    WEditToolManager* m_pManager = nullptr;
};

// The host's scaled DC for one step of a tool, released at the end of the scope (null when the
// host has none).
class HostScaledDC {
public:
    explicit HostScaledDC(WEditHost* pHost) : m_pHost(pHost), m_pDC(pHost->GetScaledDC()) {}
    ~HostScaledDC() { m_pHost->ReleaseScaledDC(m_pDC); }
    HostScaledDC(const HostScaledDC&) = delete;
    HostScaledDC& operator=(const HostScaledDC&) = delete;
    ScaledDC* get() const { return m_pDC; }

private:
    WEditHost* m_pHost;
    ScaledDC* m_pDC;
};

// ---------------------------------------------------------------------------------------------
// Helpers shared by the tools.

// Inverts the path's node points as one polyline on the host's scaled DC. 1, also without a
// path.
int XorPathPolyline(WEditHost* pHost, WPath* pPath);
// A drawn curve (owned) becomes a new object of the document site, or with bReplace the
// geometry of the selected object; one undo step either way.
void StoreDrawnCurve(WEditHost* pHost, WGeoShape* pCurve, bool bReplace);
// Inverts the segment between two device points; 0 when they are equal.
int XorSegment(WEditHost* pHost, int x0, int y0, int x1, int y1);
// Inverts a polyline of device points; 0 for fewer than two.
int XorPolyline(WEditHost* pHost, const POINT* pPoints, int nCount);
// The world size of 5 device pixels.
SIZE WorldTolerance(WEditHost* pHost);
// With Ctrl in the flags, turns the direction from (ox, oy) to the point to the nearest multiple
// of the angle step, keeping the length. Answers flags AND Ctrl, or 0 when the step is 0.
int ConstrainAngle(UINT nFlags, POINT* pPoint, LONG ox, LONG oy);
// Inverts a closed outline of device points with the dotted blue pen of the trackers; drawing it
// twice removes it.
void XorDottedOutline(WEditHost* pHost, const POINT* pPoints, int nCount);
// Inverts a small hollow square around each device point (the marker points of a selection).
void XorMarkerSquares(ScaledDC* pDC, const std::vector<POINT>& points);
// Puts a scaled DC into device units, so handles can be drawn in pixels.
void SetTextMapping(ScaledDC* pDC);
// Device units on a scaled DC for the life of the guard: its state is saved, put into device
// units and restored at the end. Nothing for a null DC.
class SdcDeviceUnits {
public:
    explicit SdcDeviceUnits(ScaledDC* pDC);
    ~SdcDeviceUnits();
    SdcDeviceUnits(const SdcDeviceUnits&) = delete;
    SdcDeviceUnits& operator=(const SdcDeviceUnits&) = delete;

private:
    ScaledDC* m_pDC;
    int m_nSaved;
};
// The step of ConstrainAngle in millionths of a degree, shared by every view.
int GetAngleStep();
void SetAngleStep(int nStep);
// A device rectangle with left <= right and top <= bottom.
void NormaliseRect(RECT* pRect);
// A resource string formatted with doubles, handed to the host's prompt.
void ShowPrompt(WEditHost* pHost, UINT nId, double a, double b = 0.0);
