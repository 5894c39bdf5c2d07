// Weld connections: weld data completed for two parts, a connection made that carries them, and
// connections between parts of different models.
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "host/decl/decl.h"
#include "host/ship/ship_services.h"
#include "pipspc/tests/project_fixture.h"

namespace {

// Builds pipes with catalogue data and a current pipeline, then joins them through ptbwct1,
// ptbwctn and ptbwnfo. The routines derive the weld data from the parts, and a connection made by
// them stores it in its CNWIDATA table. worker collects the outputs of ptbwct1, and data_of reads
// back what was written on the connection, so both can be compared. Faults set in the journal show
// what remains after a failure.
class WeldConnections : public ProjectFixture {
  protected:
    void SetUp() override {
        ProjectFixture::SetUp();
        for (const char* c : {"CATPART", "WECNCTN", "PIPELINE"}) host::objects::define_class(c);
        // The three weld columns are declared before any connection is made: type and site as
        // texts of 40 characters, the gap as a real.
        host::objects::declare_column("WECNCTN", "CNWIDATA", "CNWTYPE", "C040");
        host::objects::declare_column("WECNCTN", "CNWIDATA", "CNWFAB", "C040");
        host::objects::declare_column("WECNCTN", "CNWIDATA", "CNWGAP", "R");
        // The gap belongs to the weld type: once BUTT is derived for two parts, 2.5 follows from
        // it.
        host::piping::set_weld_gap("BUTT", 2.5);
        select(kDocument);
        // Two equal pipes of DN50 serve the normal cases. The DN20 pipe is the one for which the
        // tests expect no weld data.
        a_ = pipe("DN50");
        b_ = pipe("DN50");
        small_ = pipe("DN20");
        int ier = 0;
        for (int& c : connectors_) c = host::objects::create(kDocument, "CONNECTR", &ier, "INSTANCE");
        line_ = make("PIPELINE", "LINE-7");
        // Plant text 1 names the current pipeline, which links between models are later expected
        // to belong to.
        host::piping::set_plant_text(1, "LINE-7");
        host::objects::checkpoint();
    }
    void TearDown() override {
        // Declarations and ship data are set outside the project fixture, so they are reset here;
        // otherwise a declaration loaded by one test would still rule the next.
        host::decl::reset();
        host::ship::reset();
        ProjectFixture::TearDown();
    }
    // The data of a pipe is spread over two objects. The piping class stands on the pipe itself,
    // while standard, size, ends, schedule and wall stand on a catalogue part reached through the
    // CATREF link. Without that link the size could not be found from the pipe.
    int pipe(const char* size) {
        int ier = 0;
        const int p = host::objects::create(kDocument, "PIPE", &ier, "INSTANCE");
        const int ref = make("CATPART");
        EXPECT_EQ(host::objects::link({kDocument, p}, "CATREF", "REF", {kDocument, ref}), 0);
        table(p, "ELCLASS", {texts("AELCLASS", {"PS-A"})});
        table(ref, "STANDATA", {texts("STANDARD", {"STDA"})});
        table(ref, "PIPESIZE", {texts("SIZE", {size})});
        table(ref, "PIPESPEC", {texts("ENDS", {"BUTTWELD"}), texts("SCH", {"SCH40"}), reals("WALL", {3.91})});
        return p;
    }
    struct Result {
        int result = 0, ier = 0, connection = 0, kind = 0;
        std::string fabrication, weld_type;
        double gap = 0;
    };
    // The defaults, blank texts and a gap of -1.0, stand for nothing given. Fabrication, type and
    // gap go in and come back through the same arguments, so the result shows either the derived
    // values or those passed in.
    Result worker(int code, int a, int b, const char* fab = "", const char* type = "", double gap = -1.0) {
        const int context = kDocument;
        const int parts[2] = {a, b};
        // Room for two texts of 40 characters, one for each part.
        std::string ends(80, ' ');
        host::Fixed<40> f(fab), t(type);
        Result r;
        r.gap = gap;
        r.result = ptbwct1(&context, &code, parts, connectors_, ends.data(), f.data(), t.data(), &r.gap, &r.connection,
                           &r.kind, &r.ier, 40, 40, 40);
        r.fabrication = f.text();
        r.weld_type = t.text();
        return r;
    }
    // The weld data written on a connection: type, site, gap.
    static std::tuple<std::string, std::string, double> data_of(int connection) {
        const auto* t = host::objects::table(kDocument, connection, "CNWIDATA");
        // These marks stay where the table, a column or its value is missing, so absent data
        // cannot pass for a real gap of 0.0 or a blank text.
        std::tuple<std::string, std::string, double> out{"?", "?", -9};
        if (!t) return out;
        for (const auto& c : *t) {
            // A declared column may hold no value yet, and values[0] must not be read then.
            if (c.values.empty()) continue;
            if (c.name == "CNWTYPE") std::get<0>(out) = std::get<std::string>(c.values[0]);
            if (c.name == "CNWFAB") std::get<1>(out) = std::get<std::string>(c.values[0]);
            if (c.name == "CNWGAP") std::get<2>(out) = std::get<double>(c.values[0]);
        }
        return out;
    }
    static bool exists(int object) { return host::objects::find({kDocument, object}) != nullptr; }

