// Resource ids of the import command: its message texts, the file list entry of every file and
// the name of its undo step.
#pragma once

enum : unsigned {
    IDS_IMPORT_QUESTION_CAPTION = 2,
    IDS_IMPORT_ALL_FILES = 24868,
    IDS_IMPORT_ALL_FILES_PATTERN = 24869,
    IDS_IMPORT_ERROR_CAPTION = 61304,
    IDS_IMPORT_ERROR = 61305,
    IDS_IMPORT_UNDO = 61306,
    IDS_IMPORT_VIDEO_PAGES = 61359,
};
