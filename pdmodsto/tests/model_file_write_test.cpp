// The stored model file as the database keeps it (SQLite, and PostgreSQL beside the private server
// of scripts/pg): its header and three pieces read back from the long field, the failures on the
// way, and the repository value a changed location gives.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "host/arena/arena.h"
#include "host/binder/binder.h"
#include "host/decl/decl.h"
#include "host/dmdict/dmdict.h"
#include "host/dmhost/model_saving.h"
#include "host/endian.h"
#include "host/errors/errors.h"
#include "host/journal/journal.h"
#include "host/model/model.h"
#include "pdmodsto/tests/stored_model.h"
#include "pdsqlcor/pdsqlcor.h"
#include "pdsqlcor/tests/error_params.h"
#include "pdsqlcor/tests/layer_tap.h"

namespace {

namespace fs = std::filesystem;
using pdmtest::own_routine;
using pdqtest::pad;

const host::Bound<decltype(dmbirf)> birf{"PDSQLCOR", "DMBIRF"};
const host::Bound<decltype(dmbrlf)> brlf{"PDSQLCOR", "DMBRLF"};
const host::Bound<decltype(dmbplf)> bplf{"PDSQLCOR", "DMBPLF"};
const host::Bound<int(const int*, const char*, char*, int*, std::size_t, std::size_t)> parr{"PDVARVWS", "DMPARR"};
const host::Bound<int(const int*, const char*, const char*, int*, std::size_t, std::size_t)> parw{"PDVARVWS",
                                                                                                   "DMPARW"};

using Dmlwfm = int(const char*, const char*, const char*, const int*, const int*, const int*, int*, std::size_t,
                   std::size_t, std::size_t);
using Dmgwfm = int(const int*, const int*, const char*, const char*, const char*, const char*, const int*, const int*,
                   const int*, const char*, const int*, void*, int*, std::size_t, std::size_t, std::size_t,
                   std::size_t, std::size_t);

constexpr int kDriverRefused = 410, kExists = 172, kBadName = 16410, kLongFieldBroken = 16758;
constexpr char kObjectId[] = "COID0001";

// The site's exit on a long field's write: the location it gives instead (none: it leaves it).
std::optional<std::string>& exit_location() {
    static std::optional<std::string> l;
    return l;
}
int dmuslf(void*, void*, void*, void*, void*, void*, void*, void*, void* method, void* data, void* length,
           void* answer) {
    *static_cast<int*>(answer) = 0;
    if (!exit_location()) return 0;
    const std::string& l = *exit_location();
    std::memcpy(method, "DBLFAIX ", 8);
    std::memset(data, ' ', 256);
    std::memcpy(data, l.data(), l.size());
    *static_cast<int*>(length) = int(l.size());
    return 0;
}

// A program of the site's that the database runs before a row of $EXT_LF is inserted: it refuses
// the insertion with the front end's diagnostic 3 (code 110).
const host::Bound<int(const int*, const int*, const char*, const int*, const char*, qdb::Dbca*, int*, std::size_t,
                      std::size_t)>
    dberco{"QDBFRONT", "DBERCO"};
int refusing_program(char*, char*, char*, char*, char*, char*, char*, char*, void*, qdb::Dbca* reply, std::size_t,
                     std::size_t, std::size_t, std::size_t, std::size_t, std::size_t, std::size_t, std::size_t) {
    const int diagnostic = 3, modified = 0, code = 0;
    int ier = 0;
    dberco(&diagnostic, &modified, "CORF    ", &code, " ", reply, &ier, 8, 1);
    return 0;
}

class ModelFileWrite : public pdmtest::StoredModels {
protected:
    void SetUp() override {
        host::model::clear_all();
        StoredModels::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        table_ = pad(pad(env_, 8) + ".$EXT_LF", 27);
        std::string why;
        auto m = host::model::build("model 1000 1\nline 0 0 0 10 0 0\nline 0 0 0 0 10 0\npoint 1 2 3\n", &why);
        ASSERT_TRUE(m) << why;
        host::model::put(1, std::move(m));
    }
    void TearDown() override {
        host::binder::unregister_module("HMQ09");
        host::binder::unregister_module("CORLIB");
        exit_location().reset();
        host::model::clear_all();
        host::dm::reset_model_saving();
        StoredModels::TearDown();
    }

