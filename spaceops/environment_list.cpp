// The environment list: an environment clause ("ALL", "ALL EXCEPT names", or names) read into the
// part-list environments it selects among those of the host's projects.
#include <cstring>
#include <string>
#include <vector>

#include "host/arena/arena.h"
#include "host/callconv.h"
#include "host/dmhost/dmhost.h"
#include "host/lists/lists.h"
#include "host/strings/strings.h"
#include "pdsqlcor/routine_trace.h"
#include "spaceops/frame.h"
#include "spaceops/spaceops.h"

namespace spaceops {
namespace {

enum class Mode { kNames, kAll, kAllExcept };

// A character array of the host, released when it goes.
struct HostArray {
    int handle = 0, offset = 0;
    std::size_t item = 0;
    ~HostArray() {
        int own = 0;
        if (handle) giares(&handle, &own);
    }
    // Grows the array to count items; false with ier set when the host refuses.
    bool grow(std::size_t item_len, int count, int* ier) {
        item = item_len;
        const int len = int(item_len);
        return gialcn(base(), &len, &count, &handle, &offset, ier) == 0;
    }
    char* at(int i) const { return base() + item * std::size_t(offset + i); }
    static char* base() {
        static char* b = host::ptr_as<char>(host::arena_alloc(8));
        return b;
    }
};

// The part-list environments of every project, in the host's order (once per project); false with
// ier set when a query fails.
bool part_list_environments(int stack, int* ier) {
    int projects = 0;
    if (gdqnpr(&projects, ier)) return false;
    if (projects <= 0) return true;
    HostArray names, entries;
    if (!names.grow(80, projects, ier)) return false;
    std::memset(names.at(0), ' ', std::size_t(projects) * 80);
    if (gdqlpr(&projects, names.at(0), ier, std::size_t(projects) * 80)) return false;
    int total = 0;
    for (int p = 0; p < projects; ++p) {
        int count = 0;
        if (gdqnev(names.at(p), &count, ier, 80)) return false;
        if (count <= 0) continue;
        if (!entries.grow(27, total + count, ier)) return false;
        std::memset(entries.at(total), ' ', std::size_t(count) * 27);
        if (gdqlev(&count, entries.at(total), ier, std::size_t(count) * 27)) return false;
        total += count;
    }
    for (int i = 0; i < total; ++i) {
        const std::string_view entry(entries.at(i), 27);
        const std::size_t dot = entry.find(".PART_LIST");
        if (dot == std::string_view::npos) continue;
        const std::string name = fixed(entry.substr(0, std::min<std::size_t>(dot, 8)), 8);
        int pos = 0;
        if (guspus(&stack, name.data(), &pos, ier)) return false;
    }
    return true;
}

}  // namespace
}  // namespace spaceops

using namespace spaceops;

