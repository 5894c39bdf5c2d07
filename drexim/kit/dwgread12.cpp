// Reading a DWG file of release 12 (AC1009): byte records at the addresses the file header gives,
// tables of fixed-size records named by index, no handles. The drawing is written as the tags of
// a release 12 DXF file, which the DXF reader then reads. Every address, size and count is held
// against the file's size; a record whose CRC does not match is read as it is and named.
#include <array>
#include <cmath>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "kit/codec.h"
#include "kit/dwgread.h"
#include "kit/tags.h"

namespace kit {
namespace r12read {
namespace {

// The records hold angles in radians while the DXF tags take degrees; angle() multiplies by this,
// so 1.5707963 is written as about 90.
constexpr double kDeg = 180 / kPi;
// The header bytes its CRC covers. The CRC's own two bytes follow, so run() asks for at least
// 0x6BF bytes before anything is read. The last variable, $VISRETAIN at 0x6BB, ends exactly here.
constexpr std::size_t kHeaderEnd = 0x6BD;
// Marks carried in the top bits of section sizes, to be masked off before the value is used as a
// number. kBlockFlag is masked off a block record's definition offset as well.
constexpr std::uint32_t kBlockFlag = 0x40000000, kExtraFlag = 0x80000000;
// Linetype indexes that stand for no record of the table. They have to be tested before nameOf(),
// which would find no name for them.
constexpr unsigned kByLayer = 0x7FFF, kByBlock = 0x7FFE;

// The order is shared: these values index kRecordSize, kTableHead, kTableName, tables_ and names_,
// so a table added or moved here must be added or moved in each of them.
enum { rBlock, rLayer, rStyle, rLtype, rView, rUcs, rVport, rAppid, rDimstyle, rVx, rCount };
// What each record's fields take, CRC included: a table header saying less is refused.
constexpr std::uint16_t kRecordSize[rCount] = {45, 41, 198, 191, 153, 109, 253, 37, 324, 43};
// Where the header describes each table: record size at +0, record count at +2 and file address at
// +6, as run() reads them.
constexpr std::size_t kTableHead[rCount] = {0x2C, 0x36, 0x40, 0x4A, 0x54, 0x3EF, 0x500, 0x512, 0x522, 0x69F};
constexpr const char* kTableName[rCount] = {"BLOCK", "LAYER", "STYLE", "LTYPE", "VIEW",
                                            "UCS",   "VPORT", "APPID", "DIMSTYLE", "VX"};

// A bounded cursor over one record: reading past its end fails and reads zeros.
struct In {
    const unsigned char* p;
    // at never passes end. has() subtracts the two unsigned values and relies on this, so a cursor
    // must be made with at <= end.
    std::size_t at, end;
    bool bad = false;
    // Asks for n more bytes. Comparing with what is left, not adding n to at, keeps a huge n from
    // wrapping. A failure moves the cursor to the end and leaves bad set, so a run of reads can be
    // made unchecked and bad looked at once afterwards.
    bool has(std::size_t n) {
        if (n > end - at) {
            bad = true;
            at = end;
            return false;
        }
        return true;
    }
    unsigned rc() { return has(1) ? p[at++] : 0; }
    unsigned rs() {
        if (!has(2)) return 0;
        const unsigned v = unsigned(p[at] | p[at + 1] << 8);
        at += 2;
        return v;
    }
    int srs() { return std::int16_t(rs()); }
    // Two 16-bit halves, the low one first: the bytes 78 56 34 12 give 0x12345678.
    std::uint32_t rl() {
        const std::uint32_t lo = rs();
        return lo | std::uint32_t(rs()) << 16;
    }
    double rd() {
        if (!has(8)) return 0;
        double v;
        // Copied bytewise because a real can stand at an odd offset, where reading it through a
        // double pointer is undefined.
        std::memcpy(&v, p + at, 8);
        at += 8;
        return v;
    }
    // Two reals from the record, with z supplied by the caller: the entity's elevation, or 0.
    AdPoint p2(double z = 0) {
        const double x = rd();
        return {x, rd(), z};
    }
    AdPoint p3() {
        const double x = rd(), y = rd();
        return {x, y, rd()};
    }
    // A 16-bit length and then that many bytes, with no terminator. A length past the record's end
    // gives an empty string and marks the cursor bad.
    std::string text() {
        const unsigned n = rs();
        if (!has(n)) return {};
        std::string s(reinterpret_cast<const char*>(p + at), n);
        at += n;
        return s;
    }
    // A field of n bytes padded with zeros: the cursor moves over the whole field, while the
    // string stops at the first zero byte or, where there is none, at n.
    std::string fixed(std::size_t n) {
        if (!has(n)) return {};
        const char* s = reinterpret_cast<const char*>(p + at);
        at += n;
        return std::string(s, strnlen(s, n));
    }
};

// One table as the header describes it. size is the step from record to record and counts the two
// CRC bytes that end each one.
struct Table {
    std::uint16_t size = 0, count = 0;
    std::uint32_t address = 0;
};

// Turns the file's bytes into tags in one pass led by run(): the header's addresses are checked
// first, tables() then fills names_ and the block maps, and header() and section() use these to
// turn indexes into names. Tags gather in w_ and move to dxf_ through commit(). Damage that can be
// read past is collected in damage_ and the counters and told at the end. The object keeps
// pointers into the caller's bytes and serves for one run.
class Reader {
  public:
    Reader(std::string_view name, std::string_view file)
        : name_(name), f_(reinterpret_cast<const unsigned char*>(file.data())), size_(file.size()),
          w_(true, true, 0) {}

    bool run(DwgTags& out);

