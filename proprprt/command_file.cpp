// The command file of the reporter: keywords and values, the echo, the completeness checks, the
// logon and the libraries.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "host/callconv.h"
#include "host/capture/library.h"
#include "host/dmhost/dmhost.h"
#include "host/lists/lists.h"
#include "host/report/report.h"
#include "host/strings/strings.h"
#include "proprprt/areas.h"
#include "proprprt/proprprt.h"

namespace proprprt {
namespace {

constexpr std::size_t kRecord = 72;
constexpr int kNameStep = 10;

// The private state of one reading.
struct CommandReader {
    char line[kRecord];
    char echo[kRecord];
    char value[kRecord];
    int value_len = 0;
    char error_text[80];
    int error_len = 30;
    int capacity_models = kNameStep, capacity_sessions = kNameStep;
    int command = 0, keyword_len = 0;
    bool keyword_expected = true, value_allowed = false, echo_values = false;
    const char* standalone = nullptr;
};

// One record of the command file: its first 72 characters, blank-padded; the rest of a longer
// line is passed over without being kept. A tab separates like a blank: "*PWD<tab>secret" is the
// password command, not a line to be refused or echoed with the password in it.
bool read_command_record(std::FILE* in, char* rec) {
    host::pad(rec, kRecord);
    std::size_t n = 0;
    int c = 0;
    bool any = false;
    while ((c = std::fgetc(in)) != EOF) {
        any = true;
        if (c == '\n') return true;
        if (n < kRecord) rec[n++] = static_cast<char>(c == '\r' || c == '\0' || c == '\t' ? ' ' : c);
    }
    return any && !std::ferror(in);
}

void echo_record(std::string_view text) {
    char out[kRecord];
    host::copy_out(text.substr(0, std::min(text.size(), kRecord)), out, kRecord);
    std::fprintf(listing(), " %.*s\n", int(kRecord), out);
}

int report_error(CommandReader& r, int* ier, int code, int kind, std::string_view text = {}, int host_code = 0) {
    *ier = code;
    host::copy_out(text, r.error_text, sizeof r.error_text);
    r.error_len = static_cast<int>(std::min(text.size(), sizeof r.error_text));
    rpterr(ier, "CRPLEC  ", r.standalone, &kind, &host_code, r.error_text, &r.error_len, 8, sizeof r.error_text);
    return host::kFailed;
}

// The command whose short or long form is the keyword, 0 for none.
int find_command(std::string_view keyword, int* len) {
    const Crpmcl& t = crpmcl();
    for (int i = 0; i < kCommands; ++i)
        for (int form : {i, kCommands + i})
            if (host::equal(keyword, std::string_view(t.keyword[form], kKeywordLen))) {
                *len = t.length[form];
                return i + 1;
            }
    return 0;
}

bool optional_value(int c) { return c == kPrj || c == kGrp || c == kPwd; }
bool flag_only(int c) { return c == kPrt || c == kRep || c == kPag; }

// The keyword of a text that starts with no blank: what comes before the first blank within the
// first 12 characters.
std::string_view keyword_of(std::string_view t) {
    const std::size_t blank = t.substr(0, std::min(t.size(), kKeywordLen)).find(' ');
    return t.substr(0, std::min({blank, kKeywordLen, t.size()}));
}

// The length of the start of a word that can be the password keyword mistyped: the start that
// comes nearest to "*PWD" or "*PASSWORD" (in any case, one letter wrong, missing, added or two
// swapped), the shortest of those as near, or the longest start of at least three characters
// that is "*PASSWORD" with letters left out ("*PASSWD", "*PASS") and ends the word's letters,
// whichever is longer; 0 when there is neither.
std::size_t password_keyword_length(std::string_view word) {
    const auto distance = [](std::string_view a, std::string_view b) {
        // Optimal string alignment distance, case-insensitive, of two short texts.
        constexpr std::size_t kMax = kKeywordLen + 1;
        std::size_t d[kMax + 1][kMax + 1];
        const std::size_t n = std::min(a.size(), kMax), m = std::min(b.size(), kMax);
        for (std::size_t i = 0; i <= n; ++i) d[i][0] = i;
        for (std::size_t j = 0; j <= m; ++j) d[0][j] = j;
        for (std::size_t i = 1; i <= n; ++i)
            for (std::size_t j = 1; j <= m; ++j) {
                const bool same = host::to_upper(a[i - 1]) == b[j - 1];
                d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + (same ? 0 : 1)});
                if (i > 1 && j > 1 && host::to_upper(a[i - 1]) == b[j - 2] && host::to_upper(a[i - 2]) == b[j - 1])
                    d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
            }
        return d[n][m];
    };
    std::size_t best = 0, nearest = 2;
    for (std::size_t len = 3; len <= std::min(word.size(), kKeywordLen); ++len)
        for (std::string_view key : {std::string_view("*PWD"), std::string_view("*PASSWORD")}) {
            const std::size_t d = distance(word.substr(0, len), key);
            if (d < nearest) nearest = d, best = len;
        }
    constexpr std::string_view kFull = "*PASSWORD";
    std::size_t shortened = 0;
    for (std::size_t k = 0; shortened < word.size() && k < kFull.size(); ++k)
        if (host::to_upper(word[shortened]) == kFull[k]) ++shortened;
    // A name that only begins so ("*PASSAGE") is no keyword.
    const bool whole =
        shortened == word.size() || !std::isalnum(static_cast<unsigned char>(word[shortened]));
    return shortened >= 3 && whole ? std::max(best, shortened) : best;
}

