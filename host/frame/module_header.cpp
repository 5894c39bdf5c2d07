/*
 * Writes and reads the header of a module as big-endian words and 8-character names, and turns a
 * definition text into the specification the writers take. parse_definition fills a ModuleSpec;
 * build_header lays out its header, and build_routine_table writes its routines as a separate
 * block. read_header and read_routine_table take those bytes apart again and answer with nothing
 * and a reason when they do not fit. Writers and readers share one layout, so a change to one side
 * needs the same change on the other. The signature functions serve both the parser and the table
 * reader, which thus accept the same argument kinds.
 */
#include "host/frame/module_header.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "host/endian.h"

namespace host::frame {

namespace {

// The offsets follow from what build_header writes: 12 zero bytes, the 16-character stamp up to
// 28, the magic word, the chain pointer, and the BINDER record at 36. Its 16-byte head puts the
// body at 52, and 44 bytes of fixed fields put the tables at 96.
constexpr std::size_t kStampAt = 12;
constexpr std::size_t kMagicAt = 28;
constexpr std::uint32_t kMagic = 0x02000000;
constexpr std::size_t kChainAt = 36;      // the BINDER record
constexpr std::size_t kBinderBody = 52;   // its body
constexpr std::size_t kTablesAt = 96;     // entry table, dialogue table, descriptor count
constexpr std::size_t kRecordHead = 16;
// A name of 8, a word and 4 zero bytes; a dialogue entry has the name and the word only, hence 12.
constexpr std::size_t kEntrySize = 16;
constexpr std::size_t kDialogueSize = 12;
constexpr std::size_t kDescriptorSize = 64;
// Body length stored for a module with only the dialogue entry, and for the start kinds.
constexpr std::uint32_t kShortBinderLength = 68;

// Blank-padded to 8 characters, as they stand in the records. The order is that of the written
// chain, and read_header insists on it.
constexpr std::string_view kKeys[] = {"BINDER  ", "TIMSTAMP", "LOGINAME", "MDFNAME ", "LOADNAME"};

constexpr std::size_t align8(std::size_t n) { return (n + 7) & ~std::size_t(7); }

// Bytes are only appended, so at() is also the offset of the next field from the start of the
// header. put_word goes back to a word already written, for a value that is known only later.
class Writer {
public:
    std::size_t at() const { return b_.size(); }
    void zeros(std::size_t n) { b_.insert(b_.end(), n, 0); }
    void word(std::uint32_t v) {
        b_.resize(b_.size() + 4);
        store_be32(&b_[b_.size() - 4], v);
    }
    void text(std::string_view s) { b_.insert(b_.end(), s.begin(), s.end()); }
    void pad8() { zeros(align8(at()) - at()); }
    void put_word(std::size_t off, std::uint32_t v) { store_be32(&b_[off], v); }
    std::vector<std::uint8_t> take() { return std::move(b_); }

private:
    std::vector<std::uint8_t> b_;
};

// In UTC, so that one build time gives the same texts in every time zone.
std::tm utc(std::time_t t) {
    std::tm tm{};
    gmtime_r(&t, &tm);
    return tm;
}

}  // namespace

std::string_view kind_name(Kind k) noexcept {
    switch (k) {
        case Kind::Entries: return "entry table";
        case Kind::Dialogue: return "dialogue entry table";
        case Kind::Start: return "start routine";
        case Kind::Batch: return "batch program";
    }
    return "unknown";
}

// Year, day of the year counted from 1, then the time with no separator before the hour. For
// 86400, the start of 2 January 1970, this gives "1970.00200.00.00", which is exactly the 16
// characters of the stamp field.
std::string build_stamp(std::time_t t) {
    const std::tm tm = utc(t);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d.%03d%02d.%02d.%02d", tm.tm_year + 1900, tm.tm_yday + 1,
                  tm.tm_hour, tm.tm_min, tm.tm_sec);
    return buf;
}

// Day, month and two-digit year, then the time: 86400 gives "02/01/70 00.00.00".
std::string timstamp_text(std::time_t t) {
    const std::tm tm = utc(t);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02d/%02d/%02d %02d.%02d.%02d", tm.tm_mday, tm.tm_mon + 1,
                  tm.tm_year % 100, tm.tm_hour, tm.tm_min, tm.tm_sec);
    return buf;
}

