// Zones and disciplines of the current project on SQLite and PostgreSQL: their lists, the
// instances of disciplines and of parts, renames and volume writes.
#include <gtest/gtest.h>

#include <cmath>

#include "host/dmtrace/dmtrace.h"
#include "host/errors/errors.h"
#include "host/strings/trim.h"
#include "host/journal/journal.h"
#include "host/spacereq/session_entries.h"
#include "spaceops/tests/space_session.h"

namespace {

using namespace sptest;

// The entries are called through host::Bound objects, each typed by the entry's declaration and
// bound by two names. Trailing numbers in the calls below are the lengths of the character
// arguments, in argument order: 8 for an identifier, 10 for a discipline name, 32 for a zone name.
const host::Bound<decltype(csblisz)> lisz{"SPACEOPS", "CSBLISZ"};
const host::Bound<decltype(csbldis)> ldis{"SPACEOPS", "CSBLDIS"};
const host::Bound<decltype(csbnmdi)> nmdi{"SPACEOPS", "CSBNMDI"};
const host::Bound<decltype(csbdism)> dism{"SPACEOPS", "CSBDISM"};
const host::Bound<decltype(csbqdis)> qdis{"SPACEOPS", "CSBQDIS"};
const host::Bound<decltype(csbqins)> qins{"SPACEOPS", "CSBQINS"};
const host::Bound<decltype(csbqldi)> qldi{"SPACEOPS", "CSBQLDI"};
const host::Bound<decltype(csbrzon)> rzon{"SPACEOPS", "CSBRZON"};
const host::Bound<decltype(csbrdis)> rdis{"SPACEOPS", "CSBRDIS"};
const host::Bound<decltype(csbuvzo)> uvzo{"SPACEOPS", "CSBUVZO"};
const host::Bound<decltype(csbuvop)> uvop{"SPACEOPS", "CSBUVOP"};

// The current project, and the default owner of the rows the helpers insert. Rows given another
// project are there to show that they stay out of the results.
const std::string kProject = "PRJ";

class ZonesDisciplines : public SpaceSession {
protected:
    void SetUp() override {
        open_structure();
        // A skip or fatal failure inside open_structure ends only that helper, so both are checked
        // here before the project is set.
        if (IsSkipped() || HasFatalFailure()) return;
        host::spacereq::set_project(id(kProject), env8_);
    }
    // Box holds minimum and maximum in pairs per axis: {1, 2, 3, 4, 5, 6} gives XMIN 1, XMAX 2,
    // YMIN 3 and so on to ZMAX 6. The name goes between the quotes as it stands, so it must
    // contain none. Committing is left to the caller.
    void zone(const std::string& z, const std::string& name, const Box& b, const std::string& project = kProject) {
        ASSERT_EQ(exec("INSERT INTO " + env_ + ".ZONE ($COID, $COMPID, S_ZONE_NAME, XMIN, XMAX, YMIN, YMAX, ZMIN, "
                       "ZMAX) VALUES (" + hexs(id(project)) + ", " + hexs(id(z)) + ", '" + name + "', " + num(b[0]) +
                       ", " + num(b[1]) + ", " + num(b[2]) + ", " + num(b[3]) + ", " + num(b[4]) + ", " + num(b[5]) +
                       ")"),
                  0);
    }
    void discipline(const std::string& d, const std::string& name, const std::string& sub,
                    const std::string& project = kProject) {
        ASSERT_EQ(exec("INSERT INTO " + env_ + ".DISCIPLINE ($COID, $COMPID, S_DISCIPLINE, S_SUB_DISC) VALUES (" +
                       hexs(id(project)) + ", " + hexs(id(d)) + ", '" + name + "', '" + sub + "')"),
                  0);
    }
    // Links a part to a discipline: the row lies in the current project, its father is the
    // discipline and its reference is the part. A part may have several such links, each under its
    // own link identifier.
    void assign(const std::string& link, const std::string& part, const std::string& d) {
        ASSERT_EQ(exec("INSERT INTO " + env_ + ".$EXT ($COID, $COMPID, $COMPID_FATHER, $COID_REF, $TYPE) VALUES (" +
                       hexs(id(kProject)) + ", " + hexs(id(link)) + ", " + hexs(id(d)) + ", " + hexs(id(part)) +
                       ", 'CSBDISCI')"),
                  0);
    }
    // The assembly structure: I1 and I2 place P1 (linked to D1 and D2), I3 places P2 (linked to
    // D2), I4 places P3 (linked to none).
    void structure() {
        for (const char* p : {"P1", "P2", "P3"}) part(p);
        discipline("D1", "PIPING", "STEAM");
        discipline("D2", "HVAC", "");
        discipline("D3", "CABLES", "");
        assign("L1", "P1", "D1");
        assign("L2", "P1", "D2");
        assign("L3", "P2", "D2");
        // The last argument comes back from the discipline query as an eight-character name: the
        // text before the dot, padded with blanks, or cut when longer. So "ABCD.PART_LIST" reads
        // "ABCD    " and "LONGENVNAME" reads "LONGENVN". I4 passes none, and its name is not
        // checked.
        instance(kProject, "I1", "P1", kIdentity, 0, "ABCD.PART_LIST");
        instance(kProject, "I2", "P1", kIdentity, 0, "LONGENVNAME");
        instance(kProject, "I3", "P2", kIdentity, 0, "E.X");
        instance(kProject, "I4", "P3", kIdentity);
        commit();
    }
};

TEST_P(ZonesDisciplines, ZonesListed) {
    int s[8];
    // Outputs start at -1, so a zero afterwards proves that the call wrote it.
    std::fill(s, s + 8, -1);
    int ier = -1;
    ASSERT_EQ(lisz(&s[0], &s[1], &s[2], &s[3], &s[4], &s[5], &s[6], &s[7], &ier), 0) << ier;
    for (int h : s) EXPECT_EQ(h, 0) << "no zone: eight handles of none";
    const std::string full(32, 'N');
    zone("Z1", full, {1, 2, 3, 4, 5, 6});
    zone("Z2", "AFT", {-1, 0, -2, 0, -3, 0});
    zone("Z9", "OTHER PROJECT", {0, 0, 0, 0, 0, 0}, "PRJ2");
    commit();
    ASSERT_EQ(lisz(&s[0], &s[1], &s[2], &s[3], &s[4], &s[5], &s[6], &s[7], &ier), 0) << ier;
    // With true, elements gives the texts without their trailing blanks; without it, they come at
    // full field width. Two entries also mean that Z9 of PRJ2 was left out.
    auto ids = elements(s[1], true);
    ASSERT_EQ(ids.size(), 2u);
    // The order of the rows is not relied on: Z1's position is looked up, and with exactly two
    // rows 1 - z1 is the other. The same position is then used in all eight stacks, which run
    // parallel.
    const std::size_t z1 = ids[0] == "Z1" ? 0 : 1;
    EXPECT_EQ(elements(s[0])[z1], full) << "a 32-character name arrives whole";
    EXPECT_EQ(elements(s[0])[1 - z1], pad("AFT", 32));
    const Box want{1, 2, 3, 4, 5, 6};
    for (int k = 0; k < 6; ++k) {
        // Stacks 2 to 7 hold the limits in the order of Box, each element a big-endian 64-bit
        // floating-point number.
        const std::string v = elements(s[2 + k])[z1];
        EXPECT_NEAR(host::load_be_f64(v.data()), want[std::size_t(k)], 1e-12) << k;
    }
    for (int& h : s) drop({&h});
}

TEST_P(ZonesDisciplines, DisciplinesListed) {
    int ids = -1, disc = -1, sub = -1, ier = -1;
    ASSERT_EQ(ldis(&ids, &disc, &sub, &ier), 0) << ier;
    // Unlike the zone list, which answers with handles of zero, this one makes real stacks even
    // when there is nothing to list, so they have to be dropped too.
    EXPECT_NE(ids, 0) << "an empty list is three empty stacks";
    EXPECT_TRUE(elements(ids).empty());
    drop({&ids, &disc, &sub});
    structure();
    discipline("D8", "ELSEWHERE", "", "PRJ2");
    commit();
    ASSERT_EQ(ldis(&ids, &disc, &sub, &ier), 0) << ier;
    EXPECT_EQ(elements(ids).size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        const std::string d = elements(ids, true)[i];
        // Names are compared at their full width of ten characters, and matched by identifier
        // because the row order is left open.
        EXPECT_EQ(elements(disc)[i], d == "D1" ? "PIPING    " : d == "D2" ? "HVAC      " : "CABLES    ");
        if (d == "D1") {
            EXPECT_EQ(elements(sub)[i], "STEAM     ");
        }
    }
    drop({&ids, &disc, &sub});

    // Names of given rows: only those found, in the order asked.
    int in = id_stack({"D3", "D9", "D1"});
    ASSERT_EQ(nmdi(&in, &disc, &sub, &ier), 0) << ier;
    // Three identifiers go in and two names come out, as D9 does not exist. A name's position
    // therefore does not tell which identifier it belongs to.
    EXPECT_EQ(elements(disc, true), (std::vector<std::string>{"CABLES", "PIPING"}));
    drop({&disc, &sub});
    // A handle of zero counts as an empty request: the call succeeds and still makes its output
    // stacks.
    int none = 0;
    ASSERT_EQ(nmdi(&none, &disc, &sub, &ier), 0) << ier;
    EXPECT_NE(disc, 0);
    EXPECT_TRUE(elements(disc).empty());
    drop({&in, &disc, &sub});
}

TEST_P(ZonesDisciplines, DisciplinesOfAPart) {
    structure();
    // A handle of zero asks the call to make the stack itself; a nonzero one is appended to.
    int d = 0, ier = -1;
    ASSERT_EQ(dism(id("P1").data(), nullptr, &d, &ier, 8), 0) << ier;
    auto got = elements(d, true);
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, (std::vector<std::string>{"D1", "D2"}));
    // Appended to by a second call; freed by a call that finds none.
    ASSERT_EQ(dism(id("P2").data(), nullptr, &d, &ier, 8), 0) << ier;
    // The two entries for P1 are still there, so P2's single link makes three. D2 is now in the
    // stack twice: appending does not remove duplicates.
    EXPECT_EQ(elements(d, true).size(), 3u);
    EXPECT_EQ(elements(d, true).back(), "D2");
    ASSERT_EQ(dism(id("P3").data(), nullptr, &d, &ier, 8), 0) << ier;
    // The stack held three entries from the earlier calls; finding nothing for P3 discards those
    // as well and resets the handle.
    EXPECT_EQ(d, 0);
    // A failing call frees the stack it made, and leaves the caller's own stack as it was.
    const auto before = host::host_storage_counts();
    // Makes the named routine fail with the given code, which the entry under test must then hand
    // back in ier. The handle is zero at this point, so the stack concerned is one the call makes
    // for itself.
    host::journal::fail("CSBRPID", 64);
    EXPECT_EQ(dism(id("P1").data(), nullptr, &d, &ier, 8), 1);
    EXPECT_EQ(ier, 64);
    EXPECT_EQ(d, 0);
    EXPECT_EQ(host::host_storage_counts().lists, before.lists);
    guerjo();
    int held = id_stack({"D7"});
    host::journal::fail("CSBRPID", 64);
    EXPECT_EQ(dism(id("P1").data(), nullptr, &held, &ier, 8), 1);
    EXPECT_EQ(elements(held, true), std::vector<std::string>{"D7"});
    guerjo();
    drop({&held});
    // A stack of other elements is refused rather than written past.
    int wrong = int_stack({1});
    EXPECT_EQ(dism(id("P1").data(), nullptr, &wrong, &ier, 8), 1);
    EXPECT_EQ(ier, 16410);
    guerjo();
    drop({&wrong});
}

