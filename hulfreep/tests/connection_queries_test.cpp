// The connections stored in a record of a part's part-data records, the attribute fields of each
// connection class by record type, and the objects of connections gathered by type code.
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "host/callconv.h"
#include "host/endian.h"
#include "host/journal/journal.h"
#include "hulfreep/queries/object_layer.h"
#include "hulfreep/tests/module_fixture.h"
#include "hulfreep/tests/ship_fixture.h"

namespace hulfreep_test {
namespace {

// Builds part-data records by hand and checks what three queries report about them. A test calls
// record for an empty pile and fills it with text, integer and real. Then read hands the shared
// index_ and stack_ lists to sh2xrcx, turns the returned handles into Connection values and frees
// them. The field lookup sh2xrcxn needs no record, and sh2xrct works on lists of type codes and
// object lists. A pile has to be filled before read is called, and TearDown frees the piles and
// both lists before the base fixture ends.
inline const host::Bound<int(const int*, const char*, const char*, int*, int*, int*, std::size_t, std::size_t)>
    sh2xrcxn{"HULFREEP", "SH2XRCXN"};
// The inputs are the model, the record type, the identifier and the parallel lists of types and
// piles. The ninth and tenth arguments, attributes and spare, go in as 0 when read wants those
// lists and as -1 when it does not.
inline const host::Bound<int(const int*, const int*, const int*, const int*, const int*, int*, int*, int*, int*, int*,
                             int*, int*, int*, int*)>
    sh2xrcx{"HULFREEP", "SH2XRCX"};
inline const host::Bound<int(const int*, const int*, const int*, int*, int*)> sh2xrct{"HULFREEP", "SH2XRCT"};

// One connection as the record read gives it back.
struct Connection {
    std::string cls;
    // It is -3 when the list exists but is empty. The -1 expected for "COVER 9" is the list's own
    // entry, since SetUp creates no object of that name.
    int master;  // the object of its one-object list, -2 for no list
    // Compared with its padding: eight blanks for a record without a face, and "?" when the face
    // list is shorter than the class list.
    std::string face;
    // Both become -9 when their list has no entry at the connection's position, which keeps a
    // short list apart from a value of 0.0.
    double offset, angle;
    // Doubles are compared exactly. That holds because the test values, such as 2.5 and -3.0, have
    // exact binary forms and are only stored and read back.
    bool operator==(const Connection&) const = default;
};
// GoogleTest finds this function through the namespace of Connection and uses it to print the
// values when a comparison fails.
void PrintTo(const Connection& c, std::ostream* os) {
    *os << "{" << c.cls << ", " << c.master << ", '" << c.face << "', " << c.offset << ", " << c.angle << "}";
}

// Position n of index_ holds a record type and position n of stack_ holds the handle of that
// record's pile. The query gets both lists, so they must stay equally long and in step.
class ConnectionQueries : public ShipFixture {
protected:
    void SetUp() override {
        ShipFixture::SetUp();
        objects::define_class("F3DGRAPH");
        // The masters by their reference names: two drawn plates.
        frame = named("F2BPLATE", "FR 10");
        plate = named("F2BPLATE", "DECK 3");
        for (int p : {frame, plate}) objects::link({kModel, p}, "HAS", "HAS_GRPH", {kModel, object("F3DGRAPH")});
        objects::checkpoint();
    }
    static int named(const char* cls, const char* name) {
        int ier = 0;
        return objects::create(kModel, cls, &ier, "", name, "");
    }
    // The piles are freed through piles_, because stack_ stores their handles only as numbers. In
    // a test that makes no record, index_ and stack_ are still 0 here.
    void TearDown() override {
        for (int p : piles_) free_list(&p);
        free_list(&index_);
        free_list(&stack_);
        ShipFixture::TearDown();
    }
    // A record of a type: its pile of 52-byte field entries.
    int record(int type) {
        // The first record of a test creates both lists, and later ones add to them. A handle of 0
        // means not created yet.
        if (!index_) index_ = list_of({}), stack_ = list_of({});
        const int eight52 = 52;
        int pile = 0, ier = 0;
        gusini(&eight52, &pile, &ier);
        // One push to each list per record keeps type and pile at the same position. A push to one
        // list alone would pair later types with the wrong piles.
        push(index_, type);
        push(stack_, pile);
        piles_.push_back(pile);
        return pile;
    }
    static void push(int list, int v) {
        unsigned char w[4];
        host::store_be32(w, static_cast<std::uint32_t>(v));
        int at = 0, ier = 0;
        guspus(&list, w, &at, &ier);
    }
    // An entry is a 4-byte big-endian field number followed by 48 bytes of value, 52 in all. A
    // second call with the same field adds another occurrence and replaces nothing.
    static void text(int pile, int field, const std::string& t) {
        unsigned char e[52];
        host::store_be32(e, static_cast<std::uint32_t>(field));
        host::copy_out(t, reinterpret_cast<char*>(e + 4), 48);
        int at = 0, ier = 0;
        guspus(&pile, e, &at, &ier);
    }
    // The value takes bytes 4 to 7 of the entry, and the initialiser leaves the rest zero.
    static void integer(int pile, int field, int v) {
        unsigned char e[52] = {};
        host::store_be32(e, static_cast<std::uint32_t>(field));
        host::store_be32(e + 4, static_cast<std::uint32_t>(v));
        int at = 0, ier = 0;
        guspus(&pile, e, &at, &ier);
    }
    static void real(int pile, int field, double v) {
        unsigned char e[52] = {};
        host::store_be32(e, static_cast<std::uint32_t>(field));
        host::store_be_f64(e + 4, v);
        int at = 0, ier = 0;
        guspus(&pile, e, &at, &ier);
    }
    // Positions in a list start at 1. Entries are read into an eight-byte buffer, so the list must
    // not hold longer ones. A handle of 0 or a failed size query gives an empty vector.
    static std::vector<std::string> names(int list) {
        std::vector<std::string> out;
        int size = 0, n = 0, ier = 0;
        if (list == 0 || gusinf(&list, &size, &n, &ier)) return out;
        for (int i = 1; i <= n; ++i) {
            char c[8];
            gusrea(&list, &i, c, &ier);
            out.emplace_back(c, 8);
        }
        return out;
    }
    static std::vector<double> doubles(int list) {
        std::vector<double> out;
        int size = 0, n = 0, ier = 0;
        if (list == 0 || gusinf(&list, &size, &n, &ier)) return out;
        for (int i = 1; i <= n; ++i) {
            unsigned char w[8];
            gusrea(&list, &i, w, &ier);
            out.push_back(host::load_be_f64(w));
        }
        return out;
    }
    // The record's connections, read and the lists freed; ier and the call's result beside.
    struct Read {
        int result = 0, ier = 0, count = 0;
        std::vector<Connection> connections;
        std::vector<std::vector<std::string>> attribute_names;
        bool spare_empty = false;
    };
    // Calls the query, copies the returned lists into vectors, joins them by position and frees
    // them, so a caller holds no list afterwards. After a failed call the handles left at 0 simply
    // give no connections.
    Read read(int type, int identifier, bool extras = false) {
        Read r;
        // The handles must start at 0: with no connections the call leaves angles as it was, and
        // free_list below would otherwise get an arbitrary number.
        int classes = 0, masters = 0, faces = 0, offsets = 0, angles = 0;
        int attributes = extras ? 0 : -1, spare = extras ? 0 : -1;
        r.result = sh2xrcx(&kModel, &type, &identifier, &index_, &stack_, &r.count, &classes, &masters, &attributes,
                           &spare, &faces, &offsets, &angles, &r.ier);
        call_made();
        const auto c = names(classes), f = names(faces);
        const auto m = handles(masters);
        const auto o = doubles(offsets), a = doubles(angles);
        // The class list decides how many connections there are. The other lists are checked for
        // length, so a short one shows up as a marker value and not as a read past its end.
        for (std::size_t i = 0; i < c.size(); ++i) {
            int master = -2;
            if (i < m.size() && m[i] != 0) {
                const auto held = handles(m[i]);
                master = held.empty() ? -3 : held.front();
                // Each master list is freed here by its own handle, because freeing masters later
                // gives back just the list that holds the handles.
                int l = m[i];
                free_list(&l);
            }
            r.connections.push_back({c[i], master, i < f.size() ? f[i] : "?", i < o.size() ? o[i] : -9,
                                     i < a.size() ? a[i] : -9});
        }
        if (extras && attributes > 0) {
            const auto shared = handles(attributes);
            for (int s : shared) r.attribute_names.push_back(names(s));
            // Every entry is expected to be the same list handle, so one free is enough and a
            // second would free the list twice.
            if (!shared.empty()) {
                int s = shared.front();
                free_list(&s);
            }
            free_list(&attributes);
        }
        if (extras && spare > 0) {
            // The list has to be looked at before the next line frees it.
            r.spare_empty = handles(spare).empty();
            free_list(&spare);
        }
        for (int* l : {&classes, &masters, &faces, &offsets, &angles}) free_list(l);
        return r;
    }
    int index_ = 0, stack_ = 0, frame = 0, plate = 0;
    std::vector<int> piles_;
};

TEST_F(ConnectionQueries, AttributeFieldsFollowTheClassAndTheRecordType) {
    struct Case {
        int type;
        const char* cls;
        const char* attribute;
        int field;  // 0: not found
    };
    // The same class and attribute can have different fields by record type: the MAITRE of
    // F2CXLOCS is field 11 in type 40 and is not found in type 35.
    const Case cases[] = {
        {1, "F2CXBOUN", "MAITRE  ", 12},  {1, "F2CXBOUS", "NUMFACE ", 229}, {1, "F2CXATTD", "OFFSET  ", 179},
        {1, "F2CXBOUN", "ANGLE   ", 0},   {40, "F2CXBOUN", "MAITRE  ", 0},  {40, "F2CXLOCS", "MAITRE  ", 11},
        {40, "F2CXLOCS", "OFFSET  ", 237}, {40, "F2CXLOCS", "ANGLE   ", 238}, {35, "F2CXLOCS", "MAITRE  ", 0},
        {35, "F2CXLOCS", "OFFSET  ", 0},  {40, "F2CXLOCO", "MAITRE  ", 11}, {40, "F2CXLOCO", "OFFSET  ", 228},
        {36, "F2CXLOCO", "MAITRE  ", 11}, {37, "F2CXLOCO", "ANGLE   ", 157}, {35, "F2CXLOCR", "MAITRE  ", 61},
        {40, "F2CXLOCR", "ANGLE   ", 0},  {37, "F2CXLOCH", "MAITRE  ", 62}, {35, "F2CXLOCP", "OFFSET  ", 241},
        {36, "F2CXCOVE", "MAITRE  ", 65}, {36, "F2CXCOLL", "MAITRE  ", 250}, {36, "F2CXLOSE", "MAITRE  ", 119},
        {13, "F2CXLRST", "MAITRE  ", 71}, {36, "F2CXHUPL", "MAITRE  ", 0},  {1, "F2CXBOUN", "MAITRE", 0},
    };
    for (const Case& c : cases) {
        // found and ier start at values the call must overwrite. field starts at -1, which is also
        // what is expected when nothing is found.
        int found = 7, field = -1, ier = 5;
        const host::Name8 cls(c.cls);
        const host::Fixed<8> attribute(c.attribute);
        // An attribute name compares over all eight characters.
        const std::string raw = std::string(c.attribute) == "MAITRE" ? std::string("MAITRE\0\0", 8) : std::string(attribute.raw());
        EXPECT_EQ(sh2xrcxn(&c.type, cls.data(), raw.data(), &found, &field, &ier, 8, 8), 0);
        EXPECT_EQ(ier, 0);
        EXPECT_EQ(found, c.field ? 1 : 0) << c.type << c.cls << c.attribute;
        EXPECT_EQ(field, c.field ? c.field : -1) << c.type << c.cls << c.attribute;
    }
}

TEST_F(ConnectionQueries, TheRecordOfEachPartKindGivesItsConnections) {
    // The deck's limit record 7 (type 1), after limit record 5: bounded by both frames.
    const int other = record(1);
    integer(other, 230, 5);
    text(other, 235, "F2CXBOUN");
    const int limit = record(1);
    integer(limit, 230, 7);
    // Each occurrence of field 235 makes one connection, so this record has two.
    for (const char* cls : {"F2CXBOUN", "F2CXBOUS"}) text(limit, 235, cls);
    text(limit, 12, "FR 10");
    // The second master and the second offset, 4.5 below, are there to be passed over: both
    // connections are expected with "FR 10" and 2.5.
    text(limit, 12, "DECK 3");
    real(limit, 228, 2.5);
    real(limit, 228, 4.5);
    text(limit, 229, "FACE 1");
    text(limit, 229, "FACE 2");
    // The stiffener located on the deck (type 35).
    const int located = record(35);
    text(located, 235, "F2CXLOCR");
    text(located, 61, "DECK 3");
    real(located, 228, 12.0);
    real(located, 157, 90.0);
    // The hole with its cover (type 36).
    const int covered = record(36);
    text(covered, 235, "F2CXCOVE");
    text(covered, 65, "COVER 9");
    // The inner bottom on its plane (type 40).
    const int on_plane = record(40);
    text(on_plane, 235, "F2CXLOCS");
    text(on_plane, 11, "FR 10");
    real(on_plane, 237, -3.0);
    real(on_plane, 238, 45.0);

    const std::string blank(8, ' ');
    struct Case {
        const char* part;
        int type, identifier;
        std::vector<Connection> expected;
    };
    const Case cases[] = {
        // The master and offset come from the field's first occurrence for every connection, the
        // face from the occurrences in turn.
        {"deck", 1, 7,
         {{"F2CXBOUN", frame, "FACE 1  ", 2.5, 0.0}, {"F2CXBOUS", frame, "FACE 2  ", 2.5, 0.0}}},
        {"stiffener", 35, 0, {{"F2CXLOCR", plate, blank, 12.0, 90.0}}},
        {"hole", 36, 0, {{"F2CXCOVE", -1, blank, 0.0, 0.0}}},
        {"inner bottom", 40, 0, {{"F2CXLOCS", frame, blank, -3.0, 45.0}}},
    };
    for (const Case& c : cases) {
        const Read r = read(c.type, c.identifier);
        EXPECT_EQ(r.result, 0) << c.part << r.ier;
        EXPECT_EQ(r.count, static_cast<int>(c.expected.size())) << c.part;
        EXPECT_EQ(r.connections, c.expected) << c.part;
    }
}

TEST_F(ConnectionQueries, AttributeNamesAreSharedAndTheSpareListIsEmpty) {
    // One master name is stored for three classes, and still each connection is expected to show
    // the same two attribute names.
    const int limit = record(1);
    integer(limit, 230, 1);
    for (const char* cls : {"F2CXBOUN", "F2CXHUPL", "F2CXATTD"}) text(limit, 235, cls);
    text(limit, 12, "FR 10");
    const Read r = read(1, 1, true);
    ASSERT_EQ(r.result, 0) << r.ier;
    EXPECT_EQ(r.count, 3);
    ASSERT_EQ(r.connections.size(), 3u);
    // The F2CXHUPL connection is counted like the others but has no master list. The size
    // assertion above keeps this index in range.
    EXPECT_EQ(r.connections[1].master, -2);
    const std::vector<std::string> both{"MAITRE  ", "MAITRE  "};
    EXPECT_EQ(r.attribute_names, (std::vector<std::vector<std::string>>{both, both, both}));
    EXPECT_TRUE(r.spare_empty);
}

TEST_F(ConnectionQueries, NoConnectionsLeaveTheOutputsAtZero) {
    const int limit = record(1);
    integer(limit, 230, 7);
    text(limit, 235, "F2CXBOUN");
    record(36);
    // Three ways to have no connections: a type 1 record whose identifier is 7 and not 8, a type
    // 36 record without a class field, and a type with no record at all.
    for (auto [type, identifier] : {std::pair{1, 8}, std::pair{36, 0}, std::pair{13, 0}}) {
        int count = 5, classes = 5, masters = 5, attributes = -1, spare = -1, faces = 5, offsets = 5, angles = 5,
            ier = 0;
        EXPECT_EQ(sh2xrcx(&kModel, &type, &identifier, &index_, &stack_, &count, &classes, &masters, &attributes,
                          &spare, &faces, &offsets, &angles, &ier),
                  0)
            << type;
        EXPECT_EQ((std::vector<int>{count, classes, masters, faces, offsets}), (std::vector<int>(5, 0))) << type;
        // angles is not written in this case and keeps its starting 5, unlike the five outputs
        // above.
        EXPECT_EQ(angles, 5) << type;
    }
}

TEST_F(ConnectionQueries, AClassNameOfSevenCharactersFailsTheCallWithNothingLeft) {
    const int located = record(35);
    text(located, 235, "F2CXLOC");
    // A valid class after the short one does not rescue the call, and the first connection is not
    // returned either.
    text(located, 235, "F2CXLOCR");
    const Read r = read(35, 0, true);
    EXPECT_EQ(r.result, 1);
    EXPECT_EQ(r.ier, hulfreep::kQueryRefused);
    EXPECT_TRUE(r.connections.empty());
    guerjo();
}

TEST_F(ConnectionQueries, AFailingCallFailsWithErrorFourAndLosesNoList) {
    const int located = record(35);
    text(located, 235, "F2CXLOCR");
    text(located, 235, "F2CXLOCO");
    text(located, 61, "DECK 3");
    real(located, 228, 12.0);
    each_call_failing([&](const std::string& failing, int nth) {
        // Counted before the call and again after read has freed what it got, so a list the query
        // created and dropped on a failure path shows as a difference.
        const std::size_t live = host::live_lists();
        const Read r = read(35, 0, true);
        EXPECT_EQ(host::live_lists(), live) << failing << nth;
        // The record readers absorb some failures of their own calls; what fails, fails with 4.
        if (failing.empty()) {
            EXPECT_EQ(r.result, 0) << r.ier;
            EXPECT_EQ(r.count, 2);
        } else if (r.result) {
            // A call may also succeed although something under it failed. Then just the list count
            // is checked.
            EXPECT_EQ(r.ier, hulfreep::kQueryRefused) << failing << nth;
        }
    });
}

TEST_F(ConnectionQueries, ObjectsOfTheKnownTypeCodesAreGathered) {
    int a = list_of({deck, hole}), b = list_of({stiffener}), empty = list_of({});
    struct Case {
        std::vector<int> codes, lists, expected;
    };
    // Codes and lists pair up by position, and the result follows the order given: {50, 49} with
    // {b, a} puts stiffener before deck and hole. Codes 19, 0 and 51 add nothing, so in the first
    // case stiffener comes through 27.
    const Case cases[] = {
        {{1, 19, 27}, {a, b, b}, {deck, hole, stiffener}},
        {{50, 49}, {b, a}, {stiffener, deck, hole}},
        {{19, 0, 51}, {a, a, a}, {}},
        {{1, 2, 18}, {0, empty, 0}, {}},
    };
    for (const Case& c : cases) {
        int types = list_of({}), lists = list_of({}), result = 7, ier = 0;
        for (int v : c.codes) push(types, v);
        for (int v : c.lists) push(lists, v);
        EXPECT_EQ(sh2xrct(&kModel, &types, &lists, &result, &ier), 0);
        EXPECT_EQ(handles(result), c.expected);
        if (c.expected.empty()) {
            // With nothing gathered no list is made, and the starting 7 must be replaced by 0.
            EXPECT_EQ(result, 0);
        }
        for (int* l : {&types, &lists, &result}) free_list(l);
    }
    // The object lists are reused by several cases, so they are freed after the loop, while the
    // lists that hold their handles go in each round.
    for (int* l : {&a, &b, &empty}) free_list(l);
}

}  // namespace
}  // namespace hulfreep_test
