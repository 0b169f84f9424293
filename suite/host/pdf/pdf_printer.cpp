/*
 * Turns the bytes of a report into one PDF file. The first status() or send() opens a temporary
 * file, a document on it and the page layout that feeds it; send() then runs text through the
 * layout, which adds each finished sheet to the document. endReport() ends layout and document in
 * that order and publishes the file, or drops it when no text was sent. A failure discards the
 * temporary at once and stays in failure_ until endReport() clears it.
 */
#include "suite/host/pdf/pdf_printer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <ctime>

#include "suite/host/pdf/paper_size.h"

namespace suite::host {
namespace fs = std::filesystem;
namespace {

namespace ps = printer_status;

constexpr std::string_view kPrefix = "pdf:";
// Error 0, left when the PDF library fails and the disk does not, also gives the I/O error.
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

bool isWritableDirectory(const fs::path& directory) {
  struct stat info {};
  return ::stat(directory.c_str(), &info) == 0 && S_ISDIR(info.st_mode) &&
         ::access(directory.c_str(), W_OK | X_OK) == 0;
}

// A temporary is made for this user alone; the document gets the mode a new
// file of the program gets (as the file destination's does).
void giveNewFileMode(int descriptor) {
  // The mask can be read only by setting it, so it is put back at once; a mask of 022 gives mode
  // 0644.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  ::fchmod(descriptor, 0666 & ~mask);
}

// Gives the temporary its name unless a file has it: false on EEXIST.
bool renameWithoutReplacing(const fs::path& from, const fs::path& to, int& error) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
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

// Makes the new name itself last through a crash. Failures are ignored, as the document is already
// in place.
void syncDirectory(const fs::path& directory) {
  const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

PdfPrinterPort::PdfPrinterPort(fs::path directory, std::string programName)
    : directory_(std::move(directory)), programName_(std::move(programName)) {}

PdfPrinterPort::~PdfPrinterPort() { endReport(); }

// Asking for the status opens the document, so this probe can fix the time in the file's name.
std::uint8_t PdfPrinterPort::status() {
  if (failure_ != 0) return failure_;
  if (const std::uint8_t opened = open(); opened != 0) return opened;
  return ps::kReady;
}

std::uint8_t PdfPrinterPort::open() {
  if (document_) return 0;
  if (!isWritableDirectory(directory_)) return ps::kTimeOut;
  baseName_ = programName_ + "-" + timeStamp();
  std::string name = (directory_ / ("." + baseName_ + "-XXXXXX.part")).string();
  // The 5 is the length of ".part", which mkostemps keeps after the X's it replaces in name.
  fd_ = ::mkostemps(name.data(), 5, O_CLOEXEC);
  if (fd_ < 0) return errno == ENOSPC || errno == EDQUOT ? writeFailure(errno) : ps::kTimeOut;
  temporary_ = name;
  int refused = 0;
  document_ = PdfDocument::start(fd_, systemPaper(), baseName_, programName_, refused);
  if (!document_) {
    discard();
    return refused != 0 ? writeFailure(refused) : ps::kTimeOut;
  }
  // The layout calls back into document_, so it must never outlive it.
  pages_ =
      std::make_unique<PrintedPages>(PdfDocument::kColumns, document_->lines(),
                                     [this](const PrintedPages::Sheet& sheet) { document_->addPage(sheet); });
  return 0;
}

PrinterSent PdfPrinterPort::send(std::string_view text) {
  if (failure_ != 0) return {0, failure_};
  if (const std::uint8_t opened = open(); opened != 0) return {0, opened};
  printed_ = true;
  pages_->print(text);
  // Pages are added inside print(), so a refusal shows only here, and the whole text then counts
  // as not sent.
  if (document_->failed()) {
    fail(document_->writeError());
    return {0, failure_};
  }
  return {text.size(), ps::kReady};
}

void PdfPrinterPort::fail(int error) {
  failure_ = writeFailure(error);
  discard();
}

void PdfPrinterPort::endReport() {
  if (document_ && printed_) {
    // The last, partly filled sheet must reach the document before that is written out.
    pages_->finish();
    if (!document_->finish() || !publish()) fail(document_->writeError());
  }
  discard();
  failure_ = 0;
  printed_ = false;
}

bool PdfPrinterPort::publish() {
  giveNewFileMode(fd_);
  // The contents go to the disk before the rename, so the final name never stands for unwritten
  // data.
  if (::fsync(fd_) != 0) return false;
  for (int copy = 1;; ++copy) {
    const std::string suffix = copy == 1 ? "" : "-" + std::to_string(copy);
    const fs::path name = directory_ / (baseName_ + suffix + ".pdf");
    int error = 0;
    if (renameWithoutReplacing(temporary_, name, error)) {
      temporary_.clear();
      lastDocument_ = name;
      syncDirectory(directory_);
      return true;
    }
    if (error != EEXIST) return false;
  }
}

// Works from any half-open state, as open() needs when the document cannot start. After publish()
// temporary_ is empty, so the finished file stays.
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
  if (destination.compare(0, kPrefix.size(), kPrefix) != 0) return nullptr;
  const fs::path directory = destination.substr(kPrefix.size());
  // An absolute DIR replaces currentDirectory here: "pdf:/tmp/out" gives /tmp/out.
  return std::make_unique<PdfPrinterPort>(currentDirectory / directory, programName);
}

}  // namespace suite::host
