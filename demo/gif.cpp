#include "demo/gif.h"

#include <algorithm>

namespace pw::demo {

namespace {

constexpr unsigned kMaxCode = 4095;  // codes are at most 12 bits

// Packs codes least significant bit first, as GIF wants them.
class BitWriter {
 public:
  void write(unsigned code, int bits) {
    acc_ |= static_cast<std::uint32_t>(code) << used_;
    used_ += bits;
    while (used_ >= 8) {
      bytes_.push_back(static_cast<char>(acc_ & 0xFF));
      acc_ >>= 8;
      used_ -= 8;
    }
  }
  std::string finish() {
    if (used_ > 0) bytes_.push_back(static_cast<char>(acc_ & 0xFF));
    acc_ = 0;
    used_ = 0;
    return std::move(bytes_);
  }

 private:
  std::string bytes_;
  std::uint32_t acc_ = 0;
  int used_ = 0;
};

std::string Lzw(const std::vector<std::uint8_t>& pixels, int minCodeSize) {
  const unsigned alphabet = 1u << minCodeSize;
  const unsigned clearCode = alphabet;
  const unsigned endCode = clearCode + 1;
  // next[code * alphabet + pixel]: the code of that string plus one pixel,
  // 0 when not in the table (0 is never a string code above endCode).
  std::vector<std::uint16_t> next(static_cast<std::size_t>(kMaxCode + 1) * alphabet, 0);

  BitWriter out;
  int codeSize = minCodeSize + 1;
  unsigned lastCode = endCode;
  out.write(clearCode, codeSize);

  unsigned current = pixels.front();
  for (std::size_t i = 1; i < pixels.size(); ++i) {
    const unsigned pixel = pixels[i];
    std::uint16_t& slot = next[current * alphabet + pixel];
    if (slot != 0) {
      current = slot;
      continue;
    }
    out.write(current, codeSize);
    slot = static_cast<std::uint16_t>(++lastCode);
    // The decoder adds its entry one code later, so it widens exactly when
    // the code just assigned no longer fits.
    if (lastCode >= (1u << codeSize)) ++codeSize;
    if (lastCode == kMaxCode) {
      out.write(clearCode, codeSize);
      std::fill(next.begin(), next.end(), 0);
      codeSize = minCodeSize + 1;
      lastCode = endCode;
    }
    current = pixel;
  }
  out.write(current, codeSize);
  out.write(endCode, codeSize);
  return out.finish();
}

void PutShort(std::string& out, int value) {
  out += static_cast<char>(value & 0xFF);
  out += static_cast<char>((value >> 8) & 0xFF);
}

}  // namespace

std::string EncodeGif(const IndexedImage& image) {
  int bits = 1;
  while ((std::size_t{1} << bits) < image.palette.size()) ++bits;

  std::string out = "GIF89a";
  PutShort(out, image.width);
  PutShort(out, image.height);
  out += static_cast<char>(0x80 | ((bits - 1) << 4) | (bits - 1));  // global table follows
  out += '\0';                                                      // background colour
  out += '\0';                                                      // square pixels
  for (std::size_t i = 0; i < (std::size_t{1} << bits); ++i) {
    const Rgb c = i < image.palette.size() ? image.palette[i] : Rgb{};
    out += static_cast<char>(c.r);
    out += static_cast<char>(c.g);
    out += static_cast<char>(c.b);
  }

  out += ',';
  PutShort(out, 0);
  PutShort(out, 0);
  PutShort(out, image.width);
  PutShort(out, image.height);
  out += '\0';  // no local table, not interlaced

  const int minCodeSize = std::max(2, bits);
  out += static_cast<char>(minCodeSize);
  const std::string data = Lzw(image.pixels, minCodeSize);
  for (std::size_t at = 0; at < data.size(); at += 255) {
    const std::size_t n = std::min<std::size_t>(255, data.size() - at);
    out += static_cast<char>(n);
    out.append(data, at, n);
  }
  out += '\0';
  out += ';';
  return out;
}

}  // namespace pw::demo
