// Windows-1252 letter rules for the text a user reads and types (ticker
// symbols, headlines): case folding, and the base letter of an accented
// one. Protocol text folds ASCII only (platform/ascii.h).
#pragma once

namespace pw {

// Lower case of a Windows-1252 letter; every other byte as it is.
inline unsigned char Cp1252Lower(unsigned char c) {
  if (c >= 'A' && c <= 'Z') return static_cast<unsigned char>(c + 0x20);
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return static_cast<unsigned char>(c + 0x20);
  switch (c) {
    case 0x8A: return 0x9A;  // S caron
    case 0x8C: return 0x9C;  // OE
    case 0x8E: return 0x9E;  // Z caron
    case 0x9F: return 0xFF;  // Y diaeresis
    default: return c;
  }
}

// The unaccented letter of a lower-case Windows-1252 letter (é gives e,
// ß gives s, æ gives a); every other byte as it is.
inline unsigned char Cp1252BaseLetter(unsigned char lower) {
  if (lower >= 0xE0 && lower <= 0xE6) return 'a';
  if (lower >= 0xE8 && lower <= 0xEB) return 'e';
  if (lower >= 0xEC && lower <= 0xEF) return 'i';
  if ((lower >= 0xF2 && lower <= 0xF6) || lower == 0xF8) return 'o';
  if (lower >= 0xF9 && lower <= 0xFC) return 'u';
  switch (lower) {
    case 0x83: return 'f';  // f hook
    case 0x9A: return 's';  // s caron
    case 0x9C: return 'o';  // oe
    case 0x9E: return 'z';  // z caron
    case 0xDF: return 's';  // sharp s
    case 0xE7: return 'c';
    case 0xF0: return 'd';  // eth
    case 0xF1: return 'n';
    case 0xFD:
    case 0xFF: return 'y';
    default: return lower;
  }
}

}  // namespace pw
