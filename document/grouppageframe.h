// CGroupPageFrame: a group of pages. The document's root group keeps each collection of
// pages (slides, backgrounds, layouts of each kind, masters) in one. The helpers below work on
// any group whose children are pages, skipping children that are not.
#pragma once

#include "document/groupframe.h"

class CPageFormat;
class CTextObject;

class CGroupPageFrame : public CGroupFrame {
    DECLARE_SERIAL(CGroupPageFrame)
public:
    // A group with its own selection.
    CGroupPageFrame() : CGroupFrame(1) {}
    CGroupPageFrame(const CGroupPageFrame& other) : CGroupFrame(other) {}

    CFrame* Clone() const override { return new CGroupPageFrame(*this); }
};

// Each visits the page children in order and stops with 0 at the first page that fails.
int SetPagesFormat(CGroupFrame* pGroup, CPageFormat* pFormat);
int ApplyPrimaryHFTextToPages(CGroupFrame* pGroup, const CTextObject* pText);
int ApplySecondaryHFTextToPages(CGroupFrame* pGroup, const CTextObject* pText);