    int a_ = 0, b_ = 0, small_ = 0, line_ = 0;
    int connectors_[2] = {};
};

TEST_F(WeldConnections, AConnectionCarriesTheWeldData) {
    const Result r = worker(11101, a_, b_);
    EXPECT_EQ(r.result, 0);
    EXPECT_EQ(r.ier, 0);
    ASSERT_NE(r.connection, 0);
    // The kind is 1 for parts of one model and 2 for a link between models.
    EXPECT_EQ(r.kind, 1);
    EXPECT_EQ(r.fabrication, "SHOP");
    EXPECT_EQ(r.weld_type, "BUTT");
    EXPECT_DOUBLE_EQ(r.gap, 2.5);
    EXPECT_EQ(data_of(r.connection), std::make_tuple(std::string("BUTT"), std::string("SHOP"), 2.5));
    EXPECT_TRUE(host::piping::in_group("R6SCNGRR", kDocument, r.connection));
    // Everything given and a gap of 0.0: nothing to derive, the connection still made.
    const Result given = worker(1, a_, b_, "FIELD", "MINE", 0.0);
    EXPECT_EQ(given.ier, 0);
    ASSERT_NE(given.connection, 0);
    EXPECT_EQ(data_of(given.connection), std::make_tuple(std::string("MINE"), std::string("FIELD"), 0.0));
    EXPECT_EQ(given.fabrication, "FIELD");  // not asked for: as it came
}

TEST_F(WeldConnections, NoWeldDataMakesNoConnection) {
    // The outcome leaves through the failure exit: the result is the host's verdict on it.
    const Result r = worker(1101, small_, small_);
    // The missing weld data is told by ier -11, with no connection and a blank weld type.
    EXPECT_EQ(r.ier, -11);
    EXPECT_EQ(r.connection, 0);
    EXPECT_EQ(r.weld_type, "");
}

TEST_F(WeldConnections, AFailedWriteTakesTheConnectionAway) {
    // A connection made in the call is deleted again; none when the failure came before it.
    struct Fault {
        const char* routine;
        int nth;
        int deletions;
    } faults[] = {{"GTBAAE", 3, 1}, {"GTBAAE", 1, 1}, {"GJ2GCG", 1, 1}, {"GJ2ECX", 1, 0}, {"GJ0ERX", 3, 0}};
    for (const Fault& f : faults) {
        // The reset has to come before the other two calls, since it drops faults and counts left
        // from the previous round.
        host::journal::reset();
        host::journal::record(true);
        host::journal::fail(f.routine, 1313, f.nth);
        const Result r = worker(11101, a_, b_);
        EXPECT_EQ(r.result, 1) << f.routine;
        EXPECT_EQ(r.ier, 1313) << f.routine;
        EXPECT_EQ(r.connection, 0) << f.routine;
        // GJ2XDE is the deletion. The connection number is 0 in every row, so only this count
        // shows whether a connection was made and taken away again.
        EXPECT_EQ(host::journal::count("GJ2XDE"), f.deletions) << f.routine;
    }
}

TEST_F(WeldConnections, LinksBetweenModelsFollowTheSiteDeclaration) {
    // The last argument is the model number. Different numbers make the pair a link between
    // models, equal ones an ordinary connection.
    host::ship::set_element_data(kDocument, a_, 0, 1);
    host::ship::set_element_data(kDocument, b_, 0, 2);
    // Not declared: the link is made and becomes the current pipeline's.
    Result r = worker(3, a_, b_, "SHOP", "BUTT", 1.0);
    ASSERT_NE(r.connection, 0);
    EXPECT_EQ(r.kind, 2);
    // Mode 2 reads a plant value, and item 5 is the pipeline the link was given to.
    const int read = 2, line_item = 5;
    int line = 0, ier = 0;
    char text[80];
    ASSERT_EQ(pladata(&read, &line_item, &line, text, &ier, sizeof text), 0);
    EXPECT_EQ(line, line_);
    for (int item : {24, 25, 57}) {
        // Starting from -1 shows that the 0 was really read and is not a variable left untouched.
        int v = -1;
        ASSERT_EQ(pladata(&read, &item, &v, text, &ier, sizeof text), 0);
        EXPECT_EQ(v, 0) << item;
    }
    // Declared true: no connection, kind 1, no weld data written, no failure.
    ASSERT_TRUE(host::decl::load_text("[VLKAEC]\nvlkaec.no.mmlink.connection LOGICAL .TRUE.\n"));
    // Recording starts after the first link was made, so the count of GTBAAE below speaks for the
    // refused call.
    host::journal::record(true);
    r = worker(3, a_, b_, "SHOP", "BUTT", 1.0);
    EXPECT_EQ(r.result, 0);
    EXPECT_EQ(r.ier, 0);
    EXPECT_EQ(r.connection, 0);
    EXPECT_EQ(r.kind, 0);
    EXPECT_EQ(host::journal::count("GTBAAE"), 0);
    // Parts of one model are joined all the same.
    host::ship::set_element_data(kDocument, b_, 0, 1);
    r = worker(3, a_, b_, "SHOP", "BUTT", 1.0);
    EXPECT_NE(r.connection, 0);
    EXPECT_EQ(r.kind, 1);
}

TEST_F(WeldConnections, TheFrontsCodes) {
    const int context = kDocument;
    const int parts[2] = {a_, b_};
    // The code decides which texts are derived and whether a connection is made. Code 1 replaces
    // FIELD and OLD by SHOP and BUTT without connecting, -2 does the same and connects, and 4
    // replaces only the type. With 3 and 12 the connection is made and the blank texts come back
    // blank; 7 does neither.
    struct Case {
        int code;
        const char *fab, *type;
        bool connection;
        const char *fab_back, *type_back;
    } cases[] = {
        {1, "FIELD", "OLD", false, "SHOP", "BUTT"}, {-2, "FIELD", "OLD", true, "SHOP", "BUTT"},
        {3, "", "", true, "", ""},                  {4, "", "OLD", false, "", "BUTT"},
        {7, "", "", false, "", ""},                 {12, "", "", true, "", ""},
    };
    for (const Case& c : cases) {
        host::Fixed<40> f(c.fab), t(c.type);
        // The routine must set this to 0 itself when it makes no connection; a leftover -1 would
        // count as one.
        int connection = -1;
        EXPECT_EQ(ptbwctn(&context, &c.code, parts, connectors_, f.data(), t.data(), &connection, 40, 40), 0) << c.code;
        EXPECT_EQ(connection != 0, c.connection) << c.code;
        EXPECT_EQ(f.text(), c.fab_back) << c.code;
        EXPECT_EQ(t.text(), c.type_back) << c.code;
    }
    // The weld type and its gap.
    host::Fixed<40> f, t("OLD");
    double gap = -1;
    int ier = -1;
    const int mode = 1;
    EXPECT_EQ(ptbwnfo(&context, &mode, parts, connectors_, f.data(), t.data(), &gap, &ier, 40, 40), 0);
    EXPECT_EQ(t.text(), "BUTT");
    EXPECT_DOUBLE_EQ(gap, 2.5);
    EXPECT_EQ(ier, 0);
}

}  // namespace
