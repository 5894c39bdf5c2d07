// The FREESTR report of a free-part conversion, and the writer of a list of 80-character lines
// into a file of a host file area.
#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "host/callconv.h"
#include "host/decl/pool.h"
#include "host/dmhost/dmhost.h"
#include "host/errors/errors.h"
#include "host/errors/host_errors.h"
#include "host/lists/lists.h"
#include "host/objects/routines.h"
#include "host/piping/piping.h"
#include "host/ship/area_attachment.h"
#include "host/strings/strings.h"
#include "hulfreep/hulfreep.h"
#include "hulfreep/conversion/conversion_markers.h"
#include "hulfreep/queries/object_layer.h"

namespace {

constexpr std::size_t kLine = 80;
constexpr std::size_t kName = 72;
constexpr int kNotLines = 20003;
using hulfreep::kEndOfPart;
using hulfreep::kReplaced;
using hulfreep::kSplit;

using Line = host::Fixed<kLine>;

// The part of a name from its first to its last non-blank character.
int trimmed_name(std::string_view name, std::string* out, int* ier) {
    out->clear();
    const int length = static_cast<int>(name.size());
    int first = 0, last = 0;
    if (gumchn(name.data(), &length, &first, &last, ier, name.size())) return host::kFailed;
    if (first > 0 && last >= first) *out = std::string(name.substr(std::size_t(first - 1), std::size_t(last - first + 1)));
    return host::kOk;
}

// The report's lines, pushed on a host list of 80-character elements as they are made.
class Report {
public:
    int open(int* ier) {
        const int size = static_cast<int>(kLine);
        return gusini(&size, &lines.handle, ier);
    }
    int line(std::string_view text, int* ier) {
        const Line l(text);
        int at = 0;
        return guspus(&lines.handle, l.data(), &at, ier);
    }
    int name(std::string_view name72, int* ier) {
        std::string t;
        if (trimmed_name(name72, &t, ier)) return host::kFailed;
        return line("/       " + t, ier);
    }
    hulfreep::OwnedList lines;
};

// Whether the report's file area can take the report: its declaration is there, it attaches,
// and a trial file can be made in it. Every answer here is dropped: none disturbs the conversion.
bool report_area_usable() {
    bool usable = true;
    int ier = 0;
    const int one = 1, room = 128;
    int count = 0, keylen = 0, vallen = 0;
    char key[host::kDeclKeyLen], value[128];
    const host::Fixed<host::kDeclRootLen> root("VLKAEC");
    const host::Fixed<host::kDeclKeyLen> name("VLKAEC.DATA.QWT.PNX.COPY_OUT"), type("STRING");
    if (g7aqry(root.data(), name.data(), type.data(), &one, &room, &one, &count, key, &keylen, value, &vallen, &ier,
               root.size(), name.size(), type.size(), sizeof key, sizeof value)) {
        usable = false;
        hulfreep::forget_error(&ier);
    } else if (count != 1) {
        usable = false;
    }
    int work = 0;
    if (j70fall("VLKKEEL ", "COPY_OUT", "OLD", &work, &ier, 8, 8, 3)) {
        usable = false;
        hulfreep::forget_error(&ier);
        return usable;
    }
    const int write = 2;
    int unit = 0;
    if (gufsop("COPY_OUT", "TEST", &write, &unit, &ier, 8, 4)) {
        if (ier == host::piping::kNoFileArea || ier == host::piping::kBadFile) usable = false;
        hulfreep::forget_error(&ier);
    } else if (gufscl(&unit, &ier)) {
        host::piping::discard_file(unit);
        hulfreep::forget_error(&ier);
    }
    if (gufsde("COPY_OUT", "TEST", &ier, 8, 4)) hulfreep::forget_error(&ier);
    if (gifres("COPY_OUT", &ier, 8)) hulfreep::forget_error(&ier);
    return usable;
}

}  // namespace

