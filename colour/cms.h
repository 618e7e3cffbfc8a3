// The colour-management layer: transform records, the channel table, pixel-row conversions
// between RGB and CMYK with their built-in fallbacks, the switch override, the gamut-alarm
// colour, and the colour-management engine behind it with its profile settings.
//
// The engine of this program is a null engine (CmsStub): it starts and never yields a transform,
// so every conversion takes its built-in fallback. A real engine can take its place through
// CmsSetEngine. All of it runs on the user-interface thread.
#pragma once

#include "colour/colour.h"

#define CMS_CHANNEL_COUNT 26
// The channels of the two fixed Lab profiles.
#define CMS_CHANNEL_LAB_TO_RGB 23
#define CMS_CHANNEL_RGB_TO_LAB 24

// Modes of a channel word.
enum : int32_t {
    CmsModeCopy = 0,   // pass through: a copy, or the built-in formula between CMYK and RGB
    CmsModeEngine = 1, // the engine transform of the channel
    CmsModeTable = 2,  // the channel's look-up table sampled from the engine transform
};

// A transform record: the mode of each channel, the kind (1 selects the profile-driven display
// route), the switch (1 selects the second channel of each pair) and a word that stays 0.
struct CmsTransform {
    int32_t mode[CMS_CHANNEL_COUNT];
    int32_t kind;
    int32_t switchWord;
    int32_t reserved;
};
static_assert(sizeof(CmsTransform) == 29 * 4, "CmsTransform is 29 words");

// Transform records. CmsCreateTransform gives a new record with every channel in mode 0
// (channel 23 in mode 1), or null when the engine cannot be started or memory is short; the
// first record starts the engine. CmsFreeTransform frees one (1); the last one closes the
// engine, or answers 0 and keeps the record when the engine refuses to close.
CmsTransform* CmsCreateTransform();
BOOL CmsFreeTransform(CmsTransform* transform);
BOOL CmsSetChannelMode(CmsTransform* transform, int channel, int32_t mode);
void CmsSetTransformKind(CmsTransform* transform, int32_t kind);
int32_t CmsSetSwitch(CmsTransform* transform, int32_t value);
int32_t CmsGetSwitch(const CmsTransform* transform);
int32_t CmsSetOverride(int32_t value);
void CmsOverrideIfUnset(int32_t value);
void CmsRestoreOverride();
int32_t CmsReadOverrideSetting();

// The two global transforms of the colour core: the default transform (every channel mode 0,
// channel 23 mode 1) and the output transform (channels 2, 3, 6-10, 13-15, 21-23 in mode 1).
// CmsCreateGlobalTransforms makes both (1), or neither (0, everything undone) when the engine
// cannot be started. Null while they do not exist.
[[nodiscard]] BOOL CmsCreateGlobalTransforms();
void CmsFreeGlobalTransforms();
CmsTransform* CmsGetDefaultTransform();
CmsTransform* CmsGetOutputTransform();

// The gamut alarm.
void CmsSetGamutColor(const ColorValue* colour);
BOOL CmsGetGamutMarking();
void CmsClearGamutMarking();
BOOL CmsCheckGamut(BYTE* first, BYTE* second);

// Pixel-row operations: (transform or null, destination rows, source rows, pixels per row, rows).
// Each answers 1 when the conversion was done as asked, 0 when it fell back; the fallback's
// output is written in either case, except for the Lab rows (0 and nothing written).
BOOL CmsCorrectDisplayRows(CmsTransform* t, BYTE* dst, const BYTE* src, int pixels, int rows);
BOOL CmsPrinterRgbRows(CmsTransform* t, BYTE* dst, const BYTE* src, int pixels, int rows);
BOOL CmsGamutMapRowsA(CmsTransform* t, BYTE* dst, const BYTE* src, int pixels, int rows);
BOOL CmsGamutMapRowsB(CmsTransform* t, BYTE* dst, const BYTE* src, int pixels, int rows);
BOOL CmsCmykRgbRows(CmsTransform* t, BYTE* dst, const BYTE* src, int pixels, int rows);
BOOL CmsCmykDisplayRgbRows(CmsTransform* t, BYTE* dst, const BYTE* src, int pixels, int rows);
BOOL CmsDisplayRgbRows(CmsTransform* t, BYTE* dst, const BYTE* src, int pixels, int rows);
BOOL CmsDisplayRgbRowsDirect(CmsTransform* t, BYTE* dst, const BYTE* src, int pixels, int rows);
BOOL CmsRgbToCmykRows(CmsTransform* t, BYTE* dst, const BYTE* src, int pixels, int rows);
BOOL ClrTransformPixelRows(CmsTransform* t, BYTE* dst, const BYTE* src, int pixels, int rows);
BOOL CmsCmykToDisplayRows(CmsTransform* t, BYTE* dst, const BYTE* src, int pixels, int rows);
BOOL CmsLabToRgbRows(CmsTransform* t, BYTE* dst, const BYTE* src, int pixels, int rows);
BOOL CmsRgbToLabRows(CmsTransform* t, BYTE* dst, const BYTE* src, int pixels, int rows);
BOOL CmsNoRows(CmsTransform* t, BYTE* dst, const BYTE* src, int pixels, int rows);

