#pragma once
// Host answers about a model's details and its nickname: the detail's name and type (HM190), the
// count of a detail's uses (HM051), the geometry query of a detail (HM207), the host's nickname
// text (HM359) and the site's switch that makes the part number a model's nickname (HM114). Each
// routine enters the host journal under its own name.
#include <cstddef>
#include <optional>
#include <string_view>

extern "C" {

// ---- HM190: the name of detail detref of the model, cut or blank-padded to name's size; the type
// and two subtypes. kNoDetail when the model has no such detail.
int dmjiri(const int* model, const int* detref, int* word, char* name, int* ier, std::size_t name_len);
int dmjtps(const int* model, const int* detref, int* type, int* sub1, int* sub2, int* ier);
// The storage type of a detail of the current model (the type dmjtps gives for it).
int dmjtyp(const int* detail, int* type, int* ier);

// ---- HM051: how often the detail of host reference ref is in use elsewhere (0 unless a test set
// a count).
int dmr158(const int* ref, int* count, int* ier);

// ---- HM207: the geometry answer g of a detail (x is not used by the callers); kNoDetail as above.
int dmgeos(const int* model, const int* detref, const char* row, int* g, int* x, int* ier, std::size_t row_len);

// ---- HM359: the host's nickname text, blank-padded to len.
int dmkrti(char* nick, const int* len, std::size_t nick_len);

// ---- HM114: the site's part-number switch; bound only where the site has it (see below).
int ibhpdm();

}  // extern "C"

namespace host::dm {

inline constexpr int kNoDetail = 9770;  // integers: the model and the detail reference

struct Detail {
    std::string_view name;
    int type = 0, sub1 = 0, sub2 = 0;
    int geometry = 0;
};
void set_detail(int model, int detref, const Detail& d);
// The count dmr158 gives for a host reference.
void set_detail_uses(int ref, int count);
void set_host_nickname(std::string_view text);
// With a value the site has ibhpdm (bindable as HM114 IBHPDM), which answers it; without, it has none.
void set_part_number_nickname(std::optional<bool> answer);

void reset_details();

}  // namespace host::dm
