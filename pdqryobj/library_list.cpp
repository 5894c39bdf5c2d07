// The list of linked libraries, collected from the host's model-link service one name after
// the other into a table that grows by one entry per name.
#include "pdqryobj/library_list.h"

#include <cstring>

#include "host/callconv.h"
#include "host/dmdict/dmdict.h"
#include "host/errors/errors.h"
#include "host/lists/lists.h"
#include "host/strings/trim.h"
#include "pdqryobj/pdqryobj.h"
#include "pdsqlcor/field_widths.h"

namespace pdqry {

LibraryList& library_list() {
    static LibraryList l;
    return l;
}

}  // namespace pdqry

namespace {

constexpr int kServiceFailed = 5, kNoRoom = 30190;
using pdsql::width::kBadString;

void forget(pdqry::LibraryList& l) {
    int ignored = 0;
    if (l.handle != 0) detes(&l.handle, &ignored);
    l = {};
}

}  // namespace

extern "C" {

int dmmlib(int* ier) {
    pdqry::LibraryList& l = pdqry::library_list();
    *ier = 0;
    // A list of an earlier call would be lost with its storage.
    forget(l);
    char previous[pdqry::kLibraryName], next[pdqry::kLibraryName];
    std::memset(previous, ' ', sizeof previous);
    const auto failed = [&](int code) {
        forget(l);
        *ier = code;
        return 1;
    };
    for (;;) {
        int flag = 1;
        std::memset(next, ' ', sizeof next);
        if (dmjlnk(previous, next, &flag, sizeof previous, sizeof next)) return failed(kServiceFailed);
        if (host::rtrim({next, sizeof next}).empty()) return 0;
        const int kind = -int(pdqry::kLibraryName), count = l.count + 1;
        int index = 0, e = 0;
        if (altes(host::table_anchor(), &kind, &count, &index, &l.handle, &e) || e != 0) return failed(kNoRoom);
        l.base = index - 1;
        l.count = count;
        int len = int(sizeof next), err = 0;
        if (crktas(next, &len, &err, sizeof next) || err != 0) {
            host::post_error(kBadString, {std::string_view(next, sizeof next)}, {err});
            return failed(kServiceFailed);
        }
        char* entry = host::table_at<char>(host::table_anchor(), l.base + l.count, pdqry::kLibraryName);
        std::memcpy(entry, next, sizeof next);
        if (flag == 1) return 0;
        std::memcpy(previous, entry, sizeof previous);
    }
}

}  // extern "C"
