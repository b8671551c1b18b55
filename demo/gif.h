// A small GIF89a encoder for the chart images: one frame, one global
// colour table of up to 256 colours, LZW-compressed pixels.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace pw::demo {

struct Rgb {
  std::uint8_t r = 0;
  std::uint8_t g = 0;
  std::uint8_t b = 0;
};

struct IndexedImage {
  int width = 0;
  int height = 0;
  std::vector<Rgb> palette;          // 1 to 256 colours
  std::vector<std::uint8_t> pixels;  // palette indices, row by row from the top
};

// REQUIRES: width and height in 1..65535, pixels.size() == width * height,
// every pixel below palette.size().
std::string EncodeGif(const IndexedImage& image);

}  // namespace pw::demo
