// The reader and writer against the peer: files the peer writes read into neutral models that
// match the peer's view; models written at each release and kind read back by the peer, clean
// and with the same content; file -> model -> file -> model equal; bad input refused.
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <numbers>
#include <utility>
#include <sstream>

#include "dxf/dnff.h"
#include "dxf/dnfp.h"
#include "dxf/dxcr.h"
#include "dxf_model_fixture.h"
#include "vlk_test_paths.h"

namespace {

// Collects all that the command prints until it closes its end. The exit status is dropped and a
// command that cannot be started gives an empty string, so callers learn of a failure only from
// the text.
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
// Error output is joined to the normal output, so the complaint of a failing script turns up among
// the compared lines instead of being lost. The shell splits args at blanks, so the file names in
// it must hold none.
std::string Peer(const std::string& args) {
    return Run(std::string(DXF_PYTHON) + " " + kDxfTestDir + "/dxfrw_peer.py " + args + " 2>&1");
}
// The line ends are dropped. A last line without one still counts, and a text that ends with one
// gives no empty line after it.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
}
std::string Num(double v) {
    char b[64];
    std::snprintf(b, sizeof b, "%.4f", v);
    // A small negative value such as -0.00001 rounds to "-0.0000". It is written without its sign,
    // so that two zeros with different signs compare equal as text.
    return std::string(b) == "-0.0000" ? "0.0000" : b;
}
std::string Pt(const double* p) {
    return "(" + Num(p[0]) + "," + Num(p[1]) + "," + Num(p[2]) + ")";
}
std::string Upper(std::string s) {
    // toupper takes only values of unsigned char and EOF. The cast keeps a byte above 127 from
    // arriving as a negative number.
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}
// The neutral model in the peer's canonical lines.
class ModelDump {
  public:
    // The lines gather in out_, which is not emptied at the start of Lines, so one ModelDump
    // serves one call. The tests make a new one for each dump.
    explicit ModelDump(int model) : model_(model) {}

    std::vector<std::string> Lines() {
        // Lines leaves the dumped model current. A test that dumps several models and then uses a
        // call without a model argument must set the current one again.
        mda_SetCurModel(model_);
        // Names the block that each entity belongs to. It must be complete before the entities are
        // walked at the end, which is why the blocks come first. An entity not found here is
        // printed under MS.
        std::map<MDA_PTR, std::string> where;
        Each(DXF_BLOCK_TFI, [&](MDA_PTR, void* e) {
            auto* b = static_cast<dxf_block*>(e);
            // A block whose name starts with an asterisk gets no line and does not enter its
            // entities in the map, so they come out as MS, like entities that no block holds.
            if (b->bname[0] == '*') return;
            out_.push_back("BLOCK " + Upper(b->bname) + " base=" + Pt(b->xyzloc));
            for (int i = 0; i < b->num_ent; ++i) where[b->ent_ptr[i]] = Upper(b->bname);
        });
        const dxf_header* h = dxfi__ModelInfo(model_)->hdr_addr;
        MDA_PTR hp = dxfi__ModelInfo(model_)->hdr_ptr;
        // The header is read through its handle, under a lock taken for the purpose. A model
        // without the handle gives no HDR lines, which then shows as a difference from the peer's
        // view.
        if (hp != 0) {
            void* e = nullptr;
            mda_LockEntity(0, hp, &e);
            h = static_cast<dxf_header*>(e);
            out_.push_back("HDR INSBASE " + Pt(h->insbase));
            out_.push_back("HDR LTSCALE " + Num(h->ltscale));
            out_.push_back("HDR ANGBASE " + Num(h->angbase));
            out_.push_back("HDR PDMODE " + std::to_string(h->pdmode));
            out_.push_back("HDR CLAYER " + Upper(h->clayer));
            mda_UnlockEntity(0, hp);
        }
        Each(DXF_LAYER_TABLE_DATA_TFI, [&](MDA_PTR, void* e) {
            auto* l = static_cast<dxf_layer_table_data*>(e);
            std::string lt = l->line_type;
            // A valid handle to a line type entry wins over the name stored in the layer. The
            // stored name is used when the handle is zero or does not point to an entity.
            if (l->linetypeobjhandle != 0 && mda_IsValidDbptr(l->linetypeobjhandle))
                lt = Read<dxf_line_type_table_data>(l->linetypeobjhandle).entry_name;
            out_.push_back("LAYER " + Upper(l->entry_name) + " color=" + std::to_string(l->color_num) +
                           " ltype=" + Upper(lt));
        });
        Each(DXF_LINE_TYPE_TABLE_DATA_TFI, [&](MDA_PTR, void* e) {
            auto* l = static_cast<dxf_line_type_table_data*>(e);
            const std::string name = Upper(l->entry_name);
            // These two stand for "take it from the layer" and "take it from the block". They are
            // no patterns of their own, so they are not compared.
            if (name == "BYLAYER" || name == "BYBLOCK") return;
            std::string dashes;
            // The comma goes in front of every dash but the first: 0.5 and -0.25 give
            // "0.5000,-0.2500".
            for (int i = 0; i < l->num_shapes; ++i)
                dashes += (i ? "," : "") + Num(l->shape[i].val);
            out_.push_back("LTYPE " + name + " len=" + Num(l->pattern_len) + " dashes=" + dashes);
        });
        Each(DXF_TEXT_STYLE_TABLE_DATA_TFI, [&](MDA_PTR, void* e) {
            auto* s = static_cast<dxf_text_style_table_data*>(e);
            if (s->entry_name[0] == '\0') return;
            out_.push_back("STYLE " + Upper(s->entry_name) + " font=" + s->prim_font +
                           " width=" + Num(s->width) + " oblique=" + Num(s->oblique_ang));
        });
        Each(DXF_APPLICATION_TABLE_DATA_TFI, [&](MDA_PTR, void* e) {
            out_.push_back("APPID " + Upper(static_cast<dxf_application_table_data*>(e)->entry_name));
        });
        // The entity kinds are walked as one run of numbers from the line to the extended xline.
        // Kinds in that run that Entity has no name for drop out there without a line.
        for (int tfi = DXF_LINE_TFI; tfi <= DXF_XLINE_EXT_TFI; ++tfi)
            Each(tfi, [&](MDA_PTR p, void* e) { Entity(p, e, where.count(p) ? where[p] : "MS"); });
        // Sorting makes the result independent of the order of kinds, tables and handles in the
        // store, so that two models, or a model and the peer, can be compared line by line.
        std::sort(out_.begin(), out_.end());
        return out_;
    }

