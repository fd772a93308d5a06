#pragma once

#include <string>

namespace Constants {

// Setting a variable whose name begins with this also raises the system flag
// BLOG_PREFIX + "S" + the rest of the name.
inline const std::string BLOG_PREFIX = "SMブログ";

}  // namespace Constants
