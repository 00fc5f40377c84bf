/*
 * Copies the current context's identifying strings into a GLInfo, with the extension list cut into
 * pieces at its blanks.
 */
#include "viewport/gl_info.h"

#include <GL/gl.h>

namespace kav {
namespace {

std::string GLText(GLenum name) {
  const GLubyte* text = glGetString(name);
  return text ? std::string(reinterpret_cast<const char*>(text)) : std::string();
}

}  // namespace

// Adjacent blanks give an empty piece: "a  b " yields "a", "" and "b", while text without a blank
// yields nothing.
std::vector<std::string> SplitExtensions(std::string_view text) {
  std::vector<std::string> pieces;
  size_t start = 0;
  for (size_t blank = text.find(' '); blank != std::string_view::npos;
       blank = text.find(' ', start)) {
    pieces.emplace_back(text.substr(start, blank - start));
    start = blank + 1;
  }
  return pieces;
}

GLInfo ReadGLInfo() {
  GLInfo info;
  info.Vendor = GLText(GL_VENDOR);
  info.Renderer = GLText(GL_RENDERER);
  info.Version = GLText(GL_VERSION);
  info.Extensions = SplitExtensions(GLText(GL_EXTENSIONS));
  return info;
}

}  // namespace kav
