#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <string>

namespace bench {

// The workspaces of a benchmark, one for each size a run takes as its
// argument, each made on first use and kept for the runs after it. The run
// names its size in the counter sizeCounter.
template <typename Workspace>
class SizedWorkspaces {
 public:
  explicit SizedWorkspaces(std::string sizeCounter) : sizeCounter_(std::move(sizeCounter)) {}

  Workspace& of(benchmark::State& run) {
    const int size = static_cast<int>(run.range(0));
    run.counters[sizeCounter_] = size;
    std::unique_ptr<Workspace>& workspace = workspaces_[size];
    if (!workspace) workspace = std::make_unique<Workspace>(size);
    return *workspace;
  }

 private:
  std::string sizeCounter_;
  std::map<int, std::unique_ptr<Workspace>> workspaces_;
};

}  // namespace bench
