// VERIFY: the dittos of a detail, or those of a given scale or a scale other than 1, found and
// highlighted in the current workspace or in every workspace.
#include <cmath>
#include <string>

#include "detlspc/detlspc.h"
#include "detlspc/ditto_walk.h"
#include "detlspc/internal.h"
#include "detlspc/transformations.h"
#include "host/model/internal.h"
#include "host/model/routines.h"
#include "host/model/space_details.h"

using namespace detlspc;

namespace {

namespace hm = host::model;

// A ditto's scale from the nine numbers that begin its matrix: |det| to the power one third, the
// third held in single precision as the host holds it.
double verified_scale(const std::array<double, 12>& a) {
    const double det = a[0] * (a[4] * a[8] - a[5] * a[7]) - a[1] * (a[3] * a[8] - a[5] * a[6]) +
                       a[2] * (a[3] * a[7] - a[4] * a[6]);
    return std::pow(std::fabs(det), double(1.0f / 3.0f));
}

struct VerifyArea {
    bool highlight_shown = false;
    bool detail_space = false;
    int detail = 0;
    std::string detail_name = std::string(16, ' ');
    double scale = 0;
};

enum class Step { kDetail, kScale, kNoSpace, kLeave0, kLeave1 };

void unhighlight(VerifyArea& a) {
    if (!a.highlight_shown) return;
    resvis();
    a.highlight_shown = false;
}

Step verify_menu(VerifyArea& a) {
    const int menu = read_menu_pick();
    const int item = interaction(ci::kItem);
    const bool inside = flag(tw::kInsideDetail);
    if (menu == 2 || menu == 12) {
        set_word(tw::kSub1, item);
        if (!inside) erase_menu(11);
        return Step::kLeave0;
    }
    if (menu == 11) {
        if (!a.detail_space) return Step::kNoSpace;
        a.highlight_shown = false;
        set_word(tw::kSub2, item);
        return Step::kDetail;
    }
    if ((menu >= 3 && menu <= 7) || menu == 9 || menu == 10) return Step::kNoSpace;  // wait for the next pick
    set_word(tw::kMainItem, item);
    if (!inside) erase_menu(11);
    return Step::kLeave1;
}

// A picked ditto: its matrix, or false (message 27).
bool picked_ditto(std::array<double, 12>& matrix, int* ditto) {
    int is = 0, ier = 0;
    decdit(&is);
    *ditto = interaction(ci::kPicked);
    if (!is || d3ttrd(ditto, matrix.data(), &ier)) {
        host_message(27);
        return false;
    }
    return true;
}

Step choose_verified_detail(VerifyArea& a) {
    if (!flag(tw::kInsideDetail)) highlight(11, word(tw::kSub2));
    accepted_classes({cls::kPick, cls::kKeyed, cls::kYes, cls::kMenu, cls::kExit});
    prompt3("MANAGEVE.SELDOALL", "SEL DITTO // YES:ALL DITTOS;");
    oper();
    if (selcla()) return Step::kDetail;
    if (interaction(ci::kKind) == 2) {
        host_message(306);
        return Step::kDetail;
    }
    const int c = interaction(ci::kClass);
    if (c != cls::kMenu) unhighlight(a);
    if (c == cls::kOtherPick) return Step::kDetail;
    if (c == cls::kMenu) return verify_menu(a);
    if (c == cls::kYes) {
        a.detail = 0;
    } else {
        int ditto = 0, ier = 0;
        if (!ditto_pick_in_scope(&ditto)) return Step::kDetail;
        lecdpa(&ditto, &a.detail, &ier);
    }
    const int scope = word(tw::kSub2), extra = 0;
    d3thld(&a.detail, &scope, &extra);
    a.highlight_shown = true;
    a.detail_name.assign(16, ' ');
    if (a.detail) {
        int len = 0;
        lecide(&a.detail, &len, a.detail_name.data(), a.detail_name.size());
        // A detail that is gone keeps no identifier; its dittos still show.
        if (len == 0) {
            int ier = 0;
            const hm::Model* m = hm::current_model(&ier);
            if (m) a.detail_name = hm::detail_name_of(*m, a.detail);
            a.detail_name.resize(16, ' ');
        }
    }
    return Step::kScale;
}

Step choose_verified_scale(VerifyArea& a) {
    static const int zero = 0, one = 1, none = 0, sixteen = 16;
    if (a.detail) {
        const int message = 30220;
        nlserf(kMember.data(), &zero, &message, &none, nullptr, &none, nullptr, &one, &sixteen,
               a.detail_name.data(), kMember.size(), a.detail_name.size());
    } else {
        numbered_message(0, 30221);
    }
    const host::Fixed<32> key2("MANAGEVE.NOONEEND");
    const host::Fixed<80> text2("NO:SCALE NOT 1.0 // YES:END;");
    nlsl2(kMember.data(), key2.data(), text2.data(), text2.data(), kMember.size(), key2.size(), text2.size(),
          text2.size());
    accepted_classes({cls::kPick, cls::kKeyed, cls::kYes, cls::kNo, cls::kMenu, cls::kExit});
    prompt3("MANAGEVE.KEYSCLDO", "KEY SCALE // SEL DITTO;");
    oper();
    if (selcla()) return Step::kScale;
    if (interaction(ci::kKind) == 2) {
        host_message(306);
        return Step::kScale;
    }
    const int c = interaction(ci::kClass);
    if (c == cls::kOtherPick) return Step::kScale;
    double scale = 0;
    if (c == cls::kKeyed && interaction(ci::kKeyedType) != 1) {
        if (interaction(ci::kKeyedType) != 2 || interaction(ci::kKeyedCount) != 1 ||
            !(host::detail_space::comint_real(ci::kKeyedValues) > 0)) {
            numbered_message(0, 30222);
            return Step::kScale;
        }
        scale = host::detail_space::comint_real(ci::kKeyedValues);
    } else if (c == cls::kYes) {
        unhighlight(a);
        a.highlight_shown = false;
        resvis();
        msgnet();
        return Step::kDetail;
    } else if (c == cls::kNo) {
        scale = 0;
    } else if (c == cls::kMenu) {
        return verify_menu(a);
    } else {
        std::array<double, 12> matrix{};
        int ditto = 0;
        if (!picked_ditto(matrix, &ditto)) return Step::kScale;
        scale = verified_scale(matrix);
    }
    msgnet();
    if (scale != 0) {
        const int message = 30223;
        nlserf(kMember.data(), &one, &message, &none, nullptr, &one, &scale, &none, &sixteen, "", kMember.size(), 0);
    } else {
        numbered_message(1, 30225);
    }
    const int scope = word(tw::kSub2);
    if (d3thls(&a.detail, &scope, &scale) == 1) {
        bip();
        a.highlight_shown = false;
    } else {
        a.highlight_shown = true;
    }
    return Step::kScale;
}

Step no_detail_space(VerifyArea& a) {
    numbered_message(0, 30224);
    for (;;) {
        accepted_classes({cls::kMenu, cls::kExit});
        prompt3("DETAIL.SELMENU", "SEL MENU;");
        oper();
        if (selcla() || interaction(ci::kClass) != cls::kMenu) continue;
        const Step s = verify_menu(a);
        if (s != Step::kNoSpace && s != Step::kDetail) return s;
        if (s == Step::kDetail && a.detail_space) return s;
    }
}

}  // namespace

