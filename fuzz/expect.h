#pragma once

#include <cstdio>
#include <cstdlib>

namespace fuzz {

// A property every input must keep: a broken one aborts, so that libFuzzer
// keeps the input that broke it.
inline void expect(bool holds, const char* property) {
  if (holds) return;
  std::fprintf(stderr, "property broken: %s\n", property);
  std::abort();
}

}  // namespace fuzz
