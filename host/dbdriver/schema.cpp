// The schema of the describe service (owner QLMSYS) and of one environment (&ENV), written in the
// front end's own dialect so that it goes through the same translation as every statement.
#include <cctype>
#include <string>
#include <vector>

#include "host/callconv.h"
#include "host/dbdriver/driver.h"
#include "host/dbdriver/state.h"

namespace qdb::drv {

namespace {

// Whether a query of a table does not run, or (when a row is wanted) finds none: the table is
// missing. A failed query leaves the transaction as it began.
bool missing(Driver& d, std::string_view probe, bool row_wanted) {
    // A probe that cannot be translated is never prepared: st stays null and rc keeps its starting
    // value Error, so the part counts as missing, just as when prepare, execute or fetch fails.
    const Translation tr = translate(probe, 1, d.context(probe));
    DbError e;
    std::unique_ptr<Stmt> st = tr.sqlcode ? nullptr : d.be->prepare(tr.sql, 0, e);
    Rc rc = Rc::Error;
    if (st && st->execute({}, e) != Rc::Error) rc = st->fetch(e);
    if (st) st->close();
    // Rc::Ok means a row was fetched. A query that ran but gave no row is enough when row_wanted
    // is false, as for the probe with WHERE 1 = 0, which can never return one.
    if (rc == Rc::Ok || (rc != Rc::Error && !row_wanted)) return false;
    // Reached also when the query ran well but found no wanted row, so work the caller has not
    // committed is given up in that case too.
    d.be->rollback(e);
    return true;
}

}  // namespace

// The key of the long-field information table (CUR_ACC_MET, CUR_ACC_MET_DATA) may be null: an
// insertion that updates an information row from a stream sets every column but the key, and
// leaves the row alone when a column it does not set must have a value.
std::string_view system_schema_script() {
    // No &ENV occurs here, so the owner given to run_script changes nothing in the text. The
    // closing insert stores the '$COROUTINES' row that the first probe in schema_parts looks for;
    // without it the part would count as missing again on the next call and its CREATE TABLE
    // statements would meet existing tables.
    return R"(CREATE TABLE QLMSYS.$OBJECTS ($CREATOR CHAR(8) NOT NULL, $TABLE CHAR(18) NOT NULL,
  $COID CHAR(8) NOT NULL, $COMPID CHAR(8) NOT NULL, $OBJ CHAR(18) NOT NULL, $PARAM VARCHAR(254),
  $SEQNO INTEGER NOT NULL);
CREATE TABLE QLMSYS.$STRUCTURE ($CXNMID CHAR(8) NOT NULL, $COID CHAR(8) NOT NULL, $COMPID CHAR(8) NOT NULL,
  $QUALIFIER CHAR(8) NOT NULL, $TABLE CHAR(18) NOT NULL, $ROLE CHAR(18) NOT NULL, $PARAM VARCHAR(254),
  $SEQNO INTEGER NOT NULL);
CREATE TABLE QLMSYS.$COROUTINES ($COID CHAR(8) NOT NULL, $TABLE CHAR(18) NOT NULL, $CREATOR CHAR(8) NOT NULL,
  $OPER CHAR(1) NOT NULL, $MOMENT CHAR(1) NOT NULL, $SEQNO SMALLINT NOT NULL, $NAME CHAR(8) NOT NULL,
  $CONDITION VARCHAR(254), $WORD CHAR(18), $TEXT CHAR(254));
CREATE TABLE QLMSYS.$PROFILE ($USERID CHAR(8) NOT NULL, $ATTRIBUTE CHAR(18) NOT NULL, $VALUE VARCHAR(254));
CREATE TABLE QLMSYS.OLD_LF (ACC_MET CHAR(8) NOT NULL, ACC_MET_DATA VARCHAR(254) NOT NULL);
CREATE TABLE QLMSYS.LF_INFO (CUR_ACC_MET CHAR(8), CUR_ACC_MET_DATA VARCHAR(254),
  TS TIMESTAMP NOT NULL, LF_ID CHAR(16) NOT NULL, PAGE_CODE INTEGER, FLOAT_CODE INTEGER, ENDIANS_CODE INTEGER);
CREATE UNIQUE INDEX QLMSYS.LF_INFO_X ON QLMSYS.LF_INFO (CUR_ACC_MET, CUR_ACC_MET_DATA);
INSERT INTO QLMSYS.$OBJECTS ($CREATOR, $TABLE, $COID, $COMPID, $OBJ, $PARAM, $SEQNO)
  VALUES ('QLMSYS', '$OBJECTS', '00000000', '00000000', '$COROUTINES', NULL, 0);
)";
}