  private:
    // Calls f with the handle and the locked record of each entity of one kind. All handles are
    // collected before the first call, because the list has a single cursor that f might move. The
    // record is unlocked once f returns, so f must copy what it wants to keep.
    template <class F>
    void Each(int tfi, F f) {
        MDA_ENTITY_LIST* lists = mda__Model[model_].entity_lists;
        if (lists->counts[tfi] <= 0) return;
        // Cycling goes on from wherever the cursor was left, so it is set back to the head first.
        // Without this a second walk could start in the middle or at the end.
        lists->cursors[tfi] = lists->heads[tfi];
        MDA_PTR p = 0;
        std::vector<MDA_PTR> all;
        while (mda_CycleEntityList(lists, tfi, &p) == 0) all.push_back(p);
        for (MDA_PTR q : all) {
            void* e = nullptr;
            // A failed ASSERT_EQ returns from this function alone, and the dump goes on with the
            // next kind. The macro also needs the function to return void.
            ASSERT_EQ(mda_LockEntity(0, q, &e), 0);
            f(q, e);
            mda_UnlockEntity(0, q);
        }
    }
    template <class T>
    static T Read(MDA_PTR p) {
        // Copies the record out, so the result can be used after the unlock. T must be the record
        // type of the entity, as nothing here checks it, and pointers inside the copy still lead
        // to the store's memory.
        void* e = nullptr;
        mda_LockEntity(0, p, &e);
        T copy;
        std::memcpy(static_cast<void*>(&copy), e, sizeof(T));
        mda_UnlockEntity(0, p);
        return copy;
    }

    void Entity(MDA_PTR, void* e, const std::string& where) {
        // The upper 16 bits of TF are the type number, which the names and the switch go by. The
        // lower bits are not looked at, so forms of a kind that differ only there are printed
        // alike.
        const int type = static_cast<int>(dxfi__Header(e)->TF >> 16);
        const DXF_HDR& h = dxfi__Entity(e)->dxfhdr;
        static const std::map<int, const char*> kNames = {
            {300, "LINE"}, {301, "POINT"}, {302, "CIRCLE"}, {303, "ARC"},     {304, "TRACE"},
            {305, "SOLID"}, {308, "INSERT"}, {311, "3DFACE"}, {313, "ELLIPSE"}};
        auto it = kNames.find(type);
        // A kind without a name is left out of the dump together with its extended data, since the
        // return comes before both are written.
        if (it == kNames.end()) return;
        std::string s = "ENT " + where + " " + it->second + " layer=" + Upper(h.lay_name) +
                        " color=" + std::to_string(h.color) + " thick=" + Num(h.thickness) + " ";
        switch (type) {
            case 300: {
                auto* l = static_cast<dxf_line*>(e);
                s += Pt(l->xyzstr) + " " + Pt(l->xyzend);
                break;
            }
            case 301:
                s += Pt(static_cast<dxf_point*>(e)->xyzloc);
                break;
            case 302: {
                auto* c = static_cast<dxf_circle*>(e);
                s += Pt(c->xyzloc) + " " + Num(c->radius);
                break;
            }
            case 303: {
                auto* a = static_cast<dxf_arc*>(e);
                s += Pt(a->xyzloc) + " " + Num(a->radius) + " " + Num(a->sang) + " " + Num(a->eang);
                break;
            }
            case 304:
            case 305:
            case 311: {
                auto* f = static_cast<dxf_3dface*>(e);  // the corners lie alike in all three
                s += Pt(f->xyz1) + " " + Pt(f->xyz2) + " " + Pt(f->xyz3) + " " + Pt(f->xyz4);
                // The number of a 3DFACE is the only one of the three that has this flag compared.
                // Traces and solids stop after the fourth corner.
                if (type == 311) s += " inv=" + std::to_string(f->iveflg);
                break;
            }
            case 308: {
                auto* i = static_cast<dxf_insert*>(e);
                s += Upper(i->name) + " " + Pt(i->xyzloc) + " " + Num(i->xscale) + " " +
                     Num(i->yscale) + " " + Num(i->zscale) + " " + Num(i->rang);
                break;
            }
            case 313: {
                auto* l = static_cast<dxf_ellipse*>(e);
                s += Pt(l->center) + " " + Pt(l->majaxis) + " " + Num(l->minlen) + " " +
                     Num(l->strparm) + " " + Num(l->endparm);
                break;
            }
        }
        out_.push_back(s);
        const DXF_XED& x = dxfi__Entity(e)->dxfxed;
        for (int a = 0; a < x.napps; ++a) {
            // Only the data of this one application is compared. What other applications attached
            // to the entity goes unseen by the dump.
            if (std::string(x.appxdata[a].appid) != "PEERAPP") continue;
            std::string items;
            for (int g = 0; g < x.appxdata[a].ngroups; ++g) {
                const DXF_XDATA& d = x.appxdata[a].xdata[g];
                // Each group is written as its code, a colon and its value in the form the code
                // calls for: a 1000 group "abc" followed by a 1070 group 5 gives "1000:abc
                // 1070:5". A code that is none of these four is shown without a value.
                items += (g ? " " : "") + std::to_string(d.gc) + ":";
                if (d.gc == 1000) items += d.gc_data.tval;
                if (d.gc == 1040) items += Num(d.gc_data.fval);
                if (d.gc == 1070) items += std::to_string(d.gc_data.ival);
                if (d.gc == 1010) items += Pt(d.gc_data.pnt);
            }
            out_.push_back(std::string("XDATA ") + it->second + " PEERAPP " + items);
        }
    }

    int model_;
    std::vector<std::string> out_;
};

// The peer's view without what no reader maps here, and without the audit line.
std::vector<std::string> PeerView(const std::string& file) {
    // The lines keep the order in which the script prints them. ModelDump sorts its own, so the
    // two are equal only if the script prints in the same byte order.
    std::vector<std::string> out;
    // The peer makes its own arrow blocks ("_...") when it takes up a release 13 or 14 file.
    for (auto& l : Lines(Peer("dump " + file)))
        if (l.rfind("SKIP", 0) != 0 && l.rfind("AUDIT", 0) != 0 && l.rfind("BLOCK _", 0) != 0 &&
            l.rfind("ENT _", 0) != 0)
            out.push_back(l);
    return out;
}
// Returns the number behind "AUDIT ", so "AUDIT 0" gives 0. Without such a line the answer is -1,
// so a script that broke off is not mistaken for a file without errors.
int PeerAuditErrors(const std::string& file) {
    for (auto& l : Lines(Peer("dump " + file)))
        if (l.rfind("AUDIT ", 0) == 0) return std::stoi(l.substr(6));
    return -1;
}

