// The user-data output of a report: the data-definition look-up of its library, and a text file
// of the report's columns and of the values of the elements processed, one line each, written in
// that library under the reporter's name.
#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "host/callconv.h"
#include "host/errors/errors.h"
#include "host/journal/journal.h"
#include "host/lists/lists.h"
#include "host/model/model.h"
#include "host/report/report.h"
#include "host/report/state.h"

namespace {

namespace rp = host::report;

// The output under way: begun, given its header and columns, then written at its end.
struct UserData {
    std::string name, folder, reporter, text;
    int stage = 0;  // 1 begun, 2 header, 3 columns
};
UserData& output() {
    static UserData u;
    return u;
}

// A stage in its turn, of the output begun under the name.
bool in_turn(std::string_view routine, const char* name, std::size_t name_len, int stage, int* ier) {
    if (const int e = host::journal::enter(routine)) return host::fail(ier, e), false;
    const UserData& u = output();
    if (u.stage != stage || !host::equal(host::trim(std::string_view(name, std::min<std::size_t>(name_len, 8))), u.name))
        return host::fail(ier, rp::kUserDataOutOfOrder), false;
    return true;
}

// A reporter name fit to name a file: letters, digits, '-' and '_'.
bool file_name(std::string_view s) {
    if (s.empty()) return false;
    for (const char c : s)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_') return false;
    return true;
}

}  // namespace

extern "C" {

int ddnlis(const char* name, char* kind, char* dsn, std::size_t name_len, std::size_t kind_len, std::size_t dsn_len) {
    host::copy_out("", kind, kind_len);
    host::copy_out("", dsn, dsn_len);
    const std::string n = host::upper(host::trim(std::string_view(name, std::min<std::size_t>(name_len, 8))));
    if (host::journal::enter("DDNLIS", n)) return 1;
    const auto& st = rp::state();
    if (!st.logged_on || n.empty()) return 1;
    // The project names the library that a data-definition name stands for: KIND NAME FOLDER.
    for (const auto& [key, folder] : st.libraries) {
        const std::size_t dot = key.find('.');
        if (key.substr(dot + 1) != n) continue;
        if (!host::CharOut(dsn, dsn_len).assign(key)) return 1;
        host::copy_out(key.substr(0, std::min<std::size_t>(dot, 6)), kind, kind_len);
        return 0;
    }
    return 2;
}

int ddnfer(const char* name, int* status, std::size_t name_len) {
    *status = host::journal::enter("DDNFER", host::trim(std::string_view(name, std::min<std::size_t>(name_len, 8))));
    return *status;
}

int rptlae(const char* name, int* ier, std::size_t name_len) {
    if (const int e = host::journal::enter("RPTLAE")) return host::fail(ier, e);
    const std::string n(host::trim(std::string_view(name, std::min<std::size_t>(name_len, 8))));
    const std::string folder = rp::allocated_folder(n);
    if (n.empty() || folder.empty()) return host::fail(ier, host::post_error(rp::kNotAllocated, {n}));
    output() = UserData{n, folder, {}, {}, 1};
    return host::succeed(ier);
}

int rptlah(const char* name, const char* lookups, const char* reporter, const char* header,
           const unsigned char*, int* ier, std::size_t name_len, std::size_t lookups_len,
           std::size_t reporter_len, std::size_t header_len) {
    if (!in_turn("RPTLAH", name, name_len, 1, ier)) return host::kFailed;
    UserData& u = output();
    const std::string_view r = host::trim(std::string_view(reporter, std::min<std::size_t>(reporter_len, 16)));
    if (!file_name(r)) return host::fail(ier, host::post_error(rp::kNotAllocated, {r}));
    u.reporter = host::upper(r);
    const std::string_view l(lookups, std::min<std::size_t>(lookups_len, 88));
    u.text = "REPORTER " + u.reporter + "\n";
    u.text += "HEADER " + std::string(host::rtrim(std::string_view(header, std::min<std::size_t>(header_len, 38)))) + "\n";
    u.text += "LIBRARY " + std::string(host::trim(l.substr(0, std::min<std::size_t>(l.size(), 44)))) + "\n";
    if (l.size() > 44) u.text += "MODELS " + std::string(host::trim(l.substr(44))) + "\n";
    u.stage = 2;
    return host::succeed(ier);
}

int rptlat(const char* name, const char* entries, const int* count, const int* pile, int* ier, std::size_t name_len) {
    if (!in_turn("RPTLAT", name, name_len, 2, ier)) return host::kFailed;
    UserData& u = output();
    const int n = std::max(*count, 0);
    for (int i = 0; i < n; ++i)
        u.text += "COLUMN " + std::string(entries + std::size_t(i) * rp::kColumnEntry, rp::kColumnEntry) + "\n";
    // The values of the elements processed, in the report's order, each row onto the pile.
    if (const rp::Data* d = rp::report_data(u.reporter)) {
        const std::size_t rows = d->order.empty() ? d->rows.size() : d->order.size();
        for (std::size_t k = 0; k < rows; ++k) {
            const rp::Row& row = d->rows[d->order.empty() ? k : d->order[k]];
            std::string line = "VALUES";
            for (std::size_t j = 0; j < row.values.size() && j < std::size_t(n); ++j) line += " " + std::to_string(row.values[j]);
            u.text += line + "\n";
            const int at = int(k) + 1;
            int pos = 0;
            if (guspus(pile, &at, &pos, ier)) return host::kFailed;
        }
    }
    u.stage = 3;
    return host::succeed(ier);
}

int rptlad(const char* name, int* ier, std::size_t name_len) {
    if (!in_turn("RPTLAD", name, name_len, 3, ier)) return host::kFailed;
    UserData& u = output();
    u.text += "END\n";
    const std::string path = u.folder + "/" + u.reporter + ".dat";
    const std::string why = host::model::replace_file(path, true, [&](int fd) {
        return host::model::write_all(fd, {reinterpret_cast<const unsigned char*>(u.text.data()), u.text.size()});
    });
    u = UserData{};
    if (!why.empty()) return host::fail(ier, host::post_error(rp::kUnwritableFile, {path, why}));
    return host::succeed(ier);
}

}  // extern "C"
