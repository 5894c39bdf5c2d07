// Long fields on a real database (SQLite, and PostgreSQL beside the private server of scripts/pg):
// each stored with its access row in `$EXT_LF` and read back byte for byte, counted, closed and
// deleted; the site's exits that may change the access method; and the failures on the way (a
// full disk, damaged access rows, host routines failing on demand) leaving the database as it was.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <algorithm>

#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "host/arena/arena.h"
#include "host/binder/binder.h"
#include "host/dmdict/dmdict.h"
#include "host/dmtrace/dmtrace.h"
#include "host/errors/errors.h"
#include "host/journal/journal.h"
#include "host/model/model.h"
#include "host/propmem/zones.h"
#include "host/strings/strings.h"
#include "pdsqlcor/areas.h"
#include "pdsqlcor/pdsqlcor.h"
#include "pdsqlcor/tests/error_params.h"
#include "pdsqlcor/tests/global_pool.h"
#include "pdsqlcor/tests/layer_tap.h"
#include "pdsqlcor/tests/lf_site_table.h"
#include "qdbfront/sql/tests/connected_fixture.h"

namespace {

using pdsql::ErrorPair;
using pdtest::tap;

// ---- The site's exits, which the tests steer, and what the tests read of the modules' state.

struct Steer {
    std::function<void(void**)> site_exit, description_exit;
    int site_calls = 0, description_calls = 0;
    int new_data_calls = 0;  // the layer asked for a new identification
    void clear() { *this = Steer{}; }
};
Steer& steer() {
    static Steer s;
    return s;
}

// The module's own routine of that symbol.
void* real_in(const char* module, const char* symbol) {
    int ier = 0;
    const host::binder::Module* m = host::binder::load(module, &ier);
    return m ? dlsym(m->handle, symbol) : nullptr;
}

int site_exit(void* a1, void* a2, void* a3, void* a4, void* a5, void* a6, void* a7, void* a8, void* a9, void* a10,
              void* a11, void* a12) {
    void* args[12] = {a1, a2, a3, a4, a5, a6, a7, a8, a9, a10, a11, a12};
    ++steer().site_calls;
    if (steer().site_exit) steer().site_exit(args);
    return 0;
}
int description_exit(void* a1, void* a2, void* a3, void* a4, void* a5, void* a6, void* a7, void* a8, void* a9,
                     void* a10, void* a11, void* a12) {
    void* args[12] = {a1, a2, a3, a4, a5, a6, a7, a8, a9, a10, a11, a12};
    ++steer().description_calls;
    if (steer().description_exit) steer().description_exit(args);
    return 0;
}

// The layer's new identification: counted, and made by the layer itself.
int counted_dblfgd(const char* accmet, const char* adatac, const int* ldatac, char* adatan, int* ldatan,
                   qdb::Dbca* zonerg, qdb::Dbca* zonerl, std::size_t l1, std::size_t l2, std::size_t l3) {
    using Gd = int(const char*, const char*, const int*, char*, int*, qdb::Dbca*, qdb::Dbca*, std::size_t,
                   std::size_t, std::size_t);
    static auto* real = reinterpret_cast<Gd*>(real_in("QDBFRONT", "dblfgd"));
    ++steer().new_data_calls;
    return real(accmet, adatac, ldatac, adatan, ldatan, zonerg, zonerl, l1, l2, l3);
}

// The model writer's record of its last write (table and kind), which the object lookup hands to
// the long-field writer: left as a model write into that table leaves it.
void last_write(std::string_view table, std::string_view kind) {
    using Keep = void (*)(std::string_view, std::string_view);
    static auto* keep = reinterpret_cast<Keep>(
        real_in("PDQRYOBJ", "_ZN5pdqry15keep_last_writeESt17basic_string_viewIcSt11char_traitsIcEES3_"));
    if (!keep) {
        ADD_FAILURE() << "the model writer's record of its last write is not found";
        return;
    }
    keep(table, kind);
}

// Before main: nothing has bound these routines yet.
bool install() {
    // The object lookup of the neighbouring module and its long-field writer reach this program's
    // copy of the routines, whose state the tests read.
    host::binder::register_routine("PDSQLCOR", "DMBILF", reinterpret_cast<void*>(&dmbilf));
    host::binder::register_routine("PDSQLCOR", "DMBDLF", reinterpret_cast<void*>(&dmbdlf));
    host::binder::register_routine("PDSQLCOR", "DMREPO", reinterpret_cast<void*>(&dmrepo));
    host::binder::register_routine("QDBFRONT", "DBLFGD", reinterpret_cast<void*>(&counted_dblfgd));
    return true;
}
const bool installed = install();

void exits_present(bool on) {
    if (on) {
        host::binder::register_routine("HMQ09", "DMUSLF", reinterpret_cast<void*>(&site_exit));
        host::binder::register_routine("HMQ09", "DMDALF", reinterpret_cast<void*>(&description_exit));
    } else {
        host::binder::unregister_module("HMQ09");
    }
}

// A record in host storage, as the writers hand them.
struct HostBytes {
    explicit HostBytes(std::size_t n) : a(host::arena_alloc(n)), size(n) {}
    ~HostBytes() { host::arena_free(a); }
    HostBytes(const HostBytes&) = delete;
    HostBytes& operator=(const HostBytes&) = delete;
    char* data() const { return host::ptr_as<char>(a); }
    int address() const { return int(a); }
    host::A32 a;
    std::size_t size;
};

std::string pattern(std::size_t n, unsigned seed) {
    std::string s(n, '\0');
    unsigned x = seed * 2654435761u + 1;
    for (char& c : s) {
        x = x * 1103515245u + 12345u;
        c = char(x >> 16);
    }
    return s;
}

struct RowLongFields {
    std::string coid, compid, type, father, method, data, repres;
    bool operator==(const RowLongFields&) const = default;
};

class LongFields : public qdbtest::Connected {
protected:
    void SetUp() override {
        pdtest::clear_taps();
        host::journal::reset();
        guerjo();
        steer().clear();
        exits_present(false);
        words(0);
        QDB_CONNECT(more_schema());
        forget_views();
        last_write("", "");
        pdtest::name_site_table();
        name_ = env_ + ".$EXT_LF";
        name_.resize(27, ' ');
        kind("        ");
    }
    virtual std::string more_schema() const { return ""; }
    void TearDown() override {
        int ier = 0;
        dmbpl2(&ier);
        exits_present(false);
        steer().clear();
        last_write("", "");
        pool_.clear();
        pdtest::clear_taps();
        host::journal::reset();
        guerjo();
        close_session();
    }

    // The view macros stay in the session's pool from one environment to the next: each test's
    // are its own.
    static void forget_views() {
        static const host::Bound<int(const char*, char*, qdb::Dbca*, std::size_t, std::size_t)> dbsvgp{"QDBFRONT",
                                                                                                  "DBSVGP"};
        static const host::Bound<int(const char*, const char*, const int*, qdb::Dbca*, std::size_t, std::size_t)>
            dbsvde{"QDBFRONT", "DBSVDE"};
        char pool[27];
        qdb::Dbca ca{};
        dbsvgp("GLOBAL    ", pool, &ca, 10, 27);
        for (const char* table : {"$EXT_LF", "OBJTABLE"})
            for (const char* mode : {"S", "I", "U", "D"}) {
                const std::string name = std::string("$VIEW") + mode + "_" + table;
                const int n = int(name.size());
                dbsvde(pool, name.data(), &n, &ca, 27, name.size());
            }
    }
    // The view of a table for a mode (S, I, U or D) that the view routine left in the pool; ""
    // for none.
    static std::string view(char mode, const std::string& table) {
        return pdtest::GlobalPool::get(std::string("$VIEW") + mode + "_" + table);
    }
    // The four words of the model storage, through the module as the writer finds them.
    static void words(int exit_switch) {
        static const host::Bound<int(const int*, const int*, const int*, const int*, int*)> dmwdrp_{"PDMODSTO",
                                                                                                  "DMWDRP"};
        const int zero = 0;
        int ier = 0;
        dmwdrp_(&zero, &exit_switch, &zero, &zero, &ier);
    }
    static void kind(const char* k) {
        dmstob(k, "ENVOBJ  ", "OBJTABLE          ", std::string(44, 'f').data(), ("DESCRIPTION" + std::string(69, ' ')).data(),
               "OBJCOID1", "OBJCMP01", 8, 8, 18, 44, 80, 8, 8);
    }

    int method(const std::string& data, const char* m = "DBLFAIX ", const char* father = "FATHER01") {
        int ier = 0;
        const int len = int(data.size());
        dmbilf(m, &len, data.data(), father, &ier, 8, data.size(), 8);
        return ier;
    }
    int open_write(const char* coid, const char* compid, int* ier) { return dmbiwf(coid, compid, name_.data(), ier, 8, 8, 27); }
    int open_read(const char* coid, const char* compid, int* ier) { return dmbirf(coid, compid, name_.data(), ier, 8, 8, 27); }

