// Texts, polylines, attributes and dimensions at their edges: polyline kinds from flags and
// curve types, vertex lists that end early or name counts they do not hold, text lengths at the
// record's limits, styles found by name or defaulted, dimension texts and angles.
#include <cmath>
#include <cstring>
#include <fstream>
#include <numbers>
#include <string>

#include "dxf/dnff.h"
#include "dxf/dnfp.h"
#include "dxf_model_fixture.h"
#include "peer_lines.h"

namespace {

// Helpers shared by the tests below. Input comes either from File, which writes group pairs to
// disk for Parse, or from Add, which builds entities straight in a model. Again then carries a
// model through a written file into a second model, where the test looks at what survived.
class AnnotationEdgesTest : public DxfModelTest {
  protected:
    // A text DXF file of the given entities (group code and value, one pair per line pair),
    // with a layer table so that the entities' layer resolves.
    std::string File(const std::string& name, const std::vector<std::pair<int, std::string>>& ents) {
        // The stream is closed as the function returns, so the file is complete on disk before the
        // caller can parse it. The same name used twice overwrites the earlier file.
        const std::string path = tmp_ + "/" + name;
        std::ofstream f(path);
        auto pair = [&](int code, const std::string& v) { f << code << "\n" << v << "\n"; };
        // The header marks each file as AC1009, which is release 12, even where a test puts in
        // entities of later releases such as LWPOLYLINE or MTEXT.
        for (auto [c, v] : std::vector<std::pair<int, std::string>>{
                 {0, "SECTION"}, {2, "HEADER"}, {9, "$ACADVER"}, {1, "AC1009"}, {0, "ENDSEC"},
                 {0, "SECTION"}, {2, "ENTITIES"}})
            pair(c, v);
        for (auto [c, v] : ents) pair(c, v);
        pair(0, "ENDSEC");
        pair(0, "EOF");
        return path;
    }
    KXX_CODE Parse(int model, const std::string& file) {
        return dxfi_ParseFile(0, model, file.c_str(), nullptr);
    }
    KXX_CODE Format(int model, const std::string& file, int version, int type = 2) {
        // Version and file type are stored in the model's own info, not passed to the writer, so
        // they stay set on the model after the call.
        dxfi__ModelInfo(model)->version = version;
        dxfi__ModelInfo(model)->file_type = type;
        return dxfi_FormatFile(DXFI_FORMAT_OVERWRITE, model, file.c_str(), nullptr);
    }
    // A new entity of the kind on layer 0, filled by f.
    template <class T, class F>
    MDA_PTR Add(int model, MDA_TF tf, F f) {
        void* e = nullptr;
        MDA_PTR p = 0;
        // EXPECT rather than ASSERT, because an ASSERT macro can only return from a void function
        // and this one returns the entity's pointer.
        EXPECT_EQ(mda_AllocateEntity2(MDA_DEFAULTS, model, tf, &e, &p), 0);
        auto* t = static_cast<T*>(e);
        std::strcpy(t->dxfhdr.lay_name, "0");
        std::strcpy(t->dxfhdr.line_type, "BYLAYER");
        t->dxfhdr.color = 256;
        t->dxfhdr.extrusion[2] = 1.0;
        // f runs after the common header fields are set, so it may override them, and before the
        // unlock, which marks the entity as modified. The raw address is for use inside f only;
        // afterwards the returned MDA_PTR names the entity.
        f(t);
        mda_UnlockEntity(MDA_UNLOCK_MODIFIED, p);
        return p;
    }
    // A string owned by the entity, in its field.
    static void Own(void* entity, char** field, const std::string& s) {
        // The extra byte holds the terminator, which the copy below includes. An empty string thus
        // still gets a block of one byte and differs from a null field. A failed ASSERT leaves
        // this helper only, not the test that called it.
        ASSERT_EQ(mda_Malloc(0, entity, s.size() + 1, field), 0);
        std::memcpy(*field, s.c_str(), s.size() + 1);
    }
    // Writes the model, reads the file into a new model and gives that model.
    int Again(int model, int version = 2000) {
        // One file name serves each call, so a later round trip in the same test overwrites the
        // earlier file. The model returned is also the current one; the model passed in keeps the
        // version it was written with.
        const std::string out = tmp_ + "/again.dxf";
        EXPECT_EQ(Format(model, out, version), 0);
        const int b = NewDxfModel();
        EXPECT_EQ(Parse(b, out), 0);
        mda_SetCurModel(b);
        return b;
    }
};

// Gives the group pairs of one POLYLINE with its VERTEX entities and SEQEND. Vertex i lies at x =
// i, y = 2, z = 1.5, so a test can tell the order of the vertices from x alone.
std::vector<std::pair<int, std::string>> Polyline(int flags, int type, int vertices, double thick = 0) {
    std::vector<std::pair<int, std::string>> e = {{0, "POLYLINE"}, {8, "0"},  {66, "1"},
                                                  {10, "0"},       {20, "0"}, {30, "1.5"},
                                                  {39, std::to_string(thick)},
                                                  {70, std::to_string(flags)}, {75, std::to_string(type)}};
    // The vertex flag has to match the polyline's: 32 for a vertex of a 3D polyline (bit 8), 64
    // for one of a mesh (bit 16), otherwise 0. Bit 8 is asked first.
    for (int i = 0; i < vertices; ++i)
        e.insert(e.end(), {{0, "VERTEX"}, {8, "0"}, {10, std::to_string(i)}, {20, "2"}, {30, "1.5"},
                           {70, (flags & 8) ? "32" : (flags & 16) ? "64" : "0"}});
    // SEQEND is exactly the last two pairs. The tests of unfinished lists rely on this and cut it
    // off by dropping two elements.
    e.insert(e.end(), {{0, "SEQEND"}, {8, "0"}});
    return e;
}

// The flags are bits and the type refines them. Flags 12 are 8 + 4, which with type 5 gives a
// B-spline curve of degree 2 and with type 6 one of degree 3. Flags 80 are 64 + 16, where the
// polyface bit wins over the mesh bit. Flags 8 with type 7 fall back to a plain 2D polyline, and a
// thickness of 2.5 alone makes the extended 2D kind.
TEST_F(AnnotationEdgesTest, PolylineKindsFollowFlagsAndTypeAndTravelBack) {
    struct Case {
        int flags, type;
        double thick;
        MDA_TF tf;
        int degree;
    };
    const Case cases[] = {
        {0, 0, 0, DXF_2DPOLYLINE_TF, 1},          {1, 0, 2.5, DXF_2DPOLYLINE_EXT_TF, 1},
        {2, 0, 0, DXF_CURVE_FIT_TF, 1},           {4, 6, 0, DXF_SPLINE_FIT_TF, 3},
        {4, 5, 0, DXF_SPLINE_FIT_TF, 2},          {12, 5, 0, DXF_BSPLINE_CURVE_TF, 2},
        {12, 6, 0, DXF_BSPLINE_CURVE_TF, 3},      {10, 0, 0, DXF_3DPOLYLINE_TF, 1},
        {8, 8, 0, DXF_BEZIER_BSPLINE_CURVE_TF, 1}, {8, 7, 0, DXF_2DPOLYLINE_TF, 1},
        {16, 0, 0, DXF_POLYGON_MESH_TF, 1},       {16, 6, 0, DXF_BSPLINE_SURF_TF, 3},
        {16, 8, 0, DXF_BEZIER_BSPLINE_SURF_TF, 1}, {80, 0, 0, DXF_POLYFACE_MESH_TF, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("flags " + std::to_string(c.flags) + " type " + std::to_string(c.type));
        const int m = NewDxfModel();
        ASSERT_EQ(Parse(m, File("pl.dxf", Polyline(c.flags, c.type, 3, c.thick))), 0);
        // KindCount and All take the index of a type form, not its number, so the case's number is
        // looked up first.
        const int tfi = ddf_FindTF(dxfi_ddf.typeforms, dxfi_ddf.tf_count, c.tf);
        ASSERT_EQ(KindCount(m, tfi), 1);
        const auto p = Read<dxf_polyline_base1>(All(m, tfi)[0]);
        EXPECT_EQ(p.degree, c.degree);
        // Only bit 1 closes the polyline: flags 1 give 1, while flags 12 or 80 give 0.
        EXPECT_EQ(p.closed_flag1, c.flags & 1);
        EXPECT_EQ(p.num_vtx, 3);
        EXPECT_DOUBLE_EQ(p.xyzloc[2], 1.5);
        // The kind written back from flags and type reads as the same kind, vertices in order.
        const int b = Again(m, c.flags & 80 ? 2000 : 12);
        // The trip back used release 2000 for flags that share a bit with 80, which are the mesh
        // cases 16 and 80, and release 12 for the rest; 12 & 80, for example, is 0.
        ASSERT_EQ(KindCount(b, tfi), 1);
        const auto q = Read<dxf_polyline_base1>(All(b, tfi)[0]);
        EXPECT_EQ(q.degree, c.degree);
        ASSERT_EQ(q.num_vtx, 3);
        // The x values 0, 1 and 2 must come back at the same indexes, which a reversed or shifted
        // vertex list would fail.
        for (int i = 0; i < 3; ++i) EXPECT_DOUBLE_EQ(Read<dxf_vertex>(q.vertex[i]).xyzloc[0], i);
    }
}

TEST_F(AnnotationEdgesTest, VertexListsThatEndEarlyKeepWhatTheyHold) {
    // A polyline at the end of its list without SEQEND takes the vertices up to the end; one
    // followed by a line instead of its SEQEND leaves the line to be read once.
    auto cut = Polyline(8, 0, 2);
    // Drops the two SEQEND pairs, so ENDSEC follows the last vertex directly.
    cut.resize(cut.size() - 2);
    auto line = Polyline(8, 0, 2);
    line.resize(line.size() - 2);
    // The LINE stands where SEQEND would be. The reader has to meet it to know that the vertices
    // are over, and must then neither swallow it nor read it twice; hence exactly one line is
    // expected.
    line.insert(line.end(), {{0, "LINE"}, {8, "0"}, {10, "0"}, {20, "0"}, {11, "1"}, {21, "1"}});
    for (const auto& [name, ents, lines] : {std::tuple{"cut", cut, 0}, std::tuple{"line", line, 1}}) {
        SCOPED_TRACE(name);
        const int m = NewDxfModel();
        ASSERT_EQ(Parse(m, File(std::string(name) + ".dxf", ents)), 0);
        ASSERT_EQ(KindCount(m, DXF_3DPOLYLINE_TFI), 1);
        EXPECT_EQ(Read<dxf_polyline_base1>(All(m, DXF_3DPOLYLINE_TFI)[0]).num_vtx, 2);
        EXPECT_EQ(KindCount(m, DXF_LINE_TFI), lines);
    }
    // A polyline without vertices is kept, and written without a vertex.
    const int m = NewDxfModel();
    // No VERTEX at all, but a SEQEND is present and group 66 still announces vertices.
    ASSERT_EQ(Parse(m, File("empty.dxf", Polyline(8, 0, 0))), 0);
    ASSERT_EQ(KindCount(m, DXF_3DPOLYLINE_TFI), 1);
    EXPECT_EQ(Read<dxf_polyline_base1>(All(m, DXF_3DPOLYLINE_TFI)[0]).num_vtx, 0);
    const int b = Again(m);
    EXPECT_EQ(KindCount(b, DXF_VERTEX_TFI), 0);
}

TEST_F(AnnotationEdgesTest, LightWeightPolylineCountsComeFromTheVerticesGiven) {
    // The count in group 90 is too high, negative and right in turn, while two vertices are given
    // each time. The expected result is the same for all three.
    for (const char* count : {"7", "-3", "2"}) {
        SCOPED_TRACE(count);
        const int m = NewDxfModel();
        ASSERT_EQ(Parse(m, File("lw.dxf", {{0, "LWPOLYLINE"}, {8, "0"}, {90, count}, {70, "1"},
                                           {43, "0.5"}, {10, "1"}, {20, "2"}, {42, "0.25"},
                                           {10, "3"}, {20, "4"}})),
                  0);
        ASSERT_EQ(KindCount(m, DXF_LWPOLYLINE_TFI), 1);
        const MDA_PTR p = All(m, DXF_LWPOLYLINE_TFI)[0];
        const auto l = Read<dxf_lwpolyline>(p);
        ASSERT_EQ(l.npoints, 2);
        EXPECT_DOUBLE_EQ(l.points[1][0], 3);
        // Group 42 follows the first vertex's coordinates and so belongs to that vertex, not to
        // the one after it.
        EXPECT_DOUBLE_EQ(l.bulge[0], 0.25);
        EXPECT_DOUBLE_EQ(l.cwidth, 0.5);
        EXPECT_DOUBLE_EQ(l.widths[1][1], 0.5);  // the constant width, none given per vertex
        EXPECT_NE(l.pflag & kLwplClosed, 0);
        // Release 12 holds it as a POLYLINE with its vertices.
        const int b = Again(m, 12);
        // The bulge and the closed flag have to survive the change of entity kind: the flag moves
        // to the POLYLINE, the bulge to the first VERTEX.
        ASSERT_EQ(KindCount(b, DXF_2DPOLYLINE_TFI), 1);
        const auto q = Read<dxf_polyline_base1>(All(b, DXF_2DPOLYLINE_TFI)[0]);
        EXPECT_EQ(q.closed_flag1, 1);
        ASSERT_EQ(q.num_vtx, 2);
        EXPECT_DOUBLE_EQ(Read<dxf_vertex>(q.vertex[0]).bulge, 0.25);
    }
}

TEST_F(AnnotationEdgesTest, TextLengthsAtTheRecordsLimits) {
    struct Case {
        bool mtext;
        std::size_t length, read_back;
        int numstr;
    };
    // A TEXT of 1500 characters comes back cut to 1023, while an MTEXT of 3000 comes back whole.
    // Lengths 255 and 256 test both sides of that boundary, and length 0 goes with a string count
    // of 0.
    for (const Case& c : {Case{false, 1500, 1023, 1}, Case{false, 10, 10, 1}, Case{true, 255, 255, 1},
                          Case{true, 256, 256, 1}, Case{true, 3000, 3000, 1}, Case{true, 0, 0, 0}}) {
        SCOPED_TRACE((c.mtext ? "MTEXT " : "TEXT ") + std::to_string(c.length));
        const int m = NewDxfModel();
        std::string text;
        // Running through the alphabet makes a piece that is lost, doubled or swapped show up as a
        // mismatch, which a single repeated letter would hide unless the length changed.
        for (std::size_t i = 0; i < c.length; ++i) text += char('a' + i % 26);
        if (c.mtext)
            Add<dxf_mtext>(m, DXF_MTEXT_TF, [&](dxf_mtext* t) {
                t->height = 1;
                t->numstr = c.numstr;
                // With a string count of 0 no text is attached, so the writer meets an MTEXT that
                // has none.
                if (c.numstr) Own(t, &t->text, text);
            });
        else
            Add<dxf_text>(m, DXF_TEXT_TF, [&](dxf_text* t) {
                t->height = 1;
                t->xscale = 1;
                Own(t, &t->text, text);
            });
        const int b = Again(m);
        const int tfi = c.mtext ? DXF_MTEXT_TFI : DXF_TEXT_TFI;
        ASSERT_EQ(KindCount(b, tfi), 1);
        const MDA_PTR p = All(b, tfi)[0];
        // The MTEXT may come back with a null text, which std::string cannot be built from, so
        // null is compared as an empty string.
        const std::string got = c.mtext ? std::string(Read<dxf_mtext>(p).text ? Read<dxf_mtext>(p).text : "")
                                        : std::string(Read<dxf_text>(p).text);
        EXPECT_EQ(got, text.substr(0, c.read_back));
    }
}

TEST_F(AnnotationEdgesTest, MtextInARelease12FileIsLeftOutWithItsMessage) {
    const int m = NewDxfModel();
    Add<dxf_mtext>(m, DXF_MTEXT_TF, [&](dxf_mtext* t) {
        t->numstr = 1;
        Own(t, &t->text, "multi");
    });
    Add<dxf_text>(m, DXF_TEXT_TF, [&](dxf_text* t) { Own(t, &t->text, "single"); });
    // Clears what building the model may have posted, so that a message found below comes from the
    // round trip.
    mpm_ClearStack(0);
    const int b = Again(m, 12);
    bool posted = false;
    // The stack pointer may be null, in which case the loop does not run and posted stays false.
    // The whole list is searched, because the message need not be the first one.
    for (OLM_NODE* n = mpm__ErrorStack ? mpm__ErrorStack->first : nullptr; n; n = n->next)
        posted |= static_cast<MPM_ERROR_RECORD*>(olm_Object(n))->code == DNFF_VERSION_13_ENTITY_FOUND;
    EXPECT_TRUE(posted);
    // Only the MTEXT is left out. Writing still succeeds, as Again checks, and the plain TEXT
    // beside it arrives.
    EXPECT_EQ(KindCount(b, DXF_MTEXT_TFI), 0);
    EXPECT_EQ(KindCount(b, DXF_TEXT_TFI), 1);
}

TEST_F(AnnotationEdgesTest, DimensionsKeepTextsAnglesAndFallBackOnStyles) {
    const int m = NewDxfModel();
    struct Case {
        const char* text;  // null: none
        double rotang;
        const char* style;
        const char* text_read;  // null: none
        double rotang_read;
    };
    // A style STANDARD, the model's current one, which a dimension of a style the model lacks
    // takes.
    void* s = nullptr;
    // The same variable s holds first the style entry and then the table, so the entry is finished
    // and unlocked before s is reused. From then on only the pointer standard refers to it.
    MDA_PTR standard = 0, table = 0;
    ASSERT_EQ(mda_AllocateEntity2(MDA_DEFAULTS, m, DXF_DIMENSION_STYLE_TABLE_DATA_TF, &s, &standard), 0);
    std::strcpy(static_cast<dxf_dimension_style_table_data*>(s)->entry_name, "STANDARD");
    static_cast<dxf_dimension_style_table_data*>(s)->dimscale = 1;
    mda_UnlockEntity(MDA_UNLOCK_MODIFIED, standard);
    ASSERT_EQ(mda_AllocateEntity2(0, m, DXF_DIMENSION_STYLE_TABLE_TF, &s, &table), 0);
    auto* t = static_cast<dxf_dimension_style_table*>(s);
    t->num_entries = 1;
    // The list of entries belongs to the table entity, as s now addresses the table. It has room
    // for exactly the one entry that num_entries announces.
    ASSERT_EQ(mda_Malloc(0, s, sizeof(MDA_PTR), &t->table_data), 0);
    t->table_data[0] = standard;
    mda_UnlockEntity(MDA_UNLOCK_MODIFIED, table);
    // The header names the current style by name; this is what the dimensions with an unknown or
    // empty style name fall back on.
    std::strcpy(dxfi__ModelInfo(m)->hdr_addr->dimstyle, "STANDARD");
    // A null text comes back as "<>", whereas an empty text comes back as null, so the two stay
    // distinct. A rotation of -90 returns as 270, the same direction within 0 to 360. The three
    // styles are an unknown name, no name and the right name.
    const Case cases[] = {{nullptr, 90, "nosuch", "<>", 90},
                          {"", -90, "", nullptr, 270},
                          {"<> mm", 30, "STANDARD", "<> mm", 30}};
    for (const Case& c : cases)
        Add<dxf_dimension>(m, DXF_DIMENSION_TF, [&](dxf_dimension* d) {
            if (c.text) Own(d, &d->dimtxt, c.text);
            d->rotang = c.rotang;
            d->dimtyp = 33;
            std::strcpy(d->dimstyle, c.style);
            d->xyzdf2[0] = c.rotang;  // tells the dimensions apart
        });
    const int b = Again(m);
    const std::vector<MDA_PTR> dims = All(b, DXF_DIMENSION_TFI);
    ASSERT_EQ(dims.size(), 3u);
    for (MDA_PTR p : dims) {
        const auto d = Read<dxf_dimension>(p);
        const Case* c = nullptr;
        // The cases are matched by the coordinate and not by position, so the order in which All
        // lists the dimensions does not matter. The rotation itself would not serve as a key,
        // since -90 has become 270 by now.
        for (const Case& k : cases)
            if (k.rotang == d.xyzdf2[0]) c = &k;
        ASSERT_NE(c, nullptr);
        SCOPED_TRACE(c->rotang);
        if (c->text_read)
            EXPECT_STREQ(d.dimtxt, c->text_read);
        else
            EXPECT_EQ(d.dimtxt, nullptr);
        // Exact degrees to radians: only the file's six decimals of radians are lost.
        EXPECT_NEAR(d.rotang, c->rotang_read, 1e-4);
        EXPECT_EQ(d.dimtyp, 33);
        // No style of that name: the drawing's current one.
        EXPECT_STRCASEEQ(d.dimstyle, "STANDARD");
    }
}

TEST_F(AnnotationEdgesTest, StylesTheDrawingLacksComeFromItsOwnUnnamedStyle) {
    // A dimension naming a style the file does not hold: the reader makes the UNNAMED style
    // from the header and the dimension takes it.
    const int m = NewDxfModel();
    // The angle is in degrees in group 50 and is read as it stands: -90 stays -90 here, while the
    // test above sees 270 after a dimension has been written and read back.
    ASSERT_EQ(Parse(m, File("dim.dxf", {{0, "DIMENSION"}, {8, "0"}, {3, "NOSUCH"}, {10, "1"},
                                        {20, "2"}, {11, "3"}, {21, "4"}, {70, "1"}, {50, "-90"}})),
              0);
    ASSERT_EQ(KindCount(m, DXF_DIMENSION_TFI), 1);
    const auto d = Read<dxf_dimension>(All(m, DXF_DIMENSION_TFI)[0]);
    EXPECT_STREQ(d.dimstyle, "UNNAMED");
    EXPECT_NE(d.dimstyleobjhandle, 0u);
    // The file names no block for the dimension, so both the pointer and the name stay empty
    // instead of failing the read.
    EXPECT_EQ(d.block, 0u);
    EXPECT_STREQ(d.bname, "");
    EXPECT_DOUBLE_EQ(d.rotang, -90.0);
    const std::vector<MDA_PTR> styles = All(m, DXF_DIMENSION_STYLE_TABLE_DATA_TFI);
    ASSERT_FALSE(styles.empty());
    bool unnamed = false;
    // Pointer and name are tested on the same entry. An UNNAMED style elsewhere in the table would
    // not do if the dimension's handle led to a different one.
    for (MDA_PTR s : styles) unnamed |= d.dimstyleobjhandle == s &&
                                        std::string(Read<dxf_dimension_style_table_data>(s).entry_name) == "UNNAMED";
    EXPECT_TRUE(unnamed);
}


TEST_F(AnnotationEdgesTest, PolylineWithoutVerticesLeavesAWellFormedFile) {
    // Written as a POLYLINE alone: it must not announce vertices, or readers take the entity
    // after it for part of its sequence.
    auto ents = Polyline(8, 0, 0);
    // The LINE is the entity that a reader would wrongly draw into the polyline's sequence.
    ents.insert(ents.end(), {{0, "LINE"}, {8, "0"}, {10, "0"}, {20, "0"}, {11, "1"}, {21, "1"}});
    for (int version : {12, 2000}) {
        SCOPED_TRACE(version);
        const int m = NewDxfModel();
        ASSERT_EQ(Parse(m, File("empty.dxf", ents)), 0);
        const std::string out = tmp_ + "/empty_out.dxf";
        ASSERT_EQ(Format(m, out, version), 0);
        // An independent reader, ezdxf, judges the file. It has to list two separate entities in
        // model space and report 0 audit errors. Its error output is merged in, so a Python
        // traceback makes the comparison fail and appears in the test's message.
        EXPECT_EQ(peer::Run(std::string(DXF_PYTHON) + " -c \"import ezdxf,sys; d=ezdxf.readfile(sys.argv[1]); "
                                                      "print(' '.join(e.dxftype() for e in d.modelspace()), "
                                                      "len(d.audit().errors))\" " + out + " 2>&1"),
                  "POLYLINE LINE 0\n");
    }
}


TEST_F(AnnotationEdgesTest, ArcAlignedAndRemoteTextsTravelBackWhole) {
    const int m = NewDxfModel();
    // The arc is made first, because the text below stores its pointer.
    const MDA_PTR arc = Add<dxf_arc>(m, DXF_ARC_TF, [](dxf_arc* a) {
        a->radius = 5;
        a->eang = 180;
    });
    Add<dxf_arctext>(m, DXF_ARCTEXT_TF, [&](dxf_arctext* t) {
        Own(t, &t->text, "along the arc");
        std::strcpy(t->fontname, "Arial");
        std::strcpy(t->bigfontname, "big.shx");
        t->centerpt[0] = 1.5;
        t->centerpt[1] = -2.25;
        // Seven different values, 0.5 to 6.5, go into the seven fields, so two fields exchanged on
        // the way show up. The order here must match that of the values read back below; the ten
        // short fields, 1 to 10, work the same way.
        double* reals[] = {&t->radius, &t->widthfactor, &t->height, &t->charspacing,
                           &t->arcoffset, &t->rightoffset, &t->leftoffset};
        for (int i = 0; i < 7; ++i) *reals[i] = 0.5 + i;
        t->startangle = 10;
        t->endangle = 170;
        std::int16_t* shorts[] = {&t->charorder, &t->direction, &t->alignment, &t->side, &t->bold,
                                  &t->italic,    &t->underline, &t->charset,   &t->pitch, &t->fonttype};
        for (int i = 0; i < 10; ++i) *shorts[i] = static_cast<std::int16_t>(i + 1);
        t->color = 0x123456;
        t->wizardflag = 1;
        t->arcobjhandle = arc;
    });
    Add<dxf_rtext>(m, DXF_RTEXT_TF, [&](dxf_rtext* t) {
        t->xyzloc[0] = 7;
        t->xyzloc[1] = 8;
        t->rotang = 45;
        t->height = 2.5;
        t->typeflag = 1;
        // The expression has to come back character by character, not evaluated.
        Own(t, &t->contents, "$(getvar,dwgname)");
    });
    const int b = Again(m);
    ASSERT_EQ(KindCount(b, DXF_ARCTEXT_TFI), 1);
    ASSERT_EQ(KindCount(b, DXF_RTEXT_TFI), 1);
    const auto a = Read<dxf_arctext>(All(b, DXF_ARCTEXT_TFI)[0]);
    EXPECT_STREQ(a.text, "along the arc");
    EXPECT_STREQ(a.fontname, "Arial");
    EXPECT_STREQ(a.bigfontname, "big.shx");
    EXPECT_DOUBLE_EQ(a.centerpt[0], 1.5);
    EXPECT_DOUBLE_EQ(a.centerpt[1], -2.25);
    const double reals[] = {a.radius, a.widthfactor, a.height, a.charspacing,
                            a.arcoffset, a.rightoffset, a.leftoffset};
    for (int i = 0; i < 7; ++i) EXPECT_DOUBLE_EQ(reals[i], 0.5 + i) << i;
    // Angles pass through radians in the file, rounded to its six decimals.
    const double file_decimals = 5e-7 * 180 / std::numbers::pi;
    // The tolerance is half a unit of the sixth decimal in radians, turned into degrees: about
    // 0.0000286.
    EXPECT_NEAR(a.startangle, 10, file_decimals);
    EXPECT_NEAR(a.endangle, 170, file_decimals);
    const std::int16_t shorts[] = {a.charorder, a.direction, a.alignment, a.side, a.bold,
                                   a.italic,    a.underline, a.charset,   a.pitch, a.fonttype};
    for (int i = 0; i < 10; ++i) EXPECT_EQ(shorts[i], i + 1) << i;
    EXPECT_EQ(a.color, 0x123456);
    EXPECT_EQ(a.wizardflag, 1);
    // The arc it follows is the arc read back.
    ASSERT_EQ(KindCount(b, DXF_ARC_TFI), 1);
    // The pointer is compared with the arc of the new model. The pointer from the first model
    // means nothing here, so the reference has to be resolved again on reading.
    EXPECT_EQ(a.arcobjhandle, All(b, DXF_ARC_TFI)[0]);
    const auto r = Read<dxf_rtext>(All(b, DXF_RTEXT_TFI)[0]);
    EXPECT_STREQ(r.contents, "$(getvar,dwgname)");
    EXPECT_DOUBLE_EQ(r.xyzloc[0], 7);
    EXPECT_DOUBLE_EQ(r.xyzloc[1], 8);
    EXPECT_NEAR(r.rotang, 45, file_decimals);
    EXPECT_DOUBLE_EQ(r.height, 2.5);
    EXPECT_EQ(r.typeflag, 1);
}

// Texts whose strings the file leaves out read as empty strings and are written again.
TEST_F(AnnotationEdgesTest, TextsWithoutTheirStringsReadEmpty) {
    // Each of the four entities has only a layer and a height, with no text group at all.
    const std::string f = File("no_strings.dxf", {{0, "TEXT"}, {8, "0"}, {40, "1"}, {0, "MTEXT"}, {8, "0"},
                                                  {40, "1"}, {0, "ARCALIGNEDTEXT"}, {8, "0"}, {40, "1"},
                                                  {0, "RTEXT"}, {8, "0"}, {40, "1"}});
    const int m = NewDxfModel();
    ASSERT_EQ(Parse(m, f), 0);
    for (int tfi : {DXF_TEXT_TFI, DXF_MTEXT_TFI, DXF_ARCTEXT_TFI, DXF_RTEXT_TFI}) ASSERT_EQ(KindCount(m, tfi), 1) << tfi;
    EXPECT_STREQ(Read<dxf_text>(All(m, DXF_TEXT_TFI)[0]).text, "");
    const auto mt = Read<dxf_mtext>(All(m, DXF_MTEXT_TFI)[0]);
    // An MTEXT without text counts one empty string. STREQ does not take null for "", so these
    // checks also demand that each text pointer is a real string.
    EXPECT_EQ(mt.numstr, 1);
    EXPECT_STREQ(mt.text, "");
    EXPECT_STREQ(Read<dxf_arctext>(All(m, DXF_ARCTEXT_TFI)[0]).text, "");
    EXPECT_STREQ(Read<dxf_rtext>(All(m, DXF_RTEXT_TFI)[0]).contents, "");
    EXPECT_EQ(Format(m, tmp_ + "/no_strings_again.dxf", 2000), 0);
}

// An angle that a file holds in radians and that no number of degrees can hold keeps its place
// within the turn, so the drawing read is written again.
TEST_F(AnnotationEdgesTest, RadianAnglesBeyondAnyDegreeKeepTheirPlaceInTheTurn) {
    // The double 1e308 is finite, but times 180 / pi it would be about 5.7e309, beyond the largest
    // double. The RTEXT's 0.5 radians, about 28.65 degrees, is the ordinary case beside it.
    const std::string f = File("huge_angles.dxf", {{0, "ARCALIGNEDTEXT"}, {8, "0"}, {1, "arc"}, {40, "1"},
                                                   {50, "1e308"}, {51, "-1e308"}, {0, "RTEXT"},
                                                   {8, "0"}, {1, "r"}, {40, "1"}, {50, "0.5"}});
    const int m = NewDxfModel();
    ASSERT_EQ(Parse(m, f), 0);
    ASSERT_EQ(KindCount(m, DXF_ARCTEXT_TFI), 1);
    const auto a = Read<dxf_arctext>(All(m, DXF_ARCTEXT_TFI)[0]);
    // Whole turns are taken off while the angle is still in radians, and only the rest is
    // converted. fmod keeps the sign of its first operand, so -1e308 gives exactly the negative of
    // this value.
    const double turn = std::fmod(1e308, 2 * std::numbers::pi) * 180 / std::numbers::pi;
    EXPECT_NEAR(a.startangle, turn, 1e-12);
    EXPECT_NEAR(a.endangle, -turn, 1e-12);
    // Angles that fit are converted as they are, without a turn taken off.
    EXPECT_NEAR(Read<dxf_rtext>(All(m, DXF_RTEXT_TFI)[0]).rotang, 0.5 * 180 / std::numbers::pi, 1e-12);
    EXPECT_EQ(Format(m, tmp_ + "/huge_again.dxf", 2000), 0);
}


TEST_F(AnnotationEdgesTest, ActiveViewportReplacesTheNewDrawingsOwn) {
    // The peer's lines: every VPORT entry with its center and height.
    auto viewports = [](const std::string& file, const char* make) {
        // The Python text in make runs before the file is read. One call can therefore create the
        // file and list it, and a call with an empty make only lists it.
        return peer::Run(std::string(DXF_PYTHON) + " -c \"import ezdxf,sys\n" + make +
                         "d = ezdxf.readfile(sys.argv[1])\n"
                         "for v in d.viewports: print(v.dxf.name.upper(), v.dxf.center[0], "
                         "v.dxf.center[1], v.dxf.height)\" " + file + " 2>&1");
    };
    const std::string in = tmp_ + "/vp.dxf";
    const std::string made = viewports(
        in, "d = ezdxf.new('R2000')\n"
            "for v in d.viewports.get('*Active'): v.dxf.center = (12, 34); v.dxf.height = 56\n"
            "t = d.viewports.new('TOP'); t.dxf.center = (1, 2); t.dxf.height = 3\n"
            "d.saveas(sys.argv[1])\n");
    // Checks the starting file first, so that the comparisons below rest on a known list.
    ASSERT_EQ(made, "*ACTIVE 12.0 34.0 56.0\nTOP 1.0 2.0 3.0\n");
    for (int version : {12, 2000}) {
        SCOPED_TRACE(version);
        const int m = NewDxfModel();
        ASSERT_EQ(Parse(m, in), 0);
        const std::string out = tmp_ + "/vp_out.dxf";
        ASSERT_EQ(Format(m, out, version), 0);
        // The whole list is compared, so a second *ACTIVE entry beside the one from the file would
        // add a line and fail, as would a lost TOP or a changed center.
        EXPECT_EQ(viewports(out, ""), made);
    }
}

// A multiline text turned by its rotation alone (group 50, in degrees) reads with that direction;
// a direction the file gives (group 11) wins over the rotation.
TEST_F(AnnotationEdgesTest, MultilineTextTurnedByItsRotationAloneReadsThatDirection) {
    // The groups are the extra pairs appended to a common MTEXT; x and y are the direction
    // expected from them.
    struct Case {
        std::vector<std::pair<int, std::string>> groups;
        double x, y;
    };
    const double c30 = std::cos(std::numbers::pi / 6), s30 = std::sin(std::numbers::pi / 6);
    // 30 degrees gives about (0.866, 0.5) and -90 gives (0, -1). With group 11 present the result
    // is (0, 1) although group 50 says 30, and with neither group the text runs along the x axis.
    const Case cases[] = {
        {{{50, "30"}}, c30, s30},
        {{{50, "-90"}}, 0.0, -1.0},
        {{{11, "0"}, {21, "1"}, {31, "0"}, {50, "30"}}, 0.0, 1.0},
        {{}, 1.0, 0.0},
    };
    for (const Case& c : cases) {
        std::vector<std::pair<int, std::string>> ents = {{0, "MTEXT"}, {8, "0"}, {10, "1"}, {20, "2"},
                                                         {30, "0"}, {40, "2.5"}, {1, "turned"}};
        ents.insert(ents.end(), c.groups.begin(), c.groups.end());
        const int m = NewDxfModel();
        ASSERT_EQ(Parse(m, File("turned.dxf", ents)), 0);
        ASSERT_EQ(KindCount(m, DXF_MTEXT_TFI), 1);
        const auto mt = Read<dxf_mtext>(All(m, DXF_MTEXT_TFI)[0]);
        // The small tolerance allows for rounding in sine and cosine: the cosine of a right angle
        // computed from a double pi is about 6e-17, not 0.
        EXPECT_NEAR(mt.textdir[0], c.x, 1e-15) << c.groups.size();
        EXPECT_NEAR(mt.textdir[1], c.y, 1e-15) << c.groups.size();
        // The rotation stays in the plane, so z has to be exactly zero in each case.
        EXPECT_EQ(mt.textdir[2], 0.0);
    }
}

}  // namespace
