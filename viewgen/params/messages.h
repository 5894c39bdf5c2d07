#pragma once
// The parameters of the messages the panel steps report.
#include <initializer_list>
#include <string_view>

namespace viewgen {

// Attaches integers, texts (each blank-padded to 80 characters, with its length) and reals to the
// error of ier, as guepar takes them.
int attach_parameters(const int* ier, std::initializer_list<int> ints, std::initializer_list<std::string_view> texts,
                      std::initializer_list<double> reals = {});

}  // namespace viewgen