// The text is a template: run_script puts the owner's name in place of each &ENV. Whether it runs
// at all hangs on the VELKA_MODEL probe alone, so a table added here does not reach an environment
// that already has VELKA_MODEL.
std::string_view environment_schema_script() {
    // BOUNDING_BOX has TYPE in its unique index beside $COID and $COMPID, so one such pair may
    // have several boxes, one for each TYPE.
    return R"(CREATE TABLE &ENV.PART_LIST ($COID CHAR(8) NOT NULL, $COMPID CHAR(8) NOT NULL, S_PART_NUMBER CHAR(20),
  C_PART_VERSION CHAR(3), C_LASTMOD TIMESTAMP, XMIN FLOAT, YMIN FLOAT, ZMIN FLOAT, XMAX FLOAT, YMAX FLOAT, ZMAX FLOAT);
CREATE UNIQUE INDEX &ENV.PART_LIST_X ON &ENV.PART_LIST ($COID, $COMPID);
CREATE TABLE &ENV.VELKA_MODEL ($COID CHAR(8) NOT NULL, $COMPID CHAR(8) NOT NULL, S_TYPE_REP CHAR(8),
  C_NICKNAME VARCHAR(80), C_VERSION INTEGER, C_REVISION INTEGER, C_TYPE CHAR(8), C_RESPONSIBLE CHAR(8),
  C_LASTMOD TIMESTAMP, C_LASTMOD_USER CHAR(8), C_CREATE TIMESTAMP, C_CREATE_USER CHAR(8), C_MATURITY CHAR(8),
  C_COMPNAME_DATA CHAR(18), C_COMPID_DATA CHAR(8), C_SIZE INTEGER, C_NAME VARCHAR(80),
  C_LAST_REPOSITORY VARCHAR(263), C_SOFT_VER CHAR(26), C_INTFORM CHAR(5),
  C_XMIN FLOAT, C_YMIN FLOAT, C_ZMIN FLOAT, C_XMAX FLOAT, C_YMAX FLOAT, C_ZMAX FLOAT);
CREATE UNIQUE INDEX &ENV.VELKA_MODEL_X ON &ENV.VELKA_MODEL ($COID, $COMPID);
CREATE TABLE &ENV.$EXT ($COID CHAR(8) NOT NULL, $COMPID CHAR(8) NOT NULL, $COID_REF CHAR(8),
  $COMPID_FATHER CHAR(8), $COMPID_REF CHAR(8), $CONAME VARCHAR(27), $TYPE CHAR(8), $USER1 CHAR(254), C_VERSION INTEGER,
  C_MAT01 FLOAT, C_MAT02 FLOAT, C_MAT03 FLOAT, C_MAT04 FLOAT, C_MAT05 FLOAT, C_MAT06 FLOAT,
  C_MAT07 FLOAT, C_MAT08 FLOAT, C_MAT09 FLOAT, C_MAT10 FLOAT, C_MAT11 FLOAT, C_MAT12 FLOAT,
  XMIN FLOAT, YMIN FLOAT, ZMIN FLOAT, XMAX FLOAT, YMAX FLOAT, ZMAX FLOAT, DISCI_COID CHAR(8), DISCI_COMPID CHAR(8),
  C_MML_TS TIMESTAMP, VLKMML_STATUS CHAR(3));
