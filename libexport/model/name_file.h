#pragma once

#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "libexport/model/failures.h"
#include "libexport/model/library_layout.h"

namespace libexport {

// The names of a name file, each record as stored (fixed length, blanks
// kept). The count is the number of whole records; a partial record at the
// end does not count. More records than the library holds is failure 9,
// found before anything is stored.
std::variant<std::vector<std::string>, FileProblem> namesFromBytes(std::string_view bytes,
                                                                   const LibraryLayout& layout);

// The bytes of a name file: each name blank-filled to the record length.
std::string nameFileBytes(const std::vector<std::string>& names, const LibraryLayout& layout);

}  // namespace libexport
