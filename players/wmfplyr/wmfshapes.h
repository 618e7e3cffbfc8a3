// What the Windows and enhanced metafile players share: the drawing state's matrix, the pen
// and brush turned into outline and fill records, and the shapes as paths of the path buffer
// handed to the output procedure. Node bytes: every node has bit 2; the kind is in the top two
// bits (move, line, Bézier control point, Bézier end point); bit 3 closes a figure and is set
// on its first and last node.
#pragma once

#include "players/wmfplyr/wmfparse.h"

constexpr BYTE kWmfNodeMove = 0x04, kWmfNodeLine = 0x44, kWmfNodeControl = 0xC0, kWmfNodeCurveEnd = 0x84,
               kWmfNodeClose = 0x08;
constexpr int32_t kWmfFullTurn = 360000000;

// A colour reference as an RGB ColorValue (model and palette type 5).
ColorValue WmfColourOf(COLORREF colour);
// The logical-to-world matrix of the current mapping, recomputed after a change.
const AffineMatrix& WmfMatrix(WmfParserState& state);

// Starts a path of `count` points in the path buffer (which grows to count + 20 when needed)
// and adds its nodes in logical units.
void WmfPathStart(WmfParserState& state, size_t count);
void WmfPathAdd(WmfParserState& state, POINT point, BYTE type);
// Draws the path with the current pen and, when asked, the current brush. kWmfGoOn.
int WmfPathDraw(WmfParserState& state, bool withBrush);
// Draws the path without an outline, filled as the current brush fills or, when `colour` is
// given, in that colour. kWmfGoOn.
int WmfPathFill(WmfParserState& state, const COLORREF* colour);
// Draws the path as a uniform fill of the colour without an outline; its points are logical
// units, or world units when `world` is set. kWmfGoOn.
int WmfPathPaint(WmfParserState& state, COLORREF colour, bool world);

enum class WmfArcKind { Arc, Chord, Pie, Ellipse };
// The angle of a point about the centre of `box`, in millionths of a degree.
int32_t WmfAngleOf(const RECT& box, int x, int y);
// An arc, chord, pie or ellipse over `box` from angle `from` to `to`; a flat box draws nothing.
int WmfDrawArc(WmfParserState& state, const RECT& box, int32_t from, int32_t to, WmfArcKind kind);
int WmfDrawRectangle(WmfParserState& state, LONG left, LONG top, LONG right, LONG bottom);
// A rectangle whose corners are quarter ellipses of the given width and height.
int WmfDrawRoundRect(WmfParserState& state, const RECT& box, LONG cornerWidth, LONG cornerHeight);

// An enhanced metafile's path bracket (state.pathOpen): WmfPathDraw keeps shapes in it instead
// of drawing them. WmfCloseFigure closes its open figure; WmfDrawKeptPath draws what it holds
// with the current pen (when stroked) and brush (when filled, every figure closed) and empties
// it. kWmfGoOn.
void WmfCloseFigure(WmfParserState& state);
int WmfDrawKeptPath(WmfParserState& state, bool stroke, bool fill);

// The colour a pattern of the packed DIB in `size` bytes paints as: the average of its first
// 8 x 8 pixels (1, 4, 8 bits a pixel with a full colour table, or 24 bits); black for other
// depths or when those pixels pass the bytes.
COLORREF WmfDibAverage(const BYTE* dib, size_t size);

// META_RESTOREDC's rule: -1 pops the latest save, 1..depth restores that save; else refused.
int WmfRestore(WmfParserState& state, int level);
// A new object in the first free slot of the object table, else at its end.
void WmfAddObject(WmfParserState& state, int32_t kind, int32_t index);
// Selects the object of a slot: a pen, brush or font becomes current; placeholders and free
// slots change nothing; a slot past the table, or an entry past its own table, is refused.
int WmfSelectSlot(WmfParserState& state, size_t slot);
