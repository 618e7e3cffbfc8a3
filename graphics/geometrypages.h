// The property pages of the rectangle, ellipse and polygon-or-star geometries in the object
// property sheet: WRectPage (corner roundness), WEllipsePage (start and end angles, direction,
// pie or arc) and WPolygonPage (number of points). A page holds working values; the geometries
// copy their own values in when the sheet is filled and take the page's values back when it is
// applied (geopolygon.h and its classes). Every page asks its owner window to apply it with
// command 53420.
//
// Each page class has one lock flag shared by all its pages, cleared whenever a page of the
// class is made for the sheet and toggled by the page's lock button. While it is set the
// geometries leave the page's values alone when the sheet is refilled, so what the page shows
// can be given to the next selection.
#pragma once

#include "controls/wpropertypage.h"
#include "foundation/look3d.h"

class CPropertySheet;
class WPropertyPageSet;

class WGeometryPage : public WPropertyPage {
    DECLARE_DYNAMIC(WGeometryPage)
public:
    // Reloads the controls from the page's values (both parameters 0).
    static constexpr UINT WM_PAGE_REFRESH = 0x5094;
    // Sent to the owner window (WM_COMMAND, no parameter) to apply the page.
    static constexpr UINT ID_APPLY_PAGE = 53420;
    enum : int { IDC_VALUE = 10, IDC_LOCK = 16, IDC_APPLY = 17 };

    // Stores the owner window (null: nothing receives the apply command) and the cache the
    // lock button is drawn from, and sets the initial values.
    void Init(CWnd* pOwner, BtnCache cache);

    // The class's lock flag.
    virtual int& LockFlag() const = 0;
    int IsLocked() const { return LockFlag(); }
    // Whether a geometry takes the page's values on apply: changed by the user, or locked (a
    // locked page's values are meant for whatever is selected next).
    int ShouldApply() const { return IsModified() || IsLocked(); }

protected:
    explicit WGeometryPage(UINT nIDTemplate);

    virtual void InitValues() = 0;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    LRESULT OnRefresh(WPARAM wParam, LPARAM lParam);
    void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct);
    // A control's notification; TRUE when the page handled it.
    virtual BOOL OnControl(int nId, int nCode) = 0;
    void MarkModified() { SetModified(TRUE); }
    DECLARE_MESSAGE_MAP()

    CWnd* m_pOwner = nullptr;
    BtnCache m_cache = 0;
};

// Offers a page of the class to the set: one more user of the page already there, else a new
// page (dynamically created, Init with the owner) entered with one user, and the class's lock
// flag cleared.
void GeoAddPropertyPage(const CRuntimeClass* pClass, CWnd* pOwner, WPropertyPageSet& pages);
// The first page of the sheet whose run-time class is exactly pClass, or null.
CPropertyPage* GeoFindPage(const CPropertySheet* pSheet, const CRuntimeClass* pClass);

// The sheet's page of the class that a geometry fills with its values: only in phase 1 and
// while the class is not locked; else null.
template <class Page>
Page* GeoPageToShow(const CPropertySheet* pSheet, int nPhase)
{
    auto* pPage = static_cast<Page*>(GeoFindPage(pSheet, Page::PageClass()));
    return nPhase == 1 && pPage && !pPage->IsLocked() ? pPage : nullptr;
}

// The page when it is of the class and its values are to be applied; else null.
template <class Page>
Page* GeoPageToApply(CPropertyPage* pPage)
{
    auto* pOwn = dynamic_cast<Page*>(pPage);
    return pOwn && pOwn->ShouldApply() ? pOwn : nullptr;
}

class WRectPage : public WGeometryPage {
    DECLARE_DYNCREATE(WRectPage)
public:
    static constexpr UINT IDD = 25345;
    enum : int { kMaxRoundness = 50 };

    WRectPage() : WGeometryPage(IDD) {}
    static CRuntimeClass* PageClass() { return RUNTIME_CLASS(WRectPage); }
    int& LockFlag() const override { return s_bLocked; }

    // 0 to 50: the corner radius as a share of the largest radius the rectangle allows.
    int m_nRoundness = 0;

protected:
    void InitValues() override { m_nRoundness = 0; }
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    BOOL OnControl(int nId, int nCode) override;

private:
    static int s_bLocked;
};

class WEllipsePage : public WGeometryPage {
    DECLARE_DYNCREATE(WEllipsePage)
public:
    static constexpr UINT IDD = 25346;
    enum : int { IDC_END = 11, IDC_PIE = 12, IDC_ARC = 13, IDC_CLOCKWISE = 14, IDC_COUNTER = 15 };

    WEllipsePage() : WGeometryPage(IDD) {}
    static CRuntimeClass* PageClass() { return RUNTIME_CLASS(WEllipsePage); }
    int& LockFlag() const override { return s_bLocked; }

    // Turning the direction on gives start 360 - end and end = the old start; turning it off
    // gives start = the old end and end 360 - the old start. Nothing when it does not change.
    void SetDirection(int nDirection);

    // Whole degrees.
    int m_nStart = 0;
    int m_nEnd = 0;
    int m_nDirection = 0;
    // 1 pie, 0 arc; set by the ellipse that fills the page.
    int m_nKind = 1;

protected:
    void InitValues() override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    BOOL OnControl(int nId, int nCode) override;

private:
    void showRadios();
    static int s_bLocked;
};

class WPolygonPage : public WGeometryPage {
    DECLARE_DYNCREATE(WPolygonPage)
public:
    static constexpr UINT IDD = 25347;
    enum : int { kMinPoints = 3, kMaxPoints = 256 };

    WPolygonPage() : WGeometryPage(IDD) {}
    static CRuntimeClass* PageClass() { return RUNTIME_CLASS(WPolygonPage); }
    int& LockFlag() const override { return s_bLocked; }

    int m_nPoints = 5;

protected:
    void InitValues() override { m_nPoints = 5; }
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    BOOL OnControl(int nId, int nCode) override;

private:
    static int s_bLocked;
};
