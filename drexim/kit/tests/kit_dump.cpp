/*
 * Turns a drawing into lines of text: layers, the entities of model and paper space, groups, then
 * blocks with their entities. kitDump drives one Dumper, whose list method walks an entity list
 * and appends to the shared out string. Layer, group and block names are put in capitals and
 * sorted through maps, so their order does not depend on the drawing's tables, while entities keep
 * the order of their list. Failed lookups print a question mark or are passed over, and the kit's
 * error is cleared so that it does not outlast the dump.
 */
#include "kit_dump.h"

#include <cmath>
#include <cstdio>
#include <map>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979323846;

std::string num(double v) {
    char b[64];
    std::snprintf(b, sizeof b, "%.4f", v);
    std::string s = b;
    // Done after rounding, so that a tiny negative value such as -0.00001, which prints as
    // -0.0000, reads the same as zero.
    if (s == "-0.0000") s = "0.0000";
    return s;
}
std::string pt(const AdPoint& p) {
    return "(" + num(p.x) + "," + num(p.y) + "," + num(p.z) + ")";
}
std::string upper_kit_dump(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = char(c - 32);
    return s;
}

struct Dumper {
    AdDrawing d;
    std::string out;

    std::string layerName(const AdHandle& h) {
        AdTableRec r;
        if (!adSeekLayer(d, &h, &r)) {
            // The miss is already shown by the question mark, so the error is dropped and the dump
            // goes on.
            adErrorClear();
            return "?";
        }
        return upper_kit_dump(r.name);
    }
    std::string blockName(const AdHandle& h) {
        AdTableRec r;
        if (!adSeekBlockheader(d, &h, &r)) {
            adErrorClear();
            return "?";
        }
        return upper_kit_dump(r.name);
    }

    // Vertices of a light-weight polyline as x, y, bulge.
    std::string lwVertices(const AdEnt& e) {
        std::string s;
        AdBlobCursor c = adStartBlobRead(e.blob[0]);
        if (!c) return s;
        for (long i = 0; i < e.count; ++i) {
            // bulge starts at 0 for every vertex, so a polyline stored without bulges still prints
            // one.
            double xy[2], bulge = 0, w[2];
            adReadBlob2Double(c, xy);
            if (e.kitflags & kLwplBulges) adReadBlobDouble(c, &bulge);
            // The widths are not printed but must be read: the blob has no marks between vertices,
            // and skipping them would take the widths as the next x and y. With both flags set a
            // vertex is five doubles.
            if (e.kitflags & kLwplWidths) adReadBlob2Double(c, w);
            s += " (" + num(xy[0]) + "," + num(xy[1]) + "," + num(bulge) + ")";
        }
        adEndBlobRead(c);
        return s;
    }

