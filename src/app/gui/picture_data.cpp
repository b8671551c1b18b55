// The program's pictures, written by res/tools/make_pictures.py, which
// draws them; change that script, not this file.
#include "app/gui/picture_data.h"

namespace pw {

namespace {

// Each entry pairs a letter of the pixel text with a colour in the 0xAARRGGBB order of Qt's QRgb.
// The '.' entry has alpha 00 and is therefore transparent, while the other four have alpha FF and
// are opaque. A letter used in the pixel text below needs its entry here.
const PaletteEntry kProgramIconPicturePalette[] = {
    {'.', 0x00000000}, {'b', 0xFF7F7F7F}, {'k', 0xFF000000}, {'y', 0xFFFFFFBF}, {'r', 0xFFFF7F7F},
};

// One literal is one row of 32 letters, and the compiler joins the 32 literals without anything
// between them. Column x of row y is therefore at index y * 32 + x: the 'r' in row 5, column 27 is
// at 5 * 32 + 27 = 187. A letter too few or too many in one row would shift every row after it.
// The array holds 1024 pixels and the literal's closing zero, 1025 chars in all.
alignas(4) const char kProgramIconPicturePixels[] =
    "..k..........................k.."
    "..k..........................k.."
    "kkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk"
    "..kbbbbbbbbbbbbbbbbbbbbbbbbbbk.."
    "..kbbbbbbbbbbbbbbbbbbbbbbbbbbk.."
    "..kbbbbbbbbbbbbbbbbbbbbbbyyrbk.."
    "..kbbbbbbbbbbbbbbbbbbbbbbyrrbk.."
    "..kbbbbbbbbbbbbbbbbbbbbbbrrybk.."
    "..kbbbbbbbbbbbbbbbbbbbbrrryybk.."
    "..kbbbbbbbbbbbbbbbbbbyrrryyybk.."
    "..kbbbbbbbbbbbbbbbbbbrrybyyybk.."
    "..kbbbbbbbbbbbbbbbbrrryybyyybk.."
    "..kbbbbbbbbbbbbbbbrrryyybyyybk.."
    "..kbbbbbbbbbbbbbbrrybyyybyyybk.."
    "..kbbbbbbbbbbbbrrryybyyybyyybk.."
    "..kbbbbbbbbbbbrrryyybyyybyyybk.."
    "..kbbbbbbbbbbrrbbyyybyyybyyybk.."
    "..kbbbbbbyyrrrbbbyyybyyybyyybk.."
    "..kbbbbbbyrrrbbbbyyybyyybyyybk.."
    "..kbbbbbbrrybyyybyyybyyybyyybk.."
    "..kbbbbrrryybyyybyyybyyybyyybk.."
    "..kbbyrrryyybyyybyyybyyybyyybk.."
    "..kbbrrybyyybyyybyyybyyybyyybk.."
    "..kbrryybyyybyyybyyybyyybyyybk.."
    "..kbryyybyyybyyybyyybyyybyyybk.."
    "..kbbyyybyyybyyybyyybyyybyyybk.."
    "..kbbyyybyyybyyybyyybyyybyyybk.."
    "..kbbbbbbbbbbbbbbbbbbbbbbbbbbk.."
    "..kbbbbbbbbbbbbbbbbbbbbbbbbbbk.."
    "kkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk"
    "..k..........................k.."
    "..k..........................k..";

}  // namespace

// Width and height come first and have to agree with the pixel text, whose length is not passed
// along: 32 * 32 = 1024 letters. The palette's length is passed, and std::size takes it from the
// array itself, 5 here, so an added colour is counted without a change to this line.
const PictureData kProgramIconPicture = {32, 32, kProgramIconPicturePalette,
                                         std::size(kProgramIconPicturePalette),
                                         kProgramIconPicturePixels};

namespace {

// The same five letters and colours as in the 32 by 32 picture, but in a table of its own, so a
// colour changed in one picture stays as it was in the other. To keep the two sizes alike, both
// tables have to change together.
const PaletteEntry kProgramSmallIconPicturePalette[] = {
    {'.', 0x00000000}, {'b', 0xFF7F7F7F}, {'k', 0xFF000000}, {'y', 0xFFFFFFBF}, {'r', 0xFFFF7F7F},
};

// Sixteen rows of 16 letters, drawn for this size and not a scaled copy: the 'k' frame is still
// one pixel thick, at rows and columns 1 and 14, where the larger picture has it at 2 and 29. The
// index is y * 16 + x, so the 'r' in row 3, column 13 is at 3 * 16 + 13 = 61.
alignas(4) const char kProgramSmallIconPicturePixels[] =
    ".k............k."
    "kkkkkkkkkkkkkkkk"
    ".kbbbbbbbbbbbbk."
    ".kbbbbbbbbbbbrk."
    ".kbbbbbbbbbbryk."
    ".kbbbbbbbbrryyk."
    ".kbbbbbbbrbbyyk."
    ".kbbbbbbryybyyk."
    ".kbbbbbrbyybyyk."
    ".kbbbbrybyybyyk."
    ".kbbrryybyybyyk."
    ".kbrybyybyybyyk."
    ".kryybyybyybyyk."
    ".kbyybyybyybyyk."
    "kkkkkkkkkkkkkkkk"
    ".k............k.";

}  // namespace

// The two sizes are separate objects, each with its own dimensions, palette and pixels. With 16 *
// 16 the pixel text must hold 256 letters; the closing zero of the literal is not a pixel and has
// no part in the dimensions.
const PictureData kProgramSmallIconPicture = {16, 16, kProgramSmallIconPicturePalette,
                                              std::size(kProgramSmallIconPicturePalette),
                                              kProgramSmallIconPicturePixels};

namespace {

// The three link pictures use the same six letters, and of their colours only 'f', the face,
// differs: 7F in each colour byte here, 5F when pressed and 8F when focused. No entry has alpha
// 00, so these pictures are opaque right to their corners.
const PaletteEntry kLinkNormalPicturePalette[] = {
    {'f', 0xFF7F7F7F}, {'l', 0xFFDFDFDF}, {'d', 0xFF3F3F3F},
    {'k', 0xFF000000}, {'g', 0xFF006FFF}, {'t', 0xFFFF7F7F},
};

// Here a row of 96 letters is split over two literals, 94 letters and then 2, so a new row starts
// at every second literal. The 58 literals make 29 rows, 2784 pixels. The last letter of row 1,
// the 'd' of its short literal, is at 1 * 96 + 95 = 191. The light 'l' runs along the top and left
// edges and the dark 'd' along the bottom and right, which makes the face look raised.
alignas(4) const char kLinkNormalPicturePixels[] =
    "llllllllllllllllllllllllllllllllllllllllllllllllllllllllllllllllllllllllllllllllllllllllllllll"
    "ld"
    "lfffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff"
    "fd"
    "lfffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff"
    "fd"
    "lfffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff"
    "fd"
    "lfffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff"
    "fd"
    "lfffffffffffffftffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff"
    "fd"
    "lfffffffffftttgtgtttffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff"
    "fd"
    "lffffffffftggggtggggtfffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff"
    "fd"
    "lfffffffftgggggtgggggtffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff"
    "fd"
    "lffffffftttttttttttttttffffffffttffttffttttttffttttffffffffffffttfffffffffffffffffffffffffffff"
    "fd"
    "lfffffftgggggggtgggggggtfffffffttffttffttttttffttttffffffffffffttfffffffffffffffffffffffffffff"
    "fd"
    "lfffffftgggggggtgggggggtfffffffttffttffttffffffttffttffffffffffffttfffffffffffffffffffffffffff"
    "fd"
    "lfffffftgggggggtgggggggtfffffffttffttffttffffffttffttffffffffffffttfffffffffffffffffffffffffff"
    "fd"
    "lffffffggggggggtggggggggfffffffttffttffttttffffttttffffffffffffffffttfffffffffffffffffffffffff"
    "fd"
    "lffffftttttttttttttttttttffffffttffttffttttffffttttffffffffffffffffttfffffffffffffffffffffffff"
    "fd"
    "lffffffggggggggtggggggggfffffffttttttffttffffffttffttffffffffffffttfffffffffffffffffffffffffff"
    "fd"
    "lfffffftgggggggtgggggggtfffffffttttttffttffffffttffttffffffffffffttfffffffffffffffffffffffffff"
    "fd"
    "lfffffftgggggggtgggggggtfffffffttffttffttttttffttttffffffffffffttfffffffffffffffffffffffffffff"
    "fd"
    "lfffffftgggggggtgggggggtfffffffttffttffttttttffttttffffffffffffttfffffffffffffffffffffffffffff"
    "fd"
    "lffffffftttttttttttttttfffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff"
    "fd"
    "lfffffffftgggggtgggggtffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff"
    "fd"
    "lffffffffftggggtggggtfffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff"
    "fd"
    "lfffffffffftttgtgtttffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff"
    "fd"
    "lfffffffffffffftffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff"
    "fd"
    "lfffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff"
    "fd"
    "lfffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff"
    "fd"
    "lfffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff"
    "fd"
    "lfffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff"
    "fd"
    "lddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddd"
    "dd";

}  // namespace

// The dimensions count pixels, not literals: 96 is the 94 and 2 letters of a pair, and 29 is half
// the number of literals. The normal, pressed and focused pictures share this size, so one can
// replace another in the same place without any change of layout.
const PictureData kLinkNormalPicture = {96, 29, kLinkNormalPicturePalette,
                                        std::size(kLinkNormalPicturePalette),
                                        kLinkNormalPicturePixels};

namespace {

// Only the face differs from the normal palette: 'f' is darker, 5F against 7F in each colour byte.
// The edge colours 'l' and 'd' keep their values; the pixel text swaps where they are used, so the
// sunken look does not come from this table.
const PaletteEntry kLinkPressedPicturePalette[] = {
    {'f', 0xFF5F5F5F}, {'l', 0xFFDFDFDF}, {'d', 0xFF3F3F3F},
    {'k', 0xFF000000}, {'g', 0xFF006FFF}, {'t', 0xFFFF7F7F},
};

// The edges are the reverse of the normal picture's, 'd' along the top and left and 'l' along the
// bottom and right, so the face looks sunken. The drawing on it is moved one column right and one
// row down: its topmost 't' is in row 6 here and in row 5 there. The space comes out of the
// margins, with five plain rows above the drawing and three below instead of four and four, so the
// picture is still 96 by 29.
alignas(4) const char kLinkPressedPicturePixels[] =
    "dddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddd"
    "dl"
    "dfffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff"
    "fl"
    "dfffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff"
    "fl"
    "dfffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff"
    "fl"
    "dfffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff"
    "fl"
    "dfffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff"
    "fl"
    "dffffffffffffffftfffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff"
    "fl"
    "dffffffffffftttgtgtttfffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff"
    "fl"
    "dfffffffffftggggtggggtffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff"
    "fl"
    "dffffffffftgggggtgggggtfffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff"
    "fl"
    "dfffffffftttttttttttttttffffffffttffttffttttttffttttffffffffffffttffffffffffffffffffffffffffff"
    "fl"
    "dffffffftgggggggtgggggggtfffffffttffttffttttttffttttffffffffffffttffffffffffffffffffffffffffff"
    "fl"
    "dffffffftgggggggtgggggggtfffffffttffttffttffffffttffttffffffffffffttffffffffffffffffffffffffff"
    "fl"
    "dffffffftgggggggtgggggggtfffffffttffttffttffffffttffttffffffffffffttffffffffffffffffffffffffff"
    "fl"
    "dfffffffggggggggtggggggggfffffffttffttffttttffffttttffffffffffffffffttffffffffffffffffffffffff"
    "fl"
    "dfffffftttttttttttttttttttffffffttffttffttttffffttttffffffffffffffffttffffffffffffffffffffffff"
    "fl"
    "dfffffffggggggggtggggggggfffffffttttttffttffffffttffttffffffffffffttffffffffffffffffffffffffff"
    "fl"
    "dffffffftgggggggtgggggggtfffffffttttttffttffffffttffttffffffffffffttffffffffffffffffffffffffff"
    "fl"
    "dffffffftgggggggtgggggggtfffffffttffttffttttttffttttffffffffffffttffffffffffffffffffffffffffff"
    "fl"
    "dffffffftgggggggtgggggggtfffffffttffttffttttttffttttffffffffffffttffffffffffffffffffffffffffff"
    "fl"
    "dfffffffftttttttttttttttffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff"
    "fl"
    "dffffffffftgggggtgggggtfffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff"
    "fl"
    "dfffffffffftggggtggggtffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff"
    "fl"
    "dffffffffffftttgtgtttfffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff"
    "fl"
    "dffffffffffffffftfffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff"
    "fl"
    "dfffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff"
    "fl"
    "dfffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff"
    "fl"
    "dfffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff"
    "fl"
    "dlllllllllllllllllllllllllllllllllllllllllllllllllllllllllllllllllllllllllllllllllllllllllllll"
    "ll";

}  // namespace

// Both tables named here must be the pressed ones. The letters are the same in all three link
// pictures, so pairing these pixels with another link palette would compile and draw without a
// missing letter, only with the wrong shade of face.
const PictureData kLinkPressedPicture = {96, 29, kLinkPressedPicturePalette,
                                         std::size(kLinkPressedPicturePalette),
                                         kLinkPressedPicturePixels};

namespace {

// The face is lighter than in the normal picture, 8F against 7F in each colour byte. The black 'k'
// is needed here for the dotted rectangle in the pixel text below.
const PaletteEntry kLinkFocusedPicturePalette[] = {
    {'f', 0xFF8F8F8F}, {'l', 0xFFDFDFDF}, {'d', 0xFF3F3F3F},
    {'k', 0xFF000000}, {'g', 0xFF006FFF}, {'t', 0xFFFF7F7F},
};

// The normal picture's edges and drawing, unmoved, with a dotted rectangle of 'k' laid over the
// face. It runs through rows 3 to 25 and columns 3 to 92, which leaves three pixels free on each
// side. The dots fall on every second pixel: rows 3, 5 and so on end exactly at 25, but columns 3,
// 5 and so on end at 91, so the top and bottom lines have two dots side by side at 91 and 92,
// where the right side begins.
alignas(4) const char kLinkFocusedPicturePixels[] =
    "llllllllllllllllllllllllllllllllllllllllllllllllllllllllllllllllllllllllllllllllllllllllllllll"
    "ld"
    "lfffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff"
    "fd"
    "lfffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff"
    "fd"
    "lffkfkfkfkfkfkfkfkfkfkfkfkfkfkfkfkfkfkfkfkfkfkfkfkfkfkfkfkfkfkfkfkfkfkfkfkfkfkfkfkfkfkfkfkfkkf"
    "fd"
    "lfffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff"
    "fd"
    "lffkffffffffffftffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffkf"
    "fd"
    "lfffffffffftttgtgtttffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff"
    "fd"
    "lffkfffffftggggtggggtfffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffkf"
    "fd"
    "lfffffffftgggggtgggggtffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff"
    "fd"
    "lffkfffftttttttttttttttffffffffttffttffttttttffttttffffffffffffttfffffffffffffffffffffffffffkf"
    "fd"
    "lfffffftgggggggtgggggggtfffffffttffttffttttttffttttffffffffffffttfffffffffffffffffffffffffffff"
    "fd"
    "lffkffftgggggggtgggggggtfffffffttffttffttffffffttffttffffffffffffttfffffffffffffffffffffffffkf"
    "fd"
    "lfffffftgggggggtgggggggtfffffffttffttffttffffffttffttffffffffffffttfffffffffffffffffffffffffff"
    "fd"
    "lffkfffggggggggtggggggggfffffffttffttffttttffffttttffffffffffffffffttfffffffffffffffffffffffkf"
    "fd"
    "lffffftttttttttttttttttttffffffttffttffttttffffttttffffffffffffffffttfffffffffffffffffffffffff"
    "fd"
    "lffkfffggggggggtggggggggfffffffttttttffttffffffttffttffffffffffffttfffffffffffffffffffffffffkf"
    "fd"
    "lfffffftgggggggtgggggggtfffffffttttttffttffffffttffttffffffffffffttfffffffffffffffffffffffffff"
    "fd"
    "lffkffftgggggggtgggggggtfffffffttffttffttttttffttttffffffffffffttfffffffffffffffffffffffffffkf"
    "fd"
    "lfffffftgggggggtgggggggtfffffffttffttffttttttffttttffffffffffffttfffffffffffffffffffffffffffff"
    "fd"
    "lffkfffftttttttttttttttfffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffkf"
    "fd"
    "lfffffffftgggggtgggggtffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff"
    "fd"
    "lffkfffffftggggtggggtfffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffkf"
    "fd"
    "lfffffffffftttgtgtttffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff"
    "fd"
    "lffkffffffffffftffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffkf"
    "fd"
    "lfffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff"
    "fd"
    "lffkfkfkfkfkfkfkfkfkfkfkfkfkfkfkfkfkfkfkfkfkfkfkfkfkfkfkfkfkfkfkfkfkfkfkfkfkfkfkfkfkfkfkfkfkkf"
    "fd"
    "lfffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff"
    "fd"
    "lfffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff"
    "fd"
    "lddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddd"
    "dd";

}  // namespace

// Like the other descriptions, this one stands outside the unnamed namespace that keeps its
// palette and pixels local to this source file. The tables have to be defined above it, since
// std::size needs the complete palette array, 6 entries here.
const PictureData kLinkFocusedPicture = {96, 29, kLinkFocusedPicturePalette,
                                         std::size(kLinkFocusedPicturePalette),
                                         kLinkFocusedPicturePixels};

}  // namespace pw
