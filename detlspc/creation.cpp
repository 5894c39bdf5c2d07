// CREATE: a new, empty space detail named, commented and opened, or undone with NO; CHANGE: an
// existing detail opened in place of the current space, the main menu following it.
#include <algorithm>
#include <cstring>
#include <string>

#include "detlspc/detlspc.h"
#include "detlspc/internal.h"
#include "host/capture/recorder.h"
#include "host/dialogue/detail_space_services.h"
#include "host/lists/lists.h"
#include "host/mmsession/view_resets.h"
#include "host/model/internal.h"
#include "host/strings/trim.h"

using namespace detlspc;

namespace {

namespace hm = host::model;

// State of one CREATE command: step 1 asks the name, step 2 the comment. It is local to d3tcre, so
// nothing carries over to the next command.
struct CreateArea {
    int step = 1;
    int kind = 1;
    std::string name, comment;
    // True when the creation started outside any detail; undo_creation uses it to choose which
    // space to return to.
    bool model_space_memory = false;
    // Both are set by a successful creation. The first offers NO at the next name prompt only; the
    // second lasts until an answer either confirms the detail or undoes it.
    bool undo_allowed = false, created_pending = false;
    bool fresh = true;  // the message area is cleared when the name step is entered anew
};

enum class CreateNext { kStay, kName, kComment, kEnd };

// Gives 0 when there is no current model.
int current_space() {
    int ier = 0;
    const hm::Model* m = hm::current_model(&ier);
    return m ? int(m->g(hm::ges::kWorkspace)) : 0;
}

bool start_answer() { return flag(tw::kStartAnswer); }

// The keyed text, its character at `star` (17 or 49) turned blank when it is "*", stripped.
std::string keyed_text(std::size_t star) {
    // The text is edited in place in the interaction area. `star` counts from 1, so 17 is the
    // character just after a 16-character name and 49 the one just after a 48-character comment.
    char* text = reinterpret_cast<char*>(comint) + ci::kText;
    if (star <= ci::kMaxText && text[star - 1] == '*') text[star - 1] = ' ';
    // The length comes from the interaction area and is held to the buffer before it is used as a
    // size.
    int len = std::clamp(interaction(ci::kTextLength), 0, int(ci::kMaxText));
    crcsup(text, &len, std::size_t(len));
    std::string s(text, std::size_t(std::max(len, 0)));
    // Leading blanks go too, and a text of blanks alone becomes an empty string.
    const auto first = s.find_first_not_of(' ');
    return first == std::string::npos ? std::string() : s.substr(first);
}

// Menu 14 changes the kind and returns to the step that was being asked, so a name already keyed
// is not lost. Menus 1 and 8 end the command; any other pick asks the name afresh.
CreateNext create_menu(CreateArea& a) {
    const int menu = read_menu_pick();
    const int item = interaction(ci::kItem);
    if (menu == 14) {
        a.kind = item;
        set_word(tw::kSub1, item);
        highlight(14, item);
        if (a.step == 1 && a.undo_allowed) {
            akkept();
            a.undo_allowed = a.created_pending = false;
        }
        return a.step == 2 ? CreateNext::kComment : CreateNext::kName;
    }
    if (menu == 1 || menu == 8) return CreateNext::kEnd;
    a.fresh = true;
    return CreateNext::kName;
}

// NO after a creation: the new detail erased, the space before it current again.
void undo_creation(CreateArea& a) {
    a.created_pending = false;
    // Read before the space changes: afterwards the current space is no longer the one to erase.
    int made = current_space(), ier = 0;
    static const int one = 1;
    if (a.model_space_memory) {
        dtlmas();
        mbueff(&made, &ier);
        visua();
        msgaff(&one);
        wspnam();
        a.undo_allowed = false;
        set_flag(tw::kInsideDetail, false);
        return;
    }
    const int previous = word(tw::kPreviousSpace);
    // The earlier space is opened first, so that the new detail is no longer current when mbueff
    // erases it.
    d3trec(&previous, &ier);
    d3tltd();
    mbueff(&made, &ier);
    // If the earlier space cannot be set up again, dtlmas is called and the menus are left as they
    // are.
    if (vifirp(&ier)) {
        dtlmas();
        return;
    }
    visua();
    msgaff(&one);
    wspnam();
    a.undo_allowed = false;
    // The space returned to may call for the other main menu, which create_detail replaced. Menu
    // 14 is taken down before the change and then shown again with its current kind highlighted.
    if (space_has_library_block() && word(tw::kMainMenu) != 8) {
        if (start_answer()) erase_menu(14);
        show_main_menu(true);
        if (start_answer()) {
            show_menu(14);
            highlight(14, word(tw::kSub1));
        }
    }
}

void create_detail(CreateArea& a) {
    // Amounts asked of `place` before anything is made: 18 and 45 for kind 1 without a comment, 34
    // and 80 for another kind with one (18 + 16, and 45 + 28 + 7).
    int s1 = 18, s2 = 45, r1 = 0, r2 = 0, err = 0;
    if (a.kind != 1) {
        s1 += 16;
        s2 += 28;
    }
    if (!a.comment.empty()) s2 += 7;
    // The comma runs d3tmar for its effect on `err` and then tests it, and only if `place`
    // succeeded. Either failure leaves its number in `err` for the message.
    if (place(&s1, &s2, &r1, &r2, &err) || (d3tmar(&err), err != 0)) {
        host_message(err);
        a.undo_allowed = false;
        a.step = 1;
        return;
    }
    static const int zero = 0, one = 1;
    imatrf(&zero);
    const host::Fixed<16> name(a.name);
    const host::Fixed<48> comment(a.comment);
    const int len = int(a.name.size());
    int detail = 0, ier = 0;
    if (d3tcrt(name.data(), &len, comment.data(), &a.kind, &detail, &ier, name.size(), comment.size())) {
        host_message(ier);
        a.step = 1;
        return;
    }
    visua();
    msgaff(&one);
    wspnam();
    // Reached only once the detail exists, so a failed creation never becomes pending.
    a.undo_allowed = a.created_pending = true;
    // name_step must have read this flag before it changes here; otherwise the undo would not know
    // that the creation began outside a detail.
    set_flag(tw::kInsideDetail, true);
    detrvp();
    if (word(tw::kMainMenu) == 8) {
        if (start_answer()) erase_menu(14);
        show_main_menu(false);
        if (start_answer()) {
            show_menu(14);
            highlight(14, word(tw::kSub1));
        }
    }
    set_flag(tw::kReducedMenu, false);
    a.step = 1;
}

CreateNext name_step(CreateArea& a) {
    // The message area is cleared only on a fresh entry, so the reason for refusing a name stays
    // visible while the name is asked again.
    if (a.fresh) msgnet();
    a.fresh = false;
    numbered_message(0, 30142);
    static const int sixteen = 16;
    msgkym(&sixteen);
    if (a.undo_allowed) {
        accepted_classes({cls::kKeyed, cls::kNo, cls::kMenu, cls::kExit});
        // Cleared as soon as NO has been offered, so a later prompt does not offer it again unless
        // another detail has been made.
        a.undo_allowed = false;
    } else {
        accepted_classes({cls::kKeyed, cls::kMenu, cls::kExit});
    }
    prompt3("CREATE.KEYNWNAM", "KEY NEW DETAIL NAME;");
    oper();
    if (selcle()) return CreateNext::kStay;
    const int c = interaction(ci::kClass);
    // Any answer other than NO confirms the detail just made, even when that answer is itself the
    // next name or a menu pick.
    if (a.created_pending && c != cls::kNo) {
        akkept();
        a.created_pending = false;
    }
    if (c == cls::kPick || c == cls::kOtherPick || c == cls::kYes) return CreateNext::kStay;
    if (c == cls::kNo) {
        undo_creation(a);
        return CreateNext::kStay;
    }
    if (c == cls::kMenu) return create_menu(a);
    if (c == cls::kExit) return CreateNext::kStay;
    const std::string name = keyed_text(17);
    const host::Fixed<ci::kMaxText> text(name);
    const int len = int(name.size()), zero = 0, detail_type = 37;
    int code = 0, used_by = 0;
    veride(text.data(), &len, &zero, &detail_type, &code, &used_by, text.size());
    // The code serves as the message number as well; 0 means the name is accepted.
    if (code != 0) {
        host_message(code);
        return CreateNext::kStay;
    }
    a.name = name;
    // Where to return if the creation is undone. It is recorded now because d3tcrt, called in the
    // comment step, changes the space; up to here nothing has been created.
    set_word(tw::kPreviousSpace, current_space());
    a.model_space_memory = !flag(tw::kInsideDetail);
    return CreateNext::kComment;
}

// The detail is created here, as soon as the comment is settled. NO goes back to the name with
// nothing made, and YES creates the detail with an empty comment.
CreateNext comment_step(CreateArea& a) {
    numbered_message(0, 30143);
    static const int forty_eight = 48, one = 1, none = 0, sixteen = 16, message = 30141;
    msgkym(&forty_eight);
    const host::Fixed<16> name(a.name);
    nlserf(kMember.data(), &one, &message, &none, nullptr, &none, nullptr, &one, &sixteen, name.data(),
           kMember.size(), name.size());
    accepted_classes({cls::kKeyed, cls::kYes, cls::kNo, cls::kMenu, cls::kExit});
    prompt3("CREATE.KEYCMCON", "KEY COMMENT // YES:CONTINUE;");
    oper();
    if (selcle()) return CreateNext::kStay;
    switch (interaction(ci::kClass)) {
        case cls::kNo: return CreateNext::kName;
        case cls::kMenu: return create_menu(a);
        case cls::kYes:
            a.comment.clear();
            create_detail(a);
            return CreateNext::kName;
        case cls::kKeyed: {
            a.comment.clear();
            const std::string text = interaction(ci::kKeyedType) == 4 ? std::string() : keyed_text(49);
            // Exactly 48 characters pass; a longer comment is refused rather than cut, and the
            // step is asked again.
            if (text.size() > 48) {
                numbered_message(0, 30140);
                return CreateNext::kStay;
            }
            a.comment = text;
            create_detail(a);
            // Returned whether or not the creation worked: after a success the next name may be
            // keyed at once, after a failure the message has been shown.
            return CreateNext::kName;
        }
        default: return CreateNext::kStay;
    }
}

}  // namespace

