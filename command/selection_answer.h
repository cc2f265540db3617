// The answer a forwarded selection event gets from the states: the control opens one around the
// event, and the hand-over that runs in it reports into it whether it answered the selection or
// left it to be followed again (a failed read kept the factory from choosing, or a failure kept
// the activation from reaching its hand-over). An event that runs no hand-over gives no answer.
#pragma once

namespace orvex {

class CSelectionAnswer {
  public:
    CSelectionAnswer() noexcept;
    CSelectionAnswer(const CSelectionAnswer&) = delete;
    CSelectionAnswer& operator=(const CSelectionAnswer&) = delete;
    ~CSelectionAnswer();

    // Gives the answer open now (the innermost): the selection was answered, or is to be
    // followed again. Nothing when no answer is open.
    static void Give(bool followAgain) noexcept;

    bool Given() const noexcept { return m_given; }
    bool FollowAgain() const noexcept { return m_followAgain; }

  private:
    bool m_given = false;
    bool m_followAgain = false;
    CSelectionAnswer* m_outer = nullptr;
};

}  // namespace orvex