TEST_P(ZonesDisciplines, InstancesOfDisciplines) {
    structure();
    struct Case {
        const char* what;
        std::vector<std::string> discs;  // empty: none given
        // When 1, instances whose part has no discipline are added to the result, which here means
        // I4.
        int unassigned;
        std::vector<std::string> instances;  // sorted
        // Whether the host is expected to have printed instances; of these cases, only the one
        // with two disciplines does so.
        bool printed;
    };
    for (const Case& c : std::vector<Case>{
             {"one discipline", {"D1"}, 0, {"I1", "I2"}, false},
             {"two disciplines: a part of both comes in each pass", {"D1", "D2"}, 0, {"I1", "I1", "I2", "I2", "I3"}, true},
             {"a discipline without parts", {"D3"}, 0, {}, false},
             {"a discipline or none", {"D1"}, 1, {"I1", "I2", "I4"}, false},
             {"none", {}, 1, {"I4"}, false},
         }) {
        SCOPED_TRACE(c.what);
        // A case without disciplines passes a handle of zero, not an empty stack.
        int discs = c.discs.empty() ? 0 : id_stack(c.discs), un = c.unassigned, inst = -1, names = -1, parts = -1;
        int ier = -1;
        // Each case must start without printed instances: the case after the two-discipline one
        // expects none.
        host::spacereq::reset_entries();
        ASSERT_EQ(qdis(&discs, &un, &inst, &names, &parts, &ier), 0) << ier;
        auto got = elements(inst, true);
        // Rows come in no fixed order; a part of two disciplines brings its instances twice.
        std::sort(got.begin(), got.end());
        // For D1 and D2, the first pass finds P1 with I1 and I2, the second finds P1 and P2 with
        // I1, I2 and I3. Sorted, that is I1, I1, I2, I2, I3.
        EXPECT_EQ(got, c.instances);
        if (c.instances.empty()) {
            // An empty result is three handles of zero rather than three empty stacks.
            EXPECT_EQ(inst + names + parts, 0);
        }
        EXPECT_EQ(!host::spacereq::printed_instances().empty(), c.printed);
        for (std::size_t i = 0; i < got.size(); ++i) {
            // The sorted copy serves only for its size here. Instance, name and part are read
            // afresh at one position of the unsorted stacks, because only there do they belong
            // together.
            const std::string in = elements(inst, true)[i], name = elements(names)[i], part = elements(parts, true)[i];
            if (in == "I1") {
                EXPECT_EQ(name, "ABCD    ");
            }
            if (in == "I2") {
                EXPECT_EQ(name, "LONGENVN");
            }
            if (in == "I3") {
                EXPECT_EQ(name, "E       ");
            }
            EXPECT_EQ(part, in == "I3" ? "P2" : in == "I4" ? "P3" : "P1");
        }
        drop({&discs, &inst, &names, &parts});
    }
    // The host's print of several passes fails: the query fails and frees its results.
    int discs = id_stack({"D1", "D2"}), un = 0, inst = -1, names = -1, parts = -1, ier = -1;
    // Two disciplines are needed to reach this failure, since a single one prints nothing.
    host::journal::fail("CSBXPRT", 61);
    EXPECT_EQ(qdis(&discs, &un, &inst, &names, &parts, &ier), 1);
    EXPECT_EQ(ier, 61);
    EXPECT_EQ(inst + names + parts, 0);
    guerjo();
    drop({&discs});
}

