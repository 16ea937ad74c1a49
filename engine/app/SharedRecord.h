// engine::SharedRecord: a file that more than one copy of the game writes (two programs on one
// data folder, two tabs of one page). Each write is the merge of what is stored now and this
// copy's own record, made while no other copy can write (engine::Files::Update), so that
// neither copy's news is lost to the other's older record.
#pragma once

#include <optional>
#include <string>

namespace engine {

class SharedRecord {
 public:
  virtual ~SharedRecord() = default;

  // The bytes to store, made from the bytes stored now (none: there is no file) and this copy's
  // own record. Throws FormatError when `stored` is not such a record: the stored file is then
  // set aside, and this is asked again with none.
  virtual std::string MergeWithStored(const std::optional<std::string>& stored) = 0;
  // The bytes the last merge gave are in the file: this copy's record becomes the merge.
  virtual void Written() {}
  // They have reached the store every copy reads (the file itself, or the browser's storage).
  virtual void Stored() {}
  // They could not: `reason` says why (the browser's storage refused them).
  virtual void StoreFailed(const std::string& reason) { (void)reason; }
  // Another copy stored `stored`: take what is news in it into this copy's record, writing
  // nothing. Bytes that are not a record are left alone.
  virtual void TakeFromStored(const std::string& stored) { (void)stored; }
};

// Where the data folder's changes go when the folder is a copy of a store elsewhere (the
// browser's IndexedDB): told of each change once it is made in the folder.
class FileMirror {
 public:
  virtual ~FileMirror() = default;
  // `path` was written, set aside or removed. `record` is the shared record just written there,
  // or null: the mirror merges it with the store's own copy too, then calls its Stored or
  // StoreFailed.
  virtual void Changed(const std::string& path, SharedRecord* record) = 0;
};

}  // namespace engine
