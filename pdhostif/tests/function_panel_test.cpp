// The database function panel on a real database (SQLite, and PostgreSQL beside the private
// server of scripts/pg): function texts checked and carried out into the batch pool and the
// panel, a batch run from the settings to the result label, the result's objects handed out one
// by one, and injected failures of the host calls.
#include <dlfcn.h>

#include <cstring>
#include <string>
#include <vector>

#include "host/dmdict/dmdict.h"
#include "host/dmhost/data_areas.h"
#include "host/dmhost/dmhost.h"
#include "host/dmtrace/dmtrace.h"
#include "host/lists/lists.h"
#include "host/panel/panel.h"
#include "pdhostif/pdhostif.h"
#include "pdhostif/tests/session_test_support.h"
#include "pdqryobj/bindings.h"
#include "qdbfront/sql/tests/session_fixture.h"

namespace {

using namespace pdhostif_test;
using qdb::Dbca;
namespace journal = host::journal;
namespace panel = host::panel;

using pdqry::dmexec;
const host::Bound<decltype(gdnext)> next_entry{"PDHOSTIF", "GDNEXT"};

// The module's own routines that are not entries of it.
template <class F>
F* routine(const char* symbol) {
    int ier = 0;
    const host::binder::Module* m = host::binder::load("PDHOSTIF", &ier);
    return m ? reinterpret_cast<F*>(dlsym(m->handle, symbol)) : nullptr;
}

std::string padFunctionPanel(std::string s, std::size_t n) {
    s.resize(n, ' ');
    return s;
}
std::string parameter(std::size_t n, int i = 0) {
    return std::string(
        host::gmacer().text(host::gm::kTexts + std::size_t(i) * host::gm::kTextLen, n));
}
std::string pooled(const std::string& name) {
    return host::dm::token("C_BATCH%", name).value_or("(none)");
}

const std::string kQuery = "BATCH_QUERY_OF_19_C";

// COID and COMPID of an object, as a row of a result part keeps them.
std::string object(int i) {
    return padFunctionPanel("CO" + std::to_string(i), 8) +
           padFunctionPanel("CP" + std::to_string(i), 8);
}

class FunctionPanel : public HostSession {
  protected:
    void SetUp() override {
        journal::reset();
        guerjo();
        host::dm::reset();
        host::dmdict::reset();
        panel::reset();
        interactive(true);
        open_session("F", "fp",
                     "CREATE TABLE &ENV.CONAME ($COID CHAR(8) NOT NULL, S_CONAME CHAR(27));\n",
                     "[VLKQLMA]\n");
        if (IsSkipped() || HasFatalFailure()) return;
        char pair[1440] = {};
        std::memcpy(pair, "DBCA", 4);
        std::memcpy(pair + 720, "DBCA", 4);
        host::dmdict::set_environment("VELKA", env_);
        const std::string insert = "INSERT INTO " + env_ +
                                   ".CONAME ($COID, S_CONAME) VALUES ('PRJ00001', '" + env_ + ".')";
        dmexec(insert.data(), pair, insert.size());
        const std::string commit = "COMMIT WORK";
        ASSERT_EQ(dmexec(commit.data(), pair, commit.size()), 0);
        ft5_ = routine<decltype(dqqft5)>("dqqft5");
        next_ = routine<decltype(dqnext)>("dqnext");
        rena_ = routine<decltype(dqrena)>("dqrena");
        ASSERT_TRUE(ft5_ && next_ && rena_);
        stored_ = false;
        tables_ = host::host_storage_counts().tables;
    }
    void TearDown() override {
        close_session();
        interactive(false);
        panel::reset();
        host::dmdict::reset();
        host::dm::reset();
        journal::reset();
        guerjo();
    }

  public:
    // A function text of lines of width characters.
    int text(const std::vector<std::string>& lines, int width = 80) {
        std::string t;
        for (const std::string& l : lines) t += padFunctionPanel(l, std::size_t(width));
        const int count = int(lines.size());
        int ier = -1;
        const int r = ft5_(t.data(), &width, &count, &ier, t.size());
        EXPECT_EQ(r != 0, ier != 0);
        return ier;
    }
    int line(const std::string& l) { return text({l}); }

