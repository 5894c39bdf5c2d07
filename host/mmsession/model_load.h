#pragma once
// What the host does for a model loaded from the database (HM101, HM018, HM129, HM398): the
// existence of a model attribute, the end of a load into the current model, its origin, and the
// overlays' follow-up (the model's nickname: nicknames.h). Each routine enters the host journal under its own name.
#include <cstddef>
#include <cstdint>
#include <string>

extern "C" {

// exists 1 when the area holds the key (4 characters), else 0.
int mdaexi(const std::int64_t* area, const char* key, int* exists, int* ier, std::size_t key_len);
// The current model's areas were filled from outside (the value is 0).
int giuvir(const int* value);
// The current model's origin (4 characters); the value is 0. ier kNoModel without a current model.
int ldm2mla(const char* origin, const int* value, int* ier, std::size_t origin_len);
// The overlays are brought up to date after a load (the work word is not read).
int ovlacc(const int* work);

}  // extern "C"

namespace host::mmsession {

inline constexpr int kNoModel = 9773;

struct LoadedModel {
    std::string origin;
    int fills = 0;  // giuvir calls
};
// What the calls above left for a slot of the model table.
LoadedModel loaded_model(int slot);
// What a load that failed found for the slot, put back.
void put_loaded_model(int slot, const LoadedModel& m);
void reset_loaded_models();

}  // namespace host::mmsession