// ---------------------------------------------------------------------------------------------
// Engine and profile settings
// ---------------------------------------------------------------------------------------------

// The engine's entry points. Apply converts `count` pixels from the input channel pointers
// (advancing by inStride) to the output channel pointers; non-zero means failure.
struct CmsEngineEntries {
    int (*close)();
    int (*isBusy)();
    int (*open)(const char* colourFolder);
    int (*setDisplay)(const float primaries[12], int whitePoint, int one, const float gamma[3]);
    DWORD (*loadTransform)(const char* path);
    void (*freeTransform)(DWORD handle);
    int (*apply)(DWORD handle, int count, const BYTE* const* in, int inStride, BYTE* const* out,
                 int outStride);
};

// The null engine: every entry answers 0 and does nothing.
const CmsEngineEntries* CmsStub();
// Puts an engine in place (null restores CmsStub); only while no transform record exists.
void CmsSetEngine(const CmsEngineEntries* engine);

// The marker file that must exist in the colour folder for the engine to start.
#define CMS_ENGINE_MARKER "CMSLibSF"

// Starts the engine (first transform record): 1; 0 after a task-modal message when the engine
// is busy (string 14437) or the marker file is missing from the colour folder or the engine
// refuses to open (string 14438 with the marker's name and the folder).
BOOL CmsStartEngine();
// Hands the display primaries, white point 6500 and gamma 2.2 to the engine.
void CmsSetupEngine();
int CmsWhitePoint();
// Allocates and clears the table of 26 engine handles: 0, or -3.
int CmsAllocHandleTable();
// Loads a channel's transform on first use; 1 when it has one. A channel that failed is not
// tried again until the layer stops.
BOOL CmsLoadChannel(int channel);
// Loads the transform of a channel's table string: extracted from the profile library into the
// colour folder, or a fixed file (the Lab channels). 1 when the engine gave a handle.
BOOL CmsLoadChannelTransform(UINT channelString, int channel);
// The profile-name setting (1 when not empty); the colour folder joined with it (0 without a
// folder setting); the two description strings of its header joined by a blank (0 and "" when
// the profile cannot be opened or read).
BOOL CmsGetProfileName(char buffer[MAX_PATH]);
BOOL CmsGetProfilePath(char buffer[MAX_PATH]);
BOOL CmsGetProfileTitle(char* buffer, size_t size);
// Profile header flags, read lazily and kept until the next engine start: bytes 89 (display)
// and 90 (conversion) of 3 switch those conversions off; a kind word of 0 at 92 marks a direct
// profile. A profile that cannot be opened leaves everything enabled; the questions look for it
// again once this program has written a profile file, or a second after the last look (for
// files changed by others). CmsReadProfileFlags itself always looks.
void CmsReadProfileFlags();
BOOL CmsDisplayEnabled();
BOOL CmsConversionEnabled();
BOOL CmsProfileIsDirect();
// The gamut-alarm setting: read into a colour (RGB 0, 255, 0 when missing), written in text form.
void CmsReadGamutColor(ColorValue* colour);
void CmsWriteGamutColor(const ColorValue* colour);

// The engine handle of a channel's slot (0 = none), for the profile slots of colour.h.
DWORD CmsGetSlotHandle(int slot);
