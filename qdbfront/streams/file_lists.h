#pragma once
// The file lists of the current transaction (`ordewrma`): files written and files to delete,
// the deletion mode the site declared, and what commit and rollback do with them.
#include <string>
#include <string_view>

#include "host/dbdriver/dbca.h"
#include "host/endian.h"

namespace qdb::streams {

// The six deletion modes in the order of their flags.
enum DeletionMode { kDeleteYes, kDeleteNo, kDeleteLog, kDeleteRr, kDeleteLogRoll, kDeleteBm };

// One entry of a list, 272 bytes.
struct FileEntry {
    char accmet[8];
    host::be_i32 length;  // 0 or less: skipped
    host::be_i32 slot;    // written list: the slot of the write operation
    char name[256];
};
static_assert(sizeof(FileEntry) == 272);

struct Ordewrma {
    std::int32_t trv;  // a "DBLFTRV" long field was written or deleted in this transaction
    std::int32_t delete_count;
    std::int32_t written_count;
    std::int32_t mode[6];  // exactly one is 1 once a connection was made
    std::int32_t print;    // print switch of the file lists
};

Ordewrma& file_lists() noexcept;
// Only in execution mode 5 are deletions deferred and writes undone (or written under a new name):
// only then do commit and rollback consume the lists, which would otherwise grow for the process
// and reach a later transaction.
bool defers() noexcept;
bool mode_is(DeletionMode m) noexcept;
// The entries of the two lists (their counts are those of the area).
FileEntry* delete_list() noexcept;
FileEntry* written_list() noexcept;

// At connection: the mode from "VLKQLM.DBLFAIX_ALGO" (anything else: DELETE_RR, a warning box
// when the mode leaves no way back at rollback) and the print switch.
void connect_file_lists();
// At a connection of the SQL layer: its deletion method and trace switch.
void connected_file_lists();
// The name a write goes to under DELETE_BM: ".model" becomes ".NEW.model", anything else gets
// ".new"; and back.
std::string new_name(std::string_view data);
std::string own_name(std::string_view name);
// The end of a successful write init: the written file recorded when the mode keeps track.
void record_write(std::string_view accmet, int slot, std::string_view data);
// An open write that failed: the operation's entry no longer counts.
void disable_write(int slot);
// The files at the end of the transaction. Commit (committed: the database commit went well)
// and rollback; both lists are emptied and the operation table cleared. Each gives the number
// of files the driver could not delete; a written file commit could not move to its own name is
// kept under its new one and the driver's reason for the first such file goes into `moved`.
int commit_files(bool committed, Dbca* moved = nullptr);
int rollback_files();

// The long fields this transaction wrote complete, whatever the mode, and those its rollback left
// standing although no row names them (the modes that keep the files written): this process
// wrote them new and nothing can name them since, so a later write of it may take such a name
// again, the leftover deleted first.
void record_finished(std::string_view accmet, std::string_view data);
void end_finished(bool committed);
bool left_by_rollback(std::string_view accmet, std::string_view data);
void forget_left(std::string_view accmet, std::string_view data);

}  // namespace qdb::streams
