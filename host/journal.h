// The host's journal: every call that reaches the host, late-bound, early-bound or through the
// operating-system interface, appended as one readable text in call order. The journal also
// holds the faults a test arms: a call that a fault matches is journaled first, then fails.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/error.h"
#include "platform/object.h"

namespace host {

inline constexpr int32_t kWrongArgumentCount = platform::err::kWrongArgumentCount;
inline constexpr int32_t kAutomationError = platform::err::kAutomationError;

// A character as member names compare: ASCII letters in lower case.
constexpr char FoldCase(char c) noexcept {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// True when two member names are the same, ignoring case (automation names are).
bool SameName(std::string_view a, std::string_view b) noexcept;

// The journal text of one call of "Class.Member":
//   property get   "Class.Member", or "Class.Member(a, b)" when indexed
//   property put   "Class.Member = value", or "Class.Member(i) = value" when indexed
//   method         "Class.Member(a, b)", "Class.Member()" without arguments
// with each value written by platform::Variant::Describe().
std::string CallText(std::string_view member, platform::CallKind kind, const platform::Args& args);

// The source of every error the host raises, its own answers about the data and its failures
// alike, unless a test arms an error with a source of its own.
inline constexpr std::string_view kHostSource = "Host";

// The error as the host raises it: one without a source is given the host's.
platform::Error HostError(platform::Error error);

// The error an armed fault raises unless the test names another: 440 "Automation error" from
// "Host".
platform::Error DefaultFault();

// The journal keeps each call as it was made (its member, its kind and the values of its
// numbers) and writes the texts out when they are first read, so that a call nobody reads costs
// little. Texts, objects and arrays among the arguments are described at once: the journal
// holds no reference, and an object shows as it was named at the call.
class CallJournal {
  public:
    static constexpr size_t kNotFound = static_cast<size_t>(-1);

    // Appends one call ("Class.Member" is the member it calls; text its journal text), counts
    // it, then raises the error of the first fault that the call trips.
    void Record(std::string_view member, std::string text);
    // The same for a call whose text is CallText(member, kind, args), the arguments as passed.
    void Record(std::string_view member, platform::CallKind kind, const platform::Args& args);

    const std::vector<std::string>& Entries() const {
        WriteOut();
        return entries_;
    }
    // Empties the journal; the call count and the armed faults stay.
    void Clear() noexcept;
    // Calls journaled since the journal was made, whatever was cleared since.
    size_t CallCount() const noexcept { return calls_; }
    // The texts of the calls a fault failed, in order.
    const std::vector<std::string>& FailedCalls() const noexcept { return failed_; }

    // The index of the first entry at or after from that equals text (Find) or starts with it
    // (FindPrefix); kNotFound when there is none.
    size_t Find(std::string_view text, size_t from = 0) const;
    size_t FindPrefix(std::string_view prefix, size_t from = 0) const;

    // Fails the nth call of member ("Class.Member", any case) from now on, once; nth 0 fails
    // every call of it. An error armed without a source is raised with the host's.
    void FailMember(std::string member, size_t nth, platform::Error error);
    // Fails the nth journaled call of all from now on, once; nth 0 fails every call.
    void FailCall(size_t nth, platform::Error error);
    void ClearFaults() noexcept { faults_.clear(); }

  private:
    struct Fault {
        std::string member;  // empty: any call
        size_t remaining = 0;
        bool every = false;
        platform::Error error;
    };

    // A call not yet written out: its member (or its whole text) in chars_, its arguments in
    // args_.
    struct Pending {
        size_t nameBegin = 0;
        size_t nameSize = 0;
        size_t argsBegin = 0;
        size_t argsCount = 0;
        platform::CallKind kind = platform::CallKind::Method;
        bool whole = false;  // the name is the whole text
    };
    // An argument of a pending call: its value, or when described its text in chars_.
    struct PendingArg {
        platform::Variant value;
        size_t textBegin = 0;
        size_t textSize = 0;
        bool described = false;
    };

    // Counts the call just appended and applies the faults.
    void Trip(std::string_view member);
    // Writes out the texts of the pending calls.
    void WriteOut() const;

    mutable std::vector<std::string> entries_;
    mutable std::vector<Pending> pending_;
    mutable std::vector<PendingArg> args_;
    mutable std::string chars_;
    std::vector<std::string> failed_;
    std::vector<Fault> faults_;
    size_t calls_ = 0;
};

}  // namespace host
