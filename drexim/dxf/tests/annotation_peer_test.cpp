// Texts, attributes, polylines, dimensions, dimension styles and the VPORT and VIEW tables
// against the peer: the peer's files read into neutral models that match its view, written back
// at each release and kind so that the peer reads them clean and alike, and text -> binary ->
// text losing nothing.
#include <algorithm>
#include <cstring>
#include <map>
#include <numbers>
#include <regex>

#include "dxf/dnff.h"
#include "dxf/dnfp.h"
#include "dxf_model_fixture.h"
#include "peer_lines.h"

namespace {

using peer::Ang;
using peer::Num;
using peer::Pt;
using peer::Pt2;

// Works on its own copy of the string. The cast to unsigned char matters because std::toupper is
// undefined for negative values, which a plain char can hold for bytes above 127.
std::string Upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// The neutral model in the peer script's canonical lines.
class AnnotationDump {
  public:
    // Only stores the model number; nothing is read from the model until Lines runs.
    explicit AnnotationDump(int model) : model_(model) {}

    // Builds the dump in two passes: first it learns which block owns each attribute definition,
    // then it visits the entities kind by kind and lets Entity print them. Lines are added to
    // out_, which is not cleared, so a second call on the same object would return the first
    // call's lines again as well. The tests make a fresh dump for each model.
    std::vector<std::string> Lines() {
        // The lock calls below name no model, so the model is made current before the first entity
        // is read.
        mda_SetCurModel(model_);
        // Entities are visited by kind and not block by block, so an attribute definition met in
        // the second pass has to find its owner here.
        std::map<MDA_PTR, std::string> attdef_block;
        Each(DXF_BLOCK_TFI, [&](MDA_PTR, void* e) {
            auto* b = static_cast<dxf_block*>(e);
            for (int i = 0; i < b->num_attr; ++i) attdef_block[b->att_def[i]] = Upper(b->bname);
        });
        for (int tfi = 0; tfi < dxfi_kKinds; ++tfi)
            Each(tfi, [&](MDA_PTR p, void* e) {
                // A definition that no block lists gets an empty name, which makes Entity drop it.
                const auto it = attdef_block.find(p);
                Entity(e, it == attdef_block.end() ? "" : it->second);
            });
        // The walk yields lines by kind and list position, an order that follows how the model was
        // built. Sorting lets two dumps be compared as plain vectors.
        std::sort(out_.begin(), out_.end());
        return out_;
    }

  private:
    // Calls f with the pointer and the locked record of each entity of one kind. The assertion
    // inside returns from this function alone, so after a failed lock the test is marked failed
    // but the dump goes on with the next kind.
    template <class F>
    void Each(int tfi, F f) {
        MDA_ENTITY_LIST* lists = mda__Model[model_].entity_lists;
        if (lists->counts[tfi] <= 0) return;
        // The walk runs on a cursor kept in the model's list, so it is put back to the head first;
        // otherwise an earlier walk's position could carry over.
        lists->cursors[tfi] = lists->heads[tfi];
        // All pointers are gathered before the first callback. The callback may lock further
        // entities, as an insert does for its attributes, and by then the list's shared cursor is
        // no longer in use.
        std::vector<MDA_PTR> all;
        for (MDA_PTR p = 0; mda_CycleEntityList(lists, tfi, &p) == 0;) all.push_back(p);
        for (MDA_PTR q : all) {
            void* e = nullptr;
            ASSERT_EQ(mda_LockEntity(0, q, &e), 0);
            f(q, e);
            mda_UnlockEntity(0, q);
        }
    }
    // Copies the record byte by byte and unlocks it before returning, so the caller has nothing to
    // release. The copy is shallow: a pointer member still refers to the entity's own storage. T
    // must match the entity's real kind, since sizeof(T) bytes are copied unchecked.
    template <class T>
    static T Read(MDA_PTR p) {
        void* e = nullptr;
        mda_LockEntity(0, p, &e);
        T copy;
        std::memcpy(static_cast<void*>(&copy), e, sizeof(T));
        mda_UnlockEntity(0, p);
        return copy;
    }
    // An empty style name prints as STANDARD, so a text that names the default style and one that
    // leaves it out compare as equal.
    static std::string Style(const char* name) {
        return name[0] == '\0' ? "STANDARD" : Upper(name);
    }
    // A vertex width of zero falls back to the width of the whole polyline: w=0 with cw=0.5 prints
    // 0.5, while w=0.2 with cw=0.5 prints 0.2.
    static std::string Width(double w, double cw) { return Num(w != 0.0 ? w : cw); }

