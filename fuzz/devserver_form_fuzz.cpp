// Feeds arbitrary bytes as a posted form to the development server: the url-encoded body
// read into fields, the field readers with their limits, and the request's log line.

#include <cstddef>
#include <cstdint>
#include <string>

#include "ApiError.h"
#include "DevServer.h"
#include "Form.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string body(reinterpret_cast<const char*>(data), size);
    httplib::Request request;
    request.set_header("Content-Type", "application/x-www-form-urlencoded");
    const devserver::Form form(devserver::formFields(request, body));
    devserver::describeFields(form.fields());
    devserver::countCharacters(body);
    const auto attempt = [](const auto& read) {
        try {
            read();
        } catch (const devserver::ApiError&) {
        }
    };
    attempt([&] { form.text("action", 40); });
    attempt([&] { form.optionalText("name", 64); });
    attempt([&] { form.integer("id_user", 1, 1'000'000'000); });
    attempt([&] { form.optionalInteger("limit", 1, 100, 10); });
    attempt([&] { form.number("answer_time", 0, 6); });
    return 0;
}
