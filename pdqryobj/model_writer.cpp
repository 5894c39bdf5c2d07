// The preparation of a model write: the identifiers of its rows, whether it makes a new version,
// the backup of the data it replaces, its bounding box and size, and the write context with the
// statements of the write queued in the order they are to run. Nothing runs here: the caller
// writes the model's data as a long field and has the queue run.
//
// The callers' names are checked by the host's name test and each value must be one literal (or
// NULL, USER or a current date, time or timestamp), so a value can neither end its literal nor
// add to a statement; the table names of the texts pass the same name test.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "host/binder/binder.h"
#include "host/callconv.h"
#include "host/dmhost/dmhost.h"
#include "host/dmtrace/dmtrace.h"
#include "host/endian.h"
#include "host/errors/errors.h"
#include "host/globals/globals.h"
#include "host/lists/lists.h"
#include "host/strings/strings.h"
#include "host/strings/trim.h"
#include "pdqryobj/bindings.h"
#include "pdqryobj/object_writes.h"
#include "pdqryobj/pdqryobj.h"
#include "pdqryobj/statement_text.h"
#include "pdqryobj/write_context.h"
#include "pdsqlcor/areas.h"
#include "pdsqlcor/bindings.h"
#include "pdsqlcor/field_widths.h"
#include "qdbfront/sql/sql.h"

