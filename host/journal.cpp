#include "host/journal.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <utility>

namespace host {

bool SameName(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) ==
               std::tolower(static_cast<unsigned char>(y));
    });
}

namespace {

std::string Joined(const platform::Args& args, size_t count) {
    std::string text;
    for (size_t index = 0; index < count; ++index) {
        if (index > 0) {
            text += ", ";
        }
        text += args[index].Describe();
    }
    return text;
}

}  // namespace

std::string CallText(std::string_view member, platform::CallKind kind, const platform::Args& args) {
    std::string text(member);
    switch (kind) {
        case platform::CallKind::PropertyGet:
            if (!args.empty()) {
                text += "(" + Joined(args, args.size()) + ")";
            }
            break;
        case platform::CallKind::PropertyPut:
        case platform::CallKind::PropertyPutRef:
            if (args.size() > 1) {
                text += "(" + Joined(args, args.size() - 1) + ")";
            }
            text += " = " + (args.empty() ? std::string("Empty") : args.back().Describe());
            break;
        case platform::CallKind::Method:
            text += "(" + Joined(args, args.size()) + ")";
            break;
    }
    return text;
}

platform::Error DefaultFault() {
    return platform::Error(kAutomationError, "Automation error", "Host");
}

void CallJournal::Record(std::string_view member, std::string text) {
    entries_.push_back(text);
    ++calls_;
    std::optional<platform::Error> failure;
    for (auto fault = faults_.begin(); fault != faults_.end();) {
        bool trips = false;
        bool spent = false;
        if (fault->member.empty() || SameName(fault->member, member)) {
            if (fault->every) {
                trips = true;
            } else if (--fault->remaining == 0) {
                trips = true;
                spent = true;
            }
        }
        if (trips && !failure) {
            failure = fault->error;
        }
        fault = spent ? faults_.erase(fault) : fault + 1;
    }
    if (failure) {
        failed_.push_back(std::move(text));
        throw *failure;
    }
}

size_t CallJournal::Find(std::string_view text, size_t from) const {
    for (size_t index = from; index < entries_.size(); ++index) {
        if (entries_[index] == text) {
            return index;
        }
    }
    return kNotFound;
}

size_t CallJournal::FindPrefix(std::string_view prefix, size_t from) const {
    for (size_t index = from; index < entries_.size(); ++index) {
        if (std::string_view(entries_[index]).substr(0, prefix.size()) == prefix) {
            return index;
        }
    }
    return kNotFound;
}

void CallJournal::FailMember(std::string member, size_t nth, platform::Error error) {
    faults_.push_back(Fault{std::move(member), nth, nth == 0, std::move(error)});
}

void CallJournal::FailCall(size_t nth, platform::Error error) {
    faults_.push_back(Fault{std::string{}, nth, nth == 0, std::move(error)});
}

}  // namespace host
