#pragma once
// The fields of one API request, read with their limits. A missing, repeated, over-long or
// malformed field throws an ApiError with a negative code, so no handler sees bad input.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace devserver {

class Form {
  public:
    using Fields = std::vector<std::pair<std::string, std::string>>;
    explicit Form(Fields fields) : fields_(std::move(fields)) {}

    bool has(std::string_view key) const;

    /// Valid UTF-8 without control characters, at most `maxChars` characters.
    std::string text(std::string_view key, std::size_t maxChars) const;
    std::string optionalText(std::string_view key, std::size_t maxChars) const;

    /// A decimal whole number from min to max.
    std::int64_t integer(std::string_view key, std::int64_t min, std::int64_t max) const;
    std::int64_t optionalInteger(std::string_view key, std::int64_t min, std::int64_t max,
                                 std::int64_t fallback) const;

    /// A decimal number, fraction allowed, from min to max.
    double number(std::string_view key, double min, double max) const;

    const Fields& fields() const { return fields_; }

  private:
    /// The field's raw value; none when absent; throws when it is given twice.
    std::optional<std::string_view> raw(std::string_view key) const;
    std::string_view required(std::string_view key) const;

    Fields fields_;
};

/// The number of characters of valid UTF-8 text without control characters; none otherwise.
std::optional<std::size_t> countCharacters(std::string_view text);

}  // namespace devserver
