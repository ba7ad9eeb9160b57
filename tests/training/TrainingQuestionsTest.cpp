// The question cache per level and its fetch: reply order, taking from the end, the request's
// fields, the overlay's text and the one repeat 9 seconds after it.

#include "training/TrainingFixture.h"
#include "view/game/offline/TrainingQuestions.h"

namespace training_test {
namespace {

class TrainingQuestionsTest : public TrainingFixture {
  protected:
    // Wraps `values` as an arrived reply with code 1, so a test can hand it straight to store()
    // without a request.
    static ZulmoEvent reply(const nlohmann::json& values) {
        return ZulmoEvent(ZulmoEvent::QUESTION_ARRIVED,
                          nlohmann::json{{"code", 1}, {"values", values}});
    }
    rt::Ref<TrainingQuestions> cache =
        rt::make<TrainingQuestions>(TrainingQuestions::RetryOrder::SHOW_FIRST);
};

// The level is accepted as the text "4" and as the number 4, and both replies go to the same list.
// That list becomes 11, 12, 13, so take() hands out 13, 12, 11 and then an empty result.
TEST_F(TrainingQuestionsTest, AReplyAppendsInOrderAndTheLastQuestionIsAskedFirst) {
    EXPECT_EQ(
        cache->store(reply({{"level", "4"}, {"questions", {question(11, 4), question(12, 4)}}})),
        4);
    EXPECT_EQ(cache->store(reply({{"level", 4}, {"questions", {question(13, 4)}}})), 4);
    EXPECT_EQ(cache->size(4), 3u);
    EXPECT_EQ(cache->size(3), 0u);
    EXPECT_EQ(cache->take(4)->id, 13);
    EXPECT_EQ(cache->take(4)->id, 12);
    EXPECT_EQ(cache->take(4)->id, 11);
    EXPECT_FALSE(cache->take(4));
}

// store() returns 0 when no level from 1 to 6 can be read: 7, 0, no level at all, or values that
// are an array. With a usable level it returns that level even if the list is missing or empty, so
// a caller can tell that the reply was for level 2 although nothing was added.
TEST_F(TrainingQuestionsTest, AReplyWithoutAUsableLevelOrListLeavesTheCacheAsItWas) {
    for (const nlohmann::json& values :
         {nlohmann::json{{"level", 7}, {"questions", {question(1, 6)}}},
          nlohmann::json{{"level", 0}, {"questions", {question(1, 1)}}},
          nlohmann::json{{"questions", {question(1, 1)}}}, nlohmann::json::array()}) {
        EXPECT_EQ(cache->store(reply(values)), 0) << values;
    }
    EXPECT_EQ(cache->store(reply({{"level", 2}, {"questions", "none"}})), 2);
    EXPECT_EQ(cache->store(reply({{"level", 2}, {"questions", nlohmann::json::array()}})), 2);
    for (int level = 1; level <= TrainingQuestions::LEVELS; ++level) {
        EXPECT_EQ(cache->size(level), 0u) << level;
    }
    // Levels outside the range give an empty result, like an empty list does.
    EXPECT_FALSE(cache->take(0));
    EXPECT_FALSE(cache->take(7));
}

TEST_F(TrainingQuestionsTest,
       AFetchAsksForSixOfTheLevelUnderTheOverlayAndRepeatsOnceAfterNineSeconds) {
    cache->fetch(5);
    ASSERT_EQ(trainingRequests().size(), 1u);
    const auto request = trainingRequests()[0];
    EXPECT_EQ(request.field("id_user"), std::to_string(PLAYER_ID));
    EXPECT_EQ(request.field("level"), "5");
    EXPECT_EQ(request.field("amount"), "6");
    EXPECT_TRUE(loading->visible());
    EXPECT_EQ(loading->infoField().text(), "Fetching your question...");

    // The two steps bracket the repeat: 8.9 s after the fetch there is still one request, at 9.1 s
    // there are two.
    step(8900);
    EXPECT_EQ(trainingRequests().size(), 1u);
    step(200);
    ASSERT_EQ(trainingRequests().size(), 2u);
    EXPECT_EQ(trainingRequests()[1].field("level"), "5");
    EXPECT_TRUE(loading->visible());
    EXPECT_EQ(loading->infoField().text(), "Fetching your question...");

    // No further repeat: the overlay's own warning comes 26 s after the repeat's text.
    step(25000);
    // The repeat set its text at 9 s, so the warning is due at 35 s. This check stands at 34.1 s
    // and the next one at 35.2 s.
    EXPECT_EQ(trainingRequests().size(), 2u);
    EXPECT_TRUE(notification->messages.empty());
    step(1100);
    EXPECT_EQ(notification->messages.size(), 1u);
}

TEST_F(TrainingQuestionsTest, HidingTheOverlayOrDroppingTheCacheCancelsTheRepeat) {
    cache->fetch(1);
    loading->hide();
    step(12000);
    EXPECT_EQ(trainingRequests().size(), 1u);

    {
        const rt::Ref<TrainingQuestions> gone =
            rt::make<TrainingQuestions>(TrainingQuestions::RetryOrder::SEND_FIRST);
        // The second cache sends its own first request, which makes two in total. The block's end
        // then drops it with the repeat pending, and a third request would mean that the repeat
        // had outlived it.
        gone->fetch(2);
    }
    step(12000);
    EXPECT_EQ(trainingRequests().size(), 2u);
}

}  // namespace
}  // namespace training_test
