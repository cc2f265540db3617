/*
 * Turns exceptions into calls of the host's error service and writes the trace lines. The two
 * ReportCurrentException overloads rethrow the exception in flight to learn its type, give
 * anything that is not a platform error a code of its own, and send it on with the procedure text.
 * All functions are noexcept, so a failure of the service itself ends here and does not reach the
 * caller.
 */
#include "services/procedure.h"

#include <new>
#include <string>

#include "platform/errorservices.h"

namespace orvex {

void ReportError(const platform::Error& error, std::string_view procedure, Help help) noexcept {
    try {
        const bool own = help == Help::FromError;
        const std::string source =
            error.Source().empty() ? std::string(kSystemSource) : error.Source();
        platform::ErrorService().ReportError(
            source, error.Description(), own ? error.HelpFile() : std::string{},
            own ? error.HelpContext() : 0, error.Number(), std::string(procedure), 48, 0, false);
    } catch (...) {
        // The error service itself failed: there is nowhere left to report to.
    }
}

void ReportCurrentException(std::string_view procedure, Help help) noexcept {
    try {
        // Raises the handled exception again so that the clauses below can sort it by type.
        // Outside a catch block there is nothing to raise and the program would terminate.
        throw;
    } catch (const platform::Error& error) {
        ReportError(error, procedure, help);
    } catch (const std::bad_alloc&) {
        // std::bad_alloc derives from std::exception, so its clause must stand before the general
        // one or it would be reported as an internal error.
        ReportError(platform::Error(platform::err::kOutOfMemory), procedure, help);
    } catch (const std::exception& other) {
        ReportError(platform::Error(platform::err::kInternal, other.what()), procedure, help);
    } catch (...) {
        ReportError(platform::Error(platform::err::kInternal), procedure, help);
    }
}

void Trace(std::string_view text) noexcept {
    if (!platform::TraceEnabled()) {
        return;
    }
    try {
        platform::ErrorService().TraceLine(std::string(text));
    } catch (...) {
        // A trace line that cannot be written is dropped.
    }
}

void Trace(std::string_view className, std::string_view member, std::string_view note) noexcept {
    if (!platform::TraceEnabled()) {
        return;
    }
    try {
        // Class "A", member "B" and note "C" give "A::B - C"; without a note the line ends after
        // the member.
        std::string text(className);
        text += "::";
        text += member;
        if (!note.empty()) {
            text += " - ";
            text += note;
        }
        Trace(text);
    } catch (...) {
    }
}

void ReportCurrentException(std::string_view procedure, Help help, bool flag,
                            const std::string* progress) noexcept {
    try {
        // The error is first settled in a local, because its description may still be extended
        // before the report goes out.
        platform::Error error;
        try {
            throw;
        } catch (const platform::Error& raised) {
            error = raised;
        } catch (const std::bad_alloc&) {
            error = platform::Error(platform::err::kOutOfMemory);
        } catch (const std::exception& other) {
            error = platform::Error(platform::err::kInternal, other.what());
        } catch (...) {
            error = platform::Error(platform::err::kInternal);
        }
        std::string description = error.Description();
        // The text is read only now, after the body has failed, so it holds the last progress
        // recorded. An empty text still adds the " @ ".
        if (progress != nullptr) {
            description += " @ " + *progress;
        }
        const bool own = help == Help::FromError;
        const std::string source =
            error.Source().empty() ? std::string(kSystemSource) : error.Source();
        platform::ErrorService().ReportError(
            source, description, own ? error.HelpFile() : std::string{},
            own ? error.HelpContext() : 0, error.Number(), std::string(procedure), 48, 0, flag);
    } catch (...) {
        // The error service itself failed: there is nowhere left to report to.
    }
}

}  // namespace orvex