class ReaderWriterTest : public DxfModelTest {
  protected:
    // The peer makes each file the first time a test asks for it, and later calls in the same
    // folder reuse it. The output of the script is not looked at here; if it made no file, the
    // read that follows fails.
    std::string Fixture(const char* version, bool binary) {
        const std::string f = tmp_ + "/peer_" + version + (binary ? "_bin" : "") + ".dxf";
        if (!std::filesystem::exists(f)) Peer("make " + f + " " + version + (binary ? " bin" : ""));
        return f;
    }
    KXX_CODE Parse(int model, const std::string& file) {
        return dxfi_ParseFile(0, model, file.c_str(), nullptr);
    }
    // Sets release and kind in the model's record and leaves them there after the write. A test
    // that needs the version the model was read with must take it before calling this. In the
    // calls here type 2 is a text file, 3 a binary one and 4 a DWG file.
    KXX_CODE Format(int model, const std::string& file, int version, int type) {
        dxfi__ModelInfo(model)->version = version;
        dxfi__ModelInfo(model)->file_type = type;
        return dxfi_FormatFile(DXFI_FORMAT_OVERWRITE, model, file.c_str(), nullptr);
    }
};

TEST_F(ReaderWriterTest, PeerFilesReadIntoModelsMatchingThePeersView) {
    struct Case {
        const char* version;
        bool binary;
        int file_version, file_type;
    };
    // Release 12 files are expected to read as version 11: releases 11 and 12 share the mark
    // AC1009, so the file alone cannot tell them apart.
    for (const Case& c : {Case{"R12", false, 11, 2}, Case{"R12", true, 11, 3},
                          Case{"R2000", false, 2000, 2}, Case{"R2000", true, 2000, 3}}) {
        SCOPED_TRACE(std::string(c.version) + (c.binary ? " binary" : " text"));
        const std::string f = Fixture(c.version, c.binary);
        const int m = NewDxfModel();
        ASSERT_EQ(Parse(m, f), 0);
        EXPECT_EQ(dxfi__ModelInfo(m)->version, c.file_version);
        EXPECT_EQ(dxfi__ModelInfo(m)->file_type, c.file_type);
        EXPECT_EQ(ModelDump(m).Lines(), PeerView(f));
        // The text is read as a text, never as something else.
        EXPECT_EQ(KindCount(m, DXF_TEXT_TFI), 1);
        EXPECT_EQ(dnfp__Skipped[kEntText], 0);
    }
}

TEST_F(ReaderWriterTest, ReadEntitiesKeepFormsHandlesAndReferences) {
    const int m = NewDxfModel();
    ASSERT_EQ(Parse(m, Fixture("R2000", false)), 0);
    // The circle has a thickness, so it takes the extruded form; the arc does not.
    EXPECT_EQ(KindCount(m, DXF_CIRCLE_EXT_TFI), 1);
    EXPECT_EQ(KindCount(m, DXF_CIRCLE_TFI), 1);  // the one in the block
    EXPECT_EQ(KindCount(m, DXF_ARC_TFI), 1);
    // The two counts go together: each block has its own entry in the block record table.
    EXPECT_EQ(KindCount(m, DXF_BLOCK_RECORD_TABLE_DATA_TFI), KindCount(m, DXF_BLOCK_TFI));
    mda_SetCurModel(m);
    MDA_PTR door = 0, walls = 0;
    // The lookups take no model and work on the current one, hence the call just before. The names
    // are given in lower case, while the drawing has them as DOOR and WALLS, so the match must
    // ignore case.
    ASSERT_EQ(dxfi_FindBlockByName("door", &door), 0);
    ASSERT_EQ(dxfi_FindLayerByName("walls", &walls), 0);
    ASSERT_NE(door, 0u);
    const auto block = Read<dxf_block>(door);
    EXPECT_EQ(block.num_ent, 2);
    EXPECT_STRNE(block.dxfsubhdr.handle, "");
    // Every insert points at the block entity itself, and the header's current layer at the
    // layer entry that entities on it name.
    MDA_ENTITY_LIST* lists = mda__Model[m].entity_lists;
    lists->cursors[DXF_INSERT_TFI] = lists->heads[DXF_INSERT_TFI];
    for (MDA_PTR p = 0; mda_CycleEntityList(lists, DXF_INSERT_TFI, &p) == 0;)
        EXPECT_EQ(Read<dxf_insert>(p).block, door);
    EXPECT_EQ(dxfi__ModelInfo(m)->hdr_addr->curlayerobjhandle, walls);
    lists->cursors[DXF_LINE_TFI] = lists->heads[DXF_LINE_TFI];
    // The lines are counted, not checked one by one, because not all of them lie on this layer.
    // Exactly one has to refer to the layer entry by its handle.
    int on_walls = 0;
    for (MDA_PTR p = 0; mda_CycleEntityList(lists, DXF_LINE_TFI, &p) == 0;)
        on_walls += Read<dxf_line>(p).dxfhdr.entlayerobjhandle == walls;
    EXPECT_EQ(on_walls, 1);
}

TEST_F(ReaderWriterTest, ModelsWrittenAtEachReleaseAndKindReadByThePeerCleanAndAlike) {
    const std::string source = Fixture("R2000", false);
    const int m = NewDxfModel();
    ASSERT_EQ(Parse(m, source), 0);
    // The source is dumped by the peer once. Each case then works on its own copy, since the lines
    // that release 12 cannot hold are removed from it.
    std::vector<std::string> peer = PeerView(source);
    struct Case {
        int version, type;
    };
    for (const Case& c : {Case{12, 2}, Case{12, 3}, Case{13, 2}, Case{13, 3}, Case{14, 2},
                          Case{14, 3}, Case{2000, 2}, Case{2000, 3}}) {
        SCOPED_TRACE("release " + std::to_string(c.version) + " type " + std::to_string(c.type));
        const std::string out = tmp_ + "/out_" + std::to_string(c.version) + "_" +
                                std::to_string(c.type) + ".dxf";
        ASSERT_EQ(Format(m, out, c.version, c.type), 0);
        EXPECT_EQ(PeerAuditErrors(out), 0);
        std::vector<std::string> expected = peer;
        // Release 12 cannot hold an ellipse: it is left out with the writer's message.
        if (c.version == 12)
            std::erase_if(expected, [](const std::string& l) { return l.find(" ELLIPSE ") != l.npos; });
        EXPECT_EQ(PeerView(out), expected);
    }
}

// The entities a file carries through the model: without the paper-space viewport the writer
// adds to a drawing shown in paper space, and without the drawing's objects and classes, of
// which the writer gives the new drawing its own.
int Carried(int model) {
    // Starts from all entities and takes off the counts of the kinds from the viewport to the
    // class. Like the walk in ModelDump, this relies on the kinds to be left out having
    // neighbouring numbers.
    int n = mda__Model[model].entity_count;
    for (int tfi = DXF_VIEW_PORT_TFI; tfi <= DXF_CLASS_TFI; ++tfi)
        n -= mda__Model[model].entity_lists->counts[tfi];
    return n;
}

