#pragma once
// The checks that a caller's name or value may go into a statement text as it is: a name passes
// the host's name test (18 characters); a value (512 characters) is one literal, NULL or a current
// date, time or timestamp. False with 16410 posted and set in ier otherwise.
namespace pdqry {

bool name_ok(const char* name, int* ier);
bool value_ok(const char* value, int* ier);

}  // namespace pdqry
