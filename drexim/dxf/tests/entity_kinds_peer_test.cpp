// Hatches, splines, leaders, tolerances, shapes, multilines with their styles, groups, viewports
// and modeler bodies against the peer: its files read into neutral models that match its view,
// written back at each release and kind clean and alike, text to binary to text without loss,
// and bad data reported, kept or refused as the reader and writer say.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <numbers>
#include <sstream>

#include "dxf/dnff.h"
#include "dxf/dnfp.h"
#include "dxf_model_fixture.h"
#include "vlk_test_paths.h"

namespace {

// Gives what the command wrote to standard output. A command that cannot be started gives an empty
// string and the exit status is dropped, so callers have to judge by the text.
std::string Run(const std::string& cmd) {
    std::string out;
    if (FILE* p = ::popen(cmd.c_str(), "r")) {
        char buf[4096];
        std::size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
        ::pclose(p);
    }
    return out;
}
// Standard error is folded into the output, so a complaint of the script lands among the compared
// lines instead of being lost.
std::string Peer(const std::string& args) {
    return Run(std::string(DXF_PYTHON) + " " + kDxfTestDir + "/kinds_peer.py " + args + " 2>&1");
}
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
}
std::string Num(double v) {
    char b[64];
    // Four decimals absorb small rounding on the way through a file. A tiny negative such as
    // -0.00001 prints as -0.0000 and loses its sign here, so that it equals a plain zero.
    std::snprintf(b, sizeof b, "%.4f", v);
    return std::string(b) == "-0.0000" ? "0.0000" : b;
}
// Degrees from 0 up, as the peer's view gives them.
std::string Ang(double degrees) {
    // fmod keeps the sign, so -90 stays negative until the next line makes it 270. 359.99999
    // becomes 360.0000 only when Num rounds it, which is why the full turn is caught in the text
    // and not in the number.
    double a = std::fmod(degrees, 360.0);
    if (a < 0) a += 360.0;
    const std::string s = Num(a);
    return s == "360.0000" ? "0.0000" : s;
}
std::string Pt(const double* p) {
    return "(" + Num(p[0]) + "," + Num(p[1]) + "," + Num(p[2]) + ")";
}
std::string Pt2(const double* p) {
    return "(" + Num(p[0]) + "," + Num(p[1]) + ")";
}
std::string Upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}
template <class T, class F>
std::string Join(const T* items, int n, F f, const char* sep = ",") {
    std::string s;
    // f has to return a std::string, since sep is a plain pointer added in front of it. With n at
    // 0 items is not touched, so a null array gives an empty string.
    for (int i = 0; i < n; ++i) s += (i ? sep : "") + f(items[i]);
    return s;
}
// What the messages issued at once said while a listener lived.
std::string g_said_kinds;
// Catches messages as they are issued, for as long as an object lives. The hook is a lambda
// without captures, so the text goes to a global string, which each new Listen empties. Two at
// once would share that string, and the first to end would switch the hook off for both.
struct Listen {
    Listen() {
        g_said_kinds.clear();
        mpm__Option &= ~MPM_NOCONSOLE;
        mpm__Output = [](const char* text, std::FILE*) {
            g_said_kinds += text;
            return 0;
        };
    }
    // MPM_NOCONSOLE is set again whatever it was before, so a Listen belongs where messages are
    // otherwise kept off the console.
    ~Listen() {
        mpm__Output = nullptr;
        mpm__Option |= MPM_NOCONSOLE;
    }
    Listen(const Listen&) = delete;
    Listen& operator=(const Listen&) = delete;
    // Long messages are folded onto several lines.
    static bool Said(const std::string& text) {
        std::string flat = g_said_kinds;
        std::replace(flat.begin(), flat.end(), '\n', ' ');
        return flat.find(text) != std::string::npos;
    }
};

// The neutral model's entities of these kinds in the peer's canonical lines.
class KindsDump {
  public:
    KindsDump(int model, bool full_viewports) : model_(model), full_(full_viewports) {}

    // The lists are walked kind by kind, so the lines are sorted at the end to compare with the
    // peer's, which PeerView leaves in the order the script prints them. out_ is only added to: an
    // object is good for one call, and the tests make a new one each time.
    std::vector<std::string> Lines() {
        mda_SetCurModel(model_);
        Each(DXF_SPLINE_TFI, &KindsDump::Spline);
        Each(DXF_SPLINE_EXT_TFI, &KindsDump::Spline);
        Each(DXF_HATCH_TFI, &KindsDump::Hatch);
        Each(DXF_LEADER_TFI, &KindsDump::Leader);
        Each(DXF_TOLERANCE_TFI, &KindsDump::Tolerance);
        Each(DXF_SHAPE_TFI, &KindsDump::Shape);
        Each(DXF_MLINE_TFI, &KindsDump::Mline);
        for (int tfi : {DXF_3DSOLID_TFI, DXF_BODY_TFI, DXF_REGION_TFI}) Each(tfi, &KindsDump::Modeler);
        Each(DXF_VIEW_PORT_TFI, &KindsDump::Viewport);
        Each(DXF_VIEW_PORT_EXT_TFI, &KindsDump::Viewport);
        Each(DXF_GROUP_OBJECT_TFI, &KindsDump::Group);
        Each(DXF_MLINESTYLE_OBJECT_TFI, &KindsDump::MlineStyle);
        std::sort(out_.begin(), out_.end());
        return out_;
    }

