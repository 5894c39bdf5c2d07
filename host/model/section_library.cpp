// The section libraries, as declared.
#include "host/model/section_library.h"

#include <map>
#include <utility>

#include "host/callconv.h"
#include "host/errors/errors.h"
#include "host/errors/host_errors.h"
#include "host/journal/journal.h"

namespace {

struct Library {
    std::map<std::string, std::vector<std::string>> objects;  // type -> names
};

struct Libraries {
    std::map<std::string, Library> declared;
    std::string selected;
};

Libraries& libraries() {
    static Libraries l;
    return l;
}

}  // namespace

namespace host::model {

void declare_library(std::string_view name, std::string_view type, std::vector<std::string> objects) {
    libraries().declared[std::string(host::rtrim(name))].objects[std::string(host::rtrim(type))] = std::move(objects);
}
void reset_libraries() { libraries() = Libraries{}; }

}  // namespace host::model

extern "C" {

int gilibr(const char* name, int* handle, const int* mode, int* ier, std::size_t name_len) {
    *handle = 0;
    const host::CharArg n(name, name_len);
    if (int e = host::journal::enter("GILIBR", n.str())) return host::fail(ier, e);
    (void)mode;
    Libraries& l = libraries();
    const auto it = l.declared.find(std::string(n.text()));
    if (it == l.declared.end()) return host::fail(ier, host::post_error(host::model::kNoLibrary, {n.text()}));
    l.selected = it->first;
    *handle = static_cast<int>(std::distance(l.declared.begin(), it)) + 1;
    return host::succeed(ier);
}

int glsobj(const char* type, const char* previous, char* next, int* end, int* ier, std::size_t type_len,
           std::size_t previous_len, std::size_t next_len) {
    host::CharOut out(next, next_len);
    out.clear();
    *end = 1;
    if (int e = host::journal::enter("GLSOBJ")) return host::fail(ier, e);
    const Libraries& l = libraries();
    const auto lib = l.declared.find(l.selected);
    if (lib == l.declared.end()) return host::succeed(ier);
    const auto names = lib->second.objects.find(std::string(host::CharArg(type, type_len).text()));
    if (names == lib->second.objects.end()) return host::succeed(ier);
    const std::string_view prev = host::CharArg(previous, previous_len).text();
    std::size_t at = 0;
    if (!prev.empty()) {
        while (at < names->second.size() && names->second[at] != prev) ++at;
        ++at;
    }
    if (at >= names->second.size()) return host::succeed(ier);
    out.assign(names->second[at]);
    *end = at + 1 >= names->second.size() ? 1 : 0;
    return host::succeed(ier);
}

int glrdet(const int*, const char*, int* detail, const char*, int* ier, std::size_t, std::size_t) {
    *detail = 0;
    return host::fail(ier, host::err::kRoutineNotFound);
}

int giwxdi(const int*, const int*, int* list, int* ier) {
    *list = 0;
    return host::fail(ier, host::err::kRoutineNotFound);
}

}  // extern "C"
