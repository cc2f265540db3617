// A set-up made in steps that one failure can leave part-made: the press of a gesture or the
// start of its drag, a state's own settings, the display and the line of a rubber band. A step
// that fails stays pending with the steps after it; Complete makes them again, the first thing
// the holder does at its next step (the gesture's next pointer event, the display's next
// drawing). While the set-up is not whole its holder does only what needs none of it. An answer
// of the data that a step raises ends the set-up there, as the raise ends the work it stops: the
// steps after it are never made, and nothing is pending.
#pragma once

#include <cstddef>
#include <functional>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "services/procedure.h"
#include "services/recovery.h"

namespace orvex {

// What a set-up came to.
enum class SetUp {
    // Every step is made (also when there were none).
    Whole,
    // A host call's failure left a step, and the steps after it, to be made again.
    Pending,
    // The data answered at a step (it raised an answer of the data): the steps after it are
    // never made, and nothing is pending. The holder stops its work there, as such an answer
    // stops it.
    EndedByData,
};

// The outcome of the work a set-up serves: Made when whole, Failed while pending, Answered when
// the data ended it.
inline Outcome OutcomeOf(SetUp setUp) noexcept {
    switch (setUp) {
        case SetUp::Whole:
            return Outcome::Made;
        case SetUp::Pending:
            return Outcome::Failed;
        case SetUp::EndedByData:
            break;
    }
    return Outcome::Answered;
}

class CStagedSetUp {
  public:
    // One step: a callable that raises when it fails (the set-up reports and classifies what it
    // raises), and that answers nothing, or the Outcome of work that reports its own failures:
    // Failed leaves it pending; what such work answers about the data it has reported, and the
    // set-up goes on, as the work's caller goes on. Steps are kept for later tries: they capture
    // what they use by value (this, not [&]).
    class Step {
      public:
        template <class F>
        Step(F step)  // NOLINT(google-explicit-constructor): steps are written as lambdas
            : m_run(Wrap(std::move(step))) {}
        Outcome operator()() const { return m_run(); }

      private:
        template <class F>
        static std::function<Outcome()> Wrap(F step) {
            using Result = std::invoke_result_t<F&>;
            static_assert(std::is_void_v<Result> || std::is_same_v<Result, Outcome>,
                          "a step answers nothing or an Outcome");
            if constexpr (std::is_void_v<Result>) {
                return [step = std::move(step)]() mutable {
                    step();
                    return Outcome::Made;
                };
            } else {
                return std::function<Outcome()>(std::move(step));
            }
        }

        std::function<Outcome()> m_run;
    };

    // Forgets any earlier set-up and makes the steps in order; what a step raises is reported
    // under the procedure text. Answers what the set-up came to.
    SetUp Make(std::string_view procedure, Help help, std::vector<Step> steps);
    SetUp Make(std::string_view procedure, std::vector<Step> steps) {
        return Make(procedure, Help::None, std::move(steps));
    }
    // Makes the steps still pending, from the one that failed, reporting as Make does, and
    // answers as Make does; Whole when nothing is pending (before any set-up, and after one the
    // data ended).
    SetUp Complete(std::string_view procedure, Help help = Help::None);
    bool Whole() const noexcept { return m_next >= m_steps.size(); }

  private:
    std::vector<Step> m_steps;
    size_t m_next = 0;
};

}  // namespace orvex
