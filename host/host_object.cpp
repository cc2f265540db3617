#include "host/host_object.h"

#include <cstring>
#include <stdexcept>
#include <utility>

namespace host {

namespace {

// The result indexes Slot::entries unchecked, so a CallKind's value must stay below kCallKinds.
size_t KindIndex(CallKind kind) noexcept {
    return static_cast<size_t>(kind);
}

// The shifts fold high bits into low ones; the multiplication only carries upwards, and a bucket
// is chosen from the low bits alone.
uint64_t Mixed(uint64_t value) noexcept {
    value ^= value >> 33;
    value *= 0xff51afd7ed558ccdULL;
    value ^= value >> 33;
    return value;
}

}  // namespace

MemberTable::MemberTable(std::string className, const MemberTable& base)
    : className_(std::move(className)),
      entries_(base.entries_),
      members_(base.members_),
      buckets_(base.buckets_),
      nextDispid_(base.nextDispid_) {
    // The copied rows still carry the base's journal names. The copied nextDispid_ needs no
    // change: the derived class numbers on from where the base stopped, so the numbers given out
    // do not collide.
    for (Entry& entry : entries_) {
        entry.journalName = className_ + "." + entry.name;
    }
}

uint64_t MemberTable::NameHash(std::string_view name) noexcept {
    // Eight characters at a time, each with its 0x20 bit set: an upper-case letter weighs as
    // its lower case (so do a few other characters, which SameName then tells apart).
    constexpr uint64_t kCaseBits = 0x2020202020202020ULL;
    const size_t size = name.size();
    uint64_t hash = Mixed(size + 0x9e3779b97f4a7c15ULL);
    uint64_t word = 0;
    if (size < 8) {
        for (size_t at = 0; at < size; ++at) {
            word |= static_cast<uint64_t>(static_cast<unsigned char>(name[at])) << (8 * at);
        }
        return Mixed(hash ^ (word | kCaseBits));
    }
    size_t at = 0;
    // Stops short of the final eight characters, which are read below. For 11 characters it reads
    // 0 to 7 here and 3 to 10 below; for exactly 8 it does not run at all.
    for (; at + 8 < size; at += 8) {
        std::memcpy(&word, name.data() + at, 8);
        hash = Mixed(hash ^ (word | kCaseBits));
    }
    // The last eight, overlapping the words before when the size is no multiple of eight.
    std::memcpy(&word, name.data() + size - 8, 8);
    return Mixed(hash ^ (word | kCaseBits));
}

const MemberTable::Slot* MemberTable::Find(std::string_view name) const noexcept {
    if (buckets_.empty()) {
        return nullptr;
    }
    const uint64_t hash = NameHash(name);
    const size_t mask = buckets_.size() - 1;
    // Linear probing ends because at least half the buckets are free: a free one means the name
    // was never added.
    for (size_t bucket = hash & mask;; bucket = (bucket + 1) & mask) {
        const uint32_t held = buckets_[bucket];
        if (held == 0) {
            return nullptr;
        }
        const Slot& slot = members_[held - 1];
        if (slot.hash == hash && SameName(slot.name, name)) {
            return &slot;
        }
    }
}

MemberTable::Slot* MemberTable::Find(std::string_view name) noexcept {
    return const_cast<Slot*>(std::as_const(*this).Find(name));
}

void MemberTable::Rehash() {
    // The size stays a power of two, since size - 1 serves as the mask that picks a bucket.
    size_t size = 8;
    while (size < 2 * members_.size()) {
        size *= 2;
    }
    buckets_.assign(size, 0);
    for (size_t index = 0; index < members_.size(); ++index) {
        size_t bucket = members_[index].hash & (size - 1);
        while (buckets_[bucket] != 0) {
            bucket = (bucket + 1) & (size - 1);
        }
        buckets_[bucket] = static_cast<uint32_t>(index + 1);
    }
}

const MemberTable::Entry& MemberTable::Bind(const platform::Member& member, CallKind kind) const {
    const Slot* slot = Find(member.name);
    // Every kind of a member has the same DISPID.
    if (slot != nullptr &&
        (member.dispid == platform::kDispidUnknown || member.dispid == slot->dispid)) {
        const uint32_t index = slot->entries[KindIndex(kind)];
        if (index != kNoEntry) {
            return entries_[index];
        }
    }
    platform::Raise(platform::err::kNotSupported);
}

int32_t MemberTable::DispidOf(std::string_view name) const {
    const Slot* slot = Find(name);
    return slot == nullptr ? platform::kDispidUnknown : slot->dispid;
}

void MemberTable::Add(std::string_view name, int32_t dispid, CallKind kind, size_t arity,
                      Handler handler) {
    Slot* slot = Find(name);
    if (slot != nullptr && slot->entries[KindIndex(kind)] != kNoEntry) {
        throw std::logic_error(className_ + "." + std::string(name) + " is defined twice");
    }
    if (slot != nullptr) {
        if (dispid != platform::kDispidUnknown && dispid != slot->dispid) {
            throw std::logic_error(className_ + "." + std::string(name) + " has two DISPIDs");
        }
        // A further call kind takes the member's existing DISPID, so only the first needs to state
        // it.
        dispid = slot->dispid;
    } else {
        if (dispid == platform::kDispidUnknown) {
            dispid = nextDispid_++;
        }
        Slot added;
        added.name = std::string(name);
        added.hash = NameHash(name);
        added.dispid = dispid;
        members_.push_back(std::move(added));
        slot = &members_.back();
        // The new member is already in members_, so Rehash places it too. With 8 buckets the fifth
        // member triggers this (10 > 8) and the table grows to 16. slot stays valid because Rehash
        // changes only buckets_.
        if (2 * members_.size() > buckets_.size()) {
            Rehash();
        } else {
            size_t bucket = slot->hash & (buckets_.size() - 1);
            while (buckets_[bucket] != 0) {
                bucket = (bucket + 1) & (buckets_.size() - 1);
            }
            buckets_[bucket] = static_cast<uint32_t>(members_.size());
        }
    }
    // Taken before the push_back below, so the size is the index the new row will get.
    slot->entries[KindIndex(kind)] = static_cast<uint32_t>(entries_.size());
    entries_.push_back(Entry{std::string(name), dispid, kind, arity, std::move(handler),
                             className_ + "." + std::string(name)});
}

void MemberTable::SetDispid(std::string_view name, int32_t dispid) {
    Slot* slot = Find(name);
    if (slot == nullptr) {
        throw std::logic_error(className_ + " has no member " + std::string(name));
    }
    // The number is held in the slot, which Bind compares, and in each row, so both must change
    // together.
    slot->dispid = dispid;
    for (const uint32_t index : slot->entries) {
        if (index != kNoEntry) {
            entries_[index].dispid = dispid;
        }
    }
}

Variant HostObject::Invoke(const platform::Member& member, CallKind kind, Args& args) {
    try {
        const MemberTable& table = Members();
        const MemberTable::Entry& entry = table.Bind(member, kind);
        journal_->Record(entry.journalName, kind, args);
        if (args.size() != entry.arity) {
            platform::Raise(kWrongArgumentCount,
                            "Wrong number of arguments or invalid property assignment");
        }
        return entry.handler(*this, args);
    } catch (const platform::Error& error) {
        // The host's own answers (a missing member, a wrong argument count, what a handler
        // raises or the conversions of its arguments raise in it) come from the host.
        if (!error.Source().empty()) {
            throw;
        }
        throw HostError(error);
    }
}

std::string HostObject::DescribeSelf() const {
    return name_.empty() ? ClassName() : ClassName() + " " + name_;
}

}  // namespace host