    // Writes the records as one long field: 0, or the ier of the first failure (the operation
    // then released).
    int store(const char* coid, const char* compid, const std::vector<std::string>& records) {
        int ier = 0;
        if (open_write(coid, compid, &ier)) return ier;
        for (const std::string& r : records) {
            HostBytes b(r.size());
            std::memcpy(b.data(), r.data(), r.size());
            const int a = b.address(), n = int(r.size());
            if (dmbwlf(&a, &n, &ier)) {
                int own = 0;
                dmbpl2(&own);
                return ier;
            }
        }
        dmbplf(&ier);
        return ier;
    }

    // Reads the long field back; the ier of a failure, with the records read so far.
    int load(const char* coid, const char* compid, std::vector<std::string>& out, int room = 1 << 21) {
        out.clear();
        int ier = 0;
        if (open_read(coid, compid, &ier)) return ier;
        HostBytes b{std::size_t(room)};
        for (;;) {
            int len = -1;
            const int a = b.address();
            if (dmbrlf(&a, &room, &len, &ier)) {
                if (ier != 16554) {
                    int own = 0;
                    dmbpl2(&own);
                    return ier;
                }
                EXPECT_EQ(len, 0);
                break;
            }
            out.emplace_back(b.data(), std::size_t(len));
        }
        dmbplf(&ier);
        return ier;
    }

    int exec(const std::string& s) { return dmexec(s.data(), &pair, s.size()); }

    // The access rows, by COID and COMPID.
    std::vector<RowLongFields> rows() {
        std::vector<RowLongFields> out;
        qdbtest::Da da(7);
        for (int i = 0; i < 6; ++i) da.type(i, 453, 8);
        da.type(5, 449, 254);
        da.type(6, 449, 230);
        label("LF_ROWS", da);
        EXPECT_EQ(exec("DECLARE LR CURSOR FOR SELECT $COID, $COMPID, $TYPE, $COMPID_FATHER, $CUR_ACC_MET, "
                       "$CUR_ACC_MET_DATA, REPRES_TYPE FROM " + t("$EXT_LF") + " ORDER BY $COID, $COMPID"),
                  0)
            << qdbtest::first_param(pair.detail);
        EXPECT_EQ(exec("OPEN LR"), 0);
        int r = 0;
        auto text = [&](int i) {
            if (da.ind(i) < 0) return std::string("<null>");
            if (i >= 5) return std::string(reinterpret_cast<char*>(da.data(i)) + 2, host::load_be16(da.data(i)));
            return std::string(reinterpret_cast<char*>(da.data(i)), 8);
        };
        while ((r = exec("FETCH LR USING DESCRIPTOR :LF_ROWS")) == 0)
            out.push_back({text(0), text(1), text(2), text(3), text(4), text(5), text(6)});
        EXPECT_EQ(r, 2);
        exec("CLOSE LR");
        exec("PURGE LR");
        return out;
    }
    // The files in the long-field folder, those being written included.
    // The long fields' files; hidden names (files being written, the journals) are none.
    std::vector<std::string> files() const {
        std::vector<std::string> out;
        for (const auto& e : std::filesystem::directory_iterator(dir_ / "lf"))
            if (e.path().filename().native().front() != '.') out.push_back(e.path().filename());
        std::sort(out.begin(), out.end());
        return out;
    }
    static std::string text_param() { return host::error_message(host::pending_error()); }

