// Resource and command ids of the application shell that more than one of its files uses.
// Texts, menus and dialogs with these ids live in the resource library (resources/app.rc).
#pragma once

#include "platform/system/types.h"

// Profile sections of the settings store.
constexpr UINT IDS_PROFILE_TEXT = 11559;
constexpr UINT IDS_PROFILE_PREFERENCES = 11560;
constexpr UINT IDS_PROFILE_PAGESETUP = 11561;
constexpr UINT IDS_PROFILE_USER = 61216;
constexpr UINT IDS_PROFILE_WINDOWS = 544;
constexpr UINT IDS_PROFILE_TIMELINE = 61355;

// The program's own string table: the name of the resource library.
constexpr UINT IDS_RESOURCE_LIBRARY = 1139;
// Messages of start-up.
constexpr UINT IDP_OLE_INIT_FAILED = 100;
constexpr UINT IDP_PROFILE_READ_ONLY = 267;
constexpr UINT IDP_ALREADY_OPEN = 61350;
constexpr UINT IDS_TOOL_CONFIG_NAME = 467;

// Resources of the frames: the main frame (menu, title) and the document template.
constexpr UINT IDR_MAINFRAME = 2;
constexpr UINT IDR_PRESENTATION = 3;
constexpr UINT IDR_INPLACE = 6;
constexpr UINT IDR_DEFAULT_ACCELERATORS = 475;

// Application commands.
constexpr UINT ID_NEW_PRESENTATION = 33040;
constexpr UINT ID_COLLECTION_BROWSER = 33041;
constexpr UINT ID_PRESENTATION_WIZARD = 33042;
// File Import: a foreign file into the active presentation.
constexpr UINT ID_FILE_IMPORT = 32862;
// Opens the node-editing roll-up.
constexpr UINT ID_NODE_EDIT_ROLLUP = 53430;
// The slide show, and the show of the current slide alone.
constexpr UINT ID_RUN_SHOW = 32774;
constexpr UINT ID_RUN_CURRENT_SLIDE = 32894;
// Shows or closes the frames dialog.
constexpr UINT ID_FRAMES_DIALOG = 33146;
// Opens the timeline window.
constexpr UINT ID_TIMELINE = 32796;
// The page setup sheet of a page view's presentation, and the insert-slide wizard; a
// presentation window handles them for its view.
constexpr UINT ID_PAGE_SETUP = 32835;
constexpr UINT ID_INSERT_SLIDES = 32813;

// Results of the start-up dialogs (their buttons' ids).
constexpr UINT IDC_STARTUP_OPEN = 1179;
constexpr UINT IDC_STARTUP_LAST = 1180;
constexpr UINT IDC_STARTUP_NOTHING = 1181;
constexpr UINT IDC_STARTUP_WIZARD = 1182;
constexpr UINT IDC_STARTUP_BROWSER = 1183;
constexpr UINT IDC_STARTUP_NEW = 1184;
