// Record reports and dumps: the lines of a part's records and of an element's dump, appended to
// a host stack of 80-character lines.
#include <array>
#include <cstdio>
#include <string>
#include <string_view>

#include "host/callconv.h"
#include "host/errors/errors.h"
#include "host/lists/lists.h"
#include "host/mmsession/objects.h"
#include "host/model/routines.h"
#include "hulparts/hulparts.h"
#include "hulparts/ship_errors.h"
#include "hulparts/value_pile.h"

namespace {

using hulparts::failed;

constexpr std::size_t kLineLen = 80;
constexpr int kKindsRecordReports = 57;
constexpr int kHiddenName = 206;
constexpr int kPartElement = 1003;
constexpr int kSubElementRecordReports = 130;

// The part-type label of each subtype of a part element (999: none).
constexpr std::array<int, 18> kPartTypes = {133, 134, 137, 138, 139, 140, 141, 142, 143,
                                            188, 189, 190, 135, 999, 999, 245, 246, 247};

int push_line(const int* lines, std::string_view text, int* ier) {
    const host::Fixed<kLineLen> line(text.substr(0, std::min(text.size(), kLineLen)));
    int at = 0;
    if (hulparts::of_items(*lines, static_cast<int>(kLineLen), ier)) return host::kFailed;
    return guspus(lines, line.data(), &at, ier);
}

// A label's text (its significant part), "" for a blank one.
int label(int number, std::string* text, int* ier) {
    char buf[kLineLen];
    int length = 0;
    if (j70xlt(&number, buf, &length, ier, sizeof buf)) return host::kFailed;
    text->assign(buf, static_cast<std::size_t>(std::max(length, 0)));
    return host::kOk;
}

// A label followed, one blank after it, by a text.
int push_labelled(const int* lines, int number, std::string_view rest, int* ier) {
    std::string text;
    if (label(number, &text, ier)) return host::kFailed;
    if (!rest.empty()) text += " " + std::string(rest);
    return push_line(lines, text, ier);
}

std::string fixed(std::string_view s, std::size_t n) { return std::string(host::Fixed<256>(s).raw().substr(0, n)); }

// Right-aligned in width columns, asterisks when it does not fit (as formatted output does).
std::string right(const std::string& s, std::size_t width) {
    if (s.size() > width) return std::string(width, '*');
    return std::string(width - s.size(), ' ') + s;
}

int set_and_report(int* ier, int code, const char* name) { return hulparts::raise_and_report(ier, code, name); }

}  // namespace