    // The site's program, run before each insertion into the environment's $EXT_LF (on), or
    // none (off).
    void program_on_access_rows(bool on) {
        if (!on) {
            ASSERT_EQ(exec("DELETE FROM QLMSYS.$COROUTINES WHERE $COID = 'CATEXTLF'"), 0);
            ASSERT_EQ(exec("COMMIT WORK"), 0);
            host::binder::unregister_module("CORLIB");
            return;
        }
        host::binder::register_routine("CORLIB", "CORF", reinterpret_cast<void*>(&refusing_program));
        using Psym = int(const char*, const char*, const char*, std::size_t, std::size_t, std::size_t);
        static auto* dbpsym = reinterpret_cast<Psym*>(pdtest::real("dbpsym"));
        ASSERT_EQ(dbpsym("CORF              ", "CORLIB  ", "CORF    ", 18, 8, 8), 0);
        ASSERT_EQ(exec("INSERT INTO QLMSYS.$OBJECTS ($CREATOR, $TABLE, $COID, $COMPID, $OBJ, $PARAM, $SEQNO) VALUES ('" +
                       env_ + "', '$EXT_LF', 'CATEXTLF', '00000000', 'CO_COMPONENT', NULL, 1)"),
                  0);
        ASSERT_EQ(exec("INSERT INTO QLMSYS.$COROUTINES ($COID, $TABLE, $CREATOR, $OPER, $MOMENT, $SEQNO, $NAME, "
                       "$CONDITION, $WORD, $TEXT) VALUES ('CATEXTLF', '$EXT_LF', '" + env_ +
                       "', 'I', 'B', 1, 'CORF', NULL, 'W_CORF', 'REFUSES')"),
                  0);
        ASSERT_EQ(exec("COMMIT WORK"), 0);
    }

    // The store folder of the long fields.
    fs::path store() const { return dir_ / "rw"; }

    // Where the next long field goes, as the object API makes it current before a write.
    void place(const std::string& data) {
        const std::string d = pad(data, 256);
        const int len = int(data.size());
        int ier = -1;
        ASSERT_EQ(pdmtest::dmbilf_("DBLFAIX ", &len, d.data(), "FATHER01", &ier, 8, 256, 8), 0) << ier;
    }

    int write(int* ier, const char* repr = "REPR0001", const std::string& table = "") {
        static auto* fn = own_routine<Dmlwfm>("dmlwfm");
        const std::string t = table.empty() ? table_ : table;
        const int at = 0;
        return fn(kObjectId, repr, t.data(), &at, &at, &at, ier, 8, 8, t.size());
    }

    int write_model(int write_flag, const char* repr, int* ier) {
        static auto* fn = own_routine<Dmgwfm>("dmgwfm");
        const int model = 1, zero = 0;
        return fn(&model, &write_flag, kObjectId, "COMP0001", repr, table_.data(), &zero, &zero, &zero, "        ", &zero,
                  pair_, ier, 8, 8, 8, 27, 8);
    }

    // The environment of the write current, as the host makes it before a save.
    void environment_current() {
        const int replace = 0;
        int ier = 0;
        const std::string current = pad(env_ + ".$EXT_LF", 27);
        ASSERT_EQ(dmccev(&replace, current.data(), &ier, 27), 0) << ier;
    }

    // The long field of a representation of the object, record by record, as the database gives
    // it back.
    std::vector<std::string> long_field(const char* repr) {
        std::vector<std::string> out;
        int ier = 0;
        EXPECT_EQ(birf(kObjectId, repr, table_.data(), &ier, 8, 8, 27), 0) << ier;
        if (ier) return out;
        const host::A32 buffer = host::arena_alloc(1 << 16);
        for (;;) {
            const int address = int(buffer), room = 1 << 16;
            int len = 0;
            if (brlf(&address, &room, &len, &ier)) break;
            out.emplace_back(host::ptr_as<char>(buffer), std::size_t(len));
        }
        EXPECT_EQ(ier, 16554);
        host::arena_free(buffer);
        EXPECT_EQ(bplf(&ier), 0) << ier;
        return out;
    }

    // The access rows of the object's long fields: each representation with its father.
    std::vector<std::vector<std::string>> access_rows() { return rows("$EXT_LF", {"$COMPID_FATHER"}, 8, kObjectId); }

    // Every file under the store folder, those being written included, but for the journals of
    // the transactions.
    std::set<std::string> files() const {
        std::set<std::string> out;
        std::error_code ec;
        for (auto it = fs::recursive_directory_iterator(store(), ec); !ec && it != fs::end(it); it.increment(ec)) {
            if (it->path().filename() == ".journal") {
                it.disable_recursion_pending();
                continue;
            }
            if (!it->is_directory()) out.insert(fs::relative(it->path(), store()).string());
        }
        return out;
    }

