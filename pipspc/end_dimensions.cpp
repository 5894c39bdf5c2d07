// Dimensions and bolting of a part end from its standard's end-dimension table (PTBEDIM).
#include <array>
#include <cstring>
#include <string_view>
#include <vector>

#include "host/errors/errors.h"
#include "host/extract/standard_tables.h"
#include "host/objects/objects.h"
#include "host/objects/routines.h"
#include "host/piping/piping.h"
#include "pipspc/pipspc.h"
#include "pipspc/table_access.h"

namespace {

using pipspc::Code8;
using pipspc::Text40;

}  // namespace

extern "C" {

// Finds the row of a standard's ENDDIM table for an end type, rating and size, and returns its
// three end dimensions and its bolting. The three keys are first brought to codes: mode 1 takes
// them as given, mode 2 translates them through the standard. They then narrow the rows one after
// another, and six columns of the first remaining row are read. An unknown mode gives ier 5, an
// unknown standard 1 and no fitting row -1, with the outputs left at zero.
int ptbedim(const int* mode, const char* standard, const char* end_type, const char* rating, const char* size,
            double* diameter, double* thickness, double* offset, int* bolts, double* bolt_length,
            double* bolt_diameter, int* ier, std::size_t standard_len, std::size_t end_type_len,
            std::size_t rating_len, std::size_t size_len) {
    *ier = 0;
    *diameter = *thickness = *offset = *bolt_length = *bolt_diameter = 0.0;
    *bolts = 0;
    pipspc::ProcessSetup setup;
    if (setup.open(ier)) return host::kFailed;
    // The mode is tested after the setup is open, so this way out has to close it too, keeping the
    // 5 in ier.
    if (*mode != 1 && *mode != 2) {
        *ier = 5;
        return setup.close_keeping(ier);
    }
    const Code8 std_name(host::CharArg(standard, standard_len).raw());
    const std::array<Text40, 3> given{Text40(host::CharArg(end_type, end_type_len).raw()),
                                      Text40(host::CharArg(rating, rating_len).raw()),
                                      Text40(host::CharArg(size, size_len).raw())};
    // These two arrays, the given texts and the keys share one index: 0 for the end type, 1 for
    // the rating, 2 for the size.
    static constexpr std::array<const char*, 3> kAttributes{"PRJENDS", "PRJRATNG", "PRJSIZE"};
    static constexpr std::array<const char*, 3> kColumns{"ENDS", "RATG", "SIZE"};
    std::array<Text40, 3> keys;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        // A blank text is not translated even in mode 2; it goes into the search as a blank key.
        if (*mode == 1 || given[i].text().empty()) {
            keys[i] = Text40(given[i].raw().substr(0, 8));
        } else {
            Code8 code;
            if (pipspc::design_code(std_name, kAttributes[i], given[i], &code, ier)) return host::kFailed;
            if (*ier != 0) return setup.close_keeping(ier);
            keys[i] = Text40(code.raw());
        }
    }
    const int one = 1;
    const Code8 cls("STANDARD");
    int object = 0, length = 0;
    // The object search takes the length of the name beside the name, so the length is measured
    // first.
    if (pu6lch(std_name.data(), &length, ier, std_name.size()) ||
        gtbsui(&one, cls.data(), &length, std_name.data(), &object, ier, cls.size(), std_name.size()))
        return host::kFailed;
    if (object == 0) {
        *ier = 1;
        return setup.close_keeping(ier);
    }
    std::vector<int> rows;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        // The first key starts the set of rows and the next two can only narrow it, so the loop
        // may stop as soon as the set is empty.
        if (pipspc::narrow_rows(object, "ENDDIM", kColumns[i], keys[i], i == 0, &rows, ier)) return host::kFailed;
        if (rows.empty()) {
            *ier = -1;
            return setup.close_keeping(ier);
        }
    }
    const Code8 table("ENDDIM");
    // Read into room for a column of any type: one of another type than the value wanted would be
    // written over the value's smaller area, and is refused.
    const auto read = [&](const char* column, std::string_view want, void* value,
                          std::size_t size) {
        const Code8 col(column);
        Code8 type;
        int exists = 0;
        alignas(double) std::array<unsigned char, 1024> area{};
        if (gj0ari(&one, &object, cls.data(), table.data(), &rows.front(), col.data(), area.data(),
                   &exists, type.data(), ier, cls.size(), table.size(), col.size(), type.size()))
            return host::kFailed;
        // The type is compared only if the column has a value. Without one, the copy below takes
        // its bytes from the area that was zeroed for this read.
        if (exists && type.text() != want)
            return host::fail(ier, host::post_error(host::objects::err::kBadValue, {column}));
        // The size is that of the wanted type, so only the leading bytes of the 1024 are copied.
        std::memcpy(value, area.data(), size);
        return host::kOk;
    };
    // The values are gathered here and handed over after the setup is closed, so a failure at the
    // fifth column does not leave the caller with four new values and two zeros.
    double values[5] = {};
    int count = 0;
    const auto real = [&](const char* column, double* value) {
        return read(column, "DOUBLE", value, sizeof *value);
    };
    if (real("END_DIAM", &values[0]) || real("END_THK", &values[1]) ||
        real("END_OFF", &values[2]) || read("BLT_CNT", "INTEGER", &count, sizeof count) ||
        real("BLT_LEN", &values[3]) || real("BLT_DIAM", &values[4]))
        return host::kFailed;
    if (setup.close(ier)) return host::kFailed;
    *diameter = values[0];
    *thickness = values[1];
    *offset = values[2];
    *bolts = count;
    *bolt_length = values[3];
    *bolt_diameter = values[4];
    return host::kOk;
}

}  // extern "C"
