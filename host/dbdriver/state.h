#pragma once
// The driver's process-wide state: one backend connection, the numbered statement slots, the
// system cursors of the describe service, the area receiving fetch and describe outcomes.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "host/dbdriver/backend.h"
#include "host/dbdriver/convert.h"
#include "host/dbdriver/driver.h"
#include "host/dbdriver/translate.h"

namespace qdb::drv {

inline constexpr int kSlots = 64;        // cursor numbers 0..63 (the front end uses up to 50)
inline constexpr int kSystemCursors = 4; // describe service

struct Slot {
    std::unique_ptr<Stmt> stmt;
    DaPlan plan;     // the SQLDA fetched into
    DaPlan in_plan;  // the SQLDA of the values
    bool declared = false;
    bool open = false;
    bool held = false;  // the row of a refused fetch: the next fetch gives it again
    bool counts = false; // an UPDATE or DELETE: one that changes no row ends with 430
    std::string text;    // as the front end gave it, for the refusals made on demand
};

struct Driver {
    std::unique_ptr<Backend> be;
    ConnOptions opts;
    std::array<Slot, kSlots> slots;
    std::array<Slot, kSystemCursors> sys;
    Dbca* outcome = nullptr;       // the last area handed over
    Dbca* outcome_fixed = nullptr; // set by set_outcome_area
    std::vector<Value> values;     // bind values of the call at work
    std::string scratch;
    DbError err;                   // the failure of the fetch at work
    std::string product = "SQLITE";
    Sqlca ok_ca{};                 // the SQLCA of a success on the connected database
    std::string declared_target;   // the database the environment's description names
    std::string declared_env;      // the environment being connected
    bool may_make_database = false; // a SQLite file VLK_DB names may be made by the connect
    bool writes = false;           // the program's transactions write: each takes the write lock first
    bool only_reads = false;       // the program only reads: a missing declared database is not made
    std::string made_file;         // the SQLite file the connect made, while connected
    std::string refusal;           // why the last connect failed, as a user reads it

    // The outcome of a success on the connected database.
    void report_ok(Dbca* dbca) const {
        if (!dbca) return;
        dbca->dbcod = 0;
        dbca->sqlca = ok_ca;
    }

    bool connected() const { return be != nullptr; }
    Dbca* area(Dbca* given) {
        if (given) outcome = given;
        return outcome_fixed ? outcome_fixed : outcome;
    }
    // What the translation of text depends on: the user only where the text names USER, the one
    // word the user's name goes into (asking for it reads the environment).
    TranslateContext context(std::string_view text) const;
    // Closes every open cursor (commit, rollback, end of session).
    void close_all();
};

// The one driver of the process. It lives in the driver library and is reached only through this
// function, so that the library, the modules and a program linked with the routines share it.
Driver& driver();

// The setting VLK_DB; else the database the environment's description names ("sqlite:" or
// "postgresql:" and what follows, or a file name: a SQLite file), or the default database.
std::string database_target();
// Whether VLK_DB names the database: then its schema is the site's, and no connect creates it.
bool database_overridden();

// Reports a failure: 410 with the SQLCA of the error.
int refuse(Dbca* dbca, const DbError& err);
int not_connected(Dbca* dbca);
// Reports a text that does not translate: 311 with the offending token for a statement or function
// outside the dialect, otherwise 410.
int refuse_translation(Dbca* dbca, const Translation& tr);

// Whether a translated statement is an UPDATE or a DELETE, whose changing no row is reported as 430.
bool counts_rows(std::string_view sql);
// The outcome of a statement done: 430 when it counts its rows and changed none, else success.
void report_done(Dbca* dbca, bool counts);

// Translates and runs one statement text without markers (EXECUTE IMMEDIATE).
int exec_text(std::string_view text, Dbca* dbca);

// The user (upper case, at most 8 characters) and a new 8-byte identifier.
std::string current_user();
std::string new_id();

// Whether a refusal made on demand (driver.h) stops the text at the step; err is then its failure.
bool refused_on_demand(Step step, std::string_view text, DbError& err);

// A VARCHAR's text.
std::string_view varchar_text(const char* v, std::size_t cap = 32767);

}  // namespace qdb::drv
