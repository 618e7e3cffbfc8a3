// CCompanionMerger: gives a presentation the ready-made masters and layouts that are not
// stored in each file. A companion presentation built from the resource library's page
// templates holds them; a new presentation takes its master group and its three layout
// galleries, a loaded one its layout galleries (whose pages then follow the loaded masters of
// the same template ids). Each document owns one merger, which owns the template builder.
#pragma once

#include "document/pagetemplatebuilder.h"

class CException;
class CShowDoc;

class CCompanionMerger {
public:
    CCompanionMerger() = default;
    CCompanionMerger(const CCompanionMerger&) = delete;
    CCompanionMerger& operator=(const CCompanionMerger&) = delete;

    // Moves the companion's groups into the document. 0 without document or while a merge
    // runs (the companion's own set-up), else 1; a companion that cannot be built leaves the
    // document's galleries as they are.
    int Merge(CShowDoc* pDocument, int bIsNew);
    // A new presentation filled from templates 9002 (masters), 9003, 9004 and 9005 (slide,
    // handout and speaker-notes layouts); null when it cannot be set up. The caller deletes it.
    CShowDoc* BuildDocument();
    // A document without views opened from the file (a scratch one unless it is the
    // companion), whose bitmaps are read at once; null for an empty path or a failed open.
    // The caller deletes it.
    static CShowDoc* OpenDocument(LPCSTR lpszPathName, int bIsCompanion);
    // The slide backgrounds of the named presentation in the program directory's background
    // folder become the document's background gallery. 1 when the file was read, else 0.
    int LoadBackgroundGallery(CShowDoc* pDocument, LPCSTR lpszName);
    // Reports a failure on the companion file (strings 4005 and 4006 during a merge, 132 when
    // loading outside one) and returns 1; 0 for any other file, which the framework reports.
    int ReportFailure(LPCSTR lpszPathName, CException* pException, BOOL bSaving);

    // Where companions are found: the program directory may ship one (read only); one that
    // has to be built is kept in the per-user folder and read from there afterwards. The
    // application sets both at start-up (Windows-style paths ending with a backslash); with
    // neither, the companion is built anew for every merge.
    static void SetFolders(LPCSTR lpszProgramDir, LPCSTR lpszUserDir);

    PageTemplateBuilder& GetBuilder() { return m_builder; }

private:
    // The companion to merge from: the shipped one, else the kept one, else a new one (kept
    // when there is a per-user folder). Null when none can be had.
    CShowDoc* ObtainCompanion();

    PageTemplateBuilder m_builder;
};
