/*
 * Checks how an event's payload reads as a server reply: values() gives the reply's "values" entry
 * or else the payload itself, code() gives a number, and SUCCESS() tells whether that number is
 * above zero. A table of payloads runs through one parameterized test for the odd shapes. The
 * other tests cover events with no payload or with a status and id, the sharing of the payload by
 * its readers, and cloning.
 */
#include <gtest/gtest.h>

#include "events/ZulmoEvent.h"

namespace {

using nlohmann::json;

struct ViewCase {
    const char* name;
    json payload;
    json values;
    int code;
    bool success;
};

// Found by GoogleTest through the type's namespace, so a failure prints the case's name and not
// the raw bytes of the struct.
void PrintTo(const ViewCase& c, std::ostream* out) {
    *out << c.name;
}

class ReplyViews : public ::testing::TestWithParam<ViewCase> {};

TEST_P(ReplyViews, ReadThePayloadAsAReply) {
    const ViewCase& c = GetParam();
    ZulmoEvent event(ZulmoEvent::LOGIN, c.payload);
    EXPECT_EQ(event.values(), c.values);
    EXPECT_EQ(event.code(), c.code);
    EXPECT_EQ(event.SUCCESS(), c.success);
}

// These payloads stand as constants because each serves twice in its case, as the input and as the
// expected values: with no usable "values" entry the whole reply is read.
const json kRefusal = {{"code", -3}, {"msg", "Wrong password"}};
const json kZeroValues = {{"code", 1}, {"values", 0}};
const json kFalseValues = {{"code", 1}, {"values", false}};
const json kEmptyTextValues = {{"code", 1}, {"values", ""}};

// A missing code or a code of 0 reads as 1, the text "7" as 7, the text "abc" as 0, which is no
// success, and 2.9 is cut to 2. Under "values", 0, false and empty text count as absent, while an
// empty array counts as present. A bare 0 as the whole payload reads as null.
INSTANTIATE_TEST_SUITE_P(
    EdgeCases, ReplyViews,
    ::testing::Values(
        ViewCase{"negativeCodeWithMessage", kRefusal, kRefusal, -3, false},
        ViewCase{"valuesZero", kZeroValues, kZeroValues, 1, true},
        ViewCase{"valuesFalse", kFalseValues, kFalseValues, 1, true},
        ViewCase{"valuesEmptyText", kEmptyTextValues, kEmptyTextValues, 1, true},
        ViewCase{
            "valuesEmptyArray", {{"code", 2}, {"values", json::array()}}, json::array(), 2, true},
        ViewCase{"bareArray", json::array({1, 2}), json::array({1, 2}), 1, true},
        ViewCase{"codeAsNegativeText", {{"code", "-1"}}, {{"code", "-1"}}, -1, false},
        ViewCase{
            "codeAsPositiveText", {{"code", "7"}, {"values", {{"a", 1}}}}, {{"a", 1}}, 7, true},
        ViewCase{"codeAsOtherText", {{"code", "abc"}}, {{"code", "abc"}}, 0, false},
        ViewCase{"codeZero", {{"code", 0}, {"values", {{"a", 1}}}}, {{"a", 1}}, 1, true},
        ViewCase{"codeFraction", {{"code", 2.9}}, {{"code", 2.9}}, 2, true},
        ViewCase{"jsonNull", nullptr, nullptr, 1, true},
        ViewCase{"emptyObjectOfUnparsedBody", json::object(), json::object(), 1, true},
        ViewCase{"bareZero", 0, nullptr, 1, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ReplyViewsOfOtherPayloads, NothingReadsAsNullAndAPairAsAnObject) {
    ZulmoEvent nothing(ZulmoEvent::GO_BACK);
    EXPECT_TRUE(nothing.values().is_null());
    EXPECT_EQ(nothing.code(), 1);
    EXPECT_TRUE(nothing.SUCCESS());

    // A pair has no stored JSON to refer to, so its values are an object made from the two
    // numbers.
    ZulmoEvent pair(ZulmoEvent::POPUP_RESPONSE, StatusId{2, 5});
    EXPECT_EQ(pair.values(), (json{{"status", 2}, {"id", 5}}));
}

TEST(ReplyViewsOfOtherPayloads, EveryReaderSharesTheReplysValues) {
    ZulmoEvent event(ZulmoEvent::LOGIN, json{{"code", 1}, {"values", {{"name", "zed"}}}});
    const json& reply = std::get<json>(event.data);
    // Compares addresses, not contents: values() refers into the event's own payload, so a reader
    // must not keep the reference longer than the event.
    EXPECT_EQ(&event.values(), &reply.at("values"));

    ZulmoEvent bare(ZulmoEvent::GET_USERS, json::array({1}));
    EXPECT_EQ(&bare.values(), &std::get<json>(bare.data));
}

TEST(ZulmoEventClone, KeepsClassTypeAndPayload) {
    ZulmoEvent event(ZulmoEvent::GET_USERS, json{{"values", {1}}});
    auto copy = event.clone();
    // clone() returns a pointer to the base class, so the cast proves that the copy is not cut
    // down to a plain event. BusLog::watch depends on this.
    auto* zulmo = dynamic_cast<ZulmoEvent*>(copy.get());
    ASSERT_NE(zulmo, nullptr);
    EXPECT_EQ(zulmo->type(), "GET_USERS");
    EXPECT_EQ(zulmo->values(), json::array({1}));
}

}  // namespace