    // An old-style 2D polyline is spread over several entities: POLYLINE, its VERTEX entities and
    // SEQEND. They are gathered in pline and written as one line, in the same form as a
    // light-weight polyline, so the two kinds compare equal.
    void list(const std::string& space, AdEntityList l) {
        adStartEntityGet(l);
        AdEntHdr h;
        AdEnt e;
        // The number of this kind is asked of the drawing and is no constant, so it cannot be a
        // case label. It is tested under default, as is the hatch.
        const short lw = adLwplineEnttype(d);
        std::string pline;  // a 2D POLYLINE being collected
        bool inPline = false;
        while (adGetEntity(l, &h, &e)) {
            const AdProps& p = e.props;
            std::string head =
                space + " layer=" + layerName(h.layer) + " color=" + std::to_string(h.color) + " ";
            if (inPline) {
                if (h.enttype == kEntVertex) {
                    AdPoint v = p.point(10);
                    pline += " (" + num(v.x) + "," + num(v.y) + "," + num(p.real(42)) + ")";
                    continue;
                }
                // Whatever is not a VERTEX ends the polyline. A SEQEND is used up here, while
                // another entity goes on to the switch and gets its own line.
                out += pline + "\n";
                inPline = false;
                if (h.enttype == kEntSeqend) continue;
            }
            switch (h.enttype) {
                case kEntBlock:
                case kEntEndblk:
                case kEntSeqend:
                    break;
                case kEntLine:
                    out += head + "LINE " + pt(p.point(10)) + " " + pt(p.point(11)) + "\n";
                    break;
                case kEntCircle:
                    out += head + "CIRCLE " + pt(p.point(10)) + " " + num(p.real(40)) + "\n";
                    break;
                case kEntArc:
                    // The kit holds the angles in radians and the dump gives degrees.
                    out += head + "ARC " + pt(p.point(10)) + " " + num(p.real(40)) + " " +
                           num(p.real(50) * 180 / kPi) + " " + num(p.real(51) * 180 / kPi) + "\n";
                    break;
                case kEntPoint:
                    out += head + "POINT " + pt(p.point(10)) + "\n";
                    break;
                case kEntText:
                    out += head + "TEXT " + pt(p.point(10)) + " " + num(p.real(40)) + " " +
                           std::string(p.text(1)) + "\n";
                    break;
                case kEntInsert:
                    out += head + "INSERT " + blockName(p.handle(2)) + " " + pt(p.point(10)) + "\n";
                    break;
                case kEntMtext: {
                    std::string text(p.text(1));
                    if (AdBlobCursor c = adStartBlobRead(e.blob[0])) {
                        // When there is a blob, its text replaces that of group 1. The string is
                        // sized first because the bytes are read straight into it.
                        text.resize(std::size_t(adBlobSize(c)));
                        adReadBlobBytesLong(c, text.data(), long(text.size()));
                        adEndBlobRead(c);
                    }
                    out += head + "MTEXT " + pt(p.point(10)) + " " + text + "\n";
                    break;
                }
                case kEntPolyline:
                    // Bits 8, 16 and 64 mark 3D polylines, polygon meshes and polyface meshes.
                    // With 70 at 9 the test gives 8 and one POLYLINE3D line is written; inPline
                    // stays false, so their vertices are passed over below. With 70 at 1 it gives
                    // 0 and a closed PLINE begins.
                    if (p.integer(70) & (8 | 16 | 64)) {
                        out += head + "POLYLINE3D\n";
                        break;
                    }
                    pline = head + "PLINE closed=" + std::to_string(p.integer(70) & 1) + " ";
                    inPline = true;
                    break;
                case kEntVertex:
                    break;
                case kEntMline: {
                    std::string s = head + "MLINE";
                    if (AdBlobCursor c = adStartBlobRead(e.blob[0])) {
                        // Per vertex: position, direction, miter, then each element's parameters.
                        for (long v = 0; v < p.integer(72); ++v) {
                            double xyz[3], skip[3];
                            adReadBlob3Double(c, xyz);
                            adReadBlob3Double(c, skip), adReadBlob3Double(c, skip);
                            s += " " + pt({xyz[0], xyz[1], xyz[2]});
                            // Each element has two lists, each a short count followed by that many
                            // doubles, so two elements mean four lists. They are read only to
                            // bring the cursor to the next vertex.
                            for (long el = 0; el < 2 * p.integer(73); ++el) {
                                short n = 0;
                                adReadBlobShort(c, &n);
                                for (short k = 0; k < n; ++k) adReadBlobDouble(c, skip);
                            }
                        }
                        adEndBlobRead(c);
                    }
                    out += s + "\n";
                    break;
                }
                default:
                    if (h.enttype == adHatchEnttype(d)) {
                        out += head + "HATCH " + std::string(p.text(2)) +
                               " solid=" + std::to_string(p.integer(70)) +
                               " paths=" + std::to_string(p.integer(91)) +
                               " lines=" + std::to_string(p.integer(78)) +
                               " seeds=" + std::to_string(p.integer(98)) + "\n";
                    } else if (h.enttype == lw) {
                        out += head + "PLINE closed=" +
                               std::to_string((e.kitflags & kLwplClosed) ? 1 : 0) + " " +
                               lwVertices(e) + "\n";
                    } else {
                        out += head + "KIND " +
                               std::to_string(h.enttype < kFirstClassKind ? h.enttype : 0) + "\n";
                    }
            }
        }
        // A polyline that ends the list with no entity after its last vertex is still waiting
        // here.
        if (inPline) out += pline + "\n";
    }
};

}  // namespace

std::string kitDump(AdDrawing d) {
    Dumper du{d, {}};
    // Names that differ only in case share one key, and the later entry wins.
    std::map<std::string, std::string> layers;
    AdTableRec r;
    adStartLayerGet(d);
    while (adGetLayer(d, &r))
        if (upper_kit_dump(r.name) != "DEFPOINTS")
            layers[upper_kit_dump(r.name)] = std::to_string(r.props.integer(62));
    for (const auto& [n, c] : layers) du.out += "layer " + n + " " + c + "\n";
    AdHandle ms, ps;
    // The second argument picks the space, 1 for model and 0 for paper. A space that is not found
    // is left out.
    if (adGetBlockHandle(d, &ms, 1)) du.list("model", adEntityList(d, &ms));
    if (adGetBlockHandle(d, &ps, 0)) du.list("paper", adEntityList(d, &ps));
    // Groups: the entries of the group dictionary, each with its member count.
    std::map<std::string, long> groups;
    AdObjHdr oh;
    AdObj o;
    const AdHandle* shadow = adShadowObjhandlePtr(d);
    // The handle is tested for null first, so a drawing without a group dictionary gives no group
    // lines.
    if (!shadow[kShadowGroups].null() && adSeekObject(d, &shadow[kShadowGroups], &oh, &o)) {
        if (AdBlobCursor c = adStartBlobRead(o.blob[0])) {
            AdDicItem item;
            while (adReadDicItem(c, &item)) {
                AdObjHdr gh;
                AdObj g;
                // Entries whose object cannot be found or is not a group are skipped.
                if (adSeekObject(d, &item.handle, &gh, &g) && gh.objtype == kObjGroup)
                    groups[upper_kit_dump(item.name)] = g.count;
            }
            adEndBlobRead(c);
        }
    }
    adErrorClear();
    for (const auto& [n, count] : groups)
        du.out += "group " + n + " members=" + std::to_string(count) + "\n";
    std::map<std::string, AdHandle> blocks;
    adStartBlockheaderGet(d);
    // Names beginning with * or _ are left out, which also keeps *MODEL_SPACE and *PAPER_SPACE
    // from being listed a second time. A block with an empty name stays in.
    while (adGetBlockheader(d, &r))
        if (r.name.empty() || (r.name[0] != '*' && r.name[0] != '_'))
            blocks[upper_kit_dump(r.name)] = r.handle;
    for (const auto& [n, h] : blocks) {
        du.out += "block " + n + "\n";
        du.list("block", adEntityList(d, &h));
    }
    return du.out;
}
