// The volume-update entries: the object of the call dispatched by its table, the model of a
// VELKA_MODEL row read into the session in the storage unit, and the ends (commit or roll back).
#include "spaceops/volume_update.h"

#include <cstring>
#include <iostream>

#include "host/arena/arena.h"
#include "host/callconv.h"
#include "host/dmhost/dmhost.h"
#include "host/errors/errors.h"
#include "host/lists/lists.h"
#include "host/mmsession/mmsession.h"
#include "host/model/model.h"
#include "host/model/routines.h"
#include "host/spacereq/spacereq.h"
#include "spaceops/spaceops.h"

namespace spaceops::volumes {

// Carries one volume update from an entry point to its commit or rollback. The three entries
// differ only in whether they bring a model or want a file name; they meet in body, which
// normalizes the names into a Body and picks the model case or the part case by table, other
// tables ending at once in success. Steps share that Body and a single set of static buffers, so
// each short statement overwrites the text and return codes of the one before, and codes must be
// read before the next statement runs.
Buffers& buffers() {
    static Buffers* b = host::arena_new<Buffers>("SPACEOPS volume buffers");
    return *b;
}

Pair& statement_pair() { return areas().dmcer1[1]; }

// The pair is cleared first so that the code returned belongs to this statement and not to an
// earlier one. The flag inside picks dbexc; the commit and the rollbacks pass false and go through
// dbexec.
int Body::run_short(const std::string& text, bool inside) {
    Buffers& u = buffers();
    put(u.statement, kShortLen, text);
    u.pair = Pair{};
    if (inside) dbexc(u.statement, &u.pair.secondary, &u.pair.primary, kShortLen);
    else dbexec(u.statement, &u.pair.secondary, &u.pair.primary, kShortLen);
    return primary_code();
}

int Body::verbose_line(const std::string& s) const {
    if (verbose) std::cout << s << '\n';
    return 0;
}

namespace {

void end_work(Body& b) {
    // Cleanup reports into its own status, so the error that led to a failing end is still in ier
    // when the caller gets it back. Zeroing the list number makes a second call do nothing.
    int own = 0;
    if (b.env_list) gusend(&b.env_list, &own);
    b.env_list = 0;
}

}  // namespace

int Body::succeed() {
    end_work(*this);
    run_short("COMMIT WORK ;", false);
    return trace->ok();
}

int Body::fail() {
    if (trace->level() > 0) dmtfini(ier);
    end_work(*this);
    run_short("ROLLBACK WORK ;", false);
    return 1;
}

// For failures of calls that report through the shared statement pair. The report must come before
// fail, whose rollback runs another statement.
int Body::statement_fail() {
    dmbver(&statement_pair(), ier);
    return fail();
}

int Body::host_fail() {
    char code[16];
    // The code is turned into text before gilerr is given the address of ier, so the message shows
    // the original number. It is right-aligned in eight places: 27 becomes six blanks and 27.
    std::snprintf(code, sizeof code, "%8d", *ier);
    gilerr(ier);
    if (trace->level() > 0) dmtfini(ier);
    if (verbose) {
        std::cout << "CSBUBB -777-=====\nCSBUBB\n:WARNING: VLKGEO ERROR " << code
                  << " ; CONTACT YOUR VELKA SUPPORT GROUP\n \n \n";
    }
    end_work(*this);
    run_short("ROLLBACK WORK ;", false);
    return 1;
}

void log(const std::string& text, int code) {
    static const char routine[] = "CSBUBB  ";
    const int eight = 8, len = int(text.size());
    int c = code;
    csbelog(routine, text.data(), &c, &eight, &len, 8, text.size());
}

void log_volume(const Body& b, const std::string& text, const double* v) {
    const int verbose = b.verbose ? 1 : 0;
    const std::string t = fixed(text, 80);
    csbvtra(&verbose, "CSBUBB  ", t.data(), v, 8, t.size());
}

namespace {

struct Unit {
    std::string_view name;
    double factor;
};
// Factors are millimetres per unit.
constexpr Unit kUnits[] = {{"MM", 1.0}, {"INCH", 25.4}, {"METER", 1000.0}};

// The model's unit aligned with the declared storage unit: a model already in it keeps it.
void align_unit(Body& b) {
    double factor = 0;
    int own = 0;
    giruni(&b.model, &factor, &own);
    // Without a declared unit the storage unit is MM. Matching goes by leading characters, as the
    // declared text is padded with blanks to 64.
    Declared d = declared("VLKQLMA.CSB_STORAGE_VOLUME_UNIT", 8);
    const std::string unit = d.len > 0 ? fixed(d.text, 64) : fixed("MM", 64);
    // Starting from the model's own factor means that an unknown unit name leaves the model as it
    // is. A model in inches (25.4) with MM declared gets 1.0 and is converted.
    double wanted = factor;
    for (const Unit& u : kUnits)
        if (unit.compare(0, u.name.size(), u.name) == 0) {
            wanted = u.factor;
            break;
        }
    if (wanted == factor) return;
    int out = 0;
    // gunmod takes no model number and works on the current model, so the model is made current
    // for the call and the previous one put back afterwards.
    const int was = host::model::current();
    host::model::make_current(b.model);
    gunmod(&wanted, &out, &own);
    host::model::make_current(was);
}

// The model written to "/tmp/" + its component's 16 hexadecimal digits + ".model".
void write_file(Body& b, char* file, std::size_t file_len) {
    // Two characters of literal prefix are skipped. Component bytes 01 to 08 give
    // "/tmp/0102030405060708.model", which is 5 + 16 + 6 = 27 characters.
    const std::string name = "/tmp/" + b.compid_hex.substr(2, 16) + ".model";
    put(file, file_len, name);
    const int mode = 2, len = int(name.size());
    char logical[8], text[44], path[80];
    int own = 0;
    ofmddn(&mode, "MODEL   ", &len, file, logical, text, path, &own, 8, file_len, 8, 44, 80);
    // The file reference is the 8-character logical name followed by the 80-character path, hence
    // the length of 88.
    std::string reference(logical, 8);
    reference.append(path, 80);
    const int zero = 0, ref_len = 88, replace = 1;
    g7mwri(&b.model, &zero, "FILE", &ref_len, reference.data(), &replace, &own, 4, reference.size());
    // Index 27 is the place just after the name, so the terminator is set only when the caller's
    // buffer has at least 28 characters.
    if (file_len >= 28) file[27] = '\0';
}

}  // namespace

// A model the caller gave is used as it stands: no read, no unit change, no file, and it is not
// deleted at the end. One read here belongs to this call and is deleted on both outcomes of the
// steps.
int model_case(Body& b, char* file, std::size_t file_len) {
    int type = 0, length = 0;
    const std::string column = fixed("C_XMIN", 18);
    if (dmbde3(b.env.data(), fixed(b.table, 18).data(), column.data(), &type, &length, b.ier, 8, 18, 18)) {
        // The environment keeps no model volumes.
        guerjo();
        *b.ier = 0;
        return b.succeed();
    }
    if (b.trace->level() >= 4) dmtwco("VELKA_MODEL AVEC C_XMIN", 23);
    if (!b.given_model) {
        // The read replaces what its number holds and the number is deleted at the end: it must
        // not be one of a model the caller holds (1 when free, else the first free number).
        b.model = host::mmsession::free_model_number();
        if (b.model == 0) {
            *b.ier = host::post_error(host::model::err::kModelFull);
            return b.fail();
        }
        std::string reference(1024, ' ');
        const int zero = 0;
        int out = 0;
        if (ldmqdb(&zero, "        ", &out, reference.data(), b.ier, 8, 8)) return b.fail();
        // ldmqdb fills the first 8 characters and the row's address follows: environment 8, table
        // 18, project 8 and component 8, together the 42 that bring the reference to 50.
        reference.replace(8, 50 - 8, b.env + fixed(b.table, 18) + b.coid + b.compid);
        if (b.trace->level() >= 4) dmtwco("LECTURE DU MODELE", 17);
        static const double identity[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
        int ref_len = 50, work1 = 0, work2 = -1, object = 0, param = 0;
        char text[80];
        if (g7mrea(&b.model, "DBMS", &ref_len, reference.data(), &zero, &work1, identity, &zero, &work2, &zero, &object,
                   &param, text, b.ier, 4, reference.size(), sizeof text) ||
            *b.ier != 0) {
            // The number was free: what a read stopped midway left there is its own.
            int own = 0;
            if (host::model::slot(b.model)) gimdel(&b.model, &own);
            return b.fail();
        }
        if (b.trace->level() >= 4) dmtwco("MODELE LU", 9);
        // Must precede both the file and the volume steps, so that they all see the model in the
        // storage unit.
        align_unit(b);
        if (b.want_file) write_file(b, file, file_len);
    }
    // The map is attempted only if the reference volume returned 0. Both results end in the same
    // cleanup, which must stay ahead of the return.
    const int r = reference_volume(b) || model_map(b);
    int own = 0;
    if (b.bb_values) gusend(&b.bb_values, &own);
    if (b.bb_indicators) gusend(&b.bb_indicators, &own);
    b.bb_values = b.bb_indicators = 0;
    if (!b.given_model) gimdel(&b.model, &own);
    // No rollback happens here for a failed step, so a step must have left through one of the
    // failing ends before it returns nonzero.
    return r ? 1 : b.succeed();
}

namespace {

int body(int* given, const char* coid, const char* compid, const char* env, const char* table, char* file, int* ier,
         std::size_t coid_len, std::size_t compid_len, std::size_t env_len, std::size_t table_len,
         std::size_t file_len) {
    static host::dmtrace::Block block = host::dmtrace::block("CSBUBB");
    pdsql::Trace trace(block);
    Body b;
    b.trace = &trace;
    b.ier = ier;
    *ier = 0;
    b.given_model = given != nullptr;
    b.want_file = file != nullptr;
    if (given) b.model = *given;
    if (file) {
        // The name reads as an empty string from the start, and stays so on every path that does
        // not write a model file.
        std::memset(file, ' ', file_len);
        if (file_len) file[0] = '\0';
    }
    // Identifiers are cut or blank-padded to exactly 8 characters, because the hexadecimal
    // literals and the model reference count on that width.
    b.coid = std::string(coid, std::min<std::size_t>(coid_len, 8));
    b.compid = std::string(compid, std::min<std::size_t>(compid_len, 8));
    b.coid.resize(8, ' ');
    b.compid.resize(8, ' ');
    b.env = fixed(std::string_view(env, env_len), 8);
    b.table = std::string(table, std::min<std::size_t>(table_len, 18));
    b.table.resize(18, ' ');
    b.verbose = trace.level() >= 4;
    const std::string_view t = host::rtrim(b.table);
    // Any other table is accepted without work: the call still commits and returns 0.
    if (t != "VELKA_MODEL" && t != "PART_LIST") return b.succeed();
    // The environment qualifies every table the body names.
    if (refused(b.env, ier)) return b.fail();
    b.coid_hex = hex(b.coid.data());
    b.compid_hex = hex(b.compid.data());
    if (t == "VELKA_MODEL") return model_case(b, file, file_len);
    return part_case(b);
}

}  // namespace
}  // namespace spaceops::volumes

extern "C" {

int csbubb(const char* coid, const char* compid, const char* env, const char* table, int* ier, std::size_t coid_len,
           std::size_t compid_len, std::size_t env_len, std::size_t table_len) {
    return spaceops::volumes::body(nullptr, coid, compid, env, table, nullptr, ier, coid_len, compid_len, env_len,
                                   table_len, 0);
}

int csbubb1(const int* model, const char* coid, const char* compid, const char* env, const char* table, int* ier,
            std::size_t coid_len, std::size_t compid_len, std::size_t env_len, std::size_t table_len) {
    // The body works on a copy, so the caller's model number is never changed.
    int m = *model;
    return spaceops::volumes::body(&m, coid, compid, env, table, nullptr, ier, coid_len, compid_len, env_len,
                                   table_len, 0);
}

int csbubb2(const char* coid, const char* compid, const char* env, const char* table, char* file, int* ier,
            std::size_t coid_len, std::size_t compid_len, std::size_t env_len, std::size_t table_len,
            std::size_t file_len) {
    return spaceops::volumes::body(nullptr, coid, compid, env, table, file, ier, coid_len, compid_len, env_len,
                                   table_len, file_len);
}

}  // extern "C"
