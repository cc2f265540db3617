/*
 * Holds host settings over a span of time and writes them back, with each guard's held pointer
 * doubling as its started flag. The mouse guard only saves and restores, while the other two
 * switch a setting themselves and keep the earlier value that the call returns. On a second Start
 * the mouse and event handler guards finish first, but the synchronisation guard ignores the call.
 * After a failed restore those same two stay started so that Finish can be repeated, whereas the
 * synchronisation guard lets go. Destructors call Finish, so leaving scope restores as well.
 */
#include "services/guards.h"

#include <string>

#include "services/procedure.h"

namespace orvex {

using platform::Ref;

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

}  // namespace

// CMouseExcursion

CMouseExcursion::~CMouseExcursion() {
    Finish();
    m_oMouse = {};
}

void CMouseExcursion::Start(const platform::ObjectPtr& oMouse) {
    // Has to come before the reads, or the settings changed during the running excursion would be
    // saved as the original ones.
    Finish();
    m_oMouse = platform::IgMouse(oMouse);
    m_saved = 0;
    if (!m_oMouse) {
        return;
    }
    const platform::IgMouse& mouse = m_oMouse;
    Guarded("CMouseExcursion::Start", Help::None, [&] {
        m_bEnabled = mouse.Enabled();
        // The count rises only after a read succeeds. If DragEvents fails, m_saved stays 1 and
        // Finish writes back the enabled flag alone.
        ++m_saved;
        m_bDragEvents = mouse.DragEvents();
        ++m_saved;
        m_bMouseMoveEvents = mouse.MouseMoveEvents();
        ++m_saved;
        m_lMouseOptionB = mouse.MouseOption('B');
        ++m_saved;
        m_lMouseMode = mouse.MouseMode();
        ++m_saved;
        m_lMouseOptionE = mouse.MouseOption('E');
        ++m_saved;
        m_lMouseOptionA = mouse.MouseOption('A');
        ++m_saved;
        m_lMouseOptionD = mouse.MouseOption('D');
        ++m_saved;
    });
    if (m_saved == 0) {
        // Nothing was read (an object that is no igMouse among others): nothing to restore.
        m_oMouse = {};
    }
}

void CMouseExcursion::Finish() {
    if (!m_oMouse) {
        return;
    }
    const platform::IgMouse& mouse = m_oMouse;
    const bool done = Guarded("CMouseExcursion::Finish", Help::None, [&] {
        // Only what the last Start read goes back.
        int written = 0;
        // Matches writes to reads by position alone, so the calls below must keep the order used
        // in Start. With m_saved = 3 the first three settings are written and the other five are
        // skipped.
        const auto write = [&](auto&& put) {
            if (written < m_saved) {
                put();
                ++written;
            }
        };
        write([&] { mouse.Enabled(m_bEnabled); });
        write([&] { mouse.DragEvents(m_bDragEvents); });
        write([&] { mouse.MouseMoveEvents(m_bMouseMoveEvents); });
        write([&] { mouse.MouseOption('B', m_lMouseOptionB); });
        write([&] { mouse.MouseMode(m_lMouseMode); });
        write([&] { mouse.MouseOption('E', m_lMouseOptionE); });
        write([&] { mouse.MouseOption('A', m_lMouseOptionA); });
        write([&] { mouse.MouseOption('D', m_lMouseOptionD); });
    });
    // A failed restore keeps the control and the saved values. The next Finish starts again from
    // the first setting.
    if (done) {
        m_oMouse = {};
    }
}

// CServerSyncExcursion

CServerSyncExcursion::~CServerSyncExcursion() {
    Finish();
    m_oQVApp.reset();
}

void CServerSyncExcursion::Start(const std::shared_ptr<qv::IQVApp>& oApp) {
    // A second switch would return true, the value set by the first, and the original setting
    // would be lost.
    if (m_oQVApp) {
        return;
    }
    m_oQVApp = oApp;
    try {
        m_bPrevSync = ServerControlOf(m_oQVApp)->SetServerSync(true);
    } catch (...) {
        // Without the reset, Finish would write back an m_bPrevSync that this Start never
        // obtained.
        m_oQVApp.reset();
        ReportCurrentException("CServerSyncExcursion::Start", Help::None);
    }
}

void CServerSyncExcursion::Finish() {
    if (m_oQVApp) {
        Guarded("CServerSyncExcursion::Finish", Help::None,
                [&] { ServerControlOf(m_oQVApp)->SetServerSync(m_bPrevSync); });
    }
    // Runs after a failed restore too, so the next Start is accepted instead of being ignored.
    m_oQVApp.reset();
}

// CEventHandlerExcursion

CEventHandlerExcursion::~CEventHandlerExcursion() {
    Trace("CEventHandlerExcursion::Class_Terminate");
    Finish();
}

void CEventHandlerExcursion::Start(const std::shared_ptr<qv::IQVApp>& oIQVApp, const bool& bState) {
    Trace("CEventHandlerExcursion::Start");
    if (m_oQVApp) {
        Finish();
    }
    // The copy keeps the switch and the trace on one value, even if the caller's variable changes
    // during the call.
    const bool state = bState;
    m_oQVApp = oIQVApp;
    try {
        m_bPrevState = ServerControlOf(m_oQVApp)->SetEventHandler(state);
    } catch (...) {
        // The switch did not happen: there is no earlier value to restore.
        m_oQVApp.reset();
        ReportCurrentException("CEventHandlerExcursion::Start", Help::None);
        return;
    }
    Trace("CEventHandlerExcursion::Start(" + TrueFalse(state) +
          ") m_bPrevState = " + TrueFalse(m_bPrevState));
}

void CEventHandlerExcursion::Finish() {
    Trace("CEventHandlerExcursion::Finish");
    if (!m_oQVApp) {
        return;
    }
    Trace("CEventHandlerExcursion::Finish m_bPrevState = " + TrueFalse(m_bPrevState));
    if (Guarded("CEventHandlerExcursion::Finish", Help::None,
                [&] { ServerControlOf(m_oQVApp)->SetEventHandler(m_bPrevState); })) {
        m_oQVApp.reset();
    }
}

}  // namespace orvex
