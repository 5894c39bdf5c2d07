// What a killed run leaves: the files its transaction wrote or was to delete at commit, which no
// commit or rollback settled. The driver keeps each transaction's entries in a journal that its
// live process holds; the first write of a connection settles the entries of journals no live
// process holds, against the information rows: a file written whose row is not there goes (the
// transaction did not commit), one whose row is there stays, and takes the row's name when it
// was written under the new name of DELETE_BM; a file to delete goes when its row is gone (the
// deletion committed) and stays when the row is back. The driver deletes only the file it found,
// and none that a live process's journal names.
#include "qdbfront/streams/long_field_leftovers.h"

#include <algorithm>
#include <array>

#include "host/binder/binder.h"
#include "qdbfront/runtime/runtime.h"
#include "qdbfront/streams/long_field_presence.h"

namespace qdb::streams {

namespace {

const host::Bound<int(char*, char*, char*, int*, char*, int*, Dbca*, size_t, size_t, size_t, size_t)> dblejn{
    "HM141", "DBLEJN"};
const host::Bound<int(const char*, Dbca*, size_t)> dblejs{"HM141", "DBLEJS"};

bool swept = false;

// What to do with an entry: K keep, D delete, R move to the row's name, U not known now.
char settlement(char kind, std::string_view accmet, std::string_view written, std::string_view own) {
    Presence row;
    Dbca d{};
    if (!presence(accmet, own, &row, &d)) return 'U';
    if (kind == 'W') return !row.row ? 'D' : written != own ? 'R' : 'K';
    if (kind == 'D') return row.row ? 'K' : 'D';
    return 'U';
}

}  // namespace

void settle_leftovers() {
    std::array<char, 8> accmet;
    std::array<char, 300> written, own;
    for (int guard = 0; guard < 1'000'000; ++guard) {
        char kind = ' ';
        int lw = 0, lo = 0;
        Dbca d{};
        if (dblejn(&kind, accmet.data(), written.data(), &lw, own.data(), &lo, &d, 1, 8, written.size(), own.size()) !=
                0 ||
            d.dbcod != 0)
            return;
        const std::string_view acc(accmet.data(), 8), w(written.data(), std::size_t(std::clamp(lw, 0, 300))),
            o(own.data(), std::size_t(std::clamp(lo, 0, 300)));
        const char action = settlement(kind, acc, w, o);
        Dbca s{};
        dblejs(&action, &s, 1);
    }
}

void settle_leftovers_once() {
    if (swept) return;
    swept = true;
    settle_leftovers();
}

void leftovers_connected() noexcept { swept = false; }

}  // namespace qdb::streams
