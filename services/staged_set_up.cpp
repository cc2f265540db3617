#include "services/staged_set_up.h"

#include <utility>

namespace orvex {

bool CStagedSetUp::Make(std::string_view procedure, Help help, std::vector<Step> steps) {
    m_steps = std::move(steps);
    m_next = 0;
    return Complete(procedure, help);
}

bool CStagedSetUp::Complete(std::string_view procedure, Help help) {
    while (m_next < m_steps.size()) {
        Outcome outcome = Outcome::Pending;
        Guarded(procedure, help, [&] { outcome = m_steps[m_next](); });
        if (outcome == Outcome::Pending) {
            return false;
        }
        // A step that ended the set-up leaves nothing more to make.
        m_next = outcome == Outcome::Ended ? m_steps.size() : m_next + 1;
    }
    return true;
}

}  // namespace orvex
