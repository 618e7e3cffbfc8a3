// WGraphicListBox: an owner-drawn list box whose rows carry a row of on/off state glyphs (one
// per column), a text label and optionally a framed graphic cell. Clicking a glyph toggles it;
// rows can be reordered by dragging. Changes are reported to the parent with WM_NOTIFY
// (GLBNOTIFY), which may refuse some of them by clearing the allow field; the parent drives the
// control through the private messages GLBM_* on top of the list box's own messages.
#pragma once

#include "foundation/look3d.h"
#include "platform/framework/ctrls.h"

#include <vector>

// Style flags (the low 16 bits of the creation style).
enum : DWORD {
    GLBS_EDITLABELS = 0x1,
    GLBS_SEPARATORS = 0x2,
    GLBS_DRAGDROP = 0x4,
    GLBS_GRAPHICCELL = 0x8,
    GLBS_CELLSPACED = 0x20,
    GLBS_CELLHIGHLIGHT = 0x40,
    GLBS_MULTIPLESEL = 0x80,
    GLBS_EXTENDEDSEL = 0x100,
    GLBS_KEEPSCROLLBAR = 0x200,
};

// Notification codes of WM_NOTIFY.
enum : UINT {
    GLBN_CELLCLICK = 1032,
    GLBN_SETSELECTED = 1033,
    GLBN_GLYPHCHANGE = 1034,
    GLBN_DROP = 1035,
    GLBN_GETBITMAP = 1036,
    GLBN_RENAME = 1037,
    GLBN_GLYPHCHANGED = 1114,
    GLBN_SELECTEDCHANGED = 1115,
};

// The private messages (WM_USER + 14 to WM_USER + 71).
enum : UINT {
    GLBM_TOGGLEGLYPH = 1038,
    GLBM_ADDITEM = 1039,
    GLBM_DELETEITEM = 1040,
    GLBM_GETCOUNT = 1043,
    GLBM_GETCURSEL = 1044,
    GLBM_GETHORIZONTALEXTENT = 1045,
    GLBM_GETITEMHEIGHT = 1046,
    GLBM_GETITEMRECT = 1047,
    GLBM_GETSEL = 1048,
    GLBM_GETTEXT = 1049,
    GLBM_GETTEXTLEN = 1050,
    GLBM_GETTOPINDEX = 1051,
    GLBM_INSERTITEM = 1052,
    GLBM_RESETALL = 1053,
    GLBM_SETCURSEL = 1055,
    GLBM_SETHORIZONTALEXTENT = 1056,
    GLBM_SETTOPINDEX = 1057,
    GLBM_SETGLYPH = 1058,
    GLBM_ENABLECELL = 1059,
    GLBM_ADDITEMS = 1060,
    GLBM_SETEXCLUSIVE = 1061,
    GLBM_GETGLYPH = 1062,
    GLBM_ISCELLENABLED = 1063,
    GLBM_SETDATA = 1064,
    GLBM_GETDATA = 1065,
    GLBM_SETTEXT = 1066,
    GLBM_GETCOLUMNWIDTH = 1068,
    GLBM_SETCELLWIDTH = 1069,
    GLBM_GETCELLWIDTH = 1070,
    GLBM_SETCELLHEIGHT = 1071,
    GLBM_GETCELLHEIGHT = 1072,
    GLBM_SETUSERVALUE = 1073,
    GLBM_GETUSERVALUE = 1074,
    GLBM_SETSTYLE = 1075,
    GLBM_GETSTYLE = 1076,
    GLBM_DELETEALLITEMS = 1077,
    GLBM_SETCOLUMNTEXT = 1078,
    GLBM_GETCOLUMNTEXT = 1079,
    GLBM_GETCOLUMNTEXTLEN = 1080,
    GLBM_RENAME = 1081,
    GLBM_SETEDITABLE = 1082,
    GLBM_ISEDITABLE = 1083,
    GLBM_SETSEL = 1084,
    GLBM_GETCARETINDEX = 1085,
    GLBM_SETCARETINDEX = 1086,
    GLBM_GETSELCOUNT = 1087,
    GLBM_GETSELITEMS = 1088,
    GLBM_SELITEMRANGE = 1089,
    GLBM_SETANCHORINDEX = 1090,
    GLBM_GETANCHORINDEX = 1091,
    GLBM_GETDATALEN = 1092,
    GLBM_ITEMFROMPOINT = 1093,
    GLBM_SETSEPARATOR = 1094,
    GLBM_REDRAW = 1095,
};