    std::string name_;
    ErrorPair pair{};
    pdtest::GlobalPool pool_;
};

// Record sets at the sizes that matter: none, one, many, empty records, and a record as long as
// the host's 32-bit lengths let a test afford.
TEST_P(LongFields, StoredReadBackCountedAndDeleted) {
    struct Case {
        const char* what;
        std::vector<std::string> records;
    };
    std::vector<std::string> many;
    for (unsigned i = 0; i < 200; ++i) many.push_back(pattern(1 + i * 37 % 4000, i));
    const Case cases[] = {
        {"no record", {}},
        {"one record", {pattern(100, 1)}},
        {"many records", many},
        {"empty records and bytes of every value", {"", pattern(256, 2), "", std::string("\0\xff\0", 3)}},
        {"one large record", {pattern(1 << 20, 3)}},
    };
    int k = 0;
    for (const Case& c : cases) {
        ++k;
        const std::string coid = "COID000" + std::to_string(k), compid = "LFCMP00" + std::to_string(k);
        const std::string data = "BIN PATH LF" + std::to_string(k);
        ASSERT_EQ(method(data), 0);
        ASSERT_EQ(store(coid.data(), compid.data(), c.records), 0) << c.what << ": " << text_param();
        std::vector<std::string> back;
        // Another method set between write and read: the read takes the access row's.
        method("BIN PATH ELSEWHERE", "DUVORUV ");
        ASSERT_EQ(load(coid.data(), compid.data(), back), 0) << c.what;
        EXPECT_TRUE(back == c.records) << c.what << ": " << back.size() << " records back";
        int count = -1, largest = -1, ier = 0;
        ASSERT_EQ(dmbqrf(coid.data(), compid.data(), name_.data(), &count, &largest, &ier, 8, 8, 27), 0) << c.what;
        std::size_t big = 0;
        for (const auto& r : c.records) big = std::max(big, r.size());
        EXPECT_EQ(count, int(c.records.size())) << c.what;
        EXPECT_EQ(largest, int(big)) << c.what;
        // The read's method is the current one now.
        int len = 0;
        char m[8], d[256], f[8];
        dmrvlf(&len, m, d, f, &ier, 8, 256, 8);
        EXPECT_EQ(std::string(m, 8), "DBLFAIX ");
        EXPECT_EQ(std::string(d, std::size_t(len)), data);
    }
    ASSERT_EQ(exec("COMMIT WORK"), 0);
    std::vector<RowLongFields> all = rows();
    ASSERT_EQ(all.size(), std::size(cases));
    EXPECT_EQ(all[0], (RowLongFields{"COID0001", "LFCMP001", "________", "FATHER01", "DBLFAIX ", "BIN PATH LF1", "<null>"}));

    // Deleted: the row goes, the others stay; a row that is not there deletes as well.
    int ier = 0;
    pdtest::GlobalPool::forget("$VIEWD_$EXT_LF");
    EXPECT_EQ(dmbdlf("COID0002", "LFCMP002", name_.data(), &ier, 8, 8, 27), 0);
    EXPECT_EQ(dmbdlf("COID0002", "LFCMP002", name_.data(), &ier, 8, 8, 27), 0);
    EXPECT_EQ(ier, 0);
    EXPECT_EQ(view('D', "$EXT_LF"), env_ + ".$EXT_LF");
    all = rows();
    ASSERT_EQ(all.size(), std::size(cases) - 1);
    EXPECT_EQ(all[1].coid, "COID0003");
    guerjo();
    std::vector<std::string> back;
    EXPECT_EQ(load("COID0002", "LFCMP002", back), 16554);
    EXPECT_NE(text_param().find("$EXT_LF"), std::string::npos) << text_param();
    // No cursor was left open: the next read declares its cursor again.
    EXPECT_EQ(load("COID0003", "LFCMP003", back), 0);
    EXPECT_EQ(back, many);
}

// A run of commands without a user: the transaction holds the long fields' files.
class LongFieldsInBatch : public LongFields {
protected:
    void SetUp() override {
        host::set_execution_mode(5);
        LongFields::SetUp();
    }
    void TearDown() override {
        LongFields::TearDown();
        host::set_execution_mode(0);
    }
};

// The long field of a deleted access row: its file goes when the deletion commits and stays when
// it rolls back. A long field written anew under its name in that transaction would take the
// place of the file the rollback gives back to the row: it is refused, and one under a name of
// its own stays.
TEST_P(LongFieldsInBatch, DeletedAccessRowsFileGoesWithTheCommit) {
    method("BIN PATH OLD1");
    ASSERT_EQ(store("OLDF0001", "OLDFLF01", {"old"}), 0);
    ASSERT_EQ(exec("COMMIT WORK"), 0);
    ASSERT_EQ(files(), std::vector<std::string>{"OLD1"});
    int ier = 0;
    std::vector<std::string> back;

    ASSERT_EQ(dmbdlf("OLDF0001", "OLDFLF01", name_.data(), &ier, 8, 8, 27), 0) << text_param();
    EXPECT_TRUE(rows().empty());
    EXPECT_EQ(files(), std::vector<std::string>{"OLD1"});
    ASSERT_EQ(exec("ROLLBACK WORK"), 0);
    EXPECT_EQ(rows().size(), 1u);
    EXPECT_EQ(load("OLDF0001", "OLDFLF01", back), 0);
    EXPECT_EQ(back, std::vector<std::string>{"old"});

    ASSERT_EQ(dmbdlf("OLDF0001", "OLDFLF01", name_.data(), &ier, 8, 8, 27), 0) << text_param();
    method("BIN PATH OLD1");
    EXPECT_EQ(store("OLDF0001", "OLDFLF01", {"new"}), 172);
    ASSERT_EQ(exec("ROLLBACK WORK"), 0);
    EXPECT_EQ(load("OLDF0001", "OLDFLF01", back), 0);
    EXPECT_EQ(back, std::vector<std::string>{"old"});

    ASSERT_EQ(dmbdlf("OLDF0001", "OLDFLF01", name_.data(), &ier, 8, 8, 27), 0) << text_param();
    method("BIN PATH OLD2");
    ASSERT_EQ(store("OLDF0001", "OLDFLF01", {"new"}), 0);
    ASSERT_EQ(exec("COMMIT WORK"), 0);
    EXPECT_EQ(load("OLDF0001", "OLDFLF01", back), 0);
    EXPECT_EQ(back, std::vector<std::string>{"new"});
    EXPECT_EQ(files(), std::vector<std::string>{"OLD2"});

    ASSERT_EQ(dmbdlf("OLDF0001", "OLDFLF01", name_.data(), &ier, 8, 8, 27), 0) << text_param();
    ASSERT_EQ(exec("COMMIT WORK"), 0);
    EXPECT_TRUE(rows().empty());
    EXPECT_EQ(files(), std::vector<std::string>{});
}

TEST_P(LongFields, ModelInADocumentTableHasItsRepresentation) {
    struct Case {
        const char* kind;
        const char* table;
        const char* repres;
    };
    const Case cases[] = {
        {"WRTMODEL", "DOC_MODELS", "model"},
        {"WRTMODEL", "PART_LIST", "<null>"},
        {"WRTPART ", "DOC_MODELS", "<null>"},
    };
    exits_present(true);
    int k = 0;
    for (const Case& c : cases) {
        last_write(c.table, c.kind);
        std::string table_seen;
        steer().site_exit = [&](void** a) { table_seen.assign(static_cast<char*>(a[2]), 18); };
        const std::string coid = "MODEL00" + std::to_string(++k);
        method("BIN PATH M" + std::to_string(k));
        ASSERT_EQ(store(coid.data(), "MODELLF1", {"x"}), 0) << c.kind << c.table << text_param();
        EXPECT_EQ(qdbtest::trimmed(table_seen), c.table);
        const std::vector<RowLongFields> all = rows();
        ASSERT_EQ(all.size(), std::size_t(k));
        EXPECT_EQ(all.back().repres, c.repres) << c.kind << " " << c.table;
    }
}

// The site's exits: absent, refusing, changing the method (a ROVODAD method with new data needs
// an identification of its own; the driver here keeps no ROVODAD long field and refuses the
// write), and the description exit when the model storage says so.
TEST_P(LongFields, SiteExitsMayChangeTheMethod) {
    struct Case {
        const char* what;
        bool present;
        int exit_switch;
        const char* kind;
        std::function<void()> arrange;
        int ier;                 // of the write
        const char* method;      // of the access row, when written
        const char* data;
        int new_data_calls;
    };
    auto switch_to = [](const char* m, const char* d) {
        return [=](void** a) {
            std::memcpy(a[8], m, 8);
            std::memset(a[9], ' ', 256);
            std::memcpy(a[9], d, std::strlen(d));
            *static_cast<int*>(a[10]) = int(std::strlen(d));
        };
    };
    const Case cases[] = {
        {"no exit load", false, 0, "OBJ     ", [] {}, 0, "DBLFAIX ", "BIN PATH E1", 0},
        {"the call fails", true, 0, "OBJ     ", [] { host::journal::fail("LMCALL", 9); }, 0, "DBLFAIX ", "BIN PATH E2", 0},
        {"exit leaves it", true, 0, "OBJ     ", [] {}, 0, "DBLFAIX ", "BIN PATH E3", 0},
        {"exit takes another file", true, 0, "OBJ     ",
         [=] { steer().site_exit = switch_to("DBLFVLK ", "BIN PATH OTHER4"); }, 0, "DBLFVLK ", "BIN PATH OTHER4", 0},
        {"exit refuses", true, 0, "OBJ     ", [] { steer().site_exit = [](void** a) { *static_cast<int*>(a[11]) = 5; }; },
         16331, nullptr, nullptr, 0},
        {"no call for this kind", true, 0, "NO_CALL ",
         [] { steer().site_exit = [](void** a) { *static_cast<int*>(a[11]) = 5; }; }, 0, "DBLFAIX ", "BIN PATH E6", 0},
        {"ROVODAD with new data", true, 0, "OBJ     ",
         [=] { steer().site_exit = switch_to("ROVODAD ", "BIN PATH ROV"); }, 410, nullptr, nullptr, 1},
        {"ROVODAD with the data it had", true, 0, "OBJ     ",
         [=, this] {
             method("BIN PATH E8", "ROVODAD ");
             steer().site_exit = switch_to("ROVODAD ", "BIN PATH E8");
         },
         410, nullptr, nullptr, 0},
        // Data that names no place: the layer cannot make an identification of it.
        {"no new identification", true, 0, "OBJ     ", [=] { steer().site_exit = switch_to("ROVODAD ", "NOWHERE"); },
         16758, nullptr, nullptr, 1},
        {"description exit leaves it", true, 1, "OBJ     ", [] {}, 0, "DBLFAIX ", "BIN PATH E10", 0},
        {"description exit refuses", true, 1, "OBJ     ",
         [] { steer().description_exit = [](void** a) { *static_cast<int*>(a[11]) = 7; }; }, 16330, nullptr, nullptr, 0},
    };
    int k = 0;
    for (const Case& c : cases) {
        ++k;
        steer().clear();
        exits_present(c.present);
        words(c.exit_switch);
        kind(c.kind);
        guerjo();
        host::journal::reset();
        method("BIN PATH E" + std::to_string(k));
        c.arrange();
        const std::string coid = "EXIT" + std::to_string(1000 + k);
        const std::size_t before = rows().size();
        EXPECT_EQ(store(coid.data(), "EXITLF01", {"rec"}), c.ier) << c.what << ": " << text_param();
        EXPECT_EQ(steer().new_data_calls, c.new_data_calls) << c.what;
        const std::vector<RowLongFields> all = rows();
        if (c.ier != 0) {
            EXPECT_EQ(all.size(), before) << c.what;
            // The driver's refusal (410) is reported with the database's reason, as the others.
            EXPECT_EQ(host::pending_error(), c.ier) << c.what;
            continue;
        }
        ASSERT_EQ(all.size(), before + 1) << c.what;
        const RowLongFields& r = all.back();
        EXPECT_EQ(r.coid, coid);
        EXPECT_EQ(r.method, c.method) << c.what;
        EXPECT_EQ(r.data, c.data) << c.what;
        std::vector<std::string> back;
        EXPECT_EQ(load(coid.data(), "EXITLF01", back), 0) << c.what;
        EXPECT_EQ(back, std::vector<std::string>{"rec"}) << c.what;
    }
    // What the exits were handed, and their answers as error parameters.
    steer().clear();
    exits_present(true);
    words(0);
    kind("OBJ     ");
    method("BIN PATH ARGS", "DBLFAIX ", "FATHER02");
    std::vector<std::string> seen;
    steer().site_exit = [&](void** a) {
        seen = {std::string(static_cast<char*>(a[0]), 8), std::string(static_cast<char*>(a[1]), 8),
                std::string(static_cast<char*>(a[3]), 8), std::string(static_cast<char*>(a[4]), 8),
                std::string(static_cast<char*>(a[5]), 8),
                std::string(static_cast<char*>(a[6]), std::size_t(*static_cast<int*>(a[7])))};
        *static_cast<int*>(a[11]) = 5;
    };
    guerjo();
    host::journal::record(true);
    EXPECT_EQ(store("ARGS0001", "ARGSLF01", {"r"}), 16331);
    EXPECT_EQ(seen, (std::vector<std::string>{"OBJ     ", "ENVOBJ  ", "OBJCOID1", "OBJCMP01", "DBLFAIX ", "BIN PATH ARGS"}));
    EXPECT_NE(text_param().find('5'), std::string::npos) << text_param();
    EXPECT_EQ(host::journal::count("MTGGRST"), 1);
    EXPECT_EQ(host::journal::count("DMCREV"), 1);  // the declaration ended on the failure too
    // With the routine trace on, the lines around the call.
    host::dmtrace::set_level(1);
    testing::internal::CaptureStdout();
    store("ARGS0004", "ARGSLF01", {"r"});
    const std::string out = testing::internal::GetCapturedStdout();
    host::dmtrace::set_level(0);
    for (const char* line : {"\n dmbiwf :av LMCALL\n", "\n,ENV_OBJET_POUR_EXIT =ENVOBJ  \n", "\n,M_A =DBLFAIX \n",
                             "\n,M_A_DATA =BIN PATH ARGS\n", "\n,L_DATA =13\n", "\n dmbiwf :ap LMCALL\n", "\n,IER =0\n",
                             "\n,IER_DMUSLF =5\n", "\n,LONDAT =13\n"})
        EXPECT_NE(out.find(line), std::string::npos) << line << " in\n" << out;
    // The description exit gets the texts and is called once per description.
    words(1);
    steer().clear();
    exits_present(true);
    steer().description_exit = [&](void** a) {
        seen = {std::string(static_cast<char*>(a[1]), 44), std::string(static_cast<char*>(a[2]), 11)};
        *static_cast<int*>(a[11]) = 7;
    };
    guerjo();
    EXPECT_EQ(store("ARGS0002", "ARGSLF01", {"r"}), 16330);
    EXPECT_EQ(seen, (std::vector<std::string>{std::string(44, 'f'), "DESCRIPTION"}));
    EXPECT_NE(text_param().find("DESCRIPTION"), std::string::npos) << text_param();
    steer().description_exit = nullptr;
    EXPECT_EQ(store("ARGS0003", "ARGSLF01", {"r"}), 0);
    EXPECT_EQ(steer().description_calls, 1);
}

// A disk that fills while the records go: the layer's error, and once the writer rolls back,
// neither the access row nor a file of the long field; what was stored before stays readable.
TEST_P(LongFields, FullDiskLosesNothingStoredBefore) {
    method("BIN PATH KEPT");
    ASSERT_EQ(store("KEPT0001", "KEPTLF01", {pattern(5000, 4), pattern(10, 5)}), 0);
    ASSERT_EQ(exec("COMMIT WORK"), 0);
    const std::vector<RowLongFields> before = rows();
    const std::vector<std::string> files_before = files();
    for (int nth : {1, 3}) {
        method("BIN PATH FULL");
        host::journal::fail("DBLEWR", 28, nth);
        const int ier = store("FULL0001", "FULLLF01", {pattern(70000, 6), pattern(70000, 7), pattern(70000, 8)});
        EXPECT_NE(ier, 0) << nth;
        EXPECT_EQ(exec("ROLLBACK WORK"), 0);
        EXPECT_EQ(rows(), before) << nth;
        EXPECT_EQ(files(), files_before) << nth;
    }
    // A write into the file of a long field that stands is refused before a byte goes: it stays
    // as it was.
    method("BIN PATH KEPT");
    EXPECT_EQ(store("KEPT0002", "KEPTLF01", {"new", "records"}), 172);
    EXPECT_EQ(exec("ROLLBACK WORK"), 0);
    std::vector<std::string> back;
    EXPECT_EQ(load("KEPT0001", "KEPTLF01", back), 0);
    EXPECT_EQ(back, (std::vector<std::string>{pattern(5000, 4), pattern(10, 5)}));
    EXPECT_EQ(rows(), before);
    // A record the layer refuses (a negative length), the operation then released: the same.
    method("BIN PATH KEPT3");
    int ier = 0;
    ASSERT_EQ(open_write("KEPT0003", "KEPTLF01", &ier), 0);
    HostBytes b(3);
    std::memcpy(b.data(), "new", 3);
    const int a = b.address();
    for (int n : {3, -1}) EXPECT_EQ(dmbwlf(&a, &n, &ier), n < 0 ? 1 : 0) << n;
    int own = 0;
    dmbpl2(&own);
    EXPECT_EQ(exec("ROLLBACK WORK"), 0);
    EXPECT_EQ(load("KEPT0001", "KEPTLF01", back), 0);
    EXPECT_TRUE(back == (std::vector<std::string>{pattern(5000, 4), pattern(10, 5)})) << back.size() << " records";
    EXPECT_EQ(files(), files_before);
}

// A record address from the caller that names bytes outside host storage is refused with the host's
// error 600, not followed; the operation goes on with the sound records.
TEST_P(LongFields, RecordAddressesOutsideHostStorageRefused) {
    constexpr int kOutsideStorage = 600;
    method("BIN PATH KEPT");
    int ier = 0;
    ASSERT_EQ(open_write("OUTS0001", "OUTSLF01", &ier), 0);
    const struct {
        int address, length;
    } outside[] = {{-1, 100}, {0, 5}, {100, 1}, {int(host::kArenaSize - 2), 4},
                   // reserved for host storage, but never handed out (nor mapped)
                   {int(host::kArenaSize / 2), 4}};
    for (const auto& [address, length] : outside) {
        ier = 0;
        EXPECT_EQ(dmbwlf(&address, &length, &ier), 1) << address;
        EXPECT_EQ(ier, kOutsideStorage) << address;
    }
    HostBytes b(2);
    std::memcpy(b.data(), "ok", 2);
    const int a = b.address(), n = 2;
    ASSERT_EQ(dmbwlf(&a, &n, &ier), 0);
    ASSERT_EQ(dmbplf(&ier), 0);
    ASSERT_EQ(open_read("OUTS0001", "OUTSLF01", &ier), 0);
    int room = 8, len = -1;
    for (const auto& [address, length] : outside) {
        ier = 0;
        room = length;
        EXPECT_EQ(dmbrlf(&address, &room, &len, &ier), 1) << address;
        EXPECT_EQ(ier, kOutsideStorage) << address;
    }
    int own = 0;
    dmbpl2(&own);
    std::vector<std::string> back;
    EXPECT_EQ(load("OUTS0001", "OUTSLF01", back), 0);
    EXPECT_EQ(back, std::vector<std::string>{"ok"});
}

// Access rows that lead nowhere, or out of the long-field folder, and long fields cut short: the
// read fails with the layer's error and releases its operation; the next read works.
TEST_P(LongFields, DamagedAccessRowsAndLongFields) {
    method("BIN PATH GOOD");
    ASSERT_EQ(store("GOOD0001", "GOODLF01", {"good"}), 0);
    method("BIN PATH CUT");
    ASSERT_EQ(store("CUT00001", "CUTLF001", {pattern(3000, 9)}), 0);
    std::filesystem::resize_file(dir_ / "lf" / "CUT", 1000);
    const auto row = [&](const char* coid, const char* data) {
        ASSERT_EQ(exec("INSERT INTO " + t("$EXT_LF") + " ($COID, $COMPID, $TYPE, $COMPID_FATHER, $CUR_ACC_MET, "
                       "$CUR_ACC_MET_DATA) VALUES ('" + coid + "', 'BADLF001', '________', 'FATHER01', 'DBLFAIX', '" +
                       data + "')"),
                  0)
            << qdbtest::first_param(pair.detail);
    };
    row("MISSING1", "BIN PATH NOTHERE");
    row("OUTSIDE1", "UNIX PATH ../../etc/passwd");
    row("NOMETHD1", "");
    struct Case {
        const char* coid;
        const char* compid;
    };
    for (const Case& c : {Case{"MISSING1", "BADLF001"}, Case{"OUTSIDE1", "BADLF001"}, Case{"NOMETHD1", "BADLF001"},
                          Case{"CUT00001", "CUTLF001"}}) {
        std::vector<std::string> back;
        EXPECT_NE(load(c.coid, c.compid, back), 0) << c.coid;
        EXPECT_TRUE(back.empty()) << c.coid;
        EXPECT_EQ(load("GOOD0001", "GOODLF01", back), 0) << c.coid;
        EXPECT_EQ(back, std::vector<std::string>{"good"}) << c.coid;
    }
}

// Host routines that fail: the documented error, no access row, no operation left open, and the
// declaration made to the dictionary of environments ended.
TEST_P(LongFields, HostFailuresLeaveNoAccessRow) {
    struct Case {
        const char* what;
        std::function<void()> arrange;
        int ier;
    };
    const Case cases[] = {
        {"the name cannot be split", [] { host::journal::fail("DBC2EX", 4); }, 16410},
        {"the environment is refused", [] { host::journal::fail("CRKTST", 2); }, 16410},
        {"the table is refused", [] { host::journal::fail("CRKTST", 2, 2); }, 16410},
        {"no declaration", [] { host::journal::fail("DMCCEV", 31); }, 31},
        // The view routine cannot ask the dictionary which environment is current.
        {"no view", [] { host::journal::fail("DMCQOW", 16410); }, 16410},
    };
    for (const Case& c : cases) {
        steer().clear();
        guerjo();
        host::journal::reset();
        host::journal::record(true);
        method("BIN PATH HOSTF");
        c.arrange();
        int ier = 0;
        EXPECT_EQ(open_write("HOST0001", "HOSTLF01", &ier), 1) << c.what;
        EXPECT_EQ(ier, c.ier) << c.what;
        EXPECT_EQ(host::journal::count("DMCREV"), c.ier == 31 ? 0 : 1) << c.what;
        EXPECT_TRUE(rows().empty()) << c.what;
    }
    // A method the layer cannot start: purged at once, reported, no row.
    guerjo();
    method("UNIX PATH /etc/passwd");
    int ier = 0;
    EXPECT_EQ(open_write("HOST0002", "HOSTLF01", &ier), 1);
    EXPECT_NE(ier, 0);
    EXPECT_TRUE(rows().empty());
    // The refused name's code and, for a read, the name as parameters.
    guerjo();
    host::journal::fail("DBC2EX", 4);
    EXPECT_EQ(open_read("HOST0001", "HOSTLF01", &ier), 1);
    EXPECT_EQ(ier, 16410);
    EXPECT_NE(text_param().find("$EXT_LF"), std::string::npos) << text_param();
    guerjo();
    int count = 0, largest = 0;
    host::journal::fail("CRKTST", 2);
    EXPECT_EQ(dmbqrf("HOST0001", "HOSTLF01", name_.data(), &count, &largest, &ier, 8, 8, 27), 1);
    EXPECT_EQ(ier, 16410);
    // Names that are no names reach no statement: the write, the read, the count and the delete,
    // with the view macros' own check in place.
    steer().clear();
    for (const char* hostile : {"ENV.T';DROP", "ENV.T\"X", "ENV.T--", "ENV.A.B", "ENV."}) {
        std::string q = hostile;
        q.resize(27, ' ');
        guerjo();
        tap("dbexec").texts.clear();
        EXPECT_EQ(dmbiwf("HOST0003", "HOSTLF01", q.data(), &ier, 8, 8, 27), 1) << hostile;
        EXPECT_EQ(ier, 16410) << hostile;
        EXPECT_EQ(dmbirf("HOST0003", "HOSTLF01", q.data(), &ier, 8, 8, 27), 1) << hostile;
        EXPECT_EQ(dmbqrf("HOST0003", "HOSTLF01", q.data(), &count, &largest, &ier, 8, 8, 27), 1) << hostile;
        EXPECT_EQ(dmbdlf("HOST0003", "HOSTLF01", q.data(), &ier, 8, 8, 27), 1) << hostile;
        EXPECT_TRUE(tap("dbexec").texts.empty()) << hostile;
    }
    EXPECT_TRUE(rows().empty());
    // A delete of a name that cannot be split ends abnormally.
    const int abends = host::dmtrace::abends();
    EXPECT_EQ(dmbdlf("HOST0001", "HOSTLF01", "NO_POINT", &ier, 8, 8, 8), 1);
    EXPECT_EQ(host::dmtrace::abends(), abends + 1);
}

TEST_P(LongFields, MethodKeptAsSet) {
    // A length above the field keeps its first 256 characters; the length stays as given.
    const std::string data = pattern(300, 11);
    int ier = 0;
    const int len = 300;
    dmbilf("DBLFQLM ", &len, data.data(), "FATHER09", &ier, 8, data.size(), 8);
    int got = 0;
    char m[8], d[256], f[8];
    dmrvlf(&got, m, d, f, &ier, 8, 256, 8);
    EXPECT_EQ(got, 300);
    EXPECT_EQ(std::string(m, 8), "DBLFQLM ");
    EXPECT_EQ(std::string(d, 256), data.substr(0, 256));
    EXPECT_EQ(std::string(f, 8), "FATHER09");
    // A shorter one is blank-padded behind its length.
    const int five = 5;
    dmbilf("DBLFAIX ", &five, "ABCDEFGH", "FATHER10", &ier, 8, 8, 8);
    dmrvlf(&got, m, d, f, &ier, 8, 256, 8);
    EXPECT_EQ(got, 5);
    EXPECT_EQ(std::string(d, 5), "ABCDE");
}

// The long field of an object as a component under it: written by records, found under the
// object's component and read back into buffers, and its access row deleted by row identifier.
// Records copied into host storage, with their addresses and lengths as the writers take them.
struct HostRecords {
    explicit HostRecords(const std::vector<std::string>& records) {
        for (const std::string& r : records) {
            bytes.push_back(std::make_unique<HostBytes>(std::max<std::size_t>(r.size(), 1)));
            std::memcpy(bytes.back()->data(), r.data(), r.size());
            addresses.push_back(bytes.back()->address());
            lengths.push_back(int(r.size()));
        }
    }
    std::vector<std::unique_ptr<HostBytes>> bytes;
    std::vector<int> addresses, lengths;
};

class LongFieldAccess : public LongFields {
protected:
    // The host interface makes the object's environment current: the session's pool, and the
    // project row that names the environment in the dictionary's project table. The session's
    // repository: the long fields of objects written by their columns go there.
    void SetUp() override {
        LongFields::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        session_pool(true);
        host::dmdict::set_environment("VELKA", env_);
        ASSERT_EQ(exec("INSERT INTO " + t("CONAME") + " ($COID, S_CONAME) VALUES ('PROJECT1', '" + env_ + ".')"), 0)
            << qdbtest::first_param(pair.detail);
        ASSERT_EQ(exec("COMMIT WORK"), 0);
        pool_.set("$REPOSITORY", "DBLFAIX.BIN PATH REPO");
    }
    std::string more_schema() const override {
        return "CREATE TABLE &ENV.CONAME ($COID CHAR(8) NOT NULL, S_CONAME CHAR(27));\n";
    }
    void TearDown() override {
        session_pool(false);
        host::dmdict::reset();
        LongFields::TearDown();
    }
    static void session_pool(bool made) {
        using Pool = int(char*, qdb::Dbca*, std::size_t);
        static const host::Bound<Pool> dbsvcr{"QDBFRONT", "DBSVCR"}, dbsvdr{"QDBFRONT", "DBSVDR"};
        char p[27];
        host::copy_out("%%VELKA", p, sizeof p);
        qdb::Dbca ca{};
        (made ? dbsvcr : dbsvdr)(p, &ca, sizeof p);
    }
    // A variable of the session's pool; "" when there is none.
    static std::string session_value(const std::string& name) {
        using Read = int(char*, const char*, const int*, char*, const int*, int*, qdb::Dbca*, std::size_t,
                         std::size_t, std::size_t);
        static const host::Bound<Read> dbsvre{"QDBFRONT", "DBSVRE"};
        char p[27], value[64];
        host::copy_out("%%VELKA", p, sizeof p);
        qdb::Dbca ca{};
        const int n = int(name.size()), room = int(sizeof value);
        int got = 0;
        dbsvre(p, name.data(), &n, value, &room, &got, &ca, sizeof p, name.size(), sizeof value);
        return ca.dbcod == 0 ? std::string(value, std::size_t(std::clamp(got, 0, room))) : std::string();
    }
    static std::string fixed18(const char* s) {
        std::string t = s;
        t.resize(18, ' ');
        return t;
    }
    std::string env8() const {
        std::string e = env_;
        e.resize(8, ' ');
        return e;
    }
    int write(const char* coid, const char* component, const std::vector<std::string>& records) {
        const HostRecords in(records);
        const int* addresses = in.addresses.data();
        const int* lengths = in.lengths.data();
        const int n = int(records.size());
        int ier = -1;
        const std::string e = env8();
        dmwlon(coid, component, e.data(), &n, addresses, lengths, &ier, 8, 8, 8);
        return ier;
    }
    // Reads into buffers of the given rooms: the ier, the bytes of each buffer as far as the
    // records written reach, the count and the overflow flag.
    struct Read {
        int ier = -1, count = -1, overflow = -1;
        std::vector<std::string> buffers;
    };
    Read read(const char* coid, const char* compid, const std::vector<int>& rooms) {
        std::vector<std::unique_ptr<HostBytes>> bytes;
        std::vector<int> addresses;
        for (int room : rooms) {
            bytes.push_back(std::make_unique<HostBytes>(std::size_t(room)));
            std::memset(bytes.back()->data(), '~', std::size_t(room));
            addresses.push_back(bytes.back()->address());
        }
        Read r;
        const int n = int(rooms.size());
        const std::string e = env8();
        dmrlof(coid, compid, e.data(), "IGNORED           ", &n, addresses.data(), rooms.data(), &r.count,
               &r.overflow, &r.ier, 8, 8, 8, 18);
        for (std::size_t i = 0; i < rooms.size(); ++i) r.buffers.emplace_back(bytes[i]->data(), std::size_t(rooms[i]));
        return r;
    }
    std::string identifier(const char* coid, const char* compid) const {
        std::string id = std::string(coid, 8) + std::string(compid, 8) + env8() + "OBJTABLE";
        id.resize(42, ' ');
        return id;
    }
};

TEST_P(LongFieldAccess, RecordsWrittenAndReadBackIntoBuffers) {
    const std::string a = pattern(20, 1), b = pattern(3000, 2), c = std::string("\0'%&$VIEWS_\xff", 12);
    struct Case {
        const char* what;
        std::vector<std::string> records;
        std::vector<int> rooms;
        int count, overflow;
    };
    const Case cases[] = {
        {"no record", {}, {16}, 0, 0},
        {"as many buffers as records", {a, b, c}, {20, 3000, 12}, 3, 0},
        {"more buffers than records", {a, c}, {20, 12, 8}, 2, 0},
        {"fewer buffers than records", {a, b, c}, {20, 3000}, 3, 1},
    };
    int k = 0;
    for (const Case& t : cases) {
        SCOPED_TRACE(t.what);
        ++k;
        const std::string coid = "OBJECT0" + std::to_string(k), father = "FATHER0" + std::to_string(k),
                          component = "LFCOMP0" + std::to_string(k);
        ASSERT_EQ(method("BIN PATH ACC" + std::to_string(k), "DBLFAIX ", father.data()), 0);
        ASSERT_EQ(write(coid.data(), component.data(), t.records), 0) << text_param();
        const Read r = read(coid.data(), father.data(), t.rooms);
        ASSERT_EQ(r.ier, 0) << text_param();
        EXPECT_EQ(r.count, t.count);
        EXPECT_EQ(r.overflow, t.overflow);
        for (std::size_t i = 0; i < std::min(t.rooms.size(), t.records.size()); ++i)
            EXPECT_EQ(r.buffers[i], t.records[i]) << i;
        if (t.rooms.size() > t.records.size()) {
            EXPECT_EQ(r.buffers.back(), std::string(std::size_t(t.rooms.back()), '~'));
        }
    }
    ASSERT_EQ(exec("COMMIT WORK"), 0);
    const std::vector<RowLongFields> all = rows();
    ASSERT_EQ(all.size(), std::size(cases));
    EXPECT_EQ(all[1].compid, "LFCOMP02");
    EXPECT_EQ(all[1].father, "FATHER02");
}

TEST_P(LongFieldAccess, AnObjectWithoutLongFieldAndFailuresOnTheWay) {
    Read r = read("NOTHING1", "NOTHING1", {8});
    EXPECT_EQ(r.ier, 16176);
    ASSERT_EQ(method("BIN PATH F", "DBLFAIX ", "FATHERF1"), 0);
    ASSERT_EQ(write("OBJECTF1", "LFCOMPF1", {"kept"}), 0);
    ASSERT_EQ(exec("COMMIT WORK"), 0);
    const std::vector<RowLongFields> before = rows();

    // The qualified name of the access table cannot be made: nothing is written.
    host::journal::fail("CRKCCT", 7);
    EXPECT_EQ(write("OBJECTF2", "LFCOMPF2", {"lost"}), 16410);
    EXPECT_EQ(pdtest::error_params().ints, std::vector<int>{7});
    host::journal::fail("CRKCCT", 7);
    EXPECT_EQ(read("OBJECTF1", "FATHERF1", {8}).ier, 16410);
    // A record that fails half-way: the operation is released, and after the rollback nothing
    // of it stays.
    host::journal::fail("DBLEWR", 28, 2);
    EXPECT_NE(write("OBJECTF3", "LFCOMPF3", {pattern(70000, 1), pattern(70000, 2)}), 0);
    EXPECT_EQ(exec("ROLLBACK WORK"), 0);
    EXPECT_EQ(rows(), before);
    // The view of the access table refused.
    host::journal::fail("DMCQOW", 16500);
    EXPECT_EQ(read("OBJECTF1", "FATHERF1", {8}).ier, 16500);
    host::journal::reset();
    r = read("OBJECTF1", "FATHERF1", {4});
    EXPECT_EQ(r.ier, 0);
    EXPECT_EQ(r.buffers[0], "kept");
    // The component found, then a cursor that does not close (another statement closed it first):
    // a failure, with the component given.
    bool closed_first = false;
    tap("dbexec").before = [&](std::string_view s) {
        if (closed_first || s.rfind("CLOSE CURS1", 0) != 0) return;
        closed_first = true;
        static auto* dbexec = reinterpret_cast<int (*)(const char*, qdb::Dbca*, qdb::Dbca*, std::size_t)>(
            pdtest::real("dbexec"));
        const std::string close = "CLOSE CURS1 ;";
        qdb::Dbca sum{}, det{};
        dbexec(close.data(), &sum, &det, close.size());
        EXPECT_EQ(sum.dbcod, 0);
    };
    static const host::Bound<int(const char*, const char*, const char*, char*, int*, std::size_t, std::size_t,
                                 std::size_t, std::size_t)>
        dmcompi{"PDQRYOBJ", "DMCOMPI"};
    char component[8];
    int ier = 0;
    const std::string e = env8();
    EXPECT_EQ(dmcompi("OBJECTF1", "FATHERF1", e.data(), component, &ier, 8, 8, 8, 8), 1);
    EXPECT_TRUE(closed_first);
    EXPECT_EQ(ier, 948);  // the layer's cursor that is not open
    EXPECT_EQ(std::string(component, 8), "LFCOMPF1");
    pdtest::clear_taps();
}

TEST_P(LongFieldAccess, AccessRowDeletedByRowIdentifier) {
    ASSERT_EQ(method("BIN PATH D", "DBLFAIX ", "FATHERD1"), 0);
    ASSERT_EQ(write("OBJECTD1", "LFCOMPD1", {"one", "two"}), 0);
    ASSERT_EQ(method("BIN PATH E", "DBLFAIX ", "FATHERE1"), 0);
    ASSERT_EQ(write("OBJECTE1", "LFCOMPE1", {"other"}), 0);
    int found = -1, ier = -1;
    const std::string none = identifier("OBJECTX1", "FATHERX1");
    EXPECT_EQ(dmvdlf(none.data(), &found, &ier, 42), 0);
    EXPECT_EQ(found, 0);
    EXPECT_EQ(rows().size(), 2u);
    const std::string id = identifier("OBJECTD1", "FATHERD1");
    EXPECT_EQ(dmvdlf(id.data(), &found, &ier, 42), 0) << text_param();
    EXPECT_EQ(found, 1);
    const std::vector<RowLongFields> left = rows();
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].coid, "OBJECTE1");
    EXPECT_EQ(read("OBJECTD1", "FATHERD1", {8}).ier, 16176);
    EXPECT_EQ(dmvdlf(id.data(), &found, &ier, 42), 0);
    EXPECT_EQ(found, 0);
    // A name the dictionary refuses: nothing deleted, the current entry as it was.
    std::string bad = id;
    bad.replace(16, 8, "        ");
    EXPECT_EQ(dmvdlf(bad.data(), &found, &ier, 42), 1);
    EXPECT_NE(ier, 0);
    EXPECT_EQ(rows().size(), 1u);
}

