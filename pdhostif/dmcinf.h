#pragma once
// dmcinf: the fixed names of the data-management vocabulary, 250 bytes, each text blank-padded
// to its width. Every module that includes this carries its own copy.
#include <array>
#include <cstring>
#include <string_view>

namespace pdhostif {

struct DmcinfField {
    std::size_t offset, width;
    std::string_view text;
};

inline constexpr DmcinfField kDmcinfFields[] = {
    {0, 8, "VELKA"},       {8, 18, "PROJECT"},         {26, 27, "VELKA.PROJECT"}, {53, 8, "VLKPRJ"},
    {61, 18, "PRJ"},       {79, 27, "VLKPRJ.PRJ"},     {106, 18, "PART_LIST"},    {124, 18, "$EXT"},
    {142, 8, "00000000"},  {150, 27, "MAIL.MAIL_LIST"}, {177, 18, "S_FILE"},      {195, 18, "S_MEMBER"},
    {213, 6, "MANUAL"},    {219, 6, "BDMAP"},          {225, 6, "VLKMAP"},        {231, 18, "AUTO_KWD"},
    {249, 1, "Y"},
};

// The fields follow one another without a gap and each text fits its width.
constexpr bool dmcinf_fields_tile() {
    std::size_t at = 0;
    for (const DmcinfField& f : kDmcinfFields) {
        if (f.offset != at || f.text.size() > f.width) return false;
        at += f.width;
    }
    return at == 250;
}
static_assert(dmcinf_fields_tile());

inline const std::array<char, 250>& dmcinf() {
    static const std::array<char, 250> area = [] {
        std::array<char, 250> a;
        a.fill(' ');
        for (const DmcinfField& f : kDmcinfFields) std::memcpy(a.data() + f.offset, f.text.data(), f.text.size());
        return a;
    }();
    return area;
}

}  // namespace pdhostif
