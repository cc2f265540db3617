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
//   an object that cannot be made (429: a class that is not registered), no such member (438),
//   the wrong number of arguments (450);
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

// A record of what the attempts made while it is open came to: every Attempt, AttemptReporting
// and QuietAttempt made on the command's thread from the record's making to its end is noted in
// it, and in every record opened before it that is still open, so that a record opened inside
// another never erases what the outer one holds. A piece of work whose procedures catch their own
// errors and go on (a handle manager's, an adapter's members, the helpers a gesture's step calls)
// opens one around them to learn whether one of them reported, and whether a host call failed
// among them. The host calls the command on one thread only.
class COutcomes {
  public:
    COutcomes() noexcept;
    COutcomes(const COutcomes&) = delete;
    COutcomes& operator=(const COutcomes&) = delete;
    ~COutcomes();

    // The worst outcome noted since the record was opened.
    Outcome Worst() const noexcept { return m_worst; }
    // What a piece of work that answers its own outcome came to once the record is read too: own,
    // or Failed when a host call's failure was noted in the work. An answer of the data that the
    // work met and handled on the way leaves its own answer.
    Outcome FailedOr(Outcome own) const noexcept {
        return m_worst == Outcome::Failed ? Outcome::Failed : own;
    }
    // Notes an outcome in every record open now; answers it.
    static Outcome Note(Outcome outcome) noexcept;

  private:
    Outcome m_worst = Outcome::Made;
    COutcomes* m_outer = nullptr;
};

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
        return COutcomes::Note(OutcomeOf(cause));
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
        return COutcomes::Note(OutcomeOf(cause));
    }
}

// The same for work whose failure is passed over without a report.
template <class Body>
Outcome QuietAttempt(Body&& body) noexcept {
    try {
        std::forward<Body>(body)();
        return Outcome::Made;
    } catch (...) {
        return COutcomes::Note(OutcomeOf(ClassifyCurrentException()));
    }
}

// Runs body for a read whose answer of the data is passed over without a report (the body's work
// stands as far as it got; answers false then), while a host call's failure passes on to the
// caller, to be reported and made good there: silent is for the data only.
template <class Body>
bool QuietForData(Body&& body) {
    try {
        std::forward<Body>(body)();
        return true;
    } catch (...) {
        if (ClassifyCurrentException() == Cause::Failure) {
            throw;
        }
        return false;
    }
}

// Work that nothing makes again later (a restore, a clear as a command ends, a form's setting):
// what it raises is reported under procedure, and when a host call's failure kept it from being
// made (it raised one, or its work noted one) it is made once more at once. Answers what the last
// try came to.
template <class Body>
Outcome AttemptTwice(std::string_view procedure, Help help, const Body& body) noexcept {
    const auto once = [&] {
        const COutcomes record;
        return record.FailedOr(Attempt(procedure, help, body));
    };
    const Outcome first = once();
    return first == Outcome::Failed ? once() : first;
}

// A host call that nothing makes again later, which raises when it fails: made once more at once
// when it raised a host call's failure (reported each time). What it calls back into (another
// command the host runs inside it) keeps its own failures. Answers what the last try came to.
template <class Body>
Outcome CallTwice(std::string_view procedure, Help help, const Body& body) noexcept {
    const Outcome first = Attempt(procedure, help, body);
    return first == Outcome::Failed ? Attempt(procedure, help, body) : first;
}

// Runs a read whose answer the work it serves depends on (the object a gesture moves, the leader
// it edits), in a work that nothing makes again later: a host call's failure is reported under
// procedure and the read made once more at once; a second failure passes on to the caller.
template <class Body>
void ReadTwice(std::string_view procedure, Help help, Body&& body) {
    if (Attempt(procedure, help, body) == Outcome::Failed) {
        std::forward<Body>(body)();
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

}  // namespace orvex
