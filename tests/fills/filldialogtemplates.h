// The templates of the fill and outline dialogs that write the user's files (the pattern and
// arrowhead editors, texture Save As), as their controls are checked on the screen: by the
// module tests on files of their own and by the running program's tests from the commands.
#pragma once

#include "fills/arrowedit.h"
#include "fills/patterneditor.h"
#include "fills/texturedialog.h"
#include "tests/dialogs/dialogshot.h"

#include <vector>

// The drawing area is a hidden window the dialog paints over.
inline const std::vector<TemplateItem> kPatternEditorTemplate = {{IDC_PATEDIT_AREA, {7, 7, 176, 176}},
                                                                 {IDC_PATEDIT_GRID16, {196, 19, 55, 10}},
                                                                 {IDC_PATEDIT_GRID16 + 1, {196, 31, 55, 10}},
                                                                 {IDC_PATEDIT_GRID16 + 2, {196, 43, 55, 10}},
                                                                 {IDC_PATEDIT_PEN1, {196, 73, 55, 10}},
                                                                 {IDC_PATEDIT_PEN1 + 1, {196, 85, 55, 10}},
                                                                 {IDC_PATEDIT_PEN1 + 2, {196, 97, 55, 10}},
                                                                 {IDC_PATEDIT_PEN1 + 3, {196, 109, 55, 10}},
                                                                 {IDOK, {195, 133, 60, 14}},
                                                                 {IDCANCEL, {195, 151, 60, 14}},
                                                                 {IDC_PATEDIT_HELP, {195, 169, 60, 14}}};

// The frame and the preview are hidden windows that the dialog paints over.
inline const std::vector<TemplateItem> kArrowEditorTemplate = {{IDC_ARROWEDIT_FRAME, {5, 5, 172, 166}},
                                                               {IDC_ARROWEDIT_PREVIEW, {8, 8, 166, 160}},
                                                               {IDC_ARROWEDIT_MIRROR_X, {186, 7, 69, 14}},
                                                               {IDC_ARROWEDIT_MIRROR_Y, {186, 25, 69, 14}},
                                                               {IDC_ARROWEDIT_CENTRE_X, {186, 43, 69, 14}},
                                                               {IDC_ARROWEDIT_CENTRE_Y, {186, 61, 69, 14}},
                                                               {IDC_ARROWEDIT_ZOOM, {186, 83, 69, 10}},
                                                               {IDOK, {186, 120, 69, 14}},
                                                               {IDCANCEL, {186, 138, 69, 14}},
                                                               {IDC_ARROWEDIT_HELP, {186, 156, 69, 14}}};

inline const std::vector<TemplateItem> kTextureSaveAsTemplate = {{IDC_TXR_SAVE_NAME, {70, 7, 60, 13}},
                                                                 {IDC_TXR_SAVE_LIBRARY, {70, 27, 60, 80}, true},
                                                                 {IDOK, {139, 7, 50, 14}},
                                                                 {IDCANCEL, {139, 24, 50, 14}},
                                                                 {IDHELP, {139, 49, 50, 14}}};