TEST_F(ReaderWriterTest, FileToModelToFileToModelComparesEqual) {
    for (const char* version : {"R12", "R2000"}) {
        for (int type : {2, 3}) {
            SCOPED_TRACE(std::string(version) + " type " + std::to_string(type));
            const int a = NewDxfModel();
            ASSERT_EQ(Parse(a, Fixture(version, false)), 0);
            const std::string out = tmp_ + "/rt_" + version + std::to_string(type) + ".dxf";
            // The version goes back just as it was read. For the R12 fixture that is 11, so this
            // round trip writes at release 11 and not at 12.
            ASSERT_EQ(Format(a, out, dxfi__ModelInfo(a)->version, type), 0);
            const int b = NewDxfModel();
            ASSERT_EQ(Parse(b, out), 0);
            EXPECT_EQ(ModelDump(b).Lines(), ModelDump(a).Lines());
            // Equal lines are not enough by themselves, as the dump passes over kinds it has no
            // name for. The count catches such an entity when it is lost or doubled on the way.
            EXPECT_EQ(Carried(b), Carried(a));
        }
    }
}

TEST_F(ReaderWriterTest, BadInputGivesReadErrorNamingTheFileAndLeavesTheModelEmpty) {
    // The bytes of a good drawing serve two of the bad ones: half of them make the cut file, and
    // all of them make the locked file, which fails for its mode alone.
    const std::string good = Slurp(Fixture("R2000", false));
    const std::string dwg = tmp_ + "/drawing.dwg", cut = tmp_ + "/cut.dxf",
                      text = tmp_ + "/notes.dxf", locked = tmp_ + "/locked.dxf",
                      missing = tmp_ + "/missing.dxf";
    // The file starts with the version mark of a DWG drawing, followed by 200 zero bytes. Writing
    // a std::string puts out its full length, zeros included.
    std::ofstream(dwg) << "AC1015" << std::string(200, '\0');
    std::ofstream(cut) << good.substr(0, good.size() / 2);
    std::ofstream(text) << "just some words\nand more\n";
    std::ofstream(locked) << good;
    ::chmod(locked.c_str(), 0);
    for (const std::string& f : {dwg, cut, text, locked, missing}) {
        if (f == locked && ::access(f.c_str(), R_OK) == 0) continue;  // running as root
        SCOPED_TRACE(f);
        const int m = NewDxfModel();
        EXPECT_EQ(Parse(m, f), DNFP_READ_ERROR);
        EXPECT_EQ(Count(m), 1);  // the header entity alone
    }
}

TEST_F(ReaderWriterTest, AFailedWriteLeavesTheExistingFileAsItWas) {
    const int m = NewDxfModel();
    ASSERT_EQ(Parse(m, Fixture("R2000", false)), 0);
    const std::string out = tmp_ + "/keep.dwg";
    std::ofstream(out) << "the old contents";
    // No DWG file of release 10 can be made: the save fails before the file is touched.
    EXPECT_EQ(Format(m, out, 10, 4), DNFF_FILE_ERR);
    EXPECT_EQ(Slurp(out), "the old contents");
    // A folder that cannot be written: nothing is left beside the target either.
    const std::string dir = tmp_ + "/ro";
    std::filesystem::create_directory(dir);
    std::ofstream(dir + "/keep.dxf") << "old";
    ::chmod(dir.c_str(), 0555);
    // A mode of 0555 does not stop root, so there the check is left out. The mode is opened again
    // afterwards in either case, so that the folder can be emptied and removed.
    if (::access(dir.c_str(), W_OK) != 0) {
        EXPECT_EQ(Format(m, dir + "/keep.dxf", 2000, 2), DNFF_FILE_ERR);
        EXPECT_EQ(Slurp(dir + "/keep.dxf"), "old");
        // The distance to a default iterator is the number of entries. One means that keep.dxf is
        // alone and the failed write left no temporary file behind.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 1);
    }
    ::chmod(dir.c_str(), 0755);
}

TEST_F(ReaderWriterTest, HeaderVariablesTravelAndTheReleaseDecidesVersionAndHandling) {
    const int m = NewDxfModel();
    ASSERT_EQ(Parse(m, Fixture("R2000", false)), 0);
    const dxf_header* h = dxfi__ModelInfo(m)->hdr_addr;
    EXPECT_STREQ(h->clayer, "WALLS");
    EXPECT_DOUBLE_EQ(h->angbase, 0.5);  // radians, unconverted
    EXPECT_STREQ(h->acadver, "AC1015");
    EXPECT_STREQ(h->dwgcodepage, "ansi_1252");
    // Handles are announced as on from release 13 and as off in release 12. The last field is
    // compared only up to release 14, so the value given for 2000 is not used.
    for (auto [version, acadver, handling] :
         {std::tuple{12, "AC1009", "0"}, {13, "AC1012", "1"}, {14, "AC1014", "1"}, {2000, "AC1015", "1"}}) {
        const std::string out = tmp_ + "/hdr" + std::to_string(version) + ".dxf";
        ASSERT_EQ(Format(m, out, version, 2), 0);
        const std::string text = Slurp(out);
        // The patterns depend on the layout of the text file: group codes are padded to three
        // places and the integer behind code 70 to six. A change of the writer's padding breaks
        // these searches even when the values are right.
        EXPECT_NE(text.find(std::string("$ACADVER\n  1\n") + acadver), std::string::npos) << version;
        if (version <= 14) {
            EXPECT_NE(text.find(std::string("$HANDLING\n 70\n     ") + handling), std::string::npos);
        }
    }
}

}  // namespace