// SOURCE_DATE_EPOCH fixes the time so that a repeated build gives the same bytes. It counts only
// when it reads as a number to its last character and is not negative; "12x" falls back to the
// clock.
std::time_t build_time() {
    if (const char* s = std::getenv("SOURCE_DATE_EPOCH"); s && *s) {
        char* end = nullptr;
        const long long v = std::strtoll(s, &end, 10);
        if (end && *end == '\0' && v >= 0) return static_cast<std::time_t>(v);
    }
    return std::time(nullptr);
}

std::vector<std::uint8_t> build_header(const ModuleSpec& spec) {
    // Start and batch modules get no tables, even if the specification holds names. The references
    // below bind to the empty list instead, which must live as long as they do.
    const bool start_kind = spec.kind == Kind::Start || spec.kind == Kind::Batch;
    const std::vector<Name8> no_names;
    const auto& entries = start_kind ? no_names : spec.entries;
    const auto& dialogue = spec.kind == Kind::Dialogue ? spec.dialogue : no_names;

    Writer w;
    w.zeros(kStampAt);
    w.text(build_stamp(spec.built).substr(0, 16));
    w.word(kMagic);
    w.word(0);  // pointer to the chain

    // BINDER record.
    w.word(0);  // next record
    w.text(kKeys[0]);
    const std::size_t length_at = w.at();
    w.word(0);  // body length, set below
    w.word(static_cast<std::uint32_t>(spec.kind));
    w.zeros(4);
    w.word(0);  // start routine
    w.word(0);  // descriptor count word
    w.word(0);  // entry table
    w.word(0);  // dialogue entry table
    w.zeros(16);
    w.word(0);  // binder word
    // The entry table is written for kind Entries even with no entries, since the reader expects
    // its count there. A dialogue module without entries leaves the table out altogether, and
    // read_header has to tell the two layouts apart.
    if (!entries.empty() || spec.kind == Kind::Entries) {
        w.word(static_cast<std::uint32_t>(entries.size()));
        for (const Name8& e : entries) {
            w.text(e.upper().raw());
            w.word(0);
            w.zeros(4);
        }
    }
    if (spec.kind == Kind::Dialogue) {
        w.word(static_cast<std::uint32_t>(dialogue.size()));
        for (const Name8& e : dialogue) {
            w.text(e.upper().raw());
            w.word(0);
        }
    }
    w.word(static_cast<std::uint32_t>(spec.externals.size()));
    w.word(0);
    const std::size_t body_end = w.at();
    // The length covers the tables and the two descriptor words, not the padding after them. Two
    // entries take 4 + 32 + 8 bytes from 96, so the body ends at 140 and the length is 88; the
    // next record starts at 144.
    w.put_word(length_at, start_kind ? kShortBinderLength
                                     : static_cast<std::uint32_t>(body_end - kBinderBody));
    w.pad8();

    // The stored length is that of the bare body, and the padding is left for the reader to work
    // out. A 17-character time takes 16 + 17 = 33 bytes and is padded to 40.
    auto record = [&](std::string_view key, std::string_view body) {
        w.word(0);
        w.text(key);
        w.word(static_cast<std::uint32_t>(body.size()));
        w.text(body);
        w.pad8();
    };
    record(kKeys[1], timstamp_text(spec.built));
    record(kKeys[2], spec.login.upper().raw());
    record(kKeys[3], spec.name.upper().raw());
    record(kKeys[4], spec.name.upper().raw());

    // Each descriptor must come to 64 bytes, the step of the reader. The routine lands at byte 8,
    // the link name at 16, the "$$LISTE " mark at 24 and the module at 40, which are the places
    // read_header looks at.
    for (const ExternalRoutine& x : spec.externals) {
        w.word(0);  // the binder word
        w.word(2);
        w.text(x.routine.upper().raw());
        w.text(x.link.upper().raw());
        w.text("$$LISTE ");
        w.text("R6Q     ");
        w.text(x.module.upper().raw());
        w.text("       A");
        w.text("     ");
        w.zeros(3);
    }
    return w.take();
}

