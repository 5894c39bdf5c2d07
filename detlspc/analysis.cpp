// ANALYZE: which details a detail uses (with how many dittos of each) and in which it is used,
// reported in the host's report zone 3; or the host's analysis of the workspaces.
#include <algorithm>
#include <array>
#include <cstring>
#include <string>

#include "detlspc/detlspc.h"
#include "detlspc/internal.h"
#include "host/dialogue/detail_space_services.h"
#include "host/dialogue/report_zone.h"
#include "host/lists/lists.h"
#include "host/model/internal.h"
#include "host/model/routines.h"
#include "host/model/space_details.h"

using namespace detlspc;

namespace {

namespace hm = host::model;

// States of the loop in d3tana: each step returns the next one. kMenuStep waits for a menu pick,
// kMenu acts on a pick already read, and the two return states carry the function's result, 0 or
// 1.
enum class Ana { kDetail, kWorkspace, kList, kMenuStep, kMenu, kReturn0, kReturn1 };

// The table in `travai` from its word 86: the detail, the row counts of A and B, then rows of six
// words (A: used detail, its dittos, other references; B: using detail, dittos of D, others).
constexpr std::size_t kDetailWord = 86, kRowsA = 87, kRowsB = 88, kFirstRow = 89;

// The tables are counted in words of four bytes while word() takes a byte offset, so word 86 is
// read at byte 344.
int table_word(std::size_t w) { return word(4 * w); }
void set_table_word(std::size_t w, int v) { set_word(4 * w, v); }
// A and B lie side by side in the same rows: part 0 takes the first three words, part 1 the last
// three, so either can be filled without moving the other. Row 2, part 1, field 0 is word 89 + 12
// + 3 = 104.
std::size_t row_word(int row, int part, int field) { return kFirstRow + 6 * std::size_t(row) + 3 * part + field; }

struct AnalysisArea {
    host::Name8 command{"D_MN_ANA"};
    bool workspace_mode = false;
    // Set once the report zone has been given its mode and d3tza2, and cleared by analysis_menu
    // when it turns the zone off, so the next detail chosen sets the zone up again.
    bool zone_active = false;
    int list = 0, count = 0;
};

// A zero handle means no list, so calling this twice is harmless, and analysis_detail builds a new
// list when it finds zero.
void free_analysis_list(AnalysisArea& a) {
    int ier = 0;
    if (a.list) gusend(&a.list, &ier);
    a.list = 0;
}

// The dittos a workspace holds, by the detail each places.
template <class F>
void each_reference(const hm::Model& m, int workspace, F&& f) {
    // The walk covers every space ditto of the model and filters by workspace, so one call costs
    // the whole model, however few dittos the workspace holds. build_analysis makes one such call
    // for each list entry besides the detail itself.
    for (int e = hm::next_element(m, 0, hm::kind::kSpaceDitto); e; e = hm::next_element(m, e, hm::kind::kSpaceDitto)) {
        if (hm::header(hm::record(m, e)).workspace != workspace) continue;
        int of = 0, ier = 0;
        // A ditto whose detail cannot be read is left out of the counts.
        if (lecdpa(&e, &of, &ier) == 0) f(of);
    }
}

// Tables A and B of the detail; false when either would pass its 1500 rows.
bool build_analysis(const AnalysisArea& a, int detail) {
    int ier = 0;
    const hm::Model* m = hm::current_model(&ier);
    if (!m) return false;
    // The detail goes into the table too, because d3tzaf draws from `travai` alone and is given no
    // argument.
    set_table_word(kDetailWord, detail);
    int rows_a = 0;
    bool full = false;
    each_reference(*m, detail, [&](int of) {
        // Rows keep the order in which details are first met: dittos of 7, 9 and 7 give the rows
        // (7, 2) and (9, 1).
        int r = 0;
        while (r < rows_a && table_word(row_word(r, 0, 0)) != of) ++r;
        if (r == rows_a) {
            // The return leaves only the lambda: the walk runs on and details that already have a
            // row are still counted, but `full` makes the whole analysis fail at the end.
            if (std::size_t(rows_a) == tw::kAnalysisRows) return void(full = true);
            set_table_word(row_word(r, 0, 0), of);
            set_table_word(row_word(r, 0, 1), 0);
            set_table_word(row_word(r, 0, 2), 0);
            ++rows_a;
        }
        set_table_word(row_word(r, 0, 1), table_word(row_word(r, 0, 1)) + 1);
    });
    set_table_word(kRowsA, rows_a);
    int rows_b = 0;
    // List entries are numbered from 1. Nothing is gathered for B once A has overflowed, since the
    // result will be refused anyway.
    for (int i = 1; i <= a.count && !full; ++i) {
        hm::DetailListItem it{};
        if (gusrea(&a.list, &i, &it, &ier)) continue;
        // The sign of an entry's element is dropped, so an entry of -12 is searched as workspace
        // 12.
        const int c = std::abs(it.element);
        if (c == detail) continue;
        // A row is taken only at the first ditto of the analysed detail, so details that do not
        // use it never appear in B. One walk concerns a single user, hence one row index is enough
        // and no search is needed.
        int row = -1;
        each_reference(*m, c, [&](int of) {
            if (of != detail || full) return;
            if (row < 0) {
                if (std::size_t(rows_b) == tw::kAnalysisRows) return void(full = true);
                row = rows_b++;
                set_table_word(row_word(row, 1, 0), c);
                set_table_word(row_word(row, 1, 1), 0);
                set_table_word(row_word(row, 1, 2), 0);
            }
            set_table_word(row_word(row, 1, 1), table_word(row_word(row, 1, 1)) + 1);
        });
    }
    set_table_word(kRowsB, rows_b);
    return !full;
}

// The name is padded or cut to exactly 16 characters; without a current model it is all blanks.
std::string analysed_name(int detail) {
    int ier = 0;
    const hm::Model* m = hm::current_model(&ier);
    std::string n = m ? hm::detail_name_of(*m, detail) : std::string();
    n.resize(16, ' ');
    return n;
}

// One table of the report: false when the zone took no more.
bool report_table(int part, std::size_t rows_word, const char* with_rows, const char* empty, int empty_c,
                  const std::string& name) {
    static const int one = 1, two = 2, three = 3, eight = 8, nine = 9, zero = 0, kind0 = 0, kind1 = 1;
    const int rows = table_word(rows_word);
    // An empty table has its own layout and a single line, the name of the analysed detail.
    if (rows == 0) {
        zaecri(&one);
        zatram(empty, &one, &one, &empty_c, 8);
        return zaret(&kind1, name.data(), &zero, &zero, name.size()) == 0;
    }
    zatram(with_rows, &eight, &one, &nine, 8);
    zaecri(&one);
    if (zaret(&kind1, name.data(), &zero, &zero, name.size())) return false;
    for (int r = 0; r < rows; ++r) {
        const std::string other = analysed_name(table_word(row_word(r, part, 0)));
        const int dittos = table_word(row_word(r, part, 1)), others = table_word(row_word(r, part, 2));
        // A non-zero answer from the zone ends the report at once; the remaining rows are not
        // offered.
        if (zaret(&three, other.data(), &dittos, &others, other.size())) return false;
    }
    zaecri(&two);
    return zaret(&kind0, "", &zero, &zero, 0) == 0;
}

// Acts on the menu and item found in the interaction area, so whoever returns kMenu must have put
// a pick there first. Menu 19 switches between the two analyses, menus 3 to 7 go back to the list,
// and the others end the command.
Ana analysis_menu(AnalysisArea& a) {
    if (a.zone_active) {
        static const int three = 3;
        zaoff(&three);
        a.zone_active = false;
    }
    visuin();
    const int menu = interaction(ci::kMenu);
    const int item = interaction(ci::kItem);
    if (menu == 19) {
        a.workspace_mode = item == 2;
        return a.workspace_mode ? Ana::kWorkspace : Ana::kDetail;
    }
    static const int zero = 0;
    msgcla(&zero);
    // This return comes before the list is freed, because analysis_list goes on using the same
    // handle.
    if (menu >= 3 && menu <= 7) return Ana::kList;
    erase_menu(19);
    free_analysis_list(a);
    // The two ways out differ for the caller: menus 2 and 12 leave the item in kSub1 and give 0,
    // the others leave it in kMainItem, call akkept and give 1.
    if (menu == 2 || menu == 12) {
        set_word(tw::kSub1, item);
        return Ana::kReturn0;
    }
    set_word(tw::kMainItem, item);
    akkept();
    return Ana::kReturn1;
}

Ana analysis_list(AnalysisArea& a) {
    int ier = 0, entry = 0;
    if (a.count == 0) {
        numbered_message(0, 30171);
        return Ana::kMenuStep;
    }
    dtlsor(&a.list, &ier);
    hm::DetailListItem it{};
    // No entry chosen, or one that cannot be read. Unless the interaction was a menu pick, the
    // list is offered again; a menu pick must be read here before analysis_menu can use it.
    if (d3thoi(&a.list, &entry, &ier) || gusrea(&a.list, &entry, &it, &ier)) {
        if (interaction(ci::kClass) != cls::kMenu) return Ana::kList;
        read_menu_pick();
        return Ana::kMenu;
    }
    visuin();
    visrol();
    static const int one = 1, three = 3, two = 2;
    dtl3dt(&one, &it.element);
    zaoff(&three);
    zaon(&three);
    if (!a.zone_active) {
        zamode(&two);
        zappel(&d3tza2);
    }
    a.zone_active = true;
    // On overflow nothing is drawn, but the zone is already marked active, so the next menu pick
    // still turns it off. The list stays ready for another detail.
    if (!build_analysis(a, it.element)) {
        visuin();
        numbered_message(0, 30172);
        return Ana::kList;
    }
    d3tzaf();
    return Ana::kList;
}

Ana analysis_detail(AnalysisArea& a) {
    highlight(19, 1);
    // The list is built once and reused when menu 19 brings the user back. After a failure the
    // handle is zeroed, so it is not freed and the next try builds it anew.
    if (!a.list) {
        int ier = 0;
        static const int kind = 0;
        if (d3talc1(a.command.data(), &kind, &a.list, &a.count, &ier, a.command.size())) {
            a.list = 0;
            host_message(36);
            return Ana::kMenuStep;
        }
    }
    static const int zero = 0;
    msgcla(&zero);
    return Ana::kList;
}

Ana analysis_workspaces() {
    highlight(19, 2);
    // operex holds null only while detans runs. d3topx is put back before the result is looked at,
    // so that every way out restores it.
    operex(nullptr);
    const int r = detans();
    operex(&d3topx);
    detrvp();
    if (r == 0) return Ana::kMenu;
    if (r == 2) {
        numbered_message(1, 30170);
        bip();
    }
    // Stands in for a pick of menu 19, item 1: analysis_menu then clears the workspace mode and
    // returns kDetail, which brings the detail list back. With a result of 0 the interaction is
    // left as detans set it.
    set_interaction(ci::kMenu, 19);
    set_interaction(ci::kItem, 1);
    return Ana::kMenu;
}

}  // namespace

