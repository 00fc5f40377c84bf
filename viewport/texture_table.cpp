/*
 * Turns a material's bitmap files into OpenGL texture objects and sets the texturing state for
 * drawing. LoadTexture decodes and checks both maps in main memory and calls AddTexture only once
 * they have passed. The id handed out is the entry's position in the table, counted from 1, and
 * BindTexture later looks the entry up by it.
 */
#include "viewport/texture_table.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <new>

namespace kav {

int16_t LoadTexture(TextureTable& table, const std::string& colorPath,
                    const std::string& opacityPath, Reporter& report, Ui& ui) {
  try {
    const std::string colorBytes = ReadBitmapFile(colorPath);
    // The opacity map is read only once the colour map passed, as its checks need the sides.
    std::optional<Texels> texels = DecodeColorMap(colorBytes, colorPath, report);
    if (!texels) return 0;
    if (!opacityPath.empty() &&
        !ApplyOpacityMap(*texels, ReadBitmapFile(opacityPath), opacityPath, colorPath, report))
      return 0;
    // Checked before anything is appended, so a full table is reported by the handler below and
    // stays unchanged.
    if (table.TextureCount() >= MaxListEntries) throw BitmapError("The texture table is full");
    return AddTexture(table, *texels, !opacityPath.empty());
  } catch (const std::bad_alloc&) {
    // bad_alloc derives from std::exception, so it has to be caught first to get its own wording.
    ReportRuntimeError(ui, "LoadTexture",
                       "Out of memory\n\"" + colorPath +
                           "\"\r\nMake sure your textures have power-of-two dimensions!");
  } catch (const std::exception& e) {
    ReportRuntimeError(ui, "LoadTexture",
                       std::string(e.what()) + "\n\"" + colorPath +
                           "\"\r\nMake sure your textures have power-of-two dimensions!");
  }
  return 0;
}

int16_t AddTexture(TextureTable& table, const Texels& texels, bool hasOpacity) {
  Texture& t = table.Textures.Append();
  t.HasOpacity = hasOpacity;
  GLuint name = 0;
  glGenTextures(1, &name);
  t.TextureName = name;
  glBindTexture(GL_TEXTURE_2D, name);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  // Rows are read without padding between them, whatever alignment was set on the context before.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // The mipmap filter set above needs every level down to 1x1, or OpenGL treats the texture as
  // incomplete. An 8x2 map gives 8x2, 4x1, 2x1 and 1x1.
  gluBuild2DMipmaps(GL_TEXTURE_2D, 4, texels.Width, texels.Height, GL_RGBA, GL_UNSIGNED_BYTE,
                    texels.Rgba.data());
  // The new entry is the last one, so the count is its id: the first texture gets 1.
  return static_cast<int16_t>(table.TextureCount());
}

void BindTexture(const TextureTable* table, const ViewState& view, int32_t id) {
  if (!table || !table->IsValidTexture(id) || !view.ViewTextures) {
    glDisable(GL_TEXTURE_2D);
    // Without this, alpha testing left on by an earlier texture with opacity would carry over to
    // untextured drawing.
    glDisable(GL_ALPHA_TEST);
    return;
  }
  const Texture& t = table->Textures[id];
  glEnable(GL_TEXTURE_2D);
  glBindTexture(GL_TEXTURE_2D, t.TextureName);
  // Read at every bind, so switching the option shows at the next frame.
  const GLint minFilter = view.OptionFilterTextures ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST;
  const GLint magFilter = view.OptionFilterTextures ? GL_LINEAR : GL_NEAREST;
  // Filters belong to the bound texture object, so they are set after glBindTexture and replace
  // those from AddTexture.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minFilter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, magFilter);
  if (t.HasOpacity)
    glEnable(GL_ALPHA_TEST);
  else
    glDisable(GL_ALPHA_TEST);
}

void ClearTextures(TextureTable& table, bool releaseObjects) {
  if (releaseObjects)
    for (const Texture& t : table.Textures) {
      GLuint name = t.TextureName;
      glDeleteTextures(1, &name);
    }
  // The table holds the names needed for deletion, so it is emptied last.
  table.Textures.Clear();
}

}  // namespace kav
