#pragma once

#include <string>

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

}  // namespace suite::host
