#pragma once
// The database driver modules the front end calls: HM070 (session), HM089 (statements), HM115
// (describe service), HM141 (long fields), HM287 (user), HM347 (buffers), in the host calling
// convention. Statement texts are VARCHARs (16-bit big-endian length, then the text); DBCA and
// SQLDA are host-style records (host/dbdriver/dbca.h, sqlda.h). Blank-padded character arguments carry
// their lengths after the other arguments.
//
// The database is chosen by the setting VLK_DB: "sqlite:PATH" or "postgresql:CONNINFO"; without
// it, by the line DATABASE of the environment's description (then a connect makes the schema that
// is missing; the default is "sqlite:velka.db"). Connection options USER, PASSWORD and ROLE override the user, password
// and role of a PostgreSQL connection. Long-field files live in VLK_LF_DIR (default "velka_lf"),
// their cached copies in the folder VLKQLM.CACHE_DIRECTORY declares; no other file is a long field.
//
// FETCH and DESCRIBE take no DBCA: their outcome goes into the DBCA last handed to a statement
// routine of HM089 or to the connect (the front end's own area, which lives as long as the
// process), or into the one set with qdb::drv::set_outcome_area. Disconnecting forgets it.
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "host/dbdriver/backend.h"
#include "host/dbdriver/dbca.h"
#include "host/dbdriver/sqlda.h"

