#include "game/core/prefs_store.h"

#include <limits>
#include <optional>

#include "engine/app/services.h"
#include "engine/store/key_value_store.h"

namespace prefs {
namespace {

engine::KeyValueStore* Store() { return engine::services().store; }

// The batch of the outermost WriteTogether, and how deep they nest.
struct Together {
  engine::KeyValueStore* store = nullptr;
  std::optional<engine::KeyValueStore::Batch> batch;
  int depth = 0;
};
Together& together() {
  static Together t;
  return t;
}

// The open batch for the running store, or null when writes go straight to it.
engine::KeyValueStore::Batch* OpenBatch(engine::KeyValueStore* store) {
  Together& t = together();
  return t.batch && t.store == store ? &*t.batch : nullptr;
}

}  // namespace

WriteTogether::WriteTogether() {
  Together& t = together();
  if (t.depth++ == 0 && (t.store = Store())) t.batch.emplace(t.store->batch());
}

WriteTogether::~WriteTogether() {
  Together& t = together();
  if (--t.depth > 0) return;
  // A store replaced meanwhile (a restart) is not written through a stale batch.
  if (t.batch && t.store == Store()) t.batch->commit();
  t.batch.reset();
  t.store = nullptr;
}

void WriteInt(const std::string& key, int v) {
  auto* s = Store();
  if (!s) return;
  if (auto* b = OpenBatch(s)) b->setInt(key, v);
  else s->setInt(key, v);
}

void WriteFloat(const std::string& key, float v) {
  auto* s = Store();
  if (!s) return;
  if (auto* b = OpenBatch(s)) b->setFloat(key, v);
  else s->setFloat(key, v);
}

void ReadInt(const std::string& key, int& field) {
  if (auto* s = Store()) field = s->getInt(key, field);
}
void ReadFloat(const std::string& key, float& field) {
  if (auto* s = Store()) field = s->getFloat(key, field);
}

int SaturatingAdd(int a, int b) {
  long long sum = static_cast<long long>(a) + b;
  if (sum > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  if (sum < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  return static_cast<int>(sum);
}

}  // namespace prefs
