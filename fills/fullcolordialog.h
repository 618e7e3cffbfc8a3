// The full-colour pattern dialog: which image of the tile list is the pattern's tile (a picker
// of the tiles' thumbnails on the preview button, Import of any image file the filters read,
// Delete of a listed tile) and how the tiles are laid. The dialog works on copies: the record
// changes only on OK. The tile settings show after Tile >> unless the attribute context's
// auxiliary colour context is set.
#pragma once

#include "fills/fillmodule.h"
#include "fills/fillrecords.h"
#include "platform/system/types.h"

struct UdxImage;

// The type-9 record a new full-colour pattern starts from: no image, tiles of half an inch, the
// picture filling them.
void FullColorDefaultRecord(FillPatternTile* record);

// Draws the image tiled over the rectangle as the tile settings lay it (null: one tile filling
// it): tiles of the settings' size (a length at the device's resolution, or a percent of the
// rectangle), the first one moved by its offsets, and each row (or column) shifted by the row or
// column offset. Without an image the rectangle is white with a black diagonal from the
// top-left to the bottom-right corner.
void TileDrawPreview(HDC dc, const RECT* rect, UdxImage* image, const FillTileParams* tile = nullptr);

// The picker of the tile list's thumbnails under anchor (owner's client coordinates); the list
// is validated first. A chosen tile's image replaces the record's (the old one released).
// Returns the index chosen, or -1 (cancelled, no tiles, or the tile cannot be read).
int TilePickerChoose(HWND owner, const RECT* anchor, FillPatternTile* record);

// Runs the dialog over owner on a type-9 record. 1 after OK: the tile settings are copied back
// and a changed image replaces the record's (registered anew, the old one released). 0 when
// cancelled, and when the filters cannot be connected or there is no tile list (message 22574).
int FullColorPatternDialog(HWND owner, FillAttrContext* context, FillPatternTile* record);
