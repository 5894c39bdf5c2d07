// 1,000 models of 100 KB each, on SQLite files in one folder:
//   - ours: each model prepared by the model write entry (DMGGWM), which first searches the part
//     and the model by their significant columns, its long field written as a file of its own
//     into the data row the write context names (DMGRIC, DMBILF, DMBIWF, DMBWLF, DMBPLF) and the
//     queued statements run (DMGROP), all in one unit of work; then each read back by its row
//     (DMBRID) and its long field (DMBIRF, DMBRLF, DMBPLF) and compared;
//   - direct: the same part, model and access rows and the long field as a bound blob, through
//     the sqlite3 C API in its fastest form: one transaction, prepared statements reused, every
//     value bound, no search; read back by the same keys.
// The folder is on /dev/shm when there is one: there a sync costs nothing, while on a disk ours
// syncs each long field's file and folder and the direct side only its commit.
#include <benchmark/benchmark.h>
#include <dlfcn.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "host/arena/arena.h"
#include "host/binder/binder.h"
#include "host/decl/decl.h"
#include "host/dmhost/dmhost.h"
#include "pdqryobj/pdqryobj.h"
#include "pdsqlcor/areas.h"
#include "pdsqlcor/pdsqlcor.h"
#include "host/dbdriver/dbca.h"
#include "host/dbdriver/driver.h"
#include "host/dbdriver/translate.h"
#include "bench/dm/dm_session.h"
#include "bench/sql/row_area.h"

