#pragma once
// File dialog filters are written "Description|pattern|Description|pattern"; Qt wants
// "Description (patterns);;Description (patterns)".
#include <string>
#include <string_view>

namespace kav {

// "*.*" becomes "*", since here it would hide every file without a period in its name.
std::string QtFilterText(std::string_view filter);

}  // namespace kav