namespace {

class WriterTest : public ReaderWriterTest {
  protected:
    // An entity of the kind in the model, on layer 0, filled by f.
    template <class T, class F>
    MDA_PTR Add(int model, MDA_TF tf, F f) {
        // Allocation hands the entity back locked, and it stays so while the common fields and f
        // fill it. The unlock then marks it as changed. T has to be the record type that belongs
        // to tf.
        void* e = nullptr;
        MDA_PTR p = 0;
        EXPECT_EQ(mda_AllocateEntity2(MDA_DEFAULTS, model, tf, &e, &p), 0);
        auto* t = static_cast<T*>(e);
        std::strcpy(t->dxfhdr.lay_name, "0");
        std::strcpy(t->dxfhdr.line_type, "BYLAYER");
        t->dxfhdr.color = 256;
        t->dxfhdr.extrusion[2] = 1.0;
        // f runs after the common values are set, so it can replace them, as a test does that puts
        // its line on another layer.
        f(t);
        mda_UnlockEntity(MDA_UNLOCK_MODIFIED, p);
        return p;
    }
};

TEST_F(WriterTest, AnglesAreWrittenFromZeroUpAndReadBackInDegreesUnreduced) {
    const int m = NewDxfModel();
    Add<dxf_arc>(m, DXF_ARC_TF, [](dxf_arc* a) {
        a->radius = 1;
        // A start of -90 is below zero and is written as 270. The end of 400 is not below zero, so
        // it must come back as 400 and not as 40.
        a->sang = -90;
        a->eang = 400;
    });
    // The axis angle of a point is held in radians, unlike the degrees of the arc. A negative
    // quarter turn has to come back as three quarters of a turn.
    Add<dxf_point>(m, DXF_POINT_TF, [](dxf_point* p) { p->xaxisang = -std::numbers::pi / 2; });
    const std::string out = tmp_ + "/angles.dxf";
    ASSERT_EQ(Format(m, out, 2000, 2), 0);
    const int b = NewDxfModel();
    ASSERT_EQ(Parse(b, out), 0);
    MDA_ENTITY_LIST* lists = mda__Model[b].entity_lists;
    ASSERT_EQ(lists->counts[DXF_ARC_TFI], 1);
    const auto arc = Read<dxf_arc>(lists->heads[DXF_ARC_TFI]);
    EXPECT_NEAR(arc.sang, 270.0, 1e-9);
    // Half a unit in the sixth decimal is 0.0000005 radians or about 0.00003 degrees, which lies
    // within the 0.0001 allowed.
    EXPECT_NEAR(arc.eang, 400.0, 1e-4);  // six decimals of radians in the file
    const auto point = Read<dxf_point>(lists->heads[DXF_POINT_TFI]);
    EXPECT_NEAR(point.xaxisang, 3 * std::numbers::pi / 2, 1e-6);
}

// A 3D line reaches the peer as a line with z from release 12 on, where the file knows no other.
TEST_F(WriterTest, A3DLineIsALineWithZForThePeerFromRelease12On) {
    const int m = NewDxfModel();
    // Only the end is filled in. The zero start in the expected line comes from the record as it
    // was allocated.
    Add<dxf_3dline>(m, DXF_3DLINE_TF, [](dxf_3dline* l) {
        l->xyzend[0] = 1;
        l->xyzend[1] = 2;
        l->xyzend[2] = 3;
    });
    for (int version : {12, 2000}) {
        SCOPED_TRACE(version);
        const std::string out = tmp_ + "/line3d_" + std::to_string(version) + ".dxf";
        ASSERT_EQ(Format(m, out, version, 2), 0);
        const std::vector<std::string> peer = Lines(Peer("dump " + out));
        const std::string line = "ENT MS LINE layer=0 color=256 thick=0.0000 (0.0000,0.0000,0.0000) (1.0000,2.0000,3.0000)";
        EXPECT_NE(std::find(peer.begin(), peer.end(), line), peer.end());
        // The peer prints the audit as its last line, and a 0 there means it found no error in the
        // file.
        EXPECT_EQ(peer.back(), "AUDIT 0");
    }
}

TEST_F(WriterTest, KindsTheReleaseOrTheWriterCannotTakeAreLeftOutWithTheirMessages) {
    const int m = NewDxfModel();
    Add<dxf_line>(m, DXF_LINE_TF, [](dxf_line* l) { l->xyzend[0] = 1; });
    Add<dxf_ellipse>(m, DXF_ELLIPSE_TF, [](dxf_ellipse* e) {
        e->majaxis[0] = 1;
        e->minlen = 0.5;
        e->endparm = 2 * std::numbers::pi;
    });
    // An arc-aligned text is written only in its plain form.
    Add<dxf_arctext>(m, DXF_ARCTEXT_EXT_TF, [](dxf_arctext* t) { t->height = 1; });
    struct Case {
        int version;
        bool ellipse_written;
    };
    for (const Case& c : {Case{12, false}, Case{2000, true}}) {
        SCOPED_TRACE(c.version);
        // The message stack keeps what earlier writes posted. It is cleared for each case, so that
        // the checks below see the messages of this write alone.
        mpm_ClearStack(0);
        const std::string out = tmp_ + "/kinds" + std::to_string(c.version) + ".dxf";
        // Leaving an entity out is no failure: the write returns 0, and only the posted messages
        // tell that something is missing.
        ASSERT_EQ(Format(m, out, c.version, 2), 0);
        // The message about the ellipse must be there exactly when the ellipse is not: at release
        // 12 it is posted, and at 2000 it must be absent.
        EXPECT_EQ(Posted(DNFF_VERSION_13_ENTITY_FOUND), !c.ellipse_written);
        EXPECT_TRUE(Posted(DNFF_INVALID_ENTRY));  // the extruded arc-aligned text
        const std::vector<std::string> seen = PeerView(out);
        const auto has = [&](const char* kind) {
            return std::any_of(seen.begin(), seen.end(),
                               [&](const std::string& l) { return l.find(kind) != l.npos; });
        };
        EXPECT_TRUE(has(" LINE "));
        EXPECT_EQ(has(" ELLIPSE "), c.ellipse_written);
        EXPECT_EQ(PeerAuditErrors(out), 0);
    }
}

TEST_F(ReaderWriterTest, TextsAndLightWeightPolylinesAreReadNotSkipped) {
    const int m = NewDxfModel();
    mpm_ClearStack(0);
    ASSERT_EQ(Parse(m, Fixture("R2000", false)), 0);
    EXPECT_EQ(dnfp__Skipped[kDnfpSkipSlots - 1], 0);  // the light-weight polyline, a class kind
    EXPECT_EQ(dnfp__Skipped[kEntText], 0);
    EXPECT_EQ(KindCount(m, DXF_TEXT_TFI), 1);
    EXPECT_EQ(KindCount(m, DXF_LWPOLYLINE_TFI), 1);
}

}  // namespace

