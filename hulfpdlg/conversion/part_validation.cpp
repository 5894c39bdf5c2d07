// "Free Part Validation Tool": the free parts validated by the host, the CHECKING REPORT of what
// it found (analysis mode 0), or the parts with the finding a button names shaded and
// highlighted, updated or repaired (modes 1 to 10); the marked parts go to object group 3.
#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "host/callconv.h"
#include "host/dialogue/named_lists.h"
#include "host/kernel/solid_primitives.h"
#include "host/lists/handle_lists.h"
#include "host/lists/lists.h"
#include "host/model/skins.h"
#include "host/objects/object_groups.h"
#include "host/objects/routines.h"
#include "host/ship/free_part_validation.h"
#include "host/ship/free_parts.h"
#include "host/ship/part_positioning.h"
#include "host/ship/ship_services.h"
#include "hulfpdlg/conversion/report_lines.h"
#include "hulfpdlg/hulfpdlg.h"

namespace {

namespace cv = hulfpdlg::conversion;
using cv::kIdentLen;
using cv::kModel;

// The buttons with an action, in the order they are asked; button k sets bit k.
constexpr std::array<const char*, 10> kButtons = {"BT_SHNU ", "BT_SHUF ", "BT_SHWB ", "BT_SHER ", "BT_SHAL ",
                                                  "BT_FOUP ", "BT_SHIB ", "BT_SHDB ", "BT_SHWS ", "BT_SHRS "};
enum Bit : unsigned {
    kShadeNotUpdated = 1u << 1,
    kShadeUnknown = 1u << 2,
    kShadeBevel = 1u << 3,
    kShadeErroneous = 1u << 4,
    kShadeAll = 1u << 5,
    kForceUpdate = 1u << 6,
    kShadeBranch = 1u << 7,
    kDeleteBranch = 1u << 8,
    kShadeSupport = 1u << 9,
    kRepairSupport = 1u << 10,
};
constexpr char kVisualization[] = "VISUALIZATION   ";
constexpr int kMarkGroup = 3, kShaded = 3;

int flg_ier = 0;

// The pick list, freed when the step leaves (it is the step's once read).
struct Picked {
    int list = 0;
    ~Picked() {
        int e = 0;
        if (list > 0) gusend(&list, &e);
    }
};

// The lists gj7vfpm gives, with the per-part lists they hold. The per-part handles are read once,
// right after the validation, so that freeing them needs no read that could fail.
struct Validated {
    hulfpdlg::HostList statuses, findings, kinds;
    std::vector<int> part_findings, part_kinds;
    int hold(int* ier) {
        return (findings.handle() != 0 && host::read_handles(findings.handle(), part_findings, ier)) ||
               (kinds.handle() != 0 && host::read_handles(kinds.handle(), part_kinds, ier));
    }
    ~Validated() {
        for (auto [holder, held] : {std::pair{&findings, &part_findings}, std::pair{&kinds, &part_kinds}}) {
            int e = 0;
            // Not held when hold() failed: read them now.
            if (held->empty() && holder->handle() != 0 && host::read_handles(holder->handle(), *held, &e)) continue;
            for (int l : *held)
                if (l > 0) gusend(&l, &e);
        }
    }
};

class Marking {
public:
    explicit Marking(int* ier) : ier_(ier) {}
    // Adds the part to the marked parts.
    int add(int part) {
        if (list_.handle() == 0 && host::new_handle_list({}, list_.out(), ier_)) return host::kFailed;
        return host::push_handle(list_.handle(), part, ier_);
    }
    // Shades and highlights the part's solid and adds the part.
    int mark(int part, int solid) {
        int value = 0;
        const int on = 1;
        if (girgra(&kModel, &solid, kVisualization, &value, ier_, 16) ||
            (value != 1 && gicgra(&kModel, &solid, kVisualization, &on, ier_, 16)) ||
            giihlt(&kModel, &solid, &on, ier_))
            return host::kFailed;
        return add(part);
    }
    int count(int* n) const {
        int size = 0;
        *n = 0;
        return list_.handle() == 0 ? host::kOk : gusinf(list_.in(), &size, n, ier_);
    }
    int to_group() const {
        int held = 0;
        return list_.handle() == 0 ? host::kOk : gj0agrp(&kModel, &kMarkGroup, list_.in(), &held, ier_);
    }

private:
    int* ier_;
    hulfpdlg::HostList list_;
};

int read_bits(unsigned* bits, int* ier) {
    *bits = 0;
    for (std::size_t k = 0; k < kButtons.size(); ++k) {
        const int length = 8;
        int flag = 0;
        if (ibievt(&length, kButtons[k], &flag, ier, 8)) return host::kFailed;
        if (flag == 1) *bits |= 1u << (k + 1);
    }
    return host::kOk;
}

// Highlights off on every structure part, and in the shading modes its shading too.
int reset_parts(int mode, int* ier) {
    std::vector<int> parts;
    if (cv::structure_parts(&parts, ier)) return host::kFailed;
    const bool unshade = (mode >= 1 && mode <= 4) || mode == 7;
    const int off = 0;
    for (int part : parts) {
        int element = 0;
        if (gwrsgr(&kModel, &part, &element, ier)) {
            cv::roll_back(ier);
            continue;
        }
        if (element == 0) continue;
        if (giihlt(&kModel, &element, &off, ier) ||
            (unshade && gicgra(&kModel, &element, kVisualization, &off, ier, 16)))
            cv::roll_back(ier);
    }
    return host::kOk;
}

// The findings that name the feature, then say what is wrong with it, by kind; the feature is
// named within the part's solid where in_solid says so.
struct FeatureFinding {
    std::string_view lead;
    bool in_solid;
    std::string_view text;
    unsigned marks;
};
constexpr std::array<FeatureFinding, 5> kFeatureFindings{{
    {"/           Primitive : ", true, "/           is of unknown type", kShadeUnknown},
    {"/           Chamfer : ", false, "/           is incorrectly built", kShadeBevel},
    {"/           Bevel : ", false, "/           is incorrectly build", kShadeBevel},
    {"/           Primitive : ", false, "/           is deactivated due to errors", kShadeErroneous},
    {"/           Primitive : ", true, "/           belongs to manually created Design Branch", 0},
}};

// The feature's identifier cut to the 57 columns a finding line has for it, after lead.
int finding_line(cv::Report& r, std::string_view lead, std::size_t column, int context, int feature, int* ier) {
    std::string id(kIdentLen, ' ');
    int length = 0;
    if (gbride(&kModel, &context, &feature, &length, id.data(), ier, id.size())) return host::kFailed;
    return r.add(cv::padded(lead, column - 1) + id.substr(0, 57), ier);
}

int validate(const int* mode_field, const int* col_line, int* ier) {
    int mode = 0;
    std::string field;
    unsigned bits = 0;
    if (cv::field_name(mode_field, &field, ier) || cv::named_integer(field, &mode, ier) || read_bits(&bits, ier))
        return host::kFailed;
    if (mode != 0) {
        int shown = 0;
        if (girmvi(&kModel, &shown, ier) || (shown != kShaded && gicmvi(&kModel, &kShaded, ier)) ||
            gj0rgrp(&kModel, &kMarkGroup, ier))
            return host::kFailed;
    }
    if (reset_parts(mode, ier)) return host::kFailed;

    std::vector<int> chosen;
    int mode_sel = 0;
    Picked picked;
    if (cv::chosen_parts(&chosen, &mode_sel, (bits & kShadeAll) != 0, ier)) return host::kFailed;
    if (mode_sel == 0 && cv::named_integer("STSE_PIL", &picked.list, ier)) return host::kFailed;
    if (bits & kShadeAll) return host::kOk;

    const bool checking = mode == 0;
    bool to_file = false;
    cv::Report r;
    if (checking) {
        to_file = cv::report_file_wanted();
        if (r.open(ier) || r.header("CHECKING REPORT", "/ CHECKING Process executed : ", ier)) return host::kFailed;
    }

    std::vector<int> parts;
    for (int part : chosen) {
        host::Name8 cls, type;
        int free_count = 0, second = 0;
        if (gj0erx(&kModel, &part, cls.data(), type.data(), ier, cls.size(), type.size()) ||
            sh2tfp(&kModel, &part, &free_count, &second, ier))
            return host::kFailed;
        if (free_count >= 1) parts.push_back(part);
    }
    const int n = int(parts.size());
    hulfpdlg::HostList to_validate;
    Validated v;
    int counted = 0, found = 0;
    if (host::new_handle_list(parts, to_validate.out(), ier) ||
        gj7vfpm(&kModel, to_validate.in(), v.statuses.out(), v.findings.out(), v.kinds.out(), &counted, &found, ier) ||
        v.hold(ier))
        return host::kFailed;
    if (checking && r.selected(n, ier)) return host::kFailed;

    Marking marked(ier);
    const int on = 1;
    for (int i = 1; i <= n; ++i) {
        int part = parts[std::size_t(i - 1)];
        int solid = 0, status = 0, features = 0, feature_kinds = 0;
        if (gwrsgr(&kModel, &part, &solid, ier) || host::read_handle(v.statuses.handle(), i, &status, ier))
            return host::kFailed;
        if (std::size_t(i) <= v.part_findings.size()) features = v.part_findings[std::size_t(i - 1)];
        if (std::size_t(i) <= v.part_kinds.size()) feature_kinds = v.part_kinds[std::size_t(i - 1)];
        bool noted = false;
        if ((status != 0 || features != 0) && checking) {
            std::string object, element;
            if (r.add("/", ier) || r.counted("/  Checking of part :", i, n, ier) ||
                cv::object_text(part, &object, ier) || r.add("/       " + object, ier) ||
                cv::element_text(part, kIdentLen, &element, ier) || r.add("/       " + element, ier) ||
                r.add("/", ier) || marked.add(part))
                return host::kFailed;
        }
        if (status == -2) {
            if (checking && (r.add("/       *** Warning *** ", ier) ||
                             r.add("/        --> " + cv::padded(" Part has no geometry", 35), ier)))
                return host::kFailed;
        } else if (status == -1) {
            std::string id;
            if (checking && (r.add("/       *** Warning *** ", ier) ||
                             r.add("/        --> solide of free part is not updated and cannot be updated", ier) ||
                             cv::element_text(solid, kIdentLen, &id, ier) ||
                             r.add("/        --> Solide Id: " + id.substr(0, 54), ier)))
                return host::kFailed;
            if (bits & kShadeNotUpdated) {
                if (gicgra(&kModel, &solid, kVisualization, &on, ier, 16) || giihlt(&kModel, &part, &on, ier) ||
                    marked.add(part))
                    return host::kFailed;
                noted = true;
            }
        } else if (status > 0) {
            if (checking && (r.add("/", ier) || r.add("/        --> " + cv::padded(" solide of free part is not updated", 35), ier)))
                return host::kFailed;
            if (bits & kShadeNotUpdated) {
                if (marked.mark(part, solid)) return host::kFailed;
                noted = true;
            }
            if (bits & kForceUpdate) {
                if (gj7udfp(&kModel, &part, &solid, ier) || giihlt(&kModel, &solid, &on, ier) || marked.add(part))
                    return host::kFailed;
                noted = true;
            }
        }

        std::vector<int> ids, ks;
        if ((features != 0 && host::read_handles(features, ids, ier)) ||
            (feature_kinds != 0 && host::read_handles(feature_kinds, ks, ier)))
            return host::kFailed;
        for (std::size_t j = 0; j < ids.size() && j < ks.size(); ++j) {
            const int feature = ids[j];
            // The finding's line or lines, and the button whose bit marks the part for it.
            unsigned marks = 0;
            int failed = host::kOk;
            const std::size_t kind = std::size_t(ks[j]);
            if (kind < kFeatureFindings.size()) {
                const FeatureFinding& f = kFeatureFindings[kind];
                if (checking)
                    failed = finding_line(r, f.lead, 24, f.in_solid ? solid : 0, feature, ier) ||
                             r.add(f.text, ier);
                marks = f.marks;
            } else {
                switch (ks[j]) {
                    case 5:
                        if (checking) {
                            std::string branch;
                            failed = cv::element_text(feature, kIdentLen, &branch, ier) ||
                                     r.add(cv::padded("/           Branch : ", 20) + branch.substr(0, 57), ier) ||
                                     r.add("/           is a manually created Design Branch", ier);
                        }
                        marks = kShadeBranch;
                        if (!failed && (bits & kDeleteBranch)) {
                            int deleted = 0, spare = 0;
                            failed = gj7rdb(&kModel, &part, &deleted, &spare, ier);
                        }
                        break;
                    case 6:
                        if (checking) failed = r.add("/           Part has no support ", ier);
                        marks = kShadeSupport;
                        if (!failed && (bits & kRepairSupport)) {
                            const int option = 1;
                            failed = cv::free_sh2grc(&kModel, &part, &option, ier);
                        }
                        break;
                    default:
                        break;
                }
            }
            if (failed) return host::kFailed;
            if ((bits & marks) && !noted) {
                if (marked.mark(part, solid)) return host::kFailed;
                noted = true;
            }
        }
    }

    int count = n;
    std::string_view text = " CHECKED PARTS";
    if (checking) {
        if ((to_file && r.write_member("CHKTOOL ", ier)) || cv::replace_column(col_line, r.lines, ier) ||
            marked.to_group())
            return host::kFailed;
    } else {
        text = " SHADED PARTS ";
        if (marked.to_group() || marked.count(&count)) return host::kFailed;
    }
    return cv::show_count(count, text, ier);
}

}  // namespace

extern "C" {

int shhflg(const int* mode, const int* lines) {
    flg_ier = 0;
    if (validate(mode, lines, &flg_ier)) return cv::step_failed(&flg_ier);
    return host::kOk;
}

}  // extern "C"