extern "C" {

// HM070: session
int orsini(int* code);
int orsend(const int* mode, int* code);
int dbcopt(const char* buf, const int* endpos, int* code, std::size_t buf_len);
int dbcodb(qdb::Dbca* dbca);
int dbdedb(int* code);
int orgnid(char* id, std::size_t id_len);
int dbqurm(int* answer);
int ordmin(int* node);
// The database an environment's description names (blank: none) and that environment, for the
// next connect.
int dbcotg(const char* env, const char* target, const int* len, std::size_t env_len, std::size_t target_len);
int dbcmco(const char* k1, const char* k2, int* result, const int* l1, const int* l2);
int dbxexp(const char* text, const int* len, char* storage, int* n, qdb::Dbca* dbca, std::size_t text_len);
int dbxstr(const char* mode, const char* in, char* out, qdb::Dbca* dbca, std::size_t mode_len, std::size_t in_len,
           std::size_t out_len);
int dbxcmp(const char* component, const char* structure, char* local, qdb::Dbca* dbca, std::size_t, std::size_t,
           std::size_t local_len);
int dbxlfm(const char* accmet, const char* data, const int* len, char* accmet_out, char* data_out, int* len_out,
           qdb::Dbca* dbca, std::size_t, std::size_t data_len, std::size_t, std::size_t data_out_len);

// HM089: statements
int orgtcr(const int* number, int* answer);
int drstln(void* work, int* n, int* ier);
int drstid(void* work, const int* mode, const char* stmt, int* n, char* area, int* ier, std::size_t stmt_len,
           std::size_t area_len);
int dbldpr(const int* number, const char* text, qdb::Dbca* dbca);
int dbldpp(const int* number, const char* text, qdb::Dbca* dbca);
int dblddc(const int* number, qdb::Dbca* dbca);
int dbldds(const int* number, qdb::Sqlda* da);
int dbldop(const int* number, const qdb::Sqlda* da, qdb::Dbca* dbca);
int dblduo(const int* number, qdb::Dbca* dbca);
int dbldfe(const int* number, qdb::Sqlda* da);
int dbldcl(const int* number, qdb::Dbca* dbca);
int dbldex(const int* number, const qdb::Sqlda* da, qdb::Dbca* dbca);
int dbldue(const int* number, qdb::Dbca* dbca);
int dbldei(const char* text, qdb::Dbca* dbca);
int dbldcw(qdb::Dbca* dbca);
int dbldrw(qdb::Dbca* dbca);
int dbqdb(char* product, int* kind, std::size_t product_len);
int orstbf(const void* x);

// HM115: describe service. Cursor 1: structure of a component type; 2: its tables; 3: catalogue
// rows of an owner's table; 4: coroutine selection.
int dbcsti(char* owner, char* table, std::size_t owner_len, std::size_t table_len);
int dbdsc1(qdb::Dbca* dbca);
int dbdsc2(qdb::Dbca* dbca);
int dbdsc3(qdb::Dbca* dbca);
int dbdsc4(qdb::Dbca* dbca);
int dbosc1(const char* cxnmid, qdb::Dbca* dbca, std::size_t cxnmid_len);
int dbosc2(const char* cxnmid, const char* qualifier, const char* name, qdb::Dbca* dbca, std::size_t cxnmid_len,
           std::size_t qualifier_len, std::size_t name_len);
int dbosc3(const char* owner, const char* table, qdb::Dbca* dbca, std::size_t owner_len, std::size_t table_len);
int dbosc4(const char* coid, const char* table, const char* all_tables, const char* owner, const char* all_owners,
           const char* oper, const char* any_oper, const char* moment, qdb::Dbca* dbca, std::size_t, std::size_t,
           std::size_t, std::size_t, std::size_t, std::size_t, std::size_t, std::size_t);
// Rows 1 and 2: two ids (8), qualifier (8), table (18), role (18), parameter (256).
int dbfsc1(char* id1, char* id2, char* qualifier, char* table, char* role, char* param, qdb::Dbca* dbca,
           std::size_t, std::size_t, std::size_t, std::size_t, std::size_t, std::size_t);
int dbfsc2(char* id1, char* id2, char* qualifier, char* table, char* role, char* param, qdb::Dbca* dbca,
           std::size_t, std::size_t, std::size_t, std::size_t, std::size_t, std::size_t);
// Row 3: two names (8), object name (18), parameter (VARCHAR in 256 bytes).
int dbfsc3(char* name1, char* name2, char* object, char* param, qdb::Dbca* dbca, std::size_t, std::size_t,
           std::size_t, std::size_t);
// Row 4: condition (VARCHAR in 256 bytes), name (8), text (256), word (18), sequence.
int dbfsc4(char* condition, char* name, char* text, char* word, short* sequence, qdb::Dbca* dbca, std::size_t,
           std::size_t, std::size_t, std::size_t);
int dbcsc1(qdb::Dbca* dbca);
int dbcsc2(qdb::Dbca* dbca);
int dbcsc3(qdb::Dbca* dbca);
int dbcsc4(qdb::Dbca* dbca);

// HM141: long fields, addressed by access method (8) and operation (18); the access-method data
// ("BIN PATH id", "EDIT PATH id", "UNIX PATH path") names the file; one outside the long-field
// folders is refused (410, SQLCODE -904), so is an access method other than the file methods
// DBLFAIX, DBLFVLK and DBLFTRV (-171), and a write or rename onto a name taken (-601).
int dbleiw(const char* accmet, const char* operid, const char* data, const int* len, qdb::Dbca* dbca,
           std::size_t accmet_len, std::size_t operid_len, std::size_t data_len);
int dbleow(const char* accmet, const char* operid, qdb::Dbca* dbca, std::size_t, std::size_t);
int dblewr(const char* accmet, const char* operid, const char* record, const int* len, qdb::Dbca* dbca,
           std::size_t, std::size_t, std::size_t);
int dblecw(const char* accmet, const char* operid, qdb::Dbca* dbca, std::size_t, std::size_t);
int dblepw(const char* accmet, const char* operid, qdb::Dbca* dbca, std::size_t, std::size_t);
int dbleir(const char* accmet, const char* operid, const char* data, const int* len, qdb::Dbca* dbca,
           std::size_t, std::size_t, std::size_t);
int dbleor(const char* accmet, const char* operid, qdb::Dbca* dbca, std::size_t, std::size_t);
// Reads one record into buf (capacity cap) and gives its length; cap 0 only gives the length of
// the next record. 155 at the end.
int dblere(const char* accmet, const char* operid, char* buf, const int* cap, int* len, qdb::Dbca* dbca,
           std::size_t, std::size_t, std::size_t);
int dblecr(const char* accmet, const char* operid, qdb::Dbca* dbca, std::size_t, std::size_t);
int dblepr(const char* accmet, const char* operid, qdb::Dbca* dbca, std::size_t, std::size_t);
int dblede(const char* accmet, const char* data, const int* len, qdb::Dbca* dbca, std::size_t, std::size_t);
int dblern(const char* accmet, const char* old_data, const int* old_len, const char* new_data, const int* new_len,
           qdb::Dbca* dbca, std::size_t, std::size_t, std::size_t);
int orlegd(const char* accmet, const char* data, const int* len, char* new_data, int* new_len, qdb::Dbca* dbca,
           std::size_t, std::size_t, std::size_t);
// The journal of the transaction's files: an entry ("W" written, "D" to delete), the end of the
// transaction's files (settled: the journal goes), and the entries of journals no live process
// holds whose file stands, one by one (155 at the end).
int dblejw(const char* kind, const char* accmet, const char* data, const int* len, const char* own, const int* own_len,
           qdb::Dbca* dbca, std::size_t, std::size_t, std::size_t, std::size_t);
int dblejc(const int* settled, qdb::Dbca* dbca);
int dblejn(char* kind, char* accmet, char* data, int* len, char* own, int* own_len, qdb::Dbca* dbca, std::size_t,
           std::size_t, std::size_t, std::size_t);
// Settles the entry given out last: "K" kept, "D" its file deleted, "R" moved to its row's name;
// any other action leaves it to a later sweep.
int dblejs(const char* action, qdb::Dbca* dbca, std::size_t);
// Whether something stands at the file the data names (exists 1), and that file's resolved name.
int dblefi(const char* accmet, const char* data, const int* len, int* exists, char* file, int* file_len,
           qdb::Dbca* dbca, std::size_t, std::size_t, std::size_t);

// HM287, HM347
int dbuser(char* user, std::size_t user_len);
int orbfin(qdb::Dbca* dbca);

}  // extern "C"