    // A variable of the session's pool 2, "<none>" when it has none.
    static std::string pool_value(const std::string& name) {
        std::string n(2, ' '), v(2 + 256, ' ');
        host::store_be16(n.data(), std::uint16_t(name.size()));
        n += name;
        n.resize(27, ' ');
        const int pool = 2;
        int ier = 0;
        if (parr(&pool, n.data(), v.data(), &ier, n.size(), v.size())) {
            guerjo();
            return "<none>";
        }
        return v.substr(2, host::load_be16(v.data()));
    }

    // The stored model file that the model in its slot gives.
    static std::vector<std::string> expected_file() {
        const host::model::Model& m = *host::model::slot(1);
        const std::size_t iw = std::size_t(m.g(host::model::ges::kIndexUsed)),
                          dw = std::size_t(m.g(host::model::ges::kDataUsed));
        const auto bytes = [](const std::vector<host::model::Word>& w, std::size_t n) {
            return std::string(reinterpret_cast<const char*>(w.data()), 8 * n);
        };
        const std::string g = bytes(m.ges, m.ges.size()), i = bytes(m.indexe, iw), d = bytes(m.data, dw);
        return {pdmtest::file_header(g, i, d), g, i, d};
    }

    std::string table_;
};

TEST_P(ModelFileWrite, TheHeaderHoldsTheExactLengthsOfTheThreePiecesThatFollow) {
    ASSERT_NO_FATAL_FAILURE(place("BIN PATH MF1"));
    int ier = -1;
    ASSERT_EQ(write(&ier), 0) << ier << " " << host::error_message(ier);
    EXPECT_EQ(ier, 0);
    const std::vector<std::string> file = long_field("REPR0001");
    ASSERT_EQ(file.size(), 4u);
    const host::model::Model& m = *host::model::slot(1);
    const std::string& head = file[0];
    ASSERT_EQ(head.size(), 12u);
    EXPECT_EQ(host::load_be32(head.data()), 8 * m.ges.size());
    EXPECT_EQ(host::load_be32(head.data() + 4), 8 * std::size_t(m.g(host::model::ges::kIndexUsed)));
    EXPECT_EQ(host::load_be32(head.data() + 8), 8 * std::size_t(m.g(host::model::ges::kDataUsed)));
    for (int k = 0; k < 3; ++k) EXPECT_EQ(host::load_be32(head.data() + 4 * k), file[std::size_t(k) + 1].size()) << k;
    EXPECT_EQ(file, expected_file());
    EXPECT_EQ(access_rows(), (std::vector<std::vector<std::string>>{{"REPR0001", "FATHER01"}}));
    // Closed complete: the file stands under its own name, nothing half-written beside it.
    EXPECT_EQ(files(), (std::set<std::string>{"MF1"}));
    EXPECT_FALSE(host::dm::element_journal_on());
}

// Each failure leaves the long field purged, not closed: no file stands under its name and none
// being written is left in the store.
TEST_P(ModelFileWrite, AFailedWriteClosesTheLongFieldAndTurnsTheJournalOff) {
    ASSERT_TRUE(fs::create_directories(store()));
    {
        std::ofstream(store() / "blocked") << "a file where the folder would go";
        std::ofstream(store() / "TAKEN") << "a stored long field";
    }
    const std::set<std::string> before = files();
    struct Case {
        const char* label;
        std::string location;
        int refused_record;  // the record (from 1) the driver refuses, 0: none
        bool program;        // the site's program refuses the access row
        int records_tried, expected;
    } cases[] = {
        {"header refused", "BIN PATH MF2", 1, false, 1, kDriverRefused},
        {"data area refused", "BIN PATH MF3", 4, false, 4, kDriverRefused},
        // As root no folder is kept from being written: a file stands where the folder goes.
        {"the store's folder cannot be made", "UNIX PATH blocked/MF4", 0, false, 0, kDriverRefused},
        {"a long field already stands under the name", "BIN PATH TAKEN", 0, false, 0, kExists},
        {"the site's program refuses the access row with 110", "BIN PATH MF9", 0, true, 0, kLongFieldBroken},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ASSERT_NO_FATAL_FAILURE(place(c.location));
        host::journal::reset();
        host::journal::record(true);
        if (c.refused_record) host::journal::fail("DBLEWR", 1, c.refused_record);
        if (c.program) {
            ASSERT_NO_FATAL_FAILURE(program_on_access_rows(true));
        }
        int ier = 0;
        EXPECT_EQ(write(&ier), 1);
        EXPECT_EQ(ier, c.expected) << host::error_message(ier);
        // The code the write ended with is the error's parameter.
        if (c.expected == kLongFieldBroken) {
            EXPECT_EQ(pdtest::error_params().ints, std::vector<int>{110});
        }
        EXPECT_EQ(host::journal::count("DBLEWR"), c.records_tried);
        EXPECT_FALSE(host::dm::element_journal_on());
        if (c.program) {
            // The refusal comes once the file is open: nothing takes the long field's name.
            EXPECT_FALSE(files().contains("MF9"));
            ASSERT_NO_FATAL_FAILURE(program_on_access_rows(false));
        } else {
            EXPECT_EQ(files(), before);
        }
        host::journal::reset();
        guerjo();
        ASSERT_EQ(exec("ROLLBACK WORK"), 0);
    }
    std::ifstream kept(store() / "TAKEN");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "a stored long field");
    // The session's long-field operation is free again: the next write stores its file.
    ASSERT_NO_FATAL_FAILURE(place("BIN PATH MF5"));
    int ier = -1;
    ASSERT_EQ(write(&ier), 0) << ier << " " << host::error_message(ier);
    EXPECT_EQ(long_field("REPR0001"), expected_file());
    std::set<std::string> after = before;
    after.insert("MF5");
    EXPECT_EQ(files(), after);
}

