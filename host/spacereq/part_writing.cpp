// The host's part writing as the space-request application uses it.
#include "host/spacereq/part_writing.h"

#include "host/callconv.h"
#include "host/dmhost/storage_references.h"
#include "host/errors/errors.h"
#include "host/journal/journal.h"
#include "host/spacereq/bindings.h"
#include "host/dbdriver/dbca.h"

namespace host::spacereq {
namespace {

constexpr int kRefusedName = 16410;
// Host models that replace session models are numbered from here, apart from those tests make.
constexpr int kFirstReplacement = 900000;

// Everything the services remember between calls: active and flag are what ldmqmo answers, next is
// the number the next replacement model takes, and writes lists the accepted calls in order.
struct Writing {
    int active = 0, flag = 0, next = kFirstReplacement;
    std::vector<PartWrite> writes;
};
Writing& writing() {
    static Writing s;
    return s;
}

PartWrite part_write(const char* routine, const char* coid, const char* compid, std::string_view env,
                 std::string_view table, std::string_view name) {
    // The identifiers are taken as exactly 8 bytes with an explicit length, since they are binary
    // and may hold zero bytes. The other texts keep their trailing blanks; write_part_row trims
    // them where it builds its statements.
    return PartWrite{routine, std::string(coid, 8), std::string(compid, 8), std::string(env), std::string(table),
                     std::string(name), 0, {}};
}

// The part's own row, replaced when one of its identifiers is there.
int write_part_row(const PartWrite& w, int* ier) {
    // Both names stand unquoted in the statements, so they must pass link_name before any text is
    // built from them.
    for (std::string_view n : {std::string_view(w.env), std::string_view(w.table)})
        if (!link_name(n)) return host::fail(ier, host::post_error(kRefusedName, {n}));
    // A NUL would end the statement text inside the literal: the old row would go, no new one come.
    if (w.name.find('\0') != std::string::npos) return host::fail(ier, host::post_error(kRefusedName, {w.name}));
    // With the blanks cut, environment "ENV1    " and table "PARTS   " give "ENV1.PARTS".
    const std::string table = std::string(host::rtrim(w.env)) + "." + std::string(host::rtrim(w.table));
    const std::string key = " WHERE $COID = " + link_hex(w.coid.data()) + " AND $COMPID = " + link_hex(w.compid.data());
    qdb::Dbca pair[2]{};
    // The delete runs first, so a row with the same identifiers is replaced and not doubled. A
    // return of 1 ends the loop, so a failed delete means the insert is not tried. The error word
    // then gets the code from the first area of the pair, or 1 when that code is 0, so that a
    // failure is never reported as 0.
    for (const std::string& s : {"DELETE FROM " + table + key,
                                 "INSERT INTO " + table + " ($COID, $COMPID, S_PART_NUMBER) VALUES (" +
                                     link_hex(w.coid.data()) + ", " + link_hex(w.compid.data()) + ", " +
                                     link_literal(w.name) + ")"})
        if (dmexec(s.data(), pair, s.size()) == 1) return host::fail(ier, pair[0].dbcod != 0 ? int(pair[0].dbcod) : 1);
    // Reached only when neither statement returned 1, so part_writes shows no refused or failed
    // row.
    writing().writes.push_back(w);
    return host::succeed(ier);
}

// The session model's number names a new host model, stored as the object written (a model word
// of 0 names no model).
int replace_model(PartWrite w, int* model, int* ier) {
    // The caller's model word is only read, never changed: the session goes on using its number,
    // and the storage references lead from it to the replacement.
    const int number = *model;
    w.model = number;
    if (number > 0) {
        // The first replacement after a reset is 900000, the next 900001; a model word of 0 or
        // below uses up no number.
        const int replacement = writing().next++;
        host::storage_refs::set_number(number, replacement);
        // The reference joins the environment and table at their full widths, blanks included,
        // with the two 8-byte identifiers, so each piece keeps the position its width gives it.
        host::storage_refs::set_reference(replacement, 2, w.env + w.table + w.coid + w.compid);
    }
    // The call is recorded even when the model word names no model and nothing was replaced.
    writing().writes.push_back(std::move(w));
    return host::succeed(ier);
}

}  // namespace

void set_active_model(int model, int flag) {
    writing().active = model;
    writing().flag = flag;
}
const std::vector<PartWrite>& part_writes() { return writing().writes; }
// Starts the replacement numbers again from kFirstReplacement as well.
void reset_part_writing() { writing() = Writing{}; }

}  // namespace host::spacereq

namespace sr = host::spacereq;

extern "C" {

int ldmqmo(const int* mode, int* flag, int* model, int* ier) {
    *flag = *model = 0;
    if (int e = host::journal::enter("LDMQMO")) return host::fail(ier, e);
    // A mode other than 1 fails with error word 1, and both outputs stay 0.
    if (*mode != 1) return host::fail(ier, 1);
    *flag = sr::writing().flag;
    *model = sr::writing().active;
    return host::succeed(ier);
}

// The work area and the description are accepted but neither written to the row nor recorded.
int gdaprt(const int*, const char* coid, const char* compid, const char* env, const char* table, const char*,
           const char* name, int* ier, std::size_t, std::size_t, std::size_t env_len, std::size_t table_len,
           std::size_t, std::size_t name_len) {
    if (int e = host::journal::enter("GDAPRT")) return host::fail(ier, e);
    return sr::write_part_row(sr::part_write("GDAPRT", coid, compid, {env, env_len}, {table, table_len}, {name, name_len}),
                              ier);
}

int gdapr1(const int*, const char* coid, const char* compid, const char* env, const char* table,
           const double* placement, const char* name, int* ier, std::size_t, std::size_t, std::size_t env_len,
           std::size_t table_len, std::size_t name_len) {
    if (int e = host::journal::enter("GDAPR1")) return host::fail(ier, e);
    sr::PartWrite w = sr::part_write("GDAPR1", coid, compid, {env, env_len}, {table, table_len}, {name, name_len});
    // Reads 12 reals from the caller's array. They go into the record only; the row's insert does
    // not carry them.
    w.placement.assign(placement, placement + 12);
    return sr::write_part_row(w, ier);
}

int gdrpam(const int*, const char* coid, const char* compid, const char* env, const char* table, const int*,
           const char* name, int* model, int* ier, std::size_t, std::size_t, std::size_t env_len,
           std::size_t table_len, std::size_t name_len) {
    if (int e = host::journal::enter("GDRPAM")) return host::fail(ier, e);
    // No statement is built from the environment and table here, so they are not checked with
    // link_name as they are for gdaprt.
    return sr::replace_model(sr::part_write("GDRPAM", coid, compid, {env, env_len}, {table, table_len}, {name, name_len}), model,
                       ier);
}

int gdrpao(const int*, const char* coid, const char* compid, const char* env, const char* table, const int*,
           const char* name, const int*, int*, int* model, int* ier, std::size_t, std::size_t, std::size_t env_len,
           std::size_t table_len, std::size_t name_len) {
    if (int e = host::journal::enter("GDRPAO")) return host::fail(ier, e);
    // The mode is not looked at and the work field is not written; apart from the routine name
    // recorded, the effect is that of gdrpam.
    return sr::replace_model(sr::part_write("GDRPAO", coid, compid, {env, env_len}, {table, table_len}, {name, name_len}), model,
                       ier);
}

}  // extern "C"
