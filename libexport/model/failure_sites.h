#pragma once

namespace libexport {

// The error locations of the run-time error report: one stable number for
// each place where a failure is raised, so that a report tells them apart.
namespace site {
constexpr int kColorSchemeRead = 110;
constexpr int kNamesRead = 210;         // + the library kind
constexpr int kNamesCapacity = 220;     // + the library kind
constexpr int kPositionsRead = 230;     // + the library kind
constexpr int kPositionsDamaged = 240;  // + the library kind
constexpr int kDetailsRead = 310;       // + the library kind
constexpr int kDetailsDamaged = 320;    // + the library kind
constexpr int kExportWrite = 410;
constexpr int kExportRead = 420;
constexpr int kSortedWrite = 430;
constexpr int kReportRead = 510;
constexpr int kReportPrint = 520;
}  // namespace site

}  // namespace libexport
