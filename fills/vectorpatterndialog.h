// The vector pattern dialog: the pattern dialog's template for a vector pattern fill. The preview
// button opens the picker of the vector pattern folder's files; Import brings in a file through
// the filter manager's file dialog, the folder's Import button a file browsed for in the folder
// (which becomes the folder); Delete removes the file last picked from the folder. The drawing
// changes in the record as the user picks it; the tile settings are a working copy that only OK
// hands back.
#pragma once

#include "fills/fillmodule.h"
#include "fills/fillrecords.h"
#include "platform/system/types.h"

// Runs the dialog over owner on the record (which gets an empty pattern object when it has
// none). 1 after OK (the tile settings are copied back), 0 otherwise or when the filters cannot
// be reached; the drawing chosen stays in the record either way. Without the show-tile-settings
// flag the dialog opens collapsed, its tile settings behind Tile >>.
int VectorPatternDialog(HWND owner, FillAttrContext* context, FillPatternTile* record, BOOL bShowTileSettings);
