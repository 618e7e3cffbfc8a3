// The texture pane's picker: a popup grid of the textures of the record's library, each cell the
// texture rendered small, with the menu of the texture pickers (choose the library, delete a
// texture) whose commands go to the owner. Also the texture preview of the panes.
#pragma once

#include "fills/texture.h"
#include "platform/system/types.h"

// The menu of the texture picker and its commands.
enum : UINT { IDM_TEXTURE_PICKER = 22530 };
enum : int { IDC_TXR_DELETE_TEXTURE = 111 };

// The size at which the picker's cells render their textures.
constexpr LONG kTxrPickerCellSize = 65;

// Renders the texture at size x size pixels and stretches it over the rectangle, white first;
// the record's own values are not changed.
void TxrDrawPreview(HDC dc, const RECT& rect, const TextureRecord& texture, LONG size);

// Runs the picker over the textures of the record's library under anchor (owner's client
// coordinates), the record's texture current, with the menu (its item 111 greyed; the owner
// enables it on the popup's menu message). A chosen cell makes that texture the record's, with
// its style's defaults. The index chosen, or -1 (cancelled, a menu command, no textures, or the
// texture cannot be used).
int TxrPickerChoose(HWND owner, const RECT* anchor, TextureRecord* record);
