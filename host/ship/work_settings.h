#pragma once
// Settings a ship command brackets its work with: the geometric-parameter property of the solid
// services and the current action of the attribute service.
#include <cstddef>
#include <string>
#include <vector>

namespace host::ship {

// Each gmapro call as "NAME value WORD1 WORD2" and the current action ("" when none), for tests.
const std::vector<std::string>& property_calls();
const std::string& current_action();
void reset_work_settings();

}  // namespace host::ship

extern "C" {

// Sets a property of the host (the split and flip name "GEOPARSP" with two 8-character words).
int gmapro(const int* n, const char* name, const int* value, const char* word1, const char* word2, int* ier,
           std::size_t name_len, std::size_t word1_len, std::size_t word2_len);
// With on 1 makes name the current action of the attribute service, with on 0 clears it. It has
// no error word: 1 when the journal refuses the call, else 0.
int gj2mkac(const int* scope, const int* on, const char* name, std::size_t name_len);

}  // extern "C"
