// The "Update Views" list of the user panel: a line for each draft and, under it, one for each of
// its views that is not up to date; and the highlight of a listed view in the visualisation.
#include <algorithm>
#include <array>
#include <cstring>

#include "host/callconv.h"
#include "host/dialogue/fields.h"
#include "host/drafting/services.h"
#include "host/drafting/update_records.h"
#include "host/drafting/view_records.h"
#include "host/drafting/view_selection.h"
#include "host/drafting/visual_highlights.h"
#include "host/errors/errors.h"
#include "host/kernel/error_records.h"
#include "host/lists/lists.h"
#include "host/model/routines.h"
#include "host/strings/strings.h"
#include "viewgen/viewgen.h"

namespace {

using viewgen::a1sapi;
using viewgen::kModel;

constexpr int kUpdateRecordSize = 96;
constexpr int kUpdateRowShown = 69;  // characters of a record a row shows, from its 28th
constexpr int kUpdateRowLen = 80;

// Empties a variable that holds a value (the store counts its rows).
int empty_update_variable(const char* key, int* ier) {
    if (viewgen::has_value(key, ier)) return host::kFailed;
    if (a1sapi().integer < 1) return host::kOk;
    if (viewgen::look_up(key, ier)) return host::kFailed;
    return gmoral(&a1sapi().id, ier);
}

// Whether the view is to be listed: its update state is not 1 (asked only of a view made from 3D).
int view_needs_update(int view, bool* listed, int* ier) {
    int made[4] = {}, state = 0;
    if (a10rop(&kModel, &view, made, ier)) return host::kFailed;
    if (made[0] == 1 && a10rlu(&kModel, &view, &state, ier)) return host::kFailed;
    *listed = state != 1;
    return host::kOk;
}

// Appends a line: its marker (the record's code and type) to IND_US, its row to VAL_US.
int add_update_line(const char* record, int* ier) {
    char marker[8];
    host::pad(marker, sizeof marker);
    std::memcpy(marker, record, 5);
    std::array<char, kUpdateRowLen> row;
    host::pad(row.data(), row.size());
    std::memcpy(row.data() + 4, record + 27, kUpdateRowShown);
    if (viewgen::look_up("IND_US", ier)) return host::kFailed;
    const int markers = a1sapi().id;
    if (viewgen::look_up("VAL_US", ier)) return host::kFailed;
    const int rows = a1sapi().id;
    return viewgen::append_row(markers, std::string_view(marker, sizeof marker), ier) ||
           viewgen::append_row(rows, std::string_view(row.data(), row.size()), ier);
}

int list_update_records(int handle, int count, int* ier) {
    const char* records = static_cast<const char*>(host::table_data(handle));
    if (!records) return host::kFailed;
    for (int k = 0; k < count; ++k) {
        char record[kUpdateRecordSize];
        const int len = kUpdateRecordSize;
        crccop(records + std::size_t(k) * kUpdateRecordSize, &len, record, sizeof record, sizeof record);
        int code = 0, elem = 0;
        std::memcpy(&code, record, sizeof code);
        if (giupla(&code, &elem, ier)) return host::kFailed;
        bool listed = record[4] == 'D';
        if (record[4] == 'V' && view_needs_update(elem, &listed, ier)) return host::kFailed;
        if ((record[4] == 'V' || record[4] == 'D') && listed && add_update_line(record, ier)) return host::kFailed;
    }
    return host::kOk;
}

}  // namespace

extern "C" {

int a1tius() {
    static int ier;
    ier = 0;
    if (empty_update_variable("VAL_US", &ier) || empty_update_variable("IND_US", &ier)) return 0;
    int handle = 0, first = 0, count = 0;
    if (a10rvd(&kModel, &handle, &first, &count, &ier)) return 0;
    const int listed = count > 0 ? list_update_records(handle, count, &ier) : host::kOk;
    // The table goes whatever the listing gave.
    int quiet = 0;
    if (handle) detes(&handle, listed ? &quiet : &ier);
    if (listed || ier) return 0;
    const host::Name8 panel("VAL_US");
    hmkhlt(panel.data(), &ier, panel.size());
    return 0;
}

int a1tish(const int*, const int* element, const int* flag, int* ier) {
    *ier = 0;
    int words[5] = {};
    if (*element != 0) {
        int ref = 0;
        if (giucnz(element, &ref, ier) || auxnum(&ref, &words[3], ier)) return 0;
    }
    vemsel(words, flag, ier);
    return 0;
}

}  // extern "C"
