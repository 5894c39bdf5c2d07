#pragma once
// The host area `vir`: a header of kModelHeaderWords 8-byte words for each slot of the model table,
// at model_header_offset(slot) (decale words 25 and 26 of the current model). Words of a header are
// counted from 1 after its offset, as the host counts them:
//   word 8   the offset of the next loaded model's header (the chain runs through the loaded
//            models in slot order and comes back to the first)
//   word 9   the model's number (its slot)
//   word 10  the number of overlays loaded with the model (0: none)
//   word 19  the model's DD name, 8 characters
//   words 20 to 28  its title, 72 characters
// Headers of empty slots are zero. Integers are 64-bit big-endian words, texts blank padded.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "host/model/model.h"

namespace host::mmsession {

namespace header {
inline constexpr std::size_t kNext = 8, kNumber = 9, kOverlays = 10, kDdn = 19, kTitle = 20, kTitleWords = 9;
}  // namespace header

// The area as the model table and the session's loaded overlays now stand.
std::span<const host::model::Word> vir();
// The DD name and title a slot's header shows while the slot holds the model it has now (blank
// until set; nothing for an empty slot).
void set_model_name(int n, std::string_view ddn, std::string_view title);
// The model numbers (word 9) of the chain of headers that starts at offset first, in chain order.
// False when a header lies outside the area, a number is no slot, or the chain does not come
// back to first within as many steps as the area has headers.
bool header_chain(std::span<const host::model::Word> vir, std::int64_t first,
                  std::vector<int>* numbers);

}  // namespace host::mmsession

extern "C" {

// The drawing-event bracket (HM018): datbevt posts an event of a kind (3 characters) inside it.
int datbon();
int datbevt(const int* mode, const char* kind, std::size_t kind_len);
int datboff();
// Mode 1: answer 1 when the overlay element's model object is a drawing (its model object has no
// record 414); 0 otherwise or for another mode.
int mdldro(const int* overlay, const int* mode, int* answer, int* ier);
// Takes the overlays of the current model off the screen for a drawing operation, and puts them
// back.
int ovldel(const int* keep, const int* all, int* ier);
int ovlres(int* ier);

}  // extern "C"
