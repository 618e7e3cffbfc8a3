// The tile images of full-colour pattern and texture fills. A record holds only a temporary-
// storage id; the block is a shared image of the output pipeline registered as an object and
// marked with FillTileImageMark. Every reference of the block is also a use of the image, so a
// record copied takes both and a record freed gives both back. Built with the players
// (players/patterns/tileimage.cpp), whose image stream stores them.
#pragma once

#include "platform/system/types.h"

class CArchive;
struct ImgImage;
struct TextureRecord;
struct UdxImage;

// The user value of a tile image's block.
constexpr int FillTileImageMark = 128;
// The size at which a texture is rendered for its tile when it is read or applied.
constexpr LONG FillTextureTilePixels = 256;

// Registers a shared copy of the image; the id, or 0 when it cannot be made.
DWORD FillTileImageRegister(const ImgImage* image);
// Registers the shared image, whose use the block takes over; the id, or 0 (the use given back)
// when it cannot be registered.
DWORD FillTileImageAdopt(UdxImage* image);
// Renders the texture for a tile of width x height pixels and registers it; 0 when the
// texture cannot be rendered (its message has been shown) or registered.
DWORD FillTileImageRenderTexture(TextureRecord* texture, LONG width, LONG height);
// One more reference of the block (and use of its image, for a tile image): the id, or 0 for 0
// or an unknown id.
DWORD FillTileImageAddRef(DWORD id);
// Gives one reference and use back; 0 is harmless.
void FillTileImageRelease(DWORD id);
// The image of a tile image block (no new use); null for any other id.
UdxImage* FillTileImageGet(DWORD id);

// The stored form of a tile image: u32 bytes of the image engine's stream of the image's pixels
// (its first, master variant), the stream; then u32 bytes of the stream of its 1-bit mask (0: none)
// and that stream. An id that names no tile image is stored as a single u32 0. An image that
// cannot be put into its stream fails the store (CArchiveException).
void FillTileImageStore(CArchive& ar, DWORD id);
// Reads that form and registers the image: its id, or 0 for a single u32 0. Streams that are
// not whole images, a mask that is not a 1-bit image of the image's size or bytes left after
// either throw CArchiveException (generic); memory running short throws CMemoryException.
DWORD FillTileImageLoad(CArchive& ar);
