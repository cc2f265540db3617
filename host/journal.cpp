#include "host/journal.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace host {

bool SameName(std::string_view a, std::string_view b) noexcept {
    // Given both ends of both ranges, std::equal also compares lengths, so a name never matches a
    // mere prefix of another.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](char x, char y) { return FoldCase(x) == FoldCase(y); });
}

namespace {

// Appends the arguments of a call of that kind after its member name; append(index, text)
// appends the description of one argument.
template <class AppendArgument>
void AppendArguments(std::string& text, platform::CallKind kind, size_t count,
                     const AppendArgument& append) {
    const auto list = [&](size_t listed) {
        text += '(';
        for (size_t index = 0; index < listed; ++index) {
            if (index > 0) {
                text += ", ";
            }
            append(index, text);
        }
        text += ')';
    };
    switch (kind) {
        case platform::CallKind::PropertyGet:
            if (count > 0) {
                list(count);
            }
            break;
        case platform::CallKind::PropertyPut:
        case platform::CallKind::PropertyPutRef:
            // The last argument of a put is the value assigned and those before it are indexes:
            // arguments i and v give "(i) = v", while v alone gives " = v".
            if (count > 1) {
                list(count - 1);
            }
            text += " = ";
            if (count == 0) {
                text += "Empty";
            } else {
                append(count - 1, text);
            }
            break;
        case platform::CallKind::Method:
            list(count);
            break;
    }
}

// Numbers, Booleans and Empty are kept as values and written when the journal is read (a
// real's text costs far more than its value); texts, objects and arrays are described when the
// call is made.
bool DescribedAtOnce(const platform::Variant& value) noexcept {
    switch (value.Type()) {
        case platform::VarType::Text:
        case platform::VarType::Object:
        case platform::VarType::Array:
            return true;
        default:
            return false;
    }
}

}  // namespace

std::string CallText(std::string_view member, platform::CallKind kind, const platform::Args& args) {
    std::string text(member);
    AppendArguments(text, kind, args.size(),
                    [&](size_t index, std::string& out) { args[index].DescribeInto(out); });
    return text;
}

platform::Error HostError(platform::Error error) {
    if (!error.Source().empty()) {
        return error;
    }
    platform::Error sourced(error.Number(), error.Description(), std::string(kHostSource),
                            error.HelpFile(), error.HelpContext());
    if (error.RaisedInHostCall()) {
        sourced.MarkRaisedInHostCall();
    }
    return sourced;
}

platform::Error DefaultFault() {
    return platform::Error(kAutomationError, "Automation error", std::string(kHostSource));
}

void CallJournal::Record(std::string_view member, std::string text) {
    Pending& call = pending_.emplace_back();
    // Offsets are kept rather than pointers because chars_ may move its storage as it grows.
    call.nameBegin = chars_.size();
    call.nameSize = text.size();
    call.argsBegin = args_.size();
    call.whole = true;
    chars_ += text;
    Trip(member);
}

void CallJournal::Record(std::string_view member, platform::CallKind kind,
                         const platform::Args& args) {
    Pending& call = pending_.emplace_back();
    call.nameBegin = chars_.size();
    call.nameSize = member.size();
    call.argsBegin = args_.size();
    call.argsCount = args.size();
    call.kind = kind;
    // If describing an argument throws, only the pending call is removed. Characters and arguments
    // already appended stay behind, but nothing reads them: later calls take their offsets from
    // the current sizes.
    try {
        chars_ += member;
        for (const platform::Variant& arg : args) {
            if (DescribedAtOnce(arg)) {
                const size_t begin = chars_.size();
                arg.DescribeInto(chars_);
                // The empty Variant stands in for the argument, so that no object or array is kept
                // alive by the journal.
                args_.push_back(
                    PendingArg{platform::Variant(), begin, chars_.size() - begin, true});
            } else {
                args_.push_back(PendingArg{arg, 0, 0, false});
            }
        }
    } catch (...) {
        pending_.pop_back();  // a call whose arguments cannot be described is not made
        throw;
    }
    // This must stay outside the try block: when a fault trips, Trip has already emptied pending_
    // through WriteOut, and the handler's pop_back would then act on an empty vector.
    Trip(member);
}

void CallJournal::Trip(std::string_view member) {
    ++calls_;
    if (faults_.empty()) {
        return;
    }
    std::optional<platform::Error> failure;
    // The loop goes on after a fault has tripped, so that every armed fault counts this call.
    for (auto fault = faults_.begin(); fault != faults_.end();) {
        bool trips = false;
        bool spent = false;
        if (fault->member.empty() || SameName(fault->member, member)) {
            if (fault->every) {
                // Armed with nth 2, a fault goes from 2 to 1 on the first matching call, and on
                // the second reaches 0, trips and is removed.
                trips = true;
            } else if (--fault->remaining == 0) {
                trips = true;
                spent = true;
            }
        }
        if (trips && !failure) {
            // The fault armed earliest supplies the error. Another one spent by the same call is
            // still removed, without its error being raised.
            failure = fault->error;
        }
        fault = spent ? faults_.erase(fault) : fault + 1;
    }
    if (failure) {
        // Writing out first makes this call the last entry, which the next line copies; without
        // it, back() could be an older call or none.
        WriteOut();
        failed_.push_back(entries_.back());
        throw *failure;
    }
}

// Const for the sake of readers such as Find, though it moves calls from the mutable buffers into
// entries_.
void CallJournal::WriteOut() const {
    if (pending_.empty()) {
        return;
    }
    for (const Pending& call : pending_) {
        // The view points into chars_, which therefore must not change until the loop is done.
        const std::string_view name(chars_.data() + call.nameBegin, call.nameSize);
        if (call.whole) {
            entries_.emplace_back(name);
            continue;
        }
        std::string text;
        // The 16 characters per argument are only an estimate; longer text makes the string grow.
        text.reserve(name.size() + 4 + 16 * call.argsCount);
        text += name;
        AppendArguments(text, call.kind, call.argsCount, [&](size_t index, std::string& out) {
            const PendingArg& arg = args_[call.argsBegin + index];
            if (arg.described) {
                out.append(chars_, arg.textBegin, arg.textSize);
            } else {
                arg.value.DescribeInto(out);
            }
        });
        entries_.push_back(std::move(text));
    }
    pending_.clear();
    args_.clear();
    chars_.clear();
}

// Pending calls are dropped without being written out, and the list of failed calls is kept.
void CallJournal::Clear() noexcept {
    entries_.clear();
    pending_.clear();
    args_.clear();
    chars_.clear();
}

size_t CallJournal::Find(std::string_view text, size_t from) const {
    WriteOut();
    // A start at or past the end skips the loop and yields kNotFound.
    for (size_t index = from; index < entries_.size(); ++index) {
        if (entries_[index] == text) {
            return index;
        }
    }
    return kNotFound;
}

size_t CallJournal::FindPrefix(std::string_view prefix, size_t from) const {
    WriteOut();
    for (size_t index = from; index < entries_.size(); ++index) {
        // substr stops at the end of the entry, so an entry shorter than the prefix compares
        // unequal. An empty prefix matches the entry at from.
        if (std::string_view(entries_[index]).substr(0, prefix.size()) == prefix) {
            return index;
        }
    }
    return kNotFound;
}

void CallJournal::FailMember(std::string member, size_t nth, platform::Error error) {
    faults_.push_back(Fault{std::move(member), nth, nth == 0, HostError(std::move(error))});
}

void CallJournal::FailCall(size_t nth, platform::Error error) {
    faults_.push_back(Fault{std::string{}, nth, nth == 0, HostError(std::move(error))});
}

}  // namespace host
