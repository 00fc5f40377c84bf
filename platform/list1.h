#pragma once
// A list that counts from 1, as every collection of the model does; 0 means "none".
#include <cstdint>
#include <vector>

namespace kav {

template <typename T>
class List1 {
 public:
  using value_type = T;

  int32_t Count() const { return static_cast<int32_t>(items_.size()); }
  bool Empty() const { return items_.empty(); }
  bool IsValid(int64_t index) const { return index >= 1 && index <= Count(); }

  T& operator[](int64_t index) { return items_[static_cast<size_t>(index - 1)]; }
  const T& operator[](int64_t index) const { return items_[static_cast<size_t>(index - 1)]; }

  // Returns a pointer to the entry, or nullptr when the index lies outside the list.
  T* At(int64_t index) { return IsValid(index) ? &items_[static_cast<size_t>(index - 1)] : nullptr; }
  const T* At(int64_t index) const {
    return IsValid(index) ? &items_[static_cast<size_t>(index - 1)] : nullptr;
  }

  T& Append(T item = T()) {
    items_.push_back(std::move(item));
    return items_.back();
  }
  T& Last() { return items_.back(); }
  const T& Last() const { return items_.back(); }
  void Clear() { items_.clear(); }
  void Reserve(size_t n) { items_.reserve(n); }
  void Resize(int32_t n, const T& fill = T()) { items_.resize(static_cast<size_t>(n), fill); }

  auto begin() { return items_.begin(); }
  auto end() { return items_.end(); }
  auto begin() const { return items_.begin(); }
  auto end() const { return items_.end(); }

  std::vector<T>& Raw() { return items_; }
  const std::vector<T>& Raw() const { return items_; }

  bool operator==(const List1& other) const = default;

 private:
  std::vector<T> items_;
};

// The longest list the model may hold: every index field is 16-bit signed.
inline constexpr int32_t MaxListEntries = 32767;

}  // namespace kav
