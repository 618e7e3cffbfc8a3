// WFillPage: the fill property page. A column of fill-type buttons chooses the type; one pane per
// type (a child dialog stacked at the same place) edits it. The page edits a private copy of a
// fill record and hands it to its host through the apply callback; it never changes a document
// object itself. The panes and the page share the working record, the FillDialogContext.
#pragma once

#include "controls/wdialog.h"
#include "controls/wpropertypage.h"
#include "fills/fillmodule.h"
#include "fills/fillrecords.h"
#include "fills/texture.h"

// The host's apply callback: receives the edited record.
typedef void (*FillPageApplyProc)(const FillRecord* record);
// The host's picker action (the pane's command 103): the current record and 1.
typedef void (*FillPagePickerProc)(const FillRecord* record, int action);

// The working record of the fill page and its panes. One per attribute context while a page
// lives (FillAttrContext::fillPageContext).
struct FillDialogContext {
    FillAttrContext* attrContext;
    HWND paneWindow;    // the pane shown for the current type, 0 when none
    HWND ownerWindow;   // the host window given to Init
    UINT currentButton; // type button of the current type, 0 before the first refresh
    union {
        FillRecord header;
        FillUniform uniform;
        FillFountain fountain;
        FillTwoColorPattern twoColor;
        FillTexture texture;
        FillPatternTile vector; // owns its pattern object and a reference of its drawing
        FillPatternTile fullColor;
        BYTE bytes[sizeof(FillFountain)];
    } record;
    FillUniform lastUniform;   // restored when the user switches back to uniform
    FillFountain lastFountain; // likewise for a fountain
    FillTwoColorPattern lastTwoColor;
    FillTexture lastTexture;
    FillPatternTile lastVector; // owns its pattern object and drawing, as the record does
    // Holds one reference of its tile image; a current full-colour record shares it.
    FillPatternTile lastFullColor;
    FillPagePickerProc pickerAction;
    BOOL hideVectorButton;
    HWND paletteWindow; // the uniform pane's palette grid, 0 when none
    // The fountain preview's drag: on, and setting the angle (else the centre).
    BOOL previewDragging;
    BOOL previewAngleMode;
};

// A pane: a modeless child dialog of the page that works on the page's context (also kept as
// the window's user data).
class WFillTypePane : public WDialog {
    DECLARE_DYNAMIC(WFillTypePane)
public:
    // Refresh from the context (sent by the page).
    static constexpr UINT WM_FILL_REFRESH = 0x5094;
    static constexpr int IDC_EDIT = 6001;

    FillDialogContext* Context() const { return m_pContext; }

protected:
    BOOL OnInitDialog() override;
    // Tells the page that its record changed.
    void markPageModified();

    FillDialogContext* m_pContext = nullptr;
};

class WNoFillPane : public WFillTypePane {
    DECLARE_DYNAMIC(WNoFillPane)
public:
    static constexpr UINT IDD = 22551;
};

// The host of the uniform pane's palette grid on its control 6018: while the control is shown a
// palette window over it shows the context's palette with the record's colour selected (its
// handle in the context); hiding the control destroys it. The host itself draws nothing.
class WFillPaletteHost : public CWnd {
protected:
    BOOL OnEraseBkgnd(CDC* pDC);
    void OnNcPaint();
    void OnPaint();
    void OnShowWindow(BOOL bShow, UINT nStatus);
    DECLARE_MESSAGE_MAP()
};

class WUniformFillPane;

// The uniform pane's colour swatch on its control 6038: it neither erases nor paints itself; the
// pane paints the colour into it.
class WFillSwatchWnd : public CWnd {
public:
    WUniformFillPane* m_pPane = nullptr;

protected:
    BOOL OnEraseBkgnd(CDC* pDC);
    void OnPaint();
    DECLARE_MESSAGE_MAP()
};

// The uniform colour pane: a palette grid over control 6018 and a swatch of the colour on 6038.
// Edit opens the colour dialog on the record's colour.
class WUniformFillPane : public WFillTypePane {
    DECLARE_DYNAMIC(WUniformFillPane)
public:
    static constexpr UINT IDD = 22542;
    static constexpr int IDC_PALETTE = 6018;
    static constexpr int IDC_SWATCH = 6038;
    // From the palette grid: wParam the palette entry picked.
    static constexpr UINT WM_PALETTE_PICK = 0x4800;
    static constexpr UINT WM_PALETTE_CHANGED = 0x4803;
    static constexpr UINT WM_PALETTE_RELOADED = 0x4804;