  private:
    using Dump = void (KindsDump::*)(void*);
    // The cursor is set to the head before cycling. The pointers are gathered first and the
    // entities locked afterwards, so nothing a dump method does can disturb the walk. A failed
    // ASSERT leaves only this function; Lines goes on with the next kind.
    void Each(int tfi, Dump f) {
        MDA_ENTITY_LIST* lists = mda__Model[model_].entity_lists;
        if (lists->counts[tfi] <= 0) return;
        lists->cursors[tfi] = lists->heads[tfi];
        std::vector<MDA_PTR> all;
        for (MDA_PTR p = 0; mda_CycleEntityList(lists, tfi, &p) == 0;) all.push_back(p);
        for (MDA_PTR q : all) {
            void* e = nullptr;
            ASSERT_EQ(mda_LockEntity(0, q, &e), 0);
            (this->*f)(e);
            mda_UnlockEntity(0, q);
        }
    }
    static std::string Head(void* e, const char* kind) {
        const DXF_HDR& h = dxfi__Entity(e)->dxfhdr;
        return std::string("ENT ") + (h.space ? "PS " : "MS ") + kind + " layer=" + Upper(h.lay_name) +
               " color=" + std::to_string(h.color);
    }
    void Spline(void* e) {
        auto* s = static_cast<dxf_spline*>(e);
        std::string l = Head(e, "SPLINE") + " deg=" + std::to_string(s->degree) +
                        " flags=" + std::to_string(s->flag) +
                        " knots=" + Join(s->knotval, s->numknot, Num) +
                        " ctrl=" + Join(s->cntrlpnt, s->numcntrl, Pt) +
                        " fit=" + Join(s->fitpnt, s->numfit, Pt);
        if (s->weight != nullptr) l += " w=" + Join(s->weight, s->numcntrl, Num);
        out_.push_back(l);
    }
    void Hatch(void* e) {
        auto* h = static_cast<dxf_hatch*>(e);
        // A hatch gives one ENT line and one PATH line for each boundary path. Angle, scale and
        // the number of definition lines are printed only for a pattern, not for a solid fill.
        std::string l = Head(e, "HATCH") + " solid=" + std::to_string(h->solidfill) + " name=" + h->name;
        if (!h->solidfill)
            l += " angle=" + Num(h->angle) + " scale=" + Num(h->scaleorspacing) +
                 " lines=" + std::to_string(h->numdeflines);
        l += " seeds=" + Join(h->seedpoint, h->numseed, Pt2);
        out_.push_back(l);
        // Sorting parts the PATH lines from their hatch, so they carry its colour and the path's
        // index; hatches of one colour cannot be told apart by them.
        const std::string c = "PATH c=" + std::to_string(h->dxfhdr.color) + " ";
        for (int i = 0; i < h->numpath; ++i) {
            const dxf_hatch_path& p = h->path[i];
            std::string s = c + std::to_string(i);
            // Bit 2 of the path flag marks a polyline path, whose segments are vertices with
            // bulges; without it the segments are edges of mixed kinds. The closed flag is stored
            // in the segments, so the first one speaks for the path and an empty path prints 0.
            if (p.pathflag & 2) {
                s += " poly flags=" + std::to_string(p.pathflag) +
                     " closed=" + std::to_string(p.nseg ? p.seg[0].pline.closed : 0) + " " +
                     Join(p.seg, p.nseg, [](const dxf_hatch_path_seg& v) {
                         return Pt2(v.pline.vertex) + "/" + Num(v.pline.bulge);
                     }, " ");
            } else {
                s += " edges flags=" + std::to_string(p.pathflag) + " " +
                     Join(p.seg, p.nseg, [](const dxf_hatch_path_seg& g) -> std::string {
                         // The selector picks the member that is valid: 0 a line, 4 a circular
                         // arc, 11 an elliptic arc. Anything else is read as a spline, so an edge
                         // path given to this dump must not hold a polyline vertex, selector 29.
                         switch (g.selector) {
                             case 0:
                                 return "L" + Pt2(g.line.start) + Pt2(g.line.end);
                             case 4:
                                 return "A" + Pt2(g.carc.center) + " r=" + Num(g.carc.radius) + " " +
                                        Ang(g.carc.startangle) + ".." + Ang(g.carc.endangle) +
                                        " ccw=" + std::to_string(g.carc.isccw);
                             case 11:
                                 return "E" + Pt2(g.earc.center) + Pt2(g.earc.axisendpt) +
                                        " q=" + Num(g.earc.minmajratio) + " " +
                                        Ang(g.earc.startangle) + ".." + Ang(g.earc.endangle) +
                                        " ccw=" + std::to_string(g.earc.isccw);
                             default:
                                 return "S deg=" + std::to_string(g.spline.splinedegree) +
                                        " knots=" + Join(g.spline.knotval, g.spline.numknot, Num) +
                                        " ctrl=" + Join(g.spline.cntrlpnt, g.spline.numcntrl, Pt2);
                         }
                     }, " ");
            }
            out_.push_back(s);
        }
    }
    void Leader(void* e) {
        auto* l = static_cast<dxf_leader*>(e);
        out_.push_back(Head(e, "LEADER") + " style=" + Upper(l->dimstyle) +
                       " arrow=" + std::to_string(l->arrowhead) + " path=" + std::to_string(l->pathtype) +
                       " vtx=" + Join(l->vertex, l->numvtx, Pt));
    }
    void Tolerance(void* e) {
        auto* t = static_cast<dxf_tolerance*>(e);
        out_.push_back(Head(e, "TOLERANCE") + " style=" + Upper(t->dimstyle) + " " + Pt(t->xyzloc) +
                       " " + Pt(t->vector) + " text=" + (t->text ? t->text : ""));
    }
    void Shape(void* e) {
        auto* s = static_cast<dxf_shape*>(e);
        out_.push_back(Head(e, "SHAPE") + " " + s->name + " " + Pt(s->xyzloc) + " size=" + Num(s->size) +
                       " rot=" + Ang(s->rang) + " obl=" + Ang(s->oang));
    }
    static std::string StyleName(MDA_PTR style) {
        // A multiline without a style, or with a pointer that is not valid, gets an empty name and
        // so a line that differs, not a failed lock. The name is copied out before the style is
        // unlocked.
        if (style == 0 || !mda_IsValidDbptr(style)) return "";
        void* s = nullptr;
        mda_LockEntity(0, style, &s);
        std::string name = Upper(static_cast<dxf_mlinestyle_object*>(s)->name);
        mda_UnlockEntity(0, style);
        return name;
    }
    void Mline(void* e) {
        auto* m = static_cast<dxf_mline*>(e);
        const std::string style = StyleName(m->style);
        out_.push_back(Head(e, "MLINE") + " style=" + style + " scale=" + Num(m->scale) +
                       " just=" + std::to_string(m->flag) +
                       " vtx=" + Join(m->vertex, m->numvtx, [](const dxf_mline_vertex& v) {
                           return Pt(v.xyzloc);
                       }));
        // lineparms holds one entry for each of the multiline's numlines elements at every vertex.
        // Commas part the parameters of one element and bars part the elements, so elements with
        // one and two parameters read like 0.0000|0.0000,1.0000.
        for (int i = 0; i < m->numvtx; ++i) {
            const dxf_mline_vertex& v = m->vertex[i];
            out_.push_back("MVTX " + style + " " + std::to_string(i) + " dir=" + Pt(v.direction) +
                           " miter=" + Pt(v.miter) + " params=" +
                           Join(v.lineparms, m->numlines, [](const dxf_mline_vertex_lineparms& p) {
                               return Join(p.parameter, p.numparm, Num);
                           }, "|"));
        }
    }
    void Modeler(void* e) {
        auto* s = static_cast<dxf_3dsolid*>(e);
        const unsigned type = dxfi__Header(e)->TF >> 16;
        std::string acis;
        for (int i = 0; i < s->numline; ++i) {
            std::string line = s->text[i];
            // The last line of the model's text can end with a newline; it is taken off so that
            // the joined text has bars between lines and nothing after them.
            if (i + 1 == s->numline && !line.empty() && line.back() == '\n') line.pop_back();
            acis += (i ? "|" : "") + line;
        }
        out_.push_back(Head(e, type == 322 ? "3DSOLID" : type == 323 ? "BODY" : "REGION") +
                       " acis=" + acis);
    }
    void Viewport(void* e) {
        auto* v = static_cast<dxf_view_port*>(e);
        if (v->id == 1) return;  // the layout's own view of itself
        std::string l = Head(e, "VIEWPORT") + " " + Pt(v->xyzloc) + " " + Num(v->width) + "x" +
                        Num(v->height);
        // These fields are left out for files read from R12. The frozen layers are sorted, so
        // their order in the model does not count in the comparison.
        if (full_) {
            std::vector<std::string> frozen;
            for (int i = 0; i < v->lay_num; ++i) frozen.push_back(Upper(v->lay_name[i]));
            std::sort(frozen.begin(), frozen.end());
            l += " view=" + Pt2(v->xycenter) + " h=" + Num(v->vheight) + " snap=" + Num(v->snap_ang) +
                 " frozen=" + Join(frozen.data(), int(frozen.size()), [](const std::string& s) { return s; });
        }
        out_.push_back(l);
    }
    void Group(void* e) {
        auto* g = static_cast<dxf_group_object*>(e);
        std::vector<std::string> members;
        // Members are compared by kind and not by pointer, since pointers differ from model to
        // model. Kinds other than 300 and 302 show as their number.
        for (int i = 0; i < g->num_ent; ++i) {
            int type = 0, form = 0;
            mda_ReadTypeForm(g->group_ent[i], &type, &form);
            members.push_back(type == 300 ? "LINE" : type == 302 ? "CIRCLE" : std::to_string(type));
        }
        std::sort(members.begin(), members.end());
        out_.push_back("GROUP " + Upper(g->name) + " desc=" + g->description + " members=" +
                       Join(members.data(), int(members.size()), [](const std::string& s) { return s; }));
    }
    void MlineStyle(void* e) {
        auto* s = static_cast<dxf_mlinestyle_object*>(e);
        out_.push_back("MLSTYLE " + Upper(s->name) + " angles=" + Num(s->start_ang) + "," +
                       Num(s->end_ang) + " elements=" +
                       Join(s->element, s->num_elm, [](const dxf_mlinestyle_object_element& el) {
                           return Num(el.elm_offset) + "/" + std::to_string(el.elm_color);
                       }));
    }

