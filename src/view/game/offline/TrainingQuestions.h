#pragma once
// The training questions of an offline game mode: one list per level, filled by the server's
// training action and emptied from the end, and the fetch behind the loading overlay with its
// one repeat. Held by its mode; an armed repeat reaches it weakly, so nothing of it runs once
// the mode let it go.

#include <array>
#include <optional>
#include <vector>

#include "model/vo/QuestionVO.h"
#include "runtime/core/RefCounted.h"
#include "runtime/core/Registration.h"

class ZulmoEvent;

class TrainingQuestions : public rt::RefCounted {
  public:
    static constexpr int LEVELS = 6;
    /// Questions asked for in one request.
    static constexpr int AMOUNT = 6;
    /// Entry of the texts table the overlay shows while a question is fetched.
    static constexpr int FETCHING_TEXT = 30;
    /// Watchdog tick of the repeat: 9 seconds after the text was set.
    static constexpr int RETRY_TICK = 8;

    /// Whether the repeat shows the overlay before sending (warm-up) or after (pass-the-device).
    enum class RetryOrder { SHOW_FIRST, SEND_FIRST };

    explicit TrainingQuestions(RetryOrder order);
    ~TrainingQuestions() override;

    /// Questions left for `level` (1 to 6; 0 for any other value).
    std::size_t size(int level) const;
    /// The last question of the level's list, removed from it; none when the list is empty.
    std::optional<QuestionVO> take(int level);
    /// Appends the reply's questions, in reply order, to the list of the reply's level; returns
    /// that level, or 0 when the reply names none of 1 to 6 (its questions are then dropped).
    int store(const ZulmoEvent& reply);
    /// Shows the overlay with the fetching text, asks the server for `level` and arms one
    /// repeat of the request for when no reply has come by the repeat's tick.
    void fetch(int level);

  private:
    void send(int level);
    void showFetching();
    void retry(int level);

    std::array<std::vector<QuestionVO>, LEVELS> lists_;
    RetryOrder order_;
    rt::Registration retry_;
};
