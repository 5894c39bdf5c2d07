// "Convert": every listed solid made a free plate (or its plate updated), the result columns
// refilled and the SOLEFREE report written into the report column and, where the output area is
// declared, rewritten into its member after each step so that it holds the report so far.
#include <array>
#include <string>
#include <vector>

#include "host/callconv.h"
#include "host/dialogue/fields.h"
#include "host/dialogue/named_lists.h"
#include "host/lists/handle_lists.h"
#include "host/lists/lists.h"
#include "hulfpdlg/conversion/report_lines.h"
#include "hulfpdlg/hulfpdlg.h"

namespace {

namespace cv = hulfpdlg::conversion;
using cv::kIdentLen;
using cv::kModel;

// The operations left out of contour recognition, and the names the report gives them.
constexpr std::array<int, 3> kLeftOut = {11, 12, 13};
// A code without a case gives an empty text, which the report loop pads to nine blanks. Nine is
// also the length of the longest name here, THICKNESS, so none of these names is cut. Code 28 has
// a name although kLeftOut doesn't hold it.
const char* operation_name(int code) {
    switch (code) {
        case 11: return "FILLET";
        case 12: return "DRAFT";
        case 13: return "CHAMFER";
        case 28: return "THICKNESS";
        default: return "";
    }
}

// One error code shared by all calls of shhsofp, which passes its address down through convert to
// the host calls.
int sofp_ier = 0;

// The part type a field holds (its first value's first 72 characters), blank without one.
int part_type(const int* field, std::string* name, int* ier) {
    *name = std::string(kIdentLen, ' ');
    int count = 0;
    if (gmiqva(field, &count, ier)) return host::kFailed;
    // A field without values is no error: the caller goes on with the blank name set above, and
    // the report then shows an empty type.
    if (count < 1) return host::kOk;
    const int first = 1;
    int kind = 0, integer = 0, length = 0;
    double real = 0;
    // The text needs its full size before the call, because the host gets the raw buffer and its
    // size and can't make it grow.
    std::string text(host::dialogue::kTextLen, ' ');
    if (gmikey(field, &first, &kind, &integer, &real, &length, text.data(), ier, text.size())) return host::kFailed;
    *name = text.substr(0, kIdentLen);
    return host::kOk;
}

// Pads to kIdentLen because convert creates the name and plate lists with that entry size, and
// guspus gets no length of its own.
int push_name(hulfpdlg::HostList& list, const std::string& text, int* ier) {
    const std::string entry = cv::padded(text, kIdentLen);
    int at = 0;
    return guspus(list.in(), entry.data(), &at, ier);
}

// A failing host call ends the run at once with its code in ier. The result columns are replaced
// only after the loop, so a failure on solid 3 of 5 skips that replacement, and the report member,
// when declared, holds the progress made so far.
int convert(const int* part_ty1, const int* part_ty2, const int* colm_res, const int* colm_jel, const int* colm_aec,
            const int* colm_cmp, const int* col_line, int* ier) {
    const bool to_file = cv::report_file_wanted();
    cv::Report r;
    if (r.open(ier) || r.header("SOLEFREE REPORT", "/ SOLEFREE Process executed : ", ier)) return host::kFailed;

    std::string planar, surface;
    if (part_type(part_ty1, &planar, ier) || part_type(part_ty2, &surface, ier)) return host::kFailed;
    if (r.add("/  Selected Planar  Plate Type :", ier) || r.add("/   ->  " + planar, ier) || r.add("/", ier) ||
        r.add("/  Selected Surface Plate Type :", ier) || r.add("/   ->  " + surface, ier) || r.add("/", ier) ||
        r.add("/  Deactivated Operation for Contour recognition :", ier))
        return host::kFailed;
    for (int code : kLeftOut)
        if (r.add("/   ->  " + cv::padded(operation_name(code), 9), ier)) return host::kFailed;

    // The listed solids.
    std::vector<int> solids;
    hulfpdlg::HostList ids;
    int count = 0;
    if (gmiqva(colm_jel, &count, ier)) return host::kFailed;
    // Handle 0 means that the column gave no list. The solids then stay empty and the report is
    // still written, with a count of 0.
    if (count > 0 &&
        (cv::read_column(colm_jel, true, &ids, ier) || (ids.handle() != 0 && host::read_handles(ids.handle(), solids, ier))))
        return host::kFailed;
    const int n = int(solids.size());
    if (r.add("/   ", ier) || r.selected(n, ier)) return host::kFailed;

    hulfpdlg::HostList names, plates, results;
    if (n > 0) {
        const int width = int(kIdentLen), one = 1;
        if (gusini(&width, names.out(), ier) || gusini(&width, plates.out(), ier) || gusini(&one, results.out(), ier))
            return host::kFailed;
    }
    // Two fixed-width texts back to back: the planar type at offset 0 and the surface type at
    // offset 72. The call below gets kIdentLen as the length of one element, so both parts must be
    // padded to exactly that.
    const std::string types = cv::padded(planar, kIdentLen) + cv::padded(surface, kIdentLen);
    const int ncodes = int(kLeftOut.size());
    int converted = 0;
    for (int i = 1; i <= n; ++i) {
        int solid = solids[std::size_t(i - 1)];
        std::string before;
        // The solid's text is taken before the conversion and again after it, as the conversion
        // may rename the solid. The report shows both.
        if (r.counted("/  Conversion/Update of Solide ", i, n, ier) ||
            cv::element_text(solid, kIdentLen, &before, ier) || r.add("/   ->  " + before, ier) || r.add("/", ier))
            return host::kFailed;
        // Written before the conversion starts, so the member already names the solid being worked
        // on.
        if (to_file && r.write_member("SOLEFREE", ier)) return host::kFailed;
        int plate = 0, result = 0;
        // The two type names are one array of 72-character texts.
        if (cv::free_sh2rssp(&kModel, &solid, &ncodes, kLeftOut.data(), types.data(), &plate, &result, ier,
                             kIdentLen))
            return host::kFailed;
        std::string plate_name(kIdentLen, ' '), after;
        // The plate is named for results 0 and 2 only; for other results its name stays blank.
        // Result 2 therefore gives a named plate whose row is still marked F and isn't counted as
        // converted.
        if ((result == 0 || result == 2) && cv::object_text(plate, &plate_name, ier)) return host::kFailed;
        // Each pass adds one entry to plates, names and results, blank or not. This keeps row i of
        // the three lists on solid i.
        if (push_name(plates, plate_name, ier) || cv::element_text(solid, kIdentLen, &after, ier) ||
            push_name(names, after, ier))
            return host::kFailed;
        const char mark = result == 0 ? 'S' : 'F';
        int at = 0;
        if (guspus(results.in(), &mark, &at, ier)) return host::kFailed;
        if (result == 0) ++converted;
        if (r.add(cv::padded("/   -> ending with result:", 26) + cv::number(result, 6), ier) ||
            r.add("/   -> name updated with : ", ier) || r.add("/   ->  " + after, ier) ||
            r.add("/   -> AEC label : ", ier) || r.add("/   ->  " + plate_name, ier) || r.add("/   ", ier) ||
            r.add("/   ", ier))
            return host::kFailed;
        if (to_file && r.write_member("SOLEFREE", ier)) return host::kFailed;
    }

    // The element column isn't rewritten: the new lists follow the order in which it was read, so
    // their rows still match it.
    if (count > 0 && (cv::replace_column(colm_aec, plates, ier) || cv::replace_column(colm_res, results, ier) ||
                      cv::replace_column(colm_cmp, names, ier)))
        return host::kFailed;
    if (cv::replace_column(col_line, r.lines, ier)) return host::kFailed;
    return cv::show_count(converted, " CONVERTED PARTS", ier);
}

}  // namespace

extern "C" {

int shhsofp(const int* part_ty1, const int* part_ty2, const int* colm_res, const int* colm_jel, const int* colm_aec,
            const int* colm_cmp, const int* col_line) {
    // Cleared first, so that a code left by an earlier call can't be taken for one of this call.
    sofp_ier = 0;
    if (convert(part_ty1, part_ty2, colm_res, colm_jel, colm_aec, colm_cmp, col_line, &sofp_ier))
        return cv::step_failed(&sofp_ier);
    return host::kOk;
}

}  // extern "C"
