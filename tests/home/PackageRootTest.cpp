// The carousel pictures load whatever form the package folder was given in: relative (as the
// play command gives it), absolute, through "..", with a trailing slash.

#include <gtest/gtest.h>

#include <filesystem>

#include "runtime/core/Clock.h"
#include "runtime/core/Package.h"
#include "runtime/image/PictureView.h"
#include "services/HttpPictureLoader.h"
#include "view/sections/home/ItemMenu.h"

namespace home_test {
namespace {

namespace fs = std::filesystem;

// A plain function pointer is enough because the lambdas capture nothing. The path is made when
// the test runs, as a relative form depends on the working directory at that moment.
struct RootForm {
    const char* name;
    fs::path (*make)(const fs::path& package);
};

// GoogleTest finds this overload by argument type and prints the form's name instead of the
// object's bytes.
void PrintTo(const RootForm& form, std::ostream* out) {
    *out << form.name;
}

class PackageRootTest : public testing::TestWithParam<RootForm> {
  protected:
    // Loader, clock and root are shared by the whole process, so later tests would otherwise
    // inherit the last form.
    void TearDown() override {
        rt::PictureView::setLoader({});
        rt::Clock::main().reset();
        rt::Package::setRoot(ZQ_PACKAGE_DIR);
    }
};

TEST_P(PackageRootTest, CarouselPicturesAndDataFilesLoad) {
    // Gives every form one absolute starting path with no trailing slash, so filename() is never
    // empty: /a/pkg becomes /a/pkg/../pkg.
    const fs::path package = fs::canonical(ZQ_PACKAGE_DIR);
    rt::Package::setRoot(GetParam().make(package));
    HttpPictureLoader::install();
    auto item = rt::make<ItemMenu>(1, "PlayGameBG.png", 0.5);
    // The picture arrives on a clock step, not during construction.
    rt::Clock::main().advanceBy(1);
    EXPECT_TRUE(item->ready()) << "root " << GetParam().make(package);
    EXPECT_TRUE(rt::Package::readText("config/settings.xml"));
}

// The last argument turns each form's name into the test's suffix, so names must be unique and
// free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Forms, PackageRootTest,
    testing::Values(
        RootForm{"relative", [](const fs::path& p) { return fs::relative(p); }},
        RootForm{"absolute", [](const fs::path& p) { return p; }},
        RootForm{"dotDot", [](const fs::path& p) { return p / ".." / p.filename(); }},
        RootForm{"relativeDotDot",
                 [](const fs::path& p) { return fs::relative(p) / ".." / p.filename(); }},
        RootForm{"trailingSlash", [](const fs::path& p) { return fs::path(p.string() + "/"); }},
        RootForm{"relativeTrailingSlash",
                 [](const fs::path& p) { return fs::path(fs::relative(p).string() + "/"); }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace home_test
