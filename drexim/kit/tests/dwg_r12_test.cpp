// DWG files of release 12 the kit writes: read back byte by byte (every record ends at its size,
// every CRC right, sequences and block definitions tied where they say), and by LibreDWG, whose
// reading must give the entities of the kit's own release 12 DXF file of the same drawing.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <map>
#include <numbers>
#include <string>
#include <vector>

#include "kit/bitwriter.h"
#include "kit/drawing.h"
#include "kit_test_util.h"

using namespace kittest;
namespace fs = std::filesystem;

namespace dwg_r12 {

std::string dxf(const std::string& tables, const std::string& blocks, const std::string& entities) {
    return "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1015\n0\nENDSEC\n" + tables +
           "0\nSECTION\n2\nBLOCKS\n" + blocks + "0\nENDSEC\n0\nSECTION\n2\nENTITIES\n" + entities +
           "0\nENDSEC\n0\nEOF\n";
}

// Layers on and off, a dashed line type, a second style; a block with an attribute definition;
// every kind a release 12 file holds, mirrored ones among them, and an LWPOLYLINE and an
// ELLIPSE (which the release has no kind for).
const std::string kTables =
    "0\nSECTION\n2\nTABLES\n"
    "0\nTABLE\n2\nLTYPE\n70\n1\n0\nLTYPE\n2\nDASHED\n70\n0\n3\nDashed __ __\n72\n65\n73\n2\n"
    "40\n0.75\n49\n0.5\n74\n0\n49\n-0.25\n74\n0\n0\nENDTAB\n"
    "0\nTABLE\n2\nLAYER\n70\n2\n0\nLAYER\n2\nWalls\n70\n0\n62\n3\n6\nDASHED\n"
    "0\nLAYER\n2\nHidden one\n70\n0\n62\n-5\n6\nCONTINUOUS\n0\nENDTAB\n"
    "0\nTABLE\n2\nSTYLE\n70\n1\n0\nSTYLE\n2\nARCH\n70\n0\n40\n0\n41\n0.8\n50\n0\n71\n0\n42\n0.2\n"
    "3\nromans.shx\n4\n\n0\nENDTAB\n"
    "0\nENDSEC\n";
const std::string kBlocks =
    "0\nBLOCK\n8\n0\n2\nTAGGED\n70\n2\n10\n0\n20\n0\n30\n0\n"
    "0\nLINE\n8\n0\n10\n0\n20\n0\n30\n0\n11\n1\n21\n0\n31\n0\n"
    "0\nATTDEF\n8\n0\n10\n0\n20\n1\n30\n0\n40\n0.25\n1\nX\n3\nWhich?\n2\nTAG\n70\n0\n"
    "0\nENDBLK\n8\n0\n";
const std::string kEntities =
    "0\nLINE\n8\nWalls\n10\n0\n20\n0\n30\n0\n11\n10\n21\n5\n31\n0\n"
    "0\nLINE\n8\n0\n62\n1\n6\nDASHED\n10\n1\n20\n2\n30\n3\n11\n4\n21\n5\n31\n6\n210\n0\n220\n0\n230\n-1\n"
    "0\nPOINT\n8\n0\n10\n1.5\n20\n2.5\n30\n0\n"
    "0\nCIRCLE\n8\nHidden one\n10\n3\n20\n4\n30\n1.25\n40\n2\n39\n0.5\n"
    "0\nARC\n8\n0\n10\n-1\n20\n2\n30\n0\n40\n2.5\n50\n30\n51\n200\n210\n0\n220\n0\n230\n-1\n"
    "0\nTEXT\n8\n0\n7\nARCH\n10\n1\n20\n2\n30\n0\n40\n0.35\n1\nCentred\n50\n15\n72\n1\n11\n2\n21\n2\n31\n0\n"
    "0\nSOLID\n8\n0\n10\n0\n20\n0\n30\n0.75\n11\n1\n21\n0\n31\n0.75\n12\n0\n22\n1\n32\n0.75\n13\n1\n23\n1\n33\n0.75\n"
    "0\n3DFACE\n8\n0\n10\n0\n20\n0\n30\n1\n11\n1\n21\n0\n31\n1\n12\n1\n22\n1\n32\n2\n13\n0\n23\n1\n33\n2\n"
    "0\nINSERT\n8\n0\n66\n1\n2\nTAGGED\n10\n5\n20\n6\n30\n0\n41\n2\n42\n2\n43\n2\n"
    "0\nATTRIB\n8\n0\n10\n5\n20\n8\n30\n0\n40\n0.5\n1\nValue\n2\nTAG\n70\n0\n"
    "0\nSEQEND\n8\n0\n"
    "0\nINSERT\n8\nWalls\n2\nTAGGED\n10\n-5\n20\n-6\n30\n0.5\n50\n90\n"
    "0\nPOLYLINE\n8\n0\n66\n1\n10\n0\n20\n0\n30\n0\n70\n1\n"
    "0\nVERTEX\n8\n0\n10\n0\n20\n0\n30\n0\n42\n0.5\n0\nVERTEX\n8\n0\n10\n3\n20\n0\n30\n0\n"
    "0\nVERTEX\n8\n0\n10\n3\n20\n2\n30\n0\n0\nSEQEND\n8\n0\n"
    "0\nLWPOLYLINE\n8\nWalls\n90\n3\n70\n1\n43\n0.1\n10\n0\n20\n0\n10\n4\n20\n0\n42\n-0.25\n10\n4\n20\n3\n"
    "0\nELLIPSE\n8\n0\n10\n0\n20\n0\n30\n0\n11\n2\n21\n0\n31\n0\n40\n0.5\n41\n0\n42\n6.283185307179586\n"
    "0\nLINE\n67\n1\n8\nWalls\n10\n0\n20\n0\n30\n0\n11\n297\n21\n210\n31\n0\n";

// ---- a reader of the file's own layout

struct Reader {
    const std::string& f;
    std::uint32_t rc(std::size_t at) const { return std::uint8_t(f.at(at)); }
    std::uint32_t rs(std::size_t at) const { return rc(at) | rc(at + 1) << 8; }
    std::uint32_t rl(std::size_t at) const { return rs(at) | rs(at + 2) << 16; }
    double rd(std::size_t at) const {
        double v;
        if (at + 8 > f.size()) throw std::out_of_range("rd");
        std::memcpy(&v, f.data() + at, 8);
        return v;
    }
    std::uint16_t crcOf(std::size_t from, std::size_t n) const {
        return kit::crc16(std::span(reinterpret_cast<const unsigned char*>(f.data()) + from, n));
    }
};

struct Record {
    unsigned type;
    std::size_t at;  // file offset
    std::uint32_t seqendTo = 0;
};

// One entity record read with the layout of its kind: where its data end.
std::size_t entityEnd(const Reader& r, std::size_t at, Record& rec) {
    const unsigned type = r.rc(at), flags = r.rc(at + 1);
    std::size_t q = at + 4;
    q += 2;                        // layer
    const unsigned o = r.rs(q);    // data flags
    q += 2;
    EXPECT_FALSE(flags & 0x20) << "a handle at " << at;
    unsigned extra = 0;
    if (flags & 0x40) extra = r.rc(q), q += 1;
    EXPECT_EQ(extra, 0u) << "extended data or a viewport at " << at;
    if (flags & 1) q += 1;
    if (flags & 2) q += 2;
    const bool own3d = type == 1 || type == 2 || type == 22;
    if ((flags & 4) && !own3d) q += 8;
    if (flags & 8) q += 8;
    const std::size_t pt = (flags & 4) ? 16 : 24;
    auto text = [&] { q += 2 + r.rs(q); };
    auto bit = [&](unsigned b, std::size_t n) {
        if (o & b) q += n;
    };
    switch (type) {
        case 1: q += 2 * pt; bit(1, 24); break;
        case 2: q += pt; bit(1, 24); bit(2, 8); break;
        case 3: q += 24; bit(1, 24); bit(2, 8); break;
        case 8: q += 40; bit(1, 24); bit(2, 8); break;
        case 7:
            q += 24; text();
            bit(1, 8), bit(2, 8), bit(4, 8), bit(8, 1), bit(16, 1), bit(32, 1), bit(64, 16), bit(128, 24), bit(256, 1);
            break;
        case 15:
        case 16:
            q += 24; text(); text();
            if (type == 15) text();
            q += 1;
            bit(2, 8), bit(4, 8), bit(8, 8), bit(16, 1), bit(32, 1), bit(64, 1), bit(128, 16), bit(0x100, 24), bit(0x200, 1);
            break;
        case 9:
        case 11: q += 64; bit(1, 24); bit(2, 8); break;
        case 22: q += 4 * pt; bit(1, 2); break;
        case 12: q += 16; if (o & 2) text(); if (o & 4) text(); break;
        case 13: break;
        case 17: rec.seqendTo = r.rl(q); q += 4; break;
        case 14:
            q += 2 + 16;
            bit(1, 8), bit(2, 8), bit(4, 8), bit(8, 8), bit(16, 2), bit(32, 2), bit(64, 8), bit(128, 8), bit(256, 24);
            break;
        case 19:
            bit(1, 1), bit(2, 8), bit(4, 8), bit(8, 24), bit(16, 2), bit(32, 2), bit(64, 2), bit(128, 2), bit(0x100, 2);
            break;
        case 20:
            if (!(o & 0x4000)) q += 16;
            bit(1, 8), bit(2, 8), bit(4, 8), bit(8, 1), bit(16, 8), bit(0x20, 2), bit(0x40, 2), bit(0x80, 2), bit(0x100, 2);
            break;
        case 23: {
            q += 2 + 24 + 16;
            bit(1, 16);
            unsigned dt = 0;
            if (o & 2) dt = r.rc(q), q += 1;
            if (o & 4) text();
            switch (dt & 7) {
                case 0: bit(8, 24), bit(16, 24), bit(0x100, 8), bit(0x200, 8), bit(0x400, 8), bit(0x4000, 24); break;
                case 1: bit(8, 24), bit(16, 24), bit(0x100, 8), bit(0x400, 8); break;
                case 2: bit(8, 24), bit(16, 24), bit(32, 24), bit(64, 16), bit(0x400, 8); break;
                case 3: bit(32, pt), bit(128, 8), bit(0x400, 8), bit(0x4000, 24); break;
                case 4: bit(32, 24), bit(128, 8), bit(0x400, 8), bit(0x4000, 24); break;
                case 5: bit(8, 24), bit(16, 24), bit(32, 24), bit(64, 16), bit(0x400, 8); break;
                default: bit(8, 24), bit(16, 24), bit(0x400, 8); break;
            }
            bit(0x8000, 2);
            break;
        }
        default: ADD_FAILURE() << "type " << type << " at " << at; break;
    }
    return q;
}

const unsigned char kEntitiesBegin[16] = {0xC4, 0x6E, 0x68, 0x54, 0xF8, 0x6E, 0x33, 0x30,
                                          0x63, 0x3E, 0xC1, 0x85, 0x2A, 0xDC, 0x94, 0x01};

struct Layout {
    std::vector<Record> entities, blockEntities;
    std::vector<std::uint32_t> blockOffsets;  // of the BLOCK records
    std::map<unsigned, unsigned> counts;      // record count of each table, by AuxHeader id
};

// The file walked by its addresses, each part checked as it is met.
Layout walk(const std::string& f) {
    Layout out;
    const Reader r{f};
    EXPECT_EQ(f.substr(0, 6), "AC1009");
    EXPECT_EQ(r.crcOf(0, 0x6BD), r.rs(0x6BD)) << "header CRC";
    EXPECT_EQ(std::memcmp(f.data() + 0x6BF, kEntitiesBegin, 16), 0);
    EXPECT_EQ(r.rl(0x14), 0x6CFu);
    auto records = [&](std::size_t from, std::size_t to, std::uint32_t base, std::vector<Record>& into) {
        std::size_t at = from;
        while (at < to) {
            const std::size_t size = r.rs(at + 2);
            Record rec{r.rc(at), at};
            ASSERT_GE(size, 8u) << at;
            ASSERT_LE(at + size, to) << at;
            EXPECT_EQ(entityEnd(r, at, rec), at + size - 2) << "record of type " << rec.type << " at " << at;
            EXPECT_EQ(r.crcOf(at, size - 2), r.rs(at + size - 2)) << "CRC of the record at " << at;
            if (base) rec.at = base + (at - from);
            into.push_back(rec);
            at += size;
        }
        EXPECT_EQ(at, to);
    };
    auto ended = [&](std::size_t at, const unsigned char* begin) {
        for (int i = 0; i < 16; ++i) EXPECT_EQ(std::uint8_t(f[at + std::size_t(i)]), std::uint8_t(~begin[i])) << at;
    };
    records(0x6CF, r.rl(0x18), 0, out.entities);
    ended(r.rl(0x18), kEntitiesBegin);
    // The tables, from the header's table headers, contiguous after the entities.
    static constexpr std::size_t kHeads[10] = {0x2C, 0x36, 0x40, 0x4A, 0x54, 0x3EF, 0x500, 0x512, 0x522, 0x69F};
    static constexpr unsigned kSizes[10] = {45, 41, 198, 191, 153, 109, 253, 37, 324, 43};
    std::size_t next = r.rl(0x18) + 32;
    for (int t = 0; t < 10; ++t) {
        const std::size_t h = kHeads[t];
        EXPECT_EQ(r.rs(h), kSizes[t]) << "table " << t;
        const unsigned n = r.rs(h + 2);
        const std::size_t at = r.rl(h + 6);
        EXPECT_EQ(at, next) << "table " << t;
        for (unsigned i = 0; i < n; ++i) {
            const std::size_t q = at + i * kSizes[t];
            EXPECT_EQ(r.crcOf(q, kSizes[t] - 2), r.rs(q + kSizes[t] - 2)) << "table " << t << " record " << i;
            EXPECT_EQ(r.rs(q + 33), 0xFFFFu);
            if (t == 0) out.blockOffsets.push_back(r.rl(q + 35));
        }
        out.counts[t] = n;
        next = at + n * kSizes[t] + 32;
    }
    const std::size_t blocks = r.rl(0x1C);
    EXPECT_EQ(blocks, next);
    EXPECT_EQ(r.rl(0x20) & 0xC0000000u, 0x40000000u);
    const std::size_t blockBytes = r.rl(0x20) & 0x3FFFFFFF;
    records(blocks, blocks + blockBytes, 0x40000000, out.blockEntities);
    const std::size_t extra = r.rl(0x24);
    EXPECT_EQ(extra, blocks + blockBytes + 32);
    EXPECT_EQ(r.rl(0x28), 0x80000000u);
    // The AuxHeader repeats the addresses and the tables, and ends the file.
    const std::size_t aux = extra + 16 + 16;
    EXPECT_EQ(r.rs(aux), 16u);
    EXPECT_EQ(r.rs(aux + 2), 138u);
    EXPECT_EQ(r.rl(aux + 4), 0x6CFu);
    EXPECT_EQ(r.rl(aux + 8), r.rl(0x18));
    EXPECT_EQ(r.rl(aux + 12), blocks);
    EXPECT_EQ(r.rl(aux + 16), extra);
    EXPECT_EQ(r.rs(aux + 20), 0u) << "HANDLING";
    EXPECT_EQ(r.rs(aux + 30), 10u);
    for (int t = 0; t < 10; ++t) {
        const std::size_t e = aux + 32 + std::size_t(t) * 10;
        EXPECT_EQ(r.rs(e + 2), kSizes[t]);
        EXPECT_EQ(r.rs(e + 4), r.rs(kHeads[t] + 2));
        EXPECT_EQ(r.rl(e + 6), r.rl(kHeads[t] + 6));
    }
    EXPECT_EQ(r.rl(aux + 132), aux - 16);
    EXPECT_EQ(r.crcOf(aux, 136), r.rs(aux + 136)) << "AuxHeader CRC";
    EXPECT_EQ(f.size(), aux + 138 + 16);
    EXPECT_EQ(r.rs(0x4EC), 0u) << "HANDLING";
    return out;
}

// Each sequence end names the head it closes; each block record the offset of its BLOCK entity.
void checkTies(const Layout& l) {
    for (const auto* list : {&l.entities, &l.blockEntities}) {
        std::uint32_t head = 0;
        for (const Record& rec : *list) {
            if (rec.type == 14 || rec.type == 19) head = std::uint32_t(rec.at);
            if (rec.type == 17) {
                EXPECT_EQ(rec.seqendTo, head) << "SEQEND at " << rec.at;
            }
        }
    }
    std::vector<std::uint32_t> starts;
    for (const Record& rec : l.blockEntities)
        if (rec.type == 12) starts.push_back(std::uint32_t(rec.at));
    EXPECT_EQ(l.blockOffsets, starts);
}

class DwgR12 : public KitTest {};

TEST_F(DwgR12, EveryRecordEndsAtItsSizeWithItsCrcAndItsTies) {
    const std::string src = path("src.dxf");
    spit(src, dxf(kTables, kBlocks, kEntities));
    AdDrawing d = adLoadFile(src.c_str(), 1, 0);
    ASSERT_NE(d, nullptr) << adErrorStr(adError());
    const std::string dwg = path("r12.dwg");
    ASSERT_TRUE(adSaveFile(d, dwg.c_str(), 0, 4, 0, 6, 1, 1)) << adErrorStr(adError());
    const Layout l = walk(slurp(dwg));
    checkTies(l);
    std::map<unsigned, int> kinds;
    for (const Record& rec : l.entities) ++kinds[rec.type];
    // The LWPOLYLINE is a POLYLINE of three vertices; the ELLIPSE has no form and is left out.
    // The paper space's line follows the model space's entities.
    const std::map<unsigned, int> want = {{1, 3}, {2, 1}, {3, 1}, {7, 1}, {8, 1}, {11, 1}, {22, 1},
                                          {14, 2}, {16, 1}, {17, 3}, {19, 2}, {20, 6}};
    EXPECT_EQ(kinds, want);
    // The circle's z is its elevation, the mirrored line keeps its extrusion.
    const Reader r{slurp(dwg)};
    for (const Record& rec : l.entities) {
        if (rec.type == 3) {
            EXPECT_EQ(r.rc(rec.at + 1), 4u | 8u);
            EXPECT_EQ(r.rd(rec.at + 8), 1.25);
            EXPECT_EQ(r.rd(rec.at + 16), 0.5) << "thickness";
        }
        if (rec.type == 1 && r.rs(rec.at + 6) == 1) {
            EXPECT_EQ(r.rd(rec.at + 11 + 48 + 16), -1.0) << "extrusion z";
        }
    }
    EXPECT_EQ(l.counts.at(0), 1u);  // the block
    EXPECT_EQ(l.counts.at(1), 3u);  // layers 0, Walls, the hidden one
    EXPECT_EQ(l.counts.at(3), 2u);  // CONTINUOUS first, DASHED
    EXPECT_EQ(l.counts.at(6), 1u);  // the active viewport
    EXPECT_EQ(l.counts.at(9), 0u);  // no VX records
    adCloseFile(d);
}

// The records hold the drawing's values where their layouts say: the tables' colours, line types
// and fonts, the entities' angles in radians, texts, alignment, scales and bulges, and a header
// whose view is the active viewport's.
TEST_F(DwgR12, TheRecordsHoldTheDrawingsValues) {
    const std::string src = path("src.dxf");
    spit(src, dxf(kTables, kBlocks, kEntities));
    AdDrawing d = adLoadFile(src.c_str(), 1, 0);
    ASSERT_NE(d, nullptr) << adErrorStr(adError());
    const std::string dwg = path("r12.dwg");
    ASSERT_TRUE(adSaveFile(d, dwg.c_str(), 0, 4, 0, 6, 1, 1)) << adErrorStr(adError());
    adCloseFile(d);
    const std::string f = slurp(dwg);
    const Layout l = walk(f);
    const Reader r{f};
    auto name = [&](std::size_t q) { return std::string(f.c_str() + q + 1); };
    auto text = [&](std::size_t& q) {
        const std::string t = f.substr(q + 2, r.rs(q));
        q += 2 + t.size();
        return t;
    };
    auto signedRs = [&](std::size_t q) { return int(std::int16_t(r.rs(q))); };
    const double deg = std::numbers::pi / 180;
    // Tables: layer 0, WALLS (colour 3, DASHED), the hidden one (colour 5, off).
    const std::size_t layers = r.rl(0x36 + 6);
    const int layer[3][2] = {{7, 0}, {3, 1}, {-5, 0}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(signedRs(layers + 41 * std::size_t(i) + 35), layer[i][0]) << name(layers + 41 * std::size_t(i));
        EXPECT_EQ(signedRs(layers + 41 * std::size_t(i) + 37), layer[i][1]) << name(layers + 41 * std::size_t(i));
    }
    const std::size_t dashed = r.rl(0x4A + 6) + 191;
    EXPECT_EQ(name(dashed), "DASHED");
    EXPECT_EQ(std::string(f.c_str() + dashed + 35), "Dashed __ __");
    EXPECT_EQ(r.rc(dashed + 83), 65u);
    EXPECT_EQ(r.rc(dashed + 84), 2u);
    EXPECT_EQ(r.rd(dashed + 85), 0.75);
    EXPECT_EQ(r.rd(dashed + 93), 0.5);
    EXPECT_EQ(r.rd(dashed + 101), -0.25);
    const std::size_t arch = r.rl(0x40 + 6) + 198;
    EXPECT_EQ(name(arch), "ARCH");
    EXPECT_EQ(r.rd(arch + 43), 0.8);
    EXPECT_EQ(std::string(f.c_str() + arch + 68), "romans");
    // The header's view is the active viewport's: centre, height, aspect.
    const std::size_t vport = r.rl(0x500 + 6);
    EXPECT_EQ(name(vport), "*ACTIVE");
    EXPECT_EQ(r.rd(0xE0), r.rd(vport + 123));
    EXPECT_EQ(r.rd(0xC8), r.rd(vport + 131));
    EXPECT_EQ(r.rd(0xD0), r.rd(vport + 139));
    EXPECT_EQ(r.rd(0x15C), r.rd(vport + 147));
    EXPECT_EQ(r.rs(0x631), 1u) << "TILEMODE";
    // Entities: the data after each record's common part.
    std::vector<std::size_t> data;
    for (const Record& rec : l.entities) {
        const unsigned fl = r.rc(rec.at + 1);
        const bool own3d = rec.type == 1 || rec.type == 2 || rec.type == 22;
        data.push_back(rec.at + 8 + (fl & 0x40 ? 1 : 0) + (fl & 1 ? 1 : 0) + (fl & 2 ? 2 : 0) +
                       ((fl & 4) && !own3d ? 8 : 0) + (fl & 8 ? 8 : 0));
    }
    auto opt = [&](std::size_t i) { return r.rs(l.entities[i].at + 6); };
    ASSERT_EQ(l.entities.size(), 23u);
    std::size_t q = data[4];  // the ARC, mirrored
    EXPECT_EQ(l.entities[4].type, 8u);
    EXPECT_EQ(opt(4), 1u);
    EXPECT_NEAR(r.rd(q + 24), 30 * deg, 1e-15);
    EXPECT_NEAR(r.rd(q + 32), 200 * deg, 1e-14);
    EXPECT_EQ(r.rd(q + 56), -1.0) << "extrusion z";
    q = data[5];  // the TEXT: rotation, style, centred on (2, 2)
    EXPECT_EQ(opt(5), 1u | 8u | 32u | 64u);
    EXPECT_EQ(r.rd(q + 16), 0.35);
    q += 24;
    EXPECT_EQ(text(q), "Centred");
    EXPECT_NEAR(r.rd(q), 15 * deg, 1e-15);
    EXPECT_EQ(r.rc(q + 8), 1u) << "style ARCH";
    EXPECT_EQ(r.rc(q + 9), 1u) << "centred";
    EXPECT_EQ(r.rd(q + 10), 2.0);
    EXPECT_EQ(r.rd(q + 18), 2.0);
    q = data[8] + 2;  // the INSERT scaled by 2, its ATTRIB
    EXPECT_EQ(opt(8), 1u | 2u | 8u);
    EXPECT_EQ(r.rd(q + 16), 2.0);
    EXPECT_EQ(r.rd(q + 24), 2.0);
    EXPECT_EQ(r.rd(q + 32), 2.0);
    q = data[9] + 24;
    EXPECT_EQ(text(q), "Value");
    EXPECT_EQ(text(q), "TAG");
    q = data[11] + 2;  // the INSERT turned by 90 degrees
    EXPECT_EQ(opt(11), 4u);
    EXPECT_NEAR(r.rd(q + 16), 90 * deg, 1e-15);
    EXPECT_EQ(r.rc(data[12]), 1u) << "closed";
    EXPECT_EQ(opt(13), 4u);
    EXPECT_EQ(r.rd(data[13] + 16), 0.5) << "bulge";
    EXPECT_EQ(opt(17), 1u | 2u | 4u);  // the LWPOLYLINE, closed, of width 0.1
    EXPECT_EQ(r.rc(data[17]), 1u);
    EXPECT_EQ(r.rd(data[17] + 1), 0.1);
    EXPECT_EQ(r.rd(data[17] + 9), 0.1);
    EXPECT_EQ(r.rd(data[19] + 16), -0.25) << "bulge";
    // The block's ATTDEF: default, prompt, tag.
    ASSERT_EQ(l.blockEntities.size(), 4u);
    const std::size_t attdef = l.blockEntities[2].at - 0x40000000 + r.rl(0x1C);
    EXPECT_EQ(r.rc(attdef), 15u);
    q = attdef + 8 + 24;
    EXPECT_EQ(text(q), "X");
    EXPECT_EQ(text(q), "Which?");
    EXPECT_EQ(text(q), "TAG");
    EXPECT_EQ(r.rc(r.rl(0x2C + 6)), 2u) << "the block has attribute definitions";
}

// A drawing read from a file of release 2000 holds the spaces' own block markers; the spaces'
// entities are written without them, and as many as before.
TEST_F(DwgR12, TheSpacesAreWrittenWithoutTheirBlockMarkers) {
    const std::string src = path("src.dxf"), r2000 = path("r2000.dxf");
    spit(src, dxf(kTables, kBlocks, kEntities));
    AdDrawing first = adLoadFile(src.c_str(), 1, 0);
    ASSERT_NE(first, nullptr) << adErrorStr(adError());
    ASSERT_TRUE(adSaveFile(first, r2000.c_str(), 1, 6, 0, 16, 1, 1)) << adErrorStr(adError());
    adCloseFile(first);
    ASSERT_NE(slurp(r2000).find("*Model_Space"), std::string::npos);
    AdDrawing d = adLoadFile(r2000.c_str(), 1, 0);
    ASSERT_NE(d, nullptr) << adErrorStr(adError());
    const std::string dwg = path("r12.dwg");
    ASSERT_TRUE(adSaveFile(d, dwg.c_str(), 0, 4, 0, 6, 1, 1)) << adErrorStr(adError());
    const Layout l = walk(slurp(dwg));
    checkTies(l);
    std::map<unsigned, int> kinds;
    for (const Record& rec : l.entities) ++kinds[rec.type];
    const std::map<unsigned, int> want = {{1, 3}, {2, 1}, {3, 1}, {7, 1}, {8, 1}, {11, 1}, {22, 1},
                                          {14, 2}, {16, 1}, {17, 3}, {19, 2}, {20, 6}};
    EXPECT_EQ(kinds, want);
    adCloseFile(d);
}

// An empty drawing, and one of 20,000 lines (its sections handed on as they are made), are laid
// out as any.
TEST_F(DwgR12, EmptyAndLargeDrawingsAreLaidOutWhole) {
    for (int lines : {0, 20000}) {
        AdDrawing d = adNewFile(nullptr, nullptr, 0, 7);
        AdEntityList ms = modelSpace(d);
        AdEntHdr h;
        AdEnt e;
        for (int i = 0; i < lines; ++i) {
            h.enttype = kEntLine;
            adSetEntityDefaults(d, &h, &e);
            e.props.setPoint(10, {i * 0.25, 0, 0});
            e.props.setPoint(11, {i * 0.25, 1, 0});
            ASSERT_TRUE(adAddEntityToList(d, ms, &h, &e));
        }
        const std::string dwg = path("n" + std::to_string(lines) + ".dwg");
        ASSERT_TRUE(adSaveFile(d, dwg.c_str(), 0, 4, 0, 6, 1, 1)) << adErrorStr(adError());
        const Layout l = walk(slurp(dwg));
        EXPECT_EQ(l.entities.size(), std::size_t(lines));
        adCloseFile(d);
    }
}

// What no file can hold is refused, and the old file stays: a real that is not finite, a record
// over the 65,535 bytes its size can say.
TEST_F(DwgR12, WhatNoFileCanHoldIsRefusedAndTheOldFileStays) {
    struct Case {
        const char* name;
        bool nanHeader;
        std::size_t textBytes;
        const char* says;
    };
    for (const Case& c : {Case{"a header real", true, 4, "not finite"},
                          Case{"a long text", false, 70000, "over 65,535 bytes"}}) {
        SCOPED_TRACE(c.name);
        AdDrawing d = adNewFile(nullptr, nullptr, 0, 7);
        AdEntHdr h;
        AdEnt e;
        h.enttype = kEntText;
        adSetEntityDefaults(d, &h, &e);
        e.props.setPoint(10, {0, 0, 0});
        e.props.setReal(40, 1);
        e.props.setText(1, std::string(c.textBytes, 'x'));
        ASSERT_TRUE(adAddEntityToList(d, modelSpace(d), &h, &e)) << adErrorStr(adError());
        // The header is the one part a caller changes in place, unchecked.
        if (c.nanHeader)
            for (AdHeaderVar& v : d->header.vars)
                if (v.name == "$LTSCALE") v.vals.setReal(40, std::nan(""));
        const std::string dwg = path("bad.dwg");
        spit(dwg, "old");
        adErrorClear();
        EXPECT_EQ(adSaveFile(d, dwg.c_str(), 0, 4, 0, 6, 1, 1), 0);
        EXPECT_NE(std::string(adErrorStr(adError())).find(c.says), std::string::npos) << adErrorStr(adError());
        EXPECT_EQ(slurp(dwg), "old");
        adCloseFile(d);
    }
}

// Indices a record cannot hold are refused, not wrapped onto another layer or style: a table of
// more records than an index reaches below the line type codes, a text of a style past the 256 its byte can name.
TEST_F(DwgR12, IndicesPastTheirFieldsAreRefused) {
    struct Case {
        const char* table;
        int records;
        std::string entity;
        const char* says;
    };
    const Case cases[] = {
        // With layer "0", 32,767 records: the last index would be BYLAYER's code in a line type.
        {"LAYER", 32766, "0\nLINE\n8\nR32765\n10\n0\n20\n0\n30\n0\n11\n1\n21\n1\n31\n0\n", "32,766 records"},
        {"STYLE", 300, "0\nTEXT\n8\n0\n7\nR299\n10\n0\n20\n0\n30\n0\n40\n1\n1\nhi\n", "256 styles"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        std::string t = std::string("0\nSECTION\n2\nTABLES\n0\nTABLE\n2\n") + c.table + "\n70\n0\n";
        for (int i = 0; i < c.records; ++i) {
            t += std::string("0\n") + c.table + "\n2\nR" + std::to_string(i) + "\n70\n0\n";
            t += c.table == std::string("LAYER") ? "62\n1\n6\nCONTINUOUS\n" : "40\n0\n41\n1\n3\ntxt\n";
        }
        t += "0\nENDTAB\n0\nENDSEC\n";
        const std::string src = path("many.dxf");
        spit(src, dxf(t, "", c.entity));
        AdDrawing d = adLoadFile(src.c_str(), 1, 0);
        ASSERT_NE(d, nullptr) << adErrorStr(adError());
        const std::string dwg = path("many.dwg");
        spit(dwg, "old");
        adErrorClear();
        EXPECT_EQ(adSaveFile(d, dwg.c_str(), 0, 4, 0, 6, 1, 1), 0);
        EXPECT_NE(std::string(adErrorStr(adError())).find(c.says), std::string::npos) << adErrorStr(adError());
        EXPECT_EQ(slurp(dwg), "old");
        adCloseFile(d);
    }
}

// A reference to a block the drawing does not hold names no block (-1), not the first one.
TEST_F(DwgR12, AReferenceToNoBlockNamesNone) {
    const std::string blocks =
        "0\nBLOCK\n8\n0\n2\nFIRST\n70\n0\n10\n0\n20\n0\n30\n0\n"
        "0\nCIRCLE\n8\n0\n10\n0\n20\n0\n30\n0\n40\n1\n0\nENDBLK\n8\n0\n";
    const std::string entities =
        "0\nINSERT\n8\n0\n2\nNOSUCH\n10\n0\n20\n0\n30\n0\n"
        "0\nDIMENSION\n8\n0\n10\n0\n20\n0\n30\n0\n11\n1\n21\n1\n31\n0\n70\n0\n"
        "13\n0\n23\n0\n33\n0\n14\n5\n24\n0\n34\n0\n"
        "0\nINSERT\n8\n0\n2\nFIRST\n10\n0\n20\n0\n30\n0\n";
    const std::string src = path("src.dxf");
    spit(src, dxf("", blocks, entities));
    AdDrawing d = adLoadFile(src.c_str(), 1, 0);
    ASSERT_NE(d, nullptr) << adErrorStr(adError());
    const std::string dwg = path("r12.dwg");
    ASSERT_TRUE(adSaveFile(d, dwg.c_str(), 0, 4, 0, 6, 1, 1)) << adErrorStr(adError());
    const std::string f = slurp(dwg);
    const Layout l = walk(f);
    const Reader r{f};
    std::vector<std::pair<unsigned, unsigned>> got;  // kind, block index (no colour, no line type)
    for (const Record& rec : l.entities) got.emplace_back(rec.type, r.rs(rec.at + 8));
    const std::vector<std::pair<unsigned, unsigned>> want = {{14, 0xFFFF}, {23, 0xFFFF}, {14, 0}};
    EXPECT_EQ(got, want);
    adCloseFile(d);
}

// ---- LibreDWG's reading

std::string packageDir() {
    const char* env = std::getenv("VLK_DWG_PACKAGE");
    return env && *env ? env : VLK_TEST_DWG_PACKAGE;
}

struct Ent {
    std::string kind, layer;
    AdPoint p10, p11;
    double r40;
    int ltypeSet;
};

// The entities of model (1) or paper space (0) in order, without the vertices and sequence ends the converter leaves
// out of its file, and without the space's markers.
std::vector<Ent> spaceEntities(AdDrawing d, int model) {
    std::vector<Ent> out;
    AdHandle space;
    if (!adGetBlockHandle(d, &space, model)) return out;
    AdEntityList l = adEntityList(d, &space);
    adStartEntityGet(l);
    AdEntHdr h;
    AdEnt e;
    while (adGetEntity(l, &h, &e)) {
        if (h.enttype == kEntVertex || h.enttype == kEntSeqend || h.enttype == kEntBlock ||
            h.enttype == kEntEndblk)
            continue;
        AdTableRec layer;
        Ent x;
        x.kind = std::string(kit::entityName(h.enttype));
        x.layer = adSeekLayer(d, &h.layer, &layer) ? kit::upperName(layer.name) : "?";
        adErrorClear();
        x.p10 = e.props.point(10);
        x.p11 = e.props.point(11);
        x.r40 = e.props.real(40);
        x.ltypeSet = h.ltype.null() ? 0 : 1;
        out.push_back(x);
    }
    return out;
}

TEST_F(DwgR12, LibreDwgReadsTheEntitiesOfTheDxfFile) {
    if (!fs::exists(packageDir() + "/package.json")) GTEST_SKIP() << "LibreDWG is not installed (scripts/deps)";
    const std::string src = path("src.dxf");
    spit(src, dxf(kTables, kBlocks, kEntities));
    AdDrawing d = adLoadFile(src.c_str(), 1, 0);
    ASSERT_NE(d, nullptr) << adErrorStr(adError());
    const std::string ours = path("ours.dxf"), dwg = path("r12.dwg"), back = path("back.dxf");
    ASSERT_TRUE(adSaveFile(d, ours.c_str(), 1, 4, 0, 0, 1, 1)) << adErrorStr(adError());
    ASSERT_TRUE(adSaveFile(d, dwg.c_str(), 0, 4, 0, 6, 1, 1)) << adErrorStr(adError());
    const std::string said = run("node '" VLK_TEST_DWG_SCRIPT "' '" + packageDir() + "' '" + dwg + "' '" + back +
                                 "' 2>&1; echo \"[exit $?]\"");
    ASSERT_NE(said.find("[exit 0]"), std::string::npos) << said;
    EXPECT_EQ(said.find(';'), std::string::npos) << said;
    AdDrawing a = adLoadFile(ours.c_str(), 1, 0);
    AdDrawing b = adLoadFile(back.c_str(), 1, 0);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr) << adErrorStr(adError());
    std::vector<Ent> x = spaceEntities(a, 1), y = spaceEntities(b, 1);
    for (const Ent& e : spaceEntities(a, 0)) x.push_back(e);
    for (const Ent& e : spaceEntities(b, 0)) y.push_back(e);
    ASSERT_EQ(x.back().kind, "LINE");
    EXPECT_EQ(x.back().p11.x, 297);
    auto kinds = [](const std::vector<Ent>& v) {
        std::string s;
        for (const Ent& e : v) s += e.kind + " ";
        return s;
    };
    ASSERT_EQ(kinds(y), kinds(x));
    // The converter's file of release 12 gives no elevation (its z is 0): z is checked on the
    // records themselves.
    auto near = [](const AdPoint& p, const AdPoint& q) {
        return std::fabs(p.x - q.x) <= 1e-9 && std::fabs(p.y - q.y) <= 1e-9 && (p.z == 0 || p.z == q.z);
    };
    for (std::size_t i = 0; i < x.size(); ++i) {
        SCOPED_TRACE(x[i].kind + " " + std::to_string(i));
        EXPECT_EQ(y[i].kind, x[i].kind);
        // Names as the file holds them: upper case, a blank made '_'.
        std::string layer = x[i].layer;
        std::replace(layer.begin(), layer.end(), ' ', '_');
        EXPECT_EQ(y[i].layer, layer);
        EXPECT_EQ(y[i].ltypeSet, x[i].ltypeSet);
        EXPECT_TRUE(near(y[i].p10, x[i].p10)) << y[i].p10.x << "," << y[i].p10.y << "," << y[i].p10.z;
        if (x[i].kind != "TEXT" && x[i].kind != "ATTRIB" && x[i].kind != "INSERT") {
            EXPECT_TRUE(near(y[i].p11, x[i].p11)) << y[i].p11.x << "," << y[i].p11.y;
        }
        EXPECT_NEAR(y[i].r40, x[i].r40, 1e-9);
    }
    // Every layer, by the name the file can hold, with its colour's size.
    for (const auto& [name, color] : {std::pair{"0", 7}, {"WALLS", 3}, {"HIDDEN_ONE", 5}}) {
        AdHandle h;
        AdTableRec r;
        ASSERT_TRUE(adFindLayerByName(b, name, &h)) << name;
        ASSERT_TRUE(adSeekLayer(b, &h, &r));
        EXPECT_EQ(std::abs(int(r.props.integer(62))), color) << name;
    }
    adCloseFile(a);
    adCloseFile(b);
    adCloseFile(d);
}


// The kit's own reading of the file gives, entity by entity, what LibreDWG's gives.
TEST_F(DwgR12, TheKitReadsTheFileAsLibreDwgDoes) {
    if (!fs::exists(packageDir() + "/package.json")) GTEST_SKIP() << "LibreDWG is not installed (scripts/deps)";
    const std::string src = path("src.dxf");
    spit(src, dxf(kTables, kBlocks, kEntities));
    AdDrawing d = adLoadFile(src.c_str(), 1, 0);
    ASSERT_NE(d, nullptr) << adErrorStr(adError());
    const std::string dwg = path("r12.dwg"), back = path("back.dxf");
    ASSERT_TRUE(adSaveFile(d, dwg.c_str(), 0, 4, 0, 6, 1, 1)) << adErrorStr(adError());
    adCloseFile(d);
    const std::string said = run("node '" VLK_TEST_DWG_SCRIPT "' '" + packageDir() + "' '" + dwg + "' '" + back +
                                 "' 2>&1; echo \"[exit $?]\"");
    ASSERT_NE(said.find("[exit 0]"), std::string::npos) << said;
    adErrorClear();
    AdDrawing a = adLoadFile(back.c_str(), 1, 0);
    ASSERT_NE(a, nullptr) << adErrorStr(adError());
    adErrorClear();
    AdDrawing b = adLoadFile(dwg.c_str(), 1, 0);
    ASSERT_NE(b, nullptr) << adErrorStr(adError());
    EXPECT_EQ(adError(), 0) << adErrorStr(adError());
    EXPECT_EQ(adFileTypeLoaded(b), 0) << "read by the kit, not converted";
    for (int model : {1, 0}) {
        SCOPED_TRACE(model ? "model space" : "paper space");
        const std::vector<Ent> x = spaceEntities(a, model), y = spaceEntities(b, model);
        ASSERT_EQ(y.size(), x.size());
        ASSERT_FALSE(x.empty());
        for (std::size_t i = 0; i < x.size(); ++i) {
            SCOPED_TRACE(x[i].kind + " " + std::to_string(i));
            EXPECT_EQ(y[i].kind, x[i].kind);
            EXPECT_EQ(y[i].layer, x[i].layer);
            EXPECT_EQ(y[i].ltypeSet, x[i].ltypeSet);
            // The converter's file gives no elevation: its z is 0 where the kit's is the record's.
            auto near = [](const AdPoint& p, const AdPoint& q) {
                return std::fabs(p.x - q.x) <= 1e-9 && std::fabs(p.y - q.y) <= 1e-9 && (p.z == 0 || std::fabs(p.z - q.z) <= 1e-9);
            };
            EXPECT_TRUE(near(x[i].p10, y[i].p10)) << y[i].p10.x << "," << y[i].p10.y << "," << y[i].p10.z;
            if (x[i].kind != "TEXT" && x[i].kind != "ATTRIB" && x[i].kind != "INSERT") {
                EXPECT_TRUE(near(x[i].p11, y[i].p11)) << y[i].p11.x << "," << y[i].p11.y;
            }
            EXPECT_NEAR(y[i].r40, x[i].r40, 1e-9);
        }
    }
    // Layers on and off alike, by the colour's sign.
    for (const char* name : {"0", "WALLS", "HIDDEN_ONE"}) {
        AdHandle ha, hb;
        AdTableRec ra, rb;
        ASSERT_TRUE(adFindLayerByName(a, name, &ha) && adSeekLayer(a, &ha, &ra)) << name;
        ASSERT_TRUE(adFindLayerByName(b, name, &hb) && adSeekLayer(b, &hb, &rb)) << name;
        EXPECT_EQ(rb.props.integer(62), ra.props.integer(62)) << name;
    }
    adCloseFile(a);
    adCloseFile(b);
}

}  // namespace dwg_r12