    int model_;
    bool full_;
    std::vector<std::string> out_;
};

std::vector<std::string> PeerView(const std::string& file) {
    std::vector<std::string> out;
    for (auto& l : Lines(Peer("dump " + file)))
        if (l.rfind("SKIP", 0) != 0 && l.rfind("AUDIT", 0) != 0) out.push_back(l);
    return out;
}
int PeerAuditErrors(const std::string& file) {
    // A line AUDIT 0 gives 0. With no such line the result is -1, so a peer that failed to run
    // cannot pass for one that found no errors.
    for (auto& l : Lines(Peer("dump " + file)))
        if (l.rfind("AUDIT ", 0) == 0) return std::stoi(l.substr(6));
    return -1;
}

class EntityKindsTest : public DxfModelTest {
  protected:
    std::string Fixture(const char* version, bool binary) {
        const std::string f = tmp_ + "/kinds_" + version + (binary ? "_bin" : "") + ".dxf";
        // The peer makes the file at first use and it is reused while it exists in tmp_, so tests
        // that alter the text write it under another name. The peer's success is not checked here;
        // a missing file shows when it is read.
        if (!std::filesystem::exists(f)) Peer("make " + f + " " + version + (binary ? " bin" : ""));
        return f;
    }
    KXX_CODE Parse(int model, const std::string& file) {
        return dxfi_ParseFile(0, model, file.c_str(), nullptr);
    }
    KXX_CODE Format(int model, const std::string& file, int version, int type) {
        // The release and kind are set in the model's own info before the write and stay set after
        // it, so each call gives both anew. Type 2 writes text and 3 binary; an existing file is
        // overwritten.
        dxfi__ModelInfo(model)->version = version;
        dxfi__ModelInfo(model)->file_type = type;
        return dxfi_FormatFile(DXFI_FORMAT_OVERWRITE, model, file.c_str(), nullptr);
    }
    // The peer's view of what a file of that release holds of the source's.
    static std::vector<std::string> AtRelease(std::vector<std::string> lines, int version) {
        // Below 13 only viewports and shapes are left of the entities, without groups, multiline
        // styles or MVTX lines; below 14 hatches go with their PATH lines. So a spline line is
        // dropped at 12 and kept at 13, while a hatch line appears from 14 on.
        std::erase_if(lines, [&](const std::string& l) {
            const bool objects = l.rfind("GROUP", 0) == 0 || l.rfind("MLSTYLE", 0) == 0;
            const bool r13 = l.rfind("ENT", 0) == 0 && l.find(" VIEWPORT ") == l.npos &&
                             l.find(" SHAPE ") == l.npos;
            const bool hatch = l.find(" HATCH ") != l.npos || l.rfind("PATH", 0) == 0;
            return (version < 13 && (objects || r13 || l.rfind("MVTX", 0) == 0)) ||
                   (version < 14 && hatch);
        });
        // Erasing from view= to the end also drops h, snap and frozen, which Viewport prints after
        // it.
        if (version < 2000)  // the view of a viewport before release 2000 is no property the peer reads
            for (auto& l : lines)
                if (auto at = l.find(" view="); l.find(" VIEWPORT ") != l.npos && at != l.npos) l.erase(at);
        return lines;
    }
};

