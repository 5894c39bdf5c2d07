#pragma once
// The token list of the last statement built for long fields kept as table rows.
namespace qdb::streams {

struct TokenList {
    int count = 0;
    int kinds[36];
    int lengths[36];
    int starts[36];
};
const TokenList& long_field_row_tokens();

}  // namespace qdb::streams
