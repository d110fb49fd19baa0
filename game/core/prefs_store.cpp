#include "game/core/prefs_store.h"

#include "engine/app/services.h"
#include "engine/store/key_value_store.h"

namespace prefs {
namespace {
engine::KeyValueStore* Store() { return engine::services().store; }
}  // namespace

void WriteInt(const std::string& key, int v) {
  if (auto* s = Store()) s->setInt(key, v);
}
void WriteFloat(const std::string& key, float v) {
  if (auto* s = Store()) s->setFloat(key, v);
}
void ReadInt(const std::string& key, int& field) {
  if (auto* s = Store()) field = s->getInt(key, field);
}
void ReadFloat(const std::string& key, float& field) {
  if (auto* s = Store()) field = s->getFloat(key, field);
}

}  // namespace prefs
