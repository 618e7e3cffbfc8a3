// What the embedded font sources share: the workspace record and its look-ups. Included by
// fonts/fontembed*.cpp only.
#pragma once

#include "fonts/fontembed.h"
#include "fonts/fontplayer.h"
#include "platform/gdi/gdi.h"

#include <cstdint>

constexpr uint32_t kFeWorkspaceMagic = 0x46455753; // "FEWS"

// The workspace (movable memory behind its handle, zero-filled at creation).
struct FontEmbedWorkspace {
    uint32_t magic;
    HWND window;            // whose device context the face check uses
    uint16_t playerOpen;    // a player is open over the current resource set
    uint16_t resourceCount;
    MemHandle resources;    // MemHandle per resource record
    uint32_t resourceCapacity;
    uint32_t installedCount;
    MemHandle installed;    // MemHandle per installed-font record
    uint32_t installedCapacity;
    int32_t faceFound;
    MemHandle playerMemory;     // the block the player runs in
    FontPlayer* player;
    MemHandle cacheMemory;      // the block holding the character bitmap cache
    CharBitmapCache* cache;     // laid into cacheMemory
    FontEmbedFontInfo fontInfo; // of the font last selected
    // The direct text renderer (fontembeddraw.cpp).
    HDC targetDC;
    HDC workDC;
    HDC maskDC;
    HBITMAP workBitmap;
    uint16_t deviceWidth;
    uint16_t deviceHeight;
    int16_t pixelSize;
    int16_t fontResolution;
    int16_t drawnLeft;
    int16_t drawnRight;
    int16_t drawnTop;
    int16_t drawnBottom;
    int16_t originX;
    int16_t originY;
    int32_t clip[4];
    int32_t drewSomething;
    int32_t bitsPerPixel;   // 1, 4 or 8
    BITMAPINFO* inkHeader;
    BITMAPINFO* maskHeader;
    uint16_t lastFontNumber;
    int32_t error;
};

// A resource: the block holding it whole and its place in the workspace's list.
struct FontEmbedResource {
    MemHandle data;
    uint16_t index;
};

// The workspace behind a handle, null when the handle is no workspace.
FontEmbedWorkspace* FontEmbedLockWorkspace(MemHandle workspace);
// The resource record behind a handle when it is one of the workspace's, else null.
FontEmbedResource* FontEmbedLockResource(const FontEmbedWorkspace* ws, MemHandle resource);
// The handle list of a workspace list block (resources or installed fonts).
MemHandle* FontEmbedList(MemHandle list);
// Appends a handle to a list of count entries, growing it by 16 when full. False when memory
// runs out.
bool FontEmbedAppend(MemHandle* list, uint32_t* capacity, uint32_t count, MemHandle entry);
// Keeps the resources' blocks and the cache's in place while the player uses them.
void FontEmbedLockAll(FontEmbedWorkspace* ws);
void FontEmbedUnlockAll(FontEmbedWorkspace* ws);
// Closes the player and frees its block; the next use opens it over the current resources.
void FontEmbedDropPlayer(FontEmbedWorkspace* ws);

// The player's bitmap output of the direct renderer (fontembeddraw.cpp), the workspace handle
// as user data: a character's box opens its image, runs and grey pixels fill it, the close
// composites it.
void FontEmbedTrackBounds(uint32_t position, uint32_t size, void* user);
void FontEmbedDrawRun(int32_t row, int32_t first, int32_t end, void* user);
void FontEmbedCloseBitmap(void* user);
void FontEmbedPutGreyRow(int32_t row, int32_t first, int32_t count, const uint8_t* values, void* user);
// Combines a character image (rows of the workspace's depth, 32-bit aligned) at a target
// position.
void FontEmbedPutBitmap(uint32_t position, uint32_t size, const uint8_t* rows, void* user);
