#include "parts/Resources.h"

namespace Parts::Resources {

// Until the folder table and the archive manager are linked in, there are no resources.
std::string TextureFolder() { return ""; }
std::string ObjectFolder() { return ""; }
std::string MovieFolder() { return ""; }

bool ReadResource(const std::string&, std::vector<std::uint8_t>&) { return false; }

}  // namespace Parts::Resources