// The block of WM_NOTIFY; fields not named for a code are 0.
struct GLBNOTIFY {
    NMHDR hdr;
    int nItem;
    int nKey;
    int nValue;
    int nItem2;
    int bAllow;   // preset to 1; the parent clears it to refuse
    LPCSTR pszText;
    HBITMAP hBitmap; // filled in by the parent for GLBN_GETBITMAP; the control deletes it
};

constexpr char kGraphicListboxClassName[] = "TSL60_GraphicListbox";

// Counts one more user of the class "TSL60_GraphicListbox" in the resource module and makes it
// as a copy of the system list box class when it does not exist. TRUE when it exists with this
// control's procedure, FALSE with another; otherwise the new class's atom (0 on failure).
ATOM GraphicListboxRegister();
// Counts one user down and unregisters the class at zero. Always 1.
BOOL GraphicListboxUnregister();
// Sets the columns of the control in `window`: one bitmap for all, 15 pixels each. FALSE when
// the window is not a graphic list box or the columns cannot be set.
BOOL GraphicListboxSetColumns(HWND window, const int* keys, int count, UINT bitmapId);

class WGraphicListBox;

// The edit over a row's label while it is renamed: Enter commits, Escape and Ctrl+Break cancel
// the dialog that holds the list, losing the focus to another window commits.
class WInPlaceEdit : public CEdit {
public:
    enum : UINT { IDC_RENAME = 1359 };
    explicit WInPlaceEdit(WGraphicListBox& list) : m_list(list) {}
    // The row being renamed, -1 when no label is being edited.
    int m_nItem = -1;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    WGraphicListBox& m_list;
};

class WGraphicListBox : public CListBox {
    DECLARE_DYNAMIC(WGraphicListBox)
public:
    // The menu over a glyph (resource library) and its commands.
    enum : UINT {
        IDM_GLYPH = 21583,
        ID_GLYPH_TOGGLE = 21789,
        ID_GLYPH_SETALL = 21790,
        ID_GLYPH_SETSELECTED = 21791,
    };

    // A window of the class: it deletes itself after its window (item height 14, cell 15 x 12).
    WGraphicListBox();
    // Creates the list box as a child of the parent, with the parent's font; the creator
    // deletes the object.
    WGraphicListBox(CWnd* pParent, const RECT& rect, UINT nId, DWORD dwStyle, int nItemHeight);
    ~WGraphicListBox() override;

    // One bitmap for all columns, glyph x the sum of the widths before; widths null: 15 each.
    BOOL SetColumns(const int* keys, int count, UINT bitmapId, const int* widths);
    // One bitmap per column (0: the parent supplies each glyph), glyph x 0.
    BOOL SetColumnsEx(const int* keys, int count, const UINT* bitmapIds, const int* widths);

    // The new row's index; -1 when its record cannot be built, -2 without memory.
    int AddItem(LPCSTR text);
    BOOL SetCellValue(int key, int item, int value);
    // The glyph value, -1 for a missing item or key.
    int GetCellValue(int key, int item) const;
    // Frees every row; the columns stay.
    void DeleteAllItems();

    // Opens the rename edit over the row's label; FALSE for a missing row.
    BOOL StartRename(int row);
    // Commits an open rename (GLBN_RENAME may refuse it, leaving the edit open): TRUE when no
    // rename stays open.
    BOOL CommitRename();

