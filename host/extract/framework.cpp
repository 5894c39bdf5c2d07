// The extraction framework's reporting, discipline and registration services.
#include "host/extract/framework.h"
#include "host/extract/ship_views.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <string_view>
#include <utility>

#include "host/callconv.h"
#include "host/endian.h"
#include "host/errors/errors.h"
#include "host/journal/journal.h"
#include "host/lists/lists.h"
#include "host/objects/objects.h"

namespace {

// One limit serves the integers and the reals, each counted separately.
constexpr int kFrameworkMaxInts = 12;
constexpr int kFrameworkMaxTexts = 5;

// Everything the services below record or answer from, held once for the process. The declaring
// functions fill it, the host entries read it or add to it, and reset puts it back to its initial
// state.
struct FrameworkState {
    std::vector<host::extract::Report> reports;
    bool stands = false;
    // Keyed by setup and by the key without trailing blanks.
    std::map<std::pair<int, std::string>, int> disciplines;
    std::array<int, 10> registration_words;
    std::vector<std::string> registrations;
    std::map<std::pair<std::string, std::string>, host::extract::PatternValue> patterns;
    // Without this fill the words would be indeterminate and a registration would write them into
    // the caller's area; with it, a fresh state leaves the area untouched.
    FrameworkState() { registration_words.fill(host::extract::kKeepWord); }
};

FrameworkState& framework_state() {
    static FrameworkState s;
    return s;
}

// Records a report; counts out of range are cut to what the record can hold.
void record_framework_report(std::string_view service, const int* ier, const char* routine, const int* nint,
                             const int* ipar, const int* nreal, const double* rpar, const int* ntext,
                             const int* ltext, const char* text, std::size_t routine_len, std::size_t text_len) {
    // The report copies all it is given, so the caller's arrays may change or go afterwards.
    host::extract::Report r;
    r.service = service;
    r.routine = host::CharArg(routine, routine_len).str();
    r.code = *ier;
    // A count of 15 is cut to 12 and a count of -1 becomes 0, in which case nothing is read from
    // the array.
    const int ni = std::clamp(*nint, 0, kFrameworkMaxInts);
    const int nr = std::clamp(*nreal, 0, kFrameworkMaxInts);
    const int nt = std::clamp(*ntext, 0, kFrameworkMaxTexts);
    r.ints.assign(ipar, ipar + ni);
    r.reals.assign(rpar, rpar + nr);
    for (int i = 0; i < nt; ++i) {
        // Texts stand in slots of text_len characters, and ltext gives the used part of each. With
        // text_len 8, the second text starts at offset 8, and a stated length of 20 is cut to 8 so
        // that it cannot run into the next slot.
        const auto len = static_cast<std::size_t>(std::clamp(ltext[i], 0, static_cast<int>(text_len)));
        r.texts.emplace_back(text + static_cast<std::size_t>(i) * text_len, len);
    }
    framework_state().reports.push_back(std::move(r));
}

// The common body of the six registration entries. A refused journal entry returns before anything
// is recorded or written.
int register_discipline(std::string_view routine, void* area, int* ier) {
    if (int e = host::journal::enter(routine)) return host::fail(ier, e);
    framework_state().registrations.emplace_back(routine);
    const auto& words = framework_state().registration_words;
    // Word i goes big-endian to byte 4 * i, so word 3 fills bytes 12 to 15, and the area must
    // reach as far as the last word that is set. A word equal to kKeepWord leaves the caller's
    // bytes as they are.
    for (std::size_t i = 0; i < words.size(); ++i)
        if (words[i] != host::extract::kKeepWord)
            host::store_be32(static_cast<unsigned char*>(area) + 4 * i, static_cast<std::uint32_t>(words[i]));
    return host::succeed(ier);
}

}  // namespace

namespace host::extract {
const std::vector<Report>& reports() { return framework_state().reports; }
void set_error_stands(bool stands) { framework_state().stands = stands; }
// Trailing blanks are dropped here because g6ardis looks up its key trimmed; otherwise a padded
// key would never match. Declaring the same setup and key again replaces the answer.
void declare_discipline(int setup, std::string_view key, int answer) {
    framework_state().disciplines[{setup, std::string(host::rtrim(key))}] = answer;
}
void set_registration_words(const std::array<int, 10>& words) { framework_state().registration_words = words; }
const std::vector<std::string>& registrations() { return framework_state().registrations; }
// Type and attribute are trimmed to match the lookup in rtadpat. The kind of value held here
// decides how many bytes that routine writes.
void declare_pattern(std::string_view type, std::string_view attribute, PatternValue value) {
    framework_state().patterns[{std::string(host::rtrim(type)), std::string(host::rtrim(attribute))}] =
        std::move(value);
}
// Assigning a new state also brings back the keep words. The ship views keep their state elsewhere
// and need their own reset.
void reset() {
    framework_state() = FrameworkState();
    reset_ship_views();
}
}  // namespace host::extract