TEST_P(LongFieldAccess, WordsByRowIdentifier) {
    const std::string words3 = pattern(20, 9);
    ASSERT_EQ(method("BIN PATH W", "DBLFAIX ", "FATHERW1"), 0);
    ASSERT_EQ(write("OBJECTW1", "LFCOMPW1", {words3}), 0);
    ASSERT_EQ(method("BIN PATH V", "DBLFAIX ", "FATHERV1"), 0);
    ASSERT_EQ(write("OBJECTV1", "LFCOMPV1", {}), 0);
    const std::string id = identifier("OBJECTW1", "FATHERW1"), empty = identifier("OBJECTV1", "FATHERV1");
    int words = -1, ier = -1;
    ASSERT_EQ(dmvplf(id.data(), &words, &ier, 42), 0) << text_param();
    EXPECT_EQ(words, 3);
    HostBytes buffer(24);
    std::memset(buffer.data(), '~', 24);
    ASSERT_EQ(dmvrlf(id.data(), &words, buffer.data(), &ier, 42), 0) << text_param();
    EXPECT_EQ(std::string(buffer.data(), 20), words3);
    EXPECT_EQ(std::string(buffer.data() + 20, 4), "~~~~");

    // An access row without records, no access row, no words.
    EXPECT_EQ(dmvplf(empty.data(), &words, &ier, 42), 1);
    EXPECT_EQ(ier, 16607);
    EXPECT_EQ(words, 0);
    EXPECT_EQ(pdtest::error_params().texts, std::vector<std::string>{empty});
    const std::string none = identifier("OBJECTX1", "FATHERX1");
    EXPECT_EQ(dmvplf(none.data(), &words, &ier, 42), 1);
    EXPECT_EQ(ier, 16176);
    const int zero = 0;
    EXPECT_EQ(dmvrlf(id.data(), &zero, buffer.data(), &ier, 42), 1);
    EXPECT_EQ(ier, 16621);

    // Read while another environment is current and the session pool holds no project: the
    // object's environment is made current and its project's environments are marked.
    session_pool(false);
    session_pool(true);
    const int replace = 0;
    int e = 0;
    ASSERT_EQ(dmccev(&replace, "OTHERENV.", &e, 9), 0);
    ASSERT_EQ(session_value("*" + env_ + "."), "");
    std::memset(buffer.data(), '~', 24);
    words = 3;
    ASSERT_EQ(dmvrlf(id.data(), &words, buffer.data(), &ier, 42), 0) << text_param();
    EXPECT_EQ(std::string(buffer.data(), 20), words3);
    char owner[8];
    ASSERT_EQ(dmcqow(owner, &e, sizeof owner), 0);
    EXPECT_EQ(host::rtrim({owner, sizeof owner}), env_);
    EXPECT_EQ(session_value("*" + env_ + "."), "QLMA");

    // The environment cannot be made current: nothing is read.
    host::journal::fail("DMCCEV", 16300);
    std::memset(buffer.data(), '~', 24);
    words = 3;
    EXPECT_EQ(dmvrlf(id.data(), &words, buffer.data(), &ier, 42), 1);
    EXPECT_EQ(ier, 16300);
    EXPECT_EQ(std::string(buffer.data(), 24), std::string(24, '~'));
    host::journal::fail("DMOWTB", 3);
    EXPECT_EQ(dmvplf(id.data(), &words, &ier, 42), 1);
    EXPECT_EQ(ier, 3);
}

