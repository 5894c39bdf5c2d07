#pragma once
// The drawing toolkit: an in-memory drawing database (header, the nine tables, block headers with
// their entity lists, objects, classes, blobs) that loads and saves DXF, text and binary.
//
// Conventions the DXF layer relies on:
//   - a routine that fails, and a seek or find that misses, sets the kit error (adError);
//   - names compare without regard to case; names handed out are cut to nothing;
//   - every drawing is independent, and no state survives adCloseFile / adCloseAd2.
#include "kit/records.h"

// Start and stop. The init-data hooks are accepted and not needed: the kit carries its own data.
using AdInitOpenFn = void* (*)(const char*);
using AdInitCloseFn = int (*)(void*);
using AdInitCharFn = int (*)(void*);
using AdInitCharsFn = int (*)(void*, char*, int);
void adSetAd2OpenInitFileFn(AdInitOpenFn fn);
void adSetAd2CloseInitFileFn(AdInitCloseFn fn);
void adSetAd2ReadInitFileCharFn(AdInitCharFn fn);
void adSetAd2ReadInitFileCharsFn(AdInitCharsFn fn);
int adInitAd2(const char* initfile, int unused, short* status);  // non-zero = started
void adCloseAd2();
void adSetupDwgRead();
void adSetupDxfRead();
void adConvertPlinesOnLoad(int on);

// Errors.
int adError();
const char* adErrorStr(int code);
void adErrorClear();

// Checks the drawing's references; each finding goes to the hook as one text. Gives the count.
int adAudit(AdDrawing dwg, int fix, int level, int (*hook)(const char* text));

// Files. Release codes: 0-2 R9 and older, 3 R10, 4 R11/R12, 5 R13, 6 R14, 7 R2000.
// File kinds: 0 DWG, 1 text DXF, 2 binary DXF.
AdDrawing adLoadFile(const char* name, int unused1, int unused2);
int adFileVersionLoaded(AdDrawing dwg);
int adFileTypeLoaded(AdDrawing dwg);
void adCloseFile(AdDrawing dwg);
AdDrawing adNewFile(void* unused1, void* unused2, int unused3, int version);
// negzero 0: -0 written as 0; decimals: reals written with that many decimals (text DXF), 0 in
// the shortest form that reads back as the same value;
// zeroz 1: zero z coordinates written; r12: at save version 4, the R12 (1) or R11 (0) header.
int adSaveFile(AdDrawing dwg, const char* name, int kind, int version, int negzero, int decimals,
               int zeroz, int r12);

// Header and handles.
AdHeader* adHeaderPointer(AdDrawing dwg);
void adReadHeaderBlock(AdDrawing dwg, AdHeader* hdr);
void adWriteHeaderBlock(AdDrawing dwg, const AdHeader* hdr);
void adGenerateObjhandle(AdDrawing dwg, AdHandle* h);
void adSetHandseed(AdDrawing dwg, const AdHandle* h);
inline constexpr int kAdHandleText = 20;  // room for the text of a handle and its NUL
void adBinaryObjhandleToAscii(const AdHandle* h, char* text);
void adAsciiObjhandleToBinary(const char* text, AdHandle* h);
const AdHandle* adCtrlObjhandlePtr(AdDrawing dwg);  // kTblCount control handles
// The drawing's own object handles: named-object, group, mline-style, layout and plot-style
// dictionaries.
enum AdShadow : int {
    kShadowNamedObjects,
    kShadowGroups,
    kShadowMlinestyles,
    kShadowLayouts,
    kShadowPlotstyles,
    kShadowCount
};
AdHandle* adShadowObjhandlePtr(AdDrawing dwg);
int adAsciiCodePageToShort(const char* name, short* cp);

// Symbol tables.
#define AD_TABLE_ROUTINES(T, NUM)                                        \
    void adStart##T##Get(AdDrawing dwg);                                 \
    long adNum##NUM(AdDrawing dwg);                                      \
    int adGet##T(AdDrawing dwg, AdTableRec* rec);                        \
    int adSeek##T(AdDrawing dwg, const AdHandle* h, AdTableRec* rec);    \
    int adFind##T##ByName(AdDrawing dwg, const char* name, AdHandle* h); \
    int adAdd##T(AdDrawing dwg, AdTableRec* rec);                        \
    int adReplace##T(AdDrawing dwg, const AdTableRec* rec);
