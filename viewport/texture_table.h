#pragma once
// The textures of the open model as OpenGL texture objects: loading a material's bitmaps into
// the table, binding an entry for what is drawn next, and emptying the table. Every routine
// here expects the view's GL context to be current.
#include <cstdint>
#include <string>

#include "platform/list1.h"
#include "platform/reporter.h"
#include "platform/ui.h"
#include "viewport/bitmap_decode.h"
#include "viewport/view_state.h"

namespace kav {

struct Texture {
  uint32_t TextureName = 0;  // the GL texture object
  bool HasOpacity = false;   // alpha testing is on while it is bound
};

struct TextureTable {
  List1<Texture> Textures;
  int32_t TextureCount() const { return Textures.Count(); }
  bool IsValidTexture(int32_t id) const { return Textures.IsValid(id); }
};

// Reads, checks and uploads one material's maps (the opacity path may be empty). Returns the new
// id, or 0 after a log line or the runtime-error box; a failed load adds no entry.
int16_t LoadTexture(TextureTable& table, const std::string& colorPath,
                    const std::string& opacityPath, Reporter& report, Ui& ui);

// Uploads decoded texels as a new entry with its full mipmap chain; returns the new id.
int16_t AddTexture(TextureTable& table, const Texels& texels, bool hasOpacity);

// Texturing for what is drawn next; an invalid id, or textures switched off, draws untextured.
void BindTexture(const TextureTable* table, const ViewState& view, int32_t id);

// Empties the table; with releaseObjects the GL objects go too (only while the context that
// made them is current).
void ClearTextures(TextureTable& table, bool releaseObjects);

}  // namespace kav