extern "C" {

int sh2rcf(const int* model, const int* result, const int* names, const int* failed, int* ier) {
    *ier = 0;
    std::vector<int> entries, failures;
    int name_count = 0, name_size = 0;
    if (hulfreep::read_handles(*result, entries, ier) || hulfreep::read_handles(*failed, failures, ier) ||
        hulfreep::list_count(*names, &name_count, ier, &name_size))
        return host::kFailed;
    // A name list of other entries would be read past its elements.
    if (*names != 0 && name_size != static_cast<int>(kName))
        return host::fail(ier, host::post_error(host::err::kBadLength, {}, {name_size}));
    const bool write = report_area_usable();

    Report r;
    if (r.open(ier)) return host::kFailed;
    const std::string rule = "/ " + std::string(77, '-');
    char date[20], time[8];
    const int format = 4;
    dater(date, time, &format, sizeof date, sizeof time);
    const std::string dated = "/ FREESTR Process executed : " + std::string(date, sizeof date) + " at " +
                              std::string(time, sizeof time);
    for (std::string_view l : {std::string_view(rule), std::string_view("/  "),
                               std::string_view("/                             FREESTR REPORT "),
                               std::string_view("/  "), std::string_view(dated), std::string_view("/  "),
                               std::string_view("/  ")})
        if (r.line(l, ier)) return host::kFailed;
    if (!entries.empty() && r.line("/ Part :  ", ier)) return host::kFailed;
    bool split = false;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        int status = host::kOk;
        switch (entries[i]) {
            case kSplit:
                split = true;
                status = r.line("/       was a functional part converted in part(s): ", ier);
                break;
            case kReplaced:
                status = r.line("/       was a KVF part converted into a PNX part  : ", ier);
                break;
            case kEndOfPart:
                status = r.line(split ? "/       end of functional part conversion "
                                      : "/       ----> Correctly converted to Free Part  ",
                                ier);
                split = false;
                if (status == host::kOk) status = r.line("/  ", ier);
                if (status == host::kOk) status = r.line("/ Part :  ", ier);
                break;
            default: {
                host::Fixed<kName> name;
                const int at = static_cast<int>(i) + 1;
                if (at <= name_count) status = gusrea(names, &at, name.data(), ier);
                if (status == host::kOk) status = r.name(name.raw(), ier);
            }
        }
        if (status) return host::kFailed;
    }
    const std::size_t n = failures.size();
    const std::string counted =
        n > 99999 ? std::string("*****") : std::string(5 - std::min<std::size_t>(5, std::to_string(n).size()), ' ') +
                                               std::to_string(n);
    const std::string short_rule = "/ " + std::string(52, '-');
    for (std::string_view l : {std::string_view("/  "), std::string_view("/  "), std::string_view(short_rule),
                               std::string_view("/  ")})
        if (r.line(l, ier)) return host::kFailed;
    if (r.line("/ " + counted + " part(s) failed during conversion", ier) || r.line("/  ", ier)) return host::kFailed;
    for (int part : failures) {
        host::Fixed<kName> id;
        int length = 0;
        if (r.line("/ Part :  ", ier) || gj0rid(model, &part, id.data(), &length, ier, id.size()) ||
            r.name(id.raw(), ier) || r.line("/       ----> Failed ", ier))
            return host::kFailed;
    }
    if (write && j70xwfe(&r.lines.handle, "VLKKEEL ", "COPY_OUT", "FREESTR ", ier, 8, 8, 8)) return host::kFailed;
    return host::kOk;
}

int j70xwfe(const int* lines, const char* application, const char* area, const char* file, int* ier,
            std::size_t application_len, std::size_t area_len, std::size_t file_len) {
    *ier = 0;
    int size = 0, count = 0;
    if (*lines != 0 && gusinf(lines, &size, &count, ier)) return host::kFailed;
    // No list, or one of other lines, writes nothing: the file there stays as it was.
    if (*lines == 0 || size != static_cast<int>(kLine)) return host::fail(ier, host::post_error(kNotLines));
    int work = 0;
    if (j70fall(application, area, "OLD", &work, ier, application_len, area_len, 3)) return host::kFailed;
    const int write = 2;
    int unit = 0;
    auto clean_up = [&] {
        const host::KeptError kept;
        int e = 0;
        if (unit) host::piping::discard_file(unit);
        gifres(area, &e, area_len);
        return host::kFailed;
    };
    if (gufsop(area, file, &write, &unit, ier, area_len, file_len)) return clean_up();
    for (int i = 1; i <= count; ++i) {
        Line l;
        if (gusrea(lines, &i, l.data(), ier) || gufswr(&unit, l.data(), ier, l.size())) return clean_up();
    }
    // A close that failed keeps nothing of the new file: the unit, if still open, is dropped.
    if (gufscl(&unit, ier)) return clean_up();
    return gifres(area, ier, area_len);
}

}  // extern "C"