std::optional<ModuleHeader> read_header(std::span<const std::uint8_t> img, std::string* error) {
    auto fail = [&](std::string why) -> std::optional<ModuleHeader> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    // Compares with what is left after off instead of adding off and n, so a huge length from the
    // image cannot wrap round. With 100 bytes, 8 bytes at 96 are refused because only 4 are left.
    auto have = [&](std::size_t off, std::size_t n) { return off <= img.size() && n <= img.size() - off; };
    auto word = [&](std::size_t off) { return load_be32(img.data() + off); };
    auto text = [&](std::size_t off, std::size_t n) {
        return std::string(reinterpret_cast<const char*>(img.data()) + off, n);
    };
    auto name = [&](std::size_t off) { return Name8(text(off, 8)); };

    if (!have(0, kTablesAt)) return fail("module header truncated");
    if (word(kMagicAt) != kMagic) return fail("no module header (binder word missing)");

    ModuleHeader h;
    h.stamp = text(kStampAt, 16);
    if (text(kChainAt + 4, 8) != kKeys[0]) return fail("keyword chain does not begin with BINDER");
    h.keys.push_back(text(kChainAt + 4, 8));
    h.record_offsets.push_back(kChainAt);
    h.binder_length = word(kChainAt + 12);
    // The number is compared with the known kinds before it becomes a Kind, so the result never
    // holds another value.
    const std::uint32_t kind = word(kBinderBody);
    switch (kind) {
        case std::uint32_t(Kind::Entries):
        case std::uint32_t(Kind::Dialogue):
        case std::uint32_t(Kind::Start):
        case std::uint32_t(Kind::Batch): h.kind = Kind(kind); break;
        default: return fail("unknown header kind " + std::to_string(kind));
    }

    // The tables: sized by the stored body length, since their pointer words are not relocated.
    std::size_t at = kTablesAt;
    // Taken from the image, so it is only compared with positions reached by reading and never
    // used as a place to read from.
    const std::size_t body_end = kBinderBody + h.binder_length;
    // Reads a count and that many names, and leaves at just past the table. The count is checked
    // against the bytes left before the list grows, by division so that a large count cannot
    // overflow.
    auto read_table = [&](std::size_t entry_size, std::vector<Name8>& out) -> bool {
        if (!have(at, 4)) return false;
        const std::uint32_t n = word(at);
        at += 4;
        if (n > (img.size() - at) / entry_size) return false;
        for (std::uint32_t i = 0; i < n; ++i, at += entry_size) out.push_back(name(at));
        return true;
    };
    if (h.kind == Kind::Entries) {
        if (!read_table(kEntrySize, h.entries)) return fail("entry table truncated");
    } else if (h.kind == Kind::Dialogue) {
        // The dialogue table stands alone when it fills the body by itself.
        const std::size_t n = word(kTablesAt);
        // One entry alone gives 96 + 4 + 12 + 8 = 120, which is 52 + 68. With an entry table in
        // front, n would count entries of 16 bytes with a dialogue table still to follow, so the
        // body is always longer than this sum. The first test keeps the multiplication small.
        const bool alone = n <= img.size() && kTablesAt + 4 + kDialogueSize * n + 8 == body_end;
        if (!alone && !read_table(kEntrySize, h.entries)) return fail("entry table truncated");
        if (!read_table(kDialogueSize, h.dialogue)) return fail("dialogue entry table truncated");
    }
    if (!have(at, 8)) return fail("descriptor count missing");
    const std::uint32_t ndesc = word(at);
    at += 8;
    // A table read with the wrong count or layout ends elsewhere than the stored length says,
    // which shows here. The start kinds store a fixed length and are left out.
    if (h.kind == Kind::Entries || h.kind == Kind::Dialogue) {
        if (at != body_end) return fail("BINDER body length does not match its tables");
    }

    // The further keyword records, each 8-byte aligned.
    at = align8(at);
    // Starts at 1 because BINDER was read above. Records are found by their lengths and the
    // padding; the next-record words, written as 0, are not used.
    for (std::size_t k = 1; k < std::size(kKeys); ++k) {
        if (!have(at, kRecordHead)) return fail("keyword chain truncated");
        const std::string key = text(at + 4, 8);
        const std::uint32_t len = word(at + 12);
        if (!have(at + kRecordHead, len)) return fail("keyword record " + key + " truncated");
        h.keys.push_back(key);
        h.record_offsets.push_back(at);
        const std::string body = text(at + kRecordHead, len);
        if (key == "TIMSTAMP") h.timstamp = body;
        else if (key == "LOGINAME") h.login = Name8(body);
        else if (key == "MDFNAME ") h.mdfname = Name8(body);
        else if (key == "LOADNAME") h.loadname = Name8(body);
        at = align8(at + kRecordHead + len);
    }
    // The loop above takes any key, so a missing, doubled or misplaced one is found here. Past
    // this point each of the five keys has come exactly once.
    for (std::size_t k = 0; k < std::size(kKeys); ++k)
        if (h.keys[k] != kKeys[k]) return fail("keyword chain out of order at " + h.keys[k]);

    h.descriptors_offset = at;
    // The last record's padding may already end past the image.
    if (!have(at, 0) || ndesc > (img.size() - at) / kDescriptorSize) return fail("descriptors truncated");
    for (std::uint32_t i = 0; i < ndesc; ++i, at += kDescriptorSize) {
        // The fixed word 2 and the "$$LISTE " mark tell whether the position really holds a
        // descriptor. Messages count descriptors from 1.
        if (word(at + 4) != 2 || text(at + 24, 8) != "$$LISTE ")
            return fail("descriptor " + std::to_string(i + 1) + " is damaged");
        h.externals.push_back({name(at + 8), name(at + 16), name(at + 40)});
    }
    // The end of the last descriptor, which may lie before the end of the image; what follows is
    // left to the caller.
    h.size = at;
    return h;
}