AD_TABLE_ROUTINES(Layer, Layers)
AD_TABLE_ROUTINES(Linetype, Linetypes)
AD_TABLE_ROUTINES(Shapefile, Shapefiles)
AD_TABLE_ROUTINES(Regapp, Regapps)
AD_TABLE_ROUTINES(Ucs, Ucs)
AD_TABLE_ROUTINES(Vport, Vports)
AD_TABLE_ROUTINES(View, Views)
AD_TABLE_ROUTINES(Dimstyle, Dimstyles)
AD_TABLE_ROUTINES(Blockheader, Blockheaders)
#undef AD_TABLE_ROUTINES
void adSetDefaultLayer(AdDrawing dwg, AdTableRec* rec);
void adSetDefaultDimstyle(AdDrawing dwg, AdTableRec* rec);
void adSetDefaultLinetype(AdTableRec* rec);
void adSetDefaultShapefile(AdTableRec* rec);
void adSetDefaultRegapp(AdTableRec* rec);
void adSetDefaultUcs(AdTableRec* rec);
void adSetDefaultVport(AdTableRec* rec);
void adSetDefaultView(AdTableRec* rec);
void adSetDefaultBlockheader(AdTableRec* rec);
void adSetDefaultDimstyleFromHeader(AdDrawing dwg, AdTableRec* rec);
int adGetBlockHandle(AdDrawing dwg, AdHandle* h, int model_space);

// Entities. A list is flat and in file order: BLOCK first and ENDBLK last; an INSERT is followed
// by its ATTRIBs and a SEQEND, a POLYLINE by its VERTEXes and a SEQEND.
AdEntityList adEntityList(AdDrawing dwg, const AdHandle* blockhdr);
void adStartEntityGet(AdEntityList list);
int adGetEntity(AdEntityList list, AdEntHdr* hdr, AdEnt* ent);
int adSeekEntity(AdDrawing dwg, AdEntityList list, const AdHandle* h, AdEntHdr* hdr, AdEnt* ent);
int adAddEntityToList(AdDrawing dwg, AdEntityList list, AdEntHdr* hdr, AdEnt* ent);
int adReplaceEntity(AdDrawing dwg, AdEntityList list, const AdHandle* h, const AdEntHdr* hdr,
                    const AdEnt* ent);
int adSetEntityDefaults(AdDrawing dwg, AdEntHdr* hdr, AdEnt* ent);
// The DXF name of a kind of the drawing's own numbering, "" for another kind; kept while the
// drawing is open.
const char* adEnttypeName(AdDrawing dwg, short enttype);
// What a load set aside for an entity with kEntRealUnread or kEntOwnerMoved: the group of its
// first real that could not be read, with that text (room for 48 bytes), or 0; whether it had
// another owner in its file, with that owner and its block's name (room for 256 bytes, empty
// when the owner is no block).
int adEntityUnreadReal(AdDrawing dwg, const AdHandle* entity, char* text);
int adEntityOwnerRead(AdDrawing dwg, const AdHandle* entity, AdHandle* owner, char* name);
short adHatchEnttype(AdDrawing dwg);
short adLwplineEnttype(AdDrawing dwg);
short adArcAlignedTextEnttype(AdDrawing dwg);
short adRtextEnttype(AdDrawing dwg);

// Objects and classes.
void adStartObjectGet(AdDrawing dwg);
long adNumObjects(AdDrawing dwg);
int adGetObject(AdDrawing dwg, AdObjHdr* hdr, AdObj* obj);
int adSeekObject(AdDrawing dwg, const AdHandle* h, AdObjHdr* hdr, AdObj* obj);
int adSetObjectDefaults(AdDrawing dwg, AdObjHdr* hdr, AdObj* obj);
int adAddObject(AdDrawing dwg, AdObjHdr* hdr, AdObj* obj);
int adReplaceObject(AdDrawing dwg, const AdObjHdr* hdr, const AdObj* obj);
short adDictionarywdfltObjtype(AdDrawing dwg);
short adLayoutObjtype(AdDrawing dwg);
void adStartClassGet(AdDrawing dwg);
long adNumClasses(AdDrawing dwg);
int adGetClass(AdDrawing dwg, AdClass* cls);
int adAddClass(AdDrawing dwg, AdClass* cls);

