// Moving data between host lists, panel lists and value fields of the piping panels, and
// refreshing what changed.
#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "host/callconv.h"
#include "host/dialogue/fields.h"
#include "host/errors/errors.h"
#include "host/lists/lists.h"
#include "host/piping/piping.h"
#include "pipspc/pipspc.h"
#include "pipspc/table_access.h"

namespace {

// Fills panel fields and lists from host lists, from the selected line of a panel list or from a
// standard's design values. The longest path starts in ptbl2v: copy_value reads one cell for each
// column, and a writer chosen by the field's kind stores it, sometimes after write_design_value
// has looked the cell up as a code. Field kind 2 is an integer, 3 and 4 are texts, and the writers
// treat other kinds as reals. The error code travels in ier, and the first failure ends a routine,
// leaving earlier fields as written.
constexpr std::size_t kWorkLen = 80;
constexpr int kNameLength = 8;

bool text_kind(int kind) { return kind == 3 || kind == 4; }

int refresh(const std::string& name, int* ier) { return hmkhlt(name.data(), ier, name.size()); }

// A value field written by its kind from a text, an integer or a real.
int write_text(int panel, int value, int kind, std::string_view text, int* ier) {
    // Only the text up to its last non-blank counts as length, so a blank cell is written with
    // length 0 although the whole buffer is passed along.
    const int length = int(host::rtrim(text).size());
    return pu9uvc(&panel, &value, &kind, &length, text.data(), ier, text.size());
}
int write_integer(int panel, int value, int integer, int* ier) {
    // The name is refreshed only after the number is stored; a failed store leaves the field's
    // display alone.
    if (pu9pvi(&panel, &value, &integer, ier)) return host::kFailed;
    return refresh(host::piping::value_name(panel, value), ier);
}
int write_real(int panel, int value, double real, int* ier) {
    if (pu9pvr(&panel, &value, &real, ier)) return host::kFailed;
    return refresh(host::piping::value_name(panel, value), ier);
}

// The text, read as a number, into a numeric value field of the kind.
int write_reading(int panel, int value, int kind, std::string_view text, int* ier) {
    // Unlike write_text, the length here includes trailing blanks; the conversion routine gets the
    // full padded text.
    const int length = int(text.size());
    if (kind == 2) {
        int integer = 0;
        if (pu6c2i(text.data(), &length, &integer, ier, text.size())) return host::kFailed;
        return write_integer(panel, value, integer, ier);
    }
    double real = 0;
    if (pu6c2r8(text.data(), &length, &real, ier, text.size())) return host::kFailed;
    return write_real(panel, value, real, ier);
}

// Source kind 2 for a numeric field: the list's own value for the column on the selected line.
int read_list_value(int panel, int list, int column, int kind, int* integer, double* real, int* ier) {
    // Five names of 8 characters lie back to back. The fourth, at offset 24, names the value that
    // holds the selected line number.
    char names[5 * 8];
    if (pu9nxl(&panel, &list, names, ier, sizeof names)) return host::kFailed;
    int line = 0;
    if (pu7gvi1(names + 3 * 8, &kNameLength, &line, ier, 8)) return host::kFailed;
    char value[8];
    if (pu9nxc(names, &column, value, ier, 8, sizeof value)) return host::kFailed;
    // The line has to be set on the column's value first, because the read that follows takes no
    // line number.
    if (pu7pvp(value, &kNameLength, &line, ier, sizeof value)) return host::kFailed;
    if (kind == 1) return pu7gvr1(value, &kNameLength, real, ier, sizeof value);
    return pu7gvi1(value, &kNameLength, integer, ier, sizeof value);
}

// Source kind 1: the cell is an element code of the standard, shown as its design value.
int write_design_value(int panel, int value, int kind, const char* standard, const char* attribute,
                       std::string_view text, int* ier) {
    pipspc::ProcessSetup setup;
    if (setup.open(ier)) return host::kFailed;
    // Codes have at most 8 characters, so the rest of the 80-character cell is ignored.
    const pipspc::Code8 code(text.substr(0, 8));
    int integer = 0;
    double real = 0;
    {
        // A wall is looked up by its real, which its code writes.
        const host::KeptError kept;
        const int length = int(code.size());
        // A code that is not a number is normal here. Its conversion error goes to scratch instead
        // of ier, and the lookup continues with real 0.
        int scratch = 0;
        if (pu6c2r8(code.data(), &length, &real, &scratch, code.size())) real = 0;
    }
    pipspc::Text40 design;
    char type = ' ';
    if (pcle2d(standard, attribute, code.data(), &integer, &real, design.data(), &type, ier, 8, 8, code.size(),
               design.size(), 1))
        return host::kFailed;
    // A lookup can return success and still set ier, so both are tested before any result is used.
    if (*ier) return host::kFailed;
    if (setup.close(ier)) return host::kFailed;
    switch (type) {
        case 'I':
            if (text_kind(kind)) {
                host::Fixed<kWorkLen> t;
                if (pu6i2c(&integer, t.data(), ier, t.size())) return host::kFailed;
                return write_text(panel, value, kind, host::trim(t.raw()), ier);
            }
            return kind == 2 ? write_integer(panel, value, integer, ier) : write_real(panel, value, double(integer), ier);
        case 'R':
            if (text_kind(kind)) {
                host::Fixed<8> t;
                // Eight characters with four decimals leave room for three digits before the
                // point: 12.5 becomes 12.5000 with one leading blank.
                const host::Fixed<6> format("(F8.4)");
                if (pu6r2c(&real, format.data(), t.data(), ier, format.size(), t.size())) return host::kFailed;
                return write_text(panel, value, kind, t.raw(), ier);
            }
            // An integer field gets the real cut toward zero, so 3.9 gives 3 and -3.9 gives -3.
            return kind == 2 ? write_integer(panel, value, int(std::trunc(real)), ier) : write_real(panel, value, real, ier);
        default:
            if (text_kind(kind)) return write_text(panel, value, kind, design.raw(), ier);
            return write_reading(panel, value, kind, design.raw(), ier);
    }
}

int copy_value(int panel, int list, const char* standard, int column, int value, int kind, int source,
               const char* attribute, int* ier) {
    host::Fixed<kWorkLen> text;
    int integer = 0;
    double real = 0;
    {
        // A missing list value is not shown to the user; its code still ends the routine.
        host::SilentErrors quiet;
        // A numeric field with source 2 takes the typed number kept behind the list, without a
        // detour through displayed text. Every other combination starts from the cell's text.
        if (source == 2 && !text_kind(kind)) {
            if (read_list_value(panel, list, column, kind, &integer, &real, ier)) return host::kFailed;
        } else {
            int line = 0;
            if (pu9lsg(&panel, &list, &column, &column, &line, text.data(), ier, text.size())) return host::kFailed;
        }
    }
    // The design value comes before the kind test because it serves text and numeric fields alike.
    if (source == 1) return write_design_value(panel, value, kind, standard, attribute, text.raw(), ier);
    if (text_kind(kind)) return write_text(panel, value, kind, text.raw(), ier);
    // Text kinds have left by now, so source 2 means that read_list_value has filled the number.
    if (source == 2) return kind == 2 ? write_integer(panel, value, integer, ier) : write_real(panel, value, real, ier);
    return write_reading(panel, value, kind, text.raw(), ier);
}

}  // namespace

