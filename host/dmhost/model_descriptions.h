#pragma once
// A data-management description for a model that has none, given when the user stores the model
// under a database reference.
//
// The description is the model's part row and model row as a stored model's description holds
// them, and nothing is written to the database here: the stored-model write reads the
// description and its generic model write finds or creates the rows. The description carries the
// rows' significant columns (the part number, the type of representation), the nickname and the
// last repository, and no identifier column: identifiers of our own making would name rows that
// do not exist, which the write refuses for a part (searched again by both identifiers and not
// found), and which would re-key a stored model row whose part is found by its number. Without
// them the write gives new rows new identifiers of its own, and finds a part and model stored
// before by their significant columns, so a model stored again updates its row.
#include <cstddef>

extern "C" {

// Gives model number `model` a description when it has none: the part row
// "<environment>.PART_LIST" with S_PART_NUMBER (20 characters) and the model row
// "<environment>.VELKA_MODEL" with S_TYPE_REP "VLKMODEL", C_NICKNAME (80) and the last repository
// C_LAST_REPOSITORY "DBLFAIX.BIN PATH" (the driver's long-field files). A model that has a
// description keeps it (made 0); made 1 when one was given. The routine enters the journal as
// "DMGNDA"; it asks for the model's area through dmgsda and keeps the new one through the put of
// data_areas.h, so that a fault injected in either fails it with nothing given. Names are taken without their trailing blanks; an environment that is not a name of 1 to 8
// letters, digits, "_", "$" or "#", a blank or longer part number or nickname, are refused with
// 9805 (T1 the text, T2 what is wrong) and nothing is given.
int dmgnda(const int* model, const char* environment, const char* part, const char* nickname, int* made, int* ier,
           std::size_t environment_len, std::size_t part_len, std::size_t nickname_len);

}  // extern "C"

namespace host::dmareas {
inline constexpr int kBadDescriptionName = 9805;
}  // namespace host::dmareas
