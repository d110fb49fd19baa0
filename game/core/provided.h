#pragma once
// An interface the game's core declares and a part above it implements. The implementing part
// installs, at registration time, how its implementation is found; the core and the parts that
// use the interface then reach it by type without including the implementing part.
template <class I>
class Provided {
 public:
  using Lookup = I* (*)();
  // The implementation in the loaded scenes, or null.
  static I* Current() { return lookup_ ? lookup_() : nullptr; }
  static bool InstallLookup(Lookup lookup) {
    lookup_ = lookup;
    return true;
  }

 private:
  static inline Lookup lookup_ = nullptr;
};
