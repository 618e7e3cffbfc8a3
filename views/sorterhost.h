// CSorterHost: the dialog a background or layout sorter view sits in (through the host window
// that is its parent): the collection pages and the import dialog, built above the views. The
// sorter reaches them only through this interface.
#pragma once

#include "platform/system/types.h"

class CSorterHost {
public:
    virtual ~CSorterHost() = default;
    // A double click on a page: the dialog takes the page picked, as its own command would.
    virtual void TakePickedPage() = 0;
    // TRUE when the sorter may delete a page from the pages it shows.
    virtual BOOL CanDeletePages() = 0;
};
