// The bar configuration file "vstbars.cfg" (program directory + file prefix + "bars.cfg"): every
// tool bar of the main frame with its visibility, place, size mode, caption and items, written
// when the main frame closes and read back when it is created, so the bars come back as the
// user left them. Without a usable file the bars come from the built-in definitions.
//
// The file is the framework archive's little-endian encoding: a header of three counted strings
// (the layer's title and version, "Toolbar Configuration File"), the magic 0x1CC95556 and the
// version 5, then the bar count and one record per bar (see barconfig.cpp). Saving writes a
// temporary file beside the old one and renames it over the old one only when everything was
// written, so a failed save never loses the earlier file.
//
// Nothing here does anything while the layer's application record (UiGetAppInfo) is not set.
#pragma once

#include "platform/framework/frame.h"

#include <cstdint>
#include <memory>
#include <string>

class CArchive;

constexpr uint32_t kBarCfgMagic = 0x1CC95556;
constexpr uint16_t kBarCfgVersion = 5;
constexpr char kBarCfgFileTitle[] = "Toolbar Configuration File";
constexpr char kBarCfgTail[] = "bars.cfg";

// Limits of what a record may hold; a file beyond them is damaged.
constexpr uint32_t kBarCfgMaxBars = 1000;
constexpr int kBarCfgMaxCaption = 4096;
constexpr int kBarCfgMaxItems = 10000;

// The problems the error box names.
enum BarCfgErrorKind : int {
    kBarCfgCannotOpen = 1,
    kBarCfgDamaged = 2,
    kBarCfgReadOnly = 3,
    kBarCfgWrongVersion = 4,
};

// An open configuration file: the archive is positioned at the body.
class BarCfgFile;

// The file's path to load from (the user's copy, or the program directory's while the user has
// none) or to save to, or an empty text while the layer is not configured.
std::string BarCfgPath(BOOL load);
// Opens the file for loading (checking the header) or saving (writing the header into the
// temporary file). Failures are reported (BarCfgReport) and give null; a missing file when
// loading and a missing application record give null without a message.
std::unique_ptr<BarCfgFile> BarCfgOpenArchive(BOOL load);
CArchive& BarCfgArchiveOf(BarCfgFile& file);
// Closes the file; a saved file then replaces the old one. FALSE (after a report) when the
// written file could not be completed; the old file is then unchanged.
BOOL BarCfgCloseArchive(std::unique_ptr<BarCfgFile> file);
// The message box of the scheme: strings 21662, the path, the kind's reason and an ending, under
// caption 21669 (loading) or 21670 (saving).
void BarCfgReport(const std::string& path, BOOL loading, int kind);

// Builds the frame's bar list (owner: the given window or the frame) and every tool bar, from
// the file or the definitions, and places them. 0 when a bar window could not be made.
BOOL BarLoadBars(CFrameWnd* frame, CWnd* owner);
// Writes every bar of the frame's list (null: the main frame); the bars of the first
// zero-terminated list are stored as visible and those of the second as hidden. 1 when written;
// 0 when the file could not be opened, and when the start refused the file and the user has not
// saved a layout since (BarUserSavedLayout): a damaged file is not replaced behind the user's back.
BOOL BarSaveBars(const int* visibleIds, const int* hiddenIds, CFrameWnd* frame);
// The user confirmed a layout of their own (the customisation sheet's OK): the next save writes
// the bar file even when the start refused it.
void BarUserSavedLayout();
