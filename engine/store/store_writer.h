#pragma once
// The key-value store's write queue (internal to engine/store): sets and deletions, committed
// in order by a writer thread, a group to a transaction (see write_queue.h).
#include <cstdint>
#include <string>

#include "engine/store/key_value_store.h"
#include "engine/store/write_queue.h"

namespace engine {

struct StoreWrite {
  enum class Kind : uint8_t { Set, Delete, DeleteAll };
  Kind kind = Kind::Set;
  uint32_t groupSize = 0;  // on a group's first write: how many writes the group holds
  std::string key;
  StoredValue value;
};

class StoreWriter : public WriteQueue<StoreWrite> {
 public:
  using WriteQueue::WriteQueue;
};

}  // namespace engine
