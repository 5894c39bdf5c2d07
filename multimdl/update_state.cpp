// Whether a model is out of date against its origin, kept in the update record (253) of its zone
// object, and the origin description (item 20) a new reference replaces.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/endian.h"
#include "host/lists/handle_lists.h"
#include "host/lists/lists.h"
#include "host/mmsession/models.h"
#include "host/mmsession/objects.h"
#include "host/mmsession/references.h"
#include "host/mmsession/update_state.h"
#include "host/mmsession/work_area.h"
#include "host/strings/numbers.h"
#include "multimdl/frame.h"
#include "multimdl/graph.h"
#include "multimdl/multimdl.h"

namespace {

namespace mm = host::mmsession;

constexpr int kUpdateRecord = 253;
constexpr int kOriginItemUpdateState = 20;
constexpr int kFirstVersionItem = 5;  // the scan starts after it
// There is no constant for "up to date": state 0 is never stored, and the absence of the record
// says it.
constexpr int kOriginNewer = 1, kReferenceKept = 2, kReferenceLost = 3;
constexpr std::size_t kDateLen = mm::kDateLen;
// The 21 words make 168 bytes: method at 0, length at 4, text from 8 to at most 96, then blanks.
constexpr std::size_t kWordLen = 8, kKeptWords = 21, kKeptTextLenUpdateState = 88, kKeptTextAt = 8;
constexpr int kMethodLen = 4, kNameLenUpdateState = 80, kTitleLenUpdateState = 80;
constexpr int kDamagedDate = 60;  // the check a date that is no number fails

// A number read as a Fortran F field of its width with `decimals` implied: blanks are ignored,
// a point given overrides the implied one. nullopt for anything else.
std::optional<double> read_fixed(std::string_view field, int decimals) {
    // With three decimals "26122722" gives 26122.722, while "10.00" has its own point and gives
    // 10. A field of blanks gives 0, not nullopt.
    std::string digits;
    bool point = false, negative = false;
    int after = 0;
    for (std::size_t i = 0; i < field.size(); ++i) {
        const char c = field[i];
        if (c == ' ') continue;
        // A sign counts only before the first digit or point. Later signs, like a second point,
        // end in nullopt.
        if ((c == '-' || c == '+') && digits.empty() && !point) {
            negative = c == '-';
        } else if (c == '.' && !point) {
            point = true;
        } else if (c >= '0' && c <= '9') {
            digits += c;
            if (point) ++after;
        } else {
            return std::nullopt;
        }
    }
    double v = 0;
    // Equal fields go through the same steps and give exactly equal doubles, which the == in
    // origin_newer relies on.
    for (char c : digits) v = v * 10 + (c - '0');
    int scale = point ? after : decimals;
    while (scale-- > 0) v /= 10;
    return negative ? -v : v;
}

// The century of a date: a year above 64 is in the 1900s.
bool century(std::string_view date, int* value) {
    static const int two = 2;
    int year = 0, own = 0;
    std::string y(date.substr(0, 2));
    if (y == "  ") y = "0";
    if (crcent(&two, y.data(), &year, &own, y.size()) != 0) return false;
    *value = year > 64 ? 19 : 20;
    return true;
}

// Whether the origin's date is the newer; false with the error posted when a date is no number.
bool origin_newer(std::string_view model, std::string_view origin, bool* newer, int* ier) {
    // The false returned here means that the comparison failed, not that the origin is older. This
    // function and century() return true for success, whereas zone_of, record_state and
    // update_models return true for failure.
    const auto damaged = [&] {
        *ier = mmdl::error(mmdl::kInconsistent, {kDamagedDate});
        return false;
    };
    const auto m = read_fixed(model.substr(0, 8), 3), o = read_fixed(origin.substr(0, 8), 3);
    if (!m || !o) return damaged();
    // The first eight characters hold year to hour. When they agree the century agrees too, so
    // minutes and seconds decide alone: 09.59 against 10.00 makes the origin newer.
    if (*m == *o) {
        const auto mt = read_fixed(model.substr(9, 5), 3), ot = read_fixed(origin.substr(9, 5), 3);
        if (!mt || !ot) return damaged();
        *newer = *ot > *mt;
        return true;
    }
    // Two-digit years only order dates within one century. Across the turn the smaller number is
    // the later date: 3010.1 (2003) is newer than 99123.123 (1999).
    int mc = 0, oc = 0;
    if (!century(model, &mc) || !century(origin, &oc)) return damaged();
    *newer = mc == oc ? *o > *m : *o < *m;
    return true;
}

// The zone object meant: the one given, or with 0 the current model's.
bool zone_of(const int* given, int* zone, int* ier) {
    *zone = *given;
    // A zone given by the caller is taken as it is, and false means no failure.
    if (*zone != 0) return false;
    int number = 0, type = 0;
    if (mdlcur(&number, &type, ier) != 0) return mmdl::session_step(1, "MDLCUR", ier);
    return mdlmem(&number, zone, ier) != 0;
}

// Replaces the zone object's update record by one of the state (none for state 0). A write that
// fails puts the earlier record back.
bool record_state(int zone, int state, const char* texts, int words, int* ier) {
    int exists = 0, ni = 0, nr = 0, nd = 0, nt = 0;
    if (gmdrdl(&mmdl::kAppKey, &zone, &kUpdateRecord, &exists, &ni, &nr, &nd, &nt, ier))
        return true;
    // The earlier record as it is, however large: read at the size the host gives.
    const auto room = [](int n) { return static_cast<std::size_t>(std::max(n, 0)) + 1; };
    // One element more than the count, so that an empty or negative count still gives a buffer
    // with a valid address: 0 gives 1, 600 gives 601.
    std::vector<int> old_ints(room(ni));
    std::vector<float> old_reals(room(nr));
    std::vector<double> old_doubles(room(nd));
    std::vector<char> old_texts(room(nt) * kWordLen, ' ');
    // The old record is deleted only after it has been read in full, because the copy is what a
    // failed write is restored from.
    if (exists == 1 &&
        (gmdrdv(&mmdl::kAppKey, &zone, &kUpdateRecord, &exists, &ni, old_ints.data(), &nr,
                old_reals.data(), &nd, old_doubles.data(), &nt, old_texts.data(), ier, kWordLen) ||
         gmddel(&mmdl::kAppKey, &zone, &kUpdateRecord, ier)))
        return true;
    // For state 0 the deletion was the whole job.
    if (state == 0) return false;
    static const int one = 1, none = 0;
    float reals[1] = {};
    double doubles[1] = {};
    static const char blank[kWordLen + 1] = "        ";
    if (gmdwri(&mmdl::kAppKey, &zone, &kUpdateRecord, &one, &state, &none, reals, &none, doubles,
               &words, words > 0 ? texts : blank, ier, kWordLen) == 0)
        return false;
    // The error of the restoring write goes to its own variable, so the caller sees why the first
    // write failed. Without an earlier record there is nothing to restore.
    int own = 0;
    if (exists == 1)
        gmdwri(&mmdl::kAppKey, &zone, &kUpdateRecord, &ni, old_ints.data(), &nr, old_reals.data(),
               &nd, old_doubles.data(), &nt, old_texts.data(), &own, kWordLen);
    return true;
}

// An area that is ended whichever way the routine leaves.
struct AreaUpdateState {
    // 0 stands for no open area, and both end() and the destructor leave it alone.
    std::int64_t handle = 0;
    bool open(int* ier) { return mdabeg(&handle, ier) != 0; }
    // A failed end leaves the handle for the destructor's try.
    bool end(int* ier) { return handle != 0 && mdaend(&handle, ier) != 0; }
    ~AreaUpdateState() {
        // An error while cleaning up must not overwrite the one the routine is already returning.
        int own = 0;
        if (handle != 0) mdaend(&handle, &own);
    }
};

}  // namespace

