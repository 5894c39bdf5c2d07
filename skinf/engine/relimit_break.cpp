// Relimit and break of the skins of a command by the elements recorded in its result records: each
// skin is cut by the kernel, its pieces sorted into the result list and the kernel's outputs passed
// on to the command's lists; a partial cut is reported once, so that the partial result is shown.
#include <array>
#include <cstring>
#include <string_view>
#include <vector>

#include "host/errors/errors.h"
#include "host/kernel/skin_kernels.h"
#include "host/lists/handle_lists.h"
#include "host/lists/lists.h"
#include "host/dialogue/fields.h"
#include "host/model/model.h"
#include "host/model/routines.h"
#include "host/model/skins.h"
#include "skinf/engine/engine.h"
#include "skinf/engine/fillet_records.h"
#include "skinf/skinf.h"
#include "skinf/work_areas.h"

namespace {

using namespace skinf::area;
using skinf::engine::OwnedList;

constexpr int kTrimAll = 11, kTrimEl1 = 12, kBreak = 21, kFilletAll = 31, kFilletEl1 = 32, kFilletNoTrim = 33;
constexpr int kKindSkin = 13, kKindCurveMark = 24;
constexpr int kNothingToCut = -4915;
constexpr int kSplitCut = 4905, kSplitCutLeftovers = 4906, kCutMarksOnly = 422;
constexpr int kRelimitTextBytes = 80;

// Errors this routine reports.
constexpr int kBreakFailed = 20020, kBreakLeftovers = 20021, kKernelFailed = 20025, kNoCutter = 20050;
constexpr int kMarksOnly = 20009, kPartial = 20008, kPartialFirst = 20024, kOneCut = 20013;
constexpr int kLeftoverKept = 20010, kSkinGone = 20048;

// The status of a skin after its cut, from the kernel's code.
int relimit_status_of(int code) {
    switch (code) {
        case 0: return 0;
        case kSplitCut: return 1;
        case kSplitCutLeftovers: return 2;
        case kCutMarksOnly: return 4;
        case kNothingToCut: return 5;
        default: return -1;
    }
}

// One skin of the command with its lists. cutting goes into the kernel as the cutters and is read
// after a good cut as the pieces, with sides running in step; copy takes the same cutters
// beforehand. A status of 0 also stands for a skin that was not cut, so the second skin of a
// one-skin command counts as well cut.
struct RelimitSkin {
    int skin = 0, how = 0, status = 0;
    OwnedList cutting, copy, sides;
    std::array<OwnedList, 3> out;
};

// Slots 0 and 1 identify the two skins, slot 2 takes an extra message text. The texts are
// blank-filled because they are handed on as fixed 80-byte fields.
struct RelimitMessage {
    std::array<int, 3> numbers{};
    std::array<std::array<char, kRelimitTextBytes>, 3> texts{};
    RelimitMessage() {
        for (auto& t : texts) t.fill(' ');
    }
    void clear_identification(int k) {
        numbers[static_cast<std::size_t>(k)] = 0;
        texts[static_cast<std::size_t>(k)].fill(' ');
    }
};

// State of one command: run loads the areas, fills the cutter lists and cuts one or two skins,
// finish then judges both statuses. run has to come first, because finish depends on cutting_, the
// statuses and the clean-up handle that it sets.
class RelimitBreak {
  public:
    RelimitBreak(int hgen, int hadd, int* ier) : hgen_(hgen), hadd_(hadd), ier_(ier) {}
    int run(int* hres);
    // After the cuts: the clean-up list killed when both cut well, a partial cut reported.
    int finish();