namespace {

// A model made by hand, with a header naming its current layer.
TEST_F(WriterTest, AModelRestoredFromItsSavedFileIsWrittenWithItsHeader) {
    const int m = NewDxfModel();
    AddLayers(m, {{"0", 7}, {"WALLS", 1}});
    Add<dxf_line>(m, DXF_LINE_TF, [](dxf_line* l) {
        std::strcpy(l->dxfhdr.lay_name, "WALLS");
        l->xyzend[0] = 1;
    });
    // The name goes straight into the header record, which is possible without a lock call because
    // a model's header stays locked from allocation on.
    std::strcpy(dxfi__ModelInfo(m)->hdr_addr->clayer, "WALLS");
    const std::string saved = tmp_ + "/model.sav";
    ASSERT_EQ(mda_SaveModel(0, saved.c_str(), 1, &m), 0);
    const int copy = NewDxfModel();
    ASSERT_EQ(mda_RestoreModel(0, saved.c_str(), 1, &copy), 0);
    const std::string a = tmp_ + "/made.dxf", b = tmp_ + "/restored.dxf";
    ASSERT_EQ(Format(m, a, 2000, 2), 0);
    // Whether or not the restore links the header entity back into the user record, the writer
    // finds it.
    const MDA_PTR header = std::exchange(dxfi__ModelInfo(copy)->hdr_ptr, 0);
    ASSERT_EQ(Format(copy, b, 2000, 2), 0);
    dxfi__ModelInfo(copy)->hdr_ptr = header;
    const std::vector<std::string> written = PeerView(b);
    EXPECT_EQ(written, PeerView(a));
    EXPECT_NE(std::find(written.begin(), written.end(), "HDR CLAYER WALLS"), written.end());
}

}  // namespace

namespace {

// A model read from a file refers to items it never reads (the handle seed, objects of kinds it
// skips): their numbers stay reserved. Saved and restored, the model writes the same file.
TEST_F(WriterTest, AModelReadFromAFileSavesRestoresAndWritesTheSameFile) {
    const std::filesystem::path kit =
        std::filesystem::path(kDxfTestDir) / "../../kit/tests/fixtures";
    for (const std::string& in : {Fixture("R2000", false), (kit / "owners_r2000.dxf").string(),
                                  (kit / "r12.dxf").string()}) {
        SCOPED_TRACE(in);
        const int m = NewDxfModel();
        ASSERT_EQ(Parse(m, in), 0);
        // The version is taken before the first write, since Format stores its own arguments in
        // the model's record.
        const int version = dxfi__ModelInfo(m)->version;
        const std::string saved = tmp_ + "/read.sav";
        // Every turn of the loop saves under the same name, so from the second turn on the file
        // exists and the save needs leave to overwrite it.
        ASSERT_EQ(mda_SaveModel(MDA_SM_OVERWRITE, saved.c_str(), 1, &m), 0);
        const int copy = NewDxfModel();
        ASSERT_EQ(mda_RestoreModel(0, saved.c_str(), 1, &copy), 0);
        EXPECT_EQ(Count(copy), Count(m));
        const std::string a = tmp_ + "/read.dxf", b = tmp_ + "/restored.dxf";
        ASSERT_EQ(Format(m, a, version, 2), 0);
        ASSERT_EQ(Format(copy, b, version, 2), 0);
        // The files are compared byte by byte, not through the peer, so a changed handle or a
        // different order of objects fails too.
        EXPECT_EQ(Slurp(b), Slurp(a));
    }
}

// The kit's own fixtures hold kinds, tables and objects this reader does not map (texts,
// polylines, hatches, viewports, dimension styles, dictionaries, layouts): what it writes of
// them must still be a clean file.
TEST_F(ReaderWriterTest, OtherDrawingsTravelThroughTheModelToCleanFiles) {
    const std::filesystem::path dir =
        std::filesystem::path(kDxfTestDir) / "../../kit/tests/fixtures";
    for (const char* name : {"r12.dxf", "r2000_bin.dxf", "tables_r2000.dxf", "viewports_r2000.dxf",
                             "owners_r2000.dxf", "solid_r2000.dxf"}) {
        const std::string in = (dir / name).string();
        // A drawing that is not in the folder is passed over without a message, so a misspelt name
        // in the list would test nothing.
        if (!std::filesystem::exists(in)) continue;
        SCOPED_TRACE(name);
        const int m = NewDxfModel();
        ASSERT_EQ(Parse(m, in), 0);
        for (int version : {12, 2000}) {
            const std::string out = tmp_ + "/other" + std::to_string(version) + name;
            // Both writes come from the one model that was read. The write at release 12 must
            // therefore leave the model fit for the write at 2000.
            ASSERT_EQ(Format(m, out, version, 2), 0);
            EXPECT_EQ(PeerAuditErrors(out), 0) << version;
        }
    }
}

}  // namespace

namespace {

// Inputs the fuzz target once failed on: each is read, and what reads is written, without fault.
TEST_F(ReaderWriterTest, FuzzFindingsReadAndWriteWithoutFault) {
    const std::filesystem::path dir = std::filesystem::path(kDxfTestDir) / "fuzz_regressions";
    if (!std::filesystem::exists(dir)) return;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        SCOPED_TRACE(entry.path().filename().string());
        const int m = NewDxfModel();
        // An input may be refused, and that is a pass. What is asked is that reading ends in an
        // orderly way and that every model that was read can be written.
        if (Parse(m, entry.path().string()) == 0) {
            EXPECT_EQ(Format(m, tmp_ + "/replay.dxf", dxfi__ModelInfo(m)->version, 2), 0);
        }
    }
}

}  // namespace

namespace {

// A block header whose extension dictionary handle names a layer entry: the written block header
// keeps no extension dictionary rather than one naming a layer.
TEST_F(ReaderWriterTest, ABlockWhoseDictionaryHandleNamesALayerIsWrittenWithoutIt) {
    std::vector<std::string> l = Lines(Slurp(Fixture("R2000", false)));
    // Only leading blanks are removed, which is what group codes have from being set to the right
    // in their column.
    auto trim = [](std::string s) {
        s.erase(0, s.find_first_not_of(' '));
        return s;
    };
    // The handle of layer "0" and the handle line of block DOOR's header.
    std::string layer0;
    std::size_t door = 0;
    for (std::size_t i = 0; i + 1 < l.size(); ++i) {
        // Both words also occur as the names of their tables. Such a place has no group 2 before
        // the next 0 code, so name stays 0 and it is passed over below.
        if (l[i] != "LAYER" && l[i] != "BLOCK_RECORD") continue;
        std::size_t h = 0, name = 0;
        // From here the lines come in pairs, the code at j and its value at j + 1, until a 0 code
        // starts the next item. The handle and the name are noted as line positions, with 0 for
        // not found.
        for (std::size_t j = i + 1; j + 1 < l.size() && trim(l[j]) != "0"; j += 2) {
            if (trim(l[j]) == "5") h = j + 1;
            if (trim(l[j]) == "2") name = j + 1;
        }
        if (l[i] == "LAYER" && name && l[name] == "0") layer0 = l[h];
        if (l[i] == "BLOCK_RECORD" && name && l[name] == "DOOR") door = h;
    }
    ASSERT_FALSE(layer0.empty());
    ASSERT_NE(door, 0u);
    // The new lines go right behind the value of the handle, between two pairs. There are six of
    // them, three whole pairs, so the codes and values after them stay in step.
    l.insert(l.begin() + static_cast<long>(door) + 1,
             {"102", "{ACAD_XDICTIONARY", "360", layer0, "102", "}"});
    const std::string in = tmp_ + "/xdict_layer.dxf", out = tmp_ + "/xdict_layer_out.dxf";
    {
        // The inner block closes the stream, so that all of it is on disk before the file is
        // parsed.
        std::ofstream f(in);
        for (auto& s : l) f << s << "\n";
    }
    const int m = NewDxfModel();
    ASSERT_EQ(Parse(m, in), 0);
    ASSERT_EQ(Format(m, out, 2000, 2), 0);
    const std::string written = Slurp(out);
    EXPECT_EQ(written.find("{ACAD_XDICTIONARY"), std::string::npos);
    EXPECT_EQ(PeerAuditErrors(out), 0);
}

}  // namespace