TEST_P(LongFieldAccess, ObjectNamedByItsColumnsWrittenAgainInPlace) {
    const auto gd_write = [&](const char* coid, const char* compid, const std::vector<std::string>& records,
                              const char* first = "$COID", const char* second = "$COMPID") {
        std::string names = fixed18(first) + fixed18(second), values(1024, ' ');
        std::memcpy(values.data(), coid, 8);
        std::memcpy(values.data() + 512, compid, 8);
        const HostRecords in(records);
        const int* addresses = in.addresses.data();
        const int* lengths = in.lengths.data();
        const int two = 2, mode = 2, n = int(records.size());
        char c[8], cp[8];
        int ier = -1;
        const std::string e = env8();
        gdwlof(e.data(), "OBJTABLE          ", &two, names.data(), values.data(), &mode, &n, addresses, lengths, c, cp, &ier, 8, 18, 36, 1024, 8, 8);
        if (ier == 0) {
            EXPECT_EQ(std::string(c, 8), std::string(coid, 8));
            EXPECT_EQ(std::string(cp, 8), std::string(compid, 8));
        }
        return ier;
    };
    ASSERT_EQ(gd_write("OBJECTG1", "FATHERG1", {}), 0) << text_param();
    // The object's row is found, updated and inserted through the table's views.
    for (char mode : {'S', 'U', 'I'}) EXPECT_EQ(view(mode, "OBJTABLE"), env_ + ".OBJTABLE") << mode;
    Read r = read("OBJECTG1", "FATHERG1", {8});
    ASSERT_EQ(r.ier, 0);
    EXPECT_EQ(r.count, 0);
    const std::vector<RowLongFields> first = rows();
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0].father, "FATHERG1");
    // The repository's method, with the identification the layer made for it.
    EXPECT_EQ(first[0].method, "DBLFAIX ");
    EXPECT_EQ(first[0].data.substr(0, 9), "BIN PATH ");
    EXPECT_GT(first[0].data.size(), 9u);
    // Written again: the same component, its access row made anew, the new records read back.
    const std::string big = pattern(5000, 3);
    ASSERT_EQ(gd_write("OBJECTG1", "FATHERG1", {"new", big}), 0) << text_param();
    r = read("OBJECTG1", "FATHERG1", {3, 5000});
    ASSERT_EQ(r.ier, 0);
    EXPECT_EQ(r.count, 2);
    EXPECT_EQ(r.buffers, (std::vector<std::string>{"new", big}));
    const std::vector<RowLongFields> again = rows();
    ASSERT_EQ(again.size(), 1u);
    EXPECT_EQ(again[0].compid, first[0].compid);

    // Columns that do not name the object, and an environment that cannot be made current.
    EXPECT_EQ(gd_write("OBJECTG2", "FATHERG2", {"x"}, "S_NAME"), 16651);
    EXPECT_EQ(pdtest::error_params().texts, std::vector<std::string>{"S_NAME  "});
    EXPECT_EQ(gd_write("OBJECTG2", "FATHERG2", {"x"}, "$COID", "$COMPIX_LONG_NAME"), 16651);
    EXPECT_EQ(pdtest::error_params().texts, std::vector<std::string>{"$COMPIX_"});
    {
        // No column at all: nothing of the empty arrays is read.
        const std::vector<char> names(1, ' '), values(1, ' ');
        const int zero = 0, mode = 2;
        char c[8], cp[8];
        int ier = 0;
        const std::string e = env8();
        EXPECT_EQ(gdwlof(e.data(), "OBJTABLE          ", &zero, names.data(), values.data(), &mode, &zero, nullptr,
                         nullptr, c, cp, &ier, 8, 18, 0, 0, 8, 8),
                  1);
        EXPECT_EQ(ier, 16651);
    }
    host::journal::fail("DMCCEV", 16300);
    EXPECT_EQ(gd_write("OBJECTG2", "FATHERG2", {"x"}), 16300);
    EXPECT_EQ(rows().size(), 1u);
    // Without a repository the write ends there, with the code 0: the method made current for
    // another long field is not taken, and nothing is written.
    pool_.clear();
    ASSERT_EQ(method("BIN PATH CURRENT", "DBLFAIX ", "FATHERG3"), 0);
    const std::size_t rows_before = rows().size();
    EXPECT_EQ(gd_write("OBJECTG3", "FATHERG3", {"y"}), 0) << text_param();
    const std::vector<RowLongFields> after = rows();
    EXPECT_EQ(after.size(), rows_before);
    EXPECT_TRUE(std::none_of(after.begin(), after.end(),
                             [](const RowLongFields& r) { return r.data == "BIN PATH CURRENT"; }));
    EXPECT_EQ(read("OBJECTG3", "FATHERG3", {8}).ier, 16176);
}