// A line as it may be shown: whatever follows a word that begins with the password keyword, or
// with what can be that keyword mistyped ("*PWD=secret", "*PRJ DEMO *PWD secret", "*PW secret",
// "*PASWORD secret" alike), is masked, so that no password reaches the listing, whether the line
// was read as the keyword's or refused.
std::string masked_echo(std::string_view t) {
    for (std::size_t at = 0; at < t.size(); ++at) {
        if (at > 0 && t[at - 1] != ' ') continue;
        if (t[at] != '*') continue;
        std::string_view word = t.substr(at);
        word = word.substr(0, word.find(' '));
        // A keyword of another command is no password keyword, however near its spelling.
        int len = 0;
        const int c = find_command(keyword_of(word), &len);
        if (c != 0 && c != kPwd) continue;
        const std::size_t key = c == kPwd ? word.size() : password_keyword_length(word);
        if (key == 0) continue;
        const std::size_t end = at + key;
        if (host::trim(t.substr(end)).empty()) return std::string(t);
        return std::string(t.substr(0, end)) + " ********";
    }
    return std::string(t);
}

// Grows a name table by a step when the count passes its capacity.
bool grow_names(char* anchor, host::be_i32& offset, host::be_i32& status, int count, int& capacity, int* ier) {
    if (count <= capacity) return true;
    // Steps of at least a half keep the copies of a long list of names linear in its length.
    capacity += std::max(kNameStep, capacity / 2);
    const int kind = -static_cast<int>(kNameEntry);
    int index = 0, handle = status;
    if (altes(anchor, &kind, &capacity, &index, &handle, ier)) return false;
    offset = index - 1;
    status = handle;
    return true;
}

