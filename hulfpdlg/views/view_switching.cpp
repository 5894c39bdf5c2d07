// The switch of free parts to their manufacturing or design view, for the parts picked or for
// every visible part of the model.
#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "host/callconv.h"
#include "host/dialogue/interface_values.h"
#include "host/errors/errors.h"
#include "host/model/routines.h"
#include "host/objects/routines.h"
#include "host/ship/free_parts.h"
#include "host/ship/part_views.h"
#include "hulfpdlg/hulfpdlg.h"
#include "hulfpdlg/views/views.h"

namespace hulfpdlg::views::switching {
namespace {

constexpr std::size_t kIdentifierLen = 72, kElementIdLen = 80;
constexpr int kSwitchFailed = 20008;

struct Switch {
    const char* routine;  // the name its reports go under
    int view;
    int refused, some_refused, none_refused;
};
constexpr Switch kToManufacturing{"shhswm", kManufacturing, 20001, 20002, 20003};
constexpr Switch kToDesign{"shhswd", kDesign, 20004, 20006, 20005};

// The working words of the switch, kept between calls.
struct SwitchWork {
    int ier = 0, switched = 0;
    bool refused = false;
} g_switch;

// Sets code with its parameters (integers, then texts of at most 80 characters, blanks cut).
void set_code(int* ier, int code, std::initializer_list<int> ints, std::initializer_list<std::string> texts) {
    *ier = code;
    const std::vector<int> iv(ints);
    std::string field;
    std::vector<int> lengths;
    for (const std::string& t : texts) {
        std::string f = t.substr(0, kElementIdLen);
        lengths.push_back(static_cast<int>(host::rtrim(f).size()));
        f.resize(kElementIdLen, ' ');
        field += f;
    }
    const int ni = static_cast<int>(iv.size()), nr = 0, nt = static_cast<int>(texts.size());
    guepar(ier, &ni, iv.data(), &nr, nullptr, &nt, lengths.data(), field.data(), kElementIdLen);
}

std::string identifier_of(int part, int* ier) {
    std::array<char, kIdentifierLen> id{};
    int length = 0;
    if (gj0rid(&kModel, &part, id.data(), &length, ier, id.size())) return {};
    return std::string(id.data(), id.size());
}

// One part: refused when it is not free, else switched; false only when a host call failed
// outside the refusals the switch reports itself.
int switch_part(const Switch& s, int part, int* ier) {
    std::array<char, 8> cls{}, type{};
    if (gj0erx(&kModel, &part, cls.data(), type.data(), ier, cls.size(), type.size())) return host::kFailed;
    int free_flag = 0, second = 0;
    if (sh2tfp(&kModel, &part, &free_flag, &second, ier)) return host::kFailed;
    if (free_flag <= 0) {
        const std::string id = identifier_of(part, ier);
        if (*ier) return host::kFailed;
        set_code(ier, s.refused, {}, {id});
        sh2err(ier, s.routine, std::strlen(s.routine));
        *ier = 0;
        g_switch.refused = true;
        return host::kOk;
    }
    if (gj7mvw(&kModel, &part, &s.view, ier) == 0 && *ier == 0) {
        ++g_switch.switched;
        return host::kOk;
    }
    const int kept = *ier;
    gj0rjo();
    *ier = 0;
    const std::string id = identifier_of(part, ier);
    if (*ier) return host::kFailed;
    std::array<char, kElementIdLen> element_id{};
    int length = 0;
    if (giride(&kModel, &part, &length, element_id.data(), ier, element_id.size())) return host::kFailed;
    length = std::clamp(length, 0, static_cast<int>(kElementIdLen));
    set_code(ier, kSwitchFailed, {kept}, {id, std::string(element_id.data(), static_cast<std::size_t>(length))});
    sh2err(ier, s.routine, std::strlen(s.routine));
    *ier = 0;
    return host::kOk;
}

int switch_parts(const Switch& s) {
    g_switch = SwitchWork{};
    int* ier = &g_switch.ier;
    HostList work;
    auto failed = [&] {
        gueror(ier);
        return host::kFailed;
    };
    const int eight = 8;
    int count = 0, mode = 0;
    if (ibiki4(&eight, "MODE_SEL", &count, &mode, ier, 8)) return failed();
    std::vector<int> parts;
    if (mode != 0) {
        if (visible_parts({"F8MEMPHY", "F2BPLATE"}, parts, ier)) return failed();
    } else {
        int stack = 0;
        if (ibiki4(&eight, "STSE_PIL", &count, &stack, ier, 8)) return failed();
        // The picked stack is the dialogue's, but the switch ends it as its own.
        *work.out() = stack;
        if (work.handles(parts, ier)) return failed();
    }
    for (int part : parts)
        if (switch_part(s, part, ier)) return failed();
    const int none = 0;
    if (gidelt(&kModel, &none, ier)) return failed();
    if (gimtas(&kModel, ier)) {
        gj0rjo();
        *ier = 0;
    }
    if (show_info(count_text(g_switch.switched, " Switched Parts"), 1, ier)) return failed();
    set_code(ier, g_switch.refused ? s.some_refused : s.none_refused, {g_switch.switched}, {});
    gueror(ier);
    return host::kFailed;
}

}  // namespace
}  // namespace hulfpdlg::views::switching

extern "C" {

int shhswm() { return hulfpdlg::views::switching::switch_parts(hulfpdlg::views::switching::kToManufacturing); }
int shhswd() { return hulfpdlg::views::switching::switch_parts(hulfpdlg::views::switching::kToDesign); }

}  // extern "C"