  private:
    std::string_view name_;
    const unsigned char* f_;
    std::size_t size_;
    TagWriter w_;
    std::string dxf_;
    Table tables_[rCount];
    std::array<std::vector<std::string>, rCount> names_;  // by index; empty for a deleted record
    std::vector<unsigned> blockFlags_;
    std::map<std::uint32_t, std::size_t> blockAt_;  // record by its definition's offset
    // Flags and name of the block record that owns the BLOCK entity about to be read. section()
    // sets both just before it calls entity(), which has no access to the entity's offset.
    unsigned defFlags_ = 0;
    std::string defName_;
    std::vector<std::string> damage_;
    // Counted, with the offset of the first one kept, so that a badly damaged file gives one line
    // of damage instead of thousands.
    std::size_t badCrc_ = 0, badRecords_ = 0;
    std::size_t firstBadCrc_ = 0, firstBadRecord_ = 0;
    std::map<std::string, std::size_t> leftOut_;

    // Moves the tags written so far to the end of dxf_ and empties the writer's buffer. Tags that
    // have been committed are out of reach of the rollback in section().
    void commit() {
        dxf_ += w_.out();
        w_.out().clear();
    }
    // Unchecked reads by file offset, unlike those of In: the caller must have held the offset
    // against size_ first.
    std::uint16_t le16(std::size_t at) const { return std::uint16_t(f_[at] | f_[at + 1] << 8); }
    std::uint32_t le32(std::size_t at) const { return std::uint32_t(le16(at)) | std::uint32_t(le16(at + 2)) << 16; }
    double rd(std::size_t at) const {
        double v;
        std::memcpy(&v, f_ + at, 8);
        return v;
    }
    // The stored CRC stands right after the n bytes it covers, so from + n + 2 must lie inside the
    // file.
    bool crcOk(std::size_t from, std::size_t n) const {
        return crc16(std::span(f_ + from, n)) == le16(from + n);
    }
    void crcBad(std::size_t at) {
        if (badCrc_++ == 0) firstBadCrc_ = at;
    }
    // The name of record `index` of table `t`, or an empty string for an index that is negative,
    // past the table or of a deleted record. Callers test for empty and need no range check. It
    // finds nothing until tables() has filled names_.
    const std::string& nameOf(int t, int index) const {
        static const std::string none;
        return index >= 0 && std::size_t(index) < names_[std::size_t(t)].size() ? names_[std::size_t(t)][std::size_t(index)]
                                                                               : none;
    }
    void real(int code, double v) { w_.real(code, v); }
    void angle(int code, double rad) { w_.real(code, rad * kDeg); }

