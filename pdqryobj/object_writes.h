#pragma once
// What the object writes share: the widths of their columns, texts and storage place, the notice
// to the partner, and the last model write the write context keeps.
#include <cstddef>
#include <string_view>

#include "pdsqlcor/areas.h"

namespace pdqry {

inline constexpr std::size_t kColumnLen = 18, kTextLen = 512, kPlaceLen = 263;

// Tells the partner process that an object was written (what: 1 a model, 2 a document); a partner
// that cannot be reached is told nothing.
void notify_partner(int what, const char* coid, const char* compid);

// The last model write's table and kind, for the long-field write that follows it.
void keep_last_write(std::string_view table, std::string_view kind);
// The backup flag of model writes (the previous data record stays), and the identifier of the
// record the last model write kept.
void set_model_backup(bool on);
bool model_backup();
void keep_backup_id(const char* id);

}  // namespace pdqry
