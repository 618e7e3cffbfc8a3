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
#define ID_VIEW_ANIMATION 32866
#define ID_VIEW_MASTER1 33084
#define ID_VIEW_MASTER2 33085
#define ID_VIEW_MASTER3 33086
#define ID_VIEW_REFRESH 33127

// The animation view: playing and stepping, keys, and the commands that open the object
// property sheet at its transition page (ID_SLIDE_PROPERTIES_PAGE) or its motion-path page.
#define ID_ANIM_GO_TO_START 32935
#define ID_ANIM_STEP_BACKWARD 32936
#define ID_ANIM_PLAY_BACKWARD 32937
#define ID_ANIM_STOP 32938
#define ID_ANIM_PLAY_FORWARD 32939
#define ID_ANIM_STEP_FORWARD 32940
#define ID_ANIM_GO_TO_END 32941
#define ID_ANIM_NEXT_KEY 33151
#define ID_ANIM_PREVIOUS_KEY 33152
#define ID_ANIM_FRAME_STEP 33153
#define ID_CREATE_ACTOR_GROUP 162
#define ID_CEL_SEQUENCE 163
#define ID_ANIM_ADD_KEY 33203
#define ID_ANIM_TRANSITION_PAGE 33006
#define ID_ANIM_MOTION_PATH_PAGE 33007
#define ID_ANIM_PATH_EDIT 32892
#define ID_ANIM_PATH_DRAW 33016
#define ID_OBJECT_MOTION_PATH_PAGE 33074
// The undo step of an added key.
#define IDS_UNDO_ADD_KEY 61329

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
#define ID_SORTER_NOTHING 32800
#define ID_SORTER_SLIDE_PROPERTIES 32955
#define ID_SORTER_INCLUDE_IN_SHOW 32956
#define ID_SORTER_SHOW_TIMINGS 32958
#define ID_SLIDE_PROPERTIES_PAGE 33073

// Undo step names.
#define IDS_UNDO_DELETE 208

// Commands of the base view: context help at the last context menu's point, and the new
// background and background fill commands that only say they are not available.
#define ID_CONTEXT_HELP_AT_MENU 32998
#define ID_NEW_BACKGROUND 32948
#define IDS_UNDO_NEW_BACKGROUND 207
#define IDS_SWITCH_TO_BACKGROUND 599
#define IDS_SWITCH_TO_BACKGROUND_CAPTION 600
#define ID_NEW_BACKGROUND_NOT_HERE 33113
#define ID_BACKGROUND_FILL_NOT_HERE 33119
// The message of commands that are not available in a view.
#define IDS_NOT_AVAILABLE 563

// The background view: the selected shape becomes the background's fill, in a background fill
// step.
#define ID_USE_AS_BACKGROUND 33142
// A slide view command that only says it is not available.
#define ID_SLIDE_NOT_HERE 33103
#define IDS_UNDO_BACKGROUND_FILL 306

// View titles and labels.
#define IDS_SLIDE_VIEW_TITLE 305
#define IDS_SORTER_LABEL 300
#define IDS_SPEAKER_VIEW_TITLE 11556
#define IDS_HANDOUT_VIEW_TITLE 11557

// Find and replace.
#define ID_FIND 32832
// Go to a slide, a handout page, a speaker-notes page chosen in a list.
#define ID_GOTO_SLIDE 33098
#define ID_GOTO_HANDOUT 33099
#define ID_GOTO_SPEAKER_NOTE 33100
// The object sheet: the Properties command, and the commands that bring a page of it to front
// (object attributes; slide properties to text transition; handout and notes).
#define ID_OBJECT_PROPERTIES 32879
#define ID_OBJECT_ATTRIBUTES_PAGE 33068
#define ID_SLIDE_PAGE_FIRST 33071
#define ID_SLIDE_PAGE_LAST 33075
#define ID_HANDOUT_PAGE 33128
#define ID_NOTES_PAGE 33129
#define ID_REPLACE 32833