namespace {

// A count of 1 to 999 written without leading zeros.
bool signature_count(std::string_view d) {
    // "10" passes; "0", "010" and "1000" do not. Three digits at most also keep a later conversion
    // to int in range.
    return !d.empty() && d.size() <= 3 && d[0] != '0' && d.find_first_not_of("0123456789") == std::string_view::npos;
}

// The argument that counts the values of an array kind ("i*10/3": 3), 0 when none does.
std::size_t counted_by(std::string_view w) {
    // Needs a word that signature_word has accepted, because std::stoi throws where no digits
    // follow the slash.
    const std::size_t slash = w.find('/');
    return slash == std::string_view::npos ? 0 : std::size_t(std::stoi(std::string(w.substr(slash + 1))));
}

}  // namespace

// Accepts i and r without a size, c and l with one, and an array size after a star, except for l.
// So "i", "c8", "r*12", "c8*5" and "i*10/3" pass, while "i4", "c" and "l4*2" do not. The star part
// is checked and cut off first, which leaves just the size for the last test.
bool signature_word(std::string_view w) {
    if (w.empty()) return false;
    const char kind = w[0];
    std::string_view rest = w.substr(1);
    if (const std::size_t star = rest.find('*'); star != std::string_view::npos) {
        std::string_view room = rest.substr(star + 1);
        if (const std::size_t slash = room.find('/'); slash != std::string_view::npos) {
            if (!signature_count(room.substr(slash + 1))) return false;
            room = room.substr(0, slash);
        }
        if (kind == 'l' || !signature_count(room)) return false;
        rest = rest.substr(0, star);
    }
    if (kind == 'i' || kind == 'r') return rest.empty();
    return (kind == 'c' || kind == 'l') && signature_count(rest);
}

std::vector<std::string> signature_kinds(std::string_view signature) {
    std::vector<std::string> kinds;
    // Every single blank separates, so two blanks in a row or one at the end give an empty word,
    // which signature_word then refuses. An empty signature gives no words at all.
    for (std::size_t at = 0; !signature.empty() && at <= signature.size();) {
        const std::size_t blank = std::min(signature.find(' ', at), signature.size());
        kinds.emplace_back(signature.substr(at, blank - at));
        at = blank + 1;
    }
    return kinds;
}

std::string signature_fault(std::string_view signature) {
    const std::vector<std::string> kinds = signature_kinds(signature);
    // This must come first: the checks below look at the first character of each word and convert
    // the digits after a slash.
    for (const std::string& word : kinds)
        if (!signature_word(word)) return "not an argument kind: \"" + word + "\"";
    // Each text argument takes one more word for its length, and ier takes one. "i c8 r" therefore
    // needs 3 + 1 + 1 = 5 words.
    const auto texts =
        std::size_t(std::count_if(kinds.begin(), kinds.end(), [](const std::string& k) { return k[0] == 'c'; }));
    if (kinds.size() + 1 + texts > kMaxCallWords)
        return "the arguments, ier and the texts' lengths take more than " + std::to_string(kMaxCallWords) + " words";
    // Arguments count from 1, and the counting one must be a plain "i": "i r*10/1" is accepted, "r
    // r*10/1" and "i*2 r*10/1" are not.
    for (const std::string& k : kinds)
        if (const std::size_t by = counted_by(k); by && (by > kinds.size() || kinds[by - 1] != "i"))
            return "argument " + std::to_string(by) + " is no integer to count the values of " + k;
    return {};
}

