// The display tools of the smart feature panel: the label of the picked primitive, its display
// through temporary elements kept in PTEMP, their clean-up, and the reframing of the view on it.
#include <algorithm>
#include <array>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "host/callconv.h"
#include "host/dialogue/fields.h"
#include "host/dialogue/information.h"
#include "host/dialogue/named_lists.h"
#include "host/dialogue/view_reframing.h"
#include "host/errors/errors.h"
#include "host/kernel/frame_transforms.h"
#include "host/kernel/parametric_solids.h"
#include "host/kernel/skin_kernels.h"
#include "host/kernel/solid_faces.h"
#include "host/kernel/solid_primitives.h"
#include "host/kernel/support_services.h"
#include "host/lists/handle_lists.h"
#include "host/lists/lists.h"
#include "host/model/routines.h"
#include "host/model/skins.h"
#include "host/model/space_texts.h"
#include "host/objects/routines.h"
#include "host/ship/free_plate_services.h"
#include "host/ship/plate_solids.h"
#include "host/ship/ship_services.h"
#include "hulfpdlg/features/features.h"
#include "hulfpdlg/features/panel_columns.h"
#include "hulfpdlg/features/smart_types.h"
#include "hulfpdlg/hulfpdlg.h"

namespace hulfpdlg::features {
namespace {

constexpr int kSkin = 13;
constexpr int kLabelSmartChars = 9;
constexpr int kLabelWord = 1000;
constexpr int kNothingReframed = 20009;
constexpr int kReframeOption1 = 10, kReframeOption2 = 2;
constexpr int kWithOwned = 1;

// Switched on with autfon for the rest of the step, off again whatever path the step leaves by.
class DisplaySwitch {
public:
    DisplaySwitch() = default;
    DisplaySwitch(const DisplaySwitch&) = delete;
    DisplaySwitch& operator=(const DisplaySwitch&) = delete;
    ~DisplaySwitch() {
        if (on_) autfof();
    }
    int on(int* ier) {
        if (int e = autfon()) return host::fail(ier, e);
        on_ = true;
        return host::kOk;
    }

private:
    bool on_ = false;
};

// The solid bracket of gicinb / gbmprb, closed on every path once it was opened.
class SolidBracket {
public:
    explicit SolidBracket(int solid) : solid_(solid) {}
    SolidBracket(const SolidBracket&) = delete;
    SolidBracket& operator=(const SolidBracket&) = delete;
    ~SolidBracket() {
        if (open_) {
            int scratch = 0;
            gbmprb(&kModel, &solid_, &scratch);
        }
    }
    int open(int* ier) {
        if (gicinb(&kModel, &solid_, ier)) return host::kFailed;
        open_ = true;
        return host::kOk;
    }
    int close(int* ier) {
        open_ = false;
        return gbmprb(&kModel, &solid_, ier);
    }

private:
    int solid_;
    bool open_ = false;
};

// The temporary elements that show a primitive or branch of a solid (giwibx), in order.
// The elements of a list of temporary elements; until they are erased or handed on, a failure
// erases them.
int read_temporaries(const HostList& list, std::vector<int>& elements, int* ier) {
    if (host::read_handles(list.handle(), elements, ier)) {
        // The elements are there all the same: a second reading tells the clean-up what they are.
        int scratch = 0;
        if (!host::read_handles(list.handle(), elements, &scratch)) failure_cleanup() = elements;
        return host::kFailed;
    }
    failure_cleanup() = elements;
    return host::kOk;
}

// The temporary elements that show a primitive or branch of a solid (giwibx), in order.
int temporary_elements(int solid, int item, HostList& list, std::vector<int>& elements, int* ier) {
    elements.clear();
    if (giwibx(&kModel, &solid, &item, list.out(), ier)) return host::kFailed;
    if (list.handle() == 0) return host::kOk;
    return read_temporaries(list, elements, ier);
}

// Erases the temporary elements of a list (sh2eras, flag 1); those not yet erased stay for the
// clean-up of a failure.
int erase_temporaries(std::vector<int>& elements, int* ier) {
    for (std::size_t i = 0; i < elements.size(); ++i) {
        if (sh2eras(&kModel, &elements[i], &kWithOwned, ier)) {
            failure_cleanup().assign(elements.begin() + long(i), elements.end());
            return host::kFailed;
        }
    }
    failure_cleanup().clear();
    return host::kOk;
}

// The point of an element (giucnz, cnpsin).
int point_of(int element, std::array<double, 3>& point, int* ier) {
    int ref = 0;
    std::array<double, 3> normal{};
    if (giucnz(&element, &ref, ier) || cnpsin(&ref, point.data(), normal.data(), ier)) return host::kFailed;
    return host::kOk;
}

// The element number of a primitive's first face, prepared for its point. faces tells whether
// the primitive has faces; found is false when it has none with an element, or when the element
// cannot be prepared (that error is cleared and rolled back).
struct FaceElement {
    bool faces = false, found = false;
    int element = 0;
};
int face_element(int solid, int primitive, FaceElement& f, int* ier) {
    f = FaceElement{};
    int base = 0;
    const int option = 0, all = 2;
    HostList faces, pieces;
    if (soinfr(&solid, &option, &base, ier) || girfsu(&kModel, &primitive, &all, faces.out(), ier))
        return host::kFailed;
    std::vector<int> face_ids, piece_ids;
    if (host::read_handles(faces.handle(), face_ids, ier)) return host::kFailed;
    if (face_ids.empty()) return host::kOk;
    f.faces = true;
    if (girkrs(&kModel, &face_ids.front(), pieces.out(), ier)) return host::kFailed;
    if (pieces.handle() && host::read_handles(pieces.handle(), piece_ids, ier)) return host::kFailed;
    if (piece_ids.empty()) return host::kOk;
    f.element = piece_ids.front() - base;
    const double one = 1.0;
    if (gsdifv(&kModel, &f.element, &one, ier)) {
        *ier = 0;
        gj0rjo();
        return host::kOk;
    }
    double analysed = 0;
    if (girana(&kModel, &f.element, &analysed, ier)) return host::kFailed;
    f.found = true;
    return host::kOk;
}

// The text of a primitive's label: the first nine characters of its smart type, or its solid
// type for a primitive of no smart type; false when it has neither.
bool label_text(int smart, int type, std::string& text) {
    if (smart != 0) {
        text = smart_type_name(smart).substr(0, kLabelSmartChars);
        return true;
    }
    if (!known_primitive_type(type)) return false;
    text = primitive_type_name(type);
    return true;
}

// The label at a point: a point element put into RMVPOINT and a text element that names the
// primitive by word 1000.
int make_label(int rmvpoint, int primitive, const std::string& text, const std::array<double, 3>& at, int* ier) {
    int point = 0, label = 0;
    const int len = static_cast<int>(text.size()), option1 = 2, option2 = 0;
    // The point is RMVPOINT's once it is there, the text the label's once its word is written:
    // until then a failure erases them.
    if (giwpt(&kModel, at.data(), &point, ier)) return host::kFailed;
    failure_cleanup().push_back(point);
    if (gmosel(&rmvpoint, &point, ier)) return host::kFailed;
    failure_cleanup().pop_back();
    if (giwtex(&kModel, &label, &len, text.data(), at.data(), &option1, &option2, ier, text.size()))
        return host::kFailed;
    failure_cleanup().push_back(label);
    int word = kLabelWord, write = 1, count = 1, value = primitive;
    std::array<int, 7> further{};
    char blanks[8];
    std::fill(std::begin(blanks), std::end(blanks), ' ');
    if (sh2wrds(&kModel, &label, &word, &write, &count, &value, &further[0], &further[1], &further[2], &further[3],
                &further[4], &further[5], &further[6], blanks, ier, sizeof blanks))
        return host::kFailed;
    failure_cleanup().pop_back();
    return host::kOk;
}

// The name of temporary element i of a primitive whose identifier is given: "PRIM", the
// identifier, then "VISU" and i in (I3) when they fit in 72 characters.
std::string temporary_name(const std::string& identifier, int i) {
    std::string name = "PRIM " + identifier + "  ";
    if (identifier.size() + 14 <= kIdentifierLen) {
        char number[8];
        if (i >= 0 && i <= 999) std::snprintf(number, sizeof number, "%3d", i);
        else std::snprintf(number, sizeof number, "***");
        name += "VISU";
        name += number;
        return name;
    }
    name.resize(std::min<std::size_t>(identifier.size() + 5, kIdentifierLen));
    return name;
}

// The elements of the list a PTEMP field holds, erased with the list freed and the field
// cleared; nothing when it holds none or 0. The field is cleared first, so that it never holds
// a list that is gone.
int drop_temporaries(int ptemp, bool by_name, int* ier) {
    bool has = false;
    int handle = 0;
    if (field_integer(ptemp, &has, &handle, ier)) return host::kFailed;
    if (!has) return host::kOk;
    if (by_name) {
        std::string name;
        if (field_name(ptemp, name, ier)) return host::kFailed;
        const int len = static_cast<int>(name.size());
        if (iboraz(&len, name.data(), ier, name.size())) return host::kFailed;
    } else if (gmoraz(&ptemp, ier)) {
        return host::kFailed;
    }
    if (handle == 0) return host::kOk;
    HostList list(handle);
    std::vector<int> elements;
    if (read_temporaries(list, elements, ier) || erase_temporaries(elements, ier) || gusend(&handle, ier))
        return host::kFailed;
    list.release();
    return host::kOk;
}

// The display half of shhspl: the primitive highlighted, or shown through temporary elements
// whose list goes into PTEMP.
int show_primitive(int solid, int primitive, int ptemp, int* ier) {
    const int off = 0, on = 1;
    int answer = 0;
    if (giihlt(&kModel, &solid, &off, ier) || gbubrp(&kModel, &solid, &primitive, &answer, ier))
        return host::kFailed;
    if (answer == 1) return giihlt(&kModel, &primitive, &on, ier);

    SolidBracket bracket(solid);
    if (bracket.open(ier)) return host::kFailed;
    if (gbuexe(&kModel, &solid, ier)) {
        *ier = 0;
        gj0rjo();
    }
    int n = 0;
    if (gircsl(&kModel, &solid, &n, ier)) return host::kFailed;
    const void* base = host::table_anchor();
    int array = 0, index = 0;
    const int words = 3 * n;
    int* triples = nullptr;
    // Freed at the end, or on the way out of a failure.
    struct Array {
        int* handle;
        int free(int* ier) {
            const int h = std::exchange(*handle, 0);
            return h ? giares(&h, ier) : host::kOk;
        }
        ~Array() {
            int scratch = 0;
            free(&scratch);
        }
    } owned{&array};
    if (n > 0) {
        if (giali4(base, &words, &array, &index, ier)) return host::kFailed;
        triples = host::table_at<int>(base, index + 1, 4);
    }
    int branch = 0;
    const int item = 1;
    if (gircsg(&kModel, &solid, &n, triples, ier) || girspb(triples, &n, &primitive, &item, &branch, ier))
        return host::kFailed;
    HostList made;
    std::vector<int> elements;
    if (temporary_elements(solid, branch, made, elements, ier)) return host::kFailed;
    if (!elements.empty()) {
        // From here a failure erases the temporary elements (failure_cleanup).
        char raw[kIdentifierLen];
        int length = 0;
        if (gbride(&kModel, &solid, &primitive, &length, raw, ier, sizeof raw)) return host::kFailed;
        const std::string identifier(raw, static_cast<std::size_t>(std::clamp(length, 0, kIdentifierLen)));
        HostList shown;
        const int four = 4;
        if (gusini(&four, shown.out(), ier)) return host::kFailed;
        for (std::size_t i = 0; i < elements.size(); ++i) {
            int e = elements[i], type = 0, form = 0;
            const std::string name = temporary_name(identifier, static_cast<int>(i) + 1);
            const int name_len = static_cast<int>(name.size());
            if (host::push_handle(shown.handle(), e, ier) ||
                gicide(&kModel, &e, &name_len, name.data(), ier, name.size()) || giihlt(&kModel, &e, &on, ier) ||
                girtps(&kModel, &e, &type, &form, ier))
                return host::kFailed;
            if (type == kSkin && (sh2visk(&kModel, &e, &off, ier) || gicsho(&kModel, &e, &on, ier))) return host::kFailed;
        }
        made.reset();
        const int handle = shown.handle();
        std::string key;
        if (field_name(ptemp, key, ier)) return host::kFailed;
        if (iboki4(key.data(), &handle, ier, key.size())) return host::kFailed;
        // The list is the panel's now: the next display or the clean-up erases and frees it.
        shown.release();
        failure_cleanup().clear();
    }
    return bracket.close(ier) || owned.free(ier) ? host::kFailed : host::kOk;
}

// The primitive picked in the list and the solid selected; false in picked when either is
// missing.
int picked_primitive(int lis_prim, int sel_sol, bool* picked, int* primitive, int* solid, int* ier) {
    bool has_primitive = false, selected = false;
    if (field_integer(lis_prim, &has_primitive, primitive, ier) || selected_element(sel_sol, &selected, solid, ier))
        return host::kFailed;
    *picked = has_primitive && selected;
    return host::kOk;
}

}  // namespace
}  // namespace hulfpdlg::features

