// The list of solids of the conversion panel: four parallel columns (element, solid name, plate
// name, result) that a selection toggles rows in, and the "Select All" and "Deselect All" steps
// that prepare the selection it merges.
#include <string>
#include <vector>

#include "host/callconv.h"
#include "host/dialogue/fields.h"
#include "host/dialogue/information.h"
#include "host/dialogue/named_lists.h"
#include "host/lists/handle_lists.h"
#include "host/lists/lists.h"
#include "host/model/routines.h"
#include "host/model/skins.h"
#include "host/objects/routines.h"
#include "host/ship/ship_services.h"
#include "hulfpdlg/conversion/report_lines.h"
#include "hulfpdlg/hulfpdlg.h"

namespace {

namespace cv = hulfpdlg::conversion;
using cv::kModel;

// The pair that girtps must report for an element to count as a solid here. The walk in shhssol
// asks for the same pair, so both steps agree on what can be listed.
constexpr int kSolidType = 17, kSolidForm = 2;
// Entry size of the name and plate lists that start empty. Lists read from filled columns keep
// their own size, which push_row_text asks for.
constexpr std::size_t kNameLen = 80;

// Module storage of the three steps.
int slis_ier = 0, ssol_ier = 0, dsol_ier = 0;

// Whether a selected element is a solid the conversion takes: a loose one, or one that a free
// plate, a physical member or a user part holds.
int accepted(int element, bool* take, int* ier) {
    *take = false;
    int type = 0, form = 0;
    if (girtps(&kModel, &element, &type, &form, ier)) return host::kFailed;
    // An element of another kind is passed over without an error: take stays false and the merge
    // goes on with the next one.
    if (type != kSolidType || form != kSolidForm) return host::kOk;
    int object = 0;
    if (gj2pre(&kModel, &element, &object, ier)) return host::kFailed;
    // The comma sets the answer and then returns success. An element without an owning object is a
    // loose solid and is taken.
    if (object == 0) return *take = true, host::kOk;
    const int selector = 11, read = 0;
    int w[9] = {};
    host::Fixed<8> text;
    if (sh2wrds(&kModel, &object, &selector, &read, &w[0], &w[1], &w[2], &w[3], &w[4], &w[5], &w[6], &w[7], &w[8],
                text.data(), ier, text.size()))
        return host::kFailed;
    host::Name8 cls, part_type;
    if (gj0erx(&kModel, &object, cls.data(), part_type.data(), ier, cls.size(), part_type.size())) return host::kFailed;
    int answer = 0;
    // The first word decides which classes are tried. From 1 upwards the object must be a F2BPLATE
    // or a F8MEMPHY, and R6USRPRT isn't tried; below 1 only R6USRPRT is accepted.
    if (w[0] >= 1) {
        for (const char* kind : {"F2BPLATE", "F8MEMPHY"}) {
            // The 8 is the length of the class literal, which the host gets without a terminator.
            // A class added to this loop must have eight characters too.
            if (gj0pto(kind, cls.data(), &answer, ier, 8, cls.size())) return host::kFailed;
            if (answer != 0) return *take = true, host::kOk;
        }
        return host::kOk;
    }
    if (gj0pto("R6USRPRT", cls.data(), &answer, ier, 8, cls.size())) return host::kFailed;
    *take = answer != 0;
    return host::kOk;
}

int new_list(int size, hulfpdlg::HostList* list, int* ier) { return gusini(&size, list->out(), ier); }

// Appends a text blank-padded (or cut) to the list's entry size.
int push_row_text(const hulfpdlg::HostList& list, std::string_view text, int* ier) {
    // The entry size comes from the list itself, since a list read from a column may differ from
    // kNameLen and the result list holds single characters. With size 1 the text " " goes in as
    // one blank.
    int size = 0, count = 0;
    if (gusinf(list.in(), &size, &count, ier)) return host::kFailed;
    const std::string entry = cv::padded(text, std::size_t(size));
    int at = 0;
    return guspus(list.in(), entry.data(), &at, ier);
}

// Handle 0 counts as an empty list and is answered without asking the host.
int entries(const hulfpdlg::HostList& list, int* count, int* ier) {
    int size = 0;
    *count = 0;
    return list.handle() == 0 ? host::kOk : gusinf(list.in(), &size, count, ier);
}

int holds_values(const int* field, int* ier, bool* holds) {
    int count = 0;
    if (gmiqva(field, &count, ier)) return host::kFailed;
    *holds = count > 0;
    return host::kOk;
}

// The four parallel columns as lists (list 0 for a column without values).
struct Columns {
    // Row k of the four lists describes one solid, so a row must be added or removed in all of
    // them together.
    hulfpdlg::HostList ids, names, plates, results;
    int read(const int* jel, const int* cmp, const int* aec, const int* res, int* ier) {
        return cv::read_column(jel, true, &ids, ier) || cv::read_column(cmp, false, &names, ier) ||
               cv::read_column(aec, false, &plates, ier) || cv::read_column(res, false, &results, ier);
    }
    // Clears the columns and writes the lists into them.
    int write(const int* jel, const int* cmp, const int* aec, const int* res, int* ier) const {
        // All four keys are fetched before the first column is cleared, so a failing key lookup
        // leaves the panel untouched. Clearing comes before writing, and a column whose list is 0
        // stays empty.
        host::Name8 kj, kc, ka, kr;
        if (cv::field_key(jel, &kj, ier) || cv::field_key(cmp, &kc, ier) || cv::field_key(aec, &ka, ier) ||
            cv::field_key(res, &kr, ier) || gmoral(jel, ier) || gmoral(cmp, ier) || gmoral(aec, ier) ||
            gmoral(res, ier))
            return host::kFailed;
        const int length = int(kj.size());
        return (ids.handle() != 0 && ibomi4(&length, kj.data(), ids.in(), ier, kj.size())) ||
               (names.handle() != 0 && ibomch(kc.data(), names.in(), ier, kc.size())) ||
               (plates.handle() != 0 && ibomch(ka.data(), plates.in(), ier, ka.size())) ||
               (results.handle() != 0 && ibomch(kr.data(), results.in(), ier, kr.size()));
    }
};

// Toggles the accepted elements of the selection in the columns: one not yet listed gets a new
// row, one already listed loses its row. The work is done on lists, and the columns are written
// once at the end.
int merge_selection(const int* selection, const int* colm_cmp, const int* colm_jel, const int* colm_aec,
                    const int* colm_res, int* ier) {
    bool selected = false;
    if (holds_values(selection, ier, &selected)) return host::kFailed;
    std::vector<int> picked;
    if (selected) {
        // The walk starts from 0, and each call gets the element found before it. The end flag is
        // tested before element is used, because the call that sets it gives no further element to
        // check.
        int cursor = 0, element = 0, last = 0;
        for (;;) {
            if (gmimse(selection, &cursor, &element, &last, ier)) return host::kFailed;
            if (last == 1) break;
            bool take = false;
            if (accepted(element, &take, ier)) return host::kFailed;
            // The picks are gathered before any list or highlight changes, so a failure while
            // checking them leaves the panel as it was.
            if (take) picked.push_back(element);
            cursor = element;
        }
    }

    // The columns as they were, to put back should writing the new rows fail half-way.
    Columns was, now;
    // The element column decides for all four. When it has no values, the others aren't read
    // either, and the write below clears whatever they hold.
    bool listed = false;
    if (holds_values(colm_jel, ier, &listed)) return host::kFailed;
    if (listed && (was.read(colm_jel, colm_cmp, colm_aec, colm_res, ier) ||
                   now.read(colm_jel, colm_cmp, colm_aec, colm_res, ier)))
        return host::kFailed;
    hulfpdlg::HostList &ids = now.ids, &names = now.names, &plates = now.plates, &results = now.results;
    // A column without values gives no list: start each missing one empty.
    if ((ids.handle() == 0 && host::new_handle_list({}, ids.out(), ier)) ||
        (names.handle() == 0 && new_list(int(kNameLen), &names, ier)) ||
        (plates.handle() == 0 && new_list(int(kNameLen), &plates, ier)) ||
        (results.handle() == 0 && new_list(1, &results, ier)))
        return host::kFailed;

    const int on = 1, off = 0;
    for (int element : picked) {
        std::vector<int> rows;
        // Read again for each pick, because the pick before may have added or removed a row. With
        // ids 40, 51, 62, picking 51 finds row 2 and leaves 40, 62; picking 70 then adds it as row
        // 3. An element picked twice is added and removed again.
        if (host::read_handles(ids.handle(), rows, ier)) return host::kFailed;
        int row = 0;
        // Rows count from 1, as the host's delete call expects them, which leaves 0 free to mean
        // that the element isn't listed.
        for (std::size_t k = 0; k < rows.size() && row == 0; ++k)
            if (rows[k] == element) row = int(k) + 1;
        if (row != 0) {
            int result_rows = 0;
            // The result list may be shorter than the others, so its row is removed only when it
            // exists. With three results and row 4, the other lists lose their row and this one is
            // left alone.
            if (entries(results, &result_rows, ier) || j70stde(ids.in(), &row, ier) ||
                j70stde(names.in(), &row, ier) || j70stde(plates.in(), &row, ier) ||
                (row <= result_rows && j70stde(results.in(), &row, ier)) || giihlt(&kModel, &element, &off, ier))
                return host::kFailed;
            continue;
        }
        // A loose solid has no plate and keeps the blank text, so its row still has an entry in
        // the plate list.
        std::string name, plate(kNameLen, ' ');
        int object = 0;
        if (cv::element_text(element, kNameLen, &name, ier) || gj2pre(&kModel, &element, &object, ier))
            return host::kFailed;
        if (object != 0) {
            std::string text;
            if (cv::object_text(object, &text, ier)) return host::kFailed;
            plate = cv::padded(text, kNameLen);
        }
        // A new row starts with a blank result, as the solid hasn't been converted yet. The
        // element is highlighted only once its four entries are in.
        if (host::push_handle(ids.handle(), element, ier) || push_row_text(names, name, ier) ||
            push_row_text(plates, plate, ier) || push_row_text(results, " ", ier) || giihlt(&kModel, &element, &on, ier))
            return host::kFailed;
    }

    if (now.write(colm_jel, colm_cmp, colm_aec, colm_res, ier)) {
        // The restore reports into its own variable, so the code of the write that failed stays in
        // ier for the caller.
        int e = 0;
        was.write(colm_jel, colm_cmp, colm_aec, colm_res, &e);
        return host::kFailed;
    }

    int count = 0;
    if (entries(ids, &count, ier)) return host::kFailed;
    // The Convert choice can be used only while at least one row is listed, and it is set after
    // each merge because a toggle may empty the list.
    const int available = count > 0 ? 1 : 0;
    if (hmkavl("CONVERT ", &available, ier, 8)) return host::kFailed;
    return cv::show_count(count, " SELECTED PARTS", ier);
}

// Leaves an empty field alone and asks the host to clear it only when it has values.
int clear_selection(const int* selection, int* ier) {
    bool selected = false;
    if (holds_values(selection, ier, &selected)) return host::kFailed;
    return selected ? gmoral(selection, ier) : host::kOk;
}

}  // namespace