TEST_F(EntityKindsTest, PeerFilesReadIntoModelsMatchingThePeersView) {
    struct Case {
        const char* version;
        bool binary;
    };
    for (const Case& c : {Case{"R2000", false}, Case{"R2000", true}, Case{"R12", false}}) {
        SCOPED_TRACE(std::string(c.version) + (c.binary ? " binary" : " text"));
        const std::string f = Fixture(c.version, c.binary);
        const int m = NewDxfModel();
        mpm_ClearStack(0);
        ASSERT_EQ(Parse(m, f), 0);
        const std::vector<std::string> peer = PeerView(f);
        // Two empty lists would compare equal, so an empty peer view has to fail first.
        ASSERT_FALSE(peer.empty());
        EXPECT_EQ(KindsDump(m, std::string(c.version) != "R12").Lines(), peer);
    }
}

TEST_F(EntityKindsTest, ModelsWrittenAtEachReleaseAndKindReadByThePeerCleanAndAlike) {
    const std::string source = Fixture("R2000", false);
    const int m = NewDxfModel();
    ASSERT_EQ(Parse(m, source), 0);
    const std::vector<std::string> peer = PeerView(source);
    struct Case {
        int version, type;
    };
    for (const Case& c : {Case{12, 2}, Case{12, 3}, Case{13, 2}, Case{14, 2}, Case{14, 3},
                          Case{2000, 2}, Case{2000, 3}}) {
        SCOPED_TRACE("release " + std::to_string(c.version) + " type " + std::to_string(c.type));
        const std::string out = tmp_ + "/kinds_out_" + std::to_string(c.version) + "_" +
                                std::to_string(c.type) + ".dxf";
        // The stack is emptied in each round, since the message posted at release 12 would
        // otherwise still be found at 13, where it must be absent.
        mpm_ClearStack(0);
        ASSERT_EQ(Format(m, out, c.version, c.type), 0);
        EXPECT_EQ(Posted(DNFF_VERSION_13_ENTITY_FOUND), c.version < 13);
        EXPECT_EQ(PeerAuditErrors(out), 0);
        EXPECT_EQ(PeerView(out), AtRelease(peer, c.version));
    }
}

TEST_F(EntityKindsTest, TextToBinaryToTextLosesNothing) {
    const int a = NewDxfModel();
    ASSERT_EQ(Parse(a, Fixture("R2000", false)), 0);
    const std::string bin = tmp_ + "/kinds.bin.dxf", text = tmp_ + "/kinds.text.dxf";
    ASSERT_EQ(Format(a, bin, 2000, 3), 0);
    const int b = NewDxfModel();
    ASSERT_EQ(Parse(b, bin), 0);
    ASSERT_EQ(Format(b, text, 2000, 2), 0);
    const int c = NewDxfModel();
    ASSERT_EQ(Parse(c, text), 0);
    EXPECT_EQ(KindsDump(b, true).Lines(), KindsDump(a, true).Lines());
    EXPECT_EQ(KindsDump(c, true).Lines(), KindsDump(a, true).Lines());
    // KindsDump sees only its own kinds, so the counts cover the others below DXF_PROXY_TFI. They
    // compare the two models that were both read from written files.
    for (int tfi = 0; tfi < DXF_PROXY_TFI; ++tfi) EXPECT_EQ(KindCount(c, tfi), KindCount(b, tfi)) << tfi;
}

}  // namespace

