// The encryption of a whole file: every whole 8-byte block from the start
// encrypted or decrypted on its own, the last n mod 8 bytes copied as
// they are, so the result is exactly as long as the source.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/file_reader.h"
#include "platform/status.h"

namespace pw {

// Receives the processed bytes in order.
using ChunkSink = std::function<Status(std::string_view chunk)>;

// Reads source to its end and hands each processed chunk to sink. Stops
// at the first failure, whose status names the file. The chunk buffer
// and the key schedule are wiped before it returns.
Status CryptChunks(FileReader& source, std::string_view password, bool decrypt,
                   const ChunkSink& sink);

// Writes the result beside destination and renames it over it, so a
// failure (unreadable source, unwritable folder, full disk) leaves the
// destination as it was. An empty password is refused.
Status CryptFile(FileSystem& files, FileReader& source, const std::string& destination,
                 std::string_view password, bool decrypt);
Status CryptFile(FileSystem& files, const std::string& source, const std::string& destination,
                 std::string_view password, bool decrypt);

}  // namespace pw
