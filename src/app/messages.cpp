/*
 * Maps the numeric result of a failed shell request to a fixed English text through one switch; a
 * code without a case of its own gets the default text.
 */
#include "app/messages.h"

namespace pw {

// The result points to a string literal: it is never null, stays valid for the whole run and must
// not be freed.
const char* ShellErrorText(int code) {
  switch (code) {
    case 0: return "System is overloaded in memory or resources.";
    case 2: return "File not found.";
    case 3: return "Path not found.";
    case 11: return ".EXE file is invalid (not a Win32.EXE or error in .EXE-Image).";
    case 26: return "Acces violation.";
    case 27: return "Filenamen link is not complete or invalid.";
    case 28: return "Cannot terminate the complete DDE transaktion, cause of timeout.";
    case 29: return "DDE transaction failed.";
    case 30:
      return "Cannot terminate the complete DDE transaction, cause other DDE transactions were "
             "processed.";
    case 31:
      return "File has no linked program to process this action. Create a link in "
             "Explorer-Desktop-Options.";
    default: return "Unknown errorcode returned.";
  }
}

}  // namespace pw
