#include "app/gui/pictures.h"

#include <QList>

namespace pw {

QImage PictureImage(const PictureData& picture) {
  // The pixel characters are the indexes, so the image takes the pixels as
  // they are; only the colour table is made.
  QList<QRgb> colours(256, 0);
  for (std::size_t i = 0; i < picture.paletteSize; ++i)
    colours[static_cast<unsigned char>(picture.palette[i].key)] = picture.palette[i].argb;
  QImage image(reinterpret_cast<const uchar*>(picture.pixels), picture.width, picture.height,
               picture.width, QImage::Format_Indexed8);
  image.setColorTable(colours);
  return image;
}

QPixmap ProgramIconPixmap() {
  return QPixmap::fromImage(PictureImage(kProgramIconPicture));
}

QIcon ProgramIcon() {
  // Each size as drawn for it: the small one goes to the caption, the
  // large one to the desktop and to the caption at twice the pixels.
  QIcon icon;
  icon.addPixmap(QPixmap::fromImage(PictureImage(kProgramSmallIconPicture)));
  icon.addPixmap(ProgramIconPixmap());
  return icon;
}

}  // namespace pw