CREATE UNIQUE INDEX &ENV.$EXT_X ON &ENV.$EXT ($COID, $COMPID);
CREATE TABLE &ENV.$EXT_LF ($COID CHAR(8) NOT NULL, $COMPID CHAR(8) NOT NULL, $COMPID_FATHER CHAR(8),
  $TYPE CHAR(8), $CUR_ACC_MET CHAR(8), $CUR_ACC_MET_DATA VARCHAR(254), REPRES_TYPE VARCHAR(256));
CREATE UNIQUE INDEX &ENV.$EXT_LF_X ON &ENV.$EXT_LF ($COID, $COMPID);
CREATE TABLE &ENV.ZONE ($COID CHAR(8) NOT NULL, $COMPID CHAR(8) NOT NULL, S_ZONE_NAME CHAR(32),
  XMIN FLOAT, YMIN FLOAT, ZMIN FLOAT, XMAX FLOAT, YMAX FLOAT, ZMAX FLOAT);
CREATE UNIQUE INDEX &ENV.ZONE_X ON &ENV.ZONE ($COID, $COMPID);
CREATE TABLE &ENV.DISCIPLINE ($COID CHAR(8) NOT NULL, $COMPID CHAR(8) NOT NULL, S_DISCIPLINE CHAR(10),
  S_SUB_DISC CHAR(10));
CREATE UNIQUE INDEX &ENV.DISCIPLINE_X ON &ENV.DISCIPLINE ($COID, $COMPID);
CREATE TABLE &ENV.$LOCK ($COID CHAR(8) NOT NULL, $COMPID CHAR(8) NOT NULL, $COMPREF CHAR(8),
  $LOCKTYPE CHAR(1), C_COMPNAME CHAR(18), C_RESPONSIBLE CHAR(8), C_CREATE TIMESTAMP);
CREATE UNIQUE INDEX &ENV.$LOCK_X ON &ENV.$LOCK ($COID, $COMPID);
CREATE TABLE &ENV.BOUNDING_BOX ($COID CHAR(8) NOT NULL, $COMPID CHAR(8) NOT NULL, TYPE CHAR(1),
  REF_XMIN FLOAT, REF_YMIN FLOAT, REF_ZMIN FLOAT, REF_XMAX FLOAT, REF_YMAX FLOAT, REF_ZMAX FLOAT,
  ASS_XMIN FLOAT, ASS_YMIN FLOAT, ASS_ZMIN FLOAT, ASS_XMAX FLOAT, ASS_YMAX FLOAT, ASS_ZMAX FLOAT,
  VALID CHAR(1), $DATA LONG VARCHAR);
CREATE UNIQUE INDEX &ENV.BOUNDING_BOX_X ON &ENV.BOUNDING_BOX ($COID, $COMPID, TYPE);
CREATE TABLE &ENV.VERSION ($COID CHAR(8) NOT NULL, $COMPID CHAR(8) NOT NULL, IDENTIFIER CHAR(8),
  BASED_ON_VERSION CHAR(8), DESCRIPTION VARCHAR(80), C_RESPONSIBLE CHAR(8), C_CREATE_USER CHAR(8),
  C_CREATE TIMESTAMP);
CREATE UNIQUE INDEX &ENV.VERSION_X ON &ENV.VERSION ($COID, $COMPID);
CREATE TABLE &ENV.MML_LINK (OBJECT_CATAB CHAR(18) NOT NULL, OBJECT_COID CHAR(8) NOT NULL,
  OBJECT_COMPID CHAR(8) NOT NULL, ENTITY_ID_1 CHAR(8) NOT NULL, ENTITY_ID_2 CHAR(8) NOT NULL,
  ENTITY_KEY CHAR(8) NOT NULL, TYPE CHAR(8), TS TIMESTAMP, UBIT CHAR(1));
CREATE UNIQUE INDEX &ENV.MML_LINK_X ON &ENV.MML_LINK (OBJECT_CATAB, OBJECT_COID, OBJECT_COMPID, ENTITY_ID_1,
  ENTITY_ID_2, ENTITY_KEY);
