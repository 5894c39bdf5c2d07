// The name and identifier of a new view (panel 21): the name in upper case, refused when an
// element already bears it, and the identifier it shows, offered for the view's kind.
#include "viewgen/params/view_names.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "host/callconv.h"
#include "host/dialogue/fields.h"
#include "host/drafting/records.h"
#include "host/errors/errors.h"
#include "host/model/routines.h"
#include "host/strings/case.h"
#include "host/strings/trim.h"
#include "viewgen/params/messages.h"
#include "viewgen/viewgen.h"

namespace {

using viewgen::a1sapi;
using viewgen::kModel;

// Takes the view name held in RG1VALU1, writes it back in upper case and settles the identifier
// shown in IDENT_ST. a1tgid runs the steps: identifier_of_name derives a candidate from the name,
// then a lookup by name picks the branch. A name already borne is reported and replaced by the
// defaults of a1slid. A free name stays, and the candidate, or else the default identifier, goes
// through a10as2 before it is shown. The steps share one static ier, which gueror receives at the
// end.
constexpr std::size_t kViewNameLen = 70;
constexpr int kNameExists = 13;
constexpr int kBlankName = 21166;

bool one_of(std::string_view s, std::initializer_list<std::string_view> words) {
    return std::find(words.begin(), words.end(), s) != words.end();
}

// Characters 9 to 12 of a view-type item read as a number; blanks count as nothing, anything
// else but digits and a leading sign makes it 0.
int view_list_number(std::string_view item) {
    // An item of 8 characters or fewer gives an empty field and so 0.
    const std::string_view field = item.size() > 8 ? item.substr(8, 4) : std::string_view();
    int value = 0, sign = 1;
    bool started = false;
    for (char c : field) {
        if (c == ' ') continue;
        // A sign counts as started too, so a second sign or a sign after a digit gives 0. Blanks
        // are skipped even between digits: "1 2 " reads as 12.
        if (!started && (c == '-' || c == '+')) {
            sign = c == '-' ? -1 : 1;
        } else if (c >= '0' && c <= '9') {
            value = value * 10 + (c - '0');
        } else {
            return 0;
        }
        started = true;
    }
    return sign * value;
}

// The view kind of a type key of panel 8.
int view_kind_of_key(std::string_view item) {
    const std::string_view key = item.substr(0, std::min<std::size_t>(item.size(), 8));
    if (key == "VIEW_COU") return 1;
    if (key == "VIEW_SEC") return 2;
    if (key == "VIEW_DET") return 3;
    return 0;
}

// The element 1 of VIEW_VLI (80 characters) into item.
int read_view_type_item(std::array<char, 80>* item, int* ier) {
    if (viewgen::read_text("VIEW_VLI", ier)) return host::kFailed;
    const auto& a = a1sapi();
    // Copies all 80 characters whatever the text length, into a buffer of the caller's, because a
    // later field read fills the access block again.
    std::memcpy(item->data(), a.text, item->size());
    return host::kOk;
}

int highlight_and_mark_name(const int* name_id, int* ier) {
    const host::Name8 field("RG1VALU1");
    return hmkhlt(field.data(), ier, field.size()) || gmomdr(name_id, ier);
}

int report_with_text(int* ier, std::string_view text) {
    viewgen::attach_parameters(ier, {}, {text});
    return gueror(ier);
}

// The text is passed with a fixed length of 70, so the buffer must hold 70 characters even when
// len is smaller.
int write_name_text(const int* id, int len, const char* text, int* ier) {
    const int position = 1;
    return gmokch(id, &position, &len, text, ier, kViewNameLen);
}

}  // namespace

