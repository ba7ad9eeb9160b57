#pragma once
// A question bank for the development server in which every answer is known, so that scripted
// players answer right and screens do not depend on the server's draw.

#include <filesystem>

namespace e2e {

/// The right answer of every question in the bank: the last, the topmost button.
inline constexpr int kRightAnswer = 3;

/// Writes thirty questions a level into `file`, the same text throughout a level; returns
/// `file`.
std::filesystem::path writeQuestionBank(const std::filesystem::path& file);

}  // namespace e2e
