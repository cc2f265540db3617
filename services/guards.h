// Guards that change a setting of the host for a span of time and put the earlier value back:
// the igMouse settings of a gesture, the object model's server synchronisation from a press to
// its commit, and the object model's event handler for the life of a modify state. Each guard is
// idle or started; one released while started finishes then.
//
// A host call that puts a value back and fails is reported and made once more at once; when it
// fails again too (a second report), the value is owed. What the data answers (the object has
// no such setting) is reported once: it is neither made again nor owed. What is owed is kept in one
// book per kind of guard, by the guarded object (held weakly: an object that is gone owes nothing)
// and, for the mouse guard, by setting. A value a failed restore left behind is never taken as the
// earlier value: the next Start of any guard of that kind on that object and setting takes the owed
// value as its earlier value instead of the host's answer (it still makes its own switch) and the
// debt passes to it. The guard that failed tries to pay at its later Finish or release, and writes
// nothing once its debt has passed: the value is the newer guard's to put back. A value put back
// also settles what excursions begun after it (within it) still owed on the same setting. These
// books are not the owed work of a state (CStateBase::Owe): a debt here is a value that any later
// guard of the setting must take as its earlier value, also in the leader-line commands, which
// have no states; a state's owed work is made again at that state's own events.
#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <memory>

#include "platform/controls.h"
#include "platform/objectmodel.h"
#include "services/recovery.h"

namespace orvex {

class CMouseExcursion {
  public:
    // The settings the guard keeps, in the order they are read and written back. The pointer and
    // option C are not kept.
    enum class Setting {
        Enabled,
        DragEvents,
        MouseMoveEvents,
        MouseOptionB,
        MouseMode,
        MouseOptionE,
        MouseOptionA,
        MouseOptionD
    };
    static constexpr std::array<Setting, 8> kSettings = {
        Setting::Enabled,   Setting::DragEvents,   Setting::MouseMoveEvents, Setting::MouseOptionB,
        Setting::MouseMode, Setting::MouseOptionE, Setting::MouseOptionA,    Setting::MouseOptionD};

    CMouseExcursion();
    CMouseExcursion(const CMouseExcursion&) = delete;
    CMouseExcursion& operator=(const CMouseExcursion&) = delete;
    ~CMouseExcursion();

    // Ends a running excursion (Finish), then reads each setting of the control in order. A read
    // that fails is reported and made once more; a setting that cannot be read even then is not
    // held, and the later settings are read all the same. A control that answers it has no such
    // setting (an object that is no igMouse) is reported once and read no further. A setting on
    // which a failed restore left a value owed holds that value. The guard stays idle when it holds
    // nothing.
    void Start(const platform::ObjectPtr& oMouse);
    // Pays what this guard still owes, then writes back each setting it holds, in order and each
    // on its own: a write that fails twice leaves its value owed and the later writes are made.
    // Nothing when idle.
    void Finish();

    // Started while it holds a setting: one read by the running excursion, or one whose value it
    // still owes and no other guard has taken.
    bool Started() const noexcept;
    // Whether the guard will put this setting back: a gesture switches only those.
    bool Holds(Setting setting) const noexcept;

  private:
    static constexpr size_t kCount = kSettings.size();

    // Identifies this guard as the owner of what its failed writes left owing.
    const uint64_t m_id;
    platform::IgMouse m_oMouse;
    // The running excursion: when it began, which settings it read and their values (the
    // switches as 0 or 1).
    uint64_t m_begun = 0;
    std::bitset<kCount> m_held;
    std::array<int32_t, kCount> m_values{};
};

class CServerSyncExcursion {
  public:
    CServerSyncExcursion();
    CServerSyncExcursion(const CServerSyncExcursion&) = delete;
    CServerSyncExcursion& operator=(const CServerSyncExcursion&) = delete;
    ~CServerSyncExcursion();

    // Switches server synchronisation on and keeps the earlier value (what a failed restore left
    // owed on this application, else the host's answer); nothing while started (Made). A switch
    // that fails is reported and leaves the guard idle; the answer tells a failure (the caller
    // makes the switch again) from what the data answered.
    Outcome Start(const std::shared_ptr<qv::IQVApp>& oApp);
    // Pays what this guard still owes, then puts the earlier value back. The guard is idle after
    // it in every case; a value it could not put back stays owed, for it to pay at a later Finish
    // or at its release.
    void Finish();

    bool Started() const noexcept { return static_cast<bool>(m_oQVApp); }

  private:
    const uint64_t m_id;
    std::shared_ptr<qv::IQVApp> m_oQVApp;
    uint64_t m_begun = 0;
    bool m_bPrevSync = false;
};

class CEventHandlerExcursion {
  public:
    CEventHandlerExcursion();
    CEventHandlerExcursion(const CEventHandlerExcursion&) = delete;
    CEventHandlerExcursion& operator=(const CEventHandlerExcursion&) = delete;
    ~CEventHandlerExcursion();

    // Ends a running excursion, then switches the event handler to bState and keeps the earlier
    // value (what a failed restore left owed on this application, else the host's answer). A
    // switch that fails is reported and leaves the guard idle (there is nothing to put back); the
    // answer tells a failure (the caller makes the switch again) from what the data answered.
    Outcome Start(const std::shared_ptr<qv::IQVApp>& oIQVApp, const bool& bState);
    // Pays what this guard still owes, then puts the earlier value back; nothing when idle.
    void Finish();

    // Started while an excursion runs, and while a value it could not put back is still owed by
    // it (its release tries again), until another guard takes the debt.
    bool Started() const noexcept;

  private:
    const uint64_t m_id;
    std::shared_ptr<qv::IQVApp> m_oQVApp;
    uint64_t m_begun = 0;
    bool m_bPrevState = true;
};

}  // namespace orvex