  private:
    // Site and error share one number: site 53 with ier 4 traces 530004, so a new failure point
    // needs a site of its own.
    int failed(int site) { return skinf::engine::trace(10000 * site + *ier_, "SKGRBK;"); }
    int push(int list, int value) {
        int at = 0;
        return host::push_handle(list, value, ier_, &at);
    }
    // A zero source handle means no list and counts as success.
    int append(int to, int from) { return from != 0 && skgapb(&to, &from, ier_); }
    int remove_entry(int list, int element);
    int cut(RelimitSkin& s, int k);
    int sort_pieces(RelimitSkin& s, int k);
    int bounded_flag(int piece, const std::vector<int>& touching, int k, int& flag);
    int pass_outputs(RelimitSkin& s);
    int pass_leftovers(RelimitSkin& s);
    int second_skin_lists(const std::vector<std::vector<int>>& records);
    bool extrapolated_to(int record, int skin) const;
    int taken_away(int element, bool& gone);
    int report_partial();

    int hgen_, hadd_, hres_ = 0;
    int* ier_;
    int command_ = 0, concat_ = 0, result_mode_ = 0, type2_ = 0, side1_ = 0, side2_ = 0;
    // kernel_word_ holds the last cut's code but also serves as the output word of error
    // dismissals, so it does not keep that code for long.
    int kernel_word_ = 0, cleanup_ = 0;
    bool cutting_ = false;
    std::vector<std::vector<int>> extrap_;
    std::array<RelimitSkin, 2> skins_;
    RelimitMessage msg_;
};

// gone is set for an element the model no longer holds; its pending error is dismissed.
int RelimitBreak::taken_away(int element, bool& gone) {
    const int model = 1;
    gone = element == 0;
    int type = 0, form = 0;
    if (gone || !girtps(&model, &element, &type, &form, ier_)) return 0;
    if (*ier_ != host::model::err::kNoSuchElement) return 1;
    guedis(ier_, &kernel_word_);
    *ier_ = 0;
    gone = true;
    return 0;
}

bool RelimitBreak::extrapolated_to(int record, int skin) const {
    for (const auto& x : extrap_)
        if (x[1] == record && x[2] == skin) return true;
    return false;
}

int RelimitBreak::remove_entry(int list, int element) {
    int position = 0;
    // An element that is not in the list gives position 0 and is no error.
    if (skgvpf(&list, &element, &position, ier_)) return 1;
    return position != 0 && sksost(&list, &position, ier_);
}

// Whether a piece touching two elements stays bounded by them: the first skin ignores its
// bound on the second skin.
int RelimitBreak::bounded_flag(int piece, const std::vector<int>& touching, int k, int& flag) {
    const int model = 1;
    flag = 0;
    // For a piece of the first skin, a 0 against the second skin is overwritten with 1, so another
    // touching element decides; a 0 there ends the loop with 0. For a piece of the second skin the
    // first 0 ends it. An empty touching list leaves 0.
    for (int e : touching) {
        if (skgamh(&model, &piece, &e, &flag, ier_)) return 1;
        if (flag == 0 && (k == 1 || e != skins_[1].skin)) return 0;
        if (k == 0) flag = 1;
    }
    return 0;
}

int RelimitBreak::sort_pieces(RelimitSkin& s, int k) {
    const int model = 1;
    // BREAK puts no piece of the first skin on the result list.
    if (command_ == kBreak && k == 0) return 0;
    const bool fillet = command_ == kFilletAll || command_ == kFilletEl1;
    const bool broad = fillet || command_ == kTrimAll || (command_ == kTrimEl1 && type2_ == kKindSkin);
    std::vector<int> pieces;
    if (skinf::engine::list_items(s.cutting.get(), pieces, ier_)) return failed(20);
    // A clean first cut needs no look at the single pieces: a fillet or TRIM ALL lists them all,
    // TRIM EL1 lists none.
    if (k == 0 && s.status == 0) {
        if (fillet || command_ == kTrimAll)
            for (int p : pieces)
                if (push(hres_, p)) return failed(21);
        return 0;
    }
    const bool cut_well = s.status == 0 || s.status == 1 || s.status == 2;
    if (!cut_well) return 0;
    if (k == 1 && command_ != kFilletAll && command_ != kTrimAll) return 0;
    if (k == 0 && !broad && command_ != kTrimEl1) return 0;
    for (int p : pieces) {
        OwnedList touching_list;
        std::vector<int> touching;
        if (skgked(&p, touching_list.handle(), ier_) ||
            skinf::engine::list_items(touching_list.get(), touching, ier_))
            return failed(22);
        const auto unbound = [&] {
            OwnedList marks;
            return skgvmh(&model, &p, marks.handle(), ier_);
        };
        if (k == 0 && !broad) {
            // TRIM EL1 by a curve or faces: a piece between two cuts stays, an end piece when bounded.
            int flag = 1;
            // With one touching element a nonzero flag keeps the piece, while 0 sends it to
            // unbound. A piece touched by none or by more than two is left alone.
            if (touching.size() == 1 && skgamh(&model, &p, &touching.front(), &flag, ier_)) return failed(23);
            if (touching.size() == 2 || (touching.size() == 1 && flag != 0)) {
                if (push(hres_, p)) return failed(24);
            } else if (touching.size() == 1 && unbound()) {
                return failed(25);
            }
            continue;
        }
        // For TRIM ALL the second pass adds nothing. It takes out of the result list a piece that
        // touches two elements without being bounded by both; a piece not in the list passes
        // remove_entry without error.
        if (k == 1 && command_ == kTrimAll) {
            if (touching.size() != 2) continue;
            int flag = 0;
            if (bounded_flag(p, touching, k, flag)) return failed(26);
            if (flag != 0) continue;
            if (unbound() || remove_entry(hres_, p)) return failed(27);
            continue;
        }
        // Three touching elements keep a piece with no test of its bounds; below, a count other
        // than 2 drops it.
        if (touching.size() == 3) {
            if (push(hres_, p)) return failed(28);
            continue;
        }
        if (touching.size() != 2) continue;
        int flag = 0;
        if (bounded_flag(p, touching, k, flag)) return failed(29);
        // An unbounded piece is dropped by a trim but kept by a fillet, which first marks it with
        // the skin.
        if (flag == 0) {
            if (unbound()) return failed(30);
            if (!fillet) continue;
            if (gstmhs(&model, &p, &s.skin, ier_)) return failed(31);
        }
        if (push(hres_, p)) return failed(32);
    }
    return 0;
}

// What the cut leaves besides the pieces: its first and third lists to the generated elements
// when asked, the marks of its second list onto every piece.
int RelimitBreak::pass_outputs(RelimitSkin& s) {
    const int model = 1;
    if (s.status != 0 && s.status != 2) return 0;
    // concat_ and result_mode_ stay 0 for BREAK and TRIM EL1, so for these only how opens the
    // generated list.
    if ((concat_ == 1 && result_mode_ == 3) || s.how != 0)
        if (append(hgen_, s.out[0].get()) || append(hgen_, s.out[2].get())) return failed(40);
    std::vector<int> pieces, left;
    if (skinf::engine::list_items(s.cutting.get(), pieces, ier_)) return failed(41);
    if (s.out[1].get() != 0 && skinf::engine::list_items(s.out[1].get(), left, ier_)) return failed(42);
    for (int p : pieces)
        for (int e : left)
            if (gstmhs(&model, &p, &e, ier_)) return failed(43);
    return 0;
}

// The elements of the second list: generated ones kept, the others left to the kernel, which may
// refuse to let one go.
int RelimitBreak::pass_leftovers(RelimitSkin& s) {
    if ((s.status != 0 && s.status != 2) || s.out[1].get() == 0) return 0;
    std::vector<int> left;
    if (skinf::engine::list_items(s.out[1].get(), left, ier_)) return failed(44);
    for (int e : left) {
        // After status 2 the elements are kept as generated; after status 0 each is offered to
        // sksdsk, and a nonzero flag is reported but does not stop the loop.
        if (s.status == 2) {
            if (push(hgen_, e)) return failed(45);
            continue;
        }
        int flag = 0;
        if (sksdsk(&e, &flag, ier_)) return failed(46);
        if (flag != 0) {
            *ier_ = kLeftoverKept;
            gueror(ier_);
            *ier_ = 0;
        }
    }
    return 0;
}

// Cuts skin k and spreads the outcome: cutters that are gone leave the generated list, the first
// and third output lists go to hadd_, then the pieces are sorted. A cut the kernel refuses is not
// a failure here; it is kept in status for finish, while a nonzero return means that a list or
// model call failed.
int RelimitBreak::cut(RelimitSkin& s, int k) {
    const int model = 1;
    int n = 0, first = -1;
    if (skinf::engine::count(s.cutting.get(), n, ier_)) return failed(10);
    // A list holding the single handle 0 stands for no cutter: the kernel is skipped, code keeps
    // its starting value and the status becomes 5.
    if (n == 1) {
        const int one = 1;
        if (host::read_handle(*s.cutting.handle(), one, &first, ier_)) return failed(33);
    }
    int code = kNothingToCut;
    if (n != 1 || first != 0) {
        std::array<int, 3> outs{};
        // The kernel's answer goes to code instead of ier_, which keeps an unsuccessful cut apart
        // from a failed call.
        gssrsk(&model, &s.skin, s.cutting.handle(), s.sides.handle(), &outs[0], &outs[1], &outs[2], &code);
        for (std::size_t i = 0; i < outs.size(); ++i) *s.out[i].handle() = outs[i];
    }
    // Cutting elements the cut used up are no longer generated elements.
    if (skgamb(s.copy.handle(), s.cutting.handle(), ier_)) return failed(11);
    std::vector<int> used;
    if (skinf::engine::list_items(s.copy.get(), used, ier_)) return failed(34);
    // A cutter the model no longer holds must leave hgen_, or the command would list an element
    // that does not exist.
    for (int e : used) {
        bool gone = false;
        if (taken_away(e, gone)) return failed(12);
        if (gone && remove_entry(hgen_, e)) return failed(13);
    }
    s.status = relimit_status_of(code);
    kernel_word_ = code;
    // With status 4 the cutting list is still read as cutters, and each gets a mark for the skin.
    if (s.status == 4) {
        std::vector<int> cutters;
        if (skinf::engine::list_items(s.cutting.get(), cutters, ier_)) return failed(14);
        for (int c : cutters)
            if (gstmhs(&model, &c, &s.skin, ier_)) return failed(35);
    }
    if (s.status == -1) {
        skinf::engine::hand_to_monitor(kernel_word_);
        int number = 0, diag = 0;
        skger1(&model, &kernel_word_, &number, &diag);
        // A failed second cut in TRIM ALL also voids the result entries of the first skin; FILLET
        // ALL keeps them.
        if (k == 1 && command_ == kTrimAll && gusemp(&hres_, ier_)) return failed(15);
        // The outputs of a failed cut are killed and their lists emptied before the appends below
        // read them.
        for (auto& o : s.out)
            if (o.get() != 0 && (skgkil(&model, o.handle(), ier_) || gusemp(o.handle(), ier_))) return failed(36);
    } else if (s.status != 0) {
        guedis(&kernel_word_, &kernel_word_);
    }
    if (s.skin != 0) {
        if (s.how != 0 && remove_entry(hgen_, s.skin)) return failed(16);
        if (s.status != 0) {
            const int off = 0;
            if (s.how != 0 && giitns(&model, &s.skin, &off, ier_)) return failed(17);
            // The identification is read now for the report in finish; for a skin with status 0
            // the slot stays blank at this point.
            auto& text = msg_.texts[static_cast<std::size_t>(k)];
            if (giride(&model, &s.skin, &msg_.numbers[static_cast<std::size_t>(k)], text.data(), ier_, text.size()))
                return failed(37);
        }
        // The first skin's third list goes first, the second skin's first.
        const int a = k == 0 ? 2 : 0, b = 2 - a;
        if (append(hadd_, s.out[static_cast<std::size_t>(a)].get()) ||
            append(hadd_, s.out[static_cast<std::size_t>(b)].get()))
            return failed(18);
    }
    if (sort_pieces(s, k) || pass_outputs(s)) return 1;
    // The first skin's leftovers wait until run has made the second cut.
    return k == 1 && pass_leftovers(s);
}

int RelimitBreak::second_skin_lists(const std::vector<std::vector<int>>& records) {
    RelimitSkin& s = skins_[1];
    if (command_ == kFilletAll) {
        // Words 3 and 5 of a fillet record are the cutter and side of the second skin, the same
        // ones run names e2 and s2w. A record extrapolated to the first skin does not cut the
        // second.
        for (std::size_t j = 0; j < records.size(); ++j) {
            if (extrapolated_to(static_cast<int>(j) + 1, 1)) continue;
            const int e = records[j][2], side = records[j][4];
            if (push(s.cutting.get(), e) || push(s.copy.get(), e) || push(s.sides.get(), side)) return failed(50);
        }
        return 0;
    }
    // TRIM ALL: the first skin's pieces that touch the second skin cut it, on the side opposite to
    // the piece's.
    std::vector<int> pieces, sides;
    if (skinf::engine::list_items(skins_[0].cutting.get(), pieces, ier_) ||
        skinf::engine::list_items(skins_[0].sides.get(), sides, ier_))
        return failed(51);
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        int p = pieces[i];
        OwnedList touching_list;
        std::vector<int> touching;
        if (skgked(&p, touching_list.handle(), ier_) ||
            skinf::engine::list_items(touching_list.get(), touching, ier_))
            return failed(52);
        if (!skinf::engine::in(touching, s.skin)) continue;
        // Each piece comes with its side entry; a shorter side list is a damaged answer.
        if (i >= sides.size()) return *ier_ = 4, failed(53);
        // With side1 and side2 both 1, a piece side of 1 becomes -1; with side2 at -1 it stays 1.
        const int side = -(side1_ * side2_) * sides[i];
        if (push(s.cutting.get(), p) || push(s.copy.get(), p) || push(s.sides.get(), side)) return failed(54);
    }
    return 0;
}