// A value line of the last command recognised.
int take_value(CommandReader& r, std::string_view text, int* ier) {
    Crpstd& s = crpstd();
    char trimmed[kRecord];
    int tlen = 0;
    host::pad(trimmed, kRecord);
    if (r.command != kMod) {
        const int mode = 3, in_len = static_cast<int>(text.size());
        int status = 0;
        tlen = static_cast<int>(kRecord);
        if (crksup(&mode, text.data(), &in_len, trimmed, &tlen, &status, text.size(), kRecord)) {
            *ier = 1;
            gilerr(ier);
            return host::kFailed;
        }
    } else {
        const std::string_view t = host::trim(text);
        host::copy_out(t, trimmed, kRecord);
        tlen = static_cast<int>(t.size());
    }
    const std::string_view value(trimmed, std::size_t(std::max(tlen, 0)));
    const auto refused = [&] {
        const std::string shown = masked_echo(value);
        return report_error(r, ier, 802, -2, std::string_view(shown).substr(0, std::min<std::size_t>(11, shown.size())));
    };
    if (!r.value_allowed) return refused();
    if (r.echo_values) echo_record(r.command == kPwd ? std::string("********") : masked_echo(text));
    std::memcpy(r.value, trimmed, kRecord);
    r.value_len = tlen;
    const auto single = [&](char* field, std::size_t n) {
        host::copy_out(value.substr(0, std::min(n, value.size())), field, n);
        r.value_allowed = false;
        r.keyword_expected = true;
    };
    switch (r.command) {
    case kPrj: single(s.project, 8); break;
    case kGrp: single(s.group, 8); break;
    case kUsr: single(s.user, 8); break;
    case kPwd: single(s.password, 8); break;
    case kReaRpt: single(s.reporter_library, 8); break;
    case kRpt: single(s.reporter, 16); break;
    case kReaMod: single(s.model_library, 8); break;
    case kReaSess: single(s.session_library, 8); break;
    case kMsl: single(s.selection, 72); break;
    case kWri: single(s.text_library, 8); break;
    case kReport: single(s.member, 8); break;
    case kDat: single(s.user_data, 8); break;
    case kMod:
    case kSes: {
        const bool models = r.command == kMod;
        const int count = (models ? s.model_count : s.session_count) + 1;
        if (models ? !grow_names(s.model_anchor, s.model_offset, s.model_status, count, r.capacity_models, ier)
                   : !grow_names(s.session_anchor, s.session_offset, s.session_status, count, r.capacity_sessions, ier))
            return report_error(r, ier, 501, 0);
        if (models) s.model_count = count;
        else s.session_count = count;
        char* entry = const_cast<char*>(models ? model_name(count) : session_name(count));
        host::copy_out(value, entry, kNameEntry);
        r.value_allowed = true;
        r.keyword_expected = true;
        break;
    }
    default: return refused();
    }
    return host::kOk;
}

// One line of the command file; ends true at "*RUN" in `run`.
int take_line(CommandReader& r, std::string_view text, bool* run, int* ier) {
    Crpstd& s = crpstd();
    for (;;) {
        if (!r.keyword_expected) return take_value(r, text, ier);
        char line[kRecord];
        std::string_view lead = text;
        while (!lead.empty() && lead.front() == ' ') lead.remove_prefix(1);
        host::copy_out(lead, line, kRecord);
        const std::string_view t(line, host::rtrim(lead).size());
        const std::string_view keyword = keyword_of(t);
        int klen = 0;
        const int c = find_command(keyword, &klen);
        if (c == 0) return take_value(r, text, ier);
        r.command = c;
        r.keyword_len = klen;
        s.given[c - 1] = 1;
        if (c == kRun) {
            *run = true;
            return host::kOk;
        }
        if (optional_value(c) || flag_only(c)) {
            r.value_allowed = optional_value(c);
        } else {
            r.keyword_expected = false;
            r.value_allowed = true;
        }
        std::memcpy(r.echo, line, kRecord);
        std::string rest(t);
        std::fill(rest.begin(), rest.begin() + static_cast<std::ptrdiff_t>(keyword.size()), ' ');
        if (host::trim(rest).empty()) {
            echo_record(t);
            r.echo_values = true;
            return host::kOk;
        }
        echo_record(masked_echo(t));
        r.echo_values = false;
        if (!(optional_value(c) || flag_only(c))) return take_value(r, rest, ier);
        // The rest of the line is tried as a further keyword.
        std::memcpy(r.line, rest.data(), std::min(rest.size(), kRecord));
        text = std::string_view(r.line, std::min(rest.size(), kRecord));
    }
}

int check_complete(CommandReader& r, int* ier) {
    const Crpstd& s = crpstd();
    const auto given = [&](int c) { return s.given[c - 1] != 0; };
    const auto missing = [&](int c) {
        const Crpmcl& t = crpmcl();
        return report_error(r, ier, 820, -1, std::string_view(t.keyword[c - 1], std::size_t(t.length[c - 1])));
    };
    for (int c : {kGrp, kUsr, kPwd, kReaRpt, kRpt})
        if (!given(c)) return missing(c);
    if (!given(kMsl)) return missing(kMsl);
    if (!((given(kReaMod) && given(kMod)) || (given(kReaSess) && given(kSes)))) return missing(kReaMod);
    if (given(kWri) && !given(kReport)) return missing(kReport);
    if (!given(kRun)) return missing(kRun);
    if (!given(kPrt) && !given(kWri) && !given(kDat)) return report_error(r, ier, 804, 0);
    return host::kOk;
}

