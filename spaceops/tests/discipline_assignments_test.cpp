// Parts assigned to and withdrawn from disciplines, the names of the session's entries with
// models, and the access modes from the application's exit, on SQLite and PostgreSQL.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "host/binder/user_exits.h"
#include "host/errors/errors.h"
#include "host/journal/journal.h"
#include "host/lists/storage.h"
#include "host/spacereq/session_entries.h"
#include "spaceops/tests/space_session.h"

namespace {

using namespace sptest;
namespace sr = host::spacereq;

// Drives three SPACEOPS entry points: one writes and removes the discipline links of a part, one
// collects the names of session entries that hold models, and one asks a user exit for access
// modes. The fixture puts four disciplines into the current project and one into another, and
// makes an entry with a model the current one. Lists travel as stack handles, which the tests
// build, read and free themselves; links are checked by reading $EXT back. Session entries, user
// exits and the message sink are shared by the process, so they are reset or put back after use.
const host::Bound<decltype(csbwrdm)> wrdm{"SPACEOPS", "CSBWRDM"};
const host::Bound<decltype(csbsses)> sses{"SPACEOPS", "CSBSSES"};
const host::Bound<decltype(csbrwro)> rwro{"SPACEOPS", "CSBRWRO"};

class DisciplineAssignments : public SpaceSession {
protected:
    void SetUp() override {
        open_structure();
        // A skip or a fatal failure inside open_structure only returns from that function, so
        // SetUp has to stop here itself.
        if (IsSkipped() || HasFatalFailure()) return;
        sr::reset_entries();
        host::reset_user_exits();
        sr::set_project(id("PRJ"), env8_);
        sr::SessionEntry e;
        e.name = "ASSY";
        e.model = 11;
        current_ = sr::add_entry(e);
        sr::set_model_place(11, id("PRJ"), id("M0"), env8_, "VELKA_MODEL");
        sr::set_current_entry(current_);
        // D5 has a row, but under OTHER: it tells a check within the current project from a check
        // that the discipline exists at all.
        for (const auto& [d, project] : {std::pair{"D1", "PRJ"}, {"D2", "PRJ"}, {"D3", "PRJ"}, {"D4", "PRJ"},
                                         {"D5", "OTHER"}})
            ASSERT_EQ(exec("INSERT INTO " + env_ + ".DISCIPLINE ($COID, $COMPID, S_DISCIPLINE) VALUES (" +
                           hexs(id(project)) + ", " + hexs(id(d)) + ", '" + d + "')"),
                      0);
        commit();
    }
    // The exits go first because one set by a test may hold references to that test's locals,
    // which are gone by now.
    void TearDown() override {
        host::reset_user_exits();
        sr::reset_entries();
        SpaceSession::TearDown();
    }
    // The parts each discipline is assigned to, as (discipline, part) pairs in order.
    std::vector<std::pair<std::string, std::string>> assignments() {
        std::vector<std::pair<std::string, std::string>> out;
        // The columns asked for start at r[1], so r[4] is $TYPE. Each $EXT row of PRJ must be a
        // discipline link to a part row; a row of another kind fails here instead of being left
        // out.
        for (const auto& r : rows("$EXT", {"$COMPID_FATHER", "$COID_REF", "$COMPID_REF", "$TYPE"}, 8, id("PRJ"))) {
            EXPECT_EQ(r[4], "CSBDISCI");
            EXPECT_EQ(r[3], kPartRow);
            out.emplace_back(r[1], r[2]);
        }
        std::sort(out.begin(), out.end());
        return out;
    }
    int assign(const std::vector<std::string>& add, const std::vector<std::string>& remove, const std::string& part,
               int* ier) {
        // An empty list is passed as handle 0, with no stack made for it. Both handles are dropped
        // after the call, whatever it returned.
        int a = add.empty() ? 0 : id_stack(add), r = remove.empty() ? 0 : id_stack(remove);
        const int result = wrdm(&a, &r, env8_.data(), id(part).data(), ier, 8, 8);
        drop({&a, &r});
        return result;
    }
    int current_ = 0;
};

TEST_P(DisciplineAssignments, AssignsAndWithdraws) {
    int ier = -1;
    ASSERT_EQ(assign({"D1", "D2"}, {}, "P1", &ier), 0) << ier;
    ASSERT_EQ(assign({"D1"}, {}, "P2", &ier), 0) << ier;
    ASSERT_EQ(assign({"D1"}, {}, "P3", &ier), 0) << ier;
    using Pairs = std::vector<std::pair<std::string, std::string>>;
    EXPECT_EQ(assignments(), (Pairs{{"D1", "P1"}, {"D1", "P2"}, {"D1", "P3"}, {"D2", "P1"}}));

    // Withdrawn from D1: only P2's link of the three goes; D3 holds no link of P2.
    ASSERT_EQ(assign({}, {"D1", "D3"}, "P2", &ier), 0) << ier;
    EXPECT_EQ(assignments(), (Pairs{{"D1", "P1"}, {"D1", "P3"}, {"D2", "P1"}}));
    // The last link of a discipline, then one assigned and one withdrawn in the same call.
    ASSERT_EQ(assign({"D3"}, {"D1"}, "P3", &ier), 0) << ier;
    EXPECT_EQ(assignments(), (Pairs{{"D1", "P1"}, {"D2", "P1"}, {"D3", "P3"}}));

    // With nothing to add or withdraw the call must return 0 without one GDWRRE or GDQCRE call, so
    // the journal is counted rather than the table, which would look the same either way.
    host::journal::record(true);
    ASSERT_EQ(assign({}, {}, "P1", &ier), 0) << ier;
    EXPECT_EQ(host::journal::count("GDWRRE"), 0);
    EXPECT_EQ(host::journal::count("GDQCRE"), 0);

    // A failing link read ends the call; the links written before stay in the transaction.
    host::journal::fail("GDQCRE", 44);
    // Assigning comes before withdrawing: the link of D4 is written, then the read for the
    // withdrawal from D1 fails with 44. D1 therefore keeps P1, and the call does not take D4's
    // link back; undoing it is left to the caller's transaction.
    EXPECT_EQ(assign({"D4"}, {"D1"}, "P1", &ier), 1);
    EXPECT_EQ(ier, 44);
    guerjo();
    EXPECT_EQ(assignments(), (Pairs{{"D1", "P1"}, {"D2", "P1"}, {"D3", "P3"}, {"D4", "P1"}}));
}

// A discipline with no row in the current project is refused before any link is written, also
// one of another project's.
TEST_P(DisciplineAssignments, RefusesADisciplineThatHasNoRow) {
    int ier = -1;
    // The refused discipline stands last, alone and in the middle. In the first and third lists a
    // valid one comes before it and still gets no link, so the whole list is checked before the
    // first write.
    for (const std::vector<std::string>& add :
         {std::vector<std::string>{"D1", "D9"}, {"D5"}, {"D2", "D5", "D3"}}) {
        // The sizes 2, 1 and 3 differ, so the trace is enough to tell which list failed.
        SCOPED_TRACE(add.size());
        EXPECT_EQ(assign(add, {}, "P1", &ier), 1);
        EXPECT_EQ(ier, 101062);
        guerjo();
        EXPECT_TRUE(assignments().empty());
    }
    ASSERT_EQ(assign({"D4"}, {}, "P1", &ier), 0) << ier;
    EXPECT_EQ(assignments(), (std::vector<std::pair<std::string, std::string>>{{"D4", "P1"}}));
}

TEST_P(DisciplineAssignments, RefusesStacksOfAnotherSize) {
    // The elements are 4-byte integers where identifiers of 8 bytes are expected; the call must
    // refuse the stack by its element size before it reads an identifier from it.
    int four = int_stack({1}), none = 0, ier = 0;
    EXPECT_EQ(wrdm(&four, &none, env8_.data(), id("P1").data(), &ier, 8, 8), 1);
    EXPECT_EQ(ier, 16410);
    guerjo();
    EXPECT_TRUE(assignments().empty());
    drop({&four});
}

TEST_P(DisciplineAssignments, NamesOfEntriesWithModels) {
    // The 9 is no stack of this test; the call has to overwrite it without reading it.
    int names = 9, ier = -1;
    ASSERT_EQ(sses(nullptr, &names, &ier), 0) << ier;
    EXPECT_EQ(elements(names), (std::vector<std::string>{pad("ASSY", 8)}));
    drop({&names});

    sr::SessionEntry empty;
    empty.name = "EMPTY";
    sr::add_entry(empty);
    // An entry counts as having models through more_models alone: MORE has no model of its own and
    // is listed, while EMPTY has neither and is left out.
    sr::SessionEntry more;
    more.name = "MORE";
    more.more_models = {13};
    sr::add_entry(more);
    ASSERT_EQ(sses(nullptr, &names, &ier), 0) << ier;
    EXPECT_EQ(elements(names), (std::vector<std::string>{pad("ASSY", 8), pad("MORE", 8)}));
    drop({&names});

    // No current entry: 20003, and no stack.
    const std::size_t lists = host::live_lists();
    sr::set_current_entry(0);
    EXPECT_EQ(sses(nullptr, &names, &ier), 1);
    EXPECT_EQ(ier, 20003);
    EXPECT_EQ(names, 0);
    EXPECT_EQ(host::live_lists(), lists);
    guerjo();
}

// One answer of the exit for three objects. The call returns 0 in each case; a bad answer shows
// only as a message line with the warning's number and as the default modes.
struct ModeCase {
    const char* what;
    std::function<void(int count, void* const* args)> exit;  // empty: no exit
    std::vector<std::string> want;
    int warning;  // 0: none
};

TEST_P(DisciplineAssignments, AccessModesFromTheExit) {
    // Builds an exit that empties the modes stack, handed over as args[5], and pushes the given
    // modes. The list is captured by value because the exit runs after this lambda has returned.
    const auto set_modes = [](std::vector<std::string> m) {
        return [m](int, void* const* args) {
            int* modes = static_cast<int*>(args[5]);
            int ier = 0;
            gusemp(modes, &ier);
            for (const auto& s : m) {
                int pos = 0;
                guspus(modes, s.data(), &pos, &ier);
            }
        };
    };
    // The default is one " RW " for each of the three objects. It replaces the whole answer: with
    // " RO ", " rw ", " RO " the two valid modes are dropped too.
    const std::vector<std::string> rw(3, " RW ");
    const ModeCase cases[] = {
        {"no exit", {}, rw, 0},
        {"all read-only", set_modes({" RO ", " RO ", " RO "}), {" RO ", " RO ", " RO "}, 0},
        {"mixed", set_modes({" RO ", " RW ", " RO "}), {" RO ", " RW ", " RO "}, 0},
        {"lower case", set_modes({" RO ", " rw ", " RO "}), rw, 101044},
        {"too few", set_modes({" RO ", " RO "}), rw, 101043},
        {"too many", set_modes({" RO ", " RO ", " RO ", " RO "}), rw, 101043},
        {"left empty", set_modes({}), rw, 0},
        {"stack freed",
         [](int, void* const* args) {
             int ier = 0;
             gusend(static_cast<int*>(args[5]), &ier);
             *static_cast<int*>(args[5]) = 0;
         },
         rw, 0},
    };
    for (const ModeCase& c : cases) {
        SCOPED_TRACE(c.what);
        host::set_user_exit("HM801   CSERWRO ", c.exit);
        std::vector<std::string> lines;
        auto old = host::set_message_sink([&](std::string_view l) { lines.emplace_back(l); });
        int list = id_stack({"O1", "O2", "O3"}), modes = 77, ier = -1;
        const int rc = rwro(nullptr, nullptr, nullptr, nullptr, &list, nullptr, &modes, &ier);
        // The sink writes into this pass's lines, so the old one is put back before an assertion
        // can leave the test.
        host::set_message_sink(old);
        ASSERT_EQ(rc, 0) << ier;
        EXPECT_EQ(ier, 0);
        EXPECT_EQ(elements(modes), c.want);
        if (c.warning) {
            ASSERT_FALSE(lines.empty());
            EXPECT_NE(lines.front().find("Error " + std::to_string(c.warning)), std::string::npos) << lines.front();
        } else {
            // The message after << is evaluated only when the check fails, so front() is not
            // called on an empty vector.
            EXPECT_TRUE(lines.empty()) << lines.front();
        }
        drop({&list, &modes});
    }

    // The exit is handed the third process value and the list; the call service failing (603)
    // gives the default modes.
    std::string process;
    int seen_list = 0;
    host::set_process_values("P1", "P2", "THIRD", "P4");
    // This exit looks at its arguments and leaves the modes alone, so the call succeeds with the
    // defaults. Its captured locals live as long as the test, and the exit is replaced below.
    host::set_user_exit("HM801   CSERWRO ", [&](int count, void* const* args) {
        EXPECT_EQ(count, 7);
        process.assign(static_cast<const char*>(args[0]), 8);
        seen_list = *static_cast<int*>(args[3]);
    });
    int list = id_stack({"O1"}), modes = 0, ier = -1;
    ASSERT_EQ(rwro(nullptr, nullptr, nullptr, nullptr, &list, nullptr, &modes, &ier), 0) << ier;
    EXPECT_EQ(process, pad("THIRD", 8));
    EXPECT_EQ(seen_list, list);
    drop({&modes});
    // The exit would answer " RO ", so the " RW " read below shows that its answer did not count
    // once GULMCS failed.
    host::set_user_exit("HM801   CSERWRO ", set_modes({" RO "}));
    host::journal::fail("GULMCS", 1);
    ASSERT_EQ(rwro(nullptr, nullptr, nullptr, nullptr, &list, nullptr, &modes, &ier), 0) << ier;
    EXPECT_EQ(elements(modes), (std::vector<std::string>{" RW "}));
    drop({&list, &modes});
    host::set_process_values("VLKHOST", "BATCH", "VLK", "");
}

INSTANTIATE_TEST_SUITE_P(Backends, DisciplineAssignments,
                         ::testing::Values(qdbtest::Dialect::Sqlite, qdbtest::Dialect::Postgres),
                         qdbtest::dialect_name);

}  // namespace