// Works from the end of the text: the scale part goes first, then one view word, and what follows
// the last separator is the identifier. With l at 17, SECTION A-A (1:2) shrinks to the 11
// characters SECTION A-A, and the hyphen at position 10 leaves A, length 1.
int viewgen::identifier_of_name(std::string_view name, bool short_whole, char* ident) {
    std::array<char, 80> t;
    host::pad(t.data(), t.size());
    std::memcpy(t.data(), name.data(), std::min(name.size(), t.size()));
    int l = 0;
    crcsup(t.data(), &l, t.size());
    // Positions count from 1, as the name is read.
    auto at = [&t](int p) { return t[std::size_t(p - 1)]; };
    auto tail = [&t](int l, int n) { return std::string_view(t.data() + (l - n), std::size_t(n)); };
    int nid = 0;
    const bool whole_short = short_whole && (l == 1 || l == 2);
    if (whole_short) nid = l;
    if (!whole_short) {
        // A scale part "(digits:digits)" at the end is dropped.
        if (l >= 5) {
            int i = l, j = 0, k = 0;
            while (i >= 1 && at(i) != ')') --i;
            // j and k each start two places back, so at least one character must stand on either
            // side of the colon; (:2) is not taken as a scale.
            if (i >= 1)
                for (j = i - 2; j >= 1 && at(j) != ':'; --j) {}
            if (i >= 1 && j >= 1)
                for (k = j - 2; k >= 1 && at(k) != '('; --k) {}
            if (i >= 1 && j >= 1 && k >= 1) {
                bool digits = true;
                for (int p = k + 1; p < i; ++p)
                    if (p != j && (at(p) < '0' || at(p) > '9')) digits = false;
                if (digits) {
                    l = k - 1;
                    if (l >= 1 && at(l) == ' ') --l;
                }
            }
        }
        // One view word at the end is dropped.
        if (l > 3) {
            if (one_of(tail(l, 3), {"VUE", "CUT"}))
                l -= 3;
            else if (l > 4 && tail(l, 4) == "VIEW")
                l -= 4;
            else if (l > 5 && one_of(tail(l, 5), {"COUPE", "VISTA"}))
                l -= 5;
            else if (l > 7 && one_of(tail(l, 7), {"SECTION", "SEZIONE", "SCHNITT", "ANSICHT"}))
                l -= 7;
        } else if (short_whole) {
            // Three characters or fewer, also once a scale is dropped, count whole for now: AB
            // (1:2) gives AB. A separator found below still overrides this.
            nid = l;
        }
    }
    if (l >= 1 && at(l) == ' ') --l;
    host::pad(ident, 8);
    if (nid > 0) std::memcpy(ident, t.data(), std::size_t(std::min(nid, 8)));
    bool separated = false;
    // Runs backwards so that the last separator wins, and starts at l - 1 so that one in the last
    // position is passed over.
    for (int p = l - 1; p >= 1 && !separated; --p) {
        if (!one_of(std::string_view(&t[std::size_t(p - 1)], 1), {" ", "-", ":", "/"})) continue;
        separated = true;
        nid = l - p;
        host::pad(ident, 8);
        // A token of more than 8 characters gives no identifier, and the scan ends all the same,
        // so an earlier separator is not tried.
        if (nid <= 8)
            std::memcpy(ident, t.data() + p, std::size_t(nid));
        else
            nid = 0;
    }
    if (!separated && !short_whole) nid = 0;
    if (nid == 0) host::pad(ident, 8);
    return nid;
}

