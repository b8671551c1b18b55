/*
 * Encodes generated images with EncodeGif, reads the result back with an independent LZW decoder
 * and compares size, palette and pixels with the input. Decode walks the stream in file order:
 * header, colour table, image descriptor, then the data sub-blocks, which it joins before
 * expanding the codes. Reads through at() throw past the end, so a truncated stream fails the
 * test.
 */
#include "demo/gif.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace pw::demo {
namespace {

// A plain GIF reader for one-frame images without extensions, written from
// the format description, to check the encoder's output pixel for pixel.
struct Decoded {
  int width = 0;
  int height = 0;
  std::vector<Rgb> palette;
  std::vector<std::uint8_t> pixels;
};

Decoded Decode(const std::string& gif) {
  auto byte = [&](std::size_t at) { return static_cast<std::uint8_t>(gif.at(at)); };
  // GIF stores 16-bit numbers low byte first: 0x2D, 0x01 is 45 + 256 = 301.
  auto word = [&](std::size_t at) { return byte(at) | byte(at + 1) << 8; };
  Decoded d;
  EXPECT_EQ(gif.substr(0, 6), "GIF89a");
  d.width = word(6);
  d.height = word(8);
  const std::uint8_t flags = byte(10);
  EXPECT_TRUE(flags & 0x80) << "no global colour table";
  // The low three bits n stand for 2^(n+1) entries, so 0 means 2 colours and 7 means 256.
  const std::size_t colours = std::size_t{2} << (flags & 7);
  std::size_t at = 13;
  for (std::size_t i = 0; i < colours; ++i, at += 3) {
    d.palette.push_back({byte(at), byte(at + 1), byte(at + 2)});
  }
  EXPECT_EQ(gif.at(at), ',');
  EXPECT_EQ(word(at + 5), d.width);
  EXPECT_EQ(word(at + 7), d.height);
  // A zero here means no local colour table and no interlacing, neither of which this reader
  // handles.
  EXPECT_EQ(byte(at + 9), 0);
  const int minCodeSize = byte(at + 10);
  at += 11;
  std::string data;
  // Each sub-block is a length byte and that many data bytes; a length of zero ends the data, and
  // the trailer must follow directly.
  while (std::uint8_t n = byte(at)) {
    data += gif.substr(at + 1, n);
    at += 1 + n;
  }
  EXPECT_EQ(gif.substr(at + 1), ";");

  const unsigned clear = 1u << minCodeSize;
  std::vector<std::vector<std::uint8_t>> table;
  int codeSize = 0;
  auto reset = [&] {
    // Two slots stay empty for the clear and end codes. With a minimum code size of 2 these are 4
    // and 5, the first learned string gets 6, and codes start at 3 bits.
    table.assign(clear + 2, {});
    for (unsigned i = 0; i < clear; ++i) table[i] = {static_cast<std::uint8_t>(i)};
    codeSize = minCodeSize + 1;
  };
  reset();
  std::size_t bit = 0;
  auto read = [&] {
    unsigned code = 0;
    for (int i = 0; i < codeSize; ++i, ++bit) {
      // Codes are packed from the lowest bit of each byte upwards and may cross byte borders.
      code |= ((static_cast<std::uint8_t>(data.at(bit / 8)) >> (bit % 8)) & 1u) << i;
    }
    return code;
  };
  std::vector<std::uint8_t> previous;
  for (;;) {
    const unsigned code = read();
    if (code == clear) {
      reset();
      // The first code after a clear has no predecessor and so adds no table entry.
      previous.clear();
      continue;
    }
    if (code == clear + 1) break;
    std::vector<std::uint8_t> entry;
    if (code < table.size()) {
      entry = table[code];
    } else {
      // A code one past the table names the string this very step defines: the previous string
      // plus its own first byte.
      EXPECT_EQ(code, table.size()) << "code out of range";
      EXPECT_FALSE(previous.empty());
      if (previous.empty()) break;
      entry = previous;
      entry.push_back(previous.front());
    }
    if (!previous.empty() && table.size() < 4096) {
      previous.push_back(entry.front());
      table.push_back(previous);
      // The width grows once the table fills the current range, for example from 3 to 4 bits at 8
      // entries, and stays at 12 bits.
      if (table.size() == (1u << codeSize) && codeSize < 12) ++codeSize;
    }
    d.pixels.insert(d.pixels.end(), entry.begin(), entry.end());
    previous = entry;
  }
  return d;
}

TEST(EncodeGif, PixelsAndColoursSurviveARoundTrip) {
  std::mt19937 random(42);
  // Noise over many pixels fills the 4096-code table several times; the
  // palette sizes cover the 2-bit minimum code size and the padded table.
  for (std::size_t colours : {1u, 2u, 5u, 8u, 200u, 256u}) {
    SCOPED_TRACE(colours);
    IndexedImage image;
    image.width = 301;
    image.height = 97;
    for (std::size_t i = 0; i < colours; ++i) {
      image.palette.push_back({static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(255 - i),
                               static_cast<std::uint8_t>(i * 7)});
    }
    for (int i = 0; i < image.width * image.height; ++i) {
      // Long runs as well as noise, so that long table strings occur too.
      const bool run = (i / 500) % 2 == 0;
      const std::size_t index = run ? static_cast<std::size_t>(i / 40) : random();
      image.pixels.push_back(static_cast<std::uint8_t>(index % colours));
    }

    const Decoded d = Decode(EncodeGif(image));
    EXPECT_EQ(d.width, image.width);
    EXPECT_EQ(d.height, image.height);
    // The table size is a power of two, so 5 colours come back as at least 8 entries; the loop
    // below compares the ones that were given.
    ASSERT_GE(d.palette.size(), colours);
    for (std::size_t i = 0; i < colours; ++i) {
      EXPECT_EQ(d.palette[i].r, image.palette[i].r);
      EXPECT_EQ(d.palette[i].g, image.palette[i].g);
      EXPECT_EQ(d.palette[i].b, image.palette[i].b);
    }
    EXPECT_EQ(d.pixels, image.pixels);
  }
}

}  // namespace
}  // namespace pw::demo
