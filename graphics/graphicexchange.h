// Graphic exchange: the clipboard formats of graphic objects and the paste importer that
// turns clipboard data into graphic objects. Graphic objects arrive as an archived object
// list; drawings in the exchange data formats are played into an output pipeline whose
// client callbacks (device type 12) come back into the importer, and the builder turns every
// primitive into a shape and every group into a graphic group. Clipboard data comes from any
// process: lists are read under the archive's checks, paths must have a sound node structure
// and groups nest only so deep.
// Metafile pictures and enhanced metafiles are played with the program's metafile players and
// come in centred on the origin, their shapes as one group. Rich text and plain text become
// graphic text through the maker the graphic text's users install (SetGraphicTextMaker): that
// object lives in a library above this one. Rich text keeps the font, style, size and colour of
// its characters; its paragraphs follow one another on lines of their own, each after a
// carriage return, in the single paragraph of a graphic text.
#pragma once

#include "colour/colour.h"
#include "platform/framework/lists.h"
#include "platform/framework/oledata.h"
#include "platform/system/types.h"

#include <string>
#include <vector>

class CObList;
class WGeoShape;
class WGraphicGroup;
class WGraphicObject;
class WPath;
class WFillHandle;
class WOutlineHandle;
class WUdxHead;
struct UdxAttributePair;
struct UdxImage;
struct WorldRect;

// Registers the four named formats once; the accessors register them on first use.
void RegisterGraphicClipboardFormats();
UINT GraphicObjectsClipboardFormat();    // "Orvex Graphic Objects"
UINT ExchangeData32ClipboardFormat();    // "Orvex 32-bit Presentation Exchange Data"
UINT ExchangeData16ClipboardFormat();    // "Orvex Presentation Exchange Data"
UINT RichTextClipboardFormat();          // "Rich Text Format"

// Whether the data (the clipboard for null) offers the format, or for 0 any format the
// importer reads. FALSE when the clipboard cannot be reached.
BOOL CanPasteGraphics(COleDataObject* pData, CLIPFORMAT nFormat);

// A run of pasted text and the character formatting it came with: what is given takes the
// place of the default attributes.
struct GraphicTextRun {
    enum : DWORD { GivenFont = 1, GivenStyle = 2, GivenSize = 4, GivenColour = 8 };
    std::string text;
    DWORD given = 0;
    LONG font = 0;   // font manager number
    DWORD style = 0; // font manager style word: face, underline and the rest
    LONG size = 0;   // world units
    ColorValue colour{};

    // The same formatting.
    bool SameFormat(const GraphicTextRun& other) const;
};
typedef std::vector<GraphicTextRun> GraphicTextRuns;

// Makes the graphic text of pasted text: the runs' text at the origin with the default
// attributes and each run's own formatting, with one reference for the caller; null when it
// cannot be made. Without a maker pasted text makes nothing.
typedef WGraphicObject* (*GraphicTextMaker)(const GraphicTextRuns& runs);
void SetGraphicTextMaker(GraphicTextMaker pMaker);

// A list of graphic objects in the clipboard's form: a 16-bit count, then each object.
// Loading appends the objects read, each with one reference of the list's; a failed load
// keeps none of them. Both directions run inside the fill and outline load brackets.
class WGraphicObjectList : public CObList {
public:
    WGraphicObjectList() : CObList(10) {}
    ~WGraphicObjectList() override;
    WGraphicObjectList(const WGraphicObjectList&) = delete;
    WGraphicObjectList& operator=(const WGraphicObjectList&) = delete;

    // Releases every object and empties the list.
    void ReleaseAll();
    // Refuses more than 65535 objects when storing.
    void Serialize(CArchive& ar) override;
};

// The paste importer: reads the first format it accepts and hands what it finds to its
// operations, which do nothing here.
class WGraphicImporter {
public:
    // Result codes of the operations.
    // ResultNoText: a text could not be made (out of memory, as the pipeline counts it).
    enum : LONG { ResultNoGroup = 260, ResultTooFewPoints = 201, ResultNoText = 201, ResultBadPath = 202 };

    // pData: the data to read (null: the clipboard while Run runs); nFormat: the only format
    // to accept, 0 for any.
    WGraphicImporter(COleDataObject* pData, CLIPFORMAT nFormat) : m_pData(pData), m_nFormat(nFormat) {}
    virtual ~WGraphicImporter() = default;
    WGraphicImporter(const WGraphicImporter&) = delete;
    WGraphicImporter& operator=(const WGraphicImporter&) = delete;

