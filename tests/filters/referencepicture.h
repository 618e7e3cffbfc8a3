// Pictures compared pixel by pixel with an independent decoder: what an import made and what
// Pillow (or, for what Pillow cannot read, ImageMagick) reads from the same file, both as 8-bit
// red, green, blue rows top row first with a shown/hidden byte a pixel where there is a mask.
#pragma once

#include "imaging/imgtypes.h"

#include <string>
#include <vector>

struct UdxImage;

struct ComparedPicture {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgb;  // three bytes a pixel, rows top-down
    std::vector<unsigned char> mask; // one byte a pixel, 1 shown; empty when every pixel is shown
};

// The imported image (paletted, grey, 1-bit or 24-bit) and the mask of the drawn image, if any.
ComparedPicture PictureOfImport(const ImgImage* image, UdxImage* drawn);

// True when the independent decoders can be run: Debian's python3 with Pillow.
bool ReferenceDecoderInstalled();

// The first picture of the file (a host path) as the independent decoder reads it: TIFF pages
// turned by their orientation tag, a pixel shown where its alpha is at least 128. False, with
// the decoder's message in *why, when it cannot read the file.
bool ReferencePicture(const std::string& hostPath, ComparedPicture* out, std::string* why);

// Empty when the two agree: same size, every colour component within `tolerance`, and the same
// shown pixels; else a sentence naming the first difference.
std::string ComparePictures(const ComparedPicture& imported, const ComparedPicture& reference, int tolerance);
