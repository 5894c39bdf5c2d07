// The stored model file as the long-field routines receive it: its header and three pieces, the
// failures on the way, and the repository value a changed location gives.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "host/arena/arena.h"
#include "host/binder/binder.h"
#include "host/dbdriver/dbca.h"
#include "host/decl/decl.h"
#include "host/dmdict/dmdict.h"
#include "host/dmhost/model_saving.h"
#include "host/endian.h"
#include "host/errors/errors.h"
#include "host/journal/journal.h"
#include "host/model/model.h"

namespace {

struct LongField {
    std::vector<std::string> pieces;
    int fail_piece = 0, fail_code = 0;  // the piece (from 1) whose write fails, with its code
    int opens = 0, closes = 0, cleanups = 0;
    void clear() { *this = LongField{}; }
};
LongField& lf() {
    static LongField l;
    return l;
}

// The location the statement core reports for the long field made current last (the next write's
// from its opening on), and the repository values written into the pool.
struct Repository {
    std::string next, current;
    std::vector<std::string> written;
};
Repository& repo() {
    static Repository r;
    return r;
}
int open_lf(const char*, const char*, const char*, int* ier, std::size_t, std::size_t, std::size_t) {
    ++lf().opens;
    repo().current = repo().next;
    return *ier = 0, 0;
}
int write_lf(const int* address, const int* length, int* ier) {
    lf().pieces.emplace_back(static_cast<const char*>(host::ptr(host::A32(*address))), std::size_t(*length));
    if (int(lf().pieces.size()) == lf().fail_piece) return *ier = lf().fail_code, 1;
    return *ier = 0, 0;
}
int close_lf(int* ier) {
    ++lf().closes;
    return *ier = 0, 0;
}
int cleanup_lf(int* ier) {
    ++lf().cleanups;
    return *ier = 0, 0;
}

int current_lf(int* length, char* method, char* data, char* id, int* ier, std::size_t, std::size_t data_len,
               std::size_t) {
    std::memcpy(method, "DBLFUNIX", 8);
    std::memset(data, ' ', data_len);
    std::memcpy(data, repo().current.data(), repo().current.size());
    std::memcpy(id, "LF000001", 8);
    *length = int(repo().current.size());
    return *ier = 0, 0;
}
int pool_write(const int*, const char* name, const char* value, int* ier, std::size_t, std::size_t) {
    if (std::string(name + 2, host::load_be16(name)) == "$VALUE_CLASTREPOSITORY")
        repo().written.emplace_back(value + 2, host::load_be16(value));
    return *ier = 0, 0;
}
int info_row(const char*, const char*, const int*, const int*, const char*, const int*, const int*, const int*,
             const char*, qdb::Dbca* dbca, std::size_t, std::size_t, std::size_t, std::size_t) {
    dbca->dbcod = 0;
    return 0;
}

bool install() {
    host::binder::register_routine("PDSQLCOR", "DMBIWF", reinterpret_cast<void*>(&open_lf));
    host::binder::register_routine("PDSQLCOR", "DMBWLF", reinterpret_cast<void*>(&write_lf));
    host::binder::register_routine("PDSQLCOR", "DMBPLF", reinterpret_cast<void*>(&close_lf));
    host::binder::register_routine("PDSQLCOR", "DMBPL2", reinterpret_cast<void*>(&cleanup_lf));
    host::binder::register_routine("PDSQLCOR", "DMRVLF", reinterpret_cast<void*>(&current_lf));
    host::binder::register_routine("PDVARVWS", "DMPARW", reinterpret_cast<void*>(&pool_write));
    host::binder::register_routine("QDBFRONT", "ORWRIF", reinterpret_cast<void*>(&info_row));
    return true;
}
const bool installed = install();

void* symbol(const char* name) {
    int ier = 0;
    const host::binder::Module* m = host::binder::load("PDMODSTO", &ier);
    void* s = m ? dlsym(m->handle, name) : nullptr;
    if (!s) ADD_FAILURE() << "no " << name << " in PDMODSTO";
    return s;
}

using Dmlwfm = int(const char*, const char*, const char*, const int*, const int*, const int*, int*, std::size_t,
                   std::size_t, std::size_t);

class ModelFileWrite : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(installed);
        lf().clear();
        host::journal::reset();
        guerjo();
        host::model::clear_all();
        std::string why;
        auto m = host::model::build("model 1000 1\nline 0 0 0 10 0 0\nline 0 0 0 0 10 0\npoint 1 2 3\n", &why);
        ASSERT_TRUE(m) << why;
        host::model::put(1, std::move(m));
    }
    void TearDown() override {
        host::model::clear_all();
        host::dm::reset_model_saving();
        host::journal::reset();
        guerjo();
    }
    int write(int* ier, const std::string& table = "ENV     .$EXT_LF           ") {
        static auto* fn = reinterpret_cast<Dmlwfm*>(symbol("dmlwfm"));
        const int at = 0;
        return fn("COID0001", "REPR0001", table.data(), &at, &at, &at, ier, 8, 8, table.size());
    }
};

