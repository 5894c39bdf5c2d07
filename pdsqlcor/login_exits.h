#pragma once
// The login exits a site may provide in the partner library HM423, called by name when present.
// Credentials travel as five texts in the order of the arguments (user, password, two fields the
// connect passes on unread, role) with their lengths in that same order, and a 16-character
// expiry stamp "YYYY-MM-DD HH:MI" (only the digits' positions are read). The exits return true when they fail, with ier set.
#include <cstddef>

namespace pdsql {

// Answer 0: nothing here; 2: connect without credentials; any other: the values given.
using Dmuspw = int(char* user, char* password, char* field1, char* field2, char* role, int* answer,
                   std::size_t user_len, std::size_t password_len, std::size_t field1_len, std::size_t field2_len,
                   std::size_t role_len);

// Decodes a profile value or a partner reply (the two leading codes tell which) into credentials.
using Dmusnf = int(const int* code1, const int* code2, const int* length, const char* value, char* user,
                   char* password, char* field1, char* field2, char* role, char* expiry, int* lengths, int* ier,
                   std::size_t value_len, std::size_t user_len, std::size_t password_len, std::size_t field1_len,
                   std::size_t field2_len, std::size_t role_len, std::size_t expiry_len);

// Reads the login data of a user (user and length in, the user as found out) from a directory.
using Dmusfi = int(char* user, const int* user_length, const char* directory, const int* directory_length,
                   char* password, char* field1, char* field2, char* role, char* expiry, int* lengths, int* ier,
                   std::size_t user_len, std::size_t directory_len, std::size_t password_len,
                   std::size_t field1_len, std::size_t field2_len, std::size_t role_len, std::size_t expiry_len);

}  // namespace pdsql