CREATE TABLE &ENV.MML_ENTITY (OBJECT_CATAB CHAR(18) NOT NULL, OBJECT_COID CHAR(8) NOT NULL,
  OBJECT_COMPID CHAR(8) NOT NULL, ENTITY_ID_1 CHAR(8) NOT NULL, ENTITY_ID_2 CHAR(8) NOT NULL,
  ENTITY_KEY CHAR(8) NOT NULL, ENTITY_NICKNAME CHAR(80), TS TIMESTAMP, UBIT CHAR(1));
CREATE UNIQUE INDEX &ENV.MML_ENTITY_X ON &ENV.MML_ENTITY (OBJECT_CATAB, OBJECT_COID, OBJECT_COMPID, ENTITY_ID_1,
  ENTITY_ID_2, ENTITY_KEY);
)";
}

// Each table gets a row in $OBJECTS and one in $STRUCTURE with the same $COID, $COMPID and $SEQNO;
// keep the two in step. The QLMSYS tables must exist before this runs. Here &ENV also stands
// inside quoted literals, where run_script replaces it just the same.
std::string_view stored_model_types_script() {
    return R"(INSERT INTO QLMSYS.$OBJECTS ($CREATOR, $TABLE, $COID, $COMPID, $OBJ, $PARAM, $SEQNO)
  VALUES ('&ENV', 'PART_LIST', 'VLKMODEL', 'COMPPART', 'PART_LIST', NULL, 1);
INSERT INTO QLMSYS.$STRUCTURE ($CXNMID, $COID, $COMPID, $QUALIFIER, $TABLE, $ROLE, $PARAM, $SEQNO)
  VALUES ('VLKMODEL', 'VLKMODEL', 'COMPPART', '&ENV', 'PART_LIST', 'CO_COMPONENT', NULL, 1);
INSERT INTO QLMSYS.$OBJECTS ($CREATOR, $TABLE, $COID, $COMPID, $OBJ, $PARAM, $SEQNO)
  VALUES ('&ENV', 'VELKA_MODEL', 'VLKMODEL', 'COMPMODL', 'VELKA_MODEL', NULL, 2);
INSERT INTO QLMSYS.$STRUCTURE ($CXNMID, $COID, $COMPID, $QUALIFIER, $TABLE, $ROLE, $PARAM, $SEQNO)
  VALUES ('VLKMODEL', 'VLKMODEL', 'COMPMODL', '&ENV', 'VELKA_MODEL', 'CO_COMPONENT', NULL, 2);
)";
}

std::string_view schema_script() {
    // Static because the function returns a view: the joined string is built at the first call and
    // must outlive every caller's use of it. The &ENV marks are still in it.
    static const std::string both = std::string(system_schema_script()) + "\n" + std::string(environment_schema_script());
    return both;
}

// The order matters, since make_missing runs the parts as listed: the model types are inserted
// into tables that the first part creates. On a new database the third probe fails for want of
// $OBJECTS, which counts as missing as well, so all three parts are made.
std::vector<SchemaPart> schema_parts(const std::string& env, bool with_model_types) {
    std::vector<SchemaPart> parts;
    // run_script refuses an empty owner, so QLMSYS stands in when no environment is given.
    parts.push_back({"SELECT $OBJ FROM QLMSYS.$OBJECTS WHERE $OBJ = '$COROUTINES'", true,
                     std::string(system_schema_script()), env.empty() ? "QLMSYS" : env});
    if (env.empty()) return parts;
    parts.push_back({"SELECT $COID FROM " + env + ".VELKA_MODEL WHERE 1 = 0", false,
                     std::string(environment_schema_script()), env});
    if (with_model_types)
        parts.push_back({"SELECT $OBJ FROM QLMSYS.$OBJECTS WHERE $CREATOR = '" + env + "' AND $OBJ = 'PART_LIST'", true,
                         std::string(stored_model_types_script()), env});
    return parts;
}