TEST_P(LongFieldAccess, WordsWrittenByRowIdentifier) {
    const std::string id = identifier("OBJECTH1", "FATHERH1");
    HostBytes buffer(40);
    const std::string bytes = pattern(40, 4);
    std::memcpy(buffer.data(), bytes.data(), 40);
    int ier = -1;
    const int zero = 0, five = 5;
    // No count of words whose bytes a 4-byte length cannot hold.
    const int too_many = 0x7fffffff / 8 + 1;
    for (const int* w : {&zero, &too_many}) {
        EXPECT_EQ(dmvwlf(id.data(), buffer.data(), w, &ier, 42), 1);
        EXPECT_EQ(ier, 16621);
        EXPECT_EQ(dmvrlf(id.data(), w, buffer.data(), &ier, 42), 1);
        EXPECT_EQ(ier, 16621);
    }
    EXPECT_TRUE(rows().empty());
    ASSERT_EQ(dmvwlf(id.data(), buffer.data(), &five, &ier, 42), 0) << text_param();
    int words = 0;
    ASSERT_EQ(dmvplf(id.data(), &words, &ier, 42), 0);
    EXPECT_EQ(words, 5);
    HostBytes back(40);
    ASSERT_EQ(dmvrlf(id.data(), &words, back.data(), &ier, 42), 0);
    EXPECT_EQ(std::string(back.data(), 40), bytes);
    // The copy into the column values: past the four of taking the identifier apart.
    host::journal::fail("CRKCOP", 4, 5);
    EXPECT_EQ(dmvwlf(id.data(), buffer.data(), &five, &ier, 42), 1);
    EXPECT_EQ(ier, 16608);
    EXPECT_EQ(pdtest::error_params().ints, std::vector<int>{4});
    EXPECT_EQ(rows().size(), 1u);
}