namespace {

class KindsWriterTest : public EntityKindsTest {
  protected:
    // An entity of the kind in the model, on layer 0, filled by f.
    template <class T, class F>
    MDA_PTR Add(int model, MDA_TF tf, F f) {
        void* e = nullptr;
        MDA_PTR p = 0;
        EXPECT_EQ(mda_AllocateEntity2(MDA_DEFAULTS, model, tf, &e, &p), 0);
        auto* t = static_cast<T*>(e);
        // Objects such as groups have no entity header, and the requires test leaves this block
        // out for them. Entities get plain header values: layer 0, colour by layer, extrusion
        // along Z.
        if constexpr (requires { t->dxfhdr; }) {
            std::strcpy(t->dxfhdr.lay_name, "0");
            std::strcpy(t->dxfhdr.line_type, "BYLAYER");
            t->dxfhdr.color = 256;
            t->dxfhdr.ltype_scale = 1;
            t->dxfhdr.extrusion[2] = 1.0;
        }
        // f runs after the defaults, so it may replace them, as the viewport tests do with space.
        // It gets the entity twice: typed, and as the plain address that Alloc takes as owner.
        f(t, e);
        mda_UnlockEntity(MDA_UNLOCK_MODIFIED, p);
        return p;
    }

  public:
    // An array owned by the entity, into its field (the store keeps the field's place).
    template <class T>
    static void Alloc(void* owner, int n, T*& field) {
        // field must be the member inside the entity and not a local copy, as its place is what
        // the store keeps.
        EXPECT_EQ(mda_Malloc(0, owner, sizeof(T) * std::size_t(n), &field), 0);
    }

  protected:
    template <class T>
    T ReadOnly(int model, int tfi) {
        MDA_ENTITY_LIST* lists = mda__Model[model].entity_lists;
        // Exactly one entity of the kind is required, since only the head of the list is read. The
        // struct is returned by value, but its array pointers still lead into the model, which
        // must stay alive while they are used.
        EXPECT_EQ(lists->counts[tfi], 1);
        return Read<T>(lists->heads[tfi]);
    }
};

// A cubic spline of four control points whose knots are `knots`, with fit points or without.
void CubicSpline(dxf_spline* s, void* e, std::vector<double> knots, int fit) {
    // A spline of degree 3 with 4 control points needs 4 + 3 + 1 = 8 knots, the number that both
    // lists with knots have. An empty vector leaves knotval unallocated and the copy below does
    // nothing.
    s->degree = 3;
    s->numknot = int(knots.size());
    if (s->numknot > 0) KindsWriterTest::Alloc(e, s->numknot, s->knotval);
    std::copy(knots.begin(), knots.end(), s->knotval);
    s->numcntrl = 4;
    KindsWriterTest::Alloc(e, 4, s->cntrlpnt);
    for (int i = 0; i < 4; ++i) s->cntrlpnt[i][0] = i, s->cntrlpnt[i][1] = i % 2;
    s->numfit = fit;
    if (fit > 0) KindsWriterTest::Alloc(e, fit, s->fitpnt);
    for (int i = 0; i < fit; ++i) s->fitpnt[i][0] = 2.0 * i;
}

TEST_F(KindsWriterTest, SplineNurbsDataThatCannotDrawItIsDroppedWithTheWarningAndFitPointsKept) {
    struct Case {
        const char* what;
        std::vector<double> knots;
        int fit;
        bool kept;
    };
    // The decreasing list has the right number of knots but goes from 1 back to 0.5, which a knot
    // vector may not do. Its knots and control points are then dropped together, and the 3 fit
    // points stay. The last case has fit points alone and draws the same warning.
    for (const Case& c : {Case{"increasing", {0, 0, 0, 0, 1, 1, 1, 1}, 0, true},
                          Case{"decreasing", {0, 0, 0, 0, 1, 0.5, 1, 1}, 3, false},
                          Case{"none", {}, 3, false}}) {
        SCOPED_TRACE(c.what);
        const int m = NewDxfModel();
        Add<dxf_spline>(m, DXF_SPLINE_TF, [&](dxf_spline* s, void* e) {
            CubicSpline(s, e, c.knots, c.fit);
            if (c.knots.empty()) s->numcntrl = 0;  // fit points alone
        });
        const std::string out = tmp_ + "/spline.dxf";
        ASSERT_EQ(Format(m, out, 2000, 2), 0);
        const int b = NewDxfModel();
        {
            Listen listen;
            ASSERT_EQ(Parse(b, out), 0);
            EXPECT_EQ(Listen::Said("type SPLINE, open and save file in AutoCAD to generate missing "
                                   "NURBS data (handle"),
                      !c.kept);
        }
        const auto s = ReadOnly<dxf_spline>(b, DXF_SPLINE_TFI);
        EXPECT_EQ(s.numknot, c.kept ? 8 : 0);
        EXPECT_EQ(s.numcntrl, c.kept ? 4 : 0);
        EXPECT_EQ(s.knotval == nullptr, !c.kept);
        EXPECT_EQ(s.numfit, c.fit);
        EXPECT_EQ(s.tangent, 1);
        EXPECT_EQ(s.degree, 3);
        // What is kept draws: the peer reads the file written again without complaint.
        const std::string again = tmp_ + "/spline_again.dxf";
        ASSERT_EQ(Format(b, again, 2000, 2), 0);
        EXPECT_EQ(PeerAuditErrors(again), 0);
    }
}

// A polyline path of four vertices with the given bulges.
void PolylineHatch(dxf_hatch* h, void* e, const std::vector<double>& bulges, int odd_tag = -1) {
    h->solidfill = 1;
    std::strcpy(h->name, "SOLID");
    h->numpath = 1;
    KindsWriterTest::Alloc(e, 1, h->path);
    dxf_hatch_path& p = h->path[0];
    p.pathflag = 2 | 1;
    p.nseg = int(bulges.size());
    KindsWriterTest::Alloc(e, p.nseg, p.seg);
    const double corners[4][2] = {{0, 0}, {4, 0}, {4, 4}, {0, 4}};
    for (int i = 0; i < p.nseg; ++i) {
        // Selector 29 marks a polyline vertex. The closed flag is repeated in every segment.
        // odd_tag, when not negative, replaces the selector of the second segment afterwards, so a
        // caller can make a path that no longer agrees with its flag.
        p.seg[i].selector = 29;
        p.seg[i].pline.closed = 1;
        p.seg[i].pline.vertex[0] = corners[i % 4][0];
        p.seg[i].pline.vertex[1] = corners[i % 4][1];
        p.seg[i].pline.bulge = bulges[std::size_t(i)];
    }
    if (odd_tag >= 0) p.seg[1].selector = static_cast<std::uint16_t>(odd_tag);
}

TEST_F(KindsWriterTest, APolylinePathKeepsEveryBulgeWhereverTheFirstOneIs) {
    // DXF has one has-bulge flag for a whole polyline path, ahead of its vertices, so it has to
    // come from looking at all of them. Judged by the first vertex alone, {0, 0.5, 0, 0} would
    // lose its arc.
    for (const std::vector<double>& bulges : std::vector<std::vector<double>>{
             {0.5, 0, 0, 0}, {0, 0.5, 0, 0}, {-0.5, 0, 0, 0}, {0, 0, 0, 0}}) {
        SCOPED_TRACE(bulges[0] + 2 * bulges[1]);
        const int m = NewDxfModel();
        Add<dxf_hatch>(m, DXF_HATCH_TF, [&](dxf_hatch* h, void* e) { PolylineHatch(h, e, bulges); });
        const std::string out = tmp_ + "/bulges.dxf";
        ASSERT_EQ(Format(m, out, 2000, 2), 0);
        EXPECT_EQ(PeerAuditErrors(out), 0);
        const int b = NewDxfModel();
        ASSERT_EQ(Parse(b, out), 0);
        const auto h = ReadOnly<dxf_hatch>(b, DXF_HATCH_TFI);
        ASSERT_EQ(h.numpath, 1);
        ASSERT_EQ(h.path[0].nseg, 4);
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(h.path[0].seg[i].selector, 29);
            EXPECT_DOUBLE_EQ(h.path[0].seg[i].pline.bulge, bulges[std::size_t(i)]);
            EXPECT_EQ(h.path[0].seg[i].pline.closed, 1);
        }
    }
}