    // Paints the record's colour into the swatch (while the type is uniform).
    void PaintSwatch();

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    LRESULT OnRefresh(WPARAM wParam, LPARAM lParam);
    LRESULT OnPalettePick(WPARAM wParam, LPARAM lParam);
    LRESULT OnPaletteChanged(WPARAM wParam, LPARAM lParam);
    void OnPaint();
    DECLARE_MESSAGE_MAP()

private:
    bool isCurrent() const;

    WFillPaletteHost m_paletteHost;
    WFillSwatchWnd m_swatch;
};

// The preview of a pane: a window on the pane's control 6003 that paints the current fill of the
// pane's context (the pane's window user data), erases nothing and takes the mouse itself (the
// static control it subclasses lets clicks through to the pane). On a fountain, a drag sets the
// angle or the centre, as in the fountain dialog; when it ends the pane gets command 6003.
class WFillPreviewWnd : public CWnd {
public:
    static constexpr int IDC_PREVIEW = 6003;

protected:
    BOOL OnEraseBkgnd(CDC* pDC);
    LRESULT OnNcHitTest(CPoint point);
    void OnPaint();
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnLButtonDblClk(UINT nFlags, CPoint point);
    void OnRButtonDown(UINT nFlags, CPoint point);
    void OnMouseMove(UINT nFlags, CPoint point);
    void OnLButtonUp(UINT nFlags, CPoint point);
    void OnRButtonUp(UINT nFlags, CPoint point);
    DECLARE_MESSAGE_MAP()

private:
    FillDialogContext* context() const;
    void dragStart(POINT point, bool rightButton);
    void dragEnd();
};

// The fountain pane: a preview, the four kind buttons and the colours of the first and last
// stop. Edit opens the fountain dialog.
class WFountainFillPane : public WFillTypePane {
    DECLARE_DYNAMIC(WFountainFillPane)
public:
    static constexpr UINT IDD = 22548;
    enum : int {
        IDC_FIRST_COLOR = 6008,
        IDC_LAST_COLOR = 6009,
        IDC_KIND_LINEAR = 6012, // linear, radial, conical, square: 6012 to 6015
        IDC_KIND_SQUARE = 6015,
    };

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    LRESULT OnRefresh(WPARAM wParam, LPARAM lParam);
    void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct);
    void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    bool isCurrent() const;
    // The record changed: remembered, shown and the page marked.
    void changed();
    void pickColour(int id, WORD code);

    WFillPreviewWnd m_preview;
};

// The two-colour pattern pane: a preview and the two colours; a click on the preview opens the
// picker of the pattern file's patterns, whose menu deletes the pattern under the pointer from the
// file or makes a picture file a new pattern; Edit opens the pattern dialog.
class WTwoColorPatternPane : public WFillTypePane {
    DECLARE_DYNAMIC(WTwoColorPatternPane)
public:
    static constexpr UINT IDD = 22544;
    enum : int {
        IDC_COLOR1 = 6010,
        IDC_COLOR2 = 6011,
    };

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    LRESULT OnRefresh(WPARAM wParam, LPARAM lParam);
    // The picker's menu opens (wParam the menu, lParam the cell under the pointer or -1).
    LRESULT OnPickerMenu(WPARAM wParam, LPARAM lParam);
    void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    bool isCurrent() const;
    void changed();

    WFillPreviewWnd m_preview;
};

