// Renames of zones and disciplines, and the volumes of zones and parts, written through the
// host's row property writer.
#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "host/callconv.h"
#include "host/dbdriver/driver.h"
#include "host/errors/errors.h"
#include "host/spacereq/spacereq.h"
#include "host/strings/trim.h"
#include "pdsqlcor/routine_trace.h"
#include "spaceops/instances.h"
#include "spaceops/spaceops.h"

namespace spaceops {
namespace {

using Columns = std::vector<std::pair<std::string_view, std::string>>;

constexpr int kZoneNameBorne = 101060, kUnorderedBox = 101061;

// A name as the writer takes it: between quotes with its full declared length; checked first
// (blanks may stand where a name is optional: they cannot change the statement).
bool quoted(std::string_view text, Columns* cols, std::string_view column, int* ier, bool optional = false) {
    const bool blank = text.find_first_not_of(' ') == std::string_view::npos;
    if (!(optional && blank) && refused(text, ier)) return false;
    cols->emplace_back(column, "'" + std::string(text) + "'");
    return true;
}

// A volume of six numbers; a value that is none (infinite or not a number) is refused with its
// position, rather than written as another number.
bool numbers(const double* v, int* ier) {
    for (int k = 0; k < 6; ++k)
        if (!std::isfinite(v[k])) {
            *ier = host::post_error(kRefused, {}, {k + 1});
            return false;
        }
    return true;
}

// A zone's box whose minimum lies above its maximum on an axis is no box: refused with the axis.
bool ordered(const double* v, int* ier) {
    for (int k = 0; k < 3; ++k)
        if (v[2 * k] > v[2 * k + 1]) {
            *ier = host::post_error(kUnorderedBox, {}, {k + 1});
            return false;
        }
    return true;
}

// Two zones of a project under one name could no longer be told apart by it: a name another zone
// bears is refused. Two renames onto one name at once are serialised on the project and the name,
// so the second finds the first one's zone.
bool unique_zone_name(const std::string& env, const char* project, const char* zone, const std::string& name,
                      int* ier) {
    std::string key = "ZONE " + env;
    key.append(project, 8).append(name);
    Areas& a = areas();
    if (qdb::drv::lock_object_key(key, &a.dmcer1[1].primary)) return dmbver(&a.dmcer1[1], ier), false;
    std::string q = "'";
    for (char ch : name) q += ch == '\'' ? std::string("''") : std::string(1, ch);
    q += "'";
    bool found = false;
    if (!any_row(env, "ZONE", "WHERE $COID=" + hex(project) + " AND S_ZONE_NAME=" + q + " AND $COMPID<>" + hex(zone),
                 &found, ier))
        return false;
    if (found) *ier = host::post_error(kZoneNameBorne, {std::string(host::rtrim(name))});
    return !found;
}

// A write to a row of the current project, given its identifier and environment from the session.
// Each entry keeps its own trace block, so that the trace names it.
int project_row(const char* name, host::dmtrace::Block& block,
                const std::function<bool(const char* project, const std::string& env, int*)>& write, int* ier) {
    host::Bracket bracket(name, ier);
    pdsql::Trace trace(block);
    *ier = 0;
    char project[8], env[8];
    if (csbrpid(project, env, ier, 8, 8) || !write(project, std::string(env, 8), ier))
        return bracket.fail() ? trace.failed(*ier) : 0;
    bracket.ok();
    return trace.ok();
}

}  // namespace
}  // namespace spaceops

using namespace spaceops;

extern "C" {

int csbrzon(const char* zone, const char* name, int* ier, std::size_t, std::size_t name_len) {
    const std::string n = fixed(std::string_view(name, name_len), 32);
    static host::dmtrace::Block block = host::dmtrace::block("CSBRZON");
    return project_row("CSBRZON", block,
                       [&](const char* project, const std::string& env, int* e) {
                           Columns c;
                           return quoted(n, &c, "S_ZONE_NAME", e) && unique_zone_name(env, project, zone, n, e) &&
                                  write_columns(env, "ZONE", project, zone, c, e);
                       },
                       ier);
}

int csbrdis(const char* discipline, const char* disc, const char* sub, int* ier, std::size_t, std::size_t disc_len,
            std::size_t sub_len) {
    const std::string d = fixed(std::string_view(disc, disc_len), 10), s = fixed(std::string_view(sub, sub_len), 10);
    static host::dmtrace::Block block = host::dmtrace::block("CSBRDIS");
    return project_row("CSBRDIS", block,
                       [&](const char* project, const std::string& env, int* e) {
                           Columns c;
                           return quoted(d, &c, "S_DISCIPLINE", e) && quoted(s, &c, "S_SUB_DISC", e, true) &&
                                  write_columns(env, "DISCIPLINE", project, discipline, c, e);
                       },
                       ier);
}

int csbuvzo(const char* zone, const double* v, int* ier, std::size_t) {
    static host::dmtrace::Block block = host::dmtrace::block("CSBUVZO");
    return project_row("CSBUVZO", block,
                       [&](const char* project, const std::string& env, int* e) {
                           return numbers(v, e) && ordered(v, e) && write_volume(env, project, zone, v, e, "ZONE");
                       },
                       ier);
}

int csbuvop(const char* env, const char* part, const double* v, int* ier, std::size_t env_len, std::size_t) {
    static host::dmtrace::Block block = host::dmtrace::block("CSBUVOP");
    host::Bracket bracket("CSBUVOP", ier);
    pdsql::Trace trace(block);
    *ier = 0;
    if (!numbers(v, ier) || !write_volume(fixed(std::string_view(env, env_len), 8), part, "00000000", v, ier, "PART_LIST"))
        return bracket.fail() ? trace.failed(*ier) : 0;
    bracket.ok();
    return trace.ok();
}

}  // extern "C"
