#include "players/zmf/zmfformat.h"

namespace {

struct ZmfChunkCodeEntry {
    int kind;
    char code[5];
};

const ZmfChunkCodeEntry kZmfChunkCodes[] = {
    {kZmfChunkForm, "ZMX1"},         {kZmfChunkForm2, "ZMX1"},
    {kZmfChunkHeader, "cont"},       {kZmfChunkInfo, "INFO"},
    {kZmfChunkKeywords, "IKEY"},     {kZmfChunkComment, "ICMT"},
    {kZmfChunkImage, "imag"},        {kZmfChunkImageInfo, "info"},
    {kZmfChunkImageData, "data"},    {kZmfChunkImageMask, "mask"},
    {kZmfChunkColourProfile, "zcmm"}, {kZmfChunkProcedure, "proc"},
    {kZmfChunkProcContent, "pcnt"},  {kZmfChunkProcVector, "pvtr"},
    {kZmfChunkRegion, "plns"},       {kZmfChunkPage, "page"},
    {kZmfChunkRef, "ref "},          {kZmfChunkRefBitmaps, "rbmp"},
    {kZmfChunkArrowheads, "rarw"},   {kZmfChunkFonts, "rfnt"},
    {kZmfChunkRefDisk, "rdsk"},      {kZmfChunkRefList, "rlst"},
    {kZmfChunkOutlines, "rotl"},     {kZmfChunkOutlineKinds, "rott"},
    {kZmfChunkArrowPairs, "rota"},   {kZmfChunkScreens, "rscr"},
    {kZmfChunkPens, "rpen"},         {kZmfChunkDashes, "rdot"},
    {kZmfChunkColours, "rclr"},      {kZmfChunkIndex, "indx"},
    {kZmfChunkMasterIndex, "ixmr"},  {kZmfChunkPageIndex, "ixpg"},
    {kZmfChunkLayerIndexReserved, "ixpl"}, {kZmfChunkProcIndex, "ixpc"},
    {kZmfChunkBitmapIndexReserved, "ixbm"}, {kZmfChunkArrowIndexReserved, "ixaw"},
    {kZmfChunkFontIndexReserved, "ixft"}, {kZmfChunkEmbeddedIndex, "ixef"},
    {kZmfChunkLayerIndex, "ixlr"},   {kZmfChunkTableIndex, "ixtl"},
    {kZmfChunkPreview, "DISP"},      {kZmfChunkExtent, "xtnt"},
};

} // namespace

FOURCC ZmfChunkCode(int kind)
{
    for (const ZmfChunkCodeEntry& entry : kZmfChunkCodes) {
        if (entry.kind == kind)
            return mmioFOURCC(entry.code[0], entry.code[1], entry.code[2], entry.code[3]);
    }
    return mmioFOURCC('e', 'r', 'r', ' ');
}

bool ZmfChunkIsList(int kind)
{
    switch (kind) {
    case kZmfChunkForm:
    case kZmfChunkForm2:
    case kZmfChunkInfo:
    case kZmfChunkImage:
    case kZmfChunkIndex:
        return true;
    default:
        return false;
    }
}