// A pane of one pattern type whose preview shows the pattern: a click on it opens the type's
// picker, Edit (when the type has an editor here) its dialog. What was chosen is remembered as
// the last record of the type and marks the page.
class WPickerFillPane : public WFillTypePane {
    DECLARE_DYNAMIC(WPickerFillPane)
protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    LRESULT OnRefresh(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

    // The pane's fill type.
    virtual WORD PaneType() const = 0;
    // The picker anchored at the preview (pane coordinates); true when a pattern was chosen.
    virtual bool Pick(const RECT* anchor) = 0;
    // The type's dialog: 1 after OK, 0 when cancelled; -1 (the base) when the type has none here.
    virtual int Edit();
    // Keeps the context's record as the last record of the type.
    virtual void Remember() = 0;

private:
    WFillPreviewWnd m_preview;
};

// The vector pattern pane: a preview of the drawing; a click on it opens the picker of the
// pattern folder's files, whose menu deletes a file of the folder or imports a file through the
// filter manager's file dialog; Edit opens the vector pattern dialog.
class WVectorPatternPane : public WPickerFillPane {
    DECLARE_DYNAMIC(WVectorPatternPane)
public:
    static constexpr UINT IDD = 22546;

protected:
    WORD PaneType() const override { return FillTypeVectorPattern; }
    bool Pick(const RECT* anchor) override;
    int Edit() override;
    void Remember() override;
    // The picker's menu commands: the host's picker action, delete a file of the folder, import
    // a file.
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    // The picker's menu opens (wParam the menu, lParam the cell under the pointer or -1).
    LRESULT OnPickerMenu(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()
};

// The texture pane: the texture rendered in a preview, and combos of the texture libraries and
// of the chosen library's textures. A combo is filled when it opens and shows only the current
// entry otherwise; choosing a library takes its last used texture, choosing a texture its
// style's values. A click on the preview opens the picker of the library's textures, whose menu
// chooses the library or deletes a texture of a user library. Edit opens the texture dialog.
class WTextureFillPane : public WFillTypePane {
    DECLARE_DYNAMIC(WTextureFillPane)
public:
    static constexpr UINT IDD = 22545;
    enum : int {
        IDC_LIBRARY = 100,
        IDC_TEXTURES = 101,
        // From the pattern picker's menu: the library choice dialog.
        IDC_CHOOSE_LIBRARY = 110,
    };

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    LRESULT OnRefresh(WPARAM wParam, LPARAM lParam);
    // The picker's menu opens (wParam the menu, lParam the cell under the pointer or -1).
    LRESULT OnPickerMenu(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    TextureRecord* texture() const;
    // The record changed: remembered, shown and the page marked.
    void changed();
    // Deletes texture index of the record's user library, when the user agrees.
    void deleteTexture(int index);
    // Each combo holds only the current entry.
    void showCurrent();
    // The combo lists every entry, the current one selected.
    void fillCombo(int id);
    void choose(int id);

    WFillPreviewWnd m_preview;
};

// The full-colour pattern pane: the tile's image in a preview, whose click opens the picker of
// the tile list. Edit opens the full-colour pattern dialog.
class WFullColorPatternPane : public WPickerFillPane {
    DECLARE_DYNAMIC(WFullColorPatternPane)
public:
    static constexpr UINT IDD = 22550;

protected:
    WORD PaneType() const override { return FillTypeFullColorPattern; }
    bool Pick(const RECT* anchor) override;
    int Edit() override;
    void Remember() override;
};

class WFillPage : public WPropertyPage {
    DECLARE_DYNAMIC(WFillPage)
public:
    static constexpr UINT IDD = 22549;
    // Load the record of GetFillRecord and refresh; wParam kHideApply hides Apply first.
    static constexpr UINT WM_FILL_REFRESH = 0x5094;
    static constexpr WPARAM kHideApply = 1001;

    enum : int {
        IDC_APPLY = 6000,
        IDC_EDIT = 6001,
        IDC_FOUNTAIN = 6004,
        IDC_TWO_COLOR = 6005,
        IDC_VECTOR = 6006,
        IDC_TEXTURE = 6007,
        IDC_TILE = 6016,
        IDC_NONE = 6019,
        IDC_UNIFORM = 6020,
        IDC_POSTSCRIPT = 6021,
        IDC_FULL_COLOR = 6023,
        IDC_PANE_PLACE = 2999,
        IDC_APPLY_NOW = 59904,
    };

    WFillPage();
    ~WFillPage() override;

    // Before the page is created: the owner (null for none), the attribute context and the host
    // callbacks (any may be null).
    void Init(CWnd* pOwner, FillAttrContext* pContext, FillPageApplyProc apply, FillPagePickerProc pickerAction,
              BOOL bHideVectorButton);

    // The record a refresh loads: here the context's current record.
    virtual const FillRecord* GetFillRecord();
    // Hands the working record to the apply callback and unmarks the page. Without a callback
    // nothing happens and the page stays modified.
    virtual void Apply();

    FillDialogContext* Context() const { return m_pDialog; }
    // The page's reaction to a pane's edit.
    void MarkModified();

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    LRESULT OnRefresh(WPARAM wParam, LPARAM lParam);
    void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct);
    void OnDestroy();
    // The record can be handed to the host.
    bool applicable() const;
    // Hands the record to the host's apply callback when there is one and it is applicable: a
    // texture with its tile rendered when the attribute context pre-renders (the host takes its
    // own reference of the tile). false when nothing was handed over.
    bool handOver();
    DECLARE_MESSAGE_MAP()

private:
    void refresh();
    void switchType(WORD type);
    void rememberLast();
    WFillTypePane* paneOf(WORD type) const;

    FillAttrContext* m_pAttr = nullptr;
    FillDialogContext* m_pDialog = nullptr;
    FillPageApplyProc m_pfnApply = nullptr;
    WORD m_nShownType = 0xFFFF;
    WNoFillPane* m_pNoFill = nullptr;
    WUniformFillPane* m_pUniform = nullptr;
    WFountainFillPane* m_pFountain = nullptr;
    WTwoColorPatternPane* m_pTwoColor = nullptr;
    WTextureFillPane* m_pTexture = nullptr;
    WVectorPatternPane* m_pVector = nullptr;
    WFullColorPatternPane* m_pFullColor = nullptr;
};