TEST_F(KindsWriterTest, AHatchMixingPolylineAndEdgeDataFailsTheWriteAndNamesIt) {
    struct Case {
        int pathflag, tag;
    };
    // An edge in a polyline path, and a polyline vertex in an edge path.
    for (const Case& c : {Case{3, 0}, Case{1, 29}}) {
        SCOPED_TRACE(c.pathflag);
        const int m = NewDxfModel();
        const MDA_PTR hatch = Add<dxf_hatch>(m, DXF_HATCH_TF, [&](dxf_hatch* h, void* e) {
            PolylineHatch(h, e, {0, 0, 0, 0}, c.tag);
            h->path[0].pathflag = c.pathflag;
            // For the edge path PolylineHatch has made all four segments polyline vertices. The
            // others are turned into lines here, so segment 1 is the odd one out in both cases.
            if (c.tag == 29)
                for (int i = 0; i < 4; ++i)
                    if (i != 1) h->path[0].seg[i].selector = 0;
        });
        mpm_ClearStack(0);
        const std::string out = tmp_ + "/bad_hatch.dxf";
        EXPECT_EQ(Format(m, out, 2000, 2), DNFF_BAD_HATCH);
        char name[32];
        std::snprintf(name, sizeof name, "#%d:%d", mda_PtrModel(hatch), int(mda_PtrNumber(hatch)));
        EXPECT_TRUE(Posted(DNFF_BAD_HATCH, name));
        EXPECT_FALSE(std::filesystem::exists(out));
    }
}

TEST_F(EntityKindsTest, AHatchWhoseCountsDoNotFitItsDataIsKeptWithoutThemAndWarned) {
    std::string text = Slurp(Fixture("R2000", false));
    // The pattern hatch's seed count claims far more points than follow.
    const std::string seeds = "\n 98\n1\n";
    // Only the first seed count of 1 in the text is replaced; the ASSERT keeps the test from
    // running on an unchanged file.
    const auto at = text.find(seeds);
    ASSERT_NE(at, std::string::npos);
    text.replace(at, seeds.size(), "\n 98\n99999\n");
    const std::string in = tmp_ + "/hatch_counts.dxf";
    std::ofstream(in) << text;
    const int m = NewDxfModel();
    {
        Listen listen;
        ASSERT_EQ(Parse(m, in), 0);
        EXPECT_TRUE(Listen::Said("type HATCH (boundry path) (handle"));
    }
    // Both hatches of the source are kept although one lost data, and the file written from them
    // must again have counts that the peer's audit accepts.
    EXPECT_EQ(KindCount(m, DXF_HATCH_TFI), 2);
    const std::string out = tmp_ + "/hatch_counts_out.dxf";
    ASSERT_EQ(Format(m, out, 2000, 2), 0);
    EXPECT_EQ(PeerAuditErrors(out), 0);
}

