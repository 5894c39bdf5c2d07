#pragma once
// What loading a stored model into the current host model shares: the model put back when the
// load fails, the conversion from the stored data-format codes, the switch block and the 287 of
// a model that does not fit.
#include <cstddef>
#include <initializer_list>
#include <optional>
#include <vector>

#include "host/mmsession/model_load.h"
#include "host/mmsession/nicknames.h"
#include "host/model/model.h"

namespace pdmodsto {

// The current model's words as they were, with its name, its origin and the data blocks a load
// writes, given back unless the load is kept.
class ModelBackup {
public:
    explicit ModelBackup(host::model::Model* m) : m_(m) {}
    ~ModelBackup();
    ModelBackup(const ModelBackup&) = delete;
    ModelBackup& operator=(const ModelBackup&) = delete;
    void take();
    void keep() { words_.reset(); }
    bool taken() const { return words_.has_value(); }

private:
    host::model::Model* m_;
    std::optional<host::model::Model> words_;
    int slot_ = 0;
    host::mmsession::Nickname nickname_;
    host::mmsession::LoadedModel loaded_;
    std::optional<std::vector<host::model::Word>> blocks_[2];
};

// Where an element's blocks of some kinds lay. A block rewritten goes after the model's words, so
// a caller that puts the words back puts these back too.
class ElementBlocksAt {
public:
    ElementBlocksAt(const host::model::Model* m, int elem, std::initializer_list<int> kinds);
    void put_back() const;

private:
    struct At {
        int kind, at = 0, size = 0;
    };
    int elem_;
    std::vector<At> blocks_;
};

// Copies a stored global block (s0 bytes) over the model's, which keeps its first 28 bytes and
// the sizes of its areas.
void put_global_block(host::model::Model& m, const unsigned char* block, std::size_t s0);

// The stored codes (their value lengths, values and the error number of their read) compared with
// this machine's, and the model converted when they differ; true with ier on a failure.
bool convert_codes(const int* lengths, const int* values, int error, int* ier);

// Bytes from..to (from 1) of the current model's switch block.
void set_switches(std::size_t from, std::size_t to, unsigned char v);

// 287 with the integer parameters given and, for the first four, their size in units of 128 words
// as texts "=" and the number in 7 columns.
int no_fit(std::initializer_list<int> ints, int* ier);

}  // namespace pdmodsto
