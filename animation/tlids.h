// Numbers the timeline window's pieces share: its commands, control and window ids, the private
// messages of the time ruler, the update hints it sends and follows, and its resources.
#pragma once

#include "platform/window/winuser.h"

namespace tl {

// Commands of the tool bar (also sent by the panes).
enum : UINT {
    ID_TL_LEVEL = 40012,
    ID_TL_ZOOM_IN = 40015,
    ID_TL_ZOOM_OUT = 40017,
};

// Windows and controls of the frame window.
enum : UINT {
    ID_STATUS_BAR = 101,
    ID_TOOL_BAR = 102,
    ID_RULER = 40014,
    ID_HEADER = 40016,
    ID_TIME_FIELD = 40020,
    ID_FORMAT_COMBO = 40021,
    ID_NAME_EDIT = 101,
    ID_LENGTH_EDIT = 102,
};

// Private messages of the time ruler to its target: the marker was dropped at a frame (lParam),
// and the marker moves while dragged.
enum : UINT { WM_RULER_SET_FRAME = WM_USER + 4, WM_RULER_DRAGGING = WM_USER + 6 };

// Update hints.
enum : LONG {
    HintFrameAttribute = 1006,
    HintCurrentTime = 1009,
    HintFrameRate = 1011,
};

// Resources of the library.
enum : UINT {
    IDS_TICK_SAMPLE = 553,
    IDS_LENGTH_PICTURE = 555,
    IDS_TITLE_FORMAT = 556,
    IDS_TIME_FORMAT_0 = 651, // minutes, seconds; 652 to 654 follow
    IDS_FORMAT_NAME_0 = 655, // the combo box's entries 0 to 3
    IDS_TIME_FORMAT_LIST = 659, // minutes, seconds, frame
    IDS_HEADER_NAME = 11546,
    IDS_HEADER_LENGTH = 11547,
    IDS_TIMELINE = 11630,
    IDS_FONT_FACE = 21583,
    IDS_STATUS_START = 61331, // 61332 end, 61333 entry, 61334 exit
    IDB_TRANSITION_MARKER = 902,
    IDB_FLAG_CLEAR = 903,
    IDB_FLAG_MIXED = 904,
    IDB_TOOL_BAR = 910,
    IDB_FLAG_SET = 916,
    IDB_RULER_MARKERS = 917,
    IDB_KINDS = 919,
    IDC_ROW_DRAG = 384,
    IDC_EDGE = 906,
    IDC_MARKER = 921,
};

// The undo steps of reordering rows and of a show flag.
enum : LONG { IDS_UNDO_ITEM_ORDER = 211, IDS_UNDO_SHOW_FLAG = 227 };

} // namespace tl
