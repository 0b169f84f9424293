#pragma once

#include <cstdint>
#include <utility>

namespace suite {

// The hold of something an owner keeps on another's behalf (a watched
// descriptor, a program hook): when the registration ends (destroyed or
// reset) the owner takes it back with its remove(id). Move-only; it must not
// outlive its owner.
template <typename Owner>
class Registration {
 public:
  Registration() = default;
  Registration(Owner* owner, std::uint64_t id) : owner_(owner), id_(id) {}
  ~Registration() { reset(); }
  Registration(const Registration&) = delete;
  Registration& operator=(const Registration&) = delete;
  Registration(Registration&& other) noexcept
      : owner_(std::exchange(other.owner_, nullptr)), id_(other.id_) {}
  Registration& operator=(Registration&& other) noexcept {
    if (this != &other) {
      reset();
      owner_ = std::exchange(other.owner_, nullptr);
      id_ = other.id_;
    }
    return *this;
  }

  // Ends the registration; safe to call more than once.
  void reset() {
    if (owner_ != nullptr) std::exchange(owner_, nullptr)->remove(id_);
  }
  bool active() const { return owner_ != nullptr; }

 private:
  Owner* owner_ = nullptr;
  std::uint64_t id_ = 0;
};

}  // namespace suite