extern "C" {

int g7mrorg(const int* zone, const int* unused, const char* method, const int* ref_len,
            const char* reference, int* ier, std::size_t method_len, std::size_t ref_size) {
    (void)unused;
    *ier = 0;
    // The present description is loaded into the area and changed there. Item 20 itself changes
    // only at mdmdef, so a failure before that leaves the old origin in place.
    AreaUpdateState area;
    if (area.open(ier) || mdmlec(zone, &kOriginItemUpdateState, &area.handle, ier)) return host::kFailed;
    char type[kMethodLen];
    int found = 0;
    if (mdaval(&area.handle, "TYPE", type, &found, ier, 4, sizeof type)) return host::kFailed;
    char name[kNameLenUpdateState];
    int code = 0;
    if (mrefmda(method, ref_len, reference, &area.handle, name, &code, ier, method_len, ref_size,
                sizeof name))
        return host::kFailed;
    // At most four characters are compared, and fewer when the caller's method is shorter, so the
    // view stays inside the argument.
    if (std::string_view(method, std::min<std::size_t>(method_len, kMethodLen)) == "KWIL") {
        char title[kTitleLenUpdateState], path[kTitleLenUpdateState];
        std::memset(path, ' ', sizeof path);
        static const int title_len = kTitleLenUpdateState, count = 1;
        int path_len = 0;
        if (g7mqnm(method, ref_len, reference, &title_len, title, &path_len, path, ier, method_len,
                   ref_size, sizeof title, sizeof path) ||
            mdacre(&area.handle, "TITL", "C", &count, &title_len, title, ier, 4, 1, sizeof title))
            return host::kFailed;
    }
    if (mdmdef(zone, &kOriginItemUpdateState, &area.handle, ier) || mrefren(zone, ier) || area.end(ier))
        return host::kFailed;
    return host::kOk;
}

// Walks the zone's items upwards from 6 to 20, taking the model's date from the first version that
// has one and is not lost, and the origin's from item 20. The record is touched only after both
// dates have compared.
int g7mupd(const int* zone_arg, int* ier) {
    mmdl::Frame f("G7MUPD", ier);
    *ier = 0;
    std::string model_date(kDateLen, ' '), origin_date(kDateLen, ' ');
    int zone = 0;
    if (gmuppl("MULTIMOD", ier, 8) || zone_of(zone_arg, &zone, ier) || mmdl::meta_model(ier))
        return f.fail();
    bool model_dated = false;
    int item = 0;
    if (mdmsca(&zone, &kFirstVersionItem, &item, ier)) return f.fail();
    while (item > 0 && item < 21) {
        // One area per item, declared inside the loop so that every early return ends it.
        AreaUpdateState area;
        if (area.open(ier) || mdmlec(&zone, &item, &area.handle, ier)) return f.fail();
        // Once a date is found the later versions are still stepped over, since the scan has to
        // reach item 20.
        if (!model_dated) {
            char date[kDateLen], lost[1];
            int dated = 0, is_lost = 0;
            if (mdaval(&area.handle, "DATE", date, &dated, ier, 4, sizeof date) ||
                mdaval(&area.handle, "LOST", lost, &is_lost, ier, 4, sizeof lost))
                return f.fail();
            if (dated == 1 && is_lost == 0) {
                model_date.assign(date, kDateLen);
                model_dated = true;
            }
        }
        if (item == kOriginItemUpdateState) {
            const int answer = mdmdat(&area.handle, origin_date.data(), ier, kDateLen);
            // Leaves before record_state, so an earlier verdict stays as it was.
            if (answer == mm::kNoOriginDate) return f.ok();
            if (answer != 0) return f.fail();
        }
        // Ended by hand because the destructor would swallow a failure.
        if (area.end(ier)) return f.fail();
        // The scan takes the last item and writes the next one, so the two need separate
        // variables.
        const int after = item;
        if (mdmsca(&zone, &after, &item, ier)) return f.fail();
    }
    bool newer = false;
    if (!origin_newer(model_date, origin_date, &newer, ier)) return f.fail();
    // When the origin is not newer, state 0 removes any earlier record, and the words prepared
    // below go unused.
    const int state = newer ? kOriginNewer : 0;
    char words[2 * kWordLen];
    std::memset(words, ' ', sizeof words);
    std::memcpy(words, origin_date.data(), kDateLen);
    if (record_state(zone, state, words, 2, ier)) return f.fail();
    return f.ok();
}

int g7mupo(const int* zone_arg, const char* method, const int* ref_len, const char* reference,
           int* ier, std::size_t method_len, std::size_t ref_size) {
    mmdl::Frame f("G7MUPO", ier);
    *ier = 0;
    int zone = 0;
    if (gmuppl("MULTIMOD", ier, 8) || zone_of(zone_arg, &zone, ier) || mmdl::meta_model(ier))
        return f.fail();
    AreaUpdateState area;
    if (area.open(ier)) return f.fail();
    char name[kNameLenUpdateState];
    int code = 0, own = 0;
    // A failure here is not the routine's failure: its code goes to own, and mdmlost decides what
    // the reference is worth.
    mrefmda(method, ref_len, reference, &area.handle, name, &code, &own, method_len, ref_size,
            sizeof name);
    char words[kKeptWords * kWordLen];
    std::memset(words, ' ', sizeof words);
    // Lost is the starting assumption, with no words to store. Only an answer of 0 from mdmlost
    // changes it, so a check that itself fails also ends as lost.
    int state = kReferenceLost, count = 0;
    if (mdmlost(method, &area.handle, method_len) == 0) {
        state = kReferenceKept;
        count = static_cast<int>(kKeptWords);
        std::memcpy(words, method, std::min<std::size_t>(method_len, kMethodLen));
        // The length kept is that of the text kept, so that a reader never runs past it.
        const std::size_t kept =
            std::min({static_cast<std::size_t>(std::max(*ref_len, 0)), ref_size, kKeptTextLenUpdateState});
        // Stored big-endian, so the record's bytes do not depend on the machine. A reference of
        // 130 characters is stored with length 88.
        host::store_be32(reinterpret_cast<unsigned char*>(words) + kMethodLen,
                         static_cast<std::uint32_t>(kept));
        std::memcpy(words + kKeptTextAt, reference, kept);
    }
    // The area is ended first, so that a failure there leaves the record untouched.
    if (area.end(ier) || record_state(zone, state, words, count, ier)) return f.fail();
    return f.ok();
}

}  // extern "C"