std::string bytes(const std::vector<host::model::Word>& w, std::size_t n) {
    return {reinterpret_cast<const char*>(w.data()), 8 * n};
}

TEST_F(ModelFileWrite, TheHeaderHoldsTheExactLengthsOfTheThreePiecesThatFollow) {
    int ier = -1;
    ASSERT_EQ(write(&ier), 0) << ier;
    EXPECT_EQ(ier, 0);
    const host::model::Model& m = *host::model::slot(1);
    const std::size_t iw = std::size_t(m.g(host::model::ges::kIndexUsed)), dw = std::size_t(m.g(host::model::ges::kDataUsed));
    ASSERT_EQ(lf().pieces.size(), 4u);
    const std::string& head = lf().pieces[0];
    ASSERT_EQ(head.size(), 12u);
    EXPECT_EQ(host::load_be32(head.data()), 8 * m.ges.size());
    EXPECT_EQ(host::load_be32(head.data() + 4), 8 * iw);
    EXPECT_EQ(host::load_be32(head.data() + 8), 8 * dw);
    EXPECT_EQ(lf().pieces[1], bytes(m.ges, m.ges.size()));
    EXPECT_EQ(lf().pieces[2], bytes(m.indexe, iw));
    EXPECT_EQ(lf().pieces[3], bytes(m.data, dw));
    EXPECT_EQ((std::vector<int>{lf().opens, lf().closes, lf().cleanups}), (std::vector<int>{1, 1, 0}));
    EXPECT_FALSE(host::dm::element_journal_on());
}

TEST_F(ModelFileWrite, AFailedWriteClosesTheLongFieldAndTurnsTheJournalOff) {
    struct Case {
        const char* label;
        int piece, code, expected;
    } cases[] = {
        {"header refused", 1, 321, 321},
        {"data area refused", 4, 321, 321},
        {"front end full", 3, 110, 16758},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        lf().clear();
        lf().fail_piece = c.piece;
        lf().fail_code = c.code;
        int ier = 0;
        EXPECT_EQ(write(&ier), 1);
        EXPECT_EQ(ier, c.expected);
        EXPECT_EQ(int(lf().pieces.size()), c.piece);
        EXPECT_EQ((std::vector<int>{lf().closes, lf().cleanups}), (std::vector<int>{0, 1}));
        EXPECT_FALSE(host::dm::element_journal_on());
        guerjo();
    }
}

TEST_F(ModelFileWrite, ARefusedTableNameOpensNothing) {
    int ier = 0;
    EXPECT_EQ(write(&ier, "ENV.BAD'NAME               "), 1);
    EXPECT_EQ(ier, 16410);
    EXPECT_EQ(lf().opens, 0);
}

TEST_F(ModelFileWrite, AModelWhoseUsedWordsLieBeyondItsAreasIsRefusedBeforeAnythingIsOpened) {
    host::model::Model& m = *host::model::slot(1);
    for (std::size_t word : {host::model::ges::kIndexUsed, host::model::ges::kDataUsed}) {
        SCOPED_TRACE(word);
        const std::int64_t was = m.g(word);
        m.set_g(word, std::int64_t(word == host::model::ges::kIndexUsed ? m.indexe.size() : m.data.size()) + 1);
        int ier = 0;
        EXPECT_EQ(write(&ier), 1);
        EXPECT_EQ(ier, host::model::err::kModelBroken);
        EXPECT_EQ(lf().opens, 0);
        EXPECT_FALSE(host::dm::element_journal_on());
        m.set_g(word, was);
        guerjo();
    }
}

