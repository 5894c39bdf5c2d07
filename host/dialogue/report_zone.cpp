// The host's report zones: each call journalled (faults injected) and its content kept as lines.
#include "host/dialogue/report_zone.h"

#include <string_view>

#include "host/callconv.h"
#include "host/journal/journal.h"

namespace host::detail_space {
namespace {

// Records what a program writes to a report zone as text lines instead of drawing it. The C entry
// points format their arguments and pass them to `zone_line`, which journals each line and keeps
// it if the journal answers 0. A single static object holds the lines, the item limit and the
// registered line routine, which `report_zone_ask_line` calls back.
struct ReportZone {
    std::vector<std::string> lines;
    int limit = -1, items = 0;
    int (*line_routine)(const int*) = nullptr;
};

ReportZone& report_zone() {
    static ReportZone z;
    return z;
}

// The journal's error code is returned as it is; the entry points reduce it to 1.
int zone_line(std::string_view routine, std::string line) {
    if (const int e = host::journal::enter(routine, line)) return e;
    report_zone().lines.push_back(std::move(line));
    return 0;
}

}  // namespace

const std::vector<std::string>& report_zone_lines() noexcept { return report_zone().lines; }
void set_report_zone_limit(int items) noexcept { report_zone().limit = items; }
void reset_report_zone() noexcept { report_zone() = ReportZone{}; }
// The routine gets the address of this call's own copy of `line`, valid only during the call. With
// no routine registered the answer is 1.
int report_zone_ask_line(int line) {
    const auto routine = report_zone().line_routine;
    return routine ? routine(&line) : 1;
}

}  // namespace host::detail_space

using host::detail_space::report_zone;
using host::detail_space::zone_line;

extern "C" {

int zaoff(const int* zone) { return zone_line("ZAOFF", "OFF " + std::to_string(*zone)) ? 1 : 0; }
int zaon(const int* zone) { return zone_line("ZAON", "ON " + std::to_string(*zone)) ? 1 : 0; }
int zamode(const int* mode) { return zone_line("ZAMODE", "MODE " + std::to_string(*mode)) ? 1 : 0; }
int zappel(int (*line_routine)(const int* line)) {
    if (host::journal::enter("ZAPPEL")) return 1;
    report_zone().line_routine = line_routine;
    return 0;
}
int zatram(const char* name, const int* a, const int* b, const int* c, std::size_t name_len) {
    const std::string n(host::rtrim({name, std::min<std::size_t>(name_len, 8)}));
    return zone_line("ZATRAM", "TEMPLATE " + n + " " + std::to_string(*a) + " " + std::to_string(*b) + " " +
                                   std::to_string(*c))
               ? 1
               : 0;
}
int zaecri(const int* what) { return zone_line("ZAECRI", "WRITE " + std::to_string(*what)) ? 1 : 0; }
int zaret(const int* kind, const char* text, const int* count1, const int* count2, std::size_t text_len) {
    auto& z = report_zone();
    // With a limit of 2 the third item is refused before it is journalled or counted. A limit of 0
    // refuses the first.
    if (z.limit >= 0 && z.items >= z.limit) return 1;
    ++z.items;
    std::string line = "ITEM " + std::to_string(*kind);
    // `text` is read for kinds 1 and 3 and the counts for kind 3 alone, giving for example: ITEM 3
    // "AB" 2 5.
    if (*kind == 1 || *kind == 3) line += " \"" + std::string(host::rtrim({text, text_len})) + "\"";
    if (*kind == 3) line += " " + std::to_string(*count1) + " " + std::to_string(*count2);
    return zone_line("ZARET", std::move(line)) ? 1 : 0;
}
int zalig(const int* line) { return zone_line("ZALIG", "LINE " + std::to_string(*line)) ? 1 : 0; }

}  // extern "C"
