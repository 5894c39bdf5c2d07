// Pieces shared by the command streams of extraction, insertion and deletion.
#include "pdstream/command_texts.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "host/callconv.h"
#include "host/dmtrace/dmtrace.h"
#include "host/errors/errors.h"
#include "host/strings/strings.h"
#include "pdstream/tables.h"

namespace pdstream {

std::string trace_prefix(int dump) { return dump > 0 ? "SET TRACE ( 9 ) ;" : " "; }

std::string view_line(std::string_view variable, std::string_view table, std::size_t width) {
    std::string line = " ASSIGN '";
    line.append(table).append("' TO \"").append(variable).append(table).append("\" ; ");
    return padded(std::move(line), width);
}

bool plain_name(std::string_view name) {
    const std::string_view n = host::rtrim(name);
    return !n.empty() && std::all_of(n.begin(), n.end(), [](unsigned char c) {
        return std::isalnum(c) || c == '_' || c == '$' || c == '#' || c == '@' || c == '.';
    });
}

bool quoted_name(std::string_view name) {
    return name.find_first_of("'\"") == std::string_view::npos && !host::rtrim(name).empty();
}

int fail_with_code(int code, int value, const char* name, std::size_t name_len, int* ier) {
    *ier = code;
    const int one = 1, none = 0, len = int(name_len);
    guepar(ier, &one, &value, &none, nullptr, &one, &len, name, name_len);
    return 1;
}

void trace_problem(int out, const char* stream, const int* ier) {
    if (out <= 0) return;
    const int n = kLabelName;
    dmtwch(&n, stream, "<OUT:  PROBLEM DATA STR >", kLabelName, 25);
    dmtwi4(ier, "<OUT:  RETURN CODE      >", 25);
}

HostText::HostText(const std::string& s) : at_(host::arena_alloc(s.size() + 1)) {
    if (at_) std::memcpy(host::ptr(at_), s.data(), s.size());
}

HostText::~HostText() {
    if (at_) host::arena_free(at_);
}

}  // namespace pdstream