// Arrangement and structure of the selection.
#define ID_ARRANGE_TO_FRONT 53410
#define ID_ARRANGE_TO_BACK 53411
#define ID_ARRANGE_FORWARD 32823
#define ID_ARRANGE_BACKWARD 32824
#define ID_ARRANGE_GROUP 53414
#define ID_ARRANGE_UNGROUP 53415
#define ID_ARRANGE_FIT_TO_PAGE 32825
#define ID_EDIT_DUPLICATE 33125
#define ID_ARRANGE_COMBINE 32902
// The object properties window of the graphic objects, and a page of it applying itself.
#define ID_GRAPHIC_PROPERTIES 33069
#define ID_GRAPHIC_APPLY_PAGE 53420
#define ID_GRAPHIC_APPLY_ALL 59904
// The property sheet of the text a tool is editing, asked before the object properties.
#define ID_TEXT_OBJECT_PROPERTIES 53400
// Lay a graphic text along another object, one undo step.
#define ID_FIT_TEXT_TO_PATH 32828
#define IDS_UNDO_FIT_TEXT 235
// Take graphic texts off their paths, keeping their shape; straighten the characters of graphic
// texts (shifts and rotations cleared). One undo step each.
#define ID_DETACH_TEXT_FROM_PATH 33017
#define IDS_UNDO_DETACH_TEXT 234
#define ID_STRAIGHTEN_TEXT 33092
#define IDS_UNDO_STRAIGHTEN_TEXT 61354
#define ID_ARRANGE_BREAK_APART 32903
#define ID_ARRANGE_CONVERT_TO_CURVES 32904

// Outline and fill values given to the selection.
#define ID_OUTLINE_NONE 32908
#define ID_OUTLINE_WIDTH_HAIRLINE 33044
#define ID_OUTLINE_WIDTH_2PT 33045
#define ID_OUTLINE_WIDTH_8PT 33046
#define ID_OUTLINE_WIDTH_16PT 33047
#define ID_OUTLINE_WIDTH_24PT 33048
#define ID_OUTLINE_WHITE 33050
#define ID_OUTLINE_BLACK 33051
#define ID_FILL_NONE 32932
#define ID_FILL_WHITE 33062
#define ID_FILL_BLACK 33063
#define ID_FILL_GREY 33066
// The outline and fill editors run on the selection (or on the defaults without one).
#define ID_OUTLINE_PEN 32899
#define ID_OUTLINE_COLOR 33049
#define ID_FILL_FOUNTAIN 32900
#define ID_FILL_UNIFORM 32901
#define ID_FILL_TWO_COLOR_PATTERN 33121
#define ID_FILL_FULL_COLOR_PATTERN 33122
#define ID_FILL_TEXTURE 33123
#define ID_FILL_VECTOR_PATTERN 33124

// Snapping and transformations.
#define ID_SNAP_TO_GRID 32850
#define ID_SNAP_TO_GUIDELINES 32851
#define ID_CLEAR_TRANSFORMATIONS 33077

// Inserting a media clip from a file.
#define ID_INSERT_MEDIA_CLIP 33090
// Insert › Object and Insert › Note.
#define ID_INSERT_OBJECT 57856
#define ID_INSERT_NOTE 33089
// The note commands: on the selected note, and on every note of the presentation.
#define ID_NOTE_VERB1 33167
#define ID_NOTE_ICON_CHANGE 33170
#define ID_NOTE_OPTION 33172
#define ID_NOTES_ALL_FIRST 33135
#define ID_NOTES_ALL_LAST 33141
#define ID_NOTES_ALL_ICON_CHANGE 33173

// Library shapes: the first of the 24 commands.
#define ID_LIBRARY_SHAPE_FIRST 33178
#define ID_LIBRARY_SHAPE_LAST 33201

