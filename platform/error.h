// One error type for every failure that crosses the host boundary, carrying what the host's
// error-reporting service expects: number, source, description, help file and help context, and
// whether it was raised inside a host call (platform::HostCall marks what escapes one).
#pragma once

#include <cstdint>
#include <exception>
#include <string>
#include <string_view>

namespace platform {

// Automation error numbers the system and the stand-in host rely on.
namespace err {
inline constexpr int32_t kInvalidCall = 5;
inline constexpr int32_t kOverflow = 6;
inline constexpr int32_t kOutOfMemory = 7;
inline constexpr int32_t kSubscriptOutOfRange = 9;
inline constexpr int32_t kDivisionByZero = 11;
inline constexpr int32_t kTypeMismatch = 13;
inline constexpr int32_t kInternal = 51;
inline constexpr int32_t kObjectNotSet = 91;
inline constexpr int32_t kInvalidUseOfNull = 94;
inline constexpr int32_t kInvalidPropertyValue = 380;
inline constexpr int32_t kObjectRequired = 424;
inline constexpr int32_t kCannotCreateObject = 429;
inline constexpr int32_t kNotSupported = 438;
inline constexpr int32_t kAutomationError = 440;
inline constexpr int32_t kWrongArgumentCount = 450;
}  // namespace err

// The standard description of an automation error number ("Overflow", "Type mismatch", ...);
// an empty text for numbers without one.
std::string StandardDescription(int32_t number);

class Error : public std::exception {
  public:
    Error() = default;
    explicit Error(int32_t number, std::string description = {}, std::string source = {},
                   std::string helpFile = {}, int32_t helpContext = 0);

    int32_t Number() const noexcept { return number_; }
    const std::string& Source() const noexcept { return source_; }
    const std::string& Description() const noexcept { return description_; }
    const std::string& HelpFile() const noexcept { return helpFile_; }
    int32_t HelpContext() const noexcept { return helpContext_; }
    // True when the error escaped a host call: the host raised it, or work the host ran for the
    // call did. An error the system raises itself is not marked, whatever its source.
    bool RaisedInHostCall() const noexcept { return raisedInHostCall_; }
    // What the door of host calls does to an error that escapes one (platform::HostCall).
    void MarkRaisedInHostCall() noexcept { raisedInHostCall_ = true; }

    const char* what() const noexcept override { return description_.c_str(); }

  private:
    int32_t number_ = 0;
    std::string description_;
    std::string source_;
    std::string helpFile_;
    int32_t helpContext_ = 0;
    bool raisedInHostCall_ = false;
};

// Raises an error; an empty description takes the standard one for the number.
[[noreturn]] void Raise(int32_t number, std::string description = {}, std::string source = {});

}  // namespace platform
