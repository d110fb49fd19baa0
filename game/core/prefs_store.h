#pragma once
// Key/value helpers over the save store, for whichever part saves its own state. Without a
// store nothing is written, and a read leaves the field as it is; an absent key also leaves it.
//
// A change that spans keys (a completion's cash and next level, a purchase's cash and gun) is
// written whole or not at all: hold a WriteTogether while making it, and every Write* of any
// part in that time goes into one store batch, committed when the outermost one ends. Reads
// from the store in that time still see the values from before it (the globals hold the new).
//
//   { prefs::WriteTogether together; g_UserCash -= price; WriteCash(); WriteGuns(); }
#include <string>

namespace prefs {

void WriteInt(const std::string& key, int v);
void WriteFloat(const std::string& key, float v);
void ReadInt(const std::string& key, int& field);
void ReadFloat(const std::string& key, float& field);

class WriteTogether {
 public:
  WriteTogether();
  ~WriteTogether();
  WriteTogether(const WriteTogether&) = delete;
  WriteTogether& operator=(const WriteTogether&) = delete;
};

// a + b, held at the int range's end instead of overflowing.
int SaturatingAdd(int a, int b);

}  // namespace prefs
