#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace suite {

// PC BIOS printer status bits, before the acknowledge bit is inverted.
namespace printer_status {
constexpr std::uint8_t kTimeOut = 0x01;
constexpr std::uint8_t kIoError = 0x08;
constexpr std::uint8_t kSelected = 0x10;
constexpr std::uint8_t kOutOfPaper = 0x20;
constexpr std::uint8_t kAcknowledge = 0x40;
constexpr std::uint8_t kNotBusy = 0x80;
// A printer that is on line and idle.
constexpr std::uint8_t kReady = kNotBusy | kAcknowledge | kSelected;
// The bits (after inverting acknowledge) that fail a step.
constexpr std::uint8_t kFailMask = 0x2B;
}  // namespace printer_status

// A BIOS status byte with acknowledge inverted when it fails a printing step,
// else 0: the one test of whether a printer goes on taking bytes.
std::uint8_t failingStatus(std::uint8_t biosStatus);

// What a printer made of a text: how many of its bytes it took, and the BIOS
// status byte after them (the failing one when it stopped early).
struct PrinterSent {
  std::size_t bytes = 0;
  std::uint8_t status = printer_status::kReady;
};

// One parallel printer as the BIOS serves it.
class PrinterPort {
 public:
  virtual ~PrinterPort() = default;
  // The BIOS status byte (service 2).
  virtual std::uint8_t status() = 0;
  // Sends the bytes of text in order, each as one BIOS step: the status
  // before the byte (service 2), then the byte and the status its sending
  // answers (service 0). A step fails when either status fails, and only the
  // bytes of steps that went count. Returns every byte and the status after
  // the last one, or the bytes before the failing step and its status byte.
  // printerWrite asks for the status before the first byte itself.
  virtual PrinterSent send(std::string_view text) = 0;
  // The report is over: a piped destination closes its command here, a
  // document is finished and named. The status of that end: ready when the
  // report came out whole, else the failing status byte.
  virtual std::uint8_t endReport() = 0;
  // What the user should be told of the printer's problems when the program
  // ends (why it was not ready or failed), each once; nothing by default.
  virtual std::vector<std::string> notes() const { return {}; }
};

// What a printer setting (AV_LPTn) names, told apart in this one place:
// "|command" (each report piped to the command), "pdf:DIR" (each report a
// document in DIR; "pdf:" alone is the current directory), else a path of the
// host (a device, a named pipe or a file, told apart when it opens).
struct PrinterDestination {
  enum class Kind { command, documents, hostPath };
  static constexpr std::string_view kCommandMark = "|";
  static constexpr std::string_view kDocumentsMark = "pdf:";
  Kind kind = Kind::hostPath;
  std::string_view target;  // the command, the DIR, or the path
};
PrinterDestination printerDestination(std::string_view setting);

// The printers 1 to 3 of the machine.
class Printers {
 public:
  virtual ~Printers() = default;
  // Printer 1, 2 or 3; nothing for any other number.
  virtual PrinterPort* port(int printerNumber) = 0;
};

// What printerWrite made of a text: the bytes the printer accepted (as the
// BIOS's 16-bit register counts them), and printStatus 0 when all went, else
// the failing status byte with the acknowledge bit inverted.
struct PrinterWritten {
  std::int16_t bytesWritten = 0;
  std::int16_t printStatus = 0;
  bool ok() const { return printStatus <= 0; }
};

// Sends printText byte by byte to printer printerNumber, stopping at the first
// byte the printer cannot take. An empty text touches no printer. A printer
// number without a port reports time-out before the first byte.
PrinterWritten printerWrite(Printers& printers, std::int16_t printerNumber, std::string_view printText);

// The probe before every report: ".", CR, LF to printer 1; true when it went.
bool printerReady(Printers& printers);

// One report on its way to printer 1, for the reports of every program. It
// sends the report's pieces with printerWrite and keeps the status of the
// first piece the printer refused (nothing more is sent after it). Ending
// the session (going out of scope, whichever way the report ended) ends the
// report on the port, so a piped destination closes.
class PrintSession {
 public:
  explicit PrintSession(Printers& printers) : printers_(printers) {}
  ~PrintSession();
  PrintSession(const PrintSession&) = delete;
  PrintSession& operator=(const PrintSession&) = delete;

  // The printer-ready probe (printerReady); it leaves a line holding "." on
  // the paper ahead of the report, and a failing probe does not end the session.
  bool ready() { return printerReady(printers_); }
  // Sends the bytes; false when the printer refused one, now or before.
  bool print(std::string_view bytes);
  // Ends the report on the port now (once): false, with the status kept,
  // when the printer refused a byte before or could not finish the report
  // (a document that could not be written whole or given its name).
  bool end();
  // The failing status byte (acknowledge inverted), 0 while every byte went.
  std::int16_t status() const { return status_; }

 private:
  Printers& printers_;
  std::int16_t status_ = 0;
  bool ended_ = false;
};

}  // namespace suite