// Returns how many parts were made, 0 when none was missing, or -1 with the reason in dbca. It
// issues no commit of its own.
int make_missing(std::span<const SchemaPart> parts, Dbca* dbca) {
    Driver& d = driver();
    if (!d.connected()) return not_connected(dbca), -1;
    // All looked at before anything is made: the probes of a rolled-back failure see nothing.
    std::vector<bool> wanted;
    // A probe that finds its part missing rolls back, so probing between two scripts could undo
    // the part just made.
    for (const SchemaPart& p : parts) wanted.push_back(missing(d, p.probe, p.row_wanted));
    DbError e;
    int made = 0;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (!wanted[i]) continue;
        run_script(parts[i].script, parts[i].env, dbca);
        // The count from run_script does not tell a full run from a broken one; only dbcod does.
        // The rollback also takes back earlier parts not yet committed.
        if (dbca->dbcod != 0) return d.be->rollback(e), -1;
        ++made;
    }
    return made;
}

// The lock is taken on a 64-bit hash of the key, not on the key itself, so two keys with the same
// hash share one lock. Programs that must exclude each other need the same hash and the same
// spelling of the key, trailing blanks included.
int lock_object_key(std::string_view key, Dbca* dbca) {
    Driver& d = driver();
    if (!d.connected()) return not_connected(dbca);
    std::uint64_t h = 14695981039346656037ull;  // FNV-1a
    // The unsigned char keeps bytes above 127 from being sign-extended, which would give another
    // hash where plain char is signed. The product wraps modulo 2^64, as the hash requires.
    for (unsigned char c : key) h = (h ^ c) * 1099511628211ull;
    DbError e;
    // The cast keeps the bits, so hashes from 2^63 up become negative keys; an empty key gives
    // -3750763034362895579.
    if (d.be->lockKey(std::int64_t(h), e) == Rc::Error) return refuse(dbca, e);
    d.report_ok(dbca);
    return 0;
}

namespace {

int make_missing_entry(std::span<const SchemaPart> parts, Dbca* dbca) { return make_missing(parts, dbca); }
// Model types are always asked for, yet an empty env still yields the system part alone, because
// schema_parts returns before it looks at the flag.
std::vector<SchemaPart> schema_parts_entry(const std::string& env) { return schema_parts(env, true); }
void allow_new_database(bool may) { driver().may_make_database = may; }
void transactions_write(bool write) { driver().writes = write; }
void only_reads(bool reads) { driver().only_reads = reads; }

std::string made_database() { return driver().made_file; }

// A connection string as a user may read it, its passwords left out; each password goes into
// secrets.
std::string masked(const std::string& t, std::vector<std::string>& secrets) {
    // rfind with position 0 tests only the start of the string. Any other target comes back
    // unchanged and adds no secrets.
    if (t.rfind("postgresql:", 0) != 0) return t;
    std::string out;
    std::size_t i = 0;
    const std::string lower = [&t] {
        std::string l = t;
        for (char& c : l) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return l;
    }();
    // key=value words, blanks allowed around "=": the value of password goes; a URI's
    // user:password@ keeps the user.
    const auto blank = [&t](std::size_t k) { return k < t.size() && std::isspace(static_cast<unsigned char>(t[k])); };
    // The search runs on the lower-case copy, whose positions match those of t, so PASSWORD is
    // found too, and so is the tail of a longer key such as sslpassword.
    for (std::size_t from = 0, at; (at = lower.find("password", from)) != std::string::npos;) {
        std::size_t end = at + 8;
        // Moves the search on before the test for "=", so that a "password" that is not a key is
        // passed over once and not found again.
        from = end;
        while (blank(end)) ++end;
        if (end >= t.size() || t[end] != '=') continue;
        ++end;
        while (blank(end)) ++end;
        out += t.substr(i, end - i) + "***";
        const bool quoted = end < t.size() && t[end] == '\'';
        const std::size_t value = end + (quoted ? 1 : 0);
        if (quoted) {
            // A backslash takes the next character with it, so an escaped quote does not end the
            // value.
            for (++end; end < t.size() && t[end] != '\''; ++end)
                if (t[end] == '\\') ++end;
            ++end;
        } else {
            while (end < t.size() && !blank(end) && t[end] != '&') ++end;
        }
        // i marks the first character of t not yet copied to out; text between two passwords is
        // copied on the next turn, the rest after the loop.
        i = from = std::min(end, t.size());
        secrets.push_back(t.substr(value, i - value - (quoted && i > value ? 1 : 0)));
    }
    out += t.substr(i);
    if (const std::size_t scheme = out.find("://"); scheme != std::string::npos) {
        // Only the authority, before the path or the query, holds the user's password.
        const std::size_t authority = std::min(out.find_first_of("/?", scheme + 3), out.size());
        const std::size_t at = out.rfind('@', authority), colon = out.find(':', scheme + 3);
        if (at != std::string::npos && at > scheme && colon < at) {
            // Must come before the replacement, which overwrites the password in out.
            secrets.push_back(out.substr(colon + 1, at - colon - 1));
            out.replace(colon + 1, at - colon - 1, "***");
        }
    }
    return out;
}

std::string database_shown() {
    std::vector<std::string> secrets;
    return masked(database_target(), secrets);
}

// The driver's reason may quote the connection string: the passwords in it go as well.
std::string connect_refusal() {
    std::vector<std::string> secrets;
    masked(database_target(), secrets);
    std::string r = driver().refusal;
    for (const std::string& p : secrets) {
        // An empty string matches everywhere, and each replacement would lengthen r by the three
        // characters that at moves on, so the loop would never end.
        if (p.empty()) continue;
        for (std::size_t at = 0; (at = r.find(p, at)) != std::string::npos; at += 3) r.replace(at, p.size(), "***");
    }
    return r;
}

// The entries are matched to the members of HostEntries by position. Several share a signature,
// such as the three that return a string and the three that take a bool, so a swap among them
// compiles without complaint.
constexpr HostEntries kHostEntries{&schema_parts_entry, &make_missing_entry, &allow_new_database,
                                   &transactions_write, &made_database, &database_shown, &connect_refusal,
                                   &only_reads};

}  // namespace

