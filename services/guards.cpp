#include "services/guards.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "services/procedure.h"
#include "services/recovery.h"

namespace orvex {

using platform::Ref;
using Setting = CMouseExcursion::Setting;

namespace {

std::string TrueFalse(bool value) {
    return value ? "True" : "False";
}

std::shared_ptr<qv::IQVServerControl> ServerControlOf(const std::shared_ptr<qv::IQVApp>& app) {
    auto control = Ref(app).ServerControl();
    // Called for its check of the pointer alone, before the callers dereference the control.
    Ref(control);
    return control;
}

// Numbers the guards and their excursions alike: never reused, and an excursion begun later has
// the greater number.
uint64_t NextSerial() noexcept {
    static uint64_t last = 0;
    return ++last;
}

// Runs a host call that reads a setting or puts one back; one that fails is reported and made
// once more at once, and reported again when it fails again. What the data answers is reported
// once and not made again.
template <class Body>
Outcome Retried(std::string_view procedure, const Body& body) noexcept {
    return CallTwice(procedure, Help::None, body);
}

// Whether a switch back went through (Made), or is owed because host calls failed (Failed).
bool Owing(Outcome outcome) noexcept {
    return outcome == Outcome::Failed;
}

// What the restores of one kind of guard left owing after failing twice: per object and setting
// at most one value, the one owed by the excursion that began first (any other began within it,
// and its value is the one from before them all). The objects are held weakly: a debt on an
// object that is gone is dropped, and an object made later at the same address does not meet it.
// The host calls the command on one thread only.
template <class Object>
class DebtBook {
  public:
    struct Debt {
        const Object* address = nullptr;
        std::weak_ptr<Object> object;
        int setting = 0;
        int32_t value = 0;
        uint64_t owner = 0;  // the guard whose restore failed
        uint64_t begun = 0;  // when the excursion of that restore began
    };

    // Records what a guard could not put back; nothing when an excursion begun earlier already
    // owes on the same setting.
    void Owe(Debt debt) {
        Prune();
        const auto found = Find(debt.address, debt.setting);
        if (found == debts_.end()) {
            debts_.push_back(std::move(debt));
        } else if (debt.begun < found->begun) {
            *found = std::move(debt);
        }
    }

    // The value owed on an object's setting, which is the caller's to put back from now on.
    std::optional<int32_t> Take(const Object* address, int setting) noexcept {
        Prune();
        const auto found = Find(address, setting);
        if (found == debts_.end()) {
            return std::nullopt;
        }
        const int32_t value = found->value;
        debts_.erase(found);
        return value;
    }

    // The value an excursion put back settles what it, or one begun within it, owed there.
    void Settle(const Object* address, int setting, uint64_t begun) noexcept {
        Prune();
        const auto found = Find(address, setting);
        if (found != debts_.end() && found->begun >= begun) {
            debts_.erase(found);
        }
    }

    bool Owes(uint64_t owner) const noexcept {
        return std::any_of(debts_.begin(), debts_.end(), [&](const Debt& debt) {
            return debt.owner == owner && !debt.object.expired();
        });
    }
    bool Owes(uint64_t owner, int setting) const noexcept {
        return std::any_of(debts_.begin(), debts_.end(), [&](const Debt& debt) {
            return debt.owner == owner && debt.setting == setting && !debt.object.expired();
        });
    }
    bool Owes(uint64_t owner, const Object* address, int setting) const noexcept {
        const auto found = std::find_if(debts_.begin(), debts_.end(), [&](const Debt& debt) {
            return debt.address == address && debt.setting == setting;
        });
        return found != debts_.end() && found->owner == owner && !found->object.expired();
    }

    std::vector<Debt> OwedBy(uint64_t owner) const {
        std::vector<Debt> owed;
        std::copy_if(debts_.begin(), debts_.end(), std::back_inserter(owed),
                     [&](const Debt& debt) { return debt.owner == owner; });
        return owed;
    }