    // Geometry of a row in client coordinates.
    int GlyphAreaWidth() const;
    int EffectiveCellWidth() const;
    int LabelAreaEnd() const;
    // The 1-based column at x inside the glyph area, 0 elsewhere.
    int ColumnAt(int x) const;
    // The row at y, -1 outside the rows.
    int RowAt(int y) const;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    void PostNcDestroy() override;

private:
    struct Column {
        int key = 0;
        int exclusive = 0;
        UINT bitmapId = 0;
        BITMAP info{};
        int width = 15;
        int glyphX = 0;
        int separator = 1;
    };
    struct Cell {
        int value = 1;
        int enabled = 1;
    };
    static constexpr int kLabelMax = 32;
    struct Item {
        std::vector<Cell> cells;
        std::vector<BYTE> data;
        char label[kLabelMax + 1] = {};
        int userValue = 0;
        int editable = 1;
    };

    friend LRESULT CALLBACK graphicListboxWndProc(HWND, UINT, WPARAM, LPARAM);

    LRESULT privateMessage(UINT message, WPARAM wParam, LPARAM lParam, bool* handled);
    void onNcCreate(CREATESTRUCT* cs);
    void onLButtonDown(UINT message, WPARAM wParam, LPARAM lParam);
    void onMouseMove(WPARAM wParam, LPARAM lParam);
    void onLButtonUp(WPARAM wParam, LPARAM lParam);
    void endDrag(POINT pt);
    // The user's toggle of a glyph, by a click or the menu: the cell changes when it is
    // enabled, with GLBN_GLYPHCHANGE before and GLBN_GLYPHCHANGED after the redraw.
    void toggleByUser(int column, int row);
    // TRUE when the menu over a glyph took the request; otherwise it goes on to the parent.
    BOOL onContextMenu(LPARAM lParam);
    void onMenuCommand(UINT nId);
    // The column's value for all rows (or the selected ones only), when the parent allows it.
    void setColumnForRows(int column, int value, bool bSelectedOnly);
    void drawInsertionLine(int row, bool before);

    void drawItem(const DRAWITEMSTRUCT& dis);
    void drawGlyphs(HDC hdc, int row, const RECT& rcRow);
    void drawFocus(HDC hdc, const RECT& rcRow) const;
    void redrawGlyphs(int row);
    void redrawRow(int row);
    RECT cellRect(const RECT& rcRow) const;

    Item* itemAt(int row) const;
    int columnIndex(int key) const;
    int holder(int column) const;
    // Exclusive columns: makes the row the only one with the glyph on.
    void makeHolder(int column, int row);
    // Toggles (exclusive: makes the row the holder) and redraws the row's glyphs.
    void toggle(int column, int row);
    BOOL setValue(int column, int row, int value);
    int insertItem(int index, LPCSTR text);
    void freeColumns();
    LRESULT notify(UINT code, GLBNOTIFY& block);
    void notifySelChange();
    // Sets the caret on the row and selects it (the current selection of a single list).
    void selectRow(int row);
    BOOL readColumnBitmap(Column& column);

    WInPlaceEdit m_edit{*this};
    std::vector<Column> m_columns;
    int m_nItemHeight = 14;
    int m_nPressItem = -1;
    int m_nDragSource = -1;
    BOOL m_bDragging = FALSE;
    BOOL m_bDragArmed = FALSE;
    int m_nDropTarget = -1;
    BOOL m_bDropBefore = FALSE;
    DWORD m_dwStyle = 0;
    BOOL m_bAutoDelete = FALSE;
    int m_nCellWidth = 15;
    int m_nCellHeight = 12;
    BOOL m_bMultipleSel = FALSE;
    BtnCache m_cache = 0;
    // Client point of the last menu over a glyph.
    POINT m_menuPoint{0, 0};
};