// Looks up, allocates and checks one library for reading; the errors of its kind on failure.
int allocate_for_reading(CommandReader& r, const char* kind, char* name, char* dsn, int lookup_error,
                         int alloc_error, int* ier) {
    char work6[6], work8[8];
    const int found = ddlib(kind, name, dsn, work6, 8, 8, 44, sizeof work6);
    if (found == 2) return report_error(r, ier, 821, -1, std::string_view(name, 8));
    if (found != 0) return report_error(r, ier, lookup_error, 0);
    int e = 0;
    if (alodyn(name, dsn, kind, work8, &e, work6, 8, 44, 8, sizeof work8, sizeof work6) || e != 0)
        return report_error(r, ier, alloc_error, 2, {}, e);
    const int mode = 2, option = 1;
    int access = 0;
    if (accesx(&mode, &e, &option, name, &access, 8) || e != 0)
        return report_error(r, ier, 821, -1, std::string_view(name, 8));
    if (filclo(name, &e, 8)) return report_error(r, ier, 821, -1, std::string_view(name, 8));
    return host::kOk;
}

int logon_and_allocate(CommandReader& r, int* ier) {
    Crpstd& s = crpstd();
    char blank[8];
    host::pad(blank, sizeof blank);
    if (glogon(s.project, s.group, s.user, blank, s.password, ier, 8, 8, 8, 8, 8)) {
        // The logon has said why it refused; the reader's caller is given 1 as for any line
        // it could not take, without a second message that would blame the command file.
        *ier = 1;
        return host::kFailed;
    }
    const auto given = [&](int c) { return s.given[c - 1] != 0; };
    char kind[8];
    if (given(kReaMod) || given(kMod)) {
        host::copy_out("MODEL", kind, 8);
        if (allocate_for_reading(r, kind, s.model_library, s.model_dsn, 351, 370, ier)) return host::kFailed;
    }
    if (given(kReaSess) || given(kSes)) {
        host::copy_out("SESSION", kind, 8);
        if (allocate_for_reading(r, kind, s.session_library, s.session_dsn, 351, 370, ier)) return host::kFailed;
    }
    host::copy_out("REPORTER", kind, 8);
    if (allocate_for_reading(r, kind, s.reporter_library, s.reporter_dsn, 151, 170, ier)) return host::kFailed;
    if (given(kWri)) {
        host::copy_out("TXTUSER", kind, 8);
        char work6[6];
        const int found = ddlib(kind, s.text_library, s.text_dsn, work6, 8, 8, 44, sizeof work6);
        if (found == 2) return report_error(r, ier, 821, -1, std::string_view(s.text_library, 8));
        if (found != 0) return report_error(r, ier, 251, 0);
        int e = 0, w1 = 0, w2 = 0;
        if (ficall(s.text_library, s.text_dsn, "SHR", &e, &w1, &w2, 8, 44, 3) || e != 0)
            return report_error(r, ier, 270, 2, {}, e);
    }
    return host::succeed(ier);
}

}  // namespace
}  // namespace proprprt

extern "C" int crplec(const char* standalone, int* ier) {
    using namespace proprprt;
    *ier = 0;
    CommandReader r;
    r.standalone = standalone;
    host::pad(r.error_text, sizeof r.error_text);
    Crpstd& s = crpstd();
    const int kind = -static_cast<int>(kNameEntry), capacity = kNameStep;
    int index = 0, handle = 0;
    if (altes(s.model_anchor, &kind, &capacity, &index, &handle, ier)) return report_error(r, ier, 501, 0);
    s.model_offset = index - 1;
    s.model_status = handle;
    handle = 0;
    if (altes(s.session_anchor, &kind, &capacity, &index, &handle, ier)) return report_error(r, ier, 501, 0);
    s.session_offset = index - 1;
    s.session_status = handle;
    s.model_count = 0;
    s.session_count = 0;
    bool run = false;
    while (!run && read_command_record(command_input(), r.line)) {
        const std::string_view line(r.line, kRecord);
        if (host::trim(line).empty() || line.substr(0, 2) == "/ ") continue;
        char copy[kRecord];
        std::memcpy(copy, r.line, kRecord);
        if (take_line(r, std::string_view(copy, kRecord), &run, ier)) return host::kFailed;
    }
    if (check_complete(r, ier)) return host::kFailed;
    return logon_and_allocate(r, ier);
}