TEST_P(ModelFileWrite, ARefusedTableNameOpensNothing) {
    ASSERT_NO_FATAL_FAILURE(place("BIN PATH MF6"));
    int ier = 0;
    EXPECT_EQ(write(&ier, "REPR0001", "ENV.BAD'NAME               "), 1);
    EXPECT_EQ(ier, kBadName);
    guerjo();
    EXPECT_TRUE(access_rows().empty());
    EXPECT_TRUE(files().empty());
}

TEST_P(ModelFileWrite, AModelWhoseUsedWordsLieBeyondItsAreasIsRefusedBeforeAnythingIsOpened) {
    ASSERT_NO_FATAL_FAILURE(place("BIN PATH MF7"));
    host::model::Model& m = *host::model::slot(1);
    for (std::size_t word : {host::model::ges::kIndexUsed, host::model::ges::kDataUsed}) {
        SCOPED_TRACE(word);
        const std::int64_t was = m.g(word);
        m.set_g(word, std::int64_t(word == host::model::ges::kIndexUsed ? m.indexe.size() : m.data.size()) + 1);
        int ier = 0;
        EXPECT_EQ(write(&ier), 1);
        EXPECT_EQ(ier, host::model::err::kModelBroken);
        EXPECT_FALSE(host::dm::element_journal_on());
        m.set_g(word, was);
        guerjo();
    }
    EXPECT_TRUE(access_rows().empty());
    EXPECT_TRUE(files().empty());
}

TEST_P(ModelFileWrite, AWriteFlagOfZeroWritesTheRelationsAndNothingElse) {
    ASSERT_NO_FATAL_FAILURE(environment_current());
    ASSERT_NO_FATAL_FAILURE(place("BIN PATH MF8"));
    host::journal::record(true);
    int ier = -1;
    EXPECT_EQ(write_model(0, "REPR0001", &ier), 0) << ier << " " << host::error_message(ier);
    EXPECT_EQ(ier, 0);
    EXPECT_EQ(host::journal::count("DMGWXM"), 1);
    EXPECT_EQ(host::journal::count("GIUWRI"), 0);
    EXPECT_TRUE(access_rows().empty());
    EXPECT_TRUE(files().empty());
}