TEST_P(LongFieldAccess, MemoryZonesWrittenAndReadBack) {
    struct Case {
        const char* what;
        int words;
    };
    for (const Case& k : {Case{"one word", 1}, Case{"the static buffer's size", 500}, Case{"past it", 501}}) {
        SCOPED_TRACE(k.what);
        const std::string object = "OBJZ" + std::to_string(1000 + k.words);
        const std::string id = identifier(object.data(), "FATHERZ1");
        const std::string bytes = pattern(std::size_t(k.words) * 8, unsigned(k.words));
        int zone = 0, ier = -1;
        const int zero = 0;
        ASSERT_EQ(dmzcop(&zone, &zero, &k.words, bytes.data(), &ier), 0);
        ASSERT_EQ(dmvwvz(id.data(), &zone, &ier, 42), 0) << text_param();
        int back = 0;
        ASSERT_EQ(dmvrvz(id.data(), &back, &ier, 42), 0) << text_param();
        ASSERT_NE(back, 0);
        EXPECT_NE(back, zone);
        EXPECT_EQ(std::string(host::ptr_as<char>(host::A32(back)), bytes.size()), bytes);
        // Read again: the same zone, without the database.
        pdtest::clear_taps();
        int again = 0;
        host::journal::record(true);
        ASSERT_EQ(dmvrvz(id.data(), &again, &ier, 42), 0);
        EXPECT_EQ(again, back);
        EXPECT_EQ(host::journal::count("DMZCOP"), 0);
        host::journal::reset();
        // Once the caller deleted it, the row is read into a new zone.
        ASSERT_EQ(dmzdel(&back, &ier), 0);
        ASSERT_EQ(dmvrvz(id.data(), &again, &ier, 42), 0);
        EXPECT_EQ(std::string(host::ptr_as<char>(host::A32(again)), bytes.size()), bytes);
        dmzdel(&again, &ier);
        dmzdel(&zone, &ier);
    }
    // A row without long field: zone 0, the cache emptied; a handle below 1 is refused.
    int zone = -1, ier = -1;
    const std::string none = identifier("OBJZNONE", "FATHERZ1");
    EXPECT_EQ(dmvrvz(none.data(), &zone, &ier, 42), 0);
    EXPECT_EQ(zone, 0);
    const int zero = 0;
    EXPECT_EQ(dmvwvz(none.data(), &zero, &ier, 42), 1);
    EXPECT_EQ(ier, 16621);
    // A zone that cannot be made: the read fails and leaves no zone in the cache.
    const std::string id = identifier("OBJZ1001", "FATHERZ1");
    host::journal::fail("DMZCOP", 16609);
    EXPECT_EQ(dmvrvz(id.data(), &zone, &ier, 42), 1);
    EXPECT_EQ(ier, 16609);
    EXPECT_EQ(zone, 0);
    EXPECT_EQ(dmvrvz(id.data(), &zone, &ier, 42), 0);
    EXPECT_NE(zone, 0);
    dmzdel(&zone, &ier);
}

