#include "command/selection_answer.h"

namespace orvex {

namespace {

// The answer open now; the host calls the command on one thread only.
CSelectionAnswer* g_open = nullptr;

}  // namespace

CSelectionAnswer::CSelectionAnswer() noexcept : m_outer(g_open) {
    g_open = this;
}

CSelectionAnswer::~CSelectionAnswer() {
    g_open = m_outer;
}

void CSelectionAnswer::Give(bool followAgain) noexcept {
    if (g_open != nullptr) {
        g_open->m_given = true;
        g_open->m_followAgain = followAgain;
    }
}

}  // namespace orvex