// The repository variable follows the location of the model's file: written when the write puts
// the file somewhere else than where it was to go (the site's exit moves it), left as it is when
// the place stays the same.
TEST_P(ModelFileWrite, TheRepositoryVariableIsWrittenOnlyWhenTheLocationChanges) {
    ASSERT_TRUE(host::decl::load_text("[VLKQLMA]\nVLKQLMA.UPDATE.C_LAST_REPOSITORY LOGICAL .TRUE.\n"));
    ASSERT_NO_FATAL_FAILURE(environment_current());
    host::binder::register_routine("HMQ09", "DMUSLF", reinterpret_cast<void*>(&dmuslf));
    const std::string name = "$VALUE_CLASTREPOSITORY";
    {
        std::string n(2, ' '), v(2, ' ');
        host::store_be16(n.data(), std::uint16_t(name.size()));
        n += name;
        n.resize(27, ' ');
        host::store_be16(v.data(), 6);
        v += "'none'";
        v.resize(256, ' ');
        const int pool = 2;
        int ier = 0;
        ASSERT_EQ(parw(&pool, n.data(), v.data(), &ier, n.size(), v.size()), 0) << ier;
    }
    const struct Step {
        const char* repr;
        const char* location;
        const char* moved;  // where the site's exit puts the file; null: it leaves the location
        const char* file;   // the file stored
        const char* value;  // the variable after the write
    } steps[] = {
        {"REPR0001", "UNIX PATH a/M1", nullptr, "a/M1", "'none'"},
        {"REPR0002", "UNIX PATH a/M2", "UNIX PATH b/M2", "b/M2", "'DBLFAIX .UNIX PATH b/'"},
        {"REPR0003", "UNIX PATH c/M3", "UNIX PATH c/M3", "c/M3", "'DBLFAIX .UNIX PATH b/'"},
    };
    for (const Step& st : steps) {
        SCOPED_TRACE(st.location);
        ASSERT_NO_FATAL_FAILURE(place(st.location));
        if (st.moved) exit_location() = st.moved;
        else exit_location().reset();
        int ier = -1;
        ASSERT_EQ(write_model(1, st.repr, &ier), 0) << ier << " " << host::error_message(ier);
        EXPECT_TRUE(files().contains(st.file));
        EXPECT_EQ(std::string(host::rtrim(pool_value(name))), st.value);
    }
    EXPECT_EQ(files(), (std::set<std::string>{"a/M1", "b/M2", "c/M3"}));
}

INSTANTIATE_TEST_SUITE_P(Backends, ModelFileWrite, ::testing::Values(qdbtest::Dialect::Sqlite, qdbtest::Dialect::Postgres),
                         qdbtest::dialect_name);

using RepositoryValueFn = std::string(std::string_view, std::string_view);
RepositoryValueFn* repository_value() {
    return own_routine<RepositoryValueFn>(
        "_ZN5pdmod16repository_valueB5cxx11ESt17basic_string_viewIcSt11char_traitsIcEES3_");
}

TEST(RepositoryValue, TheLocationIsQuotedAsItsAccessMethodSays) {
    auto* value = repository_value();
    ASSERT_NE(value, nullptr);
    struct Case {
        const char *method, *location, *expected;
    } cases[] = {
        {"ROVODAD ", "/a/b/c", "'ROVODAD.b'  "},
        {"DBLFAIX ", "/a/b/c", "'DBLFAIX ./a/b/'"},
        {"DBLFAIX ", "nopath", "'DBLFAIX .'"},
        {"OTHER   ", "nopath", "'OTHER   .nopath'"},
        {"DBLFQLM ", "LOC1", "'DBLQLM.LOC1'  "},
        // A quote in the location cannot end the literal.
        {"OTHER   ", "/x'y/z", "'OTHER   ./x''y/'"},
    };
    for (const Case& c : cases) EXPECT_EQ(value(c.method, c.location), c.expected) << c.method << c.location;
}

TEST(RepositoryValue, ALongLocationIsCutWithinTheVariableAndTheLiteralStaysClosed) {
    auto* value = repository_value();
    ASSERT_NE(value, nullptr);
    const std::string dirs = "/" + std::string(250, 'd') + "/", quotes = "/" + std::string(200, '\'') + "/";
    struct Case {
        const char* method;
        std::string location, expected;
    } cases[] = {
        {"OTHER   ", dirs, "'OTHER   ./" + std::string(242, 'd') + "'"},
        {"ROVODAD ", dirs, "'ROVODAD." + std::string(242, 'd') + "'  "},
        // A doubled quote is kept whole or not at all.
        {"OTHER   ", quotes, "'OTHER   ./" + std::string(242, '\'') + "'"},
        {"DBLFAIX ", "/" + std::string(120, '\'') + "x/", "'DBLFAIX ./" + std::string(240, '\'') + "x/'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method);
        const std::string v = value(c.method, c.location);
        EXPECT_LE(v.size(), 254u);
        EXPECT_EQ(v, c.expected);
    }
}

}  // namespace