TEST_F(ModelFileWrite, AWriteFlagOfZeroWritesTheRelationsAndNothingElse) {
    using Dmgwfm = int(const int*, const int*, const char*, const char*, const char*, const char*, const int*,
                       const int*, const int*, const char*, const int*, void*, int*, std::size_t, std::size_t,
                       std::size_t, std::size_t, std::size_t);
    static auto* fn = reinterpret_cast<Dmgwfm*>(symbol("dmgwfm"));
    const int model = 1, write = 0, zero = 0;
    char pair[1440] = {};
    int ier = -1;
    // The environment of the write current, as the host makes it before a save.
    {
        const int replace = 0;
        const std::string current = "ENV.$EXT_LF                ";
        ASSERT_EQ(dmccev(&replace, current.data(), &ier, 27), 0) << ier;
    }
    host::journal::record(true);
    EXPECT_EQ(fn(&model, &write, "COID0001", "COMP0001", "REPR0001", "ENV     .$EXT_LF           ", &zero, &zero,
                 &zero, "        ", &zero, pair, &ier, 8, 8, 8, 27, 8),
              0)
        << ier;
    EXPECT_EQ(ier, 0);
    EXPECT_EQ(host::journal::count("DMGWXM"), 1);
    EXPECT_EQ(host::journal::count("GIUWRI"), 0);
    EXPECT_EQ(lf().opens, 0);
    host::dmdict::reset();
}

// The repository variable follows the location of the model's file: written when a write puts the
// file somewhere else than the last one did, left as it is when the place is the same.
TEST_F(ModelFileWrite, TheRepositoryVariableIsWrittenOnlyWhenTheLocationChanges) {
    using Dmgwfm = int(const int*, const int*, const char*, const char*, const char*, const char*, const int*,
                       const int*, const int*, const char*, const int*, void*, int*, std::size_t, std::size_t,
                       std::size_t, std::size_t, std::size_t);
    static auto* fn = reinterpret_cast<Dmgwfm*>(symbol("dmgwfm"));
    ASSERT_TRUE(host::decl::load_text("[VLKQLMA]\nVLKQLMA.UPDATE.C_LAST_REPOSITORY LOGICAL .TRUE.\n"));
    {
        int ier = 0;
        const int replace = 0;
        const std::string current = "ENV.$EXT_LF                ";
        ASSERT_EQ(dmccev(&replace, current.data(), &ier, 27), 0) << ier;
    }
    const struct Step {
        const char* location;
        const char* written;  // null: not written
    } steps[] = {{"/store/a/M1", "'DBLFUNIX./store/a/'"},
                 {"/store/a/M1", nullptr},
                 {"/store/b/M1", "'DBLFUNIX./store/b/'"},
                 {"/store/b/M1", nullptr}};
    for (const Step& st : steps) {
        SCOPED_TRACE(st.location);
        repo().next = st.location;
        repo().written.clear();
        lf().clear();
        const int model = 1, write = 1, zero = 0;
        char pair[1440] = {};
        int ier = -1;
        ASSERT_EQ(fn(&model, &write, "COID0001", "COMP0001", "REPR0001", "ENV     .$EXT_LF           ", &zero, &zero,
                     &zero, "        ", &zero, pair, &ier, 8, 8, 8, 27, 8),
                  0)
            << ier;
        ASSERT_EQ(lf().opens, 1);
        if (st.written) {
            ASSERT_EQ(repo().written.size(), 1u);
            EXPECT_EQ(host::rtrim(repo().written[0]), st.written);
        } else {
            EXPECT_TRUE(repo().written.empty()) << repo().written.front();
        }
    }
    host::decl::reset();
    host::dmdict::reset();
}

TEST(RepositoryValue, TheLocationIsQuotedAsItsAccessMethodSays) {
    using Fn = std::string(std::string_view, std::string_view);
    auto* value = reinterpret_cast<Fn*>(symbol("_ZN5pdmod16repository_valueB5cxx11ESt17basic_string_viewIcSt11char_traitsIcEES3_"));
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
    using Fn = std::string(std::string_view, std::string_view);
    auto* value = reinterpret_cast<Fn*>(symbol("_ZN5pdmod16repository_valueB5cxx11ESt17basic_string_viewIcSt11char_traitsIcEES3_"));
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
