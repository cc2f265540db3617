// The base of every host object: late binding through a member table, and journaling of every
// call that reaches a member.
//
// A class publishes its members once, in a static table built with MembersOf<Class>:
//
//     const MemberTable& Sheet::Members() const {
//         static const MemberTable table = MembersOf<Sheet>("Sheet")
//             .Get("Name", [](Sheet& self, Args&) { return Variant(self.Name()); })
//             .Get("Document", [](Sheet& self, Args&) { ... }, 14)
//             .Build();
//         return table;
//     }
//
// A member given no DISPID gets one of the class's own (1001 on, never a published number).
// Invoke binds the call (name in any case, then the DISPID when the caller gives one, then the
// call kind; a failure is error 438 and reaches no member, so it is not journaled), journals it,
// applies the armed faults, checks the argument count (450) and runs the handler. Every error
// raised on the way without a source is raised on with the host's (kHostSource).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "host/journal.h"
#include "platform/object.h"

namespace host {

using platform::Args;
using platform::CallKind;
using platform::ObjectPtr;
using platform::Variant;

class HostObject;

class MemberTable {
  public:
    using Handler = std::function<Variant(HostObject&, Args&)>;

    struct Entry {
        std::string name;
        int32_t dispid = platform::kDispidUnknown;
        CallKind kind = CallKind::Method;
        size_t arity = 0;  // arguments expected, the value of a put included
        Handler handler;
        std::string journalName;  // "Class.Member", the class being the table's
    };

    explicit MemberTable(std::string className) : className_(std::move(className)) {}
    // A table for a derived class: the base's members under the derived class's name.
    MemberTable(std::string className, const MemberTable& base);

    const std::string& ClassName() const noexcept { return className_; }
    const std::vector<Entry>& Entries() const noexcept { return entries_; }

    // The entry a call binds to; error 438 when the class has no member of that name, the DISPID
    // given is not the member's, or the member does not take that kind of call.
    const Entry& Bind(const platform::Member& member, CallKind kind) const;
    // The DISPID of a member, or kDispidUnknown when the class has none of that name.
    int32_t DispidOf(std::string_view name) const;

    // Adds a call kind of a member; a member keeps one DISPID for all its kinds.
    void Add(std::string_view name, int32_t dispid, CallKind kind, size_t arity, Handler handler);
    // Gives an inherited member the DISPID this class publishes for it.
    void SetDispid(std::string_view name, int32_t dispid);

  private:
    static constexpr uint32_t kNoEntry = static_cast<uint32_t>(-1);
    static constexpr size_t kCallKinds = 4;

    // One member: its name as first added, the hash of the name in any case, its DISPID and
    // its entry for each call kind.
    struct Slot {
        std::string name;
        uint64_t hash = 0;
        int32_t dispid = platform::kDispidUnknown;
        std::array<uint32_t, kCallKinds> entries{kNoEntry, kNoEntry, kNoEntry, kNoEntry};
    };

    // The same for names that are the same in any case.
    static uint64_t NameHash(std::string_view name) noexcept;
    // The member of that name in any case, or none.
    const Slot* Find(std::string_view name) const noexcept;
    Slot* Find(std::string_view name) noexcept;
    // Opens buckets for the members, twice as many as there are or more.
    void Rehash();

    std::string className_;
    std::vector<Entry> entries_;
    std::vector<Slot> members_;      // in the order first added
    std::vector<uint32_t> buckets_;  // open addressing: a member's index plus one, 0 free
    int32_t nextDispid_ = 1001;
};

// Builds the member table of class T; each handler receives the object as a T.
template <class T>
class MembersOf {
  public:
    using Fn = std::function<Variant(T&, Args&)>;
    using PutFn = std::function<void(T&, const Variant&)>;

    explicit MembersOf(std::string className) : table_(std::move(className)) {}
    MembersOf(std::string className, const MemberTable& base)
        : table_(std::move(className), base) {}

    MembersOf& Get(std::string_view name, Fn fn, int32_t dispid = platform::kDispidUnknown) {
        return Row(name, dispid, CallKind::PropertyGet, 0, std::move(fn));
    }
    MembersOf& Put(std::string_view name, PutFn fn, int32_t dispid = platform::kDispidUnknown) {
        return Row(name, dispid, CallKind::PropertyPut, 1, Stored(std::move(fn)));
    }
    MembersOf& PutRef(std::string_view name, PutFn fn, int32_t dispid = platform::kDispidUnknown) {
        return Row(name, dispid, CallKind::PropertyPutRef, 1, Stored(std::move(fn)));
    }
    MembersOf& Method(std::string_view name, size_t arity, Fn fn,
                      int32_t dispid = platform::kDispidUnknown) {
        return Row(name, dispid, CallKind::Method, arity, std::move(fn));
    }
    MembersOf& Dispid(std::string_view name, int32_t dispid) {
        table_.SetDispid(name, dispid);
        return *this;
    }
    MemberTable Build() { return std::move(table_); }

  private:
    static Fn Stored(PutFn fn) {
        return [fn = std::move(fn)](T& self, Args& args) {
            fn(self, args.back());
            return Variant();
        };
    }
    MembersOf& Row(std::string_view name, int32_t dispid, CallKind kind, size_t arity, Fn fn) {
        table_.Add(name, dispid, kind, arity, [fn = std::move(fn)](HostObject& self, Args& args) {
            return fn(static_cast<T&>(self), args);
        });
        return *this;
    }

    MemberTable table_;
};

// The members table of a class whose objects are reached early-bound only (the object model's,
// the host's command): their late-bound table is empty.
template <class T>
const MemberTable& EarlyBoundOnly(const char* className) {
    static const MemberTable table = MembersOf<T>(className).Build();
    return table;
}

class HostObject : public platform::Object {
  public:
    explicit HostObject(std::shared_ptr<CallJournal> journal, std::string name = {})
        : journal_(std::move(journal)), name_(std::move(name)) {}

    Variant Invoke(const platform::Member& member, CallKind kind, Args& args) override;
    // "Class Name", or the class alone for an object without a name.
    std::string DescribeSelf() const override;

    virtual const MemberTable& Members() const = 0;
    const std::string& ClassName() const { return Members().ClassName(); }
    const std::string& Name() const noexcept { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    const std::shared_ptr<CallJournal>& Journal() const noexcept { return journal_; }

  protected:
    // Journals a call that reaches this object early-bound ("IQVDocument.IsReadOnly") and
    // applies the armed faults.
    void Record(std::string_view member, CallKind kind, const Args& args = {}) const {
        journal_->Record(member, kind, args);
    }

  private:
    std::shared_ptr<CallJournal> journal_;
    std::string name_;
};

// Shared handler helpers.

// The 1-based item of a list; error 9 out of range.
template <class List>
const typename List::value_type& ItemAt(const List& list, const Variant& index) {
    const int32_t position = index.ToI4();
    if (position < 1 || static_cast<size_t>(position) > list.size()) {
        platform::Raise(platform::err::kSubscriptOutOfRange);
    }
    return list[static_cast<size_t>(position) - 1];
}

inline Variant CountOf(size_t size) {
    return Variant(static_cast<int32_t>(size));
}

// An object reference as a value: Nothing for none.
template <class T>
Variant ObjectValue(const std::shared_ptr<T>& object) {
    return Variant(ObjectPtr(object));
}

}  // namespace host