    // Prints table records, told apart by the low 16 bits of TF. Dimension styles other than DIMS
    // and viewports other than TOP are left out, so a difference in those does not show in the
    // dump.
    void Tables(int type, void* e) {
        if (type == 10001) {
            const int form = static_cast<int>(dxfi__Header(e)->TF & 0xffff);
            if (form == 9) {
                auto* d = static_cast<dxf_dimension_style_table_data*>(e);
                if (Upper(d->entry_name) != "DIMS") return;
                out_.push_back("DIMSTYLE DIMS txt=" + Num(d->dimtxt) + " asz=" + Num(d->dimasz) +
                               " exe=" + Num(d->dimexe) + " scale=" + Num(d->dimscale) +
                               " dec=" + std::to_string(d->dimdec) + " tad=" + std::to_string(d->dimtad));
            } else if (form == 6) {
                auto* v = static_cast<dxf_view_port_table_data*>(e);
                if (Upper(v->entry_name) != "TOP") return;
                // The twist is held in radians and printed in degrees, so pi/2 becomes 90. The
                // snap angle goes to Ang without a conversion here.
                out_.push_back("VPORT TOP center=" + Pt2(v->xycenter) + " height=" + Num(v->height) +
                               " snap=" + Ang(v->snap_ang) + " twist=" + Num(v->twist * 180.0 / std::numbers::pi));
            } else if (form == 4) {
                // Unlike the two tables above, views are not filtered by name: each one gives a
                // line.
                auto* v = static_cast<dxf_view_table_data*>(e);
                out_.push_back("VIEW " + Upper(v->entry_name) + " center=" + Pt2(v->xycenter) +
                               " height=" + Num(v->height) + " width=" + Num(v->width) +
                               " dir=" + Pt(v->xyzdir));
            }
        }
    }