    virtual LONG DrawPath(const UdxAttributePair* pPair, int nCount, const POINT* pPoints, const BYTE* pTypes);
    // A bitmap drawn into the rectangle.
    virtual LONG DrawBitmap(UdxImage* pImage, const WorldRect& rect);
    virtual LONG QueryCapability(int nNumber);
    virtual LONG BeginGroup();
    virtual LONG EndGroup();
    virtual LONG FillPolygon(const POINT* pPoints, int nCount, const ColorValue* pColour);
    virtual LONG StrokePolyline(const POINT* pPoints, int nCount, const ColorValue* pColour);
    virtual LONG FillPathRaw(const POINT* pPoints, const BYTE* pTypes, int nCount, const ColorValue* pColour);
    virtual LONG StrokePathRaw(const POINT* pPoints, const BYTE* pTypes, int nCount, const ColorValue* pColour);
    // Objects read from the graphic objects format; the importer takes their references.
    virtual LONG AddObjectList(CObList& list);
    // Editable text as the rich text player gives it; 0 to go on.
    virtual LONG BeginTextDefinition();
    virtual LONG EndTextDefinition();
    virtual LONG BeginParagraph(const void* pStyle);
    virtual LONG EndParagraph();
    // The character style record of the players (RtfCharacterStyle).
    virtual LONG SetCharacterStyle(const void* pStyle);
    // pData: for each character the index of its style among those set in the paragraph.
    virtual LONG AddCharacters(int nCount, const WORD* pCharacters, const int32_t* pData);
    // Plain text read from the clipboard; 1 when an object was made.
    virtual LONG AddText(const char* pszText);

    // Opens a callback pipeline on the importer's operations and reads the data into it; 1
    // when a format was read.
    int Run();
    // The format read by the last Run (the one asked for until then).
    CLIPFORMAT GetFormat() const { return m_nFormat; }

private:
    int ReadClipboard(WUdxHead* pPipeline);
    int ReadFrom(COleDataObject* pData, WUdxHead* pPipeline);

    COleDataObject* m_pData;
    CLIPFORMAT m_nFormat;
};

// The importer that builds graphic objects: shapes for paths and polylines, groups for
// groups and layers (a group of one object is replaced by it, an empty one disappears).
class WGraphicBuilder : public WGraphicImporter {
public:
    // Groups open deeper than this are refused.
    enum : int { kMaxOpenGroups = 64 };

    using WGraphicImporter::WGraphicImporter;
    ~WGraphicBuilder() override;

    // Empties the list (releasing nothing), makes it the output of the builder's operations,
    // imports into it front-most first and returns 1 on success. The caller owns one
    // reference of every object left in the list, also on failure.
    int Import(CObList* pOutput);

    LONG DrawPath(const UdxAttributePair* pPair, int nCount, const POINT* pPoints, const BYTE* pTypes) override;
    // An image object of the bitmap (which it shares) over the rectangle.
    LONG DrawBitmap(UdxImage* pImage, const WorldRect& rect) override;
    // 1 for the capabilities 5, 18 and 23, which the builder takes as they come.
    LONG QueryCapability(int nNumber) override;
    LONG BeginGroup() override;
    LONG EndGroup() override;
    LONG FillPolygon(const POINT* pPoints, int nCount, const ColorValue* pColour) override;
    LONG StrokePolyline(const POINT* pPoints, int nCount, const ColorValue* pColour) override;
    LONG FillPathRaw(const POINT* pPoints, const BYTE* pTypes, int nCount, const ColorValue* pColour) override;
    LONG StrokePathRaw(const POINT* pPoints, const BYTE* pTypes, int nCount, const ColorValue* pColour) override;
    LONG AddObjectList(CObList& list) override;
    // The characters of every paragraph, each paragraph after a carriage return, become one
    // graphic text, each run with the style of its characters (or the paragraph's font and
    // size).
    LONG BeginTextDefinition() override;
    LONG EndTextDefinition() override;
    LONG BeginParagraph(const void* pStyle) override;
    LONG EndParagraph() override;
    LONG SetCharacterStyle(const void* pStyle) override;
    LONG AddCharacters(int nCount, const WORD* pCharacters, const int32_t* pData) override;
    // A graphic text of the string; 0 without a maker or when it cannot be made.
    LONG AddText(const char* pszText) override;

    // The longest text a paste makes; more characters are left out. A paragraph sets at most
    // so many character styles; characters of further ones take the paragraph's.
    enum : size_t { kMaxTextLength = 65535, kMaxParagraphStyles = 4096 };

    // A polyline of move-to and line-to nodes, closed when its ends meet; ResultTooFewPoints
    // below two points.
    LONG BuildPolyline(const POINT* pPoints, int nCount, const ColorValue* pFill, const ColorValue* pOutline);

private:
    // Puts the object in the innermost open group, in front, or else at the front of the
    // output.
    void AddObject(WGraphicObject* pObject);
    // A curve shape of the path, filled and outlined in the colours given.
    LONG BuildCurve(WPath* pPath, const ColorValue* pFill, const ColorValue* pOutline);
    // A shape of the geometry with the pair's fill and outline.
    LONG BuildShape(WGeoShape* pGeometry, const UdxAttributePair* pPair);
    // A shape with the handles (taken over); none stands for no fill and no outline.
    void AddShapeObject(WGeoShape* pGeometry, WFillHandle* pFill, WOutlineHandle* pOutline);

    CObList* m_pOutput = nullptr;
    CObList m_groups{10}; // open groups, innermost first
    // Adds a character in the format.
    void addCharacter(char c, const GraphicTextRun& format);
    size_t textLength() const;

    // The text of the open text definition, or none: its runs, the paragraph's format and the
    // character styles the paragraph set, in order.
    bool m_bInText = false;
    GraphicTextRuns m_runs;
    GraphicTextRun m_paragraphFormat;
    std::vector<GraphicTextRun> m_paragraphStyles;
};