TEST_P(ZonesDisciplines, InstancesOfParts) {
    structure();
    // Tags and parts are paired by position: T1 with P2, T2 with P9, T3 with P1.
    int tags = id_stack({"T1", "T2", "T3"}), refs = id_stack({"P2", "P9", "P1"});
    int inst = -1, tout = -1, pout = -1, ier = -1;
    ASSERT_EQ(qins(&tags, &refs, &inst, &tout, &pout, &ier), 0) << ier;
    auto got = elements(inst, true);
    ASSERT_EQ(got.size(), 3u);
    // I3 is the only instance of P2, so the first place is certain. P9 has no instance and T2
    // vanishes with it, while P1 has two and T3 is repeated. The order of I1 and I2 is not fixed,
    // so the test leaves it open.
    EXPECT_EQ(got[0], "I3");
    EXPECT_EQ(elements(tout, true), (std::vector<std::string>{"T1", "T3", "T3"}));
    EXPECT_EQ(elements(pout, true), (std::vector<std::string>{"P2", "P1", "P1"}));
    drop({&refs, &inst, &tout, &pout});
    int unplaced = id_stack({"P9"});
    ASSERT_EQ(qins(&tags, &unplaced, &inst, &tout, &pout, &ier), 0) << ier;
    EXPECT_EQ(inst + tout + pout, 0);
    host::spacereq::set_project("", "");
    EXPECT_EQ(qins(&tags, &unplaced, &inst, &tout, &pout, &ier), 1);
    // Handles of zero also come back when no part is placed, so only the return value and ier tell
    // a missing project from an empty result.
    EXPECT_EQ(ier, host::spacereq::kNoProject);
    EXPECT_EQ(inst + tout + pout, 0);
    guerjo();
    drop({&tags, &unplaced});
}

