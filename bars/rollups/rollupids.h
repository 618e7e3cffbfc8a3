// Ids shared by roll-ups, roll-up groups and their manager: the private messages between a
// group and its members, the group's commands and the resources of the resource library they
// use.
#pragma once

#include "platform/system/types.h"

// Private messages between a group and its roll-ups.
enum : UINT {
    // Group to roll-up before rolling up or closing: lParam points to an int32 that starts at
    // 0; the roll-up sets it non-zero to refuse.
    WM_ROLLUP_QUERYCLOSE = 20512,
    // Group to roll-up: a system command of the group offered first. wParam the command,
    // lParam points to two int32 (the command's parameter, then the answer; non-zero: handled).
    WM_ROLLUP_GROUPSYSCOMMAND = 20629,
    // To a roll-up: it asks its unpinned group to stay open when the group loses activation,
    // and to close then again. Both answer 0.
    WM_ROLLUP_HOLDOPEN = 20631,
    WM_ROLLUP_RELEASEHOLD = 20632,
};

// Commands of a group (also the items of its context menu).
enum : UINT {
    ID_ROLLUP_CLOSEALL = 53253,
    ID_ROLLUP_DOCKALL = 53254,
    ID_ROLLUP_CLOSE = 53255,
    ID_ROLLUP_ROLLDOWN = 53256,
    ID_ROLLUP_ROLLUP = 53257,
    ID_ROLLUP_DOCK = 53258,
    ID_ROLLUP_PIN = 53259,
    ID_ROLLUP_UNPIN = 53260,
    ID_ROLLUP_SHOWLIST = 53261,
    ID_ROLLUP_HIDELIST = 53262,
    ID_ROLLUP_HELP = 53263,
    ID_ROLLUP_TAKEOUT = 53264,
};

// Resources of the resource library.
enum : UINT {
    IDD_ROLLUP_GROUP = 21710,        // the group's dialog template
    IDC_ROLLUP_GROUP_TREE = 101,     // its member list
    IDR_ROLLUP_GROUP_MENU = 21505,   // the group's context menu
    IDC_ROLLUP_DRAG = 21506,         // dragging a caption over no group (single member)
    IDC_ROLLUP_DROP = 21508,         // dragging over a group (single member)
    IDC_ROLLUP_DRAG_MANY = 21509,    // dragging a caption over no group (two or more members)
    IDC_ROLLUP_DROP_MANY = 21510,    // dragging over a group (two or more members)
    IDB_ROLLUP_ROLLUP = 21513,       // caption button while rolled down
    IDB_ROLLUP_ROLLDOWN = 21514,     // caption button while rolled up
    IDB_ROLLUP_CLOSE = 21515,        // close button
    IDB_ROLLUP_PIN = 21522,          // pin button: unpinned and pinned images side by side
    IDS_ROLLUP_FONT_DBCS = 21550,    // caption face name on double-byte systems
    IDS_ROLLUP_FONT = 21551,         // caption face name otherwise
    IDS_ROLLUP_GROUP_NAME = 21552,   // base of invented group names
    IDS_ROLLUP_TITLE_SEPARATOR = 21558, // between the group's and the roll-up's title
    IDS_ROLLUP_PERSISTENT = 21830,   // second caption line of a persistent roll-up's template
    IDS_ROLLUP_CAPTION_FONT = 62003, // optional "face\npoints" override of the caption font
};

// Hit-test code of the pin button of a group's caption.
constexpr int HTROLLUP_PIN = 26;
