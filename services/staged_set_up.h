// A set-up made in steps that one failure can leave part-made: the press of a gesture or the
// start of its drag, the display and the line of a rubber band. A step that fails stays pending
// with the steps after it; Complete makes them again, the first thing the holder does at its
// next step (the gesture's next pointer event, the display's next drawing). While the set-up is
// not whole its holder does only what needs none of it.
#pragma once

#include <cstddef>
#include <functional>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "services/procedure.h"

namespace orvex {

class CStagedSetUp {
  public:
    // What a step came to.
    enum class Outcome {
        Made,
        // It failed and reported why: it is made again, with the steps after it.
        Pending,
        // It failed on what the objects hold and reported why: another try would fail alike,
        // so the steps after it are given up and nothing is pending.
        Ended,
    };

    // One step: a callable that raises when it fails (pending; the set-up reports it), and that
    // answers nothing, a Boolean (false: pending, already reported) or an Outcome.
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
            if constexpr (std::is_void_v<Result>) {
                return [step = std::move(step)]() mutable {
                    step();
                    return Outcome::Made;
                };
            } else if constexpr (std::is_same_v<Result, bool>) {
                return [step = std::move(step)]() mutable {
                    return step() ? Outcome::Made : Outcome::Pending;
                };
            } else {
                return std::function<Outcome()>(std::move(step));
            }
        }

        std::function<Outcome()> m_run;
    };

    // Forgets any earlier set-up and makes the steps in order; a failure a step raises is
    // reported under the procedure text. Answers whether the set-up is whole (nothing pending).
    bool Make(std::string_view procedure, Help help, std::vector<Step> steps);
    bool Make(std::string_view procedure, std::vector<Step> steps) {
        return Make(procedure, Help::None, std::move(steps));
    }
    // Makes the steps still pending, from the one that failed, reporting as Make does; answers
    // whether the set-up is whole. Nothing is pending before any set-up was made.
    bool Complete(std::string_view procedure, Help help = Help::None);
    bool Whole() const noexcept { return m_next >= m_steps.size(); }

    // Runs body, a step's part that works only on what the objects hold; a failure there is
    // reported under the procedure text and ends the set-up (Outcome::Ended).
    template <class Body>
    static Outcome EndOnFailure(std::string_view procedure, Help help, Body&& body) {
        return Guarded(procedure, help, std::forward<Body>(body)) ? Outcome::Made : Outcome::Ended;
    }

  private:
    std::vector<Step> m_steps;
    size_t m_next = 0;
};

}  // namespace orvex
