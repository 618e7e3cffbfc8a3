// A new presentation's slide view in the running application, with the rulers of its desktop.
#pragma once

#include "tests/app/apptestsupport.h"

#include "app/mainframe.h"
#include "views/desktopsite.h"
#include "views/rulermanager.h"
#include "views/slideview.h"

class RulerAppTest : public ShowAppTest {
protected:
    static constexpr UINT kFileNew = 33040;

    // Starts the program and makes a new presentation; null when its view or rulers are missing.
    CSlideView* OpenSlideView()
    {
        if (!Start())
            return nullptr;
        Command(kFileNew);
        auto* pView = dynamic_cast<CSlideView*>(MainFrame()->GetActiveChildView());
        auto* pSite = pView ? dynamic_cast<WDesktopSite*>(pView->GetParent()) : nullptr;
        m_pRulers = pSite ? pSite->GetRulerManager() : nullptr;
        return m_pRulers ? pView : nullptr;
    }

    WDesktopRulers* m_pRulers = nullptr;
};