    // Prints one entity, or nothing for kinds without a case. TF packs the type in its high 16
    // bits and the form in the low ones: 0x01320001 is type 306, form 1. The block name is used
    // for attribute definitions alone.
    void Entity(void* e, const std::string& block) {
        const int type = static_cast<int>(dxfi__Header(e)->TF >> 16);
        if (type == 10001) return Tables(type, e);
        if (type < 300 || type > 400) return;
        const DXF_HDR& h = dxfi__Entity(e)->dxfhdr;
        const bool attdef = type == 400;
        // Entities inside blocks are skipped, with one exception: an attribute definition is
        // printed just when a block owns it. Its own block_flag is not consulted.
        if (attdef ? block.empty() : h.block_flag != 0) return;
        const std::string where = attdef ? block : "MS";
        // The part shared by all entity lines, with %s held open for the kind. For a text on layer
        // walls the line begins "ENT MS TEXT layer=WALLS".
        std::string head = "ENT " + where + " %s layer=" + Upper(h.lay_name) +
                           " thick=" + Num(h.thickness);
        auto kind = [&](const char* k) { return std::regex_replace(head, std::regex("%s"), k); };
        switch (type) {
            case 306: {
                auto* t = static_cast<dxf_text*>(e);
                // The alignment point counts as soon as either justification is nonzero. With both
                // at 0 a dash is printed, so whatever the unused field holds cannot cause a
                // mismatch.
                const bool aligned = t->hjust != 0 || t->vjust != 0;
                out_.push_back(kind("TEXT") + " " + t->text + " " + Pt(t->xyzloc) + " h=" + Num(t->height) +
                               " rot=" + Ang(t->rang) + " w=" + Num(t->xscale) + " obl=" + Ang(t->oang) +
                               " style=" + Style(t->tstyle) + " j=" + std::to_string(t->hjust) + "," +
                               std::to_string(t->vjust) + " aln=" + (aligned ? Pt2(t->xyzaln) : "-"));
                break;
            }
            case 316: {
                auto* t = static_cast<dxf_mtext*>(e);
                // The text is a pointer here and may be null, which prints as an empty string.
                out_.push_back(kind("MTEXT") + " " + (t->text ? t->text : "") + " " + Pt(t->xyzloc) +
                               " h=" + Num(t->height) + " w=" + Num(t->width) +
                               " att=" + std::to_string(t->attpnt) + " style=" + Style(t->style));
                break;
            }
            case 400: {
                auto* a = static_cast<dxf_attribute_definition*>(e);
                out_.push_back(kind("ATTDEF") + " " + a->tag + " prompt=" + a->prompt +
                               " default=" + a->text + " " + Pt(a->txtstr) + " h=" + Num(a->height) +
                               " rot=" + Ang(a->rang));
                break;
            }
            case 308: {
                // An insert gives one line for itself and one for each attribute. The attributes
                // are read through the insert because their lines carry the name of the inserted
                // block.
                auto* i = static_cast<dxf_insert*>(e);
                const std::string name = Upper(i->name);
                out_.push_back(kind("INSERT") + " " + name + " " + Pt(i->xyzloc) +
                               " attribs=" + std::to_string(i->num_attr));
                for (int k = 0; k < i->num_attr; ++k) {
                    const auto a = Read<dxf_attribute_instance>(i->att_inst[k]);
                    out_.push_back("ATTRIB " + name + " " + a.tag + "=" + a.text + " " + Pt(a.txtstr) +
                                   " h=" + Num(a.height) + " rot=" + Ang(a.rang));
                }
                break;
            }
            case 309:
            case 325:
            case 330:
            case 331:
                // These four kinds share the leading layout of dxf_polyline_base1, so one function
                // prints them all and uses the type to choose the form.
                Polyline(type, static_cast<dxf_polyline_base1*>(e), kind);
                break;
            case 334: {
                // Printed under the same PLINE2D label and in the same layout as type 309 in
                // Polyline, so a light-weight polyline and its POLYLINE equivalent give equal
                // lines. A change to the layout here must be made there too.
                auto* l = static_cast<dxf_lwpolyline*>(e);
                // Either bit of 0x201 marks the polyline closed: 0x200 and 0x001 both print
                // closed=1, while 0x080 prints closed=0.
                std::string s = kind("PLINE2D") + " elev=" + Num(l->elev) +
                                " closed=" + std::to_string((l->pflag & 0x201) != 0 ? 1 : 0) +
                                " cw=" + Num(l->cwidth);
                for (int i = 0; i < l->npoints; ++i)
                    s += " (" + Num(l->points[i][0]) + "," + Num(l->points[i][1]) + " b" + Num(l->bulge[i]) +
                         " w" + Width(l->widths[i][0], l->cwidth) + "," + Width(l->widths[i][1], l->cwidth) + ")";
                out_.push_back(s);
                break;
            }
            case 312: {
                auto* d = static_cast<dxf_dimension*>(e);
                // The low four bits hold the dimension's kind and the higher ones are flags, so 33
                // and 161 both print type=1. The block shows just as yes or no, which lets two
                // files name it differently. Missing or empty text prints as <>, the mark for the
                // measured value.
                out_.push_back(kind("DIMENSION") + " type=" + std::to_string(d->dimtyp & 15) +
                               " style=" + Upper(d->dimstyle) + " block=" + (d->bname[0] ? "yes" : "no") +
                               " def=" + Pt(d->xyzdef) + " mid=" + Pt(d->xyzmdp) + " p13=" + Pt(d->xyzdf1) +
                               " p14=" + Pt(d->xyzdf2) + " p15=" + Pt(d->xyzdf3) + " rot=" + Ang(d->rotang) +
                               " text=" + (d->dimtxt && d->dimtxt[0] ? d->dimtxt : "<>"));
                break;
            }
            default:
                break;
        }
    }

    // Appends one line for the whole polyline, reading its vertices through the pointers in
    // p->vertex. kind is the caller's lambda that fills the entity type into the shared line head.
    template <class K>
    void Polyline(int type, const dxf_polyline_base1* p, K kind) {
        std::string s;
        if (type == 309) {
            // The elevation is the z of the polyline's own location. closed_flag1 is printed as
            // stored, so it agrees with the light-weight form when it holds 0 or 1.
            s = kind("PLINE2D") + " elev=" + Num(p->xyzloc[2]) + " closed=" + std::to_string(p->closed_flag1) +
                " cw=" + Num(p->dswidth);
            for (int i = 0; i < p->num_vtx; ++i) {
                const auto v = Read<dxf_vertex>(p->vertex[i]);
                s += " (" + Num(v.xyzloc[0]) + "," + Num(v.xyzloc[1]) + " b" + Num(v.bulge) + " w" +
                     Width(v.vdswidth, p->dswidth) + "," + Width(v.vdewidth, p->dswidth) + ")";
            }
        } else {
            const char* mode = type == 325 ? "PLINE3D" : type == 330 ? "PLINEMESH" : "PLINEFACES";
            s = kind(mode);
            // The two mesh counts are printed for meshes and face sets but not for 3D polylines.
            if (type != 325) s += " m=" + std::to_string(p->mmcnt) + " n=" + std::to_string(p->mncnt);
            s += " closed=" + std::to_string(p->closed_flag1);
            for (int i = 0; i < p->num_vtx; ++i) {
                const auto v = Read<dxf_vertex>(p->vertex[i]);
                s += " " + Pt(v.xyzloc);
                // In a polyface mesh, flag 128 without 64 marks a record that lists a face's
                // vertex numbers, while 192 (128 + 64) marks a plain position. So 128 adds a part
                // such as f1,2,3,4 and 192 adds nothing. The numbers keep their sign, which in DXF
                // tells whether an edge is visible.
                if ((v.vflag & 128) && !(v.vflag & 64))
                    s += "f" + std::to_string(v.face_mesh[0]) + "," + std::to_string(v.face_mesh[1]) + "," +
                         std::to_string(v.face_mesh[2]) + "," + std::to_string(v.face_mesh[3]);
            }
        }
        out_.push_back(s);
    }

