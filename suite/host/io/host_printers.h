#pragma once

#include <sys/types.h>

#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "suite/devices/printer.h"

namespace suite::host {

// One printer destination on the host, named as the setting AV_LPTn names it:
// a file path (output appended; relative to the current directory), a named
// pipe (not ready while no reader has it open; it takes what its reader
// takes), a character device (a USB or parallel printer; its status from the
// device where the driver tells it), or "|command" (each report piped to the command
// through /bin/sh -c in the current directory, with its output thrown away so
// that it cannot disturb the screen). The destination opens at the report's
// first byte and stays open until endReport() or the port's end. Status bytes
// are the BIOS's: time-out when the destination cannot be opened or stays busy
// for 20 seconds, out of paper when a write finds no space (a full disk, a
// file-size limit), I/O error for any other failed write (a command that has
// ended among them: the program ignores SIGPIPE, see ignoreWriteSignals); a
// failure lasts until the report ends. A file or a command takes a text
// whole, in as few writes as it takes; a character device as much as it
// accepts, its status asked after each write. The end of a report waits for
// a command to finish what it was given.
//
// Once the program is asked to end (endAsked), no wait of a port holds it
// up: a send to a busy printer returns with the bytes that went and the
// status so far, and the end of a report leaves a command that is still at
// work to finish on its own.
class HostPrinterPort : public PrinterPort {
 public:
  using EndAsked = std::function<bool()>;
  HostPrinterPort(std::string destination, std::filesystem::path currentDirectory,
                  EndAsked endAsked = nullptr);
  ~HostPrinterPort() override;
  HostPrinterPort(const HostPrinterPort&) = delete;
  HostPrinterPort& operator=(const HostPrinterPort&) = delete;

  std::uint8_t status() override;
  PrinterSent send(std::string_view text) override;
  std::uint8_t endReport() override;
  // Why the destination could not be opened or a write failed, each once.
  std::vector<std::string> notes() const override { return notes_; }

  const std::string& destination() const { return destination_; }

 private:
  enum class Kind { file, device, command };
  bool open();
  bool startCommand();
  // Waits until the descriptor is ready for events, at most timeoutMs, or
  // until the program is asked to end; true when it is ready.
  bool waitReady(int descriptor, short events, int timeoutMs) const;
  void waitForCommand();
  std::uint8_t deviceStatus() const;
  void close();
  void note(const std::string& problem);

  std::string destination_;
  std::filesystem::path currentDirectory_;
  EndAsked endAsked_;
  Kind kind_ = Kind::file;
  int fd_ = -1;
  pid_t child_ = -1;
  std::uint8_t failure_ = 0;  // the status of a failed write, kept until the report ends
  std::vector<std::string> notes_;
};

// Makes the port of a destination that sets each report as a document
// ("pdf:DIR", pdfPrinterPort) for the program programName, its paths relative
// to currentDirectory; nothing for any other destination. Only the programs
// that print link one, so the others need none of its libraries.
using DocumentPorts = std::function<std::unique_ptr<PrinterPort>(
    const std::string& destination, const std::filesystem::path& currentDirectory,
    const std::string& programName)>;

// The printers 1 to 3: AV_LPT1 to AV_LPT3, each unset one the file lptN.prn
// in the current directory. A destination documents makes a port for is that
// port; every other one a HostPrinterPort.
class HostPrinters : public Printers {
 public:
  HostPrinters(const std::array<std::string, 3>& destinations, const std::filesystem::path& currentDirectory,
               const HostPrinterPort::EndAsked& endAsked = nullptr, const DocumentPorts& documents = nullptr,
               const std::string& programName = "report");
  PrinterPort* port(int printerNumber) override;
  // What the ports have to tell of their problems, each after its printer.
  std::vector<std::string> notes() const;

 private:
  std::array<std::unique_ptr<PrinterPort>, 3> ports_;
  std::array<std::string, 3> destinations_;
};

// The destinations the settings name, with the defaults filled in.
std::array<std::string, 3> printerDestinationsFromEnvironment();

// The destination as the same printer seen from any current directory: a
// relative file path, and the DIR of a relative "pdf:DIR" ("pdf:" alone
// too), taken from directory; a command or an absolute path as it is.
std::string anchoredDestination(const std::string& destination, const std::filesystem::path& directory);

// Sets each printer setting AV_LPT1 to AV_LPT3 that is set to its anchored
// destination, for a program that changes its current directory before it
// starts the others: the printer stays the one the user named where they
// started it.
void anchorPrinterSettings(const std::filesystem::path& directory);

}  // namespace suite::host
