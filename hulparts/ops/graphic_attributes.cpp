// Attributes of a part taken from another source: the graphic attributes of a source element
// given to a target element (a structure part element by element over its 3D graphic), and the
// material of a material class given to a member from its type's catalogue.
#include <charconv>
#include <cstring>
#include <string_view>
#include <vector>

#include "host/callconv.h"
#include "host/drafting/element_dressing.h"
#include "host/lists/lists.h"
#include "host/mmsession/objects.h"
#include "host/model/routines.h"
#include "host/objects/routines.h"
#include "host/ship/free_parts.h"
#include "host/ship/graphic_attributes.h"
#include "host/ship/ship_services.h"
#include "hulparts/hulparts.h"
#include "hulparts/ship_errors.h"
#include "hulparts/value_pile.h"

namespace {

using hulparts::OwnedStack;

constexpr int kStructurePart = 40;
constexpr std::size_t kMaterialLen = 16;

// The elements that show an element: a structure part's 3D graphic, else the element itself.
int shown_by(const int* model, int element, bool part, OwnedStack& list, std::vector<int>& out, int* ier) {
    if (!part) {
        out = {element};
        return host::kOk;
    }
    const int mode = 0;
    int count = 0;
    // The handle lives in the caller's OwnedStack, so the filled stack goes with the caller's
    // scope even when reading its words fails.
    if (sh2x3dg2(model, &mode, &element, &list.handle, &count, ier)) return host::kFailed;
    return hulparts::read_words(list.handle, out, ier);
}

int copy_attributes(const int* model, int* s, int* t, int* ier) {
    // Values read from s are written to t in one chain of calls that stops at the first failure.
    // What was written before that point stays on t, so a failed call can leave the new colour
    // beside the old layer.
    int show = 0, pick = 0, colour = 0, line = 0, thickness = 0, text = 0, layer = 0, shading = 0;
    if (girvis(model, s, &show, &pick, &colour, &line, &thickness, &text, ier) || girlay(model, s, &layer, ier) ||
        gicsho(model, t, &show, ier) || gicpic(model, t, &pick, ier) || giccol(model, t, &colour, ier) ||
        gicbli(model, t, &line, ier) || gicthk(model, t, &thickness, ier) || gictxt(model, t, &text, ier) ||
        giclay(model, t, &layer, ier) || gmuppl("AEC_MDLR", ier, 8) || girsha(model, s, &shading, ier) ||
        gicsha(model, t, &shading, ier))
        return host::kFailed;
    return host::kOk;
}

int graphic_attributes(const int* model, const int* source, const int* target, int* ier) {
    int type = 0, form = 0;
    if (girtps(model, source, &type, &form, ier)) return host::kFailed;
    // Only the source's type is asked. The target is expanded in the same way, so both have to be
    // of one kind.
    const bool part = type == kStructurePart;
    OwnedStack source_list, target_list;
    std::vector<int> sources, targets;
    if (shown_by(model, *source, part, source_list, sources, ier) ||
        shown_by(model, *target, part, target_list, targets, ier))
        return host::kFailed;
    // Representations that differ are left as they are.
    if (sources.size() != targets.size()) return host::kOk;
    // Elements are paired by their place in the two lists: with three on each side, source 2 gives
    // its attributes to target 2. Three against four does not get here, and the call still
    // succeeds.
    for (std::size_t i = 0; i < sources.size(); ++i)
        if (copy_attributes(model, &sources[i], &targets[i], ier)) return host::kFailed;
    return host::kOk;
}

// The four catalogue stacks of a type, freed with the scope.
struct Catalogue {
    // Parallel stacks: item i of each belongs to the same class. write_material takes the class
    // name from list 0, the material from 1, the quality from 2 and the density from 3.
    std::array<OwnedStack, 4> lists;
    int read(const host::Name8& type, int* ier) {
        return f2rlst(type.data(), &lists[0].handle, &lists[1].handle, &lists[2].handle, &lists[3].handle, ier, 8);
    }
};

using Text16 = host::Fixed<kMaterialLen>;

// A catalogue density: a number written in its 16 characters, 0 when blank.
int density_of(const Text16& text, double* density, int* ier) {
    *density = 0;
    const std::string_view s = text.text();
    // from_chars accepts no leading blanks, so they are skipped first.
    const std::size_t at = s.find_first_not_of(' ');
    if (at == std::string_view::npos) return host::kOk;
    const auto [end, ec] = std::from_chars(s.data() + at, s.data() + s.size(), *density);
    // The number has to reach the end of the text. With "7.85x" from_chars stops at the x and the
    // record is refused with kErrBadRecord.
    if (ec != std::errc{} || end != s.data() + s.size()) {
        hulparts::set_code(ier, hulparts::kErrBadRecord);
        return host::kFailed;
    }
    return host::kOk;
}

int own_group(const int* model, const int* member, bool* own, int* ier) {
    host::Name8 cls, type;
    int count = 0;
    // One MATERI group is enough for a member to count as having its own material; J7MATMAT groups
    // are not looked at here.
    if (gj0erx(model, member, cls.data(), type.data(), ier, 8, 8) ||
        gj0ati(model, member, "MATERI  ", &count, ier, 8))
        return host::kFailed;
    *own = count > 0;
    return host::kOk;
}

// Takes the values of the wanted class from the catalogue of the member's type, removes the
// member's groups when that class is the type's default, then writes the values into existing or
// newly added groups.
int write_material(const int* model, const int* member, const Text16& wanted, int* ier) {
    host::Name8 type;
    if (gj7rtyp(model, member, type.data(), ier, 8)) return host::kFailed;
    Catalogue catalogue;
    if (catalogue.read(type, ier)) return host::kFailed;
    Text16 material, quality;
    double density = 0;
    int size = 0, count = 0;
    // A zero handle leaves count at 0, and the search is skipped.
    if (catalogue.lists[0].handle && gusinf(&catalogue.lists[0].handle, &size, &count, ier)) return host::kFailed;
    // Stack positions count from 1. The loop has no early end, so when a class is listed twice the
    // later item gives the values.
    for (int i = 1; i <= count; ++i) {
        Text16 name;
        if (gusrea(&catalogue.lists[0].handle, &i, name.data(), ier)) return host::kFailed;
        if (name.raw() != wanted.raw()) continue;
        Text16 d;
        if (gusrea(&catalogue.lists[1].handle, &i, material.data(), ier) ||
            gusrea(&catalogue.lists[2].handle, &i, quality.data(), ier) ||
            gusrea(&catalogue.lists[3].handle, &i, d.data(), ier) || density_of(d, &density, ier))
            return host::kFailed;
    }
    char attributes[4][72];
    const char* names[4] = {"MATDENS ", "MATERIA ", "MATQUAL ", "MATCLAS "};
    for (std::size_t k = 0; k < 4; ++k) {
        std::memset(attributes[k], ' ', sizeof attributes[k]);
        if (f2ratc(type.data(), names[k], attributes[k], ier, 8, 8, sizeof attributes[k])) return host::kFailed;
    }
    // The type's default class: the member's own groups go, to be written again.
    if (std::string_view(attributes[3], kMaterialLen) == wanted.raw()) {
        bool own = false;
        if (own_group(model, member, &own, ier)) return host::kFailed;
        for (const char* group : {"MATERI  ", "J7MATMAT"}) {
            int count = 0;
            // Without own groups the left side is true, gj0ati is not called and the loop ends
            // without error; with them, only a failed count enters the branch.
            if (!own || gj0ati(model, member, group, &count, ier, 8)) {
                if (own) return host::kFailed;
                break;
            }
            // Deleting from the last group down leaves the lower positions untouched: with 3
            // groups the calls go 3, 2, 1, whereas counting up could miss one if the rest moved
            // down.
            for (int k = count; k >= 1; --k)
                if (gj0adi(model, member, group, &k, ier, 8)) return host::kFailed;
        }
    }
    // Asked again because the deletion above may have removed the groups found before.
    bool own = false;
    if (own_group(model, member, &own, ier)) return host::kFailed;
    int material_at = 1, class_at = 1;
    if (!own) {
        // gj0aii hands back the position of the added group, which the writes below need.
        if (gj0aii(model, member, "MATERI  ", &material_at, ier, 8)) return host::kFailed;
        int count = 0;
        if (gj0ati(model, member, "J7MATMAT", &count, ier, 8)) return host::kFailed;
        // An existing J7MATMAT group is used again, with class_at still 1, so no second one is
        // added.
        if (count == 0 && gj0aii(model, member, "J7MATMAT", &class_at, ier, 8)) return host::kFailed;
    }
    if (gj0ami(model, member, "MATERI  ", &material_at, "MATERIAL", "REPLACE ", material.data(), ier, 8, 8, 8) ||
        gj0ami(model, member, "J7MATMAT", &class_at, "J7MATQUA", "REPLACE ", quality.data(), ier, 8, 8, 8) ||
        gj0ami(model, member, "J7MATMAT", &class_at, "J7MATCLA", "REPLACE ", wanted.data(), ier, 8, 8, 8) ||
        gj0ami(model, member, "J7MATMAT", &class_at, "J7MATDEN", "REPLACE ", &density, ier, 8, 8, 8))
        return host::kFailed;
    return host::kOk;
}

}  // namespace

extern "C" {

int sh2cagr(const int* model, const int* source, const int* target, int* ier) {
    *ier = 0;
    return graphic_attributes(model, source, target, ier);
}

int sh2wmat(const int* model, const int* member, const char* material_class, int* ier, std::size_t class_len) {
    *ier = 0;
    return write_material(model, member, Text16(host::CharArg(material_class, class_len).raw()), ier);
}

}  // extern "C"
