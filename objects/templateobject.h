// WTemplateObject: the placeholder of a layout page, marking where an object of a kind belongs
// (a title, body text, an embedded object, a chart or a map). It draws only where the
// environment asks for placeholders: a grey frame (dotted, or solid and filled), a picture of
// the kind from the resource library and a caption naming it. It never prints and never goes
// into a metafile.
#pragma once

#include "objects/drawobject.h"

#include <memory>

class CBitmap;
class CTextObject;

class WTemplateObject : public CDrawObject {
    DECLARE_SERIAL(WTemplateObject)
public:
    // Option bits of the drawing environment a placeholder reads.
    enum : DWORD {
        ShowPlaceholders = 0x4,
        // Through an output pipeline (printing, metafiles): nothing is drawn.
        OutputPipeline = 0x8,
        // A solid, filled placeholder with the picture fitted; else a dotted frame, the
        // picture at its own size and the caption.
        DrawFilledPlaceholder = 0x100,
    };

    // The kind comes from Serialize.
    WTemplateObject();
    // A placeholder for objects of the kind (21 title, 23 body, 28 embedded, 29 chart, 30 map).
    explicit WTemplateObject(int nKind);
    // The content part and the kind; pictures and caption are made again on first drawing.
    WTemplateObject(const WTemplateObject& other);
    WTemplateObject& operator=(const WTemplateObject&) = delete;
    ~WTemplateObject() override;

    // The content part, then the kind as an int32. Loading leaves the placeholder unprepared.
    void Serialize(CArchive& ar) override;
    int GetKind() const override { return KindTemplateObject; }
    BOOL IsKind(int nKind) const override
    {
        return nKind == KindTemplateObject || CDrawObject::IsKind(nKind);
    }
    int Draw(CDrawEnv* pEnv) override;
    CDrawObject* Clone() const override { return new WTemplateObject(*this); }
    int IsTemplate() override { return 1; }
    int HasGraphicObject() override { return 0; }

    // The picture fitted into the rectangle, else its grey outline through the pipeline.
    virtual int DrawFilled(CDrawEnv* pEnv);
    // The picture at its own pixel size in the middle, and the caption in the lower third.
    virtual int DrawFramed(CDrawEnv* pEnv);

    // Makes both pictures and the caption for the kind (strings 183 to 188, bitmaps 547 to
    // 552 of the resource library; the caption in the font of string 11598 at the size of
    // string 11597, centred). A picture that cannot be loaded stays null.
    void Prepare();

    int GetPlaceholderKind() const { return m_nKind; }
    BOOL IsPrepared() const { return m_bPrepared; }
    CBitmap* GetFittedPicture() const { return m_pFitted.get(); }
    CTextObject* GetCaption() const { return m_pCaption; }

    // Where a picture of w x h world units goes in the rectangle (y up): centred at its own
    // size, or fitted (the picture's proportions, then 20 percent off every side).
    static WorldRect PictureRect(const WorldRect& rect, LONG w, LONG h, BOOL bFitted);

private:
    void drawPicture(CDrawEnv* pEnv, CBitmap* pPicture, BOOL bFitted);

    int m_bPrepared = 0;
    int m_nKind = 0;
    std::unique_ptr<CBitmap> m_pFitted;
    std::unique_ptr<CBitmap> m_pNatural;
    CTextObject* m_pCaption = nullptr;
};
