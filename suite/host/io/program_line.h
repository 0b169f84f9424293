#pragma once

#include <sys/types.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "suite/host/io/terminal_reader.h"

namespace suite::host {

// The terminal type a program of the phone book finds in TERM: the DUAT
// terminal is a teletype that scrolls, with no cursor addressing, as the
// built-in modem's telnet answers (DUMB).
constexpr std::string_view kProgramTerminalType = "dumb";
// How long a program has to end after SIGHUP before SIGKILL ends it.
constexpr int kHangUpGraceMs = 1000;

// A program of the phone book ("NUMBER exec:PROGRAM ARG...") as the far end of
// the built-in modem: started on a new pseudo-terminal of 80 x 24 as the
// leader of a session and process group of its own, that terminal its
// controlling terminal and its standard input, output and error, in the
// modes of a terminal session (echo and line editing, ^C and the other
// signal keys, CR typed read as LF, LF written sent as CR LF, 8 bits), at
// the line's speed, in the current directory, with this program's
// environment but TERM=dumb (LINES and COLUMNS left out, so the window's
// size counts) and every signal at its default. A name without '/' is
// looked up on PATH; nothing passes through a shell. It inherits no other
// descriptor: every descriptor of the suite is close-on-exec. Its terminal
// is read on a thread of its own (TerminalReader), up to 256 KiB ahead.
//
// The hang-up (hangUp, the destructor) sends SIGHUP and SIGCONT to its
// process group, closes the terminal, gives the group kHangUpGraceMs to
// end, then sends SIGKILL, and collects the program, so no zombie is left.
// A program that ends by itself is collected as soon as its end is seen
// (endDescriptor), and what is left of its group is ended the same way.
class ProgramLine {
 public:
  struct Started {
    std::unique_ptr<ProgramLine> line;  // null when it could not start
    std::string failure;                // then why, for the user
  };
  static Started start(const std::vector<std::string>& words, int lineSpeed);

  ~ProgramLine();
  ProgramLine(const ProgramLine&) = delete;
  ProgramLine& operator=(const ProgramLine&) = delete;

  // The terminal's far end (non-blocking), written to and watched for room
  // and for its going.
  int terminal() const { return terminal_; }
  // Readable when the program wrote or no process holds its terminal any
  // more.
  int readable() const { return reader_->readable(); }
  // Readable once the program has ended; -1 when the system gives none.
  int endDescriptor() const { return end_; }
  // As read(2) and write(2) on the terminal; EIO once it is closed. Once the
  // program's end is seen, a read takes what the thread read and then reads
  // the terminal itself, so an empty read then means its last byte is in.
  ssize_t read(char* buffer, std::size_t size);
  ssize_t write(std::string_view bytes);

  // True once the program has ended; the first time, it is collected and
  // the rest of its group is ended. Does not wait for the program itself.
  bool ended();
  // The program's process group (its process id).
  int processGroup() const { return static_cast<int>(leader_); }

  void hangUp();

 private:
  ProgramLine(int terminal, pid_t leader, std::unique_ptr<TerminalReader> reader);
  void endGroup(bool closeTerminal);
  bool groupAlive();
  void collectLeader(bool wait);

  int terminal_ = -1;
  std::unique_ptr<TerminalReader> reader_;
  int end_ = -1;
  pid_t leader_ = -1;
  bool collected_ = false;
  bool groupEnded_ = false;
};

}  // namespace suite::host
