// The program's icon and the link button's pictures, built into the program
// (picture_data.h): nothing is read or decoded when the window starts.
// User-interface thread only.
#pragma once

#include <QIcon>
#include <QImage>
#include <QPixmap>

#include "app/gui/picture_data.h"

namespace pw {

// The picture as an image over the built-in pixels, with its colour table.
QImage PictureImage(const PictureData& picture);

// The icon at 16 and 32 pixels.
QIcon ProgramIcon();
QPixmap ProgramIconPixmap();  // 32 pixels

}  // namespace pw
