#pragma once
// Host services of the link status of models stored in the database: the model services that
// give a model's destination (HM063), the link writer (HM129) with its writer piles (HM138) and
// the piles' end (HM015), and the date change of link timestamps (HM267). Each enters the host
// journal under its own name.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

extern "C" {

// ---- HM063: the destination of a model held by the session. g7mcjn gives the model's job item
// (ier 1 for a model the session does not hold), g7mcjo its destination item, g7mdest the
// destination text: bytes 9-16 environment, 17-34 table, 35-42 COID, 43-50 COMPID, the rest blank.
int g7mcjn(const int* model, const int* kind, int* item, const int* flags, int* ier);
int g7mcjo(const int* item, int* second, int* ier);
int g7mdest(const int* second, const int* room, const void* item, const void* item2, char* text, int* ier,
            std::size_t item_len, std::size_t text_len);

// ---- HM267: a date word (yyyymmdd) followed by a time word (hhmmss), 8 bytes, as text. Format 6
// gives "yyyy-mm-dd-hh:mm:ss" blank-padded, item its length; status 1 for a date or time that is
// none, 2 for another format.
int datchn(const char* input, const int* format, const int* zero, int* item, char* text, int* status,
           std::size_t input_len, std::size_t text_len);

// ---- HM138: a pile for the link writer; a handle of 0 receives a new pile.
int uaplim(int* pile, int* ier);
// ---- HM015: the end of a pile (ier 1 for a handle that is none).
int finpil(const int* pile, int* ier);

// ---- HM129: the link writer of a model. work: the pile handle (4), a word (4), then the writer's
// destination ("DBMS" for the database). Phase 0 starts, 1 writes, 2 abandons. Writing to the
// database hands the model's links (link_writer_items) to PDHOSTIF.GDVSLN3 and ends with
// PDHOSTIF.GDVEND; ier 2 for a phase 1 that was not started, 3 for a phase that is none.
int mdmmml(const int* model, const int* value, void* work, const int* phase, int* ier);

}  // extern "C"

namespace host::mml {

// The destination of a model: environment, table, COID, COMPID (cut or padded to 8, 18, 8, 8).
void set_destination(int model, std::string_view environment, std::string_view table, std::string_view coid,
                     std::string_view compid);

// One link or entity as the writer hands it on: key 24 (ENTITY_ID_1, ENTITY_ID_2, ENTITY_KEY),
// nickname 80, date and time words, type 8 (blank for an entity).
struct Item {
    std::string key, nickname;
    int date = 0, time = 0;
    std::string type;
};
// What the writer of a model writes: entities first (count 1), then links (count 2).
void set_links(int model, std::vector<Item> entities, std::vector<Item> links);

struct WriterCall {
    int model, value, phase;
    std::string destination;
};
const std::vector<WriterCall>& writer_calls();
int live_piles();

// Forgets destinations, links, writer calls and piles (tests).
void reset();

}  // namespace host::mml