extern "C" {

int ptbual(char* texts, const int* first, const char* field, const int* columns, const int* lines, const int* width,
           const int* column_lists, const int* filled, int* ier, std::size_t texts_len, std::size_t field_len) {
    *ier = 0;
    int count = 0;
    // The first column's list alone sets the number of rows; the other lists are read at the same
    // positions.
    if (pipspc::list_count(column_lists[0], &count, ier)) return host::kFailed;
    // The caller's texts hold lines x columns elements: a longer list, or more columns filled than
    // a line has, would write past them.
    const int n = std::min(count, *lines), used = std::min(*filled, *columns);
    for (int i = 1; i <= n; ++i) {
        for (int j = 1; j <= used; ++j) {
            char* element = texts + std::size_t(*first + (i - 1) * *columns + j - 1) * texts_len;
            host::pad(element, texts_len);
            if (pipspc::read_entry(column_lists[j - 1], i, element, texts_len, ier)) return host::kFailed;
        }
    }
    // The full lines and columns are passed, not the part just filled. Elements beyond n or used
    // keep what the caller put there, so the caller must have prepared them.
    pu9lsu(field, lines, columns, width, texts + std::size_t(*first) * texts_len, ier, field_len,
           std::size_t(std::max(*lines, 0)) * std::size_t(std::max(*columns, 0)) * texts_len);
    return *ier != 0 ? host::kFailed : host::kOk;
}

int ptblsu(const char* name, const int* list, const int* kind, int* ier, std::size_t name_len) {
    *ier = 0;
    // List 0 means there is nothing to copy, and the named value is not even looked up.
    if (*list == 0) return host::kOk;
    int id = 0;
    // The id itself is not used later; a failed lookup ends the routine before any entry is put.
    if (gmiqid(&kNameLength, name, &id, ier, name_len)) return host::kFailed;
    int count = 0;
    if (pipspc::list_count(*list, &count, ier)) return host::kFailed;
    for (int i = 1; i <= count; ++i) {
        if (*kind == 1) {
            double v = 0;
            if (pipspc::read_real(*list, i, &v, ier) || ibokr8(name, &v, ier, name_len)) return host::kFailed;
        } else if (*kind == 2) {
            int v = 0;
            if (pipspc::read_integer(*list, i, &v, ier) || iboki4(name, &v, ier, name_len)) return host::kFailed;
        } else {
            host::Fixed<kWorkLen> t;
            if (pipspc::read_entry(*list, i, t.data(), t.size(), ier)) return host::kFailed;
            const int length = int(t.text().size());
            // Both text routines take the same arguments, so only the choice depends on the kind:
            // 3 takes the first, any other remaining kind the second.
            const auto put = *kind == 3 ? pu7pvc1 : pu7pvt1;
            if (put(name, &kNameLength, t.data(), &length, ier, name_len, t.size())) return host::kFailed;
        }
    }
    // One refresh after the loop covers all entries, and it also runs when the list was empty.
    return hmkhlt(name, ier, name_len);
}

int ptbl2v(const int* panel, const int* list, const char* standard, const int* count, const int* values,
           const int* kinds, const int* sources, const char* attributes, int* ier, std::size_t standard_len,
           std::size_t attribute_len) {
    *ier = 0;
    const pipspc::Code8 std8(host::CharArg(standard, standard_len).raw());
    for (int i = 0; i < *count; ++i) {
        // Attribute names are packed at a fixed width: with width 8 the third one starts at offset
        // 16. List columns count from 1 while these arrays count from 0.
        const pipspc::Code8 attribute(std::string_view(attributes + std::size_t(i) * attribute_len, attribute_len));
        if (copy_value(*panel, *list, std8.data(), i + 1, values[i], kinds[i], sources[i], attribute.data(), ier))
            return host::kFailed;
    }
    return host::kOk;
}

int ptbult(const int* panel, const int* list, const int* lines, int* ier) {
    *ier = 0;
    for (int l = 1; l <= *lines; ++l) {
        // The loop counter is used as a column number, so the caller's count must be the number of
        // columns to reset.
        const std::string name = host::piping::column_name(*panel, *list, l);
        if (pu9lsdv(name.data(), &kNameLength, ier, name.size()) || refresh(name, ier)) return host::kFailed;
    }
    const std::string prompt = host::piping::list_item(*panel, *list, "PR");
    int id = 0;
    if (gmiqid(&kNameLength, prompt.data(), &id, ier, prompt.size()) || gmoral(&id, ier) || refresh(prompt, ier))
        return host::kFailed;
    // Panel 4 gives the name P04_TITL.
    return refresh("P" + host::piping::two_digits(*panel) + "_TITL", ier);
}

// Returns success on every path; an error is shown through gueror instead of being handed to the
// caller.
int ptbsfn() {
    const int panel = 10;
    int status = 0;
    pu9pof(&panel, &status);
    if (status == 0) return host::kOk;
    int number = 0;
    // The same status variable passes through the later calls, so what gets reported is the value
    // it holds at the end.
    if (pu7gvi1("PNL_NUMB", &kNameLength, &number, &status, 8) == 0) {
        const host::Fixed<3> application(number == 25 || number == 27 ? "ELC" : "PRO");
        const host::Fixed<8> kind("TABLE");
        const int mode = 0, list = 1, two = 2;
        pfilel(&mode, &panel, &list, &two, application.data(), kind.data(), &status, application.size(), kind.size());
    }
    if (status != 0) gueror(&status);
    return host::kOk;
}

}  // extern "C"
