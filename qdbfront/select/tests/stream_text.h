#pragma once
// A data stream read back as text, one line a record, for comparing a stream with what it should
// hold: "D kind coid compid table" for a description, "A name,..." for a descriptor area, "R v|v|..."
// for a row, "L ..." for a long field's records.
#include <string>
#include <vector>

#include "host/callconv.h"
#include "host/endian.h"
#include "qdbfront/runtime/runtime.h"
#include "qdbfront/streams/streams.h"

namespace seltest {

// A row's values by its descriptor area: texts without trailing blanks, integers in decimal.
inline std::string row_text(const std::string& da, const std::string& r) {
    std::string s;
    const int used = std::int16_t(host::load_be16(da.data() + 14));
    for (int j = 1; j <= used; ++j) {
        const char* v = da.data() + 16 + 44 * (j - 1);
        const int type = std::int16_t(host::load_be16(v)) & ~1, len = std::int16_t(host::load_be16(v + 2));
        const std::size_t at = host::load_be32(v + 4) - 1, ind = host::load_be32(v + 8) - 1;
        std::string val;
        if (ind + 2 > r.size() || at >= r.size()) val = "<out>";
        else if (std::int16_t(host::load_be16(r.data() + ind)) < 0) val = "NULL";
        else if (type == 496) val = std::to_string(std::int32_t(host::load_be32(r.data() + at)));
        else if (type == 448) val = r.substr(at + 2, host::load_be16(r.data() + at));
        else val = std::string(host::rtrim(r.substr(at, std::size_t(len))));
        s += (j > 1 ? "|" : "") + val;
    }
    return s;
}

// The records of a stream as text: "D kind coid compid table" for a description, "A name,..."
// for a descriptor area, "R v|v|..." for a row (by the last descriptor area), "L ..." for a
// long field's records, "X n" for a data record that no descriptor area explains.
inline std::vector<std::string> stream_records(const std::string& name, char* base) {
    std::vector<std::string> out;
    const std::string n = qdb::fixed(name, 19);
    const int append = 0, mode = 1;
    qdb::Dbca d{};
    oopen2(n.data(), &append, &mode, &d, 19);
    if (d.dbcod != 0) return {"<open " + std::to_string(d.dbcod) + ">"};
    std::string da;  // the descriptor area of the rows that follow
    bool long_field = false;
    for (;;) {
        int unused = 0, ix = 0, len = 0, number = 0, no = 0;
        const int seq = 0;
        char type = ' ';
        rxxxx(n.data(), &seq, &unused, &no, base, &ix, &len, &number, &type, &d, 19, 1, 1);
        if (d.dbcod != 0) {
            if (d.dbcod != 610) out.push_back("<read " + std::to_string(d.dbcod) + ">");
            break;
        }
        const std::string r(base + ix - 1, std::size_t(len));
        if (r.starts_with("DESC")) {
            const std::string kind = r.substr(67, 8);
            long_field = kind == "LNGFIELD";
            if (long_field) {
                const int l = host::load_be16(r.data() + 92);
                out.push_back("D LNGFIELD " + r.substr(16, 8) + " " + r.substr(84, 8) + r.substr(94, std::size_t(l)));
            } else {
                out.push_back(std::string(host::rtrim("D " + kind + " " + r.substr(16, 8) + " " + r.substr(24, 8) +
                                                      " " + r.substr(32, 27))));
            }
        } else if (r.starts_with("DBDA")) {
            if (r.substr(16, 8) == "LFDA    ") {
                out.push_back("L info " + std::to_string(host::load_be32(r.data() + 4)));
                continue;
            }
            da = r.substr(16);
            std::string names;
            const int used = std::int16_t(host::load_be16(da.data() + 14));
            for (int j = 1; j <= used; ++j) {
                const char* v = da.data() + 16 + 44 * (j - 1);
                names += (j > 1 ? "," : "") + std::string(v + 14, std::size_t(host::load_be16(v + 12)));
            }
            out.push_back("A " + names);
        } else if (long_field) {
            out.push_back("L " + r);
        } else if (!da.empty()) {
            out.push_back("R " + row_text(da, r));
        } else {
            out.push_back("X " + std::to_string(r.size()));
        }
    }
    int l = 0;
    oclos(n.data(), &l, &d, 19);
    return out;
}

}  // namespace seltest