TEST_F(EntityKindsTest, AHatchBoundaryThatDoesNotCloseIsKeptAsItIsAndWarned) {
    const std::string source = Slurp(Fixture("R2000", false));
    struct Case {
        const char* what;
        std::string from, to;
        bool closed;
    };
    // The edge path's line runs from (0, 0) to (10, 0), where its arc starts.
    for (const Case& c : {Case{"as made", "", "", true},
                          Case{"line short", "\n 11\n10.0\n", "\n 11\n9.0\n", false}}) {
        SCOPED_TRACE(c.what);
        std::string text = source;
        if (!c.from.empty()) {
            // The search starts at AcDbHatch because the same group and value could stand earlier
            // in the file. The line then ends at (9, 0), one unit short of the arc's start, which
            // is enough to leave the boundary open.
            const auto at = text.find(c.from, text.find("AcDbHatch"));
            ASSERT_NE(at, std::string::npos);
            text.replace(at, c.from.size(), c.to);
        }
        const std::string in = tmp_ + "/open_boundary.dxf";
        std::ofstream(in) << text;
        const int m = NewDxfModel();
        Listen listen;
        ASSERT_EQ(Parse(m, in), 0);
        EXPECT_EQ(Listen::Said("type HATCH (boundary path not closed) (handle"), !c.closed);
        EXPECT_EQ(KindCount(m, DXF_HATCH_TFI), 2);
    }
}

TEST_F(KindsWriterTest, ViewportFlagsAreSplitOnReadingAndComposedBeforeRelease2000) {
    struct Case {
        int view_mode, ucsicon, isopair, fast_zoom;
        int flags_r14;  // composed from the split settings
    };
    // Bit 0x20 follows ucsicon and not view_mode: 0x25 is written as 0x05 with ucsicon at 0 and as
    // 0x25 with it at 1. Pair 3 adds no bit, while pair 2 and fast zoom give 0x2000 + 0x80 =
    // 0x2080.
    for (const Case& c : {Case{0x25, 0, 0, 0, 0x05}, Case{0x25, 1, 0, 0, 0x25},
                          Case{0, 0, 3, 0, 0}, Case{0, 0, 2, 1, 0x2080}}) {
        SCOPED_TRACE(c.view_mode * 100 + c.ucsicon * 10 + c.isopair);
        const int m = NewDxfModel();
        Add<dxf_view_port>(m, DXF_VIEW_PORT_TF, [&](dxf_view_port* v, void*) {
            v->dxfhdr.space = 1;
            v->id = 2;
            v->width = v->height = 10;
            v->xyzdir[2] = 1;
            v->view_mode = c.view_mode;
            v->ucsicon = c.ucsicon;
            v->snap_isopair = c.isopair;
            v->fast_zoom = c.fast_zoom;
            v->statusflags = 0x3F80;  // written whole from release 2000 on
            v->snap_ang = 90;
        });
        for (int version : {14, 2000}) {
            const std::string out = tmp_ + "/vp" + std::to_string(version) + ".dxf";
            ASSERT_EQ(Format(m, out, version, 2), 0);
            const int b = NewDxfModel();
            ASSERT_EQ(Parse(b, out), 0);
            MDA_ENTITY_LIST* lists = mda__Model[b].entity_lists;
            // The file may hold viewports besides the one added here, so the list is walked for id
            // 2. v stays zeroed when none is found, and the ASSERT below then fails.
            lists->cursors[DXF_VIEW_PORT_TFI] = lists->heads[DXF_VIEW_PORT_TFI];
            dxf_view_port v{};
            for (MDA_PTR p = 0; mda_CycleEntityList(lists, DXF_VIEW_PORT_TFI, &p) == 0;)
                if (Read<dxf_view_port>(p).id == 2) v = Read<dxf_view_port>(p);
            ASSERT_EQ(v.id, 2);
            // 90 degrees is written as 1.570796, which turns back into about 89.99998, within the
            // tolerance.
            EXPECT_NEAR(v.snap_ang, 90.0, 1e-4);  // six decimals of radians before 2000
            if (version == 2000) {
                // On reading, the flags are also split into the single settings. 0x3F80 is the
                // bits from 0x80 to 0x2000, so fast zoom, snap, grid, snap style and hidden plot
                // come out as 1, while view_mode and ucsicon are 0 because no bit below 0x80 is
                // set.
                EXPECT_EQ(v.statusflags, 0x3F80);
                EXPECT_EQ(v.fast_zoom, 1);
                EXPECT_EQ(v.snap_status, 1);
                EXPECT_EQ(v.grid_status, 1);
                EXPECT_EQ(v.snap_style, 1);
                EXPECT_EQ(v.hidden_plot, 1);
                EXPECT_EQ(v.snap_isopair, 0);  // both bits
                EXPECT_EQ(v.view_mode, 0);
                EXPECT_EQ(v.ucsicon, 0);
            } else {
                EXPECT_EQ(v.statusflags, c.flags_r14);
            }
            // m is made current again, as another model was created and read since the last write
            // and the next round writes m.
            mda_SetCurModel(m);
        }
    }
}

