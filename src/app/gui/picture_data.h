// The program's pictures as data built into it: each pixel a character,
// which is its index into a colour table of 256 entries made from the
// palette. Written by res/tools/make_pictures.py.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>

namespace pw {

struct PaletteEntry {
  char key;
  std::uint32_t argb;  // 0xAARRGGBB; 0 is transparent
};

struct PictureData {
  int width;
  int height;
  const PaletteEntry* palette;
  std::size_t paletteSize;
  const char* pixels;  // height rows of width characters, 32-bit aligned
};

extern const PictureData kProgramIconPicture;       // 32 x 32
extern const PictureData kProgramSmallIconPicture;  // 16 x 16, drawn for that size
extern const PictureData kLinkNormalPicture;        // 96 x 29 each
extern const PictureData kLinkPressedPicture;
extern const PictureData kLinkFocusedPicture;

}  // namespace pw
