/*
 * Turns the text sent to a printer into PDF documents in a folder, one for each report. The first
 * status or send opens a report: it checks the folder, clears abandoned temporaries, makes a
 * locked temporary and starts a PdfDocument on it. Text then goes through pages_, whose callback
 * adds each sheet to document_. Ending the report finishes the document and renames the temporary
 * to its .pdf name, so a half-written report never has that name. A failure kept in failure_
 * refuses further text until the report ends; problems in words gather in notes_.
 */
#include "suite/host/pdf/pdf_printer.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "suite/host/pdf/paper_size.h"

namespace suite::host {
namespace fs = std::filesystem;
namespace {

namespace ps = printer_status;

// A full disk or quota reads as a printer out of paper; every other error, also the 0 that stands
// for a libharu failure, as an I/O error.
std::uint8_t writeFailure(int error) {
  if (error == ENOSPC || error == EDQUOT) return ps::kReady | ps::kOutOfPaper;
  return ps::kReady | ps::kIoError;
}

// The local time as YYYYMMDD-HHMMSS.
std::string timeStamp() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
  return text;
}

// Why the directory cannot take a report; empty when it can.
std::string directoryProblem(const fs::path& directory) {
  struct stat info {};
  if (::stat(directory.c_str(), &info) != 0) {
    if (errno == ENOENT) return "the folder " + directory.string() + " is not there";
    return "the folder " + directory.string() + " cannot be reached: " + std::strerror(errno);
  }
  if (!S_ISDIR(info.st_mode)) return directory.string() + " is not a folder";
  // Making and renaming files in a folder takes both write and search permission on it.
  if (::access(directory.c_str(), W_OK | X_OK) != 0)
    return "the folder " + directory.string() + " may not be written: " + std::strerror(errno);
  return {};
}

// The name of a report's hidden temporary: ".NAME-YYYYMMDD-HHMMSS-XXXXXX.part".
bool isReportTemporary(std::string_view name) {
  constexpr std::string_view kEnd = ".part";
  constexpr std::size_t kTail = 1 + 8 + 1 + 6 + 1 + 6;  // -YYYYMMDD-HHMMSS-XXXXXX
  // The 2 is the leading dot and at least one character of name, so the shortest match has 2 + 23
  // + 5 = 30 characters.
  if (name.size() < 2 + kTail + kEnd.size() || name[0] != '.' || !name.ends_with(kEnd)) return false;
  const std::string_view tail = name.substr(name.size() - kEnd.size() - kTail, kTail);
  for (std::size_t i = 0; i < tail.size(); ++i) {
    const auto c = static_cast<unsigned char>(tail[i]);
    // In the tail the dashes stand at 0, 9 and 16, the date at 1 to 8, the time at 10 to 15 and
    // the random letters or digits from 17 to 22.
    const bool dash = i == 0 || i == 9 || i == 16;
    if (dash ? c != '-' : (i < 16 ? !std::isdigit(c) : !std::isalnum(c))) return false;
  }
  return true;
}

bool sameFile(const struct stat& one, const struct stat& other) {
  return one.st_dev == other.st_dev && one.st_ino == other.st_ino;
}

// Removes the temporaries of reports that no living process holds: each
// report holds a lock on its own, and the lock goes with its process.
void removeAbandonedTemporaries(const fs::path& directory) {
  DIR* dir = ::opendir(directory.c_str());
  if (dir == nullptr) return;
  // The names are gathered first, so that the folder does not change while it is being read.
  std::vector<std::string> names;
  while (const dirent* entry = ::readdir(dir)) {
    if (isReportTemporary(entry->d_name)) names.emplace_back(entry->d_name);
  }
  ::closedir(dir);
  for (const std::string& name : names) {
    const fs::path path = directory / name;
    // A symbolic link is refused, and a FIFO with a matching name does not block the open.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat held {};
    struct stat named {};
    // The lock fails at once while a living report holds the file. The name is compared after the
    // lock, because unlink goes by name and the name may by then belong to another file.
    if (::fstat(fd, &held) == 0 && S_ISREG(held.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
        ::lstat(path.c_str(), &named) == 0 && sameFile(held, named)) {
      ::unlink(path.c_str());
    }
    ::close(fd);
  }
}

// A new hidden temporary for the report, locked for as long as this process
// has it open; -1 with errno when none can be made.
int lockedTemporary(const fs::path& directory, const std::string& baseName, fs::path& made) {
  for (;;) {
    std::string name = (directory / ("." + baseName + "-XXXXXX.part")).string();
    // The 5 is the length of ".part", which follows the X's that mkostemps replaces.
    const int fd = ::mkostemps(name.data(), 5, O_CLOEXEC);
    if (fd < 0) return -1;
    // Another report's clean-up may take it between its making and its lock:
    // a temporary that is not the one named any more is made again.
    struct stat held {};
    struct stat named {};
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &held) == 0 &&
        ::lstat(name.c_str(), &named) == 0 && sameFile(held, named)) {
      made = name;
      return fd;
    }
    ::close(fd);
  }
}

