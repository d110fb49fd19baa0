#pragma once
// Key/value helpers over the save store, for whichever part saves its own state. Without a
// store nothing is written, and a read leaves the field as it is; an absent key also leaves it.
#include <string>

namespace prefs {

void WriteInt(const std::string& key, int v);
void WriteFloat(const std::string& key, float v);
void ReadInt(const std::string& key, int& field);
void ReadFloat(const std::string& key, float& field);

}  // namespace prefs
