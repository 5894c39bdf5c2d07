#pragma once
// Character and number codes of stored data: this machine's codes (HM070), the conversion
// service that tells whether stored data must be translated (HM028), translation tables between
// page codes (HM180) and the host's EBCDIC to ASCII conversion (HM010). Each routine enters the
// host journal under its own name.
#include <array>
#include <cstddef>

extern "C" {

// This machine's page, floating-point and byte-order codes.
int orrcdp(int* page, int* fl, int* order, int* ier);
// Direction 1 (reading): convert is 1 when data of the stored codes page, fl, order must be
// translated to be read here; the s* codes receive this machine's. Direction 2 (writing): page,
// fl and order receive this machine's codes, the s* codes those data are stored in, convert 1
// when they differ. ier 1 for another direction.
int orcptr(const int* direction, int* page, int* fl, int* order, int* convert, int* spage, int* sfloat,
           int* sorder, int* ier);
// The table translating page code from into page code to (256 bytes); kNoTranslation when the
// host has none.
int trctab(const int* from, const int* to, unsigned char* table, int* ier, std::size_t table_len);
// n bytes of in through the table into out.
int trctrc(const unsigned char* table, const char* in, char* out, const int* n, int* ier, std::size_t table_len,
           std::size_t in_len, std::size_t out_len);
// n bytes of text converted in place from page code from to page code to; kNoTranslation when
// the host has no table for the pair.
int cvtcrc(const int* from, const int* to, char* text, const int* n, int* ier, std::size_t text_len);
// n bytes of EBCDIC text into ASCII.
int crceas(const char* in, char* out, const int* n, int* err, std::size_t in_len, std::size_t out_len);

}  // extern "C"

namespace host::dm {

inline constexpr int kNoTranslation = 9771;  // integers: the two page codes
inline constexpr int kEbcdic = 2;

struct Codes {
    int page = 1, fl = 1, order = 1;
};
// This machine's codes (page 1, float 1, order 1 at start) and the codes data are stored in.
void set_machine_codes(Codes c);
void set_storage_codes(Codes c);
// A translation the host has between two page codes; EBCDIC to this machine's also serves crceas.
void set_translation(int from, int to, const std::array<unsigned char, 256>& table);

void reset_code_pages();

}  // namespace host::dm
