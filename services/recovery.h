// The one rule of recovery: what failed is made good, what the data answered is not made again.
//
// What decides is where an error was raised and its number, never its source (a host gives its
// answers about the data a source as it gives its failures): the door of host calls
// (platform::HostCall) marks every error that escapes a host call.
//
// A failure is a host call that raised with a number that does not answer about the data. It is
// reported where it struck and made again (the step taken again at its own point, the set-up
// completed at the next event, the restore tried once more at once).
//
// An answer about the data is handled as the procedure that meets it handles it, and never made
// again, since another try would meet it alike:
// - whatever the system raises itself, outside any host call, whatever its number or source: its
//   own arithmetic that overflows or divides by zero, an object variable that is Nothing, the
//   automation runtime's conversions of a value a host call answered, a query for an interface
//   of an object the system holds, the errors it raises of its own;
// - a step the system declines (a point that is not finite);
// - what a host call raises with a number that answers about the data: an invalid procedure call
//   or argument (5: a locked label, a point or an index the host refuses), an overflow (6), a
//   subscript out of range (9), a division by zero (11), a type mismatch (13: no such interface
//   or type, a value that is no number), an object that is Nothing (91), an invalid use of Null
//   (94), an invalid property value (380: a control refusing a value), an object required (424),
//   no such member (438), the wrong number of arguments (450);
// - an exception that is no host error at all (out of memory, an internal error): the system's
//   own, reported once and never made again.
//
// Every place that decides to make something again asks Classify, through Attempt or its
// outcomes; no other place decides.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/error.h"
#include "services/procedure.h"

namespace orvex {

// What a caught error is.
enum class Cause { Failure, Data };

// The rule, for an error: whether a host call raised it, and its number.
Cause Classify(const platform::Error& error) noexcept;
// The rule for the exception being handled (inside a catch block). What is no host error (out of
// memory, an internal error) was raised by the system's own code: Data, reported once and never
// made again.
Cause ClassifyCurrentException() noexcept;

// What a piece of work that catches its own errors came to.
enum class Outcome {
    // It ran through.
    Made,
    // A host call failed (reported): the work is to be made again.
    Failed,
    // The data answered, or the work was declined (reported where the work reports it): it is
    // never made again.
    Answered,
};

// The outcome a caught error gives.
inline Outcome OutcomeOf(Cause cause) noexcept {
    return cause == Cause::Failure ? Outcome::Failed : Outcome::Answered;
}

// Of two outcomes, the one to act on: a failure before an answer, an answer before success.
inline Outcome Worse(Outcome a, Outcome b) noexcept {
    if (a == Outcome::Failed || b == Outcome::Failed) {
        return Outcome::Failed;
    }
    return a == Outcome::Answered ? a : b;
}

// Guarded, answering what the body came to: a failure is reported under the procedure text and
// classified.
template <class Body>
Outcome Attempt(std::string_view procedure, Help help, Body&& body) noexcept {
    try {
        std::forward<Body>(body)();
        return Outcome::Made;
    } catch (...) {
        const Cause cause = ClassifyCurrentException();
        ReportCurrentException(procedure, help);
        return OutcomeOf(cause);
    }
}

// GuardedReporting, answering what the body came to.
template <class Body>
Outcome AttemptReporting(std::string_view procedure, Help help, bool flag,
                         const std::string* progress, Body&& body) noexcept {
    try {
        std::forward<Body>(body)();
        return Outcome::Made;
    } catch (...) {
        const Cause cause = ClassifyCurrentException();
        ReportCurrentException(procedure, help, flag, progress);
        return OutcomeOf(cause);
    }
}

// The same for work whose failure is passed over without a report.
template <class Body>
Outcome QuietAttempt(Body&& body) noexcept {
    try {
        std::forward<Body>(body)();
        return Outcome::Made;
    } catch (...) {
        return OutcomeOf(ClassifyCurrentException());
    }
}

// The answer of a lookup that reports its own failures: what it holds, and nothing at all after a
// failure, so that its caller can tell a failed read from an answer of none.
template <class T>
std::optional<T> AnswerOf(Outcome outcome, T value) {
    if (outcome == Outcome::Failed) {
        return std::nullopt;
    }
    return std::optional<T>(std::move(value));
}

// What the attempts made through it came to, the worst of them since the holder last took the
// record: for an object whose procedures catch their own errors and go on (a handle manager, an
// adapter), whether one of them reported, and whether a host call failed among them.
class COutcomes {
  public:
    // Guarded, noting what the body came to.
    template <class Body>
    bool Guarded(std::string_view procedure, Help help, Body&& body) noexcept {
        return Note(Attempt(procedure, help, std::forward<Body>(body))) == Outcome::Made;
    }
    Outcome Note(Outcome outcome) noexcept {
        m_worst = Worse(m_worst, outcome);
        return outcome;
    }
    Outcome Worst() const noexcept { return m_worst; }
    // Answers the worst outcome noted, and starts a new record.
    Outcome Take() noexcept { return std::exchange(m_worst, Outcome::Made); }

  private:
    Outcome m_worst = Outcome::Made;
};

}  // namespace orvex
