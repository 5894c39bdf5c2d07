// The long-field layer's part of commit and rollback: the SQL interface reaches the file lists
// of the transaction and the exits switch through these hooks.
#include "qdbfront/sql/executor.h"
#include "qdbfront/streams/file_lists.h"

namespace {

const bool registered = [] {
    auto& t = qdb::sql::transaction_files();
    t.exits_pending = [] { return qdb::streams::file_lists().trv != 0; };
    t.clear_exits = [] { qdb::streams::file_lists().trv = 0; };
    t.at_commit = [](bool committed, qdb::Dbca* moved) { return qdb::streams::commit_files(committed, moved); };
    t.at_rollback = [] { return qdb::streams::rollback_files(); };
    t.at_end = [](bool committed) { qdb::streams::end_finished(committed); };
    t.at_connect = [] { qdb::streams::connected_file_lists(); };
    return true;
}();

}  // namespace