extern "C" int csbrenv(const char* text, const int* text_len, int* result, int* count, int* ier,
                       std::size_t text_size) {
    static host::dmtrace::Block block = host::dmtrace::block("CSBRENV");
    pdsql::Trace trace(block);
    Mode mode = Mode::kNames;
    bool refuse = false;
    int given = 0, envs = 0, e = 0;
    const int eight = 8;
    *count = 0;
    const auto failed = [&]() {
        gilerr(ier);
        int own = 0;
        if (given) gusend(&given, &own);
        if (envs) gusend(&envs, &own);
        return trace.failed(*ier);
    };
    if (gusini(&eight, &given, &e)) return *ier = e, failed();
    if (*result == 0 && gusini(&eight, result, &e)) return *ier = e, failed();
    if (gusemp(result, &e)) return *ier = e, failed();

    const int len = std::clamp(*text_len, 0, int(text_size));
    int first = 0, last = 0;
    if (gumchn(text, &len, &first, &last, &e, text_size)) return *ier = e, failed();
    const auto push_given = [&](std::string_view name) {
        int pos = 0;
        return guspus(&given, fixed(name, 8).data(), &pos, &e) == 0;
    };
    if (first > 0) {
        // 0-based positions from here: p reads, end is the last non-blank character.
        std::size_t p = std::size_t(first - 1);
        const std::size_t end = std::size_t(last - 1);
        const auto at = [&](std::size_t i, std::string_view w) {
            return i + w.size() - 1 <= end && std::string_view(text + i, w.size()) == w;
        };
        const auto skip = [&]() {
            while (p <= end && text[p] == ' ') ++p;
        };
        bool names = true;
        if (at(p, "ALL")) {
            if (p + 2 == end) {
                mode = Mode::kAll;
                names = false;
            } else if (text[p + 3] == ' ') {
                mode = Mode::kAll;
                p += 4;
                skip();
                if (at(p, "EXCEPT")) {
                    if (p + 5 == end) refuse = true;
                    else if (text[p + 6] == ' ') {
                        mode = Mode::kAllExcept;
                        p += 7;
                        skip();
                    } else {
                        refuse = true;
                    }
                }
            }
        }
        while (names && !refuse && p <= end) {
            const std::string_view rest(text + p, end - p + 1);
            const std::size_t comma = rest.find(',');
            if (comma == std::string_view::npos) {
                if (rest.size() > 8) refuse = true;
                else if (!push_given(rest)) return *ier = e, failed();
                break;
            }
            const std::string_view element = rest.substr(0, comma);
            const std::string_view significant = host::trim(element);
            if (significant.empty() || significant.size() > 8) {
                refuse = true;
                break;
            }
            if (!push_given(host::rtrim(element))) return *ier = e, failed();
            p += comma + 1;
            skip();
            // A comma at the end leaves a blank name.
            if (p > end && !push_given("")) return *ier = e, failed();
        }
    }
    int size = 0, n_given = 0;
    if (gusinf(&given, &size, &n_given, &e)) return *ier = e, failed();
    if (mode == Mode::kAllExcept && n_given == 0) refuse = true;

    if (!refuse && (n_given > 0 || mode != Mode::kNames)) {
        if (gusini(&eight, &envs, &e) || !part_list_environments(envs, &e)) return *ier = e, failed();
        int n_envs = 0;
        if (gusinf(&envs, &size, &n_envs, &e)) return *ier = e, failed();
        std::vector<std::string> found;
        const int given_count = n_given;
        for (;;) {
            char name[8];
            int empty = 0;
            if (gusinf(&given, &size, &n_given, &e)) return *ier = e, failed();
            if (n_given == 0) break;
            if (guspop(&given, name, &empty, &e)) return *ier = e, failed();
            for (int i = 1; i <= n_envs; ++i) {
                char env[8];
                if (gusrea(&envs, &i, env, &e)) return *ier = e, failed();
                if (std::memcmp(env, name, 8) == 0) {
                    int pos = 0;
                    if (guspus(result, name, &pos, &e)) return *ier = e, failed();
                    found.emplace_back(name, 8);
                    break;
                }
            }
        }
        if (given_count > 0 && found.empty()) refuse = true;
        if (mode == Mode::kAll) {
            if (gusend(result, &e)) return *ier = e, failed();
            *result = envs;
            envs = 0;
        } else if (mode == Mode::kAllExcept) {
            for (const std::string& drop : found) {
                int fresh = 0;
                if (gusini(&eight, &fresh, &e)) return *ier = e, failed();
                for (int i = 1; i <= n_envs; ++i) {
                    char env[8];
                    int pos = 0;
                    if (gusrea(&envs, &i, env, &e)) return *ier = e, failed();
                    if (std::memcmp(env, drop.data(), 8) != 0 && guspus(&fresh, env, &pos, &e))
                        return *ier = e, failed();
                }
                gusend(&envs, &e);
                envs = fresh;
                if (gusinf(&envs, &size, &n_envs, &e)) return *ier = e, failed();
            }
            if (gusend(result, &e)) return *ier = e, failed();
            *result = envs;
            envs = 0;
        }
    }
    int own = 0;
    gusinf(result, &size, count, &own);
    gusend(&given, &own);
    if (envs) gusend(&envs, &own);
    if (refuse && *ier == 0) *ier = 1;
    return trace.ok();
}
