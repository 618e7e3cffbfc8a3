// Textures: the description of a texture fill, the two library files that name styles, their
// parameters and the user's saved textures, and the rendering of a texture into an image
// through a texture engine library (fills/txrengine.h).
//
// The styles file "orvextsl.txr" lists the libraries ([Header] "L0", "L1", ...), names the
// styles library ("StylesLibraryName") and defines every style: its parameters ([.style]
// "P0".."P11") and its engine calls ("F0", "F1", ...). In the styles library every texture is a
// style of its own. The user file "library.txr" holds the user libraries: a section per library
// listing its textures ("T0", ...) and a section library + "." + texture with the texture's style
// ("S") and values ("P" + n). Both files live in the configuration's custom folder; they are the
// user's, so every count, index and value read from them is checked.
//
// Conventions: functions returning BOOL give TRUE on success; names are at most 31 characters.
// Used on the user-interface thread only.
#pragma once

#include "colour/colour.h"
#include "platform/system/types.h"

#include <string>
#include <vector>

struct ImgImage;

constexpr int kTxrNameLength = 32;
constexpr int kTxrMaxParams = 12;
// The parameters' grid in the texture dialog.
constexpr int kTxrGridColumns = 6;
constexpr int kTxrGridRows = 2;
// What a record's resolution and maximum tile width become when out of range.
constexpr WORD kTxrDefaultResolution = 120;
constexpr WORD kTxrDefaultTileWidth = 257;
// The size of the dialogs' previews.
constexpr LONG kTxrPreviewSize = 129;

// The description of one texture inside a type-11 fill record (204 bytes, stored as they are).
struct TextureRecord {
    DWORD reserved1;
    WORD resolution;   // dots per inch, 1 to 10000
    WORD maxTileWidth; // pixels, 33 to 65535
    char library[kTxrNameLength]; // empty for the styles library
    char texture[kTxrNameLength];
    char style[kTxrNameLength];
    WORD paramCount; // 0 to 12
    SHORT params[kTxrMaxParams][4];
    WORD reserved2;
};
static_assert(sizeof(TextureRecord) == 204, "the texture record is a 204-byte stored record");

// Parameter types of a style's definition line.
enum TxrParamType : int {
    kTxrTypeUnknown = 0, // defined with no values
    kTxrTypeNum = 1,
    kTxrTypeRgb = 2,
    kTxrTypeHsb = 3,
    kTxrTypeCmyk = 4,
};

// One parameter definition "P" + n of a style.
struct TxrParamDef {
    BOOL defined; // the label is not empty
    int column;
    int row;
    int type;
    int valueCount; // 1 for NUM, 3 for RGB and HSB, 4 for CMYK, 0 for an unknown type
    SHORT minimum;
    SHORT maximum;
    char label[kTxrNameLength];
    BOOL vary;
};

// ---- Files and names (texturelib.cpp) ----

// Builds the two files' full names in the custom folder and reads the styles library's name.
// When the styles file is missing: message 22548 and 0. Otherwise whether the name was found.
int TxrStartup();
// The files' full names (empty before TxrStartup) and the styles library's name.
const std::string& TxrStylesFile();
const std::string& TxrUserFile();
const std::string& TxrStylesLibraryName();
// Forgets the names, so that a test can start again over other files.
void TxrReset();

// The next item of a list value from *position: blanks and control characters around it
// dropped, one pair of enclosing single or double quotes removed. FALSE when the list has ended
// (at its end or at a semicolon); a missing item between commas reads as empty.
BOOL TxrNextToken(const char* value, size_t* position, std::string* item);
// A parameter definition: type, label, column, row, minimum, maximum, the type's default values,
// the vary flag. Defaults go to defaults (four values). FALSE when a defined parameter lies
// outside the grid or an item is missing; the definition is then not usable.
BOOL TxrParseParam(const char* line, TxrParamDef* def, SHORT* defaults);
// A saved texture's values of a parameter ("v1, v2, ..., vary"): values clamped to the
// definition's range into values, the vary flag into def. FALSE when an item is missing.
BOOL TxrParseValues(const char* line, TxrParamDef* def, SHORT* values);
// The line a saved texture stores for a parameter: each value as " %i," and the vary flag " %i".
std::string TxrWriteValues(const TxrParamDef& def, const SHORT* values);

