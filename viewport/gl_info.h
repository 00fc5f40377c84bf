#pragma once
// The strings that say which OpenGL implementation draws the view.
#include <string>
#include <string_view>
#include <vector>

namespace kav {

struct GLInfo {
  std::string Vendor, Renderer, Version;
  std::vector<std::string> Extensions;
};

// Reads the strings of the current context; a missing string gives an empty text.
GLInfo ReadGLInfo();

// The extension string cut at every single blank; the piece after the last blank is dropped,
// since the implementations end the string with one.
std::vector<std::string> SplitExtensions(std::string_view text);

}  // namespace kav
