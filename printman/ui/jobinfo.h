// The job information sheet: a report of a print's settings in up to eight sections (general,
// printer, options, separations, the fonts sent and those on the printer, the fonts, the
// PostScript resources), written to a text file at the end of the run. The job information
// dialog (template 0x3010, opened from the Prepress page) chooses the sections and the file and
// previews the report.
#pragma once

#include "printman/printjob.h"

#include <string>
#include <vector>

constexpr UINT JobInfoTemplate = 0x3010;

// InfoFlags bits of the job's JobInfoOptions.
enum : DWORD {
    JobInfoGeneral = 1u << 0,
    JobInfoPrinter = 1u << 1,
    JobInfoOptionsSection = 1u << 2,
    JobInfoSeparations = 1u << 3,
    JobInfoFonts = 1u << 4,
    JobInfoResources = 1u << 5,
    JobInfoTextFile = 1u << 6,
    JobInfoPrintSheet = 1u << 7,
};

enum JobInfoSection : int {
    JobInfoSectionGeneral = 0,
    JobInfoSectionPrinter,
    JobInfoSectionOptions,
    JobInfoSectionSeparations,
    JobInfoSectionFontsSent,
    JobInfoSectionFontsResident,
    JobInfoSectionFonts,
    JobInfoSectionResources,
    JobInfoSectionCount
};

struct JobInfoReportSection {
    bool built = false;
    std::string heading;
    std::string columns; // the separations' column heading
    std::vector<std::string> lines;
};

struct JobInfoReport {
    std::string title;
    JobInfoReportSection sections[JobInfoSectionCount];
};

// Creates the job's options when it has none: every section and the printed sheet, no file.
void PrnJobInfoOptionsInit(PrintJobBlock* job);
// Fills the title and every section that applies to the job.
void JobInfoBuild(JobInfoReport* report, const PrintJobBlock* job);
// Whether the text file and the printed sheet take a section.
bool JobInfoSectionOutput(const PrintJobBlock* job, int section);
// The report as text: the title, then each section output with its heading and lines.
std::string JobInfoText(const JobInfoReport& report, const PrintJobBlock* job);
// Writes the report into `file` of `folder` (a file beside it first, renamed over it once
// complete); 0 when it cannot be written.
int JobInfoWriteFile(const PrintJobBlock* job, const JobInfoReport& report, const char* file, const char* folder);
// Prints the report on the sheet's printer (the job's when the options name none), into
// InfoOutput when it is set: the title, then each section output; a page that fills up ends and
// the next starts with the title again. 0 when the printer cannot be opened or the document
// fails.
int JobInfoPrint(const PrintJobBlock* job, const JobInfoReport& report);
// At the end of a run: the text file and the printed sheet as the options ask; 0 without
// options or when one of them fails.
int JobInfoOutput(PrintJobBlock* job);
// The job information dialog on a job block; IDOK or IDCANCEL.
INT_PTR JobInfoRunDialog(HWND parent, PrintJobBlock* job);
INT_PTR CALLBACK JobInfoDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
