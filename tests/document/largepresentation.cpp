#include "tests/document/largepresentation.h"

#include "document/drawobjectframe.h"
#include "document/grouppageframe.h"
#include "document/placeholdertext.h"
#include "document/showdoc.h"
#include "document/slideframe.h"
#include "objects/minidrawobject.h"
#include "objects/vistobject.h"
#include "platform/framework/olestreamfile.h"

#include <string>

namespace doctest {
namespace {

void addFrame(CSlideFrame* pSlide, CDrawObject* pContent, const WorldRect& rect)
{
    CDrawObjectFrame* pFrame = new CDrawObjectFrame(pContent);
    WorldRect at = rect;
    pFrame->SetRectAtTime(&at, nullptr);
    pSlide->InsertChild(pFrame, nullptr, 1);
    pFrame->Release();
}

} // namespace

void AddOrdinarySlides(CShowDoc& doc, int nSlides)
{
    for (int i = 0; i < nSlides; ++i) {
        CSlideFrame* pSlide = new CSlideFrame;
        std::string n = std::to_string(i + 1);
        auto* pTitle = new CTitleTextObject(WorldRect{0, 0, 0, 0});
        pTitle->SetText(("Slide " + n).c_str());
        // Coordinates stay below the object numbers that MaskNumbers masks.
        addFrame(pSlide, pTitle, WorldRect{10000, 250000, 500000, 200000});
        auto* pBody = new CBodyTextObject(WorldRect{0, 0, 0, 0});
        std::string body;
        for (int line = 1; line <= 5; ++line)
            body += "Point " + std::to_string(line) + " of slide " + n + (line < 5 ? "\r" : "");
        pBody->SetText(body.c_str());
        addFrame(pSlide, pBody, WorldRect{10000, 190000, 300000, 20000});
        const int shapes[] = {CMiniDrawObject::ShapeRect, CMiniDrawObject::ShapeEllipse,
                              CMiniDrawObject::ShapeStar};
        for (int k = 0; k < 3; ++k) {
            WorldRect rect{320000, 190000 - k * 60000, 400000, 140000 - k * 60000};
            addFrame(pSlide, new CMiniDrawObject(shapes[k], rect), rect);
        }
        doc.AddFrameToGroup(pSlide, doc.GetSlideGroup(), nullptr);
    }
}

LONG ObjectNumberNow()
{
    WVistObject probe;
    while (probe.GetObjectNumber() < 700000) {
        WVistObject lift;
        if (lift.GetObjectNumber() >= 700000)
            break;
    }
    WVistObject now;
    return now.GetObjectNumber();
}

LONG LiftObjectNumbersTo(LONG nNext)
{
    for (;;) {
        WVistObject lift;
        if (lift.GetObjectNumber() >= nNext - 1)
            return lift.GetObjectNumber() + 1;
    }
}

std::vector<BYTE> MaskNumbers(std::vector<BYTE> bytes, LONG nLow, LONG nHigh)
{
    for (size_t i = 0; i + 4 <= bytes.size(); ++i) {
        LONG nValue = static_cast<LONG>(bytes[i] | bytes[i + 1] << 8 | bytes[i + 2] << 16 |
                                        static_cast<DWORD>(bytes[i + 3]) << 24);
        if (nValue > nLow && nValue < nHigh) {
            for (size_t k = 0; k < 4; ++k)
                bytes[i + k] = 0xEE;
            i += 3;
        }
    }
    return bytes;
}

std::vector<BYTE> ReadStreamBytes(LPCSTR lpszFile, LPCSTR lpszStream)
{
    IStorage* pStorage = nullptr;
    if (StgOpenStorage(lpszFile, nullptr, STGM_READ | STGM_SHARE_DENY_WRITE, nullptr, 0,
                       &pStorage) != S_OK)
        return {};
    COleStreamFile streamFile;
    std::vector<BYTE> bytes;
    if (streamFile.OpenStream(pStorage, lpszStream, CFile::modeRead | CFile::shareExclusive)) {
        bytes.resize(static_cast<size_t>(streamFile.GetLength()));
        if (!bytes.empty())
            streamFile.Read(bytes.data(), static_cast<UINT>(bytes.size()));
        streamFile.Close();
    }
    pStorage->Release();
    return bytes;
}

} // namespace doctest