    // The settings of a run over a stored query whose result has objects of two kinds.
    void prepare(const std::vector<std::string>& conditions = {"S_NAME EQ O'HARA"}) {
        panel::set_query(env_, "C_QLMA", 'B', kQuery, {});
        panel::set_query_result(
            kQuery, {{"P1", {{"VELKA_MODEL", {object(1), object(2)}}, {"VELKA_PLOT", {object(7)}}}},
                     {"P2", {{"VELKA_MODEL", {object(3)}}}}});
        ASSERT_EQ(line("*DATABASE " + env_), 0);
        ASSERT_EQ(line("*ENV " + env_), 0);
        ASSERT_EQ(line("*DBQUERY " + kQuery), 0);
        std::vector<std::string> read = {"*DBREAD *"};
        read.insert(read.end(), conditions.begin(), conditions.end());
        ASSERT_EQ(text(read), 0);
    }

    struct Next {
        int ier, position, remaining;
        std::string env, table, coid, compid;
    };
    Next next(int position, const std::string& kind, bool entry = false) {
        Next n{-1,
               position,
               -9,
               std::string(8, '#'),
               std::string(18, '#'),
               std::string(8, '#'),
               std::string(8, '#')};
        const std::string k = padFunctionPanel(kind, 18);
        const int r =
            entry ? next_entry(&n.position, k.data(), n.env.data(), n.table.data(), n.coid.data(),
                               n.compid.data(), &n.remaining, &n.ier, 18, 8, 18, 8, 8)
                  : next_(&n.position, k.data(), n.env.data(), n.table.data(), n.coid.data(),
                          n.compid.data(), &n.remaining, &n.ier, 18, 8, 18, 8, 8);
        EXPECT_EQ(r != 0, n.ier != 0);
        return n;
    }

    std::string env8() const { return padFunctionPanel(env_, 8); }

    struct Attributes {
        int ier = -1, count1 = -9, count2 = -9;
        std::vector<std::string> names, values;
        std::vector<int> types, lengths, indicators;
    };
    Attributes attributes(int capacity, int option, const std::string& table = "VELKA_MODEL") {
        Attributes a;
        const std::size_t width = option >= 512 ? 512 : 256, n = std::size_t(capacity);
        std::string names(n * 18, '#'), values(n * width, '#');
        a.types.assign(n, -9);
        a.lengths.assign(n, -9);
        a.indicators.assign(n, -9);
        const std::string t = padFunctionPanel(table, 18);
        const int r = rena_(env8().data(), t.data(), "OBJ00001", "CMP00001", &capacity, &option,
                            &a.count1, &a.count2, names.data(), a.types.data(), a.lengths.data(),
                            a.indicators.data(), values.data(), &a.ier, 8, 18, 8, 8, 18, width);
        EXPECT_EQ(r != 0, a.ier != 0);
        for (std::size_t i = 0; i < n; ++i) {
            a.names.push_back(names.substr(i * 18, 18));
            a.values.push_back(std::string(host::rtrim(values.substr(i * width, width))));
        }
        return a;
    }
    int exec(const std::string& s) {
        char pair[1440] = {};
        std::memcpy(pair, "DBCA", 4);
        std::memcpy(pair + 720, "DBCA", 4);
        return dmexec(s.data(), pair, s.size());
    }
    // An object type whose components are the master table and the model table, with the
    // dictionary elsewhere, so that the part list is the master table the rows are read from.
    void object_type() {
        int seq = 0;
        for (const std::string t : {"PART_LIST", "VELKA_MODEL"}) {
            const std::string c = "COMP" + t.substr(0, 4), n = std::to_string(++seq);
            ASSERT_EQ(exec("INSERT INTO QLMSYS.$OBJECTS ($CREATOR, $TABLE, $COID, $COMPID, $OBJ, $PARAM, "
                           "$SEQNO) VALUES ('" + env_ + "', '" + t + "', 'OBJTYPE1', '" + c + "', '" + t +
                           "', NULL, " + n + ")"),
                      0);
            ASSERT_EQ(exec("INSERT INTO QLMSYS.$STRUCTURE ($CXNMID, $COID, $COMPID, $QUALIFIER, $TABLE, "
                           "$ROLE, $PARAM, $SEQNO) VALUES ('OBJTYPE1', 'OBJTYPE1', '" + c + "', '" + env_ +
                           "', '" + t + "', 'CO_COMPONENT', NULL, " + n + ")"),
                      0);
        }
        host::dmdict::set_environment("VELKA", "DICTENV");
    }
    void make_current(const std::string& entry) {
        int ier = 0;
        const int replace = 0;
        ASSERT_EQ(dmccev(&replace, entry.data(), &ier, entry.size()), 0) << ier;
    }
    // A part row and a model row of the object stored, the rename lists of the environment with
    // a table before the two that are read.
    void store_object(int parts = 2, int models = 3) {
        if (!stored_) {
            ASSERT_NO_FATAL_FAILURE(object_type());
            ASSERT_EQ(exec("INSERT INTO " + env_ + ".PART_LIST ($COID, $COMPID, S_PART_NUMBER, C_PART_VERSION) "
                           "VALUES ('OBJ00001', 'PRT00001', 'P-1', 'B')"),
                      0);
            ASSERT_EQ(exec("INSERT INTO " + env_ + ".VELKA_MODEL ($COID, $COMPID, C_NICKNAME, C_SIZE, C_TYPE) "
                           "VALUES ('OBJ00001', 'CMP00001', 'O''HARA &$VIEWS_', 42, 'MODEL')"),
                      0);
            ASSERT_EQ(exec("COMMIT WORK"), 0);
            stored_ = true;
        }
        ASSERT_NO_FATAL_FAILURE(make_current(env_ + ".PART_LIST"));
        std::vector<std::string> part_names = {"C_PART_VERSION", "S_PART_NUMBER"},
                                 model_names = {"C_NICKNAME", "C_SIZE", "C_TYPE"};
        part_names.resize(std::size_t(parts), "$COID");
        model_names.resize(std::size_t(models), "$COID");
        panel::set_rename_lists(env_, {{"ZONE", {"S_ZONE_NAME", "XMIN"}},
                                       {"VELKA_MODEL", model_names},
                                       {"PART_LIST", part_names}});
    }
    // Dynamic tables alive beyond those of the session.
    std::size_t tables() const { return host::host_storage_counts().tables - tables_; }