namespace {

// An insert that carries attribute instances: none are written, so the written insert announces
// none, at every release, and reads back without any.
TEST_F(WriterTest, AnInsertWithAttributesAnnouncesNoneThatAreNotWritten) {
    const int m = NewDxfModel();
    const double a[3] = {0, 0, 0}, b[3] = {1, 1, 0}, z[3] = {0, 0, 1};
    MDA_PTR line = 0, block = 0, insert = 0;
    ASSERT_EQ(dxcr_Line(0, 0, a, b, z, 0, m, &line), 0);
    // The name is an array and not a literal because the creator takes a pointer to characters
    // that are not const.
    char name[] = "B";
    ASSERT_EQ(dxcr_Block(0, 0, 0, name, nullptr, nullptr, a, nullptr, 0, 0, nullptr, nullptr, m,
                         &block),
              0);
    // The line created above is handed over as the insert's one attribute. That is enough to give
    // it a list of attributes and a set flag.
    ASSERT_EQ(dxcr_Insert(0, 0, nullptr, a, 1, 1, 1, 0, 1, 1, 0, 0, 1, 1, block, &line, m, &insert),
              0);
    for (int version : {12, 2000}) {
        SCOPED_TRACE(version);
        const std::string out = tmp_ + "/attributes" + std::to_string(version) + ".dxf";
        ASSERT_EQ(Format(m, out, version, 2), 0);
        const int again = NewDxfModel();
        ASSERT_EQ(Parse(again, out), 0);
        MDA_ENTITY_LIST* lists = mda__Model[again].entity_lists;
        ASSERT_EQ(lists->counts[DXF_INSERT_TFI], 1);
        lists->cursors[DXF_INSERT_TFI] = lists->heads[DXF_INSERT_TFI];
        MDA_PTR p = 0;
        ASSERT_EQ(mda_CycleEntityList(lists, DXF_INSERT_TFI, &p), 0);
        EXPECT_EQ(Read<dxf_insert>(p).attr_flag, 0);
        // Making the model for the check has changed the current one, so m is made current again
        // for the next release.
        mda_SetCurModel(m);
    }
}

}  // namespace

namespace {

// An insert whose block handle named an item of another kind (a table with a far smaller record)
// takes no name from it when the read names inserts after their blocks.
TEST_F(ReaderWriterTest, AnInsertTakesItsNameAfterReadingOnlyFromABlock) {
    const int m = NewDxfModel();
    void* t = nullptr;
    MDA_PTR table = 0, insert = 0;
    // A layer table takes the place of the block. Its handle is valid, so a check for a valid
    // handle alone would let it through; the kind of the entity has to be looked at.
    ASSERT_EQ(mda_AllocateEntity2(0, m, DXF_LAYER_TABLE_TF, &t, &table), 0);
    mda_UnlockEntity(MDA_UNLOCK_MODIFIED, table);
    ASSERT_EQ(dxcr_Insert(0, 0, nullptr, nullptr, 1, 1, 1, 0, 1, 1, 0, 0, 0, 0, table, nullptr, m,
                          &insert),
              0);
    mda_SetCurModel(m);
    // The call takes no model and works on the current one. Meeting such an insert is no error for
    // it: it returns 0 and leaves the name empty.
    EXPECT_EQ(dnfp__ResolveInsertBlockName(0), 0);
    EXPECT_STREQ(Read<dxf_insert>(insert).name, "");
}

}  // namespace