extern "C" {

int j70xtuc(const int* kind, const int* pile, const int* lines, int* ier) {
    *ier = 0;
    if (push_line(lines, "", ier)) return failed(ier, "J70XTUC ");
    if (*kind != 0 && (*kind < 1 || *kind > kKindsRecordReports)) return set_and_report(ier, hulparts::kErrBadRequest, "J70XTUC ");
    int size = 0, count = 0;
    if (hulparts::stack_info(*pile, &size, &count, ier)) return failed(ier, "J70XTUC ");
    if (size != hulparts::kEntryLen) return set_and_report(ier, hulparts::kErrBadRequest, "J70XTUC ");
    char name[16];
    int name_at = 0;
    if (j70xrpn(kind, pile, name, &name_at, ier, sizeof name)) return failed(ier, "J70XTUC ");
    if (name_at) {
        if (push_line(lines, " >> PRODUCTION NAME : " + std::string(name, sizeof name), ier) ||
            push_line(lines, "", ier))
            return failed(ier, "J70XTUC ");
    }
    for (int i = 1; i <= count; ++i) {
        hulparts::Entry e;
        if (hulparts::read_entry(*pile, i, e, ier)) return failed(ier, "J70XTUC ");
        const int field = e.field();
        if (i == name_at || field == kHiddenName) continue;
        char title[20], type = ' ', f[3], format[16];
        int length = 0;
        if (j70xff(&field, title, &type, &length, &f[0], &f[1], &f[2], format, ier, sizeof title, 1, 1, 1, 1, 16))
            return failed(ier, "J70XTUC ");
        std::string line = "      " + std::string(title, sizeof title) + " : ";
        char buf[64];
        if (type == 'A') {
            line += std::string(e.text());
        } else if (type == 'N') {
            std::snprintf(buf, sizeof buf, "%d", e.integer());
            line += right(buf, 10);
        } else if (type == 'F') {
            std::snprintf(buf, sizeof buf, "%.6f", e.real());
            line += right(buf, 18);
        } else {
            return set_and_report(ier, hulparts::kErrNotFound, "J70XTUC ");
        }
        if (push_line(lines, line, ier)) return failed(ier, "J70XTUC ");
    }
    return hulparts::report(ier, "J70XTUC ");
}

int j70xtij(const int* kinds, const int* piles, const int* lines, int* ier) {
    *ier = 0;
    int size = 0, count = 0;
    if (hulparts::stack_info(*kinds, &size, &count, ier)) return failed(ier, "J70XTIJ ");
    if (size != 4) return set_and_report(ier, hulparts::kErrBadRequest, "J70XTIJ ");
    for (int k = 1; k <= count; ++k) {
        int kind = 0, pile = 0;
        if (hulparts::read_word(*kinds, k, &kind, ier) || hulparts::read_word(*piles, k, &pile, ier) ||
            j70xtuc(&kind, &pile, lines, ier))
            return failed(ier, "J70XTIJ ");
    }
    return hulparts::report(ier, "J70XTIJ ");
}

int j70xd1p(const int* model, const int* element, const int* kinds, const int* piles, const int* lines, int* ier) {
    *ier = 0;
    const std::string separator(44, '-');
    auto identifier = [&](int elem, std::string* out) {
        char ident[80];
        int length = 0;
        if (giride(model, &elem, &length, ident, ier, sizeof ident)) return host::kFailed;
        *out = fixed(std::string_view(ident, static_cast<std::size_t>(std::clamp(length, 0, 80))), 16);
        return host::kOk;
    };
    std::string ident;
    if (push_line(lines, "", ier) || push_line(lines, separator, ier) || identifier(*element, &ident) ||
        push_labelled(lines, 238, ident, ier))
        return failed(ier, "J70XD1P ");
    int type = 0, subtype = 0;
    if (girtps(model, element, &type, &subtype, ier)) return failed(ier, "J70XD1P ");
    int part_type = 0;
    if (type == kPartElement) {
        part_type = subtype >= 1 && subtype <= 18 ? kPartTypes[static_cast<std::size_t>(subtype - 1)] : 999;
        if (part_type == 999) return set_and_report(ier, hulparts::kErrBadRequest, "J70XD1P ");
    } else if (type == kSubElementRecordReports) {
        int kind = 0, pile = 0, position = 0;
        char name[16];
        const int rut = j70xrut(model, element, &kind, &pile, ier);
        const int rp0 = rut ? 1 : j70xrp0(&kind, &pile, name, &position, &part_type, ier, sizeof name);
        hulparts::free_stack(&pile);
        if (rut || rp0) return failed(ier, "J70XD1P ");
        if (part_type == 0) return set_and_report(ier, hulparts::kErrNotFound, "J70XD1P ");
    } else {
        return set_and_report(ier, hulparts::kErrBadRequest, "J70XD1P ");
    }
    std::string type_text;
    if (label(part_type, &type_text, ier) || push_labelled(lines, 10, type_text, ier)) return failed(ier, "J70XD1P ");
    int obsolete = 0;
    if (j70xobs(model, element, &obsolete, ier)) return failed(ier, "J70XD1P ");
    if (obsolete == 1 && push_line(lines, " .......... OBSOLETE PART ", ier)) return failed(ier, "J70XD1P ");
    if (type == kPartElement) {
        if (push_labelled(lines, 239, "", ier)) return failed(ier, "J70XD1P ");
    } else {
        int main = 0;
        std::string main_ident;
        if (gmares(model, element, &main, ier) || identifier(main, &main_ident) ||
            push_labelled(lines, 240, main_ident, ier))
            return failed(ier, "J70XD1P ");
    }
    if (push_line(lines, separator, ier)) return failed(ier, "J70XD1P ");
    if (type == kPartElement) {
        int analysis = 0;
        const int kind = 29;
        if (j70xru(model, element, &kind, &analysis, ier)) return failed(ier, "J70XD1P ");
        if (analysis) {
            const int listed = push_line(lines, "", ier) || push_line(lines, "....ANALYSIS VALUES", ier) ||
                               j70xtuc(&kind, &analysis, lines, ier);
            hulparts::free_stack(&analysis);
            if (listed) return failed(ier, "J70XD1P ");
        }
    }
    if (j70xtij(kinds, piles, lines, ier)) return failed(ier, "J70XD1P ");
    return hulparts::report(ier, "J70XD1P ");
}

}  // extern "C"