bool detlspc::ditto_pick_in_scope(int* ditto) {
    std::array<double, 12> matrix{};
    if (!picked_ditto(matrix, ditto)) return false;
    if (word(tw::kSub2) == 2) return true;
    int ier = 0, ws = 0;
    const hm::Model* m = hm::current_model(&ier);
    if (rececc(ditto, &ws, &ier) || !m || ws != int(m->g(hm::ges::kWorkspace))) {
        numbered_message(0, 30010);
        return false;
    }
    return true;
}

extern "C" {

int d3tvrf() {
    VerifyArea a;
    if (!flag(tw::kInsideDetail)) {
        show_menu(11);
        set_word(tw::kSub2, 1);
        highlight(11, 1);
    }
    int answer = 0;
    rechds(&answer);
    a.detail_space = answer != 0;
    Step s = a.detail_space ? Step::kDetail : Step::kNoSpace;
    if (a.detail_space) msgnet();
    for (;;) {
        switch (s) {
            case Step::kDetail: s = choose_verified_detail(a); break;
            case Step::kScale: s = choose_verified_scale(a); break;
            case Step::kNoSpace:
                s = a.detail_space ? Step::kDetail : no_detail_space(a);
                break;
            case Step::kLeave0: return 0;
            case Step::kLeave1: return 1;
        }
    }
}

int d3thld(const int* detail, const int* scope, const int*) {
    walk_dittos(*detail, *scope, [](int e, const std::array<double, 12>&) { mdosel(&e); });
    mdogen();
    return 0;
}

int d3thls(const int* detail, const int* scope, const double* scale) {
    resvis();
    const double tol = tolerance(2);
    bool found = false;
    walk_dittos(*detail, *scope, [&](int e, const std::array<double, 12>& matrix) {
        const double s = verified_scale(matrix);
        const bool mark = *scale != 0 ? std::fabs(s - *scale) <= tol : std::fabs(s - 1.0) >= tol;
        if (!mark) return;
        mdosel(&e);
        found = true;
    });
    if (!found) return 1;
    mdogen();
    return 0;
}

}  // extern "C"
