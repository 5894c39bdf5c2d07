// The host's version numbers and its monitor line.
#include <algorithm>
#include <string>
#include <vector>

#include "host/dmhost/dmhost.h"
#include "host/callconv.h"
#include "host/journal/journal.h"

namespace host::dm {

namespace {
struct Versions {
    int major = 0, minor = 0, level = 0, id = 0;
};
Versions& versions() {
    static Versions v;
    return v;
}
std::vector<std::string>& lines() {
    static std::vector<std::string> l;
    return l;
}
}  // namespace

void set_version(int major, int minor, int level, int id) { versions() = Versions{major, minor, level, id}; }
const std::vector<std::string>& monitor_lines() { return lines(); }
void reset_versions_and_monitor() {
    versions() = Versions{};
    lines().clear();
}

}  // namespace host::dm

extern "C" {

int giistp(const char* line, const int*, const int*, const int*, int* answer, int* ier, std::size_t line_len) {
    *answer = 0;
    if (int e = host::journal::enter("GIISTP")) return host::fail(ier, e);
    host::dm::lines().emplace_back(line, line_len);
    return host::succeed(ier);
}

int vercur(int* major, int* minor, int* level) {
    const host::dm::Versions& v = host::dm::versions();
    if (host::journal::enter("VERCUR")) return *major = *minor = *level = 0, host::kFailed;
    *major = v.major, *minor = v.minor, *level = v.level;
    return host::kOk;
}

int dbqvid(int* id) {
    if (host::journal::enter("DBQVID")) return *id = 0, host::kFailed;
    *id = host::dm::versions().id;
    return host::kOk;
}

}  // extern "C"
