#include "engine/app/services.h"

namespace engine {

Services& services() {
  static Services s;
  return s;
}

bool isOpenableUrl(std::string_view url) {
  for (std::string_view scheme : {"http://", "https://", "market://"}) {
    if (url.substr(0, scheme.size()) == scheme && url.size() > scheme.size()) {
      // No control characters or spaces: the address goes to another program as one argument.
      for (char c : url) {
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f) return false;
      }
      return true;
    }
  }
  return false;
}

}  // namespace engine
