#pragma once
// What the frame of a DWG file (dwgread.cpp) and its objects (dwgreadobjects.cpp) share while a
// file of release 13, 14 or 2000 is read.
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "kit/bitreader.h"
#include "kit/dwgread.h"
#include "kit/tags.h"

namespace kit::dwgr {

// Fixed type numbers.
enum : int {
    tText = 1, tAttrib, tAttdef, tBlock, tEndblk, tSeqend, tInsert, tMinsert,
    tVertex2d = 10, tVertex3d, tVertexMesh, tVertexPface, tVertexFace, tPolyline2d, tPolyline3d,
    tArc, tCircle, tLine, tDimOrdinate, tDimLinear, tDimAligned, tDimAng3pt, tDimAng2ln,
    tDimRadius, tDimDiameter, tPoint, t3dFace, tPolylinePface, tPolylineMesh, tSolid, tTrace,
    tShape, tViewport, tEllipse, tSpline, tRegion, t3dSolid, tBody, tRay, tXline, tDictionary,
    tMtext = 44, tLeader, tTolerance, tMline,
    tBlockControl = 48, tBlockHeader, tLayerControl, tLayer, tStyleControl, tStyle,
    tLtypeControl = 56, tLtype, tViewControl = 60, tView, tUcsControl, tUcs, tVportControl, tVport,
    tAppidControl, tAppid, tDimstyleControl, tDimstyle, tVxControl, tVx,
    tGroup = 72, tMlinestyle, tOle2frame = 74,
    tLwpolyline = 77, tHatch = 78, tXrecord = 79, tPlaceholder = 80, tLayout = 82,
};

// One object of the map, as the first look at it found it.
struct Obj {
    std::uint64_t handle = 0;
    std::uint64_t owner = 0;  // an entity's block (or its INSERT or POLYLINE); an object's owner
    std::uint64_t next = 0;   // an entity's next in its block; 0 for none
    std::uint32_t data = 0;   // file offset of the data (after the size)
    std::uint32_t bytes = 0;  // the data's bytes
    std::uint16_t type = 0;
    std::uint8_t mode = 0;  // an entity's mode: 0 owned, 1 paper space, 2 model space
    bool entity = false;
};

struct Class {
    std::string dxfname, cppname, appname;
    int proxy = 0;
    bool zombie = false, entity = false;
};

// One object opened for its fields: the data up to its handles, and the handle stream.
struct Open {
    BitReader d, hs;
    std::uint64_t handle = 0;
    int type = 0;
    std::vector<std::pair<std::uint64_t, std::string_view>> eed;  // application, bytes
    std::deque<std::string> copies;  // extended data that did not start on a byte
    // Entities.
    unsigned mode = 0, ltflags = 0, psflags = 0;
    bool bylayer = true, nolinks = false;
    int color = 256, invisible = 0, lineweight = -1;
    double ltscale = 1;
    // The common handles.
    std::uint64_t owner = 0, xdict = 0, layer = 0, ltype = 0, prev = 0, next = 0, plotstyle = 0;
    std::vector<std::uint64_t> reactors;
    bool ok() const { return !d.failed() && !hs.failed(); }
    std::uint64_t ref() { return hs.ref(handle); }
};

class Reader {
  public:
    Reader(std::string_view name, std::string_view file, int version);
    bool run(DwgTags& out);

    // ---- the frame (dwgread.cpp)
    std::string_view name_;
    std::span<const unsigned char> file_;
    int version_;  // 5 R13, 6 R14, 7 R2000
    bool r2000_, r13_;
    TagWriter w_;      // the item being written
    std::string dxf_;  // the items written
    void commit();     // the item's tags join the others
    void discard();    // the item is left out
    std::vector<Obj> objs_;  // by handle
    std::vector<Class> classes_;  // type 500 on
    std::unordered_map<std::uint64_t, std::string> names_;  // of the table entries and styles
    std::uint64_t modelSpace_ = 0, paperSpace_ = 0;
    std::uint64_t controls_[10] = {};  // BLOCK, LAYER, STYLE, LTYPE, VIEW, UCS, VPORT, APPID, DIMSTYLE, VX
    std::uint64_t nod_ = 0;
    std::vector<std::uint64_t> ltypeOrder_;  // the line types as written, for MLINESTYLE elements
    std::uint64_t ltByLayer_ = 0, ltByBlock_ = 0, ltContinuous_ = 0;
    // What was damaged or left out, for the notice.
    std::vector<std::string> damage_;
    std::size_t badCrc_ = 0, badObjects_ = 0;
    std::uint64_t firstBadCrc_ = 0, firstBadObject_ = 0;
    std::unordered_map<std::string, std::size_t> unknown_;  // kinds left out, by name
    std::size_t orphans_ = 0;
    long viewports_ = 0;  // of paper space, as written

    const Obj* find(std::uint64_t h) const;
    bool open(const Obj& o, Open& op);
    std::string_view nameOf(std::uint64_t h) const {
        auto it = names_.find(h);
        return it == names_.end() ? std::string_view() : std::string_view(it->second);
    }
    void bad(const Obj& o);
    void leftOut(std::string_view kind) { ++unknown_[std::string(kind)]; }
    std::string_view className(int type) const;
    bool classEntity(int type) const;
    int classType(std::string_view dxfname) const;

    // ---- objects (dwgreadobjects.cpp)
    // The first look: what an object is, its owner and next, and an entry's name.
    void look(Obj& o);
    // Each of these writes one item's tags; false when it was left out.
    bool entity(const Obj& o, std::uint64_t block, bool paper);
    void tableEntry(int table, const Obj& o);
    void object(const Obj& o);
    // The BLOCK and ENDBLK of a block header (read from the header when the file lacks them).
    void blockBegin(const Obj* header, const Obj* begin);
    void blockEnd(const Obj* header, const Obj* end);

    void common(Open& op, std::string_view dxfname, std::uint64_t owner, int handleCode);
    void entityCommon(Open& op, std::string_view dxfname, std::uint64_t owner, bool paper);
    void xdata(const Open& op);
    std::vector<std::uint64_t> controlEntries(const Obj& control, int table);
    struct BlockHeader;
    BlockHeader blockHeader(const Obj& o, Open& op);
    void dimstyle(Open& op);
    void dimension(Open& op, int type, std::uint64_t owner, bool paper);
    void hatch(Open& op, std::uint64_t owner, bool paper);
    void layout(Open& op);
    void xrecord(Open& op);
};

bool isTableType(int type);  // a table control or entry
int tableEntryType(int table);

// Lineweights by their index in a file.
int lineweightOf(unsigned index);

}  // namespace kit::dwgr
