// The readers of outside input, each driven over one input the way the program uses it: the
// entry points of the fuzz targets and of the regression test that replays what fuzzing found.
//
// Each reader returns true when the program accepted the input and false when it refused it
// with its ordinary error; a memory fault, a leak or undefined behaviour is what the
// sanitizers report. Readers keep no state between inputs beyond what FuzzPrepare sets up.
#pragma once

#include "platform/system/mmio.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Sets up the process once: the headless display, message boxes answered, the resource
// library, and a private folder (under VISTELLE_TEST_TMP or /tmp) holding the configuration
// and the files the readers write their inputs to. Safe to call more than once.
void FuzzPrepare();

// An archive: CArchive::ReadObject(NULL) over the bytes, every stored class of the program
// known; the object read is released (counted objects) or deleted.
bool FuzzReadArchive(const uint8_t* data, size_t size);
// A whole presentation file, opened without views and closed.
bool FuzzOpenPresentation(const uint8_t* data, size_t size);
// The "Contents" stream of a presentation, put into a presentation the program saved (beside
// its own "Preferences", "ThumbnailNames" and picture streams), then opened as above.
bool FuzzOpenContents(const uint8_t* data, size_t size);
// Byte 0 (modulo 5) picks the DIB reader, the rest is a packed DIB in a global block of its
// size: 0 expanders, 1 palettes and depth conversions, 2 the foundation's DIB helpers, 3 the DIB
// calls of the drawing layer, 4 each of them in turn.
bool FuzzReadDib(const uint8_t* data, size_t size);
// A resource library file, loaded and every entry used as the program uses its kind.
bool FuzzLoadResourceLibrary(const uint8_t* data, size_t size);
// A WAVE file opened as a sound, then the sound editor's operations on it.
bool FuzzOpenWave(const uint8_t* data, size_t size);
// A compound file: every storage and stream walked and read.
bool FuzzReadCompoundFile(const uint8_t* data, size_t size);
// A list file loaded with the list manager's checks.
bool FuzzReadListFile(const uint8_t* data, size_t size);
// Byte 0 picks the file: 0 the two-colour pattern file, 1 the arrowhead library; the rest is
// the file, read as the fill module reads it.
bool FuzzReadFillFile(const uint8_t* data, size_t size);
// A profile (initialisation file): sections, keys and values read.
bool FuzzReadProfile(const uint8_t* data, size_t size);
// Byte 0 picks the text reader: 0 a style sheet, 1 a paragraph's content, 2 a whole
// paragraph; the rest is the stream.
bool FuzzReadText(const uint8_t* data, size_t size);
// A binary metafile: its header, then its records as far as they read.
bool FuzzReadMetafile(const uint8_t* data, size_t size);
// Byte 0 picks the format: even a Windows metafile, odd an enhanced metafile; the rest is the
// file, taken by the platform, enumerated and played onto a small memory DC.
bool FuzzPlayGdiMetafile(const uint8_t* data, size_t size);
// A binary metafile opened by its player and every page played into a memory-image pipeline.
bool FuzzPlayBinaryMetafile(const uint8_t* data, size_t size);
// A pixel-map ("PM") image of a binary metafile turned into a packed DIB, as the player does
// before drawing it, and the DIB drawn onto a small memory DC.
bool FuzzReadPixelMap(const uint8_t* data, size_t size);

// A portable font resource (an embedded font) opened by the font resource player; every
// character of every font is measured, rendered as a bitmap and as an outline.
bool FuzzPlayFontResource(const uint8_t* data, size_t size);

// Rich text played by the rich text player into a small memory-image pipeline.
bool FuzzPlayRichText(const uint8_t* data, size_t size);
// The metafile's text form: its bounds asked for, then played into a small memory-image
// pipeline.
bool FuzzPlayTextMetafile(const uint8_t* data, size_t size);

// A read-only memory multimedia file over the bytes, which must outlive it; null on failure.
HMMIO FuzzOpenMemoryFile(std::vector<uint8_t>* bytes);

// The private folder of FuzzPrepare (host path, no trailing slash).
const std::string& FuzzFolder();
