// RENAME: a detail of the model given a new identifier (up to 16 characters) and a new comment
// (up to 48 characters).
#include <algorithm>
#include <array>
#include <cstring>
#include <string>

#include "detlspc/detlspc.h"
#include "detlspc/internal.h"
#include "host/capture/recorder.h"
#include "host/lists/lists.h"
#include "host/model/internal.h"
#include "host/model/model_blocks.h"
#include "host/model/space_details.h"
#include "host/strings/trim.h"

using namespace detlspc;

namespace {

namespace hm = host::model;

// Renames details in a loop of steps: d3tren runs the function for the current Ren value and each
// one returns the next. The usual path goes from the list to the name, the comment and the write,
// then back to the list for another detail. The shared RenameArea holds the old and new texts, and
// nothing is written to the model before rename_apply, which compares them and changes what
// differs. Menu picks go through rename_menu, which goes back to the list or ends the command with
// 0 for another MANAGE command or 1 for the main menu.
enum class Ren { kList, kName, kComment, kApply, kMenuStep, kReturn0, kReturn1 };

constexpr int kCommentBlock = 56;
// 48 characters make six words of 8, the count rename_apply passes when it writes the block.
constexpr std::size_t kCommentChars = 48;

struct RenameArea {
    int list = 0;
    int entry = 0, detail = 0;
    // Once a detail is chosen, names are kept padded to 16 characters and comments to 48, so that
    // comparing old with new is not upset by trailing blanks.
    std::string name, new_name, comment, new_comment;
    bool had_comment = false;
};

void free_rename_list(RenameArea& a) {
    int ier = 0;
    if (a.list) gusend(&a.list, &ier);
    a.list = 0;
}

// The keyed text of the last answer, a last "*" past its field taken as a blank, without its
// trailing blanks.
std::string keyed_rename_text(std::size_t field) {
    const int len = std::clamp(interaction(ci::kTextLength), 0, int(ci::kMaxText));
    std::string t(reinterpret_cast<const char*>(comint) + ci::kText, std::size_t(len));
    // A 16-character name followed by "*" arrives 17 long; the "*" becomes a blank, crcsup drops
    // it, and the name passes as 16 characters.
    if (t.size() > field && t[field] == '*') t[field] = ' ';
    int n = 0;
    crcsup(t.data(), &n, t.size());
    t.resize(std::size_t(std::max(n, 0)));
    return t;
}

std::string rename_block_text(const RenameArea& a, int kind, std::size_t chars) {
    int ier = 0;
    const hm::Model* m = hm::current_model(&ier);
    int at = 0, size = 0;
    // An empty text stands for no model or no such block, and rename_choose takes it to mean that
    // the detail has no comment yet.
    if (!m || !hm::element_block_at(*m, a.detail, kind, &at, &size)) return {};
    return hm::get_text(hm::data_words(at, size), chars);
}

// Expects the picked-menu and picked-item words to be filled, which read_menu_pick or
// await_menu_pick must have done before.
Ren rename_menu(RenameArea& a) {
    static const int zero = 0;
    msgcla(&zero);
    visuin();
    const int menu = interaction(ci::kMenu);
    const int item = interaction(ci::kItem);
    // Returns before the list is freed, so the same list is offered again.
    if (menu >= 3 && menu <= 7) return Ren::kList;
    akkept();
    free_rename_list(a);
    if (menu == 2 || menu == 12) {
        set_word(tw::kSub1, item);
        return Ren::kReturn0;
    }
    set_word(tw::kMainItem, item);
    return Ren::kReturn1;
}

Ren rename_menu_step(RenameArea& a) {
    await_menu_pick();
    return rename_menu(a);
}

Ren rename_choose(RenameArea& a) {
    int ier = 0;
    dtlsor(&a.list, &ier);
    hm::DetailListItem it{};
    // The entry is read only if d3thoi gave one. A failure caused by a menu pick follows that
    // pick; any other shows the list again.
    if (d3thoi(&a.list, &a.entry, &ier) || gusrea(&a.list, &a.entry, &it, &ier)) {
        if (interaction(ci::kClass) != cls::kMenu) return Ren::kList;
        read_menu_pick();
        return rename_menu(a);
    }
    a.detail = it.element;
    a.name.assign(it.name, sizeof it.name);
    // The new texts start equal to the old ones, so YES at a prompt leaves that text unchanged.
    a.new_name = a.name;
    a.comment = rename_block_text(a, kCommentBlock, kCommentChars);
    // Must be set before the padding on the next line, after which the comment is never empty.
    a.had_comment = !a.comment.empty();
    a.comment.resize(kCommentChars, ' ');
    a.new_comment = a.comment;
    visuin();
    visrol();
    static const int one = 1;
    dtl3dt(&one, &a.detail);
    return Ren::kName;
}

Ren rename_name(RenameArea& a) {
    static const int sixteen = 16, seventeen = 17;
    msgkym(&sixteen);
    // One character more than a name may have, which leaves room to notice a text that is too
    // long.
    msgkey(&seventeen);
    accepted_classes({cls::kKeyed, cls::kYes, cls::kNo, cls::kMenu, cls::kExit});
    prompt3("MANAGERE.KNWNMCON", "KEY NEW DETAIL ID // YES:CONTINUE;");
    oper();
    if (selcla()) return Ren::kName;
    static const int zero = 0;
    switch (interaction(ci::kClass)) {
        case cls::kYes: return Ren::kComment;
        case cls::kNo:
        case cls::kExit:
            visuin();
            msgcla(&zero);
            return Ren::kList;
        case cls::kMenu: read_menu_pick(); return rename_menu(a);
        case cls::kKeyed: break;
        default: return Ren::kName;
    }
    std::string name = keyed_rename_text(16);
    if (name.empty()) return Ren::kName;
    // A long name is cut to 16 characters after the message, unlike a long comment, which is
    // refused and asked for again.
    if (name.size() > 16) {
        numbered_message(0, 30211);
        name.resize(16);
    }
    const int len = int(name.size()), type = 37;
    int code = 0, used_by = 0;
    veride(name.data(), &len, &zero, &type, &code, &used_by, name.size());
    // Code 4 is accepted when the identifier is already used by this same detail, so keying its
    // present name again is no error.
    if (code != 0 && !(code == 4 && used_by == a.detail)) {
        msgerr(&code);
        return Ren::kName;
    }
    a.new_name = host::upper(name);
    a.new_name.resize(16, ' ');
    return Ren::kComment;
}

Ren rename_comment(RenameArea& a) {
    static const int zero = 0, chars = 49;
    msgkey(&chars);
    accepted_classes({cls::kKeyed, cls::kYes, cls::kMenu, cls::kExit});
    prompt3("MANAGERE.KNWCMCON", "KEY NEW COMMENT // YES:CONTINUE;");
    oper();
    if (selcla()) return Ren::kComment;
    const int c = interaction(ci::kClass);
    // Exit does not leave this step; the comment is asked for again.
    if (c == cls::kExit) return Ren::kComment;
    msgcla(&zero);
    if (c == cls::kYes) return Ren::kApply;
    if (c == cls::kMenu) {
        read_menu_pick();
        return rename_menu(a);
    }
    if (c != cls::kKeyed) return Ren::kComment;
    std::string text = keyed_rename_text(kCommentChars);
    if (text.size() >= kCommentChars + 1) {
        numbered_message(0, 30140);
        return Ren::kComment;
    }
    // A text of blanks alone comes out empty and is padded to 48 blanks, which then replaces an
    // existing comment.
    text.resize(kCommentChars, ' ');
    a.new_comment = text;
    return Ren::kApply;
}

Ren rename_apply(RenameArea& a) {
    int ier = 0;
    static const int one = 1;
    if (a.new_name != a.name) {
        const std::string_view n = host::rtrim(a.new_name);
        // The identifier is written in words of 8 characters: a 7-character name takes one word, a
        // 12-character name two, with the rest left blank.
        const int words = n.size() <= 8 ? 1 : 2;
        std::array<char, 16> text{};
        std::fill(text.begin(), text.end(), ' ');
        std::memcpy(text.data(), n.data(), n.size());
        if (moddat(&a.detail, &one, &words, text.data(), &ier)) {
            numbered_message(1, 30212);
            msgerr(&ier);
            return Ren::kName;
        }
        // Recorded at once: if the comment fails below and the dialogue goes back to the name, the
        // next pass does not write the same name again.
        a.name = a.new_name;
        wspnam();
    }
    if (a.new_comment != a.comment) {
        static const int block = kCommentBlock, six = 6;
        // An existing comment block is modified; a detail without one has the block added.
        const int failed = a.had_comment ? moddat(&a.detail, &block, &six, a.new_comment.data(), &ier)
                                         : ajodat(&a.detail, &block, &six, a.new_comment.data(), &ier);
        if (failed) {
            numbered_message(1, 30213);
            msgerr(&ier);
            return Ren::kName;
        }
        a.comment = a.new_comment;
        a.had_comment = true;
    }
    visuin();
    free_rename_list(a);
    return Ren::kList;
}

// The list of details, built again when it was freed (a new name goes into it so).
Ren rename_list(RenameArea& a) {
    // The list is still there after an exit from the name prompt, so the user returns to it
    // without a new search.
    if (a.list) return rename_choose(a);
    int ier = 0, count = 0;
    static const int kind = 1;
    const host::Name8 command("D_MN_REN");
    if (d3talc1(command.data(), &kind, &a.list, &count, &ier, command.size())) {
        // Set to 0 so that the later clean-up does not free a list that was not made.
        a.list = 0;
        host_message(36);
        return Ren::kMenuStep;
    }
    if (count == 0) {
        numbered_message(0, 30214);
        return Ren::kMenuStep;
    }
    return rename_choose(a);
}

}  // namespace

extern "C" {

int d3tren() {
    RenameArea a;
    Ren r = Ren::kList;
    for (;;) {
        switch (r) {
            case Ren::kList: r = rename_list(a); break;
            case Ren::kName: r = rename_name(a); break;
            case Ren::kComment: r = rename_comment(a); break;
            case Ren::kApply: r = rename_apply(a); break;
            case Ren::kMenuStep: r = rename_menu_step(a); break;
            case Ren::kReturn0:
            // rename_menu has normally freed the list already; the handle is then 0 and this call
            // does nothing.
            case Ren::kReturn1: free_rename_list(a); return r == Ren::kReturn0 ? 0 : 1;
        }
    }
}

}  // extern "C"