// The zone of a row's last read does not outlive a change of the row's long field.
TEST_P(LongFieldAccess, ZoneReadAgainAfterTheRowChanged) {
    const std::string id = identifier("OBJZCHG1", "FATHERZ1");
    const std::string first = pattern(16, 1), second = pattern(24, 2);
    const int zero = 0, two = 2, three = 3;
    int a = 0, b = 0, ier = -1;
    ASSERT_EQ(dmzcop(&a, &zero, &two, first.data(), &ier), 0);
    ASSERT_EQ(dmzcop(&b, &zero, &three, second.data(), &ier), 0);
    ASSERT_EQ(dmvwvz(id.data(), &a, &ier, 42), 0) << text_param();
    int read = 0;
    ASSERT_EQ(dmvrvz(id.data(), &read, &ier, 42), 0);
    EXPECT_EQ(std::string(host::ptr_as<char>(host::A32(read)), first.size()), first);
    ASSERT_EQ(dmvwvz(id.data(), &b, &ier, 42), 0) << text_param();
    int again = 0;
    ASSERT_EQ(dmvrvz(id.data(), &again, &ier, 42), 0);
    ASSERT_NE(again, 0);
    EXPECT_NE(again, read);
    EXPECT_EQ(std::string(host::ptr_as<char>(host::A32(again)), second.size()), second);
    int found = 0;
    ASSERT_EQ(dmvdlf(id.data(), &found, &ier, 42), 0);
    EXPECT_EQ(found, 1);
    int gone = -1;
    ASSERT_EQ(dmvrvz(id.data(), &gone, &ier, 42), 0);
    EXPECT_EQ(gone, 0);
    for (int z : {a, b, read, again}) dmzdel(&z, &ier);
}

// The property block of an element named by each kind of reference, stored as the row's long
// field word for word; an element without one writes nothing and succeeds.
class ElementBlocks : public LongFieldAccess {
protected:
    void SetUp() override {
        LongFieldAccess::SetUp();
        namespace hm = host::model;
        auto m = hm::make_model(10000, 1, true);
        const hm::Word w{};
        struct Named {
            int type, code;
            const char* name;
            int words;  // of its block, 0 for none
        };
        for (const Named& n : {Named{94, 1000, "PART-A", 3}, Named{94, 94, "PART-B", 2}, Named{79, 79, "VIEW-C", 1},
                               Named{78, 78, "ITEM-D", 4}, Named{94, 1000, "BARE", 0}}) {
            int e = 0;
            ASSERT_EQ(hm::add_element(*m, n.type, 1, std::span(&w, 1), &e), 0);
            hm::set_element_name(*m, n.code, n.name, e);
            if (n.words == 0) continue;
            std::vector<hm::Word> block(std::size_t(n.words));
            const std::string bytes = pattern(std::size_t(n.words) * 8, unsigned(n.words));
            std::memcpy(block.data(), bytes.data(), bytes.size());
            hm::set_property_block(*m, e, block);
            blocks[n.name] = bytes;
        }
        hm::put(1, std::move(m));
        ASSERT_TRUE(hm::make_current(1));
    }
    void TearDown() override {
        host::model::clear_all();
        LongFieldAccess::TearDown();
    }
    int write_element(const char* coid, char kind, const char* name) {
        std::string ref = std::string("EL") + kind + name;
        ref.resize(19, ' ');
        const std::string e = env8(), table = fixed18("OBJTABLE");
        int ier = -1;
        const int failed = dmwlfx(coid, "FATHERX1", e.data(), table.data(), ref.data(), &ier, 8, 8, 8, 18, ref.size());
        EXPECT_EQ(failed != 0, ier != 0);
        return ier;
    }
    std::string stored(const char* coid) {
        const std::string id = identifier(coid, "FATHERX1");
        int words = 0, ier = -1;
        if (dmvplf(id.data(), &words, &ier, 42)) return "none";
        HostBytes back(std::size_t(words) * 8);
        if (dmvrlf(id.data(), &words, back.data(), &ier, 42)) return "unread";
        return std::string(back.data(), std::size_t(words) * 8);
    }
    std::map<std::string, std::string> blocks;
};

TEST_P(ElementBlocks, EachKindOfReferenceStoresTheBlock) {
    struct Case {
        char kind;
        const char* name;
        const char* coid;
    };
    // "PART-B" is named under 94 only: the kind "1" look-up tries 1000 first.
    for (const Case k : {Case{'1', "PART-A", "OBJECTK1"}, Case{'1', "PART-B", "OBJECTK2"},
                         Case{'2', "VIEW-C", "OBJECTK3"}, Case{'3', "ITEM-D", "OBJECTK4"},
                         Case{'4', "ITEM-D", "OBJECTK5"}}) {
        SCOPED_TRACE(k.coid);
        ASSERT_EQ(write_element(k.coid, k.kind, k.name), 0) << text_param();
        EXPECT_EQ(stored(k.coid), blocks[k.name]);
    }
    // A name known under another kind's code is not found.
    EXPECT_NE(write_element("OBJECTK6", '2', "ITEM-D"), 0);
    EXPECT_EQ(stored("OBJECTK6"), "none");
}

TEST_P(ElementBlocks, NothingWrittenWithoutABlockOrAKind) {
    const std::size_t before = rows().size();
    EXPECT_EQ(write_element("OBJECTN1", '1', "BARE"), 0);
    EXPECT_EQ(rows().size(), before);
    for (const char kind : {'0', '5', ' '}) {
        SCOPED_TRACE(kind);
        host::journal::record(true);
        EXPECT_NE(write_element("OBJECTN2", kind, "PART-A"), 0);
        EXPECT_EQ(host::journal::count("GIRAD1"), 0);
        host::journal::reset();
    }
    EXPECT_EQ(rows().size(), before);
}

// A block that is there but holds no words is refused as a write of no words, and the field
// stored before stays.
TEST_P(ElementBlocks, AnEmptyBlockIsRefused) {
    ASSERT_EQ(write_element("OBJECTE1", '2', "VIEW-C"), 0);
    const std::string before = stored("OBJECTE1");
    namespace hm = host::model;
    hm::Model* m = hm::slot(1);
    ASSERT_NE(m, nullptr);
    const hm::Word w{};
    int e = 0;
    ASSERT_EQ(hm::add_element(*m, 79, 1, std::span(&w, 1), &e), 0);
    hm::set_element_name(*m, 79, "EMPTY", e);
    hm::set_property_block(*m, e, {});
    EXPECT_EQ(write_element("OBJECTE1", '2', "EMPTY"), 16621);
    EXPECT_EQ(stored("OBJECTE1"), before);
}

// Each host call failing on demand: the routine fails with its code (a failing block look-up is
// a missing block) and the long field stored before stays.
TEST_P(ElementBlocks, InjectedHostFailuresKeepTheStoredField) {
    ASSERT_EQ(write_element("OBJECTF1", '2', "VIEW-C"), 0);
    const std::string before = stored("OBJECTF1");
    for (const char* routine : {"GIRAD1", "GIUCNV", "ADRES1", "DMZCOP"}) {
        SCOPED_TRACE(routine);
        host::journal::fail(routine, 4242);
        const int ier = write_element("OBJECTF1", '2', "VIEW-C");
        host::journal::reset();
        EXPECT_EQ(ier, std::string(routine) == "ADRES1" ? 0 : 4242);
        EXPECT_EQ(stored("OBJECTF1"), before);
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, ElementBlocks, ::testing::Values(qdbtest::Dialect::Sqlite, qdbtest::Dialect::Postgres),
                         qdbtest::dialect_name);

INSTANTIATE_TEST_SUITE_P(Backends, LongFieldAccess, ::testing::Values(qdbtest::Dialect::Sqlite, qdbtest::Dialect::Postgres),
                         qdbtest::dialect_name);

INSTANTIATE_TEST_SUITE_P(Backends, LongFields, ::testing::Values(qdbtest::Dialect::Sqlite, qdbtest::Dialect::Postgres),
                         qdbtest::dialect_name);
INSTANTIATE_TEST_SUITE_P(Backends, LongFieldsInBatch, ::testing::Values(qdbtest::Dialect::Sqlite, qdbtest::Dialect::Postgres),
                         qdbtest::dialect_name);

}  // namespace