// Blobs. A blob is kit-wide (it takes no drawing); adCloseAd2 frees every blob.
AdBlob adCreateBlobEx(long size_hint);
AdBlobCursor adStartBlobRead(AdBlob blob);  // null when the blob holds no data
AdBlobCursor adStartBlobWrite(AdBlob blob);
AdBlobCursor adStartBlobAppend(AdBlob blob);
void adEndBlobRead(AdBlobCursor c);
void adEndBlobWrite(AdBlobCursor c);
void adEndBlobAppend(AdBlobCursor c);
long adBlobSize(AdBlobCursor c);
int adReadBlobByte(AdBlobCursor c, unsigned char* v);
int adReadBlobShort(AdBlobCursor c, short* v);
int adReadBlobLong(AdBlobCursor c, long* v);
int adReadBlobDouble(AdBlobCursor c, double* v);
int adReadBlob2Double(AdBlobCursor c, double* v);
int adReadBlob3Double(AdBlobCursor c, double* v);
int adReadBlobObjhandle(AdBlobCursor c, AdHandle* v);
int adReadBlobBytesLong(AdBlobCursor c, void* buf, long n);
int adWriteBlobByte(AdBlobCursor c, const unsigned char* v);
int adWriteBlobShort(AdBlobCursor c, const short* v);
int adWriteBlobLong(AdBlobCursor c, const long* v);
int adWriteBlobDouble(AdBlobCursor c, const double* v);
int adWriteBlob2Double(AdBlobCursor c, const double* v);
int adWriteBlob3Double(AdBlobCursor c, const double* v);
int adWriteBlobObjhandle(AdBlobCursor c, const AdHandle* v);
int adWriteBlobBytesLong(AdBlobCursor c, const void* buf, long n);
int adReadExtendeddata(AdBlobCursor c, AdXdata* x);
int adWriteExtendeddata(AdBlobCursor c, const AdXdata* x);
inline constexpr int kAdAcisLine = 512;
int adReadAcisString(AdBlobCursor c, char* line);  // one decoded line, NUL-terminated
int adWriteAcisString(AdBlobCursor c, const char* line);
int adReadDicItem(AdBlobCursor c, AdDicItem* item);
int adWriteDicItem(AdBlobCursor c, const AdDicItem* item);
int adReadMlstyleSeginfo(AdBlobCursor c, AdMlstyleSeg* seg);
int adWriteMlstyleSeginfo(AdBlobCursor c, const AdMlstyleSeg* seg);

// Entity kinds with fixed codes.
enum AdEntKind : short {
    kEntLine = 1,
    kEntPoint = 2,
    kEntCircle = 3,
    kEntShape = 4,
    kEntEllipse = 5,
    kEntSpline = 6,
    kEntText = 7,
    kEntArc = 8,
    kEntTrace = 9,
    kEntRegion = 10,
    kEntSolid = 11,
    kEntBlock = 12,
    kEntEndblk = 13,
    kEntInsert = 14,
    kEntAttdef = 15,
    kEntAttrib = 16,
    kEntSeqend = 17,
    kEntPolyline = 19,
    kEntVertex = 20,
    kEnt3dLine = 21,
    kEnt3dFace = 22,
    kEntDimension = 23,
    kEntViewport = 24,
    kEnt3dSolid = 25,
    kEntRay = 26,
    kEntXline = 27,
    kEntMtext = 28,
    kEntLeader = 29,
    kEntTolerance = 30,
    kEntMline = 31,
    kEntBody = 35,
};
// Kinds from the drawing's own numbering (classes and other named kinds) start here.
inline constexpr short kFirstClassKind = 500;
