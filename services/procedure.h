// How the system's procedures handle their errors: a procedure that catches its own errors runs
// its body through Guarded, which reports any failure once to the host's error service, with the
// procedure's text, and lets the procedure return what it holds. Nothing escapes to the host.
#pragma once

#include <string>
#include <string_view>

#include "platform/error.h"

namespace orvex {

// The source a report carries for an error raised inside the system without a source of its own.
inline constexpr std::string_view kSystemSource = "QV380Orvex";

// Which help file and help context a procedure's reports carry: the error's own, or none (an
// empty file and context 0).
enum class Help { FromError, None };

// Reports one error as the host's error service expects it: source, description, help file,
// help context, number, procedure text, 48, 0, False.
void ReportError(const platform::Error& error, std::string_view procedure, Help help) noexcept;

// Reports the exception being handled (called inside a catch block); exceptions that are not
// host errors are reported as errors of their own (out of memory, internal error).
void ReportCurrentException(std::string_view procedure, Help help) noexcept;

// Runs body; on failure reports it under the procedure text and answers false.
template <class Body>
bool Guarded(std::string_view procedure, Help help, Body&& body) noexcept {
    try {
        body();
        return true;
    } catch (...) {
        ReportCurrentException(procedure, help);
        return false;
    }
}

// Writes a trace line while the global trace switch is on.
void Trace(std::string_view text) noexcept;
void Trace(std::string_view className, std::string_view member,
           std::string_view note = {}) noexcept;

// Reports the exception being handled (inside a catch block) with the report's flag as given
// and, when a progress text is given, the description followed by " @ " and that text: the
// reports of the procedures that record how far they got.
void ReportCurrentException(std::string_view procedure, Help help, bool flag,
                            const std::string* progress) noexcept;

// Guarded, for a procedure whose reports carry the flag as given and, when progress is given,
// the last progress text the body recorded there.
template <class Body>
bool GuardedReporting(std::string_view procedure, Help help, bool flag, const std::string* progress,
                      Body&& body) noexcept {
    try {
        body();
        return true;
    } catch (...) {
        ReportCurrentException(procedure, help, flag, progress);
        return false;
    }
}

}  // namespace orvex