  private:
    using Iterator = typename std::vector<Debt>::iterator;

    Iterator Find(const Object* address, int setting) noexcept {
        return std::find_if(debts_.begin(), debts_.end(), [&](const Debt& debt) {
            return debt.address == address && debt.setting == setting;
        });
    }
    void Prune() noexcept {
        std::erase_if(debts_, [](const Debt& debt) { return debt.object.expired(); });
    }

    std::vector<Debt> debts_;
};

// One book for each kind of guard, never destroyed: a guard released late still finds it.
DebtBook<platform::Object>& MouseBook() {
    static auto* book = new DebtBook<platform::Object>;
    return *book;
}
DebtBook<qv::IQVApp>& ServerSyncBook() {
    static auto* book = new DebtBook<qv::IQVApp>;
    return *book;
}
DebtBook<qv::IQVApp>& EventHandlerBook() {
    static auto* book = new DebtBook<qv::IQVApp>;
    return *book;
}

// Records what owner could not put back (only running out of memory can fail here).
template <class Object>
void Owe(DebtBook<Object>& book, std::string_view procedure,
         const typename DebtBook<Object>::Debt& debt) noexcept {
    Guarded(procedure, Help::None, [&] { book.Owe(debt); });
}

// Pays what owner still owes in book: pay(object, setting, value) puts the value back and answers
// what that came to (a debt stays owed only after host calls failed). A debt another guard has
// taken meanwhile is not paid: the value is that guard's to put back.
template <class Object, class Pay>
void PayDebts(DebtBook<Object>& book, uint64_t owner, std::string_view procedure,
              const Pay& pay) noexcept {
    if (!book.Owes(owner)) {
        return;
    }
    std::vector<typename DebtBook<Object>::Debt> owed;
    if (!Guarded(procedure, Help::None, [&] { owed = book.OwedBy(owner); })) {
        return;
    }
    for (const auto& debt : owed) {
        const std::shared_ptr<Object> object = debt.object.lock();
        if (object && book.Owes(owner, debt.address, debt.setting) &&
            !Owing(pay(object, debt.setting, debt.value))) {
            book.Settle(debt.address, debt.setting, debt.begun);
        }
    }
}

size_t Index(Setting setting) noexcept {
    return static_cast<size_t>(setting);
}

int32_t Read(const platform::IgMouse& mouse, Setting setting) {
    switch (setting) {
        case Setting::Enabled:
            return mouse.Enabled() ? 1 : 0;
        case Setting::DragEvents:
            return mouse.DragEvents() ? 1 : 0;
        case Setting::MouseMoveEvents:
            return mouse.MouseMoveEvents() ? 1 : 0;
        case Setting::MouseOptionB:
            return mouse.MouseOption('B');
        case Setting::MouseMode:
            return mouse.MouseMode();
        case Setting::MouseOptionE:
            return mouse.MouseOption('E');
        case Setting::MouseOptionA:
            return mouse.MouseOption('A');
        case Setting::MouseOptionD:
            return mouse.MouseOption('D');
    }
    return 0;
}

void Write(const platform::IgMouse& mouse, Setting setting, int32_t value) {
    switch (setting) {
        case Setting::Enabled:
            mouse.Enabled(value != 0);
            break;
        case Setting::DragEvents:
            mouse.DragEvents(value != 0);
            break;
        case Setting::MouseMoveEvents:
            mouse.MouseMoveEvents(value != 0);
            break;
        case Setting::MouseOptionB:
            mouse.MouseOption('B', value);
            break;
        case Setting::MouseMode:
            mouse.MouseMode(value);
            break;
        case Setting::MouseOptionE:
            mouse.MouseOption('E', value);
            break;
        case Setting::MouseOptionA:
            mouse.MouseOption('A', value);
            break;
        case Setting::MouseOptionD:
            mouse.MouseOption('D', value);
            break;
    }
}

}  // namespace

// CMouseExcursion

CMouseExcursion::CMouseExcursion() : m_id(NextSerial()) {}

CMouseExcursion::~CMouseExcursion() {
    Finish();
    m_oMouse = {};
}

bool CMouseExcursion::Started() const noexcept {
    return static_cast<bool>(m_oMouse) || MouseBook().Owes(m_id);
}

bool CMouseExcursion::Holds(Setting setting) const noexcept {
    // A running excursion took over what this guard still owed on its control at Start.
    return m_oMouse ? m_held.test(Index(setting))
                    : MouseBook().Owes(m_id, static_cast<int>(Index(setting)));
}

void CMouseExcursion::Start(const platform::ObjectPtr& oMouse) {
    Finish();
    m_oMouse = platform::IgMouse(oMouse);
    m_held.reset();
    if (!m_oMouse) {
        return;
    }
    const platform::IgMouse& mouse = m_oMouse;
    for (const Setting setting : kSettings) {
        const size_t i = Index(setting);
        int32_t value = 0;
        const Outcome read =
            Retried("CMouseExcursion::Start", [&] { value = Read(mouse, setting); });
        if (read == Outcome::Answered) {
            // The control answers that it has no such setting (an object that is no igMouse):
            // the settings after it are not read either.
            break;
        }
        // A value a failed restore left behind is not the earlier one: the value owed is.
        if (const std::optional<int32_t> owed =
                MouseBook().Take(mouse.Get().get(), static_cast<int>(i))) {
            value = *owed;
        } else if (read == Outcome::Failed) {
            continue;
        }
        m_values[i] = value;
        m_held.set(i);
    }
    if (m_held.none()) {
        // Nothing was read (an object that is no igMouse among others): nothing to restore.
        m_oMouse = {};
        return;
    }
    m_begun = NextSerial();
}

void CMouseExcursion::Finish() {
    static constexpr std::string_view kProcedure = "CMouseExcursion::Finish";
    PayDebts(MouseBook(), m_id, kProcedure,
             [](const platform::ObjectPtr& object, int setting, int32_t value) {
                 return Retried(kProcedure, [&] {
                     Write(platform::IgMouse(object), static_cast<Setting>(setting), value);
                 });
             });
    if (!m_oMouse) {
        return;
    }
    const platform::IgMouse mouse = std::exchange(m_oMouse, {});
    // Only what the last Start read goes back, each setting on its own.
    for (const Setting setting : kSettings) {
        const size_t i = Index(setting);
        if (!m_held.test(i)) {
            continue;
        }
        const int key = static_cast<int>(i);
        if (!Owing(Retried(kProcedure, [&] { Write(mouse, setting, m_values[i]); }))) {
            MouseBook().Settle(mouse.Get().get(), key, m_begun);
        } else {
            Owe(MouseBook(), kProcedure,
                {mouse.Get().get(), mouse.Get(), key, m_values[i], m_id, m_begun});
        }
    }
    m_held.reset();
}

// CServerSyncExcursion

CServerSyncExcursion::CServerSyncExcursion() : m_id(NextSerial()) {}

CServerSyncExcursion::~CServerSyncExcursion() {
    Finish();
    m_oQVApp.reset();
}

Outcome CServerSyncExcursion::Start(const std::shared_ptr<qv::IQVApp>& oApp) {
    if (m_oQVApp) {
        return Outcome::Made;
    }
    bool answer = false;
    const Outcome switched = Attempt("CServerSyncExcursion::Start", Help::None,
                                     [&] { answer = ServerControlOf(oApp)->SetServerSync(true); });
    if (switched != Outcome::Made) {
        return switched;
    }
    m_oQVApp = oApp;
    // A value a failed restore left behind is not the earlier one: the value owed is.
    const std::optional<int32_t> owed = ServerSyncBook().Take(m_oQVApp.get(), 0);
    m_bPrevSync = owed ? *owed != 0 : answer;
    m_begun = NextSerial();
    return Outcome::Made;
}

void CServerSyncExcursion::Finish() {
    static constexpr std::string_view kProcedure = "CServerSyncExcursion::Finish";
    PayDebts(ServerSyncBook(), m_id, kProcedure,
             [](const std::shared_ptr<qv::IQVApp>& app, int, int32_t value) {
                 return Retried(kProcedure,
                                [&] { ServerControlOf(app)->SetServerSync(value != 0); });
             });
    if (!m_oQVApp) {
        return;
    }
    // The guard forgets the application in every case: what cannot be put back is owed.
    const std::shared_ptr<qv::IQVApp> app = std::exchange(m_oQVApp, nullptr);
    if (!Owing(Retried(kProcedure, [&] { ServerControlOf(app)->SetServerSync(m_bPrevSync); }))) {
        ServerSyncBook().Settle(app.get(), 0, m_begun);
    } else {
        Owe(ServerSyncBook(), kProcedure, {app.get(), app, 0, m_bPrevSync ? 1 : 0, m_id, m_begun});
    }
}

// CEventHandlerExcursion

CEventHandlerExcursion::CEventHandlerExcursion() : m_id(NextSerial()) {}

CEventHandlerExcursion::~CEventHandlerExcursion() {
    Trace("CEventHandlerExcursion::Class_Terminate");
    Finish();
}

bool CEventHandlerExcursion::Started() const noexcept {
    return static_cast<bool>(m_oQVApp) || EventHandlerBook().Owes(m_id);
}

Outcome CEventHandlerExcursion::Start(const std::shared_ptr<qv::IQVApp>& oIQVApp,
                                      const bool& bState) {
    Trace("CEventHandlerExcursion::Start");
    if (Started()) {
        Finish();
    }
    const bool state = bState;
    bool answer = true;
    // A switch that did not happen leaves no earlier value to restore.
    const Outcome switched = Attempt("CEventHandlerExcursion::Start", Help::None, [&] {
        answer = ServerControlOf(oIQVApp)->SetEventHandler(state);
    });
    if (switched != Outcome::Made) {
        return switched;
    }
    m_oQVApp = oIQVApp;
    // A value a failed restore left behind is not the earlier one: the value owed is.
    const std::optional<int32_t> owed = EventHandlerBook().Take(m_oQVApp.get(), 0);
    m_bPrevState = owed ? *owed != 0 : answer;
    m_begun = NextSerial();
    Trace("CEventHandlerExcursion::Start(" + TrueFalse(state) +
          ") m_bPrevState = " + TrueFalse(m_bPrevState));
    return Outcome::Made;
}

void CEventHandlerExcursion::Finish() {
    static constexpr std::string_view kProcedure = "CEventHandlerExcursion::Finish";
    Trace("CEventHandlerExcursion::Finish");
    PayDebts(EventHandlerBook(), m_id, kProcedure,
             [](const std::shared_ptr<qv::IQVApp>& app, int, int32_t value) {
                 Trace("CEventHandlerExcursion::Finish m_bPrevState = " + TrueFalse(value != 0));
                 return Retried(kProcedure,
                                [&] { ServerControlOf(app)->SetEventHandler(value != 0); });
             });
    if (!m_oQVApp) {
        return;
    }
    Trace("CEventHandlerExcursion::Finish m_bPrevState = " + TrueFalse(m_bPrevState));
    // What cannot be put back is owed: the guard stays started while the debt is its own.
    const std::shared_ptr<qv::IQVApp> app = std::exchange(m_oQVApp, nullptr);
    if (!Owing(Retried(kProcedure, [&] { ServerControlOf(app)->SetEventHandler(m_bPrevState); }))) {
        EventHandlerBook().Settle(app.get(), 0, m_begun);
    } else {
        Owe(EventHandlerBook(), kProcedure,
            {app.get(), app, 0, m_bPrevState ? 1 : 0, m_id, m_begun});
    }
}

}  // namespace orvex