extern "C" {

int a1tgid() {
    static int ier;
    ier = 0;
    const int failed = [] {
        std::array<char, 80> item;
        if (read_view_type_item(&item, &ier)) return host::kFailed;
        const std::string_view type(item.data(), item.size());
        // Only a VIEW_PRO item whose number is not 2 skips the analysis; nid is then 0 and the
        // default identifier is used.
        const bool analyse = !(type.substr(0, 8) == "VIEW_PRO" && view_list_number(type) != 2);

        if (viewgen::read_text("RG1VALU1", &ier)) return host::kFailed;
        const int name_id = a1sapi().id;
        std::array<char, kViewNameLen> name;
        std::memcpy(name.data(), a1sapi().text, name.size());
        int len = std::clamp(a1sapi().text_len, 0, int(kViewNameLen));
        if (host::trim(std::string_view(name.data(), name.size())).empty()) {
            ier = kBlankName;
            return host::kFailed;
        }
        int upper_len = 0;
        if (kjmaju(name.data(), &len, name.data(), &upper_len, &ier, name.size(), name.size())) return host::kFailed;
        if (write_name_text(&name_id, len, name.data(), &ier)) return host::kFailed;

        char analysed[8];
        const int nid = analyse ? viewgen::identifier_of_name(std::string_view(name.data(), std::size_t(len)), true,
                                                               analysed)
                                : 0;
        if (highlight_and_mark_name(&name_id, &ier)) return host::kFailed;

        int previous = 0, bearer = 0;
        const int quiet = 0, one = 1, no_code = 0;
        // A free name makes girad1 fail, which is the outcome wanted here, so gueact is given 0
        // for this call and its former value straight after.
        gueact(&quiet, &previous);
        const int missing = girad1(&one, &no_code, &len, name.data(), &bearer, &ier, name.size());
        gueact(&previous, &previous);

        std::array<char, kViewNameLen> default_name;
        char ident[8];
        int default_len = 0, ident_len = 0;
        if (!missing) {
            ier = kNameExists;
            report_with_text(&ier, std::string_view(name.data(), std::size_t(len)));
            if (read_view_type_item(&item, &ier)) return host::kFailed;
            const int kind = view_kind_of_key(type);
            if (a1slid(&kModel, &kind, &default_len, default_name.data(), &ident_len, ident, &ier, default_name.size(),
                       sizeof ident))
                return host::kFailed;
            if (viewgen::write_text("IDENT_ST", std::string_view(ident, std::size_t(std::clamp(ident_len, 0, 8))),
                                    host::dialogue::kText, &ier))
                return host::kFailed;
            if (write_name_text(&name_id, std::clamp(default_len, 0, int(kViewNameLen)), default_name.data(), &ier))
                return host::kFailed;
            return highlight_and_mark_name(&name_id, &ier);
        }
        // The failed lookup may have left a code in ier, and a nonzero ier would make the whole
        // step return 1.
        guerjo();
        ier = 0;
        if (read_view_type_item(&item, &ier)) return host::kFailed;
        const int kind = view_kind_of_key(type);
        if (a1slid(&kModel, &kind, &default_len, default_name.data(), &ident_len, ident, &ier, default_name.size(),
                   sizeof ident))
            return host::kFailed;
        if (nid > 0) {
            std::memcpy(ident, analysed, sizeof ident);
            ident_len = nid;
        }
        if (ident_len != 0) {
            int flag = 0, scratch_len = 0;
            char scratch[80];
            if (a10as2(&kModel, ident, &ident_len, &kind, &flag, scratch, &scratch_len, &ier, sizeof ident,
                       sizeof scratch))
                return host::kFailed;
            // The analysed identifier cannot be given to a view of the kind: shown, and the
            // automatic identifier below stands in for it.
            if (flag != 1 && nid > 0) {
                // Reported and then cleared so that the step goes on; the same text still serves
                // as the seed below.
                ier = kNameExists;
                report_with_text(&ier, std::string_view(analysed, std::size_t(nid)));
                ier = 0;
            }
        }
        const int automatic = 1;
        if (a10mst(&kModel, "IAUTOID ", &automatic, &ier, 8, sizeof automatic)) return host::kFailed;
        char seed[8];
        int seed_len = ident_len;
        // The seed is a separate copy because a10as2 takes it as input while ident receives the
        // answer. With no identifier at hand the seed is ZAB, length 3.
        std::memcpy(seed, ident, sizeof seed);
        if (seed_len == 0) {
            host::pad(seed, sizeof seed);
            std::memcpy(seed, "ZAB", 3);
            seed_len = 3;
        }
        int flag = 0;
        if (a10as2(&kModel, seed, &seed_len, &kind, &flag, ident, &ident_len, &ier, sizeof seed, sizeof ident))
            return host::kFailed;
        return viewgen::write_text("IDENT_ST", std::string_view(ident, std::size_t(std::clamp(ident_len, 0, 8))),
                                   host::dialogue::kText, &ier);
    }();
    const int result = failed || ier != 0 ? 1 : 0;
    gueror(&ier);
    return result;
}

}  // extern "C"
