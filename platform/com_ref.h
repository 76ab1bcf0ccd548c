// Owns one counted reference to a COM object and releases it when it goes.
#pragma once

template <typename Interface>
class ComRef {
 public:
  ComRef() noexcept = default;
  ~ComRef() { Reset(); }

  ComRef(const ComRef&) = delete;
  ComRef& operator=(const ComRef&) = delete;
  ComRef(ComRef&& other) noexcept : object_(other.object_) { other.object_ = nullptr; }
  ComRef& operator=(ComRef&& other) noexcept {
    if (this != &other) {
      Reset();
      object_ = other.object_;
      other.object_ = nullptr;
    }
    return *this;
  }

  Interface* Get() const noexcept { return object_; }
  Interface* operator->() const noexcept { return object_; }
  explicit operator bool() const noexcept { return object_ != nullptr; }

  // For the out-parameter of a platform call: whatever was held is released first, so a
  // reference filled twice never leaks the first object.
  Interface** ReleaseAndGetAddressOf() noexcept {
    Reset();
    return &object_;
  }
  // The same, for calls that take the interface identifier and a void** out-parameter.
  void** ReleaseAndGetVoidAddressOf() noexcept {
    return reinterpret_cast<void**>(ReleaseAndGetAddressOf());
  }

  void Reset() noexcept {
    if (Interface* const held = object_) {
      object_ = nullptr;
      held->Release();
    }
  }

 private:
  Interface* object_ = nullptr;
};