TEST_P(ZonesDisciplines, LinksOfADiscipline) {
    structure();
    // The answer is a flag, not a count: D2 has two links, L2 and L3, and still gives 1.
    for (const auto& [d, want] : std::vector<std::pair<std::string, int>>{{"D1", 1}, {"D2", 1}, {"D3", 0}}) {
        int linked = -1, ier = -1;
        ASSERT_EQ(qldi(id(d).data(), &linked, &ier, 8), 0) << ier;
        EXPECT_EQ(linked, want) << d;
    }
    int linked = -1, ier = -1;
    host::journal::fail("GDQCRE", 62);
    EXPECT_EQ(qldi(id("D1").data(), &linked, &ier, 8), 1);
    EXPECT_EQ(ier, 62);
    guerjo();
}

TEST_P(ZonesDisciplines, RenamesAndVolumes) {
    structure();
    zone("Z1", "FORE", {0, 1, 0, 1, 0, 1});
    commit();
    int ier = -1;
    const std::string name = pad("MIDSHIP", 32);
    ASSERT_EQ(rzon(id("Z1").data(), name.data(), &ier, 8, 32), 0) << ier;
    ASSERT_EQ(rdis(id("D2").data(), pad("VENT", 10).data(), pad("SUPPLY", 10).data(), &ier, 8, 10, 10), 0) << ier;
    const Box zb{-1.5, 2.25, -3, 4, 1e-3, 12345.678};
    ASSERT_EQ(uvzo(id("Z1").data(), zb.data(), &ier, 8), 0) << ier;
    // A part's row is written in the given environment even without a current project.
    host::spacereq::set_project("", "");
    const Box pb{10, 20, 30, 40, 50, 60};
    ASSERT_EQ(uvop(env8_.data(), id("P2").data(), pb.data(), &ier, 8, 8), 0) << ier;
    commit();
    expect_box(volume("PART_LIST", id("P2"), kPartRow), pb);
    // The project is set again because the listings below cover the current project only.
    host::spacereq::set_project(id(kProject), env8_);
    expect_box(volume("ZONE", id(kProject), id("Z1")), zb);
    int s[8], ids = 0, disc = 0, sub = 0;
    ASSERT_EQ(lisz(&s[0], &s[1], &s[2], &s[3], &s[4], &s[5], &s[6], &s[7], &ier), 0) << ier;
    EXPECT_EQ(elements(s[0]), std::vector<std::string>{name});
    for (int& h : s) drop({&h});
    ASSERT_EQ(ldis(&ids, &disc, &sub, &ier), 0) << ier;
    for (std::size_t i = 0; i < 3; ++i)
        if (elements(ids, true)[i] == "D2") {
            EXPECT_EQ(elements(disc)[i], "VENT      ");
            EXPECT_EQ(elements(sub)[i], "SUPPLY    ");
        }
    drop({&ids, &disc, &sub});

    // A discipline without sub-discipline keeps it blank; a blank discipline is refused.
    ASSERT_EQ(rdis(id("D3").data(), pad("CABLING", 10).data(), pad("", 10).data(), &ier, 8, 10, 10), 0) << ier;
    EXPECT_EQ(rdis(id("D3").data(), pad("", 10).data(), pad("", 10).data(), &ier, 8, 10, 10), 1);
    EXPECT_EQ(ier, 16410);
    guerjo();
    // A refused name writes nothing; a failing writer ends the entry with its code.
    const std::string bad = pad("O'NEIL", 32);
    EXPECT_EQ(rzon(id("Z1").data(), bad.data(), &ier, 8, 32), 1);
    EXPECT_EQ(ier, 16410);
    guerjo();
    // The discipline name is acceptable and only the sub-discipline is not. The final listing
    // still shows VENT for D2, so neither of the two may be written alone.
    EXPECT_EQ(rdis(id("D2").data(), pad("OK", 10).data(), pad("BAD;", 10).data(), &ier, 8, 10, 10), 1);
    EXPECT_EQ(ier, 16410);
    guerjo();
    host::journal::fail("GDUPPR", 63);
    // The box itself is valid, so the failure comes from the injected code alone; the zone must
    // keep the box zb.
    EXPECT_EQ(uvzo(id("Z1").data(), pb.data(), &ier, 8), 1);
    EXPECT_EQ(ier, 63);
    guerjo();
    // A volume value that is no number is refused, not stored as another.
    for (const double bad : {std::nan(""), HUGE_VAL}) {
        Box v = pb;
        v[3] = bad;
        EXPECT_EQ(uvzo(id("Z1").data(), v.data(), &ier, 8), 1);
        EXPECT_EQ(ier, 16410);
        guerjo();
        EXPECT_EQ(uvop(env8_.data(), id("P2").data(), v.data(), &ier, 8, 8), 1);
        EXPECT_EQ(ier, 16410);
        guerjo();
    }
    expect_box(volume("PART_LIST", id("P2"), kPartRow), pb);
    commit();
    // Committing first means that anything a refused or failed call had written would show up
    // here.
    expect_box(volume("ZONE", id(kProject), id("Z1")), zb);
    ASSERT_EQ(ldis(&ids, &disc, &sub, &ier), 0) << ier;
    for (std::size_t i = 0; i < 3; ++i)
        if (elements(ids, true)[i] == "D2") {
            EXPECT_EQ(elements(disc)[i], "VENT      ");
        } else if (elements(ids, true)[i] == "D3") {
            EXPECT_EQ(elements(disc)[i], "CABLING   ");
            EXPECT_EQ(elements(sub)[i], "          ");
        }
    drop({&ids, &disc, &sub});
}

