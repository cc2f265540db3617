// Guards that change a setting of the host for a span of time and put the earlier value back:
// the igMouse settings of a gesture, the object model's server synchronisation from a press to
// its commit, and the object model's event handler for the life of a modify state. Each guard is
// idle or started; one released while started finishes then.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/controls.h"
#include "platform/objectmodel.h"

namespace orvex {

class CMouseExcursion {
  public:
    CMouseExcursion() = default;
    CMouseExcursion(const CMouseExcursion&) = delete;
    CMouseExcursion& operator=(const CMouseExcursion&) = delete;
    ~CMouseExcursion();

    // Ends a running excursion, then saves the control's enabled flag, its drag and move event
    // switches, its mouse mode and options A, B, D and E. The pointer and option C are not kept.
    void Start(const platform::ObjectPtr& oMouse);
    // Writes back what Start read, in the same order; nothing when idle.
    void Finish();

    bool Started() const noexcept { return static_cast<bool>(m_oMouse); }

  private:
    // The settings in the order they are read and written back.
    static constexpr int kSettings = 8;

    platform::IgMouse m_oMouse;
    bool m_bEnabled = false;
    bool m_bDragEvents = false;
    bool m_bMouseMoveEvents = false;
    int32_t m_lMouseOptionB = 0;
    int32_t m_lMouseMode = 0;
    int32_t m_lMouseOptionE = 0;
    int32_t m_lMouseOptionD = 0;
    int32_t m_lMouseOptionA = 0;
    // How many settings the last Start read: Finish writes back those only.
    int m_saved = 0;
};

class CServerSyncExcursion {
  public:
    CServerSyncExcursion() = default;
    CServerSyncExcursion(const CServerSyncExcursion&) = delete;
    CServerSyncExcursion& operator=(const CServerSyncExcursion&) = delete;
    ~CServerSyncExcursion();

    // Switches server synchronisation on and keeps the earlier value; nothing while started.
    void Start(const std::shared_ptr<qv::IQVApp>& oApp);
    // Puts the earlier value back; nothing when idle.
    void Finish();

    bool Started() const noexcept { return static_cast<bool>(m_oQVApp); }

  private:
    std::shared_ptr<qv::IQVApp> m_oQVApp;
    bool m_bPrevSync = false;
};

class CEventHandlerExcursion {
  public:
    CEventHandlerExcursion() = default;
    CEventHandlerExcursion(const CEventHandlerExcursion&) = delete;
    CEventHandlerExcursion& operator=(const CEventHandlerExcursion&) = delete;
    ~CEventHandlerExcursion();

    // Ends a running excursion, then switches the event handler to bState and keeps the
    // earlier value.
    void Start(const std::shared_ptr<qv::IQVApp>& oIQVApp, const bool& bState);
    // Puts the earlier value back; nothing when idle.
    void Finish();

    bool Started() const noexcept { return static_cast<bool>(m_oQVApp); }

  private:
    std::shared_ptr<qv::IQVApp> m_oQVApp;
    bool m_bPrevState = true;
};

}  // namespace orvex
