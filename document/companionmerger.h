// CCompanionMerger: gives a presentation the ready-made masters and layouts that are not
// stored in each file. A companion presentation built from the resource library's page
// templates holds them; a new presentation takes its master group and its three layout
// galleries, a loaded one its layout galleries (whose pages then follow the loaded masters of
// the same template ids). Each document owns one merger, which owns the template builder.
#pragma once

#include "document/pagetemplatebuilder.h"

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

    PageTemplateBuilder& GetBuilder() { return m_builder; }

private:
    PageTemplateBuilder m_builder;
};