// Undo step names of the editing commands.
#define IDS_UNDO_PASTE 204
#define IDS_UNDO_NEW_OBJECT 209
#define IDS_UNDO_ORDER 211
#define IDS_UNDO_GROUP 212
#define IDS_UNDO_UNGROUP 213
#define IDS_UNDO_FOUNTAIN 216
#define IDS_UNDO_FILL 217
#define IDS_UNDO_OUTLINE 218
#define IDS_UNDO_TWO_COLOR_PATTERN 61227
#define IDS_UNDO_FULL_COLOR_PATTERN 61228
#define IDS_UNDO_TEXTURE 61229
#define IDS_UNDO_VECTOR_PATTERN 61230
#define IDS_UNDO_FIT_TO_PAGE 222
#define IDS_UNDO_CONVERT_TO_CURVES 242
#define IDS_UNDO_COMBINE 243
#define IDS_UNDO_BREAK_APART 244
#define IDS_UNDO_CLEAR_TRANSFORMATIONS 245
#define IDS_UNDO_PROPERTIES 219
#define IDS_UNDO_DUPLICATE 61231

// Paste special: the result text of text formats, the list texts of enhanced metafiles and of
// plain text.
#define IDS_PASTE_RESULT_TEXT 275
#define IDS_PASTE_ENHANCED_METAFILE 276
#define IDS_PASTE_PLAIN_TEXT 277
// The undo step of the replacements made by one find-and-replace command.
#define IDS_UNDO_REPLACE 61360
// Paste special: the list and result text of a device-independent bitmap.
#define IDS_PASTE_BITMAP 24703

// Sound commands: the selected sound's editor and output-device dialog, a new empty sound,
// deleting the selected presentation sounds.
#define ID_SOUND_EDIT 3080
#define ID_SOUND_OUTPUT 3081
#define ID_SOUND_NEW 33091
#define ID_SOUND_DELETE 33210

// Text attribute commands: the style toggles, the alignments (left, centre, right, justified),
// the font-name and font-size boxes of the text bar, the bullet toggle and a command that is
// always disabled.
#define ID_TEXT_BOLD 105
#define ID_TEXT_ITALIC 106
#define ID_TEXT_UNDERLINE 107
#define ID_TEXT_ALIGN_LEFT 108
#define ID_TEXT_ALIGN_CENTRE 109
#define ID_TEXT_ALIGN_RIGHT 110
#define ID_TEXT_ALIGN_JUSTIFIED 32860
#define ID_TEXT_FONT_NAME_BOX 114
#define ID_TEXT_FONT_SIZE_BOX 115
#define ID_TEXT_BULLET 119
// The bullet dialog (also the bullet toggle with Ctrl held).
#define ID_TEXT_BULLET_DIALOG 32963
#define ID_TEXT_DISABLED 32827
// Change case of the selection's texts, in one undo step of editing text.
#define ID_TEXT_CHANGE_CASE 32978
// Proofing: spelling, grammar, both, and the thesaurus on the selected word.
#define ID_TEXT_SPELLING 33023
#define ID_TEXT_GRAMMAR 33024
#define ID_TEXT_SPELLING_GRAMMAR 33025
// The tool bar's spelling button: the spelling command under its own id.
#define ID_TEXT_SPELLING_BUTTON 11522
#define ID_TEXT_PROOF_OPTIONS 33026
#define ID_TEXT_TYPE_ASSIST 32829
#define ID_TEXT_THESAURUS 32831
#define IDS_UNDO_TEXT 214
// The character sheet of the selected text: its menu command and the text bar's font-name and
// font-size controls.
#define ID_TEXT_CHARACTER_SHEET 32979
#define ID_TEXT_FONT_NAME_CONTROL 33001
#define ID_TEXT_FONT_SIZE_CONTROL 33002
// The text attributes page of the selected text, with its character and paragraph sheets and
// its column dialog.
#define ID_TEXT_ATTRIBUTES 33205