int RelimitBreak::report_partial() {
    const int s1 = skins_[0].status, s2 = skins_[1].status;
    if (write(kSettings, settings::kResultMode, 2, ier_)) return failed(60);
    std::int32_t concat = 0;
    if (read(kSettings, settings::kConcatMode, concat, ier_)) return failed(61);
    const char* key = nullptr;
    // The extra text is fetched in two cases: the second element is of the curve-mark kind, or the
    // concatenation mode is not 2 in a fillet or TRIM ALL. Otherwise slot 2 stays blank.
    if (type2_ == kKindCurveMark)
        key = "MSG_ISO";
    else if (concat != 2 && (command_ == kFilletAll || command_ == kFilletEl1 || command_ == kTrimAll))
        key = "MSG_NOC";
    if (key != nullptr) {
        const int key_len = 7, room = kRelimitTextBytes;
        int n = 0;
        if (gmiprp(&key_len, key, &room, msg_.texts[2].data(), &n, ier_, 7, msg_.texts[2].size())) return failed(62);
    }
    // The identification of a skin whose status is not the one reported is not shown.
    const auto only = [&](int value) {
        // With statuses 0 and -1, only(-1) clears the first skin and keeps the second; when both
        // are -1, both stay.
        if (s1 != value)
            msg_.clear_identification(0);
        else if (s2 != value)
            msg_.clear_identification(1);
    };
    int error = 0;
    if (command_ == kBreak) {
        // BREAK cuts the first skin alone, so cut has not read the identification of the second.
        if (s2 == 0 && skins_[1].skin != 0) {
            const int model = 1;
            auto& text = msg_.texts[1];
            if (giride(&model, &skins_[1].skin, &msg_.numbers[1], text.data(), ier_, text.size())) return failed(63);
        }
        error = s1 == 2 ? kBreakLeftovers : s1 == 4 ? kMarksOnly : kBreakFailed;
    } else if (s1 == -1 || s2 == -1) {
        // The order ranks the causes: a kernel failure hides a missing cutter, which hides marks
        // only. After these tests the statuses are 0, 1 or 2, so a sum of 3 means 1 and 2, a sum
        // of 1 means 0 and 1. The next branch takes 2 with 2 and 0 with 2, and the last is left
        // with 1 and 1.
        error = kKernelFailed, only(-1);
    } else if (s1 == 5 || s2 == 5) {
        error = kNoCutter, only(5);
    } else if (s1 == 4 || s2 == 4) {
        error = kMarksOnly, only(4);
    } else if (s1 + s2 == 3 || s1 + s2 == 1) {
        error = command_ == kFilletEl1 || command_ == kTrimEl1 ? kPartialFirst : kPartial;
    } else if (s1 + s2 == 4 || s1 == 0 || s2 == 0) {
        error = kOneCut;
    } else {
        error = kPartialFirst;
    }
    *ier_ = error;
    const int three = 3, none = 0;
    const int lengths[3] = {kRelimitTextBytes, kRelimitTextBytes, kRelimitTextBytes};
    char texts[3 * kRelimitTextBytes];
    for (std::size_t k = 0; k < 3; ++k) std::memcpy(texts + k * kRelimitTextBytes, msg_.texts[k].data(), kRelimitTextBytes);
    guepar(ier_, &three, msg_.numbers.data(), &none, nullptr, &three, lengths, texts, kRelimitTextBytes);
    // The error is reported here and ier then cleared, so skgrbk returns success and the partial
    // result stands.
    gueror(ier_);
    *ier_ = 0;
    return 0;
}