namespace {

using pdqry::Text, pdqry::dmgcvu, pdqry::value_ok;

using pdqry::dmsysi;
using pdsql::dbchhx;
// In calls to these bound routines the lengths of the character arguments follow at the end, in
// the order of those arguments: dbhxch(literal, id, kLiteral, kId) gives the length of the literal
// and then that of the identifier. A buffer passed with the wrong length compiles without
// complaint, so the two lists have to be kept in step by hand.
const host::Bound<int(const char*, char*, std::size_t, std::size_t)> dbhxch{"QDBFRONT", "DBHXCH"};
const host::Bound<int(const char*, const char*, const char*, const char*, const char*, char*, int*, char*, int*,
                      std::size_t, std::size_t, std::size_t, std::size_t, std::size_t, std::size_t, std::size_t)>
    dmgmac{"PDSQLCOR", "DMGMAC"};
const host::Bound<int(char*, char*, int*, std::size_t, std::size_t)> dmgcat{"PDSQLCOR", "DMGCAT"};
const host::Bound<int(char*, const char*, char*, const char*, qdb::Dbca*, std::size_t, std::size_t, std::size_t,
                      std::size_t)>
    dbgcsg{"QDBFRONT", "DBGCSG"};
// Both routines take varying strings, two length bytes and then the text, for the variable's name
// and for its value. maturity_default reads through dmparr and place_variable writes through
// dmparw, both with pool 2.
const host::Bound<int(const int*, const char*, char*, int*, std::size_t, std::size_t)> dmparr{"PDVARVWS", "DMPARR"};
const host::Bound<int(const int*, const char*, const char*, int*, std::size_t, std::size_t)> dmparw{"PDVARVWS",
                                                                                                     "DMPARW"};
// Positions count from 1, which is why maturity_default takes a result below 1 as "not found" and
// turns the position of the comma into a count by subtracting 1.
const host::Bound<int(const char*, const char*, const int*, int*, int*, std::size_t, std::size_t)> dbc2fi{
    "QDBFRONT", "DBC2FI"};
const host::Bound<int(char*, const char*, const int*, const int*, int*, std::size_t, std::size_t)> dbc2el{
    "QDBFRONT", "DBC2EL"};
using pdsql::dbc2fv;

constexpr int kStringRoutine = 16412, kBadCountsModelWriter = 16267, kOtherAssembly = 20707,
              kNoType = 430;
using pdsql::width::kBadString;
// kText is the width of the fixed statement text and kHalf that of one half of an insert. An
// insert's column list and its value list each have to fit in 2048 characters so that the two
// joined fit in 4096.
constexpr std::size_t kText = 4096, kHalf = 2048;
using pdsql::width::kEnv;
using pdsql::width::kId;
using pdsql::width::kLiteral;
using pdsql::width::kName;
using pdsql::width::kPlace;
using pdsql::width::kQualified;
using pdsql::width::kValue;
// Eight blanks mean "no identifier". dmgiwm compares coid and compid with this on entry, and
// writes it over compid when a model becomes a new version.
constexpr char kNoIdentifier[kId] = {' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};

// Trailing blanks don't count, so a short literal such as "C_XMIN" matches a column name padded to
// 18 characters. Case and leading blanks do count.
bool same_name(std::string_view a, std::string_view b) { return host::rtrim(a) == host::rtrim(b); }

// A number in the exponential form of the host's listings: "0." and digits, E and a signed
// two-digit exponent, right-justified in width characters.
std::string exponential_text(double v, int digits, std::size_t width) {
    // With 5 digits and width 12, 1234.5 prints as 1.2345e+03. The digits become 12345, and the
    // exponent goes from 3 to 4 because the point moves in front of the first digit. The result is
    // " 0.12345E+04".
    char body[64];
    int exponent = 0;
    std::string mantissa(std::size_t(digits), '0');
    // Zero has no first digit to scale by, and a value that is not finite prints as a word instead
    // of digits. Both keep the mantissa of zeros and the exponent 0, as in 0.00000E+00.
    if (v != 0.0 && std::isfinite(v)) {
        char e[64];
        std::snprintf(e, sizeof e, "%.*e", digits - 1, std::fabs(v));
        mantissa.assign(1, e[0]);
        mantissa.append(e + 2, std::size_t(digits - 1));
        // atoi reads the sign and digits after the e, so "+03" gives 3. The 1 makes up for the
        // move of the decimal point.
        exponent = std::atoi(std::strchr(e, 'e') + 1) + 1;
    }
    std::snprintf(body, sizeof body, "%s0.%sE%c%02d", v < 0 ? "-" : "", mantissa.c_str(), exponent < 0 ? '-' : '+',
                  std::abs(exponent));
    std::string s(body);
    // The text is padded on the left but not cut here, so a three-digit exponent can make it
    // longer than width. The callers copy a fixed number of characters.
    return s.size() < width ? std::string(width - s.size(), ' ') + s : s;
}

// What one call keeps between its steps.
struct ModelCall {
    // The identifiers as hexadecimal literals, ready to go into a statement. They are made after
    // the identifiers are final. If an identifier is changed later its literal has to be changed
    // too, as dmgiwm does for dataid_hex when a backup is kept.
    char coid_hex[kLiteral], compid_hex[kLiteral], dataid_hex[kLiteral], newid_hex[kLiteral];
    char newid[kId];
    // 0 means no identifier was given and one has to be generated, and -1 that the caller passed
    // one. A positive number is the index of the attribute that supplied it, and the inserts use
    // that index to leave the attribute out of their column lists.
    int coid_given = 0, compid_given = 0;
    // has_box says that the box and size columns can be written, lock that the box itself is
    // written, and empty_box that NULL goes in for its six limits. C_SIZE depends on has_box
    // alone.
    bool has_box = false, empty_box = false, lock = false, traced = false, new_row = false, new_version = false;
    char box_text[6][14];
    char size_text[19];
    char place_value[84];
    // The place between its apostrophes at full length, for the symbolic variable. place_value
    // holds the same text cut to 84 characters for use directly in a statement. place_len is the
    // index of the closing apostrophe in place_full, so the text is place_len + 1 characters long.
    char place_full[520];
    int place_len = 0;
    char soft_version[26], int_format[5];
};

struct ModelWriterState {
    // Shared by all calls in the process: the backup setting is read on the first write and kept
    // until forget_model_backup sets this to true again.
    bool first = true;
    // The last value read for the lock setting. When a later read fails this value still applies,
    // and the blanks it starts with count as "not YES".
    char lock[4] = {' ', ' ', ' ', ' '};
};
ModelWriterState& model_writer_state() {
    static ModelWriterState p;
    return p;
}

// The working texts: the two halves of an insert and the fixed text queued.
struct ModelWork {
    // A varying string: two length bytes, then the text. The buffers are static, so one statement
    // has to be finished and queued before the next is begun, and two calls cannot build at the
    // same time.
    char columns[2 + kHalf];
    char values[2 + kHalf];
    char var[2 + kText];
};
ModelWork& model_work() {
    static ModelWork w;
    return w;
}

// Reads a declared setting as an integer. A failed read gives 0, so callers that compare with 1
// treat a setting that cannot be read as not set. Those that care look at ier as well.
int declared_logical(std::string_view key, int* ier) {
    const int key_len = int(key.size()), cap = 4;
    int value = 0, len = 0;
    if (g7aquv(key.data(), &key_len, "LOGICAL", reinterpret_cast<char*>(&value), &cap, &len, ier, key.size(), 7,
               sizeof value) != 0 ||
        *ier != 0)
        return 0;
    return value;
}

// The storage place as it goes into a statement, and in full for the symbolic variable; false
// when its length cannot be had.
bool storage_place_texts(const char* place, ModelCall& c) {
    char t[520];
    std::memset(t, ' ', sizeof t);
    // The place starts at position 1 so that position 0 is free for the opening apostrophe. The
    // length that comes back counts that leading position too.
    std::memcpy(t + 1, place, kPlace);
    const int mode = 2, in = 256;
    char out[256];
    int len = int(sizeof out), e = 0;
    if (crksup(&mode, t, &in, out, &len, &e, sizeof t, sizeof out) || e != 0) return false;
    // For the place ABC the text is " ABC" and len is 4, so the apostrophes go to 0 and 4 and give
    // 'ABC'. A length below 2 means that nothing but blanks was passed. The place is then written
    // as '**', with len 3 again the index of the closing apostrophe.
    if (len >= 2) {
        t[0] = '\'';
        t[len] = '\'';
    } else {
        std::memset(t, ' ', sizeof t);
        std::memcpy(t, "'**'", 4);
        len = 3;
    }
    std::memcpy(c.place_full, t, sizeof t);
    c.place_len = len;
    std::memcpy(c.place_value, t, sizeof c.place_value);
    // A place of 100 characters has its closing apostrophe at index 101, outside the 84 copied.
    // The literal is closed at index 81 instead, after 80 characters of the place. A place of
    // exactly 80 characters already ends there and needs no change.
    if (len >= 82) std::memcpy(c.place_value + 81, "'  ", 3);
    return true;
}

// Builds the text of each statement and leaves it in the dmcord area, from where dmgiwm has it
// queued. A method that returns false has failed, and failure_exit() then tells dmgiwm which of
// its two ways out to take. The object keeps pointers to the caller's arrays and to ier, so it
// must not outlive the call.
class ModelStatements {
public:
    ModelStatements(const char* kind, const int* ncat, const int* nmod, const char* cols, char* vals,
                    const char* ctlgtab, const char* modtab, const char* datatab, int* ier)
        : kind_(kind), ncat_(*ncat), nmod_(*nmod), cols_(cols), vals_(vals), ctlgtab_(ctlgtab), modtab_(modtab),
          datatab_(datatab), ier_(ier) {}

    // Attributes are numbered from 1: 1 to ncat belong to the catalogue row, and ncat + 1 to ncat
    // + nmod to the model row. The names and the values are two arrays of fixed-width cells
    // without separators.
    const char* col(int i) const { return cols_ + kName * std::size_t(i - 1); }
    char* val(int i) const { return vals_ + kValue * std::size_t(i - 1); }

    bool catalogue_insert(const int* catalogue);
    bool model_insert(const ModelCall& c);
    bool model_update(const ModelCall& c, bool* queued);
    bool data_deletion(const ModelCall& c);

private:
    bool open_insert(const char* table);
    bool pair_in(std::string_view column, const char* value, std::size_t n);
    bool close_insert(const char* last_hex);
    bool maturity_default(const char* table, char* text, bool* found);
    bool place_variable(const ModelCall& c);
    // An attribute given by the caller takes the place of the writer's own default. This is asked
    // before a default is added, because a column must not appear twice in an insert.
    bool has_attribute(int from, int to, std::string_view name) const {
        for (int i = from; i <= to; ++i)
            if (same_name({col(i), kName}, name)) return true;
        return false;
    }
    // Leaves exit_ unset, so not_built() in dmgiwm frees the write context but does not make the
    // trace call that failed() makes.
    bool built() {
        dberab();
        return false;
    }
    // A failure that is no statement-building routine's: the writer's failure exit.
    bool exit_failure(int code) {
        *ier_ = code;
        exit_ = true;
        return false;
    }

    const char* kind_;
    int ncat_, nmod_;
    const char* cols_;
    char* vals_;
    const char *ctlgtab_, *modtab_;
    const char* datatab_;
    int* ier_;
    qdb::Dbca dbca_{};
    bool exit_ = false;

public:
    // catalogue_insert takes its identifiers through this pointer, while the other builders get
    // the call as an argument. It has to be set before catalogue_insert is called.
    ModelCall* call = nullptr;
    bool failure_exit() const { return exit_; }
};

bool ModelStatements::open_insert(const char* table) {
    ModelWork& w = model_work();
    char head[kHalf];
    std::memset(head, ' ', sizeof head);
    // The prefix is 20 characters long and the table name 18, which puts the opening parenthesis
    // at 38. The name follows the underscore directly because it completes the name that starts
    // with &$VIEWI_.
    std::memcpy(head, "INSERT INTO &$VIEWI_", 20);
    std::memcpy(head + 20, table, kName);
    std::memcpy(head + 38, " (", 2);
    if (dbc2vf(w.columns, head, ier_, sizeof w.columns, sizeof head)) return built();
    std::memset(head, ' ', sizeof head);
    std::memcpy(head, " VALUES (", 9);
    if (dbc2vf(w.values, head, ier_, sizeof w.values, sizeof head)) return built();
    // The blank that ends " VALUES (" is dropped with the trailing blanks: the list starts at "(".
    return true;
}

bool ModelStatements::pair_in(std::string_view column, const char* value, std::size_t n) {
    ModelWork& w = model_work();
    // The value list holds 276 characters of a value and its comma; a longer one would lose its
    // comma or its closing quote and run into the next value.
    if (host::rtrim({value, n}).size() > 275) {
        return exit_failure(host::post_error(kBadString, {host::rtrim({value, n}).substr(0, 80)}));
    }
    // The columns named in the code are shorter than the 18 characters that the routine is told to
    // expect, so the name is brought to that width first.
    char name[kName];
    host::copy_out(column, name, kName);
    // Adds the column to one list and the value to the other in a single step, which keeps the two
    // lists in the same order. Its error code comes back in dbca_ and has to be moved to ier.
    if (dbgcsg(w.columns, name, w.values, value, &dbca_, sizeof w.columns, kName, sizeof w.values, n)) {
        *ier_ = dbca_.dbcod;
        return built();
    }
    return true;
}

bool ModelStatements::close_insert(const char* last_hex) {
    ModelWork& w = model_work();
    Text cols(w.columns, sizeof w.columns, ier_), vals(w.values, sizeof w.values, ier_);
    Text all(w.var, sizeof w.var, ier_);
    // Each pair before this one left a comma behind it, so the last pair is added by hand without
    // one. The lists "(A,B," and "(1,2," become "(A,B,$COMPID)" and "(1,2,X'...')". $COMPID is
    // therefore the last column of both inserts, and the loops over the attributes must not add it
    // themselves.
    if (!cols.constant("$COMPID)") || !vals.piece(last_hex, kLiteral) || !vals.constant(")")) return built();
    // The length bytes are copied along with the column half, so the append that follows continues
    // right after the closing parenthesis. The finished text goes to dmcord.
    std::memcpy(w.var, w.columns, sizeof w.columns);
    if (!all.append(w.values, sizeof w.values) || !all.close(pdsql::areas().dmcord)) return built();
    return true;
}

bool ModelStatements::maturity_default(const char* table, char* text, bool* found) {
    *found = false;
    // The table name is stripped of its blanks before it becomes part of a variable's name. For a
    // table PARTS the one blank in the pattern below is replaced, giving
    // $AUTHORIZEDVALUES_PARTS.C_MATURITY.
    const int strip = 3, in = int(kName);
    char tab[kName];
    int len = int(kName), e = 0;
    if (crksup(&strip, table, &in, tab, &len, &e, kName, kName) || e != 0) return exit_failure(kStringRoutine);
    char name[100];
    const char pattern[] = "$AUTHORIZEDVALUES_ .C_MATURITY";
    const int plen = int(sizeof pattern - 1), one = 1, replace = 0;
    int out_len = 0;
    std::memset(name, ' ', sizeof name);
    if (crksbs(&replace, pattern, &plen, " ", &one, tab, &len, name, &out_len, nullptr, &e, plen, 1,
               std::size_t(len), sizeof name) ||
        e != 0)
        return exit_failure(kStringRoutine);
    char var_name[2 + 100], value[2 + 2048];
    if (dbc2vf(var_name, name, ier_, sizeof var_name, sizeof name)) return exit_failure(*ier_);
    const int pool = 2;
    int own = 0;
    // A site without this variable has no default maturity. That is a normal result: the method
    // returns true with found still false, and the code in own is not passed on.
    if (dmparr(&pool, var_name, value, &own, sizeof var_name, sizeof value)) return true;  // no variable
    int at = 0;
    const int from = 1;
    if (dbc2fi(value, "0 ,", &from, &at, &own, sizeof value, 3) || own != 0 || at < 1) return true;  // no comma
    char part[2 + 2048], fixed[2048];
    // The default is the first entry of the comma-separated list. For OPEN,CLOSED the comma is at
    // position 5, so 4 characters are taken and the result is 'OPEN'. A value without a comma
    // gives no default.
    const int count = at - 1;
    if (dbc2el(part, value, &from, &count, &own, sizeof part, sizeof value) || own != 0 ||
        dbc2fv(fixed, part, &own, sizeof fixed, sizeof part) || own != 0)
        return exit_failure(own != 0 ? own : kStringRoutine);
    // An entry has at most 16 characters after stripping, so with its apostrophes it fills at most
    // 18 of the 34 in text.
    char stripped[16];
    const int fl = int(sizeof fixed);
    int m = int(sizeof stripped);
    if (crksup(&strip, fixed, &fl, stripped, &m, &e, sizeof fixed, sizeof stripped) || e != 0)
        return exit_failure(kStringRoutine);
    std::memset(text, ' ', 34);
    text[0] = '\'';
    std::memcpy(text + 1, stripped, std::size_t(m));
    text[m + 1] = '\'';
    // The default goes into the statement as a literal: one that is none is left out.
    *found = value_ok((std::string(text, 34) + std::string(kValue - 34, ' ')).data(), &own);
    if (!*found) guerjo();
    return true;
}

// Puts the catalogue row together: the writer's own columns first, then the caller's attributes,
// and $COMPID last through close_insert. The array passed in says for each optional column whether
// it takes part, with 1 meaning yes.
bool ModelStatements::catalogue_insert(const int* catalogue) {
    if (!open_insert(ctlgtab_)) return false;
    const auto cat = [&](int k) { return catalogue[k] == 1; };  // C_CREATE, C_CREATE_USER, C_LASTMOD,
    // C_LASTMOD_USER, C_VERSION, C_RESPONSIBLE, C_MATURITY
    if (!has_attribute(1, ncat_, "C_RESPONSIBLE") && cat(5) && !pair_in("C_RESPONSIBLE", "USER", 4)) return false;
    if (cat(0) && !pair_in("C_CREATE", "CURRENT TIMESTAMP", 17)) return false;
    if (cat(1) && !pair_in("C_CREATE_USER", "USER", 4)) return false;
    if (!has_attribute(1, ncat_, "C_LASTMOD") && !pair_in("C_LASTMOD", "CURRENT TIMESTAMP", 17)) return false;
    if (cat(3) && !pair_in("C_LASTMOD_USER", "USER", 4)) return false;
    if (cat(4) && !pair_in("C_VERSION", "1", 1)) return false;
    if (!pair_in("$COID", call->coid_hex, kLiteral)) return false;
    if (cat(6)) {
        char text[34];
        bool found = false;
        if (!maturity_default(ctlgtab_, text, &found)) return false;
        if (found && !pair_in("C_MATURITY", text, 34)) return false;
    }
    for (int i = 1; i <= ncat_; ++i) {
        // The attribute that supplied $COID is passed over because that column has already been
        // added from coid_hex. With coid_given at 0 or -1 no index matches. $COMPID is left to
        // close_insert.
        if (i == call->coid_given || same_name({col(i), kName}, "$COMPID")) continue;
        if (!pair_in({col(i), kName}, val(i), kValue)) return false;
    }
    char null_hex[kLiteral];
    // The catalogue row takes as $COMPID the identifier made of eight '0' characters, and not the
    // model's own. These are characters and not zero bytes.
    dbchhx("00000000", null_hex, kId, kLiteral);
    return close_insert(null_hex);
}

// The storage place through the symbolic variable the statement names: the value is then not cut.
bool ModelStatements::place_variable(const ModelCall& c) {
    char name[48], value[2 + 256];
    std::memset(name, ' ', sizeof name);
    // The length counts the 22 characters of the name without the ampersand. The ampersand belongs
    // to the reference in the statement, which is written &$VALUE_CLASTREPOSITORY.
    host::store_be16(name, 22);
    std::memcpy(name + 2, "$VALUE_CLASTREPOSITORY", 22);
    // The value includes both apostrophes, so the place 'ABC' with place_len 4 gives 5 characters.
    // At most 254 are taken.
    const int n = std::min(c.place_len + 1, 254);
    host::store_be16(value, std::uint16_t(n));
    std::memcpy(value + 2, c.place_full, std::size_t(n));
    // A place cut to the variable's room keeps its closing apostrophe, or the statement that
    // names the variable would run on inside the literal.
    if (n < c.place_len + 1) value[2 + n - 1] = '\'';
    const int pool = 2;
    if (dmparw(&pool, name, value, ier_, sizeof name, 2 + std::size_t(n))) return built();
    return true;
}

// Puts the row of a new model together. The order matters in two places: the attributes come after
// the writer's own columns, and close_insert adds $COMPID at the end.
bool ModelStatements::model_insert(const ModelCall& c) {
    if (!open_insert(modtab_)) return false;
    int own = 0;
    // An error in reading the setting counts as "no", and the place then goes in as the literal of
    // at most 84 characters.
    const bool by_variable = declared_logical("VLKQLMA.UPDATE.C_LAST_REPOSITORY", &own) == 1;
    if (by_variable) {
        char v[128];
        host::copy_out("&$VALUE_CLASTREPOSITORY", v, sizeof v);
        if (!place_variable(c) || !pair_in("C_LAST_REPOSITORY", v, sizeof v)) return false;
    } else if (!pair_in("C_LAST_REPOSITORY", c.place_value, sizeof c.place_value)) {
        return false;
    }
    const int from = ncat_ + 1, to = ncat_ + nmod_;
    if (!pair_in("C_COMPNAME_DATA", "'$EXT_LF'", 9)) return false;
    if (!has_attribute(from, to, "C_RESPONSIBLE") && !pair_in("C_RESPONSIBLE", "USER", 4)) return false;
    if (!pair_in("C_CREATE", "CURRENT TIMESTAMP", 17) || !pair_in("C_CREATE_USER", "USER", 4)) return false;
    if (!has_attribute(from, to, "C_LASTMOD") && !pair_in("C_LASTMOD", "CURRENT TIMESTAMP", 17)) return false;
    // A new row starts at version 1, and model_update adds 1 on each later write. C_COMPID_DATA
    // gets newid_hex, the identifier that dmgiwm puts in the write context for a new row, so the
    // row points at the data about to be written.
    if (!pair_in("C_LASTMOD_USER", "USER", 4) || !pair_in("C_VERSION", "1", 1) ||
        !pair_in("$COID", c.coid_hex, kLiteral) || !pair_in("C_COMPID_DATA", c.newid_hex, kLiteral) ||
        !pair_in("C_SOFT_VER", c.soft_version, sizeof c.soft_version) ||
        !pair_in("C_INTFORM", c.int_format, sizeof c.int_format))
        return false;
    char text[34];
    bool found = false;
    if (!maturity_default(modtab_, text, &found)) return false;
    if (found && !pair_in("C_MATURITY", text, 34)) return false;
    // The product version of the partial assembly, when versions are kept there.
    int mode4 = 0;
    const int four = 4, zero = 0;
    if (giarea("CSB_IDEN", &four, &zero, &mode4, &own, 8) == 0 && own == 0) {
        char p1[8], p2[8], t20[20], current[8];
        if (csbrpal(p1, p2, t20, current, ier_, 8, 8, 20, 8)) return false;
        // The area holds the number as a big-endian word, so it has to be converted before it is
        // compared.
        if (host::load_be32(reinterpret_cast<unsigned char*>(&mode4)) == 2) {
            const int len = 10, three = 3;
            char value[3];
            int indicator = 0;
            if (csbrdec("VERSIONING      ", &len, &three, value, &indicator, ier_, 16, 3)) return false;
            if (same_name({value, 3}, "YES")) {
                // The version comes from csbrpal and not from the caller's attributes, so it has
                // not been through the value test in dmgiwm and is tested here. Eight characters
                // and two apostrophes make the 10 passed on.
                char v[10];
                v[0] = '\'';
                std::memcpy(v + 1, current, 8);
                v[9] = '\'';
                if (!value_ok((std::string(v, 10) + std::string(kValue - 10, ' ')).data(), ier_)) return false;
                if (!pair_in("$PRODUCT_VERSION", v, sizeof v)) return false;
            }
        }
    } else {
        guerjo();
    }
    static constexpr std::string_view kBox[6] = {"C_XMIN", "C_XMAX", "C_YMIN", "C_YMAX", "C_ZMIN", "C_ZMAX"};
    // The names in kBox have to stay in the order in which box_text is filled, since only the
    // index ties them together. An empty box is stored as NULL in all six columns and not as
    // zeros.
    if (c.has_box && c.lock)
        for (int k = 0; k < 6; ++k)
            if (c.empty_box ? !pair_in(kBox[k], "NULL", 4) : !pair_in(kBox[k], c.box_text[k], 14)) return false;
    if (c.has_box && !pair_in("C_SIZE", c.size_text, sizeof c.size_text)) return false;
    for (int i = from; i <= to; ++i) {
        // When a model becomes a new version its compid is replaced, but compid_given keeps its
        // index. The attribute that named the replaced row is therefore still left out here, and
        // the new identifier comes from compid_hex. $COID has already been added above.
        if (i == c.compid_given || same_name({col(i), kName}, "$COID")) continue;
        if (!pair_in({col(i), kName}, val(i), kValue)) return false;
    }
    return close_insert(c.compid_hex);
}

// Puts the UPDATE of an existing row together. queued tells dmgiwm whether there is a statement at
// all, because a true result alone does not say so.
bool ModelStatements::model_update(const ModelCall& c, bool* queued) {
    *queued = false;
    {
        static constexpr std::string_view kKey = "VLKQLMA.VELKA_MODEL.UPDATE_C_ATT";
        const int key_len = int(kKey.size()), cap = 32;
        char value[64];
        host::pad(value, sizeof value);
        int len = 0, own = 0;
        if (g7aquv(kKey.data(), &key_len, "STRING", value, &cap, &len, &own, kKey.size(), 6, sizeof value) == 0 &&
            own == 0 && same_name({value, sizeof value}, "NO")) {
            std::fputs(" QLMA Warning: no C_ attributes update\n", stdout);
            std::fflush(stdout);
            *ier_ = 0;
            // With the setting at NO the whole UPDATE is left out, the caller's attributes
            // included. queued stays false so that dmgiwm queues nothing. Otherwise the text still
            // in dmcord, which can be the catalogue insert, would be queued a second time.
            return true;
        }
        if (own != 0) guerjo();
    }
    ModelWork& w = model_work();
    // The same area serves as input and output: the opening of the statement is laid out in it,
    // copied to the working text by open, and overwritten by close with the finished statement.
    char* fixed = pdsql::areas().dmcord;
    std::memset(fixed, ' ', kText);
    // The prefix has 15 characters and the table name 18, so " SET " begins at 33.
    std::memcpy(fixed, "UPDATE &$VIEWU_", 15);
    std::memcpy(fixed + 15, modtab_, kName);
    std::memcpy(fixed + 33, " SET ", 5);
    Text t(w.var, sizeof w.var, ier_);
    if (!t.open(fixed, kText)) return built();
    int own = 0;
    const bool by_variable = declared_logical("VLKQLMA.UPDATE.C_LAST_REPOSITORY", &own) == 1;
    if (by_variable) {
        if (!t.constant("  C_LAST_REPOSITORY=&$VALUE_CLASTREPOSITORY") || !place_variable(c)) return built();
    } else if (!t.constant("  C_LAST_REPOSITORY=") || !t.piece(c.place_value, sizeof c.place_value)) {
        return built();
    }
    if (!t.constant(",") || !t.constant("C_COMPNAME_DATA=") || !t.constant("'$EXT_LF'") || !t.constant(","))
        return built();
    const int from = ncat_ + 1, to = ncat_ + nmod_;
    // A model write to a table whose name begins with DOC does not set C_LASTMOD. For the other
    // cases it is set unless the caller gives it as an attribute.
    const bool document_table = same_name({kind_, 8}, "WRTMODEL") && std::memcmp(modtab_, "DOC", 3) == 0;
    if (!has_attribute(from, to, "C_LASTMOD") && !document_table && !t.constant("C_LASTMOD=CURRENT TIMESTAMP,"))
        return built();
    if (!t.constant("C_LASTMOD_USER=USER,") || !t.constant("C_INTFORM=") ||
        !t.piece(c.int_format, sizeof c.int_format) || !t.constant(",") || !t.constant("C_SOFT_VER=") ||
        !t.piece(c.soft_version, sizeof c.soft_version) || !t.constant(",") || !t.constant("C_VERSION=C_VERSION+1,"))
        return built();
    static constexpr std::string_view kBox[6] = {"C_XMIN=", "C_XMAX=", "C_YMIN=", "C_YMAX=", "C_ZMIN=", "C_ZMAX="};
    if (c.has_box) {
        if (c.lock)
            for (int k = 0; k < 6; ++k)
                if (!t.constant(kBox[k]) || !(c.empty_box ? t.constant("NULL") : t.piece(c.box_text[k], 14)) ||
                    !t.constant(","))
                    return built();
        if (!t.constant("C_SIZE=") || !t.piece(c.size_text, sizeof c.size_text) || !t.constant(",")) return built();
    }
    // Each attribute ends in a comma. That works because C_COMPID_DATA follows unconditionally and
    // closes the list before WHERE.
    for (int i = from; i <= to; ++i)
        if (!t.piece(col(i), kName) || !t.constant("=") || !t.piece(val(i), kValue) || !t.constant(","))
            return built();
    // When the previous data stay as a backup, dmgiwm has already put the new identifier in
    // dataid_hex, so this assignment moves the row to the new data. Without a backup it names the
    // identifier passed in.
    if (!t.constant("C_COMPID_DATA=") || !t.piece(c.dataid_hex, kLiteral) || !t.constant(" WHERE $COID=") ||
        !t.piece(c.coid_hex, kLiteral) || !t.constant(" AND $COMPID=") || !t.piece(c.compid_hex, kLiteral) ||
        !t.close(fixed))
        return built();
    *queued = true;
    return true;
}

// Removes the data record that this write replaces. dmgiwm calls it only when no backup is kept,
// so dataid_hex still holds the identifier that the caller passed.
bool ModelStatements::data_deletion(const ModelCall& c) {
    ModelWork& w = model_work();
    char* fixed = pdsql::areas().dmcord;
    std::memset(fixed, ' ', kText);
    std::memcpy(fixed, "DELETE FROM ", 12);
    Text t(w.var, sizeof w.var, ier_);
    // The blank after FROM is among the trailing blanks that open drops, so the next piece brings
    // its own. The table name starts at position 9 of datatab, after an 8-character qualifier and
    // a separator.
    if (!t.open(fixed, kText) || !t.constant(" &$VIEWD_") || !t.piece(datatab_ + 9, kName) ||
        !t.constant(" WHERE $COID=") || !t.piece(c.coid_hex, kLiteral) || !t.constant(" AND $COMPID=") ||
        !t.piece(c.dataid_hex, kLiteral) || !t.close(fixed))
        return built();
    return true;
}

// The statement's first 480 characters on standard output, 60 to a line.
bool print_queued_statement(int* ier) {
    const char* s = pdsql::areas().dmcord;
    // A blank area means there is nothing to show, and that is not an error.
    if (host::rtrim({s, kText}).empty()) return true;
    for (int at = 0; at < 480;) {
        char piece[60];
        const int n = 60;
        int moved = 0, e = 0;
        // The copy may move fewer than 60 characters, so the loop advances by what was moved. A
        // count of zero has to end in an error, or the loop would not finish.
        if (crkcop(s + at, &n, piece, &moved, &e, kText - std::size_t(at), sizeof piece) || e != 0 || moved <= 0) {
            *ier = host::post_error(kBadString, {host::rtrim({s, 80})}, {*ier});
            return false;
        }
        std::printf(" %.*s\n", moved, piece);
        at += moved;
    }
    std::fflush(stdout);
    return true;
}

// dmgiwm prints this for the kinds WRTMODEL and WRTDOCUM when no backup is kept and the metadata
// setting is not 1. It appears for a new row as well, although no record is deleted then.
void warn_no_metadata() {
    const std::string stars(55, '*');
    std::printf(" %s\n * WARNING * WARNING * WARNING * WARNING * WARNING\n %s\n"
                " * VLKQLMA.STORAGE.LF_METADATA SHOULD BE EQUAL TO TRUE\n %s\n",
                stars.c_str(), stars.c_str(), stars.c_str());
    std::fflush(stdout);
}

// Words count from 1 within the context and are 4 bytes long. The address is worked out afresh on
// each call. cell() in dmgiwm counts in pairs of words, so cell(4) begins at word 8 and cell(5) 8
// bytes further on.
unsigned char* context_word(const pdqry::WriteQueue& q, int w) {
    return host::ensor().bytes().data() + std::size_t(q.first_word() + w - 1) * 4;
}

}  // namespace

namespace pdqry {

// Read again on the next write (tests).
void forget_model_backup() { model_writer_state().first = true; }

}  // namespace pdqry

extern "C" {

// Prepares one model write and returns 0, or 1 with ier set. flags[0] at 1 asks for a catalogue
// row, and flags[1] other than 0 for a new model row. Several arguments are also results: coid and
// compid receive generated identifiers, dataid a new one when a backup is kept, flags[1] the
// version decision, owner8 a default, and a nickname in vals is rewritten. The checks come before
// the context is opened, and the statements are queued last.
int dmgiwm(const char* kind, const int* volkey, const int* ia, const char* text8, const int* ncat, const int* nmod,
           const char* cols, char* vals, const char* env, const char* ctlgtab, const char* modtab, const char* store,
           const char* place, int* flags, const char* datatab, char* dataid, const int* nseq, char* owner8,
           char* coid, char* compid, int* ier, std::size_t, std::size_t, std::size_t, std::size_t, std::size_t,
           std::size_t, std::size_t, std::size_t, std::size_t, std::size_t, std::size_t, std::size_t, std::size_t,
           std::size_t) {
    static host::dmtrace::Block block = host::dmtrace::block("DMGIWM");
    pdsql::Areas& a = pdsql::areas();
    ModelWriterState& p = model_writer_state();
    // The setting is read once and then shared through pdqry. An error in reading it leaves the
    // backup off and does not stop the write.
    if (p.first) {
        *ier = 0;
        p.first = false;
        int own = 0;
        pdqry::set_model_backup(declared_logical("VLKQLMA.BACKUP.VELKA_MODEL", &own) == 1);
        if (own != 0) guerjo();
    }
    pdqry::keep_last_write({modtab, kName}, {kind, 8});
    *ier = 0;
    ModelCall c{};
    ModelStatements w(kind, ncat, nmod, cols, vals, ctlgtab, modtab, datatab, ier);
    w.call = &c;
    bool context_open = false;
    const auto failed = [&] {
        // A queue left half-built would run as if it were the write: it goes with the failure.
        if (context_open) {
            // Freeing the context reports into a code of its own, so that ier still carries the
            // error that made the write fail.
            int e = 0;
            envfre(pdqry::kWriteContextName, &e, 8);
        }
        if (block.level > 0) dmtfini(ier);
        return 1;
    };
    // The way out for a failed builder. It picks between the full failure exit and one that frees
    // the context without the trace call.
    const auto not_built = [&] {
        if (w.failure_exit()) return failed();
        if (context_open) {
            int e = 0;
            envfre(pdqry::kWriteContextName, &e, 8);
        }
        return 1;
    };

    // With both counts at most 8,388,607 their sum fits an int. Nothing has been opened at this
    // point, so a plain return is enough.
    if (*ncat < 0 || *nmod < 0 || *ncat > 0x7fffff || *nmod > 0x7fffff)
        return *ier = host::post_error(kBadCountsModelWriter), 1;
    const int n = *ncat + *nmod;
    c.coid_given = std::memcmp(coid, kNoIdentifier, kId) == 0 ? 0 : -1;
    c.compid_given = std::memcmp(compid, kNoIdentifier, kId) == 0 ? 0 : -1;
    // Identifiers given as attributes: the first one of its name counts.
    const auto from_attribute = [&](int lo, int hi, std::string_view name, char* id, int& given) {
        // An identifier passed by the caller wins over an attribute of the same name.
        if (given != 0) return true;
        for (int i = lo; i <= hi; ++i) {
            if (!same_name({w.col(i), kName}, name)) continue;
            given = i;
            char literal[kLiteral];
            const char* v = w.val(i);
            // The attribute may be written X'0123456789ABCDEF' or without the X. In the second
            // form the X is put in front, so both become 19 characters with apostrophes at
            // positions 1 and 18. Anything that does not fit this shape is refused before it is
            // used as an identifier.
            if (v[0] == 'X') {
                std::memcpy(literal, v, kLiteral);
            } else {
                literal[0] = 'X';
                std::memcpy(literal + 1, v, kLiteral - 1);
            }
            if (literal[1] != '\'' || literal[18] != '\'' || dbhxch(literal, id, kLiteral, kId) != 0) {
                *ier = host::post_error(kBadString, {host::rtrim({v, 40})});
                return false;
            }
            return true;
        }
        return true;
    };
    // $COID is looked for among the catalogue attributes and $COMPID among the model attributes.
    // This has to come before the version decision, which looks the model up by both.
    if (!from_attribute(1, *ncat, "$COID", coid, c.coid_given) ||
        !from_attribute(*ncat + 1, n, "$COMPID", compid, c.compid_given))
        return 1;

    const int cls = host::dmtrace::kClass;
    dmtqry(&cls, &block);
    if (block.level > 0) dmtdebu();

    // The names that go into the statements, and every value, as the header says.
    char tables[3][kName];
    host::copy_out({env, kEnv}, tables[0], kName);
    std::memcpy(tables[1], modtab, kName);
    std::memcpy(tables[2], ctlgtab, kName);
    // The catalogue table is tested only if a catalogue row was asked for, since its name goes
    // into no statement otherwise.
    for (int k = 0; k < 3; ++k)
        if ((k != 2 || flags[0] == 1) && !pdqry::name_ok(tables[k], ier)) return failed();
    for (int i = 1; i <= n; ++i)
        if (!pdqry::name_ok(w.col(i), ier)) return failed();
    // The storage place goes between apostrophes, in the statement or through its variable.
    if (host::rtrim({place, kPlace}).find('\'') != std::string_view::npos) {
        *ier = host::post_error(kBadString, {host::rtrim({place, 80})});
        return failed();
    }

    // Bounding volume.
    {
        char mark[8];
        host::pad(mark, sizeof mark);
        const int eight = 8, zero = 0;
        int own = 0;
        giarea("DMCDBE", &eight, &zero, mark, &own, 6);
        int type = 0, length = 0;
        // C_XMIN stands for all the box and size columns. A table without it is written without
        // them, and the error from the lookup is dropped because its absence is an ordinary case.
        const bool no_column = dmbde3(env, modtab, "C_XMIN            ", &type, &length, ier, kEnv, kName, 6) != 0;
        if (std::memcmp(mark, "DBEXP   ", 8) == 0) {
            *ier = 0;
        } else if (no_column || *ier != 0) {
            guerjo();
            *ier = 0;
        } else {
            c.has_box = true;
            const int mode = 2, name_len = 16;
            int len = 0, e = 0;
            char lock[4];
            host::pad(lock, sizeof lock);
            // A failed read leaves the value of an earlier write in force, or the initial blanks,
            // which mean that the box is not written.
            if (cfsenv(&mode, "VLKCSB_DBMS_LOCK", &name_len, lock, &len, &e, 16, 4) == 0 && e == 0)
                std::memcpy(p.lock, lock, 4);
            else
                guerjo();
            c.lock = std::memcmp(p.lock, "YES", 3) == 0;
            if (c.lock) {
                int empty = 0;
                double box[6] = {};
                if (csbrefv(volkey, &empty, box, ier)) return failed();
                c.empty_box = empty != 0;
                for (int k = 0; k < 6; ++k) {
                    // Width 12 and two blanks give the 14 characters that box_text holds for each
                    // limit.
                    const std::string t = exponential_text(c.empty_box ? 0.0 : box[k], 5, 12) + "  ";
                    std::memcpy(c.box_text[k], t.data(), 14);
                }
            }
            int flag = 0;
            double size = 0;
            if (csbreft(volkey, &flag, &size, ier)) return failed();
            const std::string t = exponential_text(size, 12, 19);
            host::copy_out(t, c.size_text, sizeof c.size_text);
        }
    }

    // Version decision: in a partial assembly that keeps versions, a model of which other
    // versions are stored is written as a new row.
    c.traced = block.level > 0;
    {
        int mode4 = 0, own = 0;
        const int four = 4, zero = 0;
        if (giarea("CSB_IDEN", &four, &zero, &mode4, &own, 8) != 0 || own != 0) {
            guerjo();
            *ier = 0;
        } else {
            gdidwr(compid, kId);
            // Runs at most once: it is a loop so that break can leave the decision early, with the
            // model then written in place. It is passed over if the caller has already asked for a
            // new row.
            while (flags[1] == 0) {
                char t1[8], t2[8], t3[8];
                if (gdgtp1(env, coid, t1, t2, t3, ier, kEnv, kId, 8, 8, 8)) {
                    // An object without a type is not a failure here. Its type is taken as blank,
                    // which ends the decision at the next test.
                    if (*ier != kNoType) return failed();
                    guerjo();
                    *ier = 0;
                    host::pad(t1, 8);
                }
                if (std::memcmp(t1, "PARTUI  ", 8) != 0) break;
                const int len = 10, three = 3;
                char versioning[3];
                int indicator = 0;
                if (csbrdec("VERSIONING      ", &len, &three, versioning, &indicator, ier, 16, 3)) return failed();
                if (!same_name({versioning, 3}, "YES")) break;
                char p1[8], p2[8], t20[20], current[8];
                if (csbrpal(p1, p2, t20, current, ier, 8, 8, 20, 8)) return failed();
                // The assembly found for the object has to be the current one in both of its
                // parts. A mismatch stops the write before anything is queued.
                if (std::memcmp(p1, t2, 8) != 0 || std::memcmp(p2, t3, 8) != 0) {
                    *ier = host::post_error(kOtherAssembly);
                    return failed();
                }
                char q[8], id[8];
                int end = 0;
                if (gdmoq0(p1, p2, current, compid, "VERSIONS", ";", q, &a.dmcer1, 8, 8, 8, 8, 8, 1, 8, 4)) {
                    dmbver(&a.dmcer1, ier);
                    return failed();
                }
                // Once the query is open, each way out, by error or at the end, has to go through
                // gdmoq2.
                if (gdmoq1(q, id, &end, &a.dmcer1, 8, 8, 4)) {
                    dmbver(&a.dmcer1, ier);
                    gdmoq2(q, &a.dmcer1, 8, 4);
                    return failed();
                }
                bool current_seen = false, others = false;
                while (end != 1) {
                    (std::memcmp(id, current, 8) == 0 ? current_seen : others) = true;
                    // The decision below depends on others alone. If V1 and V2 are stored and V2
                    // is current, V1 sets others and a new row follows. If only V2 is stored,
                    // others stays false and the row is updated.
                    if (current_seen && others) break;
                    if (gdmoq1(q, id, &end, &a.dmcer1, 8, 8, 4)) {
                        dmbver(&a.dmcer1, ier);
                        gdmoq2(q, &a.dmcer1, 8, 4);
                        return failed();
                    }
                }
                if (gdmoq2(q, &a.dmcer1, 8, 4)) {
                    dmbver(&a.dmcer1, ier);
                    return failed();
                }
                if (others) {
                    // A new row of its own: it gets a new identifier below, not one of blanks;
                    // an attribute that named the replaced row still stays out of the insert.
                    flags[1] = 1;
                    std::memcpy(compid, kNoIdentifier, kId);
                    c.new_version = true;
                }
                break;
            }
        }
    }

    // Model attributes: the nickname normalised, the responsible tested.
    bool responsible = false;
    // Rewrites nicknames in place, so it has to run before the value test that follows and before
    // the statements are built.
    for (int i = *ncat + 1; i <= n; ++i) {
        char* v = w.val(i);
        if (same_name({w.col(i), kName}, "C_NICKNAME") && std::memcmp(v, "NULL", 4) != 0) {
            char n1[82], n2[80];
            host::pad(n1, sizeof n1);
            host::pad(n2, sizeof n2);
            const int mode = 2, in = 82;
            int len = 82, e = 0;
            if (crksup(&mode, v, &in, n1, &len, &e, kValue, sizeof n1) || e != 0) {
                *ier = kStringRoutine;
                return failed();
            }
            // For 'ABC' len is 5, counting the apostrophes. The text starts at n1 + 1 and its last
            // character has index 2 there, which is len - 3. The 3 characters that go back are len
            // - 2, so the nickname keeps its length and gets new apostrophes.
            const int last = std::max(len - 3, 0), cap = 80;
            *ier = cmbrcmd(n1 + 1, n2, &last, &cap, sizeof n1 - 1, sizeof n2);
            const std::size_t keep = std::size_t(std::min(std::max(len - 2, 0), 80));
            char out[kValue];
            std::memset(out, ' ', kValue);
            out[0] = '\'';
            std::memcpy(out + 1, n2, keep);
            out[keep + 1] = '\'';
            std::memcpy(v, out, kValue);
        } else if (same_name({w.col(i), kName}, "C_RESPONSIBLE")) {
            responsible = true;
            const int mode = 2, ten = 10;
            char out[10];
            int len = 10, e = 0, cls2 = 0, sig = 0;
            if (crksup(&mode, v, &ten, out, &len, &e, kValue, sizeof out) || e != 0 ||
                host::text_refused(v, 10, &e)) {
                *ier = kStringRoutine;
                return failed();
            }
            (void)cls2;
            (void)sig;
        }
    }
    // Runs after the nicknames are rewritten, so that what is tested is what goes into the
    // statements.
    for (int i = 1; i <= n; ++i)
        if (!pdqry::value_ok(w.val(i), ier)) return failed();
    // Has to follow the version decision, which may have set flags[1] to 1.
    if (flags[1] == 1 && !responsible) std::memcpy(owner8, "0USER   ", 8);

    // Identifiers.
    c.new_row = flags[1] != 0;
    // Identifiers are generated where none was given. compid is also replaced for a new version,
    // even if one was given. newid is made on each call, for the data of a new row or for data
    // written beside a backup.
    if (c.coid_given == 0) dmsysi(coid, kId);
    if (c.compid_given == 0 || c.new_version) dmsysi(compid, kId);
    dmsysi(c.newid, kId);
    // Made after the identifiers are final, because the statements use only these literals.
    dbchhx(coid, c.coid_hex, kId, kLiteral);
    dbchhx(compid, c.compid_hex, kId, kLiteral);
    dbchhx(dataid, c.dataid_hex, kId, kLiteral);
    dbchhx(c.newid, c.newid_hex, kId, kLiteral);

    // The write context and its description.
    pdqry::WriteQueue q;
    // From here on a failure has to free the context, which is why context_open is set right
    // after.
    if (pdqry::open_write_context({kind, 8}, q, ier)) return failed();
    context_open = true;
    const auto word = [&](int wd, std::int32_t v) { host::store_be32(context_word(q, wd), std::uint32_t(v)); };
    const auto cell = [&](int cl) { return reinterpret_cast<char*>(context_word(q, 2 * cl)); };
    word(4, *volkey);
    word(5, std::memcmp(store, "B       ", 8) == 0 ? 1 : 0);
    word(6, c.new_row ? 0 : 1);
    word(7, c.new_row ? 0 : 1);
    std::memcpy(cell(4), coid, kId);
    std::memcpy(cell(5), compid, kId);
    // The old identifier is handed over as the backup before dataid is overwritten, and the order
    // must stay so. The literal changes with it, so that the UPDATE and the context name the same
    // data record.
    if (!c.new_row && pdqry::model_backup()) {
        // The new data go under a new identifier; the previous record stays as the backup.
        pdqry::keep_backup_id(dataid);
        std::memcpy(dataid, c.newid, kId);
        std::memcpy(c.dataid_hex, c.newid_hex, kLiteral);
    }
    // The same identifier as the one the model row gets in C_COMPID_DATA. If the two differed, the
    // row would not lead to its data.
    std::memcpy(cell(6), c.new_row ? c.newid : dataid, kId);
    std::memcpy(cell(7), owner8, kId);
    {
        char access[kQualified];
        host::pad(access, sizeof access);
        std::memcpy(access, env, kEnv);
        // The qualifier takes positions 0 to 7, the period position 8, and the name starts at 9.
        // The name is the one both model statements put in C_COMPNAME_DATA.
        access[8] = '.';
        std::memcpy(access + 9, "$EXT_LF", 7);
        const int len = int(kQualified);
        int moved = 0, e = 0;
        if (crkcop(access, &len, cell(8), &moved, &e, kQualified, kQualified) || e != 0) {
            *ier = kStringRoutine;
            return failed();
        }
        if (moved == 0) {
            *ier = host::post_error(kBadString, {std::string_view(access, kQualified)}, {*ier});
            return failed();
        }
    }
    word(24, ia[0]);
    word(26, std::int32_t(std::uint32_t(*nseq) + 1u));  // the host's integers wrap
    word(27, ia[2]);
    std::memcpy(cell(14), text8, 8);

    // Storage access.
    {
        char method[8], data[256];
        int length = 0;
        if (dmgmac(place, coid, compid, env, modtab, method, &length, data, ier, kPlace, kId, kId, kEnv, kName, 8,
                   sizeof data))
            return failed();
        std::memcpy(cell(17), method, 8);
        word(36, length);
        std::memcpy(cell(19), data, sizeof data);
    }
    word(pdqry::kCountWord, 0);
    // The statement area is cleared before the first statement is built, so no text from an
    // earlier use is left in it.
    std::memset(a.dmcord, ' ', kText);
    if (!storage_place_texts(place, c)) {
        *ier = kStringRoutine;
        return failed();
    }

    // True means success here, the opposite of the routines it calls on. With the trace on, the
    // statement is printed once it is queued.
    const auto queue = [&] {
        if (pdqry::queue_statement(q, ier)) return false;
        return !c.traced || print_queued_statement(ier);
    };
    if (flags[0] == 1) {
        int catalogue[7];
        // Finds out which of the seven optional columns the insert may name.
        if (dmgqca(ctlgtab, catalogue, &a.dmcer1, ier, kName)) {
            dmbver(&a.dmcer1, ier);
            return failed();
        }
        if (!w.catalogue_insert(catalogue)) return not_built();
        if (!queue()) return failed();
    }
    // Has to come before the insert or the update, since both write int_format and soft_version
    // into the model row.
    dmgcat(c.int_format, c.soft_version, ier, sizeof c.int_format, sizeof c.soft_version);
    if (c.new_row) {
        if (!w.model_insert(c)) return not_built();
        if (!queue()) return failed();
    } else {
        bool queued = false;
        if (!w.model_update(c, &queued)) return not_built();
        if (queued && !queue()) return failed();
    }

    // The previous data record goes unless it stays as the backup or the site keeps data records.
    *ier = 0;
    // With the backup on, the old record stays for any kind of write. For WRTMODEL and WRTDOCUM
    // the site's setting decides, and for other kinds the record goes. A new row replaces no
    // record, so nothing is deleted for it.
    bool keep = false;
    if (pdqry::model_backup()) {
        keep = true;
    } else if (same_name({kind, 8}, "WRTMODEL") || same_name({kind, 8}, "WRTDOCUM")) {
        int own = 0;
        keep = declared_logical("VLKQLMA.STORAGE.LF_METADATA", &own) == 1;
        if (own != 0) guerjo();
        *ier = 0;
        if (!keep) warn_no_metadata();
    }
    if (!keep && !c.new_row) {
        // The two parts of datatab are tested here and not with the other names, because they go
        // into a statement only on this path.
        char data_env[kName];
        host::copy_out({datatab, kEnv}, data_env, kName);
        if (!pdqry::name_ok(data_env, ier) || !pdqry::name_ok(datatab + 9, ier)) return failed();
        if (dmgcvu(datatab, datatab + 9, "D", ier, kEnv, kName, 1) == 1) return failed();
        // Queued after the UPDATE, so the deletion is the last statement of the write.
        if (!w.data_deletion(c)) return not_built();
        if (!queue()) return failed();
    }
    if (block.level > 0) dmtfok();
    return 0;
}

}  // extern "C"
