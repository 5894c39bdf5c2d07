// "Flip Part Support Plane": the chosen free parts turned over to the other side of their support
// plane, each flip that fails rolled back and reported in the FLIP PART REPORT, the others kept.
#include <string>
#include <vector>

#include "host/callconv.h"
#include "host/errors/errors.h"
#include "host/objects/objects.h"
#include "host/objects/routines.h"
#include "hulfpdlg/conversion/report_lines.h"
#include "hulfpdlg/hulfpdlg.h"

namespace {

namespace cv = hulfpdlg::conversion;
using cv::kIdentLen;
using cv::kModel;

int fsp_ier = 0;

int flip(const int* report_switch, const int* col_line, int* ier) {
    if (cv::unhighlight_parts(ier)) return host::kFailed;
    std::vector<int> chosen;
    int mode_sel = 0, with_report = 0;
    std::string field;
    if (cv::field_name(report_switch, &field, ier) || cv::named_integer(field, &with_report, ier) ||
        cv::chosen_parts(&chosen, &mode_sel, false, ier))
        return host::kFailed;
    const bool report = with_report == 0;

    cv::Report r;
    if (report && (r.open(ier) || r.header("FLIP PART REPORT", "/ Process executed : ", ier))) return host::kFailed;
    std::vector<int> parts;
    for (int part : chosen) {
        host::Name8 cls, type;
        if (gj0erx(&kModel, &part, cls.data(), type.data(), ier, cls.size(), type.size())) return host::kFailed;
        parts.push_back(part);
    }
    const int n = int(parts.size());
    if (report && r.selected(n, ier)) return host::kFailed;

    int flipped = 0;
    for (int i = 1; i <= n; ++i) {
        int part = parts[std::size_t(i - 1)];
        int code = 0;
        cv::free_sh2fsp(&kModel, &part, &code);
        if (code != 0) {
            gj0rjo();
        } else {
            // Each flip is accepted as a step of its own: the roll-back of a later refused flip
            // drops that one only.
            host::objects::checkpoint();
            ++flipped;
        }
        if (!report) continue;
        std::string object, element;
        int geometry = part;
        if (r.add("/", ier) || r.counted("/  Flip of part :", i, n, ier) || cv::object_text(part, &object, ier) ||
            r.add("/       " + object, ier) || cv::element_text(geometry, kIdentLen, &element, ier) ||
            r.add("/       " + element, ier))
            return host::kFailed;
        if (code != 0) {
            // The message of the number, as the host words it, after the number.
            const std::string message = host::error_message(code);
            std::string l = cv::padded("/       Flip failed with error:", 31) + cv::number(code, 7) + " " +
                            cv::padded(message, 35);
            if (r.add(l, ier)) return host::kFailed;
        } else if (r.add("/       Flip ok", ier)) {
            return host::kFailed;
        }
        if (r.add("/", ier) || r.add("/", ier)) return host::kFailed;
    }
    if (report && cv::replace_column(col_line, r.lines, ier)) return host::kFailed;
    return cv::show_count(flipped, " FLIPED PARTS", ier);
}

}  // namespace

extern "C" {

int shhfsp(const int* report_switch, const int* lines) {
    fsp_ier = 0;
    if (flip(report_switch, lines, &fsp_ier)) return cv::step_failed(&fsp_ier);
    return host::kOk;
}

}  // extern "C"