    void header();
    void tables();
    void record(int t, In& in, unsigned flags, const std::string& name);
    // The entities of [from, to) of a section; `base` is what the section's addresses count from.
    void section(std::size_t from, std::size_t to, bool blocks);
    // Writes one entity's tags. False means that the record ended before its fields did; some tags
    // may then be written already, and the caller must take them back. True also covers entities
    // that are left out and counted.
    bool entity(In& in, unsigned type, unsigned flags, bool blocks, bool& inBlock);
};

// ---- the header

struct HVar {
    // Byte offset from the start of the file, within kHeaderEnd.
    std::size_t at;
    const char* name;
    char kind;  // d real, s short, c byte, 2 and 3 points, t text of `n` bytes, r ref of table `n`
    int n = 0;
};
constexpr HVar kVars[] = {
    {0x5E, "$INSBASE", '3'},      {0x76, "$PLINEGEN", 's'},    {0x78, "$EXTMIN", '3'},
    {0x90, "$EXTMAX", '3'},       {0xA8, "$LIMMIN", '2'},      {0xB8, "$LIMMAX", '2'},
    {0x128, "$ORTHOMODE", 's'},   {0x12A, "$REGENMODE", 's'},  {0x12C, "$FILLMODE", 's'},
    {0x12E, "$QTEXTMODE", 's'},   {0x130, "$DRAGMODE", 's'},   {0x132, "$LTSCALE", 'd'},
    {0x13A, "$TEXTSIZE", 'd'},    {0x142, "$TRACEWID", 'd'},   {0x14A, "$CLAYER", 'r', rLayer},
    {0x156, "$PSLTSCALE", 's'},   {0x158, "$TREEDEPTH", 's'},  {0x164, "$LUNITS", 's'},
    {0x166, "$LUPREC", 's'},      {0x168, "$AXISMODE", 's'},   {0x16A, "$AXISUNIT", '2'},
    {0x17A, "$SKETCHINC", 'd'},   {0x182, "$FILLETRAD", 'd'},  {0x18A, "$AUNITS", 's'},
    {0x18C, "$AUPREC", 's'},      {0x18E, "$TEXTSTYLE", 'r', rStyle}, {0x190, "$OSMODE", 's'},
    {0x192, "$ATTMODE", 's'},     {0x1A3, "$DIMSCALE", 'd'},   {0x1AB, "$DIMASZ", 'd'},
    {0x1B3, "$DIMEXO", 'd'},      {0x1BB, "$DIMDLI", 'd'},     {0x1C3, "$DIMEXE", 'd'},
    {0x1CB, "$DIMTP", 'd'},       {0x1D3, "$DIMTM", 'd'},      {0x1DB, "$DIMTXT", 'd'},
    {0x1E3, "$DIMCEN", 'd'},      {0x1EB, "$DIMTSZ", 'd'},     {0x1F3, "$DIMTOL", 'c'},
    {0x1F4, "$DIMLIM", 'c'},      {0x1F5, "$DIMTIH", 'c'},     {0x1F6, "$DIMTOH", 'c'},
    {0x1F7, "$DIMSE1", 'c'},      {0x1F8, "$DIMSE2", 'c'},     {0x1F9, "$DIMTAD", 'c'},
    {0x1FA, "$LIMCHECK", 'c'},    {0x229, "$ELEVATION", 'd'},  {0x231, "$THICKNESS", 'd'},
    {0x2E3, "$BLIPMODE", 's'},    {0x2E5, "$DIMZIN", 'c'},     {0x2E6, "$DIMRND", 'd'},
    {0x2EE, "$DIMDLE", 'd'},      {0x2F6, "$DIMBLK", 't', 33}, {0x319, "$COORDS", 's'},
    {0x31B, "$CECOLOR", 's'},     {0x31D, "$CELTYPE", 'r', rLtype}, {0x33F, "$USRTIMER", 's'},
    {0x341, "$FASTZOOM", 's'},    {0x343, "$SKPOLY", 's'},     {0x353, "$ANGBASE", 'd'},
    {0x35B, "$ANGDIR", 's'},      {0x35D, "$PDMODE", 's'},     {0x35F, "$PDSIZE", 'd'},
    {0x367, "$PLINEWID", 'd'},    {0x36F, "$USERI1", 's'},     {0x371, "$USERI2", 's'},
    {0x373, "$USERI3", 's'},      {0x375, "$USERI4", 's'},     {0x377, "$USERI5", 's'},
    {0x379, "$USERR1", 'd'},      {0x381, "$USERR2", 'd'},     {0x389, "$USERR3", 'd'},
    {0x391, "$USERR4", 'd'},      {0x399, "$USERR5", 'd'},     {0x3A1, "$DIMALT", 'c'},
    {0x3A2, "$DIMALTD", 'c'},     {0x3A3, "$DIMASO", 'c'},     {0x3A4, "$DIMSHO", 'c'},
    {0x3A5, "$DIMPOST", 't', 16}, {0x3B5, "$DIMAPOST", 't', 16}, {0x3C5, "$DIMALTF", 'd'},
    {0x3CD, "$DIMLFAC", 'd'},     {0x3D5, "$SPLINESEGS", 's'}, {0x3D7, "$SPLFRAME", 's'},
    {0x3D9, "$ATTREQ", 's'},      {0x3DB, "$ATTDIA", 's'},     {0x3DD, "$CHAMFERA", 'd'},
    {0x3E5, "$CHAMFERB", 'd'},    {0x3ED, "$MIRRTEXT", 's'},   {0x3FB, "$UCSORG", '3'},
    {0x413, "$UCSXDIR", '3'},     {0x42B, "$UCSYDIR", '3'},    {0x47D, "$DIMTOFL", 'c'},
    {0x47E, "$DIMBLK1", 't', 33}, {0x49F, "$DIMBLK2", 't', 33}, {0x4C0, "$DIMSAH", 'c'},
    {0x4C1, "$DIMTIX", 'c'},      {0x4C2, "$DIMSOXD", 'c'},    {0x4C3, "$DIMTVP", 'd'},
    {0x4F6, "$SURFU", 's'},       {0x4F8, "$SURFV", 's'},      {0x4FA, "$SURFTYPE", 's'},
    {0x4FC, "$SURFTAB1", 's'},    {0x4FE, "$SURFTAB2", 's'},   {0x50A, "$FLATLAND", 's'},
    {0x50C, "$SPLINETYPE", 's'},  {0x50E, "$UCSICON", 's'},    {0x51C, "$WORLDVIEW", 's'},
    {0x531, "$DIMCLRD", 's'},     {0x533, "$DIMCLRE", 's'},    {0x535, "$DIMCLRT", 's'},
    {0x537, "$SHADEDGE", 's'},    {0x539, "$SHADEDIF", 's'},   {0x53D, "$UNITMODE", 's'},
    {0x5DF, "$DIMTFAC", 'd'},     {0x5E7, "$PUCSORG", '3'},    {0x5FF, "$PUCSXDIR", '3'},
    {0x617, "$PUCSYDIR", '3'},    {0x631, "$TILEMODE", 's'},   {0x633, "$PLIMCHECK", 's'},
    {0x637, "$PEXTMIN", '3'},     {0x64F, "$PEXTMAX", '3'},    {0x667, "$PLIMMIN", '2'},
    {0x677, "$PLIMMAX", '2'},     {0x687, "$PINSBASE", '3'},   {0x6A9, "$MAXACTVP", 's'},
    {0x6AB, "$DIMGAP", 'd'},      {0x6B3, "$PELEVATION", 'd'}, {0x6BB, "$VISRETAIN", 's'},
};

// Writes the HEADER section from fixed offsets. It needs the size check of run() and the names
// read by tables(), since $CLAYER, $TEXTSTYLE and $CELTYPE are stored as record indexes.
void Reader::header() {
    w_.text(0, "SECTION");
    w_.text(2, "HEADER");
    w_.text(9, "$ACADVER");
    w_.text(1, "AC1009");
    // A code page of 0 names none, and the variable is then left out.
    if (const unsigned cp = le16(0x3F9)) {
        w_.text(9, "$DWGCODEPAGE");
        w_.text(3, codePageName(int(cp)));
    }
    for (const HVar& v : kVars) {
        const HeaderRow* row = headerRow(v.name);
        // The group code comes from the kit's own table of variables; one that has no row there is
        // passed over, name and value together.
        if (!row) continue;
        w_.text(9, v.name);
        switch (v.kind) {
            case 'd': w_.real(row->code, rd(v.at)); break;
            case 's': w_.integer(row->code, std::int16_t(le16(v.at))); break;
            case 'c': w_.integer(row->code, f_[v.at]); break;
            case '2': w_.point(10, {rd(v.at), rd(v.at + 8), 0}, false); break;
            case '3': w_.point(10, {rd(v.at), rd(v.at + 8), rd(v.at + 16)}); break;
            case 't': {
                const char* s = reinterpret_cast<const char*>(f_ + v.at);
                w_.text(row->code, std::string_view(s, strnlen(s, std::size_t(v.n))));
                break;
            }
            default: {
                const unsigned i = le16(v.at);
                // The two reserved indexes count for linetypes alone. The index is taken as
                // signed, so 0xFFFF becomes -1 and gives an empty name instead of a lookup far
                // past the table.
                w_.text(row->code, v.n == rLtype && i == kByBlock ? std::string("BYBLOCK")
                                   : v.n == rLtype && i == kByLayer ? std::string("BYLAYER")
                                                                    : nameOf(v.n, std::int16_t(i)));
                break;
            }
        }
    }
    {
        // The menu's name runs on in a second field.
        const char* a = reinterpret_cast<const char*>(f_ + 0x194);
        // The first field has 15 bytes, up to $DIMSCALE at 0x1A3, and the rest of the name has 46
        // at 0x1FB, up to $ELEVATION at 0x229. The second is joined on only when the first is
        // full: a zero byte within the 15 already ends the name.
        const char* b = reinterpret_cast<const char*>(f_ + 0x1FB);
        std::string menu(a, strnlen(a, 15));
        if (menu.size() == 15) menu.append(b, strnlen(b, 46));
        w_.text(9, "$MENU");
        w_.text(1, menu);
    }
    // Four times of eight bytes each, from 0x31F up to $USRTIMER at 0x33F: whole days, then
    // milliseconds of the day. The milliseconds become a fraction of a day, so 10 days and
    // 43200000 ms are written as 10.5.
    for (std::size_t k = 0; k < 4; ++k) {
        static constexpr const char* kDates[] = {"$TDCREATE", "$TDUPDATE", "$TDINDWG", "$TDUSRTIMER"};
        const std::size_t at = 0x31F + 8 * k;
        w_.text(9, kDates[k]);
        w_.real(40, double(le32(at)) + double(le32(at + 4)) / 86400000.0);
    }
    w_.text(0, "ENDSEC");
}

// ---- the tables

void Reader::record(int t, In& in, unsigned flags, const std::string& name) {
    // Writes the fields of one table record after its name. The order of the reads is the layout
    // of the record, so a field that is not written must still be read to keep the later ones in
    // place. in.bad is not tested here, because run() refuses a table whose records are shorter
    // than these fields.
    w_.text(2, name);
    // Bit 0x80 marks a deleted record in the file and bit 0x40 is dropped too, which leaves the
    // low six: 0x44 is written as 4.
    w_.integer(70, flags & 0x7F & ~0x40);
    switch (t) {
        case rLayer: {
            w_.integer(62, in.srs());
            const unsigned lt = in.rs();
            // Names a linetype whose own record may not have been written yet; this works because
            // names_ was filled for all tables beforehand.
            w_.text(6, nameOf(rLtype, int(lt)));
            break;
        }
        case rStyle:
            real(40, in.rd());
            real(41, in.rd());
            angle(50, in.rd());
            w_.integer(71, in.rc());
            real(42, in.rd());
            w_.text(3, in.fixed(64));
            w_.text(4, in.fixed(64));
            break;
        case rLtype: {
            // The alignment is always 'A' and the count that of the dashes: a DXF file's
            // reading derives both.
            w_.text(3, in.fixed(48));
            in.rc();
            // The count comes from the file and is held to the 12 dash slots of the record.
            const unsigned n = std::min(in.rc(), 12u);
            real(40, in.rd());
            // All 12 slots are read, since the record has a fixed size, but just the first n are
            // dashes: with n = 2 the other ten are read and dropped.
            for (unsigned k = 0; k < 12; ++k) {
                const double x = in.rd();
                if (k < n) real(49, x);
            }
            break;
        }
        case rView: {
            real(40, in.rd());
            w_.point(10, in.p2(), false);
            real(41, in.rd());
            w_.point(11, in.p3());
            in.rs();
            w_.point(12, in.p3());
            w_.integer(71, in.srs());
            real(42, in.rd());
            real(43, in.rd());
            real(44, in.rd());
            angle(50, in.rd());
            break;
        }
        case rUcs:
            w_.point(10, in.p3());
            w_.point(11, in.p3());
            w_.point(12, in.p3());
            break;
        case rVport: {
            w_.point(10, in.p2(), false);
            w_.point(11, in.p2(), false);
            w_.point(17, in.p3());
            w_.point(16, in.p3());
            angle(51, in.rd());
            real(40, in.rd());
            w_.point(12, in.p2(), false);
            real(41, in.rd());
            real(42, in.rd());
            real(43, in.rd());
            real(44, in.rd());
            const int follow = in.srs();
            // Stored as a plain yes or no, while the tag takes it as bit 8 of the view mode.
            w_.integer(71, follow ? 8 : 0);
            for (int code : {72, 73, 74, 75, 76, 77, 78}) w_.integer(code, in.srs());
            angle(50, in.rd());
            w_.point(13, in.p2(), false);
            w_.point(14, in.p2(), false);
            w_.point(15, in.p2(), false);
            break;
        }
        case rDimstyle:
            for (int c : {40, 41, 42, 43, 44, 45, 46, 47, 48, 140, 141, 142, 143, 144, 145}) real(c, in.rd());
            for (int c : {71, 72, 73, 74, 75, 76, 77, 78, 170, 171, 172, 173, 174, 175}) w_.integer(c, in.rc());
            w_.text(3, in.fixed(16));
            w_.text(4, in.fixed(16));
            w_.text(5, in.fixed(16));
            w_.text(6, in.fixed(16));
            w_.text(7, in.fixed(66));
            for (int c : {176, 177, 178}) w_.integer(c, in.srs());
            w_.integer(288, in.rc());
            real(146, in.rd());
            real(147, in.rd());
            break;
        // An APPID record ends up here: its name and flags are all that is written.
        default:
            break;
    }
}

void Reader::tables() {
    // Names first: records name each other by index, in any order.
    for (int t = 0; t < rCount; ++t) {
        // The address and the full extent of the table were checked by run(), so the reads by
        // offset below stay inside the file.
        const Table& tb = tables_[t];
        for (std::size_t i = 0; i < tb.count; ++i) {
            const std::size_t at = tb.address + i * tb.size;
            const unsigned flags = f_[at];
            const char* s = reinterpret_cast<const char*>(f_ + at + 1);
            // A deleted record still takes its place in the list, as an empty string. Without it
            // the indexes of the records after it would shift and entities would get the wrong
            // layer or block.
            names_[std::size_t(t)].push_back(flags & 0x80 ? std::string() : std::string(s, strnlen(s, 32)));
            if (!crcOk(at, tb.size - 2u)) crcBad(at);
            if (t == rBlock) {
                // Keyed by the definition's offset from the start of the block section, the same
                // offset section() looks up. Of two records with one offset the first is kept.
                // blockFlags_ gets an entry for deleted records too and so stays in step with
                // names_[rBlock].
                blockAt_.emplace(le32(at + 35) & ~kBlockFlag, i);
                blockFlags_.push_back(flags);
            }
        }
    }
    w_.text(0, "SECTION");
    w_.text(2, "TABLES");
    // BLOCK and VX records are not written as tables. The block records serve for the names and
    // flags of the definitions in the BLOCKS section.
    for (int t : {rVport, rLtype, rLayer, rStyle, rView, rUcs, rAppid, rDimstyle}) {
        const Table& tb = tables_[t];
        w_.text(0, "TABLE");
        w_.text(2, kTableName[t]);
        std::size_t live = 0;
        // The count written must match the records that follow, so it leaves out the empty names
        // that the loop below skips.
        for (const std::string& n : names_[std::size_t(t)]) live += !n.empty();
        w_.integer(70, long(live));
        for (std::size_t i = 0; i < tb.count; ++i) {
            const std::string& name = names_[std::size_t(t)][i];
            if (name.empty()) continue;  // deleted
            const std::size_t at = tb.address + i * tb.size;
            // The fields start at 35, after the flag byte, the 32 bytes of the name and two bytes
            // not used here; the last two bytes are the CRC.
            In in{f_, at + 35, at + tb.size - 2};
            w_.text(0, kTableName[t]);
            record(t, in, f_[at], name);
        }
        w_.text(0, "ENDTAB");
    }
    w_.text(0, "ENDSEC");
}

// ---- entities

bool Reader::entity(In& in, unsigned type, unsigned flags, bool blocks, bool& inBlock) {
    static constexpr const char* kKinds[] = {nullptr,  "LINE",   "POINT",  "CIRCLE",   "SHAPE",  nullptr,
                                             nullptr,  "TEXT",   "ARC",    "TRACE",    nullptr,  "SOLID",
                                             "BLOCK",  "ENDBLK", "INSERT", "ATTDEF",   "ATTRIB", "SEQEND",
                                             "JUMP",   "POLYLINE", "VERTEX", "3DLINE", "3DFACE", "DIMENSION",
                                             "VIEWPORT"};
    const char* kind = type < std::size(kKinds) ? kKinds[type] : nullptr;
    // The bound on `type` matters because it is a raw byte of the file. A number with no name is
    // counted under itself, such as "type 5".
    if (!kind || type == 4 || type == 18 || type == 24) {
        // Shapes need their shape file, jumps lead elsewhere, viewports hold paper-space views
        // that the tables do not: left out and named.
        ++leftOut_[kind ? kind : "type " + std::to_string(type)];
        return true;
    }
    if (type == 21) kind = "LINE";
    // The fields common to the entities come in this fixed order. Each optional one is present
    // just when its flag bit is set, so a field tested wrongly or out of turn shifts everything
    // read after it.
    const int layer = in.srs();
    // Says which optional fields of the entity's own part are present; the same bit means
    // different things from kind to kind.
    const unsigned o = in.rs();
    unsigned extra = 0;
    if (flags & 0x40) extra = in.rc();
    int color = -1;
    if (flags & 1) color = int(in.rc());
    unsigned lt = kByLayer;
    if (flags & 2) lt = in.rs();
    // For these kinds flag 4 does not announce an elevation: it says that their points are stored
    // without z. Reading an elevation for them would swallow the first coordinate.
    const bool own3d = type == 1 || type == 2 || type == 21 || type == 22;
    double elev = 0, thick = 0;
    if ((flags & 4) && !own3d) elev = in.rd();
    if (flags & 8) thick = in.rd();
    if (flags & 0x20) {
        const unsigned n = in.rc();
        // Steps over n counted bytes. When n is too large, has() marks the cursor bad and moves it
        // to the end, so that the step on the next line comes to 0.
        in.has(n);
        in.at += std::min<std::size_t>(n, in.end - in.at);
    }
    if (extra & 2) {  // extended data: skipped
        const unsigned n = in.rs();
        in.has(n);
        in.at += std::min<std::size_t>(n, in.end - in.at);
    }
    if (extra & 4) in.rs();  // viewport index
    // Checked before the first tag is written and before inBlock changes, so a record cut off in
    // its common part leaves no trace.
    if (in.bad) return false;

    if (type == 12) inBlock = true;
    // The BLOCKS section of a DXF file holds entities only between BLOCK and ENDBLK. One found
    // elsewhere, as after a BLOCK that could not be read, is counted and dropped.
    if (blocks && !inBlock) {
        ++leftOut_["entity outside a block"];
        return true;
    }
    w_.text(0, kind);
    // An entity whose layer index finds no name goes on layer "0".
    w_.text(8, nameOf(rLayer, layer).empty() ? std::string("0") : nameOf(rLayer, layer));
    // By layer is the default and needs no tag; an index that finds no name is treated the same
    // way.
    if (lt == kByBlock) w_.text(6, "BYBLOCK");
    else if (lt != kByLayer && !nameOf(rLtype, int(lt)).empty()) w_.text(6, nameOf(rLtype, int(lt)));
    // -1 stands for no colour field. A stored 0 is a value of its own and is written.
    if (color >= 0) w_.integer(62, color);
    if (thick != 0) real(39, thick);
    // Flag 0x40 puts the entity in paper space. Within a block definition the tag is left out.
    if (!blocks && (flags & 0x40)) w_.integer(67, 1);
    // Reads the extrusion and writes it at once, so it has to be called exactly where the record
    // holds it. Kinds with more fields of the same point after it read it into a variable instead.
    auto ext = [&](unsigned bit) {
        if (o & bit) w_.point(210, in.p3());
    };
    auto twoD = [&] { return in.p2(elev); };
    switch (type) {
        case 1:
        case 21: {
            // With flag 4 the record holds x and y alone and z is 0.
            const AdPoint a = (flags & 4) ? in.p2() : in.p3();
            const AdPoint b = (flags & 4) ? in.p2() : in.p3();
            w_.point(10, a), w_.point(11, b);
            ext(1);
            break;
        }
        case 2: {
            AdPoint a = in.p2();
            if (!(flags & 4)) a.z = in.rd();
            w_.point(10, a);
            ext(1);
            if (o & 2) angle(50, in.rd());
            break;
        }
        case 3:
        case 8: {
            AdPoint c = twoD();
            const double r = in.rd();
            double a0 = 0, a1 = 0;
            if (type == 8) a0 = in.rd(), a1 = in.rd();
            AdPoint e{0, 0, 1};
            // The extrusion comes before the separate z in the record, but the centre is written
            // first. The values are therefore all read before the first tag goes out.
            if (o & 1) e = in.p3();
            // A z of its own replaces the common elevation.
            if (o & 2) c.z = in.rd();
            w_.point(10, c);
            real(40, r);
            if (type == 8) angle(50, a0), angle(51, a1);
            if (o & 1) w_.point(210, e);
            break;
        }
        case 7:
        case 15:
        case 16: {
            const bool text = type == 7;
            w_.point(10, twoD());
            real(40, in.rd());
            w_.text(1, in.text());
            if (type == 15) w_.text(3, in.text());
            if (!text) {
                w_.text(2, in.text());
                w_.integer(70, in.rc());
            }
            // The option bits of a text, and those of an attribute one place up.
            const unsigned s = text ? 0 : 1;
            if (o & (1u << s)) angle(50, in.rd());
            if (o & (2u << s)) real(41, in.rd());
            if (o & (4u << s)) angle(51, in.rd());
            if (o & (8u << s)) w_.text(7, nameOf(rStyle, int(in.rc())));
            if (o & (16u << s)) w_.integer(71, in.rc());
            if (o & (32u << s)) w_.integer(72, in.rc());
            if (o & (64u << s)) w_.point(11, twoD());
            ext(128u << s);
            if (o & (256u << s)) w_.integer(text ? 73 : 74, in.rc());
            break;
        }
        case 9:
        case 11: {
            AdPoint c[4];
            for (AdPoint& q : c) q = twoD();
            AdPoint e{0, 0, 1};
            if (o & 1) e = in.p3();
            // One z for all four corners, in place of the elevation; it follows the extrusion, so
            // the corners are written after both.
            if (o & 2) {
                const double z = in.rd();
                for (AdPoint& q : c) q.z = z;
            }
            for (int k = 0; k < 4; ++k) w_.point(10 + k, c[k]);
            if (o & 1) w_.point(210, e);
            break;
        }
        case 12: {
            const AdPoint base = twoD();
            std::string xref, name;
            if (o & 2) xref = in.text();
            if (o & 4) name = in.text();
            // Inserts and dimensions name their block by its record: its name is the definition's.
            if (!defName_.empty()) name = defName_;
            // The name is written even when it is empty. Names read from the record are used just
            // when no live block record points at this definition.
            w_.text(2, name);
            w_.integer(70, defFlags_ & 0x07);
            w_.point(10, base);
            w_.text(3, name);
            if (!xref.empty()) w_.text(1, xref);
            break;
        }
        case 13:
            // Entities after this are outside a block until the next BLOCK.
            inBlock = false;
            break;
        case 17:
            // Four bytes with no tag of their own; reading them still finds a record that is cut
            // short.
            in.rl();
            break;
        case 14: {
            // On an insert the flag says that attributes follow, up to a SEQEND. For them to be
            // read as its own, they must be written right after it.
            if (flags & 0x80) w_.integer(66, 1);
            w_.text(2, nameOf(rBlock, in.srs()));
            w_.point(10, twoD());
            if (o & 1) real(41, in.rd());
            if (o & 2) real(42, in.rd());
            if (o & 4) angle(50, in.rd());
            // The z scale comes after the rotation in the record, although x and y come before it.
            if (o & 8) real(43, in.rd());
            if (o & 16) w_.integer(70, in.srs());
            if (o & 32) w_.integer(71, in.srs());
            if (o & 64) real(44, in.rd());
            if (o & 128) real(45, in.rd());
            ext(256);
            break;
        }
        case 19: {
            w_.integer(66, 1);
            // A polyline's point has just its elevation; the places are in the vertices that
            // follow.
            w_.point(10, {0, 0, elev});
            if (o & 1) w_.integer(70, in.rc());
            if (o & 2) real(40, in.rd());
            if (o & 4) real(41, in.rd());
            ext(8);
            // Five optional shorts on neighbouring bits and codes: bit 16 gives 71, 32 gives 72,
            // and so on to 256 for 75.
            for (unsigned bit = 16, code = 71; code <= 75; bit <<= 1, ++code)
                if (o & bit) w_.integer(int(code), in.srs());
            break;
        }
        case 20: {
            // Bit 0x4000 says that the vertex has no place in the record. Reading one anyway would
            // take the fields after it for coordinates.
            w_.point(10, (o & 0x4000) ? AdPoint{0, 0, elev} : twoD());
            if (o & 1) real(40, in.rd());
            if (o & 2) real(41, in.rd());
            if (o & 4) real(42, in.rd());
            if (o & 8) w_.integer(70, in.rc());
            if (o & 16) angle(50, in.rd());
            for (unsigned bit = 0x20, code = 71; code <= 74; bit <<= 1, ++code)
                if (o & bit) w_.integer(int(code), in.srs());
            break;
        }
        case 22: {
            for (int k = 0; k < 4; ++k) w_.point(10 + k, (flags & 4) ? in.p2() : in.p3());
            if (o & 1) w_.integer(70, in.rs());
            break;
        }
        case 23: {
            const std::string& block = nameOf(rBlock, in.srs());
            w_.text(2, block);
            w_.point(10, in.p3());
            w_.point(11, in.p2());
            if (o & 1) w_.point(12, in.p2());
            const unsigned dtype = (o & 2) ? in.rc() : 0;
            // A dimension drawn by a block of its own says so, as the later releases do.
            w_.integer(70, dtype | (block.empty() ? 0 : 32));
            if (o & 4) w_.text(1, in.text());
            // The low three bits give the dimension's type and decide what the option bits below
            // mean: bit 0x100 is tag 50 for type 0 and tag 52 for type 1. The tests follow the
            // order of the fields in the record.
            const unsigned t = dtype & 7;
            auto p3 = [&](unsigned bit, int code) {
                if (o & bit) w_.point(code, in.p3());
            };
            if (t != 3 && t != 4) p3(8, 13), p3(16, 14);
            if (t == 2 || t == 5) p3(32, 15);
            if (t == 4) p3(32, 15);
            if (t == 3 && (o & 32)) w_.point(15, (flags & 4) ? in.p2() : in.p3());
            if ((t == 2 || t == 5) && (o & 64)) w_.point(16, in.p2());
            if ((t == 3 || t == 4) && (o & 128)) real(40, in.rd());
            if (t == 0 && (o & 0x100)) angle(50, in.rd());
            if (t == 1 && (o & 0x100)) angle(52, in.rd());
            if (t == 0 && (o & 0x200)) angle(52, in.rd());
            if (o & 0x400) angle(53, in.rd());
            if ((t == 0 || t == 3 || t == 4) && (o & 0x4000)) w_.point(210, in.p3());
            if (o & 0x8000) w_.text(3, nameOf(rDimstyle, in.srs()));
            break;
        }
        default:
            break;
    }
    // One test is enough for all the reads above, since a failed one leaves the cursor bad.
    // section() then drops the tags made from the zeros.
    return !in.bad;
}

void Reader::section(std::size_t from, std::size_t to, bool blocks) {
    bool inBlock = false;
    std::size_t at = from;
    while (at < to) {
        // The type, flags and size of a record take four bytes; with fewer left there is no size
        // to read.
        if (to - at < 4) {
            damage_.push_back("the last " + std::to_string(to - at) + " bytes of a section hold no record");
            break;
        }
        const unsigned type = f_[at], flags = f_[at + 1];
        const unsigned size = le16(at + 2);
        // Four bytes of head, two of the layer and two of CRC are the least a record can have. The
        // lower bound also keeps the loop moving, as a size of 0 would stay on one record for
        // ever, and keeps the cursor's start before its end. Without a believable size the next
        // record cannot be found, so the section ends here.
        if (size < 8 || size > to - at) {
            damage_.push_back("a record at byte " + std::to_string(at) + " runs past its section, which is read no further");
            break;
        }
        if (!crcOk(at, size - 2u)) crcBad(at);
        if (!(type & 0x80)) {  // deleted records are passed over
            if (blocks && type == 12) {
                // The BLOCK record whose offset this is gives the definition's flags.
                auto it = blockAt_.find(std::uint32_t(at - from));
                // Without a record for this offset, flags and name are cleared, lest the
                // definition take those of the block before it.
                defFlags_ = it == blockAt_.end() ? 0 : blockFlags_[it->second];
                defName_ = it == blockAt_.end() ? std::string() : names_[rBlock][it->second];
            }
            In in{f_, at + 4, at + size - 2u};
            // Marks the point to return to. A damaged entity is cut back to here, so that the DXF
            // reader gets no half entity. inBlock goes back too: after a BLOCK that failed, its
            // contents are not taken for those of a definition.
            const std::size_t mark = w_.out().size();
            const bool was = inBlock;
            if (!entity(in, type, flags, blocks, inBlock)) {
                w_.out().resize(mark);
                inBlock = was;
                if (badRecords_++ == 0) firstBadRecord_ = at;
            }
        }
        at += size;
    }
}

// The order is: check the addresses, read the names, write the sections, tell the damage. A
// refusal comes before any tag is made and leaves `out` as it was.
bool Reader::run(DwgTags& out) {
    const std::string file = "\"" + std::string(name_) + "\"";
    // Sets the kit error, with the damage found so far added, and returns false so that a caller
    // can return its result directly.
    auto refuse = [&](const std::string& why) {
        std::string text = file + ": " + why;
        for (const std::string& d : damage_) text += "; " + d;
        setError(kErrDwgRead, text + ".");
        return false;
    };
    // Must come first: the CRC test and the reads of the table heads and section addresses below
    // take their offsets as given.
    if (size_ < kHeaderEnd + 2) return refuse("the file ends inside its header");
    if (!crcOk(0, kHeaderEnd)) damage_.push_back("its header does not match its CRC");
    for (int t = 0; t < rCount; ++t) {
        Table& tb = tables_[t];
        tb.size = le16(kTableHead[t]);
        tb.count = le16(kTableHead[t] + 2);
        tb.address = le32(kTableHead[t] + 6);
        // The size and address of an empty table are not judged, since nothing is read through
        // them.
        if (tb.count == 0) continue;
        if (tb.size < kRecordSize[t])
            return refuse(std::string("its ") + kTableName[t] + " records are of " + std::to_string(tb.size) +
                          " bytes, too few for their fields");
        // Written as a subtraction, after the address itself is known to lie inside, so that no
        // sum can wrap. Two 16-bit factors keep the product below 2^32.
        if (tb.address > size_ || std::size_t(tb.size) * tb.count > size_ - tb.address)
            return refuse(std::string("its ") + kTableName[t] + " table lies past the end of the file");
    }
    const std::size_t size = size_;
    // Checks one section and gives its bounds. A missing flag is just noted as damage, and the
    // flag bit is taken off before the size is used. With a flag of 0 there is nothing to test or
    // take off.
    auto span = [&](std::uint32_t start, std::uint32_t bytes, std::uint32_t flag, const char* what,
                    std::size_t& from, std::size_t& to) {
        if (flag && !(bytes & flag)) damage_.push_back(std::string("the size of its ") + what + " lacks its flag");
        bytes &= ~flag;
        from = start;
        to = std::size_t(start) + bytes;
        if (from > size || to > size)
            return refuse(std::string("its ") + what + " lie past the end of the file");
        return true;
    };
    std::size_t e0, e1, b0, b1, x0, x1;
    {
        const std::uint32_t start = le32(0x14), end = le32(0x18);
        // Tested before the subtraction, which would wrap to a huge size.
        if (end < start) return refuse("its entities end before they start");
        if (!span(start, end - start, 0, "entities", e0, e1)) return false;
    }
    if (!span(le32(0x1C), le32(0x20), kBlockFlag, "block entities", b0, b1)) return false;
    if (!span(le32(0x24), le32(0x28), kExtraFlag, "extra entities", x0, x1)) return false;

    // Moved out first, so that they stay in front when the tags of the tables are lifted out of
    // the buffer and put behind the header.
    commit();  // the binary file's first bytes
    tables();  // names first; written after the header
    std::string tablesTags = std::move(w_.out());
    w_.out().clear();
    header();
    w_.out() += tablesTags;
    tablesTags = std::string();
    w_.text(0, "SECTION");
    w_.text(2, "BLOCKS");
    // Ahead of the entities, as in a DXF file, where blocks are defined before the inserts that
    // use them.
    section(b0, b1, true);
    w_.text(0, "ENDSEC");
    w_.text(0, "SECTION");
    w_.text(2, "ENTITIES");
    section(e0, e1, false);
    // The extra entities go into the same ENTITIES section, after the main ones.
    section(x0, x1, false);
    w_.text(0, "ENDSEC");
    w_.text(0, "EOF");

    if (badCrc_)
        damage_.push_back(std::to_string(badCrc_) + (badCrc_ == 1 ? " record does" : " records do") +
                          " not match its CRC (the first at byte " + std::to_string(firstBadCrc_) + ")");
    if (badRecords_)
        damage_.push_back(std::to_string(badRecords_) + (badRecords_ == 1 ? " entity is" : " entities are") +
                          " damaged past reading and left out (the first at byte " +
                          std::to_string(firstBadRecord_) + ")");
    // The kinds left out are told in the same line as the damage; the map hands them over in name
    // order.
    if (!leftOut_.empty()) damage_.push_back(leftOutNotice({leftOut_.begin(), leftOut_.end()}));
    if (w_.nonFinite() >= 0) damage_.push_back("reals that are not finite were taken as 0");
    commit();
    out.dxf = std::move(dxf_);
    out.release = 4;
    // Joined as "first; second", with no separator before the first.
    for (const std::string& d : damage_) out.damage += (out.damage.empty() ? "" : "; ") + d;
    return true;
}

}  // namespace
}  // namespace r12read

// The reader is made inside the try, so that running out of memory at any step becomes a kit
// error. Other exceptions pass through to the caller.
bool dwg12Tags(std::string_view name, std::string_view file, DwgTags& out) {
    try {
        r12read::Reader r(name, file);
        return r.run(out);
    } catch (const std::bad_alloc&) {
        setError(kErrMemory, "\"" + std::string(name) + "\" does not fit in memory");
        return false;
    }
}

}  // namespace kit
