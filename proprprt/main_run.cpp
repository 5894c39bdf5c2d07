// The reporter's main run: the engine prepared, the command file read, the definition loaded,
// the element pass, the summary box, and the report printed and written.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "host/arena/arena.h"
#include "host/callconv.h"
#include "host/globals/globals.h"
#include "host/capture/library.h"
#include "host/dmhost/dmhost.h"
#include "host/lists/lists.h"
#include "host/kernel/face_sampling.h"
#include "host/dmhost/model_links.h"
#include "host/report/state.h"
#include "host/report/report.h"
#include "host/strings/strings.h"
#include "proprprt/areas.h"
#include "proprprt/proprprt.h"

namespace proprprt {
namespace {

namespace rp = host::report;

// A month and its length, which box_header uses to compare and to skip the name inside the date.
struct MonthName {
    const char* text;
    int len;
};
// Both month tables must keep the same order, because a French name found at index m is replaced
// by the English name at index m.
constexpr MonthName kFrenchMonths[12] = {{"JANVIER", 7}, {"FEVRIER", 7}, {"MARS", 4}, {"AVRIL", 5},
                                         {"MAI", 3}, {"JUIN", 4}, {"JUILLET", 7}, {"AOUT", 4},
                                         {"SEPTEMBRE", 9}, {"OCTOBRE", 7}, {"NOVEMBRE", 8}, {"DECEMBRE", 8}};
constexpr MonthName kEnglishMonths[12] = {{"JANUARY", 7}, {"FEBRUARY", 8}, {"MARCH", 5}, {"APRIL", 5},
                                          {"MAY", 3}, {"JUNE", 4}, {"JULY", 4}, {"AUGUST", 6},
                                          {"SEPTEMBER", 9}, {"OCTOBER", 7}, {"NOVEMBER", 8}, {"DECEMBER", 8}};
// Host date formats and kept lengths for the languages 0 to 3.
constexpr int kDateFormat[4] = {4, 0, 1, 2};
// With two blanks and eight characters of time, the longest date gives 28 + 2 + 8 = 38, the width
// of the header in the box.
constexpr int kDateLength[4] = {28, 8, 20, 20};

const char* const kBoxRule = "+----------------------------------------+";

// An integer as Fortran's Iw edits it: right-aligned, asterisks when it does not fit.
std::string edit_int(long long v, int w) {
    std::string s = std::to_string(v);
    // The sign counts as a character. In width 5, 42 becomes three blanks and "42", while 123456
    // becomes "*****"; the result has w characters either way, which keeps the right edge of the
    // box straight.
    if (static_cast<int>(s.size()) > w) return std::string(std::size_t(w), '*');
    return std::string(std::size_t(w) - s.size(), ' ') + s;
}

// Cuts or pads to exactly n characters. The box lines built from texts of varying length depend on
// it for their closing bar.
std::string fit(std::string_view s, std::size_t n) {
    std::string out(s.substr(0, std::min(s.size(), n)));
    out.resize(n, ' ');
    return out;
}

// The 22 blanks set the box in from the margin and leave the first column blank, where a "1" asks
// for a new page.
void box_line(std::string_view body) { std::fprintf(listing(), "%22s%.*s\n", "", int(body.size()), body.data()); }

// The run's own errors where the engine or the host is silent.
constexpr int kNoTemplate = 506, kNoWorkView = 507, kNoObjectLayer = 508;

// What the steps of one run share. The context belongs to crpmon, which allocates and frees it; np
// is the line count set by the element pass and used by the printing and the member output.
struct RunState {
    unsigned char* context = nullptr;
    char standalone = 1;
    int np = 0;
    int work = 0;  // the program work block's position
};

// Sets *ier, issues the message and returns kFailed, so that a caller can return its result
// directly. The host code is taken by value: a caller may pass the present *ier, which is read
// before the new code replaces it. Text beyond 80 characters is cut.
int report(RunState& r, int* ier, int code, int kind = 0, std::string_view text = {}, int host_code = 0) {
    *ier = code;
    char t[80];
    host::copy_out(text, t, sizeof t);
    const int len = static_cast<int>(std::min(text.size(), sizeof t));
    rpterr(ier, "CRPMON  ", &r.standalone, &kind, &host_code, t, &len, 8, sizeof t);
    return host::kFailed;
}

// The box header: the date of the report's language, two blanks and the time.
std::string box_header(int language) {
    // Keeps the two table lookups in range whatever number the context holds.
    language = std::clamp(language, 0, 3);
    char date[28], time[8];
    dater(date, time, &kDateFormat[language], sizeof date, sizeof time);
    std::string d(date, 28);
    // Language 2 gets its date with French month names and has them put into English: "AOUT"
    // becomes "AUGUST". The search starts at the third character and stops at the first match. The
    // text is then brought back to 28 characters, and a date without a match is left as it is.
    if (language == 2) {
        bool done = false;
        for (int m = 0; m < 12 && !done; ++m)
            for (std::size_t at = 2; at < 16 && !done; ++at)
                if (d.compare(at, std::size_t(kFrenchMonths[m].len), kFrenchMonths[m].text) == 0) {
                    d = d.substr(0, at) + kEnglishMonths[m].text + d.substr(at + std::size_t(kFrenchMonths[m].len));
                    d.resize(28, ' ');
                    done = true;
                }
    }
    return fit(d.substr(0, std::size_t(kDateLength[language])) + "  " + std::string(time, 8), 38);
}

// The figures count_properties draws from the property table. The box shows them, and run() stores
// the columns and the highest level in the context.
struct Summary {
    int breaks = 0, active = 0, max_level = 0, columns = 0;
    bool group_order = false;
};

// Each property record, in table order, is the one at hand in the context while it is counted.
Summary count_properties(unsigned char* c) {
    Summary s;
    const int n = rp::get_i32(c, rp::ctx::kProperties), k = rp::get_i32(c, rp::ctx::kBreakEntries);
    const int unused = rp::get_i32(c, rp::ctx::kUnusedLevel);
    const int props = rp::get_i32(c, rp::ctx::kPropertyTable), breaks = rp::get_i32(c, rp::ctx::kBreakTable);
    for (int i = 1; i <= n; ++i) {
        const auto* p = host::table_at<const unsigned char>(c, props + i, rp::kPropertyRecord);
        // The last record copied stays in the context after the loop.
        std::memmove(c + rp::ctx::kProperty, p, rp::kPropertyRecord);
        const int column = rp::get_i32(p, rp::prop::kColumnType);
        // Columns are counted before the level is looked at, so a property with the unused level
        // still counts as one unless its type is 3 or 4.
        if (column != 3 && column != 4) ++s.columns;
        const int level = rp::get_i32(p, rp::prop::kLevel);
        if (level == unused) continue;
        if (level == 9) s.group_order = true;
        ++s.active;
        // The break table has k codes for each property, and the one wanted is at twice the level.
        // For property 2, level 3 and k = 20 that is entry 20 + 6 = 26.
        const auto* code = host::table_at<const unsigned char>(c, breaks + (i - 1) * k + 2 * level, 4);
        // A property counts as a break unless its code is above 4: code 4 counts, code 5 does not.
        // A level too high for the row counts too, without its code being read.
        if (!(level >= 0 && 2 * level <= k && rp::get_i32(code, 0) > 4)) ++s.breaks;
        s.max_level = std::max(s.max_level, level);
    }
    return s;
}

void print_box(const unsigned char* c, const Summary& s, const std::string& header, int np) {
    const int e = rp::get_i32(c, rp::ctx::kElements), sep = rp::get_i32(c, rp::ctx::kSeparator);
    // An estimate from elements and breaks, in long long so that the products do not overflow an
    // int. With 10 elements, 3 breaks, no group order and 60 lines, a separator other than 4 gives
    // 50 + 40 + 20, then 10 + 60 + 15 more, 195 in all. Separator 4 gives 20 + 20 + 85 = 125.
    long long l = 0;
    if (sep != 4) {
        l = 5LL * e;
        if (s.breaks >= 2) l += 4LL * e;
        if (s.breaks >= 3) l += 2LL * e * (s.breaks - 2);
    } else {
        l = 2LL * e;
        if (s.breaks >= 2) l += 1LL * e * (s.breaks - 1);
    }
    if (s.group_order) l -= e;
    l += e + np + 15;
    const std::string name(rp::get_text(c, rp::ctx::kReporterName, 16));
    const std::string text(rp::get_text(c, rp::ctx::kText, 38));
    // The "1" in the first column is the print control for a new page.
    std::fputs("1\n\n\n", listing());
    box_line(kBoxRule);
    box_line(fit("| " + header, 41) + "|");
    box_line("|                                        |");
    box_line(fit("|        REPORTER : " + name, 41) + "|");
    box_line(kBoxRule);
    box_line("| " + text + " |");
    box_line(kBoxRule);
    box_line("|    PAGE WIDTH  : " + edit_int(rp::get_i32(c, rp::ctx::kPageWidth), 3) + " CHARACTERS        |");
    box_line("|    PAGE LENGTH : " + edit_int(rp::get_i32(c, rp::ctx::kPageLength), 3) + " LINES             |");
    box_line("|    NUMBER OF PROPERTIES : " + edit_int(rp::get_i32(c, rp::ctx::kProperties), 3) + "          |");
    box_line(kBoxRule);
    box_line("|    NUMBER OF COLUMNS : " + edit_int(s.columns, 3) + "             |");
    box_line("|    REPORT WIDTH      : " + edit_int(rp::get_i32(c, rp::ctx::kWidth), 3) + " CHARACTERS  |");
    box_line("|                                        |");
    box_line("|    ELEMENTS PROCESSED  : " + edit_int(e, 5) + "         |");
    box_line("|    ACTIVE PROPERTIES   : " + edit_int(s.active, 5) + "         |");
    box_line("|    BREAK  PROPERTIES   : " + edit_int(s.breaks, 5) + "         |");
    if (s.group_order) box_line("|         INCLUDING A GROUP ORDER        |");
    box_line("|    MAXIMUM LEVEL USED  : " + edit_int(s.max_level, 5) + "         |");
    box_line("|                                        |");
    box_line("|    MAXIMUM LENGTH      : " + edit_int(l, 5) + " LINES   |");
    box_line("|    REPORT  LENGTH (NP) : " + edit_int(np, 5) + " LINES   |");
    box_line(kBoxRule);
}

// Lines count from 1. The result points into the line table and has no terminator, so callers pass
// a length with it; it must not be used after end_of_run has freed the table.
const char* report_line(const unsigned char* c, int i) {
    return host::table_at<const char>(c, rp::get_i32(c, rp::ctx::kLineTable) + i, rp::kLineLen);
}

void print_report(const unsigned char* c, int np) {
    for (int i = 1; i <= np; ++i) {
        // The first line gives up one character to the page control in front of it: 1 + 998 makes
        // the same 999 as the other lines.
        std::string out = (i == 1 ? "1" : "") + std::string(report_line(c, i), i == 1 ? 998 : 999);
        std::fprintf(listing(), "%s\n", std::string(host::rtrim(out)).c_str());
    }
}

// The member list is searched first, because an existing member may be replaced only when the
// command file allowed it. The record length is then set, the member opened and the lines written
// one by one.
int write_member(RunState& r, int* ier) {
    const Crpstd& s = crpstd();
    const unsigned char* c = r.context;
    rp::TextFile file;
    host::pad(file.status, sizeof file.status);
    host::pad(file.member, sizeof file.member);
    char member[8];
    bool exists = false;
    while (rp::fsuann(&file, ier, s.text_library, member, 8, sizeof member) == 0)
        if (host::equal(std::string_view(member, 8), std::string_view(s.member, 8))) {
            exists = true;
            break;
        }
    // A list that failed cannot tell whether the member exists: writing could replace it unasked.
    if (!exists && *ier != 0) return report(r, ier, 204);
    int mode = 2, flag = 1, lrecl = rp::get_i32(c, rp::ctx::kPageWidth);
    if (exists) {
        // Without the replace command an existing member stops the output before anything in the
        // library is opened or erased.
        if (!s.given[kRep - 1]) return report(r, ier, 280, -1, std::string_view(s.member, 8));
        if (rp::fsouvr(&file, ier, s.text_library, s.member, &mode, &lrecl, &flag, 8, 8)) return report(r, ier, 204);
        rp::fseffa(&file, ier, s.text_library, 8);
        // This message only informs. Its number goes into a variable of its own, so *ier is not
        // set by it and the writing goes on.
        int shown = 281;
        report(r, &shown, 281, -1, std::string_view(s.member, 8));
    }
    if (rp::fslrecl(&file, ier, s.text_library, &lrecl, 8) ||
        rp::fsouvr(&file, ier, s.text_library, s.member, &mode, &lrecl, &flag, 8, 8))
        return report(r, ier, 204);
    // At most 999 characters are taken from a line, while the record keeps its full length: with
    // lrecl 1200 the last 201 characters stay blank.
    const std::size_t width = std::size_t(std::min(std::max(lrecl, 0), 999));
    std::string record(std::size_t(std::max(lrecl, 0)), ' ');
    for (int i = 1; i <= r.np; ++i) {
        // Blanked for each line, so that nothing of the line before remains where less is copied.
        std::fill(record.begin(), record.end(), ' ');
        int moved = 0, err = 0;
        const int n = static_cast<int>(width);
        crkcop(report_line(c, i), &n, record.data(), &moved, &err, rp::kLineLen, record.size());
        if (rp::fsecri(&file, ier, s.text_library, record.data(), 8, record.size())) {
            // Read before the file is abandoned. This status, the host's sign that space has run
            // out, gets 285 instead of the general write error 210.
            const bool full = host::equal(std::string_view(file.status, 8), "FBRD37");
            rp::fsabandon(&file);
            return report(r, ier, full ? 285 : 210);
        }
    }
    if (rp::fsferm(&file, ier)) return report(r, ier, 205);
    return host::succeed(ier);
}

// The column entry of a property for the user data: its name, origin and value-type letter.
std::string column_entry(const unsigned char* p) {
    const int number = rp::get_i32(p, rp::prop::kNumber), type = rp::get_i32(p, rp::prop::kValueType);
    const std::string_view own = rp::get_text(p, rp::prop::kName, rp::prop::kNameLen);
    // The identifier is tested first, so it gets this entry whatever the sign of its number. Each
    // path returns 16 + 2 characters; write_user_data copies kColumnEntry of them, so the two
    // lengths must agree.
    if (number == rp::prop::kIdentifier) return fit("/ID/", 16) + "I ";
    // Types 1 to 4 give D, N, A and B; any other type gives a blank. A positive number with type 2
    // therefore ends in "AN", after the attribute's name.
    const char letter = type >= 1 && type <= 4 ? "DNAB"[type - 1] : ' ';
    if (number > 0) return fit(rp::attribute_name(number), 16) + "A" + letter;
    return fit(own, 16) + (number == rp::prop::kNoProperty ? "E" : "P") + letter;
}

// The column entries of the user-data output, freed whatever happens.
struct EntryTable {
    int handle = 0;
    ~EntryTable() {
        int e = 0;
        if (handle) detes(&handle, &e);
    }
};

int write_user_data(RunState& r, int* ier) {
    const Crpstd& s = crpstd();
    unsigned char* c = r.context;
    char* work = reinterpret_cast<char*>(host::ensor().bytes().data()) + std::size_t(r.work - 1) * 8;
    // Zero here means that no library has been named yet, so PGMUSR is looked up and allocated.
    if (rp::get_i32(reinterpret_cast<const unsigned char*>(work), 0) == 0) {
        char kind[6], dsn[44];
        const host::Name8 ddname("PGMUSR");
        if (ddnlis(ddname.data(), kind, dsn, ddname.size(), sizeof kind, sizeof dsn) != 0) return report(r, ier, 750);
        std::memcpy(work, ddname.data(), 8);
        int w1 = 0, w2 = 0, status = 0;
        if (ficall(work, dsn, "SHR", ier, &w1, &w2, 8, sizeof dsn, 3) || ddnfer(work, &status, 8) || status != 0)
            return report(r, ier, 770);
    }
    const std::string name(work, 8);
    if (rptlae(name.data(), ier, 8)) return host::kFailed;
    // Two data set names of 44 characters side by side, the reporter library's and then the model
    // library's, handed over as one field of 88.
    char lookups[88];
    char scratch[8];
    if (ddlib(reinterpret_cast<const char*>(c + rp::ctx::kUserDataKind), s.reporter_library, lookups, scratch, 8, 8, 44, 8) ||
        ddlib("MODEL   ", s.model_library, lookups + 44, scratch, 8, 8, 44, 8))
        return report(r, ier, 351);
    const int n = rp::get_i32(c, rp::ctx::kProperties), props = rp::get_i32(c, rp::ctx::kPropertyTable);
    EntryTable table;
    const int kind = -static_cast<int>(rp::kColumnEntry);
    int index = 0;
    // This table has the host's own anchor, not the context, so index is used directly as the
    // place of the first entry.
    if (altes(host::table_anchor(), &kind, &n, &index, &table.handle, ier)) return report(r, ier, 501);
    char* entries = host::table_at<char>(host::table_anchor(), index, rp::kColumnEntry);
    for (int i = 1; i <= n; ++i) {
        const std::string e = column_entry(host::table_at<const unsigned char>(c, props + i, rp::kPropertyRecord));
        std::memcpy(entries + std::size_t(i - 1) * rp::kColumnEntry, e.data(), rp::kColumnEntry);
    }
    const std::string header = box_header(rp::get_i32(c, rp::ctx::kLanguage));
    if (rptlah(name.data(), lookups, std::string(s.reporter, 16).c_str(), header.c_str(), c, ier, 8, sizeof lookups, 16, 38))
        return host::kFailed;
    // The value pile is the context's: the end of the run closes it if a failure left it open.
    const int four = 4;
    int pile = 0, count = 0;
    if (gusini(&four, &pile, ier)) return report(r, ier, 402);
    rp::set_i32(c, rp::ctx::kPile, pile);
    if (accpil(&pile, &count, ier)) return report(r, ier, 402);
    if (rptlat(name.data(), entries, &n, &pile, ier, 8)) return host::kFailed;
    detes(&table.handle, ier);
    // Set to zero because the table has just been freed; otherwise the destructor would free it
    // again.
    table.handle = 0;
    // Cleared before finpil, so that end_of_run does not close the pile a second time, even when
    // this call fails.
    rp::set_i32(c, rp::ctx::kPile, 0);
    if (finpil(&pile, ier)) return report(r, ier, 403);
    return rptlad(name.data(), ier, 8);
}

// Each step needs what the ones before it left in the context or in the state of the command file,
// and the first failure ends the run. Tables and lists still open are left to end_of_run, which
// crpmon calls in either case.
int run(RunState& r, std::string_view parameter, int* ier) {
    namespace ctx = rp::ctx;
    unsigned char* c = r.context;
    init_rptaec();
    int mode = 0;
    if (gx2dcl(&mode, ier)) return host::kFailed;
    mode = 1;
    std::vector<unsigned char> templ(rp::kContextSize);
    if (rptco3(ier) || rptco2(templ.data(), ier)) return report(r, ier, kNoTemplate, 2, {}, *ier);
    // This overwrites the whole record, so whatever the run sets in the context has to come after
    // it.
    std::memcpy(c, templ.data(), rp::kContextSize);
    // The word CHAIN anywhere in the parameter makes the run not standalone.
    r.standalone = parameter.find("CHAIN") == std::string_view::npos ? 1 : 0;
    c[ctx::kStandalone] = static_cast<unsigned char>(r.standalone);
    if (crplec(&r.standalone, ier)) return host::kFailed;
    const Crpstd& s = crpstd();
    std::memcpy(c + ctx::kReporterLibrary, s.reporter_library, 8);
    std::memcpy(c + ctx::kTextLibrary, s.text_library, 8);
    host::copy_out(std::string_view(s.reporter, 16), reinterpret_cast<char*>(c + ctx::kReporterName), ctx::kReporterNameLen);
    const int two = 2, one = 1;
    int access = 0;
    // Bit 30 of the access word must be set; a successful call without it is refused like a failed
    // one.
    if (accesx(&two, ier, &one, s.reporter_library, &access, 8) || !(access & (1 << 30))) return report(r, ier, 192);
    char text[36];
    if (rptini(ier, text, sizeof text)) return *ier == 501 ? report(r, ier, 501) : report(r, ier, 505, -2, std::string_view(text, sizeof text));
    const int kind = -72, count = 13;
    int pos = 0;
    if (envget(&kind, &count, &pos, reinterpret_cast<const char*>(c + ctx::kWorkName), ier, 8)) return report(r, ier, 501);
    // One place counted from 1 in units of 72, 8 and 4 bytes, for the three views below. With a =
    // 3, a8 is 19 and a4 is 37, and each lies 144 bytes from the start.
    const int a = pos, a8 = 9 * a - 8, a4 = 2 * a8 - 1, type = -4;
    r.work = a;
    // The first 8 bytes later name the user-data library: empty until then.
    std::memset(host::ensor().bytes().data() + std::size_t(a - 1) * 8, 0, 8);
    for (const auto& [view, index] : {std::pair{"OFPGM4  ", a4}, std::pair{"OFPGM8  ", a8}, std::pair{"OFPG72  ", a}})
        if (egkmod("PGMDKL  ", "PGMDKL  ", view, &one, &one, &index, &type, ier, 8, 8, 8))
            return report(r, ier, kNoWorkView, -1, view);
    if (filclo(s.reporter_library, ier, 8)) return report(r, ier, 821, -1, std::string_view(s.reporter_library, 8));
    c[ctx::kLoadFlag] = 0;
    if (rptcha(c, c + ctx::kLoaderByte, ier)) return host::kFailed;
    // The definition has to be loaded by now; one without properties gives nothing to report.
    if (rp::get_i32(c, ctx::kProperties) == 0) return report(r, ier, 513);
    if (gj0pgm(ier)) return report(r, ier, kNoObjectLayer, 2, {}, *ier);
    if (crpaec(c, &r.np, ier)) {
        // The element pass has already shown its error. The two selection errors get a message of
        // the reporter as well, under the same number.
        if (*ier == 301 || *ier == 310) report(r, ier, *ier);
        return host::kFailed;
    }
    // This has to follow the element pass, which brings the counts of properties and break entries
    // into the context and sets the highest level to zero.
    const Summary sum = count_properties(c);
    rp::set_i32(c, ctx::kColumns, sum.columns);
    rp::set_i32(c, ctx::kMaxLevel, sum.max_level);
    if (sum.columns == 0) return report(r, ier, 512);
    print_box(c, sum, box_header(rp::get_i32(c, ctx::kLanguage)), r.np);
    // The outputs are independent choices of the command file, taken in this order; a failed
    // member output stops the user data.
    if (s.given[kPrt - 1]) print_report(c, r.np);
    if (s.given[kWri - 1] && write_member(r, ier)) return host::kFailed;
    if (s.given[kDat - 1] && write_user_data(r, ier)) return host::kFailed;
    return host::succeed(ier);
}

// Runs after success and failure alike. Errors go to a local variable, so the number of the run is
// kept, and handles are cleared once given back.
void end_of_run(RunState& r) {
    int e = 0;
    unsigned char* c = r.context;
    if (int pile = rp::get_i32(c, rp::ctx::kPile)) finpil(&pile, &e);
    rp::set_i32(c, rp::ctx::kPile, 0);
    int table = rp::get_i32(c, rp::ctx::kLineStatus);
    if (table) detes(&table, &e);
    rp::set_i32(c, rp::ctx::kLineStatus, 0);
    envfre(reinterpret_cast<const char*>(c + rp::ctx::kWorkName), &e, 8);
    Rptaec& a = rptaec();
    // Each handle is copied to a plain int, because gusend takes the address of one; zero means
    // there is no list to end.
    for (auto& h : a.lists)
        if (int v = h) gusend(&v, &e), h = 0;
    if (int v = a.list) gusend(&v, &e), a.list = 0;
    reset_crpstd();
}

}  // namespace
}  // namespace proprprt

// Returns 0 for a run without error, 1 when the error has severity 4, and 2 for any other error or
// when the working record cannot be allocated.
extern "C" int crpmon(const char* parameter, const int* length, std::size_t parameter_len) {
    using namespace proprprt;
    // The shorter of the two lengths counts, and a negative one gives an empty text: a length of 5
    // in a field of 100 takes 5 characters. With a null parameter the length is not read at all.
    const std::string_view param(parameter ? parameter : "",
                                 parameter ? std::min<std::size_t>(parameter_len, std::size_t(std::max(*length, 0))) : 0);
    // The working record lives in host storage: its tables are addressed from it.
    const host::A32 at = host::arena_alloc(rp::kContextSize);
    if (at == 0) return 2;
    RunState r;
    r.context = host::ptr_as<unsigned char>(at);
    int ier = 0;
    run(r, param, &ier);
    end_of_run(r);
    // Freed last, because end_of_run still reads the handles kept in the record.
    host::arena_free(at);
    if (ier == 0) return 0;
    int severity = 0;
    rptier(&ier, &severity);
    return severity == 4 ? 1 : 2;
}
