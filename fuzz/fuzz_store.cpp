// The save store's open on arbitrary bytes: it must never crash, and must leave a usable store.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "engine/store/key_value_store.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto dir = fuzz::scratch() / "store";
  fuzz::reset(dir);
  const auto path = dir / "save.db";
  fuzz::write(path, std::string_view(reinterpret_cast<const char*>(data), size));
  auto store = engine::KeyValueStore::open(path.string());
  int cash = store->getInt("PlayerCash", 0);
  bool saved = store->batch().setInt("PlayerCash", cash / 2).setFloat("Volume", 0.5f).deleteKey("Level").commit();
  store->setInt("after", 1);
  if (store->getInt("after", 0) != 1) std::abort();
  if (saved && (store->getFloat("Volume", 0.0f) != 0.5f || store->hasKey("Level"))) std::abort();
  store.reset();
  // What was written must open again without being taken for damage.
  auto again = engine::KeyValueStore::open(path.string());
  (void)again->getInt("after", 0);
  return 0;
}