extern "C" {

// Answers failure on both paths, so the return value does not tell whether the report was
// recorded; a refused journal entry records none.
int o6error(const int* /*model*/, const int* ier, const char* routine, const int* nint, const int* ipar,
            const int* nreal, const double* rpar, const int* ntext, const int* ltext, const char* text,
            std::size_t routine_len, std::size_t text_len) {
    if (host::journal::enter("O6ERROR", std::to_string(*ier))) return host::kFailed;
    record_framework_report("O6ERROR", ier, routine, nint, ipar, nreal, rpar, ntext, ltext, text, routine_len,
                            text_len);
    return host::kFailed;
}

int g6auerr(const int* /*model*/, const int* ier, const char* routine, const int* nint, const int* ipar,
            const int* nreal, const double* rpar, const int* ntext, const int* ltext, const char* text,
            std::size_t routine_len, std::size_t text_len) {
    // An injected fault makes the error stand.
    if (host::journal::enter("G6AUERR", std::to_string(*ier))) return host::kFailed;
    record_framework_report("G6AUERR", ier, routine, nint, ipar, nreal, rpar, ntext, ltext, text, routine_len,
                            text_len);
    // The report is recorded whether or not the error stands; set_error_stands alone decides the
    // answer at this point.
    return framework_state().stands ? host::kFailed : host::kOk;
}

// An undeclared discipline answers 0 and succeeds, as one declared with 0 does. A refused journal
// entry also leaves 0, but with an error in ier.
int g6ardis(const int* /*model*/, const int* setup, const char* key, int* answer, int* ier, std::size_t key_len) {
    *answer = 0;
    const host::CharArg name(key, key_len);
    if (int e = host::journal::enter("G6ARDIS", name.str())) return host::fail(ier, e);
    const auto& table = framework_state().disciplines;
    if (auto it = table.find({*setup, name.str()}); it != table.end()) *answer = it->second;
    return host::succeed(ier);
}

// The entries differ only in the name they journal and record, so registrations() shows which ran
// and in what order.
int rtudti(const int* /*model*/, void* area, int* ier) { return register_discipline("RTUDTI", area, ier); }
int rtcdti(const int* /*model*/, void* area, int* ier) { return register_discipline("RTCDTI", area, ier); }
int rtpdti(const int* /*model*/, void* area, int* ier) { return register_discipline("RTPDTI", area, ier); }
int rthdti(const int* /*model*/, void* area, int* ier) { return register_discipline("RTHDTI", area, ier); }
int rtedti(const int* /*model*/, void* area, int* ier) { return register_discipline("RTEDTI", area, ier); }
int rtbdti(const int* /*model*/, void* area, int* ier) { return register_discipline("RTBDTI", area, ier); }

// There is no error argument, so a refused journal entry reads as "not a subtype".
int rtsubtp(const char* type, const char* base, std::size_t type_len, std::size_t base_len) {
    const host::CharArg t(type, type_len), b(base, base_len);
    if (host::journal::enter("RTSUBTP", t.str())) return 0;
    return host::objects::derives_from(t.text(), b.text()) ? 1 : 0;
}

int rtadpat(const int* /*model*/, int* list, const char* type, const char* attribute, void* value, int* ier,
            std::size_t type_len, std::size_t attribute_len) {
    const host::CharArg t(type, type_len), a(attribute, attribute_len);
    if (int e = host::journal::enter("RTADPAT", a.str())) return host::fail(ier, e);
    // A list is made before the pattern is looked up, so the caller may hold a new list even when
    // the call then fails with kNoPattern.
    if (*list == 0) {
        const int size = 4;
        if (gusini(&size, list, ier)) return host::kFailed;
    }
    const auto& table = framework_state().patterns;
    const auto it = table.find({t.str(), a.str()});
    if (it == table.end())
        return host::fail(ier, host::post_error(host::extract::kNoPattern, {t.text(), a.text()}));
    // The caller's buffer must suit the declared kind: an int or a double in the machine's own
    // byte order, or a text field of 8 characters.
    if (const int* i = std::get_if<int>(&it->second)) std::memcpy(value, i, sizeof *i);
    else if (const double* d = std::get_if<double>(&it->second)) std::memcpy(value, d, sizeof *d);
    else host::copy_out(std::get<std::string>(it->second), static_cast<char*>(value), 8);
    return host::succeed(ier);
}

// Searches from the front and gives the 1-based number of the first entry whose bytes match. No
// match is a success with position 0.
int rtstkfi(const int* list, const char* kind, const int* first, const int* length, const void* value,
            int* position, int* ier, std::size_t kind_len) {
    *position = 0;
    if (int e = host::journal::enter("RTSTKFI")) return host::fail(ier, e);
    const host::CharArg k(kind, kind_len);
    int size = 0, count = 0;
    if (gusinf(list, &size, &count, ier)) return host::kFailed;
    // The field must lie within the entry: with 28-byte entries, first 25 and length 4 end at byte
    // 28 and pass, while first 26 would end at 29 and is refused. This also bounds the comparison
    // below.
    if (*first < 1 || *length < 1 || *first - 1 + *length > size || (k == "I" && *length != 4))
        return host::fail(ier, host::post_error(host::err::kBadLength, {}, {*length}));
    unsigned char key[4];
    const unsigned char* want = static_cast<const unsigned char*>(value);
    // Integers stand big-endian in the entries, so the value is converted before comparing: 258
    // becomes the bytes 0, 0, 1, 2. Other kinds are compared as they come, so the caller must
    // supply them in the entry's own form.
    if (k == "I") {
        int v = 0;
        std::memcpy(&v, value, sizeof v);
        host::store_be32(key, static_cast<std::uint32_t>(v));
        want = key;
    }
    std::vector<unsigned char> entry(static_cast<std::size_t>(size));
    for (int i = 1; i <= count; ++i) {
        if (gusrea(list, &i, entry.data(), ier)) return host::kFailed;
        if (std::memcmp(entry.data() + (*first - 1), want, static_cast<std::size_t>(*length)) == 0) {
            *position = i;
            // Later duplicates are not looked at.
            break;
        }
    }
    return host::succeed(ier);
}

// Changes nothing; the call shows in the journal and fails only when the journal refuses it.
int gtbdap(const int* /*model*/, int* ier) {
    if (int e = host::journal::enter("GTBDAP")) return host::fail(ier, e);
    return host::succeed(ier);
}

}  // extern "C"
