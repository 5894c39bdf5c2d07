#pragma once
// What the two statement executors, EXECUTE IMMEDIATE and commit and rollback share: the
// execution steps of a prepared statement, the automatic commit and the transaction's files.
#include <cstddef>
#include <cstdint>

#include "host/dbdriver/dbca.h"
#include "host/dbdriver/sqlda.h"

namespace qdb::sql {

// The execution step of a prepared statement under a cursor number, with its descriptor area
// lent through a label when using is set. Answers 0, -8 (the label is not defined), -2 (the
// driver refused) or the coroutines' answer; the main area holds the outcome.
int execute_step(int number, bool using_da, const char label[18], bool coroutines);

// The end of COMMIT and ROLLBACK under DBEXEC, whether they went well or not: the diagnostics
// and, in release-connection mode, the end of the driver session. W is "COMMIT  " or "ROLLBACK".
void end_of_transaction(const char* w);

// What the long-field layer keeps for the transaction, as commit and rollback need it; set by
// that layer when it is part of the module (all null otherwise: nothing to do).
struct TransactionFiles {
    bool (*exits_pending)() = nullptr;          // a long field asked for the transaction exits
    void (*clear_exits)() = nullptr;
    // The lists' files done: gives the deletions that failed; a written file that could not take
    // its own name is reported into `moved`.
    int (*at_commit)(bool committed, Dbca* moved) = nullptr;
    int (*at_rollback)() = nullptr;
    void (*at_end)(bool committed) = nullptr;  // any mode: the end of the transaction's writes
    void (*at_connect)() = nullptr;  // the connection's deletion method and trace switch taken over
};
TransactionFiles& transaction_files() noexcept;

// The relation area the long-field relation builder fills: a descriptor area of six variables
// followed by a text, its target position in the caller's area and its length.
struct RelationArea {
    alignas(8) unsigned char da[kSqldaHead + 6 * kSqlvarSize];
    char text[256];
    std::int32_t target;
    std::int32_t length;
};
RelationArea& relation_area() noexcept;

}  // namespace qdb::sql