TEST_F(KindsWriterTest, ADrawingShownInPaperSpaceGetsOneDefaultViewportAndTheModelStaysAsItWas) {
    struct Case {
        int tilemode, viewports, in_file;
    };
    // With tilemode 1 the file holds one viewport more than the model, 1 for 0 and 3 for 2; with
    // tilemode 0 and two viewports it holds just those two.
    for (const Case& c : {Case{1, 0, 1}, Case{1, 2, 3}, Case{0, 2, 2}}) {
        SCOPED_TRACE(c.tilemode * 10 + c.viewports);
        const int m = NewDxfModel();
        dxfi__ModelInfo(m)->hdr_addr->tilemode = c.tilemode;
        const double a[3] = {0, 0, 0}, b[3] = {1, 1, 0}, z[3] = {0, 0, 1};
        MDA_PTR line = 0;
        ASSERT_EQ(dxcr_Line(0, 0, a, b, z, 0, m, &line), 0);
        for (int i = 0; i < c.viewports; ++i)
            Add<dxf_view_port>(m, DXF_VIEW_PORT_TF, [&](dxf_view_port* v, void*) {
                v->dxfhdr.space = 1;
                v->id = 2 + i;
                v->width = v->height = 10;
                v->xyzdir[2] = 1;
            });
        const int before = Count(m);
        const std::string out = tmp_ + "/default_vp.dxf";
        // A viewport added for the write must be gone from the model after it. The second pass
        // shows that nothing gathers: the model's count is still the one taken before, and the
        // file has no second default.
        for (int pass = 0; pass < 2; ++pass) {  // and again, after one initialisation
            ASSERT_EQ(Format(m, out, 2000, 2), 0);
            EXPECT_EQ(Count(m), before);
            const int r = NewDxfModel();
            ASSERT_EQ(Parse(r, out), 0);
            EXPECT_EQ(KindCount(r, DXF_VIEW_PORT_TFI), c.in_file);
            EXPECT_EQ(PeerAuditErrors(out), 0);
            mda_SetCurModel(m);
        }
    }
}

TEST_F(KindsWriterTest, ModelerLinesTravelInOrderAndOnlyTheLastEndsTheData) {
    const int m = NewDxfModel();
    Add<dxf_region>(m, DXF_REGION_TF, [&](dxf_region* r, void* e) {
        // Only the third line ends with a newline, and the comparison after reading expects just
        // that: the first two come back without one.
        r->numline = 3;
        KindsWriterTest::Alloc(e, 3, r->text);
        std::strcpy(r->text[0], "400 0 1 0");
        std::strcpy(r->text[1], "16 ASM-BODY 1.0");
        std::strcpy(r->text[2], "End-of-ACIS-data\n");
    });
    Add<dxf_body>(m, DXF_BODY_TF, [&](dxf_body*, void*) {});
    for (int version : {12, 2000}) {
        SCOPED_TRACE(version);
        const std::string out = tmp_ + "/region.dxf";
        mpm_ClearStack(0);
        // At release 12 the region and body are left out with a message, but the write still
        // returns 0; leaving out a kind the release lacks is no failure.
        ASSERT_EQ(Format(m, out, version, 2), 0);
        EXPECT_EQ(Posted(DNFF_VERSION_13_ENTITY_FOUND), version < 13);
        const int b = NewDxfModel();
        Listen listen;
        ASSERT_EQ(Parse(b, out), 0);
        if (version < 13) {
            EXPECT_EQ(KindCount(b, DXF_REGION_TFI), 0);
        } else {
            const auto r = ReadOnly<dxf_region>(b, DXF_REGION_TFI);
            ASSERT_EQ(r.numline, 3);
            EXPECT_STREQ(r.text[0], "400 0 1 0");
            EXPECT_STREQ(r.text[1], "16 ASM-BODY 1.0");
            EXPECT_STREQ(r.text[2], "End-of-ACIS-data\n");
            // A body of no lines is written without data and read as one, not as missing data.
            const auto body = ReadOnly<dxf_body>(b, DXF_BODY_TFI);
            EXPECT_EQ(body.numline, 0);
            EXPECT_EQ(body.text, nullptr);
            EXPECT_FALSE(Listen::Said("Data is incomplete"));
            EXPECT_EQ(PeerAuditErrors(out), 0);
        }
        mda_SetCurModel(m);
    }
}

TEST_F(KindsWriterTest, AGroupListsOnlyTheMembersTheDrawingReceived) {
    const int m = NewDxfModel();
    const double a[3] = {0, 0, 0}, b[3] = {1, 1, 0}, z[3] = {0, 0, 1};
    MDA_PTR line = 0;
    ASSERT_EQ(dxcr_Line(0, 0, a, b, z, 0, m, &line), 0);
    // A hatch is not written at release 13: a group naming it lists the line alone.
    const MDA_PTR hatch = Add<dxf_hatch>(m, DXF_HATCH_TF, [&](dxf_hatch* h, void* e) {
        PolylineHatch(h, e, {0, 0, 0, 0});
    });
    Add<dxf_group_object>(m, DXF_GROUP_OBJECT_TF, [&](dxf_group_object* g, void* e) {
        std::strcpy(g->name, "BOTH");
        std::strcpy(g->description, "a line and a hatch");
        g->select_flag = 1;
        g->num_ent = 2;
        KindsWriterTest::Alloc(e, 2, g->group_ent);
        g->group_ent[0] = line;
        g->group_ent[1] = hatch;
    });
    // A member that did not go into the file must not be listed, as no entity there would answer
    // to it. The hatch, type 335, appears as its number and sorts before LINE because digits come
    // before letters.
    for (auto [version, members] : {std::pair{13, "LINE"}, std::pair{2000, "335,LINE"}}) {
        SCOPED_TRACE(version);
        const std::string out = tmp_ + "/group.dxf";
        ASSERT_EQ(Format(m, out, version, 2), 0);
        EXPECT_EQ(PeerAuditErrors(out), 0);
        const int r = NewDxfModel();
        ASSERT_EQ(Parse(r, out), 0);
        const std::vector<std::string> seen = KindsDump(r, true).Lines();
        const std::string expected =
            std::string("GROUP BOTH desc=a line and a hatch members=") + members;
        EXPECT_NE(std::find(seen.begin(), seen.end(), expected), seen.end());
        mda_SetCurModel(m);
    }
}

}  // namespace
