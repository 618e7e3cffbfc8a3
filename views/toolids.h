// Ids the page views' tools use: the commands that pick them and, from the resource library, the
// names of the undo steps their changes open.
#pragma once

// The geometry's node commands, which the views hand to the shape edit tool.
#define ID_NODE_COMMAND_FIRST 53440
#define ID_NODE_ADD 53440
#define ID_NODE_DELETE 53441
#define ID_NODE_COMMAND_LAST 53453

// The drawing tools' commands (the select tool's is ID_SELECT_TOOL of the views).
#define ID_TOOL_RECTANGLE 32886
#define ID_TOOL_STAR 32888
#define ID_TOOL_ELLIPSE 32889
#define ID_TOOL_FREEHAND 32891
#define ID_TOOL_BEZIER 32913
#define ID_TOOL_SHAPE_EDIT 32892
#define ID_TOOL_GRAPHIC_TEXT 152
#define ID_TOOL_TEXT 32854
// The placing tools: a chart, a map, a note (another program's object) and the library shapes.
#define ID_TOOL_CHART 33003
#define ID_TOOL_MAP 33080
#define ID_TOOL_NOTE 33089
// The toolbox's flyout buttons that show, and pick again, the last line and shape tool.
#define ID_FLYOUT_LINE_TOOLS 32981
#define ID_FLYOUT_SHAPE_TOOLS 32983
#define ID_FLYOUT_TEXT_TOOLS 32982
#define ID_FLYOUT_LIBRARY_SHAPES 61225

// A move of the selection.
#define IDS_UNDO_MOVE 200
// A transform without skew or turn (scales, mirrors, moves in y).
#define IDS_UNDO_TRANSFORM 201
// A transform that turns (b is not 0), or skews vertically.
#define IDS_UNDO_TURN 220
// A transform that keeps a = d = 1, c = 0 and ty = 0: a horizontal skew or a move in x.
#define IDS_UNDO_SHEAR 221
// A new object.
#define IDS_UNDO_NEW_SHAPE 209
// A guideline dragged off the view, and one moved.
#define IDS_UNDO_GUIDELINE_REMOVE 230
#define IDS_UNDO_GUIDELINE_MOVE 231
// A changed geometry.
#define IDS_UNDO_GEOMETRY 223

// The insertions of other programs' objects that find no program to make them: a chart and a
// map.
#define IDS_NO_CHART_PROGRAM 548
#define IDS_NO_MAP_PROGRAM 549