// A zone cannot take a name another zone of its project bears; the names of other projects'
// zones and its own name do not stand in the way. A box whose minimum lies above its maximum on
// an axis is refused with that axis; a flat box is stored.
TEST_P(ZonesDisciplines, ZoneNamesStayDistinctAndZoneBoxesOrdered) {
    zone("Z1", "FORE", {0, 1, 0, 1, 0, 1});
    zone("Z2", "AFT", {0, 1, 0, 1, 0, 1});
    zone("Z3", "KEEL", {0, 1, 0, 1, 0, 1}, "OTHER");
    commit();
    // Reads the zone names from the table itself, for the current project only, so KEEL of the
    // other project does not appear.
    const auto names = [&] {
        std::vector<std::string> n;
        for (const auto& r : rows("ZONE", {"S_ZONE_NAME"}, 32, id(kProject))) n.push_back(std::string(host::rtrim(r[1])));
        return n;
    };
    int ier = -1;
    EXPECT_EQ(rzon(id("Z1").data(), pad("AFT", 32).data(), &ier, 8, 32), 1);
    EXPECT_EQ(ier, 101060);
    // The message belongs to the pending error, so it is read before guerjo is called.
    EXPECT_EQ(host::error_message(host::pending_error()), "Another zone of the project is named AFT already");
    guerjo();
    commit();
    EXPECT_EQ(names(), (std::vector<std::string>{"FORE", "AFT"}));
    // In turn: the zone's own name, a name borne only in another project, and a new one. Z1
    // changes with each pass while AFT stays.
    for (const char* ok : {"FORE", "KEEL", "MID"}) {
        SCOPED_TRACE(ok);
        ASSERT_EQ(rzon(id("Z1").data(), pad(ok, 32).data(), &ier, 8, 32), 0) << ier;
        commit();
        EXPECT_EQ(names(), (std::vector<std::string>{ok, "AFT"}));
    }

    const Box stored{-1, 1, -2, 2, -3, 3};
    ASSERT_EQ(uvzo(id("Z1").data(), stored.data(), &ier, 8), 0) << ier;
    commit();
    for (int axis = 1; axis <= 3; ++axis) {
        SCOPED_TRACE(axis);
        Box b = stored;
        // Swaps the pair of one axis: axis 1 exchanges elements 0 and 1, axis 3 elements 4 and 5,
        // giving a minimum of 3 above a maximum of -3. The other axes stay in order, so the
        // message must name this one.
        std::swap(b[std::size_t(2 * axis - 2)], b[std::size_t(2 * axis - 1)]);
        EXPECT_EQ(uvzo(id("Z1").data(), b.data(), &ier, 8), 1);
        EXPECT_EQ(ier, 101061);
        EXPECT_EQ(host::error_message(host::pending_error()),
                  "The volume's minimum is above its maximum on axis " + std::to_string(axis));
        guerjo();
    }
    commit();
    expect_box(volume("ZONE", id(kProject), id("Z1")), stored);
    // Minimum equals maximum on the first and third axes; only a minimum strictly above its
    // maximum is refused.
    const Box flat{2, 2, -2, 2, 5, 5};
    ASSERT_EQ(uvzo(id("Z1").data(), flat.data(), &ier, 8), 0) << ier;
    commit();
    expect_box(volume("ZONE", id(kProject), id("Z1")), flat);
}

