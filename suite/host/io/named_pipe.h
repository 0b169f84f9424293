#pragma once

#include <string>
#include <string_view>

namespace suite::host {

// The reading end of a named pipe, opened without waiting for a writer and
// read without waiting. Closed when this goes.
class NamedPipeReader {
 public:
  // Throws std::runtime_error, naming the path and the reason, when the pipe
  // cannot be opened.
  explicit NamedPipeReader(const std::string& path);
  ~NamedPipeReader();
  NamedPipeReader(const NamedPipeReader&) = delete;
  NamedPipeReader& operator=(const NamedPipeReader&) = delete;

  // What the key waits watch: readable when bytes came or the writer left.
  int descriptor() const { return descriptor_; }

  struct Taken {
    std::string bytes;   // what was waiting
    bool ended = false;  // the last writer has gone (or the pipe failed)
  };
  Taken take();

 private:
  int descriptor_;
};

// Makes a named pipe at path that only this user may use; throws
// std::runtime_error, naming the path and the reason, when it cannot.
void makeNamedPipe(const std::string& path);

// Writes bytes into the named pipe at path, waiting while it is full, then
// closes it, which ends its reader: "" or why not. A pipe no program has open
// for reading is not waited on; a reader that leaves early is an error on the
// write, not a SIGPIPE (blocked on the calling thread).
std::string feedNamedPipe(const std::string& path, std::string_view bytes);

}  // namespace suite::host