    int model_;
    std::vector<std::string> out_;
};

// The peer's views of the files, and their audits' error counts, from one run of the peer.
struct PeerViews {
    // Both vectors run parallel to the list of files passed in: index k belongs to files[k].
    std::vector<std::vector<std::string>> views;
    std::vector<int> audits;
};
// Reads the peer's output as a stream: a FILE line opens a new view, and the lines after it belong
// to that view until the next FILE. SKIP lines are dropped.
PeerViews PeerViewsOf(const std::vector<std::string>& files) {
    std::string args = "dump";
    for (const std::string& f : files) args += " " + f;
    PeerViews out;
    for (auto& l : peer::Lines(peer::Script("annotation_peer.py", args))) {
        if (l.rfind("FILE ", 0) == 0) {
            out.views.emplace_back();
            // The count starts at -1, so a file for which the peer prints no AUDIT line is not
            // mistaken for one with 0 errors.
            out.audits.push_back(-1);
        } else if (out.views.empty()) {
            // Without an open view there is no back() to append to, so a stray line is reported as
            // a failure and otherwise ignored.
            ADD_FAILURE() << "peer line before its file: " << l;
        } else if (l.rfind("AUDIT ", 0) == 0) {
            // The prefix "AUDIT " is six characters long, so "AUDIT 3" yields 3.
            out.audits.back() = std::stoi(l.substr(6));
        } else if (l.rfind("SKIP", 0) != 0) {
            out.views.back().push_back(l);
        }
    }
    EXPECT_EQ(out.views.size(), files.size());
    // After a wrong count has been reported, both vectors are brought to the number of files, so
    // callers can index them by file. A missing file then shows as an empty view with count -1.
    out.views.resize(files.size()), out.audits.resize(files.size(), -1);
    return out;
}

// Cuts the part such as " dec=2" out of each line. It has to be applied to both sides of a
// comparison, or the dimension style lines would differ.
void NoDimdec(std::vector<std::string>& lines) {
    for (auto& l : lines) l = std::regex_replace(l, std::regex(" dec=\\d+"), "");
}

class AnnotationTest : public DxfModelTest {
  protected:
    // The name carries release and kind, as in annotation_R12_bin.dxf. A file already at that path
    // is reused, which saves a run of the peer.
    std::string Fixture(const char* version, bool binary) {
        const std::string f = tmp_ + "/annotation_" + version + (binary ? "_bin" : "") + ".dxf";
        if (!std::filesystem::exists(f))
            peer::Script("annotation_peer.py", "make " + f + " " + version + (binary ? " bin" : ""));
        return f;
    }
    KXX_CODE Parse(int model, const std::string& file) {
        return dxfi_ParseFile(0, model, file.c_str(), nullptr);
    }
    // Release and kind are set on the model itself and stay there after the write. In these tests
    // type 2 is text and type 3 is binary. The overwrite option lets a later write reuse the same
    // path.
    KXX_CODE Format(int model, const std::string& file, int version, int type) {
        dxfi__ModelInfo(model)->version = version;
        dxfi__ModelInfo(model)->file_type = type;
        return dxfi_FormatFile(DXFI_FORMAT_OVERWRITE, model, file.c_str(), nullptr);
    }
};

TEST_F(AnnotationTest, PeerFilesReadIntoModelsMatchingThePeersView) {
    std::vector<std::string> files;
    for (const char* version : {"R12", "R2000"})
        for (bool binary : {false, true}) files.push_back(Fixture(version, binary));
    const PeerViews views = PeerViewsOf(files);
    for (std::size_t k = 0; k < files.size(); ++k) {
        // Follows the order in which the files were pushed: R12 text, R12 binary, R2000 text,
        // R2000 binary, so indexes 0 and 1 are R12.
        const char* version = k < 2 ? "R12" : "R2000";
        SCOPED_TRACE(files[k]);
        const std::string& f = files[k];
        const int m = NewDxfModel();
        ASSERT_EQ(Parse(m, f), 0);
        std::vector<std::string> peer = views.views[k], read = AnnotationDump(m).Lines();
        // Guards against an empty match: two dumps with no lines would compare as equal.
        ASSERT_GT(peer.size(), 15u);
        // Release 12 files hold no DIMDEC: each side has its own default.
        if (version[1] == '1') NoDimdec(peer), NoDimdec(read);
        EXPECT_EQ(read, peer);
    }
}

TEST_F(AnnotationTest, ModelsWrittenAtEachReleaseAndKindReadByThePeerCleanAndAlike) {
    const std::string source = Fixture("R2000", false);
    const int m = NewDxfModel();
    ASSERT_EQ(Parse(m, source), 0);
    struct Written {
        int version, type;
    };
    std::vector<Written> written;
    // The source goes first, so its view serves as the expected result and written[k] belongs to
    // views[k + 1].
    std::vector<std::string> files = {source};
    for (int version : {12, 13, 14, 2000})
        for (int type : {2, 3}) {
            written.push_back({version, type});
            files.push_back(tmp_ + "/written_" + std::to_string(version) + "_" +
                            std::to_string(type) + ".dxf");
            // One model is written eight times, four releases by two kinds, without being parsed
            // again. A writer that altered the model's content would therefore show up in the
            // later files.
            ASSERT_EQ(Format(m, files.back(), version, type), 0);
        }
    // One run of the peer reads them all: it starts slowly.
    const PeerViews views = PeerViewsOf(files);
    const std::vector<std::string>& peer = views.views[0];
    for (std::size_t k = 0; k < written.size(); ++k) {
        const int version = written[k].version, type = written[k].type;
        SCOPED_TRACE("release " + std::to_string(version) + " type " + std::to_string(type));
        std::vector<std::string> seen = views.views[k + 1], expected = peer;
        // Also fails for -1, when the peer gave no audit result for the file.
        EXPECT_EQ(views.audits[k + 1], 0);
        if (version == 12) {
            // Release 12 holds no MTEXT (left out with the writer's message) and no DIMDEC;
            // its light-weight polylines come as POLYLINEs, which read alike.
            std::erase_if(expected,
                          [](const std::string& l) { return l.find(" MTEXT ") != l.npos; });
            NoDimdec(seen), NoDimdec(expected);
        }
        EXPECT_EQ(seen, expected);
    }
}

TEST_F(AnnotationTest, TextToBinaryToTextLosesNothing) {
    for (const char* version : {"R12", "R2000"}) {
        SCOPED_TRACE(version);
        const int a = NewDxfModel();
        ASSERT_EQ(Parse(a, Fixture(version, false)), 0);
        // Taken from the parsed model so that both writes keep the release of the source file.
        const int release = dxfi__ModelInfo(a)->version;
        const std::string bin = tmp_ + "/tbt.bin.dxf", text = tmp_ + "/tbt.dxf";
        ASSERT_EQ(Format(a, bin, release, 3), 0);
        // Each stage is read into a new model, so nothing left from the earlier one can hide a
        // loss.
        const int b = NewDxfModel();
        ASSERT_EQ(Parse(b, bin), 0);
        ASSERT_EQ(Format(b, text, release, 2), 0);
        const int c = NewDxfModel();
        ASSERT_EQ(Parse(c, text), 0);
        EXPECT_EQ(AnnotationDump(c).Lines(), AnnotationDump(a).Lines());
        // The counts reach records the dump passes over, such as dimension styles other than DIMS
        // and viewports other than TOP.
        for (int tfi : {DXF_TEXT_TFI, DXF_MTEXT_TFI, DXF_VERTEX_TFI, DXF_ATTRIBUTE_INSTANCE_TFI,
                        DXF_ATTRIBUTE_DEFINITION_TFI, DXF_DIMENSION_TFI, DXF_LWPOLYLINE_TFI,
                        DXF_POLYFACE_MESH_TFI, DXF_DIMENSION_STYLE_TABLE_DATA_TFI,
                        DXF_VIEW_PORT_TABLE_DATA_TFI, DXF_VIEW_TABLE_DATA_TFI})
            EXPECT_EQ(KindCount(c, tfi), KindCount(a, tfi)) << tfi;
    }
}

}  // namespace