std::vector<std::uint8_t> build_routine_table(const ModuleSpec& spec) {
    Writer w;
    w.word(static_cast<std::uint32_t>(spec.routines.size()));
    for (const NamedRoutine& r : spec.routines) {
        w.text(r.name.upper().raw());
        w.word(static_cast<std::uint32_t>(r.args));
    }
    // As soon as one routine has a signature, one is written for every routine, with length 0
    // where there is none, because the reader pairs them by order. If none has one, the block ends
    // after the 12-byte records.
    const bool signatures = std::any_of(spec.routines.begin(), spec.routines.end(),
                                        [](const NamedRoutine& r) { return !r.signature.empty(); });
    if (signatures)
        for (const NamedRoutine& r : spec.routines) {
            w.word(static_cast<std::uint32_t>(r.signature.size()));
            w.text(r.signature);
        }
    return w.take();
}

std::optional<std::vector<NamedRoutine>> read_routine_table(std::span<const std::uint8_t> img,
                                                            std::string* error) {
    constexpr std::size_t kRecord = 12;
    auto fail = [&](std::string why) -> std::optional<std::vector<NamedRoutine>> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    if (img.size() < 4) return fail("routine table truncated");
    const std::uint32_t n = load_be32(img.data());
    // Checked before the reserve below, so a damaged count cannot ask for more memory than the
    // image could justify.
    if (n > (img.size() - 4) / kRecord) return fail("routine table truncated");
    std::vector<NamedRoutine> out;
    out.reserve(n);
    for (std::size_t i = 0, at = 4; i < n; ++i, at += kRecord) {
        // Read back as a signed number, since kAnyArgs is allowed beside 0 to kMaxArgs.
        const auto args = static_cast<std::int32_t>(load_be32(img.data() + at + 8));
        if (args != kAnyArgs && (args < 0 || args > kMaxArgs))
            return fail("routine table gives " + std::to_string(args) + " arguments");
        out.push_back({Name8(std::string(reinterpret_cast<const char*>(img.data()) + at, 8)), args, {}});
    }
    std::size_t at = 4 + std::size_t(n) * kRecord;
    // Nothing after the records means a table without signatures, and the routines keep their
    // empty ones.
    if (at == img.size()) return out;
    for (NamedRoutine& r : out) {
        if (img.size() - at < 4) return fail("routine signatures truncated");
        const std::uint32_t len = load_be32(img.data() + at);
        at += 4;
        if (len > kMaxSignature || len > img.size() - at) return fail("routine signature truncated or too long");
        r.signature.assign(reinterpret_cast<const char*>(img.data()) + at, len);
        at += len;
        // The same check as for a definition, so a table cannot bring in a signature that
        // parse_definition would have refused. An empty signature passes.
        if (const std::string why = signature_fault(r.signature); !why.empty())
            return fail("routine signature of " + std::string(r.name.text()) + ": " + why);
    }
    if (at != img.size()) return fail("routine table runs on past its signatures");
    return out;
}

