// Whether a long field stands under a name: its row in the information table (the key as every
// routine of the table binds it) and the file the driver keeps for it, told by its resolved name
// so that "BIN PATH  X", "UNIX PATH X" and the store's absolute name of X are one file.
#include "qdbfront/streams/long_field_presence.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "host/binder/binder.h"
#include "qdbfront/runtime/runtime.h"
#include "qdbfront/streams/areas.h"
#include "qdbfront/streams/streams.h"

namespace qdb::streams {

namespace {

const host::Bound<int(const char*, const char*, const int*, int*, char*, int*, Dbca*, size_t, size_t, size_t)>
    dblefi{"HM141", "DBLEFI"};

constexpr int kNoRow = 5020;

}  // namespace

bool presence(std::string_view accmet, std::string_view data, Presence* out, Dbca* dbca, bool rows) {
    *out = Presence{};
    const std::string acc = qdb::fixed(accmet.substr(0, std::min<std::size_t>(accmet.size(), 8)), 8);
    data = data.substr(0, std::min<std::size_t>(data.size(), 254));
    std::array<char, 254> text;
    text.fill(' ');
    std::memcpy(text.data(), data.data(), data.size());
    int len = static_cast<int>(data.size());
    dbca->dbcod = 0;
    std::array<char, 1024> file;
    int exists = 0, file_len = 0;
    if (dblefi(acc.data(), text.data(), &len, &exists, file.data(), &file_len, dbca, 8, text.size(), file.size()) != 0 &&
        dbca->dbcod == 0)
        report(dbca, "DBLFIW", kNoDriver, {"HM141"});
    if (dbca->dbcod != 0) return false;
    out->file = exists != 0;
    out->file_name.assign(file.data(), std::size_t(std::clamp(file_len, 0, int(file.size()))));
    if (!rows) return true;
    // The row's identifier only tells that the row is there.
    static constexpr char kColumn[30 + 1] = "LF_ID                         ";
    const int one = 1, lgcol = 5, lgmax = 16;
    int lgval = 0;
    char value[16];
    orreif(acc.data(), text.data(), &len, &one, kColumn, &lgcol, &lgmax, &lgval, value, dbca, 8, text.size(), 30,
           sizeof value);
    if (dbca->dbcod == kNoRow) {
        dbca->dbcod = 0;
        return true;
    }
    if (dbca->dbcod != 0) return false;
    out->row = true;
    return true;
}

}  // namespace qdb::streams
