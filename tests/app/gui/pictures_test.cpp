#include "app/gui/pictures.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>

namespace pw {
namespace {

TEST(Pictures, EachPixelShowsTheColourItsCharacterNamesInThePalette) {
  struct Case {
    const char* name;
    const PictureData& picture;
    int width, height;
  } cases[] = {
      {"icon", kProgramIconPicture, 32, 32},
      {"small icon", kProgramSmallIconPicture, 16, 16},
      {"link normal", kLinkNormalPicture, 96, 29},
      {"link pressed", kLinkPressedPicture, 96, 29},
      {"link focused", kLinkFocusedPicture, 96, 29},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(c.picture.width, c.width);
    ASSERT_EQ(c.picture.height, c.height);
    ASSERT_EQ(std::strlen(c.picture.pixels), static_cast<std::size_t>(c.width * c.height));
    std::map<char, QRgb> palette;
    for (std::size_t i = 0; i < c.picture.paletteSize; ++i)
      palette[c.picture.palette[i].key] = c.picture.palette[i].argb;
    const QImage image = PictureImage(c.picture);
    ASSERT_EQ(image.size(), QSize(c.width, c.height));
    int wrong = 0;
    for (int y = 0; y < c.height; ++y) {
      for (int x = 0; x < c.width; ++x) {
        const auto key = palette.find(c.picture.pixels[y * c.width + x]);
        if (key == palette.end() || image.pixel(x, y) != key->second) ++wrong;
      }
    }
    EXPECT_EQ(wrong, 0);
  }
  // Each size drawn for itself, as the desktop and the caption ask for it.
  EXPECT_EQ(ProgramIcon().availableSizes(), (QList<QSize>{QSize(16, 16), QSize(32, 32)}));
  EXPECT_EQ(
      ProgramIcon().pixmap(QSize(16, 16)).toImage(),
      PictureImage(kProgramSmallIconPicture).convertToFormat(QImage::Format_ARGB32_Premultiplied));
}

}  // namespace
}  // namespace pw
