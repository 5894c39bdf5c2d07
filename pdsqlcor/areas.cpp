#include "pdsqlcor/areas.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "host/arena/arena.h"
#include "pdsqlcor/bindings.h"

namespace pdsql {

Areas* make_areas() noexcept {
    const host::A32 a = host::arena_alloc(sizeof(Areas));
    if (a == 0) host::trap("pdsqlcor: no host storage for the module's areas");
    auto* p = new (host::ptr(a)) Areas;  // zero-filled by the arena
    std::memset(p->dmcord, ' ', sizeof p->dmcord);
    for (qdb::Dbca* d : {&p->dmcerr.detail, &p->dmcerr.summary, &p->dmcer1.detail, &p->dmcer1.summary}) {
        std::memcpy(d->dbcaid, "DBCA", 4);
        d->dbcal = std::int32_t(qdb::kDbcaSize);
    }
    return p;
}

Areas& areas() noexcept {
    static Areas* a = make_areas();
    return *a;
}

void recursive_call(const char* routine, const char* label, const char* text, std::size_t n) {
    std::string s = std::string(routine) + ": UNEXPECTED RECURSIVE CALL\n" + routine + ": " + label;
    s.append(text, n);
    s += '\n';
    std::fwrite(s.data(), 1, s.size(), stdout);
    std::fflush(stdout);
}

}  // namespace pdsql
