// CShowDocTemplate: the document template of presentations. Every presentation window is a
// CShowMDIChildWnd; the view class of the next window can be replaced (the new-presentation
// command sets the slide view). It also keeps the menu and accelerators of an embedded object
// edited in place, whose accelerator handle the keyboard manager keeps up to date.
#pragma once

#include "platform/framework/doctemplate.h"

class CShowDocTemplate : public CMultiDocTemplate {
public:
    CShowDocTemplate(UINT nIDResource, CRuntimeClass* pDocClass, CRuntimeClass* pFrameClass,
                     CRuntimeClass* pViewClass);
    ~CShowDocTemplate() override;
    CShowDocTemplate(const CShowDocTemplate&) = delete;
    CShowDocTemplate& operator=(const CShowDocTemplate&) = delete;

    // The view class the next new frame creates. 0 (unchanged) for NULL, else 1.
    int SetViewClass(CRuntimeClass* pViewClass);

    // A presentation leaving the program leaves the slide show too, which would otherwise go on
    // drawing its pages.
    void RemoveDocument(CDocument* pDoc) override;

    // Loads the in-place container's menu and accelerators of resource nIDResource.
    void SetContainerInfo(UINT nIDResource);
};
