#include "services/staged_set_up.h"

#include <utility>

namespace orvex {

SetUp CStagedSetUp::Make(std::string_view procedure, Help help, std::vector<Step> steps) {
    m_steps = std::move(steps);
    m_next = 0;
    return Complete(procedure, help);
}

SetUp CStagedSetUp::Complete(std::string_view procedure, Help help) {
    while (m_next < m_steps.size()) {
        Outcome answered = Outcome::Made;
        const Outcome raised = Attempt(procedure, help, [&] { answered = m_steps[m_next](); });
        if (raised == Outcome::Failed || answered == Outcome::Failed) {
            return SetUp::Pending;
        }
        if (raised == Outcome::Answered) {
            // Nothing after the answer is made, now or later.
            m_next = m_steps.size();
            return SetUp::EndedByData;
        }
        ++m_next;
    }
    return SetUp::Whole;
}

}  // namespace orvex
