// Command and string ids of the views: the commands of their message maps (texts and buttons in
// the resource library) and the resource strings they load.
#pragma once

#include "platform/framework/frameworkids.h"

// View switching.
#define ID_VIEW_BACKGROUND 32787
#define ID_VIEW_SPEAKER_NOTES 32788
#define ID_VIEW_SLIDE 32789
#define ID_VIEW_SORTER 32790
#define ID_VIEW_HANDOUT 32791
#define ID_VIEW_OUTLINE 32792
#define ID_VIEW_MASTER1 33084
#define ID_VIEW_MASTER2 33085
#define ID_VIEW_MASTER3 33086
#define ID_VIEW_REFRESH 33127

// Editing.
#define ID_VIEW_CLEAR 32783
#define ID_VIEW_CLEAR_KEY 3079
#define ID_SLIDE_DELETE 32845
#define ID_SLIDE_DELETE2 32878
#define ID_SELECT_TOOL 32834

// Page turning.
#define ID_PAGE_NEXT 32852
#define ID_PAGE_PREVIOUS 32853

// Rulers, grid and guidelines.
#define ID_RULERS_TOGGLE 32793
#define ID_GRID_SETUP 32848
#define ID_GUIDELINES 32849

// Layout views.
#define ID_VIEW_HANDOUT_LAYOUT 33087
#define ID_VIEW_SPEAKER_NOTE_LAYOUT 33088
#define ID_VIEW_LAYOUTS 32959

// Zoom.
#define ID_ZOOM_TOOL 160
#define ID_ZOOM_OUT 161
#define ID_ZOOM_ACTUAL_SIZE 32836
#define ID_ZOOM_TO_PAGE 32837
#define ID_ZOOM_TO_SELECTION 32843
#define ID_ZOOM_TO_ALL 33131

// Outline.
#define ID_OUTLINE_PROMOTE 32972
#define ID_OUTLINE_DEMOTE 32973
#define ID_OUTLINE_MOVE_DOWN 32974
#define ID_OUTLINE_MOVE_UP 32975
#define ID_OUTLINE_PLAIN_FONT 32976
#define ID_OUTLINE_PAGE_UP 53410
#define ID_OUTLINE_PAGE_DOWN 53411

// Sorter.
#define ID_SORTER_SHOW_TIMINGS 32958

// Undo step names.
#define IDS_UNDO_DELETE 208

// View titles and labels.
#define IDS_SLIDE_VIEW_TITLE 305
#define IDS_SORTER_LABEL 300
#define IDS_SPEAKER_VIEW_TITLE 11556
#define IDS_HANDOUT_VIEW_TITLE 11557
