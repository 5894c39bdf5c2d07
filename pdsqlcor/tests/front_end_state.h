#pragma once
// The front end's own routines, called past the taps: a test changes the session's state with
// them under a module's call (a label dropped, a cursor or stream closed, a cursor purged, the
// label table full), so that the module meets the front end's own answer to that state.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "host/dbdriver/dbca.h"
#include "pdsqlcor/tests/layer_tap.h"

namespace pdtest::front {

inline std::string fixed18(std::string_view name) { return (std::string(name) + std::string(18, ' ')).substr(0, 18); }

// Runs a statement (ending in ";"); the detail area's number.
inline int exec(std::string_view statement) {
    static auto* fn =
        reinterpret_cast<int (*)(const char*, qdb::Dbca*, qdb::Dbca*, std::size_t)>(pdtest::real("dbexec"));
    qdb::Dbca summary{}, detail{};
    fn(statement.data(), &summary, &detail, statement.size());
    return detail.dbcod;
}

inline int drop_label(std::string_view name) {
    static auto* fn = reinterpret_cast<int (*)(const char*, qdb::Dbca*, std::size_t)>(pdtest::real("dblabd"));
    const std::string n = fixed18(name);
    qdb::Dbca d{};
    fn(n.data(), &d, 18);
    return d.dbcod;
}

inline int write_label(std::string_view name, void* area, int len) {
    static auto* fn =
        reinterpret_cast<int (*)(const char*, void*, const int*, qdb::Dbca*, std::size_t)>(pdtest::real("dblabw"));
    const std::string n = fixed18(name);
    qdb::Dbca d{};
    fn(n.data(), area, &len, &d, 18);
    return d.dbcod;
}

// A command stream's routine (dbxdec, dbxclo) on the stream of that name; the detail area's number.
template <const char* Routine>
int stream_call(std::string_view name) {
    static auto* fn =
        reinterpret_cast<int (*)(const char*, qdb::Dbca*, qdb::Dbca*, std::size_t)>(pdtest::real(Routine));
    qdb::Dbca summary{}, detail{};
    fn(name.data(), &summary, &detail, name.size());
    return detail.dbcod;
}
inline int declare_stream(std::string_view name) { return stream_call<kDbxdec>(name); }
inline int close_stream(std::string_view name) { return stream_call<kDbxclo>(name); }

// Whether, in the statements a tap kept, only the clean-up's close or purge ran after the nth
// that starts with head: a module that failed goes on with nothing else.
inline bool only_cleanup_after(const std::vector<std::string>& texts, std::string_view head, int nth = 1) {
    std::size_t k = 0;
    for (int seen = 0; k < texts.size(); ++k)
        if (texts[k].starts_with(head) && ++seen == nth) break;
    if (k == texts.size()) return false;
    for (++k; k < texts.size(); ++k) {
        const std::string_view t = std::string_view(texts[k]).substr(std::min(texts[k].find_first_not_of(' '), texts[k].size()));
        if (!t.starts_with("CLOSE ") && !t.starts_with("PURGE ")) return false;
    }
    return true;
}

// Takes every free slot of the label table for as long as it lives: a label the module writes
// anew is then refused for want of room.
class FullLabelTable {
public:
    FullLabelTable() {
        for (int k = 0; k < 1000; ++k) {
            const std::string name = "FULL_TABLE_" + std::to_string(k);
            const int code = write_label(name, area_, sizeof area_);
            if (code != 0) {
                EXPECT_EQ(code, 855);
                full_ = code == 855;
                return;
            }
            names_.push_back(name);
        }
    }
    ~FullLabelTable() {
        for (const std::string& n : names_) drop_label(n);
    }
    FullLabelTable(const FullLabelTable&) = delete;
    FullLabelTable& operator=(const FullLabelTable&) = delete;
    bool full() const { return full_; }

private:
    std::vector<std::string> names_;
    bool full_ = false;
    alignas(8) unsigned char area_[64]{};
};

}  // namespace pdtest::front
