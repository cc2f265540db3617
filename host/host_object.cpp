#include "host/host_object.h"

#include <stdexcept>

namespace host {

MemberTable::MemberTable(std::string className, const MemberTable& base)
    : className_(std::move(className)), entries_(base.entries_), nextDispid_(base.nextDispid_) {}

const MemberTable::Entry& MemberTable::Bind(const platform::Member& member, CallKind kind) const {
    for (const Entry& entry : entries_) {
        if (!SameName(entry.name, member.name)) {
            continue;
        }
        if (member.dispid != platform::kDispidUnknown && member.dispid != entry.dispid) {
            break;  // every kind of a member has the same DISPID
        }
        if (entry.kind == kind) {
            return entry;
        }
    }
    platform::Raise(platform::err::kNotSupported);
}

int32_t MemberTable::DispidOf(std::string_view name) const {
    for (const Entry& entry : entries_) {
        if (SameName(entry.name, name)) {
            return entry.dispid;
        }
    }
    return platform::kDispidUnknown;
}

void MemberTable::Add(std::string_view name, int32_t dispid, CallKind kind, size_t arity,
                      Handler handler) {
    const int32_t known = DispidOf(name);
    for (const Entry& entry : entries_) {
        if (SameName(entry.name, name) && entry.kind == kind) {
            throw std::logic_error(className_ + "." + std::string(name) + " is defined twice");
        }
    }
    if (known != platform::kDispidUnknown) {
        if (dispid != platform::kDispidUnknown && dispid != known) {
            throw std::logic_error(className_ + "." + std::string(name) + " has two DISPIDs");
        }
        dispid = known;
    } else if (dispid == platform::kDispidUnknown) {
        dispid = nextDispid_++;
    }
    entries_.push_back(Entry{std::string(name), dispid, kind, arity, std::move(handler)});
}

void MemberTable::SetDispid(std::string_view name, int32_t dispid) {
    bool found = false;
    for (Entry& entry : entries_) {
        if (SameName(entry.name, name)) {
            entry.dispid = dispid;
            found = true;
        }
    }
    if (!found) {
        throw std::logic_error(className_ + " has no member " + std::string(name));
    }
}

Variant HostObject::Invoke(const platform::Member& member, CallKind kind, Args& args) {
    const MemberTable& table = Members();
    const MemberTable::Entry& entry = table.Bind(member, kind);
    journal_->Record(table.ClassName() + "." + entry.name, kind, args);
    if (args.size() != entry.arity) {
        platform::Raise(kWrongArgumentCount,
                        "Wrong number of arguments or invalid property assignment");
    }
    return entry.handler(*this, args);
}

std::string HostObject::DescribeSelf() const {
    return name_.empty() ? ClassName() : ClassName() + " " + name_;
}

}  // namespace host