// Each write names itself in the data-management trace.
TEST_P(ZonesDisciplines, WritesTracedUnderTheirNames) {
    structure();
    zone("Z1", "FORE", {0, 1, 0, 1, 0, 1});
    commit();
    std::vector<std::string> lines;
    // The sink gets a view of each line, so the text is copied into a string to keep it beyond the
    // call.
    host::dmtrace::set_sink([&](std::string_view l) { lines.emplace_back(l); });
    host::dmtrace::set_level(1);
    int ier = -1;
    const Box b{0, 1, 0, 1, 0, 1};
    // The results are gathered in one flag instead of asserted one by one: a failed assertion
    // would leave the test with the sink still set and referring to the local lines. The chain
    // stops at the first failure, so ier keeps that call's code.
    const bool written = rzon(id("Z1").data(), pad("AFT", 32).data(), &ier, 8, 32) == 0 &&
                         rdis(id("D1").data(), pad("PIPES", 10).data(), pad("", 10).data(), &ier, 8, 10, 10) == 0 &&
                         uvzo(id("Z1").data(), b.data(), &ier, 8) == 0 && uvop(env8_.data(), id("P1").data(), b.data(), &ier, 8, 8) == 0;
    host::dmtrace::set_level(0);
    host::dmtrace::set_sink({});
    ASSERT_TRUE(written) << ier;
    // Only the presence of each name is checked; other lines and their order are left open.
    for (const char* name : {"CSBRZON", "CSBRDIS", "CSBUVZO", "CSBUVOP"})
        EXPECT_NE(std::find(lines.begin(), lines.end(), std::string("DMT -> ") + name), lines.end()) << name;
}

// Runs each test above once per backend, with the dialect in the test's name.
INSTANTIATE_TEST_SUITE_P(Backends, ZonesDisciplines,
                         ::testing::Values(qdbtest::Dialect::Sqlite, qdbtest::Dialect::Postgres), qdbtest::dialect_name);

}  // namespace