namespace {

// The models of the session brought up to date from their origins: how many were, and whether
// the current model's zone object was among them.
bool update_models(int current_zone, int* updated_count, bool* impact, int* ier) {
    int list = 0, count = 0;
    if (g7mlso(&list, &count, ier)) return true;
    bool failed = false;
    // List positions start at 1, and the first failure stops the loop, leaving the remaining
    // models as they are.
    for (int i = 1; i <= count && !failed; ++i) {
        int zone = 0, updated = 0;
        failed = host::read_handle(list, i, &zone, ier) || mdlupdt(&zone, &updated, ier);
        if (failed) break;
        if (updated == 1) {
            ++*updated_count;
            if (zone == current_zone) *impact = true;
        }
        // Called for each zone whose mdlupdt succeeded, whether or not it was updated.
        failed = mdlusup(&zone, ier) != 0;
    }
    // The list is released after a failure as well, with a separate code so that the loop's error
    // survives.
    int own = 0;
    if (list != 0) gusend(&list, &own);
    return failed;
}

}  // namespace

extern "C" {

int g7mupt(int* ier) {
    mmdl::Frame f("G7MUPT", ier);
    *ier = 0;
    // A pending warning takes the place of the step's own error code, so callers may see a
    // different code from the one the failing call gave.
    const auto failed = [&] {
        int warning = 0;
        mdlwget(&warning);
        if (warning != 0) *ier = warning;
        return f.fail();
    };
    mdlwini();
    static const int number = 1;
    int current = 0, type = 0, zone = 0, updated = 0;
    bool impact = false;
    if (gmuppl("MULTIMOD", ier, 8)) return failed();
    if (mdlcur(&current, &type, ier) != 0) {
        mmdl::session_step(1, "MDLCUR", ier);
        return failed();
    }
    // The current model's zone is fetched first because update_models compares each updated zone
    // with it to set impact.
    if (mdlmem(&current, &zone, ier) || update_models(zone, &updated, &impact, ier))
        return failed();
    // With no model updated, the work area is not rebuilt.
    if (updated == 0) return f.ok();
    static const int one = 1;
    if (!impact) ldmbeg(&one);
    int visu = 0;
    static const int keep = -1, none = 0;
    // mdlborn needs the visu object this call supplies, so the order is fixed.
    if (mdlwa(&number, &visu, ier)) return failed();
    if (mmdl::load_failed(mdlborn(&number, &visu, &keep, &keep, &none, &none, ier), ier))
        return failed();
    return f.ok();
}

}  // extern "C"
