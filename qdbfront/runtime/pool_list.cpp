// Pool listing: the registry and the pools, line by line on the dump output.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "host/strings/strings.h"
#include "qdbfront/runtime/internal.h"
#include "qdbfront/runtime/pools.h"
#include "qdbfront/runtime/runtime.h"
#include "qdbfront/runtime/trace.h"

namespace {

using qdb::pools::Descriptor;

const std::string kAsterisks(80, '*');
const std::string kEquals(80, '=');
const std::string kDashes(80, '-');
const std::string kScale = "|---+----1----+----2----+----3----+----4----+----5----+----6----+----7----+----8";
// Gives 40 characters: a blank, 19 pairs "=-" and a closing "=".
std::string short_ruler() {
    std::string s = " ";
    for (int i = 0; i < 19; ++i) s += "=-";
    return s + "=";
}

// Every line is 80 characters, blank padded, through DBDUMP.
void line(std::string_view s) {
    // Longer texts are cut here, so DBDUMP always gets exactly the 80 characters it is told of.
    const std::string l = qdb::fixed(s, 80);
    dbdump(l.data(), 80);
}
// The leading blank takes column 1, which leaves 79 columns for the text; a text of 80 would lose
// its last character.
void listed(std::string_view s) { line(" " + std::string(s)); }
void blank() { line(""); }
void title(std::string_view name) {
    std::string l = kAsterisks;
    // The name takes columns 3 to 8. A shorter one is blank padded, so the line stays at 80
    // characters.
    l.replace(2, 6, qdb::fixed(name, 6));
    line(l);
}
void heading(std::string_view text) {
    std::string l(80, ' ');
    l[0] = '*';
    // The text takes columns 3 to 52 and is cut at 50 characters, which keeps it clear of the
    // closing asterisk.
    l.replace(2, 50, qdb::fixed(text, 50));
    l[79] = '*';
    line(l);
}
std::string n11(long long v) { return qdb::fmt_i(v, 11); }

void registry_lines(bool all_five, const char* count_label) {
    const qdb::pools::Registry& r = qdb::pools::registry();
    if (all_five) {
        line(" ALLOCATION OFFSET   = " + n11(r.off_words) + "(I*4)" + n11(r.off_chars) + "(C*1)");
        line(" ALLOCATION IND.     = " + n11(r.handle));
        line(" ALLOCATION LENGTH   = " + n11(r.length) + "(I*4)");
        line(" MAX NUMBER OF POOLS = " + n11(r.capacity));
    }
    line(std::string(count_label) + n11(r.count));
}
void table_address_line() {
    const qdb::pools::Registry& r = qdb::pools::registry();
    // The line is left out while off_words is 0, so descriptor 1 is addressed only once a table
    // offset is set.
    if (r.off_words != 0) line(" TABLE ADRESS        = " + n11(host::a32(&qdb::pools::descriptor(1))));
}

// The descriptor lines in their fixed order; `wanted` says which numbers are printed.
template <class Wanted>
void descriptor_lines(const Descriptor& d, Wanted wanted) {
    std::string stamp;
    for (int i = 0; i < 8; ++i) {
        char h[3];
        // Without the cast a byte such as X'C1' could be widened with its sign and print as
        // FFFFFFC1, which the three-byte buffer would cut to "FF". The eight bytes give 16 digits.
        std::snprintf(h, sizeof h, "%02X", static_cast<unsigned char>(d.stamp[i]));
        stamp += h;
    }
    // The numbers are keys for `wanted`, not positions: 21 is printed after 16, and 22 after 17.
    // Entry 20 has no text here because its address is worked out only when it is wanted.
    const std::pair<int, std::string> lines[] = {
        {11, " STORAGE ADRESS       = " + n11(d.storage)},
        {12, " ALLOCATION IND.      = " + n11(d.handle)},
        {13, " ALLOCATION  LENGTH   = " + n11(d.allocated) + "(C*1)"},
        {14, " LENGTH USED          = " + n11(d.used) + "(C*1)"},
        {15, " NUMBER OF SYMB. VAR. = " + n11(d.nvars)},
        {16, " CUR. VAR. SYMB. NUM. = " + n11(d.current)},
        {21, " NUMBER OF INSTANCES  = " + n11(d.instances)},
        {17, " POOL TYPE            = " + std::string(d.type, 4)},
        {22, " TIMESTAMP LAST MOD.  = " + stamp},
        {18, " POOL NAME            = " + std::string(d.name, qdb::pools::kNameLen)},
        {19, " FILLER               = " + std::string(1, d.filler)},
        {20, ""},
    };
    for (const auto& [no, text] : lines) {
        if (!wanted(no)) continue;
        if (no == 20) {
            // The variable area's address, found from its offset to the registry's base.
            int off = 0;
            const host::A32 a = d.storage;
            tsadr(qdb::pools::registry().base, &a, &off);
            line(" SYMBOLIC VARIABLES AREA, ADRESS = " + n11(host::a32(qdb::pools::registry().base) + off));
        } else {
            line(text);
        }
    }
}

// Prints a text in pieces of at most `piece` characters, the last one marked with "<".
void marked(const char* t, int len, int piece) {
    // With pieces of 79, a text of 100 characters prints 79, then 21 followed by "<". One of
    // exactly 79 prints in full with "<" on a line of its own. An empty text prints nothing, not
    // even the mark.
    int pos = 0;
    while (pos < len) {
        // The buffer limits `piece` to 80; a caller asking for more would overrun it.
        char buf[80];
        int n = std::min(len - pos, piece), moved = 0, err = 0;
        crkcop(t + pos, &n, buf, &moved, &err, 1, 1);
        if (err || moved <= 0) return;  // a failing copy ends this text
        // The position moves by what was really copied, not by what was asked for, so a shorter
        // copy loses no characters.
        pos += moved;
        const std::string s(buf, static_cast<std::size_t>(moved));
        if (pos < len) listed(s);
        else if (moved < piece) listed(s + "<");
        else {
            listed(s);
            listed("<");
        }
    }
}

// Prints a text as lines of 80 characters (a full piece takes the whole line).
void plain(const char* t, int len) {
    for (int pos = 0; pos < len; pos += 80) {
        const int n = std::min(80, len - pos);
        const std::string s(t + pos, static_cast<std::size_t>(n));
        // A full piece goes out without the leading blank, which would push its last character off
        // the line. 100 characters give a line of 80, then one of 20 starting in column 2.
        if (n == 80) line(s);
        else listed(s);
    }
}

template <class Show>
void variables(int k, Show show) {
    const std::string name(qdb::pools::descriptor(k).name, qdb::pools::kNameLen);
    // DBSWFE is given no index, so the walk relies on the pool's current number being reset.
    // Listing a pool therefore disturbs any fetch sequence a caller has under way on it.
    qdb::pools::descriptor(k).current = 0;
    const int n = qdb::pools::descriptor(k).nvars;
    char id[64], value[1024];
    const int lm = 1024;
    for (int j = 1; j <= n; ++j) {
        int li = 0, lr = 0, rc = 0;
        dbswfe(name.data(), id, &li, value, &lm, &lr, &rc, qdb::pools::kNameLen, 64, sizeof value);
        // The length is held to the buffer's 1024, so `show` never reads past it when DBSWFE
        // reports more.
        show(j, id, li, value, std::min(lr, lm));
    }
}

void marked_variables(int k) {
    variables(k, [](int j, const char* id, int li, const char* v, int lv) {
        // The first variable opens with a line of equals signs, the later ones with the scale,
        // whose columns help in counting positions.
        line(j == 1 ? kEquals : kScale);
        blank();
        marked(id, li, 80);
        // Values are cut at 79 because listed() puts a blank in front. Names may ask for 80, since
        // their buffer holds only 64.
        marked(v, lv, 79);
    });
}

void plain_variables(int k) {
    variables(k, [](int, const char* id, int li, const char* v, int lv) {
        line(kEquals);
        plain(id, li);
        line(kDashes);
        plain(v, lv);
    });
    // Closes the list, and is printed for a pool without variables too.
    line(kEquals);
}

bool in(std::initializer_list<int> set, int no) { return std::find(set.begin(), set.end(), no) != set.end(); }

}  // namespace

