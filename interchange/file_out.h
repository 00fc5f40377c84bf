#pragma once
// Writing an exported file all at once: the bytes go to a temporary file in the target's
// folder, which is flushed to disk and then renamed over the target, so a failed export never
// leaves half a file where the user expects one.
#include <string>
#include <string_view>

namespace kav {

bool WriteFileAtOnce(const std::string& path, std::string_view bytes, std::string& error);

}  // namespace kav