namespace {

// The sizes fix the record count: a model is 102,400 bytes and a record at most 65,536, so each
// model goes out in two records, of 65,536 and 36,864 bytes.
constexpr int kModels = 1000;
constexpr int kModelBytes = 100 * 1024;
constexpr int kRecord = 64 * 1024;
constexpr int kHostModel = 1;
constexpr char kEnv[] = "MWBENCH";
// Widths of the fixed, blank-padded character fields handed to the entries. They are passed again
// as trailing length arguments, so a field and its length must change together.
constexpr std::size_t kName = 18, kText = 512, kPlace = 263;

const host::Bound<decltype(dmggwm)> dmggwm_{"PDQRYOBJ", "DMGGWM"};
const host::Bound<decltype(dmgric)> dmgric_{"PDQRYOBJ", "DMGRIC"};
const host::Bound<decltype(dmgrop)> dmgrop_{"PDQRYOBJ", "DMGROP"};
const host::Bound<decltype(dmbrid)> dmbrid_{"PDQRYOBJ", "DMBRID"};
const host::Bound<decltype(dmexec)> dmexec_{"PDSQLCOR", "DMEXEC"};
const host::Bound<decltype(dmbilf)> dmbilf_{"PDSQLCOR", "DMBILF"};
const host::Bound<decltype(dmbiwf)> dmbiwf_{"PDSQLCOR", "DMBIWF"};
const host::Bound<decltype(dmbirf)> dmbirf_{"PDSQLCOR", "DMBIRF"};
const host::Bound<decltype(dmbwlf)> dmbwlf_{"PDSQLCOR", "DMBWLF"};
const host::Bound<decltype(dmbrlf)> dmbrlf_{"PDSQLCOR", "DMBRLF"};
const host::Bound<decltype(dmbplf)> dmbplf_{"PDSQLCOR", "DMBPLF"};

const std::filesystem::path& dir() { return dmbench::folder("model_write_bench"); }

// Cuts as well as pads: a text longer than n loses its end, so the result has exactly n
// characters.
std::string pad(std::string s, std::size_t n) {
    s.resize(n, ' ');
    return s;
}
// Leading zeros give names of equal length for all models: number("M", 42) is M000042. The 16
// bytes leave room for a head of nine characters beside six digits.
std::string number(const char* head, int i) {
    char t[16];
    std::snprintf(t, sizeof t, "%s%06d", head, i);
    return t;
}

// Shared by exec, DMGGWM, DMGROP and DMBRID, so what it holds belongs to the latest call that
// wrote it.
pdsql::ErrorPair pair{};
int exec(const std::string& s) { return dmexec_(s.data(), &pair, s.size()); }

// A step that failed: false, with what failed on the error stream.
bool failed(const char* step, int i, int ier) {
    std::fprintf(stderr, "%s of model %d failed: %d\n", step, i, ier);
    return false;
}

// The models as the caller lays them out: part number, then type, name and nickname, with the
// three spare entries the write entry allows for; and each model's bytes in host storage.
struct Models {
    // One string per model with seven entries laid end to end: 7 * 18 = 126 characters in names
    // and 7 * 512 = 3,584 in texts. Entry k of one belongs to entry k of the other.
    std::vector<std::string> names, texts;
    host::A32 bytes = host::arena_alloc(std::size_t(kModelBytes) * kModels), buffer = host::arena_alloc(kRecord);
    Models() {
        for (int i = 0; i < kModels; ++i) {
            const std::string id = number("M", i);
            std::string n, t;
            // The order matters: ours_write passes nmas = 1 and nobj = 3, so the first entry is
            // the part's column and the next three are the model's. The values are SQL literals,
            // hence the quotes inside the text.
            for (const auto& [name, text] : {std::pair{"S_PART_NUMBER", "'" + id + "'"},
                                             std::pair{"S_TYPE_REP", std::string("'CATPART'")},
                                             std::pair{"C_NAME", "'model " + id + "'"},
                                             std::pair{"C_NICKNAME", "'" + id + "'"}}) {
                n += pad(name, kName);
                t += pad(text, kText);
            }
            names.push_back(n + std::string(3 * kName, ' '));
            texts.push_back(t + std::string(3 * kText, ' '));
        }
        auto* p = host::ptr_as<unsigned char>(bytes);
        // k * 131 alone repeats every 256 bytes; k >> 12 adds one for each further 4,096. Model i
        // starts at 25 * 4,096 * i, so models 0, 1 and 2 begin with bytes 0, 25 and 50, and a
        // neighbour's data read back by mistake fails the comparison.
        for (std::size_t k = 0; k < std::size_t(kModelBytes) * kModels; ++k)
            p[k] = static_cast<unsigned char>(k * 131 + (k >> 12));
    }
    // The two arena blocks are owned here, so the struct is passed by reference: a copy would hold
    // the same addresses and free them again.
    ~Models() {
        host::arena_free(bytes);
        host::arena_free(buffer);
    }
    const unsigned char* model(int i) const {
        return host::ptr_as<unsigned char>(bytes) + std::size_t(i) * std::size_t(kModelBytes);
    }
};

// What a write gave back, for the reads.
struct Stored {
    // Eight characters each without a terminator, so they are passed with an explicit length and
    // not as C strings.
    char coid[8], compid[8];
};

// The schema of one environment with the long-field table the storage place names.
std::string schema() {
    // Each statement must end with a semicolon and a newline, since the Direct constructor cuts
    // the script there. LF00001 must match the place that ours_write gives to DMGGWM.
    return std::string(qdb::drv::environment_schema_script()) +
           "CREATE TABLE &ENV.LF00001 ($COID CHAR(8) NOT NULL, $COMPID CHAR(8) NOT NULL);\n";
}

bool start(std::string& why) {
    // Sets the size of host model 1 before the session starts; ours_write passes that same model
    // number for all 1,000 writes.
    host::dm::set_model_size(kHostModel, double(kModelBytes));
    // A site that keeps the data records of replaced models.
    return dmbench::start(dir(), "mw.sqlite", kEnv, "[VLKQLMA]\nVLKQLMA.STORAGE.LF_METADATA LOGICAL .TRUE.\n",
                          std::string(qdb::drv::system_schema_script()) + schema(), exec, why);
}
void stop() { dmbench::stop(exec); }

// Results pass between the steps in two ways: COID and COMPID from DMGGWM through stored, where
// ours_read finds them later, and the data row and its table from DMGRIC through locals. A step
// that ends in failed() returns at once, without the commit.
bool ours_write(const Models& m, std::vector<Stored>& stored) {
    const std::string env8 = pad(kEnv, 8), master = pad("PART_LIST", kName), object = pad("VELKA_MODEL", kName),
                      store = pad("B", 8), place = pad("LF00001", kPlace);
    const int nmas = 1, nobj = 3, release = 1;
    for (int i = 0; i < kModels; ++i) {
        Stored& s = stored[std::size_t(i)];
        int flags[4], ier = 0;
        // The trailing lengths follow the order of the character arguments: names, texts,
        // environment, master, object, store, place, COID, COMPID. Moving or adding one of these
        // means moving or adding its length.
        if (dmggwm_(&kHostModel, &nmas, &nobj, m.names[std::size_t(i)].data(), m.texts[std::size_t(i)].data(),
                    env8.data(), master.data(), object.data(), store.data(), place.data(), flags, s.coid, s.compid,
                    &pair, &ier, kName, kText, 8, kName, kName, 8, kPlace, 8, 8))
            return failed("DMGGWM", i, ier);
        // The data row the write context names, and the long field under it.
        int i1 = 0, i2 = 0, i3 = 0, i4 = 0, ia[3] = {0, 0, 0};
        char kind[8], text[8], coid[8], compid[8], data[8], owner[8], table[27];
        // Blank-filled first, so that positions DMGRIC leaves alone read as padding.
        std::memset(table, ' ', sizeof table);
        if (dmgric_(&i1, &i2, &i3, &i4, kind, ia, text, coid, compid, data, owner, table, &ier, 8, 8, 8, 8, 8, 8,
                    27))
            return failed("DMGRIC", i, ier);
        // One file name per model, LF000000 to LF000999, so no two long fields share a file. With
        // its prefix the text has 17 characters.
        const std::string file = "BIN PATH " + number("LF", i);
        const int len = int(file.size());
        dmbilf_("DBLFAIX ", &len, file.data(), s.compid, &ier, 8, file.size(), 8);
        if (dmbiwf_(s.coid, data, table, &ier, 8, 8, 27)) return failed("DMBIWF", i, ier);
        const host::A32 at = m.bytes + host::A32(std::size_t(i) * std::size_t(kModelBytes));
        // The last record is cut to what remains: k = 0 writes 65,536 bytes and k = 65,536 writes
        // 36,864, so the loop does not reach into model i + 1.
        for (int k = 0; k < kModelBytes; k += kRecord) {
            const int address = int(at + host::A32(k)), n = std::min(kRecord, kModelBytes - k);
            if (dmbwlf_(&address, &n, &ier)) return failed("DMBWLF", i, ier);
        }
        // The long field is finished before DMGROP runs the queued statements for this model.
        if (dmbplf_(&ier)) return failed("DMBPLF", i, ier);
        if (dmgrop_(&release, &pair, &ier)) return failed("DMGROP", i, ier);
    }
    return exec("COMMIT WORK") == 0;
}

// Needs the database that ours_write has filled, and the same stored. DMBRID leads from the
// model's identifiers to its data row, and that row opens the long field.
bool ours_read(const Models& m, const std::vector<Stored>& stored) {
    const std::string nomtab = pad(std::string(kEnv) + ".VELKA_MODEL", 27);
    for (int i = 0; i < kModels; ++i) {
        const Stored& s = stored[std::size_t(i)];
        char nickname[80], type[1], data[8], data_table[kName];
        int version = 0, ier = 0;
        if (dmbrid_(s.coid, s.compid, nomtab.data(), nickname, &version, type, data, data_table, &pair, &ier, 8, 8, 27,
                    80, 1, 8, kName))
            return failed("DMBRID", i, ier);
        // data_table has no terminator, so its length is given. MWBENCH, the dot and 18 characters
        // make 26, and pad adds the 27th.
        const std::string table = pad(std::string(kEnv) + "." + std::string(data_table, kName), 27);
        if (dmbirf_(s.coid, data, table.data(), &ier, 8, 8, 27)) return failed("DMBIRF", i, ier);
        int got = 0;
        for (;;) {
            const int address = int(m.buffer), room = kRecord;
            int len = 0;
            if (dmbrlf_(&address, &room, &len, &ier)) break;
            // The length test comes first, so that memcmp stays within model i. If each read fills
            // the buffer, got goes from 0 to 65,536 to 102,400.
            if (got + len > kModelBytes || std::memcmp(host::ptr(m.buffer), m.model(i) + got, std::size_t(len)) != 0)
                return failed("comparison", i, 0);
            got += len;
        }
        // Any nonzero return ends the loop, so this test tells the expected end from a failure:
        // ier must be 16554 after exactly 102,400 bytes. ier is tested before DMBPLF because that
        // call is handed the same variable.
        if (ier != 16554 || got != kModelBytes || dmbplf_(&ier)) return failed("DMBRLF", i, ier);
    }
    return exec("COMMIT WORK") == 0;
}

const Models& models() {
    // Built on the first call and kept until the process ends, so the four benchmarks write and
    // compare the same bytes.
    static const Models m;
    return m;
}

void Write_Ours(benchmark::State& state) {
    std::vector<Stored> stored(kModels);
    dmbench::timed(state, start, stop, [&] { return ours_write(models(), stored); });
    // The product starts from a 64-bit value: 21 iterations would already make 2,150,400,000
    // bytes, more than a 32-bit int holds.
    state.SetBytesProcessed(std::int64_t(state.iterations()) * kModels * kModelBytes);
}

void Read_Ours(benchmark::State& state) {
    std::vector<Stored> stored(kModels);
    dmbench::timed(state, start, stop, [&] {
        // The write fills both the database and stored, so it has to come first, but it runs with
        // the timer paused. If it fails, the reads are skipped.
        state.PauseTiming();
        const bool written = ours_write(models(), stored);
        state.ResumeTiming();
        return written && ours_read(models(), stored);
    });
    state.SetBytesProcessed(std::int64_t(state.iterations()) * kModels * kModelBytes);
}

// ---- The same rows and long fields through the sqlite3 C API -----------------------------------

std::string translated(const std::string& text) { return benchrows::translated(text.c_str(), kEnv); }

// Owns one connection and seven prepared statements. ok is sticky: after the first failure the
// remaining script statements and prepares are skipped and their pointers stay null, so ok must be
// checked before the object is used.
struct Direct {
    sqlite3* db = nullptr;
    sqlite3_stmt *part = nullptr, *model = nullptr, *access = nullptr, *blob = nullptr;
    sqlite3_stmt *model_row = nullptr, *access_row = nullptr, *blob_row = nullptr;
    bool ok = true;
    sqlite3_stmt* prepare(const std::string& text) {
        sqlite3_stmt* st = nullptr;
        ok = ok && sqlite3_prepare_v3(db, translated(text).c_str(), -1, SQLITE_PREPARE_PERSISTENT, &st, nullptr) ==
                       SQLITE_OK;
        return st;
    }
    Direct() {
        const auto file = dir() / "direct.sqlite";
        std::error_code ec;
        std::filesystem::remove(file, ec);
        // NOMUTEX leaves out SQLite's own locking of the connection, so the object must not be
        // used by two threads at once.
        sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
        // The environment's tables as the driver makes them, and the long fields' own table.
        std::string script = schema();
        // The search resumes at the replaced text, and the loop still ends because MWBENCH does
        // not contain &ENV.
        for (std::size_t at = 0; (at = script.find("&ENV", at)) != std::string::npos;) script.replace(at, 4, kEnv);
        // Line breaks inside a statement become blanks and those after a semicolon stay, so a
        // CREATE TABLE spread over three lines becomes one line with its end still marked for the
        // next loop.
        for (std::size_t at = 0; (at = script.find("\n", at)) != std::string::npos; ++at)
            if (at == 0 || script[at - 1] != ';') script[at] = ' ';
        // Steps over the semicolon and the newline together; text after the last such pair is not
        // run.
        for (std::size_t from = 0, end; (end = script.find(";\n", from)) != std::string::npos; from = end + 2) {
            const std::string create = translated(script.substr(from, end - from));
            if (ok && sqlite3_exec(db, create.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
                std::fprintf(stderr, "%s: %s\n", create.c_str(), sqlite3_errmsg(db));
                ok = false;
            }
        }
        ok = ok && sqlite3_exec(db, "CREATE TABLE LF (ID TEXT PRIMARY KEY, DATA BLOB)", nullptr, nullptr, nullptr) ==
                       SQLITE_OK;
        const std::string e = kEnv;
        // Prepared only now, because SQLite compiles a statement against tables that exist.
        // direct_write binds by position, so the column order here and the numbers there must
        // agree: 4 for the part, 17 for the model, 6 for the access row, 2 for the blob.
        part = prepare("INSERT INTO " + e + ".PART_LIST (C_LASTMOD, $COID, S_PART_NUMBER, $COMPID) VALUES (?, ?, ?, ?)");
        model = prepare("INSERT INTO " + e +
                        ".VELKA_MODEL (C_LAST_REPOSITORY, C_COMPNAME_DATA, C_RESPONSIBLE, C_CREATE, C_CREATE_USER, "
                        "C_LASTMOD, C_LASTMOD_USER, C_VERSION, $COID, C_COMPID_DATA, C_SOFT_VER, C_INTFORM, C_SIZE, "
                        "S_TYPE_REP, C_NAME, C_NICKNAME, $COMPID) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                        "?, ?, ?)");
        access = prepare("INSERT INTO " + e +
                         ".$EXT_LF ($COID, $COMPID, $TYPE, $COMPID_FATHER, $CUR_ACC_MET, $CUR_ACC_MET_DATA) VALUES "
                         "(?, ?, ?, ?, ?, ?)");
        blob = prepare("INSERT INTO LF (ID, DATA) VALUES (?, ?)");
        model_row = prepare("SELECT C_COMPID_DATA, C_COMPNAME_DATA FROM " + e +
                            ".VELKA_MODEL WHERE $COID = ? AND $COMPID = ?");
        access_row = prepare("SELECT $CUR_ACC_MET, $CUR_ACC_MET_DATA FROM " + e +
                             ".$EXT_LF WHERE $COID = ? AND $COMPID = ?");
        blob_row = prepare("SELECT DATA FROM LF WHERE ID = ?");
    }
    ~Direct() {
        // Statements go first, since sqlite3_close refuses a connection that still has unfinalized
        // ones. Finalizing null does nothing, so a partly built object can be destroyed too.
        for (sqlite3_stmt* st : {part, model, access, blob, model_row, access_row, blob_row}) sqlite3_finalize(st);
        sqlite3_close(db);
    }
    // A statement expected to finish is reset here, ready to be bound for the next model. With
    // SQLITE_ROW the caller resets it after reading the columns, as their pointers do not outlive
    // the reset.
    bool step(sqlite3_stmt* st, int want) {
        const bool done = sqlite3_step(st) == want;
        if (want == SQLITE_DONE) sqlite3_reset(st);
        return done;
    }
};

// The identifiers of model i: its part, its model row and its data row.
void identifiers(int i, char (&coid)[9], char (&compid)[9], char (&data)[9]) {
    // sizeof gives 9 because the arrays are taken by reference: eight characters and a terminator.
    // Model 42 gets P0000042, O0000042 and D0000042.
    std::snprintf(coid, sizeof coid, "P%07d", i);
    std::snprintf(compid, sizeof compid, "O%07d", i);
    std::snprintf(data, sizeof data, "D%07d", i);
}

// SQLITE_STATIC makes SQLite use the bound memory in place, so a value must live until its
// statement has been stepped. The locals of the loop body do, as each statement is bound and
// stepped within one pass and bound anew in the next.
bool direct_write(Direct& d, const Models& m) {
    bool ok = sqlite3_exec(d.db, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK;
    const char now[] = "2026-12-27-21.00.00.000000";
    for (int i = 0; ok && i < kModels; ++i) {
        char coid[9], compid[9], data[9];
        identifiers(i, coid, compid, data);
        const std::string id = number("M", i), name = "model " + id, file = "BIN PATH " + number("LF", i);
        sqlite3_bind_text(d.part, 1, now, -1, SQLITE_STATIC);
        sqlite3_bind_text(d.part, 2, coid, 8, SQLITE_STATIC);
        sqlite3_bind_text(d.part, 3, id.data(), int(id.size()), SQLITE_STATIC);
        sqlite3_bind_text(d.part, 4, "00000000", 8, SQLITE_STATIC);
        // The loop condition guarantees that ok is true here, so plain assignment loses nothing;
        // the later steps need ok && to keep an earlier failure.
        ok = d.step(d.part, SQLITE_DONE);
        const char* texts[] = {"LF00001", "$EXT_LF", "BENCH", now, "BENCH", now, "BENCH"};
        for (int k = 0; k < 7; ++k) sqlite3_bind_text(d.model, k + 1, texts[k], -1, SQLITE_STATIC);
        sqlite3_bind_int(d.model, 8, 1);
        sqlite3_bind_text(d.model, 9, coid, 8, SQLITE_STATIC);
        sqlite3_bind_text(d.model, 10, data, 8, SQLITE_STATIC);
        sqlite3_bind_text(d.model, 11, " 000000000 000000", -1, SQLITE_STATIC);
        sqlite3_bind_text(d.model, 12, "1", 1, SQLITE_STATIC);
        sqlite3_bind_double(d.model, 13, double(kModelBytes));
        sqlite3_bind_text(d.model, 14, "CATPART", 7, SQLITE_STATIC);
        sqlite3_bind_text(d.model, 15, name.data(), int(name.size()), SQLITE_STATIC);
        sqlite3_bind_text(d.model, 16, id.data(), int(id.size()), SQLITE_STATIC);
        sqlite3_bind_text(d.model, 17, compid, 8, SQLITE_STATIC);
        ok = ok && d.step(d.model, SQLITE_DONE);
        // Ties the rows together: $COMPID takes the data row's identifier and $COMPID_FATHER the
        // model's, so direct_read looks this row up by the data identifier.
        sqlite3_bind_text(d.access, 1, coid, 8, SQLITE_STATIC);
        sqlite3_bind_text(d.access, 2, data, 8, SQLITE_STATIC);
        sqlite3_bind_text(d.access, 3, "        ", 8, SQLITE_STATIC);
        sqlite3_bind_text(d.access, 4, compid, 8, SQLITE_STATIC);
        sqlite3_bind_text(d.access, 5, "DBLFAIX ", 8, SQLITE_STATIC);
        sqlite3_bind_text(d.access, 6, file.data(), int(file.size()), SQLITE_STATIC);
        ok = ok && d.step(d.access, SQLITE_DONE);
        sqlite3_bind_text(d.blob, 1, data, 8, SQLITE_STATIC);
        sqlite3_bind_blob(d.blob, 2, m.model(i), kModelBytes, SQLITE_STATIC);
        ok = ok && d.step(d.blob, SQLITE_DONE);
    }
    // COMMIT runs even after a failed step, so the transaction is ended, and && ok still reports
    // the failure.
    return sqlite3_exec(d.db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK && ok;
}

bool direct_read(Direct& d, const Models& m) {
    bool ok = sqlite3_exec(d.db, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK;
    for (int i = 0; ok && i < kModels; ++i) {
        char coid[9], compid[9], data[9];
        identifiers(i, coid, compid, data);
        sqlite3_bind_text(d.model_row, 1, coid, 8, SQLITE_STATIC);
        sqlite3_bind_text(d.model_row, 2, compid, 8, SQLITE_STATIC);
        ok = d.step(d.model_row, SQLITE_ROW) && sqlite3_column_bytes(d.model_row, 0) == 8;
        const std::string data_id(reinterpret_cast<const char*>(sqlite3_column_text(d.model_row, 0)), 8);
        sqlite3_reset(d.model_row);
        // The key is the identifier read from the model row and not the local data, so the read
        // follows the stored reference.
        sqlite3_bind_text(d.access_row, 1, coid, 8, SQLITE_STATIC);
        sqlite3_bind_text(d.access_row, 2, data_id.data(), 8, SQLITE_STATIC);
        ok = ok && d.step(d.access_row, SQLITE_ROW);
        sqlite3_reset(d.access_row);
        sqlite3_bind_text(d.blob_row, 1, data_id.data(), 8, SQLITE_STATIC);
        // The size is compared before the bytes, so that memcmp does not run past a shorter blob.
        ok = ok && d.step(d.blob_row, SQLITE_ROW) && sqlite3_column_bytes(d.blob_row, 0) == kModelBytes &&
             std::memcmp(sqlite3_column_blob(d.blob_row, 0), m.model(i), kModelBytes) == 0;
        sqlite3_reset(d.blob_row);
    }
    return sqlite3_exec(d.db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK && ok;
}

// Each iteration gets a new database, created and closed outside the timing. work receives the
// state as well, so that a read can pause the timer for the write it depends on.
template <class Work>
void timed_direct(benchmark::State& state, Work work) {
    for (auto _ : state) {
        state.PauseTiming();
        auto* d = new Direct;
        if (!d->ok) {
            delete d;
            return state.SkipWithError("direct schema");
        }
        state.ResumeTiming();
        const bool ok = work(state, *d);
        state.PauseTiming();
        delete d;
        // Tested after the delete, so that a failed run still closes its connection.
        if (!ok) return state.SkipWithError("failed");
        state.ResumeTiming();
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * kModels * kModelBytes);
}

void Write_SqliteApi(benchmark::State& state) {
    timed_direct(state, [](benchmark::State&, Direct& d) { return direct_write(d, models()); });
}

void Read_SqliteApi(benchmark::State& state) {
    timed_direct(state, [](benchmark::State& st, Direct& d) {
        st.PauseTiming();
        const bool written = direct_write(d, models());
        st.ResumeTiming();
        return written && direct_read(d, models());
    });
}

}  // namespace

// The iteration count is fixed, so each benchmark handles 3 * 102,400,000 = 307,200,000 bytes of
// models in its timed part.
BENCHMARK(Write_Ours)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(Write_SqliteApi)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(Read_Ours)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(Read_SqliteApi)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv) { return dmbench::run(argc, argv, dir()); }