// Runs the statements in order and returns how many succeeded. It stops at the first nonzero
// dbcod, positive or negative, and does not roll back; since a refused name also returns 0,
// callers must look at dbcod.
int run_script(std::string_view script, std::string_view env, Dbca* dbca) {
    std::string owner(host::rtrim(env));
    // Eight is the width of the $CREATOR and $QUALIFIER columns that receive the name.
    bool ok = !owner.empty() && owner.size() <= 8;
    // The name is pasted into statement text, sometimes between quotes, so a quote, blank or
    // semicolon in it would change the statement.
    for (char c : owner) ok = ok && (std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$' || c == '#');
    if (!ok) {
        DbError e{-107, "42622", owner, "bad environment name"};
        refuse(dbca, e);
        return 0;
    }
    int done = 0;
    std::string stmt;
    bool quoted = false;
    auto run = [&]() -> bool {
        std::string_view s = host::trim(stmt);
        if (!s.empty()) {
            std::string text;
            for (std::size_t i = 0; i < s.size(); ++i) {  // &ENV → the owner
                // With owner KM01, &ENV.ZONE becomes KM01.ZONE; i moves 3 here and 1 in the loop
                // header. What follows the four characters is not looked at.
                if (s.substr(i, 4) == "&ENV") {
                    text += owner;
                    i += 3;
                } else {
                    text += s[i] == '\n' ? ' ' : s[i];
                }
            }
            exec_text(text, dbca);
            if (dbca->dbcod != 0) return false;
            ++done;
        }
        stmt.clear();
        return true;
    };
    for (char c : script) {
        // A semicolon inside a literal does not end the statement. A doubled quote flips the flag
        // twice and leaves it as it was. Comments get no special treatment, so an apostrophe in
        // one would count as a quote.
        if (c == '\'') quoted = !quoted;
        if (c == ';' && !quoted) {
            if (!run()) return done;
            continue;
        }
        stmt += c;
    }
    // Runs a last statement that has no semicolon; the line break after the final one trims to
    // nothing and is not counted.
    run();
    return done;
}

}  // namespace qdb::drv

// C linkage gives the function a plain, unmangled name. The table is static, so the caller must
// not free it.
extern "C" const qdb::drv::HostEntries* qdbdrv_host_entries() { return &qdb::drv::kHostEntries; }
