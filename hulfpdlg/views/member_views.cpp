// The end treatment of the manufacturing view of free members rebuilt from their design view:
// the manufacturing end cuts and cutback planes go, those of the design view are copied in, and
// the member's profile is updated.
#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "host/callconv.h"
#include "host/dialogue/named_lists.h"
#include "host/dialogue/variable_names.h"
#include "host/errors/errors.h"
#include "host/model/routines.h"
#include "host/objects/routines.h"
#include "host/ship/free_parts.h"
#include "host/ship/part_views.h"
#include "host/ship/plate_solids.h"
#include "hulfpdlg/hulfpdlg.h"
#include "hulfpdlg/views/views.h"

namespace hulfpdlg::views::member_update {
namespace {

using Name8 = std::array<char, 8>;

// The working words of the update, kept between calls.
struct MemberWork {
    // The address of ier goes to every routine of the update, so it holds the code that is printed
    // and reported when one fails. The words are shared by all calls, so two updates must not run
    // at once.
    int ier = 0, selected = 0, done = 0;
} g_member;

// Eight blanks mean that the end has no cut. Zero bytes are not blanks, so a name that was never
// filled would count as a cut.
bool blank(const Name8& name) { return std::string_view(name.data(), name.size()).find_first_not_of(' ') == std::string_view::npos; }
std::string text_of(const Name8& name) { return std::string(name.data(), name.size()); }

// The end cut of an end in a view: its name, its three lists freed.
int read_end_cut(int member, int end, int view, Name8& name, int* ier) {
    HostList l1, l2, l3;
    int value = 0;
    // Arguments go by address and the length of the name follows by value at the end. The value
    // and the lists are read only because the call gives them out; callers get the name alone.
    return gj7rend1(&kModel, &member, &end, &view, &value, name.data(), l1.out(), l2.out(), l3.out(), ier,
                    name.size());
}

// The cutback plane of an end in a view: its element, 0 when there is none.
int read_cutback(int member, int end, int view, int* plane, int* ier) {
    // Callers erase the element with gieras once they have used it, for the design view as well as
    // for the manufacturing view.
    return gj7ferp(&kModel, &member, &end, &view, plane, ier);
}

// The return value tells only whether the host calls worked; the answer is in yes, which is false
// from the start and stays so on failure. A free member in its design view gives kOk with yes
// false and is passed by without an error.
int qualifies(int element, bool* yes, int* ier) {
    *yes = false;
    Name8 cls{}, type{};
    if (gj0erx(&kModel, &element, cls.data(), type.data(), ier, cls.size(), type.size())) return host::kFailed;
    int is_member = 0;
    if (gj0pto("F8MEMPHY", cls.data(), &is_member, ier, 8, cls.size())) return host::kFailed;
    int free_flag = 0, second = 0;
    if (sh2tfp(&kModel, &element, &free_flag, &second, ier)) return host::kFailed;
    int view = 0, feature = 0, view_list = 0;
    if (gj7fprv(&kModel, &element, &view, &feature, &view_list, ier)) return host::kFailed;
    // The traces come before the decision, so they also show why an element was turned down. The
    // view is not among them: with ifree 1, jftr above 0 and is_prof 1 the element can still fail
    // on its view.
    std::printf(" <shhuppv> jpart  : %d\n", element);
    std::printf(" <shhuppv> ifree  : %d\n", free_flag);
    std::printf(" <shhuppv> jftr   : %d\n", feature);
    std::printf(" <shhuppv> is_prof: %d\n", is_member);
    *yes = is_member == 1 && free_flag > 0 && view == kManufacturing && feature > 0;
    return host::kOk;
}

// Both ends are cleared before anything is copied, because an end without a design cut or plane is
// skipped in the copying loops and would otherwise keep its old manufacturing one. A failure
// returns at once and leaves the steps already done in place.
int rebuild_ends(int member, int* ier) {
    const char* const manuf_cut[] = {" <shhuppv> manuf endcut ext1:", " <shhuppv> manuf endcut ext2:"};
    const char* const manuf_back[] = {" <shhuppv> manuf cutback ext1:", " <shhuppv> manuf cutback ext2:"};
    const char* const design_cut[] = {" <shhuppv>  cendt design 1 :", " <shhuppv>  cendt design 2 :"};
    const char* const design_back[] = {" <shhuppv>  cutback plane des 1:", " <shhuppv>  cutback plane des 2:"};
    for (int end = 1; end <= 2; ++end) {
        Name8 name{};
        if (read_end_cut(member, end, kManufacturing, name, ier)) return host::kFailed;
        std::printf("%s %s\n", manuf_cut[end - 1], text_of(name).c_str());
        if (blank(name)) continue;
        int value = 0, l1 = 0, l2 = 0, l3 = 0;
        // The address of kManufacturing is passed, so it has to remain a stored constant. The
        // second call runs only if the first returned 0.
        if (gj7dend1(&kModel, &member, &end, &kManufacturing, &value, name.data(), &l1, &l2, &l3, ier, name.size()) ||
            gj7fedf(&kModel, &member, &end, &kManufacturing, ier))
            return host::kFailed;
    }
    for (int end = 1; end <= 2; ++end) {
        int plane = 0;
        if (read_cutback(member, end, kManufacturing, &plane, ier)) return host::kFailed;
        std::printf("%s %d\n", manuf_back[end - 1], plane != 0 ? 1 : 0);
        if (plane == 0) continue;
        // The plane is taken off the member's end first and its element erased afterwards; if the
        // first call fails, the element stays.
        if (gj7fedp(&kModel, &member, &end, &kManufacturing, ier) || gieras(&kModel, &plane, ier)) return host::kFailed;
    }
    for (int end = 1; end <= 2; ++end) {
        Name8 name{};
        if (read_end_cut(member, end, kDesign, name, ier)) return host::kFailed;
        std::printf("%s %s\n", design_cut[end - 1], text_of(name).c_str());
        if (blank(name)) continue;
        std::printf(" <shhuppv>  copie endcut design\n");
        // Only the name of the design cut is carried over. It is written with value 0 and three
        // empty list handles, whatever the design cut had.
        const int value = 0, none = 0;
        if (gj7wend1(&kModel, &member, &end, &kManufacturing, &value, name.data(), &none, &none, &none, ier,
                     name.size()))
            return host::kFailed;
    }
    for (int end = 1; end <= 2; ++end) {
        int plane = 0;
        if (read_cutback(member, end, kDesign, &plane, ier)) return host::kFailed;
        std::printf("%s %d\n", design_back[end - 1], plane != 0 ? 1 : 0);
        if (plane == 0) continue;
        // The element read from the design view is written to the same end of the manufacturing
        // view and only then erased, as the write still needs it.
        if (gj7fewp(&kModel, &member, &end, &kManufacturing, &plane, ier) || gieras(&kModel, &plane, ier))
            return host::kFailed;
    }
    // The profile is updated last so that it follows the finished ends, also when neither end had
    // anything to copy.
    const int no_items = 0;
    if (gj7fpup(&kModel, &member, &no_items, nullptr, ier)) return host::kFailed;
    std::printf(" <shhuppv> profile update done\n");
    return host::kOk;
}

// Every failure leaves through failed(), which prints the code, reports it once and ends the loop.
// Members rebuilt before that stay rebuilt, and the rest are not touched.
int update_members(const int* field) {
    g_member = MemberWork{};
    int* ier = &g_member.ier;
    HostList selected;
    auto failed = [&] {
        std::printf(" <shhuppv> sortie - ier = %d\n", *ier);
        gueror(ier);
        return host::kFailed;
    };
    Name8 name{};
    const int eight = 8;
    if (gminam(field, name.data(), ier, name.size()) ||
        ibimsl(&eight, name.data(), selected.out(), ier, name.size()))
        return failed();
    // The count comes back as the result, so a failure can be seen only in ier.
    g_member.selected = selected.count(ier);
    if (*ier) return failed();
    std::printf(" <shhuppv> nbsel: %d\n", g_member.selected);
    std::vector<int> elements;
    // The handles are copied out first, so the loop does not depend on the host's list while the
    // members change.
    if (selected.handles(elements, ier)) return failed();
    for (int element : elements) {
        bool yes = false;
        if (qualifies(element, &yes, ier)) return failed();
        if (!yes) continue;
        if (rebuild_ends(element, ier)) return failed();
        // Counted only after a complete rebuild: three selected elements with one that qualifies
        // give nbsel 3 and nbdone 1.
        ++g_member.done;
    }
    std::printf(" <shhuppv> nbdone: %d\n", g_member.done);
    std::printf(" <shhuppv> sortie ok\n");
    return host::kOk;
}

}  // namespace
}  // namespace hulfpdlg::views::member_update

extern "C" {

// C linkage keeps the plain name, by which a routine can be looked up in the module. The argument
// is the dialogue field whose name leads to the selected list.
int shhuppv(const int* selection) { return hulfpdlg::views::member_update::update_members(selection); }

}  // extern "C"