extern "C" {

int shhslis(const int* selection, const int* colm_cmp, const int* colm_jel, const int* colm_aec,
            const int* colm_res) {
    slis_ier = 0;
    if (merge_selection(selection, colm_cmp, colm_jel, colm_aec, colm_res, &slis_ier))
        return cv::step_failed(&slis_ier);
    return host::kOk;
}

// Clears the selection and the columns, then selects every solid in the model. The columns must be
// empty first: the merge toggles, so solids still listed would be removed by it, not added.
int shhssol(const int* selection, const int* colm_cmp, const int* colm_jel, const int* colm_aec,
            const int* colm_res) {
    ssol_ier = 0;
    int* ier = &ssol_ier;
    bool listed = false;
    if (clear_selection(selection, ier) || holds_values(colm_jel, ier, &listed) ||
        (listed && (gmoral(colm_jel, ier) || gmoral(colm_aec, ier) || gmoral(colm_cmp, ier) || gmoral(colm_res, ier))))
        return cv::step_failed(ier);
    const int one = 1, type = kSolidType, form = kSolidForm;
    int previous = 0, element = 0, end = 0;
    for (;;) {
        // Starts from 0 and hands back the last element to get the next one. The end flag is
        // tested before the element is selected.
        if (gisetl(&kModel, &one, &type, &form, &previous, &element, &end, ier)) return cv::step_failed(ier);
        if (end == 1) break;
        previous = element;
        // The walk gives every solid; the selection takes those of the solid form only.
        int t = 0, f = 0;
        if (girtps(&kModel, &element, &t, &f, ier)) return cv::step_failed(ier);
        if (f == kSolidForm && gmosel(selection, &element, ier)) return cv::step_failed(ier);
    }
    return host::kOk;
}

// Selects the elements that are listed now and leaves the columns as they are. The merge that
// follows finds each of them in its row and takes it out, so the rows must still be there. The
// unnamed parameters keep the signature equal to that of the other two steps.
int shhdsol(const int* selection, const int*, const int* colm_jel, const int*, const int*) {
    dsol_ier = 0;
    int* ier = &dsol_ier;
    bool listed = false;
    if (clear_selection(selection, ier) || holds_values(colm_jel, ier, &listed)) return cv::step_failed(ier);
    // With nothing listed, the cleared selection is already the right result.
    if (!listed) return host::kOk;
    hulfpdlg::HostList ids;
    std::vector<int> rows;
    if (cv::read_column(colm_jel, true, &ids, ier) || (ids.handle() != 0 && host::read_handles(ids.handle(), rows, ier)))
        return cv::step_failed(ier);
    for (int element : rows)
        if (gmosel(selection, &element, ier)) return cv::step_failed(ier);
    return host::kOk;
}

}  // extern "C"
