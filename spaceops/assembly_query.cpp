// The assembly content query: the instances of the current project in given zones, of given
// disciplines and of parts that meet given conditions, each criterion a condition fragment over
// the instance rows, the fragments joined by the assembly query's cursor.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "host/callconv.h"
#include "host/endian.h"
#include "host/errors/errors.h"
#include "host/lists/lists.h"
#include "host/spacereq/spacereq.h"
#include "host/spacereq/tasks.h"
#include "host/strings/strings.h"
#include "pdsqlcor/routine_trace.h"
#include "spaceops/cursor.h"
#include "spaceops/instances.h"
#include "spaceops/spaceops.h"

namespace spaceops {
namespace {

// Size of the text fields through which csbqry hands the three condition fragments to csbxqry.
constexpr std::size_t kFragment = 2048;
// Ten boxes fit a fragment. With 22 characters per value a box takes 187 characters and each one
// after the first 6 more for OR and brackets: 1924 for ten, but 2117 for eleven, above the 2048.
constexpr int kTooManyBoxes = 20504, kNothingFound = 20106, kMaxBoxes = 10;
const std::string kLabelAssemblyQuery = fixed("VLK_CSB1", 18);

// The fragment written into its field and its length.
int give(const std::string& s, char* text, int* len) {
    put(text, kFragment, s);
    *len = int(std::min(s.size(), kFragment));
    return 0;
}

// Adds three blanks to the 19 characters of e19, giving the values in the box conditions a fixed
// width of 22.
std::string field22(double v) { return e19(v) + "   "; }

// A text without its blanks (crksup mode 2, trailing blanks, up to 256 characters).
std::string squeezed(const char* in, int len, int* ier) {
    // The length comes from outside and is held between 0 and 256, the size of the buffers used
    // here.
    const int mode = 2, in_len = std::clamp(len, 0, 256);
    char out[256];
    int out_len = int(sizeof out), err = 0;
    // A failure leaves *ier non-zero even if crksup gave no code. Callers must test *ier, because
    // an empty result is also what a blank text gives.
    if (crksup(&mode, in, &in_len, out, &out_len, &err, std::size_t(in_len), sizeof out) || err != 0) {
        *ier = err ? err : 1;
        return {};
    }
    return std::string(out, std::size_t(std::clamp(out_len, 0, int(sizeof out))));
}

// csbqryn puts values of these types between quotes. Values of other types must pass is_number,
// unless the condition is a pattern.
bool is_text_type(int t) { return t == 448 || t == 449 || t == 452 || t == 453 || t == 456 || t == 457; }

// The comparison operators a name condition may use.
bool known_operator(const std::string& op) {
    // The match is exact, so an operator must arrive in upper case and without blanks.
    static const char* ops[] = {"=", "<>", "<", ">", "<=", ">=", "!=", "^=", "LIKE"};
    return std::any_of(std::begin(ops), std::end(ops), [&](const char* o) { return op == o; });
}

bool is_number(const std::string& v) {
    if (v.empty()) return false;
    char* end = nullptr;
    // The whole text must be consumed: 12.5 passes, while 12A stops at the A and is refused. The
    // isfinite test also refuses words such as inf and nan, and values too large for a double.
    const double d = std::strtod(v.c_str(), &end);
    return end == v.c_str() + v.size() && std::isfinite(d);
}

}  // namespace
}  // namespace spaceops

using namespace spaceops;