namespace {
// Entities on more layers than are kept by name or by handle, in an order that returns to each,
// half of them naming a line type of their own: each comes in on its own layer and line type,
// names and entries both.
TEST_F(ReaderWriterTest, EntitiesOnManyLayersTakeTheirOwnLayerAndLineTypeNames) {
    constexpr int kLayers = 100, kLines = 400;
    std::string text = "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLTYPE\n70\n2\n";
    for (const char* lt : {"CONTINUOUS", "DASHED"})
        text += std::string("0\nLTYPE\n2\n") + lt + "\n70\n0\n3\n\n72\n65\n73\n0\n40\n0.0\n";
    text += "0\nENDTAB\n0\nTABLE\n2\nLAYER\n70\n" + std::to_string(kLayers) + "\n";
    for (int k = 0; k < kLayers; ++k)
        text += "0\nLAYER\n2\nL" + std::to_string(k) + "\n70\n0\n62\n7\n6\nCONTINUOUS\n";
    text += "0\nENDTAB\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n";
    // 37 and 100 have no common factor, so each run of 100 lines visits every layer once, in the
    // order 0, 37, 74, 11 and so on. With 400 lines each layer is returned to three times, never
    // twice in a row.
    auto layerOf = [](int i) { return (i * 37) % kLayers; };
    for (int i = 0; i < kLines; ++i) {
        text += "0\nLINE\n8\nL" + std::to_string(layerOf(i)) + "\n";
        // Even lines name no line type. Of the odd ones, 1, 5, 9 are dashed and 3, 7, 11
        // continuous.
        if (i % 2 == 1) text += std::string("6\n") + (i % 4 == 1 ? "DASHED" : "CONTINUOUS") + "\n";
        // The x of a line is its index. This lets the check work out what each line should have
        // without relying on the order of the list.
        text += "10\n" + std::to_string(i) + "\n20\n0\n30\n0\n11\n" + std::to_string(i) +
                "\n21\n1\n31\n0\n";
    }
    text += "0\nENDSEC\n0\nEOF\n";
    const std::string file = tmp_ + "/layers.dxf";
    std::ofstream(file) << text;
    const int m = NewDxfModel();
    ASSERT_EQ(Parse(m, file), 0);
    mda_SetCurModel(m);
    MDA_ENTITY_LIST* lists = mda__Model[m].entity_lists;
    // The entity handles of the table entries, by name: each line refers to its own.
    std::map<std::string, MDA_PTR> entries;
    for (int tfi : {DXF_LAYER_TABLE_DATA_TFI, DXF_LINE_TYPE_TABLE_DATA_TFI}) {
        lists->cursors[tfi] = lists->heads[tfi];
        for (MDA_PTR p = 0; mda_CycleEntityList(lists, tfi, &p) == 0;) {
            void* e = nullptr;
            ASSERT_EQ(mda_LockEntity(0, p, &e), 0);
            const char* name = tfi == DXF_LAYER_TABLE_DATA_TFI
                                   ? static_cast<const dxf_layer_table_data*>(e)->entry_name
                                   : static_cast<const dxf_line_type_table_data*>(e)->entry_name;
            // The prefix keeps the two tables apart, so that a layer and a line type of the same
            // name would not overwrite each other in the map.
            entries[(tfi == DXF_LAYER_TABLE_DATA_TFI ? "layer " : "ltype ") + Upper(name)] = p;
            mda_UnlockEntity(0, p);
        }
    }
    lists->cursors[DXF_LINE_TFI] = lists->heads[DXF_LINE_TFI];
    int seen = 0;
    for (MDA_PTR p = 0; mda_CycleEntityList(lists, DXF_LINE_TFI, &p) == 0; ++seen) {
        void* e = nullptr;
        ASSERT_EQ(mda_LockEntity(0, p, &e), 0);
        const auto* line = static_cast<const dxf_line*>(e);
        const int i = static_cast<int>(line->xyzstr[0]);
        SCOPED_TRACE(i);
        const std::string layer = "L" + std::to_string(layerOf(i));
        const std::string ltype = i % 2 == 0 ? "BYLAYER" : i % 4 == 1 ? "DASHED" : "CONTINUOUS";
        EXPECT_EQ(Upper(line->dxfhdr.lay_name), layer);
        EXPECT_EQ(Upper(line->dxfhdr.line_type), ltype);
        // The name is looked up with count first, because the subscript below would add a missing
        // one with handle 0.
        ASSERT_TRUE(entries.count("layer " + layer));
        EXPECT_EQ(line->dxfhdr.entlayerobjhandle, entries["layer " + layer]);
        if (i % 2 == 0) {
            // A line that names no line type gets BYLAYER as its name but no entry to go with it,
            // although the line types of its file are known.
            EXPECT_EQ(line->dxfhdr.entltypeobjhandle, 0u);
        } else {
            ASSERT_TRUE(entries.count("ltype " + ltype));
            EXPECT_EQ(line->dxfhdr.entltypeobjhandle, entries["ltype " + ltype]);
        }
        mda_UnlockEntity(0, p);
    }
    // Without this count an empty list would pass, since all the checks above sit inside the loop.
    EXPECT_EQ(seen, kLines);
}
}  // namespace

namespace {
// Two drawings read in turn, whose tables give their entries the same handles under other
// names, one of them with its tables after its entities: the lines of each come in on the
// layers and line types of their own drawing, beyond the first names too.
TEST_F(ReaderWriterTest, EachDrawingReadInTurnNamesItsOwnLayersAndLineTypes) {
    // 13 and 70 have no common factor, so the 140 lines go through all 70 layers twice.
    constexpr int kLayers = 70, kLines = 140;
    auto drawing = [&](const std::string& prefix, bool tables_last) {
        // The tables give no handles to their entries, and the drawings differ only in prefix and
        // section order. Entry k of one drawing thus sits where entry k of another does, and only
        // the name tells them apart.
        std::string tables = "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLTYPE\n70\n2\n";
        for (const std::string& lt : {prefix + "DOT", prefix + "DASH"})
            tables += "0\nLTYPE\n2\n" + lt + "\n70\n0\n3\n\n72\n65\n73\n0\n40\n0.0\n";
        tables += "0\nENDTAB\n0\nTABLE\n2\nLAYER\n70\n" + std::to_string(kLayers) + "\n";
        for (int k = 0; k < kLayers; ++k)
            tables += "0\nLAYER\n2\n" + prefix + std::to_string(k) + "\n70\n0\n62\n7\n6\n" +
                      prefix + "DOT\n";
        tables += "0\nENDTAB\n0\nENDSEC\n";
        std::string entities = "0\nSECTION\n2\nENTITIES\n";
        for (int i = 0; i < kLines; ++i) {
            entities += "0\nLINE\n8\n" + prefix + std::to_string((i * 13) % kLayers) + "\n6\n" +
                        prefix + (i % 2 ? "DASH" : "DOT") + "\n10\n" + std::to_string(i) +
                        "\n20\n0\n30\n0\n11\n0\n21\n1\n31\n0\n";
        }
        entities += "0\nENDSEC\n";
        // With the tables last, every line names its layer and line type before the reader has met
        // the entry for either.
        return (tables_last ? entities + tables : tables + entities) + "0\nEOF\n";
    };
    // A comes back at the end, after two drawings with other names and one with another order. A
    // name kept from B or C would show then, as would one kept from an earlier read in the turns
    // before.
    const struct {
        const char* prefix;
        bool tables_last;
    } reads[] = {{"A", false}, {"B", false}, {"C", true}, {"A", false}};
    for (const auto& r : reads) {
        SCOPED_TRACE(r.prefix);
        const std::string file = tmp_ + "/" + r.prefix + ".dxf";
        std::ofstream(file) << drawing(r.prefix, r.tables_last);
        const int m = NewDxfModel();
        ASSERT_EQ(Parse(m, file), 0);
        mda_SetCurModel(m);
        MDA_ENTITY_LIST* lists = mda__Model[m].entity_lists;
        lists->cursors[DXF_LINE_TFI] = lists->heads[DXF_LINE_TFI];
        int seen = 0;
        for (MDA_PTR p = 0; mda_CycleEntityList(lists, DXF_LINE_TFI, &p) == 0; ++seen) {
            void* e = nullptr;
            ASSERT_EQ(mda_LockEntity(0, p, &e), 0);
            const auto* line = static_cast<const dxf_line*>(e);
            const int i = static_cast<int>(line->xyzstr[0]);
            SCOPED_TRACE(i);
            EXPECT_EQ(Upper(line->dxfhdr.lay_name),
                      std::string(r.prefix) + std::to_string((i * 13) % kLayers));
            EXPECT_EQ(Upper(line->dxfhdr.line_type),
                      std::string(r.prefix) + (i % 2 ? "DASH" : "DOT"));
            mda_UnlockEntity(0, p);
        }
        EXPECT_EQ(seen, kLines);
    }
}
}  // namespace