extern "C" {

int d3tcre() {
    CreateArea a;
    if (start_answer()) {
        show_menu(14);
        set_word(tw::kSub1, 1);
        highlight(14, 1);
    }
    // A step that answers kStay is asked again. Only a pick of menu 1 or 8 ends the loop, and its
    // item is still in the interaction area when it is stored below.
    for (;;) {
        const CreateNext n = a.step == 1 ? name_step(a) : comment_step(a);
        if (n == CreateNext::kEnd) break;
        if (n == CreateNext::kName) a.step = 1;
        if (n == CreateNext::kComment) a.step = 2;
    }
    if (start_answer()) erase_menu(14);
    set_word(tw::kMainItem, interaction(ci::kItem));
    akkept();
    msgnet();
    static const int zero = 0;
    msgcla(&zero);
    return 0;
}

// Lets the user open one detail after another: each success goes round the loop with a new list,
// and only a menu pick outside menus 2 to 7 returns.
int d3tchg() {
    int list = 0, ier = 0;
    const auto free_list = [&] {
        if (list) gusend(&list, &ier);
        list = 0;
    };
    bool picked = false;  // the menu prompt ended with a pick
    // Used after an error: insists on a menu pick, then sets `picked` so that the loop handles
    // that pick instead of offering the list.
    const auto menu_prompt = [&picked] {
        for (;;) {
            accepted_classes({cls::kMenu, cls::kExit});
            prompt3("DETAIL.SELMENU", "SEL MENU;");
            oper();
            if (selcla() == 0 && interaction(ci::kClass) == cls::kMenu) break;
        }
        picked = true;
    };
    // False only after a pick in menus 2 to 7, which returns to the list already built; every
    // other round builds a new one.
    bool build = true;
    for (;;) {
        if (build) {
            free_list();
            int count = 0;
            if (d3talc(&list, &count, &ier)) {
                // Zeroed so that free_list does not release a list that was never made.
                list = 0;
                host_message(36);
                menu_prompt();
            } else if (count == 0) {
                numbered_message(0, 30151);
                menu_prompt();
            } else {
                dtlsor(&list, &ier);
            }
        }
        build = true;
        int entry = 0;
        hm::DetailListItem it{};
        // Copied and then reset, so that a pick from the prompt is handled once and the following
        // round offers the list again.
        const bool prompted = picked;
        const bool chosen =
            !prompted && list && d3tho4(&list, &entry, &ier) == 0 && gusrea(&list, &entry, &it, &ier) == 0;
        picked = false;
        if (!chosen && (prompted || interaction(ci::kClass) == cls::kMenu)) {
            // The menu pick that ended the choice or the prompt.
            visuin();
            detrvp();
            const int menu = read_menu_pick();
            if (menu >= 2 && menu <= 7) {
                build = false;
                continue;
            }
            set_word(tw::kMainItem, interaction(ci::kItem));
            akkept();
            free_list();
            return 0;
        }
        // Neither a detail nor a menu pick: the list is built and offered again.
        if (!chosen) continue;
        int err = 0;
        if (d3tmar(&err), err != 0) {
            host_message(err);
            menu_prompt();
            continue;
        }
        // flipds is called only when coming from outside a detail; going from one detail to
        // another skips it.
        if (!flag(tw::kInsideDetail)) {
            flipds();
            set_flag(tw::kInsideDetail, true);
        }
        int ws = 0;
        // The calls after the comma run only if d3trec succeeded, and of those only the result of
        // vifirp decides. Any failure goes to dtlmas and then asks for a menu.
        if (d3trec(&it.element, &ier) || (d3tltd(), giuwsp(&ws), vifirp(&ier))) {
            numbered_message(0, 30150);
            dtlmas();
            menu_prompt();
            continue;
        }
        visnet();
        visua();
        detrvp();
        const bool library = space_has_library_block();
        // The main menu is redrawn only when the new space calls for the other form of it, and the
        // sub-item is then reset, since it referred to the menu replaced.
        if (library != flag(tw::kReducedMenu)) {
            show_main_menu(library);
            set_word(tw::kSub1, 0);
        }
        akkept();
        wspnam();
    }
}

}  // extern "C"