int RelimitBreak::run(int* hres) {
    const int four = 4;
    if (gusini(&four, hres, ier_)) return failed(1);
    hres_ = *hres;
    std::int32_t elem1 = 0, elem2 = 0, how1 = 0, how2 = 0, side1 = 0, side2 = 0, type2 = 0;
    std::int32_t concat = 0, result_mode = 0, command = 0, results = 0, extrap = 0, temp = 0, cleanup = 0;
    if (read(kSelection, selection::kElem1, elem1, ier_) || read(kSelection, selection::kElem2, elem2, ier_) ||
        read(kSelection, selection::kHow1, how1, ier_) || read(kSelection, selection::kHow2, how2, ier_) ||
        read(kSelection, selection::kSide1, side1, ier_) || read(kSelection, selection::kSide2, side2, ier_) ||
        read(kSelection, selection::kType2, type2, ier_) || read(kSettings, settings::kConcatMode, concat, ier_) ||
        read(kSettings, settings::kResultMode, result_mode, ier_) ||
        read(kSettings, settings::kCommandCode, command, ier_) || read(kStacks, stacks::kResultStack, results, ier_) ||
        read(kStacks, stacks::kExtrapDone, extrap, ier_) || read(kStacks, stacks::kTemp, temp, ier_) ||
        read(kStacks, stacks::kCleanup, cleanup, ier_))
        return failed(2);
    command_ = command, type2_ = type2, side1_ = side1, side2_ = side2, cleanup_ = cleanup;
    skins_[0].skin = elem1, skins_[0].how = how1;
    skins_[1].skin = elem2, skins_[1].how = how2;
    // Done before the early returns, so the temporary list is handed over and emptied also when
    // nothing is cut.
    if (append(hgen_, temp) || gusemp(&temp, ier_)) return failed(3);
    std::vector<std::vector<int>> records;
    // cutting_ is still false on this return, so finish does nothing, not even empty the clean-up
    // list.
    if (command_ == kFilletNoTrim) return 0;
    if (skinf::engine::stack_records(results, skinf::engine::kResultWords, records, ier_)) return failed(4);
    if (records.empty()) return 0;
    if (skinf::engine::stack_records(extrap, skinf::engine::kExtrapWords, extrap_, ier_)) return failed(5);
    const bool fillet = command_ == kFilletAll || command_ == kFilletEl1 || command_ == kFilletNoTrim;
    if (command_ == kFilletAll || command_ == kFilletEl1 || command_ == kTrimAll)
        concat_ = concat, result_mode_ = result_mode;
    // Words of a record: the element and side cutting each skin.
    const int e1 = fillet ? 2 : 1, s1w = fillet ? 4 : 2, e2 = fillet ? 3 : 1, s2w = fillet ? 5 : 3;
    for (auto& s : skins_)
        for (OwnedList* l : {&s.cutting, &s.copy, &s.sides})
            if (gusini(&four, l->handle(), ier_)) return failed(6);
    for (std::size_t j = 0; j < records.size(); ++j) {
        const auto& r = records[j];
        if (fillet && concat_ == 1 && result_mode_ == 3 && push(hgen_, r[0])) return failed(7);
        int k = 0;
        // A record extrapolated to the second skin does not cut the first. TRIM ALL puts it
        // straight into the second skin's lists; the other commands skip it.
        if (extrapolated_to(static_cast<int>(j) + 1, 2)) {
            if (command_ != kTrimAll) continue;
            k = 1;
        }
        RelimitSkin& s = skins_[static_cast<std::size_t>(k)];
        // The word numbers count from 1. In a trim or break, element word 1 serves both skins with
        // side words 2 and 3, the layout skgrcp writes; a fillet record has one cutter per skin in
        // words 2 and 3, with their sides in 4 and 5.
        const int e = r[static_cast<std::size_t>((k == 0 ? e1 : e2) - 1)];
        const int side = r[static_cast<std::size_t>((k == 0 ? s1w : s2w) - 1)];
        if (push(s.cutting.get(), e) || push(s.copy.get(), e) || push(s.sides.get(), side)) return failed(8);
    }
    cutting_ = true;
    if (cut(skins_[0], 0)) return 1;
    if (command_ == kTrimAll || command_ == kFilletAll) {
        // The status -1 is left for finish to report, and the second skin is not cut.
        if (command_ == kTrimAll && skins_[0].status == -1) return 0;
        if (second_skin_lists(records)) return 1;
        int n = 0;
        if (skinf::engine::count(skins_[1].cutting.get(), n, ier_)) return failed(9);
        if (n == 0) {
            constexpr std::string_view none = "SKGRBK: PLUS DE MHN SUR JSKIN2;";
            const int len = static_cast<int>(none.size());
            bftier(&kernel_word_, none.data(), &len, none.size());
            return 0;
        }
        if (cut(skins_[1], 1)) return 1;
    }
    if (pass_leftovers(skins_[0])) return 1;
    // TRIM EL1 reports as soon as the first skin is gone, TRIM ALL only when both are. The message
    // does not fail the command.
    if (skins_[0].status == 0 && skins_[1].status == 0 && (command_ == kTrimAll || command_ == kTrimEl1)) {
        bool gone1 = false, gone2 = false;
        if (taken_away(skins_[0].skin, gone1) || taken_away(skins_[1].skin, gone2)) return failed(19);
        if (gone1 && (command_ == kTrimEl1 || gone2)) {
            *ier_ = kSkinGone;
            gueror(ier_);
            *ier_ = 0;
        }
    }
    return 0;
}

int RelimitBreak::finish() {
    if (!cutting_) return 0;
    const int model = 1;
    // The elements of the clean-up list are killed only after good cuts, with errors silenced and
    // dismissed; after a partial cut this step is skipped and just the list is emptied.
    if (skins_[0].status == 0 && skins_[1].status == 0) {
        host::SilentErrors quiet;
        int ignored = 0;
        if (skgkil(&model, &cleanup_, &ignored)) guedis(&ignored, &kernel_word_);
    }
    if (gusemp(&cleanup_, ier_)) return failed(59);
    if (skins_[0].status == 0 && skins_[1].status == 0) return 0;
    return report_partial();
}

}  // namespace

extern "C" {

// finish is skipped after a failed run, so no partial cut is reported then. The result list is
// created by run, and its handle goes back to the caller through hres.
int skgrbk(const int* hgen, int* hres, const int* hadd, int* ier) {
    skgdbg();
    *ier = 0;
    *hres = 0;
    RelimitBreak r(*hgen, *hadd, ier);
    if (r.run(hres)) return 1;
    return r.finish();
}

}  // extern "C"
