#pragma once
// The host's report zones (zone 3 is the detail space's): switched off and on, a mode and a line
// routine registered, and reports written as templates and their items, one output line each.
#include <cstddef>
#include <string>
#include <vector>

extern "C" {

int zaoff(const int* zone);
int zaon(const int* zone);
int zamode(const int* mode);
int zappel(int (*line_routine)(const int* line));
// A template by name (8 characters) with its three numbers.
int zatram(const char* name, const int* a, const int* b, const int* c, std::size_t name_len);
// 1 opens a part of the report, 2 closes a table.
int zaecri(const int* what);
// An item: kind 0 nothing, 1 a text, 3 a 16-character identifier and two counts. 1 when the zone
// takes no more.
int zaret(const int* kind, const char* text, const int* count1, const int* count2, std::size_t text_len);
int zalig(const int* line);

}  // extern "C"

namespace host::detail_space {
// What the zone was given since the run started, a line per call; and the number of items it
// takes before it refuses more (negative: no limit).
const std::vector<std::string>& report_zone_lines() noexcept;
void set_report_zone_limit(int items) noexcept;
void reset_report_zone() noexcept;
// The line routine registered, called back as the zone does when a line is asked for again.
int report_zone_ask_line(int line);
}  // namespace host::detail_space