extern "C" {

int d3tana() {
    AnalysisArea a;
    show_menu(19);
    Ana s = Ana::kDetail;
    for (;;) {
        switch (s) {
            case Ana::kDetail: s = analysis_detail(a); break;
            case Ana::kWorkspace: s = analysis_workspaces(); break;
            case Ana::kList: s = analysis_list(a); break;
            case Ana::kMenuStep:
                await_menu_pick();
                s = Ana::kMenu;
                break;
            case Ana::kMenu: s = analysis_menu(a); break;
            case Ana::kReturn0:
            case Ana::kReturn1: return s == Ana::kReturn0 ? 0 : 1;
        }
    }
}

// Draws the report from the table that build_analysis left in `travai`, so it can be repeated
// without analysing again. It returns 0 even when the zone stops taking lines.
int d3tzaf() {
    const int detail = table_word(kDetailWord);
    int ier = 0;
    const hm::Model* m = hm::current_model(&ier);
    if (!m) return 0;
    int at = 0, size = 0;
    if (hm::element_block_at(*m, detail, kLibraryBlock, &at, &size)) {
        std::string library(44, ' ');
        const auto words = hm::data_words(at, size);
        if (words.size() > 2) {
            // The text starts after two 8-byte words and is held to 44 characters: a block of 5
            // words gives 24 characters followed by blanks, one of 8 words gives 44 of its 48.
            // Blocks of two words or fewer leave the line blank.
            const std::size_t n = std::min<std::size_t>(44, 8 * words.size() - 16);
            std::memcpy(library.data(), words.data() + 2, n);
        }
        static const int one = 1, four = 4, zero = 0;
        zaecri(&one);
        zatram("ZTD2TLIB", &one, &one, &four, 8);
        if (zaret(&one, library.data(), &zero, &zero, library.size())) return 0;
    }
    const std::string name = analysed_name(detail);
    // B is reported only if the zone took all of A.
    if (!report_table(0, kRowsA, "ZTD3TUDB", "ZTD2TUD1", 3, name)) return 0;
    report_table(1, kRowsB, "ZTD3TURB", "ZTD2TUR1", 4, name);
    return 0;
}

// Handed to the zone by analysis_list: sets the line first, then draws the whole report again from
// the stored table.
int d3tza2(const int* line) {
    zalig(line);
    return d3tzaf();
}

}  // extern "C"