extern "C" {

// Joins the fragments to the basic query, runs it and pushes three values per row: $COMPID to
// result1, the leading part of $CONAME to result2 and $COID_REF to result3.
int csbxqry(const int* envflag, const char* env, const char* zone, const int* zone_len, const char* disc,
            const int* disc_len, const char* name, const int* name_len, int* result1, int* result2, int* result3,
            int* ier, std::size_t env_len, std::size_t zone_size, std::size_t disc_size, std::size_t name_size) {
    static host::dmtrace::Block block = host::dmtrace::block("CSBXQRY");
    pdsql::Trace trace(block);
    *ier = 0;
    const int eight = 8;
    // Only handles that are zero get a new stack. Rows are added to a stack that the caller
    // already has.
    for (int* r : {result1, result2, result3})
        if (*r == 0 && gusini(&eight, r, ier)) return trace.failed(*ier);
    char project[8], penv[8];
    if (csbrpid(project, penv, ier, 8, 8)) return trace.failed(*ier);
    std::string table;
    if (!qualified_table(std::string_view(penv, 8), "$EXT", &table, ier)) return trace.failed(*ier);
    std::string s = " DECLARE CSBQRY CURSOR FOR SELECT $COID_REF,$COMPID,$CONAME FROM " + table + " WHERE $COID=" +
                    hex(project) + " AND $TYPE='VLKASS' AND C_VERSION <> -1 ";
    if (*envflag == 1) {
        // The name goes between quotes: it is checked as a name first.
        const std::string e(host::trim(std::string_view(env, env_len)));
        if (refused(fixed(e, 8), ier)) return trace.failed(*ier);
        // The dot or blank after the name keeps longer names out: AB finds AB.X and AB X, but not
        // ABC.X.
        s += " AND ($CONAME LIKE '" + e + ".%' OR $CONAME LIKE '" + e + " %' ) ";
    }
    const struct {
        const char* text;
        const int* len;
        std::size_t size;
    } conditions[] = {{zone, zone_len, zone_size}, {disc, disc_len, disc_size}, {name, name_len, name_size}};
    // An empty fragment adds no condition. The brackets are needed because a fragment can contain
    // OR at its top level, which would otherwise undo the project and type conditions before it.
    for (const auto& c : conditions)
        if (*c.len > 0) s += " AND (" + std::string(c.text, std::min(std::size_t(*c.len), c.size)) + " )";
    s += " ORDER BY $CONAME, $COID_REF ; ";
    if (s.size() > kStatementLen) s.resize(kStatementLen);

    Areas& a = areas();
    Pair& pair = a.dmcer1[0];
    // Takes the codes of the CLOSE and PURGE that follow a failure, so they do not replace the
    // error held in pair.
    Pair& cleanup = a.dmcer1[1];
    bool declared = false;
    // A direct call: a warning clears the secondary code; a secondary code stands unless there
    // was no row, and so does a primary error.
    const auto direct = [&](const std::string& text) {
        put(a.dmcord, kStatementLen, text);
        pair = Pair{};
        dbexec(a.dmcord, &pair.secondary, &pair.primary, kStatementLen);
        if (code(pair.primary) == 440) pair.secondary.dbcod = 0;
        const int p = code(pair.primary);
        if (p == 430) return 2;
        return code(pair.secondary) != 0 || (p != 0 && p != 440) ? 1 : 0;
    };
    const auto failed = [&] {
        // A code already in *ier is kept; otherwise it is derived from pair. This comes before the
        // cleanup statements.
        if (*ier == 0) dmbver(&pair, ier);
        if (declared) {
            for (const char* t : {" CLOSE CSBQRY  ; ", " PURGE CSBQRY ; "}) {
                put(a.dmcord, kStatementLen, t);
                dbexec(a.dmcord, &cleanup.secondary, &cleanup.primary, kStatementLen);
            }
        }
        return trace.failed(*ier);
    };
    if (direct(s) == 1) return failed();
    // Set only once the DECLARE has gone through, so that failed() closes and purges a cursor only
    // when there is one.
    declared = true;
    qdb::Sqlda* da = sqlda(a.dmcda1);
    set_head(da, 3);
    const int len = int(qdb::sqlda_size(3));
    pair = Pair{};
    dblabw(kLabelAssemblyQuery.data(), a.dmcda1, &len, &pair.primary, kLabelAssemblyQuery.size());
    // The codes 800 and 845 are accepted here just like 0.
    if (code(pair.primary) != 0 && code(pair.primary) != 800 && code(pair.primary) != 845) return failed();
    put(a.dmcord, kStatementLen, "DESCRIBE CSBQRY INTO DESCRIPTOR :" + kLabelAssemblyQuery + " ; ");
    if (dmexec(a.dmcord, &pair, kStatementLen) == 1) return failed();
    // Host storage for the fetched row: $COID_REF, $COMPID, $CONAME and the shared indicator.
    Cursor storage(pair, cleanup, ier, 48, "CSBQRY");
    // $COID_REF takes bytes 0 to 7, $COMPID 8 to 15 and $CONAME 16 to 42. The indicator at 44 is
    // shared by the three columns.
    unsigned char* row = storage.at(0);
    set_entry(da, 0, qdb::kChar, 8, row, row + 44);
    set_entry(da, 1, qdb::kChar, 8, row + 8, row + 44);
    set_entry(da, 2, qdb::kChar, 27, row + 16, row + 44);
    if (direct(" OPEN CSBQRY ; ") == 1) return failed();
    for (;;) {
        // Blanks the 43 data bytes before each fetch, so that a column the fetch leaves alone does
        // not show the previous row's value. The indicator at 44 is not touched.
        std::memset(row, ' ', 43);
        const int r = direct("FETCH CSBQRY USING DESCRIPTOR :" + kLabelAssemblyQuery + " ; ");
        if (r == 2) break;
        if (r == 1) return failed();
        const std::string_view coname(reinterpret_cast<const char*>(row + 16), 27);
        const std::size_t dot = coname.find('.');
        // AB12.X gives AB12 filled up to 8 characters; a name without a dot gives 8 blanks.
        const std::string lead = dot == std::string_view::npos ? fixed("", 8) : fixed(coname.substr(0, dot), 8);
        int pos = 0;
        if (guspus(result3, row, &pos, ier) || guspus(result2, lead.data(), &pos, ier) ||
            guspus(result1, row + 8, &pos, ier))
            return trace.failed(*ier);
    }
    for (const char* t : {" CLOSE CSBQRY  ; ", " PURGE CSBQRY ; "})
        if (direct(t) == 1) return failed();
    return trace.ok();
}

// Turns a stack of boxes into one condition. Each box is 48 bytes, six big-endian doubles in the
// order low and high bound for X, then Y, then Z.
int csbqryz(const int* boxes, const int* zonemode, char* text, int* len, int* ier, std::size_t) {
    static host::dmtrace::Block block = host::dmtrace::block("CSBQRYZ");
    pdsql::Trace trace(block);
    // The field is blanked and the length zeroed first, so an early return leaves no half-written
    // condition.
    host::pad(text, kFragment);
    *len = 0;
    *ier = 0;
    int size = 0, n = 0;
    if (gusinf(boxes, &size, &n, ier)) return trace.failed(*ier);
    if (n > kMaxBoxes) return *ier = host::post_error(kTooManyBoxes), trace.failed(*ier);
    // Mode 1 wants the instance wholly inside the box, any other mode only an overlap. For a box
    // from 5 to 10 in X, an instance from 3 to 8 overlaps, since 8 > 5 and 3 < 10, but is not
    // inside, since 3 > 5 is false.
    const bool inside = *zonemode == 1;
    static const char* inner[6] = {"XMIN>", " AND XMAX<", " AND YMIN>", " AND YMAX<", " AND ZMIN>", " AND ZMAX<"};
    static const char* overlap[6] = {"XMAX>", " AND XMIN<", " AND YMAX>", " AND YMIN<", " AND ZMAX>", " AND ZMIN<"};
    std::string s;
    for (int i = 1; i <= n; ++i) {
        unsigned char b[48];
        if (!read_sized(*boxes, i, b, 48, ier)) return trace.failed(*ier);
        double box[6];
        for (int m = 0; m < 6; ++m) box[m] = host::load_be_f64(b + 8 * m);
        // The first box needs no brackets, because AND binds tighter than OR and csbxqry brackets
        // the whole fragment.
        if (i > 1) s += " OR (";
        for (int k = 0; k < 6; ++k) s += (inside ? inner : overlap)[k] + field22(box[k]);
        if (i > 1) s += ")";
    }
    give(s, text, len);
    return trace.ok();
}

// Builds the discipline condition from two inputs: the listed disciplines and whether instances
// without a discipline are wanted. With neither, the fragment stays empty and nothing is
// restricted.
int csbqryd(const int* discs, const int* unassigned, const int* discmode, char* text, int* len, int* ier,
            std::size_t) {
    static host::dmtrace::Block block = host::dmtrace::block("CSBQRYD");
    pdsql::Trace trace(block);
    host::pad(text, kFragment);
    *len = 0;
    *ier = 0;
    char project[8], env[8];
    if (csbrpid(project, env, ier, 8, 8)) return trace.failed(*ier);
    const std::string p = hex(project);
    int size = 0, n = 0;
    // A zero handle counts as an empty list.
    if (*discs != 0 && gusinf(discs, &size, &n, ier)) return trace.failed(*ier);
    std::string list;
    for (int i = 1; i <= n; ++i) {
        char d[8];
        if (!read_sized(*discs, i, d, 8, ier)) return trace.failed(*ier);
        list += (i > 1 ? "," : "") + hex(d);
    }
    // "=" d1 for one discipline, "IN (" d1,...,dn ")" for several.
    const std::string which = n == 1 ? "=" + list : "IN (" + list + ")";
    // With no discipline listed, the text in which is not usable, so only the branches that test
    // given put it into the condition.
    const bool given = n > 0;
    std::string s;
    // Mode 1 looks the discipline up in the CSBDISCI rows through a subquery. Otherwise it is
    // taken from the DISCI_ columns of the instance row itself.
    if (*discmode == 1) {
        const std::string ext = fixed(std::string(host::rtrim(std::string_view(env, 8))) + ".$EXT", 18);
        const std::string links = " ( SELECT $COID_REF FROM " + ext + " WHERE $COID = " + p + " AND $TYPE = 'CSBDISCI'";
        if (*unassigned == 0 && given) s = " $COID_REF IN " + links + "  AND $COMPID_FATHER  " + which + ")";
        else if (*unassigned == 1 && !given) s = " $COID_REF NOT IN " + links + " ) ";
        else if (*unassigned == 1)
            s = "($COID_REF NOT IN " + links + " ))  OR ( $COID_REF IN " + links + "  AND $COMPID_FATHER  " + which +
                "))";
    } else {
        // In this form a null DISCI_COID marks an instance without a discipline. When both kinds
        // are wanted, the two tests are joined by OR.
        if (*unassigned == 0 && given) s = " DISCI_COID = " + p + " AND DISCI_COMPID " + which;
        else if (*unassigned == 1 && !given) s = " DISCI_COID IS NULL";
        else if (*unassigned == 1) s = " DISCI_COID IS NULL OR (DISCI_COID = " + p + " AND DISCI_COMPID " + which + ")";
    }
    give(s, text, len);
    return trace.ok();
}

// Builds a subquery on PART_LIST from parallel stacks: position i of cols, types, ops, values and
// lengths makes up one condition, and the conditions are joined by AND.
int csbqryn(const char* env, const int* cols, const int* types, const int* ops, const int* values,
            const int* lengths, char* text, int* len, int* ier, std::size_t env_len, std::size_t) {
    static host::dmtrace::Block block = host::dmtrace::block("CSBQRYN");
    pdsql::Trace trace(block);
    host::pad(text, kFragment);
    *len = 0;
    *ier = 0;
    if (*cols == 0) return trace.ok();
    int size = 0, n = 0, m = 0;
    for (const int* st : {types, ops, values, lengths}) {
        if (gusinf(st, &size, &m, ier)) return trace.failed(*ier);
    }
    // The number of conditions is the count of cols.
    if (gusinf(cols, &size, &n, ier)) return trace.failed(*ier);
    std::string table;
    if (!qualified_table(fixed(std::string_view(env, env_len), 8), "PART_LIST", &table, ier))
        return trace.failed(*ier);
    std::string s = " $COID_REF IN ( SELECT $COID FROM " + table + " WHERE ";
    bool written = false;
    for (int i = 1; i <= n; ++i) {
        char value[256], column[18], op[4];
        int vlen = 0, type = 0;
        if (!read_sized(*values, i, value, 256, ier) || !read_int(*lengths, i, &vlen, ier)) return trace.failed(*ier);
        const std::string v = squeezed(value, vlen, ier);
        if (*ier) return trace.failed(*ier);
        // A blank value means that no condition was given at this position. It is skipped before
        // its column and operator are read, so those may hold anything.
        if (v.empty()) continue;
        if (!read_sized(*cols, i, column, 18, ier)) return trace.failed(*ier);
        const std::string c = squeezed(column, 18, ier);
        if (*ier || !read_int(*types, i, &type, ier) || !read_sized(*ops, i, op, 4, ier)) return trace.failed(*ier);
        // An operator that starts with LI is taken as LIKE. The value is then quoted whatever its
        // type and gets a percent sign on both sides.
        const bool pattern = op[0] == 'L' && op[1] == 'I';
        std::string o = pattern ? "LIKE" : squeezed(op, 4, ier);
        if (*ier) return trace.failed(*ier);
        // Operators come in 4-character fields, so blanks are removed before the comparison with
        // the known ones.
        o.erase(std::remove(o.begin(), o.end(), ' '), o.end());
        const bool quoted = is_text_type(type);
        // Names, operators and numbers from outside reach the statement only when they are what
        // they claim to be; text values are quoted with their quotes doubled.
        if (refused(fixed(c, 18), ier)) return trace.failed(*ier);
        // The appended quote makes the text fail the name check, so that refused sets the error
        // even for a word that would pass as a name.
        if (!known_operator(o)) return refused(o + "'", ier, o), trace.failed(*ier);
        if (!quoted && !pattern && !is_number(v)) return refused(v + "'", ier, v), trace.failed(*ier);
        std::string val;
        for (char ch : v) val += ch == '\'' ? std::string("''") : std::string(1, ch);
        if (written) s += " AND ";
        // For the value O'NEIL with LIKE this writes '%O''NEIL%'; for the number 12 with > it
        // writes just 12.
        s += fixed(c, 18) + " " + o + " " + (quoted || pattern ? "'" : "") + (pattern ? "%" : "") + val +
             (pattern ? "%" : "") + (quoted || pattern ? "'" : "");
        written = true;
    }
    s += ")";
    // If every value was blank, the subquery would end in an empty WHERE, so the fragment is left
    // blank with length 0.
    if (written) give(s, text, len);
    return trace.ok();
}

// Runs the whole query: csbqryz, csbqryd and csbqryn each write one fragment, and csbxqry joins
// and executes them. The result handles are zeroed first, so csbxqry creates new stacks.
int csbqry(const int* envflag, const char* env, const int* zones, const int* zonemode, const int* discs,
           const int* discmode, const int* unassigned, const int* namecols, const int* nametypes, const int* nameops,
           const int* namevalues, const int* namelengths, int* result1, int* result2, int* result3, int* ier,
           std::size_t env_len) {
    static host::dmtrace::Block block = host::dmtrace::block("CSBQRY");
    pdsql::Trace trace(block);
    *ier = 0;
    *result1 = *result2 = *result3 = 0;
    int size = 0, nzones = 0, ndiscs = 0, nnames = 0;
    // Zero handles are allowed for zones, discs and namecols; their counts then stay 0.
    if ((*zones && gusinf(zones, &size, &nzones, ier)) || (*discs && gusinf(discs, &size, &ndiscs, ier)) ||
        (*namecols && gusinf(namecols, &size, &nnames, ier)))
        return trace.failed(*ier);
    std::string ztext(kFragment, ' '), dtext(kFragment, ' '), ntext(kFragment, ' ');
    int zlen = 0, dlen = 0, nlen = 0;
    if (nzones > 0) {
        int boxes = *zones, fresh = 0, work = 0;
        // Only several boxes in inside mode go through csbqzez, whose list then replaces the
        // caller's. A single box, or overlap mode, uses the caller's list directly.
        if (nzones > 1 && *zonemode == 1) {
            if (csbqzez(zones, &fresh, &work, ier)) return trace.failed(*ier);
            boxes = fresh;
        }
        const int r = csbqryz(&boxes, zonemode, ztext.data(), &zlen, ier, kFragment);
        int own = 0;
        // The list from csbqzez belongs to this routine and is freed whether or not csbqryz
        // succeeded. The result is kept in r, and freeing reports into own, so the error survives.
        if (fresh) free_stacks(&fresh, 1, &own);
        if (r) return trace.failed(*ier);
    }
    // Called even without listed disciplines, because the request for unassigned instances alone
    // also yields a condition.
    if (csbqryd(discs, unassigned, discmode, dtext.data(), &dlen, ier, kFragment)) return trace.failed(*ier);
    if (*namecols && csbqryn(env, namecols, nametypes, nameops, namevalues, namelengths, ntext.data(), &nlen, ier,
                             env_len, kFragment))
        return trace.failed(*ier);
    if (csbxqry(envflag, env, ztext.data(), &zlen, dtext.data(), &dlen, ntext.data(), &nlen, result1, result2, result3,
                ier, env_len, kFragment, kFragment, kFragment))
        return trace.failed(*ier);
    int found = 0;
    if (gusinf(result1, &size, &found, ier)) return trace.failed(*ier);
    // csbxqry treats an empty result as success; it becomes an error only here, judged by the
    // count in result1.
    if (found == 0) return *ier = host::post_error(kNothingFound), trace.failed(*ier);
    return trace.ok();
}

}  // extern "C"