using namespace hulfpdlg::features;
using hulfpdlg::HostList;

extern "C" {

int shhctp(const int* sel_sol, const int* lis_prim, const int* rmvpoint) {
    int* ier = step_error();
    *ier = 0;
    bool picked = false;
    int primitive = 0, solid = 0;
    if (picked_primitive(*lis_prim, *sel_sol, &picked, &primitive, &solid, ier)) return step_failed();
    if (!picked) return host::kOk;
    int part = 0;
    if (gj2pre(&kModel, &solid, &part, ier)) return step_failed();
    DisplaySwitch display;
    int smart = 0, type = 0, b = 0;
    std::array<double, 12> frame_a{}, frame_b{};
    if (display.on(ier) || gj7tps(&kModel, &part, &primitive, &smart, ier) ||
        girscf(&kModel, &solid, &primitive, &type, &b, frame_a.data(), frame_b.data(), ier))
        return step_failed();
    std::string text;
    if (!label_text(smart, type, text)) return host::kOk;
    int answer = 0;
    if (gbubrp(&kModel, &solid, &primitive, &answer, ier)) return step_failed();
    if (answer != 1) {
        SolidBracket bracket(solid);
        int base = 0;
        const int option = 0;
        if (bracket.open(ier) || gbuexe(&kModel, &solid, ier) || soinfr(&solid, &option, &base, ier))
            return step_failed();
        HostList made;
        std::vector<int> elements;
        if (temporary_elements(solid, primitive, made, elements, ier)) return step_failed();
        if (!elements.empty()) {
            std::array<double, 3> at{};
            if (point_of(elements.front(), at, ier) || make_label(*rmvpoint, primitive, text, at, ier) ||
                erase_temporaries(elements, ier))
                return step_failed();
        }
        made.reset();
        if (bracket.close(ier)) return step_failed();
        return host::kOk;
    }
    FaceElement face;
    if (face_element(solid, primitive, face, ier)) return step_failed();
    if (!face.found) return host::kOk;
    std::array<double, 3> at{};
    if (point_of(face.element, at, ier) || make_label(*rmvpoint, primitive, text, at, ier)) return step_failed();
    return host::kOk;
}

int shhspl(const int* lis_prim, const int* sel_sol, const int* ptemp, const int* col_type, const int* col_numb,
           const int* col_jpri, const int* col_view, const int* col_modi) {
    int* ier = step_error();
    *ier = 0;
    bool selected = false, picked = false;
    int solid = 0, primitive = 0, part = 0;
    if (selected_element(*sel_sol, &selected, &solid, ier)) return step_failed();
    if (!selected) return host::kOk;
    if (drop_temporaries(*ptemp, false, ier) || gj2pre(&kModel, &solid, &part, ier) ||
        field_integer(*lis_prim, &picked, &primitive, ier))
        return step_failed();
    if (!picked) return host::kOk;
    if (show_primitive(solid, primitive, *ptemp, ier) ||
        allowed_types(*lis_prim, solid, part, *col_type, *col_numb, *col_jpri, *col_view, *col_modi, ier))
        return step_failed();
    return host::kOk;
}

int shhdhp(const int* col_jpri, const int* ptemp) {
    int* ier = step_error();
    *ier = 0;
    std::vector<int> ids;
    if (read_ints(*col_jpri, ids, ier) || drop_temporaries(*ptemp, true, ier)) return step_failed();
    const int off = 0;
    for (int primitive : ids)
        if (giihlt(&kModel, &primitive, &off, ier)) return step_failed();
    return host::kOk;
}

int shhspr(const int* sel_sol, const int* lis_prim) {
    int* ier = step_error();
    *ier = 0;
    bool picked = false;
    int primitive = 0, solid = 0;
    if (picked_primitive(*lis_prim, *sel_sol, &picked, &primitive, &solid, ier)) return step_failed();
    if (!picked) return host::kOk;
    DisplaySwitch display;
    int type = 0, b = 0, answer = 0;
    std::array<double, 12> frame_a{}, frame_b{};
    if (display.on(ier) || girscf(&kModel, &solid, &primitive, &type, &b, frame_a.data(), frame_b.data(), ier) ||
        gbubrp(&kModel, &solid, &primitive, &answer, ier))
        return step_failed();
    std::vector<int> elements;
    bool reframed = false;
    if (answer == 1) {
        FaceElement face;
        if (face_element(solid, primitive, face, ier)) return step_failed();
        if (face.found) {
            HostList framed;
            if (host::new_handle_list({face.element}, framed.out(), ier) ||
                ibarfm(&kModel, framed.in(), &kReframeOption1, &kReframeOption2, ier))
                return step_failed();
            reframed = true;
        } else if (!face.faces) {
            SolidBracket bracket(solid);
            HostList made;
            int base = 0;
            const int option = 0;
            if (bracket.open(ier) || gbuexe(&kModel, &solid, ier) || soinfr(&solid, &option, &base, ier) ||
                temporary_elements(solid, primitive, made, elements, ier))
                return step_failed();
            if (!elements.empty()) {
                if (erase_temporaries(elements, ier)) return step_failed();
                if (ibarfm(&kModel, made.in(), &kReframeOption1, &kReframeOption2, ier)) return step_failed();
                reframed = true;
            }
            made.reset();
            if (bracket.close(ier)) return step_failed();
        }
    }
    if (!reframed) {
        *ier = kNothingReframed;
        const int none = 0, no_ints[1] = {0}, no_lengths[1] = {0};
        const double no_reals[1] = {0};
        std::string text(80, ' ');
        guepar(ier, &none, no_ints, &none, no_reals, &none, no_lengths, text.data(), text.size());
        return step_failed();
    }
    return host::kOk;
}

}  // extern "C"