extern "C" {

// There is no return code: when the pools are not initialised only the title line appears. A trace
// level above 0 adds the registry's details and the full descriptors.
int dbsvpp(const char* cprogr, size_t cprogr_len) {
    qdb::trace('B', "DBSVPP", 1, {{cprogr, "CPROGR", 'C'}});
    title(std::string_view(cprogr, std::min<size_t>(cprogr_len, 6)));
    if (qdb::pools::initialised()) {
        line(" START OF POOL DUMP :");
        line(kAsterisks);
        if (qdb::trace_level() > 0) {
            line(" POOL MANAGEMENT VARIABLES");
            line(short_ruler());
        }
        registry_lines(qdb::trace_level() > 0, " NUMBER OF POOLS = ");
        if (qdb::trace_level() > 0) table_address_line();
        const int count = qdb::pools::registry().count;
        if (count > 0) {
            line(" CURRENT POOLS:   ");
            blank();
            line(kEquals);
            for (int i = 1; i <= count; ++i) {
                listed(" POOL NO : " + std::to_string(i));
                line(kEquals);
                // Without tracing, each pool shows only its used length, number of variables, type
                // and name.
                descriptor_lines(qdb::pools::descriptor(i),
                                 [](int no) { return qdb::trace_level() > 0 || in({14, 15, 17, 18}, no); });
                marked_variables(i);
                line(kScale);
                listed(" END EDITION OF POOL NO : " + std::to_string(i));
                blank();
                line(kEquals);
            }
        }
        line(" END OF POOL DUMP ");
        line(kAsterisks);
    }
    qdb::trace('A', "DBSVPP", 1, {{cprogr, "CPROGR", 'C'}});
    return 0;
}

int dbsvpr(const char* nompol, int* rc, size_t nompol_len) {
    *rc = 0;
    // The title is printed before the checks, so a refusal still leaves a line in the dump. 775
    // means that the pools are not initialised, 762 that none has this name.
    title("DBSVPR");
    if (!qdb::pools::initialised()) return *rc = 775, 0;
    // The name is brought to the 27-character form, since find_exact is given names of that
    // length.
    const std::string name = qdb::pools::name27(std::string_view(nompol, nompol_len));
    const int k = qdb::pools::find_exact(name);
    if (k == 0) return *rc = 762, 0;
    listed(" START EDITION OF POOL : " + name);
    line(short_ruler());
    descriptor_lines(qdb::pools::descriptor(k),
                     [](int no) { return no != 20 && (qdb::trace_level() > 0 || in({14, 15, 17, 18}, no)); });
    line(short_ruler());
    marked_variables(k);
    if (name == qdb::pools::name27("$LOG_PIRATE")) {
        int drc = 0;
        // Listing $LOG_PIRATE also drops it, so a second call will not find what was printed. The
        // drop's code stays in `drc`, and the caller still gets 0. `k` must not be used after this
        // point.
        dbswdr(name.data(), &drc, qdb::pools::kNameLen);
    }
    line(kScale);
    line(kEquals);
    listed(" END EDITION OF POOL : " + name);
    line(kAsterisks);
    return 0;
}

// Prints every descriptor line whatever the trace level. The title and heading come out even when
// 775 is returned.
int dbsvpn(const char* text, int* rc, size_t text_len) {
    *rc = 0;
    title("DBSVPN");
    heading(std::string_view(text, text_len));
    line(kAsterisks);
    if (!qdb::pools::initialised()) return *rc = 775, 0;
    listed(" BEGIN POOL DUMP :");
    line(kAsterisks);
    blank();
    listed(" FOR POOL MANAGEMENT VARIABLES");
    listed(short_ruler());
    registry_lines(true, " CUR NUMBER OF POOLS = ");
    table_address_line();
    blank();
    const int count = qdb::pools::registry().count;
    if (count > 0) {
        line(kAsterisks);
        blank();
        listed("    CURRENT POOLS    ");
        listed(" =-=-=-=-=-=-=-=-=-=-");
        blank();
        for (int i = 1; i <= count; ++i) {
            blank();
            listed(" POOL NO : " + std::to_string(i));
            listed(" " + std::string(23, '-'));
            descriptor_lines(qdb::pools::descriptor(i), [](int) { return true; });
            plain_variables(i);
            listed(" END  EDITION OF THE POOL NO : " + std::to_string(i));
            line(kAsterisks);
        }
    }
    listed(" END  POOL DUMP ");
    line(kAsterisks);
    return 0;
}

int dbsvp1(const char* nompol, const char* text, int* rc, size_t nompol_len, size_t text_len) {
    *rc = 0;
    title("DBSVP1");
    heading(std::string_view(text, text_len));
    line(kAsterisks);
    if (!qdb::pools::initialised()) return *rc = 775, 0;
    const std::string name = qdb::pools::name27(std::string_view(nompol, nompol_len));
    const int k = qdb::pools::find_exact(name);
    if (k == 0) return *rc = 762, 0;
    listed(" BEGIN  EDITION OF THE POOL : " + name);
    listed(short_ruler());
    // The address of the variable area is left out; all other descriptor lines appear at any trace
    // level, unlike in dbsvpr.
    descriptor_lines(qdb::pools::descriptor(k), [](int no) { return no != 20; });
    plain_variables(k);
    listed(" END  EDITION OF THE POOL : " + name);
    line(kAsterisks);
    return 0;
}

}  // extern "C"