namespace qdb::drv {

// The area that receives the outcome of FETCH and DESCRIBE (null: the last area handed over).
void set_outcome_area(Dbca* dbca) noexcept;

// Runs a script of statements in the front end's dialect, separated by ";" at the end of a line,
// through the driver's EXECUTE IMMEDIATE; "&ENV" stands for the environment's owner name.
// Stops at the first failure (its outcome stays in dbca). Gives the number of statements run.
int run_script(std::string_view script, std::string_view env, Dbca* dbca);

// The schema of the describe service and of one environment, in the front end's dialect.
std::string_view schema_script();
// Its two parts: the describe service's tables, and the tables of one environment.
std::string_view system_schema_script();
std::string_view environment_schema_script();
// The stored model of one environment as a component type of the describe service: its part row
// (the part list) and its model row (the model table), which the reads of its rows traverse.
std::string_view stored_model_types_script();

// A part of a schema: the script that makes it, for its environment, and the query that tells
// whether it is there (it is missing when the query fails, or finds no row where one is wanted).
struct SchemaPart {
    std::string probe;
    bool row_wanted = false;
    std::string script;
    std::string env;
};
// The describe service's tables, an environment's tables (none for a blank one) and, when asked,
// the stored model's component types of it.
std::vector<SchemaPart> schema_parts(const std::string& env, bool with_model_types);
// Makes the parts that are missing, in the unit of work at hand: the number made, or -1 when one
// failed (its outcome in dbca, the unit of work rolled back, nothing made).
int make_missing(std::span<const SchemaPart> parts, Dbca* dbca);

// Holds, for the rest of the transaction at hand, the lock on an object's key: a second writer of
// the same object waits for the first one's end before it searches for it. 0, else 410 in dbca.
int lock_object_key(std::string_view key, Dbca* dbca);

// What the host program asks of the driver library, which it loads only for a command that makes
// a database; every other use of the database goes through the driver modules.
struct HostEntries {
    std::vector<SchemaPart> (*schema_parts)(const std::string& env);  // all three parts
    int (*make_missing)(std::span<const SchemaPart> parts, Dbca* dbca);
    // Whether the next connect may make the SQLite file VLK_DB names when there is none.
    void (*allow_new_database)(bool may);
    // Whether the transactions to come will write, so that each waits for the database's write
    // lock before its first read rather than fail when a concurrent writer holds it.
    void (*transactions_write)(bool write);
    // The SQLite file the connect made, while it is connected; empty when it made none.
    std::string (*made_database)();
    // The database the next connect reaches (VLK_DB, else the declarations'), its password left
    // out; and why the last connect failed, empty when it did not.
    std::string (*database_shown)();
    std::string (*connect_refusal)();
    // Whether the program only reads: then a missing database the declarations name is not made.
    void (*only_reads)(bool reads);
};

}  // namespace qdb::drv

extern "C" const qdb::drv::HostEntries* qdbdrv_host_entries();

namespace qdb::drv {

// Refusals made on demand, so that the tests of the modules above the front end can meet a
// database that fails where they need it to: the driver refuses a statement whose text (as the
// front end hands it over, before translation) holds `match`, at the step named, with `err` as
// the database's failure. The first `after` statements that match pass; then `times` of them are
// refused (-1: all that follow). Commit and rollback match the words "COMMIT" and "ROLLBACK".
// The driver's own catalogue cursors match by their texts too, at their open and fetch.
enum class Step : std::uint8_t { Prepare, Run, Fetch, End };
struct Refusal {
    std::string match;
    Step step = Step::Run;
    DbError err{-911, "40001", "", "refused on demand"};
    int after = 0;
    int times = -1;
};
void refuse_statements(Refusal r);
// Drops every refusal, and gives how many statements they refused.
int refuse_none();

}  // namespace qdb::drv
