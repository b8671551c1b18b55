#include "portfolio/crypt_file.h"

#include <string.h>

#include <memory>

#include "platform/atomic_file_writer.h"
#include "portfolio/blowfish.h"

namespace pw {

namespace {

// A multiple of the block size, so that only the last chunk of a file can
// end in a partial block: the result is the same as with any other such
// size, and larger chunks save system calls.
constexpr std::size_t kChunkBytes = 64 * 1024;
static_assert(kChunkBytes % 8 == 0);

// Zeros the key schedule and the chunk buffer however the function ends.
struct Secrets {
  BlowfishContext context;
  char chunk[kChunkBytes];
  ~Secrets() {
    BlowfishWipe(context);
    ::explicit_bzero(chunk, sizeof chunk);
  }
};

}  // namespace

Status CryptChunks(FileReader& source, std::string_view password, bool decrypt,
                   const ChunkSink& sink) {
  if (password.empty()) return Status::Error("An empty password cannot encrypt " + source.path());
  auto secrets = std::make_unique<Secrets>();
  BlowfishSetKey(secrets->context, password);
  for (;;) {
    std::size_t got = 0;
    Status s = source.read(secrets->chunk, kChunkBytes, got);
    if (!s.ok()) return s;
    if (got == 0) return Status::Ok();
    if (decrypt)
      BlowfishDecrypt(secrets->context, secrets->chunk, got / 8);
    else
      BlowfishEncrypt(secrets->context, secrets->chunk, got / 8);
    s = sink(std::string_view(secrets->chunk, got));
    if (!s.ok()) return s;
    if (got < kChunkBytes) return Status::Ok();
  }
}

Status CryptFile(FileSystem& files, FileReader& source, const std::string& destination,
                 std::string_view password, bool decrypt) {
  AtomicFileWriter writer;
  Status s = writer.open(files, destination, AtomicFileWriter::Links::kFollow);
  if (s.ok())
    s = CryptChunks(source, password, decrypt,
                    [&writer](std::string_view chunk) { return writer.write(chunk); });
  if (s.ok()) s = writer.commit();
  return s;
}

Status CryptFile(FileSystem& files, const std::string& source, const std::string& destination,
                 std::string_view password, bool decrypt) {
  FileReader reader;
  Status s = reader.open(files, source);
  if (!s.ok()) return s;
  return CryptFile(files, reader, destination, password, decrypt);
}

}  // namespace pw