    decltype(dqqft5)* ft5_ = nullptr;
    decltype(dqnext)* next_ = nullptr;
    decltype(dqrena)* rena_ = nullptr;
    std::size_t tables_ = 0;
    bool stored_ = false;
};

TEST_P(FunctionPanel, EachFunctionWordStoresItsSettingOrIsRefused) {
    struct Case {
        std::string line;
        int ier;
        std::vector<std::pair<std::string, std::string>> pool;  // variables and their values
    } cases[] = {
        {"*DATABASE   PROD", 0, {{"%CURRENT_DATABASE", "PROD"}}},
        {"*DATABASEPROD", 16561, {{"%CURRENT_DATABASE", "(none)"}}},
        {"*DATABASE", 16561, {{"%CURRENT_DATABASE", "(none)"}}},
        {"*ENV O'H&$V_", 0, {{"%CURRENT_OWNER", "O'H&$V_"}}},
        {"*ENVX", 16561, {{"%CURRENT_OWNER", "(none)"}}},
        {"*DBQUERY Q1  SELECTED", 0, {{"%CURRENT_TRANSACT", "Q1"}, {"%SELECT_OPTION", "SELECTED"}}},
        {"*DBQUERY Q1 SELECT", 0, {{"%CURRENT_TRANSACT", "Q1"}, {"%SELECT_OPTION", "(none)"}}},
        {"*DBQUERY", 16561, {{"%CURRENT_TRANSACT", "(none)"}}},
        {"*DBQUERYQ1", 16561, {{"%CURRENT_TRANSACT", "(none)"}}},
        {"*DBREAD", 16561, {}},
        {"*DBREADX", 16561, {}},
        {"*DBRENAMEX", 16561, {}},
        {"*DBRUN PLOT", 16561, {{"%CURRENT_DB_OBJECT", "(none)"}}},
        {"*DBRUNNER", 16561, {{"%CURRENT_DB_OBJECT", "(none)"}}},
        {"*", 0, {}},
        {"DATABASE PROD", 0, {{"%CURRENT_DATABASE", "(none)"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        host::dm::reset();
        guerjo();
        EXPECT_EQ(line(c.line), c.ier);
        if (c.ier) {
            EXPECT_EQ(parameter(80), padFunctionPanel(c.line, 80));
        }
        for (const auto& [name, value] : c.pool) EXPECT_EQ(pooled(name), value) << name;
    }
    // No lines at all: nothing to do.
    EXPECT_EQ(text({}), 0);
}

TEST_P(FunctionPanel, EveryLineIsCheckedBeforeTheFirstIsCarriedOut) {
    // A later line naming no function refuses the whole text, with that line as the parameter.
    for (const std::string bad : {"*SOMETHING", "* TEXT"}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(text({"*DATABASE PROD", "*ENV OWN1", bad}), 16561);
        EXPECT_EQ(parameter(80), padFunctionPanel(bad, 80));
        EXPECT_EQ(pooled("%CURRENT_DATABASE"), "(none)");
        guerjo();
    }
    // A later function is accepted but not carried out.
    EXPECT_EQ(text({"*DATABASE PROD", "*ENV OWN1", "plain text"}), 0);
    EXPECT_EQ(pooled("%CURRENT_DATABASE"), "PROD");
    EXPECT_EQ(pooled("%CURRENT_OWNER"), "(none)");
}

TEST_P(FunctionPanel, AQueryTextIsStoredFromTheFunctionTextOrALibraryMember) {
    const std::string name = panel::list_name(2);
    // Twelve lines of 80 stay in the routine's own area; thirteen of 10 need a table.
    struct Case {
        int lines, width, tables;
    } cases[] = {{12, 80, 0}, {13, 10, 1}, {3, 80, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines);
        std::vector<std::string> lines = {"*DBREAD *"};
        for (int i = 2; i <= c.lines; ++i)
            lines.push_back("L" + std::to_string(i) + std::string(9, 'x'));
        journal::reset();
        journal::record(true);
        ASSERT_EQ(text(lines, c.width), 0);
        EXPECT_EQ(journal::count("ALTES"), c.tables);
        std::vector<std::string> want;
        for (const std::string& l : lines)
            want.push_back(padFunctionPanel(l.substr(0, std::size_t(c.width)), 80));
        EXPECT_EQ(panel::stored_text(name), want);
    }
    EXPECT_EQ(tables(), 0u);

    // A member of the library, read a second time when it has more lines than room.
    for (int size : {3, 250}) {
        SCOPED_TRACE(size);
        std::vector<std::string> member;
        for (int i = 1; i <= size; ++i)
            member.push_back(padFunctionPanel("M" + std::to_string(i) + " 'Q' &$VIEWS_X", 80));
        panel::set_member("MEMB", member);
        journal::reset();
        journal::record(true);
        ASSERT_EQ(line("*DBREAD  MEMB"), 0);
        EXPECT_EQ(journal::count("DBCLEC"), size > 200 ? 2 : 1);
        EXPECT_EQ(panel::stored_text(name), member);
    }
    EXPECT_EQ(line("*DBREAD NOSUCH"), panel::kNoMember);
    EXPECT_EQ(panel::stored_text(name).size(), 250u);
}

TEST_P(FunctionPanel, RenameEntriesAreAppendedToThePanelsList) {
    const std::string name = panel::list_name(5);
    ASSERT_EQ(line("*DBRENAME T1 A B"), 0);
    EXPECT_EQ(panel::records(name), std::vector<std::string>{padFunctionPanel(" T1 A B", 80)});
    // 19 entries are read in one go; the 21st needs the list read again into a larger table.
    for (int n = 2; n <= 21; ++n) {
        journal::reset();
        journal::record(true);
        ASSERT_EQ(line("*DBRENAME E" + std::to_string(n) + " 'Q'"), 0);
        EXPECT_EQ(journal::count("DQFREN"), n == 21 ? 3 : 2) << n;
    }
    const auto kept = panel::records(name);
    ASSERT_EQ(kept.size(), 21u);
    EXPECT_EQ(kept[20], padFunctionPanel(" E21 'Q'", 80));
    EXPECT_EQ(kept[0], padFunctionPanel(" T1 A B", 80));
}

TEST_P(FunctionPanel, ABatchRunLeavesItsResultWhoseObjectsComeOutOneByOne) {
    prepare({"S_NAME EQ O'HARA", "S_NAME EQ 50% &$VIEWS_MODEL", "N_SIZE GT 4"});
    journal::record(true);
    ASSERT_EQ(line("*DBRUN"), 0);
    EXPECT_EQ(pooled("%CURRENT_DB_OBJECT"), "VELKA_MODEL");
    EXPECT_EQ(pooled("%CONNECT_DATABASE"), "CONNECTION");
    EXPECT_EQ(panel::current_query(), env_ + " C_QLMA " + kQuery);
    const std::string label = pooled("%CURRENT_INST_RESU");
    ASSERT_EQ(label.size(), 19u);

    // The conditions reach the panel with their values as written.
    std::string work;
    for (const auto& c : journal::calls())
        if (c.routine == "DQQWVA") work = c.key;
    const auto conditions = panel::conditions(work);
    ASSERT_EQ(conditions.size(), 2u);
    EXPECT_EQ(conditions[0].name, "S_NAME");
    ASSERT_EQ(conditions[0].values.size(), 2u);
    EXPECT_EQ(std::string(host::rtrim(conditions[0].values[0])), "O'HARA");
    EXPECT_EQ(std::string(host::rtrim(conditions[0].values[1])), "50% &$VIEWS_MODEL");
    EXPECT_EQ(conditions[1].first, std::vector<std::string>{"GT  "});

    // Walked from 0 to the end, through the entry and through the routine itself.
    for (bool entry : {true, false}) {
        SCOPED_TRACE(entry);
        int position = 0;
        for (int i : {1, 2, 3}) {
            const Next n = next(position, "MODEL", entry);
            ASSERT_EQ(n.ier, 0);
            EXPECT_EQ(n.position, i);
            EXPECT_EQ(n.remaining, 3 - i);
            EXPECT_EQ(n.env, env8());
            EXPECT_EQ(n.table, padFunctionPanel("VELKA_MODEL", 18));
            EXPECT_EQ(n.coid + n.compid, object(i));
            position = n.position;
        }
        const Next past = next(3, "MODEL", entry);
        EXPECT_EQ(past.remaining, -1);
        EXPECT_EQ(past.position, 3);
        EXPECT_EQ(past.coid, entry ? std::string(8, ' ') : std::string(8, '#'));
    }
    // The kinds: "PLOT" names the sheets, an unknown kind the models.
    EXPECT_EQ(next(0, "PLOT").coid + next(0, "PLOT").compid, object(7));
    EXPECT_EQ(next(0, "PLOT").remaining, 0);
    EXPECT_EQ(next(0, "NOTHING").remaining, 2);
    EXPECT_EQ(next(0, "PART").remaining, -1);

    // A second run finds the session started.
    journal::reset();
    journal::record(true);
    ASSERT_EQ(line("*DBRUN SHEET"), 0);
    EXPECT_EQ(pooled("%CURRENT_DB_OBJECT"), "VELKA_PLOT");
    int connects = 0;
    for (const auto& c : journal::calls())
        connects += c.routine == "DMSTOK" && c.key == "%CONNECT_DATABASE";
    EXPECT_EQ(connects, 1);
    EXPECT_NE(pooled("%CURRENT_INST_RESU"), label);
}

TEST_P(FunctionPanel, ManyConditionsAreAnalysedAgainWithRoomForThem) {
    std::vector<std::string> conditions;
    for (int i = 1; i <= 12; ++i)
        conditions.push_back("C" + std::to_string(i) + " EQ V" + std::to_string(i));
    prepare(conditions);
    journal::record(true);
    ASSERT_EQ(line("*DBRUN MODEL"), 0);
    EXPECT_EQ(journal::count("DBCMAQ"), 2);
    EXPECT_EQ(journal::count("DQQWVA"), 12);
    EXPECT_EQ(tables(), 1u);  // the stored text the panel keeps
}

TEST_P(FunctionPanel, TheEntryRefusesABadPositionOrKind) {
    struct Case {
        int position;
        const char* kind;
        const char* parameter;
    } cases[] = {{-1, "MODEL", "OUT OF RANGE"},
                 {0, "VELKA_MODEL", "INCORRECT NATURE"},
                 {0, "", "INCORRECT NATURE"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        journal::record(true);
        const Next n = next(c.position, c.kind, true);
        EXPECT_EQ(n.ier, 16552);
        EXPECT_EQ(parameter(80), padFunctionPanel(c.parameter, 80));
        EXPECT_EQ(n.remaining, -1);
        EXPECT_EQ(n.env, std::string(8, ' '));
        EXPECT_EQ(journal::count("DMSTOK"), 0);
        journal::reset();
        guerjo();
    }
}

TEST_P(FunctionPanel, ARunWithoutItsSettingsOrWithAForeignConnectionFails) {
    // The session started but not marked: the next run starts it again.
    ASSERT_EQ(line("*DATABASE " + env_), 0);
    journal::fail("DMSTOK", 9401, 2, "%CONNECT_DATABASE");
    EXPECT_EQ(line("*DBRUN"), 9401);
    EXPECT_EQ(pooled("%CONNECT_DATABASE"), "(none)");
    journal::reset();
    // The query's settings missing: the pool's own code.
    EXPECT_EQ(line("*DBRUN"), host::dm::kNoToken);
    EXPECT_EQ(pooled("%CONNECT_DATABASE"), "CONNECTION");
    // The session marked by something else.
    prepare();
    int direction = 1, word = 15;
    char other[10] = {'O', 'T', 'H', 'E', 'R', ' ', ' ', ' ', ' ', ' '};
    int ier = 0;
    dmstok(&direction, "C_BATCH%", "%CONNECT_DATABASE", &word, other, &ier, 8, 17, 10);
    EXPECT_EQ(line("*DBRUN"), 1);
    EXPECT_EQ(pooled("%CURRENT_INST_RESU"), "(none)");
    // No query text kept under the panel's name.
    word = 20;
    char connected[10] = {'C', 'O', 'N', 'N', 'E', 'C', 'T', 'I', 'O', 'N'};
    dmstok(&direction, "C_BATCH%", "%CONNECT_DATABASE", &word, connected, &ier, 8, 17, 10);
    panel::reset();
    panel::set_query(env_, "C_QLMA", 'B', kQuery, {});
    EXPECT_EQ(line("*DBRUN"), 16510);
    EXPECT_EQ(tables(), 0u);
}

TEST_P(FunctionPanel, AFailingHostCallFailsWithItsCodeAndKeepsWhatWasStored) {
    prepare();
    ASSERT_EQ(line("*DBRUN"), 0);
    const std::string label = pooled("%CURRENT_INST_RESU");
    struct Case {
        const char* routine;
        std::string line;
        int nth, ier;
    } cases[] = {
        {"DMSTOK", "*ENV OTHER", 1, 9401},   {"CRKSUP", "*ENV OTHER", 1, 9401},
        {"CRKCHN", "*DBQUERY Q2", 1, 9401},  {"DQFCII", "*DBREAD *", 1, 9401},
        {"DMQBWR", "*DBREAD *", 1, 9401},    {"ALTES", "*DBREAD MEMB", 1, 16510},
        {"DBCLEC", "*DBREAD MEMB", 1, 9401}, {"DQFREN", "*DBRENAME X", 2, 9401},
        {"ALTES", "*DBRENAME X", 1, 16510},  {"DMSTOK", "*DBRUN", 2, 9401},
        {"DQFLPR", "*DBRUN", 1, 9401},       {"DQQWUD", "*DBRUN", 1, 9401},
        {"DMQBRE", "*DBRUN", 1, 9401},       {"DBCMAQ", "*DBRUN", 1, 9401},
        {"DQQWVA", "*DBRUN", 1, 9401},       {"DQQEQL", "*DBRUN", 1, 9401},
        {"DMCCEV", "*DBRUN", 1, 9401},       {"DQFCII", "*DBRUN", 1, 9401},
    };
    panel::set_member("MEMB", {"S_NAME EQ X"});
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.routine) + " " + c.line);
        const int abends = host::dmtrace::abends();
        journal::fail(c.routine, 9401, c.nth);
        EXPECT_EQ(line(c.line), c.ier);
        journal::reset();
        guerjo();
        EXPECT_EQ(host::dmtrace::abends() - abends,
                  std::string(c.routine).rfind("CRK", 0) == 0 ? 1 : 0);
        EXPECT_EQ(pooled("%CURRENT_OWNER"), env_);
        EXPECT_EQ(pooled("%CURRENT_TRANSACT"), kQuery);
        EXPECT_EQ(pooled("%CURRENT_INST_RESU"), label);
        EXPECT_EQ(panel::stored_text(panel::list_name(2)).size(), 2u);
    }
    EXPECT_EQ(tables(), 1u);

    // The walk of the result.
    const struct {
        const char* routine;
        int position;
    } walks[] = {{"DMSTOK", 0}, {"DQQNIP", 0}, {"DQQOIP", 0}, {"DQQNVA", 0}, {"DQQRVA", 0},
                 {"DQFCNE", 0}, {"DQFRNE", 1}, {"DQFCII", 1}, {"ALTES", 1}};
    ASSERT_EQ(next(0, "MODEL").remaining, 2);
    for (const auto& w : walks) {
        SCOPED_TRACE(w.routine);
        journal::fail(w.routine, 9401);
        EXPECT_EQ(next(w.position, "MODEL").ier, std::string(w.routine) == "ALTES" ? 16510 : 9401);
        journal::reset();
        guerjo();
        EXPECT_EQ(next(1, "MODEL").coid + next(1, "MODEL").compid, object(2));
    }
    EXPECT_EQ(tables(), 1u);
}

TEST_P(FunctionPanel, AttributesComeInRenameListOrderInTheFormTheOptionAsks) {
    store_object();
    const std::vector<std::string> names = {
        padFunctionPanel("C_PART_VERSION", 18), padFunctionPanel("S_PART_NUMBER", 18),
        padFunctionPanel("C_NICKNAME", 18), padFunctionPanel("C_SIZE", 18),
        padFunctionPanel("C_TYPE", 18)};
    struct Case {
        int option;
        std::vector<std::string> values;
    } cases[] = {
        {512,
         {"B", "P-1", host::dmareas::varchar("O'HARA &$VIEWS_", 80), host::dmareas::int4(42), "MODEL"}},
        {0,
         {"B", "P-1", host::dmareas::varchar("O'HARA &$VIEWS_", 80), host::dmareas::int4(42), "MODEL"}},
        {257, {"B", "P-1", "O'HARA &$VIEWS_", "     42", "MODEL"}},
        {2, {"'B'", "'P-1'", "'O''HARA &$VIEWS_'", "     42", "'MODEL'"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.option);
        const Attributes a = attributes(5, c.option);
        ASSERT_EQ(a.ier, 0);
        EXPECT_EQ(a.count1, 2);
        EXPECT_EQ(a.count2, 3);
        EXPECT_EQ(a.names, names);
        EXPECT_EQ(a.types, (std::vector<int>{453, 453, 449, 497, 453}));
        EXPECT_EQ(a.lengths, (std::vector<int>{3, 20, 80, 4, 8}));
        EXPECT_EQ(a.indicators, (std::vector<int>{0, 0, 0, 0, 0}));
        // A value as stored is the column's bytes, and whatever the row holds after them.
        for (std::size_t i = 0; i < c.values.size(); ++i) {
            const std::string want(host::rtrim(c.values[i])), &v = a.values[i];
            EXPECT_EQ(c.option % 256 == 0 ? v.substr(0, want.size()) : v, want) << i;
        }
    }
    EXPECT_EQ(tables(), 0u);
}

TEST_P(FunctionPanel, PastTheCapacityOnlyTheCountsAndTheNamesThatFitComeBack) {
    store_object(5, 7);
    const Attributes all = attributes(12, 1);
    ASSERT_EQ(all.ier, 0);
    EXPECT_EQ(all.values[4], "OBJ00001");  // the master's names, padded to five with $COID
    EXPECT_EQ(all.values[7], "MODEL");
    const Attributes cut = attributes(11, 1);
    ASSERT_EQ(cut.ier, 0);
    EXPECT_EQ(cut.count1, 5);
    EXPECT_EQ(cut.count2, 7);
    EXPECT_EQ(cut.names[4], padFunctionPanel("$COID", 18));
    EXPECT_EQ(cut.names[5], std::string(18, '#'));
    EXPECT_EQ(cut.values[0], std::string(256, '#'));
    EXPECT_EQ(cut.types[0], -9);

    // Lists longer than the first room are asked for again with room for them.
    store_object(2, 300);
    journal::record(true);
    const Attributes many = attributes(4, 0);
    ASSERT_EQ(many.ier, 0);
    EXPECT_EQ(many.count2, 300);
    EXPECT_EQ(journal::count("DQFPRO"), 2);
    EXPECT_EQ(tables(), 0u);
}

TEST_P(FunctionPanel, ATableWithoutRenameListIsNamedInTheError) {
    store_object();
    panel::set_rename_lists(env_, {{"VELKA_MODEL", {"C_SIZE"}}});
    EXPECT_EQ(attributes(5, 0).ier, 16565);
    EXPECT_EQ(parameter(27, 0), padFunctionPanel("$RENAME_VELKA_MODEL", 27));
    EXPECT_EQ(parameter(8, 1), env8());
    EXPECT_EQ(parameter(27, 2), padFunctionPanel(env_ + ".PART_LIST", 27));
    guerjo();
    panel::set_rename_lists(env_, {{"PART_LIST", {"C_PART_VERSION"}}});
    EXPECT_EQ(attributes(5, 0).ier, 16565);
    EXPECT_EQ(parameter(27, 2), padFunctionPanel("VELKA_MODEL", 27));
    EXPECT_EQ(tables(), 0u);
}

TEST_P(FunctionPanel, AFailingStepOfTheAttributeReadFailsWithItsCodeAndFreesItsStorage) {
    store_object();
    struct Case {
        const char* routine;
        int ier;
    } cases[] = {{"DMBQMS", 9401}, {"DBC2EX", 9401}, {"DMCCEV", 9401},
                 {"DQFPRO", 9401}, {"ALTES", 16510}, {"DMMOPE", 16156}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.routine);
        const int abends = host::dmtrace::abends();
        // The read switches to the object's environment only from another one.
        const bool elsewhere = std::string(c.routine) == "DMCCEV";
        if (elsewhere) make_current("ELSEWHR.PART_LIST");
        // The first table is the stream toolkit's, for the rows.
        journal::fail(c.routine, 9401, std::string(c.routine) == "ALTES" ? 2 : 1);
        EXPECT_EQ(attributes(5, 0).ier, c.ier);
        if (elsewhere) make_current(env_ + ".PART_LIST");
        EXPECT_EQ(host::dmtrace::abends() - abends, std::string(c.routine) == "DBC2EX" ? 1 : 0);
        journal::reset();
        guerjo();
        EXPECT_EQ(tables(), 0u);
    }
    // An attribute the stored rows lack, and rows that cannot be read.
    panel::set_rename_lists(env_, {{"PART_LIST", {"C_PART_VERSION"}}, {"VELKA_MODEL", {"NO_SUCH"}}});
    EXPECT_EQ(attributes(5, 0).ier, 16157);
    // Rows that cannot be read: the stream toolkit finds no room for them.
    store_object();
    journal::fail("ALTES", 9401);
    EXPECT_EQ(attributes(5, 0).ier, 16263);
    journal::reset();
    guerjo();
    EXPECT_EQ(tables(), 0u);
}

TEST_P(FunctionPanel, AttributesOfRowsStoredInTheDatabaseAreReadThroughTheStreamToolkit) {
    ASSERT_NO_FATAL_FAILURE(object_type());
    ASSERT_EQ(exec("INSERT INTO " + env_ + ".PART_LIST ($COID, $COMPID, S_PART_NUMBER) VALUES "
                   "('OBJ00001', 'PRT00001', 'WHEEL-7')"),
              0);
    for (auto [compid, nick] : {std::pair{"CMP00001", "O''HARA &$VIEWS_"}, {"CMP00002", "rear"}})
        ASSERT_EQ(exec("INSERT INTO " + env_ + ".VELKA_MODEL ($COID, $COMPID, C_NICKNAME, C_VERSION) "
                       "VALUES ('OBJ00001', '" + std::string(compid) + "', '" + nick + "', 3)"),
                  0);
    ASSERT_EQ(exec("COMMIT WORK"), 0);
    ASSERT_NO_FATAL_FAILURE(make_current(env_ + ".PART_LIST"));
    panel::set_rename_lists(env_, {{"VELKA_MODEL", {"C_VERSION", "C_NICKNAME"}},
                                   {"PART_LIST", {"S_PART_NUMBER"}}});
    for (int option : {1, 2}) {
        SCOPED_TRACE(option);
        const Attributes a = attributes(3, option);
        ASSERT_EQ(a.ier, 0);
        EXPECT_EQ(a.count1, 1);
        EXPECT_EQ(a.count2, 2);
        EXPECT_EQ(a.names, (std::vector<std::string>{padFunctionPanel("S_PART_NUMBER", 18),
                                                     padFunctionPanel("C_VERSION", 18),
                                                     padFunctionPanel("C_NICKNAME", 18)}));
        const std::vector<std::string> want =
            option == 1 ? std::vector<std::string>{"WHEEL-7", "      3", "O'HARA &$VIEWS_"}
                        : std::vector<std::string>{"'WHEEL-7'", "      3", "'O''HARA &$VIEWS_'"};
        EXPECT_EQ(a.values, want);
    }
    EXPECT_EQ(tables(), 0u);
}

TEST_P(FunctionPanel, AFailingReadOfTheRenameListKeepsTheList) {
    const std::string name = panel::list_name(5);
    ASSERT_EQ(line("*DBRENAME T1 A"), 0);
    ASSERT_EQ(line("*DBRENAME T2 B"), 0);
    journal::fail("DQFREN", 9401);
    EXPECT_EQ(line("*DBRENAME T3 C"), 9401);
    journal::reset();
    EXPECT_EQ(panel::records(name), (std::vector<std::string>{padFunctionPanel(" T1 A", 80),
                                                              padFunctionPanel(" T2 B", 80)}));
    EXPECT_EQ(tables(), 0u);
}

TEST_P(FunctionPanel, ANameLongerThanTheRunReadsIsRefused) {
    // The run reads the database and the environment into 8 characters, the query into 19.
    for (const std::string& l : {std::string("*DATABASE PRODUCTION"), std::string("*ENV OWNER0001"),
                                  "*DBQUERY " + kQuery + "X"}) {
        SCOPED_TRACE(l);
        EXPECT_EQ(line(l), 16561);
        EXPECT_EQ(parameter(80), padFunctionPanel(l, 80));
        guerjo();
    }
    EXPECT_EQ(pooled("%CURRENT_DATABASE"), "(none)");
    EXPECT_EQ(pooled("%CURRENT_OWNER"), "(none)");
    EXPECT_EQ(pooled("%CURRENT_TRANSACT"), "(none)");
    // At the widths they are taken.
    EXPECT_EQ(line("*DATABASE PRODUCTI"), 0);
    EXPECT_EQ(line("*DBQUERY " + kQuery + " SELECTED"), 0);
    EXPECT_EQ(pooled("%CURRENT_TRANSACT"), kQuery);
}

INSTANTIATE_TEST_SUITE_P(Backends, FunctionPanel,
                         ::testing::Values(qdbtest::Dialect::Sqlite, qdbtest::Dialect::Postgres),
                         qdbtest::dialect_name);

}  // namespace
