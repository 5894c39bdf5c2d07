// The reporter's named areas.
#include "proprprt/areas.h"

#include <cstring>
#include <string_view>

#include "host/arena/arena.h"
#include "host/callconv.h"
#include "host/lists/lists.h"
#include "host/report/report.h"

namespace proprprt {

namespace {

// Keeps the reporter's shared areas, each a single instance made on first use and handed out by
// reference or pointer, so a change made by one caller is seen by the others. The state block
// comes from the arena, while the rest are static objects. reset_crpstd() and init_rptaec() refill
// their areas in place, which keeps references to them valid.
constexpr std::string_view kShortForms[kCommands] = {
    "*PRJ", "*GRP", "*USR", "*PWD", "*REARPT", "*RPT", "*REAMOD", "*MOD", "*REASESS",
    "*SES", "*MSL", "*PRT", "*WRI", "*REPORT", "*REP", "*PAG", "*DAT", "*RUN"};
// Entry i is the long form of short form i, so the order of both tables must match. By position
// *REP stands for *REPLACE, while *REPORT and *RUN are spelt alike in both.
constexpr std::string_view kLongForms[kCommands] = {
    "*PROJECT", "*GROUP", "*USER", "*PASSWORD", "*READRPTER", "*REPORTER", "*READMODEL", "*MODEL",
    "*READSESSION", "*SESSION", "*MULTISEL", "*PRINT", "*WRITE", "*REPORT", "*REPLACE", "*PAGING",
    "*USERDATA", "*RUN"};

Crpmcl make_crpmcl() {
    Crpmcl t{};
    for (int i = 0; i < kCommands; ++i) {
        t.length[i] = static_cast<std::int32_t>(kShortForms[i].size());
        // Long forms follow the short ones: *PRJ is at 0 with length 4, *PROJECT at kCommands with
        // length 8.
        t.length[kCommands + i] = static_cast<std::int32_t>(kLongForms[i].size());
        host::copy_out(kShortForms[i], t.keyword[i], kKeywordLen);
        host::copy_out(kLongForms[i], t.keyword[kCommands + i], kKeywordLen);
    }
    return t;
}

void blank_crpstd(Crpstd& s) {
    // Clearing comes first, since it also zeroes the text fields, which must end up as blanks.
    s = Crpstd{};
    for (auto* f : {s.group, s.user, s.password, s.reporter_library, s.model_library, s.text_library,
                    s.member, s.project, s.user_data, s.session_library})
        host::pad(f, 8);
    for (auto* f : {s.reporter_dsn, s.model_dsn, s.text_dsn, s.session_dsn}) host::pad(f, 44);
    host::pad(s.reporter, sizeof s.reporter);
    host::pad(s.model_anchor, sizeof s.model_anchor);
    host::pad(s.session_anchor, sizeof s.session_anchor);
    host::pad(s.selection, sizeof s.selection);
}

Crpstd* make_crpstd() {
    auto* s = host::arena_new<Crpstd>("the reporter's state");
    blank_crpstd(*s);
    return s;
}

const char* name_entry(const char* anchor, std::int32_t offset, int i) {
    // The offset counts entries, as i does: offset 3 and i 1 ask for entry 4.
    return host::table_at<const char>(anchor, offset + i, kNameEntry);
}

struct Streams {
    std::FILE* in = nullptr;
    std::FILE* out = nullptr;
};
Streams& streams() {
    static Streams s;
    return s;
}

}  // namespace

const Crpmcl& crpmcl() {
    static const Crpmcl t = make_crpmcl();
    return t;
}

Crpstd& crpstd() {
    static Crpstd* s = make_crpstd();
    return *s;
}

void reset_crpstd() {
    Crpstd& s = crpstd();
    int ier = 0;
    // The status tables are released before blanking, which would lose their handles. Handle 0 is
    // skipped, and a failure to release is ignored.
    for (std::int32_t h : {std::int32_t(s.model_status), std::int32_t(s.session_status)})
        if (h) detes(&h, &ier);
    blank_crpstd(s);
}

const char* model_name(int i) { return name_entry(crpstd().model_anchor, crpstd().model_offset, i); }
const char* session_name(int i) { return name_entry(crpstd().session_anchor, crpstd().session_offset, i); }

Rptaec& rptaec() {
    static Rptaec a{};
    return a;
}

void init_rptaec() {
    Rptaec& a = rptaec();
    a = Rptaec{};
    for (auto& w : a.ones) w = 1;
    host::pad(a.names[0], 8);
    host::pad(a.names[1], 8);
}

const unsigned char* trvexe() {
    // Filled once, on the first call; the pointer returned stays valid and the same afterwards.
    static const auto t = [] {
        std::array<unsigned char, host::report::kContextSize> b{};
        host::report::fill_context_template(b.data());
        return b;
    }();
    return t.data();
}

std::FILE* listing() { return streams().out ? streams().out : stdout; }
std::FILE* command_input() { return streams().in ? streams().in : stdin; }
// A null stream brings back stdin or stdout. The files stay the caller's: they are not closed here
// when replaced.
void set_streams(std::FILE* input, std::FILE* output) {
    streams().in = input;
    streams().out = output;
}

}  // namespace proprprt