// A temporary is made for this user alone; the document gets the mode a new
// file of the program gets (as the file destination's does).
void giveNewFileMode(int descriptor) {
  // The mask can only be read by setting it, so it is put back at once; a mask of 022 gives the
  // document mode 0644.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  ::fchmod(descriptor, 0666 & ~mask);
}

// Gives the temporary its name unless a file has it: false on EEXIST.
bool renameWithoutReplacing(const fs::path& from, const fs::path& to, int& error) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  // EEXIST comes back from the rename and from the link alike, and tells publish to try the next
  // name.
  error = errno;
  if (error != EINVAL && error != ENOSYS) return false;
  // A file system without the no-replace rename: a link never replaces either.
  if (::link(from.c_str(), to.c_str()) != 0) {
    error = errno;
    return false;
  }
  ::unlink(from.c_str());
  return true;
}

// A rename lasts through a crash only once the folder itself is on the disk. A failure here is
// ignored, as the report already has its name.
void syncDirectory(const fs::path& directory) {
  const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

PdfPrinterPort::PdfPrinterPort(fs::path directory, std::string programName)
    : directory_(std::move(directory)), programName_(std::move(programName)) {}

// A report still open is finished and published here; its final status is lost.
PdfPrinterPort::~PdfPrinterPort() { endReport(); }

std::uint8_t PdfPrinterPort::status() {
  if (failure_ != 0) return failure_;
  // Opening here shows a missing folder or font before any text is sent. If none follows,
  // endReport discards the empty document.
  if (const std::uint8_t opened = open(); opened != 0) return opened;
  return ps::kReady;
}

// Returns 0 when a document is open, else the status to report; a refusal here leaves failure_
// alone, so the next call tries again.
std::uint8_t PdfPrinterPort::open() {
  if (document_) return 0;
  if (const std::string problem = directoryProblem(directory_); !problem.empty()) {
    note(problem);
    return ps::kTimeOut;
  }
  removeAbandonedTemporaries(directory_);
  // This name, with the ending lockedTemporary adds, must keep the form isReportTemporary knows,
  // or abandoned temporaries would stay in the folder.
  baseName_ = programName_ + "-" + timeStamp();
  fd_ = lockedTemporary(directory_, baseName_, temporary_);
  if (fd_ < 0) {
    // errno is saved before the strings are built, which may change it.
    const int error = errno;
    note("no file can be made in the folder " + directory_.string() + ": " + std::strerror(error));
    return error == ENOSPC || error == EDQUOT ? writeFailure(error) : ps::kTimeOut;
  }
  PdfDocument::Refusal refusal = PdfDocument::Refusal::none;
  int refused = 0;
  document_ =
      PdfDocument::start(fd_, directory_.string(), systemPaper(), baseName_, programName_, refusal, refused);
  if (!document_) {
    discard();
    switch (refusal) {
      case PdfDocument::Refusal::fontMissing:
        note("the font DejaVu Sans Mono is not installed (the package fonts-dejavu-core)");
        return ps::kTimeOut;
      case PdfDocument::Refusal::disk: noteWriteFailure(refused); return writeFailure(refused);
      default: note("the PDF library (libharu) could not start a document"); return ps::kTimeOut;
    }
  }
  pages_ =
      std::make_unique<PrintedPages>(PdfDocument::kColumns, document_->lines(),
                                     [this](const PrintedPages::Sheet& sheet) { document_->addPage(sheet); });
  return 0;
}

// A status asked for again and again notes the same problem once.
void PdfPrinterPort::note(const std::string& problem) {
  if (std::find(notes_.begin(), notes_.end(), problem) == notes_.end()) notes_.push_back(problem);
}

// Error 0 means the disk refused nothing and libharu failed; its number is read from document_, so
// this runs before discard.
void PdfPrinterPort::noteWriteFailure(int error) {
  if (error == 0) {
    note("the PDF library (libharu) failed with error " +
         std::to_string(document_ ? document_->libraryError() : 0));
  } else if (error == ENOSPC || error == EDQUOT) {
    note("the disk of the folder " + directory_.string() + " is full: " + std::strerror(error));
  } else {
    note("a report could not be written in the folder " + directory_.string() + ": " + std::strerror(error));
  }
}

PrinterSent PdfPrinterPort::send(std::string_view text) {
  if (failure_ != 0) return {0, failure_};
  if (const std::uint8_t opened = open(); opened != 0) return {0, opened};
  // Even an empty text marks the report as printed, so that endReport publishes it.
  printed_ = true;
  pages_->print(text);
  if (document_->failed()) {
    // No character is reported as taken, though part of the text may already be set on pages.
    fail(document_->writeError());
    return {0, failure_};
  }
  return {text.size(), ps::kReady};
}

void PdfPrinterPort::fail(int error) {
  noteWriteFailure(error);
  failure_ = writeFailure(error);
  discard();
}

// After a failed send document_ is gone, so this only returns the kept failure and clears it for
// the next report.
std::uint8_t PdfPrinterPort::endReport() {
  if (document_ && printed_) {
    // The pages finish first, since their callback can still add a sheet to the document.
    pages_->finish();
    if (!document_->finish()) {
      fail(document_->writeError());
    } else if (const int error = publish(); error != 0) {
      note("a report could not be given its name in the folder " + directory_.string() + ": " +
           std::strerror(error));
      failure_ = writeFailure(error);
    }
  }
  const std::uint8_t ended = failure_ != 0 ? failure_ : ps::kReady;
  discard();
  failure_ = 0;
  printed_ = false;
  return ended;
}

int PdfPrinterPort::publish() {
  giveNewFileMode(fd_);
  // The contents reach the disk before the name does, so that a crash cannot leave a named but
  // incomplete document.
  if (::fsync(fd_) != 0) return errno;
  // Two reports of one program in the same second share a base name: the first becomes NAME.pdf,
  // the second NAME-2.pdf.
  for (int copy = 1;; ++copy) {
    const std::string suffix = copy == 1 ? "" : "-" + std::to_string(copy);
    const fs::path name = directory_ / (baseName_ + suffix + ".pdf");
    int error = 0;
    if (renameWithoutReplacing(temporary_, name, error)) {
      // With the name cleared, discard has nothing to unlink.
      temporary_.clear();
      lastDocument_ = name;
      syncDirectory(directory_);
      return 0;
    }
    if (error != EEXIST) return error;
  }
}

// The pages go before the document their callback uses, and the document before its descriptor,
// which it does not close itself. Closing also gives up the lock. A second call does nothing.
void PdfPrinterPort::discard() {
  pages_.reset();
  document_.reset();
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (!temporary_.empty()) ::unlink(temporary_.c_str());
  temporary_.clear();
}

std::unique_ptr<PrinterPort> pdfPrinterPort(const std::string& destination, const fs::path& currentDirectory,
                                            const std::string& programName) {
  const PrinterDestination named = printerDestination(destination);
  if (named.kind != PrinterDestination::Kind::documents) return nullptr;
  // An absolute target replaces currentDirectory; a relative one is taken from it.
  return std::make_unique<PdfPrinterPort>(currentDirectory / fs::path(named.target), programName);
}

}  // namespace suite::host