// The library names in [Header] order (the styles library among them, under its name).
std::vector<std::string> TxrLibraryNames();
// The texture names of a library ("T" keys in order); empty library name: the styles library.
std::vector<std::string> TxrTextureNames(const char* library);
// Makes texture n of the record's library the record's texture, with its style's defaults (or,
// for a user texture, its saved values). FALSE for a bad index or unusable parameters.
BOOL TxrChooseTexture(TextureRecord* record, int n);
// Makes the library's last used texture ("LastUsedName", else "T0") the record's texture, as
// TxrChooseTexture does. The library name is taken as given (the styles library's name stands
// for the empty name).
BOOL TxrChooseLibrary(TextureRecord* record, const char* library);

// ---- The user's textures written (texturesave.cpp) ----

// Rewrites a list: the letter's keys 0, 1, ... of the section hold the names in order (a blank
// and the name in double quotes) and the keys beyond them are removed. FALSE when a write fails.
BOOL TxrWriteNameList(const char* section, const char* file, char letter, const std::vector<std::string>& names);
// A new user library: [Header] "L" + (the number of libraries) and, in the user file, its last
// used texture. FALSE for the empty name, a library already listed or a failed write.
BOOL TxrAddLibrary(const char* library, const char* texture);
// Saves the record's texture in its user library: the section library + "." + texture is written
// anew with the style ("S", in single quotes) and the values of every defined parameter of the
// working definitions (TxrLoadParams), then the library's "T" keys become textures. FALSE for the
// styles library or a failed write.
BOOL TxrWriteTexture(const TextureRecord* record, const std::vector<std::string>& textures);
// Deletes a user texture. Its section goes; when other textures remain, the library's last used
// name moves on to the next (the previous for the last) when it is missing or named this one, and
// the "T" keys are rewritten sorted without it. When it was the only one, the library's section
// goes and the library leaves [Header]: the "L" keys are rewritten sorted without it, and a
// missing or this library's [Header] last used name moves on as above. FALSE for the styles
// library or a failed write.
BOOL TxrDeleteTexture(const char* library, const char* texture);

// Puts the record's names right: a user texture that no longer exists becomes the styles
// library's; a styles texture takes its style; a missing style becomes the library's first.
void TxrResolveNames(TextureRecord* record);
// Reads the record's style definitions into the module's working definitions (TxrParamDefs);
// with defaults the style's default values go into the record, else the record keeps its own
// (a user texture's saved values are read over them). FALSE, with the count 0, when the style
// or a definition is unusable.
BOOL TxrLoadParams(TextureRecord* record, BOOL withDefaults);
// The working definitions of the last TxrLoadParams (kTxrMaxParams entries).
const TxrParamDef* TxrParamDefs();

// A colour parameter's colour: RGB percent as an RGB colour (each component x 255 / 100, rounded
// as a multiply-divide rounds, so that every percentage comes back unchanged), HSB
// as a CMYK colour of the same hue, saturation and brightness, CMYK as a CMYK colour. FALSE for
// other types.
BOOL TxrColorFromParam(int type, const SHORT* values, ColorValue* colour);
// The other way: what TxrColorFromParam gives back for the colour (RGB components x 100 / 255,
// rounded).
BOOL TxrParamFromColor(int type, const ColorValue* colour, SHORT* values);

// ---- Rendering (texturerender.cpp) ----

// The image (24-bit, the caller destroys it) of the texture for a tile of width x height
// pixels. The record's resolution and maximum tile width are first put in range (and written
// back); a side over the maximum tile width brings the larger side down to it, the other in
// proportion. NULL when the style is unusable, the bitmap cannot be made or an engine call
// fails (each with its message).
ImgImage* TxrRenderTile(TextureRecord* record, LONG width, LONG height);
// The same at exactly width x height (sides below 2 become 1), without the tile-size rule.
ImgImage* TxrRender(TextureRecord* record, LONG width, LONG height);
ImgImage* TxrRenderImage(TextureRecord* record, LONG width, LONG height);