// Reads one statement per line. A repeated module, login or kind line replaces the earlier one,
// while entries, dialogues, routines and externs add up. Rules that depend on the kind are checked
// after the last line, so the statements may come in any order.
std::optional<ModuleSpec> parse_definition(std::string_view text, std::string* error) {
    ModuleSpec spec;
    bool have_name = false, have_login = false, have_kind = false, have_routine = false;
    std::istringstream in{std::string(text)};
    std::string line;
    int lineno = 0;
    auto fail = [&](const std::string& why) -> std::optional<ModuleSpec> {
        if (error) *error = "line " + std::to_string(lineno) + ": " + why;
        return std::nullopt;
    };
    auto name8 = [](const std::string& s) { return Name8::make(s); };
    while (std::getline(in, line)) {
        ++lineno;
        if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream words(line);
        std::vector<std::string> w;
        for (std::string s; words >> s;) w.push_back(s);
        if (w.empty()) continue;
        const std::string key = lower(w[0]);
        // Counts the words after the keyword. A known keyword with the wrong number of words
        // matches no branch and ends as "cannot read".
        auto want = [&](std::size_t lo, std::size_t hi) { return w.size() - 1 >= lo && w.size() - 1 <= hi; };
        if (key == "module" && want(1, 1)) {
            auto n = name8(w[1]);
            if (!n) return fail("module name longer than 8 characters: " + w[1]);
            spec.name = n->upper();
            have_name = true;
        } else if (key == "login" && want(1, 1)) {
            auto n = name8(w[1]);
            if (!n) return fail("login name longer than 8 characters: " + w[1]);
            spec.login = n->upper();
            have_login = true;
        } else if (key == "kind" && want(1, 1)) {
            const std::string k = lower(w[1]);
            if (k == "entries") spec.kind = Kind::Entries;
            else if (k == "dialogue") spec.kind = Kind::Dialogue;
            else if (k == "start") spec.kind = Kind::Start;
            else if (k == "batch") spec.kind = Kind::Batch;
            else return fail("unknown kind " + w[1]);
            have_kind = true;
        } else if ((key == "entry" || key == "dialogue" || key == "routine") && w.size() >= 2) {
            auto n = name8(w[1]);
            if (!n) return fail("routine name longer than 8 characters: " + w[1]);
            int args = kAnyArgs;
            std::string signature;
            // The third word decides between a signature and a count: "entry ABC i r*12" has
            // argument kinds, "entry ABC 2" has a count. With a signature, args stays kAnyArgs,
            // and the words are joined by single blanks, as signature_kinds needs them.
            if (w.size() >= 3 && signature_word(w[2])) {
                for (std::size_t i = 2; i < w.size(); ++i) signature += (signature.empty() ? "" : " ") + w[i];
                if (const std::string why = signature_fault(signature); !why.empty()) return fail(why);
                if (signature.size() > kMaxSignature) return fail("argument kinds longer than 255 characters");
            } else if (w.size() > 3) {
                return fail("cannot read: " + line);
            } else if (w.size() == 3) {
                const auto& a = w[2];
                // At most two digits, so the conversion that follows cannot overflow.
                const bool digits = a.size() <= 2 && a.find_first_not_of("0123456789") == std::string::npos;
                if (!digits || std::stoi(a) > kMaxArgs)
                    return fail("argument count must be 0 to " + std::to_string(kMaxArgs) + ": " + a);
                args = std::stoi(a);
            }
            if (key == "entry") spec.entries.push_back(n->upper());
            if (key == "dialogue") spec.dialogue.push_back(n->upper());
            if (key == "routine") have_routine = true;
            // Entries and dialogue entries go into the routines as well as into their own tables,
            // so the routine table covers all three keywords.
            spec.routines.push_back({n->upper(), args, std::move(signature)});
        } else if (key == "start" && want(1, 1)) {
            // Kept as written, without the upper case and the limit of 8 characters that the other
            // names get.
            spec.start = w[1];
        } else if (key == "extern" && want(2, 3)) {
            // The line gives module, routine and link name, and the record takes them as routine,
            // link, module. Without a third name the link name is the routine's: "extern MOD RTN"
            // gives RTN, RTN, MOD.
            auto m = name8(w[1]), r = name8(w[2]), l = name8(w.size() > 3 ? w[3] : w[2]);
            if (!m || !r || !l) return fail("name longer than 8 characters");
            spec.externals.push_back({r->upper(), l->upper(), m->upper()});
        } else {
            return fail("cannot read: " + line);
        }
    }
    lineno = 0;
    if (!have_name) return fail("no module name");
    if (!have_kind) return fail("no kind");
    if (!have_login) spec.login = spec.name;
    const bool start_kind = spec.kind == Kind::Start || spec.kind == Kind::Batch;
    if (start_kind && spec.start.empty()) return fail("a start or batch module needs its start routine");
    if (start_kind && (!spec.entries.empty() || !spec.dialogue.empty()))
        return fail("a start or batch module has no entry tables");
    if (!start_kind && !spec.start.empty()) return fail("only start and batch modules have a start routine");
    if (!start_kind && have_routine)
        return fail("routine lines are for start and batch modules; entry modules name their entries");
    if (spec.kind == Kind::Dialogue && spec.dialogue.empty())
        return fail("a dialogue module needs its dialogue entry");
    if (spec.kind == Kind::Entries && !spec.dialogue.empty())
        return fail("dialogue entries need kind dialogue");
    return spec;
}

}  // namespace host::frame
