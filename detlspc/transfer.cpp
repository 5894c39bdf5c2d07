// TRANSFER: elements of the current workspace moved into a new or an existing space detail, one
// pick (or the whole workspace) at a time, each transfer pending until the next answer; the
// detail's origin placed absolutely or at a point or offset of the user's.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "detlspc/detlspc.h"
#include "detlspc/internal.h"
#include "host/decl/decl.h"
#include "host/decl/pool.h"
#include "host/dialogue/detail_space_services.h"
#include "host/dialogue/explode_services.h"
#include "host/dialogue/user_programs.h"
#include "host/errors/msgver.h"
#include "host/kernel/matrix_services.h"
#include "host/lists/handle_lists.h"
#include "host/lists/lists.h"
#include "host/mmsession/objects.h"
#include "host/mmsession/references.h"
#include "host/mmsession/screens.h"
#include "host/model/axis_systems.h"
#include "host/model/internal.h"
#include "host/model/pile_reads.h"
#include "host/model/routines.h"
#include "host/model/space_transfers.h"
#include "host/strings/trim.h"

using namespace detlspc;

// Named, so that its helpers cannot meet those of the other commands in a unity batch.
namespace transfer_steps {

namespace hm = host::model;

// Twelve values: the three axis directions at 0 to 2, 3 to 5 and 6 to 8, then the origin at 9 to
// 11. build_matrix relies on this layout.
constexpr std::array<double, 12> kIdentity{1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
// Keyed lengths are in model units here.
constexpr double kLengthFactor = 1.0;
// The comint word beside the picked element that must stay below 80 for a pick to be transferred.
constexpr std::size_t kPickWord = 176;

// State handed from step to step for one run of TRANSFER. pile, replacement and programs are owned
// list handles, 0 when there is none, and go back through free_list. state is 1 while a detail is
// chosen, 2 during placement and 3 during selection; menu_handling uses it to decide where to
// resume.
struct TransferArea {
    int declaration = 0;
    bool replace = false, absolute = true;
    int state = 1;
    int pile = 0, replacement = 0;
    // done means a transfer is pending and NO can undo it. all_offered starts true for each detail
    // chosen and decides what YES means: the whole workspace while it is true, the end of this
    // detail once it is false. all marks a transfer of the whole workspace.
    bool done = false, picked = false, all_offered = false, all = false;
    // special is set by a transfer with an element of type 16 or 17; when the next answer accepts
    // that transfer, the mark moves to special_accepted, so special_refresh still finds it on a
    // change of detail.
    bool special = false, special_accepted = false;
    int continuation = 0, existing = 0;
    int workspace = 0;
    std::string workspace_name;
    int detail = 0;
    std::string detail_name;
    int new_detail = 0;
    std::array<int, hm::kTypeTableWords> types{};
    // build_matrix overwrites both, so they must be read again with read_axes before another
    // matrix is built.
    std::array<double, 12> workspace_axes{}, detail_axes{};
    std::array<double, 3> reference{};
    std::array<double, 12> matrix = kIdentity;
    int programs = 0;     // the user programs found for YES:ALL
    int point = 0;        // the picked reference point
};

enum class Next { kDetail, kPlacement, kReference, kSelection, kLeave };

// The handle is zeroed, so a second call on the same member, as in run() after a cleanup, does
// nothing. An error from gusend is dropped.
void free_list(int& l) {
    int ier = 0;
    if (l) gusend(&l, &ier);
    l = 0;
}

void free_piles(TransferArea& a) {
    free_list(a.pile);
    free_list(a.replacement);
}

// A transfer that moves nothing: its piles go, and so do the user programs found for it, so that
// a later pick does not run them and a later YES:ALL finds them afresh.
void nothing_moved(TransferArea& a) {
    free_piles(a);
    free_list(a.programs);
}

// The elements of a pile; false when it cannot be read.
bool pile_elements(int pile, std::vector<int>& out) {
    out.clear();
    if (!pile) return true;
    for (int i = 1;; ++i) {
        unsigned char w[4] = {};
        int status = 0, ier = 0;
        lecpil(&pile, &i, w, &status, &ier);
        // Status 2 marks the end of the pile; any other nonzero status is a failure, and out then
        // holds the records read before it. Each record is one 4-byte element handle.
        if (status == 2) return true;
        if (status != 0) return false;
        out.push_back(host::handle_of(w));
    }
}

bool in_type_table(const TransferArea& a, int type) {
    if (type < 0 || type >= 32 * hm::kTypeTableWords) return false;
    // One bit per type, highest bit first: type 37 is in word 1 under the mask 0x80000000 >> 5,
    // which is 0x04000000. The range check above keeps other numbers from indexing past the table.
    return (unsigned(a.types[std::size_t(type / 32)]) & (0x80000000u >> (type % 32))) != 0;
}

void text_message(int number, const std::string& text) {
    static const int zero = 0, one = 1, none = 0, sixteen = 16;
    const host::Fixed<16> t(text.substr(0, 16));
    nlserf(kMember.data(), &zero, &number, &none, nullptr, &none, nullptr, &one, &sixteen, t.data(),
           kMember.size(), t.size());
}

void real_message(int number, std::initializer_list<double> values) {
    static const int zero = 0, none = 0;
    const std::vector<double> v(values);
    const int n = int(v.size());
    nlserf(kMember.data(), &zero, &number, &none, nullptr, &n, v.data(), &none, &none, "", kMember.size(), 0);
}

void prompt2(std::string_view key, std::string_view text) {
    const host::Fixed<32> k(key);
    const host::Fixed<80> t(text);
    nlsl2(kMember.data(), k.data(), t.data(), t.data(), kMember.size(), k.size(), t.size(), t.size());
}

// The special-type refresh after a change of detail (both flags cleared).
void special_refresh(TransferArea& a) {
    if (!a.special && !a.special_accepted) return;
    static const int two = 2;
    if (const int code = dtsotm(&a.new_detail, &two)) {
        numbered_message(0, 30282);
        host_message(code);
    }
    a.special = a.special_accepted = false;
}

// A failure that gives the pending work back; the selection starts again.
Next cleanup(TransferArea& a) {
    detdeb();
    // refus goes back to the last akkept. selection() accepts before it starts a new transfer, so
    // the failed one is undone and the earlier ones stay.
    refus();
    d3treg();
    resvis();
    a.picked = false;
    free_list(a.programs);
    free_piles(a);
    return Next::kSelection;
}

void user_program_error(int code) {
    static const int zero = 0;
    uaperf(&code, &zero);
}

// A menu pick: menus 18 and 5 change the placement mode, any other one ends TRANSFER.
Next menu_handling(TransferArea& a, Next resume) {
    msgnet();
    static const int zero = 0;
    msgcla(&zero);
    // At the selection the pending transfer has been accepted by now, so its pile is no longer
    // needed for an undo.
    free_piles(a);
    const int menu = interaction(ci::kMenu), item = interaction(ci::kItem);
    if (menu == 18) {
        a.absolute = item == 1;
        highlight(18, item);
        // The other mode needs a different matrix, so placement runs again and reads the axes
        // afresh; while a detail is still being chosen there is nothing to rebuild.
        return a.state == 1 ? Next::kDetail : Next::kPlacement;
    }
    if (menu == 5 && a.declaration) {
        a.replace = item == 1;
        highlight(5, item);
        return a.state == 1 ? Next::kDetail : resume;
    }
    set_word(tw::kMainItem, item);
    erase_menu(18);
    if (a.declaration) erase_menu(5);
    detdeb();
    resvis();
    // Makes permanent what is still pending, such as a transfer of the whole workspace made just
    // before the next detail was asked for.
    akkept();
    special_refresh(a);
    return Next::kLeave;
}

Next choose_detail(TransferArea& a) {
    a.state = 1;
    int ier = 0;
    const hm::Model* m = hm::current_model(&ier);
    a.workspace = m ? int(m->g(hm::ges::kWorkspace)) : 0;
    char id[16];
    std::memset(id, ' ', sizeof id);
    int len = 0;
    lecide(&a.workspace, &len, id, sizeof id);
    a.workspace_name = len > 0 ? std::string(id, std::size_t(len)) : m ? hm::detail_name_of(*m, a.workspace) : "";
    a.detail_name.assign(16, ' ');
    resvis();
    a.all_offered = true;
    a.picked = false;
    // Must come before new_detail is replaced further down, since the refresh works on the detail
    // that was just filled.
    special_refresh(a);
    a.done = false;
    int detail = 0, existing = 0;
    char name[16];
    const int r = d3tcdt(&a.continuation, &detail, name, &existing, sizeof name);
    // Answer 2 backs out of the choice: refus takes back a transfer still pending, and since
    // detail and matrix hold the earlier choice the selection can go on with them.
    if (r == 2) {
        refus();
        resvis();
        d3treg();
        a.continuation = 0;
        return Next::kSelection;
    }
    if (r == 1) return menu_handling(a, Next::kDetail);
    a.detail = a.new_detail = detail;
    a.existing = existing;
    a.detail_name = std::string(host::rtrim({name, sizeof name}));
    msgnet();
    text_message(30272, a.workspace_name);
    text_message(30273, a.detail_name);
    return Next::kPlacement;
}

// The 12 values of the axis element a workspace works in (the identity for the model's own).
bool read_axes(int workspace, std::array<double, 12>& axes) {
    axes = kIdentity;
    int axis = 0, ier = 0;
    if (d2rere(&workspace, &axis, &ier)) {
        static const int number = 766;
        msgver("D3TTRF  ", "ERREUR ADRES1;", &workspace, &number, 8, 14);
        return false;
    }
    // Without an axis element the identity set above stands. Otherwise the element must have at
    // least 12 data words, in the layout of kIdentity; fewer is reported and ends TRANSFER through
    // placement().
    if (axis == 0) return true;
    static const int data_block = 2, number = 766;
    int index = 0, size = 0;
    if (!adres1(&axis, &data_block, &index, &size) || size < 12) {
        msgver("D3TTRF  ", "ERREUR ADRES1;", &axis, &number, 8, 14);
        return false;
    }
    const auto w = hm::data_words(index, 12);
    if (w.size() < 12) {
        msgver("D3TTRF  ", "ERREUR ADRES1;", &axis, &number, 8, 14);
        return false;
    }
    for (std::size_t k = 0; k < 12; ++k) axes[k] = hm::get_real(w[k]);
    return true;
}

// Builds the matrix that d3tmul receives for the moved elements. With both axes the identity and a
// picked point (100, 200, 300), the workspace origin is that point, so the matrix is a shift by
// (-100, -200, -300) and the point lands on the detail's origin.
void build_matrix(TransferArea& a) {
    auto& w = a.workspace_axes;
    std::array<double, 12> e = kIdentity, f{};
    for (std::size_t k = 0; k < 3; ++k) e[9 + k] = -w[9 + k];
    std::array<double, 12> linear = w;
    // The directions go through inmat3 without their origin, because e already carries the origin
    // negated; left in, it would count twice.
    linear[9] = linear[10] = linear[11] = 0;
    inmat3(linear.data(), f.data());
    fmat4(e.data(), f.data(), w.data());
    auto& d = a.detail_axes;
    const auto& r = a.reference;
    std::array<double, 3> t{};
    // The reference is measured along the detail's own axes: with a first axis of (0, 1, 0) and a
    // reference of (-10, 0, 0), the detail's origin moves by (0, -10, 0).
    for (std::size_t i = 0; i < 3; ++i) t[i] = d[i] * r[0] + d[3 + i] * r[1] + d[6 + i] * r[2] + d[9 + i];
    std::copy(t.begin(), t.end(), d.begin() + 9);
    fmat4(w.data(), d.data(), a.matrix.data());
}

Next placement(TransferArea& a) {
    a.matrix = kIdentity;
    // Both are read on every pass because build_matrix leaves them changed. If either fails,
    // read_axes has reported it and TRANSFER ends.
    if (!read_axes(a.workspace, a.workspace_axes) || !read_axes(a.detail, a.detail_axes)) return Next::kLeave;
    a.state = 2;
    if (!a.absolute) return Next::kReference;
    a.reference = {};
    build_matrix(a);
    return Next::kSelection;
}

// Asks until an answer fixes the reference or leads elsewhere. An unusable answer goes round the
// loop with the axes untouched, so build_matrix runs at most once per call.
Next reference_step(TransferArea& a) {
    for (;;) {
        accepted_classes({cls::kPick, cls::kKeyed, cls::kYes, cls::kNo, cls::kMenu, cls::kExit});
        prompt3("TRANSFER.SLPTKEYX", "SEL PT // KEY DX,DY,DZ;");
        prompt2("TRANSFER.NOTRANSL", "YES:NO TRANSLATION;");
        oper();
        if (selcla()) continue;
        const int c = interaction(ci::kClass), type = interaction(ci::kKeyedType);
        if (c == cls::kKeyed && type == 2) {
            if (interaction(ci::kKeyedCount) != 3) continue;
            std::array<double, 3> v{};
            for (std::size_t k = 0; k < 3; ++k)
                v[k] = host::detail_space::comint_real(ci::kKeyedValues + 8 * k) * kLengthFactor;
            const double norm = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
            int ier = 0;
            const hm::Model* m = hm::current_model(&ier);
            const double small = m ? m->gr(hm::ges::kTolerances + 1) : 0.0;
            const double big = m ? m->gr(hm::ges::kTolerances + 2) : 0.0;
            // The finite test is needed for a NaN, which would pass both comparisons. Without a
            // model both limits are 0, so a nonzero offset is refused.
            if (!std::isfinite(norm) || norm > big || norm < small) {
                host_message(256);
                continue;
            }
            real_message(30276, {v[0] / kLengthFactor, v[1] / kLengthFactor});
            real_message(30277, {v[2] / kLengthFactor});
            // The offset names the place in the workspace that is to become the detail's origin,
            // so it is negated: 10,0,0 keyed with identity axes gives a shift by -10 in x.
            a.reference = {-v[0], -v[1], -v[2]};
            build_matrix(a);
            return Next::kSelection;
        }
        if (c == cls::kKeyed && type != 1) continue;
        if (c == cls::kPick || c == cls::kKeyed) {
            int answer = 0;
            double p[3] = {0, 0, 0};
            decpt(&answer, p);
            if (!answer) {
                bip();
                continue;
            }
            a.point = interaction(ci::kPicked);
            // The picked point replaces the workspace origin, while the directions stay; the
            // reference is zero since the shift is already in the axes.
            std::copy(p, p + 3, a.workspace_axes.begin() + 9);
            real_message(30274, {p[0], p[1]});
            real_message(30275, {p[2]});
            a.reference = {};
            build_matrix(a);
            return Next::kSelection;
        }
        if (c == cls::kYes) {
            a.reference = {};
            build_matrix(a);
            return Next::kSelection;
        }
        if (c == cls::kNo) {
            a.state = 1;
            return Next::kDetail;
        }
        if (c == cls::kMenu) return menu_handling(a, Next::kReference);
    }
}

// The user programs of the workspace told of the transfer before YES:ALL; false after a failure
// (reported).
bool programs_before(TransferArea& a) {
    // The comma in these returns reports the code first and then yields false. After a failure the
    // list found stays in a.programs, and the caller's cleanup() frees it.
    int ier = 0, ws = 0;
    if (giurec(&a.workspace, &ws, &ier) || uaplid(&ws, &a.programs, &ier)) return user_program_error(ier), false;
    int size = 0, count = 0;
    if (gusinf(&a.programs, &size, &count, &ier)) return user_program_error(ier), false;
    // An empty list is dropped, so programs_after sees 0 and skips its part.
    if (count == 0) {
        free_list(a.programs);
        return true;
    }
    int context = 0, detail = 0;
    giunum(&context);
    if (giurec(&a.detail, &detail, &ier)) return user_program_error(ier), false;
    if (a.new_detail) {
        int made = 0;
        if (giurec(&a.new_detail, &made, &ier)) return user_program_error(ier), false;
    }
    static const int ten = 10;
    if (uapwdc(&a.programs, &ws, &detail, &ier) || uapexe(&a.programs, "DET_TR_BEF", &ten, &ier, 10))
        return user_program_error(ier), false;
    int back = 0;
    if (giucnz(&ws, &back, &ier) || giucnz(&detail, &back, &ier)) return user_program_error(ier), false;
    return true;
}

bool programs_after(TransferArea& a) {
    if (!a.programs) return true;
    int ier = 0, ws = 0;
    static const int ten = 10, bytes = 96;
    // The chain stops at the first failure, so ier is that call's code; 96 is the size of the
    // twelve 8-byte values of the matrix. The list is freed before ok is tested, so it goes on
    // success and failure alike, and free_list keeps its own ier, leaving this one intact.
    const bool ok = giurec(&a.workspace, &ws, &ier) == 0 && uapwdj(&a.programs, &ws, &ier) == 0 &&
                    uapwdx(&a.programs, a.matrix.data(), &bytes, &ier) == 0 &&
                    uapexe(&a.programs, "DET_TR_AFT", &ten, &ier, 10) == 0;
    free_list(a.programs);
    if (!ok) return user_program_error(ier), false;
    int back = 0;
    if (giucnz(&ws, &back, &ier) || giucnz(&a.detail, &back, &ier) ||
        (a.new_detail && giucnz(&a.new_detail, &back, &ier)))
        return user_program_error(ier), false;
    return true;
}

// Whether the marked elements are to be confirmed before they go.
bool needs_confirmation(const TransferArea& a, const std::vector<int>& elems) {
    // A lone element or the whole workspace goes without a question; several elements that did not
    // come from a single pick need one.
    if (elems.size() == 1 || a.all) return false;
    if (!a.picked) return true;
    int apart = 0;
    for (const int e : elems) {
        int selectable = 0, type = 0, form = 0;
        lelsel(&e, &selectable);
        lectyp(&e, &type, &form);
        if (selectable && !in_type_table(a, type)) ++apart;
    }
    // A pick that brings further elements with it is confirmed when two or more are selectable and
    // of a type outside the table. Of three selectable elements, one with a type in the table
    // leaves two apart, so the user is asked.
    return apart >= 2;
}

enum class Confirm { kYes, kNo, kMenu };

Confirm confirm(const std::vector<int>& elems) {
    for (const int e : elems) mdosel(&e);
    mdogen();
    for (;;) {
        accepted_classes({cls::kYes, cls::kNo, cls::kMenu, cls::kExit});
        prompt3("TRANSFER.YESCONFT", "YES:CONFIRM TRANSFER;");
        oper();
        const int again = selcla();
        for (const int e : elems) mdosel(&e);
        mdogen();
        if (again) continue;
        switch (interaction(ci::kClass)) {
            case cls::kYes: return Confirm::kYes;
            case cls::kNo: return Confirm::kNo;
            case cls::kMenu: return Confirm::kMenu;
            default: break;
        }
    }
}

Next transfer(TransferArea& a) {
    static const int four = 4;
    int ier = 0;
    // A record of 4 bytes holds one element handle. The second pile is made when elements are to
    // be replaced; if that fails, cleanup() frees the first one too. Code -75 is passed over
    // without the message.
    if (inipil(&four, &a.pile, &ier) || (a.replace && inipil(&four, &a.replacement, &ier))) {
        if (ier != -75) numbered_message(0, 30001);
        return cleanup(a);
    }
    int count = 0, count2 = 0, status = 0;
    const int replace = a.replace;
    d3tcet(&a.detail, &a.pile, &a.replacement, &count, &count2, &replace, &status, &ier);
    if (status == 3) {
        numbered_message(0, 30281);
        nothing_moved(a);
        return Next::kSelection;
    }
    if (status == 1) {
        if (ier != -75) numbered_message(0, 30001);
        return cleanup(a);
    }
    if (status != 0) {
        host_message(ier);
        return cleanup(a);
    }
    if (count < 1) {
        numbered_message(0, 30280);
        nothing_moved(a);
        return Next::kSelection;
    }
    std::vector<int> elems;
    if (!pile_elements(a.pile, elems)) {
        numbered_message(0, 30001);
        return cleanup(a);
    }
    if (needs_confirmation(a, elems)) {
        const Confirm c = confirm(elems);
        if (c == Confirm::kNo) {
            nothing_moved(a);
            return Next::kSelection;
        }
        if (c == Confirm::kMenu) return menu_handling(a, Next::kSelection);
    }
    // Read before the move, which erases the elements from the workspace.
    bool special = false;
    for (const int e : elems) {
        int type = 0, form = 0;
        lectyp(&e, &type, &form);
        special = special || type == 16 || type == 17;
    }
    hm::Model* m = hm::current_model(&ier);
    // The current kSet value is noted here and put back once the move and the refresh are through,
    // so that the transfer leaves it as it was.
    const std::int64_t saved = m ? m->g(hm::ges::kSet) : 0;
    if (d3tmul(&a.detail, &a.pile, a.matrix.data(), &replace, &a.programs, &ier)) {
        numbered_message(0, 30282);
        host_message(ier);
        return cleanup(a);
    }
    // The programs run after the move, so a failure here undoes the move as well, through refus in
    // cleanup().
    if (!programs_after(a)) return cleanup(a);
    msgid();
    d3treg();
    for (const int e : elems) mdodtt(&e);
    if (special) a.special = true;
    mdogen();
    if (a.special && dtsot0(&ier)) {
        host_message(ier);
        return cleanup(a);
    }
    if (m) m->set_g(hm::ges::kSet, saved);
    // From here the transfer is pending: no akkept is made, so NO can still take it back. The pile
    // is kept for that, to redraw its elements.
    a.picked = true;
    numbered_message(0, 30279);
    a.done = true;
    if (a.all) {
        a.continuation = 1;
        return Next::kDetail;
    }
    return Next::kSelection;
}

Next selection(TransferArea& a) {
    for (;;) {
        detdeb();
        nettoy();
        a.state = 3;
        prompt2("TRANSFER.WSPMULSL", "WSP MULTI-SEL;");
        // YES has three roles: it ends the work on this detail after a transfer, is not accepted
        // for an existing detail, and takes the whole workspace for a new one.
        if (a.picked) {
            accepted_classes({cls::kPick, cls::kKeyed, cls::kYes, cls::kNo, cls::kMenu, cls::kExit});
            prompt3("TRANSFER.SLELEEND", "SEL ELEM // YES:END;");
        } else if (a.existing) {
            accepted_classes({cls::kPick, cls::kKeyed, cls::kNo, cls::kMenu, cls::kExit});
            prompt3("TRANSFER.SELELEM", "SEL ELEM;");
        } else {
            accepted_classes({cls::kPick, cls::kKeyed, cls::kYes, cls::kNo, cls::kMenu, cls::kExit});
            prompt3("TRANSFER.SLELEALL", "SEL ELEM // YES:ALL;");
        }
        oper();
        if (selcl1()) continue;
        // Refused before the accept below, so a pending transfer can still be undone with NO.
        if (interaction(ci::kKind) == 2) {
            host_message(306);
            continue;
        }
        const int c = interaction(ci::kClass), type = interaction(ci::kKeyedType);
        if (!a.absolute && !a.picked && a.point) {
            mbures(&a.point);
            a.point = 0;
        }
        // Any answer but NO accepts the pending transfer, even a pick that is refused further
        // down. akkept sets the mark to which a later refus returns, and the old pile can go.
        // picked is tested for all_offered before it is cleared: after an accepted transfer YES
        // means the end.
        if (c != cls::kNo) {
            akkept();
            free_piles(a);
            if (a.picked && a.all_offered) a.all_offered = false;
            a.picked = false;
            if (a.special) {
                a.special_accepted = true;
                a.special = false;
            }
            a.done = false;
        }
        switch (c) {
            case cls::kOtherPick:
            case cls::kExit: continue;
            case cls::kPick:
            case cls::kKeyed:
                if (c == cls::kPick || type == 1) {
                    if (host::detail_space::comint_int(kPickWord) >= 80) {
                        host_message(27);
                        continue;
                    }
                    // Set before transfer() runs, because needs_confirmation tells a single pick
                    // from a multi-selection by it.
                    a.picked = true;
                    a.all = false;
                    const int e = interaction(ci::kPicked);
                    d3tfam(&e);
                } else if (type == 5) {
                    a.all = false;
                    d3tfag();
                } else {
                    host_message(256);
                    continue;
                }
                break;
            case cls::kYes:
                // Work has gone into this detail already, and the akkept above has settled the
                // last of it, so YES returns to the choice of a detail.
                if (!a.all_offered) {
                    resvis();
                    return Next::kDetail;
                }
                a.all = true;
                d3tall();
                // The programs run before the move; if they fail, cleanup() takes the model back
                // to the akkept above and the selection starts again.
                if (!programs_before(a)) {
                    cleanup(a);
                    continue;
                }
                break;
            case cls::kNo: {
                if (!a.done) {
                    // Back to the reference through the placement: the axes are read afresh,
                    // so that a point picked before does not stay in them.
                    if (!a.absolute) return Next::kPlacement;
                    a.state = 1;
                    return Next::kDetail;
                }
                // Undoes the pending transfer. The elements are read from the pile before it is
                // freed, and refus returns to the akkept made by the answer that started the
                // transfer, so earlier transfers stay.
                std::vector<int> elems;
                pile_elements(a.pile, elems);
                for (const int e : elems) mdodtt(&e);
                mdogen();
                free_piles(a);
                refus();
                d3treg();
                int ier = 0;
                if (a.special && dtsot0(&ier)) {
                    host_message(ier);
                    cleanup(a);
                }
                a.done = false;
                // For a new detail, taking back the first transfer brings YES:ALL back into the
                // prompt; after a later one picked stays true and the prompt keeps YES:END.
                if (a.all_offered) a.picked = false;
                continue;
            }
            case cls::kMenu: {
                const Next n = menu_handling(a, Next::kSelection);
                if (n != Next::kSelection) return n;
                continue;
            }
            default: continue;
        }
        const Next n = transfer(a);
        if (n != Next::kSelection) return n;
    }
}

// A keyed text with its character at `star` blanked when it is "*", cleaned of blanks.
std::string keyed_text(std::size_t star) {
    // The text is edited in place within comint. star counts from 1 and is one past the permitted
    // length: 17 for a name of 16 characters, 49 for a comment of 48. Leading blanks are dropped
    // too, so blank input gives an empty string.
    char* text = reinterpret_cast<char*>(comint) + ci::kText;
    if (star <= ci::kMaxText && text[star - 1] == '*') text[star - 1] = ' ';
    int len = std::clamp(interaction(ci::kTextLength), 0, int(ci::kMaxText));
    char buffer[ci::kMaxText];
    std::memset(buffer, ' ', sizeof buffer);
    std::memcpy(buffer, text, std::size_t(len));
    crcsup(buffer, &len, sizeof buffer);
    const std::string s(buffer, std::size_t(std::max(len, 0)));
    const auto first = s.find_first_not_of(' ');
    return first == std::string::npos ? std::string() : s.substr(first);
}

int read_declaration(int* value);
int choose_or_create(const int* continuation, int* detail, char* name, int* existing, std::size_t name_len);
int run();

}  // namespace transfer_steps

extern "C" {

int d3tkdg(int* value) { return transfer_steps::read_declaration(value); }
int d3tcdt(const int* continuation, int* detail, char* name, int* existing, std::size_t name_len) {
    return transfer_steps::choose_or_create(continuation, detail, name, existing, name_len);
}
int d3ttrf() { return transfer_steps::run(); }

}  // extern "C"

namespace transfer_steps {

int read_declaration(int* value) {
    static bool read = false;
    static int kept = 0, error = 0;
    // The setting is read once per process. read is set before the attempt, so a failure is not
    // retried and counts as 0, which keeps menu 5 off.
    if (!read) {
        read = true;
        static const host::Fixed<27> root("VELKA");
        static const host::Fixed<64> key("VELKA.DETAIL3D.TRANSFER.REPLACE");
        int loaded = 0, ier = 0;
        dclple(root.data(), &loaded, &ier, root.size());
        if (!loaded && ier == 0) dcload(root.data(), &ier, root.size());
        std::int32_t v = 0;
        if (ier == 0) {
            static const int keylen = 31, logical = 92;
            int len = 0, rc = 0;
            dclquv(root.data(), key.data(), &keylen, &logical, &v, &len, &rc, root.size(), key.size(), sizeof v);
            ier = rc;
        }
        error = ier;
        kept = error == 0 && v != 0 ? 1 : 0;
    }
    *value = kept;
    return 0;
}

// Steps through offering, naming, commenting, confirming and creating a detail. Returns 0 with the
// detail set, 1 when a menu pick waits for the caller to handle, and 2 to go back to the
// selection. name is padded with blanks and has no terminator. The list is freed on every way out.
int choose_or_create(const int* continuation, int* detail, char* name, int* existing, std::size_t name_len) {
    *detail = 0;
    std::memset(name, ' ', name_len);
    int list = 0, count = 0, ier = 0;
    const auto menu_wait = [&] {
        await_menu_pick();
        visuin();
        detrvp();
        free_list(list);
        return 1;
    };
    static const host::Fixed<8> application("D_TRANSF");
    static const int kind_transfer = 3;
    if (d3talc1(application.data(), &kind_transfer, &list, &count, &ier, application.size())) {
        list = 0;
        host_message(36);
        return menu_wait();
    }
    const bool listed = count > 0;
    int kind = 1;
    const bool start_answer = flag(tw::kStartAnswer);
    bool kinds_shown = false;
    std::string new_name, comment;
    // With nothing to offer, the dialogue starts at the name, and NO is not accepted there because
    // there is no offer to return to.
    enum class Step { kOffer, kName, kComment, kConfirm, kCreate, kEnd } step = listed ? Step::kOffer : Step::kName;
    if (!listed) numbered_message(0, 30270);
    const auto show_kinds = [&] {
        if (start_answer && !kinds_shown) {
            show_menu(14);
            highlight(14, 1);
            kind = 1;
            kinds_shown = true;
        }
    };
    const auto erase_kinds = [&] {
        if (kinds_shown) erase_menu(14);
        kinds_shown = false;
    };
    // A menu pick within the creation: menu 14 sets the kind and resumes, another one ends.
    const auto creation_menu = [&](Step resume) -> std::optional<Step> {
        static const int zero = 0;
        msgcla(&zero);
        // Menu 14 counts while it is shown: a pick in it changes the kind and the same step asks
        // again. The empty result tells the caller to end through the menu.
        if (interaction(ci::kMenu) == 14 && kinds_shown) {
            kind = interaction(ci::kItem);
            highlight(14, kind);
            return resume;
        }
        return std::nullopt;
    };
    const auto end_through_menu = [&] {
        erase_kinds();
        visuin();
        detrvp();
        resvis();
        free_list(list);
        return 1;
    };
    const Step back = listed ? Step::kOffer : Step::kName;
    for (;;) {
        switch (step) {
            case Step::kOffer: {
                erase_kinds();
                int entry = 0, status = 0;
                char keyed[16];
                d3tho2(&list, continuation, keyed, &entry, &status, sizeof keyed);
                if (status == 2) {
                    // A name keyed at the offer must pass the same check as one of the name step.
                    new_name = std::string(host::rtrim({keyed, sizeof keyed}));
                    const int len = int(new_name.size()), zero = 0, detail_type = 37;
                    int code = 0, used_by = 0;
                    veride(keyed, &len, &zero, &detail_type, &code, &used_by, sizeof keyed);
                    if (code != 0) {
                        host_message(code);
                        break;
                    }
                    show_kinds();
                    step = Step::kComment;
                    break;
                }
                if (status == 1) {
                    visuin();
                    detrvp();
                    resvis();
                    free_list(list);
                    return 1;
                }
                if (status == 3) {
                    static const int zero = 0;
                    msgcla(&zero);
                    free_list(list);
                    return 2;
                }
                visuin();
                detrvp();
                hm::DetailListItem it{};
                if (gusrea(&list, &entry, &it, &ier)) {
                    host_message(ier);
                    return menu_wait();
                }
                *detail = it.element;
                std::memcpy(name, it.name, std::min(name_len, sizeof it.name));
                step = Step::kEnd;
                break;
            }
            case Step::kName: {
                show_kinds();
                static const int seventeen = 17;
                msgkey(&seventeen);
                if (listed)
                    accepted_classes({cls::kKeyed, cls::kNo, cls::kMenu, cls::kExit});
                else
                    accepted_classes({cls::kKeyed, cls::kMenu, cls::kExit});
                prompt3("TRANSFER.KEYNWNAM", "KEY NEW DETAIL NAME;");
                oper();
                if (selcla()) break;
                const int c = interaction(ci::kClass);
                if (c == cls::kNo) {
                    step = back;
                    break;
                }
                if (c == cls::kMenu) {
                    if (const auto s = creation_menu(Step::kName)) break;
                    return end_through_menu();
                }
                if (c != cls::kKeyed) break;
                const std::string text = keyed_text(17);
                const host::Fixed<ci::kMaxText> padded(text.substr(0, ci::kMaxText));
                const int len = int(text.size()), zero = 0, detail_type = 37;
                int code = 0, used_by = 0;
                veride(padded.data(), &len, &zero, &detail_type, &code, &used_by, padded.size());
                // An empty text is refused even when veride has no complaint; it then has no code
                // of its own, so 256 is shown.
                if (code != 0 || text.empty()) {
                    host_message(code ? code : 256);
                    break;
                }
                new_name = text.substr(0, 16);
                step = Step::kComment;
                break;
            }
            case Step::kComment: {
                static const int forty_nine = 49;
                msgkey(&forty_nine);
                accepted_classes({cls::kKeyed, cls::kYes, cls::kNo, cls::kMenu, cls::kExit});
                prompt3("TRANSFER.KEYCMCON", "KEY COMMENT // YES:CONTINUE;");
                oper();
                if (selcla()) break;
                const int c = interaction(ci::kClass);
                if (c == cls::kYes) {
                    comment.clear();
                    step = Step::kConfirm;
                } else if (c == cls::kNo) {
                    step = back;
                } else if (c == cls::kMenu) {
                    if (!creation_menu(Step::kComment)) return end_through_menu();
                } else if (c == cls::kKeyed) {
                    // Keyed type 4 counts as an empty comment. A text that is too long is refused,
                    // not cut: 49 characters left after the cleaning ask for the comment again.
                    const std::string text = interaction(ci::kKeyedType) == 4 ? std::string() : keyed_text(49);
                    if (text.size() > 48) {
                        numbered_message(0, 30140);
                        break;
                    }
                    comment = text;
                    step = Step::kConfirm;
                }
                break;
            }
            case Step::kConfirm: {
                accepted_classes({cls::kYes, cls::kNo, cls::kMenu, cls::kExit});
                prompt3("TRANSFER.YSCONFCR", "YES:CONFIRM CREATION;");
                oper();
                if (selcla()) break;
                const int c = interaction(ci::kClass);
                if (c == cls::kYes) step = Step::kCreate;
                if (c == cls::kNo) step = back;
                if (c == cls::kMenu && !creation_menu(Step::kConfirm)) return end_through_menu();
                break;
            }
            case Step::kCreate: {
                // Amounts passed to place() before anything is created, so a refusal needs no
                // undo. A kind other than 1 with a comment asks for 18 + 16 = 34 and 45 + 28 + 7 =
                // 80.
                int s1 = 18, s2 = 45, r1 = 0, r2 = 0, err = 0;
                if (kind != 1) {
                    s1 += 16;
                    s2 += 28;
                }
                if (!comment.empty()) s2 += 7;
                if (place(&s1, &s2, &r1, &r2, &err)) {
                    host_message(err);
                    erase_kinds();
                    return menu_wait();
                }
                int mier = 0;
                const hm::Model* m = hm::current_model(&mier);
                const int space = m ? int(m->g(hm::ges::kWorkspace)) : 0;
                // Noted before d3tcrt, which makes the new detail the current workspace; the way
                // back further down needs the old one.
                set_word(tw::kPreviousSpace, space);
                const bool inside = flag(tw::kInsideDetail);
                const host::Fixed<16> n(new_name);
                const host::Fixed<48> c(comment);
                const int len = int(new_name.size());
                int made = 0;
                if (d3tcrt(n.data(), &len, c.data(), &kind, &made, &ier, n.size(), c.size())) {
                    numbered_message(0, 30271);
                    erase_kinds();
                    return menu_wait();
                }
                // Accepts the creation by itself, so undoing the first transfer with NO does not
                // take the new detail away. The model is then fetched again, and its workspace is
                // now the new detail.
                akkept();
                m = hm::current_model(&mier);
                *detail = m ? int(m->g(hm::ges::kWorkspace)) : made;
                if (!inside) {
                    dtlmas();
                } else {
                    // When the user was working inside a detail, d3trec is given the workspace
                    // noted before the creation, and the flag is set again once that has worked.
                    const int previous = word(tw::kPreviousSpace);
                    d3trec(&previous, &ier);
                    d3tltd();
                    if (vifirp(&ier)) {
                        dtlmas();
                        numbered_message(0, 30271);
                        erase_kinds();
                        return menu_wait();
                    }
                    set_flag(tw::kInsideDetail, true);
                }
                akkept();
                erase_kinds();
                std::memcpy(name, n.data(), std::min(name_len, n.size()));
                step = Step::kEnd;
                break;
            }
            case Step::kEnd: {
                // The list is still passed to d3tnpd here, so it must not be freed earlier.
                d3tnpd(detail, &list, existing);
                static const int zero = 0;
                msgcla(&zero);
                free_list(list);
                return 0;
            }
        }
    }
}

int run() {
    TransferArea a;
    // The type table must be there before the first pick, since needs_confirmation looks types up
    // in it.
    viifty(a.types.data());
    d3tkdg(&a.declaration);
    if (a.declaration) {
        show_menu(5);
        show_menu(18);
        // Item 2 of menu 5 and item 1 of menu 18 match the starting values: no replacement,
        // absolute placement.
        highlight(5, 2);
        highlight(18, 1);
    } else {
        show_menu(18);
        highlight(18, 1);
    }
    a.absolute = true;
    int err = 0;
    if (uapini(&err)) user_program_error(err);
    a.state = 1;
    Next next = Next::kDetail;
    while (next != Next::kLeave) {
        switch (next) {
            case Next::kDetail: next = choose_detail(a); break;
            case Next::kPlacement: next = placement(a); break;
            case Next::kReference: next = reference_step(a); break;
            case Next::kSelection: next = selection(a); break;
            case Next::kLeave: break;
        }
    }
    free_list(a.programs);
    free_piles(a);
    return 0;
}

}  // namespace transfer_steps
